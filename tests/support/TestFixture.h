#pragma once

#include <QString>
#include <QStringList>

// The world every test process runs in: private ODBC ini files with the
// stand-in driver registered as "Tolvaris ODBC", a private home, runtime and
// settings folder. Prepare() runs before the first ODBC or Qt call.
namespace TestFixture {

enum class Catalog {
    Empty,  // the catalog tables without rows
    Fresh,  // a fresh catalog that describes itself
    Demo    // the fresh catalog with the demo objects
};

void Prepare();

// The folder of this process's fixture files.
QString Folder();

// Makes a catalog file and adds a data source for it to the ODBCINI file;
// returns the catalog file's path. driver names the driver entry, so that a
// test can add a data source of another driver.
QString AddDataSource(const QString &name, Catalog catalog = Catalog::Demo,
                      const QString &driver = QStringLiteral("Tolvaris ODBC"));

// The same for a data source of the stand-in that refuses savepoints
// (SAVEPOINT, RELEASE, ROLLBACK TO), as one without them does.
QString AddDataSourceWithoutSavepoints(const QString &name, Catalog catalog = Catalog::Demo);

// The same for a data source of the stand-in that takes the first savepoint
// of each transaction, the one the data layer sets as it begins, and
// refuses every later one.
QString AddDataSourceTakingFirstSavepointOnly(const QString &name, Catalog catalog = Catalog::Demo);

// The same for a data source of the stand-in that refuses to prepare or run
// an INSERT with more than one row of values, as many drivers do.
QString AddDataSourceWithoutRowsOfValues(const QString &name, Catalog catalog = Catalog::Demo);

// The same for a data source of the stand-in that refuses to prepare or run
// an INSERT whose rows come from a query (INSERT ... SELECT), as drivers
// that take only rows of values do.
QString AddDataSourceWithoutInsertSelect(const QString &name, Catalog catalog = Catalog::Demo);

// The same for a data source that refuses every statement calling a
// function by the ODBC escape ({fn ...}).
QString AddDataSourceWithoutScalarFunctions(const QString &name, Catalog catalog = Catalog::Demo);

// What a driver tells of a prepared statement's result before it runs; all
// but the last describe it as usual once it has run.
enum class DescribeBeforeRun {
    Nothing, // no result column
    Refused, // a failure, with the driver's diagnostic
    Never    // no result column, even once run
};

// The same for a data source of the stand-in that describes a prepared
// statement only once it has run, as some drivers do.
QString AddDataSourceDescribingOnlyRun(const QString &name, DescribeBeforeRun before,
                                       Catalog catalog = Catalog::Demo);

// The same for a data source whose driver reads a query's rows as they are
// fetched, as most drivers do, where the stand-in's driver by default builds
// the whole result as the query runs.
QString AddDataSourceReadingRowByRow(const QString &name, Catalog catalog = Catalog::Demo);

// A data source entry whose driver cannot be loaded: connecting to it fails.
void AddBrokenDataSource(const QString &name);

// Takes a data source's entry out of the ODBCINI file again, once a test is
// done with it, leaving comment lines of the same length in its place. The
// driver manager lists only the first few kilobytes of data source names,
// so a process that keeps adding them would in the end show none of its
// latest in the window.
void RemoveDataSource(const QString &name);

// Runs an SQL file of data/ on a catalog file.
void RunSqlFile(const QString &catalogPath, const QString &fileName);

}
