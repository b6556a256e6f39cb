#include "shell/explorer/TreeExpansion.h"

#include "core/CatalogSchema.h"
#include "core/Connections.h"
#include "core/Settings.h"
#include "core/CatalogQueries.h"
#include "core/dao/DriverText.h"
#include "core/errors/CallStack.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/StandardHandler.h"
#include "gui/CMouseSleeper.h"
#include "gui/RedrawGuard.h"
#include "shell/explorer/CNodes.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/ExplorerContext.h"
#include "shell/explorer/NodeKey.h"
#include "shell/explorer/NodeKinds.h"
#include "shell/kit/PaneRouter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTreeWidgetItem>

#include <optional>

namespace {

const QString Routine = QStringLiteral("mdiMain.tvwExplorer_Expand");

using NodeKinds::Colour;

// One step of the fill. A missing object ends the fill quietly; any other
// failure is the user's to retry or ignore. False means: leave now.
template <typename Step>
bool Run(Step &&step)
{
    return StandardHandler::RunStepQuietOn(Routine, {ProgramError::ObjectNotSet}, std::forward<Step>(step)) ==
           StandardHandler::StepEnd::Done;
}

// An option of section "Options" as a switch: a stored number other than 0
// turns it on; a stored text that is no number is an error.
bool OptionOn(const QString &key)
{
    const QString stored = Settings::Get(QStringLiteral("Options"), key, 0).toString().trimmed();
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok)
        ProgramError::Raise(ProgramError::TypeMismatch);
    return value != 0;
}

// The bold user name and the grey system objects; a colour taken from the
// parent is the parent's as it is now.
void Decorate(ExplorerTree *tree, QTreeWidgetItem *parent, QTreeWidgetItem *node, const QString &name, Colour colour,
              bool adminBold)
{
    QBrush foreground;
    switch (colour) {
    case Colour::Normal: break;
    case Colour::AsParent: foreground = parent->foreground(0); break;
    case Colour::GreyForSystemFile:
        if (CatalogSchema::SystemFilesWithoutKey().contains(name))
            foreground = tree->GrayText();
        break;
    case Colour::GreyForSystemDatabase:
        if (name == QLatin1String(CatalogSchema::SystemDatabase))
            foreground = tree->GrayText();
        break;
    }
    const bool bold = adminBold && name == QLatin1String(CatalogSchema::AdminUser);
    if (foreground.style() == Qt::NoBrush && !bold)
        return;
    if (foreground.style() != Qt::NoBrush)
        node->setForeground(0, foreground);
    if (bold) {
        QFont font = node->font(0);
        font.setBold(true);
        node->setFont(0, font);
    }
}

// The child's tree node; its registry entry is made when someone asks for it.
QTreeWidgetItem *AddChild(QTreeWidgetItem *parent, const QString &type, const QString &name, const QString &text,
                          const QString &image, bool placeholder)
{
    QTreeWidgetItem *child = Nodes().AddNode(parent, type, name, text, image);
    if (!child)
        ProgramError::Raise(ProgramError::ObjectNotSet);
    if (placeholder && !Nodes().AddPlaceholder(child))
        ProgramError::Raise(ProgramError::ObjectNotSet);
    return child;
}

// The children of one fill join the tree together, however the fill ends.
class Batch {
public:
    Batch(ExplorerTree *tree, QTreeWidgetItem *parent) : tree_(tree) { tree->BeginBatch(parent); }
    ~Batch()
    {
        if (tree_)
            tree_->EndBatch();
    }
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

private:
    QPointer<ExplorerTree> tree_;
};

// The tree regains the keyboard focus that disabling it took away, once it
// may be used again. The tree is the one its window gives the keys to also
// while another window is active: a question just answered, whose window
// has closed before the main window is active again; disabling the tree
// hands the window's focus on to the pane's controls.
class EndSteps {
public:
    explicit EndSteps(ExplorerTree *tree) : tree_(tree), hadFocus_(tree->window()->focusWidget() == tree)
    {
        tree->setEnabled(false);
    }
    ~EndSteps()
    {
        QCoreApplication::processEvents();
        if (!tree_)
            return;
        tree_->setEnabled(true);
        if (hadFocus_)
            tree_->setFocus();
    }
    EndSteps(const EndSteps &) = delete;
    EndSteps &operator=(const EndSteps &) = delete;

private:
    QPointer<ExplorerTree> tree_;
    bool hadFocus_;
};

