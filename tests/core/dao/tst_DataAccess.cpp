/*
 * Tests the data access classes against SQLite catalogs through ODBC: snapshots and cursors, field
 * types, bound statements, driver errors, and the conversion between driver bytes and QString.
 * Most tests use the one connection that initTestCase opens on DEMO, while a DirectCatalog on the
 * same file plants rows or triggers and reads back raw bytes. That file lasts for the whole run,
 * so what a test adds it also removes. The DriverText tests work on strings alone; together with
 * the round trips through the catalog they hold to one rule, that a byte which is no valid UTF-8
 * survives reading and writing unchanged.
 */
#include "CarriedValues.h"
#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "SnapshotRows.h"

#include "core/dao/ColumnReader.h"
#include "core/dao/DBEngine.h"
#include "core/dao/DriverText.h"
#include "core/dao/FieldType.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/dao/StatementObserver.h"
#include "core/dao/Workspace.h"
#include "core/modDatabase.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

// The tests are not independent of each other's leftovers: failureCarriesTheDriversErrors, for
// one, expects exactly three users besides ADMIN in the shared catalog.
class tst_DataAccess : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void snapshotKeepsItsRows();
    void fieldTypesMatchTheSchema_data();
    void fieldTypesMatchTheSchema();
    void nullIsNotEmpty();
    void noFieldWithoutACurrentRow();
    void eachRowReadsItsOwnValue_data();
    void eachRowReadsItsOwnValue();
    void everyRowOfALargeResultStaysInPlace_data();
    void everyRowOfALargeResultStaysInPlace();
    void aSnapshotKeepsOnlyTheColumnsAskedFor();
    void theFirstRowsAreReadAndNoMore_data();
    void theFirstRowsAreReadAndNoMore();
    void aSnapshotMadeOfRowsReadsThemInPlace();
    void aRefusedBoundStatementKeepsTheDriversReason_data();
    void aRefusedBoundStatementKeepsTheDriversReason();
    void failureCarriesTheDriversErrors();
    void aDriversMessageIsKeptAsItWasWritten_data();
    void aDriversMessageIsKeptAsItWasWritten();
    void textRoundTripsAsUtf8_data();
    void textRoundTripsAsUtf8();
    void bytesSurviveTheRoundTrip_data();
    void bytesSurviveTheRoundTrip();
    void anyByteStringRoundTrips();
    void textIsWrittenAsUtf8ExceptCarriedBytes_data();
    void textIsWrittenAsUtf8ExceptCarriedBytes();
    void caseChangesKeepStrayBytes_data();
    void caseChangesKeepStrayBytes();
    void strayBytesShowAsReplacementCharacters_data();
    void strayBytesShowAsReplacementCharacters();
    void connectStringOfTheProgram();
    void onlyTheDriversDataSourcesAreDescribedAsSuch();

private:
    Workspace workspace_{QStringLiteral("Tolvaris Administrator")};
    // Declared after the workspace, so it is destroyed before the workspace that opened it.
    std::unique_ptr<Database> db_;
    QString path_;
};

// QTest runs this once before the first test. OTHER is registered under a different driver name
// and is not opened here; it serves onlyTheDriversDataSourcesAreDescribedAsSuch as the source that
// must be told apart.
void tst_DataAccess::initTestCase()
{
    path_ = TestFixture::AddDataSource(QStringLiteral("DEMO"));
    TestFixture::AddDataSource(QStringLiteral("OTHER"), TestFixture::Catalog::Fresh, QStringLiteral("SQLite3"));
    db_ = workspace_.OpenDatabase(QStringLiteral("ODBC;DSN=DEMO;DATABASE=PUBS"));
    // The name comes from the DSN part of the connect string, not from DATABASE.
    QCOMPARE(db_->Name(), QStringLiteral("DEMO"));
}

// A snapshot owns its rows: once opened, it neither notices nor needs the table behind it. The
// rows are deleted directly between opening and reading to prove that.
void tst_DataAccess::snapshotKeepsItsRows()
{
    DirectCatalog direct(path_);
    direct.Exec("CREATE TABLE SCRATCH (NAME VARCHAR(10)); INSERT INTO SCRATCH VALUES ('A'), ('B'), ('C');");
    // Starts watching before the cursor and the snapshot are opened, so both are seen and just the
    // snapshot is counted.
    SnapshotRows held;
    {
        // A cursor holds a row at a time: the watcher of what is held whole
        // does not count it.
        RowCursor cursor = db_->OpenCursor(QStringLiteral("SELECT NAME FROM SCRATCH"));
        // Reads the cursor to its end; the braces then close it before the table is emptied.
        while (cursor.Next()) {
        }
    }
    QCOMPARE(held.Snapshots(), 0);
    Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT NAME FROM SCRATCH ORDER BY NAME"));
    QCOMPARE(held.Largest(), 3);
    QCOMPARE(held.LargestQuery(), QStringLiteral("SELECT NAME FROM SCRATCH ORDER BY NAME"));
    direct.Exec("DELETE FROM SCRATCH");
    QStringList seen;
    // The column is asked for in lower case, although the query names it in capitals.
    for (; !rs.EOF_(); rs.MoveNext())
        seen << rs.Fields(QStringLiteral("name")).Text();
    QCOMPARE(seen, QStringList({"A", "B", "C"}));
    // The count is that of all rows held and does not depend on the position, which is past the
    // end by now.
    QCOMPARE(rs.RecordCount(), 3);
    // A new snapshot of the same table finds nothing, so the three rows above did come from
    // memory.
    QVERIFY(db_->OpenRecordset(QStringLiteral("SELECT NAME FROM SCRATCH")).EOF_());
    direct.Exec("DROP TABLE SCRATCH");
}

