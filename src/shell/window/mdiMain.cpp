/*
 * Puts the main window together from the tree pane with its splitter, the pane host, the toolbars,
 * the menu and the status line, and passes routing and status calls on to them. The constructor
 * only builds the widgets; MDIForm_Load then places the window, prepares the toolbars, fills the
 * tree and shows the first pane. A pane that becomes shown is reported back by the host, and the
 * tree follows it. Sizes are stored in twips and converted to pixels on the way in and out, and
 * closing the window saves them.
 */
#include "shell/window/mdiMain.h"

#include "core/AppInfo.h"
#include "core/ODBCWorkspace.h"
#include "core/Settings.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "gui/CMouseSleeper.h"
#include "shell/explorer/Explorer.h"
#include "shell/explorer/ExplorerContext.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/window/MainMenu.h"
#include "shell/kit/Pane.h"
#include "shell/window/PaneHost.h"
#include "shell/window/StatusLine.h"
#include "shell/kit/ShellImages.h"
#include "shell/window/SplitterBar.h"
#include "shell/window/ToolbarBands.h"
#include "shell/kit/Twips.h"
#include "shell/panes/PaneLook.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <cmath>

namespace {

const QString MainSection = QStringLiteral("mdiMain");
constexpr int SplitterWidthTwips = 75;
// The tree ends this far left of the tree pane's right edge.
constexpr int TreeInsetTwips = 60;

// A stored number; a value that is not one reads as the default.
double ReadTwips(const QString &key, double defaultValue)
{
    bool ok = false;
    const double value = Settings::Get(MainSection, key, QString::number(defaultValue)).toString().trimmed().toFloat(&ok);
    // Text such as "inf" or "nan" converts successfully, so the finite test is needed to keep it
    // out of the window's geometry.
    return ok && std::isfinite(value) ? value : defaultValue;
}

void SaveTwips(const QString &key, double twips)
{
    // Written in the single precision that ReadTwips reads back; 9600 is stored as "9600".
    Settings::Save(MainSection, key, QString::number(static_cast<float>(twips)));
}

}

mdiMain::mdiMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mdiMain"));
    setWindowTitle(AppInfo::Title());
    setWindowIcon(QIcon(ShellImages::Logo(32)));

    auto *client = new QWidget(this);
    auto *row = new QHBoxLayout(client);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    treePane_ = new QWidget(client);
    treePane_->setObjectName(QStringLiteral("picTreeview"));
    // The window is passed on half built: the pane host and the status line do not exist yet, so
    // the Explorer constructor must not route or report through it.
    explorer_ = std::make_unique<Explorer>(treePane_, this, *this);
    splitter_ = new SplitterBar(treePane_);
    splitter_->resize(Twips::ToPixels(SplitterWidthTwips), splitter_->height());
    connect(splitter_, &SplitterBar::MouseMove, this, &mdiMain::picSplitter_MouseMove);
    // The filter leads to picTreeview_Resize, which uses the explorer, the splitter and the host.
    // The tree pane should therefore not be resized before the host is created below.
    treePane_->installEventFilter(this);

    host_ = new PaneHost(*this, client);
    connect(host_, &PaneHost::Resized, this, &mdiMain::MDIForm_Resize);
    // The tree ends every command on the node whose pane shows.
    connect(host_, &PaneHost::Showing, this, [this](const QString &form, const QStringList &values) {
        if (explorer_)
            explorer_->Context().ChooseShownNode(form, values);
    });
    row->addWidget(treePane_);
    // The stretch gives the host all width the tree pane leaves. The tree pane has a fixed width,
    // so widening the window widens only the host.
    row->addWidget(host_, 1);
    setCentralWidget(client);
    SetTreePaneWidth(2475);

    BuildToolbars();
    // The host copies the list, so this has to follow BuildToolbars; a toolbar added to bands_
    // later would be unknown to the host.
    host_->SetBands(bands_);
    mainMenu_ = new MainMenu(*this, *this, *host_);

    statusPanel_ = new QLabel(this);
    statusPanel_->setObjectName(QStringLiteral("Status"));
    statusBar()->setObjectName(QStringLiteral("sbrMain"));
    statusBar()->addWidget(statusPanel_, 1);
    // Owned by the label it writes to. The status calls below go straight to this object, so none
    // may come before it exists.
    statusLine_ = new StatusLine(statusPanel_, statusBar());
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("prbMain"));
    progress_->setMaximumWidth(Twips::ToPixels(2400));
    progress_->setVisible(false);
    statusBar()->addPermanentWidget(progress_);
}

