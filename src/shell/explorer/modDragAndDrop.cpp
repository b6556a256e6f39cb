/*
 * Passes the explorer tree's drag-over and drop to the current DropHandler, joined by one
 * remembered verdict: a drag-over sets it, and a drop goes ahead only while it stands and a
 * handler exists.
 */
#include "shell/explorer/modDragAndDrop.h"

#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "shell/explorer/DropHandler.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/kit/ShellImages.h"

namespace modDragAndDrop {

namespace {

// Returned by reference, so that the same flag is read and written through this call; it is false
// until a drag-over allows a drop.
bool &lastVerdict()
{
    static bool allowed = false;
    return allowed;
}

}

bool DropAllowed() { return lastVerdict(); }

std::int16_t DoDragOver(QWidget *source, DragItem &dragged, DragItem &target)
{
    const QString routine = QStringLiteral("modDragAndDrop.DoDragOver");
    ProcedureScope scope(routine);
    StandardHandler::RunStep(routine, [&] {
        DropHandler *handler = DropHandler::Current();
        const DropHandler::Verdict verdict =
            handler ? handler->DragOver(dragged, target) : DropHandler::Verdict::Refused;
        // Stored before the early return below: a node over itself counts as not allowed, though
        // the drag icon stays as it was, and a source that is no ExplorerTree still gets its
        // verdict.
        lastVerdict() = verdict == DropHandler::Verdict::Allowed;
        auto *tree = qobject_cast<ExplorerTree *>(source);
        if (!tree || verdict == DropHandler::Verdict::OntoItself)
            return;
        tree->SetDragIcon(lastVerdict() ? dragged.DragIcon : ShellImages::Icons().Picture(QStringLiteral("No Drop")));
    });
    return 0;
}

std::int16_t DoDragDrop(QWidget *, DragItem &dragged, DragItem &target, PaneRouter &router)
{
    const QString routine = QStringLiteral("modDragAndDrop.DoDragDrop");
    ProcedureScope scope(routine);
    DropHandler *handler = DropHandler::Current();
    if (!lastVerdict() || !handler)
        return 0;
    // The verdict is the last drag-over's: a drop without a new drag-over
    // must not act on it again.
    lastVerdict() = false;
    StandardHandler::RunStep(routine, [&] { handler->Drop(dragged, target, router); });
    return 0;
}

}
