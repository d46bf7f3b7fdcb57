#pragma once

#include "config/uLocalization.h"

#include <QLocale>
#include <QtTest>

// A test main that pins the locale (English number format unless a test chooses another)
// and registers the interface texts, as the program does before any window exists.
#define DOLMIRA_TEST_MAIN(TestClass)                                                                                   \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));                                         \
        RegisterInterfaceTexts();                                                                                      \
        QApplication app(argc, argv);                                                                                  \
        TestClass tc;                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
