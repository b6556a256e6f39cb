#pragma once

#include <QString>

// Keeps the explorer tree in step with a change an editor made to the
// catalog. Every call is a no-op when the tree or the node is not there:
// the catalog has changed already, and a tree that was never expanded so
// far simply reads the new state when it is.
namespace TreeSync {

// Reads a folder's children again from the catalog: a folder without child
// nodes is expanded, any other is collapsed and expanded. The tree stays on
// the node whose pane shows.
void RefreshFolder(const QString &folderKey);

// Gives the node of oldKey the key newKey and shows name as its text and
// node data; the nodes below get keys under the new name when the node is
// next read.
void Rekey(const QString &oldKey, const QString &newKey, const QString &name);

// Takes the node and every node below it out of the tree and the registry.
void Remove(const QString &key);

// Walks the tree to the key, selecting it and reading it afresh.
void Select(const QString &key);

// Puts the selection back on the node whose pane shows, after a walk that
// selected another on its way.
void SelectShownNode();

// Whether the tree holds a node of that key.
bool Exists(const QString &key);

}
