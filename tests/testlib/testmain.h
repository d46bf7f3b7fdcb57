#pragma once

#include "config/uLocalization.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

namespace testlib {

// Settings of the test's own, never the user's: no interface language is chosen, so windows
// keep their design captions unless a test loads a language; what the program remembers
// starts empty in home/state. Tests that test the settings point XDG_CONFIG_HOME elsewhere
// themselves.
inline void UseTestSettings(const QString &home)
{
    QDir(home).mkpath(QStringLiteral("Dolmira"));
    QFile ini(home + QStringLiteral("/Dolmira/dolmira.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[system]\nLanguage=\n");
    qputenv("XDG_CONFIG_HOME", home.toUtf8());
    QDir(home + QStringLiteral("/state")).removeRecursively();
    qputenv("XDG_STATE_HOME", (home + QStringLiteral("/state")).toUtf8());
}

// Types `text` into `widget` key by key, letters outside ASCII included, which
// QTest::keyClicks cannot send.
inline void TypeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace testlib

// A test main that pins the locale (English number format unless a test chooses another),
// uses settings of its own and registers the interface texts, as the program does before any
// window exists.
#define DOLMIRA_TEST_MAIN(TestClass)                                                                                   \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));                                         \
        QTemporaryDir settingsHome;                                                                                    \
        testlib::UseTestSettings(settingsHome.path());                                                                        \
        RegisterInterfaceTexts();                                                                                      \
        QApplication app(argc, argv);                                                                                  \
        TestClass tc;                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
