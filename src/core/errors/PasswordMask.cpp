#include "core/errors/PasswordMask.h"

#include "core/CatalogSchema.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

const QString Hidden = QStringLiteral("********");
const QString HiddenLiteral = QLatin1Char('\'') + Hidden + QLatin1Char('\'');

// ---- Reading SQL text as tokens ----

enum class Kind { Name, Text, Number, Operator, Open, Close, Comma, Semicolon, Other };

struct Token {
    Kind kind = Kind::Other;
    qsizetype start = 0;
    qsizetype end = 0;
    // A name's last part, unquoted and upper-cased; an operator's text.
    QString word;
    bool quotedName = false;
};

bool NameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool NamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Skips blanks and comments; a comment between a column and its operator
// must not hide the pair.
qsizetype SkipSpace(const QString &s, qsizetype i)
{
    for (;;) {
        while (i < s.size() && s.at(i).isSpace())
            ++i;
        if (s.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype close = s.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? s.size() : close + 2;
        } else if (s.mid(i, 2) == QLatin1String("--")) {
            const qsizetype eol = s.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? s.size() : eol + 1;
        } else {
            return i;
        }
    }
}

// One quoted stretch from i (which holds the quote) up to its closing quote,
// a doubled quote standing for one; an unclosed one runs to the end.
qsizetype QuotedEnd(const QString &s, qsizetype i, QChar close)
{
    for (qsizetype j = i + 1; j < s.size(); ++j) {
        if (s.at(j) != close)
            continue;
        if (j + 1 < s.size() && s.at(j + 1) == close && close != QLatin1Char(']')) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return s.size();
}

// A name part: bare, "double-quoted", [bracketed] or `back-quoted`.
bool ReadNamePart(const QString &s, qsizetype &i, QString &part, bool &quoted)
{
    if (i >= s.size())
        return false;
    const QChar c = s.at(i);
    QChar close;
    if (c == QLatin1Char('"'))
        close = QLatin1Char('"');
    else if (c == QLatin1Char('['))
        close = QLatin1Char(']');
    else if (c == QLatin1Char('`'))
        close = QLatin1Char('`');
    if (!close.isNull()) {
        const qsizetype end = QuotedEnd(s, i, close);
        part = s.mid(i + 1, std::max<qsizetype>(0, end - i - 2)).trimmed();
        i = end;
        quoted = true;
        return true;
    }
    if (!NameStart(c))
        return false;
    const qsizetype from = i;
    while (i < s.size() && NamePart(s.at(i)))
        ++i;
    part = s.mid(from, i - from);
    return true;
}

QList<Token> Tokens(const QString &s)
{
    QList<Token> tokens;
    qsizetype i = SkipSpace(s, 0);
    while (i < s.size()) {
        Token t;
        t.start = i;
        const QChar c = s.at(i);
        const QChar next = i + 1 < s.size() ? s.at(i + 1) : QChar();
        if (c == QLatin1Char('\'')) {
            t.kind = Kind::Text;
            i = QuotedEnd(s, i, QLatin1Char('\''));
        } else if ((c == QLatin1Char('X') || c == QLatin1Char('x') || c == QLatin1Char('N') ||
                    c == QLatin1Char('n') || c == QLatin1Char('B') || c == QLatin1Char('b')) &&
                   next == QLatin1Char('\'')) {
            t.kind = Kind::Text;
            i = QuotedEnd(s, i + 1, QLatin1Char('\''));
        } else if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            t.kind = Kind::Number;
            while (i < s.size() && (s.at(i).isLetterOrNumber() || s.at(i) == QLatin1Char('.')))
                ++i;
        } else if (NameStart(c) || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            t.kind = Kind::Name;
            QString part;
            bool quoted = false;
            ReadNamePart(s, i, part, quoted);
            // A qualified name keeps only its last part: main.KX_USER.USER_PASSWORD.
            for (;;) {
                qsizetype j = SkipSpace(s, i);
                if (j >= s.size() || s.at(j) != QLatin1Char('.'))
                    break;
                j = SkipSpace(s, j + 1);
                QString more;
                bool moreQuoted = false;
                if (!ReadNamePart(s, j, more, moreQuoted))
                    break;
                part = more;
                quoted = moreQuoted;
                i = j;
            }
            t.word = part.toUpper();
            t.quotedName = quoted;
        } else if (c == QLatin1Char('(')) {
            t.kind = Kind::Open;
            ++i;
        } else if (c == QLatin1Char(')')) {
            t.kind = Kind::Close;
            ++i;
        } else if (c == QLatin1Char(',')) {
            t.kind = Kind::Comma;
            ++i;
        } else if (c == QLatin1Char(';')) {
            t.kind = Kind::Semicolon;
            ++i;
        } else {
            static const QStringList operators{QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                                               QStringLiteral(">="), QStringLiteral("=="), QStringLiteral("||"),
                                               QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
                                               QStringLiteral("+")};
            t.kind = Kind::Other;
            ++i;
            for (const QString &op : operators) {
                if (s.mid(t.start, op.size()) == op) {
                    t.kind = Kind::Operator;
                    t.word = op;
                    i = t.start + op.size();
                    break;
                }
            }
        }
        t.end = i;
        tokens << t;
        i = SkipSpace(s, i);
    }
    return tokens;
}

