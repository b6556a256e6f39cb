/*
 * Shows the stored columns of one table in an editable grid and writes changed rows back to the
 * catalog. Display fills the editors' lists and the grid, then turns stored codes into the texts
 * the user sees; RowValues turns those texts back into codes when a row is committed. CellRule
 * judges cells against the key captured from the stored row, and CommitRow uses the same key to
 * address that row. An empty captured number marks a new row, so the capture has to precede
 * editing and be cleared for a blank row.
 */
#include "editors/columns/frmColumns.h"

#include "core/CatalogSchema.h"
#include "core/Connections.h"
#include "core/catalog/FieldSql.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "core/modDatabase.h"
#include "editors/common/DropdownLists.h"
#include "editors/common/TreeSync.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/panes/FlexGrid.h"
#include "shell/panes/ctlTextLookup.h"
#include "shell/panes/modGrid.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The values are grid column positions, and several methods rely on their order: Nullable to
// Searchable (8 to 15) is walked as one run, Nullable to CaseSensitive (8 to 14) share one editor,
// and Remarks (19) must stay last because BlankRow takes its size from it.
enum Column {
    ColumnNumber = 0,
    ColumnName,
    DisplayName,
    FieldName,
    SqlTypeName,
    Length,
    Precision,
    Scale,
    Nullable,
    UnsignedAttribute,
    Updatable,
    Visible,
    Money,
    AutoIncrement,
    CaseSensitive,
    Searchable,
    Radix,
    SetFileParameter,
    DefaultValue,
    Remarks
};

// MaxSize bounds Length, Precision and Scale. MaxWord bounds Radix and SetFileParameter, and in
// both signs the codes that ShowCodesAsTexts accepts.
constexpr int MaxSize = 32767;
constexpr int MaxWord = 65535;
const QString CRLF = QStringLiteral("\r\n");

// A number cell counts only as a whole number within the bounds.
std::optional<int> Whole(const QString &text, int low, int high) { return FieldSql::WholeNumber(text, low, high); }

// The caller passes the upper bound to name, which for Length and Precision is the SQL type's own
// limit: with 10 the second line reads "Please enter a value between 0 and 10."
QString OutOfRange(const QString &what, int high)
{
    return what + QStringLiteral(" is out of range.") + CRLF + QStringLiteral("Please enter a value between 0 and ") +
           QString::number(high) + QLatin1Char('.');
}

}

frmColumns::frmColumns(QWidget *parent) : GridPane(QStringLiteral("frmColumns"), parent)
{
    // The combo numbers are fixed: EditorFor, PopulateCombos and cboCell_Change address them as 0
    // for fields, 1 for SQL types, 2 for No/Yes and 3 for searchability. The first two start empty
    // because their lists depend on the data source and table shown.
    AddComboEditor(0, {});
    AddComboEditor(1, {});
    AddComboEditor(2, {QStringLiteral("No"), QStringLiteral("Yes")});
    AddComboEditor(3, ColumnSql::SearchabilityTexts());
    connect(AddLookupEditor(0), &ctlTextLookup::ButtonClick, this, &frmColumns::ctlLUCell_ButtonClick);
}

void frmColumns::Register()
{
    PaneRegistry::Register<frmColumns>(QStringLiteral("frmColumns"),
                                       {.displayValues = 3, .editValues = -1, .toolbar = QStringLiteral("tbrColumns")});
}

int frmColumns::Display(const QStringList &values)
{
    // A missing value reads as empty text, so the title can be built even from a short list, which
    // is then refused with -1 before the pane's own fields change.
    const QString database = values.value(1);
    const QString table = values.value(2);
    const QString title = database + QLatin1Char('.') + table + QStringLiteral(" - Columns");
    if (values.size() < 3) {
        SetTitle(title);
        return -1;
    }
    // The names are stored first because PopulateCombos works from them, and readOnly_ is settled
    // before RefillFrom receives its opposite. Dropping tableFields_ keeps descriptions read for
    // an earlier grid from being used for this one.
    return DisplayGrid(title, values.value(0), [&](Database &db) {
        database_ = database;
        table_ = table;
        tableFields_.reset();
        PopulateCombos();
        readOnly_ = database == QLatin1String(CatalogSchema::SystemDatabase);
        // The grid's query selects KX_COLUMN columns by name: its own column
        // descriptions serve the key filter without a second read of the table.
        RefillFrom(db, ColumnSql::GridQuery(database_, table_), !readOnly_, [&] { ShowCodesAsTexts(); });
    });
}

