/*
 * Runs the settings dialog, the about box and the main window's language switching against stubbed
 * prompts and dialogs, with configuration and language files in a temporary directory. A typical
 * test queues a function that plays the user, triggers the command, then compares the global
 * Settings, the stored ini file and the window's captions. Settings, the current directory and the
 * configuration path are shared by the whole process, so init() sets them again before each test
 * and each data row. Dialogs read Settings while being built, so values have to be in place before
 * that.
 */
#include "app/frmMain.h"
#include "config/uConfig.h"
#include "config/uErrors.h"
#include "data/dmCon.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmSettings.h"
#include "dialogs/uAccelerators.h"
#include "dialogs/uGridView.h"
#include "dialogs/uRadioGroup.h"
#include "testlib/calculation.h"
#include "testlib/stubdialogs.h"
#include "testlib/stubprompts.h"
#include "testlib/testmain.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

using namespace testlib;

namespace {

// A caption without its run-time mnemonic marker.
QString plain(QString caption) { return caption.remove(u'&'); }

// What the program writes on standard error while one lives.
class StandardError {
public:
    // Redirects the descriptor itself, so text is caught whether it comes through stdio or Qt. The
    // flush first sends earlier buffered text to the old target, and dup keeps that target for the
    // destructor, since dup2 replaces it.
    StandardError()
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        m_file.open();
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    // The flush comes before the descriptor is put back, so text still buffered lands in the
    // temporary file and not on the real standard error.
    ~StandardError()
    {
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    // Returns everything written since construction, not just what is new since the last call. It
    // reads through a second QFile because m_file shares its position with the redirected
    // descriptor, and reading there would move the place of the next write. If the file can't be
    // opened, the result is empty.
    QString text()
    {
        std::fflush(stderr);
        QFile written(m_file.fileName());
        return written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll()) : QString();
    }

private:
    QTemporaryFile m_file;
    // The original standard error, held open until the destructor puts it back.
    int m_saved = -1;
};

} // namespace

class TestSettingsAndAbout : public QObject {
    Q_OBJECT

private:
    // One directory for the whole run, so files outlive the test that made them; init() clears
    // only the ini file and the lang folder.
    QTemporaryDir m_dir;

    // Copies the real language files next to the test's data. init() deletes the folder, so a test
    // that needs translated captions has to call this itself.
    void installLanguages()
    {
        QDir(m_dir.path()).mkpath("lang");
        for (const char *name : {"English.lng", "Русский.lng", "Български.lng"}) {
            const QString target = m_dir.filePath(QStringLiteral("lang/") + QString::fromUtf8(name));
            // QFile::copy does not overwrite, so a file already there has to go first.
            QFile::remove(target);
            QVERIFY(QFile::copy(QStringLiteral(DOLMIRA_SOURCE_DIR "/resources/lang/") + QString::fromUtf8(name), target));
        }
    }

private slots:
    // Qt Test calls this before every test function and every data row. The configuration path,
    // the missing ini file and the current directory are arranged before InitConfig(), and
    // Settings is assigned after it, so each test begins as a first start with USD, English and
    // suite 0.
    void init()
    {
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        QFile::remove(m_dir.filePath("config/Dolmira/dolmira.ini"));
        QDir(m_dir.filePath("lang")).removeRecursively();
        QDir::setCurrent(m_dir.path());
        InitConfig();
        Settings = {"USD", "English", 0};
    }

