/*
 * Feeds single lines of a catalog text file to CatalogChecker and compares the reports that come
 * back. init() fills the key sets with a small target catalog, Check() runs a list of lines
 * through one checker, and Errors() keeps the error reports as "line: text". A line that passes
 * enters its keys, so later lines are judged against the catalog and the earlier lines together.
 * Further tests work on CatalogKeySet directly, and on the limits for long values and NUL
 * characters. The data rows depend closely on what init() enters, so a change there can alter
 * which rule a row hits.
 */
#include "CoreTestMain.h"

#include "core/CLOCDTs.h"
#include "core/CSQLDTs.h"
#include "core/interchange/CatalogChecker.h"

using CatalogText::Report;
using Origin = CatalogKeySet::Origin;

// The line checks over in-memory key sets: what a target catalog holds is
// entered as the catalog would have it, and lines are checked one after
// the other as the validation reads them.
class tst_CatalogChecker : public QObject {
    Q_OBJECT
private slots:
    void init();
    void badLines_data();
    void badLines();
    void goodLines_data();
    void goodLines();
    void laterLinesSeeEarlierOnes_data();
    void laterLinesSeeEarlierOnes();
    void keysNeverRunTogether();
    void theFilesKeysStayFoundAsTheyGrow();
    void reportsCarryLineAndKind();
    void typeNamesAreExact();
    void valuesLongerThanTheirColumnsAreRefused_data();
    void valuesLongerThanTheirColumnsAreRefused();
    void aNulInAValueIsRefused_data();
    void aNulInAValueIsRefused();

private:
    // Drops warnings and notes, so a test built on it says nothing about them; goodLines() uses
    // Check() to see them all.
    QStringList Errors(const QStringList &lines);
    QList<Report> Check(const QStringList &lines);

    // Changed by the checks themselves, since passing lines enter their keys here. init() rebuilds
    // the content, which lets rows reuse names such as NEW or A.
    CatalogKeys keys_;
    CLOCDTs localTypes_;
    CSQLDTs sqlTypes_;
    QStringList drivers_;
};

namespace {

// Only the name differs between the types added here; the other values are fixed fillers, as these
// tests look types up by name.
void AddSqlType(CSQLDTs &types, const QString &name)
{
    types.add(name, QStringLiteral("1"), 10, 10, QString(), QString(), QString(), 1, 0, 2, 0, 0, 0, 10, QString(),
              QString());
}

}

void tst_CatalogChecker::init()
{
    // Also removes what the lines of the previous row entered; otherwise a name used by two rows
    // would be reported as a duplicate.
    keys_.Clear();
    localTypes_ = CLOCDTs();
    sqlTypes_ = CSQLDTs();
    // The one local type known to the checks, which is why FIELD lines meant to pass that check
    // use CHARACTER.
    localTypes_.add(QStringLiteral("CHARACTER"), QStringLiteral("CHAR"), QStringLiteral(";STRING;DEFAULT_LENGTH=10;"),
                    QString());
    AddSqlType(sqlTypes_, QStringLiteral("CHAR"));
    AddSqlType(sqlTypes_, QStringLiteral("INTEGER"));
    drivers_ = QStringList{"DISAM", "RMS"};

    // A target catalog with its system rows and a few of its own.
    const Origin c = Origin::Catalog;
    // FILE, FIELD and USER play the system rows, and CUSTOMER is the file that the sample table
    // reads.
    for (const char *file : {"FILE", "FIELD", "USER", "CUSTOMER"})
        keys_.FileKeys.Add({file}, c);
    keys_.FieldKeys.Add({"CUSTOMER", "CUST_NO"}, c);
    // Left unmapped on purpose: COLUMN lines can map CITY, while CUST_NO is entered as mapped
    // below and must be refused.
    keys_.FieldKeys.Add({"CUSTOMER", "CITY"}, c);
    // CLERK gets no privilege on KX, so DBPRV rows naming the two pass the duplicate check and
    // reach the checks of the flags.
    keys_.DatabaseKeys.Add({"KX"}, c);
    keys_.DatabaseKeys.Add({"SALES"}, c);
    keys_.TableKeys.Add({"SALES", "CUSTOMERS"}, c);
    // The third argument is the value stored with the key: the file whose fields this table's
    // columns may map.
    keys_.TableFiles.Add({"SALES", "CUSTOMERS"}, c, "CUSTOMER");
    keys_.ColumnKeys.Add({"SALES", "CUSTOMERS", "CUST_NO"}, c);
    keys_.MappedFieldKeys.Add({"SALES", "CUSTOMERS", "CUST_NO"}, c);
    // ADMIN holds no privileges here, so TBLPRV rows can use it on SALES.CUSTOMERS without meeting
    // a duplicate.
    keys_.UserKeys.Add({"ADMIN"}, c);
    keys_.UserKeys.Add({"CLERK"}, c);
    keys_.DbPrivKeys.Add({"CLERK", "SALES"}, c);
    keys_.TblPrivKeys.Add({"CLERK", "SALES", "CUSTOMERS"}, c);
    // Names another tool wrote in a case of its own.
    keys_.FileKeys.Add({"STRAẞE"}, c);
    // Kept in mixed case, so a lookup has to ignore case on the stored side too and not just
    // upper-case the name it is given.
    keys_.UserKeys.Add({"Kelvin"}, c);
}

QList<Report> tst_CatalogChecker::Check(const QStringList &lines)
{
    // contains() respects case, so a driver is found only if the checker hands over its name as
    // DISAM or RMS.
    CatalogChecker checker(keys_, localTypes_, sqlTypes_, [this](const QString &name) { return drivers_.contains(name); });
    QList<Report> reports;
    // One checker sees all the lines in order. Numbers start at 1 and count blank lines as well,
    // so a report points at the line as it stands in the file.
    for (int i = 0; i < lines.size(); ++i)
        reports << checker.ValidateLine(i + 1, lines[i]);
    return reports;
}

// The errors of the lines, each as "line: text".
QStringList tst_CatalogChecker::Errors(const QStringList &lines)
{
    QStringList errors;
    for (const Report &report : Check(lines)) {
        if (report.severity == Report::Error)
            errors << QStringLiteral("%1: %2").arg(report.lineNo).arg(report.text);
    }
    return errors;
}

