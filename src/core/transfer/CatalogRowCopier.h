#pragma once

#include "core/RowWriter.h"
#include "core/dao/Database.h"
#include "core/dao/Recordset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

// Reads a catalog row on one database and writes it into another, or into
// the same one under other names. The source is outside input: its values
// never reach SQL text. They are bound to a prepared INSERT, a value of a
// number column as the number it reads (NULL for none), anything else as
// text; the INSERT's text with the values written in is only for showing.
class CatalogRowCopier {
public:
    // Replaced columns take these texts, as text, in place of the source
    // row's values: a few columns at most, made for every row copied, so
    // kept in a short list rather than a table.
    class Replacements {
    public:
        Replacements() = default;
        Replacements(std::initializer_list<std::pair<QString, QString>> columns) : columns_(columns) {}
        // The text replacing column, or nullptr.
        const QString *Find(const QString &column) const
        {
            for (const auto &[name, text] : columns_)
                if (name == column)
                    return &text;
            return nullptr;
        }

    private:
        QList<std::pair<QString, QString>> columns_;
    };

    // The one row the query finds on db; a query that finds none raises "no
    // current record".
    static Recordset ReadRow(Database &db, const QString &query);

    // The row for writer to write into table: the table's written columns in
    // their order, each from the replacements or else from the row. A number
    // column holding no number raises a type mismatch here, before anything
    // is written.
    static RowWriter::Row Bound(RowWriter &writer, const QString &table, const Recordset &row,
                                const Replacements &replacements = {});

    // The same row's INSERT with its values written in, as an error shows
    // it.
    static QString Insert(const QString &table, const Recordset &row, const Replacements &replacements = {});

    // A source value as it is bound: a text as its text, a missing text as
    // an empty one; a number as its text without surrounding blanks, a
    // missing or blank number as a null value, which writes NULL.
    static QVariant Value(const Field &field);
    // The same for a value read from a column of the type given.
    static QVariant Value(int type, const QVariant &value);
    // A source value as SQL text: numbers bare, NULL for a missing number,
    // texts quoted.
    static QString Literal(const Field &field);
};
