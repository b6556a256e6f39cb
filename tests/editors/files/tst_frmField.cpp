/*
 * Puts the field record pane through its paces inside a running main window and checks the outcome
 * in the boxes, in the questions asked, in the tree and in the rows of KX_FIELD and KX_COLUMN.
 * init() starts a session and opens CUSTOMER's folder of fields; a test may then rewrite rows with
 * plain SQL, open the pane on one, work it and read the rows back. SQL meant to be seen by the
 * pane has to run before the pane is opened, because the boxes are filled at that moment. Answers
 * to questions, and the timer that works a modal dialog, have to be set up before the click that
 * brings them up.
 */
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "RecordingPane.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/AppInfo.h"
#include "editors/files/FormatBuilderDialog.h"
#include "editors/files/frmField.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/window/mdiMain.h"
#include "shell/panes/UpDown.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidgetItem>

using namespace EditorTestSupport;
using namespace ShellTestSupport;
using namespace TreeTestSupport;

// The field record pane against the demo catalog: the local type's rules in
// its boxes, the checks before a commit, and add, edit, rename, delete and
// the length cascade with the tree following.
class tst_frmField : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typeRulesDriveTheBoxes_data();
    void typeRulesDriveTheBoxes();
    void viewShowsTheStoredValues();
    void packedPrecisionShowsWhatIsStored_data();
    void packedPrecisionShowsWhatIsStored();
    void retypedLengthIsNoChange_data();
    void retypedLengthIsNoChange();
    void formatAndLengthRules();
    void encryptionMirror();
    void formatButtonOpensTheBuilderOfTheType();
    void aFormatBuilderGivingTheFormatBackChangesNothing_data();
    void aFormatBuilderGivingTheFormatBackChangesNothing();
    void formatBuilderTakesBackAWholeLetter_data();
    void formatBuilderTakesBackAWholeLetter();
    void validationInOrder_data();
    void validationInOrder();
    void numberComparedAsNumber_data();
    void numberComparedAsNumber();
    void proposalsOfNumberAndOffset();
    void addInsertsAndTheTreeFollows();
    void renameCarriesTheNameAndRekeysTheNode();
    void offsetOnlyRekeysTheRowNotTheNode();
    void lengthCascade_data();
    void lengthCascade();
    void deleteAsksAboutTheColumnThatUsesIt_data();
    void deleteAsksAboutTheColumnThatUsesIt();
    void systemFileFieldIsLocked();

private:
    // Asks the session for the pane on each call instead of keeping a pointer, since a single test
    // may open the pane several times.
    frmField *pane() const { return editor_.Loaded<frmField>("frmField"); }
    QString folderKey(const QString &file) const { return CatalogKeys::FieldsFolder(editor_.dsn, file); }
    QString fieldKey(const QString &file, const QString &field) const
    {
        // The key is made of the file and the field name. A change of name therefore moves the
        // field to another key, while a change of number or offset does not.
        return CatalogKeys::Field(editor_.dsn, file, field);
    }
    // Works the toolbar instead of the pane's own Update button. The tests press "OK" here to
    // commit, and cmdAction() for the same purpose elsewhere, so both ways in are covered.
    void click(const QString &key) { editor_.Click(pane(), "tbrField", key); }
    // The stored column of CUSTOMER.CREDIT, and columns written there as
    // another program writes them.
    QString credit(const QString &column) const
    {
        // The column name is pasted into the statement as it stands, so pass a plain column of
        // KX_FIELD.
        return editor_.db->Value("SELECT " + column + " FROM KX_FIELD " + CreditRow);
    }
    void writeCredit(const QString &assignments) const
    {
        // Takes a whole SET list, for example "LENGTH = 4, PRECISION = 12". A pane already showing
        // CREDIT has to be opened on it again before it can show the new values.
        editor_.db->Exec("UPDATE KX_FIELD SET " + assignments + " " + CreditRow);
    }
    // Names the file as well as the field, so a field called CREDIT in another file would not be
    // read or overwritten.
    static constexpr const char *CreditRow = "WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'CREDIT'";
    // Clicks the field's node in the tree as the user selects it.
    void select(const QString &field)
    {
        ExplorerTree *tree = editor_.Tree();
        // A failed check in here returns from this helper and not from the calling test, which
        // carries on with its next line although QtTest has recorded the failure.
        QTreeWidgetItem *node = tree->Find(fieldKey("CUSTOMER", field));
        QVERIFY2(node, qPrintable(field));
        // visualItemRect() gives a place within the viewport, so a node scrolled out of sight has
        // to be brought in first or the click would miss it.
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
        QVERIFY(pane());
        // The title proves that the click opened the right field, and opened it for editing: the
        // viewing title lacks the word Edit. Tests that depend on this can store the option Items
        // as 1 beforehand.
        QCOMPARE(pane()->lblTitle(0)->text(), "CUSTOMER." + field + " - Edit Field Properties");
    }
    // Types text at the end of the box after a click on it.
    static void typeAtEnd(QWidget *box, const QString &text)
    {
        // The click gives the box the focus, and the keys then go to whichever widget really holds
        // it, which may be a child of the box. Ctrl+End reaches the end of the whole text even
        // where the box has several lines.
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // Sets the text and not an index, so a test can name a type without knowing its place in the
    // list, and an empty string leaves the field without a type.
    void chooseType(const QString &type) { pane()->cboDropdown(0)->setEditText(type); }
    // Spinners and labels are numbered differently: spinner 2 is the length and 3 the precision,
    // while lblMinMax 0, 1 and 2 are length, precision and scale. Among the text boxes, 1 is the
    // number, 2 the name, 4 the offset, 5 the length, 6 the precision, 7 the scale, 9 the format
    // and 11 the remarks.
    QString range(int spinner) const
    {
        return QString::number(pane()->spnUpDn(spinner)->Min()) + ".." +
               QString::number(pane()->spnUpDn(spinner)->Max());
    }

    // The one piece of state the tests share. QtTest uses the same test object throughout, so what
    // init() starts here must be finished again in cleanup().
    EditorSession editor_;
};

