/*
 * Checks the helpers that turn values into SQL text, describe a table's columns, look up a table's
 * file and propose free names, over a real fixture catalog. The statements under test run through
 * db_, while a DirectCatalog opened on path_, the same file, writes rows beforehand, reads results
 * back and clears them away. That one catalog serves the whole class, so a test that adds rows
 * deletes them again, or later tests would meet names they take to be free. The databases in
 * unreadable_ serve only the tests that a description reads no row.
 */
#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "SnapshotRows.h"
#include "ScriptedResponder.h"
#include "UnreadableRows.h"
#include "core/dao/ProgramErrors.h"

#include "core/CatalogSchema.h"
#include "core/ODBCWorkspace.h"
#include "core/dao/FieldType.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/CallStack.h"
#include "core/modDatabase.h"

#include <map>
#include <utility>

// The helpers through which catalog values reach SQL text, over a real
// fixture catalog.
class tst_modDatabase : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once, before the first test. A slot ending in _data supplies the
    // rows for the slot of the same name without the ending, which then runs once per row.
    void initTestCase();
    void sqlQuote_data();
    void sqlQuote();
    void numbers_data();
    void numbers();
    void refusedNumbers_data();
    void refusedNumbers();
    void buildInsertRoundTrips();
    void buildInsertRefusesWhatItCannotWrite();
    void buildDelete();
    void fieldInfoMatchesTheSchema_data();
    void fieldInfoMatchesTheSchema();
    void fieldInfoOfAMissingTable();
    void fieldInfoReadsNoRow_data();
    void fieldInfoReadsNoRow();
    void fieldMaxLen_data();
    void fieldMaxLen();
    void getTableFile_data();
    void getTableFile();
    void uniqueName_data();
    void uniqueName();
    void uniqueNameNeedsTheNamesColumn();
    void uniqueNameHoldsOnlyTheNamesACandidateCouldBe();

private:
    // Opened once in initTestCase and shared by the tests, so a row left behind through it stays
    // visible to the tests that follow.
    std::unique_ptr<Database> db_;
    // The catalog file behind db_, which lets a DirectCatalog work on the same rows without
    // passing through the code under test.
    QString path_;
    // The same demo catalog, none of whose catalog tables' rows can be read,
    // behind a driver that describes a statement before it runs, behind
    // drivers that tell nothing or refuse until it has run, and behind one
    // that tells nothing even then.
    std::map<QString, std::unique_ptr<Database>> unreadable_;
};

namespace {

// Every catalog table, the type catalogs' included.
const QStringList EveryCatalogTable{CatalogSchema::KX_FILE,   CatalogSchema::KX_FIELD,  CatalogSchema::KX_DB,
                                    CatalogSchema::KX_TABLE,  CatalogSchema::KX_COLUMN, CatalogSchema::KX_USER,
                                    CatalogSchema::KX_DBPRV,  CatalogSchema::KX_TBLPRV, CatalogSchema::KX_SQLDT,
                                    CatalogSchema::KX_LOCDT,  CatalogSchema::KX_DRIVER};

// The names of a catalog table's name column, as a query and its column.
QStringList Names(const QString &table, const QString &column)
{
    // Both arguments are filled in together, so %1 is the table and %2 the column although %2
    // comes first: KX_DB and DATABASE_NAME give "SELECT DATABASE_NAME FROM KX_DB". Item 0 is the
    // query and item 1 the column, the order in which uniqueName hands them to NameListing.
    return {QStringLiteral("SELECT %2 FROM %1").arg(table, column), column};
}

}

