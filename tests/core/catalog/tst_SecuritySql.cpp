/*
 * Builds statements with UserSql and PrivilegeSql, runs them through the program's own Database,
 * and reads the outcome back through DirectCatalog, a second handle on the same file, so a mistake
 * in the program's reading cannot hide one in its writing. The tests that touch a catalog take a
 * fresh copy from NewDataSource and may therefore change or block rows freely. Failures are
 * provoked with triggers in the copy, and a ScriptedResponder has to exist before the call that
 * fails so that the error report gets its answer. The transaction setting and the open connections
 * outlive a test, so cleanup puts both back.
 */
#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "NamesWithoutCase.h"
#include "ScriptedResponder.h"

#include "core/Connections.h"
#include "core/Settings.h"
#include "core/catalog/PrivilegeSql.h"
#include "core/catalog/UserSql.h"
#include "core/errors/PasswordMask.h"

#include <QFile>

// The statements of the user and privilege editors, run against a real
// catalog through the stand-in driver and checked with a direct handle.
class tst_SecuritySql : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void oddValuesReachOnlyTheirOwnPlace_data();
    void oddValuesReachOnlyTheirOwnPlace();
    void noQueryReadsAStoredPassword();
    void passwordWrittenOnlyWhenTyped();
    void userDeleteIsOneChange();
    void gridRenameCarriesThePrivileges();
    void gridRekeyOfAPrivilegeIsOneChange_data();
    void gridRekeyOfAPrivilegeIsOneChange();
    void gridRekeyInOtherCapitalsKeepsThePrivilege_data();
    void gridRekeyInOtherCapitalsKeepsThePrivilege();
    void statementsRememberTheirPasswords();

private:
    static QString NewDataSource(QString *path);
};

namespace {

// The value goes through Settings, not through an argument, so it stays in force for later tests
// until cleanup saves 1 again. Set it before the grid commit it is meant to govern.
void SetTransactions(bool on)
{
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), on ? 1 : 0);
}

const QString Routine = QStringLiteral("frmUsers.EnterCell");

}

// QTest calls this after every test function and every data row, also after a failed one, so a row
// that switched transactions off cannot influence the next.
void tst_SecuritySql::cleanup()
{
    SetTransactions(true);
    Connections().Clear();
}

// Returns the name of a new data source and puts the path of its catalog file in path, for use
// with DirectCatalog. The demo catalog is set up once, on the first call, and serves as the master
// for the copies; a test that wrote to it would alter the starting point of those that follow. The
// counter gives SECURITY1, SECURITY2 and so on, so no two calls share a file or a cached
// connection.
QString tst_SecuritySql::NewDataSource(QString *path)
{
    static const QString demo = TestFixture::AddDataSource(QStringLiteral("SECURITY"));
    static int made = 0;
    const QString dsn = QStringLiteral("SECURITY%1").arg(++made);
    const QString file = TestFixture::AddDataSource(dsn, TestFixture::Catalog::Empty);
    // QFile::copy refuses to overwrite an existing file, so the empty catalog has to go before the
    // demo can take its place under the same path.
    QFile::remove(file);
    QFile::copy(demo, file);
    *path = file;
    return dsn;
}

// Names, remarks and passwords with apostrophes and SQL of their own are
// stored as typed, and change nothing else.
void tst_SecuritySql::oddValuesReachOnlyTheirOwnPlace_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("apostrophe") << "O'NEIL";
    // Put into a statement unescaped, this value would end the literal and the VALUES list, empty
    // the user table and comment out the rest.
    QTest::newRow("closing the literal") << "x'); DELETE FROM KX_USER; --";
    // Four apostrophes as typed, which a literal has to write as eight. Code that took them for
    // already escaped would store two.
    QTest::newRow("doubled apostrophes") << "''''";
    QTest::newRow("letters beyond ASCII") << "ZÜRICH'€";
}

