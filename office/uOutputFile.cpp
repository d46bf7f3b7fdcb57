#include "office/uOutputFile.h"

#include "office/uZip.h"

#include "config/uErrors.h"
#include "config/uLocalization.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <climits>
#include <iterator>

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

// The hidden files being written, for a signal handler to remove: a slot is taken by the
// writer, filled, and only then marked ready; a handler reads ready slots alone.
struct Unfinished {
    std::atomic<bool> taken{false}, ready{false};
    char path[PATH_MAX];
    char lock[PATH_MAX];
};
constinit Unfinished unfinished[16]{};

// Records a hidden file and its office lock file; the slot, or -1 when all are taken (the
// file is then only removed by its own object).
int track(const QString &hidden)
{
    const QFileInfo info(hidden);
    const QByteArray path = encoded(hidden);
    const QByteArray lock = encoded(info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + u'#');
    if (path.size() >= PATH_MAX || lock.size() >= PATH_MAX)
        return -1;
    for (int slot = 0; slot < int(std::size(unfinished)); ++slot) {
        Unfinished &entry = unfinished[slot];
        if (entry.taken.exchange(true))
            continue;
        std::memcpy(entry.path, path.constData(), size_t(path.size()) + 1);
        std::memcpy(entry.lock, lock.constData(), size_t(lock.size()) + 1);
        entry.ready = true;
        return slot;
    }
    return -1;
}

void untrack(int &slot)
{
    if (slot < 0)
        return;
    unfinished[slot].ready = false;
    unfinished[slot].taken = false;
    slot = -1;
}

// Whether the file system of `path`'s folder is (nearly) full. A program that fails to store
// a document removes what it wrote, so that some space is free again when it reports:
// less than this is taken for the reason.
constexpr unsigned long long LowSpace = 1 << 20;

bool lowOnSpace(const QString &path)
{
    struct statvfs space {};
    return ::statvfs(encoded(QFileInfo(path).absolutePath()).constData(), &space) == 0 &&
           (unsigned long long)space.f_bavail * space.f_frsize < LowSpace;
}

// `size` bytes at `offset`, or fewer where the file ends.
std::string readAt(int fd, off_t offset, size_t size)
{
    std::string bytes(size, '\0');
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, bytes.data() + done, size - done, offset + off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += size_t(got);
    }
    bytes.resize(done);
    return bytes;
}

std::uint32_t little32(const std::string &bytes, size_t at) { return std::uint32_t(LittleEndian(bytes, at, 4)); }

std::uint16_t little16(const std::string &bytes, size_t at) { return std::uint16_t(LittleEndian(bytes, at, 2)); }

// A ZIP package read whole: every entry consistent with the directory and inflating to its
// checksum, with the mimetype and the content of an OpenDocument text.
bool wholeOpenDocument(int fd, off_t size)
{
    const std::string bytes = readAt(fd, 0, size_t(size));
    ZipReader archive;
    if (bytes.size() != size_t(size) || !archive.open(bytes))
        return false;
    bool content = false, mimetype = false;
    std::string data;
    for (const ZipReader::Entry &entry : archive.entries()) {
        if (!archive.read(entry, data))
            return false; // damaged, or not what its checksum says
        content |= entry.name == "content.xml";
        mimetype |= entry.name == "mimetype" && data.starts_with("application/vnd.oasis.opendocument.text");
    }
    return content && mimetype;
}

// A compound file holding a Word 97 document: the header, every sector of the allocation
// table and every sector the table marks as used lie inside the file, and so does the chain
// of the document's main stream, which begins as a Word document does.
bool wholeCompoundFile(int fd, off_t size)
{
    const std::string header = readAt(fd, 0, 512);
    if (header.size() < 512 || header.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0 ||
        little16(header, 28) != 0xFFFE)
        return false;
    const unsigned shift = little16(header, 30);
    if (shift != 9 && shift != 12)
        return false;
    const off_t sector = off_t(1) << shift;
    constexpr std::uint32_t Free = 0xFFFFFFFF, EndOfChain = 0xFFFFFFFE, MaxIndex = 0xFFFFFFFA;
    const auto inside = [&](std::uint32_t index) { return index <= MaxIndex && (off_t(index) + 2) * sector <= size; };
    const auto sectorAt = [&](std::uint32_t index) { return readAt(fd, (off_t(index) + 1) * sector, size_t(sector)); };
    // The allocation table's sectors: 109 in the header, the rest in a chain of sectors.
    std::vector<std::uint32_t> tableSectors;
    const std::uint32_t count = little32(header, 44);
    if (count == 0 || off_t(count) * sector > size)
        return false;
    for (size_t i = 0; i < 109 && tableSectors.size() < count; ++i)
        tableSectors.push_back(little32(header, 76 + 4 * i));
    std::uint32_t next = little32(header, 68);
    for (std::uint32_t hops = 0; tableSectors.size() < count; ++hops) {
        if (!inside(next) || hops > count)
            return false;
        const std::string list = sectorAt(next);
        for (size_t at = 0; at + 4 < list.size() && tableSectors.size() < count; at += 4)
            tableSectors.push_back(little32(list, at));
        next = little32(list, list.size() - 4);
    }
    std::vector<std::uint32_t> table;
    for (std::uint32_t index : tableSectors) {
        if (!inside(index))
            return false;
        const std::string entries = sectorAt(index);
        for (size_t at = 0; at < entries.size(); at += 4) {
            const std::uint32_t entry = little32(entries, at);
            if (entry != Free && !inside(std::uint32_t(table.size())))
                return false;
            table.push_back(entry);
        }
    }
    // The sectors of a chain, each inside the file; empty when the chain is broken.
    const auto chain = [&](std::uint32_t first) {
        std::vector<std::uint32_t> sectors;
        for (std::uint32_t at = first; at != EndOfChain; at = table[at]) {
            if (!inside(at) || at >= table.size() || sectors.size() > table.size())
                return std::vector<std::uint32_t>{};
            sectors.push_back(at);
        }
        return sectors;
    };
    const std::u16string wanted = u"WordDocument";
    for (std::uint32_t directory : chain(little32(header, 48))) {
        const std::string entries = sectorAt(directory);
        for (size_t at = 0; at + 128 <= entries.size(); at += 128) {
            const size_t length = little16(entries, at + 64);
            if (entries[at + 66] != 2 || length != 2 * (wanted.size() + 1))
                continue;
            std::u16string name;
            for (size_t k = 0; k < wanted.size(); ++k)
                name += char16_t(little16(entries, at + 2 * k));
            if (name != wanted)
                continue;
            const std::uint32_t bytes = little32(entries, at + 120);
            if (bytes < little32(header, 56)) // kept in the small-stream area
                return bytes > 0;
            const std::vector<std::uint32_t> stream = chain(little32(entries, at + 116));
            return !stream.empty() && off_t(stream.size()) * sector >= off_t(bytes) &&
                   sectorAt(stream.front()).compare(0, 2, "\xEC\xA5", 2) == 0;
        }
    }
    return false;
}

