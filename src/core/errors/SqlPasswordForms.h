#pragma once

#include "core/errors/SqlTokens.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class ErrorNumberSpans;
class MaskedText;

// Reads a text as SQL and finds the values that stand where a statement
// assigns, compares or inserts a password column (USER_PASSWORD,
// DATABASE_PASSWORD, however quoted, qualified or cased; =, <>, LIKE, IN,
// either side; VALUES or SELECT lists by position; SET (a, b) = (...)).
// Each token of the text is visited a bounded number of times, so that a
// long text costs time in step with its length.
class SqlPasswordForms {
public:
    // Hides the values found in masked and keeps them, as stored, in found.
    // A text that a driver or a person wrote around a statement may hold a
    // quote that nothing closes ("Can't" aside, whose apostrophe is a word's
    // own), and the text read as a whole then pairs it with the statement's
    // own quotes: where a quote or a comment of that reading runs over a line
    // end, the text is read once more with each such one taken for a sign of
    // its own, so that the lines after it read on by themselves. What either
    // reading finds is hidden: a literal that holds a line break is hidden
    // whole by the first, and the second only finds its parts.
    static void Gather(const QString &text, const ErrorNumberSpans &numbers, MaskedText &masked,
                       QStringList &found);

private:
    using Token = SqlToken;

    SqlPasswordForms(const QString &text, const ErrorNumberSpans &numbers, std::vector<SqlToken> tokens);
    void Hide(MaskedText &masked, QStringList &found) const;

    struct Range {
        qsizetype first;
        qsizetype last;
    };

    void Run();
    bool Hideable(qsizetype i) const;
    void Mark(qsizetype i) { marked_[i] = 1; }
    void MarkRange(const Range &range);
    void MaskForward(qsizetype i);
    void MaskBackward(qsizetype i);
    QList<Range> Items(qsizetype open, qsizetype &close) const;
    QStringList ColumnNames(qsizetype open, qsizetype &close) const;
    void Insert(qsizetype i);
    qsizetype SelectList(qsizetype i, const QList<bool> &password);
    void RowAssignment(qsizetype open);
    int ComparisonAt(qsizetype i) const;
    bool IsKeyword(qsizetype i, const char *word) const;
    qsizetype Size() const;

    const QString &text_;
    const ErrorNumberSpans &numbers_;
    std::vector<Token> t_;
    // The matching parenthesis of each parenthesis, or -1.
    std::vector<qsizetype> match_;
    std::vector<char> marked_;
    // Marks over whole ranges of tokens, added up when gathered.
    std::vector<int> rangeMarks_;
    // Every token before it is marked.
    qsizetype markedBefore_ = 0;
    // A value read forward from a token before it lies within one read
    // already; an INSERT before it lies within one read already.
    qsizetype forwardReach_ = 0;
    qsizetype insertReach_ = 0;
};
