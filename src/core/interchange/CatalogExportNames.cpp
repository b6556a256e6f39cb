#include "core/interchange/CatalogExportNames.h"

#include "core/dao/Database.h"
#include "core/dao/DriverText.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RowCursor.h"
#include "core/dao/RuntimeError.h"
#include "core/modDatabase.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>

namespace {

// A column's condition for a set of values, a Null among them included.
QString AnyOf(const QString &column, const QList<QVariant> &values)
{
    QStringList texts;
    bool null = false;
    for (const QVariant &value : values) {
        if (value.isNull())
            null = true;
        else
            texts << modDatabase::SQLLiteral(value);
    }
    texts.removeDuplicates();
    const QString in = texts.size() == 1 ? column + QStringLiteral(" = ") + texts[0]
                                         : column + QStringLiteral(" IN (") + texts.join(QStringLiteral(", ")) +
                                               QLatin1Char(')');
    if (!null)
        return in;
    const QString isNull = column + QStringLiteral(" IS NULL");
    return texts.isEmpty() ? isNull : QLatin1Char('(') + in + QStringLiteral(" OR ") + isNull + QLatin1Char(')');
}

// The name a row of these tables points at in another table: it makes no
// part of the row's key.
bool PointsElsewhere(const QString &table, const QString &column)
{
    return (table == QLatin1String("KX_TABLE") && column == QLatin1String("FILE_NAME")) ||
           (table == QLatin1String("KX_COLUMN") && column == QLatin1String("FIELD_NAME"));
}

}

CatalogExportNames::CatalogExportNames(const CatalogText::Block &block, const QList<Recordset::Column> &columns,
                                       TextEquality equality)
    : block_(block), equality_(equality)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (CatalogText::NameColumns().contains(columns[i].name, Qt::CaseInsensitive)) {
            if (block.columns.value(i) == block.leftOutBy)
                leftOutBy_ = static_cast<int>(columns_.size());
            columns_ << i;
            widths_ << columns[i].size;
        }
    }
}

QStringList CatalogExportNames::ColumnNames() const
{
    QStringList names;
    for (const int i : std::as_const(columns_))
        names << block_.columns.value(i);
    return names;
}

