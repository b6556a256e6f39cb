#include "ComboTyping.h"
#include "EditorTestSupport.h"
#include "PaintCounter.h"
#include "RecordingPane.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"
#include "WaysIn.h"

#include "core/Connections.h"
#include "core/Settings.h"
#include "core/interchange/FileToTable.h"
#include "interchange/frmWizardFileToTable.h"
#include "shell/commands/ObjectMenus.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/panes/ControlArray.h"
#include "shell/window/mdiMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace ShellTestSupport;

// The file-to-table wizard as a real dialog over the main window and a real
// demo catalog: its pages, lists, checks and position, and the table its
// Finish writes, checked through the direct handle.
class tst_frmWizardFileToTable : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnItsFirstPageWithThePreselection();
    void pagesTurnWithinTheirBounds();
    void listsFollowTheSystemObjectsOption_data();
    void listsFollowTheSystemObjectsOption();
    void choosingFilesAndDataSources();
    void keysTypedOnTheDataSourceBoxPickASource();
    void deletingKeysLeaveTheDataSourceAsItWas();
    void finishChecksEveryPage_data();
    void finishChecksEveryPage();
    void finishCreatesTheTable();
    void progressFollowsTheFieldsAtAPersonsPace();
    void refusalsWriteNothingAndKeepTheWizardOpen_data();
    void refusalsWriteNothingAndKeepTheWizardOpen();
    void aTableNameTakenInAnotherCaseIsRefused();
    void aFileOfMoreFieldsThanATableHoldsIsRefusedPlainly_data();
    void aFileOfMoreFieldsThanATableHoldsIsRefusedPlainly();
    void opensWhereItWasClosed();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void unattendedRunsFinish();
    void reachedFromTheFileMenu();
    void propertiesTakeWhatTheirColumnsTake_data();
    void propertiesTakeWhatTheirColumnsTake();
    void propertiesACatalogCannotDescribeTakeNothing();
    void propertiesMeetTheRulesOfTheDataSourceChosenAfter_data();
    void propertiesMeetTheRulesOfTheDataSourceChosenAfter();

private:
    // Opens the wizard as a user does, from the File menu on the file's
    // node, and lets the user act on it once it is shown and active; the
    // user must close it. False when it did not show.
    bool RunFromFileMenu(const QString &file, const std::function<void(frmWizardFileToTable *)> &user);
    // From the file page, Next, the database clicked in its list, Next:
    // the page of the table's properties.
    static void TurnToProperties(frmWizardFileToTable &wizard, const QString &database);
    // A click into the box, its text selected and replaced by what is typed.
    static void TypeInto(QLineEdit *box, const QString &text);
    std::unique_ptr<frmWizardFileToTable> Wizard(const QString &file = {}, const QString &database = {})
    {
        auto wizard = std::make_unique<frmWizardFileToTable>(&session_->Main());
        wizard->SetRouter(&session_->Main());
        wizard->Prepare(dsn_, file, database);
        return wizard;
    }
    // File, database and properties as a user gives them.
    static void Fill(frmWizardFileToTable &wizard, const QString &file, const QString &database,
                     const QStringList &properties)
    {
        wizard.lstFile()->setCurrentItem(wizard.lstFile()->findItems(file, Qt::MatchExactly).value(0));
        wizard.lstDB()->setCurrentItem(wizard.lstDB()->findItems(database, Qt::MatchExactly).value(0));
        const QList<int> boxes{0, 1, 2, 4};
        for (int i = 0; i < boxes.size(); ++i)
            wizard.txtProperty(boxes[i])->setText(properties.value(i));
    }
    static int ShownPage(const frmWizardFileToTable &wizard)
    {
        int shown = -1;
        for (int i = 0; i < frmWizardFileToTable::PageCount; ++i)
            if (!wizard.picPage(i)->isHidden())
                shown = shown < 0 ? i : 99;
        return shown;
    }
    static QString Selected(const QListWidget *list)
    {
        const QList<QListWidgetItem *> items = list->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text();
    }
    static QStringList Items(const QListWidget *list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }
    // The wizard shown and active on its data source page, the data source
    // box holding the focus; null when it could not be reached.
    static QComboBox *FocusSources(frmWizardFileToTable &wizard)
    {
        wizard.dialog()->show();
        wizard.dialog()->activateWindow();
        if (!QTest::qWaitForWindowActive(wizard.dialog()))
            return nullptr;
        wizard.cmdNext_Click();
        QComboBox *sources = wizard.cboFileDatasource();
        if (!sources->isVisible())
            return nullptr;
        sources->setFocus();
        return QTest::qWaitFor([sources] { return QApplication::focusWidget() == sources; }) ? sources : nullptr;
    }
    QStringList Asked() const { return EditorTestSupport::Questions(editor_.session->prompt); }

    int count_ = 0;
    EditorTestSupport::EditorSession editor_;
    // Short names for the parts of the session.
    QString &dsn_ = editor_.dsn;
    std::unique_ptr<DirectCatalog> &db_ = editor_.db;
    std::unique_ptr<MainWindowSession> &session_ = editor_.session;
};

void tst_frmWizardFileToTable::initTestCase()
{
    // The tables pane of a database, as the wizard's last step routes to it.
    RecordingPane::RegisterAs("frmTables");
}

void tst_frmWizardFileToTable::init()
{
    editor_.Start(QStringLiteral("WIZARD%1").arg(++count_));
    RecordingPane::Log().clear();
}

void tst_frmWizardFileToTable::cleanup()
{
    QCOMPARE(session_->prompt.Pending(), 0);
    editor_.Finish();
}

