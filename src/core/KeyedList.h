#pragma once

#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"

#include <QList>
#include <QString>

// A list of items with a text Key each, looked up without regard to letter
// case and enumerated in the order they were added, with the collection's
// own errors for a key added twice or removed when absent.
template <typename T>
class KeyedList {
public:
    // A key already present raises the duplicate-key error.
    T &Append(T item)
    {
        if (IndexOf(item.Key) >= 0)
            ProgramError::Raise(ProgramError::KeyAlreadyAssociated);
        items_.append(std::move(item));
        return items_.last();
    }

    // The item, or nullptr for a key or position (1 is the first) not present.
    const T *Find(const QString &key) const
    {
        const qsizetype index = IndexOf(key);
        return index < 0 ? nullptr : &items_[index];
    }
    const T *At(int position) const
    {
        return position < 1 || position > items_.size() ? nullptr : &items_[position - 1];
    }

    // An absent key raises "Invalid procedure call or argument".
    void Remove(const QString &key)
    {
        const qsizetype index = IndexOf(key);
        if (index < 0)
            throw NotFound();
        items_.removeAt(index);
    }

    static RuntimeError NotFound()
    {
        return RuntimeError(ProgramError::InvalidProcedureCall,
                            QStringLiteral("Invalid procedure call or argument"));
    }

    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    typename QList<T>::const_iterator begin() const { return items_.cbegin(); }
    typename QList<T>::const_iterator end() const { return items_.cend(); }

private:
    qsizetype IndexOf(const QString &key) const
    {
        for (qsizetype i = 0; i < items_.size(); ++i) {
            if (items_[i].Key.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    QList<T> items_;
};
