#pragma once

#include "core/TextEquality.h"
#include "core/dao/Recordset.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The rows of one catalog table as one query read them, looked up in memory
// as the data source's "=" finds them: a text equals what the data source's
// "=" takes for it (TextEquality: the same text, or the same in other ASCII
// capitals); a number equals the same number however it is written; a
// missing value equals nothing. A name asked for as a name equals the same
// name in any letter case, as the explorer tree tells names apart.
class HeldRows {
public:
    struct Match {
        QString column;
        QString value;
        bool number = false;
        // Whether the value is a name whose twin in another case counts:
        // the test of whether the name is taken.
        bool caseless = false;
    };
    using Matches = QList<Match>;

    HeldRows() = default;
    // Shares the rows with read rather than copying them; texts compare as
    // equality says, the "=" of the data source read.
    explicit HeldRows(const Recordset &read, TextEquality equality = {});

    // The rows for which every match holds, in the order they were read, as
    // a snapshot of their own.
    Recordset Find(const Matches &matches) const;
    // A row written since the read: values by column, a column not given
    // missing, a column the read did not take left out.
    void Add(const QStringList &columns, const QList<QVariant> &values);
    // Takes out the rows for which every match holds.
    void Remove(const Matches &matches);
    // How many rows are held.
    qsizetype Size() const { return rows_.size(); }

    // What the match gives for a stored value: true, false, or nothing when
    // the stored value is missing (neither true nor false, as in SQL).
    static std::optional<bool> Equal(const QVariant &stored, const Match &match, TextEquality equality = {});
    TextEquality Equality() const { return equality_; }

private:
    // How a match compares its column.
    enum class Compared : quint8 { AsText, AsNumber, AsName };
    static Compared HowCompared(const Match &match);

    // The rows by their values in some columns, for the lookups that name
    // those columns: a transfer asks once per object, and a scan per
    // question would cost it the square of its rows. A number column is
    // keyed by the number its value reads as, and a name by its folded
    // form, so that the key finds what Equal finds.
    // The rows under one key, in their order: nearly always one, kept
    // without a list of its own.
    struct Rows {
        int first = -1;
        QList<int> more;
        void Add(int row)
        {
            if (first < 0)
                first = row;
            else
                more << row;
        }
    };
    struct Index {
        QList<int> columns;
        QList<Compared> compared;
        QHash<QString, Rows> rows;
        // The columns as a question names them, when one has.
        QStringList asked;
    };

    // The place of each match's column in the rows.
    QList<int> PlacesOf(const Matches &matches) const;
    int IndexOf(const QString &column) const;
    Index &IndexFor(const QList<int> &columns, const QList<Compared> &compared) const;
    const Index &IndexFor(const Matches &matches) const;
    // The row's key in those columns; nullopt when a value is missing, or
    // is no number where a number is compared, and so equals nothing.
    std::optional<QString> KeyOf(const Recordset::Row &row, const QList<int> &columns,
                                 const QList<Compared> &compared) const;
    // One part of a key: a text as the data source's "=" tells texts apart,
    // a number by its value, a name folded.
    bool AddToKey(QString &key, const QString &value, Compared compared, bool stored) const;

    QList<Recordset::Column> columns_;
    QList<Recordset::Row> rows_;
    TextEquality equality_;
    QHash<QString, int> index_;
    mutable QList<Index> indexes_;
    // The columns rows were last added by, and their places in the rows.
    QStringList addedColumns_;
    QList<int> addedPlaces_;
};
