#pragma once

#include "uProperty.h"

#include <QLocale>
#include <QString>

#include <optional>

// Division variant: whose wishes decide the division shown.
enum DivisionVariant { FirstPartWish = 0, SecondPartWish = 1 };
// Price basis: which valuation the board shows as Price.
enum PriceBasis { ByFirstPart = 0, BySecondPart = 1, ByExpert = 2 };

struct BoardQueries {
    QString first;  // first grid: the husband's part
    QString centre; // items for which either wish is unset
    QString second; // second grid: the wife's part
};

BoardQueries BuildBoardQueries(int variant, int priceBasis);

// The wish column that the variant decides by.
QString AllocationColumn(int variant);

// Whether a grid takes a row dragged from `source`: only from one of the other two grids.
bool AcceptsDrop(Grid target, Grid source);
// The allocation code a drop on `target` stores: 1, 2, or NULL for the centre grid.
std::optional<int> AllocationFor(Grid target);

// Row colouring: Missing when any valuation is NULL, Equal when the husband's and the
// wife's valuations are exactly equal, otherwise Plain. The agreed valuation only counts
// for Missing.
enum class RowShade { Plain, Missing, Equal };
RowShade ShadeOf(const PropertyItem &item);

// Sums and payments as shown in the totals: rounded to 15 significant digits, no grouping,
// the locale's decimal separator, E notation outside [1e-5, 1e15).
QString NumberText(double value, const QLocale &locale = QLocale());
// A valuation as the user reads and types it: up to 15 significant digits, no grouping.
QString PlainNumberText(double value, const QLocale &locale = QLocale());
// Grid cells: thousands grouped, two decimals.
QString GridNumberText(double value, const QLocale &locale = QLocale());

struct GridTotal {
    int count = 0;
    double sum = 0; // NULL prices count as 0
};

struct TotalsTexts {
    QString countFirst, priceFirst;
    QString countCentre, priceCentre;
    QString countSecond, priceSecond;
    QString surchargeFirst, surchargeSecond;
};

struct TotalsCaptions {
    QString propertyCount;   // "Количество имущества (шт):"
    QString propertyPrice;   // "Стоимость имущества"
    QString surchargeFirst;  // what the husband pays the wife
    QString surchargeSecond; // what the wife pays the husband
};

// The eight totals texts. The spouse whose grid sums more owes half the difference.
TotalsTexts BuildTotalsTexts(const GridTotal &first, const GridTotal &centre, const GridTotal &second,
                             const TotalsCaptions &captions, const QString &currency,
                             const QLocale &locale = QLocale());
