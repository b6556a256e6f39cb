/*
 * Builds the object menus from a fixed table and decides which of their items can be chosen. The
 * constructor turns each Popup into a QMenu and each MenuItem into a QAction, both filed by name
 * in hashes that the other methods look up. SetCommand keeps an item's state as properties on its
 * action and connects the trigger. HasCommand reads those properties back; RefreshEnabled and the
 * trigger both ask it anew, because a form can be registered or unregistered in between.
 */
#include "shell/commands/ObjectMenus.h"

#include "shell/kit/PaneRegistry.h"

#include <QAction>
#include <QMenu>

namespace {

struct MenuItem {
    const char *name;
    const char *caption;
};

struct Popup {
    const char *name;
    QList<MenuItem> items;
};

// Built on the first call and shared afterwards. Item names must be unique across all popups, not
// just within one, because they end up as keys of the single hash items_.
const QList<Popup> &Popups()
{
    static const QList<Popup> popups{
        {"mnu_DSN",
         {{"mnu_DSNConnect", "&Connect"},
          {"mnu_DSNExpandAll", "E&xpand All"},
          {"mnu_DSNImport", "&Import Catalog"},
          {"mnu_DSNExport", "&Export Catalog"},
          {"mnu_DSNClear", "C&lear Catalog"},
          {"mnu_DSNDisconnect", "&Disconnect"}}},
        {"mnu_File",
         {{"mnu_FileExpandAll", "E&xpand All"},
          {"mnu_FileAdd", "&Add New File"},
          {"mnu_FileEdit", "&Edit File"},
          {"mnu_FileSep1", "-"},
          {"mnu_FileCopy", "&Copy"},
          {"mnu_FileSep2", "-"},
          {"mnu_FileDelete", "&Delete File"},
          {"mnu_FileFileToTableWizard", "File to Table &Wizard"},
          {"mnu_FileSep3", "-"},
          {"mnu_FilePrintDefinition", "&Print File Definition"},
          {"mnu_FilePrinterSetup", "Printer &Setup"}}},
        {"mnu_Field",
         {{"mnu_FieldAddNew", "&Add New Field"},
          {"mnu_FieldEdit", "&Edit Field"},
          {"mnu_FieldDelete", "&Delete Field"},
          {"mnu_FieldRecalculate", "Recalulate &Offsets"},
          {"mnu_FieldReorder", "&Reorder Fields"}}},
        {"mnu_DB",
         {{"mnu_DBExpandAll", "E&xpand All"},
          {"mnu_DBAdd", "&Add New Database"},
          {"mnu_DBEdit", "&Edit Database"},
          {"mnu_DBDelete", "&Delete Database"},
          {"mnu_DBSep1", "-"},
          {"mnu_DBCopy", "&Copy"}}},
        {"mnu_Table",
         {{"mnu_TableExpandAll", "E&xpand All"},
          {"mnu_TableAddNew", "&Add New Table"},
          {"mnu_TableEdit", "&Edit Table"},
          {"mnu_TableDelete", "&Delete Table"},
          {"mnu_TableViewData", "&View Data"},
          {"mnu_TableSep1", "-"},
          {"mnu_TableCopy", "&Copy"}}},
        {"mnu_Column",
         {{"mnu_ColumnAddNew", "&Add New Column"},
          {"mnu_ColumnEdit", "&Edit Column"},
          {"mnu_ColumnDelete", "&Delete Column"},
          {"mnu_ColumnReorder", "&Reorder Columns"}}},
        {"mnu_User",
         {{"mnu_UserAddNew", "&Add New User"}, {"mnu_UserEdit", "&Edit User"}, {"mnu_UserDelete", "&Delete User"}}},
        {"mnu_DBPRV",
         {{"mnu_DBPRVAddNew", "&Add New User Privileges"},
          {"mnu_DBPRVEdit", "&Edit User's Privileges"},
          {"mnu_DBPRVDelete", "&Delete User's Privileges"}}},
        {"mnu_TBLPRV",
         {{"mnu_TBLPRVAddNew", "&Add New User Priveleges"},
          {"mnu_TBLPRVEdit", "&Edit User's Privileges"},
          {"mnu_TBLPRVDelete", "&Delete User's Privileges"}}},
    };
    return popups;
}

}

