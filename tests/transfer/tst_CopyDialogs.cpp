#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "InputWatch.h"
#include "NamesWithoutCase.h"
#include "PaintedStatus.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"
#include "UnreadableRows.h"
#include "WaysIn.h"

#include "core/Connections.h"
#include "core/dao/StatementObserver.h"
#include "core/errors/ErrorDetails.h"
#include "core/errors/Prompt.h"
#include "gui/errors/MessageBoxPrompt.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/commands/ObjectMenus.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/panes/BeepGroup.h"
#include "shell/window/mdiMain.h"
#include "transfer/frmDBCopy.h"
#include "transfer/frmFileCopy.h"
#include "transfer/frmTableCopy.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <functional>

using namespace ShellTestSupport;
using EditorTestSupport::Questions;

// The dialogs that copy a database, a table or a file inside its data
// source: the proposed name, the questions about the name typed, what the
// copy writes (checked with a direct handle), and the tree afterwards.
class tst_CopyDialogs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void copyUnderTheTypedName_data();
    void copyUnderTheTypedName();
    void nameQuestions_data();
    void nameQuestions();
    void aNameHeldInAnotherCaseIsTaken_data();
    void aNameHeldInAnotherCaseIsTaken();
    void namesAreTypedAsTheFilterAllows();
    void tableCopyOffersTheDatabasesButKxAndCopiesIntoAnother();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void aFailedCopyIsReportedAndWritesNothing();
    void aCopyTheDataSourceEndsWritesNothingMore_data();
    void aCopyTheDataSourceEndsWritesNothingMore();
    void aCopyRefusedOnceShowsWhyAndRetryCompletesIt_data();
    void aCopyRefusedOnceShowsWhyAndRetryCompletesIt();
    void anAbortedCopyWritesNothing();
    void aSourceGoneSinceOpeningIsReportedAndWritesNothing_data();
    void aSourceGoneSinceOpeningIsReportedAndWritesNothing();
    void aProposalOfFourByteCharactersIsStoredWhole();
    void reachedFromTheObjectMenus_data();
    void reachedFromTheObjectMenus();
    void enterAndEscInTheNameBox_data();
    void enterAndEscInTheNameBox();
    void escInTheNameBoxWritesNothing_data();
    void escInTheNameBoxWritesNothing();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void editingKeysWorkInTheNameBox_data();
    void editingKeysWorkInTheNameBox();
    void pastedTextIsFiltered_data();
    void pastedTextIsFiltered();
    void aKeyTypesOnlyWhatTheNameTakes_data();
    void aKeyTypesOnlyWhatTheNameTakes();
    void aNameTakesNoMoreThanItsColumnHolds_data();
    void aNameTakesNoMoreThanItsColumnHolds();
    void aNameColumnThatCannotBeDescribedOpensNoDialog_data();
    void aNameColumnThatCannotBeDescribedOpensNoDialog();
    void aTableCopyReadsNoTableOfAnotherDatabase();
    void copyDatabaseNamesEachStageBeforeItsStatement();
    void aCopyLeavesWhatTheRowByRowCopyLeaves_data();
    void aCopyLeavesWhatTheRowByRowCopyLeaves();
    void aCopyRunsUnderTheHourglassFromOk_data();
    void aCopyRunsUnderTheHourglassFromOk();

private:
    std::unique_ptr<CopyDialog> Dialog(const QString &kind, const QString &name);
    // Opens the kind's dialog as its Copy command does and lets the user act
    // on it while it is shown, from the name box, reached as a person
    // reaches it; the user must close it. False when it did not show.
    bool Run(const QString &kind, const std::function<void(CopyDialog *, QWidget *)> &user);
    // Opens the kind's dialog as a user does, by the Copy item of the object
    // menu on the object's node (SALES, ORDERS of SALES, ORDERS), and lets
    // the user act on it from the name box as Run does. False when no
    // dialog showed.
    bool RunFromMenu(const QString &kind, const std::function<void(QDialog *, QWidget *)> &user);
    mdiMain &Main() { return session_->Main(); }
    // Copies from now on run on a data source of the demo catalog that
    // refuses savepoints.
    void UseOneWithoutSavepoints();
    // Copies from now on run on a data source of the demo catalog that takes
    // the savepoint of each transaction's start and refuses every later one.
    void UseOneTakingFirstSavepointOnly();
    // Copies from now on run on a data source of the demo catalog that
    // refuses an INSERT of several rows of values.
    void UseOneWithoutRowsOfValues();

    int count_ = 0;
    QString dsn_;
    // The catalog file of the data source without savepoints, once made.
    QString withoutSavepoints_;
    std::unique_ptr<DirectCatalog> db_;
    std::unique_ptr<MainWindowSession> session_;
};

using InputWatch::Pointer;
using InputWatch::PressCounter;

namespace {

// How many rows a copy of the kind under that name left in the catalog.
QString Count(DirectCatalog &db, const QString &kind, const QString &name)
{
    const QString quoted = EditorTestSupport::Quoted(name);
    if (kind == "database")
        return db.Value("SELECT (SELECT COUNT(*) FROM KX_DB WHERE DATABASE_NAME = '" + quoted +
                        "') || '/' || (SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = '" + quoted + "')");
    if (kind == "table")
        return db.Value("SELECT (SELECT COUNT(*) FROM KX_TABLE WHERE TABLE_NAME = '" + quoted +
                        "') || '/' || (SELECT COUNT(*) FROM KX_COLUMN WHERE TABLE_NAME = '" + quoted + "')");
    return db.Value("SELECT (SELECT COUNT(*) FROM KX_FILE WHERE FILE_NAME = '" + quoted +
                    "') || '/' || (SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = '" + quoted + "')");
}

}

void tst_CopyDialogs::init()
{
    ClearSettings();
    dsn_ = QStringLiteral("COPYDLG%1").arg(++count_);
    db_ = std::make_unique<DirectCatalog>(TestFixture::AddDataSource(dsn_));
    session_ = std::make_unique<MainWindowSession>();
    QVERIFY(Connections().Item(dsn_));
}

void tst_CopyDialogs::cleanup()
{
    QCOMPARE(session_->prompt.Unanswered(), 0);
    QCOMPARE(session_->Close(), 0);
    session_.reset();
    db_.reset();
}

std::unique_ptr<CopyDialog> tst_CopyDialogs::Dialog(const QString &kind, const QString &name)
{
    std::unique_ptr<CopyDialog> dialog;
    bool prepared = false;
    if (kind == "database") {
        auto copy = std::make_unique<frmDBCopy>(&Main());
        prepared = copy->Prepare(dsn_, name);
        dialog = std::move(copy);
    } else if (kind == "table") {
        auto copy = std::make_unique<frmTableCopy>(&Main());
        prepared = copy->Prepare(dsn_, name == "O'BRIEN'S LOG" ? "O'HARA" : "SALES", name);
        dialog = std::move(copy);
    } else {
        auto copy = std::make_unique<frmFileCopy>(&Main());
        prepared = copy->Prepare(dsn_, name);
        dialog = std::move(copy);
    }
    dialog->SetRouter(&Main());
    return prepared ? std::move(dialog) : nullptr;
}

void tst_CopyDialogs::copyUnderTheTypedName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("folder");

    QTest::newRow("database") << "database" << "SALES" << "SALES1" << "SALES_ZWEI" << "1/10" << "DB=%1:";
    QTest::newRow("database with an apostrophe and a letter beyond ASCII")
        << "database" << "O'HARA" << "O'HARA1" << "ÄRGER" << "1/2" << "DB=%1:";
    QTest::newRow("table") << "table" << "ORDERS" << "ORDERS1" << "ORDERS_OLD" << "1/4" << "DB=%1:db=SALES:TA=SALES:";
    QTest::newRow("table with apostrophes") << "table" << "O'BRIEN'S LOG" << "O'BRIEN'S LOG1" << "LOG_2"
                                            << "1/2" << "DB=%1:db=O'HARA:TA=O'HARA:";
    QTest::newRow("file") << "file" << "CUSTOMER" << "CUSTOMER1" << "KUNDE" << "1/5" << "FI=%1:";
    QTest::newRow("file with an apostrophe") << "file" << "O'BRIEN_LOG" << "O'BRIEN_LOG1" << "LOG_Ü" << "1/2"
                                             << "FI=%1:";
}

