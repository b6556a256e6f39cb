/*
 * Checks how a file definition, a KX_FILE row with its KX_FIELD rows, becomes one KX_TABLE row and
 * its KX_COLUMN rows. The sizing rules, the name mapping and the statement texts are tested as
 * plain functions. The remaining cases store a definition through direct_, convert it through db_
 * with the Generate helper, and read the new rows back through direct_. The hooks and responder_
 * gather what a run reported, and cleanup checks and empties them between runs. The catalog is
 * kept from case to case, so new definitions need names of their own.
 */
#include "CarriedValues.h"
#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "SnapshotRows.h"
#include "ScriptedResponder.h"

#include "core/Connections.h"
#include "core/dao/DriverText.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/Prompt.h"
#include "core/interchange/FileToTable.h"

using FileToTable::Outcome;

namespace {

using CarriedValues::Carried;

using CarriedValues::Stored;

}

// The table made from a file definition, against a real demo catalog over the
// stand-in driver; rows are checked through the direct handle. Each case
// works on a file and table of its own, so one catalog serves them all.
class tst_FileToTable : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void sizesByLocalType_data();
    void sizesByLocalType();
    void sizesOutOfRangeOrNotWhole_data();
    void sizesOutOfRangeOrNotWhole();
    void columnNames();
    void statementsQuoteEveryName();
    void fileList();

    void createsTableAndColumns();
    void unknownLocalTypeIsSkipped();
    void aFileOfThousandsIsReadAFieldAtATime();
    void nullNumbersAreWrittenNull();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void ignoredFailureLeavesNothing();
    void failedRowShowsItsInsert();
    void hostileNamesChangeNothingElse();
    void oddTextsRoundTripExactly_data();
    void oddTextsRoundTripExactly();
    void numbersAtTheirBoundsRoundTrip_data();
    void numbersAtTheirBoundsRoundTrip();

private:
    // A file of the given fields: name, local type, offset, length, scale.
    struct FieldRow {
        QString name;
        // Goes into AddFile's statement as it stands, while apostrophes in name are doubled, so a
        // local type given here must not contain one.
        QString localType;
        int offset;
        int length;
        int scale;
    };
    void AddFile(const QString &file, const QList<FieldRow> &fields);
    Outcome Generate(const FileToTable::Request &request);
    QStringList Columns(const QString &table);

    // Also part of the message about a skipped field, which unknownLocalTypeIsSkipped compares in
    // full.
    QString dsn_ = QStringLiteral("FILETOTABLE");
    // A second way into the same catalog: what it reads back does not depend on the Database under
    // test.
    std::unique_ptr<DirectCatalog> direct_;
    // Points into the connection found by initTestCase and is not owned here.
    Database *db_ = nullptr;
    // Answers must be queued before the run that fails, as a run asks for them while it is under
    // way.
    ScriptedResponder responder_;
    // One entry for each call of the field hook, in processing order, as "index/count status" with
    // the index counted from 0.
    QStringList statuses_;
    QStringList skipped_;
};

// Qt Test runs this once before the other slots. The mappings added here decide the SQL types that
// later cases expect, such as CHAR for STRING and DECIMAL for SPECIAL-3P.
void tst_FileToTable::initTestCase()
{
    direct_ = std::make_unique<DirectCatalog>(TestFixture::AddDataSource(dsn_));
    // Local types named as the sizing rules know them, mapped onto the
    // demo catalog's SQL types.
    direct_->ExecScript("INSERT OR REPLACE INTO KX_LOCDT (LOCAL_TYPE_NAME, SQL_TYPE_NAME) VALUES ('STRING', 'CHAR');"
                        "INSERT OR REPLACE INTO KX_LOCDT (LOCAL_TYPE_NAME, SQL_TYPE_NAME) VALUES ('ZONED', 'VARCHAR');"
                        "INSERT INTO KX_LOCDT (LOCAL_TYPE_NAME, SQL_TYPE_NAME) VALUES ('NUMERIC', 'NUMERIC');"
                        "INSERT INTO KX_LOCDT (LOCAL_TYPE_NAME, SQL_TYPE_NAME) VALUES ('ABC-STRING', 'VARCHAR');"
                        "INSERT INTO KX_LOCDT (LOCAL_TYPE_NAME, SQL_TYPE_NAME) VALUES ('MAGIC-STRING-MEMO', 'VARCHAR');"
                        "INSERT INTO KX_LOCDT (LOCAL_TYPE_NAME, SQL_TYPE_NAME) VALUES ('SPECIAL-3P', 'DECIMAL');");
    CConnection *connection = Connections().Item(dsn_);
    // QVERIFY leaves the function on failure, so a missing connection is reported here and not
    // dereferenced on the next line.
    QVERIFY(connection);
    db_ = &connection->db();
}

// Qt Test runs this after each test function and, for functions with data, after each row. A run
// that met an error without a scripted answer, or left an answer unused, thus fails at the row
// that caused it.
void tst_FileToTable::cleanup()
{
    QCOMPARE(responder_.Unexpected(), 0);
    QCOMPARE(responder_.Pending(), 0);
    // Tests count on starting from an empty record: ignoredFailureLeavesNothing expects exactly
    // one error after its first run.
    responder_.Reset();
    statuses_.clear();
    skipped_.clear();
}

