#include "CarriedValues.h"
#include "CollatedNames.h"
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "NamesWithoutCase.h"
#include "PaintCounter.h"
#include "PaintedStatus.h"
#include "SnapshotRows.h"
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"
#include "UnreadableRows.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/dao/StatementObserver.h"
#include "core/errors/CallStack.h"
#include "core/errors/ErrorDetails.h"
#include "core/errors/PasswordMask.h"
#include "core/transfer/TransferUnit.h"
#include "editors/common/TreeSync.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/kit/ShellImages.h"
#include "shell/window/mdiMain.h"
#include "shell/explorer/modDragAndDrop.h"
#include "transfer/TransferFamilies.h"
#include "transfer/TransferListing.h"
#include "transfer/TransferProtocol.h"
#include "transfer/frmMoveCopy.h"
#include "transfer/frmYesToAll.h"

#include <QHash>
#include <QRegularExpression>
#include <QStatusBar>
#include <memory>

using namespace ShellTestSupport;
using EditorTestSupport::Questions;

// Catalog objects dragged in the explorer tree from one data source, file,
// database or table to another: the questions, the rows on both sides
// (read with the direct handle), the tree and the pane after the drop.
class tst_modDragAndDrop : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aDatabaseTravelsWithItsTables_data();
    void aDatabaseTravelsWithItsTables();
    void theDatabasesFolderAsksToGoOnAfterAConflict_data();
    void theDatabasesFolderAsksToGoOnAfterAConflict();
    void aTableMovesToAnotherDatabase();
    void aTableIntoACatalogLackingItsFileAndUser_data();
    void aTableIntoACatalogLackingItsFileAndUser();
    void aColumnOverwritesOnlyWhatTheNameTestAllows_data();
    void aColumnOverwritesOnlyWhatTheNameTestAllows();
    void theColumnsFolderOfATable();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void aFileTravelsWithItsFields_data();
    void aFileTravelsWithItsFields();
    void aFileCarriesItsValuesExactly_data();
    void aFileCarriesItsValuesExactly();
    void theFilesFolderLeavesTheSystemFilesOut();
    void aFieldsFolderMeetsFieldsOfTheSameName_data();
    void aFieldsFolderMeetsFieldsOfTheSameName();
    void aUserTravelsWithoutItsPrivileges_data();
    void aUserTravelsWithoutItsPrivileges();
    void aDatabasePrivilegeTravelsWithoutItsPassword();
    void aPrivilegeNeedsItsUserInTheTarget();
    void aTablePrivilegesFolderTravels();
    void aTriggerFailingHalfWayLeavesBothCatalogs_data();
    void aTriggerFailingHalfWayLeavesBothCatalogs();
    void aTransferTheDataSourceEndsWritesNothingMore_data();
    void aTransferTheDataSourceEndsWritesNothingMore();
    void aDropTheRulesRefuseDoesNothing();
    void aPasswordNeverShowsInAnErrorReport();
    void aMovedDatabaseKeepsWhatCouldNotTravel_data();
    void aMovedDatabaseKeepsWhatCouldNotTravel();
    void aDataSourceSpeltOtherwiseIsTheSame();
    void aMoveWhoseSourceDeleteFailsSaysSo();
    void aMoveWhoseSourceUndoesItsDeletionSaysSo_data();
    void aMoveWhoseSourceUndoesItsDeletionSaysSo();
    void aMoveInsideOneDataSourceDeletesAsOneChange_data();
    void aMoveInsideOneDataSourceDeletesAsOneChange();
    void aMovedAdminStaysInItsSource_data();
    void aMovedAdminStaysInItsSource();
    void aTransfersReadsDoNotGrowWithItsRows();
    void aDatabaseDroppedHoldsABatchOfItsRows_data();
    void aDatabaseDroppedHoldsABatchOfItsRows();
    void aDatabaseOfManyTablesHoldsABatchOfThem_data();
    void aDatabaseOfManyTablesHoldsABatchOfThem();
    void aFolderOfManyNamesHoldsABatchOfThem_data();
    void aFolderOfManyNamesHoldsABatchOfThem();
    void aTableDropReadsNoOtherRowOfTheTarget_data();
    void aTableDropReadsNoOtherRowOfTheTarget();
    void aDropOfManyReadsNoOtherFileOfTheTarget_data();
    void aDropOfManyReadsNoOtherFileOfTheTarget();
    void aDropOfManyTablesWarnsOfWhatTheTargetLacks();
    void aDropOfManyTablesPaintsTheStatusAtAPersonsPace();
    void aDropOfTablesNamesEachWhileItIsWritten();
    void aDropOfManyTablesAsksTheTargetABatchOfFilesAtATime_data();
    void aDropOfManyTablesAsksTheTargetABatchOfFilesAtATime();
    void aDropOfManyTablesReadsEachTablesRowsOnce_data();
    void aDropOfManyTablesReadsEachTablesRowsOnce();
    void theDatabasesFolderListsEachDatabasesTablesOnce();
    void aBatchReadTriedAgainReadsTheSameBatch();
    void aMoveNamesItsDeletesWhileTheyRun_data();
    void aMoveNamesItsDeletesWhileTheyRun();
    void aTransferWritesManyRowsToAStatement_data();
    void aTransferWritesManyRowsToAStatement();
    void aRowRefusedIsShownBeforeTheNextQuestion_data();
    void aRowRefusedIsShownBeforeTheNextQuestion();
    void aNameIsTakenInAnyCase_data();
    void aNameIsTakenInAnyCase();
    void aTwinInAnotherCaseIsRefused_data();
    void aTwinInAnotherCaseIsRefused();
    void aDropFromADataSourceThatIgnoresCaseTakesAllItFinds_data();
    void aDropFromADataSourceThatIgnoresCaseTakesAllItFinds();
    void aColumnTravelsFromOrOntoATableInOtherCapitals_data();
    void aColumnTravelsFromOrOntoATableInOtherCapitals();
    void twinsInOtherCapitalsKeepTheirOwnRows_data();
    void twinsInOtherCapitalsKeepTheirOwnRows();
    void aMoveThatLeavesRowsBehindSaysSo_data();
    void aMoveThatLeavesRowsBehindSaysSo();
    void anObjectThatStaysKeepsAllOfItInItsSource_data();
    void anObjectThatStaysKeepsAllOfItInItsSource();
    void aMoveWhoseSourceWouldNotLetGoShowsOnBothSides();
    void aSpecialColumnTravelsWithoutAFieldWarning_data();
    void aSpecialColumnTravelsWithoutAFieldWarning();
    void aMoveDeletesOnlyWhatItCarried_data();
    void aMoveDeletesOnlyWhatItCarried();
    void aRowDeleteTakesOnlyTheRowItCarried_data();
    void aRowDeleteTakesOnlyTheRowItCarried();
    void aFieldIsFoundByItsFileAndItsNameApart_data();
    void aFieldIsFoundByItsFileAndItsNameApart();
    void aRowListedUnderNamesNotItsOwnStaysAndIsNamed_data();
    void aRowListedUnderNamesNotItsOwnStaysAndIsNamed();

private:
    ExplorerTree *tree() const { return session_->Main().tvwExplorer(); }
    // Drags the node of from onto the node of onto as the tree does, with
    // the tree's own records; returns whether the drag-over allowed it.
    bool Drop(const QString &from, const QString &onto);
    // The window lists the data sources there are as it opens: one added
    // by a test shows after the window is opened again.
    void ReopenWindow();
    // The database BIG of ManyTables tables on the source, and most of
    // their files on the target; what the target lacks is due a warning.
    void MakeManyTables();
    QStringList WarningsDueForManyTables() const;
    static QString Key(const QString &dsn, const QString &rest = {})
    {
        return QStringLiteral("DSN=") + dsn + QLatin1Char(':') + rest;
    }
    // A key or text of a test's table, the data sources named {src}, {dst}
    // and {bare}, with their names.
    QString Placed(QString text) const
    {
        return text.replace("{src}", src_).replace("{dst}", dst_).replace("{bare}", bare_);
    }

    QString src_, dst_, bare_;
    std::unique_ptr<DirectCatalog> s_, d_, n_;
    std::unique_ptr<MainWindowSession> session_;
};

namespace {

int counter = 0;

// The demo catalog without the SALES database: a second data source into
// which SALES can travel, with the same files and users.
const QString WithoutSales = QStringLiteral(
    "DELETE FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES';"
    "DELETE FROM KX_TBLPRV WHERE DATABASE_NAME = 'SALES';"
    "DELETE FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES';"
    "DELETE FROM KX_TABLE WHERE DATABASE_NAME = 'SALES';"
    "DELETE FROM KX_DB WHERE DATABASE_NAME = 'SALES';");

// The demo catalog with SALES as its only database besides the system's.
const QString OnlySales = QStringLiteral(
    "DELETE FROM KX_COLUMN WHERE DATABASE_NAME IN ('MÜNCHEN', 'O''HARA');"
    "DELETE FROM KX_TBLPRV WHERE DATABASE_NAME IN ('MÜNCHEN', 'O''HARA');"
    "DELETE FROM KX_DBPRV WHERE DATABASE_NAME IN ('MÜNCHEN', 'O''HARA');"
    "DELETE FROM KX_TABLE WHERE DATABASE_NAME IN ('MÜNCHEN', 'O''HARA');"
    "DELETE FROM KX_DB WHERE DATABASE_NAME IN ('MÜNCHEN', 'O''HARA');");

// The target's file CUSTOMER without the field of the column OPENED: a copy
// of SALES warns about it half way, and the rows copied before the warning
// are written before it is shown.
const QString WithoutOpened =
    QStringLiteral("DELETE FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'OPENED'");

const QString SalesRows = QStringLiteral(
    "SELECT 'T', TABLE_NAME, TABLE_TYPE, FILE_NAME, NUMBER_COLUMNS, CRITERIA, REMARKS FROM KX_TABLE "
    "WHERE DATABASE_NAME = 'SALES' UNION ALL "
    "SELECT 'C', TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, COLUMN_NUMBER, LENGTH, DISPLAY_NAME FROM KX_COLUMN "
    "WHERE DATABASE_NAME = 'SALES' UNION ALL "
    "SELECT 'P', TABLE_NAME, USER_NAME, ALLOW_SELECT, ALLOW_DELETE, REMARKS, '' FROM KX_TBLPRV "
    "WHERE DATABASE_NAME = 'SALES' ORDER BY 1, 2, 3, 4, 5");

// The tables of BIG stand on files of their own, more of them than the
// target is asked about at once, with one column each on the field X. The
// target holds every file but one in each Spread of them, and the field X
// of every file it holds but one other.
constexpr int ManyTables = 1100;
static_assert(ManyTables > 1000, "the tables' files span three reads of the target");
constexpr int Spread = 200;
constexpr int WithoutFile = 13;
constexpr int WithoutField = 77;
// "T0042", as the fixture's SQL spells it.
QString Numbered(const QString &prefix, int number) { return prefix + QString::number(number).rightJustified(4, '0'); }

}

void tst_modDragAndDrop::MakeManyTables()
{
    const QString numbers = "WITH RECURSIVE t(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM t WHERE i < " +
                            QString::number(ManyTables) + ") ";
    s_->ExecScript("INSERT INTO KX_DB VALUES ('BIG', '/data/big', 'DISAM', '', '', '', 'BIG');" + numbers +
                   "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) "
                   "SELECT 'BIG', 'T' || substr('000' || i, -4), 'BF' || substr('000' || i, -4) FROM t;"
                   "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
                   "SELECT 'BIG', TABLE_NAME, 1, 'C1', 'X' FROM KX_TABLE WHERE DATABASE_NAME = 'BIG';");
    d_->ExecScript(QString("%1INSERT INTO KX_FILE (FILE_NAME) SELECT 'BF' || substr('000' || i, -4) FROM t "
                           "WHERE i % %2 <> %3;"
                           "%1INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME) SELECT 'BF' || substr('000' || i, -4), 'X' "
                           "FROM t WHERE i % %2 NOT IN (%3, %4);")
                       .arg(numbers)
                       .arg(Spread)
                       .arg(WithoutFile)
                       .arg(WithoutField));
}

QStringList tst_modDragAndDrop::WarningsDueForManyTables() const
{
    QStringList due;
    for (int i = 1; i <= ManyTables; ++i) {
        const QString table = Numbered("T", i);
        const QString file = Numbered("BF", i);
        if (i % Spread == WithoutFile)
            due << "WARNING - Table '" + table + " refrences File '" + file + "'\r\nwhich has not been defined in "
                   "Datasource '" + dst_ + "'";
        if (i % Spread == WithoutFile || i % Spread == WithoutField)
            due << "WARNING - The Column 'C1' refers Field 'X' which does not exists in \r\nFile '" + file +
                       "' (refered to by Table '" + table + "')";
    }
    return due;
}

void tst_modDragAndDrop::init()
{
    ClearSettings();
    ++counter;
    src_ = QStringLiteral("SRC%1").arg(counter);
    dst_ = QStringLiteral("DST%1").arg(counter);
    bare_ = QStringLiteral("BARE%1").arg(counter);
    s_ = std::make_unique<DirectCatalog>(TestFixture::AddDataSource(src_));
    d_ = std::make_unique<DirectCatalog>(TestFixture::AddDataSource(dst_));
    d_->ExecScript(WithoutSales);
    n_ = std::make_unique<DirectCatalog>(TestFixture::AddDataSource(bare_, TestFixture::Catalog::Fresh));
    n_->Exec("INSERT INTO KX_DB VALUES ('SPARE_DB', '/data/spare', 'DISAM', '', '', '', 'SPARE_DB')");
    session_ = std::make_unique<MainWindowSession>();
    session_->Main().show();
    QVERIFY(QTest::qWaitForWindowActive(&session_->Main()));
}

void tst_modDragAndDrop::cleanup()
{
    const int unanswered = session_->prompt.Unanswered();
    const int pending = session_->prompt.Pending() + session_->responder.Pending();
    const int unexpected = session_->Close();
    session_.reset();
    s_.reset();
    d_.reset();
    n_.reset();
    // The window lists only so many data sources: those of the tests done
    // would in the end hide a later test's.
    for (const QString &dataSource : {src_, dst_, bare_})
        TestFixture::RemoveDataSource(dataSource);
    QCOMPARE(unanswered, 0);
    QCOMPARE(pending, 0);
    QCOMPARE(unexpected, 0);
}

void tst_modDragAndDrop::ReopenWindow()
{
    QCOMPARE(session_->Close(), 0);
    session_.reset();
    session_ = std::make_unique<MainWindowSession>();
    session_->Main().show();
    QVERIFY(QTest::qWaitForWindowActive(&session_->Main()));
}

bool tst_modDragAndDrop::Drop(const QString &from, const QString &onto)
{
    QTreeWidgetItem *source = TreeTestSupport::Open(tree(), from);
    QTreeWidgetItem *target = TreeTestSupport::Open(tree(), onto);
    if (!source || !target) {
        qWarning("no node for %s or %s", qPrintable(from), qPrintable(onto));
        return false;
    }
    ExplorerContext &context = session_->Explorer();
    context.CurrentItem() = context.NodeToDragItem(source);
    context.SetDragging(true);
    DragItem targetItem = context.NodeToDragItem(target);
    modDragAndDrop::DoDragOver(tree(), context.CurrentItem(), targetItem);
    const bool allowed = modDragAndDrop::DropAllowed();
    modDragAndDrop::DoDragDrop(tree(), context.CurrentItem(), targetItem, session_->Main());
    context.SetDragging(false);
    return allowed;
}

void tst_modDragAndDrop::aDatabaseTravelsWithItsTables_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("copy") << 2;
    QTest::newRow("move") << 1;
}

void tst_modDragAndDrop::aDatabaseTravelsWithItsTables()
{
    QFETCH(int, action);
    const QStringList sales = s_->Rows(SalesRows);
    const QStringList source = s_->Dump();
    session_->prompt.Answer(action);
    QVERIFY(Drop(Key(src_, "DB=" + src_ + ":db=SALES:"), Key(dst_)));

    // A special column names no field of the file: it travels without a
    // warning about one.
    QCOMPARE(Questions(session_->prompt),
             (QStringList{"Do you want to Move or Copy the Database 'SALES' from Datasource '" + src_ +
                          "' to Datasource '" + dst_ + "'?"}));
    QCOMPARE(session_->prompt.Questions().first().choices, (QStringList{"&Copy", "&Move", "Cancel"}));
    QCOMPARE(d_->Rows("SELECT * FROM KX_DB WHERE DATABASE_NAME = 'SALES'"),
             s_->Rows("SELECT * FROM KX_DB WHERE DATABASE_NAME = 'SALES'").isEmpty()
                 ? QStringList{"SALES|/data/sales|DISAM|||The sales office's books|SALES"}
                 : s_->Rows("SELECT * FROM KX_DB WHERE DATABASE_NAME = 'SALES'"));
    QCOMPARE(d_->Rows(SalesRows), sales);
    const QString privileges = "SELECT * FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES' ORDER BY USER_NAME";
    if (action == 2) {
        // A copy leaves the database privileges where they were.
        QCOMPARE(d_->Rows(privileges), QStringList{});
        QCOMPARE(s_->Dump(), source);
    } else {
        // A Move takes them along, as a Move of the privileges does: none
        // is left naming a database that is gone.
        QCOMPARE(d_->Rows(privileges), (QStringList{"ADMIN|SALES|||1|1|1|1|DATABASE|",
                                                    "CLERK|SALES|CLERK||1|1|1|0|TABLE|Table rights below",
                                                    "D'ARCY|SALES|||1|0|0|0|DATABASE|Read only"}));
        QCOMPARE(s_->Rows(SalesRows), QStringList{});
        QCOMPARE(s_->Value("SELECT COUNT(*) FROM KX_DB WHERE DATABASE_NAME = 'SALES'"), "0");
        QCOMPARE(s_->Rows(privileges), QStringList{});
        QVERIFY(!tree()->Exists(Key(src_, "DB=" + src_ + ":db=SALES:")));
    }
    QVERIFY(tree()->Exists(Key(dst_, "DB=" + dst_ + ":db=SALES:")));
    QCOMPARE(tree()->SelectedItem(), tree()->Find(Key(dst_, "DB=" + dst_ + ":")));
    QCOMPARE(session_->Main().StatusText(), "Ready");
}

void tst_modDragAndDrop::theDatabasesFolderAsksToGoOnAfterAConflict_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("continuations");
    QTest::addColumn<bool>("salesCopied");
    // The listing: KX (in every catalog), SALES, MÜNCHEN and O'HARA, the
    // last two already in the target.
    QTest::newRow("yes to all") << QList<int>{2, 1, 2, 1, 1} << 1 << true;
    QTest::newRow("yes each time") << QList<int>{2, 1, 1, 1, 1, 1, 1} << 3 << true;
    QTest::newRow("no") << QList<int>{2, 1, 0} << 1 << false;
}

void tst_modDragAndDrop::theDatabasesFolderAsksToGoOnAfterAConflict()
{
    QFETCH(QList<int>, answers);
    QFETCH(int, continuations);
    QFETCH(bool, salesCopied);
    for (int answer : answers)
        session_->prompt.Answer(answer);
    Drop(Key(src_, "DB=" + src_ + ":"), Key(dst_));

    const QStringList asked = Questions(session_->prompt);
    QCOMPARE(asked.first(), "Do you want to Move or Copy the Database collection in Datasource '" + src_ +
                                "' to Datasource '" + dst_ + "'?");
    QCOMPARE(asked.value(1), "Datasource '" + dst_ + "' already contains a Database called 'KX'!");
    QCOMPARE(asked.count("Do you want to continue with the remainder of the Databases in this collection?"),
             continuations);
    QCOMPARE(d_->Value("SELECT COUNT(*) FROM KX_TABLE WHERE DATABASE_NAME = 'SALES'"), salesCopied ? "2" : "0");
    // Nothing of the databases already there was touched.
    QCOMPARE(d_->Value("SELECT COUNT(*) FROM KX_DB"), salesCopied ? "4" : "3");
}

void tst_modDragAndDrop::aTableMovesToAnotherDatabase()
{
    session_->prompt.Answer(1);
    QVERIFY(Drop(Key(src_, "DB=" + src_ + ":db=SALES:TA=SALES:ta=ORDERS:"), Key(src_, "DB=" + src_ + ":db=O'HARA:")));

    QCOMPARE(Questions(session_->prompt),
             QStringList{"Do you want to Move or Copy the Table 'ORDERS' in Datasource '" + src_ +
                         "', Database 'SALES' to the Database 'O'HARA' in  the Datasource '" + src_ + "'?"});
    QCOMPARE(s_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE TABLE_NAME = 'ORDERS' AND DATABASE_NAME = 'O''HARA'"),
             "4");
    QCOMPARE(s_->Rows("SELECT USER_NAME, REMARKS FROM KX_TBLPRV WHERE TABLE_NAME = 'ORDERS'"),
             QStringList{"CLERK|May not delete orders"});
    QCOMPARE(s_->Value("SELECT DATABASE_NAME FROM KX_TBLPRV WHERE TABLE_NAME = 'ORDERS'"), "O'HARA");
    QCOMPARE(s_->Rows("SELECT DATABASE_NAME FROM KX_TABLE WHERE TABLE_NAME = 'ORDERS'"), QStringList{"O'HARA"});
    QCOMPARE(s_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'"), "0");
    QVERIFY(tree()->Exists(Key(src_, "DB=" + src_ + ":db=O'HARA:TA=O'HARA:ta=ORDERS:")));
    QVERIFY(!tree()->Exists(Key(src_, "DB=" + src_ + ":db=SALES:TA=SALES:ta=ORDERS:")));
}

void tst_modDragAndDrop::aTableIntoACatalogLackingItsFileAndUser_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("copy") << 2;
    QTest::newRow("move") << 1;
}

