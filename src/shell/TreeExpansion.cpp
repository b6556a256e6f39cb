/*
 * Fills a node of the explorer tree when it is expanded. Expand empties the node, looks up its
 * entry and goes by its type: a data source is connected and then gets fixed folders, a catalog
 * folder gets one child per row, and a file, database or table gets fixed folders. The two tables
 * feed each other level by level: DSN gives FI, FI gives fi, fi gives FD, and FD gives fd, which
 * is in neither and gets no children. Steps that can fail go through Run, whose false ends the
 * fill, while the guards' destructors restore the tree.
 */
#include "shell/TreeExpansion.h"

#include "core/CatalogSchema.h"
#include "core/Connections.h"
#include "core/Settings.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "core/modDatabase.h"
#include "core/ui/CMouseSleeper.h"
#include "core/ui/RedrawGuard.h"
#include "shell/CNodes.h"
#include "shell/ExplorerTree.h"
#include "shell/mdiMain.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QTreeWidgetItem>

namespace {

const QString Routine = QStringLiteral("mdiMain.tvwExplorer_Expand");
// Run ends the fill without asking the user for this number, so it is thrown where an object that
// a step needs is absent.
constexpr long ObjectNotSet = 91;

[[noreturn]] void ObjectVariableNotSet()
{
    throw RuntimeError(ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
}

// Where a new child's text colour comes from; the two grey kinds apply only to names that
// CatalogSchema gives as system objects.
enum class Colour { Normal, AsParent, GreyForSystemFile, GreyForSystemDatabase };

// A folder filled from the catalog.
struct CatalogFolder {
    // Parents to climb from the folder to its data source: a CO folder passes ta, TA, db and DB
    // and reaches DSN at the fifth.
    int levelsToDataSource;
    QString nameColumn;
    QString childType;
    QString image;
    // Whether a child gets an empty child of its own, which makes it expandable before its real
    // content is read.
    bool placeholder;
    Colour colour;
    bool adminBold;
};

const QHash<QString, CatalogFolder> &CatalogFolders()
{
    // Keys are case-sensitive: FI is the folder of files, fi one file in it. A key added here
    // needs a branch in Statement, which otherwise returns an empty query.
    static const QHash<QString, CatalogFolder> folders{
        {QStringLiteral("FI"), {1, "FILE_NAME", "fi", "File", true, Colour::GreyForSystemFile, false}},
        {QStringLiteral("FD"), {3, "FIELD_NAME", "fd", "Field", false, Colour::AsParent, false}},
        {QStringLiteral("DB"), {1, "DATABASE_NAME", "db", "DB", true, Colour::GreyForSystemDatabase, false}},
        {QStringLiteral("TA"), {3, "TABLE_NAME", "ta", "Table", true, Colour::AsParent, false}},
        {QStringLiteral("CO"), {5, "COLUMN_NAME", "co", "Column", false, Colour::AsParent, false}},
        {QStringLiteral("US"), {1, "USER_NAME", "us", "User", false, Colour::Normal, true}},
        {QStringLiteral("DBPRV"), {3, "USER_NAME", "dbprv", "User", false, Colour::Normal, true}},
        {QStringLiteral("TBLPRV"), {5, "USER_NAME", "tblprv", "User", false, Colour::AsParent, true}},
    };
    return folders;
}

// A folder that a data source, file, database or table always holds; it
// carries the name of the node it is added under.
struct FixedFolder {
    QString type;
    QString text;
    QString image;
    bool placeholder;
    Colour colour;
};

const QHash<QString, QList<FixedFolder>> &FixedFolders()
{
    // Keyed by the type of the node being filled; folders are added in the order listed. SCO has
    // no placeholder and no entry in CatalogFolders, so it stays without children.
    static const QHash<QString, QList<FixedFolder>> folders{
        {QStringLiteral("DSN"),
         {{"FI", "Files", "Files", true, Colour::Normal},
          {"DB", "Databases", "DBs", true, Colour::Normal},
          {"US", "Users", "Users", true, Colour::Normal}}},
        {QStringLiteral("fi"), {{"FD", "Fields", "Fields", true, Colour::AsParent}}},
        {QStringLiteral("db"),
         {{"TA", "Tables", "Tables", true, Colour::AsParent},
          {"DBPRV", "Database Privileges", "Padlock", true, Colour::Normal}}},
        {QStringLiteral("ta"),
         {{"CO", "Columns", "Columns", true, Colour::AsParent},
          {"SCO", "Special Columns", "Special Columns", false, Colour::AsParent},
          {"TBLPRV", "Table Privileges", "Padlock", true, Colour::AsParent}}},
    };
    return folders;
}

// One step of the fill. A missing object ends the fill quietly; any other
// failure is the user's to retry or ignore. False means: leave now.
template <typename Step>
bool Run(Step &&step)
{
    // A retry runs the whole step again from its first line.
    for (;;) {
        try {
            step();
            return true;
        } catch (const RuntimeError &error) {
            if (error.Number() == ObjectNotSet || !StandardHandler::AskRetry(Routine, QStringLiteral("None"), error))
                return false;
        } catch (const std::exception &error) {
            if (!StandardHandler::AskRetry(Routine, QStringLiteral("None"), StandardHandler::AsRuntimeError(error)))
                return false;
        }
    }
}

// An option of section "Options" as a switch: a stored number other than 0
// turns it on; a stored text that is no number is an error.
bool OptionOn(const QString &key)
{
    // A missing option reads as 0, hence off. A stored " 1 " is trimmed and turns it on, while
    // "yes" raises the type mismatch.
    const QString stored = Settings::Get(QStringLiteral("Options"), key, 0).toString().trimmed();
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok)
        throw RuntimeError(RuntimeErrorNumber::TypeMismatch, QStringLiteral("Type mismatch"));
    return value != 0;
}

// The name the node levelsUp above the given one stands for.
QString NodeDataAbove(QTreeWidgetItem *node, int levelsUp)
{
    // From a CO folder, 3 levels pass ta and TA and stop at db, whose data is the database name; 0
    // levels give the folder's own data, which is the name of its table.
    for (int level = 0; level < levelsUp && node; ++level)
        node = node->parent();
    const CNodes::Entry entry = Nodes().Item(node);
    if (!entry)
        ObjectVariableNotSet();
    return entry->NodeData();
}

QString Quoted(const QString &name) { return modDatabase::SQLQuote(name); }

// The bold user name and the grey system objects; a colour taken from the
// parent is the parent's as it is now.
void Decorate(ExplorerTree *tree, QTreeWidgetItem *parent, const CNode &child, Colour colour, bool adminBold)
{
    const QString &name = child.NodeData();
    // A default QBrush has the style NoBrush, which below stands for no colour chosen; a parent
    // without a colour of its own therefore leaves the child plain.
    QBrush foreground;
    switch (colour) {
    case Colour::Normal: break;
    // Grey spreads downwards this way: a grey db passes it to its TA folder, and that to each ta
    // in it.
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
    QTreeWidgetItem *node = tree->Node(child.Key);
    if (foreground.style() != Qt::NoBrush)
        node->setForeground(0, foreground);
    if (bold) {
        QFont font = node->font(0);
        font.setBold(true);
        node->setFont(0, font);
    }
}

CNodes::Entry AddChild(QTreeWidgetItem *parent, const QString &type, const QString &name, const QString &text,
                       const QString &image, bool placeholder)
{
    CNodes::Entry child = Nodes().Add(parent, ExplorerTree::tvwChild, type, name, text, image);
    if (!child)
        ObjectVariableNotSet();
    // The placeholder has no type, name or text; it is there so that the node can be expanded, and
    // Expand removes it first.
    if (placeholder && !Nodes().Add(child.get(), ExplorerTree::tvwChild, QString(), QString(), QString()))
        ObjectVariableNotSet();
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
// may be used again.
class EndSteps {
public:
    // The focus is read in the initialiser list, before the body disables the tree and so takes
    // its focus away.
    explicit EndSteps(ExplorerTree *tree) : tree_(tree), hadFocus_(tree->hasFocus()) { tree->setEnabled(false); }
    ~EndSteps()
    {
        // Pending events run while the tree is still disabled, so that clicks and keys queued for
        // it during the fill have no effect on it. The pointer is tested only afterwards, since
        // these events may destroy the tree.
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

}

ExplorerTree *TreeExpansion::tree() const { return main_.tvwExplorer(); }

void TreeExpansion::Expand(QTreeWidgetItem *node)
{
    ProcedureScope scope(Routine);
    // The guards are destroyed in reverse order: hourglass goes first, then end enables the tree,
    // and redraw goes after both.
    RedrawGuard redraw(tree());
    EndSteps end(tree());
    CMouseSleeper hourglass;
    mdiMain::SetDragging(false);
    tree()->SetDropHighlight(nullptr);

    CNodes::Entry entry;
    if (!Run([&] {
            if (!node)
                ObjectVariableNotSet();
            // Removes the placeholder or whatever an earlier fill left, so that no child is listed
            // twice.
            Nodes().RemoveChildren(node);
        }))
        return;
    if (!Run([&] {
            entry = Nodes().Item(node);
            if (!entry)
                ObjectVariableNotSet();
        }))
        return;

    const QString &type = entry->NodeType();
    // DSN is also a key of FixedFolders, so it is tested first; otherwise its folders would be
    // added without a connection being opened.
    if (type == QLatin1String("DSN"))
        FillDataSource(node, *entry, redraw);
    else if (CatalogFolders().contains(type))
        FillFromCatalog(node, type);
    else if (FixedFolders().contains(type))
        AddFixedFolders(node, *entry);
}

// The node shows selected while its data source opens, which may take a
// while or show the driver's prompt.
void TreeExpansion::FillDataSource(QTreeWidgetItem *node, const CNode &entry, RedrawGuard &redraw)
{
    const QString dataSource = entry.NodeData();
    // Drawing resumes so that the selection shows before the connection is opened, and is
    // suspended again before nodes are added.
    redraw.Resume();
    tree()->SetSelectedItem(node);
    tree()->repaint();
    CConnection *connection = nullptr;
    if (!Run([&] { connection = Connections().Item(dataSource); }))
        return;
    redraw.Suspend();
    if (!connection) {
        // The node keeps an expand button, so that the next expansion tries
        // to connect again.
        if (!Run([&] {
                tree()->SetExpanded(node, false);
                Nodes().Add(node, ExplorerTree::tvwChild, QString(), QString(), QString());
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
    // Reached with or without a connection, and also when adding the folders stopped early.
    main_.PaneDisplay(QStringLiteral("frmDSN"), {dataSource});
}

void TreeExpansion::AddFixedFolders(QTreeWidgetItem *node, const CNode &entry)
{
    const Batch batch(tree(), node);
    for (const FixedFolder &folder : FixedFolders().value(entry.NodeType())) {
        if (!Run([&] {
                // The folder takes the name of its parent and shows its own text: under a database
                // named Orders, the TA folder carries Orders and reads "Tables". Statement relies
                // on this.
                const CNodes::Entry child =
                    AddChild(node, folder.type, entry.NodeData(), folder.text, folder.image, folder.placeholder);
                Decorate(tree(), node, *child, folder.colour, false);
            }))
            return;
    }
}

// Builds the query for one folder type, with names taken from the node or those above it. OptionOn
// and NodeDataAbove can throw, so it is called inside Run.
QString TreeExpansion::Statement(const QString &nodeType, QTreeWidgetItem *node)
{
    if (nodeType == QLatin1String("FI")) {
        QString sql = QStringLiteral("SELECT FILE_NAME FROM KX_FILE ");
        // The hiding condition goes between the table name and ORDER BY; the space added after it
        // keeps the two apart.
        if (!OptionOn(QStringLiteral("SysTables")))
            sql += CatalogSchema::HideSystemFilesWithoutKey() + QLatin1Char(' ');
        return sql + QStringLiteral("ORDER BY FILE_NAME ASC");
    }
    if (nodeType == QLatin1String("FD")) {
        const QString file = NodeDataAbove(node, 1);
        return QStringLiteral("SELECT FIELD_NAME FROM KX_FIELD WHERE FILE_NAME = '") + Quoted(file) +
               QStringLiteral("' ") +
               (OptionOn(QStringLiteral("FieldOrder")) ? QStringLiteral("ORDER BY OFFSET ASC")
                                                       : QStringLiteral("ORDER BY FIELD_NAME ASC"));
    }
    if (nodeType == QLatin1String("DB")) {
        QString sql = QStringLiteral("SELECT DATABASE_NAME FROM KX_DB ");
        if (!OptionOn(QStringLiteral("SysTables")))
            sql += CatalogSchema::HideSystemDatabase() + QLatin1Char(' ');
        return sql + QStringLiteral("ORDER BY DATABASE_NAME ASC");
    }
    if (nodeType == QLatin1String("TA")) {
        const QString database = NodeDataAbove(node, 0);
        return QStringLiteral("SELECT TABLE_NAME FROM KX_TABLE WHERE DATABASE_NAME = '") + Quoted(database) +
               QStringLiteral("' ORDER BY TABLE_NAME ASC");
    }
    if (nodeType == QLatin1String("CO")) {
        const QString database = NodeDataAbove(node, 3);
        const QString table = NodeDataAbove(node, 0);
        return QStringLiteral("SELECT COLUMN_NAME FROM KX_COLUMN WHERE DATABASE_NAME = '") + Quoted(database) +
               QStringLiteral("' AND TABLE_NAME = '") + Quoted(table) +
               QStringLiteral("' AND COLUMN_TYPE = 0 ORDER BY COLUMN_NUMBER ASC");
    }
    if (nodeType == QLatin1String("US"))
        return QStringLiteral("SELECT USER_NAME FROM KX_USER ORDER BY USER_NAME ASC");
    if (nodeType == QLatin1String("DBPRV")) {
        const QString database = NodeDataAbove(node, 1);
        return QStringLiteral("SELECT USER_NAME FROM KX_DBPRV WHERE DATABASE_NAME = '") + Quoted(database) +
               QStringLiteral("' ORDER BY USER_NAME ");
    }
    if (nodeType == QLatin1String("TBLPRV")) {
        // Two levels up is the TA folder, which carries the database name just as the db node
        // above it does.
        const QString database = NodeDataAbove(node, 2);
        const QString table = NodeDataAbove(node, 0);
        return QStringLiteral("SELECT USER_NAME FROM KX_TBLPRV WHERE DATABASE_NAME = '") + Quoted(database) +
               QStringLiteral("' AND TABLE_NAME = '") + Quoted(table) + QStringLiteral("' ORDER BY USER_NAME ");
    }
    return {};
}

void TreeExpansion::FillFromCatalog(QTreeWidgetItem *node, const QString &nodeType)
{
    // On a const QHash operator[] returns a value, whose life this reference extends; Expand has
    // already checked that the type is in the table.
    const CatalogFolder &folder = CatalogFolders()[nodeType];
    Database *db = nullptr;
    if (!Run([&] {
            CConnection *connection = Connections().Item(NodeDataAbove(node, folder.levelsToDataSource));
            if (!connection)
                ObjectVariableNotSet();
            db = &connection->db();
        }))
        return;
    QString sql;
    if (!Run([&] { sql = Statement(nodeType, node); }))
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
    // Opened only after the query has succeeded and closed on every way out, so that rows added
    // before a failure still join the tree.
    const Batch batch(tree(), node);
    // With no rows the folder ends up without children, its placeholder having been removed in
    // Expand.
    for (; !rows.EOF_(); rows.MoveNext()) {
        if (!Run([&] {
                const QString name = rows.Fields(column).Text();
                const CNodes::Entry child =
                    AddChild(node, folder.childType, name, name, folder.image, folder.placeholder);
                Decorate(tree(), node, *child, folder.colour, folder.adminBold);
            }))
            return;
    }
}
