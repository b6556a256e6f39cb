#pragma once

#include "core/dao/Database.h"
#include "core/dao/FieldType.h"
#include "core/dao/PreparedStatement.h"
#include "core/dao/Recordset.h"
#include "core/transfer/CatalogRowCopier.h"
#include "core/modDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <optional>
#include <time.h>
#include <vector>

// What every benchmark does before it starts, how it builds its catalog,
// times its work and sums up rounds. Nothing here needs widgets, so that the
// benchmarks of the core alone can use it; BenchGui.h holds the rest.
namespace BenchSupport {

// The stand-in driver is found in the build folder the benchmark runs from,
// the catalog SQL in the source folder it was built from. Without a display
// the window is drawn off screen.
inline void FindDefaults()
{
    namespace fs = std::filesystem;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("KX_STANDIN_DRIVER")) {
        const fs::path exe = fs::read_symlink("/proc/self/exe");
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            const fs::path driver = dir / "tools" / "standin-driver" / "libtolvarisstandin.so";
            if (fs::exists(driver)) {
                setenv("KX_STANDIN_DRIVER", driver.c_str(), 1);
                break;
            }
        }
    }
    if (!std::getenv("KX_DATA_DIR"))
        setenv("KX_DATA_DIR", (fs::path(KX_SOURCE_DIR) / "data").c_str(), 1);
}

// The size of the catalog a benchmark builds and the rounds per figure.
struct Options {
    int size;
    int rounds;
};

// "<sizeFlag> N" sets the size (size by default), "--rounds N" the rounds
// (5); both are at least 1, and anything else on the line is passed over.
inline Options ReadOptions(int argc, char **argv, const char *sizeFlag, int size)
{
    Options options{size, 5};
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], sizeFlag) == 0)
            options.size = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--rounds") == 0)
            options.rounds = std::max(1, std::atoi(argv[++i]));
    }
    return options;
}

// The sizes of "--sizes A,B,...", each at least 1.
inline QList<int> ReadSizes(const char *list)
{
    QList<int> sizes;
    for (const QByteArray &n : QByteArray(list).split(','))
        sizes << std::max(1, n.toInt());
    return sizes;
}

// The sizes given on the command line after flag ("<flag> A,B,..."), each
// at least 1; sizes when the flag is not given.
inline QList<int> SizesOption(int argc, char **argv, const char *flag, QList<int> sizes)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0)
            sizes = ReadSizes(argv[++i]);
    return sizes;
}

// Runs this program again for each size, each in a process of its own, so
// that the peak memory of a size is its own: flag and the size first, then
// the arguments given. False, once said, when a run failed.
inline bool RunSizesApart(const QList<int> &sizes, const char *flag, const QStringList &arguments)
{
    for (const int n : sizes) {
        std::fflush(stdout);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    QStringList{QLatin1String(flag), QString::number(n)} + arguments);
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::printf("The run at size %d failed.\n", n);
            return false;
        }
    }
    return true;
}

// What a benchmark that runs each size in a process of its own reads from
// its command line: "--rounds N" (at least 1), "--sizes A,B,..." as
// ReadSizes reads them, and "<sizeFlag> N", with which it runs itself for
// the one size N; anything else on the line is passed over.
struct SizesApart {
    int rounds;
    QList<int> sizes;
    // The one size this process runs; 0 in the run of every size.
    int size = 0;

    // "--sizes" and the sizes, for another run of every size.
    QStringList SizesArguments() const
    {
        QStringList numbers;
        for (const int n : sizes)
            numbers << QString::number(n);
        return {QStringLiteral("--sizes"), numbers.join(QLatin1Char(','))};
    }
};

inline SizesApart ReadSizesApart(int argc, char **argv, const char *sizeFlag, int rounds, const QList<int> &sizes)
{
    SizesApart options{rounds, sizes};
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0)
            options.rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], sizeFlag) == 0)
            options.size = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--sizes") == 0)
            options.sizes = ReadSizes(argv[++i]);
    }
    return options;
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One figure as a script reads it: the measure's name, the program's and
// the floor's milliseconds, and their ratio last; a benchmark that takes
// the median of each round's own ratio gives it.
inline void PrintFigure(const QString &measure, double programMs, double floorMs,
                        std::optional<double> ratio = std::nullopt)
{
    std::printf("%s: %.1f ms %.1f ms %.2f\n", qPrintable(measure), programMs, floorMs,
                ratio ? *ratio : (floorMs > 0 ? programMs / floorMs : 0.0));
}

