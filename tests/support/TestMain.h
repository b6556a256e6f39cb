#pragma once

#include "ProgramTraits.h"
#include "QtMessageGuard.h"
#include "TestFixture.h"

#include "app/AllPanes.h"

#include <QApplication>
#include <QtTest>

// The main of a test executable: the fixture first, then the application.
#define KX_TEST_MAIN(TestObject)                                                                                      \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        TestFixture::Prepare();                                                                                        \
        QApplication app(argc, argv);                                                                                  \
        RegisterAllPanes();                                                                                            \
        ProgramTraits::Remember();                                                                                     \
        TestObject test;                                                                                               \
        return QtMessageGuard::Exec(&test, argc, argv);                                                                \
    }
