// Benchmark of the Writer layer: the division export for a number of rows (1,000 by default,
// in three headed tables of two columns) made by the export's own code through TOOWriter on a
// headless office, and in the same run python3-uno (bench/writer_bench.py) on the same office
// making the calls cell by cell, and with one setDataArray call a table. Goal: at least 5 times
// faster than python3-uno cell by cell, and no slower than python3-uno with the bulk call.
// Usage: bench_writer [rows] [runs]
//        bench_writer claim [runs]: the claim at 1,000 and 10,000 items, its time per item
#include "bench/claim_bench.h"

#include "config/uErrors.h"
#include "documents/uDivisionExport.h"
#include "office/uOpenOffice.h"
#include "tests/testlib/headlessoffice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <QString>

#include <cstdio>
#include <vector>

namespace {

// Prints in C notation whatever the locale (QString::asprintf does not follow the C library's).
template <typename... Args>
void Print(const char *format, Args... args)
{
    std::fputs(QString::asprintf(format, args...).toUtf8().constData(), stdout);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The export as the division export makes it: its own code on a new document.
double ours(int rows)
{
    const int counts[] = {rows * 2 / 5, rows * 2 / 5, rows - 2 * (rows * 2 / 5)};
    QList<DivisionSection> sections;
    for (int k = 0; k < 3; ++k) {
        DocumentTable table{{QStringLiteral("Наименование"), QStringLiteral("Стоимость")}, {}};
        for (int r = 1; r <= counts[k]; ++r)
            table.rows.append({QStringLiteral("Предмет %1").arg(r), QStringLiteral("%1,00").arg(r * 1000)});
        sections.append({QStringLiteral("Раздел %1").arg(k + 1), table});
    }
    QElapsedTimer timer;
    timer.start();
    TOOWriter writer;
    writer.SetConnect(true);
    if (!writer.Connect())
        throw DolmiraError(QStringLiteral("no office"));
    writer.OpenDocument({}, {}, ommNever);
    FillDivisionInWriter(writer, sections);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    writer.CloseDocument();
    return seconds;
}

double python(const QString &connection, int rows, bool bulk)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(DOLMIRA_SOURCE_DIR "/bench/writer_bench.py"), connection, QString::number(rows),
                   bulk ? QStringLiteral("bulk") : QStringLiteral("cells")});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        throw DolmiraError(QStringLiteral("python3-uno failed: ") + QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed().toDouble();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
    const int runs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 3;
    HeadlessOffice office;
    if (!office.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(office.error));
        return 1;
    }
    // A hidden document keeps the office running between the runs.
    TOOWriter anchor;
    anchor.SetConnect(true);
    anchor.OpenDocument({}, {oomHidden}, ommNever);
    try {
        if (argc > 1 && QByteArray(argv[1]) == "claim")
            return bench::claimCase("Writer", [](const ClaimParties &parties, const QStringList &lines, const DocumentTarget &target) { CreateClaimInWriter(parties, lines, target); }, QStringLiteral("odt"), argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 3);
        std::vector<double> a, b, c;
        for (int i = 0; i < runs; ++i) {
            a.push_back(ours(rows));
            b.push_back(python(office.connection, rows, false));
            c.push_back(python(office.connection, rows, true));
            Print("run %d: TOOWriter %.3f s, python3-uno cell by cell %.3f s, bulk %.3f s\n", i + 1, a.back(),
                        b.back(), c.back());
        }
        const double mine = median(a), cells = median(b), bulk = median(c);
        Print("%d rows, median of %d runs: TOOWriter %.3f s; python3-uno cell by cell %.3f s (%.1fx), "
                    "bulk %.3f s (%.2fx)\n",
                    rows, runs, mine, cells, cells / mine, bulk, bulk / mine);
        Print("goal (5x python3-uno cell by cell, no slower than its bulk call): %s\n",
                    cells / mine >= 5 && mine <= bulk ? "met" : "NOT met");
    } catch (const DolmiraError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
