/*
 * Exercises modGrid's query-to-grid fill and the FlexGrid behaviour it rests on: captions,
 * alignments, fitted widths, cursor moves and the answers to a failed fill. The tests that run
 * queries share one database opened at the start, while each test builds its own grid. Some tests
 * also write to the catalog behind that database through DirectCatalog, and most of those edits
 * stay for the tests that follow. Two row numberings meet throughout: the grid's own, where row 0
 * is the header, and that of the Qt table beneath it, where row 0 is the first data row, hence the
 * many "row - 1".
 */
#include "DirectCatalog.h"
#include "ScriptedResponder.h"
#include "TestMain.h"

#include "core/dao/Workspace.h"
#include "shell/panes/FlexGrid.h"
#include "shell/panes/modGrid.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace {

// Gives each caption prefixed by the alignment mark that SetFormatString takes, so a right-aligned
// "Nullable" reads ">Nullable". Anything not exactly Qt::AlignRight reads as "<".
QStringList Headers(const FlexGrid &grid)
{
    QStringList headers;
    for (int col = 0; col < grid.Cols(); ++col)
        headers << QStringLiteral("%1%2")
                       .arg(grid.ColAlignment(col) == Qt::AlignRight ? QLatin1Char('>') : QLatin1Char('<'))
                       .arg(grid.TextMatrix(0, col));
    return headers;
}

// The row is in the grid's numbering: 1 is the first data row, and 0 would return the captions.
QStringList DataRow(const FlexGrid &grid, int row)
{
    QStringList cells;
    for (int col = 0; col < grid.Cols(); ++col)
        cells << grid.TextMatrix(row, col);
    return cells;
}

}

class tst_modGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Has to stay ahead of columnsFitTheirContentsUpToACap, since Qt Test runs slots in the order
    // of declaration: that test overwrites the default of column 3, which this one expects to read
    // "Zürich".
    void headerCaptionsAndAlignments();
    void noRowsLeaveOnlyTheHeader();
    void columnsFitTheirContentsUpToACap();
    void refillEndsOnTheLastCellInOneMove();
    void aNewLayoutRealignsTheCellsAsShown();
    void columnsFitTheirWidestLine_data();
    void columnsFitTheirWidestLine();
    void cursorOnTheFirstCellShowsItWhole_data();
    void cursorOnTheFirstCellShowsItWhole();
    void failedFillHonoursTheAnswer();
    void helpers_data();
    void helpers();
    void headerIsRowZero();

private:
    // Declared before db_ so that it outlives it: members are destroyed in reverse order, and the
    // database was opened through this workspace.
    Workspace workspace_{QStringLiteral("Tolvaris Administrator")};
    std::unique_ptr<Database> db_;
    QString path_;
};

// Yields five rows of five columns; the expected 6 grid rows (header included) and the last cell
// 5,4 depend on that. The ORDER BY is what lets the tests name a row by its number, such as
// CUST_NO in row 1.
const QString ColumnsOfCustomers = QStringLiteral(
    "SELECT COLUMN_NUMBER, COLUMN_NAME, NULLABLE, DEFAULT_VALUE, REMARKS FROM KX_COLUMN "
    "WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'CUSTOMERS' AND COLUMN_TYPE = 0 ORDER BY COLUMN_NUMBER");

// Qt Test runs this once before the first test. The data source must be added first, because the
// connect string names it as its DSN.
void tst_modGrid::initTestCase()
{
    path_ = TestFixture::AddDataSource(QStringLiteral("DEMO"));
    db_ = workspace_.OpenDatabase(QStringLiteral("ODBC;DSN=DEMO;DATABASE=PUBS"));
}