bool IsKeyword(const Token &t, const char *word)
{
    return t.kind == Kind::Name && !t.quotedName && t.word == QLatin1String(word);
}

bool IsPasswordName(const Token &t)
{
    return t.kind == Kind::Name && CatalogSchema::IsPasswordColumn(t.word);
}

// Words that end the value of a comparison or an assignment.
bool EndsValue(const Token &t)
{
    static const QSet<QString> words{QStringLiteral("AND"),    QStringLiteral("OR"),     QStringLiteral("WHERE"),
                                     QStringLiteral("FROM"),   QStringLiteral("ORDER"),  QStringLiteral("GROUP"),
                                     QStringLiteral("SET"),    QStringLiteral("VALUES"), QStringLiteral("SELECT"),
                                     QStringLiteral("UNION"),  QStringLiteral("HAVING"), QStringLiteral("LIMIT"),
                                     QStringLiteral("ON"),     QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                     QStringLiteral("DELETE"), QStringLiteral("REPLACE")};
    return t.kind == Kind::Semicolon || (t.kind == Kind::Name && !t.quotedName && words.contains(t.word));
}

// A comparison or assignment operator at i: its length in tokens, 0 if none.
int ComparisonAt(const QList<Token> &t, qsizetype i)
{
    if (i >= t.size())
        return 0;
    if (t[i].kind == Kind::Operator && t[i].word != QLatin1String("||") && t[i].word != QLatin1String("+"))
        return 1;
    if (IsKeyword(t[i], "LIKE") || IsKeyword(t[i], "IN") || IsKeyword(t[i], "GLOB") || IsKeyword(t[i], "IS"))
        return 1;
    if (IsKeyword(t[i], "NOT") && i + 1 < t.size() &&
        (IsKeyword(t[i + 1], "LIKE") || IsKeyword(t[i + 1], "IN") || IsKeyword(t[i + 1], "GLOB")))
        return 2;
    return 0;
}

// ---- Error numbers ----

using Span = std::pair<qsizetype, qsizetype>;
using Spans = QList<Span>;

bool EndsLine(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

Spans Matches(const QRegularExpression &pattern, const QString &text)
{
    Spans spans;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        spans.append({match.capturedStart(), match.capturedEnd()});
    }
    return spans;
}

// The driver's error numbers in a message, "(19)" and the "(#19)" the data
// layer adds: a password of digits alone must not hide them.
Spans ErrorNumbers(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(R"(\(#-?\d+\)|\(-?\d+\)(?=\s*\(#-?\d+\)))"));
    return text.contains(QLatin1String("(#")) ? Matches(number, text) : Spans();
}

// The error numbers that close a line of a driver's message: the driver's
// "(19)" and the data layer's "(#19)" after it, or the latter alone, each
// after a blank. A value that runs to the end of its line ends before them.
Spans ClosingErrorNumbers(const QString &text)
{
    static const QRegularExpression numbers(QStringLiteral(R"((?:\h+\(-?\d+\))?\h+\(#-?\d+\)\h*(?=[\r\n]|$))"));
    return text.contains(QLatin1String("(#")) ? Matches(numbers, text) : Spans();
}

bool Inside(const Spans &spans, qsizetype from, qsizetype to)
{
    return std::any_of(spans.begin(), spans.end(),
                       [&](const Span &span) { return from >= span.first && to <= span.second; });
}

