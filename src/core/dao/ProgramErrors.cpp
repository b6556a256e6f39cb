/*
 * Turns a run-time error number into its text and builds or throws the matching RuntimeError.
 * Raise goes through Error, and Error through Description, so a number carries the same text
 * whether it is thrown or only made. For example, Raise(3021) throws an error that reads "No
 * current record."
 */
#include "core/dao/ProgramErrors.h"
#include "core/dao/ProgramErrors.h"

#include <QHash>

namespace ProgramError {

QString Description(long number)
{
    // Built on the first call and kept for the program's life; later calls only look up.
    static const QHash<long, QString> texts{
        {InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument")},
        {Overflow, QStringLiteral("Overflow")},
        {SubscriptOutOfRange, QStringLiteral("Subscript out of range")},
        {TypeMismatch, QStringLiteral("Type mismatch")},
        {FileNotFound, QStringLiteral("File not found")},
        {PathFileAccessError, QStringLiteral("Path/File access error")},
        {ObjectNotSet, QStringLiteral("Object variable or With block variable not set")},
        {InvalidUseOfNull, QStringLiteral("Invalid use of Null")},
        {InvalidPropertyValue, QStringLiteral("Invalid property value")},
        {ObjectRequired, QStringLiteral("Object required")},
        {NotSupported, QStringLiteral("Object doesn't support this property or method")},
        {KeyAlreadyAssociated, QStringLiteral("This key is already associated with an element of this collection")},
        {PrinterError, QStringLiteral("Printer error")},
        {NoCurrentRecord, QStringLiteral("No current record.")},
        {ItemNotFound, QStringLiteral("Item not found in this collection.")},
        {DatabaseClosed, QStringLiteral("Object invalid or no longer set.")},
        {InvalidRowValue, QStringLiteral("Invalid Row value")},
        {InvalidColValue, QStringLiteral("Invalid Col value")},
        {ElementNotFound, QStringLiteral("Element not found")},
        {KeyNotUnique, QStringLiteral("Key is not unique in collection")},
    };
    // An unknown number neither fails nor adds an entry: 1000, say, gets this general text.
    return texts.value(number, QStringLiteral("Application-defined or object-defined error"));
}

// Makes the error without throwing it, for a caller that wants the object itself.
RuntimeError Error(long number) { return RuntimeError(number, Description(number)); }

void Raise(long number) { throw Error(number); }

}
