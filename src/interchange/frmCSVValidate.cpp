#include "interchange/frmCSVValidate.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/dao/Database.h"
#include "core/errors/PasswordMask.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "core/interchange/CatalogChecker.h"
#include "core/interchange/CatalogImport.h"
#include "core/interchange/CatalogKeys.h"
#include "core/interchange/CatalogLineBatches.h"
#include "core/interchange/CatalogTargetKeys.h"
#include "core/interchange/CatalogText.h"
#include "core/interchange/CatalogTextReader.h"
#include "core/modString.h"
#include "gui/clsFormMouseSleeper.h"
#include "shell/explorer/NodeKey.h"
#include "shell/explorer/TreeNavigation.h"
#include "shell/kit/PacedStatus.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace {

const QString Start = QStringLiteral("&Start");
const QString Stop = QStringLiteral("&Stop");
const QString Restart = QStringLiteral("&Restart");
const QString Halted = QStringLiteral("Validation halted - Click Restart to try again");
const QString NotImported = QStringLiteral("The CSV was not imported: nothing of it was written to the catalog.");
const QString NotTheFileValidated = QStringLiteral(
    "The CSV was not imported: %1. Nothing of it was written to the catalog; validate it again to import it.");
const QString NotImportedSomeMayStand =
    QStringLiteral("The CSV was not imported: the data source ended the transaction by itself before the import was "
                   "done, and the lines after that point may have been written to the catalog one by one.");

// The images of the error list, keyed as the rows name them.
QIcon ListImage(const QString &key)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    if (key == QLatin1String("Error")) {
        painter.setBrush(QColor(200, 30, 30));
        painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        painter.drawLine(QPointF(5, 5), QPointF(11, 11));
        painter.drawLine(QPointF(11, 5), QPointF(5, 11));
    } else if (key == QLatin1String("Warning")) {
        QPainterPath triangle;
        triangle.moveTo(8, 0.5);
        triangle.lineTo(15.5, 15);
        triangle.lineTo(0.5, 15);
        triangle.closeSubpath();
        painter.fillPath(triangle, QColor(230, 180, 20));
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(QPointF(8, 5), QPointF(8, 10));
        painter.drawPoint(QPointF(8, 13));
    } else {
        painter.setBrush(QColor(40, 150, 50));
        painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        painter.drawLine(QPointF(4, 8), QPointF(7, 11));
        painter.drawLine(QPointF(7, 11), QPointF(12, 5));
    }
    return QIcon(pixmap);
}

// A whole file name as the caption shows it: from the last separator on.
QString FilePart(const QString &path)
{
    const qsizetype at = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return at < 0 ? path : path.mid(at);
}

// Lets the buttons' clicks through between two lines.
void Yield() { QCoreApplication::processEvents(); }

}

frmCSVValidate::frmCSVValidate(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCSVValidate"));
    setWindowTitle(QStringLiteral("Validate CSV"));
    setModal(true);

    auto *status = new QLabel(QStringLiteral("Status:"), this);
    status->setObjectName(QStringLiteral("lblPrompt(0)"));
    auto *progress = new QLabel(QStringLiteral("Progress:"), this);
    progress->setObjectName(QStringLiteral("lblPrompt(1)"));
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    pbrProgress_ = new QProgressBar(this);
    pbrProgress_->setObjectName(QStringLiteral("pbrProgress"));
    pbrProgress_->setRange(0, 1);
    pbrProgress_->setValue(0);
    pbrProgress_->setTextVisible(false);

    lvwErr_ = new QTreeWidget(this);
    lvwErr_->setObjectName(QStringLiteral("lvwErr"));
    lvwErr_->setRootIsDecorated(false);
    lvwErr_->setUniformRowHeights(true);
    lvwErr_->setHeaderLabels({QString(), QStringLiteral("Line"), QStringLiteral("Severity"), QStringLiteral("Type"),
                              QStringLiteral("Description")});
    lvwErr_->header()->resizeSection(0, 24);
    lvwErr_->header()->resizeSection(1, 50);
    lvwErr_->header()->resizeSection(2, 60);
    lvwErr_->header()->resizeSection(3, 70);

    cmdAction_ = new QPushButton(Start, this);
    cmdAction_->setObjectName(QStringLiteral("cmdAction"));
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdAction_, &QPushButton::clicked, this, &frmCSVValidate::cmdAction_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmCSVValidate::cmdCancel_Click);

    auto *grid = new QGridLayout;
    grid->addWidget(status, 0, 0);
    grid->addWidget(lblStatus_, 0, 1);
    grid->addWidget(progress, 1, 0);
    grid->addWidget(pbrProgress_, 1, 1);
    grid->setColumnStretch(1, 1);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("lin3D"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdAction_);
    buttons->addWidget(cmdCancel_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lvwErr_, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);
    resize(640, 420);
}

