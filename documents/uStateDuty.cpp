/*
 * Computes the duty on a claim in integers from a table of brackets, and normalises how rubles are
 * written. StateDuty picks the last bracket the value exceeds, adds the rated excess to its base,
 * rounds once and then caps. It knows nothing of currency, so callers must ask IsRubles first.
 */
#include "documents/uStateDuty.h"

#include <algorithm>
#include <cmath>

const DutyScale &PropertyClaimDutyScale()
{
    static const DutyScale scale{QDate(2024, 9, 8),
                                 {{0, 4000, 0},
                                  {100000, 4000, 300},
                                  {300000, 10000, 250},
                                  {500000, 15000, 200},
                                  {1000000, 25000, 100},
                                  {3000000, 45000, 70},
                                  {8000000, 80000, 35},
                                  {24000000, 136000, 30},
                                  {50000000, 214000, 20},
                                  {100000000, 314000, 15}},
                                 900000};
    return scale;
}

qint64 StateDuty(double claimValue, const DutyScale &scale)
{
    // In kopecks, and the rate's share in millionths of a ruble, so that nothing is rounded
    // before the final whole ruble. Amounts stay below 10^15 rubles, well inside 64 bits.
    const qint64 kopecks = std::max<qint64>(0, std::llround(claimValue * 100));
    const DutyBracket *bracket = &scale.brackets.front();
    // Later matches overwrite earlier ones, so the brackets must ascend; a value equal to a bound
    // stays in the lower one.
    for (const DutyBracket &b : scale.brackets)
        if (kopecks > b.from * 100)
            bracket = &b;
    // Kopecks times ten-thousandths give millionths: 250000 rubles falls in the bracket from
    // 100000, 4000000000 + 15000000 * 300 = 8500000000, a duty of 8500.
    const qint64 millionths = bracket->base * 1000000 + (kopecks - bracket->from * 100) * bracket->rate;
    return std::min(scale.cap, (millionths + 500000) / 1000000);
}

QString ClaimCurrency(const QString &currency) { return IsRubles(currency) ? QStringLiteral("руб.") : currency; }

bool IsRubles(const QString &currency)
{
    const QString text = currency.trimmed();
    for (const char *name : {"RUB", "руб.", "₽", "рублей"})
        if (text.compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
