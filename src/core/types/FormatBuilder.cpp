#include "core/types/FormatBuilder.h"

#include "core/modString.h"

#include <algorithm>

namespace {

QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

QString TokenValue(const QString &token, const QDateTime &moment, const QLocale &locale)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    if (token == QLatin1String("YYYY"))
        return QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    if (token == QLatin1String("MMM"))
        return locale.monthName(date.month(), QLocale::ShortFormat);
    if (token == QLatin1String("YY"))
        return TwoDigits(date.year() % 100);
    if (token == QLatin1String("MM"))
        return TwoDigits(date.month());
    if (token == QLatin1String("DD"))
        return TwoDigits(date.day());
    if (token == QLatin1String("hh"))
        return TwoDigits(time.hour());
    if (token == QLatin1String("mm"))
        return TwoDigits(time.minute());
    if (token == QLatin1String("ss"))
        return TwoDigits(time.second());
    // Hundredths: the driver knows them, the example always shows none.
    return QStringLiteral("00");
}

}

FormatBuilder::FormatBuilder(Kind kind, Clock clock, const QLocale &locale)
    : kind_(kind), clock_(clock ? std::move(clock) : Clock(&QDateTime::currentDateTime)), locale_(locale)
{
}

QString FormatBuilder::Caption(Kind kind)
{
    return kind == Kind::Date ? QStringLiteral("Date Format") : QStringLiteral("Time Format");
}

QList<FormatBuilder::Button> FormatBuilder::Components(Kind kind)
{
    if (kind == Kind::Date)
        return {{QStringLiteral("Year (98)"), QStringLiteral("YY"), {}},
                {QStringLiteral("Year (1998)"), QStringLiteral("YYYY"), {}},
                {QStringLiteral("Month (01)"), QStringLiteral("MM"), {}},
                {QStringLiteral("Month (Jan)"), QStringLiteral("MMM"), {}},
                {QStringLiteral("Day"), QStringLiteral("DD"), {}}};
    return {{QStringLiteral("Hours"), QStringLiteral("hh"), {}},
            {QStringLiteral("Minutes"), QStringLiteral("mm"), {}},
            {QStringLiteral("Seconds"), QStringLiteral("ss"), {}}};
}

QList<FormatBuilder::Button> FormatBuilder::Separators()
{
    return {{QStringLiteral("_"), QStringLiteral("_"), QStringLiteral("Underscore")},
            {QStringLiteral(";"), QStringLiteral(";"), QStringLiteral("Semi-Collon")},
            {QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("Hyphen")},
            {QStringLiteral("."), QStringLiteral("."), QStringLiteral("Full Stop")},
            {QStringLiteral(","), QStringLiteral(","), QStringLiteral("Comma")},
            {QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("Forward Slash")},
            {QStringLiteral("\\"), QStringLiteral("\\"), QStringLiteral("Back Slash")},
            {QStringLiteral(":"), QStringLiteral(":"), QStringLiteral("Collon")},
            {QStringLiteral(" (Space)"), QStringLiteral(" "), {}}};
}

QStringList FormatBuilder::Tokens(Kind kind)
{
    // Longer tokens first, so that YYYY is not read as YY twice.
    if (kind == Kind::Date)
        return {QStringLiteral("YYYY"), QStringLiteral("MMM"), QStringLiteral("YY"), QStringLiteral("MM"),
                QStringLiteral("DD")};
    return {QStringLiteral("hh"), QStringLiteral("mm"), QStringLiteral("ss"), QStringLiteral("cc")};
}

void FormatBuilder::Begin(const QString &format, int limit)
{
    // A column of no known size leaves the buttons' own limit.
    limit_ = limit > 0 ? std::min(limit, MaxLength) : MaxLength;
    original_ = format;
    format_ = format;
    Refresh();
}

bool FormatBuilder::Append(const QString &text)
{
    // The component is refused as a whole: taking back "the last component"
    // instead could remove what the user had built before it (YY after YY
    // reads as YYYY).
    if (modString::CharCount(format_) + modString::CharCount(text) > limit_)
        return false;
    format_ += text;
    Refresh();
    return true;
}

bool FormatBuilder::DeleteLast()
{
    if (format_.isEmpty())
        return false;
    const QStringList tokens = Tokens(kind_);
    const auto token = std::find_if(tokens.cbegin(), tokens.cend(),
                                    [this](const QString &t) { return format_.endsWith(t); });
    // Anything but a token goes one letter at a time, as a person sees it:
    // a format written by another tool may end in a letter outside the
    // basic plane or in one carrying a mark.
    if (token != tokens.cend())
        format_.chop(token->size());
    else
        format_ = modString::WithoutLastLetter(format_);
    Refresh();
    return true;
}

QString FormatBuilder::MakeExample(Kind kind, const QString &format, const QDateTime &moment, const QLocale &locale)
{
    const QStringList tokens = Tokens(kind);
    QString example;
    qsizetype at = 0;
    while (at < format.size()) {
        const QStringView rest = QStringView(format).mid(at);
        qsizetype step = 0;
        for (const QString &token : tokens) {
            if (rest.startsWith(token)) {
                example += TokenValue(token, moment, locale);
                step = token.size();
                break;
            }
        }
        if (step == 0) {
            example += format.at(at);
            step = 1;
        }
        at += step;
    }
    return example;
}

void FormatBuilder::Refresh() { example_ = MakeExample(kind_, format_, clock_(), locale_); }
