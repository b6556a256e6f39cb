#include "CoreTestMain.h"
#include "DirectCatalog.h"

#include "core/Connections.h"
#include "core/transfer/HeldRows.h"

// What a transfer holds of a catalog table answers as a scan with Equal
// would: its keys find a number however it is written, a text as the data
// source's "=" finds it (as it is stored, or in other ASCII capitals too), a
// name in any letter case, and a missing value never.
class tst_HeldRows : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Connections().Clear(); }
    void aLookupFindsWhatEqualFinds_data();
    void aLookupFindsWhatEqualFinds();
    void rowsAddedAndRemovedAreFoundOrNot();
};

namespace {

int counter = 0;

// Rows of a table without column types, so that each value stays as it was
// written: texts that read as numbers, or as none, and missing values.
Recordset Scratch()
{
    const QString dsn = QStringLiteral("HELD%1").arg(++counter);
    DirectCatalog direct(TestFixture::AddDataSource(dsn, TestFixture::Catalog::Fresh));
    direct.ExecScript("CREATE TABLE SCRATCH (NAME, N);"
                      "INSERT INTO SCRATCH VALUES ('A', 3), ('A', '3'), ('A', '3.0'), ('A', ' 3 '), ('A', '03'),"
                      "('a', 3), ('A', '-0'), ('A', '0'), ('A', ''), ('A', NULL), ('A', 'abc'), ('A', 'nan'),"
                      "('A', '1e3'), ('A', 1000), (NULL, 3), ('B', 3), ('Ü', 3), ('ü', '3.0'), ('ß', 3), ('ẞ', 3),"
                      "('SS', 3);");
    return Connections().Item(dsn)->db().OpenRecordset("SELECT ROWID AS ID, NAME, N FROM SCRATCH");
}

// The rows for which every match holds, by a scan with Equal.
QStringList Scanned(Recordset read, const HeldRows::Matches &matches, TextEquality equality)
{
    QStringList rows;
    for (; !read.EOF_(); read.MoveNext()) {
        bool holds = true;
        for (const HeldRows::Match &match : matches)
            holds = holds && HeldRows::Equal(read.Fields(match.column).Value(), match, equality) == true;
        if (holds)
            rows << read.Fields("ID").Text();
    }
    return rows;
}

QStringList Found(Recordset found)
{
    QStringList rows;
    for (; !found.EOF_(); found.MoveNext())
        rows << found.Fields("ID").Text();
    return rows;
}

}

void tst_HeldRows::aLookupFindsWhatEqualFinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("ignoringCase");
    for (const bool ignoringCase : {false, true})
        for (const QString name : {"A", "a", "B", "C", "ü", "ẞ", "ss"})
            for (const QString number : {"3", "3.0", " 3", "03", "", "0", "-0", "abc", "nan", "1000", "1e3"})
                QTest::newRow(qPrintable(name + " = '" + number + "'" + (ignoringCase ? ", case ignored" : "")))
                    << name << number << ignoringCase;
}

void tst_HeldRows::aLookupFindsWhatEqualFinds()
{
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(bool, ignoringCase);
    const TextEquality equality = ignoringCase ? TextEquality::IgnoringCase() : TextEquality();
    const Recordset read = Scratch();
    const HeldRows held(read, equality);
    const HeldRows::Matches both{{"NAME", name, false}, {"N", number, true}};
    QCOMPARE(Found(held.Find(both)), Scanned(read, both, equality));
    const HeldRows::Matches numberOnly{{"N", number, true}};
    QCOMPARE(Found(held.Find(numberOnly)), Scanned(read, numberOnly, equality));
    const HeldRows::Matches text{{"N", number, false}};
    QCOMPARE(Found(held.Find(text)), Scanned(read, text, equality));
    const HeldRows::Matches named{{"NAME", name, false, true}, {"N", number, true}};
    QCOMPARE(Found(held.Find(named)), Scanned(read, named, equality));
    const HeldRows::Matches nameOnly{{"NAME", name, false, true}};
    QCOMPARE(Found(held.Find(nameOnly)), Scanned(read, nameOnly, equality));
}

void tst_HeldRows::rowsAddedAndRemovedAreFoundOrNot()
{
    HeldRows held(Scratch());
    const HeldRows::Matches seven{{"NAME", "C", false}, {"N", "7", true}};
    const HeldRows::Matches sevenNamed{{"NAME", "c", false, true}, {"N", "7", true}};
    QCOMPARE(held.Find(seven).RecordCount(), 0);
    QCOMPARE(held.Find(sevenNamed).RecordCount(), 0);
    held.Add({"N", "NAME"}, {QVariant(qlonglong(7)), QVariant(QStringLiteral("C"))});
    QCOMPARE(held.Find(seven).RecordCount(), 1);
    QCOMPARE(held.Find(sevenNamed).RecordCount(), 1);
    QCOMPARE(held.Find({{"NAME", "C", false}, {"N", "7.0", true}}).RecordCount(), 1);
    held.Remove({{"N", "7", true}});
    QCOMPARE(held.Find(seven).RecordCount(), 0);
    QCOMPARE(held.Find({{"NAME", "B", false}, {"N", "3", true}}).RecordCount(), 1);
}

KX_CORE_TEST_MAIN(tst_HeldRows)
#include "tst_HeldRows.moc"
