#include "CarriedValues.h"
#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "ScriptedResponder.h"

#include "core/CatalogChange.h"
#include "core/ODBCWorkspace.h"
#include "core/Settings.h"
#include "core/RowWriter.h"
#include "core/dao/DaoError.h"
#include "core/dao/DriverText.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/ErrorDetails.h"
#include "core/modDatabase.h"

#include <functional>
#include <map>

// The bulk write path: rows written through a prepared statement with their
// values bound, checked with the direct handle against what the statement
// text of the same row writes.
class tst_RowWriter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void textsRoundTripExactly_data();
    void textsRoundTripExactly();
    void numbersAtTheirBounds_data();
    void numbersAtTheirBounds();
    void badValuesRaiseBeforeAnythingRuns();
    void statementShownIsTheInsertText();
    void missingValuesWriteNull();
    void rowsAsReadGoBackAsTheyWere();
    void aRefusedRowLeavesTheStatementUsable();
    void severalRowsToOneStatementStandOrFallTogether();
    void rowsStandOrFallWithTheirChange();
    void aStatementRefusedPartWayLeavesNoRowsOfItsOwn_data();
    void aStatementRefusedPartWayLeavesNoRowsOfItsOwn();
    void aChangeTheDataSourceEndsWritesNothingMore_data();
    void aChangeTheDataSourceEndsWritesNothingMore();

private:
    std::unique_ptr<Database> db_;
    QString path_;
    FieldInfos fields_;
    // A data source of the stand-in set to refuse some statements, by the
    // setting it stands for.
    struct Refusing {
        std::unique_ptr<Database> db;
        QString path;
    };
    // FIRSTSAVEPOINT takes the savepoint of each transaction's start and
    // refuses every later one; NOROWSOFVALUES refuses an INSERT of several
    // rows of values.
    std::map<QString, Refusing> refusing_;
};

namespace {

const QString Table = QStringLiteral("KX_FIELD");
const QString Last = QStringLiteral("FROM KX_FIELD WHERE rowid = (SELECT MAX(rowid) FROM KX_FIELD)");

using CarriedValues::Carried;

}

void tst_RowWriter::initTestCase()
{
    path_ = TestFixture::AddDataSource(QStringLiteral("BOUND"), TestFixture::Catalog::Empty);
    db_ = ODBCWorkspace().OpenDatabase(QStringLiteral("ODBC;DSN=BOUND;DATABASE=PUBS"));
    fields_ = db_->OpenRecordset(QStringLiteral("SELECT * FROM KX_FIELD WHERE 1 = 0")).Columns();
    using Adding = QString (*)(const QString &, TestFixture::Catalog);
    const QList<std::pair<QString, Adding>> sources{
        {"FIRSTSAVEPOINT", &TestFixture::AddDataSourceTakingFirstSavepointOnly},
        {"NOROWSOFVALUES", &TestFixture::AddDataSourceWithoutRowsOfValues}};
    for (const auto &[name, add] : sources) {
        Refusing &source = refusing_[name];
        source.path = add(name, TestFixture::Catalog::Empty);
        source.db = ODBCWorkspace().OpenDatabase("ODBC;DSN=" + name + ";DATABASE=PUBS");
    }
}

void tst_RowWriter::init()
{
    DirectCatalog(path_).Exec("DELETE FROM KX_FIELD");
    for (const auto &[name, source] : refusing_)
        DirectCatalog(source.path).Exec("DELETE FROM KX_FIELD");
}

void tst_RowWriter::textsRoundTripExactly_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("apostrophe") << "O'Brien";
    QTest::newRow("apostrophes only") << "''";
    QTest::newRow("a statement in a value") << "x'); DELETE FROM KX_FIELD; --";
    QTest::newRow("empty") << "";
    QTest::newRow("letters beyond ASCII") << QStringLiteral(u"Zürich€ \U0001D11E");
    QTest::newRow("digits in a text column") << "007";
    QTest::newRow("question mark") << "?";
    QTest::newRow("NUL") << QString::fromUtf16(u"a\0b", 3);
    QTest::newRow("NUL alone") << QString(QChar(0));
    QTest::newRow("stray bytes") << "Z" + Carried({0xFC}) + "rich" + Carried({0x80, 0xFF});
    QTest::newRow("NUL beside a stray byte and an apostrophe") << QString(QChar(0)) + Carried({0xFF}) + "'";
    QTest::newRow("very long") << QString(70000, u'x') + "'" + Carried({0x9C}) + QString(70000, u'\u00e9');
    QTest::newRow("very long with a NUL") << QString(9000, u'n') + QChar(0) + QString(9000, u'\'');
}

