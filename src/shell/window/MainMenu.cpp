/*
 * Builds the menu bar and runs the commands behind it and behind the main toolbar. The constructor
 * creates each item under an object name and connects its click to a member function, which passes
 * the work to the router, the pane host or the window. Toolbar clicks arrive at one dispatcher
 * that goes by the button's object name and shares the import and export commands with the menu.
 * Object names are thus the keys by which menus, items and buttons are found, and changing one
 * means changing its lookups too.
 */
#include "shell/window/MainMenu.h"

#include "core/errors/StandardHandler.h"
#include "shell/commands/DataSourceCommands.h"
#include "shell/window/PaneHost.h"
#include "shell/kit/PaneRouter.h"

#include <QAction>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>

// The window becomes the QObject parent and deletes this object. Router and host are held by
// reference and must stay alive as long as commands can arrive.
MainMenu::MainMenu(QMainWindow &main, PaneRouter &router, PaneHost &host)
    : QObject(&main), main_(main), router_(router), host_(host)
{
    setObjectName(QStringLiteral("MainMenu"));
    QMenu *file = AddMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    AddItem(file, QStringLiteral("mnuFileRefresh"), QStringLiteral("&Refresh Datasources"), &MainMenu::mnuFileRefresh_Click);
    AddSeparator(file, QStringLiteral("mnuFileSep2"));
    AddItem(file, QStringLiteral("mnuFileImportCSV"), QStringLiteral("&Import Catalog"), &MainMenu::mnuFileImportCSV_Click);
    AddItem(file, QStringLiteral("mnuFileExportCSV"), QStringLiteral("&Export Catalog"), &MainMenu::mnuFileExportCSV_Click);
    AddSeparator(file, QStringLiteral("mnuFileSep1"));
    AddItem(file, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"), &MainMenu::mnuFileExit_Click);

    QMenu *view = AddMenu(QStringLiteral("mnuView"), QStringLiteral("&View"));
    // Elements of a braced list are evaluated from left to right, so Tool Bar is added above
    // Status Bar.
    for (QAction *bar : {AddItem(view, QStringLiteral("mnuViewToolbar"), QStringLiteral("&Tool Bar"), &MainMenu::mnuViewToolbar_Click),
                         AddItem(view, QStringLiteral("mnuViewStatusBar"), QStringLiteral("&Status Bar"),
                                 &MainMenu::mnuViewStatusBar_Click)}) {
        // An action must be checkable before it can be checked. The items are connected to
        // triggered, which setChecked does not emit, so setting the marks here does not run the
        // commands.
        bar->setCheckable(true);
        bar->setChecked(true);
    }
    AddSeparator(view, QStringLiteral("mnuViewSep1"));
    AddItem(view, QStringLiteral("mnuViewOptions"), QStringLiteral("&Options"), &MainMenu::mnuViewOptions_Click);

    QMenu *help = AddMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    AddItem(help, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About RODI Vadeduvuvarir"), &MainMenu::mnuHelpAbout_Click);

    // The toolbar is looked up this once; if it is not there yet, its buttons stay without
    // commands. One connection serves all its buttons.
    if (QToolBar *toolbar = router_.Toolbar(QStringLiteral("tbrMain")))
        connect(toolbar, &QToolBar::actionTriggered, this, &MainMenu::tbrMain_ButtonClick);
}

QMenu *MainMenu::AddMenu(const QString &name, const QString &caption)
{
    QMenu *menu = main_.menuBar()->addMenu(caption);
    menu->setObjectName(name);
    // The menu and the action that shows it in the bar are separate objects, so each gets the
    // name. Menu() searches by the menu's.
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction *MainMenu::AddItem(QMenu *menu, const QString &name, const QString &caption, void (MainMenu::*click)())
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    // The signal's checked flag is dropped because the commands take no argument; the two View
    // commands therefore ask their item for its state.
    connect(item, &QAction::triggered, this, click);
    return item;
}

void MainMenu::AddSeparator(QMenu *menu, const QString &name) { menu->addSeparator()->setObjectName(name); }

QMenu *MainMenu::Menu(const QString &name) const { return main_.menuBar()->findChild<QMenu *>(name); }

QAction *MainMenu::Item(const QString &name) const
{
    // The search covers menus at any depth below the bar. Separators have names as well and can be
    // found like items.
    for (QMenu *menu : main_.menuBar()->findChildren<QMenu *>())
        for (QAction *item : menu->actions())
            if (item->objectName() == name)
                return item;
    return nullptr;
}

void MainMenu::mnuFileRefresh_Click()
{
    StandardHandler::RunStep(QStringLiteral("mdiMain.mnuFileRefresh_Click"), [&] { router_.FetchTreeviewRoot(); });
}

void MainMenu::mnuFileImportCSV_Click() { DataSourceCommands::ImportCatalog(router_); }

void MainMenu::mnuFileExportCSV_Click() { DataSourceCommands::ExportCatalog(router_); }

void MainMenu::mnuFileExit_Click()
{
    // Closing the window, instead of quitting the application, lets its close event still refuse.
    StandardHandler::RunStep(QStringLiteral("mdiMain.mnuFileExit_Click"), [&] { main_.close(); });
}

void MainMenu::mnuViewToolbar_Click()
{
    // The item is found by name at each click, and its check mark is the only record of the state
    // kept here.
    if (QAction *item = Item(QStringLiteral("mnuViewToolbar")))
        host_.SetRebarVisible(item->isChecked());
}

void MainMenu::mnuViewStatusBar_Click()
{
    if (QAction *item = Item(QStringLiteral("mnuViewStatusBar")))
        main_.statusBar()->setVisible(item->isChecked());
}

void MainMenu::mnuViewOptions_Click() { router_.PaneDisplay(QStringLiteral("frmOptions")); }

void MainMenu::mnuHelpAbout_Click()
{
    StandardHandler::RunStep(QStringLiteral("mdiMain.mnuHelpAbout_Click"), [&] { router_.PaneDisplay(QStringLiteral("frmAbout")); });
}

void MainMenu::tbrMain_ButtonClick(QAction *button)
{
    StandardHandler::RunStep(QStringLiteral("mdiMain.tbrMain_ButtonClick"), [&] {
        // A null button yields an empty key, which matches no branch. Keys are compared with case
        // here, and an unlisted one is passed over without a message.
        const QString key = button ? button->objectName() : QString();
        if (key == QLatin1String("DSN Refresh"))
            router_.FetchTreeviewRoot();
        else if (key == QLatin1String("DSN Admin"))
            StartDataSourceAdministrator();
        else if (key == QLatin1String("Import"))
            mnuFileImportCSV_Click();
        else if (key == QLatin1String("Export"))
            mnuFileExportCSV_Click();
    });
}

// unixODBC's own administrator, in whichever toolkit it was built for; when
// none is installed, or it does not start, nothing is said.
void MainMenu::StartDataSourceAdministrator()
{
    // The order is a preference: the Q4 program is tried only if the Q5 one is not on the search
    // path. The first one found ends the search, even if it fails to start.
    for (const QString &name : {QStringLiteral("ODBCManageDataSourcesQ5"), QStringLiteral("ODBCManageDataSourcesQ4")}) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty()) {
            // Started detached, the administrator runs on its own and stays open when the shell is
            // closed.
            QProcess::startDetached(program, {});
            return;
        }
    }
}
