/*
 * Keeps controls in a list that is searched by key or by position. Binding takes the members from
 * ControlArray and passes each through add, which refuses duplicates. Lookups and removals first
 * turn the key or position into a list index, and raise when there is none.
 */
#include "shell/panes/CCtrls.h"

#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "shell/panes/ControlArray.h"

namespace {

RuntimeError InvalidKey()
{
    return RuntimeError(ProgramError::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
}

}

void CCtrls::BindControls(QWidget *form, QWidget *member, bool clear)
{
    if (!member)
        ProgramError::Raise(ProgramError::ObjectRequired);
    // Cleared only after the member check, so a null member leaves the old items in place.
    if (clear)
        items_.clear();
    const QList<QWidget *> members = ControlArray(form, member).Members();
    // A duplicate key raises midway, and the members added before it stay bound.
    for (QWidget *control : members)
        add(KeyOf(control), control);
}

const CCtrl &CCtrls::add(const QString &key, QWidget *control)
{
    if (IndexOf(key) >= 0)
        ProgramError::Raise(ProgramError::KeyAlreadyAssociated);
    items_.append(CCtrl(key, control));
    // The reference points into the list, so a later add or removal can invalidate it.
    return items_.constLast();
}

QWidget *CCtrls::Item(const QString &key) const
{
    const int index = IndexOf(key);
    if (index < 0)
        throw InvalidKey();
    return items_[index].Control();
}

QWidget *CCtrls::Item(int position) const { return items_[CheckedPosition(position)].Control(); }

void CCtrls::Remove(const QString &key)
{
    const int index = IndexOf(key);
    if (index < 0)
        throw InvalidKey();
    items_.removeAt(index);
}

void CCtrls::Remove(int position) { items_.removeAt(CheckedPosition(position)); }

QString CCtrls::KeyOf(const QWidget *member)
{
    const QString tag = ControlArray::Tag(member);
    return tag.isEmpty() ? member->objectName() : tag;
}

int CCtrls::IndexOf(const QString &key) const
{
    for (int i = 0; i < items_.size(); ++i) {
        if (items_[i].Key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int CCtrls::CheckedPosition(int position) const
{
    // With three items, positions 1 to 3 become indexes 0 to 2, while 0 and 4 raise.
    if (position < 1 || position > items_.size())
        ProgramError::Raise(ProgramError::SubscriptOutOfRange);
    return position - 1;
}
