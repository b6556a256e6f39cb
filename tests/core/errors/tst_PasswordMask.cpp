#include "CoreTestMain.h"

#include "core/errors/PasswordMask.h"

class tst_PasswordMask : public QObject {
    Q_OBJECT
private slots:
    void masked_data();
    void masked();
    void noFormLeaksThePassword_data();
    void noFormLeaksThePassword();
    void rememberedValuesAreMaskedAnywhere();
    void otherTextStaysAsItIs_data();
    void otherTextStaysAsItIs();
};

void tst_PasswordMask::masked_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    QTest::newRow("user insert")
        << "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('BOB', 'SECRET', 'it''s, (odd)')"
        << "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('BOB', '********', 'it''s, (odd)')";
    QTest::newRow("privilege insert, quotes, commas and parentheses in the values")
        << "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, DATABASE_USERNAME, DATABASE_PASSWORD, ALLOW_SELECT, "
           "REMARKS) VALUES ('B,(O)B', 'PUBS', 'dbo', 'S3,C''R)ET', 01, 'x')"
        << "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, DATABASE_USERNAME, DATABASE_PASSWORD, ALLOW_SELECT, "
           "REMARKS) VALUES ('B,(O)B', 'PUBS', 'dbo', '********', 01, 'x')";
    QTest::newRow("column list in another order")
        << "INSERT INTO KX_USER (USER_PASSWORD, USER_NAME) VALUES ('SECRET','BOB')"
        << "INSERT INTO KX_USER (USER_PASSWORD, USER_NAME) VALUES ('********','BOB')";
    QTest::newRow("no column list: the table's own order")
        << "INSERT INTO KX_DBPRV VALUES ('BOB', 'PUBS', 'dbo', 'SECRET', 1, 1, 1, 1, 'LOW', '')"
        << "INSERT INTO KX_DBPRV VALUES ('BOB', 'PUBS', 'dbo', '********', 1, 1, 1, 1, 'LOW', '')";
    QTest::newRow("several rows") << "INSERT INTO KX_USER VALUES ('A', 'ONE', ''), ('B', 'TWO', '')"
                                  << "INSERT INTO KX_USER VALUES ('A', '********', ''), ('B', '********', '')";
    QTest::newRow("set clause")
        << "UPDATE KX_USER SET USER_PASSWORD = 'SECRET', REMARKS = 'x' WHERE USER_NAME = 'BOB'"
        << "UPDATE KX_USER SET USER_PASSWORD = '********', REMARKS = 'x' WHERE USER_NAME = 'BOB'";
    QTest::newRow("set clause without spaces, apostrophe in the password")
        << "UPDATE KX_DBPRV SET DATABASE_PASSWORD='A''B' WHERE USER_NAME='BOB'"
        << "UPDATE KX_DBPRV SET DATABASE_PASSWORD='********' WHERE USER_NAME='BOB'";
    QTest::newRow("lower case") << "insert into kx_user (user_name, user_password) values ('a', 'b')"
                                << "insert into kx_user (user_name, user_password) values ('a', '********')";
    QTest::newRow("empty password stays empty")
        << "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('BOB', '', '')"
        << "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('BOB', '', '')";
    QTest::newRow("statements joined by line breaks")
        << "SELECT * FROM KX_USER WHERE USER_NAME = 'BOB'\r\nINSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) "
           "VALUES ('ANN', 'PW1', '')\r\nDELETE FROM KX_USER WHERE USER_NAME = 'BOB'"
        << "SELECT * FROM KX_USER WHERE USER_NAME = 'BOB'\r\nINSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) "
           "VALUES ('ANN', '********', '')\r\nDELETE FROM KX_USER WHERE USER_NAME = 'BOB'";
    QTest::newRow("other tables untouched")
        << "INSERT INTO KX_FILE (FILE_NAME, REMARKS) VALUES ('PASSWORD', 'USER_PASSWORD')"
        << "INSERT INTO KX_FILE (FILE_NAME, REMARKS) VALUES ('PASSWORD', 'USER_PASSWORD')";
    QTest::newRow("None") << "None" << "None";
}

void tst_PasswordMask::masked()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(MaskPasswords(sql), expected);
}

