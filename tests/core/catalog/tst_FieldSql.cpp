/*
 * Checks the SQL that the field editors send to KX_FIELD and KX_COLUMN. The data-driven tests
 * compare texts and parsed numbers without opening a catalog. The others run the statements
 * through Database and read the outcome back through DirectCatalog on the same file, so a mistake
 * in the driver path cannot hide itself. These catalog tests work on a fresh copy of a demo
 * catalog under a data source name of its own, so their writes do not meet. Where a failure is
 * provoked, the answer to the error prompt is queued in ScriptedResponder before the call that
 * fails, and the prompts recorded there are checked afterwards.
 */
#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "ScriptedResponder.h"

#include "core/Connections.h"
#include "core/Settings.h"
#include "core/catalog/FieldSql.h"
#include "core/dao/RuntimeError.h"
#include "core/dao/StatementObserver.h"
#include "core/errors/Prompt.h"
#include "core/modDatabase.h"

// The statements of the field editors: their texts, the numbers they accept,
// and what they do to a real catalog through the stand-in driver.
class tst_FieldSql : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void texts_data();
    void texts();
    void wholeNumbers_data();
    void wholeNumbers();
    void columnLength_data();
    void columnLength();
    void roundTrip();
    void proposalsAndLookups();
    void cascadeTouchesOnlyTextColumnsOfTheField();
    void gridNumberCheckLeavesOutTheRowItself();
    void gridCommitAddsChangesAndRenames_data();
    void gridCommitAddsChangesAndRenames();
    void gridNumberThatIsNoneWritesNothing();
    void renumberFieldsAsOneChange_data();
    void renumberFieldsAsOneChange();
};

namespace {

// The apostrophe has to be doubled in a literal, and the letters beyond ASCII have to survive the
// way through the driver, so one name tests both.
const QString Odd = QStringLiteral("O'NEIL_ZÜRICH€");
const QString OddField = QStringLiteral("D'ARCY");

// The initialisers go by position: file name, number, field name, local type, offset, length,
// precision, scale, encrypted, format, default value, remarks. Offset 12 differs from length 20,
// so a builder that swapped the two would show up in the expected texts. The format is left empty
// and must come out as '' in the statements.
FieldSql::Values OddValues()
{
    return {Odd,
            QStringLiteral("3"),
            OddField,
            QStringLiteral("STRING"),
            QStringLiteral("12"),
            QStringLiteral("20"),
            QStringLiteral("20"),
            QStringLiteral("0"),
            QStringLiteral("2"),
            QString(),
            QStringLiteral("it's"),
            QStringLiteral("Mr O'Neil's field")};
}

// Registers a data source with an empty catalog, then puts a copy of the demo catalog in place of
// its file. The counter gives the names FIELDS1, FIELDS2 and so on. The path is written without a
// check, so a caller must pass a real pointer.
QString NewDataSource(QString *path)
{
    // A function-level static is initialised on the first call, so the demo catalog is built once
    // and later calls just copy its file.
    static const QString demo = TestFixture::AddDataSource(QStringLiteral("FIELDS"));
    static int made = 0;
    const QString dsn = QStringLiteral("FIELDS%1").arg(++made);
    const QString file = TestFixture::AddDataSource(dsn, TestFixture::Catalog::Empty);
    // QFile::copy refuses to overwrite an existing file, so the empty catalog has to go first.
    QFile::remove(file);
    QFile::copy(demo, file);
    *path = file;
    return dsn;
}

// A copy of the demo catalog on a data source of its own, reached through
// the driver and directly.
struct DemoCopy {
    // Members are initialised in the order of their declaration, not of this list. NewDataSource()
    // fills path while dsn is being initialised, and direct then opens that path, so path must
    // stay declared before dsn, and dsn before db and direct.
    DemoCopy() : dsn(NewDataSource(&path)), db(Connections().Item(dsn)->db()), direct(path) {}

    QString path;
    QString dsn;
    // A reference into the connection that Connections() holds. It must not be used after
    // Connections().Clear(), which cleanup() calls once the test function and its locals are gone.
    Database &db;
    DirectCatalog direct;
};

}

