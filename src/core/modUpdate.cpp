#include "core/modUpdate.h"

#include "core/CatalogChange.h"
#include "core/CatalogSchema.h"
#include "core/Connections.h"
#include "core/RowWriter.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/CallStack.h"
#include "core/errors/PasswordMask.h"
#include "core/modDatabase.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace modUpdate {

namespace {

using modDatabase::SQLLiteral;

using Condition = std::pair<QString, QString>;

// "WHERE A = 'x' AND B = 'y'", each value quoted; a trailing blank where
// the statement is written with one.
QString Where(const QList<Condition> &conditions, bool trailingBlank = false)
{
    QString text;
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        text += (i == 0 ? QStringLiteral("WHERE ") : QStringLiteral("AND ")) + conditions[i].first +
                QStringLiteral(" = ") + SQLLiteral(conditions[i].second);
        if (i + 1 < conditions.size() || trailingBlank)
            text += QLatin1Char(' ');
    }
    return text;
}

// A value of the old row as the new row takes it: a text as it stands, a
// number as its text (checked when the row is made), a Null as the empty
// text, which a number column reads as 0.
QString Value(const Recordset &rs, const char *column) { return rs.Fields(QLatin1String(column)).Text(); }
// A stored password carried into the new row; remembered, so that the
// statement's error report does not show it.
QString Secret(const Recordset &rs, const char *column)
{
    const QString password = Value(rs, column);
    RememberSecret(password);
    return password;
}

// A number of a dependent row as a 32-bit integer; Null counts as 0, as it
// is written everywhere else.
int Int32(const Recordset &rs, const char *column)
{
    const QString text = rs.Fields(QLatin1String(column)).Text();
    if (text.isEmpty())
        return 0;
    if (!modDatabase::IsNumber(text))
        ProgramError::Raise(ProgramError::TypeMismatch);
    const double value = text.toDouble();
    if (value < std::numeric_limits<int>::min() - 0.5 || value > std::numeric_limits<int>::max() + 0.5)
        ProgramError::Raise(ProgramError::Overflow);
    return static_cast<int>(qRound64(value));
}

// The statement texts of one cascade, as its error reports show them: the
// last query or UPDATE, the INSERT and the DELETE. The INSERT, with every
// value written in, is made only when a report shows it: a rename moves
// many rows and shows none of them as a rule.
struct Texts {
    QString separator = QStringLiteral("\r\n");
    QString query;
    std::function<QString()> insert;
    QString remove;
    QString Joined() const { return query + separator + (insert ? insert() : QString()) + separator + remove; }
};

// The row writer of the outermost cascade on a database, shared by the
// cascades it runs: a rename moves many rows of few shapes, and each shape's
// INSERT is prepared once for all of them.
class SharedWriter {
public:
    explicit SharedWriter(Database &db) : db_(&db)
    {
        const auto open = Open().constFind(db_);
        if (open != Open().cend()) {
            writer_ = *open;
            return;
        }
        own_ = std::make_unique<RowWriter>(db);
        writer_ = own_.get();
        Open().insert(db_, writer_);
    }
    ~SharedWriter()
    {
        if (own_)
            Open().remove(db_);
    }
    SharedWriter(const SharedWriter &) = delete;
    SharedWriter &operator=(const SharedWriter &) = delete;

    RowWriter &writer() { return *writer_; }

private:
    static QHash<Database *, RowWriter *> &Open()
    {
        static QHash<Database *, RowWriter *> writers;
        return writers;
    }

    Database *db_;
    std::unique_ptr<RowWriter> own_;
    RowWriter *writer_ = nullptr;
};

// One cascade's run: its call-stack entry, its connection and its share of
// the catalog change.
class Cascade {
public:
    explicit Cascade(const QString &procedure) : routine_(QStringLiteral("modUpdate.") + procedure), scope_(routine_) {}

    Texts texts;