void tst_modDragAndDrop::aTableIntoACatalogLackingItsFileAndUser()
{
    QFETCH(int, action);
    session_->prompt.Answer(action);
    for (int i = 0; i < 5; ++i)
        session_->prompt.Answer(Prompt::Ok);
    session_->prompt.Answer(Prompt::Ok);
    session_->prompt.Answer(1);
    if (action == 1)
        session_->prompt.Answer(Prompt::Ok);
    QVERIFY(Drop(Key(src_, "DB=" + src_ + ":db=SALES:TA=SALES:ta=ORDERS:"), Key(bare_, "DB=" + bare_ + ":db=SPARE_DB:")));

    const QStringList asked = Questions(session_->prompt);
    QCOMPARE(asked.value(1), "WARNING - Table 'ORDERS refrences File 'ORDERS'\r\nwhich has not been defined in "
                             "Datasource '" + bare_ + "'");
    QCOMPARE(asked.value(2), "WARNING - The Column 'AMOUNT' refers Field 'AMOUNT' which does not exists in "
                             "\r\nFile 'ORDERS' (refered to by Table 'ORDERS')");
    QCOMPARE(asked.value(6), "Datasource '" + bare_ + "' does not contain the User 'CLERK'");
    QCOMPARE(asked.value(7), "Do you want to continue with the remainder of the Table Privileges in this collection?");
    // A Move that keeps the table in the source says so once, at its end.
    if (action == 1)
        QCOMPARE(asked.value(8), "The Move could not be completed.\r\n\r\nTable 'ORDERS' of Database 'SPARE_DB' in "
                                 "Datasource '" + bare_ + "' now stands, and Table 'ORDERS' of Database 'SALES' in "
                                 "Datasource '" + src_ + "' stays whole: its Table Privilege of User 'CLERK' could "
                                 "not be moved.");
    QCOMPARE(asked.size(), action == 1 ? 9 : 8);
    QCOMPARE(n_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'SPARE_DB' AND TABLE_NAME = 'ORDERS'"),
             "4");
    QCOMPARE(n_->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE DATABASE_NAME = 'SPARE_DB'"), "0");
    // The privilege that could not travel keeps its table in the source,
    // whole: its columns too, although they travelled.
    QCOMPARE(s_->Value("SELECT COUNT(*) FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'"), "1");
    QCOMPARE(s_->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'"), "1");
    QCOMPARE(s_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'"), "4");
}

void tst_modDragAndDrop::aColumnOverwritesOnlyWhatTheNameTestAllows_data()
{
    // The column at the place taken, renamed; the name the table holds at
    // another place; the answer; what stands at the place then.
    QTest::addColumn<QString>("atPlace");
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<int>("overwrite");
    QTest::addColumn<QString>("atFour");
    QTest::newRow("yes") << "OPENED" << "" << int(Prompt::Yes) << "AMOUNT";
    QTest::newRow("no") << "OPENED" << "" << int(Prompt::No) << "OPENED";
    QTest::newRow("yes, but the name is used elsewhere") << "OPENED" << "AMOUNT" << int(Prompt::Yes) << "OPENED";
    QTest::newRow("yes, but the name is used elsewhere in another case")
        << "OPENED" << "Amount" << int(Prompt::Yes) << "OPENED";
    // The overwritten column is deleted under its own name.
    QTest::newRow("yes, over the name in another case") << "Amount" << "" << int(Prompt::Yes) << "AMOUNT";
}

void tst_modDragAndDrop::aColumnOverwritesOnlyWhatTheNameTestAllows()
{
    QFETCH(QString, atPlace);
    QFETCH(QString, elsewhere);
    QFETCH(int, overwrite);
    QFETCH(QString, atFour);
    const bool nameElsewhere = !elsewhere.isEmpty();
    s_->Exec("UPDATE KX_COLUMN SET COLUMN_NAME = '" + atPlace + "' WHERE TABLE_NAME = 'CUSTOMERS' "
             "AND COLUMN_NAME = 'OPENED'");
    if (nameElsewhere)
        s_->Exec("INSERT INTO KX_COLUMN SELECT DATABASE_NAME, 'CUSTOMERS', 9, '" + elsewhere + "', FIELD_NAME, "
                 "SQL_TYPE_NAME, LENGTH, PRECISION, SCALE, NULLABLE, UNSIGNED_ATTRIBUTE, UPDATABLE, VISIBLE, MONEY, "
                 "AUTO_INCREMENT, CASE_SENSITIVE, SEARCHABLE, RADIX, DEFAULT_VALUE, REMARKS, SETFILEPARAMETER, "
                 "COLUMN_TYPE, DISPLAY_NAME FROM KX_COLUMN WHERE TABLE_NAME = 'ORDERS' AND COLUMN_NAME = 'AMOUNT'");
    session_->prompt.Answer(2);
    session_->prompt.Answer(overwrite);
    const bool written = overwrite == Prompt::Yes && !nameElsewhere;
    if (overwrite == Prompt::Yes)
        session_->prompt.Answer(Prompt::Ok);
    Drop(Key(src_, "DB=" + src_ + ":db=SALES:TA=SALES:ta=ORDERS:CO=ORDERS:co=AMOUNT:"),
         Key(src_, "DB=" + src_ + ":db=SALES:TA=SALES:ta=CUSTOMERS:"));

    const QStringList asked = Questions(session_->prompt);
    QCOMPARE(asked.value(1), "A column already exists is in Datasource '" + src_ +
                                 "', Database 'SALES', Table 'CUSTOMERS with a Column Type of 0 and a column "
                                 "number of 4\r\nDo you want to overwrite it?");
    if (nameElsewhere)
        QCOMPARE(asked.value(2), "Datasource '" + src_ + "', Table 'CUSTOMERS', already contains a Column called "
                                                         "'AMOUNT'.");
    else if (written)
        QCOMPARE(asked.value(2), "WARNING - The Column 'AMOUNT' refers Field 'AMOUNT' which does not exists in "
                                 "\r\nFile 'CUSTOMER' (refered to by Table 'CUSTOMERS')");
    // Whatever the answer, the table never holds the name twice.
    QCOMPARE(s_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE TABLE_NAME = 'CUSTOMERS' "
                       "AND UPPER(COLUMN_NAME) = 'AMOUNT'"),
             atFour == "AMOUNT" || nameElsewhere ? "1" : "0");
    QCOMPARE(s_->Value("SELECT COLUMN_NAME FROM KX_COLUMN WHERE TABLE_NAME = 'CUSTOMERS' AND COLUMN_TYPE = 0 "
                       "AND COLUMN_NUMBER = 4"),
             atFour);
    QCOMPARE(s_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE TABLE_NAME = 'ORDERS' AND COLUMN_NAME = 'AMOUNT'"), "1");
}

void tst_modDragAndDrop::theColumnsFolderOfATable()
{
    d_->Exec("INSERT INTO KX_TABLE VALUES ('MÜNCHEN', 'LEER', 'TABLE', 'CUSTOMER', '', 0, '', '', 'LEER')");
    const QString columns = "SELECT COLUMN_TYPE, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, LENGTH FROM KX_COLUMN "
                            "WHERE TABLE_NAME = '%1' ORDER BY 1, 2, 3";
    const QStringList customers = s_->Rows(columns.arg("CUSTOMERS"));
    session_->prompt.Answer(1);
    QVERIFY(Drop(Key(src_, "DB=" + src_ + ":db=SALES:TA=SALES:ta=CUSTOMERS:CO=CUSTOMERS:"),
                 Key(dst_, "DB=" + dst_ + ":db=MÜNCHEN:TA=MÜNCHEN:ta=LEER:")));
    QCOMPARE(Questions(session_->prompt).first(),
             "Do you want to Move or Copy the Collumns collection in Datasource '" + src_ +
                 "', Database 'SALES' Table 'CUSTOMERS' to Datasource '" + dst_ +
                 "', Database 'MÜNCHEN', Table 'LEER'?");
    // The special column travels with the ordinary ones; the tables' own
    // rows stay as they are.
    QCOMPARE(d_->Rows(columns.arg("LEER")), customers);
    QVERIFY(customers.join(',').contains("|1|ROWID||"));
    QCOMPARE(s_->Rows(columns.arg("CUSTOMERS")), QStringList{});
    QCOMPARE(s_->Value("SELECT NUMBER_COLUMNS FROM KX_TABLE WHERE TABLE_NAME = 'CUSTOMERS'"), "5");
    QCOMPARE(d_->Value("SELECT NUMBER_COLUMNS FROM KX_TABLE WHERE TABLE_NAME = 'LEER'"), "0");
    QCOMPARE(tree()->SelectedItem(),
             tree()->Find(Key(dst_, "DB=" + dst_ + ":db=MÜNCHEN:TA=MÜNCHEN:ta=LEER:CO=LEER:")));
}

void tst_modDragAndDrop::cancelWritesNothing_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("onto");
    QTest::newRow("a file") << "fi" << "target";
    QTest::newRow("the tables folder") << "TA" << "db";
    QTest::newRow("a user") << "us" << "target";
}

void tst_modDragAndDrop::cancelWritesNothing()
{
    QFETCH(QString, from);
    QFETCH(QString, onto);
    const QString source = from == "fi"   ? Key(src_, "FI=" + src_ + ":fi=CUSTOMER:")
                           : from == "TA" ? Key(src_, "DB=" + src_ + ":db=SALES:TA=SALES:")
                                          : Key(src_, "US=" + src_ + ":us=CLERK:");
    const QString target = onto == "db" ? Key(bare_, "DB=" + bare_ + ":db=SPARE_DB:") : Key(bare_);
    const QStringList before = s_->Dump() + n_->Dump();
    session_->prompt.Answer(0);
    QVERIFY(Drop(source, target));
    QCOMPARE(session_->prompt.Questions().size(), 1);
    QCOMPARE(s_->Dump() + n_->Dump(), before);
}

void tst_modDragAndDrop::aFileTravelsWithItsFields_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("copy") << 2;
    QTest::newRow("move") << 1;
}

void tst_modDragAndDrop::aFileTravelsWithItsFields()
{
    QFETCH(int, action);
    const QString fields = "SELECT * FROM KX_FIELD WHERE FILE_NAME = 'O''BRIEN_LOG' ORDER BY FIELD_NUMBER";
    const QStringList sourceFields = s_->Rows(fields);
    const QStringList sourceFile = s_->Rows("SELECT * FROM KX_FILE WHERE FILE_NAME = 'O''BRIEN_LOG'");
    session_->prompt.Answer(action);
    QVERIFY(Drop(Key(src_, "FI=" + src_ + ":fi=O'BRIEN_LOG:"), Key(bare_, "DB=" + bare_ + ":")) == false);
    // A file over the Databases folder shows "No Drop"; over the data source
    // it travels.
    QCOMPARE(session_->prompt.Questions().size(), 0);
    QVERIFY(Drop(Key(src_, "FI=" + src_ + ":fi=O'BRIEN_LOG:"), Key(bare_)));
    QCOMPARE(Questions(session_->prompt),
             QStringList{"Do you want to Move or Copy the File 'O'BRIEN_LOG' from Datasource '" + src_ +
                         "' to Datasource '" + bare_ + "'?"});
    QCOMPARE(n_->Rows("SELECT * FROM KX_FILE WHERE FILE_NAME = 'O''BRIEN_LOG'"), sourceFile);
    QCOMPARE(n_->Rows(fields), sourceFields);
    QCOMPARE(s_->Rows(fields).size(), action == 1 ? 0 : sourceFields.size());
    QCOMPARE(s_->Value("SELECT COUNT(*) FROM KX_FILE WHERE FILE_NAME = 'O''BRIEN_LOG'"), action == 1 ? "0" : "1");
    QCOMPARE(tree()->SelectedItem(), tree()->Find(Key(bare_, "FI=" + bare_ + ":")));
}

void tst_modDragAndDrop::aFileCarriesItsValuesExactly_data() { CarriedValues::AddRows(); }

// A value of the source reaches the target as it was, whatever it holds,
// and the source is left as it was, with no transaction open.
void tst_modDragAndDrop::aFileCarriesItsValuesExactly()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, carried);
    const QString file = "FILE_NAME = 'O''BRIEN_LOG'";
    const QString message = file + " AND FIELD_NAME = 'MESSAGE'";
    s_->Exec("UPDATE KX_FIELD SET " + column + " = " + value + " WHERE " + message);
    QStringList others = CarriedValues::FieldColumns();
    others.removeAll(column);
    const QStringList sourceValue = CarriedValues::Raw(*s_, {column}, "KX_FIELD", message);
    const QStringList sourceOthers = CarriedValues::Raw(*s_, others, "KX_FIELD", file);
    const QStringList source = s_->RawDump();
    session_->prompt.Answer(2);

    QVERIFY(Drop(Key(src_, "FI=" + src_ + ":fi=O'BRIEN_LOG:"), Key(bare_)));

    QCOMPARE(CarriedValues::Raw(*n_, {column}, "KX_FIELD", message),
             carried.isEmpty() ? sourceValue : QStringList{carried});
    QCOMPARE(CarriedValues::Raw(*n_, others, "KX_FIELD", file), sourceOthers);
    QCOMPARE(s_->RawDump(), source);
    QVERIFY(!Connections().Item(src_)->db().InTransaction());
    QCOMPARE(session_->responder.Errors().size(), 0);
}

void tst_modDragAndDrop::theFilesFolderLeavesTheSystemFilesOut()
{
    session_->prompt.Answer(2);
    session_->prompt.Answer(Prompt::Ok);
    session_->prompt.Answer(2);
    QVERIFY(Drop(Key(src_, "FI=" + src_ + ":"), Key(bare_)));
    // KEY is no system file here: the target's own stands in the way of the
    // source's, and the other system files are not listed at all.
    QCOMPARE(Questions(session_->prompt),
             (QStringList{"Do you want to Move or Copy the Files collection in Datasource '" + src_ +
                              "' to Datasource '" + bare_ + "'?",
                          "Datasource '" + bare_ + "' already contains a File called 'KEY'!",
                          "Do you want to continue with the remainder of the Files in this collection?"}));
    QCOMPARE(n_->Rows("SELECT FILE_NAME FROM KX_FILE WHERE FILE_NAME IN ('CUSTOMER', 'ORDERS', 'O''BRIEN_LOG', "
                      "'KEY') ORDER BY 1"),
             (QStringList{"CUSTOMER", "KEY", "O'BRIEN_LOG", "ORDERS"}));
    QCOMPARE(n_->Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER'"), "5");
}

void tst_modDragAndDrop::aFieldsFolderMeetsFieldsOfTheSameName_data()
{
    QTest::addColumn<int>("carryOn");
    QTest::addColumn<int>("fieldsOfCustomer");
    // The listing comes by name: AMOUNT, then CUST_NO, which CUSTOMER has.
    QTest::newRow("yes to all") << 2 << 8;
    QTest::newRow("no") << 0 << 6;
}

void tst_modDragAndDrop::aFieldsFolderMeetsFieldsOfTheSameName()
{
    QFETCH(int, carryOn);
    QFETCH(int, fieldsOfCustomer);
    session_->prompt.Answer(2);
    session_->prompt.Answer(Prompt::Ok);
    session_->prompt.Answer(carryOn);
    QVERIFY(Drop(Key(src_, "FI=" + src_ + ":fi=ORDERS:FD=ORDERS:"), Key(src_, "FI=" + src_ + ":fi=CUSTOMER:")));
    const QStringList asked = Questions(session_->prompt);
    QCOMPARE(asked.value(1), "Datasource '" + src_ + "', File 'CUSTOMER' already contains a field called  'CUST_NO'!");
    QCOMPARE(asked.value(2), "Do you want to continue with the remainder of the Fields in this collection?");
    QCOMPARE(s_->Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER'").toInt(), fieldsOfCustomer);
    // Numbers and offsets travel as they are.
    QCOMPARE(s_->Rows("SELECT FIELD_NUMBER, OFFSET, LENGTH FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER' "
                          "AND FIELD_NAME = 'AMOUNT'"),
                 QStringList{"4|16|6"});
}

void tst_modDragAndDrop::aUserTravelsWithoutItsPrivileges_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("copy") << 2;
    QTest::newRow("move") << 1;
}

void tst_modDragAndDrop::aUserTravelsWithoutItsPrivileges()
{
    QFETCH(int, action);
    session_->prompt.Answer(action);
    QVERIFY(Drop(Key(src_, "US=" + src_ + ":us=CLERK:"), Key(bare_, "DB=" + bare_ + ":db=SPARE_DB:")));
    QCOMPARE(Questions(session_->prompt),
             QStringList{"Do you want to Move or Copy the User 'CLERK' from Datasource '" + src_ +
                         "' to Datasource '" + bare_ + "'?"});
    QCOMPARE(n_->Rows("SELECT * FROM KX_USER WHERE USER_NAME = 'CLERK'"), QStringList{"CLERK|CLERK-PW|Enters orders"});
    const QString left = "SELECT (SELECT COUNT(*) FROM KX_USER WHERE USER_NAME = 'CLERK') || '|' || "
                         "(SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = 'CLERK') || '|' || "
                         "(SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'CLERK')";
    QCOMPARE(s_->Value(left), action == 1 ? "0|0|0" : "1|1|2");
    // The user arrives alone: its privileges are not carried.
    QCOMPARE(n_->Value(left), "1|0|0");
    QCOMPARE(tree()->SelectedItem(), tree()->Find(Key(bare_, "US=" + bare_ + ":")));
}

void tst_modDragAndDrop::aDatabasePrivilegeTravelsWithoutItsPassword()
{
    session_->prompt.Answer(2);
    QVERIFY(Drop(Key(src_, "DB=" + src_ + ":db=SALES:DBPRV=SALES:dbprv=CLERK:"),
                 Key(src_, "DB=" + src_ + ":db=O'HARA:DBPRV=O'HARA:")));
    QCOMPARE(Questions(session_->prompt),
             QStringList{"Do you want to Move or Copy the Database User Privileges for User 'CLERK' from Datasource '" +
                         src_ + "', Database 'SALES' to Datasource '" + src_ +
                         "', Database 'O'HARA'?\r\n\r\nNOTE: For security reasons, the password field will be set "
                         "to blank in the new entry."});
    QCOMPARE(s_->Rows("SELECT * FROM KX_DBPRV WHERE USER_NAME = 'CLERK' AND DATABASE_NAME = 'O''HARA'"),
             QStringList{"CLERK|O'HARA|CLERK||1|1|1|0|TABLE|Table rights below"});
    QCOMPARE(s_->Value("SELECT DATABASE_PASSWORD FROM KX_DBPRV WHERE USER_NAME = 'CLERK' AND DATABASE_NAME = 'SALES'"),
             "DB-PW");
}

void tst_modDragAndDrop::aPrivilegeNeedsItsUserInTheTarget()
{
    session_->prompt.Answer(1);
    session_->prompt.Answer(Prompt::Ok);
    session_->prompt.Answer(2);
    session_->prompt.Answer(Prompt::Ok);
    QVERIFY(Drop(Key(src_, "DB=" + src_ + ":db=SALES:DBPRV=SALES:"), Key(bare_, "DB=" + bare_ + ":db=SPARE_DB:")));
    const QStringList asked = Questions(session_->prompt);
    QCOMPARE(asked.value(1), "Datasource '" + bare_ + "' does not contain the User 'CLERK'");
    QCOMPARE(asked.value(2), "Do you want to continue with the remainder of the User Privileges in this collection?");
    QCOMPARE(asked.value(3), "Datasource '" + bare_ + "' does not contain the User 'D'ARCY'");
    QCOMPARE(asked.size(), 4);
    // ADMIN is in every catalog: its privilege moved, the others stayed.
    QCOMPARE(n_->Rows("SELECT USER_NAME, DATABASE_NAME FROM KX_DBPRV WHERE DATABASE_NAME = 'SPARE_DB'"),
             QStringList{"ADMIN|SPARE_DB"});
    QCOMPARE(s_->Rows("SELECT USER_NAME FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES' ORDER BY 1"),
             (QStringList{"CLERK", "D'ARCY"}));
}

void tst_modDragAndDrop::aTablePrivilegesFolderTravels()
{
    session_->prompt.Answer(2);
    QVERIFY(Drop(Key(src_, "DB=" + src_ + ":db=SALES:TA=SALES:ta=ORDERS:TBLPRV=ORDERS:"),
                 Key(dst_, "DB=" + dst_ + ":db=MÜNCHEN:TA=MÜNCHEN:ta=KUNDEN:")));
    QCOMPARE(d_->Rows("SELECT * FROM KX_TBLPRV WHERE TABLE_NAME = 'KUNDEN'"),
             QStringList{"MÜNCHEN|KUNDEN|CLERK|1|1|1|0|May not delete orders"});
    // The target's privileges show, their folder selected.
    QCOMPARE(session_->Main().ActivePane()->FormName(), "frmTBLPRVs");
    QVERIFY(tree()->SelectedItem());
    QCOMPARE(tree()->SelectedItem(),
             tree()->Find(Key(dst_, "DB=" + dst_ + ":db=MÜNCHEN:TA=MÜNCHEN:ta=KUNDEN:TBLPRV=KUNDEN:")));
}

void tst_modDragAndDrop::aTriggerFailingHalfWayLeavesBothCatalogs_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("copy") << 2;
    QTest::newRow("move") << 1;
}

void tst_modDragAndDrop::aTriggerFailingHalfWayLeavesBothCatalogs()
{
    QFETCH(int, action);
    d_->Exec(WithoutOpened);
    d_->Exec("CREATE TRIGGER refuse BEFORE INSERT ON KX_COLUMN WHEN NEW.COLUMN_NAME = 'AMOUNT' "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList source = s_->Dump();
    const QStringList target = d_->Dump();
    session_->prompt.Answer(action);
    session_->prompt.Answer(Prompt::Ok);
    session_->responder.Answer(Prompt::Ignore);
    QVERIFY(Drop(Key(src_, "DB=" + src_ + ":db=SALES:"), Key(dst_)));
    QCOMPARE(session_->responder.Errors().size(), 1);
    QCOMPARE(session_->responder.Errors().first().routine, "modDragAndDrop.DragColumnToTable");
    QVERIFY(session_->responder.Errors().first().additional.startsWith("INSERT INTO KX_COLUMN"));
    QVERIFY(session_->responder.Errors().first().additional.contains("'AMOUNT'"));
    QCOMPARE(Questions(session_->prompt).size(), 2);
    QCOMPARE(d_->Dump(), target);
    QCOMPARE(s_->Dump(), source);
}

void tst_modDragAndDrop::aTransferTheDataSourceEndsWritesNothingMore_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("savepoints");
    for (const bool savepoints : {true, false}) {
        const char *where = savepoints ? "" : ", without savepoints";
        QTest::addRow("copy, Retry%s", where) << 2 << int(Prompt::Retry) << savepoints;
        QTest::addRow("copy, Ignore%s", where) << 2 << int(Prompt::Ignore) << savepoints;
        QTest::addRow("move, Retry%s", where) << 1 << int(Prompt::Retry) << savepoints;
        QTest::addRow("move, Ignore%s", where) << 1 << int(Prompt::Ignore) << savepoints;
    }
}

