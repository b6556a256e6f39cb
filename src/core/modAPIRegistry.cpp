/*
 * Looks up a value by key path and name in an INI file that is read afresh on every call.
 * GetKeyValue joins the root and sub key, StoredText scans for the first match, and the prefix of
 * the raw text then decides how it is converted. A file that cannot be opened gives the same
 * result as a missing value.
 */
#include "core/modAPIRegistry.h"

#include "core/errors/CallStack.h"

#include <QFile>
#include <QSettings>
#include <QTextStream>
#include <optional>

namespace modAPIRegistry {

namespace {

// The size of the buffer a value is read into, its terminating NUL included.
constexpr int BufferBytes = 1024;

// Both sides of a comparison pass through here, so "HKEY_X/Soft/" and "hkey_x\SOFT" meet as
// "hkey_x\soft". An empty sub key leaves only a trailing backslash, which is cut off.
QString NormalisedPath(QString path)
{
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path.toCaseFolded();
}

// The raw text of a value as stored, or nothing.
std::optional<QString> StoredText(const QString &keyPath, const QString &valueName)
{
    QFile file(StorePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    bool inKey = false;
    const QString wantedKey = NormalisedPath(keyPath);
    const QString wantedName = valueName.toCaseFolded();
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A section may appear more than once: each matching header switches the search on
            // again.
            inKey = NormalisedPath(line.mid(1, line.size() - 2).trimmed()) == wantedKey;
            continue;
        }
        // Only the first "=" divides the line, so a value may itself contain one.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inKey || equals < 0)
            continue;
        if (line.left(equals).trimmed().toCaseFolded() == wantedName)
            return line.mid(equals + 1).trimmed();
    }
    return std::nullopt;
}

}

QString StorePath()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tolvaris"), QStringLiteral("Registry"))
        .fileName();
}

bool GetKeyValue(const QString &rootKey, const QString &subKey, const QString &valueName, QString &value)
{
    ProcedureScope scope(QStringLiteral("modAPIRegistry.GetKeyValue"));
    value.clear();
    const std::optional<QString> stored = StoredText(rootKey + QLatin1Char('\\') + subKey, valueName);
    if (!stored)
        return false;
    QString text = *stored;
    if (text.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        bool ok = false;
        const quint32 number = text.mid(6).trimmed().toUInt(&ok, 16);
        if (!ok)
            return false;
        value = QString::number(number);
        return true;
    }
    if (text.startsWith(QLatin1String("hex"), Qt::CaseInsensitive) && text.contains(QLatin1Char(':'))) {
        const QString bytes = text.mid(text.indexOf(QLatin1Char(':')) + 1);
        if (bytes.split(QLatin1Char(','), Qt::SkipEmptyParts).size() > BufferBytes)
            return false;
        return true;
    }
    // The prefixes were tested before the quotes come off, so a quoted "dword:1" stays text.
    // Quotes also keep outer spaces that trimming would remove.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    // Counted in UTF-8 with the NUL: 1023 bytes still fit, 1024 do not.
    if (text.toUtf8().size() + 1 > BufferBytes)
        return false;
    value = text;
    return true;
}

}
