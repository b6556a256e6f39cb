/*
 * Runs the field reorder dialog and the format builder dialog through Qt Test, checking what the
 * user sees and what ends up in the KX_FIELD rows. Each test starts from the catalog loaded by
 * init into the shared editor session, and cleanup closes that session again. Tests either prepare
 * the dialog and call its click handlers directly, or let it run modally and drive it from a
 * zero-delay timer queued beforehand. Database checks compare rows or whole dumps, while prompts
 * are answered in advance and counted afterwards. The format builder tests need only the main
 * window and, where an example is compared, a fixed clock.
 */
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ReorderTestSupport.h"
#include "ShellTestSupport.h"
#include "SnapshotRows.h"
#include "TestMain.h"

#include "core/Connections.h"
#include "core/Settings.h"
#include "editors/files/FormatBuilderDialog.h"
#include "editors/files/frmFieldReorder.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/window/mdiMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace EditorTestSupport;
using namespace ShellTestSupport;

// The two small dialogs of the field editors: the field reorder dialog
// against a real catalog, and the date and time format builders' windows.
class tst_frmFieldReorder : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around every test function and around each row of a
    // data-driven one, so edits made to the catalog by one row are not meant to reach the next.
    void init();
    void cleanup();

    // Each private slot from here on is a test of its own; one whose name ends in _data runs first
    // and supplies the rows for its namesake.
    void listOrdersAndMoves();
    void okRenumbersInListOrder();
    void oneMoveInAFileOfThousandsPaintsTheStatusAtAPersonsPace();
    void theListOfAFileOfThousandsHoldsNoCopyOfItsRows();
    void cancelWritesNothing();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void opensWhereTheColumnDialogWasLeft_data();
    void opensWhereTheColumnDialogWasLeft();
    void displayIsModalAndRegistered();
    void formatBuildersGiveTheirFormat_data();
    void formatBuildersGiveTheirFormat();
    void closeBoxOfAFormatBuilderIsCancel();

private:
    // Fills the dialog through Prepare without running it modally, so a test can call handlers and
    // read the list straight away. The result is null when Prepare refuses the file. The caller
    // owns it, and it is destroyed at the end of the test function, before cleanup finishes the
    // session.
    std::unique_ptr<frmFieldReorder> dialog(const QString &file)
    {
        auto reorder = std::make_unique<frmFieldReorder>(&editor_.Main());
        reorder->SetRouter(&editor_.Main());
        if (!reorder->Prepare(editor_.dsn, file))
            return nullptr;
        return reorder;
    }

    // A file WIDE of fields FIELD-00001 ... numbered and laid in that order.
    void AddWideFile(int fields)
    {
        // The two arg calls replace only the lowest markers, %1 and %2, so the %05d meant for
        // SQLite's printf passes through untouched. Five padded digits make number order, name
        // order and offset order agree. With 3000 fields the last starts at 29990 and ends at
        // 30000, which is the record size.
        editor_.db->ExecScript(
            QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE) VALUES ('WIDE', %1);"
                           "WITH RECURSIVE d(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM d WHERE i < %2) "
                           "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, "
                           "LENGTH) SELECT 'WIDE', i, printf('FIELD-%05d', i), 'STRING', (i - 1) * 10, 10 FROM d;")
                .arg(10 * fields)
                .arg(fields));
    }

    // One session serves the whole test object, so nothing here may use its database or prompts
    // before init has loaded it.
    EditorSession editor_;
};

void tst_frmFieldReorder::init()
{
    QVERIFY(editor_.Load("REORDER"));
}

void tst_frmFieldReorder::cleanup() { editor_.Finish(); }

