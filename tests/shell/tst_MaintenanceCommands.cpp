/*
 * Drives the two maintenance commands, laying field offsets end to end and clearing a catalog,
 * through a real main window against a small demo catalog made for each test. A test opens a tree
 * node through ContextOn, queues the answers the dialogs will get, runs the command, and then
 * compares what it left behind: rows, questions, error reports, status texts, opened panes and the
 * call stack. Rows are written and read through a separate DirectCatalog, so the checks do not
 * depend on the window's own connection. Answers must be queued before the command runs, and
 * cleanup fails a test that leaves a prompt answer unused.
 */
#include "DirectCatalog.h"
#include "RecordingPane.h"
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/catalog/MaintenanceSql.h"
#include "core/errors/CallStack.h"
#include "shell/explorer/ExplorerContext.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/commands/MaintenanceCommands.h"
#include "shell/commands/ObjectMenus.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QTreeWidgetItem>

using namespace ShellTestSupport;

namespace {

// The main window's routing, with every status text written on the way
// kept in order.
class StatusRecorder final : public PaneRouter {
public:
    // Keeps only a reference, so the window must outlive the recorder; cleanup resets the recorder
    // before the session for this reason.
    explicit StatusRecorder(mdiMain &main) : main_(main) {}

    int PaneDisplay(const QString &form, const QStringList &values) override { return main_.PaneDisplay(form, values); }
    void PaneAddNew(const QString &form, const QStringList &values) override { main_.PaneAddNew(form, values); }
    void PaneEdit(const QString &form, const QStringList &values) override { main_.PaneEdit(form, values); }
    void PaneDelete(const QString &form, const QStringList &values) override { main_.PaneDelete(form, values); }
    void Status(const QString &message) override
    {
        // Recorded before it is passed on, so the list holds intermediate texts that the window's
        // own status line has already overwritten by the time a test looks.
        texts << message;
        main_.Status(message);
    }
    QString StatusText() const override { return main_.StatusText(); }
    DragItem &CurrentItem() override { return main_.CurrentItem(); }
    QToolBar *Toolbar(const QString &name) const override { return main_.Toolbar(name); }
    void UnloadForm(const QString &name) override { main_.UnloadForm(name); }
    void UnloadAllForms(const QStringList &except) override { main_.UnloadAllForms(except); }
    void FetchTreeviewRoot() override { main_.FetchTreeviewRoot(); }

    // Holds the closing "Ready" too, so tests compare the whole sequence and notice a missing,
    // extra or misplaced step.
    QStringList texts;

private:
    mdiMain &main_;
};

// A ready-made SQL list to be placed after IN. The match is on exact spelling: the clear test adds
// a file 'Cntrl', which is not 'CNTRL' and so has to go.
const QString SystemFiles =
    QStringLiteral("('CNTRL', 'COLUMN', 'DB', 'DBPRV', 'DRIVER', 'FIELD', 'FILE', 'LOCDT', 'SQLDT', 'TABLE', "
                   "'TBLPRV', 'USER')");

}

class tst_MaintenanceCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wrongNodeIsTold_data();
    void wrongNodeIsTold();
    void offsetsLaidEndToEnd_data();
    void offsetsLaidEndToEnd();
    void offsetsBeyondARecordWriteNothing();
    void failingUpdateWritesNothing();
    void clearKeepsExactlyTheCatalogsOwnDescription();
    void clearAnsweredNoChangesNothing();
    void clearFailingHalfWayKeepsEveryRow();
    void clearOnABrokenConnectionIsReportedWithItsStatement();

