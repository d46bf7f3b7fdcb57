#include "app/frmMain.h"
#include "config/uConfig.h"
#include "config/uErrors.h"
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "dialogs/uGridView.h"
#include "dialogs/uRadioGroup.h"
#include "dialogs/frmPropertyList.h"
#include "documents/uClaim.h"
#include "documents/uDivisionExport.h"
#include "documents/uPadeg.h"
#include "office/uWordEngine.h"
#include "testlib/calculation.h"
#include "testlib/fakeserver.h"
#include "testlib/office.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

// The documents through our Word engine: the claim, the division export, the property list
// export and the command line, read back with python-docx.
class TestDocuments : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_oldCurrent;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A calculation of the two parties with addresses and these items.
    QString calculation(const QString &name, std::initializer_list<testlib::Item> items)
    {
        const QString file = path(name);
        QFile::remove(file);
        testlib::makeCalculation(file, items, "Иванов Иван Иванович", "Иванова Мария Петровна");
        testlib::execSql(file, {"UPDATE division SET FirstAddress = 'г. Москва, ул. Ленина, д. 1', "
                                "SecondAddress = 'г. Тверь, ул. Мира, д. 5'"});
        return file;
    }

    // The paragraphs of a .docx that hold `text`.
    static QStringList linesWith(const QStringList &document, const QString &text)
    {
        QStringList found;
        for (const QString &line : document)
            if (line.contains(text))
                found << line;
        return found;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The claim template is found in the working folder's tpl/, as the launcher runs it.
        m_oldCurrent = QDir::currentPath();
        QDir::setCurrent(DOLMIRA_SOURCE_DIR "/resources");
        WordEngine::Register();
        // The command line reads the settings file: the currency is written there too.
        InitConfig();
        LoadIniSettings();
        Settings.Currency = "RUB";
        SaveIniSettings();
    }

    void cleanupTestCase() { QDir::setCurrent(m_oldCurrent); }

    // Claimant and defendant, their declined names and addresses land where the template
    // puts them; the wife's wish swaps every one of them.
    void claimParties_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("between");
        QTest::addColumn<QString>("claimantLine");
        QTest::addColumn<QString>("defendantAddress");
        QTest::newRow("husband's wish") << int(FirstPartWish)
                                        << "Между Ивановым Иваном Ивановичем и Ивановой Марией Петровной «___»"
                                        << "P|Истец: Иванов Иван Иванович" << "P|адрес: г. Тверь, ул. Мира, д. 5";
        QTest::newRow("wife's wish") << int(SecondPartWish)
                                     << "Между Ивановой Марией Петровной и Ивановым Иваном Ивановичем «___»"
                                     << "P|Истец: Иванова Мария Петровна" << "P|адрес: г. Москва, ул. Ленина, д. 1";
    }

    void claimParties()
    {
        QFETCH(int, variant);
        QFETCH(QString, between);
        QFETCH(QString, claimantLine);
        QFETCH(QString, defendantAddress);
        TconDm dm;
        dm.OpenDB(calculation("parties.dop", {{"Дом", {}, {}, 1500000.0}}));
        const QString out = path("claim.docx");
        CreateClaimInWord(PartiesOf(dm.divisionQ()->row(), variant), PropertyLines(dm, ByFirstPart, "RUB"), {out});
        const QStringList document = testlib::readWithPythonDocx(out);
        QCOMPARE(linesWith(document, "P|Между ").value(0).left(between.size() + 2), "P|" + between);
        QVERIFY(document.contains(claimantLine));
        QCOMPARE(linesWith(document, "P|адрес: г.").value(1), defendantAddress);
        QVERIFY2(!document.join('\n').contains('{'), "every placeholder is replaced");
        QVERIFY(document.join('\n').contains(QStringLiteral("Признать за %1 право").arg(between.mid(6, between.indexOf(" и ") - 6))));
    }

    // The property lines: every item, the price of the basis in general format with the
    // locale's decimal separator, an empty price for NULL, and a line break between lines.
    void claimPropertyList_data()
    {
        QTest::addColumn<int>("price");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("list");
        QTest::newRow("husband's prices, decimal comma")
            << int(ByFirstPart) << "ru_RU"
            << "P|Дом стоимостью 1500000 RUB\\nМашина стоимостью 800000,5 RUB\\nГараж стоимостью  RUB";
        QTest::newRow("wife's prices") << int(BySecondPart) << "en_US"
                                       << "P|Дом стоимостью 1400000 RUB\\nМашина стоимостью 750000 RUB\\nГараж стоимостью 90000.25 RUB";
        QTest::newRow("agreed prices") << int(ByExpert) << "en_US"
                                       << "P|Дом стоимостью  RUB\\nМашина стоимостью 1E+15 RUB\\nГараж стоимостью 0 RUB";
    }

    void claimPropertyList()
    {
        QFETCH(int, price);
        QFETCH(QString, locale);
        QFETCH(QString, list);
        TconDm dm;
        dm.OpenDB(calculation("list.dop", {{"Дом", 1, 2, 1500000.0, 1400000.0, {}},
                                           {"Машина", 2, {}, 800000.5, 750000.0, 1e15},
                                           {"Гараж", {}, {}, {}, 90000.25, 0.0}}));
        const QStringList lines = PropertyLines(dm, price, "RUB", QLocale(locale));
        const QString out = path("list.docx");
        CreateClaimInWord(PartiesOf(dm.divisionQ()->row(), FirstPartWish), lines, {out});
        QCOMPARE(linesWith(testlib::readWithPythonDocx(out), "стоимостью"), QStringList{list});
        QVERIFY(!dm.qExport()->isOpen());
    }

    // Names, addresses and descriptions go in as written: a Word code is text, and a
    // placeholder's text in a description is never filled later. One item stands alone; no
    // items leave the placeholder.
    void claimUserTextIsLiteral()
    {
        const ClaimParties parties{"Смит^l Джон", "Смит Анна", "адрес ^p {defendant}", "адрес 2"};
        const QString out = path("literal.docx");
        CreateClaimInWord(parties, {"Картина «{property-list}» ^& стоимостью 10 RUB"}, {out});
        const QStringList document = testlib::readWithPythonDocx(out);
        QVERIFY(document.contains("P|Истец: Смит^l Джон"));
        QVERIFY(document.contains("P|адрес: адрес ^p {defendant}"));
        QCOMPARE(linesWith(document, "Картина"), QStringList{"P|Картина «{property-list}» ^& стоимостью 10 RUB"});

        CreateClaimInWord(parties, {}, {out});
        QCOMPARE(linesWith(testlib::readWithPythonDocx(out), "{property-list}"), QStringList{"P|{property-list}"});
    }

    // A claim that fails midway (here the declension library is missing, after the placeholders
    // became the claim's own marks) leaves none of those marks behind: what was not filled is
    // the template's placeholder again.
    // The replacements the fake recorded are replayed on the placeholders' text.
    void claimFailingMidwayPutsPlaceholdersBack()
    {
        FakeServer fake;
        fake.registerAs("Word.Application");
        fake.answers.insert("Execute", true);
        const QString library = PadegLibraryPath();
        SetPadegLibraryPath(path("missing/libpadeg.so"));
        const auto restore = qScopeGuard([&] {
            SetPadegLibraryPath(library);
            WordEngine::Register();
        });
        QVERIFY_THROWS_EXCEPTION(SilentAbort, CreateClaimInWord({"Смит Джон", "Смит Анна", "адрес 1", "адрес 2"},
                                                                {"Дом стоимостью 1 RUB"}, {path("x.docx")}));
        QString document = ClaimPlaceholders().join(u' ');
        QString find;
        for (const QString &call : fake.calls) {
            const auto value = [&call] { return call.section(QStringLiteral(" := \""), 1).chopped(1); };
            if (call.startsWith("App.Selection.Find.Text := "))
                find = value();
            else if (call.startsWith("App.Selection.Find.Replacement.Text := "))
                document.replace(find, value());
        }
        QCOMPARE(document, ClaimPlaceholders().join(u' '));
    }

    // A user's text cannot reorder the document around it: bidirectional embeddings,
    // overrides and isolates are dropped, in the claim and in the exported tables.
    void bidirectionalControlsAreDropped()
    {
        const QString rlo = QString(QChar(0x202E)), isolate = QString(QChar(0x2067));
        const QString out = path("bidi.docx");
        CreateClaimInWord({"Смит" + rlo + " Джон", "Смит Анна", "адрес", "адрес"}, {"Дом" + rlo + " стоимостью 100 RUB"}, {out});
        const QStringList claim = testlib::readWithPythonDocx(out);
        QCOMPARE(linesWith(claim, "стоимостью 100"), QStringList{"P|Дом стоимостью 100 RUB"});
        QVERIFY(claim.contains("P|Истец: Смит Джон"));
        ExportTableToWord({{"Наименование" + isolate}, {{"Дом" + rlo + " 100 RUB"}}}, {out});
        QCOMPARE(testlib::readWithPythonDocx(out), (QStringList{"R|Наименование", "R|Дом 100 RUB", "P|"}));
    }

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

    // A missing template is reported with its path before any office is asked for anything.
    void missingTemplateStartsNoOffice()
    {
        FakeServer fake;
        fake.registerAs("Word.Application");
        QDir::setCurrent(m_dir.path());
        QString message;
        try {
            CreateClaimInWord({}, {"Дом стоимостью 1 RUB"}, {path("x.docx")});
        } catch (const DolmiraError &e) {
            message = e.message();
        }
        QDir::setCurrent(DOLMIRA_SOURCE_DIR "/resources");
        WordEngine::Register();
        QCOMPARE(message, QStringLiteral("Шаблон иска не найден: «%1/tpl/isk.dot».").arg(m_dir.path()));
        QVERIFY(fake.calls.isEmpty());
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
        TMainFrm window;
        TconDm dm;
        window.setDataModule(&dm);
        window.OpenCalculation(file);
        window.rgDesire->setItemIndex(SecondPartWish);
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

    // Two hundred items through the command line, with its arguments checked.
    void commandLine()
    {
        const QString file = calculation("cli.dop", {});
        QStringList values;
        for (int i = 0; i < 200; ++i)
            values << QStringLiteral("('id%1', 'Предмет %1', %2, NULL, %3, NULL, NULL)").arg(i).arg(i % 2 ? "1" : "2").arg(i * 10);
        testlib::execSql(file, {"INSERT INTO property VALUES " + values.join(", ")});
        const auto run = [](const QStringList &arguments, int expected, const QString &folder = DOLMIRA_SOURCE_DIR "/resources") {
            QProcess dolmira;
            dolmira.setWorkingDirectory(folder);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove("DISPLAY");
            environment.remove("QT_QPA_PLATFORM");
            dolmira.setProcessEnvironment(environment);
            dolmira.start(QCoreApplication::applicationDirPath() + "/dolmira", arguments);
            if (!dolmira.waitForFinished(120000))
                return QString("<timeout>");
            const QString err = QString::fromUtf8(dolmira.readAllStandardError());
            if (dolmira.exitCode() != expected)
                return QStringLiteral("<exit %1> %2").arg(dolmira.exitCode()).arg(err);
            return err + QString::fromUtf8(dolmira.readAllStandardOutput());
        };
        QVERIFY(run({"--help"}, 0).contains("--export-division CASE.dop"));
        QVERIFY(run({"--claim", file}, 2).contains("-o OUT"));
        QVERIFY(run({"--claim", file, "-o", path("a.docx"), "--variant", "both"}, 2).contains("husband|wife"));
        QVERIFY(run({"--claim", file, "-o", path("a.odt"), "--suite", "word"}, 2).contains(".docx"));
        QVERIFY(run({"--claim", path("none.dop"), "-o", path("a.docx"), "--suite", "word"}, 1).contains("none.dop"));
        QVERIFY(run({"--export-division", path("division.docx"), "-o", path("b.docx"), "--suite", "word"}, 1).startsWith("dolmira: "));

        QCOMPARE(run({"--export-division", file, "-o", path("cli.docx"), "--suite", "word", "--price", "husband"}, 0), QString());
        const QStringList document = testlib::readWithPythonDocx(path("cli.docx"));
        // Every item in its spouse's table, and again in the third: the wife's wish is unset.
        QCOMPARE(document.filter(QRegularExpression("^R\\|Предмет")).size(), 400);
        QCOMPARE(run({"--claim", file, "-o", path("cli claim.docx"), "--suite", "word", "--variant", "wife"}, 0), QString());
        const QStringList claim = testlib::readWithPythonDocx(path("cli claim.docx"));
        QVERIFY(claim.contains("P|Истец: Иванова Мария Петровна"));
        QCOMPARE(linesWith(claim, "Предмет 199 стоимостью 1990 RUB").size(), 1);

        // Run where no language files are: the division is made with the built-in texts and
        // a warning; the claim fails naming the template it cannot find.
        const QString bare = path("bare");
        QVERIFY(QDir().mkpath(bare));
        Settings.Language = "Русский";
        SaveIniSettings();
        const QString warned = run({"--export-division", file, "-o", path("bare.docx"), "--suite", "word"}, 0, bare);
        Settings.Language.clear();
        SaveIniSettings();
        QVERIFY2(warned.startsWith("dolmira: The language file") && warned.count('\n') == 1, qPrintable(warned));
        QCOMPARE(testlib::readWithPythonDocx(path("bare.docx")).filter(QRegularExpression("^R\\|Предмет")).size(), 400);
        QVERIFY(run({"--claim", file, "-o", path("bare claim.docx"), "--suite", "word"}, 1, bare).contains("isk.dot"));
    }
};

DOLMIRA_TEST_MAIN(TestDocuments)
#include "tst_documents.moc"
