/*
 * Writes the catalog as comma-separated lines, one block after another in the order of a fixed
 * table of queries. Each block's rows are turned into text in a buffer shared by all blocks, which
 * goes to the file when it has reached a mebibyte and once more at the end. One flag carries a
 * failed write past the remaining blocks, whose rows are then not fetched; the file is closed in
 * either case and the flag decides the result.
 */
#include "ExportFloor.h"

#include "PlainConnection.h"
#include "PlainRows.h"
#include "PlainStatement.h"

#include <fcntl.h>
#include <unistd.h>

namespace ExportFloor {

namespace {

// The columns of a query stand in the order of the line's values. The import takes values by
// position, so a column moved here must move in its table of kinds too.
struct Block {
    const char *lineId;
    const char *query;
};

// In file order, every row after the rows it names; the system's own
// files, database and administrator are left out.
const Block Blocks[] = {
    {"FILE", "SELECT FILE_NAME, FILE_ORGANISATION, RECORD_TYPE, RECORD_SIZE FROM KX_FILE WHERE FILE_NAME NOT IN "
             "('CNTRL','COLUMN','DB','DBPRV','DRIVER','FIELD','FILE','KEY','LOCDT','SQLDT','TABLE','TBLPRV','USER')"},
    {"FIELD", "SELECT FILE_NAME, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, LENGTH, PRECISION, SCALE, ENCRYPTED, FORMAT, "
              "DEFAULT_VALUE FROM KX_FIELD WHERE FILE_NAME NOT IN ('CNTRL','COLUMN','DB','DBPRV','DRIVER','FIELD',"
              "'FILE','KEY','LOCDT','SQLDT','TABLE','TBLPRV','USER') ORDER BY FILE_NAME, FIELD_NUMBER"},
    {"DB", "SELECT DATABASE_NAME, DEFAULT_DIRECTORY, DRIVER_NAME, CONNECT_STRING, DISPLAY_NAME FROM KX_DB "
           "WHERE DATABASE_NAME <> 'KX'"},
    {"TABLE", "SELECT DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME, FILE_SPECIFICATION, CRITERIA, DISPLAY_NAME "
              "FROM KX_TABLE WHERE DATABASE_NAME <> 'KX'"},
    {"COLUMN", "SELECT DATABASE_NAME, TABLE_NAME, COLUMN_NAME, FIELD_NAME, SQL_TYPE_NAME, LENGTH, UPDATABLE, VISIBLE, "
               "DEFAULT_VALUE, DISPLAY_NAME, COLUMN_TYPE FROM KX_COLUMN WHERE DATABASE_NAME <> 'KX' "
               "ORDER BY DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER"},
    {"USER", "SELECT USER_NAME, USER_PASSWORD FROM KX_USER WHERE USER_NAME <> 'ADMIN'"},
    {"DBPRV", "SELECT USER_NAME, DATABASE_NAME, DATABASE_USERNAME, DATABASE_PASSWORD, ALLOW_SELECT, ALLOW_INSERT, "
              "ALLOW_UPDATE, ALLOW_DELETE, SECURITY_LEVEL FROM KX_DBPRV WHERE DATABASE_NAME <> 'KX'"},
    {"TBLPRV", "SELECT USER_NAME, DATABASE_NAME, TABLE_NAME, ALLOW_SELECT, ALLOW_INSERT, ALLOW_UPDATE, ALLOW_DELETE "
               "FROM KX_TBLPRV WHERE DATABASE_NAME <> 'KX'"},
};

// Signed digits with at most one point, or nothing: written bare.
bool IsPlainNumber(std::string_view text)
{
    // A leading sign is stepped over, then digits and one point may follow: "-12.5" passes, while
    // "1.2.3", "1e5", "-" and "." do not and end up quoted.
    size_t i = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits || text.empty();
}

void AppendQuoted(std::string &out, std::string_view text)
{
    out += '"';
    // Each round copies up to and including the next quote and adds a second one: a"b gives a" and
    // then another quote, the search goes on at b, and the line gets "a""b".
    for (size_t start = 0;;) {
        const size_t quote = text.find('"', start);
        if (quote == std::string_view::npos) {
            out.append(text.substr(start));
            break;
        }
        out.append(text.substr(start, quote + 1 - start));
        out += '"';
        start = quote + 1;
    }
    out += '"';
}

bool WriteAll(int file, const std::string &bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        // write may take fewer bytes than it is given, so the rest is offered again from where it
        // stopped. An empty string needs no call and counts as written.
        const ssize_t wrote = write(file, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

}

long long ExportCatalog(PlainConnection &connection, const std::string &path)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0)
        return -1;
    long long total = 0;
    bool ok = true;
    std::string out;
    for (const Block &block : Blocks) {
        PlainStatement select(connection);
        select.ExecuteDirect(block.query);
        PlainRows rows(select);
        const std::string start = std::string("\"") + block.lineId + '"';
        while (ok && rows.Next()) {
            out += start;
            for (int i = 0; i < rows.Columns(); ++i) {
                out += ',';
                const std::string_view value = rows.Text(i);
                // A Null text becomes a pair of quotes, a Null number nothing at all between its
                // commas.
                if (rows.IsNull(i)) {
                    if (!rows.HoldsNumbers(i))
                        out += "\"\"";
                } else if (rows.HoldsNumbers(i) && IsPlainNumber(value)) {
                    out += value;
                } else {
                    AppendQuoted(out, value);
                }
            }
            out += "\r\n";
            // Tested only after a whole line, so the buffer can pass the mebibyte by the length of
            // one line. The bytes are counted before the buffer is cleared.
            if (out.size() >= (1 << 20)) {
                ok = WriteAll(file, out);
                total += static_cast<long long>(out.size());
                out.clear();
            }
        }
    }
    ok = ok && WriteAll(file, out);
    total += static_cast<long long>(out.size());
    // close stands before ok in the condition so that it runs after a failed write as well; its
    // own failure also makes the result -1.
    ok = close(file) == 0 && ok;
    return ok ? total : -1;
}

}
