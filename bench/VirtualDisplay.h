#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Figures taken on an X server. Off screen a synchronous repaint costs
// nothing; on a display each one is a round trip to the server, so work that
// paints per line or per node shows its true pace only there. A virtual
// server (Xvfb) is enough: it answers every request as a real one does.
namespace BenchSupport {

// "--x-server" on the command line: this run takes its figures on a virtual
// X server of its own. (Qt takes "--display" for itself.)
inline bool WantsVirtualDisplay(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--x-server") == 0)
            return true;
    return false;
}

// A virtual X server for the length of one benchmark run. Start it before
// the application object is made: it points Qt's xcb platform at the server.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;
    ~VirtualDisplay()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }

    // The server chooses a free display number and tells it once it takes
    // connections, so that nothing waits on a guess. False, once said on
    // standard error, when no server could be started.
    bool Start()
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return Failed("no pipe");
        pid_ = ::fork();
        if (pid_ < 0)
            return Failed("no process");
        if (pid_ == 0) {
            ::close(ready[0]);
            // A benchmark that dies takes its server with it.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const std::string fd = std::to_string(ready[1]);
            // The server's own notes would mix with the figures.
            if (std::FILE *quiet = std::freopen("/dev/null", "w", stderr); !quiet)
                ::_exit(127);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        std::string number;
        char c;
        while (::read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(ready[0]);
        if (number.empty())
            return Failed("Xvfb did not start (is the package xvfb installed?)");
        name_ = ":" + number;
        setenv("DISPLAY", name_.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        return true;
    }

    QString Name() const { return QString::fromStdString(name_); }

private:
    bool Failed(const char *why)
    {
        std::fprintf(stderr, "No virtual X server: %s.\n", why);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return false;
    }

    pid_t pid_ = -1;
    std::string name_;
};

// Runs this program again with the arguments given and "--x-server", its
// output as this program's own, so that the figures on an X server follow
// those taken off screen. False, once said, when that run failed.
inline bool RunOnVirtualDisplay(const QStringList &arguments)
{
    std::fflush(stdout);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString self = QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string());
    child.start(self, arguments + QStringList{QStringLiteral("--x-server")});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::printf("The run on a virtual X server failed.\n");
        return false;
    }
    return true;
}

}
