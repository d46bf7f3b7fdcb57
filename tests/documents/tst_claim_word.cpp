#include "documents/documentsfixture.h"
#include "documents/realcase.h"
#include "testlib/board.h"
#include "testlib/templates.h"

// The claim through our Word engine, from the board, the window and the command line, read
// back with python-docx.
class TestClaimWord : public QObject, private DocumentsFixture {
    Q_OBJECT

private slots:
    void initTestCase() { prepare(); }

    void cleanupTestCase() { restore(); }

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
            testlib::ShownCalculation opened(file);
            TMainFrm &frame = opened.window;
            frame.rgDesire->setItemIndex(variant);
            frame.rgPrice->setItemIndex(int(PriceBasis::ByExpert));
            frame.filterClick();
            WordEngine::setOutputFolder(path("shown"));
            WordEngine::setOpener([&out](const QString &shown) {
                out = shown;
                return true;
            });
            StubPrompts &prompts = opened.prompts;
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

    // The lawyer's case through Word from the command line: the identifiers in the lists and
    // requests, the debts stated and asked for apart, own property in paragraphs of its own, the
    // calculation's figures and the title documents attached ("~" is a no-break space).
    void realCaseThroughWord_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QStringList>("expected"); // paragraphs and table rows, as read back
        const QString &mortgage = RealCaseNames::mortgage, &carLoan = RealCaseNames::carLoan;
        const QString &flat = RealCaseNames::flat, &car = RealCaseNames::car;
        const QString dacha = "P|– Дача, кадастровый номер 69:10:0200300:77~— собственность Ивановой Марии Петровны "
                              "(получена по наследству после смерти отца; дата приобретения 12.05.2019; свидетельство "
                              "о праве на наследство по закону от 12.05.2019);";
        const QString request = "4. Признать общими долгами супругов следующие обязательства и распределить их между "
                                "сторонами пропорционально присуждённым долям, по 1/2 доле каждому (пункт 3 статьи 39 "
                                "Семейного кодекса Российской Федерации), учтя их при разделе общего имущества и "
                                "оставив их исполнение:";
        const QString totals = "R|Общая стоимость имущества, подлежащего разделу\\nОбщие долги супругов\\nСтоимость "
                               "имущества за вычетом долгов|Общая стоимость имущества, подлежащего разделу\\nОбщие долги "
                               "супругов\\nСтоимость имущества за вычетом долгов|8~100~000,00~руб.\\n3~400~000,00~руб.\\n"
                               "4~700~000,00~руб.";
        QTest::newRow("husband's wish")
            << "husband"
            << QStringList{"P|" + flat + ", стоимостью 6~900~000,00~руб.\\n" + car + ", стоимостью 1~200~000,00~руб.",
                           "P|Брачный договор не заключался. Иные лица, кроме истца и ответчика, права на это имущество "
                           "не заявляли.",
                           "P|– " + mortgage + ", сумма долга 3~000~000,00~руб.;",
                           "P|– " + carLoan + ", сумма долга 400~000,00~руб.", dacha,
                           "P|3. Признать за Ивановым Иваном Ивановичем право собственности на следующее имущество:\\n– " +
                               flat + "~— 6~900~000,00~руб.\\nПризнать за Ивановой Марией Петровной право собственности "
                               "на следующее имущество:\\n– " + car + "~— 1~200~000,00~руб.\\n" + request +
                               "\\nза Ивановым Иваном Ивановичем:\\n– " + mortgage +
                               "~— сумма долга 3~000~000,00~руб.;\\nза Ивановой Марией Петровной:\\n– " + carLoan +
                               "~— сумма долга 400~000,00~руб.",
                           "R|Сторона|Передаваемое имущество и общие долги|Стоимость",
                           "R|Истец Иванов Иван Иванович|" + flat + "~— 6~900~000,00~руб.\\n" + mortgage +
                               "~— сумма долга 3~000~000,00~руб.|имущество:\\n6~900~000,00~руб.\\nдолги:\\n"
                               "3~000~000,00~руб.\\nза вычетом долгов:\\n3~900~000,00~руб.",
                           totals};
        QTest::newRow("wife's wish")
            << "wife"
            << QStringList{dacha,
                           "P|5. Взыскать с~Ивановой Марии Петровны в пользу Иванова Ивана Ивановича денежную "
                           "компенсацию превышения стоимости передаваемого Ивановой Марии Петровне имущества над "
                           "причитающейся долей в размере 1~550~000,00~руб.\\n6. Взыскать с ответчика в пользу истца "
                           "расходы по уплате государственной пошлины в размере 52~350~руб.",
                           "R|Ответчик Иванов Иван Иванович|" + car + "~— 1~200~000,00~руб.\\n" + carLoan +
                               "~— сумма долга 400~000,00~руб.|имущество:\\n1~200~000,00~руб.\\nдолги:\\n400~000,00~руб."
                               "\\nза вычетом долгов:\\n800~000,00~руб.",
                           totals, "P|Цена иска: 4~050~000,00~руб."};
    }

    void realCaseThroughWord()
    {
        QFETCH(QString, variant);
        QFETCH(QStringList, expected);
        const QString file = makeRealCase(path("real-" + variant + ".dop"));
        const QString out = path("real-" + variant + ".docx");
        const Outcome outcome = runDolmira({"--claim", file, "-o", out, "--variant", variant, "--price", "agreed"});
        QCOMPARE(outcome.code, 0);
        QCOMPARE(outcome.err, QString());
        const QStringList document = testlib::readWithPythonDocx(out);
        for (QString line : expected)
            QVERIFY2(document.contains(line.replace(u'~', QChar(0x00A0))), qPrintable(line));
        const QString text = document.join('\n');
        QVERIFY2(!text.contains('{'), qPrintable(text));
        // The attachments name each title document.
        QVERIFY(text.contains("\\n8. Свидетельство о праве на наследство по закону от 12.05.2019 (копия).\\n"));
        QCOMPARE(text.count("Договор купли-продажи от 10.06.2010 (копия)."), 1);
    }

    // With details missing the window names them and asks: No makes nothing, Yes the claim.
    void windowAsksBeforeAClaimWithGaps()
    {
        const QString file = calculation("gaps.dop", {{"Дом", 1, {}, 1500.0}});
        testlib::ShownCalculation opened(file);
        TMainFrm &frame = opened.window;
        WordEngine::setOutputFolder(path("shown"));
        QString shown;
        WordEngine::setOpener([&shown](const QString &document) {
            shown = document;
            return true;
        });
        StubPrompts &prompts = opened.prompts;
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
        QVERIFY(testlib::MakeUsersTemplate(folder + "/tpl/isk.dot"));
        const QString file = fullCase("own.dop");
        testlib::ShownBoard shown(file, DivisionVariant::SecondPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        QDir::setCurrent(folder);
        const auto back = qScopeGuard([] { QDir::setCurrent(DOLMIRA_SOURCE_DIR "/resources"); });
        CreateClaimInWord(ClaimCaseOf(shown.board, shown.dm.readCaseDetails(), "RUB"), {path("own.docx")});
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
};

DOLMIRA_TEST_MAIN(TestClaimWord)
#include "tst_claim_word.moc"