void tst_CopyDialogs::copyUnderTheTypedName()
{
    QFETCH(QString, kind);
    QFETCH(QString, source);
    QFETCH(QString, proposal);
    QFETCH(QString, typed);
    QFETCH(QString, copied);
    QFETCH(QString, folder);
    const QString folderKey = "DSN=" + dsn_ + ":" + folder.arg(dsn_);
    QVERIFY(TreeTestSupport::Open(Main().tvwExplorer(), folderKey));

    const QString form = kind == "database" ? "frmDBCopy" : kind == "table" ? "frmTableCopy" : "frmFileCopy";
    QPointer<Pane> pane = PaneRegistry::Create(form, &Main());
    auto *dialog = qobject_cast<CopyDialog *>(pane.data());
    QVERIFY(dialog);
    dialog->SetRouter(&Main());
    QString proposed;
    QTimer::singleShot(0, dialog, [&] {
        proposed = dialog->NameBox()->text();
        dialog->NameBox()->setText(typed);
        dialog->cmdOk()->click();
    });
    const QString database = source == "ORDERS" ? QStringLiteral("SALES") : QStringLiteral("O'HARA");
    QStringList values{dsn_, source};
    if (kind == "table")
        values = QStringList{dsn_, database, source};
    QCOMPARE(dialog->Display(values), 0);
    QCOMPARE(proposed, proposal);
    QCOMPARE(Count(*db_, kind, typed), copied);
    QCOMPARE(Questions(session_->prompt), QStringList());
    QVERIFY(!dialog->dialog()->isVisible());
    delete pane.data();
    QTreeWidgetItem *folderNode = Main().tvwExplorer()->Find(folderKey);
    QVERIFY(folderNode);
    QStringList children;
    for (int i = 0; i < folderNode->childCount(); ++i)
        children << folderNode->child(i)->text(0);
    QVERIFY2(children.contains(typed), qPrintable(children.join(',')));
    if (kind != "file")
        QCOMPARE(Main().StatusText(), QStringLiteral("Ready"));
}

void tst_CopyDialogs::nameQuestions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("copied");

    const QString emptyDb = "You have not entered a Database name.\r\nDo you want me to find a unique name for this Database?";
    const QString takenDb = "A Database called 'MÜNCHEN' already exists in this datasource.\r\n"
                            "Do you want me to find a unique name for this database?";
    const QString emptyTable = "You have not entered a Table name.\r\nDo you want me to find a unique name for this new Table?";
    const QString takenTable = "Database 'SALES' already contains a Table called 'CUSTOMERS'\r\n"
                               "Do you want me to find a unique name for the new table?";
    const QString emptyFile = "You have not entered a filename.\r\nDo you want me to find a unique name for this new File?";
    const QString takenFile = "There is already a file called 'CUSTOMER' in this datasource.\r\n"
                              "Would you like me to generate a unique name for this new File?";
    QTest::newRow("database, blank, Yes") << "database" << "   " << int(Prompt::Yes) << emptyDb << "SALES1";
    QTest::newRow("database, blank, No") << "database" << "" << int(Prompt::No) << emptyDb << "";
    QTest::newRow("database, taken, Yes") << "database" << "MÜNCHEN" << int(Prompt::Yes) << takenDb << "SALES1";
    QTest::newRow("database, taken, No") << "database" << "MÜNCHEN" << int(Prompt::No) << takenDb << "";
    QTest::newRow("table, blank, Yes") << "table" << "" << int(Prompt::Yes) << emptyTable << "ORDERS1";
    QTest::newRow("table, taken, Yes") << "table" << "CUSTOMERS" << int(Prompt::Yes) << takenTable << "ORDERS1";
    QTest::newRow("table, taken, No") << "table" << "CUSTOMERS" << int(Prompt::No) << takenTable << "";
    QTest::newRow("file, blank, Yes") << "file" << " " << int(Prompt::Yes) << emptyFile << "ORDERS1";
    // A taken name's proposal comes from the name typed.
    QTest::newRow("file, taken, Yes") << "file" << "CUSTOMER" << int(Prompt::Yes) << takenFile << "CUSTOMER1";
    QTest::newRow("file, taken, No") << "file" << "CUSTOMER" << int(Prompt::No) << takenFile << "";
}

void tst_CopyDialogs::nameQuestions()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QString, copied);
    const QStringList before = db_->Dump();

    auto dialog = Dialog(kind, kind == "database" ? "SALES" : "ORDERS");
    QVERIFY(dialog);
    dialog->dialog()->show();
    dialog->NameBox()->setText(typed);
    session_->prompt.Answer(answer);
    dialog->cmdOK_Click();

    QCOMPARE(Questions(session_->prompt), QStringList{question});
    if (copied.isEmpty()) {
        QCOMPARE(db_->Dump(), before);
        QVERIFY(dialog->dialog()->isVisible());
        QCOMPARE(dialog->NameBox()->text(), typed);
    } else {
        QCOMPARE(Count(*db_, kind, copied).left(2), QStringLiteral("1/"));
        QVERIFY(!dialog->dialog()->isVisible());
    }
}

void tst_CopyDialogs::aNameHeldInAnotherCaseIsTaken_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("copied");
    QTest::newRow("database") << "database"
                              << "INSERT INTO KX_DB (DATABASE_NAME) VALUES ('sales1'), ('Neu');" << "SALES2"
                              << "A Database called 'NEU' already exists in this datasource.\r\n"
                                 "Do you want me to find a unique name for this database?"
                              << "SALES2";
    QTest::newRow("table") << "table"
                           << "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('SALES', 'orders1'), "
                              "('SALES', 'Neu');"
                           << "ORDERS2"
                           << "Database 'SALES' already contains a Table called 'NEU'\r\n"
                              "Do you want me to find a unique name for the new table?"
                           << "ORDERS2";
    // A taken name's proposal comes from the name typed.
    QTest::newRow("file") << "file" << "INSERT INTO KX_FILE (FILE_NAME) VALUES ('orders1'), ('Neu');" << "ORDERS2"
                          << "There is already a file called 'NEU' in this datasource.\r\n"
                             "Would you like me to generate a unique name for this new File?"
                          << "NEU1";
}

// A name the data source holds in another letter case is taken, as the tree
// tells names apart: the name typed is asked about, and no proposal is one.
void tst_CopyDialogs::aNameHeldInAnotherCaseIsTaken()
{
    QFETCH(QString, kind);
    QFETCH(QString, held);
    QFETCH(QString, proposal);
    QFETCH(QString, question);
    QFETCH(QString, copied);
    db_->Exec(held);
    QString proposed;
    session_->prompt.Answer(Prompt::Yes);
    QVERIFY(Run(kind, [&](CopyDialog *dialog, QWidget *box) {
        proposed = dialog->NameBox()->text();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "neu");
        QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);
    }));
    QCOMPARE(proposed, proposal);
    QCOMPARE(Questions(session_->prompt), QStringList{question});
    QCOMPARE(Count(*db_, kind, copied).left(2), QStringLiteral("1/"));
    QCOMPARE(Count(*db_, kind, "NEU"), QStringLiteral("0/0"));
    QCOMPARE(Count(*db_, kind, "Neu").left(2), QStringLiteral("1/"));
}

void tst_CopyDialogs::namesAreTypedAsTheFilterAllows()
{
    for (const QString kind : {"database", "table", "file"}) {
        auto dialog = Dialog(kind, kind == "database" ? "SALES" : "ORDERS");
        QVERIFY(dialog);
        dialog->dialog()->show();
        dialog->NameBox()->clear();
        QTest::keyClicks(dialog->NameBox(), "new ord-er/1.x'");
        QCOMPARE(dialog->NameBox()->text(), QStringLiteral("NEW_ORD-ER1X"));
        dialog->dialog()->hide();
    }
}