// Derives the expected field type and size of each column from the schema file itself, so a column
// added there is tested without a change here. A column declared VARCHAR(10) becomes Text with
// size 10, INTEGER becomes Long and SMALLINT becomes Integer.
void tst_DataAccess::fieldTypesMatchTheSchema_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");

    // Read what data/schema.sql declares, column by column.
    QFile schema(qEnvironmentVariable("KX_DATA_DIR") + "/schema.sql");
    QVERIFY(schema.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(schema.readAll());
    // The lazy group stops at the first closing bracket that starts a line, so the brackets of
    // VARCHAR(n) inside the table do not end the match.
    const QRegularExpression tableExpr(R"(CREATE TABLE (\w+) \((.*?)\n\);)",
                                       QRegularExpression::DotMatchesEverythingOption);
    // With the multiline option the caret matches at the start of every line, and the required
    // indentation keeps the pattern to the column lines. Group 3 is the length and is empty for
    // the number types.
    const QRegularExpression columnExpr(R"(^\s+(\w+) (VARCHAR\((\d+)\)|INTEGER|SMALLINT))",
                                        QRegularExpression::MultilineOption);
    int tables = 0;
    for (auto table = tableExpr.globalMatch(text); table.hasNext();) {
        const auto t = table.next();
        ++tables;
        for (auto column = columnExpr.globalMatch(t.captured(2)); column.hasNext();) {
            const auto c = column.next();
            const QString declared = c.captured(2);
            int type = FieldType::Text;
            int size = c.captured(3).toInt();
            if (declared == "INTEGER")
                type = FieldType::Long;
            else if (declared == "SMALLINT")
                type = FieldType::Integer;
            // -1 tells the test to leave the size unchecked, as the schema declares none for
            // numbers.
            if (!declared.startsWith("VARCHAR"))
                size = -1;
            QTest::addRow("%s.%s", qPrintable(t.captured(1)), qPrintable(c.captured(1)))
                << t.captured(1) << c.captured(1) << type << size;
        }
    }
    // Guards the parsing: if the layout of the schema changed and the pattern missed tables, there
    // would be fewer data rows and no other sign of it.
    QCOMPARE(tables, 11);
}

void tst_DataAccess::fieldTypesMatchTheSchema()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, type);
    QFETCH(int, size);
    // The condition 1=0 yields no row, but the columns are described all the same, so the types
    // can be checked without any data.
    Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE 1=0").arg(column, table));
    QVERIFY(rs.EOF_());
    const int index = rs.IndexOf(column);
    QVERIFY(index >= 0);
    const Recordset::Column &field = rs.Columns().at(index);
    QCOMPARE(field.type, type);
    if (size >= 0)
        QCOMPARE(field.size, size);
}