// A row must break exactly one rule, because badLines() compares the whole list of errors. Column
// numbers in the messages count the line ID as column 1, so the first value after it is column 2.
void tst_CatalogChecker::badLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    // FILE
    QTest::newRow("file, 4 values") << "\"FILE\",\"A\",\"INDEXED\",\"FIXED\""
                                    << "Insufficient information to describe a File";
    // The name is upper-cased before it is looked up and quoted, so 'file' meets the system row
    // FILE and the message shows 'FILE'.
    QTest::newRow("file, system file") << "\"FILE\",\"file\",\"INDEXED\",\"FIXED\",10"
                                       << "'FILE' already defined in Catalog (Col 2)";
    // INDEX is the beginning of INDEXED. A test for the start or a part of the word would let it
    // through, so the match must be on the whole word.
    QTest::newRow("file, organisation part of a word") << "\"FILE\",\"A\",\"INDEX\",\"FIXED\",10"
                                                       << "Invalid File Organisation 'INDEX' (Col 3)";
    // A name the tree would take for the catalog's, though upper-casing
    // makes two names of them.
    QTest::newRow("file, the catalog's name in another case") << "\"FILE\",\"straße\",\"INDEXED\",\"FIXED\",10"
                                                               << "'STRAßE' already defined in Catalog (Col 2)";
    // U+212A, the Kelvin sign, counts as upper case already, so upper-casing leaves it different
    // from the letter K. Lower-cased it becomes a plain k, and so it equals the catalog's Kelvin
    // when case is ignored.
    QTest::newRow("user, the catalog's name in another case") << "\"USER\",\"\u212Aelvin\",\"pw\""
                                                               << "'\u212AELVIN' is already defined in Catalog (Col 2)";
    // 'indexed' in lower case passes, so the one error left is the record type.
    QTest::newRow("file, record type") << "\"FILE\",\"A\",\"indexed\",\"FIX\",10"
                                       << "Invalid Record Type 'FIX' (Col 4)";
    // One above the highest size allowed; goodLines_data() has 65535 passing, and 0 at the lower
    // end.
    QTest::newRow("file, record size") << "\"FILE\",\"A\",\"INDEXED\",\"FIXED\",65536"
                                       << "Invalid Record Size '65536' (Col 5)";
    QTest::newRow("file, empty record size") << "\"FILE\",\"A\",\"INDEXED\",\"FIXED\","
                                             << "Invalid Record Size '' (Col 5)";
    // A fraction is refused, not rounded or cut to 10. The same holds for the offset, flag and
    // column type rows further down.
    QTest::newRow("file, record size a fraction") << "\"FILE\",\"A\",\"INDEXED\",\"FIXED\",10.5"
                                                  << "Invalid Record Size '10.5' (Col 5)";
    // FIELD
    QTest::newRow("field, 7 values") << "\"FIELD\",\"CUSTOMER\",\"X\",\"CHARACTER\",0,4,1"
                                     << "Insufficient information to describe a Field";
    QTest::newRow("field, no such file") << "\"FIELD\",\"NONE\",\"X\",\"CHARACTER\",0,4,4,0,0,\"\",\"\""
                                         << "File 'NONE' is not defined (Col 2)";
    QTest::newRow("field, catalog duplicate") << "\"FIELD\",\"customer\",\"city\",\"CHARACTER\",0,4,4,0,0,\"\",\"\""
                                              << "'CUSTOMER.CITY' is already defined in Catalog (Col 3)";
    // Six values are a permitted short form that leaves out the type details, but the type must
    // still be known. With CHARACTER the same line passes with a warning.
    QTest::newRow("field, short line with unknown type") << "\"FIELD\",\"CUSTOMER\",\"X\",\"NOSUCH\",0,4"
                                                         << "Invalid Local Type Name 'NOSUCH' (Col 4)";
    QTest::newRow("field, offset") << "\"FIELD\",\"CUSTOMER\",\"X\",\"CHARACTER\",-1,4,4,0,0,\"\",\"\""
                                   << "Invalid Offset '-1' (Col 5)";
    QTest::newRow("field, length") << "\"FIELD\",\"CUSTOMER\",\"X\",\"CHARACTER\",0,x,4,0,0,\"\",\"\""
                                   << "Invalid Length 'x' (Col 6)";
    QTest::newRow("field, precision") << "\"FIELD\",\"CUSTOMER\",\"X\",\"CHARACTER\",0,4,,0,0,\"\",\"\""
                                      << "Invalid Precision '' (Col 7)";
    // One below the lowest scale allowed: -10 passes in goodLines_data().
    QTest::newRow("field, scale -11") << "\"FIELD\",\"CUSTOMER\",\"X\",\"CHARACTER\",0,4,4,-11,0,\"\",\"\""
                                      << "Invalid Scale '-11' (Col 8)";
    QTest::newRow("field, offset a fraction") << "\"FIELD\",\"CUSTOMER\",\"X\",\"CHARACTER\",0.5,4,4,0,0,\"\",\"\""
                                              << "Invalid Offset '0.5' (Col 5)";
    // The flag goes up to 2, which passes in goodLines_data(), so 3 is the first value above the
    // range.
    QTest::newRow("field, encrypted 3") << "\"FIELD\",\"CUSTOMER\",\"X\",\"CHARACTER\",0,4,4,0,3,\"\",\"\""
                                        << "Invalid Encrypted Flag '3' (Col 9)";
    // DB
    QTest::newRow("db, 4 values") << "\"DB\",\"A\",\"/a\",\"DISAM\""
                                  << "Insufficient information to describe a Database";
    QTest::newRow("db, catalog duplicate") << "\"DB\",\"sales\",\"/a\",\"DISAM\",\"\",\"SALES\""
                                           << "'SALES' is already defined in Catalog (Col 2)";
    QTest::newRow("db, driver") << "\"DB\",\"A\",\"/a\",\"NOSUCH\",\"\",\"A\""
                                << "Invalid Driver Name 'NOSUCH' (Col 4)";
    // Display name 'B' differs from 'A' by more than case. A difference in case alone, or an empty
    // display name, is accepted.
    QTest::newRow("db, display name") << "\"DB\",\"A\",\"/a\",\"disam\",\"\",\"B\""
                                      << "Display Name must match Database Name";
    // TABLE
    QTest::newRow("table, 6 values") << "\"TABLE\",\"SALES\",\"T\",\"TABLE\",\"CUSTOMER\",\"\""
                                     << "Insufficient information to describe a Table";
    QTest::newRow("table, no such database") << "\"TABLE\",\"NONE\",\"T\",\"TABLE\",\"CUSTOMER\",\"\",\"\",\"T\""
                                             << "Database 'NONE' does not exist (Col 2)";
    QTest::newRow("table, no such file") << "\"TABLE\",\"SALES\",\"T\",\"TABLE\",\"NONE\",\"\",\"\",\"T\""
                                         << "File 'NONE' is not defined (Col 5)";
    // The message joins database and table with an underscore for reading only; keys are compared
    // name by name, as keysNeverRunTogether() checks.
    QTest::newRow("table, catalog duplicate")
        << "\"TABLE\",\"SALES\",\"customers\",\"TABLE\",\"CUSTOMER\",\"\",\"\",\"T\""
        << "'SALES_CUSTOMERS' is already defined in Catalog (Col 3)";
    // COLUMN
    const QString column = QStringLiteral("\"COLUMN\",\"SALES\",\"CUSTOMERS\",%1");
    // The template supplies values 1 to 3 and this text values 4 to 9. The rows below add an empty
    // tenth value, which is enough to pass the count.
    QTest::newRow("column, 9 values") << column.arg("\"C\",\"CITY\",\"CHAR\",4,1,1")
                                      << "Insufficient information to describe a Column";
    QTest::newRow("column, no such database") << "\"COLUMN\",\"NONE\",\"T\",\"C\",\"CITY\",\"CHAR\",4,1,1,\"\""
                                              << "Database 'NONE' does not exist (Col 2)";
    QTest::newRow("column, no such table") << "\"COLUMN\",\"SALES\",\"NONE\",\"C\",\"CITY\",\"CHAR\",4,1,1,\"\""
                                           << "Table 'NONE' does not exist (Col 3)";
    QTest::newRow("column, no such field") << column.arg("\"C\",\"NONE\",\"CHAR\",4,1,1,\"\"")
                                           << "Field 'NONE' does not exist (Col 5)";
    // No column type is given, so this is an ordinary column and needs a field. Special columns,
    // such as those of type 1 or 8, may leave the field empty.
    QTest::newRow("column, ordinary column without a field") << column.arg("\"C\",\"\",\"CHAR\",4,1,1,\"\"")
                                                             << "Field '' does not exist (Col 5)";
    // The type name is upper-cased before the lookup, so the message shows 'VARCHAR' for the
    // 'varchar' in the line.
    QTest::newRow("column, SQL type") << column.arg("\"C\",\"CITY\",\"varchar\",4,1,1,\"\"")
                                      << "SQL Type Name Invalid 'VARCHAR' (Col 6)";
    QTest::newRow("column, length") << column.arg("\"C\",\"CITY\",\"CHAR\",-4,1,1,\"\"")
                                    << "Invalid Length '-4' (Col 7)";
    QTest::newRow("column, updatable") << column.arg("\"C\",\"CITY\",\"CHAR\",4,2,1,\"\"")
                                       << "Invalid Updatable flag '2' (Col 8)";
    QTest::newRow("column, visible") << column.arg("\"C\",\"CITY\",\"CHAR\",4,1,,\"\"")
                                     << "Invalid Visible flag '' (Col 9)";
    QTest::newRow("column, type 9") << column.arg("\"C\",\"CITY\",\"CHAR\",4,1,1,\"\",\"C\",9")
                                    << "Invalid Column Type '9' (Col 12)";
    QTest::newRow("column, type a fraction") << column.arg("\"C\",\"CITY\",\"CHAR\",4,1,1,\"\",\"C\",0.5")
                                             << "Invalid Column Type '0.5' (Col 12)";
    // Cutting 1.5 down to 1 would turn this into a valid RFA column, so the fraction has to be
    // refused before the type is used.
    QTest::newRow("column, special type a fraction") << column.arg("\"RFA\",\"\",\"CHAR\",4,1,1,\"\",\"RFA\",1.5")
                                                     << "Invalid Column Type '1.5' (Col 12)";
    QTest::newRow("tblprv, flag a fraction") << "\"TBLPRV\",\"ADMIN\",\"SALES\",\"CUSTOMERS\",1,0.5,1,1"
                                             << "Invalid Allow Insert flag (Col 6)";
    // Type 1 demands the name RFA as a whole, in any case: 'rfa' passes in goodLines_data(), and
    // RFA2 must not pass for starting with it.
    QTest::newRow("column, type 1 named RFA2") << column.arg("\"RFA2\",\"CITY\",\"CHAR\",4,1,1,\"\",\"X\",1")
                                               << "Invalid Column Name - Column Type indicates RFA";
    // For type 8, value 11 names a column that must already exist in the same table. It is
    // upper-cased first, hence 'NOSUCH' in the message.
    QTest::newRow("column, type 8 naming an unknown column")
        << column.arg("\"RELATIVE_INDEX\",\"CITY\",\"CHAR\",4,1,1,\"\",\"nosuch\",8")
        << "Column 'NOSUCH' undefined (Col 11)";
    // The column name C is new, but init() entered CUST_NO as a mapped field of this table, and a
    // field may be mapped once per table.
    QTest::newRow("column, mapped in the catalog") << column.arg("\"C\",\"CUST_NO\",\"CHAR\",4,1,1,\"\"")
                                                   << "'CUST_NO' is already mapped in Catalog (Col 5)";
    // USER
    QTest::newRow("user, 4 values") << "\"USER\",\"A\",\"B\",\"C\"" << "Insufficient information to describe a User";
    // ADMIN is also in the catalog's user keys, yet the one error expected is this one and not the
    // duplicate message.
    QTest::newRow("user, admin") << "\"USER\",\"admin\",\"pw\"" << "ADMIN cannot be imported";
    QTest::newRow("user, catalog duplicate") << "\"USER\",\"Clerk\",\"pw\""
                                             << "'CLERK' is already defined in Catalog (Col 2)";
    // DBPRV
    const QString dbprv = QStringLiteral("\"DBPRV\",%1,\"\",\"pw\",%2,\"DATABASE\"");
    QTest::newRow("dbprv, 9 values") << "\"DBPRV\",\"CLERK\",\"SALES\",\"\",\"pw\",1,1,1,1"
                                     << "Insufficient information to describe a Database Privilege";
    QTest::newRow("dbprv, no such user") << dbprv.arg("\"NOBODY\",\"SALES\"", "1,1,1,1")
                                         << "User 'NOBODY' does not exist (Col 2)";
    // init() gave CLERK privileges on SALES, so the pair of user and database is taken although
    // the other values are in order.
    QTest::newRow("dbprv, catalog duplicate")
        << dbprv.arg("\"CLERK\",\"SALES\"", "1,1,1,1")
        << "'User 'CLERK', Database 'SALES' privileges already defined in Catalog (Col 2)";
    // Values 6 to 9 are the four flags, filled by the template's second argument. In turn they
    // hold 2, a letter, nothing and -1, and the message names the flag at fault.
    QTest::newRow("dbprv, select") << dbprv.arg("\"CLERK\",\"KX\"", "2,1,1,1") << "Invalid Allow Select flag (Col 6)";
    QTest::newRow("dbprv, insert") << dbprv.arg("\"CLERK\",\"KX\"", "1,x,1,1") << "Invalid Allow Insert flag (Col 7)";
    QTest::newRow("dbprv, update") << dbprv.arg("\"CLERK\",\"KX\"", "1,1,,1") << "Invalid Allow Update flag (Col 8)";
    QTest::newRow("dbprv, delete") << dbprv.arg("\"CLERK\",\"KX\"", "1,1,1,-1") << "Invalid Allow Delete flag (Col 9)";
    QTest::newRow("dbprv, security level") << "\"DBPRV\",\"CLERK\",\"KX\",\"\",\"pw\",1,1,1,1,\"DATA\""
                                           << "Invalid Security Level (Col 10)";
    // TBLPRV
    const QString tblprv = QStringLiteral("\"TBLPRV\",%1,%2");
    QTest::newRow("tblprv, 7 values") << tblprv.arg("\"CLERK\",\"SALES\",\"CUSTOMERS\"", "1,1,1")
                                      << "Insufficient information to describe a Table Privilege";
    QTest::newRow("tblprv, no such user") << tblprv.arg("\"NOBODY\",\"SALES\",\"CUSTOMERS\"", "1,1,1,1")
                                          << "User 'NOBODY' does not exist (Col 2)";
    QTest::newRow("tblprv, no such database") << tblprv.arg("\"CLERK\",\"NONE\",\"CUSTOMERS\"", "1,1,1,1")
                                              << "Database 'NONE' does not exist (Col 3)";
    // The database exists and the table does not, so the error is at column 4 and quotes both
    // names joined.
    QTest::newRow("tblprv, no such table") << tblprv.arg("\"CLERK\",\"SALES\",\"NONE\"", "1,1,1,1")
                                           << "Table 'SALES_NONE' does not exist (Col 4)";
    QTest::newRow("tblprv, select") << tblprv.arg("\"ADMIN\",\"SALES\",\"CUSTOMERS\"", "x,1,1,1")
                                    << "Invalid Allow Select flag (Col 5)";
    QTest::newRow("tblprv, delete") << tblprv.arg("\"ADMIN\",\"SALES\",\"CUSTOMERS\"", "1,1,1,0.5e1")
                                    << "Invalid Allow Delete flag (Col 8)";
    // Given in lower case: the three names are matched without regard to case and quoted in upper
    // case.
    QTest::newRow("tblprv, catalog duplicate")
        << tblprv.arg("\"clerk\",\"sales\",\"customers\"", "1,1,1,1")
        << "'User 'CLERK', Table 'SALES_CUSTOMERS' privileges already defined in Catalog (Col 2)";
    // Any line
    QTest::newRow("unknown line ID") << "\"Key\",\"A\"" << "Unknow line ID 'Key'";
    // The blanks are trimmed away, leaving an empty line ID, which is an error. A line with no
    // characters at all gives no report; see reportsCarryLineAndKind().
    QTest::newRow("blanks only") << "   " << "Unknow line ID ''";
    // A user or privilege line cut by something but commas is quoted whole:
    // its values are hidden, the password among them.
    QTest::newRow("user line cut by semicolons") << "USER;BOB;Sw0rdFish" << "Unknow line ID 'USER;********'";
    // The opening quote is dropped as the start of a quoted value. What follows the line ID is
    // kept up to the first separator, and the rest is masked as one piece, so the user's name goes
    // with the password.
    QTest::newRow("user line cut by tabs") << "\"USER\"\t\"BOB\"\t\"Sw0rdFish\""
                                           << "Unknow line ID 'USER\"\t********'";
    // The line ID is recognised in lower case too, and the message quotes it as it was written.
    QTest::newRow("privilege line cut by blanks") << "dbprv BOB PUBS dbo Sw0rdFish 1 1 1 1 TABLE"
                                                  << "Unknow line ID 'dbprv ********'";
    QTest::newRow("user line, a quote and a letter after the line ID") << "USER\"BOB\"S3CRET"
                                                                       << "Unknow line ID 'USER\"********'";
    // A doubled quote inside a quoted value stands for one quote, so the whole line reads as the
    // single value USER"ANN"S3CRET2. It has to be masked although no separator occurs in it.
    QTest::newRow("user line of doubled quotes") << "\"USER\"\"ANN\"\"S3CRET2\""
                                                 << "Unknow line ID 'USER\"********'";
    // No separator follows DBPRV here, so masking has to go by how the text begins and not by a
    // complete line ID.
    QTest::newRow("privilege line, letters after the line ID") << "DBPRVBOB;PUBS;dbo;S3CRET"
                                                               << "Unknow line ID 'DBPRV********'";
    // A line of this kind stays readable up to PWD= and is masked from there to its end. The blank
    // inside the password must not stop the masking.
    QTest::newRow("database line cut by semicolons") << "DB;X;;DRV;DSN=x;PWD=Sw0rd Fish"
                                                     << "Unknow line ID 'DB;X;;DRV;DSN=x;PWD=********'";
    // The line begins with no known ID, so the masking depends on PWD= alone. Neither the
    // apostrophe in front nor the one within the password may be taken for a quote that ends it.
    QTest::newRow("database line, an apostrophe before the password") << "Can't;DSN=x;PWD=Qz7' Kw9"
                                                                      << "Unknow line ID 'Can't;DSN=x;PWD=********'";
    // An open quote is an error of its own, reported with the column where the value starts.
    QTest::newRow("quoted value left open") << "\"USER\",\"A" << "Quoted value not closed (Col 2)";
}

