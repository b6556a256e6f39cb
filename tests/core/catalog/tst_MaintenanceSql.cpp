/*
 * Runs the offset recalculation and the catalog clearing against copies of SQLite fixture catalogs
 * and judges the outcome by table dumps. A test takes its own file from Copy, prepares it by
 * script through DirectCatalog on the file's path, then calls MaintenanceSql over the connection
 * that Connections() gives for the copy's DSN. A ScriptedResponder records the errors reported on
 * the way and is given an answer where one is expected. Offsets are first planned and then the
 * same plan is written; the tests of PlanOffsets alone need no catalog. Failures are forced by bad
 * data or by a trigger, and the dump must then equal the one taken beforehand.
 */
#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "ScriptedResponder.h"
#include "SnapshotRows.h"
#include "core/dao/ProgramErrors.h"

#include "core/Connections.h"
#include "core/Settings.h"
#include "core/catalog/MaintenanceSql.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/CallStack.h"

// Recalculate Offsets and Clear Catalog over real fixture catalogs: what
// they plan, what they write, and that a failure half-way writes nothing.
class tst_MaintenanceSql : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds the tests as private slots: cleanup runs after each test function and each
    // data row, and a slot ending in _data fills the table for the slot of the same name without
    // that ending.
    void cleanup();
    void planOffsets_data();
    void planOffsets();
    void planRefusesWhatIsNoLength_data();
    void planRefusesWhatIsNoLength();
    void recalculate_data();
    void recalculate();
    void overflowWritesNothing();
    void aFileOfThousandsHoldsNoSnapshotOfItsFields();
    void unreadableFieldsWriteNothing_data();
    void unreadableFieldsWriteNothing();
    void failedUpdateChangesNoOffset();
    void clearStatements();
    void clearLeavesTheCatalogsOwnDescription();
    void failedClearDeletesNothing();

private:
    // One file reached in two ways: the code under test goes in by dsn, while the test prepares
    // and inspects the same file by path.
    struct Catalog {
        QString dsn;
        QString path;
    };
    static Catalog Copy(TestFixture::Catalog kind);
};

namespace {

// Copies of one built catalog of each kind: building one statement by
// statement takes seconds.
QString Template(TestFixture::Catalog kind)
{
    // Function-local statics are built once, on the first call, and both kinds are built then,
    // whichever was asked for.
    static const QString demo = TestFixture::AddDataSource(QStringLiteral("MAINT_DEMO"));
    static const QString fresh =
        TestFixture::AddDataSource(QStringLiteral("MAINT_FRESH"), TestFixture::Catalog::Fresh);
    // A kind other than Fresh gets the demo catalog.
    return kind == TestFixture::Catalog::Fresh ? fresh : demo;
}

// The lines of a dump that belong to the catalog's own tables: the data
// tables a demo catalog holds beside them are no part of the catalog.
QStringList CatalogTablesOf(const QStringList &dump)
{
    // Relies on a dump line starting with its table's name. The order of the lines is kept, so two
    // filtered dumps are equal only if their rows also come in the same order.
    QStringList lines;
    for (const QString &line : dump)
        if (line.startsWith(QLatin1String("KX_")))
            lines << line;
    return lines;
}

// The parameters run name, length, number so that the number can be left out, but the aggregate is
// filled in the order file, name, number, length. Both values are QVariants, so swapping them
// would still compile.
MaintenanceSql::OffsetField OffsetOf(const QString &name, const QVariant &length, const QVariant &number = 1)
{
    return {QStringLiteral("F"), name, number, length};
}

// Makes one chosen statement fail inside SQLite. RAISE(ABORT) undoes the failing statement alone
// and leaves earlier ones of the same transaction in place, so an unchanged dump afterwards proves
// that the code under test rolled back itself. The condition names the row as NEW for an UPDATE
// and as OLD for a DELETE.
QString Blocker(const QString &event, const QString &table, const QString &when)
{
    return QStringLiteral("CREATE TRIGGER BLOCK BEFORE %1 ON %2 WHEN %3 BEGIN SELECT RAISE(ABORT, 'blocked here'); END;")
        .arg(event, table, when);
}

// The status texts in the order they are shown. There are eight for nine statements, because the
// two deletes on KX_DBPRV share one text.
QStringList ClearTexts()
{
    return {"Removing Column definitions...", "Removing Database definitions...", "Removing Database privileges...",
            "Removing Field definitions...",  "Removing File definitions...",     "Removing Table definitions...",
            "Removing Table privileges...",   "Removing User privileges..."};
}

}

