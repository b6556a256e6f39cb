#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "editors/files/frmFiles.h"
#include "shell/ExplorerTree.h"
#include "shell/NodeKey.h"
#include "shell/mdiMain.h"
#include "shell/panes/FlexGrid.h"
#include "shell/panes/ctlTextLookup.h"
#include "shell/panes/modBoundControls.h"

#include <QComboBox>
#include <QLineEdit>

using namespace ShellTestSupport;
using namespace TreeTestSupport;

class tst_frmFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void displayListsTheFilesAndABlankRow_data();
    void displayListsTheFilesAndABlankRow();
    void newRowIsInsertedWhenTheCursorLeavesIt_data();
    void newRowIsInsertedWhenTheCursorLeavesIt();
    void changedCellsOfAStoredFileAreUpdated();
    void renameMovesTheOneRow();
    void movesWithinThePendingRowCommitNothing();
    void tabOnTheLastCellCommitsTheRow();
    void badRowWritesNothingAndSaysWhy_data();
    void badRowWritesNothingAndSaysWhy();
    void failedCommitStaysPending();
    void keysOnTheGridAndInTheEditor();
    void typedKeysFollowTheirColumnsField_data();
    void typedKeysFollowTheirColumnsField();
    void systemFileRowsAreReadOnly();
    void recordSizeButton();

private:
    frmFiles *pane() const
    {
        return qobject_cast<frmFiles *>(session_->Main().LoadedForm(QStringLiteral("frmFiles")));
    }
    FlexGrid *grid() const { return pane()->grd(); }
    QString folderKey() const { return NodeKey::Build({{"DSN", dsn_}, {"FI", dsn_}}); }
    int rowOf(const QString &file) const
    {
        for (int row = 1; row < grid()->Rows(); ++row)
            if (grid()->TextMatrix(row, 0) == file)
                return row;
        return -1;
    }
    // Moves the cursor there as the user would and opens the cell's editor.
    void edit(int row, int col, const QString &text)
    {
        grid()->SetRow(row);
        grid()->SetCol(col);
        pane()->grd_DblClick();
        QVERIFY(!pane()->CellEditor()->isHidden());
        modBoundControls::SetValue(pane()->CellEditor(), text);
    }
    QStringList questions() const
    {
        QStringList texts;
        for (const auto &asked : session_->prompt.Questions())
            texts << asked.text;
        return texts;
    }

    int count_ = 0;
    QString dsn_;
    std::unique_ptr<DirectCatalog> db_;
    std::unique_ptr<MainWindowSession> session_;
};

void tst_frmFiles::init()
{
    ClearSettings();
    dsn_ = QStringLiteral("GRID%1").arg(++count_);
    db_ = std::make_unique<DirectCatalog>(TestFixture::AddDataSource(dsn_));
    session_ = std::make_unique<MainWindowSession>();
    session_->Main().show();
    QVERIFY(QTest::qWaitForWindowActive(&session_->Main()));
    QVERIFY(Open(session_->Main().tvwExplorer(), folderKey()));
    QCOMPARE(session_->Main().PaneDisplay("frmFiles", {dsn_}), 0);
    QVERIFY(pane());
}

void tst_frmFiles::cleanup()
{
    QCOMPARE(session_->prompt.Unanswered(), 0);
    QCOMPARE(session_->Close(), 0);
    session_.reset();
    db_.reset();
}

void tst_frmFiles::displayListsTheFilesAndABlankRow_data()
{
    QTest::addColumn<QString>("sysTables");
    QTest::addColumn<QString>("query");
    QTest::newRow("without the system files")
        << "0" << "SELECT FILE_NAME FROM KX_FILE WHERE FILE_NAME NOT IN ('CNTRL','COLUMN','DB','DBPRV','DRIVER','FIELD',"
                  "'FILE','KEY','LOCDT','SQLDT','TABLE','TBLPRV','USER')";
    QTest::newRow("every file by name") << "1" << "SELECT FILE_NAME FROM KX_FILE ORDER BY FILE_NAME ASC";
}

