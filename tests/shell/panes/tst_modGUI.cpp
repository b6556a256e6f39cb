/*
 * Tests the filter that decides, from a database column's description, which characters a box
 * accepts, and the switching of toolbar buttons between modes. The setup opens a demo database
 * once and keeps the column descriptions of several tables, which the later tests use to install
 * filters on boxes. Input then arrives as real Qt events, and the tests compare the text that
 * results and how far a running beep counter has moved. A scripted responder stands in for the
 * error dialog, so failures can be answered and inspected without a user. The toolbar test needs
 * none of the database state.
 */
#include "DirectCatalog.h"
#include "ScriptedResponder.h"
#include "TestMain.h"

#include "core/dao/FieldType.h"
#include "core/errors/CallStack.h"
#include "core/dao/Workspace.h"
#include "shell/panes/ControlArray.h"
#include "shell/panes/ctlTextLookup.h"
#include "shell/panes/modGUI.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QToolBar>

namespace {

// Types text into a widget one key at a time, as the keyboard would.
void Type(QWidget *widget, const QString &text)
{
    for (const QChar character : text) {
        const int code = character.unicode();
        // Letters use the code of their capital, as Qt's key codes do: "a" gives 65, which is
        // Key_A. Code 8 needs the named Backspace key, since Qt's value for it is not the
        // character code. A blank or punctuation mark in ASCII equals its own key code. Anything
        // else, such as "ü", goes as an unknown key and is carried by the event's text alone.
        const int key = code < 128 && character.isLetterOrNumber() ? character.toUpper().unicode()
                        : code == 8                                 ? int(Qt::Key_Backspace)
                        : code < 128                                ? code
                                                                    : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &release);
    }
}

// Replaces what the clipboard held and leaves the new text there, so a later paste must set its
// own.
void PasteByShortcut(QWidget *widget, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

// A popup menu is a top-level widget of its own, not a child found in the box, hence the search
// through all windows. Returns null when no menu is visible, which the caller has to check.
QMenu *OpenMenu()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *menu = qobject_cast<QMenu *>(window); menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

}

class tst_modGUI : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filterKey_data();
    void filterKey();
    void keysAndPastesByColumn_data();
    void keysAndPastesByColumn();
    void demoSecretsAreAsTheFilterWritesThem_data();
    void demoSecretsAreAsTheFilterWritesThem();
    void everyWayInPassesTheFilter();
    void lookupControlIsFilteredAlike();
    void failuresGoToTheErrorDialog();
    void toolbarModes_data();
    void toolbarModes();

private:
    std::optional<Recordset::Column> Column(const QString &table, const QString &name);

    // Declared before db_ because members are destroyed in reverse order: the database is closed
    // while the workspace that opened it still exists.
    Workspace workspace_{QStringLiteral("Tolvaris Administrator")};
    std::unique_ptr<Database> db_;
    QString path_;
    QHash<QString, FieldInfos> fields_;
};

// Qt Test runs this once before the other tests, which rely on path_ and fields_ being filled.
void tst_modGUI::initTestCase()
{
    path_ = TestFixture::AddDataSource(QStringLiteral("DEMO"));
    const QString &path = path_;
    // Column kinds the catalog tables do not use, described by the driver all the same.
    DirectCatalog(path).Exec("CREATE TABLE KX_SCRATCH (FLAG BIT, RATE DOUBLE, TINY TINYINT)");
    db_ = workspace_.OpenDatabase(QStringLiteral("ODBC;DSN=DEMO;DATABASE=PUBS"));
    for (const QString table : {"KX_FILE", "KX_DB", "KX_USER", "KX_DBPRV", "KX_FIELD", "KX_SCRATCH"})
        fields_[table] = db_->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table)).Columns();
    QCOMPARE(Column("KX_SCRATCH", "FLAG")->type, FieldType::Boolean);
    QCOMPARE(Column("KX_SCRATCH", "RATE")->type, FieldType::Double);
    QCOMPARE(Column("KX_SCRATCH", "TINY")->type, FieldType::Byte);
    // The rows for keys and pastes count on these kinds: RECORD_SIZE as Long accepts a decimal
    // point, while SCALE as Integer refuses it.
    QCOMPARE(Column("KX_FILE", "RECORD_SIZE")->type, FieldType::Long);
    QCOMPARE(Column("KX_FIELD", "SCALE")->type, FieldType::Integer);
}