// The value goes into a key and a remark through the bound path and comes
// back as it went in, byte for byte and as the same storage class as the
// statement text of the row gives it.
void tst_RowWriter::textsRoundTripExactly()
{
    QFETCH(QString, value);
    RowWriter writer(*db_);
    const QStringList columns{"FILE_NAME", "FIELD_NAME", "REMARKS"};
    const int shape = writer.Shape(Table, columns, fields_);
    writer.Insert(writer.Checked(shape, {"BOUND", value, value}));

    DirectCatalog direct(path_);
    const QByteArray bytes = DriverText::Encode(value);
    QCOMPARE(direct.Bytes("SELECT FIELD_NAME " + Last), bytes);
    QCOMPARE(direct.Bytes("SELECT REMARKS " + Last), bytes);
    const QString boundType = direct.Value("SELECT typeof(REMARKS) " + Last);

    Recordset rs =
        db_->OpenRecordset(QStringLiteral("SELECT FIELD_NAME, REMARKS FROM KX_FIELD WHERE FILE_NAME = 'BOUND'"));
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.Fields(QStringLiteral("REMARKS")).Text(), value);
    QCOMPARE(rs.Fields(QStringLiteral("FIELD_NAME")).Text(), value);

    QList<modDatabase::ColumnValue> row{{"FILE_NAME", "TEXT"}, {"FIELD_NAME", value}, {"REMARKS", value}};
    db_->Execute(modDatabase::BuildInsert(row, fields_, Table));
    QCOMPARE(direct.Bytes("SELECT REMARKS " + Last), bytes);
    QCOMPARE(direct.Value("SELECT typeof(REMARKS) " + Last), boundType);
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_FIELD"), "2");
}

void tst_RowWriter::numbersAtTheirBounds_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("storage");
    QTest::newRow("smallint top") << "SCALE" << "32767" << "32767" << "integer";
    QTest::newRow("smallint bottom") << "SCALE" << "-32768" << "-32768" << "integer";
    QTest::newRow("integer top") << "OFFSET" << "2147483647" << "2147483647" << "integer";
    QTest::newRow("integer bottom") << "OFFSET" << "-2147483648" << "-2147483648" << "integer";
    QTest::newRow("64-bit top") << "OFFSET" << "9223372036854775807" << "9223372036854775807" << "integer";
    QTest::newRow("64-bit bottom") << "OFFSET" << "-9223372036854775808" << "-9223372036854775808" << "integer";
    QTest::newRow("beyond 64 bits") << "OFFSET" << "92233720368547758070" << "9.22337203685478e+19" << "real";
    QTest::newRow("empty is 0") << "OFFSET" << "" << "0" << "integer";
    QTest::newRow("zero with a sign") << "OFFSET" << "-0" << "0" << "integer";
    QTest::newRow("plus sign") << "OFFSET" << "+7" << "7" << "integer";
    QTest::newRow("leading zeros") << "OFFSET" << "007" << "7" << "integer";
    QTest::newRow("a fraction") << "OFFSET" << "-.25" << "-0.25" << "real";
    QTest::newRow("a whole number with a point") << "SCALE" << "12." << "12" << "integer";
}

void tst_RowWriter::numbersAtTheirBounds()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, stored);
    QFETCH(QString, storage);
    RowWriter writer(*db_);
    const int shape = writer.Shape(Table, {"FILE_NAME", "FIELD_NAME", column}, fields_);
    writer.Insert(writer.Checked(shape, {"BOUND", "N", value}));
    DirectCatalog direct(path_);
    QCOMPARE(direct.Value("SELECT " + column + " " + Last), stored);
    QCOMPARE(direct.Value("SELECT typeof(" + column + ") " + Last), storage);
    Recordset rs = db_->OpenRecordset("SELECT " + column + " FROM KX_FIELD WHERE FIELD_NAME = 'N'");
    QCOMPARE(rs.Fields(0).Text(), stored);
}