// The target rolls the whole transaction back at the second table. Whatever
// the user answers, nothing of the database stays in the target and the
// source keeps it; the error says why; and the next transfer has a
// transaction of its own, so that one refused part way leaves nothing. A
// target without savepoints, whose driver does not see the end, is no
// different: nothing runs after it.
void tst_modDragAndDrop::aTransferTheDataSourceEndsWritesNothingMore()
{
    QFETCH(int, action);
    QFETCH(int, answer);
    QFETCH(bool, savepoints);
    if (!savepoints) {
        dst_ = QStringLiteral("NOSAVEPOINTS%1").arg(counter);
        d_ = std::make_unique<DirectCatalog>(TestFixture::AddDataSourceWithoutSavepoints(dst_));
        d_->ExecScript(WithoutSales);
        ReopenWindow();
    }
    d_->Exec(WithoutOpened);
    d_->Exec("CREATE TRIGGER give_up BEFORE INSERT ON KX_TABLE WHEN NEW.TABLE_NAME = 'ORDERS' "
             "BEGIN SELECT RAISE(ROLLBACK, 'gave up'); END");
    const QStringList source = s_->Dump();
    const QStringList target = d_->Dump();
    session_->prompt.Answer(action);
    session_->prompt.Answer(Prompt::Ok);
    session_->responder.Answer(answer);
    QVERIFY(Drop(Key(src_, "DB=" + src_ + ":db=SALES:"), Key(dst_)));
    const QList<ScriptedResponder::Shown> &errors = session_->responder.Errors();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().shownDescription.contains("gave up"), qPrintable(errors.first().shownDescription));
    QVERIFY2(errors.first().shownDescription.contains(ErrorDetails::TransactionEndedMessage()),
             qPrintable(errors.first().shownDescription));
    QVERIFY2(errors.first().additional.startsWith("INSERT INTO KX_TABLE") &&
                 errors.first().additional.contains("'ORDERS'"),
             qPrintable(errors.first().additional));
    QCOMPARE(Questions(session_->prompt).size(), 2);
    QCOMPARE(d_->Dump(), target);
    QCOMPARE(s_->Dump(), source);

    d_->Exec("DROP TRIGGER give_up");
    d_->Exec("CREATE TRIGGER refuse BEFORE INSERT ON KX_COLUMN WHEN NEW.COLUMN_NAME = 'AMOUNT' "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList refusing = d_->Dump();
    session_->prompt.Answer(action);
    session_->prompt.Answer(Prompt::Ok);
    session_->responder.Answer(Prompt::Ignore);
    QVERIFY(Drop(Key(src_, "DB=" + src_ + ":db=SALES:"), Key(dst_)));
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors.last().shownDescription.contains("refused"), qPrintable(errors.last().shownDescription));
    QCOMPARE(d_->Dump(), refusing);
    QCOMPARE(s_->Dump(), source);
}

void tst_modDragAndDrop::aDropTheRulesRefuseDoesNothing()
{
    // The system database shows in the tree only with the system tables.
    Store("Options", "SysTables", "1");
    const QStringList before = s_->Dump() + d_->Dump();
    QVERIFY(!Drop(Key(src_, "DB=" + src_ + ":db=SALES:TA=SALES:ta=ORDERS:"), Key(dst_, "DB=" + dst_ + ":db=KX:")));
    QCOMPARE(tree()->DragIcon().toImage(), ShellImages::Icons().Picture("No Drop").toImage());
    QVERIFY(!Drop(Key(src_, "DB=" + src_ + ":db=SALES:"), Key(src_, "DB=" + src_ + ":db=O'HARA:")));
    QCOMPARE(session_->prompt.Questions().size(), 0);
    QCOMPARE(s_->Dump() + d_->Dump(), before);
}

void tst_modDragAndDrop::aPasswordNeverShowsInAnErrorReport()
{
    n_->Exec("CREATE TRIGGER refuse BEFORE INSERT ON KX_USER BEGIN SELECT RAISE(ABORT, 'refused'); END");
    session_->prompt.Answer(2);
    session_->responder.Answer(Prompt::Ignore);
    QVERIFY(Drop(Key(src_, "US=" + src_ + ":us=JÖRG:"), Key(bare_)));
    QCOMPARE(session_->responder.Errors().size(), 1);
    const QString shown = MaskPasswords(session_->responder.Errors().first().additional);
    QVERIFY(shown.startsWith("INSERT INTO KX_USER"));
    QVERIFY(!shown.contains("PASSWORT"));
    QVERIFY(!session_->Main().StatusText().contains("PASSWORT"));
    QVERIFY(!Questions(session_->prompt).join("").contains("PASSWORT"));
}

void tst_modDragAndDrop::aMovedDatabaseKeepsWhatCouldNotTravel_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("the database") << false;
    QTest::newRow("the databases folder") << true;
}

void tst_modDragAndDrop::aMovedDatabaseKeepsWhatCouldNotTravel()
{
    // The bare catalog has neither the tables' files nor CLERK and D'ARCY:
    // the tables and their columns travel after warnings, and so does
    // ADMIN's database privilege; CLERK's and D'ARCY's privileges cannot.
    QFETCH(bool, folder);
    s_->ExecScript(OnlySales);
    const QStringList source = s_->Dump();
    session_->prompt.Answer(1);
    // The system database is in the bare catalog already: its refusal, and
    // Yes to go on.
    if (folder)
        for (int i = 0; i < 2; ++i)
            session_->prompt.Answer(1);
    for (int i = 0; i < 20; ++i)
        session_->prompt.Answer(1);
    QVERIFY(Drop(folder ? Key(src_, "DB=" + src_ + ":") : Key(src_, "DB=" + src_ + ":db=SALES:"), Key(bare_)));
    QCOMPARE(Questions(session_->prompt).size(), folder ? 23 : 21);
    QCOMPARE(session_->prompt.Questions().last().caption, AppInfo::Title());
    QCOMPARE(session_->prompt.Questions().last().buttons, Prompt::OkOnly);
    const QString in = "' in Datasource '";
    QCOMPARE(Questions(session_->prompt).last(),
             "The Move could not be completed.\r\n"
             "\r\nTable 'CUSTOMERS' of Database 'SALES" + in + bare_ + "' now stands, and Table 'CUSTOMERS' of "
             "Database 'SALES" + in + src_ + "' stays whole: its Table Privilege of User 'CLERK' could not be moved."
             "\r\nTable 'ORDERS' of Database 'SALES" + in + bare_ + "' now stands, and Table 'ORDERS' of Database "
             "'SALES" + in + src_ + "' stays whole: its Table Privilege of User 'CLERK' could not be moved."
             "\r\nDatabase 'SALES" + in + bare_ + "' now stands, and Database 'SALES" + in + src_ +
             "' stays whole: its Table 'CUSTOMERS', Table 'ORDERS', Database Privilege of User 'CLERK' and Database "
             "Privilege of User 'D'ARCY' could not be moved.");
    QCOMPARE(Questions(session_->prompt).count("Datasource '" + bare_ + "' does not contain the User 'CLERK'"), 3);
    QCOMPARE(n_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES'"), "10");
    QCOMPARE(n_->Rows("SELECT USER_NAME FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES'"), QStringList{"ADMIN"});
    // The source keeps the database whole: its tables with their columns
    // and privileges, and every privilege on it.
    QCOMPARE(s_->Dump(), source);
}

void tst_modDragAndDrop::aDataSourceSpeltOtherwiseIsTheSame()
{
    const QStringList before = s_->Dump();
    TransferProtocol protocol(&session_->Main());
    DragItem file{{}, "fi", {src_, "CUSTOMER"}, {}};
    DragItem otherSpelling{{}, "FI", {src_.toLower()}, {}};
    Database *target = nullptr;
    QVERIFY(!protocol.Item(TransferFamilies::Files(), file, otherSpelling, -1, nullptr, target));
    DragItem files{{}, "FI", {src_}, {}};
    int action = -1;
    QVERIFY(!protocol.Collection(TransferFamilies::Files(), files, otherSpelling, action));
    DragItem user{{}, "us", {src_, "CLERK"}, {}};
    session_->prompt.Answer(Prompt::Ok);
    QVERIFY(!protocol.Item(TransferFamilies::Users(), user, otherSpelling, -1, nullptr, target));
    QCOMPARE(Questions(session_->prompt), QStringList{"The source and the destination Datasources are the same"});
    QCOMPARE(s_->Dump(), before);
}

// The target's change stood, but the source would not let its rows go: the
// failing DELETE has its error dialog, and the user learns at the end that
// the file is now in both catalogs.
void tst_modDragAndDrop::aMoveWhoseSourceDeleteFailsSaysSo()
{
    s_->Exec("CREATE TRIGGER keep BEFORE DELETE ON KX_FIELD BEGIN SELECT RAISE(ABORT, 'kept'); END");
    const QStringList source = s_->Dump();
    const QStringList fields = s_->Rows("SELECT * FROM KX_FIELD WHERE FILE_NAME = 'O''BRIEN_LOG' ORDER BY 2");
    session_->prompt.Answer(1);
    session_->responder.Answer(Prompt::Ignore);
    session_->prompt.Answer(Prompt::Ok);
    Drop(Key(src_, "FI=" + src_ + ":fi=O'BRIEN_LOG:"), Key(bare_));

    QCOMPARE(session_->responder.Errors().size(), 1);
    QVERIFY(session_->responder.Errors().first().additional.startsWith("DELETE FROM KX_FIELD"));
    QCOMPARE(Questions(session_->prompt),
             (QStringList{"Do you want to Move or Copy the File 'O'BRIEN_LOG' from Datasource '" + src_ +
                              "' to Datasource '" + bare_ + "'?",
                          "The Move could not be completed.\r\n\r\nFile 'O'BRIEN_LOG' in Datasource '" + bare_ +
                              "' now stands, and File 'O'BRIEN_LOG' in Datasource '" + src_ +
                              "' stays whole: deleting it there failed."}));
    QCOMPARE(session_->prompt.Questions().last().caption, AppInfo::Title());
    QCOMPARE(session_->prompt.Questions().last().buttons, Prompt::OkOnly);
    QCOMPARE(n_->Rows("SELECT * FROM KX_FIELD WHERE FILE_NAME = 'O''BRIEN_LOG' ORDER BY 2"), fields);
    QCOMPARE(s_->Dump(), source);
}

void tst_modDragAndDrop::aMoveWhoseSourceUndoesItsDeletionSaysSo_data()
{
    QTest::addColumn<bool>("savepoints");
    QTest::addColumn<QString>("refusing");
    QTest::newRow("the first delete refused") << true << "KX_FIELD";
    QTest::newRow("the first delete refused, without savepoints") << false << "KX_FIELD";
    QTest::newRow("a delete refused after others ran, without savepoints") << false << "KX_FILE";
}

// The source's data source rolls back the Move's deletes there, which run as
// a change of their own once the copy in the target has stood. The error
// dialog says that the deletion in the source was undone and the copy
// stands, never that nothing of the change was written, and the closing
// message that the source stays whole. A source without savepoints, whose
// driver does not see the end, is no different: no delete runs after it.
void tst_modDragAndDrop::aMoveWhoseSourceUndoesItsDeletionSaysSo()
{
    QFETCH(bool, savepoints);
    QFETCH(QString, refusing);
    const int shown = 1;
    const QString stays = QStringLiteral("stays whole");
    QString from = src_;
    DirectCatalog *source = s_.get();
    std::unique_ptr<DirectCatalog> withoutSavepoints;
    if (!savepoints) {
        from = QStringLiteral("NOSAVEPOINTS%1").arg(counter);
        withoutSavepoints = std::make_unique<DirectCatalog>(TestFixture::AddDataSourceWithoutSavepoints(from));
        source = withoutSavepoints.get();
        ReopenWindow();
    }
    source->Exec("CREATE TRIGGER give_up BEFORE DELETE ON " + refusing +
                 " BEGIN SELECT RAISE(ROLLBACK, 'gave up'); END");
    const QStringList before = source->Dump();
    const QString fields = QStringLiteral("SELECT * FROM KX_FIELD WHERE FILE_NAME = 'O''BRIEN_LOG' ORDER BY 2");
    const QStringList moved = source->Rows(fields);
    session_->prompt.Answer(1);
    for (int i = 0; i < shown; ++i)
        session_->responder.Answer(Prompt::Ignore);
    session_->prompt.Answer(Prompt::Ok);
    Drop(Key(from, "FI=" + from + ":fi=O'BRIEN_LOG:"), Key(bare_));

    const QList<ScriptedResponder::Shown> &errors = session_->responder.Errors();
    QCOMPARE(errors.size(), shown);
    QVERIFY2(errors.first().shownDescription.contains("gave up"), qPrintable(errors.first().shownDescription));
    QVERIFY(errors.first().additional.startsWith("DELETE FROM " + refusing));
    QVERIFY2(Questions(session_->prompt).last().contains("' " + stays + ": deleting it there failed."),
             qPrintable(Questions(session_->prompt).last()));
    QVERIFY2(errors.last().shownDescription.contains(ErrorDetails::TransactionEndedMessage(
                 RuntimeError::TransactionEnd::Here, RuntimeError::Scope::SourceDeletion)),
             qPrintable(errors.last().shownDescription));
    for (const ScriptedResponder::Shown &error : errors)
        QVERIFY2(!error.shownDescription.contains("nothing of it was written"), qPrintable(error.shownDescription));
    QCOMPARE(n_->Rows(fields), moved);
    QCOMPARE(source->Dump(), before);
}

void tst_modDragAndDrop::aMoveInsideOneDataSourceDeletesAsOneChange_data()
{
    QTest::addColumn<QString>("refusing");
    QTest::addColumn<bool>("transactions");
    QTest::newRow("the table's row") << "KX_TABLE" << true;
    QTest::newRow("its privilege") << "KX_TBLPRV" << true;
    QTest::newRow("the table's row, without transactions") << "KX_TABLE" << false;
}

// A table moved to another database of its own data source: the target's
// change has stood when the source refuses one of the deletes, and none of
// them stands, the columns' included, which go first. Without transactions
// those before the refused one stand, and the closing message says so.
void tst_modDragAndDrop::aMoveInsideOneDataSourceDeletesAsOneChange()
{
    QFETCH(QString, refusing);
    QFETCH(bool, transactions);
    if (!transactions)
        Store("CatalogChange", "Transactions", "0");
    s_->Exec("CREATE TRIGGER keep BEFORE DELETE ON " + refusing +
             " WHEN OLD.DATABASE_NAME = 'SALES' AND OLD.TABLE_NAME = 'ORDERS' BEGIN SELECT RAISE(ABORT, 'kept'); END");
    const QStringList sales = s_->Rows(SalesRows);
    session_->prompt.Answer(1);
    session_->responder.Answer(Prompt::Ignore);
    session_->prompt.Answer(Prompt::Ok);
    QVERIFY(Drop(Key(src_, "DB=" + src_ + ":db=SALES:TA=SALES:ta=ORDERS:"), Key(src_, "DB=" + src_ + ":db=O'HARA:")));

    QCOMPARE(session_->responder.Errors().size(), 1);
    QVERIFY(session_->responder.Errors().first().additional.startsWith("DELETE FROM " + refusing));
    QCOMPARE(Questions(session_->prompt).last(),
             "The Move could not be completed.\r\n\r\nTable 'ORDERS' of Database 'O'HARA' in Datasource '" + src_ +
                 "' now stands, and Table 'ORDERS' of Database 'SALES' in Datasource '" + src_ + "' stays " +
                 (transactions ? "whole" : "in part") + ": deleting it there failed.");
    if (transactions)
        QCOMPARE(s_->Rows(SalesRows), sales);
    else
        QCOMPARE(s_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'"),
                 "0");
    QCOMPARE(s_->Value("SELECT COUNT(*) FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'"), "1");
    QCOMPARE(s_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'O''HARA' AND TABLE_NAME = 'ORDERS'"),
             "4");
    QCOMPARE(s_->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE DATABASE_NAME = 'O''HARA' AND TABLE_NAME = 'ORDERS'"),
             "1");
}

void tst_modDragAndDrop::aMovedAdminStaysInItsSource_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("the user") << false;
    QTest::newRow("the users folder") << true;
}

// No way of the program deletes ADMIN, a drag included: its Move copies it
// and tells that the source keeps it with its privileges.
void tst_modDragAndDrop::aMovedAdminStaysInItsSource()
{
    QFETCH(bool, folder);
    n_->ExecScript("DELETE FROM KX_DBPRV WHERE USER_NAME = 'ADMIN'; DELETE FROM KX_USER WHERE USER_NAME = 'ADMIN';");
    const QString admin = "SELECT * FROM KX_USER WHERE USER_NAME = 'ADMIN'";
    const QString privileges = "SELECT (SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = 'ADMIN') || '|' || "
                               "(SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'ADMIN')";
    const QStringList adminRow = s_->Rows(admin);
    const QString adminPrivileges = s_->Value(privileges);
    QVERIFY(adminPrivileges != "0|0");
    session_->prompt.Answer(1);
    if (folder) {
        // The other users are in the target already: a conflict each, Yes to
        // All at the first.
        n_->Exec("INSERT INTO KX_USER VALUES ('CLERK', '', ''), ('D''ARCY', '', ''), ('JÖRG', '', '')");
        for (int answer : {int(Prompt::Ok), 2, int(Prompt::Ok), int(Prompt::Ok)})
            session_->prompt.Answer(answer);
    }
    session_->prompt.Answer(Prompt::Ok);
    QVERIFY(Drop(folder ? Key(src_, "US=" + src_ + ":") : Key(src_, "US=" + src_ + ":us=ADMIN:"), Key(bare_)));

    QCOMPARE(n_->Rows(admin), adminRow);
    QCOMPARE(s_->Rows(admin), adminRow);
    QCOMPARE(s_->Value(privileges), adminPrivileges);
    QCOMPARE(Questions(session_->prompt).last(),
             "The Move could not be completed.\r\n\r\nUser 'ADMIN' in Datasource '" + bare_ +
                 "' now stands, and User 'ADMIN' in Datasource '" + src_ +
                 "' stays whole: ADMIN and its privileges are never deleted.");
    QVERIFY(tree()->Exists(Key(src_, "US=" + src_ + ":us=ADMIN:")));
}

// A database copied whole reads each catalog table of its source once and
// answers its tests on the target from one read per collection: ten times
// the columns cost not one SELECT more.
void tst_modDragAndDrop::aTransfersReadsDoNotGrowWithItsRows()
{
    QVERIFY(Connections().Item(src_) && Connections().Item(dst_));
    const auto copy = [&](const QString &database, int columns) {
        s_->ExecScript(QString("INSERT INTO KX_DB VALUES ('%1', '/data/x', 'DISAM', '', '', '', '%1');"
                               "WITH RECURSIVE t(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM t WHERE i < 10) "
                               "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) "
                               "SELECT '%1', 'T' || i, 'CUSTOMER' FROM t;"
                               "WITH RECURSIVE c(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM c WHERE j < %2) "
                               "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, "
                               "FIELD_NAME) SELECT '%1', TABLE_NAME, j, 'C' || j, 'CUST_NO' FROM KX_TABLE, c "
                               "WHERE DATABASE_NAME = '%1';"
                               "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, REMARKS) "
                               "SELECT '%1', TABLE_NAME, 'CLERK', 'x' FROM KX_TABLE WHERE DATABASE_NAME = '%1';")
                           .arg(database)
                           .arg(columns));
        TransferProtocol protocol(&session_->Main());
        session_->prompt.Answer(2);
        int selects = 0;
        StatementObserver::Watch([&](const QString &sql) {
            if (sql.trimmed().startsWith("SELECT", Qt::CaseInsensitive))
                ++selects;
        });
        Database *target = nullptr;
        const bool copied = protocol.Item(TransferFamilies::Databases(), DragItem{{}, "db", {src_, database}, {}},
                                          DragItem{{}, "DSN", {dst_}, {}}, -1, nullptr, target);
        StatementObserver::Watch({});
        if (!copied)
            return -1;
        const QString of = " WHERE DATABASE_NAME = '" + database + "'";
        if (d_->Value("SELECT COUNT(*) FROM KX_COLUMN" + of).toInt() != 10 * columns ||
            d_->Value("SELECT COUNT(*) FROM KX_TBLPRV" + of) != "10")
            return -2;
        return selects;
    };
    const int narrow = copy("NARROW", 5);
    const int wide = copy("WIDE", 50);
    QVERIFY(narrow > 0);
    QCOMPARE(wide, narrow);
    QCOMPARE(Questions(session_->prompt).size(), 2);
}

void tst_modDragAndDrop::aDatabaseDroppedHoldsABatchOfItsRows_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("copied") << int(frmMoveCopy::Copy);
    QTest::newRow("moved") << int(frmMoveCopy::Move);
}

// A database of more column rows than a transfer writes at once, dropped on
// another data source: no read of it holds more rows than that at a time,
// and every row arrives.
void tst_modDragAndDrop::aDatabaseDroppedHoldsABatchOfItsRows()
{
    QFETCH(int, action);
    // The rows a transfer lets wait before it writes them.
    constexpr int Batch = 2000;
    constexpr int Tables = 30;
    constexpr int Columns = 80;
    static_assert(Tables * Columns > Batch);
    s_->ExecScript(QString("INSERT INTO KX_DB VALUES ('WIDE', '/data/w', 'DISAM', '', '', '', 'WIDE');"
                           "WITH RECURSIVE t(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM t WHERE i < %1) "
                           "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) "
                           "SELECT 'WIDE', 'T' || substr('00' || i, -3), 'CUSTOMER' FROM t;"
                           "WITH RECURSIVE c(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM c WHERE j < %2) "
                           "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, "
                           "FIELD_NAME, DISPLAY_NAME) SELECT 'WIDE', TABLE_NAME, j, 'C' || j, 'CUST_NO', "
                           "TABLE_NAME || '.' || j FROM KX_TABLE, c WHERE DATABASE_NAME = 'WIDE';"
                           "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, REMARKS) "
                           "SELECT 'WIDE', TABLE_NAME, 'CLERK', TABLE_NAME FROM KX_TABLE "
                           "WHERE DATABASE_NAME = 'WIDE';")
                       .arg(Tables)
                       .arg(Columns));
    const QString rows = "SELECT TABLE_NAME, COLUMN_NAME, COLUMN_NUMBER, DISPLAY_NAME FROM KX_COLUMN "
                         "WHERE DATABASE_NAME = 'WIDE' UNION ALL SELECT TABLE_NAME, USER_NAME, '', REMARKS "
                         "FROM KX_TBLPRV WHERE DATABASE_NAME = 'WIDE' ORDER BY 1, 2, 3";
    const QStringList source = s_->Rows(rows);
    QCOMPARE(source.size(), Tables * Columns + Tables);
    session_->prompt.Answer(action);

    const SnapshotRows held;
    QVERIFY(Drop(Key(src_, "DB=" + src_ + ":db=WIDE:"), Key(dst_)));

    QCOMPARE(session_->responder.Errors().size(), 0);
    QVERIFY2(held.Largest() <= Batch, qPrintable(QString::number(held.Largest()) + ": " + held.LargestQuery()));
    QCOMPARE(d_->Rows(rows), source);
    QCOMPARE(s_->Rows(rows).isEmpty(), action == frmMoveCopy::Move);
}

namespace {

// The most rows a transfer holds of the target at once, and the most
// deletes a Move keeps for its source until the target's commit, looked at
// as each statement is sent.
class TargetRowsHeld {
public:
    explicit TargetRowsHeld(TransferProtocol &protocol)
    {
        StatementObserver::Watch([this, &protocol](const QString &) {
            most_ = std::max(most_, protocol.TargetRows().RowsHeld());
            if (const TransferUnit *unit = TransferUnit::Outer())
                mostDeletes_ = std::max(mostDeletes_, unit->DeletesMark());
        });
    }
    ~TargetRowsHeld() { StatementObserver::Watch({}); }
    TargetRowsHeld(const TargetRowsHeld &) = delete;
    TargetRowsHeld &operator=(const TargetRowsHeld &) = delete;

