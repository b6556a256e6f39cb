/*
 * Fills a NamedNodes table with bare tree items under hand-picked hashes, drops some, and checks
 * that the others can still be found. The table is given a hash and a test for equality by its
 * caller: Claim looks for a place and answers Taken if the test matches a node already there, and
 * Put then stores the node in that place. The items belong to the tests, so they must stay alive
 * as long as the table refers to them.
 */
#include "shell/explorer/NamedNodes.h"

#include <QTest>
#include <QTreeWidgetItem>

#include <memory>
#include <vector>

// The table of named nodes on its own, with hashes chosen to crowd its
// places: runs that share a place, that wrap round the end of the table, and
// drops from the middle of a run.
class tst_NamedNodes : public QObject {
    Q_OBJECT
private slots:
    void everyNodeIsFoundAfterDrops_data();
    void everyNodeIsFoundAfterDrops();
    void aTakenKeyHasNoPlace();
};

using Hashes = std::vector<std::size_t>;
using Drops = std::vector<int>;

void tst_NamedNodes::everyNodeIsFoundAfterDrops_data()
{
    QTest::addColumn<Hashes>("hashes");
    QTest::addColumn<Drops>("drops");
    // The table starts with 16 places.
    QTest::newRow("one place, first of its run dropped") << Hashes{3, 3, 3, 3} << Drops{0};
    QTest::newRow("one place, middle of its run dropped") << Hashes{3, 3, 3, 3} << Drops{1, 2};
    // Searching place by place from 14, these six hashes fill 14, 15 and then 0 to 3, so a drop at
    // 14 has to be repaired across the end of the table.
    QTest::newRow("run wraps round the end") << Hashes{14, 15, 14, 15, 0, 1} << Drops{0};
    QTest::newRow("wrapped node moves back over the end") << Hashes{15, 15, 15, 0} << Drops{1};
    // The nodes lie at 5, 6, 7 and 8. When the first goes, the second 5 moves to place 5, the 7
    // must stay where it belongs, and the 6 moves past it from 8 to 6.
    QTest::newRow("node at home stays behind a gap") << Hashes{5, 5, 7, 6} << Drops{0};
    QTest::newRow("every node dropped") << Hashes{9, 9, 10} << Drops{2, 0, 1};
    Hashes crowded;
    Drops thirds;
    for (std::size_t i = 0; i < 1000; ++i) {
        // Multiples of 16 share their low four bits, so in a table of 16 places they all compete
        // for one.
        crowded.push_back(i * 16);
        // Drops 333 of the 1000 nodes: 1, 4, 7 and so on up to 997.
        if (i % 3 == 1)
            thirds.push_back(static_cast<int>(i));
    }
    QTest::newRow("grown table, crowded places") << crowded << thirds;
}

void tst_NamedNodes::everyNodeIsFoundAfterDrops()
{
    QFETCH(Hashes, hashes);
    QFETCH(Drops, drops);
    std::vector<std::unique_ptr<QTreeWidgetItem>> nodes;
    NamedNodes table;
    for (std::size_t hash : hashes) {
        nodes.push_back(std::make_unique<QTreeWidgetItem>());
        QTreeWidgetItem *node = nodes.back().get();
        // Equality is identity here, so nodes with the same hash still count as different keys and
        // each must be given a place.
        const std::size_t place = table.Claim(hash, [&](const QTreeWidgetItem *met) { return met == node; });
        QVERIFY(place != NamedNodes::Taken);
        table.Put(place, hash, node);
    }
    std::vector<bool> dropped(hashes.size());
    for (int drop : drops) {
        table.Remove(hashes[drop], nodes[drop].get());
        dropped[drop] = true;
    }
    QCOMPARE(table.Size(), hashes.size() - drops.size());
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        const QTreeWidgetItem *node = nodes[i].get();
        QTreeWidgetItem *found = table.Value(hashes[i], [&](const QTreeWidgetItem *met) { return met == node; });
        // A dropped node must give null, even where others with its hash remain.
        QCOMPARE(found, dropped[i] ? nullptr : node);
    }
    std::size_t visited = 0;
    table.ForEach([&](QTreeWidgetItem *) { ++visited; });
    QCOMPARE(visited, table.Size());
}

void tst_NamedNodes::aTakenKeyHasNoPlace()
{
    QTreeWidgetItem first;
    QTreeWidgetItem second;
    NamedNodes table;
    // The test would match any node, but the table is empty, so there is nothing to match and the
    // claim succeeds.
    table.Put(table.Claim(7, [](const QTreeWidgetItem *) { return true; }), 7, &first);
    // Same hash, another key: a place of its own.
    const std::size_t other = table.Claim(7, [](const QTreeWidgetItem *) { return false; });
    QVERIFY(other != NamedNodes::Taken);
    table.Put(other, 7, &second);
    QCOMPARE(table.Claim(7, [&](const QTreeWidgetItem *met) { return met == &second; }), NamedNodes::Taken);
    table.Remove(7, &first);
    // The second node was placed after the first under the same hash, so removing the first must
    // not cut off the search for it.
    QCOMPARE(table.Value(7, [&](const QTreeWidgetItem *met) { return met == &second; }), &second);
    table.Clear();
    QCOMPARE(table.Size(), std::size_t{0});
    // A test that accepts anything finds nothing, so no node is left under this hash.
    QCOMPARE(table.Value(7, [](const QTreeWidgetItem *) { return true; }), nullptr);
}

QTEST_APPLESS_MAIN(tst_NamedNodes)
#include "tst_NamedNodes.moc"
