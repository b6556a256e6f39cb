/*
 * Shows the fields of one catalog file as an editable grid, one row a field, and checks and stores
 * the rows the user changes. Display loads the rows and the type combo; after that the grid
 * protocol's overrides pick the cell editors, refuse closed columns, judge cell texts and commit a
 * row. The row's local type governs length, precision, scale and format: RulesOf reads its
 * attributes, RowRules adapts them to the row's length, and rules_ holds the set last fetched for
 * the cell checks. The captured original name and number tell a changed key from the row's own.
 */
#include "editors/files/frmFields.h"

#include "core/CatalogSchema.h"
#include "core/Connections.h"
#include "core/Settings.h"
#include "core/catalog/FieldRecord.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "editors/common/TreeSync.h"
#include "editors/files/FormatBuilderDialog.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/panes/FlexGrid.h"
#include "shell/panes/ctlTextLookup.h"
#include "shell/panes/modGrid.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include <limits>

namespace {

constexpr int AnyInt = std::numeric_limits<int>::max();
// Upper bound for field numbers and offsets, and for length and precision where no type gives
// bounds.
constexpr int HighestNumber = 65535;

// The position in this list is the stored code: 0 is No, 2 is Yes - Read Only. ToEncrypted and
// EncryptedText both rely on it, so reordering the texts would change the meaning of stored rows.
const QStringList EncryptionTexts{QStringLiteral("No"), QStringLiteral("Yes - Read/Write"),
                                  QStringLiteral("Yes - Read Only")};

std::optional<int> Whole(const QString &text, int low = -AnyInt, int high = AnyInt)
{
    return FieldSql::WholeNumber(text, low, high);
}

// The bounds of the cells themselves, for a type that has no rules to give.
LocalTypeRules OpenRules()
{
    LocalTypeRules rules;
    rules.Length = {0, 1, HighestNumber, true, {}};
    rules.Precision = {0, 0, HighestNumber, true, {}};
    rules.Scale = {0, -32, 32, true, {}};
    rules.FormatEditable = true;
    return rules;
}

}

frmFields::frmFields(QWidget *parent) : GridPane(QStringLiteral("frmFields"), parent)
{
    // EditorFor and ctlLUCell_ButtonClick address the editors by these indexes. Combo 0 starts
    // empty because its types depend on the data source, and PopulateTypeCombo fills it at each
    // Display.
    AddComboEditor(0, {});
    AddComboEditor(1, EncryptionTexts);
    for (int index = 0; index < 3; ++index)
        connect(AddLookupEditor(index), &ctlTextLookup::ButtonClick, this,
                [this, index] { ctlLUCell_ButtonClick(index); });
}

void frmFields::Register()
{
    PaneRegistry::Register<frmFields>(QStringLiteral("frmFields"),
                                      {.displayValues = 2, .editValues = -1, .toolbar = QStringLiteral("tbrFields")});
}

int frmFields::Display(const QStringList &values)
{
    // Set ahead of DisplayGrid, since the title and the queries inside the callback are built from
    // it.
    fileName_ = values.value(1);
    return DisplayGrid(fileName_ + QStringLiteral(" - Fields"), values.value(0), [&](Database &db) {
        PopulateTypeCombo();
        // Has to be known before RefillFrom, which takes its negation as an argument.
        readOnly_ = CatalogSchema::IsSystemFile(fileName_);
        const bool byOffset = Settings::GetInt(QStringLiteral("Options"), QStringLiteral("FieldOrder"), 0) != 0;
        // The grid's query selects KX_FIELD columns by name: its own column
        // descriptions serve the key filter without a second read of the table.
        RefillFrom(db, FieldSql::FieldsGridQuery(fileName_, byOffset), !readOnly_, [&] {
            // Data rows start at 1. The stored codes are replaced by their texts here, and
            // RowValues turns them back before a commit.
            for (int row = 1; row < grd()->Rows(); ++row)
                grd()->SetTextMatrix(row, Encrypted, EncryptedText(grd()->TextMatrix(row, Encrypted)));
        });
    });
}

// Up to the file: its node and its record pane.
void frmFields::tbr_ButtonClick(QAction *button)
{
    Q_UNUSED(button);
    if (Dsn().isEmpty())
        return;
    TreeSync::Select(FileKey());
    if (Router())
        Router()->PaneDisplay(QStringLiteral("frmFile"), {Dsn(), fileName_});
}

void frmFields::PopulateTypeCombo()
{
    // Cleared first, or a second Display would list the types twice; without a connection the list
    // stays empty.
    QComboBox *combo = cboCell(0);
    combo->clear();
    if (CConnection *connection = Source())
        for (const CLOCDT &type : connection->LOCDTs())
            combo->addItem(type.LOCAL_TYPE_NAME);
}

// ---- The rules of the row's type ----