    qsizetype Most() const { return most_; }
    qsizetype MostDeletes() const { return mostDeletes_; }

private:
    qsizetype most_ = 0;
    qsizetype mostDeletes_ = 0;
};

// More objects than a transfer reads in one batch, and more than two
// batches, so that a whole read stands out from a batch however the rows
// are counted.
constexpr int ManyObjects = 2 * TransferListing::RowsPerBatch + TransferListing::RowsPerBatch / 2 + 1;
// What a transfer holds of the target besides a batch of the objects it
// carries: the rows below the one object being carried (here a column or
// two and a privilege) and the few rows of the target it asks about for
// every object (its users, its databases, the fields of a file).
constexpr int BesidesABatch = 100;

}

void tst_modDragAndDrop::aDatabaseOfManyTablesHoldsABatchOfThem_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("copied") << int(frmMoveCopy::Copy);
    QTest::newRow("moved") << int(frmMoveCopy::Move);
}

// A database of more tables than a transfer reads at once, dropped on
// another data source: no read of either catalog holds more than a batch
// of its tables, a Move keeps the deletes of no more than a batch of them
// for its commit, and every row arrives.
void tst_modDragAndDrop::aDatabaseOfManyTablesHoldsABatchOfThem()
{
    QFETCH(int, action);
    s_->ExecScript(QString("INSERT INTO KX_DB VALUES ('MANY', '/data/m', 'DISAM', '', '', '', 'MANY');"
                           "WITH RECURSIVE t(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM t WHERE i < %1) "
                           "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME, REMARKS) "
                           "SELECT 'MANY', CASE WHEN i % 9 = 0 THEN 't''' || i ELSE 'T' || i END, 'CUSTOMER', "
                           "'r' || i FROM t;"
                           "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, "
                           "FIELD_NAME) SELECT 'MANY', TABLE_NAME, 1, 'C', 'CUST_NO' FROM KX_TABLE "
                           "WHERE DATABASE_NAME = 'MANY';"
                           "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) "
                           "SELECT 'MANY', TABLE_NAME, 'CLERK' FROM KX_TABLE WHERE DATABASE_NAME = 'MANY';")
                       .arg(ManyObjects));
    const QString rows = "SELECT TABLE_NAME, FILE_NAME, REMARKS FROM KX_TABLE WHERE DATABASE_NAME = 'MANY' "
                         "UNION ALL SELECT TABLE_NAME, COLUMN_NAME, FIELD_NAME FROM KX_COLUMN "
                         "WHERE DATABASE_NAME = 'MANY' UNION ALL SELECT TABLE_NAME, USER_NAME, '' "
                         "FROM KX_TBLPRV WHERE DATABASE_NAME = 'MANY' ORDER BY 1, 2, 3";
    const QStringList source = s_->Rows(rows);
    QCOMPARE(source.size(), 3 * ManyObjects);

    TransferProtocol protocol(&session_->Main());
    const SnapshotRows snapshots;
    const TargetRowsHeld targetHeld(protocol);
    Database *target = nullptr;
    QVERIFY(protocol.Item(TransferFamilies::Databases(), DragItem{{}, "db", {src_, "MANY"}, {}},
                          DragItem{{}, "DSN", {dst_}, {}}, action, nullptr, target));

    QCOMPARE(session_->responder.Errors().size(), 0);
    QVERIFY2(snapshots.Largest() <= TransferListing::RowsPerBatch,
             qPrintable(QString::number(snapshots.Largest()) + ": " + snapshots.LargestQuery()));
    QVERIFY2(targetHeld.Most() <= TransferListing::RowsPerBatch + BesidesABatch,
             qPrintable(QString::number(targetHeld.Most())));
    // A table's row, its column and its privilege each have their delete.
    QVERIFY2(targetHeld.MostDeletes() <= 3 * TransferListing::RowsPerBatch + BesidesABatch,
             qPrintable(QString::number(targetHeld.MostDeletes())));
    QCOMPARE(d_->Rows(rows), source);
    QCOMPARE(s_->Rows(rows).isEmpty(), action == frmMoveCopy::Move);
    QCOMPARE(s_->Value("SELECT COUNT(*) FROM KX_DB WHERE DATABASE_NAME = 'MANY'"),
             action == frmMoveCopy::Move ? "0" : "1");
}

void tst_modDragAndDrop::aFolderOfManyNamesHoldsABatchOfThem_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("onTarget");
    QTest::addColumn<int>("action");
    const QString many = QString("WITH RECURSIVE t(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM t WHERE i < %1) ")
                             .arg(ManyObjects);
    const QString users = many + "INSERT INTO KX_USER (USER_NAME, REMARKS) SELECT CASE WHEN i % 9 = 0 THEN "
                                 "'u''' || i ELSE 'U' || i END, 'r' || i FROM t;";
    const QString files =
        many + "INSERT INTO KX_FILE (FILE_NAME, REMARKS) SELECT 'F' || i, 'r' || i FROM t;"
               "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) "
               "SELECT FILE_NAME, 1, 'A', 0, 4 FROM KX_FILE;";
    const QString databases =
        many + "INSERT INTO KX_DB (DATABASE_NAME, REMARKS) SELECT 'D' || i, 'r' || i FROM t;"
               "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) "
               "SELECT DATABASE_NAME, 'T', 'SHARED' FROM KX_DB;";
    const QString usersListed = "SELECT USER_NAME, REMARKS FROM KX_USER ORDER BY 1";
    const QString filesListed = "SELECT FILE_NAME, REMARKS FROM KX_FILE UNION ALL SELECT FILE_NAME, FIELD_NAME "
                                "FROM KX_FIELD ORDER BY 1, 2";
    const QString databasesListed = "SELECT DATABASE_NAME, REMARKS FROM KX_DB UNION ALL SELECT DATABASE_NAME, "
                                    "TABLE_NAME FROM KX_TABLE ORDER BY 1, 2";
    // The file the tables name stands on the target, so that no table is
    // due a warning.
    const QString sharedFile = "INSERT INTO KX_FILE (FILE_NAME) VALUES ('SHARED');";
    QTest::newRow("users copied") << "US" << users << usersListed << "" << int(frmMoveCopy::Copy);
    QTest::newRow("users moved") << "US" << users << usersListed << "" << int(frmMoveCopy::Move);
    QTest::newRow("files copied") << "FI" << files << filesListed << "" << int(frmMoveCopy::Copy);
    QTest::newRow("databases moved") << "DB" << databases << databasesListed << sharedFile
                                     << int(frmMoveCopy::Move);
}

// The Users, Files or Databases folder of a data source of more names than
// a transfer reads at once, dropped on another: no read of either catalog
// holds more than a batch of them, and every row arrives.
void tst_modDragAndDrop::aFolderOfManyNamesHoldsABatchOfThem()
{
    QFETCH(QString, family);
    QFETCH(QString, rows);
    QFETCH(QString, listed);
    QFETCH(QString, onTarget);
    QFETCH(int, action);
    const QString from = "MANYFROM" + QString::number(counter), onto = "MANYONTO" + QString::number(counter);
    DirectCatalog source(TestFixture::AddDataSource(from, TestFixture::Catalog::Empty));
    DirectCatalog target(TestFixture::AddDataSource(onto, TestFixture::Catalog::Empty));
    source.ExecScript(rows);
    if (!onTarget.isEmpty())
        target.ExecScript(onTarget);
    const QStringList before = source.Rows(listed);
    QVERIFY(before.size() >= ManyObjects);
    const TransferFamily &carried = family == "US"   ? TransferFamilies::Users()
                                    : family == "FI" ? TransferFamilies::Files()
                                                     : TransferFamilies::Databases();

    TransferProtocol protocol(&session_->Main());
    const SnapshotRows snapshots;
    const TargetRowsHeld targetHeld(protocol);
    DragItem dragged{{}, family, {from}, {}};
    DragItem dropped{{}, "DSN", {onto}, {}};
    QVERIFY(protocol.Collection(carried, dragged, dropped, action));

    QCOMPARE(session_->responder.Errors().size(), 0);
    QVERIFY2(snapshots.Largest() <= TransferListing::RowsPerBatch,
             qPrintable(QString::number(snapshots.Largest()) + ": " + snapshots.LargestQuery()));
    QVERIFY2(targetHeld.Most() <= TransferListing::RowsPerBatch + BesidesABatch,
             qPrintable(QString::number(targetHeld.Most())));
    QCOMPARE(target.Rows(listed), before);
    QCOMPARE(source.Rows(listed).isEmpty(), action == frmMoveCopy::Move);
}

void tst_modDragAndDrop::aTableDropReadsNoOtherRowOfTheTarget_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("others");
    // The columns still read on every row; none: the rows of the others
    // fail however they are read.
    QTest::addColumn<QStringList>("readable");
    // Whether a table's name is taken is asked of the names of its database,
    // as the tree tells them apart: the names alone are read.
    QTest::newRow("the database's other tables") << "KX_TABLE" << "TABLE_NAME <> 'ORDERS'"
                                                  << QStringList{"DATABASE_NAME", "TABLE_NAME"};
    QTest::newRow("their columns") << "KX_COLUMN" << "TABLE_NAME <> 'ORDERS'" << QStringList{};
    QTest::newRow("their privileges") << "KX_TBLPRV" << "TABLE_NAME <> 'ORDERS'" << QStringList{};
    QTest::newRow("other files") << "KX_FILE" << "FILE_NAME <> 'ORDERS'" << QStringList{};
    QTest::newRow("their fields") << "KX_FIELD" << "FILE_NAME <> 'ORDERS'" << QStringList{};
    QTest::newRow("other users") << "KX_USER" << "USER_NAME <> 'CLERK'" << QStringList{};
}

// One table dropped onto a database costs what it carries, whatever the
// size of the target: the target's other rows fail as they are read here,
// so that a drop which read them would show an error.
void tst_modDragAndDrop::aTableDropReadsNoOtherRowOfTheTarget()
{
    QFETCH(QString, table);
    QFETCH(QString, others);
    QFETCH(QStringList, readable);
    QVERIFY(Connections().Item(src_) && Connections().Item(dst_));
    d_->Exec("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) VALUES ('MÜNCHEN', 'KUNDEN', 'CLERK')");
    if (readable.isEmpty())
        UnreadableRows::Make(*d_, table, others);
    else
        UnreadableRows::MakeValues(*d_, table, others, readable);
    UnreadableRows::TakeWrites(*d_, table);
    const auto orders = [](const QString &database) {
        const QString of = " WHERE DATABASE_NAME = '" + database + "' AND TABLE_NAME = 'ORDERS'";
        return "SELECT 'T', TABLE_TYPE, FILE_NAME, NUMBER_COLUMNS, CRITERIA, REMARKS, '' FROM KX_TABLE" + of +
               " UNION ALL SELECT 'C', COLUMN_NAME, COLUMN_TYPE, COLUMN_NUMBER, FIELD_NAME, LENGTH, DISPLAY_NAME "
               "FROM KX_COLUMN" + of +
               " UNION ALL SELECT 'P', USER_NAME, ALLOW_SELECT, ALLOW_INSERT, ALLOW_DELETE, REMARKS, '' FROM KX_TBLPRV" +
               of + " ORDER BY 1, 2";
    };

    session_->prompt.Answer(2);
    TransferProtocol protocol(&session_->Main());
    Database *target = nullptr;
    QVERIFY(protocol.Item(TransferFamilies::Tables(), DragItem{{}, "ta", {src_, "SALES", "ORDERS"}, {}},
                          DragItem{{}, "db", {dst_, "MÜNCHEN"}, {}}, frmMoveCopy::AskFirst, nullptr, target));

    QCOMPARE(session_->responder.Errors().size(), 0);
    QCOMPARE(Questions(session_->prompt),
             QStringList{"Do you want to Move or Copy the Table 'ORDERS' in Datasource '" + src_ +
                         "', Database 'SALES' to the Database 'MÜNCHEN' in  the Datasource '" + dst_ + "'?"});
    QCOMPARE(d_->Rows(orders("MÜNCHEN")), s_->Rows(orders("SALES")));
    QCOMPARE(d_->Rows(orders("MÜNCHEN")).size(), 6);
}

void tst_modDragAndDrop::aDropOfManyReadsNoOtherFileOfTheTarget_data()
{
    QTest::addColumn<bool>("files");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("action");
    // SALES's tables stand on the files CUSTOMER and ORDERS; the target's
    // other files and their fields fail however they are read.
    QTest::newRow("a database: other files, copied") << false << "KX_FILE" << 2;
    QTest::newRow("a database: their fields, copied") << false << "KX_FIELD" << 2;
    QTest::newRow("a database: their fields, moved") << false << "KX_FIELD" << 1;
    // The Files folder carries CUSTOMER, ORDERS and O'BRIEN_LOG into a fresh
    // catalog, whose system files' fields fail as they are read.
    QTest::newRow("the Files folder: the target's other fields, copied") << true << "KX_FIELD" << 2;
}

// A database or the Files folder dropped onto another data source asks the
// target about the files it carries, or its tables stand on, alone, so that
// what it costs never grows with the files of the target: the target's
// other files fail as they are read here, and a drop which read them would
// show an error.
void tst_modDragAndDrop::aDropOfManyReadsNoOtherFileOfTheTarget()
{
    QFETCH(bool, files);
    QFETCH(QString, table);
    QFETCH(int, action);
    QVERIFY(Connections().Item(src_) && Connections().Item(dst_) && Connections().Item(bare_));
    const QString fieldsCarried = "SELECT * FROM KX_FIELD WHERE FILE_NAME IN ('CUSTOMER', 'ORDERS', 'O''BRIEN_LOG') "
                                  "ORDER BY FILE_NAME, FIELD_NUMBER";
    const QStringList sales = s_->Rows(SalesRows);
    const QStringList fields = s_->Rows(fieldsCarried);
    DirectCatalog &target = files ? *n_ : *d_;
    UnreadableRows::Make(target, table, QStringLiteral("FILE_NAME NOT IN ('CUSTOMER', 'ORDERS', 'O''BRIEN_LOG')"));
    UnreadableRows::TakeWrites(target, table);

    session_->prompt.Answer(action);
    TransferProtocol protocol(&session_->Main());
    if (files) {
        // KEY, a system file of the target alone, stands in the way.
        session_->prompt.Answer(Prompt::Ok);
        session_->prompt.Answer(2);
        DragItem source{{}, "FI", {src_}, {}};
        DragItem onto{{}, "DSN", {bare_}, {}};
        int asked = frmMoveCopy::AskFirst;
        QVERIFY(protocol.Collection(TransferFamilies::Files(), source, onto, asked));
        QCOMPARE(session_->responder.Errors().size(), 0);
        QCOMPARE(n_->Rows(fieldsCarried), fields);
        return;
    }
    Database *onto = nullptr;
    QVERIFY(protocol.Item(TransferFamilies::Databases(), DragItem{{}, "db", {src_, "SALES"}, {}},
                          DragItem{{}, "DSN", {dst_}, {}}, frmMoveCopy::AskFirst, nullptr, onto));

    QCOMPARE(session_->responder.Errors().size(), 0);
    QCOMPARE(Questions(session_->prompt),
             QStringList{"Do you want to Move or Copy the Database 'SALES' from Datasource '" + src_ +
                         "' to Datasource '" + dst_ + "'?"});
    QCOMPARE(d_->Rows(SalesRows), sales);
    QCOMPARE(s_->Rows(SalesRows), action == 2 ? sales : QStringList{});
}

