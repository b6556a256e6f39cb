/*
 * Checks the SQL that the file editors send to KX_FILE and the tables depending on it. One test
 * compares the texts, one checks that a bad record size is refused while the text is built, and
 * the others run the statements through Database on a copy of the demo catalog. The results are
 * read back through DirectCatalog on the same file. In the failure tests a trigger blocks one
 * statement halfway, a queued Ignore answers the prompt, and a dump from before shows whether the
 * catalog is unchanged.
 */
#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "ScriptedResponder.h"

#include "core/Connections.h"
#include "core/Settings.h"
#include "core/catalog/FileSql.h"
#include "core/dao/RuntimeError.h"
#include "core/modDatabase.h"

// The statements of the file editors: their texts, and what they do to a
// real catalog through the stand-in driver, checked with a direct handle.
class tst_FileSql : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void texts_data();
    void texts();
    void recordPaneRoundTrip();
    void gridRoundTrip();
    void filesGridLists_data();
    void filesGridLists();
    void recordSizeOfStoredFields_data();
    void recordSizeOfStoredFields();
    void aRecordSizeThatIsNoNumberIsNeverWritten();
    void failedGridRenameLosesNoFile_data();
    void failedGridRenameLosesNoFile();
    void fileAndFieldsGoTogether();

private:
    // The path is for tests that also open the catalog directly; without it the caller gets the
    // data source name alone.
    static QString NewDataSource(QString *path = nullptr);
};

namespace {

// A name with an apostrophe and letters beyond ASCII, as outside input may
// bring them.
const QString Odd = QStringLiteral("O'NEIL_ZÜRICH€");

// Goes by position: file name, open string, record size, organisation, record type, remarks. The
// remarks hold an apostrophe, a line break and a letter beyond ASCII, and the line break must
// reach the table as it is.
FileRecord::Values OddFile()
{
    return {Odd, QStringLiteral("/data/o'neil.dat"), QStringLiteral("120"), QStringLiteral("RELATIVE"),
            QStringLiteral("VARIABLE"), QStringLiteral("Mr O'Neil's file,\r\n  in Zürich")};
}

void SetTransactions(bool on)
{
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), on ? 1 : 0);
}

const QString Routine = QStringLiteral("frmFiles.EnterCell");

}

// Runs after each test function and data row, so the row that switches transactions off does not
// affect later tests, and the next test opens its connections anew.
void tst_FileSql::cleanup()
{
    SetTransactions(true);
    Connections().Clear();
}

QString tst_FileSql::NewDataSource(QString *path)
{
    // The demo catalog is built once, statement by statement; each test
    // gets a copy of it under a data source of its own.
    static const QString demo = TestFixture::AddDataSource(QStringLiteral("FILES"));
    static int made = 0;
    // The counter gives each call a name of its own, FILES1, FILES2 and so on, so no two tests
    // share a catalog.
    const QString dsn = QStringLiteral("FILES%1").arg(++made);
    const QString file = TestFixture::AddDataSource(dsn, TestFixture::Catalog::Empty);
    // The empty catalog has to go first, because QFile::copy does not overwrite an existing file.
    QFile::remove(file);
    QFile::copy(demo, file);
    if (path)
        *path = file;
    return dsn;
}