frmCSVValidate::~frmCSVValidate() = default;

bool frmCSVValidate::Validate(const QString &dsn, const QString &path, QWidget *owner)
{
    frmCSVValidate window(owner);
    if (!window.Prepare(dsn, path))
        return false;
    window.exec();
    return false;
}

bool frmCSVValidate::Prepare(const QString &dsn, const QString &path)
{
    connection_ = Connections().Item(dsn);
    if (!connection_)
        return false;
    path_ = path;
    setWindowTitle(QLatin1Char('"') + FilePart(path) + QStringLiteral("\" - Validating..."));
    SetStatus(QStringLiteral("Click Start to begin Validation Stage (Stage 1 of 2)"));
    pbrProgress_->setValue(0);
    SetAction(Start);
    cmdAction_->setEnabled(true);
    cmdCancel_->setEnabled(true);
    return true;
}

void frmCSVValidate::SetStatus(const QString &text)
{
    lblStatus_->setText(text);
    lblStatus_->repaint();
}

void frmCSVValidate::ShowLine(const QString &stage, int value, int count)
{
    pbrProgress_->setValue(value);
    SetStatus(stage + QStringLiteral(" Line %1 of %2").arg(value).arg(count));
}

void frmCSVValidate::ShowGathered()
{
    if (gathered_.isEmpty())
        return;
    const QIcon image = ListImage(QStringLiteral("Error"));
    QList<QTreeWidgetItem *> rows;
    rows.reserve(gathered_.size());
    for (const ErrorRow &error : std::as_const(gathered_)) {
        auto *row =
            new QTreeWidgetItem({QString(), QString::number(error.lineNo), error.severity, error.kind, error.text});
        row->setIcon(0, image);
        row->setData(0, Qt::UserRole, QStringLiteral("Error"));
        rows << row;
    }
    gathered_.clear();
    lvwErr_->addTopLevelItems(rows);
}

void frmCSVValidate::SetAction(const QString &caption)
{
    cmdAction_->setText(caption);
    cmdAction_->repaint();
}

// A click that comes in while a run is waiting between two lines can only
// stop it: a Start or Restart then would begin a run inside the run, so it
// is dropped.
void frmCSVValidate::cmdAction_Click()
{
    if (importing_ || !connection_)
        return;
    if (cmdAction_->text() == Stop) {
        Halt();
        return;
    }
    if (running_)
        return;
    Run();
    ReleaseCollections();
}

void frmCSVValidate::cmdCancel_Click()
{
    if (importing_)
        return;
    stop_ = true;
    Unload();
}

void frmCSVValidate::reject() { cmdCancel_Click(); }

// The errors found up to the halt are all listed.
void frmCSVValidate::Halt()
{
    stop_ = true;
    ShowGathered();
    SetAction(Restart);
    SetStatus(Halted);
    pbrProgress_->setValue(0);
}

void frmCSVValidate::Unload() { done(QDialog::Rejected); }

void frmCSVValidate::ReleaseCollections()
{
    checker_.reset();
    targetKeys_.reset();
    keys_.reset();
    source_.reset();
}

// The catalog's keys are read with each batch of lines, by the names the
// batch gives; here only what every line needs, the widths of the columns.
bool frmCSVValidate::ReadCatalog()
{
    return StandardHandler::RunStep(QStringLiteral("frmCSVValidate.ReadCurrentCatalog"), QString(), [&] {
        keys_->Clear();
        targetKeys_ = std::make_unique<CatalogTargetKeys>(connection_->db(), *keys_);
        checker_->SetWidths(CatalogWidths::Read(connection_->db()));
    });
}

