/*
 * Checks the column statements as text, with names full of apostrophes, and by running them on
 * copies of a demo catalog. The catalog tests share one path: NewDataSource() copies the demo,
 * Connections() opens the copy under its name, and a DirectCatalog on the same file prepares rows
 * or reads back what the statements did. Where a ScriptedResponder is set up, its empty error list
 * at the end shows that no error was reported on the way. The grid tests also switch the
 * Transactions setting and put it back to 1 themselves, as cleanup() just clears the connections.
 */
#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "NamesWithoutCase.h"
#include "ScriptedResponder.h"
#include "SnapshotRows.h"

#include "core/Connections.h"
#include "core/Settings.h"
#include "core/catalog/ColumnSql.h"
#include "core/dao/RuntimeError.h"
#include "core/modDatabase.h"

// The statements of the column editors: their texts, the conversions and
// rules they share, and what they do to a real catalog through the stand-in
// driver, where CUSTOMERS of SALES carries the special column ROWID under
// number 1 beside its ordinary column 1.
class tst_ColumnSql : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void texts_data();
    void texts();
    void rules_data();
    void rules();
    void searchability();
    void nextNumber_data();
    void nextNumber();
    void roundTrip();
    void lookupsCountOrdinaryColumnsByNumber();
    void aNameIsLookedForARowAtATime();
    void gridCommitLeavesTheSpecialColumnAlone_data();
    void gridCommitLeavesTheSpecialColumnAlone();
    void gridRenameInOtherCapitalsKeepsTheColumn_data();
    void gridRenameInOtherCapitalsKeepsTheColumn();
};

namespace {

const QString Db = QStringLiteral("O'HARA");
const QString Table = QStringLiteral("O'BRIEN'S LOG");

// Numbers are held as text too. Scale -2 tests the sign, and the null setFileParameter tests a
// number left blank, which has to reach the catalog as 0.
ColumnSql::Values OddValues()
{
    ColumnSql::Values v;
    v.databaseName = Db;
    v.tableName = Table;
    v.columnNumber = QStringLiteral("3");
    v.columnName = QStringLiteral("D'ARCY");
    v.fieldName = QStringLiteral("MESSAGE");
    v.sqlTypeName = QStringLiteral("VARCHAR");
    v.length = QStringLiteral("40");
    v.precision = QStringLiteral("40");
    v.scale = QStringLiteral("-2");
    v.nullable = QStringLiteral("1");
    v.unsignedAttribute = QStringLiteral("0");
    v.updatable = QStringLiteral("1");
    v.visible = QStringLiteral("1");
    v.money = QStringLiteral("0");
    v.autoIncrement = QStringLiteral("0");
    v.caseSensitive = QStringLiteral("1");
    v.searchable = QStringLiteral("3");
    v.radix = QStringLiteral("10");
    v.defaultValue = QStringLiteral("it's");
    v.remarks = QStringLiteral("Mr O'Brien's column");
    v.setFileParameter = QString();
    v.columnType = QStringLiteral("0");
    v.displayName = QStringLiteral("d'arcy");
    return v;
}

// The demo's CUSTOMERS.CUST_NO column as the grid commits it under a name
// and number typed into its row.
ColumnSql::Values CustomerNumberRow(const QString &number, const QString &name)
{
    // columnType is left unset, yet the committed row has to come out with type 0. The remark
    // marks the row as written by the commit, and its apostrophe tests the quoting once more.
    ColumnSql::Values row;
    row.databaseName = "SALES";
    row.tableName = "CUSTOMERS";
    row.columnNumber = number;
    row.columnName = name;
    row.fieldName = "CUST_NO";
    row.sqlTypeName = "INTEGER";
    row.length = "4";
    row.precision = "10";
    row.scale = "0";
    row.searchable = "2";
    row.remarks = "it's renamed";
    return row;
}

// Gives each call its own copy of the demo catalog and returns the data source name, with the
// file's path in *path. The demo is built once, on the first call, and is then just copied, so one
// test's changes don't reach the next.
QString NewDataSource(QString *path)
{
    static const QString demo = TestFixture::AddDataSource(QStringLiteral("COLUMNS"));
    static int made = 0;
    const QString dsn = QStringLiteral("COLUMNS%1").arg(++made);
    const QString file = TestFixture::AddDataSource(dsn, TestFixture::Catalog::Empty);
    // QFile::copy() doesn't overwrite an existing file, so the empty catalog made for the new name
    // has to go first.
    QFile::remove(file);
    QFile::copy(demo, file);
    *path = file;
    return dsn;
}

const QString Where = QStringLiteral("WHERE DATABASE_NAME = 'O''HARA' AND TABLE_NAME = 'O''BRIEN''S LOG' ");
// Each number is written behind a 0, so a blank value still gives valid SQL: 40 becomes 040, -2
// becomes 0-2, which is -2 again, and the null file parameter becomes a plain 0. The column's
// number, name, field and type are not in the list, so this update can't change them.
const QString SetPart = QStringLiteral(
    "SET SQL_TYPE_NAME = 'VARCHAR', LENGTH = 040, PRECISION = 040, SCALE = 0-2, NULLABLE = 01, "
    "UNSIGNED_ATTRIBUTE = 00, UPDATABLE = 01, VISIBLE = 01, MONEY = 00, AUTO_INCREMENT = 00, CASE_SENSITIVE = 01, "
    "SEARCHABLE = 03, RADIX = 010, DEFAULT_VALUE = 'it''s', REMARKS = 'Mr O''Brien''s column', "
    "SETFILEPARAMETER = 0, DISPLAY_NAME = 'd''arcy' ");

}

