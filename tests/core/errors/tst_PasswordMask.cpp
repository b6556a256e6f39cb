/*
 * Pins down which parts of a text are replaced by eight asterisks before it is shown, and which
 * must stay readable. MaskPasswords finds passwords in SQL, connect strings and catalog lines,
 * then hides the same values elsewhere in the text; PasswordLiterals draws such values from a
 * failing statement so that a driver message echoing them is covered too. RememberSecret adds a
 * value that later calls hide, and that state outlives the test that sets it. MaskCatalogTextLine
 * takes a single catalog line and hides more when the line can't be cut reliably. Most tests
 * compare exact output, while two search the output for remains of the password across many
 * spellings.
 */
#include "CoreTestMain.h"

#include "core/errors/PasswordMask.h"
#include "core/interchange/CatalogText.h"

class tst_PasswordMask : public QObject {
    Q_OBJECT
private slots:
    void masked_data();
    void masked();
    void noFormLeaksThePassword_data();
    void noFormLeaksThePassword();
    // Has no data table because its checks depend on order: the same text is masked before and
    // after the value is remembered.
    void rememberedValuesAreMaskedAnywhere();
    void otherTextStaysAsItIs_data();
    void otherTextStaysAsItIs();
    void connectStringPasswordsAreMaskedWhole_data();
    void connectStringPasswordsAreMaskedWhole();
    void errorNumbersStay_data();
    void errorNumbersStay();
    void catalogTextLines_data();
    void catalogTextLines();
    void noFormOfAUserOrPrivilegeLineShowsThePassword();
};

