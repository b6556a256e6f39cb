#pragma once

#include <QValidator>

class QComboBox;

// What an editable drop-down holds: one of its entries, or the text the
// program put there (a stored value outside the list shows as it is). The
// user changes it only by choosing an entry; an edit of its text that
// leaves anything else (a key that deletes, a cut, a drop) is undone as
// it is made, however it came. The drop-down's text stays what it was, so
// nothing that reads it ever sees a fragment of an entry. A text matches an
// entry only to the letter, case included.
class DropDownRule : public QValidator {
    Q_OBJECT
public:
    // Judges the text of combo's line edit for as long as the drop-down lives.
    static void Install(QComboBox *combo);
    // As its edit ends, a drop-down chooses the entry its text matches as
    // its completer matches: matched without regard to case, a stored
    // "indexed" would become the entry "INDEXED", a change the user never
    // made. This makes its entries match to the letter, as everywhere else.
    static void MatchToTheLetter(QComboBox *combo);

    State validate(QString &input, int &pos) const override;

private:
    explicit DropDownRule(QComboBox *combo);

    QComboBox *combo_;
};
