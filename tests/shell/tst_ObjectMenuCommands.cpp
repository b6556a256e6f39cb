#include "RecordingPane.h"
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/errors/CallStack.h"
#include "shell/explorer/CNodes.h"
#include "shell/explorer/ContextMenu.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKinds.h"
#include "shell/commands/ObjectCommands.h"
#include "shell/commands/ObjectMenus.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidgetItem>

#include <functional>

using namespace ShellTestSupport;

// Qt Test runs init and cleanup around each data row, not once per function, so a row starts with
// a new window and no command forms. A slot ending in _data fills the table for the slot of the
// same name without that ending.
class tst_ObjectMenuCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void itemsOfferedAsTheirFormsAreRegistered_data();
    void itemsOfferedAsTheirFormsAreRegistered();
    void routingCommandsPassTheLeadingNames_data();
    void routingCommandsPassTheLeadingNames();
    void failureInACommandIsReportedUnderItsName_data();
    void failureInACommandIsReportedUnderItsName();
    void deleteColumnRereadsTheColumnsFolder();
    void reorderFieldsNeedsAFieldsNode();
    void reorderFieldsShowsTheFieldsGridAfterTheDialog();
    void reorderColumnsRereadsTheColumnsFolder();
    void dialogCommands_data();
    void dialogCommands();
    void expandAllOfADatabaseAnsweredNoChangesNothing();
    void expandAllOfATableAsksNothing();
    void expandAllLetsMessagesThroughWhenTheTreeStands_data();
    void expandAllLetsMessagesThroughWhenTheTreeStands();
    void expandAllOpensTheSubtreeOnceItStands_data();
    void expandAllOpensTheSubtreeOnceItStands();
    void commandOnAClosedDataSourceDoesNothing_data();
    void commandOnAClosedDataSourceDoesNothing();

private:
    mdiMain &Main() { return session_->Main(); }
    ObjectMenus &Menus() { return Main().Menus(); }
    // Opens the tree to the key, selects the node and makes it the item that commands act on.
    // Returns null when the node can't be reached, so callers wrap it in QVERIFY.
    QTreeWidgetItem *MakeCurrent(const QString &key);
    // Has to be called in the test body: init leaves the command forms unregistered, and their
    // menu items stay disabled until then.
    void RegisterStandIns();
    // The visible items of the node's menu: its name, enabled or "(name)".
    QStringList Offered(const QString &key);
    // As the menu does when it pops: the items follow the forms registered.
    void Trigger(const QString &item)
    {
        // QAction::trigger does nothing on a disabled action, so without this refresh an item
        // whose form was registered after the window was made could stay silent.
        Menus().RefreshEnabled();
        Menus().Item(item)->trigger();
    }

    // Owned here and rebuilt by init. Tree nodes and panes taken from it must not be kept from one
    // row to the next.
    std::unique_ptr<MainWindowSession> session_;
};

namespace {
// A key is the path from the root, one "kind=name:" piece per level. Upper-case kinds below the
// data source are folders that repeat their parent's name, lower-case kinds are objects: City is
// DSN=DEMO:DB=DEMO:db=SALES:TA=SALES:ta=CUSTOMERS:CO=CUSTOMERS:co=CITY:. The constants are built
// from one another, so they must stay in this order to be initialised before they are used.
const QString Demo = QStringLiteral("DSN=DEMO:");
const QString Files = QStringLiteral("DSN=DEMO:FI=DEMO:");
const QString Customer = Files + "fi=CUSTOMER:";
const QString CustomerFields = Customer + "FD=CUSTOMER:";
const QString CustNo = CustomerFields + "fd=CUST_NO:";
const QString Databases = QStringLiteral("DSN=DEMO:DB=DEMO:");
const QString Sales = Databases + "db=SALES:";
const QString Tables = Sales + "TA=SALES:";
const QString Customers = Tables + "ta=CUSTOMERS:";
const QString Columns = Customers + "CO=CUSTOMERS:";
const QString City = Columns + "co=CITY:";
const QString TablePrivileges = Customers + "TBLPRV=CUSTOMERS:";
const QString DatabasePrivileges = Sales + "DBPRV=SALES:";
const QString Users = QStringLiteral("DSN=DEMO:US=DEMO:");

// Every form a command of the object menus leads to.
QStringList CommandForms()
{
    // Several routing commands share a form, as add, edit and delete of a file share frmFile, so a
    // name is taken once.
    QStringList forms;
    for (const ObjectCommands::RoutingCommand &command : ObjectCommands::RoutingCommands())
        if (!forms.contains(command.form))
            forms << command.form;
    forms << ObjectCommands::FieldReorderDialog << ObjectCommands::ColumnReorderDialog
          << ObjectCommands::DatabaseCopyDialog << ObjectCommands::TableCopyDialog << ObjectCommands::FileCopyDialog
          << ObjectCommands::FileToTableWizard << "frmFields";
    return forms;
}

QString Call(const RecordingPane::Call &call)
{
    // Gives "pane entry values", for example "frmFile Edit DEMO|CUSTOMER". An empty value still
    // leaves its separator, so DEMO with two empty values reads "DEMO||" and the number of
    // arguments is checked too.
    return call.pane + ' ' + call.entry + ' ' + call.values.join('|');
}

QStringList Calls()
{
    QStringList calls;
    for (const RecordingPane::Call &call : RecordingPane::Log())
        calls << Call(call);
    return calls;
}

QStringList Snapshot(const QTreeWidgetItem *node)
{
    // Lists the subtree depth first, parent before children, as key|expanded|child count. A
    // collapsed data source with one child gives "DSN=DEMO:|0|1". Two equal snapshots mean the
    // same nodes in the same order with the same ones open; selection is not part of it.
    QStringList lines{ExplorerTree::Key(node) + '|' + QString::number(node->isExpanded()) + '|' +
                      QString::number(node->childCount())};
    for (int i = 0; i < node->childCount(); ++i)
        lines += Snapshot(node->child(i));
    return lines;
}
}

