#pragma once

#include "data/uItemDetails.h"

#include <QString>

#include <functional>

// An item's particulars as the report and the exports write them under its description: each
// one given, in the order of the one list of an item's fields, "Идентификатор: 69:40:0100123:456;
// Дата приобретения: 01.06.2015; Кредитор: Банк ВТБ (ПАО)". The kind is not among them (the
// documents show it by where the item stands), nor, where `withOwnBecause` is false, why an item
// is own (a column of its own there). Dates as `dateText` writes a stored one; empty when the
// item has no particulars.
QString ParticularsLine(const ItemDetails &details, const std::function<QString(const QString &)> &dateText,
                        bool withOwnBecause = true);

// The particulars with every text cleaned as the documents take the user's texts (DocumentText).
ItemDetails DocumentDetails(ItemDetails details);
