/*
 * Converts an item's kind and date between their stored form and the one the user meets. Typed
 * dates go through ParseItemDate to storage, and ItemDateText turns them back for display.
 */
#include "data/uItemDetails.h"

#include <QDate>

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

const char *KindTextName(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Joint: break;
    case ItemKind::Debt: return "sKindDebt";
    case ItemKind::FirstPartOwn: return "sKindFirstPartOwn";
    case ItemKind::SecondPartOwn: return "sKindSecondPartOwn";
    }
    // Reached by Joint and by a value outside the enum, so a caller gets a text name in either
    // case.
    return "sKindJoint";
}

std::optional<QString> ParseItemDate(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QString();
    // The first format giving a real date wins: "5.3.2020" becomes "2020-03-05", while
    // "31.02.2020" fits a pattern but is no calendar day and ends as none.
    for (const QString &format : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date.toString(Qt::ISODate);
    }
    return std::nullopt;
}

QString ItemDateText(const QString &stored)
{
    const QDate date = QDate::fromString(stored, Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : stored;
}