void tst_SecuritySql::oddValuesReachOnlyTheirOwnPlace()
{
    QFETCH(QString, value);
    QString path;
    const QString dsn = NewDataSource(&path);
    DirectCatalog direct(path);
    Database &db = Connections().Item(dsn)->db();
    // The same value fills name, password and remarks, so each text position of the statement is
    // tried with it.
    const UserSql::Values user{value, value, value};
    db.Execute(UserSql::InsertUser(user));
    PrivilegeSql::DatabasePrivilege database;
    database.userName = value;
    database.databaseName = value;
    database.databaseUserName = value;
    database.password = value;
    // Alternating rights show up as 1, 0, 1, 0 when read back, and the table privilege below uses
    // the opposite pattern, so two neighbouring rights columns that changed places would be
    // noticed.
    database.rights = {true, false, true, false};
    database.securityLevel = value;
    database.remarks = value;
    db.Execute(PrivilegeSql::InsertDatabasePrivilege(database));
    db.Execute(PrivilegeSql::InsertTablePrivilege({value, value, value, {false, true, false, true}, value}));

    // The four names left out are the users of the demo catalog, which leaves the inserted row
    // alone in the result.
    QCOMPARE(direct.Rows("SELECT * FROM KX_USER WHERE USER_NAME <> 'ADMIN' AND USER_NAME NOT IN ('CLERK', "
                         "'D''ARCY', 'JÖRG')"),
             (QStringList{QStringList{value, value, value}.join('|')}));
    // Four demo users and the new one make five. A value that broke out of its literal and deleted
    // rows would lower the count.
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_USER"), QStringLiteral("5"));
    // QString::replace works in place, so the apostrophes are doubled in a copy; the expected row
    // below still needs the value as typed.
    QCOMPARE(direct.Rows(QStringLiteral("SELECT * FROM KX_DBPRV WHERE USER_NAME = '%1'").arg(QString(value).replace("'", "''"))),
             (QStringList{QStringList{value, value, value, value, "1", "0", "1", "0", value, value}.join('|')}));
    QCOMPARE(direct.Rows(QStringLiteral("SELECT * FROM KX_TBLPRV WHERE USER_NAME = '%1'").arg(QString(value).replace("'", "''"))),
             (QStringList{QStringList{value, value, value, "0", "1", "0", "1", value}.join('|')}));
    // The lookups put the value into a condition of their own, so they have to escape it the same
    // way as the inserts to find the row.
    QVERIFY(UserSql::UserNames().Holds(db, value));
    QVERIFY(PrivilegeSql::DatabasePrivilegeUsers(value).Holds(db, value));
    QVERIFY(PrivilegeSql::TablePrivilegeUsers(value, value).Holds(db, value));
}

// Runs the four queries behind the editors and grids and compares the text of every cell with
// passwords, instead of searching the query text. A password selected under another column name or
// through an asterisk would be caught just the same.
void tst_SecuritySql::noQueryReadsAStoredPassword()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    Database &db = Connections().Item(dsn)->db();
    for (const QString &query : {UserSql::SelectUser("CLERK"), UserSql::UsersGridQuery(),
                                 PrivilegeSql::SelectDatabasePrivilege("SALES", "CLERK"),
                                 PrivilegeSql::DatabasePrivilegesGridQuery("SALES")}) {
        for (Recordset rs = db.OpenRecordset(query); !rs.EOF_(); rs.MoveNext())
            for (int col = 0; col < rs.FieldCount(); ++col) {
                const QString text = rs.Fields(col).Text();
                QVERIFY2(text != "CLERK-PW" && text != "DB-PW" && text != "SECRET" && text != "GEHEIM", qPrintable(query));
            }
    }
}

// An update with an empty or blank password has to leave the stored one alone, since
// noQueryReadsAStoredPassword shows that the editors are not given it to write back. Clearing a
// database password therefore takes an explicit flag.
void tst_SecuritySql::passwordWrittenOnlyWhenTyped()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    DirectCatalog direct(path);
    Database &db = Connections().Item(dsn)->db();
    db.Execute(UserSql::UpdateUser({"CLERK", "", "new remarks"}));
    db.Execute(UserSql::UpdateUser({"JÖRG", "   ", "blanks are no password"}));
    // ORDER BY 2 sorts by the remarks, so the row of JÖRG, beginning with "blanks", comes before
    // that of CLERK, beginning with "new".
    QCOMPARE(direct.Rows("SELECT USER_PASSWORD, REMARKS FROM KX_USER WHERE USER_NAME IN ('CLERK', 'JÖRG') ORDER BY 2"),
             (QStringList{"PASSWORT|blanks are no password", "CLERK-PW|new remarks"}));
    PrivilegeSql::DatabasePrivilege row;
    row.userName = "CLERK";
    row.databaseName = "SALES";
    row.securityLevel = "TABLE";
    db.Execute(PrivilegeSql::UpdateDatabasePrivilege(row));
    QCOMPARE(direct.Value("SELECT DATABASE_PASSWORD FROM KX_DBPRV WHERE USER_NAME = 'CLERK'"), QStringLiteral("DB-PW"));
    // The password in row is still empty; the second argument alone turns "leave it" into "clear
    // it".
    db.Execute(PrivilegeSql::UpdateDatabasePrivilege(row, true));
    QCOMPARE(direct.Value("SELECT DATABASE_PASSWORD FROM KX_DBPRV WHERE USER_NAME = 'CLERK'"), QString());
}

