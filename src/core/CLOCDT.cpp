#include "core/CLOCDT.h"

#include "core/dao/DriverText.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/modString.h"

#include <QRegularExpression>
#include <limits>

namespace {


// The digits of the largest integer that a binary field of so many bytes holds.
int IntegerDigits(int bytes, bool isUnsigned)
{
    const int bits = 8 * bytes - (isUnsigned ? 0 : 1);
    const quint64 largest = bits >= 64 ? ~quint64(0) : (quint64(1) << bits) - 1;
    return static_cast<int>(QString::number(largest).size());
}

}

int CLOCDT::Number(const QString &item) const
{
    const QString text = modString::ExtractAttr(QLatin1Char(';') + item + QLatin1Char('='), ATTRIBUTES);
    if (text.isEmpty())
        return 0;
    // A decimal whole number, its sign included; anything else names the
    // type and the item, so that the catalog row can be found and mended.
    const QString place = QStringLiteral("KX_LOCDT.ATTRIBUTES of '%1'").arg(DriverText::ForDisplay(LOCAL_TYPE_NAME));
    const QString shown = DriverText::ForDisplay(text);
    static const QRegularExpression whole(QStringLiteral(R"(\A[+-]?\d+\z)"));
    if (!whole.match(text).hasMatch())
        throw RuntimeError(ProgramError::TypeMismatch,
                           QStringLiteral("%1 holds %2=%3, which is not a number").arg(place, item, shown));
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw RuntimeError(ProgramError::Overflow, QStringLiteral("%1 holds %2=%3, which is out of range").arg(place, item, shown));
    return value;
}

int CLOCDT::DEFAULT_LENGTH() const
{
    const int length = Number(QStringLiteral("DEFAULT_LENGTH"));
    return length != 0 ? length : Number(QStringLiteral("LENGTH"));
}

QString CLOCDT::DEFAULT_FORMAT() const
{
    const QString format = modString::ExtractAttr(QStringLiteral(";DEFAULT_FORMAT="), ATTRIBUTES);
    return !format.isEmpty() ? format : modString::ExtractAttr(QStringLiteral(";FORMAT="), ATTRIBUTES);
}

int CLOCDT::DEFAULT_PRECISION() const
{
    const int length = DEFAULT_LENGTH();
    int precision = Number(QStringLiteral("DEFAULT_PRECISION"));
    if (precision == 0) {
        precision = Number(QStringLiteral("PRECISION"));
        return precision != 0 ? precision : length;
    }
    // A non-zero DEFAULT_PRECISION asks for the precision that the storage
    // class and the length give.
    const QString storageClass = ATTRIBUTES.left(7);
    if (storageClass == QLatin1String(";BINARY")) {
        if (!ATTRIBUTES.contains(QLatin1String(";INTEGER;")))
            return precision;
        if (length >= 1 && length <= 8)
            return IntegerDigits(length, ATTRIBUTES.contains(QLatin1String(";UNSIGNED;")));
        return precision;
    }
    if (storageClass == QLatin1String(";PACKED")) {
        const qint64 digits = 2 * qint64(length);
        if (digits > std::numeric_limits<int>::max())
            ProgramError::Raise(ProgramError::Overflow);
        return static_cast<int>(digits);
    }
    return length;
}