// The name must match exactly, case included. An unknown table gives an empty list and so ends in
// nullopt, just as an unknown column does.
std::optional<Recordset::Column> tst_modGUI::Column(const QString &table, const QString &name)
{
    for (const Recordset::Column &column : fields_.value(table)) {
        if (column.name == name)
            return column;
    }
    return std::nullopt;
}

void tst_modGUI::filterKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<int>("result");

    // The set lists lower-case letters only, so a capital passes just when ignoreCase is on.
    const QString names = QStringLiteral("01234567890_-abcdefghijklmnopqrstuvwxyz");
    QTest::newRow("in the set") << int('5') << "0123456789" << false << int('5');
    QTest::newRow("not in the set") << int('x') << "0123456789" << false << 0;
    // Code 8 is not in "01" and passes all the same; without that exception a user could not
    // correct the text.
    QTest::newRow("backspace always") << 8 << "01" << false << 8;
    QTest::newRow("case counts without ignoreCase") << int('A') << names << false << 0;
    // Ignoring case affects the lookup only: 65 is found by way of "a", but 65 comes back.
    // Upper-casing is a separate matter.
    QTest::newRow("upper case admitted, kept upper") << int('A') << names << true << int('A');
    QTest::newRow("lower case admitted, kept lower") << int('q') << names << true << int('q');
    // Unicode upper-cases the dotless i to a plain "I", so a comparison through upper case would
    // wrongly let it in. The result 0 means refused.
    QTest::newRow("dotless i is no ASCII letter") << 0x131 << names << true << 0;
    QTest::newRow("sharp s refused") << 0xDF << names << true << 0;
}

void tst_modGUI::filterKey()
{
    QFETCH(int, key);
    QFETCH(QString, allowed);
    QFETCH(bool, ignoreCase);
    QFETCH(int, result);
    QCOMPARE(modGUI::FilterKey(key, allowed, ignoreCase), result);
}