// The sides a copy is measured against, in the order of their times: the
// floor, a plain program of ODBC calls; the old floor, the same reads and
// writes through the program's data layer; and the two older bare sides,
// texts and prepared.
enum CopySide { ProgramSide, FloorSide, OldFloorSide, OldTextsSide, OldPreparedSide, CopySides };

// The program's median beside the floor's and beside the old sides.
inline void PrintBesideFloorAndOldSides(const QString &operation, const std::vector<double> (&times)[CopySides])
{
    const double program = Median(times[ProgramSide]);
    PrintFigure(operation + QStringLiteral(" / floor"), program, Median(times[FloorSide]));
    PrintFigure(operation + QStringLiteral(" / old floor"), program, Median(times[OldFloorSide]));
    PrintFigure(operation + QStringLiteral(" / old bare side, texts"), program, Median(times[OldTextsSide]));
    PrintFigure(operation + QStringLiteral(" / old bare side, prepared"), program, Median(times[OldPreparedSide]));
}

// Whether a floor left the catalog as the program left it: two dumps of
// every row, in the same order, compared whole. When they differ, the first
// row that differs is shown from each side.
inline bool SameRows(const QStringList &program, const QStringList &floor)
{
    if (program == floor)
        return true;
    qsizetype i = 0;
    while (i < program.size() && i < floor.size() && program[i] == floor[i])
        ++i;
    std::printf("The floor's rows differ from the program's:\n  program: %s\n  floor:   %s\n",
                qPrintable(program.value(i, QStringLiteral("(no more rows)"))),
                qPrintable(floor.value(i, QStringLiteral("(no more rows)"))));
    return false;
}