void tst_ColumnSql::cleanup() { Connections().Clear(); }

void tst_ColumnSql::texts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("select") << ColumnSql::SelectColumn(Db, Table, "D'ARCY")
                            << "SELECT * FROM KX_COLUMN " + Where + "AND COLUMN_NAME = 'D''ARCY'";
    // This query and the one for the name check leave COLUMN_TYPE out and so see special columns
    // too; the number checks below ask for type 0 and don't.
    QTest::newRow("next number") << ColumnSql::NextColumnNumberQuery(Db, Table)
                                 << "SELECT COLUMN_NUMBER FROM KX_COLUMN " + Where + "ORDER BY COLUMN_NUMBER DESC";
    QTest::newRow("names of the name check") << ColumnSql::ColumnNames(Db, Table).Sql()
                                             << "SELECT COLUMN_NAME FROM KX_COLUMN " + Where;
    QTest::newRow("number in use") << ColumnSql::NumberInUseQuery(Db, Table, 7)
                                   << "SELECT COLUMN_NAME FROM KX_COLUMN " + Where +
                                          "AND COLUMN_TYPE = 0 AND COLUMN_NUMBER = 7";
    // The fourth argument is the column being edited, which may keep its own number without
    // counting as a clash.
    QTest::newRow("number used by another")
        << ColumnSql::NumberInUseQuery(Db, Table, 7, "D'ARCY")
        << "SELECT COLUMN_NAME FROM KX_COLUMN " + Where +
               "AND COLUMN_TYPE = 0 AND COLUMN_NUMBER = 7 AND COLUMN_NAME <> 'D''ARCY'";
    QTest::newRow("fields of the field check") << ColumnSql::MappedFields(Db, Table).Sql()
                                               << "SELECT FIELD_NAME, COLUMN_NAME FROM KX_COLUMN " + Where;
    // The "_" between database and table is a LIKE wildcard, so any single character that
    // separates them in the criteria is accepted.
    QTest::newRow("criteria") << ColumnSql::CriteriaUsesColumnQuery(Db, Table, "D'ARCY")
                              << "SELECT TABLE_NAME FROM KX_TABLE " + Where +
                                     "AND CRITERIA LIKE '%O''HARA_O''BRIEN''S LOG.D''ARCY%'";
    QTest::newRow("field list") << ColumnSql::FieldListQuery("O'BRIEN_LOG")
                                << "SELECT FIELD_NAME FROM KX_FIELD WHERE FILE_NAME = 'O''BRIEN_LOG'";
    QTest::newRow("update") << ColumnSql::UpdateColumn(OddValues(), Db, Table, "D'ARCY")
                            << "UPDATE KX_COLUMN " + SetPart + Where + "AND COLUMN_NAME = 'D''ARCY'";
    QTest::newRow("delete") << ColumnSql::DeleteColumn(Db, Table, "D'ARCY")
                            << "DELETE FROM KX_COLUMN " + Where + "AND COLUMN_NAME = 'D''ARCY'";
    QTest::newRow("grid") << ColumnSql::GridQuery(Db, Table)
                          << "SELECT COLUMN_NUMBER, COLUMN_NAME, DISPLAY_NAME, FIELD_NAME, SQL_TYPE_NAME, LENGTH, "
                             "PRECISION, SCALE, NULLABLE, UNSIGNED_ATTRIBUTE, UPDATABLE, VISIBLE, MONEY, "
                             "AUTO_INCREMENT, CASE_SENSITIVE, SEARCHABLE, RADIX, SETFILEPARAMETER, DEFAULT_VALUE, "
                             "REMARKS FROM KX_COLUMN " +
                                 Where + "AND COLUMN_TYPE = 0 ORDER BY COLUMN_NUMBER";
    // With the key unchanged GridCommit() gives a single statement and needs no field information,
    // hence the empty braces; join() would make a second statement visible. Unlike UpdateColumn(),
    // its condition also holds type 0 and the old number, so a special column isn't hit.
    QTest::newRow("grid update") << ColumnSql::GridCommit(OddValues(), {}, "3", "D'ARCY", false).join("; ")
                                 << "UPDATE KX_COLUMN " + SetPart + Where +
                                        "AND COLUMN_TYPE = 0 AND COLUMN_NUMBER = 3 AND COLUMN_NAME = 'D''ARCY'";
}

