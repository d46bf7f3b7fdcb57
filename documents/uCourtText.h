#pragma once

#include <QString>

// Amounts and dates as Russian court papers write them, whatever the interface locale: digits
// grouped by threes, a decimal comma and two decimals, then "руб."; dates as day.month.year.
// The groups and the unit are joined by no-break spaces, so that a line never breaks inside
// an amount.

// "4 180 000,00 руб."; another unit (a currency that is not rubles) in its place.
QString CourtAmountText(double amount, const QString &unit = QStringLiteral("руб."));
// The duty in whole rubles: "53 260 руб."
QString CourtRublesText(qint64 rubles);
// "1985-03-12" -> "12.03.1985"; a text that is no such date is given back as it is.
QString CourtDateText(const QString &isoDate);

// A preposition before a word as Russian spelling joins them: «с» becomes «со» before «с», «з»,
// «ш» or «ж» followed by a consonant, and before «щ» («со Смирновой», «со Щукиным», but «с
// Сергеевым»); «к» likewise becomes «ко» before «к» or «г» followed by a consonant («ко
// Гвоздеву», but «к Кузнецову»). Letter case is kept: «С» stays «Со». A no-break space joins
// the two, so that a line never ends in the preposition.
QString WithPreposition(const QString &preposition, const QString &word);
