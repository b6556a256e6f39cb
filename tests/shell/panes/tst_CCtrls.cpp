/*
 * Tests a keyed collection of the members of a control array, and the functions that load, clear,
 * enable and read such arrays. Each test that needs controls builds its own small pane, hands over
 * one member of an array and expects the whole array to be handled. initTestCase opens the DEMO
 * database and reads the column descriptions of KX_FILE once; later tests share both, so a test
 * that inserts a row also deletes it. The collection reports failure by throwing a RuntimeError,
 * while the loading functions report to a ScriptedResponder, whose answers decide how they go on.
 */
#include "DirectCatalog.h"
#include "ScriptedResponder.h"
#include "TestMain.h"

#include "core/dao/Workspace.h"
#include "core/errors/CallStack.h"
#include "core/modDatabase.h"
#include "shell/panes/CCtrls.h"
#include "shell/panes/ControlArray.h"
#include "shell/panes/modBoundControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>

namespace {

// A record pane of files in miniature: three bound boxes and an untagged
// one (inside a frame, as panes group them), two combo boxes, a check box.
class FilePane : public QWidget {
public:
    // The frame is made before the boxes, so neither a depth-first nor a breadth-first walk of the
    // children meets the boxes as 0, 1, 2, 3. The order the tests expect has to come from
    // somewhere other than the order of children.
    FilePane()
    {
        auto *frame = new QGroupBox(this);
        const QStringList tags = {"FILE_NAME", "RECORD_SIZE", "", "REMARKS"};
        for (int i = 0; i < tags.size(); ++i) {
            // Box 2 is a child of the frame, not of the pane, so code that looks only at direct
            // children would miss it.
            auto *box = new QLineEdit(i == 2 ? frame : static_cast<QWidget *>(this));
            // The index is part of the object name. An untagged box is keyed by this whole name,
            // such as "txtProperty(2)".
            box->setObjectName(QStringLiteral("txtProperty(%1)").arg(i));
            ControlArray::SetTag(box, tags[i]);
            txtProperty.append(box);
        }
        for (int i = 0; i < 2; ++i) {
            auto *combo = new QComboBox(this);
            combo->setObjectName(QStringLiteral("cboDropdown(%1)").arg(i));
            combo->addItems({"INDEXED", "RELATIVE", "SEQUENTIAL"});
            cboDropdown.append(combo);
        }
        chkProperty = new QCheckBox(this);
        chkProperty->setObjectName(QStringLiteral("chkProperty(0)"));
        // The same tag as text box 1. That is no clash, because each array is bound into a
        // collection of its own.
        ControlArray::SetTag(chkProperty, QStringLiteral("RECORD_SIZE"));
    }
    QList<QLineEdit *> txtProperty;
    QList<QComboBox *> cboDropdown;
    QCheckBox *chkProperty;
};

// Gives the texts in index order, so one comparison covers the loaded, the cleared and the
// untouched boxes together.
QStringList Texts(const QList<QLineEdit *> &boxes)
{
    QStringList texts;
    for (const QLineEdit *box : boxes)
        texts << box->text();
    return texts;
}

}

class tst_CCtrls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void bindsByTagIgnoringCase();
    void duplicateTagIsRefused();
    void removeAndPosition();
    void recordWithNullsLoadsEmptyBoxes();
    void tagWithoutColumnStopsLoading();
    void clearAndEnableReachEveryMember();
    void insertFromThePanesControls_data();
    void insertFromThePanesControls();
    void populateList();
    void cleanup();

private:
    // Declared before db_, so that the database is destroyed before the workspace that opened it.
    Workspace workspace_{QStringLiteral("Tolvaris Administrator")};
    std::unique_ptr<Database> db_;
    QString path_;
    FieldInfos fields_;
};

// The data source is added first because the connection string refers to it by name. If a check
// fails here, Qt Test runs none of the test functions, so they can rely on db_ and fields_.
void tst_CCtrls::initTestCase()
{
    path_ = TestFixture::AddDataSource(QStringLiteral("DEMO"));
    db_ = workspace_.OpenDatabase(QStringLiteral("ODBC;DSN=DEMO;DATABASE=PUBS"));
    const auto fields = modDatabase::FetchFieldInfo(*db_, QStringLiteral("KX_FILE"));
    QVERIFY(fields);
    fields_ = *fields;
}