// Also runs when a failed QCOMPARE has left the test early, so the next row starts with the
// setting at 1 and without the connections opened by this one.
void tst_MaintenanceSql::cleanup()
{
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), 1);
    Connections().Clear();
}

// Gives each caller a catalog of its own: the counter never repeats a DSN within the run, so
// changes made by one row cannot reach the next.
tst_MaintenanceSql::Catalog tst_MaintenanceSql::Copy(TestFixture::Catalog kind)
{
    static int made = 0;
    Catalog c;
    c.dsn = QStringLiteral("MAINT%1").arg(++made);
    // Registering the DSN as Empty yields the path it points to; the file there is then replaced
    // by the template.
    c.path = TestFixture::AddDataSource(c.dsn, TestFixture::Catalog::Empty);
    // QFile::copy does not overwrite an existing file, so without this removal the test would run
    // on the empty catalog.
    QFile::remove(c.path);
    QFile::copy(Template(kind), c.path);
    return c;
}

void tst_MaintenanceSql::planOffsets_data()
{
    // Lengths are QVariants because a row may give them as numbers or as text.
    QTest::addColumn<QList<QVariant>>("lengths");
    QTest::addColumn<qint64>("recordSize");
    QTest::addColumn<QList<qint64>>("offsets");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("overflowField");

    const QString warningBy3 = QStringLiteral("WARNING!\r\nTotal length of Fields exceeds Record size by 3 bytes.");
    // Each offset is the sum of the lengths before it: 10, 5 and 20 give 0, 10 and 15, with a
    // total of 35. Equal to the record size is still a fit; the next row lowers the size to 32 and
    // is warned about 3 bytes.
    QTest::newRow("total equal to the record size")
        << QList<QVariant>{10, 5, 20} << qint64(35) << QList<qint64>{0, 10, 15} << qint64(35) << "" << "";
    QTest::newRow("total 3 above the record size")
        << QList<QVariant>{10, 5, 20} << qint64(32) << QList<qint64>{0, 10, 15} << qint64(35) << warningBy3 << "";
    QTest::newRow("no file row: record size 0")
        << QList<QVariant>{1} << qint64(0) << QList<qint64>{0} << qint64(1)
        << "WARNING!\r\nTotal length of Fields exceeds Record size by 1 bytes." << "";
    QTest::newRow("no fields") << QList<QVariant>() << qint64(0) << QList<qint64>() << qint64(0) << "" << "";
    // Text counts as a length if its value is whole, so "40.0" is taken as 40 and the total is 44.
    QTest::newRow("lengths read as text") << QList<QVariant>{"4", "40.0"} << qint64(44) << QList<qint64>{0, 4}
                                          << qint64(44) << "" << "";
    // 32000 + 767 = 32767 is the last total that passes. The limit applies to the running total
    // after a field, not just to its offset: in the next row B starts at 32000, which would fit,
    // but ends at 32768 and is named as the overflowing field.
    QTest::newRow("largest total") << QList<QVariant>{32000, 767} << qint64(32767) << QList<qint64>{0, 32000}
                                   << qint64(32767) << "" << "";
    QTest::newRow("one byte beyond")
        << QList<QVariant>{32000, 768} << qint64(65535) << QList<qint64>{0, 32000} << qint64(32768) << "" << "B";
    // The running total goes 32767, 32768, 32758. That it ends inside the range does not lift the
    // overflow, and the field named is the first one to leave the range.
    QTest::newRow("beyond and back") << QList<QVariant>{32767, 1, -10} << qint64(65535)
                                     << QList<qint64>{0, 32767, 32768} << qint64(32758) << "" << "B";
    // The lower bound is checked too: -32768 is still inside, and B takes the total to -32769.
    QTest::newRow("below the range") << QList<QVariant>{-32768, -1} << qint64(0) << QList<qint64>{0, -32768}
                                     << qint64(-32769) << "" << "B";
    // The total of 4000000000 is beyond 32 bits as well, hence the qint64 columns. It also exceeds
    // the record size of 0, yet no warning is expected: a plan that overflows does not report
    // ExceedsRecordSize.
    QTest::newRow("lengths far beyond 16 bits") << QList<QVariant>{2000000000, 2000000000} << qint64(0)
                                                << QList<qint64>{0, 2000000000} << qint64(4000000000) << "" << "A";
}

