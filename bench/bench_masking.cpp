// Masking passwords in texts of n and of 4n lines or characters, for each
// form that once made the time grow with the square of the text: catalog
// USER lines sharing one password, driver messages each closing with a
// connect string and the error numbers, a statement ending in many "(", "PWD=;"
// repeated, the "Unknow line ID" report of one long garbled catalog line
// as the import's checks make it, and catalog DB lines whose connect
// strings double their quotes; and for each form that would, read naively,
// as a value or a record open over line ends is read on to what closes it:
// USER lines, braced connect string passwords, square brackets and block
// comments that nothing closes, each on its own line before a statement
// setting a password. Each form prints one line: its name, the
// median milliseconds at n and at 4n, and their ratio last. A mask whose
// time grows with its text prints about 4; one that grows with the square
// prints about 16. There is no floor: the figure is the ratio. Every text
// is checked to show no password.
//
// bench_masking [--lines 5000] [--rounds 3]: the forms of lines take that
// many lines, the forms of one line eight times as many characters.

#include "BenchSupport.h"

#include "core/CLOCDTs.h"
#include "core/CSQLDTs.h"
#include "core/errors/PasswordMask.h"
#include "core/interchange/CatalogChecker.h"
#include "core/interchange/CatalogKeys.h"

#include <QCoreApplication>

#include <malloc.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Form {
    const char *name;
    // The text of the given size, and what must not show in its mask.
    std::function<QString(int size)> text;
    bool perLine;
    const char *secret;
    // What masks the text; MaskPasswords unless said otherwise.
    std::function<QString(const QString &)> mask;
};

QString Repeated(const QString &piece, int characters)
{
    QString text;
    text.reserve(characters + piece.size());
    while (text.size() < characters)
        text += piece;
    return text;
}

QString Lines(int lines, const std::function<QString(int)> &line)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += line(i) + QStringLiteral("\r\n");
    return text;
}

QString StatementSettingAPassword()
{
    return QStringLiteral("UPDATE KX_USER SET USER_PASSWORD = 'Sw0rdFish' WHERE USER_NAME = 'BOB'");
}

// The report the import's checks give a line whose line ID they do not know.
QString UnknownLineReport(const QString &line)
{
    CatalogKeys keys;
    const CLOCDTs localTypes;
    const CSQLDTs sqlTypes;
    CatalogChecker checker(keys, localTypes, sqlTypes, [](const QString &) { return true; });
    const QList<CatalogText::Report> reports = checker.ValidateLine(1, line);
    return reports.isEmpty() ? QString() : reports.first().text;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The allocator keeps what a mask freed for the next one, so that the
    // rounds time the masking and not the kernel handing out fresh pages,
    // which costs a larger text more on some machines than its size says.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    const BenchSupport::Options options = BenchSupport::ReadOptions(argc, argv, "--lines", 5000);
    const auto masked = [](const QString &text) { return MaskPasswords(text); };
    const std::vector<Form> forms{
        {"USER lines, one password",
         [](int n) {
             return Lines(n, [](int i) { return QStringLiteral("\"USER\",\"BOB%1\",\"Sw0rdFish\"").arg(i); });
         },
         true, "Sw0rdFish", masked},
        {"driver lines with PWD= and (19) (#19)",
         [](int n) {
             return Lines(n, [](int i) {
                 return QStringLiteral("[SQLite]login %1 failed for DSN=X;UID=u;PWD=s3cr3t (19) (#19)").arg(i);
             });
         },
         true, "s3cr3t", masked},
        {"a line of many (",
         [](int n) { return QStringLiteral("UPDATE KX_USER SET USER_PASSWORD = ") + Repeated(QStringLiteral("("), n); },
         false, "", masked},
        {"PWD=; repeated", [](int n) { return Repeated(QStringLiteral("PWD=;"), n); }, false, "", masked},
        {"Unknow line ID of one long garbled line",
         [](int n) { return QStringLiteral("Key") + Repeated(QStringLiteral("(PWD=Sw0rdFish;'x\" "), n); }, false,
         "Sw0rdFish",
         UnknownLineReport},
        {"DB lines, a connect string with doubled quotes",
         [](int n) {
             return Lines(n, [](int i) {
                 return QStringLiteral("\"DB\",\"PUBS%1\",\"\",\"DRV\",\"DSN=P;PWD=\"\"Sw0rd Fish\"\"\",\"\"").arg(i);
             });
         },
         true, "Sw0rd Fish", masked},
        {"USER lines whose quote never closes",
         [](int n) {
             return Lines(n, [](int i) { return QStringLiteral("USER,BOB%1,\"Sw0rdFish").arg(i); });
         },
         true, "Sw0rdFish", masked},
        {"braced passwords that never close",
         [](int n) { return Lines(n, [](int i) { return QStringLiteral("DSN=X%1;PWD={Sw0rd Fish").arg(i); }); },
         true, "Fish", masked},
        {"lone [ lines before a statement",
         [](int n) { return Lines(n, [](int) { return QStringLiteral("["); }) + StatementSettingAPassword(); },
         true, "Sw0rdFish", masked},
        {"open comments before a statement",
         [](int n) { return Lines(n, [](int) { return QStringLiteral("/* see"); }) + StatementSettingAPassword(); },
         true, "Sw0rdFish", masked},
    };
    bool shown = false;
    for (const Form &form : forms) {
        const int n = form.perLine ? options.size : options.size * 8;
        const QString small = form.text(n);
        const QString large = form.text(4 * n);
        // Once each before the rounds, so that every round finds the memory
        // a mask of that size takes already handed to the program.
        form.mask(small);
        form.mask(large);
        std::vector<double> times[2];
        for (int round = 0; round < options.rounds; ++round) {
            int side = 0;
            for (const QString *text : {&small, &large}) {
                const double start = BenchSupport::ThreadMilliseconds();
                const QString result = form.mask(*text);
                times[side++].push_back(BenchSupport::ThreadMilliseconds() - start);
                if (*form.secret && result.contains(QLatin1String(form.secret))) {
                    std::printf("%s: the mask shows the password\n", form.name);
                    shown = true;
                }
            }
        }
        const double atN = BenchSupport::Median(times[0]);
        const double at4N = BenchSupport::Median(times[1]);
        std::printf("%s (%d / %d %s): %.1f ms %.1f ms %.2f\n", form.name, n, 4 * n,
                    form.perLine ? "lines" : "characters", atN, at4N, atN > 0 ? at4N / atN : 0.0);
        std::fflush(stdout);
    }
    return shown ? 1 : 0;
}
