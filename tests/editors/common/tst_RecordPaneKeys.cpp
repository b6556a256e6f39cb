#include "../ComboTyping.h"
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "WaysIn.h"

#include "TreeTestSupport.h"

#include "editors/common/GridPane.h"
#include "editors/common/RecordPane.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/panes/ControlArray.h"
#include "shell/panes/FlexGrid.h"
#include "shell/window/mdiMain.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace EditorTestSupport;
using namespace ShellTestSupport;

// The drop-downs of the record panes take keys as the user types them on
// the focused drop-down: every typed character goes to the type-ahead,
// which completes the text to the first entry beginning with what was
// typed and never lets in a character that no entry follows. The boxes
// whose keys a rule filters still take the editing keys as any box does.
// Pasted or dropped, a box takes only the text that is there.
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
    void enterAndEscInTheSecurityPanes_data();
    void enterAndEscInTheSecurityPanes();
    void enterAndEscPressNothingInTheCatalogPanes_data();
    void enterAndEscPressNothingInTheCatalogPanes();
    void deleteEditsEveryFilteredBox_data();
    void deleteEditsEveryFilteredBox();
    void nothingToPasteOrDropChangesNothing_data();
    void nothingToPasteOrDropChangesNothing();
    void textPastedOrDroppedGoesIntoTheMultiLineBoxes_data();
    void textPastedOrDroppedGoesIntoTheMultiLineBoxes();

private:
    RecordPane *open(const QString &form, const QStringList &values)
    {
        editor_.Main().PaneAddNew(form, values);
        return qobject_cast<RecordPane *>(editor_.Main().LoadedForm(form));
    }

    // The pane in edit mode with " x" typed at the end of its remarks, the
    // first change, which enables the action button.
    RecordPane *editRemarks(const QString &form, const QStringList &values)
    {
        editor_.Main().PaneEdit(form, QStringList{editor_.dsn} + values);
        auto *pane = qobject_cast<RecordPane *>(editor_.Main().LoadedForm(form));
        if (!pane)
            return nullptr;
        QWidget *remarks = remarksBox(pane);
        QTest::mouseClick(remarks, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), " x");
        return pane;
    }
    static QWidget *remarksBox(RecordPane *pane)
    {
        for (QWidget *widget : pane->findChildren<QWidget *>())
            if (ControlArray::Tag(widget) == QLatin1String("REMARKS") && widget->isVisible())
                return widget;
        return nullptr;
    }

    EditorSession editor_;
};

void tst_RecordPaneKeys::init()
{
    QVERIFY(editor_.Start("KEYS", [] { Store("Options", "Items", "0"); }));
}

void tst_RecordPaneKeys::cleanup()
{
    editor_.Finish();
    QApplication::clipboard()->clear();
}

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

