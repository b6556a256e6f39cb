#pragma once

#include <QString>

// The one line that tells which operating system the program runs on, for
// the error dialog and report: the platform's name, " v", its version and
// the name of the system release, e.g. "Linux v6.1.0-18-amd64 Debian GNU/Linux 12 (bookworm)".
QString SystemLine();
