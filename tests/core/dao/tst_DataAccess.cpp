#include "CoreTestMain.h"
#include "DirectCatalog.h"

#include "core/dao/DBEngine.h"
#include "core/dao/FieldType.h"
#include "core/dao/RuntimeError.h"
#include "core/dao/Workspace.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

class tst_DataAccess : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void snapshotKeepsItsRows();
    void fieldTypesMatchTheSchema_data();
    void fieldTypesMatchTheSchema();
    void nullIsNotEmpty();
    void failureCarriesTheDriversErrors();
    void textRoundTripsAsUtf8_data();
    void textRoundTripsAsUtf8();
    void connectStringOfTheProgram();
    void onlyTheDriversDataSourcesAreDescribedAsSuch();

private:
    Workspace workspace_{QStringLiteral("Tolvaris Administrator")};
    std::unique_ptr<Database> db_;
    QString path_;
};

void tst_DataAccess::initTestCase()
{
    path_ = TestFixture::AddDataSource(QStringLiteral("DEMO"));
    TestFixture::AddDataSource(QStringLiteral("OTHER"), TestFixture::Catalog::Fresh, QStringLiteral("SQLite3"));
    db_ = workspace_.OpenDatabase(QStringLiteral("ODBC;DSN=DEMO;DATABASE=PUBS"));
    QCOMPARE(db_->Name(), QStringLiteral("DEMO"));
}

void tst_DataAccess::snapshotKeepsItsRows()
{
    DirectCatalog direct(path_);
    direct.Exec("CREATE TABLE SCRATCH (NAME VARCHAR(10)); INSERT INTO SCRATCH VALUES ('A'), ('B'), ('C');");
    Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT NAME FROM SCRATCH ORDER BY NAME"));
    direct.Exec("DELETE FROM SCRATCH");
    QStringList seen;
    for (; !rs.EOF_(); rs.MoveNext())
        seen << rs.Fields(QStringLiteral("name")).Text();
    QCOMPARE(seen, QStringList({"A", "B", "C"}));
    QCOMPARE(rs.RecordCount(), 3);
    QVERIFY(db_->OpenRecordset(QStringLiteral("SELECT NAME FROM SCRATCH")).EOF_());
    direct.Exec("DROP TABLE SCRATCH");
}

void tst_DataAccess::fieldTypesMatchTheSchema_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");

    // Read what data/schema.sql declares, column by column.
    QFile schema(qEnvironmentVariable("KX_DATA_DIR") + "/schema.sql");
    QVERIFY(schema.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(schema.readAll());
    const QRegularExpression tableExpr(R"(CREATE TABLE (\w+) \((.*?)\n\);)",
                                       QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression columnExpr(R"(^\s+(\w+) (VARCHAR\((\d+)\)|INTEGER|SMALLINT))",
                                        QRegularExpression::MultilineOption);
    int tables = 0;
    for (auto table = tableExpr.globalMatch(text); table.hasNext();) {
        const auto t = table.next();
        ++tables;
        for (auto column = columnExpr.globalMatch(t.captured(2)); column.hasNext();) {
            const auto c = column.next();
            const QString declared = c.captured(2);
            int type = FieldType::Text;
            int size = c.captured(3).toInt();
            if (declared == "INTEGER")
                type = FieldType::Long;
            else if (declared == "SMALLINT")
                type = FieldType::Integer;
            if (!declared.startsWith("VARCHAR"))
                size = -1;
            QTest::addRow("%s.%s", qPrintable(t.captured(1)), qPrintable(c.captured(1)))
                << t.captured(1) << c.captured(1) << type << size;
        }
    }
    QCOMPARE(tables, 11);
}

void tst_DataAccess::fieldTypesMatchTheSchema()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, type);
    QFETCH(int, size);
    Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE 1=0").arg(column, table));
    QVERIFY(rs.EOF_());
    const Field field = rs.Fields(column);
    QCOMPARE(field.Type(), type);
    if (size >= 0)
        QCOMPARE(field.Size(), size);
}