void tst_CopyDialogs::tableCopyOffersTheDatabasesButKxAndCopiesIntoAnother()
{
    frmTableCopy copy(&Main());
    copy.SetRouter(&Main());
    QVERIFY(copy.Prepare(dsn_, "SALES", "CUSTOMERS"));
    QCOMPARE(EditorTestSupport::Items(copy.cboDB()), QStringList({"MÜNCHEN", "O'HARA", "SALES"}));
    QCOMPARE(copy.cboDB()->currentText(), QStringLiteral("SALES"));
    QCOMPARE(copy.lblDB()->text(), QStringLiteral("SALES"));
    QCOMPARE(copy.lblTable()->text(), QStringLiteral("CUSTOMERS"));
    QCOMPARE(copy.txtTable()->text(), QStringLiteral("CUSTOMERS1"));
    QVERIFY(!copy.cmdOk()->isDefault());

    // The same name is free in another database.
    copy.cboDB()->setCurrentText("O'HARA");
    copy.txtTable()->setText("CUSTOMERS");
    copy.cmdOK_Click();
    QCOMPARE(db_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'O''HARA' AND TABLE_NAME = 'CUSTOMERS'"),
             QStringLiteral("6"));
    QCOMPARE(db_->Value("SELECT DISPLAY_NAME FROM KX_TABLE WHERE DATABASE_NAME = 'O''HARA' AND TABLE_NAME = 'CUSTOMERS'"),
             QStringLiteral("CUSTOMERS"));

    // A table of the system database opens all the same.
    frmTableCopy system(&Main());
    QVERIFY(system.Prepare(dsn_, "KX", "KX_USER"));
    QCOMPARE(system.cboDB()->currentIndex(), 0);
}

void tst_CopyDialogs::cancelWritesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("database") << "database";
    QTest::newRow("table") << "table";
    QTest::newRow("file") << "file";
}

void tst_CopyDialogs::cancelWritesNothing()
{
    QFETCH(QString, kind);
    const QStringList before = db_->Dump();
    const QString form = kind == "database" ? "frmDBCopy" : kind == "table" ? "frmTableCopy" : "frmFileCopy";
    QPointer<Pane> pane = PaneRegistry::Create(form, &Main());
    auto *dialog = qobject_cast<CopyDialog *>(pane.data());
    QVERIFY(dialog);
    dialog->SetRouter(&Main());
    QTimer::singleShot(0, dialog, [dialog] {
        QVERIFY(dialog->dialog()->isModal() && dialog->dialog()->isVisible());
        dialog->NameBox()->setText("NOT_WRITTEN");
        QTest::keyClick(dialog->dialog(), Qt::Key_Escape);
    });
    const QStringList values = kind == "database" ? QStringList{dsn_, "SALES"}
                               : kind == "table"  ? QStringList{dsn_, "SALES", "ORDERS"}
                                                  : QStringList{dsn_, "ORDERS"};
    QCOMPARE(dialog->Display(values), 0);
    QCOMPARE(db_->Dump(), before);
    delete pane.data();
}

void tst_CopyDialogs::aFailedCopyIsReportedAndWritesNothing()
{
    db_->ExecScript("CREATE TRIGGER BLOCK BEFORE INSERT ON KX_COLUMN WHEN NEW.COLUMN_NAME = 'AMOUNT' "
                    "BEGIN SELECT RAISE(ABORT, 'blocked'); END;");
    const QStringList before = db_->Dump();
    auto dialog = Dialog("table", "ORDERS");
    QVERIFY(dialog);
    dialog->dialog()->show();
    session_->responder.Answer(ErrorResponder::Ignore);
    dialog->cmdOK_Click();

    QCOMPARE(session_->responder.Errors().size(), 1);
    QCOMPARE(session_->responder.Errors().first().routine, QStringLiteral("frmTableCopy.cmdOK_Click"));
    QVERIFY(session_->responder.Errors().first().additional.contains("'AMOUNT'"));
    QVERIFY(!dialog->dialog()->isVisible());
    QCOMPARE(db_->Dump(), before);
}

void tst_CopyDialogs::UseOneWithoutSavepoints()
{
    dsn_ = QStringLiteral("NOSAVEPOINTS%1").arg(count_);
    withoutSavepoints_ = TestFixture::AddDataSourceWithoutSavepoints(dsn_);
    db_ = std::make_unique<DirectCatalog>(withoutSavepoints_);
    QVERIFY(Connections().Item(dsn_));
}

void tst_CopyDialogs::UseOneTakingFirstSavepointOnly()
{
    dsn_ = QStringLiteral("FIRSTSAVEPOINT%1").arg(count_);
    db_ = std::make_unique<DirectCatalog>(TestFixture::AddDataSourceTakingFirstSavepointOnly(dsn_));
    QVERIFY(Connections().Item(dsn_));
}

void tst_CopyDialogs::UseOneWithoutRowsOfValues()
{
    dsn_ = QStringLiteral("NOROWSOFVALUES%1").arg(count_);
    db_ = std::make_unique<DirectCatalog>(TestFixture::AddDataSourceWithoutRowsOfValues(dsn_));
    QVERIFY(Connections().Item(dsn_));
}

void tst_CopyDialogs::aCopyTheDataSourceEndsWritesNothingMore_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("savepoints");
    for (const auto &[kind, table] : {std::pair{"database", "KX_COLUMN"}, std::pair{"table", "KX_COLUMN"},
                                      std::pair{"file", "KX_FIELD"}}) {
        for (const bool savepoints : {true, false}) {
            const char *where = savepoints ? "" : ", without savepoints";
            QTest::addRow("%s, Retry%s", kind, where) << kind << table << int(ErrorResponder::Retry) << savepoints;
            QTest::addRow("%s, Ignore%s", kind, where) << kind << table << int(ErrorResponder::Ignore) << savepoints;
        }
    }
}

// The data source rolls the whole transaction back at the copy's ORDER_DATE
// row. Whatever the user answers, nothing of the copy stays, the error says
// why, and the next copy has a transaction of its own: one refused part way
// leaves nothing either. A data source without savepoints, whose driver
// does not see the end, is no different: nothing runs after it. The error
// shows the statement the data source ended the transaction at: the row's
// INSERT where the rows are written one by one, as they are without
// savepoints, else the INSERT ... SELECT of the catalog table, as no row
// can be written after the end to find the one refused.
void tst_CopyDialogs::aCopyTheDataSourceEndsWritesNothingMore()
{
    QFETCH(QString, kind);
    QFETCH(QString, table);
    QFETCH(int, answer);
    QFETCH(bool, savepoints);
    if (!savepoints)
        UseOneWithoutSavepoints();
    const QString name = kind == "file" ? QStringLiteral("FILE_NAME")
                         : kind == "table" ? QStringLiteral("TABLE_NAME")
                                           : QStringLiteral("DATABASE_NAME");
    const QString column = kind == "file" ? QStringLiteral("FIELD_NAME") : QStringLiteral("COLUMN_NAME");
    const auto refuse = [&](const QString &trigger, const QString &copy, const QString &raise) {
        db_->Exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN NEW.%3 = '%4' AND NEW.%5 = 'ORDER_DATE' "
                                 "BEGIN SELECT RAISE(%6); END;")
                      .arg(trigger, table, name, copy, column, raise));
    };
    refuse("GIVE_UP", "RBCOPY", "ROLLBACK, 'gave up'");
    refuse("REFUSE", "AFTER", "ABORT, 'refused'");
    const QStringList before = db_->Dump();
    const auto copyAs = [&](const QString &typed) {
        return Run(kind, [&](CopyDialog *dialog, QWidget *box) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, typed);
            QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);
        });
    };
    session_->responder.Answer(answer);
    QVERIFY(copyAs("RBCOPY"));
    QCOMPARE(db_->Dump(), before);
    const QList<ScriptedResponder::Shown> &errors = session_->responder.Errors();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().shownDescription.contains("gave up"), qPrintable(errors.first().shownDescription));
    QVERIFY2(errors.first().shownDescription.contains(ErrorDetails::TransactionEndedMessage()),
             qPrintable(errors.first().shownDescription));
    const QString shown = errors.first().additional;
    QVERIFY2(shown.startsWith("INSERT INTO " + table) && shown.contains("'RBCOPY'"), qPrintable(shown));
    QVERIFY2(savepoints ? shown.contains(" SELECT ") && shown.contains(" FROM " + table + " WHERE ")
                        : shown.contains("'ORDER_DATE'"),
             qPrintable(shown));

    session_->responder.Answer(ErrorResponder::Ignore);
    QVERIFY(copyAs("AFTER"));
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors.last().shownDescription.contains("refused"), qPrintable(errors.last().shownDescription));
    QCOMPARE(db_->Dump(), before);
    QCOMPARE(Questions(session_->prompt), QStringList());
}