// Qt Test runs this after each test function and after each data row, also when the row failed.
void tst_FieldSql::cleanup()
{
    // gridCommitAddsChangesAndRenames() switches transactions off for one of its rows; without
    // this line the tests after it would run with that setting.
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), 1);
    Connections().Clear();
}

// The builders run here, while the rows are made, and texts() merely compares. The texts are
// compared in full, so blanks at the end and the order of columns count as well.
void tst_FieldSql::texts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // Ends in a blank because further conditions or an ORDER BY are appended to it. Expected texts
    // that have no such blank, such as the delete and the name check, are written out in full.
    const QString where = QStringLiteral("WHERE FILE_NAME = 'O''NEIL_ZÜRICH€' ");
    QTest::newRow("select") << FieldSql::SelectField(Odd, OddField)
                            << "SELECT * FROM KX_FIELD " + where + "AND FIELD_NAME = 'D''ARCY'";
    QTest::newRow("next number") << FieldSql::NextFieldNumberQuery(Odd)
                                 << "SELECT FIELD_NUMBER FROM KX_FIELD " + where + "ORDER BY FIELD_NUMBER DESC";
    // The number 3 appears as 03: this builder puts a 0 in front of the digits, while the
    // number-in-use query below writes a bare 7. SQL reads such a literal as decimal, so the value
    // is unchanged.
    QTest::newRow("next offset") << FieldSql::NextOffsetQuery(Odd, 3)
                                 << "SELECT SUM(LENGTH) AS NextOffset FROM KX_FIELD " + where + "AND FIELD_NUMBER < 03";
    QTest::newRow("names of the name check") << FieldSql::FieldNames(Odd).Sql()
                                             << "SELECT FIELD_NAME FROM KX_FIELD WHERE FILE_NAME = 'O''NEIL_ZÜRICH€'";
    QTest::newRow("number in use") << FieldSql::NumberInUseQuery(Odd, 7)
                                   << "SELECT FIELD_NAME FROM KX_FIELD " + where + "AND FIELD_NUMBER = 7";
    // OFFSET is missing from the SET list although the values carry 12, so this statement leaves
    // the stored offset alone. The numbers get a leading 0, so 20 becomes 020 and 0 becomes 00.
    QTest::newRow("update")
        << FieldSql::UpdateField(OddValues())
        << "UPDATE KX_FIELD SET FIELD_NUMBER = 03, LOCAL_TYPE_NAME = 'STRING', LENGTH = 020, PRECISION = 020, "
           "SCALE = 00, ENCRYPTED = 02, FORMAT = '', DEFAULT_VALUE = 'it''s', REMARKS = 'Mr O''Neil''s field' " +
               where + "AND FIELD_NAME = 'D''ARCY'";
    QTest::newRow("delete") << FieldSql::DeleteField(Odd, OddField)
                            << "DELETE FROM KX_FIELD WHERE FILE_NAME = 'O''NEIL_ZÜRICH€' AND FIELD_NAME = 'D''ARCY'";
    QTest::newRow("tables of the file") << FieldSql::TablesUsingFileQuery(Odd)
                                        << "SELECT DATABASE_NAME, TABLE_NAME FROM KX_TABLE "
                                           "WHERE FILE_NAME = 'O''NEIL_ZÜRICH€'";
    QTest::newRow("columns of the field")
        << FieldSql::ColumnsUsingFieldQuery("O'HARA", "O'BRIEN'S LOG", OddField)
        << "SELECT DATABASE_NAME, TABLE_NAME, COLUMN_NAME FROM KX_COLUMN WHERE DATABASE_NAME = 'O''HARA' "
           "AND TABLE_NAME = 'O''BRIEN''S LOG' AND FIELD_NAME = 'D''ARCY'";
    // The length goes into both LENGTH and PRECISION, and the type condition keeps columns other
    // than VARCHAR and CHAR out. A negative length is written as it is, with no 0 before the sign.
    QTest::newRow("cascade") << FieldSql::CascadeLength("O'HARA", "LOG", OddField, -1)
                             << "UPDATE KX_COLUMN SET LENGTH = -1, PRECISION = -1 WHERE DATABASE_NAME = 'O''HARA' "
                                "AND TABLE_NAME = 'LOG' AND FIELD_NAME = 'D''ARCY' "
                                "AND SQL_TYPE_NAME IN ('VARCHAR', 'CHAR') ";
    QTest::newRow("names by number") << FieldSql::FieldNamesQuery(Odd, FieldSql::ListOrder::Number)
                                     << "SELECT FIELD_NAME FROM KX_FIELD " + where + "ORDER BY FIELD_NUMBER ASC";
    QTest::newRow("names by name") << FieldSql::FieldNamesQuery(Odd, FieldSql::ListOrder::Name)
                                   << "SELECT FIELD_NAME FROM KX_FIELD " + where + "ORDER BY FIELD_NAME ASC";
    QTest::newRow("names by offset") << FieldSql::FieldNamesQuery(Odd, FieldSql::ListOrder::Offset)
                                     << "SELECT FIELD_NAME FROM KX_FIELD " + where + "ORDER BY OFFSET ASC";
    const QString gridSelect = "SELECT FIELD_NAME, FIELD_NUMBER, OFFSET, LOCAL_TYPE_NAME, LENGTH, PRECISION, SCALE, "
                               "ENCRYPTED, FORMAT, DEFAULT_VALUE, REMARKS FROM KX_FIELD " + where;
    // The flag picks the sort column: false sorts by name, true by offset. The column list is the
    // same for both.
    QTest::newRow("grid by name") << FieldSql::FieldsGridQuery(Odd, false) << gridSelect + "ORDER BY FIELD_NAME ASC";
    QTest::newRow("grid by offset") << FieldSql::FieldsGridQuery(Odd, true) << gridSelect + "ORDER BY OFFSET ASC";
    QTest::newRow("number used by another field")
        << FieldSql::NumberUsedByOtherQuery(Odd, 7, OddField)
        << "SELECT FIELD_NAME FROM KX_FIELD " + where + "AND FIELD_NUMBER = 7 AND FIELD_NAME <> 'D''ARCY'";
    // The row is found by the stored name OLD'NAME, not by the D'ARCY in the values, and
    // FIELD_NAME is not among the columns set. Unlike UpdateField(), this statement writes OFFSET,
    // and its numbers have no leading 0.
    QTest::newRow("grid update by the stored name")
        << FieldSql::GridUpdateField(OddValues(), "OLD'NAME")
        << "UPDATE KX_FIELD SET FIELD_NUMBER = 3, LOCAL_TYPE_NAME = 'STRING', OFFSET = 12, LENGTH = 20, "
           "PRECISION = 20, SCALE = 0, ENCRYPTED = 2, FORMAT = '', DEFAULT_VALUE = 'it''s', "
           "REMARKS = 'Mr O''Neil''s field' " + where + "AND FIELD_NAME = 'OLD''NAME'";
    QTest::newRow("grid insert of the whole row")
        << FieldSql::GridInsertField(OddValues())
        << "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, LENGTH, PRECISION, "
           "SCALE, ENCRYPTED, FORMAT, DEFAULT_VALUE, REMARKS) VALUES ('O''NEIL_ZÜRICH€', 3, 'D''ARCY', 'STRING', "
           "12, 20, 20, 0, 2, '', 'it''s', 'Mr O''Neil''s field')";
    // Ten becomes 010, which shows that the 0 is a fixed prefix and not padding to two digits.
    QTest::newRow("renumber tenth") << FieldSql::RenumberField(Odd, OddField, 10)
                                    << "UPDATE KX_FIELD SET FIELD_NUMBER = 010 " + where + "AND FIELD_NAME = 'D''ARCY'";
}