// Comparing complete lists means that a second error, or none, fails the row just as a wrong text
// does.
void tst_CatalogChecker::badLines()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    QCOMPARE(Errors({line}), QStringList{"1: " + error});
}

void tst_CatalogChecker::goodLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("others");
    // The line ID needs no quotes and may be in lower case, as may the organisation and record
    // type. Zero is the smallest record size that passes.
    QTest::newRow("file") << "file,\"new\",\"sequential\",\"variable\",0" << QStringList{"Info: NEW"};
    // Values beyond those needed are ignored, and 65535 is the largest record size that passes.
    QTest::newRow("file with more values than it needs")
        << "\"FILE\",\"NEW\",\"RELATIVE\",\"FIXED\",65535,\"extra\"" << QStringList{"Info: NEW"};
    QTest::newRow("field, short line with a known type")
        << "\"FIELD\",\"CUSTOMER\",\"X\",\"CHARACTER\",0,4"
        << QStringList{"Warning: Missing DT information - Assuming default", "Info: CUSTOMER.X"};
    QTest::newRow("field, scale -10")
        << "\"FIELD\",\"CUSTOMER\",\"X\",\"CHARACTER\",0,4,4,-10,1,\"\",\"\"" << QStringList{"Info: CUSTOMER.X"};
    QTest::newRow("db, display name in another case")
        << "\"DB\",\"new\",\"/a\",\"DISAM\",\"\",\"New\"" << QStringList{"Info: NEW"};
    // The comma stands inside quotes, so it belongs to the connect string. Were it a separator,
    // the display name would move from column 6 to column 7 and 'y=2' would be compared with the
    // database name.
    QTest::newRow("db, comma in a connect string shifts nothing")
        << "\"DB\",\"A\",\"/a\",\"DISAM\",\"x=1,y=2\",\"A\"" << QStringList{"Info: A"};
    QTest::newRow("db, empty display name") << "\"DB\",\"NEW\",\"/a\",\"RMS\",\"\",\"\"" << QStringList{"Info: NEW"};
    QTest::newRow("field, encrypted 2")
        << "\"FIELD\",\"CUSTOMER\",\"X\",\"CHARACTER\",0,4,4,0,2,\"\",\"\"" << QStringList{"Info: CUSTOMER.X"};
    // A missing type gives a warning only, and the table is still entered and noted.
    QTest::newRow("table without a type is still a table")
        << "\"TABLE\",\"SALES\",\"T\",\"\",\"CUSTOMER\",\"\",\"\",\"T\""
        << QStringList{"Warning: Table Type not set (Col 4)", "Info: SALES_T"};
    // A special column passes with an empty field, and 'rfa' in lower case meets the naming rule
    // of type 1.
    QTest::newRow("column, special column of type 1 named rfa")
        << "\"COLUMN\",\"SALES\",\"CUSTOMERS\",\"rfa\",\"\",\"CHAR\",4,1,1,\"\",\"RFA\",1"
        << QStringList{"Info: SALES_CUSTOMERS.RFA"};
    // 'cust_no' is found as CUST_NO, a column init() entered for this table, so type 8 has what it
    // refers to.
    QTest::newRow("column, type 8 naming a catalog column")
        << "\"COLUMN\",\"SALES\",\"CUSTOMERS\",\"RELATIVE_INDEX\",\"\",\"INTEGER\",4,0,1,\"\",\"cust_no\",8"
        << QStringList{"Info: SALES_CUSTOMERS.RELATIVE_INDEX"};
    // Eleven values stop just before the column type, so the default is assumed. The report has
    // the kind "Table", which goodLines() prints in place of the severity.
    QTest::newRow("column of 11 values without a type")
        << "\"COLUMN\",\"SALES\",\"CUSTOMERS\",\"C\",\"CITY\",\"CHAR\",4,1,1,\"\",\"Shown\""
        << QStringList{"Table: Missing Column Type - Assuming Default", "Info: SALES_CUSTOMERS.C"};
    QTest::newRow("user with a blank password") << "\"USER\",\"NEW\",\"\""
                                                << QStringList{"Warning: Password is blank", "Info: NEW"};
    // An unknown database is no error for a DBPRV line, unlike for a TBLPRV line. The row also
    // shows that no Info note is given here and that the security level may be in lower case.
    QTest::newRow("dbprv on a database nobody defines")
        << "\"DBPRV\",\"CLERK\",\"ELSEWHERE\",\"\",\"\",0,0,0,0,\"table\""
        << QStringList{"Warning: Database Password is blank"};
    QTest::newRow("tblprv") << "\"TBLPRV\",\"ADMIN\",\"SALES\",\"CUSTOMERS\",1,0,0,1"
                            << QStringList{"Info: ADMIN SALES_CUSTOMERS"};
}

