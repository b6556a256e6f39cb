#pragma once

#include "DirectCatalog.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTest>
#include <initializer_list>

// Values a catalog row may hold that a copy of the row must carry byte for
// byte, and the view of rows that shows whether it did.
namespace CarriedValues {

// Text holding the carried forms of bytes that are not UTF-8, as the
// program reads them from a catalog file.
inline QString Carried(std::initializer_list<unsigned char> bytes)
{
    QString text;
    for (const unsigned char byte : bytes)
        text += QChar(char16_t(0xDC00 + byte));
    return text;
}

// Bytes as an SQL value of the catalog file: a text, or a blob where they
// hold a NUL, as a tool that wrote them would have stored them.
inline QString Stored(const QByteArray &bytes)
{
    const QString hex = QStringLiteral("x'") + QString::fromLatin1(bytes.toHex()) + QLatin1Char('\'');
    return bytes.contains('\0') ? hex : QStringLiteral("CAST(") + hex + QStringLiteral(" AS TEXT)");
}

// The columns of a field row that every copy carries as they stand.
inline QStringList FieldColumns()
{
    return {"FIELD_NUMBER", "FIELD_NAME", "LOCAL_TYPE_NAME", "OFFSET", "LENGTH", "PRECISION", "SCALE",
            "ENCRYPTED", "FORMAT", "DEFAULT_VALUE", "REMARKS"};
}

// The rows of the query, each column as its storage class and the hex of
// its bytes, so that values which are no UTF-8 or hold a NUL compare
// exactly.
inline QStringList Raw(DirectCatalog &direct, const QStringList &columns, const QString &table, const QString &where)
{
    QStringList shown;
    for (const QString &column : columns)
        shown << QStringLiteral("typeof(%1) || ':' || hex(%1)").arg(column);
    return direct.Rows(QStringLiteral("SELECT ") + shown.join(QStringLiteral(" || '|' || ")) +
                       QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + where +
                       QStringLiteral(" ORDER BY 1"));
}

// Rows of: the column of a field row set, the SQL expression it is set to
// on the source, and the column as the copy must hold it (Raw's form of
// one column), or "" where that is the source's own.
inline void AddRows()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("carried");
    const auto text = [](const QByteArray &bytes) {
        return QStringLiteral("CAST(X'") + QString::fromLatin1(bytes.toHex()) + QStringLiteral("' AS TEXT)");
    };
    QTest::newRow("apostrophes") << "REMARKS" << text("Mr O'Brien''s 'log'") << "";
    QTest::newRow("a statement in a value") << "DEFAULT_VALUE" << text("x'); DELETE FROM KX_FIELD; --") << "";
    // A value holding a NUL is held as the program's own bound writes
    // leave it: the driver reads a text only up to its first NUL.
    const auto bytes = [](const QByteArray &held) {
        return QStringLiteral("X'") + QString::fromLatin1(held.toHex()) + QStringLiteral("'");
    };
    QTest::newRow("NUL") << "REMARKS" << bytes(QByteArray("a\0b", 3)) << "";
    QTest::newRow("stray bytes") << "REMARKS" << text("Z\xFCrich\x80\xFF") << "";
    QTest::newRow("NUL beside a stray byte and an apostrophe") << "FORMAT" << bytes(QByteArray("\0\xFF'", 3)) << "";
    QTest::newRow("very long") << "REMARKS"
                               << text(QByteArray(70000, 'x') + "'\x9C" + QString(70000, u'\u00e9').toUtf8()) << "";
    QTest::newRow("64-bit top") << "OFFSET" << "9223372036854775807" << "";
    QTest::newRow("64-bit bottom") << "OFFSET" << "-9223372036854775808" << "";
    QTest::newRow("a fraction") << "LENGTH" << "-0.25" << "";
    QTest::newRow("a null number") << "OFFSET" << "NULL" << "";
    QTest::newRow("a blank number is none") << "PRECISION" << "'  '" << "null:";
}

}
