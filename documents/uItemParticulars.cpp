/*
 * Both functions walk the ItemFields() table, one to join an item's filled-in details into a line
 * in the table's order, the other to clean its texts.
 */
#include "documents/uItemParticulars.h"

#include "config/uLocalization.h"
#include "data/uItemFields.h"
#include "documents/uDocumentText.h"

// `dateText` must be callable once a date field is filled in; when every value is blank the result
// is an empty string.
QString ParticularsLine(const ItemDetails &details, const std::function<QString(const QString &)> &dateText,
                        bool withOwnBecause)
{
    QStringList parts;
    for (const ItemField &field : ItemFields()) {
        if (field.type != FieldType::Detail && field.type != FieldType::Date)
            continue;
        if (!withOwnBecause && field.detail == &ItemDetails::OwnBecause)
            continue;
        const QString &value = DetailText(details, field);
        if (value.trimmed().isEmpty())
            continue;
        // A debt's date is its contract's.
        const bool contract = field.detail == &ItemDetails::Acquired && details.Kind == ItemKind::Debt;
        parts << Text(contract ? "sReportContractDate" : field.reportCaption) + QStringLiteral(": ") +
                     (field.type == FieldType::Date ? dateText(value) : value.simplified());
    }
    return parts.join(QStringLiteral("; "));
}

// Works on its own copy, so the caller's details stay as they were; fields without a member
// pointer have no text here to clean.
ItemDetails DocumentDetails(ItemDetails details)
{
    for (const ItemField &field : ItemFields())
        if (field.detail)
            details.*field.detail = DocumentText(details.*field.detail);
    return details;
}
