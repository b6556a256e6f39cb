/*
 * Shows, adds, edits and deletes one column of a table by giving the general RecordPane its
 * controls, keys, statements and checks. The constructor tags a control for each value with the
 * name of its catalog column, and the other methods reach the values through those tags with Text
 * and SetText. Choosing an SQL type runs through BoxChanged to ApplyType, which copies the type's
 * values into the boxes and locks them. Values gathers the boxes for the INSERT and UPDATE
 * statements. ModeEntered prepares each mode and keeps the field name that ValidateFields later
 * hands to the checks.
 */
#include "editors/columns/frmColumn.h"

#include "core/AppInfo.h"
#include "core/CatalogSchema.h"
#include "core/Connections.h"
#include "core/catalog/ColumnRecord.h"
#include "core/catalog/FieldSql.h"
#include "core/errors/CallStack.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "core/modDatabase.h"
#include "core/modUpdate.h"
#include "editors/common/DropdownLists.h"
#include "editors/common/TreeSync.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/explorer/TreeNavigation.h"
#include "shell/panes/ControlArray.h"
#include "shell/panes/UpDown.h"
#include "shell/panes/modBoundControls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// These strings are control tags and catalog column names at once: the same constant finds a box
// and reads a recordset field, so a changed spelling breaks both uses.
const QString DATABASE_NAME = QStringLiteral("DATABASE_NAME");
const QString TABLE_NAME = QStringLiteral("TABLE_NAME");
const QString COLUMN_NAME = QStringLiteral("COLUMN_NAME");
const QString DISPLAY_NAME = QStringLiteral("DISPLAY_NAME");
const QString COLUMN_NUMBER = QStringLiteral("COLUMN_NUMBER");
const QString FIELD_NAME = QStringLiteral("FIELD_NAME");
const QString SQL_TYPE_NAME = QStringLiteral("SQL_TYPE_NAME");
const QString LENGTH = QStringLiteral("LENGTH");
const QString PRECISION = QStringLiteral("PRECISION");
const QString SCALE = QStringLiteral("SCALE");
const QString SEARCHABLE = QStringLiteral("SEARCHABLE");
const QString COLUMN_TYPE = QStringLiteral("COLUMN_TYPE");
const QString CRLF = QStringLiteral("\r\n");

// The check boxes in their array order: Tag, label, tool tip, and the index
// of the hidden box that carries the value.
struct Flag {
    const char *tag;
    const char *label;
    const char *toolTip;
    // Becomes the number in the hidden box's object name: 15 gives txtProperty(15). It must not
    // collide with the numbers given to the text boxes or to the hidden column type, 13.
    int box;
};
// A row's position is the index of its check box, which GovernedFlags and the chkProperty(0) call
// in EnableEdit rely on. Inserting or moving a row means adjusting both.
constexpr Flag Flags[] = {
    {"SETFILEPARAMETER", "&9. Set File Parameter:", "", 12},
    {"NULLABLE", "&1. Nullable", "The column can be Null.", 15},
    {"UNSIGNED_ATTRIBUTE", "&2. Unsigned Attribute:", "Signed or Unsigned.", 16},
    {"UPDATABLE", "&3. Updatable:", "Is the Column data read only?", 17},
    {"VISIBLE", "&4. Visible:", "Is the Column visible to other applications?", 18},
    {"MONEY", "&5. Money:", "Is this a monetary value", 19},
    {"AUTO_INCREMENT", "&6. Auto Increment:", "Does this column supply its own incremental value?", 20},
    {"CASE_SENSITIVE", "&7. Case Sensitive:", "Does this Column differentiate between upper and lower case?", 21},
    {"RADIX", "&8. Radix:", "", 22},
};
// The flags the SQL type governs, by check box index.
constexpr int GovernedFlags[] = {1, 2, 5, 6, 7, 8};

// The parent keys stand in the order in which DatabaseName and TableName read them from Parents(),
// by position. The rekey columns are the three values that Rename sends along with the old and new
// names.
RecordPane::Points ColumnPoints()
{
    RecordPane::Points points;
    points.catalogTable = QLatin1String(CatalogSchema::KX_COLUMN);
    points.tagWord = QStringLiteral("Column");
    points.keyColumn = COLUMN_NAME;
    points.parentKeyColumns = {DATABASE_NAME, TABLE_NAME};
    points.rekeyColumns = {COLUMN_TYPE, COLUMN_NUMBER, FIELD_NAME};
    points.parentGrid = QStringLiteral("frmColumns");
    points.deleteQuestion = QStringLiteral("Are you sure you want to delete this column?");
    return points;
}

}

