/*
 * Builds the SQL text that reads, adds, changes and deletes a file's catalog row, and runs it
 * under the standard error handler. The builders only return text; ReadRecordSize, Run and
 * CommitGridRow take the database and touch it. Names and texts pass through SQLLiteral or the
 * modDatabase builders on their way into a statement. The record pane and the grid have separate
 * INSERT and UPDATE builders, which write the record size through different helpers. Neither
 * UPDATE sets FILE_NAME, so a rename has to be carried out before the UPDATE looks for the row.
 */
#include "core/catalog/FileSql.h"

#include "core/CatalogChange.h"
#include "core/CatalogSchema.h"
#include "core/RenameBordersAhead.h"
#include "core/catalog/DatabaseSql.h"
#include "core/errors/StandardHandler.h"
#include "core/modDatabase.h"
#include "core/modUpdate.h"

#include <optional>

namespace FileSql {

namespace {

using modDatabase::SQLLiteral;

// Serves KX_FILE, KX_FIELD and KX_TABLE alike, as each has a FILE_NAME column. The clause brings
// no blank of its own at either end, so the text before it must end in one.
QString WhereFile(const QString &file) { return QStringLiteral("WHERE FILE_NAME = ") + SQLLiteral(file); }

// GridInsertFile lists its values in this same order, so a column moved or added here must be
// moved or added there too.
const QString GridColumns = QStringLiteral("FILE_NAME, OPEN_STRING, RECORD_SIZE, FILE_ORGANISATION, RECORD_TYPE, REMARKS");

}

QString SelectFile(const QString &file)
{
    return QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_FILE ") + WhereFile(file);
}

NameListing FileNames()
{
    return {QStringLiteral("SELECT FILE_NAME ") + QStringLiteral("FROM KX_FILE"), QStringLiteral("FILE_NAME")};
}

QString RecordLengthQuery(const QString &file)
{
    // ReadRecordSize fetches the sum by this alias; the two must change together.
    return QStringLiteral("SELECT SUM(LENGTH) As RecordLength ") + QStringLiteral("FROM KX_FIELD ") + WhereFile(file);
}

QString InsertFile(const FileRecord::Values &values, const FieldInfos &fields)
{
    const QStringList columns = CatalogSchema::Columns(QLatin1String(CatalogSchema::KX_FILE));
    // Texts and columns are paired by position alone: this list must follow the catalog's column
    // order and hold a text for each column, or values land in the wrong column or the index runs
    // past the end.
    const QStringList texts{values.fileName,         values.openString, values.recordSize,
                            values.fileOrganisation, values.recordType, values.remarks};
    QList<modDatabase::ColumnValue> row;
    for (qsizetype i = 0; i < columns.size(); ++i)
        row.append({columns[i], texts[i]});
    return modDatabase::BuildInsert(row, fields, QLatin1String(CatalogSchema::KX_FILE));
}

QString UpdateFile(const FileRecord::Values &values)
{
    return QStringLiteral("UPDATE KX_FILE SET ") + QStringLiteral("OPEN_STRING = ") + SQLLiteral(values.openString) +
           QStringLiteral(", ") + QStringLiteral("RECORD_SIZE = ") + modDatabase::SQLNumber(values.recordSize) +
           QStringLiteral(", ") + QStringLiteral("FILE_ORGANISATION = ") + SQLLiteral(values.fileOrganisation) +
           QStringLiteral(", ") + QStringLiteral("RECORD_TYPE = ") + SQLLiteral(values.recordType) +
           QStringLiteral(", ") + QStringLiteral("REMARKS = ") + SQLLiteral(values.remarks) + QLatin1Char(' ') +
           WhereFile(values.fileName);
}

QString CountFieldsQuery(const QString &file)
{
    return QStringLiteral("SELECT COUNT(FIELD_NAME) AS RECORD_COUNT ") + QStringLiteral("FROM KX_FIELD ") +
           WhereFile(file);
}

QString TablesUsingFileQuery(const QString &file)
{
    return QStringLiteral("SELECT TABLE_NAME ") + QStringLiteral("FROM KX_TABLE ") + WhereFile(file);
}

QStringList DeleteFile(const QString &file)
{
    // Unlike WhereFile this is the bare condition, without the keyword, which is the form
    // BuildDelete takes.
    const QString where = QStringLiteral("FILE_NAME = ") + SQLLiteral(file);
    return {modDatabase::BuildDelete(QLatin1String(CatalogSchema::KX_FILE), where),
            modDatabase::BuildDelete(QLatin1String(CatalogSchema::KX_FIELD), where)};
}

QString FilesGridQuery(bool showSystemTables)
{
    const QString select = QStringLiteral("SELECT ") + GridColumns + QLatin1Char(' ');
    if (!showSystemTables)
        return select + QStringLiteral("FROM KX_FILE ") + CatalogSchema::HideSystemFiles();
    return select + QStringLiteral("FROM KX_FILE ") + QStringLiteral("ORDER BY FILE_NAME ASC");
}

QString GridInsertFile(const FileRecord::Values &values)
{
    return QStringLiteral("INSERT INTO KX_FILE (") + GridColumns + QStringLiteral(") VALUES (") +
           SQLLiteral(values.fileName) + QStringLiteral(", ") + SQLLiteral(values.openString) + QStringLiteral(", ") +
           modDatabase::SQLBareNumber(values.recordSize) + QStringLiteral(", ") + SQLLiteral(values.fileOrganisation) +
           QStringLiteral(", ") + SQLLiteral(values.recordType) + QStringLiteral(", ") + SQLLiteral(values.remarks) +
           QStringLiteral(") ");
}

QString GridUpdateFile(const FileRecord::Values &values, const QString &origFileName)
{
    // Despite its name, origFileName must be the name the row bears when the statement runs: after
    // a rename CommitGridRow passes the new one.
    return QStringLiteral("UPDATE KX_FILE SET ") + QStringLiteral("OPEN_STRING = ") + SQLLiteral(values.openString) +
           QLatin1Char(',') + QStringLiteral("RECORD_SIZE = ") + modDatabase::SQLBareNumber(values.recordSize) +
           QLatin1Char(',') + QStringLiteral("FILE_ORGANISATION = ") + SQLLiteral(values.fileOrganisation) +
           QLatin1Char(',') + QStringLiteral("RECORD_TYPE = ") + SQLLiteral(values.recordType) + QLatin1Char(',') +
           QStringLiteral("REMARKS = ") + SQLLiteral(values.remarks) + QLatin1Char(' ') + WhereFile(origFileName);
}

FileRecord::Values BlankGridRow()
{
    FileRecord::Values row;
    // Zero is the lowest size the range check accepts, so an untouched new row already holds a
    // valid number.
    row.recordSize = QStringLiteral("0");
    row.fileOrganisation = QStringLiteral("INDEXED");
    row.recordType = QStringLiteral("FIXED");
    return row;
}

std::optional<qint64> ReadRecordSize(Database &db, const QString &file, const QString &routine)
{
    const QString query = RecordLengthQuery(file);
    qint64 size = 0;
    // The sum is converted inside the step, so a sum that is no number is reported under the
    // routine just like a failed query. A missing row is passed on as a Null, which counts as size
    // 0.
    if (!StandardHandler::RunStep(routine, query, [&] {
            const Recordset rs = db.OpenRecordset(query);
            size = FileRecord::RecordSize(file, rs.EOF_() ? QVariant() : rs.Fields(QStringLiteral("RecordLength")).Value());
        }))
        return std::nullopt;
    return size;
}

bool Run(Database &db, const QStringList &statements, const QString &routine)
{
    CatalogChange change(db);
    for (const QString &statement : statements) {
        // The first statement that fails ends the loop, so later ones never run on a half-written
        // object; Commit is still called and gives the result.
        if (!change.Run(routine, statement, [&] { modDatabase::ExecuteRowWrite(db, statement); }))
            break;
    }
    return change.Commit(routine);
}

bool CommitGridRow(Database &db, const QString &dsn, const FileRecord::Values &values, const QString &origFileName,
                   bool keyChanged, const QString &routine)
{
    const bool newRow = origFileName.isEmpty();
    // After a rename the row is found under its new name.
    const QString stored = keyChanged ? values.fileName : origFileName;
    // The names of the file's fields are read before the row's change opens
    // its transaction, where a data source may hold every one of them at once.
    std::optional<RenameBordersAhead> ahead;
    // A new row has no stored fields to carry over, so nothing is read for it even if its key
    // counts as changed. The object is declared outside the branch so that it lives until
    // CommitRow has returned.
    if (keyChanged && !newRow)
        ahead.emplace(db, modUpdate::FileBatches(origFileName));
    // The INSERT and UPDATE texts are built as arguments, so a record size that is no number
    // raises before CommitRow starts. The rename is handed over as a function, to run only when
    // CommitRow calls it. An empty text stands for the statement that does not apply: a new row
    // has no UPDATE, a stored row no INSERT.
    return DatabaseSql::CommitRow(
        db, routine, newRow, newRow ? GridInsertFile(values) : QString(), keyChanged,
        [&] { return modUpdate::UpdateFile(dsn, origFileName, values.fileName); },
        newRow ? QString() : GridUpdateFile(values, stored));
}

}
