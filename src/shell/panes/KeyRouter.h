#pragma once

#include <QObject>
#include <functional>

class QComboBox;
class QDropEvent;
class QKeyEvent;
class QLineEdit;
class QPoint;
class QWidget;

// Hands every character that the user puts into a line edit to one key
// handler before the box takes it: typed keys and composed characters, and
// also text pasted by shortcut, by the context menu or with the middle
// button, and text dropped on the box. Pasted and dropped text goes through the handler one character
// at a time, as if typed, so a paste can never put in what typing could not.
// A character outside the basic plane reaches it as one code, never as the
// two surrogates it is stored in.
// The handler may keep the key, replace it, or refuse it with 0. Control
// keys (Enter, Esc, Backspace) and Ctrl shortcuts reach it as their control
// codes (Ctrl+A as 1); kept, they act on the box as usual. The Delete key
// never reaches it: like a move of the caret, it edits the box whatever
// its handler would make of its text, the DEL character. What a key puts
// in is judged by TypedKey, whatever modifiers are held: a key that types
// nothing (any other shortcut, a control character of no key) reaches the
// box without its text.
class KeyRouter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(int &keyAscii)>;

    // Watches box for as long as box lives.
    KeyRouter(QLineEdit *box, Handler handler);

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

    // Puts text in at the caret as typing it would; a refused character is
    // left out, and the beeps of the whole text sound once.
    void TypeText(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool KeyPressed(QKeyEvent *event);
    bool WithoutText(QKeyEvent *event, QWidget *receiver);
    bool ForwardFromCombo(QEvent *event);
    bool ContextMenu(const QPoint &globalPos);
    bool Dropped(QDropEvent *event);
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
    bool onStandIn_ = false;
};
