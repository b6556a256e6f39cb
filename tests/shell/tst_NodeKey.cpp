/*
 * Checks the text keys that identify tree nodes. A key is a run of steps, each written as
 * type=name and closed by a colon, with a backslash before any colon, equals sign or backslash
 * inside a name. The tests build keys from parts, step by step or from a type and its names, then
 * take them apart again. The escaping is what keeps two different nodes from sharing a key, so
 * several cases use names that look like pieces of a key.
 */
#include "TestMain.h"

#include "shell/explorer/NodeKey.h"

using Parts = QList<NodeKey::Part>;
// Lets a list of parts travel as a column of test data.
Q_DECLARE_METATYPE(Parts)

class tst_NodeKey : public QObject {
    Q_OBJECT
private slots:
    void buildAndParse_data();
    void buildAndParse();
    void noNameSpellsAnotherKey_data();
    void noNameSpellsAnotherKey();
    void malformedKeys_data();
    void malformedKeys();
    void namesAlongTheKey();
    void pathsFromTheFixedFolders_data();
    void pathsFromTheFixedFolders();
};

void tst_NodeKey::buildAndParse_data()
{
    QTest::addColumn<Parts>("parts");
    QTest::addColumn<QString>("key");
    QTest::newRow("data source") << Parts{{"DSN", "DEMO"}} << "DSN=DEMO:";
    // Types in capitals are folders and repeat the name of the object above them: TA carries the
    // database b, CO the table t.
    QTest::newRow("column") << Parts{{"DSN", "d"}, {"DB", "d"}, {"db", "b"}, {"TA", "b"}, {"ta", "t"}, {"CO", "t"},
                                     {"co", "c"}}
                            << "DSN=d:DB=d:db=b:TA=b:ta=t:CO=t:co=c:";
    QTest::newRow("apostrophe and letters beyond ASCII") << Parts{{"DSN", "d"}, {"FI", "d"}, {"fi", "O'Brien Zürich"}}
                                                         << "DSN=d:FI=d:fi=O'Brien Zürich:";
    QTest::newRow("colon") << Parts{{"DSN", "d"}, {"FI", "d"}, {"fi", "A:B"}} << "DSN=d:FI=d:fi=A\\:B:";
    QTest::newRow("equals") << Parts{{"DSN", "d"}, {"DB", "d"}, {"db", "A=B"}} << "DSN=d:DB=d:db=A\\=B:";
    // The name C:\x has two characters to escape, so it becomes C\:\\x in the key.
    QTest::newRow("escape character") << Parts{{"DSN", "C:\\x"}} << "DSN=C\\:\\\\x:";
    QTest::newRow("all at once") << Parts{{"DSN", "d"}, {"US", "d"}, {"us", "\\=:\\"}} << "DSN=d:US=d:us=\\\\\\=\\:\\\\:";
    // An empty name is valid as long as the equals sign is there; compare the step without one
    // among the malformed keys.
    QTest::newRow("empty name") << Parts{{"DSN", "d"}, {"FI", ""}} << "DSN=d:FI=:";
}

void tst_NodeKey::buildAndParse()
{
    QFETCH(Parts, parts);
    QFETCH(QString, key);
    QCOMPARE(NodeKey::Build(parts), key);
    QCOMPARE(NodeKey::Parse(key), parts);
    // Adding one step at a time must give the same text as building the whole key at once, since
    // both ways name the same node.
    QString byChild = NodeKey::DataSource(parts.first().name);
    for (qsizetype i = 1; i < parts.size(); ++i)
        byChild = NodeKey::Child(byChild, parts[i].type, parts[i].name);
    QCOMPARE(byChild, key);
    // One prefix for each step, from the data source down to the full key; escaped colons must not
    // be counted as ends of steps.
    QCOMPARE(NodeKey::Prefixes(key).size(), parts.size());
    QCOMPARE(NodeKey::Prefixes(key).last(), key);
}

// A name that spells the rest of another node's key gives a key of its own:
// the folder below the real object stays reachable.
void tst_NodeKey::noNameSpellsAnotherKey_data()
{
    QTest::addColumn<QString>("trick");
    QTest::addColumn<QString>("honest");
    // Unescaped, both keys would read DSN=d:FI=d:fi=ORDFILE:FD=ORDFILE: and the two nodes could
    // not be told apart. Escaped, the first ends in fi=ORDFILE\:FD\=ORDFILE: instead.
    QTest::newRow("file that spells its Fields folder")
        << NodeKey::Child(NodeKey::Child(NodeKey::DataSource("d"), "FI", "d"), "fi", "ORDFILE:FD=ORDFILE")
        << NodeKey::Build({{"DSN", "d"}, {"FI", "d"}, {"fi", "ORDFILE"}, {"FD", "ORDFILE"}});
    QTest::newRow("database that spells its Tables folder")
        << NodeKey::Build({{"DSN", "d"}, {"DB", "d"}, {"db", "SHOP:TA=SHOP"}})
        << NodeKey::Build({{"DSN", "d"}, {"DB", "d"}, {"db", "SHOP"}, {"TA", "SHOP"}});
    QTest::newRow("data source that spells a folder")
        << NodeKey::DataSource("d:FI=d") << NodeKey::Build({{"DSN", "d"}, {"FI", "d"}});
}

