/*
 * Shows a run-time error in a modal dialog and returns the user's answer to the caller. OnError
 * fills the widgets, ShowModal blocks in exec(), and an answer button, Esc or the close box
 * records a number in answer_ and hides the dialog, which ends the wait. The report buttons leave
 * the dialog open: they print, save or copy a text built from what it shows, or open the web
 * address. One dialog object can serve many errors, so texts and answer are set afresh before it
 * is shown.
 */
#include "gui/errors/frmKXErr.h"

#include "core/AppInfo.h"
#include "core/errors/CallStack.h"
#include "core/errors/PasswordMask.h"
#include "core/errors/ErrorDetails.h"
#include "core/errors/Prompt.h"
#include "core/errors/SystemLine.h"
#include "core/errors/TextLines.h"
#include "gui/ArrowWhileAsking.h"
#include "core/dao/ProgramErrors.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The program's texts break lines with carriage return and line feed; a
// text box wants the platform's own.
QString Shown(const QString &text) { return TextLines::WithLineBreaks(text, QStringLiteral("\n")); }

// The default file chooser. A cancelled dialog and an accepted one with no selection both give an
// empty string, which SaveReport takes as a cancel.
QString ChooseInDialog(QFileDialog &dialog)
{
    ArrowWhileAsking pointer;
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QLabel *PromptLabel(QWidget *parent, int index, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblPrompt(%1)").arg(index));
    return label;
}

QFrame *Separator(QWidget *parent, int index)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("linSep(%1)").arg(index));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}

