/*
 * Turns a press of the Import button, or of Return or Enter on the pane, into a file choice
 * followed by the modal validation window. Display has to open the data source first, because the
 * command passes Dsn() on and the window looks the connection up by that name.
 */
#include "interchange/frmCSVImport.h"

#include "core/Connections.h"
#include "core/dao/Database.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "interchange/CatalogFileDialog.h"
#include "interchange/DataSourceOpening.h"
#include "interchange/frmCSVValidate.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/panes/PaneLook.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

frmCSVImport::frmCSVImport(QWidget *parent)
    : CatalogFilePane(QStringLiteral("frmCSVImport"), QStringLiteral("Import Catalog"), QStringLiteral("&Import"), parent)
{
    // Qt lets a default button answer Enter only inside a dialog, so keyPressEvent covers the key
    // for the pane itself.
    cmdAction()->setDefault(true);
}

void frmCSVImport::Register()
{
    PaneRegistry::Register<frmCSVImport>(QStringLiteral("frmCSVImport"),
                                         {.displayValues = 1, .editValues = -1, .toolbar = {}});
}

int frmCSVImport::Display(const QStringList &values)
{
    const QString routine = QStringLiteral("frmCSVImport.Display");
    ProcedureScope scope(routine);
    if (!Open(routine, values))
        return -1;
    ShowConnected();
    return 0;
}

// The command keeps no entry of its own on the error stack; a failure that
// the user ignores goes on with the next step.
void frmCSVImport::cmdAction_Click()
{
    const QString routine = QStringLiteral("frmCSVImport.cmdAction_Click");
    CatalogFileDialog::Request request;
    request.mode = CatalogFileDialog::Mode::Open;
    request.title = QStringLiteral("Select the CSV file to import...");
    request.filter = QStringLiteral("Text File (*.txt) (*.txt);;CSV File (*.csv) (*.csv);;All Files (*.*) (*)");
    request.defaultSuffix = QStringLiteral("txt");
    QString path;
    StandardHandler::RunStep(routine, [&] { path = CatalogFileDialog::Choose(this, request); });
    // The path is empty when the dialog gave none and also when its step failed and was ignored;
    // neither opens the validation window.
    if (path.isEmpty())
        return;
    // Returns only once the modal window has closed.
    StandardHandler::RunStep(routine, [&] { frmCSVValidate::Validate(Dsn(), path, window()); });
}

void frmCSVImport::keyPressEvent(QKeyEvent *event)
{
    // Qt reports the main key and the keypad key separately.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdAction_Click();
        return;
    }
    Pane::keyPressEvent(event);
}
