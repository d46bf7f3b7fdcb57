/*
 * Supplies the board's wording: column captions written into a model, the titles and choices of
 * two selectors, and a shortener for long texts. Captions and selector texts come in two sets,
 * fixed literals or interface texts looked up by name, and the caller's `translated` flag picks
 * the set on each call. Nothing is kept between calls, so a change of language shows only once the
 * caller asks again.
 */
#include "presentation/uBoardTexts.h"

#include "config/uLocalization.h"
#include "data/uPropertyQuery.h"

#include <QAbstractItemModel>

void ApplyBoardCaptions(QAbstractItemModel &model, Grid grid, bool translated)
{
    const auto text = [](const char *name) { return GetInterfaceText(QLatin1String(name)); };
    QString description, price;
    if (!translated) {
        // The wife's grid carries a trailing blank in its design caption.
        description = grid == Grid::Second ? QStringLiteral("Наименование ") : QStringLiteral("Наименование");
        price = QStringLiteral("Стоимость");
    } else if (grid == Grid::First) {
        description = text("sTvFirstPropertyDescription");
        price = text("sTvFirstPropertyPrice");
    } else if (grid == Grid::Second) {
        description = text("sTvSecondPropertyDescription");
        price = text("sTvSecondPropertyPrice");
    } else {
        description = text("sTvPropertyDescription");
        price = text("sTvPropertyPrice");
    }
    model.setHeaderData(TPropertyQuery::colDescription, Qt::Horizontal, description);
    model.setHeaderData(TPropertyQuery::colPrice, Qt::Horizontal, price);
}

SelectorTexts BoardSelectorTexts(bool translated)
{
    if (!translated)
        return {QStringLiteral("Варианты раздела имущества"),
                {QStringLiteral("вариант раздела, который хочет супруг"),
                 QStringLiteral("вариант раздела, который хочет супруга")},
                QStringLiteral("Показать стоимость имущества"),
                {QStringLiteral("которую предлагает супруг"), QStringLiteral("которую предлагает супруга"),
                 QStringLiteral("по согласованной цене")}};
    const auto text = [](const char *name) { return GetInterfaceText(QLatin1String(name)); };
    // The same order and number of choices as in the literal set above, so that a choice keeps its
    // place when the language changes.
    return {text("sRgDesire"),
            {text("sRgDesireFirstPart"), text("sRgDesireSecondPart")},
            text("sRgPrice"),
            {text("sRgPriceFirstPart"), text("sRgPriceSecondPart"), text("sRgPriceExpert")}};
}

QString ShortText(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    // Lengths are in UTF-16 units. With a limit of 5 and a surrogate pair at positions 4 and 5,
    // position 4 is a high surrogate, so the cut moves back to 4 and the whole pair goes. The
    // ellipsis is added on top of the limit.
    qsizetype cut = limit;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}
