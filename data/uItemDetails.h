#pragma once

#include "data/uProperty.h"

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