QString CatalogExportNames::SuspectsQuery(bool nuls) const
{
    const QStringList names = ColumnNames();
    QStringList any, cut, literal;
    for (int k = 0; k < names.size(); ++k) {
        // Taken as text at the column's own width, so that nothing is cut
        // off and a name stored as bytes counts as the driver reads it.
        const QString text = QStringLiteral("CAST(") + names[k] + QStringLiteral(" AS VARCHAR(") +
                             modDatabase::SQLBareNumber(std::max(widths_[k], 1)) + QStringLiteral("))");
        if (nuls) {
            // A text the data source counts short of its end holds a NUL;
            // a value stored as bytes is no text, and differs from any. One
            // comparison finds both, so that a block of names read whole
            // costs no more to ask about than one.
            const QString counted =
                QStringLiteral("{fn SUBSTRING(") + text + QStringLiteral(", 1, {fn LENGTH(") + text + QStringLiteral(")})}");
            any << names[k] + QStringLiteral(" <> ") + counted;
            cut << text + QStringLiteral(" <> ") + counted;
        } else {
            any << text + QStringLiteral(" <> ") + names[k];
        }
        QStringList spelt;
        for (const char *start : {"X'%", "x'%"})
            spelt << names[k] + QStringLiteral(" LIKE ") + modDatabase::SQLLiteral(QString::fromLatin1(start));
        any << spelt;
        // Bytes that begin so are read as the bytes they are: only a text is
        // read as the bytes it spells.
        literal << QLatin1Char('(') + spelt.join(QStringLiteral(" OR ")) + QStringLiteral(") AND ") + text +
                       QStringLiteral(" = ") + names[k];
    }
    QString reading = QStringLiteral("CASE");
    if (!cut.isEmpty())
        reading += QStringLiteral(" WHEN ") + cut.join(QStringLiteral(" OR ")) + QStringLiteral(" THEN 2");
    reading += QStringLiteral(" WHEN (") + literal.join(QStringLiteral(") OR (")) + QStringLiteral(") THEN 1 ELSE 0 END");
    const QString where = block_.where.trimmed();
    return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(", ") + reading +
           QStringLiteral(" FROM ") + block_.table +
           (where.isEmpty() ? QStringLiteral(" WHERE (") : QLatin1Char(' ') + where + QStringLiteral(" AND (")) +
           any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

void CatalogExportNames::FindSuspects(Database &db)
{
    if (columns_.isEmpty())
        return;
    try {
        HoldSuspects(db, SuspectsQuery(true), Held::All);
        return;
    } catch (const RuntimeError &) {
    }
    // A data source without the functions by which a NUL is found still
    // tells the rest; a name read cut at a NUL is then caught only as every
    // row is looked up again.
    try {
        HoldSuspects(db, SuspectsQuery(false), Held::AllButNuls);
    } catch (const RuntimeError &) {
        LookUpEveryBatch();
    }
}

void CatalogExportNames::HoldSuspects(Database &db, const QString &sql, Held held)
{
    suspects_.clear();
    held_ = held;
    lookUpAll_ = held != Held::All;
    RowCursor found = db.OpenCursor(sql);
    const int reading = static_cast<int>(columns_.size());
    while (found.Next()) {
        QList<QVariant> row;
        for (int k = 0; k < reading; ++k)
            row << found.Value(k);
        const QString key = Key(row);
        if (!suspects_.contains(key) && suspects_.size() >= MostSuspectsHeld) {
            LookUpEveryBatch();
            return;
        }
        Suspect &suspect = suspects_[key];
        switch (found.Value(reading).toInt()) {
        case 0:
            ++suspect.bytes;
            break;
        case 2:
            suspect.cutAtNul = true;
            [[fallthrough]];
        default:
            suspect.misread = true;
            break;
        }
    }
}

void CatalogExportNames::LookUpEveryBatch()
{
    suspects_.clear();
    held_ = Held::None;
    lookUpAll_ = true;
}

QString CatalogExportNames::Key(const QList<QVariant> &names) const { return Key(names, equality_); }

QString CatalogExportNames::Key(const QList<QVariant> &names, TextEquality equality)
{
    QString key;
    for (const QVariant &name : names) {
        if (name.isNull()) {
            key += QLatin1Char('N');
            continue;
        }
        key += QLatin1Char('T');
        equality.AppendKey(key, name.toString());
    }
    return key;
}

CatalogExportNames::Digest CatalogExportNames::DigestOf(const QString &key)
{
    const QByteArray hash = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char *>(key.utf16()), key.size() * qsizetype(sizeof(char16_t))),
        QCryptographicHash::Blake2s_128);
    Digest digest;
    std::memcpy(&digest.first, hash.constData(), sizeof digest.first);
    std::memcpy(&digest.second, hash.constData() + sizeof digest.first, sizeof digest.second);
    return digest;
}

bool CatalogExportNames::ReadsAsLeftOut(const QList<QVariant> &names) const
{
    if (leftOutBy_ < 0 || names[leftOutBy_].isNull())
        return false;
    const QString name = names[leftOutBy_].toString();
    return std::any_of(block_.leftOut.cbegin(), block_.leftOut.cend(),
                       [&](const QString &leftOut) { return equality_.Equal(name, leftOut); });
}

void CatalogExportNames::Add(const RowCursor &row)
{
    if (columns_.isEmpty())
        return;
    QList<QVariant> names;
    names.reserve(columns_.size());
    for (const int i : std::as_const(columns_))
        names << row.Value(i);
    for (const QVariant &name : std::as_const(names)) {
        if (!name.isNull() && name.toString().contains(QChar(u'\0')))
            Refuse(names, QStringLiteral("a name holds a NUL character, which the import takes in no name"));
    }
    if (!lookUpAll_ && (suspects_.isEmpty() || !suspects_.contains(Key(names))))
        return;
    // The block's query leaves the rows stored under these names out: a row
    // read under one is another row.
    if (ReadsAsLeftOut(names))
        Refuse(names, Misread(Key(names), Reading::AsLeftOut));
    rows_ << std::move(names);
}