void tst_FieldSql::texts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// Both bounds belong to the range: with a low of -32, the text -32 is taken and -33 is refused. In
// refused rows the value column is a filler, as wholeNumbers() does not look at it.
void tst_FieldSql::wholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("value");
    QTest::newRow("inside") << "7" << 1 << 32767 << true << 7;
    QTest::newRow("leading zero") << "07" << 1 << 32767 << true << 7;
    QTest::newRow("negative bound") << "-32" << -32 << 32 << true << -32;
    QTest::newRow("below") << "-33" << -32 << 32 << false << 0;
    QTest::newRow("above") << "32768" << 1 << 32767 << false << 0;
    QTest::newRow("fraction") << "2.5" << 1 << 32767 << false << 0;
    // Empty text is refused even though 0 lies inside the range, so a missing number is not
    // mistaken for zero.
    QTest::newRow("empty") << "" << 0 << 65535 << false << 0;
    QTest::newRow("sign alone") << "-" << -32 << 32 << false << 0;
    QTest::newRow("pasted text") << "12abc" << 0 << 65535 << false << 0;
    QTest::newRow("spaces") << " 12" << 0 << 65535 << false << 0;
    // Twenty digits do not fit a 64-bit integer. The text must be refused, not wrapped or cut to
    // something that happens to lie in the range.
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << 0 << 65535 << false << 0;
}