void tst_frmFieldReorder::listOrdersAndMoves()
{
    auto reorder = dialog("CUSTOMER");
    QVERIFY(reorder);
    QCOMPARE(reorder->Names(), QStringList({"CUST_NO", "CUST_NAME", "CITY", "OPENED", "CREDIT"}));
    // Setting the check from code does not emit clicked, so the handler has to be called by hand
    // after it.
    reorder->chkSortAlpha()->setChecked(true);
    reorder->chkSortAlpha_Click();
    QCOMPARE(reorder->Names(), QStringList({"CITY", "CREDIT", "CUST_NAME", "CUST_NO", "OPENED"}));
    // An offset of 1 puts CREDIT between CUST_NO and CUST_NAME, which makes offset order differ
    // from both number order and name order.
    editor_.db->Exec("UPDATE KX_FIELD SET OFFSET = 1 WHERE FIELD_NAME = 'CREDIT'");
    reorder->chkSortOffset()->setChecked(true);
    reorder->chkSortOffset_Click();
    QCOMPARE(reorder->Names(), QStringList({"CUST_NO", "CREDIT", "CUST_NAME", "CITY", "OPENED"}));
    // The toggle clicked last decides, whatever the other one says.
    reorder->chkSortOffset()->setChecked(false);
    // The alphabetical box is still checked here, yet the list goes back to field number order
    // because the offset toggle was clicked last and is now off.
    reorder->chkSortOffset_Click();
    QCOMPARE(reorder->Names(), QStringList({"CUST_NO", "CUST_NAME", "CITY", "OPENED", "CREDIT"}));

    reorder->cmdUp_Click();
    QCOMPARE(reorder->Names().first(), QStringLiteral("CUST_NO"));
    reorder->lstField()->setCurrentRow(0);
    // Up on the top row must leave the order alone instead of moving out of range.
    reorder->cmdUp_Click();
    QCOMPARE(reorder->Names().first(), QStringLiteral("CUST_NO"));
    reorder->cmdDown_Click();
    QCOMPARE(reorder->Names(), QStringList({"CUST_NAME", "CUST_NO", "CITY", "OPENED", "CREDIT"}));
    // The selection follows the moved field, so pressing Down again would carry the same field
    // further.
    QCOMPARE(reorder->lstField()->currentRow(), 1);
    reorder->lstField()->setCurrentRow(4);
    // Down on the last row changes nothing and keeps the row selected; the Up after it relies on
    // that to lift CREDIT above OPENED.
    reorder->cmdDown_Click();
    QCOMPARE(reorder->Names().last(), QStringLiteral("CREDIT"));
    reorder->cmdUp_Click();
    QCOMPARE(reorder->Names(), QStringList({"CUST_NAME", "CUST_NO", "CITY", "CREDIT", "OPENED"}));
}

void tst_frmFieldReorder::okRenumbersInListOrder()
{
    // Eleven fields with gaps and a repeat, in a file whose name needs quoting.
    editor_.db->Exec("UPDATE KX_FIELD SET FIELD_NUMBER = FIELD_NUMBER * 3 WHERE FILE_NAME = 'O''BRIEN_LOG'");
    // Halving i gives the numbers 100, 100, 101, 101 and so on up to 104, so only F'8 has a number
    // to itself. With the two fields already there the file has eleven.
    for (int i = 0; i < 9; ++i)
        editor_.db->Exec(QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) "
                                        "VALUES ('O''BRIEN_LOG', %1, 'F''%2', 0, 1)")
                             .arg(100 + i / 2)
                             .arg(i));
    auto reorder = dialog("O'BRIEN_LOG");
    QVERIFY(reorder);
    QCOMPARE(reorder->Names().size(), 11);
    // MESSAGE is second in the list, so one Up makes it number 1 and LOGGED_AT number 2.
    reorder->lstField()->setCurrentRow(1);
    reorder->cmdUp_Click();
    // The answer is queued before OK is pressed, because the completion message comes up inside
    // that call.
    editor_.Prompt().Answer(Prompt::Ok);
    reorder->cmdOK_Click();

    QCOMPARE(editor_.Prompt().Questions().size(), 1);
    QCOMPARE(editor_.Prompt().Questions().first().text, QStringLiteral("Field re-ordering complete"));
    QCOMPARE(editor_.db
                 ->Rows("SELECT FIELD_NUMBER, FIELD_NAME FROM KX_FIELD WHERE FILE_NAME = 'O''BRIEN_LOG' "
                        "ORDER BY FIELD_NUMBER")
                 .mid(0, 2),
             QStringList({"1|MESSAGE", "2|LOGGED_AT"}));
    // F'8 had the highest number, 104, so it is last in the list and gets 11. Eleven distinct
    // numbers then show that neither the gaps nor the repeats survived.
    QCOMPARE(editor_.db->Value("SELECT FIELD_NUMBER FROM KX_FIELD WHERE FIELD_NAME = 'F''8'"), QStringLiteral("11"));
    QCOMPARE(editor_.db->Value("SELECT COUNT(DISTINCT FIELD_NUMBER) FROM KX_FIELD WHERE FILE_NAME = 'O''BRIEN_LOG'"),
             QStringLiteral("11"));
    QVERIFY(!reorder->dialog()->isVisible());
    // The status line still names the last field written, with its quote single as in the name and
    // not doubled as in SQL.
    QCOMPARE(editor_.Main().StatusText(), QStringLiteral("Reording Field 'F'8'"));
}