void tst_MaintenanceSql::planOffsets()
{
    QFETCH(QList<QVariant>, lengths);
    QFETCH(qint64, recordSize);
    QFETCH(QList<qint64>, offsets);
    QFETCH(qint64, total);
    QFETCH(QString, warning);
    QFETCH(QString, overflowField);

    QList<MaintenanceSql::OffsetField> fields;
    // Fields are named A, B, C by position and numbered from 1, which is how a row can name its
    // overflowing field by letter.
    for (qsizetype i = 0; i < lengths.size(); ++i)
        fields << OffsetOf(QString(QLatin1Char('A' + static_cast<char>(i))), lengths[i], static_cast<int>(i + 1));

    const MaintenanceSql::OffsetPlan plan = MaintenanceSql::PlanOffsets(QStringLiteral("F"), recordSize, fields);
    QCOMPARE(plan.offsets, offsets);
    QCOMPARE(plan.total, total);
    // An empty overflowField in the row stands for "no overflow", so one column serves both
    // checks.
    QCOMPARE(plan.overflow, !overflowField.isEmpty());
    QCOMPARE(plan.overflowField, overflowField);
    QCOMPARE(plan.ExceedsRecordSize() ? MaintenanceSql::OffsetsExceedRecordSizeMessage(plan.Excess()) : QString(),
             warning);
    // Nothing is planned for writing once an offset falls outside the range.
    QCOMPARE(plan.fields.size(), plan.overflow ? 0 : fields.size());
}

void tst_MaintenanceSql::planRefusesWhatIsNoLength_data()
{
    QTest::addColumn<QVariant>("length");
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<long>("error");
    // A Null raises 94, while text that is no whole number raises a type mismatch.
    QTest::newRow("Null length") << QVariant() << QVariant(1) << 94L;
    QTest::newRow("length with text") << QVariant("4 bytes") << QVariant(1) << long(ProgramError::TypeMismatch);
    // Unlike "40.0" in the planning rows, 4.5 has a fraction and is refused rather than rounded.
    QTest::newRow("length with a fraction") << QVariant("4.5") << QVariant(1) << long(ProgramError::TypeMismatch);
    // The field number goes unquoted into the WHERE clause of the UPDATE. Taken as text, "1 OR
    // 1=1" would make that condition true for every row, so it has to be refused while planning.
    QTest::newRow("field number that is no number")
        << QVariant(4) << QVariant("1 OR 1=1") << long(ProgramError::TypeMismatch);
}

void tst_MaintenanceSql::planRefusesWhatIsNoLength()
{
    QFETCH(QVariant, length);
    QFETCH(QVariant, number);
    QFETCH(long, error);
    try {
        // A is valid and comes first, so the refusal must also work once part of the plan has been
        // laid out.
        MaintenanceSql::PlanOffsets(QStringLiteral("F"), 0, {OffsetOf("A", 10), OffsetOf("B", length, number)});
        // Reached only if nothing was thrown; without it a plan that was accepted would pass the
        // test.
        QFAIL("planned");
    } catch (const RuntimeError &e) {
        QCOMPARE(e.Number(), error);
    }
}

