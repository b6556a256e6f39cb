/*
 * Checks the lines of a catalog text one at a time and gives back errors, warnings and notes for
 * each. ValidateRecord first turns away a record that cannot be read or stored, then hands it to
 * the check for its kind. The checks share keys_: they look up there what a line refers to and
 * whether its own key is taken, and enter what the line defines. So the order of lines matters: a
 * file goes before its fields, a database and a file before a table, a table before its columns,
 * and a user before the privileges.
 */
#include "core/interchange/CatalogChecker.h"

#include "core/CLOCDTs.h"
#include "core/CSQLDTs.h"
#include "core/CatalogNames.h"
#include "core/CatalogSchema.h"
#include "core/dao/Database.h"
#include "core/errors/PasswordMask.h"
#include "core/modDatabase.h"

#include <algorithm>

using CatalogText::IsValidWholeNumber;
using CatalogText::Report;
using Origin = CatalogKeySet::Origin;

namespace {

QString Quoted(const QString &text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }
QString Col(int k) { return QStringLiteral(" (Col %1)").arg(k); }
// "Invalid <what> '<value k>' (Col k)"
QString Invalid(const char *what, const QString &value, int k)
{
    return QStringLiteral("Invalid ") + QLatin1String(what) + QLatin1Char(' ') + Quoted(value) + Col(k);
}

// The first value k (from 2) that holds a NUL in a name that makes a row's
// key or points at one; 0 when none does. Other text keeps its bytes,
// NULs too.
int FirstNameWithNul(const CatalogText::Record &record)
{
    const QStringList &columns = record.FindBlock()->columns;
    // Value 1 is the line ID, so value k belongs to column k - 2: a block of three columns has its
    // values at 2 to 4. The smaller of the two counts keeps both lists within bounds when a line
    // has too few or too many values.
    for (int k = 2; k <= std::min(record.Count(), static_cast<int>(columns.size()) + 1); ++k) {
        if (CatalogText::NameColumns().contains(columns.at(k - 2)) && record.Value(k).contains(QChar(u'\0')))
            return k;
    }
    return 0;
}

}

// One line under check: its values (value 1 the line ID) and its findings.
struct CatalogChecker::Line {
    CatalogText::Record record;
    QString kind;
    QList<Report> reports;

    QString V(int k) const { return record.Value(k); }
    int N() const { return record.Count(); }
    void Upper(std::initializer_list<int> ks)
    {
        // Positions count from 1, and one past the end of a short line is passed over. Only the
        // record under check changes, not the copy that ValidateRecord has given to its caller.
        for (int k : ks) {
            if (k <= record.Count())
                record.values[k - 1] = CatalogNames::UpperCased(record.values[k - 1]);
        }
    }
    // The line number comes from the record, so record has to be set before the first report is
    // made.
    void Error(const QString &text) { reports << Report{Report::Error, record.lineNo, kind, text}; }
    void Warning(const QString &text) { reports << Report{Report::Warning, record.lineNo, kind, text}; }
    void Note(const QString &text) { reports << Report{Report::Info, record.lineNo, kind, text}; }
    // The error of a key found in set: its text names the catalog or the
    // file, whichever defined the key first. before gives the text ahead of
    // that name, and is asked for only when the key is found.
    template <typename Before>
    bool Duplicate(const CatalogKeySet &set, CatalogKeySet::Names key, Before before, int column)
    {
        return Duplicated(set.Find(key), before, column);
    }
    // The same for a key entered at once (CatalogKeySet::Enter): origin is
    // where it came from before.
    template <typename Before>
    bool Duplicated(Origin origin, Before before, int column)
    {
        if (origin == Origin::None)
            return false;
        // For a file line that repeats an earlier one this gives, for example, "'ORDERS' already
        // defined in CSV (Col 2)".
        Error(before() + (origin == Origin::Catalog ? QStringLiteral("Catalog") : QStringLiteral("CSV")) + Col(column));
        return true;
    }
    // The message of a failed check is written only when the check fails:
    // nearly every value passes.
    bool InRange(int k, double min, double max, const char *what)
    {
        // Returns false after reporting, so that calls chained with || stop at the first bad value
        // and a line gets one range error at most.
        if (IsValidWholeNumber(V(k), min, max))
            return true;
        Error(Invalid(what, V(k), k));
        return false;
    }
    // "Invalid <what> flag (Col k)", the value left out.
    bool Flag(int k, const char *what)
    {
        if (IsValidWholeNumber(V(k), 0, 1))
            return true;
        Error(QStringLiteral("Invalid ") + QLatin1String(what) + QStringLiteral(" flag") + Col(k));
        return false;
    }
};

