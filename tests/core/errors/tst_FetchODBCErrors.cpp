/*
 * Checks how a list of data-layer errors becomes the text shown to the user. The table tests feed
 * hand-made records to FetchODBCErrors and compare the full string, so the line breaks around each
 * entry count too. The last test provokes a real constraint failure through a workspace and a data
 * source, and checks that the records carried by the thrown error fit the same format.
 */
#include "CoreTestMain.h"

#include "core/dao/RuntimeError.h"
#include "core/dao/Workspace.h"
#include "core/errors/FetchODBCErrors.h"

// Test tables keep their cells in QVariant, which needs the list type registered before addColumn
// and QFETCH can use it.
Q_DECLARE_METATYPE(DaoErrors)

class tst_FetchODBCErrors : public QObject {
    Q_OBJECT
private slots:
    void listing_data();
    void listing();
    void isamTexts_data();
    void isamTexts();
    void listingOfARealFailure();
};

namespace {
const QString CrLf = QStringLiteral("\r\n");
// The general record that comes along with the driver's own. The rows expect it to add nothing to
// the listing, wherever it stands.
const DaoError CallFailed{3146, QStringLiteral("ODBC--call failed.")};
}

void tst_FetchODBCErrors::listing_data()
{
    QTest::addColumn<DaoErrors>("errors");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing") << DaoErrors{} << QString();
    QTest::newRow("only the call failure") << DaoErrors{CallFailed} << QString();
    // 422 is 1*256 + 10*16 + 6, hence &H1A6. The carriage return inside the first text becomes a
    // blank while its line feed stays. For isam records the code is shown as the message writes
    // it; 099 has no text of its own, so the bare number 99 stands in for one.
    QTest::newRow("several records")
        << DaoErrors{{422, QStringLiteral("first line\r\nsecond line (#422)")},
                     {111, QStringLiteral("[Tolvaris]isam read failed (#111)")},
                     {99, QStringLiteral("[Tolvaris]isam open failed (#099)")},
                     CallFailed}
        << CrLf + "Error: &H1A6" + CrLf + "first line \nsecond line (#422)" + CrLf + CrLf +
               "D-ISAM Error: 111 - No record was found to match your request." + CrLf + CrLf +
               "D-ISAM Error: 099 - 99" + CrLf;
    // The isam marker is matched by letter case: in capitals the record keeps the hexadecimal
    // form, 107 being 6*16 + 11, or &H6B.
    QTest::newRow("capital ISAM is an ordinary error")
        << DaoErrors{{107, QStringLiteral("ISAM lock (#107)")}, CallFailed}
        << CrLf + "Error: &H6B" + CrLf + "ISAM lock (#107)" + CrLf;
    // Lower-case isam isn't enough by itself; this record with its two-digit number is still
    // listed as an ordinary error.
    QTest::newRow("isam without a numeric code")
        << DaoErrors{{12, QStringLiteral("isam trouble (#12)")}}
        << CrLf + "Error: &HC" + CrLf + "isam trouble (#12)" + CrLf;
    // Negative numbers appear as 32-bit two's complement, so -1 gives eight F digits whatever the
    // width of long.
    QTest::newRow("negative native number")
        << DaoErrors{{-1, QStringLiteral("driver says no (#-1)")}}
        << CrLf + "Error: &HFFFFFFFF" + CrLf + "driver says no (#-1)" + CrLf;
    // An entry starts and ends with a line break, so two neighbours are parted by one blank line.
    // The dropped record must not leave a second one.
    QTest::newRow("call failure between others")
        << DaoErrors{{1, QStringLiteral("a (#1)")}, CallFailed, {2, QStringLiteral("b (#2)")}}
        << CrLf + "Error: &H1" + CrLf + "a (#1)" + CrLf + CrLf + "Error: &H2" + CrLf + "b (#2)" + CrLf;
}

void tst_FetchODBCErrors::listing()
{
    QFETCH(DaoErrors, errors);
    QFETCH(QString, expected);
    QCOMPARE(FetchODBCErrors(errors), expected);
}

