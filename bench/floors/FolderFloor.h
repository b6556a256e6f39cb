#pragma once

#include <string>

class PlainConnection;

// The floors of dropping a folder of the explorer onto another data source,
// as a plain program of ODBC calls does the same: each catalog table read
// once on the source, its rows written onto the target by PlainInserts in
// one transaction of the target and, for a Move, deleted from the source
// by one DELETE per catalog table in one transaction of the source.
namespace FolderFloor {

// A database's Tables folder dropped on another database and answered
// Copy: the tables, their columns and the table privileges, under the
// target database's name. Returns the rows written.
int CopyTablesFolder(PlainConnection &source, PlainConnection &target, const std::string &database,
                     const std::string &into);

// A data source's Databases folder dropped on another data source and
// answered Move, where every database of the source moves: the databases,
// their tables, columns, table and database privileges. Returns the rows
// written.
int MoveEveryDatabase(PlainConnection &source, PlainConnection &target);

// One database dropped on another data source and answered Move: the
// database, its tables, their columns, the table and database privileges.
// Returns the rows written.
int MoveDatabase(PlainConnection &source, PlainConnection &target, const std::string &database);

}
