#include "CarriedValues.h"
#include "BuiltInTransaction.h"
#include "BulkRows.h"
#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "NamesWithoutCase.h"
#include "ScriptedResponder.h"
#include "SnapshotRows.h"

#include "core/CatalogChange.h"
#include "core/Connections.h"
#include "core/FileFieldsMove.h"
#include "core/KeyBatches.h"
#include "core/RenameBordersAhead.h"
#include "core/Settings.h"
#include "core/dao/DriverText.h"
#include "core/dao/StatementObserver.h"
#include "core/errors/CallStack.h"
#include "core/modDatabase.h"
#include "core/modUpdate.h"

#include <QProcess>

#include <cstdio>
#include <optional>
#include <tuple>

// The key-change cascades over real fixture catalogs. Every rename is checked
// against a second copy of the same catalog on which the expected change is
// made directly: the whole-table dumps of both must be equal.
class tst_modUpdate : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void renameCarriesTheNewName_data();
    void renameCarriesTheNewName();
    void renameKeepsBytesThatAreNotUtf8_data();
    void renameKeepsBytesThatAreNotUtf8();
    void renameKeepsOddValuesExactly_data();
    void renameKeepsOddValuesExactly();
    void fileRenameLeavesWhatMovingEachFieldLeaves_data();
    void fileRenameLeavesWhatMovingEachFieldLeaves();
    void fileRenameSendsStatementsPerFieldNotPerColumn_data();
    void fileRenameSendsStatementsPerFieldNotPerColumn();
    void fileRenameHoldsABatchOfFields_data();
    void fileRenameHoldsABatchOfFields();
    void fileRenameReadsItsFieldNamesOutsideTheTransaction_data();
    void fileRenameReadsItsFieldNamesOutsideTheTransaction();
    void fieldNamesReadAheadTakeFieldsWrittenSince();
    void renameBuildsNoMoreThanABatchInItsTransaction_data();
    void renameBuildsNoMoreThanABatchInItsTransaction();
    void renameBuildsNoMoreThanABatchInAnyQuery_data();
    void renameBuildsNoMoreThanABatchInAnyQuery();
    void keysReadAheadTakeRowsWrittenSince_data();
    void keysReadAheadTakeRowsWrittenSince();
    void fieldRefusedInABatchShowsItsStatements_data();
    void fieldRefusedInABatchShowsItsStatements();
    void renameInOtherCapitalsKeepsEveryRow_data();
    void renameInOtherCapitalsKeepsEveryRow();
    void putBackKeepsTheRowAsItWas();
    void failedMoveShowsItsStatements_data();
    void failedMoveShowsItsStatements();
    void failedRenameChangesNothing_data();
    void failedRenameChangesNothing();
    void withoutTransactionsNoRowIsLost_data();
    void withoutTransactionsNoRowIsLost();
    void retryRunsTheFailingStatementAgain_data();
    void retryRunsTheFailingStatementAgain();
    void callerJoinsTheChange();
    void abortedRenameCommitsNothing();

private:
    struct Catalogs {
        QString dsn;
        QString actual;
        QString expected;
    };
    // The data source's kind: the stand-in as it is, or refusing
    // savepoints, or INSERTs of several rows, or reading a query's rows as
    // they are fetched.
    enum class Source { Ordinary, NoSavepoints, NoRowsOfValues, RowByRow };
    // How the catalog's names compare: as the stand-in compares text, or
    // without regard to case, with or without the catalog's unique keys.
    enum class Names { Cased, WithoutCase, WithoutCaseOrKeys };
    static Catalogs Make(const QString &setup, Source source = Source::Ordinary, Names names = Names::Cased);
    static bool Rename(const QString &dsn, const QString &kind, const QStringList &a);
    static void SetTransactions(bool on);
    static QStringList Counts(DirectCatalog &catalog);
    static bool RenameFieldByField(const QString &dsn, const QString &oldFile, const QString &newFile);
    static void RenameBulkBuildingABatchAtMost(const QString &kind, Source source, bool callersChange,
                                               BuiltInTransaction::Queries watched);
};

namespace {

const char *Tables[] = {"KX_FILE", "KX_FIELD", "KX_DB", "KX_TABLE", "KX_COLUMN", "KX_USER", "KX_DBPRV", "KX_TBLPRV"};

QString Blocker(const QString &table, const QString &when)
{
    return QStringLiteral("CREATE TRIGGER BLOCK BEFORE INSERT ON %1 WHEN %2 BEGIN SELECT RAISE(ABORT, 'blocked'); END;")
        .arg(table, when);
}

using CarriedValues::Stored;

// Rows enough for more than a batch in each loop of a cascade: n runs from
// 1 to count, names in both capitals with an apostrophe.
QString Series(int count, const QString &insert)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) %2;")
        .arg(count)
        .arg(insert);
}

const QString MixedName = QStringLiteral("printf('%s''%05d', CASE WHEN i % 2 THEN 't' ELSE 'T' END, i)");

// A database WIDE of 1,001 tables of a column each, 1,001 users with a
// database privilege, and 1,002 table privileges of three users on tables
// it has no row for, three to a table, so that a batch ends inside a table.
QString WideDatabase()
{
    return QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME, DISPLAY_NAME) VALUES ('WIDE', 'WIDE');") +
           Series(1001, "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME, DISPLAY_NAME) SELECT 'WIDE', " +
                            MixedName + ", 'CUSTOMER', 'x' FROM n") +
           Series(1001, "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
                        "SELECT 'WIDE', " + MixedName + ", 1, 'CITY', 'CITY' FROM n") +
           Series(1001, "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, ALLOW_SELECT) SELECT printf('U%05d', i), "
                        "'WIDE', 1 FROM n") +
           Series(1002, "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT) SELECT 'WIDE', "
                        "printf('GONE%05d', (i + 2) / 3), printf('V%d', i % 3), 1 FROM n");
}

// A table WIDE of SALES with 1,001 columns and 1,001 users' privileges.
QString WideTable()
{
    return QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME, DISPLAY_NAME) VALUES "
                          "('SALES', 'WIDE', 'CUSTOMER', 'WIDE');") +
           Series(1001, "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
                        "SELECT 'SALES', 'WIDE', i, " + MixedName + ", 'CITY' FROM n") +
           Series(1001, "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT) SELECT 'SALES', "
                        "'WIDE', " + MixedName + ", 1 FROM n");
}

// A user MANY with a database privilege on 1,001 databases, and table
// privileges on 700 tables in each of two more, so that a batch ends in
// the second.
QString ManyPrivileges()
{
    return QStringLiteral("INSERT INTO KX_USER (USER_NAME) VALUES ('MANY');") +
           Series(1001, "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, ALLOW_SELECT) SELECT 'MANY', " + MixedName +
                            ", 1 FROM n") +
           Series(1400, "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT) SELECT "
                        "CASE WHEN i <= 700 THEN 'A''B' ELSE 'a''b' END, printf('T%05d', i), 'MANY', 1 FROM n");
}

// Very long values with apostrophes and a byte that is not UTF-8, one of
// them with a NUL.
QString LongText() { return Stored(QByteArray(70000, 'a') + "'\x9c''" + QByteArray(70000, 'z')); }
QString LongBlob()
{
    return Stored(QByteArray(9000, 'n') + "'\xff" + QByteArray(1, '\0') + "''" + QByteArray(9000, 'm'));
}

// Failures that strike after some rows of the rename have moved, and two
// that strike before anything changes.
struct Failure {
    const char *name;
    QString setup;
    QString kind;
    QStringList args;
    QString routine;
    // A query that counts the row the failure must leave where it was.
    QString kept;
};

QList<Failure> Failures()
{
    return {
        {"table privilege of a table rename", Blocker("KX_TBLPRV", "NEW.TABLE_NAME = 'BESTELLUNGEN'"), "Table",
         {"SALES", "SALES", "ORDERS", "BESTELLUNGEN"}, "modUpdate.UpdateTBLPRV",
         "SELECT COUNT(*) FROM KX_TBLPRV WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'"},
        {"column deep in a database rename",
         Blocker("KX_COLUMN", "NEW.DATABASE_NAME = 'VERKAUF' AND NEW.COLUMN_NAME = 'CITY'"), "Database",
         {"SALES", "VERKAUF"}, "modUpdate.UpdateColumn",
         "SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND COLUMN_NAME = 'CITY'"},
        {"field of a file rename", Blocker("KX_FIELD", "NEW.FIELD_NAME = 'OPENED'"), "File",
         {"CUSTOMER", "CLIENT"}, "modUpdate.UpdateField",
         "SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'OPENED'"},
        {"table privilege of a user rename",
         Blocker("KX_TBLPRV", "NEW.USER_NAME = 'SALESCLERK' AND NEW.TABLE_NAME = 'ORDERS'"), "User",
         {"CLERK", "SALESCLERK"}, "modUpdate.UpdateTBLPRV",
         "SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'CLERK' AND TABLE_NAME = 'ORDERS'"},
        // The key stays, so the old row is deleted before its new copy is
        // written: without a transaction it must come back when that fails.
        {"column reorder", Blocker("KX_COLUMN", "NEW.COLUMN_NAME = 'AMOUNT' AND NEW.COLUMN_NUMBER = 1"), "Column",
         {"SALES", "SALES", "ORDERS", "ORDERS", "AMOUNT", "AMOUNT", "0", "1", "AMOUNT"}, "modUpdate.UpdateColumn",
         "SELECT COUNT(*) FROM KX_COLUMN WHERE TABLE_NAME = 'ORDERS' AND COLUMN_NAME = 'AMOUNT' AND COLUMN_NUMBER = 4"},
        {"no such row", QString(), "User", {"NOBODY", "SOMEBODY"}, "modUpdate.UpdateUser",
         "SELECT COUNT(*) FROM KX_USER WHERE USER_NAME = 'CLERK'"},
        {"a number in the old row that is not one",
         "UPDATE KX_TBLPRV SET ALLOW_SELECT = '1 WHERE 1=1 --' WHERE TABLE_NAME = 'ORDERS';", "Table",
         {"SALES", "SALES", "ORDERS", "BESTELLUNGEN"}, "modUpdate.UpdateTBLPRV",
         "SELECT COUNT(*) FROM KX_TBLPRV WHERE ALLOW_SELECT = '1 WHERE 1=1 --' AND TABLE_NAME = 'ORDERS'"},
    };
}

void FailureData()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QList<int>>("answers");
    const QList<QPair<const char *, QList<int>>> scripts{
        {"Ignore", {ErrorResponder::Ignore}},
        {"Retry then Ignore", {ErrorResponder::Retry, ErrorResponder::Ignore}}};
    for (const auto &script : scripts) {
        for (const Failure &f : Failures()) {
            QTest::addRow("%s, %s", f.name, script.first)
                << f.setup << f.kind << f.args << f.routine << f.kept << script.second;
        }
    }
}

}

void tst_modUpdate::init() { SetTransactions(true); }

void tst_modUpdate::cleanup()
{
    SetTransactions(true);
    Connections().Clear();
}

