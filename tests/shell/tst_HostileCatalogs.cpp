/*
 * Writes awkward rows straight into test catalogs, then expands the explorer tree over them and
 * checks which nodes appear, which errors are reported and whether the data source still connects.
 * Rows go in through DirectCatalog, past the program, and are read back through the tree of a main
 * window that is new for each test. The name tests share the HOSTILE catalog, so they delete their
 * rows before they check the result; NEGATIVE and NOTYPES serve one test each, since those change
 * the type table. Errors meet a scripted responder, whose answer has to be queued before the tree
 * is expanded.
 */
#include "DirectCatalog.h"
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/Connections.h"
#include "core/dao/ProgramErrors.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/window/mdiMain.h"

#include <QTreeWidgetItem>

using namespace ShellTestSupport;
using namespace TreeTestSupport;

// Catalogs as other tools leave them: names the tree cannot key, names that
// spell other nodes' keys, bytes that are not UTF-8, type catalogs that fail.
class tst_HostileCatalogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void caseTwinIsSkippedAndTheLevelGoesOn_data();
    void caseTwinIsSkippedAndTheLevelGoesOn();
    void namesHoldingKeySeparatorsStayReachable();
    void bytesThatAreNotUtf8KeepTheirChildren();
    void negativeNumberInTheTypeCatalogConnects();
    void missingTypeCatalogLeavesTheSourceExpandable();

private:
    ExplorerTree *tree() const { return session_->Main().tvwExplorer(); }
    // The qualified name is needed: inside the class a plain Open would find this member, not the
    // helper.
    QTreeWidgetItem *Open(const QString &key) { return TreeTestSupport::Open(tree(), key); }
    QStringList Texts(const QTreeWidgetItem *node) const;

    QString path_;
    QString negativePath_;
    QString noTypesPath_;
    // Opened once for the whole class, unlike session_, so what a test writes through it outlives
    // that test.
    std::unique_ptr<DirectCatalog> direct_;
    std::unique_ptr<MainWindowSession> session_;
};

namespace {
const QString Source = QStringLiteral("HOSTILE");

// Puts the data source in front and leaves the joining to NodeKey::Build, so a test passes names
// as they are, even with ':' or '=' in them. Key({{"FI", Source}}) stands for the files folder of
// HOSTILE.
QString Key(const QList<NodeKey::Part> &parts)
{
    QList<NodeKey::Part> all{{"DSN", Source}};
    return NodeKey::Build(all + parts);
}
}

void tst_HostileCatalogs::initTestCase()
{
    path_ = TestFixture::AddDataSource(Source);
    direct_ = std::make_unique<DirectCatalog>(path_);
    negativePath_ = TestFixture::AddDataSource("NEGATIVE", TestFixture::Catalog::Fresh);
    noTypesPath_ = TestFixture::AddDataSource("NOTYPES", TestFixture::Catalog::Fresh);
}

void tst_HostileCatalogs::init()
{
    // Cleared first, so that the new window starts from empty settings.
    ClearSettings();
    session_ = std::make_unique<MainWindowSession>();
}

void tst_HostileCatalogs::cleanup()
{
    QCOMPARE(session_->Close(), 0);
    session_.reset();
}