// A flag or searchability left Null in the catalog shows empty and is
// written as 0 when its row is committed.
void frmColumns::ShowCodesAsTexts()
{
    for (int row = 1; row < grd()->Rows(); ++row) {
        // Updatable and Visible lie inside this run and are converted too. A cell that already
        // holds a text such as "Yes" is no whole number, so a second pass leaves it alone.
        for (int col = Nullable; col <= Searchable; ++col) {
            const QString stored = grd()->TextMatrix(row, col);
            const std::optional<int> code = Whole(stored, -MaxWord, MaxWord);
            if (!code)
                continue;
            grd()->SetTextMatrix(row, col, col == Searchable ? ColumnSql::SearchabilityText(*code) : modGrid::YesNo(*code));
        }
    }
}

void frmColumns::PopulateCombos()
{
    const QString routine = Routine("PopulateCombos");
    ProcedureScope scope(routine);
    StandardHandler::RunStep(routine, [&] {
        QStringList types;
        for (const CSQLDT &type : Source()->SQLDTs())
            types << type.SQL_TYPE_NAME;
        DropdownLists::Replace(cboCell(1), types, QString());
        // The fields on offer belong to the record file behind the table, so that file is looked
        // up before its field list can be asked for. The types need no query, as the connection
        // already holds them.
        const QString file = modDatabase::GetTableFile(Db(), database_, table_);
        DropdownLists::Refill(cboCell(0), Db(), ColumnSql::FieldListQuery(file));
    });
}

// ---- Up ----

void frmColumns::tbr_ButtonClick(QAction *button)
{
    // Whichever button was pressed, the pane goes up to its table: the tree node is selected
    // first, then the table's pane is displayed if there is a router.
    Q_UNUSED(button);
    ProcedureScope scope(Routine("tbr_ButtonClick"));
    TreeSync::Select(TableKey());
    if (Router())
        Router()->PaneDisplay(QStringLiteral("frmTable"), {Dsn(), database_, table_});
}

QToolBar *frmColumns::PaneToolbar() const
{
    return Router() ? Router()->Toolbar(QStringLiteral("tbrColumns")) : nullptr;
}

// ---- Editors ----

QWidget *frmColumns::EditorFor(int col) const
{
    switch (col) {
    case ColumnNumber:
        return ctlLUCell(0);
    case FieldName:
        return cboCell(0);
    case SqlTypeName:
        return cboCell(1);
    case Searchable:
        return cboCell(3);
    default:
        // Searchable has its own case above, so this range covers only the seven flags, Updatable
        // and Visible among them. Whatever remains is typed into the plain text box.
        if (col >= Nullable && col <= CaseSensitive)
            return cboCell(2);
        return txtCell();
    }
}

bool frmColumns::RowReadOnly(int row) const
{
    // Editing is barred for the whole grid or for none of it: readOnly_ is set when the system
    // database is displayed.
    Q_UNUSED(row);
    return readOnly_;
}

bool frmColumns::IsTypedColumn(int col)
{
    // Scale, Updatable and Visible are left out, so they stay editable whatever the type. The list
    // must match the cells cboCell_Change fills; a cell refused here but not filled there could
    // not be given a value under a governing type.
    switch (col) {
    case Length:
    case Precision:
    case Nullable:
    case UnsignedAttribute:
    case Money:
    case AutoIncrement:
    case CaseSensitive:
    case Searchable:
    case Radix:
        return true;
    default:
        return false;
    }
}

// An empty type counts as governing: the user picks the type first.
bool frmColumns::ColumnRefused(int col) const
{
    // The test looks for capital CHAR anywhere in the type name of the current row: VARCHAR leaves
    // Length open, while INTEGER or an empty type shuts it.
    return IsTypedColumn(col) && !grd()->TextMatrix(grd()->Row(), SqlTypeName).contains(QLatin1String("CHAR"));
}

void frmColumns::CellWritten(int row, int col)
{
    Q_UNUSED(row);
    // The flag is not taken back when the old text is restored; it holds until ClearCapturedKey
    // resets it.
    if (col == ColumnName || col == FieldName)
        nameOrFieldChanged_ = true;
}

