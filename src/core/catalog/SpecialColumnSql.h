#pragma once

#include <QList>
#include <QString>
#include <optional>

// The KX_COLUMN statements of the special columns pane. A special column is
// a row of a table with COLUMN_NUMBER 1 and a COLUMN_TYPE from 1 to 8, whose
// fixed values come from the table below; every name is quoted here and a
// type outside 1 to 8 never reaches a statement.
namespace SpecialColumnSql {

// The fixed values of one special column.
struct Kind {
    int type;             // COLUMN_TYPE, 1 to 8
    QString caption;      // of its check box
    QString name;         // COLUMN_NAME and FIELD_NAME
    QString sqlTypeName;
    int length;
    int precision;
};

inline constexpr int FirstType = 1;
inline constexpr int LastType = 8;
// The one special column whose REMARKS name a column of the table.
inline constexpr int RelativeIndex = 8;

// The kinds in type order.
const QList<Kind> &Kinds();
// The kind of a COLUMN_TYPE; nullopt for 0 and for codes no check box has.
std::optional<Kind> KindOf(int type);

// Every column of the table by name, special columns included.
QString ColumnNamesQuery(const QString &database, const QString &table);
// The table's rows that may be special columns (COLUMN_NUMBER 1, a type
// above 0), by type.
QString PresentQuery(const QString &database, const QString &table);
// DRIVER_NAME of the database.
QString DriverQuery(const QString &database);
// FILE_NAME of the table.
QString FileQuery(const QString &database, const QString &table);
// FILE_ORGANISATION of the record file.
QString OrganisationQuery(const QString &file);

// Whether a driver (KX_DB.DRIVER_NAME) and a file organisation let the
// special column of this type be switched on and off; exact comparisons.
bool Offered(int type, const QString &driver, const QString &organisation);

// The fixed row of the type; remarks are written for the relative index
// only. Empty for a type without a kind.
QString InsertSpecialColumn(const QString &database, const QString &table, int type, const QString &remarks);
// Removes the special column of the type; empty for a type without a kind.
QString DeleteSpecialColumn(const QString &database, const QString &table, int type);
// The column chosen for the relative index.
QString UpdateRelativeIndex(const QString &database, const QString &table, const QString &remarks);

}