// Builds the data sources that the tests share. Each has to be registered before OpenDatabase can
// find it by its DSN.
void tst_modDatabase::initTestCase()
{
    path_ = TestFixture::AddDataSource(QStringLiteral("HELPERS"));
    db_ = ODBCWorkspace().OpenDatabase(QStringLiteral("ODBC;DSN=HELPERS;DATABASE=PUBS"));

    // The first of each pair is the DSN, which is also the key in unreadable_. The rows of
    // fieldInfoReadsNoRow_data name these keys, so a name changed here must change there too, or
    // at() throws.
    const std::pair<QString, QString> sources[] = {
        {QStringLiteral("UNREADABLE"), TestFixture::AddDataSource(QStringLiteral("UNREADABLE"))},
        {QStringLiteral("UNREADABLE_NOTHING"),
         TestFixture::AddDataSourceDescribingOnlyRun(QStringLiteral("UNREADABLE_NOTHING"),
                                                     TestFixture::DescribeBeforeRun::Nothing)},
        {QStringLiteral("UNREADABLE_REFUSED"),
         TestFixture::AddDataSourceDescribingOnlyRun(QStringLiteral("UNREADABLE_REFUSED"),
                                                     TestFixture::DescribeBeforeRun::Refused)},
        {QStringLiteral("UNREADABLE_NEVER"),
         TestFixture::AddDataSourceDescribingOnlyRun(QStringLiteral("UNREADABLE_NEVER"),
                                                     TestFixture::DescribeBeforeRun::Never)},
    };
    for (const auto &[dsn, path] : sources) {
        // The rows are spoiled directly in the file, by its path, before the database is opened
        // through the driver.
        DirectCatalog unreadable(path);
        for (const QString &table : EveryCatalogTable)
            UnreadableRows::MakeAll(unreadable, table);
        unreadable_[dsn] = ODBCWorkspace().OpenDatabase(QStringLiteral("ODBC;DSN=%1;DATABASE=PUBS").arg(dsn));
    }
}

void tst_modDatabase::sqlQuote_data()
{
    // A QVariant column lets Null, a text and a number reach SQLQuote as what they are, not
    // already turned into text.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    // An apostrophe is doubled, and the surrounding quotes are not added here: O'BRIEN becomes
    // O''BRIEN.
    QTest::newRow("one apostrophe") << QVariant("O'BRIEN") << "O''BRIEN";
    QTest::newRow("two apostrophes") << QVariant("''") << "''''";
    // Only apostrophes change. Double quotes, brackets, line ends and runs of blanks pass through
    // as they are.
    QTest::newRow("other characters stay") << QVariant("Zürich, (\"a\")\r\n  b") << "Zürich, (\"a\")\r\n  b";
    // An invalid QVariant stands for Null and gives an empty text, not the word NULL.
    QTest::newRow("Null") << QVariant() << "";
    QTest::newRow("a number") << QVariant(12) << "12";
}

void tst_modDatabase::sqlQuote()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(modDatabase::SQLQuote(value), expected);
}

void tst_modDatabase::numbers_data()
{
    // SQLNumber puts a 0 before the text and SQLBareNumber leaves the text alone. Both give a
    // plain 0 for an empty text or Null, so an empty box still yields a valid number.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("prefixed");
    QTest::addColumn<QString>("bare");
    QTest::newRow("empty") << QVariant("") << "0" << "0";
    QTest::newRow("Null") << QVariant() << "0" << "0";
    QTest::newRow("12") << QVariant("12") << "012" << "12";
    // With the 0 in front a sign becomes an operator: 0-5 is a subtraction that SQL evaluates to
    // -5, just as 0+3.25 gives 3.25.
    QTest::newRow("-5") << QVariant("-5") << "0-5" << "-5";
    QTest::newRow("+3.25") << QVariant("+3.25") << "0+3.25" << "+3.25";
    // Here the 0 lands before the decimal point, and 0.5 has the same value as .5.
    QTest::newRow(".5") << QVariant(".5") << "0.5" << ".5";
    QTest::newRow("an integer value") << QVariant(42) << "042" << "42";
}

void tst_modDatabase::numbers()
{
    QFETCH(QVariant, value);
    QFETCH(QString, prefixed);
    QFETCH(QString, bare);
    QCOMPARE(modDatabase::SQLNumber(value), prefixed);
    QCOMPARE(modDatabase::SQLBareNumber(value), bare);
}

void tst_modDatabase::refusedNumbers_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("SQL after a number") << "1 WHERE 1=1 --";
    QTest::newRow("a second statement") << "1); DELETE FROM KX_USER; --";
    QTest::newRow("two points") << "1.2.3";
    QTest::newRow("an exponent") << "1e5";
    QTest::newRow("a sign alone") << "-";
    QTest::newRow("a trailing blank") << "12 ";
    // A pattern that ends in $ would let this through, because $ also matches just before a final
    // line break.
    QTest::newRow("a trailing line break") << "12\n";
    QTest::newRow("hexadecimal") << "0x10";
    // These are digits to Unicode, so a check by character class and not by the range 0 to 9 would
    // accept them.
    QTest::newRow("digits of another script") << "١٢";
}

