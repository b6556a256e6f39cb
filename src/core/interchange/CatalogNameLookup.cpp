#include "core/interchange/CatalogNameLookup.h"

#include "core/CatalogNames.h"
#include "core/dao/Database.h"
#include "core/dao/RowCursor.h"
#include "core/interchange/CatalogKeySet.h"
#include "core/modDatabase.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// Keys asked for by one statement at most: the statement stays of a size
// every data source takes.
constexpr qsizetype KeysPerStatement = 500;

// "column = 'name'"; an empty name finds a Null too, which counts as empty.
QString Equals(const QString &column, const QString &name)
{
    const QString equal = column + QStringLiteral(" = ") + modDatabase::SQLLiteral(name);
    return name.isEmpty() ? QLatin1Char('(') + equal + QStringLiteral(" OR ") + column + QStringLiteral(" IS NULL)")
                          : equal;
}

QString Among(const QString &column, const QStringList &names)
{
    if (names.size() == 1)
        return Equals(column, names.first());
    QStringList literals;
    bool empty = false;
    for (const QString &name : names) {
        literals << modDatabase::SQLLiteral(name);
        empty = empty || name.isEmpty();
    }
    const QString among = column + QStringLiteral(" IN (") + literals.join(QStringLiteral(", ")) + QLatin1Char(')');
    return empty ? QLatin1Char('(') + among + QStringLiteral(" OR ") + column + QStringLiteral(" IS NULL)") : among;
}

}

CatalogNameLookup::CatalogNameLookup(QString table, KeyColumns keyColumns, QStringList columns, Sameness sameness,
                                     bool grouped)
    : table_(std::move(table)), keyColumns_(std::move(keyColumns)), columns_(std::move(columns)), sameness_(sameness),
      grouped_(grouped), otherSpellings_(static_cast<size_t>(keyColumns_.names.size()))
{
}

void CatalogNameLookup::Forget()
{
    for (OtherSpellings &spellings : otherSpellings_)
        spellings.Clear();
    otherParentSpellings_.Clear();
    parentsRead_.clear();
    parentsWithoutRows_.clear();
    parentSpellingsRead_ = false;
}

QByteArray CatalogNameLookup::EqualityKey(const QStringList &names) const
{
    if (sameness_ == Sameness::Folded)
        return CatalogKeySet::Key(names);
    QStringList upper;
    for (const QString &name : names)
        upper << CatalogNames::UpperCased(name);
    return CatalogKeySet::Key(upper);
}

QStringList CatalogNameLookup::ExactNames(const QString &name) const
{
    // Nearly every name stands in capitals already.
    if (CatalogNames::InCapitals(name))
        return {name};
    QStringList exact{name};
    const QString capitals = sameness_ == Sameness::Folded ? CatalogNames::FoldedCapitals(name)
                                                           : CatalogNames::UpperCased(name);
    if (capitals != name && CatalogNames::InCapitals(capitals))
        exact << capitals;
    return exact;
}

QList<QStringList> CatalogNameLookup::ExactKeys(const QStringList &names) const
{
    QList<QStringList> keys{{}};
    for (const QString &name : names) {
        QList<QStringList> longer;
        for (const QString &exact : ExactNames(name))
            for (const QStringList &begun : std::as_const(keys))
                longer << begun + QStringList{exact};
        keys = longer;
    }
    return keys;
}

// The spellings that share all names but the last are asked for together,
// the last names of each of lastColumns by one IN.
QString CatalogNameLookup::Where(const QList<Spelling> &asked, const QStringList &equalColumns,
                                 const QStringList &lastColumns)
{
    const qsizetype sharedSize = equalColumns.size();
    QList<QStringList> sharedNames;
    QHash<QStringList, QList<QStringList>> lastNamesOf;
    for (const Spelling &spelling : asked) {
        const QStringList shared = spelling.key.mid(0, sharedSize);
        auto at = lastNamesOf.find(shared);
        if (at == lastNamesOf.end()) {
            sharedNames << shared;
            at = lastNamesOf.insert(shared, QList<QStringList>(lastColumns.size()));
        }
        (*at)[spelling.nameColumn] << spelling.key.last();
    }
    QStringList terms;
    for (const QStringList &shared : std::as_const(sharedNames)) {
        QStringList parts;
        for (qsizetype i = 0; i < sharedSize; ++i)
            parts << Equals(equalColumns[i], shared[i]);
        QStringList among;
        const QList<QStringList> &names = lastNamesOf[shared];
        for (qsizetype column = 0; column < names.size(); ++column)
            if (!names[column].isEmpty())
                among << Among(lastColumns[column], names[column]);
        parts << (among.size() == 1 ? among.first()
                                    : QLatin1Char('(') + among.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
        terms << (parts.size() == 1 ? parts.first()
                                    : QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')'));
    }
    return terms.join(QStringLiteral(" OR "));
}

