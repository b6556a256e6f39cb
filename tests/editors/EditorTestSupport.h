#pragma once

#include "DirectCatalog.h"
#include "ScriptedPrompt.h"
#include "ShellTestSupport.h"
#include "TestFixture.h"
#include "TreeTestSupport.h"
#include "WaysIn.h"
#include "core/AppInfo.h"
#include "core/Connections.h"
#include "editors/common/GridPane.h"
#include "editors/common/RecordPane.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/Pane.h"
#include "shell/panes/ControlArray.h"
#include "shell/panes/FlexGrid.h"
#include "shell/panes/modBoundControls.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodQueryEvent>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <optional>

// What the editor tests do alike: set up a window over a data source of
// their own, reach its nodes, read the questions asked, press a pane's
// buttons, find a grid's rows and work its cells as a user would.
namespace EditorTestSupport {

// What the users and privileges grids show in place of a password, and
// what they tell when a user's name changes under one.
inline const QString PasswordMask = QStringLiteral("**********");
inline const QString PasswordNotice = QStringLiteral("User Name has changed - password will be set to blank");

// The tree keys of the catalog's objects below a data source, spelled out
// step by step as the explorer files them.
namespace CatalogKeys {

inline QString FilesFolder(const QString &dsn) { return NodeKey::Build({{"DSN", dsn}, {"FI", dsn}}); }
inline QString File(const QString &dsn, const QString &file) { return NodeKey::Child(FilesFolder(dsn), "fi", file); }
inline QString FieldsFolder(const QString &dsn, const QString &file)
{
    return NodeKey::Child(File(dsn, file), "FD", file);
}
inline QString Field(const QString &dsn, const QString &file, const QString &field)
{
    return NodeKey::Child(FieldsFolder(dsn, file), "fd", field);
}
inline QString DatabasesFolder(const QString &dsn) { return NodeKey::Build({{"DSN", dsn}, {"DB", dsn}}); }
inline QString Database(const QString &dsn, const QString &db)
{
    return NodeKey::Child(DatabasesFolder(dsn), "db", db);
}
inline QString TablesFolder(const QString &dsn, const QString &db)
{
    return NodeKey::Child(Database(dsn, db), "TA", db);
}
inline QString Table(const QString &dsn, const QString &db, const QString &table)
{
    return NodeKey::Child(TablesFolder(dsn, db), "ta", table);
}
inline QString ColumnsFolder(const QString &dsn, const QString &db, const QString &table)
{
    return NodeKey::Child(Table(dsn, db, table), "CO", table);
}
inline QString Column(const QString &dsn, const QString &db, const QString &table, const QString &column)
{
    return NodeKey::Child(ColumnsFolder(dsn, db, table), "co", column);
}

}

inline QStringList Questions(const ScriptedPrompt &prompt)
{
    QStringList texts;
    for (const auto &asked : prompt.Questions())
        texts << asked.text;
    return texts;
}

inline QStringList Items(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The first data row whose cell of that column reads text; -1 when none does.
inline int RowOf(const FlexGrid *grid, const QString &text, int col = 0)
{
    for (int row = 1; row < grid->Rows(); ++row)
        if (grid->TextMatrix(row, col) == text)
            return row;
    return -1;
}

// A name as it stands between apostrophes in SQL text.
inline QString Quoted(QString name) { return name.replace(QLatin1Char('\''), QLatin1String("''")); }

// count letters outside the basic plane (U+1D400 on), two UTF-16 units
// each, cycling through the 26 bold capitals of the mathematical letters.
inline QString WideLetters(int count)
{
    QString letters;
    for (int i = 0; i < count; ++i) {
        const char32_t letter = U'\U0001D400' + char32_t(i % 26);
        letters += QString::fromUcs4(&letter, 1);
    }
    return letters;
}

// Whether an input method composes text for the widget: it asks the
// widget, as an input method does before it composes.
inline bool TakesComposedText(QWidget *widget)
{
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(widget, &query);
    return query.value(Qt::ImEnabled).toBool();
}

// A dead acute and then e, as the compose input method types them on the
// widget: the é it composes to, for a widget that takes composed text; for
// any other, the keys as the window system sends them, the dead key with
// no text and then e.
inline void TypeDeadAcuteE(QWidget *widget)
{
    if (TakesComposedText(widget)) {
        WaysIn::Compose(widget, QStringLiteral("é"));
        return;
    }
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_Dead_Acute, QString(), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_E, QStringLiteral("e"), Qt::NoModifier);
}

// Types one character on the widget as a keyboard or an input method
// delivers it: a single key whose text is the character, a pair of
// surrogates for a letter outside the basic plane.
inline void TypeCharacter(QWidget *widget, const QString &character)
{
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
}

// The Delete key as the window system sends it, with the DEL character as
// its text; Shift or Ctrl may be held.
inline void PressDelete(QWidget *widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_Delete, QString(QChar(0x7F)), modifiers);
}

