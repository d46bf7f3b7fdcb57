#include "app/frmMain.h"
#include "app/uQtTranslation.h"
#include "config/uConfig.h"
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "dialogs/uAccelerators.h"
#include "dialogs/uFindBar.h"
#include "testlib/calculation.h"
#include "testlib/mainwindow.h"
#include "testlib/stubdialogs.h"
#include "testlib/stubprompts.h"
#include "testlib/testmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>

#include <functional>

using namespace testlib;

namespace {

// The letter a user sees underlined, with the Cyrillic letters that look like Latin ones taken
// as those: two underlined «O» are one letter to the eye whatever the script.
QChar seenLetter(QChar c)
{
    static const QString cyrillic = QStringLiteral("авекмнорстух");
    static const QString latin = QStringLiteral("abekmhopctyx");
    c = c.toLower();
    const qsizetype at = cyrillic.indexOf(c);
    return at >= 0 ? latin[at] : c;
}

// What is wrong with the mnemonics of the controls a user can reach with Alt in `window` as it
// stands: the menu bar's titles, the buttons, the tabs, and the captions of the fields and group
// boxes shown (on a tab widget, of its current page). Empty when every letter is held by one
// control and none is on a sign; with `everyCaption`, also only when every caption with a
// letter or digit carries one.
QString keySpaceFaults(QWidget *window, bool everyCaption)
{
    QStringList titles, captions;
    if (auto *bar = window->findChild<QMenuBar *>())
        for (const QAction *title : bar->actions())
            titles << title->text();
    const auto live = [window](QWidget *w) { return w->isVisibleTo(window); };
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (live(b))
            captions << b->text();
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->buddy() && live(l))
            captions << l->text();
    for (QGroupBox *g : window->findChildren<QGroupBox *>())
        if (live(g))
            captions << g->title();
    for (QTabBar *tabs : window->findChildren<QTabBar *>())
        if (live(tabs))
            for (int i = 0; i < tabs->count(); ++i)
                captions << tabs->tabText(i);
    QStringList faults;
    QHash<QChar, QString> holder;
    for (const QString &caption : titles + captions) {
        const QChar letter = Accelerators::MnemonicOf(caption);
        const bool hasLetters = std::any_of(caption.begin(), caption.end(), [](QChar c) { return c.isLetterOrNumber(); });
        if (letter.isNull()) {
            if (everyCaption && hasLetters)
                faults << QStringLiteral("«%1» without a letter").arg(caption);
            continue;
        }
        // Only a menu called by a sign alone («?») is reached by that sign.
        if (!letter.isLetterOrNumber() && (hasLetters || !titles.contains(caption)))
            faults << QStringLiteral("«%1» on a sign").arg(caption);
        const QChar seen = seenLetter(letter);
        if (holder.contains(seen))
            faults << QStringLiteral("«%1» and «%2»").arg(holder.value(seen), caption);
        holder.insert(seen, caption);
    }
    return faults.join(u'\n');
}

} // namespace

// Every window's mnemonics, in each language the program ships: no two controls a user can
// reach at one time share a letter, none sits on a colon, a space or another sign, and in a
// dialog every caption has one.
class TestMnemonics : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { Settings.Currency = "RUB"; }

    void everyWindow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("window");
        for (const char *language : {"English", "Русский", "Български"})
            for (const char *window : {"board with the find bar", "settings", "about", "property editor", "property list",
                                       "case details", "proposal", "import"})
                QTest::addRow("%s, %s", language, window) << QString::fromUtf8(language) << QString::fromUtf8(window);
    }

    void everyWindow()
    {
        QFETCH(QString, language);
        QFETCH(QString, window);
        // The program reads its language files beside it; here, from the sources.
        const QString current = QDir::currentPath();
        QDir::setCurrent(QStringLiteral(DOLMIRA_SOURCE_DIR "/resources"));
        const QString file = m_dir.filePath(QStringLiteral("case.dop"));
        QFile::remove(file);
        makeCalculation(file,
                        {{"Квартира", 1, 2, 4000000, 4000000, 4000000},
                         {"Автомобиль", 1, 1, 900000, 900000, 900000},
                         {"Гараж", 2, 2, 300000, 300000, 300000}},
                        "Иванов Иван Иванович", "Иванова Мария Петровна");
        StubDialogs dialogs;
        ShownCalculation shown(file);
        Settings.Language = language;
        shown.window.ApplyIniSettings();
        const auto restore = qScopeGuard([&] {
            Settings.Language = QString();
            shown.window.Localizer.SetActive(false);
            ApplyQtTranslation(QString());
            QDir::setCurrent(current);
        });
        QStringList faults;
        // In a dialog every caption is reached; the board's selectors are left to the mouse
        // and the arrow keys.
        const bool everyCaption = window != u"board with the find bar";
        const auto check = [&faults, everyCaption](QWidget *w, const QString &where = QString()) {
            if (const QString found = keySpaceFaults(w, everyCaption); !found.isEmpty())
                faults << (where.isEmpty() ? found : where + QStringLiteral(": ") + found);
        };
        if (window == u"board with the find bar") {
            shown.window.aFind->trigger();
            QVERIFY(shown.window.findBar->isVisible());
            check(&shown.window);
        } else if (window == u"settings") {
            check(dialogFactory().SettingsDialog(nullptr).get());
        } else if (window == u"about") {
            check(dialogFactory().AboutDialog(nullptr).get());
        } else if (window == u"property editor") {
            check(dialogFactory().PropertyEditor(shown.dm, std::nullopt, nullptr).get());
        } else if (window == u"property list") {
            const std::unique_ptr<QDialog> list = dialogFactory().PropertyList(shown.dm, nullptr);
            static_cast<TpropertyListFrm *>(list.get())->findBar->open();
            check(list.get());
        } else if (window == u"case details") {
            TBoard board(shown.dm);
            const std::unique_ptr<QDialog> details = dialogFactory().CaseDetails(shown.dm, board, nullptr);
            auto *tabs = details->findChild<QTabWidget *>();
            QVERIFY(tabs);
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                check(details.get(), tabs->tabText(i).remove(u'&'));
            }
        } else if (window == u"proposal") {
            dialogs.proposal.enqueue([&check](TProposalFrm *preview) { check(preview); });
            shown.window.aProposeDivision->trigger();
            QCOMPARE(dialogs.opened, QStringList{"proposal"});
        } else if (window == u"import") {
            dialogs.list.enqueue([](TpropertyListFrm *list) {
                QGuiApplication::clipboard()->setText("Лодка\t1000\t900\t950\t\t2\n");
                list->aPaste->trigger();
            });
            dialogs.import.enqueue([&check](TCsvImportFrm *preview) { check(preview); });
            shown.window.aOpenPropertyList->trigger();
            QCOMPARE(dialogs.opened, (QStringList{"list", "import"}));
        }
        QVERIFY2(shown.prompts.errors.isEmpty(), qPrintable(shown.prompts.errors.join(u'\n')));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

DOLMIRA_TEST_MAIN(TestMnemonics)
#include "tst_mnemonics.moc"