// A figure of the process's memory in MB, by its key in /proc/self/status:
// "VmHWM:" the peak resident memory, "VmRSS:" the resident memory now.
inline double ProcStatus(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(static_cast<int>(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Sets the peak resident memory back to what the process holds now.
inline void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// What the process holds above what it held when the peak was last reset.
// The memory an earlier round freed goes back to the system first, or the
// rounds after the first would find it at hand and show no peak.
struct Peak {
    double before = 0;
    void Reset()
    {
        malloc_trim(0);
        ResetPeak();
        before = ProcStatus("VmRSS:");
    }
    double Above() const { return ProcStatus("VmHWM:") - before; }
};

inline double ThreadMilliseconds();

// What the child process of a memory figure prints on one line after it
// ran work once: the peak resident memory the work added to what the
// process held, that peak, both in MB, and the work's CPU milliseconds.
// False, printing nothing, when the work failed.
inline bool PrintPeakAdded(const std::function<bool()> &work)
{
    Peak peak;
    peak.Reset();
    const double start = ThreadMilliseconds();
    if (!work())
        return false;
    const double ms = ThreadMilliseconds() - start;
    std::printf("%.1f %.1f %.1f\n", peak.Above(), ProcStatus("VmHWM:"), ms);
    return true;
}

// The figures a run of this program with the arguments printed on one
// line, split at blanks; nullopt when the run failed, printed anything
// else, or printed other than `count` figures (any number when negative).
inline std::optional<QList<double>> FiguresInChild(const QStringList &arguments, qsizetype count = -1)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    QList<double> figures;
    for (const QByteArray &figure : child.readAllStandardOutput().trimmed().split(' ')) {
        bool number = false;
        figures << figure.toDouble(&number);
        if (!number)
            return std::nullopt;
    }
    if (count >= 0 && figures.size() != count)
        return std::nullopt;
    return figures;
}

// The figures a run of this program with the arguments printed on its
// line, as PrintPeakAdded prints them; nullopt when the run failed or
// printed anything else.
inline std::optional<QList<double>> PeakAddedInChild(const QStringList &arguments)
{
    return FiguresInChild(arguments, 3);
}

inline double Milliseconds(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The CPU time of the calling thread in milliseconds: the driver runs and
// the window paints off screen in that thread, and other work on a busy
// machine does not count.
inline double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The CPU times of the calling thread and the wall times of one side's
// rounds, in milliseconds.
struct CpuAndWall {
    std::vector<double> cpu;
    std::vector<double> wall;
};

// Times one round on both clocks at once, from Start to Stop.
class Stopwatch {
public:
    void Start()
    {
        timer_.start();
        start_ = ThreadMilliseconds();
    }
    void Stop(CpuAndWall &times) const
    {
        times.cpu.push_back(ThreadMilliseconds() - start_);
        times.wall.push_back(Milliseconds(timer_));
    }

private:
    QElapsedTimer timer_;
    double start_ = 0;
};

// The two figures of a measure timed on both clocks, each the program's
// median beside the floor's.
inline void PrintCpuAndWall(const QString &measure, const CpuAndWall &program, const CpuAndWall &floor)
{
    PrintFigure(measure + QStringLiteral(", CPU time / floor"), Median(program.cpu), Median(floor.cpu));
    PrintFigure(measure + QStringLiteral(", wall time / floor"), Median(program.wall), Median(floor.wall));
}

// Numbers 1..n as a common table expression named name, so that a catalog
// of any size is one INSERT ... SELECT per table.
inline QString Numbers(const QString &name, int n)
{
    return QStringLiteral("WITH RECURSIVE %1(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM %1 WHERE i < %2) ")
        .arg(name)
        .arg(n);
}

// Numbers 1..n as name and 1..m as other in one WITH clause, for a row of
// every pair of them.
inline QString Numbers(const QString &name, int n, const QString &other, int m)
{
    return Numbers(name, n) + Numbers(other, m).replace(QStringLiteral("WITH RECURSIVE"), QStringLiteral(","));
}

// The file WIDE of n fields FIELD-00001 ..., numbered in that order, each a
// STRING of ten characters at offset 10 (i - 1), as the statements of a
// script whose transaction the caller holds.
inline QString WideFile(int n)
{
    return QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE) VALUES ('WIDE', %1);").arg(10 * n) +
           Numbers(QStringLiteral("d"), n) +
           QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, LENGTH, "
                          "PRECISION, SCALE, ENCRYPTED, FORMAT, DEFAULT_VALUE, REMARKS) "
                          "SELECT 'WIDE', i, printf('FIELD-%05d', i), 'STRING', (i - 1) * 10, 10, 10, 0, 0, '', '', "
                          "printf('Field %d', i) FROM d;");
}

// n users U00001 ... with privileges on the database BIG and on its table
// T00001 each.
inline QString UsersOfBig(int n)
{
    return Numbers(QStringLiteral("u"), n) +
           QStringLiteral("INSERT INTO KX_USER (USER_NAME) SELECT printf('U%05d', i) FROM u;") +
           Numbers(QStringLiteral("u"), n) +
           QStringLiteral("INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME) SELECT printf('U%05d', i), 'BIG' FROM u;") +
           Numbers(QStringLiteral("u"), n) +
           QStringLiteral("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) "
                          "SELECT 'BIG', 'T00001', printf('U%05d', i) FROM u;");
}

// The users' privileges on the database BIG and on each of its tables.
constexpr int PrivilegedUsers = 5;

// Files F00001... with fields C01... (columns of them), users
// U00001..U00005: in both catalogs of a transfer, so that nothing is
// refused or warned about.
inline QString BigFilesAndUsers(int n, int columns)
{
    return Numbers(QStringLiteral("f"), n) +
           QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, OPEN_STRING, RECORD_SIZE) SELECT printf('F%05d', i), "
                          "printf('/data/f%05d.dat', i), 80 FROM f;") +
           Numbers(QStringLiteral("f"), n, QStringLiteral("c"), columns) +
           QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, LENGTH, "
                          "PRECISION, SCALE, ENCRYPTED) SELECT printf('F%05d', f.i), c.i, printf('C%02d', c.i), "
                          "'CHARACTER', (c.i - 1) * 4, 4, 4, 0, 0 FROM f, c;") +
           Numbers(QStringLiteral("u"), PrivilegedUsers) +
           QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) SELECT printf('U%05d', i), "
                          "'pw', '' FROM u;");
}