void frmColumns::CaptureKey(int row)
{
    // These are the stored values, not the edited ones. CellRule compares against them to skip
    // needless lookups, and CommitRow passes the number and name on to identify the stored row
    // even after the user has changed both.
    origColumnNumber_ = grd()->TextMatrix(row, ColumnNumber);
    origColumnName_ = grd()->TextMatrix(row, ColumnName);
    origFieldName_ = grd()->TextMatrix(row, FieldName);
}

void frmColumns::ClearCapturedKey()
{
    // With the number empty, NewRow answers true and CellRule treats number, name and field as
    // changed.
    origColumnNumber_.clear();
    origColumnName_.clear();
    origFieldName_.clear();
    nameOrFieldChanged_ = false;
}

// A type the user chose puts its values straight into the row's cells;
// they reach the catalog with the row's commit. Opening the type's editor
// over a stored row chooses nothing, so the row keeps its own values. A
// type the catalog lacks writes nothing.
void frmColumns::cboCell_Change(int index)
{
    // Only the type combo matters here, and the row must be a data row: row 0 and positions past
    // the end are left alone.
    if (index != 1 || EditRow() <= 0 || EditRow() >= grd()->Rows())
        return;
    const QString name = cboCell(1)->currentText();
    CConnection *connection = Source();
    // The type must be known to the connection before Item is asked for it, since the name comes
    // from the text now in the combo.
    if (!ColumnSql::TypeGovernsValues(name) || !connection || !connection->SQLDTs().Contains(name))
        return;
    const CSQLDT &type = connection->SQLDTs().Item(name);
    const int row = EditRow();
    // Nine cells are filled, the same nine that IsTypedColumn names. Flags and searchability are
    // written as texts, because RowValues expects texts and converts them back.
    grd()->SetTextMatrix(row, Length, QString::number(type.Length));
    grd()->SetTextMatrix(row, Precision, QString::number(type.PRECISION));
    grd()->SetTextMatrix(row, Nullable, modGrid::YesNo(type.NULLABLE));
    grd()->SetTextMatrix(row, UnsignedAttribute, modGrid::YesNo(type.UNSIGNED_ATTRIBUTE));
    grd()->SetTextMatrix(row, Money, modGrid::YesNo(type.MONEY));
    grd()->SetTextMatrix(row, AutoIncrement, modGrid::YesNo(type.AUTO_INCREMENT));
    grd()->SetTextMatrix(row, CaseSensitive, modGrid::YesNo(type.CASE_SENSITIVE));
    grd()->SetTextMatrix(row, Searchable, ColumnSql::SearchabilityText(type.SEARCHABLE));
    grd()->SetTextMatrix(row, Radix, QString::number(type.RADIX));
}

void frmColumns::ctlLUCell_ButtonClick()
{
    const QString routine = Routine("ctlLUCell_ButtonClick");
    ProcedureScope scope(routine);
    if (Dsn().isEmpty())
        return;
    const QString sql = ColumnSql::NextColumnNumberQuery(database_, table_);
    StandardHandler::RunStep(routine, sql, [&] {
        const Recordset rs = Db().OpenRecordset(sql);
        // The query's text and its end-of-rows state are passed separately, so a result without a
        // row can be told from a row with empty text. If no number comes back, the editor keeps
        // what it holds.
        const std::optional<int> next =
            ColumnSql::NextColumnNumber(rs.EOF_() ? QString() : rs.Fields(QStringLiteral("COLUMN_NUMBER")).Text(),
                                        rs.EOF_());
        if (next)
            ctlLUCell(0)->SetText(QString::number(*next));
    });
}

// ---- Checks ----

int frmColumns::ToBoolean(const QString &text) { return modGrid::IsYes(text); }

int frmColumns::ToSearchable(const QString &text) { return ColumnSql::SearchableCode(text); }

const CSQLDT &frmColumns::SqlType(const QString &name) const
{
    CConnection *connection = Source();
    // The result is a reference into the connection's type list, so without a connection there is
    // nothing to refer to and an error is raised instead.
    if (!connection)
        ProgramError::Raise(ProgramError::ObjectNotSet);
    return connection->SQLDTs().Item(name);
}