CatalogChecker::CatalogChecker(CatalogKeys &keys, const CLOCDTs &localTypes, const CSQLDTs &sqlTypes,
                               DriverCheck isValidDriverName)
    : keys_(keys), localTypes_(localTypes), sqlTypes_(sqlTypes), isValidDriverName_(std::move(isValidDriverName))
{
}

// An empty line gives no reports and leaves completed as it was.
QList<Report> CatalogChecker::ValidateLine(int lineNo, QStringView text, CatalogText::Record *completed)
{
    if (text.isEmpty())
        return {};
    return ValidateRecord(CatalogText::ParseLine(lineNo, text), completed);
}

// The steps go from the coarsest fault to the finest, and each error here ends the work on the
// line, so the check for the kind sees only a closed record of a known kind, with no NUL in its
// names and no value too long. completed is written only once the kind is known; it is then filled
// even if a later step finds an error, so the caller has to look at the reports as well.
QList<Report> CatalogChecker::ValidateRecord(CatalogText::Record record, CatalogText::Record *completed)
{
    if (record.values.isEmpty())
        return {};
    Line line;
    line.kind = record.Kind();
    if (record.unterminated) {
        // Set before the error is made, which takes its line number from here.
        line.record = record;
        line.Error(QStringLiteral("Quoted value not closed") + Col(record.Count()));
        return line.reports;
    }
    // What follows relies on this test: FirstNameWithNul and the width error use the block without
    // asking again whether there is one.
    if (!record.FindBlock()) {
        line.record = record;
        // An unknown ID is often a whole line cut by something but commas.
        line.Error(QStringLiteral("Unknow line ID ") + Quoted(MaskPasswords(MaskCatalogTextLine(record.Value(1)))));
        return line.reports;
    }
    // This assignment replaces the whole list, so it has to come before any report that Line adds
    // itself.
    line.reports = CatalogText::Complete(record, &localTypes_);
    // Copied before the record is moved away and before the checks raise letters to upper case:
    // the caller gets the values in the case they have here.
    if (completed)
        *completed = record;
    line.record = std::move(record);
    // A name holding a NUL would reach the catalog as bytes, which stand
    // apart from the same name as text: the catalog would hold it twice.
    // Every box refuses it as a control character.
    if (const int k = FirstNameWithNul(line.record)) {
        line.Error(QStringLiteral("NUL character in the value of %1").arg(line.record.FindBlock()->columns.value(k - 2)) +
                   Col(k));
        return line.reports;
    }
    // As with the NUL test, k is the position of the value in the line, 0 when there is nothing to
    // report, and column k - 2 gives its name.
    if (const int k = widths_.FirstTooLong(line.record)) {
        const CatalogText::Block &block = *line.record.FindBlock();
        line.Error(QStringLiteral("Value longer than the %1 characters of %2")
                       .arg(widths_.Width(block, k))
                       .arg(block.columns.value(k - 2)) +
                   Col(k));
        return line.reports;
    }
    // Every kind that FindBlock knows needs an entry here: for a missing one value() gives a null
    // method pointer, and the call below would go through it.
    static const QHash<QString, void (CatalogChecker::*)(Line &)> checks{
        {QStringLiteral("FILE"), &CatalogChecker::CheckFile},
        {QStringLiteral("FIELD"), &CatalogChecker::CheckField},
        {QStringLiteral("DB"), &CatalogChecker::CheckDatabase},
        {QStringLiteral("TABLE"), &CatalogChecker::CheckTable},
        {QStringLiteral("COLUMN"), &CatalogChecker::CheckColumn},
        {QStringLiteral("USER"), &CatalogChecker::CheckUser},
        {QStringLiteral("DBPRV"), &CatalogChecker::CheckDatabasePrivilege},
        {QStringLiteral("TBLPRV"), &CatalogChecker::CheckTablePrivilege},
    };
    (this->*checks.value(line.kind))(line);
    return line.reports;
}

