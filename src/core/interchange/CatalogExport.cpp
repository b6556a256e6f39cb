#include "core/interchange/CatalogExport.h"

#include "core/CatalogSchema.h"
#include "core/dao/Database.h"
#include "core/dao/DriverText.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/interchange/CatalogExportNames.h"
#include "core/interchange/CatalogText.h"

#include <QFileDevice>
#include <QIODevice>

namespace CatalogExport {

QString Query(const CatalogText::Block &block)
{
    if (block.table == QLatin1String(CatalogSchema::KX_FIELD))
        return block.sql + QStringLiteral(" ORDER BY FILE_NAME, FIELD_NUMBER");
    if (block.table == QLatin1String(CatalogSchema::KX_COLUMN))
        return block.sql + QStringLiteral(" ORDER BY DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER");
    return block.sql;
}

namespace {

// A data source that tells no columns of a query gives no rows either: the
// block would be written empty, and a file missing its rows must not pass
// for the catalog.
void RequireColumns(const CatalogText::Block &block, const QList<Recordset::Column> &columns)
{
    if (columns.size() == block.columns.size())
        return;
    throw RuntimeError(ProgramError::InvalidColValue,
                       ProgramError::Description(ProgramError::InvalidColValue) + QStringLiteral(": ") + block.table +
                           QStringLiteral(": the data source tells ") + QString::number(columns.size()) +
                           QStringLiteral(" of the ") + QString::number(block.columns.size()) +
                           QStringLiteral(" columns of the ") + block.lineId +
                           QStringLiteral(" lines, which cannot be written without them"));
}

}

bool WriteBlock(Database &db, QIODevice &out, const CatalogText::Block &block, const std::function<void()> &everyRows,
                TextEquality equality)
{
    RowCursor rows = db.OpenCursor(Query(block));
    const QList<Recordset::Column> &columns = rows.Columns();
    RequireColumns(block, columns);
    QList<bool> text;
    for (const Recordset::Column &column : columns)
        text << !CatalogText::IsNumberType(column.type);
    const QString start = CatalogText::QuoteText(block.lineId);
    // Lines are written a batch at a time.
    QString batch;
    // The values go back as the bytes the catalog holds, those that are no
    // UTF-8 included, so that an import writes the same bytes again.
    const auto flush = [&] {
        const QByteArray bytes = DriverText::Encode(batch);
        batch.clear();
        return out.write(bytes) == bytes.size();
    };
    // A name is written only once it is known to be the row's own.
    CatalogExportNames names(block, columns, equality);
    names.FindSuspects(db);
    const auto flushChecked = [&] {
        names.Check(db);
        return flush();
    };
    int written = 0;
    while (rows.Next()) {
        names.Add(rows);
        batch += start;
        for (int i = 0; i < columns.size(); ++i) {
            batch += QLatin1Char(',');
            CatalogText::AppendValue(batch, {rows.Value(i), text[i]});
        }
        batch += QLatin1String(CatalogText::LineEnd);
        if (++written % RowsBetweenCalls == 0) {
            if (!flushChecked())
                return false;
            if (everyRows)
                everyRows();
        }
    }
    return flushChecked();
}

void Export(Database &db, QIODevice &out, const std::function<void(const QString &)> &status, TextEquality equality)
{
    const auto refused = [&] {
        return RuntimeError(ProgramError::PathFileAccessError,
                            QStringLiteral("Path/File access error: ") + out.errorString());
    };
    for (const CatalogText::Block &block : CatalogText::Blocks()) {
        if (status)
            status(block.status);
        if (!WriteBlock(db, out, block, {}, equality))
            throw refused();
    }
    // A file holds back what fits in its buffer: a full disk refuses it
    // only as it is handed on.
    if (auto *file = qobject_cast<QFileDevice *>(&out); file && !file->flush())
        throw refused();
}

}
