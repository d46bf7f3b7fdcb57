// The Writer documents as the command line makes them: `dolmira --claim CASE -o OUT.odt --suite
// writer` and `dolmira --export-division CASE -o OUT.odt --suite writer`, run in this process
// through the command line's own entry point on calculation files of 1,000, 10,000 and 100,000
// items, on one headless office started beforehand (its start is not timed). Prints a table
// and, last, "met" when the time per item at 10,000 items is within 1.5x of that at 1,000 for
// both commands and the 100,000-item runs finish; else "NOT met". Then a case of ten items one
// of which has a description of 300,000 characters (other tools store descriptions longer than
// the editor takes): it must take each command no more than 3x its time on the same case with
// short descriptions plus one second per 100,000 characters.
// Usage: bench_writer_commands [claim|export] [items...] [long]
//   (default: both commands, 1000 10000 100000 and the long description; `long` alone runs
//   only the long description)
#include "app/uCommandLine.h"
#include "config/uLocalization.h"
#include "office/uOpenOffice.h"
#include "office/uWordEngine.h"
#include "tests/testlib/calculation.h"
#include "tests/testlib/headlessoffice.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

// Prints in C notation whatever the locale (QString::asprintf does not follow the C library's).
template <typename... Args>
void Print(const char *format, Args... args)
{
    std::fputs(QString::asprintf(format, args...).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Characters of the long description.
constexpr int LongDescription = 300000;

// A text of words, `size` characters long.
QString longText(int size)
{
    QString text;
    text.reserve(size + 16);
    for (int i = 1; text.size() < size; ++i)
        text += QStringLiteral("слово%1 ").arg(i);
    text.truncate(size);
    return text;
}

// A calculation of `count` items: descriptions of a few words, all three valuations, and
// wishes that put about a third in each section. With `longFirst`, the first item's
// description is that many characters long.
QString makeCase(const QString &folder, int count, int longFirst = 0)
{
    const QString path = folder + QStringLiteral("/case-%1-%2.dop").arg(count).arg(longFirst);
    testlib::makeCalculation(path, {}, QStringLiteral("Иванов Иван Иванович"), QStringLiteral("Иванова Мария Петровна"));
    QStringList statements{QStringLiteral("BEGIN")};
    statements.reserve(count + 2);
    for (int i = 1; i <= count; ++i) {
        const QString wish = i % 3 == 0 ? QStringLiteral("NULL") : QString::number(i % 3);
        const QString description = i == 1 && longFirst > 0 ? longText(longFirst)
                                                            : QStringLiteral("Предмет домашней обстановки № %1").arg(i);
        statements << QStringLiteral("INSERT INTO property VALUES ('%1', '%2', %3, %4, "
                                     "%5, %6, %7)")
                          .arg(QStringLiteral("00000000-0000-0000-0000-%1").arg(i, 12, 10, QLatin1Char('0')))
                          .arg(description)
                          .arg(wish, wish)
                          .arg(i * 1000)
                          .arg(i * 1100)
                          .arg(i * 1050);
    }
    statements << QStringLiteral("COMMIT");
    testlib::execSql(path, statements);
    return path;
}

// Runs the command line with these arguments; its standard error goes to `log`, which is
// shown when the run fails. Seconds, or a negative number for a failed run.
double timed(const QStringList &arguments, const QString &log)
{
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int file = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    QElapsedTimer timer;
    timer.start();
    const int status = CommandLine::Run(arguments);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    if (status == 0)
        return seconds;
    QFile text(log);
    text.open(QIODevice::ReadOnly);
    std::fprintf(stderr, "dolmira %s: exit status %d\n%s", qPrintable(arguments.join(u' ')), status,
                 text.readAll().constData());
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    // The run's settings are its own: the defaults, never the user's.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    RegisterInterfaceTexts();
    WordEngine::Register();
    std::vector<int> sizes;
    bool run[2] = {true, true}; // the claim, the export
    bool longRun = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "long")
            longRun = true;
        else if (argument == "claim" || argument == "export")
            run[argument == "claim" ? 1 : 0] = false;
        else
            sizes.push_back(std::max(1, QString::fromLocal8Bit(argv[i]).toInt()));
    }
    const bool onlyLong = longRun && sizes.empty();
    if (sizes.empty() && !onlyLong) {
        sizes = {1000, 10000, 100000};
        longRun = true;
    }
    // The claim template of the checkout.
    QDir::setCurrent(QStringLiteral(DOLMIRA_SOURCE_DIR "/resources"));

    HeadlessOffice office;
    if (!office.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(office.error));
        return 1;
    }
    // A hidden document keeps the office running between the runs: a run closes its own
    // document, and the office ends with its last one.
    TOOWriter anchor;
    anchor.SetConnect(true);
    anchor.OpenDocument({}, {oomHidden}, ommNever);

    const QString log = home.filePath(QStringLiteral("stderr.txt"));
    const QString warmCase = makeCase(home.path(), 10);
    timed({QStringLiteral("--claim"), warmCase, QStringLiteral("-o"), home.filePath(QStringLiteral("warm.odt")),
           QStringLiteral("--suite"), QStringLiteral("writer")},
          log);
    QFile::remove(warmCase);

    struct Command {
        const char *name;
        const char *option;
    };
    const Command commands[] = {{"claim", "--claim"}, {"export", "--export-division"}};
    std::map<std::pair<int, int>, double> perItem; // (command, items) -> seconds per item
    bool finished = true;
    // Runs command `c` on the calculation and prints its row; seconds, negative when it failed.
    const auto measure = [&](int c, const QString &calculation, const QString &label, int items) {
        const QString output = home.filePath(QStringLiteral("%1-%2.odt").arg(QLatin1String(commands[c].name), label));
        const double seconds = timed({QLatin1String(commands[c].option), calculation, QStringLiteral("-o"), output,
                                      QStringLiteral("--suite"), QStringLiteral("writer")},
                                     log);
        if (seconds < 0) {
            finished = false;
            Print("%-8s %8s %10s\n", commands[c].name, qPrintable(label), "failed");
            return seconds;
        }
        Print("%-8s %8s %10.2f %12.1f %10lld\n", commands[c].name, qPrintable(label), seconds, seconds / items * 1e6,
              qint64(QFileInfo(output).size() / 1024));
        QFile::remove(output);
        return seconds;
    };
    Print("%-8s %8s %10s %12s %10s\n", "command", "items", "seconds", "us per item", "KB");
    for (int items : sizes) {
        const QString calculation = makeCase(home.path(), items);
        for (int c = 0; c < 2; ++c) {
            if (!run[c])
                continue;
            const double seconds = measure(c, calculation, QString::number(items), items);
            if (seconds >= 0)
                perItem[{c, items}] = seconds / items;
        }
        QFile::remove(calculation);
    }
    // Ten items, one with the long description, against the same ten with short ones.
    bool longMet = true;
    if (longRun) {
        const QString shortCase = makeCase(home.path(), 10);
        const QString longCase = makeCase(home.path(), 10, LongDescription);
        for (int c = 0; c < 2; ++c) {
            if (!run[c])
                continue;
            const double plain = measure(c, shortCase, QStringLiteral("10"), 10);
            const double lengthy = measure(c, longCase, QStringLiteral("10+long"), 10);
            const double allowed = 3 * plain + LongDescription / 100000.0;
            Print("%s: a description of %d characters takes %.2f s, allowed %.2f s\n", commands[c].name,
                  LongDescription, lengthy, allowed);
            longMet = longMet && plain >= 0 && lengthy >= 0 && lengthy <= allowed;
        }
        QFile::remove(shortCase);
        QFile::remove(longCase);
    }
    anchor.CloseDocument();

    if (onlyLong) {
        Print("goal: a long description within 3x the short case's time plus 1 s per 100,000 characters\n");
        Print("%s\n", longMet ? "met" : "NOT met");
        return 0;
    }
    bool met = finished && longMet;
    for (int c = 0; c < 2; ++c) {
        const auto small = perItem.find({c, 1000}), large = perItem.find({c, 10000});
        if (small == perItem.end() || large == perItem.end()) {
            met = false;
            continue;
        }
        const double ratio = large->second / small->second;
        Print("%s: time per item at 10,000 items is x%.2f of that at 1,000\n", commands[c].name, ratio);
        met = met && ratio <= 1.5;
    }
    met = met && perItem.count({0, 100000}) && perItem.count({1, 100000});
    Print("goal: the time per item at 10,000 items within 1.5x of that at 1,000 for both, 100,000 finishing, and a "
          "long description within 3x the short case's time plus 1 s per 100,000 characters\n");
    Print("%s\n", met ? "met" : "NOT met");
    return 0;
}