LocalTypeRules frmFields::RulesOf(const QString &localType, bool *known, QString *attributes) const
{
    // The flag becomes true just when the catalog has the type. The attributes are written in that
    // case alone, so a caller must look at the flag before using them.
    if (known)
        *known = false;
    // With no type chosen, the length, precision, scale and format cells are all closed until
    // there is one. A type that is named but not in the catalog gets the open rules instead.
    if (localType.isEmpty()) {
        LocalTypeRules closed = OpenRules();
        closed.Length.Editable = closed.Precision.Editable = closed.Scale.Editable = closed.FormatEditable = false;
        return closed;
    }
    CConnection *connection = Source();
    const CLOCDT *type = connection ? connection->LOCDTs().Item(localType) : nullptr;
    if (!type)
        return OpenRules();
    if (known)
        *known = true;
    if (attributes)
        *attributes = type->ATTRIBUTES;
    return LocalTypeRules::ForGrid(type->ATTRIBUTES);
}

// A packed field holds two digits a byte, and a type without a precision of
// its own takes the field's length as precision; judged by the type's
// default length instead, no field of another length could be stored.
LocalTypeRules frmFields::RowRules(int row, bool *followsLength) const
{
    if (followsLength)
        *followsLength = false;
    bool known = false;
    QString attributes;
    LocalTypeRules rules = RulesOf(grd()->TextMatrix(row, LocalTypeName), &known, &attributes);
    const std::optional<int> length = Whole(grd()->TextMatrix(row, Length), 0, HighestNumber);
    // An unknown type has no attributes to adapt, and a length that is no whole number gives
    // nothing to derive from; both keep the rules as they came.
    if (!known || !length)
        return rules;
    // The added semicolons let the first attribute match like the others, and keep ";PRECISION="
    // from matching inside DEFAULT_PRECISION=5, which is why both spellings are tested.
    const QString wrapped = QLatin1Char(';') + attributes + QLatin1Char(';');
    const bool packed = LocalTypeRules::IsPacked(attributes);
    const bool ownPrecision =
        wrapped.contains(QLatin1String(";DEFAULT_PRECISION=")) || wrapped.contains(QLatin1String(";PRECISION="));
    // A packed type follows the length even if its attributes name a precision.
    if (followsLength)
        *followsLength = packed || !ownPrecision;
    if (packed) {
        // The default and bounds are replaced, but whether the cell opens remains as the type's
        // attributes decided.
        const LocalTypeRules::Value packed = LocalTypeRules::PackedPrecision(*length);
        rules.Precision.Default = packed.Default;
        rules.Precision.Min = packed.Min;
        rules.Precision.Max = packed.Max;
    } else if (!ownPrecision) {
        // With length 20 the default, minimum and maximum are all 20, so no other precision passes
        // the check.
        rules.Precision.Default = rules.Precision.Min = rules.Precision.Max = *length;
    }
    return rules;
}

// Serves two callers: with queryOnly it just loads rules_ for a check, otherwise it also writes
// the type's defaults into the row.
void frmFields::FetchTypeInfo(const QString &localType, int row, bool queryOnly)
{
    bool known = false;
    rules_ = RulesOf(localType, &known);
    const bool rowExists = row >= 1 && row < grd()->Rows();
    // The row's length counts only if the row really holds this type; for another type the bounds
    // come from the type alone.
    if (queryOnly && rowExists && localType == grd()->TextMatrix(row, LocalTypeName))
        rules_ = RowRules(row);
    // An empty or unknown type has no defaults to give, so the row's present values are left as
    // they are.
    if (queryOnly || !known || !rowExists)
        return;
    grd()->SetTextMatrix(row, Length, QString::number(rules_.Length.Default));
    grd()->SetTextMatrix(row, Precision, QString::number(rules_.Precision.Default));
    grd()->SetTextMatrix(row, Scale, QString::number(rules_.Scale.Default));
    grd()->SetTextMatrix(row, Format, rules_.Format);
}

// ---- The protocol's points ----

QWidget *frmFields::EditorFor(int col) const
{
    switch (col) {
    case FieldNumber:
        return ctlLUCell(0);
    case Offset:
        return ctlLUCell(1);
    case LocalTypeName:
        return cboCell(0);
    case Encrypted:
        return cboCell(1);
    case Format:
        return ctlLUCell(2);
    default:
        return txtCell();
    }
}

bool frmFields::RowReadOnly(int row) const
{
    Q_UNUSED(row);
    // The lock covers the whole grid, as Display decides it once for the file.
    return readOnly_;
}

