#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Pane;
class QWidget;

// The panes the program knows, by form name. A pane registers itself once,
// from its own source file:
//
//     KX_REGISTER_PANE(frmTable)
//
// The main window loads a pane on its first use through this registry; a
// form name nobody registered is a pane not built yet and is never shown.
// The executable links the GUI library whole, so that every pane's
// registration runs; a test registers the panes it routes to by linking
// them (any use of the pane class) or by calling Register.
// Registering a name again replaces the earlier factory.
class PaneRegistry {
public:
    using Factory = std::function<Pane *(QWidget *parent)>;

    static void Register(const QString &formName, Factory factory);
    static void Unregister(const QString &formName);
    static bool IsRegistered(const QString &formName);
    // A new pane, or nullptr for a name nobody registered.
    static Pane *Create(const QString &formName, QWidget *parent);
    static QStringList Names();
};

// Registers a pane class whose constructor takes the parent widget; the form
// name is the class name.
#define KX_REGISTER_PANE(PaneClass)                                                                                    \
    namespace {                                                                                                        \
    const bool kxPaneRegistered_##PaneClass = [] {                                                                     \
        PaneRegistry::Register(QStringLiteral(#PaneClass), [](QWidget *parent) -> Pane * {                            \
            return new PaneClass(parent);                                                                              \
        });                                                                                                            \
        return true;                                                                                                   \
    }();                                                                                                               \
    }