void tst_FieldSql::wholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(bool, taken);
    QFETCH(int, value);
    const std::optional<int> read = FieldSql::WholeNumber(text, low, high);
    QCOMPARE(read.has_value(), taken);
    // The optional may be read only when it holds a number.
    if (taken)
        QCOMPARE(*read, value);
}

// An expected -1 stands for no result, because columnLength() turns an empty optional into -1.
void tst_FieldSql::columnLength_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("precision");
    QTest::addColumn<int>("expected");
    // This type gives the length less one, 10 - 1 = 9, and the empty precision does no harm
    // because it is not needed here.
    QTest::newRow("abc string") << "ABC-STRING" << "10" << "" << 9;
    // Here the result is the length less two, 10 - 2 = 8. The precision of 99 has no say, or the
    // answer would be 99.
    QTest::newRow("magic memo") << "MAGIC-STRING-MEMO" << "10" << "99" << 8;
    // Other types take the greater of length and precision: 12 out of 8 and 12, and in the next
    // row 40 out of 40 and 30.
    QTest::newRow("precision greater") << "PACKED_DECIMAL" << "8" << "12" << 12;
    QTest::newRow("length greater") << "STRING" << "40" << "30" << 40;
    // In small letters the type falls under the general rule, so 10 and 10 give 10 and not the 9
    // of ABC-STRING.
    QTest::newRow("other case is another type") << "abc-string" << "10" << "10" << 10;
    QTest::newRow("empty precision") << "STRING" << "40" << "" << -1;
    QTest::newRow("beyond 16 bits") << "STRING" << "40000" << "1" << -1;
    // The length itself still fits 16 bits, but one less is -32769, which does not. The limit
    // therefore applies to the result as well.
    QTest::newRow("below 16 bits") << "ABC-STRING" << "-32768" << "" << -1;
}

void tst_FieldSql::columnLength()
{
    QFETCH(QString, type);
    QFETCH(QString, length);
    QFETCH(QString, precision);
    QFETCH(int, expected);
    const std::optional<int> p = FieldSql::ColumnLength(type, length, precision);
    QCOMPARE(p.value_or(-1), expected);
}