// A database of more tables than the target is asked about at once,
// dropped onto a data source that holds most of their files: each batch of
// files read answers only for its own files, so that a file of a later
// batch is not taken for one the target lacks.
void tst_modDragAndDrop::aDropOfManyTablesWarnsOfWhatTheTargetLacks()
{
    MakeManyTables();
    const QStringList due = WarningsDueForManyTables();
    session_->prompt.Answer(2);
    for (qsizetype i = 0; i < due.size(); ++i)
        session_->prompt.Answer(Prompt::Ok);
    QVERIFY(Drop(Key(src_, "DB=" + src_ + ":db=BIG:"), Key(dst_)));

    QCOMPARE(session_->responder.Errors().size(), 0);
    const QString moveOrCopy =
        "Do you want to Move or Copy the Database 'BIG' from Datasource '" + src_ + "' to Datasource '" + dst_ + "'?";
    QCOMPARE(Questions(session_->prompt), QStringList{moveOrCopy} + due);
    QCOMPARE(d_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'BIG'"), QString::number(ManyTables));
}

// The status line names each table and column a drop carries, and the
// status bar is painted at a person's pace: far fewer times than there are
// objects. The
// line paints itself, so the carrying lets nothing else that waits for the
// event loop run meanwhile.
void tst_modDragAndDrop::aDropOfManyTablesPaintsTheStatusAtAPersonsPace()
{
    MakeManyTables();
    mdiMain &main = session_->Main();
    int arrived = 0;
    session_->prompt.Answer(2, [&] { QMetaObject::invokeMethod(&main, [&] { ++arrived; }, Qt::QueuedConnection); });
    for (qsizetype i = 0; i < WarningsDueForManyTables().size(); ++i)
        session_->prompt.Answer(Prompt::Ok);
    bool arrivedWhileCarrying = false;
    StatementObserver::Watch([&](const QString &) {
        if (arrived > 0 && main.StatusText().startsWith(QLatin1String("Processing ")))
            arrivedWhileCarrying = true;
    });
    const PaintCounter paints(main.statusBar());
    const bool dropped = Drop(Key(src_, "DB=" + src_ + ":db=BIG:"), Key(dst_));
    StatementObserver::Watch({});
    QVERIFY(dropped);

    QVERIFY(!arrivedWhileCarrying);
    QCOMPARE(d_->Value("SELECT COUNT(*) FROM KX_TABLE WHERE DATABASE_NAME = 'BIG'"), QString::number(ManyTables));
    QVERIFY2(paints.paints >= 1 && paints.paints <= ManyTables / 20, qPrintable(QString::number(paints.paints)));
    QCOMPARE(main.StatusText(), "Ready");
    QTRY_COMPARE(arrived, 1);
}

// Each table of a drop is written by its own change, the slow part of its
// run: while the change's rows are sent, the line names that table or a
// column of it, and "Ready" is painted only once the last table is done.
void tst_modDragAndDrop::aDropOfTablesNamesEachWhileItIsWritten()
{
    s_->ExecScript("INSERT INTO KX_DB VALUES ('THREE', '/data/three', 'DISAM', '', '', '', 'THREE');"
                   "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) VALUES "
                   "('THREE', 'T1', 'CUSTOMER'), ('THREE', 'T2', 'CUSTOMER'), ('THREE', 'T3', 'CUSTOMER');"
                   "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
                   "SELECT 'THREE', TABLE_NAME, 1, TABLE_NAME || '_NO', 'CUST_NO' FROM KX_TABLE "
                   "WHERE DATABASE_NAME = 'THREE' UNION ALL "
                   "SELECT 'THREE', TABLE_NAME, 2, TABLE_NAME || '_CITY', 'CITY' FROM KX_TABLE "
                   "WHERE DATABASE_NAME = 'THREE';");
    session_->prompt.Answer(2);
    QLabel *label = session_->Main().findChild<QLabel *>(QStringLiteral("Status"));
    QVERIFY(label);
    bool dropped = false;
    QStringList paints;
    QList<std::pair<QString, QString>> atWrites;
    {
        PaintedStatus status(label, [](const QString &sql) { return sql.startsWith("INSERT INTO KX_TABLE"); });
        dropped = Drop(Key(src_, "DB=" + src_ + ":db=THREE:TA=THREE:"), Key(dst_, "DB=" + dst_ + ":db=O'HARA:"));
        paints = status.paints;
        atWrites = status.atStatements;
    }
    QVERIFY(dropped);

    QCOMPARE(session_->responder.Errors().size(), 0);
    QCOMPARE(d_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'O''HARA' AND TABLE_NAME LIKE 'T_'"),
             "6");
    QCOMPARE(atWrites.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString table = QStringLiteral("T%1").arg(i + 1);
        const QString painted = atWrites.at(i).second;
        QVERIFY2(painted == "Processing Table '" + table + "'" || painted.startsWith("Processing Column '" + table + "_"),
                 qPrintable(table + ": " + painted));
    }
    // The line ends on "Ready", painted after the last table.
    QVERIFY2(paints.indexOf("Ready") == -1 || paints.indexOf("Ready") == paints.size() - 1,
             qPrintable(paints.join(" | ")));
    QCOMPARE(session_->Main().StatusText(), "Ready");
}

void tst_modDragAndDrop::aDropOfManyTablesAsksTheTargetABatchOfFilesAtATime_data()
{
    // Keys under the data source, %1 naming it.
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("onto");
    QTest::newRow("a database") << "DB=%1:db=BIG:" << "";
    QTest::newRow("the Tables folder of a database") << "DB=%1:db=BIG:TA=BIG:" << "DB=%1:db=MÜNCHEN:";
}

// The tables a drop carries ask the target about their files and those
// files' fields one after the other: the target answers a batch of 500
// files with one read of each, never one read per file.
void tst_modDragAndDrop::aDropOfManyTablesAsksTheTargetABatchOfFilesAtATime()
{
    QFETCH(QString, dragged);
    QFETCH(QString, onto);
    MakeManyTables();
    session_->prompt.Answer(2);
    for (qsizetype i = 0; i < WarningsDueForManyTables().size(); ++i)
        session_->prompt.Answer(Prompt::Ok);
    // A read of the target's files or fields that names a file the tables
    // stand on: the window reads the target's files for its own panes too.
    const QRegularExpression filesAsked("\\bFROM KX_FILE\\b.*'BF\\d{4}'"),
        fieldsAsked("\\bFROM KX_FIELD\\b.*'BF\\d{4}'");
    int filesRead = 0, fieldsRead = 0;
    StatementObserver::Watch([&](const QString &sql) {
        filesRead += sql.contains(filesAsked) ? 1 : 0;
        fieldsRead += sql.contains(fieldsAsked) ? 1 : 0;
    });
    const bool dropped = Drop(Key(src_, dragged.replace("%1", src_)), Key(dst_, onto.replace("%1", dst_)));
    StatementObserver::Watch({});
    QVERIFY(dropped);

    QCOMPARE(session_->responder.Errors().size(), 0);
    QCOMPARE(d_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE TABLE_NAME LIKE 'T____'"), QString::number(ManyTables));
    const int batches = (ManyTables + 499) / 500;
    QCOMPARE(filesRead, batches);
    QCOMPARE(fieldsRead, batches);
}

void tst_modDragAndDrop::aDropOfManyTablesReadsEachTablesRowsOnce_data()
{
    // Keys under the data source, %1 naming it.
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("onto");
    QTest::addColumn<int>("action");
    QTest::newRow("a database, copied") << "DB=%1:db=BIG:" << "" << 2;
    QTest::newRow("the Tables folder of a database, copied") << "DB=%1:db=BIG:TA=BIG:" << "DB=%1:db=MÜNCHEN:" << 2;
    QTest::newRow("the Tables folder of a database, moved") << "DB=%1:db=BIG:TA=BIG:" << "DB=%1:db=MÜNCHEN:" << 1;
}

// The columns and privileges of the tables a drop carries are read from the
// source once: a table carried on its own (each table of a Tables folder,
// with a read transaction of its own) reads its own rows by its name, and
// a database reads those of a batch of its tables at a time. No read of
// many tables' rows serves one table alone.
void tst_modDragAndDrop::aDropOfManyTablesReadsEachTablesRowsOnce()
{
    QFETCH(QString, dragged);
    QFETCH(QString, onto);
    QFETCH(int, action);
    MakeManyTables();
    s_->Exec("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) "
             "SELECT 'BIG', TABLE_NAME, 'CLERK' FROM KX_TABLE WHERE DATABASE_NAME = 'BIG'");
    const QString rows = "SELECT TABLE_NAME, COLUMN_NAME FROM KX_COLUMN WHERE DATABASE_NAME = '%1' UNION ALL "
                         "SELECT TABLE_NAME, USER_NAME FROM KX_TBLPRV WHERE DATABASE_NAME = '%1' ORDER BY 1, 2";
    session_->prompt.Answer(action);
    for (qsizetype i = 0; i < WarningsDueForManyTables().size(); ++i)
        session_->prompt.Answer(Prompt::Ok);
    // The source's reads of the rows below BIG's tables: every column of
    // them, where the target is asked only for the columns its tests need.
    const QRegularExpression belowBig("^SELECT \\* FROM (KX_COLUMN|KX_TBLPRV) WHERE DATABASE_NAME = 'BIG'"),
        ofOneTable("TABLE_NAME = '(T\\d{4})'");
    QHash<QString, int> byTable;
    QHash<QString, int> wider;
    StatementObserver::Watch([&](const QString &sql) {
        const QRegularExpressionMatch below = belowBig.match(sql);
        if (!below.hasMatch())
            return;
        const QRegularExpressionMatch one = ofOneTable.match(sql);
        if (one.hasMatch())
            ++byTable[below.captured(1) + ' ' + one.captured(1)];
        else
            ++wider[below.captured(1)];
    });
    const bool dropped = Drop(Key(src_, dragged.replace("%1", src_)), Key(dst_, onto.replace("%1", dst_)));
    StatementObserver::Watch({});
    QVERIFY(dropped);

    QCOMPARE(session_->responder.Errors().size(), 0);
    const QString database = onto.isEmpty() ? "BIG" : "MÜNCHEN";
    const QString ofMany = " WHERE DATABASE_NAME = '" + database + "' AND TABLE_NAME LIKE 'T____'";
    QCOMPARE(d_->Value("SELECT COUNT(*) FROM KX_COLUMN" + ofMany), QString::number(ManyTables));
    QCOMPARE(d_->Value("SELECT COUNT(*) FROM KX_TBLPRV" + ofMany), QString::number(ManyTables));
    QCOMPARE(s_->Rows(rows.arg("BIG")).isEmpty(), action == frmMoveCopy::Move);
    const int batches = (ManyTables + TransferListing::RowsPerBatch - 1) / TransferListing::RowsPerBatch;
    for (const QString &table : {QStringLiteral("KX_COLUMN"), QStringLiteral("KX_TBLPRV")})
        QVERIFY2(wider.value(table) <= batches, qPrintable(table + ": " + QString::number(wider.value(table))));
    for (auto read = byTable.cbegin(); read != byTable.cend(); ++read)
        QVERIFY2(read.value() == 1, qPrintable(read.key() + ": " + QString::number(read.value())));
}

// A Databases folder dropped on another data source lists the tables of
// each database it carries once: the same statement that finds where their
// batches end holds the rows of a database of no more tables than a batch.
// What it read of the target for a database it has carried is let go.
void tst_modDragAndDrop::theDatabasesFolderListsEachDatabasesTablesOnce()
{
    constexpr int Databases = 30;
    const QString from = "LISTFROM" + QString::number(counter), onto = "LISTONTO" + QString::number(counter);
    DirectCatalog source(TestFixture::AddDataSource(from, TestFixture::Catalog::Empty));
    DirectCatalog target(TestFixture::AddDataSource(onto, TestFixture::Catalog::Empty));
    source.ExecScript(QString("WITH RECURSIVE t(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM t WHERE i < %1) "
                              "INSERT INTO KX_DB (DATABASE_NAME, REMARKS) SELECT 'D' || i, 'r' || i FROM t;"
                              "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) "
                              "SELECT DATABASE_NAME, 'T1', 'SHARED' FROM KX_DB UNION ALL "
                              "SELECT DATABASE_NAME, 'T2', 'SHARED' FROM KX_DB;"
                              "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, "
                              "FIELD_NAME) SELECT DATABASE_NAME, TABLE_NAME, 1, 'C1', 'X' FROM KX_TABLE;"
                              "INSERT INTO KX_USER (USER_NAME) VALUES ('CLERK');"
                              "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) "
                              "SELECT DATABASE_NAME, TABLE_NAME, 'CLERK' FROM KX_TABLE;"
                              "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME) SELECT 'CLERK', DATABASE_NAME "
                              "FROM KX_DB;")
                          .arg(Databases));
    target.ExecScript("INSERT INTO KX_FILE (FILE_NAME) VALUES ('SHARED');"
                      "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME) VALUES ('SHARED', 'X');"
                      "INSERT INTO KX_USER (USER_NAME) VALUES ('CLERK');");
    const QString listed = "SELECT DATABASE_NAME, TABLE_NAME FROM KX_TABLE ORDER BY 1, 2";
    const QStringList before = source.Rows(listed);
    // The source's reads of a database's tables, by their name or every
    // column: the target is asked only for the columns its tests need.
    const QRegularExpression tablesOf("^SELECT (\\* |TABLE_NAME[ ,]).*FROM KX_TABLE WHERE DATABASE_NAME = '(D\\d+)'");
    QHash<QString, int> listings;
    const auto countListings = [&](const QString &sql) {
        const QRegularExpressionMatch listing = tablesOf.match(sql);
        if (listing.hasMatch() && !sql.contains("TABLE_NAME ="))
            ++listings[listing.captured(2)];
    };
    TransferProtocol protocol(&session_->Main());
    DragItem dragged{{}, "DB", {from}, {}};
    DragItem dropped{{}, "DSN", {onto}, {}};
    int action = frmMoveCopy::Move;
    qsizetype mostHeld = 0;
    StatementObserver::Watch([&](const QString &sql) {
        countListings(sql);
        mostHeld = std::max(mostHeld, protocol.TargetRows().RowsHeld());
    });
    const bool carried = protocol.Collection(TransferFamilies::Databases(), dragged, dropped, action);
    StatementObserver::Watch({});
    QVERIFY(carried);

    QCOMPARE(session_->responder.Errors().size(), 0);
    QCOMPARE(target.Rows(listed), before);
    QVERIFY(source.Rows(listed).isEmpty());
    // The names of the batch of databases, and the few rows of the one
    // database being carried.
    QVERIFY2(mostHeld <= Databases + 10, qPrintable(QString::number(mostHeld)));
    QCOMPARE(listings.size(), Databases);
    for (auto listing = listings.cbegin(); listing != listings.cend(); ++listing)
        QVERIFY2(listing.value() == 1, qPrintable(listing.key() + ": " + QString::number(listing.value())));
}

// A batch of a dropped collection's rows that fails to read, answered Retry,
// is read again: the batch after it is read only once it has been carried,
// and every object arrives.
void tst_modDragAndDrop::aBatchReadTriedAgainReadsTheSameBatch()
{
    const QString from = "RETRYFROM" + QString::number(counter), onto = "RETRYONTO" + QString::number(counter);
    DirectCatalog source(TestFixture::AddDataSource(from, TestFixture::Catalog::Empty));
    DirectCatalog target(TestFixture::AddDataSource(onto, TestFixture::Catalog::Empty));
    source.ExecScript(QString("WITH RECURSIVE t(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM t WHERE i < %1) "
                              "INSERT INTO KX_USER (USER_NAME, REMARKS) SELECT 'U' || i, 'r' || i FROM t;"
                              "CREATE TABLE FAILS_ONCE (N INTEGER);")
                          .arg(ManyObjects));
    const QString listed = "SELECT USER_NAME, REMARKS FROM KX_USER ORDER BY 1";
    const QStringList before = source.Rows(listed);
    // A user of the second batch: its row fails to read while FAILS_ONCE
    // holds a row, from the first read of that batch until the answer.
    const QString second = before.at(TransferListing::RowsPerBatch + 7).section('|', 0, 0);
    UnreadableRows::MakeValues(source, "KX_USER",
                               "USER_NAME = '" + second + "' AND EXISTS (SELECT 1 FROM FAILS_ONCE)", {"USER_NAME"});
    QString secondBatch;
    int secondBatchReads = 0;
    StatementObserver::Watch([&](const QString &sql) {
        if (secondBatch.isEmpty() && sql.startsWith("SELECT * FROM KX_USER") && sql.contains("USER_NAME > ")) {
            secondBatch = sql;
            source.Exec("INSERT INTO FAILS_ONCE VALUES (1)");
        }
        secondBatchReads += sql == secondBatch ? 1 : 0;
    });
    session_->responder.Answer(ErrorResponder::Retry, [&] { source.Exec("DELETE FROM FAILS_ONCE"); });

    TransferProtocol protocol(&session_->Main());
    DragItem dragged{{}, "US", {from}, {}};
    DragItem dropped{{}, "DSN", {onto}, {}};
    int action = frmMoveCopy::Copy;
    const bool carried = protocol.Collection(TransferFamilies::Users(), dragged, dropped, action);
    StatementObserver::Watch({});
    QVERIFY(carried);

    QCOMPARE(session_->responder.Errors().size(), 1);
    QCOMPARE(secondBatchReads, 2);
    QCOMPARE(session_->responder.Unexpected(), 0);
    QCOMPARE(target.Rows(listed), before);
}

void tst_modDragAndDrop::aMoveNamesItsDeletesWhileTheyRun_data()
{
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("onto");
    QTest::newRow("a database") << "DB=%1:db=SALES:" << "";
    QTest::newRow("the Tables folder of a database") << "DB=%1:db=SALES:TA=SALES:" << "DB=%1:db=O'HARA:";
}

// The deletes on its source that end a Move, and their commit, run under a
// line that says so, not under the last object carried; "Ready" follows
// once they have ended.
void tst_modDragAndDrop::aMoveNamesItsDeletesWhileTheyRun()
{
    QFETCH(QString, dragged);
    QFETCH(QString, onto);
    const QStringList sales = s_->Rows(SalesRows);
    session_->prompt.Answer(frmMoveCopy::Move);
    QLabel *label = session_->Main().findChild<QLabel *>(QStringLiteral("Status"));
    QVERIFY(label);
    bool dropped = false;
    QList<std::pair<QString, QString>> atDeletes;
    {
        PaintedStatus status(label, [](const QString &sql) { return sql.startsWith("DELETE FROM"); });
        dropped = Drop(Key(src_, dragged.replace("%1", src_)), Key(dst_, onto.replace("%1", dst_)));
        atDeletes = status.atStatements;
    }
    QVERIFY(dropped);

    QCOMPARE(session_->responder.Errors().size(), 0);
    QVERIFY(s_->Rows(SalesRows) != sales);
    QVERIFY(!atDeletes.isEmpty());
    for (const auto &[sql, painted] : atDeletes)
        QVERIFY2(painted == "Deleting the moved objects from Datasource '" + src_ + "'",
                 qPrintable(sql + ": " + painted));
    QCOMPARE(session_->Main().StatusText(), "Ready");
}

void tst_modDragAndDrop::aTransferWritesManyRowsToAStatement_data()
{
    QTest::addColumn<QString>("transactions");
    QTest::newRow("in one transaction") << "1";
    QTest::newRow("without transactions") << "0";
}

// Inside a transaction the copied rows go many to an INSERT; without one
// each is written as it is copied, so that a failure keeps those before it.
void tst_modDragAndDrop::aTransferWritesManyRowsToAStatement()
{
    QFETCH(QString, transactions);
    Store("CatalogChange", "Transactions", transactions);
    s_->ExecScript("INSERT INTO KX_DB VALUES ('WIDE', '/data/x', 'DISAM', '', '', '', 'WIDE');"
                   "WITH RECURSIVE t(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM t WHERE i < 10) "
                   "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) SELECT 'WIDE', 'T' || i, 'CUSTOMER' "
                   "FROM t;"
                   "WITH RECURSIVE c(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM c WHERE j < 50) "
                   "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
                   "SELECT 'WIDE', TABLE_NAME, j, 'C' || j, 'CUST_NO' FROM KX_TABLE, c WHERE DATABASE_NAME = 'WIDE';"
                   "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, REMARKS) "
                   "SELECT 'WIDE', TABLE_NAME, 'CLERK', 'x' FROM KX_TABLE WHERE DATABASE_NAME = 'WIDE';");
    const QString wide = "SELECT * FROM %1 WHERE DATABASE_NAME = 'WIDE' ORDER BY 1, 2, 3, 4";
    const int rows = 1 + 10 + 500 + 10;
    session_->prompt.Answer(2);
    int inserts = 0;
    StatementObserver::Watch([&](const QString &sql) {
        if (sql.trimmed().startsWith("INSERT", Qt::CaseInsensitive))
            ++inserts;
    });
    const bool dropped = Drop(Key(src_, "DB=" + src_ + ":db=WIDE:"), Key(dst_));
    StatementObserver::Watch({});
    QVERIFY(dropped);
    for (const char *table : {"KX_DB", "KX_TABLE", "KX_COLUMN", "KX_TBLPRV"})
        QCOMPARE(d_->Rows(wide.arg(table)), s_->Rows(wide.arg(table)));
    if (transactions == "1")
        QVERIFY2(inserts * 10 < rows, qPrintable(QString::number(inserts)));
    else
        QCOMPARE(inserts, rows);
}

void tst_modDragAndDrop::aRowRefusedIsShownBeforeTheNextQuestion_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("collection");
    QTest::addColumn<int>("askedBefore");
    QTest::addColumn<QString>("status");
    // The column goes before the warning about a later one; the privilege
    // is the last row copied, written as the database's change ends.
    const QString column = "NEW.COLUMN_NAME = 'CREDIT'";
    const QString privilege = "NEW.TABLE_NAME = 'ORDERS' AND NEW.USER_NAME = 'CLERK'";
    const int ignore = ErrorResponder::Ignore;
    const int retry = ErrorResponder::Retry;
    QTest::newRow("column refused, ignored") << "KX_COLUMN" << column << "RAISE(ABORT, 'refused')" << ignore
                                             << "modDragAndDrop.DragColumnToTable"
                                             << "modDragAndDrop.DragColumnsToTable" << 1
                                             << "Processing Column 'CREDIT'";
    QTest::newRow("column refused once, retried") << "KX_COLUMN" << column << "RAISE(FAIL, 'refused')" << retry
                                                  << "modDragAndDrop.DragColumnToTable"
                                                  << "modDragAndDrop.DragColumnsToTable" << 1
                                             << "Processing Column 'CREDIT'";
    QTest::newRow("privilege refused, ignored") << "KX_TBLPRV" << privilege << "RAISE(ABORT, 'refused')" << ignore
                                                << "modDragAndDrop.DragTBLPRVToTable"
                                                << "modDragAndDrop.DragTBLPRVsToTable" << 2
                                                << "Processing User 'CLERK'";
    QTest::newRow("privilege refused once, retried")
        << "KX_TBLPRV" << privilege << "RAISE(FAIL, 'refused')" << retry << "modDragAndDrop.DragTBLPRVToTable"
        << "modDragAndDrop.DragTBLPRVsToTable" << 2 << "Processing User 'CLERK'";
}

// Rows copied before a question are written before it is asked: a row the
// target refuses is shown first, with its own INSERT, under the procedures
// that copied it and with the status line naming its object, and once
// ignored nothing more is asked and nothing stays. Retried and written, the
// transfer goes on, and the status line names each object as it is asked
// about.
void tst_modDragAndDrop::aRowRefusedIsShownBeforeTheNextQuestion()
{
    QFETCH(QString, table);
    QFETCH(QString, refused);
    QFETCH(QString, refusal);
    QFETCH(int, answer);
    QFETCH(QString, routine);
    QFETCH(QString, collection);
    QFETCH(int, askedBefore);
    QFETCH(QString, status);
    // OPENED's warning is the question after CREDIT's row and before the
    // privilege's.
    d_->Exec(WithoutOpened);
    d_->ExecScript("CREATE TABLE REFUSALS (N INTEGER);"
                   "CREATE TRIGGER refuse BEFORE INSERT ON " + table + " WHEN " + refused +
                   " AND NOT EXISTS (SELECT 1 FROM REFUSALS) BEGIN INSERT INTO REFUSALS VALUES (1); SELECT " +
                   refusal + "; END;");
    const QStringList sales = s_->Rows(SalesRows);
    const QStringList target = d_->Rows(SalesRows);
    session_->prompt.Answer(2);
    QString statusAtTheWarning;
    if (answer == ErrorResponder::Retry || askedBefore == 2)
        session_->prompt.Answer(Prompt::Ok, [&] { statusAtTheWarning = session_->Main().StatusText(); });
    QStringList stack;
    qsizetype asked = -1;
    QString statusAtTheError;
    session_->responder.Answer(answer, [&] {
        stack = CallStack::Instance().Entries();
        asked = session_->prompt.Questions().size();
        statusAtTheError = session_->Main().StatusText();
    });
    QVERIFY(Drop(Key(src_, "DB=" + src_ + ":db=SALES:"), Key(dst_)));

    QCOMPARE(session_->responder.Errors().size(), 1);
    const ScriptedResponder::Shown &shown = session_->responder.Errors().first();
    QCOMPARE(shown.routine, routine);
    QVERIFY2(shown.additional.startsWith("INSERT INTO " + table), qPrintable(shown.additional));
    QVERIFY(shown.shownDescription.contains("refused"));
    QCOMPARE(asked, askedBefore);
    QCOMPARE(stack.value(0), routine);
    QVERIFY(stack.contains(collection));
    QVERIFY(stack.contains("modDragAndDrop.DragDBToDSN"));
    QCOMPARE(statusAtTheError, status);
    if (!statusAtTheWarning.isEmpty())
        QCOMPARE(statusAtTheWarning, "Processing Column 'OPENED'");
    QCOMPARE(session_->Main().StatusText(), "Ready");
    if (answer == ErrorResponder::Ignore) {
        QCOMPARE(Questions(session_->prompt).size(), askedBefore);
        QCOMPARE(d_->Rows(SalesRows), target);
    } else {
        QCOMPARE(Questions(session_->prompt).size(), 2);
        QVERIFY(Questions(session_->prompt).last().startsWith("WARNING - The Column 'OPENED'"));
        QCOMPARE(d_->Rows(SalesRows), sales);
    }
}

void tst_modDragAndDrop::aNameIsTakenInAnyCase_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<bool>("refused");
    QTest::newRow("another case") << "orders" << true;
    QTest::newRow("the same name") << "ORDERS" << true;
    QTest::newRow("another name") << "ORDERS2" << false;
}

// The target's names are looked up as the tree tells names apart: a name
// is taken by the same name in any letter case.
void tst_modDragAndDrop::aNameIsTakenInAnyCase()
{
    QFETCH(QString, held);
    QFETCH(bool, refused);
    d_->Exec("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) VALUES ('MÜNCHEN', '" + held +
             "', 'ORDERS')");
    session_->prompt.Answer(2);
    if (refused)
        session_->prompt.Answer(Prompt::Ok);
    // Run without the tree, whose keys are no catalog's names.
    TransferProtocol protocol(&session_->Main());
    Database *target = nullptr;
    QCOMPARE(protocol.Item(TransferFamilies::Tables(), DragItem{{}, "ta", {src_, "SALES", "ORDERS"}, {}},
                           DragItem{{}, "db", {dst_, "MÜNCHEN"}, {}}, -1, nullptr, target),
             !refused);

    const QStringList asked = Questions(session_->prompt);
    QCOMPARE(asked.size(), refused ? 2 : 1);
    if (refused)
        QCOMPARE(asked.last(), "Database 'MÜNCHEN' in Datasource '" + dst_ + "' already contains a Table called 'ORDERS'!");
    QCOMPARE(d_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'MÜNCHEN' AND TABLE_NAME = 'ORDERS'"),
             refused ? "0" : "4");
    QCOMPARE(d_->Value("SELECT COUNT(*) FROM KX_TABLE WHERE DATABASE_NAME = 'MÜNCHEN' AND TABLE_NAME = '" + held + "'"),
             "1");
}

