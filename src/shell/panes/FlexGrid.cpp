#include "shell/panes/FlexGrid.h"

#include "shell/panes/FlexGridCell.h"

#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>

namespace {
// The header is row 0 of the grid; the table widget counts data from 0.
constexpr int HeaderRows = 1;

int TableRow(int gridRow) { return gridRow - HeaderRows; }
// Rows read to size a column to its contents.
constexpr int FittedRows = 200;
}

FlexGrid::FlexGrid(QWidget *parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    // A long grid is measured on its first rows only.
    horizontalHeader()->setResizeContentsPrecision(FittedRows);
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { UserMovedCursor(row, col); });
    setAttribute(Qt::WA_InputMethodEnabled);
}

// The view stops taking input methods whenever its current cell changes
// and whenever it gains the focus, as it opens no editor of its own; the
// letters they compose are typed keys all the same. The focus comes back
// without a move of the cursor when the user clicks the cell that is
// already current, such as the first cell of a grid just shown.
void FlexGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableWidget::currentChanged(current, previous);
    setAttribute(Qt::WA_InputMethodEnabled);
}

void FlexGrid::focusInEvent(QFocusEvent *event)
{
    QTableWidget::focusInEvent(event);
    setAttribute(Qt::WA_InputMethodEnabled);
}

int FlexGrid::Rows() const { return rowCount() + HeaderRows; }

void FlexGrid::SetRows(int rows)
{
    if (rows < HeaderRows)
        ProgramError::Raise(ProgramError::InvalidRowValue);
    showingCursor_ = true;
    setRowCount(TableRow(rows));
    showingCursor_ = false;
    MoveCursor(std::min(row_, rows - 1), col_);
}

int FlexGrid::Cols() const { return columnCount(); }

void FlexGrid::SetCols(int cols)
{
    if (cols < 0)
        ProgramError::Raise(ProgramError::InvalidColValue);
    showingCursor_ = true;
    setColumnCount(cols);
    showingCursor_ = false;
    alignments_.resize(cols, Qt::AlignLeft);
    MoveCursor(row_, std::max(0, std::min(col_, cols - 1)));
}

void FlexGrid::SetRow(int row)
{
    if (row < 0 || row >= Rows())
        ProgramError::Raise(ProgramError::InvalidRowValue);
    MoveCursor(row, col_);
}

void FlexGrid::SetCol(int col)
{
    if (col < 0 || col >= Cols())
        ProgramError::Raise(ProgramError::InvalidColValue);
    MoveCursor(row_, col);
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    CheckCell(row, col);
    const QTableWidgetItem *cell = row < HeaderRows ? horizontalHeaderItem(col) : item(TableRow(row), col);
    return cell ? cell->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString &text)
{
    CheckCell(row, col);
    const Qt::Alignment alignment = alignments_.value(col, Qt::AlignLeft) | Qt::AlignVCenter;
    if (row < HeaderRows) {
        auto *header = new QTableWidgetItem(text);
        header->setTextAlignment(alignment);
        setHorizontalHeaderItem(col, header);
        FitHeader(col);
        return;
    }
    if (QTableWidgetItem *cell = item(TableRow(row), col)) {
        cell->setText(text);
        return;
    }
    setItem(TableRow(row), col, NewCell(text, col));
}

void FlexGrid::SetDataRows(int rows, const std::function<QString(int row, int col)> &text)
{
    SetRows(HeaderRows);
    SetRows(HeaderRows + rows);
    // The cells are new to a view that has painted none of them: a report
    // per cell would only make the view look up and invalidate each cell's
    // place once per cell, so the view hears of the whole fill once.
    setUpdatesEnabled(false);
    {
        const QSignalBlocker quietModel(model());
        const int cols = Cols();
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col)
                setItem(row, col, NewCell(text(row, col), col));
        }
    }
    setUpdatesEnabled(true);
    viewport()->update();
}

// A new cell is made whole before the table takes it, so that the table
// reports it changed once and not once per property.
QTableWidgetItem *FlexGrid::NewCell(const QString &text, int col) const
{
    return new FlexGridCell(text, alignments_.value(col, Qt::AlignLeft) | Qt::AlignVCenter);
}

