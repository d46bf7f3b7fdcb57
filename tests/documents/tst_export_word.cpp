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
        // Each section ends in its total.
        QCOMPARE(document, (QStringList{"P|Husbund: Иванов Иван Иванович", "R|Наименование|Стоимость", "R|Total|0.00",
                                        "P|Wife: Иванова Мария Петровна", "R|Наименование |Стоимость", "R|Дом|1,500.00",
                                        "R|Total|1,500.00", "P|Unallocated properties", "R|Наименование|Стоимость",
                                        "R|Машина|800.50", "R|Гараж|", "R|Total|800.50", "P|"}));

        // Any other suite setting does nothing.
        shown.clear();
        Settings.OfficeSuite = 2;
        window.aExportDivisionExecute();
        window.aCreateClaimExecute();
        QVERIFY(shown.isEmpty());
        Settings.OfficeSuite = 0;
    }

    // A section gives its property, then its common debts under a line of their own with the
    // sums owed, then the property, the debts and the net value; the particulars have a
    // column where any item has some; own property follows apart, with whose it is and why.
    void divisionWithDebtsAndOwnProperty()
    {
        const QString file = calculation("debts.dop", {{"Квартира", 1, 1, 6800000, 7000000, 6900000},
                                                       {"Ипотека", 1, 1, 3200000, 3200000, 3200000},
                                                       {"Гараж", 1, 1, 300000, 250000, {}},
                                                       {"Дача", 2, 2, 1500000, 1400000, {}}});
        {
            TconDm dm;
            dm.OpenDB(file);
            ItemDetails flat;
            flat.Identifier = "кадастровый номер 69:40:0100123:456";
            flat.Acquired = "2015-06-01";
            dm.writeItemDetails({ItemTable::Property, 1}, flat);
            ItemDetails loan;
            loan.Kind = ItemKind::Debt;
            loan.Creditor = "Банк ВТБ (ПАО)";
            dm.writeItemDetails({ItemTable::Property, 2}, loan);
            ItemDetails dacha;
            dacha.Kind = ItemKind::SecondPartOwn;
            dacha.OwnBecause = "получена по наследству";
            dm.writeItemDetails({ItemTable::Property, 4}, dacha);
        }
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart);
        QVERIFY(shown.opened);
        const QList<DivisionSection> sections = DivisionSectionsOf(shown.board);
        QCOMPARE(sections.size(), 4);
        const QString debts = Text("sReportDebts") + u':';
        const auto amount = [](double value) { return GridNumberText(value); };
        QCOMPARE(sections[0].table.rows,
                 (QList<QStringList>{
                     {"Квартира", Text("sTvPropertyIdentifier") + ": кадастровый номер 69:40:0100123:456; " +
                                      Text("sTvPropertyAcquired") + ": 01.06.2015",
                      amount(6800000)},
                     {"Гараж", "", amount(300000)},
                     {debts, "", ""},
                     {"Ипотека", Text("sTvPropertyCreditor") + ": Банк ВТБ (ПАО)", amount(3200000)},
                     {Text("sExportProperty"), "", amount(7100000)},
                     {Text("sExportDebts"), "", amount(3200000)},
                     {Text("sExportNet"), "", amount(3900000)}}));
        QCOMPARE(sections[1].table.rows, (QList<QStringList>{{Text("sExportTotal"), "", amount(0)}}));
        QCOMPARE(sections[3].title, Text("sReportOwnProperty"));
        QCOMPARE(sections[3].table.captions.mid(2), (QStringList{Text("sReportColOwner"), Text("sTvPropertyOwnBecause")}));
        QCOMPARE(sections[3].table.rows,
                 (QList<QStringList>{{"Дача", "", "Иванова Мария Петровна", "получена по наследству"}}));
    }

    // The property list: one table of the six visible columns, the wishes by their names.
    void propertyListExport()
    {
        const QString file = calculation("list2.dop", {{"Дом", 2, {}, 1500.0, {}, 1450.0}, {"Машина", 1, 2, 800.5, 750.0, {}}});
        TconDm dm;
        dm.OpenDB(file);
        TpropertyListFrm dialog(dm);
        QVERIFY(dialog.tbExportToWord->isEnabled());
        // The dataset's six, then the kind and the identifier.
        QCOMPARE(TpropertyListFrm::GetVisibleColumns(*dialog.tvProperty), (QList<qint32>{1, 2, 3, 4, 5, 6, 8, 9}));
        QString shown;
        WordEngine::setOpener([&shown](const QString &file) {
            shown = file;
            return true;
        });
        dialog.tbExportToWord->trigger();
        const QStringList document = testlib::readWithPythonDocx(shown);
        // The grid's captions, its texts, and the wishes by the names their pictures stand for.
        QCOMPARE(document, (QStringList{"R|Name|ToByFirstPart|ToBySecondPart|PriceByFirstPart|PriceBySecondPart|PriceByExpert|Kind|Identifier",
                                        "R|Дом|Супруга||1500||1450|joint|", "R|Машина|Супруг|Супруга|800.5|750||joint|", "P|"}));
        // Own property follows the divided items, its kind saying whose it is; it has no wish.
        ItemDetails own;
        own.Kind = ItemKind::SecondPartOwn;
        own.Identifier = "50:20:0010203:45";
        dm.writeItemDetails({ItemTable::Property, 1}, own);
        dialog.qProperty->refresh();
        dialog.tbExportToWord->trigger();
        QCOMPARE(testlib::readWithPythonDocx(shown).mid(1),
                 (QStringList{"R|Машина|Супруг|Супруга|800.5|750||joint|", "R|Дом|||1500||1450|wife's own|50:20:0010203:45", "P|"}));
    }
};

DOLMIRA_TEST_MAIN(TestExportWord)
#include "tst_export_word.moc"
