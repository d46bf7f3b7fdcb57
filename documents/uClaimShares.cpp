/*
 * Puts the spouses' shares, and the items divided in shares of ownership, into the words of the
 * claim and its calculation. The spouses' shares are read in one place, from the claim's figures
 * where it has them and otherwise from the case details, so the clauses and the calculation name
 * the same fractions. Equal shares take fixed phrases, while unequal ones are written as fractions
 * together with the grounds for them.
 */
#include "documents/uClaimShares.h"

#include "data/uAmount.h"
#include "data/uBoard.h"
#include "data/uCaseDetails.h"
#include "documents/uClaimFigures.h"
#include "documents/uCourtText.h"
#include "documents/uStateDuty.h"

namespace {

// "1/2 долю", "2/3 доли": a fraction of one takes the accusative singular.
QString shareAccusative(const Share &share)
{
    // The last two digits choose the ending: 1 and 21 give "долю", while 2 and 11 give "доли", 11
    // being excluded although it ends in 1.
    const qint64 n = share.numerator % 100;
    return ShareText(share) + (n % 10 == 1 && n != 11 ? QStringLiteral(" долю") : QStringLiteral(" доли"));
}

// The figures may have been made with shares other than those in the details, so they come first;
// otherwise the text could name one fraction and the sums follow another.
Shares claimShares(const ClaimCase &claim) { return claim.figures ? claim.figures->shares : SharesOf(claim.details); }

} // namespace

Share ClaimantShare(const ClaimCase &claim)
{
    const Shares shares = claimShares(claim);
    return claim.claimantGrid == Grid::First ? shares.first : shares.second();
}

QList<ClaimItem> WholeItems(const QList<ClaimItem> &items)
{
    QList<ClaimItem> whole;
    for (const ClaimItem &item : items)
        if (!item.share)
            whole.append(item);
    return whole;
}

QStringList ShareOwnershipRequests(const QList<ClaimItem> &items, const QString &party, const QString &currency)
{
    const QString unit = ClaimCurrency(currency);
    QStringList requests;
    for (const ClaimItem &item : items) {
        if (!item.share)
            continue;
        // The four texts go in by a single arg call, so a "%1" typed in an item's name stays as it
        // is instead of being taken for a placeholder.
        requests << QStringLiteral("Признать за %1 право собственности на %2 в праве общей долевой собственности на "
                                   "следующее имущество: %3, стоимость доли\u00A0— %4")
                        .arg(party, shareAccusative(*item.share), ClaimItemName(item),
                             item.value ? CourtAmountText(*item.value, unit) : QStringLiteral("не указана"));
        // An amount in "руб." already ends with a full stop, while "не указана" does not; the
        // check keeps the request from ending in two.
        if (!requests.last().endsWith(u'.'))
            requests.last() += u'.';
    }
    return requests;
}

QString ShareOfItemText(const ClaimItem &item)
{
    const QString name = ClaimItemName(item);
    return item.share ? name + QStringLiteral(" (") + ShareText(*item.share) + QStringLiteral(" доли)") : name;
}

QString ClaimantShareWords(const ClaimCase &claim)
{
    return claimShares(claim).equal() ? QStringLiteral("половина") : ShareText(ClaimantShare(claim));
}

void AddDefendantShare(const ClaimCase &claim, QStringList &captions, QStringList &amounts)
{
    // Without figures there is no sum to show. Both lists are left alone here and each gains one
    // entry below, so a caption and its amount keep the same position.
    if (!claim.figures || claim.figures->shares.equal())
        return;
    const ClaimFigures &figures = *claim.figures;
    const Share defendant = ClaimantShare(claim).rest();
    captions << QStringLiteral("Доля ответчика, %1 общей стоимости (п. 2 ст. 39 СК РФ)").arg(ShareText(defendant));
    // On the claim value's basis, the property of both sections, so that the two shares add up
    // to the total above them; the compensation's note gives the shares of the net value.
    amounts << CourtAmountText(ShareOfTotal(figures.first.property() + figures.second.property(), defendant),
                               ClaimCurrency(claim.currency));
}

QList<std::pair<const char *, QStringList>> SharesFields(const ClaimCase &claim)
{
    const Shares shares = claimShares(claim);
    if (shares.equal())
        return {{"{shares-clause}", {QStringLiteral("так, чтобы доли супругов были равны")}},
                {"{shares-grounds}", {QString()}},
                {"{shares-request}", {QStringLiteral("признав доли супругов в нём равными")}}};
    const Share claimant = ClaimantShare(claim), defendant = claimant.rest();
    QString reason = claim.details.value(CaseDetail::ShareReason).trimmed();
    // The sentence below sets its own full stop after the reason, and the request puts a bracket
    // there, so the typed ones are cut: "болезнь.." becomes "болезнь". This comes before the test
    // for empty, so a reason of nothing but full stops also gives the blank.
    while (reason.endsWith(u'.'))
        reason.chop(1);
    if (reason.isEmpty())
        reason = ClaimBlank;
    const Grid defendantGrid = OtherParty(claim.claimantGrid);
    // The grounds bring their own leading space, so equal shares, which put an empty text there,
    // add not even a space.
    return {{"{shares-clause}", {QStringLiteral("с отступлением от начала равенства долей супругов так, чтобы доля "
                                                "истца составила %1, а доля ответчика\u00A0— %2")
                                     .arg(ShareText(claimant), ShareText(defendant))}},
            {"{shares-grounds}",
             {QStringLiteral(" Согласно пункту 2 статьи 39 Семейного кодекса Российской Федерации суд вправе отступить "
                             "от начала равенства долей супругов в их общем имуществе исходя из интересов "
                             "несовершеннолетних детей и (или) исходя из заслуживающего внимания интереса одного из "
                             "супругов. Основание для этого: %1.")
                  .arg(reason)}},
            {"{shares-request}",
             {QStringLiteral("отступив от начала равенства долей супругов на основании пункта 2 статьи 39 Семейного "
                             "кодекса Российской Федерации (%1) и определив долю %2 в общем имуществе в размере %3, "
                             "долю %4\u00A0— в размере %5")
                  .arg(reason, PartyNameForm(claim, claim.claimantGrid, 2), ShareText(claimant),
                       PartyNameForm(claim, defendantGrid, 2), ShareText(defendant))}}};
}

QString DivisionSharesText(int numerator, int denominator)
{
    // Compared by multiplication, so 2/4 counts as a half just as 1/2 does and no integer division
    // drops a remainder.
    if (2 * numerator == denominator)
        return QStringLiteral("по 1/2 доле каждому");
    // The denominator fills both "%2" places and the fractions are not reduced: 2 and 3 give 2/3
    // and 1/3, 2 and 6 give 2/6 and 4/6.
    return QStringLiteral("истцу\u00A0— %1/%2 доли, ответчику\u00A0— %3/%2 доли")
        .arg(numerator)
        .arg(denominator)
        .arg(denominator - numerator);
}
