/*
 * Turns a catalog row read from one database into values ready to be written to another. Bound and
 * Insert both walk CatalogSchema::Columns, so the bound values and the displayed text keep one
 * column order, and both try the replacements before the source row. Value settles how nulls,
 * blanks and texts are carried; Bound calls it directly, Insert through Literal.
 */
#include "core/transfer/CatalogRowCopier.h"

#include "core/CatalogSchema.h"
#include "core/dao/FieldType.h"
#include "core/dao/ProgramErrors.h"
#include "core/modDatabase.h"

#include <QStringList>

Recordset CatalogRowCopier::ReadRow(Database &db, const QString &query)
{
    Recordset row = db.OpenRecordset(query);
    if (row.EOF_())
        ProgramError::Raise(ProgramError::NoCurrentRecord);
    return row;
}

QVariant CatalogRowCopier::Value(const Field &field) { return Value(field.Type(), field.Value()); }

QVariant CatalogRowCopier::Value(int type, const QVariant &value)
{
    const bool null = !value.isValid();
    if (FieldType::IsText(type)) {
        if (null)
            return QVariant(QStringLiteral(""));
        return value.typeId() == QMetaType::QString ? value : QVariant(value.toString());
    }
    if (null)
        return {};
    // The number stays text and is not checked here: " 42 " becomes "42", and a text of blanks
    // alone becomes a null value.
    const QString number = value.toString().trimmed();
    return number.isEmpty() ? QVariant() : QVariant(number);
}

QString CatalogRowCopier::Literal(const Field &field)
{
    const QVariant value = Value(field);
    if (FieldType::IsText(field.Type()))
        return modDatabase::SQLLiteral(value.toString());
    if (value.isNull())
        return QStringLiteral("NULL");
    const QString number = value.toString();
    // The text goes into the SQL without quotes, so one such as "abc" raises here instead of being
    // written bare.
    if (!modDatabase::IsNumber(number))
        ProgramError::Raise(ProgramError::TypeMismatch);
    return number;
}

RowWriter::Row CatalogRowCopier::Bound(RowWriter &writer, const QString &table, const Recordset &row,
                                       const Replacements &replacements)
{
    const QStringList columns = CatalogSchema::Columns(table);
    // What the columns hold is asked only for the first row of a shape.
    const std::optional<int> known = writer.Known(table, columns);
    // Filled only while the shape is unknown, one entry for each value in the same order. The
    // replacements play no part in the Known lookup, so the first row's types serve later rows of
    // the same table and columns.
    FieldInfos fields;
    if (!known)
        fields.reserve(columns.size());
    QList<QVariant> values;
    values.reserve(columns.size());
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const QString &column = columns[i];
        if (const QString *replaced = replacements.Find(column)) {
            // A new name is text whatever the source's column is said to hold.
            if (!known)
                fields.append({column, FieldType::Text, 0});
            values << QVariant(*replaced);
            continue;
        }
        // A row read whole has the table's columns in their order.
        const int at = row.IndexOf(column, i);
        if (at < 0)
            ProgramError::Raise(ProgramError::ItemNotFound);
        const Recordset::Column &read = row.Columns().at(at);
        if (!known)
            fields.append({column, read.type, read.size});
        values << Value(read.type, row.Value(at));
    }
    // Shape is asked only after the loop, so a missing column raises before a shape is made from
    // part of the columns.
    return writer.CheckedOrNull(known ? *known : writer.Shape(table, columns, fields), values);
}

QString CatalogRowCopier::Insert(const QString &table, const Recordset &row, const Replacements &replacements)
{
    const QStringList columns = CatalogSchema::Columns(table);
    QStringList values;
    values.reserve(columns.size());
    for (const QString &column : columns) {
        const QString *replaced = replacements.Find(column);
        values << (replaced ? modDatabase::SQLLiteral(*replaced) : Literal(row.Fields(column)));
    }
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + values.join(QStringLiteral(", ")) + QLatin1Char(')');
}
