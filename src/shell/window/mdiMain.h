#pragma once

#include "shell/kit/PaneRouter.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <memory>

class Explorer;
class ExplorerTree;
class ImageList;
class MainMenu;
class ObjectMenus;
class Pane;
class PaneHost;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QToolBar;
class QTreeWidgetItem;
class SplitterBar;
class StatusLine;
class TreeEvents;

// The main window: the explorer tree pane with its splitter on the left, the
// active pane beside it, the toolbar bands above and the status line below.
// It composes the window and is the panes' router; the explorer, the pane
// host and the panes hold their own logic.
class mdiMain : public QMainWindow, public PaneRouter {
    Q_OBJECT
public:
    explicit mdiMain(QWidget *parent = nullptr);
    ~mdiMain() override;

    // The start-up: places the window from the settings, prepares the
    // toolbars, lists the data sources and shows the welcome pane.
    void MDIForm_Load();
    // Fits the active pane to the client area.
    void MDIForm_Resize();
    // x and y in twips of the splitter's own coordinates; button is the mask
    // of held buttons (1 left, 2 right, 4 middle).
    void picSplitter_MouseMove(int button, int shift, double x, double y);
    void picTreeview_Resize();

    // PaneRouter
    int PaneDisplay(const QString &form, const QStringList &values = {}) override;
    void PaneAddNew(const QString &form, const QStringList &values) override;
    void PaneEdit(const QString &form, const QStringList &values) override;
    void PaneDelete(const QString &form, const QStringList &values) override;
    void Status(const QString &message) override;
    void LoopStatus(const QString &message) override;
    void ShowWaitingStatus() override;
    QString StatusText() const override;
    void HoldStatus(bool held) override;
    DragItem &CurrentItem() override;
    QToolBar *Toolbar(const QString &name) const override;
    void UnloadForm(const QString &name) override;
    void UnloadAllForms(const QStringList &except = {}) override;
    void FetchTreeviewRoot() override;

    Pane *ActivePane() const;
    // The loaded pane of a form name, loading it when needed.
    Pane *Form(const QString &name);
    // The pane if it is loaded; never loads.
    Pane *LoadedForm(const QString &name) const;
    QStringList LoadedForms() const;

    void CoolbarContextToolbar();
    void SetRebarVisible(bool visible);
    bool RebarVisible() const;

    Explorer &TreeExplorer() const { return *explorer_; }
    PaneHost &Host() const { return *host_; }
    // Shorthands of the explorer's.
    void DisplayNode();
    DragItem NodeToDragItem(QTreeWidgetItem *node);
    void tvwExplorer_Expand(QTreeWidgetItem *node);
    TreeEvents &TreeEventHandlers();
    ObjectMenus &Menus();
    // The menu bar and the main toolbar's commands.
    MainMenu &MainCommands() { return *mainMenu_; }

    ExplorerTree *tvwExplorer() const;
    QWidget *picTreeview() const { return treePane_; }
    SplitterBar *picSplitter() const { return splitter_; }
    QProgressBar *prbMain() const { return progress_; }
    // The bands in order, band 1 first.
    QList<QToolBar *> Bands() const { return bands_; }
    const ImageList &iml16x16() const;
    const ImageList &imlIcons() const;
    const ImageList &imlBackground() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QMenu *createPopupMenu() override { return nullptr; }

private:
    void BuildToolbars();
    void ToolbarButtonClick(const QString &toolbar, QAction *button);
    void MDIForm_Unload();
    void PlaceFromSettings();
    void SetTreePaneWidth(int twips);
    int TreePaneWidth() const;

    QWidget *treePane_ = nullptr;
    std::unique_ptr<Explorer> explorer_;
    SplitterBar *splitter_ = nullptr;
    PaneHost *host_ = nullptr;
    QLabel *statusPanel_ = nullptr;
    StatusLine *statusLine_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QList<QToolBar *> bands_;
    QHash<QString, QToolBar *> toolbars_;
    MainMenu *mainMenu_ = nullptr;
    // The outer place and size the settings asked for, kept until the
    // window's frame is known.
    QRect requestedOuter_;
};
