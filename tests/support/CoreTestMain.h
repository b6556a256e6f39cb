#pragma once

#include "QtMessageGuard.h"
#include "TestFixture.h"

#include <QCoreApplication>
#include <QtTest>

// The same for tests of the core alone, which link no widgets.
#define KX_CORE_TEST_MAIN(TestObject)                                                                                 \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        TestFixture::Prepare();                                                                                        \
        QCoreApplication app(argc, argv);                                                                              \
        TestObject test;                                                                                               \
        return QtMessageGuard::Exec(&test, argc, argv);                                                                \
    }