void tst_frmField::init()
{
    // The grid of fields is another pane; here it only records that it was shown.
    RecordingPane::RegisterAs("frmFields");
    // The log outlives a single test, and the delete test expects exactly one entry in it, so
    // entries left by an earlier test have to go.
    RecordingPane::Log().clear();
    QVERIFY(editor_.Start("FIELDS"));
    // The tests look up CUSTOMER's field nodes by key, some of them in their first line, so the
    // folder is opened here for them.
    QVERIFY(editor_.Open(folderKey("CUSTOMER")));
}

// QtTest calls this after each data row, also when the row has failed, so the next init() does not
// meet a session still running.
void tst_frmField::cleanup() { editor_.Finish(); }

void tst_frmField::typeRulesDriveTheBoxes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("length");
    QTest::addColumn<bool>("lengthEditable");
    QTest::addColumn<QString>("lengthRange");
    QTest::addColumn<QString>("lengthLabel");
    QTest::addColumn<QString>("precision");
    QTest::addColumn<QString>("scaleLabel");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("formatEditable");
    QTest::newRow("text") << "STRING" << "10" << true << "1..254" << "(1 to 254)" << "10" << "(0 - Fixed)" << ""
                          << false;
    // The precision need not follow the length: FLOAT is 8 long with precision 15, whereas STRING
    // below its default length of 10 also has precision 10.
    QTest::newRow("fixed length") << "FLOAT" << "8" << false << "8..8" << "(8 - Fixed)" << "15" << "(0 - Fixed)" << ""
                                  << false;
    QTest::newRow("signed integer") << "BINARY_INTEGER" << "4" << true << "1..8" << "(1 to 8)" << "10"
                                    << "(0 - Fixed)" << "" << false;
    QTest::newRow("zoned with scale") << "ZONED" << "10" << true << "1..18" << "(1 to 18)" << "10"
                                      << "(0 to 9)" << "" << false;
    // A fixed length locks the format too, which is still written.
    QTest::newRow("date held as text") << "DATE" << "8" << false << "8..8" << "(8 - Fixed)" << "8"
                                       << "(0 - Fixed)" << "YYYYMMDD" << false;
}

void tst_frmField::typeRulesDriveTheBoxes()
{
    QFETCH(QString, type);
    QFETCH(QString, length);
    QFETCH(bool, lengthEditable);
    QFETCH(QString, lengthRange);
    QFETCH(QString, lengthLabel);
    QFETCH(QString, precision);
    QFETCH(QString, scaleLabel);
    QFETCH(QString, format);
    QFETCH(bool, formatEditable);
    editor_.Main().PaneAddNew("frmField", {editor_.dsn, "CUSTOMER"});
    // Before a type is chosen there are no limits to show, so the label asks for one and the
    // format button stays off.
    QCOMPARE(pane()->lblMinMax(0)->text(), QStringLiteral("(Set the Local Type)"));
    QVERIFY(!pane()->cmdFormat()->isEnabled());
    // A lower bound and not an exact count, so that further local types in the demo catalog do not
    // break the test.
    QVERIFY(pane()->cboDropdown(0)->count() >= 9);

    chooseType(type);
    QCOMPARE(pane()->Text("LOCAL_TYPE_NAME"), type);
    QCOMPARE(pane()->Text("LENGTH"), length);
    // A fixed length locks its box, and the spinner's range shrinks to the single value, so
    // neither typing nor spinning can leave it.
    QCOMPARE(pane()->txtProperty(5)->isEnabled(), lengthEditable);
    QCOMPARE(range(2), lengthRange);
    QCOMPARE(pane()->lblMinMax(0)->text(), lengthLabel);
    QCOMPARE(pane()->Text("PRECISION"), precision);
    QCOMPARE(pane()->lblMinMax(2)->text(), scaleLabel);
    QCOMPARE(pane()->Text("FORMAT"), format);
    QCOMPARE(pane()->txtProperty(9)->isEnabled(), formatEditable);
    // The format button must be open exactly when the format box is, or the builder could change a
    // format that the box protects.
    QCOMPARE(pane()->cmdFormat()->isEnabled(), formatEditable);
    // The length filled in by the type counts as a change although nobody typed it, and it is
    // enough to light Update on the new record.
    QVERIFY(pane()->LengthChanged());
    QVERIFY(pane()->cmdAction()->isEnabled());
}

void tst_frmField::viewShowsTheStoredValues()
{
    // Has to be stored before the pane is opened. The tests that need the editing form store 1
    // here instead.
    Store("Options", "Items", "0");
    editor_.Main().PaneDisplay("frmField", {editor_.dsn, "CUSTOMER", "CREDIT"});
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("CUSTOMER.CREDIT - Field Properties"));
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
    QCOMPARE(pane()->Text("OFFSET"), QStringLiteral("82"));
    QCOMPARE(pane()->Text("LENGTH"), QStringLiteral("4"));
    // A packed field's precision range follows its stored length.
    QCOMPARE(pane()->Text("PRECISION"), QStringLiteral("8"));
    // CREDIT is 4 long, so its precision may run from 2 x 4 = 8 to 2 x 4 + 1 = 9.
    QCOMPARE(pane()->lblMinMax(1)->text(), QStringLiteral("(8 to 9)"));
    QCOMPARE(pane()->cboDropdown(1)->currentText(), QStringLiteral("Yes - Read/Write"));
    // A field that is merely viewed lists its own type alone; opened for editing further down, the
    // same drop-down offers nine or more.
    QCOMPARE(pane()->cboDropdown(0)->count(), 1);
    QVERIFY(!pane()->txtProperty(5)->isEnabled());
    // Filling the boxes must not pass for editing: both flags compare with the stored values and
    // stay down after a load.
    QVERIFY(!pane()->LengthChanged());
    QVERIFY(!pane()->KeyChanged());

    // The stored length stands beside a format of another length.
    editor_.db->Exec("UPDATE KX_FIELD SET LENGTH = 10 WHERE FIELD_NAME = 'OPENED'");
    editor_.Main().PaneEdit("frmField", {editor_.dsn, "CUSTOMER", "OPENED"});
    QCOMPARE(pane()->Text("FORMAT"), QStringLiteral("YYYYMMDD"));
    // Typing a format sets the length to its number of characters, but loading one must not.
    // Otherwise the stored 10 would turn into the 8 of YYYYMMDD and Update would light up on a
    // record nobody touched.
    QCOMPARE(pane()->Text("LENGTH"), QStringLiteral("10"));
    QCOMPARE(pane()->PendingAction(), QStringLiteral("Field Edit"));
    QVERIFY(pane()->txtProperty(5)->isEnabled());
    QVERIFY(!pane()->cmdAction()->isEnabled());
    QVERIFY(pane()->cboDropdown(0)->count() >= 9);
    QCOMPARE(pane()->cboDropdown(0)->currentText(), QStringLiteral("DATE"));
}