void tst_frmFiles::displayListsTheFilesAndABlankRow()
{
    QFETCH(QString, sysTables);
    QFETCH(QString, query);
    Store("Options", "SysTables", sysTables);
    QCOMPARE(session_->Main().PaneDisplay("frmFiles", {dsn_}), 0);

    QStringList files = db_->Rows(query);
    QCOMPARE(grid()->Rows(), int(files.size()) + 2);
    QStringList shown;
    for (int row = 1; row < grid()->Rows() - 1; ++row)
        shown << grid()->TextMatrix(row, 0);
    // Without an order the data source's own order counts, whatever it is.
    if (!query.contains("ORDER BY")) {
        files.sort();
        shown.sort();
    }
    QCOMPARE(shown, files);
    QCOMPARE(grid()->TextMatrix(0, 2), QStringLiteral("Record Size"));
    const int blank = grid()->Rows() - 1;
    QStringList cells;
    for (int col = 0; col < grid()->Cols(); ++col)
        cells << grid()->TextMatrix(blank, col);
    QCOMPARE(cells, (QStringList{"", "", "0", "INDEXED", "FIXED", ""}));
    QCOMPARE(grid()->Row(), 1);
    QCOMPARE(grid()->Col(), 0);
    QCOMPARE(pane()->EditRow(), 0);
}

void tst_frmFiles::newRowIsInsertedWhenTheCursorLeavesIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "NEWFILE";
    QTest::newRow("apostrophe and letters beyond ASCII") << "ÄRGER'S_LOG";
}

void tst_frmFiles::newRowIsInsertedWhenTheCursorLeavesIt()
{
    QFETCH(QString, name);
    const int rows = grid()->Rows();
    edit(rows - 1, 0, name);
    edit(rows - 1, 5, "It's new");
    edit(rows - 1, 3, "RELATIVE");
    QVERIFY(pane()->RowChanged());
    QVERIFY(pane()->KeyChanged());
    grid()->SetRow(1);

    QString quoted = name;
    quoted.replace("'", "''");
    QCOMPARE(db_->Rows("SELECT * FROM KX_FILE WHERE FILE_NAME = '" + quoted + "'"),
             QStringList{name + "||0|RELATIVE|FIXED|It's new"});
    QCOMPARE(grid()->Rows(), rows + 1);
    QCOMPARE(grid()->Row(), rows);
    QCOMPARE(grid()->Col(), 0);
    QCOMPARE(grid()->TextMatrix(rows, 3), QStringLiteral("INDEXED"));
    QVERIFY(!pane()->RowChanged());
    QVERIFY(pane()->OrigFileName().isEmpty());
    QVERIFY(session_->Main().tvwExplorer()->Find(NodeKey::Child(folderKey(), "fi", name)));
}

void tst_frmFiles::changedCellsOfAStoredFileAreUpdated()
{
    const int row = rowOf("ORDERS");
    const int rows = grid()->Rows();
    edit(row, 1, "/moved/orders.dat");
    edit(row, 2, "65535");
    grid()->SetRow(row == 1 ? 2 : 1);

    QCOMPARE(db_->Rows("SELECT * FROM KX_FILE WHERE FILE_NAME = 'ORDERS'"),
             QStringList{"ORDERS|/moved/orders.dat|65535|INDEXED|FIXED|Order headers"});
    QCOMPARE(grid()->Rows(), rows);
    QVERIFY(!pane()->RowChanged());
}

