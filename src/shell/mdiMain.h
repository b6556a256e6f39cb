#pragma once

#include "shell/DragItem.h"
#include "shell/ImageList.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <memory>

class ExplorerTree;
class MainMenu;
class ObjectMenus;
class TreeEvents;
class TreeExpansion;
class Pane;
class PaneHost;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QToolBar;
class QTreeWidgetItem;
class SplitterBar;

// The main window: the explorer tree pane with its splitter on the left, the
// active pane beside it, the toolbar bands above and the status line below.
// It composes and routes; the panes hold their own logic.
class mdiMain : public QMainWindow {
    Q_OBJECT
public:
    explicit mdiMain(QWidget *parent = nullptr);
    ~mdiMain() override;

    // The main window of the run, or nullptr before it exists.
    static mdiMain *Instance();
    // Set when the command line holds "DEBUG" (capitals, anywhere): every
    // control of every pane is then shown.
    static bool DebugMode();
    static void SetDebugMode(bool on);
    static bool CommandLineHasDebug(const QStringList &arguments);
    // True while a node of the explorer tree is dragged.
    static bool Dragging();
    static void SetDragging(bool on);
    // Cleared by the context menu before it pops; a menu command that ran
    // sets it, so that the tree leaves the selection to the command.
    static bool MenuCommandRan();
    static void SetMenuCommandRan(bool on);

    // The start-up: places the window from the settings, prepares the
    // toolbars, lists the data sources and shows the welcome pane.
    void MDIForm_Load();
    // Rebuilds the data-source list from the driver manager: every node,
    // connection and pane but the welcome pane is gone afterwards.
    void FetchTreeviewRoot();
    // Fits the active pane to the client area.
    void MDIForm_Resize();
    // x and y in twips of the splitter's own coordinates; button is the mask
    // of held buttons (1 left, 2 right, 4 middle).
    void picSplitter_MouseMove(int button, int shift, double x, double y);
    void picTreeview_Resize();

    // The pane routing: shows a pane by form name with the values of the
    // current item (data source first); each pane gets as many leading
    // values as it takes. A pane not built is not shown.
    int PaneDisplay(const QString &form, const QStringList &values = {});
    void PaneAddNew(const QString &form, const QStringList &values);
    void PaneEdit(const QString &form, const QStringList &values);
    void PaneDelete(const QString &form, const QStringList &values);

    Pane *ActivePane() const;
    // For the panes that make themselves the active pane, and to clear it.
    void SetActivePane(Pane *pane);
    // The loaded pane of a form name, loading it when needed.
    Pane *Form(const QString &name);
    // The pane if it is loaded; never loads.
    Pane *LoadedForm(const QString &name) const;
    QStringList LoadedForms() const;
    // Discards a pane (later, so that a pane may unload itself).
    void UnloadForm(const QString &name);
    // Discards every pane but those named and closes every other window but
    // the error dialog.
    void UnloadAllForms(const QStringList &except = {});

    void Status(const QString &message);
    QString StatusText() const;
    // Shows the active pane's band beside the main toolbar, hides the rest.
    // While the bands are switched off they all stay hidden; the choice
    // still follows the active pane and shows once they are on again.
    void CoolbarContextToolbar();
    void SetRebarVisible(bool visible);
    bool RebarVisible() const { return rebarVisible_; }

    // Shows the pane of the current item's node type.
    void DisplayNode();
    DragItem NodeToDragItem(QTreeWidgetItem *node);
    DragItem &CurrentItem() { return currentItem_; }

    // Throws the node's children away and builds them afresh from the
    // catalog; the handler of the tree's expansion. Reports its own failures.
    void tvwExplorer_Expand(QTreeWidgetItem *node);
    // Leaves the node with one placeholder child; the handler of the tree's
    // collapse.
    void tvwExplorer_Collapse(QTreeWidgetItem *node);
    // The handlers of the tree's mouse, key and drag events.
    TreeEvents &TreeEventHandlers() { return *treeEvents_; }
    // The popups of the tree's context menu.
    ObjectMenus &Menus() { return *menus_; }
    // The menu bar and the main toolbar's commands.
    MainMenu &MainCommands() { return *mainMenu_; }

    ExplorerTree *tvwExplorer() const { return tree_; }
    QWidget *picTreeview() const { return treePane_; }
    SplitterBar *picSplitter() const { return splitter_; }
    QProgressBar *prbMain() const { return progress_; }
    // A toolbar by name ("tbrMain", "tbrTable", ...), or nullptr.
    QToolBar *Toolbar(const QString &name) const;
    // The bands in order, band 1 first.
    QList<QToolBar *> Bands() const { return bands_; }
    const ImageList &iml16x16() const { return small_; }
    const ImageList &imlIcons() const { return icons_; }
    const ImageList &imlBackground() const { return background_; }
    // The colour around and behind the panes.
    void SetClientBackground(const QColor &colour);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QMenu *createPopupMenu() override { return nullptr; }

private:
    enum class RecordOperation { AddNew, Edit, Delete };

    void BuildToolbars();
    void ConnectTree();
    void ToolbarButtonClick(const QString &toolbar, QAction *button);
    void MDIForm_Unload();
    void PlaceFromSettings();
    void SetTreePaneWidth(int twips);
    int TreePaneWidth() const;
    bool SwitchTo(Pane *pane);
    void UnloadTableData();
    void RouteRecord(const QString &form, const QStringList &values, RecordOperation operation);
    void CloseConnections();

    ImageList small_;
    ImageList icons_;
    ImageList background_;
    QWidget *treePane_ = nullptr;
    ExplorerTree *tree_ = nullptr;
    SplitterBar *splitter_ = nullptr;
    PaneHost *host_ = nullptr;
    QLabel *statusPanel_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QList<QToolBar *> bands_;
    QHash<QString, QToolBar *> toolbars_;
    DragItem currentItem_;
    std::unique_ptr<TreeExpansion> expansion_;
    std::unique_ptr<TreeEvents> treeEvents_;
    ObjectMenus *menus_ = nullptr;
    MainMenu *mainMenu_ = nullptr;
    bool rebarVisible_ = true;
    // The outer place and size the settings asked for, kept until the
    // window's frame is known.
    QRect requestedOuter_;
};
