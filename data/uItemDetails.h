#pragma once

#include "data/uProperty.h"
#include "data/uShares.h"

#include <QHash>
#include <QString>

#include <optional>

// What an item of the property list is, and the particulars that identify it, kept in the
// calculation's own table "item_details" by the item's ID. An item without a row there is
// joint property with no particulars, as every item of an older file is.
//
// A common debt stays in `property` with its valuations stored as negative numbers (the sums
// owed, taken away), so that whatever only adds the valuations gets every sum and payment
// right. One spouse's own property is moved out of `property` into the table "own_property",
// which has the same columns: it takes no part in the division, and whatever reads only
// `property` neither shows nor sums it.
enum class ItemKind {
    Joint = 0,
    Debt = 1,
    FirstPartOwn = 2,  // the husband's own property
    SecondPartOwn = 3, // the wife's own property
};

inline bool IsOwn(ItemKind kind) { return kind == ItemKind::FirstPartOwn || kind == ItemKind::SecondPartOwn; }
// The kind a stored code is: Joint for NULL or a code that is none of the four.
ItemKind KindOf(std::optional<qint64> code);
// The interface text naming the kind ("sKindDebt").
const char *KindTextName(ItemKind kind);

struct ItemDetails {
    ItemKind Kind = ItemKind::Joint;
    QString Identifier;    // cadastral number, VIN and registration plate, account or contract number
    QString Acquired;      // the date acquired (a debt: of the contract), YYYY-MM-DD; empty when not known
    QString TitleDocument; // the document of title (a debt: the contract)
    QString Creditor;      // a debt's creditor
    QString Notes;
    QString OwnBecause; // why own property is one spouse's own
    friend bool operator==(const ItemDetails &, const ItemDetails &) = default;
    // Nothing but the kind of every item of an older file: no row is kept for it.
    bool isPlain() const { return *this == ItemDetails{}; }
};

// A valuation as the user reads it: a debt's as the sum owed (the stored negative turned), any
// other as the file stores it.
inline std::optional<double> ShownValuation(ItemKind kind, std::optional<double> stored)
{
    return kind == ItemKind::Debt && stored ? std::optional<double>(0.0 - *stored) : stored; // never -0
}

// A date typed as dd.mm.yyyy or yyyy-mm-dd, as YYYY-MM-DD; empty for an empty text, none for
// a text that is no date.
std::optional<QString> ParseItemDate(const QString &typed);
// A stored date as the user reads and types it, dd.mm.yyyy; a text that is no date as it is.
QString ItemDateText(const QString &stored);

// An item with its kind and particulars, its valuations as the file stores them (a debt's
// negative).
struct DetailedItem {
    PropertyItem item;
    ItemDetails details;
    // The husband's share of ownership of an item divided in shares; none for one that is whole.
    std::optional<Share> ownership = std::nullopt;
};

// Where an item's row is: `property` (joint property and debts) or "own_property".
enum class ItemTable { Property, Own };
struct ItemRef {
    ItemTable table = ItemTable::Property;
    qint64 rowid = -1;
};

// An item of one spouse's own property: its row of "own_property" and its particulars.
struct OwnItem {
    PropertyItem item; // item.rowid is the row of "own_property"
    ItemDetails details;
};
