#include "../ComboTyping.h"
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"

#include "TreeTestSupport.h"

#include "editors/common/RecordPane.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/window/mdiMain.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>

using namespace EditorTestSupport;
using namespace ShellTestSupport;

// The drop-downs of the record panes take keys as the user types them on
// the focused drop-down: every typed character goes to the type-ahead,
// which completes the text to the first entry beginning with what was
// typed and never lets in a character that no entry follows.
class tst_RecordPaneKeys : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typeAheadOnEveryDropdown_data();
    void typeAheadOnEveryDropdown();
    void pasteGoesThroughTheTypeAhead();
    void selectingANodeWithTheMouseMovesTheFocusOnlyWhereAsked_data();
    void selectingANodeWithTheMouseMovesTheFocusOnlyWhereAsked();
    void addingMovesTheFocusOnlyWhereAsked_data();
    void addingMovesTheFocusOnlyWhereAsked();
    void passwordBoxesSelectTheirBlanksHoweverTheFocusArrives_data();
    void passwordBoxesSelectTheirBlanksHoweverTheFocusArrives();

private:
    RecordPane *open(const QString &form, const QStringList &values)
    {
        editor_.Main().PaneAddNew(form, values);
        return qobject_cast<RecordPane *>(editor_.Main().LoadedForm(form));
    }

    EditorSession editor_;
};

void tst_RecordPaneKeys::init()
{
    QVERIFY(editor_.Start("KEYS", [] { Store("Options", "Items", "0"); }));
}

void tst_RecordPaneKeys::cleanup() { editor_.Finish(); }

void tst_RecordPaneKeys::typeAheadOnEveryDropdown_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("parents");
    QTest::addColumn<int>("combo");
    QTest::newRow("field's data type") << "frmField" << QStringList{"CUSTOMER"} << 0;
    QTest::newRow("field's encryption") << "frmField" << QStringList{"CUSTOMER"} << 1;
    QTest::newRow("table's type") << "frmTable" << QStringList{"SALES"} << 0;
    QTest::newRow("table's file") << "frmTable" << QStringList{"SALES"} << 1;
    QTest::newRow("column's field") << "frmColumn" << QStringList{"SALES", "ORDERS"} << 0;
    QTest::newRow("column's SQL type") << "frmColumn" << QStringList{"SALES", "ORDERS"} << 1;
    QTest::newRow("column's searchability") << "frmColumn" << QStringList{"SALES", "ORDERS"} << 2;
}

// The last entry's first two letters typed in lower case, then a key no
// entry follows: each key leaves the first entry that begins with the
// text typed so far, and the stray key is swallowed.
void tst_RecordPaneKeys::typeAheadOnEveryDropdown()
{
    QFETCH(QString, form);
    QFETCH(QStringList, parents);
    QFETCH(int, combo);
    RecordPane *pane = open(form, QStringList{editor_.dsn} + parents);
    QVERIFY(pane);
    QComboBox *box = pane->cboDropdown(combo);
    QVERIFY(box);
    QVERIFY(box->count() > 0);
    box->setFocus();
    ComboTyping::CheckTypeAhead(box, box->itemText(box->count() - 1).left(2).toLower());
    QVERIFY(editor_.Responder().Errors().isEmpty());
}

// Pasted text comes in as if typed: it can only complete to entries.
void tst_RecordPaneKeys::pasteGoesThroughTheTypeAhead()
{
    RecordPane *pane = open("frmTable", {editor_.dsn, "SALES"});
    QVERIFY(pane);
    QComboBox *box = pane->cboDropdown(1);
    QVERIFY(box->count() > 0);
    QApplication::clipboard()->setText("~~NO SUCH FILE~~");
    box->setFocus();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
    QVERIFY(box->currentText().isEmpty() || box->findText(box->currentText(), Qt::MatchExactly) >= 0);
    QVERIFY(editor_.Responder().Errors().isEmpty());
}

namespace {

// A node key from its type and name pairs, "%1" standing for the data source.
QString KeyOf(const QStringList &pairs, const QString &dsn)
{
    QList<NodeKey::Part> parts;
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        parts.append({pairs.at(i), QString(pairs.at(i + 1)).replace("%1", dsn)});
    return NodeKey::Build(parts);
}

}

