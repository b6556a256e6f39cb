#include "core/interchange/CatalogText.h"

#include "core/CLOCDTs.h"
#include "core/CatalogNames.h"
#include "core/CatalogSchema.h"
#include "core/dao/FieldType.h"
#include "core/dao/RuntimeError.h"
#include "core/modDatabase.h"
#include "core/modString.h"

#include <cmath>
#include <optional>

namespace CatalogText {

namespace {

const QString NotKX = QStringLiteral("WHERE DATABASE_NAME <>'KX'");

// The rows each WHERE clause below leaves out.
struct LeftOut {
    const char *column;
    QStringList names;
};

LeftOut SystemFilesLeftOut() { return {"FILE_NAME", CatalogSchema::SystemFiles()}; }
LeftOut SystemDatabaseLeftOut() { return {"DATABASE_NAME", {QLatin1String(CatalogSchema::SystemDatabase)}}; }

Block Make(const char *lineId, const char *table, const QStringList &columns, const char *status,
           const QString &where, const LeftOut &leftOut)
{
    return {QLatin1String(lineId),
            QLatin1String(table),
            columns,
            QLatin1String(status),
            QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                QLatin1String(table) + QLatin1Char(' ') + where,
            where,
            QLatin1String(leftOut.column),
            leftOut.names};
}

// Blanks and control characters around a value, a byte-order mark included.
bool IsBlank(QChar c)
{
    const char16_t code = c.unicode();
    return code < 32 || code == 127 || code == 0xFEFF || c.isSpace();
}

QString Trimmed(QStringView text, qsizetype begin, qsizetype end)
{
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

// How a quote inside a quoted value reads: doubled as the program writes
// it, or as written by the format's own rule, where nothing is escaped.
enum class Quotes { Doubled, AsWritten };

// Reads the values of text into values, or only finds where they end when
// values is null; false when a quoted value is still open at the end. Then,
// when open is given, *open receives where the scan of that value stopped;
// a later call on a longer text with the same beginning and no values goes
// on from there, so that a value open over many lines is scanned once.
//
// A quote closes a value only where the value may end, before a comma or
// the end; any other quote is part of the value, as older files hold them.
// Read Doubled, two quotes in a row are one quote of the value.
bool Split(QStringView text, QStringList *values, qsizetype *open = nullptr, Quotes quotes = Quotes::Doubled)
{
    const qsizetype size = text.size();
    const QChar quote = QLatin1Char('"');
    qsizetype pos = 0;
    qsizetype resume = !values && open ? *open : 0;
    for (;;) {
        qsizetype start = pos;
        while (resume == 0 && start < size && IsBlank(text[start]))
            ++start;
        if (resume > 0 || (start < size && text[start] == quote)) {
            QString value;
            qsizetype i = resume > 0 ? resume : start + 1;
            resume = 0;
            qsizetype copied = i; // text before this has been added to value
            bool closed = false;
            while (i < size) {
                const qsizetype at = text.indexOf(quote, i);
                if (at < 0) {
                    i = size;
                    break;
                }
                if (quotes == Quotes::Doubled && at + 1 < size && text[at + 1] == quote) {
                    if (values)
                        value += text.mid(copied, at + 1 - copied);
                    i = copied = at + 2;
                    continue;
                }
                qsizetype after = at + 1;
                while (after < size && IsBlank(text[after]))
                    ++after;
                if (after == size || text[after] == QLatin1Char(',')) {
                    if (values)
                        value += text.mid(copied, at - copied);
                    closed = true;
                    pos = after;
                    break;
                }
                i = at + 1;
            }
            if (!closed) {
                if (values)
                    *values << value.append(text.mid(copied, size - copied));
                if (open)
                    *open = size;
                return false;
            }
            if (values)
                *values << value;
        } else {
            qsizetype comma = text.indexOf(QLatin1Char(','), start);
            if (comma < 0)
                comma = size;
            if (values)
                *values << Trimmed(text, start, comma);
            pos = comma;
        }
        if (pos >= size)
            return true;
        ++pos; // the comma
    }
}

void SetValue(Record &record, int k, const QString &value)
{
    while (record.values.size() < k)
        record.values << QString();
    record.values[k - 1] = value;
}

}

const QList<Block> &Blocks()
{
    static const QList<Block> blocks{
        Make("FILE", CatalogSchema::KX_FILE, {"FILE_NAME", "FILE_ORGANISATION", "RECORD_TYPE", "RECORD_SIZE"},
             "Writing File Definitions", CatalogSchema::HideSystemFiles(), SystemFilesLeftOut()),
        Make("FIELD", CatalogSchema::KX_FIELD,
             {"FILE_NAME", "FIELD_NAME", "LOCAL_TYPE_NAME", "OFFSET", "LENGTH", "PRECISION", "SCALE", "ENCRYPTED",
              "FORMAT", "DEFAULT_VALUE"},
             "Writing Field Definitions", CatalogSchema::HideSystemFiles() + QLatin1Char(' '), SystemFilesLeftOut()),
        Make("DB", CatalogSchema::KX_DB,
             {"DATABASE_NAME", "DEFAULT_DIRECTORY", "DRIVER_NAME", "CONNECT_STRING", "DISPLAY_NAME"},
             "Writing Database Definitions", NotKX, SystemDatabaseLeftOut()),
        Make("TABLE", CatalogSchema::KX_TABLE,
             {"DATABASE_NAME", "TABLE_NAME", "TABLE_TYPE", "FILE_NAME", "FILE_SPECIFICATION", "CRITERIA",
              "DISPLAY_NAME"},
             "Writing Table Definitions", NotKX, SystemDatabaseLeftOut()),
        Make("COLUMN", CatalogSchema::KX_COLUMN,
             {"DATABASE_NAME", "TABLE_NAME", "COLUMN_NAME", "FIELD_NAME", "SQL_TYPE_NAME", "LENGTH", "UPDATABLE",
              "VISIBLE", "DEFAULT_VALUE", "DISPLAY_NAME", "COLUMN_TYPE"},
             "Writing Column Definitions", NotKX + QLatin1Char(' '), SystemDatabaseLeftOut()),
        Make("USER", CatalogSchema::KX_USER, {"USER_NAME", "USER_PASSWORD"}, "Writing User Definitions",
             CatalogSchema::HideAdmin(), {"USER_NAME", {QLatin1String(CatalogSchema::AdminUser)}}),
        Make("DBPRV", CatalogSchema::KX_DBPRV,
             {"USER_NAME", "DATABASE_NAME", "DATABASE_USERNAME", "DATABASE_PASSWORD", "ALLOW_SELECT", "ALLOW_INSERT",
              "ALLOW_UPDATE", "ALLOW_DELETE", "SECURITY_LEVEL"},
             "Writing Database Privileges Definitions", NotKX, SystemDatabaseLeftOut()),
        Make("TBLPRV", CatalogSchema::KX_TBLPRV,
             {"USER_NAME", "DATABASE_NAME", "TABLE_NAME", "ALLOW_SELECT", "ALLOW_INSERT", "ALLOW_UPDATE",
              "ALLOW_DELETE"},
             "Writing Table Privileges Definitions", NotKX, SystemDatabaseLeftOut()),
    };
    return blocks;
}

const Block *FindBlock(const QString &lineId)
{
    const QString id = CatalogNames::UpperCased(lineId);
    for (const Block &block : Blocks()) {
        if (block.lineId == id)
            return &block;
    }
    return nullptr;
}

const QStringList &NameColumns()
{
    static const QStringList names{"FILE_NAME",  "FIELD_NAME",  "DATABASE_NAME",
                                   "TABLE_NAME", "COLUMN_NAME", "USER_NAME"};
    return names;
}

QStringConverter::Encoding FileEncoding() { return QStringConverter::Utf8; }


QString QuoteText(const QString &text)
{
    QString quoted;
    AppendQuoted(quoted, text);
    return quoted;
}

void AppendQuoted(QString &line, const QString &text)
{
    line += QLatin1Char('"');
    if (text.contains(QLatin1Char('"')))
        line += QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\""));
    else
        line += text;
    line += QLatin1Char('"');
}

