// Measures the board against raw SQLite: opening a calculation until the board and totals
// are shown, and one re-query after a change, for 1,000, 10,000 and 100,000 items.
// The reference runs the same three queries and sums straight on the SQLite C API. The open
// is also shown as the read alone (a board without a window) and the window's share of it.
//
//   build/bin/bench_board [runs [items...]]      (QT_QPA_PLATFORM=offscreen is set when unset)

#include "app/frmMain.h"
#include "config/uConfig.h"
#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "data/uPropertyQuery.h"
#include "dialogs/uPrompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

// Takes the result of opening, preparing and executing (SQLITE_OK) as well as of stepping
// (SQLITE_ROW, SQLITE_DONE); anything else prints SQLite's message and ends the process with exit
// code 1.
void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

void exec(sqlite3 *db, const QString &sql) { check(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), db, "exec"); }

// Writes a fresh file with the program's own table definitions, one division row and `items`
// property rows. `ids` is refilled in insertion order, so ids[n] belongs to the row with rowid n +
// 1.
void makeCalculation(const QString &path, int items, std::vector<std::string> &ids)
{
    QFile::remove(path);
    sqlite3 *db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
    for (const QString &statement : TconDm::CreateStatements())
        exec(db, statement);
    exec(db, "INSERT INTO division VALUES ('0E9C5E0A-2D7B-4C57-8E3B-5D6B1F7A9C01', 'Иванов Иван Иванович', "
             "'Москва', 'Иванова Мария Петровна', 'Москва')");
    // One transaction around all the inserts: without it SQLite would commit each row on its own,
    // which makes 100,000 rows very slow.
    exec(db, "BEGIN");
    sqlite3_stmt *insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO property VALUES (?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr), db, "prepare");
    // The fixed seed gives the same sequence of codes and prices each time, so runs stay
    // comparable.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> code(0, 2), price(1000, 5000000), missing(0, 19);
    ids.clear();
    for (int i = 0; i < items; ++i) {
        const std::string id = GenerateID().toStdString();
        ids.push_back(id);
        const std::string description = "Предмет имущества номер " + std::to_string(i);
        sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, description.c_str(), -1, SQLITE_TRANSIENT);
        // A drawn 0 is stored as NULL, so about a third of these two columns are empty and the
        // rest hold 1 or 2.
        for (int column : {3, 4}) {
            const int c = code(random);
            c ? sqlite3_bind_int(insert, column, c) : sqlite3_bind_null(insert, column);
        }
        // About one price in twenty is NULL (a drawn 0 out of 0 to 19); the others run from 10.00
        // to 50000.00.
        for (int column : {5, 6, 7})
            missing(random) ? sqlite3_bind_double(insert, column, price(random) / 100.0) : sqlite3_bind_null(insert, column);
        check(sqlite3_step(insert), db, "insert");
        // A stepped statement must be reset before it can be bound and run again; each column is
        // bound anew in the next round, so no old value is carried over.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// The three board queries and their sums, read the way a dataset reads them: every column
// of every row.
double referenceQueries(sqlite3 *db)
{
    double total = 0;
    for (Grid grid : {Grid::First, Grid::Second, Grid::Centre}) {
        // The SQL text comes from the program's own PropertySelection, so the reference runs what
        // that class builds and cannot drift from it.
        const QByteArray sql =
            PropertySelection::Section(grid, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart).sql().toUtf8();
        sqlite3_stmt *st = nullptr;
        check(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), db, "prepare");
        while (sqlite3_step(st) == SQLITE_ROW) {
            // These columns are fetched only for the cost of reading them: multiplied by zero,
            // they leave the total unchanged. Only column 7 is summed.
            for (int c : {0, 1})
                total += sqlite3_column_bytes(st, c) * 0.0 + (sqlite3_column_text(st, c) ? 0 : 0);
            for (int c : {2, 3})
                total += sqlite3_column_int(st, c) * 0.0;
            for (int c : {4, 5, 6})
                total += sqlite3_column_double(st, c) * 0.0;
            // SQLite reads NULL as 0.0 here, so a row without a value in this column adds nothing.
            total += sqlite3_column_double(st, 7);
        }
        sqlite3_finalize(st);
    }
    return total;
}

// Opens a new connection each time, so SQLite's own page cache starts empty, then reads division
// and settings to the end before the three board queries.
double referenceOpen(const QString &path)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
    for (const char *sql : {"SELECT * FROM division", "SELECT * FROM settings"}) {
        sqlite3_stmt *st = nullptr;
        check(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db, "prepare");
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_finalize(st);
    }
    const double total = referenceQueries(db);
    sqlite3_close(db);
    return total;
}

// Returns the milliseconds for one updated row and the three queries after it. No transaction is
// opened, so the step also carries the commit to disk.
double referenceChange(const QString &path, const std::string &id, int code)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
    // Opening is not part of the change: only the update and the re-query are timed.
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, "UPDATE property SET ToByFirstPart = ? WHERE ID = ? COLLATE NOCASE", -1, &st, nullptr), db, "prepare");
    sqlite3_bind_int(st, 1, code);
    sqlite3_bind_text(st, 2, id.c_str(), -1, SQLITE_TRANSIENT);
    check(sqlite3_step(st), db, "update");
    sqlite3_finalize(st);
    referenceQueries(db);
    const double ms = timer.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    return ms;
}

