#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/dao/ProgramErrors.h"
#include "editors/common/GridPane.h"
#include "editors/security/SecurityKeys.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/panes/FlexGrid.h"
#include "shell/window/mdiMain.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <algorithm>
#include <QTreeWidgetItem>

using namespace EditorTestSupport;

// The rows of a grid pane as the catalog holds them: the statements aimed
// at the object a grid row shows fail when they find none, and a key typed
// on a cell puts into the row only what it would type into a text box.
class tst_GridPaneRows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void aStatementThatFindsNoRowFails_data();
    void aStatementThatFindsNoRowFails();
    void aControlKeyBecomesNoPartOfAValue_data();
    void aControlKeyBecomesNoPartOfAValue();
    void aClosedCellTakesWhatItsBoxTakes_data();
    void aClosedCellTakesWhatItsBoxTakes();
    void aDropDownCellHoldsAnEntryOrWhatItHeld_data();
    void aDropDownCellHoldsAnEntryOrWhatItHeld();
    void aComposedCharacterIsJudgedWholeOnAnyCell_data();
    void aComposedCharacterIsJudgedWholeOnAnyCell();
    void aTapOnTheTreeLeavesTheGridForTheNodesPane_data();
    void aTapOnTheTreeLeavesTheGridForTheNodesPane();

private:
    // A cell of a shown grid: the grid's pane, no pane when the grid did not
    // show, and the cell's row, -1 when the grid lacks it.
    struct Cell {
        GridPane *pane = nullptr;
        int row = -1;
        int col = 0;
    };
    // The columns of a data table that name a grid and a cell in it.
    static void AddCellColumns();
    // Shows the grid the current data row names, its tree folder opened
    // first, and finds the row's cell in it.
    Cell ShowCell();
    // Every node the tree holds, one line each, indented by its depth.
    QStringList TreeShape() const;

    EditorSession editor_;
};

namespace {

void Shape(const ExplorerTree *tree, const QTreeWidgetItem *node, const QString &indent, QStringList &lines)
{
    lines << indent + TreeTestSupport::Describe(tree, node);
    for (int i = 0; i < node->childCount(); ++i)
        Shape(tree, node->child(i), indent + QLatin1Char(' '), lines);
}

// Skips the DELETE of a catalog table's rows, as a rule of another program
// on the catalog may.
QString DeleteSkipped(const char *table)
{
    return QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON %1 BEGIN SELECT RAISE(IGNORE); END")
        .arg(QLatin1String(table));
}

}

QStringList tst_GridPaneRows::TreeShape() const
{
    QStringList lines;
    const ExplorerTree *tree = editor_.Tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        Shape(tree, tree->topLevelItem(i), QString(), lines);
    return lines;
}

void tst_GridPaneRows::AddCellColumns()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("names");
    // The tree folder the grid shows, "%DSN%" standing for the data source.
    QTest::addColumn<QString>("folder");
    // The row by the name it holds in the column nameCol.
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("nameCol");
    QTest::addColumn<int>("col");
}

tst_GridPaneRows::Cell tst_GridPaneRows::ShowCell()
{
    QFETCH(QString, form);
    QFETCH(QStringList, names);
    QFETCH(QString, folder);
    QFETCH(QString, row);
    QFETCH(int, nameCol);
    QFETCH(int, col);
    Cell cell;
    cell.col = col;
    if (!editor_.Open(folder.replace("%DSN%", editor_.dsn)) ||
        editor_.Main().PaneDisplay(form, QStringList{editor_.dsn} + names) != 0)
        return cell;
    cell.pane = editor_.Loaded<GridPane>(form);
    if (cell.pane)
        cell.row = RowOf(cell.pane->grd(), row, nameCol);
    return cell;
}

void tst_GridPaneRows::init() { QVERIFY(editor_.Start("GRIDROWS")); }

void tst_GridPaneRows::cleanup() { editor_.Finish(); }

