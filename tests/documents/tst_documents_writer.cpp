#include "config/uConfig.h"
#include "config/uErrors.h"
#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uBoard.h"
#include "documents/uClaim.h"
#include "documents/uDivisionExport.h"
#include "documents/hostilecharacters.h"
#include "documents/realcase.h"
#include "office/uAutomation.h"
#include "office/uOpenOffice.h"
#include "office/uUnoServer.h"
#include "office/uWordEngine.h"
#include "testlib/board.h"
#include "testlib/calculation.h"
#include "testlib/files.h"
#include "testlib/fullfilesystem.h"
#include "testlib/headlessoffice.h"
#include "testlib/processes.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

// The documents through a real LibreOffice that the test starts itself, read back through UNO
// from what was stored.
class TestDocumentsWriter : public QObject {
    Q_OBJECT

private:
    HeadlessOffice m_office;
    QTemporaryDir m_dir;
    QString m_oldCurrent;
    // Keeps a frame open: storing a document to a file closes it, and closing the last
    // frame would end the office.
    TOOWriter m_anchor;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A stored document, opened hidden and read-only; closed when the guard goes.
    struct Opened {
        TOOWriter writer;
        explicit Opened(const QString &file)
        {
            writer.SetConnect(true);
            writer.OpenDocument(file, {oomHidden, oomReadOnly}, ommNever);
        }
        ~Opened()
        {
            try {
                writer.CloseDocument();
            } catch (const DolmiraError &) {
            }
        }
        QString text()
        {
            TOOModelCursor &cursor = writer.ModelCursor();
            cursor.GotoStart(false);
            cursor.GotoEnd(true);
            return cursor.Text();
        }
    };

    // How many documents the office has open.
    static int openDocuments()
    {
        const OleObject desktop =
            CreateOleObject("com.sun.star.ServiceManager").call("CreateInstance", {"com.sun.star.frame.Desktop"}).toObject();
        const OleObject components = desktop.call("GetComponents").toObject().call("CreateEnumeration").toObject();
        int count = 0;
        for (; components.call("HasMoreElements").toBool(); ++count)
            components.call("NextElement");
        return count;
    }

    // Whether the office that the run with this process id started has a document open: asked
    // through the run's own pipe, which the office makes in /tmp once it listens.
    static bool runHasDocument(qint64 run)
    {
        const QStringList sockets =
            QDir("/tmp").entryList({QStringLiteral("OSL_PIPE_*_dolmira%1_*").arg(run)}, QDir::System | QDir::Hidden);
        if (sockets.isEmpty())
            return false;
        const QString name = sockets.first().section(u'_', 3);
        const QByteArray saved = qgetenv(UnoServer::ConnectionVariable);
        const auto restore = qScopeGuard([&] { qputenv(UnoServer::ConnectionVariable, saved); });
        qputenv(UnoServer::ConnectionVariable, QStringLiteral("pipe,name=%1;urp").arg(name).toUtf8());
        try {
            return openDocuments() > 0;
        } catch (const DolmiraError &) {
            return false;
        }
    }

