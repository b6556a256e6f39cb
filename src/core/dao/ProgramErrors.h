#pragma once

#include "core/dao/RuntimeError.h"

#include <QString>

// The run-time errors the program raises of its own, each with the one
// description the error dialog shows for it. Raise them through Raise, so
// that a number always comes with its text.
namespace ProgramError {

constexpr long InvalidProcedureCall = 5;
constexpr long Overflow = 6;
constexpr long SubscriptOutOfRange = 9;
constexpr long TypeMismatch = 13;
constexpr long FileNotFound = 53;
constexpr long PathFileAccessError = 75;
constexpr long ObjectNotSet = 91;
constexpr long InvalidUseOfNull = 94;
constexpr long InvalidPropertyValue = 380;
constexpr long ObjectRequired = 424;
constexpr long NotSupported = 438;
constexpr long Unexpected = 440;
constexpr long KeyAlreadyAssociated = 457;
constexpr long PrinterError = 482;
constexpr long NoCurrentRecord = 3021;
constexpr long ItemNotFound = 3265;
constexpr long DatabaseClosed = 3420;
constexpr long InvalidRowValue = 30009;
constexpr long InvalidColValue = 30010;
constexpr long ElementNotFound = 35601;
constexpr long KeyNotUnique = 35602;

// The description of a number above; "Application-defined or
// object-defined error" for any other.
QString Description(long number);
RuntimeError Error(long number);
[[noreturn]] void Raise(long number);

}
