/*
 * Copies databases, tables and files of a demo catalog through CatalogCopy and reads the outcome
 * back through DirectCatalog, a handle of the test's own, so that the program's reading code does
 * not vouch for its writing. A test gets a fresh data source from NewDataSource, prepares rows or
 * triggers by the direct handle, and reaches the program's side through Db. Answers to expected
 * errors are queued in ScriptedResponder before the copy runs, and the errors it recorded are
 * checked afterwards. Where a copy must leave no trace, a dump of the catalog taken after the
 * preparation is compared with one taken at the end. A slot ending in _data feeds the slot of the
 * same name, which runs once for each of its rows.
 */
#include "CarriedValues.h"
#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "ScriptedResponder.h"
#include "SnapshotRows.h"

#include "core/Connections.h"
#include "core/dao/StatementObserver.h"
#include "core/catalog/DatabaseSql.h"
#include "core/catalog/FileSql.h"
#include "core/catalog/TableSql.h"
#include "core/transfer/CatalogCopy.h"

#include <QMap>
#include <QRegularExpression>

// The copies of a database, a table and a file inside one catalog: what
// they write, checked row by row with a direct handle, what they refuse to
// write, and that a failure part way leaves the catalog as it was.
class tst_CatalogCopy : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void statements_data();
    void statements();
    void copiesEqualTheOriginalButForTheName_data();
    void copiesEqualTheOriginalButForTheName();
    void aCopiedDatabaseCarriesNoDatabasePasswords();
    void aValueThatIsNoNumberIsNeverWritten_data();
    void aValueThatIsNoNumberIsNeverWritten();
    void aFailurePartWayLeavesTheCatalogAsItWas_data();
    void aFailurePartWayLeavesTheCatalogAsItWas();
    void theRefusedRowIsTheOneShown_data();
    void theRefusedRowIsTheOneShown();
    void aRowRefusedOnceIsShownAndWrittenOnRetry();
    void aSourceGoneWritesNothing_data();
    void aSourceGoneWritesNothing();
    void aCopyCarriesValuesExactly_data();
    void aCopyCarriesValuesExactly();
    void aCopyRowByRowCarriesValuesExactly_data();
    void aCopyRowByRowCarriesValuesExactly();
    void proposedNamesAreFreeAndNeverEmpty();
    void aCopyWritesEachCatalogTableByOneInsertReadingNoRowBelow_data();
    void aCopyWritesEachCatalogTableByOneInsertReadingNoRowBelow();

private:
    // Not a slot, so Qt Test does not run it by itself. It fetches test data, so only a slot whose
    // _data companion supplies the columns it fetches may call it.
    void CarriesValuesExactly(bool insertSelect);
};

namespace {

// Handed to every copy; the failure tests expect to find the same text as the routine of the
// recorded error.
const QString Routine = QStringLiteral("frmCopy.cmdOK_Click");

// A data source of the demo catalog; one that refuses INSERT ... SELECT
// where insertSelect is false, so that the copies write every row.
QString NewDataSource(QString *path, bool insertSelect = true)
{
    // Counts on through the whole run: the first call makes COPY1, the next COPY2. Each data row
    // of a test therefore works on a source of its own, and what one run changed cannot reach the
    // next.
    static int made = 0;
    const QString dsn = QStringLiteral("COPY%1").arg(++made);
    *path = insertSelect ? TestFixture::AddDataSource(dsn) : TestFixture::AddDataSourceWithoutInsertSelect(dsn);
    return dsn;
}

// The database is reached through the Connections() collection, which cleanup() empties, so a test
// must not keep the reference beyond its own run.
Database &Db(const QString &dsn) { return Connections().Item(dsn)->db(); }

// The rows of a query with the columns that a copy changes left out, so
// that an original and its copy compare equal.
QStringList Rows(DirectCatalog &direct, const QString &columns, const QString &table, const QString &where)
{
    // The order goes by position, so a caller must name at least three columns, and should put
    // those that tell rows apart first; otherwise two equal sets could come back in different
    // orders. The condition goes in as it stands: apostrophes within names must already be
    // doubled.
    return direct.Rows(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table +
                       QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY 1, 2, 3"));
}

}

// Qt Test calls this after every test function and every data row, passed or failed, so no
// connection stays open into the next run.
void tst_CatalogCopy::cleanup() { Connections().Clear(); }

// Each row names a catalog table, a condition that picks one of its rows, and the INSERT expected
// for it. The text is compared to the letter, so the blanks after a bracket or at the end of some
// statements count too.
void tst_CatalogCopy::statements_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("expected");

