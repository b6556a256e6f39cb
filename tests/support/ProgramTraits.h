#pragma once

#include "shell/kit/PaneRegistry.h"

#include <QHash>

// The traits of every pane the program registers, as the test main found
// them before any test replaced a pane with a stand-in or removed it.
namespace ProgramTraits {

inline QHash<QString, PaneTraits> &Table()
{
    static QHash<QString, PaneTraits> traits;
    return traits;
}

inline void Remember()
{
    for (const QString &form : PaneRegistry::Names())
        Table().insert(form, PaneRegistry::Traits(form));
}

inline bool Known(const QString &form) { return Table().contains(form); }
inline PaneTraits Of(const QString &form) { return Table().value(form); }

}
