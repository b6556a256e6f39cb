/*
 * Drives the real options, data source, welcome and about panes inside a shown main window, the
 * way a user would, and checks what is stored, which panes stay loaded and what is reported.
 * Message boxes and error reports are answered by scripted objects, whose answers have to be
 * queued before the action that needs them; cleanup fails on any left over as unexpected or
 * unanswered. Closed panes are deleted later, so the tests watch them with guarded pointers and
 * run the pending deletions before they look.
 */
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"
#include "ShellTestSupport.h"
#include "TestMain.h"

#include "core/modAPIRegistry.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/panes/frmAbout.h"
#include "shell/panes/frmDSN.h"
#include "shell/panes/frmOptions.h"
#include "shell/panes/frmWelcome.h"
#include "shell/window/mdiMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItem>
#include <QUrl>

using namespace ShellTestSupport;

// Receives the links the about pane opens.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Qt calls this by the name given to setUrlHandler, so it has to remain a slot called Open
    // that takes a QUrl.
    void Open(const QUrl &url) { opened << url; }
};

class tst_ShellPanes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void optionsDefaults();
    void systemTablesWarningFollowsTheBox();
    void optionsOkWithTheDefaultViewOnly();
    void optionsOkWithSystemTablesRebuildsTheList();
    void optionsOkWithSystemTablesBackAsLoaded();
    void optionsOkWithAnotherLookReloadsThePanes();
    void optionsCancel();
    void optionsOutOfRangeFallBack();
    void optionsByKeyboard_data();
    void optionsByKeyboard();
    void dataSourcePane();
    void dataSourceWithoutNodeIsReported();
    void welcomePane();
    void aboutPane();
    void linkTheDesktopCannotOpen();
    void linkTheDesktopOpens();
    void systemInfoToolNotFound();

private:
    frmOptions *ShowOptions();
    QString PlaceholderOf(const QString &dataSource) const;

    std::unique_ptr<ScriptedResponder> responder_;
    std::unique_ptr<ScriptedPrompt> prompt_;
    std::unique_ptr<mdiMain> main_;
};

void tst_ShellPanes::initTestCase()
{
    TestFixture::AddDataSource("DEMO");
    TestFixture::AddDataSource("SPARE", TestFixture::Catalog::Fresh);
}

void tst_ShellPanes::init()
{
    ClearSettings();
    // Removes what systemInfoToolNotFound writes to the registry store, so that each test starts
    // without any key.
    QFile::remove(modAPIRegistry::StorePath());
    responder_ = std::make_unique<ScriptedResponder>();
    prompt_ = std::make_unique<ScriptedPrompt>();
    main_ = std::make_unique<mdiMain>();
    main_->MDIForm_Load();
    // The window is really shown and exposed, since the keyboard and mouse tests need focus and a
    // laid out window.
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
}

void tst_ShellPanes::cleanup()
{
    // The window and its panes go while the responder and the prompt still exist, so that whatever
    // they report on the way out is still counted.
    main_.reset();
    FlushDeletes();
    QCOMPARE(responder_->Unexpected(), 0);
    QCOMPARE(prompt_->Unanswered(), 0);
    responder_.reset();
    prompt_.reset();
}

// Gives null if another pane became active. Calling it again after the pane was closed but not
// unloaded gives the same pane, as optionsCancel shows.
frmOptions *tst_ShellPanes::ShowOptions()
{
    main_->PaneDisplay("frmOptions");
    return qobject_cast<frmOptions *>(main_->ActivePane());
}

// Gives the key of the first child below a data source. A rebuilt list gets new placeholders with
// other keys, so comparing the key before and after tells whether the list was rebuilt. The data
// source has to be in the tree and still have a child.
QString tst_ShellPanes::PlaceholderOf(const QString &dataSource) const
{
    return ExplorerTree::Key(main_->tvwExplorer()->Node("DSN=" + dataSource + ":")->child(0));
}