private:
    // Valid only between init and cleanup, since it dereferences the session made for the running
    // test.
    mdiMain &Main() { return session_->Main(); }
    ExplorerTree *tree() { return Main().tvwExplorer(); }
    // A context like the explorer's whose status line is recorded; its
    // current item is the node of the key.
    std::unique_ptr<ExplorerContext> ContextOn(const QString &key);
    // The file's fields as "name offset" by name.
    QStringList Offsets(const QString &file);
    // Covers the questions put to the prompt, in the order asked; error dialogs are kept apart in
    // the session's responder.
    QStringList Asked();

    // Declared before status_, so that even without cleanup the recorder is destroyed first and
    // never outlives the window it refers to.
    std::unique_ptr<MainWindowSession> session_;
    std::unique_ptr<StatusRecorder> status_;
    std::unique_ptr<DirectCatalog> catalog_;
    QString dsn_;
    // Path of an untouched fresh catalog, made once for the whole run, which shows what a cleared
    // catalog should still contain.
    QString freshPath_;
    // Counts the catalogs made so far, giving each test or data row its own data source name: C1,
    // C2 and so on.
    int made_ = 0;
};

void tst_MaintenanceCommands::initTestCase()
{
    freshPath_ = TestFixture::AddDataSource("FRESH", TestFixture::Catalog::Fresh);
}

// Each test gets a demo catalog of its own.
void tst_MaintenanceCommands::init()
{
    ClearSettings();
    dsn_ = QStringLiteral("C%1").arg(++made_);
    catalog_ = std::make_unique<DirectCatalog>(TestFixture::AddDataSource(dsn_));
    // The real fields pane is swapped for a recording one, so that a command opening "frmFields"
    // leaves a log entry a test can inspect.
    PaneRegistry::Unregister("frmFields");
    RecordingPane::RegisterAs("frmFields");
    // The log is shared by all tests, so entries of the previous one must go before this one
    // counts its own.
    RecordingPane::Log().clear();
    session_ = std::make_unique<MainWindowSession>();
    // Comes last because it binds to the window the session has just created.
    status_ = std::make_unique<StatusRecorder>(Main());
}

void tst_MaintenanceCommands::cleanup()
{
    PaneRegistry::Unregister("frmFields");
    // An answer still queued means that a question the test expected was never asked.
    QCOMPARE(session_->prompt.Unanswered(), 0);
    // Whatever a command wrote to the status line on its way, it must have put "Ready" back, on
    // failure paths as well.
    QCOMPARE(Main().StatusText(), "Ready");
    // The recorder refers to the session's window, so it goes before the window is closed and
    // destroyed.
    status_.reset();
    QCOMPARE(session_->Close(), 0);
    session_.reset();
    catalog_.reset();
}

// If the node cannot be opened, the context still comes back but its current item is not set here.
// A test that depends on the node can check the item's NodeType, as wrongNodeIsTold does.
std::unique_ptr<ExplorerContext> tst_MaintenanceCommands::ContextOn(const QString &key)
{
    auto context = std::make_unique<ExplorerContext>(*tree(), *status_, Main().Menus());
    QTreeWidgetItem *node = TreeTestSupport::Open(tree(), key);
    if (node) {
        // The tree's selection and the context's current item are set together, so a command sees
        // the same node whichever of the two it consults.
        tree()->SetSelectedItem(node);
        context->CurrentItem() = Main().NodeToDragItem(node);
    }
    return context;
}

QStringList tst_MaintenanceCommands::Offsets(const QString &file)
{
    // Sorted by field name, not by offset, so the expected lists keep one order however the fields
    // are laid out. Apostrophes are doubled because the file name is pasted into the SQL text.
    return catalog_->Rows("SELECT FIELD_NAME || ' ' || OFFSET FROM KX_FIELD WHERE FILE_NAME = '" +
                          QString(file).replace("'", "''") + "' ORDER BY FIELD_NAME");
}

QStringList tst_MaintenanceCommands::Asked()
{
    QStringList asked;
    for (const ScriptedPrompt::Asked &question : session_->prompt.Questions())
        asked << question.text;
    return asked;
}

void tst_MaintenanceCommands::wrongNodeIsTold_data()
{
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("message");
    // The %1 stands for the data source, whose name does not exist yet: the data function runs
    // before init picks it. With C1 the first row's node becomes "DSN=C1:FI=C1:fi=CUSTOMER:".
    QTest::newRow("recalculate on a file") << false << "FI=%1:fi=CUSTOMER:"
                                           << MaintenanceSql::RecalculateWrongNodeMessage();
    QTest::newRow("clear on a folder") << true << "DB=%1:" << MaintenanceSql::ClearWrongNodeMessage();
}

