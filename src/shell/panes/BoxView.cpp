/*
 * Answers from the pending text when there is one, otherwise straight from the line edit.
 */
#include "shell/panes/BoxView.h"

#include "core/modString.h"

#include <QLineEdit>

BoxView::BoxView(const QLineEdit *box, const Pending *pending) : box_(box), pending_(pending) {}

QString BoxView::Text() const
{
    return pending_ ? pending_->before + pending_->taken + pending_->after : box_->text();
}

qsizetype BoxView::Characters() const
{
    return pending_ ? pending_->characters : modString::CharCount(box_->text());
}

int BoxView::SelStart() const
{
    // With "ab" before and "cd" taken, the caret stands at 4.
    if (pending_)
        return static_cast<int>(pending_->before.size() + pending_->taken.size());
    // selectionStart is -1 without a selection, so the cursor position stands in.
    return box_->hasSelectedText() ? box_->selectionStart() : box_->cursorPosition();
}

int BoxView::SelLength() const { return pending_ ? 0 : box_->selectionLength(); }
