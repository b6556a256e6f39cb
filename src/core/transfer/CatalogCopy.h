#pragma once

#include "core/NameListing.h"
#include "core/dao/Database.h"
#include "core/dao/Recordset.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <functional>
#include <type_traits>
#include <utility>

// Copies a database, a table or a file definition of a catalog under a new
// name inside the same catalog: the object's row and every row below it,
// written again under the new name. Each copy is one catalog change, so a
// failure part way leaves no partial object.
namespace CatalogCopy {

// Receives the progress of a copy: say takes its texts, one per catalog
// table copied (one per row where the rows go one by one), which the line
// shows at a person's pace; showWaiting shows the text held back for that
// pace before a statement that may run long (the copy or the read of a
// catalog table's rows), so that the line names what it works on.
struct Status {
    Status() = default;
    // Any callable taking a text says the texts alone.
    template <typename Say, typename = std::enable_if_t<std::is_invocable_v<Say &, const QString &>>>
    Status(Say say, std::function<void()> showWaiting = {}) : say(std::move(say)), showWaiting(std::move(showWaiting))
    {
    }
    std::function<void(const QString &text)> say;
    std::function<void()> showWaiting;
};

// A name that none of the names of the place holds in any letter case,
// derived from base; never empty (a base of digits alone is followed by
// "_COPY"). A failure of the search, or no free name fitting the name
// column, raises an error to the caller.
QString ProposeName(Database &db, const NameListing &names, const QString &base);

// The shape of the INSERT that writes a copied row.
struct RowShape {
    QString table;
    QString head;           // "INSERT INTO KX_DB (...) "
    QString open;           // "VALUES (" or "VALUES ( "
    QString close;          // ")" or ") "
    QStringList columns;    // in statement order
};

const RowShape &DatabaseRow();
const RowShape &TableRow();
const RowShape &ColumnRow();
const RowShape &DatabasePrivilegeRow();
const RowShape &TablePrivilegeRow();
const RowShape &FileRow();
const RowShape &FieldRow();

// A column of the shape that takes a new value in place of the source's.
struct Replacement {
    QString column;
    QString value;
};

// The INSERT of the current row of rs in the shape, each value written by
// the row copier (texts quoted, numbers checked and written bare, a null
// number as NULL), each replaced column with its new text. A number column
// holding no number raises a type mismatch, so no such value ever reaches
// the statement. The copies write their rows with these values bound; the
// text is what a failure shows.
QString BuildRowInsert(const RowShape &shape, const Recordset &rs, const QList<Replacement> &replacements);

// The same with the places of the columns in rs found once, for the rows of
// one query. A column the query lacks raises an error.
struct RowPlan {
    struct Place {
        int source = -1;      // the column of rs, or -1 for a replacement
        QString replacement;  // the replacement's text
        bool text = true;     // whether the column takes text, as a replacement always does
    };
    const RowShape *shape = nullptr;
    QList<Place> places;
    // The shape's columns with what each takes, for the row writer.
    FieldInfos fields;
};
RowPlan Resolve(const RowShape &shape, const Recordset &rs, const QList<Replacement> &replacements);
// The same for the columns of a query read forward.
RowPlan Resolve(const RowShape &shape, const FieldInfos &columns, const QList<Replacement> &replacements);
QString BuildRowInsert(const RowPlan &plan, const Recordset &rs);

// The INSERT ... SELECT that has the data source copy in the shape every
// row that from (" FROM table WHERE ...") finds, with the values the row
// copier writes: each replaced column its new text as a literal, a text
// its own or, for none, the empty text, a number its own, NULL for none.
// A number column holding a text that is no number (the stand-in's columns
// take any value) is copied as it holds it: no value is written into the
// statement.
QString BuildSelectInsert(const RowPlan &plan, const QString &from);

// The copies. routine names the place a failure is reported under; the
// statement that failed is shown with it. True when the copy stood. The
// object's row is read and written; the rows below it, one catalog table
// at a time, are copied by the data source with one INSERT ... SELECT,
// which the program reads no row of. Where the data source refuses that
// statement, or it could not be undone alone, the rows are read forward
// and written a statement's worth at a time as they come, so that a refused
// row is named and a copy holds no more than that of a catalog table,
// whatever its size.
bool CopyDatabase(Database &db, const QString &source, const QString &target, const QString &routine,
                  const Status &status);
bool CopyTable(Database &db, const QString &sourceDatabase, const QString &sourceTable,
               const QString &targetDatabase, const QString &targetTable, const QString &routine,
               const Status &status);
bool CopyFile(Database &db, const QString &source, const QString &target, const QString &routine,
              const Status &status);

}