void AppendValue(QString &line, const Value &value)
{
    const QVariant &v = value.value;
    if (!v.isValid() || v.isNull()) {
        if (value.text)
            line += QStringLiteral("\"\"");
        return;
    }
    if (!value.text) {
        // Whole numbers as the driver hands them need no second look.
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::LongLong:
            line += QString::number(v.toLongLong());
            return;
        default:
            break;
        }
    }
    const QString text = v.toString();
    if (!value.text && modDatabase::IsNumber(text))
        line += text;
    else
        AppendQuoted(line, text);
}

QString FormatValue(const Value &value)
{
    QString text;
    AppendValue(text, value);
    return text;
}

QString FormatLine(const QString &lineId, const QList<Value> &values)
{
    QString line = QuoteText(lineId);
    for (const Value &value : values) {
        line += QLatin1Char(',');
        AppendValue(line, value);
    }
    return line;
}

bool IsNumberType(int fieldType)
{
    switch (fieldType) {
    case FieldType::Boolean:
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::BigInt:
    case FieldType::Numeric:
    case FieldType::Decimal:
    case FieldType::Float: return true;
    default: return false;
    }
}

QString Record::Kind() const
{
    const Block *block = FindBlock();
    return block ? block->lineId : QStringLiteral("?");
}

const Block *Record::FindBlock() const { return values.isEmpty() ? nullptr : CatalogText::FindBlock(values[0]); }