void tst_PasswordMask::masked_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    // The password is found by its place in the column list, here the second. The comma, brackets
    // and doubled apostrophe inside the remark must not upset the counting of values.
    QTest::newRow("user insert")
        << "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('BOB', 'SECRET', 'it''s, (odd)')"
        << "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('BOB', '********', 'it''s, (odd)')";
    // Both the first and the fourth value hold a comma and a bracket. Cutting at bare commas would
    // put the fourth place inside the wrong literal and leave part of the password showing.
    QTest::newRow("privilege insert, quotes, commas and parentheses in the values")
        << "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, DATABASE_USERNAME, DATABASE_PASSWORD, ALLOW_SELECT, "
           "REMARKS) VALUES ('B,(O)B', 'PUBS', 'dbo', 'S3,C''R)ET', 01, 'x')"
        << "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, DATABASE_USERNAME, DATABASE_PASSWORD, ALLOW_SELECT, "
           "REMARKS) VALUES ('B,(O)B', 'PUBS', 'dbo', '********', 01, 'x')";
    // The place comes from the statement's own column list, so the first value is hidden here, not
    // the second as in the table's order.
    QTest::newRow("column list in another order")
        << "INSERT INTO KX_USER (USER_PASSWORD, USER_NAME) VALUES ('SECRET','BOB')"
        << "INSERT INTO KX_USER (USER_PASSWORD, USER_NAME) VALUES ('********','BOB')";
    // Without a column list the table's order has to be known: the fourth value in KX_DBPRV, the
    // second in KX_USER.
    QTest::newRow("no column list: the table's own order")
        << "INSERT INTO KX_DBPRV VALUES ('BOB', 'PUBS', 'dbo', 'SECRET', 1, 1, 1, 1, 'LOW', '')"
        << "INSERT INTO KX_DBPRV VALUES ('BOB', 'PUBS', 'dbo', '********', 1, 1, 1, 1, 'LOW', '')";
    // Counting starts afresh with each bracketed row, so the second value is hidden in both.
    QTest::newRow("several rows") << "INSERT INTO KX_USER VALUES ('A', 'ONE', ''), ('B', 'TWO', '')"
                                  << "INSERT INTO KX_USER VALUES ('A', '********', ''), ('B', '********', '')";
    QTest::newRow("set clause")
        << "UPDATE KX_USER SET USER_PASSWORD = 'SECRET', REMARKS = 'x' WHERE USER_NAME = 'BOB'"
        << "UPDATE KX_USER SET USER_PASSWORD = '********', REMARKS = 'x' WHERE USER_NAME = 'BOB'";
    // The doubled apostrophe belongs to the literal. Ending at the first one would leave 'B' in
    // view.
    QTest::newRow("set clause without spaces, apostrophe in the password")
        << "UPDATE KX_DBPRV SET DATABASE_PASSWORD='A''B' WHERE USER_NAME='BOB'"
        << "UPDATE KX_DBPRV SET DATABASE_PASSWORD='********' WHERE USER_NAME='BOB'";
    // Names and keywords match in any letter case, and the text around the value keeps the case it
    // had.
    QTest::newRow("lower case") << "insert into kx_user (user_name, user_password) values ('a', 'b')"
                                << "insert into kx_user (user_name, user_password) values ('a', '********')";
    // There is nothing to hide in an empty literal. Leaving it alone also shows a maintainer that
    // no password was given.
    QTest::newRow("empty password stays empty")
        << "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('BOB', '', '')"
        << "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('BOB', '', '')";
    QTest::newRow("statements joined by line breaks")
        << "SELECT * FROM KX_USER WHERE USER_NAME = 'BOB'\r\nINSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) "
           "VALUES ('ANN', 'PW1', '')\r\nDELETE FROM KX_USER WHERE USER_NAME = 'BOB'"
        << "SELECT * FROM KX_USER WHERE USER_NAME = 'BOB'\r\nINSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) "
           "VALUES ('ANN', '********', '')\r\nDELETE FROM KX_USER WHERE USER_NAME = 'BOB'";
    // Words that look like password columns are plain values here. What counts is the column a
    // value belongs to, not what the value says.
    QTest::newRow("other tables untouched")
        << "INSERT INTO KX_FILE (FILE_NAME, REMARKS) VALUES ('PASSWORD', 'USER_PASSWORD')"
        << "INSERT INTO KX_FILE (FILE_NAME, REMARKS) VALUES ('PASSWORD', 'USER_PASSWORD')";
    QTest::newRow("None") << "None" << "None";
    // A password one form gives away is hidden wherever else the text holds
    // it, in any form the text may hold it.
    QTest::newRow("before a connect string") << "bad password s3cr3t for PWD={s3cr3t}"
                                             << "bad password ******** for PWD=********";
    // The semicolon ends the value, so UID survives, and the value learned there is then hidden
    // further along the line.
    QTest::newRow("after a connect string") << "DSN=X;PWD=s3cr3t;UID=u: s3cr3t refused"
                                            << "DSN=X;PWD=********;UID=u: ******** refused";
    // Inside braces }} stands for one brace, so the password is s3}cr3t. Both the plain and the
    // doubled spelling are hidden, and the enclosing braces go with the value.
    QTest::newRow("a braced value, an escaped brace inside") << "PWD={s3}}cr3t} given as s3}cr3t and s3}}cr3t"
                                                             << "PWD=******** given as ******** and ********";
    QTest::newRow("a double-quoted value, a blank inside") << "s3 cr3t? PWD=\"s3 cr3t\"" << "********? PWD=********";
    // The literal writes the password as it''s, but the trailing comment holds the plain it's. The
    // value has to be undoubled before the rest of the text is searched.
    QTest::newRow("a value inside an SQL literal") << "SET CONNECT_STRING = 'DSN=X;PWD=it''s' -- it's"
                                                   << "SET CONNECT_STRING = 'DSN=X;PWD=********' -- ********";
    QTest::newRow("a value on another line") << "DSN=X;PWD=s3cr3t\r\n[SQLite]s3cr3t: no such user (1) (#1)"
                                             << "DSN=X;PWD=********\r\n[SQLite]********: no such user (1) (#1)";
    // The catalog line reveals the value by its place; the message on the following line repeats
    // it without any marker.
    QTest::newRow("a catalog line's password") << "\"USER\",\"BOB\",\"s3cr3t\"\r\nline 1: s3cr3t is too short"
                                               << "\"USER\",\"BOB\",\"********\"\r\nline 1: ******** is too short";
    QTest::newRow("a compared password") << "UPDATE KX_USER SET USER_PASSWORD = 's3cr3t' -- was s3cr3t"
                                         << "UPDATE KX_USER SET USER_PASSWORD = '********' -- was ********";
    // The value is searched for as a whole word: a letter directly before or after it makes
    // another word, which stays.
    QTest::newRow("only whole words") << "DSN=X;PWD=s3cr3t;UID=u - s3cr3ts and xs3cr3t stay"
                                      << "DSN=X;PWD=********;UID=u - s3cr3ts and xs3cr3t stay";
    // A password of blanks or signs is hidden where it stands as a value,
    // never as the blanks and signs of the rest of the text.
    QTest::newRow("a blank password") << "UPDATE KX_USER SET USER_PASSWORD = ' ' WHERE USER_NAME = 'BOB'"
                                      << "UPDATE KX_USER SET USER_PASSWORD = '********' WHERE USER_NAME = 'BOB'";
    // The literal is hidden by its place alone. Searching the text for "-" would also wipe out the
    // hyphen and the comment marks.
    QTest::newRow("a password of a sign") << "UPDATE KX_USER SET USER_PASSWORD = '-' -- reset, - and -- stay"
                                          << "UPDATE KX_USER SET USER_PASSWORD = '********' -- reset, - and -- stay";
    QTest::newRow("a blank password in a connect string") << "DSN=X;PWD={ };UID=u (a) - (b)"
                                                          << "DSN=X;PWD=********;UID=u (a) - (b)";
    // A quoted value of a catalog line may hold a line break: the value goes
    // on over it. A line ends at a carriage return alone as well.
    QTest::newRow("a catalog line's password holding a line break")
        << "\"USER\",\"BOB\",\"Sw0rd\r\nFish\"\r\n\"FILE\",\"A\""
        << "\"USER\",\"BOB\",\"********\"\r\n\"FILE\",\"A\"";
    // A line feed alone inside the quotes doesn't end the catalog line, so the fifth value is
    // still read whole and the values after it remain.
    QTest::newRow("a privilege line's password holding a line feed")
        << "DBPRV,\"BOB\",\"PUBS\",\"dbo\",\"Sw0rd\nFish\",1,1,1,1,\"TABLE\""
        << "DBPRV,\"BOB\",\"PUBS\",\"dbo\",\"********\",1,1,1,1,\"TABLE\"";
    // The open quote finds no proper end, so the first line is hidden from behind its ID up to its
    // own line end. Reading starts again on the later lines, and the bare password of the last one
    // comes back in quotes.
    QTest::newRow("a catalog line whose quote never closes, then another")
        << "\"USER\",\"ANN\",\"Tr0ut\r\nnext line\r\nUSER,BOB,Sw0rdFish"
        << "\"USER\",********\r\nnext line\r\nUSER,BOB,\"********\"";
    // The lone carriage return must count as a line end, or the line would begin with O'Hara and
    // its USER mark would not be seen.
    QTest::newRow("a catalog line after a lone CR") << "O'Hara\r\"USER\",\"BOB\",\"Sw0rdFish\""
                                                   << "O'Hara\r\"USER\",\"BOB\",\"********\"";
    // A word's apostrophe, a quote that nothing closes or a comment in a
    // message before a statement keeps no line after it from being read as
    // SQL; a literal that holds a line break stays whole.
    QTest::newRow("a password literal holding a line break")
        << "UPDATE KX_USER SET USER_PASSWORD = 'Sw0rd\r\nFish' WHERE USER_NAME = 'BOB'"
        << "UPDATE KX_USER SET USER_PASSWORD = '********' WHERE USER_NAME = 'BOB'";
    // If the comment ran on past the carriage return, the whole UPDATE would count as comment and
    // its password would stay.
    QTest::newRow("a statement after a comment ended by a lone CR")
        << "-- Can't log in\rUPDATE KX_USER SET USER_PASSWORD = 'Sw0rdFish' WHERE USER_NAME = 'BOB'"
        << "-- Can't log in\rUPDATE KX_USER SET USER_PASSWORD = '********' WHERE USER_NAME = 'BOB'";
    QTest::newRow("a statement after a word's apostrophe")
        << "Can't log in\r\nUPDATE KX_USER SET USER_PASSWORD = 'Sw0rdFish' WHERE USER_NAME = 'BOB'"
        << "Can't log in\r\nUPDATE KX_USER SET USER_PASSWORD = '********' WHERE USER_NAME = 'BOB'";
    // Here no line end comes between the apostrophe and the statement. Pairing the one in "Can't"
    // with the opening quote of the password would turn the literal inside out.
    QTest::newRow("a statement after a word's apostrophe on its line")
        << "Can't log in: UPDATE KX_USER SET USER_PASSWORD = 'Sw0rdFish' WHERE USER_NAME = 'BOB'"
        << "Can't log in: UPDATE KX_USER SET USER_PASSWORD = '********' WHERE USER_NAME = 'BOB'";
    QTest::newRow("a statement after a lone double quote")
        << "\"\r\nUPDATE KX_USER SET USER_PASSWORD = 'Sw0rdFish' WHERE USER_NAME = 'BOB'"
        << "\"\r\nUPDATE KX_USER SET USER_PASSWORD = '********' WHERE USER_NAME = 'BOB'";
    QTest::newRow("a statement after a lone square bracket")
        << "[\r\nUPDATE KX_USER SET USER_PASSWORD = 'Sw0rdFish' WHERE USER_NAME = 'BOB'"
        << "[\r\nUPDATE KX_USER SET USER_PASSWORD = '********' WHERE USER_NAME = 'BOB'";
    QTest::newRow("a statement after a lone back quote")
        << "`\r\nUPDATE KX_USER SET USER_PASSWORD = 'Sw0rdFish' WHERE USER_NAME = 'BOB'"
        << "`\r\nUPDATE KX_USER SET USER_PASSWORD = '********' WHERE USER_NAME = 'BOB'";
    QTest::newRow("a statement after a lone apostrophe")
        << "'\r\nUPDATE KX_USER SET USER_PASSWORD = 'Sw0rdFish' WHERE USER_NAME = 'BOB'"
        << "'\r\nUPDATE KX_USER SET USER_PASSWORD = '********' WHERE USER_NAME = 'BOB'";
    // Pairing quotes strictly from the left would make everything up to SET one quoted name and
    // leave the column name outside the quotes. The column must still be recognised.
    QTest::newRow("a quoted column after a lone double quote")
        << "\"\r\nUPDATE KX_USER SET \"USER_PASSWORD\" = 'Sw0rdFish' WHERE USER_NAME = 'BOB'"
        << "\"\r\nUPDATE KX_USER SET \"USER_PASSWORD\" = '********' WHERE USER_NAME = 'BOB'";
    QTest::newRow("a statement after a comment never closed")
        << "see /data/*.csv\r\nUPDATE KX_USER SET USER_PASSWORD = 'Sw0rdFish' WHERE USER_NAME = 'BOB'"
        << "see /data/*.csv\r\nUPDATE KX_USER SET USER_PASSWORD = '********' WHERE USER_NAME = 'BOB'";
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
    // Named so that rows with a statement can pass it explicitly: the statement is the last
    // argument, so the default for the secrets can't be used there.
    const QStringList fish{"Sw0rdFish"};
    // A row without a statement makes the text itself reveal the password. One with a statement
    // tests what a message may echo.
    const auto row = [&](const char *name, const QString &text, const QStringList &secrets = {"Sw0rdFish"},
                         const QString &statement = {}) {
        QTest::newRow(name) << text << statement << secrets;
    };
    row("double-quoted column", "UPDATE KX_USER SET \"USER_PASSWORD\" = 'Sw0rdFish' WHERE USER_NAME = 'BOB'");
    row("bracketed column", "UPDATE KX_USER SET [USER_PASSWORD] = 'Sw0rdFish' WHERE USER_NAME = 'BOB'");
    row("back-quoted column", "UPDATE KX_USER SET `USER_PASSWORD` = 'Sw0rdFish'");
    // Comparisons reveal a password as much as assignments do, so the operators from here to the
    // IN lists each need recognising.
    row("not equal", "SELECT * FROM KX_USER WHERE USER_PASSWORD <> 'Sw0rdFish'");
    row("bang equal", "SELECT * FROM KX_USER WHERE USER_PASSWORD != 'Sw0rdFish'");
    row("double equal", "SELECT * FROM KX_USER WHERE USER_PASSWORD == 'Sw0rdFish'");
    // The pattern's wildcard is part of the literal; the check just asks that the password before
    // it is gone.
    row("like", "SELECT * FROM KX_USER WHERE USER_PASSWORD LIKE 'Sw0rdFish%'");
    row("not like", "SELECT * FROM KX_USER WHERE USER_PASSWORD NOT LIKE 'Sw0rdFish'");
    // Two secrets, because hiding the first member of the list isn't enough.
    row("in list", "SELECT * FROM KX_USER WHERE USER_PASSWORD IN ('Sw0rdFish', 'Tr0ut')", {"Sw0rdFish", "Tr0ut"});
    row("not in list", "DELETE FROM KX_DBPRV WHERE DATABASE_PASSWORD NOT IN ('Sw0rdFish')");
    // The literal comes before the column name, so looking ahead from the column finds nothing to
    // hide.
    row("reversed compare", "SELECT * FROM KX_USER WHERE 'Sw0rdFish' = USER_PASSWORD");
    row("reversed, quoted and qualified", "SELECT * FROM KX_USER WHERE 'Sw0rdFish' = \"KX_USER\".\"USER_PASSWORD\"");
    row("qualified by the table", "UPDATE KX_USER SET KX_USER.USER_PASSWORD = 'Sw0rdFish'");
    row("qualified by the schema", "UPDATE main.KX_USER SET main.KX_USER.USER_PASSWORD='Sw0rdFish'");
    // The table name follows the schema's dot. Taking "main" for the table would lose the known
    // column order, and with it the place of the password.
    row("schema-qualified table, no columns", "INSERT INTO main.KX_USER VALUES ('BOB', 'Sw0rdFish', '')");
    // The values stand in a SELECT list instead of a VALUES row, but they pair with the column
    // list by place in the same way.
    row("insert from a select",
        "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) SELECT 'BOB', 'Sw0rdFish', 'x'");
    row("insert from a select with a source table",
        "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_PASSWORD) SELECT USER_NAME, 'Sw0rdFish' FROM KX_USER");
    row("replace into", "REPLACE INTO KX_USER (USER_NAME, USER_PASSWORD) VALUES ('BOB', 'Sw0rdFish')");
    row("insert or replace", "INSERT OR REPLACE INTO KX_USER VALUES ('BOB', 'Sw0rdFish', '')");
    row("quoted column list", "INSERT INTO \"KX_USER\" (\"USER_NAME\", \"USER_PASSWORD\") VALUES ('BOB', 'Sw0rdFish')");
    row("bracketed column list", "INSERT INTO [KX_USER] ([USER_NAME], [USER_PASSWORD]) VALUES ('BOB', 'Sw0rdFish')");
    // The search for remains is case-sensitive, so the row names its secret in the lower case the
    // statement uses.
    row("lower case everywhere", "update kx_user set user_password = 'sw0rdfish' where user_name = 'bob'", {"sw0rdfish"});
    // Looks for the plain and the doubled spelling, as either one would show the password.
    row("apostrophe in the password", "UPDATE KX_USER SET USER_PASSWORD = 'Sw0rd''Fish'", {"Sw0rd'Fish", "Sw0rd''Fish"});
    // Each piece is a literal of its own, so hiding must cover the whole expression and not stop
    // at the first closing quote.
    row("concatenation", "UPDATE KX_USER SET USER_PASSWORD = 'Sw0' || 'rdF' || 'ish'", {"Sw0", "rdF", "ish"});
    // The digits are the secret here: they must go just like text, though a letter stands before
    // the quote.
    row("hex literal", "UPDATE KX_USER SET USER_PASSWORD = X'5377307264'", {"5377307264"});
    row("number", "UPDATE KX_USER SET USER_PASSWORD = 20260101", {"20260101"});
    // A missing pair of quotes makes the statement fail, which is just when its text is likely to
    // be shown.
    row("bare word", "UPDATE KX_USER SET USER_PASSWORD = Sw0rdFish");
    row("function call", "UPDATE KX_USER SET USER_PASSWORD = lower('Sw0rdFish')");
    // A comment between column and operator must be passed over, or the assignment wouldn't be
    // seen.
    row("block comment before the operator", "UPDATE KX_USER SET USER_PASSWORD /* new */ = 'Sw0rdFish'");
    row("line comment before the operator", "UPDATE KX_USER SET USER_PASSWORD -- new\n = 'Sw0rdFish'");
    // Column and value pair up by place across two bracketed lists, second with second here and
    // first with first in the next row.
    row("row assignment", "UPDATE KX_USER SET (REMARKS, USER_PASSWORD) = ('x', 'Sw0rdFish')");
    row("row assignment, password first", "UPDATE KX_DBPRV SET (DATABASE_PASSWORD, REMARKS) = ('Sw0rdFish', 'x')");
    // The literal sits deep in the expression, behind a number and several keywords, so looking at
    // the first token after the equals sign wouldn't reach it.
    row("case expression", "UPDATE KX_USER SET USER_PASSWORD = CASE WHEN 1 THEN 'Sw0rdFish' ELSE '' END");
    row("several rows", "INSERT INTO KX_USER VALUES ('A', 'Sw0rdFish', ''), ('B', 'Tr0ut', '')", {"Sw0rdFish", "Tr0ut"});
    // The message alone gives no hint that the word is a password. That knowledge comes from the
    // statement through PasswordLiterals.
    row("driver message echoing the value", "[SQLite]no such column: Sw0rdFish (1)", fish,
        "UPDATE KX_USER SET USER_PASSWORD = Sw0rdFish WHERE USER_NAME = 'BOB'");
    row("driver message quoting the value", "near \"'Sw0rdFish'\": syntax error", fish,
        "INSERT INTO KX_USER VALUES ('BOB', 'Sw0rdFish', '') x");
    row("connect string", "INSERT INTO KX_DB (DATABASE_NAME, CONNECT_STRING) VALUES ('PUBS', 'DSN=P;UID=sa;PWD=Sw0rdFish;')");
    // Stopping at the first semicolon would leave "Fish}" behind, so the two parts are looked for
    // separately as well.
    row("connect string, braced", "DSN=P;PWD={Sw0rd;Fish};UID=sa", {"Sw0rd;Fish", "Sw0rd", "Fish}"});
    row("connect string, spelled out", "Driver=X;Password = Sw0rdFish");
    row("catalog line of a database", "\"DB\",\"PUBS\",\"\",\"DRV\",\"DSN=P;PWD=Sw0rdFish\",\"\"");
    row("catalog line of a user", "\"USER\",\"BOB\",\"Sw0rdFish\"");
    row("catalog line of a database privilege", "DBPRV,\"BOB\",\"PUBS\",\"dbo\",\"Sw0rdFish\",1,1,1,1,\"TABLE\"");
    row("catalog line among others", "\"FILE\",\"A\"\r\n\"USER\",\"BOB\",\"Sw0rdFish\"\r\n\"FILE\",\"B\"");
    // Mixed separators make the place of the password doubtful, yet it must not show.
    row("catalog line, a comma and then semicolons", "\"USER\",\"BOB\";Sw0rdFish,\"remark\"");
    row("catalog line, a comma and then blanks", "DBPRV,BOB PUBS dbo Sw0rdFish 1 1 1 1 TABLE");
    // PasswordLiterals has to look into connect strings held in SQL literals, not just at password
    // columns.
    row("driver message echoing a connect string's password", "cannot log in as sa with Sw0rdFish", fish,
        "INSERT INTO KX_DB (DATABASE_NAME, CONNECT_STRING) VALUES ('PUBS', 'DSN=P;UID=sa;PWD=Sw0rdFish;')");
    row("driver message echoing a braced password", "cannot log in with Sw0rd;Fish", {"Sw0rd;Fish"},
        "UPDATE KX_DB SET CONNECT_STRING = 'DSN=P;PWD={Sw0rd;Fish}'");
    // The statement argument may itself be a catalog line, and its password is learned in the same
    // way.
    row("driver message echoing a catalog line's password", "user BOB: Sw0rdFish refused", fish,
        "\"USER\",\"BOB\",\"Sw0rdFish\"");
    // A password that holds a form of its own is read whole before any part
    // of the text is hidden.
    const QStringList parts{"Qz7", "Kw9"};
    // If the inner PWD=Kw9 were hidden first, the full value would no longer match its echo, and
    // Qz7 would remain in view.
    row("braced password holding PWD=, repeated after it", "DSN=P;PWD={Qz7;PWD=Kw9}: bad password Qz7;PWD=Kw9",
        parts);
    row("braced password holding PWD=, repeated before it",
        "bad password Qz7;PWD=Kw9 for DSN=P;PWD={Qz7;PWD=Kw9}", parts);
    row("driver message echoing a braced password holding PWD=", "bad password Qz7;PWD=Kw9", parts,
        "UPDATE KX_DB SET CONNECT_STRING = 'DSN=P;PWD={Qz7;PWD=Kw9}'");
    // The catalog value doubles its quotes, so ""Qz7 Kw9"" is a quoted password with a blank
    // inside, not an empty one followed by words.
    row("connect string of a catalog line, quotes doubled", "\"DB\",\"PUBS\",\"\",\"DRV\",\"DSN=P;PWD=\"\"Qz7 Kw9\"\"\",\"\"",
        parts);
    row("an apostrophe earlier on the line", "Can't connect: DSN=X;PWD=Qz7' Kw9", parts);
    // The error numbers after the closing quote make the line more than a clean catalog line, and
    // still both halves of the password must go.
    row("a catalog line whose password holds a line break, in a message",
        "\"USER\",\"BOB\",\"Sw0rd\r\nFish\" (19) (#19)", {"Sw0rd", "Fish"});
    // Read from the first open quote, the second line's opening quote would close ANN's value. The
    // second line has to be recognised in spite of that.
    row("an unclosed user line swallowing another", "\"USER\",\"ANN\",\"x\r\n\"USER\",\"BOB\",\"Sw0rdFish\"");
    row("a driver message echoing a password after a word's apostrophe", "Can't log in: Sw0rdFish refused", fish,
        "Can't log in\r\nUPDATE KX_USER SET USER_PASSWORD = 'Sw0rdFish' WHERE USER_NAME = 'BOB'");
    row("a password literal after a lone apostrophe, with a line break", "'\r\nUPDATE KX_USER SET USER_PASSWORD = "
        "'Sw0rd\r\nFish' WHERE USER_NAME = 'BOB'", {"Sw0rd", "Fish"});
    // The error listing shows each carriage return of a driver's message as
    // a blank: the password echoed there is hidden in that form too.
    const QString braced = QStringLiteral("UPDATE KX_DB SET CONNECT_STRING = 'DSN=X;PWD={Sw0rd%1Fish}' "
                                          "WHERE DATABASE_NAME = 'PUBS'");
    // The %1 in the template takes the kind of line break. Here a lone carriage return is put in,
    // and the message shows a blank in its place.
    row("a driver message echoing a braced password's carriage return, as the error listing shows it",
        "\r\nError: &H13\r\n[SQLite]no such column: Sw0rd Fish (19) (#19)\r\n", {"Sw0rd", "Fish"}, braced.arg("\r"));
    // Of the carriage return and line feed pair, the first becomes a blank and the second stays,
    // so the echo reads "Sw0rd \nFish".
    row("a driver message echoing a braced password's line break, as the error listing shows it",
        "\r\nError: &H13\r\n[SQLite]no such column: Sw0rd \nFish (19) (#19)\r\n", {"Sw0rd", "Fish"},
        braced.arg("\r\n"));
    // The echo holds one character more than the value in the statement, so line breaks of
    // different kinds have to match each other.
    row("a braced password's line feed echoed as a carriage return and line feed, as the error listing shows it",
        "[SQLite]no such column: Sw0rd \nFish (19) (#19)", {"Sw0rd", "Fish"}, braced.arg("\n"));
    // The opposite case: the statement holds two characters where the shown text has a single line
    // feed.
    row("a password's line break shown as a text box breaks lines", "no such column: Sw0rd\nFish", {"Sw0rd", "Fish"},
        braced.arg("\r\n"));
}