void tst_modUpdate::SetTransactions(bool on)
{
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), on ? 1 : 0);
}

tst_modUpdate::Catalogs tst_modUpdate::Make(const QString &setup, Source source, Names names)
{
    static int made = 0;
    ++made;
    Catalogs c;
    c.dsn = QStringLiteral("REN%1").arg(made);
    switch (source) {
    case Source::Ordinary:
        c.actual = TestFixture::AddDataSource(c.dsn);
        break;
    case Source::NoSavepoints:
        c.actual = TestFixture::AddDataSourceWithoutSavepoints(c.dsn);
        break;
    case Source::NoRowsOfValues:
        c.actual = TestFixture::AddDataSourceWithoutRowsOfValues(c.dsn);
        break;
    case Source::RowByRow:
        c.actual = TestFixture::AddDataSourceReadingRowByRow(c.dsn);
        break;
    }
    if (names != Names::Cased)
        NamesWithoutCase::Make(c.actual, names == Names::WithoutCase ? NamesWithoutCase::Keys::Kept
                                                                     : NamesWithoutCase::Keys::Dropped);
    c.expected = TestFixture::Folder() + QStringLiteral("/expected%1.db").arg(made);
    QFile::copy(c.actual, c.expected);
    if (!setup.isEmpty()) {
        DirectCatalog(c.actual).ExecScript(setup);
        DirectCatalog(c.expected).ExecScript(setup);
    }
    return c;
}

bool tst_modUpdate::Rename(const QString &dsn, const QString &kind, const QStringList &a)
{
    using namespace modUpdate;
    if (kind == "File")
        return UpdateFile(dsn, a[0], a[1]);
    if (kind == "Field")
        return UpdateField(dsn, a[0], a[1], a[2], a[3], a[4].toInt());
    if (kind == "Database")
        return UpdateDatabase(dsn, a[0], a[1]);
    if (kind == "Table")
        return UpdateTable(dsn, a[0], a[1], a[2], a[3]);
    if (kind == "Column")
        return UpdateColumn(dsn, a[0], a[1], a[2], a[3], a[4], a[5], a[6].toInt(), a[7].toInt(), a[8]);
    if (kind == "User")
        return UpdateUser(dsn, a[0], a[1]);
    if (kind == "DBPRV")
        return UpdateDBPRV(dsn, a[0], a[1], a[2], a[3]);
    if (kind == "TBLPRV")
        return UpdateTBLPRV(dsn, a[0], a[1], a[2], a[3], a[4], a[5]);
    qFatal("unknown kind %s", qPrintable(kind));
}

QStringList tst_modUpdate::Counts(DirectCatalog &catalog)
{
    QStringList counts;
    for (const char *table : Tables)
        counts << QLatin1String(table) + QLatin1Char('=') + catalog.Value(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return counts;
}

namespace {

// A rename: the catalog's rows changed first, the cascade and its names,
// and the statements that turn the catalog as it was into what the rename
// must leave.
struct RenameRow {
    const char *name;
    QString setup;
    QString kind;
    QStringList args;
    QString expected;
};

// Each rename once in a transaction and once without.
void AddRenameRows(const QList<RenameRow> &rows)
{
    QTest::addColumn<bool>("transactions");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    for (const bool transactions : {true, false}) {
        for (const RenameRow &row : rows) {
            QTest::addRow("%s, %s", row.name, transactions ? "in a transaction" : "without transactions")
                << transactions << row.setup << row.kind << row.args << row.expected;
        }
    }
}

}

void tst_modUpdate::renameCarriesTheNewName_data()
{
    AddRenameRows({
        {"file",
         // Copied texts keep every character; a Null text becomes '' and a Null number 0.
         "UPDATE KX_FILE SET OPEN_STRING = NULL, RECORD_SIZE = NULL, REMARKS = 'a, (b)' || char(13, 10) || '  c''d' "
         "WHERE FILE_NAME = 'CUSTOMER';"
         "UPDATE KX_FIELD SET FORMAT = '(YY, MM)', DEFAULT_VALUE = '  a   b ', REMARKS = 'x' || char(10) || 'y''z' "
         "WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'CUST_NO';",
         "File",
         {"CUSTOMER", "CLIENT"},
         "UPDATE KX_FILE SET FILE_NAME = 'CLIENT', OPEN_STRING = '', RECORD_SIZE = 0 WHERE FILE_NAME = 'CUSTOMER';"
         "UPDATE KX_FIELD SET FILE_NAME = 'CLIENT' WHERE FILE_NAME = 'CUSTOMER';"
         "UPDATE KX_TABLE SET FILE_NAME = 'CLIENT' WHERE FILE_NAME = 'CUSTOMER';"},
        {"file with apostrophes",
         {},
         "File",
         {"O'BRIEN_LOG", "O'NEIL'S_LOG"},
         "UPDATE KX_FILE SET FILE_NAME = 'O''NEIL''S_LOG' WHERE FILE_NAME = 'O''BRIEN_LOG';"
         "UPDATE KX_FIELD SET FILE_NAME = 'O''NEIL''S_LOG' WHERE FILE_NAME = 'O''BRIEN_LOG';"
         "UPDATE KX_TABLE SET FILE_NAME = 'O''NEIL''S_LOG' WHERE FILE_NAME = 'O''BRIEN_LOG';"},
        {"field",
         // A same-named table of another database over another file keeps its column's field.
         "INSERT INTO KX_TABLE VALUES ('O''HARA', 'CUSTOMERS', 'TABLE', 'ORDERS', '', 1, '', '', 'CUSTOMERS');"
         "INSERT INTO KX_COLUMN VALUES ('O''HARA', 'CUSTOMERS', 1, 'CITY', 'CITY', 'CHAR', 30, 30, 0, 1, 0, 1, 1, 0, "
         "0, 1, 3, 0, '', '', 0, 0, 'CITY');",
         "Field",
         {"CUSTOMER", "CUSTOMER", "CITY", "TOWN", "50"},
         "UPDATE KX_FIELD SET FIELD_NAME = 'TOWN', OFFSET = 50 WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'CITY';"
         "UPDATE KX_COLUMN SET FIELD_NAME = 'TOWN' WHERE FIELD_NAME = 'CITY' AND ("
         "(DATABASE_NAME = 'SALES' AND TABLE_NAME = 'CUSTOMERS') OR "
         "(DATABASE_NAME = 'MÜNCHEN' AND TABLE_NAME = 'KUNDEN'));"},
        {"database",
         // A table's display name becomes its own name; a table privilege that no
         // loop of the cascade reaches moves as well.
         "UPDATE KX_TABLE SET DISPLAY_NAME = 'Old orders' WHERE TABLE_NAME = 'ORDERS';"
         "INSERT INTO KX_TBLPRV VALUES ('SALES', 'GONE', 'JÖRG', 1, 0, 0, 0, 'left over');",
         "Database",
         {"SALES", "VERKAUF"},
         "UPDATE KX_DB SET DATABASE_NAME = 'VERKAUF', DISPLAY_NAME = 'VERKAUF' WHERE DATABASE_NAME = 'SALES';"
         "UPDATE KX_TABLE SET DATABASE_NAME = 'VERKAUF', DISPLAY_NAME = TABLE_NAME WHERE DATABASE_NAME = 'SALES';"
         "UPDATE KX_COLUMN SET DATABASE_NAME = 'VERKAUF' WHERE DATABASE_NAME = 'SALES';"
         "UPDATE KX_DBPRV SET DATABASE_NAME = 'VERKAUF' WHERE DATABASE_NAME = 'SALES';"
         "UPDATE KX_TBLPRV SET DATABASE_NAME = 'VERKAUF' WHERE DATABASE_NAME = 'SALES';"},
        {"database with apostrophes",
         {},
         "Database",
         {"O'HARA", "O'SULLIVAN"},
         "UPDATE KX_DB SET DATABASE_NAME = 'O''SULLIVAN', DISPLAY_NAME = 'O''SULLIVAN' WHERE DATABASE_NAME = 'O''HARA';"
         "UPDATE KX_TABLE SET DATABASE_NAME = 'O''SULLIVAN' WHERE DATABASE_NAME = 'O''HARA';"
         "UPDATE KX_COLUMN SET DATABASE_NAME = 'O''SULLIVAN' WHERE DATABASE_NAME = 'O''HARA';"
         "UPDATE KX_DBPRV SET DATABASE_NAME = 'O''SULLIVAN' WHERE DATABASE_NAME = 'O''HARA';"},
        {"table",
         "UPDATE KX_TABLE SET DISPLAY_NAME = 'Old orders' WHERE TABLE_NAME = 'ORDERS';",
         "Table",
         {"SALES", "SALES", "ORDERS", "BESTELLUNGEN"},
         "UPDATE KX_TABLE SET TABLE_NAME = 'BESTELLUNGEN', DISPLAY_NAME = 'BESTELLUNGEN' "
         "WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS';"
         "UPDATE KX_COLUMN SET TABLE_NAME = 'BESTELLUNGEN' WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS';"
         "UPDATE KX_TBLPRV SET TABLE_NAME = 'BESTELLUNGEN' WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS';"},
        {"column",
         // The column keeps its display name; a Null number is written as 0.
         "UPDATE KX_COLUMN SET RADIX = NULL WHERE COLUMN_NAME = 'CITY';",
         "Column",
         {"SALES", "SALES", "CUSTOMERS", "CUSTOMERS", "CITY", "TOWN", "0", "3", "CITY"},
         "UPDATE KX_COLUMN SET COLUMN_NAME = 'TOWN', RADIX = 0 WHERE TABLE_NAME = 'CUSTOMERS' AND COLUMN_NAME = 'CITY';"},
        {"column reorder",
         {},
         "Column",
         {"SALES", "SALES", "ORDERS", "ORDERS", "AMOUNT", "AMOUNT", "0", "1", "AMOUNT"},
         "UPDATE KX_COLUMN SET COLUMN_NUMBER = 1 WHERE TABLE_NAME = 'ORDERS' AND COLUMN_NAME = 'AMOUNT';"},
        {"user",
         // CLERK's table privilege in a database where CLERK has no database privilege.
         "INSERT INTO KX_TBLPRV VALUES ('MÜNCHEN', 'KUNDEN', 'CLERK', 1, 0, 0, 0, 'no database privilege here');",
         "User",
         {"CLERK", "SALESCLERK"},
         "UPDATE KX_USER SET USER_NAME = 'SALESCLERK', USER_PASSWORD = '' WHERE USER_NAME = 'CLERK';"
         "UPDATE KX_DBPRV SET USER_NAME = 'SALESCLERK' WHERE USER_NAME = 'CLERK';"
         "UPDATE KX_TBLPRV SET USER_NAME = 'SALESCLERK' WHERE USER_NAME = 'CLERK';"},
        {"user beside other users' table privileges",
         "INSERT INTO KX_TBLPRV VALUES ('SALES', 'ORDERS', 'D''ARCY', 1, 0, 0, 0, 'it''s read only');",
         "User",
         {"D'ARCY", "D'ANGELO"},
         "UPDATE KX_USER SET USER_NAME = 'D''ANGELO', USER_PASSWORD = '' WHERE USER_NAME = 'D''ARCY';"
         "UPDATE KX_DBPRV SET USER_NAME = 'D''ANGELO' WHERE USER_NAME = 'D''ARCY';"
         "UPDATE KX_TBLPRV SET USER_NAME = 'D''ANGELO' WHERE USER_NAME = 'D''ARCY';"},
        {"database privilege",
         "INSERT INTO KX_TBLPRV VALUES ('MÜNCHEN', 'KUNDEN', 'CLERK', 1, 0, 0, 0, '');",
         "DBPRV",
         {"SALES", "SALES", "CLERK", "JÖRG"},
         "UPDATE KX_DBPRV SET USER_NAME = 'JÖRG' WHERE DATABASE_NAME = 'SALES' AND USER_NAME = 'CLERK';"
         "UPDATE KX_TBLPRV SET USER_NAME = 'JÖRG' WHERE DATABASE_NAME = 'SALES' AND USER_NAME = 'CLERK';"},
        {"table privilege",
         {},
         "TBLPRV",
         {"SALES", "SALES", "ORDERS", "ORDERS", "CLERK", "D'ARCY"},
         "UPDATE KX_TBLPRV SET USER_NAME = 'D''ARCY' "
         "WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS' AND USER_NAME = 'CLERK';"},
        // Loops through more rows than a batch, read a batch at a time.
        {"database of more tables, database and table privileges than a batch", WideDatabase(), "Database",
         {"WIDE", "VAST"},
         "UPDATE KX_DB SET DATABASE_NAME = 'VAST', DISPLAY_NAME = 'VAST' WHERE DATABASE_NAME = 'WIDE';"
         "UPDATE KX_TABLE SET DATABASE_NAME = 'VAST', DISPLAY_NAME = TABLE_NAME WHERE DATABASE_NAME = 'WIDE';"
         "UPDATE KX_COLUMN SET DATABASE_NAME = 'VAST' WHERE DATABASE_NAME = 'WIDE';"
         "UPDATE KX_DBPRV SET DATABASE_NAME = 'VAST' WHERE DATABASE_NAME = 'WIDE';"
         "UPDATE KX_TBLPRV SET DATABASE_NAME = 'VAST' WHERE DATABASE_NAME = 'WIDE';"},
        {"table of more columns and privileges than a batch", WideTable(), "Table",
         {"SALES", "SALES", "WIDE", "BROAD"},
         "UPDATE KX_TABLE SET TABLE_NAME = 'BROAD', DISPLAY_NAME = 'BROAD' "
         "WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'WIDE';"
         "UPDATE KX_COLUMN SET TABLE_NAME = 'BROAD' WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'WIDE';"
         "UPDATE KX_TBLPRV SET TABLE_NAME = 'BROAD' WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'WIDE';"},
        {"user of more database and table privileges than a batch", ManyPrivileges(), "User", {"MANY", "FEW"},
         "UPDATE KX_USER SET USER_NAME = 'FEW' WHERE USER_NAME = 'MANY';"
         "UPDATE KX_DBPRV SET USER_NAME = 'FEW' WHERE USER_NAME = 'MANY';"
         "UPDATE KX_TBLPRV SET USER_NAME = 'FEW' WHERE USER_NAME = 'MANY';"},
    });
}

void tst_modUpdate::renameCarriesTheNewName()
{
    QFETCH(bool, transactions);
    QFETCH(QString, setup);
    QFETCH(QString, kind);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);

    SetTransactions(transactions);
    const Catalogs c = Make(setup);
    ScriptedResponder responder;
    Connections().Item(c.dsn);
    const int depth = CallStack::Instance().Depth();
    int largest = 0;
    QString query;
    {
        SnapshotRows held;
        QVERIFY(Rename(c.dsn, kind, args));
        largest = held.Largest();
        query = held.LargestQuery();
    }

    QCOMPARE(responder.Errors().size(), 0);
    QCOMPARE(CallStack::Instance().Depth(), depth);
    // However many rows a cascade goes through, it holds no more than a
    // batch of them at once.
    QVERIFY2(largest <= KeyBatches::RowsPerBatch, qPrintable(QStringLiteral("%1 rows: %2").arg(largest).arg(query)));
    DirectCatalog expectedCatalog(c.expected);
    expectedCatalog.ExecScript(expected);
    DirectCatalog actualCatalog(c.actual);
    QCOMPARE(actualCatalog.Dump(), expectedCatalog.Dump());
}

