#include "gui/errors/MessageBoxPrompt.h"

#include "core/AppInfo.h"
#include "core/Settings.h"
#include "core/errors/TextLines.h"
#include "gui/ArrowWhileAsking.h"
#include "gui/errors/NoCancelGuard.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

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

// The program's texts break lines with carriage return and line feed.
QString Shown(const QString &text) { return TextLines::WithLineBreaks(text, QStringLiteral("\n")); }

// Settings keep positions in twips, fifteen to a pixel.
constexpr int TwipsPerPixel = 15;

// Puts the box where it was last left, at its stored size, or in the middle
// of the screen.
void Place(QMessageBox &box, const QString &section)
{
    box.adjustSize();
    const QRect screen = box.screen() ? box.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const int width = Settings::GetInt(section, QStringLiteral("Width"), box.width() * TwipsPerPixel) / TwipsPerPixel;
    const int height =
        Settings::GetInt(section, QStringLiteral("Height"), box.height() * TwipsPerPixel) / TwipsPerPixel;
    const int left = Settings::GetInt(section, QStringLiteral("Left"), (screen.width() - width) / 2 * TwipsPerPixel);
    const int top = Settings::GetInt(section, QStringLiteral("Top"), (screen.height() - height) / 2 * TwipsPerPixel);
    // Left and Top are those of the frame, as they are saved.
    box.resize(width, height);
    box.move(left / TwipsPerPixel, top / TwipsPerPixel);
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
    default: return Prompt::Cancel;
    }
}

}

MessageBoxPrompt::~MessageBoxPrompt()
{
    if (&Prompt::Current() == this)
        Install(nullptr);
}

int MessageBoxPrompt::MsgBox(const QString &text, Buttons buttons, Icon icon, const QString &caption,
                             DefaultButton defaultButton)
{
    QMessageBox box(IconOf(icon), caption.isEmpty() ? AppInfo::Title() : caption, Shown(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    const QList<QMessageBox::StandardButton> standard = ButtonsOf(buttons);
    for (const QMessageBox::StandardButton button : standard)
        box.addButton(button);
    const qsizetype first = defaultButton == DefaultButton3 ? 2 : defaultButton == DefaultButton2 ? 1 : 0;
    box.setDefaultButton(standard.value(first, standard.first()));
    // Esc is Cancel where the box has one and OK on a box that only
    // informs; any other question waits for one of its own answers.
    if (buttons == OkOnly)
        box.setEscapeButton(QMessageBox::Ok);
    else if (!standard.contains(QMessageBox::Cancel))
        new NoCancelGuard(&box);
    ArrowWhileAsking pointer;
    box.exec();
    return AnswerOf(box.standardButton(box.clickedButton()));
}

int MessageBoxPrompt::Choose(const Choice &choice)
{
    QMessageBox box(IconOf(choice.icon), choice.caption.isEmpty() ? AppInfo::Title() : choice.caption,
                    Shown(choice.text), QMessageBox::NoButton, QApplication::activeWindow());
    box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                       ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    QList<QPushButton *> buttons;
    for (const auto &button : choice.buttons)
        buttons << box.addButton(button.caption, QMessageBox::ActionRole);
    if (QPushButton *fallback = buttons.value(choice.defaultButton))
        box.setDefaultButton(fallback);
    // Without an escape button of its own a box would take its No-like
    // button for Esc; a question whose Esc does nothing gets one that is
    // never shown.
    QPushButton *escape = buttons.value(choice.escapeButton);
    if (!escape) {
        escape = box.addButton(QString(), QMessageBox::RejectRole);
        escape->hide();
    }
    box.setEscapeButton(escape);
    if (!choice.placement.isEmpty())
        Place(box, choice.placement);
    if (QPushButton *focus = buttons.value(choice.focusButton))
        focus->setFocus();
    ArrowWhileAsking pointer;
    int answer = choice.closedAnswer;
    do {
        box.exec();
        const qsizetype pressed = buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
        if (pressed >= 0) {
            answer = choice.buttons[pressed].answer;
            break;
        }
    } while (choice.escapeButton < 0 && box.clickedButton() == escape);
    if (!choice.placement.isEmpty()) {
        Settings::Save(choice.placement, QStringLiteral("Top"), box.y() * TwipsPerPixel);
        Settings::Save(choice.placement, QStringLiteral("Left"), box.x() * TwipsPerPixel);
    }
    return answer;
}