void tst_CopyDialogs::aCopyRefusedOnceShowsWhyAndRetryCompletesIt_data()
{
    QTest::addColumn<QString>("kind");
    // What the data source refuses besides the copy's third row.
    QTest::addColumn<QString>("refusing");
    for (const char *kind : {"database", "table", "file"}) {
        QTest::addRow("%s", kind) << kind << "";
        QTest::addRow("%s, without savepoints", kind) << kind << "savepoints";
        QTest::addRow("%s, the data source refusing the statement's savepoint", kind) << kind << "later savepoints";
        QTest::addRow("%s, the data source refusing rows of values", kind) << kind << "rows of values";
    }
}

// The data source refuses the copy's third column or field once with
// RAISE(FAIL), which keeps what its statement wrote before it and the
// transaction open. The one error dialog shows the data source's reason,
// and Retry completes the copy: it holds every row of its source. A data
// source that took the transaction's savepoint but refuses the one of the
// statement of several rows is no different, nor is one that refuses an
// INSERT of several rows of values: the statement's rows are written one to
// a statement.
void tst_CopyDialogs::aCopyRefusedOnceShowsWhyAndRetryCompletesIt()
{
    QFETCH(QString, kind);
    QFETCH(QString, refusing);
    if (refusing == "savepoints")
        UseOneWithoutSavepoints();
    else if (refusing == "later savepoints")
        UseOneTakingFirstSavepointOnly();
    else if (refusing == "rows of values")
        UseOneWithoutRowsOfValues();
    const QString table = kind == "file" ? QStringLiteral("KX_FIELD") : QStringLiteral("KX_COLUMN");
    db_->ExecScript(QStringLiteral("CREATE TABLE FI (N INTEGER); INSERT INTO FI VALUES (0);"
                                   "CREATE TRIGGER fi BEFORE INSERT ON %1 BEGIN UPDATE FI SET N = N + 1; "
                                   "SELECT RAISE(FAIL, 'fi injected') WHERE (SELECT N FROM FI) = 3; END;")
                        .arg(table));
    session_->responder.Answer(ErrorResponder::Retry);
    QVERIFY(Run(kind, [&](CopyDialog *dialog, QWidget *box) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "FICOPY");
        QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);
    }));

    const QList<ScriptedResponder::Shown> &errors = session_->responder.Errors();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().shownDescription.contains("fi injected"), qPrintable(errors.first().shownDescription));
    QVERIFY2(!errors.first().shownDescription.contains("UNIQUE"), qPrintable(errors.first().shownDescription));
    const QString rows = kind == "database" ? "SELECT TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME FROM KX_COLUMN "
                                              "WHERE DATABASE_NAME = '%1' ORDER BY 1, 2"
                         : kind == "table" ? "SELECT COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME FROM KX_COLUMN "
                                             "WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = '%1' ORDER BY 1"
                                           : "SELECT FIELD_NAME, OFFSET FROM KX_FIELD WHERE FILE_NAME = '%1' ORDER BY 1";
    const QString source = kind == "database" ? "SALES" : "ORDERS";
    QVERIFY(!db_->Rows(rows.arg(source)).isEmpty());
    QCOMPARE(db_->Rows(rows.arg("FICOPY")), db_->Rows(rows.arg(source)));
    QCOMPARE(Questions(session_->prompt), QStringList());
}

// Abort at a copy the data source has rolled back ends the program at once,
// on a data source without savepoints too: nothing ran after the end, so
// nothing of the copy is in the catalog. The copy runs in a child process
// of this test, which Abort ends.
void tst_CopyDialogs::anAbortedCopyWritesNothing()
{
    const QByteArray child = qgetenv("KX_ABORT_CATALOG");
    if (!child.isEmpty()) {
        QFile ini(TestFixture::Folder() + QStringLiteral("/odbc.ini"));
        QVERIFY(ini.open(QIODevice::Append));
        ini.write("[ABORTING]\nDriver = Tolvaris ODBC\nDatabase = " + child + "\nNoSavepoints = 1\n\n");
        ini.close();
        dsn_ = QStringLiteral("ABORTING");
        session_->responder.Answer(ErrorResponder::Abort);
        std::printf("copying\n");
        std::fflush(stdout);
        Run("table", [](CopyDialog *dialog, QWidget *box) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, "ORDERS_COPY");
            QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);
        });
        QFAIL("Abort returned");
    }

    UseOneWithoutSavepoints();
    db_->ExecScript("CREATE TABLE FI (N INTEGER); INSERT INTO FI VALUES (0);"
                    "CREATE TRIGGER fi BEFORE INSERT ON KX_COLUMN BEGIN UPDATE FI SET N = N + 1; "
                    "SELECT RAISE(ROLLBACK, 'fi injected') WHERE (SELECT N FROM FI) >= 3; END;");
    const QStringList before = db_->Dump();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KX_ABORT_CATALOG"), withoutSavepoints_);
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("anAbortedCopyWritesNothing")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY(process.exitCode() != 0);
    const QByteArray output = process.readAllStandardOutput();
    QVERIFY2(output.contains("copying") && !output.contains("FAIL!") && !output.contains("Totals:"),
             output.constData());
    QCOMPARE(db_->Dump(), before);
}

void tst_CopyDialogs::aSourceGoneSinceOpeningIsReportedAndWritesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("removal");
    QTest::addColumn<QString>("query");
    QTest::newRow("database") << "database" << "SALES" << "DELETE FROM KX_DB WHERE DATABASE_NAME = 'SALES'"
                              << "SELECT * FROM KX_DB WHERE DATABASE_NAME = 'SALES'";
    QTest::newRow("table") << "table" << "ORDERS"
                           << "DELETE FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'"
                           << "SELECT * FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'";
    QTest::newRow("file") << "file" << "ORDERS" << "DELETE FROM KX_FILE WHERE FILE_NAME = 'ORDERS'"
                          << "SELECT * FROM KX_FILE WHERE FILE_NAME = 'ORDERS'";
}

// The source is deleted elsewhere while the dialog is open: Ok shows the
// error with the query that no longer finds it, and nothing is written
// under the proposed name.
void tst_CopyDialogs::aSourceGoneSinceOpeningIsReportedAndWritesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, source);
    QFETCH(QString, removal);
    QFETCH(QString, query);
    auto dialog = Dialog(kind, source);
    QVERIFY(dialog);
    dialog->dialog()->show();
    const QString proposal = dialog->NameBox()->text();
    QVERIFY(!proposal.isEmpty());
    db_->Exec(removal);
    const QStringList before = db_->Dump();
    session_->responder.Answer(ErrorResponder::Ignore);

    QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);

    QCOMPARE(session_->responder.Errors().size(), 1);
    const ScriptedResponder::Shown &shown = session_->responder.Errors().first();
    QCOMPARE(shown.number, 3021L);
    QCOMPARE(shown.shownDescription, QStringLiteral("No current record."));
    QCOMPARE(shown.additional, query);
    QVERIFY(!dialog->dialog()->isVisible());
    QCOMPARE(db_->Dump(), before);
    QCOMPARE(Count(*db_, kind, proposal).left(2), QStringLiteral("0/"));
}

