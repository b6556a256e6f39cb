/*
 * Tests how catalog text is written, split into lines, parsed, completed and read from disk,
 * mostly as tables of rows that Qt Test feeds to one body each. Values go out through FormatLine
 * and FormatValue and come back through a CatalogTextReader, built on bytes in memory or opened on
 * a file. Much is checked by comparing two paths that must agree: the block-wise file reading with
 * the bytes given whole, the reader's decoding with DriverText, the number scan with the SQL
 * helper. The file tests share a stamp, which a first reading run to its end fills and a second
 * reading compares against.
 */
#include "CoreTestMain.h"

#include "core/CLOCDTs.h"
#include "core/dao/DriverText.h"
#include "core/dao/RuntimeError.h"
#include "core/CatalogNames.h"
#include "core/interchange/CatalogText.h"
#include "core/modDatabase.h"
#include "core/interchange/CatalogTextReader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <fcntl.h>

using CatalogText::Report;

// The catalog text file's own rules: how values are written and read back,
// how lines end, and how short lines are completed.
class tst_CatalogText : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs these slots by name: X_data builds the table, then X runs once for each row,
    // with QFETCH taking the columns by name and type. Renaming one slot of a pair without the
    // other leaves the test without its rows.
    void hostileValuesRoundTrip_data();
    void hostileValuesRoundTrip();
    void wholeFileRoundTrip();
    void readingRules_data();
    void readingRules();
    void lineEnds_data();
    void lineEnds();
    void unclosedQuoteAtTheEnd();
    void linesOfTheFormatsOwnRuleStayLines_data();
    void linesOfTheFormatsOwnRuleStayLines();
    void singleByteFileKeepsItsBytes();
    void readerDecodesAsTheDataLayer_data();
    void readerDecodesAsTheDataLayer();
    void readerRefusesAMissingFile();
    void readerRefusesWhatIsNoRegularFile_data();
    void readerRefusesWhatIsNoRegularFile();
    void aFileIsReadAsItsBytesGivenWhole_data();
    void aFileIsReadAsItsBytesGivenWhole();
    void aSecondReadingGivesNothingOfABlockChanged_data();
    void aSecondReadingGivesNothingOfABlockChanged();
    void completion_data();
    void completion();
    void isValidNumeric_data();
    void isValidNumeric();
    void readsAsNumberAsTheSQLHelperDoes_data();
    void readsAsNumberAsTheSQLHelperDoes();
    void upperCaseKeepsTheLength_data();
    void upperCaseKeepsTheLength();
    void numbersAreWrittenBareOnlyWhenTheyAreNumbers_data();
    void numbersAreWrittenBareOnlyWhenTheyAreNumbers();
};

namespace {

// Goes through NextRecord, which passes over empty lines, so the list can be shorter than the
// number of lines that Next gives for the same bytes. A record's lineNo still counts the lines
// passed over.
QList<CatalogText::Record> ReadAll(const QByteArray &bytes)
{
    CatalogTextReader reader(bytes);
    QList<CatalogText::Record> records;
    CatalogText::Record record;
    while (reader.NextRecord(record))
        records << record;
    return records;
}

// FormatLine gives a line without its end, so the line end is added here before the text becomes
// UTF-8 bytes.
QByteArray Encoded(const QString &line)
{
    return (line + QLatin1String(CatalogText::LineEnd)).toUtf8();
}

}

void tst_CatalogText::hostileValuesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("apostrophes") << "O'Brien's ''log''";
    QTest::newRow("commas") << ",a,,b,";
    QTest::newRow("double quotes") << "\"\"He said \"hi\", then left\"";
    // A quote inside a value is written twice, so this value stands in the file as four quotes:
    // one opening, two for the quote itself, one closing.
    QTest::newRow("only a quote") << "\"";
    // A quote followed by a comma is what closes a value. Written as "a"",b" the first two quotes
    // count as one inside the value, and the comma behind them stays text.
    QTest::newRow("quote before a comma") << "a\",b";
    QTest::newRow("CR LF") << "first\r\nsecond\r\n";
    QTest::newRow("lone LF and CR") << "\nup\rdown\n";
    QTest::newRow("blanks around") << "  padded\t ";
    QTest::newRow("only blanks") << "   ";
    QTest::newRow("empty") << "";
    QTest::newRow("letters beyond ASCII") << "Zürich € STRAßE 東京 🙂";
    // A backslash escapes nothing in this format. The value ends in one, so the written text has a
    // backslash right before the closing quote, and that quote must still close the value.
    QTest::newRow("backslashes") << "C:\\data\\\"x\"\\";
    QTest::newRow("SQL injection") << "x'); DROP TABLE KX_DB; --";
    QTest::newRow("control characters") << QString::fromUtf8("\x01\x1a tab\there\x7f");
    // The line ID is written ahead of the value, so the mark does not stand at the start of the
    // bytes, where the reader would drop it. Here it is part of the value and has to come back.
    QTest::newRow("byte-order mark") << QString(QChar(0xFEFF)) + "inside";
}

