/*
 * Carries values between the controls of a pane and database columns, with a control's Tag as the
 * column name. The array procedures get their widgets from ControlArray and take them in the order
 * it gives. PopulateFields and SetControls write through SetValue or SetListIndex, and
 * ColumnValues reads through Value, so the rules for each kind of widget stand in one place. These
 * helpers raise errors; the procedures that load or set controls run them in steps of
 * StandardHandler and stop at the first step that reports false.
 */
#include "shell/panes/modBoundControls.h"

#include "core/dao/Database.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "shell/panes/ControlArray.h"
#include "shell/panes/MemoBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QPlainTextEdit>

namespace modBoundControls {

namespace {


RuntimeError Unsupported()
{
    return RuntimeError(ProgramError::NotSupported, QStringLiteral("Object doesn't support this property or method"));
}

RuntimeError InvalidValue() { return RuntimeError(ProgramError::InvalidPropertyValue, QStringLiteral("Invalid property value")); }

// Converts by way of text, so the number 2 and the string " 2 " both give 2. Empty text, "1.5" and
// a boolean, whose text is "true" or "false", are no whole numbers and raise a type mismatch.
int ToInt(const QVariant &value)
{
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok)
        ProgramError::Raise(ProgramError::TypeMismatch);
    return number;
}

void SetListIndex(QWidget *control, const QVariant &value)
{
    auto *combo = qobject_cast<QComboBox *>(control);
    if (!combo)
        throw Unsupported();
    const int index = ToInt(value);
    // With three entries, -1 to 2 pass and 3 raises. Without the check QComboBox would take an
    // index past the end without complaint.
    if (index < -1 || index >= combo->count())
        throw InvalidValue();
    combo->setCurrentIndex(index);
}

}

int PopulateList(QWidget *list, Database &db, const QString &sql)
{
    const QString procedure = QStringLiteral("modBoundControls_PopulateList");
    ProcedureScope scope(procedure);
    auto *listBox = qobject_cast<QListWidget *>(list);
    auto *combo = qobject_cast<QComboBox *>(list);
    int result = 0;
    // This step also settles the kind of control: once it has succeeded, listBox or combo is set,
    // so the later branches may use combo without testing it again.
    if (!StandardHandler::RunStep(procedure, [&] {
            if (listBox)
                listBox->clear();
            else if (combo)
                combo->clear();
            else
                throw Unsupported();
        }))
        return result;
    Recordset rs;
    if (!StandardHandler::RunStep(procedure, [&] { rs = db.OpenRecordset(sql); }))
        return result;
    // The entries are read under one handler and handed to the list in one
    // batch: a list told of each entry on its own re-lays itself out every
    // time. A retried failure resumes at the record that failed, and the
    // entries read before a failure the user lets pass still reach the list.
    QStringList entries;
    entries.reserve(rs.RecordCount());
    const bool read = StandardHandler::RunStep(procedure, [&] {
        // The loop has no start clause because a retry must go on from the cursor. Text() is read
        // before the append, so a failing record adds nothing and a retry cannot enter it twice.
        for (; !rs.EOF_(); rs.MoveNext())
            entries.append(rs.Fields(0).Text());
    });
    if (listBox)
        listBox->addItems(entries);
    else
        combo->addItems(entries);
    // The count stands for a complete read only. If the third of five records fails and the user
    // passes over it, the list shows two entries and the result is 0.
    if (read)
        result = rs.RecordCount();
    return result;
}

void PopulateFields(QWidget *form, QWidget *member, const Recordset &rs)
{
    const QString procedure = QStringLiteral("modBoundControls.PopulateFields");
    ProcedureScope scope(procedure);
    const QList<QWidget *> members = ControlArray(form, member).Members();
    for (QWidget *control : members) {
        const QString tag = ControlArray::Tag(control);
        if (tag.isEmpty())
            continue;
        // The column lookup and the assignment share a step, so a retry repeats both for this one
        // control. When the step is given up, the members after it keep their former contents.
        if (!StandardHandler::RunStep(procedure, [&] { SetValue(control, rs.Fields(tag).Text()); }))
            return;
    }
}

