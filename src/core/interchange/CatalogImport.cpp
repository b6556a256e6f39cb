#include "core/interchange/CatalogImport.h"

#include "core/CLOCDTs.h"
#include "core/CatalogChange.h"
#include "core/RowWriter.h"
#include "core/dao/Database.h"
#include "core/dao/RuntimeError.h"
#include "core/modDatabase.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/StandardHandler.h"
#include "core/interchange/CatalogLineBatches.h"

#include <algorithm>
#include <optional>

using CatalogText::Record;
using CatalogText::UpperCase;

namespace {


// How a value of the line reaches its column: upper-cased text, text as
// written, or a number.
enum class Form { Upper, Kept, Number };

struct Target {
    QString column;
    Form form;
    int value; // counted from 1, the line ID being 0
};

// The key of a line's row: the column the probe selects and the key columns
// with the values that fill them.
struct Key {
    const char *selected;
    QList<Target> columns;
};

const QHash<QString, Key> &Keys()
{
    static const QHash<QString, Key> keys{
        {"FILE", {"FILE_NAME", {{"FILE_NAME", Form::Upper, 1}}}},
        {"FIELD", {"FILE_NAME", {{"FILE_NAME", Form::Upper, 1}, {"FIELD_NAME", Form::Upper, 2}}}},
        {"DB", {"DATABASE_NAME", {{"DATABASE_NAME", Form::Upper, 1}}}},
        {"TABLE", {"TABLE_NAME", {{"DATABASE_NAME", Form::Upper, 1}, {"TABLE_NAME", Form::Upper, 2}}}},
        {"COLUMN",
         {"COLUMN_NAME",
          {{"DATABASE_NAME", Form::Upper, 1}, {"TABLE_NAME", Form::Upper, 2}, {"COLUMN_NAME", Form::Upper, 3}}}},
        {"USER", {"USER_NAME", {{"USER_NAME", Form::Upper, 1}}}},
        {"DBPRV", {"USER_NAME", {{"USER_NAME", Form::Upper, 1}, {"DATABASE_NAME", Form::Upper, 2}}}},
        {"TBLPRV",
         {"USER_NAME",
          {{"USER_NAME", Form::Upper, 1}, {"DATABASE_NAME", Form::Upper, 2}, {"TABLE_NAME", Form::Upper, 3}}}},
    };
    return keys;
}

// The columns each line fills from its own values; the numbers and type
// attributes that the import works out are added where they belong.
const QHash<QString, QList<Target>> &Targets()
{
    static const QHash<QString, QList<Target>> targets{
        {"FILE",
         {{"FILE_NAME", Form::Upper, 1}, {"FILE_ORGANISATION", Form::Upper, 2}, {"RECORD_TYPE", Form::Upper, 3},
          {"RECORD_SIZE", Form::Number, 4}}},
        {"FIELD",
         {{"FILE_NAME", Form::Upper, 1}, {"FIELD_NAME", Form::Upper, 2}, {"LOCAL_TYPE_NAME", Form::Upper, 3},
          {"OFFSET", Form::Number, 4}, {"LENGTH", Form::Number, 5}, {"PRECISION", Form::Number, 6},
          {"SCALE", Form::Number, 7}, {"ENCRYPTED", Form::Number, 8}, {"FORMAT", Form::Upper, 9},
          {"DEFAULT_VALUE", Form::Kept, 10}}},
        {"DB",
         {{"DATABASE_NAME", Form::Upper, 1}, {"DEFAULT_DIRECTORY", Form::Kept, 2}, {"DRIVER_NAME", Form::Upper, 3},
          {"CONNECT_STRING", Form::Kept, 4}, {"DISPLAY_NAME", Form::Kept, 5}}},
        {"TABLE",
         {{"DATABASE_NAME", Form::Upper, 1}, {"TABLE_NAME", Form::Upper, 2}, {"TABLE_TYPE", Form::Upper, 3},
          {"FILE_NAME", Form::Upper, 4}, {"FILE_SPECIFICATION", Form::Kept, 5}, {"CRITERIA", Form::Kept, 6},
          {"DISPLAY_NAME", Form::Kept, 7}}},
        {"COLUMN",
         {{"DATABASE_NAME", Form::Upper, 1}, {"TABLE_NAME", Form::Upper, 2}, {"COLUMN_NAME", Form::Upper, 3},
          {"FIELD_NAME", Form::Upper, 4}, {"SQL_TYPE_NAME", Form::Upper, 5}, {"LENGTH", Form::Number, 6},
          {"UPDATABLE", Form::Number, 7}, {"VISIBLE", Form::Number, 8}, {"DEFAULT_VALUE", Form::Kept, 9},
          {"DISPLAY_NAME", Form::Kept, 10}, {"COLUMN_TYPE", Form::Number, 11}}},
        {"USER", {{"USER_NAME", Form::Upper, 1}, {"USER_PASSWORD", Form::Upper, 2}}},
        {"DBPRV",
         {{"USER_NAME", Form::Upper, 1}, {"DATABASE_NAME", Form::Upper, 2}, {"DATABASE_USERNAME", Form::Upper, 3},
          {"DATABASE_PASSWORD", Form::Kept, 4}, {"ALLOW_SELECT", Form::Number, 5}, {"ALLOW_INSERT", Form::Number, 6},
          {"ALLOW_UPDATE", Form::Number, 7}, {"ALLOW_DELETE", Form::Number, 8}, {"SECURITY_LEVEL", Form::Upper, 9}}},
        {"TBLPRV",
         {{"USER_NAME", Form::Upper, 1}, {"DATABASE_NAME", Form::Upper, 2}, {"TABLE_NAME", Form::Upper, 3},
          {"ALLOW_SELECT", Form::Number, 4}, {"ALLOW_INSERT", Form::Number, 5}, {"ALLOW_UPDATE", Form::Number, 6},
          {"ALLOW_DELETE", Form::Number, 7}}},
    };
    return targets;
}

const QList<Target> &TargetsOf(const QString &lineId)
{
    static const QList<Target> none;
    const auto found = Targets().constFind(lineId);
    return found == Targets().cend() ? none : *found;
}

const QStringList TypeAttributeColumns{"PRECISION",          "NULLABLE", "CASE_SENSITIVE", "SEARCHABLE",
                                       "UNSIGNED_ATTRIBUTE", "MONEY",    "AUTO_INCREMENT", "RADIX"};

// Value k of the import's count (the line ID being 0); a line too short for
// its statement is a run-time error, as an array read past its end is.
QString At(const Record &record, int k)
{
    if (k + 1 > record.Count())
        ProgramError::Raise(ProgramError::SubscriptOutOfRange);
    return record.Value(k + 1);
}

QString Written(const Record &record, const Target &target)
{
    const QString value = At(record, target.value);
    return target.form == Form::Upper ? UpperCase(value) : value;
}

QString KeyCondition(const Record &record, const Key &key)
{
    QStringList conditions;
    for (const Target &column : key.columns) {
        conditions << column.column + QStringLiteral(" = '") +
                          modDatabase::SQLQuote(UpperCase(record.Value(column.value + 1))) + QLatin1Char('\'');
    }
    return conditions.join(QStringLiteral(" AND "));
}

QString CounterKey(const QStringList &names)
{
    QString key;
    for (const QString &name : names)
        key += QString::number(name.size()) + QLatin1Char(':') + UpperCase(name);
    return key;
}

}