void tst_frmWizardFileToTable::opensOnItsFirstPageWithThePreselection()
{
    auto wizard = Wizard("CUSTOMER");
    QCOMPARE(wizard->dialog()->windowTitle(), QStringLiteral("File to Table Wizard"));
    QCOMPARE(wizard->cboFileDatasource()->currentText(), dsn_);
    QVERIFY(wizard->cboFileDatasource()->findText(dsn_) >= 0);
    QCOMPARE(wizard->lstFile()->selectedItems().value(0)->text(), QStringLiteral("CUSTOMER"));
    QCOMPARE(wizard->txtProperty(0)->text(), QStringLiteral("CUSTOMER"));
    QVERIFY(wizard->lstDB()->count() > 0);
    QVERIFY(wizard->lstDB()->selectedItems().isEmpty());
    QCOMPARE(ShownPage(*wizard), 0);
    QCOMPARE(wizard->CurrentPage(), 0);
    QVERIFY(!wizard->cmdPrevious()->isEnabled());
    QCOMPARE(ControlArray::Tag(wizard->txtProperty(2)), QStringLiteral("FILE_SPECIFICATION"));
    QVERIFY(!wizard->txtProperty(3));
    QCOMPARE(wizard->picPage(1)->findChild<QLabel *>("lblPage(1)")->text(), QStringLiteral("Page 2 of 4"));
    QVERIFY(!wizard->picLogo()->pixmap().isNull());

    // A system file is not listed while system objects are hidden, so it is
    // not preselected; a database given is.
    auto other = Wizard("FIELD", "SALES");
    QVERIFY(other->lstFile()->selectedItems().isEmpty());
    QVERIFY(other->txtProperty(0)->text().isEmpty());
    QCOMPARE(other->lstDB()->selectedItems().value(0)->text(), QStringLiteral("SALES"));
}

void tst_frmWizardFileToTable::pagesTurnWithinTheirBounds()
{
    auto wizard = Wizard();
    QVERIFY(wizard->lstFile()->selectedItems().isEmpty());
    // Next checks nothing: with nothing chosen it still reaches the last page.
    for (int page = 1; page <= 3; ++page) {
        wizard->cmdNext_Click();
        QCOMPARE(ShownPage(*wizard), page);
    }
    QVERIFY(wizard->cmdNext()->isHidden());
    QVERIFY(!wizard->cmdNext()->isEnabled());
    QVERIFY(wizard->cmdFinish()->isEnabled() && !wizard->cmdFinish()->isHidden());
    wizard->cmdPrevious_Click();
    QCOMPARE(ShownPage(*wizard), 2);
    QVERIFY(!wizard->cmdNext()->isHidden() && wizard->cmdNext()->isEnabled());
    wizard->SetCurrentPage(7);
    QCOMPARE(wizard->CurrentPage(), 3);
    wizard->SetCurrentPage(-1);
    QCOMPARE(ShownPage(*wizard), 0);
    QVERIFY(!wizard->cmdPrevious()->isEnabled());
    QVERIFY(session_->prompt.Questions().isEmpty());
}

void tst_frmWizardFileToTable::listsFollowTheSystemObjectsOption_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("system objects hidden") << false;
    QTest::newRow("system objects shown") << true;
}

void tst_frmWizardFileToTable::listsFollowTheSystemObjectsOption()
{
    QFETCH(bool, shown);
    if (shown)
        Settings::Save("Options", "SysTables", "1");
    auto wizard = Wizard();
    const QStringList files = Items(wizard->lstFile());
    const QStringList all = db_->Rows("SELECT FILE_NAME FROM KX_FILE ORDER BY FILE_NAME ASC");
    QCOMPARE(files.size(), shown ? all.size() : all.size() - 13);
    QCOMPARE(files.contains("KEY"), shown);
    QCOMPARE(files.contains("TBLPRV"), shown);
    QVERIFY(files.contains("O'BRIEN_LOG"));
    const QStringList databases = Items(wizard->lstDB());
    QCOMPARE(databases.contains("KX"), shown);
    QCOMPARE(databases.contains("O'HARA"), true);
}

void tst_frmWizardFileToTable::choosingFilesAndDataSources()
{
    const QString second = dsn_ + "B";
    TestFixture::AddDataSource(second, TestFixture::Catalog::Fresh);
    auto wizard = Wizard("CUSTOMER");
    wizard->txtProperty(0)->setText("EDITED");
    wizard->txtProperty(2)->setText("/kept");
    wizard->lstFile()->setCurrentItem(wizard->lstFile()->findItems("ORDERS", Qt::MatchExactly).value(0));
    QCOMPARE(wizard->txtProperty(0)->text(), QStringLiteral("ORDERS"));
    // The file's name meets the table name's rule, which takes no apostrophe.
    wizard->lstFile()->setCurrentItem(wizard->lstFile()->findItems("O'BRIEN_LOG", Qt::MatchExactly).value(0));
    QCOMPARE(wizard->txtProperty(0)->text(), QStringLiteral("OBRIEN_LOG"));

    // Another data source refills both lists and keeps the boxes.
    QComboBox *sources = wizard->cboFileDatasource();
    sources->setCurrentIndex(sources->findText(second));
    QVERIFY(!Items(wizard->lstFile()).contains("CUSTOMER"));
    QVERIFY(wizard->lstFile()->selectedItems().isEmpty());
    QVERIFY(!Items(wizard->lstDB()).contains("SALES"));
    QCOMPARE(wizard->txtProperty(0)->text(), QStringLiteral("OBRIEN_LOG"));
    QCOMPARE(wizard->txtProperty(2)->text(), QStringLiteral("/kept"));

    // Typing only ever picks a listed name.
    sources->setCurrentIndex(sources->findText(dsn_));
    QTest::keyClicks(sources->lineEdit(), "?");
    QCOMPARE(sources->currentText(), dsn_);
    QVERIFY(Items(wizard->lstFile()).contains("CUSTOMER"));
}

// Keys typed one by one on the focused data source box reach its type-ahead:
// each leaves the first data source that begins with the text typed so far,
// and a key that no data source follows is swallowed.
void tst_frmWizardFileToTable::keysTypedOnTheDataSourceBoxPickASource()
{
    auto wizard = Wizard("CUSTOMER");
    QComboBox *sources = FocusSources(*wizard);
    QVERIFY(sources);
    sources->lineEdit()->selectAll();
    ComboTyping::CheckTypeAhead(sources, dsn_.left(3).toLower());
    QVERIFY(Asked().isEmpty());
}

