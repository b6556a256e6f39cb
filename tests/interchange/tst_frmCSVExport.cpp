#include "DirectCatalog.h"
#include "NamesWithoutCase.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"
#include "UnreadableRows.h"

#include "core/interchange/CatalogExport.h"
#include "interchange/CatalogFileDialog.h"
#include "interchange/frmCSVExport.h"
#include "interchange/frmCSVImport.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/window/MainMenu.h"
#include "shell/explorer/NodeKey.h"
#include "shell/commands/ObjectMenus.h"
#include "shell/window/mdiMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>

#include <sys/stat.h>

using namespace ShellTestSupport;

class tst_frmCSVExport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void commandsOfADataSourceShowThePanes_data();
    void commandsOfADataSourceShowThePanes();
    void unconnectableDataSourceKeepsTheWelcomePane_data();
    void unconnectableDataSourceKeepsTheWelcomePane();
    void exportWritesTheCatalogAndOffersTheNameAgain();
    void cancelledDialogWritesNothing();
    void unwritableFileIsAnAccessProblem();
    void whatIsNoRegularFileIsLeftAlone_data();
    void whatIsNoRegularFileIsLeftAlone();
    void failedExportKeepsTheEarlierFile();
    void rowsAreWrittenAsTheyAreRead_data();
    void rowsAreWrittenAsTheyAreRead();
    void fileIsForItsOwnerAndTheWindowPaintsMeanwhile();
    void aNameReadAsAnotherIsNeverExported_data();
    void aNameReadAsAnotherIsNeverExported();
    void aNameStoredAsBytesIsExportedAsTheTextItHolds();
    void aDataSourceThatTellsNoColumnsGetsNoFile();

private:
    // Exports the catalog of dsn through the window, ignoring the error it
    // stops with, which must be description in the block of that line ID,
    // and checks that nothing was announced and no file written.
    void ExportStopsAt(const QString &dsn, const QString &block, const QString &description);

    mdiMain &Main() { return session_->Main(); }
    frmCSVExport *pane() const
    {
        return qobject_cast<frmCSVExport *>(session_->Main().LoadedForm(QStringLiteral("frmCSVExport")));
    }
    QStringList questions() const
    {
        QStringList texts;
        for (const auto &asked : session_->prompt.Questions())
            texts << asked.text;
        return texts;
    }

    int count_ = 0;
    QString dsn_;
    QString path_;
    QString chosen_;
    QList<CatalogFileDialog::Request> requests_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<MainWindowSession> session_;
};

void tst_frmCSVExport::init()
{
    ClearSettings();
    dsn_ = QStringLiteral("EXPORT%1").arg(++count_);
    path_ = TestFixture::AddDataSource(dsn_);
    dir_ = std::make_unique<QTemporaryDir>();
    chosen_.clear();
    requests_.clear();
    CatalogFileDialog::ForgetFolder();
    CatalogFileDialog::SetChooser([this](const CatalogFileDialog::Request &request) {
        requests_ << request;
        return chosen_;
    });
    session_ = std::make_unique<MainWindowSession>();
}

void tst_frmCSVExport::cleanup()
{
    CatalogFileDialog::SetChooser({});
    QCOMPARE(session_->prompt.Unanswered(), 0);
    QCOMPARE(session_->Close(), 0);
    session_.reset();
}

void tst_frmCSVExport::commandsOfADataSourceShowThePanes_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("title");
    QTest::newRow("File, Export") << "mnuFileExportCSV" << "frmCSVExport" << "Export Datasource '%1' Catalog to File.";
    QTest::newRow("File, Import") << "mnuFileImportCSV" << "frmCSVImport" << "Import Catalog";
    QTest::newRow("data source menu, Export") << "mnu_DSNExport" << "frmCSVExport"
                                              << "Export Datasource '%1' Catalog to File.";
    QTest::newRow("data source menu, Import") << "mnu_DSNImport" << "frmCSVImport" << "Import Catalog";
    QTest::newRow("Export button") << "Export" << "frmCSVExport" << "Export Datasource '%1' Catalog to File.";
    QTest::newRow("Import button") << "Import" << "frmCSVImport" << "Import Catalog";
}