void tst_frmField::packedPrecisionShowsWhatIsStored_data()
{
    // The length and precision another program writes first; no precision
    // written leaves CREDIT as the demo has it, of length 4.
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("written");
    // The precision the user types over the shown one; empty for none.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The refusal of the Update of the remarks; empty when it is written.
    QTest::addColumn<QString>("refusal");
    // Builds the message from the same rule as the pane: for length 4 it reads "between 8 and 9".
    const auto refusal = [](int length) {
        return QString("Invalid Precision, must be an integer between %1 and %2.").arg(2 * length).arg(2 * length + 1);
    };
    QTest::newRow("typed at the top of the range") << 4 << "" << "9" << "9" << "";
    QTest::newRow("written by another program") << 4 << "9" << "" << "9" << "";
    QTest::newRow("at the bottom of the range") << 4 << "" << "" << "8" << "";
    // A precision the length does not admit is shown as it is stored, and
    // the Update says why it cannot write it back.
    QTest::newRow("beyond the range") << 4 << "12" << "" << "12" << refusal(4);
    // Sixteen rows, two to a length, stand just outside the range on either side. Length 1 admits
    // 2 to 3 and is given 1 and 4; length 8 admits 16 to 17 and is given 15 and 18.
    for (int length = 1; length <= 8; ++length)
        for (const int precision : {2 * length - 1, 2 * length + 2}) {
            const QString written = QString::number(precision);
            QTest::addRow("length %d, precision %d", length, precision)
                << length << written << "" << written << refusal(length);
        }
}

// CREDIT is PACKED_DECIMAL, whose precision lies within 2 x length to
// 2 x length + 1. The precision stored stands in the box whenever the field
// is shown again, and a change of the remarks alone writes it back as it is
// or is refused with the bounds it misses.
void tst_frmField::packedPrecisionShowsWhatIsStored()
{
    QFETCH(int, length);
    QFETCH(QString, written);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, refusal);
    // Rows that write no precision keep the demo's own values, so their length column must stay 4
    // for the label worked out below to be right.
    if (!written.isEmpty())
        writeCredit("LENGTH = " + QString::number(length) + ", PRECISION = " + written);
    const QString label = QString("(%1 to %2)").arg(2 * length).arg(2 * length + 1);
    Store("Options", "Items", "1");
    select("CREDIT");
    QCOMPARE(pane()->lblMinMax(1)->text(), label);
    if (!typed.isEmpty()) {
        QTest::mouseClick(pane()->txtProperty(6), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        // One Backspace is enough because the row that types a precision starts from the single
        // digit 8. A row starting from two digits would need its box cleared another way.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::mouseClick(pane()->cmdAction(), Qt::LeftButton);
        QCOMPARE(credit("PRECISION"), typed);
    }

    // Going to CITY and back makes the pane load CREDIT afresh, so the next check sees what was
    // stored and not what was left in the box.
    select("CITY");
    select("CREDIT");
    QCOMPARE(pane()->Text("PRECISION"), shown);
    QCOMPARE(pane()->lblMinMax(1)->text(), label);
    typeAtEnd(pane()->txtProperty(11), " checked");
    // The answer is queued for the refused rows alone, where one message box is due. It has to be
    // waiting before the click, since the box comes up during it.
    if (!refusal.isEmpty())
        editor_.Prompt().Answer(Prompt::Ok);
    QTest::mouseClick(pane()->cmdAction(), Qt::LeftButton);

    // Holds for both outcomes: an accepted Update writes the shown precision back, and a refused
    // one leaves the stored one in place.
    QCOMPARE(credit("PRECISION"), shown);
    if (refusal.isEmpty()) {
        QCOMPARE(editor_.Questions(), QStringList());
        QCOMPARE(credit("REMARKS"), QStringLiteral("Credit limit, encrypted checked"));
    } else {
        QCOMPARE(editor_.Questions(), QStringList{refusal});
        // The remarks were valid, yet they are not written either: a refusal holds back the whole
        // record. The focus goes to the precision, and the edit stays pending for the user to
        // correct.
        QCOMPARE(credit("REMARKS"), QStringLiteral("Credit limit, encrypted"));
        QCOMPARE(QApplication::focusWidget(), pane()->txtProperty(6));
        QCOMPARE(pane()->PendingAction(), QStringLiteral("Field Edit"));
    }
}

void tst_frmField::retypedLengthIsNoChange_data()
{
    // Typed into the length box one after another, each over all it holds.
    QTest::addColumn<QStringList>("lengths");
    QTest::newRow("the stored length") << QStringList{"4"};
    // At length 5 the range is 10 to 11 and the 9 no longer fits. Back at 4 the box has to show
    // the stored 9 again, not 8, the bottom of the range that a new length would propose.
    QTest::newRow("another length, then the stored one") << QStringList{"5", "4"};
    // The length is compared as a number: "04" and the stored 4 differ as text but are the same
    // length.
    QTest::newRow("the stored length with a leading zero") << QStringList{"04"};
}

// CREDIT of length 4 holds precision 9, within its 8 to 9. The length typed
// as it is stored keeps the stored precision, and the Update neither asks
// about the columns' lengths nor says it changed them.
void tst_frmField::retypedLengthIsNoChange()
{
    QFETCH(QStringList, lengths);
    // 9 is chosen because it is not the precision proposed for length 4. With the demo's 8, a
    // precision wrongly reset would look just like one kept.
    writeCredit("PRECISION = 9");
    Store("Options", "Items", "1");
    select("CREDIT");
    for (const QString &length : lengths) {
        QTest::mouseClick(pane()->txtProperty(5), Qt::LeftButton);
        // Selecting the whole text lets the first key replace it; without this the digits would be
        // added to those already there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), length);
    }
    QCOMPARE(pane()->Text("PRECISION"), QStringLiteral("9"));
    QCOMPARE(pane()->lblMinMax(1)->text(), QStringLiteral("(8 to 9)"));
    QVERIFY(!pane()->LengthChanged());
    QTest::mouseClick(pane()->cmdAction(), Qt::LeftButton);

    QCOMPARE(editor_.Questions(), QStringList());
    QCOMPARE(credit("LENGTH"), QStringLiteral("4"));
    QCOMPARE(credit("PRECISION"), QStringLiteral("9"));
    // The return to viewing shows that the Update went through. Unchanged values alone could also
    // mean that the click did nothing.
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
}

