/*
 * Checks the CSV exchange of property items in both directions: items are written with ItemsCsv,
 * read back with ReadItemsCsv or ReadItemsText, and compared as short text lines that show a
 * difference at once. The helpers at the top build the items and flatten results; each test then
 * pairs a data method, which fills a table of cases, with a method that runs once per row. The
 * round trip tests go further and pass the items through two calculation files, comparing what the
 * database tables hold. Expected column names and reasons come from Text(), so the working
 * directory must be the resources folder before the first test. Reading does not stop at a fault:
 * most cases check both the rows that were kept and the faults told.
 */
#include "config/uConfig.h"
#include "config/uErrors.h"
#include "data/uAmount.h"
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "data/uCsv.h"
#include "data/uItemCsv.h"
#include "data/uItemDetails.h"
#include "testlib/calculation.h"
#include "testlib/testmain.h"

#include <QStringEncoder>

#include <cmath>
#include <limits>

using namespace testlib;

using Items = std::vector<PropertyItem>;
// QTest keeps the values of a data table through Qt's meta-type system, which these declarations
// make the types known to: amounts_data has a column of std::optional<double> and exportEdges_data
// one of PropertyItem.
Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(PropertyItem)

namespace {

// Sets just the six values that the plain list carries and leaves the other members of
// PropertyItem at their defaults. An empty optional means that the party gave no value, which
// differs from 0. In the wishes, 1 stands for the husband and 2 for the wife, as the import of
// "супругу;супруге" to 1 and 2 shows.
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
    // Seventeen significant digits tell any two different doubles apart, so equal texts mean equal
    // amounts and not merely close ones. An absent valuation becomes "-", which keeps it distinct
    // from "0".
    const auto v = [](const std::optional<double> &d) { return d ? QString::number(*d, 'g', 17) : QString("-"); };
    const auto w = [](const std::optional<int> &c) { return c ? QString::number(*c) : QString("-"); };
    return QStringList{i.Description, v(i.PriceByFirstPart), v(i.PriceBySecondPart), v(i.PriceByExpert),
                       w(i.ToByFirstPart), w(i.ToBySecondPart)}
        .join(u'|');
}

// Takes the item alone out of each row; the particulars and the duplicate flag are left for other
// checks, so a mismatch here is about the six plain values.
QStringList Rows(const std::vector<ImportedRow> &rows)
{
    QStringList texts;
    for (const ImportedRow &row : rows)
        texts << Row(row.item);
    return texts;
}

// The kind and particulars of each row, as the file will store them.
QStringList Particulars(const ItemImport &import)
{
    // A row without particulars gives the number of its kind and six empty texts, thus "0||||||"
    // for joint property.
    QStringList texts;
    for (const ImportedRow &row : import.rows) {
        const ItemDetails &d = row.details;
        texts << QStringList{QString::number(int(d.Kind)), d.Identifier, d.Acquired, d.TitleDocument, d.Creditor,
                             d.Notes, d.OwnBecause}
                     .join(u'|');
    }
    return texts;
}

// The braces fill ItemDetails by position, so the arguments must stay in the order of its members.
// Particulars left out are empty texts.
ItemDetails details(ItemKind kind, const QString &identifier = {}, const QString &acquired = {},
                    const QString &title = {}, const QString &creditor = {}, const QString &notes = {},
                    const QString &because = {})
{
    return {kind, identifier, acquired, title, creditor, notes, because};
}

QStringList Problems(const ItemImport &import)
{
    QStringList texts;
    for (const ImportProblem &problem : import.problems)
        texts << QStringLiteral("%1|%2").arg(problem.line).arg(problem.column);
    return texts;
}

// Each fault as the user reads it.
QStringList Told(const ItemImport &import)
{
    QStringList texts;
    for (const ImportProblem &problem : import.problems)
        texts << problem.text();
    return texts;
}

// Lists the rows that were kept, including those whose line has a fault, so that a test can show
// what a faulty line was read as.
QStringList Descriptions(const ItemImport &import)
{
    QStringList texts;
    for (const ImportedRow &row : import.rows)
        texts << row.item.Description;
    return texts;
}

// "line 2: …" and "line 2, column «…»: …", as ImportProblem::text() has them.
QString LineFault(int line, const QString &reason) { return ImportProblem{line, {}, reason}.text(); }
// The column is given as a key of the language files and looked up here, so the expected text
// follows the language in use and not a fixed wording.
QString ColumnFault(int line, const char *column, const QString &reason)
{
    return ImportProblem{line, Text(column), reason}.text();
}

// The fields of a CSV text's records, as the reader gives them.
QList<QStringList> Records(const QString &text, QChar separator)
{
    // Looks at the raw fields of an export, before the import turns them into items: apostrophes
    // and signs are seen as they stand in the file. The text must come without the byte-order
    // mark, which callers cut off with mid(3).
    QList<QStringList> records;
    CsvReader reader(text, separator);
    CsvRecord record;
    while (reader.next(record))
        records << record.fields;
    return records;
}

} // namespace

// Qt Test calls the private slots as tests: a slot named with "_data" fills the table for the slot
// of the same name, and initTestCase runs once before them. The tests share no members, so each
// can be run alone, but all that look up texts or headers rely on the working directory set in
// initTestCase.
class TestCsv : public QObject {
    Q_OBJECT

private slots:
    // Column headers and wish words of every language come from the shipped language files.
    void initTestCase() { QDir::setCurrent(DOLMIRA_SOURCE_DIR "/resources"); }

