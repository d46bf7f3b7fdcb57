#pragma once

#include "data/uProperty.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

// The item list in and out of spreadsheets: one header row, then one row per item with its
// description, the three valuations and the two wishes.

// The separator of an exported file for the CsvSeparator setting: by the locale, a semicolon
// where the decimal separator is a comma (as spreadsheets there expect), else a comma.
QChar CsvSeparatorFor(int setting, const QLocale &locale = QLocale());

// A stored wish as the user reads it: the interface language's word for either party, nothing
// for none, and a code another tool wrote as its number.
QString WishWord(const std::optional<int> &code);

// The items as CSV: valuations in the locale's notation without grouping, wishes as words of
// the interface language, the header in the interface language.
QByteArray ItemsCsv(const std::vector<PropertyItem> &items, QChar separator, const QLocale &locale = QLocale());

// An amount in either notation: "1 000,50", "1000.50", "1,000.50", "1.000,50". Spaces (also
// no-break ones) and apostrophes group digits; of a point and a comma the last is the decimal
// separator; one alone is the decimal separator when it occurs once. A lone one between one
// to three digits and three more ("1,000") tells nothing by itself: `decimal` (the file's
// decimal separator) decides, and without it there is no amount (see CsvAmountAmbiguous).
// None for anything else.
std::optional<double> CsvAmount(const QString &text, QChar decimal = {});
// Whether the text is such an amount that only the file's decimal separator can read.
bool CsvAmountAmbiguous(const QString &text);

// A fault of an imported line: its number, the column (empty for the whole line) and why.
struct ImportProblem {
    int line = 0;
    QString column;
    QString reason;
    QString text() const; // "line 3, column «Wife's valuation»: …"
};

struct ImportedRow {
    int line = 0;
    PropertyItem item; // without an ID: the program makes one when it writes it
    // The same description and valuations as an item of the calculation or an earlier row.
    bool duplicate = false;
};

struct ItemImport {
    std::vector<ImportedRow> rows;
    QList<ImportProblem> problems; // every fault, in the order of the lines
    // Whether the rows may be written: no fault, and at least one row.
    bool valid() const { return problems.isEmpty() && !rows.empty(); }
};

// Reads a CSV file (UTF-8 or Windows-1251; comma, semicolon or tab) against the items the
// calculation holds. Columns are found by their headers in any of the program's languages, or
// by position when the first row is no header; wishes are words of any of the languages, or
// 1, 2 or nothing.
ItemImport ReadItemsCsv(const QByteArray &bytes, const std::vector<PropertyItem> &existing);
// The same for text pasted from a spreadsheet (tab-separated rows).
ItemImport ReadItemsText(const QString &text, const std::vector<PropertyItem> &existing);
