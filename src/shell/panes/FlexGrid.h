#pragma once

#include <QList>
#include <QStringList>
#include <QTableWidget>
#include <functional>

// The grid of the grid panes, counted the way the panes count it: row 0 is
// the header, data rows run from 1 to Rows() - 1, columns from 0 to
// Cols() - 1. This class is the one place where that numbering meets the
// table widget's own (header apart, data from row 0). The cursor (Row, Col)
// may rest on the header row; every change of it, by code or by the user,
// raises EnterCell. The panes edit cells with editors of their own, so the
// table itself takes no input; the keys typed on it and the letters an
// input method composes on it are its owner's to act on.
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget *parent = nullptr);

    int Rows() const;
    // At least 1 (the header row).
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);

    int Row() const { return row_; }
    // A row outside 0 to Rows() - 1 raises "Invalid Row value".
    void SetRow(int row);
    int Col() const { return col_; }
    // A column outside 0 to Cols() - 1 raises "Invalid Col value".
    void SetCol(int col);

    // The cursor cell's text.
    QString Text() const { return TextMatrix(row_, col_); }
    void SetText(const QString &text) { SetTextMatrix(row_, col_, text); }
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);

    // Replaces every data row with rows rows, the text of each cell (rows
    // and columns counted from 0) given by text, as SetTextMatrix would
    // write them cell by cell. text is asked row after row, each row's
    // cells from left to right, so that a caller may hand over rows it
    // walks through once. The cursor stays where SetRows leaves it.
    void SetDataRows(int rows, const std::function<QString(int row, int col)> &text);

    // The column layout: entries separated by "|", each "<" (left) or ">"
    // (right) followed by the header text. Sets the number of columns. A
    // column is widened to show its header text whole.
    void SetFormatString(const QString &format);
    Qt::Alignment ColAlignment(int col) const;

    // Sizes every column to its header and cells, none wider than
    // MaxFittedWidth; the last column takes whatever width is left, and the
    // user may still resize any of them.
    void FitColumns();
    static constexpr int MaxFittedWidth = 320;

    // Where the cursor cell is, in the grid's own coordinates: an in-cell
    // editor is placed there.
    QRect CellRect() const;

signals:
    void EnterCell();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void CheckCell(int row, int col) const;
    QTableWidgetItem *NewCell(const QString &text, int col) const;
    int FittedCellWidth(int col) const;
    void FitHeader(int col);
    void MoveCursor(int row, int col);
    void ShowCursor();
    void UserMovedCursor(int tableRow, int tableCol);

    int row_ = 0;
    int col_ = 0;
    QList<Qt::Alignment> alignments_;
    bool showingCursor_ = false;
};
