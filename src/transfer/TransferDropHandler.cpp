/*
 * Carries out drops on the explorer tree. A static table says, for each node kind it knows, which
 * family transfers it, which tree node to refresh and which pane to show. While dragging, the
 * verdict comes straight from DropRules. At the drop the dragged kind picks its row,
 * TransferProtocol runs the transfer with that row's family, and the row is then applied to the
 * source's names and to the target's to refresh the tree, before the target's pane is shown.
 */
#include "transfer/TransferDropHandler.h"

#include "editors/common/TreeSync.h"
#include "shell/explorer/CNodes.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRouter.h"
#include "transfer/DropRules.h"
#include "transfer/TransferFamilies.h"
#include "transfer/TransferFamily.h"
#include "transfer/TransferProtocol.h"
#include "transfer/frmMoveCopy.h"

#include <QList>

namespace {

// One step of a refresh key below the data source: the node type and the
// position of the record's name it takes.
struct KeyStep {
    const char *type;
    int name;
};

struct DispatchRow {
    const char *kind;
    // Held as a function, not as a family, so filling the table builds no family: each is made
    // when it is first called for.
    const TransferFamily &(*family)();
    bool collection;
    QList<KeyStep> refresh;
    const char *pane;
    // How many leading names of the target the pane is given: 2 turns {DS, SALES, ORDERS} into
    // {DS, SALES}.
    int paneValues;
    bool expand;
};

// Upper-case kinds are collections and lower-case kinds single objects, so "FI" and "fi" are
// separate rows and kinds must be compared with their case.
const QList<DispatchRow> &Table()
{
    static const QList<DispatchRow> rows{
        {"FI", TransferFamilies::Files, true, {{"FI", 0}}, "frmFiles", 1, false},
        {"fi", TransferFamilies::Files, false, {{"FI", 0}}, "frmFiles", 1, false},
        {"FD", TransferFamilies::Fields, true, {{"FI", 0}, {"fi", 1}}, "frmFields", 2, false},
        {"fd", TransferFamilies::Fields, false, {{"FI", 0}, {"fi", 1}, {"FD", 1}}, "frmFields", 2, false},
        {"DB", TransferFamilies::Databases, true, {{"DB", 0}}, "frmDatabases", 1, false},
        {"db", TransferFamilies::Databases, false, {{"DB", 0}}, "frmDatabases", 1, false},
        {"TA", TransferFamilies::Tables, true, {{"DB", 0}, {"db", 1}, {"TA", 1}}, "frmTables", 2, false},
        {"ta", TransferFamilies::Tables, false, {{"DB", 0}, {"db", 1}, {"TA", 1}}, "frmTables", 2, false},
        {"CO", TransferFamilies::Columns, true, {{"DB", 0}, {"db", 1}, {"TA", 1}, {"ta", 2}, {"CO", 2}},
         "frmColumns", 3, false},
        {"co", TransferFamilies::Columns, false, {{"DB", 0}, {"db", 1}, {"TA", 1}, {"ta", 2}, {"CO", 2}},
         "frmColumns", 3, false},
        {"US", TransferFamilies::Users, true, {{"US", 0}}, "frmUsers", 1, false},
        {"us", TransferFamilies::Users, false, {{"US", 0}}, "frmUsers", 1, false},
        {"DBPRV", TransferFamilies::DatabasePrivileges, true, {{"DB", 0}, {"db", 1}, {"DBPRV", 1}}, "frmDBPRVs", 2,
         false},
        {"dbprv", TransferFamilies::DatabasePrivileges, false, {{"DB", 0}, {"db", 1}, {"DBPRV", 1}}, "frmDBPRVs", 2,
         false},
        {"TBLPRV", TransferFamilies::TablePrivileges, true, {{"DB", 0}, {"db", 1}, {"TA", 1}, {"ta", 2}},
         "frmTBLPRVs", 3, false},
        {"tblprv", TransferFamilies::TablePrivileges, false,
         {{"DB", 0}, {"db", 1}, {"TA", 1}, {"ta", 2}, {"TBLPRV", 2}}, "frmTBLPRVs", 3, true},
    };
    return rows;
}

// Gives nullptr for a kind without a row, which Drop takes as nothing to do. The pointer stays
// good because the static table is never changed.
const DispatchRow *RowOf(const QString &kind)
{
    for (const DispatchRow &row : Table())
        if (kind == QLatin1String(row.kind))
            return &row;
    return nullptr;
}

// For "fd" and the names {DS, F1, QTY} the key runs from data source DS through FI named DS and fi
// named F1 to FD named F1. The field's own name is not used, so the key ends at the collection
// that holds it.
QString RefreshKey(const DispatchRow &row, const QStringList &names)
{
    QString key = NodeKey::DataSource(names.value(0));
    for (const KeyStep &step : row.refresh)
        key = NodeKey::Child(key, QLatin1String(step.type), names.value(step.name));
    return key;
}

// Refreshing and showing report nothing: the transfer has been made, and a
// node or pane that is not there leaves the rest to be done.
template <typename Step>
void Quietly(Step &&step)
{
    // Each step gets its own call, so one that throws does not keep the next from running.
    try {
        step();
    } catch (const std::exception &) {
    }
}

void Refresh(const DispatchRow &row, const QStringList &names)
{
    const QString key = RefreshKey(row, names);
    Quietly([&] { TreeSync::Select(key); });
    if (!row.expand)
        return;
    Quietly([&] {
        ExplorerTree *tree = Nodes().Treeview();
        if (QTreeWidgetItem *node = tree ? tree->Find(key) : nullptr)
            tree->SetExpanded(node, true);
    });
}

}

DropHandler::Verdict TransferDropHandler::DragOver(const DragItem &dragged, const DragItem &target)
{
    return DropRules::DragOver(dragged, target);
}

void TransferDropHandler::Drop(DragItem &dragged, DragItem &target, PaneRouter &router)
{
    const DispatchRow *row = RowOf(dragged.NodeType);
    if (!row || !DropRules::CarriedOut(dragged, target))
        return;
    TransferProtocol protocol(&router);
    int action = frmMoveCopy::AskFirst;
    bool transferred = false;
    if (row->collection) {
        transferred = protocol.Collection(row->family(), dragged, target, action);
    } else {
        Database *targetDb = nullptr;
        transferred = protocol.Item(row->family(), dragged, target, action, nullptr, targetDb);
    }
    // A Move whose source would not let go still stands in its target: the
    // tree shows it there, and under its source.
    if (!transferred && !protocol.TargetChanged())
        return;
    // The parents' names are all that is read here; a collection has left
    // them as they were.
    const QStringList sourceNames = dragged.Data;
    const QStringList targetNames = target.Data;
    // The positions in the row apply to both records, so source and target must list their parents
    // in the same order. The target comes second, which makes its node the last one selected.
    Refresh(*row, sourceNames);
    Refresh(*row, targetNames);
    Quietly([&] { router.PaneDisplay(QLatin1String(row->pane), targetNames.mid(0, row->paneValues)); });
}
