#include "editors/common/DropdownLists.h"

#include "shell/panes/modBoundControls.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace DropdownLists {

namespace {

void KeepText(QComboBox *combo, const QString &text)
{
    const qsizetype index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(static_cast<int>(index));
    combo->setEditText(text);
}

}

void ShowOnly(QComboBox *combo, const QString &text) { Replace(combo, {text}, text); }

void Refill(QComboBox *combo, Database &db, const QString &sql)
{
    if (!combo)
        return;
    const QString text = combo->currentText();
    const QSignalBlocker blocker(combo);
    modBoundControls::PopulateList(combo, db, sql);
    KeepText(combo, text);
}

void Replace(QComboBox *combo, const QStringList &entries, const QString &text)
{
    if (!combo)
        return;
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(entries);
    KeepText(combo, text);
}

}