// The data source was not connected before: the command connects it and its
// node shows it.
void tst_frmCSVExport::commandsOfADataSourceShowThePanes()
{
    QFETCH(QString, how);
    QFETCH(QString, pane);
    QFETCH(QString, title);
    ExplorerTree *tree = Main().tvwExplorer();
    QTreeWidgetItem *node = tree->Node(NodeKey::DataSource(dsn_));
    QVERIFY(node);
    QCOMPARE(ExplorerTree::Image(node), "DSN Ghost");
    Main().CurrentItem() = Main().NodeToDragItem(node);

    if (how.startsWith("mnu_"))
        Main().Menus().Item(how)->trigger();
    else if (how.startsWith("mnu"))
        Main().MainCommands().Item(how)->trigger();
    else
        Main().Toolbar("tbrMain")->findChild<QAction *>(how)->trigger();

    QVERIFY(session_->prompt.Questions().isEmpty());
    QVERIFY(Main().ActivePane());
    QCOMPARE(Main().ActivePane()->objectName(), pane);
    QVERIFY(!Main().ActivePane()->isHidden());
    auto *label = Main().ActivePane()->findChild<QLabel *>("lblTitle(0)");
    QCOMPARE(label->text(), title.replace("%1", dsn_));
    QCOMPARE(Main().ActivePane()->findChild<QLabel *>("lblTitle(1)")->text(), label->text());
    QCOMPARE(ExplorerTree::Image(node), "Datasource");
    QCOMPARE(ExplorerTree::SelectedImage(node), "Datasource");
}

void tst_frmCSVExport::unconnectableDataSourceKeepsTheWelcomePane_data()
{
    QTest::addColumn<QString>("pane");
    QTest::newRow("export") << "frmCSVExport";
    QTest::newRow("import") << "frmCSVImport";
}

void tst_frmCSVExport::unconnectableDataSourceKeepsTheWelcomePane()
{
    QFETCH(QString, pane);
    const QString broken = QStringLiteral("BROKEN%1").arg(count_);
    TestFixture::AddBrokenDataSource(broken);
    session_->prompt.Answer(Prompt::Ok);
    session_->responder.Answer(Prompt::Ignore);
    QVERIFY(Main().PaneDisplay(pane, {broken}) != 0);
    QCOMPARE(Main().ActivePane()->objectName(), "frmWelcome");
    QVERIFY(!Main().ActivePane()->isHidden());
    QVERIFY(Main().LoadedForm(pane)->isHidden());
    session_->prompt.Reset();
    session_->responder.Reset();
}

// The file holds what the export of the library writes for the same
// catalog; the second export offers the file chosen by the first, in its
// folder, where the first began in the home folder.
void tst_frmCSVExport::exportWritesTheCatalogAndOffersTheNameAgain()
{
    QCOMPARE(Main().PaneDisplay("frmCSVExport", {dsn_}), 0);
    chosen_ = dir_->filePath("demo.txt");
    session_->prompt.Answer(Prompt::Ok);
    pane()->cmdAction()->click();

    QCOMPARE(requests_.size(), 1);
    QCOMPARE(requests_[0].mode, CatalogFileDialog::Mode::Save);
    QCOMPARE(requests_[0].title, "Please select a filename to export the catalog to...");
    QCOMPARE(requests_[0].fileName, QString());
    QCOMPARE(requests_[0].folder, QDir::homePath());
    QCOMPARE(questions(), QStringList{"Catalog Exported"});
    QCOMPARE(session_->prompt.Questions()[0].icon, Prompt::Information);
    QCOMPARE(session_->prompt.Questions()[0].caption, AppInfo::Title());
    QCOMPARE(Main().StatusText(), "Ready");

    QFile file(chosen_);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    CatalogExport::Export(Connections().Item(dsn_)->db(), expected);
    QCOMPARE(written, expected.data());
    QVERIFY(written.contains("\"FILE\",\"CUSTOMER\""));
    QVERIFY(!written.contains("\"USER\",\"ADMIN\""));

    session_->prompt.Answer(Prompt::Ok);
    pane()->cmdAction_Click();
    QCOMPARE(requests_.size(), 2);
    QCOMPARE(requests_[1].fileName, chosen_);
    QCOMPARE(requests_[1].folder, QDir(dir_->path()).absolutePath());
    QCOMPARE(pane()->LastFileName(), chosen_);
}

