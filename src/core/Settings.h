#pragma once

#include <QString>
#include <QVariant>

// The per-user settings store of the application: a value by section and
// key, with a default for a value never saved.
namespace Settings {
QVariant Get(const QString &section, const QString &key, const QVariant &defaultValue = {});
void Save(const QString &section, const QString &key, const QVariant &value);
// A whole number; a stored value that is not one reads as the default.
int GetInt(const QString &section, const QString &key, int defaultValue);
}