void frmCSVValidate::Run()
{
    running_ = true;
    struct Ended {
        bool &running;
        ~Ended() { running = false; }
    } ended{running_};

    keys_ = std::make_unique<CatalogKeys>();
    CConnection &target = *connection_;
    checker_ = std::make_unique<CatalogChecker>(*keys_, target.LOCDTs(), target.SQLDTs(), [&target](const QString &name) {
        return CatalogChecker::IsValidDriverName(target.db(), name);
    });
    errorCount_ = 0;
    warningCount_ = 0;
    source_.reset();
    gathered_.clear();
    lvwErr_->clear();
    clsFormMouseSleeper hourglass(this);

    // What the user chose to ignore leaves the window ready for Restart.
    if (!ReadCatalog()) {
        Halt();
        return;
    }
    stop_ = false;
    SetAction(Stop);
    pbrProgress_->setValue(0);

    // The lines are counted for the progress bar before they are checked;
    // the reading that checks them stamps what it reads.
    int count = 0;
    if (!StandardHandler::RunStep(QStringLiteral("frmCSVValidate.cmdAction_Click"), path_, [&] {
            source_.emplace(CatalogTextReader::FromFile(path_, &stamp_));
            count = source_->CountLines();
        })) {
        Halt();
        return;
    }
    CatalogTextReader &reader = *source_;
    Yield();
    if (stop_)
        return;
    if (count == 0) {
        Prompt::Current().MsgBox(QStringLiteral("The CSV is empty"), Prompt::OkOnly, Prompt::Information,
                                 AppInfo::Title());
        SetAction(Restart);
        return;
    }

    pbrProgress_->setRange(0, count);
    const QString validating = QStringLiteral("Validating");
    {
        PacedStatus progress;
        CatalogLineBatches batches(reader, *targetKeys_);
        // A batch's keys are read from the catalog as its first line is
        // taken; a failure there, or in reading the file, halts the run
        // unless the user retries it.
        const auto nextLine = [&](const CatalogLineBatches::Line *&line) {
            if (StandardHandler::RunStep(QStringLiteral("frmCSVValidate.ReadCurrentCatalog"), path_,
                                         [&] { line = batches.Next(); }))
                return true;
            Halt();
            return false;
        };
        const CatalogLineBatches::Line *line = nullptr;
        for (int value = 1; !stop_ && nextLine(line) && line; ++value) {
            progress.Show([this, &validating, value, count] {
                ShowLine(validating, value, count);
                ShowGathered();
            });
            if (!CheckLine(line->record, line->text))
                break;
            emit LineDone(value);
            Yield();
        }
        // A halt has shown its own state, which the last line must not hide.
        if (stop_) {
            progress.Forget();
            return;
        }
    }
    ShowGathered();

    const int e = errorCount_;
    int w = warningCount_;
    QString summary;
    if (e > 0) {
        summary = QString::number(e) + modString::Plural(QStringLiteral(" error"), e);
        if (w > 0)
            summary += QStringLiteral(" and ") + QString::number(w) + modString::Plural(QStringLiteral(" warning"), w);
        summary += QStringLiteral(" found.  Correct the ") + modString::Plural(QStringLiteral("problem"), e) +
                   QStringLiteral(" and click Restart to retry.");
        SetAction(Restart);
    } else {
        summary = QStringLiteral("Validated with ") + QString::number(w) + modString::Plural(QStringLiteral(" warning"), w);
    }
    SetStatus(summary);
    if (e > 0)
        return;
    if (w > 0) {
        const int answer = Prompt::Current().MsgBox(
            QStringLiteral("This CSV has no errors, but has ") + QString::number(w) +
                modString::Plural(QStringLiteral(" warning"), w) + QStringLiteral(".\r\nDo you wish to import it?"),
            Prompt::YesNo, Prompt::Question, AppInfo::Title());
        if (answer != Prompt::Yes) {
            SetAction(Restart);
            return;
        }
        warningCount_ = 0;
    }
    Import();
}

// A check that cannot ask the data source halts the run unless the user
// retries it; false when the run must not go on.
bool frmCSVValidate::CheckLine(const CatalogText::Record &record, const QString &text)
{
    QList<CatalogText::Report> reports;
    // A failing check shows the line: its passwords hidden, whatever cuts it.
    // Nearly every check passes, so the line is masked only when shown.
    const auto shownLine = [&text] { return MaskCatalogTextLine(text); };
    const bool checked = StandardHandler::RunStep(QStringLiteral("frmCSVValidate.ValidateLine"), shownLine,
                                                  [&] { reports = checker_->ValidateRecord(record); });
    if (!checked) {
        Halt();
        return false;
    }
    for (const CatalogText::Report &report : reports) {
        if (stop_)
            break;
        switch (report.severity) {
        case CatalogText::Report::Error:
            AddError(report.lineNo, report.kind, report.text);
            break;
        case CatalogText::Report::Warning:
            AddWarning(report.lineNo, report.kind, report.text);
            break;
        case CatalogText::Report::Info:
            AddInfo(report.lineNo, report.kind, report.text);
            break;
        }
    }
    return true;
}