// The files grid moves only the KX_FILE row: fields and tables keep the
// name they had.
void tst_frmFiles::renameMovesTheOneRow()
{
    const int row = rowOf("O'BRIEN_LOG");
    edit(row, 0, "ÖBRIEN_ÄUDIT");
    grid()->SetRow(row == 1 ? 2 : 1);

    QCOMPARE(db_->Value("SELECT COUNT(*) FROM KX_FILE WHERE FILE_NAME = 'O''BRIEN_LOG'"), QStringLiteral("0"));
    QCOMPARE(db_->Rows("SELECT * FROM KX_FILE WHERE FILE_NAME = 'ÖBRIEN_ÄUDIT'"),
             QStringList{"ÖBRIEN_ÄUDIT|/data/audit/obrien.log|48|SEQUENTIAL|VARIABLE|Mr O'Brien's audit trail"});
    QCOMPARE(db_->Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'O''BRIEN_LOG'"), QStringLiteral("2"));
    QCOMPARE(db_->Value("SELECT COUNT(*) FROM KX_TABLE WHERE FILE_NAME = 'O''BRIEN_LOG'"), QStringLiteral("1"));
    QVERIFY(session_->Main().tvwExplorer()->Find(NodeKey::Child(folderKey(), "fi", "ÖBRIEN_ÄUDIT")));
}

void tst_frmFiles::movesWithinThePendingRowCommitNothing()
{
    const int row = rowOf("ORDERS");
    const QStringList before = db_->Dump();
    edit(row, 0, "ORDERS2");
    edit(row, 1, "/x");
    grid()->SetCol(4);
    QCOMPARE(db_->Dump(), before);
    QCOMPARE(grid()->TextMatrix(row, 0), QStringLiteral("ORDERS2"));
    QCOMPARE(pane()->OrigFileName(), QStringLiteral("ORDERS"));

    // Leaving the row deletes the old row and inserts the whole new one.
    grid()->SetRow(row == 1 ? 2 : 1);
    QCOMPARE(db_->Value("SELECT COUNT(*) FROM KX_FILE WHERE FILE_NAME = 'ORDERS'"), QStringLiteral("0"));
    QCOMPARE(db_->Value("SELECT OPEN_STRING FROM KX_FILE WHERE FILE_NAME = 'ORDERS2'"), QStringLiteral("/x"));
}

void tst_frmFiles::tabOnTheLastCellCommitsTheRow()
{
    const int rows = grid()->Rows();
    const QStringList before = db_->Dump();
    // An editor opened and left unchanged writes nothing back.
    edit(1, 5, grid()->TextMatrix(1, 5));
    grid()->SetRow(2);
    QVERIFY(!pane()->RowChanged());
    QCOMPARE(db_->Dump(), before);

    edit(rows - 1, 0, "TABBED");
    grid()->SetCol(5);
    int tab = 9;
    pane()->grd_KeyPress(tab);
    QCOMPARE(tab, 0);
    QCOMPARE(db_->Value("SELECT COUNT(*) FROM KX_FILE WHERE FILE_NAME = 'TABBED'"), QStringLiteral("1"));
    QCOMPARE(grid()->Rows(), rows + 1);
    QCOMPARE(grid()->Row(), rows);
    QCOMPARE(grid()->Col(), 0);
}

void tst_frmFiles::badRowWritesNothingAndSaysWhy_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("failingCol");
    const QString range = "Record Size out of range.\r\nPlease enter a value between 0 and 65535.";
    QTest::newRow("new row without a name") << "" << 1 << "/x" << "Filename cannot be blank" << 0;
    QTest::newRow("name of another file") << "CUSTOMER" << 0 << "ORDERS"
                                          << "This Datasource already contains a File called 'ORDERS'" << 0;
    QTest::newRow("size above the bounds") << "CUSTOMER" << 2 << "65536" << range << 2;
    QTest::newRow("size empty") << "CUSTOMER" << 2 << "" << range << 2;
    QTest::newRow("size with letters") << "CUSTOMER" << 2 << "12x" << range << 2;
    QTest::newRow("size negative") << "CUSTOMER" << 2 << "-1" << range << 2;
}

void tst_frmFiles::badRowWritesNothingAndSaysWhy()
{
    QFETCH(QString, file);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, failingCol);
    const int row = file.isEmpty() ? grid()->Rows() - 1 : rowOf(file);
    const int rows = grid()->Rows();
    const QStringList before = db_->Dump();
    session_->prompt.Answer(Prompt::Ok);
    edit(row, col, text);
    grid()->SetRow(row == 1 ? 2 : 1);

    QCOMPARE(questions(), QStringList{message});
    QCOMPARE(session_->prompt.Questions().first().icon, Prompt::Information);
    QCOMPARE(db_->Dump(), before);
    QCOMPARE(grid()->Rows(), rows);
    QCOMPARE(grid()->Row(), row);
    QCOMPARE(grid()->Col(), failingCol);
    QVERIFY(pane()->RowChanged());
    QVERIFY(!pane()->CellEditor()->isHidden());
}