void tst_MaintenanceCommands::wrongNodeIsTold()
{
    QFETCH(bool, clear);
    QFETCH(QString, node);
    QFETCH(QString, message);
    const QStringList before = catalog_->Dump();
    auto context = ContextOn("DSN=" + dsn_ + ':' + node.arg(dsn_));
    // Makes sure the node was really opened; otherwise the command might refuse an empty item and
    // the test would pass for the wrong reason.
    QVERIFY(!context->CurrentItem().NodeType.isEmpty());
    // Taken before the command so the later comparison shows that it removed every entry it
    // pushed, even when it turned back early.
    const QStringList stack = CallStack::Instance().Entries();
    session_->prompt.Answer(Prompt::Ok);
    if (clear)
        MaintenanceCommands::ClearCatalog(*context);
    else
        MaintenanceCommands::RecalculateOffsets(*context);
    QCOMPARE(Asked(), QStringList{message});
    QCOMPARE(session_->prompt.Questions().first().icon, Prompt::Information);
    QCOMPARE(session_->prompt.Questions().first().caption, AppInfo::Title());
    // Being told about the wrong node still counts as the command having run.
    QVERIFY(context->MenuCommandRan());
    QCOMPARE(CallStack::Instance().Entries(), stack);
    QCOMPARE(catalog_->Dump(), before);
    QVERIFY(RecordingPane::Log().isEmpty());
}

void tst_MaintenanceCommands::offsetsLaidEndToEnd_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("recordSize"); // -1: the file has no row
    QTest::addColumn<QStringList>("fields"); // "name offset length"
    QTest::addColumn<QStringList>("offsets");
    QTest::addColumn<int>("excess"); // 0: no warning
    // Lengths 10, 5 and 20 add up to 35, so the offsets 0, 10 and 15 are already right and a
    // record size of 35 fits exactly.
    const QStringList inPlace{"A 0 10", "B 10 5", "C 15 20"};
    const QStringList laidOut{"A 0", "B 10", "C 15"};
    QTest::newRow("already end to end") << "RECALC" << 35 << inPlace << laidOut << 0;
    // Fields are taken by old offset, not by number or name: B (0) goes to 0, C (12) to 0 + 5 = 5,
    // and A (30) to 5 + 20 = 25. The end, 35, equals the record size, so there is no warning.
    QTest::newRow("in the order of the old offsets")
        << "RECALC" << 35 << QStringList{"A 30 10", "B 0 5", "C 12 20"} << QStringList{"A 25", "B 0", "C 5"} << 0;
    // The fields need 35 and the record holds 32, so the warning speaks of 3. The offsets are
    // written all the same.
    QTest::newRow("overrunning the record") << "RECALC" << 32 << inPlace << laidOut << 3;
    // Without a file row the record size counts as 0, which makes the whole length of 35 the
    // excess.
    QTest::newRow("file without its row") << "RECALC" << -1 << inPlace << laidOut << 35;
    // An empty file is no error: nothing is laid out, yet the success message still appears.
    QTest::newRow("no fields") << "RECALC" << 10 << QStringList{} << QStringList{} << 0;
    // The name has to survive being quoted in SQL. A starts at 0 and B at 10; together they take
    // 40, which is 10 more than the record size of 30.
    QTest::newRow("apostrophe in the name") << "IT'S" << 30 << QStringList{"A 7 10", "B 99 30"}
                                            << QStringList{"A 0", "B 10"} << 10;
}

