#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

// The rowid of a property row: what writes address the row by.
using ItemKey = qint64;

using PropertyFields = int;

// Division variant: whose wishes decide the division shown.
enum class DivisionVariant { FirstPartWish = 0, SecondPartWish = 1 };
// Price basis: which valuation the board shows as Price.
enum class PriceBasis { ByFirstPart = 0, BySecondPart = 1, ByExpert = 2 };

// A wish: the allocation code a wish column stores for the party the item goes to. NULL in
// the file means the item is not allocated under that wish.
enum class Wish { ToFirstPart = 1, ToSecondPart = 2 };

// Which of the three board sections (grids) an item is in, or is moved to.
enum class Grid { First, Centre, Second };
// The other spouse's section: the wife's for the husband's and the husband's for the wife's.
inline Grid OtherParty(Grid party) { return party == Grid::Second ? Grid::First : Grid::Second; }

// The most characters (UTF-16 code units, as the editor counts them) a description is
// typed with in the item's editor; an import takes no longer one.
inline constexpr qsizetype DescriptionLimit = 255;

// One row of the `property` table. Optional fields are NULL in the file; so is a null text.
struct PropertyItem {
    ItemKey rowid = -1;
    QString ID;
    QString Description;
    // The allocation codes as stored: a Wish, NULL, or whatever another tool wrote there,
    // which is kept as it is.
    std::optional<int> ToByFirstPart;  // under the husband's wish
    std::optional<int> ToBySecondPart; // under the wife's wish
    std::optional<double> PriceByFirstPart;
    std::optional<double> PriceBySecondPart;
    std::optional<double> PriceByExpert;
    std::optional<double> Price; // alias of the valuation of a price basis, where a selection asks for it
    // Valuations the file holds as something that is no amount (see IsAmount and
    // AmountFromText in uAmount.h): each reads as empty, like a missing one, and has its bit
    // (PropertyField, fieldPrice) set here.
    PropertyFields invalid = 0;
};

// Columns of `property` that an update writes.
enum PropertyField {
    fieldDescription = 0x01,
    fieldToByFirstPart = 0x02,
    fieldToBySecondPart = 0x04,
    fieldPriceByFirstPart = 0x08,
    fieldPriceBySecondPart = 0x10,
    fieldPriceByExpert = 0x20,
};
inline constexpr PropertyFields AllPropertyFields = 0x3f;
// The board's Price alias, in PropertyItem::invalid only: no update writes it.
inline constexpr PropertyFields fieldPrice = 0x40;

// The first row of the `division` table: the parties. ID may be NULL in files made elsewhere.
struct DivisionRow {
    QVariant ID;
    QString FirstPart;
    QString FirstAddress;
    QString SecondPart;
    QString SecondAddress;
};

// Whether a section takes an item from `source`: only from one of the other two.
bool AcceptsDrop(Grid target, Grid source);
// The wish an item moved to `target` gets: the party's, or none for the centre section.
std::optional<Wish> AllocationFor(Grid target);
// The stored code of a wish, and the wish a stored code is (none for NULL or another code).
inline std::optional<int> WishCode(std::optional<Wish> wish)
{
    return wish ? std::optional<int>(int(*wish)) : std::nullopt;
}
std::optional<Wish> WishOf(std::optional<int> code);

// Row colouring: Missing when any valuation is NULL or no amount, Equal when the husband's and the
// wife's valuations are exactly equal, otherwise Plain. The agreed valuation only counts
// for Missing.
enum class RowShade { Plain, Missing, Equal };
RowShade ShadeOf(const PropertyItem &item);

inline QVariant toVariant(const std::optional<int> &v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int)); }
inline QVariant toVariant(const std::optional<double> &v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double));
}
