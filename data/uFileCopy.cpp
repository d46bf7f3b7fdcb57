/*
 * Builds a file under a hidden name, then gives it the target's name in a single system call and
 * syncs the folder. CreateWhole uses link, which refuses a name already taken; ReplaceWhole uses
 * rename, which takes the place of the old file.
 */
#include "data/uFileCopy.h"

#include "config/uErrors.h"
#include "config/uLocalization.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace FileCopy {

namespace {

// Makes a rename or a new directory entry durable.
void syncFolder(const QString &folder)
{
    // A folder that cannot be opened is passed over: the file already has its name by then, and
    // only durability is at stake.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A hidden name beside `target` for building a file before it takes the target's name.
QString partName(const QString &target)
{
    // The same folder means the same file system in the usual case, which link and rename both
    // need.
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

} // namespace

void CreateWhole(const QString &path, const std::function<void(const QString &part)> &build)
{
    const QFileInfo target(path);
    const QString part = partName(path);
    // A part left by an interrupted run would otherwise be in the way of the build.
    QFile::remove(part);
    try {
        build(part);
    } catch (const DolmiraError &e) {
        QFile::remove(part);
        // The message names the file the user asked for, not the hidden one.
        QString message = e.message();
        message.replace(QDir::toNativeSeparators(QFileInfo(part).absoluteFilePath()),
                        QDir::toNativeSeparators(target.absoluteFilePath()));
        throw DolmiraError(message);
    }
    const QByteArray from = QFile::encodeName(part), to = QFile::encodeName(target.absoluteFilePath());
    const bool linked = ::link(from.constData(), to.constData()) == 0;
    // Kept at once, because removing the part can overwrite errno.
    const int error = errno;
    // Once linked, the file has two names, and dropping the hidden one leaves the data under the
    // target's. After a failed link this clears the part away.
    QFile::remove(part);
    if (!linked) {
        if (error == EEXIST)
            throw DolmiraError(Text("sMsgFileExists"));
        throw DolmiraError(Text("sMsgCreateCalcFailed").arg(QDir::toNativeSeparators(target.absoluteFilePath())) +
                           u'\n' + QString::fromLocal8Bit(strerror(error)));
    }
    syncFolder(target.absolutePath());
}

void ReplaceWhole(const QString &path, const std::function<void(const QString &part)> &build)
{
    const QFileInfo target(path);
    const QString part = partName(path);
    QFile::remove(part);
    try {
        build(part);
    } catch (...) {
        // The old target has not been touched yet, so a failed build costs only the part.
        QFile::remove(part);
        throw;
    }
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        const int error = errno;
        QFile::remove(part);
        throw DolmiraError(Text("sMsgCopyFailed").arg(QDir::toNativeSeparators(target.absoluteFilePath())) + u'\n' +
                           QString::fromLocal8Bit(strerror(error)));
    }
    syncFolder(target.absolutePath());
}

} // namespace FileCopy
