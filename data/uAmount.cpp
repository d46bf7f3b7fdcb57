#include "data/uAmount.h"

#include "config/uConfig.h"
#include "config/uLocalization.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

bool IsAmount(double value) { return std::isfinite(value) && std::fabs(value) <= AmountLimit; }

void AmountSum::add(double amount)
{
    // Neumaier's summation: what the addition rounded away, from the smaller of the two.
    const double sum = m_sum + amount;
    m_carry += std::fabs(m_sum) >= std::fabs(amount) ? (m_sum - sum) + amount : (amount - sum) + m_sum;
    m_sum = sum;
}

std::optional<double> AmountFromText(std::string_view text)
{
    double value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (error != std::errc() || ptr != end || !IsAmount(value))
        return std::nullopt;
    return value;
}

namespace {

// Drops trailing zeros of a fraction, and then a bare decimal point.
void trimFraction(std::string &digits)
{
    if (digits.find('.') == std::string::npos)
        return;
    while (digits.back() == '0')
        digits.pop_back();
    if (digits.back() == '.')
        digits.pop_back();
}

// A value taken to 15 significant digits: its scientific text and the double it reads as.
// std::to_chars never looks at the C library's locale, which the desktop sets.
struct Significant {
    std::string scientific;
    double rounded;
};

Significant fifteenDigits(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14).ptr;
    Significant result{std::string(buffer, end), value};
    std::from_chars(buffer, end, result.rounded);
    return result;
}

// The decimals that write a value of this magnitude with 15 significant digits.
int fifteenDigitDecimals(double magnitude)
{
    return magnitude > 0 ? std::max(0, 14 - int(std::floor(std::log10(magnitude)))) : 0;
}

} // namespace

QString NumberText(double value, const QLocale &locale)
{
    if (value == 0 || std::isnan(value))
        return QStringLiteral("0");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    // Round to 15 significant digits first; the notation is chosen on the rounded value.
    const auto [scientific, rounded] = fifteenDigits(value);
    const double magnitude = std::fabs(rounded);
    char buffer[64];

    std::string text;
    if (magnitude >= 1e-5 && magnitude < 1e15) {
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, fifteenDigitDecimals(magnitude)).ptr;
        text.assign(buffer, end);
        trimFraction(text);
    } else {
        // Mantissa without trailing zeros, "E", exponent without "+" or leading zeros.
        const size_t e = scientific.find('e');
        text = scientific.substr(0, e);
        trimFraction(text);
        int exponent = 0;
        const char *digits = scientific.c_str() + e + 1;
        if (*digits == '+')
            ++digits;
        std::from_chars(digits, scientific.c_str() + scientific.size(), exponent);
        text += 'E' + std::to_string(exponent);
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size())).replace(u'.', locale.decimalPoint());
}

QString PlainNumberText(double value, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', 15);
}

namespace {

// Whole digits grouped by threes with the locale's separator: Qt's own grouping of some
// locales (Bulgarian, Qt 6.4) leaves the first group of a long number too wide.
QString groupedDigits(const QString &digits, const QLocale &locale)
{
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += locale.groupSeparator();
        text += digits[i];
    }
    return text;
}

} // namespace

QString GridNumberText(double value, const QLocale &locale)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e18)
        return locale.toString(value, 'f', 2);
    // The C locale's fixed notation, then the locale's signs and groups.
    QString plain = QLocale::c().toString(value, 'f', 2);
    const bool negative = plain.startsWith(u'-');
    if (negative)
        plain.remove(0, 1);
    const qsizetype point = plain.indexOf(u'.');
    const QString text = groupedDigits(plain.left(point), locale) + locale.decimalPoint() + plain.mid(point + 1);
    return negative ? locale.negativeSign() + text : text;
}

std::optional<qint64> KopecksOf(double value)
{
    if (!IsAmount(value))
        return std::nullopt;
    // The value's 15 significant digits as a decimal text, then kopecks rounded half away
    // from zero on those digits: no binary noise decides the last kopeck.
    const double rounded = fifteenDigits(value).rounded;
    const double magnitude = std::fabs(rounded);
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed,
                                   std::max(fifteenDigitDecimals(magnitude), 3)).ptr;
    const std::string digits(buffer, end);
    const size_t point = digits.find('.');
    qint64 kopecks = 0;
    std::from_chars(digits.data(), digits.data() + point, kopecks);
    kopecks = kopecks * 100 + (digits[point + 1] - '0') * 10 + (digits[point + 2] - '0');
    if (digits[point + 3] >= '5')
        ++kopecks;
    return rounded < 0 ? -kopecks : kopecks;
}

