/*
 * Swaps a combo box's entries with its signals blocked, then has Show match the current item to
 * the wanted text, so listeners hear nothing of the swap.
 */
#include "editors/common/DropdownLists.h"

#include "shell/panes/modBoundControls.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace DropdownLists {

namespace {

int EntryIndex(const QComboBox *combo, const QString &text)
{
    return combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

}

void ShowOnly(QComboBox *combo, const QString &text) { Replace(combo, {text}, text); }

void Refill(QComboBox *combo, Database &db, const QString &sql)
{
    if (!combo)
        return;
    // Read before the list is rebuilt, so that Show can put it back.
    const QString text = combo->currentText();
    const QSignalBlocker blocker(combo);
    modBoundControls::PopulateList(combo, db, sql);
    Show(combo, text);
}

void Replace(QComboBox *combo, const QStringList &entries, const QString &text)
{
    if (!combo)
        return;
    // Held to the end, since clearing empties the text and adding may select the first entry.
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(entries);
    Show(combo, text);
}

void Show(QComboBox *combo, const QString &text)
{
    // Empty text selects nothing, even if the list has an empty entry.
    const int index = text.isEmpty() ? -1 : EntryIndex(combo, text);
    if (index >= 0 && combo->currentIndex() != index) {
        combo->setCurrentIndex(index);
    } else if (index < 0 && combo->currentIndex() >= 0 && text.isEmpty()) {
        combo->setCurrentIndex(-1);
    } else if (index < 0 && combo->currentIndex() >= 0) {
        // Leaving the entry empties the text for a moment; the text set
        // next is the one change the drop-down shows.
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(-1);
    }
    // With A current and X not listed, A is left silently and only X is signalled.
    if (combo->currentText() != text)
        combo->setEditText(text);
}

bool IsEntry(const QComboBox *combo, const QString &text) { return EntryIndex(combo, text) >= 0; }

}