// IsNumber and both writers must agree on each text: what the first denies, the other two throw
// on.
void tst_modDatabase::refusedNumbers()
{
    QFETCH(QString, value);
    QVERIFY(!modDatabase::IsNumber(value));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, modDatabase::SQLNumber(value));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, modDatabase::SQLBareNumber(value));
    // The macro above checks only the type of the exception, so the call is made once more to look
    // at its number.
    try {
        modDatabase::SQLNumber(value);
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), ProgramError::TypeMismatch);
    }
}

// Compares one statement letter by letter, then runs two more and reads back what the catalog
// holds.
void tst_modDatabase::buildInsertRoundTrips()
{
    // The description gives BuildInsert each column's type, and the type decides the form of the
    // value: FILE_NAME is written as 'ORDERS', in quotes, and RECORD_SIZE as 012, without them.
    const auto fields = modDatabase::FetchFieldInfo(*db_, QStringLiteral("KX_FILE"));
    QVERIFY(fields);
    // The example of a pane with three tagged text boxes.
    QCOMPARE(modDatabase::BuildInsert({{"FILE_NAME", "ORDERS"}, {"RECORD_SIZE", "12"}, {"REMARKS", "o'k"}}, *fields,
                                      QStringLiteral("KX_FILE")),
             QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE, REMARKS) VALUES ('ORDERS', 012, 'o''k')"));

    // The first row tests apostrophes, brackets and a negative number, written as 0-5 and read
    // back as -5. The second tests an empty number, which is stored as 0, and a letter beyond
    // ASCII.
    const QList<modDatabase::ColumnValue> rows[] = {
        {{"FILE_NAME", "O'NEIL'S"}, {"RECORD_SIZE", "-5"}, {"REMARKS", "it's ''quoted'', (a, b)"}},
        {{"FILE_NAME", "EMPTY SIZE"}, {"RECORD_SIZE", ""}, {"OPEN_STRING", "Zürich"}},
    };
    for (const auto &values : rows)
        db_->Execute(modDatabase::BuildInsert(values, *fields, QStringLiteral("KX_FILE")));
    DirectCatalog direct(path_);
    // Rows joins the columns of a row with "|". The read goes straight to the file, so a mistake
    // made in both writing and reading through the driver could not hide itself.
    QCOMPARE(direct.Rows("SELECT FILE_NAME, RECORD_SIZE, REMARKS FROM KX_FILE WHERE FILE_NAME = 'O''NEIL''S'"),
             QStringList{"O'NEIL'S|-5|it's ''quoted'', (a, b)"});
    QCOMPARE(direct.Rows("SELECT RECORD_SIZE, OPEN_STRING FROM KX_FILE WHERE FILE_NAME = 'EMPTY SIZE'"),
             QStringList{"0|Zürich"});
    // Takes out both rows again, since the later tests use the same catalog.
    direct.Exec("DELETE FROM KX_FILE WHERE FILE_NAME IN ('O''NEIL''S', 'EMPTY SIZE')");
}

// Each case must end in its own error number, and the dump of the whole catalog must be the same
// afterwards.
void tst_modDatabase::buildInsertRefusesWhatItCannotWrite()
{
    const auto fields = modDatabase::FetchFieldInfo(*db_, QStringLiteral("KX_FILE"));
    QVERIFY(fields);
    DirectCatalog direct(path_);
    const QStringList before = direct.Dump();

    struct Case {
        QList<modDatabase::ColumnValue> values;
        long number;
    };
    // In order: text that is no number for a number column, a column that the description does not
    // list, and no values at all.
    const Case cases[] = {
        {{{"FILE_NAME", "X"}, {"RECORD_SIZE", "1 WHERE 1=1 --"}}, ProgramError::TypeMismatch},
        {{{"FILE_NAME", "X"}, {"NO_SUCH_COLUMN", "1"}}, 3265},
        {{}, ProgramError::InvalidProcedureCall},
    };
    for (const Case &c : cases) {
        try {
            // The argument is evaluated before the call, so when BuildInsert throws, Execute is
            // never entered and nothing is sent.
            db_->Execute(modDatabase::BuildInsert(c.values, *fields, QStringLiteral("KX_FILE")));
            // Reached only when neither call threw. QFAIL then leaves the test function.
            QFAIL("the INSERT was built");
        } catch (const RuntimeError &error) {
            QCOMPARE(error.Number(), c.number);
        }
    }
    QCOMPARE(direct.Dump(), before);
}

