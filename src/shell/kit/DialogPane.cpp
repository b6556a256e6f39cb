/*
 * Runs a modal dialog on behalf of a pane that itself stays hidden. Display lets the derived class
 * prepare the values, then blocks in exec until the dialog closes; the finished signal leads to
 * Unload, which has stored the position by the time Display returns. Place reads that position
 * back, and SetKeyButtons with the event filter decides what Enter does.
 */
#include "shell/kit/DialogPane.h"

#include "core/Settings.h"
#include "core/errors/CallStack.h"
#include "shell/kit/Twips.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

DialogPane::DialogPane(const QString &formName, const QString &caption, Placement placement, QWidget *parent)
    : Pane(formName, parent), placement_(std::move(placement))
{
    hide();
    dialog_ = new QDialog(parent ? parent->window() : nullptr);
    dialog_->setObjectName(formName);
    dialog_->setWindowTitle(caption);
    dialog_->setModal(true);
    // The dialog belongs to the parent's window, not to this pane, so it must be told to go when
    // the pane is destroyed.
    connect(this, &QObject::destroyed, dialog_.data(), &QObject::deleteLater);
    // OK, Cancel, Esc and the close box all end here.
    connect(dialog_.data(), &QDialog::finished, this, &DialogPane::Unload);
}

int DialogPane::Display(const QStringList &values)
{
    ProcedureScope scope(Routine(QStringLiteral("Display")));
    if (!PrepareValues(values))
        return -1;
    dialog_->exec();
    return 0;
}

void DialogPane::cmdCancel_Click()
{
    ProcedureScope scope(Routine(QStringLiteral("cmdCancel_Click")));
    dialog_->reject();
}

QString DialogPane::Routine(const QString &procedure) const { return FormName() + QLatin1Char('.') + procedure; }

void DialogPane::Place()
{
    dialog_->adjustSize();
    const QScreen *screen = dialog_->screen();
    const QRect area = screen ? screen->geometry() : QRect();
    // The fallback is converted to twips because stored values are in twips and both pass through
    // ToPixels below. On a screen 1920 wide, a dialog 400 wide falls back to 760 pixels.
    const int left = Settings::GetInt(placement_.section, QStringLiteral("Left"),
                                      static_cast<int>(Twips::FromPixels((area.width() - dialog_->width()) / 2)));
    const int top = Settings::GetInt(placement_.section, QStringLiteral("Top"),
                                     static_cast<int>(Twips::FromPixels((area.height() - dialog_->height()) / 2)));
    dialog_->move(Twips::ToPixels(left), Twips::ToPixels(top));
}

void DialogPane::Unload()
{
    // Set before the early return, so that Unloaded also holds for a dialog that stores no
    // position.
    unloaded_ = true;
    if (!placement_.saves || !dialog_)
        return;
    ProcedureScope scope(Routine(QStringLiteral("Form_Unload")));
    Settings::Save(placement_.section, QStringLiteral("Left"), QString::number(Twips::FromPixels(dialog_->x())));
    Settings::Save(placement_.section, QStringLiteral("Top"), QString::number(Twips::FromPixels(dialog_->y())));
}

void DialogPane::SetKeyButtons(const QList<QPushButton *> &buttons, QPushButton *defaultButton)
{
    keyButtons_ = buttons;
    for (QPushButton *button : buttons) {
        // QDialog would otherwise make a focused button the default one.
        button->setAutoDefault(false);
        button->setDefault(button == defaultButton);
        button->installEventFilter(this);
    }
}

bool DialogPane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *button = qobject_cast<QPushButton *>(watched);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the numeric keypad carries KeypadModifier, which is masked out so that both
        // Enter keys count; with Ctrl, Shift or Alt the key is left to Qt.
        if (enter && button && keyButtons_.contains(button) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (button->isEnabled())
                button->click();
            // Swallowed even when the button is disabled, or the key would travel on to the dialog
            // and press the default button.
            return true;
        }
    }
    return Pane::eventFilter(watched, event);
}