void tst_MaintenanceSql::recalculate_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("warning");

    // Lengths 10, 5 and 20 at offsets 30, 0 and 12 are laid out in the
    // order of their old offsets: 25, 0 and 5.
    QTest::newRow("fields out of order, overrunning the record")
        << "LAYOUT"
        << "INSERT INTO KX_FILE VALUES ('LAYOUT', '', 30, 'INDEXED', 'FIXED', '');"
           "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) VALUES "
           "('LAYOUT', 1, 'TEN', 30, 10), ('LAYOUT', 2, 'FIVE', 0, 5), ('LAYOUT', 3, 'TWENTY', 12, 20);"
        << "UPDATE KX_FIELD SET OFFSET = 25 WHERE FILE_NAME = 'LAYOUT' AND FIELD_NAME = 'TEN';"
           "UPDATE KX_FIELD SET OFFSET = 5 WHERE FILE_NAME = 'LAYOUT' AND FIELD_NAME = 'TWENTY';"
        << "WARNING!\r\nTotal length of Fields exceeds Record size by 5 bytes.";
    // The setup moves the two fields to 3 and 60, and the recalculation has to bring them back to
    // 0 and 40. The doubled apostrophe is SQL quoting; the file name handed to ReadOffsetPlan has
    // a single one.
    QTest::newRow("apostrophe in the file name, fitting its record")
        << "O'BRIEN_LOG"
        << "UPDATE KX_FIELD SET OFFSET = 3 WHERE FILE_NAME = 'O''BRIEN_LOG' AND FIELD_NAME = 'MESSAGE';"
           "UPDATE KX_FIELD SET OFFSET = 60 WHERE FILE_NAME = 'O''BRIEN_LOG' AND FIELD_NAME = 'LOGGED_AT';"
        << "UPDATE KX_FIELD SET OFFSET = 0 WHERE FILE_NAME = 'O''BRIEN_LOG' AND FIELD_NAME = 'MESSAGE';"
           "UPDATE KX_FIELD SET OFFSET = 40 WHERE FILE_NAME = 'O''BRIEN_LOG' AND FIELD_NAME = 'LOGGED_AT';"
        << "";
    // In SQL a comparison with = NULL matches no row, so a field without a number is found only if
    // the statement treats Null separately. With no row in KX_FILE the record size counts as 0, so
    // the whole total of 4 + 2 is reported as excess.
    QTest::newRow("letters beyond ASCII, no file row, a Null field number")
        << "GRÜßE€"
        << "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) VALUES "
           "('GRÜßE€', NULL, 'STRAßE', 7, 4), ('GRÜßE€', 2, 'O''CLOCK', 9, 2);"
           // A same-named field of another file keeps its offset.
           "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) VALUES "
           "('GRUSSE', NULL, 'STRAßE', 7, 4);"
        << "UPDATE KX_FIELD SET OFFSET = 0 WHERE FILE_NAME = 'GRÜßE€' AND FIELD_NAME = 'STRAßE';"
           "UPDATE KX_FIELD SET OFFSET = 4 WHERE FILE_NAME = 'GRÜßE€' AND FIELD_NAME = 'O''CLOCK';"
        << "WARNING!\r\nTotal length of Fields exceeds Record size by 6 bytes.";
    // With setup and expectation both empty, the dump must come out unchanged.
    QTest::newRow("already laid out") << "CUSTOMER" << "" << "" << "";
    // Neither a file row nor fields: there must still be a plan, with total 0, and writing it must
    // succeed.
    QTest::newRow("no fields") << "NOTHING" << "" << "" << "";
}

void tst_MaintenanceSql::recalculate()
{
    QFETCH(QString, file);
    QFETCH(QString, setup);
    QFETCH(QString, expected);
    QFETCH(QString, warning);

    const Catalog c = Copy(TestFixture::Catalog::Demo);
    DirectCatalog actual(c.path);
    // The setup runs before the file is copied for the expectation, so both files hold it and the
    // expected script has to list only the offsets that change.
    actual.ExecScript(setup);
    const QString expectedPath = c.path + QStringLiteral(".expected");
    QFile::copy(c.path, expectedPath);
    DirectCatalog expectedCatalog(expectedPath);
    expectedCatalog.ExecScript(expected);
    ScriptedResponder responder;
    Database &db = Connections().Item(c.dsn)->db();

    const auto plan = MaintenanceSql::ReadOffsetPlan(db, file);
    QVERIFY(plan);
    QVERIFY(!plan->overflow);
    QCOMPARE(plan->ExceedsRecordSize() ? MaintenanceSql::OffsetsExceedRecordSizeMessage(plan->Excess()) : QString(),
             warning);
    QVERIFY(MaintenanceSql::WriteOffsets(db, *plan));

    QCOMPARE(responder.Errors().size(), 0);
    // Whole catalogs are compared, so a change to another file's fields or to another table would
    // show up as well.
    QCOMPARE(actual.Dump(), expectedCatalog.Dump());
    QCOMPARE(MaintenanceSql::OffsetsRecalculatedMessage(file),
             QStringLiteral("Field offsets recalulated for File '") + file + QLatin1Char('\''));
}

