#pragma once

#include "uProperty.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <string_view>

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

// A stored valuation is an amount, which the program adds, when it is a finite number no
// larger than AmountLimit in magnitude. Beyond 1e15 a double's step is 0.125 or more, so
// sums could no longer be right to the kopeck; no item of a family's property is worth that
// much, so such a value is taken for a mistake, and is never printed digit by digit.
inline constexpr double AmountLimit = 1e15;
bool IsAmount(double value);
// A valuation stored as text by another tool: an amount when the whole text is a number in
// the C format ("1000", "-2.5", "1e3"), which SQLite itself turns into a number in a REAL
// column; anything else ("1 000,50", "NaN", "") is not.
std::optional<double> AmountFromText(std::string_view text);

// Shown in place of a stored valuation that is no amount: in the grids, the exports and the
// claim; the hint explains it where there is room (a cell's tooltip).
inline constexpr auto InvalidValueText = "недопустимое значение";
inline constexpr auto InvalidValueHint = "В файле записано не число или число больше 10^15. "
                                         "Значение не учитывается в суммах; введите стоимость заново.";

// Row colouring: Missing when any valuation is NULL or no amount, Equal when the husband's and the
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
    double sum = 0;  // NULL prices count as 0
    int invalid = 0; // prices that are no amount: counted as items, left out of the sum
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

// The eight totals texts. The spouse whose grid sums more owes half the difference. A sum
// that leaves out prices that are no amount says how many, and so do both payments when
// either spouse's sum does.
TotalsTexts BuildTotalsTexts(const GridTotal &first, const GridTotal &centre, const GridTotal &second,
                             const TotalsCaptions &captions, const QString &currency,
                             const QLocale &locale = QLocale());