// Delete, with or without Ctrl or Shift, and a cut take nothing from the
// data source box: no fragment of its name is ever tried as a data source.
void tst_frmWizardFileToTable::deletingKeysLeaveTheDataSourceAsItWas()
{
    auto wizard = Wizard("CUSTOMER");
    QComboBox *sources = FocusSources(*wizard);
    QVERIFY(sources);
    QWidget *focused = QApplication::focusWidget();

    QTest::keyClick(focused, Qt::Key_Home);
    EditorTestSupport::PressDelete(focused);
    QCOMPARE(sources->currentText(), dsn_);
    EditorTestSupport::PressDelete(focused, Qt::ControlModifier);
    QCOMPARE(sources->currentText(), dsn_);
    QTest::keyClick(focused, Qt::Key_End, Qt::ShiftModifier);
    EditorTestSupport::PressDelete(focused, Qt::ShiftModifier);
    QCOMPARE(sources->currentText(), dsn_);
    QTest::keyClick(focused, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(sources->currentText(), dsn_);

    QVERIFY(Items(wizard->lstFile()).contains("CUSTOMER"));
    QVERIFY(Asked().isEmpty());
    QVERIFY(editor_.Responder().Errors().isEmpty());
}

void tst_frmWizardFileToTable::finishChecksEveryPage_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QStringList>("entries"); // file, database, table, display, specification
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focus");
    QTest::newRow("nothing chosen") << 0 << QStringList() << QStringList{"Please select a file to convert"} << 1
                                    << "lstFile";
    QTest::newRow("no database") << 3 << QStringList{"CUSTOMER", "", "CUSTOMER", "", "/x"}
                                 << QStringList{"Please select a database to create the table in."} << 2 << "lstDB";
    QTest::newRow("page 3 never visited")
        << 2 << QStringList{"CUSTOMER", "SALES", "CUSTOMER", "", ""}
        << QStringList{"Please enter a File Specification for this Table."} << 3 << "txtProperty(2)";
    QTest::newRow("display name of another table")
        << 3 << QStringList{"ORDERS", "SALES", "ORDERS", "OrderList", "/x"}
        << QStringList{"Display Name must match the Table Name, but may be mixed case."} << 3 << "txtProperty(1)";
    QTest::newRow("both checks of the last page")
        << 0 << QStringList{"ORDERS", "SALES", "ORDERS", "OrderList", ""}
        << QStringList{"Display Name must match the Table Name, but may be mixed case.",
                       "Please enter a File Specification for this Table."}
        << 3 << "txtProperty(2)";
}

void tst_frmWizardFileToTable::finishChecksEveryPage()
{
    QFETCH(int, from);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, messages);
    QFETCH(int, page);
    QFETCH(QString, focus);
    auto wizard = Wizard();
    Fill(*wizard, entries.value(0), entries.value(1), {entries.value(2), entries.value(3), entries.value(4)});
    wizard->SetCurrentPage(from);
    wizard->dialog()->show();
    const QStringList before = db_->Dump();
    for (int i = 0; i < messages.size(); ++i)
        session_->prompt.Answer(Prompt::Ok);
    wizard->cmdFinish_Click();
    QCOMPARE(Asked(), messages);
    QCOMPARE(session_->prompt.Questions().first().icon, Prompt::Information);
    QCOMPARE(session_->prompt.Questions().first().caption, AppInfo::Title());
    QCOMPARE(ShownPage(*wizard), page);
    QCOMPARE(wizard->dialog()->focusWidget()->objectName(), focus);
    QVERIFY(wizard->dialog()->isVisible());
    QCOMPARE(db_->Dump(), before);
    QCOMPARE(session_->Main().StatusText(), QStringLiteral("Ready"));

    // A display name that differs only by case passes.
    wizard->dialog()->hide();
    QVERIFY(wizard->ValidatePage(0));
    Fill(*wizard, "ORDERS", "SALES", {"ORDERS", "Orders", "/x"});
    QVERIFY(wizard->ValidatePage(3));
    Fill(*wizard, "ORDERS", "SALES", {"ORDERS", "", "/x"});
    QVERIFY(wizard->ValidatePage(3));
}