// Where a value that may run from `from` up to lineEnd ends: before the
// error numbers that close its line, if there are any.
qsizetype BeforeClosingNumbers(const Spans &numbers, qsizetype from, qsizetype lineEnd)
{
    for (const Span &span : numbers) {
        if (span.first >= from && span.first < lineEnd)
            return span.first;
    }
    return lineEnd;
}

class Masker {
public:
    explicit Masker(const QString &text) : text_(text), t_(Tokens(text)), numbers_(ClosingErrorNumbers(text)) {}

    void Run()
    {
        for (qsizetype i = 0; i < t_.size(); ++i) {
            if (IsPasswordName(t_[i])) {
                if (const int op = ComparisonAt(t_, i + 1))
                    MaskForward(i + 1 + op);
                if (i > 0 && ComparisonAt(t_, i - 1) == 1)
                    MaskBackward(i - 2);
            }
            if (IsKeyword(t_[i], "INSERT") || IsKeyword(t_[i], "REPLACE"))
                Insert(i);
            if (t_[i].kind == Kind::Open)
                RowAssignment(i);
        }
    }

    // The text with the marked values hidden.
    QString Masked() const
    {
        QList<qsizetype> marks(hidden_.begin(), hidden_.end());
        std::sort(marks.begin(), marks.end());
        QString result;
        qsizetype done = 0;
        for (const qsizetype index : marks) {
            const Token &tok = t_[index];
            result += text_.mid(done, tok.start - done);
            result += tok.kind == Kind::Text ? HiddenLiteral : Hidden;
            done = tok.end;
        }
        return result + text_.mid(done);
    }

    QStringList Values() const
    {
        QStringList values;
        for (const qsizetype index : hidden_) {
            const Token &tok = t_[index];
            QString value = text_.mid(tok.start, tok.end - tok.start);
            if (tok.kind == Kind::Text) {
                const qsizetype open = value.indexOf(QLatin1Char('\''));
                value = value.mid(open + 1);
                if (value.endsWith(QLatin1Char('\'')))
                    value.chop(1);
                value.replace(QLatin1String("''"), QLatin1String("'"));
            }
            if (!value.isEmpty())
                values << value;
        }
        return values;
    }

private:
    void Hide(qsizetype i)
    {
        const Token &tok = t_[i];
        // A bare word may be a value the driver will echo back ("no such
        // column: ..."); only the words of the language itself stay.
        static const QSet<QString> plain{QStringLiteral("NULL"), QStringLiteral("DEFAULT"), QStringLiteral("TRUE"),
                                         QStringLiteral("FALSE"), QStringLiteral("NOT"), QStringLiteral("CASE"),
                                         QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"),
                                         QStringLiteral("END")};
        if (tok.kind == Kind::Number || (tok.kind == Kind::Name && !plain.contains(tok.word))) {
            hidden_.insert(i);
            return;
        }
        if (tok.kind != Kind::Text)
            return;
        // An empty literal tells nothing and stays as it is.
        const QString body = text_.mid(tok.start, tok.end - tok.start);
        if (body.endsWith(QLatin1String("''")) && body.size() <= 3)
            return;
        hidden_.insert(i);
    }

    // The value after an operator, up to what ends it, inner parentheses
    // (an IN list, a function call) included, and never past the error
    // numbers that close a driver's message.
    void MaskForward(qsizetype i)
    {
        int depth = 0;
        for (; i < t_.size(); ++i) {
            const Token &tok = t_[i];
            if (Inside(numbers_, tok.start, tok.end))
                return;
            if (tok.kind == Kind::Open) {
                ++depth;
            } else if (tok.kind == Kind::Close) {
                if (--depth < 0)
                    return;
            } else if (depth == 0 && (tok.kind == Kind::Comma || EndsValue(tok))) {
                return;
            } else if (depth == 0 && ComparisonAt(t_, i) && !IsKeyword(tok, "IS")) {
                return;
            } else {
                Hide(i);
            }
        }
    }

    // The value before an operator whose right side is the password column.
    void MaskBackward(qsizetype i)
    {
        int depth = 0;
        for (; i >= 0; --i) {
            const Token &tok = t_[i];
            if (tok.kind == Kind::Close) {
                ++depth;
            } else if (tok.kind == Kind::Open) {
                if (--depth < 0)
                    return;
            } else if (depth == 0 && (tok.kind == Kind::Comma || EndsValue(tok) || ComparisonAt(t_, i))) {
                return;
            } else {
                Hide(i);
            }
        }
    }

