/*
 * Completes typed characters to a matching combo box entry, leaving the added part selected so
 * that the next key replaces it.
 */
#include "gui/modAPIMisc.h"

#include <QComboBox>
#include <QLineEdit>

namespace modAPIMisc {

void ComboKeyPress(QComboBox &combo, int &keyAscii)
{
    if (keyAscii >= 32 && keyAscii <= 128) {
        QLineEdit *edit = combo.lineEdit();
        const QString text = edit ? edit->text() : combo.currentText();
        const QChar typed(keyAscii);
        // With "Data" shown and its last "ta" selected, typing "t" searches for "Dat"; without a
        // selection the character joins the end.
        const QString search =
            edit && edit->hasSelectedText() ? text.left(edit->selectionStart()) + typed : text + typed;
        const int found = combo.findText(search, Qt::MatchStartsWith);
        if (found >= 0) {
            combo.setCurrentIndex(found);
            if (edit) {
                const QString entry = combo.itemText(found);
                edit->setText(entry);
                edit->setSelection(static_cast<int>(search.size()), static_cast<int>(entry.size() - search.size()));
            }
        }
    }
    keyAscii = 0;
}

}
