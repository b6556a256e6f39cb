#pragma once

#include "core/dao/Recordset.h"
#include "core/interchange/CatalogNameLookup.h"
#include "core/interchange/CatalogText.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <functional>

class CLOCDTs;
class Database;
class RowWriter;

// The import of a checked catalog text file: one row per line, names
// upper-cased, the fields of each file and the ordinary columns of each
// table numbered afresh in line order, every column given the attributes of
// its SQL type. ImportLines writes the rows through RowWriter, the values
// bound; the INSERT texts built here, for ImportLine and for what an error
// shows, hold text only as a quoted literal. Numbers are written either way
// only after they have been checked to be numbers.
class CatalogImport {
public:
    // What one line runs, the INSERT, with a query for the row's key and a
    // DELETE of it. A statement not yet built is empty.
    struct Statements {
        QString insert;
        QString probe;
        QString remove;
    };

    // db is the target data source, localTypes its local type catalog.
    CatalogImport(Database &db, const CLOCDTs &localTypes);

    // Builds and runs the INSERT of one line; an empty line or one of an
    // unknown line ID runs nothing. built receives each statement as soon as
    // it stands. Failures (a value that is no number where a number belongs,
    // too few values, an SQL type the catalog lacks, the INSERT refused)
    // raise a run-time error; the numbering has then already counted the line.
    void ImportLine(int lineNo, QStringView text, Statements &built);

    // One line of the file as the checks passed it.
    struct Line {
        int lineNo = 0;
        QStringView text;
    };
    // Gives the next line to import; false past the last.
    using LineSource = std::function<bool(Line &)>;
    // Imports the lines in order as one catalog change: every row, or, when
    // a line fails and the user does not retry it, none. A failure goes to
    // the error dialog with the line's number and its INSERT, numbers as
    // they stand on the line. afterLine is called after each line with its
    // position from 1, beforeAsking with the position of the line a failure
    // is about to be asked about. True when the change stands.
    // The lines come from next one at a time, so that they need not be held
    // beside the file they are read from: a batch of them is read ahead, so
    // that the numbers the catalog already gives the batch's files and
    // tables are read together. Once next has given its last line, sourceWhole
    // tells whether the lines were all the source had, unchanged; when it
    // says no, nothing of them stands and no question is asked.
    bool ImportLines(const LineSource &next, const std::function<void(int)> &afterLine = {},
                     const std::function<void(int)> &beforeAsking = {}, const std::function<bool()> &sourceWhole = {});
    bool ImportLines(const QList<Line> &lines, const std::function<void(int)> &afterLine = {},
                     const std::function<void(int)> &beforeAsking = {});
    // Whether the last ImportLines failed with its transaction ended by the
    // data source at a point that went unnoticed: the lines after that
    // point may have been written one by one.
    bool EndedUnseen() const { return endedUnseen_; }
    // The most lines the last ImportLines held at once: those read ahead
    // and those whose rows wait to be written together. A line that writes
    // no row is never held beyond its batch.
    int MostLinesHeld() const { return mostLinesHeld_; }

    // The statements of a completed line, numbering it as ImportLine does.
    Statements Build(const CatalogText::Record &record);
    // The query for the row's key and the DELETE of that row; empty for an
    // unknown line ID.
    static QString ProbeStatement(const CatalogText::Record &record);
    static QString DeleteStatement(const CatalogText::Record &record);
    // The INSERT of a completed line; counts the line's field or column.
    QString InsertStatement(const CatalogText::Record &record);

    // Starts the numbering afresh, after the numbers the catalog holds.
    void Reset();

private:
    // A run reads ahead, makes and writes rows through the numbering and
    // shapes held here.
    friend class CatalogImportRun;

    // A line's values for its columns, and the counter its number comes
    // from; Count stores the number once the row stands.
    struct RowValues {
        QStringList values;
        int *counter = nullptr;
        int number = 0;
        void Count() const
        {
            if (counter)
                *counter = number;
        }
    };
    RowValues Values(const CatalogText::Record &record);
    const QStringList &Columns(const QString &lineId);
    const QStringList &BareColumns(const CatalogText::Record &record);
    int Shape(RowWriter &writer, const CatalogText::Block &block);
    const FieldInfos &Fields(const QString &table);
    // Reads the numbers the catalog gives the files and tables named, by
    // their names; a name read before is not read again.
    void ReadCounters(const QList<QStringList> &files, const QList<QStringList> &tables);
    void ReadCountersOf(const QList<CatalogText::Record> &records);
    int &FieldCounter(const QString &file);
    int &ColumnCounter(const QString &database, const QString &table);
    const QList<QString> &TypeAttributes(const QString &sqlType);

    Database &db_;
    const CLOCDTs &localTypes_;
    QHash<QString, FieldInfos> fields_;
    // Keys compare without regard to letter case; a table's counter is kept
    // by its database and table names, never by the two run together. The
    // catalog's numbers are read for the files and tables the lines name,
    // as they come: a name is read before any line gives it a number.
    QHash<QString, int> FieldCounters;
    QHash<QString, int> ColumnCounters;
    CatalogNameLookup fieldNumbers_;
    CatalogNameLookup columnNumbers_;
    // The counter of the file or table the last line named.
    struct LastCounter {
        QStringList names;
        int *counter = nullptr;
    };
    LastCounter lastField_;
    LastCounter lastColumn_;
    QHash<QString, QList<QString>> typeAttributes_;
    QHash<QString, QStringList> columns_;
    QHash<QString, QStringList> bareColumns_;
    // The writer's shape of each block, for the import under way.
    QHash<const CatalogText::Block *, int> shapes_;
    bool endedUnseen_ = false;
    int mostLinesHeld_ = 0;
};

// The lines of a large file are held in one list: they move as a block when
// it grows.
Q_DECLARE_TYPEINFO(CatalogImport::Line, Q_RELOCATABLE_TYPE);