// Runs once, before the first window is made. The keys above all start at this data source.
void tst_ObjectMenuCommands::initTestCase() { TestFixture::AddDataSource("DEMO"); }

void tst_ObjectMenuCommands::init()
{
    // Settings, forms and log are reset before the window is made, so that nothing an earlier row
    // left behind takes part in its start.
    ClearSettings();
    // Whatever the program registers, these tests decide which forms exist.
    for (const QString &form : CommandForms())
        PaneRegistry::Unregister(form);
    // The log belongs to the process and not to the session, so a new window alone would not empty
    // it.
    RecordingPane::Log().clear();
    session_ = std::make_unique<MainWindowSession>();
}

void tst_ObjectMenuCommands::cleanup()
{
    for (const QString &form : CommandForms())
        PaneRegistry::Unregister(form);
    // These two checks hold for every row, so the tests don't repeat them. They need the session
    // alive and therefore come before the reset.
    QCOMPARE(session_->prompt.Unanswered(), 0);
    QCOMPARE(session_->Close(), 0);
    session_.reset();
}

void tst_ObjectMenuCommands::RegisterStandIns()
{
    // Registers under the real form names, so the commands run their normal path and reach a
    // recording pane at its end.
    for (const QString &form : CommandForms())
        RecordingPane::RegisterAs(form);
}

QTreeWidgetItem *tst_ObjectMenuCommands::MakeCurrent(const QString &key)
{
    // Open works its way down to the key, so a node under a folder that has not been read yet can
    // be asked for directly.
    QTreeWidgetItem *node = TreeTestSupport::Open(Main().tvwExplorer(), key);
    if (node) {
        // Selection and current item are set separately: commands read the current item, while the
        // selection is what tests later see move to a folder.
        Main().tvwExplorer()->SetSelectedItem(node);
        Main().CurrentItem() = Main().NodeToDragItem(node);
    }
    // Cleared last, after opening and selecting, so that a flag found set afterwards comes from
    // the command under test.
    session_->Explorer().SetMenuCommandRan(false);
    return node;
}

