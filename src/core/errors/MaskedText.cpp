/*
 * Replaces stretches of a text in one pass from left to right, after they have been gathered
 * through Hide. Masked sorts a copy of them, merges overlaps into current and writes that out once
 * a stretch beyond it begins. Positions refer to the unchanged text, which is held by reference
 * and must outlive the object.
 */
#include "core/errors/MaskedText.h"

#include "core/errors/PasswordMask.h"

#include <algorithm>

void MaskedText::Hide(qsizetype start, qsizetype end, const QString &replacement)
{
    if (start < end)
        stretches_.push_back({start, end, replacement});
}

QString MaskedText::Masked() const
{
    if (stretches_.empty())
        return text_;
    std::vector<Stretch> sorted = stretches_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Stretch &a, const Stretch &b) {
        // At the same start the longer one comes first, so an outer stretch precedes what it
        // contains; among equals the stable sort lets the one added first win.
        return a.start != b.start ? a.start < b.start : a.end > b.end;
    });
    QString result;
    result.reserve(text_.size());
    qsizetype done = 0;
    Stretch current = sorted.front();
    const auto flush = [&](const Stretch &stretch) {
        result += QStringView(text_).mid(done, stretch.start - done);
        result += stretch.replacement;
        done = stretch.end;
    };
    for (size_t k = 1; k < sorted.size(); ++k) {
        const Stretch &next = sorted[k];
        // [2, 5) and [5, 8) only touch and stay two. [2, 8) and [5, 11) become [2, 11) with the
        // plain mask. [3, 5) inside [2, 8) meets neither branch and is dropped.
        if (next.start >= current.end) {
            flush(current);
            current = next;
        } else if (next.end > current.end) {
            current.end = next.end;
            current.replacement = HiddenPassword();
        }
    }
    flush(current);
    result += QStringView(text_).mid(done);
    return result;
}
