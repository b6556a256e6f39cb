#include "DirectCatalog.h"
#include "PaintCounter.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "UnreadableRows.h"

#include "core/Connections.h"
#include "core/dao/StatementObserver.h"
#include "core/errors/ErrorDetails.h"
#include "core/interchange/CatalogExport.h"
#include "core/interchange/CatalogFileStamp.h"
#include "core/interchange/CatalogLineBatches.h"
#include "core/CatalogNames.h"
#include "core/interchange/CatalogText.h"
#include "interchange/CatalogFileDialog.h"
#include "interchange/frmCSVImport.h"
#include "interchange/frmCSVValidate.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/window/mdiMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ShellTestSupport;

class tst_frmCSVValidate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void unconnectableDataSourceShowsNothing();
    void cleanFileIsImported();
    void progressFollowsTheLinesAtAPersonsPace();
    void badLinesAreListedInOrder_data();
    void badLinesAreListedInOrder();
    void aFailingCheckShowsItsLineWithoutThePassword();
    void emptyFileAsksForAnother();
    void fileOfEmptyLinesImportsNothing();
    void stopTakesEffectAtTheNextLineAndRestartWaits();
    void restartReadsTheCorrectedFile();
    void cancelDuringARunWritesNothing();
    void errorLimitHaltsTheRun();
    void errorsJoinTheListAtAPersonsPace_data();
    void errorsJoinTheListAtAPersonsPace();
    void failedImportLeavesTheCatalogAndSaysSo();
    void aRefusedLineIsNamedWithItsOwnInsert_data();
    void aRefusedLineIsNamedWithItsOwnInsert();
    void anImportTheDataSourceEndsWritesNothingMore_data();
    void anImportTheDataSourceEndsWritesNothingMore();
    void anImportWithoutSavepointsTheDataSourceEndsWritesNothingMore();
    void anImportWhoseEndGoesUnseenSaysWhatMayStand();
    void importPaneValidatesAndImportsTheChosenFile();
    void hostileFilesLeaveTheCatalogUnchanged_data();
    void hostileFilesLeaveTheCatalogUnchanged();
    void strayBytesAreImportedAsTheyStand_data();
    void strayBytesAreImportedAsTheyStand();
    void aFileChangedSinceItsChecksIsNotImported_data();
    void aFileChangedSinceItsChecksIsNotImported();
    void aLargeTargetIsAskedOnlyForTheNamesTheFileGives_data();
    void aLargeTargetIsAskedOnlyForTheNamesTheFileGives();
    void linesBeyondOneBatchAreCheckedAsOne();
    void theChecksReadTheTargetABatchOfLinesAtATime();
    void errorsNameTheLinesAsTheReaderCutsThem_data();
    void errorsNameTheLinesAsTheReaderCutsThem();
    void eachLineOfTheFormatsOwnRuleIsImportedOrRefusedByItsNumber_data();
    void eachLineOfTheFormatsOwnRuleIsImportedOrRefusedByItsNumber();

private:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir_->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Every row of the exported blocks, as the direct handle lists them; the
    // import upper-cases a user's password and a database user name, so with
    // asImported the source's are listed upper-cased.
    static QStringList blockRows(DirectCatalog &catalog, bool asImported = false)
    {
        QStringList rows;
        for (const CatalogText::Block &block : CatalogText::Blocks()) {
            const int upper = !asImported ? -1
                              : block.lineId == QLatin1String("USER")  ? 1
                              : block.lineId == QLatin1String("DBPRV") ? 2
                                                                       : -1;
            for (const QString &row : catalog.Rows(block.sql)) {
                QStringList values = row.split(QLatin1Char('|'));
                if (upper >= 0)
                    values[upper] = CatalogNames::UpperCased(values[upper]);
                rows << block.lineId + QLatin1Char('|') + values.join(QLatin1Char('|'));
            }
        }
        rows.sort();
        return rows;
    }
    static QStringList listed(const QTreeWidget *list)
    {
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = list->topLevelItem(i);
            rows << row->data(0, Qt::UserRole).toString() + QLatin1Char('|') + row->text(1) + QLatin1Char('|') +
                        row->text(2) + QLatin1Char('|') + row->text(3) + QLatin1Char('|') + row->text(4);
        }
        return rows;
    }
    // Imports from now on go to a data source of a fresh catalog that
    // refuses savepoints, in a window opened anew; its catalog file.
    QString UseOneWithoutSavepoints();
    // The same for one that refuses an INSERT of several rows of values.
    QString UseOneWithoutRowsOfValues();
    // The same for one named target_ and the suffix, added by add.
    QString UseOneRefusing(const QString &suffix, QString (*add)(const QString &, TestFixture::Catalog));
    // Imports the lines into the data source through a window of its own:
    // Start clicked, each error dialog answered from answers, the closing
    // message with OK.
    void ImportThrough(const QString &name, const QString &file, const QByteArray &lines,
                       const QList<int> &answers = {});
    // The next imports on the connection have a transaction of their own:
    // a good one stands beside the users kept, a refused one leaves nothing.
    void NextImportsStandOrFallWhole(const QString &name, DirectCatalog &direct, const QStringList &kept);
    QStringList questions() const
    {
        QStringList texts;
        for (const auto &asked : session_->prompt.Questions())
            texts << asked.text;
        return texts;
    }

    int count_ = 0;
    QString target_;
    QString targetPath_;
    QByteArray demoFile_;
    std::unique_ptr<DirectCatalog> source_;
    std::unique_ptr<DirectCatalog> direct_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<MainWindowSession> session_;
    std::unique_ptr<frmCSVValidate> window_;
};

