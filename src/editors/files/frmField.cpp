/*
 * Shows, adds, edits, renames and deletes one field of a file, supplying the SQL, checks and mode
 * handling for RecordPane. When a row is read, RowFetched applies the local type's rules first,
 * the stored values follow, and ModeEntered then fits the precision bounds and notes the values in
 * stored_. While the user edits, BoxChanged carries changes on: a type resets the dependent boxes,
 * a length can move the precision, a format sets both. ValidateFields holds the boxes to the
 * spinners' current bounds, and AfterEdit compares with stored_ to offer a new length to the
 * mapped columns.
 */
#include "editors/files/frmField.h"

#include "core/dao/ColumnIndex.h"
#include "core/AppInfo.h"
#include "core/CatalogChange.h"
#include "core/CatalogSchema.h"
#include "core/Connections.h"
#include "core/catalog/FieldRecord.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/CallStack.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "core/modString.h"
#include "core/types/LocalTypeRules.h"
#include "editors/common/TreeSync.h"
#include "editors/files/FormatBuilderDialog.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/panes/UpDown.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <limits>

namespace {

const QString FILE_NAME = QStringLiteral("FILE_NAME");
const QString FIELD_NUMBER = QStringLiteral("FIELD_NUMBER");
const QString FIELD_NAME = QStringLiteral("FIELD_NAME");
const QString LOCAL_TYPE_NAME = QStringLiteral("LOCAL_TYPE_NAME");
const QString OFFSET = QStringLiteral("OFFSET");
const QString LENGTH = QStringLiteral("LENGTH");
const QString PRECISION = QStringLiteral("PRECISION");
const QString SCALE = QStringLiteral("SCALE");
const QString ENCRYPTED = QStringLiteral("ENCRYPTED");
const QString FORMAT = QStringLiteral("FORMAT");

constexpr int AnyInt = std::numeric_limits<int>::max();

RecordPane::Points FieldPoints()
{
    RecordPane::Points points;
    points.catalogTable = QStringLiteral("KX_FIELD");
    points.tagWord = QStringLiteral("Field");
    points.keyColumn = FIELD_NAME;
    // The file name is the one parent key, which is why FileName() finds it at place 0 of
    // Parents().
    points.parentKeyColumns = {FILE_NAME};
    points.rekeyColumns = {OFFSET};
    points.parentGrid = QStringLiteral("frmFields");
    points.deleteQuestion = QStringLiteral("Are you sure you want to delete this field?");
    return points;
}

std::optional<int> Whole(const QString &text) { return FieldSql::WholeNumber(text, -AnyInt, AnyInt); }

}