mdiMain::~mdiMain() = default;

void mdiMain::tvwExplorer_Expand(QTreeWidgetItem *node) { explorer_->Expand(node); }

ExplorerTree *mdiMain::tvwExplorer() const { return explorer_->Tree(); }

TreeEvents &mdiMain::TreeEventHandlers() { return explorer_->Events(); }

ObjectMenus &mdiMain::Menus() { return explorer_->Menus(); }

DragItem &mdiMain::CurrentItem() { return explorer_->CurrentItem(); }

DragItem mdiMain::NodeToDragItem(QTreeWidgetItem *node) { return explorer_->NodeToDragItem(node); }

void mdiMain::DisplayNode() { explorer_->DisplayNode(); }

const ImageList &mdiMain::iml16x16() const { return ShellImages::Small(); }

const ImageList &mdiMain::imlIcons() const { return ShellImages::Icons(); }

const ImageList &mdiMain::imlBackground() const { return ShellImages::Background(); }

void mdiMain::BuildToolbars()
{
    for (const ToolbarBands::Band &band : ToolbarBands::All()) {
        auto *toolbar = new QToolBar(this);
        toolbar->setObjectName(band.toolbar);
        toolbar->setProperty("Tag", band.tag);
        toolbar->setWindowTitle(band.toolbar);
        toolbar->setFloatable(false);
        toolbar->setMinimumHeight(Twips::ToPixels(330));
        toolbar->setMinimumWidth(Twips::ToPixels(1605));
        for (const ToolbarBands::Button &button : band.buttons) {
            auto *action = new QAction(toolbar);
            action->setObjectName(button.key);
            action->setToolTip(button.toolTip);
            action->setProperty("Tag", QString());
            if (!button.caption.isEmpty()) {
                action->setText(button.caption);
                // The style applies to the whole toolbar: one button with a caption makes every
                // button of its band show text beside the picture.
                toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            } else {
                // The tip doubles as the action's text, so a button without a caption still has a
                // name.
                action->setText(button.toolTip);
                action->setIconText(QString());
            }
            toolbar->addAction(action);
        }
        // The main toolbar's commands belong to the main menu; every other
        // band hands its clicks to the active pane. The about band has none.
        if (band.number > 1 && !band.buttons.isEmpty()) {
            const QString name = band.toolbar;
            connect(toolbar, &QToolBar::actionTriggered, this,
                    [this, name](QAction *button) { ToolbarButtonClick(name, button); });
        }
        addToolBar(Qt::TopToolBarArea, toolbar);
        toolbar->setVisible(band.number == 1);
        // Kept twice: in band order for the host, which relies on the main toolbar being first,
        // and by name for Toolbar().
        bands_.append(toolbar);
        toolbars_.insert(band.toolbar, toolbar);
    }
}

void mdiMain::ToolbarButtonClick(const QString &toolbar, QAction *button)
{
    // The toolbar name goes into the routine name: a click on tbrTable runs as
    // "mdiMain.tbrTable_ButtonClick".
    StandardHandler::RunStep(QStringLiteral("mdiMain.") + toolbar + QStringLiteral("_ButtonClick"), [&] {
        // The pane is looked up at the click, not when the toolbar is built, so the click goes to
        // whichever pane is active then; with none it does nothing.
        if (Pane *pane = ActivePane())
            pane->tbr_ButtonClick(button);
    });
}

QToolBar *mdiMain::Toolbar(const QString &name) const { return toolbars_.value(name, nullptr); }

void mdiMain::MDIForm_Load()
{
    const QString routine = QStringLiteral("mdiMain.MDIForm_Load");
    ProcedureScope scope(routine);
    QCoreApplication::processEvents();
    // The first argument is the program itself and is skipped.
    if (modGUI::CommandLineHasDebug(QCoreApplication::arguments().mid(1)))
        modGUI::SetDebugMode(true);
    // Each of these steps ends the whole load when it fails, so the tree is not filled and no pane
    // is shown after a failed step.
    if (!StandardHandler::RunStep(routine, [&] { PlaceFromSettings(); }))
        return;
    if (!StandardHandler::RunStep(routine, [&] { ODBCWorkspace(); }))
        return;
    host_->SetActivePane(nullptr);
    if (!StandardHandler::RunStep(routine, [&] {
            for (QToolBar *toolbar : bands_)
                modGUI::SetupToolbar(toolbar);
        }))
        return;
    // With no pane active yet, this leaves the main toolbar as the only visible band.
    CoolbarContextToolbar();
    explorer_->Attach();
    FetchTreeviewRoot();
    // FetchTreeviewRoot returns without showing a pane when the data sources could not be listed;
    // this call brings up the welcome pane in that case too.
    PaneDisplay(QStringLiteral("frmWelcome"));
}