    // Only the key column takes the new name here. DISPLAY_NAME keeps O'HARA because the test
    // hands over no value for it; a whole CopyDatabase does put the new name there, as the
    // comparison of copies checks.
    QTest::newRow("database row") << "KX_DB" << "DATABASE_NAME = 'O''HARA'"
                                  << "INSERT INTO KX_DB (DATABASE_NAME, DEFAULT_DIRECTORY, DRIVER_NAME, SETUP_PROCEDURE, "
                                     "CONNECT_STRING, REMARKS, DISPLAY_NAME) VALUES ('N''EW', '/data/ohara', 'DISAM', '', '', "
                                     "'Database whose name holds an apostrophe', 'O''HARA')";
    // The query reads every column, but DATABASE_USERNAME and DATABASE_PASSWORD are absent from
    // the expected column list: the row shape decides what is written, not the recordset.
    QTest::newRow("database privilege, spaced and without its password")
        << "KX_DBPRV" << "USER_NAME = 'CLERK'"
        << "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, ALLOW_SELECT, ALLOW_INSERT, ALLOW_UPDATE, ALLOW_DELETE, "
           "SECURITY_LEVEL, REMARKS) VALUES ( 'CLERK', 'N''EW', 1, 1, 1, 0, 'TABLE', 'Table rights below') ";
    QTest::newRow("table privilege") << "KX_TBLPRV" << "TABLE_NAME = 'ORDERS'"
                                     << "INSERT INTO KX_TBLPRV(DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT, "
                                        "ALLOW_INSERT, ALLOW_UPDATE, ALLOW_DELETE, REMARKS) VALUES ( 'N''EW', 'ORDERS', "
                                        "'CLERK', 1, 1, 1, 0, 'May not delete orders') ";
    // RECORD_SIZE goes out as 48 without apostrophes, while the texts around it are quoted and the
    // apostrophe in the remark is doubled.
    QTest::newRow("file with its size bare") << "KX_FILE" << "FILE_NAME = 'O''BRIEN_LOG'"
                                             << "INSERT INTO KX_FILE (FILE_NAME, OPEN_STRING, RECORD_SIZE, "
                                                "FILE_ORGANISATION, RECORD_TYPE, REMARKS) VALUES ('N''EW', "
                                                "'/data/audit/obrien.log', 48, 'SEQUENTIAL', 'VARIABLE', "
                                                "'Mr O''Brien''s audit trail')";
    // The test sets OFFSET and FORMAT to NULL first. The number column is then written as NULL,
    // the text column as an empty text.
    QTest::newRow("null number and null text") << "KX_FIELD" << "FIELD_NAME = 'MESSAGE'"
                                               << "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, "
                                                  "LOCAL_TYPE_NAME, OFFSET, LENGTH, PRECISION, SCALE, ENCRYPTED, FORMAT, "
                                                  "DEFAULT_VALUE, REMARKS) VALUES ('N''EW', 2, 'MESSAGE', 'STRING', "
                                                  "NULL, 40, 40, 0, 0, '', '', '')";
}

// Builds the INSERT from a row read through the program's own Recordset and compares the text
// alone; the statement is not run.
void tst_CatalogCopy::statements()
{
    QFETCH(QString, table);
    QFETCH(QString, where);
    QFETCH(QString, expected);
    QString path;
    const QString dsn = NewDataSource(&path);
    DirectCatalog direct(path);
    // Done for every data row, though only the KX_FIELD row reads these values. It must come
    // before the recordset is opened.
    direct.Exec("UPDATE KX_FIELD SET OFFSET = NULL, FORMAT = NULL WHERE FIELD_NAME = 'MESSAGE'");

    // Pairs a table with the shape of its row and the column that receives the new name. Every
    // table named in statements_data() needs an entry, since value() would otherwise yield a null
    // shape, which is dereferenced below.
    const QHash<QString, std::pair<const CatalogCopy::RowShape *, QString>> shapes{
        {"KX_DB", {&CatalogCopy::DatabaseRow(), "DATABASE_NAME"}},
        {"KX_DBPRV", {&CatalogCopy::DatabasePrivilegeRow(), "DATABASE_NAME"}},
        {"KX_TBLPRV", {&CatalogCopy::TablePrivilegeRow(), "DATABASE_NAME"}},
        {"KX_FILE", {&CatalogCopy::FileRow(), "FILE_NAME"}},
        {"KX_FIELD", {&CatalogCopy::FieldRow(), "FILE_NAME"}}};
    const Recordset rs =
        Db(dsn).OpenRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + where);
    const auto &[shape, key] = shapes.value(table);
    // The new name is given with a single apostrophe, N'EW, and expected as 'N''EW': doubling is
    // the builder's task, not the caller's.
    QCOMPARE(CatalogCopy::BuildRowInsert(*shape, rs, {{key, QStringLiteral("N'EW")}}), expected);
}

// Names are given as a user would type them, with apostrophes not doubled. The kind selects the
// branch of the test, and for tables the source name also decides which databases are used.
void tst_CatalogCopy::copiesEqualTheOriginalButForTheName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");

    QTest::newRow("database") << "database" << "SALES" << "SALES_2";
    QTest::newRow("database under its name in small letters") << "database" << "SALES" << "sales";
    // Tries two things at once: the apostrophe needs doubling in each statement, and the Ä lies
    // outside ASCII and must come through the driver unchanged.
    QTest::newRow("database with an apostrophe") << "database" << "O'HARA" << "O'HARA_ÄRGER";
    QTest::newRow("table") << "table" << "ORDERS" << "ORDERS_2";
    // Under the source's name in other capitals the rows are read whole
    // before any is written: a data source whose "=" ignores case would
    // find the rows written among those the query reads.
    QTest::newRow("table under its name in small letters") << "table" << "ORDERS" << "orders";
    QTest::newRow("table with an apostrophe into another database") << "table" << "O'BRIEN'S LOG" << "LOG_MÜNCHEN";
    QTest::newRow("file") << "file" << "CUSTOMER" << "CUSTOMER_2";
    QTest::newRow("file with an apostrophe") << "file" << "O'BRIEN_LOG" << "D'ARCY_Ü";
}

