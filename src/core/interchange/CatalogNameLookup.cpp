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

CatalogNameLookup::CatalogNameLookup(QString table, QStringList keyColumns, QStringList columns, Sameness sameness,
                                     bool grouped, Rows rows)
    : table_(std::move(table)), keyColumns_(std::move(keyColumns)), columns_(std::move(columns)), sameness_(sameness),
      grouped_(grouped), rows_(rows)
{
}

QByteArray CatalogNameLookup::Same(const QStringList &names) const
{
    if (sameness_ == Sameness::Folded)
        return CatalogKeySet::Key(names);
    QStringList upper;
    for (const QString &name : names)
        upper << CatalogNames::UpperCased(name);
    return CatalogKeySet::Key(upper);
}

QStringList CatalogNameLookup::Asked(const QString &name) const
{
    // Nearly every name stands in capitals already.
    if (CatalogNames::InCapitals(name))
        return {name};
    QStringList asked{name};
    const QString capitals = sameness_ == Sameness::Folded ? CatalogNames::FoldedCapitals(name)
                                                           : CatalogNames::UpperCased(name);
    if (capitals != name && CatalogNames::InCapitals(capitals))
        asked << capitals;
    return asked;
}

QString CatalogNameLookup::Select() const
{
    return QStringLiteral("SELECT ") + (keyColumns_ + columns_).join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           table_ + QStringLiteral(" WHERE ");
}

// The keys (or leading parts of keys, all of one length) asked for by one
// condition: those that share all names but the last together,
// "(A = 'a' AND B IN ('b1', 'b2')) OR ...".
QString CatalogNameLookup::Where(const QList<QStringList> &asked) const
{
    const qsizetype leading = asked.first().size() - 1;
    QList<QStringList> prefixes;
    QHash<QStringList, QStringList> lasts;
    for (const QStringList &key : asked) {
        const QStringList prefix = key.mid(0, leading);
        auto at = lasts.find(prefix);
        if (at == lasts.end()) {
            prefixes << prefix;
            at = lasts.insert(prefix, {});
        }
        *at << key.last();
    }
    QStringList terms;
    for (const QStringList &prefix : std::as_const(prefixes)) {
        QStringList parts;
        for (qsizetype i = 0; i < leading; ++i)
            parts << Equals(keyColumns_[i], prefix[i]);
        parts << Among(keyColumns_[leading], lasts.value(prefix));
        terms << (parts.size() == 1 ? parts.first()
                                    : QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')'));
    }
    return terms.join(QStringLiteral(" OR "));
}

