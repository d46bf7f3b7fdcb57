/*
 * Holds one ordered table describing the fields of an item, so that dataset columns, captions, CSV
 * headers and report headings come from the same entries. ItemFields builds the table; CsvFields
 * and ListedParticulars are filtered views that point into it, and FieldOfColumn searches it by
 * dataset column. FieldValue uses an entry's type and member pointer to read a value out of a
 * PropertyItem. A new field is added to the table, and the views then pick it up by its CSV header
 * or its listed flag.
 */
#include "data/uItemFields.h"

#include "data/uPropertyQuery.h"

const std::vector<ItemField> &ItemFields()
{
    using Q = TPropertyQuery;
    // Built on the first call and constant afterwards. The views and FieldOfColumn hand out
    // addresses of its elements, which stay valid only because the vector never grows or moves
    // again.
    static const std::vector<ItemField> fields = [] {
        std::vector<ItemField> list;
        // Each of these three helpers pairs a type with the one member pointer FieldValue follows
        // for that type. An entry with the type but without its pointer would make that read
        // undefined behaviour.
        const auto text = [&](int column, const char *name, PropertyField bit, const char *caption, const char *csv,
                              const char *report, QString PropertyItem::*member) {
            ItemField f{column, name, bit, FieldType::Text, caption, csv, report};
            f.text = member;
            list.push_back(f);
        };
        const auto amount = [&](int column, const char *name, PropertyField bit, const char *caption, const char *csv,
                                const char *report, std::optional<double> PropertyItem::*member) {
            ItemField f{column, name, bit, FieldType::Amount, caption, csv, report};
            f.amount = member;
            list.push_back(f);
        };
        const auto wish = [&](int column, const char *name, PropertyField bit, const char *caption, const char *csv,
                              const char *report, std::optional<int> PropertyItem::*member) {
            ItemField f{column, name, bit, FieldType::Wish, caption, csv, report};
            f.wish = member;
            list.push_back(f);
        };
        // The order of these entries is the order of CsvFields, since the filter keeps it: moving
        // an entry moves its CSV column too.
        text(Q::colDescription, "Description", fieldDescription, "sTvPropertyDescription", "sCsvDescription",
             "sReportColItem", &PropertyItem::Description);
        amount(Q::colPriceByFirstPart, "PriceByFirstPart", fieldPriceByFirstPart, "sTvPropertyPriceByFirstPart",
               "sCsvByHusband", "sReportColByHusband", &PropertyItem::PriceByFirstPart);
        amount(Q::colPriceBySecondPart, "PriceBySecondPart", fieldPriceBySecondPart, "sTvPropertyPriceBySecondPart",
               "sCsvByWife", "sReportColByWife", &PropertyItem::PriceBySecondPart);
        amount(Q::colPriceByExpert, "PriceByExpert", fieldPriceByExpert, "sTvPropertyPriceByExpert", "sCsvAgreed",
               "sReportColAgreed", &PropertyItem::PriceByExpert);
        wish(Q::colToByFirstPart, "ToByFirstPart", fieldToByFirstPart, "sTvPropertyToByFirstPart", "sCsvHusbandWish",
             "sReportColHusbandWish", &PropertyItem::ToByFirstPart);
        wish(Q::colToBySecondPart, "ToBySecondPart", fieldToBySecondPart, "sTvPropertyToBySecondPart", "sCsvWifeWish",
             "sReportColWifeWish", &PropertyItem::ToBySecondPart);
        // The particulars: no dataset column.
        ItemField kind{-1, "Kind", PropertyField(0), FieldType::Kind, "sTvPropertyKind", "sCsvKind", "sTvPropertyKind"};
        kind.listed = true;
        list.push_back(kind);
        const auto detail = [&](const char *name, FieldType type, const char *caption, const char *csv,
                                QString ItemDetails::*member, bool listed = false) {
            // The caption is passed twice because a particular has the same text in the editor and
            // in the report.
            ItemField f{-1, name, PropertyField(0), type, caption, csv, caption};
            f.detail = member;
            f.listed = listed;
            list.push_back(f);
        };
        detail("Identifier", FieldType::Detail, "sTvPropertyIdentifier", "sCsvIdentifier", &ItemDetails::Identifier, true);
        detail("Acquired", FieldType::Date, "sTvPropertyAcquired", "sCsvAcquired", &ItemDetails::Acquired);
        detail("TitleDocument", FieldType::Detail, "sTvPropertyTitleDocument", "sCsvTitleDocument",
               &ItemDetails::TitleDocument);
        detail("Creditor", FieldType::Detail, "sTvPropertyCreditor", "sCsvCreditor", &ItemDetails::Creditor);
        detail("Notes", FieldType::Detail, "sTvPropertyNotes", "sCsvNotes", &ItemDetails::Notes);
        detail("OwnBecause", FieldType::Detail, "sTvPropertyOwnBecause", "sCsvOwnBecause", &ItemDetails::OwnBecause);
        // No member pointer is set: the share lies in DetailedItem::ownership, outside both
        // PropertyItem and ItemDetails, so code that meets this type has to fetch it itself.
        list.push_back(ItemField{-1, "FirstPartShare", PropertyField(0), FieldType::Share, "sTvPropertyOwnershipShare",
                                 "sCsvOwnershipShare", "sTvPropertyOwnershipShare"});
        return list;
    }();
    return fields;
}

const std::vector<const ItemField *> &CsvFields()
{
    static const std::vector<const ItemField *> fields = [] {
        std::vector<const ItemField *> list;
        // The loop variable must be a reference: with a copy, the stored pointers would dangle
        // after each pass.
        for (const ItemField &field : ItemFields())
            if (field.csvHeader)
                list.push_back(&field);
        return list;
    }();
    return fields;
}

const std::vector<const ItemField *> &ListedParticulars()
{
    static const std::vector<const ItemField *> fields = [] {
        std::vector<const ItemField *> list;
        for (const ItemField &field : ItemFields())
            if (field.listed)
                list.push_back(&field);
        return list;
    }();
    return fields;
}

// Only the fields a PropertyItem itself holds have a value here. Kind, particulars and share give
// an invalid QVariant, because they are kept beside the item and not in it.
QVariant FieldValue(const PropertyItem &item, const ItemField &field)
{
    switch (field.type) {
    case FieldType::Text: return item.*field.text;
    case FieldType::Amount: return toVariant(item.*field.amount);
    case FieldType::Wish: return toVariant(item.*field.wish);
    case FieldType::Kind:
    case FieldType::Detail:
    case FieldType::Share: break;
    case FieldType::Date: break;
    }
    return {};
}

const ItemField *FieldOfColumn(int column)
{
    // The particulars all carry column -1, so without this test a lookup of -1 would return the
    // first of them, Kind, instead of null.
    if (column < 0)
        return nullptr;
    for (const ItemField &field : ItemFields())
        if (field.column == column)
            return &field;
    return nullptr;
}