// Takes one field through insert, select, update and delete, and reads the table directly after
// each write.
void tst_FieldSql::roundTrip()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    Database &db = Connections().Item(dsn)->db();
    DirectCatalog direct(path);
    ScriptedResponder responder;
    // InsertField() needs the column descriptions of KX_FIELD, which are read from the catalog at
    // hand.
    const auto fields = modDatabase::FetchFieldInfo(db, QStringLiteral("KX_FIELD"));
    QVERIFY(fields);

    db.Execute(FieldSql::InsertField(OddValues(), *fields));
    const QString where = QStringLiteral(" WHERE FILE_NAME = 'O''NEIL_ZÜRICH€'");
    QCOMPARE(direct.Rows("SELECT * FROM KX_FIELD" + where),
             QStringList{"O'NEIL_ZÜRICH€|3|D'ARCY|STRING|12|20|20|0|2||it's|Mr O'Neil's field"});
    QVERIFY(!db.OpenRecordset(FieldSql::SelectField(Odd, OddField)).EOF_());

    // The offset is changed to 999 on purpose: the row read back must still say 12, while number,
    // length and format take their new values.
    FieldSql::Values changed = OddValues();
    changed.fieldNumber = QStringLiteral("4");
    changed.offset = QStringLiteral("999");
    changed.length = QStringLiteral("30");
    changed.format = QStringLiteral("YY'MM");
    db.Execute(FieldSql::UpdateField(changed));
    // The offset is the key's and stays.
    QCOMPARE(direct.Rows("SELECT * FROM KX_FIELD" + where),
             QStringList{"O'NEIL_ZÜRICH€|4|D'ARCY|STRING|12|30|20|0|2|YY'MM|it's|Mr O'Neil's field"});

    // A number that is no number never reaches the statement.
    changed.length = QStringLiteral("1; DROP TABLE KX_FIELD");
    // The exception comes while the text is being built, so nothing reaches Execute() and the row
    // stays for the delete below.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, FieldSql::UpdateField(changed));

    db.Execute(FieldSql::DeleteField(Odd, OddField));
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_FIELD" + where), QStringLiteral("0"));
    QCOMPARE(responder.Errors().size(), 0);
}

// The three fields have the numbers 1, 2 and 5 and the lengths 4, 6 and 8. The gap at 3 and 4
// separates the highest number from the count of fields.
void tst_FieldSql::proposalsAndLookups()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    Database &db = Connections().Item(dsn)->db();
    DirectCatalog direct(path);
    direct.ExecScript("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) VALUES "
                      "('O''NEIL_ZÜRICH€', 1, 'A', 0, 4), ('O''NEIL_ZÜRICH€', 2, 'B', 4, 6), "
                      "('O''NEIL_ZÜRICH€', 5, 'C', 10, 8);");
    // The query sorts downwards, so its first row holds the highest number in use, 5, and not the
    // next free one.
    QCOMPARE(db.OpenRecordset(FieldSql::NextFieldNumberQuery(Odd)).Fields("FIELD_NUMBER").Text(), QStringLiteral("5"));
    // Below number 3 lie the lengths 4 and 6, which gives offset 10. Below 6 lie all three, which
    // gives 18.
    QCOMPARE(db.OpenRecordset(FieldSql::NextOffsetQuery(Odd, 3)).Fields("NextOffset").Text(), QStringLiteral("10"));
    QCOMPARE(db.OpenRecordset(FieldSql::NextOffsetQuery(Odd, 6)).Fields("NextOffset").Text(), QStringLiteral("18"));
    // No field has a number below 1, and SUM over no rows is Null and not 0. Whoever reads
    // NextOffset must be ready for that.
    QVERIFY(db.OpenRecordset(FieldSql::NextOffsetQuery(Odd, 1)).Fields("NextOffset").Value().isNull());
    // A name is taken in any letter case, as the tree tells names apart.
    QVERIFY(FieldSql::FieldNames(Odd).Holds(db, "B"));
    QVERIFY(FieldSql::FieldNames(Odd).Holds(db, "b"));
    // The third argument is the name to leave out of the check. It too is compared without regard
    // to letter case, so B does not collide with its own new spelling b.
    QVERIFY(!FieldSql::FieldNames(Odd).Holds(db, "b", "B"));
    QVERIFY(!db.OpenRecordset(FieldSql::NumberInUseQuery(Odd, 5)).EOF_());
    QVERIFY(db.OpenRecordset(FieldSql::NumberInUseQuery(Odd, 3)).EOF_());
    // Another file's fields do not count.
    QVERIFY(!FieldSql::FieldNames(Odd).Holds(db, "CUST_NO"));

    // Sorted by name, the list begins with CITY; in the order of the field numbers it would begin
    // with CUST_NO.
    Recordset byOffset = db.OpenRecordset(FieldSql::FieldNamesQuery("CUSTOMER", FieldSql::ListOrder::Name));
    QStringList names;
    for (; !byOffset.EOF_(); byOffset.MoveNext())
        names << byOffset.Fields("FIELD_NAME").Text();
    QCOMPARE(names, QStringList({"CITY", "CREDIT", "CUST_NAME", "CUST_NO", "OPENED"}));
}