// Runs one copy and compares it with its original, table by table. Columns that hold the new name
// are left out of the comparison or checked against the target separately.
void tst_CatalogCopy::copiesEqualTheOriginalButForTheName()
{
    QFETCH(QString, kind);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QString path;
    const QString dsn = NewDataSource(&path);
    DirectCatalog direct(path);
    ScriptedResponder responder;
    QStringList said;
    // Collects the progress texts in the order they arrive, so that the order of the steps can be
    // checked as well as their wording.
    const auto status = [&said](const QString &text) { said << text; };
    // For the SQL that the test writes itself: O'BRIEN_LOG becomes O''BRIEN_LOG. The copies are
    // given the plain names.
    const auto quoted = [](const QString &name) { return QString(name).replace("'", "''"); };
    const QString s = quoted(source);
    const QString t = quoted(target);

    if (kind == "database") {
        // Taken before the copy, so that the check below can tell whether column rows were added
        // at all.
        const QString before = direct.Value("SELECT COUNT(*) FROM KX_COLUMN");
        QVERIFY(CatalogCopy::CopyDatabase(Db(dsn), source, target, Routine, status));
        // The second query puts the target name where DISPLAY_NAME would stand. The rows are thus
        // equal only if the copy shows its new name, SALES_2 for instance, and keeps everything
        // else.
        QCOMPARE(direct.Rows("SELECT DEFAULT_DIRECTORY, DRIVER_NAME, REMARKS, DISPLAY_NAME FROM KX_DB WHERE DATABASE_NAME = '" + t + "'"),
                 direct.Rows("SELECT DEFAULT_DIRECTORY, DRIVER_NAME, REMARKS, '" + t + "' FROM KX_DB WHERE DATABASE_NAME = '" + s + "'"));
        // DATABASE_NAME is left out, as it must differ. The display names of tables and columns
        // are included, so these must stay those of the original. The user name and password
        // columns of KX_DBPRV are not compared, since a copy does not carry them.
        for (const auto &[table, columns] : QList<std::pair<QString, QString>>{
                 {"KX_TABLE", "TABLE_NAME, TABLE_TYPE, FILE_NAME, FILE_SPECIFICATION, NUMBER_COLUMNS, CRITERIA, REMARKS, DISPLAY_NAME"},
                 {"KX_COLUMN", "TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, SQL_TYPE_NAME, LENGTH, PRECISION, SCALE, "
                               "NULLABLE, UNSIGNED_ATTRIBUTE, UPDATABLE, VISIBLE, MONEY, AUTO_INCREMENT, CASE_SENSITIVE, "
                               "SEARCHABLE, RADIX, DEFAULT_VALUE, REMARKS, SETFILEPARAMETER, COLUMN_TYPE, DISPLAY_NAME"},
                 {"KX_DBPRV", "USER_NAME, ALLOW_SELECT, ALLOW_INSERT, ALLOW_UPDATE, ALLOW_DELETE, SECURITY_LEVEL, REMARKS"},
                 {"KX_TBLPRV", "TABLE_NAME, USER_NAME, ALLOW_SELECT, ALLOW_INSERT, ALLOW_UPDATE, ALLOW_DELETE, REMARKS"}})
            QCOMPARE(Rows(direct, columns, table, "DATABASE_NAME = '" + t + "'"),
                     Rows(direct, columns, table, "DATABASE_NAME = '" + s + "'"));
        // Two empty results would compare equal above, so the number of columns must have changed.
        // O'HARA is exempt from this check.
        QVERIFY(direct.Value("SELECT COUNT(*) FROM KX_COLUMN") != before || source == "O'HARA");
        // One text for each catalog table, the object itself first and what lies below it
        // afterwards.
        QCOMPARE(said, QStringList({"Copying Database...", "Copying Tables...", "Copying Columns...",
                                    "Copying Database Privileges...", "Copying Table Privileges..."}));
    } else if (kind == "table") {
        // These two names are kept with apostrophes already doubled, ready for the conditions
        // below. ORDERS is copied within SALES, the other table from O'HARA to MÜNCHEN.
        const QString sourceDb = source == "ORDERS" ? "SALES" : "O''HARA";
        const QString targetDb = source == "ORDERS" ? "SALES" : "MÜNCHEN";
        // Turns O''HARA back into O'HARA, because CopyTable expects plain names.
        QVERIFY(CatalogCopy::CopyTable(Db(dsn), QString(sourceDb).replace("''", "'"), source,
                                       QString(targetDb).replace("''", "'"), target, Routine, status));
        const QString from = "DATABASE_NAME = '" + sourceDb + "' AND TABLE_NAME = '" + s + "'";
        const QString to = "DATABASE_NAME = '" + targetDb + "' AND TABLE_NAME = '" + t + "'";
        // As with a database, the copy's display name must be its new name, so the target literal
        // stands in for that column.
        QCOMPARE(direct.Rows("SELECT TABLE_TYPE, FILE_NAME, FILE_SPECIFICATION, NUMBER_COLUMNS, CRITERIA, REMARKS, DISPLAY_NAME FROM KX_TABLE WHERE " + to),
                 direct.Rows("SELECT TABLE_TYPE, FILE_NAME, FILE_SPECIFICATION, NUMBER_COLUMNS, CRITERIA, REMARKS, '" + t + "' FROM KX_TABLE WHERE " + from));
        const QString columns = "COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, SQL_TYPE_NAME, LENGTH, PRECISION, SCALE, NULLABLE, "
                                "VISIBLE, DEFAULT_VALUE, REMARKS, COLUMN_TYPE, DISPLAY_NAME";
        QCOMPARE(Rows(direct, columns, "KX_COLUMN", to), Rows(direct, columns, "KX_COLUMN", from));
        // Guards the comparison above, which would also hold if neither table had a column.
        QVERIFY(!Rows(direct, columns, "KX_COLUMN", to).isEmpty());
        const QString rights = "USER_NAME, ALLOW_SELECT, ALLOW_INSERT, ALLOW_UPDATE, ALLOW_DELETE, REMARKS";
        QCOMPARE(Rows(direct, rights, "KX_TBLPRV", to), Rows(direct, rights, "KX_TBLPRV", from));
        QCOMPARE(said, QStringList({"Copying Table...", "Copying Columns...", "Copying Table Privileges..."}));
    } else {
        QVERIFY(CatalogCopy::CopyFile(Db(dsn), source, target, Routine, status));
        // typeof tells the number 48 from the text '48', which look the same once read as strings;
        // the copy must keep the storage type as well as the value.
        QCOMPARE(direct.Rows("SELECT OPEN_STRING, RECORD_SIZE, typeof(RECORD_SIZE), FILE_ORGANISATION, RECORD_TYPE, REMARKS FROM KX_FILE WHERE FILE_NAME = '" + t + "'"),
                 direct.Rows("SELECT OPEN_STRING, RECORD_SIZE, typeof(RECORD_SIZE), FILE_ORGANISATION, RECORD_TYPE, REMARKS FROM KX_FILE WHERE FILE_NAME = '" + s + "'"));
        const QString columns = "FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, LENGTH, PRECISION, SCALE, ENCRYPTED, "
                                "FORMAT, DEFAULT_VALUE, REMARKS";
        QCOMPARE(Rows(direct, columns, "KX_FIELD", "FILE_NAME = '" + t + "'"),
                 Rows(direct, columns, "KX_FIELD", "FILE_NAME = '" + s + "'"));
        QVERIFY(!Rows(direct, columns, "KX_FIELD", "FILE_NAME = '" + t + "'").isEmpty());
        QCOMPARE(said, QStringList({"Copying File...", "Copying Fields..."}));
    }
    // A copy can return true after an error that was answered with Retry, so success alone does
    // not show that nothing went wrong.
    QCOMPARE(responder.Errors().size(), 0);
}

