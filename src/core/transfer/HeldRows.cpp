/*
 * Keeps the rows of one read in memory and finds those that equal a set of matches through keyed
 * indexes instead of a scan. Find turns the matches into one key, and IndexFor gives the index for
 * their columns and ways of comparing, built from all rows when first needed. AddToKey makes the
 * keys for stored rows and questions alike and must agree with Equal, which Remove uses to scan.
 * Add extends the rows and the indexes made so far.
 */
#include "core/transfer/HeldRows.h"

#include "core/CatalogNames.h"
#include "core/dao/ProgramErrors.h"
#include "core/modString.h"

#include <cstring>

HeldRows::HeldRows(const Recordset &read, TextEquality equality)
    : columns_(read.Columns()), rows_(read.Rows()), equality_(equality)
{
    // Names are filed in upper case, so the direct lookup in IndexOf finds only a column asked in
    // upper case; other spellings go through toUpper.
    for (int i = 0; i < columns_.size(); ++i)
        index_.insert(columns_[i].name.toUpper(), i);
}

int HeldRows::IndexOf(const QString &column) const
{
    // Columns are nearly always named as the catalog names them.
    const auto named = index_.constFind(column);
    const int index = named != index_.cend() ? *named : index_.value(column.toUpper(), -1);
    if (index < 0)
        ProgramError::Raise(ProgramError::ItemNotFound);
    return index;
}

HeldRows::Compared HeldRows::HowCompared(const Match &match)
{
    if (match.number)
        return Compared::AsNumber;
    return match.caseless ? Compared::AsName : Compared::AsText;
}

std::optional<bool> HeldRows::Equal(const QVariant &stored, const Match &match, TextEquality equality)
{
    // A null is neither equal nor unequal, as in SQL, so callers compare the result with true.
    if (!stored.isValid())
        return std::nullopt;
    const QString text = stored.toString();
    const QString &value = match.value;
    if (!match.number)
        return match.caseless ? CatalogNames::Same(text, value) : equality.Equal(text, value);
    // A number is compared by its value; a stored text that reads as no
    // number equals no number.
    bool storedIsNumber = false;
    const double storedNumber = text.trimmed().toDouble(&storedIsNumber);
    bool valueIsNumber = false;
    const QString written = value.trimmed();
    const double valueNumber = written.isEmpty() ? 0.0 : written.toDouble(&valueIsNumber);
    if (written.isEmpty())
        valueIsNumber = true;
    return storedIsNumber && valueIsNumber && storedNumber == valueNumber;
}

QList<int> HeldRows::PlacesOf(const Matches &matches) const
{
    QList<int> places;
    places.reserve(matches.size());
    for (const Match &match : matches)
        places << IndexOf(match.column);
    return places;
}

namespace {

constexpr qsizetype KeyRoom = 96;

}

// False means the value can equal nothing: KeyOf then leaves the row out of the index, and Find
// answers with no rows. The stored flag tells which side the value comes from, because a blank is
// no number in a row but 0 in a question.
bool HeldRows::AddToKey(QString &key, const QString &value, Compared compared, bool stored) const
{
    // Each part with its length ahead, so that no part can pass for two.
    if (compared == Compared::AsName) {
        CatalogNames::AppendFolded(key, value);
        return true;
    }
    if (compared == Compared::AsText) {
        equality_.AppendKey(key, value);
        return true;
    }
    // As Equal reads them: a stored value that reads as no number equals
    // none; a blank value compared is 0.
    const QString written = value.trimmed();
    double read = 0.0;
    if (const std::optional<double> whole = modString::ShortWholeNumber(written)) {
        read = *whole;
    } else if (stored || !written.isEmpty()) {
        bool isNumber = false;
        read = written.toDouble(&isNumber);
        if (!isNumber || read != read)
            return false;
    }
    // -0.0 equals 0.0 but differs in its bits; the assignment turns both into +0.0 so that they
    // share a key.
    if (read == 0.0)
        read = 0.0;
    quint64 bits = 0;
    static_assert(sizeof bits == sizeof read);
    std::memcpy(&bits, &read, sizeof bits);
    // A number part has a fixed length: the mark, then the double's four 16-bit pieces, highest
    // first. Both "1" and "1.0" give 0x3FF0, 0, 0, 0 after the mark.
    key += QChar(u'#');
    for (int shift = 48; shift >= 0; shift -= 16)
        key += QChar(static_cast<char16_t>((bits >> shift) & 0xFFFF));
    return true;
}

