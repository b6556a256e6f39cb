#include "../ComboTyping.h"
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "WaysIn.h"

#include "TreeTestSupport.h"

#include "core/dao/StatementObserver.h"
#include "core/modString.h"
#include "editors/common/GridPane.h"
#include "editors/common/RecordPane.h"
#include "editors/security/SecurityKeys.h"
#include "shell/panes/BeepGroup.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/panes/ControlArray.h"
#include "shell/panes/FlexGrid.h"
#include "shell/window/mdiMain.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <functional>
#include <utility>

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
    void aTapOnTheTreeLeavesTheBoxForTheNodesPane();
    void aRenameNamesItselfUnderTheHourglass_data();
    void aRenameNamesItselfUnderTheHourglass();
    void aGridRenameNamesItselfUnderTheHourglass_data();
    void aGridRenameNamesItselfUnderTheHourglass();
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
    void aDropDownHoldsAnEntryWhateverKeyReachesIt_data();
    void aDropDownHoldsAnEntryWhateverKeyReachesIt();
    void aPasswordIsOnlyWhatWasTyped_data();
    void aPasswordIsOnlyWhatWasTyped();
    void nothingToPasteOrDropChangesNothing_data();
    void nothingToPasteOrDropChangesNothing();
    void textPastedOrDroppedGoesIntoTheMultiLineBoxes_data();
    void textPastedOrDroppedGoesIntoTheMultiLineBoxes();
    void aDropFromElsewhereIsCopiedOrRefused_data();
    void aDropFromElsewhereIsCopiedOrRefused();
    void controlCharactersNeverComeIntoAMultiLineBox_data();
    void controlCharactersNeverComeIntoAMultiLineBox();
    void aFullMultiLineBoxKeepsItsText_data();
    void aFullMultiLineBoxKeepsItsText();
    void aTextStoredLongerThanItsColumnLosesOnlyWhatIsDeleted_data();
    void aTextStoredLongerThanItsColumnLosesOnlyWhatIsDeleted();
    void aGreyedBoxTakesNothing_data();
    void aGreyedBoxTakesNothing();
    void aPasteGoesInAsOneEdit_data();
    void aPasteGoesInAsOneEdit();
    void aCommitWithANewCompositionMeetsTheRule_data();
    void aCommitWithANewCompositionMeetsTheRule();
    void aStoredValueInAnotherCaseStaysUntilChosen();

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

    // The box of a record pane whose Tag names the column.
    static QWidget *boxOf(RecordPane *pane, const QString &column)
    {
        for (QWidget *widget : pane->findChildren<QWidget *>())
            if (ControlArray::Tag(widget) == column && widget->isVisible())
                return widget;
        return nullptr;
    }
    // Opens the editor of a grid's cell with Enter, as the user does from
    // the keyboard; the grid pane, or nullptr when it did not show.
    GridPane *openCell(const QString &form, const QStringList &values, const QString &row, int col)
    {
        editor_.Display(form, QStringList{editor_.dsn} + values);
        auto *grid = editor_.Loaded<GridPane>(form);
        if (!grid)
            return nullptr;
        ClickCell(grid, RowOf(grid->grd(), row), col);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return grid->CellEditor()->isHidden() ? nullptr : grid;
    }

    // The pane in edit mode for the row, and its box of that name clicked
    // into, the caret sent to the end of its text; each null when missing.
    std::pair<RecordPane *, QWidget *> clickToEnd(const QString &form, const QStringList &row, const QString &box)
    {
        editor_.Main().PaneEdit(form, QStringList{editor_.dsn} + row);
        auto *pane = qobject_cast<RecordPane *>(editor_.Main().LoadedForm(form));
        QWidget *target = pane ? pane->findChild<QWidget *>(box) : nullptr;
        if (target)
            WaysIn::ClickToEnd(target);
        return {pane, target};
    }

    // Each statement that act sends, the end of a transaction as "COMMIT"
    // or "ROLLBACK", with the pointer's shape and the status line as it
    // was sent, as "shape text".
    QList<std::pair<QString, QString>> seenAtEachStatement(const std::function<void()> &act)
    {
        QList<std::pair<QString, QString>> seen;
        StatementObserver::Watch([&](const QString &sql) {
            const QCursor *cursor = QGuiApplication::overrideCursor();
            seen.append({sql, QString::number(cursor ? int(cursor->shape()) : -1) + QLatin1Char(' ') +
                                  editor_.Main().StatusText()});
        });
        act();
        StatementObserver::Watch({});
        return seen;
    }
    // What differs from the rename's change, from the first row it writes
    // through the pane's own UPDATE to the commit that ends it, sent under
    // the hourglass with said on the line, and both gone after it, the line
    // saying "Ready"; empty when nothing does.
    QString notShownUnderTheHourglassThenReady(const QList<std::pair<QString, QString>> &seen, const QString &said)
    {
        const QString expected = QString::number(int(Qt::WaitCursor)) + QLatin1Char(' ') + said;
        qsizetype first = -1, commit = -1;
        for (qsizetype i = 0; i < seen.size() && commit < 0; ++i) {
            if (first < 0 && seen[i].first.startsWith(QLatin1String("INSERT INTO")))
                first = i;
            else if (first >= 0 && seen[i].first == QLatin1String("COMMIT"))
                commit = i;
        }
        bool shown = first >= 0 && commit > first && seen[commit - 1].first.startsWith(QLatin1String("UPDATE "));
        for (qsizetype i = first; shown && i <= commit; ++i)
            shown = seen[i].second == expected;
        if (!shown) {
            QStringList lines;
            for (const auto &[sql, state] : seen)
                lines << state + QStringLiteral(" | ") + sql.left(100);
            return lines.join(QLatin1Char('\n'));
        }
        if (QGuiApplication::overrideCursor() || editor_.Main().StatusText() != QLatin1String("Ready"))
            return QStringLiteral("after it: ") + editor_.Main().StatusText();
        return {};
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
    // Rows the catalog holds beside the demo's, as other tools write them.
    QTest::addColumn<QString>("rows");
    // The column whose mirror takes the entry's own text; empty where it
    // takes a code for it.
    QTest::addColumn<QString>("mirror");
    QTest::newRow("field's data type") << "frmField" << QStringList{"CUSTOMER"} << 0 << "" << "LOCAL_TYPE_NAME";
    QTest::newRow("field's encryption") << "frmField" << QStringList{"CUSTOMER"} << 1 << "" << "";
    QTest::newRow("table's type") << "frmTable" << QStringList{"SALES"} << 0 << "" << "TABLE_TYPE";
    QTest::newRow("table's file") << "frmTable" << QStringList{"SALES"} << 1 << "" << "FILE_NAME";
    // A stored file's name is the list's entry, however long: it names
    // that file only whole.
    QTest::newRow("table's file, a name longer than its column")
        << "frmTable" << QStringList{"SALES"} << 1
        << "INSERT INTO KX_FILE (FILE_NAME) VALUES ('ZZ_A_FILE_NAME_LONGER_THAN_ITS_COLUMN')" << "FILE_NAME";
    QTest::newRow("column's field") << "frmColumn" << QStringList{"SALES", "ORDERS"} << 0 << "" << "FIELD_NAME";
    QTest::newRow("column's SQL type") << "frmColumn" << QStringList{"SALES", "ORDERS"} << 1 << ""
                                       << "SQL_TYPE_NAME";
    QTest::newRow("column's searchability") << "frmColumn" << QStringList{"SALES", "ORDERS"} << 2 << "" << "";
}