// A failure half-way leaves every row as before.
void tst_SecuritySql::userDeleteIsOneChange()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    DirectCatalog direct(path);
    // The trigger refuses the deletion of the user row itself, so privilege rows deleted earlier
    // in the same change would have to come back for the dump to match.
    direct.ExecScript("CREATE TRIGGER BLOCK BEFORE DELETE ON KX_USER WHEN OLD.USER_NAME = 'CLERK' "
                      "BEGIN SELECT RAISE(ABORT, 'blocked'); END;");
    const QStringList before = direct.Dump();
    ScriptedResponder responder;
    responder.Answer(ErrorResponder::Ignore);
    QVERIFY(!UserSql::DeleteUserRows(Connections().Item(dsn)->db(), "CLERK", "frmUser.tbr_ButtonClick"));
    // One failed deletion makes one report, and the answer Ignore lets the call return false
    // instead of stopping the test.
    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(direct.Dump(), before);

    direct.Exec("DROP TRIGGER BLOCK");
    QVERIFY(UserSql::DeleteUserRows(Connections().Item(dsn)->db(), "CLERK", "frmUser.tbr_ButtonClick"));
    // Counts cannot be negative, so a sum of 0 means that the user row, the database privileges
    // and the table privileges are all gone.
    QCOMPARE(direct.Value("SELECT (SELECT COUNT(*) FROM KX_USER WHERE USER_NAME = 'CLERK') + "
                          "(SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = 'CLERK') + "
                          "(SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'CLERK')"),
             QStringLiteral("0"));
}

// Commits a grid row whose name differs from the stored name given beside it. The privileges are
// tied to the user by name, so the one database privilege and the two table privileges of CLERK
// have to move along or they would belong to nobody.
void tst_SecuritySql::gridRenameCarriesThePrivileges()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    DirectCatalog direct(path);
    QVERIFY(UserSql::CommitGridRow(dsn, Connections().Item(dsn)->db(), {"CLERK_2", "NEWPW", "moved"}, "CLERK", Routine));
    // The pattern matches the old name as well as the new one, so a single row also proves that
    // CLERK is gone.
    QCOMPARE(direct.Rows("SELECT * FROM KX_USER WHERE USER_NAME LIKE 'CLERK%'"), QStringList{"CLERK_2|NEWPW|moved"});
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'CLERK_2'"), QStringLiteral("2"));
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = 'CLERK_2'"), QStringLiteral("1"));
    // The same name again is no rename: the password stays.
    QVERIFY(UserSql::CommitGridRow(dsn, Connections().Item(dsn)->db(), {"CLERK_2", "", "kept"}, "CLERK_2", Routine));
    QCOMPARE(direct.Rows("SELECT * FROM KX_USER WHERE USER_NAME = 'CLERK_2'"), QStringList{"CLERK_2|NEWPW|kept"});
}

void tst_SecuritySql::gridRekeyOfAPrivilegeIsOneChange_data()
{
    QTest::addColumn<bool>("transactions");
    QTest::newRow("in a transaction") << true;
    QTest::newRow("without: the new row first") << false;
}

// A new user on a privilege changes its key, and the trigger refuses the row under the new key.
// With transactions the old row comes back by rollback. Without them it survives only if the new
// row is written before the old one is deleted; the other order would lose the privilege of CLERK.
void tst_SecuritySql::gridRekeyOfAPrivilegeIsOneChange()
{
    QFETCH(bool, transactions);
    SetTransactions(transactions);
    QString path;
    const QString dsn = NewDataSource(&path);
    DirectCatalog direct(path);
    direct.ExecScript("CREATE TRIGGER BLOCK BEFORE INSERT ON KX_TBLPRV WHEN NEW.USER_NAME = 'JÖRG' "
                      "BEGIN SELECT RAISE(ABORT, 'blocked'); END;");
    const QStringList before = direct.Dump();
    ScriptedResponder responder;
    responder.Answer(ErrorResponder::Ignore);
    QVERIFY(!PrivilegeSql::CommitTableGridRow(Connections().Item(dsn)->db(),
                                              {"SALES", "ORDERS", "JÖRG", {true, true, true, true}, ""}, "CLERK", true,
                                              "frmTBLPRVs.EnterCell"));
    QCOMPARE(direct.Dump(), before);
}