void tst_frmWizardFileToTable::finishCreatesTheTable()
{
    auto wizard = Wizard();
    Fill(*wizard, "CUSTOMER", "SALES", {"CLIENTS", "Clients", "/data/sales/clients.dat", "From the customer file"});
    session_->prompt.Answer(Prompt::Ok, [&] {
        // The wizard is out of the way before it says so.
        QVERIFY(!wizard->dialog()->isVisible());
        QCOMPARE(session_->Main().StatusText(), QStringLiteral("Processing File 'CUSTOMER', Field 'CREDIT'"));
        QCOMPARE(wizard->pbrProgress()->value(), 5);
    });
    wizard->dialog()->show();
    wizard->cmdFinish_Click();
    QCOMPARE(Asked(), QStringList{"Table Created"});
    QCOMPARE(session_->prompt.Questions().first().icon, Prompt::Information);

    QCOMPARE(db_->Rows("SELECT * FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'CLIENTS'"),
             QStringList{"SALES|CLIENTS|TABLE|CUSTOMER|/data/sales/clients.dat|5||From the customer file|Clients"});
    // By offset: a STRING field becomes a column of its own length; the
    // other local types are none of the sized kinds, so their columns take
    // their SQL type's sizes; CREDIT has a scale. Every column is an
    // ordinary one, as the catalog's default makes it.
    QCOMPARE(db_->Rows("SELECT COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, SQL_TYPE_NAME, LENGTH, PRECISION, SCALE, "
                       "DEFAULT_VALUE, REMARKS, DISPLAY_NAME, VISIBLE, NULLABLE, UNSIGNED_ATTRIBUTE, MONEY, "
                       "AUTO_INCREMENT, CASE_SENSITIVE, SEARCHABLE, UPDATABLE, RADIX FROM KX_COLUMN "
                       "WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'CLIENTS' ORDER BY COLUMN_NUMBER"),
             QStringList({"1|CUST_NO|CUST_NO|INTEGER|4|10|0||Customer number|CUST_NO|1|1|0|0|0|0|2|1|10",
                          "2|CUST_NAME|CUST_NAME|CHAR|40|40|0||Trading name|CUST_NAME|1|1|0|0|0|1|3|1|0",
                          "3|CITY|CITY|CHAR|30|30|0|Zürich|Head office's city|CITY|1|1|0|0|0|1|3|1|0",
                          "4|OPENED|OPENED|DATE|6|10|0|||OPENED|1|1|0|0|0|0|2|1|0",
                          "5|CREDIT|CREDIT|DOUBLE|16|31|0|0|Credit limit, encrypted|CREDIT|1|1|0|0|0|0|2|1|10"}));

    // Then the tree shows the table in its folder and the tables pane the
    // database; the wizard has gone.
    ExplorerTree *tree = session_->Main().tvwExplorer();
    const QString tables = NodeKey::Build({{"DSN", dsn_}, {"DB", dsn_}, {"db", "SALES"}, {"TA", "SALES"}});
    QCOMPARE(ExplorerTree::Key(tree->SelectedItem()), tables);
    QVERIFY(tree->Find(NodeKey::Child(tables, "ta", "CLIENTS")));
    QCOMPARE(db_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'CLIENTS' "
                        "AND COLUMN_TYPE = 0"),
             QStringLiteral("5"));
    // The new table lists its columns at once, as an edited one does.
    QTreeWidgetItem *columns = TreeTestSupport::Open(
        tree, NodeKey::Build({{"DSN", dsn_}, {"DB", dsn_}, {"db", "SALES"}, {"TA", "SALES"}, {"ta", "CLIENTS"},
                              {"CO", "CLIENTS"}}));
    QVERIFY(columns);
    QStringList listed;
    for (int i = 0; i < columns->childCount(); ++i)
        listed << columns->child(i)->text(0);
    QCOMPARE(listed, QStringList({"CUST_NO", "CUST_NAME", "CITY", "OPENED", "CREDIT"}));
    QCOMPARE(RecordingPane::Log().size(), 1);
    QCOMPARE(RecordingPane::Log().first().pane + ' ' + RecordingPane::Log().first().values.join('|'),
             "frmTables " + dsn_ + "|SALES");
    QCOMPARE(wizard->dialog()->result(), int(QDialog::Accepted));
    QVERIFY(!wizard->dialog()->isVisible());
    QCOMPARE(session_->Main().StatusText(), QStringLiteral("Ready"));
    QVERIFY(!Settings::Get("frmWizard", "Left").toString().isEmpty());
}

// A file of many fields, one of a local type the data source lacks: the
// bar is painted far fewer times than there are fields, the message about
// the skipped field comes with that field on the status line, and the
// wizard says it is done with the last field shown.
void tst_frmWizardFileToTable::progressFollowsTheFieldsAtAPersonsPace()
{
    const int fields = 1000;
    const int odd = 500;
    db_->Exec(QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE) VALUES ('WIDE', %1)").arg(10 * fields));
    db_->Exec(QStringLiteral("WITH RECURSIVE d(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM d WHERE i < %1) "
                             "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, "
                             "LENGTH) SELECT 'WIDE', i, printf('FIELD_%04d', i), "
                             "CASE i WHEN %2 THEN 'NO_SUCH_TYPE' ELSE 'STRING' END, (i - 1) * 10, 10 FROM d")
                  .arg(fields)
                  .arg(odd));
    auto wizard = Wizard();
    Fill(*wizard, "WIDE", "SALES", {"WIDE", "Wide", "/data/sales/wide.dat", ""});
    const auto shown = [&] {
        return session_->Main().StatusText() + QLatin1Char('|') + QString::number(wizard->pbrProgress()->value());
    };
    QString atSkipped, atCreated;
    session_->prompt.Answer(Prompt::Ok, [&] { atSkipped = shown(); });
    session_->prompt.Answer(Prompt::Ok, [&] { atCreated = shown(); });
    wizard->dialog()->show();
    QVERIFY(QTest::qWaitForWindowExposed(wizard->dialog()));
    PaintCounter bar(wizard->pbrProgress());
    wizard->cmdFinish_Click();
    QCOMPARE(Asked().size(), 2);
    QVERIFY(Asked().first().contains("File 'WIDE, Field 'FIELD_0500."));
    QCOMPARE(Asked().last(), "Table Created");
    QCOMPARE(atSkipped, QStringLiteral("Processing File 'WIDE', Field 'FIELD_0500'|%1").arg(odd - 1));
    QCOMPARE(atCreated, QStringLiteral("Processing File 'WIDE', Field 'FIELD_1000'|%1").arg(fields));
    QVERIFY2(bar.paints < fields / 2, qPrintable(QString::number(bar.paints)));
    QCOMPARE(db_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'WIDE'"),
             QString::number(fields - 1));
    QCOMPARE(session_->Main().StatusText(), QStringLiteral("Ready"));
}

void tst_frmWizardFileToTable::refusalsWriteNothingAndKeepTheWizardOpen_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("page");
    QTest::newRow("a file without fields") << "EMPTY" << "EMPTY" << "File 'EMPTY' does not contain any Fields!"
                                           << int(Prompt::Exclamation) << 0;
    QTest::newRow("an existing table") << "CUSTOMER" << "CUSTOMERS"
                                       << "Database 'SALES' already contains a Table called 'CUSTOMERS'"
                                       << int(Prompt::NoIcon) << 3;
    QTest::newRow("an empty table name") << "CUSTOMER" << "" << "Please enter a name for the new Table."
                                         << int(Prompt::Information) << 3;
}

