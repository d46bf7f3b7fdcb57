#include "data/uItemCsv.h"

#include "config/uConfig.h"
#include "config/uLocalization.h"
#include "data/uAmount.h"
#include "data/uCsv.h"

#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>
#include <set>
#include <tuple>

namespace {

// The columns, in the order of the file the program writes.
struct Column {
    const char *header; // the interface text naming it
    bool wish;
};
const Column Columns[] = {
    {"sCsvDescription", false}, {"sCsvByHusband", false},  {"sCsvByWife", false},
    {"sCsvAgreed", false},      {"sCsvHusbandWish", true}, {"sCsvWifeWish", true},
};
constexpr int ColumnCount = 6;

// An amount as spreadsheets of the locale read it: every digit that tells (the shortest text
// that reads back as the same number), no grouping, no exponent, ASCII digits and minus, and
// the locale's decimal separator when it is a comma.
QString CsvNumber(double value, const QLocale &locale)
{
    char digits[400];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed).ptr;
    QString text = QString::fromLatin1(digits, end - digits);
    if (locale.decimalPoint() == QLatin1String(","))
        text.replace(u'.', u',');
    return text;
}

// Spreadsheets take a cell that begins with one of these for a formula: such a text is
// written after an apostrophe, which they show as text, and which reading drops again.
bool LooksLikeFormula(const QString &text)
{
    return !text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front());
}
QString GuardedText(const QString &text) { return LooksLikeFormula(text) ? u'\'' + text : text; }
QString UnguardedText(const QString &text)
{
    return text.startsWith(u'\'') && LooksLikeFormula(text.mid(1)) ? text.mid(1) : text;
}

QString Folded(const QString &text) { return text.simplified().toCaseFolded(); }

// The wish a word or a code names; none for an empty text. Throws nothing: an unknown word
// gives `known` false.
std::optional<int> WishOfText(const QString &text, bool &known)
{
    known = true;
    const QString folded = Folded(text);
    if (folded.isEmpty())
        return std::nullopt;
    if (folded == QLatin1String("1"))
        return int(Wish::ToFirstPart);
    if (folded == QLatin1String("2"))
        return int(Wish::ToSecondPart);
    static const auto words = [](const char *name) {
        QStringList folded;
        for (const QString &word : TextInEveryLanguage(name))
            folded << Folded(word);
        return folded;
    };
    static const QStringList husband = words("sWishFirstPart"), wife = words("sWishSecondPart");
    if (husband.contains(folded))
        return int(Wish::ToFirstPart);
    if (wife.contains(folded))
        return int(Wish::ToSecondPart);
    known = false;
    return std::nullopt;
}

// The names a column goes by in every language, read once: the files do not change while the
// program runs.
const QStringList &HeaderNames(int column)
{
    static const auto names = [] {
        std::array<QStringList, ColumnCount> folded;
        for (int c = 0; c < ColumnCount; ++c)
            for (const QString &name : TextInEveryLanguage(Columns[c].header))
                folded[size_t(c)] << Folded(name);
        return folded;
    }();
    return names[size_t(column)];
}

using Key = std::tuple<QString, std::optional<double>, std::optional<double>, std::optional<double>>;
Key KeyOf(const PropertyItem &item)
{
    return {item.Description, item.PriceByFirstPart, item.PriceBySecondPart, item.PriceByExpert};
}


// The digits of an amount with spaces, no-break spaces and apostrophes (grouping) taken out.
QString AmountDigits(const QString &text)
{
    QString digits = text.trimmed();
    static const QRegularExpression grouping(QStringLiteral("[\\s\\x{00A0}\\x{202F}'’]"));
    digits.remove(grouping);
    return digits;
}

// A lone point or comma between one to three digits and three more: "1,000" is a thousand
// with English grouping, or one with three decimals in Russian notation.
bool Ambiguous(const QString &digits)
{
    static const QRegularExpression pattern(QStringLiteral("^-?[1-9][0-9]{0,2}[.,][0-9]{3}$"));
    return pattern.match(digits).hasMatch();
}