// A commit whose statement fails and is ignored rolls back and leaves the
// row pending, with no new blank row: it is not shown as saved.
void tst_frmFiles::failedCommitStaysPending()
{
    db_->Exec("CREATE TRIGGER refuse BEFORE INSERT ON KX_FILE WHEN NEW.FILE_NAME = 'BAD' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const int rows = grid()->Rows();
    const QStringList before = db_->Dump();
    session_->responder.Answer(Prompt::Ignore);
    edit(rows - 1, 0, "BAD");
    grid()->SetRow(1);

    QCOMPARE(session_->responder.Errors().size(), 1);
    QCOMPARE(session_->responder.Errors().first().routine, QStringLiteral("frmFiles.EnterCell"));
    QCOMPARE(db_->Dump(), before);
    QCOMPARE(grid()->Rows(), rows);
    QCOMPARE(grid()->Row(), rows - 1);
    QVERIFY(pane()->RowChanged());
    QVERIFY(pane()->KeyChanged());
    QVERIFY(!session_->Main().tvwExplorer()->Find(NodeKey::Child(folderKey(), "fi", "BAD")));
}

void tst_frmFiles::keysOnTheGridAndInTheEditor()
{
    const int row = rowOf("ORDERS");
    grid()->SetRow(row);
    grid()->SetCol(5);
    grid()->setFocus();

    // A full stop is typed like any other character.
    QTest::keyClick(grid(), '.');
    QVERIFY(!pane()->CellEditor()->isHidden());
    QCOMPARE(modBoundControls::Value(pane()->CellEditor()), QStringLiteral("."));
    // Esc drops the edit; the cell keeps its text.
    int escape = 27;
    pane()->Cell_Keypress(escape);
    QCOMPARE(escape, 0);
    QVERIFY(!pane()->CellChanged());
    grid()->SetCol(4);
    QCOMPARE(grid()->TextMatrix(row, 5), QStringLiteral("Order headers"));
    QVERIFY(!pane()->RowChanged());

    // The Delete key opens the editor emptied.
    grid()->SetCol(5);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Delete);
    QVERIFY(!pane()->CellEditor()->isHidden());
    QCOMPARE(modBoundControls::Value(pane()->CellEditor()), QString());

    // Typing in a name cell goes through the name rule, also on a name
    // as long as its column allows.
    db_->Exec("UPDATE KX_FILE SET FILE_NAME = '" + QString(32, 'L') + "' WHERE FILE_NAME = 'ORDERS'");
    QCOMPARE(session_->Main().PaneDisplay("frmFiles", {dsn_}), 0);
    grid()->SetRow(rowOf(QString(32, 'L')));
    grid()->SetCol(0);
    grid()->setFocus();
    QTest::keyClick(grid(), 'q');
    QCOMPARE(modBoundControls::Value(pane()->CellEditor()), QStringLiteral("Q"));
    QVERIFY(pane()->CellEditor() == pane()->txtCell());
    int escape2 = 27;
    pane()->Cell_Keypress(escape2);
}

void tst_frmFiles::typedKeysFollowTheirColumnsField_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("name letter upper-cased") << 0 << "q" << "Q";
    QTest::newRow("open string space") << 1 << " " << "_";
    QTest::newRow("record size letter refused") << 2 << "x" << "";
    QTest::newRow("record size digit") << 2 << "7" << "7";
    QTest::newRow("remarks as typed") << 5 << "q" << "q";
}

// Each column's editor filters by the KX_FILE field its header names, on a
// grid shown again after a first display as much as on the first.
void tst_frmFiles::typedKeysFollowTheirColumnsField()
{
    QFETCH(int, col);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    QCOMPARE(session_->Main().PaneDisplay("frmFiles", {dsn_}), 0);
    const std::optional<QString> typed =
        EditorTestSupport::TypedOnCell(pane(), rowOf("ORDERS"), col, key.at(0).toLatin1());
    QVERIFY(typed);
    QCOMPARE(*typed, shown);
}

void tst_frmFiles::systemFileRowsAreReadOnly()
{
    Store("Options", "SysTables", "1");
    QCOMPARE(session_->Main().PaneDisplay("frmFiles", {dsn_}), 0);
    grid()->SetRow(rowOf("FILE"));
    grid()->SetCol(1);
    pane()->grd_DblClick();
    QVERIFY(pane()->CellEditor()->isHidden());
    int backspace = 8;
    pane()->grd_KeyPress(backspace);
    QVERIFY(pane()->CellEditor()->isHidden());
    QVERIFY(!pane()->CellChanged());
}

void tst_frmFiles::recordSizeButton()
{
    db_->Exec("UPDATE KX_FILE SET RECORD_SIZE = 1 WHERE FILE_NAME = 'CUSTOMER'");
    QCOMPARE(session_->Main().PaneDisplay("frmFiles", {dsn_}), 0);
    session_->prompt.Answer(Prompt::Ok);
    grid()->SetRow(grid()->Rows() - 1);
    grid()->SetCol(2);
    pane()->grd_DblClick();
    pane()->ctlLUCell_ButtonClick();
    QCOMPARE(questions(),
             QStringList{"You need to add some Fields to this File before I can calculate the Record Size.."});
    QCOMPARE(pane()->ctlLUCell(0)->Text(), QStringLiteral("0"));

    const int row = rowOf("CUSTOMER");
    grid()->SetRow(row);
    pane()->grd_DblClick();
    QCOMPARE(pane()->CellEditor(), static_cast<QWidget *>(pane()->ctlLUCell(0)));
    pane()->ctlLUCell_ButtonClick();
    QCOMPARE(pane()->ctlLUCell(0)->Text(), QStringLiteral("86"));
    QVERIFY(pane()->CellChanged());
    grid()->SetRow(row == 1 ? 2 : 1);
    QCOMPARE(db_->Value("SELECT RECORD_SIZE FROM KX_FILE WHERE FILE_NAME = 'CUSTOMER'"), QStringLiteral("86"));
}

KX_TEST_MAIN(tst_frmFiles)
#include "tst_frmFiles.moc"
