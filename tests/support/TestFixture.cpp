/*
 * Builds a throwaway ODBC environment for one test process: a temporary folder with the ini files,
 * the catalog databases and the settings, removed when the process exits normally. Prepare has to
 * come first, since it makes the folder that the other functions build their paths from and points
 * the driver manager at the ini files. The AddDataSource functions all go through AddEntry, which
 * fills an SQLite file from SQL scripts and appends an entry to odbc.ini; they differ in the
 * driver and in one extra setting line for it.
 */
#include "TestFixture.h"

#include "DirectCatalog.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace TestFixture {

namespace {

QString &folder()
{
    static QString path;
    return path;
}

// A variable set to empty text counts as missing, so a wrong environment stops the run here and
// not later at an odd path.
QString Environment(const char *name)
{
    const char *value = std::getenv(name);
    if (!value || !*value)
        throw std::runtime_error(std::string("the test environment lacks ") + name);
    return QString::fromLocal8Bit(value);
}

// Creates the file if it is not there yet, which is how Prepare gets an empty odbc.ini.
void Append(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(text.toUtf8());
}

void RemoveFolder() { std::filesystem::remove_all(folder().toStdString()); }

// settings is empty or holds whole lines with their newlines; the format then adds the blank line
// that parts one entry from the next.
QString AddEntry(const QString &name, Catalog catalog, const QString &driver, const QString &settings)
{
    const QString path = folder() + QLatin1Char('/') + name + QStringLiteral(".db");
    // A name used before starts from a new file, so schema.sql does not run over the old tables.
    QFile::remove(path);
    RunSqlFile(path, QStringLiteral("schema.sql"));
    // The scripts build on each other: Empty runs schema.sql alone, Fresh adds catalog.sql, and
    // Demo adds demo.sql on top of both.
    if (catalog != Catalog::Empty)
        RunSqlFile(path, QStringLiteral("catalog.sql"));
    if (catalog == Catalog::Demo)
        RunSqlFile(path, QStringLiteral("demo.sql"));
    // A test's catalog is thrown away with the process, so waiting for the
    // disk after every statement buys nothing. The SQLite ODBC driver, behind
    // the stand-in too, reads SyncPragma from the data source.
    Append(folder() + "/odbc.ini", QStringLiteral("[%1]\nDriver = %2\nDatabase = %3\nSyncPragma = OFF\n%4\n")
                                       .arg(name, driver, path, settings));
    return path;
}

}