void mdiMain::PlaceFromSettings()
{
    const double left = ReadTwips(QStringLiteral("Left"), 0);
    const double top = ReadTwips(QStringLiteral("Top"), 0);
    const double width = ReadTwips(QStringLiteral("Width"), 9600);
    const double height = ReadTwips(QStringLiteral("Height"), 8700);
    // The stored size includes the frame. It is kept so that showEvent can apply it again once the
    // real frame is known.
    requestedOuter_ = QRect(Twips::ToPixels(left), Twips::ToPixels(top), Twips::ToPixels(width), Twips::ToPixels(height));
    move(requestedOuter_.topLeft());
    const QSize frame = frameGeometry().size() - geometry().size();
    // resize() sets the size without the frame, so the frame is taken off: 640 by 580 outside with
    // a frame of 16 by 39 leaves 624 by 541.
    resize(requestedOuter_.size() - frame);
    SetTreePaneWidth(static_cast<int>(ReadTwips(QStringLiteral("TreeviewWidth"), 2475)));
    // At start-up the splitter overlaps the tree pane's last pixel.
    splitter_->move(treePane_->width() - splitter_->width(), 0);
}

// A negative stored width becomes 0, since a widget cannot have less.
void mdiMain::SetTreePaneWidth(int twips) { treePane_->setFixedWidth(std::max(0, Twips::ToPixels(twips))); }

int mdiMain::TreePaneWidth() const { return static_cast<int>(Twips::FromPixels(treePane_->width())); }

bool mdiMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == treePane_ && event->type() == QEvent::Resize)
        picTreeview_Resize();
    // The event is only observed here; the tree pane still receives it.
    return QMainWindow::eventFilter(watched, event);
}

void mdiMain::picSplitter_MouseMove(int button, int, double x, double)
{
    // Only the left button alone drags the bar: left and right together give 3 and are ignored.
    if (button != 1)
        return;
    StandardHandler::RunStep(QStringLiteral("mdiMain.picSplitter_MouseMove"), [&] {
        const double left = Twips::FromPixels(splitter_->x());
        const double half = Twips::FromPixels(splitter_->width()) / 2;
        // x counts from the bar's own left edge, so adding the bar's position and taking off half
        // its width centres the bar under the pointer. With the bar at 2400, x at 100 and half a
        // width of 30, the new left edge is 2470.
        long p = std::lrint(left + x - half);
        // Cuts the position down to a whole pixel. At 15 twips to a pixel, 2470 becomes 164 times
        // 15, or 2460.
        p = (p / Twips::PerPixel) * Twips::PerPixel;
        // Less than one pixel has become 0 by now; the bar then stays where it was, so the tree
        // cannot be dragged shut.
        if (p <= 0)
            return;
        splitter_->move(Twips::ToPixels(static_cast<double>(p)), splitter_->y());
        // The inset is added here and taken off again in picTreeview_Resize, so the tree ends
        // where the bar begins. With p at 3000 the pane is 3060 wide and the tree 3000.
        SetTreePaneWidth(static_cast<int>(p + TreeInsetTwips));
    });
}

void mdiMain::picTreeview_Resize()
{
    StandardHandler::RunStep(QStringLiteral("mdiMain.picTreeview_Resize"), [&] {
        const int inset = Twips::ToPixels(TreeInsetTwips);
        // In a pane no wider than the inset the tree keeps its last width; its height still
        // follows the pane.
        if (treePane_->width() - inset > 0)
            tvwExplorer()->resize(treePane_->width() - inset, tvwExplorer()->height());
        tvwExplorer()->resize(tvwExplorer()->width(), treePane_->height());
        splitter_->resize(splitter_->width(), treePane_->height());
        MDIForm_Resize();
    });
}

void mdiMain::MDIForm_Resize()
{
    const QString routine = QStringLiteral("mdiMain.MDIForm_Resize");
    ProcedureScope scope(routine);
    StandardHandler::RunStep(routine, [&] { host_->LayoutActivePane(); });
}