void tst_modUpdate::renameKeepsBytesThatAreNotUtf8_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");

    // Names and remarks as a tool working in a single-byte code page wrote
    // them; a value holding a NUL is a blob, which the stand-in driver hands
    // over whole.
    const QString munich = QStringLiteral("CAST(x'4DDC4E4348454E' AS TEXT)");
    QTest::newRow("database with a Latin-1 name")
        << "UPDATE KX_DB SET DATABASE_NAME = " + munich +
               ", REMARKS = CAST(x'4272616E636820696E204DFC6E6368656E' AS TEXT) WHERE DATABASE_NAME = 'MÜNCHEN';"
               "UPDATE KX_TABLE SET DATABASE_NAME = " + munich + " WHERE DATABASE_NAME = 'MÜNCHEN';"
               "UPDATE KX_COLUMN SET DATABASE_NAME = " + munich +
               ", COLUMN_NAME = CAST(x'53545241DF45' AS TEXT), DISPLAY_NAME = CAST(x'53545241DF45' AS TEXT), "
               "REMARKS = x'537472DF6500756E6427' WHERE DATABASE_NAME = 'MÜNCHEN' AND COLUMN_NAME = 'STRAßE';"
               "UPDATE KX_COLUMN SET DATABASE_NAME = " + munich + " WHERE DATABASE_NAME = 'MÜNCHEN';"
               "UPDATE KX_DBPRV SET DATABASE_NAME = " + munich + " WHERE DATABASE_NAME = 'MÜNCHEN';"
        << "Database" << QStringList{DriverText::Decode(QByteArray("M\xdcNCHEN")), "MUENCHEN"}
        << "UPDATE KX_DB SET DATABASE_NAME = 'MUENCHEN', DISPLAY_NAME = 'MUENCHEN' WHERE DATABASE_NAME = " + munich +
               ";"
               "UPDATE KX_TABLE SET DATABASE_NAME = 'MUENCHEN', DISPLAY_NAME = TABLE_NAME WHERE DATABASE_NAME = " +
               munich + ";"
               "UPDATE KX_COLUMN SET DATABASE_NAME = 'MUENCHEN' WHERE DATABASE_NAME = " + munich + ";"
               "UPDATE KX_DBPRV SET DATABASE_NAME = 'MUENCHEN' WHERE DATABASE_NAME = " + munich + ";";

    for (const auto &[name, bytes, stored] :
         {std::tuple{"user with a Latin-1 name", QByteArray("CL\xc9RK"), QStringLiteral("CAST(x'434CC9524B' AS TEXT)")},
          std::tuple{"user whose name holds a NUL", QByteArray("CL\0RK", 5), QStringLiteral("x'434C00524B'")}}) {
        QTest::newRow(name)
            << "UPDATE KX_USER SET USER_NAME = " + stored +
                   ", REMARKS = CAST(x'C96E74657273' AS TEXT) WHERE USER_NAME = 'CLERK';"
                   "UPDATE KX_DBPRV SET USER_NAME = " + stored + " WHERE USER_NAME = 'CLERK';"
                   "UPDATE KX_TBLPRV SET USER_NAME = " + stored + ", REMARKS = CAST(x'FF' AS TEXT) "
                   "WHERE USER_NAME = 'CLERK';"
            << "User" << QStringList{DriverText::Decode(bytes), "SALESCLERK"}
            << "UPDATE KX_USER SET USER_NAME = 'SALESCLERK', USER_PASSWORD = '' WHERE USER_NAME = " + stored + ";"
                   "UPDATE KX_DBPRV SET USER_NAME = 'SALESCLERK' WHERE USER_NAME = " + stored + ";"
                   "UPDATE KX_TBLPRV SET USER_NAME = 'SALESCLERK' WHERE USER_NAME = " + stored + ";";
    }

    QTest::newRow("file with a field and remarks that are not UTF-8")
        << "UPDATE KX_FILE SET REMARKS = CAST(x'5AFC72696368' AS TEXT) WHERE FILE_NAME = 'CUSTOMER';"
           "UPDATE KX_FIELD SET FIELD_NAME = CAST(x'43C9' AS TEXT), FORMAT = CAST(x'A4' AS TEXT), "
           "REMARKS = x'610062' WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'CITY';"
           "UPDATE KX_COLUMN SET FIELD_NAME = CAST(x'43C9' AS TEXT) WHERE FIELD_NAME = 'CITY';"
        << "File" << QStringList{"CUSTOMER", "CLIENT"}
        << "UPDATE KX_FILE SET FILE_NAME = 'CLIENT' WHERE FILE_NAME = 'CUSTOMER';"
           "UPDATE KX_FIELD SET FILE_NAME = 'CLIENT' WHERE FILE_NAME = 'CUSTOMER';"
           "UPDATE KX_TABLE SET FILE_NAME = 'CLIENT' WHERE FILE_NAME = 'CUSTOMER';";

    QTest::newRow("table with a column that is not UTF-8")
        << "UPDATE KX_COLUMN SET COLUMN_NAME = CAST(x'4D4F4E54C4' AS TEXT), REMARKS = x'00FF27' "
           "WHERE TABLE_NAME = 'ORDERS' AND COLUMN_NAME = 'AMOUNT';"
           "UPDATE KX_TBLPRV SET REMARKS = CAST(x'E282' AS TEXT) WHERE TABLE_NAME = 'ORDERS';"
        << "Table" << QStringList{"SALES", "SALES", "ORDERS", "BESTELLUNGEN"}
        << "UPDATE KX_TABLE SET TABLE_NAME = 'BESTELLUNGEN', DISPLAY_NAME = 'BESTELLUNGEN' "
           "WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS';"
           "UPDATE KX_COLUMN SET TABLE_NAME = 'BESTELLUNGEN' WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS';"
           "UPDATE KX_TBLPRV SET TABLE_NAME = 'BESTELLUNGEN' WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS';";
}

// Every value the cascade copies, and every name it matches, goes back to the
// catalog with the bytes it had, compared byte for byte.
void tst_modUpdate::renameKeepsBytesThatAreNotUtf8()
{
    QFETCH(QString, setup);
    QFETCH(QString, kind);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);

    const Catalogs c = Make(setup);
    ScriptedResponder responder;

    QVERIFY(Rename(c.dsn, kind, args));

    QCOMPARE(responder.Errors().size(), 0);
    DirectCatalog expectedCatalog(c.expected);
    expectedCatalog.ExecScript(expected);
    DirectCatalog actualCatalog(c.actual);
    QCOMPARE(actualCatalog.RawDump(), expectedCatalog.RawDump());
}

