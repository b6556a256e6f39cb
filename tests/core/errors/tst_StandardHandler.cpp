/*
 * Drives failing steps through the handler and checks what is asked, how often the step runs and
 * what stays on the call stack. RunStep and RunStepQuietOn take a routine name and a callable;
 * when the callable throws, a ScriptedResponder living in the test supplies the next queued answer
 * and records the error it was shown. Retry runs the callable again, while Ignore makes RunStep
 * return false. The call stack is one instance shared by the tests, so it is emptied before each
 * of them.
 */
#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "ScriptedResponder.h"
#include "core/dao/ProgramErrors.h"

#include "core/dao/Workspace.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"

#include <memory>

class tst_StandardHandler : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void callStack_data();
    void callStack();
    void retryRunsTheStatementAgain();
    void retryThenIgnoreLeavesThroughTheCleanUp();
    void otherExceptionsAreReportedToo();
    void aFailedStatementTravelsWithItsError_data();
    void aFailedStatementTravelsWithItsError();
    void namedNumbersEndAStepQuietly_data();
    void namedNumbersEndAStepQuietly();

private:
    // Declared before the databases it opens, because members are destroyed in reverse order and
    // the workspace must outlive them.
    Workspace workspace_{QStringLiteral("Tolvaris Administrator")};
    std::unique_ptr<Database> db_;
    // The same catalog, behind a driver that reads a query's rows as they
    // are fetched.
    std::unique_ptr<Database> rowByRow_;
    // Lets DirectCatalog reach the catalog beside db_, so that a test can change or read rows
    // without going through the layer under test.
    QString path_;
};

void tst_StandardHandler::initTestCase()
{
    path_ = TestFixture::AddDataSource(QStringLiteral("DEMO"));
    db_ = workspace_.OpenDatabase(QStringLiteral("ODBC;DSN=DEMO;DATABASE=PUBS"));
    TestFixture::AddDataSourceReadingRowByRow(QStringLiteral("ROWBYROW"));
    rowByRow_ = workspace_.OpenDatabase(QStringLiteral("ODBC;DSN=ROWBYROW;DATABASE=PUBS"));
}

// Qt Test calls this before each test function and each data row, so names left by one case cannot
// show up in the next.
void tst_StandardHandler::init() { CallStack::Instance().Clear(); }

void tst_StandardHandler::callStack_data()
{
    // "+A" pushes A and "-" pops; the expected list is what remains, newest first.
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("pop on an empty stack") << QStringList{"-"} << QStringList{};
    QTest::newRow("newest first") << QStringList{"+A", "+B"} << QStringList{"B", "A"};
    QTest::newRow("one pop leaves the caller") << QStringList{"+A", "+B", "-"} << QStringList{"A"};
    QTest::newRow("a name may stand twice") << QStringList{"+A", "+A"} << QStringList{"A", "A"};
    // A is pushed and popped, the second pop finds nothing and must leave no debt behind, so C
    // ends as the one entry.
    QTest::newRow("more pops than pushes") << QStringList{"+A", "-", "-", "+C"} << QStringList{"C"};
}

void tst_StandardHandler::callStack()
{
    QFETCH(QStringList, operations);
    QFETCH(QStringList, expected);
    for (const QString &operation : operations) {
        if (operation.startsWith('+'))
            CallStack::Instance().Push(operation.mid(1));
        else
            CallStack::Instance().Pop();
    }
    QCOMPARE(CallStack::Instance().Entries(), expected);
    // value(0) of an empty list is an empty string, so Top() on an empty stack has to return that
    // instead of failing.
    QCOMPARE(CallStack::Instance().Top(), expected.value(0));
}

