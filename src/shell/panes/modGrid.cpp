#include "shell/panes/modGrid.h"

#include "core/dao/Database.h"
#include "core/dao/FieldType.h"
#include "core/errors/StandardHandler.h"
#include "shell/panes/FlexGrid.h"

namespace modGrid {

namespace {

FieldInfos Fill(FlexGrid *grid, Database &db, const QString &sql)
{
    Recordset rs = db.OpenRecordset(sql);
    QString format;
    for (const Recordset::Column &column : rs.Columns())
        format += (FieldType::IsText(column.type) ? QStringLiteral("|<") : QStringLiteral("|>")) +
                  HeaderText(column.name);
    grid->SetRows(1);
    grid->SetFormatString(format.mid(1));
    if (rs.EOF_() || grid->Cols() == 0) {
        grid->FitColumns();
        return rs.Columns();
    }
    // The snapshot holds every record already, so the rows are added at
    // once, straight from it, and the cursor is moved once, to the last
    // cell of the last row, where writing row after row would have left
    // it: a grid grown one row at a time with the cursor stepping through
    // every cell spends most of its time on the table keeping up with the
    // steps.
    int current = 0;
    grid->SetDataRows(rs.RecordCount(), [&](int row, int col) {
        for (; current < row; ++current)
            rs.MoveNext();
        if (col >= rs.FieldCount())
            return QString();
        const QVariant &value = rs.Value(col);
        return value.isValid() ? value.toString() : QString();
    });
    grid->FitColumns();
    grid->SetRow(grid->Rows() - 1);
    grid->SetCol(grid->Cols() - 1);
    return rs.Columns();
}

}

std::optional<FieldInfos> PopulateGrid(FlexGrid *grid, Database &db, const QString &sql)
{
    std::optional<FieldInfos> columns;
    StandardHandler::RunStep(QStringLiteral("modGrid.PopulateGrid"), sql, [&] { columns = Fill(grid, db, sql); });
    return columns;
}

void NextCell(FlexGrid *grid)
{
    if (grid->Col() < grid->Cols() - 1) {
        grid->SetCol(grid->Col() + 1);
        return;
    }
    grid->SetCol(0);
    grid->SetRow(grid->Row() < grid->Rows() - 1 ? grid->Row() + 1 : 1);
}

void PreviousCell(FlexGrid *grid)
{
    if (grid->Col() > 0) {
        grid->SetCol(grid->Col() - 1);
        return;
    }
    grid->SetCol(grid->Cols() - 1);
    grid->SetRow(grid->Row() > 1 ? grid->Row() - 1 : grid->Rows() - 1);
}

QString YesNo(int value) { return value == 1 ? QStringLiteral("Yes") : QStringLiteral("No"); }

int IsYes(const QString &text)
{
    const QString word = text.toUpper();
    return word == QLatin1String("YES") || word == QLatin1String("TRUE") || word == QLatin1String("ON") ? 1 : 0;
}

QString HeaderText(const QString &columnName)
{
    QString header = columnName;
    header.replace(QLatin1Char('_'), QLatin1Char(' '));
    bool wordStart = true;
    for (QChar &character : header) {
        character = wordStart ? character.toUpper() : character.toLower();
        wordStart = character == QLatin1Char(' ');
    }
    return header;
}

QString ColumnName(const QString &headerText)
{
    QString column = headerText;
    column.replace(QLatin1Char(' '), QLatin1Char('_'));
    return column.toUpper();
}

}