void tst_modUpdate::renameKeepsOddValuesExactly_data()
{
    AddRenameRows({
        {"column with numbers at their bounds and long texts",
         "UPDATE KX_COLUMN SET LENGTH = 9223372036854775807, PRECISION = -9223372036854775808, SCALE = -32768, "
         "NULLABLE = 32767, SETFILEPARAMETER = 2147483647, UNSIGNED_ATTRIBUTE = -2147483648, MONEY = 2.5, "
         "SQL_TYPE_NAME = 'O''DD', REMARKS = " + LongBlob() + ", DEFAULT_VALUE = " + LongText() +
             " WHERE TABLE_NAME = 'CUSTOMERS' AND COLUMN_NAME = 'CITY';",
         "Column",
         {"SALES", "SALES", "CUSTOMERS", "CUSTOMERS", "CITY", "TOWN", "0", "3", "CITY"},
         "UPDATE KX_COLUMN SET COLUMN_NAME = 'TOWN' WHERE TABLE_NAME = 'CUSTOMERS' AND COLUMN_NAME = 'CITY';"},
        {"file and field with numbers at their bounds and long texts",
         "UPDATE KX_FILE SET RECORD_SIZE = 9223372036854775807, REMARKS = " + LongBlob() +
             " WHERE FILE_NAME = 'CUSTOMER';"
             "UPDATE KX_FIELD SET FIELD_NUMBER = -9223372036854775808, LENGTH = 2147483647, "
             "PRECISION = -2147483648, SCALE = -0.25, ENCRYPTED = 32767, FORMAT = x'0027FF', DEFAULT_VALUE = " +
             LongText() + ", REMARKS = 'it''s' WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'CITY';",
         "File",
         {"CUSTOMER", "CLIENT"},
         "UPDATE KX_FILE SET FILE_NAME = 'CLIENT' WHERE FILE_NAME = 'CUSTOMER';"
         "UPDATE KX_FIELD SET FILE_NAME = 'CLIENT' WHERE FILE_NAME = 'CUSTOMER';"
         "UPDATE KX_TABLE SET FILE_NAME = 'CLIENT' WHERE FILE_NAME = 'CUSTOMER';"},
        {"user with rights at their bounds and long texts",
         "UPDATE KX_USER SET REMARKS = " + LongText() + " WHERE USER_NAME = 'CLERK';"
             "UPDATE KX_DBPRV SET DATABASE_USERNAME = 'O''USER', DATABASE_PASSWORD = x'70770027', "
             "ALLOW_SELECT = 9223372036854775807, ALLOW_DELETE = -9223372036854775808, "
             "SECURITY_LEVEL = CAST(x'C9' AS TEXT), REMARKS = " + LongBlob() + " WHERE USER_NAME = 'CLERK';"
             "UPDATE KX_TBLPRV SET ALLOW_INSERT = 32767, ALLOW_UPDATE = -2147483648, REMARKS = " + LongBlob() +
             " WHERE USER_NAME = 'CLERK';",
         "User",
         {"CLERK", "SALESCLERK"},
         "UPDATE KX_USER SET USER_NAME = 'SALESCLERK', USER_PASSWORD = '' WHERE USER_NAME = 'CLERK';"
         "UPDATE KX_DBPRV SET USER_NAME = 'SALESCLERK' WHERE USER_NAME = 'CLERK';"
         "UPDATE KX_TBLPRV SET USER_NAME = 'SALESCLERK' WHERE USER_NAME = 'CLERK';"},
        {"database with long texts and a count at its bound",
         "UPDATE KX_DB SET CONNECT_STRING = " + LongBlob() + ", REMARKS = " + LongText() +
             " WHERE DATABASE_NAME = 'SALES';"
             "UPDATE KX_TABLE SET NUMBER_COLUMNS = 2147483647, CRITERIA = " + LongBlob() +
             " WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS';",
         "Database",
         {"SALES", "VERKAUF"},
         "UPDATE KX_DB SET DATABASE_NAME = 'VERKAUF', DISPLAY_NAME = 'VERKAUF' WHERE DATABASE_NAME = 'SALES';"
         "UPDATE KX_TABLE SET DATABASE_NAME = 'VERKAUF', DISPLAY_NAME = TABLE_NAME WHERE DATABASE_NAME = 'SALES';"
         "UPDATE KX_COLUMN SET DATABASE_NAME = 'VERKAUF' WHERE DATABASE_NAME = 'SALES';"
         "UPDATE KX_DBPRV SET DATABASE_NAME = 'VERKAUF' WHERE DATABASE_NAME = 'SALES';"
         "UPDATE KX_TBLPRV SET DATABASE_NAME = 'VERKAUF' WHERE DATABASE_NAME = 'SALES';"},
    });
}

// The moved rows keep every byte of their texts, NULs and apostrophes
// included, and every number exactly, each with its storage class.
void tst_modUpdate::renameKeepsOddValuesExactly()
{
    QFETCH(bool, transactions);
    QFETCH(QString, setup);
    QFETCH(QString, kind);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);

    SetTransactions(transactions);
    const Catalogs c = Make(setup);
    ScriptedResponder responder;

    QVERIFY(Rename(c.dsn, kind, args));

    QCOMPARE(responder.Errors().size(), 0);
    DirectCatalog expectedCatalog(c.expected);
    expectedCatalog.ExecScript(expected);
    QCOMPARE(DirectCatalog(c.actual).RawDump(), expectedCatalog.RawDump());
}

namespace {

// The file of the given name with fields, numbered from 1, each a STRING of
// four bytes after the one before; its fields' names made by the SQL
// expression names of i, the field's number.
QString FileOfFields(const QString &file, int fields, const QString &names = QStringLiteral("printf('F%05d', i)"))
{
    return QStringLiteral("INSERT INTO KX_FILE VALUES (%1, '', 0, 'INDEXED', 'FIXED', '');"
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                          "INSERT INTO KX_FIELD SELECT %1, i, %3, 'STRING', 4 * (i - 1), 4, 4, 0, 0, '', '', '' "
                          "FROM n;")
        .arg(modDatabase::SQLLiteral(file))
        .arg(fields)
        .arg(names);
}


}

// The file rename as each of its fields was moved before: by UpdateField,
// field by field with the same name and its offset, which also visited
// every column of every table presenting the file; the file's own row and
// its tables then follow by UpdateFile, which finds no field left to move.
bool tst_modUpdate::RenameFieldByField(const QString &dsn, const QString &oldFile, const QString &newFile)
{
    Recordset fields = Connections().Item(dsn)->db().OpenRecordset(
        QStringLiteral("SELECT FIELD_NAME, OFFSET FROM KX_FIELD WHERE FILE_NAME = ") + modDatabase::SQLLiteral(oldFile));
    for (; !fields.EOF_(); fields.MoveNext()) {
        const QString field = fields.Fields(QStringLiteral("FIELD_NAME")).Text();
        const int offset = static_cast<int>(qRound64(fields.Fields(QStringLiteral("OFFSET")).Text().toDouble()));
        if (!modUpdate::UpdateField(dsn, oldFile, newFile, field, field, offset))
            return false;
    }
    return modUpdate::UpdateFile(dsn, oldFile, newFile);
}

void tst_modUpdate::fileRenameLeavesWhatMovingEachFieldLeaves_data()
{
    QTest::addColumn<bool>("transactions");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("oldFile");
    QTest::addColumn<QString>("newFile");
    // A field with Nulls, one with an offset that is no whole number, and a
    // column of each in whatever tables present the file.
    const auto oddFields = [](const QString &file, const QStringList &tables) {
        QString script = QStringLiteral(
                             "INSERT INTO KX_FIELD VALUES (%1, NULL, 'NULLS', NULL, NULL, NULL, NULL, NULL, NULL, "
                             "NULL, NULL, NULL);"
                             "INSERT INTO KX_FIELD VALUES (%1, 7, 'HALF', 'STRING', 2.5, 4, 4, 0, 0, '', '', '');")
                             .arg(modDatabase::SQLLiteral(file));
        for (const QString &table : tables) {
            for (const char *field : {"NULLS", "HALF"})
                script += QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, FIELD_NAME) "
                                         "VALUES (%1, '%2', '%2');")
                              .arg(table, QLatin1String(field));
        }
        return script;
    };
    struct Case {
        const char *name;
        QString setup;
        QString oldFile;
        QString newFile;
    };
    const QList<Case> cases{
        {"file presented by no table",
         "INSERT INTO KX_FILE VALUES ('LONELY', NULL, NULL, 'INDEXED', 'FIXED', NULL);"
         "INSERT INTO KX_FIELD VALUES ('LONELY', 1, 'ONLY', 'STRING', 0, 8, 8, 0, 0, '', '', '');" +
             oddFields("LONELY", {}),
         "LONELY", "ALONE"},
        {"file presented by one table", oddFields("ORDERS", {"'SALES', 'ORDERS'"}), "ORDERS", "ORDERS_2026"},
        {"file presented by several tables",
         "INSERT INTO KX_TABLE VALUES ('O''HARA', 'CUSTOMERS', 'TABLE', 'CUSTOMER', '', 1, '', '', 'CUSTOMERS');"
         "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, FIELD_NAME) "
         "VALUES ('O''HARA', 'CUSTOMERS', 'CITY', 'CITY');" +
             oddFields("CUSTOMER", {"'SALES', 'CUSTOMERS'", "'MÜNCHEN', 'KUNDEN'", "'O''HARA', 'CUSTOMERS'"}),
         "CUSTOMER", "CLIENT"},
        {"fields whose names differ only in case",
         "INSERT INTO KX_FIELD VALUES ('ORDERS', 11, 'Amount', 'STRING', 30, 4, 4, 0, 0, '', '', 'mixed');"
         "INSERT INTO KX_FIELD VALUES ('ORDERS', 12, 'amount', 'STRING', 34, 4, 4, 0, 0, '', '', 'small');"
         "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, FIELD_NAME) "
         "VALUES ('SALES', 'ORDERS', 'MIXED', 'Amount');"
         "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, FIELD_NAME) "
         "VALUES ('SALES', 'ORDERS', 'SMALL', 'amount');",
         "ORDERS", "Orders"},
        {"file renamed in other capitals", {}, "CUSTOMER", "Customer"},
        {"empty field name and empty file name",
         "INSERT INTO KX_FILE VALUES ('', '', 0, 'INDEXED', 'FIXED', 'no name');"
         "INSERT INTO KX_FIELD VALUES ('', 1, '', 'STRING', 0, 8, 8, 0, 0, '', '', 'no name');"
         "INSERT INTO KX_FIELD VALUES ('', 2, ' ', 'STRING', 8, 8, 8, 0, 0, '', '', 'a blank');"
         "INSERT INTO KX_TABLE VALUES ('SALES', 'NAMELESS', 'TABLE', '', '', 1, '', '', 'NAMELESS');"
         "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, FIELD_NAME) "
         "VALUES ('SALES', 'NAMELESS', 'EMPTY', '');",
         "", "NAMED"},
        {"file renamed to the empty name",
         "INSERT INTO KX_FIELD VALUES ('ORDERS', 13, '', 'STRING', 40, 4, 4, 0, 0, '', '', '');", "ORDERS", ""},
        {"file with apostrophes", {}, "O'BRIEN_LOG", "O'NEIL'S_LOG"},
        {"file kept under its own name", oddFields("ORDERS", {"'SALES', 'ORDERS'"}), "ORDERS", "ORDERS"},
        {"file of a batch of fields", FileOfFields("EXACT", FileFieldsMove::FieldsPerBatch), "EXACT", "EXACT_2"},
        {"file of a batch and one, names in mixed capitals with apostrophes",
         FileOfFields("MIXED", FileFieldsMove::FieldsPerBatch + 1,
                      "printf('%s''%05d', CASE WHEN i % 2 THEN 'f' ELSE 'F' END, i)"),
         "MIXED", "Mixed"},
        {"file of two batches, each name twice in other capitals",
         FileOfFields("TWINS", 2 * FileFieldsMove::FieldsPerBatch,
                      "printf('%s%05d', CASE WHEN i % 2 THEN 'T' ELSE 't' END, (i + 1) / 2)"),
         "TWINS", "Twins"},
        {"file of more fields than are written at once",
         "INSERT INTO KX_FILE VALUES ('BULK', '', 0, 'INDEXED', 'FIXED', '');"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
         "INSERT INTO KX_FIELD SELECT 'BULK', i, printf('F%05d', i), 'STRING', 4 * (i - 1), 4, 4, 0, 0, '', '', '' "
         "FROM n;",
         "BULK", "BULK_2"},
    };
    for (const bool transactions : {true, false}) {
        for (const Case &c : cases) {
            QTest::addRow("%s, %s", c.name, transactions ? "in a transaction" : "without transactions")
                << transactions << c.setup << c.oldFile << c.newFile;
        }
    }
}