void tst_MaintenanceSql::overflowWritesNothing()
{
    const Catalog c = Copy(TestFixture::Catalog::Demo);
    DirectCatalog catalog(c.path);
    // 32760 for CUST_NAME pushes the sum to 32806, above 32767. Setting the offsets to 100 makes
    // any write visible; the order among equal offsets does not matter here, since the total is
    // the same in any order.
    catalog.ExecScript("UPDATE KX_FIELD SET LENGTH = 32760 WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'CUST_NAME';"
                       "UPDATE KX_FIELD SET OFFSET = 100 WHERE FILE_NAME = 'CUSTOMER';");
    const QStringList before = catalog.Dump();
    ScriptedResponder responder;
    Database &db = Connections().Item(c.dsn)->db();

    const auto plan = MaintenanceSql::ReadOffsetPlan(db, QStringLiteral("CUSTOMER"));
    QVERIFY(plan);
    QVERIFY(plan->overflow);
    QCOMPARE(plan->total, qint64(4 + 32760 + 30 + 8 + 4));
    // An overflowing plan carries no fields, and WriteOffsets answers false for it without
    // reporting an error: the caller has OffsetsOverflowMessage to show instead.
    QVERIFY(plan->fields.isEmpty());
    QVERIFY(!MaintenanceSql::WriteOffsets(db, *plan));

    QCOMPARE(responder.Errors().size(), 0);
    QCOMPARE(catalog.Dump(), before);
    const QString message = MaintenanceSql::OffsetsOverflowMessage(*plan);
    QVERIFY2(message.contains(QStringLiteral("'CUSTOMER'")) && message.contains(QStringLiteral("32767")),
             qPrintable(message));
}

// The fields are read forward, keeping of each only what its move needs:
// no snapshot of the file's rows is held beside the plan.
void tst_MaintenanceSql::aFileOfThousandsHoldsNoSnapshotOfItsFields()
{
    // Must stay above Batch, otherwise a snapshot of the whole file would pass the limit checked
    // below.
    constexpr int Fields = 2500;
    constexpr int Batch = 1000;
    const Catalog c = Copy(TestFixture::Catalog::Fresh);
    // Field i gets length 1 and old offset 2 * (2500 - i), so F00001 starts at 4998 and F02500 at
    // 0. Reading by old offset therefore runs from the highest number down, and field i ends at
    // 2500 - i. The record size of 2500 equals the total.
    DirectCatalog catalog(c.path);
    // Laid in reverse: every field moves.
    catalog.ExecScript(QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE) VALUES ('WIDE', %1);"
                                      "WITH RECURSIVE d(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM d WHERE i < %1) "
                                      "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) "
                                      "SELECT 'WIDE', i, printf('F%05d', i), 2 * (%1 - i), 1 FROM d;")
                           .arg(Fields));
    ScriptedResponder responder;
    Database &db = Connections().Item(c.dsn)->db();
    // Has to exist before the plan is read, so that both the reading and the writing fall under
    // its count.
    const SnapshotRows held;
    const auto plan = MaintenanceSql::ReadOffsetPlan(db, QStringLiteral("WIDE"));
    QVERIFY(plan);
    QVERIFY(MaintenanceSql::WriteOffsets(db, *plan));
    QVERIFY2(held.Largest() <= Batch,
             qPrintable(QStringLiteral("%1 rows held by %2").arg(held.Largest()).arg(held.LargestQuery())));
    QCOMPARE(responder.Errors().size(), 0);
    // The padding to five digits matches printf('F%05d') in the setup: the rows expected are
    // F02500 at 0 and F02499 at 1.
    QCOMPARE(catalog.Rows("SELECT FIELD_NAME, OFFSET FROM KX_FIELD WHERE FILE_NAME = 'WIDE' ORDER BY OFFSET LIMIT 2"),
             QStringList({QStringLiteral("F%1|0").arg(Fields, 5, 10, QLatin1Char('0')),
                          QStringLiteral("F%1|1").arg(Fields - 1, 5, 10, QLatin1Char('0'))}));
    // F00001 had the largest old offset, so it comes last, at 2499.
    QCOMPARE(catalog.Value("SELECT OFFSET FROM KX_FIELD WHERE FIELD_NAME = 'F00001'"), QString::number(Fields - 1));
}

