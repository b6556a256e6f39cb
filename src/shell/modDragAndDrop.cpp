#include "shell/modDragAndDrop.h"

#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "shell/ExplorerTree.h"
#include "shell/ShellImages.h"

namespace modDragAndDrop {

namespace {

bool &lastVerdict()
{
    static bool allowed = false;
    return allowed;
}

// Which catalog object may go where is decided here. No move or copy is
// offered by drag and drop so far, so every drop is refused.
bool MayDrop(const DragItem &, const DragItem &) { return false; }

}

bool DropAllowed() { return lastVerdict(); }

std::int16_t DoDragOver(QWidget *source, DragItem &dragged, DragItem &target)
{
    const QString routine = QStringLiteral("modDragAndDrop.DoDragOver");
    ProcedureScope scope(routine);
    StandardHandler::RunStep(routine, [&] {
        lastVerdict() = MayDrop(dragged, target);
        auto *tree = qobject_cast<ExplorerTree *>(source);
        if (!tree)
            return;
        tree->SetDragIcon(lastVerdict() ? dragged.DragIcon : ShellImages::Icons().Picture(QStringLiteral("No Drop")));
    });
    return 0;
}

std::int16_t DoDragDrop(QWidget *, DragItem &, DragItem &)
{
    ProcedureScope scope(QStringLiteral("modDragAndDrop.DoDragDrop"));
    lastVerdict() = false;
    return 0;
}

}