    // The processes naming the run's pipe, once those still ending have had time to end.
    static QList<qint64> gone(const QString &pipe)
    {
        QDeadlineTimer deadline(30000);
        while (!testlib::processesNaming(pipe).isEmpty() && !deadline.hasExpired())
            QTest::qWait(100);
        return testlib::processesNaming(pipe);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_office.start(), qPrintable(m_office.error));
        m_oldCurrent = QDir::currentPath();
        QDir::setCurrent(DOLMIRA_SOURCE_DIR "/resources");
        m_anchor.SetConnect(true);
        m_anchor.OpenDocument({}, {oomHidden}, ommNever);
    }

    void cleanupTestCase()
    {
        QDir::setCurrent(m_oldCurrent);
        m_office.stop();
    }

    // A new untitled document made from the template, filled and stored; the template file
    // itself is never bound, so a second claim fills a fresh copy again.
    void claim()
    {
        const ClaimParties parties{"Иванов Иван Иванович", "Иванова Мария Петровна", "г. Москва, ул. Ленина, д. 1",
                                   "г. Тверь, ул. Мира, д. 5"};
        const QStringList lines{"Дом стоимостью 1500000 RUB", "Машина «{claimant}» стоимостью 800000,5 RUB",
                                "Гараж стоимостью  RUB"};
        for (const QString &name : QStringList{"иск 1.odt", "иск 2.doc"}) {
            CreateClaimInWriter(parties, lines, {path(name)});
            Opened stored(path(name));
            const QString text = stored.text();
            QVERIFY(text.contains("Истец: Иванов Иван Иванович"));
            QVERIFY(text.contains("Ответчик: Иванова Мария Петровна"));
            QVERIFY(text.contains("Между Ивановым Иваном Ивановичем и Ивановой Марией Петровной"));
            QVERIFY(text.contains("Признать за Ивановой Марией Петровной право"));
            QVERIFY(text.contains("адрес: г. Тверь, ул. Мира, д. 5"));
            // Each property on a line of its own, no stray character between them.
            QVERIFY2(text.contains("Дом стоимостью 1500000 RUB\nМашина «{claimant}» стоимостью 800000,5 RUB\n"
                                   "Гараж стоимостью  RUB"),
                     qPrintable(text));
            QVERIFY(!text.contains('\r'));
            QVERIFY(!text.contains("{property-list}"));
            // A paragraph a line, so that the office lays out a long list in proportion to it.
            QVERIFY(stored.writer.FindFirst("Машина", {}));
            TOOModelCursor &cursor = stored.writer.ModelCursor();
            cursor.GotoStartOfParagraph(false);
            cursor.GotoEndOfParagraph(true);
            QCOMPARE(cursor.Text(), QString("Машина «{claimant}» стоимостью 800000,5 RUB"));
        }
        QCOMPARE(QFileInfo(DOLMIRA_SOURCE_DIR "/resources/tpl/isk.dot").isFile(), true);
    }

    // Every field of a case with every detail, read back from what Writer stored: the wife
    // claims and pays the compensation.
    void claimWithEveryDetail()
    {
        const QString file = path("full.dop");
        testlib::makeCalculation(file,
                                 {{"Квартира", 1, 2, {}, {}, 5100000.0},
                                  {"Автомобиль", 2, 1, {}, {}, 780000.0},
                                  {"Гараж", 1, 1, {}, {}, 290000.0}},
                                 "Иванов Иван Иванович", "Иванова Мария Петровна");
        testlib::execSql(file, {"UPDATE division SET FirstAddress = 'г. Москва', SecondAddress = 'г. Тверь'"});
        // The claim value's basis chosen and the day the claimant learned of the violation a
        // year ago: nothing to warn of.
        QMap<QString, QString> details = testlib::fullCaseDetails();
        details.insert("ClaimValueBasis", "share");
        details.insert("ViolationDate", QDate::currentDate().addYears(-1).toString(Qt::ISODate));
        testlib::writeCaseDetails(file, details);
        testlib::ShownBoard shown(file, DivisionVariant::SecondPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        const ClaimCase claim = ClaimCaseOf(shown.board, shown.dm.readCaseDetails(), "RUB");
        QCOMPARE(ClaimWarnings(claim), QStringList());
        CreateClaimInWriter(claim, {path("полный иск.odt")});

        Opened stored(path("полный иск.odt"));
        const QString text = stored.text();
        const auto nbsp = [](QString line) { return line.replace(u'~', QChar(0x00A0)); };
        QVERIFY2(!text.contains('{'), qPrintable(text));
        // No blank is left but the lines for the representative's signature.
        QVERIFY2(!QString(text).remove("____________________ / Сидорова Анна Петровна /").contains("__"),
                 qPrintable(text));
        for (const QString &line : {QString("В Хорошёвский районный суд г. Москвы"), QString("Истец: Иванова Мария Петровна"),
                                    QString("дата рождения: 01.07.1987"), QString("идентификатор: СНИЛС 123-456-789 01"),
                                    QString("эл. почта: maria@example.ru \n\nПредставитель истца: Сидорова Анна Петровна"),
                                    QString("Ответчик: Иванов Иван Иванович\nдата рождения: 12.03.1985"),
                                    nbsp("Цена иска: 3~085~000,00~руб."), nbsp("Государственная пошлина: 45~595~руб."),
                                    QString("Брак между сторонами расторгнут 05.11.2024"),
                                    QString("Признать за Ивановой Марией Петровной право собственности на следующее имущество:"),
                                    nbsp("– Автомобиль~— 780~000,00~руб.;\n– Гараж~— 290~000,00~руб."),
                                    nbsp("4. Взыскать с~Ивановой Марии Петровны в пользу Иванова Ивана Ивановича денежную"),
                                    nbsp("2~015~000,00~руб.\n5. Взыскать с ответчика в пользу истца расходы")})
            QVERIFY2(text.contains(line), qPrintable(line + "\n---\n" + text));
        TOOTable &table = stored.writer.Tables().GetTable(0);
        QCOMPARE(table.GetCell(1, 1).AsText(), nbsp("Квартира~— 5~100~000,00~руб."));
        QCOMPARE(table.GetCell(2, 2).AsText(), nbsp("1~070~000,00~руб."));
    }

    // The lawyer's case through Writer, the wife claiming: the identifiers, the debts stated and
    // asked for apart, own property in paragraphs of their own, the calculation's figures and
    // the title documents attached.
    void realCaseClaim()
    {
        testlib::ShownBoard shown(makeRealCase(path("real.dop")), DivisionVariant::SecondPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        CreateClaimInWriter(ClaimCaseOf(shown.board, shown.dm.readCaseDetails(), "RUB"), {path("real.odt")});

        Opened stored(path("real.odt"));
        const QString text = stored.text();
        const auto nbsp = [](QString line) { return line.replace(u'~', QChar(0x00A0)); };
        QVERIFY2(!text.contains('{'), qPrintable(text));
        for (const QString &line :
             {QString("Квартира, кадастровый номер 69:40:0100123:456, стоимостью 6~900~000,00~руб.\nАвтомобиль Kia Rio, "
                      "VIN Z94CB41AAER123456, г/н А123ВС 69, стоимостью 1~200~000,00~руб.\nБрачный договор"),
              QString("права на это имущество не заявляли.\nВ период брака супругами в интересах семьи приняты также "
                      "обязательства"),
              QString("– Квартира, кадастровый номер 69:40:0100123:456~— 6~900~000,00~руб.\nПризнать за Ивановым"),
              QString("\n4. Признать общими долгами супругов следующие обязательства"),
              QString("оставив их исполнение:\nза Ивановой Марией Петровной:\n– Ипотечный кредит на квартиру, кредитный "
                      "договор №~90123456 от 15.03.2016, кредитор ПАО Сбербанк~— сумма долга 3~000~000,00~руб.;\n"
                      "за Ивановым Иваном Ивановичем:\n– Кредит на автомобиль"),
              QString("400~000,00~руб.\n5. Взыскать с~Ивановой Марии Петровны"),
              QString("4. Выписка из ЕГРН от 10.01.2026 (копия).\n5. Кредитный договор №~90123456 от 15.03.2016 (копия).")}) {
            QVERIFY2(text.contains(nbsp(line)), qPrintable(line + "\n---\n" + text));
        }
        // Own property stands in a paragraph of its own.
        QVERIFY(stored.writer.FindFirst("Дача, кадастровый", {}));
        TOOModelCursor &cursor = stored.writer.ModelCursor();
        cursor.GotoStartOfParagraph(false);
        cursor.GotoEndOfParagraph(true);
        QCOMPARE(cursor.Text(), nbsp("– Дача, кадастровый номер 69:10:0200300:77~— собственность Ивановой Марии Петровны "
                                     "(получена по наследству после смерти отца; дата приобретения 12.05.2019; "
                                     "свидетельство о праве на наследство по закону от 12.05.2019);"));
        TOOTable &table = stored.writer.Tables().GetTable(0);
        QCOMPARE(table.GetCell(1, 0).AsText(), QString("Передаваемое имущество и общие долги"));
        QCOMPARE(table.GetCell(2, 1).AsText(),
                 nbsp("имущество:\n6~900~000,00~руб.\nдолги:\n3~000~000,00~руб.\nза вычетом долгов:\n3~900~000,00~руб."));
        // The totals' row has its captions' cell over two columns.
        QCOMPARE(table.GetCell(1, 3).AsText(), nbsp("8~100~000,00~руб.\n3~400~000,00~руб.\n4~700~000,00~руб."));
    }

    // What Writer stores carries the claim's own properties: the template's title, subject and
    // author, and the date it was made, not the template's.
    void claimProperties_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("odt") << "свойства.odt";
        QTest::newRow("doc") << "свойства.doc";
        QTest::newRow("pdf") << "свойства.pdf";
    }

    void claimProperties()
    {
        QFETCH(QString, name);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        CreateClaimInWriter(ClaimParties{"Иванов Иван Иванович", "Иванова Мария Петровна", "г. Москва", "г. Тверь"},
                            {"Дом стоимостью 1500000 RUB"}, {path(name)});
        QString title, subject, author;
        QDateTime created;
        if (name.endsWith(".pdf")) {
            QProcess info;
            info.start("pdfinfo", {"-isodates", path(name)});
            QVERIFY(info.waitForFinished(30000));
            for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
                const QString value = line.section(':', 1).trimmed();
                if (line.startsWith("Title:"))
                    title = value;
                else if (line.startsWith("Subject:"))
                    subject = value;
                else if (line.startsWith("Author:"))
                    author = value;
                else if (line.startsWith("CreationDate:"))
                    created = QDateTime::fromString(value, Qt::ISODate);
            }
        } else {
            // The document's own properties, as Writer read them from the stored file.
            struct Reader : TOOWriter {
                using TOOWriter::FDocument;
            } reader;
            reader.SetConnect(true);
            reader.OpenDocument(path(name), {oomHidden, oomReadOnly}, ommNever);
            const auto close = qScopeGuard([&reader] { reader.CloseDocument(); });
            const OleObject properties = reader.FDocument.call("getDocumentProperties", {}).toObject();
            title = properties.get("Title").toString();
            subject = properties.get("Subject").toString();
            author = properties.get("Author").toString();
            const OleObject date = properties.get("CreationDate").toObject();
            created = QDateTime(QDate(date.get("Year").toInt(), date.get("Month").toInt(), date.get("Day").toInt()),
                                QTime(date.get("Hours").toInt(), date.get("Minutes").toInt(), date.get("Seconds").toInt()));
        }
        QCOMPARE(title, QString("Исковое заявление о разделе совместно нажитого имущества супругов"));
        QCOMPARE(subject, QString("Раздел совместно нажитого имущества супругов"));
        QCOMPARE(author, QString("Dolmira"));
        QVERIFY2(created >= before && created <= QDateTime::currentDateTime().addSecs(1), qPrintable(created.toString()));
    }

    // Placeholders side by side are each filled, whatever letter the first value ends in
    // (Writer fills whole words only).
    void placeholdersSideBySide()
    {
        const QString folder = path("own");
        QVERIFY(QDir().mkpath(folder + "/lang") && QDir().mkpath(folder + "/tpl"));
        QProcess python;
        python.start("/usr/bin/python3", {"-c",
                                          "import sys\nfrom docx import Document\nd = Document()\n"
                                          "d.add_paragraph('{claimant}{defendant}, {claimant-adr}.')\nd.save(sys.argv[1])\n",
                                          folder + "/tpl/isk.dot"});
        QVERIFY(python.waitForFinished(60000) && python.exitCode() == 0);
        QDir::setCurrent(folder);
        const auto back = qScopeGuard([] { QDir::setCurrent(DOLMIRA_SOURCE_DIR "/resources"); });
        CreateClaimInWriter({"Иванов Иван", "Иванова Мария", "г. Тверь", "г. Москва"}, {"Дом стоимостью 1 RUB"},
                            {path("рядом.odt")});
        Opened stored(path("рядом.odt"));
        QCOMPARE(stored.text().trimmed(), QString("Иванов ИванИванова Мария, г. Тверь."));
    }

    void divisionExport()
    {
        const QList<DivisionSection> sections{
            {"Супруг: Иванов Иван Иванович", {{"Наименование", "Стоимость"}, {{"Дом", "1 500 000,00"}, {"Машина", "800 000,50"}}}},
            {"Супруга: ", {{"Наименование ", "Стоимость"}, {}}},
            {"Нераспределенное имущество", {{"Наименование", "Стоимость"}, {{"Гараж", ""}}}}};
        int lastDone = 0, lastTotal = 0;
        ExportDivisionToWriter(sections, {path("раздел.odt")}, [&](int done, int total) {
            lastDone = done;
            lastTotal = total;
        });
        QCOMPARE(lastDone, lastTotal);
        QCOMPARE(lastTotal, 12); // cells: 3 rows, 1 row and 2 rows of two columns
        Opened stored(path("раздел.odt"));
        TOOTables &tables = stored.writer.Tables();
        QCOMPARE(tables.Count(), 3);
        QCOMPARE(tables.GetTable(0).Rows().Count(), 3);
        QCOMPARE(tables.GetTable(0).GetCell(1, 2).AsText(), QString("800 000,50"));
        QCOMPARE(tables.GetTable(1).Rows().Count(), 1);
        QCOMPARE(tables.GetTable(1).GetCell(0, 0).AsText(), QString("Наименование "));
        QCOMPARE(tables.GetTable(2).GetCell(0, 1).AsText(), QString("Гараж"));
        QVERIFY(stored.text().startsWith("Супруг: Иванов Иван Иванович\n"));
    }

    // A long section is made of tables that follow each other without a paragraph between,
    // the captions heading the first, every row in order.
    void longSectionContinues()
    {
        DocumentTable table{{"Наименование", "Стоимость"}, {}};
        for (int i = 0; i < 1201; ++i)
            table.rows << QStringList{QString::number(i), QString()};
        ExportDivisionToWriter({{"Раздел", table}}, {path("long section.odt")});
        Opened stored(path("long section.odt"));
        TOOTables &tables = stored.writer.Tables();
        QCOMPARE(tables.Count(), 3);
        QStringList cells;
        int rows = 0;
        for (int k = 0; k < 3; ++k) {
            TOOTable &part = tables.GetTable(k);
            rows += part.Rows().Count();
            cells << part.GetCell(0, 0).AsText() << part.GetCell(0, part.Rows().Count() - 1).AsText();
        }
        QCOMPARE(rows, 1202);
        QCOMPARE(cells, (QStringList{"Наименование", "498", "499", "998", "999", "1200"}));
        // Nothing stands between the tables: the text is the title and the cells alone.
        QVERIFY(stored.text().startsWith("Раздел\nНаименование\nСтоимость\n0\n\n1\n"));
        QVERIFY(stored.text().contains("\n498\n\n499\n"));
    }

    // Characters no document can hold, line breaks and bidirectional controls, in the cells of
    // the export and in the claim's lines and names: the office stores what DocumentText makes
    // of them, as the Word engine does (a bell once ended the office in a claim).
    void hostileCharacters()
    {
        DocumentTable table{{"Наименование"}, {}};
        QStringList lines;
        for (const HostileCharacter &c : HostileCharacters()) {
            table.rows << QStringList{c.text};
            lines << QString("строка %1: ").arg(lines.size()) + c.text;
        }
        ExportDivisionToWriter({{"Раздел" + QString(QChar(0x0007)), table}}, {path("hostile.odt")});
        {
            Opened stored(path("hostile.odt"));
            QVERIFY(stored.text().startsWith("Раздел\n"));
            TOOTable &cells = stored.writer.Tables().GetTable(0);
            for (qsizetype r = 0; r < HostileCharacters().size(); ++r)
                QCOMPARE(cells.GetCell(0, int(r) + 1).AsText(), HostileCharacters()[r].shown);
        }
        CreateClaimInWriter({"Смит" + QString(QChar(0x0007)) + " Джон", "Смит Анна", "адрес", "адрес"}, lines,
                            {path("hostile claim.odt")});
        Opened stored(path("hostile claim.odt"));
        const QString text = stored.text();
        QVERIFY2(text.contains("Истец: Смит Джон\n"), qPrintable(text));
        for (qsizetype i = 0; i < HostileCharacters().size(); ++i)
            // The claim writes a no-break space after «№», as court papers do.
            QVERIFY2(text.contains(QString("строка %1: ").arg(i) + QString(HostileCharacters()[i].shown).replace("№ ", "№\u00A0") + u'\n'),
                     HostileCharacters()[i].name);
    }

    // An office that cannot show windows (here: no display) is not asked to show the
    // document: it is written as .odt into the folder of shown documents and opened with
    // the default application, and the user is told why. The claim and the export alike.
    void withoutWindowsTheDocumentIsWritten()
    {
        const QByteArray oldDisplay = qgetenv("DISPLAY"), oldWayland = qgetenv("WAYLAND_DISPLAY");
        QTemporaryDir shown;
        QStringList opened;
        WordEngine::setOutputFolder(shown.path());
        WordEngine::setOpener([&opened](const QString &file) {
            opened << file;
            return true;
        });
        const auto restore = qScopeGuard([&] {
            qputenv("DISPLAY", oldDisplay);
            qputenv("WAYLAND_DISPLAY", oldWayland);
            WordEngine::setOutputFolder({});
            WordEngine::setOpener([](const QString &) { return false; });
        });
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        QVERIFY(!WriterShowsWindows());
        const int before = openDocuments();
        // The message and the file of the DocumentNotShown that making a document ends in.
        const auto written = [](const std::function<void()> &make) -> std::pair<QString, QString> {
            try {
                make();
            } catch (const DocumentNotShown &e) {
                return {e.message(), e.path()};
            }
            return {};
        };
        const auto told = [](const QString &file) {
            return Text("sMsgWriterNoWindows") + "\n\n" + Text("sMsgDocumentOpened").arg(QDir::toNativeSeparators(file));
        };
        const auto [exportMessage, exported] = written([] {
            ExportDivisionToWriter({{"Супруг: Иванов", {{"Наименование"}, {{"Дом"}}}}});
        });
        QCOMPARE(exportMessage, told(exported));
        QVERIFY(exported.startsWith(shown.path() + "/Dolmira "));
        QVERIFY(exported.endsWith(".odt"));
        QCOMPARE(opened, QStringList{exported});
        {
            Opened stored(exported);
            QCOMPARE(stored.writer.Tables().GetTable(0).GetCell(0, 1).AsText(), QString("Дом"));
        }
        const auto [claimMessage, claimed] = written([] {
            CreateClaimInWriter(ClaimParties{"Иванов Иван Иванович", "Иванова Мария Петровна", "адрес", "адрес"},
                                QStringList{"Дом стоимостью 1 RUB"});
        });
        QCOMPARE(claimMessage, told(claimed));
        QVERIFY(claimed.endsWith(".odt"));
        QVERIFY(claimed != exported);
        QCOMPARE(opened, (QStringList{exported, claimed}));
        QVERIFY(Opened(claimed).text().contains("Дом стоимостью 1 RUB"));
        // Nothing is left open in the office.
        QCOMPARE(openDocuments(), before);
    }

    // The command line through Writer: .pdf, .odt and .doc by the output's extension.
    void commandLine()
    {
        const QString file = path("cli.dop");
        testlib::makeCalculation(file, {{"Дом", 1, 2, 1500.5, 1400.0, {}}, {"Машина", 2, {}, 800.0, {}, {}}},
                                 "Иванов Иван Иванович", "Иванова Мария Петровна");
        const auto run = [](const QStringList &arguments) {
            QProcess dolmira;
            dolmira.setWorkingDirectory(DOLMIRA_SOURCE_DIR "/resources");
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove("DISPLAY");
            environment.insert("LC_ALL", "ru_RU.UTF-8");
            dolmira.setProcessEnvironment(environment);
            dolmira.start(QCoreApplication::applicationDirPath() + "/dolmira", arguments);
            if (!dolmira.waitForFinished(120000)) {
                dolmira.kill();
                dolmira.waitForFinished(5000);
                return QStringLiteral("<timeout> ") + QString::fromUtf8(dolmira.readAllStandardError());
            }
            return dolmira.exitStatus() == QProcess::NormalExit && dolmira.exitCode() == 0
                       ? QString()
                       : QString::fromUtf8(dolmira.readAllStandardError());
        };
        QCOMPARE(run({"--export-division", file, "-o", path("cli.pdf"), "--suite", "writer", "--variant", "wife"}), QString());
        QFile pdf(path("cli.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
        QCOMPARE(run({"--export-division", file, "-o", path("cli.odt"), "--suite", "writer", "--price", "wife"}), QString());
        {
            Opened stored(path("cli.odt"));
            QCOMPARE(stored.writer.Tables().GetTable(0).GetCell(1, 1).AsText(), GridNumberText(1400, QLocale("ru_RU")));
            QCOMPARE(stored.writer.Tables().GetTable(1).GetCell(1, 1).AsText(), QString());
        }
        QCOMPARE(run({"--claim", file, "-o", path("cli.doc"), "--suite", "writer", "--price", "husband"}), QString());
        Opened stored(path("cli.doc"));
        // The shipped template lists the property in court format.
        QVERIFY(stored.text().contains(QString("Дом стоимостью 1~500,50~USD\nМашина стоимостью 800,00~USD")
                                           .replace(u'~', QChar(0x00A0))));
        QVERIFY(!run({"--claim", file, "-o", path("cli.docx"), "--suite", "writer"}).isEmpty());
    }

    // What the office stores goes through the same safe publishing as our Word documents:
    // the calculation is never the output, a missing folder is not made, and a full disk
    // leaves no file (nor the office's hidden one) and says so in plain words.
    void outputPath_data()
    {
        QTest::addColumn<QString>("output"); // in the row's folder; "=" is the calculation itself
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("the calculation itself") << "=" << false << 2 << "is the calculation «";
        QTest::newRow("a missing folder") << "missing/claim.odt" << false << 1 << "claim.odt»: the folder does not exist";
        QTest::newRow("a full file system") << "full/claim.odt" << true << 1 << "claim.odt»: no space left on device\n";
        // Replaced by the document, with the mode it had; nothing else is left beside it.
        QTest::newRow("a read-only file") << "old.odt" << false << 0 << "";
    }

    void outputPath()
    {
        QFETCH(QString, output);
        QFETCH(bool, fullDisk);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString folder = path("output/") + QTest::currentDataTag();
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + (output == "=" ? "/calc.odt" : "/case.dop");
        testlib::makeCalculation(file, {{"Дом", 1, 2, 1500.5, 1400.0, {}}}, "Иванов Иван Иванович", "Иванова Мария Петровна");
        output = output == "=" ? file : folder + '/' + output;
        std::unique_ptr<testlib::FullFileSystem> full;
        if (fullDisk) {
            full = std::make_unique<testlib::FullFileSystem>(folder + "/full");
            if (!full->mounted())
                QSKIP(qPrintable(full->error));
        }
        if (exitCode == 0) {
            QFile old(output);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older document");
            old.close();
            QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        const QByteArray hash = testlib::fileHash(file);
        const QStringList before = testlib::listing(folder);

        QProcess dolmira;
        dolmira.setWorkingDirectory(DOLMIRA_SOURCE_DIR "/resources");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        dolmira.setProcessEnvironment(environment);
        dolmira.start(QCoreApplication::applicationDirPath() + "/dolmira", {"--claim", file, "-o", output, "--suite", "writer"});
        QVERIFY(dolmira.waitForFinished(120000));
        const QString err = QString::fromUtf8(dolmira.readAllStandardError());
        QVERIFY2(dolmira.exitStatus() == QProcess::NormalExit && dolmira.exitCode() == exitCode, qPrintable(err));
        QVERIFY2(err.contains(message), qPrintable(err));
        QCOMPARE(testlib::fileHash(file), hash);
        QCOMPARE(testlib::listing(folder), before);
        QCOMPARE(openDocuments(), 1); // the anchor alone: a document that failed is closed
        if (exitCode == 0) {
            struct stat written {};
            QVERIFY(::stat(QFile::encodeName(output).constData(), &written) == 0);
            QCOMPARE(written.st_mode & 07777, 0444u);
            Opened stored(output);
            QVERIFY(stored.text().contains("Истец: Иванов Иван Иванович"));
        }
    }

    // A run that starts its own office ends it again however the run ends: done, a signal to
    // the program mid-export, or the office stopping under it. Every process started for the
    // run names the run's pipe, and none is left after it.
    void officeEndsWithTheRun_data()
    {
        QTest::addColumn<int>("signal");      // sent to the program once the export runs, or 0
        QTest::addColumn<bool>("killOffice"); // the office is killed instead
        QTest::addColumn<int>("exitCode");    // -1: ended by the signal
        QTest::addColumn<QString>("message");
        QTest::newRow("SIGTERM") << int(SIGTERM) << false << -1 << QString();
        QTest::newRow("SIGHUP") << int(SIGHUP) << false << -1 << QString();
        QTest::newRow("the office killed") << 0 << true << 1 << "dolmira: LibreOffice stopped while the document was being made.";
    }

    void officeEndsWithTheRun()
    {
        QFETCH(int, signal);
        QFETCH(bool, killOffice);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString file = path("long.dop");
        if (!QFile::exists(file)) {
            testlib::makeCalculation(file, {}, "Иванов Иван Иванович", "Иванова Мария Петровна");
            // Large enough that the run is still filling its document when the test acts, however
            // fast the export has become (10,000 rows take about three seconds).
            QStringList rows{"BEGIN"};
            for (int i = 0; i < 60000; ++i)
                rows << QStringLiteral("INSERT INTO property VALUES ('id%1', 'Предмет %1', %2, NULL, %1, NULL, NULL)").arg(i).arg(1 + i % 2);
            rows << "COMMIT";
            testlib::execSql(file, rows);
        }
        QTemporaryDir home;
        QProcess dolmira;
        dolmira.setWorkingDirectory(DOLMIRA_SOURCE_DIR "/resources");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove(UnoServer::ConnectionVariable); // the run starts an office itself
        environment.insert("HOME", home.path());
        dolmira.setProcessEnvironment(environment);
        dolmira.start(QCoreApplication::applicationDirPath() + "/dolmira",
                      {"--export-division", file, "-o", path("long.odt"), "--suite", "writer"});
        QVERIFY(dolmira.waitForStarted());
        const QString pipe = QStringLiteral("name=dolmira%1_").arg(dolmira.processId());
        const auto guard = qScopeGuard([&] {
            for (qint64 pid : testlib::processesNaming(pipe))
                ::kill(pid_t(pid), SIGKILL);
        });
        // Once the office listens on the run's pipe, the test asks it too, until the run has
        // its document open and is filling it.
        QDeadlineTimer up(120000);
        while (!runHasDocument(dolmira.processId()) && dolmira.state() == QProcess::Running && !up.hasExpired())
            QTest::qWait(200);
        QVERIFY2(runHasDocument(dolmira.processId()), "the run starts an office and opens its document");
        QCOMPARE(dolmira.state(), QProcess::Running);
        if (killOffice)
            for (qint64 pid : testlib::processesNaming(pipe))
                ::kill(pid_t(pid), SIGKILL);
        else
            ::kill(pid_t(dolmira.processId()), signal);
        QVERIFY(dolmira.waitForFinished(60000));
        if (exitCode < 0) {
            QCOMPARE(dolmira.exitStatus(), QProcess::CrashExit);
        } else {
            QCOMPARE(dolmira.exitCode(), exitCode);
            QCOMPARE(QString::fromUtf8(dolmira.readAllStandardError()).section(u'\n', 0, 0), message);
        }
        QCOMPARE(gone(pipe), QList<qint64>());
        QVERIFY(!QFile::exists(path("long.odt")));
    }

    // The claim through Writer for a user who is not root, in an office that user starts with a
    // fresh profile: the template is only read, so write access to it is never asked for.
    void claimAsOrdinaryUser()
    {
        if (::geteuid() != 0)
            QSKIP("the suite runs as an ordinary user already: the claim tests above are that case");
        if (QStandardPaths::findExecutable("setpriv").isEmpty())
            QSKIP("setpriv is not installed: cannot switch to an ordinary user here");
        // A copy of the program with its data, where that user can reach it wherever the build
        // tree is.
        QTemporaryDir root;
        const QString prefix = root.path();
        QVERIFY(QDir().mkpath(prefix + "/bin") && QDir().mkpath(prefix + "/share/dolmira/tpl") && QDir().mkpath(prefix + "/work"));
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/dolmira", prefix + "/bin/dolmira"));
        QVERIFY(testlib::copyTree(QCoreApplication::applicationDirPath() + "/../lib", prefix + "/lib"));
        QVERIFY(testlib::copyTree(DOLMIRA_SOURCE_DIR "/resources/lang", prefix + "/share/dolmira/lang"));
        QVERIFY(QFile::copy(DOLMIRA_SOURCE_DIR "/resources/tpl/isk.dot", prefix + "/share/dolmira/tpl/isk.dot"));
        const QString file = prefix + "/work/case.dop";
        testlib::makeCalculation(file, {{"Дом", 1, 2, 1500.5, 1400.0, {}}}, "Иванов Иван Иванович", "Иванова Мария Петровна");
        const uid_t nobody = 65534;
        QVERIFY(QProcess::execute("chmod", {"-R", "a+rX", prefix}) == 0);
        QVERIFY(QProcess::execute("chown", {"-R", QString::number(nobody), prefix + "/work"}) == 0);
        QVERIFY(QProcess::execute("chmod", {"0444", file}) == 0);

        QProcess dolmira;
        dolmira.setWorkingDirectory(prefix + "/work");
        QProcessEnvironment environment;
        environment.insert("HOME", prefix + "/work");
        environment.insert("PATH", "/usr/bin:/bin");
        environment.insert("LC_ALL", "C.UTF-8");
        // A sanitizer build keeps its options: the leak suppressions name the office's own. The
        // ordinary user reads them from a copy of its own, wherever the tests' folder is.
        for (const char *name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            if (!qEnvironmentVariableIsSet(name))
                continue;
            QStringList options = qEnvironmentVariable(name).split(u':');
            for (QString &option : options) {
                if (!option.startsWith("suppressions="))
                    continue;
                const QString copy = prefix + "/work/" + QString(name).toLower() + ".supp";
                QFile::copy(option.mid(int(qstrlen("suppressions="))), copy);
                QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
                option = "suppressions=" + copy;
            }
            environment.insert(name, options.join(u':'));
        }
        dolmira.setProcessEnvironment(environment);
        dolmira.start("setpriv", {"--reuid", QString::number(nobody), "--regid", QString::number(nobody), "--clear-groups",
                                  prefix + "/bin/dolmira", "--claim", file, "-o", prefix + "/work/claim.odt", "--suite", "writer"});
        QVERIFY(dolmira.waitForStarted());
        // setpriv becomes the program: the office it starts names the same process id.
        const QString pipe = QStringLiteral("name=dolmira%1_").arg(dolmira.processId());
        const auto guard = qScopeGuard([&] {
            dolmira.kill();
            dolmira.waitForFinished(5000);
            for (qint64 pid : testlib::processesNaming(pipe))
                ::kill(pid_t(pid), SIGKILL);
        });
        if (!dolmira.waitForFinished(180000))
            QFAIL("the claim did not finish within three minutes");
        const QString errors = QString::fromUtf8(dolmira.readAllStandardError());
        if (errors.contains("setpriv:"))
            QSKIP(qPrintable("cannot switch to an ordinary user here: " + errors));
        QVERIFY2(dolmira.exitStatus() == QProcess::NormalExit && dolmira.exitCode() == 0, qPrintable(QStringLiteral("status %1, code %2: %3").arg(int(dolmira.exitStatus())).arg(dolmira.exitCode()).arg(errors)));
        QCOMPARE(gone(pipe), QList<qint64>()); // the office it started is gone
        Opened stored(prefix + "/work/claim.odt");
        QVERIFY(stored.text().contains(QString("Дом стоимостью 1~500,50~USD").replace(u'~', QChar(0x00A0))));
        QVERIFY(stored.text().contains("Иванов Иван Иванович"));
    }

    // An office that cannot be reached is a clear message, soon.
    void unreachableOffice()
    {
        const QByteArray saved = qgetenv(UnoServer::ConnectionVariable);
        qputenv(UnoServer::ConnectionVariable, "socket,host=127.0.0.1,port=9;urp");
        const auto restore = qScopeGuard([&] { qputenv(UnoServer::ConnectionVariable, saved); });
        QString message;
        try {
            ExportDivisionToWriter({});
        } catch (const DolmiraError &e) {
            message = e.message();
        }
        // The reason follows the message.
        QCOMPARE(message, QString("Error! Not connected!\nLibreOffice does not answer at socket,host=127.0.0.1,port=9;urp, "
                                  "ProgID: \"com.sun.star.ServiceManager\""));
    }
};

DOLMIRA_TEST_MAIN(TestDocumentsWriter)
#include "tst_documents_writer.moc"
