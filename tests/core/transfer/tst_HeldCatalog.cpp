#include "CoreTestMain.h"

#include "core/Connections.h"
#include "core/transfer/HeldCatalog.h"

// What a transfer keeps of a catalog while it runs, read through the real
// driver from a fresh catalog.
class tst_HeldCatalog : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Connections().Clear(); }
    void aReadInPassingHoldsItsOwnNamesAlone();
};

namespace {

HeldRows::Matches FieldOf(const QString &file, const QString &field)
{
    return {{"FILE_NAME", file, false}, {"FIELD_NAME", field, false}};
}

}

// A read in passing takes the rows of the names it was given, a batch of
// the files a transfer carries: it answers for those names alone, and keeps
// a row written since only when the row is one of theirs, so that what it
// holds never grows with the files outside the batch.
void tst_HeldCatalog::aReadInPassingHoldsItsOwnNamesAlone()
{
    const QString dsn = QStringLiteral("HELDCATALOG");
    TestFixture::AddDataSource(dsn, TestFixture::Catalog::Fresh);
    Database &db = Connections().Item(dsn)->db();
    const QStringList columns{"FILE_NAME", "FIELD_NAME"};
    HeldCatalog held;
    QCOMPARE(held.FindInPassing(db, "KX_FIELD", "FILE_NAME", {"DB", "KEY"}, FieldOf("DB", "REMARKS"), columns)
                 .RecordCount(),
             1);
    // DB has seven fields, KEY three.
    QCOMPARE(held.RowsHeld(), 10);
    QVERIFY(held.Answers(db, "KX_FIELD", FieldOf("KEY", "NOTHING")));
    QVERIFY(!held.Answers(db, "KX_FIELD", FieldOf("FILE", "FILE_NAME")));

    held.Written(db, "KX_FIELD", columns, {"KEY", "ADDED"});
    held.Written(db, "KX_FIELD", columns, {"FILE", "ADDED"});
    QCOMPARE(held.RowsHeld(), 11);
    QCOMPARE(held.Held(db, "KX_FIELD", FieldOf("KEY", "ADDED"))->RecordCount(), 1);
    QVERIFY(!held.Answers(db, "KX_FIELD", FieldOf("FILE", "ADDED")));
}

KX_CORE_TEST_MAIN(tst_HeldCatalog)
#include "tst_HeldCatalog.moc"