void tst_modGUI::keysAndPastesByColumn_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("caret");      // -1: at the end
    QTest::addColumn<int>("selection");  // characters selected from the caret
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("holds");
    // Typing beeps once for each refused character, a paste once for the whole text however many
    // are refused.
    QTest::addColumn<int>("beeps");

    // Exactly as long as a FILE_NAME may be, so one more character fits only if a selection makes
    // room.
    const QString full32 = QString(32, QLatin1Char('A'));
    // The remarks and open string rows take the first 250 of these, which leaves room for 4 more
    // characters under the limit of 254.
    const QString full254 = QString(254, QLatin1Char('r'));
    // Names: upper-cased, a blank becomes "_", only letters, digits, "_" and "-".
    QTest::newRow("name typed") << "KX_FILE" << "FILE_NAME" << "" << -1 << 0 << false << "my file-2" << "MY_FILE-2" << 0;
    QTest::newRow("name typed, punctuation refused") << "KX_FILE" << "FILE_NAME" << "" << -1 << 0 << false << "a.b;c" << "ABC" << 2;
    // Only the "ü" is dropped, with one beep; the letters around it are kept and upper-cased.
    QTest::newRow("name typed, letter outside ASCII") << "KX_FILE" << "FILE_NAME" << "" << -1 << 0 << false << "Zürich" << "ZRICH" << 1;
    QTest::newRow("name pasted") << "KX_FILE" << "FILE_NAME" << "" << -1 << 0 << true << "my file-2" << "MY_FILE-2" << 0;
    QTest::newRow("name pasted, refused ones beep once") << "KX_FILE" << "FILE_NAME" << "" << -1 << 0 << true << "a.b;c=d" << "ABCD" << 1;
    // The converted text goes in at the caret: "b c" becomes "B_C" between "A" and "Z".
    QTest::newRow("name pasted into the middle") << "KX_FILE" << "FILE_NAME" << "AZ" << 1 << 0 << true << "b c" << "AB_CZ" << 0;
    QTest::newRow("name at its limit, typed") << "KX_FILE" << "FILE_NAME" << full32 << -1 << 0 << false << "b" << full32 << 1;
    // The selected character counts as free room, so the full box accepts the "b" in its place.
    QTest::newRow("name at its limit, over a selection") << "KX_FILE" << "FILE_NAME" << full32 << 0 << 1 << false << "b" << "B" + full32.mid(1) << 0;
    QTest::newRow("name pasted up to its limit") << "KX_FILE" << "FILE_NAME" << full32.left(30) << -1 << 0 << true << "bcde" << full32.left(30) + "BC" << 1;
    // Replacing two characters leaves room for two: "X" and "Y" go in, and the third is refused
    // with the paste's single beep.
    QTest::newRow("name pasted over a selection at the limit") << "KX_FILE" << "FILE_NAME" << full32 << 0 << 2 << true << "xyz" << "XY" + full32.mid(2) << 1;
    QTest::newRow("backspace passes") << "KX_FILE" << "FILE_NAME" << "AB" << -1 << 0 << false << "\b" << "A" << 0;
    QTest::newRow("display name keeps its case") << "KX_DB" << "DISPLAY_NAME" << "" << -1 << 0 << false << "Sales Office" << "Sales_Office" << 0;
    QTest::newRow("display name pasted") << "KX_DB" << "DISPLAY_NAME" << "" << -1 << 0 << true << "Sales Office!" << "Sales_Office" << 1;
    // The minus that FILE_NAME accepts is refused for this column, so the rule hangs on the column
    // and not just on its being a name.
    QTest::newRow("database name refuses minus") << "KX_DB" << "DATABASE_NAME" << "" << -1 << 0 << false << "a-b" << "AB" << 1;
    QTest::newRow("database name pasted minus") << "KX_DB" << "DATABASE_NAME" << "" << -1 << 0 << true << "a-b-c" << "ABC" << 1;
    // Numbers: digits, a sign at the start, one point for the decimal kinds.
    QTest::newRow("long typed") << "KX_FILE" << "RECORD_SIZE" << "" << -1 << 0 << false << "-12.5" << "-12.5" << 0;
    QTest::newRow("long, second point") << "KX_FILE" << "RECORD_SIZE" << "" << -1 << 0 << false << "1.2.3" << "1.23" << 1;
    // Caret 1 with one character selected covers the point itself. The point in the box still
    // counts, so the key is refused and the selection stays as it was.
    QTest::newRow("long, point while one is selected") << "KX_FILE" << "RECORD_SIZE" << "1.5" << 1 << 1 << false << "." << "1.5" << 1;
    QTest::newRow("long, minus after a digit") << "KX_FILE" << "RECORD_SIZE" << "" << -1 << 0 << false << "5-" << "5" << 1;
    QTest::newRow("long, minus at the start") << "KX_FILE" << "RECORD_SIZE" << "5" << 0 << 0 << false << "-" << "-5" << 0;
    // The comma, the blank and the letters drop out, leaving 1024, and the paste beeps once for
    // all of them.
    QTest::newRow("long pasted") << "KX_FILE" << "RECORD_SIZE" << "" << -1 << 0 << true << "1,024 bytes" << "1024" << 1;
    QTest::newRow("long pasted with a sign") << "KX_FILE" << "RECORD_SIZE" << "" << -1 << 0 << true << "-12" << "-12" << 0;
    // With the caret behind the 7, the pasted minus would not stand at the start. It is refused
    // while the digits follow, giving 712.
    QTest::newRow("long pasted, sign after digits") << "KX_FILE" << "RECORD_SIZE" << "7" << -1 << 0 << true << "-12" << "712" << 1;
    QTest::newRow("long at its limit of 9") << "KX_FILE" << "RECORD_SIZE" << "123456789" << -1 << 0 << false << "0" << "123456789" << 1;
    // Eleven digits are cut to the first nine; the paste is shortened, not turned away as a whole.
    QTest::newRow("long pasted past its limit") << "KX_FILE" << "RECORD_SIZE" << "" << -1 << 0 << true << "12345678901" << "123456789" << 1;
    // The minus and both digits pass and only the point is refused, which turns "-1.5" into "-15".
    QTest::newRow("integer refuses a point") << "KX_FIELD" << "SCALE" << "" << -1 << 0 << false << "-1.5" << "-15" << 1;
    QTest::newRow("integer, second minus at the start") << "KX_FIELD" << "SCALE" << "-1" << 0 << 0 << false << "-" << "--1" << 0;
    QTest::newRow("double, one point") << "KX_SCRATCH" << "RATE" << "" << -1 << 0 << false << "1.5.5" << "1.55" << 1;
    QTest::newRow("boolean, 0 and 1 only") << "KX_SCRATCH" << "FLAG" << "" << -1 << 0 << false << "21" << "1" << 1;
    QTest::newRow("byte, no sign") << "KX_SCRATCH" << "TINY" << "" << -1 << 0 << false << "-25" << "25" << 1;
    // Remarks: anything up to the limit.
    QTest::newRow("remarks typed") << "KX_FILE" << "REMARKS" << "" << -1 << 0 << false << "a=b; it's 10% off" << "a=b; it's 10% off" << 0;
    QTest::newRow("remarks pasted") << "KX_FILE" << "REMARKS" << "" << -1 << 0 << true << "Zürich, O'Brien; x=1" << "Zürich, O'Brien; x=1" << 0;
    // Four of the six characters fit: 250 + 4 = 254.
    QTest::newRow("remarks pasted past the limit") << "KX_FILE" << "REMARKS" << full254.left(250) << -1 << 0 << true << "123456" << full254.left(250) + "1234" << 1;
    QTest::newRow("connect string") << "KX_DB" << "CONNECT_STRING" << "" << -1 << 0 << true << "DSN=x;UID=y" << "DSN=x;UID=y" << 0;
    QTest::newRow("open string typed as a path") << "KX_FILE" << "OPEN_STRING" << "" << -1 << 0 << false << "/data/sales/customer.dat" << "/data/sales/customer.dat" << 0;
    QTest::newRow("open string pasted as a path") << "KX_FILE" << "OPEN_STRING" << "" << -1 << 0 << true << "/data/Sales Q1/o'neil.dat" << "/data/Sales Q1/o'neil.dat" << 0;
    QTest::newRow("open string pasted past its limit") << "KX_FILE" << "OPEN_STRING" << full254.left(250) << -1 << 0 << true << "/a/b.dat" << full254.left(250) + "/a/b" << 1;
    // Line breaks are taken out without a beep, so they do not count as refused characters.
    QTest::newRow("pasted line breaks stay out") << "KX_FILE" << "REMARKS" << "" << -1 << 0 << true << "one\ntwo\r\n" << "onetwo" << 0;
    // Passwords: upper-cased, no blanks or punctuation.
    QTest::newRow("password typed") << "KX_USER" << "USER_PASSWORD" << "" << -1 << 0 << false << "pw 1!" << "PW1" << 2;
    QTest::newRow("password pasted") << "KX_USER" << "USER_PASSWORD" << "" << -1 << 0 << true << "se cret" << "SECRET" << 1;
    // A minus is accepted in this password, though DATABASE_NAME refuses it.
    QTest::newRow("database password typed") << "KX_DBPRV" << "DATABASE_PASSWORD" << "" << -1 << 0 << false << "ab-1" << "AB-1" << 0;
}