bool frmFields::ColumnRefused(int col) const
{
    // Worked out afresh from the row being edited, not taken from rules_, which may still describe
    // another row.
    const LocalTypeRules rules = RowRules(EditRow());
    switch (col) {
    case Length:
        return !rules.Length.Editable;
    case Precision:
        return !rules.Precision.Editable;
    case Scale:
        return !rules.Scale.Editable;
    case Format:
        return !rules.FormatEditable;
    default:
        return false;
    }
}

// A type the user chose writes its defaults into the row as it reaches its
// cell; a choice dropped by Esc never does, so the row keeps the values of
// the type it still holds. A precision that follows the length follows a
// new length at once: the precision cell of such a type does not open.
void frmFields::CellWritten(int row, int col)
{
    if (col == LocalTypeName) {
        FetchTypeInfo(grd()->TextMatrix(row, LocalTypeName), row, false);
        return;
    }
    if (col != Length)
        return;
    bool followsLength = false;
    const LocalTypeRules rules = RowRules(row, &followsLength);
    // When such a row's length goes from 10 to 25, its precision becomes 25 in the same step.
    if (followsLength)
        grd()->SetTextMatrix(row, Precision, QString::number(rules.Precision.Default));
}

void frmFields::CaptureKey(int row)
{
    // CellRule compares against these copies, and CommitRow needs the old name once the cell holds
    // a new one.
    origFieldName_ = grd()->TextMatrix(row, FieldName);
    origFieldNumber_ = grd()->TextMatrix(row, FieldNumber);
}

void frmFields::ClearCapturedKey()
{
    origFieldName_.clear();
    origFieldNumber_.clear();
}

QString frmFields::RangeMessage(const QString &what, int low, int high)
{
    return what + QStringLiteral(" is out of range.") + QStringLiteral("\r\n") +
           QStringLiteral("Please enter a value between ") + QString::number(low) + QStringLiteral(" and ") +
           QString::number(high) + QLatin1Char('.');
}

// A number counts only as the whole number it is, typed or pasted: "12x",
// "1.5" or " 7" are no numbers, never their leading digits.
bool frmFields::InRange(int row, int col, int low, int high) const
{
    return Whole(grd()->TextMatrix(row, col), low, high).has_value();
}

