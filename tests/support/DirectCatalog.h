#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// A direct handle on a catalog file, beside the ODBC layer under test, to
// set up rows and check what the program wrote.
class DirectCatalog {
public:
    explicit DirectCatalog(const QString &path);
    ~DirectCatalog();
    DirectCatalog(const DirectCatalog &) = delete;
    DirectCatalog &operator=(const DirectCatalog &) = delete;

    void Exec(const QString &sql);
    void ExecScript(const QString &sql);
    // Each row's values joined by "|", a Null written as "<null>".
    QStringList Rows(const QString &sql);
    // A single value, or "" when the query returns no row.
    QString Value(const QString &sql);
    // The raw UTF-8 bytes of a single text value.
    QByteArray Bytes(const QString &sql);
    // Every row of every catalog table, sorted: compare two dumps to see
    // that nothing else changed.
    QStringList Dump();
    // The same, byte for byte: each value as its storage class and the hex of
    // its bytes, so that values which are not UTF-8 compare exactly.
    QStringList RawDump();

private:
    sqlite3 *db_ = nullptr;
};
