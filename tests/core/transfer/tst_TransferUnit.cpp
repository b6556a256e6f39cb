#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "ScriptedResponder.h"

#include "core/Connections.h"
#include "core/Settings.h"
#include "core/transfer/SourceReads.h"
#include "core/transfer/TransferUnit.h"

// The order of a move across two catalogs: the target's change stands
// first, the source's deletes follow as a change of their own, and a
// failure on either side loses nothing.
class tst_TransferUnit : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), 1);
        Connections().Clear();
    }
    void aMoveWritesTheTargetThenDeletesTheSource();
    void aFailureOnTheTargetLeavesBothAsTheyWere();
    void aFailedDeleteLeavesTheObjectInBoth();
    void aMoveInsideOneCatalogDeletesAsOneChange_data();
    void aMoveInsideOneCatalogDeletesAsOneChange();
    void theDeletesOfAnObjectThatStaysAreDropped();
    void anObjectWhoseOwnRowStaysIsNamed();
    void aDeleteOfOneRowTakesNoOtherRow_data();
    void aDeleteOfOneRowTakesNoOtherRow();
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

// The source's deletes as one transaction, and one by one.
void WithAndWithoutTransactions()
{
    QTest::addColumn<bool>("transactions");
    QTest::newRow("with a transaction") << true;
    QTest::newRow("without one") << false;
}

// The row's setting, saved before anything connects.
bool TransactionsOfRow()
{
    QFETCH(bool, transactions);
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), transactions ? 1 : 0);
    return transactions;
}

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

void tst_TransferUnit::aMoveInsideOneCatalogDeletesAsOneChange_data() { WithAndWithoutTransactions(); }

// The target's change has ended, though it is still in scope, when the
// deletes run on the same catalog: they make a change of their own, which a
// refused delete undoes whole where the catalog has transactions.
void tst_TransferUnit::aMoveInsideOneCatalogDeletesAsOneChange()
{
    const bool transactions = TransactionsOfRow();
    Pair pair;
    pair.s.Exec("CREATE TRIGGER keep BEFORE DELETE ON KX_USER WHEN OLD.USER_NAME = 'CLERK' "
                "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    const QString privileges = QStringLiteral("DELETE FROM KX_DBPRV WHERE USER_NAME = 'CLERK'");
    const QString insert = QStringLiteral("INSERT INTO KX_USER (USER_NAME) VALUES ('NEWBIE')");
    ScriptedResponder responder;
    responder.Answer(5);
    {
        TransferUnit unit(pair.Source(), "modDragAndDrop.DragUserToDSN");
        QVERIFY(unit.Run(insert, [&] { pair.Source().Execute(insert); }));
        unit.DeleteAfterwards(pair.Source(), privileges);
        unit.DeleteAfterwards(pair.Source(), Delete);
        QVERIFY(!unit.Commit());
        QVERIFY(unit.DeletesFailed());
        QCOMPARE(unit.SourceWhole(), transactions);
    }
    QCOMPARE(pair.s.Value("SELECT COUNT(*) FROM KX_USER WHERE USER_NAME = 'NEWBIE'"), "1");
    QCOMPARE(pair.s.Value(Count), "1");
    QCOMPARE(pair.s.Value("SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = 'CLERK'"), transactions ? "1" : "0");
    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Errors().first().additional, Delete);
}

// An object that stays in its source takes back the deletes of the children
// carried with it; those recorded before it remain.
void tst_TransferUnit::theDeletesOfAnObjectThatStaysAreDropped()
{
    Pair pair;
    ScriptedResponder responder;
    const QString privileges = QStringLiteral("DELETE FROM KX_DBPRV WHERE USER_NAME = 'CLERK'");
    {
        TransferUnit outer(pair.Target(), "modDragAndDrop.DragUserToDSN");
        outer.DeleteAfterwards(pair.Source(), privileges);
        const qsizetype mark = outer.DeletesMark();
        {
            TransferUnit inner(pair.Target(), "modDragAndDrop.DragUserToDSN");
            inner.DeleteAfterwards(pair.Source(), Delete);
            QCOMPARE(inner.DeletesMark(), mark + 1);
            inner.DropDeletesSince(mark);
            QVERIFY(inner.Commit());
        }
        QVERIFY(outer.Commit());
    }
    QCOMPARE(pair.s.Value("SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = 'CLERK'"), "0");
    QCOMPARE(pair.s.Value(Count), "1");
    QCOMPARE(responder.Errors().size(), 0);
}