void tst_modDatabase::buildDelete()
{
    QCOMPARE(modDatabase::BuildDelete(QStringLiteral("KX_USER"), QStringLiteral("USER_NAME = 'X'")),
             QStringLiteral("DELETE FROM KX_USER WHERE USER_NAME = 'X'"));
    // The statement is known by its table, never by a look-alike name.
    const QString table = modDatabase::BuildDelete(QStringLiteral("KX_TABLE"), QStringLiteral("TABLE_NAME = 'T'"));
    QVERIFY(modDatabase::IsDeleteFrom(table, QStringLiteral("KX_TABLE")));
    QVERIFY(!modDatabase::IsDeleteFrom(table, QStringLiteral("KX_TBLPRV")));
    // KX_TABLES begins with KX_TABLE, so comparing only the start of the name would wrongly say
    // yes.
    QVERIFY(!modDatabase::IsDeleteFrom(modDatabase::BuildDelete(QStringLiteral("KX_TABLES"), QStringLiteral("1 = 1")),
                                       QStringLiteral("KX_TABLE")));
    // The right table is not enough: the statement must also be a DELETE.
    QVERIFY(!modDatabase::IsDeleteFrom(QStringLiteral("UPDATE KX_TABLE SET REMARKS = '' WHERE 1 = 1"),
                                       QStringLiteral("KX_TABLE")));
    // Without a table name the answer is no, although a test for a mere prefix would succeed on an
    // empty one.
    QVERIFY(!modDatabase::IsDeleteFrom(table, QString()));
}

void tst_modDatabase::fieldInfoMatchesTheSchema_data()
{
    QTest::addColumn<QString>("table");
    // Eight tables, without the type catalogs KX_SQLDT, KX_LOCDT and KX_DRIVER, which
    // fieldInfoReadsNoRow does cover through EveryCatalogTable.
    for (const char *table : {CatalogSchema::KX_FILE, CatalogSchema::KX_FIELD, CatalogSchema::KX_DB,
                              CatalogSchema::KX_TABLE, CatalogSchema::KX_COLUMN, CatalogSchema::KX_USER,
                              CatalogSchema::KX_DBPRV, CatalogSchema::KX_TBLPRV})
        QTest::newRow(table) << QString::fromLatin1(table);
}

void tst_modDatabase::fieldInfoMatchesTheSchema()
{
    QFETCH(QString, table);
    const auto fields = modDatabase::FetchFieldInfo(*db_, table);
    QVERIFY(fields);
    QStringList names;
    for (const auto &field : *fields)
        names << field.name;
    // The order in which the program writes rows is the table's own order.
    QCOMPARE(names, CatalogSchema::Columns(table));
    // The identity columns must be among those described.
    for (const QString &identity : CatalogSchema::Identity(table))
        QVERIFY(names.contains(identity));
}

// A query that fails is put to the responder. Retry runs it again, it fails again, and Ignore then
// ends it with an empty result, hence two recorded errors for one call.
void tst_modDatabase::fieldInfoOfAMissingTable()
{
    ScriptedResponder responder;
    responder.Answer(ErrorResponder::Retry);
    responder.Answer(ErrorResponder::Ignore);
    // Noted before the call, so that the last check can show that the failing path takes off every
    // entry it put on the call stack.
    const int depth = CallStack::Instance().Depth();
    QVERIFY(!modDatabase::FetchFieldInfo(*db_, QStringLiteral("KX_NO_SUCH_TABLE")));
    QCOMPARE(responder.Errors().size(), 2);
    QCOMPARE(responder.Errors().first().routine, QStringLiteral("modDatabase.FetchFieldInfo"));
    QCOMPARE(responder.Errors().first().additional, QStringLiteral("None"));
    QCOMPARE(responder.Errors().first().number, DaoErrorNumber::OdbcCallFailed);
    QCOMPARE(CallStack::Instance().Depth(), depth);
}

