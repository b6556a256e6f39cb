/*
 * Copies catalog rows from one connection to another, for one table or a whole database. Both
 * entry points first ask the target whether the name is taken, then open a transaction there and
 * pass table after table through CopyRows, which reads a source row, asks a callback whether to
 * carry it and hands its values to PlainInserts. The callbacks also count warnings and pick up
 * values that later steps need, so KX_TABLE has to be copied before KX_COLUMN.
 */
#include "TableDropFloor.h"

#include "PlainConnection.h"
#include "PlainInserts.h"
#include "PlainRows.h"
#include "PlainStatement.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace TableDropFloor {

namespace {

using Key = std::vector<std::pair<std::string, std::string>>;

// A query of the rows a key finds, its values bound to markers.
class KeyQuery {
public:
    // A key of two pairs adds " WHERE a = ? AND b = ?" with markers 1 and 2. The key is kept as a
    // member because the statement holds the addresses of its texts.
    KeyQuery(PlainConnection &connection, const std::string &select, Key key)
        : statement_(connection), key_(std::move(key)), lengths_(key_.size())
    {
        std::string sql = select;
        for (size_t i = 0; i < key_.size(); ++i)
            sql += (i == 0 ? " WHERE " : " AND ") + key_[i].first + " = ?";
        statement_.Prepare(sql);
        for (size_t i = 0; i < key_.size(); ++i) {
            lengths_[i] = static_cast<SQLLEN>(key_[i].second.size());
            statement_.BindText(static_cast<SQLUSMALLINT>(i + 1), key_[i].second.c_str(),
                                static_cast<SQLLEN>(key_[i].second.size() + 1), &lengths_[i]);
        }
        statement_.Execute();
    }

    PlainStatement &Statement() { return statement_; }

private:
    PlainStatement statement_;
    Key key_;
    // Sized from key_, so it must be declared after it, and not resized once its addresses are
    // bound.
    std::vector<SQLLEN> lengths_;
};

bool Holds(PlainConnection &connection, const std::string &select, const Key &key)
{
    // query has to stay in scope as long as rows, which fetches through its handle.
    KeyQuery query(connection, select, key);
    PlainRows rows(query.Statement());
    return rows.Next();
}

// The first column's values of the rows a key finds.
std::set<std::string> Listed(PlainConnection &connection, const std::string &select, const Key &key)
{
    KeyQuery query(connection, select, key);
    PlainRows rows(query.Statement());
    std::set<std::string> values;
    while (rows.Next())
        values.emplace(rows.Text(0));
    return values;
}

// Writes the rows of table that key finds on source onto target, each
// DATABASE_NAME under the target's; keep says whether a row is carried.
template <typename Keep>
int CopyRows(PlainConnection &source, PlainConnection &target, const std::string &table, const Key &key,
             const std::string &targetDatabase, Keep &&keep)
{
    KeyQuery query(source, "SELECT * FROM " + table, key);
    PlainRows rows(query.Statement());
    std::vector<std::string> names;
    // Stays -1 when the table has no DATABASE_NAME, and then no value is replaced.
    int renamed = -1;
    for (int i = 0; i < rows.Columns(); ++i) {
        names.push_back(rows.Name(i));
        if (rows.Name(i) == "DATABASE_NAME")
            renamed = i;
    }
    // Values are added by position, so names and the loop below must follow the same column order,
    // with one value for each column.
    PlainInserts inserts(target, table, names);
    while (rows.Next()) {
        // keep runs before the first Add, so a refused row leaves no half-filled row behind.
        if (!keep(rows))
            continue;
        for (int i = 0; i < rows.Columns(); ++i) {
            if (i == renamed)
                inserts.Add(targetDatabase);
            else if (rows.IsNull(i))
                inserts.AddNull();
            else
                inserts.Add(rows.Text(i));
        }
    }
    // Rows that did not fill a statement are still waiting and have to go out before the caller
    // commits.
    inserts.Flush();
    return inserts.RowsWritten();
}

// Compares names exactly, case included; -1 means no such column and is no index for Text or
// IsNull.
int IndexOf(const PlainRows &rows, const std::string &name)
{
    for (int i = 0; i < rows.Columns(); ++i)
        if (rows.Name(i) == name)
            return i;
    return -1;
}

}