// Text() gives an empty string for Null and for empty text alike, and QCOMPARE treats a null
// QString as equal to an empty one. IsNull() is what tells the two apart, so both are checked.
void tst_DataAccess::nullIsNotEmpty()
{
    db_->Execute(QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('NULLY', NULL, '')"));
    Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT USER_PASSWORD, REMARKS FROM KX_USER WHERE USER_NAME = 'NULLY'"));
    QVERIFY(!rs.EOF_());
    QVERIFY(rs.Fields(QStringLiteral("USER_PASSWORD")).IsNull());
    QCOMPARE(rs.Fields(QStringLiteral("USER_PASSWORD")).Text(), QString());
    QVERIFY(!rs.Fields(QStringLiteral("REMARKS")).IsNull());
    QCOMPARE(rs.Fields(QStringLiteral("REMARKS")).Value().toString(), QString());
    db_->Execute(QStringLiteral("DELETE FROM KX_USER WHERE USER_NAME = 'NULLY'"));
}

// A field read where there is no row is an error, not a Null: an empty
// snapshot and one read to its end have no current record, whatever the
// columns it describes.
void tst_DataAccess::noFieldWithoutACurrentRow()
{
    // True just when the call throws a RuntimeError with this number. A call that goes through
    // gives false, the same as one refused for another reason.
    const auto refusedWith = [](long number, const std::function<void()> &read) {
        try {
            read();
        } catch (const RuntimeError &error) {
            return error.Number() == number;
        }
        return false;
    };
    Recordset none = db_->OpenRecordset(QStringLiteral("SELECT USER_NAME FROM KX_USER WHERE USER_NAME = 'NOBODY'"));
    QVERIFY(none.EOF_());
    QCOMPARE(none.Columns().first().name, QStringLiteral("USER_NAME"));
    QVERIFY(refusedWith(ProgramError::NoCurrentRecord, [&] { none.Fields(QStringLiteral("USER_NAME")); }));
    QVERIFY(refusedWith(ProgramError::NoCurrentRecord, [&] { none.Fields(0); }));
    // The unknown name is reported even though there is no row either, so the column has to be
    // looked up before the current row is checked.
    QVERIFY(refusedWith(ProgramError::ItemNotFound, [&] { none.Fields(QStringLiteral("NO_SUCH_COLUMN")); }));

    Recordset one = db_->OpenRecordset(QStringLiteral("SELECT USER_NAME FROM KX_USER WHERE USER_NAME = 'ADMIN'"));
    QCOMPARE(one.Fields(0).Text(), QStringLiteral("ADMIN"));
    one.MoveNext();
    QVERIFY(one.EOF_());
    QVERIFY(refusedWith(ProgramError::NoCurrentRecord, [&] { one.Fields(QStringLiteral("USER_NAME")).Value(); }));
    // Moving on from the end is an error too; a loop has to test EOF_() before it calls
    // MoveNext().
    QVERIFY(refusedWith(ProgramError::NoCurrentRecord, [&] { one.MoveNext(); }));
    // Reaching the end does not use up a snapshot: MoveFirst() makes its row current again.
    one.MoveFirst();
    QCOMPARE(one.Fields(QStringLiteral("user_name")).Text(), QStringLiteral("ADMIN"));
}

using ColumnValues = QList<std::optional<QByteArray>>;
// An entry without a value stands for Null, which keeps it distinct from an entry of zero bytes.
// The declaration lets the list travel as test data.
Q_DECLARE_METATYPE(ColumnValues)

void tst_DataAccess::eachRowReadsItsOwnValue_data()
{
    QTest::addColumn<QString>("declared");
    // Stored as a blob: the stand-in driver cuts a text value at a NUL.
    QTest::addColumn<bool>("blob");
    QTest::addColumn<ColumnValues>("values");

    // Exactly as long as the first piece of a read. The rows built from it go one byte below,
    // exactly to, one byte above and 5000 bytes beyond that border.
    const QByteArray first(ColumnReader::FirstPieceSize, 'f');
    const QByteArray longer = first + QByteArray(5000, 'g');
    QTest::newRow("the same text, row after row")
        << "VARCHAR(32)" << false << ColumnValues{"SAME", "SAME", "SAME", "OTHER", "SAME"};
    // Both orders occur, Null after empty and empty after Null, so a flag or a length left over
    // from the row before would show.
    QTest::newRow("Null and empty, in turn and first")
        << "VARCHAR(32)" << false << ColumnValues{"", std::nullopt, "", "", std::nullopt, std::nullopt, ""};
    QTest::newRow("Null first, then empty") << "VARCHAR(32)" << false << ColumnValues{std::nullopt, "", "A", ""};
    QTest::newRow("same length, other bytes")
        << "VARCHAR(32)" << false << ColumnValues{"AB", "AC", "AC", "BC", "AB"};
    QTest::newRow("stray bytes repeated")
        << "VARCHAR(32)" << false << ColumnValues{"Z\xfcrich", "Z\xfcrich", "Z\xfdrich", "Z\xfdrich"};
    QTest::newRow("NULs with other bytes behind them")
        << "VARCHAR(32)" << true
        << ColumnValues{QByteArray("a\0b", 3), QByteArray("a\0b", 3), QByteArray("a\0c", 3), QByteArray("a", 1),
                        QByteArray("a\0c", 3)};
    // Long values are followed by shorter ones and by others that differ in the last byte alone,
    // so a remainder of the longer value or a comparison of the first piece only would be noticed.
    QTest::newRow("around the first piece")
        << "VARCHAR(9000)" << false
        << ColumnValues{first.left(first.size() - 1), first, first, first + "h", first + "h", first, longer, longer,
                        first, longer + "i", longer};
    // 7, 70 and -7 share digits but differ in length, and a Null stands between two equal numbers.
    QTest::newRow("numbers") << "INTEGER" << false << ColumnValues{"7", "7", std::nullopt, "7", "70", "7", "-7"};
    // A number column hands over its values as C text, which takes a byte
    // of the first piece for its terminator; what is no number stays text.
    const QByteArray room(ColumnReader::FirstPieceSize - 1, 'x');
    QTest::newRow("a number column around the first piece")
        << "INTEGER" << false << ColumnValues{room, room + "y", room + "y", room, room + "yz", room + "y"};
}

// Each row of a column reads as that row's value alone would read, however
// alike its neighbours are: the same text, a Null beside an empty text,
// bytes that differ only behind a NUL, or a value that runs past the first
// piece of the read.
void tst_DataAccess::eachRowReadsItsOwnValue()
{
    QFETCH(QString, declared);
    QFETCH(bool, blob);
    QFETCH(ColumnValues, values);
    DirectCatalog direct(path_);
    direct.Exec(QStringLiteral("CREATE TABLE SCRATCH (ID INTEGER, VALUE %1)").arg(declared));
    for (int i = 0; i < values.size(); ++i) {
        const std::optional<QByteArray> &value = values[i];
        const QString hex = value ? QString::fromLatin1(value->toHex()) : QString();
        // Hex digits carry any byte into the statement without quoting, invalid UTF-8 included.
        // The cast makes the value text; in an INTEGER column SQLite then stores "7" as a number
        // and keeps what does not look like one as text.
        const QString stored = !value ? QStringLiteral("NULL")
                               : blob ? QStringLiteral("x'%1'").arg(hex)
                                      : QStringLiteral("CAST(x'%1' AS TEXT)").arg(hex);
        direct.Exec(QStringLiteral("INSERT INTO SCRATCH VALUES (%1, %2)").arg(i).arg(stored));
    }
    Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT VALUE, ID FROM SCRATCH ORDER BY ID"));
    // The snapshot already holds the rows, so the table can go before the checks. A check that
    // fails then leaves no SCRATCH behind to stop the next data row from creating it.
    direct.Exec("DROP TABLE SCRATCH");
    QCOMPARE(rs.RecordCount(), static_cast<int>(values.size()));
    for (int i = 0; i < static_cast<int>(values.size()); ++i, rs.MoveNext()) {
        const Field field = rs.Fields(0);
        QCOMPARE(field.IsNull(), !values[i].has_value());
        if (values[i])
            QCOMPARE(field.Value().toString(), DriverText::Decode(*values[i]));
        // The row number was selected beside the value, so a value shifted by a row cannot pass
        // unnoticed.
        QCOMPARE(rs.Fields(1).Text(), QString::number(i));
    }
}

void tst_DataAccess::everyRowOfALargeResultStaysInPlace_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    // Read forward by a cursor, one row at a time, rather than as a snapshot.
    QTest::addColumn<bool>("forward");
    QTest::newRow("many narrow rows") << 5000 << 3 << false;
    QTest::newRow("rows wider than a block") << 4 << 1500 << false;
    QTest::newRow("no rows") << 0 << 2 << false;
    QTest::newRow("many narrow rows, read forward") << 5000 << 3 << true;
    QTest::newRow("no rows, read forward") << 0 << 2 << true;
}