// The users' rights must arrive under the new database, but with no database user name or password
// beside them.
void tst_CatalogCopy::aCopiedDatabaseCarriesNoDatabasePasswords()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    DirectCatalog direct(path);
    // An empty status function may be passed where the progress texts are not wanted.
    QVERIFY(CatalogCopy::CopyDatabase(Db(dsn), "SALES", "SALES_2", Routine, {}));
    // COALESCE makes NULL and an empty text look alike, as either counts as nothing carried. A
    // user without both then reads as "ADMIN||", the bars parting the three values.
    const QStringList rows = direct.Rows("SELECT USER_NAME, COALESCE(DATABASE_USERNAME, ''), COALESCE(DATABASE_PASSWORD, '') "
                                         "FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES_2' ORDER BY 1");
    QCOMPARE(rows, QStringList({"ADMIN||", "CLERK||", "D'ARCY||"}));
}

void tst_CatalogCopy::aValueThatIsNoNumberIsNeverWritten_data()
{
    QTest::addColumn<bool>("insertSelect");
    QTest::newRow("copied by the data source") << true;
    QTest::newRow("rows written one by one") << false;
}

// A number column holding text (the stand-in's columns take any value)
// must not carry that text into a statement. The data source copies it as
// it holds it, as no value passes through the statement; where the rows
// are written by the program, the value is refused as no number.
void tst_CatalogCopy::aValueThatIsNoNumberIsNeverWritten()
{
    QFETCH(bool, insertSelect);
    QString path;
    const QString dsn = NewDataSource(&path, insertSelect);
    DirectCatalog direct(path);
    // Placed bare in a list of values, this text would close the list and begin a statement of its
    // own, so a number column must not be trusted to hold a number when an INSERT is built from
    // it.
    direct.Exec("UPDATE KX_COLUMN SET LENGTH = '1); DROP TABLE KX_USER; --' WHERE COLUMN_NAME = 'AMOUNT'");
    // Taken after the UPDATE, so that the odd value belongs to the state the catalog must return
    // to.
    const QStringList before = direct.Dump();
    const QString users = direct.Value("SELECT COUNT(*) FROM KX_USER");
    ScriptedResponder responder;
    // Needed only where the rows are written one by one; where the data source copies them no
    // error arises and the answer stays unused.
    responder.Answer(ErrorResponder::Ignore);

    // The expected result is the flag itself: the copy stands where INSERT ... SELECT works and
    // fails where it is refused.
    QCOMPARE(CatalogCopy::CopyTable(Db(dsn), "SALES", "ORDERS", "SALES", "ORDERS_2", Routine, {}), insertSelect);

    if (insertSelect) {
        QCOMPARE(responder.Errors().size(), 0);
        // Joins the storage type and the value, giving "text:" followed by the text held, so one
        // comparison shows that neither was converted on the way.
        const QString held = "SELECT typeof(LENGTH) || ':' || LENGTH FROM KX_COLUMN WHERE COLUMN_NAME = 'AMOUNT' "
                             "AND TABLE_NAME = '%1'";
        QCOMPARE(direct.Value(held.arg("ORDERS_2")), direct.Value(held.arg("ORDERS")));
        QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_USER"), users);
    } else {
        QCOMPARE(responder.Errors().size(), 1);
        QCOMPARE(responder.Errors().first().number, 13L);
        // The whole catalog is compared, not KX_COLUMN alone, so the KX_TABLE row for ORDERS_2 may
        // not remain either.
        QCOMPARE(direct.Dump(), before);
    }
}