QStringList tst_HostileCatalogs::Texts(const QTreeWidgetItem *node) const
{
    // Collects the shown text of the direct children, not their keys, so two nodes with different
    // keys can give the same string twice.
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

// Each level gets a twin of one of its names that differs only in letter
// case and sorts before another new row, "zz": the twin is reported once
// and skipped, and "zz" is still listed.
void tst_HostileCatalogs::caseTwinIsSkippedAndTheLevelGoesOn_data()
{
    // folder is the key of the level under test, rows adds the twin and zz, twin is the spelling
    // looked for afterwards, and undo deletes the two new rows by name. The undo must spare the
    // capital spellings, as later data rows open CUSTOMER, SALES and ORDERS again.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("twin");
    QTest::addColumn<QString>("undo");
    QTest::newRow("files") << Key({{"FI", Source}}) << "INSERT INTO KX_FILE (FILE_NAME) VALUES ('customer'), ('zz')"
                           << "customer" << "DELETE FROM KX_FILE WHERE FILE_NAME IN ('customer', 'zz')";
    QTest::newRow("fields") << Key({{"FI", Source}, {"fi", "CUSTOMER"}, {"FD", "CUSTOMER"}})
                            << "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET) VALUES "
                               "('CUSTOMER', 6, 'city', 0), ('CUSTOMER', 7, 'zz', 0)"
                            << "city" << "DELETE FROM KX_FIELD WHERE FIELD_NAME IN ('city', 'zz')";
    QTest::newRow("databases") << Key({{"DB", Source}}) << "INSERT INTO KX_DB (DATABASE_NAME) VALUES ('sales'), ('zz')"
                               << "sales" << "DELETE FROM KX_DB WHERE DATABASE_NAME IN ('sales', 'zz')";
    QTest::newRow("tables") << Key({{"DB", Source}, {"db", "SALES"}, {"TA", "SALES"}})
                            << "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('SALES', 'orders'), "
                               "('SALES', 'zz')"
                            << "orders" << "DELETE FROM KX_TABLE WHERE TABLE_NAME IN ('orders', 'zz')";
    // The new column is cust_no but the spelling looked for is CUST_NO, so the spelling check at
    // the end is met as soon as the level listed CUST_NO before.
    QTest::newRow("columns") << Key({{"DB", Source}, {"db", "SALES"}, {"TA", "SALES"}, {"ta", "CUSTOMERS"},
                                     {"CO", "CUSTOMERS"}})
                             << "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, "
                                "COLUMN_TYPE) VALUES ('SALES', 'CUSTOMERS', 0, 'cust_no', 0), "
                                "('SALES', 'CUSTOMERS', 9, 'zz', 0)"
                             << "CUST_NO" << "DELETE FROM KX_COLUMN WHERE COLUMN_NAME IN ('cust_no', 'zz')";
    QTest::newRow("users") << Key({{"US", Source}}) << "INSERT INTO KX_USER (USER_NAME) VALUES ('admin'), ('zz')"
                           << "admin" << "DELETE FROM KX_USER WHERE USER_NAME IN ('admin', 'zz')";
    QTest::newRow("database privileges")
        << Key({{"DB", Source}, {"db", "SALES"}, {"DBPRV", "SALES"}})
        << "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME) VALUES ('admin', 'SALES'), ('zz', 'SALES')" << "admin" << "DELETE FROM KX_DBPRV WHERE USER_NAME IN ('admin', 'zz')";
    QTest::newRow("table privileges")
        << Key({{"DB", Source}, {"db", "SALES"}, {"TA", "SALES"}, {"ta", "ORDERS"}, {"TBLPRV", "ORDERS"}})
        << "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) VALUES ('SALES', 'ORDERS', 'clerk'), "
           "('SALES', 'ORDERS', 'zz')"
        << "clerk" << "DELETE FROM KX_TBLPRV WHERE USER_NAME IN ('clerk', 'zz')";
}

void tst_HostileCatalogs::caseTwinIsSkippedAndTheLevelGoesOn()
{
    QFETCH(QString, folder);
    QFETCH(QString, rows);
    QFETCH(QString, twin);
    QFETCH(QString, undo);
    // Opening the folder reads it once before the new rows exist, which gives the list to compare
    // with.
    QTreeWidgetItem *node = Open(folder);
    QVERIFY(node);
    const QStringList before = Texts(node);
    // A zz here would be left over from an earlier data row, and the later check for it would
    // prove nothing.
    QVERIFY(!before.contains("zz"));

    direct_->Exec(rows);
    // The duplicate is reported in the middle of the expansion, so the answer has to be waiting by
    // then.
    session_->responder.Answer(ErrorResponder::Ignore);
    // The folder is open already; this call has to list the level afresh for zz to turn up.
    tree()->SetExpanded(node, true);
    // Undone before the checks, because a failed QCOMPARE leaves the function at once and would
    // leave the rows to the next test.
    direct_->Exec(undo);

    QCOMPARE(session_->responder.Errors().size(), 1);
    QCOMPARE(session_->responder.Errors().first().routine, "CNodes.Add");
    const QStringList after = Texts(node);
    // Two rows came in and one is skipped: a level of 5 names now has 7 rows and must show 6.
    QCOMPARE(after.size(), before.size() + 1);
    QVERIFY(after.contains("zz"));
    // Fails if the twin's spelling is new to the level, that is, if it was added beside the old
    // one or in its place.
    QVERIFY(before.contains(twin) || !after.contains(twin));
    QVERIFY(tree()->isEnabled());
}

// A name that spells another node's key takes a key of its own, and the
// object whose key it spells keeps its folder and children.
void tst_HostileCatalogs::namesHoldingKeySeparatorsStayReachable()
{
    // Pasted unescaped after fi=, the file name ORDFILE:FD=ORDFILE would read as the fields folder
    // of ORDFILE, and SHOP:TA=SHOP after db= as the tables folder of SHOP. A doubled backslash in
    // the C++ text is one in the catalog, so the last file's name is a single backslash.
    direct_->ExecScript("INSERT INTO KX_FILE (FILE_NAME) VALUES ('ORDFILE'), ('ORDFILE:FD=ORDFILE'), ('A\\B=C:'),"
                        " ('\\');"
                        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET) VALUES"
                        " ('ORDFILE', 1, 'REAL_FIELD', 0), ('A\\B=C:', 1, 'X:Y', 0);"
                        "INSERT INTO KX_DB (DATABASE_NAME) VALUES ('SHOP'), ('SHOP:TA=SHOP');"
                        "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('SHOP', 'REAL_TABLE');");
    // The four folders are read while the rows exist; their nodes keep the children after the rows
    // are deleted below.
    QTreeWidgetItem *files = Open(Key({{"FI", Source}}));
    QTreeWidgetItem *fields = Open(Key({{"FI", Source}, {"fi", "ORDFILE"}, {"FD", "ORDFILE"}}));
    QTreeWidgetItem *odd = Open(Key({{"FI", Source}, {"fi", "A\\B=C:"}, {"FD", "A\\B=C:"}}));
    QTreeWidgetItem *tables = Open(Key({{"DB", Source}, {"db", "SHOP"}, {"TA", "SHOP"}}));
    direct_->ExecScript("DELETE FROM KX_FILE WHERE FILE_NAME IN ('ORDFILE', 'ORDFILE:FD=ORDFILE', 'A\\B=C:', '\\');"
                        "DELETE FROM KX_FIELD WHERE FIELD_NAME IN ('REAL_FIELD', 'X:Y');"
                        "DELETE FROM KX_DB WHERE DATABASE_NAME LIKE 'SHOP%';"
                        "DELETE FROM KX_TABLE WHERE TABLE_NAME = 'REAL_TABLE';");

    // Texts reads through these pointers, so a null one has to stop the test here.
    QVERIFY(files && fields && odd && tables);
    for (const QString name : {"ORDFILE", "ORDFILE:FD=ORDFILE", "A\\B=C:", "\\"})
        QVERIFY2(Texts(files).contains(name), qPrintable(name));
    // The one real child shows that the look-alike name did not take over this folder.
    QCOMPARE(Texts(fields), QStringList{"REAL_FIELD"});
    QCOMPARE(Texts(odd), QStringList{"X:Y"});
    QCOMPARE(Texts(tables), QStringList{"REAL_TABLE"});
    // A clash of keys would have been reported as an error, as it is in the twin test.
    QCOMPARE(session_->responder.Errors().size(), 0);
}

