#include "data/uSqlite.h"

#include "config/uErrors.h"
#include "config/uLocalization.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sql {

namespace {

// How long the engine waits for another program's lock before it reports the file busy.
constexpr int BusyTimeoutMs = 2000;
// The progress handler looks at the clock once per this many virtual-machine steps.
constexpr int ProgressSteps = 1000;

QString lead(int rc, Work work)
{
    // The file was deleted or renamed while open: the connection still reads the data it
    // had, and a copy of it can be saved, but nothing can be written under the old name.
    if (rc == SQLITE_READONLY_DBMOVED)
        return Text("sMsgFileGone");
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Text("sMsgFileBusy");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return Text("sMsgFileReadOnly");
    case SQLITE_CANTOPEN:
        return work == Work::Read ? Text("sMsgCannotOpenFile") : Text("sMsgCannotCreateFile");
    case SQLITE_IOERR: return Text("sMsgFileIoError");
    case SQLITE_FULL: return Text("sMsgDiskFull");
    case SQLITE_INTERRUPT:
        return Text("sMsgFileTimedOut");
    default: break;
    }
    switch (work) {
    case Work::Read: return Text("sMsgNotCalcFile");
    case Work::Write: return Text("sMsgWriteFailed");
    case Work::Create: return Text("sMsgCreateCalcFailed");
    case Work::Copy: return Text("sMsgCopyFailed");
    }
    return {};
}

// The start of every SQLite database file, and the offsets of the header's two format bytes
// (for writing and for reading), which are 2 for a file in WAL mode and 1 otherwise.
constexpr char Magic[] = "SQLite format 3";
constexpr qsizetype WriteFormatAt = 18, ReadFormatAt = 19;

// Whether the file is in WAL mode with no "-wal" file beside it: then the file alone holds the
// whole database, and no program has it open (the first read of such a file makes "-wal").
bool walModeWithoutLog(const QByteArray &name)
{
    char header[ReadFormatAt + 1] = {};
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool read = ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header);
    ::close(fd);
    struct stat log {};
    return read && std::memcmp(header, Magic, sizeof Magic) == 0 &&
           (header[WriteFormatAt] == 2 || header[ReadFormatAt] == 2) &&
           ::lstat((name + "-wal").constData(), &log) != 0 && errno == ENOENT;
}