// A file's rename moves its fields without visiting their columns, and
// leaves every row of the catalog as moving each field on its own did.
void tst_modUpdate::fileRenameLeavesWhatMovingEachFieldLeaves()
{
    QFETCH(bool, transactions);
    QFETCH(QString, setup);
    QFETCH(QString, oldFile);
    QFETCH(QString, newFile);

    SetTransactions(transactions);
    const Catalogs renamed = Make(setup);
    const Catalogs fieldByField = Make(setup);
    DirectCatalog catalog(renamed.actual);
    const QStringList unchanged = catalog.RawDump();
    ScriptedResponder responder;

    QVERIFY(modUpdate::UpdateFile(renamed.dsn, oldFile, newFile));
    QVERIFY(RenameFieldByField(fieldByField.dsn, oldFile, newFile));

    QCOMPARE(responder.Errors().size(), 0);
    const QStringList rows = catalog.RawDump();
    QCOMPARE(rows, DirectCatalog(fieldByField.actual).RawDump());
    if (oldFile != newFile) {
        QVERIFY(rows != unchanged);
        QCOMPARE(catalog.Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = " + modDatabase::SQLLiteral(oldFile)),
                 QStringLiteral("0"));
    }
}

void tst_modUpdate::fileRenameSendsStatementsPerFieldNotPerColumn_data()
{
    QTest::addColumn<bool>("transactions");
    QTest::addColumn<int>("fields");
    for (const bool transactions : {true, false}) {
        for (const int fields : {50, 500})
            QTest::addRow("%d fields, %s", fields, transactions ? "in a transaction" : "without transactions")
                << transactions << fields;
    }
}

// A field keeps its name when its file is renamed, so its columns have
// nothing to take: the rename sends at most two statements per field it
// moves (its new row and the removal of the old one; in a transaction,
// fewer, as the new rows go several to a statement and the old ones by one
// DELETE a batch), however many tables present the file.
void tst_modUpdate::fileRenameSendsStatementsPerFieldNotPerColumn()
{
    QFETCH(bool, transactions);
    QFETCH(int, fields);

    SetTransactions(transactions);
    QList<int> sent;
    for (const int tables : {1, 3}) {
        QString setup = QStringLiteral("INSERT INTO KX_FILE VALUES ('WIDE', '', 0, 'INDEXED', 'FIXED', '');");
        for (int table = 1; table <= tables; ++table)
            setup += QStringLiteral("INSERT INTO KX_TABLE VALUES ('SALES', 'WIDE%1', 'TABLE', 'WIDE', '', %2, '', '', "
                                    "'WIDE%1');")
                         .arg(table)
                         .arg(fields);
        for (int field = 1; field <= fields; ++field) {
            setup += QStringLiteral("INSERT INTO KX_FIELD VALUES ('WIDE', %1, 'F%1', 'STRING', %2, 4, 4, 0, 0, '', '', "
                                    "'');")
                         .arg(field)
                         .arg((field - 1) * 4);
            for (int table = 1; table <= tables; ++table)
                setup += QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, "
                                        "FIELD_NAME) VALUES ('SALES', 'WIDE%1', %2, 'C%2', 'F%2');")
                                 .arg(table)
                                 .arg(field);
        }
        const Catalogs c = Make(setup);
        ScriptedResponder responder;
        Connections().Item(c.dsn);
        int statements = 0;
        StatementObserver::Watch([&](const QString &) { ++statements; });
        const bool renamed = modUpdate::UpdateFile(c.dsn, QStringLiteral("WIDE"), QStringLiteral("BROAD"));
        StatementObserver::Watch({});
        QVERIFY(renamed);
        QCOMPARE(DirectCatalog(c.actual).Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'BROAD'"),
                 QString::number(fields));
        sent << statements;
    }
    // Besides the fields: the file's own move, its tables, the query of its
    // fields' names and the query of each batch of its fields.
    QCOMPARE(sent[1], sent[0]);
    QVERIFY2(sent[0] <= 2 * fields + 10, qPrintable(QString::number(sent[0])));
}

void tst_modUpdate::fileRenameHoldsABatchOfFields_data()
{
    QTest::addColumn<bool>("transactions");
    QTest::addColumn<int>("source");
    QTest::newRow("in a transaction") << true << int(Source::Ordinary);
    QTest::newRow("in a transaction, rows read as fetched") << true << int(Source::RowByRow);
    QTest::newRow("in a transaction without savepoints") << true << int(Source::NoSavepoints);
    QTest::newRow("without transactions") << false << int(Source::Ordinary);
    QTest::newRow("without transactions, rows read as fetched") << false << int(Source::RowByRow);
}

