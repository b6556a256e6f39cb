/*
 * Puts two stacked arrow buttons beside a line edit and steps the number in it. A click goes
 * through StepUp or StepDown to Step, which reads the buddy's text afresh, so the box alone holds
 * the value.
 */
#include "shell/panes/UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

UpDown::UpDown(QWidget *parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {up_, down_}) {
        button->setAutoRepeat(true);
        // Clicking an arrow leaves the focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, &UpDown::StepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::StepDown);
}

void UpDown::Step(int direction)
{
    if (!buddy_)
        return;
    // std::clamp needs its bounds in order; a Min of 10 and a Max of 0 work as 0 to 10.
    const int low = std::min(min_, max_);
    const int high = std::max(min_, max_);
    bool isNumber = false;
    const long long current = buddy_->text().trimmed().toLongLong(&isNumber);
    // A box that holds no number yet starts from the lower bound.
    long long next = isNumber ? current + static_cast<long long>(direction) * increment_ : low;
    // With bounds 0 to 10, a typed 50 steps up to 51 and lands on 10.
    next = std::clamp<long long>(next, low, high);
    const QString text = QString::number(next);
    if (text != buddy_->text())
        buddy_->setText(text);
}
