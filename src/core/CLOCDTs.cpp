#include "core/CLOCDTs.h"

#include "core/dao/Database.h"
#include "core/dao/DriverText.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/ProgramErrors.h"

namespace {

const QLatin1String Table("KX_LOCDT");

QString TextOf(const Recordset &rs, const char *column)
{
    if (rs.IndexOf(QLatin1String(column)) < 0)
        throw RuntimeError(ProgramError::ItemNotFound, QStringLiteral("%1 has no column %2.").arg(Table, QLatin1String(column)));
    return rs.Fields(QLatin1String(column)).Text();
}

}

void CLOCDTs::FetchDTs(Database &db)
{
    types_.Clear();
    const QString sql = QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_LOCDT");
    Recordset rs;
    try {
        rs = db.OpenRecordset(sql);
    } catch (const RuntimeError &error) {
        // The driver's own message need not name the table; the user has to
        // know which catalog table is missing or unreadable.
        throw RuntimeError(error.Number(),
                           QStringLiteral("The local type catalog %1 cannot be read: %2").arg(Table, error.Description()),
                           error.Errors());
    }
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString name = TextOf(rs, "LOCAL_TYPE_NAME");
        if (Item(name))
            throw RuntimeError(ProgramError::KeyAlreadyAssociated,
                               QStringLiteral("%1 holds the type '%2' twice").arg(Table, DriverText::ForDisplay(name)));
        add(name, TextOf(rs, "SQL_TYPE_NAME"), TextOf(rs, "ATTRIBUTES"), TextOf(rs, "REMARKS"));
    }
}

CLOCDT &CLOCDTs::add(const QString &localTypeName, const QString &sqlTypeName, const QString &attributes,
                     const QString &remarks)
{
    CLOCDT type;
    type.Key = localTypeName;
    type.LOCAL_TYPE_NAME = localTypeName;
    type.SQL_TYPE_NAME = sqlTypeName;
    type.ATTRIBUTES = attributes;
    type.REMARKS = remarks;
    return types_.Append(std::move(type));
}
