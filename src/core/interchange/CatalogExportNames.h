#pragma once

#include "core/dao/Recordset.h"
#include "core/interchange/CatalogText.h"

#include <QList>
#include <QVariant>

class Database;
class RowCursor;

// The names on the rows an export writes, each checked to be the name the
// row holds. A text stored with a NUL inside it is read cut at the NUL by
// the stand-in driver: the name read is another name, which a file must not
// carry in its place. Such a name finds no row of its own when it is looked
// up again, or, cut to the name of another row of the same batch, finds
// that row once for two rows read; the rows of a batch are looked up by one
// query. Cut to the name of a row of another batch, it is written, and the
// import refuses the second line of the name. A name read
// whole with a NUL in it is refused as it is read: the import takes no such
// name either.
class CatalogExportNames {
public:
    // columns: the block's query's columns.
    CatalogExportNames(const CatalogText::Block &block, const QList<Recordset::Column> &columns);

    // Takes the names of the cursor's current row; raises for one that holds
    // a NUL.
    void Add(const RowCursor &row);
    // Looks up the rows of the names taken since the last call, and raises
    // for the first row whose names find none.
    void Check(Database &db);

private:
    // What the rows taken are looked up by.
    QString Condition(const QStringList &names) const;
    [[noreturn]] void Refuse(const QList<QVariant> &names, const QString &why) const;

    const CatalogText::Block &block_;
    // The positions among the query's columns of the columns that name a
    // row or point at one.
    QList<int> columns_;
    QList<QList<QVariant>> rows_;
};