// A value that is no number in a number column, like a column the table
// lacks, is refused as the statement text refuses it, and nothing runs.
void tst_RowWriter::badValuesRaiseBeforeAnythingRuns()
{
    RowWriter writer(*db_);
    const int shape = writer.Shape(Table, {"FILE_NAME", "FIELD_NAME", "OFFSET"}, fields_);
    for (const char *bad : {"1); DELETE FROM KX_FIELD; --", "1e5", "12 ", "0x10", "-"}) {
        try {
            writer.Checked(shape, {"BOUND", "BAD", bad});
            QFAIL(qPrintable(QStringLiteral("accepted: ") + QLatin1String(bad)));
        } catch (const RuntimeError &error) {
            QCOMPARE(error.Number(), ProgramError::TypeMismatch);
        }
    }
    try {
        writer.Shape(Table, {"FILE_NAME", "NO_SUCH_COLUMN"}, fields_);
        QFAIL("a column the table lacks was accepted");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), ProgramError::ItemNotFound);
    }
    QVERIFY_THROWS_EXCEPTION(RuntimeError, writer.Shape(Table, {}, fields_));
    QCOMPARE(DirectCatalog(path_).Value("SELECT COUNT(*) FROM KX_FIELD"), "0");
}

void tst_RowWriter::statementShownIsTheInsertText()
{
    RowWriter writer(*db_);
    const QStringList columns{"FILE_NAME", "FIELD_NAME", "OFFSET", "REMARKS"};
    const QStringList values{"BOUND", "O'NEIL", "-5", "it's"};
    const RowWriter::Row row = writer.Checked(writer.Shape(Table, columns, fields_), values);
    QList<modDatabase::ColumnValue> pairs;
    for (qsizetype i = 0; i < columns.size(); ++i)
        pairs.append({columns[i], values[i]});
    QCOMPARE(writer.Statement(row), modDatabase::BuildInsert(pairs, fields_, Table));
    QCOMPARE(writer.Statement(row), QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME, OFFSET, REMARKS) "
                                                   "VALUES ('BOUND', 'O''NEIL', 0-5, 'it''s')"));
    QCOMPARE(writer.Shape(Table, columns, fields_), row.shape);
}

// A null value writes NULL in a text or a number column and shows as NULL
// in the statement; an empty text stays an empty text.
void tst_RowWriter::missingValuesWriteNull()
{
    RowWriter writer(*db_);
    const int shape = writer.Shape(Table, {"FILE_NAME", "FIELD_NAME", "OFFSET", "LENGTH", "REMARKS"}, fields_);
    const RowWriter::Row row =
        writer.CheckedOrNull(shape, QList<QVariant>{"BOUND", "N", QVariant(), QStringLiteral("7"), QVariant()});
    QCOMPARE(writer.Statement(row), QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME, OFFSET, LENGTH, REMARKS) "
                                                   "VALUES ('BOUND', 'N', NULL, 07, NULL)"));
    writer.Insert(row);
    writer.Insert(writer.CheckedOrNull(shape, QList<QVariant>{"BOUND", "E", QString(""), QString(""), QString("")}));
    DirectCatalog direct(path_);
    QCOMPARE(direct.Value("SELECT typeof(OFFSET) || typeof(LENGTH) || typeof(REMARKS) FROM KX_FIELD WHERE FIELD_NAME = 'N'"),
             QStringLiteral("nullintegernull"));
    QCOMPARE(direct.Value("SELECT OFFSET || '/' || LENGTH || '/' || typeof(REMARKS) FROM KX_FIELD WHERE FIELD_NAME = 'E'"),
             QStringLiteral("0/0/text"));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, writer.CheckedOrNull(shape, QList<QVariant>{"BOUND", "X", "no", "1", "r"}));
}

// A row read back is written as it was: NULL stays NULL, a number stays the
// number it was, and a text that a number column holds stays that text.
void tst_RowWriter::rowsAsReadGoBackAsTheyWere()
{
    RowWriter writer(*db_);
    const int shape =
        writer.Shape(Table, {"FILE_NAME", "FIELD_NAME", "OFFSET", "LENGTH", "PRECISION", "SCALE", "REMARKS"}, fields_);
    const RowWriter::Row row = writer.AsRead(
        shape, {"BOUND", "R'", QVariant(), "1 OR 'x'", "-9223372036854775808", "2.5", QString(QChar(0)) + "'"});
    QCOMPARE(writer.Statement(row),
             QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME, OFFSET, LENGTH, PRECISION, SCALE, REMARKS) "
                            "VALUES ('BOUND', 'R''', NULL, '1 OR ''x''', 0-9223372036854775808, 02.5, '") +
                 QChar(0) + QStringLiteral("''')"));
    writer.Insert(row);
    QCOMPARE(DirectCatalog(path_).Rows("SELECT FIELD_NAME, typeof(OFFSET), LENGTH, typeof(LENGTH), PRECISION, "
                                       "typeof(PRECISION), SCALE, typeof(SCALE), hex(REMARKS) FROM KX_FIELD"),
             QStringList({"R'|null|1 OR 'x'|text|-9223372036854775808|integer|2.5|real|0027"}));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, writer.AsRead(shape, {"BOUND", "R"}));
}

