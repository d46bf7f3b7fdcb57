#include "app/frmMain.h"
#include "app/uCommandLine.h"
#include "config/uConfig.h"
#include "config/uErrors.h"
#include "config/uLocalization.h"
#include "data/uAmount.h"
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "data/uItemCsv.h"
#include "data/uPropertyQuery.h"
#include "dialogs/uGridView.h"
#include "dialogs/uRadioGroup.h"
#include "dialogs/frmPropertyList.h"
#include "documents/uClaim.h"
#include "documents/uDivisionExport.h"
#include "documents/uDivisionReport.h"
#include "documents/uDocumentText.h"
#include "documents/hostilecharacters.h"
#include "documents/uPadeg.h"
#include "office/uWordEngine.h"
#include "testlib/calculation.h"
#include "testlib/fakeserver.h"
#include "testlib/files.h"
#include "testlib/fullfilesystem.h"
#include "testlib/office.h"
#include "testlib/stubprompts.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QUrl>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>
#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

// What the program did: its exit code (-1 when it crashed or hung), its standard error and
// its standard output.
struct Outcome {
    int code = -1;
    QString err, out;
};

// Runs the program as a user does from a terminal where there is no display. `platform` is
// the QT_QPA_PLATFORM it finds (none when empty).
// With `honourFileModes`, a run as root is made without the capabilities that pass over file
// modes (through setpriv, so that they are not given back on exec), as a user would run it.
Outcome runDolmira(const QStringList &arguments, const QString &folder = DOLMIRA_SOURCE_DIR "/resources",
                   const QString &platform = {}, bool honourFileModes = false)
{
    QProcess dolmira;
    dolmira.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        environment.insert("QT_QPA_PLATFORM", platform);
    dolmira.setProcessEnvironment(environment);
    const QString program = QCoreApplication::applicationDirPath() + "/dolmira";
    if (honourFileModes && ::geteuid() == 0)
        dolmira.start("setpriv", QStringList{"--bounding-set=-dac_override,-dac_read_search,-fowner", "--inh-caps=-all", program} +
                                     arguments);
    else
        dolmira.start(program, arguments);
    if (!dolmira.waitForFinished(120000)) {
        dolmira.kill();
        dolmira.waitForFinished();
        return {-1, "<timeout>", {}};
    }
    return {dolmira.exitStatus() == QProcess::NormalExit ? dolmira.exitCode() : -1,
            QString::fromUtf8(dolmira.readAllStandardError()), QString::fromUtf8(dolmira.readAllStandardOutput())};
}

// Another program's connection to a calculation, held open while the document is made.
using Holder = std::shared_ptr<sqlite3>;
Holder holdOpen(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    Holder holder(db, sqlite3_close);
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
    return holder;
}

// Prepares a calculation file in its own folder; returns a connection to hold open, if any.
using CalculationSetup = std::function<Holder(const QString &file)>;
// Prepares the output of a row in `folder`: returns its path, and may name another
// calculation (a copy of the one given) as the input. An empty path skips the row.
using OutputSetup = std::function<QString(const QString &folder, QString &calculation, QString &skip)>;

} // namespace

Q_DECLARE_METATYPE(CalculationSetup)
Q_DECLARE_METATYPE(OutputSetup)
Q_DECLARE_METATYPE(std::function<void()>)