// The numbers given here are used again by other methods. Drop-downs are 0 for the field, 1 for
// the SQL type and 2 for searchability; spinners are 0 for the column number, 1 for length, 2 for
// precision and 3 for scale.
frmColumn::frmColumn(QWidget *parent) : RecordPane(QStringLiteral("frmColumn"), ColumnPoints(), parent)
{
    AddTextBox(0, DATABASE_NAME, QStringLiteral("Database Name:"), QStringLiteral("Database this column is bound to"));
    AddTextBox(1, TABLE_NAME, QStringLiteral("Table Name:"), QStringLiteral("Table this column is bound to"));
    AddTextBox(2, COLUMN_NAME, QStringLiteral("&Column Name:"),
               QStringLiteral("Each Column must have a unique name within a Table."));
    AddTextBox(3, DISPLAY_NAME, QStringLiteral("&Display Name:"),
               QStringLiteral("How the column name appears to other applications."));
    AddDropdown(0, 10, FIELD_NAME, {}, QStringLiteral("F&ield Name:"), QStringLiteral("Field that this column maps to."));
    QLineEdit *number = AddTextBox(4, COLUMN_NUMBER, QStringLiteral("C&olumn Number:"),
                                   QStringLiteral("Location in the table of this column."));
    AddSpinner(0, number, ColumnSql::MinColumnNumber, ColumnSql::MaxColumnNumber);
    // This label is fixed text and does not follow the ColumnSql limits given to the spinner, so a
    // change to those limits has to be made here too.
    AddNote(QStringLiteral("lblMinMax(0)"), QStringLiteral("(1 to 32767)"));
    cmdNextColumnNumber_ = new QPushButton(QStringLiteral("#"), this);
    cmdNextColumnNumber_->setObjectName(QStringLiteral("cmdNextColumnNumber"));
    cmdNextColumnNumber_->setToolTip(QStringLiteral("Calculate the next free Column number."));
    AddBeside(cmdNextColumnNumber_);
    AddDropdown(1, 99, SQL_TYPE_NAME, {}, QStringLiteral("&SQL Data Type:"),
                QStringLiteral("The SQL data type that the column definition maps onto."));
    QLineEdit *length = AddTextBox(5, LENGTH, QStringLiteral("&Length:"),
                                   QStringLiteral("'Size of the Column in bytes and fixed for certain Data Types"));
    AddSpinner(1, length, 0, 65535);
    AddNote(QStringLiteral("lblMinMax(1)"), QStringLiteral("(0 to 65535)"));
    QLineEdit *precision = AddTextBox(
        6, PRECISION, QStringLiteral("&Precision:"),
        QStringLiteral("Refers to the maximum number of digits used by the datatype.  The precision of a non-numeric "
                       "field refers to the maximum length of the column."));
    AddSpinner(2, precision, 0, 65535);
    AddNote(QStringLiteral("lblMinMax(2)"), QStringLiteral("(0 to 65535)"));
    QLineEdit *scale = AddTextBox(
        7, SCALE, QStringLiteral("Scal&e:"),
        QStringLiteral("Refers to the maximum number of digits to the right of the decimal point (numeric fields "
                       "only)."));
    // The spinner limits are more than a convenience: ValidateFields reads Min and Max back from
    // all four spinners and passes them to the checks, so a range changed here also changes what
    // can be saved.
    AddSpinner(3, scale, -32, 32);
    // The position of a text in this list is the code that is stored, as ComboValue and
    // ShowInCombo assume. Reordering the texts would change the meaning of stored rows.
    AddDropdown(2, 14, SEARCHABLE, ColumnSql::SearchabilityTexts(), QStringLiteral("Sea&rchable:"),
                QStringLiteral("Limits (if required) the search that can be performed on this column."));
    AddTextBox(8, QStringLiteral("DEFAULT_VALUE"), QStringLiteral("Defaul&t Value:"),
               QStringLiteral("Initial value of column."));
    AddMemoBox(9, QStringLiteral("REMARKS"), QStringLiteral("Re&marks"),
               QStringLiteral("Any notes you wish to make about this Column"));
    AddFlags();
    // The column type has no visible control. ModeEntered fills it for a new column, and Values
    // and Rename read it back.
    HiddenBox(13, COLUMN_TYPE);
    connect(cmdNextColumnNumber_, &QPushButton::clicked, this, &frmColumn::cmdNextColumnNumber_Click);
    // Choosing the type it already has applies its values again.
    connect(cboDropdown(1), &QComboBox::activated, this, [this] { ApplyType(); });
    FinishControls();
}