// A row the data source refuses raises the driver's error; the statement
// stays prepared and takes the next row.
void tst_RowWriter::aRefusedRowLeavesTheStatementUsable()
{
    RowWriter writer(*db_);
    const int shape = writer.Shape(Table, {"FILE_NAME", "FIELD_NAME"}, fields_);
    writer.Insert(writer.Checked(shape, {"BOUND", "ONE"}));
    try {
        writer.Insert(writer.Checked(shape, {"BOUND", "ONE"}));
        QFAIL("a duplicate key was written");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), DaoErrorNumber::OdbcCallFailed);
    }
    writer.Insert(writer.Checked(shape, {"BOUND", "TWO"}));
    QCOMPARE(DirectCatalog(path_).Rows("SELECT FIELD_NAME FROM KX_FIELD ORDER BY FIELD_NAME"),
             QStringList({"ONE", "TWO"}));
}

void tst_RowWriter::severalRowsToOneStatementStandOrFallTogether()
{
    CatalogChange change(*db_);
    RowWriter writer(*db_);
    // Read through the change's own connection, which sees its rows.
    const auto value = [this](const QString &sql) {
        return db_->OpenRecordset(sql).Fields(0).Text();
    };
    const int shape = writer.Shape(Table, {"FILE_NAME", "FIELD_NAME", "OFFSET", "REMARKS"}, fields_);
    const int most = writer.RowsPerStatement(shape);
    QVERIFY(most > 1);
    QVERIFY(most * 4 <= 999);
    QList<RowWriter::Row> rows;
    for (int i = 0; i < most; ++i)
        rows << writer.Checked(shape, {"BOUND", QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0')),
                                       QString::number(i - 5), QStringLiteral("it's %1").arg(i)});
    QList<const RowWriter::Row *> all;
    for (const RowWriter::Row &row : rows)
        all << &row;
    writer.InsertAll(all);
    const QString count = QStringLiteral("SELECT COUNT(*) FROM KX_FIELD");
    QCOMPARE(value(count), QString::number(most));
    QCOMPARE(value("SELECT OFFSET || ' ' || REMARKS FROM KX_FIELD WHERE FIELD_NAME = 'F002'"), "-3 it's 2");

    // One row of the next statement is refused: none of its rows stands.
    const RowWriter::Row fresh = writer.Checked(shape, {"BOUND", "NEW", "1", ""});
    QVERIFY_THROWS_EXCEPTION(RuntimeError, writer.InsertAll({&fresh, &rows.first()}));
    QCOMPARE(value(count), QString::number(most));
    writer.InsertAll({&fresh});
    QCOMPARE(value(count), QString::number(most + 1));
    QVERIFY(change.Commit(QStringLiteral("tst_RowWriter")));
    QCOMPARE(DirectCatalog(path_).Value(count), QString::number(most + 1));
}

void tst_RowWriter::rowsStandOrFallWithTheirChange()
{
    for (const bool fail : {true, false}) {
        CatalogChange change(*db_);
        RowWriter writer(*db_);
        const int shape = writer.Shape(Table, {"FILE_NAME", "FIELD_NAME"}, fields_);
        for (int i = 0; i < 100; ++i)
            writer.Insert(writer.Checked(shape, {"BOUND", QString::number(i)}));
        if (fail)
            change.Fail();
        QCOMPARE(change.Commit(QStringLiteral("tst_RowWriter")), !fail);
        QCOMPARE(DirectCatalog(path_).Value("SELECT COUNT(*) FROM KX_FIELD"), fail ? "0" : "100");
    }
}

