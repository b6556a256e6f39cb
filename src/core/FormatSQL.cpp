/*
 * Turns a statement into text for reading: control characters become blanks, runs of blanks shrink
 * to one, and a fixed series of replacements puts in the line breaks and tabs. This is plain text
 * replacement without parsing, so commas and keywords inside quoted values are laid out like any
 * others.
 */
#include "core/FormatSQL.h"

#include <array>
#include <utility>

namespace modDatabase {

namespace {

// Cuts blanks only, where QString::trimmed would also take tabs and line breaks. The break that a
// leading SELECT receives thus stays in the result.
QString TrimSpaces(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

// Control characters would break the layout; each becomes one space.
// Letters beyond ASCII are names the user must be able to read, so they stay.
void BlankUnreadable(QString &text)
{
    for (QChar &c : text) {
        const char16_t code = c.unicode();
        if (code == u'\r' || code == u'\n')
            continue;
        if (code < 32 || code == 127 || (code > 128 && code < 160))
            c = QLatin1Char(' ');
    }
}

void CollapseSpaces(QString &text)
{
    QString collapsed;
    collapsed.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        if (c == QLatin1Char(' ') && collapsed.endsWith(QLatin1Char(' ')))
            continue;
        collapsed.append(c);
    }
    text = collapsed;
}

}

QString FormatSQL(const QVariant &sql)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString tab = QStringLiteral("\t");

    QString text = sql.isNull() ? QString() : sql.toString();
    // The outer blanks let a keyword at the very start or end match, as the steps look for "
    // SELECT " with a blank on both sides.
    text = QLatin1Char(' ') + TrimSpaces(text) + QLatin1Char(' ');
    // Tabs turn into blanks too, so the tabs the steps meet are those they put in themselves.
    BlankUnreadable(text);
    // Must come after the blanking, which can itself leave several blanks in a row.
    CollapseSpaces(text);

    // The order matters: each replacement works on the result of the one
    // before, e.g. the TAB left by ")" is what puts VALUES on its own line.
    const std::array<std::pair<QString, QString>, 15> steps{{
        {QStringLiteral(")"), QStringLiteral(")") + crlf + tab},
        {QStringLiteral("( "), QStringLiteral("(")},
        {QStringLiteral("("), QStringLiteral("(") + crlf + tab},
        {QStringLiteral(", "), QStringLiteral(",")},
        {QStringLiteral(","), QStringLiteral(",") + crlf + tab},
        {QStringLiteral(" SELECT "), crlf + QStringLiteral("SELECT") + crlf + tab},
        {QStringLiteral(" FROM "), crlf + QStringLiteral("FROM") + crlf + tab},
        {QStringLiteral(" WHERE "), crlf + QStringLiteral("WHERE") + crlf + tab},
        {QStringLiteral(" ORDER BY "), crlf + QStringLiteral("ORDER BY ") + crlf + tab},
        {QStringLiteral(" INSERT INTO "), QStringLiteral("INSERT INTO ") + crlf + tab},
        {tab + QStringLiteral(" VALUES "), crlf + QStringLiteral("VALUES ")},
        {QStringLiteral(" UPDATE "), QStringLiteral("UPDATE ") + crlf + tab},
        {QStringLiteral(" SET "), crlf + QStringLiteral("SET") + crlf + tab},
        {QStringLiteral(" AND "), crlf + tab + QStringLiteral("AND ")},
        {QStringLiteral(" OR "), crlf + tab + QStringLiteral("OR ")},
    }};
    // Keywords match in upper case only. In "A, B" the blank goes first, giving "A,B"; then the
    // comma gets its line break and tab, so that B follows the tab directly.
    for (const auto &[find, replacement] : steps)
        text.replace(find, replacement, Qt::CaseSensitive);

    return TrimSpaces(text);
}

}