    // Step 2: the database of the data source.
    bool Open(const QString &dsn)
    {
        Database *db = nullptr;
        const auto joined = [this] { return texts.Joined(); };
        const bool opened = StandardHandler::RunStep(routine_, joined, [&] {
            CConnection *connection = Connections().Item(dsn);
            if (!connection)
                ProgramError::Raise(ProgramError::ObjectNotSet);
            db = &connection->db();
        });
        if (!opened)
            return false;
        db_ = db;
        change_.emplace(*db);
        writer_.emplace(*db);
        return true;
    }

    Database &db() { return *db_; }

    bool Transactional() const { return change_->Transactional(); }

    bool Step(const std::function<void()> &step)
    {
        const auto joined = [this] { return texts.Joined(); };
        return change_->Run(routine_, joined, step);
    }

    // Moves one row to its new identity: its old row is read before
    // anything changes, and values gives the new row's values from it, one
    // per written column of the table in order. The new row is written with
    // its values bound.
    // The statement shows the number columns named in bareColumns without
    // their leading 0.
    bool Rekey(const QString &table, const QString &where, bool keyChanges,
               const std::function<QStringList(const Recordset &)> &values, const QStringList &bareColumns = {})
    {
        Recordset old;
        texts.query = QStringLiteral("SELECT * ") + QStringLiteral("FROM ") + table + QLatin1Char(' ') + where;
        if (!Step([&] { old = db().OpenRecordset(texts.query); }))
            return false;
        return Move(table, where, keyChanges, old, values, bareColumns);
    }

    // Moves the row at old's current row, already read by a query of many
    // rows (whose text the caller leaves in texts.query), as Rekey does;
    // where selects that one row.
    bool Move(const QString &table, const QString &where, bool keyChanges, const Recordset &old,
              const std::function<QStringList(const Recordset &)> &values, const QStringList &bareColumns = {})
    {
        texts.remove = QStringLiteral("DELETE FROM ") + table + QLatin1Char(' ') + where;
        if (!MakeRow(table, old, values, bareColumns))
            return false;
        RowWriter &writer = writer_->writer();
        const auto remove = [&] { modDatabase::ExecuteOnRow(db(), texts.remove); };
        const auto insert = [&] { writer.Insert(*row_); };
        if (change_->InsertFirst(keyChanges))
            return Step(insert) && Step(remove);
        if (!Step(remove))
            return false;
        if (Step(insert))
            return true;
        // The row keeps its key, so its new copy could only be written after
        // the old one was gone; with no transaction to roll that back, the
        // old row is written again as it was read.
        if (!change_->Transactional())
            PutBack(table, old);
        return false;
    }

    // The new row that Move would write from old's current row, for a
    // caller that writes many rows at once and removes the old ones itself
    // (by remove, as the error reports show).
    std::optional<RowWriter::Row> NewRow(const QString &table, const QString &remove, const Recordset &old,
                                         const std::function<QStringList(const Recordset &)> &values)
    {
        texts.remove = remove;
        if (!MakeRow(table, old, values))
            return std::nullopt;
        return row_;
    }

    // Writes a row that NewRow made, on its own.
    bool Write(const RowWriter::Row &row, const QString &remove)
    {
        texts.remove = remove;
        row_ = row;
        texts.insert = [this] { return writer_->writer().Statement(*row_); };
        RowWriter &writer = writer_->writer();
        return Step([&] { writer.Insert(*row_); });
    }

    RowWriter &Writer() { return writer_->writer(); }

    // Opens a dependent query and runs each for every row, stopping at the
    // first failure.
    bool ForEach(const QString &query, const std::function<bool(const Recordset &)> &each)
    {
        Recordset rows;
        texts.query = query;
        if (!Step([&] { rows = db().OpenRecordset(texts.query); }))
            return false;
        for (; !rows.EOF_(); rows.MoveNext()) {
            if (!each(rows))
                return Fail();
        }
        return true;
    }

    // Runs a statement of its own (an UPDATE of dependent rows).
    bool Execute(const QString &statement)
    {
        texts.query = statement;
        return Step([&] { db().Execute(texts.query); });
    }

    // Reads values of a dependent row as one step.
    bool Read(const std::function<void()> &read) { return Step(read); }

    bool Fail()
    {
        if (change_)
            change_->Fail();
        return false;
    }