void EnableControls(QWidget *form, QWidget *member, bool enabled)
{
    ProcedureScope scope(QStringLiteral("modBoundControls.EnableControls"));
    const QList<QWidget *> members = ControlArray(form, member).Members();
    for (QWidget *control : members)
        control->setEnabled(enabled);
}

void SetControls(QWidget *form, QWidget *member, const QVariant &value)
{
    const QString procedure = QStringLiteral("modBoundControls.SetControls");
    ProcedureScope scope(procedure);
    // The member passed in decides for the whole array whether value is an index or a content. In
    // an array of combo boxes 2 selects the third entry; it is not looked up as text.
    const bool listIndex = qobject_cast<QComboBox *>(member) != nullptr;
    const QList<QWidget *> members = ControlArray(form, member).Members();
    for (QWidget *control : members) {
        if (!StandardHandler::RunStep(procedure, [&] {
                if (listIndex)
                    SetListIndex(control, value);
                else
                    SetValue(control, value);
            }))
            return;
    }
}

QList<modDatabase::ColumnValue> ColumnValues(QWidget *form, QWidget *member)
{
    QList<modDatabase::ColumnValue> values;
    const QList<QWidget *> members = ControlArray(form, member).Members();
    for (const QWidget *control : members) {
        const QString tag = ControlArray::Tag(control);
        // Value runs outside any handler step here, so what it raises for a control it cannot read
        // goes on to the caller.
        if (!tag.isEmpty())
            values.append({tag, Value(control)});
    }
    return values;
}

QString Value(const QWidget *control)
{
    if (const auto *box = qobject_cast<const QLineEdit *>(control))
        return box->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    // Qt numbers its states 0 unchecked, 1 partial, 2 checked, while the stored value has 1 for
    // checked and 2 for partial. The two are therefore swapped here, and SetValue swaps them back.
    if (const auto *check = qobject_cast<const QCheckBox *>(control))
        return QString::number(static_cast<int>(check->checkState()) == Qt::Checked ? 1
                               : check->checkState() == Qt::PartiallyChecked ? 2
                                                                              : 0);
    // Tested ahead of QPlainTextEdit, so that a control matching both is read through MemoBox's
    // own Text(). SetValue keeps the same order.
    if (const auto *memo = qobject_cast<const MemoBox *>(control))
        return memo->Text();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(control))
        return text->toPlainText();
    // Other widgets answer through the property Qt marks as their user property: a QSpinBox at 7
    // gives "7". A widget without one raises.
    const QMetaProperty user = control->metaObject()->userProperty();
    if (!user.isValid())
        throw Unsupported();
    return user.read(control).toString();
}

void SetValue(QWidget *control, const QVariant &value)
{
    const QString text = value.toString();
    if (auto *box = qobject_cast<QLineEdit *>(control)) {
        box->setText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        if (combo->isEditable()) {
            combo->setEditText(text);
        } else {
            // A fixed list takes only the exact text of an entry: "yes" does not select "Yes".
            // Empty text without an empty entry gives -1, which clears the selection instead of
            // raising.
            const int index = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
            if (index < 0 && !text.isEmpty())
                throw InvalidValue();
            combo->setCurrentIndex(index);
        }
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        const int state = ToInt(value);
        if (state < 0 || state > 2)
            throw InvalidValue();
        // Switched on for the value 2 and not switched off again here, so a box that has once held
        // 2 keeps its third state for later clicks.
        if (state == 2)
            check->setTristate(true);
        check->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    } else if (auto *memo = qobject_cast<MemoBox *>(control)) {
        if (memo->Text() != text)
            memo->SetText(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        // Setting the same text again would still reset the cursor and the undo history of the
        // box.
        if (plain->toPlainText() != text)
            plain->setPlainText(text);
    } else {
        const QMetaProperty user = control->metaObject()->userProperty();
        // The property gets the original variant and not its text, so Qt does the conversion;
        // write() returns false when it cannot.
        if (!user.isValid() || !user.write(control, value))
            throw Unsupported();
    }
}

}
