/*
 * Reads and writes per-user INI values under "section/key", opening a fresh QSettings for each
 * call.
 */
#include "core/Settings.h"

#include "core/AppInfo.h"

#include <QSettings>

namespace Settings {

namespace {
QSettings Store()
{
    // QSettings can be neither copied nor moved, so it is returned unnamed.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tolvaris"), AppInfo::Title());
}

QString Path(const QString &section, const QString &key) { return section + QLatin1Char('/') + key; }
}

QVariant Get(const QString &section, const QString &key, const QVariant &defaultValue)
{
    return Store().value(Path(section, key), defaultValue);
}

void Save(const QString &section, const QString &key, const QVariant &value) { Store().setValue(Path(section, key), value); }

int GetInt(const QString &section, const QString &key, int defaultValue)
{
    // " 42 " reads as 42; "abc" or a number too large for int gives defaultValue.
    bool ok = false;
    const int value = Get(section, key, defaultValue).toString().trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

}