Result CopyTable(PlainConnection &source, PlainConnection &target, const std::string &database,
                 const std::string &table, const std::string &targetDatabase)
{
    Result result;
    // Checked before Begin, so this return leaves no transaction open and gives 0 written, 0
    // warnings.
    if (Holds(target, "SELECT TABLE_NAME FROM KX_TABLE", {{"DATABASE_NAME", targetDatabase}, {"TABLE_NAME", table}}))
        return result;
    const Key ofTable{{"DATABASE_NAME", database}, {"TABLE_NAME", table}};
    target.Begin();
    std::string file;
    result.written += CopyRows(source, target, "KX_TABLE", ofTable, targetDatabase, [&](const PlainRows &rows) {
        file = std::string(rows.Text(IndexOf(rows, "FILE_NAME")));
        return true;
    });
    // A file or field the target lacks is warned of; the table and its
    // columns are written all the same.
    if (!Holds(target, "SELECT FILE_NAME FROM KX_FILE", {{"FILE_NAME", file}}))
        ++result.warnings;
    // Read once for all columns. If the target has no fields for the file, each column adds a
    // warning: an unknown file with 4 columns gives 1 + 4 = 5.
    const std::set<std::string> fields = Listed(target, "SELECT FIELD_NAME FROM KX_FIELD", {{"FILE_NAME", file}});
    result.written += CopyRows(source, target, "KX_COLUMN", ofTable, targetDatabase, [&](const PlainRows &rows) {
        if (fields.count(std::string(rows.Text(IndexOf(rows, "FIELD_NAME")))) == 0)
            ++result.warnings;
        return true;
    });
    result.written += CopyRows(source, target, "KX_TBLPRV", ofTable, targetDatabase, [&](const PlainRows &rows) {
        const std::string user(rows.Text(IndexOf(rows, "USER_NAME")));
        if (Holds(target, "SELECT USER_NAME FROM KX_USER", {{"USER_NAME", user}}))
            return true;
        // Unlike a missing field, an unknown user holds the row back: false makes CopyRows skip
        // it.
        ++result.warnings;
        return false;
    });
    target.Commit();
    return result;
}

Result CopyDatabase(PlainConnection &source, PlainConnection &target, const std::string &database)
{
    Result result;
    const Key ofDatabase{{"DATABASE_NAME", database}};
    if (Holds(target, "SELECT DATABASE_NAME FROM KX_DB", ofDatabase))
        return result;
    target.Begin();
    result.written += CopyRows(source, target, "KX_DB", ofDatabase, database, [](const PlainRows &) { return true; });
    // Table name to file name, filled while KX_TABLE is copied and read while KX_COLUMN is.
    std::map<std::string, std::string> fileOf;
    result.written += CopyRows(source, target, "KX_TABLE", ofDatabase, database, [&](const PlainRows &rows) {
        const std::string file(rows.Text(IndexOf(rows, "FILE_NAME")));
        fileOf.emplace(std::string(rows.Text(IndexOf(rows, "TABLE_NAME"))), file);
        if (!Holds(target, "SELECT FILE_NAME FROM KX_FILE", {{"FILE_NAME", file}}))
            ++result.warnings;
        return true;
    });
    // The fields of the file last asked about: a table's columns come
    // together.
    std::string fieldsOf;
    std::set<std::string> fields;
    // Tells that nothing was read yet from a file whose name is empty, as fieldsOf starts empty
    // too.
    bool fieldsRead = false;
    result.written += CopyRows(source, target, "KX_COLUMN", ofDatabase, database, [&](const PlainRows &rows) {
        // A special column maps no field of the file.
        const int type = IndexOf(rows, "COLUMN_TYPE");
        // A Null type is checked like type 0.
        if (!rows.IsNull(type) && rows.Text(type) != "0")
            return true;
        const std::string &file = fileOf[std::string(rows.Text(IndexOf(rows, "TABLE_NAME")))];
        // Columns whose files run A, A, B cost two reads; A, B, A would cost three but give the
        // same warnings.
        if (!fieldsRead || file != fieldsOf) {
            fields = Listed(target, "SELECT FIELD_NAME FROM KX_FIELD", {{"FILE_NAME", file}});
            fieldsOf = file;
            fieldsRead = true;
        }
        if (fields.count(std::string(rows.Text(IndexOf(rows, "FIELD_NAME")))) == 0)
            ++result.warnings;
        return true;
    });
    // Keeps the answer for each user: one with 3 privileges is asked about once, yet adds 3
    // warnings if unknown.
    std::map<std::string, bool> userKnown;
    result.written += CopyRows(source, target, "KX_TBLPRV", ofDatabase, database, [&](const PlainRows &rows) {
        const std::string user(rows.Text(IndexOf(rows, "USER_NAME")));
        auto known = userKnown.find(user);
        if (known == userKnown.end())
            known =
                userKnown.emplace(user, Holds(target, "SELECT USER_NAME FROM KX_USER", {{"USER_NAME", user}})).first;
        if (known->second)
            return true;
        ++result.warnings;
        return false;
    });
    target.Commit();
    return result;
}

}
