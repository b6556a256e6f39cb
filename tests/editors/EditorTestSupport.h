#pragma once

#include "DirectCatalog.h"
#include "ScriptedPrompt.h"
#include "ShellTestSupport.h"
#include "TestFixture.h"
#include "editors/common/GridPane.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/kit/Pane.h"
#include "shell/panes/FlexGrid.h"
#include "shell/panes/modBoundControls.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QToolBar>
#include <memory>
#include <optional>

// What the editor tests do alike: set up a window over a data source of
// their own, read the questions asked, press a pane's buttons, find a
// grid's rows and work its cells as a user would.
namespace EditorTestSupport {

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

// Esc in the open cell editor, which drops its edit.
inline void Escape(GridPane *pane)
{
    int escape = 27;
    pane->Cell_Keypress(escape);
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

    // The data source under fresh settings; its catalog and the settings
    // can still be changed before a window reads them.
    void MakeDataSource(const QString &name)
    {
        ShellTestSupport::ClearSettings();
        dsn = name;
        db = std::make_unique<DirectCatalog>(TestFixture::AddDataSource(dsn));
    }

    // Loading the window connects it to the data sources; it stays hidden
    // for the tests of dialogs, which need no active window.
    void LoadWindow() { session = std::make_unique<ShellTestSupport::MainWindowSession>(); }

    // Keys and focus reach the panes only in an active window; false when
    // the window never became active.
    bool ShowWindow()
    {
        session->Main().show();
        return QTest::qWaitForWindowActive(&session->Main());
    }

    bool Start(const QString &name)
    {
        MakeDataSource(name);
        LoadWindow();
        return ShowWindow();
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
};

}