// Each value in every position of a line, between ordinary values.
void tst_CatalogText::hostileValuesRoundTrip()
{
    QFETCH(QString, value);
    // The last position puts the value right before the line end, the pair puts two of them on
    // either side of one comma, and the single one has no ordinary value behind it that could hide
    // a wrong split.
    const QList<QStringList> lines{
        {value, "A", "B"}, {"A", value, "B"}, {"A", "B", value}, {value}, {value, value}};
    for (const QStringList &values : lines) {
        QList<CatalogText::Value> written;
        for (const QString &v : values)
            written.append({v, true});
        const QByteArray bytes = Encoded(CatalogText::FormatLine(QStringLiteral("DB"), written));
        const QList<CatalogText::Record> records = ReadAll(bytes);
        QCOMPARE(records.size(), 1);
        QVERIFY(!records[0].unterminated);
        // FormatLine writes the line ID as the first value, so the record holds one value more
        // than was passed in.
        QCOMPARE(records[0].values, QStringList{"DB"} + values);
        QCOMPARE(records[0].lineNo, 1);
    }
}

// Several lines whose values hold line breaks: each comes back whole, and
// the lines after it keep the numbers of the file lines they start on.
void tst_CatalogText::wholeFileRoundTrip()
{
    const QList<QStringList> rows{
        {"FILE", "A\r\nB", "INDEXED"},
        {"USER", "X", ""},
        {"DB", "one\ntwo\nthree", "\"", ","},
        {"TBLPRV", "last"},
    };
    QByteArray bytes;
    for (const QStringList &row : rows) {
        QList<CatalogText::Value> values;
        for (const QString &v : row.mid(1))
            values.append({v, true});
        bytes += Encoded(CatalogText::FormatLine(row[0], values));
    }
    CatalogTextReader reader(bytes);
    // CountLines counts a line joined by a quoted value as one: 4 here, although the bytes run
    // over 7 file lines.
    QCOMPARE(reader.CountLines(), 4);
    QList<CatalogText::Record> records = ReadAll(bytes);
    QCOMPARE(records.size(), 4);
    QList<int> lineNumbers;
    for (int i = 0; i < records.size(); ++i) {
        QCOMPARE(records[i].values, rows[i]);
        lineNumbers << records[i].lineNo;
    }
    QCOMPARE(lineNumbers, (QList<int>{1, 3, 4, 7}));
}

void tst_CatalogText::readingRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("kind");
    QTest::newRow("export form") << "\"FILE\",\"CUSTOMER\",\"INDEXED\",\"FIXED\",86"
                                 << QStringList{"FILE", "CUSTOMER", "INDEXED", "FIXED", "86"} << "FILE";
    // Kind gives the line ID in upper case, while the record's first value keeps the spelling of
    // the file.
    QTest::newRow("line ID in lower case without quotes")
        << "file,\"A\"" << QStringList{"file", "A"} << "FILE";
    QTest::newRow("empty value between two commas is a value")
        << "\"FIELD\",A,,B" << QStringList{"FIELD", "A", "", "B"} << "FIELD";
    QTest::newRow("two empty values in a row")
        << "\"FIELD\",A,,,B" << QStringList{"FIELD", "A", "", "", "B"} << "FIELD";
    QTest::newRow("final comma ends with an empty value")
        << "\"USER\",\"A\"," << QStringList{"USER", "A", ""} << "USER";
    // Blanks are dropped outside the quotes and kept inside them, so SALES loses its blanks and "
    // kept " does not.
    QTest::newRow("blanks around values") << "  \"DB\" ,  SALES  , \" kept \" "
                                          << QStringList{"DB", "SALES", " kept "} << "DB";
    QTest::newRow("quoted comma stays in the value")
        << "\"DB\",\"a,b\",c" << QStringList{"DB", "a,b", "c"} << "DB";
    // The quote after AB is followed by C, neither by a comma nor by the line's end, so it closes
    // nothing and stays in the value. The quote before the comma closes it.
    QTest::newRow("a lone quote inside an older file's value")
        << "\"DB\",\"AB\"C\",D" << QStringList{"DB", "AB\"C", "D"} << "DB";
    // Kind answers "?" for an ID it does not know, and the values are still split and kept.
    QTest::newRow("unknown line ID") << "\"KEY\",A" << QStringList{"KEY", "A"} << "?";
    // ParseLine makes one empty value of a blank line, so a record made this way has a first value
    // to look at.
    QTest::newRow("blanks only") << "   " << QStringList{""} << "?";
    QTest::newRow("tab and control characters outside quotes")
        << "\t\"TABLE\"\x1a,x" << QStringList{"TABLE", "x"} << "TABLE";
}

void tst_CatalogText::readingRules()
{
    QFETCH(QString, line);
    QFETCH(QStringList, values);
    QFETCH(QString, kind);
    const CatalogText::Record record = CatalogText::ParseLine(7, line);
    QCOMPARE(record.values, values);
    QCOMPARE(record.Kind(), kind);
    QCOMPARE(record.lineNo, 7);
    QVERIFY(!record.unterminated);
}