// A line that passes gives no error; its warnings and note are as listed.
void tst_CatalogChecker::goodLines()
{
    QFETCH(QString, line);
    QFETCH(QStringList, others);
    QStringList found;
    // The reports are compared in the order they come back: warnings first, the note last.
    for (const Report &report : Check({line})) {
        // Indexed by the severity's value, so the order of the names must follow the order of the
        // enumerators in Report.
        static const char *names[] = {"Error", "Warning", "Info"};
        found << (report.kind == QLatin1String("Table") ? QStringLiteral("Table")
                                                         : QLatin1String(names[report.severity])) +
                     QStringLiteral(": ") + report.text;
    }
    QCOMPARE(found, others);
}

void tst_CatalogChecker::laterLinesSeeEarlierOnes_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("errors");
    // Templates for lines that are correct but for the names put in. In the table and column
    // templates the new name appears twice, as the name and again near the end as the display
    // name, so the two stay equal.
    const QString file = QStringLiteral("\"FILE\",\"%1\",\"INDEXED\",\"FIXED\",10");
    const QString field = QStringLiteral("\"FIELD\",\"%1\",\"%2\",\"CHARACTER\",0,4,4,0,0,\"\",\"\"");
    const QString table = QStringLiteral("\"TABLE\",\"%1\",\"%2\",\"%3\",\"%4\",\"\",\"\",\"%2\"");
    const QString column = QStringLiteral("\"COLUMN\",\"%1\",\"%2\",\"%3\",\"%4\",\"CHAR\",4,1,1,\"\",\"%3\",%5");
    // The order matters: file, field, database, table and column each rely on lines above them,
    // and the privileges on the user. The empty line in between is passed over, and the DB line
    // does without a display name.
    QTest::newRow("a whole new table") << QStringList{file.arg("F"), field.arg("F", "A"), "",
                                                      "\"DB\",\"D\",\"/d\",\"DISAM\",\"\"",
                                                      table.arg("D", "T", "TABLE", "F"),
                                                      column.arg("D", "T", "A", "A", "0"),
                                                      "\"USER\",\"U\",\"pw\"",
                                                      "\"DBPRV\",\"U\",\"D\",\"\",\"pw\",1,1,1,1,\"TABLE\"",
                                                      "\"TBLPRV\",\"U\",\"D\",\"T\",1,1,1,1"}
                                       << QStringList{};
    QTest::newRow("CSV duplicates") << QStringList{file.arg("F"), file.arg("f"), field.arg("F", "A"),
                                                   field.arg("F", "a"), "\"USER\",\"U\",\"pw\"", "\"USER\",\"U\",\"x\"",
                                                   "\"DBPRV\",\"U\",\"D\",\"\",\"pw\",1,1,1,1,\"TABLE\"",
                                                   "\"DBPRV\",\"u\",\"d\",\"\",\"pw\",1,1,1,1,\"TABLE\""}
                                    << QStringList{"2: 'F' already defined in CSV (Col 2)",
                                                   "4: 'F.A' is already defined in CSV (Col 3)",
                                                   "6: 'U' is already defined in CSV (Col 2)",
                                                   "8: 'User 'U', Database 'D' privileges already defined in CSV (Col 2)"};
    // The second line repeats the column's name and also its field. The two are checked separately
    // and both are reported, so the first error does not end the checks of this line.
    QTest::newRow("a repeated column gives both messages")
        << QStringList{column.arg("SALES", "CUSTOMERS", "C", "CITY", "0"),
                       column.arg("SALES", "CUSTOMERS", "C", "CITY", "0")}
        << QStringList{"2: 'SALES_CUSTOMERS.C' is already defined in CSV (Col 4)",
                       "2: 'CITY' is already mapped in CSV (Col 5)"};
    QTest::newRow("a table without a type has its columns and its checks")
        << QStringList{table.arg("SALES", "T", "", "CUSTOMER"), column.arg("SALES", "T", "C", "CITY", "0"),
                       table.arg("SALES", "U", "", "NONE")}
        << QStringList{"3: File 'NONE' is not defined (Col 5)"};
    // Lines are judged as they are read, with no second pass, so a definition further down does
    // not help a line above it.
    QTest::newRow("a user defined only later") << QStringList{"\"TBLPRV\",\"U\",\"SALES\",\"CUSTOMERS\",1,1,1,1",
                                                              "\"USER\",\"U\",\"pw\""}
                                               << QStringList{"1: User 'U' does not exist (Col 2)"};
    QTest::newRow("type 8 naming an earlier line's column")
        << QStringList{column.arg("SALES", "CUSTOMERS", "C", "CITY", "0"),
                       "\"COLUMN\",\"SALES\",\"CUSTOMERS\",\"RELATIVE_INDEX\",\"\",\"INTEGER\",4,0,1,\"\",\"c\",8"}
        << QStringList{};
    // Each table's columns map the fields of its own file, however the
    // tables of other databases are named.
    QTest::newRow("same table name in two databases")
        << QStringList{file.arg("G"), field.arg("G", "ONLY_IN_G"), "\"DB\",\"D\",\"/d\",\"DISAM\",\"\"",
                       table.arg("SALES", "T", "TABLE", "CUSTOMER"), table.arg("D", "T", "TABLE", "G"),
                       column.arg("D", "T", "X", "ONLY_IN_G", "0"), column.arg("SALES", "T", "X", "ONLY_IN_G", "0")}
        << QStringList{"7: Field 'ONLY_IN_G' does not exist (Col 5)"};
    // No TABLE line is given, so the file must come from the value init() stored in TableFiles:
    // SALES.CUSTOMERS reads CUSTOMER, which has the field CITY.
    QTest::newRow("a catalog table's columns map the catalog table's file")
        << QStringList{column.arg("SALES", "CUSTOMERS", "C", "CITY", "0")} << QStringList{};
    // Special columns map no field: several of them in one table pass.
    QTest::newRow("special columns without fields")
        << QStringList{column.arg("SALES", "CUSTOMERS", "ROWID", "", "6"),
                       column.arg("SALES", "CUSTOMERS", "TABLE_ORDER", "", "5")}
        << QStringList{};
    QTest::newRow("a failed line enters nothing")
        << QStringList{"\"FILE\",\"F\",\"INDEXED\",\"FIXED\",-1", field.arg("F", "A")}
        << QStringList{"1: Invalid Record Size '-1' (Col 5)", "2: File 'F' is not defined (Col 2)"};
}

