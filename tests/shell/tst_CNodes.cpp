#include "ScriptedResponder.h"
#include "TestMain.h"

#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/CallStack.h"
#include "shell/explorer/CNodes.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/ShellImages.h"

#include <QFont>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTreeWidgetItem>

class tst_CNodes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keysFollowTheGrammar_data();
    void keysFollowTheGrammar();
    void keysIgnoreLetterCase();
    void placeholdersCountOnAcrossClear();
    void duplicateKeyIsReportedAndRefused();
    void itemByKeyPositionAndTreeNode();
    void removeTakesTheWholeSubtree();
    void removeChildrenKeepsTheNode();
    void theCurrentNodeLeavesWhole_data();
    void theCurrentNodeLeavesWhole();
    void changeKey();
    void changeKeyToATakenKeyChangesNothing();
    void imagesOfANode();
    void expandChildrenRunsTheHandlersForEveryNodeARefillFills();
    void codeDrivenExpandRunsTheHandlerEvenWithoutChange();
    void aLevelJoinsAndLeavesTheViewInOneStep();
    void removedKeysAreFreeAgain();
    void placeholderKeysIgnoreLetterCase();
    void aNodeTheTreeRefusesIsNotRegistered();
    void theColumnFitsTheWidestBoldName_data();
    void theColumnFitsTheWidestBoldName();
    void placeholdersAreEntriesLikeAnyOther();
    void changeKeyToAKeyOnlyTheTreeHoldsChangesNothing();
    void theViewIsHeldWhileTheHandlerRuns();
    void aNodeAddedForTheTreeHasItsEntryWhenAskedFor();
    void removalsLargeAndSmallKeepTheOtherKeys();
    void keysSpelledLikePlaceholdersAreOneKeyWithThem();
    void keysBeyondAsciiMatchTheirFoldedForm_data();
    void keysBeyondAsciiMatchTheirFoldedForm();
    void textAndPictureAreTheNodesOwn();
    void numberedKeysNearAndFarApart_data();
    void numberedKeysNearAndFarApart();
    void removedNodesLeaveRoomForTheirSuccessors();

private:
    CNode *Path();

    ImageList images_ = ShellImages::Small();
    std::unique_ptr<ExplorerTree> tree_;
    std::unique_ptr<CNodes> nodes_;
    std::unique_ptr<ScriptedResponder> responder_;
};

void tst_CNodes::init()
{
    responder_ = std::make_unique<ScriptedResponder>();
    tree_ = std::make_unique<ExplorerTree>();
    tree_->SetImageList(&images_);
    nodes_ = std::make_unique<CNodes>();
    nodes_->SetTreeview(tree_.get());
}

void tst_CNodes::cleanup()
{
    QCOMPARE(responder_->Unexpected(), 0);
    nodes_.reset();
    tree_.reset();
    responder_.reset();
}

// Data source d, database b, table t, column folder and column c.
CNode *tst_CNodes::Path()
{
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    auto db = nodes_->Add(d.get(), 4, "DB", "d", "Databases", "DBs");
    auto b = nodes_->Add(db.get(), 4, "db", "b", "b", "DB");
    auto ta = nodes_->Add(b.get(), 4, "TA", "b", "Tables", "Tables");
    auto t = nodes_->Add(ta.get(), 4, "ta", "t", "t", "Table");
    auto co = nodes_->Add(t.get(), 4, "CO", "t", "Columns", "Columns");
    return nodes_->Add(co.get(), 4, "co", "c", "c", "Column").get();
}

void tst_CNodes::keysFollowTheGrammar_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("data");
    QTest::newRow("data source") << "DSN=d:" << "DSN" << "d";
    QTest::newRow("databases") << "DSN=d:DB=d:" << "DB" << "d";
    QTest::newRow("database") << "DSN=d:DB=d:db=b:" << "db" << "b";
    QTest::newRow("tables") << "DSN=d:DB=d:db=b:TA=b:" << "TA" << "b";
    QTest::newRow("table") << "DSN=d:DB=d:db=b:TA=b:ta=t:" << "ta" << "t";
    QTest::newRow("columns") << "DSN=d:DB=d:db=b:TA=b:ta=t:CO=t:" << "CO" << "t";
    QTest::newRow("column") << "DSN=d:DB=d:db=b:TA=b:ta=t:CO=t:co=c:" << "co" << "c";
}

void tst_CNodes::keysFollowTheGrammar()
{
    QFETCH(QString, key);
    QFETCH(QString, type);
    QFETCH(QString, data);
    Path();
    const auto entry = nodes_->Item(key);
    QVERIFY(entry);
    QCOMPARE(entry->Key, key);
    QCOMPARE(entry->NodeType(), type);
    QCOMPARE(entry->NodeData(), data);
    QCOMPARE(ExplorerTree::Key(tree_->Node(key)), key);
}