bool sameState(const struct stat &a, const struct stat &b)
{
    return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// The whole file in memory allocated by SQLite, or null when it cannot be read or changed
// while it was read (a program opened it meanwhile). The format bytes are set to the
// rollback-journal mode in the copy, which SQLite reads from memory without a "-wal" file.
unsigned char *walSnapshot(const QByteArray &name, sqlite3_int64 &size)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat before {}, after {};
    unsigned char *data = nullptr;
    if (::fstat(fd, &before) == 0 && before.st_size > ReadFormatAt &&
        (data = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(before.st_size))))) {
        sqlite3_int64 done = 0;
        while (done < before.st_size) {
            const ssize_t n = ::pread(fd, data + done, size_t(before.st_size - done), done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        if (done != before.st_size || ::fstat(fd, &after) != 0 || !sameState(before, after) ||
            !walModeWithoutLog(name)) {
            sqlite3_free(data);
            data = nullptr;
        }
    }
    ::close(fd);
    if (data) {
        data[WriteFormatAt] = data[ReadFormatAt] = 1;
        size = before.st_size;
    }
    return data;
}

// The rollback journal SQLite keeps beside a file while a change is written.
constexpr auto JournalSuffix = "-journal";

// Whether this process may write the file and make and remove files in its folder, as a
// rollback of an unfinished change does; the effective access is asked, as the writes meet it.
bool mayRollBack(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::faccessat(AT_FDCWD, file.constData(), W_OK, AT_EACCESS) == 0 &&
           ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

} // namespace

std::chrono::milliseconds &Database::defaultLimit()
{
    static std::chrono::milliseconds limit{5000};
    return limit;
}

void Database::setDefaultTimeLimit(std::chrono::milliseconds limit) { defaultLimit() = limit; }

QString Database::describe(const QString &path, int rc, Work work, const QString &engineText,
                           std::chrono::milliseconds limit)
{
    // A change left unfinished (a hot journal) that this connection may not roll back.
    if (rc == SQLITE_READONLY_ROLLBACK)
        return Text("sMsgHotJournal").arg(QDir::toNativeSeparators(path), QFileInfo(path).fileName() + JournalSuffix) +
               u'\n' + QStringLiteral("SQLite: ") + engineText;
    QString text = lead(rc, work).arg(QDir::toNativeSeparators(path));
    if ((rc & 0xff) == SQLITE_INTERRUPT)
        text = text.arg(QString::number((limit.count() + 999) / 1000));
    return text + u'\n' + QStringLiteral("SQLite: ") + engineText;
}

void Database::open(const QString &path, bool create)
{
    close();
    // An absolute path is never taken for a "file:" URI.
    m_path = QFileInfo(path).absoluteFilePath();
    // A change is written through a journal made beside the file: where that folder cannot
    // be written, the file is read only, though its own mode may allow writing. (A file whose
    // own mode forbids writing the engine opens for reading by itself.) The effective access
    // is asked, as the writes would meet it.
    const QByteArray folder = QFile::encodeName(QFileInfo(m_path).absolutePath());
    const bool writable = create || ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
    // One thread uses a connection: the per-call mutex of the serialized mode buys nothing
    // and costs a lock for every value read.
    const int flags = (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX |
                      (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString engine = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DolmiraError(describe(m_path, rc, create ? Work::Create : Work::Read, engine, m_limit));
    }
    configure();
}

void Database::openReadOnly(const QString &path)
{
    close();
    m_path = QFileInfo(path).absoluteFilePath();
    const QByteArray name = QFile::encodeName(m_path);
    const auto openFile = [this, &name] {
        const int rc = sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK)
            failClosed(rc, Work::Read);
    };
    // SQLite reads a file in WAL mode through "-wal" and "-shm" files beside it, and makes them
    // when they are absent (or fails in a read-only folder). Where they are absent, no program
    // has the file open and the file alone holds the database: it is read from a copy.
    if (walModeWithoutLog(name)) {
        sqlite3_int64 size = 0;
        unsigned char *image = walSnapshot(name, size);
        if (!image)
            fail(SQLITE_BUSY, Work::Read);
        int rc = sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_deserialize(m_db, "main", image, size, size,
                                     SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
        else
            sqlite3_free(image);
        if (rc != SQLITE_OK) {
            const QString engine = QString::fromUtf8(sqlite3_errstr(rc));
            close();
            throw DolmiraError(describe(m_path, rc, Work::Read, engine, m_limit));
        }
    } else {
        openFile();
    }
    m_readOnly = true;
    configure();
    // A writer that was stopped in the middle of a change left its journal beside the file
    // (a hot journal), which the engine must play back before anything can be read; a
    // connection for reading alone may not. This is the one write such work makes: the file
    // is rolled back to its last committed state, as any reader that may write would do, and
    // then read as it is.
    if (firstRead() != SQLITE_READONLY_ROLLBACK)
        return;
    close();
    if (!mayRollBack(m_path))
        fail(SQLITE_READONLY_ROLLBACK, Work::Read);
    rollBackInterruptedChange();
    openFile();
    m_readOnly = true;
    configure();
    // Another writer stopped in the middle of a change since: told, not tried again.
    if (firstRead() == SQLITE_READONLY_ROLLBACK) {
        close();
        fail(SQLITE_READONLY_ROLLBACK, Work::Read);
    }
}

int Database::firstRead()
{
    startClock();
    return sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

void Database::rollBackInterruptedChange()
{
    // The engine plays a hot journal back on the first read of a connection that may write.
    int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        configure();
        rc = firstRead();
    }
    if (rc != SQLITE_OK)
        failClosed(rc, Work::Read);
    close();
}

void Database::configure()
{
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    sqlite3_progress_handler(m_db, ProgressSteps, &Database::onProgress, this);
    // Our statements quote text with single quotes only; a file's views and triggers may
    // not call functions with side effects; the schema cannot be written around the engine.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

bool Database::readOnly() const { return m_db && (m_readOnly || sqlite3_db_readonly(m_db, "main") == 1); }

void Database::close() noexcept
{
    if (m_db) {
        // Statements are finalized by their owners; close_v2 waits for any left over.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_readOnly = false;
}

void Database::exec(std::string_view sql, Work work)
{
    Statement(*this, sql, work).run();
}

int Database::changes() const { return m_db ? sqlite3_changes(m_db) : 0; }

qint64 Database::lastInsertRowId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

qint64 Database::dataVersion()
{
    Statement st(*this, "PRAGMA data_version", Work::Read);
    return st.next() ? st.int64(0) : 0;
}

void Database::copyFrom(Database &source)
{
    sqlite3_backup *backup = sqlite3_backup_init(m_db, "main", source.handle(), "main");
    if (!backup)
        fail(sqlite3_errcode(m_db), Work::Copy);
    int rc = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE)
        rc = finish;
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        fail(rc, Work::Copy);
}

void Database::fail(int rc, Work work) const
{
    const QString engine = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DolmiraError(describe(m_path, rc, work, engine, m_limit));
}

void Database::failClosed(int rc, Work work)
{
    const QString engine = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    close();
    throw DolmiraError(describe(m_path, rc, work, engine, m_limit));
}

void Database::startClock() { m_deadline = std::chrono::steady_clock::now() + m_limit; }

int Database::onProgress(void *self)
{
    return std::chrono::steady_clock::now() > static_cast<Database *>(self)->m_deadline ? 1 : 0;
}

Statement::Statement(Database &db, std::string_view sql, Work work) : m_db(db), m_work(work)
{
    if (!db.m_db)
        throw DolmiraError(QStringLiteral("No calculation is open."));
    db.startClock();
    const int rc = sqlite3_prepare_v2(db.m_db, sql.data(), int(sql.size()), &m_statement, nullptr);
    if (rc != SQLITE_OK)
        db.fail(rc, work);
    if (!m_statement)
        throw DolmiraError(QStringLiteral("Empty SQL statement"));
}

Statement::~Statement() { sqlite3_finalize(m_statement); }

Statement &Statement::bind(int index, const QString &value)
{
    int rc;
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_statement, index);
    } else {
        const QByteArray utf8 = value.toUtf8();
        rc = sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        m_db.fail(rc, m_work);
    return *this;
}

Statement &Statement::bind(int index, std::optional<int> value)
{
    const int rc = value ? sqlite3_bind_int(m_statement, index, *value) : sqlite3_bind_null(m_statement, index);
    if (rc != SQLITE_OK)
        m_db.fail(rc, m_work);
    return *this;
}

Statement &Statement::bind(int index, std::optional<double> value)
{
    const int rc = value ? sqlite3_bind_double(m_statement, index, *value) : sqlite3_bind_null(m_statement, index);
    if (rc != SQLITE_OK)
        m_db.fail(rc, m_work);
    return *this;
}

Statement &Statement::bind(int index, qint64 value)
{
    const int rc = sqlite3_bind_int64(m_statement, index, value);
    if (rc != SQLITE_OK)
        m_db.fail(rc, m_work);
    return *this;
}

Statement &Statement::bind(int index, const Value &value)
{
    int rc;
    switch (value.storage) {
    case Storage::Integer: rc = sqlite3_bind_int64(m_statement, index, value.integer); break;
    case Storage::Real: rc = sqlite3_bind_double(m_statement, index, value.real); break;
    case Storage::Text:
        rc = sqlite3_bind_text(m_statement, index, value.bytes.constData(), int(value.bytes.size()), SQLITE_TRANSIENT);
        break;
    case Storage::Blob:
        rc = sqlite3_bind_blob(m_statement, index, value.bytes.constData(), int(value.bytes.size()), SQLITE_TRANSIENT);
        break;
    default: rc = sqlite3_bind_null(m_statement, index); break;
    }
    if (rc != SQLITE_OK)
        m_db.fail(rc, m_work);
    return *this;
}

void Statement::reset() { sqlite3_reset(m_statement); }

bool Statement::next()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_db.fail(rc, m_work);
    return false;
}

void Statement::run()
{
    while (next()) {
    }
}

int Statement::columnCount() const { return sqlite3_column_count(m_statement); }

int Statement::column(const char *name) const
{
    for (int i = 0, n = columnCount(); i < n; ++i)
        if (sqlite3_stricmp(sqlite3_column_name(m_statement, i), name) == 0)
            return i;
    return -1;
}

bool Statement::isNull(int column) const
{
    return column < 0 || sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

Storage Statement::storage(int column) const
{
    switch (column < 0 ? SQLITE_NULL : sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER: return Storage::Integer;
    case SQLITE_FLOAT: return Storage::Real;
    case SQLITE_TEXT: return Storage::Text;
    case SQLITE_BLOB: return Storage::Blob;
    default: return Storage::Null;
    }
}

QByteArray Statement::columnName(int column) const
{
    const char *name = sqlite3_column_name(m_statement, column);
    return name ? QByteArray(name) : QByteArray();
}

Value Statement::value(int column) const
{
    Value value;
    value.storage = storage(column);
    switch (value.storage) {
    case Storage::Integer: value.integer = sqlite3_column_int64(m_statement, column); break;
    case Storage::Real: value.real = sqlite3_column_double(m_statement, column); break;
    case Storage::Text: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        value.bytes = QByteArray(text, sqlite3_column_bytes(m_statement, column));
        break;
    }
    case Storage::Blob: {
        const auto *blob = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
        value.bytes = QByteArray(blob, sqlite3_column_bytes(m_statement, column));
        break;
    }
    default: break;
    }
    return value;
}

std::optional<std::string_view> Statement::utf8(int column) const
{
    if (column < 0)
        return std::nullopt;
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!text)
        return std::nullopt;
    return std::string_view(text, size_t(sqlite3_column_bytes(m_statement, column)));
}

QString Statement::text(int column) const
{
    if (column < 0)
        return {};
    // NULL reads as a null pointer: no separate type check per value.
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!utf8)
        return {};
    return QString::fromUtf8(utf8, sqlite3_column_bytes(m_statement, column));
}

std::optional<int> Statement::integer(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return sqlite3_column_int(m_statement, column);
}

std::optional<double> Statement::real(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return sqlite3_column_double(m_statement, column);
}

qint64 Statement::int64(int column) const { return isNull(column) ? 0 : sqlite3_column_int64(m_statement, column); }

Transaction::Transaction(Database &db, Work work) : m_db(db), m_work(work)
{
    // Reading takes no write lock, so that it works on a file opened for reading alone.
    db.exec(work == Work::Read ? "BEGIN" : "BEGIN IMMEDIATE", work);
}

Transaction::~Transaction()
{
    if (!m_done && m_db.handle())
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    m_db.exec("COMMIT", m_work);
    m_done = true;
}

} // namespace sql