void tst_FileSql::texts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    const FileRecord::Values v = OddFile();
    QTest::newRow("select a file") << FileSql::SelectFile(Odd)
                                   << "SELECT * FROM KX_FILE WHERE FILE_NAME = 'O''NEIL_ZÜRICH€'";
    QTest::newRow("record length") << FileSql::RecordLengthQuery(Odd)
                                   << "SELECT SUM(LENGTH) As RecordLength FROM KX_FIELD "
                                      "WHERE FILE_NAME = 'O''NEIL_ZÜRICH€'";
    // The record pane writes the size with a leading 0, so 120 becomes 0120. The grid statements
    // further down write a bare 120.
    QTest::newRow("update in the record pane")
        << FileSql::UpdateFile(v)
        << "UPDATE KX_FILE SET OPEN_STRING = '/data/o''neil.dat', RECORD_SIZE = 0120, "
           "FILE_ORGANISATION = 'RELATIVE', RECORD_TYPE = 'VARIABLE', "
           "REMARKS = 'Mr O''Neil''s file,\r\n  in Zürich' WHERE FILE_NAME = 'O''NEIL_ZÜRICH€'";
    QTest::newRow("count of fields") << FileSql::CountFieldsQuery(Odd)
                                     << "SELECT COUNT(FIELD_NAME) AS RECORD_COUNT FROM KX_FIELD "
                                        "WHERE FILE_NAME = 'O''NEIL_ZÜRICH€'";
    QTest::newRow("tables using the file") << FileSql::TablesUsingFileQuery(Odd)
                                           << "SELECT TABLE_NAME FROM KX_TABLE WHERE FILE_NAME = 'O''NEIL_ZÜRICH€'";
    // DeleteFile() returns two statements, the file first and then its fields. They are joined
    // here just to compare them as one text. KX_TABLE is not among them.
    QTest::newRow("delete a file") << FileSql::DeleteFile(Odd).join(QLatin1Char(';'))
                                   << "DELETE FROM KX_FILE WHERE FILE_NAME = 'O''NEIL_ZÜRICH€';"
                                      "DELETE FROM KX_FIELD WHERE FILE_NAME = 'O''NEIL_ZÜRICH€'";
    // The list without system files has no ORDER BY, so its order is open, while the one with them
    // is sorted by name. KEY is one of the thirteen names left out.
    QTest::newRow("files grid") << FileSql::FilesGridQuery(false)
                                << "SELECT FILE_NAME, OPEN_STRING, RECORD_SIZE, FILE_ORGANISATION, RECORD_TYPE, REMARKS "
                                   "FROM KX_FILE WHERE FILE_NAME NOT IN ('CNTRL','COLUMN','DB','DBPRV','DRIVER',"
                                   "'FIELD','FILE','KEY','LOCDT','SQLDT','TABLE','TBLPRV','USER')";
    QTest::newRow("files grid with system files")
        << FileSql::FilesGridQuery(true)
        << "SELECT FILE_NAME, OPEN_STRING, RECORD_SIZE, FILE_ORGANISATION, RECORD_TYPE, REMARKS "
           "FROM KX_FILE ORDER BY FILE_NAME ASC";
    QTest::newRow("names of the name check") << FileSql::FileNames().Sql() << "SELECT FILE_NAME FROM KX_FILE";
    // The row is found by the stored name D'ARCY, not by the name in the values, and FILE_NAME is
    // not among the columns set.
    QTest::newRow("grid update") << FileSql::GridUpdateFile(v, QStringLiteral("D'ARCY"))
                                 << "UPDATE KX_FILE SET OPEN_STRING = '/data/o''neil.dat',RECORD_SIZE = 120,"
                                    "FILE_ORGANISATION = 'RELATIVE',RECORD_TYPE = 'VARIABLE',"
                                    "REMARKS = 'Mr O''Neil''s file,\r\n  in Zürich' WHERE FILE_NAME = 'D''ARCY'";
    QTest::newRow("grid insert") << FileSql::GridInsertFile(v)
                                 << "INSERT INTO KX_FILE (FILE_NAME, OPEN_STRING, RECORD_SIZE, FILE_ORGANISATION, "
                                    "RECORD_TYPE, REMARKS) VALUES ('O''NEIL_ZÜRICH€', '/data/o''neil.dat', 120, "
                                    "'RELATIVE', 'VARIABLE', 'Mr O''Neil''s file,\r\n  in Zürich') ";
}