// Names written in a single-byte code page, and one holding a NUL (stored
// as bytes, since the driver cuts stored text at a NUL), find their own
// children; two such names stay two nodes; the screen shows the
// replacement character where a byte is not text.
void tst_HostileCatalogs::bytesThatAreNotUtf8KeepTheirChildren()
{
    // F\xC9LE, F\xC8LE, N\0L, D\xC9B, T\xC9, C\xC9, U\xC9
    direct_->ExecScript(
        "INSERT INTO KX_FILE (FILE_NAME) VALUES (CAST(x'46C94C45' AS TEXT)), (CAST(x'46C84C45' AS TEXT)),"
        " (x'4E004C');"
        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET) VALUES"
        " (CAST(x'46C94C45' AS TEXT), 1, 'ONE', 0), (CAST(x'46C84C45' AS TEXT), 1, 'OTHER', 0),"
        " (x'4E004C', 1, 'NUL', 0);"
        "INSERT INTO KX_DB (DATABASE_NAME) VALUES (CAST(x'44C942' AS TEXT));"
        "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES (CAST(x'44C942' AS TEXT), CAST(x'54C9' AS TEXT));"
        "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, COLUMN_TYPE) VALUES"
        " (CAST(x'44C942' AS TEXT), CAST(x'54C9' AS TEXT), 1, CAST(x'43C9' AS TEXT), 0);"
        "INSERT INTO KX_USER (USER_NAME) VALUES (CAST(x'55C9' AS TEXT));"
        "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) VALUES"
        " (CAST(x'44C942' AS TEXT), CAST(x'54C9' AS TEXT), CAST(x'55C9' AS TEXT));");
    // A byte that is not text is held in the key as 0xDC00 plus the byte: C9 becomes U+DCC9 and C8
    // becomes U+DCC8. Valid UTF-8 cannot yield a lone surrogate, so it cannot be mistaken for a
    // real character.
    const QString e9 = QString(QChar(0xDCC9));
    const QString e8 = QString(QChar(0xDCC8));
    // Three characters with the NUL in the middle, matching the bytes 4E 00 4C.
    const QString nul = QStringLiteral("N") + QChar(0) + QStringLiteral("L");
    const QString db = "D" + e9 + "B", table = "T" + e9;
    QTreeWidgetItem *files = Open(Key({{"FI", Source}}));
    QTreeWidgetItem *one = Open(Key({{"FI", Source}, {"fi", "F" + e9 + "LE"}, {"FD", "F" + e9 + "LE"}}));
    QTreeWidgetItem *other = Open(Key({{"FI", Source}, {"fi", "F" + e8 + "LE"}, {"FD", "F" + e8 + "LE"}}));
    QTreeWidgetItem *withNul = Open(Key({{"FI", Source}, {"fi", nul}, {"FD", nul}}));
    // Two names on this path hold an odd byte, so both the database and the table must be found by
    // it.
    QTreeWidgetItem *columns = Open(Key({{"DB", Source}, {"db", db}, {"TA", db}, {"ta", table}, {"CO", table}}));
    QTreeWidgetItem *privileges =
        Open(Key({{"DB", Source}, {"db", db}, {"TA", db}, {"ta", table}, {"TBLPRV", table}}));
    QTreeWidgetItem *users = Open(Key({{"US", Source}}));
    // The odd names are written in the form they were inserted with, CAST for the text ones and
    // plain bytes for the one with a NUL, so that the comparison finds them.
    direct_->ExecScript("DELETE FROM KX_FILE WHERE FILE_NAME IN (CAST(x'46C94C45' AS TEXT), CAST(x'46C84C45' AS TEXT),"
                        " x'4E004C');"
                        "DELETE FROM KX_FIELD WHERE FIELD_NAME IN ('ONE', 'OTHER', 'NUL');"
                        "DELETE FROM KX_DB WHERE DATABASE_NAME = CAST(x'44C942' AS TEXT);"
                        "DELETE FROM KX_TABLE WHERE TABLE_NAME = CAST(x'54C9' AS TEXT);"
                        "DELETE FROM KX_COLUMN WHERE COLUMN_NAME = CAST(x'43C9' AS TEXT);"
                        "DELETE FROM KX_USER WHERE USER_NAME = CAST(x'55C9' AS TEXT);"
                        "DELETE FROM KX_TBLPRV WHERE USER_NAME = CAST(x'55C9' AS TEXT);");

    QVERIFY(files);
    // Prints the files that were listed, so a failure shows how the name was read.
    QVERIFY2(one, qPrintable(Texts(files).join(",")));
    QVERIFY(other);
    QVERIFY(withNul);
    QVERIFY(columns);
    QVERIFY(privileges);
    QVERIFY(users);
    QCOMPARE(Texts(one), QStringList{"ONE"});
    QCOMPARE(Texts(other), QStringList{"OTHER"});
    QCOMPARE(Texts(withNul), QStringList{"NUL"});
    // Shown text and key differ: the key has U+DCC9 where the screen has U+FFFD.
    QCOMPARE(Texts(columns), QStringList{QStringLiteral("C\uFFFD")});
    QCOMPARE(Texts(privileges), QStringList{QStringLiteral("U\uFFFD")});
    QVERIFY(Texts(files).contains(QStringLiteral("F\uFFFDLE")));
    // Both names look the same on screen, so the count of 2 tells that neither was dropped as a
    // duplicate.
    QCOMPARE(Texts(files).count(QStringLiteral("F\uFFFDLE")), 2);
    QVERIFY(Texts(users).contains(QStringLiteral("U\uFFFD")));
    QCOMPARE(session_->responder.Errors().size(), 0);
}