void tst_PasswordMask::noFormLeaksThePassword()
{
    QFETCH(QString, text);
    QFETCH(QString, statement);
    QFETCH(QStringList, secrets);
    // The statement's values are gathered first and handed over as extra words to hide, next to
    // what the text reveals by itself.
    const QString shown = MaskPasswords(text, PasswordLiterals(statement));
    for (const QString &secret : secrets)
        QVERIFY2(!shown.contains(secret), qPrintable(shown));
    // Guards against passing by accident: a result that merely lost the text would contain no
    // secret either.
    QVERIFY2(shown.contains("********"), qPrintable(shown));
}

void tst_PasswordMask::rememberedValuesAreMaskedAnywhere()
{
    // Shows that nothing in the text marks the value as a password, so the change after
    // RememberSecret comes from that call alone. It also needs the value to be unknown when the
    // test starts.
    QCOMPARE(MaskPasswords("cannot open Qx7-Marlin'Blue here"), QStringLiteral("cannot open Qx7-Marlin'Blue here"));
    RememberSecret("Qx7-Marlin'Blue");
    QCOMPARE(MaskPasswords("cannot open Qx7-Marlin'Blue here"), QStringLiteral("cannot open ******** here"));
    // The value was remembered with one apostrophe, and its doubled SQL spelling has to match too.
    QCOMPARE(MaskPasswords("value 'Qx7-Marlin''Blue' refused"), QStringLiteral("value '********' refused"));
    // Only whole values: a longer word that holds it is another word.
    QCOMPARE(MaskPasswords("Qx7-Marlin'Blueprint"), QStringLiteral("Qx7-Marlin'Blueprint"));
}

