#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"

#include "editors/common/RecordPane.h"
#include "editors/security/SecurityKeys.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/panes/ControlArray.h"
#include "shell/window/mdiMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace EditorTestSupport;
using namespace ShellTestSupport;

// The one row a record pane shows and writes: its values reach the boxes
// whole, the boxes count their text in characters, the statements aimed at
// the row fail when they find none, and a drop-down stands on the entry it
// shows.
class tst_RecordPaneRows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void remarksAloneLeaveAStoredNameWhole_data();
    void remarksAloneLeaveAStoredNameWhole();
    void anAdditionKeepsItsParentsStoredName_data();
    void anAdditionKeepsItsParentsStoredName();
    void boxesCountCharactersWhenTypedAndLoaded_data();
    void boxesCountCharactersWhenTypedAndLoaded();
    void aStatementThatFindsNoRowFails_data();
    void aStatementThatFindsNoRowFails();
    void userListStandsOnTheRowsUser_data();
    void userListStandsOnTheRowsUser();

private:
    RecordPane *loaded(const QString &form) const
    {
        return qobject_cast<RecordPane *>(editor_.Main().LoadedForm(form));
    }
    // The box of a column, as the user sees it.
    static QWidget *box(RecordPane *pane, const QString &column)
    {
        for (QWidget *widget : pane->findChildren<QWidget *>())
            if (ControlArray::Tag(widget) == column && widget->isVisible())
                return widget;
        return nullptr;
    }
    // Clicks into the box and types text at its end.
    static void typeAtEnd(QWidget *box, const QString &text)
    {
        QTest::mouseClick(box, Qt::LeftButton);
        const bool memo = qobject_cast<QPlainTextEdit *>(box) != nullptr;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, memo ? Qt::ControlModifier : Qt::NoModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    QString nodeOf(const QString &form, const QStringList &parents, const QString &name) const
    {
        if (form == QLatin1String("frmFile"))
            return CatalogKeys::File(editor_.dsn, name);
        if (form == QLatin1String("frmDatabase"))
            return CatalogKeys::Database(editor_.dsn, name);
        if (form == QLatin1String("frmTable"))
            return CatalogKeys::Table(editor_.dsn, parents.value(0), name);
        return SecurityKeys::User(editor_.dsn, name);
    }

    EditorSession editor_;
};

void tst_RecordPaneRows::init()
{
    QVERIFY(editor_.Start("ROWS", [] { Store("Options", "Items", "0"); }));
}

void tst_RecordPaneRows::cleanup() { editor_.Finish(); }

void tst_RecordPaneRows::remarksAloneLeaveAStoredNameWhole_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("parents");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("row");    // "%1": the name as an SQL literal
    QTest::addColumn<QString>("remarks"); // the query of the row's remarks
    QTest::addColumn<QString>("keyColumn");
    const QString wide = WideLetters(24);
    const QString file = "INSERT INTO KX_FILE VALUES (%1, '/data/x.dat', 0, 'INDEXED', 'FIXED', 'stored')";
    const QString fileRemarks = "SELECT REMARKS FROM KX_FILE WHERE FILE_NAME = %1";
    QTest::newRow("file") << "frmFile" << QStringList{} << wide << file << fileRemarks << "FILE_NAME";
    QTest::newRow("file named beyond its column by another tool")
        << "frmFile" << QStringList{} << QString(40, QLatin1Char('L')) << file << fileRemarks << "FILE_NAME";
    QTest::newRow("database") << "frmDatabase" << QStringList{} << wide
                              << "INSERT INTO KX_DB VALUES (%1, '/data/x', 'DISAM', '', '', 'stored', '')"
                              << "SELECT REMARKS FROM KX_DB WHERE DATABASE_NAME = %1" << "DATABASE_NAME";
    QTest::newRow("table")
        << "frmTable" << QStringList{"SALES"} << wide
        << "INSERT INTO KX_TABLE VALUES ('SALES', %1, 'TABLE', 'CUSTOMER', '/data/x.dat', 0, '', 'stored', '')"
        << "SELECT REMARKS FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = %1" << "TABLE_NAME";
    QTest::newRow("user") << "frmUser" << QStringList{} << wide << "INSERT INTO KX_USER VALUES (%1, 'PW', 'stored')"
                          << "SELECT REMARKS FROM KX_USER WHERE USER_NAME = %1" << "USER_NAME";
}