// The last entry's first two letters typed in lower case, then a key no
// entry follows: each key leaves the first entry that begins with the
// text typed so far, and the stray key is swallowed. The entry chosen
// reaches the drop-down's mirror, which the row is written from: the
// action button lights.
void tst_RecordPaneKeys::typeAheadOnEveryDropdown()
{
    QFETCH(QString, form);
    QFETCH(QStringList, parents);
    QFETCH(int, combo);
    QFETCH(QString, rows);
    QFETCH(QString, mirror);
    if (!rows.isEmpty())
        editor_.db->Exec(rows);
    RecordPane *pane = open(form, QStringList{editor_.dsn} + parents);
    QVERIFY(pane);
    QComboBox *box = pane->cboDropdown(combo);
    QVERIFY(box);
    QVERIFY(box->count() > 0);
    QVERIFY(!pane->cmdAction()->isEnabled());
    box->setFocus();
    ComboTyping::CheckTypeAhead(box, box->itemText(box->count() - 1).left(2).toLower());
    QVERIFY(pane->cmdAction()->isEnabled());
    if (!mirror.isEmpty())
        QCOMPARE(pane->Text(mirror), box->currentText());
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

// A tap on another node, press and release at one moment, while a box of a
// record pane is being typed into, shows that node's pane: the edit is left
// unsaved, with no question asked.
void tst_RecordPaneKeys::aTapOnTheTreeLeavesTheBoxForTheNodesPane()
{
    const QStringList before = editor_.db->Dump();
    const QString users = SecurityKeys::UsersFolder(editor_.dsn);
    QVERIFY(editor_.Open(users));
    QVERIFY(editRemarks("frmFile", {"ORDERS"}));

    TreeTestSupport::Tap(editor_.Tree(), users);

    editor_.ExpectShown(users, QStringLiteral("frmUsers"));
    QCOMPARE(editor_.Questions(), QStringList());
    QCOMPARE(editor_.db->Dump(), before);
}

void tst_RecordPaneKeys::aRenameNamesItselfUnderTheHourglass_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("toolbar");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("said");
    // Whether the display name must follow the name.
    QTest::addColumn<bool>("displayed");
    QTest::newRow("file") << "frmFile" << QStringList{"CUSTOMER"} << "tbrFile" << "FILE_NAME" << "CLIENT"
                          << "Renaming File 'CUSTOMER' to 'CLIENT'" << false;
    QTest::newRow("database") << "frmDatabase" << QStringList{"SALES"} << "tbrDatabase" << "DATABASE_NAME"
                              << "VERKAUF" << "Renaming Database 'SALES' to 'VERKAUF'" << true;
    QTest::newRow("table") << "frmTable" << QStringList{"SALES", "ORDERS"} << "tbrTable" << "TABLE_NAME"
                           << "BESTELLUNGEN" << "Renaming Table 'ORDERS' to 'BESTELLUNGEN'" << true;
    QTest::newRow("user") << "frmUser" << QStringList{"CLERK"} << "tbrUser" << "USER_NAME" << "AIDE"
                          << "Renaming User 'CLERK' to 'AIDE'" << false;
}

// A rename carries the new name into every row below the object, which may
// take a while: each row it writes, the pane's own UPDATE and the commit
// are sent under the hourglass, with the line naming the rename; both are
// gone when it is done.
void tst_RecordPaneKeys::aRenameNamesItselfUnderTheHourglass()
{
    QFETCH(QString, form);
    QFETCH(QStringList, row);
    QFETCH(QString, toolbar);
    QFETCH(QString, key);
    QFETCH(QString, newName);
    QFETCH(QString, said);
    QFETCH(bool, displayed);
    editor_.Main().PaneEdit(form, QStringList{editor_.dsn} + row);
    auto *pane = qobject_cast<RecordPane *>(editor_.Main().LoadedForm(form));
    QVERIFY(pane);
    QStringList typedInto{key};
    if (displayed)
        typedInto << QStringLiteral("DISPLAY_NAME");
    for (const QString &column : typedInto) {
        QWidget *box = boxOf(pane, column);
        QVERIFY(box);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), newName);
    }
    // A user renamed without a new password is asked whether to give one
    // now.
    if (form == QLatin1String("frmUser"))
        editor_.Prompt().Answer(Prompt::No);
    const auto seen = seenAtEachStatement([&] { editor_.Click(pane, toolbar, "OK"); });

    QCOMPARE(int(pane->CurrentMode()), int(RecordPane::Mode::View));
    QCOMPARE(pane->RowKey(), newName);
    const QString differs = notShownUnderTheHourglassThenReady(seen, said);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

void tst_RecordPaneKeys::aGridRenameNamesItselfUnderTheHourglass_data()
{
    QTest::addColumn<QString>("form");
    // The values the grid shows after the data source's name.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("said");
    // The column of the display name that must follow the name; -1: none.
    QTest::addColumn<int>("displayColumn");
    QTest::newRow("files") << "frmFiles" << QStringList{} << "CUSTOMER" << "CLIENT"
                           << "Renaming File 'CUSTOMER' to 'CLIENT'" << -1;
    QTest::newRow("databases") << "frmDatabases" << QStringList{} << "SALES" << "VERKAUF"
                               << "Renaming Database 'SALES' to 'VERKAUF'" << 1;
    QTest::newRow("tables") << "frmTables" << QStringList{"SALES"} << "ORDERS" << "BESTELLUNGEN"
                            << "Renaming Table 'ORDERS' to 'BESTELLUNGEN'" << 1;
    QTest::newRow("users") << "frmUsers" << QStringList{} << "CLERK" << "AIDE" << "Renaming User 'CLERK' to 'AIDE'"
                           << -1;
}