void tst_frmCSVExport::cancelledDialogWritesNothing()
{
    QCOMPARE(Main().PaneDisplay("frmCSVExport", {dsn_}), 0);
    Main().Status("Busy");
    const QStringList before = QDir(dir_->path()).entryList(QDir::Files);
    pane()->cmdAction_Click();
    QCOMPARE(requests_.size(), 1);
    QVERIFY(session_->prompt.Questions().isEmpty());
    QCOMPARE(Main().StatusText(), "Ready");
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), before);
}

void tst_frmCSVExport::unwritableFileIsAnAccessProblem()
{
    QCOMPARE(Main().PaneDisplay("frmCSVExport", {dsn_}), 0);
    chosen_ = dir_->filePath("missing/folder/demo.txt");
    session_->prompt.Answer(Prompt::Ok);
    pane()->cmdAction_Click();
    QCOMPARE(questions(), QStringList{"There was an access problem writing to the file '" + chosen_ +
                                      ".\r\nThis may be a read-only device?"});
    QCOMPARE(Main().StatusText(), "Ready");
    QVERIFY(!QFile::exists(chosen_));
}

void tst_frmCSVExport::whatIsNoRegularFileIsLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("directory") << "directory";
}

// The export would put its file in place of what stands at the path: a
// FIFO or a directory chosen by mistake is refused and stays as it was.
void tst_frmCSVExport::whatIsNoRegularFileIsLeftAlone()
{
    QFETCH(QString, kind);
    QCOMPARE(Main().PaneDisplay("frmCSVExport", {dsn_}), 0);
    chosen_ = dir_->filePath(QStringLiteral("catalog.txt"));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(chosen_).constData(), 0600), 0);
    else
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("catalog.txt")));
    session_->prompt.Answer(Prompt::Ok);
    pane()->cmdAction_Click();
    QCOMPARE(questions(), QStringList{"There was an access problem writing to the file '" + chosen_ +
                                      ".\r\nThis may be a read-only device?"});
    const QFileInfo left(chosen_);
    QVERIFY(left.exists() && !left.isFile());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{"catalog.txt"});
}

// A block whose query fails, ignored in the error dialog, ends the export
// without touching the file that was there.
void tst_frmCSVExport::failedExportKeepsTheEarlierFile()
{
    QCOMPARE(Main().PaneDisplay("frmCSVExport", {dsn_}), 0);
    chosen_ = dir_->filePath("earlier.txt");
    QFile earlier(chosen_);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier content\r\n");
    earlier.close();
    DirectCatalog(path_).Exec(QStringLiteral("DROP TABLE KX_TBLPRV"));
    session_->responder.Answer(Prompt::Ignore);
    pane()->cmdAction_Click();
    QCOMPARE(session_->responder.Errors().size(), 1);
    QCOMPARE(session_->responder.Errors()[0].routine, "frmCSVExport.WriteBlock");
    QVERIFY(session_->prompt.Questions().isEmpty());
    QCOMPARE(Main().StatusText(), "Ready");
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier content\r\n"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"earlier.txt"});
    session_->responder.Reset();
}

void tst_frmCSVExport::rowsAreWrittenAsTheyAreRead_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("ignored: no file is left") << int(Prompt::Ignore);
    QTest::newRow("retried once the row reads: the block is written once") << int(Prompt::Retry);
}