CatalogImport::CatalogImport(Database &db, const CLOCDTs &localTypes)
    : db_(db), localTypes_(localTypes),
      fieldNumbers_(QStringLiteral("KX_FIELD"), {{}, {QStringLiteral("FILE_NAME")}},
                    {QStringLiteral("MAX(FIELD_NUMBER)")}, CatalogNameLookup::Sameness::UpperCased, true),
      columnNumbers_(QStringLiteral("KX_COLUMN"), {{QStringLiteral("DATABASE_NAME")}, {QStringLiteral("TABLE_NAME")}},
                     {QStringLiteral("MAX(COLUMN_NUMBER)")}, CatalogNameLookup::Sameness::UpperCased, true)
{
}

void CatalogImport::Reset()
{
    FieldCounters.clear();
    ColumnCounters.clear();
    lastField_ = {};
    lastColumn_ = {};
    fieldNumbers_.Forget();
    columnNumbers_.Forget();
    typeAttributes_.clear();
}

void CatalogImport::ImportLine(int lineNo, QStringView text, Statements &built)
{
    built = {};
    if (text.isEmpty())
        return;
    const Record record = CatalogText::ParseAndComplete(lineNo, text, &localTypes_);
    if (!record.FindBlock())
        return;
    built.probe = ProbeStatement(record);
    built.remove = DeleteStatement(record);
    built.insert = InsertStatement(record);
    db_.Execute(built.insert);
}

