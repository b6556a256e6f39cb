/*
 * Builds a listing from the errors of one failure, in their given order. For each entry IsamCode
 * tries to read a library code off the end of the description. If it succeeds, IsamErrorText puts
 * the code into words and the driver's own description is left out; otherwise number and
 * description are listed. The entry for the failed call itself is skipped, so a failure holding
 * nothing else gives an empty string.
 */
#include "core/errors/FetchODBCErrors.h"

#include "core/errors/TextLines.h"

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// The library's own explanations; a code it does not explain reads as itself.
QString IsamErrorText(int code)
{
    // IsamCode passes on values from 0 to 999, so default has to take many that have no case here:
    // 120 is listed as "120 - 120".
    switch (code) {
    case 100:
        return QStringLiteral("An attempt was made to (re)write a duplicate where duplicates are prohibited, "
                              "or an attempt was made to REWRITE(F) where the primary key permiteed duplicates.");
    case 101: return QStringLiteral("The fd parameter does not reference an opened file.");
    case 102: return QStringLiteral("One of the arguments has a value with no defined meaning.");
    case 103: return QStringLiteral("The values of the keys are not valid.");
    case 104:
        return QStringLiteral("All isam file descriptors are used, you cannot open any more files.  "
                              "Note that this is different gtom the values ENFIL and EMFILE that are returned by "
                              "the operating "
                              "system when it runs out of handles and can easily be corrected by increasing the "
                              "value of MAXFDS in isport.h");
    case 105: return QStringLiteral("The isam file is corrupt, it must be repaired with DCHECK(I).");
    case 106: return QStringLiteral("Exclusive access to the file was not possible.");
    case 107: return QStringLiteral("Another process has a read-only lock on the requested record.");
    case 108: return QStringLiteral("The value of the key has already been established as a key.");
    case 109: return QStringLiteral("The requested function may not be performed on the primary key, as you have requested.");
    case 110: return QStringLiteral("The beginning or end of the file has already been reached.");
    case 111: return QStringLiteral("No record was found to match your request.");
    case 112: return QStringLiteral("There is no current record set at this time.");
    case 113:
        return QStringLiteral("The file has been exclusively locked by another, or if trying to establish an exclusive "
                              "lock, another process is using the file.");
    case 114: return QStringLiteral("The name given for the file is too long.");
    case 115: return QStringLiteral("the lock file cannot be created. Presently not used by D-ISAM.");
    case 116:
        return QStringLiteral("malloc() cannot allocate the request.  Usually means out of memory, but possibly the "
                              "allocation list is corrupted.");
    default: return QString::number(code);
    }
}

// The driver ends a D-ISAM message with the library's three-digit code and a
// closing parenthesis. A message whose code is not a number is listed as an
// ordinary error.
bool IsamCode(const QString &description, QString &code, int &value)
{
    // Four characters are needed for the code and the parenthesis. The match is case-sensitive, so
    // a description that only says "ISAM" is listed as an ordinary error.
    if (!description.contains(QStringLiteral("isam"), Qt::CaseSensitive) || description.size() < 4)
        return false;
    // A description ending in "107)" gives first "107)" and then "107".
    code = description.right(4).left(3);
    for (const QChar c : code) {
        // isDigit also accepts the digits of other scripts, which the second test turns down, so
        // toInt below gets plain ASCII digits. On false, code may already hold the three
        // characters, so a caller must go by the result alone.
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    }
    value = code.toInt();
    return true;
}

}

QString FetchODBCErrors(const DaoErrors &errors)
{
    QString listing;
    for (const DaoError &error : errors) {
        if (error.Number == DaoErrorNumber::OdbcCallFailed)
            continue;
        QString code;
        int value = 0;
        if (IsamCode(error.Description, code, value)) {
            // The code is shown as the driver wrote it, while the explanation goes by its value:
            // "007" is listed as "007 - 7".
            listing += LineBreak + QStringLiteral("D-ISAM Error: ") + code + QStringLiteral(" - ") + IsamErrorText(value) +
                       LineBreak;
        } else {
            // The cast to 32 unsigned bits lets a negative number read without a sign: -1 becomes
            // FFFFFFFF, and 19 becomes 13. Every entry begins and ends with a line break, so a
            // blank line parts it from the next.
            listing += LineBreak + QStringLiteral("Error: &H") +
                       QString::number(static_cast<quint32>(error.Number), 16).toUpper() + LineBreak +
                       TextLines::CarriageReturnsAsBlanks(error.Description) + LineBreak;
        }
    }
    return listing;
}