void tst_frmWizardFileToTable::refusalsWriteNothingAndKeepTheWizardOpen()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(QString, message);
    QFETCH(int, icon);
    QFETCH(int, page);
    db_->Exec("INSERT INTO KX_FILE (FILE_NAME) VALUES ('EMPTY')");
    const QStringList before = db_->Dump();
    auto wizard = Wizard();
    Fill(*wizard, file, "SALES", {table, "", "/x", ""});
    wizard->dialog()->show();
    session_->prompt.Answer(Prompt::Ok);
    wizard->cmdFinish_Click();
    QCOMPARE(Asked(), QStringList{message});
    QCOMPARE(int(session_->prompt.Questions().first().icon), icon);
    QCOMPARE(db_->Dump(), before);
    QVERIFY(wizard->dialog()->isVisible());
    QCOMPARE(ShownPage(*wizard), page);
    if (page == 3)
        QCOMPARE(wizard->dialog()->focusWidget(), wizard->txtProperty(0));
    QVERIFY(RecordingPane::Log().isEmpty());
    QCOMPARE(session_->Main().StatusText(), QStringLiteral("Ready"));
}

void tst_frmWizardFileToTable::aFileOfMoreFieldsThanATableHoldsIsRefusedPlainly_data()
{
    QTest::addColumn<int>("fields");
    QTest::addColumn<QString>("message");
    QTest::newRow("one more than a table holds")
        << 32768 << "A Table was not created from File 'HUGE'.\r\nIt has more Fields than the 32767 Columns a Table "
                    "can hold.";
    QTest::newRow("as many as a table holds") << 32767 << "Table Created";
}

// A table numbers its columns, and counts them, in small integers. A file of
// more fields is refused by a message naming the limit before anything is
// written: Enter on it answers its only button, OK, and the wizard stays
// open for another choice, where an error would have offered Abort.
void tst_frmWizardFileToTable::aFileOfMoreFieldsThanATableHoldsIsRefusedPlainly()
{
    QFETCH(int, fields);
    QFETCH(QString, message);
    db_->Exec(QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE) VALUES ('HUGE', 32767)"));
    db_->Exec(QStringLiteral("WITH RECURSIVE d(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM d WHERE i < %1) "
                             "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, "
                             "LENGTH) SELECT 'HUGE', i, printf('F%05d', i), 'STRING', 0, 1 FROM d")
                  .arg(fields));
    const QStringList before = db_->Dump();
    auto wizard = Wizard();
    Fill(*wizard, "HUGE", "SALES", {"HUGE", "", "/data/sales/huge.dat", ""});
    wizard->dialog()->show();
    QVERIFY(QTest::qWaitForWindowExposed(wizard->dialog()));
    session_->prompt.Answer(Prompt::Ok);
    QTest::mouseClick(wizard->cmdFinish(), Qt::LeftButton);
    QCOMPARE(Asked(), QStringList{message});
    QCOMPARE(session_->prompt.Questions().first().buttons, Prompt::OkOnly);
    QVERIFY(session_->responder.Errors().isEmpty());
    QCOMPARE(session_->Main().StatusText(), QStringLiteral("Ready"));
    if (fields > FileToTable::MostFields) {
        QCOMPARE(session_->prompt.Questions().first().icon, Prompt::Critical);
        QCOMPARE(db_->Dump(), before);
        QVERIFY(wizard->dialog()->isVisible());
        QTest::mouseClick(wizard->cmdCancel(), Qt::LeftButton);
        QVERIFY(!wizard->dialog()->isVisible());
        return;
    }
    QCOMPARE(db_->Value("SELECT NUMBER_COLUMNS FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'HUGE'"),
             QString::number(fields));
    QCOMPARE(db_->Value("SELECT COUNT(*) || '|' || MAX(COLUMN_NUMBER) FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' "
                        "AND TABLE_NAME = 'HUGE'"),
             QStringLiteral("%1|%1").arg(fields));
}

// The name box upper-cases what is typed; the database's table of that name
// in another case takes it, as the tree tells names apart.
void tst_frmWizardFileToTable::aTableNameTakenInAnotherCaseIsRefused()
{
    db_->Exec("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('SALES', 'clients')");
    const QStringList before = db_->Dump();
    auto wizard = Wizard();
    Fill(*wizard, "CUSTOMER", "SALES", {"", "", "/x", ""});
    wizard->dialog()->show();
    wizard->dialog()->activateWindow();
    QTRY_VERIFY(wizard->dialog()->isActiveWindow());
    wizard->SetCurrentPage(3);
    QTest::mouseClick(wizard->txtProperty(0), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), "Clients");
    session_->prompt.Answer(Prompt::Ok);
    QTest::mouseClick(wizard->cmdFinish(), Qt::LeftButton);
    QCOMPARE(Asked(), QStringList{"Database 'SALES' already contains a Table called 'CLIENTS'"});
    QCOMPARE(db_->Dump(), before);
    QVERIFY(wizard->dialog()->isVisible());
    wizard->cmdCancel_Click();
}

void tst_frmWizardFileToTable::opensWhereItWasClosed()
{
    QRect first;
    {
        auto wizard = Wizard();
        QDialog *window = wizard->dialog();
        first = window->geometry();
        const QRect screen = window->screen()->geometry();
        QCOMPARE(window->pos(),
                 QPoint((screen.width() - window->width()) / 2, (screen.height() - window->height()) / 2));
        window->move(100, 200);
        wizard->cmdCancel_Click();
        QCOMPARE(window->result(), int(QDialog::Rejected));
    }
    QCOMPARE(Stored("frmWizard", "Left"), QStringLiteral("1500"));
    QCOMPARE(Stored("frmWizard", "Top"), QStringLiteral("3000"));
    auto again = Wizard();
    QCOMPARE(again->dialog()->pos(), QPoint(100, 200));
    QCOMPARE(again->dialog()->size(), first.size());
}