void tst_frmField::formatAndLengthRules()
{
    editor_.Main().PaneEdit("frmField", {editor_.dsn, "CUSTOMER", "CREDIT"});
    QVERIFY(!pane()->LengthChanged());
    // A new length moves the packed range and puts the precision at its lower end: 2 x 50 = 100,
    // up to 101. The label and the spinner must both follow.
    pane()->SetText("LENGTH", "50");
    QCOMPARE(pane()->Text("PRECISION"), QStringLiteral("100"));
    QCOMPARE(pane()->lblMinMax(1)->text(), QStringLiteral("(100 to 101)"));
    QCOMPARE(range(3), QStringLiteral("100..101"));
    QVERIFY(pane()->LengthChanged());

    editor_.Main().PaneEdit("frmField", {editor_.dsn, "CUSTOMER", "CITY"});
    // The format has ten characters, hyphens included, so length and precision both become 10 in
    // place of CITY's stored length of 30.
    pane()->SetText("FORMAT", "YYYY-MM-DD");
    QCOMPARE(pane()->Text("LENGTH"), QStringLiteral("10"));
    QCOMPARE(pane()->Text("PRECISION"), QStringLiteral("10"));
    QVERIFY(pane()->LengthChanged());

    // Pasted text in the length leaves the precision alone.
    pane()->SetText("LENGTH", "");
    QCOMPARE(pane()->Text("PRECISION"), QStringLiteral("10"));
    QVERIFY(!pane()->KeyChanged());
    // The offset belongs to the row's key, which the length and the format changed above do not.
    // The tree's key leaves it out, so a new offset marks the key as changed without moving the
    // node.
    pane()->SetText("OFFSET", "45");
    QVERIFY(pane()->KeyChanged());
}

void tst_frmField::encryptionMirror()
{
    editor_.Main().PaneAddNew("frmField", {editor_.dsn, "CUSTOMER"});
    // A new field has no encryption chosen yet, which is something else than having chosen the
    // first entry.
    QCOMPARE(pane()->cboDropdown(1)->currentIndex(), -1);
    pane()->SetText("ENCRYPTED", "2");
    QCOMPARE(pane()->cboDropdown(1)->currentText(), QStringLiteral("Yes - Read Only"));
    // The other direction: picking an entry writes its code into the text box. Here entry 1 has
    // code 1, just as code 2 selected "Yes - Read Only" above.
    pane()->cboDropdown(1)->setCurrentIndex(1);
    QCOMPARE(pane()->Text("ENCRYPTED"), QStringLiteral("1"));
    // A code outside the list leaves the drop-down as it was.
    pane()->SetText("ENCRYPTED", "7");
    QCOMPARE(pane()->cboDropdown(1)->currentText(), QStringLiteral("Yes - Read/Write"));
}

// A demo date field reaches the date format builder from its button.
void tst_frmField::formatButtonOpensTheBuilderOfTheType()
{
    editor_.Main().PaneEdit("frmField", {editor_.dsn, "CUSTOMER", "OPENED"});
    QVERIFY(pane()->cmdFormat()->isEnabled());
    QString caption;
    // The click on the format button does not return until the dialog is closed, so the steps
    // inside the dialog are queued first and run from the dialog's own event loop. Capturing the
    // local caption by reference is sound for the same reason: the test is still inside the click
    // when they run.
    QTimer::singleShot(0, this, [&] {
        auto *builder = qobject_cast<FormatBuilderDialog *>(QApplication::activeModalWidget());
        QVERIFY(builder);
        caption = builder->windowTitle();
        QCOMPARE(builder->lblFormat()->text(), QStringLiteral("YYYYMMDD"));
        // One press takes off the whole day part, both letters of DD, which leaves the six
        // characters of YYYYMM and brings the length from 8 down to 6.
        builder->cmdDelete_Click();
        builder->cmdOK_Click();
    });
    QTest::mouseClick(pane()->cmdFormat(), Qt::LeftButton);
    QCOMPARE(caption, QStringLiteral("Date Format"));
    QCOMPARE(pane()->Text("FORMAT"), QStringLiteral("YYYYMM"));
    QCOMPARE(pane()->Text("LENGTH"), QStringLiteral("6"));
    QVERIFY(pane()->LengthChanged());
}

void tst_frmField::aFormatBuilderGivingTheFormatBackChangesNothing_data()
{
    QTest::addColumn<QString>("stored");
    // The way the builder is closed.
    QTest::addColumn<QString>("how");
    // Written by another tool, longer than the column's 32 characters.
    const QString longer = QString("YYYYMMDD").repeated(4) + "YYYYMM";
    QTest::newRow("Cancel over a format longer than the column") << longer << "cmdCancel";
    QTest::newRow("Esc over a format longer than the column") << longer << "Esc";
    QTest::newRow("OK without a change over a format longer than the column") << longer << "cmdOK";
    QTest::newRow("Cancel") << "YYYYMMDD" << "cmdCancel";
    QTest::newRow("OK without a change") << "YYYYMMDD" << "cmdOK";
}