// A name of four-byte characters that fills half its column: the proposal
// puts the number behind all of them, and the copy stores no half character.
void tst_CopyDialogs::aProposalOfFourByteCharactersIsStoredWhole()
{
    const QString name = QStringLiteral(u"\U0001F600").repeated(16);
    db_->Exec("INSERT INTO KX_DB (DATABASE_NAME, DISPLAY_NAME) VALUES ('" + name + "', '" + name + "')");
    auto dialog = Dialog("database", name);
    QVERIFY(dialog);
    dialog->dialog()->show();
    QCOMPARE(dialog->NameBox()->text(), name + "1");

    QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);

    QVERIFY(!dialog->dialog()->isVisible());
    QCOMPARE(session_->responder.Errors().size(), 0);
    QCOMPARE(db_->Bytes("SELECT DATABASE_NAME FROM KX_DB WHERE DISPLAY_NAME = '" + name + "1'"),
             (name + "1").toUtf8());
    QCOMPARE(db_->Value("SELECT COUNT(*) FROM KX_DB WHERE instr(DATABASE_NAME, char(65533)) > 0"), "0");
}

void tst_CopyDialogs::reachedFromTheObjectMenus_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("copied");

    QTest::newRow("Copy Table on ORDERS") << "mnu_TableCopy" << "DB=%1:db=SALES:TA=SALES:ta=ORDERS:" << "table"
                                          << "ORDERS1";
    QTest::newRow("Copy Database on SALES") << "mnu_DBCopy" << "DB=%1:db=SALES:" << "database" << "SALES1";
    QTest::newRow("Copy File on CUSTOMER") << "mnu_FileCopy" << "FI=%1:fi=CUSTOMER:" << "file" << "CUSTOMER1";
}

void tst_CopyDialogs::reachedFromTheObjectMenus()
{
    QFETCH(QString, item);
    QFETCH(QString, node);
    QFETCH(QString, kind);
    QFETCH(QString, copied);
    QTreeWidgetItem *current = TreeTestSupport::Open(Main().tvwExplorer(), "DSN=" + dsn_ + ":" + node.arg(dsn_));
    QVERIFY(current);
    Main().tvwExplorer()->SetSelectedItem(current);
    Main().CurrentItem() = Main().NodeToDragItem(current);
    Main().Menus().RefreshEnabled();
    QAction *action = Main().Menus().Item(item);
    QVERIFY(action->isEnabled());

    bool shown = false;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        shown = true;
        dialog->findChild<QPushButton *>("cmdOk")->click();
    });
    action->trigger();

    QVERIFY(shown);
    QCOMPARE(Count(*db_, kind, copied).left(2), QStringLiteral("1/"));
}

bool tst_CopyDialogs::Run(const QString &kind, const std::function<void(CopyDialog *, QWidget *)> &user)
{
    const QString form = kind == "database" ? "frmDBCopy" : kind == "table" ? "frmTableCopy" : "frmFileCopy";
    QPointer<Pane> pane = PaneRegistry::Create(form, &Main());
    auto *dialog = qobject_cast<CopyDialog *>(pane.data());
    if (!dialog)
        return false;
    dialog->SetRouter(&Main());
    bool shown = false;
    QTimer::singleShot(0, dialog, [&] {
        shown = dialog->dialog()->isVisible() && QTest::qWaitForWindowActive(dialog->dialog());
        // Over a main window on the screen, the focus reaches the dialog once
        // the window system has activated it.
        shown = shown && QTest::qWaitFor([&] {
            return QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog->dialog();
        });
        // The table's dialog opens on its database list; the name comes next.
        if (kind == "table")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *box = QApplication::focusWidget();
        shown = shown && box == dialog->NameBox();
        if (!shown) {
            dialog->dialog()->reject();
            return;
        }
        user(dialog, box);
        // Whatever the user left open is closed, or the test would hang.
        if (dialog->dialog()->isVisible())
            dialog->dialog()->reject();
    });
    const QStringList values = kind == "database" ? QStringList{dsn_, "SALES"}
                               : kind == "table"  ? QStringList{dsn_, "SALES", "ORDERS"}
                                                  : QStringList{dsn_, "ORDERS"};
    const int displayed = dialog->Display(values);
    delete pane.data();
    return displayed == 0 && shown;
}

void tst_CopyDialogs::enterAndEscInTheNameBox_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("enterCopies");
    QTest::newRow("database: Enter presses nothing") << "database" << false;
    QTest::newRow("table: Enter presses nothing") << "table" << false;
    QTest::newRow("file: Enter presses OK") << "file" << true;
}

// Ctrl+A takes the whole proposal, typing replaces it, and Enter presses OK
// only where OK is the dialog's default button; Esc then closes the dialog
// left open, writing nothing.
void tst_CopyDialogs::enterAndEscInTheNameBox()
{
    QFETCH(QString, kind);
    QFETCH(bool, enterCopies);
    const QStringList before = db_->Dump();
    QString proposal;
    QString selected;
    QString typed;
    bool openAfterEnter = false;
    bool openAfterEsc = true;
    QVERIFY(Run(kind, [&](CopyDialog *dialog, QWidget *box) {
        proposal = dialog->NameBox()->text();
        dialog->NameBox()->setCursorPosition(0);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        selected = dialog->NameBox()->selectedText();
        QTest::keyClicks(box, "keyed copy");
        typed = dialog->NameBox()->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        openAfterEnter = dialog->dialog()->isVisible();
        if (!openAfterEnter)
            return;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        openAfterEsc = dialog->dialog()->isVisible();
    }));
    QVERIFY(!proposal.isEmpty());
    QCOMPARE(selected, proposal);
    QCOMPARE(typed, QStringLiteral("KEYED_COPY"));
    QCOMPARE(Questions(session_->prompt), QStringList());
    QCOMPARE(openAfterEnter, !enterCopies);
    if (enterCopies) {
        QCOMPARE(Count(*db_, kind, typed).left(2), QStringLiteral("1/"));
    } else {
        QVERIFY(!openAfterEsc);
        QCOMPARE(db_->Dump(), before);
    }
}

void tst_CopyDialogs::escInTheNameBoxWritesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("database") << "database";
    QTest::newRow("table") << "table";
    QTest::newRow("file") << "file";
}

void tst_CopyDialogs::escInTheNameBoxWritesNothing()
{
    QFETCH(QString, kind);
    const QStringList before = db_->Dump();
    bool open = true;
    QVERIFY(Run(kind, [&](CopyDialog *dialog, QWidget *box) {
        QTest::keyClicks(box, "2");
        QTest::keyClick(box, Qt::Key_Escape);
        open = dialog->dialog()->isVisible();
    }));
    QVERIFY(!open);
    QCOMPARE(db_->Dump(), before);
}

void tst_CopyDialogs::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("copies");
    for (const QString kind : {"database", "table", "file"}) {
        QTest::addRow("%s, OK", qPrintable(kind)) << kind << "cmdOk" << true;
        QTest::addRow("%s, Cancel", qPrintable(kind)) << kind << "cmdCancel" << false;
    }
}

// Enter on a button that has the focus presses that button, in every copy
// dialog: never a default button beside it.
void tst_CopyDialogs::enterPressesTheFocusedButton()
{
    QFETCH(QString, kind);
    QFETCH(QString, button);
    QFETCH(bool, copies);
    const QStringList before = db_->Dump();
    QString name;
    QString focused;
    QVERIFY(Run(kind, [&](CopyDialog *dialog, QWidget *box) {
        name = dialog->NameBox()->text();
        QTest::keyClick(box, Qt::Key_Tab);
        if (button == "cmdCancel")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        focused = QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }));
    QCOMPARE(focused, button);
    if (copies)
        QCOMPARE(Count(*db_, kind, name).left(2), QStringLiteral("1/"));
    else
        QCOMPARE(db_->Dump(), before);
}

void tst_CopyDialogs::editingKeysWorkInTheNameBox_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("database") << "database";
    QTest::newRow("table") << "table";
    QTest::newRow("file") << "file";
}