void tst_CatalogChecker::laterLinesSeeEarlierOnes()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, errors);
    QCOMPARE(Errors(lines), errors);
}

// Keys of several names match only name by name, and in any letter case.
void tst_CatalogChecker::keysNeverRunTogether()
{
    CatalogKeySet set;
    set.Add({"A_B", "CD"}, Origin::Catalog);
    QVERIFY(set.Exists({"a_b", "cd"}));
    // Joined with an underscore both keys would read A_B_CD, so plain joining would find this one
    // by mistake.
    QVERIFY(!set.Exists({"A", "B_CD"}));
    // Joined with nothing in between both keys would read A_BCD, the other way for two keys to run
    // together.
    QVERIFY(!set.Exists({"A_BC", "D"}));
    // The first name of a longer key is no key by itself.
    QVERIFY(!set.Exists({"A_B"}));
    // The first entry wins: adding the key again changes neither its origin nor its value, so
    // Find() still gives Catalog and Value() stays empty.
    set.Add({"A_B", "CD"}, Origin::File, QStringLiteral("later"));
    QCOMPARE(set.Find({"A_B", "CD"}), Origin::Catalog);
    QCOMPARE(set.Value({"A_B", "CD"}), QString());
    QCOMPARE(set.Find({"x"}), Origin::None);
    // A single name that looks like two names joined by a colon must not be found as those two.
    set.Add({"1:x"}, Origin::File);
    QVERIFY(!set.Exists({"1", "x"}));

    // The same names given as views of the line's own texts.
    const QString a = QStringLiteral("a_b");
    const QString c = QStringLiteral("cD");
    QVERIFY(set.Exists({QStringView(a), QStringView(c)}));
    QVERIFY(!set.Exists({QStringView(a).left(1), QStringView(QStringLiteral("B_CD"))}));
    // Enter() returns the origin the key had before the call, so one call both checks for a
    // duplicate and enters the name.
    QCOMPARE(set.Enter({a, c}, Origin::File), Origin::Catalog);
    QCOMPARE(set.Enter({QStringLiteral("new")}, Origin::File), Origin::None);
    // The name was entered from the file in lower case just before. The answer is File, and the
    // next line shows that the attempt did not turn it into a catalog key.
    QCOMPARE(set.Enter({QStringLiteral("NEW")}, Origin::Catalog), Origin::File);
    QCOMPARE(set.Find({"New"}), Origin::File);
    // A key that is not there gives an empty value instead of a failure.
    QCOMPARE(set.Value({QStringLiteral("münchen"), QStringLiteral("x")}), QString());
    set.Add({QStringLiteral("münchen"), QStringLiteral("x")}, Origin::File, QStringLiteral("kept"));
    // Case is ignored beyond ASCII too: ü and Ü have to match.
    QCOMPARE(set.Value({"MÜNCHEN", "X"}), QStringLiteral("kept"));
}

