#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QToolButton;

// The up-down spinner beside a record pane's number box (its buddy). The box
// keeps whatever is typed into it, empty or out of range, until the pane
// validates it against Min and Max; the arrows step the box's number by
// Increment and never leave the bounds.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);

    QLineEdit *Buddy() const { return buddy_; }
    void SetBuddy(QLineEdit *buddy) { buddy_ = buddy; }
    int Min() const { return min_; }
    void SetMin(int min) { min_ = min; }
    int Max() const { return max_; }
    void SetMax(int max) { max_ = max; }
    int Increment() const { return increment_; }
    void SetIncrement(int increment) { increment_ = increment; }

public slots:
    void StepUp() { Step(1); }
    void StepDown() { Step(-1); }

private:
    void Step(int direction);

    QToolButton *up_;
    QToolButton *down_;
    QPointer<QLineEdit> buddy_;
    int min_ = 0;
    int max_ = 10;
    int increment_ = 1;
};