CatalogImport::Statements CatalogImport::Build(const Record &record)
{
    Statements built;
    built.probe = ProbeStatement(record);
    built.remove = DeleteStatement(record);
    if (record.FindBlock())
        built.insert = InsertStatement(record);
    return built;
}

QString CatalogImport::ProbeStatement(const Record &record)
{
    const CatalogText::Block *block = record.FindBlock();
    if (!block)
        return {};
    const Key key = Keys().value(block->lineId);
    return QStringLiteral("SELECT ") + QLatin1String(key.selected) + QStringLiteral(" FROM ") + block->table +
           QStringLiteral(" WHERE ") + KeyCondition(record, key);
}

QString CatalogImport::DeleteStatement(const Record &record)
{
    const CatalogText::Block *block = record.FindBlock();
    if (!block)
        return {};
    return modDatabase::BuildDelete(block->table, KeyCondition(record, Keys().value(block->lineId)));
}

QString CatalogImport::InsertStatement(const Record &record)
{
    const CatalogText::Block *block = record.FindBlock();
    if (!block)
        return {};
    const RowValues row = Values(record);
    QList<modDatabase::ColumnValue> values;
    const QStringList &columns = Columns(block->lineId);
    for (qsizetype i = 0; i < columns.size(); ++i)
        values.append({columns[i], row.values[i]});
    QString insert = modDatabase::BuildInsert(values, Fields(block->table), block->table);
    row.Count();
    return insert;
}

// The line's values in the order of Columns; the line's number is counted
// only by Count, once its statement stands, so that a line whose statement
// cannot be built, and is tried again, takes one number.
CatalogImport::RowValues CatalogImport::Values(const Record &record)
{
    const QString &id = record.FindBlock()->lineId;
    RowValues row;
    const QList<Target> &targets = TargetsOf(id);
    row.values.reserve(targets.size() + 1 + TypeAttributeColumns.size());
    for (const Target &target : targets)
        row.values << Written(record, target);

    if (id == QLatin1String("FIELD")) {
        row.counter = &FieldCounter(At(record, 1));
        row.number = *row.counter + 1;
        row.values << QString::number(row.number);
    } else if (id == QLatin1String("COLUMN")) {
        const QString columnType = At(record, 11);
        const QList<QString> &attributes = TypeAttributes(UpperCase(At(record, 5)));
        // Special columns are all numbered 1 and leave the ordinary numbering alone.
        if (CatalogText::ReadsAsNumber(columnType) && !CatalogText::IsValidNumeric(columnType, 0, 0)) {
            row.number = 1;
        } else {
            row.counter = &ColumnCounter(At(record, 1), At(record, 2));
            row.number = *row.counter + 1;
        }
        row.values << QString::number(row.number);
        row.values << attributes;
    }
    return row;
}

// The columns a line of the ID fills: its own values', then the number and
// type attributes the import works out.
const QStringList &CatalogImport::Columns(const QString &lineId)
{
    auto known = columns_.constFind(lineId);
    if (known != columns_.cend())
        return *known;
    QStringList columns;
    for (const Target &target : TargetsOf(lineId))
        columns << target.column;
    if (lineId == QLatin1String("FIELD")) {
        columns << QStringLiteral("FIELD_NUMBER");
    } else if (lineId == QLatin1String("COLUMN")) {
        columns << QStringLiteral("COLUMN_NUMBER");
        columns << TypeAttributeColumns;
    }
    return *columns_.insert(lineId, columns);
}

bool CatalogImport::ImportLines(const QList<Line> &lines, const std::function<void(int)> &afterLine,
                                const std::function<void(int)> &beforeAsking)
{
    qsizetype next = 0;
    return ImportLines(
        [&](Line &line) {
            if (next == lines.size())
                return false;
            line = lines.at(next++);
            return true;
        },
        afterLine, beforeAsking);
}

