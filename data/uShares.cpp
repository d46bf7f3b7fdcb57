/*
 * Reads shares from text as reduced fractions and splits money by them without losing a kopeck.
 * Both notations end in the same range check and reduction; a pair of shares is accepted when it
 * makes exactly one, and then just the husband's is kept. For money, one part is rounded and the
 * other is found by subtraction, so rounding cannot pull the sum away from the value.
 */
#include "data/uShares.h"

#include "config/uLocalization.h"
#include "data/uAmount.h"
#include "data/uCaseDetails.h"

#include <numeric>

namespace {

std::optional<Share> reduced(qint64 numerator, qint64 denominator)
{
    if (denominator <= 0 || numerator <= 0 || numerator >= denominator)
        return std::nullopt;
    // The limit is checked after reduction, so 5000/20000 passes as 1/4 while 1/20000 is refused.
    const qint64 divisor = std::gcd(numerator, denominator);
    const Share share{numerator / divisor, denominator / divisor};
    if (share.denominator > ShareDenominatorLimit)
        return std::nullopt;
    return share;
}

// Digits alone, at most `limit` of them; none for anything else.
std::optional<qint64> digitsOf(QStringView text, qsizetype limit = 9)
{
    if (text.isEmpty() || text.size() > limit)
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Nine digits at the most keep the value below 10^9, far from overflowing 64 bits.
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

std::optional<Share> ParseShare(const QString &typed)
{
    QString text = typed;
    text.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F));
    if (const qsizetype slash = text.indexOf(u'/'); slash >= 0) {
        const std::optional<qint64> numerator = digitsOf(QStringView(text).left(slash));
        // A second slash stays in this part and digitsOf refuses it, so "1/2/3" is no share.
        const std::optional<qint64> denominator = digitsOf(QStringView(text).mid(slash + 1));
        if (!numerator || !denominator)
            return std::nullopt;
        return reduced(*numerator, *denominator);
    }
    if (!text.endsWith(u'%'))
        return std::nullopt;
    text.chop(1);
    // A percentage with up to two decimals after a point or a comma, read digit by digit.
    const qsizetype point = std::max(text.indexOf(u','), text.indexOf(u'.'));
    // With both a comma and a point in the text, the earlier mark stays in the whole part, which
    // digitsOf then refuses.
    const QStringView whole = point < 0 ? QStringView(text) : QStringView(text).left(point);
    const QStringView decimals = point < 0 ? QStringView() : QStringView(text).mid(point + 1);
    if (point >= 0 && (decimals.isEmpty() || decimals.size() > 2))
        return std::nullopt;
    const std::optional<qint64> units = digitsOf(whole, 3);
    const std::optional<qint64> hundredths = decimals.isEmpty() ? std::optional<qint64>(0) : digitsOf(decimals, 2);
    if (!units || !hundredths)
        return std::nullopt;
    // "12.25%" has scale 100: 12 becomes 1200, plus 25 is 1225, over 10000, reduced to 49/400.
    // "33,5%" has scale 10 and gives 335/1000, or 67/200.
    const qint64 scale = decimals.size() == 1 ? 10 : decimals.size() == 2 ? 100 : 1;
    qint64 value = *units;
    for (qint64 s = scale; s > 1; s /= 10)
        value *= 10;
    return reduced(value + *hundredths, 100 * scale);
}

QString ShareText(const Share &share)
{
    return QString::number(share.numerator) + u'/' + QString::number(share.denominator);
}

bool AddUpToOne(const Share &a, const Share &b)
{
    // Denominators up to ShareDenominatorLimit: the cross products stay far inside 64 bits.
    return a.numerator * b.denominator + b.numerator * a.denominator == a.denominator * b.denominator;
}

Shares SharesOf(const QMap<QString, QString> &caseDetails)
{
    // A missing key yields an empty string, which ParseShare refuses, so one share stored without
    // the other also falls back to halves.
    const std::optional<Share> first = ParseShare(caseDetails.value(CaseDetail::FirstPartShare));
    const std::optional<Share> second = ParseShare(caseDetails.value(CaseDetail::SecondPartShare));
    if (first && second && AddUpToOne(*first, *second))
        return {*first};
    return {};
}

std::optional<Shares> TypedShares(const QString &first, const QString &second, QString *problem)
{
    // The pointer is written at once and must not be null; on success the text stays empty.
    problem->clear();
    if (first.trimmed().isEmpty() && second.trimmed().isEmpty())
        return Shares{};
    for (const QString &typed : {first, second}) {
        if (!ParseShare(typed)) {
            *problem = Text("sMsgNotAShare").arg(typed.trimmed());
            return std::nullopt;
        }
    }
    // The loop above has returned unless both texts parse, so both optionals hold a value.
    const Share husband = *ParseShare(first), wife = *ParseShare(second);
    if (!AddUpToOne(husband, wife)) {
        *problem = Text("sMsgSharesNotWhole").arg(ShareText(husband), ShareText(wife));
        return std::nullopt;
    }
    return Shares{husband};
}

double ShareOfValue(double value, const Share &share)
{
    return WeightedDifference(value, share.numerator, 0, 0, share.denominator);
}

double InKopecks(double amount)
{
    const std::optional<qint64> kopecks = KopecksOf(amount);
    return kopecks ? double(*kopecks) / 100 : amount;
}

double ShareOfTotal(double total, const Share &share)
{
    // A half has no smaller side: rounded, 100.01 would give 100.01 − 50.01 = 50.00 for both
    // spouses and lose a kopeck.
    if (share == Share{})
        return ShareOfValue(total, share);
    // Both spouses' calls round the same smaller part: of 100, a share of 1/3 gets 33.33 and 2/3
    // gets 100 − 33.33 = 66.67.
    const bool smaller = 2 * share.numerator < share.denominator;
    const double part = InKopecks(ShareOfValue(total, smaller ? share : share.rest()));
    return smaller ? part : WeightedDifference(total, 1, part, 1, 1);
}

double PartOfItem(double value, const Share &firstPartShare, bool husband)
{
    // His part is worked out for her too, since hers is what it leaves. A half is rounded here:
    // 100.01 splits into 50.01 and 50.00.
    const double his = InKopecks(ShareOfValue(value, firstPartShare));
    return husband ? his : WeightedDifference(value, 1, his, 1, 1);
}
