#include "core/interchange/CatalogExportNames.h"

#include "core/dao/Database.h"
#include "core/dao/DriverText.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RowCursor.h"
#include "core/dao/RuntimeError.h"
#include "core/modDatabase.h"

#include <QHash>
#include <algorithm>
#include <QSet>

namespace {

// One row's names as one text, a Null apart from an empty name.
QString Key(const QList<QVariant> &names)
{
    QString key;
    for (const QVariant &name : names) {
        if (name.isNull()) {
            key += QLatin1Char('N');
            continue;
        }
        const QString text = name.toString();
        key += QLatin1Char('T') + QString::number(text.size()) + QLatin1Char(':') + text;
    }
    return key;
}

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

CatalogExportNames::CatalogExportNames(const CatalogText::Block &block, const QList<Recordset::Column> &columns)
    : block_(block)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (CatalogText::NameColumns().contains(columns[i].name, Qt::CaseInsensitive)) {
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

void CatalogExportNames::FindSuspects(Database &db)
{
    if (columns_.isEmpty())
        return;
    const QStringList names = ColumnNames();
    QStringList suspect;
    for (int k = 0; k < names.size(); ++k) {
        // A text the data source counts short of its end holds a NUL; a text
        // spelt as a literal of bytes is read as those bytes. Taken as text,
        // so that a name stored as bytes counts as the driver reads it, at
        // the column's own width, so that nothing is cut off.
        const QString text = QStringLiteral("CAST(") + names[k] + QStringLiteral(" AS VARCHAR(") +
                             modDatabase::SQLBareNumber(std::max(widths_[k], 1)) + QStringLiteral("))");
        suspect << text + QStringLiteral(" <> {fn SUBSTRING(") + text + QStringLiteral(", 1, {fn LENGTH(") + text +
                       QStringLiteral(")})}");
        for (const char *literal : {"X'%", "x'%"})
            suspect << names[k] + QStringLiteral(" LIKE ") + modDatabase::SQLLiteral(QString::fromLatin1(literal));
    }
    try {
        RowCursor found = db.OpenCursor(QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
                                        QStringLiteral(" FROM ") + block_.table + QStringLiteral(" WHERE ") +
                                        suspect.join(QStringLiteral(" OR ")));
        while (found.Next()) {
            if (suspects_.size() >= MostSuspectsHeld) {
                LookUpEveryBatch();
                return;
            }
            QList<QVariant> row;
            for (int k = 0; k < names.size(); ++k)
                row << found.Value(k);
            suspects_.insert(Key(row));
        }
    } catch (const RuntimeError &) {
        // A data source that knows none of these functions cannot tell: the
        // export then checks every name, as it would past the suspects held.
        LookUpEveryBatch();
    }
}

void CatalogExportNames::LookUpEveryBatch()
{
    suspects_.clear();
    lookUpAll_ = true;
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
    if (lookUpAll_ || (!suspects_.isEmpty() && suspects_.contains(Key(names))))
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
    // row read. Where every row is looked up, a batch is held to that alone,
    // as the names of the whole block would not be held.
    QHash<QString, int> stored;
    while (found.Next()) {
        QList<QVariant> row;
        for (int k = 0; k < names.size(); ++k)
            row << found.Value(k);
        ++stored[Key(row)];
    }
    if (lookUpAll_)
        read_.clear();
    for (const QList<QVariant> &row : std::as_const(rows_)) {
        const QString key = Key(row);
        if (++read_[key] > stored.value(key))
            Refuse(row, QStringLiteral("a name is not the one stored, which the driver read cut at a NUL character"));
    }
    rows_.clear();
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
