/*
 * Lets the user arrange a table's columns in a list and then renumbers them in the catalog in that
 * order. The general ReorderDialog runs the list and its toggles; this class supplies the query
 * for the names and the work of the OK button. Prepare must come first, because it sets the
 * database and table that both of these use.
 */
#include "editors/columns/frmColumnReorder.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/catalog/ColumnReorderSql.h"
#include "core/errors/CallStack.h"
#include "core/errors/Prompt.h"
#include "gui/CMouseSleeper.h"
#include "shell/kit/PaneRegistry.h"

#include <QCheckBox>
#include <QDialog>

frmColumnReorder::frmColumnReorder(QWidget *parent)
    : ReorderDialog(QStringLiteral("frmColumnReorder"),
                    {.caption = QStringLiteral("Reorder Columns"),
                     .prompt = QStringLiteral("&Columns:"),
                     .listName = QStringLiteral("lstColumn"),
                     .listToolTip = QStringLiteral("List of Columns in this Table"),
                     .offsetName = QStringLiteral("chkOffset"),
                     .offsetToolTip = QStringLiteral("Offset Sort"),
                     .upToolTip = QStringLiteral("Move selected column up"),
                     .downToolTip = QStringLiteral("Move selected column Down"),
                     .savesPosition = true},
                    parent)
{
}

void frmColumnReorder::Register()
{
    PaneRegistry::Register<frmColumnReorder>(QStringLiteral("frmColumnReorder"),
                                             {.displayValues = 3, .editValues = -1, .toolbar = QString()});
}

// The size is tested before the values are read, since QStringList::at requires a valid index.
// Values beyond the third are ignored.
bool frmColumnReorder::PrepareValues(const QStringList &values)
{
    return values.size() >= 3 && Prepare(values.at(0), values.at(1), values.at(2));
}

// Both names are stored before Begin, so that NamesQuery finds them as soon as the list is filled.
bool frmColumnReorder::Prepare(const QString &dsn, const QString &database, const QString &table)
{
    databaseName_ = database;
    tableName_ = table;
    return Begin(dsn);
}

// Clearing the offset toggle lists by offset, highest first, rather than
// in the opening order.
QString frmColumnReorder::NamesQuery(Toggle toggle, bool checked) const
{
    using ColumnReorderSql::ListOrder;
    ListOrder order = checked ? ListOrder::Name : ListOrder::NumberDescending;
    if (toggle == Toggle::Offset)
        order = checked ? ListOrder::Offset : ListOrder::OffsetDescending;
    return ColumnReorderSql::ColumnNamesQuery(databaseName_, tableName_, order);
}

// After a failure the columns keep the numbers they had and no completion
// is claimed; either way the columns grid shows what the catalog holds.
void frmColumnReorder::cmdOK_Click()
{
    const QString routine = Routine(QStringLiteral("cmdOK_Click"));
    ProcedureScope scope(routine);
    CConnection *connection = Connection();
    // Without a connection the dialog closes as rejected, with nothing renumbered and the grid
    // left as it is.
    if (!connection) {
        dialog()->reject();
        return;
    }
    bool stood = false;
    {
        // The inner block ends the hourglass before the message box below appears.
        CMouseSleeper hourglass;
        stood = ColumnReorderSql::Renumber(connection->db(), routine, databaseName_, tableName_, Names(),
                                           [this](const QString &column) {
                                               if (Router())
                                                   Router()->LoopStatus(QStringLiteral("Re-ordering column ") + column);
                                           });
    }
    dialog()->hide();
    if (stood)
        Prompt::Current().MsgBox(QStringLiteral("Column re-ordering complete"), Prompt::OkOnly, Prompt::Information,
                                 AppInfo::Title());
    if (Router()) {
        Router()->Status(QStringLiteral("Ready"));
        Router()->PaneDisplay(QStringLiteral("frmColumns"), {DataSource(), databaseName_, tableName_});
    }
    // The dialog also closes as accepted when the renumbering failed, so this result is no sign of
    // success; only the completion message depends on it.
    dialog()->accept();
}