void tst_frmCSVValidate::initTestCase()
{
    source_ = std::make_unique<DirectCatalog>(TestFixture::AddDataSource("SOURCE"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CatalogExport::Export(Connections().Item("SOURCE")->db(), buffer);
    demoFile_ = buffer.data();
    Connections().Clear();
    QVERIFY(demoFile_.count('\n') > 20);
}

void tst_frmCSVValidate::init()
{
    ClearSettings();
    target_ = QStringLiteral("TARGET%1").arg(++count_);
    targetPath_ = TestFixture::AddDataSource(target_, TestFixture::Catalog::Fresh);
    direct_ = std::make_unique<DirectCatalog>(targetPath_);
    dir_ = std::make_unique<QTemporaryDir>();
    session_ = std::make_unique<MainWindowSession>();
    window_ = std::make_unique<frmCSVValidate>(&session_->Main());
}

void tst_frmCSVValidate::cleanup()
{
    CatalogFileDialog::SetChooser({});
    window_.reset();
    QCOMPARE(session_->prompt.Unanswered(), 0);
    QCOMPARE(session_->Close(), 0);
    session_.reset();
    direct_.reset();
}

void tst_frmCSVValidate::unconnectableDataSourceShowsNothing()
{
    TestFixture::AddBrokenDataSource("BROKEN");
    session_->prompt.Answer(Prompt::Ok);
    session_->responder.Answer(Prompt::Ignore);
    QVERIFY(!frmCSVValidate::Validate("BROKEN", write("x.txt", demoFile_), &session_->Main()));
    QVERIFY(!window_->Prepare("BROKEN", write("x.txt", demoFile_)));
    session_->prompt.Reset();
    session_->responder.Reset();
}

// Stage 1 finds nothing in an export of the demo catalog, so stage 2 writes
// every row and the window goes.
void tst_frmCSVValidate::cleanFileIsImported()
{
    const QString path = write("demo.csv", demoFile_);
    QVERIFY(window_->Prepare(target_, path));
    QCOMPARE(window_->windowTitle(), "\"/demo.csv\" - Validating...");
    QCOMPARE(window_->lblStatus()->text(), "Click Start to begin Validation Stage (Stage 1 of 2)");
    QCOMPARE(window_->cmdAction()->text(), "&Start");
    window_->show();
    QStringList statuses;
    QString statusWhenHandled;
    connect(window_.get(), &frmCSVValidate::LineDone, this, [&](int) {
        statuses << window_->lblStatus()->text();
        if (statuses.last() == QStringLiteral("Importing Line 1 of %1").arg(int(demoFile_.count('\n'))))
            QTimer::singleShot(0, this, [&] { statusWhenHandled = window_->lblStatus()->text(); });
    });
    const QStringList before = blockRows(*direct_);
    session_->prompt.Answer(Prompt::Ok);
    window_->cmdAction()->click();
    // The import let events through between its lines.
    QCOMPARE(statusWhenHandled, QStringLiteral("Importing Line 1 of %1").arg(int(demoFile_.count('\n'))));

    QCOMPARE(questions(), QStringList{"CSV Successfully imported."});
    QVERIFY(!window_->isVisible());
    QCOMPARE(window_->lvwErr()->topLevelItemCount(), 0);
    const int lines = int(demoFile_.count('\n'));
    QCOMPARE(statuses.size(), 2 * lines);
    QCOMPARE(statuses.first(), QStringLiteral("Validating Line 1 of %1").arg(lines));
    QCOMPARE(statuses.at(lines), QStringLiteral("Importing Line 1 of %1").arg(lines));
    QVERIFY(before.isEmpty());
    QCOMPARE(blockRows(*direct_), blockRows(*source_, true));
    QCOMPARE(direct_->Value("SELECT MIN(FIELD_NUMBER) FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER'"), "1");
    ExplorerTree *tree = session_->Main().tvwExplorer();
    QCOMPARE(ExplorerTree::Key(tree->currentItem()), NodeKey::DataSource(target_));
}

// A file of many lines: the label and the bar are painted far fewer times
// than there are lines, and the window says it is done with the last line
// shown.
void tst_frmCSVValidate::progressFollowsTheLinesAtAPersonsPace()
{
    const int lines = 1000;
    QByteArray file;
    for (int i = 1; i <= lines; ++i)
        file += "\"FILE\",\"IMPORTED" + QByteArray::number(i) + "\",\"INDEXED\",\"FIXED\",10\r\n";
    QVERIFY(window_->Prepare(target_, write("many.csv", file)));
    window_->show();
    QString statusAtEnd;
    int barAtEnd = -1;
    session_->prompt.Answer(Prompt::Ok, [&] {
        statusAtEnd = window_->lblStatus()->text();
        barAtEnd = window_->pbrProgress()->value();
    });
    PaintCounter label(window_->lblStatus());
    window_->cmdAction()->click();
    QCOMPARE(questions(), QStringList{"CSV Successfully imported."});
    QCOMPARE(statusAtEnd, QStringLiteral("Importing Line %1 of %1").arg(lines));
    QCOMPARE(barAtEnd, lines);
    QVERIFY2(label.paints < lines, qPrintable(QString::number(label.paints)));
    QCOMPARE(direct_->Value("SELECT COUNT(*) FROM KX_FILE WHERE FILE_NAME LIKE 'IMPORTED%'"), QString::number(lines));
}

void tst_frmCSVValidate::badLinesAreListedInOrder_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("status");
    QTest::newRow("one error") << QByteArray("\"FILE\",\"A\",\"INDEXED\",\"FIXED\",10\r\n\r\n\"FILE\",\"B\"\r\n")
                               << QStringList{"Error|3|ERR|FILE|Insufficient information to describe a File"}
                               << "1 error found.  Correct the problem and click Restart to retry.";
    QTest::newRow("three errors, empty lines counted")
        << QByteArray("\"BOGUS\",1\r\n\r\n\"USER\",\"ADMIN\",\"PW\"\r\n\"FILE\",\"B\"")
        << QStringList{"Error|1|ERR|?|Unknow line ID 'BOGUS'", "Error|3|ERR|USER|ADMIN cannot be imported",
                       "Error|4|ERR|FILE|Insufficient information to describe a File"}
        << "3 errors found.  Correct the problems and click Restart to retry.";
    QTest::newRow("user and privilege lines cut otherwise show no password")
        << QByteArray("USER;BOB;Sw0rdFish\r\n\"USER\"\t\"ANN\"\t\"Tr0ut\"\r\n"
                      "DBPRV BOB SALES dbo Marl1n 1 1 1 1 TABLE\r\n")
        << QStringList{"Error|1|ERR|?|Unknow line ID 'USER;********'", "Error|2|ERR|?|Unknow line ID 'USER\"\t********'",
                       "Error|3|ERR|?|Unknow line ID 'DBPRV ********'"}
        << "3 errors found.  Correct the problems and click Restart to retry.";
    QTest::newRow("a quote or a letter after the line ID shows no password")
        << QByteArray("USER\"BOB\"S3CRET\r\n\"USER\"\"ANN\"\"S3CRET2\"\r\nuserCAROL;Marl1n\r\n")
        << QStringList{"Error|1|ERR|?|Unknow line ID 'USER\"********'", "Error|2|ERR|?|Unknow line ID 'USER\"********'",
                       "Error|3|ERR|?|Unknow line ID 'user********'"}
        << "3 errors found.  Correct the problems and click Restart to retry.";
    // The line ID the reader takes from a database line cut otherwise is the
    // whole line, the doubled quotes of its connect string single again.
    QTest::newRow("database lines cut by tabs or semicolons show no password")
        << QByteArray("\"DB\"\t\"PUBS\"\t\"/data\"\t\"DRV\"\t\"DSN=P;PWD={ 8\"\";Sw0rdFish};APP=x\"\t\"remark\"\r\n"
                      "\"DB\";\"PUBS2\";\"/data\";\"DRV\";DSN=P;PWD=\"\"\"Tr0ut Pw\";APP=x;\"remark\"\r\n")
        << QStringList{"Error|1|ERR|?|Unknow line ID "
                       "'DB\"\t\"PUBS\"\t\"/data\"\t\"DRV\"\t\"DSN=P;PWD=********;APP=x\"\t\"remark'",
                       "Error|2|ERR|?|Unknow line ID "
                       "'DB\";\"PUBS2\";\"/data\";\"DRV\";DSN=P;PWD=********;APP=x;\"remark'"}
        << "2 errors found.  Correct the problems and click Restart to retry.";
}

void tst_frmCSVValidate::badLinesAreListedInOrder()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);
    QFETCH(QString, status);
    const QStringList before = direct_->Dump();
    QVERIFY(window_->Prepare(target_, write("bad.txt", file)));
    window_->show();
    QTest::mouseClick(window_->cmdAction(), Qt::LeftButton);
    QCOMPARE(listed(window_->lvwErr()), rows);
    QCOMPARE(window_->lblStatus()->text(), status);
    QCOMPARE(window_->cmdAction()->text(), "&Restart");
    QVERIFY(window_->cmdAction()->isEnabled());
    QCOMPARE(window_->pbrProgress()->value(), window_->pbrProgress()->maximum());
    QCOMPARE(direct_->Dump(), before);
}

// A check that cannot ask the data source shows the line it checked: the
// connect string's password hidden though the line doubles its quotes.
void tst_frmCSVValidate::aFailingCheckShowsItsLineWithoutThePassword()
{
    QVERIFY(window_->Prepare(target_, write("db.txt", "\"DB\",\"NEWDB\",\"\",\"DRV\",\"DSN=P;PWD=\"\"Qz7 Kw9\"\"\",\"\"\r\n")));
    window_->show();
    direct_->Exec("ALTER TABLE KX_DRIVER RENAME TO KX_DRIVER_AWAY");
    session_->responder.Answer(Prompt::Ignore);
    QTest::mouseClick(window_->cmdAction(), Qt::LeftButton);
    direct_->Exec("ALTER TABLE KX_DRIVER_AWAY RENAME TO KX_DRIVER");
    QCOMPARE(session_->responder.Errors().size(), 1);
    QCOMPARE(session_->responder.Errors().first().routine, "frmCSVValidate.ValidateLine");
    QCOMPARE(session_->responder.Errors().first().additional,
             "\"DB\",\"NEWDB\",\"\",\"DRV\",\"DSN=P;PWD=********\",\"\"");
    session_->responder.Reset();
}

void tst_frmCSVValidate::emptyFileAsksForAnother()
{
    QVERIFY(window_->Prepare(target_, write("empty.txt", {})));
    session_->prompt.Answer(Prompt::Ok);
    window_->cmdAction_Click();
    QCOMPARE(questions(), QStringList{"The CSV is empty"});
    QCOMPARE(window_->cmdAction()->text(), "&Restart");
}

void tst_frmCSVValidate::fileOfEmptyLinesImportsNothing()
{
    const QStringList before = direct_->Dump();
    QVERIFY(window_->Prepare(target_, write("blank.txt", "\r\n\r\n\r\n")));
    window_->show();
    session_->prompt.Answer(Prompt::Ok);
    window_->cmdAction_Click();
    QCOMPARE(questions(), QStringList{"CSV Successfully imported."});
    QVERIFY(!window_->isVisible());
    QCOMPARE(direct_->Dump(), before);
}

