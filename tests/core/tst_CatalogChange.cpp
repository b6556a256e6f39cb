#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "ScriptedResponder.h"

#include "core/CatalogChange.h"
#include "core/ODBCWorkspace.h"
#include "core/RowWriter.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/ErrorDetails.h"

// Changes on a data source without savepoints. Its driver does not see the
// data source end a transaction by itself: a trigger's RAISE(ROLLBACK)
// comes back as an ordinary failure, and the statements after it would run
// one by one outside any transaction. Some also run on a data source that
// takes the savepoint of the transaction's start and refuses every later
// one.
class tst_CatalogChange : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void anEndIsSeenAtTheFailureThatMadeIt_data();
    void anEndIsSeenAtTheFailureThatMadeIt();
    void aRefusalThatKeepsTheTransactionIsShownAndRetried_data();
    void aRefusalThatKeepsTheTransactionIsShownAndRetried();
    void anEndWithoutAFailureIsToldHoweverTheChangeEnds_data();
    void anEndWithoutAFailureIsToldHoweverTheChangeEnds();

private:
    static QStringList Names(const QString &catalog);
    // The next changes on the connection have a transaction of their own:
    // a failed one leaves nothing, a good one stands.
    void NextChangesStandOrFallWhole(const QStringList &kept);

    std::unique_ptr<Database> db_;
    QString path_;
    FieldInfos fields_;
    std::unique_ptr<Database> firstSavepointOnly_;
    QString firstSavepointOnlyPath_;
};

namespace {

const QString Routine = QStringLiteral("tst_CatalogChange");
const QString NothingWritten = QStringLiteral("nothing of it was written");
const QStringList FourNames{"FIRST", "SECOND", "THIRD", "FOURTH"};

// Four field rows, written as the copies write theirs: as many to a
// statement as the writer takes, and a refused statement again row by row,
// each a step of the change.
void WriteAsTheCopiesDo(CatalogChange &change, RowWriter &writer, const FieldInfos &fields)
{
    const int shape = writer.Shape(QStringLiteral("KX_FIELD"), {"FILE_NAME", "FIELD_NAME"}, fields);
    QList<RowWriter::Row> rows;
    for (const QString &name : FourNames)
        rows << writer.Checked(shape, {"NOSAVEPOINTS", name});
    const int most = writer.RowsPerStatement(shape);
    for (qsizetype first = 0; first < rows.size() && !change.Failed(); first += most) {
        QList<const RowWriter::Row *> group;
        for (qsizetype i = first; i < std::min<qsizetype>(first + most, rows.size()); ++i)
            group << &rows[i];
        if (group.size() > 1) {
            try {
                writer.InsertAll(group);
                continue;
            } catch (const RuntimeError &) {
            }
        }
        for (const RowWriter::Row *row : group) {
            if (!change.Run(Routine, QString(), [&] { writer.Insert(*row); }))
                break;
        }
    }
}

}

void tst_CatalogChange::initTestCase()
{
    path_ = TestFixture::AddDataSourceWithoutSavepoints(QStringLiteral("NOSAVEPOINTS"), TestFixture::Catalog::Empty);
    db_ = ODBCWorkspace().OpenDatabase(QStringLiteral("ODBC;DSN=NOSAVEPOINTS;DATABASE=PUBS"));
    fields_ = db_->OpenRecordset(QStringLiteral("SELECT * FROM KX_FIELD WHERE 1 = 0")).Columns();
    firstSavepointOnlyPath_ =
        TestFixture::AddDataSourceTakingFirstSavepointOnly(QStringLiteral("FIRSTSAVEPOINT"), TestFixture::Catalog::Empty);
    firstSavepointOnly_ = ODBCWorkspace().OpenDatabase(QStringLiteral("ODBC;DSN=FIRSTSAVEPOINT;DATABASE=PUBS"));
}

void tst_CatalogChange::init()
{
    for (const QString &path : {path_, firstSavepointOnlyPath_})
        DirectCatalog(path).ExecScript("DROP TRIGGER IF EXISTS GIVE_UP; DROP TRIGGER IF EXISTS REFUSE_ONCE; "
                                       "DROP TABLE IF EXISTS REFUSED; DELETE FROM KX_FIELD;");
}

QStringList tst_CatalogChange::Names(const QString &catalog)
{
    return DirectCatalog(catalog).Rows("SELECT FIELD_NAME FROM KX_FIELD ORDER BY rowid");
}

