/*
 * Runs the program's main window: a tree of data sources on the left, a host for one active pane
 * on the right, toolbars above and a status bar below. The constructor builds the widgets;
 * MDIForm_Load must follow to place the window, reach the ODBC workspace and fill the tree. Tree
 * events pass to TreeExpansion and TreeEvents, while PaneDisplay, PaneAddNew, PaneEdit and
 * PaneDelete find a pane by name, make it active and hand it the leading values it expects. Sizes
 * are kept in twips in the settings and turned into pixels for Qt. Most steps run inside
 * StandardHandler::RunStep, and a step that fails ends its routine early.
 */
#include "shell/mdiMain.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/ODBCWorkspace.h"
#include "core/Settings.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "core/ui/CMouseSleeper.h"
#include "shell/CNodes.h"
#include "shell/ExplorerTree.h"
#include "shell/MainMenu.h"
#include "shell/ObjectMenus.h"
#include "shell/TreeEvents.h"
#include "shell/TreeExpansion.h"
#include "shell/frmAbout.h"
#include "shell/frmDSN.h"
#include "shell/frmOptions.h"
#include "shell/frmWelcome.h"
#include "shell/Pane.h"
#include "shell/PaneArity.h"
#include "shell/PaneHost.h"
#include "shell/PaneRegistry.h"
#include "shell/ShellImages.h"
#include "shell/SplitterBar.h"
#include "shell/ToolbarBands.h"
#include "shell/Twips.h"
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
#include <QToolBar>
#include <QTreeWidgetItem>
#include <cmath>