// The database BIG of n tables of columns columns over the files, with the
// users' privileges on it and on each of its tables.
inline QString BigDatabase(int n, int columns)
{
    return QStringLiteral("INSERT INTO KX_DB VALUES ('BIG', '/data/big', 'DISAM', '', '', 'The big one', 'BIG');") +
           Numbers(QStringLiteral("t"), n) +
           QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME, FILE_SPECIFICATION, "
                          "NUMBER_COLUMNS, CRITERIA, REMARKS, DISPLAY_NAME) SELECT 'BIG', printf('T%05d', i), 'TABLE', "
                          "printf('F%05d', i), printf('/data/f%05d.dat', i), ") +
           QString::number(columns) + QStringLiteral(", '', 'Table ' || i, printf('T%05d', i) FROM t;") +
           Numbers(QStringLiteral("t"), n, QStringLiteral("c"), columns) +
           QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, "
                          "SQL_TYPE_NAME, LENGTH, PRECISION, SCALE, NULLABLE, UNSIGNED_ATTRIBUTE, UPDATABLE, VISIBLE, "
                          "MONEY, AUTO_INCREMENT, CASE_SENSITIVE, SEARCHABLE, RADIX, DEFAULT_VALUE, REMARKS, "
                          "SETFILEPARAMETER, COLUMN_TYPE, DISPLAY_NAME) SELECT 'BIG', printf('T%05d', t.i), c.i, "
                          "printf('C%02d', c.i), printf('C%02d', c.i), 'CHAR', 4, 4, 0, 1, 0, 1, 1, 0, 0, 1, 3, 0, "
                          "'', '', 0, 0, printf('C%02d', c.i) FROM t, c;") +
           Numbers(QStringLiteral("u"), PrivilegedUsers) +
           QStringLiteral("INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME) SELECT printf('U%05d', i), 'BIG' FROM u;") +
           Numbers(QStringLiteral("u"), PrivilegedUsers) +
           QStringLiteral("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT, ALLOW_INSERT, "
                          "ALLOW_UPDATE, ALLOW_DELETE, REMARKS) SELECT 'BIG', TABLE_NAME, printf('U%05d', u.i), 1, 0, "
                          "0, 0, '' FROM KX_TABLE, u WHERE DATABASE_NAME = 'BIG';");
}

// The raw side of a figure: the statements sent one by one inside one
// transaction of the data layer, with no planning, handler or progress
// around them.
inline void RunRaw(Database &db, const QStringList &statements)
{
    db.BeginTrans();
    for (const QString &statement : statements)
        db.Execute(statement);
    db.CommitTrans();
}