// A block's lines are written as its rows are read, so that no block is
// held whole: when the driver reads rows as they are fetched and a late row
// of a long block cannot be read, the window has painted after each batch
// of the block's lines written before it, and the error names the block's
// query. The query has been let go by then, so the catalog can be mended
// while the error shows; a retry writes the block again from its start.
void tst_frmCSVExport::rowsAreWrittenAsTheyAreRead()
{
    QFETCH(int, answer);
    const QString dsn = dsn_ + QStringLiteral("ROWS");
    DirectCatalog direct(TestFixture::AddDataSourceReadingRowByRow(dsn));
    direct.Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                               "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD) "
                               "SELECT printf('U%04d', i), printf('PW%04d', i) FROM n"));
    // The names stay readable: the export asks for the rows whose names
    // could read as others before it reads the block.
    UnreadableRows::MakeValues(direct, QStringLiteral("KX_USER"), QStringLiteral("USER_NAME = 'U1000'"),
                               {QStringLiteral("USER_NAME")});
    Main().MainCommands().Item("mnuFileRefresh")->trigger();
    QCOMPARE(Main().PaneDisplay("frmCSVExport", {dsn}), 0);
    chosen_ = dir_->filePath("catalog.txt");
    // Each time the window handles its events, what its status line says.
    QStringList painted;
    QTimer painting;
    connect(&painting, &QTimer::timeout, this, [&] { painted << Main().StatusText(); });
    painting.start(0);
    QStringList paintedBeforeTheError;
    session_->responder.Answer(answer, [&] {
        paintedBeforeTheError = painted;
        if (answer == Prompt::Retry)
            direct.ExecScript(QStringLiteral("DROP VIEW KX_USER; ALTER TABLE KX_USER_ROWS RENAME TO KX_USER;"));
    });
    if (answer == Prompt::Retry)
        session_->prompt.Answer(Prompt::Ok);
    pane()->cmdAction_Click();
    painting.stop();

    QCOMPARE(session_->responder.Errors().size(), 1);
    QCOMPARE(session_->responder.Errors()[0].routine, "frmCSVExport.WriteBlock");
    QCOMPARE(session_->responder.Errors()[0].additional, CatalogExport::Query(*CatalogText::FindBlock("USER")));
    QVERIFY2(paintedBeforeTheError.count("Writing User Definitions") > 1, qPrintable(paintedBeforeTheError.join('|')));
    QCOMPARE(Main().StatusText(), "Ready");
    if (answer == Prompt::Ignore) {
        QVERIFY(session_->prompt.Questions().isEmpty());
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList());
    } else {
        QCOMPARE(questions(), QStringList{"Catalog Exported"});
        QFile file(chosen_);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QBuffer expected;
        expected.open(QIODevice::WriteOnly);
        CatalogExport::Export(Connections().Item(dsn)->db(), expected);
        QCOMPARE(file.readAll(), expected.data());
        QCOMPARE(expected.data().count("\"USER\",\"U"), 1000);
    }
    session_->responder.Reset();
}