void FlexGrid::SetFormatString(const QString &format)
{
    const QStringList entries = format.split(QLatin1Char('|'));
    SetCols(static_cast<int>(entries.size()));
    for (int col = 0; col < entries.size(); ++col) {
        QString header = entries[col];
        Qt::Alignment alignment = Qt::AlignLeft;
        if (header.startsWith(QLatin1Char('>'))) {
            alignment = Qt::AlignRight;
            header.remove(0, 1);
        } else if (header.startsWith(QLatin1Char('<'))) {
            header.remove(0, 1);
        }
        alignments_[col] = alignment;
        SetTextMatrix(0, col, header);
        for (int row = HeaderRows; row < Rows(); ++row) {
            if (QTableWidgetItem *cell = item(TableRow(row), col))
                cell->setTextAlignment(alignment | Qt::AlignVCenter);
        }
    }
}

Qt::Alignment FlexGrid::ColAlignment(int col) const
{
    CheckCell(0, col);
    return alignments_[col];
}

QRect FlexGrid::CellRect() const
{
    if (row_ < HeaderRows) {
        const QHeaderView *header = horizontalHeader();
        return QRect(header->mapTo(this, QPoint(header->sectionViewportPosition(col_), 0)),
                     QSize(header->sectionSize(col_), header->height()));
    }
    const QRect cell = visualRect(model()->index(TableRow(row_), col_));
    return cell.translated(viewport()->mapTo(this, QPoint(0, 0)));
}

void FlexGrid::FitColumns()
{
    QHeaderView *header = horizontalHeader();
    for (int col = 0; col < Cols(); ++col) {
        const int caption = header->sectionSizeHint(col);
        const int contents = std::max(caption, FittedCellWidth(col));
        header->resizeSection(col, std::min(contents, std::max(MaxFittedWidth, caption)));
    }
}

// Every cell is plain text in the grid's own font, so one set of font
// metrics and the style's text margins give the width the item delegate
// would ask for, without building a style option per cell.
int FlexGrid::FittedCellWidth(int col) const
{
    const int rows = std::min(rowCount(), FittedRows);
    if (rows == 0)
        return 0;
    const QFontMetrics metrics(font());
    // A column repeats its texts (a type, a count, an empty remark), and
    // measuring a text lays it out: each text is measured once.
    QHash<QString, int> measured;
    const auto width = [&](const QString &line) {
        const auto known = measured.constFind(line);
        if (known != measured.cend())
            return *known;
        const int advance = metrics.horizontalAdvance(line);
        measured.insert(line, advance);
        return advance;
    };
    int widest = 0;
    for (int row = 0; row < rows; ++row) {
        const QTableWidgetItem *cell = item(row, col);
        if (!cell)
            continue;
        const QString text = cell->text();
        if (!text.contains(QLatin1Char('\n'))) {
            widest = std::max(widest, width(text));
            continue;
        }
        for (const QString &line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, width(line));
    }
    const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return widest + 2 * textMargin + (showGrid() ? 1 : 0);
}

// A header cut to the column's width loses the start of a right-aligned
// caption ("olumn Number"), which reads as a view scrolled off its first
// column: a column is never narrower than its caption.
void FlexGrid::FitHeader(int col)
{
    QHeaderView *header = horizontalHeader();
    const int needed = header->sectionSizeHint(col);
    if (header->sectionSize(col) < needed)
        header->resizeSection(col, needed);
}

void FlexGrid::CheckCell(int row, int col) const
{
    if (row < 0 || row >= Rows())
        ProgramError::Raise(ProgramError::InvalidRowValue);
    if (col < 0 || col >= Cols())
        ProgramError::Raise(ProgramError::InvalidColValue);
}

void FlexGrid::MoveCursor(int row, int col)
{
    const bool moved = row != row_ || col != col_;
    row_ = row;
    col_ = col;
    ShowCursor();
    if (moved)
        emit EnterCell();
}

void FlexGrid::ShowCursor()
{
    showingCursor_ = true;
    if (row_ >= HeaderRows && col_ < Cols())
        setCurrentCell(TableRow(row_), col_);
    else
        setCurrentIndex(QModelIndex());
    showingCursor_ = false;
}

void FlexGrid::UserMovedCursor(int tableRow, int tableCol)
{
    if (showingCursor_ || tableRow < 0 || tableCol < 0)
        return;
    MoveCursor(tableRow + HeaderRows, tableCol);
}
