#include "config/uConfig.h"
#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uBoard.h"
#include "dialogs/frmCaseDetails.h"
#include "testlib/board.h"
#include "testlib/calculation.h"
#include "testlib/files.h"
#include "testlib/lineedits.h"
#include "testlib/stubprompts.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QScopeGuard>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace testlib;

// The case details dialog: what it stores, and what it shows of the claim.
class TestCaseDetails : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_files = 0;

    // The flat to the husband and the car to the wife under his wish.
    QString freshFile(const QString &second = "Иванова Мария Петровна")
    {
        const QString file = m_dir.filePath(QStringLiteral("case%1.dop").arg(++m_files));
        makeCalculation(file, {{"Flat", 1, 2, 40000, 40000, 40000}, {"Car", 2, 1, 10000, 10000, 10000}},
                        "Иванов Иван Иванович", second);
        return file;
    }

    static QStringList tables(const QString &file)
    {
        return queryColumn(file, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    }

private slots:
    void initTestCase() { Settings.Currency = "RUB"; }

    // OK on an untouched dialog leaves the file as it is; what was typed is stored in one go
    // and shown again; a cleared field removes its detail.
    void detailsRoundTrip()
    {
        const QString file = freshFile();
        const QByteArray untouched = fileHash(file);
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByExpert, TBoard::Access::Edit);
        QVERIFY(shown.opened);
        {
            TCaseDetailsFrm dialog(shown.dm, shown.board);
            QVERIFY(dialog.btnOkClick());
        }
        QCOMPARE(fileHash(file), untouched);
        QVERIFY(!tables(file).contains("case_details"));

        {
            TCaseDetailsFrm dialog(shown.dm, shown.board);
            dialog.edCourt->setText("  Хорошёвский районный суд ");
            dialog.firstPart.birthDate->set->setChecked(true);
            dialog.firstPart.birthDate->date->setDate(QDate(1985, 3, 12));
            dialog.secondPart.identifier->setText("СНИЛС 123-456-789 01");
            dialog.edRepresentative->setText("Сидорова Анна Петровна");
            dialog.edClaimValue->setText("4 180 000.5");
            QVERIFY(dialog.btnOkClick());
        }
        const QMap<QString, QString> stored{{"Court", "Хорошёвский районный суд"},
                                            {"FirstPartBirthDate", "1985-03-12"},
                                            {"SecondPartIdentifier", "СНИЛС 123-456-789 01"},
                                            {"Representative", "Сидорова Анна Петровна"},
                                            {"ClaimValue", "4180000.5"}};
        QCOMPARE(shown.dm.readCaseDetails(), stored);

        TCaseDetailsFrm again(shown.dm, shown.board);
        QCOMPARE(again.edCourt->text(), QString("Хорошёвский районный суд"));
        QCOMPARE(again.firstPart.birthDate->isoDate(), QString("1985-03-12"));
        QCOMPARE(again.secondPart.birthDate->isoDate(), QString());
        QCOMPARE(again.edClaimValue->text(), PlainNumberText(4180000.5));
        again.edCourt->clear();
        again.firstPart.birthDate->set->setChecked(false);
        QVERIFY(again.btnOkClick());
        QCOMPARE(shown.dm.readCaseDetails().keys(), (QStringList{"ClaimValue", "Representative", "SecondPartIdentifier"}));
    }

    // OK on an untouched dialog writes nothing, also where the file holds what the dialog
    // cannot show as stored: a date written otherwise, a number in another notation, a name
    // with a blank at its end.
    void untouchedOkKeepsWhatTheDialogCannotShow()
    {
        const QString file = freshFile("Иванова Мария Петровна ");
        writeCaseDetails(file, {{"MarriageDate", "12.03.2001"}, {"ClaimValue", "5e6"}});
        const QByteArray stored = fileHash(file);
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::Edit));
        TCaseDetailsFrm dialog(dm, board);
        QVERIFY(dialog.btnOkClick());
        QCOMPARE(fileHash(file), stored);
    }

    // The details read from the file show from their start, the long ones too, also in the
    // field that has the focus and in each one Tab goes to.
    void storedTextShowsFromItsStart()
    {
        const QString file = freshFile(QStringLiteral("Иванова Мария Петровна ").repeated(5).trimmed());
        const QString address = QStringLiteral("117218, г. Москва, ул. Кржижановского, д. 20/30, корп. 1; ").repeated(3);
        writeCaseDetails(file, {{"Court", QStringLiteral("Черёмушкинский районный суд г. Москвы ").repeated(4)},
                                {"CourtAddress", address},
                                {"SecondPartBirthPlace", address},
                                {"RepresentativeAddress", address},
                                {"ShareReason", address}});
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::Edit));
        TCaseDetailsFrm dialog(dm, board);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const QStringList faults = fieldsNotFromTheStart(&dialog);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // A claim value that is no amount, or not above zero, is refused, and nothing is written.
    void claimValueMustBeAnAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("words") << "четыре миллиона";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-5";
    }

    void claimValueMustBeAnAmount()
    {
        QFETCH(QString, typed);
        const QString file = freshFile();
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::Edit));
        StubPrompts prompts;
        TCaseDetailsFrm dialog(dm, board);
        dialog.edCourt->setText("Суд");
        dialog.edClaimValue->setText(typed);
        QVERIFY(!dialog.btnOkClick());
        QCOMPARE(prompts.errors.size(), 1);
        QVERIFY(prompts.errors[0].contains(typed));
        QCOMPARE(dm.readCaseDetails(), (QMap<QString, QString>()));
    }

    // The instrumental forms: the library's, ready to correct; a correction is stored and
    // shown again; a name the library cannot read is shown as written, with a note.
    void instrumentalForms()
    {
        const QString file = freshFile("Әлия Нұрланқызы");
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::Edit));
        {
            TCaseDetailsFrm dialog(dm, board);
            QCOMPARE(dialog.firstPart.instrumental->text(), QString("Ивановым Иваном Ивановичем"));
            QVERIFY(dialog.firstPart.lblInstrumentalNote->isHidden());
            QCOMPARE(dialog.secondPart.instrumental->text(), QString("Әлия Нұрланқызы"));
            QVERIFY(!dialog.secondPart.lblInstrumentalNote->isHidden());
            QVERIFY(!dialog.secondPart.lblInstrumentalNote->text().isEmpty());
            dialog.firstPart.instrumental->setText("Ивановым И. И.");
            QVERIFY(dialog.btnOkClick());
        }
        // The library's own form is no correction, also for the undeclined name.
        QCOMPARE(dm.readCaseDetails(), (QMap<QString, QString>{{"FirstPartInstrumental", "Ивановым И. И."}}));
        TCaseDetailsFrm again(dm, board);
        QCOMPARE(again.firstPart.instrumental->text(), QString("Ивановым И. И."));
        again.firstPart.instrumental->setText("Ивановым Иваном Ивановичем");
        QVERIFY(again.btnOkClick());
        QCOMPARE(dm.readCaseDetails(), (QMap<QString, QString>()));
    }

    // All three forms of each name, declined with the sex of the party's role (a foreign man's
    // name that its endings would give a woman); each is stored only when corrected.
    void everyFormOfTheNames()
    {
        const QString file = m_dir.filePath(QStringLiteral("case%1.dop").arg(++m_files));
        makeCalculation(file, {{"Flat", 1, 2, 40000, 40000, 40000}}, "Дюпон Мишель", "Иванова Мария Петровна");
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::Edit));
        {
            TCaseDetailsFrm dialog(dm, board);
            QCOMPARE(dialog.firstPart.genitive->text(), QString("Дюпона Мишеля"));
            QCOMPARE(dialog.firstPart.dative->text(), QString("Дюпону Мишелю"));
            QCOMPARE(dialog.firstPart.instrumental->text(), QString("Дюпоном Мишелем"));
            QCOMPARE(dialog.secondPart.genitive->text(), QString("Ивановой Марии Петровны"));
            QCOMPARE(dialog.secondPart.dative->text(), QString("Ивановой Марии Петровне"));
            QCOMPARE(dialog.secondPart.instrumental->text(), QString("Ивановой Марией Петровной"));
            dialog.firstPart.dative->setText("Дюпону М.");
            dialog.secondPart.genitive->setText("Ивановой М. П.");
            QVERIFY(dialog.btnOkClick());
        }
        QCOMPARE(dm.readCaseDetails(), (QMap<QString, QString>{{"FirstPartDative", "Дюпону М."},
                                                                {"SecondPartGenitive", "Ивановой М. П."}}));
        TCaseDetailsFrm again(dm, board);
        QCOMPARE(again.firstPart.dative->text(), QString("Дюпону М."));
        QCOMPARE(again.firstPart.genitive->text(), QString("Дюпона Мишеля"));
        QCOMPARE(again.secondPart.genitive->text(), QString("Ивановой М. П."));
    }

    // Both readings of the claim value with their duties; the basis chosen is the claim value
    // and is stored, as is the day the claimant learned of the violation.
    void claimValueBasis()
    {
        const QString file = freshFile();
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByExpert, TBoard::Access::Edit);
        QVERIFY(shown.opened);
        {
            TCaseDetailsFrm dialog(shown.dm, shown.board);
            const auto money = [](double amount) { return GroupedAmountText(amount) + " RUB"; };
            const QString duty = QLocale().toString(4000) + " RUB";
            QCOMPARE(dialog.cbClaimValueBasis->currentIndex(), 0); // unset: the share, shown as chosen
            QCOMPARE(dialog.lblBothReadingsShown->text(),
                     QString("%1 (duty %2) / %3 (duty %2)").arg(money(25000), duty, money(40000)));
            dialog.cbClaimValueBasis->setCurrentIndex(1);
            QCOMPARE(dialog.lblClaimValueShown->text(), money(40000));
            dialog.violationDate->setIsoDate("2025-02-10");
            QVERIFY(dialog.btnOkClick());
        }
        QCOMPARE(shown.dm.readCaseDetails(),
                 (QMap<QString, QString>{{"ClaimValueBasis", "claimed"}, {"ViolationDate", "2025-02-10"}}));
        TCaseDetailsFrm again(shown.dm, shown.board);
        QCOMPARE(again.cbClaimValueBasis->currentIndex(), 1);
        QCOMPARE(again.violationDate->isoDate(), QString("2025-02-10"));
    }

    // Each caption of the claim's figures is said once, and so is why no duty is computed in a
    // currency other than roubles; with roubles each reading has its duty.
    void figuresSayEachThingOnce_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("currency");
        for (const char *language : {"English", "Русский", "Български"}) {
            QTest::addRow("%s, USD", language) << QString(language) << "USD";
            QTest::addRow("%s, roubles", language) << QString(language) << "RUB";
        }
    }
    void figuresSayEachThingOnce()
    {
        QFETCH(QString, language);
        QFETCH(QString, currency);
        const QString current = QDir::currentPath();
        QDir::setCurrent(DOLMIRA_SOURCE_DIR "/resources");
        TLocalizer localizer;
        Settings.Language = language;
        ApplyLanguageSetting(localizer);
        QDir::setCurrent(current);
        Settings.Currency = currency;
        const auto restore = qScopeGuard([] {
            Settings.Language = QString();
            Settings.Currency = "RUB";
        });
        const QString file = freshFile();
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::Edit));
        board.Show(DivisionVariant::FirstPartWish, PriceBasis::ByExpert);
        TCaseDetailsFrm dialog(dm, board);
        QStringList captions;
        int reasons = 0;
        for (const QLabel *label : dialog.findChild<QGroupBox *>("gbClaimFigures")->findChildren<QLabel *>()) {
            if (label->buddy() || label->text().endsWith(':'))
                captions << QString(label->text()).remove('&');
            reasons += label->text().count(Text("sDutyNotRubles"));
        }
        QCOMPARE(QSet<QString>(captions.begin(), captions.end()).size(), captions.size());
        QCOMPARE(reasons, currency == "USD" ? 1 : 0);
        QCOMPARE(dialog.lblBothReadingsShown->text().count(currency), 2 + (currency == "USD" ? 0 : 2));
        // The basis reads as chosen, not as the grey hint of an empty box.
        QCOMPARE(dialog.cbClaimValueBasis->currentText(), Text("sBasisShare"));
    }

    // The claim's figures follow the value typed; a small claim goes to a justice of the peace.
    void liveFigures()
    {
        const QString file = freshFile();
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        TCaseDetailsFrm dialog(shown.dm, shown.board);
        // In the interface's locale, with the currency setting.
        const auto money = [](double amount) { return GroupedAmountText(amount) + " RUB"; };
        QCOMPARE(dialog.lblClaimValueShown->text(), money(25000));
        QCOMPARE(dialog.lblStateDutyShown->text(), QLocale().toString(4000) + " RUB");
        QVERIFY(dialog.lblCompensationShown->text().startsWith(money(15000)));
        QVERIFY(dialog.lblCompensationShown->text().indexOf("Иванов Иван Иванович") <
                dialog.lblCompensationShown->text().indexOf("Иванова Мария Петровна"));
        QVERIFY(!dialog.lblCourtHint->isHidden());
        dialog.edClaimValue->setText("4180000");
        QCOMPARE(dialog.lblClaimValueShown->text(), money(4180000));
        QCOMPARE(dialog.lblStateDutyShown->text(), QLocale().toString(53260) + " RUB");
        QVERIFY(dialog.lblCourtHint->isHidden());

        // A calculation open read-only is only shown.
        QCOMPARE(dialog.buttons->standardButtons(), QDialogButtonBox::Close);
        QVERIFY(dialog.edCourt->isReadOnly());
    }

    // The shares: what they give each spouse shows as they are typed; shares that make no
    // whole are refused with nothing written; others are stored as reduced fractions, and
    // the board's payment follows them.
    void shares()
    {
        const QString file = freshFile();
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByExpert, TBoard::Access::Edit);
        QVERIFY(shown.opened);
        const auto money = [](double amount) { return GroupedAmountText(amount) + " RUB"; };
        {
            StubPrompts prompts;
            TCaseDetailsFrm dialog(shown.dm, shown.board);
            QVERIFY(dialog.lblSharesShown->text().contains(money(25000)));
            dialog.edFirstPartShare->setText("2/3");
            dialog.edSecondPartShare->setText("1/2");
            QCOMPARE(dialog.lblSharesShown->text(), Text("sMsgSharesNotWhole").arg("2/3", "1/2"));
            QVERIFY(!dialog.btnOkClick());
            QCOMPARE(prompts.errors, QStringList{Text("sMsgSharesNotWhole").arg("2/3", "1/2")});
            QCOMPARE(shown.dm.readCaseDetails(), (QMap<QString, QString>()));

            // 1/5 of 50,000 to the husband, who receives 40,000: he pays 30,000.
            dialog.edFirstPartShare->setText("20%");
            dialog.edSecondPartShare->setText("4/5");
            dialog.edShareReason->setText("В интересах несовершеннолетних детей");
            QCOMPARE(dialog.lblSharesShown->text(), Text("sSharesShown").arg("1/5", money(10000), "4/5", money(40000)));
            QVERIFY(dialog.lblCompensationShown->text().startsWith(money(30000)));
            QCOMPARE(dialog.lblClaimValueShown->text(), money(10000));
            QVERIFY(dialog.btnOkClick());
        }
        QCOMPARE(shown.dm.readCaseDetails().value("FirstPartShare"), QString("1/5"));
        QCOMPARE(shown.dm.readCaseDetails().value("SecondPartShare"), QString("4/5"));
        shown.board.Refresh();
        QCOMPARE(shown.board.Payment().amount, 30000.0);
        QCOMPARE(shown.board.Payment().payer, Grid::First);
    }
};

DOLMIRA_TEST_MAIN(TestCaseDetails)
#include "tst_case_details.moc"
