#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// Typing on an editable drop-down that holds the focus, one key at a time
// as the user types.
namespace ComboTyping {

// Each key of prefix leaves the first entry that begins with the text typed
// so far, the rest of the entry selected; then a key that no entry follows
// is swallowed.
inline void CheckTypeAhead(QComboBox *box, const QString &prefix)
{
    QCOMPARE(QApplication::focusWidget(), box);
    QString typed;
    for (const QChar key : prefix) {
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
        typed += key;
        const int first = box->findText(typed, Qt::MatchStartsWith);
        QVERIFY(first >= 0);
        QCOMPARE(box->currentText(), box->itemText(first));
        QCOMPARE(box->lineEdit()->selectedText(), box->itemText(first).mid(typed.size()));
    }
    const QString chosen = box->currentText();
    QTest::keyClick(QApplication::focusWidget(), '~');
    QCOMPARE(box->currentText(), chosen);
}

} // namespace ComboTyping
