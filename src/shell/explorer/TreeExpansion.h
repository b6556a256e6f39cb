#pragma once

#include <QString>

class CNode;
class ExplorerContext;
class ExplorerTree;
class QTreeWidgetItem;
class RedrawGuard;

// Fills a node of the explorer tree from the catalog: whatever children the
// node had go, and the node gets its children afresh. A data source is
// connected first and receives its three folders; a folder receives the
// catalog objects of one query; a file, database or table receives its fixed
// folders. Every child that can hold children gets a placeholder, so that it
// shows an expand button and reads the catalog when it is expanded.
//
// The tree is frozen and disabled while it is filled; failures are reported
// here and never reach the caller. A folder whose data source cannot be had,
// or a node that is not registered, ends the fill quietly.
class TreeExpansion {
public:
    explicit TreeExpansion(ExplorerContext &context) : context_(context) {}

    void Expand(QTreeWidgetItem *node);

    // The statement that lists a folder's children, or an empty text for a
    // node that is filled without one. Reads the options "SysTables" and
    // "FieldOrder".
    static QString Statement(const QString &nodeType, const QString &nodeKey);

private:
    void FillDataSource(QTreeWidgetItem *node, const CNode &entry, RedrawGuard &redraw);
    void FillFromCatalog(QTreeWidgetItem *node, const CNode &entry);
    void AddFixedFolders(QTreeWidgetItem *node, const CNode &entry);

    ExplorerTree *tree() const;

    ExplorerContext &context_;
};