// The clicks arrive while the run lets events through after line 2: the
// Stop halts it before line 3, and the Restart right behind it starts no
// run inside the interrupted one.
void tst_frmCSVValidate::stopTakesEffectAtTheNextLineAndRestartWaits()
{
    QByteArray file;
    for (int i = 0; i < 6; ++i)
        file += "\"FILE\",\"X\"\r\n";
    QVERIFY(window_->Prepare(target_, write("stop.txt", file)));
    window_->show();
    QList<int> done;
    connect(window_.get(), &frmCSVValidate::LineDone, this, [&](int value) {
        done << value;
        if (value == 2) {
            QTimer::singleShot(0, window_.get(), [this] { window_->cmdAction()->click(); });
            QTimer::singleShot(0, window_.get(), [this] { window_->cmdAction()->click(); });
        }
    });
    window_->cmdAction()->click();

    QCOMPARE(done, (QList<int>{1, 2}));
    QCOMPARE(window_->lvwErr()->topLevelItemCount(), 2);
    QCOMPARE(window_->lblStatus()->text(), "Validation halted - Click Restart to try again");
    QCOMPARE(window_->cmdAction()->text(), "&Restart");
    QCOMPARE(window_->pbrProgress()->value(), 0);
    QVERIFY(window_->isVisible());
}

void tst_frmCSVValidate::restartReadsTheCorrectedFile()
{
    const QString path = write("fix.txt", "\"FILE\",\"A\",\"INDEXED\",\"FIXED\",10\r\n\"FILE\",\"B\"\r\n");
    QVERIFY(window_->Prepare(target_, path));
    window_->show();
    window_->cmdAction_Click();
    QCOMPARE(window_->lvwErr()->topLevelItemCount(), 1);
    write("fix.txt", "\"FILE\",\"A\",\"INDEXED\",\"FIXED\",10\r\n\"FILE\",\"B\",\"INDEXED\",\"FIXED\",20\r\n");
    session_->prompt.Answer(Prompt::Ok);
    window_->cmdAction_Click();
    QCOMPARE(questions(), QStringList{"CSV Successfully imported."});
    QCOMPARE(direct_->Rows("SELECT FILE_NAME, RECORD_SIZE FROM KX_FILE WHERE FILE_NAME IN ('A','B') ORDER BY 1"),
             (QStringList{"A|10", "B|20"}));
}

void tst_frmCSVValidate::cancelDuringARunWritesNothing()
{
    const QStringList before = direct_->Dump();
    QVERIFY(window_->Prepare(target_, write("demo.txt", demoFile_)));
    window_->show();
    QList<int> done;
    connect(window_.get(), &frmCSVValidate::LineDone, this, [&](int value) {
        done << value;
        if (value == 3)
            QTimer::singleShot(0, window_.get(), [this] { window_->cmdCancel()->click(); });
    });
    window_->cmdAction()->click();
    QCOMPARE(done, (QList<int>{1, 2, 3}));
    QVERIFY(!window_->isVisible());
    QVERIFY(session_->prompt.Questions().isEmpty());
    QCOMPARE(direct_->Dump(), before);
}

void tst_frmCSVValidate::errorLimitHaltsTheRun()
{
    QByteArray file;
    for (int i = 0; i < frmCSVValidate::ErrorLimit + 10; ++i)
        file += "\"FILE\",\"X\"\r\n";
    QVERIFY(window_->Prepare(target_, write("many.txt", file)));
    int last = 0;
    connect(window_.get(), &frmCSVValidate::LineDone, this, [&](int value) { last = value; });
    window_->cmdAction_Click();
    const QTreeWidget *list = window_->lvwErr();
    QCOMPARE(list->topLevelItemCount(), frmCSVValidate::ErrorLimit + 2);
    QCOMPARE(listed(list).last(), "Error|5001|XXX|?|Stopped validating after 5001 errors");
    QCOMPARE(last, frmCSVValidate::ErrorLimit + 1);
    QCOMPARE(window_->lblStatus()->text(), "Validation halted - Click Restart to try again");
    QCOMPARE(window_->pbrProgress()->value(), 0);
    QCOMPARE(window_->cmdAction()->text(), "&Restart");
}

void tst_frmCSVValidate::errorsJoinTheListAtAPersonsPace_data()
{
    QTest::addColumn<int>("lines");
    // The line after which Stop is clicked, or 0.
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<QString>("status");
    const int limit = frmCSVValidate::ErrorLimit;
    const QString halted = QStringLiteral("Validation halted - Click Restart to try again");
    QTest::newRow("to the end") << 3000 << 0
                                << "3000 errors found.  Correct the problems and click Restart to retry.";
    QTest::newRow("stopped") << 3000 << 2000 << halted;
    QTest::newRow("halted at the error limit") << limit + 10 << 0 << halted;
}

// A file whose every line is already in the catalog: each line is an error.
// The list is painted far fewer times than it gains rows, and when the run
// ends, is stopped or halts it holds every error found, in order.
void tst_frmCSVValidate::errorsJoinTheListAtAPersonsPace()
{
    QFETCH(int, lines);
    QFETCH(int, stopAt);
    QFETCH(QString, status);
    direct_->ExecScript(QStringLiteral("WITH RECURSIVE f(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM f WHERE i < %1) "
                                       "INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE, FILE_ORGANISATION, RECORD_TYPE) "
                                       "SELECT printf('F%05d', i), 10, 'INDEXED', 'FIXED' FROM f;")
                            .arg(lines));
    QByteArray file;
    QStringList errors;
    const int checked = stopAt > 0 ? stopAt : std::min(lines, frmCSVValidate::ErrorLimit + 1);
    for (int i = 1; i <= lines; ++i) {
        const QString name = QStringLiteral("F%1").arg(i, 5, 10, QLatin1Char('0'));
        file += "\"FILE\",\"" + name.toLatin1() + "\",\"INDEXED\",\"FIXED\",10\r\n";
        if (i <= checked)
            errors << QStringLiteral("Error|%1|ERR|FILE|'%2' already defined in Catalog (Col 2)").arg(i).arg(name);
    }
    if (checked > frmCSVValidate::ErrorLimit)
        errors << QStringLiteral("Error|%1|XXX|?|Stopped validating after %1 errors").arg(checked);
    QVERIFY(window_->Prepare(target_, write("known.txt", file)));
    window_->show();
    int last = 0;
    connect(window_.get(), &frmCSVValidate::LineDone, this, [&](int value) {
        last = value;
        if (value == stopAt)
            QTimer::singleShot(0, window_.get(), [this] { window_->cmdAction()->click(); });
    });
    PaintCounter list(window_->lvwErr()->viewport());
    window_->cmdAction()->click();

    QCOMPARE(last, checked);
    QCOMPARE(window_->lblStatus()->text(), status);
    QCOMPARE(window_->cmdAction()->text(), "&Restart");
    QCOMPARE(listed(window_->lvwErr()), errors);
    QVERIFY2(list.paints * 10 < checked, qPrintable(QString::number(list.paints)));
}

// A trigger refuses one of the last rows; the user ignores the failure. The
// rows written before it go again, the window says nothing was imported
// instead of announcing success, and the tree is read again all the same.
void tst_frmCSVValidate::failedImportLeavesTheCatalogAndSaysSo()
{
    direct_->Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON KX_DBPRV WHEN NEW.USER_NAME = 'CLERK' "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList before = direct_->Dump();
    QVERIFY(window_->Prepare(target_, write("demo.txt", demoFile_)));
    window_->show();
    session_->responder.Answer(Prompt::Ignore);
    session_->prompt.Answer(Prompt::Ok);
    window_->cmdAction()->click();
    QCOMPARE(session_->responder.Errors().size(), 1);
    QCOMPARE(session_->responder.Errors()[0].routine, "frmCSVValidate.ImportLine");
    QCOMPARE(questions(), QStringList{"The CSV was not imported: nothing of it was written to the catalog."});
    QCOMPARE(direct_->Dump(), before);
    QVERIFY(!window_->isVisible());
    ExplorerTree *tree = session_->Main().tvwExplorer();
    QCOMPARE(ExplorerTree::Key(tree->currentItem()), NodeKey::DataSource(target_));
    session_->responder.Reset();
}

