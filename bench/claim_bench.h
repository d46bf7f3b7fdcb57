#pragma once

// The claim's time per item at two sizes, for bench_word and bench_writer: the list of
// property goes into the template in one step, so the time per item should stay flat.
#include "documents/uClaim.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

using MakeClaim = std::function<void(const ClaimParties &, const QStringList &, const DocumentTarget &)>;

// Seconds for one claim of `items` property lines, written to a file; the median of `runs`.
inline double claimSeconds(const MakeClaim &make, int items, int runs, const QString &output)
{
    const ClaimParties parties{QStringLiteral("Иванов Иван Иванович"), QStringLiteral("Иванова Мария Петровна"),
                               QStringLiteral("г. Москва, ул. Ленина, д. 1"), QStringLiteral("г. Тверь, ул. Мира, д. 5")};
    QStringList lines;
    for (int i = 1; i <= items; ++i)
        lines << QStringLiteral("Предмет номер %1 стоимостью %2 RUB").arg(i).arg(i * 1000);
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        make(parties, lines, {output});
        seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

// Runs the claim at 1,000 and 10,000 items and says whether the time per item stays within
// 1.5x across that range. The template is read from the checkout's resources.
inline int claimCase(const char *suite, const MakeClaim &make, const QString &extension, int runs)
{
    QDir::setCurrent(QStringLiteral(DOLMIRA_SOURCE_DIR "/resources"));
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("claim.") + extension);
    make({}, {}, {output}); // warm-up: the office, the template and the declension library
    std::vector<double> perItem;
    for (int items : {1000, 10000}) {
        const double seconds = claimSeconds(make, items, runs, output);
        perItem.push_back(seconds / items);
        std::printf("claim through %s, %5d items: %8.3f s, %7.1f us per item\n", suite, items, seconds, perItem.back() * 1e6);
    }
    // One long description, as pasted from a deed: its time should be that of a short list.
    QElapsedTimer timer;
    timer.start();
    make({}, {QStringLiteral("Жилой дом, ").repeated(27000) + QStringLiteral(" стоимостью 1 RUB")}, {output});
    std::printf("claim through %s, one description of 300 KB: %8.3f s\n", suite, double(timer.nsecsElapsed()) / 1e9);
    const double ratio = perItem[1] / perItem[0];
    std::printf("claim time per item from 1,000 to 10,000 items: x%.2f, %s\n", ratio,
                ratio <= 1.5 ? "within 1.5x (flat)" : "NOT within 1.5x");
    return 0;
}

} // namespace bench
