#include "shell/panes/modGrid.h"

#include "core/dao/Database.h"
#include "core/dao/FieldType.h"
#include "core/errors/StandardHandler.h"
#include "shell/panes/FlexGrid.h"

namespace modGrid {

namespace {

void Fill(FlexGrid *grid, Database &db, const QString &sql)
{
    Recordset rs = db.OpenRecordset(sql);
    QString format;
    for (const Recordset::Column &column : rs.Columns())
        format += (FieldType::IsText(column.type) ? QStringLiteral("|<") : QStringLiteral("|>")) +
                  HeaderText(column.name);
    grid->SetRows(1);
    grid->SetFormatString(format.mid(1));
    for (; !rs.EOF_(); rs.MoveNext()) {
        grid->SetRows(grid->Rows() + 1);
        grid->SetRow(grid->Rows() - 1);
        grid->SetCol(0);
        // Each row is written from column 0 to the last; the cursor stays on
        // the last column rather than step past it.
        for (int col = 0; col < rs.FieldCount(); ++col) {
            if (col > 0)
                grid->SetCol(col);
            grid->SetText(rs.Fields(col).Text());
        }
    }
}

}

void PopulateGrid(FlexGrid *grid, Database &db, const QString &sql)
{
    StandardHandler::RunStep(QStringLiteral("modGrid.PopulateGrid"), sql, [&] { Fill(grid, db, sql); });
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
