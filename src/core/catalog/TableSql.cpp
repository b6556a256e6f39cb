/*
 * Builds the statements for table records and the sample query, converts date marks for the data
 * source and commits rows of the tables grid. Column counts pass through ColumnCount, and
 * CheckedCount raises an error before a bad count can enter a statement. A sample query is put
 * together from SampleTableReference, SampleLiteral and SampleQuery, and ForDataSource rewrites
 * the # marks in such a text. For the grid, ValidateGridCell checks single cells and CommitGridRow
 * turns the finished row into an insert, an update or a rename.
 */
#include "core/catalog/TableSql.h"

#include "core/CatalogSchema.h"
#include "core/RenameBordersAhead.h"
#include "core/catalog/DatabaseSql.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/Workspace.h"
#include "core/modDatabase.h"
#include "core/modUpdate.h"

#include <QRegularExpression>
#include <optional>

namespace TableSql {

namespace {

using modDatabase::SQLLiteral;

QString WhereTable(const QString &database, const QString &table)
{
    // Ends without a blank, so anything appended has to bring its own.
    return QStringLiteral("WHERE DATABASE_NAME = ") + SQLLiteral(database) + QLatin1Char(' ') +
           QStringLiteral("AND TABLE_NAME = ") + SQLLiteral(table);
}

// The count as it may stand in a statement; anything else never gets there.
QString CheckedCount(const QString &text)
{
    // Text that is no number is reported as a type mismatch. A number that ColumnCount refuses,
    // because it is out of range or not written as a whole number, is reported as an overflow. The
    // trimmed text is returned as typed, so a leading plus sign stays in it.
    if (!modDatabase::IsNumber(text))
        ProgramError::Raise(ProgramError::TypeMismatch);
    if (!ColumnCount(text))
        ProgramError::Raise(ProgramError::Overflow);
    return text.trimmed();
}

}

std::optional<int> ColumnCount(const QString &text, int minimum, int maximum)
{
    const QString trimmed = text.trimmed();
    // A blank text stands for 0, but only when 0 lies within the bounds.
    if (trimmed.isEmpty())
        return minimum <= 0 && 0 <= maximum ? std::optional<int>(0) : std::nullopt;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        // isDigit also accepts digits of other scripts, hence the ASCII test beside it. A sign may
        // stand only in the first place: "-5" gets through the loop, while "5-", "2.5" and "12a"
        // do not.
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))))
            return std::nullopt;
    }
    bool ok = false;
    // Parsing in 64 bits lets a count too large for int be compared with the bounds instead of
    // wrapping round. A sign alone, or a number beyond 64 bits, clears ok. The cast below cannot
    // lose anything, because both bounds are ints.
    const qlonglong value = trimmed.toLongLong(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return static_cast<int>(value);
}

QString SelectTable(const QString &database, const QString &table)
{
    return QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_TABLE ") + WhereTable(database, table) +
           QLatin1Char(' ');
}

NameListing TableNames(const QString &database)
{
    return {QStringLiteral("SELECT TABLE_NAME ") + QStringLiteral("FROM KX_TABLE ") +
                QStringLiteral("WHERE DATABASE_NAME = ") + SQLLiteral(database),
            QStringLiteral("TABLE_NAME")};
}

