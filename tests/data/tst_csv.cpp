/*
 * Tests the CSV export and import of property items. A test feeds bytes or text to the reader, or
 * first has ItemsCsv write them, and compares the resulting rows and problems as plain strings, so
 * a failure prints readable text. The round trip also passes through two real calculation files,
 * one written and one read into. initTestCase must come first, because the data functions call
 * Text() for column names that end up in the expected problems.
 */
#include "config/uConfig.h"
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "data/uCsv.h"
#include "data/uItemCsv.h"
#include "testlib/calculation.h"
#include "testlib/testmain.h"

#include <QStringEncoder>

using namespace testlib;

using Items = std::vector<PropertyItem>;
// Makes both types known as meta types, by which QTest checks table columns; the "value" column of
// amounts_data holds std::optional<double>.
Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Arguments follow the field order used by Row: description, three valuations, two wishes. ID
// stays unset, so comparisons built on these items cannot depend on it.
PropertyItem item(const QString &description, std::optional<double> husband, std::optional<double> wife,
                  std::optional<double> agreed, std::optional<int> toHusband, std::optional<int> toWife)
{
    PropertyItem i;
    i.Description = description;
    i.PriceByFirstPart = husband;
    i.PriceBySecondPart = wife;
    i.PriceByExpert = agreed;
    i.ToByFirstPart = toHusband;
    i.ToBySecondPart = toWife;
    return i;
}

// What an item holds that the list carries: the description, the valuations and the wishes.
QString Row(const PropertyItem &i)
{
    // Seventeen significant digits tell any two different doubles apart, so even a tiny rounding
    // loss changes the string. A missing value becomes "-", which keeps it distinct from 0.
    const auto v = [](const std::optional<double> &d) { return d ? QString::number(*d, 'g', 17) : QString("-"); };
    const auto w = [](const std::optional<int> &c) { return c ? QString::number(*c) : QString("-"); };
    // An item "Дача" with 1500000.5, 1400000, no third valuation and wishes 1 and 2 gives
    // "Дача|1500000.5|1400000|-|1|2".
    return QStringList{i.Description, v(i.PriceByFirstPart), v(i.PriceBySecondPart), v(i.PriceByExpert),
                       w(i.ToByFirstPart), w(i.ToBySecondPart)}
        .join(u'|');
}

// Keeps the order of the import, so comparing two lists also checks the order of rows. The
// duplicate flag is left out.
QStringList Rows(const std::vector<ImportedRow> &rows)
{
    QStringList texts;
    for (const ImportedRow &row : rows)
        texts << Row(row.item);
    return texts;
}

