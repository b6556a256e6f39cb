#include "transfer/TransferItemRun.h"

#include "core/AppInfo.h"
#include "core/RowWriter.h"
#include "core/errors/Prompt.h"
#include "core/transfer/TransferUnit.h"
#include "transfer/MoveReport.h"
#include "transfer/TransferFamily.h"
#include "transfer/TransferProtocol.h"
#include "transfer/frmMoveCopy.h"

TransferItemRun::TransferItemRun(TransferProtocol &protocol, TransferUnit &unit, const TransferFamily &family,
                                 const DragItem &source, const DragItem &target, int action, Database &sourceDb,
                                 Database &targetDb)
    : S(source), T(target), protocol_(protocol), unit_(unit), family_(family), action_(action), sourceDb_(sourceDb),
      targetDb_(targetDb)
{
}

bool TransferItemRun::IsMove() const { return action_ == frmMoveCopy::Move; }

std::optional<Recordset> TransferItemRun::Query(Database &db, const QString &sql)
{
    Recordset rows;
    if (!unit_.Run(sql, [&] { rows = db.OpenRecordset(sql); }))
        return std::nullopt;
    return rows;
}

std::optional<bool> TransferItemRun::Found(Database &db, const QString &sql)
{
    const std::optional<Recordset> rows = Query(db, sql);
    if (!rows)
        return std::nullopt;
    return !rows->EOF_();
}

std::optional<QString> TransferItemRun::Value(Database &db, const QString &sql, const QString &column)
{
    QString value;
    if (!unit_.Run(sql, [&] { value = CatalogRowCopier::ReadRow(db, sql).Fields(column).Text(); }))
        return std::nullopt;
    return value;
}

bool TransferItemRun::Execute(Database &db, const QString &sql)
{
    return unit_.Run(sql, [&] { db.Execute(sql); });
}

void TransferItemRun::Inform(const QString &text)
{
    Prompt::Current().MsgBox(text, Prompt::OkOnly, Prompt::Information, AppInfo::Title());
}

bool TransferItemRun::Ask(const QString &text)
{
    return Prompt::Current().MsgBox(text, Prompt::YesNo, Prompt::Question, AppInfo::Title()) == Prompt::Yes;
}

bool TransferItemRun::Copy(const QString &table, const QString &sourceQuery,
                           const CatalogRowCopier::Replacements &replacements)
{
    Recordset row;
    if (!unit_.Run(sourceQuery, [&] { row = CatalogRowCopier::ReadRow(sourceDb_, sourceQuery); }))
        return false;
    RowWriter &writer = unit_.Writer();
    RowWriter::Row bound;
    if (!unit_.Run(sourceQuery, [&] { bound = CatalogRowCopier::Bound(writer, table, row, replacements); }))
        return false;
    // A failure shows the INSERT with the row's values written in; the text
    // is built only then, so that a transfer that stands builds none.
    QString shown;
    return unit_.Run(shown, [&] {
        try {
            writer.Insert(bound);
        } catch (...) {
            shown = CatalogRowCopier::Insert(table, row, replacements);
            throw;
        }
    });
}

bool TransferItemRun::Children(const TransferFamily &family, DragItem source, DragItem target)
{
    int action = action_;
    QStringList stayed;
    protocol_.Collection(family, source, target, action, &stayed);
    if (unit_.Failed())
        return false;
    // The source's delete of the object waits for its children to be gone.
    if (IsMove() && !stayed.isEmpty())
        Stays(QStringLiteral("its ") + MoveReport::Listed(stayed) + QStringLiteral(" could not be moved"));
    return true;
}

void TransferItemRun::Stays(const QString &why)
{
    if (!IsMove())
        return;
    whole_ = false;
    protocol_.Report().Add(family_.inTarget(S, T), family_.inSource(S), why);
}

void TransferItemRun::DeleteAfterwards(const QString &sql) { unit_.DeleteAfterwards(sourceDb_, sql); }