void tst_frmCSVValidate::aRefusedLineIsNamedWithItsOwnInsert_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("status");
    // Whether the data source refuses an INSERT of several rows of values.
    QTest::addColumn<bool>("rowsRefused");
    for (const bool rowsRefused : {false, true}) {
        const char *where = rowsRefused ? ", the data source refusing rows of values" : "";
        QTest::addRow("a file%s", where)
            << QByteArray("\"FILE\",\"FIRST\",\"INDEXED\",\"FIXED\",10\r\n"
                          "\"FILE\",\"SECOND\",\"INDEXED\",\"FIXED\",20\r\n"
                          "\"FILE\",\"THIRD\",\"INDEXED\",\"FIXED\",44\r\n"
                          "\"FILE\",\"FOURTH\",\"INDEXED\",\"FIXED\",30\r\n")
            << "BEFORE INSERT ON KX_FILE WHEN NEW.FILE_NAME = 'THIRD'"
            << "Line 3\r\nINSERT INTO KX_FILE (FILE_NAME, FILE_ORGANISATION, RECORD_TYPE, RECORD_SIZE) "
               "VALUES ('THIRD', 'INDEXED', 'FIXED', 44)\r\n"
            << "Importing Line 3 of 4" << rowsRefused;
        QTest::addRow("a field, its number among them%s", where)
            << QByteArray("\"FILE\",\"F\",\"INDEXED\",\"FIXED\",12\r\n"
                          "\"FIELD\",\"F\",\"A\",\"STRING\",0,4,4,0,0,\"\",\"\"\r\n"
                          "\"FIELD\",\"F\",\"B\",\"STRING\",4,4,4,0,0,\"\",\"\"\r\n"
                          "\"FIELD\",\"F\",\"C\",\"STRING\",8,4,4,0,0,\"\",\"X\"\r\n")
            << "BEFORE INSERT ON KX_FIELD WHEN NEW.FIELD_NAME = 'C'"
            << "Line 4\r\nINSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, LENGTH, PRECISION, "
               "SCALE, ENCRYPTED, FORMAT, DEFAULT_VALUE, FIELD_NUMBER) VALUES ('F', 'C', 'STRING', 8, 4, 4, 0, 0, '', "
               "'X', 3)\r\n"
            << "Importing Line 4 of 4" << rowsRefused;
    }
}

// A line the data source refuses is shown with its own INSERT, numbers as
// they stand on the line, and while the question is open the status line
// names that line; it still names it under the closing message, though
// lines before it stood after the last line shown. A data source that refuses the lines' rows of values in
// one INSERT is no different: nothing of that statement was written, and
// the lines go one to a statement.
void tst_frmCSVValidate::aRefusedLineIsNamedWithItsOwnInsert()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, trigger);
    QFETCH(QString, shown);
    QFETCH(QString, status);
    QFETCH(bool, rowsRefused);
    QString target = target_;
    if (rowsRefused) {
        direct_ = std::make_unique<DirectCatalog>(UseOneWithoutRowsOfValues());
        target += QStringLiteral("NOROWSOFVALUES");
    }
    direct_->Exec("CREATE TRIGGER refuse " + trigger + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList before = direct_->Dump();
    QVERIFY(window_->Prepare(target, write("refused.txt", file)));
    window_->show();
    QString statusAsked;
    session_->responder.Answer(Prompt::Ignore, [&] { statusAsked = window_->lblStatus()->text(); });
    QString statusClosing;
    session_->prompt.Answer(Prompt::Ok, [&] { statusClosing = window_->lblStatus()->text(); });
    window_->cmdAction()->click();
    QCOMPARE(session_->responder.Errors().size(), 1);
    QCOMPARE(session_->responder.Errors().first().additional, shown);
    QCOMPARE(statusAsked, status);
    QCOMPARE(statusClosing, status);
    QCOMPARE(direct_->Dump(), before);
    session_->responder.Reset();
}

void tst_frmCSVValidate::anImportTheDataSourceEndsWritesNothingMore_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Retry") << int(Prompt::Retry);
    QTest::newRow("Ignore") << int(Prompt::Ignore);
}

// The data source rolls the whole transaction back at a column of the demo
// file. Whatever the user answers, nothing of the file stays, the error
// names the lines of the statement and says why, the window says nothing
// was written, and the next import has a transaction of its own.
void tst_frmCSVValidate::anImportTheDataSourceEndsWritesNothingMore()
{
    QFETCH(int, answer);
    direct_->Exec("CREATE TRIGGER give_up BEFORE INSERT ON KX_COLUMN WHEN NEW.COLUMN_NAME = 'ORDER_DATE' "
                  "BEGIN SELECT RAISE(ROLLBACK, 'gave up'); END");
    const QStringList before = direct_->Dump();
    const QString path = write("demo.txt", demoFile_);
    QVERIFY(window_->Prepare(target_, path));
    window_->show();
    QString statusAsked;
    session_->responder.Answer(answer, [&] { statusAsked = window_->lblStatus()->text(); });
    session_->prompt.Answer(Prompt::Ok);
    window_->cmdAction()->click();
    const QList<ScriptedResponder::Shown> &errors = session_->responder.Errors();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().shownDescription.contains("gave up"), qPrintable(errors.first().shownDescription));
    QVERIFY2(errors.first().shownDescription.contains(ErrorDetails::TransactionEndedMessage()),
             qPrintable(errors.first().shownDescription));
    const QRegularExpression lines(QStringLiteral("^Lines? (\\d+)(?: to (\\d+))?\r\nINSERT INTO KX_COLUMN "));
    const QRegularExpressionMatch named = lines.match(errors.first().additional);
    QVERIFY2(named.hasMatch() && errors.first().additional.contains("'ORDER_DATE'"),
             qPrintable(errors.first().additional));
    const QString last = named.captured(2).isEmpty() ? named.captured(1) : named.captured(2);
    QCOMPARE(statusAsked, QStringLiteral("Importing Line %1 of %2").arg(last).arg(int(demoFile_.count('\n'))));
    QCOMPARE(questions(), QStringList{"The CSV was not imported: nothing of it was written to the catalog."});
    QCOMPARE(direct_->Dump(), before);

    direct_->Exec("DROP TRIGGER give_up");
    direct_->Exec("CREATE TRIGGER refuse BEFORE INSERT ON KX_DBPRV WHEN NEW.USER_NAME = 'CLERK' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList refusing = direct_->Dump();
    window_ = std::make_unique<frmCSVValidate>(&session_->Main());
    QVERIFY(window_->Prepare(target_, path));
    window_->show();
    session_->responder.Answer(Prompt::Ignore);
    session_->prompt.Answer(Prompt::Ok);
    window_->cmdAction()->click();
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors.last().shownDescription.contains("refused"), qPrintable(errors.last().shownDescription));
    QCOMPARE(direct_->Dump(), refusing);
    session_->responder.Reset();
}

namespace {

const QByteArray FiveUsers = "\"USER\",\"ANNA\",\"PW\"\r\n\"USER\",\"BERT\",\"PW\"\r\n\"USER\",\"CARL\",\"PW\"\r\n"
                             "\"USER\",\"DORA\",\"PW\"\r\n\"USER\",\"EMIL\",\"PW\"\r\n";
const QString ImportedUsers =
    QStringLiteral("SELECT USER_NAME FROM KX_USER WHERE USER_NAME <> 'ADMIN' ORDER BY rowid");

}

QString tst_frmCSVValidate::UseOneWithoutSavepoints()
{
    return UseOneRefusing(QStringLiteral("NOSAVEPOINTS"), &TestFixture::AddDataSourceWithoutSavepoints);
}

QString tst_frmCSVValidate::UseOneWithoutRowsOfValues()
{
    return UseOneRefusing(QStringLiteral("NOROWSOFVALUES"), &TestFixture::AddDataSourceWithoutRowsOfValues);
}

QString tst_frmCSVValidate::UseOneRefusing(const QString &suffix,
                                           QString (*add)(const QString &, TestFixture::Catalog))
{
    const QString path = add(target_ + suffix, TestFixture::Catalog::Fresh);
    // The window lists the data sources there are as it opens.
    window_.reset();
    const int unexpected = session_->Close();
    session_.reset();
    session_ = std::make_unique<MainWindowSession>();
    window_ = std::make_unique<frmCSVValidate>(&session_->Main());
    if (unexpected != 0)
        qWarning("%d unexpected errors before the data source %s", unexpected, qPrintable(suffix));
    return path;
}

void tst_frmCSVValidate::ImportThrough(const QString &name, const QString &file, const QByteArray &lines,
                                       const QList<int> &answers)
{
    window_ = std::make_unique<frmCSVValidate>(&session_->Main());
    QVERIFY(window_->Prepare(name, write(file, lines)));
    window_->show();
    for (const int answer : answers)
        session_->responder.Answer(answer);
    session_->prompt.Answer(Prompt::Ok);
    window_->cmdAction()->click();
}

