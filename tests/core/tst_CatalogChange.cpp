#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "ScriptedResponder.h"

#include "core/CatalogChange.h"
#include "core/ODBCWorkspace.h"
#include "core/RowWriter.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/ErrorDetails.h"

// Changes on a data source without savepoints. Its driver does not see the
// data source end a transaction by itself: a trigger's RAISE(ROLLBACK)
// comes back as an ordinary failure, and the statements after it run one by
// one outside any transaction until the change ends.
class tst_CatalogChange : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void anEndFoundOnlyAtTheChangesEndIsToldAndRepaired_data();
    void anEndFoundOnlyAtTheChangesEndIsToldAndRepaired();

private:
    QStringList Names() const;

    std::unique_ptr<Database> db_;
    QString path_;
    FieldInfos fields_;
};

namespace {

const QString Routine = QStringLiteral("tst_CatalogChange");
const QString NothingWritten = QStringLiteral("nothing of it was written");

}

void tst_CatalogChange::initTestCase()
{
    path_ = TestFixture::AddDataSourceWithoutSavepoints(QStringLiteral("NOSAVEPOINTS"), TestFixture::Catalog::Empty);
    db_ = ODBCWorkspace().OpenDatabase(QStringLiteral("ODBC;DSN=NOSAVEPOINTS;DATABASE=PUBS"));
    fields_ = db_->OpenRecordset(QStringLiteral("SELECT * FROM KX_FIELD WHERE 1 = 0")).Columns();
}

void tst_CatalogChange::init()
{
    DirectCatalog(path_).ExecScript("DROP TRIGGER IF EXISTS GIVE_UP; DELETE FROM KX_FIELD;");
}

QStringList tst_CatalogChange::Names() const
{
    return DirectCatalog(path_).Rows("SELECT FIELD_NAME FROM KX_FIELD ORDER BY rowid");
}

void tst_CatalogChange::anEndFoundOnlyAtTheChangesEndIsToldAndRepaired_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<int>("shown");
    // The data source undid the rows before the refused one; nothing ran
    // after it. The rollback finds the transaction gone.
    QTest::newRow("a row to a statement") << "a row to a statement" << QStringList() << 2;
    // The refused statement of all four rows ended the transaction; the
    // rows written one by one after it stand.
    QTest::newRow("rows to one statement, then one by one")
        << "rows to one statement, then one by one" << QStringList{"FIRST", "SECOND"} << 2;
    // A failure the caller lets pass: the commit finds no transaction, and
    // the row after the end stands.
    QTest::newRow("a refusal let pass") << "a refusal let pass" << QStringList{"FOURTH"} << 1;
}

// Whatever stands, the user is told that the data source ended the
// transaction before the change was done and that what ran after may have
// been written, never that nothing was written; the caller learns it too.
// The connection is repaired: the next change has a transaction of its
// own, so that a good one stands and a failed one leaves nothing.
void tst_CatalogChange::anEndFoundOnlyAtTheChangesEndIsToldAndRepaired()
{
    QFETCH(QString, way);
    QFETCH(QStringList, kept);
    QFETCH(int, shown);
    DirectCatalog direct(path_);
    direct.ExecScript("CREATE TRIGGER GIVE_UP BEFORE INSERT ON KX_FIELD WHEN NEW.FIELD_NAME = 'THIRD' "
                      "BEGIN SELECT RAISE(ROLLBACK, 'gave up'); END;");
    ScriptedResponder responder;
    for (int i = 0; i < shown; ++i)
        responder.Answer(ErrorResponder::Ignore);
    {
        CatalogChange change(*db_);
        QVERIFY(change.Transactional());
        RowWriter writer(*db_);
        const int shape = writer.Shape(QStringLiteral("KX_FIELD"), {"FILE_NAME", "FIELD_NAME"}, fields_);
        QList<RowWriter::Row> rows;
        for (const char *name : {"FIRST", "SECOND", "THIRD", "FOURTH"})
            rows << writer.Checked(shape, {"NOSAVEPOINTS", name});
        QList<const RowWriter::Row *> all;
        for (const RowWriter::Row &row : rows)
            all << &row;
        const auto oneByOne = [&] {
            for (const RowWriter::Row &row : rows)
                change.Run(Routine, QString(), [&] { writer.Insert(row); });
        };
        if (way == QLatin1String("a row to a statement")) {
            oneByOne();
        } else if (way == QLatin1String("rows to one statement, then one by one")) {
            try {
                writer.InsertAll(all);
            } catch (const RuntimeError &) {
                oneByOne();
            }
        } else {
            for (const RowWriter::Row &row : rows) {
                if (&row == &rows[2]) {
                    try {
                        writer.Insert(row);
                    } catch (const RuntimeError &) {
                        // As a caller does for a row it can do without.
                    }
                    continue;
                }
                QVERIFY(change.Run(Routine, QString(), [&] { writer.Insert(row); }));
            }
        }
        QVERIFY(!change.Commit(Routine));
        QVERIFY(change.EndedUnseen());
    }
    QCOMPARE(Names(), kept);
    const QList<ScriptedResponder::Shown> &errors = responder.Errors();
    QCOMPARE(errors.size(), shown);
    QCOMPARE(responder.Unexpected(), 0);
    for (const ScriptedResponder::Shown &error : errors)
        QVERIFY2(!error.shownDescription.contains(NothingWritten), qPrintable(error.shownDescription));
    QCOMPARE(errors.last().routine, Routine);
    QVERIFY2(errors.last().shownDescription.contains(
                 ErrorDetails::TransactionEndedMessage(RuntimeError::TransactionEnd::Unseen)),
             qPrintable(errors.last().shownDescription));

    direct.Exec("DROP TRIGGER GIVE_UP");
    for (const bool fail : {true, false}) {
        CatalogChange change(*db_);
        QVERIFY(change.Run(Routine, QString(), [&] {
            db_->Execute(QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME) VALUES ('NOSAVEPOINTS', 'AFTER')"));
        }));
        if (fail)
            change.Fail();
        QCOMPARE(change.Commit(Routine), !fail);
        QVERIFY(!change.EndedUnseen());
        QCOMPARE(Names(), fail ? kept : kept + QStringList{"AFTER"});
    }
    QCOMPARE(errors.size(), shown);
}

KX_CORE_TEST_MAIN(tst_CatalogChange)
#include "tst_CatalogChange.moc"