// The decimal separator an amount shows beyond doubt, or none.
QChar DecimalShown(const QString &digits)
{
    const qsizetype point = digits.lastIndexOf(u'.'), comma = digits.lastIndexOf(u',');
    if (point >= 0 && comma >= 0)
        return point > comma ? u'.' : u',';
    const QChar separator = point >= 0 ? u'.' : comma >= 0 ? u',' : QChar();
    if (separator.isNull() || digits.count(separator) != 1 || Ambiguous(digits))
        return {};
    return separator;
}

// The decimal separator the file's amounts show beyond doubt, or none.
QChar DecimalOf(const CsvTable &table, const int columnOf[])
{
    for (const CsvRecord &record : table.records)
        for (int c = 1; c <= 3; ++c)
            if (columnOf[c] >= 0)
                if (const QChar shown = DecimalShown(AmountDigits(record.fields.value(columnOf[c]))); !shown.isNull())
                    return shown;
    return {};
}

// The decimal separator for an amount such as "1,000" where no amount of the file shows one:
// a comma in a file separated by semicolons (as spreadsheets write where the decimal
// separator is a comma), a point in one separated by commas; none otherwise.
QChar ImpliedDecimal(const QString &text, QChar separator)
{
    const QString digits = AmountDigits(text);
    if (separator == u';' && digits.contains(u','))
        return u',';
    if (separator == u',' && digits.contains(u'.'))
        return u'.';
    return {};
}

ItemImport ReadTable(const CsvTable &table, QChar separator, const std::vector<PropertyItem> &existing)
{
    ItemImport result;
    if (table.unclosedQuoteLine > 0)
        result.problems << ImportProblem{table.unclosedQuoteLine, {}, Text("sCsvUnclosedQuote")};
    // Columns by their headers, when the first record names any; else by position.
    int columnOf[ColumnCount];
    for (int c = 0; c < ColumnCount; ++c)
        columnOf[c] = c;
    qsizetype first = 0;
    QStringList captions;
    for (const Column &column : Columns)
        captions << Text(column.header);
    if (!table.records.isEmpty()) {
        const QStringList &header = table.records.first().fields;
        int found[ColumnCount];
        bool any = false;
        for (int c = 0; c < ColumnCount; ++c) {
            found[c] = -1;
            for (qsizetype f = 0; f < header.size() && found[c] < 0; ++f)
                if (HeaderNames(c).contains(Folded(header[f])))
                    found[c] = int(f);
            any = any || found[c] >= 0;
        }
        if (any) {
            first = 1;
            std::copy(std::begin(found), std::end(found), std::begin(columnOf));
            if (columnOf[0] < 0)
                result.problems << ImportProblem{table.records.first().line, captions[0], Text("sCsvNoColumn")};
        }
    }
    const QChar decimal = DecimalOf(table, columnOf);
    std::set<Key> seen;
    for (const PropertyItem &item : existing)
        seen.insert(KeyOf(item));
    for (qsizetype r = first; r < table.records.size(); ++r) {
        const CsvRecord &record = table.records[r];
        const auto field = [&](int c) { return columnOf[c] >= 0 ? record.fields.value(columnOf[c]) : QString(); };
        bool blank = true;
        for (const QString &f : record.fields)
            blank = blank && f.trimmed().isEmpty();
        if (blank)
            continue; // a spreadsheet's empty row
        ImportedRow row;
        row.line = record.line;
        PropertyItem &item = row.item;
        item.Description = UnguardedText(field(0).trimmed());
        if (item.Description.isEmpty())
            result.problems << ImportProblem{record.line, captions[0], Text("sCsvNoDescription")};
        std::optional<double> *values[] = {&item.PriceByFirstPart, &item.PriceBySecondPart, &item.PriceByExpert};
        for (int c = 1; c <= 3; ++c) {
            const QString text = field(c).trimmed();
            if (text.isEmpty())
                continue;
            *values[c - 1] = CsvAmount(text, decimal.isNull() ? ImpliedDecimal(text, separator) : decimal);
            if (!*values[c - 1])
                result.problems << ImportProblem{record.line, captions[c],
                                                 Text(CsvAmountAmbiguous(text) ? "sCsvAmbiguous" : "sCsvNotAnAmount").arg(text)};
        }
        std::optional<int> *wishes[] = {&item.ToByFirstPart, &item.ToBySecondPart};
        for (int c = 4; c <= 5; ++c) {
            bool known = true;
            *wishes[c - 4] = WishOfText(field(c), known);
            if (!known)
                result.problems << ImportProblem{record.line, captions[c], Text("sCsvNotAWish").arg(field(c).trimmed())};
        }
        row.duplicate = !seen.insert(KeyOf(item)).second;
        result.rows.push_back(std::move(row));
    }
    if (result.rows.empty() && result.problems.isEmpty())
        result.problems << ImportProblem{0, {}, Text("sCsvNoItems")};
    return result;
}

} // namespace