void tst_frmCSVValidate::NextImportsStandOrFallWhole(const QString &name, DirectCatalog &direct,
                                                     const QStringList &kept)
{
    direct.Exec("CREATE TRIGGER refuse BEFORE INSERT ON KX_USER WHEN NEW.USER_NAME = 'HANS' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    session_->prompt.Reset();
    session_->responder.Reset();
    ImportThrough(name, "good.txt", "\"USER\",\"FRED\",\"PW\"\r\n");
    QCOMPARE(questions(), QStringList{"CSV Successfully imported."});
    QCOMPARE(direct.Rows(ImportedUsers), kept + QStringList{"FRED"});

    session_->prompt.Reset();
    ImportThrough(name, "refused.txt", "\"USER\",\"GRETA\",\"PW\"\r\n\"USER\",\"HANS\",\"PW\"\r\n",
                  {Prompt::Ignore});
    const QList<ScriptedResponder::Shown> &errors = session_->responder.Errors();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().shownDescription.contains("refused"), qPrintable(errors.first().shownDescription));
    QCOMPARE(questions(), QStringList{"The CSV was not imported: nothing of it was written to the catalog."});
    QCOMPARE(direct.Rows(ImportedUsers), kept + QStringList{"FRED"});
    session_->responder.Reset();
}

// On a data source without savepoints the driver does not see the data
// source roll the transaction back at the third of five users. The data
// layer sees it at that failure: no line after it is written, the one error
// dialog and the window say that nothing of the import was written, and
// the next imports on the connection have a transaction of their own.
void tst_frmCSVValidate::anImportWithoutSavepointsTheDataSourceEndsWritesNothingMore()
{
    const QString name = target_ + QStringLiteral("NOSAVEPOINTS");
    DirectCatalog direct(UseOneWithoutSavepoints());
    direct.Exec("CREATE TRIGGER give_up BEFORE INSERT ON KX_USER WHEN NEW.USER_NAME = 'CARL' "
                "BEGIN SELECT RAISE(ROLLBACK, 'gave up'); END");
    ImportThrough(name, "users.txt", FiveUsers, {Prompt::Retry});
    const QList<ScriptedResponder::Shown> &errors = session_->responder.Errors();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().shownDescription.contains("gave up"), qPrintable(errors.first().shownDescription));
    QVERIFY2(errors.first().shownDescription.contains(ErrorDetails::TransactionEndedMessage()),
             qPrintable(errors.first().shownDescription));
    QVERIFY2(errors.first().additional.startsWith("Line 3\r\n"), qPrintable(errors.first().additional));
    QCOMPARE(questions(), QStringList{"The CSV was not imported: nothing of it was written to the catalog."});
    QCOMPARE(direct.Rows(ImportedUsers), QStringList());

    direct.Exec("DROP TRIGGER give_up");
    NextImportsStandOrFallWhole(name, direct, {});
}

// A data source that ends the transaction with no failure to show for it is
// found only as the import ends; here the test ends it on the import's own
// connection as the third user is written, and the lines from there on
// stand one by one. The window says so instead of saying that nothing was
// written, and the next imports on the connection have a transaction of
// their own.
void tst_frmCSVValidate::anImportWhoseEndGoesUnseenSaysWhatMayStand()
{
    const QString name = target_ + QStringLiteral("NOSAVEPOINTS");
    DirectCatalog direct(UseOneWithoutSavepoints());
    int inserts = 0;
    bool ending = false;
    StatementObserver::Watch([&](const QString &sql) {
        if (ending || !sql.startsWith(QLatin1String("INSERT INTO KX_USER")) || ++inserts != 3)
            return;
        ending = true;
        Connections().Item(name)->db().Execute(QStringLiteral("ROLLBACK"));
        ending = false;
    });
    ImportThrough(name, "users.txt", FiveUsers, {Prompt::Ignore});
    StatementObserver::Watch({});
    const QList<ScriptedResponder::Shown> &errors = session_->responder.Errors();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().shownDescription.contains(
                 ErrorDetails::TransactionEndedMessage(RuntimeError::TransactionEnd::Unseen)),
             qPrintable(errors.first().shownDescription));
    QVERIFY2(!errors.first().shownDescription.contains("nothing of it was written"),
             qPrintable(errors.first().shownDescription));
    QCOMPARE(questions(), QStringList{"The CSV was not imported: the data source ended the transaction by itself "
                                      "before the import was done, and the lines after that point may have been "
                                      "written to the catalog one by one."});
    QCOMPARE(direct.Rows(ImportedUsers), QStringList({"CARL", "DORA", "EMIL"}));

    NextImportsStandOrFallWhole(name, direct, {"CARL", "DORA", "EMIL"});
}

// The pane asks for the file and opens the window modally over the main
// window; Start there checks and imports it.
void tst_frmCSVValidate::importPaneValidatesAndImportsTheChosenFile()
{
    QCOMPARE(session_->Main().PaneDisplay("frmCSVImport", {target_}), 0);
    auto *pane = qobject_cast<frmCSVImport *>(session_->Main().LoadedForm("frmCSVImport"));
    QVERIFY(pane);
    const QString path = write("import.txt", demoFile_);
    QList<CatalogFileDialog::Request> requests;
    CatalogFileDialog::ForgetFolder();
    CatalogFileDialog::SetChooser([&](const CatalogFileDialog::Request &request) {
        requests << request;
        return path;
    });
    bool started = false;
    QTimer::singleShot(0, this, [&] {
        auto *window = qobject_cast<frmCSVValidate *>(QApplication::activeModalWidget());
        QVERIFY(window);
        started = true;
        window->cmdAction()->click();
    });
    session_->prompt.Answer(Prompt::Ok);
    pane->cmdAction()->click();

    QVERIFY(started);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].mode, CatalogFileDialog::Mode::Open);
    QCOMPARE(requests[0].title, "Select the CSV file to import...");
    QCOMPARE(requests[0].folder, QDir::homePath());
    // The next file dialog of the run opens where this file was found.
    CatalogFileDialog::Choose(nullptr, {});
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[1].folder, QFileInfo(path).absolutePath());
    QCOMPARE(questions(), QStringList{"CSV Successfully imported."});
    QCOMPARE(blockRows(*direct_), blockRows(*source_, true));
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_frmCSVValidate::hostileFilesLeaveTheCatalogUnchanged_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("file");
    // The last row the window lists, or "" when it lists none.
    QTest::addColumn<QString>("lastListed");
    // The error the window shows for the file itself, or "" for none; %1 is
    // the file's path.
    QTest::addColumn<QString>("shownError");

    QByteArray strayQuote = "\"FILE\",\"NEVER CLOSED\r\n";
    for (int i = 0; i < 1000; ++i)
        strayQuote += "FILE,F" + QByteArray::number(i) + ",INDEXED,FIXED,10\r\n";
    QTest::newRow("quote never closed, then ordinary lines")
        << "bytes" << strayQuote << "Error|1|ERR|FILE|Quoted value not closed (Col 2)" << "";
    QTest::newRow("quote never closed after a good line")
        << "bytes" << QByteArray("\"FILE\",\"A\",\"INDEXED\",\"FIXED\",10\r\n\"FILE\",\"B\r\n")
        << "Error|2|ERR|FILE|Quoted value not closed (Col 2)" << "";
    QByteArray manyBad;
    for (int i = 0; i < frmCSVValidate::ErrorLimit + 1; ++i)
        manyBad += "\"FILE\",\"X\"\r\n";
    QTest::newRow("5,001 bad lines") << "bytes" << manyBad << "Error|5001|XXX|?|Stopped validating after 5001 errors"
                                     << "";
    QTest::newRow("fraction as a record size")
        << "bytes" << QByteArray("\"FILE\",\"A\",\"INDEXED\",\"FIXED\",10.5\r\n")
        << "Error|1|ERR|FILE|Invalid Record Size '10.5' (Col 5)" << "";
    QTest::newRow("fraction as a column type")
        << "bytes"
        << QByteArray("\"FILE\",\"F\",\"INDEXED\",\"FIXED\",10\r\n"
                      "\"FIELD\",\"F\",\"A\",\"STRING\",0,4,4,0,0,\"\",\"\"\r\n"
                      "\"DB\",\"D\",\"/d\",\"DISAM\",\"\",\"\"\r\n"
                      "\"TABLE\",\"D\",\"T\",\"TABLE\",\"F\",\"\",\"\",\"T\"\r\n"
                      "\"COLUMN\",\"D\",\"T\",\"A\",\"A\",\"CHAR\",4,1,1,\"\",\"A\",0.5\r\n")
        << "Error|5|ERR|COLUMN|Invalid Column Type '0.5' (Col 12)" << "";
    QTest::newRow("name of 1 MiB")
        << "bytes" << "\"FILE\",\"" + QByteArray(1 << 20, 'N') + "\",\"INDEXED\",\"FIXED\",10\r\n"
        << "Error|1|ERR|FILE|Value longer than the 32 characters of FILE_NAME (Col 2)" << "";
    QTest::newRow("password one character too long")
        << "bytes" << "\"USER\",\"U\",\"" + QByteArray(33, 'P') + "\"\r\n"
        << "Error|1|ERR|USER|Value longer than the 32 characters of USER_PASSWORD (Col 3)" << "";
    // Written, the NUL would make the name bytes beside the same name as
    // text.
    QTest::newRow("a NUL inside a name")
        << "bytes" << QByteArray("\"USER\",\"N\0L\",\"PW\"\r\n", 19)
        << "Error|1|ERR|USER|NUL character in the value of USER_NAME (Col 2)" << "";
    QTest::newRow("FIFO") << "fifo" << QByteArray() << ""
                          << "Path/File access error: %1 is not a regular file";
    QTest::newRow("directory") << "directory" << QByteArray() << ""
                               << "Path/File access error: %1 is not a regular file";
    QTest::newRow("unreadable file") << "unreadable" << QByteArray("\"USER\",\"U\",\"PW\"\r\n") << ""
                                     << "Path/File access error: %1";
}

