#pragma once

#include <QString>

// Catalog rows past several batches below one table and one user, for the
// tests of what their renames and deletes hold at once: a table BULK of
// SALES with rows columns and rows users' privileges, and a user BULK with
// rows database privileges and rows table privileges in three databases
// D0 to D2; or a database BULK of rows tables, the table T'00002 of them
// with rows columns and rows users' privileges, rows users' database
// privileges, and rows table privileges of the user T'00002 on tables
// without a row of their own. Names run "T'00002" to "T'<rows>" and then
// "t'00001" on, odd numbers in small letters, each with an apostrophe.
namespace BulkRows {

inline QString Name() { return QStringLiteral("printf('%s''%05d', CASE WHEN i % 2 THEN 't' ELSE 'T' END, i)"); }

inline QString Series(int rows, const QString &insert)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) %2;")
        .arg(rows)
        .arg(insert);
}

inline QString TableAndUser(int rows)
{
    const QString name = Name();
    return QStringLiteral("INSERT INTO KX_TABLE VALUES ('SALES', 'BULK', 'TABLE', 'CUSTOMER', '/data/bulk.dat', 0, "
                          "'', '', 'BULK');"
                          "INSERT INTO KX_USER (USER_NAME) VALUES ('BULK');") +
           Series(rows, "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
                        "SELECT 'SALES', 'BULK', i, " + name + ", 'CITY' FROM n") +
           Series(rows, "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT) SELECT 'SALES', "
                        "'BULK', " + name + ", 1 FROM n") +
           Series(rows, "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, ALLOW_SELECT) SELECT 'BULK', " + name +
                            ", 1 FROM n") +
           Series(rows, "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT) SELECT "
                        "printf('D%d', i % 3), " + name + ", 'BULK', 1 FROM n");
}

inline QString Database(int rows)
{
    const QString name = Name();
    return QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME, DRIVER_NAME, DISPLAY_NAME) "
                          "VALUES ('BULK', 'DISAM', 'BULK');") +
           Series(rows, "INSERT INTO KX_TABLE SELECT 'BULK', " + name + ", 'TABLE', 'CUSTOMER', '/data/bulk.dat', 0, "
                        "'', '', " + name + " FROM n") +
           Series(rows, "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
                        "SELECT 'BULK', 'T''00002', i, " + name + ", 'CITY' FROM n") +
           Series(rows, "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT) SELECT 'BULK', "
                        "'T''00002', " + name + ", 1 FROM n") +
           Series(rows, "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, ALLOW_SELECT) SELECT " + name +
                            ", 'BULK', 1 FROM n") +
           Series(rows, "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT) SELECT 'BULK', "
                        "'X' || " + name + ", 'T''00002', 1 FROM n");
}

}