void tst_MaintenanceSql::unreadableFieldsWriteNothing_data()
{
    // The query column is the SELECT whose result could not be used; the error report has to quote
    // it word for word.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("query");
    QTest::addColumn<long>("error");
    QTest::newRow("Null length") << "UPDATE KX_FIELD SET LENGTH = NULL WHERE FIELD_NAME = 'CITY';"
                                 << "SELECT * FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER' ORDER BY OFFSET ASC" << 94L;
    QTest::newRow("field number that is no number")
        << "UPDATE KX_FIELD SET FIELD_NUMBER = '3 OR 1=1' WHERE FIELD_NAME = 'CITY';"
        << "SELECT * FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER' ORDER BY OFFSET ASC"
        << long(ProgramError::TypeMismatch);
    // A Null record size is not the same as a missing file row: the missing row counts as 0, the
    // Null raises 94.
    QTest::newRow("Null record size") << "UPDATE KX_FILE SET RECORD_SIZE = NULL WHERE FILE_NAME = 'CUSTOMER';"
                                      << "SELECT RECORD_SIZE FROM KX_FILE WHERE FILE_NAME = 'CUSTOMER'" << 94L;
}

void tst_MaintenanceSql::unreadableFieldsWriteNothing()
{
    QFETCH(QString, setup);
    QFETCH(QString, query);
    QFETCH(long, error);

    const Catalog c = Copy(TestFixture::Catalog::Demo);
    DirectCatalog catalog(c.path);
    // Reversing the offsets gives a recalculation something to change, so an unchanged dump is not
    // just the result of an already tidy layout.
    catalog.ExecScript(setup + "UPDATE KX_FIELD SET OFFSET = 100 - OFFSET WHERE FILE_NAME = 'CUSTOMER';");
    const QStringList before = catalog.Dump();
    ScriptedResponder responder;
    // The answer has to be in place before the error arises.
    responder.Answer(ErrorResponder::Ignore);

    // On failure no plan comes back, and the error has already been reported, exactly once, so a
    // caller need not report it again.
    QVERIFY(!MaintenanceSql::ReadOffsetPlan(Connections().Item(c.dsn)->db(), QStringLiteral("CUSTOMER")));

    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Errors().first().routine, QStringLiteral("mdiMain.mnu_FieldRecalculate_Click"));
    QCOMPARE(responder.Errors().first().additional, query);
    QCOMPARE(responder.Errors().first().number, error);
    QCOMPARE(catalog.Dump(), before);
}

void tst_MaintenanceSql::failedUpdateChangesNoOffset()
{
    const Catalog c = Copy(TestFixture::Catalog::Demo);
    DirectCatalog catalog(c.path);
    // Reversed order: every field moves, and the blocked one comes third.
    catalog.ExecScript("UPDATE KX_FIELD SET OFFSET = 100 - OFFSET WHERE FILE_NAME = 'CUSTOMER';" +
                       Blocker("UPDATE", "KX_FIELD", "NEW.FIELD_NAME = 'CITY'"));
    const QStringList before = catalog.Dump();
    ScriptedResponder responder;
    responder.Answer(ErrorResponder::Ignore);
    Database &db = Connections().Item(c.dsn)->db();
    // Taken just before the calls under test, to compare with the depth after the failure.
    const int depth = CallStack::Instance().Depth();

    const auto plan = MaintenanceSql::ReadOffsetPlan(db, QStringLiteral("CUSTOMER"));
    QVERIFY(plan);
    QVERIFY(!MaintenanceSql::WriteOffsets(db, *plan));

    // The fields before CITY take 4 and 8 bytes, so its new offset is 12. Two updates have gone
    // through by then and have to be undone along with the third.
    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Errors().first().routine, QStringLiteral("mdiMain.mnu_FieldRecalculate_Click"));
    QCOMPARE(responder.Errors().first().additional,
             QStringLiteral("UPDATE KX_FIELD SET OFFSET = 12 WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'CITY' "
                            "AND FIELD_NUMBER = 3"));
    // The failing path must take off the call stack whatever it put on, or later errors would be
    // reported with leftover entries.
    QCOMPARE(CallStack::Instance().Depth(), depth);
    QCOMPARE(catalog.Dump(), before);
}