void tst_CNodes::keysIgnoreLetterCase()
{
    Path();
    QVERIFY(nodes_->Item("dsn=D:db=D:DB=B:"));
    QCOMPARE(nodes_->Item("dsn=D:db=D:DB=B:")->Key, "DSN=d:DB=d:db=b:");
    QVERIFY(tree_->Find("DSN=D:DB=D:DB=B:TA=B:"));
    QVERIFY(!nodes_->Item("DSN=d:DB=d:db=x:"));
}

void tst_CNodes::placeholdersCountOnAcrossClear()
{
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    const auto first = nodes_->Add(d.get(), 4, "", "", "");
    const auto second = nodes_->Add(d.get(), 4, "", "", "");
    QCOMPARE(first->Key, "K1");
    QCOMPARE(second->Key, "K2");
    QCOMPARE(first->NodeType(), QString());
    QCOMPARE(tree_->Node("K1")->parent(), tree_->Node("DSN=d:"));
    QVERIFY(tree_->Node("K1")->icon(0).isNull());

    nodes_->Clear();
    QCOMPARE(nodes_->Count(), 0);
    QCOMPARE(tree_->topLevelItemCount(), 0);
    d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    QCOMPARE(nodes_->Add(d.get(), 4, "", "", "")->Key, "K3");
}

void tst_CNodes::duplicateKeyIsReportedAndRefused()
{
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    auto ta = nodes_->Add(d.get(), 4, "TA", "b", "Tables", "Tables");
    QVERIFY(nodes_->Add(ta.get(), 4, "ta", "Orders", "Orders", "Table"));
    const int depth = CallStack::Instance().Depth();
    responder_->Answer(ErrorResponder::Ignore);
    QVERIFY(!nodes_->Add(ta.get(), 4, "ta", "ORDERS", "ORDERS", "Table"));
    QCOMPARE(responder_->Errors().size(), 1);
    QCOMPARE(responder_->Errors().first().routine, "CNodes.Add");
    QCOMPARE(responder_->Errors().first().additional, "None");
    QCOMPARE(CallStack::Instance().Depth(), depth);
    QCOMPARE(tree_->Node("DSN=d:TA=b:")->childCount(), 1);
    QCOMPARE(nodes_->Count(), 3);
}

void tst_CNodes::itemByKeyPositionAndTreeNode()
{
    Path();
    QCOMPARE(nodes_->Count(), 7);
    QCOMPARE(nodes_->Item(1)->Key, "DSN=d:");
    QCOMPARE(nodes_->Item(7)->NodeType(), "co");
    QVERIFY(!nodes_->Item(0));
    QVERIFY(!nodes_->Item(8));
    QCOMPARE(nodes_->Item(tree_->Node("DSN=d:DB=d:db=b:"))->NodeData(), "b");
    QVERIFY(!nodes_->Item(static_cast<const QTreeWidgetItem *>(nullptr)));
    QStringList order;
    for (const auto &entry : nodes_->Entries())
        order << entry->NodeType();
    QCOMPARE(order, QStringList({"DSN", "DB", "db", "TA", "ta", "CO", "co"}));

    QVERIFY(!nodes_->SelectedItem());
    nodes_->SetSelectedItem(nodes_->Item("DSN=d:DB=d:db=b:TA=b:ta=t:").get());
    QCOMPARE(nodes_->SelectedItem()->Key, "DSN=d:DB=d:db=b:TA=b:ta=t:");
}

void tst_CNodes::removeTakesTheWholeSubtree()
{
    Path();
    nodes_->Remove(nodes_->Item("DSN=d:DB=d:db=b:TA=b:").get());
    for (const QString key : {"DSN=d:DB=d:db=b:TA=b:", "DSN=d:DB=d:db=b:TA=b:ta=t:", "DSN=d:DB=d:db=b:TA=b:ta=t:CO=t:",
                              "DSN=d:DB=d:db=b:TA=b:ta=t:CO=t:co=c:"}) {
        QVERIFY2(!nodes_->Item(key), qPrintable(key));
        QVERIFY2(!tree_->Find(key), qPrintable(key));
    }
    QCOMPARE(nodes_->Count(), 3);
    QCOMPARE(tree_->Node("DSN=d:DB=d:db=b:")->childCount(), 0);

    nodes_->Remove(static_cast<const CNode *>(nullptr));
    nodes_->Remove(QString("DSN=nowhere:"));
    QCOMPARE(nodes_->Count(), 3);
}

void tst_CNodes::theCurrentNodeLeavesWhole_data()
{
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("text");
    // The node whose pane shows, chosen before the current node was
    // selected for a while; none when it is the node removed.
    QTest::addColumn<QString>("chosen");
    QTest::newRow("a column") << "DSN=d:DB=d:db=b:TA=b:ta=t:CO=t:co=c:" << "c" << "DSN=d:DB=d:";
    QTest::newRow("a database with its tables") << "DSN=d:DB=d:db=b:" << "b" << "";
}

