/*
 * Runs the modal renumbering of one file's fields on top of ReorderDialog, which holds the list
 * and the connection. PrepareValues checks the incoming values and hands them to Prepare, which
 * stores the file name and starts the dialog; NamesQuery turns the state of a toggle into a sort
 * order. On OK the list order goes to FieldSql::RenumberFields, with the status line fed through a
 * callback.
 */
#include "editors/files/frmFieldReorder.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/catalog/FieldSql.h"
#include "core/errors/CallStack.h"
#include "core/errors/Prompt.h"
#include "gui/CMouseSleeper.h"
#include "shell/kit/PaneRegistry.h"

#include <QCheckBox>
#include <QDialog>

frmFieldReorder::frmFieldReorder(QWidget *parent)
    : ReorderDialog(QStringLiteral("frmFieldReorder"),
                    {.caption = QStringLiteral("Reorder Fields"),
                     .prompt = QStringLiteral("Fields:"),
                     .listName = QStringLiteral("lstField"),
                     .listToolTip = QString(),
                     .offsetName = QStringLiteral("chkSortOffset"),
                     .offsetToolTip = QStringLiteral("Order by Offset"),
                     .upToolTip = QString(),
                     .downToolTip = QString(),
                     .savesPosition = false},
                    parent)
{
}

void frmFieldReorder::Register()
{
    PaneRegistry::Register<frmFieldReorder>(QStringLiteral("frmFieldReorder"), {.displayValues = 2, .editValues = -1, .toolbar = QString()});
}

bool frmFieldReorder::PrepareValues(const QStringList &values)
{
    // The data source comes first, then the file; a shorter list is refused before Prepare runs.
    return values.size() >= 2 && Prepare(values.at(0), values.at(1));
}

bool frmFieldReorder::Prepare(const QString &dsn, const QString &file)
{
    // Stored before Begin, so that a names query made while the dialog fills already has its file.
    fileName_ = file;
    return Begin(dsn);
}

QString frmFieldReorder::NamesQuery(Toggle toggle, bool checked) const
{
    FieldSql::ListOrder order = FieldSql::ListOrder::Number;
    // A toggle that is switched off, whichever it is, falls back to field number order.
    if (checked)
        order = toggle == Toggle::Alpha ? FieldSql::ListOrder::Name : FieldSql::ListOrder::Offset;
    return FieldSql::FieldNamesQuery(fileName_, order);
}

// All the numbers or none: a failure part way would leave the file with
// two fields of one number. The status line names each field as it is
// written, at a person's pace.
void frmFieldReorder::cmdOK_Click()
{
    const QString routine = Routine(QStringLiteral("cmdOK_Click"));
    ProcedureScope scope(routine);
    // Stays false without a connection, so the completion message needs a renumbering that
    // reported success.
    bool stood = false;
    {
        // The inner block ends the hourglass before the message box opens.
        CMouseSleeper hourglass;
        if (CConnection *connection = Connection()) {
            const auto status = [this](const QString &field) {
                if (Router())
                    Router()->LoopStatus(QStringLiteral("Reording Field '") + field + QStringLiteral("'"));
            };
            stood = FieldSql::RenumberFields(connection->db(), routine, fileName_, Names(), status);
        }
    }
    if (stood)
        Prompt::Current().MsgBox(QStringLiteral("Field re-ordering complete"), Prompt::OkOnly, Prompt::Information,
                                 AppInfo::Title());
    dialog()->accept();
}