void tst_RecordPaneKeys::enterAndEscInTheSecurityPanes_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("remarksSql");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pressed"); // "action", "cancel" or "nothing"
    const QStringList user{"CLERK"};
    const QString userRemarks = "SELECT REMARKS FROM KX_USER WHERE USER_NAME = 'CLERK'";
    const QStringList table{"SALES", "ORDERS", "CLERK"};
    const QString tableRemarks =
        "SELECT REMARKS FROM KX_TBLPRV WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS' AND USER_NAME = 'CLERK'";
    const QStringList database{"SALES", "CLERK"};
    const QString databaseRemarks =
        "SELECT REMARKS FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES' AND USER_NAME = 'CLERK'";
    const int enter = Qt::Key_Return, keypadEnter = Qt::Key_Enter, esc = Qt::Key_Escape;

    QTest::newRow("user: Enter in the name") << "frmUser" << user << userRemarks << "txtProperty(0)" << enter << "action";
    QTest::newRow("user: Enter in the password") << "frmUser" << user << userRemarks << "txtProperty(1)" << enter
                                                 << "action";
    QTest::newRow("user: Enter in the confirmation") << "frmUser" << user << userRemarks << "txtConfirm" << keypadEnter
                                                     << "action";
    QTest::newRow("user: Enter in the remarks") << "frmUser" << user << userRemarks << "txtProperty(2)" << enter
                                                << "action";
    QTest::newRow("user: Enter on the action button") << "frmUser" << user << userRemarks << "cmdAction" << enter
                                                      << "action";
    QTest::newRow("user: Enter on Cancel") << "frmUser" << user << userRemarks << "cmdCancel" << enter << "cancel";
    QTest::newRow("user: Esc in the name") << "frmUser" << user << userRemarks << "txtProperty(0)" << esc << "cancel";
    QTest::newRow("user: Esc in the confirmation") << "frmUser" << user << userRemarks << "txtConfirm" << esc
                                                   << "cancel";
    QTest::newRow("user: Esc in the remarks") << "frmUser" << user << userRemarks << "txtProperty(2)" << esc
                                              << "cancel";

    QTest::newRow("table: Enter on the user") << "frmTBLPRV" << table << tableRemarks << "cboDropdown(0)" << enter
                                              << "action";
    QTest::newRow("table: Enter in the remarks") << "frmTBLPRV" << table << tableRemarks << "txtProperty(3)" << enter
                                                 << "action";
    QTest::newRow("table: Enter on a right") << "frmTBLPRV" << table << tableRemarks << "chkProperty(2)" << keypadEnter
                                             << "action";
    QTest::newRow("table: Esc on the user") << "frmTBLPRV" << table << tableRemarks << "cboDropdown(0)" << esc
                                            << "cancel";
    QTest::newRow("table: Esc in the remarks") << "frmTBLPRV" << table << tableRemarks << "txtProperty(3)" << esc
                                               << "cancel";
    QTest::newRow("table: Esc on a right") << "frmTBLPRV" << table << tableRemarks << "chkProperty(0)" << esc
                                           << "cancel";

    for (const QString &focus : QStringList{"cboDropdown(0)", "txtProperty(2)", "txtProperty(3)", "txtConfirm",
                                            "cboDropdown(1)", "txtProperty(5)", "chkProperty(0)"}) {
        QTest::addRow("database: Enter on %s", qPrintable(focus))
            << "frmDBPRV" << database << databaseRemarks << focus << enter << "nothing";
        QTest::addRow("database: Esc on %s", qPrintable(focus))
            << "frmDBPRV" << database << databaseRemarks << focus << esc << "nothing";
    }
}

// After a change typed into the remarks, Enter and Esc on whatever has the
// focus: the action button saves the row and shows it, Cancel drops the
// change and shows the stored row, or the pane goes on editing.
void tst_RecordPaneKeys::enterAndEscInTheSecurityPanes()
{
    QFETCH(QString, form);
    QFETCH(QStringList, row);
    QFETCH(QString, remarksSql);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, pressed);
    const QString stored = editor_.db->Value(remarksSql);
    const QStringList before = editor_.db->Dump();
    RecordPane *pane = editRemarks(form, row);
    QVERIFY(pane);
    QVERIFY(pane->cmdAction()->isEnabled());
    QWidget *target = pane->findChild<QWidget *>(focus);
    QVERIFY(target);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

    QCOMPARE(editor_.Prompt().Questions().size(), 0);
    if (pressed == "action") {
        QCOMPARE(editor_.db->Value(remarksSql), stored + " x");
        QCOMPARE(int(pane->CurrentMode()), int(RecordPane::Mode::View));
    } else if (pressed == "cancel") {
        QCOMPARE(editor_.db->Dump(), before);
        QCOMPARE(int(pane->CurrentMode()), int(RecordPane::Mode::View));
        QCOMPARE(pane->Text("REMARKS"), stored);
    } else {
        QCOMPARE(editor_.db->Dump(), before);
        QCOMPARE(int(pane->CurrentMode()), int(RecordPane::Mode::Editing));
        QCOMPARE(pane->PendingAction(), QStringLiteral("User Edit"));
    }
}

void tst_RecordPaneKeys::enterAndEscPressNothingInTheCatalogPanes_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("pending");
    const QList<std::tuple<const char *, QStringList, const char *>> panes{
        {"frmFile", {"ORDERS"}, "File Edit"},
        {"frmField", {"ORDERS", "ORDER_NO"}, "Field Edit"},
        {"frmDatabase", {"SALES"}, "DB Edit"},
        {"frmTable", {"SALES", "ORDERS"}, "Table Edit"},
        {"frmColumn", {"SALES", "ORDERS", "AMOUNT"}, "Column Edit"},
    };
    for (const auto &[form, row, pending] : panes)
        QTest::newRow(form) << form << row << pending;
}