void tst_MaintenanceSql::clearStatements()
{
    QStringList statements;
    QStringList texts;
    for (const MaintenanceSql::ClearStep &step : MaintenanceSql::ClearCatalogSteps()) {
        statements << step.statement;
        texts << step.status;
    }
    // The twelve files by which the catalog describes itself. The file KEY is not among them, so
    // clearing removes it even from a fresh catalog.
    const QString systemFiles = QStringLiteral("WHERE FILE_NAME NOT IN ('CNTRL', 'COLUMN', 'DB', 'DBPRV', 'DRIVER', "
                                               "'FIELD', 'FILE', 'LOCDT', 'SQLDT', 'TABLE', 'TBLPRV', 'USER')");
    // The texts are compared exactly, including the trailing space some of them carry, and in the
    // order in which they run.
    QCOMPARE(statements, QStringList({"DELETE FROM KX_COLUMN WHERE DATABASE_NAME <> 'KX'",
                                      "DELETE FROM KX_DB WHERE DATABASE_NAME <> 'KX'",
                                      "DELETE FROM KX_DBPRV WHERE USER_NAME <> 'ADMIN' ",
                                      "DELETE FROM KX_DBPRV WHERE DATABASE_NAME <> 'KX' ",
                                      "DELETE FROM KX_FIELD " + systemFiles, "DELETE FROM KX_FILE " + systemFiles,
                                      "DELETE FROM KX_TABLE WHERE DATABASE_NAME <> 'KX'", "DELETE FROM KX_TBLPRV ",
                                      "DELETE FROM KX_USER WHERE USER_NAME <> 'ADMIN'"}));
    QStringList expectedTexts = ClearTexts();
    // The second delete on KX_DBPRV, at index 3, has an empty status because it continues the step
    // announced before it.
    expectedTexts.insert(3, QString());
    QCOMPARE(texts, expectedTexts);
    // The name is shown as it is: this is a message and not SQL, so the apostrophe is not doubled.
    QCOMPARE(MaintenanceSql::ClearConfirmationMessage(QStringLiteral("D'S")),
             QStringLiteral("WARNING - You are about to remove ALL the catalog definitions for Datasource 'D'S'.\r\n"
                            "Are you sure you wish to completely clear the calaog?"));
}

