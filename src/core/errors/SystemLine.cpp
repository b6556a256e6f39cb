/*
 * Joins Qt's kernel type, kernel version and product name into one line, raising the kernel type's
 * first letter ("linux" becomes "Linux").
 */
#include "core/errors/SystemLine.h"

#include <QSysInfo>

QString SystemLine()
{
    QString platform = QSysInfo::kernelType();
    if (platform.isEmpty() || platform == QLatin1String("unknown"))
        platform = QStringLiteral("Unkown OpSys");
    else
        platform[0] = platform.at(0).toUpper();
    return platform + QStringLiteral(" v") + QSysInfo::kernelVersion() + QLatin1Char(' ') +
           QSysInfo::prettyProductName();
}