// Stores a file and its fields, numbered 2, 4, 6 and so on in list order whatever their offsets. A
// column that took its number from the processing order would therefore show up. Default value and
// remarks are d' and r' followed by the field's name, so each field's texts are its own and
// contain an apostrophe.
void tst_FileToTable::AddFile(const QString &file, const QList<FieldRow> &fields)
{
    direct_->Exec(QStringLiteral("INSERT INTO KX_FILE (FILE_NAME) VALUES ('%1')").arg(QString(file).replace("'", "''")));
    int number = 0;
    // Each arg() call fills the lowest marker still left, so the calls have to follow the order %1
    // to %7. The call with two texts fills %3 and %4 together, and a repeated marker such as %3 is
    // filled everywhere at once.
    for (const FieldRow &field : fields)
        direct_->Exec(QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, "
                                     "OFFSET, LENGTH, PRECISION, SCALE, DEFAULT_VALUE, REMARKS) "
                                     "VALUES ('%1', %2, '%3', '%4', %5, %6, 0, %7, 'd''%3', 'r''%3')")
                          .arg(QString(file).replace("'", "''"))
                          .arg(number += 2)
                          .arg(QString(field.name).replace("'", "''"), field.localType)
                          .arg(field.offset)
                          .arg(field.length)
                          .arg(field.scale));
}

// Runs the conversion with hooks that write to statuses_ and skipped_. The routine name given here
// is the one the failure tests expect to find in the reported error.
Outcome tst_FileToTable::Generate(const FileToTable::Request &request)
{
    FileToTable::Hooks hooks;
    hooks.field = [this](const QString &status, int index, int count) {
        statuses_ << QStringLiteral("%1/%2 %3").arg(index).arg(count).arg(status);
    };
    hooks.skipped = [this](const QString &message) { skipped_ << message; };
    return FileToTable::Generate(*db_, request, QStringLiteral("test.Generate"), hooks);
}

// Gives one text per column row, values joined by '|' and a Null shown as <null>, in order of
// column number and not of processing. The table name is put into the query as it is, so callers
// double its apostrophes themselves: WIZ'ONE is asked for as WIZ''ONE.
QStringList tst_FileToTable::Columns(const QString &table)
{
    return direct_->Rows(QStringLiteral("SELECT COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, SQL_TYPE_NAME, LENGTH, "
                                        "PRECISION, SCALE, DEFAULT_VALUE, REMARKS, DISPLAY_NAME, VISIBLE, NULLABLE, "
                                        "UNSIGNED_ATTRIBUTE, MONEY, AUTO_INCREMENT, CASE_SENSITIVE, SEARCHABLE, "
                                        "UPDATABLE, RADIX, SETFILEPARAMETER, COLUMN_TYPE FROM KX_COLUMN "
                                        "WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = '%1' ORDER BY COLUMN_NUMBER")
                             .arg(table));
}

// The sizes read "length/precision" for a field of length 7 and an SQL type of length 4 and
// precision 18. So 7/7 takes both from the field, 7/18 mixes the two sources, and 4/18 takes both
// from the type.
void tst_FileToTable::sizesByLocalType_data()
{
    QTest::addColumn<QString>("localType");
    QTest::addColumn<QString>("sqlType");
    QTest::addColumn<QString>("sizes");
    QTest::newRow("STRING takes the field's length") << "STRING" << "CHAR" << "7/7";
    QTest::newRow("ZONED on VARCHAR: the field's length twice") << "ZONED" << "VARCHAR" << "7/7";
    QTest::newRow("ZONED on another type: its precision") << "ZONED" << "NUMERIC" << "7/18";
    QTest::newRow("ZONED-U") << "ZONED-U" << "INTEGER" << "7/18";
    QTest::newRow("NUMERIC on VARCHAR") << "NUMERIC" << "VARCHAR" << "7/7";
    // Takes the field's length twice although the SQL type is not VARCHAR, unlike ZONED and
    // NUMERIC, where the SQL type decides.
    QTest::newRow("SPECIAL-5P") << "SPECIAL-5P" << "DECIMAL" << "7/7";
    QTest::newRow("ABC-STRING: one less") << "ABC-STRING" << "VARCHAR" << "6/6";
    QTest::newRow("MAGIC-STRING-MEMO: two less") << "MAGIC-STRING-MEMO" << "VARCHAR" << "5/5";
    QTest::newRow("any other name: the SQL type's sizes") << "BINARY_INTEGER" << "INTEGER" << "4/18";
    // In lower case this is no longer the STRING rule, so the name falls through to the type's own
    // sizes.
    QTest::newRow("names compare exactly") << "string" << "CHAR" << "4/18";
    QTest::newRow("varchar compares exactly") << "ZONED" << "varchar" << "7/18";
}

void tst_FileToTable::sizesByLocalType()
{
    QFETCH(QString, localType);
    QFETCH(QString, sqlType);
    QFETCH(QString, sizes);
    // The three numbers differ from one another, and from 7 less one or two, so each result tells
    // which input it came from.
    const FileToTable::Sizes got = FileToTable::SizesFor(localType, 7, sqlType, 4, 18);
    QCOMPARE(got.length.toString() + "/" + got.precision.toString(), sizes);
}

// Sizes have to be whole numbers from -32768 to 32767. The range is checked on the result, after
// any subtraction, and a wrong kind of value raises a different error from a value out of range.
void tst_FileToTable::sizesOutOfRangeOrNotWhole_data()
{
    QTest::addColumn<QString>("localType");
    QTest::addColumn<QVariant>("fieldLength");
    QTest::addColumn<QVariant>("typeLength");
    QTest::addColumn<long>("error");
    QTest::newRow("length beyond 16 bits") << "STRING" << QVariant(32768) << QVariant(4) << ProgramError::Overflow;
    // The field's length itself still fits; taking one away gives -32769, which does not.
    QTest::newRow("one less below 16 bits") << "ABC-STRING" << QVariant(-32768) << QVariant(4) << ProgramError::Overflow;
    // OTHER matches no sizing rule, so the type's 40000 is the length used and the field's
    // harmless 1 plays no part.
    QTest::newRow("type length beyond 16 bits") << "OTHER" << QVariant(1) << QVariant(40000) << ProgramError::Overflow;
    QTest::newRow("a fraction") << "STRING" << QVariant(2.5) << QVariant(4) << ProgramError::TypeMismatch;
    // Text that merely begins with a digit is refused as a whole and not read as 4.
    QTest::newRow("text") << "STRING" << QVariant("4 OR 1=1") << QVariant(4) << ProgramError::TypeMismatch;
}