// The keys that edit a text are no characters of a name: the filter lets
// them all through to the box.
void tst_CopyDialogs::editingKeysWorkInTheNameBox()
{
    QFETCH(QString, kind);
    QStringList seen;
    QString clipboard;
    QVERIFY(Run(kind, [&](CopyDialog *dialog, QWidget *box) {
        QLineEdit *name = dialog->NameBox();
        name->setText("AB-CD");
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Backspace);
        seen << name->text();
        QTest::keyClick(box, Qt::Key_Home);
        EditorTestSupport::PressDelete(box);
        seen << name->text();
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClicks(box, "x");
        seen << name->text();
        QTest::keyClick(box, Qt::Key_Left);
        QTest::keyClick(box, Qt::Key_Backspace);
        seen << name->text();
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        seen << name->text();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        clipboard = QApplication::clipboard()->text();
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        seen << name->text();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        seen << name->text();
        // A format character, which a box takes even with Ctrl held, is no
        // character of a name.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(QChar(0x200C)),
                            Qt::ControlModifier | Qt::ShiftModifier);
        seen << name->text();
        QTest::keyClick(box, Qt::Key_Escape);
    }));
    QCOMPARE(seen, (QStringList{"AB-C", "B-C", "BX-C", "X-C", "BX-C", "", "BX-C", "BX-C"}));
    QCOMPARE(clipboard, QStringLiteral("BX-C"));
}

void tst_CopyDialogs::pastedTextIsFiltered_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("name");
    for (const QString kind : {"database", "table", "file"})
        QTest::addRow("%s", qPrintable(kind)) << kind << "new ord-er/1.x'" << "NEW_ORD-ER1X";
    QTest::newRow("control characters and letters beyond ASCII")
        << "file" << QString("a\tb\x7f" "c\r\nZ\u00fcrich; DROP") << "ABCZRICH_DROP";
    // As with a refused key typed, the box keeps what it had.
    QTest::newRow("nothing of a name") << "table" << "';/*" << "ORDERS1";
}

// Text pasted with Ctrl+V comes in as if typed: a space becomes "_",
// letters upper-cased, anything else left out.
void tst_CopyDialogs::pastedTextIsFiltered()
{
    QFETCH(QString, kind);
    QFETCH(QString, pasted);
    QFETCH(QString, name);
    QString shown;
    QVERIFY(Run(kind, [&](CopyDialog *dialog, QWidget *box) {
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
        shown = dialog->NameBox()->text();
        QTest::keyClick(box, Qt::Key_Escape);
    }));
    QCOMPARE(shown, name);
}

void tst_CopyDialogs::aKeyTypesOnlyWhatTheNameTakes_data()
{
    QTest::addColumn<QString>("kind");
    // A key typed after the name's letters, with its text and modifiers.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("name");
    const int ctrlKeypad = int(Qt::ControlModifier | Qt::KeypadModifier);
    // A Ctrl chord is a shortcut with a keypad key as with any other: it
    // types nothing, not even a character the name takes.
    QTest::newRow("file, Ctrl with keypad +") << "file" << int(Qt::Key_Plus) << "+" << ctrlKeypad << "FICOPY";
    QTest::newRow("file, Ctrl with keypad *") << "file" << int(Qt::Key_Asterisk) << "*" << ctrlKeypad << "FICOPY";
    QTest::newRow("database, Ctrl with keypad +")
        << "database" << int(Qt::Key_Plus) << "+" << ctrlKeypad << "FICOPY";
    QTest::newRow("table, Ctrl+Shift with keypad -")
        << "table" << int(Qt::Key_Minus) << "-" << int(Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier)
        << "FICOPY";
    QTest::newRow("file, Ctrl with keypad 1") << "file" << int(Qt::Key_1) << "1" << ctrlKeypad << "FICOPY";
    QTest::newRow("file, Ctrl with a keypad key of a letter")
        << "file" << int(Qt::Key_Y) << "y" << ctrlKeypad << "FICOPY";
    // Any other chord types what the name takes of its text.
    QTest::newRow("database, Alt with keypad -")
        << "database" << int(Qt::Key_Minus) << "-" << int(Qt::AltModifier | Qt::KeypadModifier) << "FICOPY-";
    QTest::newRow("file, a C1 control") << "file" << int(Qt::Key_unknown) << QString(QChar(0x85)) << 0 << "FICOPY";
    QTest::newRow("file, a key of two characters")
        << "file" << int(Qt::Key_unknown) << "x+" << 0 << "FICOPYX";
}

// The user replaces the proposal with ficopy, presses the key and OK: the
// name box shows only what the name rule takes, and the copy has that name.
void tst_CopyDialogs::aKeyTypesOnlyWhatTheNameTakes()
{
    QFETCH(QString, kind);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, name);
    QString shown;
    QVERIFY(Run(kind, [&](CopyDialog *dialog, QWidget *box) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "ficopy");
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));
        shown = dialog->NameBox()->text();
        QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);
    }));
    QCOMPARE(shown, name);
    QCOMPARE(Count(*db_, kind, name).left(2), QStringLiteral("1/"));
}

bool tst_CopyDialogs::RunFromMenu(const QString &kind, const std::function<void(QDialog *, QWidget *)> &user)
{
    const QString node = kind == "database" ? "DB=%1:db=SALES:"
                         : kind == "table"  ? "DB=%1:db=SALES:TA=SALES:ta=ORDERS:"
                                            : "FI=%1:fi=ORDERS:";
    QTreeWidgetItem *current = TreeTestSupport::Open(Main().tvwExplorer(), "DSN=" + dsn_ + ":" + node.arg(dsn_));
    if (!current)
        return false;
    Main().tvwExplorer()->SetSelectedItem(current);
    Main().CurrentItem() = Main().NodeToDragItem(current);
    Main().Menus().RefreshEnabled();
    QAction *copy = Main().Menus().Item(kind == "database" ? "mnu_DBCopy"
                                        : kind == "table"  ? "mnu_TableCopy"
                                                           : "mnu_FileCopy");
    if (!copy || !copy->isEnabled())
        return false;
    bool shown = false;
    // Gone with this call: a dialog that never showed leaves no user behind.
    QTimer person;
    person.setSingleShot(true);
    connect(&person, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = QTest::qWaitForWindowActive(dialog);
        // The table's dialog opens on its database list; the name comes next.
        if (kind == "table")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *box = QApplication::focusWidget();
        shown = shown && qobject_cast<QLineEdit *>(box) && box->window() == dialog;
        if (shown)
            user(dialog, box);
        // Whatever the user left open is closed, or the test would hang.
        if (dialog->isVisible())
            dialog->reject();
    });
    person.start(0);
    copy->trigger();
    return shown;
}

void tst_CopyDialogs::aNameTakesNoMoreThanItsColumnHolds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("name");
    // Each name column holds 32 characters.
    const QString letters = "abcdefghijklmnopqrstuvwxyzabcdefghijklmn";
    const QString named = "new one!" + letters;
    const QString controls = "ab" + QString(QChar(0)) + "cd" + QChar(0x1b) + "ef" + QChar(0x7f) + letters;
    const QStringList pastes = WaysIn::Pasting();
    for (const char *kind : {"database", "table", "file"}) {
        for (const QString &way : WaysIn::Keyed)
            QTest::addRow("%s, lower case, a space and a !, %s", kind, qPrintable(way))
                << kind << way << named << ("NEW_ONE" + letters.toUpper()).left(32);
        for (const QString &way : WaysIn::Keyed + pastes)
            QTest::addRow("%s, 40 letters, %s", kind, qPrintable(way))
                << kind << way << letters << letters.toUpper().left(32);
        for (const QString &way : pastes)
            QTest::addRow("%s, NUL, ESC and DEL, %s", kind, qPrintable(way))
                << kind << way << controls << ("ABCDEF" + letters.toUpper()).left(32);
    }
}