// A name that came in by an import or from another tool is shown whole,
// however many UTF-16 units its characters take: edited only in its
// remarks, the row is updated under its own name, nothing is asked, and
// the tree and the pane keep the object that exists.
void tst_RecordPaneRows::remarksAloneLeaveAStoredNameWhole()
{
    QFETCH(QString, form);
    QFETCH(QStringList, parents);
    QFETCH(QString, name);
    QFETCH(QString, row);
    QFETCH(QString, remarks);
    QFETCH(QString, keyColumn);
    const QString literal = "'" + Quoted(name) + "'";
    editor_.db->Exec(row.arg(literal));
    const QString node = nodeOf(form, parents, name);
    QVERIFY(editor_.Open(node));

    editor_.Main().PaneEdit(form, QStringList{editor_.dsn} + parents + QStringList{name});
    RecordPane *pane = loaded(form);
    QVERIFY(pane);
    QCOMPARE(pane->Text(keyColumn), name);
    QWidget *remarksBox = box(pane, "REMARKS");
    QVERIFY(remarksBox);
    typeAtEnd(remarksBox, " x");
    QTest::mouseClick(pane->cmdAction(), Qt::LeftButton);

    QCOMPARE(editor_.Questions(), QStringList());
    QCOMPARE(editor_.db->Value(remarks.arg(literal)), QStringLiteral("stored x"));
    QCOMPARE(int(pane->CurrentMode()), int(RecordPane::Mode::View));
    QCOMPARE(pane->RowKey(), name);
    QCOMPARE(pane->Text(keyColumn), name);
    QCOMPARE(pane->Text("REMARKS"), QStringLiteral("stored x"));
    QVERIFY(editor_.Tree()->Find(node));
    QVERIFY(!editor_.Tree()->Find(nodeOf(form, parents, name.left(32))));
}

void tst_RecordPaneRows::anAdditionKeepsItsParentsStoredName_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("parent"); // "%1": the parent's name as an SQL literal
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("column");
    const QString database = "INSERT INTO KX_DB VALUES (%1, '/data/x', 'DISAM', '', '', '', '')";
    QTest::newRow("table in a database named outside the basic plane")
        << "frmTable" << database << WideLetters(24) << "DATABASE_NAME";
    QTest::newRow("table in a database named beyond its column by another tool")
        << "frmTable" << database << QString(40, QLatin1Char('D')) << "DATABASE_NAME";
    QTest::newRow("field of a file named outside the basic plane")
        << "frmField" << "INSERT INTO KX_FILE VALUES (%1, '/data/x.dat', 0, 'INDEXED', 'FIXED', '')" << WideLetters(24)
        << "FILE_NAME";
}

// A new row takes its parent's name as the catalog stores it, so that it
// is written under the parent that exists.
void tst_RecordPaneRows::anAdditionKeepsItsParentsStoredName()
{
    QFETCH(QString, form);
    QFETCH(QString, parent);
    QFETCH(QString, name);
    QFETCH(QString, column);
    editor_.db->Exec(parent.arg("'" + name + "'"));
    editor_.Main().PaneAddNew(form, {editor_.dsn, name});
    RecordPane *pane = loaded(form);
    QVERIFY(pane);
    QCOMPARE(int(pane->CurrentMode()), int(RecordPane::Mode::Adding));
    QCOMPARE(pane->Text(column), name);
}

void tst_RecordPaneRows::boxesCountCharactersWhenTypedAndLoaded_data()
{
    QTest::addColumn<QString>("column");
    QTest::newRow("text box with the key filter") << "OPEN_STRING";
    QTest::newRow("memo box") << "REMARKS";
}

// A column of 254 characters holds 250 letters outside the basic plane,
// 500 UTF-16 units: they are shown whole, four more letters typed fill the
// column, and a fifth is not taken; no letter is ever split in half.
void tst_RecordPaneRows::boxesCountCharactersWhenTypedAndLoaded()
{
    QFETCH(QString, column);
    const QString stored = WideLetters(250);
    editor_.db->Exec("UPDATE KX_FILE SET " + column + " = '" + stored + "' WHERE FILE_NAME = 'ORDERS'");
    editor_.Main().PaneEdit("frmFile", {editor_.dsn, "ORDERS"});
    RecordPane *pane = loaded("frmFile");
    QVERIFY(pane);
    QCOMPARE(pane->Text(column), stored);

    QWidget *typedInto = box(pane, column);
    QVERIFY(typedInto);
    typeAtEnd(typedInto, QString());
    const QString more = WideLetters(5);
    for (qsizetype i = 0; i < more.size(); i += 2)
        TypeCharacter(QApplication::focusWidget(), more.mid(i, 2));

    const QString full = stored + more.left(8);
    QCOMPARE(pane->Text(column), full);
    QTest::mouseClick(pane->cmdAction(), Qt::LeftButton);
    QCOMPARE(editor_.db->Value("SELECT " + column + " FROM KX_FILE WHERE FILE_NAME = 'ORDERS'"), full);
    QCOMPARE(int(pane->CurrentMode()), int(RecordPane::Mode::View));
}