void tst_CatalogChange::NextChangesStandOrFallWhole(const QStringList &kept)
{
    for (const bool fail : {true, false}) {
        CatalogChange change(*db_);
        QVERIFY(change.Transactional());
        QVERIFY(change.Run(Routine, QString(), [&] {
            db_->Execute(QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME) VALUES ('NOSAVEPOINTS', 'AFTER')"));
        }));
        if (fail)
            change.Fail();
        QCOMPARE(change.Commit(Routine), !fail);
        QVERIFY(!change.EndedUnseen());
        QCOMPARE(Names(path_), fail ? kept : kept + QStringList{"AFTER"});
    }
}

void tst_CatalogChange::anEndIsSeenAtTheFailureThatMadeIt_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("answer");
    QTest::newRow("rows as the copies write them, Retry") << "rows as the copies write them" << int(ErrorResponder::Retry);
    QTest::newRow("rows as the copies write them, Ignore") << "rows as the copies write them" << int(ErrorResponder::Ignore);
    // The caller does without the refused row and goes on: the next
    // statement is the one that would have stood on its own.
    QTest::newRow("a refusal let pass") << "a refusal let pass" << int(ErrorResponder::Ignore);
}

// The data source rolls the transaction back at the third row. The data
// layer sees it at that failure, so that nothing more runs: nothing of the
// change stands, whatever the user answers, and the one error dialog says
// that nothing of it was written. The connection goes on working.
void tst_CatalogChange::anEndIsSeenAtTheFailureThatMadeIt()
{
    QFETCH(QString, way);
    QFETCH(int, answer);
    DirectCatalog direct(path_);
    direct.ExecScript("CREATE TRIGGER GIVE_UP BEFORE INSERT ON KX_FIELD WHEN NEW.FIELD_NAME = 'THIRD' "
                      "BEGIN SELECT RAISE(ROLLBACK, 'gave up'); END;");
    ScriptedResponder responder;
    responder.Answer(answer);
    {
        CatalogChange change(*db_);
        QVERIFY(change.Transactional());
        RowWriter writer(*db_);
        if (way == QLatin1String("rows as the copies write them")) {
            WriteAsTheCopiesDo(change, writer, fields_);
        } else {
            const int shape = writer.Shape(QStringLiteral("KX_FIELD"), {"FILE_NAME", "FIELD_NAME"}, fields_);
            for (const QString &name : FourNames) {
                const RowWriter::Row row = writer.Checked(shape, {"NOSAVEPOINTS", name});
                if (name != QLatin1String("THIRD")) {
                    change.Run(Routine, QString(), [&] { writer.Insert(row); });
                    continue;
                }
                try {
                    writer.Insert(row);
                    QFAIL("the row was not refused");
                } catch (const RuntimeError &) {
                }
            }
        }
        QVERIFY(change.Failed());
        QVERIFY(!change.Commit(Routine));
        QVERIFY(!change.EndedUnseen());
    }
    QCOMPARE(Names(path_), QStringList());
    const QList<ScriptedResponder::Shown> &errors = responder.Errors();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(responder.Unexpected(), 0);
    QCOMPARE(errors.first().routine, Routine);
    QVERIFY2(errors.first().shownDescription.contains("gave up"), qPrintable(errors.first().shownDescription));
    QVERIFY2(errors.first().shownDescription.contains(ErrorDetails::TransactionEndedMessage()),
             qPrintable(errors.first().shownDescription));
    QVERIFY2(errors.first().additional.contains("'THIRD'"), qPrintable(errors.first().additional));

    direct.Exec("DROP TRIGGER GIVE_UP");
    NextChangesStandOrFallWhole({});
    QCOMPARE(errors.size(), 1);
}

void tst_CatalogChange::aRefusalThatKeepsTheTransactionIsShownAndRetried_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<bool>("firstSavepointOnly");
    for (const bool firstSavepointOnly : {false, true}) {
        const char *source = firstSavepointOnly ? ", the data source refusing the statement's savepoint" : "";
        QTest::addRow("Retry%s", source) << int(ErrorResponder::Retry) << FourNames << firstSavepointOnly;
        QTest::addRow("Ignore%s", source) << int(ErrorResponder::Ignore) << QStringList() << firstSavepointOnly;
    }
}