// A name typed over in a grid is carried into every row below its object
// when the cursor leaves the row: each row written then, the row's own
// UPDATE and the commit are sent under the hourglass, with the line naming
// the rename, as in the record panes.
void tst_RecordPaneKeys::aGridRenameNamesItselfUnderTheHourglass()
{
    QFETCH(QString, form);
    QFETCH(QStringList, shown);
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(QString, said);
    QFETCH(int, displayColumn);
    editor_.Display(form, QStringList{editor_.dsn} + shown);
    auto *grid = editor_.Loaded<GridPane>(form);
    QVERIFY(grid);
    const int row = RowOf(grid->grd(), oldName);
    QVERIFY(row > 0);
    QVERIFY(TypeOverCell(grid, row, 0, newName));
    if (displayColumn >= 0)
        QVERIFY(TypeOverCell(grid, row, displayColumn, newName));
    // A user renamed without a new password hears that it goes blank.
    if (form == QLatin1String("frmUsers"))
        editor_.Prompt().Answer(Prompt::Ok);
    const auto seen = seenAtEachStatement([&] { ClickCell(grid, OtherRow(row), 0); });

    QCOMPARE(editor_.Responder().Errors().size(), 0);
    const QString differs = notShownUnderTheHourglassThenReady(seen, said);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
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

void tst_RecordPaneKeys::aDropDownHoldsAnEntryWhateverKeyReachesIt_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("values");
    // A record pane's drop-down by its column; a grid's by its row's name
    // and its column.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("gridRow");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("stored");
    const QString file = " FROM KX_FILE WHERE FILE_NAME = 'CUSTOMER'";
    const QString column = " FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'CUSTOMERS' "
                           "AND COLUMN_NAME = 'CUST_NO' AND COLUMN_TYPE = 0";
    const QString privilege = " FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES' AND USER_NAME = 'CLERK'";
    const QStringList customer{"CUSTOMER"};
    const QStringList custNo{"SALES", "CUSTOMERS", "CUST_NO"};
    const QStringList clerk{"SALES", "CLERK"};
    QTest::newRow("file's organisation") << "frmFile" << customer << "FILE_ORGANISATION" << "" << 0
                                         << "SELECT FILE_ORGANISATION" + file << "INDEXED";
    QTest::newRow("file's record type") << "frmFile" << customer << "RECORD_TYPE" << "" << 0
                                        << "SELECT RECORD_TYPE" + file << "FIXED";
    QTest::newRow("field's data type") << "frmField" << QStringList{"CUSTOMER", "CITY"} << "LOCAL_TYPE_NAME" << "" << 0
                                       << "SELECT LOCAL_TYPE_NAME FROM KX_FIELD WHERE FIELD_NAME = 'CITY'" << "STRING";
    QTest::newRow("database's driver") << "frmDatabase" << QStringList{"SALES"} << "DRIVER_NAME" << "" << 0
                                       << "SELECT DRIVER_NAME FROM KX_DB WHERE DATABASE_NAME = 'SALES'" << "DISAM";
    QTest::newRow("table's file") << "frmTable" << QStringList{"SALES", "CUSTOMERS"} << "FILE_NAME" << "" << 0
                                  << "SELECT FILE_NAME FROM KX_TABLE WHERE TABLE_NAME = 'CUSTOMERS'" << "CUSTOMER";
    QTest::newRow("column's field") << "frmColumn" << custNo << "FIELD_NAME" << "" << 0
                                    << "SELECT FIELD_NAME" + column << "CUST_NO";
    QTest::newRow("column's SQL type") << "frmColumn" << custNo << "SQL_TYPE_NAME" << "" << 0
                                       << "SELECT SQL_TYPE_NAME" + column << "INTEGER";
    QTest::newRow("database privilege's user") << "frmDBPRV" << clerk << "USER_NAME" << "" << 0
                                               << "SELECT USER_NAME" + privilege << "CLERK";
    QTest::newRow("database privilege's level") << "frmDBPRV" << clerk << "SECURITY_LEVEL" << "" << 0
                                                << "SELECT SECURITY_LEVEL" + privilege << "TABLE";
    QTest::newRow("table privilege's user")
        << "frmTBLPRV" << QStringList{"SALES", "ORDERS", "CLERK"} << "USER_NAME" << "" << 0
        << "SELECT USER_NAME FROM KX_TBLPRV WHERE TABLE_NAME = 'ORDERS' AND USER_NAME = 'CLERK'" << "CLERK";
    QTest::newRow("files grid's organisation") << "frmFiles" << QStringList() << "" << "CUSTOMER" << 3
                                               << "SELECT FILE_ORGANISATION" + file << "INDEXED";
    QTest::newRow("databases grid's driver") << "frmDatabases" << QStringList() << "" << "SALES" << 3
                                             << "SELECT DRIVER_NAME FROM KX_DB WHERE DATABASE_NAME = 'SALES'" << "DISAM";
    QTest::newRow("database privileges grid's level") << "frmDBPRVs" << QStringList{"SALES"} << "" << "CLERK" << 3
                                                      << "SELECT SECURITY_LEVEL" + privilege << "TABLE";
}

// Every key that deletes, with or without Shift or Ctrl, a cut and the
// context menu's Delete leave a drop-down's text as it was, in a record
// pane as in a grid's editor; Update writes the entry it held.
void tst_RecordPaneKeys::aDropDownHoldsAnEntryWhateverKeyReachesIt()
{
    QFETCH(QString, form);
    QFETCH(QStringList, values);
    QFETCH(QString, column);
    QFETCH(QString, gridRow);
    QFETCH(int, col);
    QFETCH(QString, query);
    QFETCH(QString, stored);
    const QStringList before = editor_.db->Dump();
    RecordPane *pane = nullptr;
    GridPane *grid = nullptr;
    QComboBox *box = nullptr;
    if (gridRow.isEmpty()) {
        pane = editRemarks(form, values);
        QVERIFY(pane);
        box = qobject_cast<QComboBox *>(boxOf(pane, column));
        QVERIFY(box);
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    } else {
        grid = openCell(form, values, gridRow, col);
        QVERIFY(grid);
        box = qobject_cast<QComboBox *>(grid->CellEditor());
        QVERIFY(box);
    }
    QCOMPARE(box->currentText(), stored);
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused == box || focused == box->lineEdit());
    const auto still = [&](const char *after) {
        QVERIFY2(box->currentText() == stored, qPrintable(QStringLiteral("after %1: %2")
                                                              .arg(QLatin1String(after), box->currentText())));
    };

    QTest::keyClick(focused, Qt::Key_Home);
    PressDelete(focused);
    still("Home, Delete");
    PressDelete(focused, Qt::ControlModifier);
    still("Ctrl+Delete");
    QTest::keyClick(focused, Qt::Key_Right);
    QTest::keyClick(focused, Qt::Key_End, Qt::ShiftModifier);
    PressDelete(focused, Qt::ShiftModifier);
    still("Shift+Delete on a selection");
    QTest::keyClick(focused, Qt::Key_X, Qt::ControlModifier);
    still("Ctrl+X");
    PressDelete(focused);
    still("Delete on a selection");
    QTest::keyClick(focused, Qt::Key_End);
    QTest::keyClick(focused, Qt::Key_Backspace);
    still("Backspace");
    QTest::keyClick(focused, Qt::Key_Backspace, Qt::ControlModifier);
    still("Ctrl+Backspace");
    QTest::keyClick(focused, Qt::Key_Home, Qt::ShiftModifier);
    QVERIFY(WaysIn::ClickMenuItem(box, QStringLiteral("Delete")));
    still("the context menu's Delete");

    if (pane) {
        QTest::mouseClick(pane->cmdAction(), Qt::LeftButton);
        QCOMPARE(int(pane->CurrentMode()), int(RecordPane::Mode::View));
    } else {
        ClickCell(grid, OtherRow(RowOf(grid->grd(), gridRow)), col);
        QCOMPARE(editor_.db->Dump(), before);
    }
    QCOMPARE(editor_.db->Value(query), stored);
    QCOMPARE(editor_.Questions(), QStringList());
}

