#pragma once

#include "core/TextEquality.h"
#include "core/dao/Recordset.h"
#include "core/interchange/CatalogText.h"

#include <QHash>
#include <QList>
#include <QVariant>

class Database;
class RowCursor;

// The names on the rows an export writes, each known to be the name the row
// holds. The stand-in driver reads a text stored with a NUL inside it cut at
// the NUL, a text spelt as a hexadecimal literal (X'41') as the bytes it
// spells, and a name another tool stored as bytes as the text they hold:
// the name read may be another row's name, or one the export leaves out
// (ADMIN, a system file), which a file must not carry in its place. Only
// such stored names can be read as others, and the data source finds them
// itself: a text whose length it counts short of its end holds a NUL, the
// literals begin with X' or x', and a value stored as bytes differs from
// itself taken as text. One query per block lists the rows holding one; the
// rows read under the names those rows read as are looked up again, a batch
// by one query. A name read as another finds no row of its own, or, read
// as the name of another row, makes two rows read under one name anywhere
// in the block. A name stored as bytes is the row's own only where no other
// row is read under it. A name read whole with a NUL in it is refused as it
// is read: the import takes no such name either.
class CatalogExportNames {
public:
    // columns: the block's query's columns. equality: how the data source
    // compares names, so that two names it takes for one count as one.
    CatalogExportNames(const CatalogText::Block &block, const QList<Recordset::Column> &columns,
                       TextEquality equality = {});

    // Asks the data source for the rows whose names could be read as others;
    // before the first row is taken. Where it cannot answer, every row is
    // looked up again.
    void FindSuspects(Database &db);
    // Takes the names of the cursor's current row; raises for one that holds
    // a NUL or reads as a name the export leaves out.
    void Add(const RowCursor &row);
    // Looks up the rows taken since the last call whose names could be
    // another row's, and raises for the first row read under a name that
    // more rows are read under than the data source holds.
    void Check(Database &db);

    // The most names of suspect rows held for a block; past it, every row of
    // the block is looked up again, a batch at a time.
    static constexpr int MostSuspectsHeld = 4096;

private:
    // Which of the rows whose names could be read as others the suspects
    // held list.
    enum class Held {
        All,
        // All but those holding a NUL, which the data source could not find
        // without the functions it lacks.
        AllButNuls,
        None
    };
    // What the rows read under one suspect name are, as the data source
    // tells it.
    struct Suspect {
        // Rows stored as bytes, read as the text they hold.
        int bytes = 0;
        // Rows read as other than they hold: a literal, or a NUL.
        bool misread = false;
        bool cutAtNul = false;
    };
    // A name's key in the few bytes that are held for each name read, where
    // every name of a block is counted. Two names sharing one would only be
    // taken for one name read twice: an export could stop for it, never
    // write a name twice.
    struct Digest {
        quint64 first = 0;
        quint64 second = 0;
        bool operator==(const Digest &) const = default;
        friend size_t qHash(const Digest &digest, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, digest.first, digest.second);
        }
    };

    QStringList ColumnNames() const;
    // The query of the rows whose names could be read as others; nuls:
    // whether those holding a NUL are sought, by functions a data source
    // may lack.
    QString SuspectsQuery(bool nuls) const;
    void HoldSuspects(Database &db, const QString &sql, Held held);
    // Every row of the block is to be looked up again, a batch at a time.
    void LookUpEveryBatch();
    // One row's names as one text, the same for every spelling the data
    // source takes for the same names.
    QString Key(const QList<QVariant> &names) const;
    static QString Key(const QList<QVariant> &names, TextEquality equality);
    static Digest DigestOf(const QString &key);
    bool ReadsAsLeftOut(const QList<QVariant> &names) const;
    // What the rows to look up are looked up by.
    QString Condition(const QStringList &names) const;
    // How a row was found read as another.
    enum class Reading {
        // Under a name that more rows are read under than are stored.
        Twice,
        // Under a name that no row is stored under.
        AsAnother,
        // Under a name the block's query leaves out.
        AsLeftOut
    };
    // Why a row read under key is refused: a NUL said where one cut it.
    QString Misread(const QString &key, Reading reading) const;
    [[noreturn]] void Refuse(const QList<QVariant> &names, const QString &why) const;

    const CatalogText::Block &block_;
    TextEquality equality_;
    // The positions among the query's columns of the columns that name a
    // row or point at one, and their widths.
    QList<int> columns_;
    QList<int> widths_;
    // Among those, the column by which the block leaves the system's own
    // rows out, or -1.
    int leftOutBy_ = -1;
    // The names, as read, of the rows that could be read as others.
    QHash<QString, Suspect> suspects_;
    Held held_ = Held::All;
    bool lookUpAll_ = false;
    // The rows taken since the last check that are to be looked up.
    QList<QList<QVariant>> rows_;
    // For each name looked up, the rows read under it so far in the block.
    QHash<Digest, int> read_;
};