bool frmColumns::IsValidLength(int value) const
{
    // Both limits apply: a type of length 10 admits 0 to 10, and a type with a larger length than
    // 32767 still stops there. The type is read from the row in edit, so the answer holds for that
    // row only. A negative or too large value is refused before the type is looked up.
    return value >= 0 && value < 32768 && value <= SqlType(grd()->TextMatrix(EditRow(), SqlTypeName)).Length;
}

bool frmColumns::IsValidPrecision(int value) const
{
    return value >= 0 && value < 32768 && value <= SqlType(grd()->TextMatrix(EditRow(), SqlTypeName)).PRECISION;
}

std::optional<QString> frmColumns::CellRule(int row, int col)
{
    const QString text = grd()->TextMatrix(row, col);
    // An empty capture means a new row, whose value must always be looked up. For a stored row an
    // unchanged value skips the query, which would otherwise find the row itself. The comparison
    // heeds case, so Id changed to ID is looked up.
    const auto changed = [&](const QString &capture) { return capture.isEmpty() || text != capture; };
    // No row means the value is free; otherwise the result is the name of the column that already
    // holds it, which the field check puts into its message.
    const auto firstName = [&](const Recordset &rs) {
        return rs.EOF_() ? std::optional<QString>() : rs.Fields(QStringLiteral("COLUMN_NAME")).Text();
    };
    switch (col) {
    case ColumnNumber: {
        const std::optional<int> number = Whole(text, ColumnSql::MinColumnNumber, ColumnSql::MaxColumnNumber);
        if (!number)
            return QStringLiteral("Column Number is out of range.") + CRLF +
                   QStringLiteral("Please enter a value between 1 and 32767.");
        if (changed(origColumnNumber_) &&
            firstName(Db().OpenRecordset(ColumnSql::NumberInUseQuery(database_, table_, *number))))
            return QStringLiteral("This Table already contains a column with a ") + CRLF +
                   QStringLiteral("Column Number of ") + text;
        return std::nullopt;
    }
    case ColumnName:
        if (text.isEmpty())
            return QStringLiteral("Column Name cannot be blank");
        if (changed(origColumnName_) &&
            firstName(ColumnSql::ColumnNames(database_, table_).Holding(Db(), text, origColumnName_)))
            return QStringLiteral("This Table already contains a Column called '") + text + QLatin1Char('\'');
        if (ColumnSql::IsReservedName(text))
            return QStringLiteral("That is a reserved Column Name");
        return std::nullopt;
    case DisplayName: {
        const QString name = grd()->TextMatrix(row, ColumnName);
        // An empty display name is accepted, and so is any while the column name is still empty.
        // Otherwise OrderNo passes for ORDERNO, but Order No does not.
        if (text.isEmpty() || name.isEmpty() || text.toUpper() == name.toUpper())
            return std::nullopt;
        return QStringLiteral("The Display Name (if used) MUST exactly match the Column Name (exclusive of case).");
    }
    case FieldName: {
        if (text.isEmpty())
            return QStringLiteral("Please select a Field Name from the dropdown list.");
        if (!changed(origFieldName_))
            return std::nullopt;
        if (const std::optional<QString> user =
                firstName(ColumnSql::MappedFields(database_, table_).Holding(Db(), text, origFieldName_)))
            return QStringLiteral("The Field '") + text + QStringLiteral("' is already used") + CRLF +
                   QStringLiteral("by Column '") + *user + QStringLiteral("' in this Table.");
        return std::nullopt;
    }
    case SqlTypeName:
        if (text.isEmpty())
            return QStringLiteral("Please select an SQL Type Name from the dropdown list.");
        return std::nullopt;
    case Length:
    case Precision: {
        // The type is fetched before the number is judged because a refusal has to quote its
        // limit, even when the cell holds no number at all.
        const CSQLDT &type = SqlType(grd()->TextMatrix(row, SqlTypeName));
        const std::optional<int> value = Whole(text, 0, MaxSize);
        if (col == Length)
            return value && IsValidLength(*value) ? std::nullopt
                                                  : std::optional<QString>(OutOfRange(QStringLiteral("Length"), type.Length));
        return value && IsValidPrecision(*value)
                   ? std::nullopt
                   : std::optional<QString>(OutOfRange(QStringLiteral("Precision"), type.PRECISION));
    }
    case Scale:
        // Scale has only the general bound of 32767; the SQL type is not consulted.
        return Whole(text, 0, MaxSize) ? std::nullopt : std::optional<QString>(OutOfRange(QStringLiteral("Scale"), MaxSize));
    case Radix:
        return Whole(text, 0, MaxWord) ? std::nullopt : std::optional<QString>(OutOfRange(QStringLiteral("Radix"), MaxWord));
    case SetFileParameter:
        return Whole(text, 0, MaxWord) ? std::nullopt
                                       : std::optional<QString>(OutOfRange(QStringLiteral("SetFileParameter"), MaxWord));
    default:
        return std::nullopt;
    }
}