void tst_modGrid::headerCaptionsAndAlignments()
{
    // Makes sure row 2 holds a NULL remark, which the grid must show as an empty cell.
    DirectCatalog(path_).Exec("UPDATE KX_COLUMN SET REMARKS = NULL WHERE TABLE_NAME = 'CUSTOMERS' AND COLUMN_NUMBER = 2");
    // Set up before the fill so that an error reported during it is recorded; the last check
    // expects none.
    ScriptedResponder responder;
    FlexGrid grid;
    const std::optional<FieldInfos> columns = modGrid::PopulateGrid(&grid, *db_, ColumnsOfCustomers);
    // Captions are made from the field names, COLUMN_NUMBER becoming "Column Number"; number
    // columns align right and text columns left.
    QCOMPARE(Headers(grid), QStringList({">Column Number", "<Column Name", ">Nullable", "<Default Value", "<Remarks"}));
    QCOMPARE(grid.Rows(), 6);
    // The query's own descriptions come back, as the table describes them.
    QVERIFY(columns);
    QStringList names;
    for (const Recordset::Column &column : *columns)
        names << column.name;
    QCOMPARE(names, QStringList({"COLUMN_NUMBER", "COLUMN_NAME", "NULLABLE", "DEFAULT_VALUE", "REMARKS"}));
    // Reads the same fields straight from the table as the yardstick. They are matched by name
    // because the query picks only some of the fields, so positions need not agree.
    const FieldInfos table = db_->OpenRecordset(QStringLiteral("SELECT * FROM KX_COLUMN")).Columns();
    for (const Recordset::Column &column : *columns) {
        const auto same = std::find_if(table.begin(), table.end(),
                                       [&](const Recordset::Column &field) { return field.name == column.name; });
        // QVERIFY leaves the test on failure, so the end iterator is not dereferenced below.
        QVERIFY(same != table.end());
        QCOMPARE(column.type, same->type);
        QCOMPARE(column.size, same->size);
    }
    QCOMPARE(DataRow(grid, 1), QStringList({"1", "CUST_NO", "0", "", "Customer number"}));
    QCOMPARE(DataRow(grid, 2), QStringList({"2", "CUST_NAME", "1", "", ""}));
    QCOMPARE(DataRow(grid, 3), QStringList({"3", "CITY", "1", "Zürich", ""}));
    // The alignment also carries a vertical flag, so it is masked to its horizontal part. Item 0,0
    // is the first data cell here; the caption is a separate header item.
    QCOMPARE(grid.item(0, 0)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    QCOMPARE(grid.item(0, 1)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
    QCOMPARE(grid.horizontalHeaderItem(0)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    QCOMPARE(responder.Errors().size(), 0);
}

void tst_modGrid::noRowsLeaveOnlyTheHeader()
{
    FlexGrid grid;
    modGrid::PopulateGrid(&grid, *db_, ColumnsOfCustomers);
    QCOMPARE(grid.Rows(), 6);
    // The condition is never true, so the query describes two columns but returns no row. Filling
    // over the five-column grid shows that the old rows and the extra columns both go, and that
    // the cursor falls back to the header.
    modGrid::PopulateGrid(&grid, *db_, QStringLiteral("SELECT FILE_NAME, RECORD_SIZE FROM KX_FILE WHERE 1=0"));
    QCOMPARE(grid.Rows(), 1);
    QCOMPARE(grid.rowCount(), 0);
    QCOMPARE(Headers(grid), QStringList({"<File Name", ">Record Size"}));
    QCOMPARE(grid.Row(), 0);
}

// Each column is as wide as its widest cell or its caption, a very long
// text no wider than the cap; the last column fills the rest of the view,
// and every column stays resizable by the user.
void tst_modGrid::columnsFitTheirContentsUpToACap()
{
    // 300 letters are meant to need more than MaxFittedWidth, so that the cap decides this
    // column's width.
    DirectCatalog(path_).Exec("UPDATE KX_COLUMN SET REMARKS = '" + QString(300, QLatin1Char('r')) +
                              "' WHERE TABLE_NAME = 'CUSTOMERS' AND COLUMN_NUMBER = 2");
    DirectCatalog(path_).Exec("UPDATE KX_COLUMN SET DEFAULT_VALUE = 'A default wider than its caption' "
                              "WHERE TABLE_NAME = 'CUSTOMERS' AND COLUMN_NUMBER = 3");
    FlexGrid grid;
    grid.resize(900, 300);
    grid.show();
    // The viewport gets its real size once the window is laid out, and the widths are compared
    // with it below.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    modGrid::PopulateGrid(&grid, *db_,
                          QStringLiteral("SELECT COLUMN_NAME, REMARKS, DEFAULT_VALUE, NULLABLE FROM KX_COLUMN "
                                         "WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'CUSTOMERS' "
                                         "AND COLUMN_TYPE = 0 ORDER BY COLUMN_NUMBER"));
    const QHeaderView *header = grid.horizontalHeader();
    const QFontMetrics metrics = grid.fontMetrics();
    QVERIFY(header->sectionSize(0) >= header->sectionSizeHint(0));
    QVERIFY(header->sectionSize(0) >= metrics.horizontalAdvance("CUST_NAME"));
    // Strictly below the cap, so this width comes from the contents and not from the limit.
    QVERIFY(header->sectionSize(0) < FlexGrid::MaxFittedWidth);
    QCOMPARE(header->sectionSize(1), FlexGrid::MaxFittedWidth);
    QVERIFY(header->sectionSize(2) >= metrics.horizontalAdvance("A default wider than its caption"));
    QVERIFY(header->stretchLastSection());
    int total = 0;
    for (int col = 0; col < grid.Cols(); ++col) {
        // The last column is left out because stretching, not its resize mode, sets its width.
        if (col < grid.Cols() - 1)
            QCOMPARE(header->sectionResizeMode(col), QHeaderView::Interactive);
        total += header->sectionSize(col);
    }
    // An exact match means that the stretched column leaves no gap and that nothing runs past the
    // view's edge.
    QCOMPARE(total, grid.viewport()->width());
}

// The rows come in whole and the cursor goes straight to where a fill row
// by row would leave it; a grid refilled over old rows keeps none of them.
void tst_modGrid::refillEndsOnTheLastCellInOneMove()
{
    FlexGrid grid;
    grid.resize(400, 200);
    grid.show();
    modGrid::PopulateGrid(&grid, *db_, QStringLiteral("SELECT FILE_NAME FROM KX_FILE"));
    // Moves the cursor away from where the first fill left it, before the signal is connected, so
    // that only the second fill's moves are recorded.
    grid.SetRow(2);
    grid.SetCol(0);
    QStringList entered;
    connect(&grid, &FlexGrid::EnterCell, &grid,
            [&] { entered << QStringLiteral("%1,%2").arg(grid.Row()).arg(grid.Col()); });
    modGrid::PopulateGrid(&grid, *db_, ColumnsOfCustomers);
    QCOMPARE(grid.Rows(), 6);
    QCOMPARE(grid.Row(), 5);
    QCOMPARE(grid.Col(), 4);
    QCOMPARE(grid.currentRow(), 4);
    QCOMPARE(grid.currentColumn(), 4);
    // To the header as the old rows go, then to the last row and column.
    QCOMPARE(entered, QStringList({"0,0", "5,0", "5,4"}));
    for (int row = 1; row < grid.Rows(); ++row)
        for (int col = 0; col < grid.Cols(); ++col) {
            const QTableWidgetItem *cell = grid.item(row - 1, col);
            // item() returns null for a cell that was never given an item, so this also demands
            // one for empty values.
            QVERIFY(cell);
            // The flags lack ItemIsEditable: the user can select cells but not type into them.
            QCOMPARE(cell->flags(), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            QCOMPARE(Qt::Alignment(cell->textAlignment()), grid.ColAlignment(col) | Qt::AlignVCenter);
        }
}

// Cells take their column's alignment as they come in; a layout given
// again afterwards turns them, and the view draws them as they now stand.
void tst_modGrid::aNewLayoutRealignsTheCellsAsShown()
{
    FlexGrid grid;
    modGrid::PopulateGrid(&grid, *db_, ColumnsOfCustomers);
    // Asks the model, as the view does when it draws, so that a change held only in the item would
    // not pass.
    const auto shown = [&](int row, int col) {
        return Qt::Alignment(grid.model()->data(grid.model()->index(row - 1, col), Qt::TextAlignmentRole).toInt());
    };
    QCOMPARE(shown(1, 0), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(shown(1, 1), Qt::AlignLeft | Qt::AlignVCenter);
    // Reverses the first four columns, which the fill had set to right, left, right, left; the
    // last stays left. Even columns are now left and odd ones right.
    grid.SetFormatString(QStringLiteral("<Column Number|>Column Name|<Nullable|>Default Value|<Remarks"));
    for (int row = 1; row < grid.Rows(); ++row) {
        for (int col = 0; col < grid.Cols(); ++col) {
            const Qt::Alignment expected = (col % 2 == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
            QCOMPARE(Qt::Alignment(grid.item(row - 1, col)->textAlignment()), expected);
            QCOMPARE(shown(row, col), expected);
        }
    }
    // A row added after the change must take the new layout too: column 1 was left at the fill and
    // is right now.
    grid.SetRows(grid.Rows() + 1);
    grid.SetTextMatrix(grid.Rows() - 1, 1, QStringLiteral("NEW"));
    QCOMPARE(shown(grid.Rows() - 1, 1), Qt::AlignRight | Qt::AlignVCenter);
}

void tst_modGrid::columnsFitTheirWidestLine_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("widest");
    QTest::newRow("the widest text among repeated ones")
        << QStringList{"iii", "iii", "WWWWWWWWWWWW", "iii", "WWWWWWWWWWWW"} << "WWWWWWWWWWWW";
    QTest::newRow("the widest line of a text of several")
        << QStringList{"iii", "i\nWWWWWWWWWWWW\ni", "iii"} << "WWWWWWWWWWWW";
    // The wide line comes first as a whole text and then as the second line of another, so
    // recognising a repeated line must not lose its width.
    QTest::newRow("a line met before on its own")
        << QStringList{"WWWWWWWWWWWW", "iii\nWWWWWWWWWWWW"} << "WWWWWWWWWWWW";
}

// A column is as wide as the widest line of its cells, however often a
// text repeats, and a text of several lines counts by its widest line.
void tst_modGrid::columnsFitTheirWidestLine()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, widest);
    FlexGrid grid;
    grid.resize(900, 300);
    // The second column keeps column 0 from being the last one, whose width a fill stretches to
    // the view instead of fitting it.
    grid.SetFormatString(QStringLiteral("<A|<B"));
    grid.SetRows(1 + static_cast<int>(texts.size()));
    for (int row = 0; row < texts.size(); ++row)
        grid.SetTextMatrix(row + 1, 0, texts[row]);
    grid.FitColumns();
    const int width = grid.horizontalHeader()->sectionSize(0);
    const QFontMetrics metrics = grid.fontMetrics();
    QVERIFY2(width >= metrics.horizontalAdvance(widest), qPrintable(QString::number(width)));
    // The two bounds leave room for cell margins, whose size depends on the style, yet reject a
    // column twice as wide as its text.
    QVERIFY2(width < metrics.horizontalAdvance(widest + widest), qPrintable(QString::number(width)));
}

// A fill leaves the cursor on the last cell; put back on the first cell of
// a grid too narrow and too short for its rows, the view shows that cell
// whole, the first column's header from its first letter.
void tst_modGrid::cursorOnTheFirstCellShowsItWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shownBefore");
    QTest::newRow("narrow, shown") << 180 << true;
    QTest::newRow("very narrow, shown") << 90 << true;
    // Here the fill and the cursor move happen before the window is first laid out, so the
    // position has to survive the showing.
    QTest::newRow("narrow, shown after the fill") << 180 << false;
}

void tst_modGrid::cursorOnTheFirstCellShowsItWhole()
{
    QFETCH(int, width);
    QFETCH(bool, shownBefore);
    FlexGrid grid;
    grid.resize(width, 90);
    if (shownBefore) {
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
    }
    modGrid::PopulateGrid(&grid, *db_, ColumnsOfCustomers);
    grid.SetRow(1);
    grid.SetCol(0);
    if (!shownBefore) {
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
    }
    // Lets pending layout and scroll events take effect before the positions are read.
    QApplication::processEvents();
    // Proves the columns really are wider than the view; otherwise a scroll value of 0 would say
    // nothing.
    QVERIFY(grid.horizontalScrollBar()->maximum() > 0);
    QCOMPARE(grid.horizontalScrollBar()->value(), 0);
    QCOMPARE(grid.verticalScrollBar()->value(), 0);
    QCOMPARE(grid.horizontalHeader()->sectionViewportPosition(0), 0);
    // CellRect is in the grid's coordinates, so the viewport's origin is mapped to them before the
    // left edges are compared.
    QCOMPARE(grid.CellRect().left(), grid.viewport()->mapTo(&grid, QPoint(0, 0)).x());
    // Every caption shows whole, a right-aligned one from its first letter.
    for (int col = 0; col < grid.Cols(); ++col)
        QVERIFY2(grid.horizontalHeader()->sectionSize(col) >= grid.horizontalHeader()->sectionSizeHint(col),
                 qPrintable(grid.TextMatrix(0, col)));
}

// Checks both ways out of a failed fill. KX_LATER does not exist at first, so the query fails;
// Ignore gives back no columns and leaves the grid alone, while Retry runs the query again.
void tst_modGrid::failedFillHonoursTheAnswer()
{
    FlexGrid grid;
    modGrid::PopulateGrid(&grid, *db_, ColumnsOfCustomers);
    ScriptedResponder responder;

    // Ignore: the program goes on and the grid keeps what it had.
    const QString later = QStringLiteral("SELECT NAME FROM KX_LATER");
    responder.Answer(ErrorResponder::Ignore);
    QVERIFY(!modGrid::PopulateGrid(&grid, *db_, later));
    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Errors()[0].routine, QStringLiteral("modGrid.PopulateGrid"));
    // The report carries the text of the failing query.
    QCOMPARE(responder.Errors()[0].additional, later);
    QCOMPARE(grid.Rows(), 6);
    QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("CUST_NO"));

    // Retry: the grid is filled again once the cause is gone.
    responder.Reset();
    // The callback creates the table before the second attempt, which then finds two rows: 3 grid
    // rows with the header.
    responder.Answer(ErrorResponder::Retry, [this] {
        DirectCatalog(path_).Exec("CREATE TABLE KX_LATER (NAME VARCHAR(8)); INSERT INTO KX_LATER VALUES ('A'), ('B')");
    });
    const std::optional<FieldInfos> columns = modGrid::PopulateGrid(&grid, *db_, later);
    QCOMPARE(responder.Errors().size(), 1);
    QVERIFY(columns && columns->size() == 1);
    QCOMPARE(Headers(grid), QStringList({"<Name"}));
    QCOMPARE(grid.Rows(), 3);
    QCOMPARE(grid.TextMatrix(2, 0), QStringLiteral("B"));
    // The catalog is shared, so the table is taken out again.
    DirectCatalog(path_).Exec("DROP TABLE KX_LATER");
}

