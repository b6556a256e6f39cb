#include "core/CLOCDTs.h"

#include "core/Connections.h"
#include "core/dao/RuntimeError.h"

void CLOCDTs::FetchDTs(const QString &dsn)
{
    types_.clear();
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
    if (IndexOf(localTypeName) >= 0)
        throw RuntimeError(RuntimeErrorNumber::KeyAlreadyAssociated,
                           QStringLiteral("This key is already associated with an element of this collection"));
    CLOCDT type;
    type.Key = localTypeName;
    type.LOCAL_TYPE_NAME = localTypeName;
    type.SQL_TYPE_NAME = sqlTypeName;
    type.ATTRIBUTES = attributes;
    type.REMARKS = remarks;
    types_.append(type);
    return types_.last();
}

qsizetype CLOCDTs::IndexOf(const QString &name) const
{
    for (qsizetype i = 0; i < types_.size(); ++i) {
        if (types_[i].Key.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const CLOCDT *CLOCDTs::Item(const QString &name) const
{
    const qsizetype index = IndexOf(name);
    return index < 0 ? nullptr : &types_[index];
}

const CLOCDT *CLOCDTs::Item(int position) const
{
    return position < 1 || position > types_.size() ? nullptr : &types_[position - 1];
}

void CLOCDTs::Remove(const QString &name)
{
    const qsizetype index = IndexOf(name);
    if (index < 0)
        throw RuntimeError(RuntimeErrorNumber::InvalidProcedureCall,
                           QStringLiteral("Invalid procedure call or argument"));
    types_.removeAt(index);
}