// The documents through our Word engine: the claim, the division export, the property list
// export and the command line, read back with python-docx.
class TestDocuments : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_oldCurrent;
    std::unique_ptr<testlib::FullFileSystem> m_full;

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
        QTest::newRow("husband's wish") << int(DivisionVariant::FirstPartWish)
                                        << "Между Ивановым Иваном Ивановичем и Ивановой Марией Петровной ____________ заключён"
                                        << "P|Истец: Иванов Иван Иванович" << "P|адрес: г. Тверь, ул. Мира, д. 5";
        QTest::newRow("wife's wish") << int(DivisionVariant::SecondPartWish)
                                     << "Между Ивановой Марией Петровной и Ивановым Иваном Ивановичем ____________ заключён"
                                     << "P|Истец: Иванова Мария Петровна" << "P|адрес: г. Москва, ул. Ленина, д. 1";
    }

    void claimParties()
    {
        QFETCH(int, variant);
        QFETCH(QString, between);
        QFETCH(QString, claimantLine);
        QFETCH(QString, defendantAddress);
        TconDm dm;
        TBoard board(dm);
        board.Choose(DivisionVariant(variant), PriceBasis::ByFirstPart);
        QVERIFY(board.Open(calculation("parties.dop", {{"Дом", {}, {}, 1500000.0}}), TBoard::Access::ReadOnly));
        const QString out = path("claim.docx");
        CreateClaimInWord(PartiesOf(board), PropertyLines(board, "RUB"), {out});
        const QStringList document = testlib::readWithPythonDocx(out);
        QCOMPARE(linesWith(document, "P|Между ").value(0).left(between.size() + 2), "P|" + between);
        QVERIFY(document.contains(claimantLine));
        QCOMPARE(linesWith(document, "P|адрес: г.").value(1), defendantAddress);
        QVERIFY2(!document.join('\n').contains('{'), "every placeholder is replaced");
        // Without case details their places are blanks to write in.
        QVERIFY(document.contains("P|В ____________"));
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
            << int(PriceBasis::ByFirstPart) << "ru_RU"
            << "P|Дом стоимостью 1500000 RUB\\nМашина стоимостью 800000,5 RUB\\nГараж стоимостью  RUB";
        QTest::newRow("wife's prices") << int(PriceBasis::BySecondPart) << "en_US"
                                       << "P|Дом стоимостью 1400000 RUB\\nМашина стоимостью 750000 RUB\\nГараж стоимостью 90000.25 RUB";
        QTest::newRow("agreed prices") << int(PriceBasis::ByExpert) << "en_US"
                                       << "P|Дом стоимостью  RUB\\nМашина стоимостью 9999999999999.99 RUB\\nГараж стоимостью 0 RUB";
    }

    void claimPropertyList()
    {
        QFETCH(int, price);
        QFETCH(QString, locale);
        QFETCH(QString, list);
        TconDm dm;
        TBoard board(dm);
        board.Choose(DivisionVariant::FirstPartWish, PriceBasis(price));
        QVERIFY(board.Open(calculation("list.dop", {{"Дом", 1, 2, 1500000.0, 1400000.0, {}},
                                                    {"Машина", 2, {}, 800000.5, 750000.0, AmountLimit},
                                                    {"Гараж", {}, {}, {}, 90000.25, 0.0}}),
                           TBoard::Access::ReadOnly));
        const QStringList lines = PropertyLines(board, "RUB", QLocale(locale));
        const QString out = path("list.docx");
        CreateClaimInWord(PartiesOf(board), lines, {out});
        QCOMPARE(linesWith(testlib::readWithPythonDocx(out), "P|Дом "), QStringList{list});
        QVERIFY(!dm.qExport()->isOpen());
    }

    // A case with every detail: every item allocated and valued on the agreed prices.
    QString fullCase(const QString &name)
    {
        const QString file = calculation(name, {{"Квартира", 1, 2, 5000000.0, 5200000.0, 5100000.0},
                                                {"Автомобиль", 2, 1, 800000.0, 750000.0, 780000.0},
                                                {"Гараж", 1, 1, 300000.5, 280000.0, 290000.0}});
        // The claim value's basis chosen, and the day the claimant learned of the violation a
        // year before the claim: nothing to warn of.
        QMap<QString, QString> details = testlib::fullCaseDetails();
        details.insert("ClaimValueBasis", "share");
        details.insert("ViolationDate", QDate::currentDate().addYears(-1).toString(Qt::ISODate));
        testlib::writeCaseDetails(file, details);
        return file;
    }

    // A claim with every detail set, from the window and from the command line, has nothing
    // left blank: the court, both parties' particulars, the representative, the figures, both
    // lists, the compensation in the board's direction and the calculation.
    void claimWithEveryDetail_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("window");
        QTest::addColumn<QString>("claimantBirth");
        QTest::addColumn<QString>("compensation");
        QTest::addColumn<QString>("claimantRow");
        // Agreed prices: the flat 5 100 000, the car 780 000, the garage 290 000.
        QTest::newRow("husband, from the window")
            << 0 << true << "P|дата рождения: 12.03.1985"
            << "4. Взыскать с~Иванова Ивана Ивановича в пользу Ивановой Марии Петровны денежную компенсацию "
               "превышения стоимости передаваемого Иванову Ивану Ивановичу имущества над причитающейся долей в "
               "размере 2~305~000,00~руб."
            << "R|Истец Иванов Иван Иванович|Квартира~— 5~100~000,00~руб.\\nГараж~— 290~000,00~руб.|5~390~000,00~руб.";
        QTest::newRow("wife, from the command line")
            << 1 << false << "P|дата рождения: 01.07.1987"
            << "4. Взыскать с~Ивановой Марии Петровны в пользу Иванова Ивана Ивановича денежную компенсацию "
               "превышения стоимости передаваемого Ивановой Марии Петровне имущества над причитающейся долей в "
               "размере 2~015~000,00~руб."
            << "R|Истец Иванова Мария Петровна|Квартира~— 5~100~000,00~руб.|5~100~000,00~руб.";
    }

    void claimWithEveryDetail()
    {
        QFETCH(int, variant);
        QFETCH(bool, window);
        QFETCH(QString, claimantBirth);
        QFETCH(QString, compensation);
        QFETCH(QString, claimantRow);
        const QString file = fullCase(QStringLiteral("full-%1.dop").arg(variant));
        const QByteArray hash = testlib::fileHash(file);
        QString out;
        if (window) {
            TMainFrm frame;
            TconDm dm;
            frame.setDataModule(&dm);
            frame.OpenCalculation(file);
            frame.rgDesire->setItemIndex(variant);
            frame.rgPrice->setItemIndex(int(PriceBasis::ByExpert));
            frame.filterClick();
            WordEngine::setOutputFolder(path("shown"));
            WordEngine::setOpener([&out](const QString &shown) {
                out = shown;
                return true;
            });
            StubPrompts prompts;
            Settings.OfficeSuite = 0;
            frame.aCreateClaimExecute();
            QCOMPARE(prompts.questions, QStringList()); // nothing to warn of
        } else {
            out = path("full.docx");
            const Outcome outcome = runDolmira({"--claim", file, "-o", out, "--variant", variant ? "wife" : "husband",
                                                "--price", "agreed"},
                                               DOLMIRA_SOURCE_DIR "/resources");
            QCOMPARE(outcome.code, 0);
            QCOMPARE(outcome.err, QString());
        }
        QCOMPARE(testlib::fileHash(file), hash);
        const QStringList document = testlib::readWithPythonDocx(out);
        const QString text = document.join('\n');
        QVERIFY2(!text.contains('{'), qPrintable(text));
        // No blank is left but the lines for the signature, which the representative signs on
        // the claimant's behalf, under the claim and under its calculation.
        const QString signature = QStringLiteral("P|Представитель истца %1 (доверенность 77 АБ 1234567)\\n"
                                                 "____________________ / Сидорова Анна Петровна /")
                                      .arg(variant ? "Ивановой Марии Петровны" : "Иванова Ивана Ивановича");
        QCOMPARE(document.filter("__"), (QStringList{signature, signature}));
        const auto nbsp = [](QString line) { return line.replace(u'~', QChar(0x00A0)); };
        for (const QString &line :
             {QString("P|В Хорошёвский районный суд г. Москвы"), QString("P|адрес: 123154, г. Москва, ул. Зорге, д. 34"),
              claimantBirth, nbsp("P|Цена иска: 3~085~000,00~руб."),
              nbsp("P|Государственная пошлина: 45~595~руб.")})
            QVERIFY2(document.contains(line), qPrintable(line));
        QVERIFY(text.contains("Представитель истца: Сидорова Анна Петровна"));
        QVERIFY(text.contains("Брак между сторонами расторгнут 05.11.2024"));
        // The registry office stands in the nominative, as the details dialog asks for it.
        QVERIFY2(text.contains(nbsp("заключён брак (орган записи актов гражданского состояния: Хорошёвский отдел ЗАГС "
                                    "Управления ЗАГС Москвы; запись акта о заключении брака №~1234).")),
                 qPrintable(text.left(3000)));
        QVERIFY(text.contains("Трёхлетний срок исковой давности"));
        QVERIFY(text.contains(nbsp(compensation)));
        QVERIFY(text.contains(nbsp("5. Взыскать с ответчика в пользу истца расходы по уплате государственной пошлины "
                                   "в размере 45~595~руб.")));
        QVERIFY2(document.contains(nbsp(claimantRow)), qPrintable(text));
        // The summary of the calculation: a line each in the captions' cell (merged over two
        // columns) and in the figures'.
        QVERIFY2(text.contains(nbsp("|Цена иска: доля истца, половина общей стоимости\\nДенежная компенсация; её "
                                    "выплачивает истец\\nГосударственная пошлина (пп. 1 п. 1 ст. 333.19 НК РФ)|"
                                    "3~085~000,00~руб.\\n")),
                 qPrintable(text.right(1500)));
    }

    // With details missing the window names them and asks: No makes nothing, Yes the claim.
    void windowAsksBeforeAClaimWithGaps()
    {
        const QString file = calculation("gaps.dop", {{"Дом", 1, {}, 1500.0}});
        TMainFrm frame;
        TconDm dm;
        frame.setDataModule(&dm);
        frame.OpenCalculation(file);
        WordEngine::setOutputFolder(path("shown"));
        QString shown;
        WordEngine::setOpener([&shown](const QString &document) {
            shown = document;
            return true;
        });
        StubPrompts prompts;
        prompts.confirmAnswers << false << true;
        Settings.OfficeSuite = 0;
        frame.aCreateClaimExecute();
        QCOMPARE(prompts.questions.size(), 1);
        QVERIFY(shown.isEmpty());
        const QString question = prompts.questions[0];
        QVERIFY2(question.contains("\n• Не заполнены обязательные сведения: дата рождения истца, место рождения истца, "
                                   "идентификатор истца, суд."),
                 qPrintable(question));
        frame.aCreateClaimExecute();
        QCOMPARE(prompts.questions.size(), 2);
        QVERIFY(!shown.isEmpty());
    }

    // A template of the user's own with the seven placeholders only is filled as it always
    // was, whatever details the case has.
    void userTemplateWithTheSevenPlaceholders()
    {
        const QString folder = path("own");
        QVERIFY(QDir().mkpath(folder + "/lang") && QDir().mkpath(folder + "/tpl"));
        QProcess python;
        python.start("/usr/bin/python3",
                     {"-c",
                      "import sys\nfrom docx import Document\nd = Document()\n"
                      "for t in ['{claimant} против {defendant}', 'между {claimant-5} и {defendant-5}',"
                      " '{claimant-adr}; {defendant-adr}', '{property-list}']:\n    d.add_paragraph(t)\n"
                      "d.save(sys.argv[1])\n",
                      folder + "/tpl/isk.dot"});
        QVERIFY(python.waitForFinished(60000) && python.exitCode() == 0);
        const QString file = fullCase("own.dop");
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::ReadOnly));
        board.Show(DivisionVariant::SecondPartWish, PriceBasis::ByExpert);
        QDir::setCurrent(folder);
        const auto back = qScopeGuard([] { QDir::setCurrent(DOLMIRA_SOURCE_DIR "/resources"); });
        CreateClaimInWord(ClaimCaseOf(board, dm.readCaseDetails(), "RUB"), {path("own.docx")});
        QCOMPARE(testlib::readWithPythonDocx(path("own.docx")),
                 (QStringList{"P|Иванова Мария Петровна против Иванов Иван Иванович",
                              "P|между Ивановой Марией Петровной и Ивановым Иваном Ивановичем",
                              "P|г. Тверь, ул. Мира, д. 5; г. Москва, ул. Ленина, д. 1",
                              "P|Квартира стоимостью 5100000 RUB\\nАвтомобиль стоимостью 780000 RUB\\n"
                              "Гараж стоимостью 290000 RUB"}));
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
        QCOMPARE(linesWith(testlib::readWithPythonDocx(out), "{court-property-list}"),
                 QStringList{"P|{court-property-list}"});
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

    // What every document makes of a user's text: what no document can hold is dropped, a
    // break becomes a blank, the bidirectional controls go, and the rest stays as typed.
    void documentText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        for (const HostileCharacter &c : HostileCharacters())
            QTest::newRow(c.name) << c.text << c.shown;
    }
    void documentText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(DocumentText(text), shown);
    }

    // Through the Word engine, the claim's lines and the exported cells say each of those
    // texts as DocumentText does.
    void hostileCharactersInWord()
    {
        DocumentTable table{{"Наименование"}, {}};
        QStringList lines, expected;
        for (const HostileCharacter &c : HostileCharacters()) {
            table.rows << QStringList{c.text};
            lines << QString("строка %1: ").arg(lines.size()) + c.text;
            // The claim writes a no-break space after «№», as court papers do.
            expected << QString("строка %1: ").arg(expected.size()) + QString(c.shown).replace("№ ", "№\u00A0");
        }
        const QString out = path("hostile.docx");
        ExportTableToWord(table, {out});
        QStringList cells;
        for (const QString &line : testlib::readWithPythonDocx(out).mid(1))
            if (line.startsWith("R|"))
                cells << line.mid(2);
        QStringList shown;
        for (const HostileCharacter &c : HostileCharacters())
            shown << c.shown;
        QCOMPARE(cells, shown);
        CreateClaimInWord({"Смит" + QString(QChar(0x0007)) + " Джон", "Смит Анна", "адрес", "адрес"}, lines, {out});
        const QStringList claim = testlib::readWithPythonDocx(out);
        QCOMPARE(linesWith(claim, "P|строка 0").value(0).mid(2).split("\\n"), expected);
        QVERIFY(claim.contains("P|Истец: Смит Джон"));
    }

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
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::ReadOnly));
        board.Show(DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart);
        const DivisionReport report = DivisionReportOf(board, "Суд" + QString(QChar(0x202E)), "RUB");
        QCOMPARE(report.husband, QString("Смит Джон"));
        QCOMPARE(report.court, QString("Суд"));
        QStringList descriptions, expected;
        for (const PropertyItem &item : report.sections[0].items)
            descriptions << item.Description;
        for (qsizetype i = 0; i < HostileCharacters().size(); ++i)
            expected << QString("%1:").arg(i) + HostileCharacters()[i].shown;
        QCOMPARE(descriptions, expected);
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
        // A resource folder (it holds the language files) without the template.
        QVERIFY(QDir(m_dir.path()).mkpath("lang"));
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

    // The item list out to CSV and back in from the command line; faulty files are refused
    // line by line with nothing written; bad arguments are exit status 2.
    void csvFromTheCommandLine_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QStringList>("told"); // what standard error names, line by line; empty: imported
        const QString header = "Description;Husband's valuation;Wife's valuation;Agreed valuation;Husband's wish;Wife's wish\n";
        QTest::newRow("written by the program") << QString() << QStringList();
        QTest::newRow("an amount in words") << header + "Дача;много;1;1;;\n" << QStringList{"line 2, column «Husband's valuation»"};
        QTest::newRow("two faulty lines") << header + "Дача;1;1;1;3;\n;1;1;1;;\n"
                                          << QStringList{"line 2, column «Husband's wish»", "line 3, column «Description»"};
        QTest::newRow("a quote left open") << header + "Дача;1;1;1;;\n\"Гараж;1;1;1;;\n" << QStringList{"line 3:"};
        QTest::newRow("no items") << header << QStringList{Text("sCsvNoItems")};
        QTest::newRow("more fields than the header")
            << header + "Дача;1;1;1;;\nШуба норковая;150 000;00;120000;;супругу;супруге\n" << QStringList{"line 3:"};
        QTest::newRow("a separator inside a description")
            << header + "Дача; участок;1;1;1;;\nГараж;1;1;1;;\n" << QStringList{"line 2:"};
    }
    void csvFromTheCommandLine()
    {
        QFETCH(QString, csv);
        QFETCH(QStringList, told);
        const QString source = calculation("csv-source.dop", {{"Дача; с участком", 1, 2, 1500000.5, 1400000},
                                                              {"Гараж \"Восход\"", std::nullopt, 1, 300000, 300000, 310000.25}});
        const QString items = path(QString("items %1.csv").arg(QTest::currentDataTag()));
        if (csv.isEmpty()) {
            const Outcome exported = runDolmira({"--export-csv", source, "-o", items, "--separator", "semicolon"});
            QCOMPARE(exported.code, 0);
        } else {
            QFile file(items);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(csv.toUtf8());
        }
        const QString target = path("csv-target.dop");
        QFile::remove(target);
        testlib::makeCalculation(target);
        const QByteArray hash = testlib::fileHash(target);
        const Outcome imported = runDolmira({"--import-csv", items, target});
        const QString columns = "SELECT quote(Description) || quote(ToByFirstPart) || quote(ToBySecondPart) || "
                                "quote(PriceByFirstPart) || quote(PriceBySecondPart) || quote(PriceByExpert) FROM property";
        if (told.isEmpty()) {
            QCOMPARE(imported.code, 0);
            QCOMPARE(testlib::queryColumn(target, columns), testlib::queryColumn(source, columns));
            return;
        }
        QCOMPARE(imported.code, 1);
        const QStringList lines = imported.err.split(u'\n', Qt::SkipEmptyParts).filter("dolmira: ");
        QCOMPARE(lines.size(), told.size());
        for (qsizetype i = 0; i < told.size(); ++i)
            QVERIFY2(lines[i].contains(told[i]), qPrintable(lines[i]));
        QCOMPARE(testlib::fileHash(target), hash);
    }

    void csvArguments()
    {
        const QString file = calculation("csv-arguments.dop", {});
        for (const QStringList &bad : {QStringList{"--import-csv", path("a.csv")}, QStringList{"--export-csv", file},
                                       QStringList{"--export-csv", file, "-o", path("a.csv"), "--separator", "pipe"},
                                       QStringList{"--claim", file, "-o", path("a.docx"), "--separator", "tab"},
                                       QStringList{"--import-csv", path("a.csv"), file, "--variant", "wife"},
                                       QStringList{"--import-csv", path("a.csv"), file, "--encoding", "latin1"},
                                       QStringList{"--export-csv", file, "-o", path("a.csv"), "--encoding", "utf-8"}})
            QCOMPARE(runDolmira(bad).code, 2);
        QCOMPARE(runDolmira({"--import-csv", path("missing.csv"), file}).code, 1);
    }

    // The separator and the encoding given on the command line read what the file alone does
    // not tell; a file without an end is refused at the import's bound.
    void csvChoicesFromTheCommandLine_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: /dev/zero
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("told"); // the first line on standard error; empty: imported
        QStringEncoder cp1251("windows-1251");
        const QByteArray zil = cp1251(QString("Дача «ЗИЛ»;1;2;3;1;2\n"));
        const QByteArray alike = QString("Дача,участок;1\nГараж,бокс;2\n").toUtf8();
        QTest::newRow("too little Windows-1251 to tell") << zil << QStringList() << "line 1, column «Description»";
        QTest::newRow("Windows-1251 given") << zil << QStringList{"--encoding", "windows-1251"} << QString();
        QTest::newRow("two separators alike") << alike << QStringList() << Text("sCsvSeparatorUnclear").left(20);
        QTest::newRow("the semicolon given") << alike << QStringList{"--separator", "semicolon"} << QString();
        QTest::newRow("/dev/zero") << QByteArray() << QStringList() << Text("sCsvTooLarge").arg(CsvFileLimit / (1024 * 1024));
    }
    void csvChoicesFromTheCommandLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, options);
        QFETCH(QString, told);
        QString items = "/dev/zero";
        if (!bytes.isEmpty()) {
            items = path(QString("choices %1.csv").arg(QTest::currentDataTag()));
            QFile file(items);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const QString target = path("csv-choices.dop");
        QFile::remove(target);
        testlib::makeCalculation(target);
        const QByteArray hash = testlib::fileHash(target);
        const Outcome imported = runDolmira(QStringList{"--import-csv", items, target} + options);
        if (told.isEmpty()) {
            QCOMPARE(imported.code, 0);
            QVERIFY(!testlib::queryColumn(target, "SELECT Description FROM property").isEmpty());
            return;
        }
        QCOMPARE(imported.code, 1);
        QVERIFY2(imported.err.section(u'\n', 0, 0).contains(told), qPrintable(imported.err));
        QCOMPARE(testlib::fileHash(target), hash);
    }

    // A sheet saved as CSV by LibreOffice Calc under ru_RU, as a Russian user saves it (UTF-8
    // with commas, Windows-1251 with semicolons), is read back: numbers with a decimal comma,
    // a description holding the separator, the wishes as words and as codes.
    void csvSavedByCalc_data()
    {
        QTest::addColumn<QString>("options");
        QTest::newRow("UTF-8, commas") << "44,34,76";
        QTest::newRow("Windows-1251, semicolons") << "59,34,34";
    }
    void csvSavedByCalc()
    {
        QFETCH(QString, options);
        const auto cell = [](const QString &text) {
            return QString("<table:table-cell office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>").arg(text);
        };
        const auto number = [](double value) {
            return QString("<table:table-cell office:value-type=\"float\" office:value=\"%1\"/>").arg(value, 0, 'g', 15);
        };
        const QString header = cell("Наименование") + cell("Оценка супруга") + cell("Оценка супруги") +
                               cell("Согласованная оценка") + cell("Желание супруга") + cell("Желание супруги");
        const QString rows[] = {header,
                                cell("Дача, участок") + number(1500000.5) + number(1400000) + "<table:table-cell/>" +
                                    cell("супругу") + number(2),
                                cell("Автомобиль «Лада»") + number(800000.25) + number(790000) + number(795000.75) +
                                    "<table:table-cell/>" + cell("супруге")};
        QString body;
        for (const QString &row : rows)
            body += "<table:table-row>" + row + "</table:table-row>";
        const QString sheet = path("sheet.fods");
        QFile fods(sheet);
        QVERIFY(fods.open(QIODevice::WriteOnly));
        fods.write(("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
                    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\" "
                    "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"><office:body><office:spreadsheet>"
                    "<table:table table:name=\"Лист1\">" + body + "</table:table></office:spreadsheet></office:body></office:document>")
                       .toUtf8());
        fods.close();

        // Calc of its own: a throw-away profile, its own process group, ended by its id.
        QTemporaryDir profile, out;
        QProcess calc;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", "ru_RU.UTF-8");
        environment.insert("LANG", "ru_RU.UTF-8");
        calc.setProcessEnvironment(environment);
        calc.setChildProcessModifier([] { ::setpgid(0, 0); });
        const auto end = qScopeGuard([&calc] {
            if (calc.state() != QProcess::NotRunning) {
                ::kill(-qint64(calc.processId()), SIGKILL);
                calc.waitForFinished();
            }
        });
        calc.start("soffice", {"--headless", "--norestore", "-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(),
                               "--convert-to", "csv:Text - txt - csv (StarCalc):" + options, "--outdir", out.path(), sheet});
        QVERIFY(calc.waitForFinished(180000));
        const QString csv = out.filePath("sheet.csv");
        QVERIFY2(QFileInfo::exists(csv), calc.readAllStandardError().constData());

        const QString target = path("from-calc.dop");
        QFile::remove(target);
        testlib::makeCalculation(target);
        const Outcome imported = runDolmira({"--import-csv", csv, target});
        QVERIFY2(imported.code == 0, qPrintable(imported.err));
        QCOMPARE(testlib::queryColumn(target, "SELECT quote(Description) || '|' || quote(PriceByFirstPart) || '|' || "
                                              "quote(PriceBySecondPart) || '|' || quote(PriceByExpert) || '|' || "
                                              "quote(ToByFirstPart) || '|' || quote(ToBySecondPart) FROM property"),
                 (QStringList{"'Дача, участок'|1500000.5|1400000.0|NULL|1|2",
                              "'Автомобиль «Лада»'|800000.25|790000.0|795000.75|NULL|2"}));
    }

    // Where LibreOffice is not installed, the program starts and makes the claim with its own
    // Word engine; a document for Writer fails, naming what is missing. LibreOffice's folder is
    // hidden under an empty file system, in a mount namespace of each run's own.
    void withoutLibreOffice()
    {
        const QString office = QStringLiteral("/usr/lib/libreoffice");
        const QStringList hide = (::geteuid() == 0 ? QStringList{} : QStringList{"--user", "--map-root-user"}) +
                                 QStringList{"--mount", "sh", "-c",
                                             QStringLiteral("mount -t tmpfs tmpfs %1 && exec \"$0\" \"$@\"").arg(office)};
        const auto run = [&](const QStringList &arguments, const QStringList &variables = {}) {
            QProcess process;
            process.setWorkingDirectory(DOLMIRA_SOURCE_DIR "/resources");
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            environment.insert("XDG_CONFIG_HOME", path("config-without-office"));
            for (const QString &variable : variables)
                environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
            process.setProcessEnvironment(environment);
            process.start("unshare", hide + arguments);
            process.waitForFinished(120000);
            return Outcome{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                           QString::fromUtf8(process.readAllStandardError()), QString::fromUtf8(process.readAllStandardOutput())};
        };
        if (!QFileInfo(office).isDir() || run({"true"}).code != 0)
            QSKIP("no mount namespace here to hide LibreOffice in");
        QCOMPARE(run({"ls", "-A", office}).out, QString()); // hidden indeed

        const QString program = QCoreApplication::applicationDirPath() + "/dolmira";
        const QString file = calculation("without-office.dop", {{"Дом", 1, 1, 100000, 100000, 100000}});
        const Outcome word = run({program, "--claim", file, "-o", path("without-office.docx")});
        QCOMPARE(word.code, 0);
        QVERIFY(testlib::readWithPythonDocx(path("without-office.docx")).join('\n').contains("Иванов"));

        const Outcome writer = run({program, "--claim", file, "-o", path("without-office.odt")});
        QCOMPARE(writer.code, 1);
        QVERIFY2(writer.err.contains(QRegularExpression("Error! Not connected!\n.*LibreOffice is not installed \\(libuno_\\w+\\.so\\.3 not found\\)")),
                 qPrintable(writer.err));
        QVERIFY(!QFileInfo::exists(path("without-office.odt")));

        // The window comes up (and reports when it has been shown).
        const Outcome window = run({program}, {"DOLMIRA_STARTUP_PROBE=1"});
        QCOMPARE(window.code, 0);
        QVERIFY2(window.out.startsWith("shown "), qPrintable(window.err));
    }

    // The proposal from the command line: one line per item and the payments in C notation;
    // nothing written without --apply; --apply writes the variant's wishes alone.
    void proposeFromTheCommandLine()
    {
        const QString file = calculation("propose.dop", {{"Дача", 1, 2, 300000.5, 300000.5},
                                                         {"Гараж", 2, 2, 100000, 100000},
                                                         {"Лодка", std::nullopt, 1, 200000.5, 200000.5},
                                                         {"Картина", 1, 2},
                                                         {"Стол\tи стулья", 1, std::nullopt, 50, 50}});
        const QByteArray hash = testlib::fileHash(file);
        const Outcome shown = runDolmira({"--propose", file});
        QCOMPARE(shown.code, 0);
        QCOMPARE(shown.out, QString("Дача\thusband\nГараж\twife\nЛодка\twife\nКартина\tunallocated\n"
                                    "Стол и стулья\thusband\npayment 100025.25 -> 25\noptimal\n"));
        QCOMPARE(testlib::fileHash(file), hash);

        const Outcome applied = runDolmira({"--propose", file, "--variant", "wife", "--price", "wife", "--apply"});
        QCOMPARE(applied.code, 0);
        QCOMPARE(applied.out.section(u'\n', -3), QString("payment 100000 -> 25\noptimal\n"));
        QCOMPARE(testlib::queryColumn(file, "SELECT quote(ToByFirstPart) || '/' || quote(ToBySecondPart) FROM property"),
                 (QStringList{"1/1", "2/2", "NULL/2", "1/2", "1/1"}));
        QVERIFY(runDolmira({"--propose", file, "--variant", "wife"}).out.endsWith("payment 25 -> 25\noptimal\n"));

        for (const QStringList &bad : {QStringList{"--propose", file, "-o", path("p.docx")}, QStringList{"--apply", file},
                                       QStringList{"--claim", file, "-o", path("p.docx"), "--apply"}})
            QCOMPARE(runDolmira(bad).code, 2);
        QCOMPARE(runDolmira({"--propose", path("none.dop")}).code, 1);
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
            const Outcome outcome = runDolmira(arguments, folder);
            if (outcome.code != expected)
                return QStringLiteral("<exit %1> %2").arg(outcome.code).arg(outcome.err);
            return outcome.err + outcome.out;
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
        // The claim is made all the same, after the warnings the window would ask about.
        const QString warnings = run({"--claim", file, "-o", path("cli claim.docx"), "--suite", "word", "--variant", "wife"}, 0);
        QVERIFY2(warnings.startsWith("dolmira: Не распределено имущество, которое не войдёт в требования о разделе: "
                                     "«Предмет 0», «Предмет 1»"),
                 qPrintable(warnings.left(300)));
        QVERIFY(warnings.contains("\ndolmira: Не заполнены обязательные сведения: дата рождения истца, место рождения "
                                  "истца, идентификатор истца, суд.\n"));
        const QStringList claim = testlib::readWithPythonDocx(path("cli claim.docx"));
        QVERIFY(claim.contains("P|Истец: Иванова Мария Петровна"));
        QCOMPARE(linesWith(claim, "Предмет 199 стоимостью 1\u00A0990,00\u00A0руб.").size(), 1);

        // Run from a resource folder without language files or template: the division is made
        // with the built-in texts and a warning; the claim fails naming the template it cannot
        // find.
        const QString bare = path("bare");
        QVERIFY(QDir().mkpath(bare + "/lang"));
        Settings.Language = "Русский";
        SaveIniSettings();
        const QString warned = run({"--export-division", file, "-o", path("bare.docx"), "--suite", "word"}, 0, bare);
        Settings.Language.clear();
        SaveIniSettings();
        QVERIFY2(warned.startsWith("dolmira: The language file") && warned.count('\n') == 1, qPrintable(warned));
        QCOMPARE(testlib::readWithPythonDocx(path("bare.docx")).filter(QRegularExpression("^R\\|Предмет")).size(), 400);
        QVERIFY(run({"--claim", file, "-o", path("bare claim.docx"), "--suite", "word"}, 1, bare).contains("isk.dot"));
    }
    // Every text the program shows, messages included, in the language chosen: English
    // without a Cyrillic letter, Bulgarian without the letters only Russian uses.
    void printedTextsSpeakTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("foreign");
        QTest::addColumn<QString>("sample");
        QTest::newRow("English") << "English" << "[\\x{0400}-\\x{04FF}]" << "sMsgDeleteItem=Delete «%1»?";
        QTest::newRow("Bulgarian") << "Български" << "[ыэёЫЭЁ]" << "sMsgDeleteItem=Да се изтрие ли «%1»?";
        QTest::newRow("Russian") << "Русский" << "(?!)" << "sMsgDeleteItem=Удалить запись «%1»?";
    }

    void printedTextsSpeakTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, foreign);
        QFETCH(QString, sample);
        const QString before = Settings.Language;
        Settings.Language = language;
        SaveIniSettings();
        const Outcome outcome = runDolmira({"--print-interface-texts"}, DOLMIRA_SOURCE_DIR "/resources");
        Settings.Language = before;
        SaveIniSettings();
        QCOMPARE(outcome.code, 0);
        QCOMPARE(outcome.err, QString());
        const QStringList lines = outcome.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), InterfaceTextRegistry::instance().names().size());
        QVERIFY(lines.contains(sample));
        const QRegularExpression pattern(foreign);
        for (const QString &line : lines)
            QVERIFY2(!line.section(u'=', 1).contains(pattern), qPrintable(line));
    }

    // Where the document goes never costs the user a file. The calculation itself (under any
    // name), a link and a folder are refused before anything is made; a file that cannot be
    // written leaves nothing behind, no hidden file either; a file that is there is replaced
    // and keeps its mode.
    void outputPath_data()
    {
        QTest::addColumn<OutputSetup>("setup");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("mode"); // of the document written, or -1: none is
        const auto named = [](const QString &name) {
            return OutputSetup([name](const QString &folder, QString &, QString &) { return folder + '/' + name; });
        };
        const auto linked = [](const QString &target) {
            return OutputSetup([target](const QString &folder, QString &calculation, QString &) {
                const QString link = folder + "/link.docx";
                QFile::link(target.isEmpty() ? calculation : target, link);
                return link;
            });
        };
        QTest::newRow("the calculation itself")
            << OutputSetup([](const QString &folder, QString &calculation, QString &) {
                   const QString copy = folder + "/calc.docx";
                   QFile::copy(calculation, copy);
                   calculation = copy;
                   return copy;
               })
            << 2 << "is the calculation «" << -1;
        QTest::newRow("a hard link to the calculation")
            << OutputSetup([](const QString &folder, QString &calculation, QString &) {
                   const QString link = folder + "/hard.docx";
                   ::link(QFile::encodeName(calculation).constData(), QFile::encodeName(link).constData());
                   return link;
               })
            << 2 << "is the calculation «" << -1;
        QTest::newRow("a symbolic link to the calculation") << linked({}) << 2 << "is the calculation «" << -1;
        // A FIFO of the test's own stands for a device: a program that wrote through the link
        // would replace it, and a test must not risk the machine's devices.
        QTest::newRow("a symbolic link to a special file")
            << OutputSetup([](const QString &folder, QString &, QString &) {
                   const QString fifo = folder + "/fifo", link = folder + "/link.docx";
                   ::mkfifo(QFile::encodeName(fifo).constData(), 0644);
                   QFile::link(fifo, link);
                   return link;
               })
            << 2 << "is a symbolic link" << -1;
        QTest::newRow("a symbolic link to nothing") << linked("/nonexistent/x.docx") << 2 << "is a symbolic link" << -1;
        QTest::newRow("a folder")
            << OutputSetup([](const QString &folder, QString &, QString &) {
                   QDir(folder).mkdir("folder.docx");
                   return folder + "/folder.docx";
               })
            << 2 << "is a folder" << -1;
        // As long as a file name may be (255 bytes): the hidden file beside it still has room.
        QTest::newRow("the longest name")
            << OutputSetup([](const QString &folder, QString &, QString &) {
                   QFile file(folder + '/' + QString(125, QChar(u'я')) + ".docx");
                   file.open(QIODevice::WriteOnly);
                   file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
                   return file.fileName();
               })
            << 0 << "" << 0644;
        QTest::newRow("a missing folder") << named("missing/out.docx") << 1
                                          << "out.docx»: the folder does not exist" << -1;
        QTest::newRow("a read-only file")
            << OutputSetup([](const QString &folder, QString &, QString &) {
                   const QString file = folder + "/old.docx";
                   QFile old(file);
                   old.open(QIODevice::WriteOnly);
                   old.write("an older document");
                   old.close();
                   QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
                   return file;
               })
            << 0 << "" << 0444;
        QTest::newRow("a full file system")
            << OutputSetup([this](const QString &folder, QString &, QString &skip) {
                   m_full = std::make_unique<testlib::FullFileSystem>(folder + "/full");
                   if (!m_full->mounted())
                       skip = m_full->error;
                   return folder + "/full/out.docx";
               })
            << 1 << "out.docx»: no space left on device" << -1;
    }

    void outputPath()
    {
        QFETCH(OutputSetup, setup);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(int, mode);
        const QString folder = path("output/") + QTest::currentDataTag();
        QVERIFY(QDir().mkpath(folder));
        QString file = folder + "/case.dop";
        QVERIFY(QFile::copy(calculation("output.dop", {{"Дом", 1, 2, 1500.0}}), file));
        QString skip;
        const QString output = setup(folder, file, skip);
        const auto unmount = qScopeGuard([this] { m_full.reset(); });
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        const QByteArray hash = testlib::fileHash(file);
        const QStringList before = testlib::listing(folder);
        const QString target = QFileInfo(output).symLinkTarget();

        const Outcome outcome = runDolmira({"--export-division", file, "-o", output}, folder);
        QVERIFY2(outcome.code == exitCode, qPrintable(QStringLiteral("exit %1: %2").arg(outcome.code).arg(outcome.err)));
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        QCOMPARE(testlib::fileHash(file), hash);
        QCOMPARE(QFileInfo(output).symLinkTarget(), target);
        struct stat fifo {};
        QVERIFY(::lstat(QFile::encodeName(folder + "/fifo").constData(), &fifo) != 0 || S_ISFIFO(fifo.st_mode));
        // Nothing new beside the input or the output, no hidden file; a document only where
        // one was asked for, made whole.
        QCOMPARE(testlib::listing(folder), before);
        if (mode >= 0) {
            struct stat written {};
            QVERIFY(::lstat(QFile::encodeName(output).constData(), &written) == 0);
            QCOMPARE(int(written.st_mode & 07777), mode);
            QCOMPARE(testlib::readWithPythonDocx(output).filter(QRegularExpression("^R\\|Дом")).size(), 1);
        }
    }

    // A document only reads the calculation: whatever its journal mode, whoever else has it
    // open, and where it or its folder is read-only, the file stays byte for byte as it was
    // and no file appears beside it. What another program committed is in the document.
    void calculationIsOnlyRead_data()
    {
        QTest::addColumn<CalculationSetup>("setup");
        QTest::addColumn<QString>("item");
        const auto wal = [](const QString &file) { testlib::execSql(file, {"PRAGMA journal_mode = WAL"}); };
        QTest::newRow("WAL mode, closed") << CalculationSetup([wal](const QString &file) {
            wal(file);
            return Holder();
        }) << "Дом";
        QTest::newRow("WAL mode, changes in the log, open elsewhere") << CalculationSetup([](const QString &file) {
            return holdOpen(file, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                                  "INSERT INTO property (ID, Description) VALUES ('W', 'Из журнала')");
        }) << "Из журнала";
        QTest::newRow("WAL mode, written elsewhere") << CalculationSetup([](const QString &file) {
            return holdOpen(file, "PRAGMA journal_mode = WAL; BEGIN IMMEDIATE;"
                                  "INSERT INTO property (ID, Description) VALUES ('U', 'Не записано')");
        }) << "Дом";
        QTest::newRow("rollback mode, written elsewhere") << CalculationSetup([](const QString &file) {
            return holdOpen(file, "BEGIN IMMEDIATE; INSERT INTO property (ID, Description) VALUES ('U', 'Не записано')");
        }) << "Дом";
        QTest::newRow("WAL mode, read-only file") << CalculationSetup([wal](const QString &file) {
            wal(file);
            QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            return Holder();
        }) << "Дом";
        QTest::newRow("WAL mode, read-only folder") << CalculationSetup([wal](const QString &file) {
            wal(file);
            QFile::setPermissions(QFileInfo(file).absolutePath(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
            return Holder();
        }) << "Дом";
    }

    void calculationIsOnlyRead()
    {
        QFETCH(CalculationSetup, setup);
        QFETCH(QString, item);
        const QString folder = path("read/") + QTest::currentDataTag();
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + "/case.dop";
        QVERIFY(QFile::copy(calculation("read.dop", {{"Дом", 1, 2, 1500.0}}), file));
        const Holder other = setup(file);
        const auto writable = qScopeGuard([&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        const QByteArray hash = testlib::fileHash(file), logHash = testlib::fileHash(file + "-wal");
        const QStringList before = testlib::listing(folder);

        const QString output = path("read.docx");
        const Outcome outcome = runDolmira({"--export-division", file, "-o", output}, DOLMIRA_SOURCE_DIR "/resources", {}, true);
        QVERIFY2(outcome.code == 0, qPrintable(outcome.err));
        QCOMPARE(testlib::fileHash(file), hash);
        QCOMPARE(testlib::fileHash(file + "-wal"), logHash);
        QCOMPARE(testlib::listing(folder), before);
        QVERIFY(testlib::readWithPythonDocx(output).join('\n').contains("R|" + item + '|'));
        // The claim reads the case details where there are none: it makes no table for them.
        const Outcome claim = runDolmira({"--claim", file, "-o", output}, DOLMIRA_SOURCE_DIR "/resources", {}, true);
        QVERIFY2(claim.code == 0, qPrintable(claim.err));
        QCOMPARE(testlib::fileHash(file), hash);
        QCOMPARE(testlib::fileHash(file + "-wal"), logHash);
        QCOMPARE(testlib::listing(folder), before);
    }

    // Only Qt's own options and one file go to the window; anything else is a usage error,
    // told before any platform plugin is loaded.
    void windowOrCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("window");
        QTest::newRow("nothing") << QStringList() << true;
        QTest::newRow("a file") << QStringList{"case.dop"} << true;
        QTest::newRow("Qt's options and a file") << QStringList{"-platform", "xcb", "--style", "fusion", "-reverse", "case.dop"} << true;
        QTest::newRow("an option of Qt's with =") << QStringList{"-style=fusion", "case.dop"} << true;
        QTest::newRow("an unknown option") << QStringList{"--frobnicate"} << false;
        QTest::newRow("a Qt option without its value") << QStringList{"case.dop", "-platform"} << false;
        QTest::newRow("-o without a command") << QStringList{"case.dop", "-o", "x.docx"} << false;
        QTest::newRow("two files") << QStringList{"a.dop", "b.dop"} << false;
        QTest::newRow("a document") << QStringList{"--claim", "case.dop", "-o", "x.docx"} << false;
    }

    void windowOrCommandLine()
    {
        QFETCH(QStringList, arguments);
        QTEST(!CommandLine::Handles(arguments), "window");
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("an unknown option") << QStringList{"--frobnicate"} << "" << 2 << "dolmira: Unknown option \"--frobnicate\".\nUsage: dolmira";
        QTest::newRow("an unknown option, X11 chosen") << QStringList{"--frobnicate"} << "xcb" << 2 << "Unknown option";
        QTest::newRow("-o without a command") << QStringList{"case.dop", "-o", "x.docx"} << "xcb" << 2
                                              << "-o, --variant, --price and --suite go with --claim or --export-division.\nUsage: dolmira";
        QTest::newRow("--suite without a command") << QStringList{"--suite", "word"} << "" << 2 << "go with --claim";
        QTest::newRow("two files") << QStringList{"a.dop", "b.dop"} << "xcb" << 2 << "Give one calculation file";
        QTest::newRow("a missing calculation") << QStringList{"--claim", "none.dop", "-o", "x.docx"} << "xcb" << 1
                                               << "dolmira: Файл «none.dop» не найден.\n";
    }

    void usage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Outcome outcome = runDolmira(arguments, path(""), platform);
        QVERIFY2(outcome.code == exitCode, qPrintable(QStringLiteral("exit %1: %2").arg(outcome.code).arg(outcome.err)));
        QVERIFY2(outcome.err.startsWith(message) || outcome.err.contains(message), qPrintable(outcome.err));
        QVERIFY2(!outcome.err.contains("display"), qPrintable(outcome.err));
    }

    // Without --suite, the extension of the output chooses the office; the setting decides
    // only for another extension, where it names what its suite writes.
    void suiteFromExtension_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("suite"); // -1: refused
        QTest::addColumn<QString>("message");
        QTest::newRow(".docx, Writer set") << "a.docx" << -1 << int(SuiteWriter) << int(SuiteWord) << "";
        QTest::newRow(".odt, Word set") << "a.odt" << -1 << int(SuiteWord) << int(SuiteWriter) << "";
        QTest::newRow(".doc, Word set") << "a.doc" << -1 << int(SuiteWord) << int(SuiteWriter) << "";
        QTest::newRow(".PDF, Word set") << "a.PDF" << -1 << int(SuiteWord) << int(SuiteWriter) << "";
        QTest::newRow(".odt, Word chosen") << "a.odt" << int(SuiteWord) << int(SuiteWriter) << -1 << ".docx";
        QTest::newRow(".txt, Writer set") << "a.txt" << -1 << int(SuiteWriter) << -1 << "Writer stores";
        QTest::newRow("no extension, Word set") << "a" << -1 << int(SuiteWord) << -1 << ".docx";
    }

    void suiteFromExtension()
    {
        QFETCH(QString, output);
        QFETCH(int, chosen);
        QFETCH(int, setting);
        QFETCH(QString, message);
        const int saved = Settings.OfficeSuite;
        const auto restore = qScopeGuard([saved] { Settings.OfficeSuite = saved; });
        Settings.OfficeSuite = setting;
        int suite = -1;
        QString error;
        try {
            suite = CommandLine::SuiteFor(output, chosen);
        } catch (const DolmiraError &e) {
            error = e.message();
        }
        QTEST(suite, "suite");
        QVERIFY2(message.isEmpty() ? error.isEmpty() : error.contains(message), qPrintable(error));
    }

    // Whatever escapes the work is told and ends it with exit code 1, so that the program
    // ends in order.
    void everyErrorIsReported_data()
    {
        QTest::addColumn<std::function<void()>>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("the program's error") << std::function<void()>([] { throw DolmiraError("Файл занят."); })
                                             << "dolmira: Файл занят.\n";
        QTest::newRow("a standard exception") << std::function<void()>([] { throw std::runtime_error("type mismatch"); })
                                              << "dolmira: unexpected error: type mismatch\n";
        QTest::newRow("out of memory") << std::function<void()>([] { throw std::bad_alloc(); })
                                       << "dolmira: unexpected error: std::bad_alloc\n";
        QTest::newRow("anything else") << std::function<void()>([] { throw 42; }) << "dolmira: unexpected error.\n";
    }

    void everyErrorIsReported()
    {
        QFETCH(std::function<void()>, fault);
        QString text;
        QTextStream err(&text);
        const int status = CommandLine::Reported(err, [&fault] {
            fault();
            return 0;
        });
        QCOMPARE(status, 1);
        QTEST(text, "message");
    }
};

DOLMIRA_TEST_MAIN(TestDocuments)
#include "tst_documents.moc"