void tst_ShellPanes::optionsDefaults()
{
    frmOptions *options = ShowOptions();
    QVERIFY(options);
    QVERIFY(!options->isHidden());
    QVERIFY(options->chkWin98()->isChecked());
    QVERIFY(!options->chkSysTable()->isChecked());
    QVERIFY(options->lblWarning()->isHidden());
    QVERIFY(options->lblSysTable()->isHidden());
    QVERIFY(options->optFieldOrder(0)->isChecked());
    QCOMPARE(options->optFieldOrder(0)->text(), "Alphabetically");
    QCOMPARE(options->cboItems()->currentText(), "Edit");
    // OK is enabled only by a change, so a freshly opened pane cannot be saved.
    QVERIFY(!options->cmdOK()->isEnabled());
    QVERIFY(options->cmdOK()->isDefault());
    QVERIFY(options->width() >= 445 && options->height() >= 377);
}

void tst_ShellPanes::systemTablesWarningFollowsTheBox()
{
    frmOptions *options = ShowOptions();
    options->chkSysTable()->click();
    QVERIFY(!options->lblWarning()->isHidden());
    QVERIFY(!options->lblSysTable()->isHidden());
    QVERIFY(options->cmdOK()->isEnabled());
    options->chkSysTable()->click();
    QVERIFY(options->lblWarning()->isHidden());
    QVERIFY(options->lblSysTable()->isHidden());
}

void tst_ShellPanes::optionsOkWithTheDefaultViewOnly()
{
    const QString placeholder = PlaceholderOf("DEMO");
    frmOptions *options = ShowOptions();
    // The list starts on "Edit", so choosing the first entry is a change, and it is stored as its
    // index, "0".
    options->cboItems()->setCurrentIndex(0);
    QVERIFY(options->cmdOK()->isEnabled());
    options->cmdOK()->click();
    QCOMPARE(Stored("Options", "Win98"), "1");
    QCOMPARE(Stored("Options", "SysTables"), "0");
    QCOMPARE(Stored("Options", "FieldOrder"), "0");
    QCOMPARE(Stored("Options", "Items"), "0");
    // The default view has no effect on the tree, so the list of data sources has to be left
    // alone.
    QCOMPARE(PlaceholderOf("DEMO"), placeholder);
    QCOMPARE(main_->ActivePane()->objectName(), "frmWelcome");
    // The raw pointer can still be read because no pending deletion has been run since the click.
    QVERIFY(options->isHidden());
}

void tst_ShellPanes::optionsOkWithSystemTablesRebuildsTheList()
{
    const QString placeholder = PlaceholderOf("DEMO");
    QPointer<frmOptions> options = ShowOptions();
    QPointer<Pane> welcome = main_->LoadedForm("frmWelcome");
    options->chkSysTable()->click();
    options->optFieldOrder(1)->click();
    options->cmdOK_Click();
    QCOMPARE(Stored("Options", "SysTables"), "1");
    QCOMPARE(Stored("Options", "FieldOrder"), "1");
    QVERIFY(PlaceholderOf("DEMO") != placeholder);
    FlushDeletes();
    QVERIFY(!options);
    // The welcome pane is the one loaded before: a change to the system tables rebuilds the tree
    // but does not unload the other panes.
    QCOMPARE(main_->ActivePane(), welcome.data());
    QCOMPARE(main_->LoadedForms(), QStringList({"frmWelcome"}));
}

void tst_ShellPanes::optionsOkWithSystemTablesBackAsLoaded()
{
    const QString placeholder = PlaceholderOf("SPARE");
    frmOptions *options = ShowOptions();
    // The box is ticked and cleared again. What counts on OK is the difference from the value as
    // loaded, not that the box was touched, so the list is not rebuilt.
    options->chkSysTable()->click();
    options->chkSysTable()->click();
    options->cmdOK()->click();
    QCOMPARE(Stored("Options", "SysTables"), "0");
    QCOMPARE(PlaceholderOf("SPARE"), placeholder);
}

