#pragma once

#include <QMap>
#include <QString>

#include <optional>

// Shares as exact fractions: the spouses' shares of the joint property, and the husband's share
// of ownership of an item divided between them. Fractions are kept reduced, so that equal
// shares compare equal; they are written "2/3" in files, whatever the desktop's notation.
struct Share {
    qint64 numerator = 1;
    qint64 denominator = 2;
    friend bool operator==(const Share &, const Share &) = default;
    // The rest of the whole: 1 − this.
    Share rest() const { return {denominator - numerator, denominator}; }
};

// The largest denominator a share may have: every percentage with two decimals, and any
// fraction a court writes, fit; the sums stay exact with it in a kopeck count.
inline constexpr qint64 ShareDenominatorLimit = 10'000;

// A share as typed: a fraction ("2/3", "1 / 3") or a percentage ("60%", "33,5 %", "12.25%"),
// strictly between nothing and the whole; none for anything else.
std::optional<Share> ParseShare(const QString &typed);
// "2/3".
QString ShareText(const Share &share);
// Whether two shares add up to exactly one.
bool AddUpToOne(const Share &a, const Share &b);

// The spouses' shares of the joint property: the husband's, and the wife's as the rest.
struct Shares {
    Share first;
    Share second() const { return first.rest(); }
    bool equal() const { return first == Share{}; }
    friend bool operator==(const Shares &, const Shares &) = default;
};

// The spouses' shares the case details fix (CaseDetail::FirstPartShare and SecondPartShare):
// half each while neither is set, or when the two stored do not make a whole.
Shares SharesOf(const QMap<QString, QString> &caseDetails);
// The shares as typed for the husband and the wife: both empty is half each; none, with
// `problem` saying why, when one is no share or they do not add up to one.
std::optional<Shares> TypedShares(const QString &first, const QString &second, QString *problem);

// `share` of `value`, worked out in decimal (see WeightedDifference): a half is exact.
double ShareOfValue(double value, const Share &share);
// An amount in whole kopecks, half away from zero (as it is written); a value that is no
// amount as it is.
double InKopecks(double amount);
// `share` of `total` as money, where the total is split in two by a share and its rest: the
// smaller part in whole kopecks, the larger the total less it, so that the two make the total
// to the kopeck; a half is exact, half a kopeck and all.
double ShareOfTotal(double total, const Share &share);
// A party's part of an item of `value` divided in shares of ownership, the husband's share
// being `firstPartShare`: his in whole kopecks, hers the value less his, so that the two parts
// are the item.
double PartOfItem(double value, const Share &firstPartShare, bool husband);
