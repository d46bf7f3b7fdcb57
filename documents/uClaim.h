#pragma once

#include "documents/uClaimCase.h"
#include "documents/uDocumentOutput.h"

#include "data/uItemDetails.h"
#include "data/uProperty.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TBoard;

// The statement of claim: the claim template filled with the parties and the property.

ClaimParties PartiesOf(const std::optional<DivisionRow> &division, DivisionVariant variant);
// The parties of the board's calculation under the variant it shows.
ClaimParties PartiesOf(const TBoard &board);

// One line per property item, all of them, in the order the file returns them:
// "<description> стоимостью <price> <currency>", the price of the price basis in general
// format with the locale's decimal separator (empty when it is NULL, InvalidValueText when
// the file holds no amount there). The items are the board's, priced on the basis it shows.
// A common debt, whose valuation is stored below zero, is no property anyone owns: its line
// is "<description>, сумма долга <the sum owed> <currency>".
QStringList PropertyLines(TBoard &board, const QString &currency, const QLocale &locale = QLocale());
// The same lines for items already read (TBoard::Items), with the particulars of the items by
// ID (TconDm::readAllItemDetails).
QStringList PropertyLines(const std::vector<PropertyItem> &items, const QString &currency,
                          const QLocale &locale = QLocale(), const QHash<QString, ItemDetails> &details = {});

// tpl/isk.dot in the resource folder (the working folder when it holds the program's
// resources, else the installed data folder).
QString ClaimTemplatePath();

// Fill a new document made from the template: every placeholder of ClaimFields that the
// template holds. A missing template is reported, naming the path looked for, before any
// office is started. Names, addresses, descriptions and details go in literally: nothing in
// them acts as a placeholder or as a code of the office.
// `progress` is told after each step. Writer shows the claim where it can show windows, else
// writes it as .odt for the default application (WriterTargetFor).
void CreateClaimInWord(const ClaimCase &claim, const DocumentTarget &target = {}, const DocumentProgress &progress = {});
void CreateClaimInWriter(const ClaimCase &claim, const DocumentTarget &target = {}, const DocumentProgress &progress = {});
// A claim of the parties and the property lines alone: what the case details and the
// board's figures would fill is left blank.
void CreateClaimInWord(const ClaimParties &parties, const QStringList &lines, const DocumentTarget &target = {});
void CreateClaimInWriter(const ClaimParties &parties, const QStringList &lines, const DocumentTarget &target = {});