// ---- Commit ----

ColumnSql::Values frmColumns::RowValues(int row) const
{
    const auto cell = [&](int col) { return grd()->TextMatrix(row, col); };
    // An empty flag cell goes through the same conversion as "No", so a value that was Null in the
    // catalog does not stay Null after a commit.
    const auto flag = [&](int col) { return QString::number(ToBoolean(cell(col))); };
    ColumnSql::Values v;
    v.databaseName = database_;
    v.tableName = table_;
    v.columnNumber = cell(ColumnNumber);
    v.columnName = cell(ColumnName);
    v.fieldName = cell(FieldName);
    v.sqlTypeName = cell(SqlTypeName);
    v.length = cell(Length);
    v.precision = cell(Precision);
    v.scale = cell(Scale);
    v.nullable = flag(Nullable);
    v.unsignedAttribute = flag(UnsignedAttribute);
    v.updatable = flag(Updatable);
    v.visible = flag(Visible);
    v.money = flag(Money);
    v.autoIncrement = flag(AutoIncrement);
    v.caseSensitive = flag(CaseSensitive);
    v.searchable = QString::number(ToSearchable(cell(Searchable)));
    v.radix = cell(Radix);
    v.defaultValue = cell(DefaultValue);
    v.remarks = cell(Remarks);
    v.setFileParameter = cell(SetFileParameter);
    // The type of column has no cell in the grid; each row written from here is marked as
    // ordinary.
    v.columnType = QString::number(CatalogSchema::ColumnType::Ordinary);
    v.displayName = cell(DisplayName);
    return v;
}

// A new or replaced row is inserted with every KX_COLUMN column, more than
// the grid's query describes: the table is described the first time such a
// row is committed, and once only for the grid shown. A description the
// user ignored leaves the row pending.
bool frmColumns::CommitRow(int row, bool keyChanged)
{
    // Any one of the three reasons is enough. Changing only Remarks on a stored row gives false,
    // and the row is then updated without the table descriptions being needed.
    const bool replaced = keyChanged || nameOrFieldChanged_ || NewRow();
    if (replaced && !tableFields_) {
        tableFields_ = modDatabase::FetchFieldInfo(Db(), QLatin1String(CatalogSchema::KX_COLUMN));
        if (!tableFields_)
            return false;
    }
    // For a plain update the descriptions may never have been read, so an empty list is passed.
    // The captured number and name address the stored row, while RowValues supplies the new
    // contents.
    return ColumnSql::CommitGridRow(Db(), RowValues(row), tableFields_.value_or(FieldInfos()), origColumnNumber_,
                                    origColumnName_, replaced, Routine("EnterCell"));
}

QString frmColumns::TableKey() const
{
    return NodeKey::Path(QStringLiteral("ta"), {Dsn(), database_, table_});
}

QString frmColumns::FolderKey() const { return NodeKey::Path(QStringLiteral("CO"), {Dsn(), database_, table_}); }

QStringList frmColumns::BlankRow() const
{
    // One cell for each grid column, 20 in all. Those not set below stay empty, among them number,
    // name, field and type; Length and Precision are filled once a governing type is chosen.
    QStringList cells(Remarks + 1);
    cells[Scale] = QStringLiteral("0");
    for (int col : {Nullable, UnsignedAttribute, Money, AutoIncrement, CaseSensitive})
        cells[col] = QStringLiteral("No");
    cells[Updatable] = QStringLiteral("Yes");
    cells[Visible] = QStringLiteral("Yes");
    // The default is given as a code and converted as stored codes are, so the cell matches one of
    // the texts in the searchability list.
    cells[Searchable] = ColumnSql::SearchabilityText(2);
    cells[Radix] = QStringLiteral("0");
    cells[SetFileParameter] = QStringLiteral("0");
    return cells;
}
