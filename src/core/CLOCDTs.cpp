#include "core/CLOCDTs.h"

#include "core/Connections.h"

void CLOCDTs::FetchDTs(const QString &dsn)
{
    types_.Clear();
    CConnection *connection = Connections().Item(dsn);
    if (!connection)
        return;
    for (Recordset rs = connection->db().OpenRecordset(QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_LOCDT"));
         !rs.EOF_(); rs.MoveNext()) {
        add(rs.Fields(QStringLiteral("LOCAL_TYPE_NAME")).Text(), rs.Fields(QStringLiteral("SQL_TYPE_NAME")).Text(),
            rs.Fields(QStringLiteral("ATTRIBUTES")).Text(), rs.Fields(QStringLiteral("REMARKS")).Text());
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
