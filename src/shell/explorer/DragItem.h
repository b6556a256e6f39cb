#pragma once

#include "shell/explorer/CNode.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <memory>

// The record of one tree node that the commands work on: its registry entry,
// its node type, the names from the data source down to it (none to four)
// and the picture shown while it is dragged. An empty record has no node, an
// empty type, no names and no picture.
struct DragItem {
    std::shared_ptr<CNode> Node;
    QString NodeType;
    QStringList Data;
    QPixmap DragIcon;
};