bool CatalogImport::ImportLines(const LineSource &next, const std::function<void(int)> &afterLine,
                                const std::function<void(int)> &beforeAsking, const std::function<bool()> &sourceWhole)
{
    const QString routine = QStringLiteral("frmCSVValidate.ImportLine");
    const QString crlf = QStringLiteral("\r\n");
    Reset();
    CatalogChange change(db_);
    RowWriter writer(db_);
    shapes_.clear();
    // Without a transaction the rows written so far are taken out again when
    // a line fails, so that the catalog is left as it was.
    QStringList undo;

    // A line whose row waits to be written with the rows of the lines
    // before it of the same shape. The lines without a row that follow it
    // are only counted, to be reported after it: a file of millions of
    // empty lines holds none of them.
    struct Waiting {
        int value = 0;
        int lineNo = 0;
        Record record;
        std::optional<RowWriter::Row> row;
        int rowlessAfter = 0;
    };
    QList<Waiting> waiting;
    int waitingShape = -1;
    int waitingRows = 0;
    mostLinesHeld_ = 0;
    // The lines read ahead and those waiting for their rows, counted as
    // either list grows.
    QList<Waiting> ahead;
    const auto held = [&] {
        mostLinesHeld_ = std::max(mostLinesHeld_, static_cast<int>(ahead.size() + waiting.size()));
    };

    // Asks about a failure of the lines from first to last, which the status
    // line is brought to first; true when the user chose Retry.
    const auto ask = [&](const Waiting &first, const Waiting &last, const QString &insert, const RuntimeError &failure) {
        if (beforeAsking)
            beforeAsking(last.value);
        // The line is named first: the checks passed it, so only its number
        // leads the user back to it in the file.
        const QString lines = &first == &last ? QStringLiteral("Line %1").arg(first.lineNo)
                                              : QStringLiteral("Lines %1 to %2").arg(first.lineNo).arg(last.lineNo);
        return StandardHandler::AskRetry(routine, lines + crlf + insert + crlf, failure);
    };
    const auto retry = [&](const Waiting &line, const RuntimeError &failure) {
        return ask(line, line, line.row ? writer.Statement(*line.row, BareColumns(line.record)) : QString(), failure);
    };
    const auto writeOne = [&](const Waiting &line) {
        for (;;) {
            std::optional<RuntimeError> failure;
            try {
                writer.Insert(*line.row);
                return true;
            } catch (const RuntimeError &error) {
                failure = error;
            } catch (const std::exception &error) {
                failure = StandardHandler::AsRuntimeError(error);
            }
            if (!retry(line, *failure))
                return false;
        }
    };
    const auto stood = [&](const Waiting &line) {
        if (line.row && !change.Transactional())
            undo << DeleteStatement(line.record);
        if (afterLine) {
            for (int value = line.value; value <= line.value + line.rowlessAfter; ++value)
                afterLine(value);
        }
    };
    // Writes the waiting rows with as few statements as the data source
    // takes; when it refuses them, nothing of them stands and they are
    // written one by one, so that the line refused is the one asked about.
    const auto flush = [&] {
        QList<const RowWriter::Row *> rows;
        for (const Waiting &line : std::as_const(waiting)) {
            if (line.row)
                rows << &*line.row;
        }
        bool whole = rows.size() > 1;
        if (whole) {
            try {
                writer.InsertAll(rows);
            } catch (const RuntimeError &error) {
                whole = false;
                // Nothing of the import stands any more: the lines of the
                // statement are named together, and no line is written.
                if (error.EndedTransaction() != RuntimeError::TransactionEnd::No) {
                    const auto hasRow = [](const Waiting &line) { return line.row.has_value(); };
                    const Waiting &first = *std::find_if(waiting.cbegin(), waiting.cend(), hasRow);
                    const Waiting &last = *std::find_if(waiting.crbegin(), waiting.crend(), hasRow);
                    ask(first, last, writer.Statement(rows, BareColumns(first.record)), error);
                    change.Fail();
                }
            } catch (const std::exception &) {
                whole = false;
            }
        }
        for (const Waiting &line : std::as_const(waiting)) {
            if (change.Failed())
                break;
            if (line.row && !whole && !writeOne(line)) {
                change.Fail();
                break;
            }
            stood(line);
        }
        waiting.clear();
        waitingShape = -1;
        waitingRows = 0;
        return !change.Failed();
    };

    int value = 0;
    // The lines read ahead: the numbers the catalog gives the files and
    // tables they name, and no line before them did, are read before the
    // first of them is written.
    qsizetype at = 0;
    const auto readAhead = [&] {
        ahead.clear();
        at = 0;
        Line line;
        while (ahead.size() < CatalogLineBatches::LinesPerBatch && next(line)) {
            Waiting read;
            read.value = value + static_cast<int>(ahead.size()) + 1;
            read.lineNo = line.lineNo;
            if (!line.text.isEmpty())
                read.record = CatalogText::ParseAndComplete(line.lineNo, line.text, &localTypes_);
            ahead.append(std::move(read));
        }
        held();
        if (ahead.isEmpty()) {
            // Lines that are not all the source had, as it was checked,
            // are not imported.
            if (sourceWhole && !sourceWhole())
                change.Fail();
            return false;
        }
        QList<Record> records;
        records.reserve(ahead.size());
        for (const Waiting &line : std::as_const(ahead))
            records << line.record;
        for (;;) {
            try {
                ReadCountersOf(records);
                return true;
            } catch (const RuntimeError &error) {
                if (!retry(ahead.first(), error))
                    break;
            } catch (const std::exception &error) {
                if (!retry(ahead.first(), StandardHandler::AsRuntimeError(error)))
                    break;
            }
        }
        change.Fail();
        return false;
    };
    while (!change.Failed() && (at < ahead.size() || readAhead())) {
        ++value;
        Waiting current = std::move(ahead[at++]);
        if (const CatalogText::Block *block = current.record.FindBlock()) {
            // The row is made once, so that Retry writes it again without
            // counting the line a second time; the statements of the error
            // report are written out only for a failure.
            for (;;) {
                std::optional<RuntimeError> failure;
                try {
                    const int shape = Shape(writer, *block);
                    const RowValues values = Values(current.record);
                    current.row = writer.Checked(shape, values.values);
                    values.Count();
                    break;
                } catch (const RuntimeError &error) {
                    failure = error;
                } catch (const std::exception &error) {
                    failure = StandardHandler::AsRuntimeError(error);
                }
                // The lines before it are written first, as they come first.
                if (!flush() || !retry(current, *failure)) {
                    change.Fail();
                    break;
                }
            }
            if (change.Failed())
                break;
            if (current.row->shape != waitingShape || waitingRows == writer.RowsPerStatement(current.row->shape)) {
                if (!flush())
                    break;
                waitingShape = current.row->shape;
            }
            ++waitingRows;
            waiting.append(std::move(current));
            held();
        } else if (waiting.isEmpty()) {
            stood(current);
        } else {
            ++waiting.last().rowlessAfter;
        }
    }
    if (!change.Failed())
        flush();
    if (change.Failed()) {
        for (auto statement = undo.crbegin(); statement != undo.crend(); ++statement) {
            try {
                db_.Execute(*statement);
            } catch (const std::exception &) {
                // What cannot be taken out stays; the user has been told the
                // import failed.
            }
        }
    }
    const bool imported = change.Commit(routine);
    endedUnseen_ = change.EndedUnseen();
    return imported;
}