void tst_MaintenanceSql::clearLeavesTheCatalogsOwnDescription()
{
    const Catalog c = Copy(TestFixture::Catalog::Demo);
    DirectCatalog catalog(c.path);
    // Besides the demo objects: names that only look like the system's, and
    // privileges that cross the line between ADMIN and the system database.
    catalog.ExecScript(
        "INSERT INTO KX_FILE (FILE_NAME) VALUES ('Cntrl');"
        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME) VALUES ('Cntrl', 1, 'A');"
        "INSERT INTO KX_DB (DATABASE_NAME) VALUES ('kx');"
        "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('kx', 'T');"
        "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME) VALUES ('kx', 'T', 1, 'C');"
        "INSERT INTO KX_USER (USER_NAME) VALUES ('admin');"
        "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME) VALUES ('CLERK', 'KX'), ('admin', 'KX');"
        "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) VALUES ('KX', 'KX_FILE', 'ADMIN');");
    // Counted before the clear, because no clear step touches these three tables and their rows
    // have to survive.
    const QStringList types = catalog.Rows(
        "SELECT 'S', COUNT(*) FROM KX_SQLDT UNION ALL SELECT 'L', COUNT(*) FROM KX_LOCDT "
        "UNION ALL SELECT 'D', COUNT(*) FROM KX_DRIVER");
    // What must be left: the fresh catalog without the file KEY and without
    // any table privilege.
    const Catalog fresh = Copy(TestFixture::Catalog::Fresh);
    // A second copy is turned into the expected end state by script, so the demo catalog is
    // measured against what a fresh one contains.
    DirectCatalog expected(fresh.path);
    expected.ExecScript("DELETE FROM KX_FIELD WHERE FILE_NAME = 'KEY'; DELETE FROM KX_FILE WHERE FILE_NAME = 'KEY';"
                        "DELETE FROM KX_TBLPRV;");
    ScriptedResponder responder;
    QStringList shown;

    const MaintenanceSql::ClearResult result = MaintenanceSql::ClearCatalog(
        Connections().Item(c.dsn)->db(), [&](const QString &status) { shown << status; });

    QVERIFY(result.cleared);
    QVERIFY(!result.odbcFailure);
    // The empty status of the second KX_DBPRV step must not reach the callback, which leaves eight
    // calls for nine statements.
    QCOMPARE(shown, ClearTexts());
    QCOMPARE(responder.Errors().size(), 0);
    // The demo's data tables are left out on both sides, as the fresh catalog does not have them.
    QCOMPARE(CatalogTablesOf(catalog.Dump()), CatalogTablesOf(expected.Dump()));
    // One row for each name in the NOT IN list; 'Cntrl' has to be gone, since the comparison is
    // case-sensitive.
    QCOMPARE(catalog.Value("SELECT COUNT(*) FROM KX_FILE"), QStringLiteral("12"));
    // The two deletes together keep a privilege only if it belongs to ADMIN and is on KX. CLERK
    // and admin on KX fall to the first, ADMIN's on other databases to the second.
    QCOMPARE(catalog.Rows("SELECT USER_NAME, DATABASE_NAME FROM KX_DBPRV"), QStringList{"ADMIN|KX"});
    QCOMPARE(catalog.Rows("SELECT 'S', COUNT(*) FROM KX_SQLDT UNION ALL SELECT 'L', COUNT(*) FROM KX_LOCDT "
                          "UNION ALL SELECT 'D', COUNT(*) FROM KX_DRIVER"),
             types);
}

void tst_MaintenanceSql::failedClearDeletesNothing()
{
    const Catalog c = Copy(TestFixture::Catalog::Demo);
    DirectCatalog catalog(c.path);
    // Needs a privilege of CLERK in the demo catalog, or the trigger would not fire. It stops the
    // third statement, after the deletes on KX_COLUMN and KX_DB have run, so there is something to
    // roll back.
    catalog.ExecScript(Blocker("DELETE", "KX_DBPRV", "OLD.USER_NAME = 'CLERK'"));
    const QStringList before = catalog.Dump();
    ScriptedResponder responder;
    QStringList shown;

    const MaintenanceSql::ClearResult result = MaintenanceSql::ClearCatalog(
        Connections().Item(c.dsn)->db(), [&](const QString &status) { shown << status; });

    QVERIFY(!result.cleared);
    QVERIFY(result.odbcFailure);
    // Only part of the text is checked, as the driver may put its own wording around the trigger's
    // message.
    QVERIFY2(result.errors.contains(QStringLiteral("blocked here")), qPrintable(result.errors));
    QCOMPARE(result.failedStatement, QStringLiteral("DELETE FROM KX_DBPRV WHERE USER_NAME <> 'ADMIN' "));
    // The third text is included: a status is shown before its statement runs, so the user sees
    // the step that failed.
    QCOMPARE(shown, ClearTexts().mid(0, 3));
    // The driver's refusal is the command's own message, not the error dialog.
    QCOMPARE(responder.Errors().size(), 0);
    QCOMPARE(catalog.Dump(), before);
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included here,
// after the class, for the test slots to be found and linked.
KX_CORE_TEST_MAIN(tst_MaintenanceSql)
#include "tst_MaintenanceSql.moc"