// The current item leaves a node that leaves the view, for the node whose
// pane shows, or for none, never for a neighbour nobody chose; what hears
// of the move still finds the node whole, key and text.
void tst_CNodes::theCurrentNodeLeavesWhole()
{
    QFETCH(QString, removed);
    QFETCH(QString, text);
    QFETCH(QString, chosen);
    Path();
    tree_->SetSelectedItem(tree_->Node(removed));
    if (!chosen.isEmpty()) {
        tree_->Choose(chosen);
        tree_->MoveSelection(tree_->Node(removed));
    }
    QStringList left;
    connect(tree_.get(), &QTreeWidget::currentItemChanged, this, [&](QTreeWidgetItem *, QTreeWidgetItem *before) {
        if (before)
            left << ExplorerTree::Key(before) + QLatin1Char('|') + before->text(0);
    });
    nodes_->Remove(removed);
    QCOMPARE(left, QStringList{removed + QLatin1Char('|') + text});
    QCOMPARE(tree_->currentItem(), chosen.isEmpty() ? nullptr : tree_->Find(chosen));
    QCOMPARE(tree_->selectedItems().size(), chosen.isEmpty() ? 0 : 1);
    QVERIFY(!tree_->Find(removed));
}

void tst_CNodes::removeChildrenKeepsTheNode()
{
    Path();
    nodes_->RemoveChildren(tree_->Node("DSN=d:DB=d:"));
    QCOMPARE(nodes_->Count(), 2);
    QVERIFY(nodes_->Item("DSN=d:DB=d:"));
    QCOMPARE(tree_->Node("DSN=d:DB=d:")->childCount(), 0);
}

void tst_CNodes::changeKey()
{
    Path();
    const QString oldKey = "DSN=d:DB=d:db=b:TA=b:ta=t:";
    const QString newKey = "DSN=d:DB=d:db=b:TA=b:ta=renamed:";
    QTreeWidgetItem *node = tree_->Node(oldKey);
    nodes_->ChangeKey(oldKey, newKey);
    QVERIFY(!nodes_->Item(oldKey));
    const auto entry = nodes_->Item(newKey);
    QVERIFY(entry);
    QCOMPARE(entry->NodeType(), "ta");
    QCOMPARE(entry->NodeData(), "t");
    QCOMPARE(tree_->Node(newKey), node);
    QVERIFY(!tree_->Find(oldKey));
    QCOMPARE(node->childCount(), 1);
    QVERIFY(nodes_->Item("DSN=d:DB=d:db=b:TA=b:ta=t:CO=t:"));
    QCOMPARE(nodes_->Count(), 7);
}

void tst_CNodes::changeKeyToATakenKeyChangesNothing()
{
    Path();
    const QString table = "DSN=d:DB=d:db=b:TA=b:ta=t:";
    const QString database = "DSN=d:DB=d:db=b:";
    nodes_->ChangeKey(table, database);
    QCOMPARE(nodes_->Item(table)->NodeType(), "ta");
    QCOMPARE(nodes_->Item(database)->NodeType(), "db");
    QCOMPARE(ExplorerTree::Key(tree_->Node(table)), table);
    nodes_->ChangeKey("DSN=nowhere:", "DSN=elsewhere:");
    QCOMPARE(nodes_->Count(), 7);
}

void tst_CNodes::imagesOfANode()
{
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost", "DSN Ghost");
    QTreeWidgetItem *node = tree_->Node("DSN=d:");
    QCOMPARE(ExplorerTree::Image(node), "DSN Ghost");
    QCOMPARE(ExplorerTree::SelectedImage(node), "DSN Ghost");
    QVERIFY(!node->icon(0).isNull());

    nodes_->Add(d.get(), 4, "FI", "d", "Files", "", "Files");
    QTreeWidgetItem *files = tree_->Node("DSN=d:FI=d:");
    QCOMPARE(ExplorerTree::Image(files), QString());
    QCOMPARE(ExplorerTree::SelectedImage(files), QString());
    tree_->SetSelectedItem(files);
    QVERIFY(files->icon(0).isNull());

    // An empty selected image takes the image.
    nodes_->Add(d.get(), 4, "US", "d", "Users", "Users");
    QCOMPARE(ExplorerTree::SelectedImage(tree_->Node("DSN=d:US=d:")), "Users");
}