ObjectMenus::ObjectMenus(QWidget *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("ObjectMenus"));
    for (const Popup &popup : Popups()) {
        auto *menu = new QMenu(owner);
        menu->setObjectName(QString::fromLatin1(popup.name));
        for (const MenuItem &entry : popup.items) {
            const QString caption = QString::fromUtf8(entry.caption);
            // A separator gets an empty text, so the "-" of the table never reaches the action.
            auto *item = new QAction(caption == QLatin1String("-") ? QString() : caption, menu);
            item->setObjectName(QString::fromLatin1(entry.name));
            item->setSeparator(caption == QLatin1String("-"));
            if (!item->isSeparator())
                item->setEnabled(false);
            menu->addAction(item);
            // Separators are filed as well, so SetVisible can hide one by its name, while
            // SetCommand turns them away.
            items_.insert(item->objectName(), item);
        }
        menus_.insert(menu->objectName(), menu);
        // The list keeps the order of the table, which the hash does not. It is filled together
        // with menus_, so RefreshEnabled can use each looked-up menu without a null check.
        menuNames_.append(menu->objectName());
        // The name is captured by value because the lambda runs long after this loop has ended.
        connect(menu, &QMenu::aboutToShow, this, [this, name = menu->objectName()] { RefreshEnabled(name); });
    }
    // The printing items belong to a feature that is never offered.
    Item(QStringLiteral("mnu_FilePrintDefinition"))->setVisible(false);
    // The result of Item is used unchecked here, so both printing names must stay in the table.
    Item(QStringLiteral("mnu_FilePrinterSetup"))->setVisible(false);
}

QMenu *ObjectMenus::Menu(const QString &name) const { return menus_.value(name, nullptr); }

QAction *ObjectMenus::Item(const QString &name) const { return items_.value(name, nullptr); }

void ObjectMenus::SetCommand(const QString &item, std::function<void()> command, const QString &form)
{
    QAction *action = Item(item);
    if (!action || action->isSeparator())
        return;
    // Drops the connection of an earlier command; without this, a second SetCommand would make one
    // click run both commands.
    action->disconnect(this);
    action->setProperty("hasCommand", true);
    action->setProperty("requiredForm", form);
    // HasCommand reads the two properties set just above, so they must come first. If the form is
    // not registered yet, the item stays disabled until a later RefreshEnabled.
    action->setEnabled(HasCommand(item));
    // A form unregistered after the menu showed still must not be reached.
    connect(action, &QAction::triggered, this, [this, item, command = std::move(command)] {
        if (HasCommand(item))
            command();
    });
}

// False for an unknown name and for an item without a command. With a form named, the registry is
// asked on each call and nothing is cached.
bool ObjectMenus::HasCommand(const QString &item) const
{
    const QAction *action = Item(item);
    if (!action || !action->property("hasCommand").toBool())
        return false;
    const QString form = RequiredForm(item);
    return form.isEmpty() || PaneRegistry::IsRegistered(form);
}

QString ObjectMenus::RequiredForm(const QString &item) const
{
    const QAction *action = Item(item);
    return action ? action->property("requiredForm").toString() : QString();
}

// With "mnu_DB" only that popup is updated, with an empty name all of them; a name that matches no
// menu changes nothing.
void ObjectMenus::RefreshEnabled(const QString &menu)
{
    for (const QString &name : menuNames_) {
        if (!menu.isEmpty() && name != menu)
            continue;
        for (QAction *action : menus_.value(name)->actions())
            if (!action->isSeparator())
                action->setEnabled(HasCommand(action->objectName()));
    }
}

// Visibility is separate from the enabled state: an item shown again is still disabled if its
// command cannot run. An unknown name is ignored.
void ObjectMenus::SetVisible(const QString &item, bool visible)
{
    if (QAction *action = Item(item))
        action->setVisible(visible);
}
