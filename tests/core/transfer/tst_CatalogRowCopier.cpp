/*
 * Runs CatalogRowCopier between two catalogs made for each test. ReadRow fetches one row from the
 * source through its Database, Insert turns that row into an INSERT statement as text, and the
 * test itself executes that text on the target. DirectCatalog prepares rows and checks results
 * beside that path. The other tests stop earlier, at the literal for one value or at the
 * RuntimeError raised for a bad number or an absent row.
 */
#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "ScriptedResponder.h"

#include "core/Connections.h"
#include "core/dao/RuntimeError.h"
#include "core/transfer/CatalogRowCopier.h"
#include "core/transfer/TransferSql.h"

// Rows read on one catalog and written into another: numbers bare, texts
// quoted, and nothing of the source ever reaching the SQL as it stands.
class tst_CatalogRowCopier : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Connections().Clear(); }
    void rowTravelsWithItsValues();
    void valuesAreWrittenByTheirKind_data();
    void valuesAreWrittenByTheirKind();
    void aCraftedNumberNeverReachesTheTarget();
    void aMissingRowIsAnError();
};

namespace {

int counter = 0;

// Members initialise in declaration order, so source must stay ahead of target: it raises the
// counter that target then reads. The first Pair is COPYSRC1 with COPYDST1, the next COPYSRC2 with
// COPYDST2.
struct Pair {
    QString source = QStringLiteral("COPYSRC%1").arg(++counter);
    QString target = QStringLiteral("COPYDST%1").arg(counter);
    DirectCatalog s{TestFixture::AddDataSource(source)};
    DirectCatalog t{TestFixture::AddDataSource(target, TestFixture::Catalog::Fresh)};
    Database &Db(const QString &name) { return Connections().Item(name)->db(); }
};

}

void tst_CatalogRowCopier::rowTravelsWithItsValues()
{
    Pair pair;
    const Recordset row = CatalogRowCopier::ReadRow(pair.Db(pair.source), TransferSql::FileRow("O'BRIEN_LOG"));
    const QString insert = CatalogRowCopier::Insert("KX_FILE", row, {{"FILE_NAME", "O'BRIEN_LOG"}});
    QCOMPARE(insert, "INSERT INTO KX_FILE (FILE_NAME, OPEN_STRING, RECORD_SIZE, FILE_ORGANISATION, RECORD_TYPE, "
                     "REMARKS) VALUES ('O''BRIEN_LOG', '/data/audit/obrien.log', 48, 'SEQUENTIAL', 'VARIABLE', "
                     "'Mr O''Brien''s audit trail')");
    pair.Db(pair.target).Execute(insert);
    QCOMPARE(pair.t.Rows("SELECT * FROM KX_FILE WHERE FILE_NAME = 'O''BRIEN_LOG'"),
             pair.s.Rows("SELECT * FROM KX_FILE WHERE FILE_NAME = 'O''BRIEN_LOG'"));
    // typeof gives SQLite's storage class, so a 48 that had landed as text would fail here.
    QCOMPARE(pair.t.Value("SELECT typeof(RECORD_SIZE) FROM KX_FILE WHERE FILE_NAME = 'O''BRIEN_LOG'"), "integer");
}

// The column decides how a null is written: LENGTH gives NULL, FORMAT gives an empty quoted text.
void tst_CatalogRowCopier::valuesAreWrittenByTheirKind_data()
{
    QTest::addColumn<QString>("update");
    QTest::addColumn<QString>("written");
    QTest::newRow("a number bare") << "LENGTH = 12" << "12";
    QTest::newRow("a null number as NULL") << "LENGTH = NULL" << "NULL";
    QTest::newRow("a negative number") << "LENGTH = -3" << "-3";
    QTest::newRow("a null text as empty") << "FORMAT = NULL" << "''";
    QTest::newRow("a text quoted") << "FORMAT = 'a''b'" << "'a''b'";
}

void tst_CatalogRowCopier::valuesAreWrittenByTheirKind()
{
    QFETCH(QString, update);
    QFETCH(QString, written);
    Pair pair;
    pair.s.Exec("UPDATE KX_FIELD SET " + update + " WHERE FILE_NAME = 'ORDERS' AND FIELD_NAME = 'AMOUNT'");
    const Recordset row = CatalogRowCopier::ReadRow(pair.Db(pair.source), TransferSql::FieldRow("ORDERS", "AMOUNT"));
    // Takes the text before the first space, LENGTH from "LENGTH = -3", so each update row must
    // begin with its column name and a space.
    const QString column = update.section(' ', 0, 0);
    QCOMPARE(CatalogRowCopier::Literal(row.Fields(column)), written);
}

void tst_CatalogRowCopier::aCraftedNumberNeverReachesTheTarget()
{
    Pair pair;
    // Written bare, this text would close the VALUES list and begin a DELETE of its own.
    pair.s.Exec("UPDATE KX_FIELD SET OFFSET = '0); DELETE FROM KX_USER; --' WHERE FILE_NAME = 'ORDERS'");
    const Recordset row = CatalogRowCopier::ReadRow(pair.Db(pair.source), TransferSql::FieldRow("ORDERS", "AMOUNT"));
    try {
        CatalogRowCopier::Insert("KX_FIELD", row);
        QFAIL("a value that is no number was written bare");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), 13L);
    }
    // A count starts with 0 only when it is zero, so the fresh target must hold at least one user.
    QVERIFY(!pair.t.Value("SELECT COUNT(*) FROM KX_USER").startsWith('0'));
}

void tst_CatalogRowCopier::aMissingRowIsAnError()
{
    Pair pair;
    try {
        // The error has to come from ReadRow itself; returning an empty Recordset would run on
        // into QFAIL.
        CatalogRowCopier::ReadRow(pair.Db(pair.source), TransferSql::FileRow("NO SUCH FILE"));
        QFAIL("no row was found, and none reported");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), 3021L);
    }
}

KX_CORE_TEST_MAIN(tst_CatalogRowCopier)
#include "tst_CatalogRowCopier.moc"
