/*
 * Checks how text is read out of a key store file by root key, subkey and value name. One store is
 * written before the first test, and the data rows then look up its entries, so a change to an
 * entry there needs the matching row changed too. The last test moves the store aside for its
 * lookup and then puts it back.
 */
#include "CoreTestMain.h"

#include "core/errors/CallStack.h"
#include "core/modAPIRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

class tst_modAPIRegistry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void values_data();
    void values();
    void noStoreReadsNothing();
};

void tst_modAPIRegistry::initTestCase()
{
    QDir().mkpath(QFileInfo(modAPIRegistry::StorePath()).absolutePath());
    // The file is closed, and its text flushed to disk, when this local object goes out of scope,
    // before a test reads it.
    QFile store(modAPIRegistry::StorePath());
    QVERIFY(store.open(QIODevice::WriteOnly | QIODevice::Text));
    // The lengths sit on either side of a 1024-byte limit that counts the closing NUL: 1023 + 1
    // fits, 1024 + 1 does not.
    const QString fits(1023, QChar('a'));
    const QString tooLong(1024, QChar('a'));
    QStringList bytes;
    for (int i = 0; i < 1025; ++i)
        bytes << "00";
    store.write(QString("; the key store of the tests\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n"
                        "PATH=/usr/bin/sysinfo\n"
                        "Quoted=\"with spaces \"\n"
                        "Count=dword:0000002a\n"
                        "Expandable=hex(2):25,00,50,00\n"
                        "Binary=hex:01,02,03\n"
                        "Fits=%1\n"
                        "TooLong=%2\n"
                        "HugeBinary=hex:%3\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n"
                        "PATH=/elsewhere\n")
                    .arg(fits, tooLong, bytes.join(','))
                    .toUtf8());
}

void tst_modAPIRegistry::values_data()
{
    QTest::addColumn<QString>("subKey");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("value");
    const QString msinfo = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
    QTest::newRow("string") << msinfo << "PATH" << true << "/usr/bin/sysinfo";
    QTest::newRow("case of key and name") << "software\\microsoft\\shared tools\\msinfo" << "path" << true
                                          << "/usr/bin/sysinfo";
    QTest::newRow("quoted string") << msinfo << "Quoted" << true << "with spaces ";
    QTest::newRow("number") << msinfo << "Count" << true << "42";
    // Expandable and binary values count as read, yet give an empty text.
    QTest::newRow("expandable string") << msinfo << "Expandable" << true << "";
    QTest::newRow("binary") << msinfo << "Binary" << true << "";
    QTest::newRow("1023 bytes and the NUL") << msinfo << "Fits" << true << QString(1023, QChar('a'));
    QTest::newRow("longer than the buffer") << msinfo << "TooLong" << false << "";
    QTest::newRow("binary longer than the buffer") << msinfo << "HugeBinary" << false << "";
    QTest::newRow("missing value") << msinfo << "NOPE" << false << "";
    QTest::newRow("missing key") << "SOFTWARE\\Nothing" << "PATH" << false << "";
    QTest::newRow("other key") << "SOFTWARE\\Other" << "PATH" << true << "/elsewhere";
}

void tst_modAPIRegistry::values()
{
    QFETCH(QString, subKey);
    QFETCH(QString, name);
    QFETCH(bool, read);
    QFETCH(QString, value);
    // Starts non-empty so that a failed lookup must clear it to pass.
    QString got = "left over";
    // The lookup must leave the call stack as deep as it found it, whether it succeeds or fails.
    const int depth = CallStack::Instance().Depth();
    QCOMPARE(modAPIRegistry::GetKeyValue("HKEY_LOCAL_MACHINE", subKey, name, got), read);
    QCOMPARE(got, value);
    QCOMPARE(CallStack::Instance().Depth(), depth);
}

void tst_modAPIRegistry::noStoreReadsNothing()
{
    // The entry sought is one that values() reads as "/elsewhere", so only the absent store can
    // make this lookup fail.
    QFile::rename(modAPIRegistry::StorePath(), modAPIRegistry::StorePath() + ".away");
    QString got = "left over";
    QVERIFY(!modAPIRegistry::GetKeyValue("HKEY_LOCAL_MACHINE", "SOFTWARE\\Other", "PATH", got));
    QCOMPARE(got, QString());
    QFile::rename(modAPIRegistry::StorePath() + ".away", modAPIRegistry::StorePath());
}

KX_CORE_TEST_MAIN(tst_modAPIRegistry)
#include "tst_modAPIRegistry.moc"