void tst_modGrid::helpers_data()
{
    QTest::addColumn<QString>("helper");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result");

    // NextCell on a grid of 3 data rows and 3 columns: the cursor cells entered, in order.
    QTest::newRow("next cell in the row") << "NextCell" << "1,0" << "1,1";
    // Two cells are entered because the column changes first and the row after it: 2,2 to 2,0,
    // then to 3,0.
    QTest::newRow("last column of a middle row") << "NextCell" << "2,2" << "2,0 3,0";
    // Past the last row the cursor wraps to row 1, not to the header in row 0.
    QTest::newRow("last cell of the last row") << "NextCell" << "3,2" << "3,0 1,0";
    QTest::newRow("from the header row") << "NextCell" << "0,2" << "0,0 1,0";
    QTest::newRow("previous cell in the row") << "PreviousCell" << "1,1" << "1,0";
    QTest::newRow("first column of a middle row") << "PreviousCell" << "2,0" << "2,2 1,2";
    // Going back wraps the other way: to the last column of the same row, then from row 1 to the
    // last row.
    QTest::newRow("first cell of the first row") << "PreviousCell" << "1,0" << "1,2 3,2";
    QTest::newRow("YesNo 1") << "YesNo" << "1" << "Yes";
    QTest::newRow("YesNo 0") << "YesNo" << "0" << "No";
    // Only 1 counts as yes; other non-zero numbers give "No".
    QTest::newRow("YesNo -1") << "YesNo" << "-1" << "No";
    QTest::newRow("YesNo 2") << "YesNo" << "2" << "No";
    QTest::newRow("IsYes yes") << "IsYes" << "yes" << "1";
    QTest::newRow("IsYes True") << "IsYes" << "True" << "1";
    QTest::newRow("IsYes oN") << "IsYes" << "oN" << "1";
    // Letter case is ignored but spaces are not trimmed, so a padded word is no match.
    QTest::newRow("IsYes leading space") << "IsYes" << " YES" << "0";
    QTest::newRow("IsYes trailing space") << "IsYes" << "YES " << "0";
    QTest::newRow("IsYes single letter") << "IsYes" << "Y" << "0";
    QTest::newRow("IsYes digit") << "IsYes" << "1" << "0";
    QTest::newRow("IsYes No") << "IsYes" << "No" << "0";
    QTest::newRow("IsYes empty") << "IsYes" << "" << "0";
}