QStringList tst_ObjectMenuCommands::Offered(const QString &key)
{
    // "DSN=DEMO:" alone stays unconnected; every other node is opened to.
    ExplorerTree *tree = Main().tvwExplorer();
    // Open would connect the data source, and the unconnected row needs it as it is. For the
    // connected row the test has opened a deeper node first, and Find then meets the same node in
    // its connected state.
    QTreeWidgetItem *node = key == Demo ? tree->Find(key) : TreeTestSupport::Open(tree, key);
    // The reason is returned as a list entry, so a failed comparison shows which key was missing
    // instead of an empty list.
    if (!node)
        return {"no node " + key};
    QMenu *menu = modGUI::PrepareContextMenu(session_->Explorer(), Main().NodeToDragItem(node));
    // An expected result too: the Special Columns row asks for exactly this text.
    if (!menu)
        return {"no menu"};
    QStringList offered;
    // Hidden items are left out and disabled ones kept in brackets, so a row tells "not offered
    // here" from "offered, but its form is missing". Separators are actions as well and would
    // otherwise add entries to the list.
    for (QAction *action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            offered << (action->isEnabled() ? action->objectName() : '(' + action->objectName() + ')');
    return offered;
}

void tst_ObjectMenuCommands::itemsOfferedAsTheirFormsAreRegistered_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("withoutForms");
    QTest::addColumn<QStringList>("withForms");
    // Used for both columns, since none of the connected data source's items waits for one of
    // these forms.
    const QStringList dsnConnected{"mnu_DSNExpandAll", "mnu_DSNImport", "mnu_DSNExport", "mnu_DSNClear",
                                   "mnu_DSNDisconnect"};
    QTest::newRow("data source, unconnected") << Demo << QStringList{"mnu_DSNConnect"} << QStringList{"mnu_DSNConnect"};
    QTest::newRow("data source, connected") << Demo + "+" << dsnConnected << dsnConnected;
    QTest::newRow("Files") << Files << QStringList{"mnu_FileExpandAll", "(mnu_FileAdd)"}
                           << QStringList{"mnu_FileExpandAll", "mnu_FileAdd"};
    QTest::newRow("file") << Customer
                          << QStringList{"mnu_FileExpandAll", "(mnu_FileAdd)", "(mnu_FileEdit)", "(mnu_FileCopy)",
                                         "(mnu_FileDelete)", "(mnu_FileFileToTableWizard)"}
                          << QStringList{"mnu_FileExpandAll", "mnu_FileAdd", "mnu_FileEdit", "mnu_FileCopy",
                                         "mnu_FileDelete", "mnu_FileFileToTableWizard"};
    // Recalculate opens no form and stays enabled in both lists, while its neighbours change.
    QTest::newRow("Fields") << CustomerFields
                            << QStringList{"(mnu_FieldAddNew)", "mnu_FieldRecalculate", "(mnu_FieldReorder)"}
                            << QStringList{"mnu_FieldAddNew", "mnu_FieldRecalculate", "mnu_FieldReorder"};
    QTest::newRow("field") << CustNo
                           << QStringList{"(mnu_FieldAddNew)", "(mnu_FieldEdit)", "(mnu_FieldDelete)",
                                          "mnu_FieldRecalculate", "(mnu_FieldReorder)"}
                           << QStringList{"mnu_FieldAddNew", "mnu_FieldEdit", "mnu_FieldDelete",
                                          "mnu_FieldRecalculate", "mnu_FieldReorder"};
    QTest::newRow("Databases") << Databases << QStringList{"mnu_DBExpandAll", "(mnu_DBAdd)"}
                               << QStringList{"mnu_DBExpandAll", "mnu_DBAdd"};
    QTest::newRow("database") << Sales
                              << QStringList{"mnu_DBExpandAll", "(mnu_DBAdd)", "(mnu_DBEdit)", "(mnu_DBDelete)",
                                             "(mnu_DBCopy)"}
                              << QStringList{"mnu_DBExpandAll", "mnu_DBAdd", "mnu_DBEdit", "mnu_DBDelete",
                                             "mnu_DBCopy"};
    QTest::newRow("Tables") << Tables << QStringList{"mnu_TableExpandAll", "(mnu_TableAddNew)"}
                            << QStringList{"mnu_TableExpandAll", "mnu_TableAddNew"};
    QTest::newRow("table") << Customers
                           << QStringList{"mnu_TableExpandAll", "(mnu_TableAddNew)", "(mnu_TableEdit)",
                                          "(mnu_TableDelete)", "(mnu_TableViewData)", "(mnu_TableCopy)"}
                           << QStringList{"mnu_TableExpandAll", "mnu_TableAddNew", "mnu_TableEdit",
                                          "mnu_TableDelete", "mnu_TableViewData", "mnu_TableCopy"};
    QTest::newRow("Columns") << Columns << QStringList{"(mnu_ColumnAddNew)", "(mnu_ColumnReorder)"}
                             << QStringList{"mnu_ColumnAddNew", "mnu_ColumnReorder"};
    QTest::newRow("column") << City
                            << QStringList{"(mnu_ColumnAddNew)", "(mnu_ColumnEdit)", "(mnu_ColumnDelete)",
                                           "(mnu_ColumnReorder)"}
                            << QStringList{"mnu_ColumnAddNew", "mnu_ColumnEdit", "mnu_ColumnDelete",
                                           "mnu_ColumnReorder"};
    // A kind without a menu stays without one whether or not the forms exist.
    QTest::newRow("Special Columns") << Customers + "SCO=CUSTOMERS:" << QStringList{"no menu"}
                                     << QStringList{"no menu"};
    QTest::newRow("Table Privileges") << TablePrivileges << QStringList{"(mnu_TBLPRVAddNew)"}
                                      << QStringList{"mnu_TBLPRVAddNew"};
    QTest::newRow("table privilege") << TablePrivileges + "tblprv=CLERK:"
                                     << QStringList{"(mnu_TBLPRVAddNew)", "(mnu_TBLPRVEdit)", "(mnu_TBLPRVDelete)"}
                                     << QStringList{"mnu_TBLPRVAddNew", "mnu_TBLPRVEdit", "mnu_TBLPRVDelete"};
    QTest::newRow("Database Privileges") << DatabasePrivileges << QStringList{"(mnu_DBPRVAddNew)"}
                                         << QStringList{"mnu_DBPRVAddNew"};
    QTest::newRow("database privilege") << DatabasePrivileges + "dbprv=CLERK:"
                                        << QStringList{"(mnu_DBPRVAddNew)", "(mnu_DBPRVEdit)", "(mnu_DBPRVDelete)"}
                                        << QStringList{"mnu_DBPRVAddNew", "mnu_DBPRVEdit", "mnu_DBPRVDelete"};
    QTest::newRow("Users") << Users << QStringList{"(mnu_UserAddNew)"} << QStringList{"mnu_UserAddNew"};
    QTest::newRow("user") << Users + "us=CLERK:"
                          << QStringList{"(mnu_UserAddNew)", "(mnu_UserEdit)", "(mnu_UserDelete)"}
                          << QStringList{"mnu_UserAddNew", "mnu_UserEdit", "mnu_UserDelete"};
}

// The forms come and go while the window is up: what the menu offers is
// decided each time it is prepared.
void tst_ObjectMenuCommands::itemsOfferedAsTheirFormsAreRegistered()
{
    QFETCH(QString, key);
    QFETCH(QStringList, withoutForms);
    // "DSN=DEMO:+" becomes "DSN=DEMO:". No real key ends in a plus sign, because a key closes with
    // a colon.
    QFETCH(QStringList, withForms);
    // "+" asks for the data source connected.
    const QString node = key.endsWith('+') ? key.chopped(1) : key;
    // Opening Files reaches below the data source, which connects it; the node looked at is still
    // the data source.
    if (node != key)
        TreeTestSupport::Open(Main().tvwExplorer(), Files);
    // Both lists are read from one window, with the forms registered in between. A menu that fixed
    // its items when the window was made would fail the second comparison.
    QCOMPARE(Offered(node), withoutForms);
    RegisterStandIns();
    QCOMPARE(Offered(node), withForms);
    // The check names mnu_FileAdd, so the first routing command has to be one that leads to the
    // same form as that item. Reordering the routing table can break this line without any fault
    // in the menus.
    PaneRegistry::Unregister(ObjectCommands::RoutingCommands().first().form);
    // Here the items are refreshed without preparing a menu, which shows that the refresh alone
    // follows the registry in both directions.
    Menus().RefreshEnabled();
    QVERIFY(!Menus().Item("mnu_FileAdd")->isEnabled());
    QVERIFY(!Menus().HasCommand("mnu_FileAdd"));
}