void tst_ShellPanes::optionsOkWithAnotherLookReloadsThePanes()
{
    main_->PaneDisplay("frmAbout");
    QPointer<Pane> about = main_->LoadedForm("frmAbout");
    QPointer<Pane> welcome = main_->LoadedForm("frmWelcome");
    QPointer<frmOptions> options = ShowOptions();
    // The look affects each pane, so OK unloads all that are loaded, the welcome pane included,
    // and a new welcome pane is built with the stored look.
    options->chkWin98()->click();
    options->cmdOK()->click();
    FlushDeletes();
    QCOMPARE(Stored("Options", "Win98"), "0");
    QVERIFY(!about);
    QVERIFY(!options);
    QVERIFY(!welcome);
    auto *fresh = qobject_cast<frmWelcome *>(main_->ActivePane());
    QVERIFY(fresh);
    QVERIFY(!fresh->isHidden());
    // With the look switched off, the corner picture and the description are not shown.
    QVERIFY(fresh->imgCorner()->isHidden());
    QVERIFY(fresh->lblDescription()->isHidden());
    QCOMPARE(main_->LoadedForms(), QStringList({"frmWelcome"}));
}

void tst_ShellPanes::optionsCancel()
{
    QPointer<Pane> welcome = main_->LoadedForm("frmWelcome");
    frmOptions *options = ShowOptions();
    options->chkSysTable()->click();
    options->cmdCancel()->click();
    FlushDeletes();
    // Cancel also ends on a welcome pane, but on a new one: the old one is gone once the pending
    // deletions have run.
    QVERIFY(!welcome);
    QCOMPARE(main_->ActivePane()->objectName(), "frmWelcome");
    // A null text means that no value was written at all, not even the default.
    QCOMPARE(Stored("Options", "SysTables"), QString());
    // The pane keeps what the user left until it is unloaded; OK waits for a change.
    QCOMPARE(ShowOptions(), options);
    QVERIFY(options->chkSysTable()->isChecked());
    QVERIFY(!options->cmdOK()->isEnabled());
}

void tst_ShellPanes::optionsOutOfRangeFallBack()
{
    // An order with no matching button falls back to the first one, and a text that is no number
    // falls back to index 1, "Edit".
    Store("Options", "FieldOrder", "7");
    Store("Options", "Items", "lots");
    Store("Options", "SysTables", "1");
    frmOptions *options = ShowOptions();
    QVERIFY(options->optFieldOrder(0)->isChecked());
    QCOMPARE(options->cboItems()->currentIndex(), 1);
    QVERIFY(options->chkSysTable()->isChecked());
    // The warning follows the stored value as the pane opens, without a click on the box.
    QVERIFY(!options->lblWarning()->isHidden());
}

void tst_ShellPanes::optionsByKeyboard_data()
{
    // The object name of the control that has the focus when the key is pressed; optionsByKeyboard
    // looks the control up by it.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("Enter on a check box") << "chkWin98" << int(Qt::Key_Return) << "saved";
    QTest::newRow("keypad Enter on the list") << "cboItems" << int(Qt::Key_Enter) << "saved";
    QTest::newRow("Enter on a field order") << "optFieldOrder(1)" << int(Qt::Key_Return) << "saved";
    QTest::newRow("Enter on Cancel") << "cmdCancel" << int(Qt::Key_Return) << "cancelled";
}

