#pragma once

#include "shell/panes/CCtrl.h"

#include <QList>
#include <QString>

// The bound controls of one control array of a pane, keyed by the catalog
// column in their Tag (an untagged member by its own name, "txtProperty(7)").
// Keys compare without regard to letter case; items keep the order in which
// they were added. Failures are raised to the caller.
class CCtrls {
public:
    // With clear, starts from an empty collection; then adds every member
    // of member's array, in index order.
    void BindControls(QWidget *form, QWidget *member, bool clear);
    // A key already present raises "This key is already associated ...".
    const CCtrl &add(const QString &key, QWidget *control);
    // The bound control itself; an unknown key raises.
    QWidget *Item(const QString &key) const;
    // By position, counted from 1 as the collection counts.
    QWidget *Item(int position) const;
    int Count() const { return static_cast<int>(items_.size()); }
    void Remove(const QString &key);
    void Remove(int position);

    // Walks the items in the order they were added.
    QList<CCtrl>::const_iterator begin() const { return items_.cbegin(); }
    QList<CCtrl>::const_iterator end() const { return items_.cend(); }

    // The key a member of a control array is bound under.
    static QString KeyOf(const QWidget *member);

private:
    int IndexOf(const QString &key) const;
    int CheckedPosition(int position) const;

    QList<CCtrl> items_;
};