void tst_RecordPaneKeys::selectingANodeWithTheMouseMovesTheFocusOnlyWhereAsked_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("node");
    QTest::addColumn<QString>("focus"); // empty: the tree keeps it
    QTest::newRow("file: its name") << "frmFile" << QStringList{"DSN", "%1", "FI", "%1", "fi", "ORDERS"} << "txtProperty(0)";
    QTest::newRow("field: stays in the tree")
        << "frmField" << QStringList{"DSN", "%1", "FI", "%1", "fi", "ORDERS", "FD", "ORDERS", "fd", "ORDER_NO"} << "";
    QTest::newRow("database: stays in the tree") << "frmDatabase" << QStringList{"DSN", "%1", "DB", "%1", "db", "SALES"} << "";
    QTest::newRow("table: stays in the tree")
        << "frmTable" << QStringList{"DSN", "%1", "DB", "%1", "db", "SALES", "TA", "SALES", "ta", "ORDERS"} << "";
    QTest::newRow("column: its field")
        << "frmColumn"
        << QStringList{"DSN", "%1", "DB", "%1", "db", "SALES", "TA", "SALES", "ta", "ORDERS", "CO", "ORDERS", "co", "AMOUNT"}
        << "cboDropdown(0)";
}

// With nodes opening their panes for editing, a click on a node leaves the
// keyboard in the tree unless the pane asks for it.
void tst_RecordPaneKeys::selectingANodeWithTheMouseMovesTheFocusOnlyWhereAsked()
{
    QFETCH(QString, form);
    QFETCH(QStringList, node);
    QFETCH(QString, focus);
    Store("Options", "Items", "1");
    ExplorerTree *tree = editor_.Tree();
    QTreeWidgetItem *item = TreeTestSupport::Open(tree, KeyOf(node, editor_.dsn));
    QVERIFY(item);
    tree->scrollToItem(item);
    tree->setFocus();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());

    auto *pane = qobject_cast<RecordPane *>(editor_.Main().LoadedForm(form));
    QVERIFY(pane);
    QCOMPARE(int(pane->CurrentMode()), int(RecordPane::Mode::Editing));
    QWidget *expected = focus.isEmpty() ? static_cast<QWidget *>(tree) : pane->findChild<QWidget *>(focus);
    QVERIFY(expected);
    QWidget *focused = QApplication::focusWidget();
    QVERIFY2(focused == expected || expected->isAncestorOf(focused),
             qPrintable(focused ? focused->objectName() : QStringLiteral("nothing")));
}

void tst_RecordPaneKeys::addingMovesTheFocusOnlyWhereAsked_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("parents");
    QTest::addColumn<QString>("focus"); // empty: the tree keeps it
    QTest::newRow("file: its name") << "frmFile" << QStringList{} << "txtProperty(0)";
    QTest::newRow("field: its name") << "frmField" << QStringList{"ORDERS"} << "txtProperty(2)";
    QTest::newRow("database: stays") << "frmDatabase" << QStringList{} << "";
    QTest::newRow("table: stays") << "frmTable" << QStringList{"SALES"} << "";
    QTest::newRow("column: its field") << "frmColumn" << QStringList{"SALES", "ORDERS"} << "cboDropdown(0)";
}

void tst_RecordPaneKeys::addingMovesTheFocusOnlyWhereAsked()
{
    QFETCH(QString, form);
    QFETCH(QStringList, parents);
    QFETCH(QString, focus);
    ExplorerTree *tree = editor_.Tree();
    tree->setFocus();
    RecordPane *pane = open(form, QStringList{editor_.dsn} + parents);
    QVERIFY(pane);
    QCOMPARE(int(pane->CurrentMode()), int(RecordPane::Mode::Adding));
    QWidget *expected = focus.isEmpty() ? static_cast<QWidget *>(tree) : pane->findChild<QWidget *>(focus);
    QVERIFY(expected);
    QWidget *focused = QApplication::focusWidget();
    QVERIFY2(focused == expected || expected->isAncestorOf(focused),
             qPrintable(focused ? focused->objectName() : QStringLiteral("nothing")));
}