void tst_RecordPaneKeys::aPasswordIsOnlyWhatWasTyped_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("values");
    // A grid's password cell by its row's name and its column; a record
    // pane's password box and its confirmation when there is no row.
    QTest::addColumn<QString>("gridRow");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("way");
    // The password typed, which Update writes; none keeps the stored one,
    // and the box then shows what it showed in its place, or nothing.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("untouched");
    const QString user = "SELECT USER_PASSWORD FROM KX_USER WHERE USER_NAME = 'CLERK'";
    const QString privilege = "SELECT DATABASE_PASSWORD FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES' AND "
                              "USER_NAME = 'CLERK'";
    struct Place {
        const char *name;
        const char *form;
        QStringList values;
        const char *gridRow;
        int col;
        QString query;
    };
    const QList<Place> places{
        {"user pane", "frmUser", {"CLERK"}, "", 0, user},
        {"database privilege pane", "frmDBPRV", {"SALES", "CLERK"}, "", 0, privilege},
        {"users grid", "frmUsers", {}, "CLERK", 1, user},
        {"database privileges grid", "frmDBPRVs", {"SALES"}, "CLERK", 2, privilege},
    };
    const QList<std::tuple<const char *, const char *, bool>> ways{
        {"x", "X", false},          {"composed x", "X", false},   {"paste", "PW", false},
        {"menu paste", "PW", false}, {"drop", "PW", false},       {"Backspace", "", false},
        {"Delete", "", false},      {"refused key", "", true},    {"empty paste", "", true},
        {"middle click", "", true}, {"nothing", "", true},        {"menu Delete of a part", "", false},
    };
    for (const Place &place : places)
        for (const auto &[way, typed, untouched] : ways)
            QTest::addRow("%s, %s", place.name, way) << place.form << place.values << place.gridRow << place.col
                                                     << place.query << way << typed << untouched;
}

// The blanks a record pane shows for a stored password, and the mask a
// grid's editor opens with, are no part of a password: the user's first
// edit, whatever the key, starts from an empty box, even with the caret
// moved to the end; a box left as it was, or given only what its rule
// refuses, keeps the stored password.
void tst_RecordPaneKeys::aPasswordIsOnlyWhatWasTyped()
{
    QFETCH(QString, form);
    QFETCH(QStringList, values);
    QFETCH(QString, gridRow);
    QFETCH(int, col);
    QFETCH(QString, query);
    QFETCH(QString, way);
    QFETCH(QString, typed);
    QFETCH(bool, untouched);
    const QString stored = editor_.db->Value(query);
    const auto edit = [&](QLineEdit *box) {
        QCOMPARE(QApplication::focusWidget(), box);
        const QString standIn = box->text();
        QTest::keyClick(box, way == "Delete" ? Qt::Key_Home : Qt::Key_End);
        if (way == "x") {
            QTest::keyClick(box, 'x');
        } else if (way == "composed x") {
            QInputMethodEvent composed;
            composed.setCommitString(QStringLiteral("x"));
            QApplication::sendEvent(box, &composed);
        } else if (way == "paste") {
            WaysIn::Put(box, QStringLiteral("Ctrl+V"), WaysIn::Text(QStringLiteral("pw")));
        } else if (way == "empty paste") {
            WaysIn::Put(box, QStringLiteral("Ctrl+V"), WaysIn::Nothing());
        } else if (way == "refused key") {
            WaysIn::Put(box, QStringLiteral("Ctrl+V"), WaysIn::Text(QStringLiteral("!")));
            QTest::keyClick(box, '!');
        } else if (way == "menu paste") {
            WaysIn::Put(box, QStringLiteral("context menu"), WaysIn::Text(QStringLiteral("pw")));
        } else if (way == "middle click") {
            WaysIn::Put(box, QStringLiteral("middle click"), WaysIn::Nothing());
        } else if (way == "drop") {
            WaysIn::Put(box, QStringLiteral("drop"), WaysIn::Text(QStringLiteral("pw")));
        } else if (way == "Backspace") {
            QTest::keyClick(box, Qt::Key_Backspace);
        } else if (way == "Delete") {
            PressDelete(box);
        } else if (way == "menu Delete of a part") {
            for (int left = 0; left < 3; ++left)
                QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
            QVERIFY(WaysIn::ClickMenuItem(box, QStringLiteral("Delete")));
        }
        QCOMPARE(box->text(), untouched ? standIn : typed);
    };

    if (gridRow.isEmpty()) {
        editor_.Main().PaneEdit(form, QStringList{editor_.dsn} + values);
        auto *pane = qobject_cast<RecordPane *>(editor_.Main().LoadedForm(form));
        QVERIFY(pane);
        const QString column = form == "frmUser" ? "USER_PASSWORD" : "DATABASE_PASSWORD";
        auto *password = qobject_cast<QLineEdit *>(boxOf(pane, column));
        auto *confirm = pane->findChild<QLineEdit *>("txtConfirm");
        QVERIFY(password && confirm);
        for (QLineEdit *box : {password, confirm}) {
            QTest::mouseClick(box, Qt::LeftButton);
            edit(box);
        }
        if (pane->cmdAction()->isEnabled())
            QTest::mouseClick(pane->cmdAction(), Qt::LeftButton);
    } else {
        GridPane *grid = openCell(form, values, gridRow, col);
        QVERIFY(grid);
        auto *box = qobject_cast<QLineEdit *>(grid->CellEditor());
        QVERIFY(box);
        QCOMPARE(box->text(), PasswordMask);
        edit(box);
        QTest::keyClick(box, Qt::Key_Return);
        ClickCell(grid, OtherRow(RowOf(grid->grd(), gridRow)), 0);
    }
    QCOMPARE(editor_.Questions(), QStringList());
    QCOMPARE(editor_.db->Value(query), typed.isEmpty() ? stored : typed);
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
    const auto [pane, target] = clickToEnd(form, row, box);
    QVERIFY(pane && target);
    const QString stored = modBoundControls::Value(target);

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
    const auto [pane, target] = clickToEnd(form, row, box);
    QVERIFY(pane && target);
    const QString stored = modBoundControls::Value(target);
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral("<b>in bold</b>"));
    data->setText(QStringLiteral(" and more"));

    WaysIn::Put(target, way, data);

    QCOMPARE(modBoundControls::Value(target), takes ? stored + QStringLiteral(" and more") : stored);
    QCOMPARE(pane->cmdAction()->isEnabled(), takes);
    QVERIFY(editor_.Responder().Errors().isEmpty());
}