void frmColumn::Register()
{
    // Four values identify a column, as many as NodeKeyFor joins: data source, database, table and
    // column name.
    PaneRegistry::Register<frmColumn>(QStringLiteral("frmColumn"),
                                      {.displayValues = 4, .editValues = 4, .toolbar = QStringLiteral("tbrColumn")});
}

// Makes an invisible text box named and tagged like the visible ones, so that a value without an
// editable box of its own can still be read and written by tag. The pane owns it as its parent.
QLineEdit *frmColumn::HiddenBox(int index, const QString &tag)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("txtProperty(%1)").arg(index));
    ControlArray::SetTag(box, tag);
    box->setFocusPolicy(Qt::NoFocus);
    box->hide();
    return box;
}

// The check boxes show their hidden boxes' values; only the user's click
// writes back, so a value other than 0 or 1 that a type gives (a radix of
// 10) is kept, not turned into the box's 0.
void frmColumn::AddFlags()
{
    auto *group = new QGroupBox(QStringLiteral("Flags"), this);
    group->setObjectName(QStringLiteral("fraFlags"));
    auto *layout = new QGridLayout(group);
    int i = 0;
    for (const Flag &flag : Flags) {
        auto *check = new QCheckBox(QLatin1String(flag.label), group);
        check->setObjectName(QStringLiteral("chkProperty(%1)").arg(i));
        ControlArray::SetTag(check, QLatin1String(flag.tag));
        check->setToolTip(QLatin1String(flag.toolTip));
        // Box 0 goes last and the others move up one row, so that the rows follow the digits in
        // the labels: NULLABLE, index 1, lands in row 0 and SETFILEPARAMETER, index 0, in row 8.
        layout->addWidget(check, i == 0 ? 8 : i - 1, 0);
        QLineEdit *mirror = HiddenBox(flag.box, QLatin1String(flag.tag));
        // Ticks the box for the exact text 1 and clears it for anything else, including an empty
        // text. A radix of 10 therefore shows as unticked while the hidden box still holds 10.
        connect(mirror, &QLineEdit::textChanged, check,
                [check](const QString &text) { check->setChecked(text == QLatin1String("1")); });
        // Qt emits clicked for a click but not for setChecked, so the update above does not write
        // back into the hidden box. Using toggled here would overwrite a radix of 10 with 0
        // whenever a ticked box was cleared by it. The index is captured by value because the loop
        // goes on counting.
        connect(check, &QCheckBox::clicked, this, [this, i] { chkProperty_Click(i); });
        ++i;
    }
    AddBeside(group);
}

// Looks the box up by object name, also inside the group box, since findChild searches all
// descendants. An index outside 0 to 8 gives null, which EnableDatatype does not test for, so
// GovernedFlags must stay within that range.
QCheckBox *frmColumn::chkProperty(int index) const
{
    return findChild<QCheckBox *>(QStringLiteral("chkProperty(%1)").arg(index));
}