void tst_PasswordMask::otherTextStaysAsItIs_data()
{
    QTest::addColumn<QString>("text");
    // PWD without an equals sign after it is an ordinary word, and the doubled apostrophe must
    // come through unchanged.
    QTest::newRow("names and remarks") << "UPDATE KX_USER SET REMARKS = 'PWD of the team' WHERE USER_NAME = 'O''HARA'";
    // The ten asterisks are the query's own. They stay ten, which shows that an alias named like
    // the column doesn't trigger masking.
    QTest::newRow("the mask query") << "SELECT USER_NAME, '**********' AS USER_PASSWORD, REMARKS FROM KX_USER";
    QTest::newRow("a status line") << "Validating Line 12 of 40";
    QTest::newRow("an empty password") << "UPDATE KX_USER SET USER_PASSWORD = '' WHERE USER_NAME = 'BOB'";
}

void tst_PasswordMask::otherTextStaysAsItIs()
{
    QFETCH(QString, text);
    QCOMPARE(MaskPasswords(text), text);
}

// A connect string's password runs to the end of its value as a driver
// reads it, blanks, apostrophes and brackets included; the text around it,
// an enclosing literal's closing quote among it, stays.
void tst_PasswordMask::connectStringPasswordsAreMaskedWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const QString &text, const QString &expected) {
        QTest::newRow(name) << text << expected;
    };
    row("plain", "DSN=P;UID=sa;PWD=Sw0rdFish;", "DSN=P;UID=sa;PWD=********;");
    row("at the end", "DSN=P;PWD=Sw0rdFish", "DSN=P;PWD=********");
    row("double-quoted, a blank inside", "DSN=P;PWD=\"Sw0rd Fish\";UID=sa", "DSN=P;PWD=********;UID=sa");
    // The doubled quote stands for a quote inside the password, so the semicolon after it still
    // belongs to the value.
    row("double-quoted, a quote and a semicolon inside", "DSN=P;PWD=\"Sw0rd\"\";Fish\";UID=sa",
        "DSN=P;PWD=********;UID=sa");
    // A blank doesn't end a value without quotes; the semicolon or the end of the line does.
    row("a blank inside", "DSN=P;PWD=Sw0rd Fish;UID=sa", "DSN=P;PWD=********;UID=sa");
    row("an apostrophe inside", "DSN=P;PWD=Sw0rd'Fish;UID=sa", "DSN=P;PWD=********;UID=sa");
    row("a closing bracket inside", "DSN=P;PWD=Sw0rd)Fish", "DSN=P;PWD=********");
    row("a closing square bracket inside", "DSN=P;PWD=Sw0rd]Fish;UID=sa", "DSN=P;PWD=********;UID=sa");
    row("braced", "DSN=P;PWD={Sw0rd;Fish};UID=sa", "DSN=P;PWD=********;UID=sa");
    // The first brace is doubled and so doesn't close the value. The password goes on over the
    // semicolon to the single brace.
    row("braced, an escaped brace inside", "DSN=P;PWD={Sw0rd}};Fish};UID=sa", "DSN=P;PWD=********;UID=sa");
    row("braced, a blank inside", "DSN=P;PWD={Sw0rd Fish}", "DSN=P;PWD=********");
    // The blank after the equals sign stays, while the one before the semicolon goes with the
    // value.
    row("spelled out, blanks around", "Driver=X; Password = Sw0rd Fish ;UID=a", "Driver=X; Password = ********;UID=a");
    row("lower case", "dsn=p;pwd=Sw0rd Fish", "dsn=p;pwd=********");
    row("the line ends the value", "DSN=P;PWD=Sw0rd Fish\r\nnext line", "DSN=P;PWD=********\r\nnext line");
    // The four apostrophes before the password and the one inside it open no literal, so the value
    // runs to the end of the line.
    row("apostrophes earlier on the line", "Cannot reach O'Hara's server: DSN=O'Hara;PWD=it's a Sw0rdFish",
        "Cannot reach O'Hara's server: DSN=O'Hara;PWD=********");
    // The doubled apostrophe is part of the password, the single one closes the literal and
    // remains in front of the bracket.
    row("in an SQL literal, an apostrophe inside",
        "INSERT INTO KX_DB (DATABASE_NAME, CONNECT_STRING) VALUES ('PUBS', 'DSN=P;PWD=Sw0rd''Fish')",
        "INSERT INTO KX_DB (DATABASE_NAME, CONNECT_STRING) VALUES ('PUBS', 'DSN=P;PWD=********')");
    row("in an SQL literal, a blank inside",
        "UPDATE KX_DB SET CONNECT_STRING = 'DSN=P;PWD=Sw0rd Fish' WHERE DATABASE_NAME = 'PUBS'",
        "UPDATE KX_DB SET CONNECT_STRING = 'DSN=P;PWD=********' WHERE DATABASE_NAME = 'PUBS'");
    // The quote that ends the catalog value also ends the password, so the empty last value is
    // still there.
    row("in a quoted value of a catalog line", "\"DB\",\"PUBS\",\"\",\"DRV\",\"DSN=P;PWD=Sw0rd Fish\",\"\"",
        "\"DB\",\"PUBS\",\"\",\"DRV\",\"DSN=P;PWD=********\",\"\"");
    row("empty", "DSN=P;PWD=;UID=sa", "DSN=P;PWD=;UID=sa");
    // The empty braces stay as written, whereas braces around a real password are replaced along
    // with it.
    row("empty, braced", "DSN=P;PWD={};UID=sa", "DSN=P;PWD={};UID=sa");
    // The attribute name has to match whole; PWD or PASSWORD at the end of a longer name doesn't
    // count.
    row("a longer attribute name", "DSN=P;DBPWD=x;OLDPASSWORD=y", "DSN=P;DBPWD=x;OLDPASSWORD=y");
    // A quoted value of a catalog line doubles its quotes, those of the
    // connect string's quoted password among them.
    row("in a quoted value of a catalog line, quotes doubled",
        "\"DB\",\"PUBS\",\"\",\"DRV\",\"DSN=P;PWD=\"\"Sw0rd Fish\"\";UID=sa\",\"\"",
        "\"DB\",\"PUBS\",\"\",\"DRV\",\"DSN=P;PWD=********;UID=sa\",\"\"");
    // Two layers of doubling: the four quotes in the middle stand for two in the connect string,
    // which in turn stand for one in the password. Of the last three, two close the password and
    // one closes the catalog value.
    row("the same, a quote inside the password", "\"DB\",\"PUBS\",\"\",\"DRV\",\"DSN=P;PWD=\"\"Sw0rd\"\"\"\"Fish\"\"\",\"\"",
        "\"DB\",\"PUBS\",\"\",\"DRV\",\"DSN=P;PWD=********\",\"\"");
    // The apostrophe of a word opens no literal: the password's own
    // apostrophe cannot close one.
    row("an apostrophe earlier on the line, a blank after the password's", "Can't connect: DSN=X;PWD=Qz7' Kw9",
        "Can't connect: DSN=X;PWD=********");
    // An apostrophe followed by a comma looks like the end of a literal in a VALUES list, but no
    // literal is open here, so the value goes on to the semicolon.
    row("an apostrophe earlier on the line, a comma after the password's",
        "Can't connect: DSN=X;PWD=Qz7',Kw9;DATABASE=y", "Can't connect: DSN=X;PWD=********;DATABASE=y");
    // The first mention holds an undoubled apostrophe between quotes. It is hidden whole only
    // because the connect string later on the line tells where the password ends.
    row("the password earlier on the line in an SQL literal", "value 'Qz7' Kw9' refused: DSN=X;PWD=Qz7' Kw9",
        "value '********' refused: DSN=X;PWD=********");
    // A braced or quoted value goes on over a line break, as a memo box
    // lets a person type it, to its closing brace or quote; one that never
    // closes ends with its line.
    row("braced, a line feed inside", "DSN=PUBS;PWD={Sw0rd\nFish}", "DSN=PUBS;PWD=********");
    // The brace, not the line break, ends the value, so UID and the rest of the statement stay.
    row("braced, a line break inside, in an SQL literal",
        "UPDATE KX_DB SET CONNECT_STRING = 'DSN=PUBS;PWD={Sw0rd\r\nFish};UID=sa' WHERE DATABASE_NAME = 'PUBS'",
        "UPDATE KX_DB SET CONNECT_STRING = 'DSN=PUBS;PWD=********;UID=sa' WHERE DATABASE_NAME = 'PUBS'");
    row("braced, a carriage return inside", "DSN=P;PWD={Sw0rd\rFish};UID=sa", "DSN=P;PWD=********;UID=sa");
    row("double-quoted, a line break inside", "DSN=P;PWD=\"Sw0rd\r\nFish\";UID=sa", "DSN=P;PWD=********;UID=sa");
    // With no closing brace the value is cut at its line end, which keeps the following line
    // readable.
    row("braced, never closed", "DSN=P;PWD={Sw0rd Fish\r\nnext line", "DSN=P;PWD=********\r\nnext line");
    // The first open brace must not carry the search past its own line, so both values are found
    // separately.
    row("braced, never closed, twice", "PWD={a\r\nPWD={b\r\nnext", "PWD=********\r\nPWD=********\r\nnext");
    // The brace in the later SELECT lies outside the literal. Accepting it as the end would
    // swallow the WHERE clause and the line break.
    row("braced, its literal closed before its brace, a brace on a later line",
        "UPDATE KX_DB SET CONNECT_STRING = 'DSN=P;PWD={Sw0rd' WHERE DATABASE_NAME = 'PUBS'\r\nSELECT '}'",
        "UPDATE KX_DB SET CONNECT_STRING = 'DSN=P;PWD=********' WHERE DATABASE_NAME = 'PUBS'\r\nSELECT '}'");
    // A quote closes a quoted value only where the value may end; any other
    // is the value's own.
    row("double-quoted, a quote right after the opening one", "DSN=P;PWD=\"\"Tr0ut Pw\";APP=x",
        "DSN=P;PWD=********;APP=x");
    // The quote before "Fish" is followed by a letter and so belongs to the password. The next one
    // is followed by a semicolon and closes it.
    row("double-quoted, a quote inside followed by a letter", "DSN=P;PWD=\"Sw0rd\"Fish\";APP=x",
        "DSN=P;PWD=********;APP=x");
}