// The panes of files, fields, databases, tables and columns have no default
// or cancel button: Enter stays a new line in their remarks, and neither
// key saves or cancels.
void tst_RecordPaneKeys::enterAndEscPressNothingInTheCatalogPanes()
{
    QFETCH(QString, form);
    QFETCH(QStringList, row);
    QFETCH(QString, pending);
    const QStringList before = editor_.db->Dump();
    RecordPane *pane = editRemarks(form, row);
    QVERIFY(pane);
    QVERIFY(pane->cmdAction()->isEnabled());
    auto *remarks = qobject_cast<QPlainTextEdit *>(remarksBox(pane));
    QVERIFY(remarks);
    QCOMPARE(QApplication::focusWidget(), remarks);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(remarks->toPlainText().endsWith(" x\n"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(int(pane->CurrentMode()), int(RecordPane::Mode::Editing));
    QCOMPARE(pane->PendingAction(), pending);
    QCOMPARE(editor_.Prompt().Questions().size(), 0);
}

void tst_RecordPaneKeys::deleteEditsEveryFilteredBox_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("values");
    // A record pane's box by its index; a grid's cell by its row's name and
    // its column.
    QTest::addColumn<QString>("gridRow");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("stored");
    // Keys typed once Delete has emptied the box, and what the box then
    // shows: the rule still refuses and changes what it did.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("file pane's name") << "frmFile" << QStringList{"ORDERS"} << "" << 0 << "ORDERS" << "x'y"
                                      << "XY";
    QTest::newRow("field pane's name") << "frmField" << QStringList{"ORDERS", "AMOUNT"} << "" << 2 << "AMOUNT"
                                       << "n e" << "N_E";
    QTest::newRow("field pane's number") << "frmField" << QStringList{"ORDERS", "AMOUNT"} << "" << 1 << "4"
                                         << "x1-2" << "12";
    QTest::newRow("field pane's offset") << "frmField" << QStringList{"ORDERS", "AMOUNT"} << "" << 4 << "16"
                                         << "x3y5" << "35";
    QTest::newRow("user pane's name") << "frmUser" << QStringList{"CLERK"} << "" << 0 << "CLERK" << "a'b"
                                      << "AB";
    QTest::newRow("files grid's name editor") << "frmFiles" << QStringList() << "ORDERS" << 0 << "ORDERS"
                                              << "x'y" << "XY";
    QTest::newRow("files grid's record size lookup") << "frmFiles" << QStringList() << "ORDERS" << 2 << "22"
                                                     << "x3y4" << "34";
}

// The Delete key as the window system sends it, its text the DEL character,
// with Shift or Ctrl held or not: each deletes as in any box, and the
// rule that judges the characters typed on goes on refusing what it did.
void tst_RecordPaneKeys::deleteEditsEveryFilteredBox()
{
    QFETCH(QString, form);
    QFETCH(QStringList, values);
    QFETCH(QString, gridRow);
    QFETCH(int, index);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    const QStringList before = editor_.db->Dump();
    GridPane *grid = nullptr;
    if (gridRow.isEmpty()) {
        editor_.Main().PaneEdit(form, QStringList{editor_.dsn} + values);
        auto *pane = qobject_cast<RecordPane *>(editor_.Main().LoadedForm(form));
        QVERIFY(pane);
        QTest::mouseClick(pane->txtProperty(index), Qt::LeftButton);
    } else {
        editor_.Display(form, QStringList{editor_.dsn} + values);
        grid = editor_.Loaded<GridPane>(form);
        QVERIFY(grid);
        ClickCell(grid, RowOf(grid->grd(), gridRow), index);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!grid->CellEditor()->isHidden());
    }
    auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(box);
    QCOMPARE(box->text(), stored);

    QTest::keyClick(box, Qt::Key_Home);
    PressDelete(box);
    QCOMPARE(box->text(), stored.mid(1));
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    PressDelete(box);
    QCOMPARE(box->text(), QString());
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), shown);
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    PressDelete(box, Qt::ShiftModifier);
    QCOMPARE(box->text(), shown.chopped(1));
    QTest::keyClick(box, Qt::Key_Home);
    PressDelete(box, Qt::ControlModifier);
    QCOMPARE(box->text(), QString());

    if (grid)
        Escape(grid);
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(editor_.Prompt().Questions().size(), 0);
}