void tst_GridPaneRows::aStatementThatFindsNoRowFails_data()
{
    AddCellColumns();
    // The texts typed into consecutive cells from col on, Tab between them.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("meanwhile"); // run once the grid shows the row
    QTest::addColumn<QString>("statement");
    // The notice the grid gives on the way, answered OK; empty for none.
    QTest::addColumn<QString>("notice");

    const QString dsn = QStringLiteral("%DSN%");
    QTest::newRow("file updated after another program removed it")
        << "frmFiles" << QStringList() << CatalogKeys::FilesFolder(dsn) << "ORDERS" << 0 << 5 << QStringList{"x"}
        << "DELETE FROM KX_FILE WHERE FILE_NAME = 'ORDERS'" << "UPDATE KX_FILE SET " << "";
    QTest::newRow("file renamed while its old row's delete is skipped")
        << "frmFiles" << QStringList() << CatalogKeys::FilesFolder(dsn) << "ORDERS" << 0 << 0
        << QStringList{"INVOICES"} << DeleteSkipped("KX_FILE") << "DELETE FROM KX_FILE WHERE " << "";
    QTest::newRow("field updated after another program removed it")
        << "frmFields" << QStringList{"CUSTOMER"} << CatalogKeys::FieldsFolder(dsn, "CUSTOMER") << "CITY" << 0 << 10
        << QStringList{"x"} << "DELETE FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'CITY'"
        << "UPDATE KX_FIELD SET " << "";
    QTest::newRow("field renamed while its old row's delete is skipped")
        << "frmFields" << QStringList{"CUSTOMER"} << CatalogKeys::FieldsFolder(dsn, "CUSTOMER") << "CITY" << 0 << 0
        << QStringList{"TOWN"} << DeleteSkipped("KX_FIELD") << "DELETE FROM KX_FIELD WHERE " << "";
    QTest::newRow("column updated after another program removed it")
        << "frmColumns" << QStringList{"SALES", "CUSTOMERS"} << CatalogKeys::ColumnsFolder(dsn, "SALES", "CUSTOMERS")
        << "CITY" << 1 << 19 << QStringList{"x"}
        << "DELETE FROM KX_COLUMN WHERE TABLE_NAME = 'CUSTOMERS' AND COLUMN_NAME = 'CITY'" << "UPDATE KX_COLUMN SET "
        << "";
    QTest::newRow("column renumbered while its old row's delete is skipped")
        << "frmColumns" << QStringList{"SALES", "CUSTOMERS"} << CatalogKeys::ColumnsFolder(dsn, "SALES", "CUSTOMERS")
        << "CITY" << 1 << 0 << QStringList{"9"} << DeleteSkipped("KX_COLUMN") << "DELETE FROM KX_COLUMN WHERE " << "";
    QTest::newRow("database updated after another program removed it")
        << "frmDatabases" << QStringList() << CatalogKeys::DatabasesFolder(dsn) << "SALES" << 0 << 6
        << QStringList{"x"} << "DELETE FROM KX_DB WHERE DATABASE_NAME = 'SALES'" << "UPDATE KX_DB SET " << "";
    QTest::newRow("database renamed while its old row's delete is skipped")
        << "frmDatabases" << QStringList() << CatalogKeys::DatabasesFolder(dsn) << "SALES" << 0 << 0
        << QStringList{"SHOP", "SHOP"} << DeleteSkipped("KX_DB") << "DELETE FROM KX_DB WHERE " << "";
    QTest::newRow("table updated after another program removed it")
        << "frmTables" << QStringList{"SALES"} << CatalogKeys::TablesFolder(dsn, "SALES") << "CUSTOMERS" << 0 << 7
        << QStringList{"x"} << "DELETE FROM KX_TABLE WHERE TABLE_NAME = 'CUSTOMERS'" << "UPDATE KX_TABLE SET "
        << "";
    QTest::newRow("table renamed while its old row's delete is skipped")
        << "frmTables" << QStringList{"SALES"} << CatalogKeys::TablesFolder(dsn, "SALES") << "CUSTOMERS" << 0 << 0
        << QStringList{"CLIENTS", "CLIENTS"} << DeleteSkipped("KX_TABLE") << "DELETE FROM KX_TABLE WHERE " << "";
    QTest::newRow("user updated after another program removed it")
        << "frmUsers" << QStringList() << SecurityKeys::UsersFolder(dsn) << "CLERK" << 0 << 2 << QStringList{"x"}
        << "DELETE FROM KX_USER WHERE USER_NAME = 'CLERK'" << "UPDATE KX_USER SET " << "";
    QTest::newRow("user renamed while its old row's delete is skipped")
        << "frmUsers" << QStringList() << SecurityKeys::UsersFolder(dsn) << "CLERK" << 0 << 0 << QStringList{"KLERK"}
        << DeleteSkipped("KX_USER") << "DELETE FROM KX_USER WHERE " << PasswordNotice;
    QTest::newRow("database privilege updated after another program removed it")
        << "frmDBPRVs" << QStringList{"SALES"} << SecurityKeys::DatabasePrivilegesFolder(dsn, "SALES") << "CLERK" << 0
        << 8 << QStringList{"x"} << "DELETE FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES' AND USER_NAME = 'CLERK'"
        << "UPDATE KX_DBPRV SET " << "";
    QTest::newRow("database privilege given to another user while its old row's delete is skipped")
        << "frmDBPRVs" << QStringList{"SALES"} << SecurityKeys::DatabasePrivilegesFolder(dsn, "SALES") << "CLERK" << 0
        << 0 << QStringList{"J"} << DeleteSkipped("KX_DBPRV") << "DELETE FROM KX_DBPRV WHERE "
        << PasswordNotice;
    QTest::newRow("table privilege updated after another program removed it")
        << "frmTBLPRVs" << QStringList{"SALES", "ORDERS"}
        << SecurityKeys::TablePrivilegesFolder(dsn, "SALES", "ORDERS") << "CLERK" << 0 << 5 << QStringList{"x"}
        << "DELETE FROM KX_TBLPRV WHERE TABLE_NAME = 'ORDERS' AND USER_NAME = 'CLERK'" << "UPDATE KX_TBLPRV SET "
        << "";
    QTest::newRow("table privilege given to another user while its old row's delete is skipped")
        << "frmTBLPRVs" << QStringList{"SALES", "ORDERS"}
        << SecurityKeys::TablePrivilegesFolder(dsn, "SALES", "ORDERS") << "CLERK" << 0 << 0 << QStringList{"D"}
        << DeleteSkipped("KX_TBLPRV") << "DELETE FROM KX_TBLPRV WHERE " << "";
}