void tst_PasswordMask::connectStringPasswordsAreMaskedWhole()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(MaskPasswords(text), expected);
}

// The numbers the driver gives its errors, "(19)" and the data layer's
// "(#19)", stay readable though a password is the same digits; the password
// itself is hidden everywhere else.
void tst_PasswordMask::errorNumbersStay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");
    // The password 19 is learned from the statement and equals the error number, yet this message
    // doesn't echo it and must come out unchanged.
    QTest::newRow("a constraint's message")
        << "[SQLite]UNIQUE constraint failed: KX_USER.USER_NAME (19) (#19)"
        << "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD) VALUES ('BOB', '19')"
        << "[SQLite]UNIQUE constraint failed: KX_USER.USER_NAME (19) (#19)";
    // Tells the same digits apart by their setting: bare in the message they are hidden, in the
    // bracketed numbers at its end they stay. This holds for each line, so the 19 on the second
    // one goes as well.
    QTest::newRow("the password echoed beside the numbers")
        << "[SQLite]value 19 refused (19) (#19)\r\n[SQLite]19 again (1) (#1)"
        << "UPDATE KX_USER SET USER_PASSWORD = 19 WHERE USER_NAME = 'BOB'"
        << "[SQLite]value ******** refused (19) (#19)\r\n[SQLite]******** again (1) (#1)";
    QTest::newRow("the statement shown with them")
        << "UPDATE KX_DBPRV SET DATABASE_PASSWORD = '19' WHERE USER_NAME = 'BOB'\r\n[SQLite]constraint failed (19) (#19)"
        << "UPDATE KX_DBPRV SET DATABASE_PASSWORD = '19' WHERE USER_NAME = 'BOB'"
        << "UPDATE KX_DBPRV SET DATABASE_PASSWORD = '********' WHERE USER_NAME = 'BOB'\r\n"
           "[SQLite]constraint failed (19) (#19)";
    // A value without braces or quotes runs to the end of its line, but the
    // numbers after the driver's text are not the value's.
    QTest::newRow("a connect string ending the message")
        << "[SQLite]login failed for DSN=X;UID=u;PWD=s3cr3t (19) (#19)" << ""
        << "[SQLite]login failed for DSN=X;UID=u;PWD=******** (19) (#19)";
    // Each message ends its value at its own numbers. The first password contains a blank, and the
    // two blanks before (#1) in the second message are kept.
    QTest::newRow("a connect string ending each of two messages")
        << "\r\nError: &H13\r\n[SQLite]no DSN=X;PWD=s3 cr3t (19) (#19)\r\n"
           "\r\nError: &H1\r\n[SQLite]nor PASSWORD = s3cr3t  (#1)\r\n"
        << ""
        << "\r\nError: &H13\r\n[SQLite]no DSN=X;PWD=******** (19) (#19)\r\n"
           "\r\nError: &H1\r\n[SQLite]nor PASSWORD = ********  (#1)\r\n";
    QTest::newRow("a negative number") << "PWD=s3cr3t (-1) (#-1)" << "" << "PWD=******** (-1) (#-1)";
    QTest::newRow("the data layer's number alone") << "PWD=s3cr3t (#7)" << "" << "PWD=******** (#7)";
    // No blank parts (19) from the word before it, so it is taken as the end of the password and
    // just (#19) remains.
    QTest::newRow("a password that ends in digits in brackets")
        << "DSN=X;PWD=s3cr3t(19) (#19)" << "" << "DSN=X;PWD=******** (#19)";
    // The bracketed number in the middle has more of the value after it, so it can't be the
    // driver's; the value ends before the last one.
    QTest::newRow("numbers inside the value stay hidden")
        << "DSN=X;PWD=s3 (19) cr3t (#19)" << "" << "DSN=X;PWD=******** (#19)";
    QTest::newRow("a braced value before them") << "PWD={s3cr3t} (19) (#19)" << "" << "PWD=******** (19) (#19)";
    // Through MaskPasswords a catalog line keeps the numbers at its end. MaskCatalogTextLine,
    // tested below, hides the same ending.
    QTest::newRow("a catalog line as the message")
        << "USER,BOB;s3cr3t (19) (#19)" << "" << "USER,******** (19) (#19)";
    // The value is empty, so (14) must not be mistaken for the password: hiding it would lose the
    // number and suggest that a password was given.
    QTest::newRow("an empty connect string password before them")
        << "[SQLite]login failed for DSN=X;UID=sa;PWD= (14) (#14)" << ""
        << "[SQLite]login failed for DSN=X;UID=sa;PWD= (14) (#14)";
    QTest::newRow("an empty password before the data layer's number alone") << "DSN=X;PWD= (#7)" << ""
                                                                              << "DSN=X;PWD= (#7)";
    // An unquoted value compared in a message ends before the numbers too, not just one in a
    // connect string.
    QTest::newRow("a compared password ending the message")
        << "[SQLite]no match for USER_PASSWORD = s3cr3t (19) (#19)" << ""
        << "[SQLite]no match for USER_PASSWORD = ******** (19) (#19)";
}