// Runs after each test function and each data row. The depth must be back at 0 even where a
// RuntimeError was thrown or an error was answered with Ignore.
void tst_CCtrls::cleanup() { QCOMPARE(CallStack::Instance().Depth(), 0); }

void tst_CCtrls::bindsByTagIgnoringCase()
{
    FilePane pane;
    CCtrls textCtrls;
    textCtrls.BindControls(&pane, pane.txtProperty[0], true);
    QCOMPARE(textCtrls.Count(), 4);
    QStringList keys;
    for (const CCtrl &item : textCtrls)
        keys << item.Key;
    // The design order of the form, the framed box included.
    QCOMPARE(keys, QStringList({"FILE_NAME", "RECORD_SIZE", "txtProperty(2)", "REMARKS"}));
    // Keys are found in whatever case they are asked for, the name and index of an untagged box
    // included.
    QCOMPARE(textCtrls.Item(QStringLiteral("remarks")), pane.txtProperty[3]);
    QCOMPARE(textCtrls.Item(QStringLiteral("File_Name")), pane.txtProperty[0]);
    QCOMPARE(textCtrls.Item(QStringLiteral("TXTPROPERTY(2)")), pane.txtProperty[2]);
    try {
        textCtrls.Item(QStringLiteral("OPEN_STRING"));
        QFAIL("an unknown key was found");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), 5L);
    }
    // Binding again starts afresh; the check box's own array stays apart.
    textCtrls.BindControls(&pane, pane.txtProperty[0], true);
    QCOMPARE(textCtrls.Count(), 4);
    CCtrls checks;
    checks.BindControls(&pane, pane.chkProperty, true);
    QCOMPARE(checks.Count(), 1);
}

void tst_CCtrls::duplicateTagIsRefused()
{
    FilePane pane;
    // Differs from the tag of box 0 only in case, which is enough to collide.
    ControlArray::SetTag(pane.txtProperty[3], QStringLiteral("file_name"));
    CCtrls textCtrls;
    try {
        textCtrls.BindControls(&pane, pane.txtProperty[0], true);
        QFAIL("a duplicate tag was bound");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), 457L);
    }
    // Untagged members never collide: they are keyed by name and index.
    ControlArray::SetTag(pane.txtProperty[3], QString());
    ControlArray::SetTag(pane.txtProperty[1], QString());
    // The collection whose binding was just refused is used again. A count of 4 shows that nothing
    // from the broken attempt is left in it.
    textCtrls.BindControls(&pane, pane.txtProperty[0], true);
    QCOMPARE(textCtrls.Count(), 4);
    try {
        // Box 1 lost its tag above and is now keyed "txtProperty(1)", so this key collides with it
        // in another case.
        textCtrls.add(QStringLiteral("TXTPROPERTY(1)"), pane.txtProperty[1]);
        QFAIL("a duplicate key was added");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), 457L);
    }
}

// Positions count from 1 and close up after a removal. Without "RECORD_SIZE" the untagged box
// moves from 3 to 2; without the first entry it moves on to 1. Two entries are then left, so
// position 3 is out of range, and a key already removed cannot be removed again.
void tst_CCtrls::removeAndPosition()
{
    FilePane pane;
    CCtrls textCtrls;
    textCtrls.BindControls(&pane, pane.txtProperty[0], true);
    QCOMPARE(textCtrls.Item(1), pane.txtProperty[0]);
    textCtrls.Remove(QStringLiteral("record_size"));
    QCOMPARE(textCtrls.Count(), 3);
    QCOMPARE(textCtrls.Item(2), pane.txtProperty[2]);
    textCtrls.Remove(1);
    QCOMPARE(textCtrls.Item(1), pane.txtProperty[2]);
    QVERIFY_THROWS_EXCEPTION(RuntimeError, textCtrls.Item(3));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, textCtrls.Remove(QStringLiteral("RECORD_SIZE")));
}

