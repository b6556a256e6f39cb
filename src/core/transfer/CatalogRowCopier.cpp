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

QString CatalogRowCopier::Text(const QString &value)
{
    return QLatin1Char('\'') + modDatabase::SQLQuote(value) + QLatin1Char('\'');
}

QString CatalogRowCopier::Literal(const Field &field)
{
    if (FieldType::IsText(field.Type()))
        return Text(field.Text());
    if (field.IsNull() || field.Text().trimmed().isEmpty())
        return QStringLiteral("NULL");
    const QString number = field.Text().trimmed();
    if (!modDatabase::IsNumber(number))
        ProgramError::Raise(ProgramError::TypeMismatch);
    return number;
}

QString CatalogRowCopier::Insert(const QString &table, const Recordset &row, const Replacements &replacements)
{
    const QStringList columns = CatalogSchema::Columns(table);
    QStringList values;
    values.reserve(columns.size());
    for (const QString &column : columns) {
        const auto replaced = replacements.constFind(column);
        values << (replaced != replacements.constEnd() ? Text(*replaced) : Literal(row.Fields(column)));
    }
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + values.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void CatalogRowCopier::Write(Database &target, const QString &insert) { target.Execute(insert); }