void tst_RecordPaneRows::aStatementThatFindsNoRowFails_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("meanwhile"); // run as the pane has opened the row
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("pending");
    QTest::newRow("file updated after another program removed it")
        << "frmFile" << QStringList{"ORDERS"} << false << "DELETE FROM KX_FILE WHERE FILE_NAME = 'ORDERS'"
        << "UPDATE KX_FILE SET " << "File Edit";
    QTest::newRow("user updated after another program removed it")
        << "frmUser" << QStringList{"CLERK"} << false << "DELETE FROM KX_USER WHERE USER_NAME = 'CLERK'"
        << "UPDATE KX_USER SET " << "User Edit";
    QTest::newRow("table whose delete a trigger skips")
        << "frmTable" << QStringList{"SALES", "CUSTOMERS"} << true
        << "CREATE TRIGGER keep BEFORE DELETE ON KX_TABLE BEGIN SELECT RAISE(IGNORE); END"
        << "DELETE FROM KX_TABLE WHERE " << "Table Delete";
    QTest::newRow("user whose delete a trigger skips, after the privileges went")
        << "frmUser" << QStringList{"CLERK"} << true
        << "CREATE TRIGGER keep BEFORE DELETE ON KX_USER BEGIN SELECT RAISE(IGNORE); END"
        << "DELETE FROM KX_USER WHERE " << "User Delete";
    QTest::newRow("database whose delete a trigger skips")
        << "frmDatabase" << QStringList{"SALES"} << true
        << "CREATE TRIGGER keep BEFORE DELETE ON KX_DB BEGIN SELECT RAISE(IGNORE); END"
        << "DELETE FROM KX_DB WHERE " << "DB Delete";
}

// The UPDATE or DELETE of the pane's own row that changes no row is a
// failure shown with its statement; after Ignore nothing of the change
// stays, and neither the tree nor the pane moves.
void tst_RecordPaneRows::aStatementThatFindsNoRowFails()
{
    QFETCH(QString, form);
    QFETCH(QStringList, values);
    QFETCH(bool, remove);
    QFETCH(QString, meanwhile);
    QFETCH(QString, statement);
    QFETCH(QString, pending);
    const QString node = nodeOf(form, values.mid(0, values.size() - 1), values.last());
    QVERIFY(editor_.Open(node));
    RecordPane *pane = nullptr;
    editor_.Responder().Answer(Prompt::Ignore);
    if (remove) {
        editor_.db->Exec(meanwhile);
        editor_.Prompt().Answer(Prompt::Yes);
    } else {
        editor_.Main().PaneEdit(form, QStringList{editor_.dsn} + values);
        pane = loaded(form);
        QVERIFY(pane);
        editor_.db->Exec(meanwhile);
        typeAtEnd(box(pane, "REMARKS"), " x");
    }
    const QStringList before = editor_.db->Dump();

    if (remove) {
        editor_.Main().PaneDelete(form, QStringList{editor_.dsn} + values);
        pane = loaded(form);
        QVERIFY(pane);
    } else {
        QTest::mouseClick(pane->cmdAction(), Qt::LeftButton);
    }

    QCOMPARE(editor_.Responder().Errors().size(), 1);
    const ScriptedResponder::Shown &shown = editor_.Responder().Errors().first();
    QCOMPARE(shown.routine, form + ".tbr_ButtonClick");
    QVERIFY2(shown.additional.startsWith(statement), qPrintable(shown.additional));
    QVERIFY2(shown.additional.contains("'" + Quoted(values.last()) + "'"), qPrintable(shown.additional));
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(pane->PendingAction(), pending);
    QCOMPARE(pane->RowKey(), values.last());
    QVERIFY(editor_.Tree()->Find(node));
    if (!remove)
        QVERIFY(pane->Text("REMARKS").endsWith(" x"));
}

void tst_RecordPaneRows::userListStandsOnTheRowsUser_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("parents");
    QTest::newRow("database privileges") << "frmDBPRV" << QStringList{"SALES"};
    QTest::newRow("table privileges") << "frmTBLPRV" << QStringList{"SALES", "ORDERS"};
}

// The list of users read again for editing stands on the row's user: its
// list opens there and the arrow keys step on from it.
void tst_RecordPaneRows::userListStandsOnTheRowsUser()
{
    QFETCH(QString, form);
    QFETCH(QStringList, parents);
    editor_.Main().PaneEdit(form, QStringList{editor_.dsn} + parents + QStringList{"CLERK"});
    RecordPane *pane = loaded(form);
    QVERIFY(pane);
    QComboBox *users = pane->cboDropdown(0);
    QCOMPARE(Items(users), (QStringList{"ADMIN", "CLERK", "D'ARCY", "JÖRG"}));
    QCOMPARE(users->currentText(), QStringLiteral("CLERK"));
    QCOMPARE(users->currentIndex(), 1);
    QVERIFY(!pane->KeyChanged());

    users->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(users->currentText(), QStringLiteral("D'ARCY"));
    QCOMPARE(pane->Text("USER_NAME"), QStringLiteral("D'ARCY"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(users->currentText(), QStringLiteral("ADMIN"));
    QCOMPARE(pane->Text("USER_NAME"), QStringLiteral("ADMIN"));
}

KX_TEST_MAIN(tst_RecordPaneRows)
#include "tst_RecordPaneRows.moc"
