#pragma once

#include <QString>
#include <QVariant>

// One column of a snapshot at its current row: name, data-access type, size
// and value. A Null value is an invalid QVariant.
class Field {
public:
    Field(QString name, int type, int size, QVariant value)
        : name_(std::move(name)), type_(type), size_(size), value_(std::move(value))
    {
    }

    const QString &Name() const { return name_; }
    int Type() const { return type_; }
    int Size() const { return size_; }
    const QVariant &Value() const { return value_; }
    bool IsNull() const { return !value_.isValid(); }
    // The value as text, a Null read as the empty text.
    QString Text() const { return value_.isValid() ? value_.toString() : QString(); }

private:
    QString name_;
    int type_;
    int size_;
    QVariant value_;
};
