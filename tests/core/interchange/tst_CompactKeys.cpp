#include "CoreTestMain.h"

#include "core/interchange/CompactKeys.h"

#include <QByteArray>
#include <QList>

Q_DECLARE_METATYPE(CompactKeys::Hash)

namespace {

// Every key on one hash: each slot met is a key of the same tag.
std::size_t OneHash(QByteArrayView) { return 0xABCDEF0000001234ULL; }
// Keys of the same first byte meet: names of one letter share a tag.
std::size_t FirstByte(QByteArrayView key) { return key.isEmpty() ? 7 : std::size_t(key.front()) << 40 | 3; }

// Names as a catalog gives them, alike at both ends, of every length the
// store writes: empty, prefixes of one another, and longer than one byte of
// length holds.
QList<QByteArray> Keys(int count)
{
    QList<QByteArray> keys{QByteArray(), "A", "AB", "ABC", "BA", QByteArray(200, 'X'), QByteArray(201, 'X')};
    for (int i = 0; keys.size() < count; ++i)
        keys << "F" + QByteArray::number(i).rightJustified(5, '0');
    return keys;
}

}

class tst_CompactKeys : public QObject {
    Q_OBJECT
private slots:
    void keysAreToldApartByTheirBytes_data();
    void keysAreToldApartByTheirBytes();
};

void tst_CompactKeys::keysAreToldApartByTheirBytes_data()
{
    QTest::addColumn<CompactKeys::Hash>("hash");
    QTest::newRow("every key on one hash") << CompactKeys::Hash(OneHash);
    QTest::newRow("the keys of a first letter on one hash") << CompactKeys::Hash(FirstByte);
    QTest::newRow("the hash of the run") << CompactKeys::Hash(CompactKeys::SeededHash);
}

// Keys whose hashes meet, tag and slot alike, are all taken, each once, and
// found as they were given, through the table's growth: the tag only spares
// the look at the bytes of other keys, it never stands for them.
void tst_CompactKeys::keysAreToldApartByTheirBytes()
{
    QFETCH(CompactKeys::Hash, hash);
    // Past the first table of 1,024 slots, so that the keys are placed again.
    const QList<QByteArray> keys = Keys(2000);
    CompactKeys set(hash);
    for (const QByteArray &key : keys) {
        QVERIFY2(!set.Contains(key), key.constData());
        QVERIFY2(set.Insert(key), key.constData());
    }
    QCOMPARE(set.Count(), keys.size());
    for (const QByteArray &key : keys) {
        QVERIFY2(set.Contains(key), key.constData());
        QVERIFY2(!set.Insert(key), key.constData());
    }
    for (const QByteArray &absent : {QByteArray("ABCD"), QByteArray("B"), QByteArray(202, 'X'), QByteArray("F99999")})
        QVERIFY2(!set.Contains(absent), absent.constData());
    QCOMPARE(set.Count(), keys.size());
}

KX_CORE_TEST_MAIN(tst_CompactKeys)
#include "tst_CompactKeys.moc"
