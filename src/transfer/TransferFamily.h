#pragma once

#include "shell/explorer/DragItem.h"

#include <QString>
#include <QStringList>
#include <functional>

class TransferItemRun;

// What one kind of catalog object gives the transfer protocol: its routine
// names, where its parent ends in the records, what a collection writes
// into the records row by row, its texts, its listing, and the item's own
// steps between the question and the end (tests, reads, the INSERT, the
// children and the Move's deletes).
struct TransferFamily {
    using Texts = std::function<QString(const DragItem &source, const DragItem &target)>;

    // The catalog table of the family's rows, and the columns that take
    // the names of a record after the data source's (Data(1) on).
    QString table;
    QStringList keyColumns;

    QString collectionRoutine;
    QString itemRoutine;
    // How many leading names make the parent: the same parent on both sides
    // is no transfer.
    int parentNames = 1;
    // The information shown when the parent is the same; empty: none.
    QString collectionSameMessage;
    QString itemSameMessage;
    // The kinds a collection gives the records for each row.
    QString sourceRowKind;
    QString targetRowKind;
    // Whether the target record takes the row's name after its parent's.
    bool targetTakesRowName = true;
    QString plural;
    // A collection that reached its listing reports true even when it
    // transferred nothing.
    bool trueOnceListed = false;
    // Whether the item holds the hourglass of its own.
    bool itemHourglass = true;
    // Whether an object of the family holds many objects of its own (a
    // database its tables): its transfer asks the same of the target for
    // each of them, so what it reads there is held, as a collection's is.
    bool holdsMany = false;

    Texts collectionPrompt;
    Texts itemPrompt;
    Texts processing;
    // One object of the family by its name, as a closing report lists what
    // stayed behind: "Table 'ORDERS'".
    std::function<QString(const QString &name)> named;
    // The object of an item on each side, with its place, for that report.
    std::function<QString(const DragItem &source)> inSource;
    Texts inTarget;
    // What the rows of a dragged collection meet besides their parent's
    // names, as a condition (the files leave out the system files); none
    // when it is not given or empty.
    std::function<QString()> listingCondition;
    // The item's own steps; false when it was refused or failed.
    std::function<bool(TransferItemRun &run)> carry;
};
