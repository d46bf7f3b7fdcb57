#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace testlib {

// A small file system with no space left: a tmpfs of `sizeKB` (64 KB unless told) mounted on
// `folder` (made when missing) and filled by one file, "filler", up to `freeKB` (none unless
// told). Mounting needs root; where it is not allowed, mounted() is false and `error` says
// why. Unmounted when it goes.
class FullFileSystem {
public:
    explicit FullFileSystem(const QString &folder, int sizeKB = 64, int freeKB = 0) : m_folder(folder)
    {
        QDir().mkpath(folder);
        QProcess mount;
        mount.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", QStringLiteral("size=%1k").arg(sizeKB), "tmpfs", folder});
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
            error = QStringLiteral("a tmpfs cannot be mounted here (root is needed): ") +
                    QString::fromLocal8Bit(mount.readAllStandardError()).trimmed();
            return;
        }
        m_mounted = true;
        const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/filler")).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const QByteArray block(4096, 'x');
        struct statvfs space {};
        while (fd >= 0 && ::fstatvfs(fd, &space) == 0 && space.f_bavail * space.f_frsize > (unsigned long)freeKB * 1024 &&
               ::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~FullFileSystem()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {"-l", m_folder});
    }
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    bool mounted() const { return m_mounted; }
    QString error;

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace testlib
