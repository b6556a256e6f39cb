/*
 * Matches a user's privilege rows in the catalog against the nodes of the explorer tree. Read runs
 * one query for database privileges and one for table privileges, builds a node key for each row
 * with Key and keeps the place if the tree holds that key. The rows are read under one user name
 * and the keys built under another, which differ during a rename.
 */
#include "editors/security/ShownPrivileges.h"

#include "core/catalog/UserSql.h"
#include "core/dao/ColumnIndex.h"
#include "core/dao/Database.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/StandardHandler.h"
#include "editors/common/TreeSync.h"
#include "editors/security/SecurityKeys.h"

QString ShownPrivileges::Key(const QString &dsn, const Place &place, const QString &user)
{
    return place.onTable ? SecurityKeys::TablePrivilege(dsn, place.database, place.table, user)
                         : SecurityKeys::DatabasePrivilege(dsn, place.database, user);
}

QList<ShownPrivileges::Place> ShownPrivileges::Read(Database &db, const QString &routine, const QString &dsn,
                                                    const QString &readUser, const QString &shownUser)
{
    QList<Place> places;
    const auto read = [&](const QString &query, bool onTable) {
        StandardHandler::RunStep(routine, query, [&] {
            const qsizetype before = places.size();
            RowCursor rows = db.OpenCursor(query);
            // Columns are found by name in the result. A missing one raises an error inside the
            // step, so that RunStep deals with it like a failed query.
            const int database = ColumnIndex(rows.Columns(), QStringLiteral("DATABASE_NAME"));
            const int table = onTable ? ColumnIndex(rows.Columns(), QStringLiteral("TABLE_NAME")) : -1;
            if (database < 0 || (onTable && table < 0))
                ProgramError::Raise(ProgramError::ItemNotFound);
            // A retry reads the rows again from the first.
            places.resize(before);
            while (rows.Next()) {
                Place place{rows.Value(database).toString(), onTable ? rows.Value(table).toString() : QString(),
                            onTable};
                // The key carries shownUser, although the row was read for readUser, and is built
                // before the place is moved from.
                if (TreeSync::Exists(Key(dsn, place, shownUser)))
                    places.append(std::move(place));
            }
        });
    };
    read(UserSql::DatabasePrivilegesOf(readUser), false);
    read(UserSql::TablePrivilegesOf(readUser), true);
    return places;
}