QStringList Problems(const ItemImport &import)
{
    QStringList texts;
    for (const ImportProblem &problem : import.problems)
        texts << QStringLiteral("%1|%2").arg(problem.line).arg(problem.column);
    return texts;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. Before a slot runs, the slot of
// the same name with _data appended fills its table, and each row is one run.
class TestCsv : public QObject {
    Q_OBJECT

private slots:
    // Column headers and wish words of every language come from the shipped language files.
    void initTestCase() { QDir::setCurrent(DOLMIRA_SOURCE_DIR "/resources"); }

    // Awkward texts survive the way out and back in, through a calculation each way, with
    // every separator and in either locale's notation.
    void roundTripThroughCalculations_data()
    {
        QTest::addColumn<int>("separator");
        QTest::addColumn<QString>("locale");
        // Four separator settings times three locales make 12 rows. The tag holds both values, so
        // a failing combination can be told apart and run alone.
        for (int separator : {CsvByLocale, CsvComma, CsvSemicolon, CsvTab})
            for (const char *locale : {"C", "ru_RU", "bg_BG"})
                QTest::addRow("separator %d, %s", separator, locale) << separator << QString(locale);
    }
    void roundTripThroughCalculations()
    {
        QFETCH(int, separator);
        QFETCH(QString, locale);
        // Each description strains something different: inner quotes, separators and a tab, both
        // kinds of line break, "007" and "1 234,56", which must stay text, and a lone quote. The
        // amounts range from 0.01 to twelve digits before the decimal mark, and an explicit 0 must
        // not be confused with nullopt.
        const Items items{
            item("Картина \"Утро\" в раме", 1500000.5, 1400000, std::nullopt, 1, 2),
            item("Стол; стулья, табуреты\tи лавка", 0.01, std::nullopt, 99999999999.99, 2, std::nullopt),
            item("Первая строка\nвторая строка\r\nтретья", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1),
            item("007", 7, 7, 7, std::nullopt, std::nullopt),
            item("1 234,56", 1234.56, 1234.5, 1234, 1, 1),
            item("Ёлка «новогодняя» — ёлочные игрушки", 2500, 2600.75, 2550.125, 2, 2),
            item("\"", 1e-2, 123456789012.34, 0, 1, 2),
        };
        // Declared before dm and board, so the directory is removed only after both have been
        // destroyed.
        QTemporaryDir dir;
        const QString from = dir.filePath("from.dop"), to = dir.filePath("to.dop");
        makeCalculation(from);
        makeCalculation(to);
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(from, TBoard::Access::Edit));
        dm.insertProperties(items, StepKind::Import);
        // The export takes what the board holds after the insert, not the vector above, so storage
        // is part of the round trip.
        const QByteArray csv = ItemsCsv(board.Items(), CsvSeparatorFor(separator, QLocale(locale)), QLocale(locale));
        // The UTF-8 byte-order mark is what lets spreadsheets recognise the encoding instead of
        // assuming a local one.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        QVERIFY(board.Open(to, TBoard::Access::Edit));
        const ItemImport import = ReadItemsCsv(csv, board.Items());
        // Compared before valid(), so that a failure shows the lines and columns at fault.
        QCOMPARE(Problems(import), QStringList());
        QVERIFY(import.valid());
        std::vector<PropertyItem> read;
        for (const ImportedRow &row : import.rows)
            read.push_back(row.item);
        dm.insertProperties(read, StepKind::Import);
        // quote() renders values as SQL literals, which keeps NULL, an empty text and 0 apart.
        // Without it a single NULL would turn the whole concatenation into NULL.
        const QString columns = "SELECT quote(Description) || quote(ToByFirstPart) || quote(ToBySecondPart) || "
                                "quote(PriceByFirstPart) || quote(PriceBySecondPart) || quote(PriceByExpert) FROM property";
        QCOMPARE(queryColumn(to, columns), queryColumn(from, columns));
        // New IDs: none taken over from the first file.
        for (const QString &id : queryColumn(to, "SELECT ID FROM property"))
            QVERIFY(!queryColumn(from, "SELECT ID FROM property").contains(id));
    }

    // What a file may look like: any encoding and separator, headers in any language or
    // none, wishes as words of any language or as codes.
    void readsWhatSpreadsheetsWrite_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("rows");
        // One expected result serves every row that writes this item in a different way. Its "-"
        // comes from an empty field in some files and from an absent column in others.
        const QStringList dacha{"Дача|1500000.5|1400000|-|1|2"};
        // Spaces group digits and the comma is the decimal mark, so "1 500 000,50" reads as
        // 1500000.5. The wish words come back as codes 1 and 2.
        QTest::newRow("Russian headers, semicolons, decimal comma")
            << QString("Наименование;Оценка супруга;Оценка супруги;Согласованная оценка;Желание супруга;Желание супруги\r\n"
                       "Дача;1 500 000,50;1400000;;супругу;супруге\r\n").toUtf8()
            << dacha;
        // Columns are matched by header, not position: the leading 2 is the wife's wish and comes
        // last in Row. The first amount is quoted because its grouping commas would otherwise
        // split the field.
        QTest::newRow("English headers in another order, commas, a byte-order mark")
            << QByteArray("\xEF\xBB\xBF") + QString("Wife's wish,Description,Husband's valuation,Wife's valuation,Husband's wish\n"
                                                    "2,Дача,\"1,500,000.50\",1400000.00,1\n").toUtf8()
            << dacha;
        QTest::newRow("Bulgarian headers, tabs")
            << QString("Наименование\tОценка на съпруга\tОценка на съпругата\tЖелание на съпруга\tЖелание на съпругата\n"
                       "Дача\t1500000,5\t1400000\tна съпруга\tна съпругата\n").toUtf8()
            << dacha;
        // In this encoding the letters of "Дача" are not valid UTF-8, so the bytes cannot be taken
        // for it. With no header, the fields count in the order description, valuations, wishes.
        QStringEncoder cp1251("windows-1251");
        QTest::newRow("Windows-1251 without a header, by position")
            << QByteArray(cp1251(QString("Дача;1500000,5;1400000;;1;2\r\n")))
            << dacha;
        // Neither line yields a row or a problem, unlike a line with valuations but no
        // description, which faultyLines expects to be refused.
        QTest::newRow("an empty row and a row of empty fields are passed over")
            << QString("Дача;1500000,5;1400000;;1;2\r\n\r\n;;;;;\r\n").toUtf8() << dacha;
        // A single column leaves no separator in the file to go by, and the absent columns read as
        // missing values.
        QTest::newRow("no valuations, no wishes")
            << QString("Наименование\nТелевизор\n").toUtf8() << QStringList{"Телевизор|-|-|-|-|-"};
    }
    void readsWhatSpreadsheetsWrite()
    {
        QFETCH(QByteArray, bytes);
        const ItemImport import = ReadItemsCsv(bytes, {});
        QCOMPARE(Problems(import), QStringList());
        QTEST(Rows(import.rows), "rows");
    }

    // Each fault is told with its line and column; nothing is valid then.
    void faultyLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("problems");
        const QString header = "Наименование;Оценка супруга;Оценка супруги;Согласованная оценка;Желание супруга;Желание супруги\n";
        QTest::newRow("not an amount") << header + "Дача;15 тыс.;1;;;\nГараж;1;2;3;;\n"
                                       << QStringList{"2|" + Text("sCsvByHusband")};
        QTest::newRow("not a wish") << header + "Дача;1;1;1;;\nГараж;1;1;1;может быть;\n"
                                    << QStringList{"3|" + Text("sCsvHusbandWish")};
        QTest::newRow("no description") << header + "Дача;1;1;1;;\n;1;1;1;;\n" << QStringList{"3|" + Text("sCsvDescription")};
        // The open quote swallows everything after it, so the line reported is the one where it
        // opens, with no column.
        QTest::newRow("a quote left open, its line") << header + "Дача;1;1;1;;\n\"Гараж;1;1;1;;\nЛодка;1;1;1;;\n"
                                                     << QStringList{"3|"};
        // The lack of a description is told twice, once for the header line and once for the data
        // row.
        QTest::newRow("headers without a description")
            << QString("Оценка супруга;Желание супруга\n1;1\n") << QStringList{"1|" + Text("sCsvDescription"), "2|" + Text("sCsvDescription")};
        QTest::newRow("nothing but the header") << header << QStringList{"0|"};
        QTest::newRow("a line break inside quotes keeps the line count")
            << header + "\"Дача\nв Кратово\";1;1;1;;\nГараж;x;1;1;;\n" << QStringList{"4|" + Text("sCsvByHusband")};
    }
    void faultyLines()
    {
        QFETCH(QString, text);
        const ItemImport import = ReadItemsCsv(text.toUtf8(), {});
        QTEST(Problems(import), "problems");
        QVERIFY(!import.valid());
    }

    // Rows like an item of the calculation, or like a row above, are flagged, not refused.
    void duplicatesAreFlagged()
    {
        // This item has wishes 1 and 2 while the matching row below has none, yet that row is
        // flagged: wishes play no part in the comparison.
        const Items existing{item("Дача", 1500000.5, 1400000, std::nullopt, 1, 2)};
        const ItemImport import = ReadItemsText("Дача\t1500000,5\t1400000\t\t\t\nГараж\t1\t\t\t\t\nГараж\t1\t\t\t\t\n"
                                                "Дача\t1500000,5\t1400001\t\t\t\n",
                                                existing);
        QVERIFY(import.valid());
        QList<bool> flags;
        for (const ImportedRow &row : import.rows)
            flags << row.duplicate;
        // Row 1 matches the existing item and row 3 repeats row 2. Row 2 stays unflagged because
        // only rows above count, and row 4 differs from row 1 by 1 in the second valuation.
        QCOMPARE(flags, (QList<bool>{true, false, true, false}));
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decimal"); // the file's decimal separator, if known
        QTest::addColumn<std::optional<double>>("value");
        // A value streamed into a row must have the type of its column, and std::nullopt has a
        // type of its own.
        const std::optional<double> none;
        QTest::newRow("Russian grouping") << "1 000,50" << QString() << std::optional<double>(1000.5);
        QTest::newRow("no-break spaces") << QString("1\u00A0000\u202F000,5") << QString() << std::optional<double>(1000000.5);
        QTest::newRow("C notation") << "1000.50" << QString() << std::optional<double>(1000.5);
        QTest::newRow("English grouping") << "1,000,000.25" << QString() << std::optional<double>(1000000.25);
        QTest::newRow("German grouping") << "1.000.000,25" << QString() << std::optional<double>(1000000.25);
        QTest::newRow("Swiss apostrophes") << "1'000.5" << QString() << std::optional<double>(1000.5);
        QTest::newRow("negative") << "-12,5" << QString() << std::optional<double>(-12.5);
        QTest::newRow("a word") << "тысяча" << QString() << none;
        QTest::newRow("a currency") << "100 руб." << QString() << none;
        // Refused although a general number parser would read it as 100000.
        QTest::newRow("exponent") << "1e5" << QString() << none;
        QTest::newRow("beyond the limit") << "10000000000000000" << QString() << none;
        // A repeated separator is taken as grouping even where the groups are not three digits
        // long, so the commas drop out and 155 remains.
        QTest::newRow("two decimal commas") << "1,5,5" << QString() << std::optional<double>(155);
        // A lone separator before three digits: only the file can tell.
        QTest::newRow("1,000 alone") << "1,000" << QString() << none;
        // The hint turns the meaning round: with a decimal point the comma groups and gives 1000,
        // with a decimal comma the same text gives 1.
        QTest::newRow("1,000 in a file of decimal points") << "1,000" << "." << std::optional<double>(1000);
        QTest::newRow("1,000 in a file of decimal commas") << "1,000" << "," << std::optional<double>(1);
        QTest::newRow("1.000 in a file of decimal commas") << "1.000" << "," << std::optional<double>(1000);
        QTest::newRow("a leading zero is never grouped") << "0,125" << QString() << std::optional<double>(0.125);
        // Grouping leaves at most three digits before the first separator, so this comma has to be
        // the decimal mark even without a hint.
        QTest::newRow("four digits before are never grouped") << "1000,125" << QString() << std::optional<double>(1000.125);
    }
    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(QString, decimal);
        // An empty text stands for an unknown separator and is passed as a null QChar; front() may
        // not be called on an empty string.
        QTEST(CsvAmount(text, decimal.isEmpty() ? QChar() : decimal.front()), "value");
    }

    // Where the file tells the decimal separator, "1,000" follows it; where nothing tells,
    // the line is refused rather than misread.
    void ambiguousAmounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("problems");
        // Tabs give no hint, but the two digits after the point in 2.50 show a decimal point, so
        // the comma in 1,000 groups.
        QTest::newRow("another amount shows a decimal point") << "Дача\t1,000\t\t\t\t\nГараж\t2.50\t\t\t\t\n"
                                                              << QStringList{"Дача|1000|-|-|-|-", "Гараж|2.5|-|-|-|-"} << QStringList();
        QTest::newRow("semicolons go with a decimal comma") << "Дача;1,500;;;;\n" << QStringList{"Дача|1.5|-|-|-|-"} << QStringList();
        QTest::newRow("commas go with a decimal point") << "Дача,1.500,,,,\n" << QStringList{"Дача|1.5|-|-|-|-"} << QStringList();
        // The row is still returned, with the doubtful amount left out, while the problem names
        // its line and column.
        QTest::newRow("nothing tells") << "Дача\t1,000\t\t\t\t\n" << QStringList{"Дача|-|-|-|-|-"}
                                       << QStringList{"1|" + Text("sCsvByHusband")};
        // Semicolons settle what a comma means but not a point: 1.000 could be 1 or 1000, so it is
        // refused.
        QTest::newRow("a point among semicolons tells nothing") << "Дача;1.000;;;;\n" << QStringList{"Дача|-|-|-|-|-"}
                                                               << QStringList{"1|" + Text("sCsvByHusband")};
    }
    void ambiguousAmounts()
    {
        QFETCH(QString, text);
        const ItemImport import = ReadItemsCsv(text.toUtf8(), {});
        QTEST(Rows(import.rows), "rows");
        QTEST(Problems(import), "problems");
    }

    // A description a spreadsheet would take for a formula is written after an apostrophe,
    // and read back without it.
    void formulasStayText()
    {
        // The third description already starts with an apostrophe and must keep it, so the reader
        // must tell an added one from the item's own.
        const Items items{item("=HYPERLINK(\"http://example.com\")", 1, 1, 1, 1, 1), item("-5% скидка", 2, 2, 2, 2, 2),
                          item("'обычный текст", 3, 3, 3, 1, 2)};
        const QByteArray csv = ItemsCsv(items, u';', QLocale(QLocale::Russian, QLocale::Russia));
        QVERIFY(csv.contains("'=HYPERLINK"));
        QVERIFY(csv.contains("'-5%"));
        const ItemImport import = ReadItemsCsv(csv, {});
        QCOMPARE(Rows(import.rows), (QStringList{Row(items[0]), Row(items[1]), Row(items[2])}));
    }
};

// Q_OBJECT in a .cpp file needs the moc output included after the class is complete.
DOLMIRA_TEST_MAIN(TestCsv)
#include "tst_csv.moc"
