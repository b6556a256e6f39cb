#include "core/errors/SqlPasswordForms.h"

#include "core/CatalogSchema.h"
#include "core/errors/ErrorNumberSpans.h"
#include "core/errors/MaskedText.h"
#include "core/errors/PasswordMask.h"

#include <QSet>
#include <algorithm>

namespace {

using Token = SqlToken;
using Kind = SqlToken::Kind;

bool IsKeywordToken(const Token &t, const char *word)
{
    return t.kind == Kind::Name && !t.quotedName && t.word == QLatin1String(word);
}

bool IsPasswordName(const Token &t) { return t.kind == Kind::Name && CatalogSchema::IsPasswordColumn(t.word); }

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

// Words that begin another statement, which ends a SELECT list.
bool StartsStatement(const Token &t)
{
    return IsKeywordToken(t, "INSERT") || IsKeywordToken(t, "REPLACE") || IsKeywordToken(t, "UPDATE") ||
           IsKeywordToken(t, "DELETE") || IsKeywordToken(t, "SELECT");
}

// Whether the text names a password column or a table that has one: a text
// that names none holds no password where SQL puts it.
bool NamesAPassword(const QString &text)
{
    static const QStringList names = [] {
        QStringList found = CatalogSchema::PasswordColumns();
        for (const char *table : {CatalogSchema::KX_FILE, CatalogSchema::KX_FIELD, CatalogSchema::KX_DB,
                                  CatalogSchema::KX_TABLE, CatalogSchema::KX_COLUMN, CatalogSchema::KX_USER,
                                  CatalogSchema::KX_DBPRV, CatalogSchema::KX_TBLPRV}) {
            const QStringList columns = CatalogSchema::Columns(QLatin1String(table));
            if (std::any_of(columns.begin(), columns.end(), CatalogSchema::IsPasswordColumn))
                found << QLatin1String(table);
        }
        return found;
    }();
    return std::any_of(names.begin(), names.end(),
                       [&](const QString &name) { return text.contains(name, Qt::CaseInsensitive); });
}

}

void SqlPasswordForms::Gather(const QString &text, const ErrorNumberSpans &numbers, MaskedText &masked,
                              QStringList &found)
{
    if (!NamesAPassword(text))
        return;
    SqlTokens whole(text, SqlQuoteReach::OverLines);
    SqlPasswordForms(text, numbers, whole.Read()).Hide(masked, found);
    if (!whole.RanOverALine())
        return;
    SqlTokens byLine(text, SqlQuoteReach::OnItsLine);
    SqlPasswordForms(text, numbers, byLine.Read()).Hide(masked, found);
}

SqlPasswordForms::SqlPasswordForms(const QString &text, const ErrorNumberSpans &numbers, std::vector<SqlToken> tokens)
    : text_(text), numbers_(numbers), t_(std::move(tokens))
{
    match_.assign(t_.size(), -1);
    std::vector<qsizetype> open;
    for (qsizetype i = 0; i < Size(); ++i) {
        if (t_[i].kind == Kind::Open) {
            open.push_back(i);
        } else if (t_[i].kind == Kind::Close && !open.empty()) {
            match_[i] = open.back();
            match_[open.back()] = i;
            open.pop_back();
        }
    }
    marked_.assign(t_.size(), 0);
    rangeMarks_.assign(t_.size() + 1, 0);
    Run();
}

qsizetype SqlPasswordForms::Size() const { return qsizetype(t_.size()); }

bool SqlPasswordForms::IsKeyword(qsizetype i, const char *word) const
{
    return i >= 0 && i < Size() && IsKeywordToken(t_[i], word);
}

// A comparison or assignment operator at i: its length in tokens, 0 if none.
int SqlPasswordForms::ComparisonAt(qsizetype i) const
{
    if (i < 0 || i >= Size())
        return 0;
    const Token &t = t_[i];
    if (t.kind == Kind::Operator && t.word != QLatin1String("||") && t.word != QLatin1String("+"))
        return 1;
    if (IsKeyword(i, "LIKE") || IsKeyword(i, "IN") || IsKeyword(i, "GLOB") || IsKeyword(i, "IS"))
        return 1;
    if (IsKeyword(i, "NOT") && (IsKeyword(i + 1, "LIKE") || IsKeyword(i + 1, "IN") || IsKeyword(i + 1, "GLOB")))
        return 2;
    return 0;
}