void tst_modDragAndDrop::aTwinInAnotherCaseIsRefused_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("onto");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("refusal");
    // Keys and texts name the data sources as {src} and {dst}.
    const QString src = QStringLiteral("DSN={src}:");
    const QString dst = QStringLiteral("DSN={dst}:");
    const QString sales = src + "DB={src}:db=SALES:";
    const QString munich = dst + "DB={dst}:db=MÜNCHEN:";
    const QString in = QStringLiteral("Datasource '{dst}'");
    // The table of another tool's catalog, written in a case of its own.
    QTest::newRow("a table")
        << "UPDATE KX_TABLE SET TABLE_NAME = 'Orders' WHERE TABLE_NAME = 'ORDERS';"
           "UPDATE KX_COLUMN SET TABLE_NAME = 'Orders' WHERE TABLE_NAME = 'ORDERS';"
           "UPDATE KX_TBLPRV SET TABLE_NAME = 'Orders' WHERE TABLE_NAME = 'ORDERS';"
        << "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) VALUES ('MÜNCHEN', 'ORDERS', 'ORDERS');"
        << sales + "TA=SALES:ta=Orders:" << munich << munich + "TA=MÜNCHEN:"
        << "Database 'MÜNCHEN' in " + in + " already contains a Table called 'Orders'!";
    QTest::newRow("a database") << QString() << "INSERT INTO KX_DB (DATABASE_NAME) VALUES ('Sales');" << sales << dst
                                << dst + "DB={dst}:" << in + " already contains a Database called 'SALES'!";
    QTest::newRow("a file") << "INSERT INTO KX_FILE (FILE_NAME) VALUES ('LÖG');"
                            << "INSERT INTO KX_FILE (FILE_NAME) VALUES ('lög');" << src + "FI={src}:fi=LÖG:" << dst
                            << dst + "FI={dst}:" << in + " already contains a File called 'LÖG'!";
    QTest::newRow("a field") << QString()
                             << "INSERT INTO KX_FILE (FILE_NAME) VALUES ('LEER');"
                                "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) "
                                "VALUES ('LEER', 1, 'City', 0, 10);"
                             << src + "FI={src}:fi=CUSTOMER:FD=CUSTOMER:fd=CITY:" << dst + "FI={dst}:fi=LEER:"
                             << dst + "FI={dst}:fi=LEER:FD=LEER:"
                             << in + ", File 'LEER' already contains a field called  'CITY'!";
    QTest::newRow("a column") << QString()
                              << "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) "
                                 "VALUES ('MÜNCHEN', 'LEER', 'ORDERS');"
                                 "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, "
                                 "FIELD_NAME, COLUMN_TYPE) VALUES ('MÜNCHEN', 'LEER', 9, 'Amount', 'AMOUNT', 0);"
                              << sales + "TA=SALES:ta=ORDERS:CO=ORDERS:co=AMOUNT:" << munich + "TA=MÜNCHEN:ta=LEER:"
                              << munich + "TA=MÜNCHEN:ta=LEER:CO=LEER:"
                              << in + ", Table 'LEER', already contains a Column called 'AMOUNT'.";
    QTest::newRow("a user") << "INSERT INTO KX_USER (USER_NAME) VALUES ('Zoë');"
                            << "INSERT INTO KX_USER (USER_NAME) VALUES ('ZOË');" << src + "US={src}:us=Zoë:" << dst
                            << dst + "US={dst}:" << in + " already contains a User called 'Zoë'!";
    QTest::newRow("a database privilege")
        << QString()
        << "DELETE FROM KX_DBPRV WHERE DATABASE_NAME = 'MÜNCHEN' AND USER_NAME = 'CLERK';"
           "INSERT INTO KX_DBPRV (DATABASE_NAME, USER_NAME) VALUES ('MÜNCHEN', 'Clerk');"
        << sales + "DBPRV=SALES:dbprv=CLERK:" << munich << munich + "DBPRV=MÜNCHEN:"
        << in + ", Database 'MÜNCHEN' already contains a User Database Privilege for User 'CLERK'!";
    QTest::newRow("a table privilege")
        << QString()
        << "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) VALUES ('MÜNCHEN', 'KUNDEN', 'Clerk');"
        << sales + "TA=SALES:ta=ORDERS:TBLPRV=ORDERS:tblprv=CLERK:" << munich + "TA=MÜNCHEN:ta=KUNDEN:"
        << munich + "TA=MÜNCHEN:ta=KUNDEN:TBLPRV=KUNDEN:"
        << in + ", Database 'MÜNCHEN', Table 'KUNDEN' contains a User Table Privilege for User 'CLERK'!";
}

// An object dropped where an object of the same name in another letter case
// stands is refused as its twin would be: written beside it, the two would
// be one node to the tree, whose every refresh would then fail.
void tst_modDragAndDrop::aTwinInAnotherCaseIsRefused()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, from);
    QFETCH(QString, onto);
    QFETCH(QString, folder);
    QFETCH(QString, refusal);
    const auto placed = [this](QString text) { return text.replace("{src}", src_).replace("{dst}", dst_); };
    if (!source.isEmpty())
        s_->ExecScript(source);
    d_->ExecScript(target);
    const QStringList before = s_->Dump() + d_->Dump();
    session_->prompt.Answer(2);
    session_->prompt.Answer(Prompt::Ok);
    QVERIFY(Drop(placed(from), placed(onto)));

    const QStringList asked = Questions(session_->prompt);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.last(), placed(refusal));
    QCOMPARE(s_->Dump() + d_->Dump(), before);
    // The target's folder reads its rows again as it always could.
    TreeSync::RefreshFolder(placed(folder));
    QVERIFY(tree()->Find(placed(folder)));
    QCOMPARE(session_->responder.Errors().size(), 0);
}

namespace {

// The databases of a fresh catalog whose names compare without case: BIG,
// of more tables than a batch, T00000 to T00500, of three columns C0, C1,
// C2 and a privilege each, on the file CUSTOMER and its field X; and
// LITTLE, of one table. The file FBIG has three fields F0, F1, F2.
constexpr int TablesOfBig = TransferListing::RowsPerBatch + 1;

QString WithoutCaseSource()
{
    return QString("DELETE FROM KX_COLUMN WHERE DATABASE_NAME = 'KX'; DELETE FROM KX_TABLE WHERE DATABASE_NAME = 'KX';"
                   "DELETE FROM KX_DBPRV WHERE DATABASE_NAME = 'KX'; DELETE FROM KX_DB;"
                   "INSERT INTO KX_DB (DATABASE_NAME, REMARKS) VALUES ('BIG', 'Many tables'), ('LITTLE', 'One');"
                   "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, REMARKS) VALUES ('ADMIN', 'BIG', 'All of it');"
                   "WITH RECURSIVE t(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM t WHERE i < %1) "
                   "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME, REMARKS) "
                   "SELECT 'BIG', 'T' || substr('0000' || i, -5), 'CUSTOMER', 'r' || i FROM t;"
                   "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) VALUES ('LITTLE', 'L1', 'CUSTOMER');"
                   "WITH RECURSIVE c(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM c WHERE j < 2) "
                   "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, "
                   "REMARKS) SELECT DATABASE_NAME, TABLE_NAME, j + 1, 'C' || j, 'X', TABLE_NAME || '.' || j "
                   "FROM KX_TABLE, c WHERE DATABASE_NAME IN ('BIG', 'LITTLE');"
                   "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, REMARKS) "
                   "SELECT DATABASE_NAME, TABLE_NAME, 'CLERK', TABLE_NAME FROM KX_TABLE "
                   "WHERE DATABASE_NAME IN ('BIG', 'LITTLE');"
                   "INSERT INTO KX_FILE (FILE_NAME, REMARKS) VALUES ('FBIG', 'Three fields');"
                   "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) "
                   "VALUES ('FBIG', 1, 'F0', 0, 4), ('FBIG', 2, 'F1', 4, 4), ('FBIG', 3, 'F2', 8, 4);")
        .arg(TablesOfBig - 1);
}

// The target holds the file and field the columns name, and the user of
// the privileges, all of them under other capitals.
const QString WithoutCaseTarget = QStringLiteral(
    "UPDATE KX_FIELD SET FILE_NAME = 'customer' WHERE FILE_NAME = 'CUSTOMER';"
    "UPDATE KX_FILE SET FILE_NAME = 'customer' WHERE FILE_NAME = 'CUSTOMER';"
    "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) VALUES ('customer', 9, 'x', 0, 4);"
    "UPDATE KX_USER SET USER_NAME = 'clerk' WHERE USER_NAME = 'CLERK';");

// The rows a catalog holds under a database, as "=" finds them there, each
// row under the names of its table's row and its database's: what a drop
// of the database carries. The rows written in the target are read as
// they are (byRow), so that each shows the names it was written under.
QString UnderDatabase(const QString &database, bool byRow)
{
    const QString is = " = '" + database + "'";
    if (byRow)
        return "SELECT 'D', DATABASE_NAME, REMARKS, '', '', '' FROM KX_DB WHERE DATABASE_NAME" + is +
               " UNION ALL SELECT 'T', DATABASE_NAME, TABLE_NAME, FILE_NAME, REMARKS, '' FROM KX_TABLE "
               "WHERE DATABASE_NAME" + is +
               " UNION ALL SELECT 'C', DATABASE_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_NUMBER, REMARKS FROM KX_COLUMN "
               "WHERE DATABASE_NAME" + is +
               " UNION ALL SELECT 'P', DATABASE_NAME, TABLE_NAME, USER_NAME, REMARKS, '' FROM KX_TBLPRV "
               "WHERE DATABASE_NAME" + is;
    const QString named = "'" + database + "'";
    return "SELECT 'D', " + named + ", REMARKS, '', '', '' FROM KX_DB WHERE DATABASE_NAME" + is +
           " UNION ALL SELECT 'T', " + named + ", TABLE_NAME, FILE_NAME, REMARKS, '' FROM KX_TABLE "
           "WHERE DATABASE_NAME" + is +
           " UNION ALL SELECT 'C', " + named + ", t.TABLE_NAME, c.COLUMN_NAME, c.COLUMN_NUMBER, c.REMARKS "
           "FROM KX_COLUMN c JOIN KX_TABLE t ON t.DATABASE_NAME = c.DATABASE_NAME AND t.TABLE_NAME = c.TABLE_NAME "
           "WHERE c.DATABASE_NAME" + is +
           " UNION ALL SELECT 'P', " + named + ", t.TABLE_NAME, p.USER_NAME, p.REMARKS, '' "
           "FROM KX_TBLPRV p JOIN KX_TABLE t ON t.DATABASE_NAME = p.DATABASE_NAME AND t.TABLE_NAME = p.TABLE_NAME "
           "WHERE p.DATABASE_NAME" + is;
}

// The same for the file FBIG.
QString UnderFile(bool byRow)
{
    return QString("SELECT 'F', FILE_NAME, REMARKS, '', '' FROM KX_FILE WHERE FILE_NAME = 'FBIG' "
                   "UNION ALL SELECT 'D', %1, FIELD_NAME, FIELD_NUMBER, OFFSET FROM KX_FIELD WHERE FILE_NAME = 'FBIG'")
        .arg(byRow ? "FILE_NAME" : "'FBIG'");
}

QStringList Sorted(QStringList rows)
{
    rows.sort();
    return rows;
}

}

void tst_modDragAndDrop::aDropFromADataSourceThatIgnoresCaseTakesAllItFinds_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QString>("otherCapitals");
    QTest::addColumn<int>("action");
    // Rows another tool wrote under the names of what they belong to in
    // other capitals, %1 naming a table: the first, a middle and the last
    // row below it, its privilege, and its own row, which names its
    // database. The tables: the first of a batch, one inside it, and the
    // last.
    const QList<std::pair<const char *, QString>> ofTables{
        {"first column", "UPDATE KX_COLUMN SET TABLE_NAME = lower(TABLE_NAME) WHERE TABLE_NAME = '%1' "
                         "AND COLUMN_NAME = 'C0'"},
        {"middle column", "UPDATE KX_COLUMN SET TABLE_NAME = lower(TABLE_NAME) WHERE TABLE_NAME = '%1' "
                          "AND COLUMN_NAME = 'C1'"},
        {"last column", "UPDATE KX_COLUMN SET TABLE_NAME = lower(TABLE_NAME) WHERE TABLE_NAME = '%1' "
                        "AND COLUMN_NAME = 'C2'"},
        {"privilege", "UPDATE KX_TBLPRV SET TABLE_NAME = lower(TABLE_NAME) WHERE TABLE_NAME = '%1'"},
        {"its database", "UPDATE KX_TABLE SET DATABASE_NAME = lower(DATABASE_NAME) WHERE TABLE_NAME = '%1'"},
    };
    const QList<std::pair<const char *, QString>> places{
        {"first", "T00000"}, {"inside", "T00250"}, {"last", Numbered("T0", TransferListing::RowsPerBatch - 1)}};
    const QList<std::pair<const char *, int>> actions{{"copy", frmMoveCopy::Copy}, {"move", frmMoveCopy::Move}};
    for (const char *dropped : {"database", "databases folder"})
        for (const auto &[action, answer] : actions)
            for (const auto &[child, statement] : ofTables)
                for (const auto &[place, table] : places)
                    QTest::addRow("%s, %s, %s of the %s table", dropped, action, child, place)
                        << dropped << QString(statement).arg(table) << answer;
    for (const auto &[action, answer] : actions)
        for (const char *field : {"F0", "F1", "F2"})
            QTest::addRow("file, %s, field %s", action, field)
                << "file"
                << QString("UPDATE KX_FIELD SET FILE_NAME = 'fbig' WHERE FILE_NAME = 'FBIG' AND FIELD_NAME = '%1'")
                       .arg(field)
                << answer;
}

// Another tool wrote rows below an object under its name in other capitals,
// on a data source whose "=" ignores case: to the data source they are the
// object's, and they travel with it, under the names it travels with. A
// Move leaves nothing of it behind, and the target's checks find what the
// target's data source finds, so that nothing is asked but Move or Copy.
void tst_modDragAndDrop::aDropFromADataSourceThatIgnoresCaseTakesAllItFinds()
{
    QFETCH(QString, dropped);
    QFETCH(QString, otherCapitals);
    QFETCH(int, action);
    // The fresh catalog is the source, the demo catalog the target.
    const QString from = bare_, onto = dst_;
    DirectCatalog &source = *n_, &target = *d_;
    for (const QString &dataSource : {from, onto})
        NamesWithoutCase::Make(TestFixture::Folder() + "/" + dataSource + ".db");
    source.ExecScript(WithoutCaseSource());
    source.Exec(otherCapitals);
    target.ExecScript(WithoutCaseTarget);
    // The window learns how the data sources compare names as it connects.
    ReopenWindow();
    const bool file = dropped == "file";
    const QStringList objects = file ? QStringList{"FBIG"}
                                : dropped == "database" ? QStringList{"BIG"}
                                                        : QStringList{"BIG", "LITTLE"};
    const auto under = [&](DirectCatalog &catalog, bool byRow) {
        QStringList rows;
        for (const QString &object : objects)
            rows += catalog.Rows(file ? UnderFile(byRow) : UnderDatabase(object, byRow));
        return Sorted(rows);
    };
    const QStringList carried = under(source, false);
    QCOMPARE(carried.size(), file ? 4 : 1 + TablesOfBig * 5 + (objects.size() > 1 ? 6 : 0));
    const QStringList little = source.Rows(UnderDatabase("LITTLE", false));
    session_->prompt.Answer(action);

    QVERIFY(Drop(file                     ? Key(from, "FI=" + from + ":fi=FBIG:")
                 : dropped == "database" ? Key(from, "DB=" + from + ":db=BIG:")
                                         : Key(from, "DB=" + from + ":"),
                 Key(onto)));

    QCOMPARE(session_->responder.Errors().size(), 0);
    QCOMPARE(under(target, true), carried);
    QCOMPARE(under(source, false), action == frmMoveCopy::Move ? QStringList{} : carried);
    if (!file && action == frmMoveCopy::Move)
        QCOMPARE(source.Value("SELECT COUNT(*) FROM KX_DBPRV WHERE DATABASE_NAME = 'BIG'"), "0");
    if (dropped == "database")
        QCOMPARE(source.Rows(UnderDatabase("LITTLE", false)), little);
    QCOMPARE(Questions(session_->prompt).size(), 1);
}

void tst_modDragAndDrop::aColumnTravelsFromOrOntoATableInOtherCapitals_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("action");
    const QString column = "UPDATE KX_COLUMN SET TABLE_NAME = 't00250' WHERE TABLE_NAME = 'T00250' "
                           "AND COLUMN_NAME = 'C1'";
    const QString table = "UPDATE KX_TABLE SET DATABASE_NAME = 'o''hara' WHERE TABLE_NAME = 'EMPTY'";
    for (const auto &[name, action] : {std::pair{"copied", int(frmMoveCopy::Copy)}, {"moved", frmMoveCopy::Move}}) {
        QTest::addRow("its row under its table in other capitals, %s", name) << column << "" << action;
        QTest::addRow("onto a table whose row names its database in other capitals, %s", name)
            << "" << table << action;
    }
}

// A column whose row another tool stored under its table's name in other
// capitals, or dropped on a table whose row names its database so, on data
// sources whose "=" ignores case: it travels, under the target's names,
// with nothing asked but Move or Copy.
void tst_modDragAndDrop::aColumnTravelsFromOrOntoATableInOtherCapitals()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(int, action);
    for (const QString &dataSource : {bare_, dst_})
        NamesWithoutCase::Make(TestFixture::Folder() + "/" + dataSource + ".db");
    n_->ExecScript(WithoutCaseSource());
    d_->ExecScript(WithoutCaseTarget + "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) "
                                       "VALUES ('O''HARA', 'EMPTY', 'CUSTOMER');");
    if (!source.isEmpty())
        n_->Exec(source);
    if (!target.isEmpty())
        d_->Exec(target);
    ReopenWindow();
    const QString carried = "SELECT COLUMN_NAME, COLUMN_NUMBER, FIELD_NAME, REMARKS FROM KX_COLUMN "
                            "WHERE DATABASE_NAME = 'BIG' AND TABLE_NAME = 'T00250' AND COLUMN_NAME = 'C1'";
    const QStringList row = n_->Rows(carried);
    QCOMPARE(row.size(), 1);
    session_->prompt.Answer(action);

    QVERIFY(Drop(Key(bare_, "DB=" + bare_ + ":db=BIG:TA=BIG:ta=T00250:CO=T00250:co=C1:"),
                 Key(dst_, "DB=" + dst_ + ":db=O'HARA:TA=O'HARA:ta=EMPTY:")));

    QCOMPARE(session_->responder.Errors().size(), 0);
    QCOMPARE(Questions(session_->prompt).size(), 1);
    QCOMPARE(d_->Rows("SELECT DATABASE_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_NUMBER, FIELD_NAME, REMARKS "
                      "FROM KX_COLUMN WHERE TABLE_NAME = 'EMPTY'"),
             QStringList{"O'HARA|EMPTY|" + row.first()});
    QCOMPARE(n_->Rows(carried), action == frmMoveCopy::Move ? QStringList{} : row);
}

void tst_modDragAndDrop::twinsInOtherCapitalsKeepTheirOwnRows_data()
{
    QTest::addColumn<bool>("database");
    // The database carries ORDERS and refuses its twin, whose name the
    // target then holds in other capitals.
    QTest::newRow("the database") << true;
    QTest::newRow("the twin alone") << false;
}

// On a data source whose "=" tells capitals apart, ORDERS and Orders are
// two tables: each travels with its own columns and privileges alone, and
// a Move takes the one moved alone from the source.
void tst_modDragAndDrop::twinsInOtherCapitalsKeepTheirOwnRows()
{
    QFETCH(bool, database);
    s_->ExecScript("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) VALUES ('SALES', 'Orders', 'ORDERS');"
                   "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
                   "VALUES ('SALES', 'Orders', 1, 'TWIN_NO', 'ORDER_NO');"
                   "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, REMARKS) "
                   "VALUES ('SALES', 'Orders', 'D''ARCY', 'The twin');");
    const auto rows = [](DirectCatalog &catalog, const QString &database, const QString &table) {
        const QString of = " WHERE DATABASE_NAME = '" + database + "' AND TABLE_NAME = '" + table + "'";
        return catalog.Rows("SELECT 'C', COLUMN_NAME, COLUMN_NUMBER, FIELD_NAME FROM KX_COLUMN" + of +
                            " UNION ALL SELECT 'P', USER_NAME, REMARKS, '' FROM KX_TBLPRV" + of + " ORDER BY 1, 2");
    };
    const QString carried = database ? "ORDERS" : "Orders";
    const QString into = database ? "SALES" : "MÜNCHEN";
    const QStringList own = rows(*s_, "SALES", carried);
    QCOMPARE(own.size(), database ? 5 : 2);
    const QStringList source = s_->Dump();
    session_->prompt.Answer(database ? frmMoveCopy::Copy : frmMoveCopy::Move);
    if (database) {
        session_->prompt.Answer(Prompt::Ok);
        session_->prompt.Answer(frmYesToAll::Yes);
    }
    // Run without the tree, which shows one of the twins alone.
    TransferProtocol protocol(&session_->Main());
    Database *target = nullptr;
    if (database)
        QVERIFY(protocol.Item(TransferFamilies::Databases(), DragItem{{}, "db", {src_, "SALES"}, {}},
                              DragItem{{}, "DSN", {dst_}, {}}, frmMoveCopy::AskFirst, nullptr, target));
    else
        QVERIFY(protocol.Item(TransferFamilies::Tables(), DragItem{{}, "ta", {src_, "SALES", "Orders"}, {}},
                              DragItem{{}, "db", {dst_, "MÜNCHEN"}, {}}, frmMoveCopy::AskFirst, nullptr, target));

    QCOMPARE(session_->responder.Errors().size(), 0);
    const QStringList asked = Questions(session_->prompt);
    QCOMPARE(asked.size(), database ? 3 : 1);
    if (database)
        QCOMPARE(asked.at(1), "Database 'SALES' in Datasource '" + dst_ + "' already contains a Table called 'Orders'!");
    QCOMPARE(rows(*d_, into, carried), own);
    if (database) {
        QCOMPARE(d_->Value("SELECT COUNT(*) FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'Orders'"),
                 "0");
        QCOMPARE(s_->Dump(), source);
        return;
    }
    QCOMPARE(rows(*s_, "SALES", "Orders"), QStringList{});
    QCOMPARE(rows(*s_, "SALES", "ORDERS").size(), 5);
}

void tst_modDragAndDrop::aMoveThatLeavesRowsBehindSaysSo_data()
{
    QTest::addColumn<QString>("late");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("onto");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("left");
    // Keys and texts name the data sources as {src} and {dst}.
    const QString stays = "' stays in part: rows below it are still there.";
    QTest::newRow("a file")
        << "CREATE TRIGGER late AFTER DELETE ON KX_FIELD WHEN OLD.FIELD_NAME = 'MESSAGE' BEGIN "
           "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME) VALUES (OLD.FILE_NAME, 99, 'LATE'); END"
        << "DSN={src}:FI={src}:fi=O'BRIEN_LOG:" << "DSN={bare}:"
        << "File 'O'BRIEN_LOG' in Datasource '{bare}' now stands, and File 'O'BRIEN_LOG' in Datasource '{src}" + stays
        << "SELECT FILE_NAME FROM KX_FILE WHERE FILE_NAME = 'O''BRIEN_LOG' UNION ALL "
           "SELECT FIELD_NAME FROM KX_FIELD WHERE FILE_NAME = 'O''BRIEN_LOG'";
    QTest::newRow("a database")
        << "CREATE TRIGGER late AFTER DELETE ON KX_COLUMN WHEN OLD.COLUMN_NAME = 'AMOUNT' BEGIN "
           "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME) "
           "VALUES (OLD.DATABASE_NAME, OLD.TABLE_NAME, 99, 'LATE'); END"
        << "DSN={src}:DB={src}:db=SALES:" << "DSN={dst}:"
        << "Table 'ORDERS' of Database 'SALES' in Datasource '{dst}' now stands, and Table 'ORDERS' of Database "
           "'SALES' in Datasource '{src}" + stays + "\r\nDatabase 'SALES' in Datasource '{dst}' now stands, and "
           "Database 'SALES' in Datasource '{src}" + stays
        << "SELECT DATABASE_NAME FROM KX_DB WHERE DATABASE_NAME = 'SALES' UNION ALL "
           "SELECT TABLE_NAME FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' UNION ALL "
           "SELECT COLUMN_NAME FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' UNION ALL "
           "SELECT USER_NAME FROM KX_TBLPRV WHERE DATABASE_NAME = 'SALES' UNION ALL "
           "SELECT USER_NAME FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES'";
}