// The UPDATE of a grid row's object, or the DELETE of its old row on a key
// change, that changes no row is a failure shown with its statement; after
// Ignore nothing of the change stays, the row stays pending as typed with
// the cursor back on it, and the tree does not move.
void tst_GridPaneRows::aStatementThatFindsNoRowFails()
{
    QFETCH(QString, row);
    QFETCH(QStringList, typed);
    QFETCH(QString, meanwhile);
    QFETCH(QString, statement);
    QFETCH(QString, notice);
    const Cell cell = ShowCell();
    QVERIFY(cell.pane);
    QVERIFY(cell.row > 0);
    GridPane *pane = cell.pane;
    FlexGrid *grid = pane->grd();
    const int at = cell.row;
    const int col = cell.col;
    editor_.db->Exec(meanwhile);
    const QStringList before = editor_.db->Dump();
    const QStringList tree = TreeShape();
    const int rows = grid->Rows();
    editor_.Responder().Answer(Prompt::Ignore);
    if (!notice.isEmpty())
        editor_.Prompt().Answer(Prompt::Ok);

    FocusCell(pane, at, col);
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (i > 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(grid, typed.at(i).at(0).toLatin1());
        QVERIFY(!pane->CellEditor()->isHidden());
        QTest::keyClicks(QApplication::focusWidget(), typed.at(i).mid(1));
    }
    // Enter closes the cell and moves on, which leaves the row from its
    // last column; from any other the arrow key leaves it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    if (editor_.Responder().Errors().isEmpty())
        QTest::keyClick(QApplication::focusWidget(), at == 1 ? Qt::Key_Down : Qt::Key_Up);

    QCOMPARE(editor_.Questions(), notice.isEmpty() ? QStringList() : QStringList{notice});
    QCOMPARE(editor_.Responder().Errors().size(), 1);
    const ScriptedResponder::Shown &shown = editor_.Responder().Errors().first();
    QCOMPARE(shown.number, ProgramError::NoCurrentRecord);
    // A rename cascade shows its statements one a line, the failing one among them.
    const QStringList lines = shown.additional.split("\r\n");
    const auto failed = std::find_if(lines.cbegin(), lines.cend(),
                                     [&](const QString &line) { return line.startsWith(statement); });
    QVERIFY2(failed != lines.cend(), qPrintable(shown.additional));
    QVERIFY2(failed->contains("'" + row + "'"), qPrintable(shown.additional));
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(TreeShape(), tree);
    QCOMPARE(grid->Rows(), rows);
    QCOMPARE(grid->Row(), at);
    QVERIFY(grid->TextMatrix(at, col).startsWith(typed.first()));
    QVERIFY(pane->RowChanged());
}