// Each trigger sits on a table written after the object's own row, so some inserts have already
// succeeded when the refusal comes. KX_TBLPRV is the last of the five tables a database copy goes
// through.
void tst_CatalogCopy::aFailurePartWayLeavesTheCatalogAsItWas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("trigger");

    QTest::newRow("database, at a table privilege")
        << "database" << "BEFORE INSERT ON KX_TBLPRV WHEN NEW.DATABASE_NAME = 'NEW'";
    // Looks at the column name instead of the target name. The demo rows are not affected, as they
    // are in place before the trigger is made.
    QTest::newRow("table, at its last column") << "table" << "BEFORE INSERT ON KX_COLUMN WHEN NEW.COLUMN_NAME = 'AMOUNT'";
    QTest::newRow("file, at a field") << "file" << "BEFORE INSERT ON KX_FIELD WHEN NEW.FILE_NAME = 'NEW'";
}

// Refuses one insert by a trigger and expects a single error, a copy reported as failed, and a
// catalog equal to the one before.
void tst_CatalogCopy::aFailurePartWayLeavesTheCatalogAsItWas()
{
    QFETCH(QString, kind);
    QFETCH(QString, trigger);
    QString path;
    const QString dsn = NewDataSource(&path);
    DirectCatalog direct(path);
    // In SQLite, RAISE(ABORT) undoes the current statement only and leaves earlier statements of
    // the transaction in force. The rows written before it vanish only if the copy itself rolls
    // back.
    direct.ExecScript("CREATE TRIGGER BLOCK " + trigger + " BEGIN SELECT RAISE(ABORT, 'blocked'); END;");
    const QStringList before = direct.Dump();
    ScriptedResponder responder;
    responder.Answer(ErrorResponder::Ignore);

    // Starts as true so that the check below can pass only by a copy that returned false.
    bool stood = true;
    if (kind == "database")
        stood = CatalogCopy::CopyDatabase(Db(dsn), "SALES", "NEW", Routine, {});
    else if (kind == "table")
        stood = CatalogCopy::CopyTable(Db(dsn), "SALES", "ORDERS", "SALES", "NEW", Routine, {});
    else
        stood = CatalogCopy::CopyFile(Db(dsn), "CUSTOMER", "NEW", Routine, {});

    QVERIFY(!stood);
    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Errors().first().routine, Routine);
    // The statement accompanies the error as additional text. Only its beginning is compared,
    // since the table differs with the kind of copy.
    QVERIFY(responder.Errors().first().additional.startsWith("INSERT INTO KX_"));
    // The driver's reason is what the error dialog describes.
    QVERIFY2(responder.Errors().first().shownDescription.contains("blocked"),
             qPrintable(responder.Errors().first().shownDescription));
    QCOMPARE(direct.Dump(), before);
}

// The refused column stands first, in the middle and last, because its place within a statement of
// several rows must not affect which row is shown. A table of one column covers the case with
// nothing to separate.
void tst_CatalogCopy::theRefusedRowIsTheOneShown_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("refused");
    QTest::newRow("the only column") << 1 << 1;
    QTest::newRow("the first of many") << 100 << 1;
    QTest::newRow("one amid many") << 100 << 50;
    QTest::newRow("the last of many") << 100 << 100;
}

// The columns of a table go several to one statement; when one of them is
// refused, the error shows that column's own INSERT, and nothing stands.
void tst_CatalogCopy::theRefusedRowIsTheOneShown()
{
    QFETCH(int, columns);
    QFETCH(int, refused);
    QString path;
    const QString dsn = NewDataSource(&path);
    DirectCatalog direct(path);
    // The first arg() fills both places of %1, the second %2. Every column gets its own number,
    // name and length, column 50 being C050 with length 50, so no two of the INSERTs are alike.
    // The trigger matches the target name NEW, and so leaves the rows of WIDE alone.
    direct.ExecScript(
        QStringLiteral("INSERT INTO KX_TABLE VALUES ('SALES', 'WIDE', 'TABLE', 'ORDERS', '', %1, '', 'It''s wide', "
                       "'WIDE');"
                       "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                       "INSERT INTO KX_COLUMN SELECT 'SALES', 'WIDE', i, printf('C%03d', i), printf('C%03d', i), "
                       "'CHAR', i, i, 0, 1, 0, 1, 1, 0, 0, 1, 3, 0, '', 'It''s column ' || i, 0, 0, "
                       "printf('C%03d', i) FROM c;"
                       "CREATE TRIGGER BLOCK BEFORE INSERT ON KX_COLUMN WHEN NEW.TABLE_NAME = 'NEW' AND "
                       "NEW.COLUMN_NUMBER = %2 BEGIN SELECT RAISE(ABORT, 'blocked'); END;")
            .arg(columns)
            .arg(refused));
    // Reads the refused column from the original and builds the statement expected for it under
    // the new name. The test thus checks which row is shown; how a row is written out is the
    // concern of statements().
    const Recordset row = Db(dsn).OpenRecordset(
        QStringLiteral("SELECT * FROM KX_COLUMN WHERE TABLE_NAME = 'WIDE' AND COLUMN_NUMBER = %1").arg(refused));
    const QString shown = CatalogCopy::BuildRowInsert(CatalogCopy::ColumnRow(), row,
                                                      {{"DATABASE_NAME", "SALES"}, {"TABLE_NAME", "NEW"}});
    const QStringList before = direct.Dump();
    ScriptedResponder responder;
    responder.Answer(ErrorResponder::Ignore);

    QVERIFY(!CatalogCopy::CopyTable(Db(dsn), "SALES", "WIDE", "SALES", "NEW", Routine, {}));

    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Errors().first().additional, shown);
    // Makes sure that the expected text itself is about the right column: 50 is padded to three
    // digits and looked for as 'C050', the form that printf gave the name.
    QVERIFY(shown.contains(QStringLiteral("'C%1'").arg(refused, 3, 10, QLatin1Char('0'))));
    QCOMPARE(direct.Dump(), before);
}