void tst_RowWriter::aStatementRefusedPartWayLeavesNoRowsOfItsOwn_data()
{
    QTest::addColumn<bool>("transactions");
    // The data source refusing some statements, or empty for one that
    // refuses none.
    QTest::addColumn<QString>("refusing");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("in a transaction") << true << "" << "refused part way";
    QTest::newRow("a data source counted as one without transactions") << false << "" << "";
    QTest::newRow("in a transaction whose data source refuses the statement's savepoint")
        << true << "FIRSTSAVEPOINT" << "savepoints_are_not_supported";
    QTest::newRow("in a transaction whose data source refuses rows of values")
        << true << "NOROWSOFVALUES" << "rows_of_values_are_not_supported";
}

// The trigger refuses the third row with RAISE(FAIL), which keeps the rows
// its statement wrote before it. Inside a transaction they are undone with
// the statement, so that the rows can be written again one by one. Without
// one nothing could undo them: the writer puts one row to a statement, so
// that no row that stood is ever written again and the refusal shown is
// the data source's own. A data source that refuses the statement's
// savepoint, though it took the transaction's, has the statement refused
// before any of its rows is written, and the rows go one to a statement
// from then on; so has a data source that refuses to prepare an INSERT of
// several rows of values.
void tst_RowWriter::aStatementRefusedPartWayLeavesNoRowsOfItsOwn()
{
    QFETCH(bool, transactions);
    QFETCH(QString, refusing);
    QFETCH(QString, refusal);
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), transactions ? 1 : 0);
    Database &db = refusing.isEmpty() ? *db_ : *refusing_[refusing].db;
    DirectCatalog direct(refusing.isEmpty() ? path_ : refusing_[refusing].path);
    direct.ExecScript("CREATE TRIGGER REFUSE BEFORE INSERT ON KX_FIELD WHEN NEW.FIELD_NAME = 'THIRD' "
                      "BEGIN SELECT RAISE(FAIL, 'refused part way'); END;");
    const auto refused = [](const QString &reason, const std::function<void()> &write) {
        try {
            write();
            QFAIL("the statement was not refused");
        } catch (const RuntimeError &error) {
            QCOMPARE(error.Number(), DaoErrorNumber::OdbcCallFailed);
            QVERIFY2(error.Errors().first().Description.contains(reason),
                     qPrintable(error.Errors().first().Description));
        }
    };
    {
        CatalogChange change(db);
        QCOMPARE(change.Transactional(), transactions);
        RowWriter writer(db);
        const int shape = writer.Shape(Table, {"FILE_NAME", "FIELD_NAME"}, fields_);
        writer.Insert(writer.Checked(shape, {"BOUND", "BEFORE"}));
        QList<RowWriter::Row> rows;
        for (const char *name : {"FIRST", "SECOND", "THIRD", "FOURTH"})
            rows << writer.Checked(shape, {"BOUND", name});
        QList<const RowWriter::Row *> all;
        for (const RowWriter::Row &row : rows)
            all << &row;
        // Read through the change's own connection, which sees its rows.
        const auto names = [&db] {
            QStringList seen;
            for (Recordset rs = db.OpenRecordset(QStringLiteral("SELECT FIELD_NAME FROM KX_FIELD ORDER BY rowid"));
                 !rs.EOF_(); rs.MoveNext())
                seen << rs.Fields(0).Text();
            return seen;
        };
        QCOMPARE(writer.RowsPerStatement(shape) > 1, transactions);
        if (transactions) {
            refused(refusal, [&] { writer.InsertAll(all); });
            QCOMPARE(names(), QStringList{"BEFORE"});
            QCOMPARE(writer.RowsPerStatement(shape) > 1, refusing.isEmpty());
        }
        // One by one, every row but the refused one stands.
        for (const RowWriter::Row &row : rows) {
            if (row.values.at(1) == QLatin1String("THIRD"))
                refused(QStringLiteral("refused part way"), [&] { writer.Insert(row); });
            else
                writer.Insert(row);
        }
        QCOMPARE(names(), QStringList({"BEFORE", "FIRST", "SECOND", "FOURTH"}));
        QVERIFY(change.Commit(QStringLiteral("tst_RowWriter")));
    }
    direct.Exec("DROP TRIGGER REFUSE");
    QCOMPARE(direct.Rows("SELECT FIELD_NAME FROM KX_FIELD ORDER BY FIELD_NAME"),
             QStringList({"BEFORE", "FIRST", "FOURTH", "SECOND"}));
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), 1);
}