frmField::frmField(QWidget *parent) : RecordPane(QStringLiteral("frmField"), FieldPoints(), parent)
{
    AddTextBox(0, FILE_NAME, QStringLiteral("File Name:"), QStringLiteral("File which this Field is registered with."));
    QLineEdit *number = AddTextBox(1, FIELD_NUMBER, QStringLiteral("Field Num&ber:"),
                                   QStringLiteral("Determines the Field Order within the File Definition."));
    // Other methods rely on the spinner numbers: 0 is the field number, 1 the offset, 2 the
    // length, 3 the precision and 4 the scale. ValidateFields reads its limits by them, and
    // ApplyLocalType reaches the last three as i + 2.
    AddSpinner(0, number, 1, 32767);
    AddNote(QStringLiteral("lblMinMax(4)"), QStringLiteral("(1 to 32767)"));
    cmdNextFieldNumber_ = new QPushButton(QStringLiteral("#"), this);
    cmdNextFieldNumber_->setObjectName(QStringLiteral("cmdNextFieldNumber"));
    cmdNextFieldNumber_->setToolTip(QStringLiteral("Find next free Field Number"));
    AddBeside(cmdNextFieldNumber_);
    AddTextBox(2, FIELD_NAME, QStringLiteral("Field &Name:"),
               QStringLiteral("Unique identifier for a Field within the File Definition. Valid characters are: "
                              "[a..z], [A..Z], _ (underscore) and - (hyphen)."));
    AddDropdown(0, 3, LOCAL_TYPE_NAME, {}, QStringLiteral("Data &Type:"),
                QStringLiteral("The storage format of the Field in the File on the Server."));
    QLineEdit *offset = AddTextBox(
        4, OFFSET, QStringLiteral("Off&set:"),
        QStringLiteral("The position of the Field within the File.  Fields can be placed at the same offset if "
                       "multiple record types are present in the same File on the Server."));
    AddSpinner(1, offset, 0, 65535);
    AddNote(QStringLiteral("lblMinMax(3)"), QStringLiteral("(0 to 65535)"));
    cmdCalcOffset_ = new QPushButton(QStringLiteral("="), this);
    cmdCalcOffset_->setObjectName(QStringLiteral("cmdCalcOffset"));
    cmdCalcOffset_->setToolTip(QStringLiteral("Calculate next Offset"));
    AddBeside(cmdCalcOffset_);
    QLineEdit *length = AddTextBox(5, LENGTH, QStringLiteral("&Length:"),
                                   QStringLiteral("Size of the Field in bytes and fixed for certain Data Types."));
    AddSpinner(2, length, 0, 65535);
    // Notes 0, 1 and 2 belong to length, precision and scale, because ApplyLocalType rewrites them
    // by that index; 3 and 4 keep the text given here. lblMinMax finds them by object name, so the
    // spelling matters.
    AddNote(QStringLiteral("lblMinMax(0)"), QStringLiteral("(Set the Local Type)"));
    QLineEdit *precision = AddTextBox(
        6, PRECISION, QStringLiteral("&Precision:"),
        QStringLiteral("Refers to the maximum number of digits used by the datatype.  The precision of a non-numeric "
                       "field refers to the maximum length of the field."));
    AddSpinner(3, precision, 0, 65535);
    AddNote(QStringLiteral("lblMinMax(1)"), QStringLiteral("(0 to 65535)"));
    QLineEdit *scale = AddTextBox(
        7, SCALE, QStringLiteral("S&cale:"),
        QStringLiteral("Refers to the maximum number of digits to the right of the decimal point (numeric fields "
                       "only)."));
    AddSpinner(4, scale, -32, 32);
    AddNote(QStringLiteral("lblMinMax(2)"), QStringLiteral("(-32 to +32)"));
    // The order of the entries is the stored code: ComboValue saves the index, so "No" is 0 and
    // "Yes - Read Only" is 2. Reordering or inserting entries would change what existing rows
    // mean.
    AddDropdown(1, 8, ENCRYPTED,
                {QStringLiteral("No"), QStringLiteral("Yes - Read/Write"), QStringLiteral("Yes - Read Only")},
                QStringLiteral("&Encrypted:"),
                QStringLiteral("This is used to enable encryption on specific fields.  This encryption is a facility "
                               "of the Tolvaris SQL engine and therefore other applications are not capable of "
                               "reading fields written with encryption."));
    AddTextBox(9, FORMAT, QStringLiteral("F&ormat:"),
               QStringLiteral("The Format field allows users to specify the format of a date or a time field stored "
                              "in a string on the Server.  Entry to this field is performed using the Date/Time "
                              "Format dialog box."));
    cmdFormat_ = new QPushButton(QStringLiteral("..."), this);
    cmdFormat_->setObjectName(QStringLiteral("cmdFormat"));
    cmdFormat_->setToolTip(QStringLiteral("Launch Format Builder"));
    AddBeside(cmdFormat_);
    AddTextBox(10, QStringLiteral("DEFAULT_VALUE"), QStringLiteral("&Default Value:"),
               QStringLiteral("The default value is overwritten when data is inserted into the field."));
    AddMemoBox(11, QStringLiteral("REMARKS"), QStringLiteral("Re&marks:"),
               QStringLiteral("Any notes you wish to make about this Field."));
    connect(cmdNextFieldNumber_, &QPushButton::clicked, this, &frmField::cmdNextFieldNumber_Click);
    connect(cmdCalcOffset_, &QPushButton::clicked, this, &frmField::cmdCalcOffset_Click);
    connect(cmdFormat_, &QPushButton::clicked, this, &frmField::cmdFormat_Click);
    FinishControls();
}

void frmField::Register()
{
    PaneRegistry::Register<frmField>(QStringLiteral("frmField"),
                                     {.displayValues = 3, .editValues = 3, .toolbar = QStringLiteral("tbrField")});
}

QLabel *frmField::lblMinMax(int index) const
{
    return findChild<QLabel *>(QStringLiteral("lblMinMax(%1)").arg(index));
}

QString frmField::FileName() const { return Parents().value(0); }