// The comparison is exact, letter case included. CheckField raises the name to upper case before
// it asks, so a type listed with small letters would not be found.
bool CatalogChecker::IsValidLOCDT(const QString &name) const
{
    for (const CLOCDT &type : localTypes_) {
        if (type.LOCAL_TYPE_NAME == name)
            return true;
    }
    return false;
}

// Exact as in IsValidLOCDT; CheckColumn raises the name to upper case first.
bool CatalogChecker::IsValidSQLDT(const QString &name) const
{
    for (const CSQLDT &type : sqlTypes_) {
        if (type.SQL_TYPE_NAME == name)
            return true;
    }
    return false;
}

// The driver is known if the query gives at least one row, that is, if the recordset does not
// stand at its end right after opening. The name goes through SQLQuote because it is placed
// between apostrophes in the statement.
bool CatalogChecker::IsValidDriverName(Database &db, const QString &name)
{
    return !db.OpenRecordset(QStringLiteral("SELECT DRIVER_NAME ") + QStringLiteral("FROM KX_DRIVER ") +
                             QStringLiteral("WHERE DRIVER_NAME = '") + modDatabase::SQLQuote(name) +
                             QLatin1Char('\''))
                .EOF_();
}

// The key is entered only after the last check. A file line with an error therefore defines
// nothing, and the field and table lines that name it report it as not defined, unless the key was
// there before.
void CatalogChecker::CheckFile(Line &l)
{
    if (l.N() < 5)
        return l.Error(QStringLiteral("Insufficient information to describe a File"));
    l.Upper({2, 3, 4});
    if (l.Duplicate(
            keys_.FileKeys, {l.V(2)}, [&] { return Quoted(l.V(2)) + QStringLiteral(" already defined in "); }, 2))
        return;
    static const QStringList organisations{"INDEXED", "RELATIVE", "SEQUENTIAL"};
    if (!organisations.contains(l.V(3)))
        return l.Error(Invalid("File Organisation", l.V(3), 3));
    static const QStringList recordTypes{"FIXED", "VARIABLE"};
    if (!recordTypes.contains(l.V(4)))
        return l.Error(Invalid("Record Type", l.V(4), 4));
    // Both bounds are allowed, here and in the other ranges: 0 and 65535 pass, 65536 does not.
    if (!l.InRange(5, 0, 65535, "Record Size"))
        return;
    keys_.FileKeys.Add({l.V(2)}, Origin::File);
    l.Note(l.V(2));
}

// A field is known by file and field name together, so the same field name may stand in several
// files. The file has to be in the keys already, from the catalog or from an earlier line.
void CatalogChecker::CheckField(Line &l)
{
    if (l.N() < 11)
        return l.Error(QStringLiteral("Insufficient information to describe a Field"));
    l.Upper({2, 3, 4});
    if (!keys_.FileKeys.Exists({l.V(2)}))
        return l.Error(QStringLiteral("File ") + Quoted(l.V(2)) + QStringLiteral(" is not defined") + Col(2));
    const QString field = l.V(2) + QLatin1Char('.') + l.V(3);
    if (l.Duplicate(keys_.FieldKeys, {l.V(2), l.V(3)},
                    [&] { return Quoted(field) + QStringLiteral(" is already defined in "); }, 3))
        return;
    if (!IsValidLOCDT(l.V(4)))
        return l.Error(Invalid("Local Type Name", l.V(4), 4));
    // Scale is the one value here that may be negative, down to -10. The chain stops at the first
    // value out of range, and the field is then not entered.
    if (!l.InRange(5, 0, 65535, "Offset") ||
        !l.InRange(6, 0, 65535, "Length") ||
        !l.InRange(7, 0, 65535, "Precision") ||
        !l.InRange(8, -10, 65535, "Scale") ||
        !l.InRange(9, 0, 2, "Encrypted Flag"))
        return;
    keys_.FieldKeys.Add({l.V(2), l.V(3)}, Origin::File);
    l.Note(field);
}

