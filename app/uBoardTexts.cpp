/*
 * Puts the headings of the description and price columns into the model of one board grid, chosen
 * by grid and by whether a language is active.
 */
#include "app/uBoardTexts.h"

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
        // The price heading has one design text for all three grids.
        price = QStringLiteral("Стоимость");
    } else if (grid == Grid::First) {
        description = text("sTvFirstPropertyDescription");
        price = text("sTvFirstPropertyPrice");
    } else if (grid == Grid::Second) {
        description = text("sTvSecondPropertyDescription");
        price = text("sTvSecondPropertyPrice");
    } else {
        // Takes every grid that is neither First nor Second, so the centre one.
        description = text("sTvPropertyDescription");
        price = text("sTvPropertyPrice");
    }
    // Only these two headers are set; the model's other columns stay untouched.
    model.setHeaderData(TPropertyQuery::colDescription, Qt::Horizontal, description);
    model.setHeaderData(TPropertyQuery::colPrice, Qt::Horizontal, price);
}