FieldSql::Values frmField::Values() const
{
    // The initialiser is positional and takes texts throughout, so a swapped pair would compile
    // and put texts in the wrong columns. The order is that of the box numbers 0 to 11.
    return {Text(FILE_NAME), Text(FIELD_NUMBER), Text(FIELD_NAME), Text(LOCAL_TYPE_NAME),
            Text(OFFSET),    Text(LENGTH),       Text(PRECISION),  Text(SCALE),
            Text(ENCRYPTED), Text(FORMAT),       Text(QStringLiteral("DEFAULT_VALUE")),
            Text(QStringLiteral("REMARKS"))};
}

// ---- Keys and titles ----

QString frmField::CalcParentKey() const
{
    return NodeKey::Path(QStringLiteral("FD"), {DataSource(), FileName()});
}

QString frmField::NodeKeyFor(const QString &key) const
{
    return NodeKey::Path(QStringLiteral("fd"), {DataSource(), FileName(), key});
}

QString frmField::ViewTitle() const { return FileName() + QLatin1Char('.') + RowKey() + QStringLiteral(" - Field Properties"); }
QString frmField::AddTitle() const { return QStringLiteral("Add New Field to ") + FileName(); }
QString frmField::EditTitle() const
{
    return FileName() + QLatin1Char('.') + RowKey() + QStringLiteral(" - Edit Field Properties");
}
QString frmField::DeleteTitle() const { return FileName() + QLatin1Char('.') + RowKey() + QStringLiteral(" - Delete Field"); }

bool frmField::ReadOnly() const { return CatalogSchema::IsSystemFile(FileName()); }

// ---- Statements ----

QString frmField::SelectSql() const { return FieldSql::SelectField(FileName(), RowKey()); }

QString frmField::InsertSql() const { return FieldSql::InsertField(Values(), FieldInfo()); }

QString frmField::UpdateSql() const
{
    // The file and field names are taken from the pane's keys, not from the boxes, so the
    // statement names the row as the pane knows it and not as a box may show it.
    FieldSql::Values values = Values();
    values.fileName = FileName();
    values.fieldName = RowKey();
    return FieldSql::UpdateField(values);
}

bool frmField::Rename(const QString &oldKey, const QString &newKey)
{
    return FieldSql::RenameField(DataSource(), FileName(), oldKey, newKey, Text(OFFSET));
}

QStringList frmField::DeleteSql() const { return {FieldSql::DeleteField(FileName(), RowKey())}; }

// The columns that map the field stay when it goes, so the user hears of
// the first of them.
bool frmField::ConfirmCommitDelete()
{
    const QString routine = Routine("tbr_ButtonClick");
    const QString tablesQuery = FieldSql::TablesUsingFileQuery(FileName());
    QString sql = tablesQuery;
    QString found;
    // The tables are read forward, one at a time, until one maps the field;
    // a retry reads them again from the first.
    const bool ran = StandardHandler::RunStep(routine, sql, [&] {
        sql = tablesQuery;
        RowCursor tables = Db().OpenCursor(sql);
        const int database = ColumnIndex(tables.Columns(), QStringLiteral("DATABASE_NAME"));
        const int table = ColumnIndex(tables.Columns(), QStringLiteral("TABLE_NAME"));
        // A missing column would leave a negative index to read with, so it is raised as an error
        // of this step instead.
        if (database < 0 || table < 0)
            ProgramError::Raise(ProgramError::ItemNotFound);
        while (found.isEmpty() && tables.Next()) {
            sql = FieldSql::ColumnsUsingFieldQuery(tables.Value(database).toString(), tables.Value(table).toString(),
                                                   RowKey());
            const Recordset columns = Db().OpenRecordset(sql);
            if (!columns.EOF_())
                found = QStringLiteral("This Field is used by Column '") +
                        columns.Fields(QStringLiteral("COLUMN_NAME")).Text() + QStringLiteral("' in Database '") +
                        columns.Fields(QStringLiteral("DATABASE_NAME")).Text() + QStringLiteral("', Table '") +
                        columns.Fields(QStringLiteral("TABLE_NAME")).Text() + QStringLiteral("'") +
                        QStringLiteral("\r\n") + QStringLiteral("Are you sure you want to delete it?");
        }
    });
    // A search that could not be completed refuses the delete, because the empty text would
    // otherwise read as a field nobody uses.
    if (!ran)
        return false;
    return found.isEmpty() || Confirm(found);
}

// ---- Checks ----