void tst_RecordPaneKeys::aDropFromElsewhereIsCopiedOrRefused_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("row");
    // A record pane's box by name, or a grid's cell by its row and column.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("gridRow");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offered");
    // What the box answers as the drag enters and moves, and at the drop.
    QTest::addColumn<int>("over");
    QTest::addColumn<int>("dropped");
    QTest::addColumn<QString>("added");
    const int copyOrMove = int(Qt::CopyAction | Qt::MoveAction);
    const int moveOnly = int(Qt::MoveAction);
    const int copy = int(Qt::CopyAction);
    const int ignore = int(Qt::IgnoreAction);
    const QStringList clerk{"CLERK"};
    QTest::newRow("user's name, taken") << "frmUser" << clerk << "txtProperty(0)" << "" << 0 << "ab" << copyOrMove
                                        << copy << copy << "AB";
    QTest::newRow("user's name, all refused")
        << "frmUser" << clerk << "txtProperty(0)" << "" << 0 << "!?" << copyOrMove << copy << ignore << "";
    QTest::newRow("user's name, move only")
        << "frmUser" << clerk << "txtProperty(0)" << "" << 0 << "ab" << moveOnly << ignore << ignore << "";
    QTest::newRow("user's remarks, taken")
        << "frmUser" << clerk << "txtProperty(2)" << "" << 0 << "ab" << copyOrMove << copy << copy << "ab";
    QTest::newRow("user's remarks, control characters alone")
        << "frmUser" << clerk << "txtProperty(2)" << "" << 0 << "\a\x1b" << copyOrMove << ignore << ignore << "";
    QTest::newRow("user's remarks, move only")
        << "frmUser" << clerk << "txtProperty(2)" << "" << 0 << "ab" << moveOnly << ignore << ignore << "";
    QTest::newRow("files grid's record size, taken")
        << "frmFiles" << QStringList() << "" << "O'BRIEN_LOG" << 2 << "7" << copyOrMove << copy << copy << "7";
    QTest::newRow("files grid's record size, all refused")
        << "frmFiles" << QStringList() << "" << "O'BRIEN_LOG" << 2 << "word" << copyOrMove << copy << ignore << "";
}

// Text dragged from another program, or from another box, and dropped on a
// box is copied: the box answers Copy from the moment the drag enters, so
// that its source keeps its text whatever the box leaves out, and a drop
// of which the box takes nothing is refused; a source that offers only to
// move its text is refused at once.
void tst_RecordPaneKeys::aDropFromElsewhereIsCopiedOrRefused()
{
    QFETCH(QString, form);
    QFETCH(QStringList, row);
    QFETCH(QString, box);
    QFETCH(QString, gridRow);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(int, offered);
    QFETCH(int, over);
    QFETCH(int, dropped);
    QFETCH(QString, added);
    QWidget *target = nullptr;
    if (gridRow.isEmpty()) {
        target = clickToEnd(form, row, box).second;
    } else if (GridPane *grid = openCell(form, row, gridRow, col)) {
        target = grid->CellEditor();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    }
    QVERIFY(target);
    const QString before = modBoundControls::Value(target);
    const std::unique_ptr<QMimeData> data(WaysIn::Text(text));

    const WaysIn::DropAnswers answers = WaysIn::Drop(target, data.get(), Qt::DropActions(offered));

    QCOMPARE(int(answers.enter), over);
    QCOMPARE(int(answers.move), over);
    QCOMPARE(int(answers.drop), dropped);
    QCOMPARE(modBoundControls::Value(target), before + added);
    QVERIFY(editor_.Responder().Errors().isEmpty());
}

void tst_RecordPaneKeys::controlCharactersNeverComeIntoAMultiLineBox_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("way");
    const QList<std::tuple<const char *, const char *, QStringList, const char *, const char *>> boxes{
        {"user's remarks", "frmUser", {"CLERK"}, "txtProperty(2)",
         "SELECT REMARKS FROM KX_USER WHERE USER_NAME = 'CLERK'"},
        {"file's remarks", "frmFile", {"ORDERS"}, "txtProperty(5)",
         "SELECT REMARKS FROM KX_FILE WHERE FILE_NAME = 'ORDERS'"},
        {"database's connect string", "frmDatabase", {"SALES"}, "txtProperty(4)",
         "SELECT CONNECT_STRING FROM KX_DB WHERE DATABASE_NAME = 'SALES'"},
    };
    const QStringList ways = WaysIn::Pasting() + QStringList{"input method", "key of several characters"};
    for (const auto &[name, form, row, box, query] : boxes)
        for (const QString &way : ways)
            QTest::addRow("%s, %s", name, qPrintable(way)) << form << row << box << query << way;
}

// NUL, ESC, DEL, BEL and a C1 control come into a multi-line box by no way
// at all, pasted, dropped, composed or in a key's text; its tabs and line
// breaks stay, a CR LF as one line feed, and Update writes what it shows.
void tst_RecordPaneKeys::controlCharactersNeverComeIntoAMultiLineBox()
{
    QFETCH(QString, form);
    QFETCH(QStringList, row);
    QFETCH(QString, box);
    QFETCH(QString, query);
    QFETCH(QString, way);
    const auto [pane, target] = clickToEnd(form, row, box);
    QVERIFY(pane && target);
    const QString stored = editor_.db->Value(query);
    const QString text = QStringLiteral("a") + QChar(0) + "b\x1b" + "c\x7f" + "d\a" + QChar(0x85) + "e\tf\r\ng";
    if (way == "key of several characters") {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, text, Qt::NoModifier);
    } else {
        WaysIn::Put(target, way, WaysIn::Text(text));
    }
    const QString plain = QStringLiteral("abcde\tf\ng");
    QCOMPARE(modBoundControls::Value(target), stored + plain);
    QVERIFY(pane->cmdAction()->isEnabled());
    QTest::mouseClick(pane->cmdAction(), Qt::LeftButton);
    QCOMPARE(editor_.db->Value(query), stored + plain);
    QVERIFY(editor_.Responder().Errors().isEmpty());
}