// Through the field menu, as the user reaches it.
void tst_MaintenanceCommands::offsetsLaidEndToEnd()
{
    QFETCH(QString, file);
    QFETCH(int, recordSize);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, offsets);
    QFETCH(int, excess);
    const QString quoted = QString(file).replace("'", "''");
    // The file row is needed at first even for the case without one, since the tree node is opened
    // from it. The real record size is set, or the row deleted, once the node is open.
    catalog_->Exec("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE) VALUES ('" + quoted + "', 0)");
    int number = 0;
    for (const QString &field : fields) {
        const QStringList parts = field.split(' ');
        // Field numbers follow the listed order, which in the second data row differs from the
        // order of the offsets; numbering must not decide the layout.
        catalog_->Exec(QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) "
                                      "VALUES ('%1', %2, '%3', %4, %5)")
                           .arg(quoted)
                           .arg(++number)
                           .arg(parts[0], parts[1], parts[2]));
    }
    // The key takes the name as it stands, apostrophe included; only SQL text needs the doubled
    // form.
    const QString folder = "DSN=" + dsn_ + ":FI=" + dsn_ + ":fi=" + file + ":FD=" + file + ':';
    auto context = ContextOn(folder);
    QCOMPARE(ExplorerTree::Key(tree()->SelectedItem()), folder);
    // Done after the node was opened, so the command has to read the record size from the catalog
    // when it runs.
    if (recordSize < 0)
        catalog_->Exec("DELETE FROM KX_FILE WHERE FILE_NAME = '" + quoted + "'");
    else
        catalog_->Exec(QStringLiteral("UPDATE KX_FILE SET RECORD_SIZE = %1 WHERE FILE_NAME = '%2'")
                           .arg(recordSize)
                           .arg(quoted));
    const QStringList stack = CallStack::Instance().Entries();
    QStringList expected;
    // The warning comes before the success message and does not replace it, so an overrunning file
    // asks for two answers.
    if (excess > 0)
        expected << MaintenanceSql::OffsetsExceedRecordSizeMessage(excess);
    expected << "Field offsets recalulated for File '" + file + "'";
    // One OK for each expected message; one too many would be caught in cleanup.
    for (int i = 0; i < expected.size(); ++i)
        session_->prompt.Answer(Prompt::Ok);

    MaintenanceCommands::RecalculateOffsets(*context);

    QCOMPARE(Offsets(file), offsets);
    QCOMPARE(Asked(), expected);
    if (excess > 0)
        QVERIFY(expected.first().startsWith("WARNING!\r\nTotal length of Fields exceeds Record size by "));
    // After success the fields pane is opened exactly once, for this data source and file.
    QCOMPARE(RecordingPane::Log().size(), 1);
    QCOMPARE(RecordingPane::Log().first().values, QStringList({dsn_, file}));
    QCOMPARE(status_->texts, QStringList({MaintenanceCommands::RecalculatingStatus, "Ready"}));
    QVERIFY(context->MenuCommandRan());
    QCOMPARE(CallStack::Instance().Entries(), stack);
    QVERIFY(session_->responder.Errors().isEmpty());
}

// The sum would leave what a record can hold: the user is told before
// anything is written.
void tst_MaintenanceCommands::offsetsBeyondARecordWriteNothing()
{
    // By old offset the order is B, A, C. B ends at 3000 and A would end at 33000, which is why
    // the message names 'A'. The record size of 40000 is larger than the total of 33010, so this
    // refusal is not the warning about the record size.
    catalog_->ExecScript("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE) VALUES ('BIG', 40000);"
                         "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) VALUES "
                         "('BIG', 1, 'A', 5, 30000), ('BIG', 2, 'B', 1, 3000), ('BIG', 3, 'C', 9, 10);");
    // The context stands on a single field here, not on the Fields folder; the command finds the
    // file from either.
    auto context = ContextOn("DSN=" + dsn_ + ":FI=" + dsn_ + ":fi=BIG:FD=BIG:fd=A:");
    const QStringList before = catalog_->Dump();
    session_->prompt.Answer(Prompt::Ok);
    Main().Menus().RefreshEnabled();
    MaintenanceCommands::RecalculateOffsets(*context);
    // Nothing may change, not even B, whose new offset of 0 would have been valid on its own.
    QCOMPARE(catalog_->Dump(), before);
    QCOMPARE(session_->prompt.Questions().size(), 1);
    QVERIFY(Asked().first().startsWith("Field offsets were not recalculated for File 'BIG'."));
    QVERIFY(Asked().first().contains("'A'"));
    QCOMPARE(session_->prompt.Questions().first().icon, Prompt::Critical);
    QVERIFY(RecordingPane::Log().isEmpty());
}

