#include "documents/documentsfixture.h"

// The division export and the property list export through our Word engine, read back
// with python-docx.
class TestExportWord : public QObject, private DocumentsFixture {
    Q_OBJECT

private slots:
    void initTestCase() { prepare(); }

    void cleanupTestCase() { restore(); }

    // Past the rows a Word table holds (32,767 with the captions) the table goes on in a second
    // one with the captions again, every row kept in order.
    void longTableContinues()
    {
        DocumentTable table{{"Наименование", "Стоимость"}, {}};
        for (int i = 0; i < 32770; ++i)
            table.rows << QStringList{QString::number(i), QString()};
        const QString out = path("long.docx");
        ExportTableToWord(table, {out});
        // Read from the markup: python-docx takes minutes over tables this long.
        const QString xml = QString::fromUtf8(testlib::documentXmlOf(out));
        const QStringList tables = xml.split("<w:tbl>").mid(1);
        QCOMPARE(tables.size(), 2);
        QCOMPARE(tables[0].count("<w:tr>") + tables[0].count("<w:tr "), 32767);
        QCOMPARE(tables[1].count("<w:tr>") + tables[1].count("<w:tr "), 5);
        const auto cells = [](const QString &part) {
            QStringList texts;
            static const QRegularExpression text("<w:t(?: [^>]*)?>([^<]*)</w:t>");
            for (const QRegularExpressionMatch &m : text.globalMatch(part))
                texts << m.captured(1);
            return texts;
        };
        QCOMPARE(cells(tables[0]).mid(0, 2), (QStringList{"Наименование", "Стоимость"}));
        QCOMPARE(cells(tables[0]).last(), QString("32765"));
        QCOMPARE(cells(tables[1]), (QStringList{"Наименование", "Стоимость", "32766", "32767", "32768", "32769"}));
    }

    // Three titled tables, an empty grid giving the header alone.
    void divisionExport()
    {
        const QString out = path("division.docx");
        ExportDivisionToWord({{"Супруг: Иванов И.И.", {{"Наименование", "Стоимость"}, {{"Дом", "1 500,00"}, {"Машина", ""}}}},
                              {"Супруга: ", {{"Наименование ", "Стоимость"}, {}}},
                              {"Нераспределенное имущество", {{"Наименование", "Стоимость"}, {{"Гараж", "90 000,25"}}}}},
                             {out});
        QCOMPARE(testlib::readWithPythonDocx(out),
                 (QStringList{"P|Супруг: Иванов И.И.", "R|Наименование|Стоимость", "R|Дом|1 500,00", "R|Машина|",
                              "P|Супруга: ", "R|Наименование |Стоимость", "P|Нераспределенное имущество",
                              "R|Наименование|Стоимость", "R|Гараж|90 000,25", "P|"}));
    }

    // The window gathers what it shows: the variant's grids, their visible columns and texts,
    // the titles in the interface language.
    void divisionExportFromTheWindow()
    {
        const QString file = calculation("window.dop", {{"Дом", 1, 2, 1500.0, 1400.0, {}},
                                                        {"Машина", 2, {}, 800.5, 750.0, {}},
                                                        {"Гараж", {}, {}, {}, 90.0, {}}});
        testlib::ShownCalculation opened(file);
        TMainFrm &window = opened.window;
        window.rgDesire->setItemIndex(int(DivisionVariant::SecondPartWish));
        window.filterClick();
        WordEngine::setOutputFolder(path("shown"));
        QString shown;
        WordEngine::setOpener([&shown](const QString &file) {
            shown = file;
            return true;
        });
        Settings.OfficeSuite = 0;
        window.aExportDivisionExecute();
        QVERIFY(!shown.isEmpty());
        const QStringList document = testlib::readWithPythonDocx(shown);
        // Under the wife's wish she has the house, the husband nothing, and her wish leaves the
        // car unallocated; prices are the husband's valuations as the grids show them.
        QCOMPARE(document, (QStringList{"P|Husbund: Иванов Иван Иванович", "R|Наименование|Стоимость",
                                        "P|Wife: Иванова Мария Петровна", "R|Наименование |Стоимость", "R|Дом|1,500.00",
                                        "P|Unallocated properties", "R|Наименование|Стоимость", "R|Машина|800.50",
                                        "R|Гараж|", "P|"}));

        // Any other suite setting does nothing.
        shown.clear();
        Settings.OfficeSuite = 2;
        window.aExportDivisionExecute();
        window.aCreateClaimExecute();
        QVERIFY(shown.isEmpty());
        Settings.OfficeSuite = 0;
    }

    // The property list: one table of the six visible columns, the wishes by their names.
    void propertyListExport()
    {
        const QString file = calculation("list2.dop", {{"Дом", 2, {}, 1500.0, {}, 1450.0}, {"Машина", 1, 2, 800.5, 750.0, {}}});
        TconDm dm;
        dm.OpenDB(file);
        TpropertyListFrm dialog(dm);
        QVERIFY(dialog.tbExportToWord->isEnabled());
        QCOMPARE(TpropertyListFrm::GetVisibleColumns(*dialog.tvProperty), (QList<qint32>{1, 2, 3, 4, 5, 6}));
        QString shown;
        WordEngine::setOpener([&shown](const QString &file) {
            shown = file;
            return true;
        });
        dialog.tbExportToWord->trigger();
        const QStringList document = testlib::readWithPythonDocx(shown);
        // The grid's captions, its texts, and the wishes by the names their pictures stand for.
        QCOMPARE(document, (QStringList{"R|Name|ToByFirstPart|ToBySecondPart|PriceByFirstPart|PriceBySecondPart|PriceByExpert",
                                        "R|Дом|Супруга||1500||1450", "R|Машина|Супруг|Супруга|800.5|750|", "P|"}));
    }
};

DOLMIRA_TEST_MAIN(TestExportWord)
#include "tst_export_word.moc"
