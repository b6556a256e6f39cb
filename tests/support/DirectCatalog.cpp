/*
 * Runs SQL on an SQLite file through one connection, opened in the constructor and closed in the
 * destructor. Writes go through ExecScript; reads prepare a statement, step through it and copy
 * the values out before finalizing it. Rows is the base of Value and Dump, while Bytes and RawDump
 * read blobs themselves to keep what a text conversion would lose. SQL that SQLite refuses to
 * compile ends in a std::runtime_error.
 */
#include "DirectCatalog.h"

#include <sqlite3.h>
#include <stdexcept>

DirectCatalog::DirectCatalog(const QString &path)
{
    // A path with no file is no error here: sqlite3_open creates the database.
    if (sqlite3_open(path.toUtf8().constData(), &db_) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path.toStdString());
    // Waits up to five seconds for another connection's lock instead of failing at once as busy.
    sqlite3_busy_timeout(db_, 5000);
    // A test's catalog goes with its process: its writes need not wait for
    // the disk.
    sqlite3_exec(db_, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
}

// sqlite3_close refuses while a statement is still open, so the readers finalize theirs before
// returning.
DirectCatalog::~DirectCatalog() { sqlite3_close(db_); }

void DirectCatalog::Exec(const QString &sql) { ExecScript(sql); }

void DirectCatalog::ExecScript(const QString &sql)
{
    char *message = nullptr;
    // Stops at the first statement that fails; those ahead of it have already run.
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("sqlite: " + text + " in " + sql.left(200).toStdString());
    }
}

QStringList DirectCatalog::Rows(const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    // Compiles only the first statement of sql; text after it is ignored.
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
    QStringList rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList values;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            if (sqlite3_column_type(statement, i) == SQLITE_NULL)
                values << QStringLiteral("<null>");
            else
                values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)));
        }
        rows << values.join(QLatin1Char('|'));
    }
    sqlite3_finalize(statement);
    return rows;
}

// Several columns come back joined as in Rows, and a Null as "<null>", so "" means no row or an
// empty text.
QString DirectCatalog::Value(const QString &sql)
{
    const QStringList rows = Rows(sql);
    return rows.isEmpty() ? QString() : rows.first();
}

QByteArray DirectCatalog::Bytes(const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
    QByteArray bytes;
    // Length comes from SQLite, so bytes after a NUL are kept. No row and a Null both give an
    // empty array.
    if (sqlite3_step(statement) == SQLITE_ROW)
        bytes = QByteArray(reinterpret_cast<const char *>(sqlite3_column_blob(statement, 0)),
                           sqlite3_column_bytes(statement, 0));
    sqlite3_finalize(statement);
    return bytes;
}

QStringList DirectCatalog::Dump()
{
    QStringList all;
    for (const QString &table : Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))) {
        QStringList rows = Rows(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        // SELECT without ORDER BY promises no order, so sorting makes equal contents give equal
        // dumps.
        rows.sort();
        for (const QString &row : rows)
            all << table + QLatin1Char(':') + row;
    }
    return all;
}

QStringList DirectCatalog::RawDump()
{
    QStringList all;
    for (const QString &table : Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db_, QStringLiteral("SELECT * FROM \"%1\"").arg(table).toUtf8().constData(), -1,
                               &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
        QStringList rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList values;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                // Read before the blob call, which may convert the value: integer 12 gives
                // "1:3132", text "12" gives "3:3132", a Null "5:".
                const int type = sqlite3_column_type(statement, i);
                const QByteArray bytes(reinterpret_cast<const char *>(sqlite3_column_blob(statement, i)),
                                       sqlite3_column_bytes(statement, i));
                values << QString::number(type) + QLatin1Char(':') + QString::fromLatin1(bytes.toHex());
            }
            rows << table + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
        sqlite3_finalize(statement);
        rows.sort();
        all << rows;
    }
    return all;
}
