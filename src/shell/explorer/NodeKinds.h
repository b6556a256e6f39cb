#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the program knows of each type of node in the explorer tree, one row
// a type: the pane that shows it, the picture, how it is dragged, what its
// expansion adds below it and which object menu it pops.
namespace NodeKinds {

// The colour a node is drawn in.
enum class Colour { Normal, AsParent, GreyForSystemFile, GreyForSystemDatabase };

// Which system object takes a node's menu items away.
enum class SystemRule { None, SystemFile, SystemDatabase };

struct Kind {
    QString type;
    // The pane shown for the node, with as many of the item's names as its
    // registered traits say its Display takes.
    QString pane;
    // The node's caption when it is a fixed folder (a folder carries the
    // name of the object above it; its caption is this text).
    QString caption;
    QString image;
    // Whether the node gets a placeholder, so that it can be expanded.
    bool expandable = false;
    Colour colour = Colour::Normal;
    // "ADMIN" is drawn bold.
    bool adminBold = false;
    // The names of the item: for each, how many levels above the node the
    // named node stands (0 is the node itself).
    QList<int> dataLevels;
    QString dragIcon;
    // The folders always added below the node, by type.
    QStringList fixedFolders;
    // A folder filled from the catalog: the type of the nodes it lists and
    // the column that names them.
    QString listsType;
    QString nameColumn;
    // The object menu and the items it shows and hides for this node; a
    // system object hides some more, or pops no menu at all.
    QString menu;
    QStringList menuShows;
    QStringList menuHides;
    SystemRule systemRule = SystemRule::None;
    QStringList systemHides;
    bool systemHasNoMenu = false;
};

// The row of a type, or nullptr for a type the tree does not know (a
// placeholder has none).
const Kind *Find(const QString &type);
const QList<Kind> &All();

}