    bool Finish() { return change_->Commit(routine_); }

private:
    // The new row from old's current row, its numbers checked.
    bool MakeRow(const QString &table, const Recordset &old,
                 const std::function<QStringList(const Recordset &)> &values, const QStringList &bareColumns = {})
    {
        RowWriter &writer = writer_->writer();
        return Step([&] {
            if (old.EOF_())
                ProgramError::Raise(ProgramError::NoCurrentRecord);
            row_ = writer.Checked(writer.Shape(table, CatalogSchema::Columns(table), old.Columns()), values(old));
            texts.insert = [this, bareColumns] { return writer_->writer().Statement(*row_, bareColumns); };
        });
    }

    // Best effort on a path that has already failed and been answered: a
    // failure here changes nothing more and is not asked about again.
    void PutBack(const QString &table, const Recordset &old)
    {
        try {
            QStringList columns;
            QList<QVariant> values;
            for (int i = 0; i < old.FieldCount(); ++i) {
                const Field field = old.Fields(i);
                columns << field.Name();
                values << field.Value();
            }
            RowWriter &writer = writer_->writer();
            writer.Insert(writer.AsRead(writer.Shape(table, columns, old.Columns()), values));
        } catch (const std::exception &) {
        }
    }

    QString routine_;
    ProcedureScope scope_;
    Database *db_ = nullptr;
    std::optional<CatalogChange> change_;
    // The row being moved, kept for the INSERT its failure shows.
    std::optional<RowWriter::Row> row_;
    // After the change, so that its prepared statements are let go first.
    std::optional<SharedWriter> writer_;
};


}

namespace {

// A field's row under its new file, name and offset, every other value
// copied from the old row.
QStringList FieldValues(const Recordset &old, const QString &newFile, const QString &newField, int newOffset)
{
    return QStringList{newFile,
                       Value(old, "FIELD_NUMBER"),
                       newField,
                       Value(old, "LOCAL_TYPE_NAME"),
                       QString::number(newOffset),
                       Value(old, "LENGTH"),
                       Value(old, "PRECISION"),
                       Value(old, "SCALE"),
                       Value(old, "ENCRYPTED"),
                       Value(old, "FORMAT"),
                       Value(old, "DEFAULT_VALUE"),
                       Value(old, "REMARKS")};
}

// The cascade of one field, set up as UpdateField sets it up: its failures
// are the field's, shown with its statements a blank line apart.
class FieldCascade : public Cascade {
public:
    FieldCascade() : Cascade(QStringLiteral("UpdateField")) { texts.separator = QStringLiteral("\r\n\r\n"); }
};

QString FieldWhere(const QString &file, const QString &field)
{
    return Where({{"FILE_NAME", file}, {"FIELD_NAME", field}});
}

// The new rows of a file's fields held at once before they are written:
// a file of any size costs a batch of rows, and the statements still carry
// as many rows as the data source takes.
constexpr std::size_t FieldRowsHeld = 1000;

// How a file's rename moves its fields: each one's new row written, and
// either its old row removed right after, or the new rows written together
// a batch at a time and the old rows removed by one DELETE.
struct FieldMove {
    QString oldFile;
    QString newFile;
    // The query that read every field of the old file.
    QString query;
    // The DELETE of every old row, or empty to remove each after its copy.
    QString removeAll;
    // The new rows waiting to be written together.
    std::vector<RowWriter::Row> rows;
};

// Moves the field at fields' current row, one of every field of the old
// file, to the new file under its own name and offset, or makes its new
// row to be written with the others. A field that keeps its name leaves
// every column that presents it as it is, so no column is visited: the
// move costs the field's own row alone.
bool MoveFieldToFile(const QString &dsn, FieldMove &move, const Recordset &fields, const QString &name, int offset)
{
    FieldCascade c;
    if (!c.Open(dsn))
        return false;
    c.texts.query = move.query;
    const auto values = [&](const Recordset &old) { return FieldValues(old, move.newFile, name, offset); };
    if (move.removeAll.isEmpty()) {
        if (!c.Move(QStringLiteral("KX_FIELD"), FieldWhere(move.oldFile, name), move.oldFile != move.newFile, fields,
                    values))
            return false;
    } else {
        std::optional<RowWriter::Row> row = c.NewRow(QStringLiteral("KX_FIELD"), move.removeAll, fields, values);
        if (!row)
            return false;
        move.rows.push_back(std::move(*row));
    }
    return c.Finish();
}

// Writes the new rows of the fields as few statements as the data source
// takes; when it refuses one, nothing of them stays, and they are written
// one by one, so that the field refused fails as its own move would.
bool WriteFieldRows(const QString &dsn, FieldMove &move, Cascade &file)
{
    QList<const RowWriter::Row *> rows;
    rows.reserve(static_cast<qsizetype>(move.rows.size()));
    for (const RowWriter::Row &row : move.rows)
        rows << &row;
    bool written = false;
    if (!file.Step([&] { written = file.Writer().InsertAllOrNone(rows); }))
        return false;
    for (qsizetype i = 0; !written && i < rows.size(); ++i) {
        FieldCascade c;
        if (!c.Open(dsn))
            return file.Fail();
        c.texts.query = move.query;
        if (!c.Write(*rows[i], move.removeAll) || !c.Finish())
            return file.Fail();
    }
    move.rows.clear();
    return true;
}

}