bool frmField::ValidateFields()
{
    const QString routine = Routine("ValidateFields");
    ProcedureScope scope(routine);
    // Read at check time, because the length, precision and scale spinners carry whatever bounds
    // the type or the length last set.
    const auto bounds = [this](int spinner) {
        return FieldRecord::Bounds{spnUpDn(spinner)->Min(), spnUpDn(spinner)->Max()};
    };
    const FieldRecord::Values values{Text(FIELD_NAME), Text(FIELD_NUMBER), Text(LOCAL_TYPE_NAME), Text(OFFSET),
                                     Text(LENGTH),     Text(PRECISION),    Text(SCALE)};
    const FieldRecord::Limits limits{bounds(0), bounds(1), bounds(2), bounds(3), bounds(4)};
    QString sql;
    const auto finds = [&](const QString &query) {
        sql = query;
        return !Db().OpenRecordset(sql).EOF_();
    };
    std::optional<RecordFailure> failure;
    const bool ran = StandardHandler::RunStep(routine, sql, [&] {
        // RowKey() and origFieldNumber_ tell Validate what the field was called and numbered, and
        // the two callbacks ask the catalog whether another field already has the name or number.
        failure = FieldRecord::Validate(
            values, RowKey(), origFieldNumber_, limits,
            {[&](const QString &name) {
                 const NameListing fields = FieldSql::FieldNames(FileName());
                 sql = fields.Sql();
                 return fields.Holds(Db(), name, RowKey());
             },
             [&](int number) { return finds(FieldSql::NumberUsedByOtherQuery(FileName(), number, LoadedKey())); }});
    });
    if (!ran)
        return false;
    if (failure)
        Refuse(failure->message, failure->focus);
    return !failure;
}

// ---- Proposals ----

void frmField::cmdNextFieldNumber_Click()
{
    const QString routine = Routine("cmdNextFieldNumber_Click");
    ProcedureScope scope(routine);
    const QString sql = FieldSql::NextFieldNumberQuery(FileName());
    StandardHandler::RunStep(routine, sql, [&] {
        const Recordset rs = Db().OpenRecordset(sql);
        // No row means a file without fields, which counts as 0 and gives 1; a highest number of 7
        // gives 8. Text that is no number leaves the box alone.
        const std::optional<int> highest =
            rs.EOF_() ? std::optional<int>(0) : Whole(rs.Fields(FIELD_NUMBER).Text());
        // Added in 64 bits, since a highest value of 2147483647 would overflow an int.
        if (highest)
            SetText(FIELD_NUMBER, QString::number(qint64(*highest) + 1));
    });
}

void frmField::cmdCalcOffset_Click()
{
    const QString routine = Routine("cmdCalcOffset_Click");
    ProcedureScope scope(routine);
    // The offset query needs a field number, so an empty box is filled first; if that brings no
    // number, the offset stays as it is.
    if (Text(FIELD_NUMBER).isEmpty())
        cmdNextFieldNumber_Click();
    const std::optional<int> number = Whole(Text(FIELD_NUMBER));
    if (!number)
        return;
    const QString sql = FieldSql::NextOffsetQuery(FileName(), *number);
    StandardHandler::RunStep(routine, sql, [&] {
        const Recordset rs = Db().OpenRecordset(sql);
        const QString next = rs.EOF_() ? QString() : rs.Fields(QStringLiteral("NextOffset")).Text();
        SetText(OFFSET, next.isEmpty() ? QStringLiteral("0") : next);
    });
}

void frmField::cmdFormat_Click()
{
    ProcedureScope scope(Routine("cmdFormat_Click"));
    // For a type that is neither date nor time there is no answer, and the box keeps its text.
    // After Cancel the answer is the format passed in.
    if (const std::optional<QString> format =
            FormatBuilderDialog::GetFormatFor(Text(LOCAL_TYPE_NAME), Text(FORMAT), window(), FieldOf(FORMAT)))
        TakeAnswer(FORMAT, *format);
}

// ---- The local type's rules ----

bool frmField::Attributes(const QString &localType, QString &attributes) const
{
    CConnection *connection = Connections().Item(DataSource());
    const CLOCDT *type = connection ? connection->LOCDTs().Item(localType) : nullptr;
    if (!type)
        return false;
    attributes = type->ATTRIBUTES;
    return true;
}

