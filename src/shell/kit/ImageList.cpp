/*
 * Stores icons under case-folded keys and lists the keys as first spelt, in the order they were
 * added.
 */
#include "shell/kit/ImageList.h"

#include "core/dao/ProgramErrors.h"

namespace {
QString Folded(const QString &key) { return key.toCaseFolded(); }
}

void ImageList::Add(const QString &key, const QIcon &icon)
{
    // Adding "FILE" after "File" replaces the icon, but the list still holds "File" once, in its
    // old place.
    if (!icons_.contains(Folded(key)))
        order_.append(key);
    icons_.insert(Folded(key), icon);
}

bool ImageList::Contains(const QString &key) const { return icons_.contains(Folded(key)); }

QIcon ImageList::Icon(const QString &key) const
{
    const auto found = icons_.constFind(Folded(key));
    if (found == icons_.constEnd())
        ProgramError::Raise(ProgramError::ElementNotFound);
    return *found;
}

QPixmap ImageList::Picture(const QString &key, int size) const
{
    const int side = size > 0 ? size : size_;
    return Icon(key).pixmap(side, side);
}
