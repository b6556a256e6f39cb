#include "core/types/LocalTypeRules.h"

#include "core/modString.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int LowestLength = 1;
constexpr int HighestLength = 65535;
constexpr int LowestScale = -32;
constexpr int HighestScale = 32;

// Catalogs write the attribute string with or without a ";" around it (the
// fresh catalog writes ";STRING;DEFAULT_LENGTH=10;...;"). One separator on
// each side, never two, puts every item between separators and keeps the
// class word at the very start, where the class tests look for it.
QString Enclosed(const QString &attributes)
{
    QString attrs = attributes;
    if (!attrs.startsWith(QLatin1Char(';')))
        attrs.prepend(QLatin1Char(';'));
    if (!attrs.endsWith(QLatin1Char(';')))
        attrs.append(QLatin1Char(';'));
    return attrs;
}

// A value computed in 64 bits, kept within 32 bits so that no spinner or
// label ever sees a wrapped number.
int Clamped(qint64 value, QStringList &problems)
{
    constexpr qint64 lowest = std::numeric_limits<int>::min();
    constexpr qint64 highest = std::numeric_limits<int>::max();
    if (value >= lowest && value <= highest)
        return static_cast<int>(value);
    const int kept = static_cast<int>(value < lowest ? lowest : highest);
    problems << QStringLiteral("The computed value %1 lies beyond the whole numbers of 32 bits and is cut to %2.")
                    .arg(value)
                    .arg(kept);
    return kept;
}

class AttributeReader {
public:
    explicit AttributeReader(const QString &attributes) : attrs_(Enclosed(attributes)) {}

    // The text of a setting; empty when the key does not occur.
    QString Text(const QString &key) const { return modString::ExtractAttr(key, attrs_); }