QString FileListQuery(bool showSystemFiles)
{
    // The condition drops files without a name, and also gives the AND below something to follow.
    QString sql = QStringLiteral("SELECT FILE_NAME FROM KX_FILE WHERE FILE_NAME <> ''");
    if (!showSystemFiles) {
        // Each system file name is quoted on its own and the names are joined by commas into the
        // NOT IN list. SystemFiles must not be empty, as an empty pair of brackets is not valid in
        // standard SQL.
        QStringList quoted;
        for (const QString &file : CatalogSchema::SystemFiles())
            quoted << SQLLiteral(file);
        sql += QStringLiteral(" AND FILE_NAME NOT IN (") + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return sql + QStringLiteral(" ORDER BY FILE_NAME ASC");
}

QString CountColumnsQuery(const QString &database, const QString &table)
{
    return QStringLiteral("SELECT COUNT(*) AS COLUMN_COUNT ") + QStringLiteral("FROM KX_COLUMN ") +
           WhereTable(database, table);
}

QString CountColumns(Database &db, const QString &database, const QString &table)
{
    const Recordset rs = db.OpenRecordset(CountColumnsQuery(database, table));
    // The count is returned as text, the form Values holds it in, and a result without a row
    // counts as "0".
    return rs.EOF_() ? QStringLiteral("0") : rs.Fields(QStringLiteral("COLUMN_COUNT")).Text();
}

QString InsertTable(const Values &values, const FieldInfos &fields)
{
    // The values are listed by column name, so their order here does not matter. CheckedCount runs
    // while the list is being built and stops a bad count before BuildInsert is reached.
    const QList<QPair<QString, QString>> byColumn{{QStringLiteral("DATABASE_NAME"), values.databaseName},
                                                  {QStringLiteral("TABLE_NAME"), values.tableName},
                                                  {QStringLiteral("TABLE_TYPE"), values.tableType},
                                                  {QStringLiteral("FILE_NAME"), values.fileName},
                                                  {QStringLiteral("FILE_SPECIFICATION"), values.fileSpecification},
                                                  {QStringLiteral("NUMBER_COLUMNS"), CheckedCount(values.numberColumns)},
                                                  {QStringLiteral("CRITERIA"), values.criteria},
                                                  {QStringLiteral("REMARKS"), values.remarks},
                                                  {QStringLiteral("DISPLAY_NAME"), values.displayName}};
    QList<modDatabase::ColumnValue> row;
    // The catalog's own column list sets the order of the row. A column found in only one of the
    // two lists is left out of the INSERT without an error, so a new KX_TABLE column needs an
    // entry above to be written.
    for (const QString &column : CatalogSchema::Columns(QLatin1String(CatalogSchema::KX_TABLE)))
        for (const auto &[name, value] : byColumn)
            if (name == column)
                row.append({column, value});
    return modDatabase::BuildInsert(row, fields, QLatin1String(CatalogSchema::KX_TABLE));
}

QString UpdateTable(const Values &values)
{
    // DATABASE_NAME and TABLE_NAME serve only to find the row, so values must carry the name it is
    // stored under. A rename goes through modUpdate::UpdateTable in CommitGridRow instead.
    return QStringLiteral("UPDATE KX_TABLE SET ") + QStringLiteral("DISPLAY_NAME = ") + SQLLiteral(values.displayName) +
           QStringLiteral(", ") + QStringLiteral("TABLE_TYPE = ") + SQLLiteral(values.tableType) + QStringLiteral(", ") +
           QStringLiteral("FILE_NAME = ") + SQLLiteral(values.fileName) + QStringLiteral(", ") +
           QStringLiteral("FILE_SPECIFICATION = ") + SQLLiteral(values.fileSpecification) + QStringLiteral(", ") +
           QStringLiteral("NUMBER_COLUMNS = ") + modDatabase::SQLNumber(CheckedCount(values.numberColumns)) +
           QStringLiteral(", ") + QStringLiteral("CRITERIA = ") + SQLLiteral(values.criteria) + QStringLiteral(", ") +
           QStringLiteral("REMARKS = ") + SQLLiteral(values.remarks) + QLatin1Char(' ') +
           WhereTable(values.databaseName, values.tableName);
}

QString QualifiedTableName(const QString &database, const QString &table)
{
    // Database "SALES" and table "ORDERS" give "SALES_ORDERS". Nothing is quoted here; SampleQuery
    // adds brackets where it uses the name.
    return database + QLatin1Char('_') + table;
}

QString ColumnReference(const QString &database, const QString &table, const QString &column)
{
    return QualifiedTableName(database, table) + QLatin1Char('.') + column;
}

QString ColumnListQuery(const QString &database, const QString &table)
{
    return QStringLiteral("SELECT COLUMN_NAME ") + QStringLiteral("FROM KX_COLUMN ") +
           QStringLiteral("WHERE DATABASE_NAME = ") + SQLLiteral(database) + QStringLiteral(" AND TABLE_NAME = ") +
           SQLLiteral(table);
}

QString DefaultDatabase(const QString &dsn)
{
    const QString value = Workspace::DataSourceValue(dsn, QStringLiteral("DefaultDatabase"));
    // Keeps only the text before the first NUL character, so what follows a terminator does not
    // become part of the name. A value that begins with NUL gives an empty name, which
    // SampleTableReference treats as no default database.
    const qsizetype nul = value.indexOf(QChar(0));
    return nul < 0 ? value : value.left(nul);
}

QString SampleTableReference(const QString &defaultDatabase, const QString &database, const QString &table)
{
    // With a default database the bare table name is enough; without one the database has to be
    // part of the name.
    return defaultDatabase.isEmpty() ? QualifiedTableName(database, table) : table;
}

QString SampleColumnsQuery(const QString &database, const QString &table)
{
    return QStringLiteral("SELECT COLUMN_NAME, SQL_TYPE_NAME FROM KX_COLUMN ") +
           QStringLiteral("WHERE DATABASE_NAME = ") + SQLLiteral(database) + QLatin1Char(' ') +
           QStringLiteral("AND TABLE_NAME = ") + SQLLiteral(table) + QLatin1Char(' ') +
           QStringLiteral("ORDER BY COLUMN_NAME");
}

QString SampleLiteral(const QString &sqlTypeName, const QString &value)
{
    // The type is compared in capitals, so "varchar" and "VARCHAR" are treated alike.
    const QString type = sqlTypeName.toUpper();
    if (type == QLatin1String("CHAR") || type == QLatin1String("VARCHAR"))
        return SQLLiteral(value);
    // The # marks are what ForDataSource looks for later. A TIME value 10:30 becomes #10:30# here
    // and a time escape there.
    if (type == QLatin1String("DATE") || type == QLatin1String("TIME") || type == QLatin1String("TIMESTAMP"))
        return QLatin1Char('#') + value + QLatin1Char('#');
    return value;
}

QString SampleQuery(const QStringList &columns, const QString &tableReference,
                    const QList<SampleCondition> &conditions)
{
    const auto bracketed = [](const QString &name) { return QLatin1Char('[') + name + QLatin1Char(']'); };
    QString sql = QStringLiteral("SELECT ");
    // An empty column list selects all columns.
    if (columns.isEmpty()) {
        sql += QStringLiteral("* ");
    } else {
        QStringList names;
        for (const QString &column : columns)
            names << bracketed(column);
        sql += names.join(QStringLiteral(", ")) + QLatin1Char(' ');
    }
    sql += QStringLiteral("FROM ") + bracketed(tableReference) + QLatin1Char(' ');
    // The joiner is written before each condition, the first included, and the word WHERE is not
    // added here. The first condition's joiner must therefore supply it, and later ones the AND or
    // OR. The literal is inserted as given, so it should come ready made from SampleLiteral.
    for (const SampleCondition &condition : conditions)
        sql += condition.joiner + QLatin1Char(' ') + bracketed(condition.column) + QLatin1Char(' ') + condition.op +
               QLatin1Char(' ') + condition.literal + QLatin1Char(' ');
    return sql;
}

namespace {

// The escape of a "#...#" date, or nothing when the text between the
// marks is no date or time: a stray "#" stays as it is.
std::optional<QString> DateEscape(const QString &inner)
{
    // Tests the shape only: three groups of digits parted by a dash, slash or dot, with room for a
    // four-digit year at either end. Whether such a day exists is not checked.
    static const QRegularExpression date(QStringLiteral("^\\d{1,4}[-/.]\\d{1,2}[-/.]\\d{1,4}$"));
    // Seconds are optional, and a fraction may follow only when there are seconds: 9:05, 09:05:30
    // and 09:05:30.25 all match.
    static const QRegularExpression time(QStringLiteral("^\\d{1,2}:\\d{2}(:\\d{2}(\\.\\d+)?)?$"));
    // Skipping empty parts makes several blanks between date and time count as one, and the join
    // below puts a single blank back.
    const QStringList parts = inner.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 1 && date.match(parts[0]).hasMatch())
        return QStringLiteral("{d ") + SQLLiteral(parts[0]) + QLatin1Char('}');
    if (parts.size() == 1 && time.match(parts[0]).hasMatch())
        return QStringLiteral("{t ") + SQLLiteral(parts[0]) + QLatin1Char('}');
    // The date must come first; a time followed by a date gives no escape.
    if (parts.size() == 2 && date.match(parts[0]).hasMatch() && time.match(parts[1]).hasMatch())
        return QStringLiteral("{ts ") + SQLLiteral(parts.join(QLatin1Char(' '))) + QLatin1Char('}');
    return std::nullopt;
}

}