void tst_StandardHandler::retryRunsTheStatementAgain()
{
    DirectCatalog direct(path_);
    // This row makes the first insert fail, since the user name is already taken.
    direct.Exec("INSERT INTO KX_USER VALUES ('BLOCKER', '', 'in the way')");
    const QString sql =
        QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('BLOCKER', '', 'wanted')");

    ScriptedResponder responder;
    // The callback deletes the row while the question is being answered, that is between the two
    // runs. Without it the second insert would fail as well, with no answer left in the queue.
    responder.Answer(ErrorResponder::Retry, [&] { direct.Exec("DELETE FROM KX_USER WHERE USER_NAME = 'BLOCKER'"); });
    int runs = 0;
    ProcedureScope scope(QStringLiteral("frmUser.AddNew"));
    const bool done = StandardHandler::RunStep(scope.Name(), sql, [&] {
        ++runs;
        db_->Execute(sql);
    });

    QVERIFY(done);
    QCOMPARE(runs, 2);
    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Errors().first().routine, QStringLiteral("frmUser.AddNew"));
    QCOMPARE(responder.Errors().first().additional, sql);
    QCOMPARE(responder.Errors().first().number, 3146L);
    // The blocking row held 'in the way', so reading 'wanted' shows that the second run's insert
    // reached the catalog.
    QCOMPARE(direct.Rows("SELECT REMARKS FROM KX_USER WHERE USER_NAME = 'BLOCKER'"), QStringList{"wanted"});
}

// A procedure of the usual shape: its entry on the stack, a clean-up that
// runs on every way out, one statement under the handler.
static bool AddAdminAgain(Database &db, int &runs, bool &cleanedUp, bool &continued)
{
    // Must come before cleanUp: locals are destroyed in reverse order, so the clean-up runs while
    // this entry is still on the stack.
    ProcedureScope scope(QStringLiteral("frmUsers.AddRow"));
    struct CleanUp {
        bool &done;
        ~CleanUp() { done = true; }
    } cleanUp{cleanedUp};
    const QString sql = QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('ADMIN', '', '')");
    // A false result means the failure was ignored. Returning here skips the rest of the
    // procedure, but the destructors above still run.
    if (!StandardHandler::RunStep(scope.Name(), sql, [&] {
            ++runs;
            db.Execute(sql);
        }))
        return false;
    continued = true;
    return true;
}

void tst_StandardHandler::retryThenIgnoreLeavesThroughTheCleanUp()
{
    // Plays the calling procedure, so that one pop too many in AddAdminAgain would be noticed.
    ProcedureScope caller(QStringLiteral("mdiMain.mnu_UserAddNew_Click"));
    const int depth = CallStack::Instance().Depth();
    ScriptedResponder responder;
    QStringList stackWhenAsked;
    // Copies the stack at the moment of asking, because the failing procedure's entry must still
    // be there then and is gone once AddAdminAgain returns.
    responder.Answer(ErrorResponder::Retry, [&] { stackWhenAsked = CallStack::Instance().Entries(); });
    responder.Answer(ErrorResponder::Ignore);

    int runs = 0;
    bool cleanedUp = false;
    bool continued = false;
    // Nothing removes the ADMIN row in between, so both runs fail: the first is answered with
    // Retry, the second with Ignore, giving two runs and two errors.
    QVERIFY(!AddAdminAgain(*db_, runs, cleanedUp, continued));

    QCOMPARE(runs, 2);
    QCOMPARE(responder.Errors().size(), 2);
    QCOMPARE(responder.Pending(), 0);
    QVERIFY(cleanedUp);
    QVERIFY(!continued);
    QCOMPARE(stackWhenAsked, (QStringList{"frmUsers.AddRow", "mdiMain.mnu_UserAddNew_Click"}));
    QCOMPARE(CallStack::Instance().Depth(), depth);
    QCOMPARE(CallStack::Instance().Top(), QStringLiteral("mdiMain.mnu_UserAddNew_Click"));
}

void tst_StandardHandler::otherExceptionsAreReportedToo()
{
    ScriptedResponder responder;
    responder.Answer(ErrorResponder::Ignore);
    // This call passes no additional text, for which "None" must be shown. A standard exception
    // brings no number, so it is reported as Unexpected with what() as its description.
    QVERIFY(!StandardHandler::RunStep(QStringLiteral("modTest.Step"), [] { throw std::runtime_error("bad step"); }));
    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Errors().first().additional, QStringLiteral("None"));
    QCOMPARE(responder.Errors().first().number, ProgramError::Unexpected);
    QCOMPARE(responder.Errors().first().description, QStringLiteral("bad step"));
}