void SqlPasswordForms::Run()
{
    for (qsizetype i = 0; i < Size(); ++i) {
        if (IsPasswordName(t_[i])) {
            if (const int op = ComparisonAt(i + 1))
                MaskForward(i + 1 + op);
            if (i > 0 && ComparisonAt(i - 1) == 1)
                MaskBackward(i - 2);
        }
        if ((IsKeyword(i, "INSERT") || IsKeyword(i, "REPLACE")) && i >= insertReach_)
            Insert(i);
        if (t_[i].kind == Kind::Open)
            RowAssignment(i);
    }
}

void SqlPasswordForms::MarkRange(const Range &range)
{
    if (range.first > range.last)
        return;
    ++rangeMarks_[range.first];
    --rangeMarks_[range.last + 1];
}

// A bare word may be a value the driver will echo back ("no such column:
// ..."); only the words of the language itself stay. An empty literal tells
// nothing and stays as it is, and so do the numbers that close a driver's
// message.
bool SqlPasswordForms::Hideable(qsizetype i) const
{
    static const QSet<QString> plain{QStringLiteral("NULL"), QStringLiteral("DEFAULT"), QStringLiteral("TRUE"),
                                     QStringLiteral("FALSE"), QStringLiteral("NOT"), QStringLiteral("CASE"),
                                     QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"),
                                     QStringLiteral("END")};
    const Token &tok = t_[i];
    if (numbers_.CloseALine(tok.start, tok.end))
        return false;
    if (tok.kind == Kind::Number || (tok.kind == Kind::Name && !plain.contains(tok.word)))
        return true;
    if (tok.kind != Kind::Text)
        return false;
    const QStringView body = QStringView(text_).mid(tok.start, tok.end - tok.start);
    return !(body.endsWith(u"''") && body.size() <= 3);
}

void SqlPasswordForms::Hide(MaskedText &masked, QStringList &found) const
{
    const QString hiddenLiteral = QLatin1Char('\'') + HiddenPassword() + QLatin1Char('\'');
    int ranges = 0;
    for (qsizetype i = 0; i < Size(); ++i) {
        ranges += rangeMarks_[i];
        if ((i >= markedBefore_ && ranges == 0 && !marked_[i]) || !Hideable(i))
            continue;
        const Token &tok = t_[i];
        masked.Hide(tok.start, tok.end, tok.kind == Kind::Text ? hiddenLiteral : HiddenPassword());
        QString value = text_.mid(tok.start, tok.end - tok.start);
        if (tok.kind == Kind::Text) {
            value = value.mid(value.indexOf(QLatin1Char('\'')) + 1);
            if (value.endsWith(QLatin1Char('\'')))
                value.chop(1);
            value.replace(QLatin1String("''"), QLatin1String("'"));
        }
        if (!value.isEmpty())
            found << value;
    }
}

// The value after an operator, up to what ends it, inner parentheses (an IN
// list, a function call) included, and never past the error numbers that
// close a driver's message. A value that starts within one read already
// ends where that one ends and holds nothing it did not.
void SqlPasswordForms::MaskForward(qsizetype i)
{
    if (i < forwardReach_)
        return;
    int depth = 0;
    for (; i < Size(); ++i) {
        const Token &tok = t_[i];
        if (numbers_.CloseALine(tok.start, tok.end))
            break;
        if (tok.kind == Kind::Open) {
            ++depth;
        } else if (tok.kind == Kind::Close) {
            if (--depth < 0)
                break;
        } else if (depth == 0 && (tok.kind == Kind::Comma || EndsValue(tok))) {
            break;
        } else if (depth == 0 && ComparisonAt(i) && !IsKeyword(i, "IS")) {
            break;
        } else {
            Mark(i);
        }
    }
    forwardReach_ = i;
}

// The value before an operator whose right side is the password column. A
// parenthesized part is taken whole; a closing parenthesis that nothing
// opens takes everything before it.
void SqlPasswordForms::MaskBackward(qsizetype i)
{
    for (; i >= markedBefore_; --i) {
        const Token &tok = t_[i];
        if (tok.kind == Kind::Close) {
            if (match_[i] < 0) {
                markedBefore_ = i;
                return;
            }
            MarkRange({match_[i], i});
            i = match_[i];
        } else if (tok.kind == Kind::Open || tok.kind == Kind::Comma || EndsValue(tok) || ComparisonAt(i)) {
            return;
        } else {
            Mark(i);
        }
    }
}