void tst_RowWriter::aChangeTheDataSourceEndsWritesNothingMore_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("answer");
    for (const char *way : {"a row to a statement", "rows to one statement, then one by one", "rows all or none",
                            "statement texts"}) {
        QTest::addRow("%s, Retry", way) << way << int(ErrorResponder::Retry);
        QTest::addRow("%s, Ignore", way) << way << int(ErrorResponder::Ignore);
    }
}

// The trigger has the data source roll the whole transaction back at the
// third row. Whatever the user answers, nothing more of the change is
// written: the catalog is as it was before it, the error names the
// statement and says what the data source did, and the next change starts
// a transaction of its own.
void tst_RowWriter::aChangeTheDataSourceEndsWritesNothingMore()
{
    QFETCH(QString, way);
    QFETCH(int, answer);
    DirectCatalog direct(path_);
    direct.ExecScript("CREATE TRIGGER GIVE_UP BEFORE INSERT ON KX_FIELD WHEN NEW.FIELD_NAME = 'THIRD' "
                      "BEGIN SELECT RAISE(ROLLBACK, 'gave up'); END;");
    const QString routine = QStringLiteral("tst_RowWriter");
    ScriptedResponder responder;
    responder.Answer(answer);
    {
        CatalogChange change(*db_);
        RowWriter writer(*db_);
        const int shape = writer.Shape(Table, {"FILE_NAME", "FIELD_NAME", "OFFSET"}, fields_);
        const RowWriter::Row before = writer.Checked(shape, {"BOUND", "BEFORE", "1"});
        QVERIFY(change.Run(routine, QString(), [&] { writer.Insert(before); }));
        QList<RowWriter::Row> rows;
        for (const char *name : {"FIRST", "SECOND", "THIRD", "FOURTH"})
            rows << writer.Checked(shape, {"BOUND", name, "2"});
        QList<const RowWriter::Row *> all;
        for (const RowWriter::Row &row : rows)
            all << &row;
        const auto oneByOne = [&] {
            for (const RowWriter::Row &row : rows)
                change.Run(routine, QString(), [&] { writer.Insert(row); });
        };
        if (way == QLatin1String("a row to a statement")) {
            oneByOne();
        } else if (way == QLatin1String("rows to one statement, then one by one")) {
            // As the copies do: a refused statement is written again row by row.
            try {
                writer.InsertAll(all);
            } catch (const RuntimeError &) {
                oneByOne();
            }
        } else if (way == QLatin1String("rows all or none")) {
            bool written = false;
            if (change.Run(routine, QString(), [&] { written = writer.InsertAllOrNone(all); }) && !written)
                oneByOne();
        } else {
            for (const RowWriter::Row &row : rows) {
                const QString sql = writer.Statement(row);
                change.Run(routine, sql, [&] { db_->Execute(sql); });
            }
        }
        QVERIFY(change.Failed());
        QVERIFY(!change.Commit(routine));
    }
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_FIELD"), "0");
    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Unexpected(), 0);
    const ScriptedResponder::Shown &shown = responder.Errors().first();
    QCOMPARE(shown.routine, routine);
    QVERIFY2(shown.shownDescription.contains(QStringLiteral("gave up")), qPrintable(shown.shownDescription));
    QVERIFY2(shown.shownDescription.contains(ErrorDetails::TransactionEndedMessage()), qPrintable(shown.shownDescription));
    QVERIFY2(shown.additional.startsWith(QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME, OFFSET) VALUES ")),
             qPrintable(shown.additional));
    QVERIFY2(shown.additional.contains(QStringLiteral("'THIRD'")), qPrintable(shown.additional));

    // The next change has a transaction of its own: it stands or falls whole.
    direct.Exec("DROP TRIGGER GIVE_UP");
    for (const bool fail : {true, false}) {
        CatalogChange change(*db_);
        QVERIFY(change.Run(routine, QString(), [&] {
            db_->Execute(QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME) VALUES ('BOUND', 'AFTER')"));
        }));
        if (fail)
            change.Fail();
        QCOMPARE(change.Commit(routine), !fail);
        QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_FIELD"), fail ? "0" : "1");
    }
    QCOMPARE(responder.Errors().size(), 1);
}

KX_CORE_TEST_MAIN(tst_RowWriter)
#include "tst_RowWriter.moc"