// The driver refuses the last field's UPDATE: Ignore leaves every offset as
// it was, and no success is announced.
void tst_MaintenanceCommands::failingUpdateWritesNothing()
{
    // In order of old offsets the updates go B to 0, C to 5, A to 25. The trigger stops only A, so
    // C has already been changed by then and must be put back to 12.
    catalog_->ExecScript("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE) VALUES ('REFUSED', 35);"
                         "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) VALUES "
                         "('REFUSED', 1, 'A', 30, 10), ('REFUSED', 2, 'B', 0, 5), ('REFUSED', 3, 'C', 12, 20);"
                         "CREATE TRIGGER refuse BEFORE UPDATE ON KX_FIELD WHEN NEW.FIELD_NAME = 'A' "
                         "BEGIN SELECT RAISE(ABORT, 'offset refused'); END;");
    auto context = ContextOn("DSN=" + dsn_ + ":FI=" + dsn_ + ":fi=REFUSED:FD=REFUSED:");
    const QStringList before = catalog_->Dump();
    const QStringList stack = CallStack::Instance().Entries();
    // This failure is answered in the error dialog, not in a message box, so the answer is queued
    // with the responder and the prompt stays empty.
    session_->responder.Answer(Prompt::Ignore);
    MaintenanceCommands::RecalculateOffsets(*context);
    QCOMPARE(catalog_->Dump(), before);
    QCOMPARE(Offsets("REFUSED"), QStringList({"A 30", "B 0", "C 12"}));
    QCOMPARE(session_->responder.Errors().size(), 1);
    QCOMPARE(session_->responder.Errors().first().routine, "mdiMain.mnu_FieldRecalculate_Click");
    // The report carries the statement that failed: A follows B (5) and C (20), hence offset 25.
    QVERIFY(session_->responder.Errors().first().additional.startsWith("UPDATE KX_FIELD SET OFFSET = 25 "));
    QVERIFY(session_->prompt.Questions().isEmpty());
    QVERIFY(RecordingPane::Log().isEmpty());
    QCOMPARE(CallStack::Instance().Entries(), stack);
    catalog_->Exec("DROP TRIGGER refuse");
}