// The format builder opened from the pane and closed without a change
// leaves the format, the length and the precision as they were loaded and
// Update unlit; Update after an edit of the remarks writes the format back
// byte for byte.
void tst_frmField::aFormatBuilderGivingTheFormatBackChangesNothing()
{
    QFETCH(QString, stored);
    QFETCH(QString, how);
    // The format is pasted between quotes, so a row added to the table must not contain an
    // apostrophe.
    editor_.db->Exec("UPDATE KX_FIELD SET FORMAT = '" + stored +
                     "' WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'OPENED'");
    const QString row = " FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'OPENED'";
    // Length and precision are read from the row before the pane sees it. For the 38-character
    // format they do not match its size, and the test requires them to stay as they are.
    const QString length = editor_.db->Value("SELECT LENGTH" + row);
    const QString precision = editor_.db->Value("SELECT PRECISION" + row);
    editor_.Main().PaneEdit("frmField", {editor_.dsn, "CUSTOMER", "OPENED"});
    QCOMPARE(pane()->Text("FORMAT"), stored);
    QString shown;
    QTimer::singleShot(0, this, [&] {
        auto *builder = qobject_cast<FormatBuilderDialog *>(QApplication::activeModalWidget());
        QVERIFY(builder);
        // Escape is sent to the widget with the focus, which lies in the builder only once the
        // builder is the active window, so the test waits for that.
        QTRY_COMPARE(QApplication::activeWindow(), builder);
        shown = builder->lblFormat()->text();
        // Apart from Esc, the row's text is the object name of the button to press.
        if (how == "Esc")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(builder->findChild<QPushButton *>(how), Qt::LeftButton);
    });
    QTest::mouseClick(pane()->cmdFormat(), Qt::LeftButton);
    // The variable is filled inside the dialog, so this also proves that the builder came up, and
    // that it showed the format at full length.
    QCOMPARE(shown, stored);
    QCOMPARE(pane()->Text("FORMAT"), stored);
    QCOMPARE(pane()->Text("LENGTH"), length);
    QCOMPARE(pane()->Text("PRECISION"), precision);
    // OK hands the same format back. Taken for an edit, it would set the length to the format's
    // size and light both Update and Undo.
    QVERIFY(!pane()->cmdAction()->isEnabled());
    QVERIFY(!editor_.Button("tbrField", "Undo")->isEnabled());

    // The window system gives the window back its activation as the
    // builder closes; the offscreen platform leaves that to the test.
    editor_.Main().activateWindow();
    // Without an active window there is no focus widget, and the typing that follows would have
    // nowhere to go.
    QTRY_COMPARE(QApplication::activeWindow(), &editor_.Main());
    typeAtEnd(pane()->txtProperty(11), " x");
    QTest::mouseClick(pane()->cmdAction(), Qt::LeftButton);
    QCOMPARE(editor_.Questions(), QStringList());
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
    // Compares raw bytes, so a format cut short or encoded differently on its way back is noticed.
    QCOMPARE(editor_.db->Bytes("SELECT FORMAT" + row), stored.toUtf8());
    QCOMPARE(editor_.db->Value("SELECT LENGTH" + row), length);
    QCOMPARE(editor_.db->Value("SELECT PRECISION" + row), precision);
    QCOMPARE(editor_.db->Value("SELECT REMARKS" + row).right(2), QStringLiteral(" x"));
}

void tst_frmField::formatBuilderTakesBackAWholeLetter_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("built");
    // One character to the user and to the column, but two UTF-16 units in a QString, so taking
    // off a single unit would leave half a character behind.
    const QString face = QStringLiteral("\U0001F600");
    QTest::newRow("date, a letter outside the basic plane") << "DATE" << "YYYYMMD" + face << "YYYYMMD";
    QTest::newRow("date, such a letter left before the last")
        << "DATE" << "YYYY" + face + "MD" + face << "YYYY" + face + "MD";
    QTest::newRow("time, a letter outside the basic plane") << "TIME" << "hh" + face + "mm" + face << "hh" + face + "mm";
    // Here the last letter consists of two code points, a and its accent, and both must go
    // together. What remains counts 8: four Y, the e, its accent, M and D.
    QTest::newRow("date, a letter and its combining mark")
        << "DATE" << QStringLiteral("YYYYe\u0301MDa\u0301") << QStringLiteral("YYYYe\u0301MD");
    QTest::newRow("date, plain ASCII") << "DATE" << "YYYYMMDD/" << "YYYYMMDD";
    QTest::newRow("time, plain ASCII") << "TIME" << "hhmmss." << "hhmmss";
}

// A format stored by another tool, ending in a letter outside the basic
// plane or in one with a mark: "<-" takes the letter back whole, and the
// length and precision that follow the format count its characters as the
// column does. The types' lengths are open here, so that Update takes any
// size of format.
void tst_frmField::formatBuilderTakesBackAWholeLetter()
{
    QFETCH(QString, type);
    QFETCH(QString, stored);
    QFETCH(QString, built);
    const QString opened = " WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'OPENED'";
    const QString row = " FROM KX_FIELD" + opened;
    // The session from init() is closed because this test needs one in which the local types
    // differ. The SQL is handed to Start() as a callback, and the session's database is already
    // usable when it runs.
    editor_.Finish();
    QVERIFY(editor_.Start("FIELDFORMATS", [&] {
        // The default length agrees with the default format in both types: 8 for YYYYMMDD and 6
        // for hhmmss.
        editor_.db->Exec("UPDATE KX_LOCDT SET ATTRIBUTES = ';STRING;DEFAULT_LENGTH=8;DEFAULT_FORMAT=YYYYMMDD;' "
                         "WHERE LOCAL_TYPE_NAME = 'DATE'");
        editor_.db->Exec("UPDATE KX_LOCDT SET ATTRIBUTES = ';STRING;DEFAULT_LENGTH=6;DEFAULT_FORMAT=hhmmss;' "
                         "WHERE LOCAL_TYPE_NAME = 'TIME'");
        editor_.db->Exec("UPDATE KX_FIELD SET LOCAL_TYPE_NAME = '" + type + "', FORMAT = '" + stored + "'" + opened);
    }));
    // The new session has a tree of its own, so the folder opened by init() has to be opened again
    // before select() can find the node.
    QVERIFY(editor_.Open(folderKey("CUSTOMER")));
    select("OPENED");
    QCOMPARE(pane()->Text("FORMAT"), stored);
    QTimer::singleShot(0, this, [&] {
        auto *builder = qobject_cast<FormatBuilderDialog *>(QApplication::activeModalWidget());
        QVERIFY(builder);
        QTRY_COMPARE(QApplication::activeWindow(), builder);
        QTest::mouseClick(builder->findChild<QPushButton *>("cmdDelete"), Qt::LeftButton);
        QTest::mouseClick(builder->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
    });
    QTest::mouseClick(pane()->cmdFormat(), Qt::LeftButton);
    // Counts code points, not UTF-16 units. YYYY, the face and MD make 7, where size() would say 8
    // and hide a wrong length.
    const QString characters = QString::number(built.toUcs4().size());
    QCOMPARE(pane()->Text("FORMAT"), built);
    QCOMPARE(pane()->Text("LENGTH"), characters);
    QCOMPARE(pane()->Text("PRECISION"), characters);

    editor_.Main().activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &editor_.Main());
    // A length other than the 8 stored asks about the columns that map the
    // field; they keep theirs.
    const bool lengthChanged = characters != QLatin1String("8");
    // Rows ending at 7, 6 or 5 characters bring up the question. YYYYMMDD and the row with
    // combining marks end at 8 and must pass without one, so no answer is queued for them.
    if (lengthChanged)
        editor_.Prompt().Answer(Prompt::No);
    QTest::mouseClick(pane()->cmdAction(), Qt::LeftButton);
    QCOMPARE(editor_.Questions().size(), lengthChanged ? 1 : 0);
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
    // Reading the bytes shows that no half of a character reached the column, which a comparison
    // of decoded text might blur.
    QCOMPARE(editor_.db->Bytes("SELECT FORMAT" + row), built.toUtf8());
    QCOMPARE(editor_.db->Value("SELECT LENGTH" + row), characters);
    QCOMPARE(editor_.db->Value("SELECT PRECISION" + row), characters);
}