// The file holds the passwords of the catalog: nobody but its owner reads
// it, whatever the file it replaced allowed. Events posted before the
// export are handled while it writes, so the window goes on painting.
void tst_frmCSVExport::fileIsForItsOwnerAndTheWindowPaintsMeanwhile()
{
    QCOMPARE(Main().PaneDisplay("frmCSVExport", {dsn_}), 0);
    chosen_ = dir_->filePath("private.txt");
    QFile earlier(chosen_);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    QVERIFY(QFile::setPermissions(chosen_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                               QFileDevice::ReadOther));
    QString statusWhenHandled;
    QTimer::singleShot(0, this, [&] { statusWhenHandled = Main().StatusText(); });
    session_->prompt.Answer(Prompt::Ok);
    pane()->cmdAction_Click();
    QCOMPARE(questions(), QStringList{"Catalog Exported"});
    QCOMPARE(QFileInfo(chosen_).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(QFileInfo(chosen_).size() > 0);
    QCOMPARE(statusWhenHandled, "Writing File Definitions");
}

KX_TEST_MAIN(tst_frmCSVExport)
void tst_frmCSVExport::aNameReadAsAnotherIsNeverExported_data()
{
    // Written by another tool.
    QTest::addColumn<QString>("rows");
    // Whether the catalog's names compare without regard to letter case.
    QTest::addColumn<bool>("withoutCase");
    // The line ID of the block it stops in.
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("description");
    // Stored as text, the driver reads the name cut at the NUL; stored as
    // bytes, it reads it whole.
    QTest::newRow("a file's name stored as text")
        << "INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE, FILE_ORGANISATION, RECORD_TYPE)"
           " VALUES (CAST(x'4E004C' AS TEXT), 8, 'INDEXED', 'FIXED')"
        << false << "FILE"
        << "Invalid Row value: KX_FILE row FILE_NAME 'N': a name is not the one stored, which the driver read cut "
           "at a NUL character";
    QTest::newRow("a file's name stored as bytes")
        << "INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE, FILE_ORGANISATION, RECORD_TYPE)"
           " VALUES (x'4E004C', 8, 'INDEXED', 'FIXED')"
        << false << "FILE"
        << "Invalid Row value: KX_FILE row FILE_NAME 'N\uFFFDL': a name holds a NUL character, which the import "
           "takes in no name";
    QTest::newRow("the file a table reads, stored as text")
        << "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME)"
           " VALUES ('SALES', 'CUT', 'TABLE', CAST(x'435553544F4D4552004F4C44' AS TEXT))"
        << false << "TABLE"
        << "Invalid Row value: KX_TABLE row DATABASE_NAME 'SALES', TABLE_NAME 'CUT', FILE_NAME 'CUSTOMER': a name "
           "is not the one stored, which the driver read cut at a NUL character";
    QTest::newRow("a user's name stored as text, beside the name it is cut to")
        << "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD) VALUES ('AB', 'PW'), (CAST(x'41420043' AS TEXT), 'PW')"
        << false << "USER"
        << "Invalid Row value: KX_USER row USER_NAME 'AB': a name is not the one stored, which the driver read cut "
           "at a NUL character";

    // Bytes without a NUL, read as the text they spell: another row's name.
    const QString twice = QStringLiteral("a name is read as another row's name, which the file would carry twice");
    const QString orderFile = QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE, FILE_ORGANISATION, "
                                             "RECORD_TYPE) VALUES ('ORDFILE', 8, 'INDEXED', 'FIXED'), "
                                             "(x'4F524446494C45', 8, 'INDEXED', 'FIXED')");
    for (const bool withoutCase : {false, true}) {
        QTest::addRow("a file's name stored as bytes spelling another's%s",
                      withoutCase ? ", a catalog that ignores case" : "")
            << orderFile << withoutCase << "FILE" << "Invalid Row value: KX_FILE row FILE_NAME 'ORDFILE': " + twice;
    }
    QTest::newRow("a field's name stored as bytes spelling another's")
        << "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, LENGTH)"
           " VALUES ('CUSTOMER', 9, x'43495459', 'STRING', 8)"
        << false << "FIELD"
        << "Invalid Row value: KX_FIELD row FILE_NAME 'CUSTOMER', FIELD_NAME 'CITY': " + twice;
    QTest::newRow("a database's name stored as bytes spelling another's")
        << "INSERT INTO KX_DB (DATABASE_NAME) VALUES (x'53414C4553')" << false << "DB"
        << "Invalid Row value: KX_DB row DATABASE_NAME 'SALES': " + twice;
    QTest::newRow("a user's name stored as bytes spelling another's")
        << "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD) VALUES (x'434C45524B', 'PW')" << false << "USER"
        << "Invalid Row value: KX_USER row USER_NAME 'CLERK': " + twice;

    // A name the export leaves out, spelt as a literal of bytes.
    const QString leftOut =
        QStringLiteral("a name is not the one stored, which the driver read as a name the export leaves out");
    QTest::newRow("a user's name stored as a literal spelling ADMIN")
        << "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD) VALUES ('X''41444D494E''', 'PW')" << false << "USER"
        << "Invalid Row value: KX_USER row USER_NAME 'ADMIN': " + leftOut;
    QTest::newRow("a file's name stored as a literal spelling a system file")
        << "INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE, FILE_ORGANISATION, RECORD_TYPE)"
           " VALUES ('X''434E54524C''', 8, 'INDEXED', 'FIXED')"
        << false << "FILE" << "Invalid Row value: KX_FILE row FILE_NAME 'CNTRL': " + leftOut;
}