// The data source refuses the third column once, with RAISE(FAIL), which
// keeps the rows the statement wrote before it: the columns go again one by
// one without meeting those, the third is the one shown, and Retry writes it.
void tst_CatalogCopy::aRowRefusedOnceIsShownAndWrittenOnRetry()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    DirectCatalog direct(path);
    // The trigger notes its refusal in REFUSALS and lets the column pass once a note is there.
    // RAISE(FAIL) keeps that note, so a Retry of the single INSERT succeeds. Undoing a refused
    // statement removes its note too, which is why the third column is refused again when the
    // columns go one by one.
    direct.ExecScript(
        "INSERT INTO KX_TABLE VALUES ('SALES', 'WIDE', 'TABLE', 'ORDERS', '', 5, '', '', 'WIDE');"
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 5) "
        "INSERT INTO KX_COLUMN SELECT 'SALES', 'WIDE', i, printf('C%03d', i), printf('C%03d', i), "
        "'CHAR', i, i, 0, 1, 0, 1, 1, 0, 0, 1, 3, 0, '', '', 0, 0, printf('C%03d', i) FROM c;"
        "CREATE TABLE REFUSALS (N INTEGER);"
        "CREATE TRIGGER REFUSE_ONCE BEFORE INSERT ON KX_COLUMN WHEN NEW.TABLE_NAME = 'NEW' AND "
        "NEW.COLUMN_NAME = 'C003' AND NOT EXISTS (SELECT 1 FROM REFUSALS) "
        "BEGIN INSERT INTO REFUSALS VALUES (1); SELECT RAISE(FAIL, 'refused once'); END;");
    ScriptedResponder responder;
    // Answers are used in the order they are queued: Retry for the first error, Ignore for a
    // second one.
    responder.Answer(ErrorResponder::Retry);
    // Only for the fault this mends: a Retry that cannot succeed.
    responder.Answer(ErrorResponder::Ignore);

    QVERIFY(CatalogCopy::CopyTable(Db(dsn), "SALES", "WIDE", "SALES", "NEW", Routine, {}));

    QCOMPARE(responder.Errors().size(), 1);
    const ScriptedResponder::Shown &shown = responder.Errors().first();
    QVERIFY2(shown.additional.contains("'C003'"), qPrintable(shown.additional));
    QVERIFY(shown.shownDescription.contains("refused once"));
    const QString columns = "COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, LENGTH, DISPLAY_NAME";
    // Also shows that no column was written twice: a row left over from an earlier attempt would
    // make the copy longer than the original.
    QCOMPARE(Rows(direct, columns, "KX_COLUMN", "TABLE_NAME = 'NEW'"),
             Rows(direct, columns, "KX_COLUMN", "TABLE_NAME = 'WIDE'"));
}

// Besides the kind, each row gives the query for the object's own row, which is the text the error
// must carry.
void tst_CatalogCopy::aSourceGoneWritesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("query");
    QTest::newRow("database") << "database" << "SELECT * FROM KX_DB WHERE DATABASE_NAME = 'GONE'";
    QTest::newRow("table") << "table"
                           << "SELECT * FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'GONE'";
    QTest::newRow("file") << "file" << "SELECT * FROM KX_FILE WHERE FILE_NAME = 'GONE'";
}

// A source deleted elsewhere since its copy was asked for: the copy fails
// on the query that found nothing, and no row of empty values is written
// under the new name.
void tst_CatalogCopy::aSourceGoneWritesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, query);
    QString path;
    const QString dsn = NewDataSource(&path);
    DirectCatalog direct(path);
    const QStringList before = direct.Dump();
    ScriptedResponder responder;
    responder.Answer(ErrorResponder::Ignore);

    bool stood = true;
    if (kind == "database")
        stood = CatalogCopy::CopyDatabase(Db(dsn), "GONE", "NEW", Routine, {});
    else if (kind == "table")
        stood = CatalogCopy::CopyTable(Db(dsn), "SALES", "GONE", "SALES", "NEW", Routine, {});
    else
        stood = CatalogCopy::CopyFile(Db(dsn), "GONE", "NEW", Routine, {});

    QVERIFY(!stood);
    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Errors().first().routine, Routine);
    // The number and the text below belong together: the query ran without fault but left no row
    // to read.
    QCOMPARE(responder.Errors().first().number, 3021L);
    QCOMPARE(responder.Errors().first().shownDescription, QStringLiteral("No current record."));
    // The additional text is the SELECT and not an INSERT, since the copy stopped before it had
    // anything to write.
    QCOMPARE(responder.Errors().first().additional, query);
    QCOMPARE(direct.Dump(), before);
}

