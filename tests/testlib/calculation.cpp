/*
 * Builds, reads and damages calculation files for tests through SQLite's C API, so that results
 * can be compared without the program's own reading code. Each helper takes a path and opens a
 * short-lived connection of its own, so only committed changes pass from one call to the next.
 * Files are made from the program's schema statements and then filled by plain inserts, while the
 * dump turns a whole file into text that two calls can compare. The replay check relies on that
 * dump to judge steps that the program's own data module takes. An SQL error caught by the
 * connection helpers ends the test process through qFatal instead of returning a code.
 */
#include "testlib/calculation.h"

#include "data/dmCon.h"

#include <QFile>
#include <QUuid>
#include <QtTest>

#include <sqlite3.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace testlib {

namespace {

// A plain connection of the test's own, straight on the C API.
struct Connection {
    // SQLite creates the file when it is missing, so a mistyped path shows up later as a missing
    // table and not here.
    explicit Connection(const QString &path)
    {
        if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
            qFatal("cannot open %s: %s", qPrintable(path), sqlite3_errmsg(db));
    }
    // Statements must be finalized before this runs: sqlite3_close refuses to close a connection
    // that still has some.
    ~Connection() { sqlite3_close(db); }
    // The caller owns the statement returned and must finalize it.
    sqlite3_stmt *prepare(const QString &sql) const
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(db));
        return st;
    }
    // Runs a statement once and resets it for the next row. The reset keeps the bound values, so
    // each parameter has to be bound again, NULLs included.
    void step(sqlite3_stmt *st, const char *what) const
    {
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            qFatal("%s: %s", what, sqlite3_errmsg(db));
        sqlite3_reset(st);
    }
    sqlite3 *db = nullptr;
};

void bindText(sqlite3_stmt *st, int index, const QString &text)
{
    // The UTF-8 buffer dies when this function returns, hence SQLITE_TRANSIENT, which makes SQLite
    // take its own copy.
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// An empty optional is bound as NULL explicitly; skipping it would leave the previous row's value
// in place. Parameter indexes start at 1.
template <typename T>
void bindOptional(sqlite3_stmt *st, int index, const std::optional<T> &value)
{
    if (!value)
        sqlite3_bind_null(st, index);
    else if constexpr (std::is_same_v<T, int>)
        sqlite3_bind_int(st, index, *value);
    else
        sqlite3_bind_double(st, index, *value);
}

QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

} // namespace

bool interruptChange(const QString &path)
{
    // Encoded before the fork, so that the child needs nothing from Qt.
    const QByteArray name = QFile::encodeName(path);
    const pid_t pid = fork();
    if (pid == 0) {
        // Only the engine runs here, and the process ends by the signal, as a killed writer does.
        sqlite3 *db = nullptr;
        // The 2000 rows of 500 characters come to about 1 MB against a cache of 8 pages, so SQLite
        // must write changed pages to the file before any commit, and the journal has to hold the
        // old ones.
        if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db,
                         "PRAGMA cache_size = 8; BEGIN;"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                         " INSERT INTO property (ID, Description) SELECT 'unfinished' || i, printf('%.500c', 'x') FROM n;",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            _exit(1);
        // SIGKILL cannot be caught, so SQLite gets no chance to roll back or remove the journal.
        // The _exit calls around it skip the exit handlers inherited from the parent.
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    // A child that failed in SQL exits normally with 1, so WIFSIGNALED is false and the caller
    // learns that nothing was interrupted.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFSIGNALED(status))
        return false;
    return QFile::exists(path + QStringLiteral("-journal"));
}

void execSql(const QString &path, const QStringList &statements)
{
    Connection c(path);
    for (const QString &s : statements) {
        char *error = nullptr;
        if (sqlite3_exec(c.db, s.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
            qFatal("%s: %s", qPrintable(s), error);
    }
}

QStringList queryColumn(const QString &path, const QString &sql)
{
    Connection c(path);
    sqlite3_stmt *st = c.prepare(sql);
    QStringList values;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) == SQLITE_NULL)
            values << QStringLiteral("NULL");
        else
            values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                                        sqlite3_column_bytes(st, 0));
    }
    // The loop ends on an error as well as on the last row; only SQLITE_DONE means the list is
    // complete.
    if (rc != SQLITE_DONE)
        qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(c.db));
    sqlite3_finalize(st);
    return values;
}

QString dumpCalculation(const QString &path)
{
    QString dump;
    // Both queries use the same order, so tables[t] and definitions[t] describe the same entry.
    // Automatic indexes have no SQL and come back as "NULL", which the CREATE TABLE test below
    // passes over.
    const QStringList tables = queryColumn(path, QStringLiteral("SELECT name FROM sqlite_master ORDER BY type, name"));
    const QStringList definitions = queryColumn(path, QStringLiteral("SELECT sql FROM sqlite_master ORDER BY type, name"));
    for (qsizetype t = 0; t < tables.size(); ++t) {
        dump += definitions[t] + u'\n';
        if (!definitions[t].startsWith(QLatin1String("CREATE TABLE")))
            continue;
        Connection c(path);
        QString quoted = tables[t];
        quoted.replace(u'"', QLatin1String("\"\""));
        sqlite3_stmt *st = c.prepare(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(quoted));
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                // Indexed by SQLite's type codes, 1 for integer to 5 for null. An integer 5
                // becomes "int:5|" and a real 5 "real:5|", so a changed storage class shows even
                // where the number is equal.
                static const char *types[] = {"", "int:", "real:", "text:", "blob:", "null"};
                dump += QLatin1String(types[sqlite3_column_type(st, i)]);
                // Seventeen significant digits tell any two different doubles apart.
                if (sqlite3_column_type(st, i) == SQLITE_FLOAT)
                    dump += QString::number(sqlite3_column_double(st, i), 'g', 17);
                else
                    dump += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                              sqlite3_column_bytes(st, i));
                dump += u'|';
            }
            dump += u'\n';
        }
        sqlite3_finalize(st);
    }
    return dump;
}