// A parenthesized list starting at open: the token ranges of its items, split
// at the commas of its own level; close receives the closing index.
QList<SqlPasswordForms::Range> SqlPasswordForms::Items(qsizetype open, qsizetype &close) const
{
    close = match_[open] >= 0 ? match_[open] : Size();
    QList<Range> items;
    qsizetype first = open + 1;
    for (qsizetype i = open + 1; i < close; ++i) {
        if (t_[i].kind == Kind::Open) {
            if (match_[i] < 0)
                break;
            i = match_[i];
        } else if (t_[i].kind == Kind::Comma) {
            items.append({first, i - 1});
            first = i + 1;
        }
    }
    items.append({first, close - 1});
    return items;
}

QStringList SqlPasswordForms::ColumnNames(qsizetype open, qsizetype &close) const
{
    QStringList names;
    for (const Range &item : Items(open, close))
        names << (item.first == item.last && t_[item.first].kind == Kind::Name ? t_[item.first].word : QString());
    return names;
}

// INSERT or REPLACE [OR ...] [INTO] table [(columns)] VALUES (...), ...
// or SELECT ...: the values in the place of a password column.
void SqlPasswordForms::Insert(qsizetype i)
{
    qsizetype j = i + 1;
    if (j + 1 < Size() && IsKeyword(j, "OR"))
        j += 2;
    if (IsKeyword(j, "INTO"))
        ++j;
    insertReach_ = j;
    if (j >= Size() || t_[j].kind != Kind::Name)
        return;
    QStringList columns = CatalogSchema::Columns(t_[j].word);
    ++j;
    if (j < Size() && t_[j].kind == Kind::Open) {
        qsizetype close = 0;
        columns = ColumnNames(j, close);
        j = close + 1;
    }
    insertReach_ = j;
    QList<bool> password;
    bool any = false;
    for (const QString &column : columns) {
        password << CatalogSchema::IsPasswordColumn(column);
        any = any || password.last();
    }
    if (!any || j >= Size())
        return;
    if (IsKeyword(j, "VALUES")) {
        ++j;
        while (j < Size() && t_[j].kind == Kind::Open) {
            qsizetype close = 0;
            const QList<Range> items = Items(j, close);
            for (qsizetype k = 0; k < items.size(); ++k) {
                if (password.value(k))
                    MarkRange(items[k]);
            }
            j = close + 1;
            if (j >= Size() || t_[j].kind != Kind::Comma)
                break;
            ++j;
        }
        insertReach_ = j;
    } else if (IsKeyword(j, "SELECT")) {
        insertReach_ = SelectList(j + 1, password);
    }
}

// Where the list ends; a parenthesized part is one with the item it is in.
qsizetype SqlPasswordForms::SelectList(qsizetype i, const QList<bool> &password)
{
    if (IsKeyword(i, "DISTINCT") || IsKeyword(i, "ALL"))
        ++i;
    qsizetype first = i;
    qsizetype position = 0;
    for (; i < Size(); ++i) {
        const Token &tok = t_[i];
        if (IsKeywordToken(tok, "FROM") || tok.kind == Kind::Semicolon || IsKeywordToken(tok, "UNION") ||
            StartsStatement(tok) || tok.kind == Kind::Close)
            break;
        if (tok.kind == Kind::Open) {
            if (match_[i] < 0) {
                i = Size();
                break;
            }
            i = match_[i];
        } else if (tok.kind == Kind::Comma) {
            if (password.value(position++))
                MarkRange({first, i - 1});
            first = i + 1;
        }
    }
    if (password.value(position))
        MarkRange({first, i - 1});
    return i;
}

// (a, b) = (x, y), as in SET (a, b) = (...) or a row comparison.
void SqlPasswordForms::RowAssignment(qsizetype open)
{
    const qsizetype op = match_[open] + 1;
    if (op <= 0 || ComparisonAt(op) != 1 || op + 1 >= Size() || t_[op + 1].kind != Kind::Open)
        return;
    qsizetype close = 0;
    const QStringList names = ColumnNames(open, close);
    if (names.size() < 2 || !std::any_of(names.begin(), names.end(), [](const QString &name) {
            return CatalogSchema::IsPasswordColumn(name);
        }))
        return;
    qsizetype end = 0;
    const QList<Range> items = Items(op + 1, end);
    for (qsizetype k = 0; k < items.size() && k < names.size(); ++k) {
        if (CatalogSchema::IsPasswordColumn(names[k]))
            MarkRange(items[k]);
    }
}