void tst_MaintenanceCommands::clearKeepsExactlyTheCatalogsOwnDescription()
{
    // Beside the demo objects: names that only look like system names, and
    // privileges on the system database.
    catalog_->ExecScript("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE) VALUES ('Cntrl', 10);"
                         "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) "
                         "VALUES ('Cntrl', 1, 'A', 0, 10);"
                         "INSERT OR IGNORE INTO KX_DBPRV (USER_NAME, DATABASE_NAME) VALUES ('ADMIN', 'KX');"
                         "INSERT OR IGNORE INTO KX_DBPRV (USER_NAME, DATABASE_NAME) VALUES ('CLERK', 'KX');");
    const QString key = "DSN=" + dsn_ + ':';
    // Opening a folder below the data source first makes sure that it is connected and expanded
    // before the clearing.
    auto context = ContextOn(key + "DB=" + dsn_ + ':');
    // The command works on the data source itself, so the current item is moved from the folder up
    // to its parent.
    context->CurrentItem() = Main().NodeToDragItem(tree()->Find(key));
    // The type and driver tables are compared with their own earlier content, not with the fresh
    // catalog, because clearing must leave them untouched.
    QStringList types;
    for (const char *table : {"KX_SQLDT", "KX_LOCDT", "KX_DRIVER"})
        types += catalog_->Rows(QStringLiteral("SELECT * FROM ") + table);
    // Yes confirms the clearing and OK closes the message that it is done.
    session_->prompt.Answer(Prompt::Yes);
    session_->prompt.Answer(Prompt::Ok);

    MaintenanceCommands::ClearCatalog(*context);

    DirectCatalog fresh(freshPath_);
    // The condition filters only the fresh catalog. The cleared one is read whole, so a row too
    // many fails the comparison just as a missing one does.
    const auto same = [&](const QString &table, const QString &kept) {
        const QString order = " ORDER BY 1, 2, 3";
        QCOMPARE(catalog_->Rows("SELECT * FROM " + table + order),
                 fresh.Rows("SELECT * FROM " + table + " WHERE " + kept + order));
    };
    same("KX_DB", "DATABASE_NAME = 'KX'");
    same("KX_TABLE", "DATABASE_NAME = 'KX'");
    same("KX_COLUMN", "DATABASE_NAME = 'KX'");
    same("KX_FILE", "FILE_NAME IN " + SystemFiles);
    same("KX_FIELD", "FILE_NAME IN " + SystemFiles);
    same("KX_USER", "USER_NAME = 'ADMIN'");
    // Both ADMIN and CLERK had a privilege on KX; only ADMIN's stays, as ADMIN is the one user
    // kept.
    QCOMPARE(catalog_->Rows("SELECT USER_NAME, DATABASE_NAME FROM KX_DBPRV"), QStringList{"ADMIN|KX"});
    QCOMPARE(catalog_->Value("SELECT COUNT(*) FROM KX_TBLPRV"), "0");
    QStringList typesAfter;
    for (const char *table : {"KX_SQLDT", "KX_LOCDT", "KX_DRIVER"})
        typesAfter += catalog_->Rows(QStringLiteral("SELECT * FROM ") + table);
    QCOMPARE(typesAfter, types);

    QCOMPARE(Asked(), QStringList({MaintenanceSql::ClearConfirmationMessage(dsn_), "The catalog has been cleared."}));
    QCOMPARE(session_->prompt.Questions().first().buttons, Prompt::YesNo);
    QCOMPARE(session_->prompt.Questions().first().icon, Prompt::Question);
    // A stray Enter answers No.
    QCOMPARE(session_->prompt.Questions().first().defaultButton, Prompt::DefaultButton2);
    // One text for each step in the order the steps run, then "Ready" after the last.
    QCOMPARE(status_->texts,
             QStringList({"Removing Column definitions...", "Removing Database definitions...",
                          "Removing Database privileges...", "Removing Field definitions...",
                          "Removing File definitions...", "Removing Table definitions...",
                          "Removing Table privileges...", "Removing User privileges...", "Ready"}));
    // The data source stays connected and is read afresh when expanded.
    QTreeWidgetItem *node = tree()->Find(key);
    QCOMPARE(TreeTestSupport::Describe(tree(), node), dsn_ + "|Datasource|+");
    QVERIFY(Connections().Exists(dsn_));
    QVERIFY(TreeTestSupport::Open(tree(), key + "DB=" + dsn_ + ':'));
    // The rows for KX that may stay in KX_DB are not listed as a database in the tree.
    QCOMPARE(TreeTestSupport::Children(tree(), tree()->Find(key + "DB=" + dsn_ + ':')).size(), 0);
    QVERIFY(context->MenuCommandRan());
    QVERIFY(session_->responder.Errors().isEmpty());
}

void tst_MaintenanceCommands::clearAnsweredNoChangesNothing()
{
    const QString key = "DSN=" + dsn_ + ':';
    auto context = ContextOn(key + "FI=" + dsn_ + ':');
    context->CurrentItem() = Main().NodeToDragItem(tree()->Find(key));
    const QStringList before = catalog_->Dump();
    // The children are noted as well as the rows, because a refused clearing must not collapse or
    // reload the tree either.
    const QStringList children = TreeTestSupport::Children(tree(), tree()->Find(key));
    session_->prompt.Answer(Prompt::No);
    MaintenanceCommands::ClearCatalog(*context);
    QCOMPARE(catalog_->Dump(), before);
    QCOMPARE(Asked(), QStringList{MaintenanceSql::ClearConfirmationMessage(dsn_)});
    // No step was announced; the only text is the closing one.
    QCOMPARE(status_->texts, QStringList{"Ready"});
    QCOMPARE(TreeTestSupport::Children(tree(), tree()->Find(key)), children);
}