void tst_CCtrls::recordWithNullsLoadsEmptyBoxes()
{
    // REMARKS is not given a value, so the record holds a Null there.
    DirectCatalog(path_).Exec("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE) VALUES ('NULLS', 7)");
    FilePane pane;
    // A text set beforehand tells a box that was emptied from one that was never touched: REMARKS
    // ends as "", while the untagged box keeps "old".
    for (QLineEdit *box : pane.txtProperty)
        box->setText(QStringLiteral("old"));
    Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT * FROM KX_FILE WHERE FILE_NAME = 'NULLS'"));
    ScriptedResponder responder;
    modBoundControls::PopulateFields(&pane, pane.txtProperty[0], rs);
    QCOMPARE(Texts(pane.txtProperty), QStringList({"NULLS", "7", "old", ""}));
    QCOMPARE(responder.Errors().size(), 0);

    // An empty value is none a check box can take.
    ControlArray::SetTag(pane.chkProperty, QStringLiteral("REMARKS"));
    // The error does not reach the caller as an exception. It goes to the responder as number 13,
    // and the box stays unchecked.
    modBoundControls::PopulateFields(&pane, pane.chkProperty, rs);
    QCOMPARE(pane.chkProperty->checkState(), Qt::Unchecked);
    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Errors()[0].number, 13L);
    DirectCatalog(path_).Exec("DELETE FROM KX_FILE WHERE FILE_NAME = 'NULLS'");
}

void tst_CCtrls::tagWithoutColumnStopsLoading()
{
    FilePane pane;
    ControlArray::SetTag(pane.txtProperty[1], QStringLiteral("NO_SUCH_COLUMN"));
    for (QLineEdit *box : pane.txtProperty)
        box->setText(QStringLiteral("old"));
    Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT * FROM KX_FILE WHERE FILE_NAME = 'CUSTOMER'"));
    ScriptedResponder responder;
    // Retry runs into the same missing column again, which makes the second error; Ignore then
    // ends the loading.
    responder.Answer(ErrorResponder::Retry);
    responder.Answer(ErrorResponder::Ignore);
    modBoundControls::PopulateFields(&pane, pane.txtProperty[0], rs);
    // Box 0 was loaded before the failure. REMARKS keeps "old" although its column exists, so
    // loading stops at the bad tag instead of skipping it.
    QCOMPARE(Texts(pane.txtProperty), QStringList({"CUSTOMER", "old", "old", "old"}));
    QCOMPARE(responder.Errors().size(), 2);
    QCOMPARE(responder.Errors()[0].routine, QStringLiteral("modBoundControls.PopulateFields"));
    QCOMPARE(responder.Errors()[0].additional, QStringLiteral("None"));
}

void tst_CCtrls::clearAndEnableReachEveryMember()
{
    FilePane pane;
    for (QLineEdit *box : pane.txtProperty)
        box->setText(QStringLiteral("x"));
    // The first combo box starts at entry 2 and the second at 0, where addItems leaves it, so -1
    // is a real change for both.
    pane.cboDropdown[0]->setCurrentIndex(2);
    modBoundControls::SetControls(&pane, pane.txtProperty[0], QString());
    // Clearing goes by array and not by tag: the untagged box in the frame is emptied as well.
    QCOMPARE(Texts(pane.txtProperty), QStringList({"", "", "", ""}));
    modBoundControls::SetControls(&pane, pane.cboDropdown[0], -1);
    QCOMPARE(pane.cboDropdown[0]->currentIndex(), -1);
    QCOMPARE(pane.cboDropdown[1]->currentIndex(), -1);

    modBoundControls::EnableControls(&pane, pane.txtProperty[0], false);
    for (QLineEdit *box : pane.txtProperty)
        QVERIFY(!box->isEnabled());
    // Only the array of the given member is affected; the combo boxes on the same pane stay
    // enabled.
    QVERIFY(pane.cboDropdown[0]->isEnabled());
    modBoundControls::EnableControls(&pane, pane.txtProperty[0], true);
    QVERIFY(pane.txtProperty[2]->isEnabled());
}

