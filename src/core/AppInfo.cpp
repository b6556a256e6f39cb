/*
 * Gives the program's title, version numbers and contact details; the contact details come from
 * the user's INI settings, with built-in defaults.
 */
#include "core/AppInfo.h"

#include <QSettings>

namespace AppInfo {

QString Title() { return QStringLiteral("Tolvaris RODI Vadeduvuvarir"); }
int Major() { return KX_VERSION_MAJOR; }
int Minor() { return KX_VERSION_MINOR; }
int Revision() { return KX_VERSION_REVISION; }

namespace {
QString InstallationValue(const QString &key, const QString &defaultValue)
{
    // Title names the settings file, so a changed title reads another file, where missing values
    // fall back to the defaults.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tolvaris"), Title());
    return settings.value(QStringLiteral("Installation/") + key, defaultValue).toString();
}
}

QString SupportEmail() { return InstallationValue(QStringLiteral("SupportEmail"), QStringLiteral("support@tolvaris.example")); }
QString WebAddress() { return InstallationValue(QStringLiteral("WebAddress"), QStringLiteral("https://www.tolvaris.example")); }

}