// The user empties the name box, puts a name in the way given and presses
// OK: the box takes what the name rule of every name box takes, up to the
// size of the catalog column the name goes to, and the copy has that name.
// What it refused beeps.
void tst_CopyDialogs::aNameTakesNoMoreThanItsColumnHolds()
{
    QFETCH(QString, kind);
    QFETCH(QString, way);
    QFETCH(QString, given);
    QFETCH(QString, name);
    const int beeps = modGUI::BeepCount();
    QString shown;
    QVERIFY(RunFromMenu(kind, [&](QDialog *dialog, QWidget *box) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        WaysIn::Put(box, way, WaysIn::Text(given));
        shown = qobject_cast<QLineEdit *>(box)->text();
        QTest::mouseClick(dialog->findChild<QPushButton *>("cmdOk"), Qt::LeftButton);
    }));
    QCOMPARE(shown, name);
    QCOMPARE(Count(*db_, kind, name).left(2), QStringLiteral("1/"));
    const QString longest = kind == "database" ? "SELECT MAX(LENGTH(DATABASE_NAME)) FROM KX_DB"
                            : kind == "table"  ? "SELECT MAX(LENGTH(TABLE_NAME)) FROM KX_TABLE"
                                               : "SELECT MAX(LENGTH(FILE_NAME)) FROM KX_FILE";
    QCOMPARE(db_->Value(longest), QStringLiteral("32"));
    QVERIFY(modGUI::BeepCount() > beeps);
    QCOMPARE(Questions(session_->prompt), QStringList());
}

void tst_CopyDialogs::aNameColumnThatCannotBeDescribedOpensNoDialog_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<long>("number");
    QTest::newRow("database, no table of databases") << "database" << "DROP TABLE KX_DB" << 3146L;
    QTest::newRow("table, no column of table names")
        << "table" << "ALTER TABLE KX_TABLE RENAME COLUMN TABLE_NAME TO NAME_OF_TABLE" << 3265L;
    QTest::newRow("file, no column of file names")
        << "file" << "ALTER TABLE KX_FILE RENAME COLUMN FILE_NAME TO NAME_OF_FILE" << 3265L;
}

// The name's column is described once, as the dialog opens. A catalog that
// cannot describe it is reported once, and no dialog shows whose name box
// would know no rule.
void tst_CopyDialogs::aNameColumnThatCannotBeDescribedOpensNoDialog()
{
    QFETCH(QString, kind);
    QFETCH(QString, damage);
    QFETCH(long, number);
    // A data source of its own, so that the damage is there before the
    // program first reads the catalog.
    dsn_ = QStringLiteral("DAMAGED%1").arg(count_);
    db_ = std::make_unique<DirectCatalog>(TestFixture::AddDataSource(dsn_));
    db_->Exec(damage);
    const QStringList before = db_->Dump();
    session_->responder.Answer(ErrorResponder::Ignore);
    bool typed = false;
    QVERIFY(!Run(kind, [&](CopyDialog *, QWidget *box) {
        QTest::keyClicks(box, "x");
        typed = true;
    }));
    QVERIFY(!typed);
    QCOMPARE(session_->responder.Errors().size(), 1);
    QCOMPARE(session_->responder.Errors().first().number, number);
    QCOMPARE(db_->Dump(), before);
    QCOMPARE(Questions(session_->prompt), QStringList());
}

// What the name column takes is learned without reading the catalog's
// tables, so that the dialog opens as soon in a catalog of any size: here
// the tables of every other database fail as they are read.
void tst_CopyDialogs::aTableCopyReadsNoTableOfAnotherDatabase()
{
    dsn_ = QStringLiteral("UNREAD%1").arg(count_);
    db_ = std::make_unique<DirectCatalog>(TestFixture::AddDataSource(dsn_));
    UnreadableRows::Make(*db_, QStringLiteral("KX_TABLE"), QStringLiteral("DATABASE_NAME <> 'SALES'"));
    QString proposal;
    QVERIFY(Run("table", [&](CopyDialog *dialog, QWidget *) { proposal = dialog->NameBox()->text(); }));
    QCOMPARE(session_->responder.Errors().size(), 0);
    QCOMPARE(proposal, QStringLiteral("ORDERS1"));
    QCOMPARE(Questions(session_->prompt), QStringList());
}


// Each catalog table's rows are copied by a statement that may run for
// seconds: as it is sent, the line names the catalog table it copies.
void tst_CopyDialogs::copyDatabaseNamesEachStageBeforeItsStatement()
{
    Main().show();
    QVERIFY(QTest::qWaitForWindowActive(&Main()));
    QLabel *label = Main().findChild<QLabel *>(QStringLiteral("Status"));
    QVERIFY(label);
    QList<std::pair<QString, QString>> atReads;
    QStringList paints;
    {
        PaintedStatus status(label, [](const QString &sql) {
            return sql.startsWith("SELECT * FROM KX_") || (sql.startsWith("INSERT INTO KX_") && sql.contains(" SELECT "));
        });
        QVERIFY(Run("database", [](CopyDialog *dialog, QWidget *box) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, "SALES_ZWEI");
            QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);
        }));
        atReads = status.atStatements;
        paints = status.paints;
    }

    QCOMPARE(Count(*db_, "database", "SALES_ZWEI"), "1/10");
    // Each statement by the catalog table it reads or copies.
    QList<std::pair<QString, QString>> tables;
    const QRegularExpression table(QStringLiteral("^(?:SELECT \\* FROM|INSERT INTO) (KX_[A-Z]+)"));
    for (const auto &[sql, painted] : std::as_const(atReads))
        tables << std::make_pair(table.match(sql).captured(1), painted);
    const QList<std::pair<QString, QString>> expected{{"KX_DB", "Copying Database..."},
                                                      {"KX_TABLE", "Copying Tables..."},
                                                      {"KX_COLUMN", "Copying Columns..."},
                                                      {"KX_DBPRV", "Copying Database Privileges..."},
                                                      {"KX_TBLPRV", "Copying Table Privileges..."}};
    QCOMPARE(tables, expected);
    QVERIFY2(!paints.contains("Ready") || paints.indexOf("Ready") == paints.size() - 1, qPrintable(paints.join(" | ")));
    QCOMPARE(Main().StatusText(), QStringLiteral("Ready"));
}
void tst_CopyDialogs::aCopyLeavesWhatTheRowByRowCopyLeaves_data()
{
    QTest::addColumn<QString>("kind");
    // Run on the catalog before anything connects to it.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("withoutCase");
    // What the data source of the copy by the data source refuses.
    QTest::addColumn<QString>("refusing");
    const QString nulls =
        "UPDATE KX_TABLE SET CRITERIA = NULL, NUMBER_COLUMNS = NULL WHERE TABLE_NAME = 'ORDERS';"
        "UPDATE KX_COLUMN SET REMARKS = NULL, DEFAULT_VALUE = NULL, LENGTH = NULL, SCALE = NULL "
        "WHERE COLUMN_NAME = 'AMOUNT';"
        "UPDATE KX_DBPRV SET SECURITY_LEVEL = NULL, ALLOW_DELETE = NULL WHERE USER_NAME = 'CLERK';"
        "UPDATE KX_TBLPRV SET REMARKS = NULL, ALLOW_SELECT = NULL;"
        "UPDATE KX_FILE SET REMARKS = NULL, RECORD_SIZE = NULL WHERE FILE_NAME = 'ORDERS';"
        "UPDATE KX_FIELD SET FORMAT = NULL, OFFSET = NULL, DEFAULT_VALUE = NULL WHERE FIELD_NAME = 'ORDER_DATE';";
    const QString apostrophes =
        "UPDATE KX_COLUMN SET REMARKS = 'It''s ''quoted''', DEFAULT_VALUE = '''' WHERE TABLE_NAME = 'ORDERS';"
        "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, FIELD_NAME) "
        "VALUES ('SALES', 'ORDERS', 'O''NEILL', 'O''NEILL');"
        "UPDATE KX_TBLPRV SET REMARKS = '''';"
        "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) VALUES ('SALES', 'ORDERS', 'D''ARCY');"
        "UPDATE KX_FIELD SET DEFAULT_VALUE = 'd''', REMARKS = '''x''' WHERE FILE_NAME = 'ORDERS';"
        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME, FIELD_NUMBER) VALUES ('ORDERS', 'O''NEILL', 5);";
    const QString emptyNames =
        "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('SALES', '');"
        "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME) VALUES ('SALES', '', '');"
        "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, FIELD_NAME) "
        "VALUES ('SALES', 'ORDERS', '', NULL);"
        "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME) VALUES ('', 'SALES');"
        "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) VALUES ('SALES', 'ORDERS', '');"
        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME, LOCAL_TYPE_NAME) VALUES ('ORDERS', '', NULL);";
    // Rows whose names differ from the source's in capitals alone, which a
    // data source whose "=" ignores case finds with the source's.
    const QString otherCapitals =
        "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, REMARKS) "
        "VALUES ('sales', 'ORDERS', 'extra', 'under sales');"
        "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME) VALUES ('Sales', 'orders', 'Amount_2');"
        "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) VALUES ('Sales', 'orders', 'D''ARCY');"
        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME, FIELD_NUMBER) VALUES ('orders', 'extra', 5);";
    // A row planted under the copy's name half way through the rows it
    // copies: the data source refuses the copy there.
    const QString planted =
        "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME) VALUES ('ORACLE', 'ORDERS', 'CUST_NO');"
        "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME) VALUES ('SALES', 'ORACLE', 'ORDER_DATE');"
        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME) VALUES ('ORACLE', 'ORDER_DATE');";
    for (const char *kind : {"database", "table", "file"}) {
        QTest::addRow("%s, null texts and numbers", kind) << kind << nulls << false << "";
        QTest::addRow("%s, apostrophes", kind) << kind << apostrophes << false << "";
        QTest::addRow("%s, empty names", kind) << kind << emptyNames << false << "";
        QTest::addRow("%s, names in other capitals", kind) << kind << otherCapitals << true << "";
        QTest::addRow("%s, refused half way", kind) << kind << planted << false << "";
    }
    QTest::newRow("database, refused half way, without savepoints") << "database" << planted << false << "savepoints";
    QTest::newRow("database, refused half way, refusing later savepoints")
        << "database" << planted << false << "later savepoints";
}