void tst_modDatabase::fieldInfoReadsNoRow_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("dsn");
    // False marks the one row in which FetchFieldInfo must fail instead of giving columns.
    QTest::addColumn<bool>("described");
    // Eleven tables on three data sources make 33 rows, and the failing case below makes 34.
    for (const QString &table : EveryCatalogTable) {
        QTest::newRow(qPrintable(table)) << table << "UNREADABLE" << true;
        QTest::addRow("%s, described with no column until run", qPrintable(table))
            << table << "UNREADABLE_NOTHING" << true;
        QTest::addRow("%s, its description refused until run", qPrintable(table))
            << table << "UNREADABLE_REFUSED" << true;
    }
    // A pane without its columns' rules would take any text into its boxes.
    QTest::newRow("KX_TABLE, described with no column even once run: a failure")
        << QString(CatalogSchema::KX_TABLE) << "UNREADABLE_NEVER" << false;
}

// Every catalog table of the demo holds rows: a description that read any
// of them would fail. What it gives is what a snapshot of the whole table
// describes, whether or not the driver can describe a statement before it
// runs; no column at all is a failure.
void tst_modDatabase::fieldInfoReadsNoRow()
{
    QFETCH(QString, table);
    QFETCH(QString, dsn);
    QFETCH(bool, described);
    Database &unreadable = *unreadable_.at(dsn);
    // Shows first that the rows really cannot be read. Without this check the test would also pass
    // on a readable table and prove nothing.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, unreadable.OpenRecordset(QStringLiteral("SELECT * FROM ") + table));
    ScriptedResponder responder;
    if (!described) {
        // Ignore ends the failing call after a single error, which the count below relies on.
        responder.Answer(ErrorResponder::Ignore);
        QVERIFY(!modDatabase::FetchFieldInfo(unreadable, table));
        QCOMPARE(responder.Errors().size(), 1);
        QCOMPARE(responder.Errors().first().routine, QStringLiteral("modDatabase.FetchFieldInfo"));
        QCOMPARE(responder.Errors().first().description,
                 QStringLiteral("The data source describes no column of %1.").arg(table));
        return;
    }
    const auto fields = modDatabase::FetchFieldInfo(unreadable, table);
    // No answer was scripted on this path, and no error may have been recorded: a driver that
    // describes late must not show up as a failure.
    QCOMPARE(responder.Errors().size(), 0);
    QVERIFY(fields);
    // The readable catalog serves as the measure, since its snapshot can be taken of the whole
    // table.
    const FieldInfos read = db_->OpenRecordset(QStringLiteral("SELECT * FROM ") + table).Columns();
    // Comes before the loop because QCOMPARE leaves the function on a difference, which keeps
    // at(i) within range.
    QCOMPARE(fields->size(), read.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        QCOMPARE(fields->at(i).name, read[i].name);
        QCOMPARE(fields->at(i).type, read[i].type);
        QCOMPARE(fields->at(i).size, read[i].size);
    }
}

// A text of 30 gives 30 and a char of 8 gives 8, the column's own size. A memo of 65536 and a
// double of 8 both give 9, so there the size is not what counts.
void tst_modDatabase::fieldMaxLen_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expected");
    QTest::newRow("boolean") << FieldType::Boolean << 1 << 1;
    QTest::newRow("byte") << FieldType::Byte << 1 << 3;
    QTest::newRow("integer") << FieldType::Integer << 2 << 6;
    QTest::newRow("long") << FieldType::Long << 4 << 9;
    QTest::newRow("currency") << FieldType::Currency << 8 << 20;
    QTest::newRow("text of 30") << FieldType::Text << 30 << 30;
    QTest::newRow("char of 8") << FieldType::Char << 8 << 8;
    QTest::newRow("memo") << FieldType::Memo << 65536 << 9;
    QTest::newRow("double") << FieldType::Double << 8 << 9;
}

void tst_modDatabase::fieldMaxLen()
{
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(int, expected);
    QCOMPARE(modDatabase::FieldMaxLen({QStringLiteral("F"), type, size}), expected);
}

void tst_modDatabase::getTableFile_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a table") << "SALES" << "CUSTOMERS" << "CUSTOMER";
    // Both names carry apostrophes, so the lookup must escape the database as well as the table,
    // and the file name must come back with its apostrophe single.
    QTest::newRow("names with apostrophes") << "O'HARA" << "O'BRIEN'S LOG" << "O'BRIEN_LOG";
    // A table that is not found gives an empty text and no error.
    QTest::newRow("no such table") << "SALES" << "NOTHING" << "";
    // Unlike UniqueName, which treats names in other capitals as taken, this lookup finds nothing
    // for "sales" when the row says SALES.
    QTest::newRow("letter case counts") << "sales" << "CUSTOMERS" << "";
}

