#pragma once

#include <QString>

class Database;
class QComboBox;

// The lists behind the list-filled drop-downs of the record and grid
// panes. Refilling a list must not count as a user's change: the drop-down's
// text, and with it the mirror box, stays as it was.
namespace DropdownLists {

// The list becomes the one entry text, which is also the drop-down's text:
// while a row is viewed its drop-down offers only its own value.
void ShowOnly(QComboBox *combo, const QString &text);

// The list becomes the first column of the query's rows; the text stays.
void Refill(QComboBox *combo, Database &db, const QString &sql);

// The list becomes the given entries; the text stays.
void Replace(QComboBox *combo, const QStringList &entries, const QString &text);

// Shows text with the list's entry of that text as the current item, so
// that the list opens on it and the arrow keys step on from it; with no
// such entry nothing in the list is current and the text shows as it is.
void Show(QComboBox *combo, const QString &text);

// Whether text is one of the list's entries, to the letter.
bool IsEntry(const QComboBox *combo, const QString &text);

}
