#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// One bound control of a pane, under the key it was added with. It holds
// the control by reference: the pane owns its controls.
class CCtrl {
public:
    CCtrl() = default;
    CCtrl(QString key, QWidget *control);

    QString Key;

    QWidget *Control() const { return control_; }
    void SetControl(QWidget *control) { control_ = control; }

private:
    QPointer<QWidget> control_;
};
