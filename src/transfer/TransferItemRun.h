#pragma once

#include "core/dao/Database.h"
#include "core/dao/Recordset.h"
#include "core/transfer/CatalogRowCopier.h"
#include "shell/explorer/DragItem.h"

#include <QString>
#include <optional>

class TransferProtocol;
class TransferUnit;
struct TransferFamily;

// What the steps of one object's transfer work with: the two records, the
// action, both catalogs and the object's unit. Every statement runs through
// the unit with its own text as the error's additional information.
class TransferItemRun {
public:
    TransferItemRun(TransferProtocol &protocol, TransferUnit &unit, const TransferFamily &family,
                    const DragItem &source, const DragItem &target, int action, Database &sourceDb,
                    Database &targetDb);

    const DragItem &S;
    const DragItem &T;
    bool IsMove() const;
    Database &SourceDb() { return sourceDb_; }
    Database &TargetDb() { return targetDb_; }

    // The rows the query finds; nullopt when it failed.
    std::optional<Recordset> Query(Database &db, const QString &sql);
    // Whether the query finds a row; nullopt when it failed.
    std::optional<bool> Found(Database &db, const QString &sql);
    // A text of the first row; nullopt when the query failed or found none.
    std::optional<QString> Value(Database &db, const QString &sql, const QString &column);
    bool Execute(Database &db, const QString &sql);

    // An information box.
    void Inform(const QString &text);
    // A Yes/No question; true for Yes.
    bool Ask(const QString &text);

    // Reads the source row the query finds and writes it into table on the
    // target, with the replaced columns, through the unit's row writer.
    bool Copy(const QString &table, const QString &sourceQuery, const CatalogRowCopier::Replacements &replacements);

    // Carries the children with the collection of their family, with the
    // action already chosen; false when the object's unit has failed. On a
    // Move, children that stay in the source keep the object there too.
    bool Children(const TransferFamily &family, DragItem source, DragItem target);

    // On a Move: the object, though written to the target, stays in the
    // source, for the reason given; the Move's closing report says so.
    void Stays(const QString &why);
    // Whether the object left its source whole (always, on a Copy).
    bool Whole() const { return whole_; }

    // A delete on the source for a Move, run once the target's change stood.
    void DeleteAfterwards(const QString &sql);

private:
    TransferProtocol &protocol_;
    TransferUnit &unit_;
    const TransferFamily &family_;
    int action_;
    bool whole_ = true;
    Database &sourceDb_;
    Database &targetDb_;
};
