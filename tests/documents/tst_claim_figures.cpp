/*
 * Checks the numbers and the wording of a property division claim against hand-worked
 * expectations. Most tests write a small calculation file into a temporary folder, open it on a
 * board under one spouse's wish and one price basis, build a ClaimCase from the board and the case
 * details, and compare single placeholders of the resulting text. Others skip the file and call
 * the formatting functions directly, or fill a ClaimCase by hand to reach a combination of facts
 * cheaply. The tests share the folder, so a file name must be unique to its row or the file
 * removed before it is written again. Where a result depends on the day, today is fixed at
 * 14.12.2026.
 */
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "documents/uClaimCase.h"
#include "documents/uClaimFields.h"
#include "documents/uClaimFigures.h"
#include "documents/uClaimShares.h"
#include "documents/uClaim.h"
#include "documents/uCourtText.h"
#include "documents/uStateDuty.h"
#include "documents/realcase.h"
#include "testlib/board.h"
#include "testlib/calculation.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace testlib;

// Lets the two enums travel as columns of test data: addColumn<Grid>() and addColumn<ItemKind>()
// store them in the table, and QFETCH and QTEST read them back by the same type.
Q_DECLARE_METATYPE(Grid)
Q_DECLARE_METATYPE(ItemKind)

// The figures a claim takes from the board: the state duty by the scale, the claim value and
// the compensation's direction.
class TestClaimFigures : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object and deletes its files with it. Every calculation written by
    // these tests lands here, so rows that write at the same path meet each other's leftovers
    // unless the old file is removed first.
    QTemporaryDir m_dir;

    // Husband and wife with addresses: the flat and the car go to opposite sides under each
    // wish, the boat (without an agreed value) to the husband under both, and the dacha to
    // nobody.
    QString caseFile(const QString &name, const QMap<QString, QString> &details)
    {
        // The name comes from the caller, and sharesThroughTheClaim passes the same one for every
        // row. The old file is therefore removed, or tables and details of the previous row would
        // still be in it.
        const QString file = m_dir.filePath(name);
        QFile::remove(file);
        // An item lists its name, the husband's wish, the wife's wish, then his price, hers and
        // the agreed one; 1 gives the item to the husband and 2 to the wife. The Boat's empty
        // agreed price makes it unpriced under ByExpert, and the Dacha's empty wishes leave it
        // unallocated. Many expected sums below rest on these numbers, so changing one here
        // changes claimFields, warnings and sharesThroughTheClaim together.
        makeCalculation(file,
                        {{"Flat", 1, 2, 4000, 3000, 4000},
                         {"Car", 2, 1, 1000, 1000, 1000},
                         {"Boat", 1, 1, 10, 10, {}},
                         {"Dacha", {}, {}, 500, 500, 500}},
                        "Иванов Иван Иванович", "Иванова Мария Петровна");
        // The parties' addresses are kept in the division table, not among the case details, so
        // they are present even in the rows named "none". That is why the list of missing
        // particulars expected in warnings_data has no address in it.
        execSql(file, {"UPDATE division SET FirstAddress = 'г. Москва', SecondAddress = 'г. Тверь'"});
        if (!details.isEmpty())
            writeCaseDetails(file, details);
        // The details are written only when there are some, so "none" exercises a file to which no
        // case details were ever written.
        return file;
    }

    // Turns a short name from a data row into a set of case details. "full" is the complete set,
    // "none" is empty, and the others start from the complete set and change one thing. A name not
    // handled here behaves like "full", so a misspelt name in a row gives no error.
    static QMap<QString, QString> detailsNamed(const QString &name)
    {
        QMap<QString, QString> details;
        if (name != "none")
            details = fullCaseDetails();
        // Without a divorce date the claim treats the parties as still married, which changes the
        // marriage status sentence and empties the limitation one.
        if (name == "married")
            details.remove("DivorceDate");
        // Adds what a lawyer would type over the computed results: a claim value, and an
        // instrumental form for the first party. The form belongs to the husband, whichever role
        // he has in the claim.
        if (name == "typed")
            details.insert({{"ClaimValue", "4180000"}, {"FirstPartInstrumental", "Ивановым И. И."}});
        // Takes away every detail of the second party and leaves the common ones, such as the
        // court. keys() returns a separate list, so removing entries from the map inside the loop
        // does not disturb the iteration.
        if (name == "husband's only")
            for (const QString &key : details.keys())
                if (key.startsWith("SecondPart"))
                    details.remove(key);
        return details;
    }

    // The claim of the case under `variant`, on the agreed prices.
    ClaimCase claimOf(const QString &details, int variant, const QString &currency = "RUB")
    {
        // The data module and the board end with this function, while the ClaimCase is returned
        // and read afterwards. The claim must therefore hold its own values and not refer back to
        // either of them.
        TconDm dm;
        TBoard board(dm);
        const QMap<QString, QString> map = detailsNamed(details);
        // The details and the variant are both in the file name, so claims of different rows do
        // not share a file. The helper returns a value and not a test result, hence qFatal: a
        // QVERIFY cannot return from a function that has to give back a ClaimCase.
        if (!board.Open(caseFile(QStringLiteral("case-%1-%2.dop").arg(details).arg(variant), map),
                        TBoard::Access::ReadOnly))
            qFatal("the case file does not open");
        // The variant picks whose wish is followed (0 the husband's, 1 the wife's), and that party
        // becomes the claimant. Show has to come before ClaimCaseOf, which reads the sections as
        // the board shows them.
        board.Show(DivisionVariant(variant), PriceBasis::ByExpert);
        // The fixed date feeds {today} and the limitation period. With the real date the "full"
        // case, divorced on 05.11.2024, would one day be more than three years old and its wording
        // would change.
        return ClaimCaseOf(board, dm.readCaseDetails(), currency, QDate(2026, 12, 14));
    }

    // The claim of the lawyer's case (documents/realcase.h) under `variant`, on the agreed prices.
    ClaimCase realClaim(int variant)
    {
        // Follows the same path as claimOf, but on the larger case with debts, own property and
        // title documents. makeRealCase removes an old file itself, so the two tests that call
        // this may reuse a variant's file name.
        TconDm dm;
        TBoard board(dm);
        if (!board.Open(makeRealCase(m_dir.filePath(QStringLiteral("real-%1.dop").arg(variant))), TBoard::Access::ReadOnly))
            qFatal("the case file does not open");
        board.Show(DivisionVariant(variant), PriceBasis::ByExpert);
        // Here too the day is fixed, although makeRealCase counts its ViolationDate back from the
        // real current date. Expectations built on this claim should avoid that detail.
        return ClaimCaseOf(board, dm.readCaseDetails(), "RUB", QDate(2026, 12, 14));
    }