void tst_CatalogText::lineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"} << QList<int>{1, 2};
    QTest::newRow("CR alone") << QByteArray("a\rb") << QStringList{"a", "b"} << QList<int>{1, 2};
    QTest::newRow("LF alone") << QByteArray("a\nb\n") << QStringList{"a", "b"} << QList<int>{1, 2};
    QTest::newRow("empty lines are counted")
        << QByteArray("\r\na\r\n\r\n\nb") << QStringList{"", "a", "", "", "b"} << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("empty file") << QByteArray() << QStringList{} << QList<int>{};
    QTest::newRow("long lines with control characters that end nothing")
        << QByteArray("abcdefg\thij\x0b\x0c\r\nklmnopqrs\rtuvwxyz12\n\x01")
        << QStringList{"abcdefg\thij\x0b\x0c", "klmnopqrs", "tuvwxyz12", "\x01"} << QList<int>{1, 2, 3, 4};
    QTest::newRow("quoted break carries the line on")
        << QByteArray("\"a\r\nb\",c\r\nd") << QStringList{"\"a\r\nb\",c", "d"} << QList<int>{1, 3};
    QTest::newRow("a lone CR in a quoted value ends no file line")
        << QByteArray("\"a\rb\",c\r\nd") << QStringList{"\"a\rb\",c", "d"} << QList<int>{1, 2};
    QTest::newRow("a lone LF in a quoted value ends a file line")
        << QByteArray("\"a\nb\",c\r\nd") << QStringList{"\"a\nb\",c", "d"} << QList<int>{1, 3};
    QTest::newRow("lone CRs among the lines a quoted value passes")
        << QByteArray("\"a\rb\r\nc\rd\r\r\ne\r\",f\r\ng") << QStringList{"\"a\rb\r\nc\rd\r\r\ne\r\",f", "g"}
        << QList<int>{1, 4};
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf\"USER\"\r\n") << QStringList{"\"USER\""}
                                     << QList<int>{1};
    QTest::newRow("doubled quotes at the ends of a value's lines keep it open")
        << QByteArray("\"DB\",\"a\"\"\r\nb\"\"\r\n\"\"c\",d\r\ne")
        << QStringList{"\"DB\",\"a\"\"\r\nb\"\"\r\n\"\"c\",d", "e"} << QList<int>{1, 4};
    QTest::newRow("a value closing at a line's end ends the line")
        << QByteArray("\"DB\",\"a\r\nb\r\nc\"\r\nd") << QStringList{"\"DB\",\"a\r\nb\r\nc\"", "d"}
        << QList<int>{1, 4};
    // A lone quote in the lines a value would join leaves the line alone;
    // the next line, whose value closes as the export writes it, joins.
    QTest::newRow("a quote that closes nothing leaves the line alone")
        << QByteArray("\"DB\",\"a\r\n\"b\r\nc\",\"d\"\r\ne")
        << QStringList{"\"DB\",\"a", "\"b\r\nc\",\"d\"", "e"} << QList<int>{1, 2, 4};
    QTest::newRow("a value open to the end of the file leaves the line alone")
        << QByteArray("\"DB\",\"a\r\nb\r\nc") << QStringList{"\"DB\",\"a", "b", "c"} << QList<int>{1, 2, 3};
    // The value itself would close at b", but the bare value behind it holds a quote. Joining
    // depends on the whole joined line being well formed, not just on the open value finding its
    // end.
    QTest::newRow("a quote in a bare value leaves the line alone")
        << QByteArray("\"DB\",\"a\r\nb\",c\"d\r\ne") << QStringList{"\"DB\",\"a", "b\",c\"d", "e"}
        << QList<int>{1, 2, 3};
    // Whether a lone CR ends a line depends on whether the line is joined. Were the CR taken as
    // part of an open value here, the USER line would vanish into the DB line.
    QTest::newRow("a line left alone keeps its lone CR as a line end")
        << QByteArray("\"DB\",\"\"x\"\"\r\"USER\",\"U\",\"P\"\r\nf") << QStringList{"\"DB\",\"\"x\"\"", "\"USER\",\"U\",\"P\"", "f"}
        << QList<int>{1, 2, 3};
    // The second file line closes one value and opens the next, so the search for the line's end
    // has to go on after the first value closes.
    QTest::newRow("two values over three lines join")
        << QByteArray("\"DB\",\"a\r\nb\",\"c\r\nd\"\r\ne") << QStringList{"\"DB\",\"a\r\nb\",\"c\r\nd\"", "e"}
        << QList<int>{1, 4};
}

void tst_CatalogText::lineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, numbers);
    CatalogTextReader reader(bytes);
    // Counting comes before the first Next and must not move the reading position: the loop below
    // still starts at the first line.
    QCOMPARE(reader.CountLines(), lines.size());
    QStringList read;
    QList<int> readNumbers;
    int lineNo = 0;
    QString text;
    while (reader.Next(lineNo, text)) {
        read << text;
        readNumbers << lineNo;
    }
    QCOMPARE(read, lines);
    QCOMPARE(readNumbers, numbers);
}

// A value that nothing closes takes no line after it: its line is reported,
// and so is each line after it.
void tst_CatalogText::unclosedQuoteAtTheEnd()
{
    // The empty first line gives no record but is counted, so the two records carry the numbers 2
    // and 3. The open value ends at its own line's end and is read as A, with unterminated set on
    // that record alone.
    const QList<CatalogText::Record> records = ReadAll("\r\n\"USER\",\"A\r\nB,C\r\n");
    QCOMPARE(records.size(), 2);
    QVERIFY(records[0].unterminated);
    QCOMPARE(records[0].lineNo, 2);
    QCOMPARE(records[0].values, (QStringList{"USER", "A"}));
    QVERIFY(!records[1].unterminated);
    QCOMPARE(records[1].lineNo, 3);
    QCOMPARE(records[1].values, (QStringList{"B", "C"}));
}