// Every node that a refill fills, empty or not, is collapsed and expanded
// again, its handlers run; one that holds nothing and that no refill fills
// (the column) is only told of on the status line, as every node is.
void tst_CNodes::expandChildrenRunsTheHandlersForEveryNodeARefillFills()
{
    Path();
    QStringList seen;
    QStringList said;
    tree_->SetCollapseHandler([&](QTreeWidgetItem *node) { seen << "-" + ExplorerTree::Key(node); });
    tree_->SetExpandHandler([&](QTreeWidgetItem *node) { seen << "+" + ExplorerTree::Key(node); });
    nodes_->ExpandChildren(nodes_->Item("DSN=d:DB=d:db=b:TA=b:ta=t:").get(),
                           [&](const QString &text) { said << text; });
    QCOMPARE(seen, QStringList({"-DSN=d:DB=d:db=b:TA=b:ta=t:", "+DSN=d:DB=d:db=b:TA=b:ta=t:",
                                "-DSN=d:DB=d:db=b:TA=b:ta=t:CO=t:", "+DSN=d:DB=d:db=b:TA=b:ta=t:CO=t:"}));
    QCOMPARE(said, QStringList({"Expanding DSN=d:DB=d:db=b:TA=b:ta=t:", "Expanding DSN=d:DB=d:db=b:TA=b:ta=t:CO=t:",
                                "Expanding DSN=d:DB=d:db=b:TA=b:ta=t:CO=t:co=c:", "Ready", "Ready", "Ready"}));
    QVERIFY(!tree_->Find("DSN=d:DB=d:db=b:TA=b:ta=t:CO=t:co=c:")->isExpanded());
}

void tst_CNodes::codeDrivenExpandRunsTheHandlerEvenWithoutChange()
{
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    nodes_->Add(d.get(), 4, "", "", "");
    int expanded = 0, collapsed = 0;
    tree_->SetExpandHandler([&](QTreeWidgetItem *) { ++expanded; });
    tree_->SetCollapseHandler([&](QTreeWidgetItem *) { ++collapsed; });
    QTreeWidgetItem *node = tree_->Node("DSN=d:");
    tree_->SetExpanded(node, false);
    tree_->SetExpanded(node, true);
    tree_->SetExpanded(node, true);
    QCOMPARE(collapsed, 1);
    QCOMPARE(expanded, 2);
    QVERIFY(node->isExpanded());
    // The user's expand runs the same handler once.
    tree_->SetExpanded(node, false);
    tree_->expandItem(node);
    QCOMPARE(expanded, 3);
}

// Tables of a large database, each with its placeholder, as an expansion
// lists them.
static void AddTables(CNodes &nodes, ExplorerTree &tree, const CNode *folder, int count)
{
    tree.BeginBatch(tree.Node(folder->Key));
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0'));
        const auto table = nodes.Add(folder, 4, "ta", name, name, "Table");
        nodes.Add(table.get(), 4, "", "", "");
    }
    tree.EndBatch();
}

// However long the level, the view hears of it once when it is listed and
// once when it goes, so that it lays out its rows once each time.
void tst_CNodes::aLevelJoinsAndLeavesTheViewInOneStep()
{
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    auto ta = nodes_->Add(d.get(), 4, "TA", "b", "Tables", "Tables");
    QSignalSpy inserted(tree_->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(tree_->model(), &QAbstractItemModel::rowsRemoved);
    AddTables(*nodes_, *tree_, ta.get(), 500);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(tree_->Node("DSN=d:TA=b:")->childCount(), 500);
    QCOMPARE(tree_->Node("DSN=d:TA=b:ta=T0499:")->childCount(), 1);
    QCOMPARE(nodes_->Count(), 2 + 2 * 500);

    nodes_->RemoveChildren(tree_->Node("DSN=d:TA=b:"));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(tree_->Node("DSN=d:TA=b:")->childCount(), 0);
    QCOMPARE(nodes_->Count(), 2);
}

// A level taken away and listed again gets the same keys, and the
// placeholders new numbers that go on from the last.
void tst_CNodes::removedKeysAreFreeAgain()
{
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    auto ta = nodes_->Add(d.get(), 4, "TA", "b", "Tables", "Tables");
    AddTables(*nodes_, *tree_, ta.get(), 3);
    QCOMPARE(ExplorerTree::Key(tree_->Node("DSN=d:TA=b:ta=T0002:")->child(0)), "K3");

    nodes_->RemoveChildren(tree_->Node("DSN=d:TA=b:"));
    for (const QString key : {"DSN=d:TA=b:ta=T0000:", "DSN=d:TA=b:ta=T0002:", "K1", "K3"}) {
        QVERIFY2(!nodes_->Item(key), qPrintable(key));
        QVERIFY2(!tree_->Find(key), qPrintable(key));
    }
    AddTables(*nodes_, *tree_, ta.get(), 3);
    QCOMPARE(responder_->Errors().size(), 0);
    QCOMPARE(nodes_->Count(), 2 + 2 * 3);
    QCOMPARE(ExplorerTree::Key(tree_->Node("DSN=d:TA=b:ta=T0000:")->child(0)), "K4");
    QCOMPARE(nodes_->Item("dsn=D:ta=B:TA=t0001:")->NodeData(), "T0001");
}

void tst_CNodes::placeholderKeysIgnoreLetterCase()
{
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    nodes_->Add(d.get(), 4, "", "", "");
    QCOMPARE(nodes_->Item("k1")->Key, "K1");
    QCOMPARE(tree_->Find("k1"), tree_->Node("K1"));
    nodes_->Remove(QString("k1"));
    QVERIFY(!nodes_->Item("K1"));
    QCOMPARE(tree_->Node("DSN=d:")->childCount(), 0);
}

// Tree and registry change together: a node the tree cannot take (here one
// with a picture the image list lacks) leaves no entry behind.
void tst_CNodes::aNodeTheTreeRefusesIsNotRegistered()
{
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    responder_->Answer(ErrorResponder::Ignore);
    QVERIFY(!nodes_->Add(d.get(), 4, "FI", "d", "Files", "No such picture"));
    QCOMPARE(responder_->Errors().size(), 1);
    QCOMPARE(responder_->Errors().first().routine, "CNodes.Add");
    QVERIFY(!nodes_->Item("DSN=d:FI=d:"));
    QCOMPARE(nodes_->Count(), 1);
    QVERIFY(nodes_->Add(d.get(), 4, "FI", "d", "Files", "Files"));
    QCOMPARE(responder_->Errors().size(), 1);
    QCOMPARE(nodes_->Count(), 2);
}

void tst_CNodes::theColumnFitsTheWidestBoldName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain letters") << "CUSTOMER_ORDER_LINES_HISTORY_ARCHIVE";
    QTest::newRow("pairs a font kerns") << "AVAVAVAV WAWAWAWA To Ty Yo LT";
    QTest::newRow("wide and narrow") << "WWWWWWWWWWMMMMMMMMMMiiiiiiiiii";
    QTest::newRow("beyond ASCII") << QString::fromUtf8("Überweisungsempfänger_Straße_Ærø");
}

