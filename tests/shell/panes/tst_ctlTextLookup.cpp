/*
 * Exercises a cell made of a line edit, a border and a button, through its own methods and through
 * its children, which are found by the object names "txt", "imgBorder" and "cmd". Keys are sent
 * straight to the inner line edit, and the results are read back through the cell's Text(). The
 * tests cover the starting values, the layout, the signals by which a host follows or alters
 * input, and the states in which the text must not change. Each test function or data row builds
 * its own cell, but the clipboard is shared by the whole program.
 */
#include "TestMain.h"
#include "WaysIn.h"

#include "shell/panes/ctlTextLookup.h"
#include "shell/panes/modBoundControls.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

// Sends the press directly to the widget, so no focus is needed. A line edit inserts what the text
// argument holds, while the key code serves for keys such as Backspace; both must fit together.
void Type(QWidget *widget, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

}

class tst_ctlTextLookup : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void keepsItsMinimumSize_data();
    void keepsItsMinimumSize();
    void changeIsRaisedOnRealChanges();
    void hostDecidesEveryKey();
    void buttonOnlyValue();
    void aGreyedOrLockedTextTakesNothing_data();
    void aGreyedOrLockedTextTakesNothing();
    void textIsTheDefaultProperty();
};

void tst_ctlTextLookup::defaults()
{
    ctlTextLookup cell;
    QCOMPARE(cell.Text(), QStringLiteral("ctlTextLookup"));
    QVERIFY(cell.TextEnabled());
    QVERIFY(cell.ButtonEnabled());
    QVERIFY(!cell.Locked());
    QCOMPARE(cell.Caption(), QStringLiteral("..."));
    QCOMPARE(cell.Appearance(), 1);
    QCOMPARE(cell.MaxLength(), 0);
    QCOMPARE(cell.SelStart(), 0);
    QCOMPARE(cell.SelLength(), 0);
    QCOMPARE(cell.BackColor(), cell.palette().color(QPalette::Base));
    QCOMPARE(cell.ForeColor(), cell.palette().color(QPalette::Text));
    QCOMPARE(cell.Font(), cell.font());

    cell.SetMaxLength(4);
    // The limit of 4 cuts text set by code as well, so "ABCDEF" is held as "ABCD".
    cell.SetText(QStringLiteral("ABCDEF"));
    QCOMPARE(cell.Text(), QStringLiteral("ABCD"));
    cell.SetSelStart(1);
    cell.SetSelLength(2);
    QCOMPARE(cell.SelStart(), 1);
    QCOMPARE(cell.SelLength(), 2);
    cell.SetLocked(true);
    QVERIFY(cell.findChild<QLineEdit *>(QStringLiteral("txt"))->isReadOnly());
}

void tst_ctlTextLookup::keepsItsMinimumSize_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("text");
    QTest::addColumn<QRect>("border");
    QTest::addColumn<QRect>("button");

    // In pixels of 15 twips: a 13 by 17 button inside a 17 by 21 border, 2 in
    // from each side; at least the button + 8 wide and 21 high.
    QTest::newRow("too small") << QSize(5, 5) << QSize(21, 21) << QRect(0, 0, 5, 21) << QRect(4, 0, 17, 21) << QRect(6, 2, 13, 17);
    // For a width of 120 the border starts at 120 - 17 = 103 and the button 2 further in, at 105.
    // The text is 120 - 16 = 104 wide, so it runs one pixel under the border.
    QTest::newRow("too low") << QSize(120, 10) << QSize(120, 21) << QRect(0, 0, 104, 21) << QRect(103, 0, 17, 21) << QRect(105, 2, 13, 17);
    // Extra height goes to the text alone; border and button keep their size at the top.
    QTest::newRow("tall") << QSize(120, 60) << QSize(120, 60) << QRect(0, 0, 104, 60) << QRect(103, 0, 17, 21) << QRect(105, 2, 13, 17);
}

void tst_ctlTextLookup::keepsItsMinimumSize()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, size);
    QFETCH(QRect, text);
    QFETCH(QRect, border);
    QFETCH(QRect, button);

    QWidget host;
    auto *cell = new ctlTextLookup(&host);
    // The cell is made a child first so that it is shown along with the host. Qt holds back the
    // resize event of a hidden widget until it is shown, and the geometry is compared right after
    // resize().
    host.show();
    cell->resize(asked);
    QCOMPARE(cell->size(), size);
    QCOMPARE(cell->findChild<QLineEdit *>(QStringLiteral("txt"))->geometry(), text);
    QCOMPARE(cell->findChild<QFrame *>(QStringLiteral("imgBorder"))->geometry(), border);
    QCOMPARE(cell->findChild<QPushButton *>(QStringLiteral("cmd"))->geometry(), button);
}

void tst_ctlTextLookup::changeIsRaisedOnRealChanges()
{
    ctlTextLookup cell;
    QSignalSpy change(&cell, &ctlTextLookup::Change);
    cell.SetText(QStringLiteral("12"));
    QCOMPARE(change.count(), 1);
    // Setting the same text again must stay silent, so the count remains 1 until a typed key
    // really alters the text.
    cell.SetText(QStringLiteral("12"));
    QCOMPARE(change.count(), 1);
    Type(cell.findChild<QLineEdit *>(QStringLiteral("txt")), Qt::Key_3, QStringLiteral("3"));
    QCOMPARE(cell.Text(), QStringLiteral("123"));
    QCOMPARE(change.count(), 2);
}

