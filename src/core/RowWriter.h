#pragma once

#include "core/dao/PreparedStatement.h"
#include "core/dao/Recordset.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class Database;

// Writes many catalog rows: one INSERT per row shape (a table and its
// columns in order), prepared once and run for every row with the row's
// values bound, so that a value never passes through SQL text. Each
// column's place and type are looked up once per shape. The caller runs
// the rows inside its CatalogChange; the writer must not outlive the
// database.
class RowWriter {
public:
    explicit RowWriter(Database &db);

    // The shape's number for later rows. fields describes the table; a
    // column it does not know, or no column at all, raises an error, as
    // modDatabase::BuildInsert does.
    int Shape(const QString &table, const QStringList &columns, const FieldInfos &fields);
    // The shape of rows given the very list of columns a shape was made
    // with, if one was: found without looking at their fields.
    std::optional<int> Known(const QString &table, const QStringList &columns) const;

    // One row's values, one per column of its shape, as text: a text column
    // takes it as it stands, a number column as the number it reads (an
    // empty value being 0).
    struct Row {
        int shape = -1;
        QStringList values;
        // What each marker takes: the value's text or number, or a null
        // QVariant for NULL.
        QList<QVariant> bound;
    };
    // Checks every number of the row, raising a type mismatch for a value
    // that is none, before anything runs.
    Row Checked(int shape, QStringList values) const;
    // The same with values that may be missing: a null QVariant writes
    // NULL into its column, any other value its text as above.
    Row CheckedOrNull(int shape, const QList<QVariant> &values) const;
    // A row as it was read from the table, to be written back unchanged: a
    // null QVariant writes NULL, and a value that a number column holds as a
    // text that is no number is written as that text, where Checked would
    // refuse it.
    Row AsRead(int shape, const QList<QVariant> &values) const;
    void Insert(const Row &row);

    // How many rows of the shape one statement may write: the data source
    // parses every statement it runs afresh, so rows go several to one
    // INSERT ... VALUES (...), (...) wherever it takes that and a refused
    // statement can be undone alone, inside a transaction with savepoints;
    // 1 where not.
    int RowsPerStatement(int shape) const;
    // Writes rows of one shape, at most RowsPerStatement of them, with one
    // statement. A statement stands or falls whole: when the data source
    // refuses it, nothing of it is written and the error is raised, so that
    // the caller can write the rows one by one to find the one refused.
    // Some data sources keep the rows a failing statement wrote before the
    // row it failed on; those are undone to a savepoint set before the
    // statement. A data source that refuses that savepoint, or refuses to
    // prepare an INSERT of several rows of values, has its refusal raised
    // before any row is written, and RowsPerStatement is 1 from then on.
    void InsertAll(const QList<const Row *> &rows);
    // Writes rows of any shapes, grouped by shape in the order each shape
    // first comes, as few statements as may be, all of them or none: false,
    // with nothing of them left written, when the data source refused one
    // statement, so that the caller can write them one by one in their own
    // order to find the row refused. Only inside a transaction on a data
    // source with savepoints; anywhere else it writes nothing and says
    // false. Rows a refused statement leaves that cannot be undone raise its
    // error.
    bool InsertAllOrNone(const QList<const Row *> &rows);

    // The INSERT as an error shows it, values written in: the very text
    // modDatabase::BuildInsert gives, with NULL for a missing value.
    // Number columns named in bareColumns show the number alone, without
    // the leading 0 the others are written with.
    QString Statement(const Row &row, const QStringList &bareColumns = {}) const;
    // The same for rows of one shape written by one statement.
    QString Statement(const QList<const Row *> &rows, const QStringList &bareColumns = {}) const;

private:
    struct Layout {
        QString table;
        QStringList columns;
        FieldInfos fields;
        // Per column: whether it takes text.
        QList<bool> text;
        // By the number of rows they write.
        std::map<int, PreparedStatement> statements;
        bool singleRows = false;
    };

    PreparedStatement &Statement(Layout &layout, int rows);
    // Rows of one layout, at most RowsPerStatement of them, by one
    // statement; a data source that refuses rows of values in one INSERT
    // has that refusal raised before any row is written.
    void Write(Layout &layout, const QList<const Row *> &rows, bool undoable);
    static void Set(PreparedStatement &statement, int first, const Layout &layout, const Row &row);
    // What a column's marker takes for text: the text in a text column, the
    // number it reads in a number column, which raises a type mismatch for
    // a text that is no number.
    static QVariant CheckedValue(const Layout &layout, qsizetype column, const QString &text);
    // Runs the statement under a savepoint; raises the savepoint's refusal
    // without running it.
    void RunUndoable(PreparedStatement &statement, const std::function<QString()> &shown);
    // The statement as the data source ran it, for its failure: every
    // number as it was bound, without a 0 in front.
    QString AsRun(const QList<const Row *> &rows) const;
    // Whether a savepoint may be asked for now.
    bool TakesSavepoints() const;
    // Raises the data source's refusal, after which it is not asked again.
    void SetSavepoint();
    // Whether an undo asked for was done. Raises when the data source has
    // ended the whole transaction.
    bool EndSavepoint(bool undo);

    Database &db_;
    // Set once a data source has refused a savepoint: it is not asked again.
    bool noSavepoints_ = false;
    std::vector<Layout> layouts_;
    QHash<QString, int> shapes_;
};
