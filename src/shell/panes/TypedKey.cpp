/*
 * Decides what a key or a piece of text puts into a box, one code point at a time. Insertable is
 * the basic test: Characters applies it to a whole text, Clusters and Text build on Characters,
 * and PlainText applies it while also keeping tabs and line breaks. Shortcut serves both
 * ControlCode and Text. Nothing is stored between calls, so the functions can be used in any
 * order.
 */
#include "shell/panes/TypedKey.h"

#include "core/modString.h"

#include <QChar>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBoundaryFinder>

namespace TypedKey {

namespace {

// Codes below this one are control keys: a single-line box inserts nothing for them.
constexpr int FirstPrintable = 32;
constexpr int DeleteCharacter = 127;

}

bool Insertable(int code)
{
    if (code < 0 || code > int(QChar::LastValidCodePoint))
        return false;
    // A surrogate half reaches this test as a code of its own only when it has no partner; a full
    // pair arrives as one code above 0xFFFF.
    switch (QChar::category(char32_t(code))) {
    case QChar::Other_Control:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
        return false;
    default:
        return true;
    }
}

bool ActsOnBox(int code) { return code > 0 && code < FirstPrintable; }

bool EditsBox(const QKeyEvent *event)
{
    // Either sign is enough, the key code or the DEL text.
    return event->key() == Qt::Key_Delete || event->text() == QString(QChar(DeleteCharacter));
}

bool Shortcut(const QKeyEvent *event)
{
    // The chord must match exactly, so Ctrl+Alt, which many layouts use to type characters, is no
    // shortcut.
    const Qt::KeyboardModifiers chord = event->modifiers() & ~Qt::KeypadModifier;
    return chord == Qt::ControlModifier || chord == (Qt::ControlModifier | Qt::ShiftModifier);
}

int ControlCode(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).unicode() < FirstPrintable)
        return text.at(0).unicode();
    // Reached when the text holds no control code: Ctrl+C gives C - A + 1 = 3.
    if (Shortcut(event) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return event->key() - Qt::Key_A + 1;
    return -1;
}

QList<int> Characters(QStringView text)
{
    QList<int> codes;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype width = modString::CharWidth(text, at);
        const int code = modString::CharCode(text.mid(at, width));
        at += width;
        if (Insertable(code))
            codes << code;
    }
    return codes;
}

bool PartsLines(int code) { return code == '\t' || code == '\n' || code == '\r'; }

QList<QList<int>> Clusters(QStringView text, bool lines)
{
    // Composing first turns an "e" followed by a combining acute into the single code of the
    // accented letter.
    const QString composed = text.toString().normalized(QString::NormalizationForm_C);
    QList<QList<int>> clusters;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, composed);
    qsizetype start = 0;
    while (start < composed.size()) {
        qsizetype end = boundaries.toNextBoundary();
        // The finder returns -1 when it has no further boundary; taking the rest then makes sure
        // that start moves on and the loop ends.
        if (end <= start)
            end = composed.size();
        const QStringView group = QStringView(composed).mid(start, end - start);
        QList<int> cluster;
        // CR LF is one grapheme, so with lines it gives the group 13, 10. Without lines,
        // Characters drops both codes and the group is left out.
        if (lines && PartsLines(group.front().unicode())) {
            for (const QChar character : group)
                if (PartsLines(character.unicode()))
                    cluster << character.unicode();
        } else {
            cluster = Characters(group);
        }
        if (!cluster.isEmpty())
            clusters << cluster;
        start = end;
    }
    return clusters;
}

QString PlainText(QStringView text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype width = modString::CharWidth(text, at);
        const QStringView character = text.mid(at, width);
        at += width;
        const char16_t first = character.front().unicode();
        if (first == u'\r') {
            // A CR LF, or a CR alone, ends a line as a line feed does.
            if (at < text.size() && text[at] == u'\n')
                ++at;
            plain += QLatin1Char('\n');
        } else if (first == u'\n' || first == u'\t' || Insertable(modString::CharCode(character))) {
            plain += character;
        }
    }
    return plain;
}

QString Text(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty() || (Shortcut(event) && text.at(0).category() != QChar::Other_Format))
        return {};
    // One insertable character is enough for the text to come back whole, so a caller still has to
    // filter it through Characters or PlainText.
    return Characters(text).isEmpty() ? QString() : text;
}

QString Committed(const QInputMethodEvent *event) { return event->commitString(); }

}