namespace {

// The QPointer turns null by itself when the window is destroyed, so Instance() gives null before
// the first window exists and after it is gone, not a dangling pointer.
QPointer<mdiMain> &instance()
{
    static QPointer<mdiMain> main;
    return main;
}

// These flags are function statics shared by the whole process, not by one window: they start
// false and keep their value if the main window is destroyed and made again.
bool &debugMode()
{
    static bool on = false;
    return on;
}

bool &dragging()
{
    static bool on = false;
    return on;
}

bool &menuCommandRan()
{
    static bool on = false;
    return on;
}

const QString MainSection = QStringLiteral("mdiMain");
// FetchTreeviewRoot lists a data source only if its trimmed description equals this text exactly,
// case included.
const QString DriverDescription = QStringLiteral("Tolvaris ODBC");
// 75 twips come to 5 pixels, and the inset below of 60 twips to 4.
constexpr int SplitterWidthTwips = 75;
// The tree ends this far left of the tree pane's right edge.
constexpr int TreeInsetTwips = 60;
// PaneDisplay treats this error number as a quiet end: no dialog, and a result of -1.
constexpr long ObjectNotSet = 91;

// A stored number; a value that is not one reads as the default.
double ReadTwips(const QString &key, double defaultValue)
{
    // toFloat accepts texts such as "inf" and "nan" as numbers, so ok alone is not enough: without
    // the isfinite test such a value would reach the pixel conversion.
    bool ok = false;
    const double value = Settings::Get(MainSection, key, QString::number(defaultValue)).toString().trimmed().toFloat(&ok);
    return ok && std::isfinite(value) ? value : defaultValue;
}

void SaveTwips(const QString &key, double twips)
{
    // QString::number writes six significant digits, so 9600 is stored as 9600, while 1234567
    // would become 1.23457e+06. ReadTwips can read both forms.
    Settings::Save(MainSection, key, QString::number(static_cast<float>(twips)));
}

[[noreturn]] void SubscriptOutOfRange()
{
    throw RuntimeError(RuntimeErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

[[noreturn]] void ObjectVariableNotSet()
{
    throw RuntimeError(ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
}

// The shell's own panes are known wherever the main window is.
template <typename PaneClass>
void RegisterShellPane(const QString &name)
{
    // Registration outlives the window, so the test keeps a second main window in the same process
    // from registering the names again.
    if (!PaneRegistry::IsRegistered(name))
        PaneRegistry::Register(name, [](QWidget *parent) -> Pane * { return new PaneClass(parent); });
}

// The first n values, or a failure when fewer were given.
QStringList Leading(const QStringList &values, int n)
{
    // Surplus values are dropped without complaint, but missing ones are an error: with n = 2,
    // three values give the first two, and a single value throws.
    if (values.size() < n)
        SubscriptOutOfRange();
    return values.mid(0, n);
}

}

// Instance() answers from the first statement on, while the members below are still being built.
// The shell panes are registered here so that PaneDisplay can later ask for them by name.
mdiMain::mdiMain(QWidget *parent)
    : QMainWindow(parent), small_(ShellImages::Small()), icons_(ShellImages::Icons()),
      background_(ShellImages::Background())
{
    instance() = this;
    RegisterShellPane<frmWelcome>(QStringLiteral("frmWelcome"));
    RegisterShellPane<frmAbout>(QStringLiteral("frmAbout"));
    RegisterShellPane<frmOptions>(QStringLiteral("frmOptions"));
    RegisterShellPane<frmDSN>(QStringLiteral("frmDSN"));
    setObjectName(QStringLiteral("mdiMain"));
    setWindowTitle(AppInfo::Title());
    setWindowIcon(QIcon(ShellImages::Logo(32)));

    auto *client = new QWidget(this);
    auto *row = new QHBoxLayout(client);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    treePane_ = new QWidget(client);
    treePane_->setObjectName(QStringLiteral("picTreeview"));
    tree_ = new ExplorerTree(treePane_);
    tree_->setObjectName(QStringLiteral("tvwExplorer"));
    tree_->SetImageList(&small_);
    splitter_ = new SplitterBar(treePane_);
    splitter_->resize(Twips::ToPixels(SplitterWidthTwips), splitter_->height());
    connect(splitter_, &SplitterBar::MouseMove, this, &mdiMain::picSplitter_MouseMove);
    ConnectTree();
    // The filter goes on after the tree and the splitter exist, because picTreeview_Resize uses
    // both. It also reaches host_, which is set before the first width is applied below.
    treePane_->installEventFilter(this);

    host_ = new PaneHost(client);
    connect(host_, &PaneHost::Resized, this, &mdiMain::MDIForm_Resize);
    row->addWidget(treePane_);
    // The stretch of 1 gives the host all the spare width; the tree pane has a fixed width and
    // changes only through SetTreePaneWidth.
    row->addWidget(host_, 1);
    setCentralWidget(client);
    // 2475 twips are 165 pixels, the same default PlaceFromSettings uses when no width is stored.
    SetTreePaneWidth(2475);

    BuildToolbars();
    mainMenu_ = new MainMenu(*this);

    statusPanel_ = new QLabel(this);
    statusPanel_->setObjectName(QStringLiteral("Status"));
    statusBar()->setObjectName(QStringLiteral("sbrMain"));
    statusBar()->addWidget(statusPanel_, 1);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("prbMain"));
    progress_->setMaximumWidth(Twips::ToPixels(2400));
    progress_->setVisible(false);
    statusBar()->addPermanentWidget(progress_);
}

// The tree's events reach their handlers here; the handlers hold the logic.
void mdiMain::ConnectTree()
{
    // The handler objects must exist before the lambdas are set: the tree keeps a plain pointer to
    // TreeEvents, which treeEvents_ owns. The destructor clears the lambdas for the same reason.
    expansion_ = std::make_unique<TreeExpansion>(*this);
    treeEvents_ = std::make_unique<TreeEvents>(*this);
    menus_ = new ObjectMenus(this);
    TreeEvents *events = treeEvents_.get();
    tree_->SetExpandHandler([this](QTreeWidgetItem *node) { tvwExplorer_Expand(node); });
    tree_->SetCollapseHandler([this](QTreeWidgetItem *node) { tvwExplorer_Collapse(node); });
    tree_->SetMouseDownHandler([events](int button, int shift, int x, int y) {
        events->tvwExplorer_MouseDown(button, shift, x, y);
    });
    tree_->SetMouseMoveHandler([events](int button, int shift, int x, int y) {
        events->tvwExplorer_MouseMove(button, shift, x, y);
    });
    tree_->SetMouseUpHandler([events](int button, int shift, int x, int y) {
        events->tvwExplorer_MouseUp(button, shift, x, y);
    });
    tree_->SetDragOverHandler([events](QWidget *source, int x, int y, int state) {
        events->tvwExplorer_DragOver(source, x, y, state);
    });
    tree_->SetDragDropHandler([events](QWidget *source, int x, int y, int) { events->tvwExplorer_DragDrop(source, x, y); });
    tree_->SetKeyPressHandler([events](int &keyAscii) { events->tvwExplorer_KeyPress(keyAscii); });
}

void mdiMain::tvwExplorer_Expand(QTreeWidgetItem *node) { expansion_->Expand(node); }

void mdiMain::tvwExplorer_Collapse(QTreeWidgetItem *node) { treeEvents_->tvwExplorer_Collapse(node); }

mdiMain::~mdiMain()
{
    // Nodes() is reached from outside the window and would keep a pointer to a dead tree. The
    // comparison leaves it alone if it has since been given another window's tree.
    if (Nodes().Treeview() == tree_)
        Nodes().SetTreeview(nullptr);
    // The tree outlives the handlers by a moment while the window comes down.
    tree_->SetExpandHandler({});
    tree_->SetCollapseHandler({});
    tree_->SetMouseDownHandler({});
    tree_->SetMouseMoveHandler({});
    tree_->SetMouseUpHandler({});
    tree_->SetDragOverHandler({});
    tree_->SetDragDropHandler({});
    tree_->SetKeyPressHandler({});
}

mdiMain *mdiMain::Instance() { return instance().data(); }

bool mdiMain::DebugMode() { return debugMode(); }

void mdiMain::SetDebugMode(bool on) { debugMode() = on; }

bool mdiMain::Dragging() { return dragging(); }

void mdiMain::SetDragging(bool on) { dragging() = on; }

bool mdiMain::MenuCommandRan() { return menuCommandRan(); }

void mdiMain::SetMenuCommandRan(bool on) { menuCommandRan() = on; }

// A plain, case-sensitive substring search over the joined arguments: /DEBUG and MYDEBUGFILE both
// count, debug does not.
bool mdiMain::CommandLineHasDebug(const QStringList &arguments)
{
    return arguments.join(QLatin1Char(' ')).contains(QLatin1String("DEBUG"), Qt::CaseSensitive);
}

// Each band is kept twice: in bands_ by position and in toolbars_ by name. CoolbarContextToolbar
// takes the first entry of bands_ for the main toolbar, so the band numbered 1 has to come first
// in ToolbarBands::All().
void mdiMain::BuildToolbars()
{
    for (const ToolbarBands::Band &band : ToolbarBands::All()) {
        auto *toolbar = new QToolBar(this);
        toolbar->setObjectName(band.toolbar);
        toolbar->setProperty("Tag", band.tag);
        toolbar->setWindowTitle(band.toolbar);
        toolbar->setFloatable(false);
        // 330 twips are 22 pixels, and the width below of 1605 twips is 107.
        toolbar->setMinimumHeight(Twips::ToPixels(330));
        toolbar->setMinimumWidth(Twips::ToPixels(1605));
        for (const ToolbarBands::Button &button : band.buttons) {
            auto *action = new QAction(toolbar);
            action->setObjectName(button.key);
            action->setToolTip(button.toolTip);
            action->setProperty("Tag", QString());
            // The button style belongs to the toolbar, so a single captioned button sets text
            // beside the icon for the whole band.
            if (!button.caption.isEmpty()) {
                action->setText(button.caption);
                toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            } else {
                action->setText(button.toolTip);
                action->setIconText(QString());
            }
            toolbar->addAction(action);
        }
        // The main toolbar's commands belong to the main menu; every other
        // band hands its clicks to the active pane. The about band has none.
        if (band.number > 1 && !band.buttons.isEmpty()) {
            // The lambda outlives this loop, so it captures a copy of the name and not the
            // reference to the band.
            const QString name = band.toolbar;
            connect(toolbar, &QToolBar::actionTriggered, this,
                    [this, name](QAction *button) { ToolbarButtonClick(name, button); });
        }
        addToolBar(Qt::TopToolBarArea, toolbar);
        // The other bands stay hidden until CoolbarContextToolbar matches one to the active pane.
        toolbar->setVisible(band.number == 1);
        bands_.append(toolbar);
        toolbars_.insert(band.toolbar, toolbar);
    }
}

// The routine name reported with an error is put together from the toolbar's name, so a failure
// can be traced to its band. A click with no active pane does nothing.
void mdiMain::ToolbarButtonClick(const QString &toolbar, QAction *button)
{
    StandardHandler::RunStep(QStringLiteral("mdiMain.") + toolbar + QStringLiteral("_ButtonClick"), [&] {
        if (Pane *pane = ActivePane())
            pane->tbr_ButtonClick(button);
    });
}

// An unknown name gives null, which CoolbarContextToolbar relies on for panes without a band.
QToolBar *mdiMain::Toolbar(const QString &name) const { return toolbars_.value(name, nullptr); }

void mdiMain::SetClientBackground(const QColor &colour)
{
    QPalette palette = host_->palette();
    palette.setColor(QPalette::Window, colour);
    host_->setPalette(palette);
}

// The steps depend on each other: the workspace must answer before the data sources are read, and
// Nodes() must know the tree before FetchTreeviewRoot clears and fills it. A failed step leaves
// the window as far as it had come, without the welcome pane.
void mdiMain::MDIForm_Load()
{
    const QString routine = QStringLiteral("mdiMain.MDIForm_Load");
    ProcedureScope scope(routine);
    QCoreApplication::processEvents();
    // mid(1) leaves out the program's own path, so a folder with DEBUG in its name does not switch
    // debug mode on.
    if (CommandLineHasDebug(QCoreApplication::arguments().mid(1)))
        SetDebugMode(true);
    if (!StandardHandler::RunStep(routine, [&] { PlaceFromSettings(); }))
        return;
    // The result is not used. The call is made here so that a workspace that cannot be reached
    // stops the start before the tree is filled.
    if (!StandardHandler::RunStep(routine, [&] { ODBCWorkspace(); }))
        return;
    SetActivePane(nullptr);
    if (!StandardHandler::RunStep(routine, [&] {
            for (QToolBar *toolbar : bands_)
                modGUI::SetupToolbar(toolbar);
        }))
        return;
    CoolbarContextToolbar();
    Nodes().SetTreeview(tree_);
    FetchTreeviewRoot();
    // FetchTreeviewRoot shows this pane itself when it succeeds; this call covers its early
    // returns, after which the window would otherwise have no pane.
    PaneDisplay(QStringLiteral("frmWelcome"));
}

// The stored rectangle is that of the window with its frame. With nothing stored it is 9600 by
// 8700 twips at the origin, that is 640 by 580 pixels.
void mdiMain::PlaceFromSettings()
{
    const double left = ReadTwips(QStringLiteral("Left"), 0);
    const double top = ReadTwips(QStringLiteral("Top"), 0);
    const double width = ReadTwips(QStringLiteral("Width"), 9600);
    const double height = ReadTwips(QStringLiteral("Height"), 8700);
    requestedOuter_ = QRect(Twips::ToPixels(left), Twips::ToPixels(top), Twips::ToPixels(width), Twips::ToPixels(height));
    move(requestedOuter_.topLeft());
    // resize() sets the area inside the frame, so the frame's size is taken off first. It may not
    // be known before the window is shown, which is why requestedOuter_ is kept for showEvent.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(requestedOuter_.size() - frame);
    SetTreePaneWidth(static_cast<int>(ReadTwips(QStringLiteral("TreeviewWidth"), 2475)));
    // At start-up the splitter overlaps the tree pane's last pixel.
    splitter_->move(treePane_->width() - splitter_->width(), 0);
}

// A negative width from the settings becomes 0, since Qt does not accept a negative fixed size.
void mdiMain::SetTreePaneWidth(int twips) { treePane_->setFixedWidth(std::max(0, Twips::ToPixels(twips))); }

// The result is a whole number of pixels and so a multiple of 15: a width set as 2480 twips
// becomes 165 pixels and reads back as 2475.
int mdiMain::TreePaneWidth() const { return static_cast<int>(Twips::FromPixels(treePane_->width())); }

// The event is passed on after the layout work, so the tree pane still handles its own resize.
bool mdiMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == treePane_ && event->type() == QEvent::Resize)
        picTreeview_Resize();
    return QMainWindow::eventFilter(watched, event);
}

