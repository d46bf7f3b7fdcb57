#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

// The rowid of a property row: what writes address the row by.
using ItemKey = qint64;

using PropertyFields = int;

// One row of the `property` table. Optional fields are NULL in the file; so is a null text.
struct PropertyItem {
    ItemKey rowid = -1;
    QString ID;
    QString Description;
    std::optional<int> ToByFirstPart;  // allocation code under the husband's wish: 1, 2 or NULL
    std::optional<int> ToBySecondPart; // under the wife's wish
    std::optional<double> PriceByFirstPart;
    std::optional<double> PriceBySecondPart;
    std::optional<double> PriceByExpert;
    std::optional<double> Price; // alias of one valuation, produced by the board's queries
    // Valuations the file holds as something that is no amount (see ReadAmount): each reads
    // as empty, like a missing one, and has its bit (PropertyField, fieldPrice) set here.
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

// Allocation codes.
inline constexpr int ToFirstPart = 1;  // the item goes to the husband
inline constexpr int ToSecondPart = 2; // the item goes to the wife

// Which of the three board grids a dataset feeds.
enum class Grid { First, Centre, Second };

inline QVariant toVariant(const std::optional<int> &v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int)); }
inline QVariant toVariant(const std::optional<double> &v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double));
}