void Prepare()
{
    // mkdtemp writes the folder's name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/kxtest-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("cannot make the fixture folder");
    folder() = QString::fromLocal8Bit(pattern);
    // Registered after folder() has built its static string, so at exit RemoveFolder runs before
    // that string is destroyed.
    std::atexit(RemoveFolder);

    const QString home = folder() + "/home";
    const QString runtime = folder() + "/run";
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    // Qt warns about a runtime folder that others can enter, and mkpath leaves the permissions to
    // the umask.
    chmod(runtime.toLocal8Bit().constData(), 0700);

    Append(folder() + "/odbcinst.ini",
           QStringLiteral("[Tolvaris ODBC]\nDescription = Tolvaris ODBC stand-in\nDriver = %1\n\n"
                          "[SQLite3]\nDescription = SQLite3 ODBC Driver\nDriver = %2\n\n"
                          "[Broken]\nDescription = A driver that cannot be loaded\nDriver = %3/missing-driver.so\n")
               .arg(Environment("KX_STANDIN_DRIVER"), QStringLiteral(KX_SQLITE_ODBC_DRIVER), folder()));
    Append(folder() + "/odbc.ini", QString());

    // ODBCSYSINI takes the folder that holds odbcinst.ini, ODBCINI the path of the file itself.
    // The 1 replaces values already set, which keeps the user's own data sources and home out of
    // the run.
    setenv("ODBCSYSINI", folder().toLocal8Bit().constData(), 1);
    setenv("ODBCINI", (folder() + "/odbc.ini").toLocal8Bit().constData(), 1);
    setenv("HOME", home.toLocal8Bit().constData(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit().constData(), 1);
    // Holds only for QSettings objects made afterwards, another reason to run this before the
    // application starts.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder() + "/settings");
}

QString Folder() { return folder(); }

// The script must not begin or commit a transaction itself, since SQLite refuses a BEGIN inside
// another.
void RunSqlFile(const QString &catalogPath, const QString &fileName)
{
    QFile file(Environment("KX_DATA_DIR") + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + fileName.toStdString());
    // One transaction: a statement on its own would make and delete a
    // journal file of its own, hundreds of them for each catalog a test
    // makes.
    DirectCatalog(catalogPath)
        .ExecScript(QStringLiteral("BEGIN;\n") + QString::fromUtf8(file.readAll()) + QStringLiteral("\nCOMMIT;\n"));
}

QString AddDataSource(const QString &name, Catalog catalog, const QString &driver)
{
    return AddEntry(name, catalog, driver, QString());
}

QString AddDataSourceWithoutSavepoints(const QString &name, Catalog catalog)
{
    return AddEntry(name, catalog, QStringLiteral("Tolvaris ODBC"), QStringLiteral("NoSavepoints = 1\n"));
}

QString AddDataSourceTakingFirstSavepointOnly(const QString &name, Catalog catalog)
{
    return AddEntry(name, catalog, QStringLiteral("Tolvaris ODBC"), QStringLiteral("FirstSavepointOnly = 1\n"));
}

QString AddDataSourceWithoutRowsOfValues(const QString &name, Catalog catalog)
{
    return AddEntry(name, catalog, QStringLiteral("Tolvaris ODBC"), QStringLiteral("NoRowsOfValues = 1\n"));
}

QString AddDataSourceWithoutInsertSelect(const QString &name, Catalog catalog)
{
    return AddEntry(name, catalog, QStringLiteral("Tolvaris ODBC"), QStringLiteral("NoInsertSelect = 1\n"));
}

QString AddDataSourceWithoutScalarFunctions(const QString &name, Catalog catalog)
{
    return AddEntry(name, catalog, QStringLiteral("Tolvaris ODBC"), QStringLiteral("NoScalarFunctions = 1\n"));
}

QString AddDataSourceDescribingOnlyRun(const QString &name, DescribeBeforeRun before, Catalog catalog)
{
    // Whatever is neither Nothing nor Refused is written as Never, so a new enumerator needs a
    // branch of its own here.
    const QString setting = before == DescribeBeforeRun::Nothing   ? QStringLiteral("Nothing")
                            : before == DescribeBeforeRun::Refused ? QStringLiteral("Refused")
                                                                   : QStringLiteral("Never");
    return AddEntry(name, catalog, QStringLiteral("Tolvaris ODBC"),
                    QStringLiteral("DescribeBeforeRun = %1\n").arg(setting));
}

QString AddDataSourceReadingRowByRow(const QString &name, Catalog catalog)
{
    return AddEntry(name, catalog, QStringLiteral("Tolvaris ODBC"), QStringLiteral("StepAPI = 1\n"));
}

void AddBrokenDataSource(const QString &name)
{
    Append(folder() + "/odbc.ini", QStringLiteral("[%1]\nDriver = Broken\n\n").arg(name));
}

void RemoveDataSource(const QString &name)
{
    QFile file(folder() + "/odbc.ini");
    if (!file.open(QIODevice::ReadWrite))
        throw std::runtime_error("cannot rewrite the ODBCINI file");
    QByteArray text = file.readAll();
    // The entry, from its "[name]" line to the next entry's, becomes comment
    // lines of the same length: the driver manager keeps what it read of the
    // file until the file changes in size, which it then does only by growing.
    const QByteArray header = '[' + name.toUtf8() + ']';
    bool inEntry = false;
    for (qsizetype at = 0; at < text.size();) {
        // The last line may lack a newline; it then ends with the text.
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        const QByteArray line = text.mid(at, end - at);
        // Each line that opens with a bracket decides anew, by the whole header: removing "ab"
        // leaves "[abc]" alone, and every entry named "ab" goes.
        if (line.startsWith('['))
            inEntry = line.trimmed() == header;
        // Newlines are kept, so "[ab]" becomes "####" on a line of its own and the file keeps its
        // size.
        if (inEntry)
            std::fill(text.begin() + at, text.begin() + end, '#');
        at = end + 1;
    }
    // readAll left the position at the end; without going back, the text would be added a second
    // time.
    file.seek(0);
    file.write(text);
}

}
