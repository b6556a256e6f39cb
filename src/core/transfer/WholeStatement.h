#pragma once

#include <QString>

class Database;

// Runs a statement that writes many rows at once (an INSERT ... SELECT)
// so that it stands whole or leaves nothing: it runs only under a
// savepoint of its own inside a transaction, as some data sources keep the
// rows a refused statement wrote before the row it failed on, and only the
// savepoint can undo them. The caller then writes the rows another way,
// one by one, to find the row refused; those must never meet rows of the
// refused statement.
class WholeStatement {
public:
    explicit WholeStatement(Database &db) : db_(db) {}

    // True when the statement ran and stands. False, with nothing of it
    // written, where the data source refused it, or where it could not be
    // undone alone and so was not run: outside a transaction, or on a data
    // source that refuses the savepoint (it is not asked again). Raises the
    // refusal where the rows it wrote could not be undone, and the failure
    // that ended the transaction where the data source ended it.
    bool Run(const QString &sql);

private:
    Database &db_;
    bool noSavepoints_ = false;
};
