#include "core/interchange/CatalogWidths.h"

#include "core/dao/Database.h"
#include "core/dao/FieldType.h"
#include "core/modString.h"

#include <algorithm>

CatalogWidths CatalogWidths::Read(Database &db)
{
    CatalogWidths widths;
    for (const CatalogText::Block &block : CatalogText::Blocks()) {
        // The table and column names come from the file format, never from a line.
        const Recordset none = db.OpenRecordset(QStringLiteral("SELECT ") + block.columns.join(QStringLiteral(", ")) +
                                                QStringLiteral(" FROM ") + block.table + QStringLiteral(" WHERE 1 = 0"));
        QList<int> sizes;
        for (const Recordset::Column &column : none.Columns())
            sizes << (FieldType::IsText(column.type) ? std::max(column.size, 0) : 0);
        widths.Set(block.lineId, sizes);
    }
    return widths;
}

void CatalogWidths::Set(const QString &lineId, const QList<int> &widths) { widths_.insert(lineId, widths); }

int CatalogWidths::Width(const CatalogText::Block &block, int k) const
{
    return widths_.value(block.lineId).value(k - 2, 0);
}

int CatalogWidths::FirstTooLong(const CatalogText::Record &record) const
{
    const CatalogText::Block *block = record.FindBlock();
    if (!block || !widths_.contains(block->lineId))
        return 0;
    for (int k = 2; k <= record.Count(); ++k) {
        const int width = Width(*block, k);
        // Most values are far shorter than any width: only those that could
        // be too long are counted out.
        if (width > 0 && record.values[k - 1].size() > width && Length(record.values[k - 1]) > width)
            return k;
    }
    return 0;
}

int CatalogWidths::Length(const QString &value) { return static_cast<int>(modString::CharCount(value)); }
