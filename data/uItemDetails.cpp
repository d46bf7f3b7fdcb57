#include "data/uItemDetails.h"

ItemKind KindOf(std::optional<qint64> code)
{
    if (!code)
        return ItemKind::Joint;
    switch (*code) {
    case qint64(ItemKind::Debt):
        return ItemKind::Debt;
    case qint64(ItemKind::FirstPartOwn):
        return ItemKind::FirstPartOwn;
    case qint64(ItemKind::SecondPartOwn):
        return ItemKind::SecondPartOwn;
    default:
        return ItemKind::Joint;
    }
}
