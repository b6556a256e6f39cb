#pragma once

#include <QPointer>
#include <QWidget>

// The hourglass over one form, for operations that run in a dialog of their
// own. It starts when the form is set and ends with the guard, leaving the
// form's default pointer.
class clsFormMouseSleeper {
public:
    clsFormMouseSleeper() = default;
    explicit clsFormMouseSleeper(QWidget *form) { setForm(form); }
    ~clsFormMouseSleeper();
    clsFormMouseSleeper(const clsFormMouseSleeper &) = delete;
    clsFormMouseSleeper &operator=(const clsFormMouseSleeper &) = delete;

    void setForm(QWidget *form);

private:
    QPointer<QWidget> form_;
};