// A deep level's names are never cut off: the column is at least as wide as
// the widest of them drawn bold, however the names were measured.
void tst_CNodes::theColumnFitsTheWidestBoldName()
{
    QFETCH(QString, name);
    tree_->resize(120, 200);
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    auto ta = nodes_->Add(d.get(), 4, "TA", "b", "Tables", "Tables");
    tree_->BeginBatch(tree_->Node("DSN=d:TA=b:"));
    for (const QString &table : {QString("A"), name, QString("B")})
        nodes_->Add(ta.get(), 4, "ta", table, table, "Table");
    tree_->EndBatch();

    QFont bold = tree_->font();
    bold.setBold(true);
    const int needed = 3 * tree_->indentation() + tree_->iconSize().width() +
                       QFontMetrics(bold).horizontalAdvance(name);
    QVERIFY2(tree_->columnWidth(0) >= needed,
             qPrintable(QString("%1 < %2").arg(tree_->columnWidth(0)).arg(needed)));

    // A single node below the level, added outside any batch, widens it too.
    const QString deeper = name + name;
    nodes_->Add(nodes_->Item(NodeKey::Child("DSN=d:TA=b:", "ta", name)).get(), 4, "CO", deeper, deeper, "Columns");
    QVERIFY(tree_->columnWidth(0) >= 4 * tree_->indentation() + tree_->iconSize().width() +
                                         QFontMetrics(bold).horizontalAdvance(deeper));
}

// A placeholder added for an expand button is an entry as much as one added
// through Add: counted, found by key and position, always the same entry.
void tst_CNodes::placeholdersAreEntriesLikeAnyOther()
{
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    QVERIFY(nodes_->AddPlaceholder(d.get()));
    auto files = nodes_->Add(d.get(), 4, "FI", "d", "Files", "Files");
    QVERIFY(nodes_->AddPlaceholder(tree_->Node("DSN=d:FI=d:")));
    QCOMPARE(nodes_->Count(), 4);
    QStringList order;
    for (const auto &entry : nodes_->Entries())
        order << entry->Key;
    QCOMPARE(order, QStringList({"DSN=d:", "K1", "DSN=d:FI=d:", "K2"}));

    const auto first = nodes_->Item("K1");
    QVERIFY(first);
    QCOMPARE(first->NodeType(), QString());
    QCOMPARE(first->NodeData(), QString());
    QCOMPARE(nodes_->Item("k1"), first);
    QCOMPARE(nodes_->Item(2), first);
    QCOMPARE(nodes_->Item(tree_->Node("K2")), nodes_->Item("K2"));
    QCOMPARE(tree_->Node("K2")->parent(), tree_->Node("DSN=d:FI=d:"));
    QCOMPARE(tree_->Node("K2")->text(0), QString());

    nodes_->Remove(files.get());
    QCOMPARE(nodes_->Count(), 2);
    QVERIFY(!nodes_->Item("K2"));
    QCOMPARE(nodes_->Add(d.get(), 4, "", "", "")->Key, "K3");
    QCOMPARE(responder_->Errors().size(), 0);
}