void tst_FileToTable::sizesOutOfRangeOrNotWhole()
{
    QFETCH(QString, localType);
    QFETCH(QVariant, fieldLength);
    QFETCH(QVariant, typeLength);
    QFETCH(long, error);
    try {
        FileToTable::SizesFor(localType, fieldLength, "CHAR", typeLength, 4);
        // Reached only when the call above returned normally; the macro then records the failure
        // and leaves the function.
        QFAIL("no error raised");
    } catch (const RuntimeError &raised) {
        QCOMPARE(raised.Number(), error);
    }
    // The limits themselves pass, and a Null stays Null.
    QCOMPARE(FileToTable::SizesFor("STRING", 32767, "CHAR", 1, 1).length.toInt(), 32767);
    // -32767 less one is -32768, the lowest value that fits, so this is the last length the
    // ABC-STRING rule accepts.
    QCOMPARE(FileToTable::SizesFor("ABC-STRING", -32767, "CHAR", 1, 1).length.toInt(), -32768);
    // The subtraction must not treat a Null as 0, which would give a length of -1.
    QVERIFY(FileToTable::SizesFor("ABC-STRING", QVariant(), "CHAR", 1, 1).length.isNull());
}

// Each hyphen becomes one underscore: runs are not merged and letter case is kept. Two different
// field names can therefore end as the same column name, as X-1 and X_1 do in
// ignoredFailureLeavesNothing.
void tst_FileToTable::columnNames()
{
    QCOMPARE(FileToTable::ColumnName("CUST-NO"), QStringLiteral("CUST_NO"));
    QCOMPARE(FileToTable::ColumnName("a-b--c_d"), QStringLiteral("a_b__c_d"));
    QCOMPARE(FileToTable::ColumnName("Plain"), QStringLiteral("Plain"));
}

void tst_FileToTable::statementsQuoteEveryName()
{
    QCOMPARE(FileToTable::FieldCountQuery("O'B"),
             QStringLiteral("SELECT COUNT (*) AS COLUMN_COUNT FROM KX_FIELD WHERE FILE_NAME = 'O''B'"));
    QCOMPARE(FileToTable::FieldsQuery("O'B"),
             QStringLiteral("SELECT * FROM KX_FIELD WHERE FILE_NAME = 'O''B' ORDER BY OFFSET, FIELD_NAME"));
    QCOMPARE(FileToTable::LocalTypeQuery("X'"), QStringLiteral("SELECT * FROM KX_LOCDT WHERE LOCAL_TYPE_NAME = 'X'''"));
    // A Null name is looked up as the empty text, so the statement remains valid SQL.
    QCOMPARE(FileToTable::SqlTypeQuery(QVariant()), QStringLiteral("SELECT * FROM KX_SQLDT WHERE SQL_TYPE_NAME = ''"));
    // The letters show the order of the request's members against the INSERT below: file,
    // database, table, display name, file specification, remarks. The braced requests in the later
    // tests follow the same order.
    const FileToTable::Request request{"F'", "D'", "T'", "S'", "P'", "R'"};
    QCOMPARE(FileToTable::InsertTable(request, 12),
             QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME, FILE_SPECIFICATION, "
                            "NUMBER_COLUMNS, REMARKS, DISPLAY_NAME) VALUES ('D''', 'T''', 'TABLE', 'F''', 'P''', 12, "
                            "'R''', 'S''' )"));
}

void tst_FileToTable::fileList()
{
    const QStringList files = direct_->Rows("SELECT FILE_NAME FROM KX_FILE ORDER BY FILE_NAME ASC");
    // Runs the query through db_, the way the program does, and keeps the order of its rows, so
    // the comparison with files checks the sorting too.
    auto listed = [this](bool all) {
        QStringList names;
        for (Recordset rs = db_->OpenRecordset(FileToTable::FileListQuery(all)); !rs.EOF_(); rs.MoveNext())
            names << rs.Fields(0).Text();
        return names;
    };
    QCOMPARE(listed(true), files);
    const QStringList own = listed(false);
    QVERIFY(!own.isEmpty());
    // The short list leaves out thirteen of the catalog's files, KEY and FIELD among them, and
    // keeps CUSTOMER.
    QCOMPARE(files.size() - own.size(), 13);
    QVERIFY(!own.contains("KEY") && !own.contains("FIELD") && own.contains("CUSTOMER"));
}

