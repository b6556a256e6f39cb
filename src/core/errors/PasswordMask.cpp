#include "core/errors/PasswordMask.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QString Hidden = QStringLiteral("'********'");

bool IsPasswordColumn(const QString &column)
{
    const QString name = column.trimmed().toUpper();
    return name == QLatin1String("USER_PASSWORD") || name == QLatin1String("DATABASE_PASSWORD");
}

// A password literal keeps its quotes; an empty one is left alone, as is NULL.
QString MaskedValue(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("''") ||
        trimmed.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return value;
    const qsizetype lead = value.indexOf(trimmed);
    return value.left(lead) + Hidden + value.mid(lead + trimmed.size());
}

// "COLUMN = value" wherever it stands: SET clauses and conditions alike.
QString MaskAssignments(const QString &text)
{
    static const QRegularExpression assignment(
        QStringLiteral(R"(\b((?:USER|DATABASE)_PASSWORD\s*=\s*)('(?:[^']|'')*'|[^\s,)']+))"),
        QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype done = 0;
    for (auto it = assignment.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        result += text.mid(done, match.capturedStart(2) - done);
        result += MaskedValue(match.captured(2));
        done = match.capturedEnd(2);
    }
    return result + text.mid(done);
}

// Finds the parenthesis that closes the one at open, skipping quoted text.
// Returns -1 when the text ends first.
qsizetype ClosingParenthesis(const QString &text, qsizetype open)
{
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('(')) {
            ++depth;
        } else if (!quoted && c == QLatin1Char(')')) {
            if (--depth == 0)
                return i;
        }
    }
    return -1;
}

// The items of a list between parentheses, split at the commas that stand
// outside quotes and inner parentheses; each item keeps its spacing.
QStringList SplitItems(const QString &list)
{
    QStringList items;
    QString current;
    int depth = 0;
    bool quoted = false;
    for (const QChar c : list) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('('))
            ++depth;
        else if (!quoted && c == QLatin1Char(')'))
            --depth;
        if (!quoted && depth == 0 && c == QLatin1Char(',')) {
            items << current;
            current.clear();
            continue;
        }
        current += c;
    }
    items << current;
    return items;
}

// The catalog tables' own column order, for an INSERT that names no columns.
QStringList TableColumns(const QString &table)
{
    const QString name = table.trimmed().toUpper();
    if (name == QLatin1String("KX_USER"))
        return {QStringLiteral("USER_NAME"), QStringLiteral("USER_PASSWORD"), QStringLiteral("REMARKS")};
    if (name == QLatin1String("KX_DBPRV"))
        return {QStringLiteral("USER_NAME"),    QStringLiteral("DATABASE_NAME"),  QStringLiteral("DATABASE_USERNAME"),
                QStringLiteral("DATABASE_PASSWORD"), QStringLiteral("ALLOW_SELECT"), QStringLiteral("ALLOW_INSERT"),
                QStringLiteral("ALLOW_UPDATE"), QStringLiteral("ALLOW_DELETE"),   QStringLiteral("SECURITY_LEVEL"),
                QStringLiteral("REMARKS")};
    return {};
}

QString MaskValueList(const QString &list, const QStringList &columns)
{
    QStringList values = SplitItems(list);
    for (qsizetype i = 0; i < values.size() && i < columns.size(); ++i) {
        if (IsPasswordColumn(columns.at(i)))
            values[i] = MaskedValue(values.at(i));
    }
    return values.join(QLatin1Char(','));
}

QString MaskInserts(const QString &text)
{
    static const QRegularExpression insert(QStringLiteral(R"(\bINSERT\s+INTO\s+([\w.$"]+)\s*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression values(QStringLiteral(R"(^\s*VALUES\s*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    qsizetype from = 0;
    for (;;) {
        const auto match = insert.match(result, from);
        if (!match.hasMatch())
            break;
        qsizetype at = match.capturedEnd(0);
        from = at;
        QStringList columns;
        if (at < result.size() && result.at(at) == QLatin1Char('(')) {
            const qsizetype close = ClosingParenthesis(result, at);
            if (close < 0)
                break;
            for (const QString &column : SplitItems(result.mid(at + 1, close - at - 1)))
                columns << column.trimmed();
            at = close + 1;
        } else {
            columns = TableColumns(match.captured(1).remove(QLatin1Char('"')));
        }
        if (!columns.contains(QStringLiteral("USER_PASSWORD"), Qt::CaseInsensitive) &&
            !columns.contains(QStringLiteral("DATABASE_PASSWORD"), Qt::CaseInsensitive))
            continue;
        const auto keyword = values.match(result.mid(at));
        if (!keyword.hasMatch())
            continue;
        // Several rows may follow one VALUES: (...), (...)
        qsizetype open = at + keyword.capturedLength(0);
        while (open < result.size() && result.at(open) == QLatin1Char('(')) {
            const qsizetype close = ClosingParenthesis(result, open);
            if (close < 0)
                return result;
            const QString masked = MaskValueList(result.mid(open + 1, close - open - 1), columns);
            result.replace(open + 1, close - open - 1, masked);
            qsizetype next = open + 1 + masked.size() + 1;
            from = next;
            while (next < result.size() && result.at(next).isSpace())
                ++next;
            if (next >= result.size() || result.at(next) != QLatin1Char(','))
                break;
            ++next;
            while (next < result.size() && result.at(next).isSpace())
                ++next;
            open = next;
        }
    }
    return result;
}

}

QString MaskPasswords(const QString &text) { return MaskAssignments(MaskInserts(text)); }