// A result of thousands of rows, or of rows of very many columns, gives each
// row's values back in their places, from the first row to the last; past
// the last there is no current row.
void tst_DataAccess::everyRowOfALargeResultStaysInPlace()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(bool, forward);
    QStringList selected;
    // Every cell holds row * columns + column, which no other cell has. In the case of three
    // columns, row 2, column 1 holds 7, so a wrong value even tells which cell it came from.
    for (int col = 0; col < columns; ++col)
        selected << QStringLiteral("i * %1 + %2 AS C%2").arg(columns).arg(col);
    // The recursion counts from 0 to rows - 1, but its starting row is there even when rows is 0.
    // The condition at the end of the query removes it in that case.
    const QString sql =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) SELECT ")
            .arg(rows) +
        selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM n WHERE %1 > 0 ORDER BY i").arg(rows);
    if (forward) {
        RowCursor cursor = db_->OpenCursor(sql);
        QCOMPARE(cursor.Columns().size(), columns);
        for (int row = 0; row < rows; ++row) {
            QVERIFY(cursor.Next());
            for (int col = 0; col < columns; ++col) {
                const QString value = cursor.Value(col).toString();
                if (value != QString::number(row * columns + col))
                    QFAIL(qPrintable(QStringLiteral("row %1, column %2: %3").arg(row).arg(col).arg(value)));
            }
        }
        // Past the last row Next() gives false, reading a value is refused, and a further Next()
        // gives false again instead of failing.
        QVERIFY(!cursor.Next());
        try {
            cursor.Value(0);
            QFAIL("a value past the last row");
        } catch (const RuntimeError &error) {
            QCOMPARE(error.Number(), ProgramError::NoCurrentRecord);
        }
        QVERIFY(!cursor.Next());
        return;
    }
    Recordset rs = db_->OpenRecordset(sql);
    QCOMPARE(rs.RecordCount(), rows);
    QCOMPARE(rs.FieldCount(), columns);
    for (int row = 0; row < rows; ++row, rs.MoveNext()) {
        for (int col = 0; col < columns; ++col) {
            if (rs.Value(col).toString() != QString::number(row * columns + col))
                QFAIL(qPrintable(QStringLiteral("row %1, column %2: %3").arg(row).arg(col).arg(rs.Value(col).toString())));
        }
    }
    QVERIFY(rs.EOF_());
}

// The columns kept come in the result's order, found in any letter case;
// the rest are not there at all, and every row is still counted.
void tst_DataAccess::theFirstRowsAreReadAndNoMore_data()
{
    QTest::addColumn<int>("rows");
    // The cases lie around the bound of three rows used by the test, with an empty result and one
    // far larger at the ends.
    for (const int rows : {0, 1, 2, 3, 4, 1000})
        QTest::addRow("%d rows", rows) << rows;
}

// A cursor of the first three rows reads them in the result's order and
// ends there, however many the query finds; the data source is asked for
// no more of them, and a snapshot within three rows for one more, to tell
// that there are more.
void tst_DataAccess::theFirstRowsAreReadAndNoMore()
{
    QFETCH(int, rows);
    const QString sql =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) SELECT i FROM n "
                       "WHERE %1 > 0 ORDER BY i")
            .arg(rows);
    QList<int> bounds;
    // The observer is told the bound that goes with each statement, which shows how many rows are
    // asked for and not just how many arrive.
    StatementObserver::WatchBounds([&](const QString &, int most) { bounds << most; });
    QList<int> read;
    {
        RowCursor first = db_->OpenFirstRows(sql, 3);
        while (first.Next())
            read << first.Value(0).toInt();
        // Asking again after the end must neither fail nor bring a fourth row.
        QVERIFY(!first.Next());
    }
    // Gives no snapshot at all when the query finds more than three rows. A result of exactly
    // three still counts as within.
    const std::optional<Recordset> within = db_->OpenRecordsetWithin(sql, 3);
    // The watcher refers to a local list by reference, so it has to be taken off before this
    // function returns.
    StatementObserver::WatchBounds({});

    QList<int> expected;
    for (int i = 1; i <= std::min(rows, 3); ++i)
        expected << i;
    QCOMPARE(read, expected);
    QCOMPARE(within.has_value(), rows <= 3);
    // The cursor asks for 3 rows and the bounded snapshot for 3 + 1, whatever number the query
    // would find.
    QCOMPARE(bounds, QList<int>({3, 4}));
}

void tst_DataAccess::aSnapshotKeepsOnlyTheColumnsAskedFor()
{
    const QString sql = QStringLiteral("SELECT 'a' || i AS FIRST, i AS SECOND, NULL AS THIRD, 'd' || i AS FOURTH "
                                       "FROM (SELECT 1 AS i UNION ALL SELECT 2 UNION ALL SELECT 3) ORDER BY i");
    // The names are asked for out of order, in mixed case, and with one that the result does not
    // have. An unknown name is passed over without an error.
    Recordset rs = db_->OpenRecordset(sql, {QStringLiteral("fourth"), QStringLiteral("Third"), QStringLiteral("FIRST"),
                                            QStringLiteral("NOT_THERE")});
    QCOMPARE(rs.FieldCount(), 3);
    QCOMPARE(rs.Columns().at(0).name, QStringLiteral("FIRST"));
    QCOMPARE(rs.Columns().at(1).name, QStringLiteral("THIRD"));
    QCOMPARE(rs.Columns().at(2).name, QStringLiteral("FOURTH"));
    // SECOND was part of the query but not asked for, so it cannot be found by name either.
    QCOMPARE(rs.IndexOf(QStringLiteral("SECOND")), -1);
    QCOMPARE(rs.RecordCount(), 3);
    for (int i = 1; i <= 3; ++i, rs.MoveNext()) {
        QCOMPARE(rs.Fields(QStringLiteral("FIRST")).Text(), QStringLiteral("a%1").arg(i));
        QVERIFY(rs.Fields(QStringLiteral("THIRD")).IsNull());
        // FOURTH is column 3 of the query but column 2 of the snapshot: positions count the kept
        // columns.
        QCOMPARE(rs.Value(2).toString(), QStringLiteral("d%1").arg(i));
    }
    QVERIFY(rs.EOF_());

    const Recordset none = db_->OpenRecordset(sql, {QStringLiteral("NOT_THERE")});
    QCOMPARE(none.FieldCount(), 0);
    // With no column left, the rows still count, so a caller can learn the number of rows without
    // holding any values.
    QCOMPARE(none.RecordCount(), 3);

    // A cursor keeps the same columns, a row at a time.
    RowCursor rows = db_->OpenCursor(sql, {QStringLiteral("fourth"), QStringLiteral("FIRST")});
    QCOMPARE(rows.Columns().size(), 2);
    QCOMPARE(rows.Columns().at(0).name, QStringLiteral("FIRST"));
    QCOMPARE(rows.Columns().at(1).name, QStringLiteral("FOURTH"));
    QStringList read;
    while (rows.Next())
        read << rows.Value(0).toString() + rows.Value(1).toString();
    QCOMPARE(read, QStringList({"a1d1", "a2d2", "a3d3"}));
}

