// Kill test of the calculation file. A child process makes creates, inserts, updates, moves,
// party edits, deletes and Save as through the data module, announcing each write on a pipe
// before it starts and acknowledging it when it returns. The parent kills the child with
// SIGKILL at a random moment, then checks every file: PRAGMA integrity_check, that it opens
// through the program's own open path, and that every acknowledged write is there (the one
// write in flight may or may not be). Usage: crash_consistency [rounds] [seed]
#include "config/uConfig.h"
#include "config/uErrors.h"
#include "data/dmCon.h"
#include "data/uDivisionQuery.h"
#include "data/uPropertyQuery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Row {
    QString description;
    std::optional<int> toFirst;
    double price = 0;
    bool operator==(const Row &) const = default;
};

// What one calculation file must hold: its items by rowid and the husband's name.
struct FileState {
    std::map<qint64, Row> rows;
    QString firstPart;
    bool operator==(const FileState &) const = default;
};

using Files = std::map<QString, FileState>; // by file name

// The child: writes through the data module, announcing and acknowledging each one.

void say(int fd, const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        _exit(3);
}

[[noreturn]] void child(int fd, const QString &dir, unsigned seed)
{
    std::mt19937 random(seed);
    const auto pick = [&random](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    TconDm dm;
    int files = 0, serial = 0;
    std::vector<qint64> keys;
    const auto create = [&] {
        const QString name = QStringLiteral("calc%1.dop").arg(++files);
        say(fd, QStringLiteral("begin C ") + name);
        dm.CreateDatabase(dir + u'/' + name);
        dm.OpenDB(dir + u'/' + name);
        keys.clear();
        say(fd, QStringLiteral("ack C ") + name);
    };
    try {
        create();
        for (;;) {
            const int op = pick(100);
            if (op < 35 || keys.empty()) {
                PropertyItem item;
                item.Description = QStringLiteral("item %1 «ёлка»").arg(++serial);
                item.PriceByFirstPart = serial * 1.25;
                say(fd, QStringLiteral("begin I ? %1|%2").arg(serial).arg(item.Description));
                dm.insertProperty(item);
                const qint64 key = sqlite3_last_insert_rowid(dm.uc().handle());
                keys.push_back(key);
                say(fd, QStringLiteral("ack I %1 %2|%3").arg(key).arg(serial).arg(item.Description));
            } else if (op < 55) {
                const qint64 key = keys[size_t(pick(int(keys.size())))];
                const int code = pick(3);
                say(fd, QStringLiteral("begin M %1 %2").arg(key).arg(code));
                dm.setAllocation(key, DivisionVariant::FirstPartWish, WishOf(code ? std::optional<int>(code) : std::nullopt));
                say(fd, QStringLiteral("ack M %1 %2").arg(key).arg(code));
            } else if (op < 70) {
                PropertyItem item = *dm.readProperty(keys[size_t(pick(int(keys.size())))]);
                item.Description = QStringLiteral("edited %1").arg(++serial);
                item.PriceByFirstPart = serial * 0.5;
                say(fd, QStringLiteral("begin U %1 %2|%3").arg(item.rowid).arg(serial).arg(item.Description));
                dm.updateProperty(item);
                say(fd, QStringLiteral("ack U %1 %2|%3").arg(item.rowid).arg(serial).arg(item.Description));
            } else if (op < 80) {
                const QString name = QStringLiteral("Иванов %1").arg(++serial);
                say(fd, QStringLiteral("begin P ") + name);
                dm.postDivision({QVariant(), name, QStringLiteral("addr"), QStringLiteral("Иванова"), QString()},
                                dm.divisionQ()->row() ? dm.divisionQ()->rowId() : -1);
                dm.divisionQ()->refresh();
                say(fd, QStringLiteral("ack P ") + name);
            } else if (op < 90) {
                const size_t at = size_t(pick(int(keys.size())));
                const qint64 key = keys[at];
                say(fd, QStringLiteral("begin D %1").arg(key));
                dm.deleteProperty(key);
                keys.erase(keys.begin() + qsizetype(at));
                say(fd, QStringLiteral("ack D %1").arg(key));
            } else if (op < 97) {
                const QString name = QStringLiteral("calc%1.dop").arg(++files);
                say(fd, QStringLiteral("begin S ") + name);
                dm.CopyTo(dir + u'/' + name);
                dm.OpenDB(dir + u'/' + name);
                say(fd, QStringLiteral("ack S ") + name);
            } else {
                create();
            }
        }
    } catch (const DolmiraError &e) {
        std::fprintf(stderr, "child: %s\n", e.what());
        _exit(2);
    }
}

// The parent: replays the acknowledged writes and compares.

struct Replay {
    Files files;
    QString current;
    QString pending; // the announced write that was not acknowledged

    // Applies one write line ("C name", "I key serial|text", ...) to `state`.
    static void apply(Files &state, QString &current, const QString &line)
    {
        const QChar op = line.at(0);
        const QString rest = line.mid(2);
        const qint64 key = rest.section(u' ', 0, 0).toLongLong();
        const QString tail = rest.section(u' ', 1);
        if (op == u'C') {
            current = rest;
            state[current] = {};
        } else if (op == u'S') {
            state[rest] = state[current];
            current = rest;
        } else if (op == u'I') {
            // An insert in flight has no rowid yet: it is stored under key -1, which matches
            // the one row the acknowledged state lacks.
            state[current].rows[rest.startsWith(u'?') ? -1 : key] = {tail.section(u'|', 1), std::nullopt, tail.section(u'|', 0, 0).toInt() * 1.25};
        } else if (op == u'M') {
            const int code = tail.toInt();
            state[current].rows[key].toFirst = code ? std::optional<int>(code) : std::nullopt;
        } else if (op == u'U') {
            Row &row = state[current].rows[key];
            row.description = tail.section(u'|', 1);
            row.price = tail.section(u'|', 0, 0).toInt() * 0.5;
        } else if (op == u'P') {
            state[current].firstPart = rest;
        } else if (op == u'D') {
            state[current].rows.erase(key);
        }
    }

    void line(const QString &text)
    {
        if (text.startsWith(QLatin1String("begin "))) {
            pending = text.mid(6);
        } else if (text.startsWith(QLatin1String("ack "))) {
            apply(files, current, text.mid(4));
            pending.clear();
        }
    }
};

// The file read back with a plain connection (which rolls back a hot journal, as any
// reader must); nullopt when it is damaged.
std::optional<FileState> readBack(const QString &path, QString *problem)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *problem = QStringLiteral("cannot open");
        sqlite3_close(db);
        return std::nullopt;
    }
    FileState state;
    sqlite3_stmt *st = nullptr;
    QString check;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        check = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (check != QLatin1String("ok")) {
        *problem = QStringLiteral("integrity_check: ") + (check.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(db)) : check);
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_prepare_v2(db, "SELECT rowid, Description, ToByFirstPart, PriceByFirstPart FROM property", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        Row row{QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))), std::nullopt,
                sqlite3_column_double(st, 3)};
        if (sqlite3_column_type(st, 2) != SQLITE_NULL)
            row.toFirst = sqlite3_column_int(st, 2);
        state.rows[sqlite3_column_int64(st, 0)] = row;
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "SELECT FirstPart FROM division", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW)
        state.firstPart = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return state;
}