// The keys a file defines are held compactly for the whole check: each one
// entered stays found, in any case, through the table's growth, and no
// other is, however long its names; the catalog's are forgotten alone.
void tst_CatalogChecker::theFilesKeysStayFoundAsTheyGrow()
{
    CatalogKeySet set;
    const int keys = 50000;
    // Enter() must answer None every time; any other answer would mean that two of these different
    // keys were taken for one.
    for (int i = 0; i < keys; ++i)
        QCOMPARE(set.Enter({QStringLiteral("FILE%1").arg(i), QStringLiteral("FIELD")}, Origin::File), Origin::None);
    // 3 << 20 is 3145728 characters, a single name far longer than the others, to show that length
    // does not upset the storage.
    const QString longName(3 << 20, u'N');
    set.Add({longName}, Origin::File);
    set.Add({QStringLiteral("CATALOG")}, Origin::Catalog);
    // The long name and CATALOG are the two keys on top of the 50000.
    QCOMPARE(set.Count(), keys + 2);
    for (int i = 0; i < keys; ++i) {
        QCOMPARE(set.Find({QStringLiteral("file%1").arg(i), QStringLiteral("field")}), Origin::File);
        // These numbers run from 50000 to 99999 and were not entered, so a hit would be a false
        // match, for instance by hash alone.
        QVERIFY(!set.Exists({QStringLiteral("FILE%1").arg(i + keys), QStringLiteral("FIELD")}));
        QVERIFY(!set.Exists({QStringLiteral("FILE%1FIELD").arg(i)}));
    }
    QCOMPARE(set.Find({longName.toLower()}), Origin::File);
    // Shorter by one character and equal in all the rest, so the length has to take part in the
    // comparison.
    QVERIFY(!set.Exists({longName.left(longName.size() - 1)}));
    set.ForgetCatalog();
    QVERIFY(!set.Exists({QStringLiteral("CATALOG")}));
    QCOMPARE(set.Find({QStringLiteral("FILE0"), QStringLiteral("FIELD")}), Origin::File);
    // CATALOG is gone, while the long name and the 50000 numbered keys remain.
    QCOMPARE(set.Count(), keys + 1);
}

