#pragma once

#include <QIcon>

#include <string>

class PlainConnection;
class QTreeWidgetItem;

// The floor of Expand All: what a plain program of ODBC calls and plain Qt
// widgets does to show a database, or a whole data source, open to its
// last level in a QTreeWidget. Every folder is listed by a query of its
// own, as a tree that is read level by level lists it: each kind of folder
// prepared once and run with the folder's names bound. The items of a level
// join their parent at once, the subtree joins the tree at once, and its
// nodes are opened when it stands, so that the view lays it out once.
namespace ExpandAllFloor {

// The pictures the floor's nodes show: one for a folder, one for an object.
struct Pictures {
    QIcon folder;
    QIcon object;
};

// Gives item, the node of a data source, the folders Files, Databases and
// Users with everything below them, all open.
void FillDataSource(PlainConnection &connection, QTreeWidgetItem *item, const Pictures &pictures);
// Gives item, the node of the database, its folders Tables and Database
// Privileges with everything below them, all open.
void FillDatabase(PlainConnection &connection, QTreeWidgetItem *item, const std::string &database,
                  const Pictures &pictures);
// Gives item, the node of the file, its folder Fields with every field in
// it, open.
void FillFile(PlainConnection &connection, QTreeWidgetItem *item, const std::string &file, const Pictures &pictures);

}
