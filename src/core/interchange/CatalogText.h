#pragma once

#include <QList>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <QStringView>
#include <QVariant>

class CLOCDTs;

// The catalog text file: one catalog row per line, a quoted line ID first,
// then the row's values separated by commas. The export writes it; the
// checks and the import read it through the one parser here, so that both
// see the same values.
//
// Quoting: a text value is written between double quotes with every double
// quote inside it doubled; commas and line breaks inside the quotes belong to
// the value. A plain number is written bare. A file written by the format's
// own rule, which escapes nothing, reads line by line: a line is joined with
// the next only where the joined text reads whole by the doubling rule
// (CatalogTextReader), and a line whose quoted value that rule leaves open
// is read as written (ParseLine), so that each line of such a file stays a
// line of its own. Its values read as written unless one holds two double
// quotes in a row in a line that closes every value, or a double quote
// followed by a comma.
namespace CatalogText {

// One block of the file: the rows of one catalog table, in the order the
// export writes them.
struct Block {
    QString lineId;      // "FILE"
    QString table;       // "KX_FILE"
    QStringList columns; // the values after the line ID
    QString status;      // shown while the export writes the block
    QString sql;         // the export's query of the block
    QString where;       // the WHERE clause of that query
    // The rows that clause leaves out, the system's own: those whose
    // leftOutBy column holds one of the names in leftOut.
    QString leftOutBy;
    QStringList leftOut;
};

// The eight blocks in file order: every row comes after the rows it names.
const QList<Block> &Blocks();
// The block of a line ID (any letter case), or nullptr.
const Block *FindBlock(const QString &lineId);
// The columns of the blocks that name a row or point at one: such a name
// holding a NUL is carried by no file.
const QStringList &NameColumns();

// The file is text in the system's encoding, which is UTF-8 on the systems
// this program runs on; every line written ends with CR LF.
QStringConverter::Encoding FileEncoding();
inline constexpr char LineEnd[] = "\r\n";

// --- writing

// One value to write: a text is quoted; a number is written bare when its
// text is a plain number, and quoted otherwise so that it cannot break the
// line. A Null is empty.
struct Value {
    QVariant value;
    bool text = true;
};

QString QuoteText(const QString &text);
QString FormatValue(const Value &value);
// The same, appended to a line being written.
void AppendQuoted(QString &line, const QString &text);
void AppendValue(QString &line, const Value &value);
// The line without its line end.
QString FormatLine(const QString &lineId, const QList<Value> &values);

// Whether a column of this data-access type holds numbers, which are
// written bare.
bool IsNumberType(int fieldType);

// --- reading

// A finding about one line: errors stop the import, warnings and notes
// only inform.
struct Report {
    enum Severity { Error, Warning, Info };
    Severity severity = Error;
    int lineNo = 0;
    QString kind;
    QString text;
    bool operator==(const Report &) const = default;
};

// One line cut into values. values[0] is the line ID as written (cleaned,
// not upper-cased); "value k" of the checks is values[k - 1].
struct Record {
    int lineNo = 0;
    QStringList values;
    // Set when a quoted value is still open at the end of the file.
    bool unterminated = false;

    // The line ID upper-cased, or "?" when it names no block.
    QString Kind() const;
    const Block *FindBlock() const;
    int Count() const { return static_cast<int>(values.size()); }
    // Value k counted from 1 (the line ID), or "" past the end.
    QString Value(int k) const { return k >= 1 && k <= values.size() ? values[k - 1] : QString(); }
};

// Cuts a line into values. Surrounding blanks and control characters are
// dropped outside quotes; inside quotes everything is kept, a doubled quote
// reading as one. An empty value between two commas, or after a final
// comma, is a value. A line whose quoted value that rule leaves open at its
// end is read as the format's own rule writes it: each quoted value without
// its one leading and one trailing quote, nothing unescaped, so that
// ""N/A"" reads as "N/A". Never throws.
Record ParseLine(int lineNo, QStringView text);

// Whether a line written so far ends inside a quoted value, so that the
// next physical line may continue it.
bool EndsInsideQuotes(QStringView text);
// The same for a text that grows line by line: open starts at 0 and is
// handed back unchanged with the longer text, so that each line is scanned
// once however long the quoted value runs.
bool EndsInsideQuotes(QStringView text, qsizetype &open);

// How a line reads by the program's own quoting, where every quote inside
// a quoted value is doubled: Closed when every quoted value closes, with a
// quote before a comma or the end; Open when one is still open at the end;
// Stray at any other quote (a lone one inside a quoted value, one inside a
// bare value). The export writes nothing Stray, and a line of the format's
// own rule that holds a quote in a value is Stray with the line after it.
enum class QuotedEnd { Closed, Open, Stray };
// resume starts at 0; an Open text hands back where its open value was
// scanned to, so that the same text grown by more lines goes on from there.
QuotedEnd ReadQuotes(QStringView text, qsizetype &resume);

// Completes a short line to its full form, taking a short "FIELD" line's
// attributes from the local type named on it (localTypes may be null: no
// type is then known). Returns the warnings the completion gives.
QList<Report> Complete(Record &record, const CLOCDTs *localTypes);

// The line parsed and completed.
Record ParseAndComplete(int lineNo, QStringView text, const CLOCDTs *localTypes, QList<Report> *warnings = nullptr);

// Whether value reads as a number within min..max, both ends included.
// Empty text or anything else that is no plain number is false.
bool IsValidNumeric(const QString &value, double min, double max);
// The same for a number the catalog keeps whole (a size, a flag, a type):
// a fraction is refused like any value out of range.
bool IsValidWholeNumber(const QString &value, double min, double max);
// Whether the text is a plain number (not empty).
bool ReadsAsNumber(const QString &value);

}