// Sorts its own copy, so the caller's order stays. An even count gives the upper of the two middle
// values: 1, 2, 3, 4 gives 3. The list must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The second number in statm is the resident size in pages, scaled by the page size: 2500 pages of
// 4096 bytes are 10000 KiB. Gives 0 when the file cannot be opened or parsed.
long residentKiB()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Prints in C notation whatever the locale (QString::asprintf does not follow the C library's).
template <typename... Args>
void Print(const char *format, Args... args)
{
    std::fputs(QString::asprintf(format, args...).toUtf8().constData(), stdout);
}

// The benchmark runs unattended, from any folder: what the window would ask or show in a box
// is printed instead, and every question is answered with No.
class PrintedPrompts : public Prompts {
public:
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(QWidget *, const QString &, const QString &) override { return {}; }
    void message(QWidget *, const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    void error(QWidget *, const QString &text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    bool confirm(QWidget *parent, const QString &text) override { message(parent, text); return false; }
    bool offer(QWidget *parent, const QString &text, const QString &) override { message(parent, text); return false; }
    bool openUrl(const QUrl &) override { return false; }
};

} // namespace

int main(int argc, char *argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each line of the table as it is measured
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and state in a throw-away folder: a run neither reads nor changes the user's.
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    qputenv("XDG_STATE_HOME", dir.filePath("state").toUtf8());
    RegisterInterfaceTexts();
    QApplication app(argc, argv);
    PrintedPrompts printed;
    setPrompts(&printed);
    // The built-in settings written down, so that the window does not ask for them as on a
    // first start.
    InitConfig();
    SaveIniSettings();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    TMainFrm window;
    TconDm dm;
    window.setDataModule(&dm);
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();

    // The same read without the window: the board of a data module of its own.
    TconDm readDm;
    TBoard readBoard(readDm);

    Print("%-7s | %-30s | %-30s | %-9s | %-30s | %-13s | %s\n", "items", "open: ours / SQLite, ms (ratio)",
          "of it the read / SQLite", "window", "change: ours / SQLite, ms", "+ paint, ms", "memory added, MB");
    bool met = true;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::max(1, std::atoi(argv[i])));
    if (sizes.empty())
        sizes = {1000, 10000, 100000};
    for (int items : sizes) {
        const QString path = dir.filePath(QStringLiteral("bench-%1.dop").arg(items));
        std::vector<std::string> ids;
        makeCalculation(path, items, ids);

        std::vector<double> oursOpen, oursRead, oursPaint, refOpen, oursChange, oursChangePaint, refChange;
        long memory = 0;
        for (int run = 0; run < runs; ++run) {
            window.aCloseExecute();
            const long before = residentKiB();
            // Open: the file, the three grids' datasets and the totals texts.
            oursOpen.push_back(timeMs([&] { window.OpenCalculation(path); }));
            // Then the board's first paint with them.
            oursPaint.push_back(timeMs([&] { window.repaint(); }));
            memory = std::max(memory, residentKiB() - before);
            refOpen.push_back(timeMs([&] { referenceOpen(path); }));
            // The read alone: the file, its parties, the sections as the window's board reads
            // them and their totals; what the open takes beyond it is the window's.
            readBoard.Close();
            oursRead.push_back(timeMs([&] {
                readBoard.Open(path, TBoard::Access::Edit);
                readBoard.Show(DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart);
                for (Grid grid : {Grid::First, Grid::Centre, Grid::Second})
                    (void)readBoard.Total(grid);
            }));

            // Rows are stored in order, so the n-th item has rowid n + 1.
            const ItemKey item = ItemKey(size_t(run) * 7 % ids.size() + 1);
            oursChange.push_back(
                timeMs([&] { window.dropItem(run % 2 ? Grid::First : Grid::Second, Grid::Centre, item); }));
            oursChangePaint.push_back(timeMs([&] { window.repaint(); }));
            refChange.push_back(referenceChange(path, ids[size_t(run) * 11 % ids.size()], run % 2 ? 1 : 2));
        }
        readBoard.Close();
        const double o = median(oursOpen), d = median(oursRead), r = median(refOpen), oc = median(oursChange),
                     rc = median(refChange);
        Print("%-7d | %8.1f / %6.1f (x%4.2f)        | %8.1f / %6.1f (x%4.2f)        | %9.1f | %8.1f / %6.1f (x%4.2f)        "
              "| %5.1f / %5.1f | %.1f\n",
              items, o, r, o / r, d, r, d / r, std::max(o - d, 0.0), oc, rc, oc / rc, median(oursPaint),
              median(oursChangePaint), memory / 1024.0);
        // Below 10,000 items the open is mostly the window's layout, shown apart: the goal
        // for the open starts there.
        met = met && (items < 10000 || o <= 1.5 * r) && oc <= 1.5 * rc &&
              memory / 1024.0 <= 25.0 * std::max(items, 100000) / 100000.0;
    }
    window.aCloseExecute();
    Print("window: the open less the read, the window's own work (its layout, the totals' texts, the state file)\n");
    Print("paint: the window's repaint after the open and after the change, not part of the reference\n");
    Print("goal (open within 1.5x of SQLite from 10,000 items, change within 1.5x, <= 25 MB added per 100,000 items): %s\n",
          met ? "met" : "NOT met");
    return 0;
}