// Follows a drag of the splitter; x is taken as twips from the splitter's left edge. Setting the
// pane's width causes a resize event, and through it picTreeview_Resize fits the tree and lays out
// the active pane.
void mdiMain::picSplitter_MouseMove(int button, int, double x, double)
{
    if (button != 1)
        return;
    StandardHandler::RunStep(QStringLiteral("mdiMain.picSplitter_MouseMove"), [&] {
        const double left = Twips::FromPixels(splitter_->x());
        const double half = Twips::FromPixels(splitter_->width()) / 2;
        // Centres the splitter under the pointer, then cuts to a whole pixel. With the splitter 5
        // pixels wide at pixel 160 and x = 100: 2400 + 100 - 37.5 rounds to 2462, which cuts to
        // 2460, or pixel 164. The pane becomes 2520 twips or 168 pixels wide, and the tree, 4
        // less, ends where the splitter begins.
        long p = std::lrint(left + x - half);
        p = (p / Twips::PerPixel) * Twips::PerPixel;
        // Positions under one pixel are ignored, so a drag past the left edge leaves the last
        // width in place and cannot close the tree pane.
        if (p <= 0)
            return;
        splitter_->move(Twips::ToPixels(static_cast<double>(p)), splitter_->y());
        SetTreePaneWidth(static_cast<int>(p + TreeInsetTwips));
    });
}