void tst_ObjectMenuCommands::routingCommandsPassTheLeadingNames_data()
{
    // The expected call holds the object names on the path, without the repeated folder names. For
    // City that is DEMO, SALES, CUSTOMERS and CITY, and a command takes as many from the front as
    // it needs.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("call");
    QTest::newRow("add file on Files") << "mnu_FileAdd" << Files << "frmFile AddNew DEMO";
    // Add passes the names of the container only, so it makes the same call from a file as from
    // the Files folder: CUSTOMER is dropped.
    QTest::newRow("add file on a file") << "mnu_FileAdd" << Customer << "frmFile AddNew DEMO";
    QTest::newRow("edit file") << "mnu_FileEdit" << Customer << "frmFile Edit DEMO|CUSTOMER";
    // Names with an apostrophe must reach the pane unchanged, neither doubled nor cut. The O'HARA
    // and D'ARCY rows check the same for databases and users.
    QTest::newRow("delete file") << "mnu_FileDelete" << Files + "fi=O'BRIEN_LOG:"
                                 << "frmFile Delete DEMO|O'BRIEN_LOG";
    QTest::newRow("add field") << "mnu_FieldAddNew" << CustomerFields << "frmField AddNew DEMO|CUSTOMER";
    QTest::newRow("add field on a field") << "mnu_FieldAddNew" << CustNo << "frmField AddNew DEMO|CUSTOMER";
    QTest::newRow("edit field") << "mnu_FieldEdit" << CustNo << "frmField Edit DEMO|CUSTOMER|CUST_NO";
    QTest::newRow("delete field") << "mnu_FieldDelete" << CustNo << "frmField Delete DEMO|CUSTOMER|CUST_NO";
    QTest::newRow("add database") << "mnu_DBAdd" << Databases << "frmDatabase AddNew DEMO";
    QTest::newRow("edit database") << "mnu_DBEdit" << Databases + "db=O'HARA:" << "frmDatabase Edit DEMO|O'HARA";
    QTest::newRow("delete database") << "mnu_DBDelete" << Sales << "frmDatabase Delete DEMO|SALES";
    QTest::newRow("add table on Tables") << "mnu_TableAddNew" << Tables << "frmTable AddNew DEMO|SALES";
    // The table the command was called on is left out: from DEMO, SALES, CUSTOMERS the first two
    // are passed.
    QTest::newRow("add table on a table") << "mnu_TableAddNew" << Customers << "frmTable AddNew DEMO|SALES";
    QTest::newRow("edit table") << "mnu_TableEdit" << Customers << "frmTable Edit DEMO|SALES|CUSTOMERS";
    QTest::newRow("delete table") << "mnu_TableDelete" << Customers << "frmTable Delete DEMO|SALES|CUSTOMERS";
    QTest::newRow("view data") << "mnu_TableViewData" << Customers << "frmTableData Display DEMO|SALES|CUSTOMERS";
    QTest::newRow("add column") << "mnu_ColumnAddNew" << Columns << "frmColumn AddNew DEMO|SALES|CUSTOMERS";
    QTest::newRow("edit column") << "mnu_ColumnEdit" << City << "frmColumn Edit DEMO|SALES|CUSTOMERS|CITY";
    QTest::newRow("add user") << "mnu_UserAddNew" << Users << "frmUser AddNew DEMO";
    QTest::newRow("edit user") << "mnu_UserEdit" << Users + "us=D'ARCY:" << "frmUser Edit DEMO|D'ARCY";
    QTest::newRow("delete user") << "mnu_UserDelete" << Users + "us=CLERK:" << "frmUser Delete DEMO|CLERK";
    QTest::newRow("add database privilege") << "mnu_DBPRVAddNew" << DatabasePrivileges
                                            << "frmDBPRV AddNew DEMO|SALES";
    QTest::newRow("edit database privilege") << "mnu_DBPRVEdit" << DatabasePrivileges + "dbprv=CLERK:"
                                             << "frmDBPRV Edit DEMO|SALES|CLERK";
    QTest::newRow("delete database privilege") << "mnu_DBPRVDelete" << DatabasePrivileges + "dbprv=CLERK:"
                                               << "frmDBPRV Delete DEMO|SALES|CLERK";
    QTest::newRow("add table privilege") << "mnu_TBLPRVAddNew" << TablePrivileges
                                         << "frmTBLPRV AddNew DEMO|SALES|CUSTOMERS";
    QTest::newRow("edit table privilege") << "mnu_TBLPRVEdit" << TablePrivileges + "tblprv=CLERK:"
                                          << "frmTBLPRV Edit DEMO|SALES|CUSTOMERS|CLERK";
    QTest::newRow("delete table privilege") << "mnu_TBLPRVDelete" << TablePrivileges + "tblprv=CLERK:"
                                            << "frmTBLPRV Delete DEMO|SALES|CUSTOMERS|CLERK";
}