// A node of the tree that the registry never filed still holds its key:
// re-keying an entry onto it reports nothing and leaves both as they were.
void tst_CNodes::changeKeyToAKeyOnlyTheTreeHoldsChangesNothing()
{
    Path();
    const QString table = "DSN=d:DB=d:db=b:TA=b:ta=t:";
    const QString outsider = "DSN=d:DB=d:db=b:TA=b:ta=outsider:";
    tree_->Add("DSN=d:DB=d:db=b:TA=b:", 4, outsider, "outsider");
    nodes_->ChangeKey(table, outsider);
    QCOMPARE(nodes_->Item(table)->NodeData(), "t");
    QCOMPARE(ExplorerTree::Key(tree_->Node(table)), table);
    QVERIFY(!nodes_->Item(outsider));
    QCOMPARE(tree_->Node(outsider)->text(0), "outsider");
    QCOMPARE(nodes_->Count(), 7);
}

// Expanding or collapsing from code keeps the view from drawing until the
// handler has refilled the node, and leaves drawing as it found it.
void tst_CNodes::theViewIsHeldWhileTheHandlerRuns()
{
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    nodes_->AddPlaceholder(d.get());
    QList<bool> drawing;
    tree_->SetExpandHandler([&](QTreeWidgetItem *) { drawing << tree_->updatesEnabled(); });
    tree_->SetCollapseHandler([&](QTreeWidgetItem *) { drawing << tree_->updatesEnabled(); });
    QTreeWidgetItem *node = tree_->Node("DSN=d:");
    tree_->SetExpanded(node, true);
    QVERIFY(tree_->updatesEnabled());
    tree_->setUpdatesEnabled(false);
    tree_->SetExpanded(node, false);
    QVERIFY(!tree_->updatesEnabled());
    tree_->setUpdatesEnabled(true);
    QCOMPARE(drawing, QList<bool>({false, false}));
    QVERIFY(!node->isExpanded());
}

// A node added for the tree alone gets the same entry, with its type and
// name, whenever it is asked for, and keeps what a record pane writes in it.
void tst_CNodes::aNodeAddedForTheTreeHasItsEntryWhenAskedFor()
{
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    QTreeWidgetItem *files = nodes_->AddNode(tree_->Node("DSN=d:"), "FI", "d", "Files", "Files");
    QVERIFY(files);
    QCOMPARE(files->text(0), "Files");
    QCOMPARE(ExplorerTree::Key(files), "DSN=d:FI=d:");
    QCOMPARE(ExplorerTree::SelectedImage(files), "Files");
    QCOMPARE(nodes_->Count(), 2);
    const auto entry = nodes_->Item("dsn=D:fi=D:");
    QVERIFY(entry);
    QCOMPARE(entry->NodeType(), "FI");
    QCOMPARE(entry->NodeData(), "d");
    entry->SetNodeData("renamed");
    QCOMPARE(nodes_->Item(files)->NodeData(), "renamed");
    QCOMPARE(nodes_->Item(2), entry);

    responder_->Answer(ErrorResponder::Ignore);
    QVERIFY(!nodes_->AddNode(tree_->Node("DSN=d:"), "FI", "D", "Files", "Files"));
    QCOMPARE(responder_->Errors().size(), 1);
    QCOMPARE(responder_->Errors().first().routine, "CNodes.Add");
    QCOMPARE(nodes_->Count(), 2);
}