// Several rows break more than one rule at once, so the message also tells which check comes
// first. The last column is the object name of the box that must receive the focus.
void tst_frmField::validationInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("precision");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString number = "Invalid Field Number, must be an integer between 1 and 32767.";
    // Name, number and type are all missing here, and the name is the one reported.
    QTest::newRow("no name, no number") << "" << "" << "" << "" << "" << "" << "" << "Please give this Field a name."
                                        << "txtProperty(2)";
    QTest::newRow("empty number") << "NEW" << "" << "" << "" << "" << "" << "" << number << "txtProperty(1)";
    QTest::newRow("number too high") << "NEW" << "32768" << "" << "" << "" << "" << "" << number << "txtProperty(1)";
    QTest::newRow("number with a fraction") << "NEW" << "2.5" << "STRING" << "0" << "10" << "10" << "0" << number
                                            << "txtProperty(1)";
    // The offset of -1 is out of range as well, but the limits of the later boxes depend on the
    // type, so the missing type is reported first.
    QTest::newRow("no type before the lengths") << "NEW" << "9" << "" << "-1" << "" << "" << ""
                                                << "Please select a Local Data Type for this field from the drop "
                                                   "down list."
                                                << "cboDropdown(0)";
    QTest::newRow("offset pasted text") << "NEW" << "9" << "STRING" << "12x" << "10" << "10" << "0"
                                        << "Invalid Offset, must be an integer between 0 and 65535."
                                        << "txtProperty(4)";
    // The limits in the message are those of the type: FLOAT admits 8 and nothing else, which
    // gives "between 8 and 8".
    QTest::newRow("fixed length") << "NEW" << "9" << "FLOAT" << "0" << "6" << "15" << "0"
                                  << "Invalid length, must be an integer between 8 and 8." << "txtProperty(5)";
    // Without a precision of its own a type's precision is the field's length.
    QTest::newRow("precision") << "NEW" << "9" << "STRING" << "0" << "20" << "10" << "0"
                               << "Invalid Precision, must be an integer between 20 and 20." << "txtProperty(6)";
    QTest::newRow("scale above") << "NEW" << "9" << "ZONED" << "0" << "10" << "10" << "10"
                                 << "Invalid Scale, must be an integer between 0 and 9." << "txtProperty(7)";
    // CITY exists and number 2 belongs to another field, so both collide; the name is reported.
    // The row after it keeps the 2 with a free name to reach the message about the number.
    QTest::newRow("name and number taken") << "CITY" << "2" << "STRING" << "0" << "10" << "10" << "0"
                                           << "This File already contains a Field called 'CITY'" << "txtProperty(2)";
    QTest::newRow("number taken") << "NEW" << "2" << "STRING" << "0" << "10" << "10" << "0"
                                  << "Field Number '2' is already used in this File." << "txtProperty(1)";
}

void tst_frmField::validationInOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QString, type);
    QFETCH(QString, offset);
    QFETCH(QString, length);
    QFETCH(QString, precision);
    QFETCH(QString, scale);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    editor_.Main().PaneAddNew("frmField", {editor_.dsn, "CUSTOMER"});
    // The type comes first because choosing it fills the length, precision and other boxes, which
    // would overwrite values set earlier. The length goes before the precision for the same
    // reason: a new length may set a new precision.
    chooseType(type);
    pane()->SetText("FIELD_NAME", name);
    pane()->SetText("FIELD_NUMBER", number);
    pane()->SetText("OFFSET", offset);
    pane()->SetText("LENGTH", length);
    pane()->SetText("PRECISION", precision);
    pane()->SetText("SCALE", scale);
    // A refusal must leave the add pending, so that the user can correct the box and commit again.
    editor_.ExpectRefusedCommit(pane(), "tbrField", message, "Field Add");
    QWidget *focused = pane()->findChild<QWidget *>(focus);
    QVERIFY(focused);
    // A box the type's rules locked cannot take the focus.
    if (focused->isEnabled())
        QVERIFY(focused == QApplication::focusWidget() || focused->isAncestorOf(QApplication::focusWidget()));
}

void tst_frmField::numberComparedAsNumber_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("stored");
    QTest::newRow("own number with a leading zero") << "CITY" << "03" << QStringList() << "CITY|3";
    QTest::newRow("own number with a sign") << "CITY" << "+3" << QStringList() << "CITY|3";
    // The apostrophe also shows that a new name passes through the SQL unharmed while the number
    // is being compared.
    QTest::newRow("renamed, own number with a leading zero") << "TOWN'S" << "003" << QStringList() << "TOWN'S|3";
    // The message repeats the number as it was typed, '02', although the comparison treats it as
    // 2.
    QTest::newRow("another field's number with a leading zero")
        << "CITY" << "02" << QStringList{"Field Number '02' is already used in this File."} << "CITY|3";
}