void tst_ObjectMenuCommands::routingCommandsPassTheLeadingNames()
{
    QFETCH(QString, item);
    QFETCH(QString, key);
    QFETCH(QString, call);
    RegisterStandIns();
    QVERIFY(MakeCurrent(key));
    // Taken after the node is current, so the comparison below covers the command alone.
    const QStringList stack = CallStack::Instance().Entries();
    // Drops whatever opening and selecting the node recorded, so that entry 0 is the command's own
    // call.
    RecordingPane::Log().clear();
    Trigger(item);
    // value(0) gives an empty string for an empty log, so a command that called nothing fails the
    // comparison instead of reading past the end. Later entries are not looked at here.
    QCOMPARE(Calls().value(0), call);
    QVERIFY(session_->Explorer().MenuCommandRan());
    // The command must take off the call stack whatever it put on, and must run without a question
    // or an error.
    QCOMPARE(CallStack::Instance().Entries(), stack);
    QVERIFY(session_->prompt.Questions().isEmpty());
    QVERIFY(session_->responder.Errors().isEmpty());
}

void tst_ObjectMenuCommands::failureInACommandIsReportedUnderItsName_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("routine");
    // Tells whether the routine stands on top of the call stack while its error is shown. The
    // reported name is expected in both cases.
    QTest::addColumn<bool>("entry");
    QTest::newRow("with an entry") << "mnu_ColumnEdit" << "mdiMain.mnu_ColumnEdit_Click" << true;
    QTest::newRow("without an entry") << "mnu_TBLPRVDelete" << "mdiMain.mnu_TBLPRVDelete_Click" << false;
    // This routine is reported without the _Click ending that the other two have.
    QTest::newRow("delete file") << "mnu_FileDelete" << "mdiMain.mnu_FileDelete" << false;
}

// Reached on a node that holds fewer names than the command reads: Retry
// fails again, Ignore leaves the call stack as it was.
void tst_ObjectMenuCommands::failureInACommandIsReportedUnderItsName()
{
    QFETCH(QString, item);
    QFETCH(QString, routine);
    QFETCH(bool, entry);
    RegisterStandIns();
    // The Databases folder holds one name, DEMO. Editing a column or deleting a table privilege
    // reads four and deleting a file reads two, so each of the rows fails on a missing name.
    QVERIFY(MakeCurrent(Databases));
    const QStringList stack = CallStack::Instance().Entries();
    QStringList tops;
    // Runs while the error is being answered, the one moment when a routine's own entry can be
    // seen; after the command it is gone again.
    const auto top = [&] { tops << CallStack::Instance().Top(); };
    // Retry runs the failing step a second time, so two answers are needed and two errors are
    // counted below.
    session_->responder.Answer(Prompt::Retry, top);
    session_->responder.Answer(Prompt::Ignore, top);
    // Enabling follows the registered forms and not the kind of the current node, so an item can
    // be fired on a node whose own menu does not hold it.
    Trigger(item);
    QCOMPARE(session_->responder.Errors().size(), 2);
    for (const ScriptedResponder::Shown &shown : session_->responder.Errors()) {
        QCOMPARE(shown.routine, routine);
        QCOMPARE(shown.additional, "None");
        QCOMPARE(shown.number, 9L);
    }
    // With an entry, the routine must be on top both times; without one it must not be on top
    // either time.
    for (const QString &name : tops)
        QCOMPARE(name == routine, entry);
    QCOMPARE(CallStack::Instance().Entries(), stack);
    QVERIFY(session_->Explorer().MenuCommandRan());
    // The names are read before the pane is called, so a failure there leaves the log empty.
    QVERIFY(RecordingPane::Log().isEmpty());
}

// Whether the pane deleted the column or not, the folder is read again.
void tst_ObjectMenuCommands::deleteColumnRereadsTheColumnsFolder()
{
    RegisterStandIns();
    QVERIFY(MakeCurrent(City));
    Nodes().Remove(City);
    ExplorerTree *tree = Main().tvwExplorer();
    QVERIFY(!tree->Find(City));
    Trigger("mnu_ColumnDelete");
    // CITY is still passed although its node is gone: the command works from the current item and
    // not from the tree node.
    QCOMPARE(Calls().value(0), "frmColumn Delete DEMO|SALES|CUSTOMERS|CITY");
    QVERIFY(tree->Find(City));
    // The selection ends on the folder, since the column it stood on may no longer exist.
    QCOMPARE(ExplorerTree::Key(tree->SelectedItem()), Columns);
}

void tst_ObjectMenuCommands::reorderFieldsNeedsAFieldsNode()
{
    RegisterStandIns();
    // A file is neither a Fields folder nor a field, which is the case the command has to refuse.
    QVERIFY(MakeCurrent(Customer));
    const QStringList stack = CallStack::Instance().Entries();
    session_->prompt.Answer(Prompt::Ok);
    // Called directly because the menu of a file has no Reorder item.
    ObjectCommands::FieldReorder(session_->Explorer());
    QCOMPARE(session_->prompt.Questions().size(), 1);
    const ScriptedPrompt::Asked asked = session_->prompt.Questions().first();
    QCOMPARE(asked.text, "Please select a Field Collection or field in a collection to re-order");
    QCOMPARE(asked.icon, Prompt::Information);
    QCOMPARE(asked.caption, AppInfo::Title());
    // The refusal comes before the dialog is opened, yet the command still counts as run and
    // leaves the call stack balanced.
    QVERIFY(RecordingPane::Log().isEmpty());
    QCOMPARE(CallStack::Instance().Entries(), stack);
    QVERIFY(session_->Explorer().MenuCommandRan());
}

