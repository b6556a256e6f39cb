#include "transfer/TransferProtocol.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/errors/CallStack.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "core/transfer/SourceReads.h"
#include "core/transfer/TransferUnit.h"
#include "gui/CMouseSleeper.h"
#include "shell/kit/PaneRouter.h"
#include "transfer/DropRules.h"
#include "transfer/TransferFamily.h"
#include "transfer/TransferItemRun.h"
#include "transfer/frmMoveCopy.h"
#include "transfer/frmYesToAll.h"

#include <QCoreApplication>
#include <optional>

namespace {

// How often a long transfer lets the window paint its status line.
constexpr qint64 PaintEveryMs = 100;

void Inform(const QString &text)
{
    if (!text.isEmpty())
        Prompt::Current().MsgBox(text, Prompt::OkOnly, Prompt::Information, AppInfo::Title());
}

}

TransferProtocol::TransferProtocol(PaneRouter *router) : router_(router) { painted_.start(); }

TransferProtocol::Outermost::Outermost(TransferProtocol &protocol) : protocol_(protocol)
{
    if (protocol_.depth_++ == 0)
        protocol_.report_.Clear();
}

TransferProtocol::Outermost::~Outermost()
{
    if (--protocol_.depth_ != 0)
        return;
    protocol_.report_.Show();
    protocol_.report_.Clear();
}

void TransferProtocol::Status(const QString &text)
{
    if (!router_)
        return;
    // Written at once but painted with the rest of the window below, at most
    // every PaintEveryMs: painting the line for every object would cost a
    // long transfer more than some of its statements.
    {
        const PaneRouter::HeldStatus held(*router_);
        router_->Status(text);
    }
    if (painted_.elapsed() >= PaintEveryMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        painted_.restart();
    }
}

Database *TransferProtocol::Connect(const QString &dataSource)
{
    CConnection *connection = Connections().Item(dataSource);
    return connection ? &connection->db() : nullptr;
}

bool TransferProtocol::Collection(const TransferFamily &family, DragItem &source, DragItem &target, int &action,
                                  QStringList *stayed)
{
    const Outermost outermost(*this);
    const QString routine = QStringLiteral("modDragAndDrop.") + family.collectionRoutine;
    ProcedureScope scope(routine);
    CMouseSleeper hourglass;
    if (DropRules::SamePlace(source, target, family.parentNames)) {
        Inform(family.collectionSameMessage);
        return false;
    }
    if (action == frmMoveCopy::AskFirst)
        action = frmMoveCopy::Query(family.collectionPrompt(source, target));
    if (action == frmMoveCopy::Cancel)
        return false;
    Database *targetDb = Connect(target.Data.value(0));
    if (!targetDb)
        return false;
    Database *sourceDb = Connect(source.Data.value(0));
    if (!sourceDb)
        return false;

    Recordset rows;
    const QString listing = family.listing(source);
    if (!StandardHandler::RunStep(routine, QStringLiteral("None"), [&] { rows = sourceDb->OpenRecordset(listing); }))
        return false;

    const QStringList sourceParent = source.Data.mid(0, family.parentNames);
    const QStringList targetParent = target.Data.mid(0, family.parentNames);
    int carryOn = frmYesToAll::Yes;
    bool result = family.trueOnceListed;
    for (; !rows.EOF_(); rows.MoveNext()) {
        const QString name = rows.Fields(0).Text();
        source.NodeType = family.sourceRowKind;
        source.Data = sourceParent + QStringList{name};
        target.NodeType = family.targetRowKind;
        target.Data = family.targetTakesRowName ? targetParent + QStringList{name} : targetParent;
        const bool carried = Item(family, source, target, action, sourceDb, targetDb);
        if (stayed && !(carried && lastItemWhole_))
            *stayed << family.named(name);
        if (!carried) {
            // Inside an object whose change has failed nothing more would be
            // written: the rest is not tried, and not asked about.
            if (TransferUnit::OuterFailed())
                break;
            if (carryOn == frmYesToAll::Yes)
                carryOn = frmYesToAll::GetAnswer(QStringLiteral("Do you want to continue with the remainder of the ") +
                                                 family.plural + QStringLiteral(" in this collection?"));
            if (carryOn == frmYesToAll::No) {
                for (rows.MoveNext(); stayed && !rows.EOF_(); rows.MoveNext())
                    *stayed << family.named(rows.Fields(0).Text());
                break;
            }
        }
        result = true;
    }
    return result;
}

bool TransferProtocol::Item(const TransferFamily &family, const DragItem &source, const DragItem &target, int action,
                            Database *sourceDb, Database *&targetDb)
{
    const Outermost outermost(*this);
    lastItemWhole_ = false;
    const QString routine = QStringLiteral("modDragAndDrop.") + family.itemRoutine;
    ProcedureScope scope(routine);
    std::optional<CMouseSleeper> hourglass;
    if (family.itemHourglass)
        hourglass.emplace();
    struct ReadyAtTheEnd {
        TransferProtocol &protocol;
        ~ReadyAtTheEnd() { protocol.Status(QStringLiteral("Ready")); }
    } ready{*this};

    if (DropRules::SamePlace(source, target, family.parentNames)) {
        Inform(family.itemSameMessage);
        return false;
    }
    if (!targetDb)
        targetDb = Connect(target.Data.value(0));
    if (!targetDb)
        return false;
    if (!sourceDb)
        sourceDb = Connect(source.Data.value(0));
    if (!sourceDb)
        return false;
    if (action == frmMoveCopy::AskFirst)
        action = frmMoveCopy::Query(family.itemPrompt(source, target));
    if (action == frmMoveCopy::Cancel)
        return false;
    Status(family.processing(source, target));

    SourceReads reads(*sourceDb, *targetDb);
    TransferUnit unit(*targetDb, routine);
    TransferItemRun run(*this, unit, family, source, target, action, *sourceDb, *targetDb);
    // What the object's children reported is void when the object itself
    // does not stand in the target.
    const int reported = report_.Mark();
    if (!family.carry(run)) {
        report_.DropSince(reported);
        return false;
    }
    reads.End();
    if (!unit.Commit()) {
        if (!unit.DeletesFailed()) {
            report_.DropSince(reported);
            return false;
        }
        // The failing DELETE has had its error dialog; what it left behind
        // is told with the rest at the end.
        report_.Add(family.inTarget(source, target), family.inSource(source),
                    QStringLiteral("deleting it there failed"));
        return false;
    }
    lastItemWhole_ = run.Whole();
    return true;
}