void tst_FileToTable::createsTableAndColumns()
{
    // Processed by offset, then name; each column keeps its field's number.
    AddFile("WIZ'ONE", {{"CUST-NO", "STRING", 0, 10, 0},
                        {"AMOUNT", "NUMERIC", 20, 7, 2},
                        {"CODE", "ZONED", 10, 7, 0},
                        {"BODY", "MAGIC-STRING-MEMO", 10, 10, 0},
                        {"TAG", "ABC-STRING", 30, 10, 0},
                        {"PACK", "SPECIAL-3P", 40, 5, 0},
                        {"WHEN", "DATE", 50, 8, 0}});
    // Taken after AddFile, so that only the conversion's own rows count as growth: one table row
    // and seven column rows make the 8 expected at the end.
    const QStringList before = direct_->Dump();
    const FileToTable::Request request{"WIZ'ONE", "SALES", "WIZ'ONE", "Wiz'One", "$DATA/wiz'one", "made 'here'"};
    QCOMPARE(Generate(request), Outcome::Created);

    QCOMPARE(direct_->Rows("SELECT * FROM KX_TABLE WHERE TABLE_NAME = 'WIZ''ONE'"),
             QStringList({"SALES|WIZ'ONE|TABLE|WIZ'ONE|$DATA/wiz'one|7||made 'here'|Wiz'One"}));
    // BODY goes from 10 to 8 and TAG from 10 to 9 by their subtracting rules, PACK takes its 5
    // twice, and WHEN takes 6 and 10 from the DATE type instead of its field's 8. The scale is
    // expected as 0 even for AMOUNT, whose field has a scale of 2.
    QCOMPARE(Columns("WIZ''ONE"),
             QStringList({"2|CUST_NO|CUST-NO|CHAR|10|10|0|d'CUST-NO|r'CUST-NO|CUST_NO|1|1|0|0|0|1|3|1|0|0|0",
                          "4|AMOUNT|AMOUNT|DOUBLE|7|18|0|d'AMOUNT|r'AMOUNT|AMOUNT|1|1|0|0|0|0|2|1|10|0|0",
                          "6|CODE|CODE|VARCHAR|7|7|0|d'CODE|r'CODE|CODE|1|1|0|0|0|1|3|1|0|0|0",
                          "8|BODY|BODY|VARCHAR|8|8|0|d'BODY|r'BODY|BODY|1|1|0|0|0|1|3|1|0|0|0",
                          "10|TAG|TAG|VARCHAR|9|9|0|d'TAG|r'TAG|TAG|1|1|0|0|0|1|3|1|0|0|0",
                          "12|PACK|PACK|DECIMAL|5|5|0|d'PACK|r'PACK|PACK|1|1|0|0|0|0|2|1|10|0|0",
                          "14|WHEN|WHEN|DATE|6|10|0|d'WHEN|r'WHEN|WHEN|1|1|0|0|0|0|2|1|0|0|0"}));
    // BODY and CODE share offset 10, so the name puts BODY first although its field number is
    // higher. The messages show the field's name with its hyphen, not the column's.
    QCOMPARE(statuses_,
             QStringList({"0/7 Processing File 'WIZ'ONE', Field 'CUST-NO'", "1/7 Processing File 'WIZ'ONE', Field 'BODY'",
                          "2/7 Processing File 'WIZ'ONE', Field 'CODE'", "3/7 Processing File 'WIZ'ONE', Field 'AMOUNT'",
                          "4/7 Processing File 'WIZ'ONE', Field 'TAG'", "5/7 Processing File 'WIZ'ONE', Field 'PACK'",
                          "6/7 Processing File 'WIZ'ONE', Field 'WHEN'"}));
    QVERIFY(skipped_.isEmpty());
    // Nothing but the new rows.
    QCOMPARE(direct_->Dump().size(), before.size() + 8);
}

// The fields are read forward while their columns are written: nothing of
// the file is held beside the field being worked on.
void tst_FileToTable::aFileOfThousandsIsReadAFieldAtATime()
{
    // Two and a half times Batch, so a reader that held the whole file would exceed the limit
    // checked below.
    constexpr int Fields = 2500;
    constexpr int Batch = 1000;
    // The offset is 2500 - i, so the last numbered field has offset 0 and comes first, which the
    // first status confirms. The %05d of printf survives because a single arg() fills only the
    // lowest marker, %1; a second arg() call would take it for a marker of its own.
    direct_->ExecScript(QStringLiteral("INSERT INTO KX_FILE (FILE_NAME) VALUES ('WIZWIDE');"
                                       "WITH RECURSIVE d(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM d WHERE i < %1) "
                                       "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, "
                                       "OFFSET, LENGTH, SCALE) "
                                       "SELECT 'WIZWIDE', i, printf('F-%05d', i), 'STRING', %1 - i, 1, 0 FROM d;")
                            .arg(Fields));
    // Made before the run it is to measure, and after the fields have been inserted.
    const SnapshotRows held;
    QCOMPARE(Generate({"WIZWIDE", "SALES", "WIZWIDE", "", "x", ""}), Outcome::Created);
    QVERIFY2(held.Largest() <= Batch,
             qPrintable(QStringLiteral("%1 rows held by %2").arg(held.Largest()).arg(held.LargestQuery())));
    QCOMPARE(statuses_.size(), Fields);
    QCOMPARE(statuses_.first(), QStringLiteral("0/%1 Processing File 'WIZWIDE', Field 'F-02500'").arg(Fields));
    QCOMPARE(direct_->Value("SELECT COUNT(*) || '/' || MIN(COLUMN_NAME) || '/' || MAX(COLUMN_NUMBER) FROM KX_COLUMN "
                            "WHERE TABLE_NAME = 'WIZWIDE'"),
             QStringLiteral("%1/F_00001/%1").arg(Fields));
}