void tst_modGUI::keysAndPastesByColumn()
{
    QFETCH(QString, table);
    QFETCH(QString, tag);
    QFETCH(QString, start);
    QFETCH(int, caret);
    QFETCH(int, selection);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, holds);
    QFETCH(int, beeps);

    QWidget pane;
    auto *box = new QLineEdit(&pane);
    box->setObjectName(QStringLiteral("txtProperty(0)"));
    ControlArray::SetTag(box, tag);
    // The filter is handed the address of this copy, so the copy stays in scope for as long as
    // input is sent to the box.
    const FieldInfos fields = fields_.value(table);
    // An unknown table would give an empty list; stopping here keeps such a mistake from showing
    // up as a filter failure.
    QVERIFY(!fields.isEmpty());
    modGUI::InstallKeyFilter(box, &fields);
    box->setText(start);
    // The end is taken from the box after the start text is set: -1 with a start of "AB" puts the
    // caret at 2.
    const int at = caret < 0 ? box->text().length() : caret;
    if (selection > 0)
        box->setSelection(at, selection);
    else
        box->setCursorPosition(at);

    ScriptedResponder responder;
    // The counter runs on across rows and tests, so only the difference from here is compared.
    const int before = modGUI::BeepCount();
    if (paste)
        PasteByShortcut(box, input);
    else
        Type(box, input);
    QCOMPARE(box->text(), holds);
    QCOMPARE(modGUI::BeepCount() - before, beeps);
    // A refused character is ordinary input handling: it beeps but must not reach the error
    // dialog.
    QCOMPARE(responder.Errors().size(), 0);
}