    // Language and currency have one expected column each, because what the boxes show is also
    // what OK stores. The suite has separate columns for the selected button and the stored
    // number.
    void showAndStore_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<int>("officeSuite");
        QTest::addColumn<QString>("shownLanguage");
        QTest::addColumn<QString>("shownCurrency");
        QTest::addColumn<int>("shownSuite");
        QTest::addColumn<int>("storedSuite");
        QTest::newRow("exact") << "Русский" << "EUR" << 1 << "Русский" << "EUR" << 1 << 1;
        QTest::newRow("letter case ignored") << "english" << "rub" << 0 << "English" << "RUB" << 0 << 0;
        // Neither value is in its list, so both boxes have no choice, and OK then stores empty
        // texts in place of Deutsch and CHF.
        QTest::newRow("unknown values show empty") << "Deutsch" << "CHF" << 0 << "" << "" << 0 << 0;
        // The last button has index 1, so 5 is brought down to 1, and 1 is also what OK stores.
        QTest::newRow("suite above range selects the last") << "Български" << "BGN" << 5 << "Български" << "BGN" << 1 << 1;
        // Any negative number ends as -1, the index for no button: -3 is shown and stored as -1.
        QTest::newRow("negative suite selects none") << "English" << "USD" << -3 << "English" << "USD" << -1 << -1;
    }

    void showAndStore()
    {
        QFETCH(QString, language);
        QFETCH(QString, currency);
        QFETCH(int, officeSuite);
        // The order is currency, language, suite. The first two are both strings, so swapping them
        // would still compile.
        Settings = {currency, language, officeSuite};
        TsettingsFrm dialog;
        // QTEST compares with the data column named in its second argument. An index below zero
        // means no entry is chosen and counts as the empty text.
        QTEST(dialog.cmbLanguage->currentIndex() >= 0 ? dialog.cmbLanguage->currentText() : QString(), "shownLanguage");
        QTEST(dialog.cmbCurrency->currentIndex() >= 0 ? dialog.cmbCurrency->currentText() : QString(), "shownCurrency");
        QTEST(dialog.rgOfficeSuite->itemIndex(), "shownSuite");
        // Calls the handler without showing the dialog. Settings then holds the list's own
        // spelling: "english" went in and "English" comes back.
        dialog.btnOkClick();
        QTEST(Settings.Language, "shownLanguage");
        QTEST(Settings.Currency, "shownCurrency");
        QTEST(int(Settings.OfficeSuite), "storedSuite");
    }

    void dialogTextsFollowTheLanguage()
    {
        TsettingsFrm dialog;
        QCOMPARE(dialog.windowTitle(), QString("Settings"));
        QCOMPARE(plain(dialog.lblLanguage->text()), QString("Interface language"));
        QCOMPARE(plain(dialog.lblCurrency->text()), QString("Currency"));
        QCOMPARE(plain(dialog.btnCancel->text()), QString("Cancel"));
        QCOMPARE(plain(dialog.btnOk->text()), QString("OK"));
        // Every button and field caption can be reached with Alt and a letter of its own.
        QStringList letters;
        for (const QString &caption : {dialog.btnOk->text(), dialog.btnCancel->text(), dialog.lblLanguage->text(),
                                       dialog.lblCurrency->text(), dialog.rgOfficeSuite->title()}) {
            // A null letter means the caption has no mnemonic at all. Letters are compared in
            // lower case because Alt shortcuts ignore case, so S and s would clash.
            const QChar letter = Accelerators::MnemonicOf(caption);
            QVERIFY2(!letter.isNull(), qPrintable(caption));
            QVERIFY2(!letters.contains(letter.toLower()), qPrintable(caption));
            letters << letter.toLower();
        }
        // Pins the size in pixels; a change of layout that alters it has to change this line too.
        QCOMPARE(dialog.size(), QSize(409, 243));
        QCOMPARE(dialog.cmbCurrency->count(), 6); // the four currency codes, and roubles and leva as court papers write them
    }

    // One window lives through the whole test, and each step starts from the state the last one
    // left: no language file, Russian through the dialog, a cancelled change, Bulgarian and
    // English applied directly, Russian again, a language whose file has gone, and a name in the
    // wrong case. Moving a step changes what the later ones prove.
    void settingsCommandSavesAppliesAndRecomputes()
    {
        // A language without a file shows nothing: the window speaks the built-in texts, and
        // one line on standard error names the file.
        QDir().mkpath(m_dir.filePath("config/Dolmira"));
        // Written before the window exists, so that the start reads Deutsch from here and not the
        // English that init() left in memory.
        QFile chosen(m_dir.filePath("config/Dolmira/dolmira.ini"));
        QVERIFY(chosen.open(QIODevice::WriteOnly));
        chosen.write("[system]\r\nLanguage=Deutsch\r\n");
        chosen.close();
        StubPrompts stub;
        StubDialogs dialogs;
        // Has to exist before the window, or a line written during its start would be missed. It
        // keeps capturing until the end of the test.
        StandardError started;
        TMainFrm window;
        TconDm dm;
        window.setDataModule(&dm);
        window.show();
        QCoreApplication::processEvents();
        QCOMPARE(started.text(), "dolmira: The language file «" + ResourceFolder() + "/lang/Deutsch.lng" +
                                     "» was not found; the built-in texts are shown.\n");
        QVERIFY2(stub.errors.isEmpty() && stub.messages.isEmpty(), qPrintable(stub.errors.join('\n')));
        QCOMPARE(Settings.Language, QString("Deutsch"));
        QCOMPARE(plain(window.miFile->title()), QString("File"));
        QCOMPARE(plain(window.aCreate->text()), QString("Create calculation"));
        // Installed only after the missing-file case has been checked; the switch to Russian below
        // needs them.
        installLanguages();
        const QString file = m_dir.filePath("calc.dop");
        QFile::remove(file);
        makeCalculation(file, {{"Car", 1, 2, 100, 200, 150}});
        window.OpenCalculation(file);
        // A choice other than the first, so the later checks can tell that replacing the captions
        // leaves the selection alone.
        window.rgDesire->setItemIndex(1);

        // Queued before the command is triggered, because the function has to be waiting when the
        // dialog opens. It ends with a click on a real button, so the dialog's own OK path runs.
        dialogs.settings.enqueue([](TsettingsFrm *d) {
            d->cmbLanguage->setCurrentText("Русский");
            d->cmbCurrency->setCurrentText("EUR");
            d->cmbAmounts->setCurrentIndex(1);
            // The separator's enum value serves as the index in the box, so the entries have to
            // stay in enum order. CsvTab is stored as 3, as checked below.
            d->cmbCsvSeparator->setCurrentIndex(CsvTab);
            d->btnOk->click();
        });
        window.aSettings->trigger();
        QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));
        QCOMPARE(Settings.Language, QString("Русский"));
        QFile ini(SettingsFilePath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // Read as raw text, not through QSettings, which would also decode an escaped form and so
        // hide whether the Cyrillic name is stored readably.
        const QString stored = QString::fromUtf8(ini.readAll());
        QVERIFY(stored.contains("Language=Русский"));
        QVERIFY(stored.contains("Amounts=1"));
        QVERIFY(stored.contains("CsvSeparator=3"));
        QCOMPARE(Settings.CsvSeparator, CsvTab);
        QCOMPARE(plain(window.aOpenPropertyList->text()), QString("Перечень имущества..."));
        QCOMPARE(window.rgDesire->itemIndex(), 1);
        // Qt's own texts (standard buttons, file dialogs) follow the language.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Отмена"));
        // The currency in this label shows that the figures were written anew, not just the menus.
        QVERIFY2(window.lblPriceAll->text().contains("(EUR)"), qPrintable(window.lblPriceAll->text()));
        // Grouped amounts, to kopecks.
        QVERIFY2(window.lblSurchargeSecondPart->text().endsWith(": " + QLocale().toString(0.0, 'f', 2)),
                 qPrintable(window.lblSurchargeSecondPart->text()));

        // Cancel changes nothing.
        dialogs.settings.enqueue([](TsettingsFrm *d) {
            d->cmbLanguage->setCurrentText("English");
            d->btnCancel->click();
        });
        window.aSettings->trigger();
        QCOMPARE(Settings.Language, QString("Русский"));
        QCOMPARE(plain(window.miFile->title()), QString("Файл"));

        // Bulgarian, then English: the window follows each time.
        Settings.Language = "Български";
        // Works from Settings in memory: the ini file still names Русский from the confirmed
        // dialog, yet the window turns Bulgarian.
        window.ApplyIniSettings();
        QCOMPARE(plain(window.aExit->text()), QString("Изход"));
        QCOMPARE(window.rgPrice->items().value(2), QString("по договорената цена"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Отказ"));
        Settings.Language = "English";
        window.ApplyIniSettings();
        QCOMPARE(plain(window.miFile->title()), QString("File"));
        QCOMPARE(plain(window.aCreate->text()), QString("New calculation..."));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
        // Column headings come from the table's model, not from a widget's caption, so they need a
        // check of their own.
        QCOMPARE(window.tvProperty->model()->headerData(1, Qt::Horizontal).toString(), QString("Item"));
        QCOMPARE(window.rgDesire->itemIndex(), 1);

        // Switching to a language whose file is missing, from the settings dialog: the built-in
        // texts, Qt's own untranslated, no message box, one line on standard error.
        Settings.Language = "Русский";
        // Returns to Russian first, so that falling back to the built-in texts is a visible
        // change, from "Файл" to "File".
        window.ApplyIniSettings();
        QCOMPARE(plain(window.miFile->title()), QString("Файл"));
        // Only the file goes; the dialog still offers the language, which is how a user can reach
        // this case.
        QVERIFY(QFile::remove(m_dir.filePath("lang/Български.lng")));
        dialogs.settings.enqueue([](TsettingsFrm *d) {
            d->cmbLanguage->setCurrentText("Български");
            d->btnOk->click();
        });
        {
            // Nested inside the first capture: it saves a descriptor that already points to the
            // outer file and gives it back at the end of this block. Its text therefore holds only
            // what this switch wrote.
            StandardError switched;
            window.aSettings->trigger();
            QCOMPARE(switched.text(), "dolmira: The language file «" + m_dir.filePath("lang/Български.lng") +
                                          "» was not found; the built-in texts are shown.\n");
        }
        QVERIFY2(stub.errors.isEmpty() && stub.messages.isEmpty(), qPrintable(stub.errors.join('\n')));
        QCOMPARE(Settings.Language, QString("Български"));
        QCOMPARE(plain(window.miFile->title()), QString("File"));
        QCOMPARE(plain(window.aCreate->text()), QString("Create calculation"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
        // The function above touched only the language, so the currency chosen earlier has to
        // survive the fallback.
        QVERIFY2(window.lblPriceAll->text().contains("(EUR)"), qPrintable(window.lblPriceAll->text()));

        // A name that only differs in letter case loads no section: built-in texts.
        QFile::copy(m_dir.filePath("lang/English.lng"), m_dir.filePath("lang/english.lng"));
        // The copy provides a file under exactly this name, so the result below can't be put down
        // to a missing file.
        Settings.Language = "english";
        window.ApplyIniSettings();
        // This caption tells the two sources apart: the English file says "New calculation...",
        // the built-in text is "Create calculation". "File" reads the same in both.
        QCOMPARE(plain(window.aCreate->text()), QString("Create calculation"));
        QCOMPARE(plain(window.miFile->title()), QString("File"));
    }

    // A settings file that cannot be written: the command shows why and stops there; the
    // language is not applied, and the chosen values stay in memory.
    void settingsCommandWhenSavingFails()
    {
        // The Russian file has to be present; without it, "File" at the end could also mean that
        // no translation was found.
        installLanguages();
        StubPrompts stub;
        StubDialogs dialogs;
        TMainFrm window;
        TconDm dm;
        window.setDataModule(&dm);
        // An ordinary file stands where a directory is needed, so nothing can be created below it,
        // whatever rights the test runs with.
        QFile blocker(m_dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Ends with a slash because the file name is appended directly, as in the message expected
        // below.
        AppDataDir = blocker.fileName() + "/Dolmira/";
        QCOMPARE(plain(window.miFile->title()), QString("File"));
        dialogs.settings.enqueue([](TsettingsFrm *d) {
            d->cmbLanguage->setCurrentText("Русский");
            d->btnOk->click();
        });
        window.aSettings->trigger();
        QCOMPARE(stub.errors, QStringList{"Unable to write to " + AppDataDir + "dolmira.ini"});
        // Memory and window differ on purpose here: Settings already holds the new language while
        // the caption is still the old one.
        QCOMPARE(Settings.Language, QString("Русский"));
        QCOMPARE(plain(window.miFile->title()), QString("File"));
    }

    // Tab follows the controls from top to bottom; OK has the focus when the dialog opens.
    void settingsTabOrder()
    {
        TsettingsFrm dialog;
        dialog.show();
        // Focus is reported only for the active window, so the dialog is made active explicitly
        // and the test does not wait for a window manager.
        QApplication::setActiveWindow(&dialog);
        QCOMPARE(QApplication::focusWidget(), dialog.btnOk);
        QList<QWidget *> order;
        // The focus chain is a ring, so the walk ends at the first widget already listed; 40 steps
        // is a limit in case none comes round. Widgets that Tab skips, such as labels, are passed
        // over.
        QWidget *w = dialog.cmbLanguage;
        for (int i = 0; i < 40 && !order.contains(w); ++i, w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                order << w;
        // value() gives a null pointer beyond the end, so a list that is too short fails a
        // comparison instead of reading out of range.
        QCOMPARE(order.value(0), dialog.cmbLanguage);
        QCOMPARE(order.value(1), dialog.cmbCurrency);
        QCOMPARE(order.value(2), dialog.cmbAmounts);
        QCOMPARE(order.value(3), dialog.cmbCsvSeparator);
        QVERIFY(dialog.rgOfficeSuite->isAncestorOf(order.value(4)));
        const qsizetype ok = order.indexOf(dialog.btnOk);
        // At least one control of the suite group comes before OK, Cancel follows OK directly, and
        // nothing follows Cancel. With two group controls at 4 and 5, OK is at 6, Cancel at 7 and
        // the size is 8.
        QVERIFY2(ok > 4 && order.indexOf(dialog.btnCancel) == ok + 1 && order.size() == ok + 2,
                 qPrintable(QString::number(ok) + "/" + QString::number(order.size())));
        for (qsizetype i = 4; i < ok; ++i)
            QVERIFY(dialog.rgOfficeSuite->isAncestorOf(order[i]));
    }

    void brokenLanguageFileAtStartUpIsReportedAndIgnored()
    {
        QDir(m_dir.path()).mkpath("lang");
        // The file has to be there before the window starts, since the language is loaded then.
        QFile bad(m_dir.filePath("lang/English.lng"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("[English]\nsMiFile=\"x\"\n");
        bad.close();
        StubPrompts stub;
        StubDialogs dialogs; // a first start: the settings dialog is offered, and cancelled
        TMainFrm window;
        TconDm dm;
        window.setDataModule(&dm);
        window.show();
        QCoreApplication::processEvents();
        // Exactly one report is expected for the whole start, and it has to name the file.
        QCOMPARE(stub.errors.size(), 1);
        QVERIFY2(stub.errors[0].contains("English.lng"), qPrintable(stub.errors[0]));
        QCOMPARE(plain(window.miFile->title()), QString("Файл"));
    }

    // The very first start offers the language and currency of the desktop's locale.
    void firstStartSuggestion_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("currency");
        // The suggestion is the written form "руб.", not the code RUB, though the currency box
        // offers both; the Bulgarian row does the same with "лв.".
        QTest::newRow("ru_RU") << "ru_RU" << "Русский" << "руб.";
        QTest::newRow("bg_BG") << "bg_BG" << "Български" << "лв.";
        QTest::newRow("en_US") << "en_US" << "English" << "USD";
        // A locale that names no country still has to give a usable pair, the same as en_US.
        QTest::newRow("C") << "C" << "English" << "USD";
    }

    void firstStartSuggestion()
    {
        QFETCH(QString, locale);
        // The locale is built from the row's name, so the result does not depend on the machine
        // running the test.
        const SuggestedSettings suggested = SettingsForLocale(QLocale(locale));
        QTEST(suggested.language, "language");
        QTEST(suggested.currency, "currency");
        // The dialog can show and store what is suggested.
        Settings.Language = suggested.language;
        Settings.Currency = suggested.currency;
        // A text missing from its list would leave the box without a choice, as the unknown values
        // in showAndStore do, and the comparisons below would fail.
        TsettingsFrm dialog;
        QCOMPARE(dialog.cmbLanguage->currentText(), suggested.language);
        QCOMPARE(dialog.cmbCurrency->currentText(), suggested.currency);
    }

    // Without a settings file the window opens the settings dialog on the desktop's language
    // and currency; nothing is written until the user confirms, and Cancel keeps the built-in
    // settings and asks again at the next start.
    void firstStartWritesOnlyOnConfirm()
    {
        const QString ini = m_dir.filePath("config/Dolmira/dolmira.ini");
        QVERIFY(IsFirstStart());
        // The desktop's locale differs between machines, so the expected language is computed and
        // not written out.
        const SuggestedSettings suggested = SettingsForLocale(QLocale::system());
        StubPrompts stub;
        StubDialogs dialogs;
        // Declared outside the function because the dialog is gone by the time the language is
        // compared.
        QString shownLanguage;
        dialogs.settings << [&](TsettingsFrm *dialog) {
            shownLanguage = dialog->cmbLanguage->currentText();
            dialog->btnCancel->click();
        };
        {
            // Each simulated start has a scope of its own, so this window and its data module are
            // gone before the next start.
            TMainFrm window;
            TconDm dm;
            window.setDataModule(&dm);
            window.show();
            QCoreApplication::processEvents();
            QCOMPARE(dialogs.opened, QStringList{"settings"});
            QCOMPARE(shownLanguage, suggested.language);
            QVERIFY(!QFile::exists(ini));
            QCOMPARE(Settings.Language, QString("English")); // as it was before the dialog
        }
        // Without this the next comparison would still see the first start's entry and find two.
        dialogs.opened.clear();
        dialogs.settings << [&](TsettingsFrm *dialog) {
            dialog->cmbLanguage->setCurrentIndex(dialog->cmbLanguage->findText("Русский"));
            dialog->cmbCurrency->setCurrentIndex(dialog->cmbCurrency->findText("руб."));
            dialog->btnOk->click();
        };
        {
            TMainFrm window;
            TconDm dm;
            window.setDataModule(&dm);
            window.show();
            QCoreApplication::processEvents();
            QCOMPARE(dialogs.opened, QStringList{"settings"});
            QVERIFY(QFile::exists(ini));
            QCOMPARE(plain(window.miFile->title()), QString("Файл"));
        }
        // Read through QSettings this time, so the value is checked however the file encodes it.
        QSettings stored(ini, QSettings::IniFormat);
        QCOMPARE(stored.value("system/Currency").toString(), QString("руб."));
        QVERIFY(!IsFirstStart());
        // Once the file is there, the dialog is not offered again.
        dialogs.opened.clear();
        // No function is queued for this start; a dialog offered by mistake would appear in the
        // list of opened ones.
        TMainFrm window;
        TconDm dm;
        window.setDataModule(&dm);
        window.show();
        QCoreApplication::processEvents();
        QVERIFY(dialogs.opened.isEmpty());
    }

    // Every choice of every language reads whole in its box.
    void choicesFitTheirBoxes_data()
    {
        QTest::addColumn<QString>("language");
        for (const char *language : {"English", "Русский", "Български"})
            QTest::newRow(language) << QString::fromUtf8(language);
    }

    void choicesFitTheirBoxes()
    {
        QFETCH(QString, language);
        // The files, the setting and the localizer have to be ready before the dialog is built,
        // because its entries are measured in that language.
        installLanguages();
        TLocalizer localizer;
        Settings.Language = language;
        ApplyLanguageSetting(localizer);
        // The guard also runs when a failed check returns early, so the language does not leak
        // into later tests. It is declared after the localizer and is therefore executed before
        // the localizer is destroyed.
        const auto restore = qScopeGuard([&] {
            Settings.Language = "English";
            InterfaceTextRegistry::instance().Retranslate(nullptr);
        });
        TsettingsFrm dialog;
        for (QComboBox *box : {dialog.cmbLanguage, dialog.cmbCurrency, dialog.cmbAmounts, dialog.cmbCsvSeparator})
            for (int i = 0; i < box->count(); ++i) {
                // The text's width, and the box's frame and arrow as the style draws them.
                QStyleOptionComboBox option;
                option.initFrom(box);
                // Only the edit field counts, not the whole box: frame and arrow take their share,
                // and how much depends on the style.
                const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
                QVERIFY2(box->fontMetrics().horizontalAdvance(box->itemText(i)) <= field.width(), qPrintable(box->itemText(i)));
            }
    }

    void aboutShowsNameVersionAndMaker()
    {
        StubPrompts stub;
        {
            TAboutFrm about;
            QCOMPARE(about.windowTitle(), QString("About"));
            QCOMPARE(about.lblProgramName->text(), QString("Dolmira"));
            QCOMPARE(about.lblProgramVers->text(), BuildVersion() + " beta");
            QCOMPARE(about.lblCompanyName->text(), QString("Orvatek"));
            QCOMPARE(plain(about.btnOk->text()), QString("OK")); // Latin letters in English
            // The other buttons come first, while the list of opened addresses is still empty, so
            // a reaction to either can't be mistaken for the left click.
            QTest::mouseClick(about.lblWebSite, Qt::RightButton);
            QTest::mouseClick(about.lblWebSite, Qt::MiddleButton);
            QVERIFY(stub.openedUrls.isEmpty());
            QTest::mouseClick(about.lblWebSite, Qt::LeftButton);
            // One click opens one address, and that address is the label's own text.
            QCOMPARE(stub.openedUrls, QList<QUrl>{QUrl(about.lblWebSite->text())});
            // Centred on the screen, wherever the main window is.
            QWidget owner;
            // A small owner in the corner: Qt would by default place a dialog over its parent, far
            // from the screen's centre, so the two positions can't be confused.
            owner.setGeometry(0, 0, 200, 100);
            owner.show();
            TAboutFrm centred(&owner);
            centred.show();
            const QPoint offset = centred.geometry().center() - centred.screen()->availableGeometry().center();
            // The tolerance adds both axes: an offset of 2,1 passes and 2,2 does not. Halving odd
            // sizes alone can cost a pixel.
            QVERIFY2(offset.manhattanLength() <= 3, qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
        }
        QDir(m_dir.path()).mkpath("lang");
        QFile file(m_dir.filePath("lang/English.lng"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The section's name and the number given to SetLocale have to agree. Only two texts are
        // defined, so the window title below has to keep its built-in wording.
        file.write("[1033]\nsAppName=\"Dolmira Pro\"\nsCompanyName=\"Orvatek Ltd\"\n");
        file.close();
        TLocalizer localizer;
        localizer.LoadFromFile(file.fileName());
        localizer.SetLocale(1033);
        // Built after the localizer is set up, so the labels can pick up the loaded names.
        TAboutFrm about;
        QCOMPARE(about.lblProgramName->text(), QString("Dolmira Pro"));
        QCOMPARE(about.lblCompanyName->text(), QString("Orvatek Ltd"));
        QCOMPARE(about.windowTitle(), QString("About"));
        localizer.SetActive(false);
    }
};

// The Q_OBJECT class is defined in a .cpp, so the .moc file generated for it is included after the
// class, under this source file's name.
DOLMIRA_TEST_MAIN(TestSettingsAndAbout)
#include "tst_settings.moc"