// A data row other than row, to leave it for.
inline int OtherRow(int row) { return row == 1 ? 2 : 1; }

inline QStringList Cells(const FlexGrid *grid, int row)
{
    QStringList cells;
    for (int col = 0; col < grid->Cols(); ++col)
        cells << grid->TextMatrix(row, col);
    return cells;
}

// Moves the cursor to the cell as the user would and opens its editor with
// a double click; false when no editor opened.
inline bool OpenCell(GridPane *pane, int row, int col)
{
    pane->grd()->SetRow(row);
    pane->grd()->SetCol(col);
    pane->grd_DblClick();
    return !pane->CellEditor()->isHidden();
}

// Moves the cursor to the cell on the grid with the focus and no editor
// open, where the next key goes to the grid as the user types it.
inline void FocusCell(GridPane *pane, int row, int col)
{
    pane->grd()->SetRow(row);
    pane->grd()->SetCol(col);
    pane->grd()->setFocus();
}

// A click of the mouse on the cell, scrolled into view first, as the user
// moves the cursor there.
inline void ClickCell(GridPane *pane, int row, int col)
{
    FlexGrid *grid = pane->grd();
    const QModelIndex cell = grid->model()->index(row - 1, col);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

// Esc in the open cell editor, which drops its edit.
inline void Escape(GridPane *pane)
{
    int escape = 27;
    pane->Cell_Keypress(escape);
}

// Tab from whatever has the focus until the control of that name has it, as
// a user reaches a button; the name of the control that has it at the end.
inline QString TabTo(const QString &name, int most = 20)
{
    for (int tabs = 0; tabs < most && QApplication::focusWidget()->objectName() != name; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget()->objectName();
}

// A script of the statement once for each of count rows, "%1" standing
// for the row's two-digit number: enough rows that a grid scrolls.
inline QString Repeated(const QString &statement, int count)
{
    QString script;
    for (int i = 1; i <= count; ++i)
        script += statement.arg(i, 2, 10, QLatin1Char('0')) + QLatin1Char('\n');
    return script;
}

// Turns the mouse wheel over the grid by notches, towards its last row
// (negative: towards its first).
inline void Wheel(GridPane *pane, int notches)
{
    QWidget *viewport = pane->grd()->viewport();
    const QPointF at = viewport->rect().center();
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

// Types text on the cell of a grid with more rows than it shows, which
// opens the cell's editor with the first key, and turns the wheel by a
// notch: the editor must close as the cursor moves on one cell, its text
// written back and the view left scrolled.
inline void ScrollAwayFromTypedCell(GridPane *pane, int row, int col, const QString &text)
{
    FlexGrid *grid = pane->grd();
    QVERIFY(grid->verticalScrollBar()->maximum() > 0);
    FocusCell(pane, row, col);
    QTest::keyClick(grid, text.at(0).toLatin1());
    QVERIFY(!pane->CellEditor()->isHidden());
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));

    Wheel(pane, 1);

    QVERIFY(pane->CellEditor()->isHidden());
    QCOMPARE(grid->verticalScrollBar()->value(), QApplication::wheelScrollLines());
    QCOMPARE(grid->TextMatrix(row, col), text);
    const bool lastCol = col == grid->Cols() - 1;
    QCOMPARE(grid->Row(), lastCol ? row + 1 : row);
    QCOMPARE(grid->Col(), lastCol ? 0 : col + 1);
}

// The cursor cell where the grid shows it now, in the pane's coordinates,
// where a cell editor stands.
inline QRect CursorCellOnPane(GridPane *pane)
{
    const QRect cell = pane->grd()->CellRect();
    return QRect(pane->grd()->mapTo(pane, cell.topLeft()), cell.size());
}

// Moves the cursor to the cell as the user would, opens its editor and
// types text over its content; false when no editor opened.
inline bool Edit(GridPane *pane, int row, int col, const QString &text)
{
    if (!OpenCell(pane, row, col))
        return false;
    modBoundControls::SetValue(pane->CellEditor(), text);
    return true;
}

// Double-clicks the cell with the mouse, as the mouse delivers a double
// click: a click, then the second press, which comes as the double click,
// and its release. False when no editor opened.
inline bool DoubleClickCell(GridPane *pane, int row, int col)
{
    FlexGrid *grid = pane->grd();
    const QModelIndex cell = grid->model()->index(row - 1, col);
    grid->scrollTo(cell);
    const QPoint at = grid->visualRect(cell).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    return !pane->CellEditor()->isHidden();
}

// Types text over all that the focused box holds, selected first.
inline void TypeOver(const QString &text)
{
    QWidget *editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    for (const QChar character : text)
        TypeCharacter(editor, character);
}

// Clicks the visible box of a record pane bound to column and types text
// over all that it holds; false when the pane shows no such box.
inline bool TypeOverBox(RecordPane *pane, const QString &column, const QString &text)
{
    for (QWidget *box : pane->findChildren<QWidget *>()) {
        if (ControlArray::Tag(box) != column || !box->isVisible())
            continue;
        QTest::mouseClick(box, Qt::LeftButton);
        TypeOver(text);
        return true;
    }
    return false;
}

// Double-clicks the cell with the mouse, types text over what its editor
// opens with and presses Enter, as a user changes a cell from the keyboard;
// false when no editor opened. The row stays pending until it is left.
inline bool TypeOverCell(GridPane *pane, int row, int col, const QString &text)
{
    if (!DoubleClickCell(pane, row, col))
        return false;
    TypeOver(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    return true;
}

// Types key on the cell as the user would, on the grid with no editor open;
// gives the text the cell's editor then shows (nullopt when none opened)
// and drops the edit with Esc.
inline std::optional<QString> TypedOnCell(GridPane *pane, int row, int col, char key)
{
    FocusCell(pane, row, col);
    QTest::keyClick(pane->grd(), key);
    if (pane->CellEditor()->isHidden())
        return std::nullopt;
    const QString shown = modBoundControls::Value(pane->CellEditor());
    Escape(pane);
    return shown;
}

// The main window of a test on a demo data source of its own, with the
// direct handle on its catalog, and the ways a test reaches the window's
// panes, toolbars and questions.
struct EditorSession {
    QString dsn;
    std::unique_ptr<DirectCatalog> db;
    std::unique_ptr<ShellTestSupport::MainWindowSession> session;

    // The window shown and active over a data source of its own; before
    // runs first, for the settings and catalog rows the window must find
    // as it loads. False when the window never became active, which keys
    // and focus need.
    bool Start(const QString &prefix, const std::function<void()> &before = {})
    {
        MakeDataSource(prefix, [](const QString &name) { return TestFixture::AddDataSource(name); });
        return Show(before);
    }

    // The same over a data source that refuses savepoints.
    bool StartWithoutSavepoints(const QString &prefix, const std::function<void()> &before = {})
    {
        MakeDataSource(prefix, [](const QString &name) { return TestFixture::AddDataSourceWithoutSavepoints(name); });
        return Show(before);
    }

    // The same over a data source whose driver describes a statement only
    // once it has run.
    bool StartDescribingOnlyRun(const QString &prefix, TestFixture::DescribeBeforeRun describing)
    {
        MakeDataSource(prefix, [describing](const QString &name) {
            return TestFixture::AddDataSourceDescribingOnlyRun(name, describing);
        });
        return Show({});
    }

    // The window loaded but hidden over a data source of its own, for the
    // tests of dialogs, which need no active window; false when it did not
    // connect to the data source.
    bool Load(const QString &prefix)
    {
        MakeDataSource(prefix, [](const QString &name) { return TestFixture::AddDataSource(name); });
        session = std::make_unique<ShellTestSupport::MainWindowSession>();
        return Connections().Item(dsn) != nullptr;
    }

    // Expands the tree down to the node as a user would; false when a step
    // on the way is missing.
    bool Open(const QString &key) const { return TreeTestSupport::Open(Tree(), key) != nullptr; }

    // Displays the pane for the values as the window routes a node to it.
    void Display(const QString &form, const QStringList &values)
    {
        QCOMPARE(session->Main().PaneDisplay(form, values), 0);
        QVERIFY(session->Main().LoadedForm(form));
    }

    // Every question answered and no unexpected error, whatever failed.
    void Finish()
    {
        const int unanswered = session->prompt.Unanswered();
        const int unexpected = session->Close();
        session.reset();
        db.reset();
        QCOMPARE(unanswered, 0);
        QCOMPARE(unexpected, 0);
    }

    mdiMain &Main() const { return session->Main(); }
    ExplorerTree *Tree() const { return session->Main().tvwExplorer(); }
    ScriptedPrompt &Prompt() const { return session->prompt; }
    ScriptedResponder &Responder() const { return session->responder; }
    QStringList Questions() const { return EditorTestSupport::Questions(session->prompt); }

    // The pane loaded under that form name; nullptr when none is, or one
    // of another class.
    template <class P>
    P *Loaded(const QString &form) const
    {
        return qobject_cast<P *>(session->Main().LoadedForm(form));
    }

    // The tree's node selected and the pane of its node shown, the status
    // line saying the window is ready.
    void ExpectShown(const QString &key, const QString &form) const
    {
        QVERIFY(Tree()->Find(key));
        QCOMPARE(Tree()->SelectedItem(), Tree()->Find(key));
        QVERIFY(session->Main().ActivePane());
        QCOMPARE(session->Main().ActivePane()->FormName(), form);
        QCOMPARE(session->Main().StatusText(), QStringLiteral("Ready"));
    }

    QAction *Button(const QString &toolbar, const QString &key) const
    {
        return session->Main().Toolbar(toolbar)->findChild<QAction *>(key);
    }

    // Presses the toolbar's button on the pane, as the window does when the
    // user clicks it.
    void Click(Pane *pane, const QString &toolbar, const QString &key) const
    {
        QAction *button = Button(toolbar, key);
        QVERIFY2(button, qPrintable(key));
        QVERIFY(pane);
        pane->tbr_ButtonClick(button);
    }

    // Presses OK on a record pane whose checks must refuse the record with
    // message: the one question is an information under the program's
    // title, nothing is written, and the action stays pending.
    void ExpectRefusedCommit(RecordPane *pane, const QString &toolbar, const QString &message,
                             const QString &pendingAction)
    {
        const QStringList before = db->Dump();
        Prompt().Answer(Prompt::Ok);
        Click(pane, toolbar, QStringLiteral("OK"));
        QCOMPARE(Questions(), QStringList{message});
        QCOMPARE(Prompt().Questions().first().icon, Prompt::Information);
        QCOMPARE(Prompt().Questions().first().caption, AppInfo::Title());
        QCOMPARE(db->Dump(), before);
        QCOMPARE(pane->PendingAction(), pendingAction);
    }

    // Types text into the cell and leaves the row, whose check must refuse
    // it with message on failingCol: nothing is written, and the row stays
    // pending with the editor open again on the failing cell.
    void ExpectRefusal(GridPane *pane, int row, int col, const QString &text, const QString &message,
                       int failingCol)
    {
        FlexGrid *grid = pane->grd();
        const int rows = grid->Rows();
        const QStringList before = db->Dump();
        session->prompt.Answer(Prompt::Ok);
        QVERIFY(Edit(pane, row, col, text));
        grid->SetRow(OtherRow(row));

        QCOMPARE(Questions(), QStringList{message});
        QCOMPARE(session->prompt.Questions().first().icon, Prompt::Information);
        QCOMPARE(db->Dump(), before);
        QCOMPARE(grid->Rows(), rows);
        QCOMPARE(grid->Row(), row);
        QCOMPARE(grid->Col(), failingCol);
        QVERIFY(pane->RowChanged());
        QVERIFY(!pane->CellEditor()->isHidden());
    }

    // Types name over the key cell of the row and leaves it, where the data
    // source refuses part of the rename with a message holding refusal and
    // Ignore is answered: nothing of the rename is written, and the row
    // stays pending under the name typed with the cursor on it.
    void ExpectRefusedRename(GridPane *pane, int row, const QString &name, const QString &refusal)
    {
        const QStringList before = db->Dump();
        Responder().Answer(Prompt::Ignore);
        QVERIFY(TypeOverCell(pane, row, 0, name));
        ClickCell(pane, OtherRow(row), 0);

        QCOMPARE(Responder().Errors().size(), 1);
        QVERIFY(Responder().Errors().first().shownDescription.contains(refusal));
        QCOMPARE(db->Dump(), before);
        QCOMPARE(pane->grd()->Row(), row);
        QCOMPARE(pane->grd()->TextMatrix(row, 0), name);
        QVERIFY(pane->RowChanged());
        QVERIFY(pane->KeyChanged());
    }

    // The catalog file of the data source.
    QString Path() const { return TestFixture::Folder() + QLatin1Char('/') + dsn + QStringLiteral(".db"); }

private:
    bool Show(const std::function<void()> &before)
    {
        if (before)
            before();
        session = std::make_unique<ShellTestSupport::MainWindowSession>();
        session->Main().show();
        return QTest::qWaitForWindowActive(&session->Main());
    }

    // A data source of its own for each test function, named by the prefix
    // and a running number, under fresh settings; add makes it and gives its
    // catalog file.
    void MakeDataSource(const QString &prefix, const std::function<QString(const QString &)> &add)
    {
        ShellTestSupport::ClearSettings();
        dsn = prefix + QString::number(++made_);
        db = std::make_unique<DirectCatalog>(add(dsn));
    }

    int made_ = 0;
};

}
