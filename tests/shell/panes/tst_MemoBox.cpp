/*
 * Tests that a text box takes in plain text only, and nothing at all while it is disabled or
 * read-only. Each data row joins one way in from WaysIn with a kind of content or a state of the
 * box. The test starts from "Kept", sends the data that way and compares the whole text
 * afterwards. The form has to be the active window before that, since keys reach only the widget
 * with the focus.
 */
#include "TestMain.h"
#include "WaysIn.h"

#include "shell/panes/MemoBox.h"

#include <QImage>
#include <QMimeData>
#include <QVBoxLayout>

class tst_MemoBox : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void takesOnlyPlainTextThatIsThere_data();
    void takesOnlyPlainTextThatIsThere();
    void aGreyedOrReadOnlyBoxTakesNothing_data();
    void aGreyedOrReadOnlyBoxTakesNothing();
};

// The clipboard outlives a test, so it is emptied after each row to keep one row's content out of
// the next.
void tst_MemoBox::cleanup() { QApplication::clipboard()->clear(); }

void tst_MemoBox::takesOnlyPlainTextThatIsThere_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("takes");
    // The test builds its data from these words: the beginning adds rich text or markdown, the
    // ending "and text" adds plain text. "no format" matches no condition, so its data stays
    // empty.
    const QStringList contents{"no format", "empty text", "rich text", "markdown", "image",
                               "rich text and text", "markdown and text"};
    for (const QString &way : WaysIn::All) {
        for (const QString &content : contents) {
            // A middle click pastes the selection, which this platform has not.
            const bool takes = content.endsWith(QLatin1String("and text")) && way != QLatin1String("middle click");
            QTest::addRow("%s, %s", qPrintable(way), qPrintable(content)) << way << content << takes;
        }
    }
}

// Whatever else the data holds, only its plain text comes in, at the caret;
// data with no text in it changes nothing.
void tst_MemoBox::takesOnlyPlainTextThatIsThere()
{
    QFETCH(QString, way);
    QFETCH(QString, content);
    QFETCH(bool, takes);
    QWidget form;
    auto *box = new MemoBox(&form);
    (new QVBoxLayout(&form))->addWidget(box);
    box->setPlainText(QStringLiteral("Kept"));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Puts the caret behind "Kept", so that accepted text gives "Kept plain".
    WaysIn::ClickToEnd(box);
    QCOMPARE(QApplication::focusWidget(), box);
    auto *data = new QMimeData;
    if (content.startsWith(QLatin1String("rich text")))
        data->setHtml(QStringLiteral("<b>bold</b>"));
    // Set under its own format name, so no plain text comes along with it.
    if (content.startsWith(QLatin1String("markdown")))
        data->setData(QStringLiteral("text/markdown"), "**bold**");
    if (content == QLatin1String("image"))
        data->setImageData(QImage(4, 4, QImage::Format_RGB32));
    // Here the plain text format is set but holds nothing, unlike "no format", where it is not set
    // at all.
    if (content == QLatin1String("empty text"))
        data->setText(QString());
    if (content.endsWith(QLatin1String("and text")))
        data->setText(QStringLiteral(" plain"));

    WaysIn::Put(box, way, data);

    QCOMPARE(box->toPlainText(), takes ? QStringLiteral("Kept plain") : QStringLiteral("Kept"));
}

void tst_MemoBox::aGreyedOrReadOnlyBoxTakesNothing_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("way");
    for (bool readOnly : {false, true}) {
        // A read-only box can still have the focus, so it gets a row for every way; a disabled one
        // gets four.
        for (const QString &way : WaysIn::All + WaysIn::Keyed) {
            // Keys go to the focus, which a disabled box never takes.
            if (!readOnly && way != QLatin1String("middle click") && way != QLatin1String("drop") &&
                way != QLatin1String("context menu") && way != QLatin1String("input method"))
                continue;
            QTest::addRow("%s, %s", readOnly ? "read-only" : "disabled", qPrintable(way)) << readOnly << way;
        }
    }
}

// A box that is disabled or read-only takes no text by any way.
void tst_MemoBox::aGreyedOrReadOnlyBoxTakesNothing()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, way);
    QWidget form;
    auto *box = new MemoBox(&form);
    (new QVBoxLayout(&form))->addWidget(box);
    box->setPlainText(QStringLiteral("Kept"));
    // Each row sets just one of the two states, so each must be enough by itself to keep text out.
    if (readOnly)
        box->setReadOnly(true);
    else
        box->setEnabled(false);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // A disabled box does not react to the mouse, so only the read-only one is clicked to give it
    // the focus.
    if (readOnly)
        WaysIn::ClickToEnd(box);
    WaysIn::Select(QStringLiteral(" more"));

    if (way == QLatin1String("input method") && !readOnly)
        WaysIn::Compose(box, QStringLiteral(" more"));
    else
        WaysIn::Put(box, way, WaysIn::Text(QStringLiteral(" more")));

    QCOMPARE(box->toPlainText(), QStringLiteral("Kept"));
}

KX_TEST_MAIN(tst_MemoBox)
#include "tst_MemoBox.moc"