// One node taken from a large tree, and a large level taken from it, leave
// every other key where it was.
void tst_CNodes::removalsLargeAndSmallKeepTheOtherKeys()
{
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    auto big = nodes_->Add(d.get(), 4, "TA", "big", "Tables", "Tables");
    auto small = nodes_->Add(d.get(), 4, "TA", "small", "Tables", "Tables");
    AddTables(*nodes_, *tree_, big.get(), 300);
    AddTables(*nodes_, *tree_, small.get(), 20);
    QCOMPARE(nodes_->Count(), 3 + 2 * 320);

    nodes_->Remove(QString("DSN=d:TA=big:ta=T0007:"));
    QVERIFY(!nodes_->Item("DSN=d:TA=big:ta=T0007:"));
    QVERIFY(!tree_->Find("DSN=d:TA=big:ta=T0007:"));
    QVERIFY(nodes_->Item("DSN=d:TA=big:ta=T0008:"));
    QCOMPARE(nodes_->Count(), 3 + 2 * 319);

    nodes_->RemoveChildren(tree_->Node("DSN=d:TA=big:"));
    QVERIFY(!tree_->Find("DSN=d:TA=big:ta=T0008:"));
    QCOMPARE(nodes_->Count(), 3 + 2 * 20);
    for (int i = 0; i < 20; ++i) {
        const QString key = NodeKey::Child("DSN=d:TA=small:", "ta", QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0')));
        QVERIFY2(nodes_->Item(key), qPrintable(key));
        QVERIFY2(nodes_->Item(ExplorerTree::Key(tree_->Node(key)->child(0))), qPrintable(key));
    }
    QCOMPARE(responder_->Errors().size(), 0);
}

// The number of the failure an act raises, 0 when it raises none.
template <typename Act>
static long Raised(Act &&act)
{
    try {
        act();
    } catch (const RuntimeError &error) {
        return error.Number();
    }
    return 0;
}

// A placeholder is filed under its number; any other key spelled "K" and
// that number is the same key, in either letter case, and a node given such
// a key takes the number's place.
void tst_CNodes::keysSpelledLikePlaceholdersAreOneKeyWithThem()
{
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    nodes_->Add(d.get(), 4, "", "", "");
    nodes_->Add(d.get(), 4, "", "", "");
    QCOMPARE(Raised([&] { tree_->Add("DSN=d:", 4, "k2", "two"); }), ProgramError::KeyNotUnique);
    QCOMPARE(tree_->Node("DSN=d:")->childCount(), 2);
    // Leading zeros or other characters make another key.
    for (const QString key : {"K02", "K2a", "KK2", "K"}) {
        QVERIFY2(tree_->Add("DSN=d:", 4, key, key), qPrintable(key));
        QCOMPARE(ExplorerTree::Key(tree_->Node(key.toLower())), key);
    }

    QTreeWidgetItem *second = tree_->Node("K2");
    tree_->SetKey(second, "DSN=d:X=y:");
    QVERIFY(!tree_->Find("K2"));
    QCOMPARE(tree_->Find("dsn=D:x=Y:"), second);
    QTreeWidgetItem *spelled = tree_->Add("DSN=d:", 4, "k2", "two");
    QCOMPARE(tree_->Find("K2"), spelled);
    QCOMPARE(ExplorerTree::Key(spelled), "k2");
    QCOMPARE(ExplorerTree::FoldedKey(spelled), "k2");

    tree_->SetKey(second, "K9");
    QCOMPARE(tree_->Find("k9"), second);
    QCOMPARE(ExplorerTree::Key(second), "K9");
    QCOMPARE(Raised([&] { tree_->SetKey(spelled, "K1"); }), ProgramError::KeyNotUnique);
    QCOMPARE(ExplorerTree::Key(tree_->Node("K1")), "K1");

    // A number the tree holds already is refused as any taken key, and the
    // registry's numbering goes on past it.
    tree_->Add("DSN=d:", 4, "K3", "three");
    responder_->Answer(ErrorResponder::Ignore);
    QVERIFY(!nodes_->AddPlaceholder(d.get()));
    QCOMPARE(responder_->Errors().size(), 1);
    QCOMPARE(responder_->Errors().first().number, ProgramError::KeyAlreadyAssociated);
    QCOMPARE(nodes_->Add(d.get(), 4, "", "", "")->Key, "K4");
    nodes_->RemoveChildren(tree_->Node("DSN=d:"));
    for (const QString key : {"K1", "K2", "K3", "K4", "K9", "K02", "DSN=d:X=y:"})
        QVERIFY2(!tree_->Find(key), qPrintable(key));
}

void tst_CNodes::keysBeyondAsciiMatchTheirFoldedForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sought");
    QTest::newRow("umlaut") << QStringLiteral("\u00c4rger") << QStringLiteral("DSN=\u00e4RGER:");
    QTest::newRow("sharp s") << QStringLiteral("Stra\u00dfe") << QStringLiteral("dsn=STRASSE:");
    QTest::newRow("kelvin sign") << QStringLiteral("\u212Aa") << QStringLiteral("dsn=KA:");
    QTest::newRow("greek") << QStringLiteral("\u03a3\u03b9") << QStringLiteral("DSN=\u03c3\u0399:");
}

// Keys are the same when their NodeKey::Folded forms are, whichever of the
// two is plain ASCII.
void tst_CNodes::keysBeyondAsciiMatchTheirFoldedForm()
{
    QFETCH(QString, name);
    QFETCH(QString, sought);
    const bool same = NodeKey::Folded(NodeKey::DataSource(name)) == NodeKey::Folded(sought);
    auto d = nodes_->Add(nullptr, 4, "DSN", name, name, "DSN Ghost");
    QCOMPARE(tree_->Find(sought) == tree_->Node(d->Key), same);
    QCOMPARE(Raised([&] { tree_->Add(QString(), 4, sought, sought); }), same ? ProgramError::KeyNotUnique : 0);
    QVERIFY(tree_->Find(NodeKey::Folded(d->Key)));
    QVERIFY(tree_->Find(d->Key.toUpper()) || d->Key.toUpper().toCaseFolded() != NodeKey::Folded(d->Key));
}

