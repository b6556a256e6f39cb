#pragma once

#include <QString>

// One tree node's record in the node registry: its key, its node type code
// ("DSN", "FI", "fi", ... empty for a placeholder) and the name it stands
// for. A folder carries the name of the object above it.
class CNode {
public:
    CNode(QString key, QString nodeType, QString nodeData)
        : Key(std::move(key)), nodeType_(std::move(nodeType)), nodeData_(std::move(nodeData))
    {
    }

    // Equal to the key of the node's tree node.
    QString Key;

    const QString &NodeType() const { return nodeType_; }
    const QString &NodeData() const { return nodeData_; }
    // Record panes set it after renaming the node's object.
    void SetNodeData(const QString &nodeData) { nodeData_ = nodeData; }

private:
    QString nodeType_;
    QString nodeData_;
};