void tst_ColumnSql::texts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void tst_ColumnSql::rules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("reserved");
    QTest::addColumn<bool>("governs");
    QTest::newRow("ROWID") << "ROWID" << true << true;
    // Reserved names are compared whole and with case: RowId doesn't match ROWID, and INDEX
    // doesn't match as a part of RELATIVE_INDEX.
    QTest::newRow("RowId") << "RowId" << false << true;
    QTest::newRow("RELATIVE_INDEX") << "RELATIVE_INDEX" << true << true;
    QTest::newRow("two names in one") << "RFA'INDEX_NUMBER" << false << true;
    QTest::newRow("INDEX") << "INDEX" << false << true;
    QTest::newRow("CHAR") << "CHAR" << false << false;
    QTest::newRow("VARCHAR") << "VARCHAR" << false << false;
    QTest::newRow("CHARACTER SET") << "CHARACTER SET" << false << false;
    // In these rows a type governs the values unless it is empty or contains CHAR in capitals.
    // CHARACTER SET contains it, varchar in small letters doesn't.
    QTest::newRow("lower-case char") << "varchar" << false << true;
    QTest::newRow("empty") << "" << false << false;
}

void tst_ColumnSql::rules()
{
    QFETCH(QString, name);
    QFETCH(bool, reserved);
    QFETCH(bool, governs);
    QCOMPARE(ColumnSql::IsReservedName(name), reserved);
    QCOMPARE(ColumnSql::TypeGovernsValues(name), governs);
}

