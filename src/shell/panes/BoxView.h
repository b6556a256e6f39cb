#pragma once

#include <QString>

class QLineEdit;

// A one-line box as a key rule judges it: its text, its caret or selection
// and how many characters it holds. While the router puts a pasted, dropped
// or composed text into the box, what it has taken of that text so far goes
// in all at once at the end; until then the box is seen as it will stand
// with it, so that each character is judged as if the ones before it had
// been typed, in time that does not grow with the text already taken.
class BoxView {
public:
    // What has been taken of a text going into a box and is not in it yet:
    // it replaces the box's selection, or goes in at its caret.
    struct Pending {
        QString before;           // the box's text before the selection or caret
        QString after;            // and after it
        QString taken;
        qsizetype characters = 0; // in all three, a letter beyond the basic plane as one
    };

    // The box as it stands, or with pending taken into it.
    explicit BoxView(const QLineEdit *box, const Pending *pending = nullptr);

    // The whole text, put together when asked.
    QString Text() const;
    qsizetype Characters() const;
    // The caret, or the start of the selection.
    int SelStart() const;
    int SelLength() const;

private:
    const QLineEdit *box_;
    const Pending *pending_;
};