// Width and height are set separately: in a pane of 4 pixels or less the tree keeps its old width
// but still follows the height. The splitter's position is not touched here; it belongs to
// PlaceFromSettings and the drag.
void mdiMain::picTreeview_Resize()
{
    StandardHandler::RunStep(QStringLiteral("mdiMain.picTreeview_Resize"), [&] {
        const int inset = Twips::ToPixels(TreeInsetTwips);
        if (treePane_->width() - inset > 0)
            tree_->resize(treePane_->width() - inset, tree_->height());
        tree_->resize(tree_->width(), treePane_->height());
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
    // The base class goes first, so that the frame can be measured below. The request is passed
    // over while the window is minimised, maximised or full screen, and stays pending for a later
    // show.
    QMainWindow::showEvent(event);
    if (requestedOuter_.isNull() || windowState() != Qt::WindowNoState)
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(requestedOuter_.size() - frame);
    move(requestedOuter_.topLeft());
    // Cleared so that hiding and showing the window again, as PaneDisplay does around its error
    // dialog, does not undo a size the user has chosen since.
    requestedOuter_ = QRect();
}

// The settings are written before the close is accepted. Nothing here can refuse the close, even
// if saving fails.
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
        // In these states the frame does not describe the normal window, so the position and size
        // stored earlier are kept.
        if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
            // The outer rectangle is saved because PlaceFromSettings reads it as one; saving the
            // inner size would shrink the window by its frame at each start.
            const QRect outer = frameGeometry();
            SaveTwips(QStringLiteral("Top"), Twips::FromPixels(outer.y()));
            SaveTwips(QStringLiteral("Left"), Twips::FromPixels(outer.x()));
            SaveTwips(QStringLiteral("Width"), Twips::FromPixels(outer.width()));
            SaveTwips(QStringLiteral("Height"), Twips::FromPixels(outer.height()));
        }
    });
    // A step of its own, so the tree's width is saved in every window state and even when the step
    // above fails.
    StandardHandler::RunStep(routine, [&] { SaveTwips(QStringLiteral("TreeviewWidth"), TreePaneWidth()); });
}

