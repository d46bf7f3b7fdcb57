#pragma once

#include "data/uCsv.h"
#include "data/uItemDetails.h"
#include "data/uProperty.h"
#include "data/uShares.h"

#include <QHash>

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QLocale>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TconDm;

// The item list in and out of spreadsheets: one header row, then one row per item with its
// description, the three valuations, the two wishes, then its kind and particulars. A debt's
// valuations are written and read as the sums owed (positive amounts); a file without the
// kind's column holds joint property.

// The separator of an exported file for the CsvSeparator setting: by the locale, a semicolon
// where the decimal separator is a comma (as spreadsheets there expect), else a comma.
QChar CsvSeparatorFor(int setting, const QLocale &locale = QLocale());
// A separator as the interface language names it ("comma").
QString CsvSeparatorName(QChar separator);

// A stored wish as the user reads it: the interface language's word for either party, nothing
// for none, and a code another tool wrote as its number.
QString WishWord(const std::optional<int> &code);
// A kind as CSV writes it: the interface language's word ("debt").
QString KindWord(ItemKind kind);

// The items as CSV: valuations in the locale's notation without grouping, wishes as words of
// the interface language, the header in the interface language. What an import would not
// take back as it was is written so that the import refuses its line: a valuation the file
// holds as no amount as InvalidValueText, a wish code other than the two as its number; a
// control character of a description (one the import refuses) as its picture (U+2400 on), or
// as U+FFFD where there is none. A text a spreadsheet would take for a formula is written
// after an apostrophe. The particulars are written as stored, the date acquired as
// yyyy-mm-dd; a debt's valuation as the sum owed, so that one another tool stored as a
// positive number is written below zero, which the import refuses.
QByteArray ItemsCsv(const std::vector<DetailedItem> &items, QChar separator, const QLocale &locale = QLocale());
// Items without particulars: joint property.
QByteArray ItemsCsv(const std::vector<PropertyItem> &items, QChar separator, const QLocale &locale = QLocale());
// Every item of the calculation open in `dm` as CSV carries it: `items` (the rows of
// `property`, as a dataset read them) with their kinds and particulars, then each spouse's
// own property.
std::vector<DetailedItem> CsvItemsOf(TconDm &dm, const std::vector<PropertyItem> &items);
// What an import's rows are compared with to flag the ones like an item already there: `items`
// and each spouse's own property.
std::vector<PropertyItem> ItemsToCompare(TconDm &dm, const std::vector<PropertyItem> &items);

// An amount in either notation: "1 000,50", "1000.50", "1,000.50", "1.000,50". Spaces (also
// no-break ones) and apostrophes group digits; of a point and a comma the last is the decimal
// separator; one alone is the decimal separator when it occurs once. A lone one between one
// to three digits and three more ("1,000") tells nothing by itself: `decimal` (the file's
// decimal separator) decides, and without it there is no amount (see CsvAmountAmbiguous).
// None for anything else.
std::optional<double> CsvAmount(const QString &text, QChar decimal = {});
// Whether the text is such an amount that only the file's decimal separator can read.
bool CsvAmountAmbiguous(const QString &text);

// The bounds of one import, so that no file makes the program hold more than a few times
// its size: the file's bytes (a larger one is refused before it is read further), and its
// lines with an item (a file with more is refused). A line's fields are bounded by
// CsvFieldLimit and CsvFieldCountLimit.
inline constexpr qsizetype CsvFileLimit = 16 * 1024 * 1024;
inline constexpr qsizetype CsvLineLimit = 100000;

// The bytes of a CSV file, read no further than CsvFileLimit. Throws DolmiraError when the
// file cannot be read or is larger.
QByteArray CsvFileBytes(const QString &path);

// How a file is read: a separator and an encoding, each none to have the file decide.
struct CsvChoice {
    std::optional<QChar> separator;
    std::optional<CsvEncoding> encoding;
};

// A fault of an imported line: its number, the column (empty for the whole line) and why.
// Line 0 is the whole file.
struct ImportProblem {
    int line = 0;
    QString column;
    QString reason;
    QString text() const; // "line 3, column «Wife's valuation»: …"
};

struct ImportedRow {
    int line = 0;
    // Without an ID: the program makes one when it writes it. Its valuations as the file will
    // store them: a debt's sums owed below zero.
    PropertyItem item;
    ItemDetails details;
    // The husband's share of ownership, for an item divided in shares.
    std::optional<Share> ownership;
    // The same description and valuations as an item of the calculation or an earlier row.
    bool duplicate = false;
};

// What a file was read from, to read it again with another choice.
struct CsvSource {
    QByteArray bytes;
    std::vector<PropertyItem> existing;
};

struct ItemImport {
    std::vector<ImportedRow> rows;
    QList<ImportProblem> problems; // every fault, in the order of the lines
    // Whether the rows may be written: no fault, and at least one row.
    bool valid() const { return problems.isEmpty() && !rows.empty(); }

    QChar separator;                                // the one the rows were read with
    CsvEncoding encoding = CsvEncoding::Utf8;       // of a file
    CsvChoice choice;                               // what was asked for
    std::shared_ptr<const CsvSource> source;        // a file's; none for pasted text
};

// Reads a CSV file against the items the calculation holds. The separator (comma, semicolon
// or tab) and the encoding (UTF-8 or Windows-1251) are the ones chosen, or else decided from
// the whole file; a line the choice does not read for certain is faulty with its reason, as
// is every line whose number of fields is not the header's (or, without a header, the first
// line's). Columns are found by their headers in any of the program's languages, or by
// position when the first row is no header; wishes are words of any of the languages, or 1,
// 2 or nothing; kinds as words of any of the languages (the CSV's or the editor's), nothing
// for joint property; dates as dd.mm.yyyy or yyyy-mm-dd. A debt's sums owed are positive
// amounts. A description may hold tabs and line breaks, no other control character, and at
// most DescriptionLimit characters.
ItemImport ReadItemsCsv(const QByteArray &bytes, const std::vector<PropertyItem> &existing, CsvChoice choice = {});
// The same file read with another choice.
ItemImport ReadItemsCsv(const ItemImport &read, CsvChoice choice);
// The same for text pasted from a spreadsheet (tab-separated rows).
ItemImport ReadItemsText(const QString &text, const std::vector<PropertyItem> &existing);
// The rows of a valid import as TconDm::insertProperties writes them.
std::vector<DetailedItem> ImportedItems(const ItemImport &import);
