#include "config/uConfig.h"
#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uBoard.h"
#include "data/uItemDetails.h"
#include "documents/uDivisionReport.h"
#include "testlib/board.h"
#include "testlib/calculation.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

// The division report's conventions and its sections, whatever the desktop's locale.
class TestDivisionReport : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_pdfs = 0;

    // The text of a report as pdftotext reads it back from the PDF (its pages parted by form
    // feeds, with `layout` as laid out), no-break spaces read as spaces; none when it cannot
    // be written or read.
    std::optional<QString> pdfText(const QByteArray &pdf, bool layout = false)
    {
        const QString path = m_dir.filePath(QStringLiteral("report-%1.pdf").arg(++m_pdfs));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size())
            return std::nullopt;
        out.close();
        QProcess text;
        text.start("pdftotext", layout ? QStringList{"-layout", path, "-"} : QStringList{path, "-"});
        if (!text.waitForFinished(60000))
            return std::nullopt;
        return QString::fromUtf8(text.readAllStandardOutput()).replace(QChar(0x00A0), u' ');
    }

private slots:
    // Court papers in the interface language's conventions, not the desktop's.
    void conventionsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("amount"); // "_" a no-break space
        QTest::newRow("Russian") << "Русский" << "15.12.2026" << "7_950_000,00";
        QTest::newRow("Bulgarian") << "Български" << "15.12.2026 г." << "7_950_000,00";
        QTest::newRow("English") << "English" << "15 December 2026" << "7,950,000.00";
    }

    void conventionsFollowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, amount);
        const QLocale locale = ReportLocale(language);
        QTEST(ReportDateText(QDate(2026, 12, 15), locale), "date");
        QCOMPARE(GroupedAmountText(7950000, locale), amount.replace(u'_', QChar(0x00A0)));
    }

    // An item with one wish unset is listed once, under the party the variant's wish names,
    // and counted once; the unallocated keep only what no party's section holds.
    void anItemWithOneWishIsListedOnce()
    {
        const QString file = m_dir.filePath("once.dop");
        testlib::makeCalculation(file,
                                 {{"Квартира", 1, {}, 100, 100, 100},
                                  {"Дача", {}, {}, 10, 10, 10},
                                  {"Машина", 2, 1, 50, 50, 50}},
                                 "Иванов Иван Иванович", "Иванова Мария Петровна");
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        const DivisionReport report = DivisionReportOf(shown.board, {}, "RUB", QDate(2026, 12, 15));
        const auto names = [](const ReportSection &section) {
            QStringList list;
            for (const PropertyItem &item : section.items)
                list << item.Description;
            return list;
        };
        QCOMPARE(names(report.sections[0]), QStringList{"Квартира"});
        QCOMPARE(names(report.sections[1]), QStringList{"Дача"});
        QCOMPARE(names(report.sections[2]), QStringList{"Машина"});
        QCOMPARE(report.sections[1].total.count, 1);
        QCOMPARE(report.sections[1].total.sum, 10.0);
        QCOMPARE(report.sections[0].total.sum, 100.0);

        // On paper: the husband's section says the wife's wish is missing; the date and the
        // amounts read as the Russian interface writes them under any desktop locale.
        Settings.Language = "Русский";
        const std::optional<QString> text = pdfText(DivisionReportPdf(report), true);
        QVERIFY(text);
        const QString all = *text;
        QVERIFY2(all.contains("15.12.2026"), qPrintable(all));
        QVERIFY2(all.contains("100,00"), qPrintable(all));
        QVERIFY2(!all.contains("100.00"), qPrintable(all));
        QCOMPARE(all.count("Квартира"), 1);
        QCOMPARE(all.count(Text("sReportWishMissing")), 1);
    }

    // The spouses' shares on paper, each with its worth, and an item divided in shares of
    // ownership in both parties' tables, each with its share and that share's valuations.
    void sharesOnPaper()
    {
        const QString file = m_dir.filePath("shares.dop");
        testlib::makeCalculation(file, {{"Квартира", 1, 1, 9000000, 9000000, 9000000}, {"Дача", 2, 2, 600000, 600000, 600000}},
                                 "Иванов", "Иванова");
        testlib::writeCaseDetails(file, {{"FirstPartShare", "1/3"}, {"SecondPartShare", "2/3"}});
        testlib::execSql(file, {"CREATE TABLE item_shares (ItemID CHAR(36) PRIMARY KEY, FirstPartShare TEXT)",
                                "INSERT INTO item_shares SELECT ID, '1/2' FROM property WHERE Description = 'Квартира'"});
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        const DivisionReport report = DivisionReportOf(shown.board, {}, "RUB", QDate(2026, 12, 15));
        for (size_t i : {size_t(0), size_t(2)}) {
            const PropertyItem &flat = report.sections[i].items.at(0);
            QCOMPARE(flat.Description, Text("sShareOfItem").arg("Квартира", "1/2"));
            QCOMPARE(flat.PriceByFirstPart, std::optional<double>(4500000));
        }
        QVERIFY(report.sections[1].items.empty());
        Settings.Language = "English";
        const std::optional<QString> text = pdfText(DivisionReportPdf(report));
        QVERIFY(text);
        const QString all = text->simplified();
        // 9,600,000 in all: the husband's third is 3,200,000, the wife's two thirds 6,400,000;
        // she receives 5,100,000 and is paid 1,300,000.
        const QString shares = Text("sReportShares").arg("Иванов", "1/3", "3,200,000.00 RUB", "Иванова", "2/3",
                                                         "6,400,000.00 RUB");
        QVERIFY2(all.contains(shares), qPrintable(all));
        QVERIFY2(all.contains("1,300,000.00 RUB, paid by Иванов to Иванова"), qPrintable(all));
    }

    // A section lists its property, then its common debts under their own heading with the
    // sums owed (never below zero), each item's particulars under it, and sums up the
    // property, the debts and the net value; own property stands apart with its owner and why.
    void debtsParticularsAndOwnProperty()
    {
        const QString file = m_dir.filePath("debts.dop");
        testlib::makeCalculation(file,
                                 {{"Flat", 1, 1, 1000, 1000, 1000},
                                  {"Car loan", 1, 1, 400, 400, 400},
                                  {"Dacha", 2, 2, 50, 50, 50}},
                                 "Ivanov", "Ivanova");
        {
            TconDm dm;
            dm.OpenDB(file);
            ItemDetails flat;
            flat.Identifier = "69:40:0100123:456";
            flat.Acquired = "2015-06-01";
            dm.writeItemDetails({ItemTable::Property, 1}, flat);
            ItemDetails loan;
            loan.Kind = ItemKind::Debt;
            loan.Creditor = "VTB Bank";
            loan.Acquired = "2020-02-03"; // a debt's date is its contract's
            dm.writeItemDetails({ItemTable::Property, 2}, loan);
            ItemDetails dacha;
            dacha.Kind = ItemKind::SecondPartOwn;
            dacha.OwnBecause = "inherited";
            dm.writeItemDetails({ItemTable::Property, 3}, dacha);
        }
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        Settings.Language = "English";
        const DivisionReport report = DivisionReportOf(shown.board, {}, "RUB", QDate(2026, 12, 15));
        QCOMPARE(report.sections[0].total.debts, 400.0);
        QCOMPARE(int(report.own.size()), 1);
        const std::optional<QString> text = pdfText(DivisionReportPdf(report));
        QVERIFY(text);
        const QString all = text->simplified();
        for (const QString &shown :
             {Text("sReportDebts"), QString("Items: 2; property: 1,000.00 RUB; common debts: 400.00 RUB; net value: 600.00 RUB"),
              QString("69:40:0100123:456; Acquired: 1 June 2015"), QString("Contract date: 3 February 2020; Creditor: VTB Bank"),
              Text("sReportOwnProperty"), QString("Dacha"), QString("Ivanova inherited")})
            QVERIFY2(all.contains(shown), qPrintable(shown + "\n" + all));
        QVERIFY2(!all.contains("-400"), qPrintable(all));
        QVERIFY2(all.indexOf("Flat") < all.indexOf(Text("sReportDebts")) &&
                     all.indexOf(Text("sReportDebts")) < all.indexOf("Car loan"),
                 qPrintable(all));
        QCOMPARE(all.count("Dacha"), 1);
    }

    // The payment on paper follows the one rule: a payment that rounds to 0,00 names no
    // payer; half a kopeck is a kopeck, paid by the spouse whose section sums more.
    void paymentAtTheKopeckEdge_data()
    {
        QTest::addColumn<double>("husband");
        QTest::addColumn<QString>("payment");
        QTest::newRow("rounds to 0,00") << 1000.008 << "Equalising payment: 0.00 RUB";
        QTest::newRow("half a kopeck") << 1000.01 << "Equalising payment: 0.01 RUB, paid by Иванов to Иванова";
    }

    void paymentAtTheKopeckEdge()
    {
        QFETCH(double, husband);
        const QString file = m_dir.filePath(QStringLiteral("edge-%1.dop").arg(QTest::currentDataTag()));
        testlib::makeCalculation(file, {{"Квартира", 1, 1, husband, husband, husband}, {"Дача", 2, 2, 1000, 1000, 1000}},
                                 "Иванов", "Иванова");
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        Settings.Language = "English";
        const std::optional<QString> text = pdfText(DivisionReportPdf(DivisionReportOf(shown.board, {}, "RUB", QDate(2026, 12, 15))));
        QVERIFY(text);
        const QString all = text->simplified();
        QFETCH(QString, payment);
        QVERIFY2(all.contains(payment), qPrintable(all));
    }

    // In Bulgarian, whose headings are long: wherever the page ends, a section's heading
    // stands on the page of its table's heading row and first row, and no column heading is
    // broken inside a word. The husband's section grows one item at a time, so that the
    // sections after it start at every height of the page, its foot among them.
    void headingsStayWithTheirTablesAndWholeWords()
    {
        InitConfig();
        const QString current = QDir::currentPath();
        QDir::setCurrent(DOLMIRA_SOURCE_DIR "/resources");
        TLocalizer localizer;
        Settings.Language = "Български";
        ApplyLanguageSetting(localizer);
        QDir::setCurrent(current);
        const QLocale locale = ReportLocale(Settings.Language);
        const auto section = [](Grid grid, const QString &prefix, int count) {
            ReportSection made;
            made.grid = grid;
            for (int i = 1; i <= count; ++i) {
                PropertyItem item;
                item.Description = QStringLiteral("%1%2 хладилник с фризер").arg(prefix).arg(i);
                item.PriceByFirstPart = item.PriceBySecondPart = item.PriceByExpert = item.Price = 1000.0 * i;
                if (grid != Grid::Centre)
                    item.ToByFirstPart = item.ToBySecondPart = grid == Grid::Second ? 2 : 1;
                made.items.push_back(item);
                ++made.total.count;
                made.total.sum += *item.Price;
            }
            return made;
        };
        std::set<qsizetype> centrePages; // the pages the unallocated property's heading stood on
        for (int husbandItems = 1; husbandItems <= 40; ++husbandItems) {
            DivisionReport report;
            report.made = QDate(2026, 12, 15);
            report.husband = "Петров Георги Иванов";
            report.wife = "Петрова Мария Димитрова";
            report.currency = "лв.";
            report.sections = {section(Grid::First, "H", husbandItems), section(Grid::Centre, "C", 2),
                               section(Grid::Second, "W", 2)};
            const std::optional<QString> text = pdfText(DivisionReportPdf(report, locale));
            QVERIFY(text);
            const QStringList pages = text->split(u'\f');
            const QList<std::pair<QString, QString>> headings{{"Неразпределено имущество", "C1 хладилник"},
                                                              {"На съпругата, Петрова", "W1 хладилник"}};
            for (const auto &[heading, first] : headings) {
                // The last page that names it: the chart on the first page names the
                // unallocated property too.
                qsizetype page = pages.size() - 1;
                while (page >= 0 && !pages[page].contains(heading))
                    --page;
                QVERIFY2(page >= 0, qPrintable(heading));
                QVERIFY2(pages[page].contains(first) && pages[page].contains("Договорена"),
                         qPrintable(QStringLiteral("%1 items: \"%2\" on page %3 without its table")
                                        .arg(husbandItems).arg(heading).arg(page + 1)));
                if (heading == headings.front().first)
                    centrePages.insert(page);
            }
            for (const QString &page : pages)
                QVERIFY2(!page.contains(QRegularExpression("съпругат(?!а)")), qPrintable(page));
        }
        // The heading went from the first page's foot to the second page.
        QVERIFY(centrePages.count(0) && centrePages.count(1));
        localizer.SetActive(false);
        Settings.Language.clear();
    }
};

DOLMIRA_TEST_MAIN(TestDivisionReport)
#include "tst_division_report.moc"