void tst_PasswordMask::errorNumbersStay()
{
    QFETCH(QString, text);
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    QCOMPARE(MaskPasswords(text, PasswordLiterals(statement)), expected);
}

// A line of a catalog text file as the import's checks show it: the
// password of a user or database privilege line hidden, however the line
// is cut.
void tst_PasswordMask::catalogTextLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("user, commas") << "\"USER\",\"BOB\",\"Sw0rdFish\"" << "\"USER\",\"BOB\",\"********\"";
    QTest::newRow("privilege, commas") << "DBPRV,\"BOB\",\"PUBS\",\"dbo\",\"Sw0rdFish\",1,1,1,1,\"TABLE\""
                                       << "DBPRV,\"BOB\",\"PUBS\",\"dbo\",\"********\",1,1,1,1,\"TABLE\"";
    // Values are told by their place only when commas part them. With any other separator
    // everything after the first one is hidden, names included.
    QTest::newRow("user, semicolons") << "USER;BOB;Sw0rdFish" << "USER;********";
    QTest::newRow("user, tabs and quotes") << "\"USER\"\t\"BOB\"\t\"Sw0rdFish\"" << "\"USER\"\t********";
    // The run of blanks after the ID is kept at its full length, and the ID keeps its letter case.
    QTest::newRow("user, blanks, lower case") << "user  bob Sw0rdFish" << "user  ********";
    QTest::newRow("privilege, semicolons") << "DBPRV;BOB;PUBS;dbo;Sw0rdFish;1;1;1;1;TABLE" << "DBPRV;********";
    QTest::newRow("privilege, blanks") << "dbprv BOB PUBS dbo Sw0rd Fish 1 1 1 1 TABLE" << "dbprv ********";
    // The ID is recognised as the start of a longer word; the extra S is hidden with the rest, as
    // it might belong to a value.
    QTest::newRow("a longer line ID") << "USERS;BOB;Sw0rdFish" << "USER********";
    // A table privilege carries no password, so neither its semicolons nor its likeness to DBPRV
    // lead to masking.
    QTest::newRow("a table privilege") << "TBLPRV;BOB;PUBS;T;1;1;1;1" << "TBLPRV;BOB;PUBS;T;1;1;1;1";
    QTest::newRow("a file line") << "\"FILE\";\"A\";\"INDEXED\"" << "\"FILE\";\"A\";\"INDEXED\"";
    QTest::newRow("the line ID alone") << "USER" << "USER";
    QTest::newRow("an empty password") << "\"USER\",\"BOB\",\"\"" << "\"USER\",\"BOB\",\"\"";
    // What follows the line ID is hidden whatever it begins with.
    QTest::newRow("a quote and a letter after the line ID") << "USER\"BOB\"S3CRET" << "USER\"********";
    // This is what the line in the next row becomes once its outer quotes are removed and its
    // doubled ones made single. Both forms have to be hidden.
    QTest::newRow("doubled quotes read as one") << "USER\"ANN\"S3CRET2" << "USER\"********";
    QTest::newRow("doubled quotes as written") << "\"USER\"\"ANN\"\"S3CRET2\"" << "\"USER\"\"********";
    QTest::newRow("a letter after the line ID") << "UserBOB;S3CRET" << "User********";
    // The mark isn't part of the ID: it stays in the output and doesn't keep the line from being
    // recognised.
    QTest::newRow("a byte-order mark before the line ID") << QStringLiteral("\uFEFFUSER;BOB;S3CRET")
                                                          << QStringLiteral("\uFEFFUSER;********");
    QTest::newRow("a byte-order mark, then a comma") << QStringLiteral("\uFEFF\"USER\",\"BOB\";S3CRET")
                                                     << QStringLiteral("\uFEFF\"USER\",********");
    QTest::newRow("a digit after the line ID") << "dbprv1 PUBS dbo S3CRET" << "dbprv********";
    // The underscore stays like a separator, whereas a letter or digit straight after the ID is
    // hidden.
    QTest::newRow("an underscore after the line ID") << "USER_BOB_S3CRET" << "USER_********";
    // Values cut at commas are told by their place only where every one of
    // them reads whole.
    QTest::newRow("a comma, then semicolons") << "\"USER\",\"BOB\";S3CRET,\"remark\"" << "\"USER\",********";
    QTest::newRow("a comma, then a blank") << "\"USER\",\"BOB\" S3CRET" << "\"USER\",********";
    QTest::newRow("a comma, then tabs, bare") << "user,BOB\tS3CRET,remark" << "user,********";
    QTest::newRow("a comma, then bars") << "USER,BOB|S3CRET|x" << "USER,********";
    // The blank between ID and comma is part of what is kept; hiding starts behind the comma.
    QTest::newRow("blanks before the comma") << "\"USER\" ,BOB;S3CRET" << "\"USER\" ,********";
    QTest::newRow("privilege, a comma, then semicolons")
        << "DBPRV,\"BOB\";\"PUBS\";\"dbo\";\"S3CRET\";1;1;1;1;\"TABLE\"" << "DBPRV,********";
    // Commas alone would give a plausible cut, but the fourth value has text after its closing
    // quote. One such value is enough to hide the whole remainder.
    QTest::newRow("privilege, semicolons after the fourth value")
        << "\"DBPRV\",\"BOB\",\"PUBS\",\"dbo\";S3CRET,1,1,1,1,\"TABLE\""
        << "\"DBPRV\",********";
    QTest::newRow("a quote never closed") << "\"USER\",\"BOB,\"S3CRET" << "\"USER\",********";
    // The password seems to have slipped into the name's quotes. With just two values its place is
    // unknown, so the name is hidden with it.
    QTest::newRow("too few values") << "\"USER\",\"BOB S3CRET\"" << "\"USER\",********";
    QTest::newRow("a bare password with a blank") << "USER,BOB,S3 CRET" << "USER,********";
    // Compare the row before: without the blank the bare value reads whole, so it alone is hidden,
    // and the result gains quotes it didn't have.
    QTest::newRow("a bare password") << "USER,BOB,S3CRET" << "USER,BOB,\"********\"";
    QTest::newRow("blanks around the values") << "\"USER\" , \"BOB\" , \"S3CRET\" "
                                              << "\"USER\" , \"BOB\" , \"********\" ";
    QTest::newRow("a doubled quote inside the password") << "\"USER\",\"BOB\",\"S3\"\"CRET\""
                                                         << "\"USER\",\"BOB\",\"********\"";
    QTest::newRow("commas inside quoted values")
        << "\"DBPRV\",\"B,OB\",\"PUBS\",\"d;bo\",\"S3,CRET\",1,1,1,1,\"TABLE\""
        << "\"DBPRV\",\"B,OB\",\"PUBS\",\"d;bo\",\"********\",1,1,1,1,\"TABLE\"";
    // The password's value is also searched for in the other fields, so the equal name is hidden
    // as well.
    QTest::newRow("the password repeated as the name") << "\"USER\",\"S3CRET\",\"S3CRET\""
                                                      << "\"USER\",\"********\",\"********\"";
    // Behind the comma there is nothing but a blank, so no asterisks are put in.
    QTest::newRow("a comma with nothing after it") << "\"USER\", " << "\"USER\", ";
    // A file's line holds no error numbers: what looks like them is hidden.
    QTest::newRow("a password ending like error numbers") << "USER;BOB;S3CRET (19) (#19)" << "USER;********";
    // Same rule with a comma first: the bracketed number goes too, unlike in the MaskPasswords row
    // for a catalog line.
    QTest::newRow("the same after a comma") << "USER,BOB S3CRET (#19)" << "USER,********";
    // A value too few or too many puts the meant password in another
    // value's place.
    QTest::newRow("privilege, a value short") << "DBPRV,BOB,PUBS,Qz7Kw9,1,1,1,1,TABLE" << "DBPRV,********";
    // This line needs ten values with the ID, and it has nine. The fifth would be a 1, so hiding
    // by place would miss Qz7Kw9 in the fourth.
    QTest::newRow("privilege, a value over")
        << "\"DBPRV\",\"BOB\",\"PUBS\",\"dbo\",\"x\",\"Qz7Kw9\",1,1,1,1,\"TABLE\"" << "\"DBPRV\",********";
    // A user line has three values. With four, hiding just the third would leave Kw9 in view.
    QTest::newRow("user, a value over") << "USER,BOB,Qz7,Kw9" << "USER,********";
    // A blank isn't an empty value, so it is masked, unlike the empty quotes further up.
    QTest::newRow("a blank password") << "\"USER\",\"BOB\",\" \"" << "\"USER\",\"BOB\",\"********\"";
    QTest::newRow("a database line, quotes doubled")
        << "\"DB\",\"PUBS\",\"\",\"DRV\",\"DSN=P;PWD=\"\"Qz7Kw9\"\"\",\"\""
        << "\"DB\",\"PUBS\",\"\",\"DRV\",\"DSN=P;PWD=********\",\"\"";
    // Lines other than user and privilege lines are still searched for connect strings, here with
    // a value that runs over a line break.
    QTest::newRow("a database line whose braced password holds a line break")
        << "\"DB\",\"PUBS\",\"\",\"DRV\",\"DSN=P;PWD={Sw0rd\r\nFish};APP=x\",\"\""
        << "\"DB\",\"PUBS\",\"\",\"DRV\",\"DSN=P;PWD=********;APP=x\",\"\"";
    QTest::newRow("a user line whose password holds a line break") << "\"USER\",\"BOB\",\"Sw0rd\r\nFish\""
                                                                   << "\"USER\",\"BOB\",\"********\"";
    // A database line cut by tabs or semicolons, as written and as the line
    // ID the reader takes from it, its quotes no longer doubled there.
    QTest::newRow("a database line cut by tabs, a quote and a semicolon in a braced password")
        << "\"DB\"\t\"PUBS\"\t\"/data\"\t\"DRV\"\t\"DSN=P;PWD={ 8\"\";Sw0rdFish};APP=x\"\t\"remark\""
        << "\"DB\"\t\"PUBS\"\t\"/data\"\t\"DRV\"\t\"DSN=P;PWD=********;APP=x\"\t\"remark\"";
    // The outer quotes are gone and the doubled quote before the semicolon is now single. It still
    // must not end the braced password.
    QTest::newRow("the line ID of that line")
        << "DB\"\t\"PUBS\"\t\"/data\"\t\"DRV\"\t\"DSN=P;PWD={ 8\";Sw0rdFish};APP=x\"\t\"remark"
        << "DB\"\t\"PUBS\"\t\"/data\"\t\"DRV\"\t\"DSN=P;PWD=********;APP=x\"\t\"remark";
    // After the opening quote a doubled one stands for a quote inside the password, so the value
    // runs on to the quote before ;APP.
    QTest::newRow("a database line cut by semicolons, a quoted password opening with a quote")
        << "\"DB\";\"PUBS2\";\"/data\";\"DRV\";DSN=P;PWD=\"\"\"Tr0ut Pw\";APP=x;\"remark\""
        << "\"DB\";\"PUBS2\";\"/data\";\"DRV\";DSN=P;PWD=********;APP=x;\"remark\"";
    QTest::newRow("the line ID of that one")
        << "DB\";\"PUBS2\";\"/data\";\"DRV\";DSN=P;PWD=\"\"Tr0ut Pw\";APP=x;\"remark"
        << "DB\";\"PUBS2\";\"/data\";\"DRV\";DSN=P;PWD=********;APP=x;\"remark";
}

