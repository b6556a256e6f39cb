/*
 * Decides which characters may enter a text box and which buttons of a record toolbar are enabled.
 * An installed filter hands each key to Judge, which fetches the column description and calls
 * ControlKeyPress; that checks the length, then ByType and, for text-like columns, ByName. The key
 * travels as an int that is changed in place, and 0 means refused. PutText sends program-made text
 * through the same filter, so a filter must be installed on the box first. SetToolbarMode is
 * independent of all this.
 */
#include "shell/panes/modGUI.h"

#include "core/CatalogSchema.h"
#include "core/errors/CallStack.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/StandardHandler.h"
#include "core/dao/FieldType.h"
#include "core/modDatabase.h"
#include "core/modString.h"
#include "shell/panes/BeepGroup.h"
#include "shell/panes/ControlArray.h"
#include "shell/panes/DropDownRule.h"
#include "shell/panes/KeyRouter.h"
#include "shell/panes/ctlTextLookup.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>

namespace modGUI {

namespace {

// Letters are listed in lower case only, so the list has to be searched with ignoreCase, as ByName
// does.
const QString NameCharacters = QStringLiteral("01234567890_-abcdefghijklmnopqrstuvwxyz");
constexpr int Backspace = 8;
constexpr int FirstPrintable = 32;
constexpr int Minus = '-';
constexpr int Point = '.';
constexpr int Space = ' ';
constexpr int Underscore = '_';


// The names are plain ASCII: only ASCII letters change case, so no other
// script's letter can pass for one of them.
int AsciiUpper(int key) { return key >= 'a' && key <= 'z' ? key - ('a' - 'A') : key; }

QString AsciiUpper(const QString &text)
{
    QString upper = text;
    for (QChar &character : upper)
        character = QChar(AsciiUpper(character.unicode()));
    return upper;
}

// What the filter reads of the control being typed into: its box as the
// router shows it, and the control's Tag.
struct TypedControl {
    BoxView box;
    QString tag;
};

// Only these two kinds of control can be judged. For a lookup control the text comes from its
// inner box but the Tag from the control itself.
TypedControl Read(QWidget *control)
{
    if (auto *lookup = qobject_cast<ctlTextLookup *>(control))
        return {KeyRouter::View(lookup->TextBox()), ControlArray::Tag(lookup)};
    if (auto *box = qobject_cast<QLineEdit *>(control))
        return {KeyRouter::View(box), ControlArray::Tag(box)};
    ProgramError::Raise(ProgramError::NotSupported);
}

// Applies the rule for names: typing "a b$" gives "A_B", with the $ refused, while DISPLAY_NAME
// keeps the case and gives "a_b".
int ByName(int key, const QString &fieldName)
{
    const QString name = fieldName.toUpper();
    // An open string is the record file's path, which only its own spelling
    // names: it takes any character and keeps its case, as the other paths do.
    // A table's criteria are SQL, as typed in the criteria builder.
    static const QStringList freeText = {QStringLiteral("REMARKS"),           QStringLiteral("DEFAULT_VALUE"),
                                         QStringLiteral("CONNECT_STRING"),    QStringLiteral("FILE_SPECIFICATION"),
                                         QStringLiteral("DEFAULT_DIRECTORY"), QStringLiteral("OPEN_STRING"),
                                         QStringLiteral("CRITERIA")};
    if (freeText.contains(name))
        return key;
    const bool password = CatalogSchema::IsPasswordColumn(name);
    // The exchange must come before the filter, because a space is not among the name characters.
    // A password column skips it, so there a space is refused and not turned into an underscore.
    if (!password && key == Space)
        key = Underscore;
    key = FilterKey(key, NameCharacters, true);
    // A refused key is 0 by now and passes through AsciiUpper unchanged.
    return name == QLatin1String("DISPLAY_NAME") ? key : AsciiUpper(key);
}

int ByType(int key, const Recordset::Column &field, const TypedControl &control)
{
    switch (field.type) {
    case FieldType::Boolean:
        return FilterKey(key, QStringLiteral("01"));
    case FieldType::Byte:
        return FilterKey(key, QStringLiteral("0123456789"));
    case FieldType::Integer:
    case FieldType::BigInt:
        key = FilterKey(key, QStringLiteral("0123456789-"));
        // A minus is taken only where the insertion starts at position 0: before "12" it is
        // accepted, after the 1 it becomes 0.
        return key == Minus && control.box.SelStart() != 0 ? 0 : key;
    case FieldType::Long:
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Decimal:
    case FieldType::Float:
        key = FilterKey(key, QStringLiteral("0123456789-."));
        if (key == Minus && control.box.SelStart() != 0)
            return 0;
        // One decimal point is allowed, so after "1.5" another is refused. The point is this
        // character whatever the locale.
        if (key == Point && control.box.Text().contains(QLatin1Char('.')))
            return 0;
        return key;
    case FieldType::Date:
    case FieldType::Text:
    case FieldType::GUID:
    case FieldType::Char:
    case FieldType::Time:
    case FieldType::TimeStamp:
        return ByName(key, field.name);
    default:
        return key;
    }
}

QAction *Button(QToolBar *toolbar, const QString &key)
{
    const QList<QAction *> buttons = toolbar->actions();
    for (QAction *button : buttons) {
        // Button keys are the actions' object names and are compared without regard to case. With
        // duplicates the first one wins.
        if (button->objectName().compare(key, Qt::CaseInsensitive) == 0)
            return button;
    }
    return nullptr;
}

void SetEnabled(QToolBar *toolbar, const QString &key, bool enabled)
{
    if (QAction *button = Button(toolbar, key))
        button->setEnabled(enabled);
}

// The description is fetched anew for each key, so a pane may reload its fields while the filter
// stays installed. Only the fetch runs in this step, since ControlKeyPress has its own handling.
// If there is no description, the error is reported under ControlKeyPress's name and keyAscii
// stays as it came.
void Judge(QWidget *control, int &keyAscii, const FieldLookup &field)
{
    std::optional<Recordset::Column> column;
    const bool found = StandardHandler::RunStep(QStringLiteral("modGUI.ControlKeyPress"), [&] {
        column = field();
        if (!column)
            ProgramError::Raise(ProgramError::ItemNotFound);
    });
    if (found)
        ControlKeyPress(control, keyAscii, *column);
}

}

int FilterKey(int keyAscii, const QString &allowed, bool ignoreCase)
{
    // Backspace passes whatever the allowed set is, so callers need not list it.
    if (keyAscii == Backspace)
        return keyAscii;
    const bool found = ignoreCase ? AsciiUpper(allowed).contains(modString::CharText(AsciiUpper(keyAscii)))
                                  : allowed.contains(modString::CharText(keyAscii));
    return found ? keyAscii : 0;
}

void ControlKeyPress(QWidget *control, int &keyAscii, const Recordset::Column &field)
{
    const QString procedure = QStringLiteral("modGUI.ControlKeyPress");
    ProcedureScope scope(procedure);
    std::optional<TypedControl> typed;
    if (!StandardHandler::RunStep(procedure, [&] { typed = Read(control); }))
        return;
    if (keyAscii == Minus && typed->tag == QLatin1String("DATABASE_NAME"))
        keyAscii = Point;
    // Control characters leave before the length check; otherwise Backspace would be refused in a
    // full box.
    if (keyAscii < FirstPrintable)
        return;
    // A full box still takes a key when text is selected, because the character replaces the
    // selection. With a limit of 10 and 10 characters present, a key is refused if nothing is
    // selected and goes on to ByType if one character is.
    if (typed->box.Characters() >= modDatabase::FieldMaxLen(field) && typed->box.SelLength() == 0)
        keyAscii = 0;
    else
        keyAscii = ByType(keyAscii, field, *typed);
    if (keyAscii == 0)
        Beep();
}

void InstallKeyFilter(QLineEdit *box, FieldLookup field)
{
    // No pointer is kept here: PutText later looks for the router among the box's direct children.
    new KeyRouter(box, [box, field = std::move(field)](int &key) { Judge(box, key, field); });
}

void InstallKeyFilter(ctlTextLookup *lookup, FieldLookup field)
{
    // The signal carries the key by reference, so the slot's change reaches the sender; this needs
    // a direct connection. With lookup as the context object, the connection ends with it.
    QObject::connect(lookup, &ctlTextLookup::KeyPress, lookup,
                     [lookup, field = std::move(field)](int &key) { Judge(lookup, key, field); });
}

void InstallKeyFilter(QLineEdit *box, const FieldInfos *fields)
{
    // The pointer is captured, not the list, so fields must outlive the filter. Tag and list are
    // both read at each key, and later changes to either count at once.
    InstallKeyFilter(box, [box, fields]() -> std::optional<Recordset::Column> {
        const QString tag = ControlArray::Tag(box);
        for (const Recordset::Column &column : *fields) {
            if (column.name.compare(tag, Qt::CaseInsensitive) == 0)
                return column;
        }
        return std::nullopt;
    });
}

void InstallKeyFilter(QComboBox *typedCombo, FieldLookup field)
{
    // The combo box must be editable already, as lineEdit() is null otherwise, and must keep this
    // line edit. Judge gets the line edit because Read does not accept a combo box.
    QLineEdit *box = typedCombo->lineEdit();
    KeyRouter::ForTypedCombo(typedCombo, [box, field = std::move(field)](int &key) { Judge(box, key, field); });
    DropDownRule::MatchToTheLetter(typedCombo);
}

void PutText(QWidget *control, const QString &text)
{
    const auto *lookup = qobject_cast<ctlTextLookup *>(control);
    const QLineEdit *box = lookup ? lookup->TextBox() : qobject_cast<QLineEdit *>(control);
    // Stays null for a null control, for another kind of widget and for a box without a filter;
    // all three raise NotSupported below.
    auto *router = box ? box->findChild<KeyRouter *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // Only a box with a key filter can judge what goes in.
    if (StandardHandler::RunStep(QStringLiteral("modGUI.PutText"), [&] {
            if (!router)
                ProgramError::Raise(ProgramError::NotSupported);
        }))
        router->Replace(text);
}

qsizetype CharacterLimit(const Recordset::Column &field)
{
    if ((field.type != FieldType::Text && field.type != FieldType::Char) || field.size <= 0)
        return 0;
    return modDatabase::FieldMaxLen(field);
}

QString WithinColumn(const QString &text, const Recordset::Column &field)
{
    const qsizetype limit = CharacterLimit(field);
    // A limit of 0 means no limit and must not reach LeftLetters as a length. With a limit of 5,
    // "ABCDEFG" becomes "ABCDE".
    return limit > 0 ? modString::LeftLetters(text, limit) : text;
}

void SetToolbarMode(QToolBar *toolbar, int mode, const QString &key)
{
    if (!toolbar || (mode != 0 && mode != 1))
        return;
    const bool view = mode == 0;
    // The toolbar's Tag is the first word of three button keys: with the Tag "Table" they are
    // "Table Add", "Table Edit" and "Table Delete". The other keys have no prefix.
    const QString word = toolbar->property("Tag").toString();
    SetEnabled(toolbar, word + QStringLiteral(" Add"), view);
    SetEnabled(toolbar, word + QStringLiteral(" Edit"), view);
    SetEnabled(toolbar, word + QStringLiteral(" Delete"), view);
    if (QAction *ok = Button(toolbar, QStringLiteral("OK"))) {
        ok->setEnabled(!view);
        // Cleared in view mode, so that no pending action from an earlier edit stays on the
        // button.
        ok->setProperty("Tag", view ? QString() : key);
    }
    SetEnabled(toolbar, QStringLiteral("Cancel"), !view);
    // Undo is switched off in both modes, so entering edit mode does not enable it.
    SetEnabled(toolbar, QStringLiteral("Undo"), false);
    SetEnabled(toolbar, QStringLiteral("ViewData"), view);
}

}