void tst_ColumnSql::searchability()
{
    // Codes 0 to 3 must survive the way to text and back. The codes just outside that range give
    // an empty text, and a text that isn't recognized gives code 0.
    for (int code = 0; code < 4; ++code)
        QCOMPARE(ColumnSql::SearchableCode(ColumnSql::SearchabilityText(code)), code);
    QCOMPARE(ColumnSql::SearchabilityText(2), QStringLiteral("All except LIKE"));
    QCOMPARE(ColumnSql::SearchableCode("searchable"), 0);
    QCOMPARE(ColumnSql::SearchabilityText(4), QString());
    QCOMPARE(ColumnSql::SearchabilityText(-1), QString());
    // A character type without a precision takes its length; others keep theirs.
    QCOMPARE(ColumnSql::PrecisionToInsert("VARCHAR", "30", ""), QStringLiteral("30"));
    // A precision of "0" counts as none, so the length 30 is used, while 12 is kept. The type is
    // compared with case: char isn't taken for a character type, and its precision stays empty.
    QCOMPARE(ColumnSql::PrecisionToInsert("CHAR", "30", "0"), QStringLiteral("30"));
    QCOMPARE(ColumnSql::PrecisionToInsert("CHAR", "30", "12"), QStringLiteral("12"));
    QCOMPARE(ColumnSql::PrecisionToInsert("char", "30", ""), QString());
    QCOMPARE(ColumnSql::PrecisionToInsert("INTEGER", "4", ""), QString());
}

void tst_ColumnSql::nextNumber_data()
{
    QTest::addColumn<QString>("highest");
    QTest::addColumn<bool>("noRow");
    QTest::addColumn<int>("expected");
    // The noRow flag tells the two empty texts apart: no row at all gives 1, while a null number
    // in a row gives no result, shown here as -1. 32767 gives 32768, so the function itself sets
    // no 16-bit limit.
    QTest::newRow("no column") << "" << true << 1;
    QTest::newRow("five") << "5" << false << 6;
    QTest::newRow("at the top") << "32767" << false << 32768;
    QTest::newRow("not a number") << "x" << false << -1;
    QTest::newRow("null") << "" << false << -1;
}

void tst_ColumnSql::nextNumber()
{
    QFETCH(QString, highest);
    QFETCH(bool, noRow);
    QFETCH(int, expected);
    QCOMPARE(ColumnSql::NextColumnNumber(highest, noRow).value_or(-1), expected);
}

void tst_ColumnSql::roundTrip()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    Database &db = Connections().Item(dsn)->db();
    DirectCatalog direct(path);
    ScriptedResponder responder;
    // The field information of KX_COLUMN is needed to build the insert; the update and the delete
    // get by without it.
    const auto fields = modDatabase::FetchFieldInfo(db, QStringLiteral("KX_COLUMN"));
    QVERIFY(fields);

    db.Execute(ColumnSql::InsertColumn(OddValues(), *fields));
    const QString where = QStringLiteral(" WHERE DATABASE_NAME = 'O''HARA' AND COLUMN_NAME = 'D''ARCY'");
    QCOMPARE(direct.Rows("SELECT * FROM KX_COLUMN" + where),
             QStringList{"O'HARA|O'BRIEN'S LOG|3|D'ARCY|MESSAGE|VARCHAR|40|40|-2|1|0|1|1|0|0|1|3|10|it's|"
                         "Mr O'Brien's column|0|0|d'arcy"});
    QVERIFY(!db.OpenRecordset(ColumnSql::SelectColumn(Db, Table, "D'ARCY")).EOF_());

    // Four values differ from the stored row, but just two may arrive: length 40 becomes 30 and
    // searchable 3 becomes 1. UpdateColumn() passes over number 9 and field OTHER.
    ColumnSql::Values changed = OddValues();
    changed.columnNumber = QStringLiteral("9");
    changed.fieldName = QStringLiteral("OTHER");
    changed.length = QStringLiteral("30");
    changed.searchable = QStringLiteral("1");
    db.Execute(ColumnSql::UpdateColumn(changed, Db, Table, "D'ARCY"));
    // The number and the field belong to the key and stay.
    QCOMPARE(direct.Rows("SELECT * FROM KX_COLUMN" + where),
             QStringList{"O'HARA|O'BRIEN'S LOG|3|D'ARCY|MESSAGE|VARCHAR|30|40|-2|1|0|1|1|0|0|1|1|10|it's|"
                         "Mr O'Brien's column|0|0|d'arcy"});

    // Numbers stand unquoted in the SQL, so text that isn't a number has to be refused while the
    // statement is built, before there is anything to execute.
    changed.length = QStringLiteral("1; DROP TABLE KX_COLUMN");
    QVERIFY_THROWS_EXCEPTION(RuntimeError, ColumnSql::UpdateColumn(changed, Db, Table, "D'ARCY"));

    db.Execute(ColumnSql::DeleteColumn(Db, Table, "D'ARCY"));
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_COLUMN" + where), QStringLiteral("0"));
    // The demo has two other columns under O'HARA, and the delete has to leave them.
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'O''HARA'"), QStringLiteral("2"));
    QCOMPARE(responder.Errors().size(), 0);
}

