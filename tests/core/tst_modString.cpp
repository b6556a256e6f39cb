/*
 * Checks the text helpers by tables of inputs and expected results: plural endings, cutting at a
 * NUL, trimming control characters, and counting, cutting and coding characters that may take two
 * UTF-16 units. The tests share no state and need no catalog, so their order does not matter. The
 * character tests build on one rule: a surrogate pair is one character, and so is half a pair
 * standing alone.
 */
#include "CoreTestMain.h"

#include "core/modString.h"

class tst_modString : public QObject {
    Q_OBJECT
private slots:
    void plural_data();
    void plural();
    void stripNull_data();
    void stripNull();
    void trimControlChars_data();
    void trimControlChars();
    void charactersAreCountedAndCutWhole_data();
    void charactersAreCountedAndCutWhole();
    void aLetterIsCutWithItsMarks_data();
    void aLetterIsCutWithItsMarks();
    void aCharacterTravelsAsOneCode_data();
    void aCharacterTravelsAsOneCode();
};

// A count of 1 leaves the word alone and any other count, 0 included, makes a plural. A small y at
// the end turns into "ies", while other endings, a capital Y among them, just take a small s.
void tst_modString::plural_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one field") << "Field" << 1 << "Field";
    QTest::newRow("two fields") << "Field" << 2 << "Fields";
    QTest::newRow("no fields") << "Field" << 0 << "Fields";
    QTest::newRow("lower-case y") << "entry" << 3 << "entries";
    QTest::newRow("upper-case Y is any letter") << "ENTRY" << 3 << "ENTRYs";
    QTest::newRow("y only at the start") << "yard" << 2 << "yards";
    QTest::newRow("warning with its blank") << " warning" << 2 << " warnings";
    QTest::newRow("one problem") << "problem" << 1 << "problem";
}

void tst_modString::plural()
{
    QFETCH(QString, word);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(modString::Plural(word, count), expected);
}

void tst_modString::stripNull_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no NUL") << "DEMO" << "DEMO";
    // The NUL is joined on as a QChar, because a plain literal converted to QString would end at
    // it.
    QTest::newRow("NUL first") << QString(QChar(u'\0')) + "DEMO" << "";
    // Everything from the first NUL on is dropped, not just the NUL itself.
    QTest::newRow("buffer tail") << QString("DEMO") + QChar(u'\0') + "garbage" << "DEMO";
    QTest::newRow("empty") << "" << "";
}

void tst_modString::stripNull()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(modString::StripNull(text), expected);
}

void tst_modString::trimControlChars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tabs, blanks and line ends") << "\t ABC\r\n" << "ABC";
    // When nothing but blanks and control characters is there, trimming from both ends must stop
    // at the empty text.
    QTest::newRow("only control characters") << "\t\r\n \x01" << "";
    QTest::newRow("inside is kept") << " A\tB " << "A\tB";
    // The code of É lies above 0x7F, so a trim that kept only ASCII would eat the last letter.
    QTest::newRow("letter beyond ASCII at the end") << "CAFÉ" << "CAFÉ";
    QTest::newRow("letter beyond ASCII at the start") << "ÉCOLE\n" << "ÉCOLE";
    // The byte-order mark goes although it is no ASCII control character. The euro sign below,
    // also far beyond ASCII, stays.
    QTest::newRow("byte-order mark") << QString(QChar(0xFEFF)) + "KX_DB" << "KX_DB";
    QTest::newRow("delete character") << "NAME\x7f" << "NAME";
    QTest::newRow("euro sign kept") << "€ 5" << "€ 5";
    QTest::newRow("empty") << "" << "";
}

void tst_modString::trimControlChars()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(modString::TrimControlChars(text), expected);
}

void tst_modString::charactersAreCountedAndCutWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("cutTo");
    QTest::addColumn<QString>("cut");
    // One character stored as a surrogate pair, so its size() is 2.
    const QString clef = QStringLiteral(u"\U0001D11E");
    // A low surrogate with no high one before it, which must count as one character and survive a
    // cut unchanged.
    const QString carried = QString(QChar(char16_t(0xDCFC)));
    QTest::newRow("ASCII") << "SALES" << 5 << 3 << "SAL";
    QTest::newRow("two-byte letters are one each") << QStringLiteral(u"MÜNCHEN") << 7 << 2 << QStringLiteral(u"MÜ");
    QTest::newRow("four-byte characters are one each") << clef + clef + clef << 3 << 2 << clef + clef;
    // Four units but three characters: a cut to 2 keeps three units, A and the whole pair.
    QTest::newRow("a cut never splits a pair") << "A" + clef + "B" << 3 << 2 << "A" + clef;
    QTest::newRow("a cut at the pair's end") << clef + "A" << 2 << 1 << clef;
    QTest::newRow("a carried byte is one") << "Z" + carried + "RICH" << 6 << 2 << "Z" + carried;
    QTest::newRow("a lone high surrogate is one") << QString(QChar(char16_t(0xD834))) + "A" << 2 << 1
                                                  << QString(QChar(char16_t(0xD834)));
    QTest::newRow("longer than the text") << clef << 1 << 5 << clef;
    QTest::newRow("to nothing") << clef << 1 << 0 << "";
    QTest::newRow("empty") << "" << 0 << 3 << "";
}

void tst_modString::charactersAreCountedAndCutWhole()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(int, cutTo);
    QFETCH(QString, cut);
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(modString::CharCount(text), qsizetype(count));
    QCOMPARE(modString::LeftChars(text, cutTo), cut);
}

void tst_modString::aLetterIsCutWithItsMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cutTo");
    QTest::addColumn<QString>("cut");
    const QString clef = QStringLiteral(u"\U0001D11E");
    // U+0336 is a combining mark on the Z. Two characters would end between them, so the Z goes as
    // well and only A remains.
    QTest::newRow("a letter and its mark, cut between them") << QStringLiteral(u"AZ\u0336B") << 2 << "A";
    QTest::newRow("a letter and its mark, whole") << QStringLiteral(u"AZ\u0336B") << 3 << QStringLiteral(u"AZ\u0336");
    // The letter has two marks and there is room for one. It is dropped whole, since keeping one
    // mark would turn it into another letter.
    QTest::newRow("two marks, room for one of them") << QStringLiteral(u"Ae\u0301\u0302") << 3 << "A";
    QTest::newRow("letters without marks as LeftChars cuts") << "SALES" << 3 << "SAL";
    QTest::newRow("a pair is never split") << "A" + clef + "B" << 2 << "A" + clef;
    QTest::newRow("longer than the text") << QStringLiteral(u"e\u0301") << 5 << QStringLiteral(u"e\u0301");
    QTest::newRow("to nothing") << "AB" << 0 << "";
}

void tst_modString::aLetterIsCutWithItsMarks()
{
    QFETCH(QString, text);
    QFETCH(int, cutTo);
    QFETCH(QString, cut);
    QCOMPARE(modString::LeftLetters(text, cutTo), cut);
}

void tst_modString::aCharacterTravelsAsOneCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    const QString high = QString(QChar(char16_t(0xD835)));
    QTest::newRow("ASCII") << "A" << int('A');
    QTest::newRow("two-byte letter") << QStringLiteral(u"Ü") << 0xDC;
    QTest::newRow("four-byte letter") << QStringLiteral(u"\U0001D400") << 0x1D400;
    // Half a pair keeps its own value as its code, so such a text survives the way to a code and
    // back.
    QTest::newRow("a lone surrogate is a code of its own") << high << 0xD835;
    QTest::newRow("two characters are none") << "AB" << -1;
    // The pair is one character and the half after it a second, so there is no single code and the
    // result is -1.
    QTest::newRow("a letter and a half") << QStringLiteral(u"\U0001D400") + high << -1;
    QTest::newRow("nothing") << "" << -1;
}

void tst_modString::aCharacterTravelsAsOneCode()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QCOMPARE(modString::CharCode(text), code);
    // -1 means that the text is not one character, and then there is no code to turn back.
    if (code >= 0) {
        QCOMPARE(modString::CharText(code), text);
        // The width counts UTF-16 units: 2 for U+1D400 and 1 for A or a lone surrogate.
        QCOMPARE(modString::CharWidth(text, 0), text.size());
    }
}

KX_CORE_TEST_MAIN(tst_modString)
#include "tst_modString.moc"