// One field moved one place in a file of thousands, as a person does it:
// the second field clicked, Up, OK. Every field is numbered in the list's
// order by one statement parsed once, while the status line names each as
// it is written, and the status bar is painted at a person's pace: far
// fewer times than there are fields, even on a slow machine.
void tst_frmFieldReorder::oneMoveInAFileOfThousandsPaintsTheStatusAtAPersonsPace()
{
    constexpr int Fields = 3000;
    AddWideFile(Fields);
    ReorderTestSupport::OneMove move;
    ReorderTestSupport::MoveSecondUp<frmFieldReorder>(editor_, {editor_.dsn, "WIDE"}, move);
    // A failed check inside the helper returns only from the helper, so this test has to stop
    // itself before reading a half-filled move.
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(editor_.Questions(), QStringList{"Field re-ordering complete"});
    QCOMPARE(move.names.mid(0, 3), QStringList({"FIELD-00002", "FIELD-00001", "FIELD-00003"}));
    QCOMPARE(editor_.db->Rows("SELECT FIELD_NUMBER, FIELD_NAME FROM KX_FIELD WHERE FILE_NAME = 'WIDE' "
                              "ORDER BY FIELD_NUMBER"),
             move.NumberedRows());
    // One statement, parsed once, writes every number.
    QCOMPARE(move.statements.size(), 1);
    QCOMPARE(move.told.size(), Fields);
    // The status follows the new list order, so the field just moved up is told first.
    QCOMPARE(move.told.first(), QStringLiteral("Reording Field 'FIELD-00002'"));
    QCOMPARE(move.told.last(), QStringLiteral("Reording Field 'FIELD-03000'"));
    // For 3000 fields the limit is 150 paints, and at least one is required so that a status bar
    // that never repaints fails too.
    QVERIFY2(move.paints >= 1 && move.paints <= Fields / 20, qPrintable(QString::number(move.paints)));
}

// The list shows every name, and that is all the dialog keeps of them: the
// names are read a row at a time, in each order the toggles ask for, with
// no snapshot of the file's rows beside the list.
void tst_frmFieldReorder::theListOfAFileOfThousandsHoldsNoCopyOfItsRows()
{
    constexpr int Fields = 3000;
    // A snapshot of the whole file would hold 3000 rows, so a limit of 1000 tells it apart from
    // small reads made for other purposes.
    constexpr int Batch = 1000;
    AddWideFile(Fields);
    const SnapshotRows held;
    auto reorder = dialog("WIDE");
    QVERIFY(reorder);
    reorder->dialog()->show();
    // The toggles are pressed with real mouse events this time, so the window must be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(reorder->dialog()));
    QCOMPARE(reorder->lstField()->count(), Fields);
    QTest::mouseClick(reorder->chkSortAlpha(), Qt::LeftButton);
    QCOMPARE(reorder->lstField()->count(), Fields);
    QTest::mouseClick(reorder->chkSortOffset(), Qt::LeftButton);
    QCOMPARE(reorder->lstField()->count(), Fields);
    QCOMPARE(reorder->Names().mid(0, 2), QStringList({"FIELD-00001", "FIELD-00002"}));
    QVERIFY2(held.Largest() <= Batch, qPrintable(QStringLiteral("%1 rows held by %2").arg(held.Largest()).arg(held.LargestQuery())));
    QTest::mouseClick(reorder->dialog()->findChild<QPushButton *>("cmdCancel"), Qt::LeftButton);
    QVERIFY(!reorder->dialog()->isVisible());
}