QString GroupedAmountText(double value, const QLocale &locale)
{
    const std::optional<qint64> kopecks = KopecksOf(value);
    if (!kopecks)
        return NumberText(value, locale);
    const qint64 magnitude = *kopecks < 0 ? -*kopecks : *kopecks;
    const QString text = groupedDigits(QString::number(magnitude / 100), locale) + locale.decimalPoint() +
                         QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return *kopecks < 0 ? locale.negativeSign() + text : text;
}

double HalfDifference(double a, double b) { return WeightedDifference(a, 1, b, 1, 2); }

namespace {

// An exact decimal number as text for std::from_chars: `value` / `divisor` times 10^power,
// its digits worked out by long division until it ends or holds 21 digits.
std::string quotientText(__int128 value, qint64 divisor, int power)
{
    const bool negative = value < 0;
    if (negative)
        value = -value;
    __int128 whole = value / divisor, rest = value % divisor;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(whole % 10)));
        whole /= 10;
    } while (whole > 0);
    while (rest != 0 && digits.size() < 21) {
        rest *= 10;
        digits.push_back(char('0' + int(rest / divisor)));
        rest %= divisor;
        --power;
    }
    return (negative ? "-" : "") + digits + 'e' + std::to_string(power);
}

} // namespace

double WeightedDifference(double a, qint64 weightA, double b, qint64 weightB, qint64 divisor)
{
    const auto plain = [&] { return (double(weightA) * a - double(weightB) * b) / double(divisor); };
    if (divisor <= 0 || !std::isfinite(a) || !std::isfinite(b) || std::fabs(a) >= 1e18 || std::fabs(b) >= 1e18)
        return plain();
    // Each value as its 15 digits times a power of ten; both brought to the smaller power,
    // where the weighted difference is exact.
    const auto decimal = [](double value) {
        const std::string text = fifteenDigits(value).scientific; // "-d.dddddddddddddde±x"
        const size_t e = text.find('e');
        __int128 digits = 0;
        bool negative = false;
        for (size_t i = 0; i < e; ++i) {
            if (text[i] == '-')
                negative = true;
            else if (text[i] >= '0' && text[i] <= '9')
                digits = digits * 10 + (text[i] - '0');
        }
        int exponent = 0;
        const char *from = text.c_str() + e + 1;
        if (*from == '+')
            ++from;
        std::from_chars(from, text.c_str() + text.size(), exponent);
        return std::pair{negative ? -digits : digits, exponent - 14};
    };
    auto [x, ex] = decimal(a);
    auto [y, ey] = decimal(b);
    // Zero has no digits worth keeping: it takes the other value's power.
    if (x == 0)
        ex = ey;
    if (y == 0)
        ey = ex;
    int power = std::min(ex, ey);
    // A gap of more than 20 powers of ten: the smaller value is below the larger one's last digit.
    if (std::max(ex, ey) - power > 20)
        return plain();
    for (int i = power; i < ex; ++i)
        x *= 10;
    for (int i = power; i < ey; ++i)
        y *= 10;
    // Trailing zeros of both taken off together: the same number, smaller digits to weigh.
    while ((x != 0 || y != 0) && x % 10 == 0 && y % 10 == 0) {
        x /= 10;
        y /= 10;
        ++power;
    }
    __int128 weightedA = 0, weightedB = 0, difference = 0;
    if (__builtin_mul_overflow(x, __int128(weightA), &weightedA) ||
        __builtin_mul_overflow(y, __int128(weightB), &weightedB) ||
        __builtin_sub_overflow(weightedA, weightedB, &difference))
        return plain();
    const std::string text = quotientText(difference, divisor, power);
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

std::optional<double> ParseValuation(const QString &typed, QString *problem)
{
    const QString text = typed.trimmed();
    problem->clear();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = QLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        *problem = Text("sMsgNotANumber").arg(text);
    else if (!IsAmount(value))
        *problem = Text("sMsgNumberTooLarge").arg(text);
    return value;
}

AmountStyle SettingsAmountStyle()
{
    return Settings.Amounts == AmountsGrouped ? AmountStyle::Grouped : AmountStyle::AsEntered;
}
