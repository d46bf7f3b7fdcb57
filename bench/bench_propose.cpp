// The proposed division's time on random cases: 10, 20, 40, 100 and 1,000 disputed items
// valued from 10 000 to 20 000 000 roubles with kopecks. At 20 items the answer is checked
// against every division. The goal: exact at 40 items within one second.
#include "data/uProposal.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

// Prints in C notation whatever the locale (QString::asprintf does not follow the C library's).
template <typename... Args>
void Print(const char *format, Args... args)
{
    std::fputs(QString::asprintf(format, args...).toUtf8().constData(), stdout);
}

// Each party wants every item for itself, so all are disputed. The upper bound is exclusive:
// 1000000 to 1999999999 kopecks.
std::vector<ProposalItem> randomCase(int count, QRandomGenerator &random)
{
    std::vector<ProposalItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back({i, {}, qint64(random.bounded(1000000, 2000000000)), Wish::ToFirstPart, Wish::ToSecondPart});
    return items;
}

// Finds the smallest difference by brute force: each bit of `mask` puts one item on one side or
// the other. Values 3 and 5 give 8, 2, 2 and 8, so 2. The work doubles with each item, which is
// why only the 20-item case (1,048,576 masks) uses it.
qint64 byTrying(const std::vector<ProposalItem> &items)
{
    qint64 best = -1;
    for (std::uint64_t mask = 0; mask < (std::uint64_t(1) << items.size()); ++mask) {
        qint64 d = 0;
        for (size_t k = 0; k < items.size(); ++k)
            d += (mask >> k) & 1 ? *items[k].kopecks : -*items[k].kopecks;
        if (best < 0 || std::llabs(d) < best)
            best = std::llabs(d);
    }
    return best;
}

} // namespace

int main()
{
    QRandomGenerator random(20261214);
    Print("%8s %10s %10s %16s %s\n", "items", "median ms", "worst ms", "payment", "proven optimal");
    bool met = true;
    for (int count : {10, 20, 40, 100, 1000}) {
        std::vector<double> times;
        bool optimal = true;
        qint64 payment = 0;
        for (int run = 0; run < 5; ++run) {
            const std::vector<ProposalItem> items = randomCase(count, random);
            QElapsedTimer timer;
            timer.start();
            const Proposal proposal = ProposeDivision(items, DivisionVariant::FirstPartWish);
            // The clock is read before the brute-force check, which must not count as solving
            // time.
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
            optimal = optimal && proposal.optimal;
            payment = std::llabs(proposal.difference);
            if (count == 20 && std::llabs(proposal.difference) != byTrying(items)) {
                Print("at 20 items the answer differs from every division tried\n");
                met = false;
            }
        }
        std::sort(times.begin(), times.end());
        // The payment is half the difference, and that of the last run only: a difference of 12345
        // kopecks prints 61.72, since 12345 / 200 is 61 and 6172 % 100 is 72.
        Print("%8d %10.1f %10.1f %13lld.%02lld %s\n", count, times[times.size() / 2], times.back(),
                    payment / 200, (payment / 2) % 100, optimal ? "yes" : "no");
        // Judged by the slowest of the five runs, and each of them must be proven optimal.
        if (count == 40 && (!optimal || times.back() > 1000))
            met = false;
    }
    Print("goal (exact at 40 items within 1 s): %s\n", met ? "met" : "NOT met");
    return 0;
}
