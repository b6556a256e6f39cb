#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"
#include "WaysIn.h"

#include "editors/files/frmFile.h"
#include "editors/files/frmFiles.h"
#include "shell/panes/ControlArray.h"
#include "shell/panes/FlexGrid.h"
#include "shell/window/mdiMain.h"

#include <QLineEdit>
#include <QPushButton>

using namespace EditorTestSupport;

namespace {

// a with a diaeresis, e with an acute, each written as the letter and its
// mark, as some systems copy file names; and Z with a stroke, which no one
// character holds.
const QString Decomposed = QStringLiteral("a\u0308e\u0301Z\u0336");

}

// A letter and the marks written after it are the one character a person
// sees: a box judges them together, in the composed form where there is
// one, and takes them whole or not at all, however they come in at once
// (pasted, dropped or committed by an input method).
class tst_LettersWithMarks : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void recordPaneBoxes_data();
    void recordPaneBoxes();
    void gridNameEditor_data();
    void gridNameEditor();

private:
    QString filesFolder() const { return CatalogKeys::FilesFolder(editor_.dsn); }

    EditorSession editor_;
};

void tst_LettersWithMarks::init() { QVERIFY(editor_.Start("MARKS")); }

void tst_LettersWithMarks::cleanup() { editor_.Finish(); }

void tst_LettersWithMarks::recordPaneBoxes_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    const QString path = QString(253, QLatin1Char('p'));
    for (const QString &way : WaysIn::Pasting() + QStringList{QStringLiteral("input method")}) {
        // A name takes none of them: their base letters stay out too.
        QTest::addRow("file name, %s", qPrintable(way)) << "FILE_NAME" << "CUSTOMER" << way << Decomposed << "CUSTOMER";
        // Free text takes them, a letter and its mark only where both fit.
        QTest::addRow("open string with room for one, %s", qPrintable(way))
            << "OPEN_STRING" << path << way << "Z\u0336" << path;
        QTest::addRow("open string, a mark that composes, %s", qPrintable(way))
            << "OPEN_STRING" << path << way << "e\u0301" << path + "\u00e9";
    }
}

// CUSTOMER's file pane in edit mode: the text goes in at the end of the
// box, and Update stores what the box shows.
void tst_LettersWithMarks::recordPaneBoxes()
{
    QFETCH(QString, column);
    QFETCH(QString, start);
    QFETCH(QString, way);
    QFETCH(QString, given);
    QFETCH(QString, stored);
    editor_.db->Exec("UPDATE KX_FILE SET OPEN_STRING = '" + QString(253, QLatin1Char('p')) +
                     "' WHERE FILE_NAME = 'CUSTOMER'");
    QVERIFY(editor_.Open(filesFolder()));
    QCOMPARE(editor_.Main().PaneDisplay("frmFile", {editor_.dsn, "CUSTOMER"}), 0);
    auto *pane = editor_.Loaded<frmFile>("frmFile");
    QVERIFY(pane);
    editor_.Click(pane, "tbrFile", "File Edit");
    QLineEdit *box = nullptr;
    for (int index = 0; index < 8 && !box; ++index)
        if (auto *line = qobject_cast<QLineEdit *>(pane->txtProperty(index));
            line && ControlArray::Tag(line) == column)
            box = line;
    QVERIFY(box);
    QCOMPARE(box->text(), start);
    editor_.Main().show();
    QVERIFY(QTest::qWaitForWindowActive(&editor_.Main()));
    WaysIn::ClickToEnd(box);
    WaysIn::Put(box, way, WaysIn::Text(given));
    QCOMPARE(box->text(), stored);
    QTest::mouseClick(pane->cmdAction(), Qt::LeftButton);
    QCOMPARE(editor_.db->Value("SELECT " + column + " FROM KX_FILE WHERE FILE_NAME = 'CUSTOMER'"),
             column == QLatin1String("FILE_NAME") ? QStringLiteral("CUSTOMER") : stored);
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FILE WHERE FILE_NAME <> 'CUSTOMER' AND FILE_NAME LIKE "
                               "'CUSTOMER%'"),
             QStringLiteral("0"));
}

void tst_LettersWithMarks::gridNameEditor_data()
{
    QTest::addColumn<QString>("way");
    for (const QString &way : WaysIn::Pasting() + QStringList{QStringLiteral("input method")})
        QTest::newRow(qPrintable(way)) << way;
}

// The Files grid's name editor over CUSTOMER's cell: nothing of the
// letters goes in, and leaving the row renames nothing.
void tst_LettersWithMarks::gridNameEditor()
{
    QFETCH(QString, way);
    QVERIFY(editor_.Open(filesFolder()));
    editor_.Display("frmFiles", {editor_.dsn});
    auto *pane = editor_.Loaded<frmFiles>("frmFiles");
    editor_.Main().show();
    QVERIFY(QTest::qWaitForWindowActive(&editor_.Main()));
    const int row = RowOf(pane->grd(), "CUSTOMER");
    ClickCell(pane, row, 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!pane->CellEditor()->isHidden());
    QLineEdit *editor = pane->txtCell();
    WaysIn::ClickToEnd(editor);
    WaysIn::Put(editor, way, WaysIn::Text(Decomposed));
    QCOMPARE(editor->text(), QStringLiteral("CUSTOMER"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ClickCell(pane, OtherRow(row), 0);
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FILE WHERE FILE_NAME = 'CUSTOMER'"), QStringLiteral("1"));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FILE WHERE FILE_NAME LIKE 'CUSTOMER_%'"),
             QStringLiteral("0"));
}

KX_TEST_MAIN(tst_LettersWithMarks)
#include "tst_LettersWithMarks.moc"