// Rows handed over whole, as a caller that keeps rows of its own makes a
// snapshot of them: a short row reads as Null where it ends, a long one
// keeps only what the columns describe.
void tst_DataAccess::aSnapshotMadeOfRowsReadsThemInPlace()
{
    const QList<Recordset::Column> columns{{QStringLiteral("A"), FieldType::Text, 10},
                                           {QStringLiteral("B"), FieldType::Long, 4}};
    QList<Recordset::Row> rows;
    // A hundred regular rows come before the two irregular ones, so values stored with a wrong row
    // width would already be out of place here.
    for (int i = 0; i < 100; ++i)
        rows << Recordset::Row{QStringLiteral("a%1").arg(i), i};
    rows << Recordset::Row{QStringLiteral("short")} << Recordset::Row{QStringLiteral("long"), 7, QStringLiteral("x")};
    Recordset rs(columns, rows);
    QCOMPARE(rs.RecordCount(), 102);
    for (int i = 0; i < 100; ++i, rs.MoveNext()) {
        QCOMPARE(rs.Fields(QStringLiteral("A")).Text(), QStringLiteral("a%1").arg(i));
        QCOMPARE(rs.Fields(1).Value().toInt(), i);
    }
    // The short row has nothing for B, which must read as Null and not as the first value of the
    // row behind it.
    QCOMPARE(rs.Fields(0).Text(), QStringLiteral("short"));
    QVERIFY(rs.Fields(1).IsNull());
    rs.MoveNext();
    QCOMPARE(rs.Fields(0).Text(), QStringLiteral("long"));
    QCOMPARE(rs.Fields(1).Value().toInt(), 7);
    rs.MoveNext();
    QVERIFY(rs.EOF_());
    // A snapshot without columns keeps the number of rows it was given.
    QCOMPARE(Recordset({}, rows).RecordCount(), 102);
}

void tst_DataAccess::aRefusedBoundStatementKeepsTheDriversReason_data()
{
    QTest::addColumn<bool>("valueByValue");
    QTest::newRow("values in a list") << false;
    QTest::newRow("value by value") << true;
}

// The reason a trigger gives reaches the error of a bound statement as it
// reaches that of the same statement written out.
void tst_DataAccess::aRefusedBoundStatementKeepsTheDriversReason()
{
    // Takes the error texts of a plain INSERT as the measure and expects the same list from a
    // prepared one, with its values given either as a list or one at a time.
    QFETCH(bool, valueByValue);
    DirectCatalog direct(path_);
    direct.ExecScript("CREATE TRIGGER REFUSE BEFORE INSERT ON KX_USER WHEN NEW.USER_NAME = 'REFUSED' "
                      "BEGIN SELECT RAISE(ABORT, 'no users called that'); END;");
    // Collects the descriptions of all errors in the order they were raised. A statement that goes
    // through gives the text "not refused", which makes the comparison fail instead of passing
    // with an empty list.
    const auto reasons = [](const std::function<void()> &run) {
        try {
            run();
        } catch (const RuntimeError &error) {
            QStringList texts;
            for (const DaoError &entry : error.Errors())
                texts << entry.Description;
            return texts;
        }
        return QStringList{QStringLiteral("not refused")};
    };
    const QStringList written = reasons([&] {
        db_->Execute(
            QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('REFUSED', '', '')"));
    });
    QVERIFY2(written.first().contains(QStringLiteral("no users called that")), qPrintable(written.join('|')));

    PreparedStatement statement =
        db_->Prepare(QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES (?, ?, ?)"));
    // The second run shows that a refusal leaves the prepared statement usable and that its errors
    // replace those of the first run instead of adding to them.
    for (int run = 0; run < 2; ++run) {
        const QStringList bound = reasons([&] {
            if (!valueByValue) {
                statement.Execute({QStringLiteral("REFUSED"), QString(), QString()});
                return;
            }
            // Positions count from 0. The values stay bound to the statement until Run() sends
            // them.
            statement.SetText(0, u"REFUSED");
            statement.SetText(1, u"");
            statement.SetText(2, u"");
            statement.Run();
        });
        QCOMPARE(bound, written);
        QCOMPARE(DBEngine::Errors().size(), written.size());
    }
    // The same statement with an accepted name has to succeed, and its success clears the errors
    // that the engine still held.
    statement.Execute({QStringLiteral("ACCEPTED"), QString(), QString()});
    QVERIFY(DBEngine::Errors().isEmpty());
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_USER WHERE USER_NAME IN ('ACCEPTED', 'REFUSED')"), "1");
    // The trigger and the row would otherwise stay in the shared catalog and disturb the user
    // counts of later tests.
    direct.ExecScript("DROP TRIGGER REFUSE; DELETE FROM KX_USER WHERE USER_NAME = 'ACCEPTED';");
}

void tst_DataAccess::failureCarriesTheDriversErrors()
{
    try {
        db_->Execute(QStringLiteral("INSERT INTO KX_NO_SUCH_TABLE VALUES (1)"));
        QFAIL("the statement should have failed");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), DaoErrorNumber::OdbcCallFailed);
        // At least two entries: the driver's own message comes first and the general failed call
        // last. The exception takes its number from the general one.
        QVERIFY(error.Errors().size() >= 2);
        QVERIFY2(error.Errors().first().Description.contains("no such table"),
                 qPrintable(error.Errors().first().Description));
        QCOMPARE(error.Errors().last().Number, DaoErrorNumber::OdbcCallFailed);
        QCOMPARE(DBEngine::Errors().size(), error.Errors().size());
    }
    // Any successful call empties the engine's error list, so whoever wants the errors has to read
    // them before the next statement.
    db_->OpenRecordset(QStringLiteral("SELECT DATABASE_NAME FROM KX_DB"));
    QVERIFY(DBEngine::Errors().isEmpty());

    // A statement that touches no row is no failure; it tells how many it
    // changed, those of a trigger it set off aside.
    QCOMPARE(db_->Execute(QStringLiteral("DELETE FROM KX_USER WHERE USER_NAME = 'NOBODY'")), qint64(0));
    QVERIFY(DBEngine::Errors().isEmpty());
    DirectCatalog direct(path_);
    direct.Exec("CREATE TRIGGER ECHO AFTER UPDATE ON KX_USER BEGIN "
                "INSERT INTO KX_USER VALUES ('ECHO ' || NEW.USER_NAME, '', ''); END");
    // Fixes the starting point: three users besides ADMIN, so the update below touches three rows
    // and its trigger adds three more.
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_USER WHERE USER_NAME <> 'ADMIN'"), QStringLiteral("3"));
    QCOMPARE(db_->Execute(QStringLiteral("UPDATE KX_USER SET REMARKS = REMARKS WHERE USER_NAME <> 'ADMIN'")), qint64(3));
    // The trigger did run, so the count of 3 above left its three rows out instead of there having
    // been none.
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_USER WHERE USER_NAME LIKE 'ECHO %'"), QStringLiteral("3"));
    direct.ExecScript("DROP TRIGGER ECHO; DELETE FROM KX_USER WHERE USER_NAME LIKE 'ECHO %';");
}