// Both tests of exact values draw on the same rows, so the two ways of writing are held to the
// same cases.
void tst_CatalogCopy::aCopyCarriesValuesExactly_data() { CarriedValues::AddRows(); }

// The data source copies every value as it holds it: a blank in a number
// column (the stand-in's columns take any text) stays a blank.
void tst_CatalogCopy::aCopyCarriesValuesExactly() { CarriesValuesExactly(true); }

void tst_CatalogCopy::aCopyRowByRowCarriesValuesExactly_data() { CarriedValues::AddRows(); }

// Where the data source refuses INSERT ... SELECT, the rows are written by
// the program: a blank number is written as none.
void tst_CatalogCopy::aCopyRowByRowCarriesValuesExactly() { CarriesValuesExactly(false); }

// Puts one value into one column of the field MESSAGE, copies its file and compares what is
// stored. An empty carried means that the copy must hold the same as the original; otherwise
// carried is the stored form expected.
void tst_CatalogCopy::CarriesValuesExactly(bool insertSelect)
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, carried);
    // A copy made by the data source changes nothing, so any differing form given for rows written
    // by the program is dropped. The fetched string is a local copy, and the test data stays as it
    // was.
    if (insertSelect)
        carried.clear();
    QString path;
    const QString dsn = NewDataSource(&path, insertSelect);
    DirectCatalog direct(path);
    // The value enters the statement as it stands, so a text in the test data must bring its own
    // apostrophes.
    direct.Exec("UPDATE KX_FIELD SET " + column + " = " + value +
                " WHERE FILE_NAME = 'O''BRIEN_LOG' AND FIELD_NAME = 'MESSAGE'");
    // The columns other than the one changed, to show that an unusual value does not disturb its
    // neighbours.
    QStringList others = CarriedValues::FieldColumns();
    others.removeAll(column);
    ScriptedResponder responder;

    QVERIFY(CatalogCopy::CopyFile(Db(dsn), "O'BRIEN_LOG", "NEW", Routine, {}));

    const auto message = [](const QString &file) { return "FILE_NAME = '" + file + "' AND FIELD_NAME = 'MESSAGE'"; };
    QCOMPARE(CarriedValues::Raw(direct, {column}, "KX_FIELD", message("NEW")),
             carried.isEmpty() ? CarriedValues::Raw(direct, {column}, "KX_FIELD", message("O''BRIEN_LOG"))
                               : QStringList{carried});
    // Covers all fields of the file, not MESSAGE alone.
    QCOMPARE(CarriedValues::Raw(direct, others, "KX_FIELD", "FILE_NAME = 'NEW'"),
             CarriedValues::Raw(direct, others, "KX_FIELD", "FILE_NAME = 'O''BRIEN_LOG'"));
    QCOMPARE(responder.Errors().size(), 0);
}

// ProposeName looks for a name not yet held in the given set, and Holds answers whether one is.
// Names of tables are looked up within one database only.
void tst_CatalogCopy::proposedNamesAreFreeAndNeverEmpty()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    DirectCatalog direct(path);
    Database &db = Db(dsn);
    // With CUSTOMER1 taken as well as CUSTOMER, the proposal has to go on to CUSTOMER2.
    direct.Exec("INSERT INTO KX_FILE (FILE_NAME) VALUES ('CUSTOMER1')");
    direct.Exec("INSERT INTO KX_DB (DATABASE_NAME) VALUES ('WHAT?')");
    direct.Exec("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('WHAT?', 'ORDERS')");

    QCOMPARE(CatalogCopy::ProposeName(db, FileSql::FileNames(), "CUSTOMER"), QStringLiteral("CUSTOMER2"));
    // A name made of digits alone is given _COPY instead of a further number.
    QCOMPARE(CatalogCopy::ProposeName(db, FileSql::FileNames(), "2024"), QStringLiteral("2024_COPY"));
    QCOMPARE(CatalogCopy::ProposeName(db, DatabaseSql::DatabaseNames(), "SALES"), QStringLiteral("SALES1"));
    // A database name holding "?" is a name like any other.
    QCOMPARE(CatalogCopy::ProposeName(db, TableSql::TableNames("WHAT?"), "ORDERS"), QStringLiteral("ORDERS1"));
    // MÜNCHEN holds no table of this name, so it is proposed unchanged, although other databases
    // have an ORDERS.
    QCOMPARE(CatalogCopy::ProposeName(db, TableSql::TableNames("MÜNCHEN"), "ORDERS"), QStringLiteral("ORDERS"));
    QVERIFY(TableSql::TableNames("WHAT?").Holds(db, "ORDERS"));
    QVERIFY(!TableSql::TableNames("WHAT?").Holds(db, "ORDERS1"));
    QVERIFY(FileSql::FileNames().Holds(db, "O'BRIEN_LOG"));
    QVERIFY(DatabaseSql::DatabaseNames().Holds(db, "MÜNCHEN"));
    // A name another object holds in another letter case is not free: the
    // tree would take the two for one.
    direct.Exec("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('WHAT?', 'orders1')");
    QCOMPARE(CatalogCopy::ProposeName(db, TableSql::TableNames("WHAT?"), "ORDERS"), QStringLiteral("ORDERS2"));
    // The Ü must match ü, so the comparison has to fold letters beyond ASCII, which SQLite's own
    // NOCASE does not do.
    QVERIFY(DatabaseSql::DatabaseNames().Holds(db, "münchen"));
}