void tst_modGUI::demoSecretsAreAsTheFilterWritesThem_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("user passwords") << "KX_USER" << "USER_PASSWORD";
    QTest::newRow("database user names") << "KX_DBPRV" << "DATABASE_USERNAME";
    QTest::newRow("database passwords") << "KX_DBPRV" << "DATABASE_PASSWORD";
}

// Each value of the demo catalog, typed into its box, comes out unchanged:
// the demo holds nothing the program could not have written itself.
void tst_modGUI::demoSecretsAreAsTheFilterWritesThem()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    const QStringList values =
        DirectCatalog(path_).Rows(QStringLiteral("SELECT %1 FROM %2 WHERE %1 <> ''").arg(column, table));
    // Without any values the loop below would compare nothing and the test would pass without
    // having tested anything.
    QVERIFY(!values.isEmpty());
    QWidget pane;
    auto *box = new QLineEdit(&pane);
    ControlArray::SetTag(box, column);
    const FieldInfos fields = fields_.value(table);
    modGUI::InstallKeyFilter(box, &fields);
    ScriptedResponder responder;
    for (const QString &value : values) {
        // The box is emptied for each value, as typed text adds to what is there and would soon
        // meet the length limit.
        box->clear();
        Type(box, value);
        QCOMPARE(box->text(), value);
    }
}

