/*
 * Shows a question in a modal Qt message box and gives the answer back as a Prompt value. MsgBox
 * turns the buttons and the icon asked for into Qt's own, waits for the user, and has AnswerOf
 * turn the clicked button back.
 */
#include "core/errors/ui/MessageBoxPrompt.h"

#include "core/AppInfo.h"
#include "core/ui/ArrowWhileAsking.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>

namespace {

// The order counts: MsgBox picks the default button by its place in this list.
QList<QMessageBox::StandardButton> ButtonsOf(Prompt::Buttons buttons)
{
    switch (buttons) {
    case Prompt::OkOnly: return {QMessageBox::Ok};
    case Prompt::OkCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
    case Prompt::AbortRetryIgnore: return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case Prompt::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case Prompt::YesNo: return {QMessageBox::Yes, QMessageBox::No};
    case Prompt::RetryCancel: return {QMessageBox::Retry, QMessageBox::Cancel};
    }
    return {QMessageBox::Ok};
}

QMessageBox::Icon IconOf(Prompt::Icon icon)
{
    switch (icon) {
    case Prompt::Critical: return QMessageBox::Critical;
    case Prompt::Question: return QMessageBox::Question;
    case Prompt::Exclamation: return QMessageBox::Warning;
    case Prompt::Information: return QMessageBox::Information;
    case Prompt::NoIcon: break;
    }
    return QMessageBox::NoIcon;
}

int AnswerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok: return Prompt::Ok;
    case QMessageBox::Abort: return Prompt::Abort;
    case QMessageBox::Retry: return Prompt::Retry;
    case QMessageBox::Ignore: return Prompt::Ignore;
    case QMessageBox::Yes: return Prompt::Yes;
    case QMessageBox::No: return Prompt::No;
    // Cancel itself comes here, and so does whatever is none of the buttons above.
    default: return Prompt::Cancel;
    }
}

}

MessageBoxPrompt::~MessageBoxPrompt()
{
    // Another prompt may have been installed since, and that one has to stay; only this object
    // must not remain current once it is gone.
    if (&Prompt::Current() == this)
        Install(nullptr);
}

int MessageBoxPrompt::MsgBox(const QString &text, Buttons buttons, Icon icon, const QString &caption,
                             DefaultButton defaultButton)
{
    // The program's texts break lines with carriage return and line feed.
    QString shown = text;
    // The pair goes first: the other way round "\r\n" would end as two line feeds.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QMessageBox box(IconOf(icon), caption.isEmpty() ? AppInfo::Title() : caption, shown, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const QList<QMessageBox::StandardButton> standard = ButtonsOf(buttons);
    for (const QMessageBox::StandardButton button : standard)
        box.addButton(button);
    const qsizetype first = defaultButton == DefaultButton3 ? 2 : defaultButton == DefaultButton2 ? 1 : 0;
    // A place past the last button falls back to the first: DefaultButton3 with YesNo asks for
    // place 2 of a list of two, so Yes becomes the default.
    box.setDefaultButton(standard.value(first, standard.first()));
    // Closing a box that has no Cancel still has to give one of its answers.
    if (buttons == OkOnly)
        box.setEscapeButton(QMessageBox::Ok);
    else if (buttons == AbortRetryIgnore)
        box.setEscapeButton(QMessageBox::Ignore);
    else if (buttons == YesNo)
        box.setEscapeButton(QMessageBox::No);
    // Declared before exec() and kept to the end of the method, so that it spans the whole wait
    // for the answer.
    ArrowWhileAsking pointer;
    box.exec();
    return AnswerOf(box.standardButton(box.clickedButton()));
}