void tst_DataAccess::nullIsNotEmpty()
{
    db_->Execute(QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('NULLY', NULL, '')"));
    Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT USER_PASSWORD, REMARKS FROM KX_USER WHERE USER_NAME = 'NULLY'"));
    QVERIFY(!rs.EOF_());
    QVERIFY(rs.Fields(QStringLiteral("USER_PASSWORD")).IsNull());
    QCOMPARE(rs.Fields(QStringLiteral("USER_PASSWORD")).Text(), QString());
    QVERIFY(!rs.Fields(QStringLiteral("REMARKS")).IsNull());
    QCOMPARE(rs.Fields(QStringLiteral("REMARKS")).Value().toString(), QString());
    db_->Execute(QStringLiteral("DELETE FROM KX_USER WHERE USER_NAME = 'NULLY'"));
}

void tst_DataAccess::failureCarriesTheDriversErrors()
{
    try {
        db_->Execute(QStringLiteral("INSERT INTO KX_NO_SUCH_TABLE VALUES (1)"));
        QFAIL("the statement should have failed");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), DaoErrorNumber::OdbcCallFailed);
        QVERIFY(error.Errors().size() >= 2);
        QVERIFY2(error.Errors().first().Description.contains("no such table"),
                 qPrintable(error.Errors().first().Description));
        QCOMPARE(error.Errors().last().Number, DaoErrorNumber::OdbcCallFailed);
        QCOMPARE(DBEngine::Errors().size(), error.Errors().size());
    }
    db_->OpenRecordset(QStringLiteral("SELECT DATABASE_NAME FROM KX_DB"));
    QVERIFY(DBEngine::Errors().isEmpty());

    // A statement that touches no row is no failure.
    db_->Execute(QStringLiteral("DELETE FROM KX_USER WHERE USER_NAME = 'NOBODY'"));
    QVERIFY(DBEngine::Errors().isEmpty());
}

void tst_DataAccess::textRoundTripsAsUtf8_data()
{
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("expected");
    QTest::newRow("apostrophe") << "O''BRIEN" << "O'BRIEN";
    QTest::newRow("letters beyond ASCII") << "Zürich€ Straße" << "Zürich€ Straße";
}

void tst_DataAccess::textRoundTripsAsUtf8()
{
    QFETCH(QString, literal);
    QFETCH(QString, expected);
    db_->Execute(QStringLiteral("INSERT INTO KX_USER VALUES ('ROUNDTRIP', '', '%1')").arg(literal));
    Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT REMARKS FROM KX_USER WHERE USER_NAME = 'ROUNDTRIP'"));
    QCOMPARE(rs.Fields(QStringLiteral("REMARKS")).Text(), expected);
    DirectCatalog direct(path_);
    QCOMPARE(direct.Bytes("SELECT REMARKS FROM KX_USER WHERE USER_NAME = 'ROUNDTRIP'"), expected.toUtf8());
    db_->Execute(QStringLiteral("DELETE FROM KX_USER WHERE USER_NAME = 'ROUNDTRIP'"));
}

void tst_DataAccess::connectStringOfTheProgram()
{
    // The driver must not take DATABASE=PUBS for a file to create here.
    QTemporaryDir empty;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(empty.path()));
    auto db = workspace_.OpenDatabase(QStringLiteral("ODBC;DSN=DEMO;DATABASE=PUBS"));
    Recordset rs = db->OpenRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM KX_DB"));
    QCOMPARE(rs.Fields(QStringLiteral("N")).Text(), QStringLiteral("4"));
    db->Close();
    QDir::setCurrent(previous);
    QCOMPARE(QDir(empty.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void tst_DataAccess::onlyTheDriversDataSourcesAreDescribedAsSuch()
{
    QStringList ours;
    for (const Workspace::DataSource &source : workspace_.DataSources()) {
        if (source.description == QLatin1String("Tolvaris ODBC"))
            ours << source.name;
    }
    QCOMPARE(ours, QStringList({"DEMO"}));

    try {
        workspace_.OpenDatabase(QStringLiteral("ODBC;DSN=NO_SUCH_SOURCE;DATABASE=PUBS"));
        QFAIL("connecting to a missing data source should fail");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), DaoErrorNumber::OdbcCallFailed);
        QVERIFY(!DBEngine::Errors().isEmpty());
    }
}

KX_CORE_TEST_MAIN(tst_DataAccess)
#include "tst_DataAccess.moc"