// Follows the steps of a length change: find the tables that use the file, then update the mapped
// columns table by table.
void tst_FieldSql::cascadeTouchesOnlyTextColumnsOfTheField()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    Database &db = Connections().Item(dsn)->db();
    DirectCatalog direct(path);
    // CITY of CUSTOMER is mapped by a CHAR column in two databases.
    Recordset tables = db.OpenRecordset(FieldSql::TablesUsingFileQuery("CUSTOMER"));
    QStringList seen;
    for (; !tables.EOF_(); tables.MoveNext()) {
        const QString database = tables.Fields("DATABASE_NAME").Text();
        const QString table = tables.Fields("TABLE_NAME").Text();
        seen << database + "." + table;
        db.Execute(FieldSql::CascadeLength(database, table, "CITY", 35));
        // OPENED gets the same update as CITY, and nothing but the type condition in the statement
        // keeps its length from changing.
        db.Execute(FieldSql::CascadeLength(database, table, "OPENED", 35));
    }
    // Makes sure the loop ran for both tables. Had the query found none, the untouched OPENED
    // column below would prove nothing.
    QCOMPARE(seen.size(), 2);
    QCOMPARE(direct.Rows("SELECT DATABASE_NAME, LENGTH, PRECISION FROM KX_COLUMN WHERE FIELD_NAME = 'CITY' "
                         "ORDER BY DATABASE_NAME"),
             QStringList({"MÜNCHEN|35|35", "SALES|35|35"}));
    // A DATE column keeps its length.
    QCOMPARE(direct.Value("SELECT LENGTH FROM KX_COLUMN WHERE FIELD_NAME = 'OPENED'"), QStringLiteral("6"));
}

// CITY holds number 3 in CUSTOMER. Asked on behalf of CITY the number is free, while asked for
// CUST_NO the query names CITY as its holder.
void tst_FieldSql::gridNumberCheckLeavesOutTheRowItself()
{
    DemoCopy demo;
    Database &db = demo.db;
    QVERIFY(db.OpenRecordset(FieldSql::NumberUsedByOtherQuery("CUSTOMER", 3, "CITY")).EOF_());
    QCOMPARE(db.OpenRecordset(FieldSql::NumberUsedByOtherQuery("CUSTOMER", 3, "CUST_NO")).Fields("FIELD_NAME").Text(),
             QStringLiteral("CITY"));
    QCOMPARE(db.OpenRecordset(FieldSql::NumberUsedByOtherQuery("CUSTOMER", 3, "")).Fields("FIELD_NAME").Text(),
             QStringLiteral("CITY"));
}

// The outcome must be the same in both modes, so the rows differ in the setting alone.
void tst_FieldSql::gridCommitAddsChangesAndRenames_data()
{
    QTest::addColumn<bool>("transactions");
    QTest::newRow("with transactions") << true;
    QTest::newRow("without transactions") << false;
}

