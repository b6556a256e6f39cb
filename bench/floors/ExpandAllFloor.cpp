/*
 * Fills a tree item from the catalog with plain queries and opens everything under it. The three
 * functions at the end each hand Refill a filling step, which builds new children through a Reader
 * on an item outside the tree; Refill then moves them under the real item and expands them. A
 * Reader keeps one prepared Listing per kind of nested folder and runs it again for each file,
 * database or table. Each run reads its names to the end before the next query starts, so nested
 * folders never hold two cursors open.
 */
#include "ExpandAllFloor.h"

#include "PlainCall.h"
#include "PlainConnection.h"
#include "PlainStatement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace ExpandAllFloor {

namespace {

// One kind of folder's query: prepared once, its markers bound once to
// buffers of its own and its one result column to another, then run for
// each folder with the folder's names copied in.
class Listing {
public:
    // The driver keeps the addresses of markers_, name_ and nameLength_, so a Listing must stay
    // where it was built; Reader therefore emplaces its own in place. markers_ has room for two,
    // the most a query given here may have.
    Listing(PlainConnection &connection, const std::string &sql) : statement_(connection)
    {
        statement_.Prepare(sql);
        SQLSMALLINT markers = 0;
        PlainCall::Check(SQLNumParams(statement_.Handle(), &markers), SQL_HANDLE_STMT, statement_.Handle(),
                         "SQLNumParams");
        for (SQLUSMALLINT marker = 1; marker <= markers; ++marker) {
            Marker &bound = markers_[marker - 1];
            statement_.BindText(marker, bound.text, sizeof bound.text, &bound.length);
        }
        PlainCall::Check(SQLBindCol(statement_.Handle(), 1, SQL_C_CHAR, name_, sizeof name_, &nameLength_),
                         SQL_HANDLE_STMT, statement_.Handle(), "SQLBindCol");
    }

    // The names the query lists for the folder of these names, in its order.
    QStringList Names(const std::string &first = {}, const std::string &second = {})
    {
        // Both are set whatever the query has; a buffer whose marker does not exist was never
        // bound, so its value goes nowhere.
        Set(markers_[0], first);
        Set(markers_[1], second);
        statement_.Execute();
        QStringList names;
        for (;;) {
            const SQLRETURN rc = SQLFetch(statement_.Handle());
            if (rc == SQL_NO_DATA)
                break;
            PlainCall::Check(rc, SQL_HANDLE_STMT, statement_.Handle(), "SQLFetch");
            names << (nameLength_ == SQL_NULL_DATA ? QString() : QString::fromUtf8(name_, nameLength_));
        }
        // Closes the cursor so that the next Execute is allowed, while the prepared statement and
        // its bindings stay in force.
        SQLFreeStmt(statement_.Handle(), SQL_CLOSE);
        return names;
    }

private:
    // Catalog names are far shorter than this.
    struct Marker {
        char text[256] = {};
        SQLLEN length = 0;
    };
    static void Set(Marker &marker, const std::string &value)
    {
        // Cut to 255 bytes. The length, not a terminator, marks the end: DB written over ORDERS
        // leaves DBDERS in the buffer with length 2.
        const size_t length = std::min(value.size(), sizeof marker.text - 1);
        std::memcpy(marker.text, value.data(), length);
        marker.length = static_cast<SQLLEN>(length);
    }

    PlainStatement statement_;
    std::array<Marker, 2> markers_;
    char name_[256] = {};
    SQLLEN nameLength_ = 0;
};

// The item has no parent yet, so the caller owns it until it is added to one.
QTreeWidgetItem *Node(const QString &text, const QIcon &picture)
{
    auto *item = new QTreeWidgetItem(QStringList{text});
    item->setIcon(0, picture);
    return item;
}

// The leaves of a folder, one per name.
void AddLeaves(QTreeWidgetItem *folder, const QStringList &names, const QIcon &picture)
{
    QList<QTreeWidgetItem *> leaves;
    leaves.reserve(names.size());
    for (const QString &name : names)
        leaves << Node(name, picture);
    folder->addChildren(leaves);
}

// Depth first, parent before children. An item without children, leaf or empty folder, is left as
// it is, which ends the recursion.
void Open(QTreeWidgetItem *item)
{
    if (item->childCount() == 0)
        return;
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i)
        Open(item->child(i));
}

// Holds references to the connection and the pictures, so both must outlive it. Its listings are
// prepared at first use and kept for the Reader's life: a thousand tables cost one preparation of
// the column query, not a thousand.
class Reader {
public:
    Reader(PlainConnection &connection, const Pictures &pictures) : connection_(connection), pictures_(pictures) {}

    QTreeWidgetItem *Files()
    {
        Listing files(connection_, "SELECT FILE_NAME FROM KX_FILE WHERE FILE_NAME NOT IN ('CNTRL', 'COLUMN', 'DB', "
                                   "'DBPRV', 'DRIVER', 'FIELD', 'FILE', 'SQLDT', 'LOCDT', 'TABLE', 'TBLPRV', 'USER') "
                                   "ORDER BY FILE_NAME");
        QTreeWidgetItem *folder = Node(QStringLiteral("Files"), pictures_.folder);
        QList<QTreeWidgetItem *> children;
        for (const QString &name : files.Names()) {
            QTreeWidgetItem *file = Node(name, pictures_.object);
            FillFile(file, name.toStdString());
            children << file;
        }
        folder->addChildren(children);
        return folder;
    }