void tst_PasswordMask::catalogTextLines()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(MaskCatalogTextLine(line), expected);
}

// Every way a person may cut a user or privilege line, in any letter case,
// with the line ID quoted or not: the line as a failing check shows it, and
// the line ID the reader takes from it, as an unknown line ID shows it.
void tst_PasswordMask::noFormOfAUserOrPrivilegeLineShowsThePassword()
{
    // The last entry is the empty string, which runs the values together, as in USERBOBS3CRET. A
    // quote used as separator also yields unbalanced quoting.
    const QStringList separators{",", ";", "\t", " ", "|", ":", "/", "\"", ""};
    const QList<QPair<QString, QStringList>> lines{
        {"USER", {"BOB", "S3CRET"}},
        {"DBPRV", {"BOB", "PUBS", "dbo", "S3CRET", "1", "1", "1", "1", "TABLE"}},
    };
    int forms = 0;
    for (const auto &[id, values] : lines) {
        // Three spellings of the ID: all capitals, all small, and a capital first letter only,
        // such as User.
        for (const QString &spelled : {id, id.toLower(), id.left(1) + id.mid(1).toLower()}) {
            for (const QString idQuote : {"", "\""}) {
                for (const QString valueQuote : {"", "\""}) {
                    // The separator behind the ID varies independently of the others, because a
                    // comma there followed by something else is the case most easily cut wrongly.
                    for (const QString &first : separators) {
                        for (const QString &other : separators) {
                            QString line = idQuote + spelled + idQuote;
                            // With "," first, ";" for the others and no quotes this builds
                            // USER,BOB;S3CRET.
                            for (qsizetype k = 0; k < values.size(); ++k)
                                line += (k == 0 ? first : other) + valueQuote + values[k] + valueQuote;
                            // The reader may take a large part of an odd line for its ID, password
                            // included, and an unknown ID is shown to the user. So this form has
                            // to go through the masking too.
                            const QString id1 = CatalogText::ParseLine(1, line).Value(1);
                            for (const QString &shown : {MaskCatalogTextLine(line), MaskCatalogTextLine(id1)}) {
                                QVERIFY2(!shown.contains("S3CRET"), qPrintable(line + " shows " + shown));
                                // The ID must remain so that a message still tells what kind of
                                // line failed. The second form is accepted because the reader may
                                // have removed the opening quote.
                                QVERIFY2(shown.startsWith(idQuote + spelled) || shown.startsWith(spelled),
                                         qPrintable(line + " shows " + shown));
                            }
                            ++forms;
                        }
                    }
                }
            }
        }
    }
    // Makes sure the loops really ran: 2 IDs, 3 spellings, 2 by 2 quotings and 9 by 9 separators
    // give 1944 lines, each checked in both forms. A change to any of those lists needs the
    // matching factor changed here.
    QCOMPARE(forms, 2 * 3 * 2 * 2 * 9 * 9);
}

KX_CORE_TEST_MAIN(tst_PasswordMask)
#include "tst_PasswordMask.moc"