Record ParseLine(int lineNo, QStringView text)
{
    Record record;
    record.lineNo = lineNo;
    if (!text.isEmpty()) {
        // Room for every value at once: a list grown value by value is
        // moved several times per line.
        record.values.reserve(text.count(QLatin1Char(',')) + 1);
        if (!Split(text, &record.values)) {
            // The reader joins a line whose quoted value is still open at its
            // end only where the doubling rule reads the joined text whole;
            // a line left alone was written by the format's own rule, which
            // escapes nothing: "N/A" between its quotes is ""N/A"".
            record.values.clear();
            record.unterminated = !Split(text, &record.values, nullptr, Quotes::AsWritten);
        }
    }
    return record;
}

bool EndsInsideQuotes(QStringView text) { return !Split(text, nullptr); }

bool EndsInsideQuotes(QStringView text, qsizetype &open) { return !Split(text, nullptr, &open); }

QuotedEnd ReadQuotes(QStringView text, qsizetype &resume)
{
    const qsizetype size = text.size();
    const QChar quote = QLatin1Char('"');
    qsizetype i = resume;
    bool inside = resume > 0;
    for (;;) {
        if (!inside) {
            while (i < size && IsBlank(text[i]))
                ++i;
            if (i < size && text[i] == quote) {
                inside = true;
                ++i;
                continue;
            }
            qsizetype comma = text.indexOf(QLatin1Char(','), i);
            if (comma < 0)
                comma = size;
            // The program writes bare only numbers.
            if (text.mid(i, comma - i).contains(quote))
                return QuotedEnd::Stray;
            if (comma == size)
                return QuotedEnd::Closed;
            i = comma + 1;
            continue;
        }
        const qsizetype at = text.indexOf(quote, i);
        if (at < 0) {
            resume = size;
            return QuotedEnd::Open;
        }
        if (at + 1 < size && text[at + 1] == quote) {
            i = at + 2;
            continue;
        }
        qsizetype after = at + 1;
        while (after < size && IsBlank(text[after]))
            ++after;
        if (after == size)
            return QuotedEnd::Closed;
        if (text[after] != QLatin1Char(','))
            return QuotedEnd::Stray;
        inside = false;
        i = after + 1;
    }
}

QList<Report> Complete(Record &record, const CLOCDTs *localTypes)
{
    QList<Report> warnings;
    const QString kind = record.Kind();
    const int n = record.Count();
    auto warn = [&](const QString &warningKind, const char *text) {
        warnings << Report{Report::Warning, record.lineNo, warningKind, QLatin1String(text)};
    };
    if (kind == QLatin1String("FIELD") && n == 6) {
        warn(kind, "Missing DT information - Assuming default");
        QStringList defaults{QString(), QString(), QString(), QString(), QString()};
        const CLOCDT *type = localTypes ? localTypes->Item(record.Value(4)) : nullptr;
        if (type) {
            // A type whose attribute string cannot be read gives no defaults,
            // which the checks then refuse like any other bad value.
            try {
                defaults = {QString::number(type->DEFAULT_PRECISION()), QString::number(type->DEFAULT_LENGTH()),
                            QStringLiteral("0"), type->DEFAULT_FORMAT(), QString()};
            } catch (const RuntimeError &) {
            }
        }
        record.values << defaults;
    } else if (kind == QLatin1String("DB") && n == 5) {
        SetValue(record, 6, record.Value(2));
    } else if (kind == QLatin1String("TABLE") && n == 7) {
        SetValue(record, 8, record.Value(3));
    } else if (kind == QLatin1String("COLUMN") && n == 10) {
        SetValue(record, 11, record.Value(4));
        SetValue(record, 12, QStringLiteral("0"));
    } else if (kind == QLatin1String("COLUMN") && n == 11) {
        if (ReadsAsNumber(record.Value(11))) {
            SetValue(record, 12, record.Value(11));
            SetValue(record, 11, record.Value(4));
        } else {
            SetValue(record, 12, QStringLiteral("0"));
            warn(QStringLiteral("Table"), "Missing Column Type - Assuming Default");
        }
    }
    return warnings;
}

Record ParseAndComplete(int lineNo, QStringView text, const CLOCDTs *localTypes, QList<Report> *warnings)
{
    Record record = ParseLine(lineNo, text);
    const QList<Report> found = Complete(record, localTypes);
    if (warnings)
        *warnings << found;
    return record;
}

// Signed decimal digits with at most one point, as the SQL helpers read a
// number; unlike them, nothing at all is no number here.
bool ReadsAsNumber(const QString &value) { return !value.isEmpty() && modDatabase::IsNumber(value); }

bool IsValidNumeric(const QString &value, double min, double max)
{
    if (const std::optional<double> number = modString::ShortWholeNumber(value))
        return *number >= min && *number <= max;
    if (!ReadsAsNumber(value))
        return false;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number >= min && number <= max;
}

bool IsValidWholeNumber(const QString &value, double min, double max)
{
    if (const std::optional<double> number = modString::ShortWholeNumber(value))
        return *number >= min && *number <= max;
    return IsValidNumeric(value, min, max) && std::floor(value.toDouble()) == value.toDouble();
}

}