// Rebuilds the tree from nothing: the nodes go first, then the connections, then the data sources
// are added anew. If a step fails, the rest is left out, and the open panes stay loaded.
void mdiMain::FetchTreeviewRoot()
{
    const QString routine = QStringLiteral("mdiMain.FetchTreeviewRoot");
    ProcedureScope scope(routine);
    if (!StandardHandler::RunStep(routine, [&] { Nodes().Clear(); }))
        return;
    if (!StandardHandler::RunStep(routine, [&] { CloseConnections(); }))
        return;
    // A name the driver manager lists twice (as a user and as a system data
    // source) is listed once; a name it had to cut does not end the list.
    if (!StandardHandler::RunStep(routine, [&] {
            for (const Workspace::DataSource &source : ODBCWorkspace().DataSources()) {
                const QString name = source.name.trimmed();
                if (source.description.trimmed() != DriverDescription)
                    continue;
                // Nodes are looked up by key, here DSN=Sales: for a source named Sales. The name
                // is trimmed first, so that two spellings that differ only in outer blanks meet
                // under one key.
                if (Nodes().Item(QStringLiteral("DSN=") + name + QLatin1Char(':')))
                    continue;
                const CNodes::Entry node = Nodes().Add(nullptr, ExplorerTree::tvwChild, QStringLiteral("DSN"), name,
                                                       name, QStringLiteral("DSN Ghost"), QStringLiteral("DSN Ghost"));
                // An empty child gives the data source an expander before anything beneath it has
                // been read; without it the user could not open the node.
                if (node)
                    Nodes().Add(node.get(), ExplorerTree::tvwChild, QString(), QString(), QString());
            }
        }))
        return;
    // The welcome pane becomes active before the others are unloaded, so the active pane is not
    // among those removed.
    PaneDisplay(QStringLiteral("frmWelcome"));
    UnloadAllForms({QStringLiteral("frmWelcome")});
}

// Every open connection is closed, so that the data sources show unconnected.
void mdiMain::CloseConnections() { Connections().Clear(); }

// The exceptions apply to panes only. Separate top-level windows are closed whatever their name,
// apart from this window, hidden ones and frmKXErr.
void mdiMain::UnloadAllForms(const QStringList &except)
{
    for (const QString &name : host_->LoadedNames())
        if (!except.contains(name))
            UnloadForm(name);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible() || window->objectName() == QLatin1String("frmKXErr"))
            continue;
        // Only real windows and dialogs are closed; popups, tool tips and the like have other
        // types and are left alone.
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Window || type == Qt::Dialog)
            window->close();
    }
}

Pane *mdiMain::ActivePane() const { return host_->ActivePane(); }

void mdiMain::SetActivePane(Pane *pane) { host_->SetActivePane(pane); }

Pane *mdiMain::Form(const QString &name) { return host_->Form(name); }

Pane *mdiMain::LoadedForm(const QString &name) const { return host_->Loaded(name); }

QStringList mdiMain::LoadedForms() const { return host_->LoadedNames(); }

void mdiMain::UnloadForm(const QString &name) { host_->Unload(name); }

// Panes are compared by name. A pane of the active pane's name that was
// unloaded and loaded again replaces it without counting as a change.
bool mdiMain::SwitchTo(Pane *pane)
{
    // Returns true when the callers have to choose a new toolbar band. The pane must not be null,
    // since its name is read as soon as another pane is active; both callers test it first.
    Pane *active = ActivePane();
    if (!active) {
        SetActivePane(pane);
        return true;
    }
    if (active->objectName() != pane->objectName()) {
        active->hide();
        SetActivePane(pane);
        return true;
    }
    SetActivePane(pane);
    return false;
}

