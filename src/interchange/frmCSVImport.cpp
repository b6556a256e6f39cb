#include "interchange/frmCSVImport.h"

#include "core/Connections.h"
#include "core/dao/Database.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "interchange/CatalogFileDialog.h"
#include "interchange/InterchangePanes.h"
#include "interchange/frmCSVValidate.h"
#include "shell/PaneRegistry.h"
#include "shell/panes/PaneLook.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

frmCSVImport::frmCSVImport(QWidget *parent) : Pane(QStringLiteral("frmCSVImport"), parent)
{
    titleBar_ = new PaneTitleBar(this, QStringLiteral("picTitlebar"), QStringLiteral("lblTitle"),
                                 QStringLiteral("Import Catalog"));
    cmdAction_ = new QPushButton(QStringLiteral("&Import"), this);
    cmdAction_->setObjectName(QStringLiteral("cmdAction"));
    cmdAction_->setDefault(true);
    connect(cmdAction_, &QPushButton::clicked, this, &frmCSVImport::cmdAction_Click);
    const QString routine = QStringLiteral("frmCSVImport.Form_Load");
    ProcedureScope scope(routine);
    StandardHandler::RunStep(routine, [&] { modGUI::ApplyPaneStyle(this); });
}

void frmCSVImport::Register()
{
    PaneRegistry::Register<frmCSVImport>(QStringLiteral("frmCSVImport"),
                                         {.displayValues = 1, .editValues = -1, .toolbar = {}});
}

QLabel *frmCSVImport::lblTitle(int index) const { return titleBar_->Label(index); }

int frmCSVImport::Display(const QStringList &values)
{
    const QString routine = QStringLiteral("frmCSVImport.Display");
    ProcedureScope scope(routine);
    const QString dsn = values.value(0);
    const QString opened = InterchangePanes::OpenDataSource(routine, dsn, Router());
    if (opened.isEmpty())
        return -1;
    dsn_ = opened;
    show();
    update();
    InterchangePanes::ShowConnected(dsn_);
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
    if (path.isEmpty())
        return;
    StandardHandler::RunStep(routine, [&] { frmCSVValidate::Validate(dsn_, path, window()); });
}

void frmCSVImport::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdAction_Click();
        return;
    }
    Pane::keyPressEvent(event);
}

void frmCSVImport::resizeEvent(QResizeEvent *event)
{
    Pane::resizeEvent(event);
    modGUI::EnforceMinimumSize(this);
    titleBar_->setGeometry(0, 0, width(), PaneTitleBar::Height);
    lblTitle(0)->resize(std::max(0, width() - lblTitle(0)->x()), lblTitle(0)->height());
    lblTitle(1)->resize(lblTitle(0)->size());
    body_.LayOut(width(), 40);
    cmdAction_->setGeometry(16, PaneTitleBar::Height + 60, 120, 28);
}