    // A parenthesized list starting at open: the token indexes of each item,
    // split at the commas of its own level. close receives the closing index.
    QList<QList<qsizetype>> Items(qsizetype open, qsizetype &close) const
    {
        QList<QList<qsizetype>> items{QList<qsizetype>()};
        int depth = 0;
        for (qsizetype i = open; i < t_.size(); ++i) {
            const Token &tok = t_[i];
            if (tok.kind == Kind::Open && depth++ == 0)
                continue;
            if (tok.kind == Kind::Close && --depth == 0) {
                close = i;
                return items;
            }
            if (depth == 1 && tok.kind == Kind::Comma)
                items.append(QList<qsizetype>());
            else
                items.last() << i;
        }
        close = t_.size();
        return items;
    }

    QStringList ColumnNames(qsizetype open, qsizetype &close) const
    {
        QStringList names;
        for (const QList<qsizetype> &item : Items(open, close))
            names << (item.size() == 1 && t_[item.first()].kind == Kind::Name ? t_[item.first()].word : QString());
        return names;
    }

    void HideByPosition(const QList<qsizetype> &item, bool password)
    {
        if (password)
            for (const qsizetype i : item)
                Hide(i);
    }

    // INSERT or REPLACE [OR ...] [INTO] table [(columns)] VALUES (...), ...
    // or SELECT ...: the values in the place of a password column.
    void Insert(qsizetype i)
    {
        qsizetype j = i + 1;
        if (j + 1 < t_.size() && IsKeyword(t_[j], "OR"))
            j += 2;
        if (j < t_.size() && IsKeyword(t_[j], "INTO"))
            ++j;
        if (j >= t_.size() || t_[j].kind != Kind::Name)
            return;
        QStringList columns = CatalogSchema::Columns(t_[j].word);
        ++j;
        if (j < t_.size() && t_[j].kind == Kind::Open) {
            qsizetype close = 0;
            columns = ColumnNames(j, close);
            j = close + 1;
        }
        QList<bool> password;
        bool any = false;
        for (const QString &column : columns) {
            password << CatalogSchema::IsPasswordColumn(column);
            any = any || password.last();
        }
        if (!any || j >= t_.size())
            return;
        if (IsKeyword(t_[j], "VALUES")) {
            ++j;
            while (j < t_.size() && t_[j].kind == Kind::Open) {
                qsizetype close = 0;
                const QList<QList<qsizetype>> items = Items(j, close);
                for (qsizetype k = 0; k < items.size(); ++k)
                    HideByPosition(items[k], password.value(k));
                j = close + 1;
                if (j >= t_.size() || t_[j].kind != Kind::Comma)
                    break;
                ++j;
            }
        } else if (IsKeyword(t_[j], "SELECT")) {
            SelectList(j + 1, password);
        }
    }

    void SelectList(qsizetype i, const QList<bool> &password)
    {
        if (i < t_.size() && (IsKeyword(t_[i], "DISTINCT") || IsKeyword(t_[i], "ALL")))
            ++i;
        QList<qsizetype> item;
        qsizetype position = 0;
        int depth = 0;
        for (; i < t_.size(); ++i) {
            const Token &tok = t_[i];
            if (depth == 0 && (IsKeyword(tok, "FROM") || tok.kind == Kind::Semicolon || IsKeyword(tok, "UNION")))
                break;
            if (tok.kind == Kind::Open)
                ++depth;
            if (tok.kind == Kind::Close && --depth < 0)
                break;
            if (depth == 0 && tok.kind == Kind::Comma) {
                HideByPosition(item, password.value(position++));
                item.clear();
                continue;
            }
            item << i;
        }
        HideByPosition(item, password.value(position));
    }

    // (a, b) = (x, y), as in SET (a, b) = (...) or a row comparison.
    void RowAssignment(qsizetype open)
    {
        qsizetype close = 0;
        const QStringList names = ColumnNames(open, close);
        if (names.size() < 2 || !std::any_of(names.begin(), names.end(), [](const QString &name) {
                return CatalogSchema::IsPasswordColumn(name);
            }))
            return;
        const qsizetype op = close + 1;
        if (ComparisonAt(t_, op) != 1 || op + 1 >= t_.size() || t_[op + 1].kind != Kind::Open)
            return;
        qsizetype end = 0;
        const QList<QList<qsizetype>> items = Items(op + 1, end);
        for (qsizetype k = 0; k < items.size() && k < names.size(); ++k)
            HideByPosition(items[k], CatalogSchema::IsPasswordColumn(names[k]));
    }

