#pragma once

#include <QString>

// One local (storage) type of a data source's catalog (a row of KX_LOCDT),
// with the defaults its attribute string gives a field of the type.
class CLOCDT {
public:
    QString Key;
    QString REMARKS;
    // The attribute string exactly as stored.
    QString ATTRIBUTES;
    QString SQL_TYPE_NAME;
    QString LOCAL_TYPE_NAME;

    // Worked out afresh from ATTRIBUTES on every call. An absent or empty
    // named value is 0; one that is not a decimal whole number raises a type
    // mismatch, one beyond 32 bits an overflow, each naming the item.
    int DEFAULT_PRECISION() const;
    int DEFAULT_LENGTH() const;
    QString DEFAULT_FORMAT() const;

private:
    int Number(const QString &item) const;
};
