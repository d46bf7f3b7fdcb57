#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// A small RAII layer over the SQLite C API: one connection, prepared statements with bound
// values, and a transaction guard. Every failure throws DolmiraError with a message that
// names the file, says in the user's words what went wrong and ends with the engine's text.
namespace sql {

// What the program was doing with the file; it chooses the words of an error message.
enum class Work { Read, Write, Create, Copy };

// The storage class of a value as the file holds it.
enum class Storage { Null, Integer, Real, Text, Blob };

// One value exactly as the file holds it: its storage class and its content (text as the
// file's UTF-8 bytes), so that it can be compared and written back unchanged.
struct Value {
    Storage storage = Storage::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes; // text or blob

    friend bool operator==(const Value &a, const Value &b)
    {
        if (a.storage != b.storage)
            return false;
        switch (a.storage) {
        case Storage::Null: return true;
        case Storage::Integer: return a.integer == b.integer;
        // Bit for bit: a NaN the file cannot hold aside, equal values compare equal.
        case Storage::Real: return a.real == b.real || (a.real != a.real && b.real != b.real);
        default: return a.bytes == b.bytes;
        }
    }
};

class Database {
public:
    Database() = default;
    ~Database() { close(); }
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing file for reading and writing, or makes a new one when `create`. An
    // existing file that cannot be written (its mode, or a folder where no journal can be
    // made beside it) is opened for reading only: see readOnly().
    void open(const QString &path, bool create = false);
    // Opens an existing file for reading alone, for work that only reads a calculation: the
    // file is never written, its journal mode stays as it is, and no file is made beside it
    // (a file in WAL mode that no program has open is read from a copy in memory). The one
    // exception: a change that a stopped writer left unfinished (a hot journal) is rolled back
    // first, so that the file holds its last committed state; where the file or its folder
    // cannot be written, that is refused with a message saying what to do.
    void openReadOnly(const QString &path);
    void close() noexcept;
    bool isOpen() const { return m_db != nullptr; }
    // Whether the open file was opened for reading only.
    bool readOnly() const;
    sqlite3 *handle() const { return m_db; }
    const QString &path() const { return m_path; }

    // Runs one statement that returns no rows.
    void exec(std::string_view sql, Work work);
    // Copies the whole of `source` into this database, page by page within one read
    // transaction of the source (SQLite's online backup). Throws naming this file.
    void copyFrom(Database &source);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    // The rowid of the last row inserted on this connection.
    qint64 lastInsertRowId() const;
    // A number that changes when another connection commits a change to the file (PRAGMA
    // data_version); this connection's own changes leave it as it is.
    qint64 dataVersion();

    // Any one statement that runs longer than this is stopped (a hostile file can hold a
    // query that never ends). Applies from the next statement on.
    void setTimeLimit(std::chrono::milliseconds limit) { m_limit = limit; }
    std::chrono::milliseconds timeLimit() const { return m_limit; }
    static void setDefaultTimeLimit(std::chrono::milliseconds limit);

    // Throws the message for result code `rc` of the work being done.
    [[noreturn]] void fail(int rc, Work work) const;
    // The same, and closes the connection first, as an open that failed half-way leaves none.
    [[noreturn]] void failClosed(int rc, Work work);
    // The message for a failed open of `path`, without a connection to ask.
    static QString describe(const QString &path, int rc, Work work, const QString &engineText,
                            std::chrono::milliseconds limit);

private:
    friend class Statement;
    void configure();
    // Reads the schema: the first read of a connection, with the engine's result code.
    int firstRead();
    // Plays back the hot journal beside the file through a connection of its own that may
    // write, and closes it; throws when the engine cannot.
    void rollBackInterruptedChange();
    void startClock();
    static int onProgress(void *self);

    sqlite3 *m_db = nullptr;
    QString m_path;
    std::chrono::milliseconds m_limit = defaultLimit();
    bool m_readOnly = false; // opened by openReadOnly (an image in memory reports itself writable)
    std::chrono::steady_clock::time_point m_deadline{};
    static std::chrono::milliseconds &defaultLimit();
};

class Statement {
public:
    Statement(Database &db, std::string_view sql, Work work);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Parameters count from 1. A null QString and an empty optional bind NULL.
    Statement &bind(int index, const QString &value);
    Statement &bind(int index, std::optional<int> value);
    Statement &bind(int index, std::optional<double> value);
    Statement &bind(int index, qint64 value);
    Statement &bind(int index, const Value &value);

    // Steps once: true when a row is ready.
    bool next();
    // Steps to the end, for statements without rows.
    void run();
    // Makes the statement ready to run again; bound values are kept until bound anew.
    void reset();

    int columnCount() const;
    // The name of a result column, as the statement gives it.
    QByteArray columnName(int column) const;
    // The result column of that name (letter case ignored), or -1.
    int column(const char *name) const;
    bool isNull(int column) const;
    // A missing column (-1) reads as Null.
    Storage storage(int column) const;
    // Column values; a missing column (-1) or NULL reads as null / empty.
    QString text(int column) const;
    // The text as the file stores it (UTF-8), valid until the next step; nothing for NULL.
    std::optional<std::string_view> utf8(int column) const;
    std::optional<int> integer(int column) const;
    std::optional<double> real(int column) const;
    qint64 int64(int column) const;
    Value value(int column) const;

private:
    Database &m_db;
    Work m_work;
    sqlite3_stmt *m_statement = nullptr;
};

// Commits on commit(); rolls back when left without it (an exception on the way). A
// transaction for Work::Read reads one state of the file throughout and writes nothing; any
// other takes the write lock at once.
class Transaction {
public:
    Transaction(Database &db, Work work);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    Work m_work;
    bool m_done = false;
};

} // namespace sql