// A type missing from the catalog leaves the boxes as they are: the check
// before a commit still holds them to the bounds last set.
void frmField::ApplyLocalType(const QString &localType)
{
    QString attributes;
    if (localType.isEmpty() || !Attributes(localType, attributes))
        return;
    const LocalTypeRules rules = LocalTypeRules::ForRecord(attributes);
    // The format goes in first and the precision after the length: BoxChanged may answer a new
    // format by writing length and precision, and a new length by writing the precision, so each
    // default has to come after what could overwrite it.
    SetText(FORMAT, rules.Format);
    SetText(LENGTH, QString::number(rules.Length.Default));
    SetText(PRECISION, QString::number(rules.Precision.Default));
    SetText(SCALE, QString::number(rules.Scale.Default));
    const LocalTypeRules::Value *values[] = {&rules.Length, &rules.Precision, &rules.Scale};
    const QString columns[] = {LENGTH, PRECISION, SCALE};
    // Index i stands for the same column throughout: for precision, i is 1, the spinner is 3 and
    // the note is lblMinMax(1). The bounds come after the texts, so they replace those that
    // PrecisionFollowsLength may have set on the way.
    for (int i = 0; i < 3; ++i) {
        TextCtrls.Item(columns[i])->setEnabled(values[i]->Editable);
        spnUpDn(i + 2)->SetMin(values[i]->Min);
        spnUpDn(i + 2)->SetMax(values[i]->Max);
        lblMinMax(i)->setText(values[i]->Label);
    }
    TextCtrls.Item(FORMAT)->setEnabled(rules.FormatEditable);
    cmdFormat_->setEnabled(rules.FormatEditable);
    // The added semicolons make the first and last entries look like the others and let a whole
    // name be matched: PRECISION=5 becomes ;PRECISION=5; and is found, while DEFAULT_PRECISION=5
    // does not pass for ;PRECISION=. With neither entry, the precision is taken to follow the
    // length.
    const QString wrapped = QLatin1Char(';') + attributes + QLatin1Char(';');
    precisionIsLength_ = !wrapped.contains(QLatin1String(";DEFAULT_PRECISION=")) &&
                         !wrapped.contains(QLatin1String(";PRECISION="));
}

// A type without a precision of its own takes the field's length as its
// precision: the fixed bound follows the length the field has, not the
// type's default length, or no field of another length could be stored.
void frmField::SetBoundsToLength(int length)
{
    spnUpDn(3)->SetMin(length);
    spnUpDn(3)->SetMax(length);
    lblMinMax(1)->setText(LocalTypeRules::FixedLabel(length));
}

// The bounds are those of the fields grid, so that the pane refuses what the
// grid refuses.
void frmField::SetPackedBounds(int length)
{
    const LocalTypeRules::Value packed = LocalTypeRules::PackedPrecision(length);
    spnUpDn(3)->SetMin(packed.Min);
    spnUpDn(3)->SetMax(packed.Max);
    lblMinMax(1)->setText(LocalTypeRules::RangeLabel(packed.Min, packed.Max));
}

// The precision of some types follows every length typed. The stored length
// typed again, under the stored type, gives back the stored precision,
// whatever the lengths typed on the way wrote there: the field is as it was,
// and an update writes back what it holds rather than a precision nobody
// chose.
void frmField::PrecisionFollowsLength(int length)
{
    const QString type = Text(LOCAL_TYPE_NAME);
    std::optional<int> follower;
    // The three types tested by name come before the attributes and leave the bounds alone. A
    // length of 10 gives a precision of 20 for HEXADECIMAL, 9 for ABC-STRING and 8 for
    // MAGIC-STRING-MEMO.
    if (type == QLatin1String("HEXADECIMAL")) {
        follower = 2 * length;
    } else if (type == QLatin1String("ABC-STRING")) {
        follower = length - 1;
    } else if (type == QLatin1String("MAGIC-STRING-MEMO")) {
        follower = length - 2;
    } else {
        QString attributes;
        if (Attributes(type, attributes) && LocalTypeRules::IsPacked(attributes)) {
            SetPackedBounds(length);
            follower = LocalTypeRules::PackedPrecision(length).Default;
        } else if (precisionIsLength_) {
            SetBoundsToLength(length);
            follower = length;
        }
    }
    if (!follower)
        return;
    // With a stored length of 8 and precision of 5, typing 9 and then 8 brings back 5. For a new
    // field stored_ is empty, so the computed value is used.
    const bool asStored = type == stored_.localType && length == Whole(stored_.length);
    SetText(PRECISION, asStored ? stored_.precision : QString::number(*follower));
}