// A local type without a KX_LOCDT row costs only its own field: the run goes on to C, ends as
// Created and reports the loss through the skipped hook.
void tst_FileToTable::unknownLocalTypeIsSkipped()
{
    AddFile("WIZTWO", {{"A", "STRING", 0, 3, 0}, {"B", "NO-SUCH", 3, 3, 0}, {"C", "STRING", 6, 3, 0}});
    QCOMPARE(Generate({"WIZTWO", "SALES", "WIZTWO", "", "x", ""}), Outcome::Created);
    QCOMPARE(skipped_, QStringList({"Unable to find information about the Local Data Type 'NO-SUCH'\r\n"
                                    "used in File 'WIZTWO, Field 'B.\r\n"
                                    "This datatype is not supported in Datasource 'FILETOTABLE' and the Field has been "
                                    "skipped."}));
    // The column count still counts the skipped field; its number is a gap.
    QCOMPARE(direct_->Value("SELECT NUMBER_COLUMNS FROM KX_TABLE WHERE TABLE_NAME = 'WIZTWO'"), QStringLiteral("3"));
    QCOMPARE(direct_->Rows("SELECT COLUMN_NUMBER, COLUMN_NAME FROM KX_COLUMN WHERE TABLE_NAME = 'WIZTWO' "
                           "ORDER BY COLUMN_NUMBER"),
             QStringList({"2|A", "6|C"}));
    // In SQL a Null joined with || makes the whole result Null, so the lone slash proves that both
    // texts were stored as empty text.
    QCOMPARE(direct_->Value("SELECT DISPLAY_NAME || '/' || REMARKS FROM KX_TABLE WHERE TABLE_NAME = 'WIZTWO'"),
             QStringLiteral("/"));
}

void tst_FileToTable::nullNumbersAreWrittenNull()
{
    // Nulls written as such: the catalog's defaults would fill what is left out.
    direct_->ExecScript("INSERT INTO KX_SQLDT (SQL_TYPE_NAME, LENGTH, PRECISION, NULLABLE, CASE_SENSITIVE, SEARCHABLE, "
                        "UNSIGNED_ATTRIBUTE, MONEY, AUTO_INCREMENT, RADIX) "
                        "VALUES ('BARE', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
                        "INSERT INTO KX_LOCDT (LOCAL_TYPE_NAME, SQL_TYPE_NAME) VALUES ('BARE-TYPE', 'BARE');"
                        "INSERT INTO KX_FILE (FILE_NAME) VALUES ('WIZNULL');"
                        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME, LOCAL_TYPE_NAME, FIELD_NUMBER, LENGTH, SCALE) "
                        "VALUES ('WIZNULL', 'N', 'BARE-TYPE', NULL, NULL, NULL);"
                        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME, LOCAL_TYPE_NAME, FIELD_NUMBER, LENGTH, SCALE) "
                        "VALUES ('WIZNULL', 'S', 'STRING', NULL, NULL, NULL);");
    QCOMPARE(Generate({"WIZNULL", "SALES", "WIZNULL", "", "x", ""}), Outcome::Created);
    // N takes its Nulls from the BARE type. S keeps a Null length and precision because the STRING
    // rule reads the field's length, while its attributes come from CHAR. Scale is still written
    // as 0, and missing default values and remarks become empty text. The last two values,
    // SETFILEPARAMETER and COLUMN_TYPE, are not in the column INSERT, so they come from the
    // catalog.
    QCOMPARE(Columns("WIZNULL"),
             QStringList({"<null>|N|N|BARE|<null>|<null>|0|||N|1|<null>|<null>|<null>|<null>|<null>|<null>|1|"
                          "<null>|0|0",
                          "<null>|S|S|CHAR|<null>|<null>|0|||S|1|1|0|0|0|1|3|1|0|0|0"}));
}

void tst_FileToTable::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    QTest::newRow("a file without fields") << "WIZEMPTY" << "WIZEMPTY" << int(Outcome::NoFields)
                                           << "File 'WIZEMPTY' does not contain any Fields!";
    QTest::newRow("a file of more fields than a table holds")
        << "WIZHUGE" << "WIZHUGE" << int(Outcome::TooManyFields)
        << "A Table was not created from File 'WIZHUGE'.\r\nIt has more Fields than the 32767 Columns a Table can hold.";
    QTest::newRow("an existing table") << "CUSTOMER" << "CUSTOMERS" << int(Outcome::TableExists)
                                       << "Database 'SALES' already contains a Table called 'CUSTOMERS'";
    // An existing table is found regardless of letter case, while the message repeats the name as
    // it was entered.
    QTest::newRow("an existing table in another case")
        << "CUSTOMER" << "Customers" << int(Outcome::TableExists)
        << "Database 'SALES' already contains a Table called 'Customers'";
    QTest::newRow("an empty table name") << "CUSTOMER" << "" << int(Outcome::NoTableName)
                                         << "Please enter a name for the new Table.";
    QTest::newRow("a table name of blanks") << "CUSTOMER" << "   " << int(Outcome::NoTableName)
                                            << "Please enter a name for the new Table.";
}

void tst_FileToTable::refusalsWriteNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    if (file == "WIZEMPTY")
        direct_->Exec("INSERT OR IGNORE INTO KX_FILE (FILE_NAME) VALUES ('WIZEMPTY')");
    if (file == "WIZHUGE") {
        direct_->Exec("INSERT OR IGNORE INTO KX_FILE (FILE_NAME) VALUES ('WIZHUGE')");
        // Makes fields 1 to 32768, just one more than the limit of 32767. OR IGNORE is there to
        // let the setup meet rows that already exist.
        direct_->Exec("WITH RECURSIVE d(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM d WHERE i < 32768) "
                      "INSERT OR IGNORE INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, "
                      "LENGTH) SELECT 'WIZHUGE', i, printf('F%05d', i), 'STRING', 0, 1 FROM d");
    }
    // The rows about an existing table prove something only if CUSTOMERS really is in the catalog,
    // so that is settled first.
    QVERIFY(!direct_->Value("SELECT TABLE_NAME FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' AND "
                            "TABLE_NAME = 'CUSTOMERS'")
                 .isEmpty());
    // Taken after the setup above, whose rows would otherwise look like something the refused run
    // had written.
    const QStringList before = direct_->Dump();
    QCOMPARE(int(Generate({file, "SALES", table, "", "x", ""})), outcome);
    QCOMPARE(direct_->Dump(), before);
    // Generate returns only the outcome, so the matching text is fetched separately. The last
    // branch stands for NoTableName, the one outcome left among the data rows.
    const QString shown = outcome == int(Outcome::NoFields)        ? FileToTable::NoFieldsMessage(file)
                          : outcome == int(Outcome::TooManyFields) ? FileToTable::TooManyFieldsMessage(file)
                          : outcome == int(Outcome::TableExists)   ? FileToTable::TableExistsMessage("SALES", table)
                                                                   : FileToTable::NoTableNameMessage();
    QCOMPARE(shown, message);
}

