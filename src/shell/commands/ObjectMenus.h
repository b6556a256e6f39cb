#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

// The object menus of the main window: nine popups that only the explorer
// tree's context menu shows. Each item is an action named after the item
// ("mnu_TableAddNew"); a caption "-" makes a separator. An item is enabled
// once its command has been given to it, and its command then runs when it
// is chosen; an item without a command shows disabled. A command that leads
// to a pane or dialog another part of the program provides counts only
// while that form is registered, so the item comes on with the form's own
// registration.
class ObjectMenus : public QObject {
    Q_OBJECT
public:
    explicit ObjectMenus(QWidget *owner);

    // A popup by name ("mnu_DSN", "mnu_File", ...), or nullptr.
    QMenu *Menu(const QString &name) const;
    // An item by name, or nullptr.
    QAction *Item(const QString &name) const;
    QStringList MenuNames() const { return menuNames_; }

    // Gives an item its command and enables it; with a form, only while that
    // form is registered.
    void SetCommand(const QString &item, std::function<void()> command, const QString &form = {});
    // Whether the item has a command that can run now.
    bool HasCommand(const QString &item) const;
    // The form an item's command needs, or an empty text.
    QString RequiredForm(const QString &item) const;
    // Enables the items of a menu (of every menu for an empty name) that can
    // run now and disables the rest; each menu does it as it is about to show.
    void RefreshEnabled(const QString &menu = {});

    void SetVisible(const QString &item, bool visible);

private:
    QHash<QString, QMenu *> menus_;
    QHash<QString, QAction *> items_;
    QStringList menuNames_;
};