// The field's own stored number, however it is written, is no collision;
// another field's number is one, however it is written.
void tst_frmField::numberComparedAsNumber()
{
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QStringList, messages);
    QFETCH(QString, stored);
    editor_.Main().PaneEdit("frmField", {editor_.dsn, "CUSTOMER", "CITY"});
    pane()->SetText("FIELD_NAME", name);
    pane()->SetText("FIELD_NUMBER", number);
    if (!messages.isEmpty())
        editor_.Prompt().Answer(Prompt::Ok);
    click("OK");

    QCOMPARE(editor_.Questions(), messages);
    // The row is found by CITY's offset of 44, which stays the same here, because the name may
    // have changed and the number is what is being checked.
    QCOMPARE(
        editor_.db->Rows("SELECT FIELD_NAME, FIELD_NUMBER FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER' AND OFFSET = 44"),
        QStringList{stored});
    // An accepted commit returns to viewing; a collision leaves the user in the edit.
    QCOMPARE(int(pane()->CurrentMode()), int(messages.isEmpty() ? RecordPane::Mode::View : RecordPane::Mode::Editing));
}

void tst_frmField::proposalsOfNumberAndOffset()
{
    // Leaves a gap in the numbers: 6 is free, yet the proposal must be 10, the highest number plus
    // one. The offset is the end of the field that lies last, 82 + 4 = 86.
    editor_.db->Exec("UPDATE KX_FIELD SET FIELD_NUMBER = 9 WHERE FIELD_NAME = 'CREDIT'");
    editor_.Main().PaneAddNew("frmField", {editor_.dsn, "CUSTOMER"});
    QCOMPARE(pane()->Text("FILE_NAME"), QStringLiteral("CUSTOMER"));
    QCOMPARE(pane()->Text("FIELD_NUMBER"), QStringLiteral("10"));
    QCOMPARE(pane()->Text("OFFSET"), QStringLiteral("86"));
    // With a number already in use, the offset worked out is the place for that number: 44, where
    // CITY, number 3, begins.
    pane()->SetText("FIELD_NUMBER", "3");
    pane()->cmdCalcOffset_Click();
    QCOMPARE(pane()->Text("OFFSET"), QStringLiteral("44"));
    // A number that is no whole number is never written into the query.
    pane()->SetText("FIELD_NUMBER", "3 OR 1=1");
    pane()->cmdCalcOffset_Click();
    QCOMPARE(pane()->Text("OFFSET"), QStringLiteral("44"));
    // With the number box empty, the button proposes a number as well and comes to 10 again.
    pane()->SetText("FIELD_NUMBER", "");
    pane()->cmdCalcOffset_Click();
    QCOMPARE(pane()->Text("FIELD_NUMBER"), QStringLiteral("10"));

    // A file without fields has nothing to count from, so the proposals start at number 1 and
    // offset 0. The apostrophe is doubled in SQL but passed to the pane as it is.
    editor_.db->Exec("DELETE FROM KX_FIELD WHERE FILE_NAME = 'O''BRIEN_LOG'");
    editor_.Main().PaneAddNew("frmField", {editor_.dsn, "O'BRIEN_LOG"});
    QCOMPARE(pane()->Text("FIELD_NUMBER"), QStringLiteral("1"));
    QCOMPARE(pane()->Text("OFFSET"), QStringLiteral("0"));
}

void tst_frmField::addInsertsAndTheTreeFollows()
{
    editor_.Main().PaneAddNew("frmField", {editor_.dsn, "CUSTOMER"});
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("Add New Field to CUSTOMER"));
    QCOMPARE(pane()->PendingAction(), QStringLiteral("Field Add"));
    QVERIFY(!pane()->cmdAction()->isEnabled());
    // Apostrophes in the name and remarks and a letter outside ASCII check that the values reach
    // the row exactly as typed.
    pane()->SetText("FIELD_NAME", "ZIP'CODE");
    chooseType("STRING");
    pane()->SetText("REMARKS", "Straße 'one'");
    pane()->cmdAction_Click();

    // Number 6 and offset 86 are the pane's own proposals, and the two tens come from the choice
    // of STRING; the test typed none of them.
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_FIELD WHERE FIELD_NAME = 'ZIP''CODE'"),
             QStringList{"CUSTOMER|6|ZIP'CODE|STRING|86|10|10|0|0|||Straße 'one'"});
    QVERIFY(editor_.Tree()->Find(fieldKey("CUSTOMER", "ZIP'CODE")));
    QCOMPARE(editor_.Tree()->SelectedItem(), editor_.Tree()->Find(fieldKey("CUSTOMER", "ZIP'CODE")));
    // After an insert the pane stays ready for the next field: number 7, at offset 86 + 10 = 96,
    // with an empty name. The tree meanwhile selects the field just added.
    QCOMPARE(pane()->PendingAction(), QStringLiteral("Field Add"));
    QCOMPARE(pane()->Text("FIELD_NUMBER"), QStringLiteral("7"));
    QCOMPARE(pane()->Text("OFFSET"), QStringLiteral("96"));
    QVERIFY(pane()->Text("FIELD_NAME").isEmpty());
}

void tst_frmField::renameCarriesTheNameAndRekeysTheNode()
{
    QVERIFY(editor_.Tree()->Find(fieldKey("CUSTOMER", "CITY")));
    editor_.Main().PaneEdit("frmField", {editor_.dsn, "CUSTOMER", "CITY"});
    pane()->SetText("FIELD_NAME", "TOWN'S");
    pane()->SetText("REMARKS", "renamed");
    click("OK");

    // Number, offset and length are compared too, since a rename must carry the rest of the row
    // along and not start it afresh.
    QCOMPARE(
        editor_.db->Rows("SELECT FIELD_NUMBER, OFFSET, LENGTH, REMARKS FROM KX_FIELD WHERE FIELD_NAME = 'TOWN''S'"),
        QStringList{"3|44|30|renamed"});
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FIELD WHERE FIELD_NAME = 'CITY'"), QStringLiteral("0"));
    // The columns that map the field refer to it by name, so they must take the new name in both
    // databases or they would point to no field.
    QCOMPARE(
        editor_.db->Rows("SELECT DATABASE_NAME FROM KX_COLUMN WHERE FIELD_NAME = 'TOWN''S' ORDER BY DATABASE_NAME"),
        QStringList({"MÜNCHEN", "SALES"}));
    // The name is part of the node's key, so the old key must find nothing, and the selection has
    // to move to the node under the new one.
    QVERIFY(!editor_.Tree()->Find(fieldKey("CUSTOMER", "CITY")));
    QVERIFY(editor_.Tree()->Find(fieldKey("CUSTOMER", "TOWN'S")));
    QCOMPARE(editor_.Tree()->SelectedItem()->text(0), QStringLiteral("TOWN'S"));
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("CUSTOMER.TOWN'S - Field Properties"));
}