void tst_FileToTable::ignoredFailureLeavesNothing()
{
    // The third column repeats the second's name: its INSERT fails after
    // the table and two columns were written.
    AddFile("WIZFAIL", {{"X-1", "STRING", 0, 3, 0}, {"X_1", "STRING", 3, 3, 0}, {"Z", "STRING", 6, 3, 0}});
    // Points to an SQL type that has no KX_SQLDT row. It is not used by the first run, only by the
    // second, once a field has been given this local type.
    direct_->Exec("INSERT INTO KX_LOCDT (LOCAL_TYPE_NAME, SQL_TYPE_NAME) VALUES ('LOST', 'NO-SQL-TYPE')");
    const QStringList before = direct_->Dump();
    responder_.Answer(Prompt::Ignore);
    QCOMPARE(Generate({"WIZFAIL", "SALES", "WIZFAIL", "", "x", ""}), Outcome::Failed);
    // The table row and the first column had already been written when the INSERT failed, so an
    // equal dump means they were taken back.
    QCOMPARE(direct_->Dump(), before);
    QCOMPARE(responder_.Errors().size(), 1);
    QCOMPARE(responder_.Errors().first().routine, QStringLiteral("test.Generate"));
    QVERIFY(responder_.Errors().first().additional.startsWith("INSERT INTO KX_COLUMN"));
    // The pair is column name, then field name. X-1 would show 'X_1', 'X-1', so this is the INSERT
    // of the field X_1.
    QVERIFY(responder_.Errors().first().additional.contains("'X_1', 'X_1'"));
    // X-1 and X_1 both turn into X_1, so the run stops at the second field and Z is not reached.
    QCOMPARE(statuses_.size(), 2);

    // A local type whose SQL type has no row fails with the type's query.
    direct_->Exec("UPDATE KX_FIELD SET LOCAL_TYPE_NAME = 'LOST', FIELD_NAME = 'Y' WHERE FIELD_NAME = 'X_1'");
    responder_.Answer(Prompt::Ignore);
    QCOMPARE(Generate({"WIZFAIL", "SALES", "WIZFAIL", "", "x", ""}), Outcome::Failed);
    QCOMPARE(responder_.Errors().last().additional,
             QStringLiteral("SELECT * FROM KX_SQLDT WHERE SQL_TYPE_NAME = 'NO-SQL-TYPE'"));
    QVERIFY(direct_->Value("SELECT TABLE_NAME FROM KX_TABLE WHERE TABLE_NAME = 'WIZFAIL'").isEmpty());

    // Retry runs the failing step again: mended in between (on the same
    // connection, whose change holds the catalog), the table stands.
    responder_.Answer(Prompt::Retry, [this] {
        // Runs when the prompt is answered, before the step is tried again, so the retried query
        // finds the type that was missing.
        db_->Execute("INSERT INTO KX_SQLDT (SQL_TYPE_NAME, LENGTH, PRECISION) VALUES ('NO-SQL-TYPE', 1, 1)");
    });
    QCOMPARE(Generate({"WIZFAIL", "SALES", "WIZFAIL", "", "x", ""}), Outcome::Created);
    // Exactly three columns: the retry repeated only the failed step and did not write the first
    // column again.
    QCOMPARE(direct_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE TABLE_NAME = 'WIZFAIL'"), QStringLiteral("3"));
}

// A row the data source refuses is shown as its INSERT with the values
// written in: texts quoted, numbers bare, a missing number as NULL.
void tst_FileToTable::failedRowShowsItsInsert()
{
    direct_->ExecScript("INSERT INTO KX_SQLDT (SQL_TYPE_NAME, LENGTH, PRECISION, NULLABLE, CASE_SENSITIVE, SEARCHABLE, "
                        "UNSIGNED_ATTRIBUTE, MONEY, AUTO_INCREMENT, RADIX) "
                        "VALUES ('SHOWN', 12, 3, NULL, 1, 3, 0, 0, 0, -10);"
                        "INSERT INTO KX_LOCDT (LOCAL_TYPE_NAME, SQL_TYPE_NAME) VALUES ('SHOWN-TYPE', 'SHOWN');"
                        "INSERT INTO KX_FILE (FILE_NAME) VALUES ('WIZSHOWN');"
                        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME, LOCAL_TYPE_NAME, FIELD_NUMBER, SCALE, "
                        "DEFAULT_VALUE, REMARKS) VALUES ('WIZSHOWN', 'O''K-1', 'SHOWN-TYPE', NULL, 0, NULL, 'it''s');");
    // The trigger refuses rows for this one table name only, and the marker lets the same text
    // block either KX_COLUMN or KX_TABLE.
    const QString block = QStringLiteral("CREATE TRIGGER WIZBLOCK BEFORE INSERT ON %1 WHEN NEW.TABLE_NAME = 'W''SHOWN' "
                                         "BEGIN SELECT RAISE(ABORT, 'blocked'); END");
    const QStringList before = direct_->Dump();
    const FileToTable::Request request{"WIZSHOWN", "SALES", "W'SHOWN", "Shown", "$DATA/shown", "made 'here'"};

    direct_->Exec(block.arg("KX_COLUMN"));
    responder_.Answer(Prompt::Ignore);
    QCOMPARE(Generate(request), Outcome::Failed);
    // The Null field number and the Null NULLABLE appear as a bare NULL, but the Null default
    // value as ''. The negative radix stays unquoted, and the apostrophes are doubled in both the
    // field's name and the column name made from it.
    QCOMPARE(responder_.Errors().last().additional,
             QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, "
                            "SQL_TYPE_NAME, LENGTH, PRECISION, SCALE, DEFAULT_VALUE, REMARKS, DISPLAY_NAME, VISIBLE, "
                            "NULLABLE, UNSIGNED_ATTRIBUTE, MONEY, AUTO_INCREMENT, CASE_SENSITIVE, SEARCHABLE, "
                            "UPDATABLE, RADIX) VALUES ('SALES', 'W''SHOWN', NULL, 'O''K_1', 'O''K-1', 'SHOWN', 12, 3, "
                            "0, '', 'it''s', 'O''K_1', 1, NULL, 0, 0, 0, 1, 3, 1, -10 )"));
    // Both triggers have the same name, so the first has to go before the second can be created.
    direct_->Exec("DROP TRIGGER WIZBLOCK");

    direct_->Exec(block.arg("KX_TABLE"));
    responder_.Answer(Prompt::Ignore);
    QCOMPARE(Generate(request), Outcome::Failed);
    // The second run fails at the table's own row, and the text shown must equal what InsertTable
    // builds for the file's single field.
    QCOMPARE(responder_.Errors().last().additional, FileToTable::InsertTable(request, 1));
    direct_->Exec("DROP TRIGGER WIZBLOCK");
    QCOMPARE(direct_->Dump(), before);
}

