/*
 * Writes amounts, dates and prepositions for court papers by fixed rules. Both kinds of amount
 * pass through the same grouping and the same joining of the unit, so they look alike on a page; a
 * preposition is chosen from the first two letters of the word after it.
 */
#include "documents/uCourtText.h"

#include <QDate>

#include <cmath>

namespace {

constexpr char16_t NoBreakSpace = u'\u00A0';

// Whole rubles with their digits grouped by threes.
QString grouped(qint64 rubles)
{
    const QString digits = QString::number(rubles < 0 ? -rubles : rubles);
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A space goes in where the digits left divide by three: 4180000 gets one before its
        // second and fifth digits. The test of i keeps 180000 from beginning with a space.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += NoBreakSpace;
        text += digits[i];
    }
    return rubles < 0 ? u'-' + text : text;
}

QString withUnit(const QString &number, const QString &unit = QStringLiteral("руб.")) { return number + NoBreakSpace + unit; }

} // namespace

QString CourtAmountText(double amount, const QString &unit)
{
    // To the kopeck, in integers: no locale and no binary noise reach the text.
    const qint64 kopecks = std::llround(amount * 100);
    // The sign is taken off first, as the remainder of a negative number is negative, and put back
    // from the kopecks: -0.5 gives "-0,50" although its whole part is 0.
    const qint64 whole = (kopecks < 0 ? -kopecks : kopecks) / 100, fraction = (kopecks < 0 ? -kopecks : kopecks) % 100;
    const QString number = grouped(whole) + u',' + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
    return withUnit(kopecks < 0 ? u'-' + number : number, unit);
}

QString CourtRublesText(qint64 rubles) { return withUnit(grouped(rubles)); }

QString CourtDateText(const QString &isoDate)
{
    const QDate date = QDate::fromString(isoDate.trimmed(), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : isoDate;
}

namespace {

bool isConsonant(QChar c)
{
    const QChar l = c.toLower();
    // The letter "ё" lies outside the range from "а" to "я", so it counts as no consonant without
    // being listed among the vowels.
    return l >= u'а' && l <= u'я' && !QStringView(u"аеиоуыэюяьъ").contains(l);
}

} // namespace

QString WithPreposition(const QString &preposition, const QString &word)
{
    const QString text = word.trimmed();
    const QChar first = text.isEmpty() ? QChar() : text[0].toLower();
    const bool nextConsonant = text.size() > 1 && isConsonant(text[1]);
    const QString bare = preposition.toLower();
    bool vowel = false;
    if (bare == u"с")
        vowel = first == u'щ' || (QStringView(u"сзшж").contains(first) && nextConsonant);
    else if (bare == u"к")
        vowel = QStringView(u"кг").contains(first) && nextConsonant;
    return (vowel ? preposition + u'о' : preposition) + NoBreakSpace + word;
}