// Sends the same kind of text by context menu, drop, input method and Shift+Insert, since each
// reaches a line edit by a route other than plain key presses. Each part sets or clears the box
// and reads the beep counter anew where it checks it, so the parts do not depend on each other's
// results.
void tst_modGUI::everyWayInPassesTheFilter()
{
    QWidget pane;
    auto *box = new QLineEdit(&pane);
    ControlArray::SetTag(box, QStringLiteral("FILE_NAME"));
    const FieldInfos fields = fields_.value("KX_FILE");
    modGUI::InstallKeyFilter(box, &fields);
    pane.show();

    // The context menu's Paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("a b.c"));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    // The menu has to be open still when this call returns, so that it can be looked up and used
    // below.
    QApplication::sendEvent(box, &menuEvent);
    QMenu *menu = OpenMenu();
    QVERIFY(menu);
    QAction *pasteItem = nullptr;
    for (QAction *item : menu->actions()) {
        // Only the start is compared because Qt may add the shortcut to the item's text.
        if (item->text().startsWith(QStringLiteral("&Paste")))
            pasteItem = item;
    }
    QVERIFY(pasteItem);
    int before = modGUI::BeepCount();
    pasteItem->trigger();
    menu->close();
    // The blank becomes "_", the point is refused with one beep, and the letters are upper-cased.
    QCOMPARE(box->text(), QStringLiteral("A_BC"));
    QCOMPARE(modGUI::BeepCount() - before, 1);

    // Text dropped from elsewhere goes in at the drop position.
    box->setText(QStringLiteral("XY"));
    QMimeData dropped;
    dropped.setText(QStringLiteral("q;r"));
    // Two pixels from the right edge lies well behind the short text "XY", so the drop lands at
    // its end and gives "XYQR".
    const QPoint end(box->width() - 2, box->height() / 2);
    // The application delivers a drop only to the target the drag entered.
    QDragEnterEvent enter(end, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDropEvent drop(end, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    before = modGUI::BeepCount();
    QApplication::sendEvent(box, &drop);
    QCOMPARE(box->text(), QStringLiteral("XYQR"));
    QCOMPARE(modGUI::BeepCount() - before, 1);

    // A character composed with a dead key or an input method.
    box->setText(QStringLiteral("Z"));
    QInputMethodEvent composed;
    // One commit can carry several characters, and they are judged one by one: "ü" is refused with
    // a beep, while "r" goes in as "R".
    composed.setCommitString(QStringLiteral("\u00FCr"));
    before = modGUI::BeepCount();
    QApplication::sendEvent(box, &composed);
    QCOMPARE(box->text(), QStringLiteral("ZR"));
    QCOMPARE(modGUI::BeepCount() - before, 1);

    // Shift+Insert pastes as Ctrl+V does.
    box->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("m n"));
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(box->text(), QStringLiteral("M_N"));
}

void tst_modGUI::lookupControlIsFilteredAlike()
{
    QWidget pane;
    auto *cell = new ctlTextLookup(&pane);
    ControlArray::SetTag(cell, QStringLiteral("FIELD_NAME"));
    const auto field = Column("KX_FIELD", "FIELD_NAME");
    // This form of the filter takes a function that supplies the column instead of a list searched
    // by Tag. The lambda captures field by value and so holds its own copy.
    modGUI::InstallKeyFilter(cell, [field] { return field; });
    // Clears the text a new cell starts with, so that only filtered input is compared.
    cell->SetText(QString());
    auto *txt = cell->findChild<QLineEdit *>(QStringLiteral("txt"));

    int before = modGUI::BeepCount();
    Type(txt, QStringLiteral("cust no!"));
    QCOMPARE(cell->Text(), QStringLiteral("CUST_NO"));
    QCOMPARE(modGUI::BeepCount() - before, 1);

    before = modGUI::BeepCount();
    // The paste goes in behind "CUST_NO": the blank turns into "_", the point is refused and "x"
    // becomes "X".
    PasteByShortcut(txt, QStringLiteral(" 2.x"));
    QCOMPARE(cell->Text(), QStringLiteral("CUST_NO_2X"));
    QCOMPARE(modGUI::BeepCount() - before, 1);
}

void tst_modGUI::failuresGoToTheErrorDialog()
{
    // A box whose Tag names no column the pane described.
    QWidget pane;
    auto *box = new QLineEdit(&pane);
    ControlArray::SetTag(box, QStringLiteral("NO_SUCH_COLUMN"));
    const FieldInfos fields = fields_.value("KX_FILE");
    modGUI::InstallKeyFilter(box, &fields);
    ScriptedResponder responder;
    // The answer is queued before the key is sent, because the responder is asked while the key is
    // still being handled.
    responder.Answer(ErrorResponder::Ignore);
    int before = modGUI::BeepCount();
    Type(box, QStringLiteral("a"));
    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Errors()[0].routine, QStringLiteral("modGUI.ControlKeyPress"));
    QCOMPARE(responder.Errors()[0].additional, QStringLiteral("None"));
    // After Ignore the key goes through unfiltered: it stays lower case, although FILE_NAME would
    // have made it a capital.
    QCOMPARE(box->text(), QStringLiteral("a"));

    // A control without a caret and a selection: Ignore returns the key as typed, without a beep.
    responder.Reset();
    // Retry runs the failing step again, which fails in the same way and uses up the Ignore. That
    // is why two errors are expected below.
    responder.Answer(ErrorResponder::Retry);
    responder.Answer(ErrorResponder::Ignore);
    QPlainTextEdit notABox;
    int key = 'x';
    // Called directly, without an installed filter. The key is passed by reference, so the
    // comparison below shows whether it was altered.
    modGUI::ControlKeyPress(&notABox, key, *Column("KX_FILE", "FILE_NAME"));
    QCOMPARE(key, int('x'));
    QCOMPARE(responder.Errors().size(), 2);
    QCOMPARE(responder.Errors()[1].number, 438L);
    // The count was taken before the first failure, so this covers both: an error must not beep as
    // a refused key does.
    QCOMPARE(modGUI::BeepCount(), before);
    // Leaving through Retry and Ignore must take every entry off the call stack again, or later
    // error reports would show stale routines.
    QCOMPARE(CallStack::Instance().Depth(), 0);
}