// A negative number is a number: the data source opens.
void tst_HostileCatalogs::negativeNumberInTheTypeCatalogConnects()
{
    // The temporary object is gone at the end of this statement, before the tree opens the same
    // catalog.
    DirectCatalog(negativePath_).Exec("UPDATE KX_SQLDT SET PRECISION = -1, RADIX = NULL");
    QTreeWidgetItem *source = tree()->Node(NodeKey::DataSource("NEGATIVE"));
    tree()->SetExpanded(source, true);
    QCOMPARE(ExplorerTree::Image(source), "Datasource");
    QVERIFY(Connections().Exists("NEGATIVE"));
    // The folders directly under a connected source: FI, DB and US.
    QCOMPARE(source->childCount(), 3);
}

// A type catalog that cannot be read is reported with its table; the data
// source stays unconnected and can be expanded again, which tries again.
void tst_HostileCatalogs::missingTypeCatalogLeavesTheSourceExpandable()
{
    DirectCatalog(noTypesPath_).Exec("ALTER TABLE KX_SQLDT RENAME TO KX_SQLDT_GONE");
    QTreeWidgetItem *source = tree()->Node(NodeKey::DataSource("NOTYPES"));
    // Errors pile up in the responder, so there is 1 after the first attempt and 2 after the
    // second. A count still at 1 would mean that the second expansion did not try again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        session_->responder.Answer(ErrorResponder::Ignore);
        tree()->SetExpanded(source, true);
        QCOMPARE(session_->responder.Errors().size(), attempt);
        const auto &shown = session_->responder.Errors().last();
        // The table may be named in either text, so both are searched.
        QVERIFY2((shown.additional + shown.description).contains("KX_SQLDT"),
                 qPrintable(shown.additional + " / " + shown.description));
        QVERIFY(!Connections().Exists("NOTYPES"));
        QCOMPARE(ExplorerTree::Image(source), "DSN Ghost");
        // Closed again with its placeholder child, the node can still be expanded; with no child
        // there would be nothing to expand.
        QVERIFY(!source->isExpanded());
        QCOMPARE(source->childCount(), 1);
        QVERIFY(IsPlaceholder(source->child(0)));
        QVERIFY(tree()->isEnabled());
    }
    DirectCatalog(noTypesPath_).Exec("ALTER TABLE KX_SQLDT_GONE RENAME TO KX_SQLDT");
    // With the table back under its name the same node connects. No answer is queued, as no error
    // is expected.
    tree()->SetExpanded(source, true);
    QCOMPARE(ExplorerTree::Image(source), "Datasource");
}

KX_TEST_MAIN(tst_HostileCatalogs)
#include "tst_HostileCatalogs.moc"