// A rename in the grid carries the new name into the columns that map the
// field, with the offset the row gives.
void tst_FieldSql::gridCommitAddsChangesAndRenames()
{
    QFETCH(bool, transactions);
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), transactions ? 1 : 0);
    DemoCopy demo;
    Database &db = demo.db;
    DirectCatalog &direct = demo.direct;
    ScriptedResponder responder;
    const QString routine = QStringLiteral("test.EnterCell");
    const QString where = QStringLiteral(" WHERE FILE_NAME = 'O''NEIL_ZÜRICH€'");

    FieldSql::Values row = OddValues();
    // The stored name and the flag after the row choose the work: no stored name with true adds
    // the row, a stored name with false updates it in place, and a stored name with true gives the
    // row a new key.
    QVERIFY(FieldSql::CommitGridRow(db, demo.dsn, row, QString(), true, routine));
    QCOMPARE(direct.Rows("SELECT * FROM KX_FIELD" + where),
             QStringList{"O'NEIL_ZÜRICH€|3|D'ARCY|STRING|12|20|20|0|2||it's|Mr O'Neil's field"});

    row.fieldNumber = QStringLiteral("7");
    // The grid writes the offset, so 102 must arrive here, whereas UpdateField() would have left
    // 12. The scale may be negative.
    row.offset = QStringLiteral("102");
    row.scale = QStringLiteral("-2");
    QVERIFY(FieldSql::CommitGridRow(db, demo.dsn, row, OddField, false, routine));
    QCOMPARE(direct.Rows("SELECT * FROM KX_FIELD" + where),
             QStringList{"O'NEIL_ZÜRICH€|7|D'ARCY|STRING|102|20|20|-2|2||it's|Mr O'Neil's field"});

    FieldSql::Values city = OddValues();
    city.fileName = QStringLiteral("CUSTOMER");
    city.fieldName = QStringLiteral("STÄDT'S");
    // After the rename the row under CITY is gone and the one under the new name has offset 12,
    // taken from the values passed in. The two columns that mapped CITY, one in each database,
    // follow to the new name.
    QVERIFY(FieldSql::CommitGridRow(db, demo.dsn, city, "CITY", true, routine));
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_FIELD WHERE FIELD_NAME = 'CITY'"), QStringLiteral("0"));
    QCOMPARE(direct.Value("SELECT OFFSET FROM KX_FIELD WHERE FIELD_NAME = 'STÄDT''S'"), QStringLiteral("12"));
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_COLUMN WHERE FIELD_NAME = 'CITY'"), QStringLiteral("0"));
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_COLUMN WHERE FIELD_NAME = 'STÄDT''S'"), QStringLiteral("2"));
    QCOMPARE(responder.Errors().size(), 0);
}

// A length that is no number is tried on the builders, on an update in place and on a rename. None
// of them may change the catalog.
void tst_FieldSql::gridNumberThatIsNoneWritesNothing()
{
    DemoCopy demo;
    Database &db = demo.db;
    ScriptedResponder responder;
    const QStringList before = demo.direct.Dump();

    FieldSql::Values row = OddValues();
    row.fileName = QStringLiteral("CUSTOMER");
    row.fieldName = QStringLiteral("CITY");
    row.length = QStringLiteral("1; DROP TABLE KX_FIELD");
    QVERIFY_THROWS_EXCEPTION(RuntimeError, FieldSql::GridUpdateField(row, "CITY"));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, FieldSql::GridInsertField(row));
    // The commit turns the exception into an error prompt. The answer has to be queued before the
    // call, and Ignore makes the commit return false.
    responder.Answer(Prompt::Ignore);
    QVERIFY(!FieldSql::CommitGridRow(db, demo.dsn, row, "CITY", false, "test.EnterCell"));
    responder.Answer(Prompt::Ignore);
    QVERIFY(!FieldSql::CommitGridRow(db, demo.dsn, row, "CUST_NO", true, "test.EnterCell"));
    QCOMPARE(responder.Errors().size(), 2);
    // The whole catalog is compared, so a rename that had removed CUST_NO before it failed would
    // be noticed.
    QCOMPARE(demo.direct.Dump(), before);
}

// An answer of -1 means that no failure is arranged. The new numbers are the places in the order
// passed in, counted from 1: OPENED comes first and gets 1, CUST_NAME comes fifth and gets 5.
void tst_FieldSql::renumberFieldsAsOneChange_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("numbers");
    const QStringList old{"1|CUST_NO", "2|CUST_NAME", "3|CITY", "4|OPENED", "5|CREDIT"};
    const QStringList renumbered{"1|OPENED", "2|CUST_NO", "3|CITY", "4|CREDIT", "5|CUST_NAME"};
    QTest::newRow("every field written") << -1 << renumbered;
    QTest::newRow("a failure retried") << int(Prompt::Retry) << renumbered;
    QTest::newRow("a failure ignored") << int(Prompt::Ignore) << old;
}