// The data layer names the statement that failed, so that a step that named
// no SQL of its own still shows it; a text the step gave stands.
void tst_StandardHandler::aFailedStatementTravelsWithItsError_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("additional");
    QTest::addColumn<bool>("shownIsTheStatement");
    QTest::newRow("a query, no text") << "query" << QString() << true;
    QTest::newRow("a statement, no text") << "statement" << QString() << true;
    QTest::newRow("a query, its own text") << "query" << QStringLiteral("None") << false;
    // The query ran; its third row, read as it is fetched, cannot be.
    QTest::newRow("a row a cursor cannot read, no text") << "cursor" << QString() << true;
}

void tst_StandardHandler::aFailedStatementTravelsWithItsError()
{
    QFETCH(QString, kind);
    QFETCH(QString, additional);
    QFETCH(bool, shownIsTheStatement);
    QString sql = QStringLiteral("UPDATE KX_NO_SUCH_TABLE SET REMARKS = ''");
    if (kind == QLatin1String("query"))
        sql = QStringLiteral("SELECT NO_SUCH_COLUMN FROM KX_DB WHERE DATABASE_NAME = 'O''NEIL'");
    else if (kind == QLatin1String("cursor"))
        sql = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5) "
                             "SELECT CASE WHEN i = 3 THEN abs(-9223372036854775808) ELSE i END FROM n");
    const auto run = [&] {
        if (kind == QLatin1String("query")) {
            db_->OpenRecordset(sql);
        } else if (kind == QLatin1String("cursor")) {
            // The query counts from 1 to 5. Opening it succeeds and two rows are read; the third
            // needs abs() of the lowest 64-bit integer, which is one above the highest, so the
            // failure comes out of Next().
            RowCursor rows = rowByRow_->OpenCursor(sql);
            while (rows.Next())
                ;
        } else {
            db_->Execute(sql);
        }
    };
    ScriptedResponder responder;
    responder.Answer(ErrorResponder::Ignore);
    QVERIFY(!StandardHandler::RunStep(QStringLiteral("frmDatabase.ValidateFields"), additional, run));
    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Errors().first().number, 3146L);
    QCOMPARE(responder.Errors().first().additional, shownIsTheStatement ? sql : additional);
    // The same failure without the handler: the exception itself must carry the statement,
    // whatever text the step gave.
    try {
        run();
        QFAIL("the statement ran");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Statement(), sql);
    }
}

// A failure of a named number ends the step at once and asks no one; any
// other is asked about, and Retry runs the step again.
void tst_StandardHandler::namedNumbersEndAStepQuietly_data()
{
    QTest::addColumn<long>("number");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("asked");
    using StandardHandler::StepEnd;
    // An answer of 0 means that none is queued, as a named number must end the step after one run
    // without asking.
    QTest::newRow("named") << ProgramError::ObjectNotSet << 0 << int(StepEnd::Quiet) << 1 << 0;
    QTest::newRow("other, ignored") << ProgramError::TypeMismatch << int(ErrorResponder::Ignore)
                                    << int(StepEnd::Ignored) << 1 << 1;
    // The first run raises and is answered with Retry, the second passes: two runs, one question,
    // and the end is Done.
    QTest::newRow("other, retried") << ProgramError::TypeMismatch << int(ErrorResponder::Retry) << int(StepEnd::Done)
                                    << 2 << 1;
}

void tst_StandardHandler::namedNumbersEndAStepQuietly()
{
    QFETCH(long, number);
    QFETCH(int, answer);
    QFETCH(int, end);
    QFETCH(int, runs);
    QFETCH(int, asked);
    ScriptedResponder responder;
    if (answer)
        responder.Answer(answer);
    int ran = 0;
    const auto result = StandardHandler::RunStepQuietOn(QStringLiteral("mdiMain.PaneDisplay"),
                                                        {ProgramError::ObjectNotSet, ProgramError::ItemNotFound}, [&] {
                                                            // Raises on the first run alone, so that a retried
                                                            // step is able to finish.
                                                            if (++ran == 1)
                                                                ProgramError::Raise(number);
                                                        });
    QCOMPARE(int(result), end);
    QCOMPARE(ran, runs);
    QCOMPARE(responder.Errors().size(), asked);
}

// The Q_OBJECT class is declared in a .cpp file, so its generated .moc has to be included here,
// after the class.
KX_CORE_TEST_MAIN(tst_StandardHandler)
#include "tst_StandardHandler.moc"
