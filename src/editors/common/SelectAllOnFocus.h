#pragma once

#include <QObject>

class QLineEdit;
class QWidget;

// Selects the whole text of a box whenever the box takes the focus, so that
// what the user types replaces it: by Tab, by an access key, by a click, or
// moved there by the program after a question (Focus). The selection is made at
// once, not later, so that no key typed meanwhile lands beside the old text;
// after a click it is made again once the button is released, since the
// press itself puts the caret where the mouse was.
class SelectAllOnFocus : public QObject {
    Q_OBJECT
public:
    // Watches box for as long as box lives.
    static void Install(QLineEdit *box);

    // Gives control the focus. A box watched here has its whole text selected
    // at once, also when it had the focus already or its window is not yet
    // active again after a question.
    static void Focus(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SelectAllOnFocus(QLineEdit *box);

    QLineEdit *box_;
    bool clicked_ = false;
};
