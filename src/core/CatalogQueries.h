#pragma once

#include <QString>

// The SELECTs that list the catalog objects below each folder of the
// explorer tree, each giving one column of names in the order shown.
namespace CatalogQueries {

// systemObjects: the catalog's own record files and database are listed too.
QString Files(bool systemObjects);
// byOffset: in the order of the record, else by name.
QString Fields(const QString &file, bool byOffset);
QString Databases(bool systemObjects);
QString Tables(const QString &database);
// A table's ordinary columns, by number.
QString Columns(const QString &database, const QString &table);
QString Users();
QString DatabasePrivileges(const QString &database);
QString TablePrivileges(const QString &database, const QString &table);

}
