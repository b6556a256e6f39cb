#include "BuiltInTransaction.h"
#include "CoreTestMain.h"
#include "DirectCatalog.h"

#include "core/KeyBatches.h"
#include "core/dao/Database.h"
#include "core/dao/RowCursor.h"
#include "core/dao/Workspace.h"

#include <algorithm>
#include <memory>
#include <numeric>

// The borders of a query's batches, read a batch of keys at a time, against
// the same borders read by one cursor over every key, the way they were
// read before: over a real catalog file through the stand-in driver at its
// default setting, which builds a query's whole result as it runs.
class tst_KeyBatches : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readByBatchesFindsTheBordersOfOneRead_data();
    void readByBatchesFindsTheBordersOfOneRead();

private:
    Workspace workspace_{QStringLiteral("Tolvaris Administrator")};
    std::unique_ptr<Database> db_;
    QString path_;
};

namespace {

constexpr int RowsPerBatch = 3;

// The borders, first to last, as "A|B" texts, a Null as "<null>".
QStringList Borders(const KeyBatches &batches)
{
    QStringList borders;
    for (qsizetype batch = 0; batch + 1 < batches.Count(); ++batch) {
        QStringList parts;
        const QList<QVariant> border = *batches.UpTo(batch);
        for (const QVariant &part : border)
            parts << (part.isValid() ? part.toString() : QStringLiteral("<null>"));
        borders << parts.join(QLatin1Char('|'));
    }
    return borders;
}

// Rows of a scratch table K, group G, from the values given: "a", or
// "a|b" where the key has two columns; "<null>" for a Null.
QString Insert(const QStringList &rows)
{
    QString script;
    for (const QString &row : rows) {
        QStringList values;
        const QStringList parts = row.split(QLatin1Char('|'));
        for (int part = 0; part < 2; ++part) {
            const QString value = part < parts.size() ? parts[part] : QStringLiteral("-");
            values << (value == QLatin1String("<null>") ? QStringLiteral("NULL")
                                                         : QLatin1Char('\'') + QString(value).replace("'", "''") +
                                                               QLatin1Char('\''));
        }
        script += QStringLiteral("INSERT INTO K (G, A, B) VALUES ('g', %1, %2);").arg(values[0], values[1]);
    }
    // Rows of another group, which no query of the group finds.
    return script + QStringLiteral("INSERT INTO K (G, A, B) VALUES ('h', 'a', 'a'), ('h', 'zz', 'zz');");
}

QStringList Numbered(const QString &prefix, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << prefix + QString::number(i).rightJustified(3, QLatin1Char('0'));
    return names;
}

}

void tst_KeyBatches::initTestCase()
{
    path_ = TestFixture::AddDataSource(QStringLiteral("KEYS"), TestFixture::Catalog::Fresh);
    db_ = workspace_.OpenDatabase(QStringLiteral("ODBC;DSN=KEYS"));
}