    // The setting read as a whole number; nothing when it is absent, empty or
    // unreadable (an unreadable value is noted).
    std::optional<int> Setting(const QString &key)
    {
        const QString text = Text(key);
        if (text.isEmpty())
            return std::nullopt;
        static const QRegularExpression decimal(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
        if (decimal.match(text).hasMatch()) {
            bool ok = false;
            const double value = QLocale::c().toDouble(text.trimmed(), &ok);
            // A fraction goes to the nearest whole number, a half to the even one.
            const double whole = std::nearbyint(value);
            if (ok && whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
                return static_cast<int>(whole);
        }
        problems << QStringLiteral("The setting %1%2 is not a whole number of 32 bits and counts as absent.")
                        .arg(key.mid(1), text);
        return std::nullopt;
    }

    // The setting as a number where 0 and absent mean the same.
    int Number(const QString &key) { return Setting(key).value_or(0); }

    bool Contains(const QString &item) const { return attrs_.contains(item); }
    bool BeginsWith(const QString &classWord) const { return attrs_.left(7) == classWord; }
    // The second item is STRING after a class word of six letters.
    bool SecondItemIsString() const { return attrs_.mid(8, 7) == QLatin1String("STRING;"); }

    QStringList problems;

private:
    QString attrs_;
};

}

LocalTypeRules LocalTypeRules::ForRecord(const QString &attributes) { return Read(attributes, Variant::Record); }

LocalTypeRules LocalTypeRules::ForGrid(const QString &attributes) { return Read(attributes, Variant::Grid); }

bool LocalTypeRules::IsPacked(const QString &attributes)
{
    return AttributeReader(attributes).BeginsWith(QStringLiteral(";PACKED"));
}

LocalTypeRules::Value LocalTypeRules::PackedPrecision(int length)
{
    QStringList ignored;
    const int low = Clamped(2 * qint64(length), ignored);
    const int high = Clamped(2 * qint64(length) + 1, ignored);
    return {low, low, high, true, RangeLabel(low, high)};
}

QString LocalTypeRules::RangeLabel(int min, int max)
{
    return QLatin1Char('(') + QString::number(min) + QStringLiteral(" to ") + QString::number(max) + QLatin1Char(')');
}

QString LocalTypeRules::FixedLabel(int value)
{
    return QLatin1Char('(') + QString::number(value) + QStringLiteral(" - Fixed)");
}

int LocalTypeRules::IntegerDigits(int bytes, bool isUnsigned)
{
    static const int unsignedDigits[] = {3, 5, 8, 10, 13, 15, 17, 20};
    static const int signedDigits[] = {3, 5, 7, 10, 12, 15, 17, 19};
    if (bytes < 1 || bytes > 8)
        return 0;
    return isUnsigned ? unsignedDigits[bytes - 1] : signedDigits[bytes - 1];
}

LocalTypeRules LocalTypeRules::Read(const QString &attributes, Variant variant)
{
    const bool record = variant == Variant::Record;
    AttributeReader a(attributes);
    LocalTypeRules r;

    int length = a.Number(QStringLiteral(";DEFAULT_LENGTH="));
    if (length != 0) {
        const int low = a.Number(QStringLiteral(";MIN_LENGTH="));
        const int high = a.Number(QStringLiteral(";MAX_LENGTH="));
        r.Length = {length, low != 0 ? low : LowestLength, high != 0 ? high : HighestLength, true, {}};
        r.Length.Label = RangeLabel(r.Length.Min, r.Length.Max);
    } else {
        length = a.Number(QStringLiteral(";LENGTH="));
        r.Length = {length, length, length, false, FixedLabel(length)};
    }

    int precision = a.Number(QStringLiteral(";DEFAULT_PRECISION="));
    if (precision != 0) {
        const bool packed = a.BeginsWith(QStringLiteral(";PACKED"));
        if (a.BeginsWith(QStringLiteral(";BINARY"))) {
            if (a.Contains(QStringLiteral(";INTEGER;"))) {
                const int digits = IntegerDigits(length, a.Contains(QStringLiteral(";UNSIGNED;")));
                if (digits != 0)
                    precision = digits;
            } else if (a.SecondItemIsString()) {
                precision = Clamped(2 * qint64(length), a.problems);
            }
        } else if (packed) {
            // Two digits a byte, as the packed bounds below and the pane's
            // own packed rule on every length change have it; the type's
            // DEFAULT_PRECISION would be a default its own bounds refuse.
            precision = Clamped(2 * qint64(length), a.problems);
        } else if (!record) {
            precision = length;
        }
        r.Precision.Default = precision;
        if (packed) {
            r.Precision.Min = Clamped(2 * qint64(length), a.problems);
            r.Precision.Max = Clamped(2 * qint64(length) + 1, a.problems);
        } else {
            // The length's bounds count bytes, the precision digits: a binary
            // integer of 4 bytes has 10 digits where the length stops at 8.
            // The bounds are widened to admit the default, or a field left
            // at its type's defaults would fail its own check.
            r.Precision.Min = std::min(r.Length.Min, precision);
            r.Precision.Max = std::max(r.Length.Max, precision);
        }
        // The record pane locks the precision of a type whose second item is
        // STRING, whatever its class; the grid does not.
        r.Precision.Editable = !record || !a.SecondItemIsString();
        r.Precision.Label = RangeLabel(r.Precision.Min, r.Precision.Max);
    } else {
        precision = a.Number(QStringLiteral(";PRECISION="));
        if (precision == 0)
            precision = length;
        r.Precision = {precision, precision, precision, false, FixedLabel(precision)};
    }

    if (!a.Text(QStringLiteral(";DEFAULT_SCALE=")).isEmpty()) {
        // An explicit MIN_SCALE=0 or MAX_SCALE=0 is a bound like any other;
        // only an absent one leaves the range open to -32 or 32.
        r.Scale.Default = a.Number(QStringLiteral(";DEFAULT_SCALE="));
        r.Scale.Min = a.Setting(QStringLiteral(";MIN_SCALE=")).value_or(LowestScale);
        r.Scale.Max = a.Setting(QStringLiteral(";MAX_SCALE=")).value_or(HighestScale);
        r.Scale.Editable = true;
        r.Scale.Label = RangeLabel(r.Scale.Min, r.Scale.Max);
    } else {
        const int scale = a.Number(QStringLiteral(";SCALE="));
        r.Scale = {scale, scale, scale, false, FixedLabel(scale)};
    }

    r.Format = a.Text(QStringLiteral(";DEFAULT_FORMAT="));
    if (r.Format.isEmpty()) {
        r.Format = a.Text(QStringLiteral(";FORMAT="));
        r.FormatEditable = false;
    } else {
        // A type of fixed length cannot take a format of another length.
        r.FormatEditable = !a.Contains(QStringLiteral(";LENGTH="));
    }

    if (!record) {
        r.Length.Label.clear();
        r.Precision.Label.clear();
        r.Scale.Label.clear();
    }
    r.Problems = a.problems;
    return r;
}
