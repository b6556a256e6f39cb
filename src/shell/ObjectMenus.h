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
// is chosen; an item without a command shows disabled.
class ObjectMenus : public QObject {
    Q_OBJECT
public:
    explicit ObjectMenus(QWidget *owner);

    // A popup by name ("mnu_DSN", "mnu_File", ...), or nullptr.
    QMenu *Menu(const QString &name) const;
    // An item by name, or nullptr.
    QAction *Item(const QString &name) const;
    QStringList MenuNames() const { return menuNames_; }

    // Gives an item its command and enables it.
    void SetCommand(const QString &item, std::function<void()> command);
    bool HasCommand(const QString &item) const;

    void SetVisible(const QString &item, bool visible);

private:
    QHash<QString, QMenu *> menus_;
    QHash<QString, QAction *> items_;
    QStringList menuNames_;
};
