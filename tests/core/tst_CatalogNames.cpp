#include "CoreTestMain.h"

#include "core/CatalogNames.h"
#include "core/interchange/CatalogKeySet.h"

#include <algorithm>

// The one rule of when two names are one, and its one variant, on names
// that test it: letters outside ASCII, ß and its capital, the Turkish
// dotted and dotless i, a combining mark, the Kelvin sign, final sigma, a
// title-case digraph, a ligature, a letter beyond the first plane, a byte
// carried for a catalog that is no UTF-8, the empty name. Every place that
// compares or files names gives what the tree gives.
class tst_CatalogNames : public QObject {
    Q_OBJECT
private slots:
    void formsOfAName_data();
    void formsOfAName();
    void whenTwoNamesAreOne_data();
    void whenTwoNamesAreOne();
};

namespace {

QString U(const char16_t *units) { return QString::fromUtf16(units); }

}

void tst_CatalogNames::formsOfAName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folded");
    QTest::addColumn<QString>("upperCased");
    QTest::addColumn<bool>("inCapitals");
    QTest::addColumn<QString>("foldedCapitals");
    QTest::newRow("empty") << QString() << QString() << QString() << true << QString();
    QTest::newRow("lower ASCII") << "abc" << "abc" << "ABC" << false << "ABC";
    QTest::newRow("capitals") << "A B_9" << "a b_9" << "A B_9" << true << "A B_9";
    QTest::newRow("mixed ASCII") << "Mixed_Case9" << "mixed_case9" << "MIXED_CASE9" << false << "MIXED_CASE9";
    QTest::newRow("ß keeps its length") << U(u"Straße") << U(u"straße") << U(u"STRAßE") << false << U(u"STRAßE");
    QTest::newRow("capital ß folds to ß") << U(u"\u1E9E") << U(u"ß") << U(u"\u1E9E") << false << U(u"ß");
    QTest::newRow("dotless i") << U(u"\u0131") << U(u"\u0131") << "I" << false << U(u"\u0131");
    QTest::newRow("dotted capital I") << U(u"\u0130") << U(u"\u0130") << U(u"\u0130") << false << U(u"\u0130");
    QTest::newRow("combining acute") << U(u"e\u0301") << U(u"e\u0301") << U(u"E\u0301") << false << U(u"E\u0301");
    QTest::newRow("precomposed É") << U(u"É") << U(u"é") << U(u"É") << false << U(u"é");
    QTest::newRow("Kelvin sign") << U(u"\u212A") << "k" << U(u"\u212A") << false << "K";
    QTest::newRow("final sigma") << U(u"ς") << U(u"σ") << U(u"Σ") << false << U(u"σ");
    QTest::newRow("title-case digraph") << U(u"\u01C5") << U(u"\u01C6") << U(u"\u01C4") << false << U(u"\u01C6");
    QTest::newRow("ligature") << U(u"\uFB01") << U(u"\uFB01") << U(u"\uFB01") << false << U(u"\uFB01");
    QTest::newRow("beyond the first plane") << U(u"\U00010400") << U(u"\U00010428") << U(u"\U00010400") << false
                                            << U(u"\U00010428");
    QTest::newRow("carried byte") << QString(QChar(0xDC80)) + "a" << QString(QChar(0xDC80)) + "a"
                                  << QString(QChar(0xDC80)) + "A" << false << QString(QChar(0xDC80)) + "A";
}

void tst_CatalogNames::formsOfAName()
{
    QFETCH(QString, name);
    QFETCH(QString, folded);
    QFETCH(QString, upperCased);
    QFETCH(bool, inCapitals);
    QFETCH(QString, foldedCapitals);
    QCOMPARE(CatalogNames::Folded(name), folded);
    QCOMPARE(CatalogNames::UpperCased(name), upperCased);
    QCOMPARE(CatalogNames::InCapitals(name), inCapitals);
    QCOMPARE(CatalogNames::FoldedCapitals(name), foldedCapitals);
    QCOMPARE(CatalogNames::IsAscii(name),
             std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; }));
}

void tst_CatalogNames::whenTwoNamesAreOne_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("toTheTree");
    QTest::addColumn<bool>("toTheImport");
    QTest::newRow("empty and Null") << "" << QString() << true << true;
    QTest::newRow("ASCII cases") << "abc" << "ABC" << true << true;
    QTest::newRow("ß is no ss") << U(u"Straße") << "STRASSE" << false << false;
    QTest::newRow("ß and its capital") << U(u"ß") << U(u"\u1E9E") << true << true;
    QTest::newRow("dotless i and I") << U(u"\u0131") << "I" << false << true;
    QTest::newRow("dotless i and i") << U(u"\u0131") << "i" << false << true;
    QTest::newRow("dotted I and i") << U(u"\u0130") << "i" << false << false;
    QTest::newRow("combining and precomposed") << U(u"e\u0301") << U(u"é") << false << false;
    QTest::newRow("Kelvin sign and k") << U(u"\u212A") << "k" << true << true;
    QTest::newRow("final and capital sigma") << U(u"ς") << U(u"Σ") << true << true;
    QTest::newRow("title-case and capital digraph") << U(u"\u01C5") << U(u"\u01C4") << true << true;
    QTest::newRow("beyond the first plane") << U(u"\U00010400") << U(u"\U00010428") << true << true;
    QTest::newRow("München") << U(u"münchen") << U(u"MÜNCHEN") << true << true;
    QTest::newRow("different names") << "A" << "B" << false << false;
}

// The tree's fold (Same, and the keys the import's checks file names by,
// CatalogKeySet's compact and HeldRows' folded ones), and the import's
// variant: names upper-cased as the import writes them, then folded.
void tst_CatalogNames::whenTwoNamesAreOne()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, toTheTree);
    QFETCH(bool, toTheImport);
    QCOMPARE(CatalogNames::Same(a, b), toTheTree);
    QCOMPARE(CatalogNames::Folded(a) == CatalogNames::Folded(b), toTheTree);
    QCOMPARE(CatalogKeySet::Key(QStringList{a}) == CatalogKeySet::Key(QStringList{b}), toTheTree);
    QString keyA, keyB;
    CatalogNames::AppendFolded(keyA, a);
    CatalogNames::AppendFolded(keyB, b);
    QCOMPARE(keyA == keyB, toTheTree);
    QCOMPARE(CatalogKeySet::Key(QStringList{CatalogNames::UpperCased(a)}) ==
                 CatalogKeySet::Key(QStringList{CatalogNames::UpperCased(b)}),
             toTheImport);
}

KX_CORE_TEST_MAIN(tst_CatalogNames)
#include "tst_CatalogNames.moc"
