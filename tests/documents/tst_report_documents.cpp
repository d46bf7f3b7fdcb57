#include "documents/documentsfixture.h"

// The division report: its texts as the office documents take them, and the PDF the
// command line writes.
class TestReportDocuments : public QObject, private DocumentsFixture {
    Q_OBJECT

private slots:
    void initTestCase() { prepare(); }

    void cleanupTestCase() { restore(); }

    // The division report takes the parties, the court and the descriptions as the office
    // documents do.
    void reportTakesTheDocumentsText()
    {
        const QString file = path("report-text.dop");
        testlib::makeCalculation(file, {}, "Смит" + QString(QChar(0x202E)) + " Джон", "Смит Анна");
        QStringList values;
        for (qsizetype i = 0; i < HostileCharacters().size(); ++i) {
            // Each code point as SQL's char(), so that NUL goes in too.
            QStringList codes;
            for (char32_t c : (QString("%1:").arg(i) + HostileCharacters()[i].text).toUcs4())
                codes << QString("char(%1)").arg(uint(c));
            values << QString("('id%1', %2, 1, 1, 1, 1, 1)").arg(i).arg(codes.join(" || "));
        }
        testlib::execSql(file, {"INSERT INTO property VALUES " + values.join(", ")});
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart);
        QVERIFY(shown.opened);
        const DivisionReport report = DivisionReportOf(shown.board, "Суд" + QString(QChar(0x202E)), "RUB");
        QCOMPARE(report.husband, QString("Смит Джон"));
        QCOMPARE(report.court, QString("Суд"));
        QStringList descriptions, expected;
        for (const PropertyItem &item : report.sections[0].items)
            descriptions << item.Description;
        for (qsizetype i = 0; i < HostileCharacters().size(); ++i)
            expected << QString("%1:").arg(i) + HostileCharacters()[i].shown;
        QCOMPARE(descriptions, expected);
    }

    // The division report from the command line, without any office: every item with its
    // valuations and wishes, the sums and the payment, page numbers and the column headings on
    // every page a table runs over, fonts embedded; the calculation only read.
    void reportAsPdf_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("wifeEmpty");
        QTest::addColumn<int>("pages");
        QTest::newRow("small case") << 3 << false << 1;
        QTest::newRow("an empty section") << 3 << true << 1;
        QTest::newRow("a thousand items") << 1000 << false << 0; // 0: more than one
    }
    void reportAsPdf()
    {
        QFETCH(int, items);
        QFETCH(bool, wifeEmpty);
        QFETCH(int, pages);
        const QString file = calculation(QString("report-%1.dop").arg(QTest::currentDataTag()), {});
        QStringList values;
        for (int i = 0; i < items; ++i) {
            const char *wish = wifeEmpty || i % 3 == 0 ? "1" : i % 3 == 1 ? "2" : "NULL";
            values << QStringLiteral("('id%1', 'Предмет %1', %2, 2, %3, %4, NULL)")
                          .arg(i)
                          .arg(wish)
                          .arg(i == 1 ? QString("NULL") : QString::number(1000.5 * (i + 1), 'f', 2))
                          .arg(999 * (i + 1));
        }
        testlib::execSql(file, {"INSERT INTO property VALUES " + values.join(", ")});
        testlib::writeCaseDetails(file, {{"Court", "Тверской районный суд"}});
        const QByteArray hash = testlib::fileHash(file);
        const QString out = path(QString("report %1.pdf").arg(QTest::currentDataTag()));
        const Outcome outcome = runDolmira({"--report", file, "-o", out});
        QVERIFY2(!outcome.err.contains("dolmira:"), qPrintable(outcome.err)); // Qt may note a missing runtime folder
        QCOMPARE(outcome.code, 0);
        QCOMPARE(testlib::fileHash(file), hash);

        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", out, "-"});
        QVERIFY(pdftotext.waitForFinished(60000));
        const QStringList pageTexts = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
        if (pages)
            QCOMPARE(pageTexts.size(), pages);
        else
            QVERIFY(pageTexts.size() > 1);
        // Grouping spaces read back as plain ones.
        const auto plain = [](QString text) { return text.replace(QChar(0xA0), u' ').replace(QChar(0x202F), u' '); };
        const QString all = plain(pageTexts.join(u'\n'));
        QVERIFY(all.contains("Иванов Иван Иванович"));
        QVERIFY(all.contains("г. Тверь, ул. Мира, д. 5"));
        QVERIFY(all.contains("Тверской районный суд"));
        for (int i = 0; i < items; ++i)
            QVERIFY2(all.contains(QRegularExpression(QString("Предмет %1(?!\\d)").arg(i))), qPrintable(QString::number(i)));
        // Amounts in the conventions of the interface language, whatever the locale the program
        // runs under; the item without the husband's value (on the basis shown) is marked.
        const QLocale locale = ReportLocale(Settings.Language);
        QVERIFY(all.contains(plain(GroupedAmountText(1000.5, locale))));
        QVERIFY(all.contains(plain(GroupedAmountText(1998, locale))));
        QCOMPARE(all.count(Text("sReportNoValue")), 1);
        for (qsizetype p = 0; p < pageTexts.size(); ++p) {
            QVERIFY2(pageTexts[p].contains(Text("sReportPage").arg(p + 1).arg(pageTexts.size())), qPrintable(pageTexts[p].right(200)));
            QVERIFY2(pageTexts[p].contains(Text("sReportColItem")), qPrintable(QString::number(p)));
        }
        if (wifeEmpty)
            QVERIFY(all.contains(Text("sReportEmpty")));
        QProcess pdffonts;
        pdffonts.start("pdffonts", {out});
        QVERIFY(pdffonts.waitForFinished(60000));
        const QStringList fonts = QString::fromUtf8(pdffonts.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString &font : fonts)
            QVERIFY2(font.contains(" yes "), qPrintable(font)); // embedded
    }
};

DOLMIRA_TEST_MAIN(TestReportDocuments)
#include "tst_report_documents.moc"
