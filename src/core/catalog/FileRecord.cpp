/*
 * Checks the entries of a file definition and works out a file's record size from the lengths of
 * its fields. Validate covers the whole record and ValidateGridCell a single cell; both return the
 * first problem as a message, test sizes through RecordSizeInRange and leave the name look-up to
 * the caller's function. The RecordSize overloads end in the same calculation, which raises a
 * program error for a length it cannot read instead of returning a message.
 */
#include "core/catalog/FileRecord.h"

#include "core/CatalogSchema.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"

#include <QRegularExpression>

namespace FileRecord {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Added by RecordSize to the files that CatalogSchema::SystemFilesWithoutKey names, and to no
// others.
constexpr qint64 SystemRecordExtra = 8;

}

std::optional<qint64> WholeNumber(const QString &text)
{
    // Eighteen digits at most always fit a qint64, so the conversion below cannot overflow and
    // needs no check. The anchors cover the whole text, so blanks or a trailing line break are
    // refused.
    static const QRegularExpression whole(QStringLiteral(R"(\A[+-]?\d{1,18}\z)"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

std::optional<qint64> RecordSizeInRange(const QString &text, qint64 minimum, qint64 maximum)
{
    const std::optional<qint64> size = WholeNumber(text);
    if (!size || *size < minimum || *size > maximum)
        return std::nullopt;
    return size;
}

QString RecordSizeRangeMessage(qint64 minimum, qint64 maximum)
{
    return QStringLiteral("Record Size out of range.") + CrLf + QStringLiteral("Please enter a value between ") +
           QString::number(minimum) + QStringLiteral(" and ") + QString::number(maximum) + QLatin1Char('.');
}

std::optional<Failure> Validate(const Values &values, const QString &storedName, const QString &dsn,
                                const NameExists &nameExists, qint64 minimum, qint64 maximum)
{
    if (values.fileName.trimmed().isEmpty())
        return Failure{QStringLiteral("Please give this File a name."), QStringLiteral("FILE_NAME")};
    if (values.fileOrganisation.trimmed().isEmpty())
        return Failure{QStringLiteral("Please specify a File Organisation"), QStringLiteral("FILE_ORGANISATION")};
    if (values.recordType.trimmed().isEmpty())
        return Failure{QStringLiteral("Please specify a Record Type"), QStringLiteral("RECORD_TYPE")};
    // The name is looked up only when it differs from the stored one, so saving a file under its
    // own name does not report the file as its own duplicate. The look-up comes before the size
    // check, so a duplicate name is reported ahead of a bad size.
    if (values.fileName != storedName && nameExists(values.fileName))
        return Failure{QStringLiteral("The Datasource '") + dsn +
                           QStringLiteral("' already contains a File definition called '") + values.fileName +
                           QLatin1Char('\''),
                       QStringLiteral("FILE_NAME")};
    if (!RecordSizeInRange(values.recordSize, minimum, maximum))
        return Failure{RecordSizeRangeMessage(minimum, maximum), QStringLiteral("RECORD_SIZE")};
    return std::nullopt;
}

std::optional<QString> ValidateGridCell(int column, const QString &text, const QString &origFileName,
                                        const NameExists &nameExists)
{
    switch (column) {
    case 0:
        if (text.isEmpty())
            return QStringLiteral("Filename cannot be blank");
        if ((origFileName.isEmpty() || origFileName != text) && nameExists(text))
            return QStringLiteral("This Datasource already contains a File called '") + text + QLatin1Char('\'');
        return std::nullopt;
    // Test and message both rely on the default bounds, so the range the user reads is the range
    // applied.
    case 2:
        if (!RecordSizeInRange(text))
            return RecordSizeRangeMessage();
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

QStringList RecordSizeList() { return CatalogSchema::SystemFilesWithoutKey(); }

// A missing, null or blank sum counts as 0, so a listed system file without lengths still gets the
// extra 8.
qint64 RecordSize(const QString &file, const QVariant &sumOfLengths)
{
    qint64 size = 0;
    const QString text = sumOfLengths.isValid() && !sumOfLengths.isNull() ? sumOfLengths.toString().trimmed()
                                                                          : QString();
    if (!text.isEmpty()) {
        // The driver may give an integer sum with a fraction of zeros.
        static const QRegularExpression whole(QStringLiteral(R"(\A([+-]?\d{1,18})(\.0*)?\z)"));
        // "120.00" gives 120 from the first group, while "120.5" or "1e3" does not match and
        // raises a type mismatch rather than being rounded.
        const QRegularExpressionMatch match = whole.match(text);
        if (!match.hasMatch())
            ProgramError::Raise(ProgramError::TypeMismatch);
        size = match.captured(1).toLongLong();
    }
    if (RecordSizeList().contains(file))
        size += SystemRecordExtra;
    return size;
}

qint64 RecordSize(const QString &file, const QList<QVariant> &lengths)
{
    qint64 sum = 0;
    bool any = false;
    for (const QVariant &length : lengths) {
        if (!length.isValid() || length.isNull())
            continue;
        // Each length goes through the single-value overload for its parsing, under an empty name;
        // the file's own name is used only in the last call, so its extra is added to the total
        // and not to each length.
        sum += RecordSize(QString(), length);
        any = true;
    }
    // Lengths of 10, null and 20 give 30, or 38 for a listed system file. When no length is
    // present a null value is passed on, as a SUM over no rows would give.
    return RecordSize(file, any ? QVariant(sum) : QVariant());
}

}