void tst_FileSql::texts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// Follows the record pane: name check, insert, the questions before a delete, update, and at last
// the delete. The name check must turn from free to taken once the file is stored.
void tst_FileSql::recordPaneRoundTrip()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    Database &db = Connections().Item(dsn)->db();
    DirectCatalog direct(path);
    ScriptedResponder responder;
    const auto fields = modDatabase::FetchFieldInfo(db, QStringLiteral("KX_FILE"));
    QVERIFY(fields);

    QVERIFY(!FileSql::FileNames().Holds(db, Odd));
    db.Execute(FileSql::InsertFile(OddFile(), *fields));
    const QString where = QStringLiteral(" WHERE FILE_NAME = 'O''NEIL_ZÜRICH€'");
    QCOMPARE(direct.Rows("SELECT * FROM KX_FILE" + where),
             QStringList{"O'NEIL_ZÜRICH€|/data/o'neil.dat|120|RELATIVE|VARIABLE|Mr O'Neil's file,\r\n  in Zürich"});
    // Compares the stored bytes with the UTF-8 form of the name. A name written in another
    // encoding and read back the same wrong way would pass a comparison of texts.
    QCOMPARE(direct.Bytes("SELECT FILE_NAME FROM KX_FILE" + where), Odd.toUtf8());
    QVERIFY(FileSql::FileNames().Holds(db, Odd));
    // A name is taken in any letter case, as the tree tells names apart,
    // but not by the file being renamed to it.
    QVERIFY(FileSql::FileNames().Holds(db, Odd.toLower()));
    QVERIFY(!FileSql::FileNames().Holds(db, Odd.toLower(), Odd));

    // The queries behind the delete questions, through our layer.
    direct.ExecScript("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) "
                      "VALUES ('O''NEIL_ZÜRICH€', 1, 'A', 0, 10), ('O''NEIL_ZÜRICH€', 2, 'B', 10, 20);"
                      "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) "
                      "VALUES ('SALES', 'NEILS', 'O''NEIL_ZÜRICH€');");
    // Two fields and one table were added for the file, so the count is 2 and the table query must
    // return NEILS.
    QCOMPARE(db.OpenRecordset(FileSql::CountFieldsQuery(Odd)).Fields(QStringLiteral("RECORD_COUNT")).Text(),
             QStringLiteral("2"));
    QCOMPARE(db.OpenRecordset(FileSql::TablesUsingFileQuery(Odd)).Fields(QStringLiteral("TABLE_NAME")).Text(),
             QStringLiteral("NEILS"));

    FileRecord::Values changed = OddFile();
    changed.openString = QStringLiteral("€'");
    changed.recordSize = QStringLiteral("65535");
    changed.fileOrganisation = QStringLiteral("SEQUENTIAL");
    // Clearing the remarks must overwrite the old text, so the row read back ends in an empty
    // column.
    changed.remarks.clear();
    db.Execute(FileSql::UpdateFile(changed));
    QCOMPARE(direct.Rows("SELECT * FROM KX_FILE" + where),
             QStringList{"O'NEIL_ZÜRICH€|€'|65535|SEQUENTIAL|VARIABLE|"});

    // Run() executes the statements of the list in turn and returns true when they have gone
    // through.
    QVERIFY(FileSql::Run(db, FileSql::DeleteFile(Odd), QStringLiteral("frmFile.tbr_ButtonClick")));
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_FILE" + where), QStringLiteral("0"));
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_FIELD" + where), QStringLiteral("0"));
    // The table that used the file stays as it was.
    QCOMPARE(direct.Value("SELECT FILE_NAME FROM KX_TABLE WHERE TABLE_NAME = 'NEILS'"), Odd);
    QCOMPARE(responder.Errors().size(), 0);
}

void tst_FileSql::gridRoundTrip()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    Database &db = Connections().Item(dsn)->db();
    DirectCatalog direct(path);
    ScriptedResponder responder;

    // A new row, then a rename of it, then an edit of its other cells.
    FileRecord::Values row = FileSql::BlankGridRow();
    // The blank row already has a valid size, organisation and type, so a new file needs no more
    // than a name to be stored.
    QCOMPARE(row.recordSize, QStringLiteral("0"));
    QCOMPARE(row.fileOrganisation, QStringLiteral("INDEXED"));
    QCOMPARE(row.recordType, QStringLiteral("FIXED"));
    row.fileName = QStringLiteral("D'ARCY_LOG");
    // As in the field grid, an empty stored name with true adds a row. With a stored name, true
    // gives the row a new key and false updates it in place.
    QVERIFY(FileSql::CommitGridRow(db, dsn, row, QString(), true, Routine));
    QCOMPARE(direct.Rows("SELECT * FROM KX_FILE WHERE FILE_NAME LIKE 'D''ARCY%'"),
             QStringList{"D'ARCY_LOG||0|INDEXED|FIXED|"});

    // Gives the file a field and a table that refer to it by name, so the rename below has
    // something to carry along.
    direct.ExecScript("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LENGTH) "
                      "VALUES ('D''ARCY_LOG', 1, 'A', 4);"
                      "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) "
                      "VALUES ('SALES', 'DARCY', 'D''ARCY_LOG');");
    row.fileName = Odd;
    row.remarks = QStringLiteral("renamed");
    QVERIFY(FileSql::CommitGridRow(db, dsn, row, QStringLiteral("D'ARCY_LOG"), true, Routine));
    // The query asks for the old and the new name together. One row in the answer shows that the
    // old one is gone and that the file is not there twice.
    QCOMPARE(direct.Rows("SELECT * FROM KX_FILE WHERE FILE_NAME IN ('D''ARCY_LOG', 'O''NEIL_ZÜRICH€')"),
             QStringList{"O'NEIL_ZÜRICH€||0|INDEXED|FIXED|renamed"});
    // The rename carries the new name into the file's fields and tables.
    QCOMPARE(direct.Value("SELECT FILE_NAME FROM KX_FIELD WHERE FIELD_NAME = 'A'"), Odd);
    QCOMPARE(direct.Value("SELECT FILE_NAME FROM KX_TABLE WHERE TABLE_NAME = 'DARCY'"), Odd);

    row.openString = QStringLiteral("it's");
    row.recordSize = QStringLiteral("65535");
    row.remarks = QStringLiteral("Grüße");
    // With the flag false the stored name Odd finds the row, and just the other cells change.
    QVERIFY(FileSql::CommitGridRow(db, dsn, row, Odd, false, Routine));
    QCOMPARE(direct.Rows("SELECT * FROM KX_FILE WHERE FILE_NAME = 'O''NEIL_ZÜRICH€'"),
             QStringList{"O'NEIL_ZÜRICH€|it's|65535|INDEXED|FIXED|Grüße"});

    // The key cell typed back to the stored name: the row is re-keyed to
    // the name it had.
    row.remarks = QStringLiteral("again");
    // Old and new name are equal here although the flag says the key changed. The file must still
    // be there afterwards, with its new remarks.
    QVERIFY(FileSql::CommitGridRow(db, dsn, row, Odd, true, Routine));
    QCOMPARE(direct.Value("SELECT REMARKS FROM KX_FILE WHERE FILE_NAME = 'O''NEIL_ZÜRICH€'"), QStringLiteral("again"));
    QCOMPARE(responder.Errors().size(), 0);
}