void CatalogChecker::CheckDatabase(Line &l)
{
    if (l.N() < 6)
        return l.Error(QStringLiteral("Insufficient information to describe a Database"));
    l.Upper({2, 4});
    if (l.Duplicate(keys_.DatabaseKeys, {l.V(2)},
                    [&] { return Quoted(l.V(2)) + QStringLiteral(" is already defined in "); }, 2))
        return;
    // Without a driver check every database line that gets this far is refused, as no driver can
    // be confirmed.
    if (!isValidDriverName_ || !isValidDriverName_(l.V(4)))
        return l.Error(Invalid("Driver Name", l.V(4), 4));
    // Value 2 is in upper case by now, so the two names may differ in case only: "Sales" passes
    // for SALES, "Sales 2" does not. An empty display name is accepted.
    if (!l.V(6).isEmpty() && CatalogNames::UpperCased(l.V(6)) != l.V(2))
        return l.Error(QStringLiteral("Display Name must match Database Name"));
    keys_.DatabaseKeys.Add({l.V(2)}, Origin::File);
    l.Note(l.V(2));
}

// Database and file are looked up before the table's own key, so a table is entered only when both
// are known.
void CatalogChecker::CheckTable(Line &l)
{
    if (l.N() < 8)
        return l.Error(QStringLiteral("Insufficient information to describe a Table"));
    l.Upper({2, 3, 4, 5});
    if (!keys_.DatabaseKeys.Exists({l.V(2)}))
        return l.Error(QStringLiteral("Database ") + Quoted(l.V(2)) + QStringLiteral(" does not exist") + Col(2));
    // A table without a type is still a table the file defines: it is
    // checked and entered like any other, so that its columns find it.
    if (l.V(4).isEmpty())
        l.Warning(QStringLiteral("Table Type not set") + Col(4));
    if (!keys_.FileKeys.Exists({l.V(5)}))
        return l.Error(QStringLiteral("File ") + Quoted(l.V(5)) + QStringLiteral(" is not defined") + Col(5));
    const QString database = l.V(2);
    const QString table = l.V(3);
    const QString name = database + QLatin1Char('_') + table;
    // A duplicate is reported but does not end the check, unlike in CheckFile: the line still goes
    // on to TableFiles below.
    if (!l.Duplicate(
            keys_.TableKeys, {database, table},
            [&] { return Quoted(name) + QStringLiteral(" is already defined in "); }, 3)) {
        keys_.TableKeys.Add({database, table}, Origin::File);
        l.Note(name);
    }
    // CheckColumn reads the table's file from here to know in which file a column's field has to
    // exist.
    keys_.TableFiles.Add({database, table}, Origin::File, l.V(5));
}

