#pragma once

#include <QObject>

class QPushButton;
class QWidget;

// The default and cancel buttons of a pane that is no dialog: Enter presses
// the default button and Esc the cancel button, wherever the focus is inside
// the pane, a multi-line box included; Enter on another push button of the
// pane presses that button. A button that is hidden or disabled is not
// pressed, and the key does nothing else either. Keys in an open drop-down
// list stay the list's.
class FormButtonKeys : public QObject {
    Q_OBJECT
public:
    // Either button may be nullptr: that key is then left alone. Lives as
    // long as form.
    FormButtonKeys(QWidget *form, QPushButton *defaultButton, QPushButton *cancelButton);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Inside(QObject *watched) const;

    QWidget *form_;
    QPushButton *default_;
    QPushButton *cancel_;
};