void tst_frmFieldReorder::cancelWritesNothing()
{
    auto reorder = dialog("CUSTOMER");
    reorder->lstField()->setCurrentRow(1);
    reorder->cmdUp_Click();
    // The dump is taken after the move, so the comparison covers exactly what Cancel does.
    const QStringList before = editor_.db->Dump();
    reorder->cmdCancel_Click();
    QCOMPARE(editor_.db->Dump(), before);
    QVERIFY(editor_.Prompt().Questions().isEmpty());
}

void tst_frmFieldReorder::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("writes");
    QTest::newRow("list") << "lstField" << true;
    QTest::newRow("OK") << "cmdOK" << true;
    QTest::newRow("Cancel") << "cmdCancel" << false;
}

// Enter where the focus is: on Cancel it cancels, never the default OK;
// in the list the default OK writes the numbers.
void tst_frmFieldReorder::enterPressesTheFocusedButton()
{
    QFETCH(QString, focus);
    QFETCH(bool, writes);
    frmFieldReorder reorder(&editor_.Main());
    reorder.SetRouter(&editor_.Main());
    const QStringList before = editor_.db->Dump();
    // Used only when Enter reaches OK, which reports completion; in the Cancel row no question may
    // be asked at all.
    editor_.Prompt().Answer(Prompt::Ok);
    QString focused;
    // Display does not return until the dialog closes, so the steps are queued first and run in
    // its event loop. Capturing locals by reference works because Display is called in this same
    // function.
    QTimer::singleShot(0, &reorder, [&] {
        QVERIFY(QTest::qWaitForWindowActive(reorder.dialog()));
        reorder.lstField()->setFocus();
        reorder.lstField()->setCurrentRow(1);
        reorder.cmdUp_Click();
        focused = TabTo(focus);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Closes a dialog that Enter left open, so that Display returns and the checks below
        // report the failure instead of the test hanging.
        if (reorder.dialog()->isVisible())
            reorder.cmdCancel_Click();
    });
    QCOMPARE(reorder.Display({editor_.dsn, "CUSTOMER"}), 0);
    // Confirms that tabbing really reached the wanted widget, since otherwise Enter would have
    // tested another one.
    QCOMPARE(focused, focus);
    if (writes) {
        QCOMPARE(editor_.db->Rows("SELECT FIELD_NAME FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER' ORDER BY FIELD_NUMBER")
                     .first(),
                 QStringLiteral("CUST_NAME"));
    } else {
        QCOMPARE(editor_.db->Dump(), before);
        QVERIFY(editor_.Prompt().Questions().isEmpty());
    }
}

void tst_frmFieldReorder::opensWhereTheColumnDialogWasLeft_data()
{
    QTest::addColumn<bool>("stored");
    QTest::newRow("stored by the column dialog") << true;
    QTest::newRow("never stored") << false;
}

void tst_frmFieldReorder::opensWhereTheColumnDialogWasLeft()
{
    QFETCH(bool, stored);
    if (stored) {
        // Stored positions are fifteen times the pixel value: 1500 becomes 100 and 3000 becomes
        // 200. They must be saved before the dialog is made, as it takes its position while being
        // prepared.
        Settings::Save("frmColumnReorder", "Left", 1500);
        Settings::Save("frmColumnReorder", "Top", 3000);
    }
    auto reorder = dialog("CUSTOMER");
    QDialog *window = reorder->dialog();
    if (stored) {
        QCOMPARE(window->pos(), QPoint(100, 200));
    } else {
        // With nothing stored the window is centred; on a screen 800 wide, a window 300 wide would
        // start at 250.
        const QRect screen = window->screen()->geometry();
        QCOMPARE(window->pos(), QPoint((screen.width() - window->width()) / 2, (screen.height() - window->height()) / 2));
    }
    // The field dialog keeps no position of its own.
    QVERIFY(!Settings::Get("frmFieldReorder", "Left").isValid());
}

void tst_frmFieldReorder::displayIsModalAndRegistered()
{
    QVERIFY(PaneRegistry::IsRegistered("frmFieldReorder"));
    // Two values are what Display is given below: the data source and the file name.
    QCOMPARE(PaneRegistry::Traits("frmFieldReorder").displayValues, 2);
    QVERIFY(PaneRegistry::IsRegistered("frmField"));
    QCOMPARE(PaneRegistry::Traits("frmField").editValues, 3);
    frmFieldReorder reorder(&editor_.Main());
    bool wasModal = false;
    QTimer::singleShot(0, &reorder, [&] {
        // Sampled while Display is still running, because the dialog is no longer visible once it
        // has returned.
        wasModal = reorder.dialog()->isVisible() && reorder.dialog()->isModal();
        reorder.cmdCancel_Click();
    });
    QCOMPARE(reorder.Display({editor_.dsn, "CUSTOMER"}), 0);
    QVERIFY(wasModal);
}

