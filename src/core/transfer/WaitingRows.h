#pragma once

#include "core/CatalogChange.h"
#include "core/RowWriter.h"
#include "core/dao/Recordset.h"
#include "core/transfer/CatalogRowCopier.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Rows a transfer has copied inside a transaction and not yet written. They
// go to the target many to a statement whenever anything is about to be
// shown or read, and at the end; until then nothing can tell them from rows
// already written, since the transfer answers its questions about the
// target from what it read there and wrote since, and a failure undoes the
// transaction anyway. When the data source refuses a statement of them, all
// are undone and written again one by one in the order they were copied,
// each failing as its own INSERT would have failed at the time: with its
// INSERT shown, under the procedures that copied it.
class WaitingRows {
public:
    struct Copied {
        RowWriter::Row row;
        // What shows the row's INSERT with its values written in.
        QString table;
        Recordset source;
        CatalogRowCopier::Replacements replacements;
        QString routine;
        QStringList callStack;
        // What the status line said as the row was copied.
        QString status;
    };
    // Puts a text on the status line, handing back what stood there.
    using StatusLine = std::function<QString(const QString &text)>;

    void Add(Copied copied) { rows_.push_back(std::move(copied)); }
    qsizetype Size() const { return static_cast<qsizetype>(rows_.size()); }

    // Writes every row with writer as steps of change; false when the change
    // has failed, and then the rows are dropped with it. A row written on
    // its own has the status line, where one is given, say what it said as
    // the row was copied.
    bool Write(RowWriter &writer, CatalogChange &change, const StatusLine &status = {});

private:
    void Drop() { rows_.clear(); }
    bool WriteOneByOne(RowWriter &writer, CatalogChange &change, const StatusLine &status);

    std::vector<Copied> rows_;
};
