#pragma once

#include "core/dao/Recordset.h"

#include <QString>

class Database;

// Reading a type catalog table (KX_SQLDT, KX_LOCDT): every failure names the
// table, since the driver's own message need not, and the user has to know
// which catalog table is missing or unreadable.
namespace TypeCatalogRows {

// Every row of the table; what names the catalog ("The SQL type catalog").
Recordset Open(Database &db, const QString &table, const QString &what);
// A column of the current row; a column the table lacks is named.
Field Column(const Recordset &rows, const QString &table, const char *column);
// A type name read twice is refused with the table and the name.
[[noreturn]] void NamedTwice(const QString &table, const QString &name);

}
