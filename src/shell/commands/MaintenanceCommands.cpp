#include "shell/commands/MaintenanceCommands.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/catalog/MaintenanceSql.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/CallStack.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "gui/ArrowWhileAsking.h"
#include "gui/CMouseSleeper.h"
#include "shell/explorer/ExplorerContext.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRouter.h"

#include <QCoreApplication>
#include <QTreeWidgetItem>
#include <optional>

namespace MaintenanceCommands {

namespace {

void Inform(const QString &text, Prompt::Icon icon = Prompt::Information)
{
    Prompt::Current().MsgBox(text, Prompt::OkOnly, icon, AppInfo::Title());
}

// However the command ends, the status line says the program is ready.
class ReadyAtEnd {
public:
    explicit ReadyAtEnd(PaneRouter &router) : router_(router) {}
    ~ReadyAtEnd() { router_.Status(MaintenanceSql::ReadyStatus()); }
    ReadyAtEnd(const ReadyAtEnd &) = delete;
    ReadyAtEnd &operator=(const ReadyAtEnd &) = delete;

private:
    PaneRouter &router_;
};

// The step under way shows at once, and the window repaints meanwhile; the
// user's input waits until the command has ended.
void ShowProgress(PaneRouter &router, const QString &text)
{
    router.Status(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The open connection of a data source. One closed since the node was
// pressed (disconnected, or the list refreshed) is not opened again behind
// the user's back: the command then ends without a word.
CConnection *OpenConnection(const QString &dataSource)
{
    if (dataSource.isEmpty() || !Connections().Exists(dataSource))
        return nullptr;
    return Connections().Item(dataSource);
}

}

void RecalculateOffsets(ExplorerContext &explorer)
{
    const QString routine = MaintenanceSql::RecalculateRoutine();
    ProcedureScope scope(routine);
    explorer.SetMenuCommandRan(true);
    PaneRouter &router = explorer.Router();
    const DragItem item = explorer.CurrentItem();
    if (item.NodeType != QLatin1String("FD") && item.NodeType != QLatin1String("fd")) {
        Inform(MaintenanceSql::RecalculateWrongNodeMessage());
        return;
    }
    QString file;
    CConnection *connection = nullptr;
    if (!StandardHandler::RunStep(routine, [&] {
            if (item.Data.size() < 2)
                ProgramError::Raise(ProgramError::SubscriptOutOfRange);
            file = item.Data.at(1);
            connection = OpenConnection(item.Data.first());
        }))
        return;
    if (!connection)
        return;

    std::optional<MaintenanceSql::OffsetPlan> plan;
    {
        ReadyAtEnd ready(router);
        CMouseSleeper hourglass;
        ShowProgress(router, QString::fromLatin1(RecalculatingStatus));
        Database &db = connection->db();
        // Reading and writing report their own steps; what fails around them
        // (a connection gone bad) is reported here, and Retry starts afresh.
        bool written = false;
        if (!StandardHandler::RunStep(routine, [&] {
                plan = MaintenanceSql::ReadOffsetPlan(db, file);
                if (!plan)
                    return;
                if (plan->overflow) {
                    ArrowWhileAsking arrow;
                    Inform(MaintenanceSql::OffsetsOverflowMessage(*plan), Prompt::Critical);
                    return;
                }
                written = MaintenanceSql::WriteOffsets(db, *plan);
            }) ||
            !written)
            return;
    }
    if (plan->ExceedsRecordSize())
        Inform(MaintenanceSql::OffsetsExceedRecordSizeMessage(plan->Excess()));
    Inform(MaintenanceSql::OffsetsRecalculatedMessage(file));
    StandardHandler::RunStep(routine, [&] {
        router.PaneDisplay(QStringLiteral("frmFields"), {connection->db().Name(), file});
    });
}

void ClearCatalog(ExplorerContext &explorer)
{
    const QString routine = MaintenanceSql::ClearRoutine();
    explorer.SetMenuCommandRan(true);
    PaneRouter &router = explorer.Router();
    ReadyAtEnd ready(router);
    const DragItem item = explorer.CurrentItem();
    if (item.NodeType != QLatin1String("DSN")) {
        Inform(MaintenanceSql::ClearWrongNodeMessage());
        return;
    }
    const QString dataSource = item.Data.value(0);
    // No is the default: Enter pressed by mistake must not empty a catalog.
    if (Prompt::Current().MsgBox(MaintenanceSql::ClearConfirmationMessage(dataSource), Prompt::YesNo,
                                 Prompt::Question, AppInfo::Title(), Prompt::DefaultButton2) != Prompt::Yes)
        return;

    CMouseSleeper hourglass;
    CConnection *connection = nullptr;
    if (!StandardHandler::RunStep(routine, [&] { connection = OpenConnection(dataSource); }) || !connection)
        return;
    for (;;) {
        MaintenanceSql::ClearResult result;
        try {
            result = MaintenanceSql::ClearCatalog(connection->db(),
                                                  [&router](const QString &status) { ShowProgress(router, status); });
        } catch (const RuntimeError &error) {
            // The change could not even begin: nothing was deleted.
            if (!StandardHandler::AskRetry(routine, QStringLiteral("None"), error))
                return;
            continue;
        } catch (const std::exception &error) {
            if (!StandardHandler::AskRetry(routine, QStringLiteral("None"), StandardHandler::AsRuntimeError(error)))
                return;
            continue;
        }
        if (result.cleared)
            break;
        if (result.odbcFailure) {
            ArrowWhileAsking arrow;
            Inform(result.errors, Prompt::Critical);
            return;
        }
        // A failed commit has been reported by the change itself.
        if (result.failedStatement.isEmpty())
            return;
        // Anything but the driver's refusal is unexpected: the error dialog
        // shows the statement, and Retry clears the catalog from the start.
        const RuntimeError failure(ProgramError::Unexpected,
                                   QStringLiteral("The catalog could not be cleared: a statement failed unexpectedly."));
        if (!StandardHandler::AskRetry(routine, result.failedStatement, failure))
            return;
    }

    // The node is the one the menu was popped for: its key is the name the
    // data source was listed under.
    StandardHandler::RunStep(routine, [&] {
        if (QTreeWidgetItem *node = explorer.Tree().Find(NodeKey::DataSource(dataSource)))
            explorer.Tree().SetExpanded(node, false);
    });
    ArrowWhileAsking arrow;
    Inform(MaintenanceSql::CatalogClearedMessage());
}

}
