#include "data/uProperty.h"

bool AcceptsDrop(Grid target, Grid source) { return target != source; }

std::optional<Wish> AllocationFor(Grid target)
{
    switch (target) {
    case Grid::First: return Wish::ToFirstPart;
    case Grid::Second: return Wish::ToSecondPart;
    case Grid::Centre: break;
    }
    return std::nullopt;
}

std::optional<Wish> WishOf(std::optional<int> code)
{
    if (code == int(Wish::ToFirstPart))
        return Wish::ToFirstPart;
    if (code == int(Wish::ToSecondPart))
        return Wish::ToSecondPart;
    return std::nullopt;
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