void tst_ObjectMenuCommands::reorderFieldsShowsTheFieldsGridAfterTheDialog()
{
    RegisterStandIns();
    QVERIFY(MakeCurrent(CustNo));
    // Removed from the tree only, so finding it again below proves that the Fields folder was
    // reread.
    Nodes().Remove(CustNo);
    Trigger("mnu_FieldReorder");
    // The full list is compared, so the order counts: the dialog comes first, and the grid then
    // shows the fields as the dialog left them.
    QCOMPARE(Calls(), QStringList({"frmFieldReorder Display DEMO|CUSTOMER", "frmFields Display DEMO|CUSTOMER"}));
    ExplorerTree *tree = Main().tvwExplorer();
    QCOMPARE(ExplorerTree::Key(tree->SelectedItem()), CustomerFields);
    QVERIFY(tree->Find(CustNo));
    QCOMPARE(Main().ActivePane()->objectName(), "frmFields");
    // The dialog is made for the one command and gone with it.
    FlushDeletes();
    QVERIFY(!Main().findChild<QWidget *>("frmFieldReorder"));
    QVERIFY(session_->Explorer().MenuCommandRan());
}

void tst_ObjectMenuCommands::reorderColumnsRereadsTheColumnsFolder()
{
    RegisterStandIns();
    QVERIFY(MakeCurrent(City));
    // Reordering columns must leave the shown pane alone, unlike reordering fields, which brings
    // up its grid. The name is kept for comparison after the command.
    const QString shown = Main().ActivePane()->objectName();
    Nodes().Remove(City);
    const QStringList stack = CallStack::Instance().Entries();
    Trigger("mnu_ColumnReorder");
    // One call and no second one: no grid follows this dialog.
    QCOMPARE(Calls(), QStringList({"frmColumnReorder Display DEMO|SALES|CUSTOMERS"}));
    ExplorerTree *tree = Main().tvwExplorer();
    QCOMPARE(ExplorerTree::Key(tree->SelectedItem()), Columns);
    QVERIFY(tree->Find(City));
    QCOMPARE(Main().ActivePane()->objectName(), shown);
    QCOMPARE(CallStack::Instance().Entries(), stack);
}

void tst_ObjectMenuCommands::dialogCommands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("call");
    // Whether the command leaves the menu flag set. Copying a table does not, although the other
    // dialog commands do.
    QTest::addColumn<bool>("commandRan");
    QTest::newRow("copy database") << "mnu_DBCopy" << Sales << "frmDBCopy Display DEMO|SALES" << true;
    QTest::newRow("copy table") << "mnu_TableCopy" << Customers << "frmTableCopy Display DEMO|SALES|CUSTOMERS"
                                << false;
    QTest::newRow("copy file") << "mnu_FileCopy" << Customer << "frmFileCopy Display DEMO|CUSTOMER" << true;
    // The wizard gets three values, the last one empty in both rows, hence the closing bar. On the
    // Files folder the file name is empty as well, which gives "DEMO||".
    QTest::newRow("wizard on a file") << "mnu_FileFileToTableWizard" << Customer
                                      << "frmWizardFileToTable Display DEMO|CUSTOMER|" << true;
    QTest::newRow("wizard on Files") << "mnu_FileFileToTableWizard" << Files << "frmWizardFileToTable Display DEMO||"
                                     << true;
}

void tst_ObjectMenuCommands::dialogCommands()
{
    QFETCH(QString, item);
    QFETCH(QString, key);
    QFETCH(QString, call);
    QFETCH(bool, commandRan);
    RegisterStandIns();
    QVERIFY(MakeCurrent(key));
    RecordingPane::Log().clear();
    Trigger(item);
    // Compares the whole log, so a pane shown after the dialog would fail the row.
    QCOMPARE(Calls(), QStringList{call});
    QCOMPARE(session_->Explorer().MenuCommandRan(), commandRan);
    QVERIFY(session_->responder.Errors().isEmpty());
}

void tst_ObjectMenuCommands::expandAllOfADatabaseAnsweredNoChangesNothing()
{
    ExplorerTree *tree = Main().tvwExplorer();
    QVERIFY(MakeCurrent(Sales));
    const QStringList before = Snapshot(tree->Find(Sales));
    // Queued before the trigger because the question is put while the command runs.
    session_->prompt.Answer(Prompt::No);
    Trigger("mnu_DBExpandAll");
    QCOMPARE(session_->prompt.Questions().size(), 1);
    QCOMPARE(session_->prompt.Questions().first().text,
             "This process could take some time.\r\nAre you sure you wish to Expand All?");
    QCOMPARE(session_->prompt.Questions().first().buttons, Prompt::YesNo);
    // Covers expansion and child counts of the whole database subtree, so even a partial refill
    // before the question would show.
    QCOMPARE(Snapshot(tree->Find(Sales)), before);
    QVERIFY(session_->Explorer().MenuCommandRan());
}

