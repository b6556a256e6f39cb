/*
 * Presses one key in an editable combo box through modAPIMisc::ComboKeyPress and compares the text
 * and highlight it leaves. Qt Test runs comboKeyPress once for each row of comboKeyPress_data,
 * with a combo box built anew, so no row sees another's state.
 */
#include "TestMain.h"

#include "gui/modAPIMisc.h"

#include <QComboBox>
#include <QLineEdit>

// Type-ahead in a drop-down list whose entries share their first letters.
class tst_modAPIMisc : public QObject {
    Q_OBJECT
private slots:
    void comboKeyPress_data();
    void comboKeyPress();
};

void tst_modAPIMisc::comboKeyPress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedSelected");

    QTest::newRow("a third letter that one entry continues") << "CH" << 2 << 0 << int('A') << "CHARACTER" << "RACTER";
    QTest::newRow("letter case is ignored") << "ch" << 2 << 0 << int('e') << "CHECKSUM" << "CKSUM";
    // R replaces the highlighted RACTER, giving CHAR, and the completion then highlights only
    // ACTER.
    QTest::newRow("typing over the highlighted completion")
        << "CHARACTER" << 3 << 6 << int('R') << "CHARACTER" << "ACTER";
    // X would give CHAX, which starts no entry, so both the text and the old highlight stay.
    QTest::newRow("after a completion, a letter that continues nothing")
        << "CHARACTER" << 3 << 6 << int('X') << "CHARACTER" << "RACTER";
    QTest::newRow("no entry continues the text") << "CHA" << 3 << 0 << int('X') << "CHA" << "";
    QTest::newRow("a blank is a key like any other") << "BINARY" << 6 << 0 << int(' ') << "BINARY DATA" << "DATA";
    QTest::newRow("backspace") << "CH" << 2 << 0 << 8 << "CH" << "";
    QTest::newRow("enter") << "CH" << 2 << 0 << 13 << "CH" << "";
    QTest::newRow("above 128") << "CH" << 2 << 0 << 200 << "CH" << "";
}

void tst_modAPIMisc::comboKeyPress()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(int, key);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedSelected);

    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"BINARY", "BINARY DATA", "CHARACTER", "CHECKSUM", "DATE"});
    // Adding entries to an empty combo box selects the first. Clearing that selection also empties
    // the edit field, so it must come before setText.
    combo.setCurrentIndex(-1);
    combo.lineEdit()->setText(text);
    if (selectionLength > 0)
        combo.lineEdit()->setSelection(selectionStart, selectionLength);
    else
        combo.lineEdit()->setCursorPosition(selectionStart);

    int keyAscii = key;
    modAPIMisc::ComboKeyPress(combo, keyAscii);

    // The key comes back as 0 in every row, even where the text stays unchanged.
    QCOMPARE(keyAscii, 0);
    QCOMPARE(combo.lineEdit()->text(), expectedText);
    QCOMPARE(combo.lineEdit()->selectedText(), expectedSelected);
    if (!expectedSelected.isEmpty())
        QCOMPARE(combo.currentText(), expectedText);
}

KX_TEST_MAIN(tst_modAPIMisc)
#include "tst_modAPIMisc.moc"