// A file written in a single-byte code page is no UTF-8: its bytes are
// carried as the data layer carries them, so that the catalog receives the
// file's own bytes, and the well-formed text of the file stays as it is.
void tst_CatalogText::singleByteFileKeepsItsBytes()
{
    // Both lines come from one file, so the bytes that are no UTF-8 in the second must not change
    // how the first is decoded: \xc3\x84 still becomes a single letter.
    const QList<CatalogText::Record> records =
        ReadAll("\"DB\",\"\xc3\x84RGER\"\r\n\"DB\",\"M\xdc" "NCHEN \x80\x9f\xff\"\r\n");
    QCOMPARE(records.size(), 2);
    // Value counts from 1, and 1 is the line ID, so Value(2) is the same as values[1].
    QCOMPARE(records[0].Value(2), QStringLiteral("ÄRGER"));
    // The carried bytes are checked two ways. Encode has to give back the exact bytes, and
    // ForDisplay shows U+FFFD for each carried byte, four in this value.
    QCOMPARE(DriverText::Encode(records[1].Value(2)), QByteArray("M\xdc" "NCHEN \x80\x9f\xff"));
    QCOMPARE(DriverText::ForDisplay(records[1].Value(2)), QStringLiteral("M\uFFFDNCHEN \uFFFD\uFFFD\uFFFD"));
}

// No row holds a CR or LF, as the test reads each as one line, and none begins with a byte-order
// mark, which the reader drops at the start of a file.
void tst_CatalogText::readerDecodesAsTheDataLayer_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII over several words") << QByteArray("\"DB\",\"SALES\",\"/data/sales\",\"DISAM\"");
    QTest::newRow("two, three and four bytes") << QByteArray("Z\xc3\xbcrich \xe2\x82\xac \xe6\x9d\xb1 \xf0\x9f\x99\x82!");
    // The seven digits put \xc3 at byte 7 and \xa4 at byte 8, so the letter lies across the edge
    // between two groups of eight bytes. The literal is split because a hex escape takes in every
    // hex digit after it, and the following a would become part of \xa4.
    QTest::newRow("a letter beyond ASCII at a word's end") << QByteArray("1234567\xc3\xa4" "abcdefgh");
    QTest::newRow("single-byte code page") << QByteArray("M\xdc" "NCHEN \x80\x9f\xff");
    QTest::newRow("overlong forms") << QByteArray("a\xc0\x80" "b\xe0\x80\xaf" "c\xf0\x80\x80\xaf");
    QTest::newRow("encoded surrogate") << QByteArray("a\xed\xa0\x80" "b");
    QTest::newRow("beyond U+10FFFF") << QByteArray("a\xf4\x90\x80\x80" "b\xf5\x80");
    QTest::newRow("cut short in the middle") << QByteArray("a\xe2\x82" "b\xf0\x9f\x99");
    QTest::newRow("cut short at the end") << QByteArray("abcdefghij\xe2\x82");
    QTest::newRow("lone continuation bytes") << QByteArray("\x80\xbf" "abc\xbf");
    QTest::newRow("byte-order mark inside") << QByteArray("A\xef\xbb\xbf" "B");
    QTest::newRow("byte-order mark after a carried byte") << QByteArray("A\xff\xef\xbb\xbf" "B");
    // The length is passed because the constructor would otherwise stop at the NUL and the row
    // would hold just "A".
    QTest::newRow("NUL") << QByteArray("A\0B", 3);
}

// The reader decodes the file itself; a line's text must still be exactly
// what the data layer makes of the same bytes.
void tst_CatalogText::readerDecodesAsTheDataLayer()
{
    QFETCH(QByteArray, bytes);
    CatalogTextReader reader(bytes + "\r\nnext");
    int lineNo = 0;
    QString text;
    QVERIFY(reader.Next(lineNo, text));
    QCOMPARE(text, DriverText::Decode(bytes));
    QVERIFY(reader.Next(lineNo, text));
    QCOMPARE(text, QStringLiteral("next"));
    QCOMPARE(lineNo, 2);
    QVERIFY(!reader.Next(lineNo, text));
}

void tst_CatalogText::readerRefusesAMissingFile()
{
    QTemporaryDir dir;
    try {
        // FromFile itself has to throw. A reader handed back for an absent file would look like an
        // empty catalog until someone asked for its lines.
        CatalogTextReader::FromFile(dir.filePath(QStringLiteral("absent.txt")));
        QFAIL("a missing file was read");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), 75L);
    }
}

void tst_CatalogText::readerRefusesWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("directory") << "directory";
    QTest::newRow("device") << "device";
}

// Opening a FIFO for reading waits for a writer that never comes: the reader
// refuses it, and anything else that is no regular file, without waiting.
void tst_CatalogText::readerRefusesWhatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath(kind);
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("directory"))
        QVERIFY(QDir(dir.path()).mkdir(kind));
    else
        path = QStringLiteral("/dev/null");
    try {
        CatalogTextReader::FromFile(path);
        QFAIL("no regular file was read");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), 75L);
        // The path appears in the message as it was passed in, so the caller can tell which file
        // was refused.
        QCOMPARE(error.Description(), "Path/File access error: " + path + " is not a regular file");
    }
}

namespace {

// The rows below place their bytes relative to this size, so they still meet the block ends if the
// size changes.
constexpr qsizetype Block = CatalogFileStamp::BlockSize;

// Ordinary lines up to at, so that what follows them starts there.
QByteArray LinesUpTo(qsizetype at)
{
    QByteArray bytes;
    for (int i = 0; bytes.size() + 48 < at; ++i)
        bytes += "\"FILE\",\"F" + QByteArray::number(i).rightJustified(6, '0') + "\",\"INDEXED\",\"FIXED\",10\r\n";
    return bytes + QByteArray(at - bytes.size() - 2, 'x') + "\r\n";
}

QStringList Lines(CatalogTextReader &reader)
{
    QStringList lines;
    CatalogTextReader::Line line;
    while (reader.NextLine(line))
        lines << QString::number(line.lineNo) + QLatin1Char(':') + reader.Text(line).toString();
    return lines;
}

// Writes to the same name each time, so a second call replaces the contents of the file the first
// one made. The QFile closes on return, which puts buffered bytes on disk before the caller opens
// the path. A failure ends the program through qFatal, since QVERIFY returns without a value and
// cannot be used in a function that returns a QString.
QString Written(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("catalog.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the file");
    return path;
}

}

