#pragma once

#include <QString>

// One SQL type of a data source's catalog (a row of KX_SQLDT), kept as read.
class CSQLDT {
public:
    QString Key;
    QString REMARKS;
    QString LOCAL_TYPE_NAME;
    short RADIX = 0;
    short AUTO_INCREMENT = 0;
    short MONEY = 0;
    short UNSIGNED_ATTRIBUTE = 0;
    short SEARCHABLE = 0;
    short CASE_SENSITIVE = 0;
    short NULLABLE = 0;
    QString CREATE_PARAMS;
    QString LITERAL_SUFFIX;
    QString LITERAL_PREFIX;
    int PRECISION = 0;
    int Length = 0;
    QString SQL_DATA_TYPE;
    QString SQL_TYPE_NAME;
};