    const QString &text_;
    QList<Token> t_;
    Spans numbers_;
    QSet<qsizetype> hidden_;
};

// The quote a position of a line stands inside, or a null character: a
// connect string is often shown inside an SQL literal or a quoted value of
// a catalog line, whose closing quote is not the password's.
QChar EnclosingQuote(const QString &text, qsizetype lineStart, qsizetype at)
{
    QChar open;
    for (qsizetype i = lineStart; i < at; ++i) {
        const QChar c = text.at(i);
        if (open.isNull()) {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                open = c;
        } else if (c == open) {
            if (i + 1 < at && text.at(i + 1) == open)
                ++i;
            else
                open = QChar();
        }
    }
    return open;
}

qsizetype LineEnd(const QString &text, qsizetype from)
{
    while (from < text.size() && !EndsLine(text.at(from)))
        ++from;
    return from;
}

// Where a connect string's password value that starts at from ends, as a
// driver reads it: a braced value at its closing brace ("}}" being a brace
// of the value), a double-quoted one at its closing quote, any other at the
// next ";" or the end of the line, before the error numbers that close it.
// Blanks, apostrophes and brackets are the value's own; only the closing
// quote of an enclosing literal (a single one that a separator follows)
// ends it before that.
qsizetype ConnectValueEnd(const QString &text, qsizetype from, QChar enclosing, const Spans &numbers)
{
    const qsizetype limit = BeforeClosingNumbers(numbers, from, LineEnd(text, from));
    if (from < limit && (text.at(from) == QLatin1Char('{') || text.at(from) == QLatin1Char('"'))) {
        const QChar close = text.at(from) == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char('"');
        for (qsizetype i = from + 1; i < limit; ++i) {
            if (text.at(i) != close)
                continue;
            if (i + 1 < limit && text.at(i + 1) == close) {
                ++i;
                continue;
            }
            return i + 1;
        }
        return limit;
    }
    for (qsizetype i = from; i < limit; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(';'))
            return i;
        if (enclosing.isNull() || c != enclosing)
            continue;
        if (i + 1 < limit && text.at(i + 1) == enclosing) {
            ++i;
            continue;
        }
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (next.isNull() || next.isSpace() || next == QLatin1Char(',') || next == QLatin1Char(')') ||
            next == QLatin1Char(';'))
            return i;
    }
    return limit;
}

// The forms a connect string's password takes where the text repeats it: as
// it stands, and as the driver reads it, without its braces or quotes and
// without the doubled quotes of an enclosing literal.
void KeepConnectValue(QString value, QChar enclosing, QStringList &found)
{
    found << value;
    if (!enclosing.isNull() && value.contains(QString(2, enclosing))) {
        value.replace(QString(2, enclosing), QString(enclosing));
        found << value;
    }
    const QChar close = value.front() == QLatin1Char('{')   ? QLatin1Char('}')
                        : value.front() == QLatin1Char('"') ? QLatin1Char('"')
                                                            : QChar();
    if (close.isNull() || value.size() <= 2 || value.back() != close)
        return;
    const QString inner = value.mid(1, value.size() - 2);
    found << inner << QString(inner).replace(QString(2, close), QString(close));
}

// "PWD=..." and "PASSWORD=..." of a connect string: the whole value, as a
// driver parses it, kept in found. An empty value stays as it is.
QString MaskConnectStrings(const QString &text, QStringList &found)
{
    static const QRegularExpression pwd(QStringLiteral(R"((?<![\w])(?:PWD|PASSWORD)\s*=[ \t]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (!text.contains(QLatin1String("PWD"), Qt::CaseInsensitive) &&
        !text.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive))
        return text;
    const Spans numbers = ClosingErrorNumbers(text);
    QString result;
    qsizetype done = 0;
    for (auto it = pwd.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const qsizetype from = match.capturedEnd();
        if (from < done)
            continue;
        qsizetype lineStart = from;
        while (lineStart > 0 && !EndsLine(text.at(lineStart - 1)))
            --lineStart;
        const QChar enclosing = EnclosingQuote(text, lineStart, match.capturedStart());
        const qsizetype end = ConnectValueEnd(text, from, enclosing, numbers);
        const QString value = text.mid(from, end - from).trimmed();
        if (value.isEmpty() || value == QLatin1String("{}") || value == QLatin1String("\"\""))
            continue;
        KeepConnectValue(value, enclosing, found);
        result += text.mid(done, from - done) + Hidden;
        done = end;
    }
    return result + text.mid(done);
}