// Each file is refused, by a line's check or as a whole, and the catalog
// file is left byte for byte as it was.
void tst_frmCSVValidate::hostileFilesLeaveTheCatalogUnchanged()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, file);
    QFETCH(QString, lastListed);
    QFETCH(QString, shownError);
    QString path = dir_->filePath(QStringLiteral("hostile.txt"));
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("hostile.txt")));
    } else {
        write(QStringLiteral("hostile.txt"), file);
        if (kind == QLatin1String("unreadable")) {
            if (::geteuid() == 0)
                QSKIP("the superuser reads any file");
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        }
    }
    const auto catalogBytes = [&] {
        QFile catalog(targetPath_);
        return catalog.open(QIODevice::ReadOnly) ? catalog.readAll() : QByteArray();
    };
    const QByteArray before = catalogBytes();
    QVERIFY(!before.isEmpty());
    const QStringList rows = direct_->Dump();
    if (!shownError.isEmpty())
        session_->responder.Answer(Prompt::Ignore);

    QVERIFY(window_->Prepare(target_, path));
    window_->cmdAction_Click();

    const QStringList list = listed(window_->lvwErr());
    QCOMPARE(list.isEmpty() ? QString() : list.last(), lastListed);
    QCOMPARE(window_->cmdAction()->text(), "&Restart");
    QCOMPARE(questions(), QStringList());
    if (shownError.isEmpty()) {
        QVERIFY(session_->responder.Errors().isEmpty());
    } else {
        QCOMPARE(session_->responder.Errors().size(), 1);
        QCOMPARE(session_->responder.Errors()[0].description, shownError.arg(path));
        QCOMPARE(window_->lblStatus()->text(), "Validation halted - Click Restart to try again");
        session_->responder.Reset();
    }
    window_.reset();
    Connections().Clear();
    QCOMPARE(direct_->Dump(), rows);
    QCOMPARE(catalogBytes(), before);
}

void tst_frmCSVValidate::strayBytesAreImportedAsTheyStand_data()
{
    QTest::addColumn<QByteArray>("file");
    // The users' names the catalog then holds, as hex of their bytes.
    QTest::addColumn<QStringList>("names");
    QTest::newRow("one byte that is no UTF-8 beside good text")
        << QByteArray("\"USER\",\"\xc3\x84RGER\",\"PW\"\r\n\"USER\",\"B\xff" "D\",\"PW\"\r\n")
        << QStringList{"42FF44", "C38452474552"};
    QTest::newRow("a byte-order mark opening a name")
        << QByteArray("\"USER\",\"\xef\xbb\xbf" "BOM\",\"PW\"\r\n") << QStringList{"EFBBBF424F4D"};
    QTest::newRow("a byte-order mark opening the file")
        << QByteArray("\xef\xbb\xbf\"USER\",\"X\",\"PW\"\r\n") << QStringList{"58"};
}

// Good text is never changed because of a stray byte elsewhere, and the
// catalog receives the file's own bytes.
void tst_frmCSVValidate::strayBytesAreImportedAsTheyStand()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QVERIFY(window_->Prepare(target_, write(QStringLiteral("bytes.txt"), file)));
    session_->prompt.Answer(Prompt::Ok);
    window_->cmdAction_Click();
    QCOMPARE(questions(), QStringList{"CSV Successfully imported."});
    QCOMPARE(direct_->Rows("SELECT hex(USER_NAME) FROM KX_USER WHERE USER_NAME <> 'ADMIN' ORDER BY 1"), names);
}

KX_TEST_MAIN(tst_frmCSVValidate)
void tst_frmCSVValidate::aFileChangedSinceItsChecksIsNotImported_data()
{
    QTest::addColumn<QString>("change");
    // The stamp's reason, %1 the file's path.
    QTest::addColumn<QString>("reason");
    // Whether the change is found before the import begins, which leaves
    // the window ready for Restart; found while the file is read again, it
    // undoes what was written, and the window goes.
    QTest::addColumn<bool>("before");
    QTest::newRow("a line appended") << "append" << "the file's size has changed since it was validated" << true;
    QTest::newRow("saved again as it was") << "touch" << "the file was saved again after it was validated" << true;
    QTest::newRow("removed") << "remove" << "the file could not be read again (Path/File access error: %1)" << true;
    QTest::newRow("rewritten with the same size and time")
        << "rewrite" << "the file's content is not the content that was validated" << false;
    QTest::newRow("a later block rewritten while the first is imported")
        << "later" << "the file's content is not the content that was validated" << false;
    // The file ends where a block ends, so that every block read is the
    // one checked: only the blocks missing tell.
    QTest::newRow("cut short at a block's end while the first is imported")
        << "cut" << "the file's content is not the content that was validated" << false;
}

// What stage 2 imports is the file stage 1 checked, byte for byte: a file
// changed after its checks (here as the last line's check is done, or as
// the first line is imported) is not imported, nothing of it stays in the
// catalog, and the window says why.
void tst_frmCSVValidate::aFileChangedSinceItsChecksIsNotImported()
{
    QFETCH(QString, change);
    QFETCH(QString, reason);
    QFETCH(bool, before);
    QByteArray file = demoFile_;
    const bool whileImported = change == QLatin1String("later") || change == QLatin1String("cut");
    if (whileImported) {
        // More than one block of the reading, so that the import writes the
        // lines of the first before it reads the second.
        for (int i = 0; file.size() <= CatalogFileStamp::BlockSize + 1000; ++i)
            file += "\"FILE\",\"MORE" + QByteArray::number(i) + "\",\"INDEXED\",\"FIXED\",10\r\n";
    }
    const int lines = static_cast<int>(file.count('\n'));
    const QString path = write("changed.csv", file);
    const QStringList rows = direct_->Dump();
    // Rewrites the file in place, its time kept.
    const auto rewrite = [&path](const QByteArray &bytes) {
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        QFile out(path);
        QVERIFY(out.open(QIODevice::ReadWrite) && out.write(bytes) == bytes.size());
        out.close();
        const timespec times[2] = {status.st_atim, status.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    };
    int done = 0;
    connect(window_.get(), &frmCSVValidate::LineDone, this, [&](int) {
        ++done;
        if (whileImported) {
            if (done == lines + 1 && change == QLatin1String("cut")) {
                QVERIFY(QFile::resize(path, CatalogFileStamp::BlockSize));
            } else if (done == lines + 1) {
                QByteArray later = file;
                later[CatalogFileStamp::BlockSize + 500] = 'Z';
                rewrite(later);
            }
            return;
        }
        if (done != lines)
            return;
        if (change == QLatin1String("append")) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::Append) && out.write("\"USER\",\"LATE\",\"PW\"\r\n") > 0);
        } else if (change == QLatin1String("touch")) {
            struct stat status {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
            timespec times[2] = {status.st_atim, status.st_mtim};
            times[1].tv_sec += 1;
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        } else if (change == QLatin1String("remove")) {
            QVERIFY(QFile::remove(path));
        } else {
            QByteArray rewritten = file;
            rewritten[rewritten.indexOf("CUSTOMER") + 1] = 'V';
            rewrite(rewritten);
        }
    });
    QVERIFY(window_->Prepare(target_, path));
    window_->show();
    const QString message = "The CSV was not imported: " + QString(reason).replace("%1", path) +
                            ". Nothing of it was written to the catalog; validate it again to import it.";
    session_->prompt.Answer(Prompt::Ok);
    QTest::mouseClick(window_->cmdAction(), Qt::LeftButton);

    QCOMPARE(questions(), QStringList{message});
    QCOMPARE(direct_->Dump(), rows);
    QCOMPARE(window_->isVisible(), before);
    if (before) {
        QCOMPARE(window_->cmdAction()->text(), "&Restart");
        QVERIFY(window_->cmdAction()->isEnabled());
        QVERIFY(window_->lblStatus()->text().startsWith("The CSV was not imported: "));
    }
}