void tst_GridPaneRows::aControlKeyBecomesNoPartOfAValue_data()
{
    AddCellColumns();
    // The key pressed with Ctrl and the text its event carries: the
    // platform's control code, or the letter alone.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("keyText");
    // What the clipboard holds: for a chord that does not paste, what a
    // paste would put in; for the paste itself nothing, which it puts in as
    // nothing.
    QTest::addColumn<QString>("clipboard");
    // The notice the grid gives as the row is left, answered OK; empty for none.
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");

    const QString dsn = QStringLiteral("%DSN%");
    struct Chord {
        Qt::Key key;
        QString text;
        QString clipboard;
        const char *name;
    };
    const QString pasted = QStringLiteral("PASTED");
    const QList<Chord> chords{{Qt::Key_A, QString(QChar(1)), pasted, "Ctrl+A as a control code"},
                              {Qt::Key_A, QStringLiteral("a"), pasted, "Ctrl+A as its letter"},
                              {Qt::Key_V, QString(QChar(22)), QString(), "Ctrl+V as a control code"}};
    // The user, known by the remarks, and the number of its database privileges.
    const QString renamed = "SELECT USER_NAME || '|' || (SELECT COUNT(*) FROM KX_DBPRV p WHERE p.USER_NAME = "
                            "u.USER_NAME) FROM KX_USER u WHERE REMARKS = 'Branch manager in München'";
    const QString city = " FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'CUSTOMERS' AND "
                         "COLUMN_NAME = 'CITY'";
    for (const Chord &chord : chords) {
        QTest::addRow("user name, %s", chord.name)
            << "frmUsers" << QStringList() << SecurityKeys::UsersFolder(dsn) << "JÖRG" << 0 << 0 << int(chord.key)
            << chord.text << chord.clipboard << PasswordNotice << renamed << "JOE|1";
        QTest::addRow("user remarks, %s", chord.name)
            << "frmUsers" << QStringList() << SecurityKeys::UsersFolder(dsn) << "CLERK" << 0 << 2 << int(chord.key)
            << chord.text << chord.clipboard << "" << "SELECT REMARKS FROM KX_USER WHERE USER_NAME = 'CLERK'"
            << "JOE";
        QTest::addRow("column default value, %s", chord.name)
            << "frmColumns" << QStringList{"SALES", "CUSTOMERS"}
            << CatalogKeys::ColumnsFolder(dsn, "SALES", "CUSTOMERS") << "CITY" << 1 << 18 << int(chord.key)
            << chord.text << chord.clipboard << "" << "SELECT DEFAULT_VALUE" + city << "JOE";
        QTest::addRow("column remarks, %s", chord.name)
            << "frmColumns" << QStringList{"SALES", "CUSTOMERS"}
            << CatalogKeys::ColumnsFolder(dsn, "SALES", "CUSTOMERS") << "CITY" << 1 << 19 << int(chord.key)
            << chord.text << chord.clipboard << "" << "SELECT REMARKS" + city << "JOE";
    }
}

