#pragma once

#include <QDate>
#include <QString>

#include <vector>

// The state duty on a claim of property, by the scale of the tax code. The scale is data with
// the date it took effect, so that a later change of the law replaces this one table.

// Over `from` rubles of the claim value: `base` rubles plus `rate` ten-thousandths of the
// excess over `from`.
struct DutyBracket {
    qint64 from;
    qint64 base;
    int rate;
};

struct DutyScale {
    QDate inForceFrom;
    std::vector<DutyBracket> brackets; // by `from`, ascending; the first from 0
    qint64 cap;                        // the duty never exceeds it
};

// The scale for claims of property valued in money, in force since 8 September 2024.
const DutyScale &PropertyClaimDutyScale();

// The duty on `claimValue` rubles, in whole rubles: 50 kopecks and more are rounded up. The
// value is taken to the kopeck, so the result is exact.
qint64 StateDuty(double claimValue, const DutyScale &scale = PropertyClaimDutyScale());

// Whether a currency text names rubles ("RUB", "руб.", "₽", "рублей", in any letter case):
// the duty is computed only for claims valued in rubles.
bool IsRubles(const QString &currency);
// The currency as a claim writes it beside an amount: "руб." for rubles however the setting
// names them, any other as it is set.
QString ClaimCurrency(const QString &currency);

// A claim valued at no more than this goes to a justice of the peace.
inline constexpr double JusticeOfThePeaceLimit = 50000;
