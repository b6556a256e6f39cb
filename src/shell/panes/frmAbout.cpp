/*
 * Lays out the pane once in the constructor, from the program's own data and the "Installation"
 * settings, and afterwards only moves parts of it on a resize. The two links can be reached by a
 * mouse click, which arrives through the event filter, or by a toolbar button; both ways meet in
 * the same click methods and end in OpenLink. The system information tool is looked up anew at
 * each request and started as a separate process. Steps that may fail run inside
 * StandardHandler::RunStep under the name of their routine.
 */
#include "shell/panes/frmAbout.h"

#include "shell/kit/PaneRegistry.h"

#include "core/AppInfo.h"
#include "core/Settings.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/CallStack.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "core/modAPIRegistry.h"
#include "gui/RedrawGuard.h"
#include "shell/kit/PaneTitleBar.h"
#include "shell/kit/ShellImages.h"
#include "shell/kit/Twips.h"
#include "shell/panes/PaneLook.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QUrl>

namespace {

// Both lookups in SystemInfoTool start from this root.
const QString Root = QStringLiteral("HKEY_LOCAL_MACHINE");

// font() hands out the label's current font, so the bold copy has to be set back to take effect.
QLabel *Caption(const QString &text, QWidget *parent, bool heading = false)
{
    auto *label = new QLabel(text, parent);
    if (heading) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// The object name makes a label findable by name, which matters for those that get no member, such
// as lblHeadOffice.
QLabel *Value(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

// A missing entry falls back to an empty string, which leaves the value label blank beside its
// caption.
QString Installation(const QString &key) { return Settings::Get(QStringLiteral("Installation"), key, QString()).toString(); }

// A step that fails without any error having been raised.
RuntimeError NoError() { return RuntimeError(0, QString()); }


// The system information tool the key store names, or "".
QString SystemInfoTool()
{
    // This value is taken as the path of the tool itself and returned as found; whether it can be
    // started shows only in DisplaySystemInfo.
    QString tool;
    if (modAPIRegistry::GetKeyValue(Root, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                                    QStringLiteral("PATH"), tool))
        return tool;
    // The second place names a folder, not a program, so the file name is added and the result
    // counts only if that file exists: "C:/Tools" is tried as "C:/Tools/MSINFO32.EXE".
    QString folder;
    if (modAPIRegistry::GetKeyValue(Root, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                                    QStringLiteral("MSINFO"), folder)) {
        const QString candidate = QDir(folder).filePath(QStringLiteral("MSINFO32.EXE"));
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    // DisplaySystemInfo takes the empty string as "not found" and asks whether to retry.
    return {};
}

}

frmAbout::frmAbout(QWidget *parent) : Pane(QStringLiteral("frmAbout"), parent)
{
    ProcedureScope scope(QStringLiteral("frmAbout.Form_Load"));
    titleBar_ = new PaneTitleBar(this, QStringLiteral("picTitlebar"), QStringLiteral("lblTitle"),
                                 QStringLiteral("About Tolvaris RODI Vadeduvuvarir"));
    connect(titleBar_, &PaneTitleBar::Resized, this, &frmAbout::picTitlebar_Resize);

    corner_ = new QLabel(this);
    corner_->setObjectName(QStringLiteral("imgCorner"));
    corner_->resize(96, 96);

    shadow_ = new QFrame(this);
    shadow_->setObjectName(QStringLiteral("shpShadow"));
    // A child widget shows its parent's background unless told to fill its own; without this the
    // grey set below would not be painted.
    shadow_->setAutoFillBackground(true);
    QPalette grey = shadow_->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    shadow_->setPalette(grey);
    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("imgLogo"));
    logo_->setPixmap(ShellImages::Logo(64));
    logo_->setGeometry(24, PaneTitleBar::Height + 24, 64, 64);

    auto *details = new QWidget(this);
    details->setObjectName(QStringLiteral("fraDetails"));
    auto *grid = new QGridLayout(details);
    grid->setContentsMargins(0, 0, 0, 0);
    // A caption uses row as it stands and the value beside it moves it on, so a pair shares one
    // row. The first heading takes row 0, title, version and build rows 1 to 3, the gap row 4, the
    // second heading row 5 and the contact lines rows 6 to 10. A new line must keep that pattern
    // or the later ones overlap.
    int row = 0;
    grid->addWidget(Caption(QStringLiteral("Application Details:"), details, true), row++, 0, 1, 2);
    appTitle_ = Value(QStringLiteral("lblAppTitle"), QString(), details);
    appVersion_ = Value(QStringLiteral("lblAppVersion"), QString(), details);
    appBuild_ = Value(QStringLiteral("lblAppBuild"), QString(), details);
    grid->addWidget(Caption(QStringLiteral("Title:"), details), row, 0);
    grid->addWidget(appTitle_, row++, 1);
    grid->addWidget(Caption(QStringLiteral("Version:"), details), row, 0);
    grid->addWidget(appVersion_, row++, 1);
    grid->addWidget(Caption(QStringLiteral("Build:"), details), row, 0);
    grid->addWidget(appBuild_, row++, 1);
    grid->setRowMinimumHeight(row++, 12);
    grid->addWidget(Caption(QStringLiteral("Contact Details:"), details, true), row++, 0, 1, 2);
    // Top alignment keeps the caption level with the first line when the address runs over
    // several.
    grid->addWidget(Caption(QStringLiteral("Head Office:"), details), row, 0, Qt::AlignTop);
    grid->addWidget(Value(QStringLiteral("lblHeadOffice"), Installation(QStringLiteral("HeadOffice")), details), row++, 1);
    grid->addWidget(Caption(QStringLiteral("Telephone:"), details), row, 0);
    grid->addWidget(Value(QStringLiteral("lblTelephone"), Installation(QStringLiteral("Telephone")), details), row++, 1);
    grid->addWidget(Caption(QStringLiteral("Facsimile:"), details), row, 0);
    grid->addWidget(Value(QStringLiteral("lblFacsimile"), Installation(QStringLiteral("Facsimile")), details), row++, 1);
    www_ = Value(QStringLiteral("lblWWW"), AppInfo::WebAddress(), details);
    www_->setToolTip(QStringLiteral("Click to visit the Tolvaris Website"));
    email_ = Value(QStringLiteral("lblEMail"), AppInfo::SupportEmail(), details);
    // A plain label has no click signal, so the pane watches both labels' events itself;
    // eventFilter tells them apart by pointer.
    for (QLabel *link : {www_, email_}) {
        link->setCursor(Qt::PointingHandCursor);
        QFont font = link->font();
        font.setUnderline(true);
        link->setFont(font);
        link->installEventFilter(this);
    }
    grid->addWidget(Caption(QStringLiteral("WWW:"), details), row, 0);
    grid->addWidget(www_, row++, 1);
    grid->addWidget(Caption(QStringLiteral("Email:"), details), row, 0);
    grid->addWidget(email_, row++, 1);
    grid->setColumnStretch(1, 1);
    // No layout of the pane manages this holder, so its size is set by hand once all rows are in.
    // Title, version and build are still empty here, but the captions beside them already give
    // those rows their height.
    details->setGeometry(120, PaneTitleBar::Height + 24, 320, details->sizeHint().height());

    modGUI::ApplyPaneStyle(this);
    appTitle_->setText(AppInfo::Title());
    // Major 2 and minor 5 read "2.5"; the revision is kept out of it and shown as the build.
    appVersion_->setText(QString::number(AppInfo::Major()) + QLatin1Char('.') + QString::number(AppInfo::Minor()));
    appBuild_->setText(QString::number(AppInfo::Revision()));
    // A twip is 1/1440 inch, so 120 of them are 8 pixels at 96 dpi. The shadow has the logo's
    // size, moved right and down by that much, and so must be placed after the logo.
    const int offset = Twips::ToPixels(120);
    shadow_->setGeometry(logo_->geometry().translated(offset, offset));
    // Beneath its siblings, only the strip to the right of and below the logo stays in sight.
    shadow_->lower();
}

QLabel *frmAbout::lblTitle(int index) const { return titleBar_->Label(index); }

// The result is null while the pane has no router, so callers must test it. The name is the one
// given in Register.
QToolBar *frmAbout::PaneToolbar() const
{
    return Router() ? Router()->Toolbar(QStringLiteral("tbrAbout")) : nullptr;
}

// The values are ignored, in line with the displayValues of 0 in Register.
int frmAbout::Display(const QStringList &)
{
    const QString routine = QStringLiteral("frmAbout.Display");
    ProcedureScope scope(routine);
    RedrawGuard redraw(this);
    StandardHandler::RunStep(routine, [&] { show(); });
    return 0;
}

void frmAbout::resizeEvent(QResizeEvent *event)
{
    Pane::resizeEvent(event);
    modGUI::EnforceMinimumSize(this);
    titleBar_->setGeometry(0, 0, width(), PaneTitleBar::Height);
    // Keeps the picture against the right edge, just under the title bar: at a width of 600 it
    // starts at 504.
    corner_->move(width() - corner_->width(), PaneTitleBar::Height);
}

void frmAbout::picTitlebar_Resize() { modGUI::StretchTitle(this); }

// The copy goes one way, from label 0 to label 1; a change reported for another index does
// nothing.
void frmAbout::lblTitle_Change(int index)
{
    ProcedureScope scope(QStringLiteral("frmAbout.lblTitle_Change"));
    if (index == 0)
        lblTitle(1)->setText(lblTitle(0)->text());
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first because the cast holds only for mouse events. Acting on the release
    // of the left button leaves presses and the other buttons without effect.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == email_)
            lblEMail_Click();
        else if (watched == www_)
            lblWWW_Click();
    }
    // The event is passed on even after a link was opened, so the label still gets its release.
    return Pane::eventFilter(watched, event);
}

void frmAbout::lblEMail_Click()
{
    // The address is read back from the label, so what is opened is what the pane shows.
    OpenLink(email_, QStringLiteral("frmAbout.lblEMail_Click"), QStringLiteral("mailto:") + email_->text(),
             QStringLiteral("No default EMail Editor is registered"));
}

void frmAbout::lblWWW_Click()
{
    // Nothing is put in front of the text here, unlike the mail link, so the label must hold the
    // complete address with its scheme.
    OpenLink(www_, QStringLiteral("frmAbout.lblWWW_Click"), www_->text(), QStringLiteral("No Default Browser is registered"));
}

// A link the desktop cannot open is said so once and then greyed out: its
// label takes no more clicks.
void frmAbout::OpenLink(QLabel *label, const QString &routine, const QString &url, const QString &failure)
{
    // The toolbar does not look at the label's state, and an event filter sees clicks before a
    // disabled label drops them, so the refusal has to be made here.
    if (!label->isEnabled())
        return;
    ProcedureScope scope(routine);
    StandardHandler::RunStep(routine, [&] {
        label->setStyleSheet(QStringLiteral("color: #0000ff;"));
        // Lets the new colour be painted before the desktop is asked, which may take a while.
        // Other waiting events are handled here too.
        QCoreApplication::processEvents();
        if (!QDesktopServices::openUrl(QUrl(url))) {
            Prompt::Current().MsgBox(failure, Prompt::OkOnly, Prompt::Information, AppInfo::Title());
            label->setEnabled(false);
        }
    });
}

void frmAbout::tbr_ButtonClick(QAction *button)
{
    ProcedureScope scope(QStringLiteral("frmAbout.tbr_ButtonClick"));
    // The object name of the action is its key; a null button gives an empty key, which matches no
    // branch.
    const QString key = button ? button->objectName() : QString();
    if (key == QLatin1String("WWW"))
        lblWWW_Click();
    else if (key == QLatin1String("EMail"))
        lblEMail_Click();
    else if (key == QLatin1String("Information"))
        DisplaySystemInfo();
}

// Retry looks the tool up again.
void frmAbout::DisplaySystemInfo()
{
    const QString routine = QStringLiteral("frmAbout.DisplaySystemInfo");
    ProcedureScope scope(routine);
    QString tool;
    // The lookup is part of the condition, so each retry reads the key store afresh and finds an
    // entry made in the meantime. Declining the retry leaves without starting anything.
    while ((tool = SystemInfoTool()).isEmpty()) {
        if (!StandardHandler::AskRetry(routine, QStringLiteral("None"), NoError()))
            return;
    }
    StandardHandler::RunStep(routine, [&] {
        // The tool runs detached, without arguments, and this pane does not wait for it. Only a
        // failed start is known here; it is turned into an error so that it is handled within the
        // step like a raised one.
        if (!QProcess::startDetached(tool, {}))
            ProgramError::Raise(ProgramError::FileNotFound);
    });
}

void frmAbout::Register() { PaneRegistry::Register<frmAbout>(QStringLiteral("frmAbout"), {.displayValues = 0, .editValues = -1, .toolbar = QStringLiteral("tbrAbout")}); }