// Whatever the size of the file, its rename reads no more of its fields at
// once than a batch: no query it reads whole holds more rows.
void tst_modUpdate::fileRenameHoldsABatchOfFields()
{
    QFETCH(bool, transactions);
    QFETCH(int, source);

    SetTransactions(transactions);
    const int fields = 2 * FileFieldsMove::FieldsPerBatch + 500;
    const Catalogs c = Make(FileOfFields(QStringLiteral("BULK"), fields), Source(source));
    ScriptedResponder responder;
    Connections().Item(c.dsn);

    int largest = 0;
    QString query;
    {
        SnapshotRows held;
        QVERIFY(modUpdate::UpdateFile(c.dsn, QStringLiteral("BULK"), QStringLiteral("BULK_2")));
        largest = held.Largest();
        query = held.LargestQuery();
    }

    QVERIFY2(largest <= FileFieldsMove::FieldsPerBatch, qPrintable(QStringLiteral("%1 rows: %2").arg(largest).arg(query)));
    QCOMPARE(responder.Errors().size(), 0);
    DirectCatalog catalog(c.actual);
    QCOMPARE(catalog.Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'BULK_2'"), QString::number(fields));
    QCOMPARE(catalog.Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'BULK'"), QStringLiteral("0"));
}

void tst_modUpdate::fileRenameReadsItsFieldNamesOutsideTheTransaction_data()
{
    QTest::addColumn<bool>("callersChange");
    QTest::addColumn<bool>("readAhead");
    QTest::addColumn<bool>("outside");
    QTest::newRow("the rename's own change") << false << false << true;
    QTest::newRow("a caller's change, the names read before it") << true << true << true;
    // Nothing read ahead: the rename reads the names itself, where it can.
    QTest::newRow("a caller's change, nothing read before it") << true << false << false;
}

// Inside a transaction the stand-in driver builds a query's whole result
// before it hands over the first row, even where it otherwise hands rows
// over as it finds them: the names of a file's fields are read before the
// change opens its transaction wherever the change is the rename's own, or
// its caller read them before opening its own.
void tst_modUpdate::fileRenameReadsItsFieldNamesOutsideTheTransaction()
{
    QFETCH(bool, callersChange);
    QFETCH(bool, readAhead);
    QFETCH(bool, outside);

    const int fields = 2 * FileFieldsMove::FieldsPerBatch + 500;
    const Catalogs c = Make(FileOfFields(QStringLiteral("BULK"), fields), Source::RowByRow);
    ScriptedResponder responder;
    Database &db = Connections().Item(c.dsn)->db();

    const QString names = FileFieldsMove::NamesQuery(QStringLiteral("BULK"));
    QList<bool> inTransaction;
    StatementObserver::Watch([&](const QString &sql) {
        if (sql == names)
            inTransaction << db.InTransaction();
    });
    bool renamed = false;
    {
        std::optional<RenameBordersAhead> ahead;
        if (readAhead)
            ahead.emplace(db, modUpdate::FileBatches(QStringLiteral("BULK")));
        std::optional<CatalogChange> change;
        if (callersChange)
            change.emplace(db);
        renamed = modUpdate::UpdateFile(c.dsn, QStringLiteral("BULK"), QStringLiteral("BULK_2"));
        if (change)
            QVERIFY(change->Commit(QStringLiteral("frmFile.tbr_ButtonClick")));
    }
    StatementObserver::Watch({});

    QVERIFY(renamed);
    QCOMPARE(responder.Errors().size(), 0);
    QCOMPARE(inTransaction, QList<bool>{!outside});
    DirectCatalog catalog(c.actual);
    QCOMPARE(catalog.Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'BULK_2'"), QString::number(fields));
    QCOMPARE(catalog.Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'BULK'"), QStringLiteral("0"));
}

// Names read ahead may be stale by the time the fields move: fields written
// since, before the first name, between two borders and after the last,
// move with the others, and the batches stay bounded only by what was read.
void tst_modUpdate::fieldNamesReadAheadTakeFieldsWrittenSince()
{
    const int fields = 2 * FileFieldsMove::FieldsPerBatch + 500;
    const Catalogs c = Make(FileOfFields(QStringLiteral("BULK"), fields));
    ScriptedResponder responder;
    Database &db = Connections().Item(c.dsn)->db();
    {
        RenameBordersAhead ahead(db, modUpdate::FileBatches(QStringLiteral("BULK")));
        CatalogChange change(db);
        QVERIFY(change.Run(QStringLiteral("test"), QString(), [&] {
            db.Execute(QStringLiteral("INSERT INTO KX_FIELD SELECT 'BULK', FIELD_NUMBER, 'A' || FIELD_NAME, "
                                      "LOCAL_TYPE_NAME, OFFSET, LENGTH, PRECISION, SCALE, ENCRYPTED, FORMAT, "
                                      "DEFAULT_VALUE, REMARKS FROM KX_FIELD WHERE FILE_NAME = 'BULK' AND "
                                      "FIELD_NAME IN ('F00001', 'F01000', 'F01500', 'F02500')"));
            db.Execute(QStringLiteral("INSERT INTO KX_FIELD SELECT 'BULK', FIELD_NUMBER, FIELD_NAME || 'x', "
                                      "LOCAL_TYPE_NAME, OFFSET, LENGTH, PRECISION, SCALE, ENCRYPTED, FORMAT, "
                                      "DEFAULT_VALUE, REMARKS FROM KX_FIELD WHERE FILE_NAME = 'BULK' AND "
                                      "FIELD_NAME IN ('F01000', 'F01001', 'F02000', 'F02500')"));
        }));
        QVERIFY(modUpdate::UpdateFile(c.dsn, QStringLiteral("BULK"), QStringLiteral("BULK_2")));
        QVERIFY(change.Commit(QStringLiteral("test")));
    }
    QCOMPARE(responder.Errors().size(), 0);
    DirectCatalog catalog(c.actual);
    QCOMPARE(catalog.Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'BULK_2'"), QString::number(fields + 8));
    QCOMPARE(catalog.Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'BULK'"), QStringLiteral("0"));
}

namespace {

// The rename of the table, the user or the database BULK to BULK_2, as a
// pane runs it.
bool RenameBulk(const QString &dsn, const QString &kind)
{
    if (kind == QLatin1String("Table"))
        return modUpdate::UpdateTable(dsn, QStringLiteral("SALES"), QStringLiteral("SALES"), QStringLiteral("BULK"),
                                      QStringLiteral("BULK_2"));
    if (kind == QLatin1String("Database"))
        return modUpdate::UpdateDatabase(dsn, QStringLiteral("BULK"), QStringLiteral("BULK_2"));
    return modUpdate::UpdateUser(dsn, QStringLiteral("BULK"), QStringLiteral("BULK_2"));
}

QList<RenameBordersAhead::Rows> BulkBatches(const QString &kind)
{
    if (kind == QLatin1String("Table"))
        return modUpdate::TableBatches(QStringLiteral("SALES"), QStringLiteral("BULK"));
    if (kind == QLatin1String("Database"))
        return modUpdate::DatabaseBatches(QStringLiteral("BULK"));
    return modUpdate::UserBatches(QStringLiteral("BULK"));
}

QString BulkScript(const QString &kind, int rows)
{
    return kind == QLatin1String("Database") ? BulkRows::Database(rows) : BulkRows::TableAndUser(rows);
}

// The rows below the table, the user or the database under a name.
QStringList BulkCounts(DirectCatalog &catalog, const QString &kind, const QString &name)
{
    if (kind == QLatin1String("Table"))
        return {catalog.Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = '" +
                              name + "'"),
                catalog.Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = '" +
                              name + "'")};
    if (kind == QLatin1String("Database")) {
        QStringList counts;
        for (const char *table : {"KX_DB", "KX_TABLE", "KX_COLUMN", "KX_DBPRV", "KX_TBLPRV"})
            counts << catalog.Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DATABASE_NAME = '%2'")
                                        .arg(QLatin1String(table), name));
        return counts;
    }
    return {catalog.Value("SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = '" + name + "'"),
            catalog.Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = '" + name + "'")};
}

int Sum(const QStringList &counts)
{
    int sum = 0;
    for (const QString &count : counts)
        sum += count.toInt();
    return sum;
}

}

// Renames the table, the user or the database BULK of kind, with rows past
// two batches below it, on a data source made as source says, in the
// rename's own change or in a caller's whose keys were read before it, and
// checks that no query watched built more than a batch meanwhile and that
// every row below it took the new name.
void tst_modUpdate::RenameBulkBuildingABatchAtMost(const QString &kind, Source source, bool callersChange,
                                                   BuiltInTransaction::Queries watched)
{
    const int rows = 2 * KeyBatches::RowsPerBatch + 500;
    const Catalogs c = Make(BulkScript(kind, rows), source);
    ScriptedResponder responder;
    Database &db = Connections().Item(c.dsn)->db();
    QStringList before;
    {
        DirectCatalog catalog(c.actual);
        before = BulkCounts(catalog, kind, QStringLiteral("BULK"));
    }

    bool renamed = false;
    BuiltInTransaction::Watched built;
    {
        const BuiltInTransaction watching(db, c.actual, watched);
        std::optional<RenameBordersAhead> ahead;
        std::optional<CatalogChange> change;
        if (callersChange) {
            ahead.emplace(db, BulkBatches(kind));
            change.emplace(db);
        }
        renamed = RenameBulk(c.dsn, kind);
        if (change)
            QVERIFY(change->Commit(QStringLiteral("frmTable.tbr_ButtonClick")));
        built = {watching.Largest(), watching.Said()};
    }

    QVERIFY(renamed);
    QCOMPARE(responder.Errors().size(), 0);
    QVERIFY2(built.largest <= KeyBatches::RowsPerBatch, qPrintable(built.said));
    DirectCatalog catalog(c.actual);
    QVERIFY(Sum(before) >= 2 * rows);
    QCOMPARE(BulkCounts(catalog, kind, QStringLiteral("BULK_2")), before);
    QCOMPARE(BulkCounts(catalog, kind, QStringLiteral("BULK")), QStringList(before.size(), QStringLiteral("0")));
}

void tst_modUpdate::renameBuildsNoMoreThanABatchInItsTransaction_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("callersChange");
    for (const char *kind : {"Table", "User", "Database"}) {
        QTest::addRow("%s, the rename's own change", kind) << kind << false;
        QTest::addRow("%s, a caller's change, the keys read before it", kind) << kind << true;
    }
}

// Inside a transaction the stand-in driver builds a query's whole result
// before it hands over the first row, even where it is set to hand rows
// over as they are fetched: inside a table's, a user's or a database's
// rename, its own change or its caller's, no query finds more than a batch.
// The database's rows past a batch are its tables, the columns and
// privileges of one of them, its privileges, and the table privileges of
// one of its users.
void tst_modUpdate::renameBuildsNoMoreThanABatchInItsTransaction()
{
    QFETCH(QString, kind);
    QFETCH(bool, callersChange);

    RenameBulkBuildingABatchAtMost(kind, Source::RowByRow, callersChange, BuiltInTransaction::Queries::InTransaction);
}

void tst_modUpdate::renameBuildsNoMoreThanABatchInAnyQuery_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("transactions");
    QTest::addColumn<bool>("callersChange");
    for (const char *kind : {"Table", "User", "Database"}) {
        QTest::addRow("%s, the rename's own change", kind) << kind << true << false;
        QTest::addRow("%s, a caller's change, the keys read before it", kind) << kind << true << true;
        QTest::addRow("%s, without transactions", kind) << kind << false << false;
    }
}

// At its default setting the stand-in driver builds every query's whole
// result before it hands over the first row, in a transaction or not: no
// query of a table's, a user's or a database's rename, whether it reads
// keys before the change or rows inside it, finds more than a batch, so
// that what the rename holds does not grow with what it renames.
void tst_modUpdate::renameBuildsNoMoreThanABatchInAnyQuery()
{
    QFETCH(QString, kind);
    QFETCH(bool, transactions);
    QFETCH(bool, callersChange);

    SetTransactions(transactions);
    RenameBulkBuildingABatchAtMost(kind, Source::Ordinary, callersChange, BuiltInTransaction::Queries::Every);
}

void tst_modUpdate::keysReadAheadTakeRowsWrittenSince_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("written");
    // Rows written below the object after its keys were read: before the
    // first key, beside the borders of the batches (the names run "T'00002"
    // to "T'02500", then "t'00001" to "t'02499"), between the capitals and
    // after the last.
    const QStringList names{QStringLiteral("' '"), QStringLiteral("'T''01998x'"), QStringLiteral("'T''02000x'"),
                            QStringLiteral("'T0'"), QStringLiteral("'t''01499x'"), QStringLiteral("'zzz'")};
    QStringList table, user, database;
    for (const QString &name : names) {
        table << "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
                 "VALUES ('SALES', 'BULK', 0, " + name + ", 'CITY')";
        table << "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT) VALUES ('SALES', "
                 "'BULK', " + name + ", 1)";
        user << "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, ALLOW_SELECT) VALUES ('BULK', " + name + ", 1)";
        // The user's table privileges lie in three databases, D0 to D2, so
        // that the borders fall inside a database.
        for (const char *database : {"'D'", "'D1'", "'D3'"})
            user << "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT) VALUES (" +
                        QLatin1String(database) + ", " + name + ", 'BULK', 1)";
        // The database's tables, the columns and privileges of its table
        // T'00002, its privileges and its user T'00002's table privileges.
        database << "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('BULK', " + name + ")";
        database << "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
                    "VALUES ('BULK', 'T''00002', 0, " + name + ", 'CITY')";
        database << "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT) VALUES ('BULK', "
                    "'T''00002', " + name + ", 1)";
        database << "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, ALLOW_SELECT) VALUES (" + name + ", 'BULK', 1)";
        database << "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT) VALUES ('BULK', "
                    "'X' || " + name + ", 'T''00002', 1)";
    }
    QTest::newRow("table") << "Table" << table.join(';');
    QTest::newRow("user") << "User" << user.join(';');
    QTest::newRow("database") << "Database" << database.join(';');
}

// Keys read ahead may be stale by the time the rows move: rows written since,
// anywhere among the keys, move with the others.
void tst_modUpdate::keysReadAheadTakeRowsWrittenSince()
{
    QFETCH(QString, kind);
    QFETCH(QString, written);

    const Catalogs c = Make(BulkScript(kind, 2 * KeyBatches::RowsPerBatch + 500));
    ScriptedResponder responder;
    Database &db = Connections().Item(c.dsn)->db();
    QStringList total;
    {
        RenameBordersAhead ahead(db, BulkBatches(kind));
        CatalogChange change(db);
        QVERIFY(change.Run(QStringLiteral("test"), QString(), [&] {
            for (const QString &statement : written.split(';'))
                db.Execute(statement);
        }));
        {
            DirectCatalog before(c.actual);
            total = BulkCounts(before, kind, QStringLiteral("BULK"));
        }
        QVERIFY(RenameBulk(c.dsn, kind));
        QVERIFY(change.Commit(QStringLiteral("test")));
    }
    QCOMPARE(responder.Errors().size(), 0);
    DirectCatalog catalog(c.actual);
    const QStringList moved = BulkCounts(catalog, kind, QStringLiteral("BULK_2"));
    const int added = written.count(';') + 1;
    QCOMPARE(Sum(moved), Sum(total) + added);
    QCOMPARE(BulkCounts(catalog, kind, QStringLiteral("BULK")), QStringList(total.size(), QStringLiteral("0")));
}

void tst_modUpdate::fieldRefusedInABatchShowsItsStatements_data()
{
    QTest::addColumn<bool>("transactions");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("remove");
    // The refused field lies in the second of three batches, read by the
    // range of names between the last of the first and the last of its own.
    const QString batch = QStringLiteral("WHERE FILE_NAME = 'BULK' AND FIELD_NAME > 'F01000' AND FIELD_NAME <= 'F02000'");
    QTest::newRow("in a transaction") << true << int(Source::Ordinary) << "DELETE FROM KX_FIELD " + batch;
    QTest::newRow("in a transaction without savepoints") << true << int(Source::NoSavepoints)
                                                         << "DELETE FROM KX_FIELD " + batch;
    QTest::newRow("in a transaction, one row to an INSERT") << true << int(Source::NoRowsOfValues)
                                                            << "DELETE FROM KX_FIELD " + batch;
    QTest::newRow("without transactions")
        << false << int(Source::Ordinary)
        << QStringLiteral("DELETE FROM KX_FIELD WHERE FILE_NAME = 'BULK' AND FIELD_NAME = 'F01500'");
}

// A field whose new row the data source refuses in a rename that writes
// its fields a batch at a time fails as its own move would: its error shows
// the query that read it, the field's own INSERT with its values written
// in, and the DELETE of its old row. What was written stands or falls as
// the change does, and no field is lost or doubled.
void tst_modUpdate::fieldRefusedInABatchShowsItsStatements()
{
    QFETCH(bool, transactions);
    QFETCH(int, source);
    QFETCH(QString, remove);

    SetTransactions(transactions);
    const int fields = 2 * FileFieldsMove::FieldsPerBatch + 500;
    const Catalogs c = Make(FileOfFields(QStringLiteral("BULK"), fields) +
                                Blocker("KX_FIELD", "NEW.FIELD_NAME = 'F01500' AND NEW.FILE_NAME = 'BULK_2'"),
                            Source(source));
    DirectCatalog catalog(c.actual);
    const QStringList before = catalog.Dump();
    const QStringList counts = Counts(catalog);
    ScriptedResponder responder;
    responder.Answer(ErrorResponder::Ignore);

    QVERIFY(!modUpdate::UpdateFile(c.dsn, QStringLiteral("BULK"), QStringLiteral("BULK_2")));

    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Errors().first().routine, QStringLiteral("modUpdate.UpdateField"));
    QCOMPARE(responder.Errors().first().additional,
             "SELECT * FROM KX_FIELD WHERE FILE_NAME = 'BULK' AND FIELD_NAME > 'F01000' AND FIELD_NAME <= 'F02000'"
             "\r\n\r\n"
             "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, LENGTH, PRECISION, "
             "SCALE, ENCRYPTED, FORMAT, DEFAULT_VALUE, REMARKS) VALUES ('BULK_2', 01500, 'F01500', 'STRING', 05996, "
             "04, 04, 00, 00, '', '', '')"
             "\r\n\r\n" +
                 remove);
    if (transactions) {
        QCOMPARE(catalog.Dump(), before);
    } else {
        QCOMPARE(Counts(catalog), counts);
        QCOMPARE(catalog.Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'BULK' AND FIELD_NAME = 'F01500'"),
                 QStringLiteral("1"));
    }
}