void tst_RecordPaneKeys::nothingToPasteOrDropChangesNothing_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("way");
    const QList<std::tuple<const char *, const char *, QStringList, const char *>> boxes{
        {"user's remarks", "frmUser", {"ADMIN"}, "txtProperty(2)"},
        {"file's remarks", "frmFile", {"ORDERS"}, "txtProperty(5)"},
        {"table's criteria", "frmTable", {"SALES", "ORDERS"}, "txtProperty(6)"},
        {"database's connect string", "frmDatabase", {"SALES"}, "txtProperty(4)"},
        {"user's name", "frmUser", {"ADMIN"}, "txtProperty(0)"},
        {"table's file drop-down", "frmTable", {"SALES", "ORDERS"}, "cboDropdown(1)"},
    };
    for (const auto &[name, form, row, box] : boxes)
        for (const QString &way : WaysIn::All)
            QTest::addRow("%s, %s", name, qPrintable(way)) << form << row << box << way;
}

// Nobody owns the clipboard or the selection, and the window system offers
// data of no format at all: whichever way the user puts it in, the box
// keeps its text and the pane goes on editing, with nothing to update.
void tst_RecordPaneKeys::nothingToPasteOrDropChangesNothing()
{
    QFETCH(QString, form);
    QFETCH(QStringList, row);
    QFETCH(QString, box);
    QFETCH(QString, way);
    editor_.Main().PaneEdit(form, QStringList{editor_.dsn} + row);
    auto *pane = qobject_cast<RecordPane *>(editor_.Main().LoadedForm(form));
    QVERIFY(pane);
    QWidget *target = pane->findChild<QWidget *>(box);
    QVERIFY(target);
    const QString stored = modBoundControls::Value(target);
    WaysIn::ClickToEnd(target);

    WaysIn::Put(target, way, WaysIn::Nothing());

    QCOMPARE(modBoundControls::Value(target), stored);
    QVERIFY(!pane->cmdAction()->isEnabled());
    QCOMPARE(int(pane->CurrentMode()), int(RecordPane::Mode::Editing));
    QVERIFY(editor_.Responder().Errors().isEmpty());
}

void tst_RecordPaneKeys::textPastedOrDroppedGoesIntoTheMultiLineBoxes_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("takes");
    const QList<std::tuple<const char *, const char *, QStringList, const char *, bool>> boxes{
        {"user's remarks", "frmUser", {"ADMIN"}, "txtProperty(2)", true},
        {"file's remarks", "frmFile", {"ORDERS"}, "txtProperty(5)", true},
        {"database's connect string", "frmDatabase", {"SALES"}, "txtProperty(4)", true},
        // Only the criteria builder writes a table's criteria.
        {"table's criteria", "frmTable", {"SALES", "ORDERS"}, "txtProperty(6)", false},
    };
    for (const auto &[name, form, row, box, editable] : boxes)
        for (const QString &way : WaysIn::All)
            QTest::addRow("%s, %s", name, qPrintable(way))
                << form << row << box << way << (editable && way != QLatin1String("middle click"));
}

// Text offered with rich text before it goes in at the caret as plain text,
// a change like any typed one, which the pane can update; a middle click
// pastes the selection, which this platform has not, never the clipboard.
void tst_RecordPaneKeys::textPastedOrDroppedGoesIntoTheMultiLineBoxes()
{
    QFETCH(QString, form);
    QFETCH(QStringList, row);
    QFETCH(QString, box);
    QFETCH(QString, way);
    QFETCH(bool, takes);
    editor_.Main().PaneEdit(form, QStringList{editor_.dsn} + row);
    auto *pane = qobject_cast<RecordPane *>(editor_.Main().LoadedForm(form));
    QVERIFY(pane);
    QWidget *target = pane->findChild<QWidget *>(box);
    QVERIFY(target);
    const QString stored = modBoundControls::Value(target);
    WaysIn::ClickToEnd(target);
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral("<b>in bold</b>"));
    data->setText(QStringLiteral(" and more"));

    WaysIn::Put(target, way, data);

    QCOMPARE(modBoundControls::Value(target), takes ? stored + QStringLiteral(" and more") : stored);
    QCOMPARE(pane->cmdAction()->isEnabled(), takes);
    QVERIFY(editor_.Responder().Errors().isEmpty());
}

KX_TEST_MAIN(tst_RecordPaneKeys)
#include "tst_RecordPaneKeys.moc"