void tst_CatalogText::aFileIsReadAsItsBytesGivenWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The quote is at Block - 2 and \xe2 at Block - 1, so the first block ends after one byte of
    // the three and the other two open the next block. The decoder has to wait for them and not
    // carry \xe2 as a bad byte.
    QTest::newRow("a character cut by a block's end") << LinesUpTo(Block - 2) + "\"\xe2\x82\xac\",1\r\nlast";
    QTest::newRow("a character of four bytes cut after three")
        << LinesUpTo(Block - 3) + "\"\xf0\x9f\x99\x82\",1\r\nlast";
    // Here \xe2 is the last byte of the block and looks like the start of a character, but the
    // next block begins with the CR. Both bytes have to be carried, and the CR must still end the
    // line.
    QTest::newRow("a bad byte at a block's end") << LinesUpTo(Block - 2) + "\xff\xe2\r\nlast";
    // "A",1 fills Block - 6 to Block - 2 and the CR sits at Block - 1, with its LF first in the
    // next block. Taking the CR as a lone one would give an extra empty line and shift the numbers
    // after it.
    QTest::newRow("CR at a block's end, LF after it") << LinesUpTo(Block - 6) + "\"A\",1\r\n\"B\",2\r\n";
    QTest::newRow("a quoted value over three blocks")
        << LinesUpTo(Block - 10) + "\"DB\",\"" + QByteArray(2 * Block + 5, 'q').replace(Block, 2, "\r\n") +
               "\",1\r\nlast\r\n";
    // The CR is the last byte of the block. Whether it counts as a file line inside the value
    // depends on the next byte: b here, so it does not, and an LF in the row below, so it does.
    QTest::newRow("a lone CR in a quoted value at a block's end")
        << LinesUpTo(Block - 8) + "\"DB\",\"a\rb\",1\r\nlast\r\n";
    QTest::newRow("a CR in a quoted value at a block's end, LF after it")
        << LinesUpTo(Block - 8) + "\"DB\",\"a\r\nb\",1\r\nlast\r\n";
    // The open value has to be followed into the next block before the reader can tell that
    // nothing closes it as the format writes it, and then the lines passed must be given one by
    // one from where the value began.
    QTest::newRow("a quote never closed") << LinesUpTo(Block - 10) + "\"DB\",\"open\r\n" + LinesUpTo(Block);
    QTest::newRow("a line of three blocks") << QByteArray(3 * Block + 7, 'L') + "\r\nlast";
    QTest::newRow("a byte-order mark, then nothing but a line end") << QByteArray("\xef\xbb\xbf\r\n");
    QTest::newRow("part of a byte-order mark") << QByteArray("\xef\xbb");
    QTest::newRow("nothing") << QByteArray();
}

// A file is read a block at a time: its lines must be the lines of its
// bytes read whole, whatever a block's end cuts.
void tst_CatalogText::aFileIsReadAsItsBytesGivenWhole()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    CatalogTextReader whole(bytes);
    CatalogFileStamp stamp;
    const QString path = Written(dir, bytes);
    // The first reading fills the stamp. The same stamp object goes to the second reading, so it
    // has to outlive both readers.
    CatalogTextReader read = CatalogTextReader::FromFile(path, &stamp);
    const QStringList lines = Lines(whole);
    QCOMPARE(Lines(read), lines);
    // Asked after the file has been read to its end, the count must still be that of the whole
    // file.
    QCOMPARE(read.CountLines(), lines.size());
    // Read again, compared with what the first reading stamped.
    CatalogTextReader again = CatalogTextReader::FromFile(path, &stamp, CatalogTextReader::Stamping::Compare);
    QCOMPARE(Lines(again), lines);
    QCOMPARE(again.Changed(), CatalogFileStamp::Change::None);
}

void tst_CatalogText::linesOfTheFormatsOwnRuleStayLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("value");
    // As the format's own rule writes them, nothing escaped between the
    // quotes, and as they read.
    const QList<std::pair<QString, QString>> values{
        {"\"\"N/A\"\"", "\"N/A\""}, {"\"say \"hi\"\"", "say \"hi\""}, {"\"\"x\"\"", "\"x\""}};
    // Each line stops after a comma, ready for its last value. No value here holds a comma, which
    // lets the test derive the number of values from the commas: 10 in the FIELD line make 11
    // values.
    const QList<std::pair<const char *, QString>> lines{
        {"FIELD", "\"FIELD\",\"QF\",\"A\",\"STRING\",0,4,4,0,0,\"\","},
        {"DB", "\"DB\",\"QD\",\"/d\",\"DISAM\",\"DSN=Q\","},
        {"TABLE", "\"TABLE\",\"QD\",\"QT\",\"TABLE\",\"QF\",\"\",\"\","},
        {"COLUMN", "\"COLUMN\",\"QD\",\"QT\",\"A\",\"A\",\"CHAR\",4,1,1,\"\",\"A\","},
    };
    for (const auto &[kind, start] : lines) {
        for (const auto &[written, read] : values)
            QTest::addRow("%s %s", kind, qPrintable(written)) << start + written << read;
    }
}