void tst_frmWizardFileToTable::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("page");
    QTest::newRow("Enter in the file list") << "lstFile" << int(Qt::Key_Return) << false << 2;
    QTest::newRow("Enter on Next") << "cmdNext" << int(Qt::Key_Return) << false << 2;
    QTest::newRow("Enter on Cancel") << "cmdCancel" << int(Qt::Key_Return) << true << 1;
    QTest::newRow("Esc in the file list") << "lstFile" << int(Qt::Key_Escape) << true << 1;
}

// The keys where the focus is, on the file page: Enter on Cancel closes the
// wizard, never turning the page by the default Next; Enter in the file
// list turns it.
void tst_frmWizardFileToTable::enterPressesTheFocusedButton()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, closed);
    QFETCH(int, page);
    const QStringList before = db_->Dump();
    frmWizardFileToTable wizard(&session_->Main());
    wizard.SetRouter(&session_->Main());
    QString focused;
    bool closedByKey = false;
    int pageAfter = -1;
    // Filling the lists lets events through before the wizard is shown, so
    // the user waits for the window.
    QTimer user;
    connect(&user, &QTimer::timeout, &wizard, [&] {
        if (!wizard.dialog()->isVisible())
            return;
        user.stop();
        wizard.dialog()->activateWindow();
        QTRY_VERIFY(wizard.dialog()->isActiveWindow());
        wizard.SetCurrentPage(1);
        wizard.lstFile()->setFocus();
        focused = EditorTestSupport::TabTo(focus);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        closedByKey = !wizard.dialog()->isVisible();
        pageAfter = wizard.CurrentPage();
        if (!closedByKey)
            wizard.cmdCancel_Click();
    });
    user.start(0);
    QCOMPARE(wizard.Display({dsn_, "CUSTOMER"}), 0);
    QCOMPARE(focused, focus);
    QCOMPARE(closedByKey, closed);
    QCOMPARE(pageAfter, page);
    QCOMPARE(db_->Dump(), before);
}

void tst_frmWizardFileToTable::unattendedRunsFinish()
{
    const QStringList before = db_->Dump();
    frmWizardFileToTable wizard(&session_->Main());
    wizard.SetRouter(&session_->Main());
    // The pages hold no specification without a user: Finish stops at its
    // check, and the wizard is unloaded all the same.
    session_->prompt.Answer(Prompt::Ok);
    wizard.Unattended(dsn_, "ORDERS", "ignored", "SALES");
    QCOMPARE(Asked(), QStringList{"Please enter a File Specification for this Table."});
    QCOMPARE(Selected(wizard.lstFile()) + '|' + Selected(wizard.lstDB()) + '|' + wizard.txtProperty(0)->text(),
             QStringLiteral("ORDERS|SALES|ORDERS"));
    QCOMPARE(db_->Dump(), before);
    QCOMPARE(wizard.dialog()->result(), int(QDialog::Rejected));
    QVERIFY(!wizard.dialog()->isVisible());
    QVERIFY(!Stored("frmWizard", "Left").isEmpty());
}

void tst_frmWizardFileToTable::reachedFromTheFileMenu()
{
    ExplorerTree *tree = session_->Main().tvwExplorer();
    const QString customer = NodeKey::Build({{"DSN", dsn_}, {"FI", dsn_}, {"fi", "CUSTOMER"}});
    QTreeWidgetItem *node = TreeTestSupport::Open(tree, customer);
    QVERIFY(node);
    tree->SetSelectedItem(node);
    session_->Main().CurrentItem() = session_->Main().NodeToDragItem(node);

    bool wasModal = false;
    QString preselected;
    QTimer::singleShot(0, &session_->Main(), [&] {
        auto *wizard = session_->Main().findChild<frmWizardFileToTable *>();
        if (!wizard)
            return;
        wasModal = wizard->dialog()->isVisible() && wizard->dialog()->isModal();
        preselected = wizard->cboFileDatasource()->currentText() + '|' + wizard->txtProperty(0)->text() + '|' +
                      QString::number(wizard->lstDB()->selectedItems().size()) + '|' +
                      QString::number(wizard->CurrentPage());
        Fill(*wizard, "CUSTOMER", "O'HARA", {"CUST'S", "cust's", "/data/o'hara", ""});
        session_->prompt.Answer(Prompt::Ok);
        QTest::mouseClick(wizard->cmdFinish(), Qt::LeftButton);
    });
    session_->Main().TreeExplorer().Menus().RefreshEnabled();
    session_->Main().TreeExplorer().Menus().Item("mnu_FileFileToTableWizard")->trigger();

    QVERIFY(wasModal);
    QCOMPARE(preselected, dsn_ + "|CUSTOMER|0|0");
    QCOMPARE(Asked(), QStringList{"Table Created"});
    QCOMPARE(db_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'O''HARA' AND TABLE_NAME = 'CUST''S'"),
             QStringLiteral("5"));
    QVERIFY(tree->Find(NodeKey::Build(
        {{"DSN", dsn_}, {"DB", dsn_}, {"db", "O'HARA"}, {"TA", "O'HARA"}, {"ta", "CUST'S"}})));
    FlushDeletes();
    QVERIFY(!session_->Main().findChild<frmWizardFileToTable *>());
    QVERIFY(!session_->Main().findChild<QDialog *>("frmWizardFileToTable"));
}

bool tst_frmWizardFileToTable::RunFromFileMenu(const QString &file,
                                               const std::function<void(frmWizardFileToTable *)> &user)
{
    ExplorerTree *tree = session_->Main().tvwExplorer();
    QTreeWidgetItem *node = TreeTestSupport::Open(tree, NodeKey::Build({{"DSN", dsn_}, {"FI", dsn_}, {"fi", file}}));
    if (!node)
        return false;
    tree->SetSelectedItem(node);
    session_->Main().CurrentItem() = session_->Main().NodeToDragItem(node);
    session_->Main().TreeExplorer().Menus().RefreshEnabled();
    bool shown = false;
    // Gone with this call: a wizard that never showed leaves no user behind.
    QTimer person;
    person.setSingleShot(true);
    connect(&person, &QTimer::timeout, this, [&] {
        auto *wizard = session_->Main().findChild<frmWizardFileToTable *>();
        if (!wizard || !wizard->dialog()->isVisible())
            return;
        wizard->dialog()->activateWindow();
        shown = QTest::qWaitFor([wizard] { return wizard->dialog()->isActiveWindow(); });
        if (shown)
            user(wizard);
        if (wizard->dialog()->isVisible())
            wizard->cmdCancel_Click();
    });
    person.start(0);
    session_->Main().TreeExplorer().Menus().Item("mnu_FileFileToTableWizard")->trigger();
    return shown;
}

