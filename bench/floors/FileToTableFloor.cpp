/*
 * Makes a table's catalog rows out of a file's field rows. Everything needed is read first, the
 * fields and the attributes of the SQL type behind STRING, so that a file that cannot be handled
 * is turned away before the transaction begins. Then the table row and one column row per field
 * are written and committed together. The values are handed to PlainInserts by position, so the
 * order of the Add calls has to follow the column lists.
 */
#include "FileToTableFloor.h"

#include "PlainConnection.h"
#include "PlainInserts.h"
#include "PlainRows.h"
#include "PlainStatement.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace FileToTableFloor {

namespace {

// Names reach the text of a query quoted, a quote doubled.
std::string Quoted(std::string_view text)
{
    // A name such as O'NEIL comes out as 'O''NEIL', outer quotes included.
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

// One field row as text, kept until the column rows are written after the query has ended.
struct Field {
    std::string number;
    std::string name;
    std::string length;
    std::string defaultValue;
    std::string remarks;
};

// The SQL type a STRING field's column takes and the attributes it copies.
struct ColumnType {
    std::string name;
    // NULLABLE, UNSIGNED_ATTRIBUTE, MONEY, AUTO_INCREMENT, CASE_SENSITIVE,
    // SEARCHABLE, RADIX; a Null as nothing.
    std::vector<std::pair<bool, std::string>> attributes;
};

}

int MakeTable(PlainConnection &connection, const Table &table)
{
    std::vector<Field> fields;
    {
        PlainStatement select(connection);
        select.ExecuteDirect("SELECT FIELD_NUMBER, FIELD_NAME, LENGTH, DEFAULT_VALUE, REMARKS, LOCAL_TYPE_NAME, SCALE "
                             "FROM KX_FIELD WHERE FILE_NAME = " +
                             Quoted(table.file) + " ORDER BY OFFSET, FIELD_NAME");
        PlainRows rows(select);
        while (rows.Next()) {
            // One field of another local type, or with a scale other than Null or 0, refuses the
            // whole file; nothing has been written by then.
            if (rows.Text(5) != "STRING" || (!rows.IsNull(6) && rows.Text(6) != "0"))
                return -1;
            fields.push_back({std::string(rows.Text(0)), std::string(rows.Text(1)), std::string(rows.Text(2)),
                              std::string(rows.Text(3)), std::string(rows.Text(4))});
        }
    }
    ColumnType type;
    {
        PlainStatement select(connection);
        select.ExecuteDirect("SELECT S.SQL_TYPE_NAME, S.NULLABLE, S.UNSIGNED_ATTRIBUTE, S.MONEY, S.AUTO_INCREMENT, "
                             "S.CASE_SENSITIVE, S.SEARCHABLE, S.RADIX FROM KX_LOCDT L, KX_SQLDT S "
                             "WHERE L.LOCAL_TYPE_NAME = 'STRING' AND S.SQL_TYPE_NAME = L.SQL_TYPE_NAME");
        PlainRows rows(select);
        // Without an SQL type for STRING there is nothing to give the columns, so this too ends in
        // -1.
        if (!rows.Next())
            return -1;
        type.name = rows.Text(0);
        for (int i = 1; i < rows.Columns(); ++i)
            type.attributes.emplace_back(rows.IsNull(i), std::string(rows.Text(i)));
    }

    connection.Begin();
    {
        PlainInserts row(connection, "KX_TABLE",
                         {"DATABASE_NAME", "TABLE_NAME", "TABLE_TYPE", "FILE_NAME", "FILE_SPECIFICATION",
                          "NUMBER_COLUMNS", "REMARKS", "DISPLAY_NAME"});
        for (const std::string_view value : {std::string_view(table.database), std::string_view(table.name),
                                             std::string_view("TABLE"), std::string_view(table.file),
                                             std::string_view(table.fileSpecification)})
            row.Add(value);
        // NUMBER_COLUMNS can be given before any column is written, since each field makes exactly
        // one.
        row.Add(std::to_string(fields.size()));
        row.Add(table.remarks);
        row.Add(table.displayName);
        row.Flush();
    }
    PlainInserts columns(connection, "KX_COLUMN",
                         {"DATABASE_NAME", "TABLE_NAME", "COLUMN_NUMBER", "COLUMN_NAME", "FIELD_NAME",
                          "SQL_TYPE_NAME", "LENGTH", "PRECISION", "SCALE", "DEFAULT_VALUE", "REMARKS",
                          "DISPLAY_NAME", "VISIBLE", "NULLABLE", "UNSIGNED_ATTRIBUTE", "MONEY", "AUTO_INCREMENT",
                          "CASE_SENSITIVE", "SEARCHABLE", "UPDATABLE", "RADIX"});
    // Adds attribute i of the SQL type, keeping a Null a Null; i counts from NULLABLE as 0 to
    // RADIX as 6.
    const auto attribute = [&](size_t i) {
        if (type.attributes[i].first)
            columns.AddNull();
        else
            columns.Add(type.attributes[i].second);
    };
    for (const Field &field : fields) {
        std::string column = field.name;
        // A hyphen would not do in a plain SQL name: field CUST-NO becomes column CUST_NO, while
        // FIELD_NAME below keeps CUST-NO.
        std::replace(column.begin(), column.end(), '-', '_');
        columns.Add(table.database);
        columns.Add(table.name);
        columns.Add(field.number);
        columns.Add(column);
        columns.Add(field.name);
        columns.Add(type.name);
        // The field's length is given twice, for LENGTH and for PRECISION, and the scale after
        // them is 0.
        columns.Add(field.length);
        columns.Add(field.length);
        columns.Add("0");
        columns.Add(field.defaultValue);
        columns.Add(field.remarks);
        columns.Add(column);
        columns.Add("1");
        // The first six attributes are adjacent in the column list; UPDATABLE comes between
        // SEARCHABLE and RADIX, so the seventh is added after it.
        for (size_t i = 0; i < 6; ++i)
            attribute(i);
        columns.Add("1");
        attribute(6);
    }
    columns.Flush();
    connection.Commit();
    // Counts the column rows only, as the table's row had an inserter of its own.
    return columns.RowsWritten();
}

}