void tst_frmCSVValidate::aLargeTargetIsAskedOnlyForTheNamesTheFileGives_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("others");
    // The key columns, which still read on every row: the import passes
    // over them once for names in other forms than capitals, which the data
    // source cannot find by the capitals the file gives.
    QTest::addColumn<QStringList>("readable");
    QTest::newRow("other files' fields") << "KX_FIELD" << "FILE_NAME LIKE 'OTHER%'"
                                         << QStringList{"FILE_NAME", "FIELD_NAME"};
    QTest::newRow("other tables of the file's own database")
        << "KX_TABLE" << "TABLE_NAME LIKE 'OTHER%'" << QStringList{"DATABASE_NAME", "TABLE_NAME"};
    // Columns are asked for by their names and by the fields they map.
    QTest::newRow("their columns") << "KX_COLUMN" << "TABLE_NAME LIKE 'OTHER%'"
                                   << QStringList{"DATABASE_NAME", "TABLE_NAME", "COLUMN_NAME", "FIELD_NAME"};
}

// The checks and the import ask the target for the names the file gives
// and read nothing else of a large catalog: the target's other rows fail
// as their values are read here, so that an import which read them would
// show an error. The file still finds what it refers to and is imported.
void tst_frmCSVValidate::aLargeTargetIsAskedOnlyForTheNamesTheFileGives()
{
    QFETCH(QString, table);
    QFETCH(QString, others);
    QFETCH(QStringList, readable);
    // Other files with their fields, and other tables of SALES, the file's
    // own database, with their columns.
    direct_->ExecScript(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "INSERT INTO KX_FILE (FILE_NAME) SELECT printf('OTHER%03d', i) FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME) "
        "SELECT printf('OTHER%03d', (i + 4) / 5), i, printf('F%04d', i) FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) "
        "SELECT 'SALES', printf('OTHER%03d', i), printf('OTHER%03d', i) FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
        "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
        "SELECT 'SALES', printf('OTHER%03d', (i + 4) / 5), i, printf('C%04d', i), printf('F%04d', i) FROM n;");
    UnreadableRows::MakeValues(*direct_, table, others, readable);
    UnreadableRows::TakeWrites(*direct_, table);

    QVERIFY(window_->Prepare(target_, write("demo.csv", demoFile_)));
    window_->show();
    session_->prompt.Answer(Prompt::Ok);
    QTest::mouseClick(window_->cmdAction(), Qt::LeftButton);

    QCOMPARE(session_->responder.Errors().size(), 0);
    QCOMPARE(questions(), QStringList{"CSV Successfully imported."});
    direct_->ExecScript(QStringLiteral("DROP VIEW %1; ALTER TABLE %1_ROWS RENAME TO %1;").arg(table));
    QStringList imported = blockRows(*direct_);
    imported.removeIf([](const QString &row) { return row.contains(QLatin1String("OTHER")); });
    QCOMPARE(imported, blockRows(*source_, true));
    QCOMPARE(direct_->Value("SELECT MIN(FIELD_NUMBER) FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER'"), "1");
}

// A file of more lines than one batch of the checks: the lines after the
// border find the lines before it and the catalog as one reading would.
void tst_frmCSVValidate::linesBeyondOneBatchAreCheckedAsOne()
{
    // The lines after the first batch's last line, n, refer to lines before it.
    const int n = CatalogLineBatches::LinesPerBatch;
    QByteArray file;
    for (int i = 1; i <= n - 2; ++i)
        file += "\"FILE\",\"F" + QByteArray::number(i).rightJustified(4, '0') + "\",\"INDEXED\",\"FIXED\",10\r\n";
    file += "\"FIELD\",\"F0001\",\"X1\",\"STRING\",0,4,4,0,0,\"\",\"\"\r\n"           // n - 1
            "\"TABLE\",\"KX\",\"T1\",\"TABLE\",\"F0001\",\"\",\"\",\"T1\"\r\n"            // n
            "\"COLUMN\",\"KX\",\"T1\",\"C1\",\"X1\",\"VARCHAR\",4,1,1,\"\"\r\n"             // n + 1
            "\"FILE\",\"f0002\",\"INDEXED\",\"FIXED\",10\r\n"                            // n + 2
            "\"FILE\",\"file\",\"INDEXED\",\"FIXED\",10\r\n"                             // n + 3
            "\"FIELD\",\"F0001\",\"X1\",\"STRING\",0,4,4,0,0,\"\",\"\"\r\n"           // n + 4
            "\"COLUMN\",\"KX\",\"T1\",\"C1\",\"X1\",\"VARCHAR\",4,1,1,\"\"\r\n"             // n + 5
            "\"COLUMN\",\"KX\",\"KX_FILE\",\"NEWCOL\",\"FILE_NAME\",\"VARCHAR\",32,1,1,\"\"\r\n" // n + 6
            "\"COLUMN\",\"KX\",\"T1\",\"C2\",\"NOPE\",\"VARCHAR\",4,1,1,\"\"\r\n";          // n + 7
    const QStringList rows = direct_->Dump();
    QVERIFY(window_->Prepare(target_, write("batches.csv", file)));
    window_->show();
    QTest::mouseClick(window_->cmdAction(), Qt::LeftButton);
    QStringList errors = listed(window_->lvwErr());
    errors.removeIf([](const QString &row) { return !row.startsWith(QLatin1String("Error|")); });
    const auto at = [n](int after, const QString &rest) { return QStringLiteral("Error|%1|ERR|").arg(n + after) + rest; };
    QCOMPARE(errors, (QStringList{at(2, "FILE|'F0002' already defined in CSV (Col 2)"),
                                  at(3, "FILE|'FILE' already defined in Catalog (Col 2)"),
                                  at(4, "FIELD|'F0001.X1' is already defined in CSV (Col 3)"),
                                  at(5, "COLUMN|'KX_T1.C1' is already defined in CSV (Col 4)"),
                                  at(5, "COLUMN|'X1' is already mapped in CSV (Col 5)"),
                                  at(6, "COLUMN|'FILE_NAME' is already mapped in Catalog (Col 5)"),
                                  at(7, "COLUMN|Field 'NOPE' does not exist (Col 5)")}));
    QCOMPARE(window_->lblStatus()->text(), "7 errors found.  Correct the problems and click Restart to retry.");
    QCOMPARE(direct_->Dump(), rows);
}

// The target's names are read for a batch of lines together, never line by
// line: a file of three batches of users reads the target's users a few
// times, however many lines it has.
void tst_frmCSVValidate::theChecksReadTheTargetABatchOfLinesAtATime()
{
    const int batches = 3;
    const int lines = batches * CatalogLineBatches::LinesPerBatch;
    QByteArray file;
    for (int i = 1; i < lines; ++i)
        file += "\"USER\",\"U" + QByteArray::number(i) + "\",\"PW\"\r\n";
    // The last line fails, so that nothing is imported.
    file += "\"USER\",\"LAST\"\r\n";
    QVERIFY(window_->Prepare(target_, write("users.csv", file)));
    window_->show();
    int reads = 0;
    StatementObserver::Watch([&](const QString &sql) {
        if (sql.contains(QLatin1String("KX_USER")))
            ++reads;
    });
    QTest::mouseClick(window_->cmdAction(), Qt::LeftButton);
    StatementObserver::Watch({});
    QCOMPARE(listed(window_->lvwErr()),
             QStringList{QStringLiteral("Error|%1|ERR|USER|Insufficient information to describe a User").arg(lines)});
    // A few statements a batch (8 for the three today), where a line at a
    // time would send thousands.
    QVERIFY2(reads > 0 && reads <= 10 * batches, qPrintable(QString::number(reads)));
}