// A column joins three things that must be known by now: its database, its table, and through the
// table's file the field it maps. The steps follow that chain, since the field can only be looked
// up once the file of the table is found.
void CatalogChecker::CheckColumn(Line &l)
{
    if (l.N() < 12)
        return l.Error(QStringLiteral("Insufficient information to describe a Column"));
    l.Upper({2, 3, 4, 5, 6});
    const QString database = l.V(2);
    const QString tableName = l.V(3);
    if (!keys_.DatabaseKeys.Exists({database}))
        return l.Error(QStringLiteral("Database ") + Quoted(database) + QStringLiteral(" does not exist") + Col(2));
    if (!keys_.TableKeys.Exists({database, tableName}))
        return l.Error(QStringLiteral("Table ") + Quoted(tableName) + QStringLiteral(" does not exist") + Col(3));
    if (!keys_.TableFiles.Exists({database, tableName}))
        return l.Error(QStringLiteral("Reference to ") + tableName +
                       QStringLiteral(" has not been defined in catalog"));
    // A special column that maps no field is no reference to a field.
    const bool mapsField = !l.V(5).isEmpty() || !CatalogText::IsValidNumeric(l.V(12), 1, 8);
    // With an empty value 5, a column of type 3 skips this lookup, while one of type 0 still maps
    // a field and is looked up under the empty name. The file part of the key comes from the
    // table, as the column line does not name it.
    if (mapsField && !keys_.FieldKeys.Exists({keys_.TableFiles.Value({database, tableName}), l.V(5)}))
        return l.Error(QStringLiteral("Field ") + Quoted(l.V(5)) + QStringLiteral(" does not exist") + Col(5));
    if (!IsValidSQLDT(l.V(6)))
        return l.Error(QStringLiteral("SQL Type Name Invalid ") + Quoted(l.V(6)) + Col(6));
    if (!l.InRange(7, 0, 65535, "Length") ||
        !l.InRange(8, 0, 1, "Updatable flag") ||
        !l.InRange(9, 0, 1, "Visible flag") ||
        !l.InRange(12, 0, 8, "Column Type"))
        return;
    const double type = l.V(12).toDouble();
    // Types 1 to 7 each prescribe the column's name, which is compared with value 4 in upper case.
    // An ordinary column of type 0 passes by both branches.
    if (type >= 1 && type <= 7 && type == static_cast<int>(type)) {
        const QString word = CatalogSchema::SpecialColumnName(static_cast<int>(type));
        if (l.V(4) != word)
            return l.Error(QStringLiteral("Invalid Column Name - Column Type indicates ") + word);
    } else if (type == CatalogSchema::ColumnType::RelativeIndex) {
        l.Upper({11});
        // Value 11 names another column of the same table. That column has to be entered first, so
        // its line must come before this one; the line's own key is not entered until further
        // down.
        if (!keys_.ColumnKeys.Exists({l.V(2), l.V(3), l.V(11)}))
            return l.Error(QStringLiteral("Column ") + Quoted(l.V(11)) + QStringLiteral(" undefined") + Col(11));
    }
    const QString name = l.V(2) + QLatin1Char('_') + l.V(3) + QLatin1Char('.') + l.V(4);
    // A duplicate is reported and the line still enters its keys, where the
    // first entry stays: one lookup does both.
    l.Duplicated(keys_.ColumnKeys.Enter({l.V(2), l.V(3), l.V(4)}, Origin::File),
                 [&] { return Quoted(name) + QStringLiteral(" is already defined in "); }, 4);
    // Within one table a field may be mapped once. Columns that map no field are left out: they
    // all have an empty value 5, so the second one would be reported as a duplicate of the first.
    if (mapsField)
        l.Duplicated(keys_.MappedFieldKeys.Enter({l.V(2), l.V(3), l.V(5)}, Origin::File),
                     [&] { return Quoted(l.V(5)) + QStringLiteral(" is already mapped in "); }, 5);
    l.Note(name);
}

void CatalogChecker::CheckUser(Line &l)
{
    // The count has to match exactly, here and for the two privilege kinds; the other kinds set
    // only a least number and let further values pass.
    if (l.N() != 3)
        return l.Error(QStringLiteral("Insufficient information to describe a User"));
    l.Upper({2, 3});
    // Tested after the name is raised to upper case, so that no spelling in small letters gets by.
    if (l.V(2) == QLatin1String(CatalogSchema::AdminUser))
        return l.Error(QStringLiteral("ADMIN cannot be imported"));
    if (l.Duplicate(
            keys_.UserKeys, {l.V(2)}, [&] { return Quoted(l.V(2)) + QStringLiteral(" is already defined in "); }, 2))
        return;
    // Only a warning: the user is still entered, and privilege lines that follow find the name.
    if (l.V(3).isEmpty())
        l.Warning(QStringLiteral("Password is blank"));
    keys_.UserKeys.Add({l.V(2)}, Origin::File);
    l.Note(l.V(2));
}

