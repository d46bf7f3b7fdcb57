#include "data/uItemCsv.h"
#include "data/uItemFields.h"

#include "config/uConfig.h"
#include "config/uErrors.h"
#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uCsv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <set>
#include <tuple>

namespace {

// The columns are the fields CSV carries, in the order of the file the program writes; the
// first is the description, which every line must give.
const std::vector<const ItemField *> &Columns() { return CsvFields(); }
int columnCount() { return int(CsvFields().size()); }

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

// Spreadsheets take a cell that begins with one of these, after any blanks, for a formula
// (or, after a tab or a carriage return, may): such a text is written after an apostrophe,
// which they show as text, and which reading drops again.
bool LooksLikeFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    if (text.front() == u'\t' || text.front() == u'\r')
        return true;
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return i < text.size() && QStringLiteral("=+-@\uFF1D\uFF0B\uFF0D\uFF20").contains(text[i]);
}
QString GuardedText(const QString &text) { return LooksLikeFormula(text) ? u'\'' + text : text; }
QString UnguardedText(const QString &text)
{
    return text.startsWith(u'\'') && LooksLikeFormula(text.mid(1)) ? text.mid(1) : text;
}

// A description may hold tabs and line breaks (a spreadsheet's cell and the editor both take
// them), no other control character.
bool Refused(QChar c) { return c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r'; }

// What the export writes for a control character that a description may not hold.
constexpr char16_t FirstPicture = 0x2400, DeletePicture = 0x2421;
QChar PictureOf(QChar c)
{
    if (c.unicode() < 0x20)
        return QChar(char16_t(FirstPicture + c.unicode()));
    return c.unicode() == 0x7F ? QChar(DeletePicture) : QChar(QChar::ReplacementCharacter);
}

// The first control character of a text that a description may not hold, or the picture the
// export writes for one, as the user reads it ("U+0007", "␇"); else empty.
QString ControlIn(const QString &text)
{
    for (QChar c : text) {
        if (Refused(c))
            return QStringLiteral("U+") + QStringLiteral("%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
        if (c.unicode() >= FirstPicture && c.unicode() <= DeletePicture)
            return QString(c);
    }
    return {};
}

QString Printable(QString text)
{
    for (QChar &c : text)
        if (Refused(c))
            c = PictureOf(c);
    return text;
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

// The CSV's words for the kinds, in the order of ItemKind.
constexpr const char *KindWords[] = {"sCsvKindJoint", "sCsvKindDebt", "sCsvKindFirstPartOwn", "sCsvKindSecondPartOwn"};

// The kind a word names in any language, the CSV's word or the editor's; joint property for an
// empty text; none for another text.
std::optional<ItemKind> KindOfText(const QString &text)
{
    const QString folded = Folded(text);
    if (folded.isEmpty())
        return ItemKind::Joint;
    static const auto words = [] {
        std::vector<std::pair<QString, ItemKind>> list;
        for (ItemKind kind : {ItemKind::Joint, ItemKind::Debt, ItemKind::FirstPartOwn, ItemKind::SecondPartOwn})
            for (const char *name : {KindWords[int(kind)], KindTextName(kind)})
                for (const QString &word : TextInEveryLanguage(name))
                    list.emplace_back(Folded(word), kind);
        return list;
    }();
    for (const auto &[word, kind] : words)
        if (word == folded)
            return kind;
    return std::nullopt;
}

// The names a column goes by in every language, read once: the files do not change while the
// program runs.
const QStringList &HeaderNames(int column)
{
    static const auto names = [] {
        std::vector<QStringList> folded(static_cast<size_t>(columnCount()));
        for (int c = 0; c < columnCount(); ++c)
            for (const QString &name : TextInEveryLanguage(Columns()[size_t(c)]->csvHeader))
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

// The column a header names, or -1.
int ColumnNamed(const QString &header)
{
    const QString folded = Folded(header);
    for (int c = 0; c < columnCount(); ++c)
        if (HeaderNames(c).contains(folded))
            return c;
    return -1;
}
bool NamesAColumn(const QStringList &fields)
{
    return std::any_of(fields.begin(), fields.end(), [](const QString &field) { return ColumnNamed(field) >= 0; });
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

// The separator of a file, from the whole of it: of those that split its lines, the one
// under which the first line names a column, then the one that splits every line alike, then
// the one with more fields (or, where none splits every line alike, more lines like the
// first); among equals, a tab, a semicolon, a comma. Two that split every line alike into
// as many fields, the first naming a column under both or under neither, leave the file
// unread for certain: that is a fault of the file.
QChar SeparatorOf(QStringView text, QList<ImportProblem> &problems)
{
    std::vector<CsvLayout> splitting;
    for (QChar candidate : {u'\t', u';', u','})
        if (CsvLayout layout = CsvLayoutOf(text, candidate, CsvLineLimit + 1); layout.splits)
            splitting.push_back(std::move(layout));
    if (splitting.empty())
        return u','; // one column: every separator reads it alike
    const auto rank = [](const CsvLayout &layout) {
        return std::tuple(NamesAColumn(layout.first), layout.consistent(),
                          layout.consistent() ? layout.fields : layout.agreeing);
    };
    const CsvLayout *best = &splitting.front();
    for (const CsvLayout &layout : splitting)
        if (rank(layout) > rank(*best))
            best = &layout;
    if (best->consistent())
        for (const CsvLayout &layout : splitting)
            if (&layout != best && rank(layout) == rank(*best)) {
                problems << ImportProblem{0, {}, Text("sCsvSeparatorUnclear").arg(CsvSeparatorName(best->separator),
                                                                                CsvSeparatorName(layout.separator))};
                break;
            }
    return best->separator;
}

// Why a field cannot be taken as it is, or nothing. A U+FFFD stands for bytes the file's
// encoding cannot read (a file's text has its lone surrogates so); in pasted text it is a
// character as any other, and a lone surrogate is what cannot be read.
QString FaultOf(const QString &text, std::optional<CsvEncoding> encoding)
{
    if (text.size() > CsvFieldLimit)
        return Text("sCsvLongField").arg(CsvFieldLimit);
    if (encoding ? text.contains(QChar(QChar::ReplacementCharacter)) : LoneSurrogateIn(text) >= 0)
        return Text("sCsvBadBytes").arg(CsvEncodingName(encoding.value_or(CsvEncoding::Utf16)));
    if (const QString control = ControlIn(text); !control.isEmpty())
        return Text("sCsvControl").arg(control);
    return {};
}

// Reads the items of a text, in two passes so that nothing but the rows is held: the first
// finds the header, the number of fields a line must have and the decimal separator the
// amounts show, and counts the lines; the second reads the rows.
ItemImport ReadTable(QStringView text, QChar separator, const std::vector<PropertyItem> &existing,
                     std::optional<CsvEncoding> encoding)
{
    ItemImport result;
    QList<ImportProblem> &problems = result.problems;
    QStringList captions;
    for (const ItemField *column : Columns())
        captions << Text(column->csvHeader);
    const int ColumnCount = columnCount();

    // Columns by their headers, when the first record names any; else by position.
    std::vector<int> columnOf(static_cast<size_t>(ColumnCount));
    for (int c = 0; c < ColumnCount; ++c)
        columnOf[size_t(c)] = c;
    std::optional<CsvRecord> header;
    int firstLine = 0;       // the line that sets the number of fields
    qsizetype expected = 0;  // that number
    QChar decimal;           // shown by the file's amounts
    bool bothDecimals = false;
    {
        CsvReader reader(text, separator);
        CsvRecord record;
        qsizetype lines = 0;
        while (reader.next(record)) {
            if (record.blank())
                continue;
            if (!firstLine) {
                firstLine = record.line;
                expected = record.fieldCount;
                if (NamesAColumn(record.fields)) {
                    for (int c = 0; c < ColumnCount; ++c) {
                        columnOf[c] = -1;
                        for (qsizetype f = 0; f < record.fields.size() && columnOf[c] < 0; ++f)
                            if (ColumnNamed(record.fields[f]) == c)
                                columnOf[c] = int(f);
                    }
                    header = record;
                    continue;
                }
            }
            if (++lines > CsvLineLimit) {
                problems << ImportProblem{0, {}, Text("sCsvTooManyLines").arg(QLocale().toString(CsvLineLimit))};
                return result;
            }
            for (int c = 0; c < ColumnCount; ++c) {
                if (columnOf[c] < 0 || Columns()[size_t(c)]->type != FieldType::Amount)
                    continue;
                const QChar shown = DecimalShown(AmountDigits(record.fields.value(columnOf[c])));
                if (decimal.isNull())
                    decimal = shown;
                else if (!shown.isNull() && shown != decimal)
                    bothDecimals = true;
            }
        }
    }
    // Where the amounts show both notations, only an amount that shows its own is read.
    if (bothDecimals)
        decimal = {};
    const auto columnName = [&](qsizetype field) {
        for (int c = 0; c < ColumnCount; ++c)
            if (columnOf[c] == field)
                return captions[c];
        return header ? header->fields.value(field).trimmed() : QString();
    };
    if (header) {
        if (header->unclosed)
            problems << ImportProblem{header->line, {}, Text("sCsvUnclosedQuote")};
        if (header->fieldCount > CsvFieldCountLimit)
            problems << ImportProblem{header->line, {}, Text("sCsvManyFields").arg(CsvFieldCountLimit)};
        for (qsizetype f = 0; f < header->fields.size(); ++f)
            if (const QString fault = FaultOf(header->fields[f], encoding); !fault.isEmpty())
                problems << ImportProblem{header->line, {}, fault};
        if (columnOf[0] < 0)
            problems << ImportProblem{header->line, captions[0], Text("sCsvNoColumn")};
        // A second column of the same name would be left unread.
        for (int c = 0; c < ColumnCount; ++c)
            if (std::count_if(header->fields.begin(), header->fields.end(),
                              [c](const QString &name) { return ColumnNamed(name) == c; }) > 1)
                problems << ImportProblem{header->line, captions[c], Text("sCsvColumnTwice")};
    }

    std::set<Key> seen;
    for (const PropertyItem &item : existing)
        seen.insert(KeyOf(item));
    CsvReader reader(text, separator);
    CsvRecord record;
    bool headerToSkip = header.has_value();
    while (reader.next(record)) {
        if (record.blank())
            continue; // a spreadsheet's empty row
        if (headerToSkip) {
            headerToSkip = false;
            continue;
        }
        const int line = record.line;
        // A line of another shape has its fields in no known column: its shape is its fault.
        const qsizetype count = record.fieldCount;
        QString shape;
        if (record.unclosed)
            shape = Text("sCsvUnclosedQuote");
        else if (count > CsvFieldCountLimit)
            shape = Text("sCsvManyFields").arg(CsvFieldCountLimit);
        else if (!header && count > ColumnCount)
            shape = Text("sCsvTooManyColumns").arg(count).arg(ColumnCount);
        else if (count != expected)
            shape = header ? Text("sCsvFieldCount").arg(count).arg(expected)
                           : Text("sCsvFieldCountFirst").arg(count).arg(firstLine).arg(expected);
        if (!shape.isEmpty())
            problems << ImportProblem{line, {}, shape};

        ImportedRow row;
        row.line = line;
        PropertyItem &item = row.item;
        ItemDetails &details = row.details;
        QList<ImportProblem> faults;
        const auto fault = [&](int c, const QString &reason) { faults << ImportProblem{line, captions[c], reason}; };
        for (int c = 0; c < ColumnCount; ++c) {
            const ItemField &column = *Columns()[size_t(c)];
            if (columnOf[c] < 0) {
                if (c == 0)
                    fault(c, Text("sCsvNoDescription"));
                continue;
            }
            const QString field = record.fields.value(columnOf[c]);
            if (const QString reason = FaultOf(field, encoding); !reason.isEmpty()) {
                fault(c, reason);
                if (c == 0)
                    item.Description = field.left(DescriptionLimit); // shown, never written
                continue;
            }
            const QString text = field.trimmed();
            switch (column.type) {
            case FieldType::Text:
                item.*column.text = UnguardedText(text);
                if (c == 0 && item.Description.isEmpty())
                    fault(c, Text("sCsvNoDescription"));
                else if (c == 0 && item.Description.size() > DescriptionLimit)
                    fault(c, Text("sCsvLongDescription").arg(DescriptionLimit));
                break;
            case FieldType::Amount: {
                if (text.isEmpty())
                    continue;
                const QChar implied = decimal.isNull() && !bothDecimals ? ImpliedDecimal(text, separator) : QChar();
                item.*column.amount = CsvAmount(text, decimal.isNull() ? implied : decimal);
                if (!(item.*column.amount))
                    fault(c, Text(CsvAmountAmbiguous(text) ? "sCsvAmbiguous" : "sCsvNotAnAmount").arg(text));
                break;
            }
            case FieldType::Wish: {
                bool known = true;
                item.*column.wish = WishOfText(UnguardedText(text), known);
                if (!known)
                    fault(c, Text("sCsvNotAWish").arg(text));
                break;
            }
            case FieldType::Share:
                if (!text.isEmpty() && !(row.ownership = ParseShare(UnguardedText(text))))
                    fault(c, Text("sMsgNotAShare").arg(text));
                break;
            case FieldType::Kind:
                if (const std::optional<ItemKind> kind = KindOfText(UnguardedText(text)))
                    details.Kind = *kind;
                else
                    fault(c, Text("sCsvNotAKind").arg(text));
                break;
            case FieldType::Detail: details.*column.detail = UnguardedText(text); break;
            case FieldType::Date:
                if (const std::optional<QString> date = ParseItemDate(UnguardedText(text)))
                    details.*column.detail = *date;
                else
                    fault(c, Text("sCsvNotADate").arg(text));
                break;
            }
        }
        // Only joint property is divided in shares of ownership.
        if (row.ownership && details.Kind != ItemKind::Joint)
            for (int c = 0; c < ColumnCount; ++c)
                if (Columns()[size_t(c)]->type == FieldType::Share)
                    fault(c, Text("sMsgSplitOnlyJoint"));
        // A debt's sums owed are positive amounts, stored taken away (below zero).
        if (details.Kind == ItemKind::Debt)
            for (int c = 0; c < ColumnCount; ++c) {
                const ItemField &column = *Columns()[size_t(c)];
                if (column.type != FieldType::Amount || !(item.*column.amount))
                    continue;
                if (*(item.*column.amount) < 0)
                    fault(c, Text("sCsvDebtNegative").arg(record.fields.value(columnOf[c]).trimmed()));
                else
                    item.*column.amount = 0.0 - *(item.*column.amount);
            }
        // A column the program does not read is still text of the file.
        for (qsizetype f = 0; f < record.fields.size(); ++f)
            if (std::find(columnOf.begin(), columnOf.end(), int(f)) == columnOf.end())
                if (const QString reason = FaultOf(record.fields[f], encoding); !reason.isEmpty())
                    faults << ImportProblem{line, columnName(f), reason};
        if (shape.isEmpty())
            problems << faults;
        row.duplicate = !seen.insert(KeyOf(item)).second;
        result.rows.push_back(std::move(row));
    }
    if (result.rows.empty() && problems.isEmpty())
        problems << ImportProblem{0, {}, Text("sCsvNoItems")};
    return result;
}

ItemImport ReadSource(const std::shared_ptr<const CsvSource> &source, CsvChoice choice)
{
    QList<ImportProblem> problems;
    if (source->bytes.size() > CsvFileLimit) {
        ItemImport refused;
        refused.problems << ImportProblem{0, {}, Text("sCsvTooLarge").arg(CsvFileLimit / (1024 * 1024))};
        refused.choice = choice;
        refused.source = source;
        return refused;
    }
    const DecodedCsv decoded = DecodeCsv(source->bytes, choice.encoding);
    if (decoded.markDisagrees)
        problems << ImportProblem{0, {}, Text("sCsvMarkSays").arg(CsvEncodingName(decoded.encoding))};
    const QChar separator = choice.separator ? *choice.separator : SeparatorOf(decoded.text, problems);
    ItemImport result = ReadTable(decoded.text, separator, source->existing, decoded.encoding);
    result.problems = problems + result.problems;
    result.separator = separator;
    result.encoding = decoded.encoding;
    result.choice = choice;
    result.source = source;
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

QString CsvSeparatorName(QChar separator)
{
    return Text(separator == u'\t' ? "sCsvSepTab" : separator == u';' ? "sCsvSepSemicolon" : "sCsvSepComma");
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

QString KindWord(ItemKind kind) { return Text(KindWords[int(kind)]); }

QByteArray ItemsCsv(const std::vector<PropertyItem> &items, QChar separator, const QLocale &locale)
{
    std::vector<DetailedItem> plain;
    plain.reserve(items.size());
    for (const PropertyItem &item : items)
        plain.push_back({item, {}});
    return ItemsCsv(plain, separator, locale);
}

std::vector<DetailedItem> CsvItemsOf(TconDm &dm, const std::vector<PropertyItem> &items)
{
    const QHash<QString, ItemDetails> details = dm.readAllItemDetails();
    const QHash<ItemKey, Share> ownership = dm.itemShares();
    std::vector<DetailedItem> all;
    all.reserve(items.size());
    for (const PropertyItem &item : items) {
        ItemDetails particulars = item.ID.isEmpty() ? ItemDetails{} : details.value(item.ID);
        // A row of `property` is no own property, whatever its particulars say.
        if (IsOwn(particulars.Kind))
            particulars.Kind = ItemKind::Joint;
        const auto share = ownership.constFind(item.rowid);
        all.push_back({item, std::move(particulars),
                       share == ownership.cend() ? std::nullopt : std::optional<Share>(*share)});
    }
    for (OwnItem &own : dm.readOwnProperty()) {
        if (!IsOwn(own.details.Kind))
            own.details.Kind = ItemKind::FirstPartOwn;
        all.push_back({std::move(own.item), std::move(own.details)});
    }
    return all;
}

std::vector<PropertyItem> ItemsToCompare(TconDm &dm, const std::vector<PropertyItem> &items)
{
    std::vector<PropertyItem> all = items;
    for (OwnItem &own : dm.readOwnProperty())
        all.push_back(std::move(own.item));
    return all;
}

std::vector<DetailedItem> ImportedItems(const ItemImport &import)
{
    std::vector<DetailedItem> items;
    items.reserve(import.rows.size());
    for (const ImportedRow &row : import.rows)
        items.push_back({row.item, row.details, row.ownership});
    return items;
}

QByteArray ItemsCsv(const std::vector<DetailedItem> &items, QChar separator, const QLocale &locale)
{
    QList<QStringList> records;
    QStringList header;
    for (const ItemField *column : Columns())
        header << Text(column->csvHeader);
    records << header;
    // A valuation that is no amount keeps its mark, which reading refuses again.
    const auto cell = [&](const DetailedItem &detailed, const ItemField &column) {
        const PropertyItem &item = detailed.item;
        switch (column.type) {
        case FieldType::Text: return GuardedText(Printable(item.*column.text));
        case FieldType::Amount: {
            const std::optional<double> v = ShownValuation(detailed.details.Kind, item.*column.amount);
            if (item.invalid & column.bit || (v && !IsAmount(*v)))
                return QString::fromUtf8(InvalidValueText);
            return v ? CsvNumber(*v, locale) : QString();
        }
        case FieldType::Wish: return GuardedText(WishWord(item.*column.wish));
        case FieldType::Share: return detailed.ownership ? ShareText(*detailed.ownership) : QString();
        case FieldType::Kind: return KindWord(detailed.details.Kind);
        case FieldType::Detail:
        case FieldType::Date: return GuardedText(Printable(DetailText(detailed.details, column)));
        }
        return QString();
    };
    for (const DetailedItem &item : items) {
        QStringList record;
        for (const ItemField *column : Columns())
            record << cell(item, *column);
        records << record;
    }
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

QByteArray CsvFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DolmiraError(Text("sMsgFileNotFound").arg(QDir::toNativeSeparators(path)));
    // A device such as /dev/zero has no size and no end: it is read to the limit and no further.
    const qint64 most = file.isSequential() ? CsvFileLimit : std::min<qint64>(file.size(), CsvFileLimit);
    QByteArray bytes = file.read(most + 1);
    if (bytes.size() > CsvFileLimit)
        throw DolmiraError(Text("sCsvTooLarge").arg(CsvFileLimit / (1024 * 1024)));
    return bytes;
}

ItemImport ReadItemsCsv(const QByteArray &bytes, const std::vector<PropertyItem> &existing, CsvChoice choice)
{
    return ReadSource(std::make_shared<const CsvSource>(CsvSource{bytes, existing}), choice);
}

ItemImport ReadItemsCsv(const ItemImport &read, CsvChoice choice)
{
    return read.source ? ReadSource(read.source, choice) : read;
}

ItemImport ReadItemsText(const QString &text, const std::vector<PropertyItem> &existing)
{
    ItemImport result = ReadTable(text, u'\t', existing, std::nullopt);
    result.separator = u'\t';
    return result;
}