// Each name behind its length in 7-bit groups, low group first; a key whose
// units all fit a byte (nearly every name) a byte a unit, any other two.
void CatalogNameLookup::OtherSpellings::Add(const QByteArray &equality, const QStringList &key)
{
    entries_.push_back({qHash(equality), names_.size()});
    bool narrow = true;
    for (const QString &name : key)
        for (const QChar c : name)
            narrow = narrow && c.unicode() < 0x100;
    names_.append(static_cast<char>(narrow ? 0x80 | key.size() : key.size()));
    for (const QString &name : key) {
        for (qsizetype length = name.size();;) {
            names_.append(static_cast<char>((length & 0x7F) | (length > 0x7F ? 0x80 : 0)));
            length >>= 7;
            if (length == 0)
                break;
        }
        for (const QChar c : name) {
            if (!narrow)
                names_.append(static_cast<char>(c.unicode() >> 8));
            names_.append(static_cast<char>(c.unicode() & 0xFF));
        }
    }
}

void CatalogNameLookup::OtherSpellings::Seal()
{
    const auto byHash = [](const Entry &a, const Entry &b) { return a.hash < b.hash; };
    const auto added = entries_.begin() + static_cast<std::ptrdiff_t>(sealed_);
    std::sort(added, entries_.end(), byHash);
    std::inplace_merge(entries_.begin(), added, entries_.end(), byHash);
    sealed_ = entries_.size();
}

QList<QStringList> CatalogNameLookup::OtherSpellings::Of(const QByteArray &equality) const
{
    const size_t hash = qHash(equality);
    auto at = std::lower_bound(entries_.begin(), entries_.end(), hash,
                               [](const Entry &entry, size_t h) { return entry.hash < h; });
    QList<QStringList> keys;
    for (; at != entries_.end() && at->hash == hash; ++at) {
        const auto *read = reinterpret_cast<const uchar *>(names_.constData() + at->at);
        const bool narrow = (*read & 0x80) != 0;
        const int count = *read++ & 0x7F;
        QStringList key;
        for (int i = 0; i < count; ++i) {
            qsizetype size = 0;
            for (int shift = 0;; shift += 7) {
                const uchar group = *read++;
                size |= qsizetype(group & 0x7F) << shift;
                if ((group & 0x80) == 0)
                    break;
            }
            QString name(size, Qt::Uninitialized);
            for (QChar &c : name) {
                char16_t unit = *read++;
                if (!narrow)
                    unit = static_cast<char16_t>((unit << 8) | *read++);
                c = QChar(unit);
            }
            key << name;
        }
        keys << key;
    }
    return keys;
}

void CatalogNameLookup::OtherSpellings::Clear()
{
    entries_ = {};
    sealed_ = 0;
    names_ = {};
}

// Holds the keys of the rows read that are not all in capitals: the
// row's first names, shared by its keys, and each of the names after them
// make a key of the set held for that name.
void CatalogNameLookup::HoldOtherSpellings(RowCursor &rows, qsizetype shared,
                                           const std::vector<OtherSpellings *> &held, const Found &each) const
{
    const int count = static_cast<int>(shared + static_cast<qsizetype>(held.size()));
    QStringList row;
    QStringList key;
    while (rows.Next()) {
        row.clear();
        for (int i = 0; i < count; ++i)
            row << rows.Value(i).toString();
        const bool sharedInCapitals = std::all_of(row.cbegin(), row.cbegin() + shared, CatalogNames::InCapitals);
        for (size_t column = 0; column < held.size(); ++column) {
            const QString &name = row[shared + static_cast<qsizetype>(column)];
            if (sharedInCapitals && CatalogNames::InCapitals(name))
                continue;
            key = row.mid(0, shared);
            key << name;
            held[column]->Add(EqualityKey(key), key);
        }
        if (each)
            each(row);
    }
    for (OtherSpellings *spellings : held)
        spellings->Seal();
}

// The parents are told apart once a run, each once (a file's name stands
// on every one of its fields' rows), by plain SQL that every data source
// takes; a key without a parent is its own.
void CatalogNameLookup::ReadOtherParentSpellings(Database &db)
{
    const QStringList &columns = ParentSize() == 0 ? keyColumns_.names : keyColumns_.parent;
    RowCursor distinct = db.OpenCursor(QStringLiteral("SELECT DISTINCT ") + columns.join(QStringLiteral(", ")) +
                                       QStringLiteral(" FROM ") + table_);
    HoldOtherSpellings(distinct, columns.size() - 1,
                       {ParentSize() == 0 ? &otherSpellings_.front() : &otherParentSpellings_}, {});
    parentSpellingsRead_ = true;
}

