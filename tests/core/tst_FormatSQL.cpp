/*
 * Pins down the exact text modDatabase::FormatSQL gives for a statement, to the last tab and
 * trailing blank. Each row of layout_data pairs a statement with its layout, and layout compares
 * them as whole strings, so any change in spacing fails a row. The rows show capital keywords set
 * on lines of their own and breaks after commas and round parentheses, with no regard to quotes.
 */
#include "CoreTestMain.h"

#include "core/FormatSQL.h"

class tst_FormatSQL : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void nullIsEmpty();
};

namespace {
// Line break and tab, short, so that the expected layouts read like the text.
const QString N = QStringLiteral("\r\n");
// Being QStrings, N and T let the sums below compile: two bare literals cannot be added.
const QString T = QStringLiteral("\t");
}

void tst_FormatSQL::layout_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    QTest::newRow("select") << "SELECT * FROM KX_DB WHERE DATABASE_NAME = 'A'"
                            << N + "SELECT" + N + T + "*" + N + "FROM" + N + T + "KX_DB" + N + "WHERE" + N + T +
                                   "DATABASE_NAME = 'A'";
    QTest::newRow("select with columns, AND, OR and ORDER BY")
        << "SELECT TABLE_NAME, FILE_NAME FROM KX_TABLE WHERE DATABASE_NAME = 'A' AND (X = 1 OR Y = 2) ORDER BY TABLE_NAME"
        << N + "SELECT" + N + T + "TABLE_NAME," + N + T + "FILE_NAME" + N + "FROM" + N + T + "KX_TABLE" + N + "WHERE" +
               N + T + "DATABASE_NAME = 'A'" + N + T + "AND (" + N + T + "X = 1" + N + T + "OR Y = 2)" + N + T +
               N + "ORDER BY " + N + T + "TABLE_NAME";
    // The doubled quote and the leading zero of 012 must come through unchanged.
    QTest::newRow("insert")
        << "INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE, REMARKS) VALUES ('ORDERS', 012, 'o''k')"
        << "INSERT INTO " + N + T + "KX_FILE (" + N + T + "FILE_NAME," + N + T + "RECORD_SIZE," + N + T + "REMARKS)" + N +
               N + "VALUES (" + N + T + "'ORDERS'," + N + T + "012," + N + T + "'o''k')" + N + T;
    QTest::newRow("update")
        << "UPDATE KX_USER SET USER_PASSWORD = '', REMARKS = 'x' WHERE USER_NAME = 'BOB'"
        << "UPDATE " + N + T + "KX_USER" + N + "SET" + N + T + "USER_PASSWORD = ''," + N + T + "REMARKS = 'x'" + N +
               "WHERE" + N + T + "USER_NAME = 'BOB'";
    // Only keywords in capitals are broken out; commas and parentheses break in any case.
    QTest::newRow("lower case keeps its keywords inline")
        << "select a, b from t where (c = 1)"
        << "select a," + N + T + "b from t where (" + N + T + "c = 1)" + N + T;
    // A \x escape runs on over hex digits; K is none, so it ends at 01.
    QTest::newRow("spaces, tabs and controls are normalised")
        << "   SELECT\t*   FROM\x01KX_DB  " << N + "SELECT" + N + T + "*" + N + "FROM" + N + T + "KX_DB";
    // WHERE already begins a line, so it gets no second break and its condition stays beside it.
    QTest::newRow("line breaks of the statement stay")
        << "DELETE FROM KX_DB\r\nWHERE A = 1" << "DELETE" + N + "FROM" + N + T + "KX_DB" + N + "WHERE A = 1";
    QTest::newRow("letters beyond ASCII are kept")
        << QStringLiteral("SELECT * FROM T WHERE N = 'Zürich€'")
        << N + "SELECT" + N + T + "*" + N + "FROM" + N + T + "T" + N + "WHERE" + N + T + QStringLiteral("N = 'Zürich€'");
    QTest::newRow("other control characters read as spaces")
        << QStringLiteral("SELECT\u0085A FROM T\u007f")
        << N + "SELECT" + N + T + "A" + N + "FROM" + N + T + "T";
    // Quotes give no shelter, so the breaks land inside the value: the layout is for reading, not
    // the same statement.
    QTest::newRow("parenthesis and comma inside a value are broken too")
        << "UPDATE T SET R = 'a, (b)'"
        << "UPDATE " + N + T + "T" + N + "SET" + N + T + "R = 'a," + N + T + "(" + N + T + "b)" + N + T + "'";
    QTest::newRow("empty") << "" << "";
}

void tst_FormatSQL::layout()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(modDatabase::FormatSQL(sql), expected);
}

// An invalid QVariant stands for Null here and must give empty text.
void tst_FormatSQL::nullIsEmpty() { QCOMPARE(modDatabase::FormatSQL(QVariant()), QString()); }

KX_CORE_TEST_MAIN(tst_FormatSQL)
#include "tst_FormatSQL.moc"