// The nodes a walk opens show open when it ends, however it ends. The
// nodes it builds get no placeholder, as the walk opens each of them at
// once, and removing a placeholder would cost the model a look at every
// node the tree has shown open. One it did not reach, as a failure ended
// it, gets its placeholder as it ends, so that it can be opened later.
class HeldOpening {
public:
    HeldOpening(ExplorerTree *tree, const QString &topKey) : tree_(tree), topKey_(topKey)
    {
        tree->HoldOpening(true);
    }
    ~HeldOpening()
    {
        if (!tree_)
            return;
        tree_->HoldOpening(false);
        if (QTreeWidgetItem *top = tree_->Find(topKey_))
            GivePlaceholders(top);
    }
    HeldOpening(const HeldOpening &) = delete;
    HeldOpening &operator=(const HeldOpening &) = delete;

private:
    static void GivePlaceholders(QTreeWidgetItem *node)
    {
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem *child = node->child(i);
            if (child->childCount() > 0) {
                GivePlaceholders(child);
                continue;
            }
            const ExplorerTree::Registration *registration = ExplorerTree::RegistrationOf(child);
            const NodeKinds::Kind *kind = registration ? NodeKinds::Find(registration->nodeType) : nullptr;
            if (kind && kind->expandable && !child->isExpanded())
                Nodes().AddPlaceholder(child);
        }
    }

    QPointer<ExplorerTree> tree_;
    QString topKey_;
};

}

// The tree while it is refilled: not drawn, disabled and under the
// hourglass. Holds nest, as Expand All refills node after node: the
// outermost holds the tree for all of them and ends them once, so that the
// view lays out and paints the tree once, however many nodes were refilled.
class TreeExpansion::Hold {
public:
    explicit Hold(ExplorerContext &context) : context_(context)
    {
        if (!context.TreeHeld()) {
            redraw_.emplace(&context.Tree());
            end_.emplace(&context.Tree());
            hourglass_.emplace();
        }
        context.HoldTree(true);
    }
    ~Hold()
    {
        context_.HoldTree(false);
        hourglass_.reset();
        end_.reset();
        redraw_.reset();
    }
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;

    // The tree drawn again for a while, by a refill that shows it on the way.
    void Resume() { context_.Tree().setUpdatesEnabled(true); }
    void Suspend() { context_.Tree().setUpdatesEnabled(false); }

private:
    ExplorerContext &context_;
    std::optional<RedrawGuard> redraw_;
    std::optional<EndSteps> end_;
    std::optional<CMouseSleeper> hourglass_;
};

ExplorerTree *TreeExpansion::tree() const { return &context_.Tree(); }

void TreeExpansion::Expand(QTreeWidgetItem *node)
{
    ProcedureScope scope(Routine);
    Hold hold(context_);
    context_.SetDragging(false);
    tree()->SetDropHighlight(nullptr);

    CNodes::Entry entry;
    if (!Run([&] {
            if (!node)
                ProgramError::Raise(ProgramError::ObjectNotSet);
            Nodes().RemoveChildren(node);
        }))
        return;
    if (!Run([&] {
            entry = Nodes().Item(node);
            if (!entry)
                ProgramError::Raise(ProgramError::ObjectNotSet);
        }))
        return;

    const NodeKinds::Kind *kind = NodeKinds::Find(entry->NodeType());
    if (!kind)
        return;
    if (kind->type == QLatin1String("DSN"))
        FillDataSource(node, *entry, hold);
    else if (!kind->listsType.isEmpty())
        FillFromCatalog(node, *entry);
    else if (!kind->fixedFolders.isEmpty())
        AddFixedFolders(node, *entry);
}

// The node shows selected while its data source opens, which may take a
// while or show the driver's prompt.
void TreeExpansion::FillDataSource(QTreeWidgetItem *node, const CNode &entry, Hold &hold)
{
    const QString dataSource = entry.NodeData();
    hold.Resume();
    tree()->SetSelectedItem(node);
    tree()->repaint();
    CConnection *connection = nullptr;
    // A data source whose catalog cannot be read, whatever the user answered,
    // is not connected.
    if (!Run([&] { connection = Connections().Item(dataSource); }))
        connection = nullptr;
    hold.Suspend();
    if (!connection) {
        // The node keeps an expand button, so that the next expansion tries
        // to connect again.
        if (!Run([&] {
                tree()->SetExpanded(node, false);
                if (node->childCount() == 0)
                    Nodes().AddPlaceholder(node);
            }))
            return;
    } else {
        if (!Run([&] {
                tree()->SetSelectedImage(node, QStringLiteral("Datasource"));
                tree()->SetImage(node, QStringLiteral("Datasource"));
                tree()->SetSelectedItem(node);
            }))
            return;
        AddFixedFolders(node, entry);
    }
    context_.Router().PaneDisplay(QStringLiteral("frmDSN"), {dataSource});
}

