#include "CoreTestMain.h"

#include "core/errors/PasswordMask.h"

class tst_PasswordMask : public QObject {
    Q_OBJECT
private slots:
    void masked_data();
    void masked();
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

KX_CORE_TEST_MAIN(tst_PasswordMask)
#include "tst_PasswordMask.moc"