// The file definitions are refused after four statements ran: the driver's
// errors are shown and every row is back.
void tst_MaintenanceCommands::clearFailingHalfWayKeepsEveryRow()
{
    catalog_->Exec("CREATE TRIGGER refuse BEFORE DELETE ON KX_FILE BEGIN SELECT RAISE(ABORT, 'files stay'); END;");
    const QString key = "DSN=" + dsn_ + ':';
    auto context = ContextOn(key + "FI=" + dsn_ + ':');
    context->CurrentItem() = Main().NodeToDragItem(tree()->Find(key));
    const QStringList before = catalog_->Dump();
    // Yes starts the clearing; OK closes the message with the driver's error.
    session_->prompt.Answer(Prompt::Yes);
    session_->prompt.Answer(Prompt::Ok);
    MaintenanceCommands::ClearCatalog(*context);
    QCOMPARE(catalog_->Dump(), before);
    QCOMPARE(session_->prompt.Questions().size(), 2);
    const ScriptedPrompt::Asked failure = session_->prompt.Questions().last();
    QCOMPARE(failure.icon, Prompt::Critical);
    QVERIFY2(failure.text.contains("files stay"), qPrintable(failure.text));
    // A step's text is written before its statement runs, so the refused File step still shows up,
    // while the Table and User steps after it do not.
    QCOMPARE(status_->texts,
             QStringList({"Removing Column definitions...", "Removing Database definitions...",
                          "Removing Database privileges...", "Removing Field definitions...",
                          "Removing File definitions...", "Ready"}));
    // The folder is still in the tree: the data source node is not reset when the clearing fails.
    QVERIFY(tree()->Find(key + "FI=" + dsn_ + ':'));
    // A refusal by the driver is told in a message box, so the error dialog must not appear as
    // well.
    QVERIFY(session_->responder.Errors().isEmpty());
    catalog_->Exec("DROP TRIGGER refuse");
}

// A failure that is not the driver's refusal goes to the error dialog with
// the statement; Retry starts the clearing again, Ignore leaves.
void tst_MaintenanceCommands::clearOnABrokenConnectionIsReportedWithItsStatement()
{
    const QString key = "DSN=" + dsn_ + ':';
    auto context = ContextOn(key + "FI=" + dsn_ + ':');
    context->CurrentItem() = Main().NodeToDragItem(tree()->Find(key));
    const QStringList before = catalog_->Dump();
    // Closes the database but leaves the connection registered, so the command finds it and fails
    // at its first statement. The later Dump still works because catalog_ does not go through this
    // connection.
    Connections().Item(dsn_)->db().Close();
    // A single Yes serves both attempts: Retry repeats the clearing without asking for
    // confirmation again, which the count of one question below confirms.
    session_->prompt.Answer(Prompt::Yes);
    session_->responder.Answer(Prompt::Retry);
    session_->responder.Answer(Prompt::Ignore);
    MaintenanceCommands::ClearCatalog(*context);
    QCOMPARE(catalog_->Dump(), before);
    QCOMPARE(session_->responder.Errors().size(), 2);
    for (const ScriptedResponder::Shown &shown : session_->responder.Errors()) {
        QCOMPARE(shown.routine, "mdiMain.mnu_DSNClear_Click");
        // Both reports name the first step's statement, which shows that Retry begins from the
        // start.
        QCOMPARE(shown.additional, MaintenanceSql::ClearCatalogSteps().first().statement);
    }
    QCOMPARE(session_->prompt.Questions().size(), 1);
    QCOMPARE(status_->texts.last(), "Ready");
}

KX_TEST_MAIN(tst_MaintenanceCommands)
#include "tst_MaintenanceCommands.moc"