void tst_FileToTable::hostileNamesChangeNothingElse()
{
    const QString hostile = QStringLiteral("H' OR 1=1; DELETE FROM KX_TABLE; --");
    AddFile(hostile, {{"F' , (SELECT 1)) --", "STRING", 0, 2, 0}});
    // Had the DELETE inside the name been executed, the count would have dropped; exactly one more
    // row shows that the name was only stored.
    const int tables = direct_->Value("SELECT COUNT(*) FROM KX_TABLE").toInt();
    QCOMPARE(Generate({hostile, "SALES", hostile, hostile, hostile, hostile}), Outcome::Created);
    QCOMPARE(direct_->Value("SELECT COUNT(*) FROM KX_TABLE").toInt(), tables + 1);
    QCOMPARE(direct_->Rows("SELECT FILE_NAME, FILE_SPECIFICATION, REMARKS, DISPLAY_NAME FROM KX_TABLE "
                           "WHERE TABLE_NAME = 'H'' OR 1=1; DELETE FROM KX_TABLE; --'"),
             QStringList({QStringList({hostile, hostile, hostile, hostile}).join('|')}));
    QCOMPARE(direct_->Value("SELECT FIELD_NAME FROM KX_COLUMN WHERE TABLE_NAME = 'H'' OR 1=1; DELETE FROM KX_TABLE; --'"),
             QStringLiteral("F' , (SELECT 1)) --"));
}

void tst_FileToTable::oddTextsRoundTripExactly_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("apostrophes") << "O'Brien's ''";
    QTest::newRow("a statement in a value") << "x'); DELETE FROM KX_COLUMN; --";
    // The length is given because the text would otherwise end at its NUL.
    QTest::newRow("NUL") << QString::fromUtf16(u"a\0b", 3);
    QTest::newRow("stray bytes") << "Z" + Carried({0xFC}) + "rich" + Carried({0x80, 0xFF});
    QTest::newRow("NUL beside a stray byte and an apostrophe") << QString(QChar(0)) + Carried({0xFF}) + "'";
    QTest::newRow("very long") << QString(70000, u'x') + "'" + Carried({0x9C}) + QString(70000, u'\u00e9');
    // The apostrophes after the NUL double when quoted, so the second half of the value takes
    // 18,000 characters in a quoted literal.
    QTest::newRow("very long with a NUL") << QString(9000, u'n') + QChar(0) + QString(9000, u'\'');
}

