#include "core/catalog/CatalogRenumber.h"

#include "core/CatalogChange.h"
#include "core/dao/Database.h"
#include "core/dao/PreparedStatement.h"

#include <optional>

namespace CatalogRenumber {

// Each name is given its new number in place: nothing passes through a
// negated number that a failure could leave behind, and the rows keep every
// other value. A collection of thousands is renumbered by one statement
// parsed once, its values bound; a failure shows the name's own UPDATE.
bool InListOrder(Database &db, const QString &routine, const Statement &statement, const QStringList &names,
                 const std::function<void(const QString &)> &status)
{
    CatalogChange change(db);
    std::optional<PreparedStatement> renumber;
    const int nameMarker = static_cast<int>(statement.keys.size()) + 1;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (status)
            status(names.at(i));
        const int number = static_cast<int>(i + 1);
        const auto shown = [&] { return statement.shown(names.at(i), number); };
        const bool stood = change.Run(routine, shown, [&] {
            if (!renumber) {
                renumber.emplace(db.Prepare(statement.prepared));
                for (qsizetype key = 0; key < statement.keys.size(); ++key)
                    renumber->SetText(static_cast<int>(key + 1), statement.keys.at(key));
            }
            renumber->SetWhole(0, number);
            renumber->SetText(nameMarker, names.at(i));
            renumber->Run(shown);
        });
        if (!stood)
            break;
    }
    return change.Commit(routine);
}

}
