#include "office/uOutputFile.h"

#include "config/uErrors.h"
#include "config/uLocalization.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// How many hidden names are tried before giving up when each is taken.
constexpr int NameAttempts = 16;

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

// The reason for an error number, in the words the user reads after "Cannot write «…»: ".
QString reason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return Text("sWhyPermission");
    case ENOSPC:
    case EDQUOT: return Text("sWhyNoSpace");
    case ENOENT:
    case ENOTDIR: return Text("sWhyNoFolder");
    case EROFS: return Text("sWhyReadOnlyFs");
    case EISDIR: return Text("sWhyFolder");
    case ELOOP: return Text("sWhySymlink");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

DolmiraError cannotWrite(const QString &path, const QString &why)
{
    return DolmiraError(Text("sMsgCannotWrite").arg(QDir::toNativeSeparators(path), why));
}

// What a target that is not a regular file is, in the words the user reads.
QString kindOf(const struct stat &status)
{
    return S_ISLNK(status.st_mode) ? Text("sWhySymlink") : S_ISDIR(status.st_mode) ? Text("sWhyFolder") : Text("sWhyNotRegular");
}

// Refuses anything but an absent target or a regular file; returns whether the target exists
// and, through `status`, what it is.
bool regularOrAbsent(const QString &path, struct stat &status)
{
    if (::lstat(encoded(path).constData(), &status) != 0) {
        if (errno == ENOENT)
            return false;
        throw cannotWrite(path, reason(errno));
    }
    if (S_ISREG(status.st_mode))
        return true;
    throw cannotWrite(path, kindOf(status));
}

// Makes the rename durable. The file is in place by then: a folder that cannot be synced
// does not undo it, so this is done as well as the file system allows.
void syncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString TOutputFile::refusal(const QString &path)
{
    struct stat status {};
    if (::lstat(encoded(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return {};
    return cannotWrite(path, kindOf(status)).message();
}

TOutputFile::TOutputFile(const QString &path) : m_path(QFileInfo(path).absoluteFilePath())
{
    struct stat target {};
    const bool exists = regularOrAbsent(m_path, target);
    const QFileInfo info(m_path);
    // A short name of its own, so that a target whose name is as long as a name may be still
    // has room for it; it keeps the suffix, by which the office chooses what to store.
    const QString stem = info.absolutePath() + QStringLiteral("/.dolmira-");
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix().left(16);
    // Private while it is written when it replaces a file (which may be private too); a new
    // file gets the mode the user's umask gives.
    const mode_t mode = exists ? 0600 : 0666;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        m_temporary = stem + QString::number(QRandomGenerator::global()->generate(), 36) + suffix;
        m_fd = ::open(encoded(m_temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (m_fd >= 0 || errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        const int error = errno;
        m_temporary.clear();
        fail(error);
    }
    struct stat created {};
    ::fstat(m_fd, &created);
    m_createdMode = created.st_mode & 07777;
}

TOutputFile::~TOutputFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed && !m_temporary.isEmpty())
        ::unlink(encoded(m_temporary).constData());
}

void TOutputFile::fail(int error) const
{
    throw cannotWrite(m_path, reason(error));
}

void TOutputFile::write(std::string_view data)
{
    while (!data.empty()) {
        const ssize_t written = ::write(m_fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        data.remove_prefix(size_t(written));
    }
}

void TOutputFile::closeHandle()
{
    // A file system may report a failed write only when the file is closed; the handle is
    // gone either way.
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0 && errno != EINTR)
        fail(errno);
}

void TOutputFile::release() { closeHandle(); }

void TOutputFile::commit()
{
    if (m_fd < 0) {
        m_fd = ::open(encoded(m_temporary).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0)
            fail(errno);
        struct stat written {};
        if (::fstat(m_fd, &written) != 0 || !S_ISREG(written.st_mode))
            fail(EINVAL);
    }
    if (::fsync(m_fd) != 0)
        fail(errno);
    // The file it replaces keeps its mode and owner; giving a file to another owner is
    // allowed to root alone, and elsewhere the new file stays the user's own.
    struct stat target {};
    mode_t mode = mode_t(m_createdMode);
    if (regularOrAbsent(m_path, target)) {
        struct stat own {};
        if (::fstat(m_fd, &own) == 0 && (own.st_uid != target.st_uid || own.st_gid != target.st_gid) &&
            ::fchown(m_fd, target.st_uid, target.st_gid) != 0 && ::fchown(m_fd, uid_t(-1), target.st_gid) != 0) {
            // Neither is the user's to give: the new file stays the user's own.
        }
        mode = target.st_mode & 07777;
    }
    if (::fchmod(m_fd, mode) != 0)
        fail(errno);
    closeHandle();
    if (::rename(encoded(m_temporary).constData(), encoded(m_path).constData()) != 0)
        fail(errno);
    m_committed = true;
    syncFolder(QFileInfo(m_path).absolutePath());
}

DolmiraError TOutputFile::failure(const QString &detail) const
{
    // The other program's words are its own; what the file system says is told first.
    const QString folder = QFileInfo(m_path).absolutePath();
    QString why = Text("sWhyNotStored");
    struct statvfs space {};
    if (::access(encoded(folder).constData(), W_OK) != 0)
        why = reason(errno);
    else if (::statvfs(encoded(folder).constData(), &space) == 0 && space.f_bavail == 0)
        why = reason(ENOSPC);
    if (detail.isEmpty())
        return cannotWrite(m_path, why);
    return cannotWrite(m_path, why + u'\n' + detail);
}
