#pragma once

#include <QList>
#include <QString>

// What a Move left in its source although the object now stands in the
// target: collected while the Move runs, told once at its end, so that a
// Move that could not finish never passes for one that did. A Copy's report
// holds only the rows it did not carry.
class MoveReport {
public:
    // What the source still holds of the object.
    // Unknown: the data source ended the deletion's transaction unseen, and
    // the deletes after that point may have stood one by one.
    enum class Left { Whole, InPart, Unknown };

    // target and source describe the object on each side; why says what
    // kept it in the source.
    void Add(const QString &target, const QString &source, const QString &why, Left left);
    // A row that the listing of a collection found and that was not carried,
    // as its names are not those it was listed under: source describes it
    // where it stays; move tells the drop's action.
    void AddNotCarried(const QString &source, bool move);

    // Entries added since a mark are dropped when what they describe did
    // not stand after all.
    int Mark() const { return static_cast<int>(entries_.size()); }
    void DropSince(int mark);
    void Clear() { entries_.clear(); }

    bool IsEmpty() const { return entries_.isEmpty(); }
    QString Text() const;
    // Tells the user, when there is anything to tell.
    void Show() const;

    // "a", "a and b", "a, b and c".
    static QString Listed(const QStringList &items);

private:
    static QString Stays(Left left);
    // Whether the drop the entries tell of was a Move.
    bool Moved() const;

    struct Entry {
        QString target;
        QString source;
        QString why;
        Left left;
        bool move = true;
        // Whether the object stands in the target: one not carried does not.
        bool carried = true;
    };
    QList<Entry> entries_;
};
