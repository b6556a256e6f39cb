/*
 * Shows one data source by name and derives its state from the picture of its tree node, so the
 * tree must be up to date before Display is called. Display writes title label 0 and the
 * description, then copies the title to label 1. The resize handler gives both title labels the
 * same size.
 */
#include "shell/panes/frmDSN.h"

#include "shell/kit/PaneRegistry.h"

#include "shell/explorer/ExplorerTree.h"
#include "shell/kit/PaneTitleBar.h"
#include "shell/explorer/CNodes.h"
#include "shell/explorer/NodeKey.h"
#include "shell/panes/PaneLook.h"

#include <QLabel>
#include <QTreeWidgetItem>

frmDSN::frmDSN(QWidget *parent) : Pane(QStringLiteral("frmDSN"), parent)
{
    titleBar_ = new PaneTitleBar(this, QStringLiteral("add"), QStringLiteral("lblTitle"), QStringLiteral("Datasource"));
    modGUI::ApplyPaneStyle(this);
}

QLabel *frmDSN::lblTitle(int index) const { return titleBar_->Label(index); }

// A data source whose node still shows the unconnected picture is not
// connected; the pane holds nothing between displays.
int frmDSN::Display(const QStringList &values)
{
    // value(0) gives an empty name for an empty list instead of failing.
    const QString name = values.value(0);
    ExplorerTree *tree = Nodes().Treeview();
    // Without a tree the node is null and still goes to Image, which therefore has to accept null.
    QTreeWidgetItem *node = tree ? tree->Node(NodeKey::DataSource(name)) : nullptr;
    // Only this one picture means unconnected; any other result takes the connected branch. For
    // "Sales" the titles begin "Sales (Unconnected)" or "Sales (Connected)".
    if (ExplorerTree::Image(node) == QLatin1String("DSN Ghost")) {
        lblTitle(0)->setText(name + QStringLiteral(" (Unconnected) - Datasource Properties"));
        body_.Description()->setText(QStringLiteral("Please connect to this datasource to explorer it further..."));
    } else {
        lblTitle(0)->setText(name + QStringLiteral(" (Connected) - Datasource Properties"));
        // Cleared only when it holds something: clearing an empty label
        // would still have its pane laid out and painted again.
        if (!body_.Description()->text().isEmpty())
            body_.Description()->clear();
    }
    // Called by hand after the text is set, since nothing here connects it to a change of the
    // label.
    lblTitle_Change(0);
    show();
    return 0;
}

void frmDSN::lblTitle_Change(int index)
{
    if (index == 0)
        lblTitle(1)->setText(lblTitle(0)->text());
}

void frmDSN::resizeEvent(QResizeEvent *event)
{
    Pane::resizeEvent(event);
    modGUI::EnforceMinimumSize(this);
    titleBar_->setGeometry(0, 0, width(), PaneTitleBar::Height);
    // The title runs from its own left edge to the pane's: at width 500 and x 10 it gets 490. The
    // lower bound of 0 covers a pane narrower than the label's x.
    lblTitle(0)->resize(std::max(0, width() - lblTitle(0)->x()), lblTitle(0)->height());
    lblTitle(1)->resize(lblTitle(0)->size());
    body_.LayOut(width(), 80);
}

QLabel *frmDSN::lblDescription() const { return body_.Description(); }

void frmDSN::Register() { PaneRegistry::Register<frmDSN>(QStringLiteral("frmDSN"), {.displayValues = 1, .editValues = -1, .toolbar = {}}); }
