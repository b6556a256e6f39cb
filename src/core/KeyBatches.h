#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class Database;
class RowCursor;

// The rows a query finds, split into batches by ranges of their key, so that
// a cascade that acts on every one of them reads and holds a batch at a
// time, whatever their number. The keys are read first, forward and in the
// data source's order, and only the key that closes each batch but the last
// is kept; a batch is then the rows whose key lies after the one that closes
// the batch before it, up to its own. Read reads them a batch at a time too,
// each query asking for the keys after the last one read, so that a data
// source that builds a query's whole result before it hands over a row
// builds no more than a batch of keys at once. The ranges compare as the
// data source orders the keys, so that every row with a key lies in exactly
// one batch, whether or not a border read reads back as it was stored, and
// rows that arrive or go after the keys were read only change the batches'
// sizes. Keys the data source takes for one (names in other capitals where
// it ignores case) fall in one batch together, and Read's batch of keys
// read after one of them starts past them all.
//
// Where the rows fill no more than a batch there is one batch, the query as
// it stands, which finds every row. Beyond that a row with a Null in its key
// lies in no range and is not found.
class KeyBatches {
public:
    static constexpr int RowsPerBatch = 1000;

    // The key's columns, in their order; one or two.
    explicit KeyBatches(QStringList keys, int rowsPerBatch = RowsPerBatch);

    // The query that reads the keys of the rows fromWhere finds ("FROM T
    // WHERE ..."), in the order of the key.
    QString KeysQuery(const QString &fromWhere) const;
    // Reads the keys that KeysQuery finds, forward, keeping the borders:
    // a batch of them at a time, each read after the last key of the one
    // before.
    void Read(Database &db, const QString &fromWhere);
    // The same from a query of one's own, whose first columns are the
    // key's; eachRow, where given, runs on every row as the cursor stands
    // on it, so that the one query serves its caller as well.
    void Take(RowCursor &keys, const std::function<void()> &eachRow = {});

    qsizetype Count() const { return borders_.size() + 1; }
    // The key the batch lies after (none for the first) and the one it
    // goes up to (none for the last).
    std::optional<QList<QVariant>> After(qsizetype batch) const;
    std::optional<QList<QVariant>> UpTo(qsizetype batch) const;
    // The condition that adds a batch's range to fromWhere's, written after
    // it ("AND ..."); empty where there is one batch.
    QString Range(qsizetype batch, const QString &fromWhere) const;

private:
    // The query of the batch of keys that Read reads after the key after,
    // or of the first where there is none.
    QString NextKeysQuery(const QString &fromWhere, const std::optional<QList<QVariant>> &after) const;
    // The key of the row the cursor stands on, its first columns.
    QList<QVariant> KeyAt(const RowCursor &keys) const;
    // Starts over with no key read.
    void Clear();
    // Takes the next key, in the order of the key.
    void Add(QList<QVariant> key);
    // "key > border" or "key <= border" over the whole key, compared as the
    // data source orders it.
    QString AfterCondition(const QList<QVariant> &border) const;
    QString UpToCondition(const QList<QVariant> &border) const;

    QStringList keys_;
    int rowsPerBatch_;
    QList<QList<QVariant>> borders_;
    // The key read last, which closes its batch once the next one comes,
    // and how many keys its batch holds.
    QList<QVariant> last_;
    int inBatch_ = 0;
};