// The number columns a line writes as they stand on it: its own numbers and
// the field or column number; the type attributes keep their 0 in front.
const QStringList &CatalogImport::BareColumns(const Record &record)
{
    static const QStringList none;
    const CatalogText::Block *block = record.FindBlock();
    if (!block)
        return none;
    auto known = bareColumns_.constFind(block->lineId);
    if (known != bareColumns_.cend())
        return *known;
    QStringList bare{QStringLiteral("FIELD_NUMBER"), QStringLiteral("COLUMN_NUMBER")};
    for (const Target &target : TargetsOf(block->lineId)) {
        if (target.form == Form::Number)
            bare << target.column;
    }
    return *bareColumns_.insert(block->lineId, bare);
}

int CatalogImport::Shape(RowWriter &writer, const CatalogText::Block &block)
{
    auto known = shapes_.constFind(&block);
    if (known != shapes_.cend())
        return *known;
    const int shape = writer.Shape(block.table, Columns(block.lineId), Fields(block.table));
    shapes_.insert(&block, shape);
    return shape;
}

const FieldInfos &CatalogImport::Fields(const QString &table)
{
    auto found = fields_.find(table);
    if (found == fields_.end()) {
        // The table names come from the file format, never from a line.
        const FieldInfos columns =
            db_.OpenRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1 = 0")).Columns();
        found = fields_.insert(table, columns);
    }
    return *found;
}