void tst_FetchODBCErrors::isamTexts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    // The texts are compared character for character, so any change of wording has to be made here
    // and in the listing code together.
    QTest::newRow("100") << "100"
                         << "An attempt was made to (re)write a duplicate where duplicates are prohibited, or an attempt "
                            "was made to REWRITE(F) where the primary key permiteed duplicates.";
    QTest::newRow("101") << "101" << "The fd parameter does not reference an opened file.";
    QTest::newRow("102") << "102" << "One of the arguments has a value with no defined meaning.";
    QTest::newRow("103") << "103" << "The values of the keys are not valid.";
    QTest::newRow("104") << "104"
                         << "All isam file descriptors are used, you cannot open any more files.  Note that this is "
                            "different gtom the values ENFIL and EMFILE that are returned by the operating system when "
                            "it runs out of handles and can easily be corrected by increasing the value of MAXFDS in "
                            "isport.h";
    QTest::newRow("105") << "105" << "The isam file is corrupt, it must be repaired with DCHECK(I).";
    QTest::newRow("106") << "106" << "Exclusive access to the file was not possible.";
    QTest::newRow("107") << "107" << "Another process has a read-only lock on the requested record.";
    QTest::newRow("108") << "108" << "The value of the key has already been established as a key.";
    QTest::newRow("109") << "109" << "The requested function may not be performed on the primary key, as you have requested.";
    QTest::newRow("110") << "110" << "The beginning or end of the file has already been reached.";
    // 111 isn't among these rows; the listing rows above check its text.
    QTest::newRow("112") << "112" << "There is no current record set at this time.";
    QTest::newRow("113") << "113"
                         << "The file has been exclusively locked by another, or if trying to establish an exclusive "
                            "lock, another process is using the file.";
    QTest::newRow("114") << "114" << "The name given for the file is too long.";
    QTest::newRow("115") << "115" << "the lock file cannot be created. Presently not used by D-ISAM.";
    QTest::newRow("116") << "116"
                         << "malloc() cannot allocate the request.  Usually means out of memory, but possibly the "
                            "allocation list is corrupted.";
    // A code without a text falls back to the number itself, giving "117 - 117".
    QTest::newRow("117 has no text") << "117" << "117";
}

void tst_FetchODBCErrors::isamTexts()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    const DaoErrors errors{{code.toLong(), "[Tolvaris]isam error (#" + code + ")"}};
    QCOMPARE(FetchODBCErrors(errors), CrLf + "D-ISAM Error: " + code + " - " + text + CrLf);
}

void tst_FetchODBCErrors::listingOfARealFailure()
{
    TestFixture::AddDataSource(QStringLiteral("DEMO"));
    Workspace workspace(QStringLiteral("Tolvaris Administrator"));
    // Opened outside the try block, so a failure to open isn't taken for the refused insert.
    auto db = workspace.OpenDatabase(QStringLiteral("ODBC;DSN=DEMO;DATABASE=PUBS"));
    try {
        // Relies on the demo data already holding the user ADMIN; otherwise the insert succeeds
        // and QFAIL reports it.
        db->Execute(QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('ADMIN', '', '')"));
        QFAIL("a duplicate user was inserted");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), 3146L);
        QVERIFY(error.Errors().size() >= 2);
        const DaoError &first = error.Errors().first();
        const QString listing = FetchODBCErrors(error.Errors());
        // This expectation fits a positive number and a description without carriage returns,
        // since the listing rewrites both of the other cases.
        QVERIFY2(listing.startsWith(CrLf + "Error: &H" + QString::number(first.Number, 16).toUpper() + CrLf +
                                    first.Description + CrLf),
                 qPrintable(listing));
        QVERIFY(!listing.contains("ODBC--call failed."));
    }
}

KX_CORE_TEST_MAIN(tst_FetchODBCErrors)
#include "tst_FetchODBCErrors.moc"
