/*
 * Decides whether the boxes of a field may be stored as a KX_FIELD row, without touching the
 * catalog itself. Text that must be a number goes through FieldSql::WholeNumber, so the checks and
 * the statement builders agree on what counts as one. Validate tests the boxes first and calls the
 * caller's look-ups last, returning the message and the column at fault, or nullopt when the row
 * may be written.
 */
#include "core/catalog/FieldRecord.h"

#include "core/catalog/FieldSql.h"

#include <limits>

namespace FieldRecord {

namespace {

constexpr int AnyInt = std::numeric_limits<int>::max();

// Reads text for comparison by value: "03" and "3" both give 3, while an empty text, such as the
// stored number of a new field, gives nullopt.
std::optional<int> Whole(const QString &text) { return FieldSql::WholeNumber(text, -AnyInt, AnyInt); }

// Fails for text that is no whole number as well as for one beyond the bounds, so an empty box
// fails too. The words must end just before the minimum: bounds of 1 and 99 finish the message
// with "1 and 99."
std::optional<RecordFailure> OutOfRange(const QString &text, const Bounds &bounds, const QString &words,
                                        const QString &column)
{
    if (FieldSql::WholeNumber(text, bounds.minimum, bounds.maximum))
        return std::nullopt;
    return RecordFailure(words + QString::number(bounds.minimum) + QStringLiteral(" and ") +
                             QString::number(bounds.maximum) + QLatin1Char('.'),
                         column);
}

}

QString NoTypeMessage()
{
    return QStringLiteral("Please select a Local Data Type for this field from the drop down list.");
}

std::optional<RecordFailure> Validate(const Values &values, const QString &storedName, const QString &storedNumber,
                                      const Limits &limits, const Lookups &lookups)
{
    if (values.fieldName.isEmpty())
        return RecordFailure(QStringLiteral("Please give this Field a name."), QStringLiteral("FIELD_NAME"));
    if (auto failure = OutOfRange(values.fieldNumber, limits.number,
                                  QStringLiteral("Invalid Field Number, must be an integer between "),
                                  QStringLiteral("FIELD_NUMBER")))
        return failure;
    if (values.localTypeName.isEmpty())
        return RecordFailure(NoTypeMessage(), QStringLiteral("LOCAL_TYPE_NAME"));
    // The texts and bounds are references into the arguments, so the table must not outlive this
    // call. Its order decides which message comes first when several boxes are wrong.
    const struct {
        const QString &text;
        const Bounds &bounds;
        QString words;
        QString column;
    } ranges[] = {
        {values.offset, limits.offset, QStringLiteral("Invalid Offset, must be an integer between "),
         QStringLiteral("OFFSET")},
        {values.length, limits.length, QStringLiteral("Invalid length, must be an integer between "),
         QStringLiteral("LENGTH")},
        {values.precision, limits.precision, QStringLiteral("Invalid Precision, must be an integer between "),
         QStringLiteral("PRECISION")},
        {values.scale, limits.scale, QStringLiteral("Invalid Scale, must be an integer between "),
         QStringLiteral("SCALE")},
    };
    for (const auto &range : ranges)
        if (auto failure = OutOfRange(range.text, range.bounds, range.words, range.column))
            return failure;
    if (values.fieldName != storedName && lookups.nameUsed(values.fieldName))
        return RecordFailure(QStringLiteral("This File already contains a Field called '") + values.fieldName +
                                 QStringLiteral("'"),
                             QStringLiteral("FIELD_NAME"));
    const std::optional<int> number = Whole(values.fieldNumber);
    // The range check above has already parsed the field number, which is why it can be
    // dereferenced here. For a new field the stored number is nullopt and differs from any number,
    // so the look-up runs.
    if (number != Whole(storedNumber) && lookups.numberUsedByOther(*number))
        return RecordFailure(QStringLiteral("Field Number '") + values.fieldNumber +
                                 QStringLiteral("' is already used in this File."),
                             QStringLiteral("FIELD_NUMBER"));
    return std::nullopt;
}

}
