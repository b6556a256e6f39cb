#pragma once

#include "QtMessageGuard.h"
#include "TestFixture.h"

#include "editors/columns/ColumnEditors.h"
#include "editors/databases/DatabaseEditors.h"
#include "editors/files/FileEditors.h"
#include "editors/security/SecurityEditors.h"
#include "interchange/Interchange.h"
#include "shell/ShellPanes.h"

#include <QApplication>
#include <QtTest>

// The main of a test executable: the fixture first, then the application.
#define KX_TEST_MAIN(TestObject)                                                                                      \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        TestFixture::Prepare();                                                                                        \
        QApplication app(argc, argv);                                                                                  \
        RegisterShellPanes();                                                                                          \
        RegisterFileEditors();                                                                                         \
        RegisterInterchangePanes();                                                                                    \
        RegisterDatabaseEditors();                                                                                     \
        RegisterColumnEditors();                                                                                       \
        RegisterSecurityEditors();                                                                                     \
        TestObject test;                                                                                               \
        return QtMessageGuard::Exec(&test, argc, argv);                                                                \
    }
