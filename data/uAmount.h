#pragma once

#include <QLocale>
#include <QString>

#include <optional>
#include <string_view>

// Amounts: which stored valuations the program adds, and how amounts are written for the user.

// A stored valuation is an amount, which the program adds, when it is a finite number no
// larger than AmountLimit in magnitude: the largest amount held to the kopeck. Amounts and
// sums are written with 15 significant digits, which below 10^13 reach the kopeck, and sums
// are added without losing kopecks on the way (AmountSum). No item of a family's property is
// worth more, so a larger value is taken for a mistake, and is never printed digit by digit.
inline constexpr double AmountLimit = 9'999'999'999'999.99;
bool IsAmount(double value);

// A sum of amounts, added with the rounding error of each addition carried along, so that
// however many amounts it adds the sum is the stored values' sum rounded once: every sum up
// to AmountLimit is right to the kopeck.
class AmountSum {
public:
    void add(double amount);
    double value() const { return m_sum + m_carry; }

private:
    double m_sum = 0;
    double m_carry = 0;
};

// A valuation stored as text by another tool: an amount when the whole text is a number in
// the C format ("1000", "-2.5", "1e3"), which SQLite itself turns into a number in a REAL
// column; anything else ("1 000,50", "NaN", "") is not.
std::optional<double> AmountFromText(std::string_view text);

// Shown in place of a stored valuation that is no amount: in the grids, the exports and the
// claim; the hint explains it where there is room (a cell's tooltip).
inline constexpr auto InvalidValueText = "недопустимое значение";
inline constexpr auto InvalidValueHint = "В файле записано не число или число больше 9 999 999 999 999,99. "
                                         "Значение не учитывается в суммах; введите стоимость заново.";

// Sums and payments as shown in the totals: rounded to 15 significant digits, no grouping,
// the locale's decimal separator, E notation outside [1e-5, 1e15).
QString NumberText(double value, const QLocale &locale = QLocale());
// A valuation as the user reads and types it: up to 15 significant digits, no grouping.
QString PlainNumberText(double value, const QLocale &locale = QLocale());
// Grid cells: thousands grouped, two decimals.
QString GridNumberText(double value, const QLocale &locale = QLocale());

// How totals, payments and the list's valuations are written for the user to read.
enum class AmountStyle {
    AsEntered, // NumberText or PlainNumberText
    Grouped,   // GroupedAmountText
};
// Grouped by the locale, two decimals, rounded half away from zero on the value as typed (its
// 15 significant digits), so that 0,125 reads 0,13. A value beyond AmountLimit reads as
// NumberText does.
QString GroupedAmountText(double value, const QLocale &locale = QLocale());

// A value in kopecks, rounded half away from zero on its 15 significant digits, as
// GroupedAmountText writes it; none for a value that is no amount.
std::optional<qint64> KopecksOf(double value);
// Half of `a` − `b`, worked out on the two values' 15 significant digits in decimal, so that
// a half kopeck is a half kopeck and not a hair less: (1000,01 − 1000) / 2 is 0,005.
double HalfDifference(double a, double b);
// (weightA × `a` − weightB × `b`) / divisor, worked out the same way on the two values' 15
// significant digits in decimal, and rounded once: a party's share of a sum, or what a party
// receives beyond its share (HalfDifference is this with weights 1 and a divisor of 2).
double WeightedDifference(double a, qint64 weightA, double b, qint64 weightB, qint64 divisor);

// A valuation as typed: empty is none; otherwise a number in the user's format, or in the C
// format as a fallback for a point typed where the locale expects a comma. `problem` says why
// a text is refused (not a number, or beyond the largest amount).
std::optional<double> ParseValuation(const QString &typed, QString *problem);

// How the settings want totals, payments and the list's valuations written.
AmountStyle SettingsAmountStyle();
