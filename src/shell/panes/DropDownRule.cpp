#include "shell/panes/DropDownRule.h"

#include <QComboBox>
#include <QLineEdit>

DropDownRule::DropDownRule(QComboBox *combo) : QValidator(combo), combo_(combo) {}

void DropDownRule::Install(QComboBox *combo)
{
    if (QLineEdit *box = combo->lineEdit())
        box->setValidator(new DropDownRule(combo));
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