void tst_KeyBatches::readByBatchesFindsTheBordersOfOneRead_data()
{
    QTest::addColumn<QString>("collation");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("bounded");
    // Whether some keys are one to the data source, which orders them as it
    // likes among themselves.
    QTest::addColumn<bool>("alike");
    const QStringList one{QStringLiteral("A")}, two{QStringLiteral("A"), QStringLiteral("B")};
    const QString binary = QStringLiteral("BINARY");
    // At and around the borders of a batch, and of two.
    for (const int count : {0, 1, RowsPerBatch - 1, RowsPerBatch, RowsPerBatch + 1, 2 * RowsPerBatch,
                            2 * RowsPerBatch + 1, 5 * RowsPerBatch + 2})
        QTest::addRow("%d keys", count) << binary << one << Numbered(QStringLiteral("k"), count) << true << false;
    QTest::newRow("odd names") << binary << one
                               << QStringList{QString(), QStringLiteral(" "), QStringLiteral("O'HARA"),
                                              QStringLiteral("o'hara "), QStringLiteral("Zürich€"),
                                              QStringLiteral("a b"), QStringLiteral("a'"), QStringLiteral("'")}
                               << true << false;
    QTest::newRow("Nulls, fewer than a batch") << binary << one
                                               << QStringList{QStringLiteral("<null>"), QStringLiteral("<null>")} +
                                                      Numbered(QStringLiteral("k"), 2 * RowsPerBatch + 1)
                                               << true << false;
    // Ordered first, a batch of them gives no key to go on after.
    QTest::newRow("Nulls, more than a batch")
        << binary << one << QStringList(RowsPerBatch + 1, QStringLiteral("<null>")) + Numbered("k", 2 * RowsPerBatch)
        << false << false;
    // Names that compare alike, a pair of them across each border.
    QStringList twins;
    for (const QString &name : Numbered(QStringLiteral("t"), 2 * RowsPerBatch))
        twins << name << name.toUpper();
    QTest::newRow("names alike but for case") << QStringLiteral("NOCASE") << one << twins << true << true;
    QStringList blanks;
    for (const QString &name : Numbered(QStringLiteral("t"), 2 * RowsPerBatch))
        blanks << name << name + QStringLiteral("  ");
    QTest::newRow("names alike but for trailing blanks") << QStringLiteral("RTRIM") << one << blanks << true << true;
    // Keys of two columns, the first repeated across the borders.
    QStringList pairs;
    for (const QString &first : {QStringLiteral("d"), QStringLiteral("d'1"), QStringLiteral("e")})
        for (const QString &second : Numbered(QStringLiteral("t"), RowsPerBatch + 1))
            pairs << first + QLatin1Char('|') + second;
    QTest::newRow("two columns") << binary << two << pairs << true << false;
    QStringList pairTwins;
    for (const QString &pair : pairs)
        pairTwins << pair << pair.toUpper();
    QTest::newRow("two columns alike but for case") << QStringLiteral("NOCASE") << two << pairTwins << true << true;
    QTest::newRow("two columns with Nulls")
        << binary << two << QStringList{QStringLiteral("<null>|a"), QStringLiteral("d|<null>")} + pairs << true << false;
}

// Each of the query's rows with a whole key lies in exactly one batch, and
// no query builds more than a batch of keys, but after a whole batch of
// Nulls. The batches are those one read of every key makes; where keys are
// one to the data source, a batch read after one of them starts past all
// of them, so that there the borders may differ, each batch still holding
// no more than the largest batch of the one read.
void tst_KeyBatches::readByBatchesFindsTheBordersOfOneRead()
{
    QFETCH(QString, collation);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, rows);
    QFETCH(bool, bounded);
    QFETCH(bool, alike);

    DirectCatalog direct(path_);
    direct.ExecScript(QStringLiteral("DROP TABLE IF EXISTS K; CREATE TABLE K (G VARCHAR(8), A VARCHAR(20) COLLATE %1, "
                                     "B VARCHAR(20) COLLATE %1);")
                          .arg(collation) +
                      Insert(rows));
    const QString fromWhere = QStringLiteral("FROM K WHERE G = 'g'");

    KeyBatches byBatches(keys, RowsPerBatch);
    const BuiltInTransaction::Watched built = BuiltInTransaction::During(
        *db_, path_, [&] { byBatches.Read(*db_, fromWhere); }, BuiltInTransaction::Queries::Every);
    KeyBatches byOneRead(keys, RowsPerBatch);
    {
        RowCursor every = db_->OpenCursor(byOneRead.KeysQuery(fromWhere));
        byOneRead.Take(every);
    }

    if (bounded)
        QVERIFY2(built.largest <= RowsPerBatch, qPrintable(built.said));
    const auto sizes = [&](const KeyBatches &batches) {
        QList<int> held;
        for (qsizetype batch = 0; batch < batches.Count(); ++batch)
            held << direct.Value("SELECT COUNT(*) " + fromWhere + batches.Range(batch, fromWhere)).toInt();
        return held;
    };
    const QList<int> held = sizes(byBatches);
    if (alike)
        QVERIFY(std::ranges::max(held) <= std::ranges::max(sizes(byOneRead)));
    else
        QCOMPARE(Borders(byBatches), Borders(byOneRead));
    QStringList whole;
    for (const QString &key : keys)
        whole << key + QStringLiteral(" IS NOT NULL");
    // One batch is the query as it stands, which finds keys with a Null too.
    const int found = direct
                          .Value("SELECT COUNT(*) " + fromWhere +
                                 (held.size() > 1 ? " AND " + whole.join(" AND ") : QString()))
                          .toInt();
    QCOMPARE(std::accumulate(held.cbegin(), held.cend(), 0), found);
}

KX_CORE_TEST_MAIN(tst_KeyBatches)
#include "tst_KeyBatches.moc"