// Another tool writes a row below the object while its Move deletes it from
// the source, which then keeps the object's own row: the Move says so at
// its end, as it does for every object it leaves in its source.
void tst_modDragAndDrop::aMoveThatLeavesRowsBehindSaysSo()
{
    QFETCH(QString, late);
    QFETCH(QString, from);
    QFETCH(QString, onto);
    QFETCH(QString, report);
    QFETCH(QString, left);
    s_->Exec(late);
    session_->prompt.Answer(frmMoveCopy::Move);
    session_->prompt.Answer(Prompt::Ok);
    QVERIFY(Drop(Placed(from), Placed(onto)));

    QCOMPARE(session_->responder.Errors().size(), 0);
    const QStringList asked = Questions(session_->prompt);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.last(), Placed("The Move could not be completed.\r\n\r\n" + report));
    QCOMPARE(session_->prompt.Questions().last().buttons, Prompt::OkOnly);
    // What the Move carried is gone from the source; the object's own row
    // and what was written meanwhile are left.
    QCOMPARE(s_->Rows(left), (from.contains("fi=") ? QStringList{"O'BRIEN_LOG", "LATE"}
                                                   : QStringList{"SALES", "ORDERS", "LATE"}));
}

void tst_modDragAndDrop::anObjectThatStaysKeepsAllOfItInItsSource_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("onto");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("travelled");
    // Keys and texts name the data sources as {src} and {dst}.
    const QString archive = QStringLiteral("DSN={src}:DB={src}:db=ARCHIVE:");
    const QString orders = QStringLiteral("Table 'ORDERS_1999' of Database 'ARCHIVE' in Datasource ");
    // The target lacks AUDITOR: ORDERS_1999 stays for its privilege, and
    // the database with it, although CLERK's privilege on it travels after
    // the tables.
    QTest::newRow("a database whose table stays")
        << QString() << archive << "DSN={dst}:"
        << QList<int>{frmMoveCopy::Move, Prompt::Ok, frmYesToAll::Yes, Prompt::Ok}
        << "The Move could not be completed.\r\n\r\n" + orders + "'{dst}' now stands, and " + orders +
               "'{src}' stays whole: its Table Privilege of User 'AUDITOR' could not be moved.\r\nDatabase 'ARCHIVE' "
               "in Datasource '{dst}' now stands, and Database 'ARCHIVE' in Datasource '{src}' stays whole: its "
               "Table 'ORDERS_1999' could not be moved."
        << QStringList{"SELECT USER_NAME FROM KX_DBPRV WHERE DATABASE_NAME = 'ARCHIVE'", "CLERK"};
    // Another tool left a column row of ORDERS_1999 in the target's ARCHIVE:
    // its overwrite refused, the table stays, and so does AUDITOR's
    // privilege on it, although it travels after the columns.
    QTest::newRow("a table whose column overwrite is refused")
        << "INSERT INTO KX_USER (USER_NAME) VALUES ('AUDITOR');"
           "INSERT INTO KX_DB (DATABASE_NAME) VALUES ('ARCHIVE');"
           "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
           "VALUES ('ARCHIVE', 'ORDERS_1999', 2, 'AMOUNT', 'AMOUNT');"
        << archive + "TA=ARCHIVE:ta=ORDERS_1999:" << "DSN={dst}:DB={dst}:db=ARCHIVE:"
        << QList<int>{frmMoveCopy::Move, Prompt::No, frmYesToAll::Yes, Prompt::Ok}
        << "The Move could not be completed.\r\n\r\n" + orders + "'{dst}' now stands, and " + orders +
               "'{src}' stays whole: its Column 'AMOUNT' could not be moved."
        << QStringList{"SELECT USER_NAME FROM KX_TBLPRV WHERE TABLE_NAME = 'ORDERS_1999'", "AUDITOR"};
}

// An object that stays in its source on a Move stays there whole, whatever
// of it travelled, also what travelled after the part that could not.
void tst_modDragAndDrop::anObjectThatStaysKeepsAllOfItInItsSource()
{
    QFETCH(QString, target);
    QFETCH(QString, from);
    QFETCH(QString, onto);
    QFETCH(QList<int>, answers);
    QFETCH(QString, report);
    QFETCH(QStringList, travelled);
    const auto placed = [this](QString text) { return text.replace("{src}", src_).replace("{dst}", dst_); };
    s_->ExecScript("INSERT INTO KX_USER (USER_NAME, REMARKS) VALUES ('AUDITOR', 'Reads the archive');"
                   "INSERT INTO KX_DB (DATABASE_NAME, REMARKS) VALUES ('ARCHIVE', 'Closed years');"
                   "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME, NUMBER_COLUMNS) "
                   "VALUES ('ARCHIVE', 'ORDERS_1999', 'ORDERS', 2), ('ARCHIVE', 'ORDERS_2000', 'ORDERS', 1);"
                   "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
                   "VALUES ('ARCHIVE', 'ORDERS_1999', 1, 'ORDER_NO', 'ORDER_NO'), "
                   "('ARCHIVE', 'ORDERS_1999', 2, 'AMOUNT', 'AMOUNT'), "
                   "('ARCHIVE', 'ORDERS_2000', 1, 'ORDER_NO', 'ORDER_NO');"
                   "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, REMARKS) "
                   "VALUES ('ARCHIVE', 'ORDERS_1999', 'AUDITOR', 'Reads old orders');"
                   "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, REMARKS) VALUES ('CLERK', 'ARCHIVE', 'Files');");
    if (!target.isEmpty())
        d_->ExecScript(target);
    const QStringList source = s_->Dump();
    for (int answer : answers)
        session_->prompt.Answer(answer);
    QVERIFY(Drop(placed(from), placed(onto)));

    QCOMPARE(Questions(session_->prompt).last(), placed(report));
    QCOMPARE(d_->Rows(travelled.first()), travelled.mid(1));
    QCOMPARE(s_->Rows(travelled.first()), travelled.mid(1));
    QCOMPARE(s_->Dump(), source);
    QCOMPARE(session_->responder.Errors().size(), 0);
}

// The target's change stood, then the source refused the file's delete:
// the tree shows the file where it now stands as after a Copy, in the
// target's folder that was open before the drop, and still in the source.
void tst_modDragAndDrop::aMoveWhoseSourceWouldNotLetGoShowsOnBothSides()
{
    s_->Exec("CREATE TRIGGER keep BEFORE DELETE ON KX_FILE BEGIN SELECT RAISE(ABORT, 'kept'); END;");
    n_->Exec("INSERT INTO KX_FILE (FILE_NAME) VALUES ('SPARE_FILE')");
    const QString targetFiles = Key(bare_, "FI=" + bare_ + ":");
    QVERIFY(TreeTestSupport::Open(tree(), targetFiles));
    QVERIFY(tree()->Find(targetFiles)->isExpanded());
    session_->prompt.Answer(frmMoveCopy::Move);
    session_->responder.Answer(Prompt::Ignore);
    session_->prompt.Answer(Prompt::Ok);
    QVERIFY(Drop(Key(src_, "FI=" + src_ + ":fi=ORDERS:"), Key(bare_)));

    QCOMPARE(session_->responder.Errors().size(), 1);
    QVERIFY(session_->responder.Errors().first().additional.startsWith("DELETE FROM KX_FILE"));
    QVERIFY(Questions(session_->prompt).last().endsWith("' stays whole: deleting it there failed."));
    QCOMPARE(n_->Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'ORDERS'"), "4");
    QVERIFY(tree()->Exists(targetFiles + "fi=ORDERS:"));
    QVERIFY(tree()->Exists(Key(src_, "FI=" + src_ + ":fi=ORDERS:")));
    QCOMPARE(tree()->SelectedItem(), tree()->Find(targetFiles));
}

void tst_modDragAndDrop::aSpecialColumnTravelsWithoutAFieldWarning_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("otherDataSource");
    QTest::newRow("copy inside the data source") << int(frmMoveCopy::Copy) << false;
    QTest::newRow("move inside the data source") << int(frmMoveCopy::Move) << false;
    QTest::newRow("copy to another data source") << int(frmMoveCopy::Copy) << true;
    QTest::newRow("move to another data source") << int(frmMoveCopy::Move) << true;
}

// CUSTOMERS carries the special column ROWID, which maps no field of its
// file: it travels with the ordinary columns, whose fields the target has,
// and nothing is said about its field.
void tst_modDragAndDrop::aSpecialColumnTravelsWithoutAFieldWarning()
{
    QFETCH(int, action);
    QFETCH(bool, otherDataSource);
    const QString dsn = otherDataSource ? dst_ : src_;
    const QString database = otherDataSource ? "MÜNCHEN" : "O'HARA";
    DirectCatalog &target = otherDataSource ? *d_ : *s_;
    const QString columns = "SELECT COLUMN_TYPE, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, REMARKS FROM KX_COLUMN "
                            "WHERE DATABASE_NAME = '%1' AND TABLE_NAME = 'CUSTOMERS' ORDER BY 1, 2, 3";
    const QStringList customers = s_->Rows(columns.arg("SALES"));
    QVERIFY(customers.contains("6|1|ROWID||CUST_NO"));
    session_->prompt.Answer(action);
    QVERIFY(Drop(Key(src_, "DB=" + src_ + ":db=SALES:TA=SALES:ta=CUSTOMERS:"),
                 Key(dsn, "DB=" + dsn + ":db=" + database + ":")));

    const QStringList asked = Questions(session_->prompt);
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().startsWith("Do you want to Move or Copy the Table 'CUSTOMERS'"));
    QCOMPARE(target.Rows(columns.arg(QString(database).replace("'", "''"))), customers);
    QCOMPARE(s_->Rows(columns.arg("SALES")), action == frmMoveCopy::Copy ? customers : QStringList{});
}

namespace {

// The database BIG of a fresh catalog, alone there: tables T1 to Tn (sorted
// as texts, more than a batch end with T99), each on the file CUSTOMER with
// the columns C0 and C1 and CLERK's privilege, and CLERK's privilege on the
// database. Below no table, a column and a privilege under T0, which the
// first batch's range takes in, and under T990, which the second's does.
QString OneDatabaseOfTables(int tables)
{
    return QString("DELETE FROM KX_COLUMN WHERE DATABASE_NAME = 'KX'; DELETE FROM KX_TABLE WHERE DATABASE_NAME = 'KX';"
                   "DELETE FROM KX_TBLPRV WHERE DATABASE_NAME = 'KX'; DELETE FROM KX_DBPRV WHERE DATABASE_NAME = 'KX';"
                   "DELETE FROM KX_DB;"
                   "INSERT INTO KX_DB (DATABASE_NAME, REMARKS) VALUES ('BIG', 'Moved');"
                   "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, REMARKS) VALUES ('CLERK', 'BIG', 'All of it');"
                   "WITH RECURSIVE t(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM t WHERE i < %1) "
                   "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME, REMARKS) "
                   "SELECT 'BIG', 'T' || i, 'CUSTOMER', 'r' || i FROM t;"
                   "WITH RECURSIVE c(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM c WHERE j < 1) "
                   "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, "
                   "REMARKS) SELECT DATABASE_NAME, TABLE_NAME, j + 1, 'C' || j, 'CUST_NO', TABLE_NAME || '.' || j "
                   "FROM KX_TABLE, c WHERE DATABASE_NAME = 'BIG';"
                   "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, REMARKS) "
                   "SELECT DATABASE_NAME, TABLE_NAME, 'CLERK', TABLE_NAME FROM KX_TABLE WHERE DATABASE_NAME = 'BIG';"
                   "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, "
                   "REMARKS) VALUES ('BIG', 'T0', 1, 'ORPHAN', 'CUST_NO', 'no table'), "
                   "('BIG', 'T990', 1, 'ORPHAN', 'CUST_NO', 'no table');"
                   "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, REMARKS) "
                   "VALUES ('BIG', 'T0', 'CLERK', 'no table'), ('BIG', 'T990', 'CLERK', 'no table');")
        .arg(tables);
}

// Every row a catalog holds under BIG, each under the names it is stored
// with: kind, the table's name (or the database's, or the user's), and what
// tells the row apart.
const QString UnderBig = QStringLiteral(
    "SELECT 'D', DATABASE_NAME, REMARKS, '' FROM KX_DB WHERE DATABASE_NAME = 'BIG' "
    "UNION ALL SELECT 'DP', USER_NAME, REMARKS, '' FROM KX_DBPRV WHERE DATABASE_NAME = 'BIG' "
    "UNION ALL SELECT 'T', TABLE_NAME, FILE_NAME, REMARKS FROM KX_TABLE WHERE DATABASE_NAME = 'BIG' "
    "UNION ALL SELECT 'C', TABLE_NAME, COLUMN_NAME, REMARKS FROM KX_COLUMN WHERE DATABASE_NAME = 'BIG' "
    "UNION ALL SELECT 'P', TABLE_NAME, USER_NAME, REMARKS FROM KX_TBLPRV WHERE DATABASE_NAME = 'BIG'");

// The statements a Move runs below the tables of a database, told apart as
// they are sent: the deletes of one row each (they name a table), the
// deletes of a batch's range, and the counts of what a range would take.
class DeletesBelowTables {
public:
    DeletesBelowTables()
    {
        StatementObserver::Watch([this](const QString &sql) {
            static const QRegularExpression below(
                QStringLiteral("^(DELETE|SELECT COUNT\\(\\*\\)) FROM (KX_COLUMN|KX_TBLPRV|KX_TABLE) "));
            const QRegularExpressionMatch found = below.match(sql);
            if (!found.hasMatch())
                return;
            if (found.captured(1) != QLatin1String("DELETE"))
                counts_ += sql.contains(QLatin1String("EXISTS (SELECT 1 FROM KX_TABLE ")) ? 1 : 0;
            else if (sql.contains(QLatin1String("TABLE_NAME = '")))
                ++byRow_;
            else
                ++byRange_;
        });
    }
    ~DeletesBelowTables() { StatementObserver::Watch({}); }
    DeletesBelowTables(const DeletesBelowTables &) = delete;
    DeletesBelowTables &operator=(const DeletesBelowTables &) = delete;

    int ByRow() const { return byRow_; }
    int ByRange() const { return byRange_; }
    int Counts() const { return counts_; }

private:
    int byRow_ = 0;
    int byRange_ = 0;
    int counts_ = 0;
};

}

void tst_modDragAndDrop::aMoveDeletesOnlyWhatItCarried_data()
{
    QTest::addColumn<QString>("collation");
    QTest::addColumn<QStringList>("asIs");
    QTest::addColumn<QString>("users");
    QTest::addColumn<QString>("columnUnder");
    QTest::addColumn<QString>("privilegeUnder");
    QTest::addColumn<int>("tables");
    QTest::addColumn<QString>("dropped");
    // Each catalog's "=" (its name columns' collation, none: as stored) and
    // the rows another tool wrote under it: a column under the first table,
    // a privilege under the third, each under the table's name spelt as
    // given (%1 its number; none: no such row). The program, learning "=" at
    // connect, takes them for no table's; the data source's "=" ties them to
    // those tables.
    struct Catalog {
        const char *name;
        QString collation;
        QStringList asIs;
        QString users;
        QString columnUnder;
        QString privilegeUnder;
    };
    const QList<Catalog> catalogs{
        // Nothing but the rows that name no table: every batch by its range.
        {"names compared as stored", {}, {}, {}, {}, {}},
        {"trailing blanks ignored", "RTRIM", {}, {}, "T%1 ", "T%1 "},
        // The only administrator stored as the name sought at connect: the
        // program takes the data source for one that tells cases apart.
        {"case ignored, the administrator stored admin", "NOCASE", {},
         "UPDATE KX_USER SET USER_NAME = 'admin' WHERE USER_NAME = 'ADMIN'", "t%1", {}},
        {"case ignored but by the users' names", "NOCASE", {"KX_USER.USER_NAME"}, {}, {}, "t%1"},
    };
    for (const Catalog &catalog : catalogs)
        for (const int tables : {1, TransferListing::RowsPerBatch + 1})
            for (const char *dropped : {"database", "databases folder", "tables folder"})
                QTest::addRow("%s, %d tables, %s", catalog.name, tables, dropped)
                    << catalog.collation << catalog.asIs << catalog.users << catalog.columnUnder
                    << catalog.privilegeUnder << tables << dropped;
}

// A database moved to another data source, or its tables onto a database
// of the same name there, deletes from its source only the rows it carried.
// Rows the source's "=" ties to a table although the program did not take
// them for the table's stay there with the table's and the database's own
// rows, and the Move names those at its end; rows that name no table stay
// as they were. A database's batch of tables that carried all its range
// holds is still deleted by its range, a few statements; the tables of a
// Tables folder, each carried on its own, by their rows.
void tst_modDragAndDrop::aMoveDeletesOnlyWhatItCarried()
{
    QFETCH(QString, collation);
    QFETCH(QStringList, asIs);
    QFETCH(QString, users);
    QFETCH(QString, columnUnder);
    QFETCH(QString, privilegeUnder);
    QFETCH(int, tables);
    QFETCH(QString, dropped);
    const QString from = bare_, onto = dst_;
    DirectCatalog &source = *n_, &target = *d_;
    if (!collation.isEmpty())
        CollatedNames::Make(TestFixture::Folder() + "/" + from + ".db", collation, CollatedNames::Keys::Kept, asIs);
    source.ExecScript(OneDatabaseOfTables(tables));
    if (!users.isEmpty())
        source.Exec(users);
    const bool tablesFolder = dropped == "tables folder";
    if (tablesFolder)
        target.Exec("INSERT INTO KX_DB (DATABASE_NAME, REMARKS) VALUES ('BIG', 'Moved')");
    QStringList stays;
    if (!columnUnder.isEmpty()) {
        source.Exec("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, "
                    "REMARKS) VALUES ('BIG', '" + columnUnder.arg(1) + "', 3, 'EXTRA', 'CUST_NO', 'not carried')");
        stays << "T1";
    }
    if (!privilegeUnder.isEmpty()) {
        const int third = std::min(3, tables);
        source.Exec("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, REMARKS) "
                    "VALUES ('BIG', '" + privilegeUnder.arg(third) + "', 'AUDITOR', 'not carried')");
        stays << "T" + QString::number(third);
    }
    stays.removeDuplicates();
    // Named in the order the Move carries them.
    stays.sort();
    // The window learns how the data sources compare names as it connects.
    ReopenWindow();
    const QStringList before = source.Rows(UnderBig);
    const QStringList targetBefore = target.Rows(UnderBig);
    QStringList tableNames;
    for (int i = 1; i <= tables; ++i)
        tableNames << "T" + QString::number(i);
    // The rows not carried: those below no table of the program's, and the
    // database's own when only its tables are dropped.
    QStringList notCarried, ownRowsThatStay;
    for (const QString &row : before) {
        const QStringList values = row.split('|');
        const bool database = values.at(0) == "D" || values.at(0) == "DP";
        if (((values.at(0) == "C" || values.at(0) == "P") && !tableNames.contains(values.at(1))) ||
            (database && tablesFolder))
            notCarried << row;
        if ((values.at(0) == "T" && stays.contains(values.at(1))) ||
            (values.at(0) == "D" && !stays.isEmpty() && !tablesFolder))
            ownRowsThatStay << row;
    }
    QCOMPARE(notCarried.size(),
             4 + int(!columnUnder.isEmpty()) + int(!privilegeUnder.isEmpty()) + 2 * int(tablesFolder));
    QStringList arrives = before;
    for (const QString &row : notCarried)
        arrives.removeOne(row);
    session_->prompt.Answer(frmMoveCopy::Move);
    if (!stays.isEmpty())
        session_->prompt.Answer(Prompt::Ok);

    const DeletesBelowTables deletes;
    QVERIFY(Drop(Key(from, dropped == "database"  ? "DB=" + from + ":db=BIG:"
                           : tablesFolder         ? "DB=" + from + ":db=BIG:TA=BIG:"
                                                  : "DB=" + from + ":"),
                 tablesFolder ? Key(onto, "DB=" + onto + ":db=BIG:") : Key(onto)));

    QCOMPARE(session_->responder.Errors().size(), 0);
    const QStringList sourceAfter = Sorted(source.Rows(UnderBig));
    const QStringList targetAfter = Sorted(target.Rows(UnderBig));
    // Every row is in one catalog, none in neither; in both only the own
    // rows of what stays in part.
    QCOMPARE(Sorted(sourceAfter + targetAfter), Sorted(before + targetBefore + ownRowsThatStay));
    QCOMPARE(sourceAfter, Sorted(notCarried + ownRowsThatStay));
    QCOMPARE(targetAfter, Sorted(targetBefore + arrives));
    const QStringList asked = Questions(session_->prompt);
    QCOMPARE(asked.size(), stays.isEmpty() ? 1 : 2);
    if (!stays.isEmpty()) {
        QString report = "The Move could not be completed.\r\n";
        const QString inPart = "' stays in part: rows below it are still there.";
        for (const QString &table : stays)
            report += "\r\nTable '" + table + "' of Database 'BIG' in Datasource '" + onto +
                      "' now stands, and Table '" + table + "' of Database 'BIG' in Datasource '" + from + inPart;
        if (!tablesFolder)
            report += "\r\nDatabase 'BIG' in Datasource '" + onto + "' now stands, and Database 'BIG' in Datasource '" +
                      from + inPart;
        QCOMPARE(asked.last(), report);
    }
    // Each batch of a database's tables counts what its range would take
    // below them; a batch whose count differs from what it carried (the
    // first, which holds the rows not carried) deletes row by row: its
    // tables' rows, columns and privileges. The others go by their range.
    const int batches = tablesFolder ? 0 : tables > TransferListing::RowsPerBatch ? 2 : 1;
    const int byRange = stays.isEmpty() ? batches : std::max(batches - 1, 0);
    const int byRow = tablesFolder       ? tables
                      : stays.isEmpty() ? 0
                                        : std::min(tables, int(TransferListing::RowsPerBatch));
    QCOMPARE(deletes.Counts(), 2 * batches);
    QCOMPARE(deletes.ByRow(), 4 * byRow);
    QCOMPARE(deletes.ByRange(), 3 * byRange);
}