// The user clicks the cell, presses a Ctrl chord, which opens no editor and
// changes nothing, then types JOE, which opens the editor with its first
// letter, presses Enter and clicks another row: the value is JOE.
void tst_GridPaneRows::aControlKeyBecomesNoPartOfAValue()
{
    QFETCH(int, key);
    QFETCH(QString, keyText);
    QFETCH(QString, clipboard);
    QFETCH(QString, notice);
    QFETCH(QString, query);
    QFETCH(QString, expected);
    const Cell cell = ShowCell();
    QVERIFY(cell.pane);
    QVERIFY(cell.row > 0);
    FlexGrid *grid = cell.pane->grd();
    const QStringList shown = Cells(grid, cell.row);
    if (clipboard.isNull())
        QApplication::clipboard()->clear();
    else
        QApplication::clipboard()->setText(clipboard);
    if (!notice.isEmpty())
        editor_.Prompt().Answer(Prompt::Ok);

    ClickCell(cell.pane, cell.row, cell.col);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key(key), keyText, Qt::ControlModifier);
    QVERIFY(cell.pane->CellEditor()->isHidden());
    QCOMPARE(Cells(grid, cell.row), shown);
    QVERIFY(!cell.pane->RowChanged());

    QTest::keyClick(QApplication::focusWidget(), 'J');
    QVERIFY(!cell.pane->CellEditor()->isHidden());
    QTest::keyClicks(QApplication::focusWidget(), "OE");
    QCOMPARE(modBoundControls::Value(cell.pane->CellEditor()), QStringLiteral("JOE"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ClickCell(cell.pane, OtherRow(cell.row), cell.col);

    QCOMPARE(editor_.Questions(), notice.isEmpty() ? QStringList() : QStringList{notice});
    QCOMPARE(editor_.db->Value(query), expected);
    QVERIFY(!cell.pane->RowChanged());
}

void tst_GridPaneRows::aClosedCellTakesWhatItsBoxTakes_data()
{
    AddCellColumns();
    // What the user types: a key with its text and modifiers, or, with no
    // key, the text an input method commits.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    // What the box takes of it; empty when it takes nothing.
    QTest::addColumn<QString>("taken");
    // What the clipboard holds; null for nothing at all.
    QTest::addColumn<QString>("clipboard");

    const QString dsn = QStringLiteral("%DSN%");
    const QString c1 = QString(QChar(0x85));
    const int ctrlKeypad = int(Qt::ControlModifier | Qt::KeypadModifier);
    struct Typing {
        int key;
        QString text;
        int modifiers;
        QString taken;
        const char *name;
    };
    const QList<Typing> typings{
        {0, QStringLiteral("é"), 0, QStringLiteral("é"), "a letter an input method composes"},
        {0, WideLetters(1), 0, WideLetters(1), "a letter beyond the basic plane an input method composes"},
        {0, "a" + c1 + "b", 0, QStringLiteral("ab"), "a composed text with a C1 control in it"},
        {Qt::Key_unknown, QStringLiteral("ab"), 0, QStringLiteral("ab"), "a key of two characters"},
        {Qt::Key_unknown, c1, 0, QString(), "a C1 control"},
        {Qt::Key_Plus, QStringLiteral("+"), ctrlKeypad, QString(), "Ctrl with keypad +"},
        {0, c1, 0, QString(), "a C1 control an input method commits"},
        {0, QStringLiteral("\t"), 0, QString(), "a tab an input method commits"},
        {0, QStringLiteral("\n"), 0, QString(), "a line break an input method commits"},
        {0, QStringLiteral("\r\n"), 0, QString(), "a CRLF an input method commits"},
    };
    // A character the box refuses, on the clipboard for the keys that paste.
    const QString refused = QStringLiteral("!");
    for (const Typing &typing : typings) {
        QTest::addRow("user remarks, %s", typing.name)
            << "frmUsers" << QStringList() << SecurityKeys::UsersFolder(dsn) << "CLERK" << 0 << 2 << typing.key
            << typing.text << typing.modifiers << typing.taken << refused;
        QTest::addRow("column remarks, %s", typing.name)
            << "frmColumns" << QStringList{"SALES", "CUSTOMERS"}
            << CatalogKeys::ColumnsFolder(dsn, "SALES", "CUSTOMERS") << "CITY" << 1 << 19 << typing.key
            << typing.text << typing.modifiers << typing.taken << refused;
    }
    // A drop-down takes what it types ahead to.
    const QList<Typing> choices{
        {0, QStringLiteral("y"), 0, QStringLiteral("Yes"), "y composed"},
        {Qt::Key_unknown, QStringLiteral("ye"), 0, QStringLiteral("Yes"), "a key of ye"},
        {Qt::Key_unknown, c1, 0, QString(), "a C1 control"},
        {Qt::Key_Y, QStringLiteral("y"), ctrlKeypad, QString(), "Ctrl with a keypad key"},
        {0, c1, 0, QString(), "a C1 control an input method commits"},
    };
    for (const Typing &typing : choices)
        QTest::addRow("database privilege's Allow Delete, %s", typing.name)
            << "frmDBPRVs" << QStringList{"SALES"} << SecurityKeys::DatabasePrivilegesFolder(dsn, "SALES") << "CLERK"
            << 0 << 7 << typing.key << typing.text << typing.modifiers << typing.taken << refused;
    // A character the box refuses, however it comes, leaves the cell as it
    // was; the clipboard holds one.
    const QList<Typing> refusals{
        {Qt::Key_Exclam, QStringLiteral("!"), 0, QString(), "a refused key"},
        {0, QStringLiteral("!"), 0, QString(), "a refused character an input method commits"},
        {Qt::Key_V, QString(), int(Qt::ControlModifier), QString(), "a paste of a refused character"},
    };
    for (const Typing &typing : refusals) {
        QTest::addRow("database's display name, %s", typing.name)
            << "frmDatabases" << QStringList() << CatalogKeys::DatabasesFolder(dsn) << "SALES" << 0 << 1
            << typing.key << typing.text << typing.modifiers << typing.taken << refused;
        QTest::addRow("table's display name, %s", typing.name)
            << "frmTables" << QStringList{"SALES"} << CatalogKeys::TablesFolder(dsn, "SALES") << "CUSTOMERS" << 0
            << 1 << typing.key << typing.text << typing.modifiers << typing.taken << refused;
        QTest::addRow("column's number, %s", typing.name)
            << "frmColumns" << QStringList{"SALES", "CUSTOMERS"}
            << CatalogKeys::ColumnsFolder(dsn, "SALES", "CUSTOMERS") << "CITY" << 1 << 0 << typing.key
            << typing.text << typing.modifiers << typing.taken << refused;
    }
    // A paste is typed: a name cell takes the letters pasted, upper-cased,
    // no more of them than a name holds, and a paste of nothing opens no
    // editor.
    const int ctrl = int(Qt::ControlModifier);
    const QString longName = QStringLiteral("shop").repeated(10);
    const QString databaseName = QStringLiteral("database's name, ");
    const auto addPaste = [&](const char *name, int key, int modifiers, const QString &taken,
                              const QString &clipboard) {
        QTest::newRow(qPrintable(databaseName + QLatin1String(name)))
            << "frmDatabases" << QStringList() << CatalogKeys::DatabasesFolder(dsn) << "SALES" << 0 << 0 << key
            << QString() << modifiers << taken << clipboard;
    };
    addPaste("a paste of letters", Qt::Key_V, ctrl, QStringLiteral("SHOP"), QStringLiteral("shop"));
    addPaste("Shift+Insert of letters", Qt::Key_Insert, int(Qt::ShiftModifier), QStringLiteral("SHOP"),
             QStringLiteral("shop"));
    addPaste("a paste longer than a name", Qt::Key_V, ctrl, longName.left(32).toUpper(), longName);
    addPaste("a paste with nothing on the clipboard", Qt::Key_V, ctrl, QString(), QString());
}

// What the user types on a closed cell opens its editor with what the
// cell's box takes of it typed there, its text selected whole; what the
// box takes nothing of opens no editor and leaves the cell as it was.
void tst_GridPaneRows::aClosedCellTakesWhatItsBoxTakes()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, taken);
    QFETCH(QString, clipboard);
    if (clipboard.isNull())
        QGuiApplication::clipboard()->clear();
    else
        QGuiApplication::clipboard()->setText(clipboard);
    const QStringList before = editor_.db->Dump();
    const Cell cell = ShowCell();
    QVERIFY(cell.pane);
    QVERIFY(cell.row > 0);
    GridPane *pane = cell.pane;
    FlexGrid *grid = pane->grd();
    const QString held = grid->TextMatrix(cell.row, cell.col);
    const auto type = [&] {
        QWidget *focused = QApplication::focusWidget();
        if (key != 0) {
            QTest::sendKeyEvent(QTest::Click, focused, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
            return;
        }
        // An input method composes only for a widget that says it takes it.
        QVERIFY(TakesComposedText(focused));
        WaysIn::Compose(focused, text);
    };

    ClickCell(pane, cell.row, cell.col);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
    type();
    QCOMPARE(!pane->CellEditor()->isHidden(), !taken.isEmpty());
    if (!taken.isEmpty()) {
        QCOMPARE(modBoundControls::Value(pane->CellEditor()), taken);
        Escape(pane);
    }
    QCOMPARE(grid->TextMatrix(cell.row, cell.col), held);

    ClickCell(pane, cell.row, cell.col);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QWidget *editor = pane->CellEditor();
    QVERIFY(!editor->isHidden());
    auto *box = qobject_cast<QLineEdit *>(editor);
    if (!box)
        box = editor->findChild<QLineEdit *>();
    QVERIFY(box);
    box->selectAll();
    type();
    QCOMPARE(modBoundControls::Value(editor), taken.isEmpty() ? held : taken);
    Escape(pane);
    QVERIFY(!pane->RowChanged());
    ClickCell(pane, OtherRow(cell.row), cell.col);
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(editor_.Questions(), QStringList());
}