// OK is the pane's default button and Cancel its cancel button.
void tst_ShellPanes::optionsByKeyboard()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, outcome);
    frmOptions *options = ShowOptions();
    // Key presses reach the focused control as intended only in an active window.
    main_->activateWindow();
    auto *control = options->findChild<QWidget *>(focus);
    QVERIFY(control);

    // Nothing to save yet: Enter leaves the pane as it is.
    options->chkWin98()->setFocus();
    QTest::keyClick(options->chkWin98(), Qt::Key_Return);
    QCOMPARE(main_->ActivePane(), options);

    // A change is needed so that OK is enabled; the key press is then expected to close the pane.
    options->chkSysTable()->click();
    control->setFocus();
    // Qt reports the Enter key of the keypad with the keypad modifier, so the test sends it the
    // same way.
    QTest::keyClick(control, static_cast<Qt::Key>(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(main_->ActivePane()->objectName(), "frmWelcome");
    // After Cancel nothing has been stored, and the missing value compares equal to an empty text.
    QCOMPARE(Stored("Options", "SysTables"), outcome == "saved" ? "1" : "");
}

void tst_ShellPanes::dataSourcePane()
{
    main_->PaneDisplay("frmDSN", {"DEMO"});
    auto *pane = qobject_cast<frmDSN *>(main_->ActivePane());
    QVERIFY(pane);
    QCOMPARE(pane->lblTitle(0)->text(), "DEMO (Unconnected) - Datasource Properties");
    QCOMPARE(pane->lblTitle(1)->text(), pane->lblTitle(0)->text());
    QCOMPARE(pane->lblDescription()->text(), "Please connect to this datasource to explorer it further...");

    QTreeWidgetItem *node = main_->tvwExplorer()->Node("DSN=DEMO:");
    // No connection is made here. Changing the node's pictures is enough for the pane to show
    // "(Connected)", so the pane takes that state from the tree.
    main_->tvwExplorer()->SetSelectedImage(node, "Datasource");
    main_->tvwExplorer()->SetImage(node, "Datasource");
    // The same pane is filled again, which is why the pointer from the first display can still be
    // used below.
    main_->PaneDisplay("frmDSN", {"DEMO"});
    QCOMPARE(pane->lblTitle(0)->text(), "DEMO (Connected) - Datasource Properties");
    QCOMPARE(pane->lblTitle(1)->text(), pane->lblTitle(0)->text());
    QCOMPARE(pane->lblDescription()->text(), QString());
}

void tst_ShellPanes::dataSourceWithoutNodeIsReported()
{
    responder_->Answer(ErrorResponder::Ignore);
    // The error is caught and reported inside PaneDisplay, so it does not reach the test, and the
    // status line is back at "Ready" afterwards.
    main_->PaneDisplay("frmDSN", {"NOWHERE"});
    QCOMPARE(responder_->Errors().size(), 1);
    QCOMPARE(responder_->Errors().first().routine, "mdiMain.PaneDisplay");
    QCOMPARE(main_->StatusText(), "Ready");
}

void tst_ShellPanes::welcomePane()
{
    auto *welcome = qobject_cast<frmWelcome *>(main_->ActivePane());
    QVERIFY(welcome);
    QCOMPARE(welcome->lblTitleBar(0)->text(), "Welcome to the Tolvaris RODI Vadeduvuvarir");
    QCOMPARE(welcome->lblTitleBar(1)->text(), "Welcome to the Tolvaris RODI Vadeduvuvarir");
    QCOMPARE(welcome->lblDescription()->text(),
             "Use the treeview on the left to explore and modify your Tolvaris ODBC datasources...");
    QVERIFY(!welcome->imgCorner()->isHidden());
    QVERIFY(!welcome->imgCorner()->pixmap().isNull());
    QCOMPARE(welcome->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(welcome->width() >= 445 && welcome->height() >= 377);
    QVERIFY(welcome->updatesEnabled());

    // The plain look takes effect at the next display.
    Store("Options", "Win98", "0");
    // The pane is not built anew: displaying it again reads the setting and changes the look of
    // the same object.
    main_->PaneDisplay("frmWelcome");
    QVERIFY(welcome->imgCorner()->isHidden());
    QVERIFY(welcome->palette().color(QPalette::Window) != QColor(Qt::white));
}

void tst_ShellPanes::aboutPane()
{
    main_->PaneDisplay("frmAbout");
    auto *about = qobject_cast<frmAbout *>(main_->ActivePane());
    QVERIFY(about);
    QCOMPARE(about->lblTitle(0)->text(), "About Tolvaris RODI Vadeduvuvarir");
    QCOMPARE(about->lblAppTitle()->text(), "Tolvaris RODI Vadeduvuvarir");
    QCOMPARE(about->lblAppVersion()->text(), QString("%1.%2").arg(KX_VERSION_MAJOR).arg(KX_VERSION_MINOR));
    QCOMPARE(about->lblAppBuild()->text(), QString::number(KX_VERSION_REVISION));
    // The shadow has the size of the logo and lies 8 pixels to the right of it and 8 below.
    QCOMPARE(about->shpShadow()->geometry(), about->imgLogo()->geometry().translated(8, 8));
    QCOMPARE(about->lblWWW()->toolTip(), "Click to visit the Tolvaris Website");
    // The title reaches the right edge of the pane, so it has been stretched to the pane's width.
    QCOMPARE(about->lblTitle(0)->x() + about->lblTitle(0)->width(), about->width());
    about->lblTitle(0)->setText("Another");
    // The handler is called by hand after the text is set; it copies the first title label's text
    // to the second.
    about->lblTitle_Change(0);
    QCOMPARE(about->lblTitle(1)->text(), "Another");
}

void tst_ShellPanes::linkTheDesktopCannotOpen()
{
    main_->PaneDisplay("frmAbout");
    auto *about = qobject_cast<frmAbout *>(main_->ActivePane());
    prompt_->Answer(Prompt::Ok);
    // Qt Test fails a test whose ignored message never arrives, so this line also proves that
    // opening the link was tried. It relies on a platform plugin without desktop services.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not support QPlatformServices::openUrl"));
    about->lblEMail_Click();
    QCOMPARE(prompt_->Questions().size(), 1);
    QCOMPARE(prompt_->Questions().first().text, "No default EMail Editor is registered");
    QCOMPARE(prompt_->Questions().first().icon, Prompt::Information);
    QCOMPARE(prompt_->Questions().first().buttons, Prompt::OkOnly);
    QCOMPARE(prompt_->Questions().first().caption, "Tolvaris RODI Vadeduvuvarir");
    QVERIFY(!about->lblEMail()->isEnabled());
    // No answer is queued for this second click. The label is disabled after the first failure,
    // and the click must not ask again.
    about->lblEMail_Click();
    QCOMPARE(prompt_->Questions().size(), 1);

    prompt_->Answer(Prompt::Ok);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not support QPlatformServices::openUrl"));
    about->lblWWW_Click();
    QCOMPARE(prompt_->Questions().last().text, "No Default Browser is registered");
    QVERIFY(!about->lblWWW()->isEnabled());
}

void tst_ShellPanes::linkTheDesktopOpens()
{
    LinkCatcher catcher;
    QDesktopServices::setUrlHandler("mailto", &catcher, "Open");
    main_->PaneDisplay("frmAbout");
    auto *about = qobject_cast<frmAbout *>(main_->ActivePane());
    QTest::mouseClick(about->lblEMail(), Qt::LeftButton);
    // URL handlers belong to the whole process and this one points to a local object, so it is
    // removed before the checks, which leave the function early when they fail.
    QDesktopServices::unsetUrlHandler("mailto");
    QCOMPARE(catcher.opened, QList<QUrl>({QUrl("mailto:" + about->lblEMail()->text())}));
    QVERIFY(about->lblEMail()->isEnabled());
    QVERIFY(prompt_->Questions().isEmpty());
}

void tst_ShellPanes::systemInfoToolNotFound()
{
    main_->PaneDisplay("frmAbout");
    auto *about = qobject_cast<frmAbout *>(main_->ActivePane());
    responder_->Answer(ErrorResponder::Ignore);
    about->DisplaySystemInfo();
    QCOMPARE(responder_->Errors().size(), 1);
    QCOMPARE(responder_->Errors().first().routine, "frmAbout.DisplaySystemInfo");
    // The report carries number 0 and no description because no runtime error lies behind it: the
    // tool was simply not found.
    QCOMPARE(responder_->Errors().first().number, 0L);
    QCOMPARE(responder_->Errors().first().description, QString());

    // A folder that holds the tool is found through the second key.
    const QString folder = TestFixture::Folder() + "/msinfo";
    QDir().mkpath(folder);
    QFile tool(folder + "/MSINFO32.EXE");
    QVERIFY(tool.open(QIODevice::WriteOnly));
    // A script that ends at once takes the place of the tool; it needs the execute permission set
    // below to be started.
    tool.write("#!/bin/sh\nexit 0\n");
    tool.close();
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The store's folder may not exist yet, and opening a file for writing does not create it.
    QDir().mkpath(QFileInfo(modAPIRegistry::StorePath()).absolutePath());
    QFile store(modAPIRegistry::StorePath());
    QVERIFY(store.open(QIODevice::WriteOnly | QIODevice::Text));
    store.write(QString("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\nMSINFO=%1\n").arg(folder).toUtf8());
    store.close();
    about->DisplaySystemInfo();
    // The count is still the one from the first call, so the second call found the tool and
    // reported nothing.
    QCOMPARE(responder_->Errors().size(), 1);
}

KX_TEST_MAIN(tst_ShellPanes)
#include "tst_ShellPanes.moc"