void tst_CatalogChecker::reportsCarryLineAndKind()
{
    const QList<Report> reports = Check({"", "\"DBPRV\",\"CLERK\",\"SALES\",\"\",\"\",1,1,1,1,\"TABLE\"",
                                         "\"Nothing\""});
    // The whole list is compared: the duplicate privilege brings no extra warning for its blank
    // password, and a line with an unknown ID has the kind "?".
    QCOMPARE(reports,
             (QList<Report>{
                 {Report::Error, 2, "DBPRV", "'User 'CLERK', Database 'SALES' privileges already defined in Catalog (Col 2)"},
                 {Report::Error, 3, "?", "Unknow line ID 'Nothing'"}}));
}

void tst_CatalogChecker::valuesLongerThanTheirColumnsAreRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("errors");
    const QString file = QStringLiteral("\"FILE\",\"%1\",\"INDEXED\",\"FIXED\",10");
    // 33 characters against a width of 32. The message names the column and the limit but does not
    // repeat the value.
    QTest::newRow("a name one character too long")
        << file.arg(QString(33, u'N')) << QStringList{"1: Value longer than the 32 characters of FILE_NAME (Col 2)"};
    // 1 << 20 characters give the same short message, so the size of a report does not grow with
    // the value.
    QTest::newRow("a name of 1 MiB") << file.arg(QString(1 << 20, u'N'))
                                   << QStringList{"1: Value longer than the 32 characters of FILE_NAME (Col 2)"};
    QTest::newRow("a password too long")
        << "\"USER\",\"U\",\"" + QString(33, u'p') + "\""
        << QStringList{"1: Value longer than the 32 characters of USER_PASSWORD (Col 3)"};
    // Exactly 32 characters still fit; the limit is inclusive.
    QTest::newRow("a name that fills its column") << file.arg(QString(32, u'N')) << QStringList{};
    // 31 letters and one pair make 33 UTF-16 units but 32 characters, so size() of the string
    // would be the wrong measure.
    QTest::newRow("a pair of surrogates is one character")
        << file.arg(QString(31, u'N') + QStringLiteral(u"\U0001D11E")) << QStringList{};
    // The record size is judged by its value, 10, and not by its number of digits. Its width is
    // given as 0 in the test below.
    QTest::newRow("a number is no text") << "\"FILE\",\"A\",\"INDEXED\",\"FIXED\",00000000000000000000000000000000010"
                                         << QStringList{};
}

