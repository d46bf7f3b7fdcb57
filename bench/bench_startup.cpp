// Measures the start-up: the time from starting the program to its first shown main window,
// against a minimal Qt Widgets program showing one window (startup_minimal: Qt's "hello
// world" label), all on Qt's offscreen platform with settings in a throw-away folder. The
// program starts as it does every day after the first: its settings file is there, so the
// one-time settings dialog of a first start is not part of it. Each program writes the moment
// its window was shown on the monotonic clock. For reference: an empty window, which never
// loads a font, and a main window like the program's first one built by Qt alone
// (startup_window: its menus, welcome and status bar, without the program's settings, texts
// and commands), whose ratio is what the window's design costs by itself.
//
// The verdict must not follow the load of a shared machine from run to run: all programs run
// on the one processor the benchmark starts on, so that they meet the same neighbours; the
// first rounds only warm the page cache and are discarded; then each round starts every
// program once, in an order that rotates from round to round, and the round's ratio compares
// the program with the minimal program started moments apart. The ratio reported is the
// median of the rounds' ratios, with the middle half of them beside it. Each program also
// tells the shared libraries it had loaded when its window was painted; the program's
// libraries beyond the minimal program's are named.
//
//   build/bin/bench_startup [rounds]      (100 rounds by default, after 5 discarded)

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <sched.h>

namespace {

// Prints in C notation whatever the locale (QString::asprintf does not follow the C library's).
template <typename... Args>
void Print(const char *format, Args... args)
{
    std::fputs(QString::asprintf(format, args...).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Milliseconds from the start of `program` to the moment it reports its window shown, or -1;
// `libraries` receives the shared libraries it had loaded by then.
double startupMs(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                 QStringList &libraries)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 started = nowNs();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    double ms = -1;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("shown "))
            ms = (line.mid(6).toLongLong() - started) / 1e6;
        else if (line.startsWith("loaded"))
            libraries = QString::fromLocal8Bit(line.mid(6)).split(u' ', Qt::SkipEmptyParts);
    }
    return ms;
}

// The value below which `share` of the values lie (0.5: the median).
double quantile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const double at = share * double(values.size() - 1);
    const size_t below = size_t(at);
    const double above = at - double(below);
    return below + 1 < values.size() ? values[below] * (1 - above) + values[below + 1] * above : values[below];
}

double median(const std::vector<double> &values) { return quantile(values, 0.5); }

// The load of the machine over the last minute, as the kernel reports it.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readLine()).section(u' ', 0, 2) : QStringLiteral("?");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    constexpr int WarmUpRounds = 5;
    const QString folder = QCoreApplication::applicationDirPath();
    const QString minimal = folder + QStringLiteral("/startup_minimal"), dolmira = folder + QStringLiteral("/dolmira");

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("DOLMIRA_STARTUP_PROBE"), QStringLiteral("1"));
    // The settings a first start leaves: the built-in language and currency.
    QDir().mkpath(home.filePath(QStringLiteral("config/Dolmira")));
    QFile settings(home.filePath(QStringLiteral("config/Dolmira/dolmira.ini")));
    if (!settings.open(QIODevice::WriteOnly) || settings.write("[system]\r\nLanguage=English\r\nCurrency=USD\r\n") < 0) {
        Print("cannot write %s\n", qPrintable(settings.fileName()));
        return 1;
    }
    settings.close();

    // The programs share the processor the benchmark runs on (they inherit its affinity).
    const int processor = sched_getcpu();
    if (processor >= 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0)
            Print("cannot keep to processor %d: the programs run where the system puts them\n", processor);
    }

    struct Program {
        const char *name;
        QString path;
        QStringList arguments;
        std::vector<double> ms;
        QStringList libraries;
    };
    Program programs[] = {{"empty window (reference)", minimal, {QStringLiteral("--bare")}, {}, {}},
                          {"minimal Qt Widgets program", minimal, {}, {}, {}},
                          {"dolmira", dolmira, {}, {}, {}},
                          {"its window by Qt (reference)", folder + QStringLiteral("/startup_window"), {}, {}, {}}};
    constexpr size_t Count = std::size(programs);
    const QString loadBefore = loadAverage();
    std::vector<double> ratios, windowRatios;
    for (int round = 0; round < WarmUpRounds + rounds; ++round) {
        double ms[Count];
        for (size_t k = 0; k < Count; ++k) {
            const size_t i = (k + size_t(round)) % Count;
            ms[i] = startupMs(programs[i].path, programs[i].arguments, environment, programs[i].libraries);
            if (ms[i] < 0) {
                Print("%s did not report its window\n", qPrintable(programs[i].path));
                return 1;
            }
        }
        if (round < WarmUpRounds)
            continue;
        for (size_t i = 0; i < Count; ++i)
            programs[i].ms.push_back(ms[i]);
        ratios.push_back(ms[2] / ms[1]);
        windowRatios.push_back(ms[3] / ms[1]);
    }
    Print("load average (1, 5, 15 min): %s before, %s after; all programs on processor %d\n", qPrintable(loadBefore),
          qPrintable(loadAverage()), processor);
    Print("%-28s | %10s | %10s | %10s | %10s | %9s\n", "program", "median ms", "fastest ms", "quartiles", "slowest ms",
          "libraries");
    for (const Program &program : programs)
        Print("%-28s | %10.1f | %10.1f | %4.1f-%5.1f | %10.1f | %9d\n", program.name, median(program.ms),
              *std::min_element(program.ms.begin(), program.ms.end()), quantile(program.ms, 0.25), quantile(program.ms, 0.75),
              *std::max_element(program.ms.begin(), program.ms.end()), int(program.libraries.size()));
    QStringList beyond;
    const QSet<QString> minimalLibraries(programs[1].libraries.begin(), programs[1].libraries.end());
    for (const QString &library : std::as_const(programs[2].libraries))
        if (!minimalLibraries.contains(library))
            beyond << library;
    Print("libraries beyond the minimal program's: %s\n", beyond.isEmpty() ? "none" : qPrintable(beyond.join(u' ')));
    const double ratio = median(ratios);
    Print("ratio to the minimal program: x%.2f (median of %d rounds' ratios, middle half x%.2f-x%.2f; ratio of medians x%.2f)\n",
          ratio, rounds, quantile(ratios, 0.25), quantile(ratios, 0.75), median(programs[2].ms) / median(programs[1].ms));
    Print("its window built by Qt alone: x%.2f (middle half x%.2f-x%.2f)\n", median(windowRatios),
          quantile(windowRatios, 0.25), quantile(windowRatios, 0.75));
    Print("goal (start-up within 1.25x of the minimal program): %s\n", ratio <= 1.25 ? "met" : "NOT met");
    return 0;
}