bool UpdateFile(const QString &dsn, const QString &oldFile, const QString &newFile)
{
    Cascade c(QStringLiteral("UpdateFile"));
    if (!c.Open(dsn))
        return false;
    const QString where = Where({{"FILE_NAME", oldFile}});
    if (!c.Rekey(QStringLiteral("KX_FILE"), where,
                 oldFile != newFile, [&](const Recordset &old) {
                     return QStringList{newFile, Value(old, "OPEN_STRING"), Value(old, "RECORD_SIZE"),
                                        Value(old, "FILE_ORGANISATION"), Value(old, "RECORD_TYPE"),
                                        Value(old, "REMARKS")};
                 }))
        return false;
    if (!c.Execute(QStringLiteral("UPDATE KX_TABLE SET ") + QStringLiteral("FILE_NAME = '") +
                   modDatabase::SQLQuote(newFile) + QStringLiteral("' ") + where))
        return false;
    // Every field of the file is read by one query, taken before the first
    // one moves, and each is moved from the row read there. Its columns are
    // not visited: a field keeps its name when its file is renamed, and a
    // column names only its field. Inside a transaction the old rows, which
    // no new row can meet under a new file name, go by one DELETE at the
    // end; without one, each goes as soon as its copy stands, so that a
    // failure loses no field and doubles none.
    FieldMove move{oldFile, newFile, QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_FIELD ") + where, {}, {}};
    if (oldFile != newFile && c.Transactional())
        move.removeAll = QStringLiteral("DELETE FROM KX_FIELD ") + where;
    if (!c.ForEach(move.query, [&](const Recordset &field) {
            QString name;
            int offset = 0;
            return c.Read([&] {
                name = field.Fields(QStringLiteral("FIELD_NAME")).Text();
                offset = Int32(field, "OFFSET");
            }) && MoveFieldToFile(dsn, move, field, name, offset) &&
                   (move.rows.size() < FieldRowsHeld || WriteFieldRows(dsn, move, c));
        }))
        return false;
    if (!move.removeAll.isEmpty() && !(WriteFieldRows(dsn, move, c) && c.Execute(move.removeAll)))
        return false;
    return c.Finish();
}

bool UpdateField(const QString &dsn, const QString &oldFile, const QString &newFile, const QString &oldField,
                 const QString &newField, int newOffset)
{
    FieldCascade c;
    if (!c.Open(dsn))
        return false;
    if (!c.Rekey(QStringLiteral("KX_FIELD"), FieldWhere(oldFile, oldField),
                 oldFile != newFile || oldField != newField,
                 [&](const Recordset &old) { return FieldValues(old, newFile, newField, newOffset); }))
        return false;
    // Only the columns of tables that present this file take the new field
    // name; a same-named table of another file keeps its columns.
    if (!c.ForEach(QStringLiteral("SELECT DATABASE_NAME, TABLE_NAME ") + QStringLiteral("FROM KX_TABLE ") +
                       Where({{"FILE_NAME", newFile}}),
                   [&](const Recordset &table) {
                       QString database, name;
                       return c.Read([&] {
                           database = table.Fields(QStringLiteral("DATABASE_NAME")).Text();
                           name = table.Fields(QStringLiteral("TABLE_NAME")).Text();
                       }) && c.Execute(QStringLiteral("UPDATE KX_COLUMN SET ") + QStringLiteral("FIELD_NAME = '") +
                                       modDatabase::SQLQuote(newField) + QStringLiteral("' ") +
                                       Where({{"FIELD_NAME", oldField},
                                              {"DATABASE_NAME", database},
                                              {"TABLE_NAME", name}}));
                   }))
        return false;
    return c.Finish();
}

bool UpdateDatabase(const QString &dsn, const QString &oldDb, const QString &newDb)
{
    Cascade c(QStringLiteral("UpdateDatabase"));
    if (!c.Open(dsn))
        return false;
    if (!c.Rekey(QStringLiteral("KX_DB"),
                 Where({{"DATABASE_NAME", oldDb}}, true), oldDb != newDb, [&](const Recordset &old) {
                     return QStringList{newDb,
                                        Value(old, "DEFAULT_DIRECTORY"),
                                        Value(old, "DRIVER_NAME"),
                                        Value(old, "SETUP_PROCEDURE"),
                                        Value(old, "CONNECT_STRING"),
                                        Value(old, "REMARKS"),
                                        newDb};
                 }))
        return false;
    const QString inOldDb = Where({{"DATABASE_NAME", oldDb}});
    if (!c.ForEach(QStringLiteral("SELECT TABLE_NAME ") + QStringLiteral("FROM KX_TABLE ") + inOldDb,
                   [&](const Recordset &table) {
                       QString name;
                       return c.Read([&] { name = table.Fields(QStringLiteral("TABLE_NAME")).Text(); }) &&
                              UpdateTable(dsn, oldDb, newDb, name, name);
                   }))
        return false;
    if (!c.ForEach(QStringLiteral("SELECT USER_NAME ") + QStringLiteral("FROM KX_DBPRV ") +
                       Where({{"DATABASE_NAME", oldDb}}, true),
                   [&](const Recordset &privilege) {
                       QString user;
                       return c.Read([&] { user = privilege.Fields(QStringLiteral("USER_NAME")).Text(); }) &&
                              UpdateDBPRV(dsn, oldDb, newDb, user, user);
                   }))
        return false;
    // Table privileges on tables without a KX_TABLE row, of users without a
    // database privilege here, are reached by neither loop; left behind they
    // would keep rights under the old database name.
    if (!c.ForEach(QStringLiteral("SELECT TABLE_NAME, USER_NAME ") + QStringLiteral("FROM KX_TBLPRV ") +
                       Where({{"DATABASE_NAME", oldDb}}, true),
                   [&](const Recordset &privilege) {
                       QString table, user;
                       return c.Read([&] {
                           table = privilege.Fields(QStringLiteral("TABLE_NAME")).Text();
                           user = privilege.Fields(QStringLiteral("USER_NAME")).Text();
                       }) && UpdateTBLPRV(dsn, oldDb, newDb, table, table, user, user);
                   }))
        return false;
    return c.Finish();
}

bool UpdateTable(const QString &dsn, const QString &oldDb, const QString &newDb, const QString &oldTable,
                 const QString &newTable)
{
    Cascade c(QStringLiteral("UpdateTable"));
    if (!c.Open(dsn))
        return false;
    const QString where = Where({{"DATABASE_NAME", oldDb}, {"TABLE_NAME", oldTable}});
    if (!c.Rekey(QStringLiteral("KX_TABLE"),
                 where, oldDb != newDb || oldTable != newTable, [&](const Recordset &old) {
                     return QStringList{newDb,
                                        newTable,
                                        Value(old, "TABLE_TYPE"),
                                        Value(old, "FILE_NAME"),
                                        Value(old, "FILE_SPECIFICATION"),
                                        Value(old, "NUMBER_COLUMNS"),
                                        Value(old, "CRITERIA"),
                                        Value(old, "REMARKS"),
                                        newTable};
                 }))
        return false;
    if (!c.ForEach(QStringLiteral("SELECT COLUMN_TYPE, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME ") +
                       QStringLiteral("FROM KX_COLUMN ") + where,
                   [&](const Recordset &column) {
                       QString name, field;
                       int type = 0, number = 0;
                       return c.Read([&] {
                           type = Int32(column, "COLUMN_TYPE");
                           number = Int32(column, "COLUMN_NUMBER");
                           name = column.Fields(QStringLiteral("COLUMN_NAME")).Text();
                           field = column.Fields(QStringLiteral("FIELD_NAME")).Text();
                       }) && UpdateColumn(dsn, oldDb, newDb, oldTable, newTable, name, name, type, number, field);
                   }))
        return false;
    if (!c.ForEach(QStringLiteral("SELECT USER_NAME ") + QStringLiteral("FROM KX_TBLPRV ") + where,
                   [&](const Recordset &privilege) {
                       QString user;
                       return c.Read([&] { user = privilege.Fields(QStringLiteral("USER_NAME")).Text(); }) &&
                              UpdateTBLPRV(dsn, oldDb, newDb, oldTable, newTable, user, user);
                   }))
        return false;
    return c.Finish();
}

bool UpdateColumn(const QString &dsn, const QString &oldDb, const QString &newDb, const QString &oldTable,
                  const QString &newTable, const QString &oldColumn, const QString &newColumn, int columnType,
                  int columnNumber, const QString &fieldName)
{
    Cascade c(QStringLiteral("UpdateColumn"));
    if (!c.Open(dsn))
        return false;
    if (!c.Rekey(QStringLiteral("KX_COLUMN"),
                 Where({{"DATABASE_NAME", oldDb}, {"TABLE_NAME", oldTable}, {"COLUMN_NAME", oldColumn}}),
                 oldDb != newDb || oldTable != newTable || oldColumn != newColumn, [&](const Recordset &old) {
                     return QStringList{newDb,
                                        newTable,
                                        QString::number(columnNumber),
                                        newColumn,
                                        fieldName,
                                        Value(old, "SQL_TYPE_NAME"),
                                        Value(old, "LENGTH"),
                                        Value(old, "PRECISION"),
                                        Value(old, "SCALE"),
                                        Value(old, "NULLABLE"),
                                        Value(old, "UNSIGNED_ATTRIBUTE"),
                                        Value(old, "UPDATABLE"),
                                        Value(old, "VISIBLE"),
                                        Value(old, "MONEY"),
                                        Value(old, "AUTO_INCREMENT"),
                                        Value(old, "CASE_SENSITIVE"),
                                        Value(old, "SEARCHABLE"),
                                        Value(old, "RADIX"),
                                        Value(old, "DEFAULT_VALUE"),
                                        Value(old, "REMARKS"),
                                        Value(old, "SETFILEPARAMETER"),
                                        QString::number(columnType),
                                        Value(old, "DISPLAY_NAME")};
                 },
                 {QStringLiteral("LENGTH"), QStringLiteral("PRECISION"), QStringLiteral("SCALE"),
                  QStringLiteral("NULLABLE"), QStringLiteral("UNSIGNED_ATTRIBUTE"), QStringLiteral("UPDATABLE"),
                  QStringLiteral("VISIBLE"), QStringLiteral("MONEY"), QStringLiteral("AUTO_INCREMENT"),
                  QStringLiteral("CASE_SENSITIVE"), QStringLiteral("SEARCHABLE"), QStringLiteral("RADIX"),
                  QStringLiteral("SETFILEPARAMETER"), QStringLiteral("COLUMN_TYPE")}))
        return false;
    return c.Finish();
}

bool UpdateUser(const QString &dsn, const QString &oldUser, const QString &newUser)
{
    Cascade c(QStringLiteral("UpdateUser"));
    if (!c.Open(dsn))
        return false;
    const QString where = Where({{"USER_NAME", oldUser}});
    if (!c.Rekey(QStringLiteral("KX_USER"), where, oldUser != newUser,
                 [&](const Recordset &old) {
                     return QStringList{newUser, QStringLiteral(""), Value(old, "REMARKS")};
                 }))
        return false;
    if (!c.ForEach(QStringLiteral("SELECT DATABASE_NAME ") + QStringLiteral("FROM KX_DBPRV ") + where,
                   [&](const Recordset &privilege) {
                       QString database;
                       return c.Read([&] { database = privilege.Fields(QStringLiteral("DATABASE_NAME")).Text(); }) &&
                              UpdateDBPRV(dsn, database, database, oldUser, newUser);
                   }))
        return false;
    // Table privileges in databases where the user has no database privilege
    // are reached by no loop above; left behind, they would hand their rights
    // to whoever is named like the old user next.
    if (!c.ForEach(QStringLiteral("SELECT DATABASE_NAME, TABLE_NAME ") + QStringLiteral("FROM KX_TBLPRV ") + where,
                   [&](const Recordset &privilege) {
                       QString database, table;
                       return c.Read([&] {
                           database = privilege.Fields(QStringLiteral("DATABASE_NAME")).Text();
                           table = privilege.Fields(QStringLiteral("TABLE_NAME")).Text();
                       }) && UpdateTBLPRV(dsn, database, database, table, table, oldUser, newUser);
                   }))
        return false;
    return c.Finish();
}

bool UpdateDBPRV(const QString &dsn, const QString &oldDb, const QString &newDb, const QString &oldUser,
                 const QString &newUser)
{
    Cascade c(QStringLiteral("UpdateDBPRV"));
    if (!c.Open(dsn))
        return false;
    if (!c.Rekey(QStringLiteral("KX_DBPRV"),
                 Where({{"DATABASE_NAME", oldDb}, {"USER_NAME", oldUser}}, true),
                 oldDb != newDb || oldUser != newUser, [&](const Recordset &old) {
                     return QStringList{newUser,
                                        newDb,
                                        Value(old, "DATABASE_USERNAME"),
                                        Secret(old, "DATABASE_PASSWORD"),
                                        Value(old, "ALLOW_SELECT"),
                                        Value(old, "ALLOW_INSERT"),
                                        Value(old, "ALLOW_UPDATE"),
                                        Value(old, "ALLOW_DELETE"),
                                        Value(old, "SECURITY_LEVEL"),
                                        Value(old, "REMARKS")};
                 }))
        return false;
    if (!c.ForEach(QStringLiteral("SELECT TABLE_NAME ") + QStringLiteral("FROM KX_TBLPRV ") +
                       Where({{"DATABASE_NAME", oldDb}, {"USER_NAME", oldUser}}),
                   [&](const Recordset &privilege) {
                       QString table;
                       return c.Read([&] { table = privilege.Fields(QStringLiteral("TABLE_NAME")).Text(); }) &&
                              UpdateTBLPRV(dsn, oldDb, newDb, table, table, oldUser, newUser);
                   }))
        return false;
    return c.Finish();
}

bool UpdateTBLPRV(const QString &dsn, const QString &oldDb, const QString &newDb, const QString &oldTable,
                  const QString &newTable, const QString &oldUser, const QString &newUser)
{
    Cascade c(QStringLiteral("UpdateTBLPRV"));
    if (!c.Open(dsn))
        return false;
    if (!c.Rekey(QStringLiteral("KX_TBLPRV"),
                 Where({{"USER_NAME", oldUser}, {"DATABASE_NAME", oldDb}, {"TABLE_NAME", oldTable}}),
                 oldDb != newDb || oldTable != newTable || oldUser != newUser, [&](const Recordset &old) {
                     return QStringList{newDb,
                                        newTable,
                                        newUser,
                                        Value(old, "ALLOW_SELECT"),
                                        Value(old, "ALLOW_INSERT"),
                                        Value(old, "ALLOW_UPDATE"),
                                        Value(old, "ALLOW_DELETE"),
                                        Value(old, "REMARKS")};
                 }))
        return false;
    return c.Finish();
}

}