    void FillFile(QTreeWidgetItem *item, const std::string &file)
    {
        if (!fields_)
            fields_.emplace(connection_, "SELECT FIELD_NAME FROM KX_FIELD WHERE FILE_NAME = ? ORDER BY FIELD_NAME");
        QTreeWidgetItem *fieldFolder = Node(QStringLiteral("Fields"), pictures_.folder);
        AddLeaves(fieldFolder, fields_->Names(file), pictures_.object);
        item->addChild(fieldFolder);
    }

    QTreeWidgetItem *Databases()
    {
        Listing databases(connection_,
                          "SELECT DATABASE_NAME FROM KX_DB WHERE DATABASE_NAME <> 'KX' ORDER BY DATABASE_NAME");
        QTreeWidgetItem *folder = Node(QStringLiteral("Databases"), pictures_.folder);
        QList<QTreeWidgetItem *> children;
        for (const QString &name : databases.Names()) {
            QTreeWidgetItem *database = Node(name, pictures_.object);
            FillDatabase(database, name.toStdString());
            children << database;
        }
        folder->addChildren(children);
        return folder;
    }

    QTreeWidgetItem *Users()
    {
        Listing users(connection_, "SELECT USER_NAME FROM KX_USER ORDER BY USER_NAME");
        QTreeWidgetItem *folder = Node(QStringLiteral("Users"), pictures_.folder);
        AddLeaves(folder, users.Names(), pictures_.object);
        return folder;
    }

    void FillDatabase(QTreeWidgetItem *item, const std::string &database)
    {
        // The four are made together, so tables_ alone tells whether they all exist.
        if (!tables_) {
            tables_.emplace(connection_, "SELECT TABLE_NAME FROM KX_TABLE WHERE DATABASE_NAME = ? ORDER BY TABLE_NAME");
            // Only rows of COLUMN_TYPE 0 are shown, in the order of their numbers, not by name;
            // the Special Columns folder below gets no children.
            columns_.emplace(connection_, "SELECT COLUMN_NAME FROM KX_COLUMN WHERE DATABASE_NAME = ? AND "
                                          "TABLE_NAME = ? AND COLUMN_TYPE = 0 ORDER BY COLUMN_NUMBER");
            tablePrivileges_.emplace(connection_, "SELECT USER_NAME FROM KX_TBLPRV WHERE DATABASE_NAME = ? AND "
                                                  "TABLE_NAME = ? ORDER BY USER_NAME");
            databasePrivileges_.emplace(connection_,
                                        "SELECT USER_NAME FROM KX_DBPRV WHERE DATABASE_NAME = ? ORDER BY USER_NAME");
        }
        QTreeWidgetItem *tableFolder = Node(QStringLiteral("Tables"), pictures_.folder);
        QList<QTreeWidgetItem *> tables;
        for (const QString &name : tables_->Names(database)) {
            const std::string table = name.toStdString();
            QTreeWidgetItem *item = Node(name, pictures_.object);
            QTreeWidgetItem *columns = Node(QStringLiteral("Columns"), pictures_.folder);
            AddLeaves(columns, columns_->Names(database, table), pictures_.object);
            QTreeWidgetItem *privileges = Node(QStringLiteral("Table Privileges"), pictures_.folder);
            AddLeaves(privileges, tablePrivileges_->Names(database, table), pictures_.object);
            item->addChildren({columns, Node(QStringLiteral("Special Columns"), pictures_.folder), privileges});
            tables << item;
        }
        tableFolder->addChildren(tables);
        QTreeWidgetItem *privileges = Node(QStringLiteral("Database Privileges"), pictures_.folder);
        AddLeaves(privileges, databasePrivileges_->Names(database), pictures_.object);
        item->addChildren({tableFolder, privileges});
    }

private:
    PlainConnection &connection_;
    const Pictures &pictures_;
    std::optional<Listing> fields_;
    std::optional<Listing> tables_;
    std::optional<Listing> columns_;
    std::optional<Listing> tablePrivileges_;
    std::optional<Listing> databasePrivileges_;
};

// The filled item's old children go first; the new ones join the tree at
// once, then open.
template <typename Fill>
void Refill(QTreeWidgetItem *item, Fill &&fill)
{
    // Frees the whole old subtree, so pointers to any item below this one dangle afterwards.
    qDeleteAll(item->takeChildren());
    // Gathers the children outside the tree so that they go in by one call. takeChildren empties
    // it again; otherwise its destructor would delete them.
    QTreeWidgetItem detached;
    fill(&detached);
    item->addChildren(detached.takeChildren());
    // Expansion is kept by the tree's view, so it takes effect only once the items are in the
    // tree.
    Open(item);
}

}

void FillDataSource(PlainConnection &connection, QTreeWidgetItem *item, const Pictures &pictures)
{
    Refill(item, [&](QTreeWidgetItem *into) {
        Reader reader(connection, pictures);
        // A braced list is evaluated left to right, so files are read first, then databases, then
        // users. The Reader ends with this step, so its listings are gone before the new items
        // enter the tree.
        into->addChildren({reader.Files(), reader.Databases(), reader.Users()});
    });
}

void FillDatabase(PlainConnection &connection, QTreeWidgetItem *item, const std::string &database,
                  const Pictures &pictures)
{
    Refill(item, [&](QTreeWidgetItem *into) { Reader(connection, pictures).FillDatabase(into, database); });
}

void FillFile(PlainConnection &connection, QTreeWidgetItem *item, const std::string &file, const Pictures &pictures)
{
    Refill(item, [&](QTreeWidgetItem *into) { Reader(connection, pictures).FillFile(into, file); });
}

}
