#include "uBoard.h"

#include <charconv>
#include <cmath>
#include <string>

BoardQueries BuildBoardQueries(int variant, int priceBasis)
{
    QString text = QStringLiteral(
        "SELECT ID, Description, ToByFirstPart, ToBySecondPart, PriceByFirstPart, PriceBySecondPart, PriceByExpert");
    switch (priceBasis) {
    case ByFirstPart: text += QStringLiteral(", PriceByFirstPart AS Price"); break;
    case BySecondPart: text += QStringLiteral(", PriceBySecondPart AS Price"); break;
    case ByExpert: text += QStringLiteral(", PriceByExpert AS Price"); break;
    }
    text += QStringLiteral(" FROM property ");

    if (variant == SecondPartWish)
        return {text + QStringLiteral(" WHERE ToBySecondPart=1 "),
                text + QStringLiteral(" WHERE (ToBySecondPart IS NULL OR ToByFirstPart IS NULL) "),
                text + QStringLiteral(" WHERE ToBySecondPart=2 ")};
    return {text + QStringLiteral(" WHERE ToByFirstPart=1 "),
            text + QStringLiteral(" WHERE (ToByFirstPart IS NULL OR ToBySecondPart IS NULL) "),
            text + QStringLiteral(" WHERE ToByFirstPart=2 ")};
}

QString AllocationColumn(int variant)
{
    return variant == SecondPartWish ? QStringLiteral("ToBySecondPart") : QStringLiteral("ToByFirstPart");
}

bool AcceptsDrop(Grid target, Grid source) { return target != source; }

std::optional<int> AllocationFor(Grid target)
{
    switch (target) {
    case Grid::First: return ToFirstPart;
    case Grid::Second: return ToSecondPart;
    case Grid::Centre: break;
    }
    return std::nullopt;
}

bool IsAmount(double value) { return std::isfinite(value) && std::fabs(value) <= AmountLimit; }

std::optional<double> AmountFromText(std::string_view text)
{
    double value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (error != std::errc() || ptr != end || !IsAmount(value))
        return std::nullopt;
    return value;
}

RowShade ShadeOf(const PropertyItem &item)
{
    // A valuation that is no amount reads as empty: its row is coloured like a missing one.
    if (!item.PriceByFirstPart || !item.PriceBySecondPart || !item.PriceByExpert)
        return RowShade::Missing;
    if (*item.PriceByFirstPart == *item.PriceBySecondPart)
        return RowShade::Equal;
    return RowShade::Plain;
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

} // namespace

QString NumberText(double value, const QLocale &locale)
{
    if (value == 0 || std::isnan(value))
        return QStringLiteral("0");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    // Round to 15 significant digits first; the notation is chosen on the rounded value.
    // std::to_chars never looks at the C library's locale, which the desktop sets.
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14).ptr;
    const std::string scientific(buffer, end);
    double rounded = value;
    std::from_chars(buffer, end, rounded);
    const double magnitude = std::fabs(rounded);

    std::string text;
    if (magnitude >= 1e-5 && magnitude < 1e15) {
        const int decimals = std::max(0, 14 - int(std::floor(std::log10(magnitude))));
        end = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals).ptr;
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

QString GridNumberText(double value, const QLocale &locale) { return locale.toString(value, 'f', 2); }

TotalsTexts BuildTotalsTexts(const GridTotal &first, const GridTotal &centre, const GridTotal &second,
                             const TotalsCaptions &captions, const QString &currency, const QLocale &locale)
{
    const QString money = QStringLiteral(" (") + currency + QStringLiteral("): ");
    const auto count = [&](const GridTotal &t) { return captions.propertyCount + u' ' + QString::number(t.count); };
    const auto leftOut = [](int invalid) {
        return invalid > 0 ? QStringLiteral(" (не учтено недопустимых значений: %1)").arg(invalid) : QString();
    };
    const auto price = [&](const GridTotal &t) {
        return captions.propertyPrice + money + NumberText(t.sum, locale) + leftOut(t.invalid);
    };

    TotalsTexts texts{count(first), price(first), count(centre), price(centre), count(second), price(second), {}, {}};
    const double mean = (first.sum + second.sum) / 2;
    if (first.sum > second.sum) {
        texts.surchargeFirst = captions.surchargeFirst + money + NumberText(mean - second.sum, locale);
        texts.surchargeSecond = captions.surchargeSecond + money + QStringLiteral("0");
    } else {
        texts.surchargeFirst = captions.surchargeFirst + money + QStringLiteral("0");
        texts.surchargeSecond = captions.surchargeSecond + money + NumberText(mean - first.sum, locale);
    }
    texts.surchargeFirst += leftOut(first.invalid + second.invalid);
    texts.surchargeSecond += leftOut(first.invalid + second.invalid);
    return texts;
}