// Runs before each routing, even when frmTableData itself is asked for. The pane is unloaded only
// if it is active and is still the very object the host has loaded under that name.
void mdiMain::UnloadTableData()
{
    Pane *active = ActivePane();
    if (active && active->objectName() == QLatin1String("frmTableData") && LoadedForm(QStringLiteral("frmTableData")) == active)
        UnloadForm(QStringLiteral("frmTableData"));
}

// Returns what the pane's Display gives, -1 if an object was missing, and 0 if the request went to
// PaneEdit, the pane takes no Display call, or the user gave up after an error. The layout runs
// before Display, so the pane has its size while filling, and again afterwards.
int mdiMain::PaneDisplay(const QString &form, const QStringList &values)
{
    const QString routine = QStringLiteral("mdiMain.PaneDisplay");
    enum class Outcome { Done, Quiet, Ignored };
    // The main window steps aside while the error dialog is up; a missing
    // object ends the routing quietly.
    const auto step = [&](auto &&body) {
        // A retry runs the body again from its start, so each body passed to step must bear being
        // repeated. The loop ends on success, on error 91 or when the user declines.
        for (;;) {
            try {
                body();
                return Outcome::Done;
            } catch (const std::exception &failure) {
                // Other exceptions are converted first, so that every failure has a number to
                // compare and to show.
                const auto *runtime = dynamic_cast<const RuntimeError *>(&failure);
                const RuntimeError error = runtime ? *runtime : StandardHandler::AsRuntimeError(failure);
                if (error.Number() == ObjectNotSet)
                    return Outcome::Quiet;
                // Remembered so that a window that was already hidden is not brought up by the
                // error dialog.
                const bool wasVisible = isVisible();
                if (wasVisible)
                    hide();
                const bool retry = StandardHandler::AskRetry(routine, QStringLiteral("None"), error);
                if (wasVisible)
                    show();
                if (!retry)
                    return Outcome::Ignored;
            }
        }
    };

    int result = 0;
    // A quiet end leaves the status text as it was; the other outcomes reset it to Ready. After a
    // declined retry result is still 0, because it is set only once Display has returned.
    const auto finish = [&](Outcome outcome) {
        if (outcome == Outcome::Quiet)
            return -1;
        Status(QStringLiteral("Ready"));
        return result;
    };

    UnloadTableData();
    bool asEdit = false;
    Outcome outcome = step([&] {
        // With the Items option at 1, which is also its default, record panes open for editing and
        // Display is not called.
        asEdit = Settings::GetInt(QStringLiteral("Options"), QStringLiteral("Items"), 1) == 1 &&
                 PaneArity::IsRecordPane(form);
    });
    if (outcome != Outcome::Done)
        return finish(outcome);
    if (asEdit) {
        // PaneEdit reports its own errors, so it runs outside step, and this routine returns 0
        // however the edit ended.
        PaneEdit(form, values);
        Status(QStringLiteral("Ready"));
        return 0;
    }

    CMouseSleeper hourglass;
    // The pane can be destroyed between the steps, for instance while an error dialog handles
    // events. The QPointer then reads null, and the check before Display turns that into a quiet
    // end.
    QPointer<Pane> pane;
    bool changed = false;
    outcome = step([&] {
        pane = Form(form);
        if (!pane)
            ObjectVariableNotSet();
        changed = SwitchTo(pane);
    });
    if (outcome != Outcome::Done)
        return finish(outcome);
    MDIForm_Resize();
    const int count = PaneArity::DisplayValues(form);
    outcome = step([&] {
        // A negative count means the pane is shown without a Display call. Otherwise the count
        // cuts the list: a pane that takes 2 gets the first two of three values, and one that
        // takes 4 raises an error.
        if (count < 0)
            return;
        const QStringList passed = Leading(values, count);
        if (!pane)
            ObjectVariableNotSet();
        result = pane->Display(passed);
    });
    if (outcome != Outcome::Done)
        return finish(outcome);
    MDIForm_Resize();
    // The bands follow the pane's name, so they need no update when a pane of the same name stays
    // active.
    if (changed)
        CoolbarContextToolbar();
    return finish(Outcome::Done);
}

void mdiMain::PaneAddNew(const QString &form, const QStringList &values)
{
    RouteRecord(form, values, RecordOperation::AddNew);
}

void mdiMain::PaneEdit(const QString &form, const QStringList &values) { RouteRecord(form, values, RecordOperation::Edit); }

void mdiMain::PaneDelete(const QString &form, const QStringList &values)
{
    RouteRecord(form, values, RecordOperation::Delete);
}