void tst_modGrid::helpers()
{
    QFETCH(QString, helper);
    QFETCH(QString, input);
    QFETCH(QString, result);

    if (helper == QLatin1String("YesNo")) {
        QCOMPARE(modGrid::YesNo(input.toInt()), result);
    } else if (helper == QLatin1String("IsYes")) {
        QCOMPARE(modGrid::IsYes(input), result.toInt());
    } else {
        // Reached for NextCell and PreviousCell, whose input is "row,column". The grid has 4 rows
        // with its header, hence 3 of data.
        FlexGrid grid;
        grid.SetFormatString(QStringLiteral("<A|<B|>C"));
        grid.SetRows(4);
        grid.SetRow(input.section(',', 0, 0).toInt());
        grid.SetCol(input.section(',', 1, 1).toInt());
        QStringList entered;
        // Connected only after the cursor is placed, so the starting position is not recorded.
        connect(&grid, &FlexGrid::EnterCell, &grid,
                [&] { entered << QStringLiteral("%1,%2").arg(grid.Row()).arg(grid.Col()); });
        if (helper == QLatin1String("PreviousCell"))
            modGrid::PreviousCell(&grid);
        else
            modGrid::NextCell(&grid);
        QCOMPARE(entered.join(' '), result);
    }
}

void tst_modGrid::headerIsRowZero()
{
    FlexGrid grid;
    grid.resize(400, 200);
    grid.SetFormatString(QStringLiteral("<Name|>Size"));
    grid.SetRows(3);
    QCOMPARE(grid.rowCount(), 2);
    grid.SetTextMatrix(2, 1, QStringLiteral("12"));
    QCOMPARE(grid.item(1, 1)->text(), QStringLiteral("12"));
    QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Size"));
    // With 3 rows and 2 columns the valid indexes end at 2 and 1; one beyond raises an error
    // instead of being clamped.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, grid.SetRow(3));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, grid.SetCol(2));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, grid.TextMatrix(3, 0));

    // The user's move of the cursor is reported in the grid's own numbering.
    int entered = 0;
    connect(&grid, &FlexGrid::EnterCell, &grid, [&] { ++entered; });
    // Qt's row 1 is the grid's row 2. Row and column change together here, so one EnterCell is
    // expected, unlike SetRow followed by SetCol.
    grid.setCurrentCell(1, 1);
    QCOMPARE(grid.Row(), 2);
    QCOMPARE(grid.Col(), 1);
    QCOMPARE(grid.Text(), QStringLiteral("12"));
    QCOMPARE(entered, 1);
    grid.SetRow(1);
    QCOMPARE(grid.currentRow(), 0);
    QCOMPARE(entered, 2);
    const QRect cell = grid.CellRect();
    QVERIFY(grid.rect().contains(cell));
    // The rectangle is relative to the whole grid, header included, so even the first data row
    // starts below the header.
    QVERIFY(cell.top() >= grid.horizontalHeader()->height());
    // Removing the row under the cursor sends it to the header, and that counts as a third move.
    grid.SetRows(1);
    QCOMPARE(grid.Row(), 0);
    QCOMPARE(entered, 3);
}

// The moc output is included after this because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
KX_TEST_MAIN(tst_modGrid)
#include "tst_modGrid.moc"