// The names under each parent the keys name, in every spelling it has, read
// the first time one of its keys is asked for and never again in the run;
// only those in other spellings than capitals are held, for each name
// column from the same rows.
void CatalogNameLookup::ReadOtherSpellingsUnder(Database &db, const QList<QList<QStringList>> &keys)
{
    const qsizetype parentSize = ParentSize();
    QList<Spelling> asked;
    QSet<QStringList> seen;
    QSet<QByteArray> withoutRows;
    for (const QList<QStringList> &keysOfColumn : keys) {
        const QStringList *last = nullptr;
        for (const QStringList &key : keysOfColumn) {
            // The lines of one parent follow one another.
            if (last && std::equal(key.cbegin(), key.cbegin() + parentSize, last->cbegin()))
                continue;
            last = &key;
            const QStringList parent = key.mid(0, parentSize);
            const QByteArray equality = EqualityKey(parent);
            if (parentsRead_.contains(equality))
                continue;
            parentsRead_.insert(equality);
            withoutRows.insert(equality);
            QList<QStringList> spellings = ExactKeys(parent);
            if (!otherParentSpellings_.IsEmpty())
                spellings << otherParentSpellings_.Of(equality);
            for (const QStringList &spelling : std::as_const(spellings))
                if (!seen.contains(spelling)) {
                    seen.insert(spelling);
                    asked.append({0, spelling});
                }
        }
    }
    const QString select = QStringLiteral("SELECT DISTINCT ") +
                           (keyColumns_.parent + keyColumns_.names).join(QStringLiteral(", ")) +
                           QStringLiteral(" FROM ") + table_ + QStringLiteral(" WHERE ");
    std::vector<OtherSpellings *> held;
    for (OtherSpellings &spellings : otherSpellings_)
        held.push_back(&spellings);
    // The rows under one parent mostly come together: its name is taken
    // once for them.
    std::optional<QStringList> lastParent;
    const auto found = [&](const QStringList &row) {
        if (withoutRows.isEmpty() || (lastParent && std::equal(lastParent->cbegin(), lastParent->cend(), row.cbegin())))
            return;
        lastParent = row.mid(0, parentSize);
        withoutRows.remove(EqualityKey(*lastParent));
    };
    for (qsizetype from = 0; from < asked.size(); from += KeysPerStatement) {
        const QList<Spelling> some = asked.mid(from, KeysPerStatement);
        RowCursor rows =
            db.OpenCursor(select + Where(some, keyColumns_.parent.mid(0, parentSize - 1), {keyColumns_.parent.last()}));
        HoldOtherSpellings(rows, parentSize, held, found);
    }
    parentsWithoutRows_.unite(withoutRows);
}

void CatalogNameLookup::Read(Database &db, const QList<QList<QStringList>> &keys, const Found &found)
{
    Q_ASSERT(keys.size() <= keyColumns_.names.size());
    // A lookup no line asks anything of reads nothing of its table.
    if (std::all_of(keys.cbegin(), keys.cend(), [](const QList<QStringList> &k) { return k.isEmpty(); }))
        return;
    if (!parentSpellingsRead_)
        ReadOtherParentSpellings(db);
    const qsizetype parentSize = ParentSize();
    if (parentSize > 0)
        ReadOtherSpellingsUnder(db, keys);
    // Each key as the data source is asked for it, every combination of
    // its names' exact names and every other spelling of it, once.
    QList<Spelling> asked;
    QSet<QStringList> seen;
    for (qsizetype column = 0; column < keys.size(); ++column) {
        seen.clear();
        const auto ask = [&](const QStringList &spelling) {
            if (!seen.contains(spelling)) {
                seen.insert(spelling);
                asked.append({column, spelling});
            }
        };
        const OtherSpellings &other = otherSpellings_[static_cast<size_t>(column)];
        const QStringList *last = nullptr;
        const QStringList *lastOfParent = nullptr;
        bool parentWithoutRows = false;
        for (const QStringList &key : keys[column]) {
            // The lines of one parent follow one another and give the same
            // names again.
            if (last && *last == key)
                continue;
            last = &key;
            if (!parentsWithoutRows_.isEmpty()) {
                if (!lastOfParent || !std::equal(key.cbegin(), key.cbegin() + parentSize, lastOfParent->cbegin())) {
                    lastOfParent = &key;
                    parentWithoutRows = parentsWithoutRows_.contains(EqualityKey(key.mid(0, parentSize)));
                }
                if (parentWithoutRows)
                    continue;
            }
            for (const QStringList &spelling : ExactKeys(key))
                ask(spelling);
            if (!other.IsEmpty())
                for (const QStringList &spelling : other.Of(EqualityKey(key)))
                    ask(spelling);
        }
    }
    for (qsizetype from = 0; from < asked.size(); from += KeysPerStatement)
        ReadAsked(db, asked.mid(from, KeysPerStatement), found);
}

// One statement for the keys asked.
void CatalogNameLookup::ReadAsked(Database &db, const QList<Spelling> &asked, const Found &found)
{
    if (asked.isEmpty())
        return;
    const QStringList keyColumns = keyColumns_.parent + keyColumns_.names;
    QString sql = QStringLiteral("SELECT ") + (keyColumns + columns_).join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ") + table_ + QStringLiteral(" WHERE ") +
                  Where(asked, keyColumns_.parent, keyColumns_.names);
    if (grouped_)
        sql += QStringLiteral(" GROUP BY ") + keyColumns.join(QStringLiteral(", "));
    RowCursor rows = db.OpenCursor(sql);
    const int count = static_cast<int>(keyColumns.size() + columns_.size());
    QStringList row;
    while (rows.Next()) {
        row.clear();
        for (int i = 0; i < count; ++i)
            row << rows.Value(i).toString();
        found(row);
    }
}
