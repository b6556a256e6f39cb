/*
 * Tests what a drop-down box does as its list opens: the list is made wide enough for the longest
 * entry, and a function given to the constructor runs first and can add entries. Both tests wait
 * for a real window before they call showPopup.
 */
#include "TestMain.h"

#include "shell/panes/DropDownBox.h"

#include <QAbstractItemView>

class tst_DropDownBox : public QObject {
    Q_OBJECT
private slots:
    void listIsAsWideAsItsLongestEntry();
    void entriesReadJustBeforeTheListShows();
};

void tst_DropDownBox::listIsAsWideAsItsLongestEntry()
{
    QWidget form;
    form.resize(400, 300);
    auto *box = new DropDownBox(&form);
    const QString longest = QStringLiteral("UNSIGNED_INTEGER_WITH_A_LONG_NAME");
    box->addItems({QStringLiteral("A"), longest, QStringLiteral("DATE")});
    // At 40 pixels the box is far narrower than the long entry, so a list of the box's own width
    // would fail.
    box->setGeometry(10, 10, 40, box->sizeHint().height());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    box->showPopup();
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    QVERIFY(list->width() >= list->fontMetrics().horizontalAdvance(longest));
    box->hidePopup();
}

void tst_DropDownBox::entriesReadJustBeforeTheListShows()
{
    QWidget form;
    DropDownBox *box = nullptr;
    // Captured by reference, because box is assigned only after the constructor returns.
    box = new DropDownBox(&form, [&box] { box->addItem(QStringLiteral("READ AGAIN")); });
    box->setGeometry(10, 10, 80, box->sizeHint().height());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    box->showPopup();
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->itemText(0), QStringLiteral("READ AGAIN"));
    box->hidePopup();
}

KX_TEST_MAIN(tst_DropDownBox)
#include "tst_DropDownBox.moc"