void tst_GridPaneRows::aDropDownCellHoldsAnEntryOrWhatItHeld_data()
{
    AddCellColumns();
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("stored");

    const QString dsn = QStringLiteral("%DSN%");
    const QString clerk = " FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES' AND USER_NAME = 'CLERK'";
    const QString orders = " FROM KX_TBLPRV WHERE TABLE_NAME = 'ORDERS' AND USER_NAME = 'CLERK'";
    const QString file = "SELECT FILE_ORGANISATION FROM KX_FILE WHERE FILE_NAME = 'ORDERS'";
    const QString city = "SELECT UPDATABLE FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = "
                         "'CUSTOMERS' AND COLUMN_NAME = 'CITY'";
    const QStringList sales{"SALES"};
    const QString salesFolder = SecurityKeys::DatabasePrivilegesFolder(dsn, "SALES");
    for (const int key : {int(Qt::Key_X), int(Qt::Key_Delete)}) {
        const char *way = key == Qt::Key_X ? "x, which begins no entry" : "Delete";
        QTest::addRow("database privilege's Allow Select, %s", way)
            << "frmDBPRVs" << sales << salesFolder << "CLERK" << 0 << 4 << key << "Yes"
            << "SELECT ALLOW_SELECT" + clerk << "1";
        QTest::addRow("database privilege's Security Level, %s", way)
            << "frmDBPRVs" << sales << salesFolder << "CLERK" << 0 << 3 << key << "TABLE"
            << "SELECT SECURITY_LEVEL" + clerk << "TABLE";
        QTest::addRow("table privilege's Allow Select, %s", way)
            << "frmTBLPRVs" << QStringList{"SALES", "ORDERS"}
            << SecurityKeys::TablePrivilegesFolder(dsn, "SALES", "ORDERS") << "CLERK" << 0 << 1 << key << "Yes"
            << "SELECT ALLOW_SELECT" + orders << "1";
        QTest::addRow("file's organisation, %s", way)
            << "frmFiles" << QStringList() << CatalogKeys::FilesFolder(dsn) << "ORDERS" << 0 << 3 << key
            << "INDEXED" << file << "INDEXED";
        QTest::addRow("column's Updatable, %s", way)
            << "frmColumns" << QStringList{"SALES", "CUSTOMERS"}
            << CatalogKeys::ColumnsFolder(dsn, "SALES", "CUSTOMERS") << "CITY" << 1 << 10 << key << "Yes" << city
            << "1";
    }
    // A key that begins an entry chooses it.
    QTest::newRow("database privilege's Allow Delete, y")
        << "frmDBPRVs" << sales << salesFolder << "CLERK" << 0 << 7 << int(Qt::Key_Y) << "Yes"
        << "SELECT ALLOW_DELETE" + clerk << "1";
    QTest::newRow("database privilege's Security Level, d")
        << "frmDBPRVs" << sales << salesFolder << "CLERK" << 0 << 3 << int(Qt::Key_D) << "DATABASE"
        << "SELECT SECURITY_LEVEL" + clerk << "DATABASE";
    QTest::newRow("file's organisation, s")
        << "frmFiles" << QStringList() << CatalogKeys::FilesFolder(dsn) << "ORDERS" << 0 << 3 << int(Qt::Key_S)
        << "SEQUENTIAL" << file << "SEQUENTIAL";
}