// Each name behind its length in 7-bit groups, low group first; a key whose
// units all fit a byte (nearly every name) a byte a unit, any other two.
void CatalogNameLookup::OtherForms::Add(const QByteArray &same, const QStringList &key)
{
    entries_.push_back({qHash(same), names_.size()});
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

void CatalogNameLookup::OtherForms::Seal()
{
    const auto byHash = [](const Entry &a, const Entry &b) { return a.hash < b.hash; };
    const auto added = entries_.begin() + static_cast<std::ptrdiff_t>(sealed_);
    std::sort(added, entries_.end(), byHash);
    std::inplace_merge(entries_.begin(), added, entries_.end(), byHash);
    sealed_ = entries_.size();
}

QList<QStringList> CatalogNameLookup::OtherForms::Of(const QByteArray &same) const
{
    const size_t hash = qHash(same);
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

void CatalogNameLookup::OtherForms::Clear()
{
    entries_ = {};
    sealed_ = 0;
    names_ = {};
}

// Holds the keys of the rows that are not all in capitals, each once.
void CatalogNameLookup::HoldOtherForms(RowCursor &rows, int count, OtherForms &held,
                                       const std::function<void(const QStringList &)> &each) const
{
    QStringList key;
    while (rows.Next()) {
        key.clear();
        bool capitals = true;
        for (int i = 0; i < count; ++i) {
            key << rows.Value(i).toString();
            capitals = capitals && CatalogNames::InCapitals(key.last());
        }
        if (!capitals)
            held.Add(Same(key), key);
        if (each)
            each(key);
    }
    held.Seal();
}

// The first names of the keys are told apart once a run, each once (a
// file's name stands on every one of its fields' rows), by plain SQL that
// every data source takes; a key of one name is all of its key.
void CatalogNameLookup::ReadOtherLeadingForms(Database &db)
{
    const int count = static_cast<int>(std::max<qsizetype>(1, keyColumns_.size() - 1));
    RowCursor distinct = db.OpenCursor(QStringLiteral("SELECT DISTINCT ") +
                                       keyColumns_.mid(0, count).join(QStringLiteral(", ")) +
                                       QStringLiteral(" FROM ") + table_);
    HoldOtherForms(distinct, count, keyColumns_.size() == 1 ? otherForms_ : otherLeadingForms_, {});
    otherFormsRead_ = true;
}

// The names under each file or table the keys name, in every spelling it
// has, read the first time one of its keys is asked for and never again in
// the run; only those in other forms than capitals are held.
void CatalogNameLookup::ReadOtherFormsUnder(Database &db, const QList<QStringList> &keys)
{
    const qsizetype leading = keyColumns_.size() - 1;
    QList<QStringList> asked;
    QSet<QStringList> seen;
    QSet<QByteArray> empty;
    const QStringList *last = nullptr;
    for (const QStringList &key : keys) {
        // The lines of one file or table follow one another.
        if (last && std::equal(key.cbegin(), key.cbegin() + leading, last->cbegin()))
            continue;
        last = &key;
        const QStringList prefix = key.mid(0, leading);
        const QByteArray same = Same(prefix);
        if (leadingRead_.contains(same))
            continue;
        leadingRead_.insert(same);
        empty.insert(same);
        QList<QStringList> forms = Forms(prefix);
        if (!otherLeadingForms_.IsEmpty())
            forms << otherLeadingForms_.Of(same);
        for (const QStringList &form : std::as_const(forms))
            if (!seen.contains(form)) {
                seen.insert(form);
                asked << form;
            }
    }
    const QString select = QStringLiteral("SELECT DISTINCT ") + keyColumns_.join(QStringLiteral(", ")) +
                           QStringLiteral(" FROM ") + table_ + QStringLiteral(" WHERE ");
    // The rows under one file or table mostly come together: its name is
    // taken once for them.
    std::optional<QStringList> lastPrefix;
    const auto found = [&](const QStringList &key) {
        if (empty.isEmpty() || (lastPrefix && std::equal(lastPrefix->cbegin(), lastPrefix->cend(), key.cbegin())))
            return;
        lastPrefix = key.mid(0, leading);
        empty.remove(Same(*lastPrefix));
    };
    for (qsizetype from = 0; from < asked.size(); from += KeysPerStatement) {
        RowCursor rows = db.OpenCursor(select + Where(asked.mid(from, KeysPerStatement)));
        HoldOtherForms(rows, static_cast<int>(keyColumns_.size()), otherForms_, found);
    }
    if (rows_ == Rows::Unchanged)
        emptyLeading_.unite(empty);
}

QList<QStringList> CatalogNameLookup::Forms(const QStringList &key) const
{
    QList<QStringList> forms{{}};
    for (const QString &name : key) {
        QList<QStringList> longer;
        for (const QString &form : Asked(name))
            for (const QStringList &begun : std::as_const(forms))
                longer << begun + QStringList{form};
        forms = longer;
    }
    return forms;
}

void CatalogNameLookup::Read(Database &db, const QList<QStringList> &keys,
                             const std::function<void(const QStringList &)> &found)
{
    // A lookup no line asks anything of reads nothing of its table.
    if (keys.isEmpty())
        return;
    if (!otherFormsRead_)
        ReadOtherLeadingForms(db);
    if (keyColumns_.size() > 1)
        ReadOtherFormsUnder(db, keys);
    // Each key as the data source is asked for it, every combination of
    // its names' asked forms and every spelling of it in another form,
    // once.
    QList<QStringList> asked;
    QSet<QStringList> seen;
    const auto ask = [&asked, &seen](const QStringList &form) {
        if (!seen.contains(form)) {
            seen.insert(form);
            asked << form;
        }
    };
    const qsizetype leading = keyColumns_.size() - 1;
    const QStringList *last = nullptr;
    const QStringList *lastOfPrefix = nullptr;
    bool emptyPrefix = false;
    for (const QStringList &key : keys) {
        // The lines of one file or table follow one another and give the
        // same names again.
        if (last && *last == key)
            continue;
        last = &key;
        if (!emptyLeading_.isEmpty()) {
            if (!lastOfPrefix || !std::equal(key.cbegin(), key.cbegin() + leading, lastOfPrefix->cbegin())) {
                lastOfPrefix = &key;
                emptyPrefix = emptyLeading_.contains(Same(key.mid(0, leading)));
            }
            if (emptyPrefix)
                continue;
        }
        for (const QStringList &form : Forms(key))
            ask(form);
        if (!otherForms_.IsEmpty())
            for (const QStringList &form : otherForms_.Of(Same(key)))
                ask(form);
    }
    for (qsizetype from = 0; from < asked.size(); from += KeysPerStatement)
        ReadAsked(db, asked.mid(from, KeysPerStatement), found);
}

// One statement for the keys asked.
void CatalogNameLookup::ReadAsked(Database &db, const QList<QStringList> &asked,
                                  const std::function<void(const QStringList &)> &found)
{
    if (asked.isEmpty())
        return;
    QString sql = Select() + Where(asked);
    if (grouped_)
        sql += QStringLiteral(" GROUP BY ") + keyColumns_.join(QStringLiteral(", "));
    RowCursor rows = db.OpenCursor(sql);
    const int count = static_cast<int>(keyColumns_.size() + columns_.size());
    QStringList row;
    while (rows.Next()) {
        row.clear();
        for (int i = 0; i < count; ++i)
            row << rows.Value(i).toString();
        found(row);
    }
}