void tst_ColumnSql::lookupsCountOrdinaryColumnsByNumber()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    Database &db = Connections().Item(dsn)->db();
    DirectCatalog direct(path);
    // Reads COLUMN_NAME from each row, so the field list query further down has to be given that
    // alias first.
    const auto namesOf = [](Recordset rs) {
        QStringList found;
        for (; !rs.EOF_(); rs.MoveNext())
            found << rs.Fields("COLUMN_NAME").Text();
        return found;
    };
    const auto names = [&](const QString &sql) { return namesOf(db.OpenRecordset(sql)); };
    // ROWID shares number 1 with CUST_NO and is no clash.
    QCOMPARE(names(ColumnSql::NumberInUseQuery("SALES", "CUSTOMERS", 1)), QStringList{"CUST_NO"});
    QCOMPARE(names(ColumnSql::NumberInUseQuery("SALES", "CUSTOMERS", 1, "CUST_NO")), QStringList());
    QCOMPARE(names(ColumnSql::NumberInUseQuery("SALES", "CUSTOMERS", 2, "CUST_NO")), QStringList{"CUST_NAME"});
    // Names and fields count for every column type, in any letter case, as
    // the tree tells names apart.
    const NameListing columns = ColumnSql::ColumnNames("SALES", "CUSTOMERS");
    QCOMPARE(namesOf(columns.Holding(db, "ROWID")), QStringList{"ROWID"});
    QCOMPARE(namesOf(columns.Holding(db, "rowid")), QStringList{"ROWID"});
    // The third argument names a column that doesn't count, so a column can be respelled in other
    // capitals without clashing with itself.
    QCOMPARE(namesOf(columns.Holding(db, "rowid", "ROWID")), QStringList());
    QCOMPARE(namesOf(ColumnSql::MappedFields("SALES", "CUSTOMERS").Holding(db, "CITY")), QStringList{"CITY"});
    QCOMPARE(namesOf(ColumnSql::MappedFields("SALES", "CUSTOMERS").Holding(db, "City")), QStringList{"CITY"});
    QCOMPARE(namesOf(ColumnSql::MappedFields("SALES", "ORDERS").Holding(db, "CITY")), QStringList());
    // The grid lists the ordinary columns in their order.
    QCOMPARE(names(ColumnSql::GridQuery("SALES", "CUSTOMERS")),
             QStringList({"CUST_NO", "CUST_NAME", "CITY", "OPENED", "CREDIT"}));
    // The highest number comes first, so reading one row is enough: 5, from which
    // NextColumnNumber() would make 6.
    QCOMPARE(db.OpenRecordset(ColumnSql::NextColumnNumberQuery("SALES", "CUSTOMERS")).Fields("COLUMN_NUMBER").Text(),
             QStringLiteral("5"));
    // The criteria question: the "_" between the names matches any character.
    direct.Exec("UPDATE KX_TABLE SET CRITERIA = 'SALES-ORDERS.AMOUNT > 0' WHERE TABLE_NAME = 'ORDERS'");
    // The pattern %SALES_ORDERS.AMOUNT% finds SALES-ORDERS.AMOUNT. The query looks in the criteria
    // of the given table itself, so asking for CUSTOMERS doesn't find what stands in the row of
    // ORDERS.
    QVERIFY(!db.OpenRecordset(ColumnSql::CriteriaUsesColumnQuery("SALES", "ORDERS", "AMOUNT")).EOF_());
    QVERIFY(db.OpenRecordset(ColumnSql::CriteriaUsesColumnQuery("SALES", "ORDERS", "CUST_NO")).EOF_());
    QVERIFY(db.OpenRecordset(ColumnSql::CriteriaUsesColumnQuery("SALES", "CUSTOMERS", "AMOUNT")).EOF_());
    // The field list comes in the data source's order.
    QStringList fields = names(
        ColumnSql::FieldListQuery("ORDERS").replace("FIELD_NAME FROM", "FIELD_NAME AS COLUMN_NAME FROM"));
    // FieldListQuery() has no ORDER BY, so the names are sorted before they are compared.
    fields.sort();
    QCOMPARE(fields, QStringList({"AMOUNT", "CUST_NO", "ORDER_DATE", "ORDER_NO"}));
}