    // Awkward texts survive the way out and back in, through a calculation each way, with
    // every separator and in either locale's notation.
    void roundTripThroughCalculations_data()
    {
        // Four separators by three locales make twelve runs. CsvByLocale is a choice and not a
        // character, so the test resolves it with CsvSeparatorFor before writing.
        QTest::addColumn<int>("separator");
        QTest::addColumn<QString>("locale");
        for (int separator : {CsvByLocale, CsvComma, CsvSemicolon, CsvTab})
            for (const char *locale : {"C", "ru_RU", "bg_BG"})
                QTest::addRow("separator %d, %s", separator, locale) << separator << QString(locale);
    }
    void roundTripThroughCalculations()
    {
        QFETCH(int, separator);
        QFETCH(QString, locale);
        // Each item carries something that could break the format: quotes, all three separators,
        // both kinds of line break, a lone quote. "007" and "1 234,56" look like numbers but are
        // descriptions and must come back character for character. The amounts run from a
        // hundredth to twelve digits, with 0 beside absent values.
        const Items items{
            item("Картина \"Утро\" в раме", 1500000.5, 1400000, std::nullopt, 1, 2),
            item("Стол; стулья, табуреты\tи лавка", 0.01, std::nullopt, 99999999999.99, 2, std::nullopt),
            item("Первая строка\nвторая строка\r\nтретья", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1),
            item("007", 7, 7, 7, std::nullopt, std::nullopt),
            item("1 234,56", 1234.56, 1234.5, 1234, 1, 1),
            item("Ёлка «новогодняя» — ёлочные игрушки", 2500, 2600.75, 2550.125, 2, 2),
            item("\"", 1e-2, 123456789012.34, 0, 1, 2),
        };
        // The directory and both calculations in it are deleted when the test function returns,
        // also when a check fails and returns early.
        QTemporaryDir dir;
        const QString from = dir.filePath("from.dop"), to = dir.filePath("to.dop");
        makeCalculation(from);
        makeCalculation(to);
        // One data module and one board serve both files: insertProperties writes into the
        // calculation the board has open at that moment. The order of the Open calls therefore
        // decides which file is filled and which is read.
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(from, TBoard::Access::Edit));
        dm.insertProperties(items, StepKind::Import);
        // The export must be made while the first calculation is still open, because the next Open
        // makes board.Items() the items of the second.
        const QByteArray csv = ItemsCsv(board.Items(), CsvSeparatorFor(separator, QLocale(locale)), QLocale(locale));
        // These three bytes are the UTF-8 form of the byte-order mark, by which the import knows
        // the encoding without judging the text.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        QVERIFY(board.Open(to, TBoard::Access::Edit));
        const ItemImport import = ReadItemsCsv(csv, board.Items());
        QCOMPARE(Problems(import), QStringList());
        QVERIFY(import.valid());
        // Just the items are passed on, without particulars, since this test covers the six plain
        // columns; particularsRoundTrip covers the rest.
        std::vector<PropertyItem> read;
        for (const ImportedRow &row : import.rows)
            read.push_back(row.item);
        dm.insertProperties(read, StepKind::Import);
        // quote() turns NULL into the text NULL and puts text in quotes. Without it one NULL would
        // make the whole concatenation NULL and hide the other columns, and a number stored as
        // text would look like a number.
        const QString columns = "SELECT quote(Description) || quote(ToByFirstPart) || quote(ToBySecondPart) || "
                                "quote(PriceByFirstPart) || quote(PriceBySecondPart) || quote(PriceByExpert) FROM property";
        QCOMPARE(queryColumn(to, columns), queryColumn(from, columns));
        // New IDs: none taken over from the first file.
        for (const QString &id : queryColumn(to, "SELECT ID FROM property"))
            QVERIFY(!queryColumn(from, "SELECT ID FROM property").contains(id));
    }

    // Each kind with particulars that need quoting survives the way out and back in through
    // calculations: joint property and debts into `property` (a debt's sums owed stored below
    // zero, written as positive amounts), own property into "own_property", the particulars
    // into "item_details", in either locale's notation.
    void particularsRoundTrip_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"C", "ru_RU", "bg_BG"})
            QTest::newRow(locale) << QString(locale);
    }
    void particularsRoundTrip()
    {
        QFETCH(QString, locale);
        // The five items cover the four kinds and one item without particulars. The debt is
        // negative here because that is how it is stored, and its notes begin with "=", which the
        // export has to guard. Quotes, semicolons and a line break are spread over the
        // particulars, which need the same quoting as descriptions.
        const std::vector<DetailedItem> items{
            {item("Квартира", 6800000, 7000000, 6900000, 1, 2),
             details(ItemKind::Joint, "кадастровый номер 69:40:0100123:456", "2015-06-01",
                     "выписка из ЕГРН от 01.06.2015", {}, "в залоге у банка; \"ипотека\"")},
            {item("Ипотека", -3200000, -3200000.5, std::nullopt, 1, 1),
             details(ItemKind::Debt, "договор № 625/0018", "2015-05-20", "кредитный договор\nот 20.05.2015",
                     "Банк ВТБ (ПАО)", "=остаток на 01.12.2026")},
            {item("Дача", 1500000, std::nullopt, std::nullopt, std::nullopt, std::nullopt),
             details(ItemKind::SecondPartOwn, "50:20:0010203:45", {}, "свидетельство о праве на наследство", {}, {},
                     "получена по наследству; до брака")},
            {item("Автомобиль Lada Vesta", 700000, 650000, 680000, 1, 1),
             details(ItemKind::FirstPartOwn, "VIN XTA21180012345678, А123ВС 77", "2012-09-03", {}, {}, {},
                     "куплен до брака")},
            {item("Телевизор", 50000, 45000, 48000, 2, 2), {}},
        };
        QTemporaryDir dir;
        const QString from = dir.filePath("from.dop"), to = dir.filePath("to.dop");
        makeCalculation(from);
        makeCalculation(to);
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(from, TBoard::Access::Edit));
        dm.insertProperties(items, StepKind::Import);
        // CsvItemsOf adds the particulars held in the calculation to the plain items of the board,
        // so it too must run before the second calculation is opened.
        const QByteArray csv = ItemsCsv(CsvItemsOf(dm, board.Items()), CsvSeparatorFor(CsvByLocale, QLocale(locale)),
                                        QLocale(locale));
        // The sums owed are positive in the file, and no amount below zero is written.
        const QList<QStringList> records = Records(QString::fromUtf8(csv.mid(3)), CsvSeparatorFor(CsvByLocale, QLocale(locale)));
        // The header and five items: record 0 is the header, so records[2] below is the second
        // item, the debt.
        QCOMPARE(records.size(), 6);
        QCOMPARE(records[0].size(), 14); // the six, the kind, the six particulars and the share of ownership
        // The stored -3200000.5 is written as 3200000,5 or 3200000.5 by the locale's decimal
        // separator, with no grouping of thousands. The agreed valuation is absent and gives an
        // empty field, not 0.
        QCOMPARE(records[2].mid(0, 4), (QStringList{"Ипотека", "3200000", QLocale(locale).decimalPoint() == "," ? "3200000,5" : "3200000.5", ""}));
        // After the six plain columns, index 6 is the kind and 7 to 12 are the particulars in the
        // order of ItemDetails: 8 is the date of acquisition and 11 the notes.
        QCOMPARE(records[2][6], KindWord(ItemKind::Debt));
        // The date keeps the year-month-day form in every locale of this test, unlike the amounts.
        QCOMPARE(records[2][8], QString("2015-05-20"));
        // The apostrophe keeps a spreadsheet from taking the notes for a formula; the comparison
        // of item_details further down shows that the import removes it again.
        QCOMPARE(records[2][11], QString("'=остаток на 01.12.2026"));

        QVERIFY(board.Open(to, TBoard::Access::Edit));
        const ItemImport import = ReadItemsCsv(csv, board.Items());
        QCOMPARE(Told(import), QStringList());
        // ImportedItems joins each row's item with its particulars, and insertProperties then
        // sorts them into tables by kind. Passing the plain items, as the first round trip does,
        // would lose the kind.
        dm.insertProperties(ImportedItems(import), StepKind::Import);
        // The two own items must land in own_property and the others in property. Sorting by rowid
        // compares the items in the order they were inserted, so a change of order is a failure as
        // well.
        for (const char *table : {"property", "own_property"}) {
            const QString columns = QString("SELECT quote(Description) || quote(ToByFirstPart) || quote(ToBySecondPart) || "
                                            "quote(PriceByFirstPart) || quote(PriceBySecondPart) || quote(PriceByExpert) "
                                            "FROM %1 ORDER BY rowid").arg(table);
            QCOMPARE(queryColumn(to, columns), queryColumn(from, columns));
        }
        // An item has its particulars in item_details under its ID, whichever of the two tables
        // holds the item, hence two left joins and coalesce for the description. The IDs differ
        // between the files, so rows are matched and sorted by description.
        const QString particulars = "SELECT coalesce(p.Description, o.Description) || '|' || quote(d.Kind) || "
                                    "quote(d.Identifier) || quote(d.Acquired) || quote(d.TitleDocument) || "
                                    "quote(d.Creditor) || quote(d.Notes) || quote(d.OwnBecause) FROM item_details d "
                                    "LEFT JOIN property p ON p.ID = d.ItemID LEFT JOIN own_property o ON o.ID = d.ItemID "
                                    "ORDER BY 1";
        QCOMPARE(queryColumn(to, particulars), queryColumn(from, particulars));
        // Four of the five items have particulars; the joint television set has none and gets no
        // row. The count also keeps the comparison above from passing with two empty results.
        QCOMPARE(queryColumn(to, particulars).size(), 4);
    }

    // The kind and the particulars as a file may give them: the CSV's words or the editor's
    // in any language, either date form; what cannot be read for certain is a faulty line.
    void particularsRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("acquired");
        QTest::addColumn<QString>("husband"); // the husband's valuation
        QTest::addColumn<QString>("row");     // the row as read; empty when faulty
        QTest::addColumn<QStringList>("problems");
        // Builds the expected row as kind, date and amount. A debt of "400 000" in the file is
        // expected as the number of ItemKind::Debt, an empty date and -400000.
        const auto ok = [](ItemKind kind, const char *date, const char *value) {
            return QString("%1|%2|%3").arg(int(kind)).arg(date).arg(value);
        };
        QTest::newRow("no kind: joint") << "" << "" << "100" << ok(ItemKind::Joint, "", "100") << QStringList();
        QTest::newRow("joint") << "joint" << "" << "100" << ok(ItemKind::Joint, "", "100") << QStringList();
        QTest::newRow("debt, sum owed stored below zero") << "debt" << "" << "400 000" << ok(ItemKind::Debt, "", "-400000")
                                                           << QStringList();
        QTest::newRow("husband's own, any case") << "Husband's Own" << "" << "1" << ok(ItemKind::FirstPartOwn, "", "1")
                                                  << QStringList();
        QTest::newRow("wife's own") << "wife's own" << "" << "1" << ok(ItemKind::SecondPartOwn, "", "1") << QStringList();
        QTest::newRow("Russian word") << "долг" << "" << "5" << ok(ItemKind::Debt, "", "-5") << QStringList();
        QTest::newRow("Bulgarian word") << "лично на съпругата" << "" << "5" << ok(ItemKind::SecondPartOwn, "", "5")
                                        << QStringList();
        QTest::newRow("the editor's Russian word") << "личное имущество супруга" << "" << "5"
                                                   << ok(ItemKind::FirstPartOwn, "", "5") << QStringList();
        QTest::newRow("dd.mm.yyyy") << "" << "15.03.2019" << "1" << ok(ItemKind::Joint, "2019-03-15", "1") << QStringList();
        QTest::newRow("yyyy-mm-dd") << "" << "2019-03-15" << "1" << ok(ItemKind::Joint, "2019-03-15", "1") << QStringList();
        QTest::newRow("a bad date") << "" << "31.02.2019" << "1" << "" << QStringList{"2|" + Text("sCsvAcquired")};
        QTest::newRow("a date in another order") << "" << "03/15/2019" << "1" << "" << QStringList{"2|" + Text("sCsvAcquired")};
        QTest::newRow("a bad kind") << "ипотека" << "" << "1" << "" << QStringList{"2|" + Text("sCsvKind")};
        // A file that names the kind gives a debt as a positive sum and the import turns the sign.
        // A sum already below zero would be turned into a positive one, so it is refused.
        QTest::newRow("a debt below zero") << "debt" << "" << "-400000" << ""
                                           << QStringList{"2|" + Text("sCsvByHusband")};
    }
    void particularsRead()
    {
        QFETCH(QString, kind);
        QFETCH(QString, acquired);
        QFETCH(QString, husband);
        QFETCH(QStringList, problems);
        // The kind, date and amount go in unquoted, so a case must not use a semicolon or a quote
        // in them. The creditor is quoted, with inner quotes doubled and a semicolon inside, and
        // must be read as one field.
        const QString text = "Description;Husband's valuation;Kind;Acquired;Creditor\n"
                             "Кредит;" + husband + ";" + kind + ";" + acquired + ";\"Банк \"\"Восток\"\"; ПАО\"\n";
        const ItemImport import = ReadItemsCsv(text.toUtf8(), {});
        QTEST(Problems(import), "problems");
        // Faulty cases end here: their expected row is empty, and the checks below need exactly
        // one row with an amount.
        if (!problems.isEmpty())
            return;
        QCOMPARE(import.rows.size(), size_t(1));
        const ImportedRow &row = import.rows.front();
        // Dereferencing the amount relies on every valid case having one. Fixed notation without
        // decimals gives "-400000" and no exponent, to match the text made by ok().
        QTEST(QString("%1|%2|%3").arg(int(row.details.Kind)).arg(row.details.Acquired).arg(*row.item.PriceByFirstPart, 0, 'f', 0),
              "row");
        QCOMPARE(row.details.Creditor, QString("Банк \"Восток\"; ПАО"));
    }

    // A file of the six columns of older copies holds joint property: importing it makes none
    // of the tables of particulars.
    void sixColumnsAreJointProperty()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("six.dop");
        makeCalculation(path);
        // The header has no kind column, so the negative amounts are not taken for a debt and are
        // kept as they stand. In particularsRead the same -400000 is refused, because there the
        // kind says debt.
        const QByteArray csv = "Description;Husband's valuation;Wife's valuation;Agreed valuation;Husband's wish;Wife's wish\r\n"
                               "Кредит;-400000;-400000;;1;2\r\n";
        const ItemImport import = ReadItemsCsv(csv, {});
        QCOMPARE(Told(import), QStringList());
        QCOMPARE(Particulars(import), QStringList{"0||||||"});
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(path, TBoard::Access::Edit));
        dm.insertProperties(ImportedItems(import), StepKind::Import);
        // sqlite_master lists what the database file contains. An empty result means the import
        // created neither table, so a calculation without particulars keeps its plain structure.
        QCOMPARE(queryColumn(path, "SELECT name FROM sqlite_master WHERE name IN ('item_details', 'own_property')"),
                 QStringList());
        QCOMPARE(queryColumn(path, "SELECT PriceByFirstPart FROM property"), QStringList{"-400000.0"});
    }

    // What a file may look like: any encoding and separator, headers in any language or
    // none, wishes as words of any language or as codes.
    void readsWhatSpreadsheetsWrite_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("rows");
        // The same item is expected from differently written files. The agreed valuation is "-"
        // both where its field is empty and where the file has no such column.
        const QStringList dacha{"Дача|1500000.5|1400000|-|1|2"};
        QTest::newRow("Russian headers, semicolons, decimal comma")
            << QString("Наименование;Оценка супруга;Оценка супруги;Согласованная оценка;Желание супруга;Желание супруги\r\n"
                       "Дача;1 500 000,50;1400000;;супругу;супруге\r\n").toUtf8()
            << dacha;
        // The columns are found by their headers and not by position, so the wife's wish may come
        // first. The first amount is quoted because its grouping commas would otherwise split it
        // into three fields.
        QTest::newRow("English headers in another order, commas, a byte-order mark")
            << QByteArray("\xEF\xBB\xBF") + QString("Wife's wish,Description,Husband's valuation,Wife's valuation,Husband's wish\n"
                                                    "2,Дача,\"1,500,000.50\",1400000.00,1\n").toUtf8()
            << dacha;
        QTest::newRow("Bulgarian headers, tabs")
            << QString("Наименование\tОценка на съпруга\tОценка на съпругата\tЖелание на съпруга\tЖелание на съпругата\n"
                       "Дача\t1500000,5\t1400000\tна съпруга\tна съпругата\n").toUtf8()
            << dacha;
        QStringEncoder cp1251("windows-1251");
        // With no header the fields are taken in the order of the export: description, three
        // valuations, two wishes. The encoding has to be recognised from the bytes, as nothing
        // marks it.
        QTest::newRow("Windows-1251 without a header, by position")
            << QByteArray(cp1251(QString("Дача;1500000,5;1400000;;1;2\r\n")))
            << dacha;
        // Neither line gives a row or a fault. Taken for an item, the row of semicolons would be
        // refused for having no description.
        QTest::newRow("an empty row and a row of empty fields are passed over")
            << QString("Дача;1500000,5;1400000;;1;2\r\n\r\n;;;;;\r\n").toUtf8() << dacha;
        // A single column has no separator at all, and this must not count as an unclear file.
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
        QTest::newRow("a quote left open, its line") << header + "Дача;1;1;1;;\n\"Гараж;1;1;1;;\nЛодка;1;1;1;;\n"
                                                     << QStringList{"3|"};
        QTest::newRow("headers without a description")
            << QString("Оценка супруга;Желание супруга\n1;1\n") << QStringList{"1|" + Text("sCsvDescription"), "2|" + Text("sCsvDescription")};
        QTest::newRow("nothing but the header") << header << QStringList{"0|"};
        // The Russian and the English header mean the same column, so either 1 or 2 could be the
        // husband's valuation. The header is refused and neither is chosen.
        QTest::newRow("a column named twice")
            << QString("Наименование;Оценка супруга;Husband's valuation\nДача;1;2\n")
            << QStringList{"1|" + Text("sCsvByHusband")};
        QTest::newRow("a quote left open in the header")
            << QString("Наименование;\"Оценка супруга\nДача;1\n") << QStringList{"1|"};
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

    // Pasted text is refused where it holds no character, and takes any other.
    void pastedText()
    {
        const ItemImport broken = ReadItemsText(QString("Да") + QChar(0xDC00) + "ча\t1\n", {});
        QCOMPARE(Told(broken), QStringList{ColumnFault(1, "sCsvDescription", Text("sCsvBadBytes").arg("UTF-16"))});
        // Here U+FFFD was in the pasted text itself and is an ordinary character. In a file of
        // bytes it may also come from decoding a bad sequence, which is why uncertainFiles expects
        // a fault there.
        const ItemImport replaced = ReadItemsText("Да\uFFFDча\t1\n", {});
        QCOMPARE(Told(replaced), QStringList());
        QCOMPARE(Descriptions(replaced), QStringList{"Да\uFFFDча"});
    }

    // Rows like an item of the calculation, or like a row above, are flagged, not refused.
    void duplicatesAreFlagged()
    {
        // The first pasted row leaves both wishes empty, yet it is flagged against this item, so
        // the wishes do not count. The last row differs by 1 in the wife's valuation and is not
        // flagged. Of the two equal rows in between, just the second is a duplicate.
        const Items existing{item("Дача", 1500000.5, 1400000, std::nullopt, 1, 2)};
        const ItemImport import = ReadItemsText("Дача\t1500000,5\t1400000\t\t\t\nГараж\t1\t\t\t\t\nГараж\t1\t\t\t\t\n"
                                                "Дача\t1500000,5\t1400001\t\t\t\n",
                                                existing);
        QVERIFY(import.valid());
        QList<bool> flags;
        for (const ImportedRow &row : import.rows)
            flags << row.duplicate;
        QCOMPARE(flags, (QList<bool>{true, false, true, false}));
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decimal"); // the file's decimal separator, if known
        QTest::addColumn<std::optional<double>>("value");
        // An empty result means that the text is refused as an amount, which must stay distinct
        // from an amount of 0.
        const std::optional<double> none;
        QTest::newRow("Russian grouping") << "1 000,50" << QString() << std::optional<double>(1000.5);
        QTest::newRow("no-break spaces") << QString("1\u00A0000\u202F000,5") << QString() << std::optional<double>(1000000.5);
        QTest::newRow("C notation") << "1000.50" << QString() << std::optional<double>(1000.5);
        // When both separators occur, the last one is the decimal separator and the other groups
        // thousands: "1,000,000.25" is 1000000.25, and "1.000.000,25" in the next case gives the
        // same.
        QTest::newRow("English grouping") << "1,000,000.25" << QString() << std::optional<double>(1000000.25);
        QTest::newRow("German grouping") << "1.000.000,25" << QString() << std::optional<double>(1000000.25);
        QTest::newRow("Swiss apostrophes") << "1'000.5" << QString() << std::optional<double>(1000.5);
        QTest::newRow("negative") << "-12,5" << QString() << std::optional<double>(-12.5);
        QTest::newRow("a word") << "тысяча" << QString() << none;
        QTest::newRow("a currency") << "100 руб." << QString() << none;
        QTest::newRow("exponent") << "1e5" << QString() << none;
        // This is 10 to the power of 16, a well-formed number that is refused for its size.
        QTest::newRow("beyond the limit") << "10000000000000000" << QString() << none;
        QTest::newRow("two decimal commas") << "1,5,5" << QString() << std::optional<double>(155);
        // A lone separator before three digits: only the file can tell.
        QTest::newRow("1,000 alone") << "1,000" << QString() << none;
        QTest::newRow("1,000 in a file of decimal points") << "1,000" << "." << std::optional<double>(1000);
        // The same text as in the case above gives 1 in place of 1000, a thousandfold difference
        // decided solely by the file's decimal separator.
        QTest::newRow("1,000 in a file of decimal commas") << "1,000" << "," << std::optional<double>(1);
        QTest::newRow("1.000 in a file of decimal commas") << "1.000" << "," << std::optional<double>(1000);
        // Nobody groups thousands after a zero, so the three digits must be decimals and the file
        // need not be asked. The same holds for the four digits in front of the comma in the next
        // case.
        QTest::newRow("a leading zero is never grouped") << "0,125" << QString() << std::optional<double>(0.125);
        QTest::newRow("four digits before are never grouped") << "1000,125" << QString() << std::optional<double>(1000.125);
    }
    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(QString, decimal);
        // A null QChar tells CsvAmount that the file's decimal separator is not known.
        QTEST(CsvAmount(text, decimal.isEmpty() ? QChar() : decimal.front()), "value");
    }

    // Where the file tells the decimal separator, "1,000" follows it; where nothing tells,
    // the line is refused rather than misread.
    void ambiguousAmounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("problems");
        // "2.50" has two digits after the point, so the point cannot be a grouping mark. That
        // settles the notation for the whole file, and "1,000" on the line before it becomes 1000.
        QTest::newRow("another amount shows a decimal point") << "Дача\t1,000\t\t\t\t\nГараж\t2.50\t\t\t\t\n"
                                                              << QStringList{"Дача|1000|-|-|-|-", "Гараж|2.5|-|-|-|-"} << QStringList();
        // No other amount helps here, but a file split by semicolons is one that keeps the comma
        // for decimals, so "1,500" is 1.5 and not 1500.
        QTest::newRow("semicolons go with a decimal comma") << "Дача;1,500;;;;\n" << QStringList{"Дача|1.5|-|-|-|-"} << QStringList();
        QTest::newRow("commas go with a decimal point") << "Дача,1.500,,,,\n" << QStringList{"Дача|1.5|-|-|-|-"} << QStringList();
        QTest::newRow("nothing tells") << "Дача\t1,000\t\t\t\t\n" << QStringList{"Дача|-|-|-|-|-"}
                                       << QStringList{"1|" + Text("sCsvByHusband")};
        // The semicolon speaks for a decimal comma, but that is not enough to read the point as
        // grouping. The line is refused, and its row stays with the valuation empty.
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

    // A file that cannot be read for certain is refused line by line, with each line's
    // reason, rather than read as something else; what is right around it is read as it is.
    void uncertainFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("descriptions"); // of the rows read
        QTest::addColumn<QStringList>("told");
        const QString ruHeader = "Наименование;Оценка супруга;Оценка супруги;Согласованная оценка;Желание супруга;Желание супруги\n";
        const QString enHeader = "Description,Husband's valuation,Wife's valuation,Agreed valuation,Husband's wish,Wife's wish\n";
        // The unquoted decimal comma of "150 000,00" splits the amount in two, so the line has 7
        // fields against 6 in the header. Read as it stands, the later values would shift by one
        // column.
        QTest::newRow("more fields than the header")
            << (enHeader + "Дача,1500000,1400000,,1,2\nШуба норковая,150 000,00,120000,,супругу,супруге\n").toUtf8()
            << QStringList{"Дача", "Шуба норковая"} << QStringList{LineFault(3, Text("sCsvFieldCount").arg(7).arg(6))};
        QTest::newRow("fewer fields than the header")
            << (enHeader + "Дача,1500000,1400000,,1\n").toUtf8() << QStringList{"Дача"}
            << QStringList{LineFault(2, Text("sCsvFieldCount").arg(5).arg(6))};
        QTest::newRow("a semicolon inside a description of a semicolon file")
            << (ruHeader + "Дача; участок;1 500 000,50;1400000;;супругу;супруге\nГараж;1;2;3;;\nЛодка;1;2;3;;\n").toUtf8()
            << QStringList{"Дача", "Гараж", "Лодка"} << QStringList{LineFault(2, Text("sCsvFieldCount").arg(7).arg(6))};
        QTest::newRow("without a header, a line of another shape")
            << QString("Дача;1;2;3;1;2\nГараж;1;2;3;1\n").toUtf8() << QStringList{"Дача", "Гараж"}
            << QStringList{LineFault(2, Text("sCsvFieldCountFirst").arg(5).arg(1).arg(6))};
        // Six semicolons before "joint" and eight after it make 15 fields, one more than the 14
        // columns of the export.
        QTest::newRow("without a header, more fields than columns")
            << QString("Дача;1;2;3;1;2;joint;;;;;;;;x\n").toUtf8() << QStringList{"Дача"}
            << QStringList{LineFault(1, Text("sCsvTooManyColumns").arg(15).arg(14))};
        // As many commas as the limit make one field more than the limit.
        QTest::newRow("more fields than a line may have")
            << (enHeader + "Дача" + QString(",").repeated(CsvFieldCountLimit) + "\n").toUtf8() << QStringList{"Дача"}
            << QStringList{LineFault(2, Text("sCsvManyFields").arg(CsvFieldCountLimit))};
        // The two bytes of one letter are replaced by the single byte E0, which opens a three-byte
        // sequence that the next letter does not continue. The byte is read as U+FFFD and the
        // letters around it stay intact.
        QTest::newRow("a stray byte in UTF-8 without a header")
            << QString("Дача;1;2;3;1;2\nГараж;1;2;3;1;2\n").toUtf8().replace("Гар", "Г\xE0р")
            << QStringList{"Дача", QString("Г\uFFFDр") + "аж"}
            << QStringList{ColumnFault(2, "sCsvDescription", Text("sCsvBadBytes").arg("UTF-8"))};
        // FF occurs nowhere in valid UTF-8. The replaced pattern matches the data line and not the
        // header, so the fault falls on the wife's valuation.
        QTest::newRow("a stray byte after the mark of UTF-8")
            << QByteArray("\xEF\xBB\xBF") + (ruHeader + "Дача;1;2;3;1;2\n").toUtf8().replace(";1;2;3", ";1;2\xFF;3")
            << QStringList{"Дача"} << QStringList{ColumnFault(2, "sCsvByWife", Text("sCsvBadBytes").arg("UTF-8"))};
        {
            // A high surrogate without its partner is put after the first letter. The bytes are
            // then written by hand, low byte first after the mark FF FE, because an encoder could
            // replace the lone half and the case would be lost.
            QString text = "Дача;1;2;3;1;2\n";
            text.insert(1, QChar(0xD800));
            QByteArray utf16("\xFF\xFE");
            for (QChar c : text)
                utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
            QTest::newRow("a lone surrogate in UTF-16") << utf16 << QStringList{"Д\uFFFDача"}
                                                        << QStringList{ColumnFault(1, "sCsvDescription", Text("sCsvBadBytes").arg("UTF-16"))};
        }
        QTest::newRow("a control character")
            << (ruHeader + "Да\u0007ча;1;2;3;1;2\n").toUtf8() << QStringList{"Да\u0007ча"}
            << QStringList{ColumnFault(2, "sCsvDescription", Text("sCsvControl").arg("U+0007"))};
        // The zero byte is added as an array of length 1, since text built from a plain literal
        // would end at it.
        QTest::newRow("a NUL byte")
            << (ruHeader + "Д").toUtf8() + QByteArray(1, '\0') + QString("ача;1;2;3;1;2\n").toUtf8()
            << QStringList{QString("Д") + QChar(0) + "ача"}
            << QStringList{ColumnFault(2, "sCsvDescription", Text("sCsvControl").arg("U+0000"))};
        // U+2407 is the visible picture of the control character U+0007. The export writes such
        // pictures in place of control characters, so the import refuses them; otherwise a round
        // trip would quietly change the description.
        QTest::newRow("a control character's picture, as the export writes one")
            << (ruHeader + "Да\u2407ча;1;2;3;1;2\n").toUtf8() << QStringList{"Да\u2407ча"}
            << QStringList{ColumnFault(2, "sCsvDescription", Text("sCsvControl").arg("\u2407"))};
        // The column is unknown to the import, so the fault names it by the header's own text and
        // not by a key. Control characters are looked for there too.
        QTest::newRow("a control character in a column the program does not read")
            << QString("Наименование;Заметка\nДача;x\u001By\n").toUtf8() << QStringList{"Дача"}
            << QStringList{ImportProblem{2, "Заметка", Text("sCsvControl").arg("U+001B")}.text()};
        QTest::newRow("a description longer than the editor takes")
            << (ruHeader + QString(DescriptionLimit + 1, u'ж') + ";1;2;3;1;2\n").toUtf8()
            << QStringList{QString(DescriptionLimit + 1, u'ж')}
            << QStringList{ColumnFault(2, "sCsvDescription", Text("sCsvLongDescription").arg(DescriptionLimit))};
        QTest::newRow("a field longer than a field may be")
            << (ruHeader + "Дача;" + QString(CsvFieldLimit + 5, u'1') + ";2;3;1;2\n").toUtf8() << QStringList{"Дача"}
            << QStringList{ColumnFault(2, "sCsvByHusband", Text("sCsvLongField").arg(CsvFieldLimit))};
        // Both separators give two fields on each line, so neither count favours one. The rows are
        // shown split by the semicolon, and one fault without a line number tells that the choice
        // is unclear.
        QTest::newRow("comma and semicolon split every line alike")
            << QString("Дача,участок;1\nГараж,бокс;2\n").toUtf8() << QStringList{"Дача,участок", "Гараж,бокс"}
            << QStringList{Text("sCsvSeparatorUnclear").arg(Text("sCsvSepSemicolon"), Text("sCsvSepComma"))};
        // "2.5" and "3,5" can each be read in one way only, but they contradict each other about
        // the decimal separator. They are accepted, and just "1,000" is refused.
        QTest::newRow("amounts in both notations leave 1,000 unread")
            << QString("Дача\t1,000\t2.5\t3,5\t\t\n").toUtf8() << QStringList{"Дача"}
            << QStringList{ColumnFault(1, "sCsvByHusband", Text("sCsvAmbiguous").arg("1,000"))};
        // Tabs and line breaks are a description's own, as a spreadsheet's cell has them.
        QTest::newRow("a tab and a line break in a description")
            << (ruHeader + "\"Дача\tс\nучастком\";1;2;3;1;2\n").toUtf8() << QStringList{"Дача\tс\nучастком"} << QStringList();
    }
    void uncertainFiles()
    {
        QFETCH(QByteArray, bytes);
        const ItemImport import = ReadItemsCsv(bytes, {});
        QTEST(Descriptions(import), "descriptions");
        QTEST(Told(import), "told");
    }

    // The encoding from the whole file: Windows-1251 where its bytes read as Windows-1251 text,
    // even with a few byte pairs that are right UTF-8 by chance; UTF-8 otherwise.
    void encodingFromTheWholeFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QStringEncoder cp1251("windows-1251");
        // In Windows-1251 the letter Л and the closing guillemet are the bytes CB BB, which also
        // form a valid UTF-8 pair. The rest of the text has to outweigh that chance match.
        QTest::newRow("Windows-1251 with a capital letter before a guillemet")
            << QByteArray(cp1251(QString("Автомобиль «ЗИЛ»;1;2;3;1;2\nДача с участком;1;2;3;1;2\nГараж;1;2;3;;\n")))
            << int(CsvEncoding::Windows1251);
        QTest::newRow("UTF-8") << QString("Дача;1;2;3;1;2\n").toUtf8() << int(CsvEncoding::Utf8);
        // The stray C4 before the line break is not valid UTF-8, but the letters before it are.
        // One bad byte must not turn the whole file into Windows-1251.
        QTest::newRow("UTF-8 with a stray byte")
            << QString("Дача с участком;1;2;3;1;2\n").toUtf8() + "\xC4\n" << int(CsvEncoding::Utf8);
        // ASCII bytes read the same in both encodings, so this case fixes which one is reported.
        QTest::newRow("plain ASCII") << QByteArray("House;1;2;3;1;2\n") << int(CsvEncoding::Utf8);
    }
    void encodingFromTheWholeFile()
    {
        QFETCH(QByteArray, bytes);
        QTEST(int(ReadItemsCsv(bytes, {}).encoding), "encoding");
    }

    // A separator or an encoding chosen by the user is the one the file is read with, and a
    // line it does not read is faulty.
    void chosenSeparatorAndEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("separator"); // empty: from the file
        QTest::addColumn<int>("encoding");      // -1: from the file
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<QStringList>("told");
        QStringEncoder cp1251("windows-1251");
        // A single short line with the same CB BB pair as in encodingFromTheWholeFile, but with
        // too little text around it to outweigh the match.
        const QByteArray zil = cp1251(QString("Дача «ЗИЛ»;1;2;3;1;2\n"));
        // The expected description is decoded from the same bytes by Qt, so the test does not
        // depend on how many replacement characters a bad sequence gives.
        QTest::newRow("too little Windows-1251 to tell, from the file")
            << zil << QString() << -1 << QStringList{QString::fromUtf8(zil).section(u';', 0, 0)}
            << QStringList{ColumnFault(1, "sCsvDescription", Text("sCsvBadBytes").arg("UTF-8"))};
        QTest::newRow("too little Windows-1251 to tell, chosen")
            << zil << QString() << int(CsvEncoding::Windows1251) << QStringList{"Дача «ЗИЛ»"} << QStringList();
        // Each letter is one byte that begins no valid sequence, so four letters give four U+FFFD
        // and five give five. The choice is obeyed although the result is unreadable, and the
        // faults say so.
        QTest::newRow("UTF-8 chosen for Windows-1251")
            << QByteArray(cp1251(QString("Дача;1;2;3;1;2\nГараж;1;2;3;1;2\n"))) << QString() << int(CsvEncoding::Utf8)
            << QStringList{"\uFFFD\uFFFD\uFFFD\uFFFD", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"}
            << QStringList{ColumnFault(1, "sCsvDescription", Text("sCsvBadBytes").arg("UTF-8")),
                           ColumnFault(2, "sCsvDescription", Text("sCsvBadBytes").arg("UTF-8"))};
        // The mark wins over the choice: the description is read correctly as UTF-8, and the
        // contradiction is told as a fault of the file.
        QTest::newRow("Windows-1251 chosen for a file marked UTF-8")
            << QByteArray("\xEF\xBB\xBF") + QString("Дача;1;2;3;1;2\n").toUtf8() << QString() << int(CsvEncoding::Windows1251)
            << QStringList{"Дача"} << QStringList{Text("sCsvMarkSays").arg("UTF-8")};
        // Split at the comma, the second field is "участок;1", which is no amount. The choice
        // removes the doubt about the separator but not the faults that follow from it.
        QTest::newRow("the comma chosen where two separators split alike")
            << QString("Дача,участок;1\nГараж,бокс;2\n").toUtf8() << "," << -1 << QStringList{"Дача", "Гараж"}
            << QStringList{ColumnFault(1, "sCsvByHusband", Text("sCsvNotAnAmount").arg("участок;1")),
                           ColumnFault(2, "sCsvByHusband", Text("sCsvNotAnAmount").arg("бокс;2"))};
        QTest::newRow("the semicolon chosen where two separators split alike")
            << QString("Дача,участок;1\nГараж,бокс;2\n").toUtf8() << ";" << -1 << QStringList{"Дача,участок", "Гараж,бокс"}
            << QStringList();
        QTest::newRow("the comma chosen for a semicolon file")
            << QString("Дача;1;2\nГараж,бокс;1;2\n").toUtf8() << "," << -1 << QStringList{"Дача;1;2", "Гараж"}
            << QStringList{LineFault(2, Text("sCsvFieldCountFirst").arg(2).arg(1).arg(1))};
    }
    void chosenSeparatorAndEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, separator);
        QFETCH(int, encoding);
        // A member left unset means that the file decides, so the two conditions below set just
        // what the case names: an empty text and -1 stand for no choice.
        CsvChoice choice;
        if (!separator.isEmpty())
            choice.separator = separator.front();
        if (encoding >= 0)
            choice.encoding = CsvEncoding(encoding);
        const ItemImport import = ReadItemsCsv(bytes, {}, choice);
        QTEST(Descriptions(import), "descriptions");
        QTEST(Told(import), "told");
        if (choice.separator)
            QCOMPARE(import.separator, *choice.separator);
        // Read again with the file deciding, as the preview does: the same as read at first.
        const ItemImport again = ReadItemsCsv(import, {});
        // A result can be read again without the caller keeping the bytes. The earlier choice must
        // leave no trace: reading it again without one has to tell the same faults as reading the
        // original bytes without one.
        QCOMPARE(Told(again), Told(ReadItemsCsv(bytes, {})));
    }

    // Nothing makes the import read more than its bounds: a device without an end, a file
    // too large, a file of too many lines.
    void bounds()
    {
        // This device never reaches its end, so the limit has to hold while reading; otherwise the
        // call would go on until memory ran out.
        QVERIFY_THROWS_EXCEPTION(DolmiraError, CsvFileBytes("/dev/zero"));
        QTemporaryDir dir;
        const QString large = dir.filePath("large.csv");
        QFile file(large);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Changing the size gives a file one byte over the limit without writing its content from
        // the test.
        QVERIFY(file.resize(CsvFileLimit + 1));
        file.close();
        QVERIFY_THROWS_EXCEPTION(DolmiraError, CsvFileBytes(large));
        // Opening for writing again empties the file first. It is then made exactly as long as the
        // limit, which must still be accepted in full.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(CsvFileLimit));
        file.close();
        QCOMPARE(CsvFileBytes(large).size(), CsvFileLimit);
        QVERIFY_THROWS_EXCEPTION(DolmiraError, CsvFileBytes(dir.filePath("missing.csv")));

        const QByteArray lines = QByteArray("Дача;1;2;3;1;2\n").repeated(CsvLineLimit + 1);
        const ItemImport many = ReadItemsCsv(lines, {});
        // With one line too many nothing is kept, unlike a faulty line, which leaves the other
        // rows standing. The single fault belongs to the file, so it has no line number.
        QVERIFY(many.rows.empty());
        QCOMPARE(Told(many), QStringList{Text("sCsvTooManyLines").arg(QLocale().toString(CsvLineLimit))});
        // The size divided by the number of lines is the length of one line, 19 bytes as the
        // Cyrillic letters take two each. Multiplied by the limit it cuts off exactly the last
        // line, and the file is accepted.
        QCOMPARE(ReadItemsCsv(lines.left(lines.size() / (CsvLineLimit + 1) * CsvLineLimit), {}).rows.size(),
                 size_t(CsvLineLimit));
        // The size is checked in the reading of bytes as well as in CsvFileBytes, so bytes that
        // did not come from a file are bounded too.
        QCOMPARE(Told(ReadItemsCsv(QByteArray(CsvFileLimit + 1, 'x'), {})),
                 QStringList{Text("sCsvTooLarge").arg(CsvFileLimit / (1024 * 1024))});
    }

    // What an import would not take back as it was is exported so that the import refuses its
    // line (a round trip keeps the mark), and a formula stays text however it begins.
    void exportEdges_data()
    {
        QTest::addColumn<PropertyItem>("stored");
        QTest::addColumn<int>("field");       // of the exported row
        QTest::addColumn<QString>("written"); // that field's text
        QTest::addColumn<QString>("refused"); // the column the import refuses; empty: none
        // Written in place of a valuation that cannot be given as an amount. The import cannot
        // read it as a number and so refuses the line, where an empty field would pass as no
        // valuation.
        const QString mark = QString::fromUtf8(InvalidValueText);
        PropertyItem text = item("Дача", std::nullopt, 1, 1, 1, 2);
        // The valuation is empty in the item, and this flag is what separates a value that could
        // not be read from one that was not given.
        text.invalid = fieldPriceByFirstPart; // text another tool stored
        QTest::newRow("a valuation stored as text") << text << 1 << mark << Text("sCsvByHusband");
        // A finite number, but far beyond what the import takes as an amount, so it gets the same
        // mark as infinity and NaN.
        QTest::newRow("1e308") << item("Дача", 1, 1e308, 1, 1, 2) << 2 << mark << Text("sCsvByWife");
        QTest::newRow("infinity") << item("Дача", 1, 1, std::numeric_limits<double>::infinity(), 1, 2) << 3 << mark
                                  << Text("sCsvAgreed");
        QTest::newRow("minus infinity") << item("Дача", -std::numeric_limits<double>::infinity(), 1, 1, 1, 2) << 1 << mark
                                        << Text("sCsvByHusband");
        QTest::newRow("NaN") << item("Дача", std::nan(""), 1, 1, 1, 2) << 1 << mark << Text("sCsvByHusband");
        QTest::newRow("a wish code 7") << item("Дача", 1, 1, 1, 7, 2) << 4 << "7" << Text("sCsvHusbandWish");
        // The code starts with a minus sign and so gets the apostrophe. The import takes the
        // apostrophe off and refuses -1 as a wish, just as it refuses 7.
        QTest::newRow("a wish code -1") << item("Дача", 1, 1, 1, 1, -1) << 5 << "'-1" << Text("sCsvWifeWish");
        QTest::newRow("a NUL byte") << item(QString("Да") + QChar(0) + "ча", 1, 1, 1, 1, 2) << 0 << "Да\u2400ча"
                                    << Text("sCsvDescription");
        // Pictures of control characters start at U+2400 in the order of their codes, so the
        // escape character 1B becomes U+241B.
        QTest::newRow("an escape") << item("Да\u001Bча", 1, 1, 1, 1, 2) << 0 << "Да\u241Bча" << Text("sCsvDescription");
        // The codes from U+0080 to U+009F have no pictures, so U+FFFD is written, which the import
        // of a file refuses as well.
        QTest::newRow("a C1 control") << item("Да\u0085ча", 1, 1, 1, 1, 2) << 0 << "Да\uFFFDча" << Text("sCsvDescription");
        QTest::newRow("a description longer than the editor takes")
            << item(QString(DescriptionLimit + 1, u'ж'), 1, 1, 1, 1, 2) << 0 << QString(DescriptionLimit + 1, u'ж')
            << Text("sCsvDescription");
        // Leading spaces do not hide a formula: the apostrophe goes in front of the space, and the
        // description must come back with that space in place.
        QTest::newRow("a space, then a formula") << item(" =1+1", 1, 1, 1, 1, 2) << 0 << "' =1+1" << QString();
        QTest::newRow("a no-break space, then a formula") << item("\u00A0@SUM(A1)", 1, 1, 1, 1, 2) << 0 << "'\u00A0@SUM(A1)"
                                                          << QString();
        QTest::newRow("a line break, then a formula") << item("\n+1", 1, 1, 1, 1, 2) << 0 << "'\n+1" << QString();
        QTest::newRow("a full-width equals sign") << item("\uFF1D1+1", 1, 1, 1, 1, 2) << 0 << "'\uFF1D1+1" << QString();
        QTest::newRow("a space inside is no formula") << item("Дача = 1+1", 1, 1, 1, 1, 2) << 0 << "Дача = 1+1" << QString();
    }
    void exportEdges()
    {
        QFETCH(PropertyItem, stored);
        QFETCH(int, field);
        QFETCH(QString, refused);
        // Each case runs with all three separators, since a tab, comma or semicolon changes what
        // needs quoting and how the import finds the separator.
        for (QChar separator : {u',', u';', u'\t'}) {
            const QByteArray csv = ItemsCsv({stored}, separator, QLocale::c());
            // A zero byte can cut a text short in other programs, so the file must be free of it
            // even when the stored description has one.
            QVERIFY(!csv.contains('\0'));
            const QList<QStringList> records = Records(QString::fromUtf8(csv.mid(3)), separator);
            QCOMPARE(records.size(), 2);
            // value() gives an empty text when the record is shorter than expected, so a missing
            // field fails the comparison and does not stop the program.
            QTEST(records[1].value(field), "written");
            const ItemImport back = ReadItemsCsv(csv, {});
            // Nothing was chosen, so the separator is recognised from the text alone. The check
            // shows that two lines are enough for it.
            QCOMPARE(back.separator, separator);
            if (refused.isEmpty()) {
                QCOMPARE(Told(back), QStringList());
                QCOMPARE(Rows(back.rows), QStringList{Row(stored)});
            } else {
                // Exactly one fault on the data line: the mark makes its own column refused and
                // does not disturb the others.
                QCOMPARE(Problems(back), QStringList{"2|" + refused});
            }
        }
    }

    // A description a spreadsheet would take for a formula is written after an apostrophe,
    // and read back without it.
    void formulasStayText()
    {
        // The third description has an apostrophe of its own, which must survive. The import may
        // therefore remove just the one that the export added.
        const Items items{item("=HYPERLINK(\"http://example.com\")", 1, 1, 1, 1, 1), item("-5% скидка", 2, 2, 2, 2, 2),
                          item("'обычный текст", 3, 3, 3, 1, 2)};
        const QByteArray csv = ItemsCsv(items, u';', QLocale(QLocale::Russian, QLocale::Russia));
        QVERIFY(csv.contains("'=HYPERLINK"));
        QVERIFY(csv.contains("'-5%"));
        const ItemImport import = ReadItemsCsv(csv, {});
        QCOMPARE(Rows(import.rows), (QStringList{Row(items[0]), Row(items[1]), Row(items[2])}));
    }
};

// The class is declared in a source file, so the code that moc generates for Q_OBJECT is included
// after it; without that the test would not link.
DOLMIRA_TEST_MAIN(TestCsv)
#include "tst_csv.moc"