// The file chooser and link opener get working defaults here, while setupPrinter_ stays empty and
// is tested before use. Form_Load comes last because it centres the dialog by the size that
// resize() has just set.
frmKXErr::frmKXErr(QWidget *parent)
    : QDialog(parent), chooseFile_(ChooseInDialog), openUrl_([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("frmKXErr"));
    setWindowTitle(QStringLiteral("Unexpected Error"));

    auto valueLabel = [this](const QString &name) {
        auto *label = new QLabel(this);
        label->setObjectName(name);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    auto textBox = [this](const QString &name) {
        auto *box = new QPlainTextEdit(this);
        box->setObjectName(name);
        box->setReadOnly(true);
        // Tab moves on to the next control; otherwise the text box would keep the key and hold the
        // keyboard focus.
        box->setTabChangesFocus(true);
        box->setTabStopDistance(box->fontMetrics().horizontalAdvance(QString(4, QLatin1Char(' '))));
        return box;
    };

    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    imgIcon->setAlignment(Qt::AlignTop);

    lblApp[0] = valueLabel(QStringLiteral("lblApp(0)"));
    lblApp[1] = valueLabel(QStringLiteral("lblApp(1)"));
    lblSysInfo = valueLabel(QStringLiteral("lblSysInfo"));
    lblErrNo = valueLabel(QStringLiteral("lblErrNo"));
    txtDescription = textBox(QStringLiteral("txtDescription"));
    txtAdditionalInfo = textBox(QStringLiteral("txtAdditionalInfo"));
    lblTrappedIn = valueLabel(QStringLiteral("lblTrappedIn"));
    cboCallStack = new QComboBox(this);
    cboCallStack->setObjectName(QStringLiteral("cboCallStack"));

    // The order fixes the indexes that cmdResponce_Click receives, and that method tells the
    // answers apart by these exact captions, ampersand included. Changing or translating a caption
    // here without changing it there leaves the button closing the dialog with the answer
    // unchanged.
    const QStringList answers{QStringLiteral("&Abort"), QStringLiteral("&Retry"), QStringLiteral("&Ignore")};
    for (int i = 0; i < 3; ++i) {
        cmdResponce[i] = new QPushButton(answers[i], this);
        cmdResponce[i]->setObjectName(QStringLiteral("cmdResponce(%1)").arg(i));
        // Enter answers Abort wherever the focus is.
        cmdResponce[i]->setAutoDefault(false);
        connect(cmdResponce[i], &QPushButton::clicked, this, [this, i] { cmdResponce_Click(i); });
    }
    cmdResponce[0]->setDefault(true);

    // cmdReport_Click picks the command by comparing these captions, so they must stay equal to
    // the texts tested there.
    const QStringList reports{QStringLiteral("&Print"), QStringLiteral("&Save"), QStringLiteral("&Email"),
                              QStringLiteral("&WWW")};
    for (int i = 0; i < 4; ++i) {
        cmdReport[i] = new QPushButton(reports[i], this);
        cmdReport[i]->setObjectName(QStringLiteral("cmdReport(%1)").arg(i));
        cmdReport[i]->setAutoDefault(false);
        connect(cmdReport[i], &QPushButton::clicked, this, [this, i] { cmdReport_Click(i); });
    }
    cmdReport[0]->setToolTip(QStringLiteral("Print this error to the default printer"));
    cmdReport[1]->setToolTip(QStringLiteral("Save this error to a text file"));

    auto *fields = new QGridLayout;
    int row = 0;
    auto addField = [&](int prompt, const QString &text, QWidget *value) {
        QLabel *label = PromptLabel(this, prompt, text);
        // The buddy makes the label's Alt+letter shortcut move the focus to the value beside it.
        label->setBuddy(value);
        fields->addWidget(label, row, 0, Qt::AlignTop);
        // The value spans columns 1 to 3, because the first row uses all four columns for
        // application and version.
        fields->addWidget(value, row, 1, 1, 3);
        ++row;
    };
    QLabel *application = PromptLabel(this, 0, QStringLiteral("App&lication:"));
    QLabel *version = PromptLabel(this, 1, QStringLiteral("&Version:"));
    application->setBuddy(lblApp[0]);
    version->setBuddy(lblApp[1]);
    fields->addWidget(application, row, 0);
    fields->addWidget(lblApp[0], row, 1);
    fields->addWidget(version, row, 2);
    fields->addWidget(lblApp[1], row, 3);
    ++row;
    addField(2, QStringLiteral("System Info:"), lblSysInfo);
    fields->addWidget(Separator(this, 0), row++, 0, 1, 4);
    addField(3, QStringLiteral("Err&or Number:"), lblErrNo);
    addField(4, QStringLiteral("Descriptio&n:"), txtDescription);
    addField(5, QStringLiteral("A&dditional Info:"), txtAdditionalInfo);
    addField(6, QStringLiteral("&Trapped In:"), lblTrappedIn);
    addField(7, QStringLiteral("&Call Stack:"), cboCallStack);
    fields->setColumnStretch(1, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(imgIcon, 0, Qt::AlignTop);
    top->addLayout(fields, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(PromptLabel(this, 8, QStringLiteral("Report:")));
    for (QPushButton *button : cmdReport)
        buttons->addWidget(button);
    buttons->addStretch(1);
    for (QPushButton *button : cmdResponce)
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(Separator(this, 1));
    layout->addLayout(buttons);

    resize(640, 480);
    Form_Load();
}

// Withdraws the dialog as error responder before it is gone, so that no later error is sent to a
// destroyed object. If another responder has been installed meanwhile, that one is left in place.
frmKXErr::~frmKXErr()
{
    if (&ErrorResponder::Current() == this)
        Install(nullptr);
}

// Centres the dialog on its screen. The screen's left and top are added because a second monitor
// need not start at 0: on a 1920 by 1080 screen starting at x 1920, a 640 by 480 dialog goes to x
// 1920 + 640 = 2560 and y 300.
void frmKXErr::Form_Load()
{
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
}

int frmKXErr::OnError(const QString &routine, const QString &additional, const RuntimeError &error)
{
    // An error can arrive while the dialog is still showing an earlier one. Hiding it ends the
    // earlier exec() loop and lets the dialog be filled and shown again.
    if (isVisible())
        hide();

    if (ErrorDetails::IsPrivilegesFailure(error)) {
        Prompt::Current().MsgBox(ErrorDetails::PrivilegesMessage(), Prompt::OkOnly, Prompt::NoIcon, AppInfo::Title());
        hide();
        return Ignore;
    }

    cmdReport[2]->setToolTip(QStringLiteral("EMail this error to ") + AppInfo::SupportEmail());
    cmdReport[3]->setToolTip(QStringLiteral("Visit ") + AppInfo::WebAddress());
    lblApp[0]->setText(AppInfo::Title());
    lblApp[1]->setText(QStringLiteral("%1.%2.%3").arg(AppInfo::Major()).arg(AppInfo::Minor()).arg(AppInfo::Revision()));
    lblSysInfo->setText(SystemLine());

    const ErrorDetails details(routine, additional, error);
    setWindowTitle(details.Caption());
    lblErrNo->setText(details.ErrorNumber());
    // The unconverted texts are kept for BuildReport; the text boxes receive copies with plain
    // line feeds.
    description_ = details.Description();
    additional_ = details.Additional();
    txtDescription->setPlainText(Shown(description_));
    txtAdditionalInfo->setPlainText(Shown(additional_));
    lblTrappedIn->setText(details.TrappedIn());
    RefreshCallStack();
    return ShowModal();
}

// Runs the dialog until it is hidden and returns answer_. The result of exec() is not used, since
// the buttons hide the dialog instead of calling accept() or done().
int frmKXErr::ShowModal()
{
    // Clears the answer left by the previous error, so a dialog hidden without an answer returns
    // Abort.
    answer_ = Abort;
    if (isVisible())
        hide();
    cmdResponce[0]->setFocus();
    ArrowWhileAsking pointer;
    exec();
    return answer_;
}

// Works on its own list of the call stack entries, so masking passwords for display and reports
// does not alter the recorded stack.
QStringList frmKXErr::MaskedStack()
{
    QStringList entries = CallStack::Instance().Entries();
    for (QString &entry : entries)
        entry = MaskPasswords(entry);
    return entries;
}

void frmKXErr::RefreshCallStack()
{
    cboCallStack->clear();
    cboCallStack->addItems(MaskedStack());
    // Selects the first entry, or none (-1) when the stack is empty.
    cboCallStack->setCurrentIndex(cboCallStack->count() > 0 ? 0 : -1);
}

// Translates the button's caption into an answer. An index outside 0 to 2 gives an empty caption,
// which matches nothing: answer_ keeps its value, but the dialog is still hidden.
void frmKXErr::cmdResponce_Click(int index)
{
    const QString caption = index >= 0 && index < static_cast<int>(cmdResponce.size()) ? cmdResponce[index]->text() : QString();
    if (caption == QLatin1String("&Abort"))
        answer_ = Abort;
    else if (caption == QLatin1String("&Retry"))
        answer_ = Retry;
    else if (caption == QLatin1String("&Ignore"))
        answer_ = Ignore;
    // Hiding a dialog that runs in exec() ends its event loop, and so lets ShowModal return.
    hide();
}

// Index 2 is the Ignore button. QDialog sends both Esc and the close box through reject(), so
// replacing it covers the two.
void frmKXErr::reject() { cmdResponce_Click(2); }

// Description and additional text come from the stored members, not from the text boxes, whose
// line breaks were changed for display. The call stack is read anew and masked.
ErrorReport frmKXErr::BuildReport() const
{
    ErrorReport report;
    report.application = lblApp[0]->text();
    report.version = lblApp[1]->text();
    report.systemInfo = lblSysInfo->text();
    report.errorNumber = lblErrNo->text();
    report.description = description_;
    report.additional = additional_;
    report.trappedIn = lblTrappedIn->text();
    report.callStack = MaskedStack();
    return report;
}

// Runs one report command without ending the dialog. The inner block closes the procedure scope
// before the last refresh, so the list shown afterwards is read once this procedure has been left.
void frmKXErr::cmdReport_Click(int index)
{
    {
        ProcedureScope scope(QStringLiteral("frmKXErr.cmdReport_Click"));
        RefreshCallStack();
        // A report that cannot be made is told, and the dialog keeps waiting
        // for its answer as it was.
        try {
            const QString caption =
                index >= 0 && index < static_cast<int>(cmdReport.size()) ? cmdReport[index]->text() : QString();
            const QString report = BuildReport().Text();
            if (caption == QLatin1String("&Print"))
                PrintReport(report);
            else if (caption == QLatin1String("&Save"))
                SaveReport(report);
            else if (caption == QLatin1String("&Email"))
                MailReport(report);
            else if (caption == QLatin1String("&WWW"))
                openUrl_(QUrl::fromUserInput(AppInfo::WebAddress()));
        } catch (const std::exception &error) {
            Prompt::Current().MsgBox(QStringLiteral("The error report could not be completed:") + CrLf +
                                         QString::fromUtf8(error.what()),
                                     Prompt::OkOnly, Prompt::Exclamation, AppInfo::Title());
        }
    }
    RefreshCallStack();
}

// Prints the heading and then the report line by line, wrapping long lines to the page width. The
// variable y holds the height already used on the current page.
void frmKXErr::PrintReport(const QString &report)
{
    QPrinter printer;
    // The setup must run before painter.begin(), because most printer settings cannot change once
    // printing has started.
    if (setupPrinter_)
        setupPrinter_(printer);
    QPainter painter;
    if (!printer.isValid() || !painter.begin(&printer))
        ProgramError::Raise(ProgramError::PrinterError);

    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const int flags = Qt::TextExpandTabs | Qt::TextWordWrap;
    qreal y = 0;
    auto printLine = [&](const QString &text, const QFont &font) {
        painter.setFont(font);
        // A space stands in for an empty line so that it is measured with the height of the font
        // and leaves a visible gap.
        const QString drawn = text.isEmpty() ? QStringLiteral(" ") : text;
        const QRectF bounds = painter.boundingRect(QRectF(0, 0, page.width(), page.height()), flags, drawn);
        // Starts a new page when the wrapped text no longer fits: on a page 1000 high with y at
        // 980, a text 30 high would reach 1010, so it goes to the top of the next page and y
        // becomes 30. The test y > 0 keeps a text taller than a page from leaving a blank page
        // before it.
        if (y > 0 && y + bounds.height() > page.height()) {
            printer.newPage();
            y = 0;
        }
        painter.drawText(QRectF(0, y, page.width(), bounds.height()), flags, drawn);
        y += bounds.height();
    };

    QFont heading = painter.font();
    heading.setBold(true);
    heading.setUnderline(true);
    heading.setPointSize(14);
    printLine(ErrorReport::PrintHeading(), heading);
    printLine(QString(), heading);
    QFont body = heading;
    body.setBold(false);
    body.setUnderline(false);
    body.setPointSize(10);
    // The pair comes first in the pattern so that it counts as one break: "a\r\nb" gives two
    // lines, not three with an empty one between.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : report.split(lineBreak))
        printLine(line, body);
    // Ending the painter completes the print job, so a failure at this point is raised like a
    // failure to start.
    if (!painter.end())
        ProgramError::Raise(ProgramError::PrinterError);
}

// Writes the report to the chosen file, replacing its contents, and then offers to open it for
// comments. A cancelled choice returns without a message.
void frmKXErr::SaveReport(const QString &report)
{
    QFileDialog dialog(this, QStringLiteral("Select file to save error to..."));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilters({QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*.*)")});
    dialog.selectFile(ErrorReport::DefaultFileName());
    const QString path = chooseFile_(dialog);
    if (path.isEmpty())
        return;

    QFile file(path);
    // The file is opened without text mode, so the carriage returns and line feeds are written
    // unchanged. flush() pushes out buffered data, so that a write failure shows here, before the
    // success message.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write((report + CrLf).toUtf8()) < 0 ||
        !file.flush())
        throw RuntimeError(ProgramError::PathFileAccessError, QStringLiteral("Path/File access error: ") + path);
    file.close();

    const int answer = Prompt::Current().MsgBox(QStringLiteral("Error report written to") + CrLf + path + CrLf + CrLf +
                                                    QStringLiteral("Do you wish to add any comments?"),
                                                Prompt::YesNo, Prompt::Question, AppInfo::Title());
    if (answer == Prompt::Yes)
        openUrl_(QUrl::fromLocalFile(path));
}

// MailUrl() is not given the report, so the text travels by the clipboard for the user to paste
// into the message. Whatever the clipboard held before is lost.
void frmKXErr::MailReport(const QString &report)
{
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(report);
    openUrl_(ErrorReport::MailUrl());
}