std::optional<QString> HeldRows::KeyOf(const Recordset::Row &row, const QList<int> &columns,
                                       const QList<Compared> &compared) const
{
    QString key;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QVariant &value = row.at(columns.at(i));
        if (!value.isValid() || !AddToKey(key, value.toString(), compared.at(i), true))
            return std::nullopt;
    }
    return key;
}

HeldRows::Index &HeldRows::IndexFor(const QList<int> &columns, const QList<Compared> &compared) const
{
    for (Index &index : indexes_)
        if (index.columns == columns && index.compared == compared)
            return index;
    Index index{columns, compared, {}, {}};
    index.rows.reserve(rows_.size());
    for (int i = 0; i < rows_.size(); ++i)
        if (const std::optional<QString> key = KeyOf(rows_.at(i), columns, compared))
            index.rows[*key].Add(i);
    // Appending may move the other indexes, so a reference from an earlier call must not be kept
    // across this one.
    indexes_ << index;
    return indexes_.last();
}

const HeldRows::Index &HeldRows::IndexFor(const Matches &matches) const
{
    // The same question comes once per object: its columns are placed once.
    for (const Index &index : indexes_) {
        if (index.asked.size() != matches.size())
            continue;
        bool same = true;
        for (qsizetype i = 0; same && i < matches.size(); ++i)
            same = index.compared.at(i) == HowCompared(matches.at(i)) && index.asked.at(i) == matches.at(i).column;
        if (same)
            return index;
    }
    QList<Compared> compared;
    QStringList asked;
    for (const Match &match : matches) {
        compared << HowCompared(match);
        asked << match.column;
    }
    Index &index = IndexFor(PlacesOf(matches), compared);
    // An index reached again under another spelling of its columns keeps the first spelling; the
    // other one is placed anew through PlacesOf each time.
    if (index.asked.isEmpty())
        index.asked = asked;
    return index;
}

Recordset HeldRows::Find(const Matches &matches) const
{
    // Room for the names of a catalog key, so that the question's key is
    // made in one piece.
    QString key;
    key.reserve(KeyRoom);
    // The key is made before any index is sought, so a question that can match nothing builds
    // none.
    for (const Match &match : matches)
        if (!AddToKey(key, match.value, HowCompared(match), false))
            return Recordset(columns_, {});
    if (matches.isEmpty())
        return Recordset(columns_, rows_);
    const Index &index = IndexFor(matches);
    const auto listed = index.rows.constFind(key);
    QList<Recordset::Row> rows;
    if (listed != index.rows.cend()) {
        rows.reserve(1 + listed->more.size());
        rows << rows_.at(listed->first);
        for (int i : listed->more)
            rows << rows_.at(i);
    }
    return Recordset(columns_, rows);
}

void HeldRows::Add(const QStringList &columns, const QList<QVariant> &values)
{
    // Rows written come with the same list of columns each time: its places
    // are found once.
    if (addedColumns_.constData() != columns.constData() || addedColumns_.size() != columns.size()) {
        addedColumns_ = columns;
        addedPlaces_.clear();
        for (const QString &column : columns) {
            const auto named = index_.constFind(column);
            addedPlaces_ << (named != index_.cend() ? *named : index_.value(column.toUpper(), -1));
        }
    }
    // Columns of this read that were not written stay null, and written columns that it lacks are
    // passed over.
    Recordset::Row row(columns_.size());
    for (int i = 0; i < columns.size() && i < values.size(); ++i)
        if (const int at = addedPlaces_.at(i); at >= 0)
            row[at] = values[i];
    rows_ << row;
    for (Index &index : indexes_)
        if (const std::optional<QString> key = KeyOf(row, index.columns, index.compared))
            index.rows[*key].Add(static_cast<int>(rows_.size() - 1));
}

void HeldRows::Remove(const Matches &matches)
{
    const QList<int> places = PlacesOf(matches);
    const auto holds = [&](const Recordset::Row &row) {
        for (qsizetype i = 0; i < matches.size(); ++i)
            if (Equal(row.value(places.at(i)), matches.at(i), equality_) != true)
                return false;
        return true;
    };
    // Rows after a removed one move down, so the row numbers in the indexes no longer fit; the
    // next Find builds what it needs. Empty matches hold for every row and would empty the read.
    if (rows_.removeIf(holds) > 0)
        indexes_.clear();
}