void tst_CatalogCopy::aCopyWritesEachCatalogTableByOneInsertReadingNoRowBelow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("database") << "database";
    QTest::newRow("table") << "table";
    QTest::newRow("file") << "file";
}

// An object with many more rows below it than one statement of rows
// writes: its copy reads the object's row alone, holding no snapshot but
// that row, and writes each catalog table by one INSERT, the rows below by
// the data source, every one of them.
void tst_CatalogCopy::aCopyWritesEachCatalogTableByOneInsertReadingNoRowBelow()
{
    QFETCH(QString, kind);
    constexpr int Many = 3000;
    QString path;
    const QString dsn = NewDataSource(&path);
    DirectCatalog direct(path);
    // A WITH clause belongs to one statement, so this text is put before each of the three
    // INSERTs. It yields the numbers 1 to 3000, of which the first INSERT takes ten.
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                                .arg(Many);
    // W1 alone receives the 3000 columns. The fields added to CUSTOMER are numbered 101 to 3100,
    // which leaves the lower numbers to the fields it already has.
    direct.ExecScript(numbers + "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) "
                                "SELECT 'SALES', 'W' || i, 'CUSTOMER' FROM n WHERE i <= 10;" +
                      numbers + "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME) "
                                "SELECT 'SALES', 'W1', i, 'C' || i FROM n;" +
                      numbers + "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME) "
                                "SELECT 'CUSTOMER', 100 + i, 'F' || i FROM n;");
    ScriptedResponder responder;
    // Connected first: the connection reads the type catalogs as it opens.
    Database &db = Db(dsn);
    bool stood = false;
    int largest = 0;
    QString largestQuery;
    QStringList sent;
    {
        // Lives only within this block, so the figures are copied out before it ends. No check
        // stands inside: a failing QVERIFY returns at once and would leave the observer writing to
        // a list that is gone.
        const SnapshotRows held;
        StatementObserver::Watch([&sent](const QString &sql) { sent << sql; });
        if (kind == "database")
            stood = CatalogCopy::CopyDatabase(db, "SALES", "WIDE", Routine, {});
        else if (kind == "table")
            stood = CatalogCopy::CopyTable(db, "SALES", "W1", "SALES", "WIDE", Routine, {});
        else
            stood = CatalogCopy::CopyFile(db, "CUSTOMER", "WIDE", Routine, {});
        // Ends the watch while sent still exists, as the function set above refers to it.
        StatementObserver::Watch({});
        largest = held.Largest();
        largestQuery = held.LargestQuery();
    }
    QVERIFY(stood);
    QCOMPARE(responder.Errors().size(), 0);
    // One row is allowed, that of the object itself. On failure the message names the query that
    // held more.
    QVERIFY2(largest <= 1, qPrintable(QString::number(largest) + " rows: " + largestQuery));
    QMap<QString, int> inserts;
    QStringList reads;
    // Anchored at the start, so an INSERT ... SELECT counts as a write to its table and not as a
    // read. Statements that begin otherwise enter neither list.
    const QRegularExpression into(QStringLiteral("^INSERT INTO (KX_[A-Z]+)"));
    for (const QString &sql : std::as_const(sent)) {
        if (const QRegularExpressionMatch table = into.match(sql); table.hasMatch())
            ++inserts[table.captured(1)];
        else if (sql.startsWith(QStringLiteral("SELECT")))
            reads << sql;
    }
    // The maps must match in full: a second INSERT into a table would raise its count to 2, and a
    // write to a further table would add a key.
    const QMap<QString, int> once =
        kind == "database" ? QMap<QString, int>{{"KX_DB", 1}, {"KX_TABLE", 1}, {"KX_COLUMN", 1}, {"KX_DBPRV", 1},
                                                {"KX_TBLPRV", 1}}
        : kind == "table"  ? QMap<QString, int>{{"KX_TABLE", 1}, {"KX_COLUMN", 1}, {"KX_TBLPRV", 1}}
                           : QMap<QString, int>{{"KX_FILE", 1}, {"KX_FIELD", 1}};
    QCOMPARE(inserts, once);
    QCOMPARE(reads, QStringList{kind == "database" ? "SELECT * FROM KX_DB WHERE DATABASE_NAME = 'SALES'"
                                : kind == "table"  ? "SELECT * FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' AND "
                                                     "TABLE_NAME = 'W1'"
                                                   : "SELECT * FROM KX_FILE WHERE FILE_NAME = 'CUSTOMER'"});
    // Few statements are no use if rows are lost, so the result is checked too. W1 has only the
    // columns added here, which makes 3000 the exact count; CUSTOMER had fields before, so its
    // copy is measured against the original.
    if (kind == "database")
        QCOMPARE(Rows(direct, "TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME", "KX_COLUMN", "DATABASE_NAME = 'WIDE'"),
                 Rows(direct, "TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME", "KX_COLUMN", "DATABASE_NAME = 'SALES'"));
    else if (kind == "table")
        QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_COLUMN WHERE TABLE_NAME = 'WIDE'"), QString::number(Many));
    else
        QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'WIDE'"),
                 direct.Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER'"));
}

// The class with Q_OBJECT is declared in this .cpp, so the code that moc generates for it has to
// be included here, below the declaration it refers to.
KX_CORE_TEST_MAIN(tst_CatalogCopy)
#include "tst_CatalogCopy.moc"