private slots:
    // Each bracket's join with the next, the kopeck that rounds, and the cap.
    void stateDuty_data()
    {
        // The expected duties can be followed from one join to the next. Between 100 000 and 300
        // 000 the duty grows from 4 000 to 10 000, which is 3% of the excess; from 3 000 000 to 8
        // 000 000 it grows from 45 000 to 80 000, which is 0,7%. A join's own value must give the
        // same duty whichever of its two brackets it is counted in.
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("duty");
        QTest::newRow("nothing") << 0.0 << qint64(4000);
        QTest::newRow("100 000") << 100000.0 << qint64(4000);
        // The duty is rounded to whole roubles: 3% of 16,66 is 0,4998 and is dropped, while 3% of
        // 16,67 in the next row is 0,5001 and adds a rouble. One kopeck of claim value separates
        // the two rows.
        QTest::newRow("100 016,66: 0,4998 rounds down") << 100016.66 << qint64(4000);
        QTest::newRow("100 016,67: 0,5001 rounds up") << 100016.67 << qint64(4001);
        QTest::newRow("300 000") << 300000.0 << qint64(10000);
        // One rouble into the next bracket adds 2,5% of 1, which is 0,025, and that rounds away.
        // The row shows that crossing a join causes no jump.
        QTest::newRow("300 001") << 300001.0 << qint64(10000);
        QTest::newRow("500 000") << 500000.0 << qint64(15000);
        QTest::newRow("1 000 000") << 1000000.0 << qint64(25000);
        QTest::newRow("3 000 000") << 3000000.0 << qint64(45000);
        // A value inside a bracket, used again by other tests: 45 000 + 0,7% of 1 180 000 = 45 000
        // + 8 260 = 53 260.
        QTest::newRow("4 180 000") << 4180000.0 << qint64(53260);
        QTest::newRow("8 000 000") << 8000000.0 << qint64(80000);
        QTest::newRow("24 000 000") << 24000000.0 << qint64(136000);
        QTest::newRow("50 000 000") << 50000000.0 << qint64(214000);
        QTest::newRow("100 000 000") << 100000000.0 << qint64(314000);
        // Above 100 000 000 the rate is 0,15%: 314 000 + 0,0015 × 390 666 000 = 314 000 + 585 999
        // = 899 999, one rouble short of the cap. The next row adds 666,67 to the value and
        // arrives at 900 000, where the duty stops growing.
        QTest::newRow("just under the cap") << 490666000.0 << qint64(899999);
        QTest::newRow("the cap") << 490666666.67 << qint64(900000);
        QTest::newRow("far over the cap") << 1e12 << qint64(900000);
        QTest::newRow("the largest amount") << AmountLimit << qint64(900000);
    }

    void stateDuty()
    {
        QFETCH(double, value);
        // QTEST compares with the named column of the current row. The check after it asks for the
        // duty one kopeck further on, so each row also tests the direction of growth at its own
        // point; at the cap the two duties are equal, which is why it uses >= and not >.
        QTEST(StateDuty(value), "duty");
        // The scale joins: the duty never falls as the value grows.
        QVERIFY(StateDuty(value + 0.01) >= StateDuty(value));
    }

    // Court papers write amounts and dates one way under every interface locale.
    void courtTexts_data()
    {
        // The underscore stands for a no-break space, which would look like an ordinary one in the
        // source. The expected texts need it both between groups of three digits and before the
        // currency, so that an amount is not broken across lines.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text"); // "_" for a no-break space
        QTest::newRow("millions") << 4180000.0 << "4_180_000,00_руб.";
        QTest::newRow("kopecks") << 1234.5 << "1_234,50_руб.";
        // 0.1 + 0.2 is slightly more than 0.3 in binary; the two decimals of the result must hide
        // that.
        QTest::newRow("binary noise") << 0.1 + 0.2 << "0,30_руб.";
        // Rounding carries all the way up here: the kopecks become 00, the roubles grow to four
        // digits, and the grouping space appears, so rounding has to precede grouping.
        QTest::newRow("rounds to the kopeck") << 999.995 << "1_000,00_руб.";
        QTest::newRow("three digits") << 100.0 << "100,00_руб.";
        QTest::newRow("negative") << -1500000.25 << "-1_500_000,25_руб.";
        QTest::newRow("the largest amount") << AmountLimit << "9_999_999_999_999,99_руб.";
    }

    void courtTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // replace() changes the row's fetched copy in place, which does not touch the stored test
        // data. The four checks below it do not depend on the row and are simply repeated for each
        // one.
        QCOMPARE(CourtAmountText(value), text.replace(u'_', QChar(0x00A0)));
        // Whole roubles, as used for the duty, are written without kopecks and are grouped from
        // four digits on, so 900 has no group separator.
        QCOMPARE(CourtRublesText(53260), QString("53\u00A0260\u00A0руб."));
        QCOMPARE(CourtRublesText(900), QString("900\u00A0руб."));
        // A date stored in ISO form is turned into day.month.year. Text that is not such a date,
        // as in the line after, must come through unchanged, because a lawyer may type an
        // approximate date in words.
        QCOMPARE(CourtDateText("1985-03-12"), QString("12.03.1985"));
        QCOMPARE(CourtDateText("весной 1985"), QString("весной 1985"));
    }

    void rubles()
    {
        // Recognition ignores case and surrounding spaces. It decides whether a duty can be
        // computed at all, since a claim in a currency not recognised as roubles gets none.
        for (const char *name : {"RUB", "rub", "руб.", "РУБ.", "₽", "рублей", " RUB "})
            QVERIFY2(IsRubles(QString::fromUtf8(name)), name);
        // Recognition goes by a list of spellings and not by similarity: "руб" without its full
        // stop and the singular "рубль" are refused, and so is an empty currency. QVERIFY2 prints
        // the name, as the loop itself would not show which one failed.
        for (const char *name : {"USD", "EUR", "руб", "рубль", ""})
            QVERIFY2(!IsRubles(QString::fromUtf8(name)), name);
    }

    // The claimant follows the variant; the compensation runs from the party whose section
    // sums more, under every price basis; the claim value is half of both sections.
    void figures_data()
    {
        // The rows pair both wishes with three price bases. The claimant is also the payer in all
        // six, because the flat, the dearer item under every basis, goes to the party whose wish
        // is followed.
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("basis");
        QTest::addColumn<Grid>("claimant");
        QTest::addColumn<Grid>("payer");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("claimValue");
        // Under the husband's wish he gets the flat, she the car; under hers, the reverse.
        QTest::newRow("husband's wish, his prices") << 0 << 0 << Grid::First << Grid::First << 1500.0 << 2500.0;
        // Her prices put the flat at 3 000 and the car at 1 000: the compensation is (3 000 − 1
        // 000) / 2 = 1 000 and the claim value (3 000 + 1 000) / 2 = 2 000. His prices give 1 500
        // and 2 500 in the same way, and the agreed 3 500 gives 1 250 and 2 250.
        QTest::newRow("husband's wish, her prices") << 0 << 1 << Grid::First << Grid::First << 1000.0 << 2000.0;
        QTest::newRow("husband's wish, agreed") << 0 << 2 << Grid::First << Grid::First << 1250.0 << 2250.0;
        QTest::newRow("wife's wish, his prices") << 1 << 0 << Grid::Second << Grid::Second << 1500.0 << 2500.0;
        QTest::newRow("wife's wish, her prices") << 1 << 1 << Grid::Second << Grid::Second << 1000.0 << 2000.0;
        QTest::newRow("wife's wish, agreed") << 1 << 2 << Grid::Second << Grid::Second << 1250.0 << 2250.0;
    }

    void figures()
    {
        QFETCH(int, variant);
        QFETCH(int, basis);
        const QString file = m_dir.filePath(QStringLiteral("figures-%1-%2.dop").arg(variant).arg(basis));
        // The flat has three different prices here, unlike in caseFile, so that taking figures
        // from the wrong price basis shows up as a wrong number.
        makeCalculation(file, {{"Flat", 1, 2, 4000, 3000, 3500}, {"Car", 2, 1, 1000, 1000, 1000}});
        testlib::ShownBoard shown(file, DivisionVariant(variant), PriceBasis(basis));
        QVERIFY(shown.opened);
        // No typed value and no choice of basis are passed, so the claim value is computed as half
        // of both sections together.
        const ClaimFigures figures = ClaimFiguresOf(shown.board, "RUB");
        QTEST(figures.claimant, "claimant");
        QTEST(figures.compensation.payer, "payer");
        QTEST(figures.compensation.amount, "amount");
        QTEST(figures.claimValue, "claimValue");
        // Claim values between 2 000 and 2 500 stay in the lowest bracket, so the minimum of 4 000
        // applies in every row.
        QCOMPARE(figures.duty, std::optional<qint64>(4000));
        QVERIFY(!figures.claimValueTyped);

        // A value the lawyer typed replaces the computed one; a claim in another currency has
        // no duty.
        const ClaimFigures typed = ClaimFiguresOf(shown.board, "USD", 4180000.0);
        // The typed value is taken as given, without a check against the items, and a flag records
        // where it came from so that the text can say so.
        QCOMPARE(typed.claimValue, 4180000.0);
        QVERIFY(typed.claimValueTyped);
        // An empty optional is a different answer from a duty of zero: it tells the text that no
        // duty could be worked out, as the scale is in roubles.
        QCOMPARE(typed.duty, std::optional<qint64>());
    }

    // What the new placeholders of a claim become ("|" parts lines, "~" is a no-break space).
    void claimFields_data()
    {
        // A row names a set from detailsNamed, the variant, one placeholder and its whole expected
        // text. The items and prices are those of caseFile on the agreed basis.
        QTest::addColumn<QString>("details");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("value");
        // Twelve underscores, the gap left in the text to be filled in by hand when a detail is
        // not known.
        const QString blank = "____________";
        QTest::newRow("claimant's birth, husband") << "full" << 0 << "{claimant-birth}" << "12.03.1985";
        QTest::newRow("claimant's birth, wife") << "full" << 1 << "{claimant-birth}" << "01.07.1987";
        // Roles follow the variant: under 1 the wife claims, so the defendant's particulars are
        // taken from the first party's details.
        QTest::newRow("defendant's id, wife claims") << "full" << 1 << "{defendant-id}" << "паспорт 4510 123456";
        QTest::newRow("no details: a blank") << "none" << 0 << "{court}" << blank;
        QTest::newRow("no details: no date") << "none" << 0 << "{marriage-date}" << blank;
        QTest::newRow("the library declines") << "full" << 0 << "{claimant-5}" << "Ивановым Иваном Ивановичем";
        QTest::newRow("a corrected form") << "typed" << 0 << "{claimant-5}" << "Ивановым И. И.";
        // The correction is stored for the first party. Under variant 1 the husband is the
        // defendant, and his corrected form has to move with him and not stay with the claimant.
        QTest::newRow("the correction follows the husband") << "typed" << 1 << "{defendant-5}" << "Ивановым И. И.";
        // The Boat is listed without a price. It adds nothing to the sum, so {claimant-sum} below
        // is the Flat's 4 000 alone.
        QTest::newRow("husband's items") << "full" << 0 << "{claimant-items}" << "Flat~— 4~000,00~руб.|Boat~— стоимость не указана";
        QTest::newRow("wife's items") << "full" << 1 << "{claimant-items}" << "Flat~— 4~000,00~руб.";
        QTest::newRow("the husband's, when she claims") << "full" << 1 << "{defendant-items}" << "Car~— 1~000,00~руб.|Boat~— стоимость не указана";
        QTest::newRow("claimant's sum") << "full" << 0 << "{claimant-sum}" << "4~000,00~руб.";
        // The husband's section sums 4 000 and the wife's 1 000, so he pays (4 000 − 1 000) / 2 =
        // 1 500. The closing "|" in the expected text is an empty last line of the field. The
        // request is numbered 4 because this case has no debts; with debts it becomes 5.
        QTest::newRow("the husband pays") << "full" << 0 << "{compensation-request}"
            << "4. Взыскать с~Иванова Ивана Ивановича в пользу Ивановой Марии Петровны денежную компенсацию "
               "превышения стоимости передаваемого Иванову Ивану Ивановичу имущества над причитающейся долей "
               "в размере 1~500,00~руб.|";
        // Under her wish she gets the Flat and he the Car and the unpriced Boat. The amount is
        // again 1 500, but payer and payee change places in each grammatical case of the sentence.
        QTest::newRow("the wife pays") << "full" << 1 << "{compensation-request}"
            << "4. Взыскать с~Ивановой Марии Петровны в пользу Иванова Ивана Ивановича денежную компенсацию "
               "превышения стоимости передаваемого Ивановой Марии Петровне имущества над причитающейся долей "
               "в размере 1~500,00~руб.|";
        QTest::newRow("payer") << "full" << 1 << "{payer}" << "Иванова Мария Петровна";
        QTest::newRow("payee, dative") << "full" << 1 << "{payee-3}" << "Иванову Ивану Ивановичу";
        // The number depends on the request before it: with a compensation the costs are the
        // fifth, without one the fourth, as noPaymentNoCompensationRequest checks.
        QTest::newRow("costs, fifth") << "full" << 0 << "{costs-request}"
            << "5. Взыскать с ответчика в пользу истца расходы по уплате государственной пошлины в размере 4~000~руб.";
        // Half of 4 000 + 1 000. The unallocated Dacha is left out; its 500 would have made the
        // value 2 750.
        QTest::newRow("claim value") << "full" << 0 << "{claim-value}" << "2~500,00~руб.";
        QTest::newRow("claim value typed") << "typed" << 0 << "{claim-value}" << "4~180~000,00~руб.";
        // The duty follows the typed 4 180 000 and not the 2 500 the items would give: 45 000 +
        // 0,7% of 1 180 000 = 53 260.
        QTest::newRow("its duty") << "typed" << 0 << "{duty}" << "53~260~руб.";
        QTest::newRow("divorced") << "full" << 0 << "{marriage-status}"
            << "Брак между сторонами расторгнут 05.11.2024 (мировой судья участка №~5), что подтверждается "
               "свидетельством о расторжении брака II-МЮ №~654321.";
        QTest::newRow("still married") << "married" << 0 << "{marriage-status}"
            << "Брак между сторонами не расторгнут. Согласно пункту 1 статьи 38 Семейного кодекса Российской "
               "Федерации раздел общего имущества супругов может быть произведён и в период брака.";
        // The field is present but empty, which differs from a blank of underscores: the paragraph
        // has nothing to say while the marriage lasts, so there is nothing to fill in.
        QTest::newRow("no limitation while married") << "married" << 0 << "{limitation}" << "";
        // The block brings its own two empty lines at the start, so a claim without a
        // representative, in the row after the next, leaves no gap behind.
        QTest::newRow("a representative") << "full" << 0 << "{representative-block}"
            << "||Представитель истца: Сидорова Анна Петровна|адрес: г. Москва, ул. Тверская, д. 1|"
               "полномочия: доверенность 77 АБ 1234567";
        QTest::newRow("no representative") << "none" << 0 << "{representative-block}" << "";
        QTest::newRow("today") << "none" << 0 << "{today}" << "14.12.2026";
    }

    void claimFields()
    {
        QFETCH(QString, details);
        QFETCH(int, variant);
        QFETCH(QString, placeholder);
        QFETCH(QString, value);
        // The whole list is built for each row, although one field is looked up, so the checks on
        // its size and order run for every combination of details and variant.
        const QList<ClaimField> fields = ClaimFields(claimOf(details, variant));
        // The sizes are compared before the loop because it indexes both lists with one counter. A
        // placeholder added to one list and not to the other, or put in another place, fails here
        // and not in a document.
        QCOMPARE(fields.size(), ClaimPlaceholders().size());
        for (qsizetype i = 0; i < fields.size(); ++i)
            QCOMPARE(fields[i].placeholder, ClaimPlaceholders()[i]);
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const ClaimField &f) { return f.placeholder == placeholder; });
        // Both conditions are needed before the next line: the placeholder must exist in the list,
        // and its lines, which are optional, must hold a value before they are read.
        QVERIFY(field != fields.end() && field->lines);
        QCOMPARE(field->lines->join(u'|'), value.replace(u'~', QChar(0x00A0)));
        // With complete details the field under test must not contain a blank. Four underscores
        // are enough to find one, as the gap is longer than that.
        if (details == "full")
            QVERIFY(field->lines->join(u'|').contains("____") == false);
    }

    // Every form of a name the claim writes: the library's, declined with the sex of the
    // party's role, or the lawyer's correction wherever that form stands.
    void nameFormsThroughTheClaim_data()
    {
        // The rows cross a corrected and an uncorrected set with both variants. The placeholder's
        // suffix is the number of the grammatical case wanted: 2 genitive, 3 dative, 5
        // instrumental.
        QTest::addColumn<bool>("corrected");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("value"); // "~" is a no-break space
        // The sex comes from the party's place, as the first party is the husband. It matters for
        // a foreign surname ending in a consonant, which is declined for a man and left unchanged
        // for a woman.
        QTest::newRow("a man's foreign name, instrumental") << false << 0 << "{claimant-5}" << "Дюпоном Мишелем";
        QTest::newRow("a man's foreign name, genitive") << false << 0 << "{payer-2}" << "Дюпона Мишеля";
        QTest::newRow("a man's foreign name, dative") << false << 0 << "{payer-3}" << "Дюпону Мишелю";
        QTest::newRow("he pays") << false << 0 << "{compensation-request}"
            << "4. Взыскать с~Дюпона Мишеля в пользу Смирновой-Корсаковой Анны Сергеевны денежную компенсацию "
               "превышения стоимости передаваемого Дюпону Мишелю имущества над причитающейся долей в размере "
               "1~500,00~руб.|";
        QTest::newRow("corrected instrumental") << true << 0 << "{claimant-5}" << "Дюпоном М.";
        QTest::newRow("corrected genitive") << true << 0 << "{payer-2}" << "Дюпона М.";
        QTest::newRow("corrected dative") << true << 0 << "{payer-3}" << "Дюпону М.";
        // Three corrections meet in one sentence: the husband's genitive and dative and the wife's
        // genitive, which is the one form of hers that the test corrects.
        QTest::newRow("corrected, he pays") << true << 0 << "{compensation-request}"
            << "4. Взыскать с~Дюпона М. в пользу Смирновой-Корсаковой А. С. денежную компенсацию превышения "
               "стоимости передаваемого Дюпону М. имущества над причитающейся долей в размере 1~500,00~руб.|";
        // Under variant 1 the husband receives the money. His corrections must then fill the
        // payee's placeholders, and in the row for "{defendant-5}" the defendant's.
        QTest::newRow("corrected, he receives") << true << 1 << "{payee-2}" << "Дюпона М.";
        QTest::newRow("corrected, he receives, dative") << true << 1 << "{payee-3}" << "Дюпону М.";
        QTest::newRow("corrected, he defends") << true << 1 << "{defendant-5}" << "Дюпоном М.";
        // The preposition takes its longer form because the name starts with «с» and another
        // consonant. It depends on the payer's name, so it changes when the payer does; with the
        // husband paying it is plain «с».
        QTest::newRow("she pays: «со»") << false << 1 << "{compensation-request}"
            << "4. Взыскать со~Смирновой-Корсаковой Анны Сергеевны в пользу Дюпона Мишеля денежную компенсацию "
               "превышения стоимости передаваемого Смирновой-Корсаковой Анне Сергеевне имущества над "
               "причитающейся долей в размере 1~500,00~руб.|";
    }

    void nameFormsThroughTheClaim()
    {
        QFETCH(bool, corrected);
        QFETCH(int, variant);
        QFETCH(QString, placeholder);
        QFETCH(QString, value);
        const QString file = m_dir.filePath(QStringLiteral("forms-%1-%2.dop").arg(corrected).arg(variant));
        QFile::remove(file);
        makeCalculation(file, {{"Flat", 1, 2, 4000, 3000, 4000}, {"Car", 2, 1, 1000, 1000, 1000}}, "Дюпон Мишель",
                        "Смирнова-Корсакова Анна Сергеевна");
        // Forms are stored by party and grammatical case. The rows with corrected = false write no
        // details at all, so what they see comes from the library.
        if (corrected)
            writeCaseDetails(file, {{"FirstPartGenitive", "Дюпона М."},
                                    {"FirstPartDative", "Дюпону М."},
                                    {"FirstPartInstrumental", "Дюпоном М."},
                                    {"SecondPartGenitive", "Смирновой-Корсаковой А. С."}});
        testlib::ShownBoard shown(file, DivisionVariant(variant), PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        // No date is passed here, unlike in claimOf. The placeholders tested in this table contain
        // no date and no limitation, so the day of the run does not matter.
        const QList<ClaimField> fields = ClaimFields(ClaimCaseOf(shown.board, shown.dm.readCaseDetails(), "RUB"));
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const ClaimField &f) { return f.placeholder == placeholder; });
        QVERIFY(field != fields.end() && field->lines);
        QCOMPARE(field->lines->join(u'|'), value.replace(u'~', QChar(0x00A0)));
    }

    // «с» and «к» before a name, by Russian spelling.
    void preposition_data()
    {
        // «с» grows to «со» before с, з, ш or ж followed by a consonant, and before щ even with a
        // vowel after it. «к» grows to «ко» before г or к followed by a consonant. The rows come
        // in pairs that differ in the second letter to show both sides of the rule.
        QTest::addColumn<QString>("preposition");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("joined"); // "~" is a no-break space
        QTest::newRow("с + vowel") << "с" << "Ивановой" << "с~Ивановой";
        QTest::newRow("с + с + vowel") << "с" << "Сергеева" << "с~Сергеева";
        QTest::newRow("с + с + consonant") << "с" << "Смирновой-Корсаковой" << "со~Смирновой-Корсаковой";
        QTest::newRow("с + з + consonant") << "с" << "Зверева" << "со~Зверева";
        QTest::newRow("с + з + vowel") << "с" << "Зайцева" << "с~Зайцева";
        QTest::newRow("с + ш + consonant") << "с" << "Шмелёва" << "со~Шмелёва";
        QTest::newRow("с + ж + consonant") << "с" << "Жданова" << "со~Жданова";
        QTest::newRow("с + ж + vowel") << "с" << "Жукова" << "с~Жукова";
        QTest::newRow("с + щ") << "с" << "Щукина" << "со~Щукина";
        QTest::newRow("с + other consonants") << "с" << "Кравцова" << "с~Кравцова";
        // A soft sign is not a vowel, but it does not count as a consonant either, so the short
        // form stays.
        QTest::newRow("с + с + soft sign") << "с" << "Сьянова" << "с~Сьянова";
        // The added vowel is a small letter and the preposition keeps its capital, as at the start
        // of a sentence.
        QTest::newRow("capital С") << "С" << "Смирновой" << "Со~Смирновой";
        // The rule looks at Russian letters: a Latin S followed by a consonant does not lengthen
        // the preposition.
        QTest::newRow("с + Latin") << "с" << "Smith" << "с~Smith";
        QTest::newRow("к + г + consonant") << "к" << "Гвоздеву" << "ко~Гвоздеву";
        QTest::newRow("к + к + consonant") << "к" << "Кравцову" << "ко~Кравцову";
        QTest::newRow("к + к + vowel") << "к" << "Кузнецову" << "к~Кузнецову";
        QTest::newRow("к + с + consonant") << "к" << "Смирновой" << "к~Смирновой";
        // Other prepositions pass through unchanged even where speech might lengthen them; just
        // the no-break space is added.
        QTest::newRow("в stays") << "в" << "Владимире" << "в~Владимире";
    }

    void preposition()
    {
        QFETCH(QString, preposition);
        QFETCH(QString, word);
        QFETCH(QString, joined);
        QCOMPARE(WithPreposition(preposition, word), joined.replace(u'~', QChar(0x00A0)));
    }

    // A claim made by hand: the husband claims and receives the flat, the wife the car; the
    // payment as given.
    static ClaimCase handMade(const QMap<QString, QString> &details, double payment = 1500,
                              QList<ClaimItem> wifes = {{"Car", 1000}})
    {
        // No file, board or data module is involved, so what ClaimCaseOf would normally work out
        // has to be set here. A new field of ClaimCase that the text depends on needs a value here
        // as well.
        ClaimCase claim;
        claim.parties = {"Иванов Иван Иванович", "Иванова Мария Петровна", "г. Москва", "г. Тверь"};
        claim.details = details;
        claim.currency = "RUB";
        claim.today = QDate(2026, 12, 14);
        // The Flat's 4 000 is repeated as the first section's sum below, and the two have to be
        // kept in step. The wife's sum is added up from the items passed in.
        claim.claimantItems = {{"Flat", 4000}};
        claim.defendantItems = wifes;
        // Kept separately from the two sections, because the property list and the attachments go
        // through the items in this order. A test that replaces allItems alone, as
        // titleDocumentsAttachedOnce does, changes the attachments but not the figures.
        claim.allItems = claim.claimantItems + claim.defendantItems;
        ClaimFigures figures;
        figures.first.sum = 4000;
        for (const ClaimItem &item : wifes)
            figures.second.sum += item.value.value_or(0);
        // The husband is the payer in every handmade claim, and the payment is not derived from
        // the sums. By default the sums 4 000 and 1 000 do agree with 1 500; a row may still pass
        // 0 to see the text without a compensation.
        figures.compensation = {Grid::First, payment};
        // By default (4 000 + 1 000) / 2 = 2 500 for both the share and the claim value. Without
        // items for the wife it is 2 000.
        figures.share = figures.claimValue = (figures.first.sum + figures.second.sum) / 2;
        figures.claimed = figures.first.sum;
        // The three duties are set to the minimum directly. They are not recomputed when a test
        // later changes the claim value, so such a test should not check the duty.
        figures.duty = figures.shareDuty = figures.claimedDuty = 4000;
        claim.figures = figures;
        return claim;
    }

    static QString fieldOf(const ClaimCase &claim, const QString &placeholder)
    {
        for (const ClaimField &field : ClaimFields(claim))
            if (field.placeholder == placeholder)
                return field.lines.value_or(QStringList{"<none>"}).join(u'|').replace(QChar(0x00A0), u'~');
        return "<missing>";
    }

    // The limitation period against the dates: from the day the claimant learned of the
    // violation, three years; without that day, the divorce settles it only within three years.
    void limitation_data()
    {
        // All rows are measured against 14.12.2026, the date set in handMade. An empty divorce
        // date means still married, and an empty second column that the day the claimant learned
        // of the violation is not known.
        QTest::addColumn<QString>("divorce");
        QTest::addColumn<QString>("learned");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("sentenceEnd"); // of {limitation}
        QTest::addColumn<bool>("warned");
        const QString notPassed = "поэтому срок исковой давности истцом не пропущен.";
        QTest::newRow("married") << "" << "" << int(Limitation::NotRunning) << "" << false;
        QTest::newRow("divorced two years ago") << "2024-12-14" << "" << int(Limitation::SinceDivorce)
                                                << "Со дня расторжения брака три года не истекли, " + notPassed << false;
        // The period's last day still counts: three years from 14.12.2023 end on 14.12.2026, which
        // is today. The next row starts one day earlier and can no longer rely on the divorce.
        QTest::newRow("three years to the day") << "2023-12-14" << "" << int(Limitation::SinceDivorce)
                                                << "Со дня расторжения брака три года не истекли, " + notPassed << false;
        // More than three years after the divorce and with no other day given, the state is
        // Unknown and not Expired: the sentence leaves a gap for the day, and a warning asks for
        // it.
        QTest::newRow("three years and a day, no day given")
            << "2023-12-13" << "" << int(Limitation::Unknown)
            << "О нарушении своего права истец узнал ____________, " + notPassed << true;
        // The day of learning takes over from the divorce: the marriage ended in 2015, but three
        // years from 10.02.2025 have not passed.
        QTest::newRow("long ago, learned recently")
            << "2015-05-01" << "2025-02-10" << int(Limitation::Running)
            << "О нарушении своего права истец узнал 10.02.2025, три года с этого дня не истекли, " + notPassed << false;
        // An expired period is not written into the claim as a date. The gap stands in its place,
        // as if no day had been given, and the state and the warning tell the lawyer.
        QTest::newRow("learned over three years ago")
            << "2015-05-01" << "2023-12-13" << int(Limitation::Expired)
            << "О нарушении своего права истец узнал ____________, " + notPassed << true;
        QTest::newRow("learned three years ago to the day")
            << "2015-05-01" << "2023-12-14" << int(Limitation::Running)
            << "О нарушении своего права истец узнал 14.12.2023, три года с этого дня не истекли, " + notPassed << false;
    }

    void limitation()
    {
        QFETCH(QString, divorce);
        QFETCH(QString, learned);
        QFETCH(QString, sentenceEnd);
        QFETCH(bool, warned);
        // The full set has dates of its own, so both are overwritten, with an empty string where
        // the row leaves one out. The empty string must work like a missing detail.
        QMap<QString, QString> details = fullCaseDetails();
        details.insert("ClaimValueBasis", "share");
        details.insert("DivorceDate", divorce);
        details.insert("ViolationDate", learned);
        const ClaimCase claim = handMade(details);
        QFETCH(int, state);
        // The enum is compared as int because the data column is declared as int.
        QCOMPARE(int(LimitationOf(claim).state), state);
        const QString sentence = fieldOf(claim, "{limitation}");
        // The field is either quite empty or begins with a space and the fixed opening words. The
        // ending is checked apart from the opening, so the legal wording between them can change
        // without touching the rows.
        QVERIFY2(sentenceEnd.isEmpty() ? sentence.isEmpty() : sentence.startsWith(" Трёхлетний срок исковой давности"),
                 qPrintable(sentence));
        QVERIFY2(sentenceEnd.isEmpty() || sentence.endsWith(sentenceEnd), qPrintable(sentence));
        // The filter keeps the warnings about the violation and drops the others, such as the one
        // about a small claim value, so that the count is 0 or 1.
        const QStringList warnings = ClaimWarnings(claim).filter("о нарушении");
        QCOMPARE(warnings.size(), warned ? 1 : 0);
    }

    // What follows the case: the requests, the attachments and the signature ("~" a no-break
    // space, "|" parts lines).
    void conditionalWording_data()
    {
        // Each row sets four facts and reads one placeholder. Attachment numbers are the delicate
        // part: they shift with the facts, and the calculation's number is quoted in several
        // places that must agree with the list.
        QTest::addColumn<bool>("divorced");
        QTest::addColumn<bool>("representative");
        QTest::addColumn<double>("payment");
        QTest::addColumn<bool>("wifeReceives");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("value");
        const QString att = "1. Документ об уплате государственной пошлины.|2. Копия свидетельства о заключении брака.|";
        // %1 is the number of the second line in this piece. The first line's number is added by
        // the row, since both depend on how many attachments come before them.
        const QString common = "Копии правоустанавливающих документов на имущество.|%1. Документы об оценке стоимости "
                               "имущества.|";
        // Two fixed papers, the title documents as 3 and the valuation as 4 make the calculation
        // number 5.
        QTest::newRow("attachments: married, no representative")
            << false << false << 1500.0 << true << "{attachments}"
            << att + "3. " + common.arg(4) + "5. Расчёт цены иска (приложение №~5).|6. Документ о направлении ответчику "
                                                 "копии искового заявления и приложенных к нему документов.";
        // The divorce certificate enters as 3 and moves everything after it by one, so the
        // calculation becomes 6. The representative's authority comes after the calculation and
        // moves just the last line.
        QTest::newRow("attachments: divorced, with a representative")
            << true << true << 1500.0 << true << "{attachments}"
            << att + "3. Копия свидетельства о расторжении брака или решения суда о расторжении брака.|4. " +
                   common.arg(5) +
                   "6. Расчёт цены иска (приложение №~6).|7. Документ, удостоверяющий полномочия представителя: "
                   "доверенность 77 АБ 1234567.|8. Документ о направлении ответчику копии искового заявления и "
                   "приложенных к нему документов.";
        // The heading of the calculation must quote the number it has in the attachment list for
        // the same facts, 6 here.
        QTest::newRow("the calculation's heading") << true << true << 1500.0 << true << "{calculation-heading}"
                                                   << "Приложение №~6 к исковому заявлению";
        QTest::newRow("signed by the claimant") << false << false << 1500.0 << true << "{signature}"
                                                << "Истец ____________________ / Иванов Иван Иванович /";
        QTest::newRow("signed by the representative")
            << false << true << 1500.0 << true << "{signature}"
            << "Представитель истца Иванова Ивана Ивановича (доверенность 77 АБ 1234567)|____________________ / "
               "Сидорова Анна Петровна /";
        // One numbered request covers both parties; the second party's part starts a new line
        // without a number, so the requests after it keep theirs.
        QTest::newRow("both receive") << false << false << 1500.0 << true << "{ownership-requests}"
                                      << "3. Признать за Ивановым Иваном Ивановичем право собственности на следующее "
                                         "имущество:|– Flat~— 4~000,00~руб.|Признать за Ивановой Марией Петровной "
                                         "право собственности на следующее имущество:|– Car~— 1~000,00~руб.";
        // A party with no items gets no part in the request, not a heading over an empty list. The
        // payment is 2 000 here, half of the Flat's 4 000.
        QTest::newRow("the wife receives nothing")
            << false << false << 2000.0 << false << "{ownership-requests}"
            << "3. Признать за Ивановым Иваном Ивановичем право собственности на следующее имущество:|– Flat~— "
               "4~000,00~руб.";
        QTest::newRow("a payment") << false << false << 1500.0 << true << "{compensation-clause}"
                                   << "; разница в стоимости возмещается денежной компенсацией в размере 1~500,00~руб., "
                                      "которую истец выплачивает ответчику (расчёт цены иска~— приложение №~5)";
        // Without a payment the clause shrinks to the reference to the calculation, which is still
        // attached.
        QTest::newRow("no payment: no compensation") << false << false << 0.0 << true << "{compensation-clause}"
                                                     << " (расчёт цены иска~— приложение №~5)";
        QTest::newRow("no payment: no request") << false << false << 0.0 << true << "{compensation-request}" << "";
        // The compensation's caption disappears with the payment. Captions and figures are
        // separate placeholders that must have the same number of lines, or the amounts would
        // stand beside the wrong captions.
        QTest::newRow("no payment: no row") << false << false << 0.0 << true << "{calc-captions}"
                                            << "Цена иска: доля истца, половина общей стоимости|Государственная "
                                               "пошлина (пп. 1 п. 1 ст. 333.19 НК РФ)";
        QTest::newRow("a payment: its row") << false << false << 1500.0 << true << "{calc-figures}"
                                            << "2~500,00~руб.|1~500,00~руб.|4~000~руб.";
    }

    void conditionalWording()
    {
        QFETCH(bool, divorced);
        QFETCH(bool, representative);
        QFETCH(double, payment);
        QFETCH(bool, wifeReceives);
        QFETCH(QString, placeholder);
        QMap<QString, QString> details = fullCaseDetails();
        // The full set contains both a divorce and a representative, so a row takes away what it
        // does not want.
        if (!divorced)
            details.remove("DivorceDate");
        if (!representative)
            details.remove("Representative");
        const ClaimCase claim = handMade(details, payment, wifeReceives ? QList<ClaimItem>{{"Car", 1000}} : QList<ClaimItem>{});
        QTEST(fieldOf(claim, placeholder), "value");
    }

    // The claim value: the share, the property claimed, or a value typed, each said as it is.
    void claimValueSentence_data()
    {
        // Three ways to set the claim value, and the text has to say which was used. When it is
        // not the share, the share is still given beside it, in the sentence and as a caption of
        // its own.
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("captions");
        QTest::newRow("share") << "share" << ""
                               << "Цена иска определена по пункту 2 части 1 статьи 91 Гражданского процессуального "
                                  "кодекса Российской Федерации как стоимость доли истца в общем имуществе (половина "
                                  "общей стоимости имущества, подлежащего разделу) и составляет 2~500,00~руб."
                               << "Цена иска: доля истца, половина общей стоимости";
        // The property claimed is the husband's Flat at 4 000, against a share of (4 000 + 1 000)
        // / 2 = 2 500.
        QTest::newRow("claimed") << "claimed" << ""
                                 << "Цена иска определена по пункту 2 части 1 статьи 91 Гражданского "
                                    "процессуального кодекса Российской Федерации как стоимость имущества, которое "
                                    "истец просит передать ему, и составляет 4~000,00~руб. (доля истца в общем "
                                    "имуществе~— 2~500,00~руб.)"
                                 << "Цена иска: стоимость имущества, передаваемого истцу|Доля истца, половина общей "
                                    "стоимости";
        QTest::newRow("typed") << "" << "4180000"
                               << "Цена иска определена истцом и составляет 4~180~000,00~руб. (доля истца в общем "
                                  "имуществе, половина общей стоимости имущества, подлежащего разделу,~— 2~500,00~руб.)"
                               << "Цена иска, определённая истцом|Доля истца, половина общей стоимости";
    }

    void claimValueSentence()
    {
        QFETCH(QString, basis);
        QFETCH(QString, typed);
        // handMade does not read the details when it fills the figures, so choosing "claimed" or
        // typing a value has to be repeated in the figures by hand below. Otherwise the sentence
        // and the amount would disagree.
        ClaimCase claim = handMade({{"ClaimValueBasis", basis}});
        if (basis == "claimed") {
            claim.figures->byClaimed = true;
            claim.figures->claimValue = claim.figures->claimed;
        }
        if (!typed.isEmpty()) {
            claim.figures->claimValueTyped = true;
            claim.figures->claimValue = typed.toDouble();
        }
        QTEST(fieldOf(claim, "{claim-value-sentence}"), "sentence");
        // section() with an end of -3 cuts off the last two captions, the compensation and the
        // duty, which are the same in every row. What remains is the part about the claim value.
        QTEST(fieldOf(claim, "{calc-captions}").section(u'|', 0, -3), "captions");
    }

    // The spouses' shares and an item divided in shares of ownership through the claim: the
    // wife claims 2/3 for the children's sake, the flat divided 1/2 and 1/2; with half each
    // request 1 stays as it was.
    void sharesThroughTheClaim_data()
    {
        // Empty shares mean that none are written to the file, and the claim then has to work with
        // halves. The variant is the wife's wish, so the claimant's share is hers.
        QTest::addColumn<QString>("husbandShare");
        QTest::addColumn<QString>("wifeShare");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("value");
        const QString two = "2/3", one = "1/3";
        // The reason is stored with a full stop at its end, yet it stands in brackets here without
        // one. In the longer paragraph of {shares-grounds} the sentence must end with one full
        // stop and not two.
        QTest::newRow("request 1, shares") << one << two << "{shares-request}"
            << "отступив от начала равенства долей супругов на основании пункта 2 статьи 39 Семейного кодекса "
               "Российской Федерации (в интересах несовершеннолетних детей, проживающих с истцом) и определив долю "
               "Ивановой Марии Петровны в общем имуществе в размере 2/3, долю Иванова Ивана Ивановича~— в размере 1/3";
        QTest::newRow("request 1, halves") << "" << "" << "{shares-request}" << "признав доли супругов в нём равными";
        QTest::newRow("how to divide, shares") << one << two << "{shares-clause}"
            << "с отступлением от начала равенства долей супругов так, чтобы доля истца составила 2/3, а доля "
               "ответчика~— 1/3";
        QTest::newRow("how to divide, halves") << "" << "" << "{shares-clause}" << "так, чтобы доли супругов были равны";
        // The reason is in the details of this row too. With equal shares it is not used, since
        // there is no departure from equality to explain.
        QTest::newRow("grounds, halves") << "" << "" << "{shares-grounds}" << "";
        QTest::newRow("grounds, shares") << one << two << "{shares-grounds}"
            << " Согласно пункту 2 статьи 39 Семейного кодекса Российской Федерации суд вправе отступить от начала "
               "равенства долей супругов в их общем имуществе исходя из интересов несовершеннолетних детей и (или) "
               "исходя из заслуживающего внимания интереса одного из супругов. Основание для этого: в интересах "
               "несовершеннолетних детей, проживающих с истцом.";
        // Half of the Flat's 4 000 is 2 000 for each. An item divided in shares is named in a
        // sentence for each owner, the claimant first, and is left out of the list of whole items
        // after them. The wife gets no whole item, so there is no list for her.
        QTest::newRow("the shares of ownership") << one << two << "{ownership-requests}"
            << "3. Признать за Ивановой Марией Петровной право собственности на 1/2 долю в праве общей долевой "
               "собственности на следующее имущество: Flat, стоимость доли~— 2~000,00~руб.|"
               "Признать за Ивановым Иваном Ивановичем право собственности на 1/2 долю в праве общей долевой "
               "собственности на следующее имущество: Flat, стоимость доли~— 2~000,00~руб.|"
               "Признать за Ивановым Иваном Ивановичем право собственности на следующее имущество:|"
               "– Car~— 1~000,00~руб.;|– Boat~— стоимость не указана.";
        QTest::newRow("the calculation's items") << one << two << "{claimant-items}" << "Flat (1/2 доли)~— 2~000,00~руб.";
        QTest::newRow("the calculation's figures") << one << two << "{calc-captions}"
            << "Цена иска: доля истца, 2/3 общей стоимости|Доля ответчика, 1/3 общей стоимости (п. 2 ст. 39 СК РФ)|"
               "Денежная компенсация; её выплачивает ответчик|Государственная пошлина (пп. 1 п. 1 ст. 333.19 НК РФ)";
        // He receives 2 000 + 1 000 = 3 000 and she 2 000, in all 5 000. Her 2/3 is 3 333,33 and
        // his third 1 666,67, so he pays 3 000 − 1 666,67 = 1 333,33, which brings her to her
        // share.
        QTest::newRow("the calculation's amounts") << one << two << "{calc-figures}"
            << "3~333,33~руб.|1~666,67~руб.|1~333,33~руб.|4~000~руб.";
        QTest::newRow("the claim value, shares") << one << two << "{claim-value}" << "3~333,33~руб.";
        QTest::newRow("the claim value, halves") << "" << "" << "{claim-value}" << "2~500,00~руб.";
    }
    void sharesThroughTheClaim()
    {
        QFETCH(QString, husbandShare);
        QFETCH(QString, wifeShare);
        QFETCH(QString, placeholder);
        QMap<QString, QString> details{{"ShareReason", "в интересах несовершеннолетних детей, проживающих с истцом."}};
        // The two shares go in together: a row with just one of them filled would write an empty
        // share for the other.
        if (!husbandShare.isEmpty())
            details.insert({{"FirstPartShare", husbandShare}, {"SecondPartShare", wifeShare}});
        const QString file = caseFile("shares.dop", details);
        // The table of item shares is created by the test itself. The item's ID is looked up by
        // its description, as it is generated when the calculation is made. One fraction is
        // stored, the first party's; the rest belongs to the second.
        execSql(file, {"CREATE TABLE item_shares (ItemID CHAR(36) PRIMARY KEY, FirstPartShare TEXT)",
                       "INSERT INTO item_shares SELECT ID, '1/2' FROM property WHERE Description = 'Flat'"});
        // This wish gives the Car to the husband and would give the Flat wholly to the wife; the
        // stored share overrides that for the Flat.
        testlib::ShownBoard shown(file, DivisionVariant::SecondPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        const ClaimCase claim = ClaimCaseOf(shown.board, shown.dm.readCaseDetails(), "RUB", QDate(2026, 12, 14));
        QTEST(fieldOf(claim, placeholder), "value");
    }

    // The property list of a user's own template names a common debt by the sum owed, never
    // as property worth a sum below zero.
    void propertyListWithDebts()
    {
        // The case's own property has been moved out of the property table, so the list has four
        // lines and not six.
        testlib::ShownBoard shown(makeRealCase(m_dir.filePath("list-debts.dop")), DivisionVariant::FirstPartWish,
                                  PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        // The C locale keeps the numbers free of group separators. A debt is stored as −3 000 000
        // and must be printed as a sum owed, without the minus.
        QCOMPARE(PropertyLines(shown.board, "RUB", QLocale::c()),
                 (QStringList{"Квартира стоимостью 6900000 RUB", "Ипотечный кредит на квартиру, сумма долга 3000000 RUB",
                              "Автомобиль Kia Rio стоимостью 1200000 RUB", "Кредит на автомобиль, сумма долга 400000 RUB"}));
    }

    // The lawyer's case with the wife's 2/3 for the children's sake and the flat divided 1/2
    // and 1/2, claimed by the wife: she keeps the mortgage, he the car with its loan. He
    // receives 3 450 000 + 1 200 000 − 400 000 = 4 250 000 net, she 3 450 000 − 3 000 000 =
    // 450 000; of the 4 700 000 his third is 1 566 666,67, so he pays 2 683 333,33 and she ends
    // at her 3 133 333,33. The claim value is her 2/3 of the 8 100 000 property.
    void realCaseWithShares_data()
    {
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("value");
        // Half of 6 900 000 is 3 450 000 for each side. The debts are absent from this request,
        // because nobody can be recognised as the owner of a debt; they have a request of their
        // own after it.
        QTest::newRow("the flat's shares") << "{ownership-requests}"
            << "3. Признать за Ивановой Марией Петровной право собственности на 1/2 долю в праве общей долевой "
               "собственности на следующее имущество: Квартира, кадастровый номер 69:40:0100123:456, стоимость "
               "доли~— 3~450~000,00~руб.|Признать за Ивановым Иваном Ивановичем право собственности на 1/2 долю в "
               "праве общей долевой собственности на следующее имущество: Квартира, кадастровый номер "
               "69:40:0100123:456, стоимость доли~— 3~450~000,00~руб.|Признать за Ивановым Иваном Ивановичем право "
               "собственности на следующее имущество:|– Автомобиль Kia Rio, VIN Z94CB41AAER123456, г/н А123ВС 69~— "
               "1~200~000,00~руб.";
        // The proportions are said by role, 2/3 for the claimant and 1/3 for the defendant, but
        // each whole debt stays with the party who goes on paying it. The compensation evens out
        // the difference.
        QTest::newRow("the debts by the shares") << "{debts-request}"
            << "|4. Признать общими долгами супругов следующие обязательства и распределить их между сторонами "
               "пропорционально присуждённым долям, истцу~— 2/3 доли, ответчику~— 1/3 доли (пункт 3 статьи 39 "
               "Семейного кодекса Российской Федерации), учтя их при разделе общего имущества и оставив их "
               "исполнение:|за Ивановой Марией Петровной:|– Ипотечный кредит на квартиру, кредитный договор "
               "№~90123456 от 15.03.2016, кредитор ПАО Сбербанк~— сумма долга 3~000~000,00~руб.;|за Ивановым Иваном "
               "Ивановичем:|– Кредит на автомобиль, кредитный договор №~625/0018-0123456 от 20.05.2022, кредитор "
               "Банк ВТБ (ПАО)~— сумма долга 400~000,00~руб.";
        QTest::newRow("the payment") << "{compensation}" << "2~683~333,33~руб.";
        // The shares in the table are of the property, as the claim value is, so that they add
        // up to the 8 100 000 above them.
        QTest::newRow("the calculation's amounts") << "{calc-figures}"
            << "5~400~000,00~руб.|2~700~000,00~руб.|2~683~333,33~руб.|61~800~руб.";
        // 8 100 000 × 2/3 = 5 400 000. The duty for it in the row above is 45 000 + 0,7% of 2 400
        // 000 = 61 800.
        QTest::newRow("the claim value") << "{claim-value}" << "5~400~000,00~руб.";
        // Two different totals stand side by side in the note: the claim value comes from the
        // property of 8 100 000, while the compensation comes from the 4 700 000 that remain after
        // the debts. The subtraction is written out so that a reader can check it.
        QTest::newRow("the calculation's note") << "{calculation-note}"
            << "Цена иска определена по пункту 2 части 1 статьи 91 Гражданского процессуального кодекса Российской "
               "Федерации как стоимость доли истца в общем имуществе (2/3 общей стоимости имущества, подлежащего "
               "разделу) и составляет 5~400~000,00~руб.; общие долги супругов в цену иска не включены, так как цена "
               "иска определяется стоимостью истребуемого имущества. Денежная компенсация составляет разницу "
               "стоимости имущества, передаваемого ответчику, за вычетом переданных ему общих долгов, и стоимости его "
               "доли (1/3 от 4~700~000,00~руб.): 4~250~000,00~руб. − 1~566~666,67~руб. = 2~683~333,33~руб.";
    }
    void realCaseWithShares()
    {
        QFETCH(QString, placeholder);
        const QString file = makeRealCase(m_dir.filePath("real-shares.dop"));
        // Added to a file in which makeRealCase has already written details. This has to happen
        // before the board is opened, so that the shares are there when it reads the case.
        testlib::writeCaseDetails(file, {{"FirstPartShare", "1/3"}, {"SecondPartShare", "2/3"}, {"ShareReason", "в интересах детей"}});
        execSql(file, {"CREATE TABLE item_shares (ItemID CHAR(36) PRIMARY KEY, FirstPartShare TEXT)",
                       "INSERT INTO item_shares SELECT ID, '1/2' FROM property WHERE Description = 'Квартира'"});
        testlib::ShownBoard shown(file, DivisionVariant::SecondPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        const ClaimCase claim = ClaimCaseOf(shown.board, shown.dm.readCaseDetails(), "RUB", QDate(2026, 12, 14));
        QTEST(fieldOf(claim, placeholder), "value");
    }

    // Both readings of the claim value from the board, and the warning until one is chosen:
    // the sample case, 7 950 000 against 4 180 000.
    void claimValueBasis()
    {
        const QString file = m_dir.filePath("basis.dop");
        QFile::remove(file);
        // The husband receives 6 800 000 + 1 150 000 = 7 950 000 and the wife 410 000. Half of the
        // 8 360 000 is 4 180 000, so the two readings lie far apart and lead to different duties.
        makeCalculation(file, {{"Квартира", 1, 2, 6800000, 6800000, 6800000}, {"Автомобиль", 1, 1, 1150000, 1150000, 1150000},
                               {"Дача", 2, 2, 410000, 410000, 410000}}, "А", "Б");
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        const ClaimFigures share = ClaimFiguresOf(shown.board, "RUB");
        QCOMPARE(share.share, 4180000.0);
        QCOMPARE(share.claimed, 7950000.0);
        QCOMPARE(share.claimValue, 4180000.0);
        // Both duties are available whichever reading is chosen, so that they can be compared: 53
        // 260 for the share, and 45 000 + 0,7% of 4 950 000 = 79 650 for the property claimed.
        QCOMPARE(share.shareDuty, std::optional<qint64>(53260));
        QCOMPARE(share.claimedDuty, std::optional<qint64>(79650));
        // The empty third argument means no typed value; the fourth switches to the property
        // claimed.
        const ClaimFigures claimed = ClaimFiguresOf(shown.board, "RUB", {}, true);
        QCOMPARE(claimed.claimValue, 7950000.0);
        QCOMPARE(claimed.duty, std::optional<qint64>(79650));
        // The words filtered for occur in the warning about the choice of the claim value.
        // Choosing "share" must silence it although the value stays the same: the warning is about
        // a choice not made, not about the amount.
        QCOMPARE(ClaimWarnings(ClaimCaseOf(shown.board, fullCaseDetails(), "RUB")).filter("без движения").size(), 1);
        QMap<QString, QString> chosen = fullCaseDetails();
        chosen.insert("ClaimValueBasis", "share");
        QCOMPARE(ClaimWarnings(ClaimCaseOf(shown.board, chosen, "RUB")).filter("без движения").size(), 0);
    }

    // The property list in court format, for the shipped template; the seven placeholders'
    // list stays as it always was.
    void courtPropertyList()
    {
        const QString file = m_dir.filePath("list.dop");
        QFile::remove(file);
        // Her price for the second item is 1, far from the others, so a list made on the wrong
        // price basis would be noticed. The third item has no agreed price.
        makeCalculation(file, {{"Квартира № 5", 1, 2, 6800000, 6800000, 6800000}, {"Машина", 2, 1, 800000.5, 1, 800000.5},
                               {"Гараж", 1, 1, 10, 10, {}}}, "А", "Б");
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        const ClaimCase claim = ClaimCaseOf(shown.board, {}, "RUB");
        // Court format groups the digits, writes both kopeck digits, ties the number sign to its
        // number with a no-break space, and says in words that a price is missing.
        QCOMPARE(fieldOf(claim, "{court-property-list}"),
                 QString("Квартира №~5 стоимостью 6~800~000,00~руб.|Машина стоимостью 800~000,50~руб.|Гараж, стоимость "
                         "не указана"));
        // The older list keeps its plain form, down to the two spaces where the missing price
        // would stand. Templates already in use get this text, so it must not be tidied to match
        // the court format.
        QCOMPARE(fieldOf(claim, "{property-list}"),
                 QString("Квартира № 5 стоимостью 6800000 RUB|Машина стоимостью 800000.5 RUB|Гараж стоимостью  RUB"));
    }

    // Without a payment there is no compensation request, and the costs are the fourth.
    // The payment rule at the kopeck's edge: a payment that rounds to 0,00 is none, and the
    // claim asks for no compensation; half a kopeck rounds up and is asked for.
    void noPaymentNoCompensationRequest_data()
    {
        // The amount paid is half the difference of the two sums, and it is the rounded amount
        // that decides whether there is a request.
        QTest::addColumn<double>("husband");
        QTest::addColumn<double>("wife");
        QTest::addColumn<QString>("compensation"); // the request's amount, or none
        QTest::newRow("equal sums") << 1000.0 << 1000.0 << QString();
        // (1 000,008 − 1 000) / 2 = 0,004, which rounds to 0,00. Testing the unrounded amount
        // against zero would ask the court for a payment of nothing.
        QTest::newRow("rounds to 0,00") << 1000.008 << 1000.0 << QString();
        // (1 000,01 − 1 000) / 2 = 0,005, which rounds up to 0,01, the smallest payment that can
        // be claimed.
        QTest::newRow("half a kopeck") << 1000.01 << 1000.0 << QString("0,01");
    }

    void noPaymentNoCompensationRequest()
    {
        QFETCH(double, husband);
        QFETCH(double, wife);
        QFETCH(QString, compensation);
        // The row's name makes the file name unique, so nothing has to be removed first.
        const QString file = m_dir.filePath(QStringLiteral("even-%1.dop").arg(QTest::currentDataTag()));
        makeCalculation(file, {{"Flat", 1, 1, husband, husband, husband}, {"Car", 2, 2, wife, wife, wife}}, "А", "Б");
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        const QList<ClaimField> fields = ClaimFields(ClaimCaseOf(shown.board, {}, "RUB"));
        // Unlike fieldOf, this lookup works on one list built beforehand and leaves no-break
        // spaces as they are, so the texts searched for below are pieces without such spaces.
        const auto value = [&fields](const QString &placeholder) {
            for (const ClaimField &f : fields)
                if (f.placeholder == placeholder)
                    return f.lines.value_or(QStringList{"<none>"}).join(u'|');
            return QString("<missing>");
        };
        if (compensation.isEmpty()) {
            QCOMPARE(value("{compensation-request}"), QString());
            // The costs take the number of the request that fell out, so the numbering has no gap.
            QVERIFY(value("{costs-request}").startsWith("4. Взыскать с ответчика"));
        } else {
            QVERIFY2(value("{compensation-request}").contains(compensation), qPrintable(value("{compensation-request}")));
            QVERIFY(value("{costs-request}").startsWith("5. Взыскать с ответчика"));
        }
    }

    // The warnings before a claim, in their order.
    void warnings_data()
    {
        // The complete list is compared, so an extra warning or another order fails as much as a
        // missing one.
        QTest::addColumn<QString>("details");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QStringList>("warnings");
        const QString unallocated = "Не распределено имущество, которое не войдёт в требования о разделе: «Dacha».";
        const QString unpriced = "Не указана стоимость имущества: «Boat».";
        // The small case's value goes to a justice of the peace.
        const QString peace = "Цена иска не превышает 50 000 руб.: дело подсудно мировому судье (пункт 3 части 1 "
                              "статьи 23 ГПК РФ).";
        // Three warnings remain even with every detail filled in, because they come from the
        // items: the Dacha is allocated to nobody, the Boat has no agreed price, and the claim
        // value is just 2 500.
        QTest::newRow("every detail") << "full" << 0 << "RUB" << QStringList{unallocated, unpriced, peace};
        // In dollars the warning about the court for small claims is gone, since its limit is in
        // roubles. The missing particulars are joined into one warning, in a fixed order.
        QTest::newRow("no details, another currency")
            << "none" << 0 << "USD"
            << QStringList{unallocated, unpriced,
                           "Не заполнены обязательные сведения: дата рождения истца, место рождения истца, "
                           "идентификатор истца, суд.",
                           "Валюта расчёта «USD» — не рубли: государственная пошлина не рассчитана."};
        // The same file would be complete if the husband claimed. The particulars required are the
        // claimant's, so the wish followed decides whether they are missing. The court is a common
        // detail and is not reported.
        QTest::newRow("the wife claims without her particulars")
            << "husband's only" << 1 << "RUB"
            << QStringList{unallocated, unpriced,
                           "Не заполнены обязательные сведения: дата рождения истца, место рождения истца, "
                           "идентификатор истца.",
                           peace};
    }

    void warnings()
    {
        QFETCH(QString, details);
        QFETCH(int, variant);
        QFETCH(QString, currency);
        QTEST(ClaimWarnings(claimOf(details, variant, currency)), "warnings");
    }

    // An item whose wish is a code another tool wrote is in neither party's section: it is
    // named as unallocated, though the other spouse's wish is set.
    void oddWishCodeIsUnallocated()
    {
        // The husband's wish holds 5, which is neither party's code, and the wife's holds 1. Under
        // his wish the valid code of the other column must not be used in its place.
        const QString file = m_dir.filePath("odd.dop");
        makeCalculation(file, {{"Flat", 1, 2, 1000, 1000, 1000}, {"Odd", 5, 1, 10, 10, 10}}, "А", "Б");
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        QCOMPARE(ClaimCaseOf(shown.board, {}, "RUB").unallocated, QStringList{"Odd"});
    }

    // An item as the claim's lists name it: the identifier after a comma, introduced where it
    // is only a cadastral number or a VIN; a debt with its contract, creditor and the sum owed
    // ("~" is a no-break space).
    void itemParticulars_data()
    {
        // Two forms are expected for each item: one for a running list, with the price in words,
        // and one with a dash before the amount. The Acquired date is the same for all rows and is
        // set in the test.
        QTest::addColumn<QString>("description");
        QTest::addColumn<double>("value"); // a negative value: none
        QTest::addColumn<ItemKind>("kind");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("creditor");
        QTest::addColumn<QString>("court");
        QTest::addColumn<QString>("dashed");
        // The title document of ordinary property is not part of its line, and neither is the
        // date. A comma before the price appears once there are particulars in between, as the
        // next row shows.
        QTest::newRow("no identifier") << "Гараж" << 10.0 << ItemKind::Joint << "" << "ЕГРН" << ""
                                       << "Гараж стоимостью 10,00~руб." << "Гараж~— 10,00~руб.";
        // The spaces around the identifier are dropped before its form is recognised. A number in
        // the cadastral pattern standing alone gets the words in front; in the next row they are
        // already typed, so none are added.
        QTest::newRow("a bare cadastral number")
            << "Квартира" << 6900000.0 << ItemKind::Joint << " 69:40:0100123:456 " << "" << ""
            << "Квартира, кадастровый номер 69:40:0100123:456, стоимостью 6~900~000,00~руб."
            << "Квартира, кадастровый номер 69:40:0100123:456~— 6~900~000,00~руб.";
        QTest::newRow("typed with its words")
            << "Квартира" << 6900000.0 << ItemKind::Joint << "кад. № 69:40:0100123:456" << "" << ""
            << "Квартира, кад. № 69:40:0100123:456, стоимостью 6~900~000,00~руб."
            << "Квартира, кад. № 69:40:0100123:456~— 6~900~000,00~руб.";
        // The seventeen characters before the comma are taken for a VIN although a number plate
        // follows them. Seventeen digits without a letter, in the next row, may be an account and
        // stay as typed.
        QTest::newRow("a bare VIN and a plate")
            << "Автомобиль" << 1200000.0 << ItemKind::Joint << "Z94CB41AAER123456, г/н А123ВС 69" << "" << ""
            << "Автомобиль, VIN Z94CB41AAER123456, г/н А123ВС 69, стоимостью 1~200~000,00~руб."
            << "Автомобиль, VIN Z94CB41AAER123456, г/н А123ВС 69~— 1~200~000,00~руб.";
        QTest::newRow("seventeen digits are no VIN")
            << "Вклад" << 5.0 << ItemKind::Joint << "12345678901234567" << "" << ""
            << "Вклад, 12345678901234567, стоимостью 5,00~руб." << "Вклад, 12345678901234567~— 5,00~руб.";
        QTest::newRow("no value") << "Гараж" << -1.0 << ItemKind::Joint << "69:40:0100123:457" << "" << ""
                                  << "Гараж, кадастровый номер 69:40:0100123:457, стоимость не указана"
                                  << "Гараж, кадастровый номер 69:40:0100123:457~— стоимость не указана";
        // The identifier «договор № 1» is already contained in the document's name, so it is not
        // said twice. The document also holds the date, so no date is added.
        QTest::newRow("a debt: its contract holds the number")
            << "Кредит" << 400000.0 << ItemKind::Debt << "договор № 1" << "кредитный договор № 1 от 01.02.2020"
            << "ПАО Банк" << "Кредит, кредитный договор № 1 от 01.02.2020, кредитор ПАО Банк, сумма долга 400~000,00~руб."
            << "Кредит, кредитный договор № 1 от 01.02.2020, кредитор ПАО Банк~— сумма долга 400~000,00~руб.";
        // Here the identifier is something else than the contract, so both are given, the
        // identifier first.
        QTest::newRow("a debt: an account beside the contract")
            << "Кредитная карта" << 50000.0 << ItemKind::Debt << "счёт 40817" << "договор от 01.02.2020" << ""
            << "Кредитная карта, счёт 40817, договор от 01.02.2020, сумма долга 50~000,00~руб."
            << "Кредитная карта, счёт 40817, договор от 01.02.2020~— сумма долга 50~000,00~руб.";
        // With no document to hold the date, the Acquired date is added as the date of the
        // contract.
        QTest::newRow("a debt: the contract's date apart")
            << "Заём" << 100.0 << ItemKind::Debt << "договор № 7" << "" << ""
            << "Заём, договор № 7, дата договора 01.02.2020, сумма долга 100,00~руб."
            << "Заём, договор № 7, дата договора 01.02.2020~— сумма долга 100,00~руб.";
        QTest::newRow("a debt without its sum") << "Долг" << -1.0 << ItemKind::Debt << "" << "" << "Петров П. П."
                                                << "Долг, дата договора 01.02.2020, кредитор Петров П. П., сумма "
                                                   "долга не указана"
                                                << "Долг, дата договора 01.02.2020, кредитор Петров П. П.~— сумма "
                                                   "долга не указана";
    }

    void itemParticulars()
    {
        QFETCH(QString, description);
        QFETCH(double, value);
        QFETCH(ItemKind, kind);
        QFETCH(QString, identifier);
        QFETCH(QString, document);
        QFETCH(QString, creditor);
        QFETCH(QString, court);
        QFETCH(QString, dashed);
        // The details are filled by field and not in a braced list, so the row stays right if the
        // order of the fields changes.
        ItemDetails details;
        details.Kind = kind;
        details.Identifier = identifier;
        details.TitleDocument = document;
        details.Creditor = creditor;
        // The contract's date: said where the contract's document does not say it.
        details.Acquired = "2020-02-01";
        // A negative number in the column stands for a missing value, as a double cannot be empty.
        // A debt's value is therefore given here as a positive sum, although a calculation file
        // stores it below zero.
        const ClaimItem item{description, value < 0 ? std::nullopt : std::optional(value), details};
        QCOMPARE(CourtItemLine(item, "RUB"), court.replace(u'~', QChar(0x00A0)));
        QCOMPARE(CourtItemLine(item, "RUB", " — "), dashed.replace(u'~', QChar(0x00A0)));
    }

    // The shares the debts are distributed by, as the request says them.
    void divisionShares()
    {
        // Without arguments the shares are halves. The fraction is the claimant's: 2/4 is reduced
        // and treated like the default, while 3/5 leaves the defendant 2/5 and names each party's
        // share.
        QCOMPARE(DivisionSharesText(), QString("по 1/2 доле каждому"));
        QCOMPARE(DivisionSharesText(2, 4), QString("по 1/2 доле каждому"));
        QCOMPARE(DivisionSharesText(3, 5), QString("истцу\u00A0— 3/5 доли, ответчику\u00A0— 2/5 доли"));
    }

    // The lawyer's case: the particulars, the debts and the own property through the claim's
    // placeholders under each wish ("|" parts lines, "~" is a no-break space).
    void realCase_data()
    {
        // The variant matters for the roles and for who gets what; the common property, the debts
        // as a whole and the own property are the same under both.
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("value");
        // The names are taken from RealCaseNames, so a change in how particulars are written is
        // made in one place. They already use "~" for the no-break space that fieldOf produces.
        const QString &mortgage = RealCaseNames::mortgage, &carLoan = RealCaseNames::carLoan;
        const QString &flat = RealCaseNames::flat, &car = RealCaseNames::car;
        const QString distribute = "Признать общими долгами супругов следующие обязательства и распределить их между "
                                   "сторонами пропорционально присуждённым долям, по 1/2 доле каждому (пункт 3 статьи "
                                   "39 Семейного кодекса Российской Федерации), учтя их при разделе общего имущества и "
                                   "оставив их исполнение:";
        QTest::newRow("the property acquired, without the debts")
            << 0 << "{court-property-list}"
            << flat + ", стоимостью 6~900~000,00~руб.|" + car + ", стоимостью 1~200~000,00~руб.";
        // The first "|" is an empty line that belongs to the field and separates the paragraph
        // from the text before it. A case without debts can then leave the field empty with no
        // gap.
        QTest::newRow("the common debts stated")
            << 0 << "{common-debts}"
            << "|В период брака супругами в интересах семьи приняты также обязательства, которые являются их общими "
               "долгами:|– " + mortgage + ", сумма долга 3~000~000,00~руб.;|– " + carLoan +
                   ", сумма долга 400~000,00~руб.|Согласно пункту 3 статьи 39 Семейного кодекса Российской "
                   "Федерации общие долги супругов при разделе общего имущества супругов распределяются между "
                   "супругами пропорционально присуждённым им долям.";
        // Each item names its owner by full name and not by role, so the paragraph would be the
        // same under either wish. The reason, the date and the document follow in brackets, and no
        // value is given, as these items are not divided.
        QTest::newRow("own property, not divided")
            << 1 << "{own-property}"
            << "|Имущество, принадлежавшее каждому из супругов до вступления в брак, а также имущество, полученное "
               "одним из супругов во время брака в дар, в порядке наследования или по иным безвозмездным сделкам, "
               "является его собственностью (пункт 1 статьи 36 Семейного кодекса Российской Федерации). Такое "
               "имущество общим имуществом супругов не является, разделу не подлежит и в требования истца не "
               "включено:|– Дача, кадастровый номер 69:10:0200300:77~— собственность Ивановой Марии Петровны "
               "(получена по наследству после смерти отца; дата приобретения 12.05.2019; свидетельство о праве на "
               "наследство по закону от 12.05.2019);|– Автомобиль Lada Niva, VIN XTA212140E1234567~— собственность "
               "Иванова Ивана Ивановича (приобретён до вступления в брак; дата приобретения 10.06.2010; договор "
               "купли-продажи от 10.06.2010).";
        QTest::newRow("ownership: property only, with identifiers")
            << 0 << "{ownership-requests}"
            << "3. Признать за Ивановым Иваном Ивановичем право собственности на следующее имущество:|– " + flat +
                   "~— 6~900~000,00~руб.|Признать за Ивановой Марией Петровной право собственности на следующее "
                   "имущество:|– " + car + "~— 1~200~000,00~руб.";
        // The debts' request takes number 4 and pushes the compensation to 5 and the costs to 6.
        // Each loan goes with the item it paid for: the mortgage to the party with the flat, the
        // car loan to the party with the car.
        QTest::newRow("the debts' request, husband's wish")
            << 0 << "{debts-request}"
            << "|4. " + distribute + "|за Ивановым Иваном Ивановичем:|– " + mortgage +
                   "~— сумма долга 3~000~000,00~руб.;|за Ивановой Марией Петровной:|– " + carLoan +
                   "~— сумма долга 400~000,00~руб.";
        QTest::newRow("the debts' request, wife's wish")
            << 1 << "{debts-request}"
            << "|4. " + distribute + "|за Ивановой Марией Петровной:|– " + mortgage +
                   "~— сумма долга 3~000~000,00~руб.;|за Ивановым Иваном Ивановичем:|– " + carLoan +
                   "~— сумма долга 400~000,00~руб.";
        // After the debts he has 6 900 000 − 3 000 000 = 3 900 000 and she 1 200 000 − 400 000 =
        // 800 000. He pays (3 900 000 − 800 000) / 2 = 1 550 000.
        QTest::newRow("the compensation, fifth")
            << 0 << "{compensation-request}"
            << "5. Взыскать с~Иванова Ивана Ивановича в пользу Ивановой Марии Петровны денежную компенсацию "
               "превышения стоимости передаваемого Иванову Ивану Ивановичу имущества над причитающейся долей в "
               "размере 1~550~000,00~руб.|";
        // The duty is on the claim value of 4 050 000: 45 000 + 0,7% of 1 050 000 = 52 350.
        QTest::newRow("the costs, sixth") << 1 << "{costs-request}"
                                          << "6. Взыскать с ответчика в пользу истца расходы по уплате "
                                             "государственной пошлины в размере 52~350~руб.";
        QTest::newRow("the division's sums")
            << 1 << "{division-sums}"
            << "истцу передаётся имущество стоимостью 6~900~000,00~руб., ответчику~— стоимостью 1~200~000,00~руб.; "
               "за истцом остаются общие долги в сумме 3~000~000,00~руб., за ответчиком~— в сумме 400~000,00~руб., "
               "так что за вычетом долгов на долю истца приходится 3~900~000,00~руб., на долю ответчика~— "
               "800~000,00~руб.";
        QTest::newRow("what the claimant receives")
            << 0 << "{claimant-items}"
            << flat + "~— 6~900~000,00~руб.|" + mortgage + "~— сумма долга 3~000~000,00~руб.";
        QTest::newRow("the items' heading") << 0 << "{calc-items-heading}" << "Передаваемое имущество и общие долги";
        // Captions and amounts alternate line by line within one field. The debt is shown as a
        // positive sum under its own caption, and the subtraction is left to the last pair.
        QTest::newRow("the claimant's figures")
            << 0 << "{claimant-figures}"
            << "имущество:|6~900~000,00~руб.|долги:|3~000~000,00~руб.|за вычетом долгов:|3~900~000,00~руб.";
        QTest::newRow("the defendant's figures")
            << 1 << "{defendant-figures}"
            << "имущество:|1~200~000,00~руб.|долги:|400~000,00~руб.|за вычетом долгов:|800~000,00~руб.";
        QTest::newRow("the totals' captions")
            << 0 << "{total-captions}"
            << "Общая стоимость имущества, подлежащего разделу|Общие долги супругов|Стоимость имущества за вычетом "
               "долгов";
        // 6 900 000 + 1 200 000 = 8 100 000 of property, 3 000 000 + 400 000 = 3 400 000 of debts,
        // and 4 700 000 left. {total-sum} in the next row keeps giving the net figure.
        QTest::newRow("the totals") << 0 << "{total-figures}" << "8~100~000,00~руб.|3~400~000,00~руб.|4~700~000,00~руб.";
        QTest::newRow("the net sums stay") << 0 << "{total-sum}" << "4~700~000,00~руб.";
        // Half of the property's 8 100 000. Half of the net 4 700 000 would be 2 350 000, which is
        // not the value of what is claimed.
        QTest::newRow("the claim value: the property, half") << 0 << "{claim-value}" << "4~050~000,00~руб.";
        QTest::newRow("how it was taken")
            << 1 << "{calculation-note}"
            << "Цена иска определена по пункту 2 части 1 статьи 91 Гражданского процессуального кодекса Российской "
               "Федерации как стоимость доли истца в общем имуществе (половина общей стоимости имущества, подлежащего "
               "разделу) и составляет 4~050~000,00~руб.; общие долги супругов в цену иска не включены, так как цена "
               "иска определяется стоимостью истребуемого имущества. Денежная компенсация составляет половину "
               "разницы стоимости имущества, передаваемого сторонам, за вычетом переданных им общих долгов: "
               "(3~900~000,00~руб. − 800~000,00~руб.) : 2 = 1~550~000,00~руб.";
        // Known title documents replace the general line about copies of them. They come as 4 to
        // 9, in the order of the items with the own property last, each with a capital letter and
        // marked as a copy. That makes the calculation number 11, which the next row's heading has
        // to repeat.
        QTest::newRow("the title documents attached")
            << 0 << "{attachments}"
            << "1. Документ об уплате государственной пошлины.|2. Копия свидетельства о заключении брака.|3. Копия "
               "свидетельства о расторжении брака или решения суда о расторжении брака.|4. Выписка из ЕГРН от "
               "10.01.2026 (копия).|5. Кредитный договор №~90123456 от 15.03.2016 (копия).|6. Свидетельство о "
               "регистрации ТС 69 12 345678 (копия).|7. Кредитный договор №~625/0018-0123456 от 20.05.2022 "
               "(копия).|8. Свидетельство о праве на наследство по закону от 12.05.2019 (копия).|9. Договор "
               "купли-продажи от 10.06.2010 (копия).|10. Документы об оценке стоимости имущества.|11. Расчёт цены "
               "иска (приложение №~11).|12. Документ, удостоверяющий полномочия представителя: доверенность 77 АБ "
               "1234567.|13. Документ о направлении ответчику копии искового заявления и приложенных к нему "
               "документов.";
        QTest::newRow("the calculation is the eleventh") << 0 << "{calculation-heading}"
                                                         << "Приложение №~11 к исковому заявлению";
    }

    void realCase()
    {
        QFETCH(int, variant);
        QFETCH(QString, placeholder);
        // The claim is built anew for every row. That costs a file each time but keeps the rows
        // independent of one another.
        QTEST(fieldOf(realClaim(variant), placeholder), "value");
    }

    // Nobody owns a debt: no amount of the claim is negative, also in the property list of the
    // seven placeholders, which names a debt by the sum owed. Own property's values are in no
    // line, and its items are nowhere but in their paragraph and the attachments.
    void realCaseKeepsDebtsAndOwnPropertyApart()
    {
        for (int variant : {0, 1}) {
            const ClaimCase claim = realClaim(variant);
            QCOMPARE(fieldOf(claim, "{property-list}"),
                     QString("Квартира стоимостью 6900000 RUB|Ипотечный кредит на квартиру, сумма долга 3000000 RUB|"
                             "Автомобиль Kia Rio стоимостью 1200000 RUB|Кредит на автомобиль, сумма долга 400000 RUB"));
            // Looks for a minus directly before a digit, after a space, a bracket or the "~" that
            // fieldOf writes. Hyphens inside contract numbers, as in 0018-0123456, follow a digit
            // and do not match, nor does a subtraction, which has a space after its sign.
            const QRegularExpression negative(QStringLiteral("(^|[\\s(~])-\\d"));
            for (const ClaimField &field : ClaimFields(claim)) {
                const QString text = fieldOf(claim, field.placeholder);
                QVERIFY2(!negative.match(text).hasMatch(), qPrintable(field.placeholder + ": " + text));
                // These are the values of the dacha and of the husband's earlier car. Neither may
                // appear in a field, not even in the paragraph that names the two items.
                QVERIFY2(!text.contains("1~500~000,00") && !text.contains("300~000,00"),
                         qPrintable(field.placeholder + ": " + text));
                if (field.placeholder != "{own-property}" && field.placeholder != "{attachments}")
                    QVERIFY2(!text.contains("Дача") && !text.contains("Niva"), qPrintable(field.placeholder + ": " + text));
                // Applies to the fields with requests: a heading about the right of ownership must
                // not be followed by a line that states a sum owed. "[^|]*" keeps each half of the
                // match within one line.
                if (field.placeholder.contains("request"))
                    QVERIFY2(!QRegularExpression("право собственности[^|]*\\|[^|]*сумма долга").match(text).hasMatch(),
                             qPrintable(text));
            }
        }
    }

    // The claim value is the value of the property claimed: the debts neither add to it nor take
    // from it, also when they are larger than the property, and own property is no part of it;
    // the compensation is on the net values.
    void claimValueWithDebts_data()
    {
        // The first three rows use the lawyer's case and the last two a case built in the test,
        // where the husband's net value falls below zero.
        QTest::addColumn<bool>("largeDebt");
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("byClaimed");
        QTest::addColumn<double>("claimValue");
        QTest::addColumn<Grid>("payer");
        QTest::addColumn<double>("compensation");
        QTest::newRow("share, husband's wish") << false << 0 << false << 4050000.0 << Grid::First << 1550000.0;
        // The value of the property claimed is the flat's full 6 900 000; the mortgage that comes
        // with it is not deducted. The compensation does not depend on this choice and stays at 1
        // 550 000.
        QTest::newRow("claimed, husband's wish") << false << 0 << true << 6900000.0 << Grid::First << 1550000.0;
        QTest::newRow("claimed, wife's wish") << false << 1 << true << 6900000.0 << Grid::Second << 1550000.0;
        // The husband's flat of 1 000 000 with a debt of 3 000 000; the wife's car of 500 000.
        QTest::newRow("debt larger than the property: share") << true << 0 << false << 750000.0 << Grid::Second << 1250000.0;
        // His net value is 1 000 000 − 3 000 000 = −2 000 000 and hers 500 000, so she pays (500
        // 000 + 2 000 000) / 2 = 1 250 000, though he receives the dearer property.
        QTest::newRow("debt larger than the property: claimed") << true << 0 << true << 1000000.0 << Grid::Second << 1250000.0;
    }

    void claimValueWithDebts()
    {
        QFETCH(bool, largeDebt);
        QFETCH(int, variant);
        QFETCH(bool, byClaimed);
        QString file = m_dir.filePath(QStringLiteral("value-%1.dop").arg(QTest::currentDataTag()).replace(u' ', u'-'));
        if (largeDebt) {
            QFile::remove(file);
            makeCalculation(file, {{"Flat", 1, 1, 1000000, 1000000, 1000000}, {"Loan", 1, 1, -3000000, -3000000, -3000000},
                                   {"Car", 2, 2, 500000, 500000, 500000}}, "А", "Б");
            // An item counts as a debt by its Kind, 1, the code makeRealCase also stores for its
            // two loans. The negative price alone comes from makeCalculation; the kind is added in
            // this table.
            execSql(file, {"CREATE TABLE item_details (ItemID CHAR(36) PRIMARY KEY, Kind INTEGER, Identifier TEXT, "
                           "Acquired TEXT, TitleDocument TEXT, Creditor TEXT, Notes TEXT, OwnBecause TEXT)",
                           "INSERT INTO item_details (ItemID, Kind) SELECT ID, 1 FROM property WHERE Description = 'Loan'"});
        } else {
            makeRealCase(file);
        }
        testlib::ShownBoard shown(file, DivisionVariant(variant), PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        const ClaimFigures figures = ClaimFiguresOf(shown.board, "RUB", {}, byClaimed);
        QTEST(figures.claimValue, "claimValue");
        QTEST(figures.compensation.payer, "payer");
        QTEST(figures.compensation.amount, "compensation");
        // Ties the duty to the claim value actually chosen, so that it cannot be left at the
        // share's duty when the property claimed is the basis.
        QCOMPARE(figures.duty, std::optional<qint64>(StateDuty(figures.claimValue)));
    }

    // Each title document is attached once, in the order of the items, own property last; a
    // document typed as a copy is not called one twice.
    void titleDocumentsAttachedOnce()
    {
        ClaimCase claim = handMade({});
        // Makes an item with a value of 1 and one title document; the value plays no part in the
        // attachments.
        const auto withDocument = [](const QString &name, const QString &document) {
            ClaimItem item{name, 1, {}};
            item.details.TitleDocument = document;
            return item;
        };
        // The first and third items carry the same document typed differently: a capital letter,
        // spaces at the start and in the middle, and a full stop at the end. They must count as
        // one, placed where it first occurs. The Car has no document and adds no line.
        claim.allItems = {withDocument("Flat", "выписка из ЕГРН от 10.01.2026."), withDocument("Car", ""),
                          withDocument("Garage", " Выписка из ЕГРН  от 10.01.2026"),
                          withDocument("Boat", "копия судового билета")};
        claim.ownItems = {withDocument("Dacha", "договор дарения от 01.02.2015")};
        // Without details the parties are still married, so two fixed attachments come first.
        // section() skips them and takes the next four, which end with the valuation documents;
        // their number, 6, shows that the repeated document took none.
        QCOMPARE(fieldOf(claim, "{attachments}").section(u'|', 2, 5),
                 QString("3. Выписка из ЕГРН от 10.01.2026 (копия).|4. Копия судового билета.|5. Договор дарения от "
                         "01.02.2015 (копия).|6. Документы об оценке стоимости имущества."));
    }

    void warningsOfEmptyParties()
    {
        // No names are passed to makeCalculation and no addresses are set, while the details are
        // complete. What is missing therefore comes from the calculation itself.
        const QString file = m_dir.filePath("nobody.dop");
        makeCalculation(file, {{"Flat", 1, 1, 1000, 1000, 1000}});
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        // Both names are asked for, but just the claimant's address. The claim value is 1 000 / 2
        // = 500, so the warning about the justice of the peace comes as well, after the missing
        // particulars.
        QCOMPARE(ClaimWarnings(ClaimCaseOf(shown.board, fullCaseDetails(), "RUB")),
                 (QStringList{"Не указано имя истца.", "Не указано имя ответчика.",
                              "Не заполнены обязательные сведения: адрес истца.",
                              "Цена иска не превышает 50 000 руб.: дело подсудно мировому судье (пункт 3 части 1 "
                              "статьи 23 ГПК РФ)."}));
    }
};

DOLMIRA_TEST_MAIN(TestClaimFigures)
#include "tst_claim_figures.moc"