// Each line of a file written by the format's own rule is a line of its
// own, the last value read as written, and the user line after it is a user
// line, whether the file is given whole or read from a block's end on.
void tst_CatalogText::linesOfTheFormatsOwnRuleStayLines()
{
    QFETCH(QString, line);
    QFETCH(QString, value);
    // Read by the escaping rule alone, the final two quotes of a value such as ""N/A"" would be
    // one quote inside a value still open, and the USER line would be drawn into it. The last line
    // has no line end, so the end of the bytes has to close it.
    const QByteArray lines = line.toUtf8() + "\r\n\"USER\",\"LOSTUSER\",\"PW\"\r\n\"DB\",\"LAST\",\"/d\",\"DISAM\",\"\"";
    const QList<CatalogText::Record> records = ReadAll(lines);
    QCOMPARE(records.size(), 3);
    // The line parsed by itself is the yardstick: following lines must not change what it yields.
    const CatalogText::Record expected = CatalogText::ParseLine(1, line);
    QCOMPARE(records[0].values.size(), line.count(QLatin1Char(',')) + 1);
    QCOMPARE(records[0].values.last(), value);
    QCOMPARE(records[0].values, expected.values);
    QVERIFY(!records[0].unterminated);
    QCOMPARE(records[1].values, (QStringList{"USER", "LOSTUSER", "PW"}));
    QCOMPARE(records[2].Value(2), "LAST");
    QCOMPARE((QList<int>{records[0].lineNo, records[1].lineNo, records[2].lineNo}), (QList<int>{1, 2, 3}));

    QTemporaryDir dir;
    // Starts the line half its length before the block's end, so the end falls within it and its
    // last value is completed from the next block. The line is ASCII, so its size in characters is
    // its size in bytes.
    const QByteArray before = LinesUpTo(Block - line.size() / 2);
    const QString path = Written(dir, before + lines);
    CatalogTextReader read = CatalogTextReader::FromFile(path);
    CatalogTextReader whole(before + lines);
    const QStringList all = Lines(whole);
    QCOMPARE(Lines(read), all);
    // No line of this file is joined with another, so the number of the last line equals the count
    // of lines, and the three lines under test are the last three.
    QCOMPARE(all.mid(all.size() - 3),
             (QStringList{QString::number(all.size() - 2) + ':' + line,
                          QString::number(all.size() - 1) + ":\"USER\",\"LOSTUSER\",\"PW\"",
                          QString::number(all.size()) + ":\"DB\",\"LAST\",\"/d\",\"DISAM\",\"\""}));
}

void tst_CatalogText::aSecondReadingGivesNothingOfABlockChanged_data()
{
    QTest::addColumn<QByteArray>("changed");
    QTest::addColumn<bool>("keepTime");
    QTest::addColumn<int>("linesGiven");
    QTest::addColumn<CatalogFileStamp::Change>("change");
    const QByteArray bytes = LinesUpTo(3 * Block);
    // Lines whose end lies in the first block. A line that begins there but ends in the changed
    // second block is not given, so it is not counted.
    const int firstBlock = static_cast<int>(bytes.left(Block).count('\n'));
    QByteArray second = bytes;
    second[Block + 10] = 'Z';
    QTest::newRow("a byte of the second block, the size and time kept") << second << true << firstBlock
                                                                         << CatalogFileStamp::Change::Content;
    QByteArray first = bytes;
    first[3] = 'Z';
    QTest::newRow("a byte of the first block") << first << true << 0 << CatalogFileStamp::Change::Content;
    // Size is told even with the old time set back, and before any line is given, although the
    // added line stands behind three unchanged blocks.
    QTest::newRow("a line added") << bytes + "\"FILE\",\"MORE\"\r\n" << true << 0 << CatalogFileStamp::Change::Size;
    QTest::newRow("the last line cut") << bytes.left(bytes.size() - 5) << true << 0 << CatalogFileStamp::Change::Size;
    // The bytes are the same and the time is one second later. That is enough to give no lines, so
    // the contents are not consulted to excuse a new time.
    QTest::newRow("saved again as it was") << bytes << false << 0 << CatalogFileStamp::Change::Time;
}

// The import reads the file again: nothing of a block that is not the
// block the checks read is given, and the reader tells why it stopped.
void tst_CatalogText::aSecondReadingGivesNothingOfABlockChanged()
{
    QFETCH(QByteArray, changed);
    QFETCH(bool, keepTime);
    QFETCH(int, linesGiven);
    QFETCH(CatalogFileStamp::Change, change);
    QTemporaryDir dir;
    const QString path = Written(dir, LinesUpTo(3 * Block));
    CatalogFileStamp stamp;
    CatalogTextReader first = CatalogTextReader::FromFile(path, &stamp);
    // The lines are dropped; the reading has to reach the end of the file so that the stamp covers
    // all of its blocks.
    Lines(first);
    struct stat status {};
    // Taken before the file is written again, since that write would replace the time to be
    // restored.
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    Written(dir, changed);
    // The file system's clock may be coarser than the test is quick: the
    // time is set, kept or a second later.
    timespec times[2] = {status.st_atim, status.st_mtim};
    if (!keepTime)
        times[1].tv_sec += 1;
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    CatalogTextReader again = CatalogTextReader::FromFile(path, &stamp, CatalogTextReader::Stamping::Compare);
    // Lines are counted before Changed is asked, because a changed block is noticed when the
    // reading comes to it.
    QCOMPARE(Lines(again).size(), linesGiven);
    QCOMPARE(again.Changed(), change);
}