// The names contain what QString::arg takes for place markers. If the message were put together by
// chained arg() calls, the native number could end up inside the name.
void tst_DataAccess::aDriversMessageIsKeptAsItWasWritten_data()
{
    QTest::addColumn<QString>("column");
    QTest::newRow("a first place marker") << "pa%1ss";
    QTest::newRow("a second place marker") << "pa%2ss";
    QTest::newRow("both, the second first") << "%2pa%1ss";
    QTest::newRow("a marker of many digits") << "pa%99ss";
    QTest::newRow("a percent sign alone") << "pa%ss";
}

// The driver's text reaches the error as the driver wrote it, followed by
// its native number, whatever place markers a name it echoes holds.
void tst_DataAccess::aDriversMessageIsKeptAsItWasWritten()
{
    QFETCH(QString, column);
    try {
        // The column name is joined with plus, as arg() would act on its markers here too. SQLite
        // accepts square brackets around a name, which lets the percent sign stand in it.
        db_->OpenRecordset(QStringLiteral("SELECT [") + column + QStringLiteral("] FROM KX_USER"));
        QFAIL("the statement should have failed");
    } catch (const RuntimeError &error) {
        const DaoError &first = error.Errors().first();
        QCOMPARE(first.Number, 1);
        // The closing (#1) is the native number, the same value as Number. For the first case the
        // text has to contain pa%1ss unchanged.
        QCOMPARE(first.Description, QStringLiteral("[SQLite]no such column: ") + column + QStringLiteral(" (1) (#1)"));
    }
}

void tst_DataAccess::textRoundTripsAsUtf8_data()
{
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("expected");
    QTest::newRow("apostrophe") << "O''BRIEN" << "O'BRIEN";
    QTest::newRow("letters beyond ASCII") << "Zürich€ Straße" << "Zürich€ Straße";
}

void tst_DataAccess::textRoundTripsAsUtf8()
{
    QFETCH(QString, literal);
    QFETCH(QString, expected);
    // The data rows supply the literal already escaped, so O''BRIEN in the statement has to come
    // back as O'BRIEN.
    db_->Execute(QStringLiteral("INSERT INTO KX_USER VALUES ('ROUNDTRIP', '', '%1')").arg(literal));
    Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT REMARKS FROM KX_USER WHERE USER_NAME = 'ROUNDTRIP'"));
    QCOMPARE(rs.Fields(QStringLiteral("REMARKS")).Text(), expected);
    DirectCatalog direct(path_);
    // Reading back through the same layer would hide a conversion that is wrong in both
    // directions. The raw bytes show that the catalog really holds UTF-8.
    QCOMPARE(direct.Bytes("SELECT REMARKS FROM KX_USER WHERE USER_NAME = 'ROUNDTRIP'"), expected.toUtf8());
    db_->Execute(QStringLiteral("DELETE FROM KX_USER WHERE USER_NAME = 'ROUNDTRIP'"));
}

namespace {

using CarriedValues::Carried;

}

void tst_DataAccess::bytesSurviveTheRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("decoded");
    // The stand-in driver cuts a text value at a NUL, so a value holding one
    // is stored as a blob, which it hands over whole.
    QTest::addColumn<bool>("blob");

    QTest::newRow("Latin-1") << QByteArray("Z\xfcrich") << "Z" + Carried({0xFC}) + "rich" << false;
    // The literal is split because a hex escape takes in every hex digit that follows, and A is
    // one.
    QTest::newRow("lone continuation bytes") << QByteArray("\x80" "A\xbf") << Carried({0x80}) + "A" + Carried({0xBF})
                                             << false;
    // E2 82 opens a sequence of three bytes, but A is not its third. Both bytes are carried one by
    // one and the A remains a letter.
    QTest::newRow("cut-off sequence") << QByteArray("\xe2\x82" "A") << Carried({0xE2, 0x82}) + "A" << false;
    // An overlong form, a surrogate written as UTF-8 and a value above U+10FFFF are all invalid
    // UTF-8, so their bytes are carried and not turned into characters.
    QTest::newRow("overlong form") << QByteArray("\xc0\xaf") << Carried({0xC0, 0xAF}) << false;
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << Carried({0xED, 0xA0, 0x80}) << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << Carried({0xF4, 0x90, 0x80, 0x80}) << false;
    QTest::newRow("valid multi-byte UTF-8") << QByteArray("Z\xc3\xbcrich\xe2\x82\xac \xf0\x9d\x84\x9e")
                                            << QStringLiteral(u"Zürich€ \U0001D11E") << false;
    // U+10080 is the pair D800 DC80 in UTF-16. Its second half has the form of a carried byte 80,
    // but as part of a valid pair it must be written back as the four bytes it came from.
    QTest::newRow("a pair whose second half looks carried")
        << QByteArray("\xf0\x90\x82\x80") << QStringLiteral(u"\U00010080") << false;
    QTest::newRow("apostrophe beside a stray byte") << QByteArray("O'\xd6") << "O'" + Carried({0xD6}) << false;
    // The stray byte follows 4095 others and a three-byte character closes the value, 9099 bytes
    // in all, so joining the pieces must neither lose nor split anything.
    QTest::newRow("longer than one fetch")
        << QByteArray(4095, 'x') + "\xfc" + QByteArray(5000, 'y') + "\xe2\x82\xac"
        << QString(4095, u'x') + Carried({0xFC}) + QString(5000, u'y') + QStringLiteral(u"€") << false;
    // A decoder may drop a leading byte-order mark as a mere signature. Here it has to stay, or
    // the value would go back three bytes shorter.
    QTest::newRow("leading byte-order mark") << QByteArray("\xef\xbb\xbf" "A") << QStringLiteral(u"\uFEFFA") << false;
    QTest::newRow("byte-order mark after a stray byte")
        << QByteArray("\xff\xef\xbb\xbf" "A") << Carried({0xFF}) + QStringLiteral(u"\uFEFFA") << false;
    QTest::newRow("embedded NUL") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3) << true;
    QTest::newRow("NUL beside a stray byte and an apostrophe")
        << QByteArray("\0\xff'", 3) << QString(QChar(0)) + Carried({0xFF}) + "'" << true;
    QTest::newRow("NUL in a long value") << QByteArray(5000, 'n') + QByteArray(1, '\0') + "\x9c"
                                         << QString(5000, u'n') + QChar(0) + Carried({0x9C}) << true;
}

