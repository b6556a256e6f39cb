#pragma once

#include <QString>
#include <QVariant>

namespace modDatabase {

// Lays a statement out on several lines for reading in the error dialog, the
// error report and the table data sample: one line per column and value,
// each clause keyword on a line of its own. The result is never executed.
// Line breaks are carriage return and line feed; a Null gives "".
QString FormatSQL(const QVariant &sql);

}
