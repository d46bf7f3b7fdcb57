#pragma once

#include "data/uItemDetails.h"
#include "data/uProperty.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// The fields of a property item, each described once: where the file keeps it, what kind of
// value it holds, what the interface calls it, and where it is shown. The dataset's columns,
// the property list's columns, CSV (its columns and headers in every language), the import's
// preview and the report's tables all follow this list. A new field is one entry here, its
// control in the editor, and its use in the documents that speak of it.
enum class FieldType {
    Text,   // a QString member
    Amount, // an optional double: a valuation, which may be stored as no amount
    Wish,   // an optional int: an allocation code
    Kind,   // the item's kind, kept in the item's particulars (ItemDetails::Kind)
    Detail, // a QString member of the item's particulars (ItemDetails), kept by the item's ID
    Share,  // the husband's share of ownership of an item divided in shares, kept by the item's ID
            // in "item_shares"; CSV carries it as a fraction, empty for an item that is whole
    Date,   // the same, holding a date as YYYY-MM-DD (or, stored by another tool, any text)
};

struct ItemField {
    int column;         // the dataset's column (TPropertyQuery::Column), the file's column of that name;
                        // -1 for a field of the particulars, which the dataset does not hold
    const char *name;   // the column in the file (of "item_details" for the particulars)
    PropertyField bit;  // what an update of the field writes, and its mark in PropertyItem::invalid;
                        // 0 for the particulars, written by TconDm::writeItemDetails
    FieldType type;
    const char *caption;   // the interface text naming it as a column of the property list
    const char *csvHeader; // the interface text of its CSV header; null: CSV leaves it out
    const char *reportCaption; // the interface text of its column in the report's tables
    // The member of PropertyItem that holds it: one of the three, by the type; for a Detail,
    // the member of ItemDetails; for a Date, too.
    QString PropertyItem::*text = nullptr;
    std::optional<double> PropertyItem::*amount = nullptr;
    std::optional<int> PropertyItem::*wish = nullptr;
    QString ItemDetails::*detail = nullptr;
    // A field of the particulars that the property list shows as a column of its own after the
    // dataset's (the dataset's own fields are all shown).
    bool listed = false;
};

// Every field the user enters, in the order CSV and the report show them: the columns of
// `property` first, then the kind and the particulars.
const std::vector<ItemField> &ItemFields();
// The fields CSV carries, in the order of its columns.
const std::vector<const ItemField *> &CsvFields();
// The fields of the particulars the property list shows after the dataset's columns, in order.
const std::vector<const ItemField *> &ListedParticulars();
// The field of a dataset column, if the column is one.
const ItemField *FieldOfColumn(int column);
// The text of a field of the particulars (a Detail or a Date, as stored).
inline const QString &DetailText(const ItemDetails &details, const ItemField &field) { return details.*field.detail; }
// The value of one of the item's own fields (a text, an amount or a wish; NULL as an empty
// value of its type), as a dataset gives it.
QVariant FieldValue(const PropertyItem &item, const ItemField &field);