void tst_RecordPaneKeys::aFullMultiLineBoxKeepsItsText_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("where");
    // How many characters the box has room for, and whether its text is of
    // letters outside the basic plane, each one character of the column's 254.
    QTest::addColumn<int>("room");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<QString>("way");
    // Where the caret stands, in characters from the start; -1 at the end.
    QTest::addColumn<int>("at");
    // What comes in, and what of it the box takes.
    QTest::addColumn<QString>("brought");
    QTest::addColumn<QString>("taken");
    const QStringList ways{"typed", "Ctrl+V", "drop", "input method"};
    const QList<std::pair<const char *, int>> places{{"start", 0}, {"middle", 100}, {"end", -1}};
    const QStringList orders{"ORDERS"};
    const char *file = "FILE_NAME = 'ORDERS'";
    for (int room : {0, 2})
        for (const QString &way : ways)
            for (const auto &[place, at] : places)
                QTest::addRow("file's remarks, room for %d, %s at the %s", room, qPrintable(way), place)
                    << "frmFile" << orders << "txtProperty(5)" << "KX_FILE" << "REMARKS" << file << room << false
                    << way << at << QStringLiteral("XYZ") << QStringLiteral("XYZ").left(room);
    QTest::newRow("file's remarks of wide letters, full, typed at the end")
        << "frmFile" << orders << "txtProperty(5)" << "KX_FILE" << "REMARKS" << file << 0 << true << "typed" << -1
        << QStringLiteral("XYZ") << QString();
    QTest::newRow("file's remarks of wide letters, room for 2, pasted in the middle")
        << "frmFile" << orders << "txtProperty(5)" << "KX_FILE" << "REMARKS" << file << 2 << true << "Ctrl+V" << 100
        << QStringLiteral("XYZ") << QStringLiteral("XY");
    // A letter written with a mark that makes no one character with it goes
    // in whole or not at all, where the room ends between the two.
    const QString marked = QStringLiteral("AZ\u0336B");
    for (const QString &way : {QStringLiteral("Ctrl+V"), QStringLiteral("drop"), QStringLiteral("input method")})
        QTest::addRow("file's remarks, room for 2, a letter and its mark %s at the end", qPrintable(way))
            << "frmFile" << orders << "txtProperty(5)" << "KX_FILE" << "REMARKS" << file << 2 << false << way << -1
            << marked << QStringLiteral("A");
    // A key that sends a string puts in what fits of it, at the caret.
    for (const auto &[place, at] : places)
        QTest::addRow("file's remarks, room for 2, a key of several characters at the %s", place)
            << "frmFile" << orders << "txtProperty(5)" << "KX_FILE" << "REMARKS" << file << 2 << false
            << "key of several characters" << at << QStringLiteral("XYZ") << QStringLiteral("XY");
    // An input method that corrects what was typed commits over the letter
    // before the caret, which leaves that letter's place for the commit.
    for (const auto &[place, at] : places.mid(1))
        QTest::addRow("file's remarks, full, an input method over the letter before at the %s", place)
            << "frmFile" << orders << "txtProperty(5)" << "KX_FILE" << "REMARKS" << file << 0 << false
            << "input method over the letter before" << at << QStringLiteral("XYZ") << QStringLiteral("X");
    const QList<std::tuple<const char *, const char *, QStringList, const char *, const char *, const char *,
                           const char *>>
        others{
            {"user's remarks", "frmUser", {"CLERK"}, "txtProperty(2)", "KX_USER", "REMARKS", "USER_NAME = 'CLERK'"},
            {"database's connect string", "frmDatabase", {"SALES"}, "txtProperty(4)", "KX_DB", "CONNECT_STRING",
             "DATABASE_NAME = 'SALES'"},
            {"database's remarks", "frmDatabase", {"SALES"}, "txtProperty(5)", "KX_DB", "REMARKS",
             "DATABASE_NAME = 'SALES'"},
            {"table's remarks", "frmTable", {"SALES", "ORDERS"}, "txtProperty(7)", "KX_TABLE", "REMARKS",
             "DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'"},
            {"field's remarks", "frmField", {"CUSTOMER", "CITY"}, "txtProperty(11)", "KX_FIELD", "REMARKS",
             "FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'CITY'"},
            {"column's remarks", "frmColumn", {"SALES", "CUSTOMERS", "CITY"}, "txtProperty(9)", "KX_COLUMN",
             "REMARKS", "DATABASE_NAME = 'SALES' AND TABLE_NAME = 'CUSTOMERS' AND COLUMN_NAME = 'CITY'"},
            {"database privilege's remarks", "frmDBPRV", {"SALES", "CLERK"}, "txtProperty(5)", "KX_DBPRV",
             "REMARKS", "DATABASE_NAME = 'SALES' AND USER_NAME = 'CLERK'"},
            {"table privilege's remarks", "frmTBLPRV", {"SALES", "ORDERS", "CLERK"}, "txtProperty(3)", "KX_TBLPRV",
             "REMARKS", "DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS' AND USER_NAME = 'CLERK'"},
        };
    for (const auto &[name, form, row, box, table, column, where] : others) {
        QTest::addRow("%s, full, typed at the end", name)
            << form << row << box << table << column << where << 0 << false << "typed" << -1 << QStringLiteral("XYZ")
            << QString();
        QTest::addRow("%s, room for 2, pasted at the start", name)
            << form << row << box << table << column << where << 2 << false << "Ctrl+V" << 0 << QStringLiteral("XYZ")
            << QStringLiteral("XY");
    }
}

// A multi-line box that holds as many characters as its column is full: a
// key that finds no room is refused with the beep, and of a paste, a drop,
// a composed text or a key that sends a string only what fits goes in at
// the caret, a commit having the room of the letters it goes in over. The
// text already there keeps every character, the caret stays after what
// went in, Ctrl+Z takes back just that, and Update writes what the box
// shows.
void tst_RecordPaneKeys::aFullMultiLineBoxKeepsItsText()
{
    QFETCH(QString, form);
    QFETCH(QStringList, row);
    QFETCH(QString, box);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, where);
    QFETCH(int, room);
    QFETCH(bool, wide);
    QFETCH(QString, way);
    QFETCH(int, at);
    QFETCH(QString, brought);
    QFETCH(QString, taken);
    const int characters = 254 - room;
    QString stored;
    if (wide) {
        stored = WideLetters(characters);
    } else {
        while (stored.size() < characters)
            stored += QStringLiteral("remarks%1 ").arg(stored.size() % 10);
        stored.truncate(characters);
    }
    editor_.db->Exec(QStringLiteral("UPDATE %1 SET %2 = '%3' WHERE %4").arg(table, column, stored, where));
    const QString query = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, where);
    const auto [pane, target] = clickToEnd(form, row, box);
    QVERIFY(pane && target);
    auto *memo = qobject_cast<QPlainTextEdit *>(target);
    QVERIFY(memo);
    QCOMPARE(memo->toPlainText(), stored);
    if (at >= 0) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
        for (int step = 0; step < at; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    }
    // The letters a commit goes in over, before the caret.
    const int over = way == QLatin1String("input method over the letter before") ? 1 : 0;
    const QString upToCaret = modString::LeftChars(stored, at >= 0 ? at : characters);
    const QString before = modString::LeftChars(upToCaret, modString::CharCount(upToCaret) - over);
    const QString after = stored.mid(upToCaret.size());
    const int beeps = modGUI::BeepCount();

    if (way == QLatin1String("drop")) {
        // A drop of which the box takes nothing is refused.
        const std::unique_ptr<QMimeData> data(WaysIn::Text(brought));
        const Qt::DropAction answer = taken.isEmpty() ? Qt::IgnoreAction : Qt::CopyAction;
        QCOMPARE(int(WaysIn::Drop(target, data.get()).drop), int(answer));
    } else if (way == QLatin1String("key of several characters")) {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, brought, Qt::NoModifier);
    } else if (over > 0) {
        WaysIn::Compose(QApplication::focusWidget(), brought, -over, over);
    } else {
        WaysIn::Put(target, way, WaysIn::Text(brought));
    }

    QCOMPARE(memo->toPlainText(), before + taken + after);
    QCOMPARE(memo->textCursor().position(), int(before.size() + taken.size()));
    // Each refused key beeps; a text cut short, once.
    QCOMPARE(modGUI::BeepCount() - beeps, way == "typed" ? brought.size() - taken.size() : 1);
    QCOMPARE(pane->cmdAction()->isEnabled(), !taken.isEmpty());
    if (!taken.isEmpty()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo->toPlainText(), stored);
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::Redo);
        QCOMPARE(memo->toPlainText(), before + taken + after);
        QTest::mouseClick(pane->cmdAction(), Qt::LeftButton);
    }
    QCOMPARE(editor_.db->Value(query), before + taken + after);
    QVERIFY(editor_.Responder().Errors().isEmpty());
}