void tst_ctlTextLookup::hostDecidesEveryKey()
{
    ctlTextLookup cell;
    // A new cell holds its class name as text, which would otherwise stand in front of the typed
    // letters.
    cell.SetText(QString());
    QList<int> seen;
    // The key comes by reference, and what the host leaves in it is what the box takes: 0 drops
    // the key, another code replaces it. Lower-case ASCII letters lie 32 above the capitals, so 97
    // for "a" becomes 65 for "A".
    connect(&cell, &ctlTextLookup::KeyPress, &cell, [&](int &key) {
        seen << key;
        if (key == 'x')
            key = 0;
        else if (key >= 'a' && key <= 'z')
            key -= 32;
    });
    auto *txt = cell.findChild<QLineEdit *>(QStringLiteral("txt"));
    Type(txt, Qt::Key_A, QStringLiteral("a"));
    Type(txt, Qt::Key_X, QStringLiteral("x"));
    Type(txt, Qt::Key_1, QStringLiteral("1"));
    // Backspace is offered to the host too, as code 8. Passed on unchanged, it removes the "1", so
    // the box goes from "A1" to "A" and then to "AB".
    Type(txt, Qt::Key_Backspace, QStringLiteral("\b"));
    Type(txt, Qt::Key_B, QStringLiteral("b"));
    QCOMPARE(cell.Text(), QStringLiteral("AB"));
    QCOMPARE(seen, QList<int>({'a', 'x', '1', 8, 'b'}));

    // A paste reaches the host key by key.
    seen.clear();
    cell.TypeText(QStringLiteral("cxd"));
    QCOMPARE(cell.Text(), QStringLiteral("ABCD"));
    QCOMPARE(seen, QList<int>({'c', 'x', 'd'}));
}

void tst_ctlTextLookup::buttonOnlyValue()
{
    ctlTextLookup cell;
    cell.SetTextEnabled(false);
    // Disabling the text stops the user but not the program: SetText still works from the button's
    // handler.
    connect(&cell, &ctlTextLookup::ButtonClick, &cell, [&] { cell.SetText(QStringLiteral("42")); });
    QVERIFY(!cell.findChild<QLineEdit *>(QStringLiteral("txt"))->isEnabled());
    QTest::mouseClick(cell.findChild<QPushButton *>(QStringLiteral("cmd")), Qt::LeftButton);
    QCOMPARE(cell.Text(), QStringLiteral("42"));
    cell.SetButtonEnabled(false);
    QVERIFY(!cell.ButtonEnabled());
}

void tst_ctlTextLookup::aGreyedOrLockedTextTakesNothing_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("way");
    for (bool locked : {false, true}) {
        for (const QString &way : WaysIn::All + QStringList{"typed on the cell", "input method"}) {
            // Keys go to the focus, which a greyed box never takes.
            if (!locked && (way == QLatin1String("Ctrl+V") || way == QLatin1String("Shift+Insert")))
                continue;
            QTest::addRow("%s, %s", locked ? "locked" : "greyed", qPrintable(way)) << locked << way;
        }
    }
}

// A cell whose text is greyed (its value comes from the button alone) or
// locked takes no text by any way: a paste, a middle click, a drop, an
// input method's commit, or typing on the grid's cell that hands its text on.
void tst_ctlTextLookup::aGreyedOrLockedTextTakesNothing()
{
    QFETCH(bool, locked);
    QFETCH(QString, way);
    QWidget form;
    auto *cell = new ctlTextLookup(&form);
    (new QVBoxLayout(&form))->addWidget(cell);
    cell->SetText(QStringLiteral("42"));
    if (locked)
        cell->SetLocked(true);
    else
        cell->SetTextEnabled(false);
    form.show();
    // Keyboard input and focus depend on an active window, so the test waits for it before trying
    // any way in.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *txt = cell->findChild<QLineEdit *>(QStringLiteral("txt"));
    // The text offered differs from the "42" in the cell, so a single character getting through
    // would show in the comparison.
    QApplication::clipboard()->setText(QStringLiteral("7"));
    WaysIn::Select(QStringLiteral("7"));

    if (way == QLatin1String("typed on the cell")) {
        cell->TypeText(QStringLiteral("7"));
    } else if (way == QLatin1String("input method")) {
        WaysIn::Compose(txt, QStringLiteral("7"));
    } else {
        // Qt hands no mouse clicks to a disabled widget, so only the locked box is clicked first.
        if (locked)
            WaysIn::ClickToEnd(txt);
        WaysIn::Put(txt, way, WaysIn::Text(QStringLiteral("7")));
    }

    QCOMPARE(cell->Text(), QStringLiteral("42"));
    // The clipboard outlives this row's form and is emptied so that the next row does not start
    // with its text.
    QApplication::clipboard()->clear();
}

void tst_ctlTextLookup::textIsTheDefaultProperty()
{
    ctlTextLookup cell;
    // Code that handles bound controls generically reads and writes this cell through its text.
    modBoundControls::SetValue(&cell, QStringLiteral("CUST_NO"));
    QCOMPARE(cell.Text(), QStringLiteral("CUST_NO"));
    QCOMPARE(modBoundControls::Value(&cell), QStringLiteral("CUST_NO"));
}

KX_TEST_MAIN(tst_ctlTextLookup)
#include "tst_ctlTextLookup.moc"