// While a row is read the stored values stand: the type's rules ran before
// it, and a loaded format must not overwrite the loaded length.
void frmField::BoxChanged(const QString &tag, const QString &text, bool loading)
{
    if (tag == LOCAL_TYPE_NAME) {
        if (!loading)
            ApplyLocalType(text);
        return;
    }
    if (loading)
        return;
    if (tag == LENGTH) {
        // Text that is no number or lies outside the range, as can happen while a value is being
        // typed, leaves the precision alone. The bound also keeps twice the length within an int.
        const std::optional<int> length = FieldSql::WholeNumber(text, -65535, 65535);
        if (length && !Text(LOCAL_TYPE_NAME).isEmpty())
            PrecisionFollowsLength(*length);
    } else if (tag == FORMAT) {
        // The field's size is the format's, counted as the column's size
        // counts characters: a letter outside the basic plane is one.
        const QString n = QString::number(modString::CharCount(text));
        // The length goes first, since setting it can make the precision follow by the type's
        // rule; the precision written next then holds the format's size. YYYY-MM-DD gives 10 in
        // both boxes.
        SetText(LENGTH, n);
        SetText(PRECISION, n);
    }
}

// A length typed again as it is stored, "04" for 4 included, changes no
// column: the commit must not offer to change them.
bool frmField::LengthChanged() const
{
    const QString length = Text(LENGTH);
    return length != stored_.length && Whole(length) != Whole(stored_.length);
}

QString frmField::ComboValue(const QComboBox *combo) const
{
    if (combo != cboDropdown(1))
        return RecordPane::ComboValue(combo);
    // Looks up the text shown, not the current index, because an editable box can hold text that
    // is no entry; that gives an empty value instead of a stale code.
    const int index = combo->findText(combo->currentText(), Qt::MatchExactly);
    return index < 0 ? QString() : QString::number(index);
}

// An encryption code outside the list leaves the drop-down as it was.
void frmField::ShowInCombo(QComboBox *combo, const QString &text)
{
    if (combo != cboDropdown(1)) {
        RecordPane::ShowInCombo(combo, text);
        return;
    }
    if (text.isEmpty()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    } else if (const std::optional<int> code = FieldSql::WholeNumber(text, 0, combo->count() - 1)) {
        // The text is compared as well as the index, since typing can leave the text different
        // from the current entry. A code already shown is not set again.
        if (combo->currentIndex() != *code || combo->currentText() != combo->itemText(*code))
            combo->setCurrentIndex(*code);
    }
}

// ---- Modes ----

void frmField::RowFetched(const Recordset &row)
{
    const QString type = row.Fields(LOCAL_TYPE_NAME).Text();
    QComboBox *combo = cboDropdown(0);
    {
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItem(type);
        // Qt makes the first entry added to an empty list current; this undoes it, so no type is
        // selected until the row's value is shown.
        combo->setCurrentIndex(-1);
    }
    // Runs before the stored values go into the boxes: it sets bounds, notes and
    // precisionIsLength_, and the defaults it writes are then replaced by what the row holds.
    ApplyLocalType(type);
}

void frmField::PopulateCombos()
{
    // Refilling the list is no change of the field's type: the mirror box
    // and the boxes the type's rules fill keep what they hold.
    QComboBox *combo = cboDropdown(0);
    const QSignalBlocker quiet(combo);
    const QString kept = combo->currentText();
    combo->clear();
    if (CConnection *connection = Connections().Item(DataSource()))
        for (const CLOCDT &type : connection->LOCDTs())
            combo->addItem(type.LOCAL_TYPE_NAME);
    // The first entry added became current, so the selection is dropped and the earlier text put
    // back. A type the catalog does not list, or a missing connection, thus leaves the text shown.
    combo->setCurrentIndex(-1);
    combo->setEditText(kept);
}

void frmField::EnableEdit(bool enabled)
{
    RecordPane::EnableEdit(enabled);
    cmdNextFieldNumber_->setEnabled(enabled);
    cmdCalcOffset_->setEnabled(enabled);
    // Off in either case: whether a format can be built depends on the type, so ModeEntered
    // decides it for Editing and ApplyLocalType for a newly chosen type.
    cmdFormat_->setEnabled(false);
}