std::optional<QString> frmFields::CellRule(int row, int col)
{
    const QString text = grd()->TextMatrix(row, col);
    switch (col) {
    case FieldName:
        if (text.isEmpty())
            return QStringLiteral("The Field Name cannot be blank");
        // An unchanged name skips the lookup; a changed one is looked up with the original name
        // passed along.
        if (text != origFieldName_ && FieldSql::FieldNames(fileName_).Holds(Db(), text, origFieldName_))
            return QStringLiteral("The Field Name '") + text +
                   QStringLiteral("' already has already been used in this File.");
        return std::nullopt;
    case FieldNumber: {
        const std::optional<int> number = Whole(text, 1, HighestNumber);
        if (!number)
            return RangeMessage(QStringLiteral("Field Number"), 1, HighestNumber);
        // The row's own stored number is no collision, however it is written.
        if (text != origFieldNumber_ &&
            !Db().OpenRecordset(FieldSql::NumberUsedByOtherQuery(fileName_, *number, origFieldName_)).EOF_())
            return QStringLiteral("That Field Number has already been used in this File.");
        return std::nullopt;
    }
    case Offset:
        if (!InRange(row, col, 0, HighestNumber))
            return RangeMessage(QStringLiteral("Offset"), 0, HighestNumber);
        return std::nullopt;
    case LocalTypeName:
        // Without a type the length has no bounds to meet, and its cell no
        // editor: the type is what the row lacks.
        if (text.isEmpty())
            return FieldRecord::NoTypeMessage();
        return std::nullopt;
    case Length:
        // The bounds are those of the type the row holds now.
        FetchTypeInfo(grd()->TextMatrix(row, LocalTypeName), row, true);
        if (!InRange(row, col, rules_.Length.Min, rules_.Length.Max))
            return RangeMessage(QStringLiteral("Length"), rules_.Length.Min, rules_.Length.Max);
        return std::nullopt;
    case Precision:
        // Precision and scale read rules_ without fetching it, so the length check of the same row
        // has to come before them.
        if (!InRange(row, col, rules_.Precision.Min, rules_.Precision.Max))
            return RangeMessage(QStringLiteral("Precision"), rules_.Precision.Min, rules_.Precision.Max);
        return std::nullopt;
    case Scale:
        if (!InRange(row, col, rules_.Scale.Min, rules_.Scale.Max))
            return RangeMessage(QStringLiteral("Scale"), rules_.Scale.Min, rules_.Scale.Max);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

bool frmFields::CommitRow(int row, bool keyChanged)
{
    // Works on a copy, so the number clean-up below changes what is stored and not the grid's
    // cells. A text that is no whole number passes through as it is.
    FieldSql::Values values = RowValues(row);
    // The checks let through only whole numbers, written as such.
    for (QString *number : {&values.fieldNumber, &values.offset, &values.length, &values.precision, &values.scale})
        if (const std::optional<int> whole = Whole(*number))
            *number = QString::number(*whole);
    return FieldSql::CommitGridRow(Db(), Dsn(), values, origFieldName_, keyChanged, Routine("EnterCell"));
}

QString frmFields::FileKey() const
{
    // Differs from FolderKey in its prefix alone; tbr_ButtonClick selects the file's node by this
    // key.
    return NodeKey::Path(QStringLiteral("fi"), {Dsn(), fileName_});
}

QString frmFields::FolderKey() const
{
    return NodeKey::Path(QStringLiteral("FD"), {Dsn(), fileName_});
}

QStringList frmFields::BlankRow() const
{
    // The cells are appended in column order, so FieldName to Remarks must stay consecutive.
    // Encryption starts as No rather than blank, which gives a new row a text from the list.
    QStringList cells;
    for (int col = FieldName; col <= Remarks; ++col)
        cells << (col == Encrypted ? EncryptionTexts.first() : QString());
    return cells;
}

// ---- Lookups ----

void frmFields::ctlLUCell_ButtonClick(int index)
{
    const QString routine = Routine("ctlLUCell_ButtonClick");
    ProcedureScope scope(routine);
    ctlTextLookup *editor = ctlLUCell(index);
    switch (index) {
    case 0: {
        const QString sql = FieldSql::NextFieldNumberQuery(fileName_);
        StandardHandler::RunStep(routine, sql, [&] {
            const Recordset rs = Db().OpenRecordset(sql);
            // An empty result counts as 0 and proposes 1; a highest number of 12 proposes 13. A
            // value that is no whole number leaves the editor alone.
            const std::optional<int> highest =
                rs.EOF_() ? std::optional<int>(0) : Whole(rs.Fields(QStringLiteral("FIELD_NUMBER")).Text());
            // Widened before adding, as 2147483647 plus 1 would overflow an int. The range check
            // on the cell still applies to the proposal.
            if (highest)
                editor->SetText(QString::number(qint64(*highest) + 1));
        });
        break;
    }
    case 1: {
        // A number cell that holds no whole number is as good as empty.
        const std::optional<int> number = Whole(grd()->TextMatrix(EditRow(), FieldNumber));
        if (!number) {
            Inform(QStringLiteral("Please enter a Field Number for this Field."));
            return;
        }
        const QString sql = FieldSql::NextOffsetQuery(fileName_, *number);
        StandardHandler::RunStep(routine, sql, [&] {
            const Recordset rs = Db().OpenRecordset(sql);
            const QString next = rs.EOF_() ? QString() : rs.Fields(QStringLiteral("NextOffset")).Text();
            // No row or an empty value means there is nothing to follow, so the field starts at
            // offset 0.
            editor->SetText(next.isEmpty() ? QStringLiteral("0") : next);
        });
        break;
    }
    case 2:
        // No format returned leaves the editor's text untouched.
        if (const std::optional<QString> format = FormatBuilderDialog::GetFormatFor(
                grd()->TextMatrix(EditRow(), LocalTypeName), editor->Text(), window(), FieldOfColumn(Format)))
            editor->SetText(*format);
        break;
    default:
        break;
    }
}

// ---- Values ----

QString frmFields::ToEncrypted(const QString &text)
{
    // "Yes - Read Only" is found at index 2 and stored as "2".
    const qsizetype index = EncryptionTexts.indexOf(text);
    if (index >= 0)
        return QString::number(index);
    constexpr int lowest = std::numeric_limits<qint16>::min();
    constexpr int highest = std::numeric_limits<qint16>::max();
    // A code outside the list, such as 7, is shown as a plain number by EncryptedText and returns
    // here unchanged, so committing the row does not lose it. Other texts, and numbers beyond 16
    // bits, become 0.
    if (const std::optional<int> code = Whole(text, lowest, highest))
        return QString::number(*code);
    return QStringLiteral("0");
}

QString frmFields::EncryptedText(const QString &code)
{
    if (const std::optional<int> index = Whole(code, 0, int(EncryptionTexts.size()) - 1))
        return EncryptionTexts.at(*index);
    return code;
}

FieldSql::Values frmFields::RowValues(int row) const
{
    const auto cell = [&](int col) { return grd()->TextMatrix(row, col); };
    // The order is that of the members of FieldSql::Values, not of the grid's columns. The cells
    // are all strings, so the compiler would not notice two of them swapped.
    return {fileName_,     cell(FieldNumber), cell(FieldName),        cell(LocalTypeName),
            cell(Offset),  cell(Length),      cell(Precision),        cell(Scale),
            ToEncrypted(cell(Encrypted)), cell(Format), cell(DefaultValue), cell(Remarks)};
}
