#include "config/uErrors.h"
#include "office/uOpenOffice.h"
#include "office/uUnoServer.h"
#include "testlib/processes.h"
#include "testlib/testmain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

// The window's office: started ahead of the first document, kept for the documents that
// follow, and ended with the program however the program ends. The office is the program's
// own (started by the code under test); whatever a failed test leaves of it is ended by the
// pipe its arguments name.
class TestWriterSession : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // The text in the arguments of every process of the office that process `pid` started.
    static QString pipeOf(qint64 pid) { return QStringLiteral("name=dolmira%1_").arg(pid); }

    // Waits until `done` or `ms` have passed; whether it is done.
    template <typename Done> static bool waitFor(Done done, int ms = 60000)
    {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QTest::qWait(50);
        return done();
    }

    static void endAll(const QString &text)
    {
        for (qint64 pid : testlib::processesNaming(text))
            ::kill(pid_t(pid), SIGKILL);
    }

    // A new, hidden document in the session's office, closed again: closing the last one
    // asks the office to end.
    static void makeAndCloseDocument()
    {
        TOOWriter writer;
        writer.SetConnect(true);
        QVERIFY2(writer.Connect(), qPrintable(writer.ConnectError()));
        try {
            writer.OpenDocument({}, {oomHidden}, ommNever);
            writer.ModelCursor().SetText(QStringLiteral("Исковое заявление"));
            writer.CloseDocument();
        } catch (const DolmiraError &e) {
            QFAIL(qPrintable(e.message()));
        }
    }

private slots:
    void initTestCase()
    {
        qunsetenv(UnoServer::ConnectionVariable);
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        UnoServer::Register();
    }

    // The office started ahead is the one the first document reaches; closing that document
    // leaves it running, the second document reaches the same process, and the program's
    // normal end (Shutdown, as main() calls it) ends it with every process it started.
    void secondDocumentReusesTheOffice()
    {
        const QString pipe = pipeOf(QCoreApplication::applicationPid());
        const auto guard = qScopeGuard([&] { endAll(pipe); });
        UnoServer::KeepOfficeForSession();
        UnoServer::StartOfficeAhead();
        const qint64 office = UnoServer::StartedOfficeProcess();
        QVERIFY2(office > 0, "the office is started ahead of the first document");
        QVERIFY(!testlib::processesNaming(pipe).isEmpty());

        makeAndCloseDocument();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(UnoServer::StartedOfficeProcess(), office);
        makeAndCloseDocument();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(UnoServer::StartedOfficeProcess(), office);
        QCOMPARE(::kill(pid_t(office), 0), 0);

        UnoServer::Shutdown();
        QCOMPARE(UnoServer::StartedOfficeProcess(), 0);
        QVERIFY2(waitFor([&] { return testlib::processesNaming(pipe).isEmpty(); }, 20000),
                 "nothing of the office is left after the program's end");
    }

    // An office that ended during the session (the user ended it, or it crashed) is replaced
    // by a new one for the next document.
    void endedOfficeIsReplaced()
    {
        const QString pipe = pipeOf(QCoreApplication::applicationPid());
        const auto guard = qScopeGuard([&] {
            UnoServer::Shutdown();
            endAll(pipe);
        });
        makeAndCloseDocument();
        if (QTest::currentTestFailed())
            return;
        const qint64 ended = UnoServer::StartedOfficeProcess();
        QVERIFY(ended > 0);
        ::kill(-pid_t(ended), SIGKILL);
        QVERIFY(waitFor([] { return UnoServer::StartedOfficeProcess() == 0; }, 20000));
        makeAndCloseDocument();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(UnoServer::StartedOfficeProcess() > 0);
        QVERIFY(UnoServer::StartedOfficeProcess() != ended);
    }

    // The window starts its office once it is shown, when Writer is the chosen suite; when
    // the program ends by a signal, or dies outright (SIGKILL, a crash's abort), nothing of
    // that office, nor the watcher that ends it, is left running.
    void officeEndsWithTheWindow_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGKILL") << int(SIGKILL);
        QTest::newRow("SIGABRT") << int(SIGABRT);
    }

    void officeEndsWithTheWindow()
    {
        QFETCH(int, signal);
        QTemporaryDir home;
        QDir(home.path()).mkpath("config/Dolmira");
        QFile ini(home.filePath("config/Dolmira/dolmira.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[system]\nLanguage=\nOfficeSuite=1\n");
        ini.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.remove(UnoServer::ConnectionVariable);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_STATE_HOME", home.filePath("state"));
        environment.insert("HOME", home.path());
        QProcess program;
        program.setProcessEnvironment(environment);
        // A core dump of the aborted program is of no use here.
        program.setChildProcessModifier([] {
            const struct rlimit none {0, 0};
            ::setrlimit(RLIMIT_CORE, &none);
        });
        program.start(QCoreApplication::applicationDirPath() + "/dolmira", {});
        QVERIFY(program.waitForStarted());
        const QString pipe = pipeOf(program.processId());
        const auto guard = qScopeGuard([&] {
            endAll(pipe);
            program.kill();
            program.waitForFinished(5000);
        });
        // The office itself (soffice.bin) runs: not only its launcher.
        QVERIFY2(waitFor([&] {
                     for (qint64 pid : testlib::processesNaming(pipe)) {
                         QFile exe(QStringLiteral("/proc/%1/cmdline").arg(pid));
                         if (exe.open(QIODevice::ReadOnly) && exe.readAll().contains("soffice.bin"))
                             return true;
                     }
                     return false;
                 }),
                 "the window starts its office ahead");
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(pid_t(program.processId()), signal);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        QVERIFY2(waitFor([&] { return testlib::processesNaming(pipe).isEmpty(); }, 20000),
                 qPrintable(QStringLiteral("still running: %1").arg(testlib::processesNaming(pipe).size())));
    }
};

DOLMIRA_TEST_MAIN(TestWriterSession)
#include "tst_writer_session.moc"