void frmField::ModeEntered(Mode mode)
{
    switch (mode) {
    case Mode::View:
    case Mode::Locked: {
        EnableEdit(false);
        // A packed type's precision range always follows the stored length;
        // the box shows the precision stored, within that range or not.
        QString attributes;
        const std::optional<int> length = FieldSql::WholeNumber(Text(LENGTH), -65535, 65535);
        if (length && Attributes(Text(LOCAL_TYPE_NAME), attributes) && LocalTypeRules::IsPacked(attributes))
            SetPackedBounds(*length);
        else if (length && precisionIsLength_)
            SetBoundsToLength(*length);
        // The baseline for the next edit: ValidateFields uses the number, while LengthChanged and
        // PrecisionFollowsLength compare with stored_.
        origFieldNumber_ = Text(FIELD_NUMBER);
        stored_ = {Text(LOCAL_TYPE_NAME), Text(LENGTH), Text(PRECISION)};
        QuietUndo();
        break;
    }
    case Mode::Adding:
        origFieldNumber_.clear();
        stored_ = {};
        // The number comes before the offset, because the offset is worked out for that number.
        cmdNextFieldNumber_Click();
        cmdCalcOffset_Click();
        cmdFormat_->setEnabled(false);
        lblMinMax(0)->setText(QStringLiteral("(Set the Local Type)"));
        QuietUndo();
        break;
    case Mode::Editing: {
        const QString type = Text(LOCAL_TYPE_NAME);
        // EnableEdit has turned the button off and no type has been picked anew, so it is set here
        // from the name of the type the field already has.
        cmdFormat_->setEnabled(type == QLatin1String("DATE") || type == QLatin1String("TIME"));
        break;
    }
    case Mode::Deleting:
        break;
    }
}

// A new field starts from its name; an edited one leaves the focus where it was.
QString frmField::OpeningFocus(Mode mode) const { return mode == Mode::Adding ? FIELD_NAME : QString(); }

// ---- The tree and the columns after a commit ----

void frmField::AfterAdd()
{
    // The folder is read again first, so that the new field's node is there to be selected.
    TreeSync::RefreshFolder(CalcParentKey());
    TreeSync::Select(CalcNodeKey());
}

void frmField::AfterEdit()
{
    // Has to run while stored_ still holds the old length; once ModeEntered has noted the new one,
    // no change would be seen.
    if (LengthChanged())
        CascadeLength();
    TreeSync::Select(CalcNodeKey());
}

// Every table that presents the file takes the new length into the text
// columns that map the field, all of them or none.
void frmField::CascadeLength()
{
    if (!Confirm(QStringLiteral("You have changed the length of this Field.") + QStringLiteral("\r\n") +
                 QStringLiteral("Do you want to update the length of any columns") + QStringLiteral("\r\n") +
                 QStringLiteral("that refer to this Field to match?")))
        return;
    const QString routine = Routine("tbr_ButtonClick");
    const std::optional<int> length = FieldSql::ColumnLength(Text(LOCAL_TYPE_NAME), Text(LENGTH), Text(PRECISION));
    const bool stood = Change(routine, [&](CatalogChange &change) {
        // A length that cannot be worked out is raised as an overflow inside a step, so that it is
        // handled like a failed statement. When the step reports failure the cascade ends here,
        // before *length is read.
        if (!length && !change.Run(routine, Text(LENGTH), [] { ProgramError::Raise(ProgramError::Overflow); }))
            return;
        const QString query = FieldSql::TablesUsingFileQuery(Text(FILE_NAME));
        QList<QPair<QString, QString>> tables;
        if (!change.Run(routine, query, [&] {
                // Emptied for a retry, which would otherwise list the tables already read a second
                // time. The list is complete before the first update runs.
                tables.clear();
                for (Recordset rs = Db().OpenRecordset(query); !rs.EOF_(); rs.MoveNext())
                    tables.append({rs.Fields(QStringLiteral("DATABASE_NAME")).Text(),
                                   rs.Fields(QStringLiteral("TABLE_NAME")).Text()});
            }))
            return;
        for (const auto &table : tables) {
            const QString sql = FieldSql::CascadeLength(table.first, table.second, Text(FIELD_NAME), *length);
            // A step that fails ends the loop at once, leaving the remaining tables alone; the
            // message below appears only if the change stood.
            if (!change.Run(routine, sql, [&] { Db().Execute(sql); }))
                return;
        }
    });
    if (stood)
        Prompt::Current().MsgBox(QStringLiteral("Columns lengths updated"), Prompt::OkOnly, Prompt::Information,
                                 AppInfo::Title());
}
