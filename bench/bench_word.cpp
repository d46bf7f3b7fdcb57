// Benchmark of the Word engine: the division export's shape, three titled tables of 10,000
// rows and two columns, made through TWord call by call and written as .docx. In the same
// run the npm "docx" package builds the same document, and "zip -6" of our document.xml is
// the floor. Goal: at least 3x faster than docx, within 2x of the floor.
// Each size also times the writing of the .docx alone, the one step that uses threads.
// Usage: bench_word [rows] [runs] [ours]
//        bench_word sizes [runs] [ours]: the real cases' sizes, 20, 200 and 2,000 rows, then
//                                         the large 10,000, one after another
//        bench_word claim [runs]: the claim at 1,000 and 10,000 items, its time per item
#include "bench/claim_bench.h"

#include "office/uWord.h"
#include "office/uWordEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The export through TWord, saved as `path`. Returns the milliseconds the saving took.
double buildWithTWord(int rows, const QString &path)
{
    TWord word;
    word.Create();
    word.NewDoc();
    for (int t = 1; t <= 3; ++t) {
        word.AddParagraph(QStringLiteral("Table %1").arg(t));
        const OleObject table = word.AddTable(rows, 2);
        for (int r = 1; r <= rows; ++r) {
            table.call(QStringLiteral("Cell"), {r, 1}).toObject().object(QStringLiteral("Range"))
                .set(QStringLiteral("Text"), QStringLiteral("Item number ") + QString::number(r));
            table.call(QStringLiteral("Cell"), {r, 2}).toObject().object(QStringLiteral("Range"))
                .set(QStringLiteral("Text"), QString::number(r) + QStringLiteral(" 234,56"));
        }
    }
    QElapsedTimer timer;
    timer.start();
    word.MyWord.object(QStringLiteral("ActiveDocument")).call(QStringLiteral("SaveAs2"), {path});
    const double saving = double(timer.nsecsElapsed()) / 1e6;
    word.Close();
    return saving;
}

// One size: ours, then, unless `oursOnly`, the floor and npm docx on the same document.
void benchRows(int rows, int runs, bool oursOnly)
{
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.docx"));

    std::vector<double> oursMs, savingMs, docxMs, floorMs, docxProcessMs;
    long memory = 0;
    for (int run = 0; run < runs; ++run) {
        const long before = residentKiB();
        QElapsedTimer timer;
        timer.start();
        savingMs.push_back(buildWithTWord(rows, ours));
        oursMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        memory = std::max(memory, residentKiB() - before);
    }

    if (oursOnly) {
        std::printf("%5d rows: ours %.1f ms, of which the .docx written %.2f ms\n", rows, median(oursMs), median(savingMs));
        return;
    }
    // The floor: zip -6 of our document.xml.
    QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"), ours,
                                                 QStringLiteral("word/document.xml"), QStringLiteral("-d"), dir.path()});
    const QString xml = dir.filePath(QStringLiteral("word/document.xml"));
    const qint64 xmlSize = QFileInfo(xml).size();
    for (int run = 0; run < runs; ++run) {
        QFile::remove(dir.filePath(QStringLiteral("floor.zip")));
        QElapsedTimer timer;
        timer.start();
        QProcess::execute(QStringLiteral("zip"), {QStringLiteral("-6"), QStringLiteral("-q"),
                                                   dir.filePath(QStringLiteral("floor.zip")), xml});
        floorMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    // The npm docx package, with its node_modules in .deps/node.
    const QString modules = QStringLiteral(DOLMIRA_SOURCE_DIR "/.deps/node/node_modules");
    const QString script = QStringLiteral(DOLMIRA_SOURCE_DIR "/bench/docx_bench.js");
    bool haveDocx = QFileInfo::exists(modules + QStringLiteral("/docx"));
    if (!haveDocx)
        std::fprintf(stderr, "the npm docx package is not fetched (scripts/setup.sh --bench): measuring without it\n");
    for (int run = 0; run < runs && haveDocx; ++run) {
        QProcess node;
        QElapsedTimer timer;
        timer.start();
        node.start(QStringLiteral("node"), {script, modules, QString::number(rows), dir.filePath(QStringLiteral("docx.docx"))});
        if (!node.waitForFinished(600000) || node.exitCode() != 0) {
            std::fprintf(stderr, "docx failed: %s\n", node.readAllStandardError().constData());
            haveDocx = false;
            break;
        }
        docxProcessMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        docxMs.push_back(node.readAllStandardOutput().trimmed().toDouble());
    }
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);

    const double o = median(oursMs), f = median(floorMs);
    std::printf("document: 3 tables x %d rows x 2 columns; document.xml %.1f MB; ours.docx %.1f KB, "
                "floor.zip %.1f KB\n",
                rows, double(xmlSize) / 1e6, double(QFileInfo(ours).size()) / 1e3,
                double(QFileInfo(dir.filePath(QStringLiteral("floor.zip"))).size()) / 1e3);
    std::printf("ours (TWord call by call, then .docx written): %8.1f ms, memory added %.1f MB\n", o, double(memory) / 1024);
    std::printf("  of which the .docx written:                   %8.2f ms\n", median(savingMs));
    std::printf("floor (zip -6 of the same document.xml):       %8.1f ms\n", f);
    if (haveDocx)
        std::printf("npm docx (build and pack; with node start-up): %8.1f ms (%.1f ms), peak memory %.1f MB\n",
                    median(docxMs), median(docxProcessMs), double(children.ru_maxrss) / 1024);
    else
        std::printf("npm docx: not available (run scripts/setup.sh)\n");
    const bool met = haveDocx && median(docxMs) >= 3 * o && o <= 2 * f;
    std::printf("ratios: docx / ours x%.1f (goal >= 3), ours / floor x%.2f (goal <= 2)\n",
                haveDocx ? median(docxMs) / o : 0.0, o / f);
    std::printf("goal (3x faster than docx, within 2x of zip -6): %s\n", met ? "met" : "NOT met");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    WordEngine::Register();
    const auto number = [&](int at, int otherwise) {
        return argc > at ? std::max(1, QString::fromLocal8Bit(argv[at]).toInt()) : otherwise;
    };
    if (argc > 1 && QByteArray(argv[1]) == "claim")
        return bench::claimCase("Word", [](const ClaimParties &parties, const QStringList &lines, const DocumentTarget &target) { CreateClaimInWord(parties, lines, target); }, QStringLiteral("docx"), number(2, 3));
    if (argc > 1 && QByteArray(argv[1]) == "sizes") {
        // "ours" as a third argument times only the engine.
        const bool oursOnly = argc > 3 && QByteArray(argv[3]) == "ours";
        for (const int rows : {20, 200, 2000, 10000}) {
            benchRows(rows, number(2, 5), oursOnly);
            if (!oursOnly)
                std::printf("\n");
        }
        return 0;
    }
    // "ours" as a third argument times only the engine (for profiling).
    benchRows(number(1, 10000), number(2, 5), argc > 3 && QByteArray(argv[3]) == "ours");
    return 0;
}