// Whether a name is taken is asked of a place of thousands as of a small
// one, reading its rows forward: only the rows holding the name are kept.
void tst_ColumnSql::aNameIsLookedForARowAtATime()
{
    // 2500 columns are more than two batches, so a lookup that kept the whole table would go over
    // the limit checked at the end.
    constexpr int Columns = 2500;
    constexpr int Batch = 1000;
    QString path;
    const QString dsn = NewDataSource(&path);
    Database &db = Connections().Item(dsn)->db();
    // arg() fills just the lowest numbered marker, %1, so the %05d parts reach the SQL printf()
    // untouched. The recursion runs from 1 to 2500 and gives the names C00001 to C02500 and the
    // fields F00001 to F02500.
    DirectCatalog(path).ExecScript(
        QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('SALES', 'WIDE');"
                       "WITH RECURSIVE d(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM d WHERE i < %1) "
                       "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, "
                       "COLUMN_TYPE) SELECT 'SALES', 'WIDE', i, printf('C%05d', i), printf('F%05d', i), 0 FROM d;")
            .arg(Columns));
    const NameListing columns = ColumnSql::ColumnNames("SALES", "WIDE");
    const SnapshotRows held;
    QVERIFY(columns.Holds(db, "c02000"));
    QVERIFY(!columns.Holds(db, "c02000", "C02000"));
    // No column has this name, so the answer takes reading the rows to the end.
    QVERIFY(!columns.Holds(db, "C99999"));
    const Recordset found = columns.Holding(db, "c02499");
    QCOMPARE(found.RecordCount(), 1);
    QCOMPARE(found.Fields("COLUMN_NAME").Text(), "C02499");
    QVERIFY(ColumnSql::MappedFields("SALES", "WIDE").Holds(db, "f00001"));
    QVERIFY2(held.Largest() <= Batch,
             qPrintable(QStringLiteral("%1 rows held by %2").arg(held.Largest()).arg(held.LargestQuery())));
}

void tst_ColumnSql::gridCommitLeavesTheSpecialColumnAlone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("keyChanged");
    QTest::addColumn<bool>("transactions");
    // The old key is number 1 and name CUST_NO in each row, and keyChanged is true when the new
    // name or number differs from it. ROWID also has number 1, so a condition on the number alone
    // would hit it too.
    QTest::newRow("update") << "CUST_NO" << "1" << false << true;
    QTest::newRow("rename") << "CUSTOMER_NO" << "1" << true << true;
    QTest::newRow("rename without transactions") << "CUSTOMER_NO" << "1" << true << false;
    QTest::newRow("renumber without transactions") << "CUST_NO" << "9" << true << false;
}