KX_TEST_MAIN(tst_CNodes)
#include "tst_CNodes.moc"

// A node keeps its text and picture itself; they read and change through the
// item as any item's data, the view hears of a change, and the item's other
// data stays the item's.
void tst_CNodes::textAndPictureAreTheNodesOwn()
{
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    auto ta = nodes_->Add(d.get(), 4, "TA", "d", "Tables", "Tables");
    QTreeWidgetItem *node = tree_->Node(ta->Key);
    QCOMPARE(node->text(0), QString("Tables"));
    QCOMPARE(node->data(0, Qt::EditRole).toString(), QString("Tables"));
    QVERIFY(!node->icon(0).isNull());
    nodes_->Add(ta.get(), 4, "", "", "");
    QVERIFY(!node->child(0)->data(0, Qt::DisplayRole).isValid());
    QVERIFY(node->child(0)->icon(0).isNull());

    QSignalSpy changed(tree_->model(), &QAbstractItemModel::dataChanged);
    node->setText(0, "Tables of d");
    QCOMPARE(node->text(0), QString("Tables of d"));
    QCOMPARE(changed.size(), 1);
    node->setText(0, "Tables of d");
    QCOMPARE(changed.size(), 1);
    node->setIcon(0, QIcon());
    QVERIFY(node->icon(0).isNull());
    QCOMPARE(changed.size(), 2);

    node->setForeground(0, tree_->GrayText());
    QFont bold = node->font(0);
    bold.setBold(true);
    node->setFont(0, bold);
    QCOMPARE(node->foreground(0), tree_->GrayText());
    QVERIFY(node->font(0).bold());
    QCOMPARE(node->text(0), QString("Tables of d"));
    QCOMPARE(tree_->model()->data(tree_->model()->index(0, 0, tree_->model()->index(0, 0))).toString(),
             QString("Tables of d"));
}

void tst_CNodes::numberedKeysNearAndFarApart_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("removed");
    QTest::newRow("neighbours") << QList<int>{5, 6, 7} << 6;
    QTest::newRow("either side of a block's end") << QList<int>{62, 63, 64, 65} << 64;
    QTest::newRow("far apart") << QList<int>{1, 4096, 70000, 2147483647} << 4096;
    QTest::newRow("the last of its block") << QList<int>{127, 200} << 127;
}

// Keys "K" + n are found under their numbers wherever the numbers lie; a
// removed one is gone and its neighbours stay.
void tst_CNodes::numberedKeysNearAndFarApart()
{
    QFETCH(QList<int>, numbers);
    QFETCH(int, removed);
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    for (const int number : numbers)
        tree_->Add(d->Key, ExplorerTree::tvwChild, QStringLiteral("K%1").arg(number), QString::number(number));
    for (const int number : numbers)
        QCOMPARE(tree_->Node(QStringLiteral("k%1").arg(number))->text(0), QString::number(number));

    tree_->Remove(QStringLiteral("K%1").arg(removed));
    QVERIFY(!tree_->Exists(QStringLiteral("K%1").arg(removed)));
    for (const int number : numbers)
        if (number != removed)
            QVERIFY(tree_->Exists(QStringLiteral("K%1").arg(number)));
    tree_->Add(d->Key, ExplorerTree::tvwChild, QStringLiteral("K%1").arg(removed), "again");
    QCOMPARE(tree_->Node(QStringLiteral("K%1").arg(removed))->text(0), QString("again"));
}

// The storage of removed nodes serves the next ones: a level opened, closed
// and opened again has every node, text and key as the first time.
void tst_CNodes::removedNodesLeaveRoomForTheirSuccessors()
{
    auto d = nodes_->Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    auto ta = nodes_->Add(d.get(), 4, "TA", "d", "Tables", "Tables");
    QTreeWidgetItem *folder = tree_->Node(ta->Key);
    for (int round = 0; round < 3; ++round) {
        AddTables(*nodes_, *tree_, ta.get(), 1500);
        QCOMPARE(folder->childCount(), 1500);
        for (int i = 0; i < 1500; i += 499) {
            const QString name = QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0'));
            QTreeWidgetItem *node = tree_->Node(NodeKey::Child(ta->Key, "ta", name));
            QCOMPARE(node->text(0), name);
            QCOMPARE(ExplorerTree::Image(node), QString("Table"));
            QCOMPARE(node->childCount(), 1);
        }
        nodes_->RemoveChildren(folder);
        QCOMPARE(nodes_->Count(), 2);
    }
}
