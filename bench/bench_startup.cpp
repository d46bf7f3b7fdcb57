// Measures the start-up: the time from starting the program to its first shown main window,
// against a minimal Qt Widgets program showing one window (startup_minimal: Qt's "hello
// world" label), all on Qt's offscreen platform with settings in a throw-away folder. Each
// program writes the moment its window was shown on the monotonic clock; the runs alternate,
// and the medians are compared. An empty window, which never loads a font (some 10 ms of any
// window with text), is shown for reference.
//
//   build/bin/bench_startup [runs]      (10 runs of each by default)

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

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

// Milliseconds from the start of `program` to the moment it reports its window shown, or -1.
double startupMs(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 started = nowNs();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n'))
        if (line.startsWith("shown "))
            return (line.mid(6).toLongLong() - started) / 1e6;
    return -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const QString folder = QCoreApplication::applicationDirPath();
    const QString minimal = folder + QStringLiteral("/startup_minimal"), dolmira = folder + QStringLiteral("/dolmira");

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("DOLMIRA_STARTUP_PROBE"), QStringLiteral("1"));

    struct Program {
        const char *name;
        QString path;
        QStringList arguments;
        std::vector<double> ms;
    };
    Program programs[] = {{"empty window (reference)", minimal, {QStringLiteral("--bare")}, {}},
                          {"minimal Qt Widgets program", minimal, {}, {}},
                          {"dolmira", dolmira, {}, {}}};
    // One run of each first, so that all start with their files in the page cache.
    for (Program &program : programs)
        if (startupMs(program.path, program.arguments, environment) < 0) {
            Print("%s did not report its window\n", qPrintable(program.path));
            return 1;
        }
    for (int run = 0; run < runs; ++run)
        for (Program &program : programs)
            program.ms.push_back(startupMs(program.path, program.arguments, environment));
    Print("%-28s | %10s | %10s | %10s\n", "program", "median ms", "fastest ms", "slowest ms");
    for (const Program &program : programs)
        Print("%-28s | %10.1f | %10.1f | %10.1f\n", program.name, median(program.ms),
              *std::min_element(program.ms.begin(), program.ms.end()), *std::max_element(program.ms.begin(), program.ms.end()));
    const double o = median(programs[2].ms), m = median(programs[1].ms);
    Print("ratio to the minimal program: x%.2f (median of %d runs each, in turns)\n", o / m, runs);
    Print("goal (start-up within 1.25x of the minimal program): %s\n", o <= 1.25 * m ? "met" : "NOT met");
    return 0;
}
