#pragma once

#include "core/NameListing.h"
#include "core/catalog/FileRecord.h"
#include "core/dao/Database.h"
#include "core/dao/Recordset.h"

#include <QString>
#include <QStringList>
#include <optional>

// The KX_FILE and KX_FIELD statements of the file editors: the file record
// pane, its commands and the files grid. Every name is quoted here; a record
// size that is not a number raises a type mismatch instead of reaching the
// statement.
namespace FileSql {

// ---- The file record pane and its commands ----

// The whole row of a file.
QString SelectFile(const QString &file);
// The names the check before a file is added or renamed looks in: every
// file of the data source, as the record pane and the grid check them.
NameListing FileNames();
// The sum of the file's field lengths, in the column "RecordLength".
QString RecordLengthQuery(const QString &file);
// The INSERT of a new file: every column in the catalog's order, text
// columns quoted and the record size written as "0" and the value, by the
// column types in fields (the descriptions of KX_FILE).
QString InsertFile(const FileRecord::Values &values, const FieldInfos &fields);
// The UPDATE of every column but the name, of the row called values.fileName.
QString UpdateFile(const FileRecord::Values &values);
// The number of fields of the file, in the column "RECORD_COUNT".
QString CountFieldsQuery(const QString &file);
// The tables that present the file, in the column "TABLE_NAME".
QString TablesUsingFileQuery(const QString &file);
// The file's row, then its fields.
QStringList DeleteFile(const QString &file);

// ---- The files grid ----

// The grid's six columns: without the system files in the data source's
// order, or with every file by name when the system tables are shown.
QString FilesGridQuery(bool showSystemTables);
QString GridInsertFile(const FileRecord::Values &values);
QString GridUpdateFile(const FileRecord::Values &values, const QString &origFileName);
// The cells of the grid's new row.
FileRecord::Values BlankGridRow();

// ---- Running them ----

// The record size of the file by the catalog's sum of its lengths, under
// the standard handler of routine; nullopt when the user chose Ignore.
std::optional<qint64> ReadRecordSize(Database &db, const QString &file, const QString &routine);

// Runs the statements that write one object's row as one catalog change
// under routine, each statement the additional text of its own failure: true
// when all of them stand. An UPDATE or DELETE that finds no row fails.
bool Run(Database &db, const QStringList &statements, const QString &routine);

// Commits a grid row as one catalog change under routine. The new row
// (origFileName empty) is inserted; a renamed row carries its new name into
// its fields and the tables that present it, as the record pane does,
// before its own columns are updated; any other row is updated by its
// stored name.
bool CommitGridRow(Database &db, const QString &dsn, const FileRecord::Values &values, const QString &origFileName,
                   bool keyChanged, const QString &routine);

}