// The shared path of the three record operations. It differs from PaneDisplay in that errors go
// through RunStep, with no quiet case, and a pane that cannot be found ends it without an error or
// a change of status.
void mdiMain::RouteRecord(const QString &form, const QStringList &values, RecordOperation operation)
{
    const QString routine = operation == RecordOperation::AddNew ? QStringLiteral("mdiMain.PaneAddNew")
                            : operation == RecordOperation::Edit ? QStringLiteral("mdiMain.PaneEdit")
                                                                 : QStringLiteral("mdiMain.PaneDelete");
    CMouseSleeper hourglass;
    UnloadTableData();
    QPointer<Pane> pane;
    bool changed = false;
    if (!StandardHandler::RunStep(routine, [&] {
            pane = Form(form);
            if (pane)
                changed = SwitchTo(pane);
        })) {
        Status(QStringLiteral("Ready"));
        return;
    }
    if (!pane)
        return;
    MDIForm_Resize();
    // Delete takes as many leading values as Edit, as both have to identify an existing record;
    // AddNew has a count of its own.
    const int count = operation == RecordOperation::AddNew ? PaneArity::AddNewValues(form) : PaneArity::EditValues(form);
    if (!StandardHandler::RunStep(routine, [&] {
            if (count < 0)
                return;
            const QStringList passed = Leading(values, count);
            // Checked again because the layout above may have let the pane go since it was found.
            if (!pane)
                ObjectVariableNotSet();
            switch (operation) {
            case RecordOperation::AddNew: pane->AddNew(passed); break;
            case RecordOperation::Edit: pane->Edit(passed); break;
            case RecordOperation::Delete: pane->Delete(passed); break;
            }
        })) {
        Status(QStringLiteral("Ready"));
        return;
    }
    if (changed)
        CoolbarContextToolbar();
    Status(QStringLiteral("Ready"));
}

void mdiMain::Status(const QString &message)
{
    statusPanel_->setText(message);
    // Repainted at once, so the message is seen even when long work follows and the event loop
    // does not run.
    statusBar()->repaint();
}

QString mdiMain::StatusText() const { return statusPanel_->text(); }

// At most two bands are visible: the main one and the one that belongs to the active pane. Hiding
// all the others first means that the previous pane need not be known.
void mdiMain::CoolbarContextToolbar()
{
    if (!bands_.isEmpty())
        bands_.first()->setVisible(rebarVisible_);
    for (int i = 1; i < bands_.size(); ++i)
        bands_[i]->setVisible(false);
    if (Pane *active = ActivePane())
        if (QToolBar *band = Toolbar(ToolbarBands::ToolbarOf(active->objectName())))
            band->setVisible(rebarVisible_);
}

void mdiMain::SetRebarVisible(bool visible)
{
    // Kept in a member so that later changes of pane respect the choice and do not bring the bands
    // back.
    rebarVisible_ = visible;
    CoolbarContextToolbar();
}