void tst_frmField::offsetOnlyRekeysTheRowNotTheNode()
{
    editor_.Main().PaneEdit("frmField", {editor_.dsn, "CUSTOMER", "CITY"});
    pane()->SetText("OFFSET", "50");
    click("OK");
    // The row is looked up by number because the offset is what changes: 44 becomes 50, while name
    // and length stay.
    QCOMPARE(editor_.db->Rows("SELECT FIELD_NAME, OFFSET, LENGTH FROM KX_FIELD WHERE FIELD_NUMBER = 3 AND FILE_NAME = "
                              "'CUSTOMER'"),
             QStringList{"CITY|50|30"});
    QVERIFY(editor_.Tree()->Find(fieldKey("CUSTOMER", "CITY")));
    QCOMPARE(editor_.Tree()->SelectedItem(), editor_.Tree()->Find(fieldKey("CUSTOMER", "CITY")));
    // The question about the columns' lengths depends on the length alone, so a changed offset
    // must pass without one.
    QVERIFY(editor_.Prompt().Questions().isEmpty());
}

void tst_frmField::lengthCascade_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("columns");
    // A column reads as database, length, precision. Yes brings both numbers from 30 to 35,
    // although the question speaks of the length alone.
    QTest::newRow("Yes") << int(Prompt::Yes) << QStringList({"MÜNCHEN|35|35", "SALES|35|35"});
    QTest::newRow("No") << int(Prompt::No) << QStringList({"MÜNCHEN|30|30", "SALES|30|30"});
}

void tst_frmField::lengthCascade()
{
    QFETCH(int, answer);
    QFETCH(QStringList, columns);
    editor_.Main().PaneEdit("frmField", {editor_.dsn, "CUSTOMER", "CITY"});
    pane()->SetText("LENGTH", "35");
    // The precision is raised with the length so that the range check does not stop the commit
    // before the question about the columns is reached.
    pane()->SetText("PRECISION", "35");
    editor_.Prompt().Answer(answer);
    // After Yes a second box reports the update and needs its own answer. After No it does not
    // come up, and an answer queued for it would be left over.
    if (answer == Prompt::Yes)
        editor_.Prompt().Answer(Prompt::Ok);
    click("OK");

    QStringList expected{"You have changed the length of this Field.\r\nDo you want to update the length of any "
                         "columns\r\nthat refer to this Field to match?"};
    if (answer == Prompt::Yes)
        expected << "Columns lengths updated";
    QCOMPARE(editor_.Questions(), expected);
    // The field's own length is saved whatever the answer; the answer decides about the columns
    // alone.
    QCOMPARE(editor_.db->Value("SELECT LENGTH FROM KX_FIELD WHERE FIELD_NAME = 'CITY'"), QStringLiteral("35"));
    QCOMPARE(editor_.db->Rows("SELECT DATABASE_NAME, LENGTH, PRECISION FROM KX_COLUMN WHERE FIELD_NAME = 'CITY' "
                              "ORDER BY DATABASE_NAME"),
             columns);
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
    QCOMPARE(editor_.Tree()->SelectedItem(), editor_.Tree()->Find(fieldKey("CUSTOMER", "CITY")));
}

void tst_frmField::deleteAsksAboutTheColumnThatUsesIt_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("deleted");
    // The first answer is for the general question and the second for the one about the column in
    // use. A No to the first ends the matter, so that row has a single answer.
    QTest::newRow("used, Yes") << "CITY" << QList<int>{Prompt::Yes, Prompt::Yes} << true;
    QTest::newRow("used, No") << "CITY" << QList<int>{Prompt::Yes, Prompt::No} << false;
    QTest::newRow("first question No") << "CITY" << QList<int>{Prompt::No} << false;
}

void tst_frmField::deleteAsksAboutTheColumnThatUsesIt()
{
    QFETCH(QString, field);
    QFETCH(QList<int>, answers);
    QFETCH(bool, deleted);
    for (int answer : answers)
        editor_.Prompt().Answer(answer);
    editor_.Main().PaneDelete("frmField", {editor_.dsn, "CUSTOMER", field});

    QStringList expected{"Are you sure you want to delete this field?"};
    // Two columns use CITY, but one of them is named and the question is asked once.
    if (answers.size() > 1)
        expected << "This Field is used by Column 'CITY' in Database 'SALES', Table 'CUSTOMERS'\r\n"
                    "Are you sure you want to delete it?";
    QCOMPARE(editor_.Questions(), expected);
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FIELD WHERE FIELD_NAME = 'CITY'"), deleted ? "0" : "1");
    QCOMPARE(bool(editor_.Tree()->Find(fieldKey("CUSTOMER", field))), !deleted);
    // Columns that used the field stay.
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE FIELD_NAME = 'CITY'"), QStringLiteral("2"));
    if (deleted) {
        // After the delete the pane gives way to the file's grid of fields, which receives the
        // connection and the file but no field.
        QCOMPARE(RecordingPane::Log().size(), 1);
        QCOMPARE(RecordingPane::Log().first().pane, QStringLiteral("frmFields"));
        QCOMPARE(RecordingPane::Log().first().values, QStringList({editor_.dsn, "CUSTOMER"}));
    } else {
        // A No leaves the delete pending in the pane, with the row and its node untouched.
        QCOMPARE(pane()->PendingAction(), QStringLiteral("Field Delete"));
    }
}

void tst_frmField::systemFileFieldIsLocked()
{
    // LOCDT is one of the catalog's own files, so its field opens locked even though editing was
    // asked for.
    editor_.Main().PaneEdit("frmField", {editor_.dsn, "LOCDT", "ATTRIBUTES"});
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Locked));
    QVERIFY(pane()->PendingAction().isEmpty());
    QVERIFY(!pane()->txtProperty(2)->isEnabled());
    QCOMPARE(pane()->cboDropdown(0)->count(), 1);
    // The whole database is compared before and after, so a write to some table other than
    // KX_FIELD would show up too.
    const QStringList before = editor_.db->Dump();
    click("OK");
    QCOMPARE(editor_.db->Dump(), before);
}

// The test class is declared in a .cpp and not in a header, so its moc output has to be included
// at the end, after the class has been defined.
KX_TEST_MAIN(tst_frmField)
#include "tst_frmField.moc"
