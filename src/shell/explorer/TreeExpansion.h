#pragma once

#include <QString>

class CNode;
class ExplorerContext;
class ExplorerTree;
class QTreeWidgetItem;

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
    // Reads the node of entry and every node below it afresh and opens them
    // (CNodes::ExpandChildren), as Expand All does. The tree is held once
    // for the whole walk: it shows greyed under the hourglass, is neither
    // laid out nor drawn, and no pending message is let through until the
    // walk ends, so that the cost grows with the nodes read and no more.
    // The nodes it builds get their placeholders only where it leaves them
    // unopened. The status line follows the walk at a person's pace and ends
    // on the walk's last text. Failures of the walk itself reach the caller.
    void ExpandAll(const CNode *entry);

    // The statement that lists a folder's children, or an empty text for a
    // node that is filled without one. Reads the options "SysTables" and
    // "FieldOrder".
    static QString Statement(const QString &nodeType, const QString &nodeKey);

private:
    class Hold;

    void FillDataSource(QTreeWidgetItem *node, const CNode &entry, Hold &hold);
    void FillFromCatalog(QTreeWidgetItem *node, const CNode &entry);
    void AddFixedFolders(QTreeWidgetItem *node, const CNode &entry);

    ExplorerTree *tree() const;

    ExplorerContext &context_;
};
