#include "KnownLinesFloor.h"

#include "PlainCall.h"
#include "PlainConnection.h"
#include "PlainFile.h"
#include "PlainLineValues.h"
#include "PlainStatement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <array>
#include <cstring>
#include <memory>

namespace KnownLinesFloor {

namespace {

// A line ID, its catalog table and the columns of its key, which are the
// line's values from the second on, in this order.
struct Kind {
    const char *lineId;
    const char *table;
    std::vector<const char *> key;
};

const std::vector<Kind> &Kinds()
{
    static const std::vector<Kind> kinds{
        {"FILE", "KX_FILE", {"FILE_NAME"}},
        {"FIELD", "KX_FIELD", {"FILE_NAME", "FIELD_NAME"}},
        {"DB", "KX_DB", {"DATABASE_NAME"}},
        {"TABLE", "KX_TABLE", {"DATABASE_NAME", "TABLE_NAME"}},
        {"COLUMN", "KX_COLUMN", {"DATABASE_NAME", "TABLE_NAME", "COLUMN_NAME"}},
        {"USER", "KX_USER", {"USER_NAME"}},
        {"DBPRV", "KX_DBPRV", {"USER_NAME", "DATABASE_NAME"}},
        {"TBLPRV", "KX_TBLPRV", {"USER_NAME", "DATABASE_NAME", "TABLE_NAME"}},
    };
    return kinds;
}

constexpr size_t MostKeyValues = 3;

// One line ID's lookup: "SELECT 1 FROM table WHERE key = ?", prepared
// once, its markers bound once to buffers of its own, then run for each
// line with the line's key copied in.
class Lookup {
public:
    Lookup(PlainConnection &connection, const Kind &kind) : statement_(connection), values_(kind.key.size())
    {
        std::string sql = std::string("SELECT 1 FROM ") + kind.table + " WHERE ";
        for (size_t i = 0; i < values_; ++i)
            sql += std::string(i == 0 ? "" : " AND ") + kind.key[i] + " = ?";
        statement_.Prepare(sql);
        for (size_t i = 0; i < values_; ++i)
            statement_.BindText(static_cast<SQLUSMALLINT>(i + 1), markers_[i].text, sizeof markers_[i].text,
                                &markers_[i].length);
    }

    size_t Values() const { return values_; }

    // Whether the catalog holds the row of this key. A value longer than
    // any catalog name names no row.
    bool Holds(const std::array<std::string, MostKeyValues> &key)
    {
        for (size_t i = 0; i < values_; ++i) {
            if (key[i].size() >= sizeof markers_[i].text)
                return false;
            std::memcpy(markers_[i].text, key[i].data(), key[i].size());
            markers_[i].length = static_cast<SQLLEN>(key[i].size());
        }
        statement_.Execute();
        const SQLRETURN rc = SQLFetch(statement_.Handle());
        if (rc != SQL_NO_DATA)
            PlainCall::Check(rc, SQL_HANDLE_STMT, statement_.Handle(), "SQLFetch");
        SQLFreeStmt(statement_.Handle(), SQL_CLOSE);
        return rc != SQL_NO_DATA;
    }

private:
    struct Marker {
        char text[256] = {};
        SQLLEN length = 0;
    };
    PlainStatement statement_;
    size_t values_;
    std::array<Marker, MostKeyValues> markers_;
};

// Cuts the first count values of a line (PlainLineValues) into values,
// upper-cased as the import takes names. Returns the values cut.
size_t CutFirst(std::string_view line, size_t count, std::string *values)
{
    size_t at = 0;
    for (size_t n = 0; n < count; ++n) {
        const bool more = PlainLineValues::Next(line, at, values[n]);
        for (char &c : values[n]) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        if (!more)
            return n + 1;
    }
    return count;
}

}

std::vector<Known> FindKnownLines(PlainConnection &connection, const std::string &path, int limit)
{
    std::string data;
    if (!PlainFile::ReadWhole(path, data))
        return {};
    std::vector<std::unique_ptr<Lookup>> lookups;
    for (const Kind &kind : Kinds())
        lookups.push_back(std::make_unique<Lookup>(connection, kind));

    std::vector<Known> known;
    std::string values[1 + MostKeyValues];
    std::array<std::string, MostKeyValues> key;
    const size_t size = data.size();
    int lineNo = 1;
    size_t pos = 0;
    while (pos < size && static_cast<int>(known.size()) < limit) {
        // The line ends at a line end outside quotes; those inside it still
        // count as file lines.
        const size_t begin = pos;
        int ends = 0;
        bool quoted = false;
        for (; pos < size; ++pos) {
            const char c = data[pos];
            if (c == '"') {
                quoted = !quoted;
            } else if (c == '\r' || c == '\n') {
                if (!quoted)
                    break;
                if (c == '\n' || pos + 1 == size || data[pos + 1] != '\n')
                    ++ends;
            }
        }
        const std::string_view line(data.data() + begin, pos - begin);
        if (pos < size)
            pos += data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n' ? 2 : 1;
        const int startsOn = lineNo;
        lineNo += ends + 1;
        if (line.empty())
            continue;
        const size_t cut = CutFirst(line, 1 + MostKeyValues, values);
        size_t kind = 0;
        while (kind < Kinds().size() && values[0] != Kinds()[kind].lineId)
            ++kind;
        if (kind == Kinds().size())
            continue;
        Lookup &lookup = *lookups[kind];
        if (cut < 1 + lookup.Values())
            continue;
        std::string shown;
        for (size_t i = 0; i < lookup.Values(); ++i) {
            key[i] = values[i + 1];
            shown += (i == 0 ? "" : ".") + key[i];
        }
        if (lookup.Holds(key))
            known.push_back({startsOn, values[0], shown});
    }
    return known;
}

void ListKnownLines(QTreeWidget &list, const std::vector<Known> &known)
{
    QList<QTreeWidgetItem *> rows;
    rows.reserve(static_cast<qsizetype>(known.size()));
    for (const Known &line : known)
        rows << new QTreeWidgetItem(QStringList{QString::number(line.lineNo), QString::fromStdString(line.lineId),
                                                QString::fromStdString(line.key)});
    list.addTopLevelItems(rows);
}

}