void tst_frmWizardFileToTable::TurnToProperties(frmWizardFileToTable &wizard, const QString &database)
{
    QTest::mouseClick(wizard.cmdNext(), Qt::LeftButton);
    QTest::mouseClick(wizard.cmdNext(), Qt::LeftButton);
    QListWidget *list = wizard.lstDB();
    QListWidgetItem *item = list->findItems(database, Qt::MatchExactly).value(0);
    QVERIFY(item);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QTest::mouseClick(wizard.cmdNext(), Qt::LeftButton);
}

void tst_frmWizardFileToTable::TypeInto(QLineEdit *box, const QString &text)
{
    WaysIn::ClickToEnd(box);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void tst_frmWizardFileToTable::propertiesTakeWhatTheirColumnsTake_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("kept");
    // The names hold 32 characters, the file specification and the remarks 254.
    const QString letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    QString punctuation;
    while (punctuation.size() < 300)
        punctuation += "/data/o'k; *.dat \"C:\\x\" ! ";
    const QString controls = "new" + QString(QChar(0)) + " one" + QChar(0x1b) + "!" + QChar(0x7f);
    const QStringList pastes = WaysIn::Pasting();
    const QStringList every = WaysIn::Keyed + pastes;
    for (const QString &way : WaysIn::Keyed)
        QTest::addRow("table name, lower case, a space and a !, %s", qPrintable(way)) << 0 << way << "new one!"
                                                                                     << "NEW_ONE";
    for (const QString &way : every)
        QTest::addRow("table name, 40 letters, %s", qPrintable(way)) << 0 << way << letters
                                                                     << letters.toUpper().left(32);
    for (const QString &way : pastes)
        QTest::addRow("table name, NUL, ESC and DEL, %s", qPrintable(way)) << 0 << way << controls << "NEW_ONE";
    // A letter written with its marks is judged as the one character it is:
    // a name takes none of these, nor their base letters.
    for (const QString &way : pastes + QStringList{QStringLiteral("input method")})
        QTest::addRow("table name, letters with their marks, %s", qPrintable(way))
            << 0 << way << QStringLiteral("NEW") + QStringLiteral("a\u0308e\u0301Z\u0336") << "NEW";
    for (const QString &way : WaysIn::Keyed)
        QTest::addRow("display name, a space and a !, %s", qPrintable(way)) << 1 << way << "New One!"
                                                                            << "New_One";
    for (const QString &way : every)
        QTest::addRow("display name, 40 letters, %s", qPrintable(way)) << 1 << way << letters << letters.left(32);
    for (const int box : {2, 4}) {
        const char *name = box == 2 ? "file specification" : "remarks";
        for (const QString &way : every)
            QTest::addRow("%s, punctuation beyond its size, %s", name, qPrintable(way))
                << box << way << punctuation << punctuation.left(254);
        for (const QString &way : pastes)
            QTest::addRow("%s, NUL, ESC and DEL, %s", name, qPrintable(way)) << box << way << controls << "new one!";
    }
}

// Each box of the last page takes what the tables pane's box of the same
// catalog column takes, however the text comes in: the name rule and the
// column's size for the table name, the display name's rule, any character
// within the column's size for the file specification and the remarks. The
// table is written as the box shows it.
void tst_frmWizardFileToTable::propertiesTakeWhatTheirColumnsTake()
{
    QFETCH(int, box);
    QFETCH(QString, way);
    QFETCH(QString, given);
    QFETCH(QString, kept);
    QString column;
    // The display name must match the table name: the table is named after it.
    const QString table = box == 0 ? kept : box == 1 ? kept.toUpper() : QStringLiteral("CUSTOMER");
    QString shown;
    session_->prompt.Answer(Prompt::Ok);
    QVERIFY(RunFromFileMenu("CUSTOMER", [&](frmWizardFileToTable *wizard) {
        TurnToProperties(*wizard, "SALES");
        QCOMPARE(wizard->CurrentPage(), 3);
        column = ControlArray::Tag(wizard->txtProperty(box));
        if (box == 1)
            TypeInto(wizard->txtProperty(0), table);
        if (box != 2)
            TypeInto(wizard->txtProperty(2), "/x");
        TypeInto(wizard->txtProperty(box), QString());
        WaysIn::Put(wizard->txtProperty(box), way, WaysIn::Text(given));
        shown = wizard->txtProperty(box)->text();
        QTest::mouseClick(wizard->cmdFinish(), Qt::LeftButton);
    }));
    QCOMPARE(shown, kept);
    QCOMPARE(Asked(), QStringList{"Table Created"});
    QCOMPARE(db_->Bytes("SELECT " + column + " FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = '" +
                        table + "'"),
             kept.toUtf8());
}

// A catalog whose tables the data source cannot describe whole is reported
// once, as the wizard opens on it; the boxes of the last page then take
// nothing, whatever is typed or pasted, and no key asks anything more.
void tst_frmWizardFileToTable::propertiesACatalogCannotDescribeTakeNothing()
{
    db_->Exec("ALTER TABLE KX_TABLE RENAME COLUMN REMARKS TO NOTES");
    session_->responder.Answer(ErrorResponder::Ignore);
    QStringList shown;
    QVERIFY(RunFromFileMenu("CUSTOMER", [&](frmWizardFileToTable *wizard) {
        TurnToProperties(*wizard, "SALES");
        TypeInto(wizard->txtProperty(0), "other");
        WaysIn::ClickToEnd(wizard->txtProperty(4));
        WaysIn::Put(wizard->txtProperty(4), "Ctrl+V", WaysIn::Text("pasted"));
        for (const int box : {0, 1, 2, 4})
            shown << wizard->txtProperty(box)->text();
    }));
    QCOMPARE(shown, QStringList({"CUSTOMER", "", "", ""}));
    QCOMPARE(session_->responder.Errors().size(), 1);
    QCOMPARE(session_->responder.Errors().first().number, 3265L);
    QVERIFY(Asked().isEmpty());
}