// The INSERT of a table's columns with a marker for each value, as a plain
// program prepares it.
inline QString PreparedInsert(const QString &table, const QStringList &columns)
{
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

// The old floors' writes: the rows of one catalog table written through the
// program's data layer by INSERTs prepared once that hold as many rows as
// the driver takes in one statement, their values bound. The caller holds
// the transaction.
class DataLayerInserts {
public:
    // The most markers per statement. The driver takes up to 32,766, yet
    // its statements of that many run slower per row than ones within 999,
    // the limit its older versions set.
    static constexpr int MostMarkers = 999;

    DataLayerInserts(Database &db, QString table, QStringList columns)
        : db_(db), table_(std::move(table)), columns_(std::move(columns)),
          rowsPerStatement_(std::max<int>(1, MostMarkers / static_cast<int>(columns_.size())))
    {
        waiting_.reserve(static_cast<size_t>(rowsPerStatement_) * static_cast<size_t>(columns_.size()));
    }
    ~DataLayerInserts() = default;
    DataLayerInserts(const DataLayerInserts &) = delete;
    DataLayerInserts &operator=(const DataLayerInserts &) = delete;

    // The next value of the row being added, column by column; a null
    // QVariant writes NULL.
    void Add(const QVariant &value)
    {
        waiting_.push_back(value);
        if (waiting_.size() == static_cast<size_t>(rowsPerStatement_) * static_cast<size_t>(columns_.size()))
            Flush();
    }
    // Writes the rows still waiting.
    void Flush()
    {
        const int rows = static_cast<int>(waiting_.size() / static_cast<size_t>(columns_.size()));
        if (rows == 0)
            return;
        std::optional<PreparedStatement> &statement = rows == rowsPerStatement_ ? full_ : rest_;
        if (!statement || statement->ParameterCount() != static_cast<int>(waiting_.size()))
            statement.emplace(db_.Prepare(Insert(rows)));
        for (int marker = 0; marker < static_cast<int>(waiting_.size()); ++marker) {
            const QVariant &value = waiting_[static_cast<size_t>(marker)];
            switch (value.typeId()) {
            case QMetaType::UnknownType: statement->SetNull(marker); break;
            case QMetaType::Int:
            case QMetaType::LongLong: statement->SetWhole(marker, value.toLongLong()); break;
            case QMetaType::Double: statement->SetFraction(marker, value.toDouble()); break;
            default:
                if (value.isNull())
                    statement->SetNull(marker);
                else
                    statement->SetText(marker, value.toString());
                break;
            }
        }
        statement->Run();
        waiting_.clear();
    }

private:
    QString Insert(int rows) const
    {
        const QString row = QLatin1Char('(') + QStringList(columns_.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                            QLatin1Char(')');
        return QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") + columns_.join(QStringLiteral(", ")) +
               QStringLiteral(") VALUES ") + QStringList(rows, row).join(QLatin1Char(','));
    }

    Database &db_;
    QString table_;
    QStringList columns_;
    int rowsPerStatement_;
    std::vector<QVariant> waiting_;
    std::optional<PreparedStatement> full_;
    std::optional<PreparedStatement> rest_;
};

// The old floor of a copy of a database's rows, through the program's data
// layer: each catalog table read once with one SELECT * ... WHERE
// DATABASE_NAME = database on the source, and its rows written onto the
// target under the name copy by DataLayerInserts, in one transaction of the
// target. Returns the rows written.
inline int CopyThroughDataLayer(Database &source, Database &target, const QString &database, const QString &copy,
                     const QStringList &tables)
{
    int written = 0;
    target.BeginTrans();
    for (const QString &table : tables) {
        Recordset rows = source.OpenRecordset(QStringLiteral("SELECT * FROM ") + table +
                                              QStringLiteral(" WHERE DATABASE_NAME = ") +
                                              modDatabase::SQLLiteral(database));
        QStringList columns;
        int renamed = -1;
        for (const Recordset::Column &column : rows.Columns()) {
            if (column.name.compare(QStringLiteral("DATABASE_NAME"), Qt::CaseInsensitive) == 0)
                renamed = static_cast<int>(columns.size());
            columns << column.name;
        }
        DataLayerInserts inserts(target, table, columns);
        const QVariant name(copy);
        for (; !rows.EOF_(); rows.MoveNext(), ++written) {
            for (int i = 0; i < static_cast<int>(columns.size()); ++i)
                inserts.Add(i == renamed ? name : rows.Fields(i).Value());
        }
        inserts.Flush();
    }
    target.CommitTrans();
    return written;
}

// A row's values as a plain program binds them: texts as texts, the
// replaced columns' texts in their place, numbers as whole numbers (all of
// BIG's are), a missing number as NULL.
inline QList<QVariant> BoundValues(const QStringList &columns, const Recordset &row,
                                   const CatalogRowCopier::Replacements &replacements)
{
    QList<QVariant> values;
    for (const QString &column : columns) {
        const Field field = row.Fields(column);
        if (const QString *replaced = replacements.Find(column))
            values << QVariant(*replaced);
        else if (FieldType::IsText(field.Type()))
            values << QVariant(field.Text());
        else
            values << (field.IsNull() ? QVariant() : QVariant(field.Text().toLongLong()));
    }
    return values;
}

}