// The frame around the window is known only once it is shown: the outer size
// asked for is then met, so that a window closed and opened again keeps it.
void mdiMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The rectangle is null once it has been applied or if none was ever read. A window shown
    // maximized or minimized keeps it for a later show in the normal state.
    if (requestedOuter_.isNull() || windowState() != Qt::WindowNoState)
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(requestedOuter_.size() - frame);
    move(requestedOuter_.topLeft());
    // Cleared so that hiding and showing the window again does not undo a size the person has
    // chosen since.
    requestedOuter_ = QRect();
}

void mdiMain::closeEvent(QCloseEvent *event)
{
    MDIForm_Unload();
    event->accept();
}

void mdiMain::MDIForm_Unload()
{
    const QString routine = QStringLiteral("mdiMain.MDIForm_Unload");
    ProcedureScope scope(routine);
    StandardHandler::RunStep(routine, [&] {
        // A minimized, maximized or full-screen window has no normal size to store, so the values
        // saved earlier stay in place.
        if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
            // Taken with the frame, to match what PlaceFromSettings and showEvent expect to read
            // back.
            const QRect outer = frameGeometry();
            SaveTwips(QStringLiteral("Top"), Twips::FromPixels(outer.y()));
            SaveTwips(QStringLiteral("Left"), Twips::FromPixels(outer.x()));
            SaveTwips(QStringLiteral("Width"), Twips::FromPixels(outer.width()));
            SaveTwips(QStringLiteral("Height"), Twips::FromPixels(outer.height()));
        }
    });
    // A step of its own, so the tree width is saved in every window state and even when saving the
    // position fails.
    StandardHandler::RunStep(routine, [&] { SaveTwips(QStringLiteral("TreeviewWidth"), TreePaneWidth()); });
}

// Every connection closes and every node goes, which takes a while on a
// tree opened far: the person waits until the list and its pane stand.
void mdiMain::FetchTreeviewRoot()
{
    const CMouseSleeper hourglass;
    // When listing fails, the panes already loaded are left standing.
    if (!explorer_->ListDataSources())
        return;
    // The welcome pane is routed to before the others go, so that the active pane is not among
    // those unloaded.
    PaneDisplay(QStringLiteral("frmWelcome"));
    UnloadAllForms({QStringLiteral("frmWelcome")});
}

void mdiMain::UnloadAllForms(const QStringList &except)
{
    // LoadedNames returns a list of its own, so unloading panes does not disturb the loop.
    for (const QString &name : host_->LoadedNames())
        if (!except.contains(name))
            UnloadForm(name);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible() || window->objectName() == QLatin1String("frmKXErr"))
            continue;
        // Only real windows and dialogs are closed; popups, tool tips and other top-level kinds
        // are left alone. The window named frmKXErr is passed over above.
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Window || type == Qt::Dialog)
            window->close();
    }
}

Pane *mdiMain::ActivePane() const { return host_->ActivePane(); }

Pane *mdiMain::Form(const QString &name) { return host_->Form(name); }

Pane *mdiMain::LoadedForm(const QString &name) const { return host_->Loaded(name); }

QStringList mdiMain::LoadedForms() const { return host_->LoadedNames(); }

void mdiMain::UnloadForm(const QString &name) { host_->Unload(name); }

// The result is the host's: -1 when the route ended quietly, 0 when it turned into an edit,
// otherwise what the pane's Display returned.
int mdiMain::PaneDisplay(const QString &form, const QStringList &values) { return host_->PaneDisplay(form, values); }

void mdiMain::PaneAddNew(const QString &form, const QStringList &values) { host_->PaneAddNew(form, values); }

void mdiMain::PaneEdit(const QString &form, const QStringList &values) { host_->PaneEdit(form, values); }

void mdiMain::PaneDelete(const QString &form, const QStringList &values) { host_->PaneDelete(form, values); }

// The host's "Ready" at the end of a route arrives here too, through its router reference.
void mdiMain::Status(const QString &text) { statusLine_->Say(text); }

void mdiMain::LoopStatus(const QString &text) { statusLine_->SayInLoop(text); }

void mdiMain::ShowWaitingStatus() { statusLine_->ShowWaiting(); }

// Holds are counted, so each call with true needs one with false; a missing release keeps the line
// from changing.
void mdiMain::HoldStatus(bool held) { statusLine_->Hold(held); }

QString mdiMain::StatusText() const { return statusLine_->Text(); }

void mdiMain::CoolbarContextToolbar() { host_->CoolbarContextToolbar(); }

void mdiMain::SetRebarVisible(bool visible) { host_->SetRebarVisible(visible); }

bool mdiMain::RebarVisible() const { return host_->RebarVisible(); }