QString CatalogExportNames::Condition(const QStringList &names) const
{
    // Each name's values as a list: the data source finds the rows by their
    // keys' lists, and every other pair of values the lists make up finds
    // a row that is there anyway. Where the pairs would far outnumber the
    // rows, each row is asked for by its own names.
    QList<QList<QVariant>> values(names.size());
    qsizetype pairs = 1;
    for (int k = 0; k < names.size(); ++k) {
        QSet<QString> distinct;
        for (const QList<QVariant> &row : std::as_const(rows_)) {
            if (!distinct.contains(Key({row[k]}))) {
                distinct.insert(Key({row[k]}));
                values[k] << row[k];
            }
        }
        if (!PointsElsewhere(block_.table, names[k]))
            pairs = std::min(pairs * distinct.size(), 1 + 4 * rows_.size());
    }
    QStringList conditions;
    if (pairs <= 4 * rows_.size()) {
        for (int k = 0; k < names.size(); ++k)
            conditions << AnyOf(names[k], values[k]);
        return conditions.join(QStringLiteral(" AND "));
    }
    for (const QList<QVariant> &row : std::as_const(rows_)) {
        QStringList equal;
        for (int k = 0; k < names.size(); ++k)
            equal << AnyOf(names[k], {row[k]});
        conditions << QLatin1Char('(') + equal.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    return conditions.join(QStringLiteral(" OR "));
}

void CatalogExportNames::Check(Database &db)
{
    if (rows_.isEmpty())
        return;
    const QStringList names = ColumnNames();
    RowCursor found = db.OpenCursor(QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
                                    QStringLiteral(" FROM ") + block_.table + QStringLiteral(" WHERE ") +
                                    Condition(names));
    // Each row read whole finds its own row, its key its own. A name read as
    // another row's name finds that row: each row stored is found for one
    // row read, wherever in the block the rows read under it stand.
    QHash<QString, int> stored;
    // What the data source found, letters in either case alike: a row it
    // found under another spelling of a name is stored under that name,
    // whatever the caller knew of its "=".
    QSet<QString> storedInAnyCase;
    while (found.Next()) {
        QList<QVariant> row;
        for (int k = 0; k < names.size(); ++k)
            row << found.Value(k);
        ++stored[Key(row)];
        storedInAnyCase.insert(Key(row, TextEquality::IgnoringCase()));
    }
    for (const QList<QVariant> &row : std::as_const(rows_)) {
        const QString key = Key(row);
        const int read = ++read_[DigestOf(key)];
        const int storedRows = stored.value(key);
        if (read <= storedRows)
            continue;
        // Bytes read as the text they hold are the row's own name while no
        // other row is stored or read under it.
        const Suspect suspect = suspects_.value(key);
        if (read == 1 && storedRows == 0 && suspect.bytes > 0 && !suspect.misread &&
            !storedInAnyCase.contains(Key(row, TextEquality::IgnoringCase())))
            continue;
        Refuse(row, Misread(key, read > 1 ? Reading::Twice : Reading::AsAnother));
    }
    rows_.clear();
}

QString CatalogExportNames::Misread(const QString &key, Reading reading) const
{
    // Where every row stored as bytes or as a literal is held, a name read
    // under none of theirs was cut at a NUL.
    const auto suspect = suspects_.constFind(key);
    const bool cutAtNul = suspect != suspects_.cend() ? suspect->cutAtNul : held_ == Held::AllButNuls;
    const QString leftOut = QStringLiteral("as a name the export leaves out");
    if (cutAtNul) {
        const QString cut = QStringLiteral("a name is not the one stored, which the driver read cut at a NUL character");
        return reading == Reading::AsLeftOut ? cut + QStringLiteral(", ") + leftOut : cut;
    }
    switch (reading) {
    case Reading::AsLeftOut:
        return QStringLiteral("a name is not the one stored, which the driver read ") + leftOut;
    case Reading::Twice:
        return QStringLiteral("a name is read as another row's name, which the file would carry twice");
    case Reading::AsAnother:
        break;
    }
    return QStringLiteral("a name is not the one stored, which the driver read as another name");
}

void CatalogExportNames::Refuse(const QList<QVariant> &names, const QString &why) const
{
    QStringList shown;
    for (int k = 0; k < names.size(); ++k) {
        const QString &column = block_.columns.value(columns_[k]);
        shown << column + QStringLiteral(" '") + DriverText::ForDisplay(names[k].toString()) + QLatin1Char('\'');
    }
    throw RuntimeError(ProgramError::InvalidRowValue, ProgramError::Description(ProgramError::InvalidRowValue) +
                                                          QStringLiteral(": ") + block_.table + QStringLiteral(" row ") +
                                                          shown.join(QStringLiteral(", ")) + QStringLiteral(": ") + why);
}
