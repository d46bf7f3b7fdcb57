#include "uBoard.h"

#include <cmath>
#include <cstdio>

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

RowShade ShadeOf(const PropertyItem &item)
{
    if (!item.PriceByFirstPart || !item.PriceBySecondPart || !item.PriceByExpert)
        return RowShade::Missing;
    if (*item.PriceByFirstPart == *item.PriceBySecondPart)
        return RowShade::Equal;
    return RowShade::Plain;
}

QString NumberText(double value, const QLocale &locale)
{
    if (value == 0 || std::isnan(value))
        return QStringLiteral("0");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    // Round to 15 significant digits first; the notation is chosen on the rounded value.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const double rounded = std::strtod(buffer, nullptr);
    const double magnitude = std::fabs(rounded);

    QString text;
    if (magnitude >= 1e-5 && magnitude < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, 14 - int(std::floor(std::log10(magnitude)))),
                      rounded);
        text = QString::fromLatin1(buffer);
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
    } else {
        // Mantissa without trailing zeros, "E", exponent without "+" or leading zeros.
        QString mantissa = QString::fromLatin1(buffer).section(u'e', 0, 0);
        const int exponent = QString::fromLatin1(buffer).section(u'e', 1, 1).toInt();
        if (mantissa.contains(u'.')) {
            while (mantissa.endsWith(u'0'))
                mantissa.chop(1);
            if (mantissa.endsWith(u'.'))
                mantissa.chop(1);
        }
        text = mantissa + u'E' + QString::number(exponent);
    }
    text.replace(u'.', locale.decimalPoint());
    return text;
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
    const auto price = [&](const GridTotal &t) { return captions.propertyPrice + money + NumberText(t.sum, locale); };

    TotalsTexts texts{count(first), price(first), count(centre), price(centre), count(second), price(second), {}, {}};
    const double mean = (first.sum + second.sum) / 2;
    if (first.sum > second.sum) {
        texts.surchargeFirst = captions.surchargeFirst + money + NumberText(mean - second.sum, locale);
        texts.surchargeSecond = captions.surchargeSecond + money + QStringLiteral("0");
    } else {
        texts.surchargeFirst = captions.surchargeFirst + money + QStringLiteral("0");
        texts.surchargeSecond = captions.surchargeSecond + money + NumberText(mean - first.sum, locale);
    }
    return texts;
}
