#pragma once

#include "documents/uClaimFigures.h"

#include "data/uItemDetails.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class TBoard;

// The claimant and the defendant. Under the husband's wish the husband claims against the
// wife; under the wife's wish the roles are swapped.
struct ClaimParties {
    QString claimant, defendant;
    QString claimantAddress, defendantAddress;
    Grid claimantGrid = Grid::First; // the claimant's role: the husband's section is the first
};

// An item of the claim, with its value on the claim's price basis (none when the file holds
// no amount there) and its kind and particulars. A common debt's value is the sum owed, as a
// positive amount.
struct ClaimItem {
    QString description;
    std::optional<double> value;
    ItemDetails details;
    bool isDebt() const { return details.Kind == ItemKind::Debt; }
    // The party's share of ownership of an item divided in shares; `value` is that share's.
    std::optional<Share> share = {};
};

// Everything a claim is made of: the parties and the property lines of every template, and
// what the fuller templates add from the case details and the board's division.
struct ClaimCase {
    ClaimParties parties;
    QStringList propertyLines;

    QMap<QString, QString> details; // by the keys of data/uCaseDetails.h
    Grid claimantGrid = Grid::First;
    QString currency;
    QDate today;
    std::optional<ClaimFigures> figures; // none: a claim of parties and lines only
    QList<ClaimItem> claimantItems, defendantItems; // what each party receives: property and debts
    QStringList unallocated; // items neither party's section holds under the variant
    QStringList unpriced;    // items without a value on the price basis
    QList<ClaimItem> allItems; // every item divided (property and debts), in the order of the property list
    QList<ClaimItem> ownItems; // each spouse's own property, which is not divided; the kind says whose

    // The value of a detail of the claimant or the defendant ("BirthDate", ...).
    QString claimantDetail(QLatin1StringView field) const;
    QString defendantDetail(QLatin1StringView field) const;
};

// The claim of the board's calculation for the variant and price basis it shows, with the
// case details of the file. The board must show its sections (TBoard::Show).
ClaimCase ClaimCaseOf(TBoard &board, const QMap<QString, QString> &details, const QString &currency,
                      const QDate &today = QDate::currentDate());

// The spouses' shares and the items divided in shares of ownership in the claim.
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

// An item as the claim's lists write it, in court format: "Квартира стоимостью 6 800 000,00 руб."
// ("Гараж, стоимость не указана" without a value); with a `dash`, "Квартира — 6 800 000,00 руб.",
// a no-break space before the dash. The currency setting stands for rubles where it is not.
// The item's identifier follows its description after a comma ("Квартира, кадастровый номер
// 69:40:0100123:456, стоимостью …"); a debt names its contract and creditor and the sum owed
// ("Кредит, кредитный договор № 1 от 01.02.2020, кредитор ПАО Банк, сумма долга 400 000,00 руб.").
QString CourtItemLine(const ClaimItem &item, const QString &currency, const QString &dash = {});
// The item's description with its particulars, as the claim names it: the identifier after a
// comma, introduced as "кадастровый номер" or "VIN" where it is only a cadastral number or a
// VIN, else as typed; a debt's contract (its title document) and creditor after it.
QString ClaimItemName(const ClaimItem &item);

// How the division's shares are said where the debts are distributed by them: the claimant's
// share as a fraction, the defendant's the rest ("по 1/2 доле каждому" for equal shares).
QString DivisionSharesText(int numerator = 1, int denominator = 2);

// A claim value the lawyer typed, from the details; none when none was typed or it is no amount.
std::optional<double> TypedClaimValue(const QMap<QString, QString> &details);

// The cases a claim declines the parties' names into: genitive, dative and instrumental, with
// the key of the lawyer's correction of each (CaseDetail::Genitive, ...).
struct NameCase {
    int padeg;
    QLatin1StringView field;
};
const QList<NameCase> &ClaimNameCases();

// A party's name declined by the library with the sex of the party's role: the husband (the
// first part) is a man, the wife a woman.
QString DeclinedPartyName(const QString &name, Grid grid, int padeg);

// A form of a party's name the claim writes: the lawyer's correction where there is one, else
// the library's (DeclinedPartyName). `padeg` is one of ClaimNameCases; 1 gives the name.
QString PartyNameForm(const ClaimCase &claim, Grid grid, int padeg);
QString ClaimantNameForm(const ClaimCase &claim, int padeg);
QString DefendantNameForm(const ClaimCase &claim, int padeg);

// Whether the limitation period of a claim after a divorce has passed by the claim's date. It
// runs three years from the day the claimant learned of the violation of the claimant's right
// (the detail ViolationDate), not from the divorce.
enum class Limitation {
    NotRunning,   // the marriage lasts: no period runs
    SinceDivorce, // the day is not given, but three years have not passed since the divorce
    Running,      // three years have not passed since the day given
    Expired,      // three years have passed since the day given
    Unknown,      // more than three years since the divorce, and the day is not given
};
struct ClaimLimitation {
    Limitation state;
    QDate ends; // the last day of the period, where it is known
};
ClaimLimitation LimitationOf(const ClaimCase &claim);

// What is missing or odd before a claim is made, one sentence each, in the order the user
// should put it right: empty names, unallocated and unvalued items (named), the mandatory
// particulars of the claimant and the court, a currency the duty cannot be computed in, a
// claim for a justice of the peace, a claim value whose two readings give different duties,
// and a limitation period the dates do not show unexpired.
QStringList ClaimWarnings(const ClaimCase &claim);

// The placeholders of a claim template and their values, in the order they are filled. The
// first seven are those of every template; the rest come from the case and the board. A
// value is a list of lines, joined by the office's line separator; no value leaves the
// placeholder standing (the property list of a calculation without items). A detail that is
// not set gives a blank to write in by hand.
struct ClaimField {
    QString placeholder;
    std::optional<QStringList> lines;
    // The lines are paragraphs of their own, as Writer makes every line; Word then parts them
    // by paragraph marks, not line breaks.
    bool paragraphs = false;
};
QList<ClaimField> ClaimFields(const ClaimCase &claim);

// The placeholders alone, in that order.
const QStringList &ClaimPlaceholders();