// The user clicks a drop-down cell, which opens no editor, presses a key
// and clicks another row: the cell shows an entry of its list, the one the
// key began or the one it held, and the catalog holds it. A key that
// chooses nothing (one that begins no entry, or Delete) opens no editor.
void tst_GridPaneRows::aDropDownCellHoldsAnEntryOrWhatItHeld()
{
    QFETCH(int, key);
    QFETCH(QString, shown);
    QFETCH(QString, query);
    QFETCH(QString, stored);
    const Cell cell = ShowCell();
    QVERIFY(cell.pane);
    QVERIFY(cell.row > 0);
    FlexGrid *grid = cell.pane->grd();

    ClickCell(cell.pane, cell.row, cell.col);
    QVERIFY(cell.pane->CellEditor()->isHidden());
    if (key == Qt::Key_Delete)
        PressDelete(QApplication::focusWidget());
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    const bool chooses = key != Qt::Key_X && key != Qt::Key_Delete;
    QCOMPARE(!cell.pane->CellEditor()->isHidden(), chooses);
    ClickCell(cell.pane, OtherRow(cell.row), cell.col);

    QCOMPARE(editor_.Questions(), QStringList());
    QCOMPARE(grid->TextMatrix(cell.row, cell.col), shown);
    QCOMPARE(editor_.db->Value(query), stored);
    QVERIFY(!cell.pane->RowChanged());
}

void tst_GridPaneRows::aComposedCharacterIsJudgedWholeOnAnyCell_data()
{
    AddCellColumns();
    const QString dsn = QStringLiteral("%DSN%");
    QTest::newRow("files grid, the cell current as it shows")
        << "frmFiles" << QStringList() << CatalogKeys::FilesFolder(dsn) << "CUSTOMER" << 0 << 0;
    QTest::newRow("files grid, a cell the cursor moved to")
        << "frmFiles" << QStringList() << CatalogKeys::FilesFolder(dsn) << "ORDERS" << 0 << 0;
    QTest::newRow("databases grid, the cell current as it shows")
        << "frmDatabases" << QStringList() << CatalogKeys::DatabasesFolder(dsn) << "MÜNCHEN" << 0 << 0;
}

