#pragma once

#include "core/dao/Database.h"
#include "core/dao/Recordset.h"

#include <QHash>
#include <QString>

// Reads a catalog row on one database and writes it into another, or into
// the same one under other names. The source is outside input: its values
// never reach SQL text as they stand. A value of a number column is parsed
// and written bare (NULL for none), anything else is quoted.
class CatalogRowCopier {
public:
    // Replaced columns take these texts, written as quoted text, in place of
    // the source row's values.
    using Replacements = QHash<QString, QString>;

    // The one row the query finds on db; a query that finds none raises "no
    // current record".
    static Recordset ReadRow(Database &db, const QString &query);

    // The INSERT of the row into table: the table's written columns in their
    // order, each from the replacements or else from the row.
    static QString Insert(const QString &table, const Recordset &row, const Replacements &replacements = {});

    // The one place where a copied row reaches the target.
    static void Write(Database &target, const QString &insert);

    // A source value as SQL text: numbers bare, NULL for a missing number,
    // texts quoted.
    static QString Literal(const Field &field);
    // A text as a quoted SQL literal.
    static QString Text(const QString &value);
};
