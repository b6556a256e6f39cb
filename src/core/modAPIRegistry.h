#pragma once

#include <QString>

// Read-only look-ups in the program's key store, a small INI file in the
// program's configuration folder that takes the place of the system
// registry. Sections name a key by its full path, values are written as
// name=text, name=dword:hex for a 32-bit number, or name=hex:... for any
// other kind of data:
//
//     [HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO]
//     PATH=/usr/bin/sysinfo
//
// Key paths and value names are found regardless of letter case.
namespace modAPIRegistry {

// The file the key store is read from.
QString StorePath();

// Reads one value into value; true when it was read. A number comes back as
// decimal text, data of any other kind as "" (still true). A value that is
// missing or longer than 1024 bytes gives false and "". Never reports.
bool GetKeyValue(const QString &rootKey, const QString &subKey, const QString &valueName, QString &value);

}
