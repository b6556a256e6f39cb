#pragma once

#include <QString>

// Lines as every reading of a text for its passwords takes them: a line ends
// at a carriage return, at a line feed, or at the two together.
namespace TextLines {

bool EndsLine(QChar c);

// Where the line that runs through `from` ends: at the first line end from
// there on, or at the end of the text.
qsizetype LineEndFrom(const QString &text, qsizetype from);

// Where the line after the line end at `end` starts.
qsizetype NextLineStart(const QString &text, qsizetype end);

// The text with each line end, a carriage return and line feed together or
// either alone, as lineBreak: a text box breaks its lines with a line feed.
QString WithLineBreaks(const QString &text, const QString &lineBreak);

// The text with each carriage return as a blank, as the error listing shows
// a driver's message.
QString CarriageReturnsAsBlanks(QString text);

// LineEndFrom for places asked in an order that grows, or nearly: the line
// end found last answers for every place from where it was asked up to it,
// so that a line is searched once, or a few times where the places step
// back.
class LineEnds {
public:
    explicit LineEnds(const QString &text) : text_(text) {}

    qsizetype From(qsizetype from);

private:
    const QString &text_;
    qsizetype askedFrom_ = 0;
    qsizetype end_ = -1;
};

}