// A value written by another tool is read as it stands, finds its own row
// again, and goes back to the catalog byte for byte, as a name and as a remark.
void tst_DataAccess::bytesSurviveTheRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, decoded);
    QFETCH(bool, blob);
    DirectCatalog direct(path_);
    // A data row that failed half-way may have left its RAW row behind.
    direct.Exec("DELETE FROM KX_USER WHERE USER_NAME = 'RAW'");
    const QString stored = blob ? QStringLiteral("x'%1'").arg(QString::fromLatin1(bytes.toHex()))
                                : QStringLiteral("CAST(x'%1' AS TEXT)").arg(QString::fromLatin1(bytes.toHex()));
    direct.Exec(QStringLiteral("INSERT INTO KX_USER VALUES ('RAW', '', %1)").arg(stored));

    Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT REMARKS FROM KX_USER WHERE USER_NAME = 'RAW'"));
    const QString text = rs.Fields(QStringLiteral("REMARKS")).Text();
    QCOMPARE(text, decoded);

    // The decoded text goes back into statements through the program's own quoting, so the search,
    // the insert and the delete below all depend on the carried bytes passing through it
    // unchanged.
    const QString quoted = QLatin1Char('\'') + modDatabase::SQLQuote(text) + QLatin1Char('\'');
    rs = db_->OpenRecordset(QStringLiteral("SELECT USER_NAME FROM KX_USER WHERE REMARKS = ") + quoted);
    QVERIFY(!rs.EOF_());
    QCOMPARE(rs.Fields(QStringLiteral("USER_NAME")).Text(), QStringLiteral("RAW"));

    db_->Execute(QStringLiteral("INSERT INTO KX_USER VALUES (%1, '', %1)").arg(quoted));
    // The copy has the odd value itself as its name. Taking the highest rowid finds it without
    // relying on the comparison under test.
    const QString copy = QStringLiteral("FROM KX_USER WHERE rowid = (SELECT MAX(rowid) FROM KX_USER)");
    QCOMPARE(direct.Bytes("SELECT USER_NAME " + copy), bytes);
    QCOMPARE(direct.Bytes("SELECT REMARKS " + copy), bytes);

    db_->Execute(QStringLiteral("DELETE FROM KX_USER WHERE USER_NAME = ") + quoted);
    // The delete went by the odd name, and a count of 0 shows that it matched the copy. RAW has
    // the same remark and is left out of the count.
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_USER WHERE USER_NAME <> 'RAW' AND REMARKS = " + stored), "0");
    direct.Exec("DELETE FROM KX_USER WHERE USER_NAME = 'RAW'");
}

// Tries all 65,536 strings of two bytes and 20,000 longer ones. Every one has to come back from
// Decode and Encode unchanged, and whatever is valid UTF-8 has to read as Qt reads it.
void tst_DataAccess::anyByteStringRoundTrips()
{
    QList<QByteArray> samples;
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second)
            samples << QByteArray{char(first), char(second)};
    }
    // Longer strings, mostly of the bytes that make and break sequences.
    QRandomGenerator random(20261214);
    static const char pool[] = "\x00\x27\x41\x7f\x80\x8f\x90\x9f\xa0\xbf\xc0\xc1\xc2\xdf\xe0\xe1\xec\xed\xee\xef"
                               "\xf0\xf1\xf3\xf4\xf5\xfe\xff";
    for (int i = 0; i < 20000; ++i) {
        QByteArray sample;
        // The upper bound is exclusive, which makes the lengths 1 to 11.
        const int length = random.bounded(1, 12);
        for (int j = 0; j < length; ++j)
            sample += pool[random.bounded(int(sizeof pool - 1))];
        samples << sample;
    }
    for (const QByteArray &bytes : samples) {
        const QString text = DriverText::Decode(bytes);
        if (DriverText::Encode(text) != bytes)
            QFAIL(qPrintable("changed on the way: " + bytes.toHex(' ')));
        // Well-formed UTF-8 reads exactly as everywhere else.
        const QString plain = QString::fromUtf8(bytes);
        // QString::fromUtf8 puts U+FFFD where the input is malformed. Where none appears the bytes
        // were valid, and Decode may not differ.
        if (!plain.contains(QChar(0xFFFD)) && text != plain)
            QFAIL(qPrintable("read otherwise than as UTF-8: " + bytes.toHex(' ')));
    }
}