void tst_modGUI::toolbarModes_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QString>("okTag");

    const QStringList table = {"Up1", "Table Add", "Table Edit", "Table Delete", "OK", "Cancel", "Undo", "ViewData"};
    const QStringList user = {"Up1", "User Add", "User Edit", "User Delete", "OK", "Cancel", "Undo"};
    // In mode 0 the editing buttons are on and OK, Cancel and Undo are off. OK's Tag is emptied,
    // so it names no pending action.
    QTest::newRow("table, view") << "Table" << table << 0 << "" << QStringList{"Up1", "Table Add", "Table Edit", "Table Delete", "ViewData"} << "";
    // In mode 1 only Up1, OK and Cancel stay on, and the key is stored in OK's Tag, which then
    // tells what OK is to complete.
    QTest::newRow("table, edit") << "Table" << table << 1 << "Table Edit" << QStringList{"Up1", "OK", "Cancel"} << "Table Edit";
    QTest::newRow("table, protected object") << "Table" << table << 1 << "" << QStringList{"Up1", "OK", "Cancel"} << "";
    // A mode other than 0 and 1 leaves everything alone: all buttons stay enabled and OK keeps the
    // Tag it had.
    QTest::newRow("no other mode") << "Table" << table << 2 << "Table Add" << table << "before";
    QTest::newRow("user, no ViewData, view") << "User" << user << 0 << "" << QStringList{"Up1", "User Add", "User Edit", "User Delete"} << "";
    QTest::newRow("user, no ViewData, add") << "User" << user << 1 << "User Add" << QStringList{"Up1", "OK", "Cancel"} << "User Add";
    // With an empty toolbar Tag, "Special Column Edit" stays enabled in mode 1, whereas "Table
    // Edit" is switched off on the toolbar tagged "Table".
    QTest::newRow("only OK and Cancel") << "" << QStringList{"Up1", "Special Column Edit", "OK", "Cancel"} << 1 << "" << QStringList{"Up1", "Special Column Edit", "OK", "Cancel"} << "";
}

void tst_modGUI::toolbarModes()
{
    QFETCH(QString, tag);
    QFETCH(QStringList, buttons);
    QFETCH(int, mode);
    QFETCH(QString, key);
    QFETCH(QStringList, enabled);
    QFETCH(QString, okTag);

    QToolBar toolbar;
    toolbar.setProperty("Tag", tag);
    for (const QString &name : buttons) {
        QAction *button = toolbar.addAction(name);
        button->setObjectName(name);
        // A marker that tells an untouched Tag from one that was set to an empty string.
        button->setProperty("Tag", QStringLiteral("before"));
    }
    modGUI::SetToolbarMode(&toolbar, mode, key);
    QStringList on;
    // Differs from both the marker and an empty Tag, so a missing OK button cannot pass for
    // either.
    QString ok = QStringLiteral("none");
    // The actions come in the order they were added, so the expected lists must name the buttons
    // in toolbar order.
    for (QAction *button : toolbar.actions()) {
        if (button->isEnabled())
            on << button->objectName();
        if (button->objectName() == QLatin1String("OK"))
            ok = button->property("Tag").toString();
    }
    QCOMPARE(on, enabled);
    if (buttons.contains(QStringLiteral("OK")))
        QCOMPARE(ok, okTag);
}

KX_TEST_MAIN(tst_modGUI)
#include "tst_modGUI.moc"
