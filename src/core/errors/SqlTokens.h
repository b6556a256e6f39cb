#pragma once

#include "core/errors/TextLines.h"

#include <QString>
#include <vector>

// One token of a text read as SQL.
struct SqlToken {
    enum class Kind { Name, Text, Number, Operator, Open, Close, Comma, Semicolon, Other };

    Kind kind = Kind::Other;
    qsizetype start = 0;
    qsizetype end = 0;
    // A name's last part, unquoted and upper-cased; an operator's text.
    QString word;
    bool quotedName = false;
};

// How a quote or a block comment is read: as SQL reads it, on over line
// ends to what closes it, or, for a text in which a stray quote may pair
// with a statement's own, as a sign of its own wherever its own line does
// not close it, the reading going on right after it.
enum class SqlQuoteReach { OverLines, OnItsLine };

// Cuts a text into SQL tokens in one pass: blanks and comments passed over,
// a qualified name read as its last part. An apostrophe right after a letter
// or a digit is a word's own ("Can't") and opens no literal. A line comment
// ends at a carriage return as well as at a line feed.
class SqlTokens {
public:
    SqlTokens(const QString &text, SqlQuoteReach reach);

    std::vector<SqlToken> Read();
    // Whether a quote or a comment of the reading ran over a line end, so
    // that a stray quote may have opened it.
    bool RanOverALine() const { return ranOverALine_; }

private:
    // Where the first of a closing sign after a place was found, so that a
    // stretch opened later before it needs no search again.
    struct FoundClose {
        qsizetype from = -1;
        qsizetype at = -1;
    };

    qsizetype SkipSpace(qsizetype i);
    qsizetype QuotedEnd(qsizetype i, QChar close);
    qsizetype CommentEnd(qsizetype i);
    bool Takes(qsizetype start, qsizetype end);
    bool ReadNamePart(qsizetype &i, QString &part, bool &quoted);
    bool OpensLiteral(qsizetype i) const;

    const QString &text_;
    SqlQuoteReach reach_;
    FoundClose bracket_;
    FoundClose comment_;
    // Asked, but for a look ahead past a qualified name's dot, at places
    // that grow.
    TextLines::LineEnds lineEnds_;
    bool ranOverALine_ = false;
};