// Each row: a text a statement, a driver message or a catalog line may show,
// and the failing statement whose values the message may echo. The secret
// is "Sw0rdFish" unless the row says otherwise; none of it may remain.
void tst_PasswordMask::noFormLeaksThePassword_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("secrets");
    const QStringList fish{"Sw0rdFish"};
    const auto row = [&](const char *name, const QString &text, const QStringList &secrets = {"Sw0rdFish"},
                         const QString &statement = {}) {
        QTest::newRow(name) << text << statement << secrets;
    };
    row("double-quoted column", "UPDATE KX_USER SET \"USER_PASSWORD\" = 'Sw0rdFish' WHERE USER_NAME = 'BOB'");
    row("bracketed column", "UPDATE KX_USER SET [USER_PASSWORD] = 'Sw0rdFish' WHERE USER_NAME = 'BOB'");
    row("back-quoted column", "UPDATE KX_USER SET `USER_PASSWORD` = 'Sw0rdFish'");
    row("not equal", "SELECT * FROM KX_USER WHERE USER_PASSWORD <> 'Sw0rdFish'");
    row("bang equal", "SELECT * FROM KX_USER WHERE USER_PASSWORD != 'Sw0rdFish'");
    row("double equal", "SELECT * FROM KX_USER WHERE USER_PASSWORD == 'Sw0rdFish'");
    row("like", "SELECT * FROM KX_USER WHERE USER_PASSWORD LIKE 'Sw0rdFish%'");
    row("not like", "SELECT * FROM KX_USER WHERE USER_PASSWORD NOT LIKE 'Sw0rdFish'");
    row("in list", "SELECT * FROM KX_USER WHERE USER_PASSWORD IN ('Sw0rdFish', 'Tr0ut')", {"Sw0rdFish", "Tr0ut"});
    row("not in list", "DELETE FROM KX_DBPRV WHERE DATABASE_PASSWORD NOT IN ('Sw0rdFish')");
    row("reversed compare", "SELECT * FROM KX_USER WHERE 'Sw0rdFish' = USER_PASSWORD");
    row("reversed, quoted and qualified", "SELECT * FROM KX_USER WHERE 'Sw0rdFish' = \"KX_USER\".\"USER_PASSWORD\"");
    row("qualified by the table", "UPDATE KX_USER SET KX_USER.USER_PASSWORD = 'Sw0rdFish'");
    row("qualified by the schema", "UPDATE main.KX_USER SET main.KX_USER.USER_PASSWORD='Sw0rdFish'");
    row("schema-qualified table, no columns", "INSERT INTO main.KX_USER VALUES ('BOB', 'Sw0rdFish', '')");
    row("insert from a select",
        "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) SELECT 'BOB', 'Sw0rdFish', 'x'");
    row("insert from a select with a source table",
        "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_PASSWORD) SELECT USER_NAME, 'Sw0rdFish' FROM KX_USER");
    row("replace into", "REPLACE INTO KX_USER (USER_NAME, USER_PASSWORD) VALUES ('BOB', 'Sw0rdFish')");
    row("insert or replace", "INSERT OR REPLACE INTO KX_USER VALUES ('BOB', 'Sw0rdFish', '')");
    row("quoted column list", "INSERT INTO \"KX_USER\" (\"USER_NAME\", \"USER_PASSWORD\") VALUES ('BOB', 'Sw0rdFish')");
    row("bracketed column list", "INSERT INTO [KX_USER] ([USER_NAME], [USER_PASSWORD]) VALUES ('BOB', 'Sw0rdFish')");
    row("lower case everywhere", "update kx_user set user_password = 'sw0rdfish' where user_name = 'bob'", {"sw0rdfish"});
    row("apostrophe in the password", "UPDATE KX_USER SET USER_PASSWORD = 'Sw0rd''Fish'", {"Sw0rd'Fish", "Sw0rd''Fish"});
    row("concatenation", "UPDATE KX_USER SET USER_PASSWORD = 'Sw0' || 'rdF' || 'ish'", {"Sw0", "rdF", "ish"});
    row("hex literal", "UPDATE KX_USER SET USER_PASSWORD = X'5377307264'", {"5377307264"});
    row("number", "UPDATE KX_USER SET USER_PASSWORD = 20260101", {"20260101"});
    row("bare word", "UPDATE KX_USER SET USER_PASSWORD = Sw0rdFish");
    row("function call", "UPDATE KX_USER SET USER_PASSWORD = lower('Sw0rdFish')");
    row("block comment before the operator", "UPDATE KX_USER SET USER_PASSWORD /* new */ = 'Sw0rdFish'");
    row("line comment before the operator", "UPDATE KX_USER SET USER_PASSWORD -- new\n = 'Sw0rdFish'");
    row("row assignment", "UPDATE KX_USER SET (REMARKS, USER_PASSWORD) = ('x', 'Sw0rdFish')");
    row("row assignment, password first", "UPDATE KX_DBPRV SET (DATABASE_PASSWORD, REMARKS) = ('Sw0rdFish', 'x')");
    row("case expression", "UPDATE KX_USER SET USER_PASSWORD = CASE WHEN 1 THEN 'Sw0rdFish' ELSE '' END");
    row("several rows", "INSERT INTO KX_USER VALUES ('A', 'Sw0rdFish', ''), ('B', 'Tr0ut', '')", {"Sw0rdFish", "Tr0ut"});
    row("driver message echoing the value", "[SQLite]no such column: Sw0rdFish (1)", fish,
        "UPDATE KX_USER SET USER_PASSWORD = Sw0rdFish WHERE USER_NAME = 'BOB'");
    row("driver message quoting the value", "near \"'Sw0rdFish'\": syntax error", fish,
        "INSERT INTO KX_USER VALUES ('BOB', 'Sw0rdFish', '') x");
    row("connect string", "INSERT INTO KX_DB (DATABASE_NAME, CONNECT_STRING) VALUES ('PUBS', 'DSN=P;UID=sa;PWD=Sw0rdFish;')");
    row("connect string, braced", "DSN=P;PWD={Sw0rd;Fish};UID=sa", {"Sw0rd;Fish", "Sw0rd", "Fish}"});
    row("connect string, spelled out", "Driver=X;Password = Sw0rdFish");
    row("catalog line of a database", "\"DB\",\"PUBS\",\"\",\"DRV\",\"DSN=P;PWD=Sw0rdFish\",\"\"");
    row("catalog line of a user", "\"USER\",\"BOB\",\"Sw0rdFish\"");
    row("catalog line of a database privilege", "DBPRV,\"BOB\",\"PUBS\",\"dbo\",\"Sw0rdFish\",1,1,1,1,\"TABLE\"");
    row("catalog line among others", "\"FILE\",\"A\"\r\n\"USER\",\"BOB\",\"Sw0rdFish\"\r\n\"FILE\",\"B\"");
}