// The numbers go on after those the catalog gives the file or table
// already, read by the names of the files and tables, a batch of lines at
// a time, never for the whole catalog. A name read gets its counter, 0
// where the catalog has no row of it.
void CatalogImport::ReadCounters(const QList<QStringList> &files, const QList<QStringList> &tables)
{
    QList<QStringList> unread;
    for (const QStringList &file : files)
        if (!FieldCounters.contains(CounterKey(file)))
            unread << file;
    if (!unread.isEmpty()) {
        fieldNumbers_.Read(db_, unread, [this](const QStringList &row) {
            int &counter = FieldCounters[CounterKey({row[0]})];
            counter = std::max(counter, row[1].toInt());
        });
        for (const QStringList &file : std::as_const(unread))
            FieldCounters[CounterKey(file)];
        // A new entry may move the others.
        lastField_ = {};
    }
    unread.clear();
    for (const QStringList &table : tables)
        if (!ColumnCounters.contains(CounterKey(table)))
            unread << table;
    if (!unread.isEmpty()) {
        columnNumbers_.Read(db_, unread, [this](const QStringList &row) {
            int &counter = ColumnCounters[CounterKey({row[0], row[1]})];
            counter = std::max(counter, row[2].toInt());
        });
        for (const QStringList &table : std::as_const(unread))
            ColumnCounters[CounterKey(table)];
        lastColumn_ = {};
    }
}

// The lines of one file or table follow one another: a name is taken once
// for the lines that give it in a row.
void CatalogImport::ReadCountersOf(const QList<Record> &records)
{
    QList<QStringList> files;
    QList<QStringList> tables;
    for (const Record &record : records) {
        const CatalogText::Block *block = record.FindBlock();
        if (!block)
            continue;
        if (block->lineId == QLatin1String("FIELD")) {
            const QString file = record.Value(2);
            if (files.isEmpty() || files.last().first() != file)
                files << QStringList{file};
        } else if (block->lineId == QLatin1String("COLUMN")) {
            const QString database = record.Value(2);
            const QString table = record.Value(3);
            if (tables.isEmpty() || tables.last().at(1) != table || tables.last().first() != database)
                tables << QStringList{database, table};
        }
    }
    ReadCounters(files, tables);
}

// The lines of one file or table follow one another: the counter of the
// line before is taken again without a lookup. The names are copied, so
// that none shares the text of a line; a counter is found afresh after
// each new entry, which may move the others.
int &CatalogImport::FieldCounter(const QString &file)
{
    if (!lastField_.counter || file != lastField_.names.value(0)) {
        ReadCounters({{file}}, {});
        lastField_.names = {QString(file.constData(), file.size())};
        lastField_.counter = &FieldCounters[CounterKey({file})];
    }
    return *lastField_.counter;
}

int &CatalogImport::ColumnCounter(const QString &database, const QString &table)
{
    if (!lastColumn_.counter || table != lastColumn_.names.value(1) || database != lastColumn_.names.value(0)) {
        ReadCounters({}, {{database, table}});
        lastColumn_.names = {QString(database.constData(), database.size()), QString(table.constData(), table.size())};
        lastColumn_.counter = &ColumnCounters[CounterKey({database, table})];
    }
    return *lastColumn_.counter;
}

const QList<QString> &CatalogImport::TypeAttributes(const QString &sqlType)
{
    auto known = typeAttributes_.constFind(sqlType);
    if (known != typeAttributes_.cend())
        return *known;
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT ") + TypeAttributeColumns.join(QStringLiteral(", ")) +
                                     QStringLiteral(" FROM KX_SQLDT WHERE SQL_TYPE_NAME = '") +
                                     modDatabase::SQLQuote(sqlType) + QLatin1Char('\''));
    if (rs.EOF_())
        ProgramError::Raise(ProgramError::NoCurrentRecord);
    QList<QString> attributes;
    for (const QString &column : TypeAttributeColumns)
        attributes << rs.Fields(column).Text();
    return *typeAttributes_.insert(QString(sqlType.constData(), sqlType.size()), attributes);
}
