#include "shell/panes/TypedKey.h"

#include "core/modString.h"

#include <QChar>
#include <QKeyEvent>

namespace TypedKey {

bool Insertable(int code) { return code >= FirstPrintable && code != DeleteCharacter; }

bool Shortcut(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers chord = event->modifiers() & ~Qt::KeypadModifier;
    return chord == Qt::ControlModifier || chord == (Qt::ControlModifier | Qt::ShiftModifier);
}

int ControlCode(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).unicode() < FirstPrintable)
        return text.at(0).unicode();
    if (Shortcut(event) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return event->key() - Qt::Key_A + 1;
    return -1;
}

// A format character (a zero-width joiner) is the one text a box still
// takes with Ctrl held.
int Character(const QKeyEvent *event)
{
    const int code = modString::CharCode(event->text());
    if (!Insertable(code))
        return 0;
    if (Shortcut(event) && QChar::category(char32_t(code)) != QChar::Other_Format)
        return 0;
    return code;
}

}
