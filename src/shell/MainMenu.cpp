/*
 * Builds the main window's menu bar and carries out its commands and those of the main toolbar.
 * The constructor creates the menus through AddMenu, AddItem and AddSeparator, which give each
 * object a name; Menu and Item later find them by that name, so the names must stay in step with
 * the lookups. The click methods mostly pass the work on to the main window, many of them inside
 * StandardHandler::RunStep under a routine name. The toolbar's import and export buttons reuse the
 * menu's click methods.
 */
#include "shell/MainMenu.h"

#include "core/AppInfo.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>

// The main window becomes the Qt parent and so deletes this object; main_ is a plain reference to
// the same window.
MainMenu::MainMenu(mdiMain &main) : QObject(&main), main_(main)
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
    for (QAction *bar : {AddItem(view, QStringLiteral("mnuViewToolbar"), QStringLiteral("&Tool Bar"), &MainMenu::mnuViewToolbar_Click),
                         AddItem(view, QStringLiteral("mnuViewStatusBar"), QStringLiteral("&Status Bar"),
                                 &MainMenu::mnuViewStatusBar_Click)}) {
        // setChecked does not emit triggered, the signal AddItem connects, so marking both entries
        // as checked runs no click method here.
        bar->setCheckable(true);
        bar->setChecked(true);
    }
    AddSeparator(view, QStringLiteral("mnuViewSep1"));
    AddItem(view, QStringLiteral("mnuViewOptions"), QStringLiteral("&Options"), &MainMenu::mnuViewOptions_Click);

    QMenu *help = AddMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    AddItem(help, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About RODI Vadeduvuvarir"), &MainMenu::mnuHelpAbout_Click);

    // The toolbar must exist before this object is built; if it is not found, its buttons are not
    // connected here.
    if (QToolBar *toolbar = main_.Toolbar(QStringLiteral("tbrMain")))
        connect(toolbar, &QToolBar::actionTriggered, this, &MainMenu::tbrMain_ButtonClick);
}

QMenu *MainMenu::AddMenu(const QString &name, const QString &caption)
{
    QMenu *menu = main_.menuBar()->addMenu(caption);
    menu->setObjectName(name);
    // The menu and the action that stands for it in the bar are separate objects, and both get the
    // name so that either can be found by it.
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction *MainMenu::AddItem(QMenu *menu, const QString &name, const QString &caption, void (MainMenu::*click)())
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    // The checked state that triggered carries is dropped, as the click methods take no argument;
    // those that need it ask the item.
    connect(item, &QAction::triggered, this, click);
    return item;
}

void MainMenu::AddSeparator(QMenu *menu, const QString &name) { menu->addSeparator()->setObjectName(name); }

// Searches below the menu bar at any depth and returns nullptr when no menu has the name.
QMenu *MainMenu::Menu(const QString &name) const { return main_.menuBar()->findChild<QMenu *>(name); }

// Looks only at entries inside menus, separators included. The top-level captions belong to the
// bar itself and are not found. The first match wins, and an unknown name gives nullptr.
QAction *MainMenu::Item(const QString &name) const
{
    for (QMenu *menu : main_.menuBar()->findChildren<QMenu *>())
        for (QAction *item : menu->actions())
            if (item->objectName() == name)
                return item;
    return nullptr;
}

void MainMenu::mnuFileRefresh_Click()
{
    StandardHandler::RunStep(QStringLiteral("mdiMain.mnuFileRefresh_Click"), [&] { main_.FetchTreeviewRoot(); });
}

void MainMenu::mnuFileImportCSV_Click()
{
    OpenCatalogPane(QStringLiteral("mdiMain.mnuFileImportCSV_Click"), QStringLiteral("frmCSVImport"),
                    QStringLiteral("Import Catalog"));
}

void MainMenu::mnuFileExportCSV_Click()
{
    OpenCatalogPane(QStringLiteral("mdiMain.mnuFileExportCSV_Click"), QStringLiteral("frmCSVExport"),
                    QStringLiteral("Export Catalog"));
}

// The pane acts on the data source last pressed in the tree.
void MainMenu::OpenCatalogPane(const QString &routine, const QString &form, const QString &command)
{
    StandardHandler::RunStep(routine, [&] {
        const DragItem &item = main_.CurrentItem();
        // A wrong selection is an ordinary situation, so the user gets a message, ending for
        // import in 'Import Catalog', and no error is raised.
        if (item.NodeType != QLatin1String("DSN")) {
            Prompt::Current().MsgBox(QStringLiteral("Please select a Datasource before selecting '") + command +
                                         QLatin1Char('\''),
                                     Prompt::OkOnly, Prompt::Information, AppInfo::Title());
            return;
        }
        // Keeps first() from being called on an empty list, which Qt leaves undefined.
        if (item.Data.isEmpty())
            throw RuntimeError(RuntimeErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        main_.PaneDisplay(form, {item.Data.first()});
    });
}

void MainMenu::mnuFileExit_Click()
{
    // close() sends the window a close event, which may be refused, so the program does not
    // necessarily end here.
    StandardHandler::RunStep(QStringLiteral("mdiMain.mnuFileExit_Click"), [&] { main_.close(); });
}

void MainMenu::mnuViewToolbar_Click()
{
    // Qt flips a checkable entry before it emits triggered, so isChecked is already the wanted
    // state: clicking the checked entry yields false and hides the bar.
    if (QAction *item = Item(QStringLiteral("mnuViewToolbar")))
        main_.SetRebarVisible(item->isChecked());
}

void MainMenu::mnuViewStatusBar_Click()
{
    if (QAction *item = Item(QStringLiteral("mnuViewStatusBar")))
        main_.statusBar()->setVisible(item->isChecked());
}

void MainMenu::mnuViewOptions_Click() { main_.PaneDisplay(QStringLiteral("frmOptions")); }

void MainMenu::mnuHelpAbout_Click()
{
    StandardHandler::RunStep(QStringLiteral("mdiMain.mnuHelpAbout_Click"), [&] { main_.PaneDisplay(QStringLiteral("frmAbout")); });
}

void MainMenu::tbrMain_ButtonClick(QAction *button)
{
    StandardHandler::RunStep(QStringLiteral("mdiMain.tbrMain_ButtonClick"), [&] {
        // Buttons are told apart by object name, not by caption. A null button gives an empty key,
        // which like any unknown name matches nothing.
        const QString key = button ? button->objectName() : QString();
        if (key == QLatin1String("DSN Refresh"))
            main_.FetchTreeviewRoot();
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
    for (const QString &name : {QStringLiteral("ODBCManageDataSourcesQ5"), QStringLiteral("ODBCManageDataSourcesQ4")}) {
        // findExecutable searches the PATH and returns an empty string when the program is not
        // there. The first one found is started and ends the search, so the second name is tried
        // only when the first is not installed.
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty()) {
            QProcess::startDetached(program, {});
            return;
        }
    }
}
