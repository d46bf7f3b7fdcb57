#pragma once

#include "documents/uClaimCase.h"
#include "data/uShares.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The claim's wording of the spouses' shares and of the items divided in shares of ownership.

// The claimant's share of the joint property: the husband's or the wife's, by the claim's role.
Share ClaimantShare(const ClaimCase &claim);

// The items that are not divided in shares.
QList<ClaimItem> WholeItems(const QList<ClaimItem> &items);
// For each item divided in shares: "Признать за <party> право собственности на 1/2 долю в праве
// общей долевой собственности на следующее имущество: Квартира, стоимость доли — … руб."
QStringList ShareOwnershipRequests(const QList<ClaimItem> &items, const QString &party, const QString &currency);
// The item as the calculation lists it: "Квартира (1/2 доли)" for a share of ownership.
QString ShareOfItemText(const ClaimItem &item);
// The claimant's share of the whole in words of the calculation: "половина", or "2/3".
QString ClaimantShareWords(const ClaimCase &claim);
// With unequal shares, the defendant's share and its worth among the calculation's figures.
void AddDefendantShare(const ClaimCase &claim, QStringList &captions, QStringList &amounts);
// The three texts that follow the spouses' shares: how the claimant proposes to divide
// ({shares-clause}), the grounds to depart from equal shares ({shares-grounds}, empty for
// halves) and the end of request 1 ({shares-request}).
QList<std::pair<const char *, QStringList>> SharesFields(const ClaimCase &claim);

// How the division's shares are said where the debts are distributed by them: the claimant's
// share as a fraction, the defendant's the rest ("по 1/2 доле каждому" for equal shares).
QString DivisionSharesText(int numerator = 1, int denominator = 2);

