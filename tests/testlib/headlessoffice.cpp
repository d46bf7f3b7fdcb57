/*
 * Runs soffice as a child process in a process group of its own and reaches it over a local
 * socket. start() launches it, publishes the connection string in this process's environment and
 * then retries creating the service manager until that succeeds. signal() and stop() act on the
 * whole group. After a failed wait the office may still be running until stop() or the destructor
 * ends it.
 */
#include "testlib/headlessoffice.h"

#include "config/uErrors.h"
#include "office/uAutomation.h"
#include "office/uUnoServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <unistd.h>

bool HeadlessOffice::start()
{
    UnoServer::Register();
    // Gives a port from 20000 to 39999 that differs between most test programs running side by
    // side: process 45123 gets 25123.
    const int port = 20000 + int(QCoreApplication::applicationPid() % 20000);
    connection = QStringLiteral("socket,host=127.0.0.1,port=%1;urp").arg(port);
    // The launcher and the office it starts share one process group, which stop() ends.
    m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
    // File names are UTF-8, as on every desktop; the tests themselves may run under "C".
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.value(QStringLiteral("LC_ALL")).contains(QLatin1String("UTF-8")))
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    m_process.setProcessEnvironment(environment);
    m_process.start(QStringLiteral("/usr/lib/libreoffice/program/soffice"),
                    {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(m_profile.path()).toString(),
                     QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
                     QStringLiteral("--nologo"), QStringLiteral("--accept=") + connection + QStringLiteral(";StarOffice.ComponentContext")});
    if (!m_process.waitForStarted(30000)) {
        error = QStringLiteral("soffice did not start: ") + m_process.errorString();
        return false;
    }
    qputenv(UnoServer::ConnectionVariable, connection.toUtf8());
    // The office takes a few seconds to listen.
    const QDeadlineTimer deadline(60000);
    for (;;) {
        try {
            CreateOleObject(QStringLiteral("com.sun.star.ServiceManager"));
            return true;
        } catch (const DolmiraError &e) {
            // An office that has already exited ends the wait at once instead of using up the
            // minute.
            if (deadline.hasExpired() || !running()) {
                error = QStringLiteral("LibreOffice did not answer: ") + e.message();
                return false;
            }
            QThread::msleep(250);
        }
    }
}

void HeadlessOffice::signal(int signal) const
{
    // A negative id addresses the group, whose id is the launcher's own because of setpgid. The
    // running() check matters: without a process the id is 0, and kill(0) would signal the test
    // program's own group.
    if (running())
        ::kill(-pid_t(m_process.processId()), signal);
}

void HeadlessOffice::stop()
{
    if (running()) {
        ::kill(-pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(10000);
    }
}