// Two kinds of privilege, transactions on or off, and two kinds of key give eight rows. The keys
// travel as int and are cast back to the enum in the test.
void tst_SecuritySql::gridRekeyInOtherCapitalsKeepsThePrivilege_data()
{
    QTest::addColumn<bool>("table");
    QTest::addColumn<bool>("transactions");
    QTest::addColumn<int>("keys");
    for (const bool table : {false, true}) {
        for (const bool transactions : {true, false}) {
            for (const auto keys : {NamesWithoutCase::Keys::Kept, NamesWithoutCase::Keys::Dropped}) {
                QTest::addRow("%s, %s, %s", table ? "table privilege" : "database privilege",
                              transactions ? "in a transaction" : "without transactions",
                              keys == NamesWithoutCase::Keys::Kept ? "keys compared without case" : "no unique key")
                    << table << transactions << int(keys);
            }
        }
    }
}

// A privilege's user changed in the grid to the same name in other
// capitals, on a data source whose "=" ignores case, leaves the row under
// the new spelling, as it does where names compare by their bytes.
void tst_SecuritySql::gridRekeyInOtherCapitalsKeepsThePrivilege()
{
    QFETCH(bool, table);
    QFETCH(bool, transactions);
    QFETCH(int, keys);
    SetTransactions(transactions);
    QString casedPath, path;
    const QString cased = NewDataSource(&casedPath);
    const QString withoutCase = NewDataSource(&path);
    // The file is changed before this test asks Connections for the data source, so the program's
    // connection finds the case-blind catalog from the start.
    NamesWithoutCase::Make(path, NamesWithoutCase::Keys(keys));
    ScriptedResponder responder;

    for (const QString &dsn : {cased, withoutCase}) {
        Database &db = Connections().Item(dsn)->db();
        if (table)
            QVERIFY(PrivilegeSql::CommitTableGridRow(db, {"SALES", "ORDERS", "Clerk", {true, false, true, false}, "it's"},
                                                     "CLERK", true, "frmTBLPRVs.EnterCell"));
        else
            QVERIFY(PrivilegeSql::CommitDatabaseGridRow(
                db, {"Clerk", "SALES", "O'USER", "", {true, false, true, false}, "LOW", "it's"}, "CLERK", true,
                "frmDBPRVs.EnterCell"));
    }

    QCOMPARE(responder.Errors().size(), 0);
    DirectCatalog catalog(path);
    // The two catalogs have to end up alike in full, which also covers columns and rows that the
    // counts below do not look at.
    QCOMPARE(catalog.RawDump(), DirectCatalog(casedPath).RawDump());
    // CLERK has two table privileges in the demo catalog and just the one for ORDERS is changed,
    // so the counts have to be limited to that table.
    const QString privileges = table ? QStringLiteral("KX_TBLPRV WHERE TABLE_NAME = 'ORDERS' AND ")
                                     : QStringLiteral("KX_DBPRV WHERE ");
    // COLLATE BINARY overrides the case-blind comparison of this catalog. Without it, "CLERK"
    // would match the row of "Clerk" and the second count could not be 0.
    QCOMPARE(catalog.Value("SELECT COUNT(*) FROM " + privileges + "DATABASE_NAME = 'SALES' AND USER_NAME = 'Clerk' "
                           "COLLATE BINARY AND REMARKS = 'it''s'"),
             QStringLiteral("1"));
    QCOMPARE(catalog.Value("SELECT COUNT(*) FROM " + privileges + "DATABASE_NAME = 'SALES' AND USER_NAME = 'CLERK' "
                           "COLLATE BINARY"),
             QStringLiteral("0"));
}

// The returned statements are dropped on purpose: building them is enough to make MaskPasswords
// recognise their passwords in a later message. No catalog is needed, as nothing is executed.
void tst_SecuritySql::statementsRememberTheirPasswords()
{
    UserSql::InsertUser({"NEW", "Kx7-Remembered", ""});
    PrivilegeSql::DatabasePrivilege row;
    row.password = "Db9-Remembered";
    PrivilegeSql::UpdateDatabasePrivilege(row);
    QCOMPARE(MaskPasswords("cannot use Kx7-Remembered or Db9-Remembered"),
             QStringLiteral("cannot use ******** or ********"));
}

KX_CORE_TEST_MAIN(tst_SecuritySql)
#include "tst_SecuritySql.moc"
