#pragma once

#include <QList>
#include <QString>

class Database;

// The privileges of a user whose nodes the explorer tree shows: what a
// user's rename or delete must carry into the tree once its change stands.
// Each privilege row is read forward and a place kept only where the tree
// holds its node, so that what is held grows with the folders a person has
// opened, never with the privileges the user has; a user of a hundred
// thousand privileges whose folders nobody opened keeps none.
class ShownPrivileges {
public:
    // Where the catalog holds a privilege: a database alone for a database
    // privilege, a database and a table for a table privilege.
    struct Place {
        QString database;
        QString table;
        bool onTable = false;
    };

    // The key of the privilege node of user at a place.
    static QString Key(const QString &dsn, const Place &place, const QString &user);

    // The places of readUser's privileges in the catalog whose nodes the
    // tree shows under shownUser: the same user for a delete, read before
    // it; the new and the old name for a rename, read after it. Each read
    // runs with the standard handler under routine; a read that fails and
    // is answered Retry reads its rows again from the first.
    static QList<Place> Read(Database &db, const QString &routine, const QString &dsn, const QString &readUser,
                             const QString &shownUser);
};