void tst_frmWizardFileToTable::propertiesMeetTheRulesOfTheDataSourceChosenAfter_data()
{
    // How the user then tries to take back, in each box, what the wizard
    // put there: nothing, or the box's Undo.
    QTest::addColumn<QString>("undo");
    QTest::newRow("left as carried") << QString();
    QTest::newRow("Ctrl+Z") << "Ctrl+Z";
    QTest::newRow("the context menu's Undo") << "context menu";
}

// What was typed under one data source meets the rules of the one chosen
// after it: a catalog whose KX_TABLE holds shorter texts keeps of each box
// what its column holds, the name a file's choice puts there as well, and
// the table is written so. No undo brings back what was cut away.
void tst_frmWizardFileToTable::propertiesMeetTheRulesOfTheDataSourceChosenAfter()
{
    QFETCH(QString, undo);
    const QString second = dsn_ + "B";
    DirectCatalog narrow(TestFixture::AddDataSource(second, TestFixture::Catalog::Demo));
    narrow.ExecScript("CREATE TABLE KX_NARROW (DATABASE_NAME VARCHAR(32) NOT NULL, TABLE_NAME VARCHAR(12) NOT NULL, "
                      "TABLE_TYPE VARCHAR(32) DEFAULT '', FILE_NAME VARCHAR(32) DEFAULT '', "
                      "FILE_SPECIFICATION VARCHAR(10) DEFAULT '', NUMBER_COLUMNS INTEGER DEFAULT 0, "
                      "CRITERIA VARCHAR(254) DEFAULT '', REMARKS VARCHAR(20) DEFAULT '', "
                      "DISPLAY_NAME VARCHAR(12) DEFAULT '', PRIMARY KEY (DATABASE_NAME, TABLE_NAME));"
                      "INSERT INTO KX_NARROW SELECT * FROM KX_TABLE; DROP TABLE KX_TABLE;"
                      "ALTER TABLE KX_NARROW RENAME TO KX_TABLE;");
    narrow.Exec("INSERT INTO KX_FILE (FILE_NAME) VALUES ('CUSTOMER_HISTORY')");
    narrow.Exec("INSERT INTO KX_FIELD SELECT 'CUSTOMER_HISTORY', FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, "
                "LENGTH, PRECISION, SCALE, ENCRYPTED, FORMAT, DEFAULT_VALUE, REMARKS FROM KX_FIELD "
                "WHERE FILE_NAME = 'CUSTOMER'");
    const QString remarks = QString("remark ").repeated(15);
    QStringList shown;
    QStringList carried;
    session_->prompt.Answer(Prompt::Ok);
    QVERIFY(RunFromFileMenu("CUSTOMER", [&](frmWizardFileToTable *wizard) {
        TurnToProperties(*wizard, "SALES");
        TypeInto(wizard->txtProperty(0), "customer_copies");
        TypeInto(wizard->txtProperty(1), "Customer_Copies");
        TypeInto(wizard->txtProperty(2), "/data/customer.dat");
        TypeInto(wizard->txtProperty(4), remarks);
        for (int page = 3; page > 1; --page)
            QTest::mouseClick(wizard->cmdPrevious(), Qt::LeftButton);
        // The name typed on the data source box picks it.
        QComboBox *sources = wizard->cboFileDatasource();
        sources->setFocus();
        QVERIFY(QTest::qWaitFor([sources] { return QApplication::focusWidget() == sources; }));
        QTest::keyClicks(QApplication::focusWidget(), second);
        QCOMPARE(sources->currentText(), second);
        for (const int box : {0, 1, 2, 4})
            carried << wizard->txtProperty(box)->text();
        QListWidget *files = wizard->lstFile();
        QListWidgetItem *file = files->findItems("CUSTOMER_HISTORY", Qt::MatchExactly).value(0);
        QVERIFY(file);
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(file).center());
        TurnToProperties(*wizard, "SALES");
        for (const int box : {0, 1, 2, 4}) {
            QLineEdit *target = wizard->txtProperty(box);
            if (undo == "Ctrl+Z") {
                WaysIn::ClickToEnd(target);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
            } else if (undo == "context menu") {
                WaysIn::ClickToEnd(target);
                QVERIFY(WaysIn::ClickMenuItem(target, "Undo"));
            }
        }
        // The display name must match the table name the file gave.
        TypeInto(wizard->txtProperty(1), QString());
        for (const int box : {0, 1, 2, 4})
            shown << wizard->txtProperty(box)->text();
        QTest::mouseClick(wizard->cmdFinish(), Qt::LeftButton);
    }));
    QCOMPARE(carried, QStringList({"CUSTOMER_COP", "Customer_Cop", "/data/cust", remarks.left(20)}));
    QCOMPARE(shown, QStringList({"CUSTOMER_HIS", "", "/data/cust", remarks.left(20)}));
    QCOMPARE(Asked(), QStringList{"Table Created"});
    QCOMPARE(narrow.Rows("SELECT TABLE_NAME || '|' || FILE_SPECIFICATION || '|' || REMARKS FROM KX_TABLE "
                         "WHERE DATABASE_NAME = 'SALES' AND FILE_NAME = 'CUSTOMER_HISTORY'"),
             QStringList{"CUSTOMER_HIS|/data/cust|" + remarks.left(20)});
}

KX_TEST_MAIN(tst_frmWizardFileToTable)
#include "tst_frmWizardFileToTable.moc"