void tst_PasswordMask::noFormLeaksThePassword()
{
    QFETCH(QString, text);
    QFETCH(QString, statement);
    QFETCH(QStringList, secrets);
    const QString shown = MaskPasswords(text, PasswordLiterals(statement));
    for (const QString &secret : secrets)
        QVERIFY2(!shown.contains(secret), qPrintable(shown));
    QVERIFY2(shown.contains("********"), qPrintable(shown));
}

void tst_PasswordMask::rememberedValuesAreMaskedAnywhere()
{
    QCOMPARE(MaskPasswords("cannot open Qx7-Marlin'Blue here"), QStringLiteral("cannot open Qx7-Marlin'Blue here"));
    RememberSecret("Qx7-Marlin'Blue");
    QCOMPARE(MaskPasswords("cannot open Qx7-Marlin'Blue here"), QStringLiteral("cannot open ******** here"));
    QCOMPARE(MaskPasswords("value 'Qx7-Marlin''Blue' refused"), QStringLiteral("value '********' refused"));
    // Only whole values: a longer word that holds it is another word.
    QCOMPARE(MaskPasswords("Qx7-Marlin'Blueprint"), QStringLiteral("Qx7-Marlin'Blueprint"));
}

void tst_PasswordMask::otherTextStaysAsItIs_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("names and remarks") << "UPDATE KX_USER SET REMARKS = 'PWD of the team' WHERE USER_NAME = 'O''HARA'";
    QTest::newRow("the mask query") << "SELECT USER_NAME, '**********' AS USER_PASSWORD, REMARKS FROM KX_USER";
    QTest::newRow("a status line") << "Validating Line 12 of 40";
    QTest::newRow("an empty password") << "UPDATE KX_USER SET USER_PASSWORD = '' WHERE USER_NAME = 'BOB'";
}

void tst_PasswordMask::otherTextStaysAsItIs()
{
    QFETCH(QString, text);
    QCOMPARE(MaskPasswords(text), text);
}

KX_CORE_TEST_MAIN(tst_PasswordMask)
#include "tst_PasswordMask.moc"