// The wizard's texts and the field's own go into the new rows with the bytes
// they had and the storage class the source kept them in.
void tst_FileToTable::oddTextsRoundTripExactly()
{
    QFETCH(QString, value);
    // The function runs once for each data row in the same catalog. The counter gives each run its
    // own file name, WIZODD1, WIZODD2 and so on, by which its table can be found.
    static int made = 0;
    const QString file = QStringLiteral("WIZODD%1").arg(++made);
    const QByteArray bytes = DriverText::Encode(value);
    direct_->Exec(QStringLiteral("INSERT INTO KX_FILE (FILE_NAME) VALUES ('%1')").arg(file));
    direct_->Exec(QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, "
                                 "LENGTH, DEFAULT_VALUE, REMARKS) VALUES ('%1', 1, %2, 'STRING', 0, 5, %2, %2)")
                      .arg(file, Stored(bytes)));
    // Whether the source holds the value as text or as a blob depends on the value, so the class
    // is read back here and not assumed.
    const QString storage = direct_->Value("SELECT typeof(FIELD_NAME) FROM KX_FIELD WHERE FILE_NAME = '" + file + "'");

    QCOMPARE(Generate({file, "SALES", value, value, value, value}), Outcome::Created);

    // Found by the plain file name, because the table's own name is the odd value and is better
    // kept out of the checking statement.
    const QString table = "FROM KX_TABLE WHERE FILE_NAME = '" + file + "'";
    QCOMPARE(direct_->Value("SELECT COUNT(*) " + table), QStringLiteral("1"));
    for (const char *column : {"TABLE_NAME", "FILE_SPECIFICATION", "REMARKS", "DISPLAY_NAME"}) {
        QCOMPARE(direct_->Bytes(QStringLiteral("SELECT %1 ").arg(column) + table), bytes);
        QCOMPARE(direct_->Value(QStringLiteral("SELECT typeof(%1) ").arg(column) + table), storage);
    }
    // The subquery fetches the table name as it was stored, so the match with KX_COLUMN also shows
    // that both rows carry the same name.
    const QString columns = "FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = (SELECT TABLE_NAME " +
                            table + ")";
    QCOMPARE(direct_->Value("SELECT COUNT(*) " + columns), QStringLiteral("1"));
    for (const char *column : {"FIELD_NAME", "DEFAULT_VALUE", "REMARKS"}) {
        QCOMPARE(direct_->Bytes(QStringLiteral("SELECT %1 ").arg(column) + columns), bytes);
        QCOMPARE(direct_->Value(QStringLiteral("SELECT typeof(%1) ").arg(column) + columns), storage);
    }
    // The column's name has its hyphens replaced, so it is compared with the converted value
    // instead of the original bytes; its display name must be the same.
    const QByteArray columnName = DriverText::Encode(FileToTable::ColumnName(value));
    QCOMPARE(direct_->Bytes("SELECT COLUMN_NAME " + columns), columnName);
    QCOMPARE(direct_->Bytes("SELECT DISPLAY_NAME " + columns), columnName);
}

void tst_FileToTable::numbersAtTheirBoundsRoundTrip_data()
{
    // The field's number and the SQL type's attributes are carried as they
    // stand; the type's sizes must fit 16 bits.
    QTest::addColumn<QString>("fieldNumber");
    QTest::addColumn<QString>("typeLength");
    QTest::addColumn<QString>("typePrecision");
    QTest::addColumn<QString>("attribute");
    // Length and precision sit at opposite ends of the 16-bit range, and the next row swaps them,
    // so each is tried at both limits.
    QTest::newRow("32-bit top, 16-bit sizes at both ends") << "2147483647" << "32767" << "-32768" << "32767";
    QTest::newRow("32-bit bottom") << "-2147483648" << "-32768" << "32767" << "-32768";
    QTest::newRow("64-bit top") << "9223372036854775807" << "0" << "0" << "9223372036854775807";
    QTest::newRow("64-bit bottom") << "-9223372036854775808" << "1" << "-1" << "-9223372036854775808";
    // Only the field number and the attributes may be fractions; the sizes stay whole, as SizesFor
    // raises an error for anything else.
    QTest::newRow("fractions") << "2.5" << "3" << "4" << "-0.25";
}

void tst_FileToTable::numbersAtTheirBoundsRoundTrip()
{
    QFETCH(QString, fieldNumber);
    QFETCH(QString, typeLength);
    QFETCH(QString, typePrecision);
    QFETCH(QString, attribute);
    static int made = 0;
    const QString name = QStringLiteral("WIZBOUND%1").arg(++made);
    // One name serves as SQL type, local type, file, table and display text. As a local type it
    // matches no sizing rule, so the type's length and precision reach the column unchanged and
    // the field needs no length.
    direct_->ExecScript(QStringLiteral("INSERT INTO KX_SQLDT (SQL_TYPE_NAME, LENGTH, PRECISION, NULLABLE, "
                                       "UNSIGNED_ATTRIBUTE, MONEY, AUTO_INCREMENT, CASE_SENSITIVE, SEARCHABLE, RADIX) "
                                       "VALUES ('%1', %2, %3, %4, %4, %4, %4, %4, %4, %4);"
                                       "INSERT INTO KX_LOCDT (LOCAL_TYPE_NAME, SQL_TYPE_NAME) VALUES ('%1', '%1');"
                                       "INSERT INTO KX_FILE (FILE_NAME) VALUES ('%1');"
                                       "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME) "
                                       "VALUES ('%1', %5, 'F', '%1');")
                            .arg(name, typeLength, typePrecision, attribute, fieldNumber));

    QCOMPARE(Generate({name, "SALES", name, "", "x", ""}), Outcome::Created);

    // A decimal point means the value must be stored as real, anything else as integer. This
    // matters at the 64-bit limits, where a detour through a floating-point number would lose the
    // last digits.
    const auto storage = [](const QString &number) {
        return number.contains('.') ? QStringLiteral("real") : QStringLiteral("integer");
    };
    const QString column = "FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = '" + name + "'";
    QCOMPARE(direct_->Rows("SELECT COLUMN_NUMBER, typeof(COLUMN_NUMBER), LENGTH, typeof(LENGTH), PRECISION, "
                           "typeof(PRECISION) " + column),
             QStringList({QStringList({fieldNumber, storage(fieldNumber), typeLength, "integer", typePrecision,
                                       "integer"})
                              .join('|')}));
    // One text for the six attributes selected below; SEARCHABLE is left to the next check, which
    // looks at its storage class alone.
    const QString attributes = QStringList(6, attribute).join('|');
    QCOMPARE(direct_->Rows("SELECT NULLABLE, UNSIGNED_ATTRIBUTE, MONEY, AUTO_INCREMENT, CASE_SENSITIVE, RADIX " +
                           column),
             QStringList({attributes}));
    QCOMPARE(direct_->Value("SELECT typeof(SEARCHABLE) " + column), storage(attribute));
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included at the end,
// after the class is complete.
KX_CORE_TEST_MAIN(tst_FileToTable)
#include "tst_FileToTable.moc"