void tst_frmCSVValidate::errorsNameTheLinesAsTheReaderCutsThem_data()
{
    QTest::addColumn<QString>("connect");
    // The file lines the connect string's breaks add.
    QTest::addColumn<int>("added");
    QTest::newRow("a lone CR") << "DSN=A\rPWD=B" << 0;
    QTest::newRow("two lone CRs") << "DSN=A\r\rPWD=B" << 0;
    QTest::newRow("a lone CR ending the value") << "DSN=A\r" << 0;
    QTest::newRow("a CR LF") << "DSN=A\r\nPWD=B" << 1;
    QTest::newRow("a lone LF") << "DSN=A\nPWD=B" << 1;
    QTest::newRow("a lone CR before a CR LF") << "DSN=A\r\r\nPWD=B" << 1;
}

// The program's own export of a catalog whose connect string holds line
// breaks, checked against that catalog: every line is already there. Each
// error names the file line its line starts on, as it does for the same
// file with the breaks left out, the lines after the connect string moved
// on by the file lines its breaks end, which a lone CR does not.
void tst_frmCSVValidate::errorsNameTheLinesAsTheReaderCutsThem()
{
    QFETCH(QString, connect);
    QFETCH(int, added);
    const QString name = target_ + QStringLiteral("DEMO");
    DirectCatalog demo(TestFixture::AddDataSource(name, TestFixture::Catalog::Demo));
    demo.Exec(QStringLiteral("UPDATE KX_DB SET CONNECT_STRING = '%1' WHERE DATABASE_NAME = 'SALES'").arg(connect));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CatalogExport::Export(Connections().Item(name)->db(), buffer);
    const QByteArray file = buffer.data();
    QByteArray plain = file;
    plain.replace(connect.toUtf8(), "DSN=A PWD=B");
    QVERIFY(plain != file);
    const int sales = int(plain.left(plain.indexOf("\"DB\",\"SALES\"")).count('\n')) + 1;

    const QString path = write("again.csv", plain);
    QVERIFY(window_->Prepare(name, path));
    window_->show();
    QTest::mouseClick(window_->cmdAction(), Qt::LeftButton);
    QStringList expected;
    for (const QString &row : listed(window_->lvwErr())) {
        QStringList values = row.split(QLatin1Char('|'));
        if (values[1].toInt() > sales)
            values[1] = QString::number(values[1].toInt() + added);
        expected << values.join(QLatin1Char('|'));
    }
    QVERIFY(expected.size() > 40);
    // The last line of the file is its last error's.
    QVERIFY(expected.last().startsWith(QStringLiteral("Error|%1|").arg(plain.count('\n') + added)));

    write("again.csv", file);
    QTest::mouseClick(window_->cmdAction(), Qt::LeftButton);
    QCOMPARE(listed(window_->lvwErr()), expected);
}

void tst_frmCSVValidate::eachLineOfTheFormatsOwnRuleIsImportedOrRefusedByItsNumber_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    // The errors listed, the file refused; none when it is imported.
    QTest::addColumn<QStringList>("errors");
    // As the format's own rule writes them, nothing escaped between the
    // quotes, and as they read.
    const QList<std::pair<QString, QString>> values{
        {"\"\"N/A\"\"", "\"N/A\""}, {"\"say \"hi\"\"", "say \"hi\""}, {"\"\"x\"\"", "\"x\""}};
    for (const char *kind : {"FIELD", "DB", "TABLE", "COLUMN"}) {
        for (const auto &[written, read] : values)
            QTest::addRow("%s %s", kind, qPrintable(written)) << kind << written << read << QStringList();
    }
    // A database's display name must be its name: the line is refused by
    // its number, the user line after it is read as a line of its own.
    for (const auto &[written, read] : values)
        QTest::addRow("DB display name %s", qPrintable(written))
            << "DB display name" << written << read
            << QStringList{"Error|3|ERR|DB|Display Name must match Database Name",
                           "Error|5|ERR|TABLE|Database 'QD' does not exist (Col 2)",
                           "Error|6|ERR|COLUMN|Database 'QD' does not exist (Col 2)"};
}

// A file another tool wrote by the format's own rule: a value in quotes,
// nothing escaped, as the last value of a line, a user line after it. Each
// line is imported as its own row, or the file is refused with an error
// naming the line; a value the program's own export wrote over two lines,
// a quote in it, comes back byte for byte beside them.
void tst_frmCSVValidate::eachLineOfTheFormatsOwnRuleIsImportedOrRefusedByItsNumber()
{
    QFETCH(QString, kind);
    QFETCH(QString, written);
    QFETCH(QString, read);
    QFETCH(QStringList, errors);
    const auto last = [&](const QString &lineKind, const char *otherwise) {
        return lineKind == kind ? written : QString::fromLatin1(otherwise);
    };
    QStringList lines{
        "\"FILE\",\"QF\",\"INDEXED\",\"FIXED\",8",
        "\"FIELD\",\"QF\",\"A\",\"STRING\",0,4,4,0,0,\"\"," + last("FIELD", "\"\""),
        kind == QLatin1String("DB display name") ? "\"DB\",\"QD\",\"/d\",\"DISAM\",\"\"," + written
                                                 : "\"DB\",\"QD\",\"/d\",\"DISAM\"," + last("DB", "\"DSN=Q\""),
        "\"TABLE\",\"QD\",\"QT\",\"TABLE\",\"QF\",\"\"," + last("TABLE", "\"\""),
        "\"COLUMN\",\"QD\",\"QT\",\"A\",\"A\",\"CHAR\",4,1,1," + last("COLUMN", "\"\""),
    };
    const int user = static_cast<int>(lines.indexOf(QRegularExpression(QStringLiteral("^\"%1\",.*").arg(
                         kind.section(QLatin1Char(' '), 0, 0))))) + 1;
    lines.insert(user, QStringLiteral("\"USER\",\"LOSTUSER\",\"PW\""));
    const QString twoLines = QStringLiteral("say \"hi\"\r\nthere");
    lines << CatalogText::FormatLine(QStringLiteral("FIELD"), {{"QF", true}, {"Z", true}, {"STRING", true},
                                                               {4, false}, {4, false}, {4, false}, {0, false},
                                                               {0, false}, {"", true}, {twoLines, true}});
    const QByteArray file = (lines.join(QLatin1String(CatalogText::LineEnd)) + CatalogText::LineEnd).toUtf8();
    const QStringList before = direct_->Dump();

    QVERIFY(window_->Prepare(target_, write("other.txt", file)));
    window_->show();
    if (errors.isEmpty())
        session_->prompt.Answer(Prompt::Ok);
    QTest::mouseClick(window_->cmdAction(), Qt::LeftButton);
    // Every line was taken as one: the file lines but the one the export's
    // value carries on to.
    QCOMPARE(window_->pbrProgress()->maximum(), int(file.count('\n')) - 1);
    QCOMPARE(listed(window_->lvwErr()), errors);
    if (!errors.isEmpty()) {
        QVERIFY(questions().isEmpty());
        QCOMPARE(window_->cmdAction()->text(), "&Restart");
        QCOMPARE(direct_->Dump(), before);
        return;
    }
    QCOMPARE(questions(), QStringList{"CSV Successfully imported."});
    QCOMPARE(direct_->Rows("SELECT USER_NAME, USER_PASSWORD FROM KX_USER WHERE USER_NAME <> 'ADMIN'"),
             QStringList{"LOSTUSER|PW"});
    const QHash<QString, QString> where{
        {"FIELD", "DEFAULT_VALUE FROM KX_FIELD WHERE FILE_NAME = 'QF' AND FIELD_NAME = 'A'"},
        {"DB", "CONNECT_STRING FROM KX_DB WHERE DATABASE_NAME = 'QD'"},
        {"TABLE", "CRITERIA FROM KX_TABLE WHERE DATABASE_NAME = 'QD' AND TABLE_NAME = 'QT'"},
        {"COLUMN", "DEFAULT_VALUE FROM KX_COLUMN WHERE DATABASE_NAME = 'QD' AND TABLE_NAME = 'QT'"},
    };
    QCOMPARE(direct_->Value("SELECT " + where.value(kind)), read);
    QCOMPARE(direct_->Rows("SELECT FIELD_NAME, FIELD_NUMBER FROM KX_FIELD WHERE FILE_NAME = 'QF' ORDER BY 2"),
             (QStringList{"A|1", "Z|2"}));
    QCOMPARE(direct_->Bytes("SELECT DEFAULT_VALUE FROM KX_FIELD WHERE FILE_NAME = 'QF' AND FIELD_NAME = 'Z'"),
             twoLines.toUtf8());
    QCOMPARE(direct_->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'QD'"), "1");
}

#include "tst_frmCSVValidate.moc"
