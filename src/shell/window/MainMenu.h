#pragma once

#include <QObject>
#include <QString>

class QAction;
class PaneHost;
class PaneRouter;
class QMainWindow;
class QMenu;

// The main window's menu bar (File, View, Help) and the main toolbar's
// buttons, with their commands. Items are actions named after the item
// ("mnuFileExit"); a separator is an action named after its line.
class MainMenu : public QObject {
    Q_OBJECT
public:
    // Fills the window's menu bar and takes the main toolbar's clicks; the
    // toolbars must exist already.
    MainMenu(QMainWindow &main, PaneRouter &router, PaneHost &host);

    // A menu or an item by name, or nullptr.
    QMenu *Menu(const QString &name) const;
    QAction *Item(const QString &name) const;

    void mnuFileRefresh_Click();
    // Open the catalog import or export pane of the current item, which must
    // be a data source.
    void mnuFileImportCSV_Click();
    void mnuFileExportCSV_Click();
    void mnuFileExit_Click();
    // The two bars follow their items' check marks, which the click has
    // inverted already.
    void mnuViewToolbar_Click();
    void mnuViewStatusBar_Click();
    void mnuViewOptions_Click();
    void mnuHelpAbout_Click();
    // Dispatches on the button's key.
    void tbrMain_ButtonClick(QAction *button);

private:
    QMenu *AddMenu(const QString &name, const QString &caption);
    QAction *AddItem(QMenu *menu, const QString &name, const QString &caption, void (MainMenu::*click)());
    void AddSeparator(QMenu *menu, const QString &name);
    void StartDataSourceAdministrator();

    QMainWindow &main_;
    PaneRouter &router_;
    PaneHost &host_;
};