void tst_NodeKey::noNameSpellsAnotherKey()
{
    QFETCH(QString, trick);
    QFETCH(QString, honest);
    // Compared in folded form, so the keys must differ in more than what folding evens out.
    QVERIFY(NodeKey::Folded(trick) != NodeKey::Folded(honest));
    QCOMPARE(NodeKey::Build(NodeKey::Parse(trick)), trick);
}

void tst_NodeKey::malformedKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("prefixes");
    QTest::newRow("placeholder") << "K12" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
    // The last step lacks its closing colon, so only DSN=d: counts as a complete prefix.
    QTest::newRow("no end") << "DSN=d:FI=d" << QStringList{"DSN=d:"};
    QTest::newRow("step without a name") << "DSN=d:FI:" << QStringList{"DSN=d:"};
}

void tst_NodeKey::malformedKeys()
{
    QFETCH(QString, key);
    QFETCH(QStringList, prefixes);
    // Parsing is all or nothing: a key with one bad step gives no parts, while Prefixes still
    // returns the good steps before it.
    QVERIFY(NodeKey::Parse(key).isEmpty());
    QCOMPARE(NodeKey::Prefixes(key), prefixes);
}

void tst_NodeKey::namesAlongTheKey()
{
    const QString key = NodeKey::Build({{"DSN", "src"}, {"DB", "src"}, {"db", "a:b"}, {"TA", "a:b"}, {"ta", "t=1"},
                                        {"TBLPRV", "t=1"}, {"tblprv", "ADMIN"}});
    QCOMPARE(NodeKey::DataSourceOf(key), "src");
    // Names come back without their escapes, and the case of the type matters: "db" gives a:b,
    // whereas the DB folder above it carries src.
    QCOMPARE(NodeKey::NameOf(key, "db"), "a:b");
    QCOMPARE(NodeKey::NameOf(key, "ta"), "t=1");
    QCOMPARE(NodeKey::NameOf(key, "tblprv"), "ADMIN");
    // A type that does not occur in the key gives an empty name, not an error.
    QCOMPARE(NodeKey::NameOf(key, "fi"), QString());
}

void tst_NodeKey::pathsFromTheFixedFolders_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("key");
    QTest::newRow("data source") << "DSN" << QStringList{"d"} << "DSN=d:";
    QTest::newRow("files") << "FI" << QStringList{"d"} << "DSN=d:FI=d:";
    // Only the real names are given; the folder steps are filled in from them. Here d serves DSN
    // and FI, f serves fi and FD, and x names the field.
    QTest::newRow("field") << "fd" << QStringList{"d", "f", "x"} << "DSN=d:FI=d:fi=f:FD=f:fd=x:";
    QTest::newRow("columns folder") << "CO" << QStringList{"d", "b", "t"} << "DSN=d:DB=d:db=b:TA=b:ta=t:CO=t:";
    QTest::newRow("column") << "co" << QStringList{"d", "b", "t", "c"} << "DSN=d:DB=d:db=b:TA=b:ta=t:CO=t:co=c:";
    QTest::newRow("special columns") << "SCO" << QStringList{"d", "b", "t"} << "DSN=d:DB=d:db=b:TA=b:ta=t:SCO=t:";
    QTest::newRow("table privileges") << "TBLPRV" << QStringList{"d", "b", "t"}
                                      << "DSN=d:DB=d:db=b:TA=b:ta=t:TBLPRV=t:";
    QTest::newRow("table privilege") << "tblprv" << QStringList{"d", "b", "t", "u"}
                                     << "DSN=d:DB=d:db=b:TA=b:ta=t:TBLPRV=t:tblprv=u:";
    QTest::newRow("database privilege") << "dbprv" << QStringList{"d", "b", "u"} << "DSN=d:DB=d:db=b:DBPRV=b:dbprv=u:";
    QTest::newRow("user") << "us" << QStringList{"d", "u"} << "DSN=d:US=d:us=u:";
    // Each name is escaped wherever it is used, so d:1 appears escaped in both the DSN and the FI
    // step.
    QTest::newRow("escaped names") << "fi" << QStringList{"d:1", "a=b"} << "DSN=d\\:1:FI=d\\:1:fi=a\\=b:";
    // The number of names must fit the type exactly. One too few or too many gives an empty key,
    // never a path to some other node.
    QTest::newRow("a name missing") << "ta" << QStringList{"d", "b"} << "";
    QTest::newRow("a name to spare") << "DB" << QStringList{"d", "b"} << "";
    QTest::newRow("unknown type") << "XX" << QStringList{"d"} << "";
}

void tst_NodeKey::pathsFromTheFixedFolders()
{
    QFETCH(QString, type);
    QFETCH(QStringList, names);
    QFETCH(QString, key);
    QCOMPARE(NodeKey::Path(type, names), key);
}

KX_TEST_MAIN(tst_NodeKey)
#include "tst_NodeKey.moc"
