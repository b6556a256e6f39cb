#include "core/interchange/CatalogImport.h"

#include "core/CLOCDTs.h"
#include "core/CatalogNames.h"
#include "core/RowWriter.h"
#include "core/dao/Database.h"
#include "core/modDatabase.h"
#include "core/dao/ProgramErrors.h"
#include "core/interchange/CatalogImportRun.h"

#include <algorithm>

using CatalogText::Record;
using CatalogNames::UpperCased;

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
    return target.form == Form::Upper ? UpperCased(value) : value;
}

QString KeyCondition(const Record &record, const Key &key)
{
    QStringList conditions;
    for (const Target &column : key.columns) {
        conditions << column.column + QStringLiteral(" = '") +
                          modDatabase::SQLQuote(UpperCased(record.Value(column.value + 1))) + QLatin1Char('\'');
    }
    return conditions.join(QStringLiteral(" AND "));
}

QString CounterKey(const QStringList &names)
{
    QString key;
    for (const QString &name : names)
        key += QString::number(name.size()) + QLatin1Char(':') + UpperCased(name);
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
        const QList<QString> &attributes = TypeAttributes(UpperCased(At(record, 5)));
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
    Reset();
    shapes_.clear();
    mostLinesHeld_ = 0;
    CatalogImportRun run(*this, next, afterLine, beforeAsking, sourceWhole);
    const bool imported = run.Run();
    endedUnseen_ = run.EndedUnseen();
    mostLinesHeld_ = run.MostLinesHeld();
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
