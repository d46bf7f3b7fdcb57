/*
 * Finds running processes through /proc, and runs the dolmira binary that lies beside the test:
 * StartProgram launches it in the caller's QProcess, and FinishProgram then waits on that same
 * object and gathers the result.
 */
#include "testlib/processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace testlib {

QList<qint64> processesNaming(const QString &text)
{
    QList<qint64> found;
    const QByteArray wanted = text.toUtf8();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        // The kernel separates arguments with NUL bytes; as spaces they let `text` span several
        // arguments. A process that ended since the listing fails to open and is skipped.
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().replace('\0', ' ').contains(wanted))
            found << pid;
    }
    return found;
}

void StartProgram(QProcess &dolmira, const QStringList &arguments, bool honourFileModes)
{
    const QString program = QCoreApplication::applicationDirPath() + "/dolmira";
    if (honourFileModes && ::geteuid() == 0)
        dolmira.start("setpriv", QStringList{"--bounding-set=-dac_override,-dac_read_search,-fowner", "--inh-caps=-all", program} +
                                     arguments);
    else
        dolmira.start(program, arguments);
}

Outcome FinishProgram(QProcess &dolmira)
{
    if (!dolmira.waitForFinished(120000)) {
        dolmira.kill();
        // kill() only sends the signal, so this second wait lets the process really end before the
        // caller's QProcess goes away.
        dolmira.waitForFinished();
        return {-1, "<timeout>", {}};
    }
    return {dolmira.exitStatus() == QProcess::NormalExit ? dolmira.exitCode() : -1,
            QString::fromUtf8(dolmira.readAllStandardError()), QString::fromUtf8(dolmira.readAllStandardOutput())};
}

} // namespace testlib
