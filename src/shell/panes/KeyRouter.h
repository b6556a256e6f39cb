#pragma once

#include "shell/panes/BoxView.h"

#include <QObject>
#include <functional>

class QComboBox;
class QDragMoveEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QPoint;
class QWidget;

// Hands every character that the user puts into a line edit to one key
// handler before the box takes it: typed keys and composed characters, and
// also text pasted by shortcut, by the context menu or with the middle
// button, and text dropped on the box. Pasted, dropped and composed text
// goes through the handler one character at a time, as if typed, so it can
// never put in what typing could not; a letter and the marks that go with
// it (the text read in its composed form) go in together or not at all;
// what the handler keeps of it goes into the box at once, in time in line
// with the text's length. A control
// character in such a text is no key: it neither reaches the handler nor
// goes in. A character outside the basic plane reaches it as one code,
// never as the two surrogates it is stored in.
// The handler may keep the key, replace it, or refuse it with 0; without a
// handler every character is kept. It judges the box as View shows it. Control
// keys (Enter, Esc, Backspace) and Ctrl shortcuts reach it as their control
// codes (Ctrl+A as 1); kept, they act on the box as usual. The Delete key
// never reaches it: like a move of the caret, it edits the box whatever
// its handler would make of its text, the DEL character. What a key puts
// in is judged by TypedKey, whatever modifiers are held: a key that types
// nothing (any other shortcut, a control character of no key) reaches the
// box without its text.
// Text dragged from elsewhere is copied, never moved: the box answers Copy
// from the moment the drag enters it, so that its source keeps its text, and
// refuses a drop of which it takes nothing.
// A box that is disabled or read-only takes nothing by any way: no key,
// paste, middle click, drop or composed text.
class KeyRouter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(int &keyAscii)>;

    // Watches box for as long as box lives.
    explicit KeyRouter(QLineEdit *box, Handler handler = {});

    // Watches the line edit of an editable drop-down. A focused drop-down
    // hands the keys typed on it straight to its line edit's own handler,
    // past any filter on the line edit; so every key with a text (but
    // Enter, Esc, Tab and the Ctrl shortcuts of a control code), Backspace,
    // paste and composed text that reach the drop-down are sent on to the
    // line edit, where they pass the router. Navigation, Enter, Esc and
    // those shortcuts stay with the drop-down, a shortcut without its text.
    // Its text holds an entry or what the program put there (DropDownRule):
    // Delete, cut and any other edit that would leave something else change
    // nothing.
    static KeyRouter *ForCombo(QComboBox *combo, Handler handler);
    // The same for a drop-down whose text may be typed, not only chosen.
    static KeyRouter *ForTypedCombo(QComboBox *combo, Handler handler = {});

    // Puts text in at the caret as typing it would; a refused character is
    // left out, and the beeps of the whole text sound once. A handler that
    // acts on the box itself (the type-ahead of a drop-down) refuses the
    // key. True when the box's text changed.
    bool TypeText(const QString &text);

    // Puts a text the program worked out for the user (a builder's answer,
    // a value carried over from an earlier choice) in place of the box's
    // whole text, judged as though typed into the emptied box: the box ends
    // holding what its handler takes of it, nothing when it takes nothing.
    // The box need not be open to typing: a box that only shows what a
    // builder wrote still holds it to its rule. What the box held before,
    // and the edits that led to it, are no longer there to undo or redo.
    void Replace(const QString &text);

    // The box stands for a column whose text holds lines (a table's
    // criteria): a pasted, dropped or composed text keeps its tabs and line
    // breaks as they are, each judged by the handler as a blank would be,
    // so that it takes room as any character does but never acts as the
    // key it would be (Enter, Tab). Keys typed act as ever.
    void KeepLines(bool keep) { keepLines_ = keep; }

    // The box as its handler is to judge a key: while a text goes in, with
    // what has been taken of it so far.
    static BoxView View(const QLineEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool TakesNothing() const;
    static bool Refused(QEvent *event);
    bool KeyPressed(QKeyEvent *event);
    bool WithoutText(QKeyEvent *event, QWidget *receiver);
    bool ForwardFromCombo(QEvent *event);
    bool ContextMenu(const QPoint &globalPos);
    bool Composed(QInputMethodEvent *event);
    bool TakesDrop(const QDropEvent *event) const;
    bool DragOver(QDragMoveEvent *event);
    bool Dropped(QDropEvent *event);
    // Takes the characters of text that the handler keeps into pending,
    // and those into the box; the box's text before the selection or caret
    // and after it are read as the first character is taken.
    void Take(const QList<QList<int>> &clusters, BoxView::Pending &pending);
    void PasteFrom(int clipboardMode);

    // A password box that shows what the program put there (blanks, or
    // the mask) in place of a stored password holds a stand-in: only what
    // the user types becomes the password. Its first edit, whatever the
    // key, starts from an empty box; keys that edit nothing leave it.
    bool HoldsStandIn() const;
    static bool TypesText(const QKeyEvent *event);
    static bool LeavesBox(const QKeyEvent *event);
    bool KeyOnStandIn(QKeyEvent *event);
    void EmptyAnEditedStandIn();

    QLineEdit *box_;
    Handler handler_;
    QComboBox *combo_ = nullptr;
    bool forwarding_ = false;
    bool passingDrag_ = false;
    bool onStandIn_ = false;
    bool keepLines_ = false;
    // While a text goes in, what has been taken of it.
    const BoxView::Pending *pending_ = nullptr;
};