void tst_FileSql::filesGridLists_data()
{
    QTest::addColumn<bool>("showSystemTables");
    QTest::addColumn<QStringList>("names");
    // The names are in the order of a case-sensitive sort, which puts cntrl after the names in
    // capitals.
    QTest::newRow("without system files") << false << QStringList{"CUSTOMER", "O'BRIEN_LOG", "ORDERS", "cntrl"};
    QTest::newRow("with system files, by name")
        << true
        << QStringList{"CNTRL", "COLUMN", "CUSTOMER", "DB",    "DBPRV",  "DRIVER", "FIELD", "FILE",  "KEY",
                       "LOCDT", "O'BRIEN_LOG", "ORDERS", "SQLDT", "TABLE", "TBLPRV", "USER",  "cntrl"};
}

void tst_FileSql::filesGridLists()
{
    QFETCH(bool, showSystemTables);
    QFETCH(QStringList, names);
    QString path;
    const QString dsn = NewDataSource(&path);
    // Only the names in capitals are system files.
    DirectCatalog(path).ExecScript("INSERT INTO KX_FILE (FILE_NAME) VALUES ('cntrl');");
    // The copy now holds CNTRL as well as cntrl. The exclusion list compares exactly, so cntrl
    // stays in the listing without system files.
    Recordset rs = Connections().Item(dsn)->db().OpenRecordset(FileSql::FilesGridQuery(showSystemTables));
    QCOMPARE(rs.FieldCount(), 6);
    QStringList listed;
    for (; !rs.EOF_(); rs.MoveNext())
        listed << rs.Fields(0).Text();
    // Without system files the query promises no order, so the names are sorted before comparing.
    // With them the order is part of what is tested and must not be touched.
    if (!showSystemTables)
        listed.sort();
    QCOMPARE(listed, names);
}

// A negative value is a mark that the expected size is worked out from the catalog in the test
// itself. CUSTOMER gives 4 + 40 + 30 + 8 + 4 = 86, and a file without fields gives 0.
void tst_FileSql::recordSizeOfStoredFields_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("ordinary file") << "CUSTOMER" << qint64(4 + 40 + 30 + 8 + 4);
    QTest::newRow("apostrophe") << "O'BRIEN_LOG" << qint64(48);
    QTest::newRow("no fields") << "NOTHING" << qint64(0);
    QTest::newRow("system file") << "TABLE" << qint64(-1);
    QTest::newRow("KEY") << "KEY" << qint64(-1);
}

void tst_FileSql::recordSizeOfStoredFields()
{
    QFETCH(QString, file);
    QFETCH(qint64, expected);
    QString path;
    const QString dsn = NewDataSource(&path);
    ScriptedResponder responder;
    if (expected < 0) {
        // The catalog's own files: the sum of their lengths, 8 more for all
        // but KEY.
        const QString sum = DirectCatalog(path).Value(
            QStringLiteral("SELECT COALESCE(SUM(LENGTH), 0) FROM KX_FIELD WHERE FILE_NAME = '%1'").arg(file));
        // Worked out apart from ReadRecordSize(), from a sum read directly. KEY gets no addition,
        // although the files grid treats it as a system file.
        expected = sum.toLongLong() + (file == QStringLiteral("KEY") ? 0 : 8);
    }
    // Compares optionals, so a read that failed and returned nothing does not pass for a size of
    // 0.
    QCOMPARE(FileSql::ReadRecordSize(Connections().Item(dsn)->db(), file, Routine), std::optional<qint64>(expected));
    QCOMPARE(responder.Errors().size(), 0);
}

