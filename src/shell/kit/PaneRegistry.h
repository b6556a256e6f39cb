#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Pane;
class QWidget;

// How a pane is routed to: how many values each entry point takes (the data
// source first, then the names down the catalog path; -1 where the pane has
// no such entry point) and the toolbar band shown while it is active.
struct PaneTraits {
    int displayValues = -1;
    // Edit and Delete take these; AddNew one fewer, since the object does
    // not exist yet. Only the panes of one catalog record have them.
    int editValues = -1;
    QString toolbar;

    bool IsRecordPane() const { return editValues >= 0; }
    int AddNewValues() const { return editValues < 0 ? -1 : editValues - 1; }
};

// The panes the program knows, by form name. Each subsystem registers its
// panes with one call (RegisterShellPanes, ...), and RegisterAllPanes makes
// every such call for the program, the tests and the benchmarks; a pane
// gives its traits beside its own class, the one place they are written. A form
// name nobody registered is a pane not built yet: it is never shown, and
// commands that lead to it stay disabled. Registering a name again replaces
// the earlier entry.
class PaneRegistry {
public:
    using Factory = std::function<Pane *(QWidget *parent)>;

    static void Register(const QString &formName, Factory factory, PaneTraits traits = {});
    template <typename PaneClass>
    static void Register(const QString &formName, PaneTraits traits)
    {
        Register(formName, [](QWidget *parent) -> Pane * { return new PaneClass(parent); }, std::move(traits));
    }
    static void Unregister(const QString &formName);
    static bool IsRegistered(const QString &formName);
    // The traits of a registered pane; a pane not built has no entry points.
    static PaneTraits Traits(const QString &formName);
    // A new pane, or nullptr for a name nobody registered.
    static Pane *Create(const QString &formName, QWidget *parent);
    static QStringList Names();
};
