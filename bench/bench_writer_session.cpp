// A claim through Writer as the window makes it, in one session: the office started ahead
// when the window is shown (the first claim is asked for at once, so it waits for the rest of
// the office's start), then the claims made on that office. Against LibreOffice's own cold
// conversion of the same claim (`soffice --headless --convert-to odt`, a fresh profile each
// time). Prints each run and the medians and, last, "met" when the second claim takes at most
// a second and the first at most the cold conversion's time + 0.5 s; else "NOT met".
// Usage: bench_writer_session [runs]   (default 3)
#include "config/uConfig.h"
#include "config/uErrors.h"
#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "documents/uClaim.h"
#include "office/uUnoServer.h"
#include "office/uWordEngine.h"
#include "tests/testlib/calculation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double secondsOf(const QElapsedTimer &timer) { return double(timer.nsecsElapsed()) / 1e9; }

// A claim to be shown, as the window's command makes it: without windows to show it in, the
// office stores it as .odt in the documents folder, and the window says so.
void ShownClaimInWriter(const ClaimCase &claim)
{
    try {
        CreateClaimInWriter(claim, {});
    } catch (const DocumentNotShown &) {
    }
}

// LibreOffice's own start and conversion of `document` to .odt on a fresh profile; seconds,
// or a negative number when it failed.
double ColdConversion(const QString &document, const QString &folder)
{
    QTemporaryDir profile;
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(QUrl::FullyEncoded),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("odt"), QStringLiteral("--outdir"),
                  folder, document});
    if (!office.waitForFinished(120000) || office.exitCode() != 0) {
        office.kill();
        office.waitForFinished(5000);
        std::fprintf(stderr, "soffice --convert-to failed: %s\n", office.readAll().constData());
        return -1;
    }
    const double seconds = secondsOf(timer);
    return QFileInfo::exists(folder + u'/' + QFileInfo(document).completeBaseName() + QStringLiteral(".odt")) ? seconds : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    // The run's settings and documents folder are its own, never the user's; the office has
    // no display to show windows on.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toLocal8Bit());
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv(UnoServer::ConnectionVariable);
    QCoreApplication app(argc, argv);
    RegisterInterfaceTexts();
    WordEngine::Register();
    WordEngine::setOpener([](const QString &) { return true; });
    UnoServer::Register();
    // As the window's program does.
    UnoServer::KeepOfficeForSession();
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    // The claim template of the checkout.
    QDir::setCurrent(QStringLiteral(DOLMIRA_SOURCE_DIR "/resources"));

    const QString calculation = home.filePath(QStringLiteral("case.dop"));
    testlib::makeCalculation(calculation,
                             {{QStringLiteral("Квартира"), 1, 2, 5000000.0, 4800000.0, {}},
                              {QStringLiteral("Автомобиль"), 2, 1, 800000.0, 750000.0, {}},
                              {QStringLiteral("Гараж"), 1, {}, 300000.0, {}, {}}},
                             QStringLiteral("Иванов Иван Иванович"), QStringLiteral("Иванова Мария Петровна"));
    TconDm dm;
    TBoard board(dm);
    if (!board.Open(calculation, TBoard::Access::ReadOnly)) {
        std::fprintf(stderr, "the calculation cannot be opened\n");
        return 1;
    }
    board.Show(DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart);
    const ClaimCase claim = ClaimCaseOf(board, dm.readCaseDetails(), Settings.Currency);

    // The same claim as a .docx, for LibreOffice to convert.
    const QString document = home.filePath(QStringLiteral("claim.docx"));
    CreateClaimInWord(claim, {document});

    std::vector<double> cold, first, second, third;
    Print("%-5s %12s %12s %12s %12s\n", "run", "cold conv.", "1st claim", "2nd claim", "3rd claim");
    for (int run = 1; run <= runs; ++run) {
        const QString converted = home.filePath(QStringLiteral("converted-%1").arg(run));
        QDir().mkpath(converted);
        const double conversion = ColdConversion(document, converted);
        if (conversion < 0)
            return 1;
        cold.push_back(conversion);
        try {
            QElapsedTimer timer;
            timer.start();
            // The window shows, its office starts ahead, and the user asks for a claim at once.
            UnoServer::StartOfficeAhead();
            ShownClaimInWriter(claim);
            first.push_back(secondsOf(timer));
            timer.restart();
            ShownClaimInWriter(claim);
            second.push_back(secondsOf(timer));
            timer.restart();
            ShownClaimInWriter(claim);
            third.push_back(secondsOf(timer));
        } catch (const DolmiraError &e) {
            std::fprintf(stderr, "the claim failed: %s\n", qPrintable(e.message()));
            UnoServer::Shutdown();
            return 1;
        }
        // The session ends, and its office with it.
        UnoServer::Shutdown();
        Print("%-5d %10.2f s %10.2f s %10.2f s %10.2f s\n", run, cold.back(), first.back(), second.back(), third.back());
    }
    const double coldMedian = median(cold), firstMedian = median(first), secondMedian = median(second);
    Print("median %9.2f s %10.2f s %10.2f s %10.2f s\n", coldMedian, firstMedian, median(second), median(third));
    Print("first claim: %.2f s, %+.2f s against the cold conversion (goal: at most +0.50 s)\n", firstMedian,
          firstMedian - coldMedian);
    Print("second claim: %.2f s, x%.2f of the cold conversion (goal: at most 1.00 s)\n", secondMedian,
          secondMedian / coldMedian);
    const bool met = firstMedian <= coldMedian + 0.5 && secondMedian <= 1.0;
    Print("%s\n", met ? "met" : "NOT met");
    return 0;
}