void tst_ObjectMenuCommands::expandAllOfATableAsksNothing()
{
    ExplorerTree *tree = Main().tvwExplorer();
    QVERIFY(MakeCurrent(Customers));
    Trigger("mnu_TableExpandAll");
    QVERIFY(session_->prompt.Questions().isEmpty());
    // A table's Expand All leaves the flag unset, while a database's sets it even when the answer
    // is No.
    QVERIFY(!session_->Explorer().MenuCommandRan());
    // Two different branches below the table are checked, columns and privileges, so filling just
    // the first folder is not enough.
    QVERIFY(tree->Find(City));
    QVERIFY(tree->Find(Columns)->isExpanded());
    QVERIFY(tree->Find(TablePrivileges + "tblprv=CLERK:"));
}

void tst_ObjectMenuCommands::expandAllLetsMessagesThroughWhenTheTreeStands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    // Expanding a table asks nothing; an answer queued for it would be left over and fail the
    // Pending check.
    QTest::addColumn<bool>("asks");
    QTest::newRow("data source") << "mnu_DSNExpandAll" << Demo << true;
    QTest::newRow("database") << "mnu_DBExpandAll" << Sales << true;
    QTest::newRow("file") << "mnu_FileExpandAll" << Customer << true;
    QTest::newRow("table") << "mnu_TableExpandAll" << Customers << false;
}

// A click or a paint that comes in while Expand All works waits until the
// whole subtree stands: the tree is laid out once, not once per node.
void tst_ObjectMenuCommands::expandAllLetsMessagesThroughWhenTheTreeStands()
{
    QFETCH(QString, item);
    QFETCH(QString, key);
    QFETCH(bool, asks);
    ExplorerTree *tree = Main().tvwExplorer();
    QVERIFY(MakeCurrent(key));
    if (asks)
        session_->prompt.Answer(Prompt::Yes);
    QStringList seen;
    int arrived = 0;
    // Posted before the command starts, this call stands in for a click or paint that is already
    // waiting. It is delivered as soon as events are processed, inside the command or after it,
    // and records the tree as it is at that moment.
    QMetaObject::invokeMethod(
        tree,
        [&] {
            ++arrived;
            seen = Snapshot(tree->Find(key));
        },
        Qt::QueuedConnection);

    Trigger(item);
    // Delivers the posted call if the command has not done so, while the variables it refers to
    // still exist.
    QCoreApplication::processEvents();

    QCOMPARE(arrived, 1);
    // If events had been let through halfway, the earlier snapshot would hold fewer nodes or
    // closed ones and differ from the final tree.
    QCOMPARE(seen, Snapshot(tree->Find(key)));
    // Both states must be back on afterwards, or the user would be left with a tree that takes no
    // clicks or no longer repaints.
    QVERIFY(tree->isEnabled());
    QVERIFY(tree->updatesEnabled());
    // A std::function, because the lambda has to call itself by name. A failed QVERIFY2 returns
    // from this lambda only; the test is still marked as failed.
    std::function<void(QTreeWidgetItem *)> open = [&](QTreeWidgetItem *node) {
        if (node->childCount() > 0)
            QVERIFY2(node->isExpanded(), qPrintable(ExplorerTree::Key(node)));
        for (int i = 0; i < node->childCount(); ++i)
            open(node->child(i));
    };
    open(tree->Find(key));
    // Without children the walk above would pass without having checked anything.
    QVERIFY(tree->Find(key)->childCount() > 0);
    QCOMPARE(Main().StatusText(), "Ready");
    QCOMPARE(session_->prompt.Pending(), 0);
    QVERIFY(session_->responder.Errors().isEmpty());
}

void tst_ObjectMenuCommands::expandAllOpensTheSubtreeOnceItStands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("asks");
    // Whether the node stands open when the command starts. The collapsed rows begin with a lone
    // placeholder instead of real children.
    QTest::addColumn<bool>("open");
    QTest::newRow("data source") << "mnu_DSNExpandAll" << Demo << true << true;
    QTest::newRow("database") << "mnu_DBExpandAll" << Sales << true << true;
    QTest::newRow("database, collapsed") << "mnu_DBExpandAll" << Sales << true << false;
    QTest::newRow("file") << "mnu_FileExpandAll" << Customer << true << true;
    QTest::newRow("table") << "mnu_TableExpandAll" << Customers << false << true;
    QTest::newRow("table, collapsed") << "mnu_TableExpandAll" << Customers << false << false;
}

