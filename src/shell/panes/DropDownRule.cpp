#include "shell/panes/DropDownRule.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

DropDownRule::DropDownRule(QComboBox *combo) : QValidator(combo), combo_(combo) {}

void DropDownRule::Install(QComboBox *combo)
{
    QLineEdit *box = combo->lineEdit();
    if (!box)
        return;
    box->setValidator(new DropDownRule(combo));
    MatchToTheLetter(combo);
}

void DropDownRule::MatchToTheLetter(QComboBox *combo)
{
    // Without a completer, entries match to the letter already.
    if (QCompleter *completer = combo->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
}

QValidator::State DropDownRule::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    // The line edit counts as modified only while the user's own edit is
    // judged: a text the program sets (a stored value, an entry the type-ahead
    // chose) starts it afresh, so it always stands.
    const QLineEdit *box = combo_->lineEdit();
    if (!box || !box->isModified())
        return Acceptable;
    return combo_->findText(input, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0 ? Acceptable : Invalid;
}