// A catalog of fixed widths would cut a longer value: the line is refused
// before anything of it is entered.
void tst_CatalogChecker::valuesLongerThanTheirColumnsAreRefused()
{
    QFETCH(QString, line);
    QFETCH(QStringList, errors);
    CatalogWidths widths;
    // The widths follow the order of the values after the line ID, so the first one belongs to
    // column 2.
    widths.Set(QStringLiteral("FILE"), {32, 16, 16, 0});
    widths.Set(QStringLiteral("USER"), {32, 32});
    // No DB line occurs in these rows, so the driver test is left empty.
    CatalogChecker checker(keys_, localTypes_, sqlTypes_, {});
    // The checkers in the other tests get no widths.
    checker.SetWidths(widths);
    QStringList found;
    for (const Report &report : checker.ValidateLine(1, line)) {
        if (report.severity == Report::Error)
            found << QStringLiteral("%1: %2").arg(report.lineNo).arg(report.text);
    }
    QCOMPARE(found, errors);
    // If the refused name had been entered before the widths were checked, it would be found here.
    QCOMPARE(keys_.FileKeys.Exists({QString(33, u'N')}), false);
}

void tst_CatalogChecker::aNulInAValueIsRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("errors");
    // A QString knows its length, so a NUL put in through arg() stays inside the text and does not
    // end it.
    const QChar nul(u'\0');
    QTest::newRow("inside a file's name") << QStringLiteral("\"FILE\",\"N%1L\",\"INDEXED\",\"FIXED\",10").arg(nul)
                                          << QStringList{"1: NUL character in the value of FILE_NAME (Col 2)"};
    QTest::newRow("at the end of a user's name") << QStringLiteral("\"USER\",\"BOB%1\",\"PW\"").arg(nul)
                                                 << QStringList{"1: NUL character in the value of USER_NAME (Col 2)"};
    // The file's name in column 2 is in order, so the report must point at column 3, where the NUL
    // is.
    QTest::newRow("inside a field's name, the file's name clean")
        << QStringLiteral("\"FIELD\",\"CUSTOMER\",\"X%1Y\",\"CHARACTER\",0,4,4,0,0,\"\",\"\"").arg(nul)
        << QStringList{"1: NUL character in the value of FIELD_NAME (Col 3)"};
    QTest::newRow("in the file a table reads")
        << QStringLiteral("\"TABLE\",\"SALES\",\"NEWTABLE\",\"TABLE\",\"CUSTOMER%1\",\"\",\"\",\"T\"").arg(nul)
        << QStringList{"1: NUL character in the value of FILE_NAME (Col 5)"};
    QTest::newRow("inside a database's name") << QStringLiteral("\"DB\",\"N%1DB\",\"\",\"DISAM\",\"\",\"\"").arg(nul)
                                              << QStringList{"1: NUL character in the value of DATABASE_NAME (Col 2)"};
    QTest::newRow("inside a table's name")
        << QStringLiteral("\"TABLE\",\"SALES\",\"T%1X\",\"TABLE\",\"CUSTOMER\",\"\",\"\",\"T\"").arg(nul)
        << QStringList{"1: NUL character in the value of TABLE_NAME (Col 3)"};
    // Without the NUL this would be a duplicate privilege of CLERK. The one error expected is the
    // NUL, with no further message about the database or the duplicate.
    QTest::newRow("in the database of a table privilege")
        << QStringLiteral("\"TBLPRV\",\"CLERK\",\"SALES%1\",\"CUSTOMERS\",1,1,1,1").arg(nul)
        << QStringList{"1: NUL character in the value of DATABASE_NAME (Col 3)"};
    // Both the directory and the connect string hold a NUL, and the line still passes without an
    // error.
    QTest::newRow("in a directory, which is no name")
        << QStringLiteral("\"DB\",\"NEWDB\",\"/a%1b\",\"DISAM\",\"DSN=%1\",\"\"").arg(nul) << QStringList{};
    // The name and the password both hold a NUL, but just the first one is reported.
    QTest::newRow("the first of two") << QStringLiteral("\"USER\",\"A%1\",\"P%1\"").arg(nul)
                                      << QStringList{"1: NUL character in the value of USER_NAME (Col 2)"};
}

// A name holding a NUL would reach the catalog as bytes, where the same
// name as text stands apart from it: the line is refused before anything of
// it is entered, named by its line and column. Other text keeps its NULs.
void tst_CatalogChecker::aNulInAValueIsRefused()
{
    QFETCH(QString, line);
    QFETCH(QStringList, errors);
    // Adds up the sets that the kinds of lines used in these rows would enter a key into. A row of
    // another kind, such as COLUMN, would need its set added here to be covered.
    const auto keys = [this] {
        return keys_.FileKeys.Count() + keys_.FieldKeys.Count() + keys_.DatabaseKeys.Count() +
               keys_.TableKeys.Count() + keys_.UserKeys.Count() + keys_.TblPrivKeys.Count();
    };
    // Taken after init() has filled the sets and before the check, so any difference comes from
    // the line.
    const int before = keys();
    QCOMPARE(Errors({line}), errors);
    // A row without errors does enter its key, so the count is compared for the refused lines
    // only.
    if (!errors.isEmpty())
        QCOMPARE(keys(), before);
}

// Type names are matched exactly; the lines upper-case them first.
void tst_CatalogChecker::typeNamesAreExact()
{
    // A type stored in mixed case can be found by a direct lookup, but no line can name it: the
    // line's 'mixed' becomes 'MIXED', which is not in the list, as the last comparison shows.
    localTypes_.add(QStringLiteral("mixed"), QStringLiteral("CHAR"), QString(), QString());
    CatalogChecker checker(keys_, localTypes_, sqlTypes_, {});
    QVERIFY(checker.IsValidLOCDT(QStringLiteral("CHARACTER")));
    QVERIFY(!checker.IsValidLOCDT(QStringLiteral("character")));
    QVERIFY(checker.IsValidLOCDT(QStringLiteral("mixed")));
    QVERIFY(checker.IsValidSQLDT(QStringLiteral("INTEGER")));
    QVERIFY(!checker.IsValidSQLDT(QStringLiteral("Integer")));
    QCOMPARE(Errors({"\"FIELD\",\"CUSTOMER\",\"X\",\"mixed\",0,4,4,0,0,\"\",\"\""}),
             QStringList{"1: Invalid Local Type Name 'MIXED' (Col 4)"});
}

KX_CORE_TEST_MAIN(tst_CatalogChecker)
#include "tst_CatalogChecker.moc"
