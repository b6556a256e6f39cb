/*
 * Carries out menu commands on the tree's current item by taking its leading names and handing
 * them to a pane, a modal dialog or the tree expansion. The simple commands are rows of one table:
 * Route looks up how many names the row's form takes, cuts the item's names to that count and
 * calls the matching router entry. The reorder, copy and wizard commands go through ShowDialog
 * instead, and the two reorders then walk the tree back to the changed folder. Expand All works on
 * the selected node rather than on the current item's names. Failures inside a step are caught by
 * StandardHandler::RunStep, whose false result ends a command before its follow-up steps.
 */
#include "shell/commands/ObjectCommands.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/errors/CallStack.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "gui/CMouseSleeper.h"
#include "shell/explorer/CNodes.h"
#include "shell/explorer/ExplorerContext.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/Pane.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/kit/PaneRouter.h"
#include "shell/explorer/TreeExpansion.h"
#include "shell/explorer/TreeNavigation.h"

#include <QPointer>
#include <optional>

namespace ObjectCommands {

namespace {

// The first n names of the item, or a subscript error when the item holds
// fewer: the command was reached on a node of another kind.
QStringList Leading(const QStringList &names, int n)
{
    // Checked before any pane or dialog is opened: with n = 3, an item holding two names raises
    // here, while one holding four passes and loses its last name.
    if (names.size() < n)
        ProgramError::Raise(ProgramError::SubscriptOutOfRange);
    return names.mid(0, n);
}

bool AskExpandAll()
{
    // Any answer but Yes counts as a refusal. The first button is the default, so Enter agrees.
    return Prompt::Current().MsgBox(
               QStringLiteral("This process could take some time.\r\nAre you sure you wish to Expand All?"),
               Prompt::YesNo, Prompt::Question, AppInfo::Title(), Prompt::DefaultButton1) == Prompt::Yes;
}

// The whole subtree of the selected node is read afresh, one wait from
// the first level to the tree let go; the expansion reports its own
// failures, and what escapes it is reported under the command.
void ExpandSelected(ExplorerContext &explorer, const QString &routine)
{
    const CMouseSleeper hourglass;
    StandardHandler::RunStep(routine, [&] {
        // The entry is held in a local for the whole expansion, which works on the pointer taken
        // from it. With nothing selected the command ends without a message.
        const CNodes::Entry selected = Nodes().SelectedItem();
        if (!selected)
            return;
        TreeExpansion(explorer).ExpandAll(selected.get());
    });
}

}

// The count depends on the operation as well as the form: adding asks the traits for its own
// count, while editing and deleting share one. Route uses the result to cut the item's names, and
// reads a negative count as "pass them all".
int Values(const RoutingCommand &command)
{
    const PaneTraits traits = PaneRegistry::Traits(command.form);
    switch (command.operation) {
    case Routing::AddNew: return traits.AddNewValues();
    case Routing::Edit:
    case Routing::Delete: return traits.editValues;
    case Routing::Display: return traits.displayValues;
    }
    return -1;
}

// The list is built on the first call and then lives, unchanged, until the program ends.
// ObjectMenuCommands::Install relies on this, because its menu callbacks keep references to the
// single rows. A row's item is the key its menu entry is registered under, and Route also compares
// it to pick out the column deletion.
const QList<RoutingCommand> &RoutingCommands()
{
    using enum Routing;
    static const QList<RoutingCommand> commands{
        {"mnu_FileAdd", AddNew, "frmFile", "mdiMain.mnu_FileAdd_Click", true},
        {"mnu_FileEdit", Edit, "frmFile", "mdiMain.mnu_FileEdit_Click", false},
        {"mnu_FileDelete", Delete, "frmFile", "mdiMain.mnu_FileDelete", false},
        {"mnu_FieldAddNew", AddNew, "frmField", "mdiMain.mnu_FieldAddNew_Click", true},
        {"mnu_FieldEdit", Edit, "frmField", "mdiMain.mnu_FieldEdit_Click", true},
        {"mnu_FieldDelete", Delete, "frmField", "mdiMain.mnu_FieldDelete_Click", true},
        {"mnu_DBAdd", AddNew, "frmDatabase", "mdiMain.mnu_DBAdd_Click", true},
        {"mnu_DBEdit", Edit, "frmDatabase", "mdiMain.mnu_DBEdit_Click", true},
        {"mnu_DBDelete", Delete, "frmDatabase", "mdiMain.mnu_DBDelete_Click", true},
        {"mnu_TableAddNew", AddNew, "frmTable", "mdiMain.mnu_TableAddNew_Click", false},
        {"mnu_TableEdit", Edit, "frmTable", "mdiMain.mnu_TableEdit_Click", false},
        {"mnu_TableDelete", Delete, "frmTable", "mdiMain.mnu_TableDelete_Click", false},
        {"mnu_TableViewData", Display, "frmTableData", "mdiMain.mnu_TableViewData", false},
        {"mnu_ColumnAddNew", AddNew, "frmColumn", "mdiMain.mnu_ColumnAddNew_Click", true},
        {"mnu_ColumnEdit", Edit, "frmColumn", "mdiMain.mnu_ColumnEdit_Click", true},
        {"mnu_ColumnDelete", Delete, "frmColumn", "mdiMain.mnu_ColumnDelete_Click", true},
        {"mnu_UserAddNew", AddNew, "frmUser", "mdiMain.mnu_UserAddNew_Click", false},
        {"mnu_UserEdit", Edit, "frmUser", "mdiMain.mnu_UserEdit_Click", false},
        {"mnu_UserDelete", Delete, "frmUser", "mdiMain.mnu_UserDelete_Click", false},
        {"mnu_DBPRVAddNew", AddNew, "frmDBPRV", "mdiMain.mnu_DBPRVAddNew_Click", true},
        {"mnu_DBPRVEdit", Edit, "frmDBPRV", "mdiMain.mnu_DBPRVEdit_Click", true},
        {"mnu_DBPRVDelete", Delete, "frmDBPRV", "mdiMain.mnu_DBPRVDelete_Click", true},
        {"mnu_TBLPRVAddNew", AddNew, "frmTBLPRV", "mdiMain.mnu_TBLPRVAddNew_Click", false},
        {"mnu_TBLPRVEdit", Edit, "frmTBLPRV", "mdiMain.mnu_TBLPRVEdit_Click", false},
        {"mnu_TBLPRVDelete", Delete, "frmTBLPRV", "mdiMain.mnu_TBLPRVDelete_Click", false},
    };
    return commands;
}

void Route(ExplorerContext &explorer, const RoutingCommand &command)
{
    // Held in an optional so that the routine is pushed only for rows with entry set, yet stays
    // pushed until Route returns, the re-reading of the column folder included.
    std::optional<ProcedureScope> scope;
    if (command.entry)
        scope.emplace(command.routine);
    explorer.SetMenuCommandRan(true);
    PaneRouter &router = explorer.Router();
    QStringList values;
    if (!StandardHandler::RunStep(command.routine, [&] {
            // A form nobody registered takes nothing: the router leaves it.
            const int count = Values(command);
            // For a count of 2, the names {a, b, c} become {a, b}. The result is kept outside the
            // step because the column deletion below builds its key from it.
            values = count < 0 ? explorer.CurrentItem().Data : Leading(explorer.CurrentItem().Data, count);
            switch (command.operation) {
            case Routing::AddNew: router.PaneAddNew(command.form, values); break;
            case Routing::Edit: router.PaneEdit(command.form, values); break;
            case Routing::Delete: router.PaneDelete(command.form, values); break;
            case Routing::Display: router.PaneDisplay(command.form, values); break;
            }
        }))
        return;
    // Whether the column went or the user kept it, the folder is read again
    // so that the tree shows what the catalog holds.
    if (command.item == QLatin1String("mnu_ColumnDelete"))
        StandardHandler::RunStep(command.routine, [&] {
            // At most three names go into the key, so a column name in fourth place is dropped and
            // the path leads to the folder, not to a column that may be gone.
            modGUI::SelectNodeByKey(NodeKey::Path(QStringLiteral("CO"), values.mid(0, 3)));
        });
}

int ShowDialog(ExplorerContext &explorer, const QString &form, const QStringList &values)
{
    // The dialog is a child of the main window, which could destroy it while Display runs.
    // QPointer then turns null instead of dangling.
    QPointer<Pane> dialog = PaneRegistry::Create(form, explorer.Tree().window());
    if (!dialog)
        ProgramError::Raise(ProgramError::ObjectNotSet);
    dialog->SetRouter(&explorer.Router());
    // Deletes the dialog on each way out, an exception from Display included. It refers to the
    // QPointer and is declared after it, so it runs first; deleting null does nothing if the
    // dialog has already gone.
    struct Discard {
        QPointer<Pane> &dialog;
        ~Discard() { delete dialog.data(); }
    } discard{dialog};
    const int count = PaneRegistry::Traits(form).displayValues;
    // Surplus names are cut, missing ones are not refused: with a count of 2, three values become
    // two, but a single value is passed as it is. A negative count passes them all.
    return dialog->Display(count >= 0 && count < values.size() ? values.mid(0, count) : values);
}

void FieldReorder(ExplorerContext &explorer)
{
    const QString routine = QStringLiteral("mdiMain.mnu_FieldReorder");
    ProcedureScope scope(routine);
    explorer.SetMenuCommandRan(true);
    // A copy, so that the checks and the values rest on one item even if the current item changes.
    const DragItem item = explorer.CurrentItem();
    if (item.NodeType != QLatin1String("FD") && item.NodeType != QLatin1String("fd")) {
        Prompt::Current().MsgBox(QStringLiteral("Please select a Field Collection or field in a collection to re-order"),
                                 Prompt::OkOnly, Prompt::Information, AppInfo::Title());
        return;
    }
    QStringList values;
    if (!StandardHandler::RunStep(routine, [&] {
            // Taken before the dialog opens and kept outside the step, since both the tree walk
            // and the fields grid need the same two names afterwards.
            values = Leading(item.Data, 2);
            ShowDialog(explorer, FieldReorderDialog, values);
        }))
        return;
    // Once the dialog has closed, OK or Cancel, the fields are shown as the
    // catalog now holds them; nothing after this point is reported.
    try {
        modGUI::SelectNodeByKey(NodeKey::Path(QStringLiteral("FD"), values));
    } catch (const std::exception &) {
    }
    // A separate try block, so that a failure while walking the tree does not keep the fields grid
    // from showing.
    try {
        explorer.Router().PaneDisplay(QStringLiteral("frmFields"), values);
    } catch (const std::exception &) {
    }
}

// No node type is checked here; an item with fewer than three names fails in Leading, inside the
// step, and the tree is left alone. The dialog's result is ignored, so the folder is selected
// again after a cancel too.
void ColumnReorder(ExplorerContext &explorer)
{
    const QString routine = QStringLiteral("mdiMain.mnu_ColumnReorder_Click");
    ProcedureScope scope(routine);
    explorer.SetMenuCommandRan(true);
    const DragItem item = explorer.CurrentItem();
    QStringList values;
    if (!StandardHandler::RunStep(routine, [&] {
            values = Leading(item.Data, 3);
            ShowDialog(explorer, ColumnReorderDialog, values);
        }))
        return;
    StandardHandler::RunStep(routine, [&] {
        modGUI::SelectNodeByKey(NodeKey::Path(QStringLiteral("CO"), values));
    });
}

void DatabaseCopy(ExplorerContext &explorer)
{
    explorer.SetMenuCommandRan(true);
    const DragItem item = explorer.CurrentItem();
    // Leading is called inside the step, so that too few names are reported under this routine
    // instead of escaping the command. The table and file copies do the same.
    StandardHandler::RunStep(QStringLiteral("mdiMain.mnu_DBCopy_Click"),
                             [&] { ShowDialog(explorer, DatabaseCopyDialog, Leading(item.Data, 2)); });
}

void TableCopy(ExplorerContext &explorer)
{
    const DragItem item = explorer.CurrentItem();
    StandardHandler::RunStep(QStringLiteral("mdiMain.mnu_TableCopy_Click"),
                             [&] { ShowDialog(explorer, TableCopyDialog, Leading(item.Data, 3)); });
}

void FileCopy(ExplorerContext &explorer)
{
    const DragItem item = explorer.CurrentItem();
    StandardHandler::RunStep(QStringLiteral("mdiMain.mnu_FileCopy_Click"),
                             [&] { ShowDialog(explorer, FileCopyDialog, Leading(item.Data, 2)); });
    explorer.SetMenuCommandRan(true);
}

void FileFileToTableWizard(ExplorerContext &explorer)
{
    explorer.SetMenuCommandRan(true);
    const DragItem item = explorer.CurrentItem();
    StandardHandler::RunStep(QStringLiteral("mdiMain.mnu_FileFileToTableWizard_Click"), [&] {
        // On an "fi" node holding {s, f} the wizard is given {s, f, empty}. On any other node only
        // the first name counts and it is given {s, empty, empty}, so the positions stay the same.
        const bool onFile = item.NodeType == QLatin1String("fi");
        const QStringList names = Leading(item.Data, onFile ? 2 : 1);
        ShowDialog(explorer, FileToTableWizard, {names.at(0), onFile ? names.at(1) : QString(), QString()});
    });
}

void DatabaseExpandAll(ExplorerContext &explorer)
{
    // Set before the question, so it stays set when the user declines.
    explorer.SetMenuCommandRan(true);
    if (AskExpandAll())
        ExpandSelected(explorer, QStringLiteral("mdiMain.mnu_DBExpandAll_Click"));
}

void FileExpandAll(ExplorerContext &explorer)
{
    explorer.SetMenuCommandRan(true);
    if (AskExpandAll())
        ExpandSelected(explorer, QStringLiteral("mdiMain.mnu_FileExpandAll_Click"));
}

void TableExpandAll(ExplorerContext &explorer)
{
    ExpandSelected(explorer, QStringLiteral("mdiMain.mnu_TableExpandAll_Click"));
}

// The menu callbacks ask this before running a command, because the item remembers names that may
// no longer be open.
bool CurrentItemIsLive(ExplorerContext &explorer)
{
    const DragItem &item = explorer.CurrentItem();
    if (item.Data.isEmpty())
        return false;
    const QString &dataSource = item.Data.first();
    // A data source needs only its node in the tree, not an open connection; otherwise Connect
    // could not run on one that is still closed. Other node types need the connection itself.
    if (item.NodeType == QLatin1String("DSN"))
        return explorer.Tree().Exists(NodeKey::DataSource(dataSource));
    return Connections().Exists(dataSource);
}

}