// Describes a tree node by its entry, its type, a drag icon and the names that identify it,
// outermost first. A failure returns what was filled so far: an unknown type still has Node and
// NodeType, but no Data.
DragItem mdiMain::NodeToDragItem(QTreeWidgetItem *node)
{
    const QString routine = QStringLiteral("mdiMain.NodeToDragItem");
    ProcedureScope scope(QStringLiteral("mdimain.NodeToDragItem"));
    DragItem item;
    if (!node)
        return item;

    struct Shape {
        // For ta the list is 4, 2, 0: the data of the node four levels up, of the one two levels
        // up and of the node itself, giving the three values frmTable takes in DisplayNode.
        QList<int> levelsUp; // 0 is the node itself
        QString dragIcon;
    };
    // The keys are case-sensitive: FI and fi are different types with different depths.
    static const QHash<QString, Shape> shapes{
        {QStringLiteral("DSN"), {{0}, {}}},
        {QStringLiteral("FDSN"), {{0}, {}}},
        {QStringLiteral("FI"), {{0}, QStringLiteral("Drag File")}},
        {QStringLiteral("DB"), {{0}, QStringLiteral("Drag Database")}},
        {QStringLiteral("US"), {{1}, QStringLiteral("Drag User")}},
        {QStringLiteral("fi"), {{2, 0}, QStringLiteral("Drag File")}},
        {QStringLiteral("db"), {{2, 0}, QStringLiteral("Drag Database")}},
        {QStringLiteral("us"), {{2, 0}, QStringLiteral("Drag User")}},
        {QStringLiteral("FD"), {{3, 1}, QStringLiteral("Drag Field")}},
        {QStringLiteral("TA"), {{3, 1}, QStringLiteral("Drag Table")}},
        {QStringLiteral("DBPRV"), {{3, 1}, QStringLiteral("Drag User")}},
        {QStringLiteral("fd"), {{4, 2, 0}, QStringLiteral("Drag Field")}},
        {QStringLiteral("ta"), {{4, 2, 0}, QStringLiteral("Drag Table")}},
        {QStringLiteral("dbprv"), {{4, 2, 0}, QStringLiteral("Drag User")}},
        {QStringLiteral("CO"), {{4, 3, 1}, QStringLiteral("Drag Column")}},
        {QStringLiteral("SCO"), {{4, 3, 1}, {}}},
        {QStringLiteral("TBLPRV"), {{5, 3, 1}, QStringLiteral("Drag User")}},
        {QStringLiteral("co"), {{5, 3, 2, 0}, QStringLiteral("Drag Column")}},
        {QStringLiteral("tblprv"), {{6, 4, 2, 0}, QStringLiteral("Drag User")}},
    };

    if (!StandardHandler::RunStep(routine, [&] {
            item.Node = Nodes().Item(node);
            if (!item.Node)
                ObjectVariableNotSet();
            item.NodeType = item.Node->NodeType();
        }))
        return item;
    const auto shape = shapes.constFind(item.NodeType);
    if (shape == shapes.constEnd())
        return item;
    if (!StandardHandler::RunStep(routine, [&] {
            // Collected in a local list, so item.Data stays empty if one ancestor has no entry and
            // no caller sees half a path.
            QStringList names;
            for (int up : shape->levelsUp) {
                QTreeWidgetItem *ancestor = node;
                // The climb stops at the top of the tree, so parent() is not called on null when a
                // node lies less deep than its type expects.
                for (int level = 0; level < up && ancestor; ++level)
                    ancestor = ancestor->parent();
                const CNodes::Entry entry = Nodes().Item(ancestor);
                if (!entry)
                    ObjectVariableNotSet();
                names.append(entry->NodeData());
            }
            item.Data = names;
        }))
        return item;
    // DSN, FDSN and SCO have no icon. The picture is fetched last and its failure is not passed
    // on, so the item keeps its data.
    if (!shape->dragIcon.isEmpty())
        StandardHandler::RunStep(routine, [&] { item.DragIcon = icons_.Picture(shape->dragIcon); });
    return item;
}

// Turns currentItem_ into a PaneDisplay call. The count beside each pane is the number of leading
// entries of Data it needs; a type without an entry, such as FDSN, changes nothing.
void mdiMain::DisplayNode()
{
    struct Target {
        QString pane;
        int values;
    };
    static const QHash<QString, Target> panes{
        {QStringLiteral("DSN"), {QStringLiteral("frmDSN"), 1}},
        {QStringLiteral("FI"), {QStringLiteral("frmFiles"), 1}},
        {QStringLiteral("fi"), {QStringLiteral("frmFile"), 2}},
        {QStringLiteral("FD"), {QStringLiteral("frmFields"), 2}},
        {QStringLiteral("fd"), {QStringLiteral("frmField"), 3}},
        {QStringLiteral("DB"), {QStringLiteral("frmDatabases"), 1}},
        {QStringLiteral("db"), {QStringLiteral("frmDatabase"), 2}},
        {QStringLiteral("TA"), {QStringLiteral("frmTables"), 2}},
        {QStringLiteral("ta"), {QStringLiteral("frmTable"), 3}},
        {QStringLiteral("CO"), {QStringLiteral("frmColumns"), 3}},
        {QStringLiteral("SCO"), {QStringLiteral("frmSpecialCols"), 3}},
        {QStringLiteral("co"), {QStringLiteral("frmColumn"), 4}},
        {QStringLiteral("US"), {QStringLiteral("frmUsers"), 1}},
        {QStringLiteral("us"), {QStringLiteral("frmUser"), 2}},
        {QStringLiteral("DBPRV"), {QStringLiteral("frmDBPRVs"), 2}},
        {QStringLiteral("dbprv"), {QStringLiteral("frmDBPRV"), 3}},
        {QStringLiteral("TBLPRV"), {QStringLiteral("frmTBLPRVs"), 3}},
        {QStringLiteral("tblprv"), {QStringLiteral("frmTBLPRV"), 4}},
    };
    // Failures here are silent: the previous pane simply stays.
    try {
        const auto target = panes.constFind(currentItem_.NodeType);
        if (target == panes.constEnd())
            return;
        QStringList values;
        // For a data source the name is read from the node itself, so this case does not depend on
        // Data having been filled.
        if (currentItem_.NodeType == QLatin1String("DSN")) {
            if (!currentItem_.Node)
                return;
            values << currentItem_.Node->NodeData();
        } else {
            // Too few values means the item was not fully resolved; returning here avoids the
            // subscript error that PaneDisplay would raise and show to the user.
            if (currentItem_.Data.size() < target->values)
                return;
            values = currentItem_.Data.mid(0, target->values);
        }
        PaneDisplay(target->pane, values);
    } catch (const std::exception &) {
    }
}