// ---- Catalog text lines ----

// Blanks and control characters, which the catalog text reader passes over
// around a value.
bool IsBlank(QChar c)
{
    const char16_t code = c.unicode();
    return code < 32 || code == 127 || code == 0xFEFF || c.isSpace();
}

// What a bare value may hold: any other character may be what a person cut
// the values with.
bool BarePart(QChar c) { return c.isLetterOrNumber() || QStringView(u"_.-+$#@").contains(c); }

// The values of a line cut at commas alone, each quoted whole ("..." with
// its quotes doubled inside) or bare, blanks around it left out; false when
// any of them reads otherwise, so that no value can be told by its place.
bool ReadByPosition(const QString &line, Spans &values)
{
    const qsizetype size = line.size();
    for (qsizetype i = 0;;) {
        while (i < size && IsBlank(line.at(i)))
            ++i;
        const qsizetype start = i;
        if (i < size && line.at(i) == QLatin1Char('"')) {
            for (++i;; ++i) {
                if (i >= size)
                    return false;
                if (line.at(i) != QLatin1Char('"'))
                    continue;
                if (i + 1 < size && line.at(i + 1) == QLatin1Char('"')) {
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
        } else {
            while (i < size && BarePart(line.at(i)))
                ++i;
        }
        values.append({start, i});
        while (i < size && IsBlank(line.at(i)))
            ++i;
        if (i == size)
            return true;
        if (line.at(i) != QLatin1Char(','))
            return false;
        ++i;
    }
}

// A value as the catalog stores it: its quotes removed and doubled quotes
// single again.
QString StoredValue(const QString &line, const Span &span)
{
    QString value = line.mid(span.first, span.second - span.first);
    if (value.startsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return value;
}

// Where a user or privilege line stands: a line of a catalog text file may
// be cut by anything and holds no error numbers; a line of any other text
// is taken for a catalog line only when a comma follows its line ID, and
// may be a driver's message closed by its error numbers.
enum class LineOf { CatalogFile, AnyText };

// The line with everything from `from` on hidden, but for the line end and,
// in any text, the error numbers that close it; a line with nothing there
// stays.
QString HideRest(const QString &line, qsizetype from, LineOf lineOf)
{
    qsizetype end = line.size();
    while (end > from && EndsLine(line.at(end - 1)))
        --end;
    if (lineOf == LineOf::AnyText)
        end = BeforeClosingNumbers(ClosingErrorNumbers(line), from, end);
    if (QStringView(line).mid(from, end - from).trimmed().isEmpty())
        return line;
    return line.left(from) + Hidden + line.mid(end);
}

// A user or privilege line whose line ID a comma follows: the password,
// value 3 or 5, hidden and kept in found where the line reads by position,
// everything after the comma where it does not.
QString MaskCommaLedLine(const QString &line, int passwordValue, qsizetype afterComma, LineOf lineOf,
                         QStringList &found)
{
    Spans values;
    if (!ReadByPosition(line, values) || values.size() <= passwordValue)
        return HideRest(line, afterComma, lineOf);
    const Span &password = values[passwordValue];
    const QString stored = StoredValue(line, password);
    if (stored.trimmed().isEmpty())
        return line;
    found << stored;
    if (stored.contains(QLatin1Char('"')))
        found << QString(stored).replace(QLatin1String("\""), QLatin1String("\"\""));
    return line.left(password.first) + QLatin1Char('"') + Hidden + QLatin1Char('"') + line.mid(password.second);
}

// A catalog text line whose line ID is USER or DBPRV in any letter case:
// "USER","name","password" or "DBPRV","user","database","db user",
// "password",... Cut by commas, its password is hidden; a line of a catalog
// text file cut otherwise, or not at all, has everything after its line ID
// hidden. Any other line stays as it is.
QString MaskPasswordLine(const QString &line, LineOf lineOf, QStringList &found)
{
    const qsizetype size = line.size();
    // Blanks and an opening quote may stand before the line ID, and blanks
    // and a closing quote between it and a comma, as the reader takes them.
    const auto skipQuoted = [&](qsizetype i) {
        while (i < size && IsBlank(line.at(i)))
            ++i;
        if (i < size && line.at(i) == QLatin1Char('"'))
            ++i;
        while (i < size && IsBlank(line.at(i)))
            ++i;
        return i;
    };
    const qsizetype id = skipQuoted(0);
    const QStringView from = QStringView(line).mid(id);
    const qsizetype idLength = from.startsWith(u"USER", Qt::CaseInsensitive)    ? 4
                               : from.startsWith(u"DBPRV", Qt::CaseInsensitive) ? 5
                                                                                : 0;
    if (idLength == 0)
        return line;
    const int passwordValue = idLength == 4 ? 2 : 4;
    const qsizetype comma = skipQuoted(id + idLength);
    if (comma < size && line.at(comma) == QLatin1Char(','))
        return MaskCommaLedLine(line, passwordValue, comma + 1, lineOf, found);
    if (lineOf == LineOf::AnyText)
        return line;
    // The line ID's closing quote and the separator after it are shown.
    qsizetype rest = id + idLength;
    if (rest < size && line.at(rest) == QLatin1Char('"'))
        ++rest;
    if (rest < size && !line.at(rest).isLetterOrNumber()) {
        const QChar separator = line.at(rest);
        while (rest < size && (line.at(rest) == separator || line.at(rest).isSpace()))
            ++rest;
    }
    return HideRest(line, rest, lineOf);
}

QString MaskCatalogLines(const QString &text, QStringList &found)
{
    if (!text.contains(QLatin1String("USER"), Qt::CaseInsensitive) &&
        !text.contains(QLatin1String("DBPRV"), Qt::CaseInsensitive))
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = MaskPasswordLine(line, LineOf::AnyText, found);
    return lines.join(QLatin1Char('\n'));
}

// The text with the passwords its forms give away hidden, those passwords
// kept in found.
QString MaskForms(const QString &text, QStringList &found)
{
    Masker masker(text);
    masker.Run();
    found << masker.Values();
    return MaskCatalogLines(MaskConnectStrings(masker.Masked(), found), found);
}

// ---- The values remembered ----

QSet<QString> &Secrets()
{
    static QSet<QString> remembered;
    return remembered;
}

// The forms a value takes in a text: as it is, and inside an SQL literal.
void AddForms(const QString &value, const QString &text, QStringList &found)
{
    if (value.isEmpty())
        return;
    if (text.contains(value))
        found << value;
    if (value.contains(QLatin1Char('\''))) {
        const QString quoted = QString(value).replace(QLatin1String("'"), QLatin1String("''"));
        if (text.contains(quoted))
            found << quoted;
    }
}

// Only the values the text holds make up the pattern, so that a run that
// has met many passwords still masks a short text quickly.
QString MaskValues(const QString &text, const QStringList &extra)
{
    QStringList found;
    for (const QString &value : Secrets())
        AddForms(value, text, found);
    for (const QString &value : extra)
        AddForms(value, text, found);
    if (found.isEmpty())
        return text;
    // Longer first, so that a password holding another one is hidden whole.
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QStringList escaped;
    for (const QString &form : found)
        escaped << QRegularExpression::escape(form);
    const QRegularExpression pattern(QStringLiteral("(?<![\\p{L}\\p{N}_])(?:") + escaped.join(QLatin1Char('|')) +
                                         QStringLiteral(")(?![\\p{L}\\p{N}_])"),
                                     QRegularExpression::UseUnicodePropertiesOption);
    const Spans numbers = ErrorNumbers(text);
    QString result;
    qsizetype done = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        if (Inside(numbers, match.capturedStart(), match.capturedEnd()))
            continue;
        result += text.mid(done, match.capturedStart() - done) + Hidden;
        done = match.capturedEnd();
    }
    return result + text.mid(done);
}

}

QString MaskCatalogTextLine(const QString &line)
{
    QStringList found;
    return MaskValues(MaskPasswordLine(line, LineOf::CatalogFile, found), found);
}

QStringList PasswordLiterals(const QString &text)
{
    QStringList found;
    MaskForms(text, found);
    return found;
}

QString MaskPasswords(const QString &text, const QStringList &secrets)
{
    if (text.isEmpty())
        return text;
    // The values the forms gave away are hidden elsewhere in the text too.
    QStringList found = secrets;
    return MaskValues(MaskForms(text, found), found);
}

QString MaskPasswords(const QString &text) { return MaskPasswords(text, {}); }

void RememberSecret(const QString &value)
{
    if (!value.trimmed().isEmpty())
        Secrets().insert(value);
}
