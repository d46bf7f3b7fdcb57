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

// Where a detail is not set, the claim leaves a line to write it in by hand.
inline const QString ClaimBlank = QStringLiteral("____________");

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