// The data source refuses the third row once with RAISE(FAIL), which keeps
// the rows its statement wrote before it and the transaction open. No row
// that stood is written again: the dialog shows the data source's own
// reason, Retry writes the refused row and the change stands whole, and
// Ignore leaves nothing. A data source that took the transaction's
// savepoint but refuses the statement's is no different.
void tst_CatalogChange::aRefusalThatKeepsTheTransactionIsShownAndRetried()
{
    QFETCH(int, answer);
    QFETCH(QStringList, kept);
    QFETCH(bool, firstSavepointOnly);
    Database &db = firstSavepointOnly ? *firstSavepointOnly_ : *db_;
    const QString path = firstSavepointOnly ? firstSavepointOnlyPath_ : path_;
    DirectCatalog direct(path);
    direct.ExecScript("CREATE TABLE REFUSED (N INTEGER); INSERT INTO REFUSED VALUES (0);"
                      "CREATE TRIGGER REFUSE_ONCE BEFORE INSERT ON KX_FIELD WHEN NEW.FIELD_NAME = 'THIRD' BEGIN "
                      "UPDATE REFUSED SET N = N + 1; SELECT RAISE(FAIL, 'refused once') WHERE "
                      "(SELECT N FROM REFUSED) = 1; END;");
    ScriptedResponder responder;
    responder.Answer(answer);
    {
        CatalogChange change(db);
        RowWriter writer(db);
        WriteAsTheCopiesDo(change, writer, fields_);
        QCOMPARE(change.Commit(Routine), answer == ErrorResponder::Retry);
    }
    QCOMPARE(Names(path), kept);
    const QList<ScriptedResponder::Shown> &errors = responder.Errors();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(responder.Unexpected(), 0);
    QVERIFY2(errors.first().shownDescription.contains("refused once"), qPrintable(errors.first().shownDescription));
    QVERIFY2(!errors.first().shownDescription.contains(NothingWritten), qPrintable(errors.first().shownDescription));
    QVERIFY2(errors.first().additional.contains("'THIRD'"), qPrintable(errors.first().additional));
}

void tst_CatalogChange::anEndWithoutAFailureIsToldHoweverTheChangeEnds_data()
{
    QTest::addColumn<bool>("commits");
    QTest::newRow("by Commit") << true;
    QTest::newRow("out of scope without Commit") << false;
}

// A data source that ends the transaction with no failure to show for it
// (played here by a ROLLBACK of the test's own) is found only as the change
// ends. Whether the caller commits or leaves a failed change behind, the
// user is told that what ran after that point may have been written, never
// that nothing was; the next change has a transaction of its own.
void tst_CatalogChange::anEndWithoutAFailureIsToldHoweverTheChangeEnds()
{
    QFETCH(bool, commits);
    ScriptedResponder responder;
    responder.Answer(ErrorResponder::Ignore);
    {
        CatalogChange change(*db_);
        const auto insert = [&](const char *name) {
            return change.Run(Routine, QString(), [&] {
                db_->Execute(QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME) VALUES ('NOSAVEPOINTS', '%1')")
                                 .arg(QLatin1String(name)));
            });
        };
        QVERIFY(insert("FIRST"));
        QVERIFY(change.Run(Routine, QString(), [&] { db_->Execute(QStringLiteral("ROLLBACK")); }));
        QVERIFY(insert("SECOND"));
        if (commits) {
            QVERIFY(!change.Commit(Routine));
            QVERIFY(change.EndedUnseen());
        } else {
            change.Fail();
        }
    }
    QCOMPARE(Names(path_), QStringList{"SECOND"});
    const QList<ScriptedResponder::Shown> &errors = responder.Errors();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(responder.Unexpected(), 0);
    QCOMPARE(errors.first().routine, Routine);
    QVERIFY2(errors.first().shownDescription.contains(
                 ErrorDetails::TransactionEndedMessage(RuntimeError::TransactionEnd::Unseen)),
             qPrintable(errors.first().shownDescription));
    QVERIFY2(!errors.first().shownDescription.contains(NothingWritten), qPrintable(errors.first().shownDescription));
    NextChangesStandOrFallWhole({"SECOND"});
    QCOMPARE(errors.size(), 1);
}

KX_CORE_TEST_MAIN(tst_CatalogChange)
#include "tst_CatalogChange.moc"
