#pragma once

#include "core/dao/Recordset.h"
#include "core/modDatabase.h"

#include <QList>
#include <QString>
#include <QVariant>

class Database;
class QWidget;

// The procedures that bind a pane's control arrays to catalog columns: each
// member whose Tag names a column is loaded from, and read back into, that
// column. Each takes the pane and one member of the array (by convention
// member 0). Failures go to the standard handler under the procedure's name.
namespace modBoundControls {

// Fills a list or combo box with the first column of the query's rows;
// returns the number of rows.
int PopulateList(QWidget *list, Database &db, const QString &sql);

// Loads the recordset's current row into the tagged members; a Null loads
// as the empty text, untagged members stay as they are.
void PopulateFields(QWidget *form, QWidget *member, const Recordset &rs);

// Enables or disables every member, tagged or not.
void EnableControls(QWidget *form, QWidget *member, bool enabled);

// Gives every member, tagged or not, the value: for an array of combo boxes
// the selected index (-1 for none), for others their value.
void SetControls(QWidget *form, QWidget *member, const QVariant &value);

// The tagged members' columns and values, in index order, as
// the INSERT builder takes them.
QList<modDatabase::ColumnValue> ColumnValues(QWidget *form, QWidget *member);

// A control's value as text: the text of a box, the check state (0, 1, 2)
// of a check box, else its user property.
QString Value(const QWidget *control);
// Sets it; a value the control cannot take raises.
void SetValue(QWidget *control, const QVariant &value);

}