void tst_RecordPaneKeys::passwordBoxesSelectTheirBlanksHoweverTheFocusArrives_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("way");
    // The neighbour the focus leaves by Tab or Backtab; the access key.
    QTest::addColumn<QString>("neighbour");
    QTest::addColumn<int>("accessKey");
    const QStringList user{"CLERK"};
    const QStringList privilege{"SALES", "CLERK"};
    QTest::newRow("user's password, Tab") << "frmUser" << user << "txtProperty(1)" << "Tab" << "txtProperty(0)" << 0;
    QTest::newRow("user's password, Backtab") << "frmUser" << user << "txtProperty(1)" << "Backtab" << "txtConfirm" << 0;
    QTest::newRow("user's password, click") << "frmUser" << user << "txtProperty(1)" << "click" << "" << 0;
    QTest::newRow("user's password, access key") << "frmUser" << user << "txtProperty(1)" << "access key" << ""
                                                 << int(Qt::Key_P);
    QTest::newRow("user's confirmation, Tab") << "frmUser" << user << "txtConfirm" << "Tab" << "txtProperty(1)" << 0;
    QTest::newRow("user's confirmation, Backtab") << "frmUser" << user << "txtConfirm" << "Backtab" << "txtProperty(2)"
                                                  << 0;
    QTest::newRow("user's confirmation, click") << "frmUser" << user << "txtConfirm" << "click" << "" << 0;
    QTest::newRow("user's confirmation, access key") << "frmUser" << user << "txtConfirm" << "access key" << ""
                                                     << int(Qt::Key_C);
    QTest::newRow("database password, Tab") << "frmDBPRV" << privilege << "txtProperty(3)" << "Tab" << "txtProperty(2)"
                                            << 0;
    QTest::newRow("database password, Backtab") << "frmDBPRV" << privilege << "txtProperty(3)" << "Backtab"
                                                << "txtConfirm" << 0;
    QTest::newRow("database password, click") << "frmDBPRV" << privilege << "txtProperty(3)" << "click" << "" << 0;
    QTest::newRow("database password, access key") << "frmDBPRV" << privilege << "txtProperty(3)" << "access key" << ""
                                                   << int(Qt::Key_P);
    QTest::newRow("database confirmation, Tab") << "frmDBPRV" << privilege << "txtConfirm" << "Tab" << "txtProperty(3)"
                                                << 0;
    QTest::newRow("database confirmation, Backtab") << "frmDBPRV" << privilege << "txtConfirm" << "Backtab"
                                                    << "cboDropdown(1)" << 0;
    QTest::newRow("database confirmation, click") << "frmDBPRV" << privilege << "txtConfirm" << "click" << "" << 0;
    QTest::newRow("database confirmation, access key") << "frmDBPRV" << privilege << "txtConfirm" << "access key" << ""
                                                       << int(Qt::Key_C);
}

// A stored password shows as blanks; whichever way the user comes into the
// box, what is typed there replaces the blanks and is the whole password.
void tst_RecordPaneKeys::passwordBoxesSelectTheirBlanksHoweverTheFocusArrives()
{
    QFETCH(QString, form);
    QFETCH(QStringList, row);
    QFETCH(QString, box);
    QFETCH(QString, way);
    QFETCH(QString, neighbour);
    QFETCH(int, accessKey);
    editor_.Main().PaneEdit(form, QStringList{editor_.dsn} + row);
    auto *pane = qobject_cast<RecordPane *>(editor_.Main().LoadedForm(form));
    QVERIFY(pane);
    auto *target = pane->findChild<QLineEdit *>(box);
    QVERIFY(target);
    QCOMPARE(target->text(), QString(31, QLatin1Char(' ')));
    if (way == "click") {
        pane->txtProperty(0)->setFocus();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    } else if (way == "access key") {
        pane->txtProperty(0)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(accessKey), Qt::AltModifier);
    } else {
        QWidget *from = pane->findChild<QWidget *>(neighbour);
        QVERIFY(from);
        from->setFocus();
        QTest::keyClick(QApplication::focusWidget(), way == "Tab" ? Qt::Key_Tab : Qt::Key_Backtab);
    }
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClicks(QApplication::focusWidget(), "pw-9");
    QCOMPARE(target->text(), QStringLiteral("PW-9"));
}

KX_TEST_MAIN(tst_RecordPaneKeys)
#include "tst_RecordPaneKeys.moc"