QString ForDataSource(const QString &query)
{
    // One pass copies the query to out, and i stands at the first character not yet copied.
    // Literals are taken whole, so a # inside apostrophes is never read as a date mark.
    QString out;
    qsizetype i = 0;
    while (i < query.size()) {
        const QChar c = query.at(i);
        if (c == QLatin1Char('\'')) {
            // A string literal, its doubled apostrophes included, goes as it is.
            qsizetype end = i + 1;
            while (end < query.size()) {
                if (query.at(end) == QLatin1Char('\'')) {
                    // Two apostrophes together are one apostrophe within the literal, so both are
                    // passed over. In 'it''s' the scan ends at the last apostrophe, not at the
                    // middle pair.
                    if (end + 1 < query.size() && query.at(end + 1) == QLatin1Char('\'')) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // A literal without a closing apostrophe leaves end at the query's size. mid then
            // copies what remains, and i moves past the end, which finishes the loop.
            out += query.mid(i, end + 1 - i);
            i = end + 1;
        } else if (c == QLatin1Char('#')) {
            const qsizetype close = query.indexOf(QLatin1Char('#'), i + 1);
            // Without a second # there is nothing to convert, and close is not used as a position.
            const std::optional<QString> escape =
                close < 0 ? std::nullopt : DateEscape(query.mid(i + 1, close - i - 1));
            if (escape) {
                out += *escape;
                i = close + 1;
            } else {
                // Copies only the opening mark, so the next # can still begin a date or time of
                // its own. In a#b #10:30# the first pair encloses "b " and is no time, but the
                // scan goes on and converts #10:30#.
                out += c;
                ++i;
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QStringList DeleteTable(const QString &database, const QString &table)
{
    const QString db = QStringLiteral("DATABASE_NAME = ") + SQLLiteral(database);
    const QString tb = QStringLiteral("TABLE_NAME = ") + SQLLiteral(table);
    // The table's row, its columns and its privileges are kept in three catalog tables, so a table
    // is gone only when all three statements have run. The conditions name the database too, which
    // spares a table of the same name elsewhere.
    return {modDatabase::BuildDelete(QStringLiteral("KX_TABLE"), db + QStringLiteral("  AND ") + tb),
            modDatabase::BuildDelete(QStringLiteral("KX_COLUMN"), db + QStringLiteral(" AND ") + tb),
            modDatabase::BuildDelete(QStringLiteral("KX_TBLPRV"), db + QStringLiteral(" AND ") + tb)};
}

// ---- The tables grid ----

QString TablesGridQuery(const QString &database)
{
    // ValidateGridCell knows these columns by position, from 0 for TABLE_NAME to 5 for
    // NUMBER_COLUMNS. Reordering the list means changing its cases as well.
    return QStringLiteral("SELECT TABLE_NAME, DISPLAY_NAME, TABLE_TYPE, FILE_NAME, FILE_SPECIFICATION, "
                          "NUMBER_COLUMNS, CRITERIA, REMARKS ") +
           QStringLiteral("FROM KX_TABLE ") + QStringLiteral("WHERE DATABASE_NAME = ") + SQLLiteral(database) +
           QLatin1Char(' ') + QStringLiteral("ORDER BY TABLE_NAME ASC");
}

QString ColumnCountRangeMessage(int minimum, int maximum)
{
    return QStringLiteral("Number of Columns is out of range.") + QStringLiteral("\r\n") +
           QStringLiteral("Please enter a value between ") + QString::number(minimum) + QStringLiteral(" and ") +
           QString::number(maximum) + QLatin1Char('.');
}

std::optional<QString> ValidateGridCell(int column, const QString &text, const QString &tableName,
                                        const QString &origTableName, const NameExists &nameExists)
{
    // The cases are positions in TablesGridQuery's column list. Those without a case, such as
    // TABLE_TYPE at 2 and the last two, accept any text.
    switch (column) {
    case 0:
        // A name of blanks alone would be a key no one can tell from none.
        if (text.trimmed().isEmpty())
            return QStringLiteral("Table Name cannot be blank");
        // A new row has no original name and is always looked up; an existing one only when its
        // name differs by exact case.
        if ((origTableName.isEmpty() || origTableName != text) && nameExists(text))
            return QStringLiteral("This Database already contains a Table called '") + text + QLatin1Char('\'');
        return std::nullopt;
    case 1:
        // While the table name is still empty there is nothing to compare with, so the display
        // name is let through.
        if (!text.isEmpty() && !tableName.isEmpty() && text.toUpper() != tableName.toUpper())
            return QStringLiteral("The Display Name (if used) MUST exactly match the Table Name (exclusive of case).");
        return std::nullopt;
    case 3:
        if (text.isEmpty())
            return QStringLiteral("Please select a File Name from the dropdown list");
        return std::nullopt;
    case 4:
        if (text.isEmpty())
            return QStringLiteral("File Specification cannot be blank");
        return std::nullopt;
    case 5:
        // The blank test is needed because ColumnCount can read a blank text as 0. The grid wants
        // the number written out.
        if (text.trimmed().isEmpty() || !ColumnCount(text))
            return ColumnCountRangeMessage();
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

QString GridInsertTable(const Values &values)
{
    // The values are listed in the order of the columns named here, which differs from the order
    // in TablesGridQuery. The count is checked before it is written without quotes.
    return QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, DISPLAY_NAME, TABLE_TYPE, FILE_NAME, "
                          "FILE_SPECIFICATION, NUMBER_COLUMNS, CRITERIA, REMARKS) VALUES (") +
           QStringList{SQLLiteral(values.databaseName), SQLLiteral(values.tableName), SQLLiteral(values.displayName),
                       SQLLiteral(values.tableType), SQLLiteral(values.fileName), SQLLiteral(values.fileSpecification),
                       modDatabase::SQLBareNumber(CheckedCount(values.numberColumns)), SQLLiteral(values.criteria),
                       SQLLiteral(values.remarks)}
               .join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

Values BlankGridRow()
{
    // The type is preset because ValidateGridCell has no check for it, and the count because a
    // blank one would be refused.
    Values row;
    row.tableType = QStringLiteral("TABLE");
    row.numberColumns = QStringLiteral("0");
    return row;
}

bool CommitGridRow(Database &db, const QString &dsn, const Values &values, const QString &origTableName,
                   bool keyChanged, const QString &routine)
{
    const bool newRow = origTableName.isEmpty();
    Values checked = values;
    // CheckedCount raises its error here, before anything is read or written. The number is then
    // written afresh from the parsed value, so " +007 " is stored as "7".
    checked.numberColumns = QString::number(ColumnCount(CheckedCount(values.numberColumns)).value_or(0));
    // After a rename the row is found under its new name.
    Values stored = checked;
    // Without a rename the UPDATE has to look for the original name, whatever the name cell holds.
    if (!keyChanged)
        stored.tableName = origTableName;
    // The keys of the table's columns and privileges are read before the
    // row's change opens its transaction, where a data source may hold every
    // one of them at once.
    std::optional<RenameBordersAhead> ahead;
    // Only a rename of an existing row has dependent keys to move. ahead is declared outside this
    // block so that it lives until CommitRow has returned.
    if (keyChanged && !newRow)
        ahead.emplace(db, modUpdate::TableBatches(values.databaseName, origTableName));
    // CommitRow receives all three kinds of write together with the flags that tell them apart.
    // The INSERT is empty for an existing row and the UPDATE is empty for a new one. The rename is
    // passed as a function, so it does not run while the arguments are being built.
    return DatabaseSql::CommitRow(
        db, routine, newRow, newRow ? GridInsertTable(checked) : QString(), keyChanged,
        [&] {
            // The database is passed as both the old and the new one, because a grid row can
            // change its table name but not its database.
            return modUpdate::UpdateTable(dsn, values.databaseName, values.databaseName, origTableName,
                                          values.tableName);
        },
        newRow ? QString() : UpdateTable(stored));
}

}
