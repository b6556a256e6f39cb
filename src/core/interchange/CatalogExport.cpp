#include "core/interchange/CatalogExport.h"

#include "core/dao/Database.h"
#include "core/dao/RuntimeError.h"
#include "core/interchange/CatalogText.h"
#include "core/errors/ProgramErrors.h"

#include <QIODevice>
#include <QStringEncoder>

namespace CatalogExport {

void WriteBlock(QIODevice &out, const QString &lineId, Recordset &rows, const std::function<void()> &everyRows)
{
    QStringEncoder encode(CatalogText::FileEncoding());
    const QList<Recordset::Column> &columns = rows.Columns();
    int written = 0;
    for (; !rows.EOF_(); rows.MoveNext()) {
        if (everyRows && ++written % RowsBetweenCalls == 0)
            everyRows();
        QList<CatalogText::Value> values;
        values.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            values.append({rows.Fields(i).Value(), !CatalogText::IsNumberType(columns[i].type)});
        const QByteArray line =
            encode(CatalogText::FormatLine(lineId, values) + QLatin1String(CatalogText::LineEnd));
        if (out.write(line) != line.size())
            throw RuntimeError(ProgramError::PathFileAccessError, QStringLiteral("Path/File access error: ") + out.errorString());
    }
}

void Export(Database &db, QIODevice &out, const std::function<void(const QString &)> &status)
{
    for (const CatalogText::Block &block : CatalogText::Blocks()) {
        if (status)
            status(block.status);
        Recordset rows = db.OpenRecordset(block.sql);
        WriteBlock(out, block.lineId, rows);
    }
}

}
