#include "config/uErrors.h"
#include "office/uAutomation.h"
#include "office/uUnoServer.h"
#include "testlib/headlessoffice.h"
#include "testlib/processes.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>

// The UNO server against a real LibreOffice that the test starts itself: headless, with a
// throw-away profile, and always ended by its process id.
class TestUno : public QObject {
    Q_OBJECT

private:
    HeadlessOffice m_office;

private slots:
    void initTestCase() { QVERIFY2(m_office.start(), qPrintable(m_office.error)); }

    void cleanupTestCase() { m_office.stop(); }

    // Members by name in any letter case, structures, sequences and text both ways.
    void callsByName()
    {
        const OleObject manager = CreateOleObject("com.sun.star.ServiceManager");
        const OleObject desktop = manager.call("CreateInstance", {"com.sun.star.frame.Desktop"}).toObject();
        const OleObject hidden = manager.call("Bridge_GetStruct", {"com.sun.star.beans.PropertyValue"}).toObject();
        hidden.set("Name", "Hidden");
        hidden.set("Value", true);
        QCOMPARE(hidden.get("name").toString(), QString("Hidden"));
        const OleObject document =
            desktop.call("loadcomponentfromurl", {"private:factory/swriter", "_blank", 0, std::vector<OleVariant>{hidden}})
                .toObject();
        QVERIFY(document.call("SupportsService", {"com.sun.star.text.TextDocument"}).toBool());
        document.call("GetText").toObject().call("SetString", {"Исковое заявление «А&Б»"});
        QCOMPARE(document.call("getText").toObject().call("getString").toString(), QString("Исковое заявление «А&Б»"));
        const OleVariant services = document.call("getSupportedServiceNames");
        QVERIFY(services.toArray().size() > 1);
        document.call("close", {true});
    }

    void suiteErrorsCarryItsMessage()
    {
        const OleObject manager = CreateOleObject("com.sun.star.ServiceManager");
        const OleObject desktop = manager.call("CreateInstance", {"com.sun.star.frame.Desktop"}).toObject();
        try {
            desktop.call("loadComponentFromURL", {"not a url", "_blank", 0, std::vector<OleVariant>{}});
            QFAIL("no error");
        } catch (const DolmiraError &e) {
            QVERIFY2(!e.message().isEmpty(), "the suite's message");
        }
        try {
            desktop.call("Frobnicate");
            QFAIL("no error");
        } catch (const DolmiraError &e) {
            QCOMPARE(e.message(), QString("Unknown name \"Frobnicate\": the UNO object has no such member."));
        }
    }

    // An office that cannot be reached is an error, soon, and not a hang.
    void unreachableOfficeFailsQuickly()
    {
        const QByteArray saved = qgetenv(UnoServer::ConnectionVariable);
        qputenv(UnoServer::ConnectionVariable, "socket,host=127.0.0.1,port=9;urp");
        QElapsedTimer timer;
        timer.start();
        try {
            CreateOleObject("com.sun.star.ServiceManager");
            QFAIL("reached an office that is not there");
        } catch (const DolmiraError &e) {
            QVERIFY2(e.message().contains("ProgID: \"com.sun.star.ServiceManager\""), qPrintable(e.message()));
        }
        QVERIFY(timer.elapsed() < 10000);
        qputenv(UnoServer::ConnectionVariable, saved);
    }

    // A started office that never answers is ended after the bounded wait, with whatever it
    // started itself, and it never shared our standard streams. The stand-in soffice records
    // where its output went and starts a child of its own that would outlive it.
    void officeThatNeverAnswersIsEnded()
    {
        QTemporaryDir dir;
        const QString soffice = dir.filePath("soffice");
        QFile script(soffice);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "echo \"$(readlink /proc/$$/fd/1) $(readlink /proc/$$/fd/2)\" > \"$(dirname \"$0\")/stdout\"\n"
                     "sleep 300 &\n"
                     "echo $! > \"$(dirname \"$0\")/child\"\n"
                     "exec sleep 300\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray saved = qgetenv(UnoServer::ConnectionVariable), path = qgetenv("UNO_PATH");
        const auto restore = qScopeGuard([&] {
            qputenv(UnoServer::ConnectionVariable, saved);
            path.isNull() ? qunsetenv("UNO_PATH") : qputenv("UNO_PATH", path);
        });
        qunsetenv(UnoServer::ConnectionVariable);
        qputenv("UNO_PATH", QFile::encodeName(dir.path()));
        QString message;
        try {
            CreateOleObject("com.sun.star.ServiceManager");
        } catch (const DolmiraError &e) {
            message = e.message();
        }
        QVERIFY2(message.contains("LibreOffice did not answer within 30 seconds"), qPrintable(message));
        QFile child(dir.filePath("child")), output(dir.filePath("stdout"));
        QVERIFY(child.open(QIODevice::ReadOnly) && output.open(QIODevice::ReadOnly));
        const QByteArray pid = child.readAll().trimmed();
        QVERIFY(!pid.isEmpty());
        // Killed with its group; its parent gone, the system reaps it a moment later.
        const auto alive = [&pid] {
            QFile stat("/proc/" + pid + "/stat");
            const QByteArray state = stat.open(QIODevice::ReadOnly) ? stat.readAll().split(')').value(1).trimmed() : QByteArray();
            return !state.isEmpty() && !state.startsWith('Z');
        };
        QDeadlineTimer gone(5000);
        while (alive() && !gone.hasExpired())
            QTest::qWait(50);
        QVERIFY2(!alive(), "the started office's own child is ended too");
        QCOMPARE(output.readAll().trimmed(), QByteArray("/dev/null /dev/null"));
    }

    // An office this program started and keeps (as the window does: it is the user's to
    // close) is reaped the moment it ends, however it ends: it is never left as a zombie.
    void endedOfficeIsReaped()
    {
        QTemporaryDir home;
        const QByteArray saved = qgetenv(UnoServer::ConnectionVariable), savedHome = qgetenv("HOME"),
                         display = qgetenv("DISPLAY");
        const auto restore = qScopeGuard([&] {
            qputenv(UnoServer::ConnectionVariable, saved);
            qputenv("HOME", savedHome);
            if (!display.isNull())
                qputenv("DISPLAY", display);
        });
        qunsetenv(UnoServer::ConnectionVariable);
        qunsetenv("DISPLAY");
        qputenv("HOME", QFile::encodeName(home.path()));
        const QString pipe = QStringLiteral("name=dolmira%1_").arg(QCoreApplication::applicationPid());
        const auto guard = qScopeGuard([&] {
            for (qint64 pid : testlib::processesNaming(pipe))
                ::kill(pid_t(pid), SIGKILL);
        });
        CreateOleObject("com.sun.star.ServiceManager");
        const QList<qint64> office = testlib::processesNaming(pipe);
        QVERIFY(!office.isEmpty());
        for (qint64 pid : office)
            ::kill(pid_t(pid), SIGKILL); // the office crashes, or its user kills it
        const auto lingering = [&office] {
            return std::count_if(office.begin(), office.end(), [](qint64 pid) { return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)); });
        };
        QDeadlineTimer gone(10000);
        while (lingering() > 0 && !gone.hasExpired())
            QTest::qWait(50);
        QCOMPARE(lingering(), 0);
    }
};

DOLMIRA_TEST_MAIN(TestUno)
#include "tst_uno.moc"
