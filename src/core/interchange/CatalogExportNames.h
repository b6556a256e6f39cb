#pragma once

#include "core/dao/Recordset.h"
#include "core/interchange/CatalogText.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVariant>

class Database;
class RowCursor;

// The names on the rows an export writes, each known to be the name the row
// holds. The stand-in driver reads a text stored with a NUL inside it cut at
// the NUL, and a text spelt as a hexadecimal literal (X'41') as the bytes it
// spells: the name read is another name, which a file must not carry in its
// place. Only such stored names can be read as others, and the data source
// finds them itself: a text whose length it counts short of its end holds a
// NUL, and the literals begin with X' or x'. One query per block lists the
// rows holding one (a name stored as bytes is taken as the text it holds, as
// the driver reads it whole); the rows read under the names those rows read
// as are looked up again, a batch by one query. A name read other than
// stored finds no row of its own, or, read as the name of another row,
// finds that row once for two rows read in the block (in the batch, where
// there are too many such rows to hold their names and every row is looked
// up). A name read whole with a NUL in it is refused as it is read: the
// import takes no such name either.
class CatalogExportNames {
public:
    // columns: the block's query's columns.
    CatalogExportNames(const CatalogText::Block &block, const QList<Recordset::Column> &columns);

    // Asks the data source for the rows whose names could be read as others;
    // before the first row is taken. Where it cannot answer, every row is
    // looked up again.
    void FindSuspects(Database &db);
    // Takes the names of the cursor's current row; raises for one that holds
    // a NUL.
    void Add(const RowCursor &row);
    // Looks up the rows taken since the last call whose names could be
    // another row's, and raises for the first row whose names find none.
    void Check(Database &db);

    // The most names of suspect rows held for a block; past it, every row of
    // the block is looked up again, a batch at a time.
    static constexpr int MostSuspectsHeld = 4096;

private:
    QStringList ColumnNames() const;
    // Every row of the block is to be looked up again, a batch at a time.
    void LookUpEveryBatch();
    // What the rows to look up are looked up by.
    QString Condition(const QStringList &names) const;
    [[noreturn]] void Refuse(const QList<QVariant> &names, const QString &why) const;

    const CatalogText::Block &block_;
    // The positions among the query's columns of the columns that name a
    // row or point at one, and their widths.
    QList<int> columns_;
    QList<int> widths_;
    // The names, as read, of the rows that could be read as others.
    QSet<QString> suspects_;
    bool lookUpAll_ = false;
    // The rows taken since the last check that are to be looked up.
    QList<QList<QVariant>> rows_;
    // For each suspect name, the rows read under it so far in the block.
    QHash<QString, int> read_;
};
