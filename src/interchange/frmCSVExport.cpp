#include "interchange/frmCSVExport.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/dao/Database.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/CallStack.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "core/interchange/CatalogExport.h"
#include "core/interchange/CatalogText.h"
#include "gui/CMouseSleeper.h"
#include "interchange/CatalogFileDialog.h"
#include "interchange/DataSourceOpening.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/panes/PaneLook.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QLabel>
#include <QPushButton>

frmCSVExport::frmCSVExport(QWidget *parent)
    : CatalogFilePane(QStringLiteral("frmCSVExport"), QStringLiteral("Export Catalog"), QStringLiteral("&Export"), parent)
{
}

void frmCSVExport::Register()
{
    PaneRegistry::Register<frmCSVExport>(QStringLiteral("frmCSVExport"),
                                         {.displayValues = 1, .editValues = -1, .toolbar = {}});
}

int frmCSVExport::Display(const QStringList &values)
{
    const QString routine = QStringLiteral("frmCSVExport.Display");
    ProcedureScope scope(routine);
    if (!Open(routine, values))
        return -1;
    lblTitle(0)->setText(QStringLiteral("Export Datasource '") + values.value(0) +
                         QStringLiteral("' Catalog to File."));
    lblTitle_Change(0);
    ShowConnected();
    return 0;
}

void frmCSVExport::tbr_ButtonClick(QAction *button)
{
    if (button && button->objectName() == QLatin1String("Export"))
        Export();
}

void frmCSVExport::cmdAction_Click() { Export(); }

void frmCSVExport::Status(const QString &text)
{
    if (Router())
        Router()->Status(text);
}

void frmCSVExport::AccessProblem(const QString &path)
{
    Status(QStringLiteral("Ready"));
    Prompt::Current().MsgBox(QStringLiteral("There was an access problem writing to the file '") + path +
                                 QStringLiteral(".\r\nThis may be a read-only device?"),
                             Prompt::OkOnly, Prompt::Information, AppInfo::Title());
}

// A block whose query the user chose to ignore, or a write that failed,
// ends the export: a file missing a block must not be announced as the
// exported catalog. The file is written aside and put in place only when
// complete, so a failed export leaves an earlier file as it was; it holds
// passwords, so only its owner may read it.
void frmCSVExport::Export()
{
    if (exporting_)
        return;
    const QString routine = QStringLiteral("frmCSVExport.Export");
    ProcedureScope scope(routine);
    CatalogFileDialog::Request request;
    request.mode = CatalogFileDialog::Mode::Save;
    request.title = QStringLiteral("Please select a filename to export the catalog to...");
    request.filter = QStringLiteral("Text File(*.TXT) (*.txt);;Comma Seperated Values (*.CSV) (*.csv);;All Files (*.*) (*)");
    request.defaultSuffix = QStringLiteral("txt");
    request.fileName = fileName_;
    const QString path = CatalogFileDialog::Choose(this, request);
    if (path.isEmpty()) {
        Status(QStringLiteral("Ready"));
        return;
    }
    fileName_ = path;
    exporting_ = true;
    struct Ended {
        bool &exporting;
        ~Ended() { exporting = false; }
    } ended{exporting_};
    CMouseSleeper hourglass;

    CConnection *connection = nullptr;
    if (!StandardHandler::RunStep(routine, [&] {
            connection = Connections().Item(Dsn());
            if (!connection)
                ProgramError::Raise(ProgramError::ObjectNotSet);
        })) {
        Status(QStringLiteral("Ready"));
        return;
    }
    // The file would be put in place of whatever stands at the path: a
    // FIFO, a device or a directory is refused instead.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        AccessProblem(path);
        return;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        AccessProblem(path);
        return;
    }
    // The window keeps painting while a large catalog is written; input
    // waits until the export has ended.
    const auto paint = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    for (const CatalogText::Block &block : CatalogText::Blocks()) {
        Status(block.status);
        paint();
        // Rows are written as they are read: a retry after a row that could
        // not be read writes the block again from its start.
        const qint64 blockStart = file.pos();
        bool written = true;
        if (!StandardHandler::RunStep(QStringLiteral("frmCSVExport.WriteBlock"), CatalogExport::Query(block), [&] {
                written = file.pos() == blockStart || file.resize(blockStart);
                if (written)
                    written = CatalogExport::WriteBlock(connection->db(), file, block, paint, connection->Equality());
            })) {
            file.cancelWriting();
            Status(QStringLiteral("Ready"));
            return;
        }
        if (!written) {
            file.cancelWriting();
            AccessProblem(path);
            return;
        }
    }
    if (!file.commit()) {
        AccessProblem(path);
        return;
    }
    Status(QStringLiteral("Ready"));
    Prompt::Current().MsgBox(QStringLiteral("Catalog Exported"), Prompt::OkOnly, Prompt::Information,
                             AppInfo::Title());
}

void frmCSVExport::lblTitle_Change(int index)
{
    if (index == 0)
        lblTitle(1)->setText(lblTitle(0)->text());
}