// The copy by the data source against the rows written one by one, as
// they are on a data source that refuses INSERT ... SELECT: both start from
// the same catalog and leave it the same, byte for byte, with the same
// error where the copy is refused.
void tst_CopyDialogs::aCopyLeavesWhatTheRowByRowCopyLeaves()
{
    QFETCH(QString, kind);
    QFETCH(QString, setup);
    QFETCH(bool, withoutCase);
    QFETCH(QString, refusing);
    struct Side {
        QString dsn;
        QString path;
        QStringList dump;
        QList<ScriptedResponder::Shown> errors;
        int selectedInserts = 0;
    };
    Side copied{QStringLiteral("SELECTING%1").arg(count_), {}, {}, {}};
    Side rowByRow{QStringLiteral("ROWBYROW%1").arg(count_), {}, {}, {}};
    copied.path = refusing == "savepoints"         ? TestFixture::AddDataSourceWithoutSavepoints(copied.dsn)
                  : refusing == "later savepoints" ? TestFixture::AddDataSourceTakingFirstSavepointOnly(copied.dsn)
                                                   : TestFixture::AddDataSource(copied.dsn);
    rowByRow.path = TestFixture::AddDataSourceWithoutInsertSelect(rowByRow.dsn);
    for (Side *side : {&copied, &rowByRow}) {
        if (withoutCase)
            NamesWithoutCase::Make(side->path);
        DirectCatalog(side->path).ExecScript(setup);
    }
    const bool refused = setup.contains("'ORACLE'");
    for (Side *side : {&copied, &rowByRow}) {
        dsn_ = side->dsn;
        db_ = std::make_unique<DirectCatalog>(side->path);
        const qsizetype before = session_->responder.Errors().size();
        if (refused)
            session_->responder.Answer(ErrorResponder::Ignore);
        StatementObserver::Watch([side](const QString &sql) {
            side->selectedInserts += sql.startsWith("INSERT INTO") && sql.contains(" SELECT ");
        });
        const bool shown = Run(kind, [](CopyDialog *dialog, QWidget *box) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, "ORACLE");
            QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);
        });
        StatementObserver::Watch({});
        QVERIFY(shown);
        side->errors = session_->responder.Errors().mid(before);
        side->dump = db_->RawDump();
    }

    QCOMPARE(copied.selectedInserts > 0, refusing.isEmpty());
    QCOMPARE(copied.dump, rowByRow.dump);
    QCOMPARE(copied.errors.size(), refused ? 1 : 0);
    QCOMPARE(rowByRow.errors.size(), copied.errors.size());
    for (qsizetype i = 0; i < copied.errors.size(); ++i) {
        QCOMPARE(copied.errors.at(i).routine, rowByRow.errors.at(i).routine);
        QCOMPARE(copied.errors.at(i).number, rowByRow.errors.at(i).number);
        QCOMPARE(copied.errors.at(i).shownDescription, rowByRow.errors.at(i).shownDescription);
        QCOMPARE(copied.errors.at(i).additional, rowByRow.errors.at(i).additional);
    }
    if (refused)
        QVERIFY2(copied.errors.first().additional.contains("'ORACLE'") &&
                     !copied.errors.first().additional.contains(" SELECT "),
                 qPrintable(copied.errors.first().additional));
    else
        QVERIFY(Count(*db_, kind, "ORACLE").startsWith("1/"));
    QCOMPARE(Questions(session_->prompt), QStringList());
}

void tst_CopyDialogs::aCopyRunsUnderTheHourglassFromOk_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("copied");
    QTest::newRow("database") << "database" << "SALES" << "SALES1";
    QTest::newRow("table") << "table" << "CUSTOMERS" << "ORDERS1";
    QTest::newRow("file") << "file" << "CUSTOMER" << "CUSTOMER1";
}

// From OK until the copy stands in its folder, every statement runs under
// the hourglass, but the question about the name taken, which shows the
// arrow and takes its answer from the keyboard. A click made on the tree
// while the person waits runs nowhere in the middle of the copy.
void tst_CopyDialogs::aCopyRunsUnderTheHourglassFromOk()
{
    QFETCH(QString, kind);
    QFETCH(QString, taken);
    QFETCH(QString, copied);
    MessageBoxPrompt boxes;
    Prompt::Install(&boxes);
    const std::shared_ptr<void> scripted(nullptr, [this](void *) { Prompt::Install(&session_->prompt); });
    ExplorerTree *tree = Main().tvwExplorer();
    QWidget *viewport = tree->viewport();
    const PressCounter pressed(viewport);
    QList<Qt::CursorShape> atStatements;
    Qt::CursorShape atQuestion = Qt::BlankCursor;
    bool answered = false;

    QVERIFY(RunFromMenu(kind, [&](QDialog *, QWidget *box) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, taken);
        QTimer::singleShot(0, this, [&] {
            auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!question)
                return;
            atQuestion = Pointer();
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == question ? focus : question, Qt::Key_Return);
            answered = !question->isVisible();
        });
        QTreeWidgetItem *users = tree->Find("DSN=" + dsn_ + ":US=" + dsn_ + ":");
        QVERIFY(users);
        const QPoint at = tree->visualItemRect(users).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(viewport, new QMouseEvent(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                                                                  type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                                   : Qt::NoButton,
                                                                  Qt::NoModifier));
        StatementObserver::Watch([&](const QString &) { atStatements << Pointer(); });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdOk"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }));
    StatementObserver::Watch({});

    QVERIFY(answered);
    QCOMPARE(atQuestion, Qt::ArrowCursor);
    QCOMPARE(Count(*db_, kind, copied).left(2), QStringLiteral("1/"));
    QVERIFY(atStatements.size() > 3);
    QCOMPARE(atStatements, QList<Qt::CursorShape>(atStatements.size(), Qt::WaitCursor));
    QCOMPARE(pressed.presses, 0);
    QVERIFY(!QGuiApplication::overrideCursor());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->rect().center());
    QCOMPARE(pressed.presses, 1);
}

KX_TEST_MAIN(tst_CopyDialogs)
#include "tst_CopyDialogs.moc"
