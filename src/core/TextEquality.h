#pragma once

#include <QString>
#include <QStringView>

class Database;

// How a data source's "=" compares the names its catalog stores: text for
// text, or with the ASCII letters alike in either case, as a catalog whose
// name columns another tool declared so (SQLite's NOCASE) does. Rows read
// by a name and then looked up in memory are compared this way, so that
// memory keeps every row the data source found under a name and no other.
// Whether two names are one to the tree is another question (CatalogNames).
class TextEquality {
public:
    // Texts equal only when they are the same text: what a data source does
    // unless it has shown otherwise.
    TextEquality() = default;
    static TextEquality IgnoringCase();

    // Asks the data source once, by the one name every catalog keeps:
    // ADMIN, sought in other capitals, is found only by an "=" that ignores
    // case. A data source that finds nothing, or fails to answer, is taken
    // to tell cases apart.
    static TextEquality Probe(Database &db);

    bool IgnoresCase() const { return ignoresCase_; }
    bool Equal(QStringView a, QStringView b) const;
    // The text in the one form that all texts equal to it share.
    QString Key(const QString &text) const;
    // Appends that form to key behind its length, so that no text of a key
    // made of several can run into the next.
    void AppendKey(QString &key, QStringView text) const;

    friend bool operator==(TextEquality a, TextEquality b) { return a.ignoresCase_ == b.ignoresCase_; }

private:
    bool ignoresCase_ = false;
};