void tst_modUpdate::renameInOtherCapitalsKeepsEveryRow_data()
{
    QTest::addColumn<bool>("transactions");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("names");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("left");
    struct Case {
        const char *name;
        QString setup;
        QString kind;
        QStringList args;
        // Counts the rows left under the old spelling, compared byte for
        // byte.
        QString left;
    };
    const QList<Case> cases{
        {"file", {}, "File", {"CUSTOMER", "Customer"},
         "SELECT (SELECT COUNT(*) FROM KX_FILE WHERE FILE_NAME = 'CUSTOMER' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_TABLE WHERE FILE_NAME = 'CUSTOMER' COLLATE BINARY)"},
        {"file of more fields than a batch", FileOfFields("BULK", 2 * FileFieldsMove::FieldsPerBatch + 500), "File",
         {"BULK", "Bulk"},
         "SELECT (SELECT COUNT(*) FROM KX_FILE WHERE FILE_NAME = 'BULK' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'BULK' COLLATE BINARY)"},
        {"field", {}, "Field", {"CUSTOMER", "CUSTOMER", "CITY", "City", "50"},
         "SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'CITY' COLLATE BINARY"},
        {"database", {}, "Database", {"SALES", "Sales"},
         "SELECT (SELECT COUNT(*) FROM KX_DB WHERE DATABASE_NAME = 'SALES' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_TBLPRV WHERE DATABASE_NAME = 'SALES' COLLATE BINARY)"},
        {"table", {}, "Table", {"SALES", "SALES", "ORDERS", "Orders"},
         "SELECT (SELECT COUNT(*) FROM KX_TABLE WHERE TABLE_NAME = 'ORDERS' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_COLUMN WHERE TABLE_NAME = 'ORDERS' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_TBLPRV WHERE TABLE_NAME = 'ORDERS' COLLATE BINARY)"},
        {"column", {}, "Column", {"SALES", "SALES", "CUSTOMERS", "CUSTOMERS", "CITY", "City", "0", "3", "CITY"},
         "SELECT COUNT(*) FROM KX_COLUMN WHERE TABLE_NAME = 'CUSTOMERS' AND COLUMN_NAME = 'CITY' COLLATE BINARY"},
        {"database of more tables, database and table privileges than a batch", WideDatabase(), "Database",
         {"WIDE", "Wide"},
         "SELECT (SELECT COUNT(*) FROM KX_DB WHERE DATABASE_NAME = 'WIDE' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_TABLE WHERE DATABASE_NAME = 'WIDE' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'WIDE' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_DBPRV WHERE DATABASE_NAME = 'WIDE' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_TBLPRV WHERE DATABASE_NAME = 'WIDE' COLLATE BINARY)"},
        {"user of more database and table privileges than a batch", ManyPrivileges(), "User", {"MANY", "Many"},
         "SELECT (SELECT COUNT(*) FROM KX_USER WHERE USER_NAME = 'MANY' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = 'MANY' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'MANY' COLLATE BINARY)"},
        {"user", {}, "User", {"CLERK", "Clerk"},
         "SELECT (SELECT COUNT(*) FROM KX_USER WHERE USER_NAME = 'CLERK' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = 'CLERK' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'CLERK' COLLATE BINARY)"},
        {"database privilege", {}, "DBPRV", {"SALES", "SALES", "CLERK", "Clerk"},
         "SELECT (SELECT COUNT(*) FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES' AND USER_NAME = 'CLERK' COLLATE BINARY) + "
         "(SELECT COUNT(*) FROM KX_TBLPRV WHERE DATABASE_NAME = 'SALES' AND USER_NAME = 'CLERK' COLLATE BINARY)"},
        {"table privilege", {}, "TBLPRV", {"SALES", "SALES", "ORDERS", "ORDERS", "CLERK", "Clerk"},
         "SELECT COUNT(*) FROM KX_TBLPRV WHERE TABLE_NAME = 'ORDERS' AND USER_NAME = 'CLERK' COLLATE BINARY"},
    };
    struct Setting {
        const char *name;
        bool transactions;
        Source source;
    };
    const QList<Setting> settings{
        {"in a transaction", true, Source::Ordinary},
        {"without transactions", false, Source::Ordinary},
        {"in a transaction without savepoints", true, Source::NoSavepoints},
        {"in a transaction, one row to an INSERT", true, Source::NoRowsOfValues},
    };
    for (const Names names : {Names::WithoutCase, Names::WithoutCaseOrKeys}) {
        for (const Setting &setting : settings) {
            for (const Case &c : cases) {
                QTest::addRow("%s, %s, %s", c.name, setting.name,
                              names == Names::WithoutCase ? "keys compared without case" : "no unique key")
                    << setting.transactions << int(setting.source) << int(names) << c.setup << c.kind << c.args
                    << c.left;
            }
        }
    }
}

// A rename to the same name in other capitals, on a data source whose "="
// ignores case, leaves every row under the new spelling, byte for byte as
// the same rename leaves them where names compare by their bytes: no unique
// key refuses a new row as its old one's twin, and no DELETE of the old
// rows takes the new ones along.
void tst_modUpdate::renameInOtherCapitalsKeepsEveryRow()
{
    QFETCH(bool, transactions);
    QFETCH(int, source);
    QFETCH(int, names);
    QFETCH(QString, setup);
    QFETCH(QString, kind);
    QFETCH(QStringList, args);
    QFETCH(QString, left);

    SetTransactions(transactions);
    const Catalogs cased = Make(setup, Source(source));
    const Catalogs withoutCase = Make(setup, Source(source), Names(names));
    DirectCatalog casedCatalog(cased.actual);
    DirectCatalog catalog(withoutCase.actual);
    const QStringList before = casedCatalog.RawDump();
    QVERIFY(catalog.Value(left) != QStringLiteral("0"));
    ScriptedResponder responder;

    QVERIFY(Rename(cased.dsn, kind, args));
    QVERIFY(Rename(withoutCase.dsn, kind, args));

    QCOMPARE(responder.Errors().size(), 0);
    const QStringList rows = catalog.RawDump();
    QVERIFY(rows != before);
    QCOMPARE(rows, casedCatalog.RawDump());
    QCOMPARE(catalog.Value(left), QStringLiteral("0"));
}

// A row whose new copy is refused after the old one was deleted, without a
// transaction, is written back as it was read: its NULLs stay NULL, its
// texts and numbers keep their bytes, and a column the program does not
// write keeps even a value that its type does not describe.
void tst_modUpdate::putBackKeepsTheRowAsItWas()
{
    SetTransactions(false);
    const Catalogs c =
        Make(Blocker("KX_COLUMN", "NEW.COLUMN_NAME = 'AMOUNT' AND NEW.COLUMN_NUMBER = 1") +
             "ALTER TABLE KX_COLUMN ADD COLUMN EXTRA INTEGER;"
             "UPDATE KX_COLUMN SET REMARKS = NULL, RADIX = NULL, LENGTH = 9223372036854775807, "
             "PRECISION = -9223372036854775808, SCALE = 2.5, DEFAULT_VALUE = " + LongBlob() + ", "
             "DISPLAY_NAME = CAST(x'4D4F4E54C4' AS TEXT), EXTRA = 'not '' a number' "
             "WHERE TABLE_NAME = 'ORDERS' AND COLUMN_NAME = 'AMOUNT';");
    DirectCatalog catalog(c.actual);
    const QStringList before = catalog.RawDump();
    ScriptedResponder responder;
    responder.Answer(ErrorResponder::Ignore);

    QVERIFY(!Rename(c.dsn, "Column", {"SALES", "SALES", "ORDERS", "ORDERS", "AMOUNT", "AMOUNT", "0", "1", "AMOUNT"}));

    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(catalog.RawDump(), before);
    QCOMPARE(catalog.Value("SELECT typeof(REMARKS) || typeof(RADIX) || typeof(EXTRA) FROM KX_COLUMN "
                           "WHERE TABLE_NAME = 'ORDERS' AND COLUMN_NAME = 'AMOUNT'"),
             QStringLiteral("nullnulltext"));
}

