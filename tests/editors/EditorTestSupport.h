#pragma once

#include "DirectCatalog.h"
#include "ScriptedPrompt.h"
#include "ShellTestSupport.h"
#include "TestFixture.h"
#include "editors/common/GridPane.h"
#include "shell/panes/FlexGrid.h"
#include "shell/panes/modBoundControls.h"

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QTest>
#include <memory>
#include <optional>

// What the editor tests do alike: read the questions asked, find a grid's
// rows and work its cells as a user would.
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

// Moves the cursor to the cell as the user would, opens its editor and
// types text over its content; false when no editor opened.
inline bool Edit(GridPane *pane, int row, int col, const QString &text)
{
    pane->grd()->SetRow(row);
    pane->grd()->SetCol(col);
    pane->grd_DblClick();
    if (pane->CellEditor()->isHidden())
        return false;
    modBoundControls::SetValue(pane->CellEditor(), text);
    return true;
}

// Types key on the cell as the user would, on the grid with no editor open;
// gives the text the cell's editor then shows (nullopt when none opened)
// and drops the edit with Esc.
inline std::optional<QString> TypedOnCell(GridPane *pane, int row, int col, char key)
{
    pane->grd()->SetRow(row);
    pane->grd()->SetCol(col);
    pane->grd()->setFocus();
    QTest::keyClick(pane->grd(), key);
    if (pane->CellEditor()->isHidden())
        return std::nullopt;
    const QString shown = modBoundControls::Value(pane->CellEditor());
    int escape = 27;
    pane->Cell_Keypress(escape);
    return shown;
}

// The main window of a test on a demo data source of its own, with the
// direct handle on its catalog.
struct EditorSession {
    QString dsn;
    std::unique_ptr<DirectCatalog> db;
    std::unique_ptr<ShellTestSupport::MainWindowSession> session;

    void Start(const QString &name)
    {
        ShellTestSupport::ClearSettings();
        dsn = name;
        db = std::make_unique<DirectCatalog>(TestFixture::AddDataSource(dsn));
        session = std::make_unique<ShellTestSupport::MainWindowSession>();
        session->Main().show();
        QVERIFY(QTest::qWaitForWindowActive(&session->Main()));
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

        QCOMPARE(Questions(session->prompt), QStringList{message});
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
