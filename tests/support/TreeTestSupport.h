#pragma once

#include "shell/explorer/CNodes.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <QTreeWidgetItem>

namespace TreeTestSupport {

inline bool IsPlaceholder(const QTreeWidgetItem *node)
{
    const auto entry = Nodes().Item(node);
    return entry && entry->NodeType().isEmpty() && entry->Key.startsWith(QLatin1Char('K')) &&
           node->text(0).isEmpty() && node->icon(0).isNull() && node->childCount() == 0;
}

// A node as "text|image", with "|grey", "|bold" and "|+" (an expand
// button made by one placeholder) where they apply.
inline QString Describe(const ExplorerTree *tree, const QTreeWidgetItem *node)
{
    QString text = node->text(0) + QLatin1Char('|') + ExplorerTree::Image(node);
    if (node->foreground(0) == tree->GrayText())
        text += QStringLiteral("|grey");
    if (node->font(0).bold())
        text += QStringLiteral("|bold");
    if (node->childCount() == 1 && IsPlaceholder(node->child(0)))
        text += QStringLiteral("|+");
    return text;
}

inline QStringList Children(const ExplorerTree *tree, const QTreeWidgetItem *node)
{
    QStringList children;
    for (int i = 0; i < node->childCount(); ++i)
        children << Describe(tree, node->child(i));
    return children;
}

// Expands every level of a key's path that is not expanded yet, from the
// data source down, as a user opening the tree would.
inline QTreeWidgetItem *Open(ExplorerTree *tree, const QString &key)
{
    QTreeWidgetItem *node = nullptr;
    for (const QString &prefix : NodeKey::Prefixes(key)) {
        node = tree->Find(prefix);
        if (!node)
            return nullptr;
        if (!node->isExpanded() || (node->childCount() > 0 && IsPlaceholder(node->child(0))))
            tree->SetExpanded(node, true);
    }
    return node;
}

// A tap on the node as a touchpad sends it: press and release of the left
// button at one moment, the release already waiting while the press is
// delivered. The press comes as the window system delivers it, and so
// gives the tree the focus before the tree hears of it.
inline void Tap(ExplorerTree *tree, const QString &key)
{
    QTreeWidgetItem *node = tree->Find(key);
    QVERIFY2(node, qPrintable(key));
    tree->scrollToItem(node);
    QWidget *viewport = tree->viewport();
    const QPoint at = tree->visualItemRect(node).center();
    const ulong moment = ulong(++QTest::lastMouseTimestamp);
    auto *release = new QMouseEvent(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
    release->setTimestamp(moment);
    QCoreApplication::postEvent(viewport, release);
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    press.setTimestamp(moment);
    QSpontaneKeyEvent::setSpontaneous(&press);
    QApplication::instance()->notify(viewport, &press);
    QCoreApplication::processEvents();
}

}
