#include "shell/panes/DropDownBox.h"

#include <QAbstractItemView>
#include <QScrollBar>

DropDownBox::DropDownBox(QWidget *parent, std::function<void()> beforeList)
    : QComboBox(parent), beforeList_(std::move(beforeList))
{
}

void DropDownBox::showPopup()
{
    if (beforeList_)
        beforeList_();
    QAbstractItemView *list = view();
    // The list's own frame and a scroll bar, shown or not, are added to the
    // widest entry: a scroll bar that appears must not cover its end.
    const int chrome = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
    list->setMinimumWidth(count() > 0 ? list->sizeHintForColumn(0) + chrome : 0);
    QComboBox::showPopup();
}