void TreeExpansion::ExpandAll(const CNode *entry)
{
    Hold hold(context_);
    // The tree shows greyed while it is held.
    hold.Resume();
    tree()->repaint();
    hold.Suspend();
    const HeldOpening opening(tree(), entry ? entry->Key : QString());
    // The walk gives texts per node, faster than anyone reads them.
    PaneRouter &router = context_.Router();
    Nodes().ExpandChildren(entry, [&router](const QString &text) { router.LoopStatus(text); });
}

void TreeExpansion::AddFixedFolders(QTreeWidgetItem *node, const CNode &entry)
{
    const bool placeholders = !tree()->OpeningHeld();
    const Batch batch(tree(), node);
    for (const QString &type : NodeKinds::Find(entry.NodeType())->fixedFolders) {
        const NodeKinds::Kind &folder = *NodeKinds::Find(type);
        if (!Run([&] {
                QTreeWidgetItem *child = AddChild(node, folder.type, entry.NodeData(), folder.caption, folder.image,
                                                  folder.expandable && placeholders);
                Decorate(tree(), node, child, entry.NodeData(), folder.colour, false);
            }))
            return;
    }
}

QString TreeExpansion::Statement(const QString &nodeType, const QString &nodeKey)
{
    const auto name = [&](const char *type) { return NodeKey::NameOf(nodeKey, QString::fromLatin1(type)); };
    if (nodeType == QLatin1String("FI"))
        return CatalogQueries::Files(OptionOn(QStringLiteral("SysTables")));
    if (nodeType == QLatin1String("FD"))
        return CatalogQueries::Fields(name("fi"), OptionOn(QStringLiteral("FieldOrder")));
    if (nodeType == QLatin1String("DB"))
        return CatalogQueries::Databases(OptionOn(QStringLiteral("SysTables")));
    if (nodeType == QLatin1String("TA"))
        return CatalogQueries::Tables(name("db"));
    if (nodeType == QLatin1String("CO"))
        return CatalogQueries::Columns(name("db"), name("ta"));
    if (nodeType == QLatin1String("US"))
        return CatalogQueries::Users();
    if (nodeType == QLatin1String("DBPRV"))
        return CatalogQueries::DatabasePrivileges(name("db"));
    if (nodeType == QLatin1String("TBLPRV"))
        return CatalogQueries::TablePrivileges(name("db"), name("ta"));
    return {};
}

void TreeExpansion::FillFromCatalog(QTreeWidgetItem *node, const CNode &entry)
{
    const NodeKinds::Kind &folder = *NodeKinds::Find(entry.NodeType());
    const NodeKinds::Kind &child = *NodeKinds::Find(folder.listsType);
    Database *db = nullptr;
    if (!Run([&] {
            CConnection *connection = Connections().Item(NodeKey::DataSourceOf(entry.Key));
            if (!connection)
                ProgramError::Raise(ProgramError::ObjectNotSet);
            db = &connection->db();
        }))
        return;
    QString sql;
    if (!Run([&] { sql = Statement(folder.type, entry.Key); }))
        return;
    Recordset rows;
    if (!Run([&] { rows = db->OpenRecordset(sql); }))
        return;
    int column = -1;
    if (!Run([&] {
            column = rows.IndexOf(folder.nameColumn);
            if (column < 0)
                rows.Fields(folder.nameColumn);
        }))
        return;
    const bool placeholders = !tree()->OpeningHeld();
    const Batch batch(tree(), node);
    // A row the tree cannot take (a name it already holds, regardless of
    // letter case) is reported and skipped; the rest of the level is listed.
    for (; !rows.EOF_(); rows.MoveNext()) {
        Run([&] {
            const QString name = rows.Fields(column).Text();
            QTreeWidgetItem *added = AddChild(node, child.type, name, DriverText::ForDisplay(name), child.image,
                                              child.expandable && placeholders);
            Decorate(tree(), node, added, name, child.colour, child.adminBold);
        });
    }
}
