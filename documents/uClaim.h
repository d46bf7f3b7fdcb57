#pragma once

#include "documents/uDocumentOutput.h"

#include "data/uProperty.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

class TBoard;

// The statement of claim: the claim template filled with the parties and the property.

// The claimant and the defendant. Under the husband's wish the husband claims against the
// wife; under the wife's wish the roles are swapped.
struct ClaimParties {
    QString claimant, defendant;
    QString claimantAddress, defendantAddress;
};
ClaimParties PartiesOf(const std::optional<DivisionRow> &division, DivisionVariant variant);
// The parties of the board's calculation under the variant it shows.
ClaimParties PartiesOf(const TBoard &board);

// One line per property item, all of them, in the order the file returns them:
// "<description> стоимостью <price> <currency>", the price of the price basis in general
// format with the locale's decimal separator (empty when it is NULL, InvalidValueText when
// the file holds no amount there). The items are the board's, priced on the basis it shows.
QStringList PropertyLines(TBoard &board, const QString &currency, const QLocale &locale = QLocale());

// tpl/isk.dot in the resource folder (the working folder when it holds the program's
// resources, else the installed data folder).
QString ClaimTemplatePath();

// Fill a new document made from the template. A missing template is reported, naming the
// path looked for, before any office is started. Names, addresses and descriptions go in
// literally: nothing in them acts as a placeholder or as a code of the office.
void CreateClaimInWord(const ClaimParties &parties, const QStringList &lines, const DocumentTarget &target = {});
void CreateClaimInWriter(const ClaimParties &parties, const QStringList &lines, const DocumentTarget &target = {});

// The placeholders of the template, in the order they are filled.
inline const QStringList &ClaimPlaceholders()
{
    static const QStringList placeholders{"{claimant}",     "{defendant}",     "{claimant-5}",   "{defendant-5}",
                                          "{claimant-adr}", "{defendant-adr}", "{property-list}"};
    return placeholders;
}