void tst_CatalogText::completion_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("warnings");
    const QStringList none;
    // The type is found although the line writes it in lower case, and the line keeps its own
    // spelling. Six values grow to eleven, with FMT taken from the type's DEFAULT_FORMAT.
    QTest::newRow("field with a known local type")
        << "\"FIELD\",\"F\",\"X\",\"packed_decimal\",0,4"
        << QStringList{"FIELD", "F", "X", "packed_decimal", "0", "4", "10", "5", "0", "FMT", ""}
        << QStringList{"FIELD: Missing DT information - Assuming default"};
    QTest::newRow("field with an unknown local type")
        << "\"FIELD\",\"F\",\"X\",\"NOSUCH\",0,4"
        << QStringList{"FIELD", "F", "X", "NOSUCH", "0", "4", "", "", "", "", ""}
        << QStringList{"FIELD: Missing DT information - Assuming default"};
    // DEFAULT_LENGTH=many is no number. The line is completed as if the type were unknown, with
    // five empty values and the same warning, and no error leaves the function.
    QTest::newRow("field with a broken attribute string")
        << "\"FIELD\",\"F\",\"X\",\"BROKEN\",0,4"
        << QStringList{"FIELD", "F", "X", "BROKEN", "0", "4", "", "", "", "", ""}
        << QStringList{"FIELD: Missing DT information - Assuming default"};
    QTest::newRow("full field line stays")
        << "\"FIELD\",\"F\",\"X\",\"T\",0,4,1,2,0,\"\",\"\""
        << QStringList{"FIELD", "F", "X", "T", "0", "4", "1", "2", "0", "", ""} << none;
    // A DB line of five values gains its own name, value 2, as the sixth. For a TABLE line of
    // seven it is value 3, and neither gives a warning.
    QTest::newRow("database display name") << "\"DB\",\"Sales\",\"/d\",\"DISAM\",\"\""
                                           << QStringList{"DB", "Sales", "/d", "DISAM", "", "Sales"} << none;
    QTest::newRow("table display name")
        << "\"TABLE\",\"S\",\"Orders\",\"TABLE\",\"F\",\"\",\"\""
        << QStringList{"TABLE", "S", "Orders", "TABLE", "F", "", "", "Orders"} << none;
    QTest::newRow("column of 10 values")
        << "\"COLUMN\",\"S\",\"T\",\"Col\",\"F\",\"CHAR\",4,1,1,\"\""
        << QStringList{"COLUMN", "S", "T", "Col", "F", "CHAR", "4", "1", "1", "", "Col", "0"} << none;
    // With eleven values the last one may be either of two things. A 3 is taken as the type: the
    // column's name goes in before it as display name and the 3 moves to place twelve.
    QTest::newRow("column of 11 values ending in a type")
        << "\"COLUMN\",\"S\",\"T\",\"INDEX_NAME\",\"F\",\"CHAR\",4,1,1,\"\",3"
        << QStringList{"COLUMN", "S", "T", "INDEX_NAME", "F", "CHAR", "4", "1", "1", "", "INDEX_NAME", "3"} << none;
    // The last value is no type, so it stays in place as the display name and the type is filled
    // in as 0. This gives a warning, while the column of ten values gets the same 0 without one.
    QTest::newRow("column of 11 values ending in a display name")
        << "\"COLUMN\",\"S\",\"T\",\"C\",\"F\",\"CHAR\",4,1,1,\"\",\"Shown\""
        << QStringList{"COLUMN", "S", "T", "C", "F", "CHAR", "4", "1", "1", "", "Shown", "0"}
        << QStringList{"Table: Missing Column Type - Assuming Default"};
    // Completion goes by the exact number of values. A DB line of three is not stretched to six,
    // since nothing tells which values are absent.
    QTest::newRow("other counts stay as they are")
        << "\"DB\",\"A\",\"B\"" << QStringList{"DB", "A", "B"} << none;
}

void tst_CatalogText::completion()
{
    QFETCH(QString, line);
    QFETCH(QStringList, values);
    QFETCH(QStringList, warnings);
    // The two types are the whole dictionary of the test, so NOSUCH finds nothing. The attribute
    // strings begin and end with a semicolon and separate their entries with one.
    CLOCDTs types;
    types.add(QStringLiteral("PACKED_DECIMAL"), QStringLiteral("DECIMAL"),
              QStringLiteral(";PACKED;DEFAULT_LENGTH=5;DEFAULT_PRECISION=1;DEFAULT_FORMAT=FMT;"), QString());
    types.add(QStringLiteral("BROKEN"), QStringLiteral("CHAR"), QStringLiteral(";DEFAULT_LENGTH=many;"), QString());
    QList<Report> reports;
    const CatalogText::Record record = CatalogText::ParseAndComplete(4, line, &types, &reports);
    QCOMPARE(record.values, values);
    QStringList found;
    for (const Report &report : reports) {
        QCOMPARE(report.severity, Report::Warning);
        QCOMPARE(report.lineNo, 4);
        found << report.kind + QStringLiteral(": ") + report.text;
    }
    QCOMPARE(found, warnings);
}