void tst_ColumnSql::gridCommitLeavesTheSpecialColumnAlone()
{
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(bool, keyChanged);
    QFETCH(bool, transactions);
    QString path;
    const QString dsn = NewDataSource(&path);
    Database &db = Connections().Item(dsn)->db();
    DirectCatalog direct(path);
    ScriptedResponder responder;
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), transactions ? 1 : 0);
    const auto fields = modDatabase::FetchFieldInfo(db, QStringLiteral("KX_COLUMN"));
    QVERIFY(fields);
    const QString special = QStringLiteral("SELECT * FROM KX_COLUMN WHERE COLUMN_TYPE <> 0");
    const QStringList specials = direct.Rows(special);

    const ColumnSql::Values row = CustomerNumberRow(number, name);
    QVERIFY(ColumnSql::CommitGridRow(db, row, *fields, "1", "CUST_NO", keyChanged, "tst.EnterCell"));
    // Set back before the comparisons, because a failed QCOMPARE leaves the function at once.
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), 1);

    QCOMPARE(direct.Rows(special), specials);
    QCOMPARE(direct.Rows("SELECT COLUMN_NUMBER, COLUMN_NAME, COLUMN_TYPE, REMARKS FROM KX_COLUMN "
                         "WHERE TABLE_NAME = 'CUSTOMERS' AND FIELD_NAME = 'CUST_NO' AND COLUMN_TYPE = 0"),
             QStringList{number + "|" + name + "|0|it's renamed"});
    // Five ordinary columns and ROWID make 6. A changed key must neither leave the old row behind
    // nor lose one.
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_COLUMN WHERE TABLE_NAME = 'CUSTOMERS'"), QStringLiteral("6"));
    QCOMPARE(responder.Errors().size(), 0);
}

void tst_ColumnSql::gridRenameInOtherCapitalsKeepsTheColumn_data()
{
    QTest::addColumn<bool>("transactions");
    QTest::addColumn<int>("keys");
    // Two settings times two kinds of key make four rows. A unique key compared without case would
    // refuse a second CUST_NO in any spelling; without the key nothing stops it.
    for (const bool transactions : {true, false}) {
        for (const auto keys : {NamesWithoutCase::Keys::Kept, NamesWithoutCase::Keys::Dropped}) {
            QTest::addRow("%s, %s", transactions ? "in a transaction" : "without transactions",
                          keys == NamesWithoutCase::Keys::Kept ? "keys compared without case" : "no unique key")
                << transactions << int(keys);
        }
    }
}

// A column renamed in the grid to the same name in other capitals, on a
// data source whose "=" ignores case, stands under the new spelling, as it
// does where names compare by their bytes.
void tst_ColumnSql::gridRenameInOtherCapitalsKeepsTheColumn()
{
    QFETCH(bool, transactions);
    QFETCH(int, keys);
    // Two copies of the demo get the same commit, and the one that compares names by their bytes
    // is the model for the other.
    QString casedPath, path;
    const QString cased = NewDataSource(&casedPath);
    const QString withoutCase = NewDataSource(&path);
    // On this copy COLUMN_NAME = 'CUST_NO' also finds Cust_No. If the new row were inserted and
    // the old one then deleted by its name, the delete would take both; with the unique key kept,
    // the insert would already fail beside the old row.
    NamesWithoutCase::Make(path, NamesWithoutCase::Keys(keys));
    ScriptedResponder responder;
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), transactions ? 1 : 0);

    for (const QString &dsn : {cased, withoutCase}) {
        Database &db = Connections().Item(dsn)->db();
        const auto fields = modDatabase::FetchFieldInfo(db, QStringLiteral("KX_COLUMN"));
        QVERIFY(fields);
        const ColumnSql::Values row = CustomerNumberRow(QStringLiteral("1"), QStringLiteral("Cust_No"));
        QVERIFY(ColumnSql::CommitGridRow(db, row, *fields, "1", "CUST_NO", true, "tst.EnterCell"));
    }
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), 1);

    QCOMPARE(responder.Errors().size(), 0);
    DirectCatalog catalog(path);
    // Equal dumps just show that both copies ended alike, so the renamed row itself is checked
    // next.
    QCOMPARE(catalog.RawDump(), DirectCatalog(casedPath).RawDump());
    QCOMPARE(catalog.Rows("SELECT COLUMN_NAME, REMARKS FROM KX_COLUMN WHERE TABLE_NAME = 'CUSTOMERS' "
                          "AND FIELD_NAME = 'CUST_NO' AND COLUMN_TYPE = 0"),
             QStringList{"Cust_No|it's renamed"});
}

KX_CORE_TEST_MAIN(tst_ColumnSql)
#include "tst_ColumnSql.moc"