// Each row gives the texts of boxes 0 to 3, the statement expected from them and the stored record
// with its values joined by "|". The third text belongs to the untagged box and must not show up
// in the statement.
void tst_CCtrls::insertFromThePanesControls_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("stored");

    // A number is written without quotes behind a 0, so "12" becomes 012 and is stored as 12. The
    // quote inside a text is doubled.
    QTest::newRow("text, number, text") << QStringList{"ORDERS2", "12", "ignored", "o'k"}
                                        << "INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE, REMARKS) VALUES ('ORDERS2', 012, 'o''k')"
                                        << "ORDERS2|12|o'k";
    // With nothing typed only the leading 0 is left, which keeps the statement valid.
    QTest::newRow("empty number is 0") << QStringList{"EMPTY", "", "", ""}
                                       << "INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE, REMARKS) VALUES ('EMPTY', 0, '')"
                                       << "EMPTY|0|";
    // The leading 0 turns "-5" into the subtraction 0-5, which the database works out to -5.
    QTest::newRow("negative number") << QStringList{"NEG", "-5", "", "Zürich"}
                                     << "INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE, REMARKS) VALUES ('NEG', 0-5, 'Zürich')"
                                     << "NEG|-5|Zürich";
}

void tst_CCtrls::insertFromThePanesControls()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, sql);
    QFETCH(QString, stored);

    FilePane pane;
    for (int i = 0; i < texts.size(); ++i)
        pane.txtProperty[i]->setText(texts[i]);
    // ColumnValues reads the tagged boxes; fields_ describes the columns, by which RECORD_SIZE is
    // written as a number and the others as quoted text.
    const QString insert = modDatabase::BuildInsert(modBoundControls::ColumnValues(&pane, pane.txtProperty[0]), fields_,
                                                    QStringLiteral("KX_FILE"));
    QCOMPARE(insert, sql);
    db_->Execute(insert);
    // The record is read back through a separate access to the same data source, so the check does
    // not depend on the connection that wrote it.
    DirectCatalog direct(path_);
    const QString name = texts[0];
    QCOMPARE(direct.Rows(QStringLiteral("SELECT FILE_NAME, RECORD_SIZE, REMARKS FROM KX_FILE WHERE FILE_NAME = '%1'").arg(name)),
             QStringList{stored});
    direct.Exec(QStringLiteral("DELETE FROM KX_FILE WHERE FILE_NAME = '%1'").arg(name));
}

void tst_CCtrls::populateList()
{
    ScriptedResponder responder;
    QComboBox combo;
    combo.addItem(QStringLiteral("stale"));
    // The result is the number of entries loaded. "stale" is not among the four, so the box is
    // emptied before it is filled.
    QCOMPARE(modBoundControls::PopulateList(&combo, *db_, QStringLiteral("SELECT DATABASE_NAME FROM KX_DB ORDER BY 1")), 4);
    QCOMPARE(combo.count(), 4);
    QCOMPARE(combo.itemText(0), QStringLiteral("KX"));
    QListWidget list;
    // A query without rows is no error: it gives 0 and asks the responder nothing.
    QCOMPARE(modBoundControls::PopulateList(&list, *db_, QStringLiteral("SELECT REMARKS FROM KX_FILE WHERE 1=0")), 0);
    QCOMPARE(list.count(), 0);
    QCOMPARE(responder.Errors().size(), 0);

    responder.Answer(ErrorResponder::Ignore);
    // A failing query also gives 0, and the four entries loaded before are gone. Only the
    // responder tells this case from an empty result.
    QCOMPARE(modBoundControls::PopulateList(&combo, *db_, QStringLiteral("SELECT NOTHING FROM NOWHERE")), 0);
    QCOMPARE(combo.count(), 0);
    QCOMPARE(responder.Errors().size(), 1);
    // This routine name is joined by an underscore, where that of PopulateFields has a dot.
    QCOMPARE(responder.Errors()[0].routine, QStringLiteral("modBoundControls_PopulateList"));
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// below it.
KX_TEST_MAIN(tst_CCtrls)
#include "tst_CCtrls.moc"