// A PDF that begins with its header and ends with its trailer, whose last cross-reference
// (a table or a stream object) lies inside it.
bool wholePdf(int fd, off_t size)
{
    if (readAt(fd, 0, 5) != "%PDF-")
        return false;
    const off_t tailSize = std::min<off_t>(size, 2048);
    const std::string tail = readAt(fd, size - tailSize, size_t(tailSize));
    const size_t eof = tail.rfind("%%EOF");
    const size_t startxref = tail.rfind("startxref");
    if (eof == std::string::npos || startxref == std::string::npos || startxref > eof ||
        tail.find_first_not_of(" \r\n", eof + 5) != std::string::npos)
        return false;
    const size_t digits = tail.find_first_not_of(" \r\n", startxref + 9);
    off_t offset = -1;
    if (digits >= eof || std::from_chars(tail.data() + digits, tail.data() + eof, offset).ec != std::errc() || offset <= 0 || offset >= size)
        return false;
    const std::string at = readAt(fd, offset, 4);
    return at == "xref" || (!at.empty() && at[0] >= '0' && at[0] <= '9');
}

} // namespace

bool TOutputFile::LowOnSpace(const QString &path) { return lowOnSpace(path); }

bool TOutputFile::WholeDocument(int fd, const QString &suffix)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const QString kind = suffix.toLower();
    if (kind == QLatin1String("odt"))
        return wholeOpenDocument(fd, status.st_size);
    if (kind == QLatin1String("doc"))
        return wholeCompoundFile(fd, status.st_size);
    if (kind == QLatin1String("pdf"))
        return wholePdf(fd, status.st_size);
    return true;
}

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
    m_unfinished = track(m_temporary);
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
    untrack(m_unfinished);
    if (m_released && !m_committed)
        removeOfficeTemporaries();
}

void TOutputFile::RemoveUnfinished() noexcept
{
    for (Unfinished &entry : unfinished) {
        if (!entry.ready)
            continue;
        ::unlink(entry.path);
        ::unlink(entry.lock);
    }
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

namespace {

// The temporary files an office makes beside a file it stores to.
QStringList officeTemporaries(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("lu*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

void TOutputFile::release()
{
    closeHandle();
    m_released = true;
    m_releasedAt = QDateTime::currentSecsSinceEpoch();
    m_officeTemporaries = officeTemporaries(QFileInfo(m_path).absolutePath());
}

// An office ended while it stored leaves its temporary file beside the target. One that is
// the user's, appeared while the office had our file and was changed since is taken for it.
void TOutputFile::removeOfficeTemporaries() const
{
    const QDir folder = QFileInfo(m_path).absoluteDir();
    for (const QString &name : officeTemporaries(folder.path())) {
        const QFileInfo file(folder.filePath(name));
        if (!m_officeTemporaries.contains(name) && file.ownerId() == ::geteuid() &&
            file.lastModified().toSecsSinceEpoch() >= m_releasedAt - 1)
            QFile::remove(file.filePath());
    }
}

void TOutputFile::commit()
{
    if (m_fd < 0) {
        m_fd = ::open(encoded(m_temporary).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0)
            fail(errno);
        struct stat written {};
        if (::fstat(m_fd, &written) != 0 || !S_ISREG(written.st_mode))
            fail(EINVAL);
        if (!WholeDocument(m_fd, QFileInfo(m_path).suffix()))
            throw cannotWrite(m_path, lowOnSpace(m_path) ? reason(ENOSPC) : Text("sWhyIncomplete"));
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
    untrack(m_unfinished);
    syncFolder(QFileInfo(m_path).absolutePath());
}

DolmiraError TOutputFile::failure(const QString &detail) const
{
    // The other program's words are its own; what the file system says is told first.
    const QString folder = QFileInfo(m_path).absolutePath();
    QString why = Text("sWhyNotStored");
    if (::access(encoded(folder).constData(), W_OK) != 0)
        why = reason(errno);
    else if (lowOnSpace(m_path))
        return cannotWrite(m_path, reason(ENOSPC)); // the program's own code for it says no more
    if (detail.isEmpty())
        return cannotWrite(m_path, why);
    return cannotWrite(m_path, why + u'\n' + detail);
}
