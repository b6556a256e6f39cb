#include "core/transfer/WholeStatement.h"

#include "core/dao/DBEngine.h"
#include "core/dao/Database.h"

#include <exception>

namespace {
const QString SavepointName = QStringLiteral("KX_WHOLE");
}

bool WholeStatement::Run(const QString &sql)
{
    if (noSavepoints_ || !db_.TakesSavepoints())
        return false;
    try {
        db_.SetSavepoint(SavepointName);
    } catch (const std::exception &) {
        noSavepoints_ = true;
        DBEngine::ClearErrors();
        return false;
    }
    try {
        db_.Execute(sql);
    } catch (const std::exception &) {
        // The undo runs statements of its own; the errors stay the refusal's.
        const DaoErrors errors = DBEngine::Errors();
        if (!db_.UndoToSavepoint(SavepointName)) {
            noSavepoints_ = true;
            DBEngine::SetErrors(errors);
            throw;
        }
        DBEngine::ClearErrors();
        return false;
    }
    // A release refused leaves a mark that the transaction's end lets go of.
    if (!db_.ReleaseSavepoint(SavepointName))
        noSavepoints_ = true;
    return true;
}