QString ImportProblem::text() const
{
    if (line <= 0)
        return reason;
    if (column.isEmpty())
        return Text("sCsvProblemLine").arg(line).arg(reason);
    return Text("sCsvProblem").arg(line).arg(column, reason);
}

QChar CsvSeparatorFor(int setting, const QLocale &locale)
{
    switch (setting) {
    case CsvComma: return u',';
    case CsvSemicolon: return u';';
    case CsvTab: return u'\t';
    default: return locale.decimalPoint() == QLatin1String(",") ? u';' : u',';
    }
}

QString WishWord(const std::optional<int> &code)
{
    if (!code)
        return {};
    if (*code == int(Wish::ToFirstPart))
        return Text("sWishFirstPart");
    if (*code == int(Wish::ToSecondPart))
        return Text("sWishSecondPart");
    return QString::number(*code);
}

QByteArray ItemsCsv(const std::vector<PropertyItem> &items, QChar separator, const QLocale &locale)
{
    QList<QStringList> records;
    QStringList header;
    for (const Column &column : Columns)
        header << Text(column.header);
    records << header;
    const auto value = [&](const PropertyItem &item, const std::optional<double> &v, PropertyField field) {
        // A valuation the file holds as no amount is left empty: it cannot be read back as one.
        return v && !(item.invalid & field) && IsAmount(*v) ? CsvNumber(*v, locale) : QString();
    };
    for (const PropertyItem &item : items)
        records << QStringList{GuardedText(item.Description),
                               value(item, item.PriceByFirstPart, fieldPriceByFirstPart),
                               value(item, item.PriceBySecondPart, fieldPriceBySecondPart),
                               value(item, item.PriceByExpert, fieldPriceByExpert),
                               WishWord(item.ToByFirstPart),
                               WishWord(item.ToBySecondPart)};
    return CsvBytes(records, separator);
}

std::optional<double> CsvAmount(const QString &text, QChar decimal)
{
    const QString digits = AmountDigits(text);
    if (digits.isEmpty())
        return std::nullopt;
    QChar shown = DecimalShown(digits);
    if (shown.isNull() && Ambiguous(digits)) {
        if (decimal.isNull())
            return std::nullopt;
        shown = digits.contains(decimal) ? decimal : QChar(); // else the separator groups
    }
    QString plain;
    for (QChar c : digits) {
        if (c == shown)
            plain += u'.';
        else if (c != u'.' && c != u',')
            plain += c;
    }
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (!number.match(plain).hasMatch())
        return std::nullopt;
    const QByteArray latin = plain.toLatin1();
    double value = 0;
    const auto result = std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    if (result.ec != std::errc() || !IsAmount(value))
        return std::nullopt;
    return value;
}

bool CsvAmountAmbiguous(const QString &text) { return Ambiguous(AmountDigits(text)); }

ItemImport ReadItemsCsv(const QByteArray &bytes, const std::vector<PropertyItem> &existing)
{
    const QString text = DecodeCsv(bytes);
    const QChar separator = DetectCsvSeparator(text);
    return ReadTable(ParseCsv(text, separator), separator, existing);
}

ItemImport ReadItemsText(const QString &text, const std::vector<PropertyItem> &existing)
{
    return ReadTable(ParseCsv(text, u'\t'), u'\t', existing);
}