void tst_RecordPaneKeys::aTextStoredLongerThanItsColumnLosesOnlyWhatIsDeleted_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("key");
    // Where the caret stands, in characters from the start; -1 at the end.
    QTest::addColumn<int>("at");
    const QStringList orders{"ORDERS"};
    const char *file = "FILE_NAME = 'ORDERS'";
    const int backspace = Qt::Key_Backspace;
    QTest::newRow("file's remarks, BackSpace at the end")
        << "frmFile" << orders << "txtProperty(5)" << "KX_FILE" << "REMARKS" << file << backspace << -1;
    QTest::newRow("file's remarks, Delete in the middle")
        << "frmFile" << orders << "txtProperty(5)" << "KX_FILE" << "REMARKS" << file << int(Qt::Key_Delete) << 100;
    QTest::newRow("user's remarks, BackSpace at the end") << "frmUser" << QStringList{"CLERK"} << "txtProperty(2)"
                                                          << "KX_USER" << "REMARKS" << "USER_NAME = 'CLERK'"
                                                          << backspace << -1;
    QTest::newRow("file's open string, BackSpace at the end")
        << "frmFile" << orders << "txtProperty(1)" << "KX_FILE" << "OPEN_STRING" << file << backspace << -1;
}

// A row stored longer than its column of 254 (other tools write such rows)
// shows whole, and a deletion takes from it only what the person deleted:
// the caret stays where the deletion left it, a key that would lengthen
// the text again finds no room, Ctrl+Z brings the stored text back and
// redo the deletion, and Update writes what the box shows.
void tst_RecordPaneKeys::aTextStoredLongerThanItsColumnLosesOnlyWhatIsDeleted()
{
    QFETCH(QString, form);
    QFETCH(QStringList, row);
    QFETCH(QString, box);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, where);
    QFETCH(int, key);
    QFETCH(int, at);
    QString stored;
    while (stored.size() < 300)
        stored += QStringLiteral("remarks%1 ").arg(stored.size() % 10);
    stored.truncate(300);
    editor_.db->Exec(QStringLiteral("UPDATE %1 SET %2 = '%3' WHERE %4").arg(table, column, stored, where));
    const QString query = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, where);
    const auto [pane, target] = clickToEnd(form, row, box);
    QVERIFY(pane && target);
    QCOMPARE(modBoundControls::Value(target), stored);
    auto *memo = qobject_cast<QPlainTextEdit *>(target);
    const auto caret = [memo, target] {
        return memo ? memo->textCursor().position() : qobject_cast<QLineEdit *>(target)->cursorPosition();
    };
    if (at >= 0) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, memo ? Qt::ControlModifier : Qt::NoModifier);
        for (int step = 0; step < at; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    }
    const int deleted = at >= 0 ? at : int(stored.size()) - 1;
    const QString left = QString(stored).remove(deleted, 1);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(modBoundControls::Value(target), left);
    QCOMPARE(caret(), deleted);
    const int beeps = modGUI::BeepCount();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    QCOMPARE(modGUI::BeepCount() - beeps, 1);
    QCOMPARE(modBoundControls::Value(target), left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(modBoundControls::Value(target), stored);
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Redo);
    QCOMPARE(modBoundControls::Value(target), left);

    QVERIFY(pane->cmdAction()->isEnabled());
    QTest::mouseClick(pane->cmdAction(), Qt::LeftButton);
    QCOMPARE(editor_.db->Value(query), left);
    QVERIFY(editor_.Responder().Errors().isEmpty());
}

void tst_RecordPaneKeys::aGreyedBoxTakesNothing_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("row");
    // The pane shown as a node click shows it, or in edit mode.
    QTest::addColumn<bool>("editing");
    // A record pane's box by its column, or a pane's control by its name.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("way");
    const QList<std::tuple<const char *, const char *, QStringList, bool, const char *>> boxes{
        {"special columns' Column in view mode", "frmSpecialCols", {"SALES", "CUSTOMERS"}, false, "cboRIColumn"},
        {"file's File Name in view mode", "frmFile", {"ORDERS"}, false, "FILE_NAME"},
        {"file's Remarks in view mode", "frmFile", {"ORDERS"}, false, "REMARKS"},
        {"file's Open String in view mode", "frmFile", {"ORDERS"}, false, "OPEN_STRING"},
        {"file's organisation drop-down in view mode", "frmFile", {"ORDERS"}, false, "cboDropdown(0)"},
        {"column's greyed Table Name", "frmColumn", {"SALES", "CUSTOMERS", "CITY"}, true, "TABLE_NAME"},
    };
    for (const auto &[name, form, row, editing, box] : boxes)
        for (const char *way : {"middle click", "drop", "context menu"})
            QTest::addRow("%s, %s", name, way) << form << row << editing << box << way;
}

// A box that is disabled takes nothing by any way: a middle click over
// it, with text in the selection and on the clipboard, text dropped on it,
// the Paste of a menu opened on it. Nothing of it reaches the catalog,
// not even when the pane is then edited and its changes written.
void tst_RecordPaneKeys::aGreyedBoxTakesNothing()
{
    QFETCH(QString, form);
    QFETCH(QStringList, row);
    QFETCH(bool, editing);
    QFETCH(QString, box);
    QFETCH(QString, way);
    const bool specialColumns = form == QLatin1String("frmSpecialCols");
    if (specialColumns)
        editor_.db->Exec("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_NUMBER, "
                         "COLUMN_TYPE, REMARKS) VALUES ('SALES', 'CUSTOMERS', 'RELATIVE_INDEX', 1, 8, 'CUST_NO')");
    const QStringList before = editor_.db->Dump();
    if (editing)
        editor_.Main().PaneEdit(form, QStringList{editor_.dsn} + row);
    else
        editor_.Display(form, QStringList{editor_.dsn} + row);
    Pane *pane = editor_.Main().LoadedForm(form);
    QVERIFY(pane);
    editor_.Main().show();
    QVERIFY(QTest::qWaitForWindowActive(&editor_.Main()));
    QWidget *target = pane->findChild<QWidget *>(box);
    if (auto *record = qobject_cast<RecordPane *>(pane); record && !target)
        target = boxOf(record, box);
    QVERIFY(target);
    QVERIFY(!target->isEnabled());
    const QString shown = modBoundControls::Value(target);

    const QString text = QStringLiteral("hello");
    if (way == QLatin1String("drop")) {
        const std::unique_ptr<QMimeData> data(WaysIn::Text(text));
        WaysIn::Drop(target, data.get());
    } else {
        QApplication::clipboard()->setText(text);
        WaysIn::Select(text);
        if (way == QLatin1String("middle click"))
            QTest::mouseClick(WaysIn::Surface(target), Qt::MiddleButton, {}, WaysIn::CaretPoint(target));
        else
            WaysIn::PasteFromMenu(target);
    }

    QCOMPARE(modBoundControls::Value(target), shown);
    if (specialColumns) {
        editor_.Click(pane, "tbrSpecialCols", "Special Column Edit");
        editor_.Click(pane, "tbrSpecialCols", "OK");
    }
    QCOMPARE(editor_.db->Dump(), before);
    QVERIFY(editor_.Responder().Errors().isEmpty());
}