void tst_modDatabase::getTableFile()
{
    QFETCH(QString, database);
    QFETCH(QString, table);
    QFETCH(QString, expected);
    QCOMPARE(modDatabase::GetTableFile(*db_, database, table), expected);
}

// The rule behind the rows: trailing digits are cut from the base, the remaining stem is proposed
// if it is free, and otherwise the stem with 1, 2, 3 and so on, shortened where the result would
// pass 32 characters.
void tst_modDatabase::uniqueName_data()
{
    // SQL run directly on the catalog before the call. What it inserts must also be covered by the
    // DELETE in uniqueName.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");

    const QStringList db = Names("KX_DB", "DATABASE_NAME");
    const QStringList file = Names("KX_FILE", "FILE_NAME");
    // Only the 9 at the end goes. The 2 inside the name stays, and SALES2_COPY is free as it is.
    QTest::newRow("the stem when it is free") << "" << db << "SALES2_COPY9" << "SALES2_COPY";
    // The old number is not continued: 12 is cut, CUSTOMER is taken by the demo catalog, and
    // counting starts at 1.
    QTest::newRow("trailing digits give way") << "" << file << "CUSTOMER12" << "CUSTOMER1";
    QTest::newRow("numbers count up")
        << "INSERT INTO KX_FILE (FILE_NAME) VALUES ('CUSTOMER1'), ('CUSTOMER2');" << file << "CUSTOMER" << "CUSTOMER3";
    QTest::newRow("a name taken in another case")
        << "INSERT INTO KX_FILE (FILE_NAME) VALUES ('customer1');" << file << "CUSTOMER" << "CUSTOMER2";
    QTest::newRow("apostrophes") << "" << db << "O'HARA" << "O'HARA1";
    // Cutting the digits leaves nothing, and since no database has an empty name, that is the
    // proposal.
    QTest::newRow("digits only try the empty name first") << "" << db << "123" << "";
    // The stem is taken as it stands, and its number 1 in small letters. Folding only ASCII
    // letters would miss the second and propose 1 again.
    QTest::newRow("a name beyond ASCII taken in another case")
        << QStringLiteral(u"INSERT INTO KX_FILE (FILE_NAME) VALUES ('\u00C4RGER'), ('\u00E4rger1');") << file
        << QStringLiteral(u"\u00C4RGER") << QStringLiteral(u"\u00C4RGER2");

    // Names that fill the 32 characters of the name column.
    const QString full = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF";
    const QString almost = full.left(31);
    // Takes the stem of 31 characters and its numbers 1 to 9, each of those exactly 32 long.
    QString taken = QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME) VALUES ('%1');").arg(almost);
    for (int n = 1; n <= 9; ++n)
        taken += QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME) VALUES ('%1%2');").arg(almost).arg(n);
    // Adding 1 to all 32 characters would make 33, so the stem gives up its last one: 31 + 1 = 32.
    QTest::newRow("a stem that fills the column")
        << QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME) VALUES ('%1');").arg(full) << db << full
        << full.left(31) + "1";
    // With 1 to 9 taken the number needs two places: 31 + 2 would be 33, so the stem is cut to 30
    // before 10.
    QTest::newRow("a number that no longer fits behind the stem") << taken << db << almost << almost.left(30) + "10";
    // Cut to make room for the number, the stem ends in a digit of its own.
    const QString innerDigit = QString(30, QLatin1Char('A')) + "1B";
    // The stem of thirty A's and 1B loses its B to make room. The 1 now at its end is kept as part
    // of the stem, so the candidates are A...11, which is taken, and then A...12.
    QTest::newRow("a stem cut before an inner digit")
        << QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME) VALUES ('%1'), ('%2');")
               .arg(innerDigit, QString(30, QLatin1Char('A')) + "11")
        << db << innerDigit << QString(30, QLatin1Char('A')) + "12";

    // The column's size counts characters: a four-byte character is one,
    // though it takes two UTF-16 units, and none is ever cut in half.
    const QString wide = QStringLiteral(u"\U0001F600");
    // Sixteen characters but 32 UTF-16 units: counted in units the name would look full and be
    // cut, while in characters there is room for the 1.
    const QString half = wide.repeated(16);
    const QString whole = wide.repeated(32);
    const QString almostWhole = wide.repeated(31);
    const QString insert = QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME) VALUES ('%1');");
    QString takenWide = insert.arg(almostWhole);
    for (int n = 1; n <= 9; ++n)
        takenWide += insert.arg(almostWhole + QString::number(n));
    QTest::newRow("four-byte characters that fill half the column") << insert.arg(half) << db << half << half + "1";
    QTest::newRow("four-byte characters that fill the column") << insert.arg(whole) << db << whole << almostWhole + "1";
    // The same step from one digit to two as above, in characters of two units each: 30 + 2 = 32.
    QTest::newRow("a number that no longer fits behind four-byte characters")
        << takenWide << db << almostWhole << wide.repeated(30) + "10";
}