// The check box and its hidden box share one tag, so the tag of the clicked box is enough to
// address the value. From here on the stored value is 1 or 0, whatever it was before.
void frmColumn::chkProperty_Click(int index)
{
    ProcedureScope scope(Routine("chkProperty_Click"));
    if (QCheckBox *check = chkProperty(index))
        SetText(ControlArray::Tag(check), check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// Takes every value as the text in its box, without converting or checking it. The flags come from
// the hidden boxes, not from the ticks, so a radix of 10 reaches the statements as 10.
ColumnSql::Values frmColumn::Values() const
{
    ColumnSql::Values v;
    v.databaseName = Text(DATABASE_NAME);
    v.tableName = Text(TABLE_NAME);
    v.columnNumber = Text(COLUMN_NUMBER);
    v.columnName = Text(COLUMN_NAME);
    v.fieldName = Text(FIELD_NAME);
    v.sqlTypeName = Text(SQL_TYPE_NAME);
    v.length = Text(LENGTH);
    v.precision = Text(PRECISION);
    v.scale = Text(SCALE);
    v.nullable = Text(QStringLiteral("NULLABLE"));
    v.unsignedAttribute = Text(QStringLiteral("UNSIGNED_ATTRIBUTE"));
    v.updatable = Text(QStringLiteral("UPDATABLE"));
    v.visible = Text(QStringLiteral("VISIBLE"));
    v.money = Text(QStringLiteral("MONEY"));
    v.autoIncrement = Text(QStringLiteral("AUTO_INCREMENT"));
    v.caseSensitive = Text(QStringLiteral("CASE_SENSITIVE"));
    v.searchable = Text(SEARCHABLE);
    v.radix = Text(QStringLiteral("RADIX"));
    v.defaultValue = Text(QStringLiteral("DEFAULT_VALUE"));
    v.remarks = Text(QStringLiteral("REMARKS"));
    v.setFileParameter = Text(QStringLiteral("SETFILEPARAMETER"));
    v.columnType = Text(COLUMN_TYPE);
    v.displayName = Text(DISPLAY_NAME);
    return v;
}

// ---- Entry points ----

// A column that went between the tree's listing and this call is no row
// to show: the user hears of it and the tree reads the table again.
int frmColumn::Display(const QStringList &values)
{
    const int result = RecordPane::Display(values);
    // A result other than 0 goes back unchanged. The message below appears only when the base
    // class answered 0 but found no row, and the caller then gets -1 instead of 0.
    if (result != 0 || RowFound())
        return result;
    Prompt::Current().MsgBox(QStringLiteral("This Column has been deleted"), Prompt::OkOnly, Prompt::Critical,
                             AppInfo::Title());
    modGUI::SelectPaneNode(FormName(), OwnValues());
    return -1;
}

// A column starts from the field it presents, added or edited.
QString frmColumn::OpeningFocus(Mode mode) const
{
    Q_UNUSED(mode);
    return FIELD_NAME;
}

// ---- Keys and titles ----

QString frmColumn::CalcParentKey() const
{
    // This path names the folder of the table's columns, which is refreshed after adding or
    // editing. It starts with capital CO, while a single column starts with lower case co, so the
    // case of the prefix matters.
    return NodeKey::Path(QStringLiteral("CO"), {DataSource(), DatabaseName(), TableName()});
}

QString frmColumn::NodeKeyFor(const QString &key) const
{
    return NodeKey::Path(QStringLiteral("co"), {DataSource(), DatabaseName(), TableName(), key});
}

QString frmColumn::ViewTitle() const
{
    return TableName() + QLatin1Char('.') + RowKey() + QStringLiteral(" - Column Properties");
}
QString frmColumn::AddTitle() const { return QStringLiteral("Add New Column to ") + DatabaseName(); }
QString frmColumn::EditTitle() const
{
    return TableName() + QLatin1Char('.') + RowKey() + QStringLiteral(" - Edit Column Properties");
}
QString frmColumn::DeleteTitle() const
{
    return TableName() + QLatin1Char('.') + RowKey() + QStringLiteral(" - Delete Column");
}

bool frmColumn::ReadOnly() const { return DatabaseName() == QLatin1String(CatalogSchema::SystemDatabase); }

// ---- Statements ----

QString frmColumn::SelectSql() const { return ColumnSql::SelectColumn(DatabaseName(), TableName(), RowKey()); }

// The precision is worked out from type, length and entered precision on a copy of the values, so
// the box keeps what the user typed. UpdateSql makes no such adjustment and sends the precision as
// it stands.
QString frmColumn::InsertSql() const
{
    ColumnSql::Values values = Values();
    values.precision = ColumnSql::PrecisionToInsert(values.sqlTypeName, values.length, values.precision);
    return ColumnSql::InsertColumn(values, FieldInfo());
}

// The new values come from the boxes, but the row is addressed by the pane's parents and RowKey,
// not by whatever the name boxes now contain.
QString frmColumn::UpdateSql() const
{
    return ColumnSql::UpdateColumn(Values(), DatabaseName(), TableName(), RowKey());
}

// Database and table are each passed twice, as old and new name, because only the column name
// changes here. A type or number that WholeNumber cannot give within its bounds is passed as 0.
bool frmColumn::Rename(const QString &oldKey, const QString &newKey)
{
    const int type = FieldSql::WholeNumber(Text(COLUMN_TYPE), 0, 8).value_or(0);
    const int number = FieldSql::WholeNumber(Text(COLUMN_NUMBER), ColumnSql::MinColumnNumber,
                                             ColumnSql::MaxColumnNumber)
                           .value_or(0);
    return modUpdate::UpdateColumn(DataSource(), DatabaseName(), DatabaseName(), TableName(), TableName(), oldKey,
                                   newKey, type, number, Text(FIELD_NAME));
}

QStringList frmColumn::DeleteSql() const { return {ColumnSql::DeleteColumn(DatabaseName(), TableName(), RowKey())}; }

bool frmColumn::ConfirmCommitDelete()
{
    const QString sql = ColumnSql::CriteriaUsesColumnQuery(DatabaseName(), TableName(), RowKey());
    bool named = false;
    // A failed lookup returns false and so stops the deletion; it must not pass for an answer that
    // the column is unused. If the query finds no row, the deletion goes on without a further
    // question.
    if (!StandardHandler::RunStep(Routine("tbr_ButtonClick"), sql,
                                  [&] { named = !Db().OpenRecordset(sql).EOF_(); }))
        return false;
    return !named ||
           Confirm(QStringLiteral("This coulm is used as part of the Table criteria for this table.  Removing it "
                                  "will invalidate your criteria.") +
                   CRLF + QStringLiteral("Are you sure you want to delete this Column?"));
}

// ---- Lists and proposals ----

void frmColumn::PopulateCombos()
{
    // The types come from the connection and the fields from the catalog. Without a connection the
    // type list handed on is empty. The table's file has to be looked up before the field list,
    // because the field query is built from it.
    const QString routine = Routine("PopulateCombos");
    ProcedureScope scope(routine);
    StandardHandler::RunStep(routine, [&] {
        QStringList types;
        if (CConnection *connection = Connections().Item(DataSource()))
            for (const CSQLDT &type : connection->SQLDTs())
                types << type.SQL_TYPE_NAME;
        DropdownLists::Replace(cboDropdown(1), types, cboDropdown(1)->currentText());
        const QString file = modDatabase::GetTableFile(Db(), DatabaseName(), TableName());
        DropdownLists::Refill(cboDropdown(0), Db(), ColumnSql::FieldListQuery(file));
    });
}

// Serves the button and also ValidateFields, which calls it when the number was left empty.
// Without a data source it leaves the box alone.
void frmColumn::cmdNextColumnNumber_Click()
{
    const QString routine = Routine("cmdNextColumnNumber_Click");
    ProcedureScope scope(routine);
    if (DataSource().isEmpty())
        return;
    const QString sql = ColumnSql::NextColumnNumberQuery(DatabaseName(), TableName());
    StandardHandler::RunStep(routine, sql, [&] {
        const Recordset rs = Db().OpenRecordset(sql);
        // The end-of-file flag is passed beside the text so that a query without a row can be told
        // from a row with an empty number. If no number comes back, the box keeps its text.
        const std::optional<int> next =
            ColumnSql::NextColumnNumber(rs.EOF_() ? QString() : rs.Fields(COLUMN_NUMBER).Text(), rs.EOF_());
        if (next)
            SetText(COLUMN_NUMBER, QString::number(*next));
    });
}

// ---- The SQL type's values ----

void frmColumn::BoxChanged(const QString &tag, const QString &text, bool loading)
{
    Q_UNUSED(text);
    // While a row is being loaded the type is not applied from here; for editing, ModeEntered
    // calls ApplyType itself.
    if (tag == SQL_TYPE_NAME && !loading)
        ApplyType();
}

// The type closes the controls whose values it governs, or opens them for a
// character type; only a type the user chose writes its values into them.
// While the pane shows a row (loading) the stored values stand. Only a text
// that names a type of the connection's catalog applies: the box passes
// through partial and pasted texts on the way to a type, and none of them
// is an error or changes the governed values.
void frmColumn::ApplyType()
{
    const QString type = Text(SQL_TYPE_NAME);
    if (type.isEmpty())
        return;
    // A type that governs nothing opens the controls and leaves their values as they are. This is
    // decided before the connection is needed, so it works without one.
    if (!ColumnSql::TypeGovernsValues(type)) {
        EnableDatatype(true);
        return;
    }
    const QString routine = Routine("cboDropdown_Click");
    ProcedureScope scope(routine);
    StandardHandler::RunStep(routine, QString(), [&] {
        CConnection *connection = Connections().Item(DataSource());
        if (!connection || !connection->SQLDTs().Contains(type))
            return;
        if (!Loading())
            WriteTypeValues(connection->SQLDTs().Item(type));
        EnableDatatype(false);
    });
}

// Writes the same nine values whose controls EnableDatatype locks: length, precision,
// searchability and the six governed flags. A value added to only one of the two methods would
// either be locked without being filled or be overwritten while still open to the user. The scale
// is left to the user. Each SetText may come back through BoxChanged, which reacts to the type's
// tag alone, so this does not call itself again.
void frmColumn::WriteTypeValues(const CSQLDT &sqlType)
{
    SetText(LENGTH, QString::number(sqlType.Length));
    SetText(PRECISION, QString::number(sqlType.PRECISION));
    SetText(SEARCHABLE, QString::number(sqlType.SEARCHABLE));
    SetText(QStringLiteral("NULLABLE"), QString::number(sqlType.NULLABLE));
    SetText(QStringLiteral("UNSIGNED_ATTRIBUTE"), QString::number(sqlType.UNSIGNED_ATTRIBUTE));
    SetText(QStringLiteral("MONEY"), QString::number(sqlType.MONEY));
    SetText(QStringLiteral("AUTO_INCREMENT"), QString::number(sqlType.AUTO_INCREMENT));
    SetText(QStringLiteral("CASE_SENSITIVE"), QString::number(sqlType.CASE_SENSITIVE));
    SetText(QStringLiteral("RADIX"), QString::number(sqlType.RADIX));
}

// Length and precision each need their spinner switched along with the box, or the value could
// still be changed through the arrows. The scale, Updatable, Visible and Set File Parameter are
// not touched.
void frmColumn::EnableDatatype(bool enabled)
{
    TextCtrls.Item(LENGTH)->setEnabled(enabled);
    spnUpDn(1)->setEnabled(enabled);
    TextCtrls.Item(PRECISION)->setEnabled(enabled);
    spnUpDn(2)->setEnabled(enabled);
    cboDropdown(2)->setEnabled(enabled);
    for (int index : GovernedFlags)
        chkProperty(index)->setEnabled(enabled);
}

// The searchability drop-down stands for its code; a code outside the list
// leaves it as it was, and so does an empty box or no chosen entry.
QString frmColumn::ComboValue(const QComboBox *combo) const
{
    if (combo != cboDropdown(2))
        return RecordPane::ComboValue(combo);
    // Searches for the shown text instead of taking the current index, so a text that matches no
    // entry is noticed. The third entry gives code 2 and is returned as "2".
    const int code = combo->findText(combo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    return code < 0 ? Text(SEARCHABLE) : QString::number(code);
}

void frmColumn::ShowInCombo(QComboBox *combo, const QString &text)
{
    if (combo != cboDropdown(2)) {
        RecordPane::ShowInCombo(combo, text);
        return;
    }
    // Accepts only positions that exist in the list. If it had four entries, "3" would select the
    // last one, while "4" or an empty text would change nothing.
    const std::optional<int> code = FieldSql::WholeNumber(text, 0, combo->count() - 1);
    if (code && combo->currentIndex() != *code)
        combo->setCurrentIndex(*code);
}

// ---- Checks ----

bool frmColumn::Fails(const QString &message, const QString &focusColumn, const QString &caption)
{
    // The message comes first and the focus moves after it is closed, so the user ends up in the
    // box to be corrected. The fixed answer false lets a check return this call directly.
    Prompt::Current().MsgBox(message, Prompt::OkOnly, Prompt::Information,
                             caption.isEmpty() ? AppInfo::Title() : caption);
    if (!focusColumn.isEmpty())
        FocusColumn(focusColumn);
    return false;
}

bool frmColumn::ValidateFields()
{
    const QString routine = Routine("ValidateFields");
    ProcedureScope scope(routine);
    // The missing number has to be filled in before the values are collected below, or the checks
    // would still see it as empty.
    if (Text(COLUMN_NUMBER).isEmpty())
        cmdNextColumnNumber_Click();
    const auto bounds = [this](int spinner) {
        return ColumnRecord::Bounds{spnUpDn(spinner)->Min(), spnUpDn(spinner)->Max()};
    };
    // The values are matched by position, so this order has to follow the members of
    // ColumnRecord::Values.
    const ColumnRecord::Values values{Text(COLUMN_NAME),  Text(COLUMN_NUMBER), Text(FIELD_NAME), Text(DISPLAY_NAME),
                                      Text(SQL_TYPE_NAME), Text(LENGTH),        Text(PRECISION),  Text(SCALE)};
    const ColumnRecord::Verdict verdict = ColumnRecord::Validate(
        values, DatabaseName(), TableName(), RowKey(), origFieldName_, {bounds(0), bounds(1), bounds(2), bounds(3)},
        [&](const ColumnRecord::Lookup &lookup) {
            ColumnRecord::Found found;
            // The step replaces found as a whole, and stopped is set after it has returned, so the
            // outcome of the step is what counts. If the lookup fails, found keeps its initial
            // contents and is marked as stopped.
            found.stopped =
                !StandardHandler::RunStep(routine, lookup.sql, [&] { found = ColumnRecord::Answer(Db(), lookup); });
            return found;
        });
    if (verdict.failure)
        return Fails(verdict.failure->message, verdict.failure->focus, verdict.failure->caption);
    // Without a failure to show, the answer is still taken from the verdict and not assumed to be
    // true.
    return verdict.Passed();
}

// ---- Modes ----

void frmColumn::EnableEdit(bool enabled)
{
    // The base class call comes first; the check boxes and the number button are this pane's own
    // and are switched here in addition.
    RecordPane::EnableEdit(enabled);
    modBoundControls::EnableControls(this, chkProperty(0), enabled);
    cmdNextColumnNumber_->setEnabled(enabled);
}

void frmColumn::ModeEntered(Mode mode)
{
    switch (mode) {
    case Mode::View:
    case Mode::Locked:
        // Remembers the field the stored row maps to, before the user can change it;
        // ValidateFields passes it to the checks beside the current one.
        origFieldName_ = Text(FIELD_NAME);
        // While a row is viewed its field list offers its own field only;
        // Edit and AddNew read the table's file again.
        DropdownLists::ShowOnly(cboDropdown(0), origFieldName_);
        break;
    case Mode::Adding:
        // A new column has no earlier field, so the one remembered from the last viewed row must
        // not remain. Setting the hidden boxes to 1 also ticks the visible ones through their
        // textChanged connection.
        origFieldName_.clear();
        SetText(QStringLiteral("VISIBLE"), QStringLiteral("1"));
        SetText(QStringLiteral("UPDATABLE"), QStringLiteral("1"));
        SetText(COLUMN_TYPE, QString::number(CatalogSchema::ColumnType::Ordinary));
        QuietUndo();
        break;
    case Mode::Editing:
        // The stored type decides which controls open; the row keeps its values.
        ApplyType();
        QuietUndo();
        break;
    case Mode::Deleting:
        break;
    }
}

// ---- After a commit ----

void frmColumn::AfterAdd() { TreeSync::RefreshFolder(CalcParentKey()); }

// NodeKeyFor ends with the column name, so a rename changes the node's key. Refreshing the folder
// covers that case as well as a plain edit.
void frmColumn::AfterEdit() { TreeSync::RefreshFolder(CalcParentKey()); }

// Goes back to the columns grid of the same table; without a router nothing happens.
void frmColumn::Cancel()
{
    if (Router())
        Router()->PaneDisplay(points().parentGrid, ParentValues());
}

void frmColumn::Undo(QAction *button)
{
    // The pending action reads "Column Add" while a column is being added. There is no stored row
    // to return to then, so the pane starts a new column again, with the defaults from
    // ModeEntered.
    if (PendingAction() != points().tagWord + QStringLiteral(" Add")) {
        RecordPane::Undo(button);
        return;
    }
    AddNew(ParentValues());
    button->setEnabled(false);
}