void tst_frmFieldReorder::formatBuildersGiveTheirFormat_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("example");
    const int date = int(FormatBuilder::Kind::Date);
    const int time = int(FormatBuilder::Kind::Time);
    QTest::newRow("day/month/year") << date << "" << QStringList({"Day", "/", "Month (01)", "/", "Year (1998)"})
                                    << true << "DD/MM/YYYY" << "07/03/2024";
    // Pressing Year turns YY- into YY-YYYY, and a single delete removes all four letters, not just
    // the last one.
    QTest::newRow("delete takes a whole token")
        << date << "YY-" << QStringList({"Year (1998)", "<-"}) << true << "YY-" << "24-";
    // The format column holds the final result, so for Cancel it is the starting text and not what
    // the label shows after Day is pressed.
    QTest::newRow("cancel gives the text passed in") << date << "MMM" << QStringList({"Day"}) << false << "MMM" << "Mar";
    QTest::newRow("hours:minutes:seconds") << time << "" << QStringList({"Hours", ":", "Minutes", ":", "Seconds"})
                                           << true << "hh:mm:ss" << "14:05:09";
    QTest::newRow("cc shows 00") << time << "hhcc" << QStringList({" (Space)"}) << true << "hhcc " << "1400 ";
}

void tst_frmFieldReorder::formatBuildersGiveTheirFormat()
{
    QFETCH(int, kind);
    QFETCH(QString, start);
    QFETCH(QStringList, presses);
    QFETCH(bool, ok);
    QFETCH(QString, format);
    QFETCH(QString, example);
    // The builder takes its clock as a function, and a fixed moment keeps the example texts the
    // same on any day. Its single-digit day, month, minute and second also show the zero padding.
    const QDateTime moment(QDate(2024, 3, 7), QTime(14, 5, 9));
    FormatBuilderDialog builder(FormatBuilder::Kind(kind), &editor_.Main(), [moment] { return moment; });
    builder.Begin(start);
    QCOMPARE(builder.lblFormat()->text(), start);
    for (const QString &caption : presses) {
        if (caption == "<-") {
            builder.cmdDelete_Click();
            continue;
        }
        // Buttons are found by caption, so the rows do not depend on their order; a caption that
        // matches none leaves -1 and fails with its name.
        int index = -1;
        for (int i = 0; i < builder.ComponentCount(); ++i)
            if (builder.cmdComp(i)->text() == caption)
                index = i;
        QVERIFY2(index >= 0, qPrintable(caption));
        builder.cmdComp_Click(index);
    }
    QCOMPARE(builder.lblFormat()->text(), ok ? format : builder.lblFormat()->text());
    if (ok)
        QCOMPARE(builder.lblExample()->text(), example);
    ok ? builder.cmdOK_Click() : builder.cmdCancel_Click();
    QCOMPARE(builder.Result(), format);
}

// The window's own close box, while the builder runs as a modal dialog,
// hands back the text it was given, whatever was built meanwhile.
void tst_frmFieldReorder::closeBoxOfAFormatBuilderIsCancel()
{
    FormatBuilderDialog builder(FormatBuilder::Kind::Date, &editor_.Main());
    // The timer can fire only once exec runs the event loop, so Begin has already set the starting
    // text by then.
    QTimer::singleShot(0, &builder, [&builder] {
        builder.cmdComp_Click(0);
        // Proves that the text did change, without which getting MMM back would say nothing about
        // closing.
        QVERIFY(builder.lblFormat()->text() != QStringLiteral("MMM"));
        builder.close();
    });
    builder.Begin(QStringLiteral("MMM"));
    builder.exec();
    QCOMPARE(builder.Result(), QStringLiteral("MMM"));
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
KX_TEST_MAIN(tst_frmFieldReorder)
#include "tst_frmFieldReorder.moc"