void tst_RecordPaneKeys::aPasteGoesInAsOneEdit_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("row");
    // A record pane's box by name, or a grid's cell by its row and column.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("gridRow");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("taken");
    const QList<std::tuple<const char *, const char *, QStringList, const char *, const char *, int, const char *>>
        boxes{
            {"file's open string", "frmFile", {"ORDERS"}, "txtProperty(1)", "", 0, "lorem ipsum dolor"},
            {"user's name", "frmUser", {"CLERK"}, "txtProperty(0)", "", 0, "LOREM_IPSUM_DOLOR"},
            {"files grid's name editor", "frmFiles", {}, "", "ORDERS", 0, "LOREM_IPSUM_DOLOR"},
        };
    for (const auto &[name, form, row, box, gridRow, col, taken] : boxes)
        for (const QString &way : {QStringLiteral("Ctrl+V"), QStringLiteral("drop"), QStringLiteral("input method")})
            QTest::addRow("%s, %s", name, qPrintable(way)) << form << row << box << gridRow << col << way << taken;
}

// A text pasted, dropped or composed into a one-line box with room for it
// goes in as one edit, however many characters it has: the box reports
// one change, and one Ctrl+Z takes back all of it and nothing else.
void tst_RecordPaneKeys::aPasteGoesInAsOneEdit()
{
    QFETCH(QString, form);
    QFETCH(QStringList, row);
    QFETCH(QString, box);
    QFETCH(QString, gridRow);
    QFETCH(int, col);
    QFETCH(QString, way);
    QFETCH(QString, taken);
    QLineEdit *target = nullptr;
    if (gridRow.isEmpty()) {
        target = qobject_cast<QLineEdit *>(clickToEnd(form, row, box).second);
    } else if (GridPane *grid = openCell(form, row, gridRow, col)) {
        target = qobject_cast<QLineEdit *>(grid->CellEditor());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    }
    QVERIFY(target);
    QCOMPARE(QApplication::focusWidget(), target);
    const QString before = target->text();
    QSignalSpy changed(target, &QLineEdit::textChanged);
    QSignalSpy edited(target, &QLineEdit::textEdited);

    WaysIn::Put(target, way, WaysIn::Text(QStringLiteral("lorem ipsum dolor")));

    QCOMPARE(target->text(), before + taken);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(edited.count(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(target->text(), before);
    QVERIFY(editor_.Responder().Errors().isEmpty());
}

void tst_RecordPaneKeys::aCommitWithANewCompositionMeetsTheRule_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("gridRow");
    QTest::addColumn<int>("col");
    // A grid's cell with its editor open, or closed.
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("shown");
    QTest::newRow("user's name") << "frmUser" << QStringList{"CLERK"} << "txtProperty(0)" << "" << 0 << true
                                 << "CLERKXY";
    QTest::newRow("files grid's name editor")
        << "frmFiles" << QStringList() << "" << "ORDERS" << 0 << true << "ORDERSXY";
    // The commit opens the editor, in place of the name, and the composition
    // goes on there.
    QTest::newRow("files grid's closed name cell")
        << "frmFiles" << QStringList() << "" << "ORDERS" << 0 << false << "XY";
    // The blanks standing for the stored password are no part of it.
    QTest::newRow("user's password holding its stand-in")
        << "frmUser" << QStringList{"CLERK"} << "txtProperty(1)" << "" << 0 << true << "XY";
}

// An input method that ends one composition and starts the next sends both
// in one event: what it commits is typed as any other text, through the
// box's rule, and the next composition, committed later, is typed too.
void tst_RecordPaneKeys::aCommitWithANewCompositionMeetsTheRule()
{
    QFETCH(QString, form);
    QFETCH(QStringList, row);
    QFETCH(QString, box);
    QFETCH(QString, gridRow);
    QFETCH(int, col);
    QFETCH(bool, open);
    QFETCH(QString, shown);
    QWidget *target = nullptr;
    GridPane *closed = nullptr;
    if (gridRow.isEmpty()) {
        target = clickToEnd(form, row, box).second;
    } else if (!open) {
        editor_.Display(form, QStringList{editor_.dsn} + row);
        closed = editor_.Loaded<GridPane>(form);
        QVERIFY(closed);
        ClickCell(closed, RowOf(closed->grd(), gridRow), col);
        target = closed->grd();
    } else if (GridPane *grid = openCell(form, row, gridRow, col)) {
        target = grid->CellEditor();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    }
    QVERIFY(target);
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(QApplication::focusWidget(), &query);
    QVERIFY(query.value(Qt::ImEnabled).toBool());

    QInputMethodEvent endsAndStarts(QStringLiteral("y"), {});
    endsAndStarts.setCommitString(QStringLiteral("x!"));
    QApplication::sendEvent(QApplication::focusWidget(), &endsAndStarts);
    // The composition begun shows in the box that has the focus, the caret
    // after it: the input method moving the caret to its start moves the
    // box's caret back over it.
    QWidget *composing = QApplication::focusWidget();
    const int composedCaret = composing->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    QInputMethodEvent caretToStart(QStringLiteral("y"), {{QInputMethodEvent::Cursor, 0, 1, {}}});
    QApplication::sendEvent(composing, &caretToStart);
    QVERIFY(composing->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() < composedCaret);
    QInputMethodEvent ends;
    ends.setCommitString(QStringLiteral("y"));
    QApplication::sendEvent(QApplication::focusWidget(), &ends);

    if (closed) {
        QVERIFY(!closed->CellEditor()->isHidden());
        target = closed->CellEditor();
    }
    QCOMPARE(modBoundControls::Value(target), shown);
    QVERIFY(editor_.Responder().Errors().isEmpty());
}

// A value stored in another letter case than the drop-down's entry that
// matches it (a catalog made elsewhere) is no choice of the user's: it
// stays as stored when the focus passes through the drop-down, in the
// record pane and in the grid's editor alike, and nothing is written.
void tst_RecordPaneKeys::aStoredValueInAnotherCaseStaysUntilChosen()
{
    editor_.db->Exec("UPDATE KX_FILE SET FILE_ORGANISATION = 'indexed' WHERE FILE_NAME = 'ORDERS'");
    const QStringList before = editor_.db->Dump();

    const auto [pane, combo] = clickToEnd("frmFile", {"ORDERS"}, "cboDropdown(0)");
    QVERIFY(pane && combo);
    QCOMPARE(ControlArray::Tag(combo), QStringLiteral("FILE_ORGANISATION"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(modBoundControls::Value(combo), QStringLiteral("indexed"));
    QVERIFY(!pane->cmdAction()->isEnabled());

    editor_.Display("frmFiles", {editor_.dsn});
    auto *grid = editor_.Loaded<GridPane>("frmFiles");
    QVERIFY(grid);
    const int row = RowOf(grid->grd(), "ORDERS");
    const int col = grid->grd()->Cols() > 3 ? 3 : -1;
    QCOMPARE(grid->grd()->TextMatrix(row, col), QStringLiteral("indexed"));
    ClickCell(grid, row, col);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!grid->CellEditor()->isHidden());
    ClickCell(grid, OtherRow(row), 0);
    QCOMPARE(grid->grd()->TextMatrix(row, col), QStringLiteral("indexed"));
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(editor_.Questions(), QStringList());
}

KX_TEST_MAIN(tst_RecordPaneKeys)
#include "tst_RecordPaneKeys.moc"