void tst_modDragAndDrop::aRowDeleteTakesOnlyTheRowItCarried_data()
{
    QTest::addColumn<QString>("collation");
    QTest::addColumn<QStringList>("asIs");
    QTest::addColumn<QString>("notCarried");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<bool>("transactions");
    QTest::addColumn<QStringList>("report");
    // Each catalog's "=" and the row another tool wrote beside BIG's tables
    // (T1 to T3, each with the columns C0 and C1 and CLERK's privilege):
    // one that the data source's "=" ties to the key of a row the Move
    // carries, though the program, as it learned "=" at connect, does not
    // take it for that row. table is the table that holds the carried row,
    // tied the carried row (none: nothing is tied), ownRow whether that is
    // the table's own row.
    struct Catalog {
        const char *name;
        QString collation;
        QStringList asIs;
        QString notCarried;
        QString table;
        QString tied;
        bool ownRow;
    };
    const QString column = "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, "
                           "REMARKS) VALUES ('BIG', '%1', 5, 'C0', 'CUST_NO', 'not carried')";
    const QList<Catalog> catalogs{
        {"names compared as stored", {}, {}, {}, "T1", {}, false},
        {"trailing blanks ignored, a column under T1 and T1 ", "RTRIM", {}, column.arg("T1 "), "T1",
         "Column 'C0' of Table 'T1' of Database 'BIG'", false},
        {"trailing blanks ignored, the twin tables T1 and T1 ", "RTRIM", {},
         "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME, REMARKS) "
         "VALUES ('BIG', 'T1 ', 'CUSTOMER', 'twin')",
         "T1", "Table 'T1' of Database 'BIG'", true},
        {"trailing blanks ignored, a privilege under T3 and T3 ", "RTRIM", {},
         "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, REMARKS) VALUES ('BIG', 'T3 ', 'CLERK', "
         "'not carried')",
         "T3", "Table Privilege of User 'CLERK' of Table 'T3' of Database 'BIG'", false},
        {"case ignored but by the users' names, a column under T1 and t1", "NOCASE", {"KX_USER.USER_NAME"},
         column.arg("t1"), "T1", "Column 'C0' of Table 'T1' of Database 'BIG'", false},
    };
    // "%1" stands for the target's data source, "%2" for the source's.
    const auto in = [](const QString &object, const char *dataSource) {
        return object + " in Datasource '" + dataSource + "'";
    };
    const auto line = [&](const QString &object, const QString &stays, const QString &why) {
        return in(object, "%1") + " now stands, and " + in(object, "%2") + " stays " + stays + ": " + why + ".";
    };
    const QString ties = "its data source's \"=\" ties rows the Move did not carry to ";
    for (const Catalog &catalog : catalogs)
        for (const char *dropped : {"table", "tables folder", "database"})
            for (const bool transactions : {true, false}) {
                // A table dragged alone reads the rows below it by the
                // source's "=", and so carries a row tied to one of its own
                // as its own, which the target then holds already: it is
                // dragged alone only where the tie is its own row.
                if (QLatin1String(dropped) == "table" && !catalog.notCarried.isEmpty() && !catalog.ownRow)
                    continue;
                const QString database = "Database 'BIG'";
                const QString table = "Table '" + catalog.table + "' of " + database;
                // The twin table is listed with the others and carried: a
                // database's batch that carried it deletes both by its range.
                const bool tied = !catalog.tied.isEmpty() && !(catalog.ownRow && QLatin1String(dropped) == "database");
                QStringList report;
                if (tied && transactions) {
                    // The deletion is undone: what stays whole is the object
                    // dropped, or the table of the folder that holds the row.
                    const QString object = QLatin1String(dropped) == "database" ? database : table;
                    const QString tiedTo =
                        catalog.tied == object ? "its name" : "the name of " + in(catalog.tied, "%2");
                    report << line(object, "whole", ties + tiedTo);
                    // The twin, carried next, finds T1's rows below its own
                    // name, now that they stay.
                    if (catalog.ownRow && QLatin1String(dropped) == "tables folder")
                        report << line("Table 'T1 ' of " + database, "in part", "rows below it are still there");
                } else if (tied) {
                    // Each such delete is left out; those of what the Move
                    // carried stand.
                    report << line(catalog.tied, catalog.ownRow ? "in part" : "whole", ties + "its name");
                    if (!catalog.ownRow)
                        report << line(table, "in part", "rows below it are still there");
                    // The twin, carried next, is left alone with T1 and
                    // nothing below either.
                    if (catalog.ownRow && QLatin1String(dropped) == "tables folder")
                        report << line("Table 'T1 ' of " + database, "whole", ties + "its name");
                    if (!catalog.ownRow && QLatin1String(dropped) == "database")
                        report << line(database, "in part", "rows below it are still there");
                }
                QTest::addRow("%s, %s, %s", catalog.name, dropped,
                              transactions ? "in a transaction" : "without transactions")
                    << catalog.collation << catalog.asIs << catalog.notCarried << catalog.table << dropped
                    << transactions << report;
            }
}

// The deletes of a Move that each take one row it carried (a column, a
// privilege, a table's own row) take no row that the source's "=" ties to
// the same key. Where the data source undoes a change, the whole deletion
// is rolled back and the object stays in its source whole, its copy in the
// target; without transactions each such delete is counted first and left
// out. Every row stands in one catalog or the other, and the Move names at
// its end what stays and why. An ordinary Move in a transaction counts
// nothing: it runs the statements it ran before.
void tst_modDragAndDrop::aRowDeleteTakesOnlyTheRowItCarried()
{
    QFETCH(QString, collation);
    QFETCH(QStringList, asIs);
    QFETCH(QString, notCarried);
    QFETCH(QString, table);
    QFETCH(QString, dropped);
    QFETCH(bool, transactions);
    QFETCH(QStringList, report);
    const QString from = bare_, onto = dst_;
    DirectCatalog &source = *n_, &target = *d_;
    if (!collation.isEmpty())
        CollatedNames::Make(TestFixture::Folder() + "/" + from + ".db", collation, CollatedNames::Keys::Dropped, asIs);
    source.ExecScript(OneDatabaseOfTables(3));
    if (!notCarried.isEmpty())
        source.Exec(notCarried);
    if (dropped != "database")
        target.Exec("INSERT INTO KX_DB (DATABASE_NAME, REMARKS) VALUES ('BIG', 'Moved')");
    if (!transactions)
        Store("CatalogChange", "Transactions", "0");
    // The window learns how the data sources compare names as it connects.
    ReopenWindow();
    const QStringList before = source.Rows(UnderBig);
    const QStringList targetBefore = target.Rows(UnderBig);
    session_->prompt.Answer(frmMoveCopy::Move);
    if (!report.isEmpty())
        session_->prompt.Answer(Prompt::Ok);
    // The counts of what one row's delete would take, told from the counts
    // of a batch's range, which look for the tables above the rows.
    int rowCounts = 0;
    StatementObserver::Watch([&rowCounts](const QString &sql) {
        if (sql.startsWith(QLatin1String("SELECT COUNT(*) FROM KX_")) &&
            !sql.contains(QLatin1String("EXISTS (SELECT 1 FROM KX_TABLE WHERE KX_TABLE.")))
            ++rowCounts;
    });
    const bool moved = Drop(Key(from, dropped == "database" ? "DB=" + from + ":db=BIG:"
                                         : dropped == "table"  ? "DB=" + from + ":db=BIG:TA=BIG:ta=" + table + ":"
                                                               : "DB=" + from + ":db=BIG:TA=BIG:"),
                               dropped == "database" ? Key(onto) : Key(onto, "DB=" + onto + ":db=BIG:"));
    StatementObserver::Watch({});
    QVERIFY(moved);

    QCOMPARE(session_->responder.Errors().size(), 0);
    const QStringList sourceAfter = source.Rows(UnderBig);
    const QStringList targetAfter = target.Rows(UnderBig);
    QStringList lost;
    for (const QString &row : before)
        if (!sourceAfter.contains(row) && !targetAfter.contains(row))
            lost << row;
    QCOMPARE(lost, QStringList());
    for (const QString &row : targetBefore)
        QVERIFY2(targetAfter.contains(row), qPrintable(row));
    // The row not carried stays where it was.
    for (const QString &row : before)
        if (row.endsWith("|not carried"))
            QVERIFY2(sourceAfter.contains(row), qPrintable(row));
    const QStringList asked = Questions(session_->prompt);
    QCOMPARE(asked.size(), report.isEmpty() ? 1 : 2);
    if (!report.isEmpty())
        QCOMPARE(asked.last(), ("The Move could not be completed.\r\n\r\n" + report.join("\r\n")).arg(onto, from));
    // Counted first only where the source could not undo them.
    QCOMPARE(rowCounts == 0, transactions);
}

void tst_modDragAndDrop::aFieldIsFoundByItsFileAndItsNameApart_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("warning");
    const QString warning = "WARNING - The Column '%1' refers Field '%2' which does not exists in \r\nFile '%3' "
                            "(refered to by Table '%4')";
    QTest::newRow("the target holds field C of file AB") << "AB" << "C" << warning.arg("X", "BC", "A", "TA");
    QTest::newRow("the target holds field BC of file A") << "A" << "BC" << warning.arg("Y", "C", "AB", "TB");
}

// The tables of a database carried together ask the target about the
// fields of their files read together: the field BC of the file A is not
// the field C of the file AB, though their names run into the same text.
void tst_modDragAndDrop::aFieldIsFoundByItsFileAndItsNameApart()
{
    QFETCH(QString, file);
    QFETCH(QString, field);
    QFETCH(QString, warning);
    s_->ExecScript("INSERT INTO KX_DB (DATABASE_NAME, REMARKS) VALUES ('KEYS', 'Files whose names run on');"
                   "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) VALUES ('KEYS', 'TA', 'A'), "
                   "('KEYS', 'TB', 'AB');"
                   "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
                   "VALUES ('KEYS', 'TA', 1, 'X', 'BC'), ('KEYS', 'TB', 1, 'Y', 'C');");
    d_->ExecScript("INSERT INTO KX_FILE (FILE_NAME) VALUES ('A'), ('AB');"
                   "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME) VALUES ('" + file + "', 1, '" + field +
                   "');");
    const QString columns = "SELECT TABLE_NAME, COLUMN_NAME, FIELD_NAME FROM KX_COLUMN WHERE DATABASE_NAME = 'KEYS'";
    const QStringList carried = s_->Rows(columns);
    session_->prompt.Answer(frmMoveCopy::Copy);
    session_->prompt.Answer(Prompt::Ok);

    QVERIFY(Drop(Key(src_, "DB=" + src_ + ":db=KEYS:"), Key(dst_)));

    QCOMPARE(session_->responder.Errors().size(), 0);
    QCOMPARE(Questions(session_->prompt).mid(1), QStringList{warning});
    QCOMPARE(d_->Rows(columns), carried);
}

namespace {

// What a drop carries of a table, every name compared text for text, as it
// stands under database.table.
QString UnderTable(const QString &database, const QString &table)
{
    const QString of = QString("DATABASE_NAME = '%1' COLLATE BINARY AND TABLE_NAME = '%2' COLLATE BINARY")
                           .arg(QString(database).replace("'", "''"), table);
    return "SELECT 'C', COLUMN_NAME, COLUMN_NUMBER, FIELD_NAME FROM KX_COLUMN WHERE " + of +
           " UNION ALL SELECT 'P', USER_NAME, REMARKS, '' FROM KX_TBLPRV WHERE " + of + " ORDER BY 1, 2";
}

// The same for a database's tables, their columns and privileges, those
// with a name.
QString UnderDatabaseByItsNames(const QString &database)
{
    const QString of = "DATABASE_NAME = '" + database + "' COLLATE BINARY";
    return "SELECT 'T', TABLE_NAME, FILE_NAME, REMARKS FROM KX_TABLE WHERE " + of +
           " AND TABLE_NAME IS NOT NULL UNION ALL SELECT 'C', TABLE_NAME || '.' || COLUMN_NAME, COLUMN_NUMBER, "
           "FIELD_NAME FROM KX_COLUMN WHERE " + of +
           " AND COLUMN_NAME IS NOT NULL UNION ALL SELECT 'P', TABLE_NAME || '.' || USER_NAME, REMARKS, '' "
           "FROM KX_TBLPRV WHERE " + of + " AND USER_NAME IS NOT NULL ORDER BY 1, 2";
}

}

void tst_modDragAndDrop::aRowListedUnderNamesNotItsOwnStaysAndIsNamed_data()
{
    QTest::addColumn<QString>("collation");
    QTest::addColumn<bool>("nulls");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("onto");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QStringList>("leftRows");
    QTest::addColumn<QStringList>("arrived");
    // Keys and texts name the data sources as {src}, {dst} and {bare}.
    const QString sales = "DSN={src}:DB={src}:db=SALES:";
    const QString orders = sales + "TA=SALES:ta=ORDERS:";
    const QString whyNot = ": its row holds other names than those it was listed under.";
    const QString salesMoved = "\r\nDatabase 'SALES' in Datasource '{dst}' now stands, and Database 'SALES' in "
                               "Datasource '{src}' stays whole: its %1 could not be moved.";
    // On a Move, the table that holds the row stays whole in the source.
    const auto tableStays = [](const QString &table, const QString &targetDatabase, const QString &child) {
        const QString of = "Table '" + table + "' of Database '";
        return "\r\n" + of + targetDatabase + "' in Datasource '{dst}' now stands, and " + of +
               "SALES' in Datasource '{src}' stays whole: its " + child + " could not be moved.";
    };
    struct Case {
        const char *name;
        QString collation;
        bool nulls;
        QString rows;
        QString from;
        QString onto;
        // The row not carried, as the end names it, and what kept each of
        // the objects above it in the source on a Move.
        QString notCarried;
        QStringList movedAbove;
        QString left;
        QStringList leftRows;
        QStringList arrived;
    };
    // ORDERS dropped alone on MÜNCHEN of the target, a child of it stored
    // under its name and a blank.
    const auto ordersAlone = [&](const char *name, const QString &rows, const QString &child, const QString &left,
                                 const QString &leftRow) {
        return Case{name, "RTRIM", false, rows, orders, "DSN={dst}:DB={dst}:db=MÜNCHEN:",
                    child + " of Table 'ORDERS' of Database 'SALES' in Datasource '{src}'",
                    {tableStays("ORDERS", "MÜNCHEN", child)}, left, {leftRow},
                    {UnderTable("SALES", "ORDERS"), UnderTable("MÜNCHEN", "ORDERS")}};
    };
    // SALES dropped on the target, a row below it that another tool left
    // without a name.
    const auto salesWithout = [&](const char *name, const QString &rows, const QString &notCarried,
                                  const QStringList &movedAbove, const QString &left, const QString &leftRow) {
        return Case{name, "BINARY", true, rows, sales, "DSN={dst}:",
                    notCarried + " Database 'SALES' in Datasource '{src}'", movedAbove, left, {leftRow},
                    {UnderDatabaseByItsNames("SALES")}};
    };
    const QList<Case> cases{
        ordersAlone("a table alone, its column under its name and a blank",
                    "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
                    "VALUES ('SALES', 'ORDERS ', 9, 'LATE', 'AMOUNT')",
                    "Column 'LATE'", "SELECT TABLE_NAME, COLUMN_NAME FROM KX_COLUMN WHERE COLUMN_NAME = 'LATE'",
                    "ORDERS |LATE"),
        ordersAlone("a table alone, its privilege under its name and a blank",
                    "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, REMARKS) "
                    "VALUES ('SALES', 'ORDERS ', 'D''ARCY', 'Late')",
                    "Table Privilege of User 'D'ARCY'",
                    "SELECT TABLE_NAME, USER_NAME FROM KX_TBLPRV WHERE REMARKS = 'Late'", "ORDERS |D'ARCY"),
        {"a file alone, its field under its name and a blank", "RTRIM", false,
         "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME) VALUES ('ORDERS ', 99, 'LATE')",
         "DSN={src}:FI={src}:fi=ORDERS:", "DSN={bare}:", "Field 'LATE' of File 'ORDERS' in Datasource '{src}'",
         {"\r\nFile 'ORDERS' in Datasource '{bare}' now stands, and File 'ORDERS' in Datasource '{src}' stays whole: "
          "its Field 'LATE' could not be moved."},
         "SELECT FILE_NAME, FIELD_NAME FROM KX_FIELD WHERE FIELD_NAME = 'LATE'", {"ORDERS |LATE"},
         {"SELECT FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH FROM KX_FIELD WHERE FILE_NAME = 'ORDERS' COLLATE BINARY "
          "ORDER BY 1"}},
        salesWithout("a database, a table another tool left without a name",
                     "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME, REMARKS) "
                     "VALUES ('SALES', NULL, 'ORDERS', 'x')",
                     "Table '' of", {salesMoved.arg("Table ''")},
                     "SELECT DATABASE_NAME, FILE_NAME FROM KX_TABLE WHERE TABLE_NAME IS NULL", "SALES|ORDERS"),
        salesWithout("a database, a column another tool left without a name",
                     "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, FIELD_NAME) "
                     "VALUES ('SALES', 'ORDERS', 9, 'AMOUNT')",
                     "Column '' of Table 'ORDERS' of",
                     {tableStays("ORDERS", "SALES", "Column ''"), salesMoved.arg("Table 'ORDERS'")},
                     "SELECT TABLE_NAME, COLUMN_NUMBER FROM KX_COLUMN WHERE COLUMN_NAME IS NULL", "ORDERS|9"),
        salesWithout("a database, a table privilege another tool left without a user",
                     "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, REMARKS) VALUES ('SALES', 'CUSTOMERS', 'Nobody')",
                     "Table Privilege of User '' of Table 'CUSTOMERS' of",
                     {tableStays("CUSTOMERS", "SALES", "Table Privilege of User ''"),
                      salesMoved.arg("Table 'CUSTOMERS'")},
                     "SELECT TABLE_NAME, REMARKS FROM KX_TBLPRV WHERE USER_NAME IS NULL", "CUSTOMERS|Nobody"),
        // The catalog ignores case, but its administrator is stored as the
        // program looks for it in other capitals: it is taken to tell cases
        // apart.
        {"a database, a table under its name in small letters, ADMIN stored as admin", "NOCASE", false,
         "UPDATE KX_USER SET USER_NAME = 'admin' WHERE USER_NAME = 'ADMIN';"
         "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) VALUES ('sales', 'LOWER', 'ORDERS');",
         sales, "DSN={dst}:", "Table 'LOWER' of Database 'SALES' in Datasource '{src}'",
         {salesMoved.arg("Table 'LOWER'")},
         "SELECT DATABASE_NAME, TABLE_NAME FROM KX_TABLE WHERE TABLE_NAME = 'LOWER'", {"sales|LOWER"},
         {UnderDatabaseByItsNames("SALES")}},
    };
    for (const Case &c : cases) {
        QTest::addRow("%s, copied", c.name)
            << c.collation << c.nulls << c.rows << c.from << c.onto << int(frmMoveCopy::Copy)
            << "The Copy could not be completed.\r\n\r\n" + c.notCarried + " was not copied" + whyNot << c.left
            << c.leftRows << c.arrived;
        QTest::addRow("%s, moved", c.name)
            << c.collation << c.nulls << c.rows << c.from << c.onto << int(frmMoveCopy::Move)
            << "The Move could not be completed.\r\n\r\n" + c.notCarried + " was not moved" + whyNot +
                   c.movedAbove.join(QString())
            << c.left << c.leftRows << c.arrived;
    }
    // A user takes none of its privileges along; moved, it takes from the
    // source those the data source finds under its name.
    const QString privileges = "SELECT USER_NAME, DATABASE_NAME, '' FROM KX_DBPRV WHERE REMARKS = 'Late' UNION ALL "
                               "SELECT USER_NAME, DATABASE_NAME, TABLE_NAME FROM KX_TBLPRV WHERE REMARKS = 'Late'";
    const QString userRows = "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, REMARKS) VALUES ('CLERK ', 'O''HARA', "
                             "'Late'); INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, REMARKS) "
                             "VALUES ('O''HARA', 'O''BRIEN''S LOG', 'CLERK ', 'Late');";
    const QStringList user{"SELECT * FROM KX_USER WHERE USER_NAME = 'CLERK' COLLATE BINARY"};
    QTest::newRow("a user alone, its privileges under its name and a blank, copied")
        << "RTRIM" << false << userRows << "DSN={src}:US={src}:us=CLERK:" << "DSN={bare}:" << int(frmMoveCopy::Copy)
        << QString() << privileges << QStringList{"CLERK |O'HARA|", "CLERK |O'HARA|O'BRIEN'S LOG"} << user;
    QTest::newRow("a user alone, its privileges under its name and a blank, moved")
        << "RTRIM" << false << userRows << "DSN={src}:US={src}:us=CLERK:" << "DSN={bare}:" << int(frmMoveCopy::Move)
        << QString() << privileges << QStringList{} << user;
}

// The listing of what lies below a dragged object asks the data source by
// its "=", and each row is then read by its own names as the program
// compares them. A row the data source lists under the object but whose
// names are not those it was listed under (a trailing blank an "=" that
// trims finds anyway, capitals an "=" the program took to tell them apart
// ignores, a name another tool left missing and so read as empty) is not
// carried: it stays in the source, the object with it on a Move, and the
// drop names it at its end. Everything else arrives, and no error is shown.
void tst_modDragAndDrop::aRowListedUnderNamesNotItsOwnStaysAndIsNamed()
{
    QFETCH(QString, collation);
    QFETCH(bool, nulls);
    QFETCH(QString, rows);
    QFETCH(QString, from);
    QFETCH(QString, onto);
    QFETCH(int, action);
    QFETCH(QString, report);
    QFETCH(QString, left);
    QFETCH(QStringList, leftRows);
    QFETCH(QStringList, arrived);
    CollatedNames::Make(TestFixture::Folder() + "/" + src_ + ".db", collation, CollatedNames::Keys::Kept,
                        {}, nulls ? CollatedNames::Names::MayBeNull : CollatedNames::Names::Required);
    s_->ExecScript(rows);
    // The window learns how the data source compares names as it connects,
    // which it does at the first node of it opened: the drop's.
    QVERIFY(!Connections().Names().contains(src_, Qt::CaseInsensitive));
    QVERIFY(!s_->Rows(left).isEmpty());
    const QStringList carried = s_->Rows(arrived.first());
    QVERIFY(!carried.isEmpty());
    const QStringList source = s_->Dump();
    session_->prompt.Answer(action);
    if (!report.isEmpty())
        session_->prompt.Answer(Prompt::Ok);

    QVERIFY(Drop(Placed(from), Placed(onto)));

    QCOMPARE(session_->responder.Errors().size(), 0);
    const QStringList asked = Questions(session_->prompt);
    QCOMPARE(asked.size(), report.isEmpty() ? 1 : 2);
    if (!report.isEmpty()) {
        QCOMPARE(asked.last(), Placed(report));
        QCOMPARE(session_->prompt.Questions().last().buttons, Prompt::OkOnly);
    }
    QCOMPARE(s_->Rows(left), leftRows);
    // A Move leaves the object that holds such a row whole in the source.
    if (!report.isEmpty())
        QCOMPARE(s_->Dump(), source);
    DirectCatalog &target = onto.startsWith("DSN={bare}") ? *n_ : *d_;
    QCOMPARE(target.Rows(arrived.last()), carried);
}

KX_TEST_MAIN(tst_modDragAndDrop)
#include "tst_modDragAndDrop.moc"