void tst_modDatabase::uniqueName()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, names);
    QFETCH(QString, base);
    QFETCH(QString, expected);

    DirectCatalog direct(path_);
    if (!setup.isEmpty())
        direct.Exec(setup);
    const QString name = modDatabase::UniqueName(*db_, NameListing(names.at(0), names.at(1)), base);
    // Clears the rows before the comparisons, because a failed QCOMPARE leaves the function at
    // once and would hand the names on to the next data row.
    direct.Exec(QStringLiteral(u"DELETE FROM KX_DB WHERE DATABASE_NAME LIKE 'ABCDEF%' OR DATABASE_NAME LIKE 'AAAAAAAAAA%' "
                               u"OR DATABASE_NAME LIKE '\U0001F600%'; "
                               u"DELETE FROM KX_FILE WHERE FILE_NAME IN ('CUSTOMER1', 'CUSTOMER2', 'customer1', "
                               u"'\u00C4RGER', '\u00E4rger1');"));
    QCOMPARE(name, expected);
    // toUcs4 gives one entry per code point, so a name of 31 four-byte characters and a digit
    // counts 32, not 63.
    QVERIFY(name.toUcs4().size() <= 32);
    // toUcs4 puts U+FFFD in place of half a surrogate pair, so finding it would mean that a
    // character was cut in two.
    QVERIFY(!name.toUcs4().contains(0xFFFD));
}

// The query returns DATABASE_NAME but the listing asks for NAME. The mismatch must surface as an
// error and not as a listing without names, which would make any proposal look free.
void tst_modDatabase::uniqueNameNeedsTheNamesColumn()
{
    try {
        modDatabase::UniqueName(*db_, NameListing(QStringLiteral("SELECT DATABASE_NAME FROM KX_DB"), "NAME"),
                                QStringLiteral("X"));
        QFAIL("no error");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), ProgramError::ItemNotFound);
    }
}

// A place of thousands of names is read forward: no snapshot of it is
// held, and the proposal is what a whole read of it gives.
void tst_modDatabase::uniqueNameHoldsOnlyTheNamesACandidateCouldBe()
{
    DirectCatalog direct(path_);
    // Writes WIDE1 to WIDE3000, OTHER1 to OTHER3000 and WIDE itself, 6,001 rows, of which only the
    // WIDE ones can clash with a candidate.
    direct.Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                               "INSERT INTO KX_FILE (FILE_NAME) SELECT printf('WIDE%d', i) FROM n "
                               "UNION ALL SELECT printf('OTHER%d', i) FROM n UNION ALL SELECT 'WIDE';"));
    QString name;
    int largest = 0;
    {
        // Lives only around the call under test, so its figure is copied to largest before the
        // block ends.
        SnapshotRows held;
        name = modDatabase::UniqueName(*db_, NameListing(Names("KX_FILE", "FILE_NAME").at(0), "FILE_NAME"),
                                       QStringLiteral("WIDE"));
        largest = held.Largest();
    }
    // Runs before the comparisons, so that a failure does not leave thousands of rows in the
    // shared catalog.
    direct.Exec(QStringLiteral("DELETE FROM KX_FILE WHERE FILE_NAME LIKE 'WIDE%' OR FILE_NAME LIKE 'OTHER%'"));
    // The stem and the numbers 1 to 3000 are taken, which makes 3001 the first free one.
    QCOMPARE(name, QStringLiteral("WIDE3001"));
    QCOMPARE(largest, 0);
}

// The class with Q_OBJECT is declared in a source file and not in a header, so the code that moc
// generates for it is included at the end, after the declaration.
KX_CORE_TEST_MAIN(tst_modDatabase)
#include "tst_modDatabase.moc"
