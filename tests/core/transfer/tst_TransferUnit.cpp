#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "ScriptedResponder.h"

#include "core/Connections.h"
#include "core/transfer/SourceReads.h"
#include "core/transfer/TransferUnit.h"

// The order of a move across two catalogs: the target's change stands
// first, the source's deletes follow as a change of their own, and a
// failure on either side loses nothing.
class tst_TransferUnit : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Connections().Clear(); }
    void aMoveWritesTheTargetThenDeletesTheSource();
    void aFailureOnTheTargetLeavesBothAsTheyWere();
    void aFailedDeleteLeavesTheObjectInBoth();
    void aJoinedUnitFailsTheOuterOne();
    void theSourceIsReadInOneTransactionLetGoBeforeTheDeletes();
};

namespace {

int counter = 0;

const QString Insert = QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('CLERK', '', '')");
const QString Delete = QStringLiteral("DELETE FROM KX_USER WHERE USER_NAME = 'CLERK'");
const QString Count = QStringLiteral("SELECT COUNT(*) FROM KX_USER WHERE USER_NAME = 'CLERK'");

struct Pair {
    QString source = QStringLiteral("UNITSRC%1").arg(++counter);
    QString target = QStringLiteral("UNITDST%1").arg(counter);
    DirectCatalog s{TestFixture::AddDataSource(source)};
    DirectCatalog t{TestFixture::AddDataSource(target, TestFixture::Catalog::Fresh)};
    Database &Source() { return Connections().Item(source)->db(); }
    Database &Target() { return Connections().Item(target)->db(); }
};

}

void tst_TransferUnit::aMoveWritesTheTargetThenDeletesTheSource()
{
    Pair pair;
    ScriptedResponder responder;
    {
        TransferUnit unit(pair.Target(), "modDragAndDrop.DragUserToDSN");
        QVERIFY(unit.Run(Insert, [&] { pair.Target().Execute(Insert); }));
        unit.DeleteAfterwards(pair.Source(), Delete);
        QCOMPARE(pair.s.Value(Count), "1");
        QVERIFY(unit.Commit());
    }
    QCOMPARE(pair.t.Value(Count), "1");
    QCOMPARE(pair.s.Value(Count), "0");
    QCOMPARE(responder.Errors().size(), 0);
}

void tst_TransferUnit::aFailureOnTheTargetLeavesBothAsTheyWere()
{
    Pair pair;
    ScriptedResponder responder;
    responder.Answer(5);
    const QStringList source = pair.s.Dump();
    const QStringList target = pair.t.Dump();
    {
        TransferUnit unit(pair.Target(), "modDragAndDrop.DragUserToDSN");
        QVERIFY(unit.Run(Insert, [&] { pair.Target().Execute(Insert); }));
        unit.DeleteAfterwards(pair.Source(), Delete);
        QVERIFY(!unit.Run(QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1)"),
                          [&] { pair.Target().Execute("INSERT INTO NO_SUCH_TABLE VALUES (1)"); }));
        QVERIFY(!unit.Commit());
    }
    QCOMPARE(pair.t.Dump(), target);
    QCOMPARE(pair.s.Dump(), source);
    QCOMPARE(responder.Errors().size(), 1);
}

void tst_TransferUnit::aFailedDeleteLeavesTheObjectInBoth()
{
    Pair pair;
    pair.s.Exec("CREATE TRIGGER keep BEFORE DELETE ON KX_USER BEGIN SELECT RAISE(ABORT, 'kept'); END");
    ScriptedResponder responder;
    responder.Answer(5);
    {
        TransferUnit unit(pair.Target(), "modDragAndDrop.DragUserToDSN");
        QVERIFY(unit.Run(Insert, [&] { pair.Target().Execute(Insert); }));
        unit.DeleteAfterwards(pair.Source(), Delete);
        QVERIFY(!unit.Commit());
    }
    QCOMPARE(pair.t.Value(Count), "1");
    QCOMPARE(pair.s.Value(Count), "1");
    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Errors().first().additional, Delete);
}

void tst_TransferUnit::aJoinedUnitFailsTheOuterOne()
{
    Pair pair;
    ScriptedResponder responder;
    responder.Answer(5);
    const QStringList target = pair.t.Dump();
    {
        TransferUnit outer(pair.Target(), "modDragAndDrop.DragTableToDB");
        QVERIFY(outer.Run(Insert, [&] { pair.Target().Execute(Insert); }));
        {
            TransferUnit inner(pair.Target(), "modDragAndDrop.DragColumnToTable");
            inner.DeleteAfterwards(pair.Source(), Delete);
            QVERIFY(!inner.Run(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"),
                               [&] { pair.Target().OpenRecordset("SELECT * FROM NO_SUCH_TABLE"); }));
            QVERIFY(!inner.Commit());
        }
        QVERIFY(TransferUnit::OuterFailed());
        QVERIFY(!outer.Commit());
    }
    QVERIFY(!TransferUnit::OuterFailed());
    QCOMPARE(pair.t.Dump(), target);
    QCOMPARE(pair.s.Value(Count), "1");
}

// The reads of a transfer share one transaction of the source, which only
// the outermost holds and which ends before the target's change stands, so
// that a move's deletes run in a change of their own.
void tst_TransferUnit::theSourceIsReadInOneTransactionLetGoBeforeTheDeletes()
{
    Pair pair;
    ScriptedResponder responder;
    {
        SourceReads reads(pair.Source(), pair.Target());
        QVERIFY(reads.Held());
        QVERIFY(pair.Source().InTransaction());
        QVERIFY(!SourceReads(pair.Source(), pair.Target()).Held());
        QVERIFY(pair.Source().InTransaction());
        QVERIFY(!SourceReads(pair.Target(), pair.Target()).Held());
        TransferUnit unit(pair.Target(), "modDragAndDrop.DragUserToDSN");
        QVERIFY(unit.Run(Insert, [&] { pair.Target().Execute(Insert); }));
        unit.DeleteAfterwards(pair.Source(), Delete);
        reads.End();
        QVERIFY(!pair.Source().InTransaction());
        QVERIFY(unit.Commit());
    }
    QVERIFY(!pair.Source().InTransaction());
    QCOMPARE(pair.t.Value(Count), "1");
    QCOMPARE(pair.s.Value(Count), "0");
    QCOMPARE(responder.Errors().size(), 0);
}

KX_CORE_TEST_MAIN(tst_TransferUnit)
#include "tst_TransferUnit.moc"