// The key is user and database together, so a user may have one such line for each database. It is
// entered last, after the flags and the security level have passed.
void CatalogChecker::CheckDatabasePrivilege(Line &l)
{
    if (l.N() != 10)
        return l.Error(QStringLiteral("Insufficient information to describe a Database Privilege"));
    l.Upper({2, 3, 4, 5, 10});
    if (!keys_.UserKeys.Exists({l.V(2)}))
        return l.Error(QStringLiteral("User ") + Quoted(l.V(2)) + QStringLiteral(" does not exist") + Col(2));
    if (l.Duplicate(keys_.DbPrivKeys, {l.V(2), l.V(3)},
                    [&] {
                        return QStringLiteral("'User ") + Quoted(l.V(2)) + QStringLiteral(", Database ") +
                               Quoted(l.V(3)) + QStringLiteral(" privileges already defined in ");
                    },
                    2))
        return;
    if (l.V(5).isEmpty())
        l.Warning(QStringLiteral("Database Password is blank"));
    if (!l.Flag(6, "Allow Select") ||
        !l.Flag(7, "Allow Insert") ||
        !l.Flag(8, "Allow Update") ||
        !l.Flag(9, "Allow Delete"))
        return;
    // The level was raised to upper case above, so "table" is accepted as well as "TABLE".
    if (l.V(10) != QLatin1String("DATABASE") && l.V(10) != QLatin1String("TABLE"))
        return l.Error(QStringLiteral("Invalid Security Level") + Col(10));
    keys_.DbPrivKeys.Add({l.V(2), l.V(3)}, Origin::File);
}

// User, database and table all have to be known before the flags are looked at. The table is
// looked up by database and name as two parts; the joined form, such as SALES_ORDERS, is only for
// the messages.
void CatalogChecker::CheckTablePrivilege(Line &l)
{
    if (l.N() != 8)
        return l.Error(QStringLiteral("Insufficient information to describe a Table Privilege"));
    l.Upper({2, 3, 4});
    if (!keys_.UserKeys.Exists({l.V(2)}))
        return l.Error(QStringLiteral("User ") + Quoted(l.V(2)) + QStringLiteral(" does not exist") + Col(2));
    if (!keys_.DatabaseKeys.Exists({l.V(3)}))
        return l.Error(QStringLiteral("Database ") + Quoted(l.V(3)) + QStringLiteral(" does not exist") + Col(3));
    const QString table = l.V(3) + QLatin1Char('_') + l.V(4);
    if (!keys_.TableKeys.Exists({l.V(3), l.V(4)}))
        return l.Error(QStringLiteral("Table ") + Quoted(table) + QStringLiteral(" does not exist") + Col(4));
    if (!l.Flag(5, "Allow Select") ||
        !l.Flag(6, "Allow Insert") ||
        !l.Flag(7, "Allow Update") ||
        !l.Flag(8, "Allow Delete"))
        return;
    // Here the duplicate test comes after the flags, so a repeated line with a bad flag reports
    // the flag and not the repetition. The key has three parts: one line for each user and table
    // of a database.
    if (l.Duplicate(keys_.TblPrivKeys, {l.V(2), l.V(3), l.V(4)},
                    [&] {
                        return QStringLiteral("'User ") + Quoted(l.V(2)) + QStringLiteral(", Table ") + Quoted(table) +
                               QStringLiteral(" privileges already defined in ");
                    },
                    2))
        return;
    keys_.TblPrivKeys.Add({l.V(2), l.V(3), l.V(4)}, Origin::File);
    l.Note(l.V(2) + QLatin1Char(' ') + table);
}
