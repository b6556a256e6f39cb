/*
 * Reads a catalog file in blocks, cuts it into lines outside quotes and turns each line into a row
 * of the catalog table its line ID stands for. A static table of kinds drives this: it names the
 * columns, how each value is written, what is numbered or looked up in addition, and which values
 * form the key. The Import object keeps one inserter and, on request, one key query per kind, both
 * made when a kind is first met. Rows may wait in the inserters, so they are flushed before the
 * one transaction is committed.
 */
#include "ImportFloor.h"

#include "PlainConnection.h"
#include "PlainInserts.h"
#include "PlainLineValues.h"
#include "PlainRows.h"
#include "PlainStatement.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <map>
#include <memory>
#include <vector>

namespace ImportFloor {

namespace {

// How a value of the line reaches its column: upper-cased, as written, or
// as a number, an empty one being 0.
enum class Form { Upper, Kept, Number };

// A column is matched to the line's value by its place in the list: the first takes value 1, as
// value 0 is the line ID.
struct Column {
    const char *name;
    Form form;
};

// What the import works out for a line beyond its own values.
enum class Added { Nothing, FieldNumber, ColumnNumberAndType };

// Describes one sort of line. Its index in Kinds is also its index among the inserters and the key
// queries.
struct Kind {
    const char *lineId;
    const char *table;
    std::vector<Column> columns;
    Added added;
    // The values of the line (counted from 1) that make its row's key.
    std::vector<size_t> key;
};

// Line relies on some positions here: value 1 of a FIELD is the file, and values 1, 2, 5 and 11 of
// a COLUMN are database, table, SQL type and column type. Key values are all of Form::Upper, so
// the key check may upper-case them early.
const std::vector<Kind> &Kinds()
{
    static const std::vector<Kind> kinds{
        {"FILE", "KX_FILE",
         {{"FILE_NAME", Form::Upper}, {"FILE_ORGANISATION", Form::Upper}, {"RECORD_TYPE", Form::Upper},
          {"RECORD_SIZE", Form::Number}},
         Added::Nothing,
         {1}},
        {"FIELD", "KX_FIELD",
         {{"FILE_NAME", Form::Upper}, {"FIELD_NAME", Form::Upper}, {"LOCAL_TYPE_NAME", Form::Upper},
          {"OFFSET", Form::Number}, {"LENGTH", Form::Number}, {"PRECISION", Form::Number}, {"SCALE", Form::Number},
          {"ENCRYPTED", Form::Number}, {"FORMAT", Form::Upper}, {"DEFAULT_VALUE", Form::Kept}},
         Added::FieldNumber,
         {1, 2}},
        {"DB", "KX_DB",
         {{"DATABASE_NAME", Form::Upper}, {"DEFAULT_DIRECTORY", Form::Kept}, {"DRIVER_NAME", Form::Upper},
          {"CONNECT_STRING", Form::Kept}, {"DISPLAY_NAME", Form::Kept}},
         Added::Nothing,
         {1}},
        {"TABLE", "KX_TABLE",
         {{"DATABASE_NAME", Form::Upper}, {"TABLE_NAME", Form::Upper}, {"TABLE_TYPE", Form::Upper},
          {"FILE_NAME", Form::Upper}, {"FILE_SPECIFICATION", Form::Kept}, {"CRITERIA", Form::Kept},
          {"DISPLAY_NAME", Form::Kept}},
         Added::Nothing,
         {1, 2}},
        {"COLUMN", "KX_COLUMN",
         {{"DATABASE_NAME", Form::Upper}, {"TABLE_NAME", Form::Upper}, {"COLUMN_NAME", Form::Upper},
          {"FIELD_NAME", Form::Upper}, {"SQL_TYPE_NAME", Form::Upper}, {"LENGTH", Form::Number},
          {"UPDATABLE", Form::Number}, {"VISIBLE", Form::Number}, {"DEFAULT_VALUE", Form::Kept},
          {"DISPLAY_NAME", Form::Kept}, {"COLUMN_TYPE", Form::Number}},
         Added::ColumnNumberAndType,
         {1, 2, 3}},
        {"USER", "KX_USER", {{"USER_NAME", Form::Upper}, {"USER_PASSWORD", Form::Upper}}, Added::Nothing, {1}},
        {"DBPRV", "KX_DBPRV",
         {{"USER_NAME", Form::Upper}, {"DATABASE_NAME", Form::Upper}, {"DATABASE_USERNAME", Form::Upper},
          {"DATABASE_PASSWORD", Form::Kept}, {"ALLOW_SELECT", Form::Number}, {"ALLOW_INSERT", Form::Number},
          {"ALLOW_UPDATE", Form::Number}, {"ALLOW_DELETE", Form::Number}, {"SECURITY_LEVEL", Form::Upper}},
         Added::Nothing,
         {1, 2}},
        {"TBLPRV", "KX_TBLPRV",
         {{"USER_NAME", Form::Upper}, {"DATABASE_NAME", Form::Upper}, {"TABLE_NAME", Form::Upper},
          {"ALLOW_SELECT", Form::Number}, {"ALLOW_INSERT", Form::Number}, {"ALLOW_UPDATE", Form::Number},
          {"ALLOW_DELETE", Form::Number}},
         Added::Nothing,
         {1, 2, 3}},
    };
    return kinds;
}

// This one order serves the query that reads the attributes, the inserter's column list and the
// values added for a column.
const char *const TypeAttributes[] = {"PRECISION",          "NULLABLE", "CASE_SENSITIVE", "SEARCHABLE",
                                      "UNSIGNED_ATTRIBUTE", "MONEY",    "AUTO_INCREMENT", "RADIX"};

// Changes the text in place and returns it; only the letters a to z are touched, other bytes stay
// as they are.
std::string &Upper(std::string &text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Cuts a line into its values (PlainLineValues), count of them.
void Cut(std::string_view line, std::vector<std::string> &values, size_t &count)
{
    count = 0;
    size_t at = 0;
    for (bool more = true; more;) {
        // The vector only grows, so its strings are used again from line to line. After a line of
        // 12 values, one of 3 leaves 12 strings and a count of 3; those past the count are stale.
        // At least one value is always cut, so value 0 exists.
        if (values.size() == count)
            values.emplace_back();
        more = PlainLineValues::Next(line, at, values[count++]);
    }
}

// Whether the target holds a row of a key: one prepared query per catalog
// table, its markers bound once to buffers that each line's key is copied
// into.
class KeyCheck {
public:
    // The lengths get their full size before binding because the statement keeps their addresses.
    // For a COLUMN the text ends in WHERE DATABASE_NAME = ? AND TABLE_NAME = ? AND COLUMN_NAME =
    // ?.
    KeyCheck(PlainConnection &connection, const Kind &kind) : statement_(connection), lengths_(kind.key.size())
    {
        std::string sql = std::string("SELECT 1 FROM ") + kind.table;
        for (size_t i = 0; i < kind.key.size(); ++i)
            sql += std::string(i == 0 ? " WHERE " : " AND ") + kind.columns[kind.key[i] - 1].name + " = ?";
        statement_.Prepare(sql);
        for (size_t i = 0; i < kind.key.size(); ++i)
            statement_.BindText(static_cast<SQLUSMALLINT>(i + 1), buffers_[i], Room, &lengths_[i]);
    }

    // names are the key's values, upper-cased.
    bool Holds(const std::vector<const std::string *> &names)
    {
        for (size_t i = 0; i < names.size(); ++i) {
            // Keeps the copy inside the buffer: at most 255 bytes are taken. The length goes along
            // with the bytes, so what an earlier, longer name left behind is not read.
            const size_t size = std::min(names[i]->size(), static_cast<size_t>(Room - 1));
            names[i]->copy(buffers_[i], size);
            lengths_[i] = static_cast<SQLLEN>(size);
        }
        statement_.Execute();
        const bool found = SQL_SUCCEEDED(SQLFetch(statement_.Handle()));
        // Closes the cursor but keeps the prepared query and its bindings, so that the next key
        // can be run.
        SQLFreeStmt(statement_.Handle(), SQL_CLOSE);
        return found;
    }

private:
    static constexpr SQLLEN Room = 256;
    PlainStatement statement_;
    // Three buffers suit the longest key in Kinds; a kind with four key values would need another.
    char buffers_[3][Room] = {};
    std::vector<SQLLEN> lengths_;
};

// The importer's state over one file: the writers of the line kinds met,
// the numbering of fields and columns, the SQL types' attributes.
class Import {
public:
    Import(PlainConnection &connection, bool checkKeys) : connection_(connection), checkKeys_(checkKeys)
    {
        std::string query = "SELECT SQL_TYPE_NAME";
        for (const char *column : TypeAttributes)
            query += std::string(", ") + column;
        PlainStatement select(connection);
        select.ExecuteDirect(query + " FROM KX_SQLDT");
        PlainRows rows(select);
        while (rows.Next()) {
            // One list per SQL type, in the order of TypeAttributes. A Null or an empty attribute
            // is stored as 0, so a column row never gets a Null from here.
            std::vector<std::string> &attributes = attributes_[std::string(rows.Text(0))];
            for (int i = 1; i < rows.Columns(); ++i)
                attributes.emplace_back(rows.IsNull(i) || rows.Text(i).empty() ? std::string("0")
                                                                                : std::string(rows.Text(i)));
        }
    }

    // Takes one line without its line end. Blank lines and unknown line IDs are passed over; the
    // others become one row, unless keys are checked and the target already has the key.
    void Line(std::string_view line)
    {
        if (line.empty())
            return;
        Cut(line, values_, count_);
        const std::string &id = Upper(values_[0]);
        size_t kind = 0;
        while (kind < Kinds().size() && id != Kinds()[kind].lineId)
            ++kind;
        if (kind == Kinds().size())
            return;
        const Kind &k = Kinds()[kind];
        // A taken key skips this line only. The lines after it are still imported, but Written
        // will give -1.
        if (checkKeys_ && TargetHolds(kind)) {
            taken_ = true;
            return;
        }
        PlainInserts &inserts = Writer(kind);
        for (size_t i = 0; i < k.columns.size(); ++i) {
            // Upper works on the stored value itself, so the counters and the type lookup below
            // see names in upper case, however the file wrote them.
            std::string &value = Value(i + 1);
            switch (k.columns[i].form) {
            case Form::Upper: inserts.Add(Upper(value)); break;
            case Form::Kept: inserts.Add(value); break;
            case Form::Number: inserts.Add(value.empty() ? std::string_view("0") : std::string_view(value)); break;
            }
        }
        if (k.added == Added::FieldNumber) {
            // Counts up before use: the first field of a new file gets 1, and one whose file
            // already reaches 12 gets 13. Numbers follow the order of the lines, which is why the
            // export sorts fields by number.
            inserts.Add(std::to_string(++FieldCounter(Value(1))));
        } else if (k.added == Added::ColumnNumberAndType) {
            // Special columns are all numbered 1 and leave the ordinary
            // numbering alone.
            const std::string &columnType = Value(11);
            // Special means digits only and not all of them zero: "2" is special, while an empty
            // value, "0", "00" and "-1" are not.
            const bool special = !columnType.empty() &&
                                 columnType.find_first_not_of("0123456789") == std::string::npos &&
                                 columnType.find_first_not_of('0') != std::string::npos;
            // Each pair of database and table has its own count, started at 0 by the map, so the
            // first ordinary column gets 1.
            inserts.Add(special ? std::string("1") : std::to_string(++columnCounters_[{Value(1), Value(2)}]));
            for (const std::string &attribute : attributes_.at(Value(5)))
                inserts.Add(attribute);
        }
        ++written_;
    }

    // To be called once after the last line and before the commit; kinds that did not occur have
    // no inserter to flush.
    void Finish()
    {
        for (std::unique_ptr<PlainInserts> &inserts : writers_) {
            if (inserts)
                inserts->Flush();
        }
    }

    int Written() const { return taken_ ? -1 : written_; }

private:
    bool TargetHolds(size_t kind)
    {
        // Sized once to all kinds, with empty pointers, so that a query is prepared only for a
        // kind that occurs.
        if (checks_.size() < Kinds().size())
            checks_.resize(Kinds().size());
        std::unique_ptr<KeyCheck> &check = checks_[kind];
        if (!check)
            check = std::make_unique<KeyCheck>(connection_, Kinds()[kind]);
        // Pointers are enough, as the line's values stay in place until the next line is cut. Key
        // values missing from a short line all point to the same empty string.
        std::vector<const std::string *> names;
        for (const size_t k : Kinds()[kind].key)
            names.push_back(&Upper(Value(k)));
        return check->Holds(names);
    }

    // The last number of the file's fields: into a catalog that may hold
    // the file, its greatest number there, read once.
    int &FieldCounter(const std::string &file)
    {
        auto at = fieldCounters_.find(file);
        if (at != fieldCounters_.end())
            return at->second;
        // Stays 0 when keys are not checked, or when the file has no fields yet: MAX then still
        // gives a row, but a Null one.
        int last = 0;
        if (checkKeys_) {
            std::string quoted;
            for (const char c : file)
                quoted += c == '\'' ? std::string("''") : std::string(1, c);
            PlainStatement select(connection_);
            select.ExecuteDirect("SELECT MAX(FIELD_NUMBER) FROM KX_FIELD WHERE FILE_NAME = '" + quoted + "'");
            PlainRows rows(select);
            if (rows.Next() && !rows.IsNull(0))
                last = std::stoi(std::string(rows.Text(0)));
        }
        // The caller counts up through this reference; a map's elements keep their place when
        // others are added.
        return fieldCounters_.emplace(file, last).first->second;
    }

    // Value k of the line, the line ID being 0; nothing past its end.
    std::string &Value(size_t k)
    {
        if (k < count_)
            return values_[k];
        // Cleared on each call because callers get it to write to. A short line thus reads as if
        // it ended in empty values: 0 for a number, empty text otherwise.
        past_.clear();
        return past_;
    }

    // Gives the inserter of a kind, made at its first line. The added columns follow the line's
    // own, in the order in which Line adds their values.
    PlainInserts &Writer(size_t kind)
    {
        if (writers_.size() < Kinds().size())
            writers_.resize(Kinds().size());
        std::unique_ptr<PlainInserts> &writer = writers_[kind];
        if (!writer) {
            const Kind &k = Kinds()[kind];
            std::vector<std::string> columns;
            for (const Column &column : k.columns)
                columns.emplace_back(column.name);
            if (k.added == Added::FieldNumber)
                columns.emplace_back("FIELD_NUMBER");
            if (k.added == Added::ColumnNumberAndType) {
                columns.emplace_back("COLUMN_NUMBER");
                columns.insert(columns.end(), std::begin(TypeAttributes), std::end(TypeAttributes));
            }
            writer = std::make_unique<PlainInserts>(connection_, k.table, columns);
        }
        return *writer;
    }

    // Has to outlive this object, which makes its queries and inserters on it as lines come in.
    PlainConnection &connection_;
    bool checkKeys_;
    bool taken_ = false;
    std::vector<std::unique_ptr<KeyCheck>> checks_;
    std::map<std::string, std::vector<std::string>> attributes_;
    std::map<std::string, int> fieldCounters_;
    std::map<std::pair<std::string, std::string>, int> columnCounters_;
    std::vector<std::unique_ptr<PlainInserts>> writers_;
    // The values of the current line; only the first count_ belong to it, so they are read through
    // Value.
    std::vector<std::string> values_;
    size_t count_ = 0;
    std::string past_;
    int written_ = 0;
};

}

// Returns the rows written, or -1 when the file cannot be opened or read, or when a checked key
// was already taken.
int ImportCatalog(PlainConnection &connection, const std::string &path, bool checkKeys)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return -1;
    // Reads the SQL types' attributes at once, before the transaction begins.
    Import import(connection, checkKeys);
    connection.Begin();
    // A line cut by a block's end waits for the next block in line.
    std::string line;
    std::vector<char> block(1 << 20);
    // Both flags live outside the loop, since a quoted value or a CR LF pair may be split between
    // two blocks.
    bool quoted = false;
    bool afterCR = false;
    for (;;) {
        const size_t read = std::fread(block.data(), 1, block.size(), file);
        if (read == 0)
            break;
        size_t begin = 0;
        for (size_t i = 0; i < read; ++i) {
            const char c = block[i];
            if (afterCR) {
                afterCR = false;
                // The LF of a CR LF belongs to the line end already handled. Moving begin past it
                // keeps it out of the next line.
                if (c == '\n') {
                    begin = i + 1;
                    continue;
                }
            }
            if (c == '"') {
                // A doubled quote flips the flag twice and so changes nothing: "a""b" is inside,
                // outside, inside, outside. A line break between quotes stays part of the value.
                quoted = !quoted;
            } else if (!quoted && (c == '\r' || c == '\n')) {
                // With nothing carried over, the line lies whole in the block and is passed as a
                // view of it; otherwise its end is first joined to the part kept.
                if (line.empty()) {
                    import.Line(std::string_view(block.data() + begin, i - begin));
                } else {
                    line.append(block.data() + begin, i - begin);
                    import.Line(line);
                    line.clear();
                }
                afterCR = c == '\r';
                begin = i + 1;
            }
        }
        // Keeps the unfinished tail. After the last block this is a final line without a line end,
        // or nothing, which Line passes over.
        line.append(block.data() + begin, read - begin);
    }
    // fread gives 0 both at the end and on an error; ferror tells them apart and has to be asked
    // while the stream is open.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return -1;
    import.Line(line);
    import.Finish();
    connection.Commit();
    return import.Written();
}

}