// A name the driver reads as another row's name, or as one the export
// leaves out, would reach the file under that name, which the import
// refuses; a name holding a NUL, read whole, is refused by the import too:
// the export stops at its row, names it and why, and writes no file, as for
// any row that cannot be read.
void tst_frmCSVExport::aNameReadAsAnotherIsNeverExported()
{
    QFETCH(QString, rows);
    QFETCH(bool, withoutCase);
    QFETCH(QString, block);
    QFETCH(QString, description);
    if (withoutCase)
        NamesWithoutCase::Make(path_);
    DirectCatalog(path_).Exec(rows);
    ExportStopsAt(dsn_, block, description);
}

void tst_frmCSVExport::ExportStopsAt(const QString &dsn, const QString &block, const QString &description)
{
    QCOMPARE(Main().PaneDisplay("frmCSVExport", {dsn}), 0);
    chosen_ = dir_->filePath("catalog.txt");
    session_->responder.Answer(Prompt::Ignore);
    QTest::mouseClick(pane()->cmdAction(), Qt::LeftButton);
    QCOMPARE(session_->responder.Errors().size(), 1);
    QCOMPARE(session_->responder.Errors()[0].routine, "frmCSVExport.WriteBlock");
    QCOMPARE(session_->responder.Errors()[0].additional, CatalogExport::Query(*CatalogText::FindBlock(block)));
    QCOMPARE(session_->responder.Errors()[0].description, description);
    QVERIFY(session_->prompt.Questions().isEmpty());
    QCOMPARE(Main().StatusText(), "Ready");
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList());
    session_->responder.Reset();
}

// Another tool wrote a user's name as bytes: they hold no NUL, the driver
// reads them whole, and the file carries them as the name's text.
void tst_frmCSVExport::aNameStoredAsBytesIsExportedAsTheTextItHolds()
{
    DirectCatalog(path_).Exec(QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD) VALUES (x'4142', 'PW')"));
    QCOMPARE(Main().PaneDisplay("frmCSVExport", {dsn_}), 0);
    chosen_ = dir_->filePath("catalog.txt");
    session_->prompt.Answer(Prompt::Ok);
    QTest::mouseClick(pane()->cmdAction(), Qt::LeftButton);
    QVERIFY(session_->responder.Errors().isEmpty());
    QCOMPARE(questions(), QStringList{"Catalog Exported"});
    QFile file(chosen_);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("\r\n\"USER\",\"AB\",\"PW\"\r\n"));
}

// A data source that tells no columns of the export's queries gives no rows
// either: the export stops at the first block, naming it, and writes no
// file, where it would have written an empty one.
void tst_frmCSVExport::aDataSourceThatTellsNoColumnsGetsNoFile()
{
    const QString dsn = dsn_ + QStringLiteral("NOCOLUMNS");
    TestFixture::AddDataSourceDescribingOnlyRun(dsn, TestFixture::DescribeBeforeRun::Never);
    Main().MainCommands().Item("mnuFileRefresh")->trigger();
    ExportStopsAt(dsn, QStringLiteral("FILE"),
                  QStringLiteral("Invalid Col value: KX_FILE: the data source tells 0 of the 4 columns of the FILE "
                                 "lines, which cannot be written without them"));
}

#include "tst_frmCSVExport.moc"