// Opens the file as the program does: the data module, then the version test.
bool opensInTheProgram(const QString &path, QString *problem)
{
    try {
        TconDm dm;
        dm.OpenDB(path);
        if (!dm.connected() || !IsVersionCompatible(dm.settingsVersion(), QLatin1String(RequiredFileVersion))) {
            *problem = QStringLiteral("rejected by the program");
            return false;
        }
        dm.propertyQ()->open();
        return true;
    } catch (const DolmiraError &e) {
        *problem = e.message();
        return false;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
    std::mt19937 random(seed);
    int corruptions = 0, lost = 0, acknowledged = 0;

    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir dir;
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return 1;
        const unsigned childSeed = unsigned(random());
        const pid_t pid = fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            child(pipeFds[1], dir.path(), childSeed);
        }
        ::close(pipeFds[1]);
        // Kill after a random time: from the middle of the first create to some hundred writes.
        const int killAfterMs = std::uniform_int_distribution<int>(0, 120)(random);
        Replay replay;
        QByteArray buffer;
        const auto drain = [&](int timeoutMs) {
            pollfd p{pipeFds[0], POLLIN, 0};
            while (::poll(&p, 1, timeoutMs) > 0) {
                char chunk[4096];
                const ssize_t n = ::read(pipeFds[0], chunk, sizeof chunk);
                if (n <= 0)
                    break;
                buffer.append(chunk, n);
                timeoutMs = 0;
            }
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs);
        while (std::chrono::steady_clock::now() < deadline)
            drain(1);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        drain(0);
        ::close(pipeFds[0]);
        if (!WIFSIGNALED(status)) {
            std::fprintf(stderr, "round %d: the child ended by itself (status %d)\n", round, status);
            return 1;
        }
        const QList<QByteArray> lines = buffer.split('\n');
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) // the last piece is an unfinished line
            replay.line(QString::fromUtf8(lines[i]));

        // What the file may hold besides the acknowledged state: the write in flight, done.
        Files withPending = replay.files;
        QString current = replay.current;
        if (!replay.pending.isEmpty())
            Replay::apply(withPending, current, replay.pending);

        for (const auto &[name, expected] : withPending) {
            const QString path = dir.filePath(name);
            const bool acked = replay.files.count(name) > 0;
            if (!QFileInfo::exists(path)) {
                if (acked) {
                    ++lost;
                    std::fprintf(stderr, "round %d (seed %u): %s is missing\n", round, childSeed, qPrintable(name));
                }
                continue; // a create or Save as in flight may not have appeared yet
            }
            QString problem;
            const std::optional<FileState> found = readBack(path, &problem);
            if (!found || !opensInTheProgram(path, &problem)) {
                ++corruptions;
                std::fprintf(stderr, "round %d (seed %u): %s: %s\n", round, childSeed, qPrintable(name),
                             qPrintable(problem));
                continue;
            }
            FileState candidate = *found;
            if (expected.rows.count(-1) && acked) {
                // The insert in flight: the one row the acknowledged state lacks stands as -1.
                for (const auto &[key, row] : found->rows)
                    if (!replay.files.at(name).rows.count(key)) {
                        candidate.rows.erase(key);
                        candidate.rows[-1] = row;
                        break;
                    }
            }
            const bool matches = (acked && *found == replay.files.at(name)) || candidate == expected;
            if (!matches) {
                ++lost;
                std::fprintf(stderr, "round %d (seed %u): %s does not hold the acknowledged writes\n", round,
                             childSeed, qPrintable(name));
            }
        }
        acknowledged += int(lines.size());
    }
    std::printf("rounds: %d, corruptions: %d, lost writes: %d (seed %u, %d lines from the children)\n", rounds,
                corruptions, lost, seed, acknowledged);
    std::printf("goal (0 corruptions, 0 lost writes): %s\n", corruptions == 0 && lost == 0 ? "met" : "NOT met");
    return corruptions == 0 && lost == 0 ? 0 : 1;
}
