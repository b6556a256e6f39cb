#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "NamesWithoutCase.h"

#include "core/Connections.h"
#include "core/TextEquality.h"

// How a data source's "=" compares names, as the program learns it when it
// connects, and as it then compares texts in memory: as the data source
// itself does.
class tst_TextEquality : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Connections().Clear(); }
    void aConnectionLearnsHowItsEqualsCompares_data();
    void aConnectionLearnsHowItsEqualsCompares();
    void textsCompareAsTheDataSourceCompares_data();
    void textsCompareAsTheDataSourceCompares();
};

namespace {

int counter = 0;

}

void tst_TextEquality::aConnectionLearnsHowItsEqualsCompares_data()
{
    QTest::addColumn<bool>("withoutCase");
    QTest::addColumn<QString>("users");
    QTest::addColumn<bool>("ignoresCase");
    QTest::newRow("names compared as they are") << false << "" << false;
    QTest::newRow("names compared without case") << true << "" << true;
    QTest::newRow("ADMIN stored in other capitals, without case") << true << "UPDATE KX_USER SET USER_NAME = 'Admin'"
                                                                   << true;
    // The name sought is stored as it is sought: a data source that tells
    // cases apart finds it too.
    QTest::newRow("admin stored as sought, names as they are")
        << false << "UPDATE KX_USER SET USER_NAME = 'admin'" << false;
    QTest::newRow("admin stored as sought, without case") << true << "UPDATE KX_USER SET USER_NAME = 'admin'"
                                                          << false;
    QTest::newRow("admin beside ADMIN, without case")
        << true << "INSERT INTO KX_USER (USER_NAME) VALUES ('admin')" << true;
    // Nothing to learn it by: as the data source did before.
    QTest::newRow("no ADMIN, without case") << true << "DELETE FROM KX_USER" << false;
    QTest::newRow("no catalog") << false << "DROP TABLE KX_USER" << false;
}

void tst_TextEquality::aConnectionLearnsHowItsEqualsCompares()
{
    QFETCH(bool, withoutCase);
    QFETCH(QString, users);
    QFETCH(bool, ignoresCase);
    const QString dsn = QStringLiteral("EQUALITY%1").arg(++counter);
    const QString path = TestFixture::AddDataSource(dsn, TestFixture::Catalog::Fresh);
    if (withoutCase)
        NamesWithoutCase::Make(path, NamesWithoutCase::Keys::Dropped);
    if (!users.isEmpty())
        DirectCatalog(path).ExecScript(users);
    CConnection *connection = Connections().Item(dsn);
    QVERIFY(connection);
    QCOMPARE(connection->Equality().IgnoresCase(), ignoresCase);
}

void tst_TextEquality::textsCompareAsTheDataSourceCompares_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("the same") << "ORDERS" << "ORDERS";
    QTest::newRow("other capitals") << "ORDERS" << "Orders";
    QTest::newRow("digits and marks") << "T_0'1" << "t_0'1";
    QTest::newRow("other letters") << "ORDERS" << "ORDERT";
    QTest::newRow("longer") << "ORDERS" << "ORDERS2";
    QTest::newRow("a letter past ASCII") << "MÜNCHEN" << "münchen";
    QTest::newRow("past ASCII, the same") << "MÜNCHEN" << "mÜnchen";
    QTest::newRow("sharp s") << "STRASSE" << "straße";
    QTest::newRow("letters beside the ASCII ones") << "A[" << "a{";
    QTest::newRow("empty") << "" << "";
}

// The texts compare in memory as SQLite's "=" compares them, for a column
// as it is and for one declared NOCASE, and their keys agree with it.
void tst_TextEquality::textsCompareAsTheDataSourceCompares()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    const QString dsn = QStringLiteral("EQUALITY%1").arg(++counter);
    DirectCatalog direct(TestFixture::AddDataSource(dsn, TestFixture::Catalog::Empty));
    const auto literal = [](QString text) { return "'" + text.replace("'", "''") + "'"; };
    direct.ExecScript("CREATE TABLE T (AS_IS VARCHAR(32), NOCASE VARCHAR(32) COLLATE NOCASE);"
                      "INSERT INTO T VALUES (" + literal(a) + ", " + literal(a) + ");");
    const auto found = [&](const QString &column) {
        return direct.Value("SELECT COUNT(*) FROM T WHERE " + column + " = " + literal(b)) == "1";
    };
    for (const TextEquality equality : {TextEquality(), TextEquality::IgnoringCase()}) {
        const bool equal = found(equality.IgnoresCase() ? "NOCASE" : "AS_IS");
        QCOMPARE(equality.Equal(a, b), equal);
        QCOMPARE(equality.Equal(b, a), equal);
        QCOMPARE(equality.Key(a) == equality.Key(b), equal);
        QString keyA, keyB;
        equality.AppendKey(keyA, a);
        equality.AppendKey(keyB, b);
        QCOMPARE(keyA == keyB, equal);
    }
}

KX_CORE_TEST_MAIN(tst_TextEquality)
#include "tst_TextEquality.moc"