// What the view is asked to do while Expand All works: the nodes open only
// once every level has joined the tree, each node that a refill fills once,
// and a node that no refill gives anything is never opened. Rows are taken away only below the node the walk began at:
// what stood there, and the placeholder that the collapse of an open node
// leaves; a node that holds only its placeholder is refilled as it stands.
// Each row removed costs the view a look at every node it shows open.
void tst_ObjectMenuCommands::expandAllOpensTheSubtreeOnceItStands()
{
    QFETCH(QString, item);
    QFETCH(QString, key);
    QFETCH(bool, asks);
    QFETCH(bool, open);
    ExplorerTree *tree = Main().tvwExplorer();
    QVERIFY(MakeCurrent(key));
    if (!open) {
        tree->SetExpanded(tree->Find(key), false);
        QVERIFY(TreeTestSupport::IsPlaceholder(tree->Find(key)->child(0)));
    }
    // The direct children the command has to clear away; in the collapsed rows this counts the
    // placeholder.
    const int before = tree->Find(key)->childCount();
    if (asks)
        session_->prompt.Answer(Prompt::Yes);

    int insertions = 0;
    int removed = 0;
    QStringList removedBelow;
    QStringList opened;
    QList<int> insertionsBeforeOpening;
    // The signals carry model indexes, which are turned back into keys so that failures can be
    // read.
    const auto keyOf = [tree](const QModelIndex &index) { return ExplorerTree::Key(tree->itemFromIndex(index)); };
    // The connections are kept because the lambdas refer to local variables and must be cut before
    // this function returns.
    const QList<QMetaObject::Connection> watching{
        connect(tree->model(), &QAbstractItemModel::rowsInserted, this, [&] { ++insertions; }),
        connect(tree->model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [&](const QModelIndex &parent, int first, int last) {
                    // first and last are both included, so rows 0 to 4 count as five.
                    removed += last - first + 1;
                    if (!removedBelow.contains(keyOf(parent)))
                        removedBelow << keyOf(parent);
                }),
        connect(tree, &QTreeView::expanded, this, [&](const QModelIndex &index) {
            // Stores how many insertions had happened when this node opened, which is what the
            // order check below rests on.
            opened << keyOf(index);
            insertionsBeforeOpening << insertions;
        })};
    Trigger(item);
    QCoreApplication::processEvents();
    // Done before the first comparison after the trigger: a failed QCOMPARE returns at once, and a
    // later signal would then write to variables that are gone.
    for (const QMetaObject::Connection &connection : watching)
        disconnect(connection);

    QCOMPARE(removedBelow, QStringList{key});
    // An open node with three children loses four rows, the three and the placeholder left by its
    // collapse. A collapsed node loses just its one placeholder, 1 + 0.
    QCOMPARE(removed, before + (open ? 1 : 0));
    // More than one insertion is required, so that the next comparison says something about
    // several levels.
    QVERIFY(insertions > 1);
    // Every opening must have seen the final count: four nodes opened after seven insertions give
    // 7, 7, 7, 7. One insertion after the first opening would leave a smaller number in the list.
    QCOMPARE(insertionsBeforeOpening, QList<int>(opened.size(), insertions));
    // The folders and objects, empty or not, open; the fields, columns,
    // users and Special Columns never.
    QStringList fillable;
    std::function<void(QTreeWidgetItem *)> collect = [&](QTreeWidgetItem *node) {
        if (NodeKinds::Find(Nodes().Item(node)->NodeType())->expandable)
            fillable << ExplorerTree::Key(node);
        for (int i = 0; i < node->childCount(); ++i)
            collect(node->child(i));
    };
    collect(tree->Find(key));
    // Sorted because the order among the opened nodes is not at issue. Duplicates stay in the
    // list, so a node opened twice still fails.
    opened.sort();
    fillable.sort();
    QCOMPARE(opened, fillable);
    QVERIFY(session_->responder.Errors().isEmpty());
}

void tst_ObjectMenuCommands::commandOnAClosedDataSourceDoesNothing_data()
{
    QTest::addColumn<QString>("closedBy");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    // The same four commands run after either way of closing, which makes eight rows. They cover a
    // routing command, one that opens no form, a dialog and Expand All.
    for (const QString &closedBy : {QStringLiteral("refresh"), QStringLiteral("disconnect")}) {
        QTest::addRow("%s, edit table", qPrintable(closedBy)) << closedBy << "mnu_TableEdit" << Customers;
        QTest::addRow("%s, recalculate", qPrintable(closedBy)) << closedBy << "mnu_FieldRecalculate" << CustNo;
        QTest::addRow("%s, reorder columns", qPrintable(closedBy)) << closedBy << "mnu_ColumnReorder" << City;
        QTest::addRow("%s, expand all", qPrintable(closedBy)) << closedBy << "mnu_DBExpandAll" << Sales;
    }
}

void tst_ObjectMenuCommands::commandOnAClosedDataSourceDoesNothing()
{
    QFETCH(QString, closedBy);
    QFETCH(QString, item);
    QFETCH(QString, key);
    RegisterStandIns();
    QVERIFY(MakeCurrent(key));
    // A copy of the item the menu was opened on, kept while the data source is closed underneath
    // it.
    const DragItem pressed = Main().CurrentItem();
    if (closedBy == "refresh") {
        Main().FetchTreeviewRoot();
    } else {
        // Disconnect acts on the current item, so the data source itself has to be current for it.
        Main().CurrentItem() = Main().NodeToDragItem(Main().tvwExplorer()->Find(Demo));
        Trigger("mnu_DSNDisconnect");
    }
    // Confirms that either way really closed the connection; otherwise the rest would test an open
    // data source.
    QVERIFY(!Connections().Exists("DEMO"));
    // Puts the old item back, as when a menu is still up while its data source closes.
    Main().CurrentItem() = pressed;
    // Closing may have set the flag and written to the log, so both are cleared to leave the
    // command's own traces.
    session_->Explorer().SetMenuCommandRan(false);
    RecordingPane::Log().clear();
    Trigger(item);
    QVERIFY(RecordingPane::Log().isEmpty());
    QVERIFY(session_->prompt.Questions().isEmpty());
    QVERIFY(session_->responder.Errors().isEmpty());
    // The command must not reconnect the data source on its own in order to carry on.
    QVERIFY(!Connections().Exists("DEMO"));
    QVERIFY(!session_->Explorer().MenuCommandRan());
}

// The class with Q_OBJECT is defined in this .cpp, so its moc file has to be included here, after
// the class, for the slots to be found.
KX_TEST_MAIN(tst_ObjectMenuCommands)
#include "tst_ObjectMenuCommands.moc"
