#pragma once

#include "core/dao/OdbcHandle.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class Database;

// One statement the driver parses once and runs many times, its "?"
// markers filled with bound values. The values never pass through SQL text,
// so nothing in them needs quoting. Made by Database::Prepare; it must not
// outlive its database.
//
// A value is bound by its type: a QString as text (a text holding a NUL as
// the exact bytes, which the driver keeps only that way), a qlonglong or an
// int as a whole number, a double as a number with a fraction, a Null as
// NULL.
class PreparedStatement {
public:
    PreparedStatement(Database &db, OdbcHandle statement, QString sql, int parameterCount);
    PreparedStatement(PreparedStatement &&) noexcept = default;
    PreparedStatement &operator=(PreparedStatement &&) noexcept = default;

    int ParameterCount() const { return static_cast<int>(parameters_.size()); }
    const QString &Sql() const { return sql_; }

    // Runs the statement once with values, one per marker in order. A
    // statement that touches no row succeeds.
    void Execute(const QList<QVariant> &values);

    // The same, value by value, for a caller that holds its values in its
    // own form: each marker (counted from 0) set as above, then Run. A
    // marker keeps its value until it is set again.
    void SetNull(int marker);
    void SetText(int marker, QStringView text);
    void SetWhole(int marker, qint64 value);
    void SetFraction(int marker, double value);
    // A failure carries the statement: as shown makes it, where given (the
    // statement with its values written in), else the text with markers.
    void Run(const std::function<QString()> &shown = {});

private:
    // A marker's value as the driver reads it at the next run. The buffer is
    // bound once and bound again only when its type changes or a value
    // outgrows it.
    struct Parameter {
        SQLSMALLINT cType = 0;
        // Room for a text's bytes and a terminator behind them.
        QByteArray buffer;
        qint64 whole = 0;
        double fraction = 0;
        SQLLEN indicator = 0;
    };

    Parameter &At(int marker);
    void Bind(SQLUSMALLINT number, Parameter &parameter, SQLSMALLINT cType, SQLSMALLINT sqlType, SQLPOINTER data,
              SQLULEN size, SQLLEN room);

    Database *db_;
    OdbcHandle statement_;
    QString sql_;
    // Each on the heap: the driver holds the addresses of their buffers.
    std::vector<std::unique_ptr<Parameter>> parameters_;
};