// The delete of an object's own row that finds nothing to delete, as rows
// below it are left, names the object once the deletes have stood; one
// that deleted its row names nothing.
void tst_TransferUnit::anObjectWhoseOwnRowStaysIsNamed()
{
    Pair pair;
    ScriptedResponder responder;
    TransferUnit unit(pair.Target(), "modDragAndDrop.DragUserToDSN");
    QVERIFY(unit.Run(Insert, [&] { pair.Target().Execute(Insert); }));
    unit.DeleteAfterwards(pair.Source(), Delete, TransferUnit::Object{"CLERK there", "CLERK here"});
    unit.DeleteAfterwards(pair.Source(), QStringLiteral("DELETE FROM KX_USER WHERE USER_NAME = 'NOBODY'"),
                          TransferUnit::Object{"NOBODY there", "NOBODY here"});
    QVERIFY(unit.Commit());
    QCOMPARE(unit.KeptInSource().size(), 1);
    QCOMPARE(unit.KeptInSource().first().inTarget, "NOBODY there");
    QCOMPARE(unit.KeptInSource().first().inSource, "NOBODY here");
    QVERIFY(!unit.SourceWhole());
    QCOMPARE(pair.s.Value(Count), "0");
    QCOMPARE(responder.Errors().size(), 0);
}

void tst_TransferUnit::aDeleteOfOneRowTakesNoOtherRow_data() { WithAndWithoutTransactions(); }

// A delete recorded as taking one carried row that finds two on the source
// does not stand for them. Where the source has transactions, the deletion
// is undone whole, with no statement added; without them, each such delete
// is counted first and left out, and the others stand.
void tst_TransferUnit::aDeleteOfOneRowTakesNoOtherRow()
{
    const bool transactions = TransactionsOfRow();
    Pair pair;
    pair.s.Exec("INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, REMARKS) VALUES ('SOLO', 'A', ''), "
                "('TWIN', 'A', ''), ('TWIN', 'B', '')");
    const QString solo = QStringLiteral("DELETE FROM KX_DBPRV WHERE USER_NAME = 'SOLO'");
    const QString twin = QStringLiteral("DELETE FROM KX_DBPRV WHERE USER_NAME = 'TWIN'");
    const QString privileges = QStringLiteral("SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = '%1'");
    ScriptedResponder responder;
    {
        TransferUnit unit(pair.Target(), "modDragAndDrop.DragDBPRVToDB");
        unit.DeleteAfterwards(pair.Source(), Delete);
        unit.DeleteOneRowAfterwards(pair.Source(), solo, {QStringLiteral("SOLO there"), QStringLiteral("SOLO here")});
        unit.DeleteOneRowAfterwards(pair.Source(), twin, {QStringLiteral("TWIN there"), QStringLiteral("TWIN here")});
        QVERIFY(unit.Commit());
        QCOMPARE(unit.DeletionUndone(), transactions);
        QCOMPARE(unit.SourceWhole(), transactions);
        QCOMPARE(unit.TiedInSource().size(), 1);
        QCOMPARE(unit.TiedInSource().first().object.inSource, QStringLiteral("TWIN here"));
        QVERIFY(!unit.TiedInSource().first().ownRow);
        QVERIFY(unit.KeptInSource().isEmpty());
    }
    QCOMPARE(pair.s.Value(Count), transactions ? "1" : "0");
    QCOMPARE(pair.s.Value(privileges.arg("SOLO")), transactions ? "1" : "0");
    QCOMPARE(pair.s.Value(privileges.arg("TWIN")), "2");
    QCOMPARE(responder.Errors().size(), 0);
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