QStringList makeCalculation(const QString &path, std::initializer_list<Item> items, const QString &first,
                            const QString &second)
{
    execSql(path, TconDm::CreateStatements());
    Connection c(path);
    QStringList ids;
    // One transaction spares a separate commit for every row.
    sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr);
    // Values go in by position, so the binds below must follow the column order of the table in
    // the schema.
    sqlite3_stmt *st = c.prepare(QStringLiteral("INSERT INTO property VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const Item &item : items) {
        const QString id = newId();
        bindText(st, 1, id);
        bindText(st, 2, item.description);
        bindOptional(st, 3, item.toFirst);
        bindOptional(st, 4, item.toSecond);
        bindOptional(st, 5, item.priceFirst);
        bindOptional(st, 6, item.priceSecond);
        bindOptional(st, 7, item.priceExpert);
        c.step(st, "insert");
        ids << id;
    }
    sqlite3_finalize(st);
    // One name is enough to write the row; the other is then stored as empty text, not NULL. The
    // row's ID is not among those returned.
    if (!first.isEmpty() || !second.isEmpty()) {
        st = c.prepare(QStringLiteral("INSERT INTO division VALUES (?, ?, ?, ?, ?)"));
        bindText(st, 1, newId());
        bindText(st, 2, first);
        bindText(st, 3, QStringLiteral("addr 1"));
        bindText(st, 4, second);
        bindText(st, 5, QStringLiteral("addr 2"));
        c.step(st, "insert division");
        sqlite3_finalize(st);
    }
    sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr);
    return ids;
}

QMap<QString, QString> fullCaseDetails()
{
    return {{"Court", "Хорошёвский районный суд г. Москвы"},
            {"CourtAddress", "123154, г. Москва, ул. Зорге, д. 34"},
            {"FirstPartBirthDate", "1985-03-12"},
            {"FirstPartBirthPlace", "г. Тверь"},
            {"FirstPartIdentifier", "паспорт 4510 123456"},
            {"FirstPartPhone", "+7 916 000-00-01"},
            {"FirstPartEmail", "ivanov@example.ru"},
            {"SecondPartBirthDate", "1987-07-01"},
            {"SecondPartBirthPlace", "г. Москва"},
            {"SecondPartIdentifier", "СНИЛС 123-456-789 01"},
            {"SecondPartPhone", "+7 916 000-00-02"},
            {"SecondPartEmail", "maria@example.ru"},
            {"MarriageDate", "2010-06-19"},
            {"MarriageRegistry", "Хорошёвский отдел ЗАГС Управления ЗАГС Москвы"},
            {"MarriageRecord", "1234"},
            {"DivorceDate", "2024-11-05"},
            {"DivorceBy", "мировой судья участка № 5"},
            {"DivorceCertificate", "II-МЮ № 654321"},
            {"SeparationDate", "2024-03-01"},
            {"Representative", "Сидорова Анна Петровна"},
            {"RepresentativeAddress", "г. Москва, ул. Тверская, д. 1"},
            {"RepresentativeAuthority", "доверенность 77 АБ 1234567"}};
}

void writeCaseDetails(const QString &path, const QMap<QString, QString> &details)
{
    QStringList statements{"CREATE TABLE IF NOT EXISTS case_details (Key TEXT PRIMARY KEY, Value TEXT)"};
    // Keys already in the table but absent from `details` stay as they are. Quotes are doubled in
    // values only, so a key must not contain one.
    for (auto it = details.cbegin(); it != details.cend(); ++it)
        statements << QStringLiteral("INSERT OR REPLACE INTO case_details VALUES ('%1', '%2')")
                          .arg(it.key(), QString(it.value()).replace(u'\'', QLatin1String("''")));
    execSql(path, statements);
}

QString stepReplayFault(TconDm &dm, const QString &path, const DataStep &step, const QString &before)
{
    const QString after = dumpCalculation(path);
    if (after == before)
        return QStringLiteral("the step changed nothing");
    // The second step back shows that going forward left the file in a state that can be undone
    // again. When all three succeed, the file ends with its content from before the step; at a
    // mismatch it stays as that replay left it.
    const struct {
        StepDirection direction;
        const QString &content;
        const char *name;
    } replays[] = {{StepDirection::Back, before, "back"},
                   {StepDirection::Forward, after, "forward"},
                   {StepDirection::Back, before, "back again"}};
    for (const auto &replay : replays) {
        dm.replayStep(step, replay.direction);
        if (dumpCalculation(path) != replay.content)
            return QStringLiteral("taken %1, the file is not as it was").arg(QLatin1String(replay.name));
    }
    return {};
}

} // namespace testlib