// The user clicks a name cell, presses a dead acute and then e, and clicks
// another row: the é composed is no name character, so no editor opens and
// nothing changes, on the cell the grid showed current as on any other.
void tst_GridPaneRows::aComposedCharacterIsJudgedWholeOnAnyCell()
{
    const QStringList before = editor_.db->Dump();
    const Cell cell = ShowCell();
    QVERIFY(cell.pane);
    QVERIFY(cell.row > 0);
    FlexGrid *grid = cell.pane->grd();
    const QStringList shown = Cells(grid, cell.row);

    ClickCell(cell.pane, cell.row, cell.col);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
    TypeDeadAcuteE(grid);
    QVERIFY(cell.pane->CellEditor()->isHidden());
    ClickCell(cell.pane, OtherRow(cell.row), cell.col);

    QCOMPARE(Cells(grid, cell.row), shown);
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(editor_.Questions(), QStringList());
}

void tst_GridPaneRows::aTapOnTheTreeLeavesTheGridForTheNodesPane_data()
{
    AddCellColumns();
    // What is typed over the cell its double click opened; empty: nothing.
    QTest::addColumn<QString>("typed");
    // The row's check's refusal as the editor ends, answered OK; empty for none.
    QTest::addColumn<QString>("notice");
    // What the catalog holds afterwards; no query: all that it held.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("stored");

    const QString dsn = QStringLiteral("%DSN%");
    const QString files = CatalogKeys::FilesFolder(dsn);
    const QString databases = CatalogKeys::DatabasesFolder(dsn);
    QTest::newRow("files grid, an open string opened")
        << "frmFiles" << QStringList() << files << "CUSTOMER" << 0 << 1 << "" << "" << "" << "";
    // The editor moves on within its row: the row stays pending, and is
    // dropped with the grid it was left in.
    QTest::newRow("files grid, an open string typed")
        << "frmFiles" << QStringList() << files << "CUSTOMER" << 0 << 1 << "/data/tapped.dat" << "" << "" << "";
    // The editor of the last column moves on off its row, which commits it.
    QTest::newRow("files grid, remarks typed")
        << "frmFiles" << QStringList() << files << "CUSTOMER" << 0 << 5 << "Tapped" << ""
        << "SELECT REMARKS FROM KX_FILE WHERE FILE_NAME = 'CUSTOMER'" << "Tapped";
    QTest::newRow("files grid, the blank row's remarks typed")
        << "frmFiles" << QStringList() << files << "" << 0 << 5 << "Tapped" << "Filename cannot be blank" << ""
        << "";
    QTest::newRow("databases grid, a display name opened")
        << "frmDatabases" << QStringList() << databases << "SALES" << 0 << 1 << "" << "" << "" << "";
    QTest::newRow("databases grid, remarks typed")
        << "frmDatabases" << QStringList() << databases << "SALES" << 0 << 6 << "Tapped" << ""
        << "SELECT REMARKS FROM KX_DB WHERE DATABASE_NAME = 'SALES'" << "Tapped";
}

// With a cell's editor open, a tap on another node of the tree, press and
// release at one moment, shows that node's pane. The editor ends as the
// grid loses the focus: the cursor moves on, and a row it leaves is
// committed or refused.
void tst_GridPaneRows::aTapOnTheTreeLeavesTheGridForTheNodesPane()
{
    QFETCH(QString, typed);
    QFETCH(QString, notice);
    QFETCH(QString, query);
    QFETCH(QString, stored);
    const Cell cell = ShowCell();
    QVERIFY(cell.pane);
    QVERIFY(cell.row > 0);
    const QStringList before = editor_.db->Dump();
    if (!notice.isEmpty())
        editor_.Prompt().Answer(Prompt::Ok);
    QVERIFY(DoubleClickCell(cell.pane, cell.row, cell.col));
    if (!typed.isEmpty())
        TypeOver(typed);

    const QString users = SecurityKeys::UsersFolder(editor_.dsn);
    TreeTestSupport::Tap(editor_.Tree(), users);

    editor_.ExpectShown(users, QStringLiteral("frmUsers"));
    QCOMPARE(editor_.Questions(), notice.isEmpty() ? QStringList() : QStringList{notice});
    if (query.isEmpty())
        QCOMPARE(editor_.db->Dump(), before);
    else
        QCOMPARE(editor_.db->Value(query), stored);
}

KX_TEST_MAIN(tst_GridPaneRows)
#include "tst_GridPaneRows.moc"