void frmCSVValidate::AddError(int lineNo, const QString &kind, const QString &text)
{
    ++errorCount_;
    gathered_.append({lineNo, QStringLiteral("ERR"), kind, MaskPasswords(text)});
    if (errorCount_ > ErrorLimit) {
        gathered_.append({lineNo, QStringLiteral("XXX"), QStringLiteral("?"),
                          QStringLiteral("Stopped validating after ") + QString::number(errorCount_) +
                              modString::Plural(QStringLiteral(" error"), errorCount_)});
        Halt();
    }
}

void frmCSVValidate::AddWarning(int, const QString &, const QString &) {}

void frmCSVValidate::AddInfo(int, const QString &, const QString &) {}

void frmCSVValidate::FileChanged(CatalogFileStamp::Change change, const QString &detail)
{
    QString reason = CatalogFileStamp::Reason(change);
    if (!detail.isEmpty())
        reason += QStringLiteral(" (") + detail + QLatin1Char(')');
    Prompt::Current().MsgBox(NotTheFileValidated.arg(reason), Prompt::OkOnly, Prompt::Exclamation, AppInfo::Title());
}

// Stage 2: the lines stage 1 checked, one row each, as one change, read
// again from the file, which must be the file stage 1 read: it is compared
// with stage 1's stamp as it is opened, and each block as it is read. A
// file that changed before stage 2 began leaves the window ready for
// Restart; once the import has begun, the window goes and the data
// source's node is read again either way, so that the tree shows what the
// catalog now holds.
void frmCSVValidate::Import()
{
    source_.reset();
    CatalogFileStamp::Change opened = CatalogFileStamp::Change::None;
    QString unreadable;
    try {
        source_.emplace(CatalogTextReader::FromFile(path_, &stamp_, CatalogTextReader::Stamping::Compare));
        opened = source_->Changed();
    } catch (const std::exception &error) {
        opened = CatalogFileStamp::Change::Unreadable;
        unreadable = StandardHandler::AsRuntimeError(error).Description();
    }
    if (opened != CatalogFileStamp::Change::None) {
        FileChanged(opened, unreadable);
        SetStatus(NotTheFileValidated.arg(CatalogFileStamp::Reason(opened)));
        SetAction(Restart);
        return;
    }

    importing_ = true;
    cmdCancel_->setEnabled(false);
    cmdAction_->setEnabled(false);
    pbrProgress_->setValue(0);
    const int maximum = pbrProgress_->maximum();
    const QString importing = QStringLiteral("Importing");
    CatalogImport import(connection_->db(), connection_->LOCDTs());
    CatalogTextReader &reader = *source_;
    // A file that cannot be read to its end is not imported either.
    const auto nextLine = [&reader, &unreadable](CatalogImport::Line &line) {
        CatalogTextReader::Line read;
        try {
            if (!reader.NextLine(read))
                return false;
        } catch (const std::exception &error) {
            unreadable = StandardHandler::AsRuntimeError(error).Description();
            return false;
        }
        line = {read.lineNo, reader.Text(read)};
        return true;
    };
    const auto whole = [&reader, &unreadable] {
        return unreadable.isEmpty() && reader.Changed() == CatalogFileStamp::Change::None;
    };
    bool imported = false;
    {
        PacedStatus progress;
        // The status line names the line an error is about while it is asked.
        imported = import.ImportLines(
            nextLine,
            [&](int value) {
                progress.Show([this, &importing, value, maximum] { ShowLine(importing, value, maximum); });
                emit LineDone(value);
                Yield();
            },
            [&](int value) {
                progress.Forget();
                ShowLine(importing, value, maximum);
            },
            whole);
    }
    // What may stand of a failed import is said before why it failed.
    if (imported)
        Prompt::Current().MsgBox(QStringLiteral("CSV Successfully imported."), Prompt::OkOnly, Prompt::Information,
                                 AppInfo::Title());
    else if (import.EndedUnseen())
        Prompt::Current().MsgBox(NotImportedSomeMayStand, Prompt::OkOnly, Prompt::Exclamation, AppInfo::Title());
    else if (!unreadable.isEmpty())
        FileChanged(CatalogFileStamp::Change::Unreadable, unreadable);
    else if (reader.Changed() != CatalogFileStamp::Change::None)
        FileChanged(reader.Changed());
    else
        Prompt::Current().MsgBox(NotImported, Prompt::OkOnly, Prompt::Exclamation, AppInfo::Title());
    const QString name = connection_->db().Name();
    importing_ = false;
    Unload();
    modGUI::SelectNodeByKey(NodeKey::DataSource(name));
}
