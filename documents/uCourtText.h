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