// The fields take their places in the order given as one change: a failure
// names the field's own UPDATE, Retry writes that field again and goes on,
// Ignore leaves every field with its old number.
void tst_FieldSql::renumberFieldsAsOneChange()
{
    QFETCH(int, answer);
    QFETCH(QStringList, numbers);
    DemoCopy demo;
    ScriptedResponder responder;
    // Columns 1 and 3 of KX_FIELD are the file name and the field name, which gives a fixed order
    // for comparing the other files' fields before and after.
    const QStringList others = demo.direct.Rows("SELECT * FROM KX_FIELD WHERE FILE_NAME <> 'CUSTOMER' ORDER BY 1, 3");
    // RAISE(FAIL) stops the statement but keeps what it has done so far, so the row in TRIES stays
    // and the trigger's condition no longer holds on a second write. With ABORT that row would be
    // undone and a retry would fail again.
    if (answer >= 0) {
        // CITY's first write fails; the failure leaves its try behind.
        demo.direct.ExecScript("CREATE TABLE TRIES (N INTEGER);"
                               "CREATE TRIGGER BLOCK BEFORE UPDATE ON KX_FIELD WHEN NEW.FIELD_NAME = 'CITY' "
                               "AND (SELECT COUNT(*) FROM TRIES) = 0 "
                               "BEGIN INSERT INTO TRIES VALUES (1); SELECT RAISE(FAIL, 'blocked here'); END;");
        responder.Answer(answer);
    }
    QStringList told;
    const QStringList order{"OPENED", "CUST_NO", "CITY", "CREDIT", "CUST_NAME"};
    QStringList prepared;
    StatementObserver::WatchPreparing([&](const QString &sql) { prepared << sql; });
    // The result is false just for Ignore; a retried failure still counts as success.
    QCOMPARE(FieldSql::RenumberFields(demo.db, "frmFieldReorder.cmdOK_Click", "CUSTOMER", order,
                                      [&](const QString &field) { told << field; }),
             answer != int(Prompt::Ignore));
    // Takes the observer off again, since its lambda refers to the local list prepared and must
    // not be called once the test has returned.
    StatementObserver::WatchPreparing({});
    // One UPDATE, parsed once, numbers every field, a retried one too.
    QCOMPARE(prepared, QStringList{"UPDATE KX_FIELD SET FIELD_NUMBER = ? WHERE FILE_NAME = ? AND FIELD_NAME = ?"});
    QCOMPARE(demo.direct.Rows("SELECT FIELD_NUMBER, FIELD_NAME FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER' "
                              "ORDER BY FIELD_NUMBER"),
             numbers);
    QCOMPARE(demo.direct.Rows("SELECT * FROM KX_FIELD WHERE FILE_NAME <> 'CUSTOMER' ORDER BY 1, 3"), others);
    // CITY is third in the order and is told although its write fails, so with Ignore the list
    // ends after three names. A retry does not tell the field a second time.
    QCOMPARE(told, answer == int(Prompt::Ignore) ? order.mid(0, 3) : order);
    QCOMPARE(responder.Errors().size(), answer >= 0 ? 1 : 0);
    if (answer >= 0) {
        QCOMPARE(responder.Errors().first().routine, QStringLiteral("frmFieldReorder.cmdOK_Click"));
        // The prompt shows the statement with its values filled in, CITY at place 3 as 03,
        // although the one prepared has placeholders.
        QCOMPARE(responder.Errors().first().additional,
                 QStringLiteral("UPDATE KX_FIELD SET FIELD_NUMBER = 03 WHERE FILE_NAME = 'CUSTOMER' "
                                "AND FIELD_NAME = 'CITY'"));
    }
}

KX_CORE_TEST_MAIN(tst_FieldSql)
#include "tst_FieldSql.moc"