// The size is written into the statement without quotes, so text in its place could end the
// statement and start another. The four builders must throw before there is a text to run.
void tst_FileSql::aRecordSizeThatIsNoNumberIsNeverWritten()
{
    FileRecord::Values v = OddFile();
    v.recordSize = QStringLiteral("1); DELETE FROM KX_FIELD; --");
    // The column descriptions are written out here, so InsertFile() can be tested without opening
    // a catalog.
    const auto fields = FieldInfos{{"FILE_NAME", 10, 32}, {"OPEN_STRING", 10, 254}, {"RECORD_SIZE", 4, 10},
                                   {"FILE_ORGANISATION", 10, 16}, {"RECORD_TYPE", 10, 16}, {"REMARKS", 10, 254}};
    QVERIFY_THROWS_EXCEPTION(RuntimeError, FileSql::InsertFile(v, fields));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, FileSql::UpdateFile(v));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, FileSql::GridInsertFile(v));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, FileSql::GridUpdateFile(v, Odd));
}

// The catalog must come out unchanged in both modes, so the rename may not rely on a rollback
// alone to keep the file.
void tst_FileSql::failedGridRenameLosesNoFile_data()
{
    QTest::addColumn<bool>("transactions");
    QTest::newRow("in a transaction") << true;
    QTest::newRow("without transactions") << false;
}

void tst_FileSql::failedGridRenameLosesNoFile()
{
    QFETCH(bool, transactions);
    SetTransactions(transactions);
    QString path;
    const QString dsn = NewDataSource(&path);
    DirectCatalog direct(path);
    // Blocks the insert of CLIENT, the new name, so the rename of CUSTOMER breaks off partway.
    direct.ExecScript("CREATE TRIGGER BLOCK BEFORE INSERT ON KX_FILE WHEN NEW.FILE_NAME = 'CLIENT' "
                      "BEGIN SELECT RAISE(ABORT, 'blocked'); END;");
    // Taken after the trigger is in place, so a difference later on can come from the commit
    // alone.
    const QStringList before = direct.Dump();
    ScriptedResponder responder;
    // Queued before the commit, because the prompt comes up inside that call.
    responder.Answer(ErrorResponder::Ignore);

    FileRecord::Values row{QStringLiteral("CLIENT"), QString(), QStringLiteral("86"), QStringLiteral("INDEXED"),
                           QStringLiteral("FIXED"), QString()};
    QVERIFY(
        !FileSql::CommitGridRow(Connections().Item(dsn)->db(), dsn, row, QStringLiteral("CUSTOMER"), true, Routine));

    QCOMPARE(responder.Errors().size(), 1);
    // The prompt names the routine that ran the rename, not the one passed to CommitGridRow(), and
    // its additional text shows the insert that was blocked.
    QCOMPARE(responder.Errors().first().routine, QStringLiteral("modUpdate.UpdateFile"));
    QVERIFY(responder.Errors().first().additional.contains(QStringLiteral("INSERT INTO KX_FILE")));
    QCOMPARE(direct.Dump(), before);
}

// The delete of the file comes first and succeeds, then the trigger stops the delete of its
// fields. After Ignore the file row must be back, or its fields would be left without a file.
void tst_FileSql::fileAndFieldsGoTogether()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    DirectCatalog direct(path);
    direct.ExecScript("CREATE TRIGGER BLOCK BEFORE DELETE ON KX_FIELD WHEN OLD.FILE_NAME = 'O''BRIEN_LOG' "
                      "BEGIN SELECT RAISE(ABORT, 'blocked'); END;");
    const QStringList before = direct.Dump();
    ScriptedResponder responder;
    responder.Answer(ErrorResponder::Ignore);

    QVERIFY(!FileSql::Run(Connections().Item(dsn)->db(), FileSql::DeleteFile(QStringLiteral("O'BRIEN_LOG")),
                          QStringLiteral("frmFile.tbr_ButtonClick")));

    QCOMPARE(responder.Errors().size(), 1);
    // The second statement is the one reported, which shows that the first had already run when
    // the failure came.
    QCOMPARE(responder.Errors().first().additional,
             QStringLiteral("DELETE FROM KX_FIELD WHERE FILE_NAME = 'O''BRIEN_LOG'"));
    QCOMPARE(direct.Dump(), before);
}

KX_CORE_TEST_MAIN(tst_FileSql)
#include "tst_FileSql.moc"