// A text the program made goes to the driver as UTF-8; a carried byte goes
// as itself, and a lone surrogate that carries nothing as U+FFFD.
void tst_DataAccess::textIsWrittenAsUtf8ExceptCarriedBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << QStringLiteral("FIELD_01") << QByteArray("FIELD_01");
    QTest::newRow("two bytes") << QStringLiteral("Grüße") << QByteArray("Gr\xC3\xBC\xC3\x9F" "e");
    QTest::newRow("three bytes") << QStringLiteral("\u20AC1") << QByteArray("\xE2\x82\xAC" "1");
    QTest::newRow("outside the basic plane") << QStringLiteral("\U0001F600") << QByteArray("\xF0\x9F\x98\x80");
    QTest::newRow("NUL inside") << QString(QStringLiteral("A")).append(QChar(0)).append(QLatin1Char('B'))
                                << QByteArray("A\0B", 3);
    // U+DCE9 is a lone low surrogate that holds the byte E9 in its lower half, and it is written
    // as that single byte. The é after the t is ordinary text and becomes C3 A9.
    QTest::newRow("carried byte") << QString(QChar(char16_t(0xDCE9))) + QStringLiteral("t\u00E9")
                                  << QByteArray("\xE9t\xC3\xA9");
    QTest::newRow("lone high surrogate") << QString(QChar(char16_t(0xD83D))) + QLatin1Char('x')
                                         << QByteArray("\xEF\xBF\xBDx");
    // The lower half of U+DC10 is 10, an ASCII byte. Such a byte is valid UTF-8 and needs no
    // carrying, so the surrogate is written as U+FFFD, like any other stray one.
    QTest::newRow("lone low surrogate that carries nothing")
        << QString(QChar(char16_t(0xDC10))) << QByteArray("\xEF\xBF\xBD");
    QTest::newRow("empty") << QString() << QByteArray();
}

void tst_DataAccess::textIsWrittenAsUtf8ExceptCarriedBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(DriverText::Encode(text), bytes);
    // EncodeInto writes into memory of the caller, who has to provide MostBytesPerUnit bytes for
    // each UTF-16 unit. It returns the number of bytes written, and what lies behind them is not
    // part of the result.
    QByteArray room(text.size() * DriverText::MostBytesPerUnit, '\x7F');
    QCOMPARE(QByteArray(room.data(), DriverText::EncodeInto(text, room.data())), bytes);
}

void tst_DataAccess::caseChangesKeepStrayBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::addColumn<QString>("upper");
    QTest::newRow("stray bytes among letters") << "Z" + Carried({0xFC}) + "rich" + Carried({0x80})
                                               << "z" + Carried({0xFC}) + "rich" + Carried({0x80})
                                               << "Z" + Carried({0xFC}) + "RICH" + Carried({0x80});
    // Were stray bytes lost or replaced in folding, names that differ in such a byte alone would
    // become equal.
    QTest::newRow("two names that differ in a stray byte only")
        << "a" + Carried({0xFD}) << "a" + Carried({0xFD}) << "A" + Carried({0xFD});
    // Folding keeps the ß while upper case turns it into SS, so the result can be longer than the
    // text: six letters become seven.
    QTest::newRow("letters beyond ASCII") << QStringLiteral(u"Straße") << QStringLiteral(u"straße")
                                          << QStringLiteral(u"STRASSE");
    // U+10400 and U+10428 are the two cases of one letter outside the basic plane. Its surrogates
    // have to be changed as a pair, while the lone one behind them stays as it is.
    QTest::newRow("a pair beside a stray byte") << QStringLiteral(u"\U00010400") + Carried({0xC9})
                                                << QStringLiteral(u"\U00010428") + Carried({0xC9})
                                                << QStringLiteral(u"\U00010400") + Carried({0xC9});
}

void tst_DataAccess::caseChangesKeepStrayBytes()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QFETCH(QString, upper);
    QCOMPARE(DriverText::CaseFolded(text), folded);
    QCOMPARE(DriverText::ToUpper(text), upper);
}

void tst_DataAccess::strayBytesShowAsReplacementCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // Both stray bytes become the same U+FFFD, so the shown text cannot be turned back into the
    // stored bytes. It is for the screen and must not be written to the catalog or used in a
    // search.
    QTest::newRow("stray bytes") << "Z" + Carried({0xFC}) + "rich" + Carried({0x80})
                                 << QStringLiteral(u"Z\uFFFDrich\uFFFD");
    QTest::newRow("NUL") << QString::fromUtf16(u"a\0b", 3) << QStringLiteral(u"a\uFFFDb");
    QTest::newRow("letters beyond ASCII") << QStringLiteral(u"Zürich€ \U0001D11E")
                                          << QStringLiteral(u"Zürich€ \U0001D11E");
    // Its second half has the form of a carried byte, but the pair is one valid character and is
    // shown as such.
    QTest::newRow("a pair whose second half looks carried")
        << QStringLiteral(u"\U00010080") << QStringLiteral(u"\U00010080");
}

void tst_DataAccess::strayBytesShowAsReplacementCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(DriverText::ForDisplay(text), shown);
}

void tst_DataAccess::connectStringOfTheProgram()
{
    // The driver must not take DATABASE=PUBS for a file to create here.
    QTemporaryDir empty;
    // The current directory belongs to the whole process, so it is remembered here and put back
    // before the check.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(empty.path()));
    auto db = workspace_.OpenDatabase(QStringLiteral("ODBC;DSN=DEMO;DATABASE=PUBS"));
    Recordset rs = db->OpenRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM KX_DB"));
    // Reading the catalog proves that the connection reached the DEMO file and not a new empty
    // database called PUBS.
    QCOMPARE(rs.Fields(QStringLiteral("N")).Text(), QStringLiteral("4"));
    db->Close();
    QDir::setCurrent(previous);
    // Hidden entries are listed too, so any file the driver had created in the directory would
    // show up.
    QCOMPARE(QDir(empty.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void tst_DataAccess::onlyTheDriversDataSourcesAreDescribedAsSuch()
{
    QStringList ours;
    // OTHER is registered under another driver name, so it must not bear this description; DEMO
    // alone is expected.
    for (const Workspace::DataSource &source : workspace_.DataSources()) {
        if (source.description == QLatin1String("Tolvaris ODBC"))
            ours << source.name;
    }
    QCOMPARE(ours, QStringList({"DEMO"}));

    try {
        // A missing data source is reported like a failed statement, with the same number and with
        // the engine's error list filled.
        workspace_.OpenDatabase(QStringLiteral("ODBC;DSN=NO_SUCH_SOURCE;DATABASE=PUBS"));
        QFAIL("connecting to a missing data source should fail");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), DaoErrorNumber::OdbcCallFailed);
        QVERIFY(!DBEngine::Errors().isEmpty());
    }
}

KX_CORE_TEST_MAIN(tst_DataAccess)
#include "tst_DataAccess.moc"