void tst_modUpdate::failedMoveShowsItsStatements_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("shown");

    QTest::newRow("table privilege")
        << Blocker("KX_TBLPRV", "NEW.TABLE_NAME = 'BESTELLUNGEN'") +
               "UPDATE KX_TBLPRV SET REMARKS = 'it''s' WHERE TABLE_NAME = 'ORDERS' AND USER_NAME = 'CLERK';"
        << "TBLPRV" << QStringList{"SALES", "SALES", "ORDERS", "BESTELLUNGEN", "CLERK", "CLERK"}
        << "SELECT * FROM KX_TBLPRV WHERE USER_NAME = 'CLERK' AND DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'\r\n"
           "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT, ALLOW_INSERT, ALLOW_UPDATE, "
           "ALLOW_DELETE, REMARKS) VALUES ('SALES', 'BESTELLUNGEN', 'CLERK', 01, 01, 01, 00, 'it''s')\r\n"
           "DELETE FROM KX_TBLPRV WHERE USER_NAME = 'CLERK' AND DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'";
    QTest::newRow("column reorder")
        << Blocker("KX_COLUMN", "NEW.COLUMN_NAME = 'AMOUNT' AND NEW.COLUMN_NUMBER = 1") << "Column"
        << QStringList{"SALES", "SALES", "ORDERS", "ORDERS", "AMOUNT", "AMOUNT", "0", "1", "AMOUNT"}
        << "SELECT * FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS' AND COLUMN_NAME = 'AMOUNT'"
           "\r\n"
           "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, SQL_TYPE_NAME, "
           "LENGTH, PRECISION, SCALE, NULLABLE, UNSIGNED_ATTRIBUTE, UPDATABLE, VISIBLE, MONEY, AUTO_INCREMENT, "
           "CASE_SENSITIVE, SEARCHABLE, RADIX, DEFAULT_VALUE, REMARKS, SETFILEPARAMETER, COLUMN_TYPE, DISPLAY_NAME) "
           "VALUES ('SALES', 'ORDERS', 01, 'AMOUNT', 'AMOUNT', 'DECIMAL', 6, 12, 2, 1, 0, 1, 1, 1, 0, 0, "
           "2, 10, '', '', 0, 0, 'AMOUNT')\r\n"
           "DELETE FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS' AND COLUMN_NAME = 'AMOUNT'";
}

// The error of a refused move shows the cascade's statements: the query of
// the old row, the new row's INSERT with its values written in, the DELETE.
void tst_modUpdate::failedMoveShowsItsStatements()
{
    QFETCH(QString, setup);
    QFETCH(QString, kind);
    QFETCH(QStringList, args);
    QFETCH(QString, shown);

    const Catalogs c = Make(setup);
    ScriptedResponder responder;
    responder.Answer(ErrorResponder::Ignore);

    QVERIFY(!Rename(c.dsn, kind, args));

    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Errors().first().additional, shown);
}

void tst_modUpdate::failedRenameChangesNothing_data() { FailureData(); }

void tst_modUpdate::failedRenameChangesNothing()
{
    QFETCH(QString, setup);
    QFETCH(QString, kind);
    QFETCH(QStringList, args);
    QFETCH(QString, routine);
    QFETCH(QList<int>, answers);

    const Catalogs c = Make(setup);
    DirectCatalog catalog(c.actual);
    const QStringList before = catalog.Dump();
    ScriptedResponder responder;
    for (const int answer : answers)
        responder.Answer(answer);
    const int depth = CallStack::Instance().Depth();

    QVERIFY(!Rename(c.dsn, kind, args));

    // One dialog per answer, all of them for the failing step; nothing of the
    // rename asks again once the user has ignored the failure.
    QCOMPARE(responder.Errors().size(), answers.size());
    QCOMPARE(responder.Pending(), 0);
    for (const auto &shown : responder.Errors())
        QCOMPARE(shown.routine, routine);
    QCOMPARE(CallStack::Instance().Depth(), depth);
    QCOMPARE(catalog.Dump(), before);
}

void tst_modUpdate::withoutTransactionsNoRowIsLost_data() { FailureData(); }

void tst_modUpdate::withoutTransactionsNoRowIsLost()
{
    QFETCH(QString, setup);
    QFETCH(QString, kind);
    QFETCH(QStringList, args);
    QFETCH(QString, routine);
    QFETCH(QString, kept);
    QFETCH(QList<int>, answers);

    SetTransactions(false);
    const Catalogs c = Make(setup);
    DirectCatalog catalog(c.actual);
    const QStringList before = Counts(catalog);
    QCOMPARE(catalog.Value(kept), QStringLiteral("1"));
    ScriptedResponder responder;
    for (const int answer : answers)
        responder.Answer(answer);

    QVERIFY(!Rename(c.dsn, kind, args));

    QCOMPARE(responder.Errors().size(), answers.size());
    QCOMPARE(responder.Errors().last().routine, routine);
    // Rows already moved stay moved, but the row whose new copy could not be
    // written is still there under its old name, and nothing is doubled.
    QCOMPARE(Counts(catalog), before);
    QCOMPARE(catalog.Value(kept), QStringLiteral("1"));
}

void tst_modUpdate::retryRunsTheFailingStatementAgain_data()
{
    QTest::addColumn<bool>("transactions");
    QTest::newRow("in a transaction") << true;
    QTest::newRow("without transactions") << false;
}

void tst_modUpdate::retryRunsTheFailingStatementAgain()
{
    QFETCH(bool, transactions);
    SetTransactions(transactions);
    const Catalogs c = Make(Blocker("KX_COLUMN", "NEW.DATABASE_NAME = 'VERKAUF' AND NEW.COLUMN_NAME = 'CITY'"));
    ScriptedResponder responder;
    // The blocking trigger goes through the rename's own connection, inside
    // its transaction where there is one.
    responder.Answer(ErrorResponder::Retry, [&] {
        Connections().Item(c.dsn)->db().Execute(QStringLiteral("DROP TRIGGER BLOCK"));
    });

    QVERIFY(Rename(c.dsn, QStringLiteral("Database"), {"SALES", "VERKAUF"}));

    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Errors().first().routine, QStringLiteral("modUpdate.UpdateColumn"));
    DirectCatalog expected(c.expected);
    expected.ExecScript("UPDATE KX_DB SET DATABASE_NAME = 'VERKAUF', DISPLAY_NAME = 'VERKAUF' WHERE DATABASE_NAME = 'SALES';"
                        "UPDATE KX_TABLE SET DATABASE_NAME = 'VERKAUF' WHERE DATABASE_NAME = 'SALES';"
                        "UPDATE KX_COLUMN SET DATABASE_NAME = 'VERKAUF' WHERE DATABASE_NAME = 'SALES';"
                        "UPDATE KX_DBPRV SET DATABASE_NAME = 'VERKAUF' WHERE DATABASE_NAME = 'SALES';"
                        "UPDATE KX_TBLPRV SET DATABASE_NAME = 'VERKAUF' WHERE DATABASE_NAME = 'SALES';");
    QCOMPARE(DirectCatalog(c.actual).Dump(), expected.Dump());
}

void tst_modUpdate::callerJoinsTheChange()
{
    // A pane's own UPDATE after the cascade belongs to the same change: when
    // it is ignored, the cascade's rows go back too.
    const Catalogs c = Make(QString());
    DirectCatalog catalog(c.actual);
    const QStringList before = catalog.Dump();
    ScriptedResponder responder;
    responder.Answer(ErrorResponder::Ignore);
    Database &db = Connections().Item(c.dsn)->db();
    {
        CatalogChange change(db);
        QVERIFY(change.IsOuter());
        QVERIFY(change.Transactional());
        QVERIFY(modUpdate::UpdateUser(c.dsn, QStringLiteral("CLERK"), QStringLiteral("SALESCLERK")));
        QVERIFY(!change.Failed());
        QVERIFY(!change.Run(QStringLiteral("frmUser.SaveRecord"), QStringLiteral("UPDATE KX_NOWHERE"),
                            [&] { db.Execute(QStringLiteral("UPDATE KX_NOWHERE SET X = 1")); }));
        QVERIFY(change.Failed());
        QVERIFY(!change.Commit(QStringLiteral("frmUser.SaveRecord")));
    }
    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(catalog.Dump(), before);

    // Committed, the same change stands as a whole.
    {
        CatalogChange change(db);
        QVERIFY(modUpdate::UpdateUser(c.dsn, QStringLiteral("CLERK"), QStringLiteral("SALESCLERK")));
        QVERIFY(change.Run(QStringLiteral("frmUser.SaveRecord"), QStringLiteral("None"), [&] {
            db.Execute(QStringLiteral("UPDATE KX_USER SET USER_PASSWORD = 'new' WHERE USER_NAME = 'SALESCLERK'"));
        }));
        QVERIFY(change.Commit(QStringLiteral("frmUser.SaveRecord")));
    }
    QCOMPARE(catalog.Value("SELECT USER_PASSWORD FROM KX_USER WHERE USER_NAME = 'SALESCLERK'"), QStringLiteral("new"));
    QCOMPARE(catalog.Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'CLERK'"), QStringLiteral("0"));
}

void tst_modUpdate::abortedRenameCommitsNothing()
{
    const QByteArray child = qgetenv("KX_ABORT_CATALOG");
    if (!child.isEmpty()) {
        // The child: its own fixture, a data source on the parent's catalog
        // file, and Abort at the failure deep in a database rename.
        QFile ini(TestFixture::Folder() + QStringLiteral("/odbc.ini"));
        QVERIFY(ini.open(QIODevice::Append));
        ini.write("[ABORTING]\nDriver = Tolvaris ODBC\nDatabase = " + child + "\n\n");
        ini.close();
        ScriptedResponder responder;
        responder.Answer(ErrorResponder::Abort);
        std::printf("renaming\n");
        std::fflush(stdout);
        modUpdate::UpdateDatabase(QStringLiteral("ABORTING"), QStringLiteral("SALES"), QStringLiteral("VERKAUF"));
        QFAIL("Abort returned");
    }

    const Catalogs c = Make(Blocker("KX_COLUMN", "NEW.DATABASE_NAME = 'VERKAUF' AND NEW.COLUMN_NAME = 'CITY'"));
    const QStringList before = DirectCatalog(c.actual).Dump();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KX_ABORT_CATALOG"), c.actual);
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("abortedRenameCommitsNothing")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY(process.exitCode() != 0);
    const QByteArray output = process.readAllStandardOutput();
    QVERIFY2(output.contains("renaming") && !output.contains("FAIL!") && !output.contains("Totals:"),
             output.constData());
    QCOMPARE(DirectCatalog(c.actual).Dump(), before);
}

KX_CORE_TEST_MAIN(tst_modUpdate)
#include "tst_modUpdate.moc"