void tst_CatalogText::isValidNumeric_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    // As a size, a flag or a type, which the catalog keeps whole.
    QTest::addColumn<bool>("whole");
    QTest::newRow("lower bound") << "-10" << true << true;
    QTest::newRow("upper bound") << "65535" << true << true;
    QTest::newRow("below") << "-11" << false << false;
    QTest::newRow("above") << "65536" << false << false;
    QTest::newRow("fraction inside") << "0.5" << true << false;
    QTest::newRow("fraction beside a whole number") << "8.25" << true << false;
    // Whole is judged by the value and not by the spelling: 7.0 passes, while 0.5 and 8.25 are
    // valid numbers that are not whole.
    QTest::newRow("whole number with a point") << "7.0" << true << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("word") << "ten" << false << false;
    // A general conversion to a floating-point number would read this as 1000, which lies in the
    // range. The check accepts plain digits with a sign and a point, so the exponent is refused.
    QTest::newRow("exponent") << "1e3" << false << false;
    QTest::newRow("statement behind a number") << "1); DROP TABLE KX_USER; --" << false << false;
    QTest::newRow("blank inside") << "1 2" << false << false;
    QTest::newRow("leading plus") << "+7" << true << true;
    QTest::newRow("leading zeros") << "007" << true << true;
    QTest::newRow("negative zero") << "-0" << true << true;
    QTest::newRow("sign alone") << "-" << false << false;
    // Leading zeros add nothing to the value: this one is 65536, one above the bound, and the
    // sixteen digits below are 65535 and pass. Length alone can therefore neither accept nor
    // refuse a number.
    QTest::newRow("fifteen digits above") << "000000000065536" << false << false;
    QTest::newRow("sixteen digits inside") << "0000000000065535" << true << true;
    // Twenty nines exceed what 64 bits hold, so the value must be refused as too large and not
    // wrap round into the range.
    QTest::newRow("twenty digits above") << "99999999999999999999" << false << false;
}

void tst_CatalogText::isValidNumeric()
{
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QFETCH(bool, whole);
    QCOMPARE(CatalogText::IsValidNumeric(value, -10, 65535), valid);
    QCOMPARE(CatalogText::IsValidWholeNumber(value, -10, 65535), whole);
}

void tst_CatalogText::readsAsNumberAsTheSQLHelperDoes_data()
{
    QTest::addColumn<QString>("value");
    // The rows carry no expected answer, because the test asks just that both functions agree. The
    // value doubles as the row's name.
    for (const char *value : {"0", "+1", "-0.5", ".5", "1.", "-.5", "+", "-", ".", "1.2.3", "1e3", " 1", "1 ", "1\n",
                              "0x10", "12a", "--1", "+-1", "007"})
        QTest::newRow(value) << QString::fromUtf8(value);
    // U+0663 is a decimal digit in Unicode but not one of 0 to 9, so a scan that used a Unicode
    // digit test could differ from the helper here.
    QTest::newRow("other digits") << QStringLiteral("\u0663");
}

// Every value of a line is tested as a number, so the test is a scan of its
// own; it must never let through what the SQL helper would refuse.
void tst_CatalogText::readsAsNumberAsTheSQLHelperDoes()
{
    QFETCH(QString, value);
    QCOMPARE(CatalogText::ReadsAsNumber(value), modDatabase::IsNumber(value));
}

void tst_CatalogText::upperCaseKeepsTheLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");
    QTest::newRow("ASCII") << "o'brien_log" << "O'BRIEN_LOG";
    QTest::newRow("umlaut") << "münchen" << "MÜNCHEN";
    // Full Unicode upper-casing turns the sharp s into SS, which would make the six characters
    // seven. Keeping the letter keeps positions in the upper-cased text valid for the text it came
    // from.
    QTest::newRow("sharp s stays") << "straße" << "STRAßE";
    // The first letter takes two UTF-16 units. It has to be converted as a pair, as neither unit
    // has an upper case of its own.
    QTest::newRow("outside the basic plane") << "𐐨x" << "𐐀X";
    QTest::newRow("upper case already") << "FIELD_01" << "FIELD_01";
    QTest::newRow("lower case behind upper case") << "ABCdé" << "ABCDÉ";
}

void tst_CatalogText::upperCaseKeepsTheLength()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    QCOMPARE(CatalogNames::UpperCased(text), upper);
}

void tst_CatalogText::numbersAreWrittenBareOnlyWhenTheyAreNumbers_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("number") << QVariant(86) << false << "86";
    QTest::newRow("negative fraction") << QVariant(-1.5) << false << "-1.5";
    // An empty QVariant stands for Null. In a number column it leaves nothing between the commas,
    // in a text column a pair of quotes.
    QTest::newRow("Null number") << QVariant() << false << "";
    QTest::newRow("Null text") << QVariant() << true << "\"\"";
    // The flag decides, not the look of the value: text is quoted even if it reads as a number.
    QTest::newRow("text that is a number") << QVariant("86") << true << "\"86\"";
    // The flag says number, but the value is none. Written bare, its comma would split it into two
    // values, so it is quoted with its inner quotes doubled.
    QTest::newRow("number column holding words")
        << QVariant("1, 2 \"x\"") << false << "\"1, 2 \"\"x\"\"\"";
}

void tst_CatalogText::numbersAreWrittenBareOnlyWhenTheyAreNumbers()
{
    QFETCH(QVariant, value);
    QFETCH(bool, text);
    QFETCH(QString, written);
    QCOMPARE(CatalogText::FormatValue({value, text}), written);
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// meta-object code is included at the end, where the class is already known.
KX_CORE_TEST_MAIN(tst_CatalogText)
#include "tst_CatalogText.moc"
