#include "app/frmMain.h"
#include "config/uConfig.h"
#include "config/uState.h"
#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uBoard.h"
#include "data/uPropertyQuery.h"
#include "presentation/uMime.h"
#include "dialogs/frmProperty.h"
#include "dialogs/frmPropertyList.h"
#include "dialogs/uFindBar.h"
#include "dialogs/uGridView.h"
#include "documents/uClaim.h"
#include "office/uWordEngine.h"
#include "dialogs/uRadioGroup.h"
#include "dialogs/uAccelerators.h"
#include "testlib/calculation.h"
#include "testlib/mainwindow.h"
#include "dialogs/uPrompts.h"
#include "testlib/modal.h"
#include "testlib/moves.h"
#include "testlib/permissions.h"
#include "testlib/stubdialogs.h"
#include "testlib/files.h"
#include "testlib/stubprompts.h"
#include "testlib/testmain.h"

#include <QAction>
#include <QApplication>
#include <QRegularExpression>
#include <QMenuBar>
#include <QClipboard>
#include <QTableWidget>
#include <QListWidget>
#include <QToolButton>
#include <QTimer>
#include <QMenu>
#include <QDragEnterEvent>
#include <QMessageBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QLineEdit>
#include <QMimeData>

#include <sqlite3.h>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace testlib;

namespace {

// SHA-256 over the raw bytes, so even a rewrite with equal rows would show. Tests take it before
// and after a step that must leave the file alone. A real digest has 32 bytes; an empty array
// means that the file could not be opened.
QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// What a calculation holds, table by table: a copy made through the engine holds the same,
// though its bytes may differ.
QStringList contents(const QString &path)
{
    // Each value goes through quote() because NULL joined with || makes the whole row NULL, and
    // because quote() keeps types apart: a missing wish reads NULL, the number 1 reads 1 and the
    // text 1 reads '1'. The schema is listed by name, while property and division rows come in the
    // order the engine returns them.
    return testlib::queryColumn(path, "SELECT type || ' ' || name || ': ' || sql FROM sqlite_master ORDER BY name") +
           testlib::queryColumn(path, "SELECT quote(Version) FROM settings") +
           testlib::queryColumn(path, "SELECT quote(ID) || quote(Description) || quote(ToByFirstPart) || "
                                      "quote(ToBySecondPart) || quote(PriceByFirstPart) || quote(PriceBySecondPart) "
                                      "|| quote(PriceByExpert) FROM property") +
           testlib::queryColumn(path, "SELECT quote(ID) || quote(FirstPart) || quote(SecondAddress) FROM division");
}

// The main window with its data module, created in the program's order.

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // One folder for the whole run, deleted with the test object. Files made by one test are still
    // there for the next, so a test that needs a name to be free removes it first.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // A new calculation file of these items (replacing one of the same name).
    QString freshCalculation(const QString &name, std::initializer_list<Item> items = {}, const QString &first = {},
                             const QString &second = {}) const
    {
        // The result of remove() is ignored because the file usually does not exist yet. The path
        // comes back so that a call can be passed straight to OpenCalculation() or execSql().
        const QString file = path(name);
        QFile::remove(file);
        makeCalculation(file, items, first, second);
        return file;
    }

    // The state with nothing open: the six actions that need a calculation are off and the five
    // that do not are on. The current path is left out on purpose, since after a failed open it
    // still names the last accepted file, as badFiles() shows. A failing check here returns from
    // this helper only; the calling test is marked as failed but runs on.
    void verifyNoCalculation(const MainWindow &m)
    {
        QVERIFY(!m.dm.connected());
        QVERIFY(!m.calculationShown());
        QCOMPARE(m.window.statusText(), QString());
        for (QAction *a : {m.window.aSaveAs, m.window.aClose, m.window.aOpenCurCalculationDir,
                           m.window.aOpenPropertyList, m.window.aCreateClaim, m.window.aExportDivision})
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        for (QAction *a : {m.window.aCreate, m.window.aOpen, m.window.aExit, m.window.aSettings,
                           m.window.aAboutProgram})
            QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    }

    // The path is compared as text, so callers pass the absolute form with forward slashes. The
    // status bar shows the same path with the platform's separators, which is why that one is
    // converted before comparing.
    void verifyOpen(const MainWindow &m, const QString &file)
    {
        QVERIFY(m.dm.connected());
        QVERIFY(m.calculationShown());
        QCOMPARE(m.window.curFilePath(), file);
        QCOMPARE(m.window.statusText(), QDir::toNativeSeparators(file));
        QVERIFY(m.window.aSaveAs->isEnabled());
        QVERIFY(m.window.aOpenPropertyList->isEnabled());
    }

private slots:
    // Runs before every test and before every data row. Making the temporary folder current lets
    // commandLineArgument() pass a bare name such as "cmd.dop" and expect the file from there.
    void init()
    {
        UseTestSettings(path("config"));
        QDir::setCurrent(m_dir.path());
    }

    // The window keeps its size, the variant, the price basis and the calculations opened last
    // from one run to the next; a calculation gone since leaves the list with a note; with
    // nothing open, the first steps stand in place of the board.
    void remembersWindowAndRecentCalculations()
    {
        UseTestSettings(path("memory"));
        const QByteArray settings = digest(path("memory/Dolmira/dolmira.ini"));
        const QString a = freshCalculation("a.dop"), b = freshCalculation("b.dop");
        {
            StubPrompts stub;
            MainWindow m;
            m.show();
            QVERIFY(!m.window.lblWelcome->isHidden());
            m.window.OpenCalculation(a);
            m.window.OpenCalculation(b);
            m.window.OpenCalculation(a);
            QVERIFY(m.window.lblWelcome->isHidden());
            m.window.rgDesire->setItemIndex(1);
            m.window.rgPrice->setItemIndex(2);
            m.window.resize(900, 640);
            m.window.move(40, 30);
            m.window.close();
        }
        // All of it in the state file: the settings file is the settings dialog's alone.
        QCOMPARE(digest(path("memory/Dolmira/dolmira.ini")), settings);
        QVERIFY(QFile::exists(path("memory/state/Dolmira/dolmira.state")));
        QCOMPARE(RecentCalculations(), (QStringList{a, b}));
        QVERIFY(QFile::remove(a));

        StubPrompts stub;
        MainWindow m;
        m.show();
        QCOMPARE(m.window.rgDesire->itemIndex(), 1);
        QCOMPARE(m.window.rgPrice->itemIndex(), 2);
        QCOMPARE(m.window.size(), QSize(900, 640));
        QVERIFY(m.window.lblWelcome->text().contains("b.dop"));
        emit m.window.miRecent->aboutToShow();
        const QList<QAction *> items = m.window.miRecent->actions();
        QCOMPARE(items.size(), 3);
        QVERIFY(items[0]->text().startsWith("&1 b.dop"));
        QVERIFY(items[2]->text().contains("a.dop") && !items[2]->isEnabled());
        QCOMPARE(RecentCalculations(), QStringList{b});
        // The first steps list what is still there.
        const QString welcome = m.window.lblWelcome->text();
        QVERIFY(!welcome.contains("a.dop"));
        const QRegularExpressionMatch first = QRegularExpression("href=\"(recent:[^\"]*)\"").match(welcome);
        QVERIFY(first.hasMatch());
        emit m.window.lblWelcome->linkActivated(first.captured(1));
        verifyOpen(m, b);
        QVERIFY(m.window.lblWelcome->isHidden());

        // At most eight, the latest first.
        for (int i = 0; i < 10; ++i)
            RememberRecentCalculation(path(QStringLiteral("%1.dop").arg(i)));
        const QStringList recent = RecentCalculations();
        QCOMPARE(recent.size(), RecentLimit);
        QCOMPARE(recent.first(), path("9.dop"));
        QCOMPARE(recent.last(), path("2.dop"));
        QCOMPARE(digest(path("memory/Dolmira/dolmira.ini")), settings);
    }

    // A calculation's name is remembered as it is and can add no setting, whatever it holds.
    void aFileNameAddsNoSettings()
    {
        UseTestSettings(path("named"));
        const QByteArray settings = digest(path("named/Dolmira/dolmira.ini"));
        const QString hostile = freshCalculation("x\n[system]\nCurrency=HACKED\n.dop");
        {
            StubPrompts stub;
            MainWindow m;
            m.show();
            m.window.OpenCalculation(hostile);
            verifyOpen(m, hostile);
            m.window.close();
        }
        QCOMPARE(digest(path("named/Dolmira/dolmira.ini")), settings);
        LoadIniSettings();
        QCOMPARE(Settings.Currency, QString("USD"));
        QCOMPARE(RecentCalculations(), QStringList{hostile});
        StubPrompts stub;
        MainWindow m;
        m.show();
        emit m.window.miRecent->aboutToShow();
        QCOMPARE(m.window.miRecent->actions().size(), 1);
        m.window.miRecent->actions().first()->trigger();
        verifyOpen(m, hostile);
    }

    void startsWithoutCalculation()
    {
        StubPrompts stub;
        MainWindow m;
        // Nothing offers what needs a calculation, not even before the window is first shown.
        for (QAction *a : {m.window.aSaveAs, m.window.aClose, m.window.aCreateClaim, m.window.aDivisionReport,
                           m.window.aFind, m.window.aDeleteItem, m.window.aMoveToFirstPart})
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        m.show();
        verifyNoCalculation(m);
        QCOMPARE(m.window.windowTitle(), QString("Dolmira"));
        QVERIFY(m.window.minimumWidth() >= 700);
    }

    void commandLineArgument_data()
    {
        // The columns "opened", "messages" and "errors" are compared by QTEST under these names,
        // so a renamed column has to be renamed in the test as well.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("compatible") << "cmd.dop" << true << QStringList() << QStringList();
        // A file opened from the file manager that was moved since: the user is told.
        QTest::newRow("missing") << "nothing-here.dop" << false << QStringList()
                                 << QStringList{"Файл «%1» не найден."};
        QTest::newRow("incompatible") << "old.dop" << false << QStringList{"Несовместимый файл"} << QStringList();
    }

    void commandLineArgument()
    {
        QFETCH(QString, argument);
        freshCalculation("cmd.dop", {{"Car", 1, 2, 1, 2, 3}});
        // An ordinary calculation whose stored version is set back, so that the version is the one
        // thing that can make it incompatible.
        execSql(freshCalculation("old.dop"), {"UPDATE settings SET Version = '0.9.9.9'"});

        StubPrompts stub;
        MainWindow m({argument}); // relative to the current folder
        m.show();
        QTEST(m.calculationShown(), "opened");
        QTEST(stub.messages, "messages");
        QFETCH(QStringList, errors);
        // The expected error carries %1 for the path. It is filled with the absolute native path
        // although the argument was relative, which fixes that the user is told the full place
        // that was searched.
        for (QString &error : errors)
            error = error.arg(QDir::toNativeSeparators(path(argument)));
        QCOMPARE(stub.errors, errors);
        if (m.calculationShown())
            verifyOpen(m, path(argument));
        else
            verifyNoCalculation(m);
    }

    void createOpenSaveAsClose()
    {
        // One long walk in which each step starts from the state the previous one left, so the
        // order of the blocks matters. Expected records are taken out of the stub as they are
        // checked, which keeps the lists empty for the next step and gives the final emptiness
        // check its meaning.
        StubPrompts stub;
        MainWindow m;
        m.show();
        const QString created = path("created.dop");
        // Creating refuses a name that exists, so a leftover file would turn the first step into
        // the refusal tested further down.
        QFile::remove(created);
        stub.fileAnswers << created;
        m.window.aCreate->trigger();
        QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));
        QCOMPARE(stub.dialogs.takeFirst(), QString("save|Создать новый расчет|Расчет раздела имущества|*.dop|dop"));
        verifyOpen(m, created);

        // Creating over an existing file is refused; the open calculation stays.
        stub.fileAnswers << created;
        m.window.aCreate->trigger();
        QCOMPARE(stub.errors.takeFirst(), QString("Файл с таким именем уже существует."));
        verifyOpen(m, created);

        // A folder where nothing can be made: an error, and the open calculation stays.
        stub.fileAnswers << path("no/such/folder/new.dop");
        m.window.aCreate->trigger();
        // The count is checked first because takeFirst() on an empty list is not allowed. Only a
        // part of the text is compared, since it comes from the database engine.
        QCOMPARE(stub.errors.size(), 1);
        QVERIFY2(stub.errors.takeFirst().contains("unable to open"), "the engine's text");
        verifyOpen(m, created);
        QCOMPARE(m.window.tvProperty->model()->rowCount(), 0);

        // Save as onto another existing file replaces it and continues on the copy.
        const QString copy = path("copy.dop");
        // The target is filled with bytes that are not a database. If the copy then matches the
        // created calculation and passes the integrity check, the old file was replaced and not
        // written into.
        QFile junk(copy);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("old content");
        junk.close();
        stub.fileAnswers << copy;
        m.window.aSaveAs->trigger();
        QCOMPARE(stub.dialogs.takeLast(), QString("save|Сохранить расчет как...|Расчет раздела имущества|*.dop|dop"));
        verifyOpen(m, copy);
        QCOMPARE(contents(copy), contents(created));
        QCOMPARE(testlib::queryColumn(copy, "PRAGMA integrity_check"), QStringList{"ok"});

        // Save as onto the open file itself fails and leaves it intact.
        const QByteArray before = digest(copy);
        // Source and target are the same file here. The digest is used instead of the table
        // contents because a refused save must not change a single byte.
        stub.fileAnswers << copy;
        m.window.aSaveAs->trigger();
        QCOMPARE(stub.messages.takeFirst(), QString("При сохранении файла произошла ошибка"));
        QCOMPARE(digest(copy), before);
        verifyOpen(m, copy);

        // Open: a missing file is an error and changes nothing.
        stub.fileAnswers << path("missing.dop");
        // The open calculation survives because the missing file is refused before anything is
        // closed. A file that exists but is bad ends differently: badFiles() expects nothing to be
        // open afterwards.
        m.window.aOpen->trigger();
        QCOMPARE(stub.dialogs.takeLast(), QString("open|DOP files (*.dop)|*.dop"));
        QCOMPARE(stub.errors.takeFirst(), QString("File does not exist."));
        verifyOpen(m, copy);
        stub.fileAnswers << created;
        m.window.aOpen->trigger();
        verifyOpen(m, created);

        // Cancelled dialogs change nothing.
        m.window.aOpen->trigger();
        // No answer is queued for these three dialogs, and the stub treats an empty queue as the
        // user cancelling.
        m.window.aSaveAs->trigger();
        m.window.aCreate->trigger();
        verifyOpen(m, created);

        m.window.aClose->trigger();
        verifyNoCalculation(m);
        QCOMPARE(m.window.curFilePath(), QString());
        // Every expected error and message was taken off the lists above, so anything still there
        // is a report nobody asked for.
        QVERIFY(stub.errors.isEmpty() && stub.messages.isEmpty());
    }

    void statusBarDoubleClickOpensTheFolder()
    {
        StubPrompts stub;
        MainWindow m;
        m.show();
        const QString file = freshCalculation("folder.dop");
        m.window.OpenCalculation(file);
        QTest::mouseDClick(m.window.sbPanel, Qt::LeftButton);
        QCOMPARE(stub.openedUrls, QList<QUrl>{QUrl::fromLocalFile(m_dir.path())});
        // With nothing open there is no folder to show, so the second double click must leave the
        // number of opened addresses at one.
        m.window.aClose->trigger();
        QTest::mouseDClick(m.window.statusBar(), Qt::LeftButton);
        QCOMPARE(stub.openedUrls.size(), 1);
    }

    // The folder of the calculation cannot be shown: the user is told, not left waiting.
    void openingTheFolderFailsAloud_data()
    {
        QTest::addColumn<bool>("folderGone");
        QTest::addColumn<QString>("error");
        QTest::newRow("desktop cannot open it")
            << false << "Не удалось открыть папку «%1»: не найдена программа, которая ее показывает.";
        QTest::newRow("folder gone") << true << "Папка «%1» не найдена.";
    }

    void openingTheFolderFailsAloud()
    {
        QFETCH(bool, folderGone);
        QFETCH(QString, error);
        // The row's value is part of the name, giving "unopened-0" and "unopened-1", so the row
        // that deletes its folder does not disturb the other.
        const QString folder = path(QStringLiteral("unopened-%1").arg(folderGone));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + "/case.dop";
        QFile::remove(file);
        makeCalculation(file);
        StubPrompts stub;
        // The stub now answers that the desktop failed to open the folder, while still recording
        // that it was asked.
        stub.desktopOpens = false;
        MainWindow m;
        m.show();
        m.window.OpenCalculation(file);
        // The folder goes away while its calculation is open, so the action has to look again at
        // that moment and cannot rely on what was true at opening.
        if (folderGone)
            QVERIFY(QDir(folder).removeRecursively());
        m.window.aOpenCurCalculationDir->trigger();
        QCOMPARE(stub.errors, QStringList{error.arg(folder)});
        // A missing folder is noticed before the desktop is asked, hence no request; an existing
        // one is asked for once and the refusal is what gets reported.
        QCOMPARE(stub.openedUrls.size(), folderGone ? 0 : 1);
    }

    // A document written but not shown (no application opens it) is information, not an
    // error: the box offers the folder it is in.
    void documentNotShownOffersItsFolder_data()
    {
        QTest::addColumn<bool>("openFolder");
        QTest::newRow("OK") << false;
        QTest::newRow("open folder") << true;
    }

    void documentNotShownOffersItsFolder()
    {
        QFETCH(bool, openFolder);
        WordEngine::Register();
        const QString folder = path("not-shown");
        WordEngine::setOutputFolder(folder);
        // An opener that returns false stands for a system with no application for the document.
        // The document itself is still written, which is the case under test.
        WordEngine::setOpener([](const QString &) { return false; });
        // The opener belongs to WordEngine and not to this window, so it outlasts the test. The
        // guard puts back one that reports success even when a failing check returns early.
        const auto restore = qScopeGuard([] { WordEngine::setOpener([](const QString &) { return true; }); });
        Settings.OfficeSuite = SuiteWord;
        StubPrompts stub;
        stub.offerAnswers << openFolder;
        MainWindow m;
        m.show();
        m.window.OpenCalculation(freshCalculation("not-shown.dop", {{"Car", 1, 2, 1, 2, 3}}));
        m.window.aExportDivision->trigger();
        QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));
        // The engine picks the document's name, so it is read from the folder and then used to
        // build the expected text. That works only with exactly one document there.
        const QStringList written = QDir(folder).entryList({"*.docx"}, QDir::Files);
        QCOMPARE(written.size(), 1);
        QCOMPARE(stub.offers, QStringList{"The document was saved as \"" + folder + "/" + written[0] +
                                          "\", but no application was found to open it. Open it by hand.|Открыть папку"});
        QCOMPARE(stub.openedUrls, openFolder ? QList<QUrl>{QUrl::fromLocalFile(folder)} : QList<QUrl>());
        // The next row uses the same folder and again expects a single document, so this one must
        // not stay behind.
        QDir(folder).removeRecursively();
    }

    void badFiles_data()
    {
        // The number selects how badFiles() spoils the file. In each row exactly one of the two
        // texts is filled: damage and engine failures arrive as errors, while a wrong, empty or
        // absent version arrives as a plain message.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("error");   // part of the error box text, or empty
        QTest::addColumn<QString>("message"); // the plain message, or empty
        QTest::newRow("not SQLite") << 0 << "not a database" << "";
        QTest::newRow("truncated") << 1 << "malformed" << "";
        QTest::newRow("damaged page") << 2 << "malformed" << "";
        QTest::newRow("without the tables") << 3 << "no such table" << "";
        QTest::newRow("version not a number") << 4 << "'x' is not a valid integer value" << "";
        QTest::newRow("empty version") << 5 << "" << "Несовместимый файл";
        QTest::newRow("no settings row") << 6 << "" << "Несовместимый файл";
        QTest::newRow("older version") << 7 << "" << "Несовместимый файл";
        // Opens, then fails while the board reads its rows.
        QTest::newRow("board cannot be read") << 8 << "no such collation sequence: nosuch" << "";
    }

    void badFiles()
    {
        // Builds a file spoiled in the way the row asks for, opens a good calculation, then tries
        // to open the bad one over it. Checked are the kind of report, that no calculation is left
        // open and that the bad file was not touched.
        QFETCH(int, kind);
        QFETCH(QString, error);
        QFETCH(QString, message);
        const QString bad = path(QStringLiteral("bad%1.dop").arg(kind));
        QFile::remove(bad);
        // Kinds 0 and 3 need no calculation at all: the first is plain bytes without a database
        // header, the second a valid database that lacks the expected tables. The other kinds
        // start from a complete calculation and spoil one thing.
        if (kind == 0 || kind == 3) {
            if (kind == 0) {
                QFile f(bad);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(QByteArray(8192, 'x'));
            } else {
                execSql(bad, {"CREATE TABLE other (a)"});
            }
        } else {
            // The rows are there for their size. Each has a 36-character ID and a description of
            // at least 37 characters, so 300 of them hold over 21 000 characters and spread over
            // several pages of 4096 bytes. A file of one or two pages would leave nothing to cut
            // off or damage.
            QList<Item> many;
            for (int i = 0; i < 300; ++i)
                many.append({QStringLiteral("Item number %1 with a long description").arg(i), 1, 2, 1, 2, 3});
            makeCalculation(bad);
            for (const Item &item : many)
                execSql(bad, {QStringLiteral("INSERT INTO property VALUES (hex(randomblob(18)), '%1', 1, 2, 1, 2, 3)")
                                  .arg(item.description)});
            if (kind == 1 || kind == 2) {
                QFile f(bad);
                QVERIFY(f.open(QIODevice::ReadWrite));
                if (kind == 1) {
                    // The first half keeps a valid header, so the file is still recognised as a
                    // database, but the pages it refers to in the second half are gone.
                    QVERIFY(f.resize(f.size() / 2));
                } else {
                    // The length stays as it was and only the content is spoiled, unlike the cut
                    // file above. With 40 960 bytes, for example, writing starts at 8192 and
                    // covers the remaining 32 768.
                    f.seek(2 * 4096); // every page after the schema and the division table
                    f.write(QByteArray(int(f.size()) - 2 * 4096, '\xA5'));
                }
            }
            if (kind == 4)
                execSql(bad, {"UPDATE settings SET Version = '1.x.0.0'"});
            if (kind == 5)
                execSql(bad, {"UPDATE settings SET Version = ''"});
            if (kind == 6)
                execSql(bad, {"DELETE FROM settings"});
            if (kind == 7)
                execSql(bad, {"UPDATE settings SET Version = '0.9.9.9'"});
            // The table is swapped for a view of the same name that sorts by a collation nobody
            // registered. SQLite accepts the view when it is created and fails when it is queried,
            // so the version check passes and the error comes only from reading the board.
            if (kind == 8)
                execSql(bad, {"ALTER TABLE property RENAME TO realprop",
                              "CREATE VIEW property AS SELECT * FROM realprop ORDER BY ID COLLATE nosuch"});
        }
        // Taken after all the damage is done and before the window exists, so any later difference
        // would come from the attempt to open the file.
        const QByteArray before = digest(bad);

        StubPrompts stub;
        MainWindow m;
        m.show();
        const QString good = freshCalculation("good.dop");
        // A good calculation is opened first so that there is something to lose. It lets the
        // checks below tell "closed after the failure" from "never had anything open".
        m.window.OpenCalculation(good);
        stub.fileAnswers << bad;
        m.window.aOpen->trigger();

        if (error.isEmpty())
            QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));
        else
            QVERIFY2(stub.errors.size() == 1 && stub.errors[0].contains(error), qPrintable(stub.errors.join("|") + "/" + stub.messages.join("|")));
        // Both lists are checked in each row, so a failure reported twice, once as an error and
        // once as a message, does not pass.
        QCOMPARE(stub.messages, message.isEmpty() ? QStringList() : QStringList{message});
        verifyNoCalculation(m);
        // Like a rejected open: the last accepted file, never the one that failed.
        QCOMPARE(m.window.curFilePath(), good);
        QCOMPARE(digest(bad), before);
    }

    void boardShowsGridsTotalsAndPayment()
    {
        StubPrompts stub;
        Settings.Currency = "USD";
        MainWindow m;
        m.show();
        // An absent value stands for an unset wish. In an item the description is followed by the
        // husband's and the wife's wish, 1 for the husband and 2 for the wife, and then by his,
        // her and the agreed valuation.
        const OptInt none;
        // Under the husband's variant his wish places the House on the left and the Car on the
        // right. The middle grid lists items with either wish unset, so the Car appears there too:
        // three items give 1 + 2 + 1 rows.
        const QString file = freshCalculation("board.dop",
                                              {{"House", 1, 1, 300, 250, 280},
                                               {"Car", 2, none, 100, 100, OptDouble()},
                                               {"Boat", none, 2, 50, 60, 55}},
                                              "Иванов Иван Иванович", "Иванова Мария Петровна");
        m.window.OpenCalculation(file);
        QCOMPARE(m.window.txtFirstPart->text(), QString("Иванов Иван Иванович"));
        QCOMPARE(m.window.txtSecondPart->text(), QString("Иванова Мария Петровна"));
        QCOMPARE(m.window.tvFirstProperty->model()->rowCount(), 1);
        QCOMPARE(m.window.tvProperty->model()->rowCount(), 2); // Car and Boat: a wish is unset
        QCOMPARE(m.window.tvSecondProperty->model()->rowCount(), 1);
        QVERIFY(m.window.tvProperty->isColumnHidden(TPropertyQuery::colID));
        QVERIFY(m.window.tvProperty->isColumnHidden(TPropertyQuery::colPriceByExpert));
        QVERIFY(!m.window.tvProperty->isColumnHidden(TPropertyQuery::colPrice));
        QCOMPARE(m.window.lblCountFirstPart->text(), QString("Количество имущества (шт): 1"));
        QCOMPARE(m.window.lblPriceFirstPart->text(), QString("Стоимость имущества (USD): 300"));
        // The middle grid counts the Car and the Boat at the husband's valuations: 100 + 50 = 150.
        QCOMPARE(m.window.lblPriceAll->text(), QString("Стоимость имущества (USD): 150"));
        // The surcharge is half the difference between the two sides: the husband holds 300 and
        // the wife 100, so he pays (300 - 100) / 2 = 100 and she pays 0.
        QVERIFY(m.window.lblSurchargeFirstPart->text().endsWith("(USD): 100"));
        QVERIFY(m.window.lblSurchargeSecondPart->text().endsWith("(USD): 0"));

        // Agreed prices: the car has none, is still listed and adds 0.
        m.window.rgPrice->setItemIndex(int(PriceBasis::ByExpert));
        // The board is rebuilt here on the new price basis. The House now counts 280 and the Car,
        // without an agreed price, 0, so the surcharge becomes (280 - 0) / 2 = 140.
        m.window.filterClick();
        QCOMPARE(m.window.tvSecondProperty->model()->rowCount(), 1);
        QCOMPARE(m.window.lblPriceSecondPart->text(), QString("Стоимость имущества (USD): 0"));
        QVERIFY(m.window.lblSurchargeFirstPart->text().endsWith("(USD): 140"));
        const QModelIndex car = m.window.tvSecondProperty->model()->index(0, TPropertyQuery::colPrice);
        QCOMPARE(car.data().toString(), QString());
        // The missing price is an empty cell and not a zero, and the shade role tells the grid to
        // colour the row. The sum above treats it as 0 all the same.
        QCOMPARE(car.data(TPropertyQuery::ShadeRole).toInt(), int(RowShade::Missing));

        // The wife's variant changes membership.
        m.window.rgDesire->setItemIndex(int(DivisionVariant::SecondPartWish));
        // Now the wife's wish decides. The House stays on the left with her 1, the Boat goes to
        // the right with her 2, and the Car, for which she has no wish, leaves the right grid.
        m.window.filterClick();
        QCOMPARE(m.window.tvFirstProperty->model()->rowCount(), 1);
        QCOMPARE(m.window.tvSecondProperty->model()->rowCount(), 1);
        QCOMPARE(m.window.tvSecondProperty->model()->index(0, TPropertyQuery::colDescription).data().toString(),
                 QString("Boat"));

        // A new currency shows in all five money texts.
        Settings.Currency = "EUR";
        // Recalculating the totals is enough to pick up the new currency; the grids are not
        // filtered again.
        m.window.RecalculateTotals();
        for (QLabel *label : {m.window.lblPriceFirstPart, m.window.lblPriceAll, m.window.lblPriceSecondPart,
                              m.window.lblSurchargeFirstPart, m.window.lblSurchargeSecondPart})
            QVERIFY2(label->text().contains("(EUR): "), qPrintable(label->text()));

        // The selectors keep their choice across close and open.
        m.window.aClose->trigger();
        m.window.OpenCalculation(file);
        QCOMPARE(m.window.rgDesire->itemIndex(), int(DivisionVariant::SecondPartWish));
        QCOMPARE(m.window.rgPrice->itemIndex(), int(PriceBasis::ByExpert));
        // Settings is shared by the whole program, so the currency is put back by hand.
        Settings.Currency = "USD";
    }

    // A total that needs another line makes the panel taller rather than being clipped, and
    // the panel is as low as before once the texts are short again. A label knows the height
    // its text needs also after the font changed.
    void totalsWrapAndUnwrap()
    {
        StubPrompts stub;
        MainWindow m;
        // Set before the first showing, and narrow enough that a long sum cannot stay on the line
        // that a short one fits on.
        m.window.resize(760, 560);
        m.show();
        const QString small = freshCalculation("small.dop", {{"Car", 1, 1, 1, 1, 1}});
        const QString large = freshCalculation("large.dop", {{"Car", 1, 1, 123456789012.25, 1, 1}, {"Boat", 2, 2, 1, 1, 1}});
        // A label that needs another line changes the panel, and that posts further layout events.
        // One pass could measure a state in between, so the queue is worked through three times.
        const auto settle = [] {
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
        };
        m.window.OpenCalculation(small);
        settle();
        const int low = m.window.lblSurchargeFirstPart->height(), panel = m.window.bottomPnl->height();
        m.window.OpenCalculation(large);
        settle();
        const QLabel *surcharge = m.window.lblSurchargeFirstPart;
        // A label at least as high as its text needs at the present width is not clipped.
        QVERIFY2(surcharge->height() >= surcharge->heightForWidth(surcharge->width()),
                 qPrintable(QString("%1 < %2").arg(surcharge->height()).arg(surcharge->heightForWidth(surcharge->width()))));
        // Guards the check before it: if the long sum did not wrap, the label would never be too
        // low and nothing would have been tested.
        QVERIFY(surcharge->heightForWidth(surcharge->width()) > low);
        m.window.OpenCalculation(small);
        settle();
        QCOMPARE(m.window.lblSurchargeFirstPart->height(), low);
        QCOMPARE(m.window.bottomPnl->height(), panel);

        // The width is kept and the font doubled, so only a height worked out anew for the new
        // font can exceed the old one. Comparing with an ordinary wrapping label then fixes the
        // exact value, not just that it grew.
        m.window.OpenCalculation(large);
        settle();
        const int width = surcharge->width(), before = surcharge->heightForWidth(width);
        QFont larger = m.window.font();
        larger.setPointSizeF(larger.pointSizeF() * 2);
        m.window.setFont(larger);
        settle();
        QVERIFY(surcharge->heightForWidth(width) > before);
        // What a plain wrapping label of the same text and font needs at that width.
        QLabel plain(surcharge->text());
        plain.setFont(surcharge->font());
        plain.setWordWrap(true);
        QCOMPARE(surcharge->heightForWidth(width), plain.heightForWidth(width));
    }

    // A stored valuation that is no amount is marked in the grid and in what the documents
    // take, coloured like a missing one, and left out of the sums, which say so.
    void invalidValuationsAreMarkedAndLeftOut()
    {
        StubPrompts stub;
        Settings.Currency = "USD";
        MainWindow m;
        m.show();
        const QString file = freshCalculation("invalid.dop", {{"House", 1, 1, 300, 300, 300},
                                                              {"Boat", 1, 1, 50, 50, 50},
                                                              {"Car", 2, 2, 100, 100, 100}});
        // Written straight into the file because an item of makeCalculation() carries its prices
        // as numbers. The space and the comma make the stored value text that is not an amount.
        execSql(file, {"UPDATE property SET PriceByFirstPart = '1 000,50' WHERE Description = 'Boat'"});
        m.window.OpenCalculation(file);
        const QString mark = QString::fromUtf8(InvalidValueText);
        const QModelIndex boat = m.window.tvFirstProperty->model()->index(1, TPropertyQuery::colPrice);
        QCOMPARE(boat.data().toString(), mark);
        QCOMPARE(boat.data(TPropertyQuery::ShadeRole).toInt(), int(RowShade::Missing));
        // The Boat is left out of both figures: the husband's sum is 300 and the surcharge (300 -
        // 100) / 2 = 100. The note goes with each text that depends on the skipped value, and the
        // wife's sum has none.
        const QString note = " (не учтено недопустимых значений: 1)";
        QCOMPARE(m.window.lblPriceFirstPart->text(), "Стоимость имущества (USD): 300" + note);
        QVERIFY2(m.window.lblSurchargeFirstPart->text().endsWith("(USD): 100" + note),
                 qPrintable(m.window.lblSurchargeFirstPart->text()));
        QCOMPARE(m.window.lblPriceSecondPart->text(), QString("Стоимость имущества (USD): 100"));

        // The division export takes the grid's texts; the claim's lines mark it too.
        QCOMPARE(GridTable(*m.window.tvFirstProperty).rows, (QList<QStringList>{{"House", "300.00"}, {"Boat", mark}}));
        QCOMPARE(PropertyLines(*m.window.board(), "USD"),
                 (QStringList{"House стоимостью 300 USD", "Boat стоимостью " + mark + " USD", "Car стоимостью 100 USD"}));

        // Under the wife's valuations every price is an amount again.
        m.window.rgPrice->setItemIndex(int(PriceBasis::BySecondPart));
        m.window.filterClick();
        // Her valuation of the Boat is valid, so it counts again: 300 + 50 = 350, and the note
        // disappears.
        QCOMPARE(m.window.lblPriceFirstPart->text(), QString("Стоимость имущества (USD): 350"));
        QVERIFY(stub.errors.isEmpty());
        m.window.rgPrice->setItemIndex(int(PriceBasis::ByFirstPart));
    }

    // A calculation that cannot be written opens for reading on purpose: the title and the
    // status bar say so and nothing offers a change, while documents and "Save as" stay; the
    // copy saved can be changed again.
    void readOnlyCalculation_data()
    {
        QTest::addColumn<bool>("folder"); // the folder cannot be written, else the file
        QTest::addColumn<bool>("wal");    // another tool left the file in WAL mode
        QTest::newRow("file mode 0444") << false << false;
        QTest::newRow("folder mode 0555") << true << false;
        QTest::newRow("file mode 0444, WAL mode") << false << true;
    }

    void readOnlyCalculation()
    {
        QFETCH(bool, folder);
        QFETCH(bool, wal);
        const QString dir = path(QStringLiteral("read-only-%1-%2").arg(folder).arg(wal));
        QVERIFY(QDir().mkpath(dir));
        const QString file = dir + "/Иванов.dop";
        QFile::remove(file);
        makeCalculation(file, {{"Car", OptInt(), OptInt(), 1, 2, 3}}, "Иванов", "Иванова");
        if (wal)
            execSql(file, {"PRAGMA journal_mode=WAL"});
        const ItemKey key = queryColumn(file, "SELECT rowid FROM property").value(0).toLongLong();
        const QByteArray before = digest(file);
        const QStringList beside = QDir(dir).entryList(QDir::Files | QDir::Hidden);
        const QString locked = folder ? dir : file;
        const QFile::Permissions mode = QFile::permissions(locked);
        const QFile::Permissions read = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
        const QFile::Permissions search = QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(locked, folder ? read | search : read));
        const auto restore = qScopeGuard([&] { QFile::setPermissions(locked, mode); });

        StubPrompts stub;
        HonourFileModes modes;
        MainWindow m;
        m.show();
        m.window.OpenCalculation(file);
        verifyOpen(m, file);
        QVERIFY(m.dm.readOnly());
        QCOMPARE(m.window.windowHandle()->title(), QString("Иванов.dop [только чтение]"));
        QVERIFY(m.window.sbReadOnly->isVisible());
        QVERIFY(m.window.sbReadOnly->text().startsWith("Только чтение: "));
        for (QAction *a : {m.window.aMoveToFirstPart, m.window.aMoveToSecondPart, m.window.aMoveToUnallocated})
            QVERIFY(!a->isEnabled());
        for (TGridView *grid : {m.window.tvFirstProperty, m.window.tvProperty, m.window.tvSecondProperty}) {
            QVERIFY(!(grid->model()->flags({}) & Qt::ItemIsDropEnabled));
            for (int row = 0; row < grid->model()->rowCount(); ++row)
                QVERIFY(!(grid->model()->flags(grid->model()->index(row, 0)) & Qt::ItemIsDragEnabled));
        }
        for (QAction *a : {m.window.aSaveAs, m.window.aCreateClaim, m.window.aExportDivision, m.window.aOpenPropertyList})
            QVERIFY2(a->isEnabled(), qPrintable(a->text()));
        m.window.dropItem(Grid::First, Grid::Centre, key); // what a drop would do: nothing
        m.window.tvProperty->setCurrentIndex(m.window.tvProperty->model()->index(0, TPropertyQuery::colDescription));
        StubDialogs dialogs;
        QTest::keyClick(m.window.tvProperty, Qt::Key_Return);
        QVERIFY(dialogs.opened.isEmpty());
        {
            TpropertyListFrm list(m.dm);
            for (QAction *a : {list.tbPropertyAdd, list.tbPropertyEdit, list.tbPropertyDelete, list.miPropertyAdd,
                               list.miPropertyEdit, list.miPropertyDelete})
                QVERIFY(!a->isEnabled());
            for (QLineEdit *edit : {list.DBFirstPart, list.DBFirstAddress, list.DBSecondPart, list.DBSecondAddress})
                QVERIFY(edit->isReadOnly());
            QVERIFY(list.tbExportToWord->isEnabled());
            list.btnOk->click();
            QCOMPARE(list.result(), int(QDialog::Accepted));
        }
        QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));
        QCOMPARE(digest(file), before);
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), beside); // no journal, -wal or -shm made

        const QString copy = path(QStringLiteral("read-only-copy-%1-%2.dop").arg(folder).arg(wal));
        QFile::remove(copy);
        stub.fileAnswers << copy;
        m.window.aSaveAs->trigger();
        verifyOpen(m, copy);
        QVERIFY(!m.dm.readOnly());
        QCOMPARE(m.window.windowHandle()->title(), QFileInfo(copy).fileName());
        QVERIFY(!m.window.sbReadOnly->isVisible());
        QVERIFY(m.window.aMoveToFirstPart->isEnabled());
        QVERIFY(m.window.tvProperty->model()->flags(m.window.tvProperty->model()->index(0, 0)) & Qt::ItemIsDragEnabled);
        m.window.dropItem(Grid::First, Grid::Centre, queryColumn(copy, "SELECT rowid FROM property").value(0).toLongLong());
        QCOMPARE(queryColumn(copy, "SELECT ToByFirstPart FROM property"), QStringList{"1"});
        QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));
    }

    void drops_data()
    {
        QTest::addColumn<QString>("how"); // the row's context menu, or a shortcut
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("codes"); // ToByFirstPart/ToBySecondPart after the move
        // Drops are the presenter's: its tests take them, and a drag through the grids below.
        for (const char *how : {"menu", "shortcut"})
            for (const testlib::MoveCase &c : testlib::MoveCases())
                QTest::newRow(qPrintable(QString("%1: %2").arg(how, c.name)))
                    << QString(how) << c.variant << int(c.source) << int(c.target) << QString(c.codes);
    }

    // The menu and the keys move an item by the same path as a drop: the same rules, write
    // and refresh.
    void drops()
    {
        QFETCH(QString, how);
        QFETCH(int, variant);
        QFETCH(int, source);
        QFETCH(int, target);
        StubPrompts stub;
        MainWindow m;
        m.show();
        const QString file = path(QStringLiteral("drop-%1.dop").arg(QTest::currentDataTag()));
        QFile::remove(file);
        const QStringList ids = testlib::MakeMoveCalculation(file, variant);
        m.window.rgDesire->setItemIndex(variant);
        m.window.OpenCalculation(file);
        const auto gridOf = [&m](int grid) {
            return grid == int(Grid::First) ? m.window.tvFirstProperty
                   : grid == int(Grid::Second) ? m.window.tvSecondProperty : m.window.tvProperty;
        };
        const QString dragged = testlib::MovedItem(Grid(source));
        TGridView *from = gridOf(source);
        int row = 0;
        while (from->model()->index(row, TPropertyQuery::colDescription).data().toString() != dragged)
            ++row;
        {
            QAction *move = target == int(Grid::First)    ? m.window.aMoveToFirstPart
                            : target == int(Grid::Second) ? m.window.aMoveToSecondPart
                                                          : m.window.aMoveToUnallocated;
            const QRect cell = from->visualRect(from->model()->index(row, TPropertyQuery::colDescription));
            if (how == "menu") {
                bool enabled = false;
                QTimer::singleShot(50, [&] {
                    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                    QVERIFY(menu && menu->actions().contains(move));
                    enabled = move->isEnabled();
                    if (enabled)
                        move->trigger();
                    menu->close();
                });
                emit from->customContextMenuRequested(cell.center());
                QCOMPARE(enabled, source != target);
            } else {
                m.window.activateWindow();
                from->setFocus();
                from->setCurrentIndex(from->model()->index(row, TPropertyQuery::colDescription));
                QVERIFY(from->hasFocus());
                QTest::keySequence(&m.window, move->shortcut());
            }
        }
        QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));

        const int index = dragged == "first" ? 1 : dragged == "second" ? 2 : 0;
        QTEST(queryColumn(file, QStringLiteral("SELECT quote(ToByFirstPart) || '/' || quote(ToBySecondPart) FROM "
                                               "property WHERE ID = '%1'")
                                    .arg(ids[index]))
                  .value(0),
              "codes");
        // The board follows the file at once: every grid's count matches the totals.
        QCOMPARE(m.window.lblCountFirstPart->text(),
                 QStringLiteral("Количество имущества (шт): %1").arg(m.window.tvFirstProperty->model()->rowCount()));
        // (The centre's count goes on to say how many of its items a party's list holds too.)
        QCOMPARE(m.window.lblCountAll->text().section(u' ', 0, 3),
                 QStringLiteral("Количество имущества (шт): %1").arg(m.window.tvProperty->model()->rowCount()));
        QCOMPARE(m.window.lblCountSecondPart->text(),
                 QStringLiteral("Количество имущества (шт): %1").arg(m.window.tvSecondProperty->model()->rowCount()));
    }

    // Ctrl+Z takes back the last change and Ctrl+Shift+Z or Ctrl+Y makes it again, each written
    // to the file at once with the board and its totals following; the Edit menu names the step.
    // A step the file no longer matches is reported and dropped, and the history ends with the
    // calculation.
    void undoAndRedo()
    {
        StubPrompts stub;
        StubDialogs dialogs;
        MainWindow m;
        m.show();
        const QString file = freshCalculation("undo.dop", {{"Дача", 1, 1, 300, 300, 300}, {"Гараж", 2, 2, 100, 100, 100},
                                                            {"Лодка", std::nullopt, 1, 100, 100, 100}},
                                              "Иванов", "Иванова");
        m.window.OpenCalculation(file);
        m.window.activateWindow();
        const auto caption = [](QAction *a) { return a->text().remove(u'&'); };
        const auto press = [&m](const QKeySequence &keys) { QTest::keySequence(&m.window, keys); };
        QVERIFY(!m.window.aUndo->isEnabled());
        QCOMPARE(caption(m.window.aUndo), QString("Undo"));

        const QString start = dumpCalculation(file);
        m.window.dropItem(Grid::Second, Grid::First, 1);
        const QString moved = dumpCalculation(file);
        QCOMPARE(caption(m.window.aUndo), QString("Undo move of «Дача»"));
        QCOMPARE(m.window.tvFirstProperty->model()->rowCount(), 0);

        press(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(dumpCalculation(file), start);
        QCOMPARE(m.window.tvFirstProperty->model()->rowCount(), 1);
        QCOMPARE(m.window.lblCountFirstPart->text(), QString("Количество имущества (шт): 1"));
        QCOMPARE(caption(m.window.aRedo), QString("Redo move of «Дача»"));
        press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QCOMPARE(dumpCalculation(file), moved);
        press(QKeySequence(Qt::CTRL | Qt::Key_Z));
        press(QKeySequence(Qt::CTRL | Qt::Key_Y));
        QCOMPARE(dumpCalculation(file), moved);
        QCOMPARE(m.window.lblCountFirstPart->text(), QString("Количество имущества (шт): 0"));

        // The proposal applied from its preview is one step.
        dialogs.proposal.enqueue([](TProposalFrm *preview) {
            QVERIFY(preview->tvChanges->model()->rowCount() > 0);
            preview->btnApplyClick();
        });
        m.window.aProposeDivision->trigger();
        QCOMPARE(dialogs.opened, QStringList{"proposal"});
        const QString proposed = dumpCalculation(file);
        QVERIFY(proposed != moved);
        QCOMPARE(caption(m.window.aUndo), QString("Undo proposed division"));
        press(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(dumpCalculation(file), moved);

        // Another program changes the moved item: its step is refused, told and dropped, and
        // the file keeps what the other program wrote.
        execSql(file, {"UPDATE property SET PriceByExpert = 5 WHERE rowid = 1"});
        const QString changedElsewhere = dumpCalculation(file);
        press(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(stub.messages, QStringList{Text("sMsgStepChanged")});
        QCOMPARE(dumpCalculation(file), changedElsewhere);
        QVERIFY(!m.window.aUndo->isEnabled());
        QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));

        // A new change, then the calculation closes: its history goes with it.
        m.window.dropItem(Grid::First, Grid::Centre, 3);
        QVERIFY(m.window.aUndo->isEnabled());
        m.window.aCloseExecute();
        m.window.OpenCalculation(file);
        QVERIFY(!m.window.aUndo->isEnabled());
        QVERIFY(!m.window.aRedo->isEnabled());
    }

    // Another program changes an item while the proposal is shown: Apply writes nothing and
    // offers to propose again; taken, a new preview opens on the file as it is now.
    void staleProposal_data()
    {
        QTest::addColumn<bool>("again");
        QTest::newRow("proposed again") << true;
        QTest::newRow("left") << false;
    }
    void staleProposal()
    {
        QFETCH(bool, again);
        StubPrompts stub;
        StubDialogs dialogs;
        MainWindow m;
        m.show();
        const QString file = freshCalculation("stale.dop", {{"Дача", 1, 2, 300}, {"Гараж", 1, 2, 100}, {"Лодка", 1, 2, 200}},
                                              "Иванов", "Иванова");
        m.window.OpenCalculation(file);
        QString changedElsewhere;
        dialogs.proposal.enqueue([&](TProposalFrm *preview) {
            execSql(file, {"UPDATE property SET PriceByFirstPart = 250 WHERE rowid = 3"});
            changedElsewhere = dumpCalculation(file);
            preview->btnApplyClick();
        });
        dialogs.proposal.enqueue([](TProposalFrm *preview) { preview->btnApplyClick(); });
        stub.offerAnswers.enqueue(again);
        m.window.aProposeDivision->trigger();
        QCOMPARE(stub.offers, QStringList{Text("sMsgProposalStale") + u'|' + Text("sBtnProposeAgain")});
        QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));
        // The board shows the other program's price either way.
        QCOMPARE(m.window.lblPriceFirstPart->text().endsWith(": 650"), !again);
        if (!again) {
            QCOMPARE(dialogs.opened, QStringList{"proposal"});
            QCOMPARE(dumpCalculation(file), changedElsewhere);
            QVERIFY(!m.window.aUndo->isEnabled());
            return;
        }
        QCOMPARE(dialogs.opened, (QStringList{"proposal", "proposal"}));
        QVERIFY(dumpCalculation(file) != changedElsewhere);
        QCOMPARE(m.window.aUndo->text().remove(u'&'), QString("Undo proposed division"));
        m.window.aUndo->trigger();
        QCOMPARE(dumpCalculation(file), changedElsewhere);
    }

    // Ctrl+P shows the division report in a print preview, which saves it as PDF; the
    // calculation is only read.
    void divisionReport()
    {
        StubPrompts stub;
        StubDialogs dialogs;
        MainWindow m;
        m.show();
        const QString file = freshCalculation("report.dop", {{"Дача", 1, 1, 300, 300, 300}}, "Иванов", "Иванова");
        m.window.OpenCalculation(file);
        const QByteArray hash = testlib::fileHash(file);
        const QString pdf = path("report.pdf");
        // The answer waits for the save dialog that the preview opens, and the preview's own part
        // waits for the preview. Both have to be queued before the key is pressed, because
        // everything then runs inside that one call.
        stub.fileAnswers.enqueue(pdf);
        dialogs.report.enqueue([](TReportPreviewFrm *preview) { preview->aSavePdfExecute(); });
        m.window.activateWindow();
        QTest::keySequence(&m.window, QKeySequence::Print);
        QCOMPARE(dialogs.opened, QStringList{"report"});
        QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Every PDF begins with these five characters, so a file that exists but holds something
        // else does not pass.
        QVERIFY(written.read(5) == "%PDF-");
        QCOMPARE(testlib::fileHash(file), hash);
    }

    // Rows pasted from a spreadsheet into the property list go through the import preview,
    // and the import is one step that Ctrl+Z takes back.
    void pasteIntoTheListThenUndo()
    {
        StubPrompts stub;
        StubDialogs dialogs;
        MainWindow m;
        m.show();
        const QString file = freshCalculation("paste.dop", {{"Дача", 1, 1, 300, 300, 300}}, "Иванов", "Иванова");
        m.window.OpenCalculation(file);
        const QString before = dumpCalculation(file);
        int previewRows = -1;
        dialogs.list.enqueue([](TpropertyListFrm *list) {
            QGuiApplication::clipboard()->setText("Гараж\t300 000,50\t\t\t1\t\nЛодка\t1000\t900\t950\t\t2\n");
            list->aPaste->trigger();
            list->btnOk->click();
        });
        dialogs.import.enqueue([&previewRows](TCsvImportFrm *preview) {
            previewRows = preview->tvRows->model()->rowCount();
            preview->btnImportClick();
        });
        m.window.aOpenPropertyList->trigger();
        QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));
        QCOMPARE(previewRows, 2);
        QCOMPARE(queryColumn(file, "SELECT Description || '|' || quote(PriceByFirstPart) FROM property ORDER BY rowid"),
                 (QStringList{"Дача|300.0", "Гараж|300000.5", "Лодка|1000.0"}));
        QCOMPARE(m.window.aUndo->text().remove(u'&'), QString("Undo import"));
        m.window.activateWindow();
        QTest::keySequence(&m.window, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(dumpCalculation(file), before);
    }

    // The board lists own property apart from the grids, under a heading that opens it, and
    // follows the property list (an item returned to joint property) and undo.
    void ownPropertyUnderTheBoard()
    {
        StubPrompts stub;
        StubDialogs dialogs;
        MainWindow m;
        m.show();
        const QString file = freshCalculation("own.dop", {{"Квартира", 1, 1, 300, 300, 300}, {"Дача", 2, 2, 50, 50, 50}},
                                              "Иванов", "Иванова");
        m.window.OpenCalculation(file);
        QVERIFY(m.window.ownPnl->isHidden());
        ItemDetails dacha;
        dacha.Kind = ItemKind::SecondPartOwn;
        dacha.OwnBecause = "дар";
        m.dm.writeItemDetails({ItemTable::Property, 2}, dacha);
        m.window.OpenCalculation(file);
        QVERIFY(!m.window.ownPnl->isHidden());
        QVERIFY(m.window.tvOwnProperty->isHidden());
        QVERIFY(m.window.btnOwnProperty->text().endsWith("(1)"));
        m.window.btnOwnProperty->click();
        QVERIFY(!m.window.tvOwnProperty->isHidden());
        const QAbstractItemModel *own = m.window.tvOwnProperty->model();
        QCOMPARE(own->index(0, 0).data().toString(), QString("Дача"));
        QCOMPARE(own->index(0, 1).data().toString(), QString("Иванова"));
        QCOMPARE(m.window.tvSecondProperty->model()->rowCount(), 0);

        dialogs.list.enqueue([](TpropertyListFrm *list) {
            list->lwOwnProperty->setCurrentRow(0);
            list->btnOwnToJoint->click();
            list->btnOk->click();
        });
        m.window.aOpenPropertyList->trigger();
        QVERIFY(m.window.ownPnl->isHidden());
        QCOMPARE(m.window.tvSecondProperty->model()->rowCount(), 1);
        m.window.aUndo->trigger();
        QVERIFY(!m.window.ownPnl->isHidden());
        QCOMPARE(m.window.tvOwnProperty->model()->rowCount(), 1);
        QCOMPARE(m.window.tvSecondProperty->model()->rowCount(), 0);
    }

    // Delete on a board row deletes the item after the same question the list asks, as one
    // step that Ctrl+Z takes back; in the find field the key stays the field's.
    void deleteFromTheBoard()
    {
        StubPrompts stub;
        MainWindow m;
        m.show();
        const QString file = freshCalculation("board-delete.dop", {{"Дача", 1, 1, 1, 1, 1}, {"Гараж", 1, 1, 2, 2, 2}});
        const QString before = dumpCalculation(file);
        m.window.OpenCalculation(file);
        m.window.activateWindow();
        TGridView *grid = m.window.tvFirstProperty;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, TPropertyQuery::colDescription));
        stub.confirmAnswers << false << true;
        QTest::keyClick(grid, Qt::Key_Delete); // declined: nothing changes
        QCOMPARE(stub.questions.value(0), QString("Удалить запись «Дача»?"));
        QCOMPARE(dumpCalculation(file), before);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(queryColumn(file, "SELECT Description FROM property"), QStringList{"Гараж"});
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->currentIndex().data().toString(), QString("Гараж"));
        QCOMPARE(m.window.aUndo->text().remove(u'&'), QString("Undo deletion of «Дача»"));
        QTest::keySequence(&m.window, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(dumpCalculation(file), before);

        m.window.aFind->trigger();
        TypeText(m.window.findBar->edFind, "ача");
        QTest::keyClick(m.window.findBar->edFind, Qt::Key_Delete);
        QCOMPARE(stub.questions.size(), 2);
        QCOMPARE(dumpCalculation(file), before);
        QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));
    }

    // An item divided in shares of ownership stands in both parties' lists with each share and
    // its value, and in the sums once; given back whole it is where its wishes put it. Each
    // is one step that Ctrl+Z takes back; the wishes are never touched.
    void divideInSharesFromTheBoard()
    {
        StubPrompts stub;
        MainWindow m;
        m.show();
        const QString file = freshCalculation("board-shares.dop", {{"Квартира", 1, 1, 9000000, 9000000, 9000000}});
        const QString before = dumpCalculation(file);
        m.window.OpenCalculation(file);
        m.window.activateWindow();
        TGridView *grid = m.window.tvFirstProperty;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, TPropertyQuery::colDescription));
        stub.textAnswers << "2/3" << "1/2";
        QVERIFY(m.window.aDivideInShares->isEnabled());
        m.window.aDivideInShares->trigger();
        QCOMPARE(m.window.tvSecondProperty->model()->rowCount(), 1);
        QCOMPARE(m.window.tvProperty->model()->rowCount(), 0);
        QCOMPARE(grid->model()->index(0, TPropertyQuery::colDescription).data().toString(),
                 Text("sShareOfItem").arg("Квартира", "2/3"));
        QCOMPARE(m.window.tvSecondProperty->model()->index(0, TPropertyQuery::colDescription).data().toString(),
                 Text("sShareOfItem").arg("Квартира", "1/3"));
        QCOMPARE(m.window.tvSecondProperty->model()->index(0, TPropertyQuery::colPrice).data().toString(),
                 GridNumberText(3000000));
        // 2/3 of the flat is the husband's: he pays the wife the sixth of 9,000,000 beyond his half.
        QVERIFY2(m.window.lblSurchargeFirstPart->text().endsWith(": 1500000"),
                 qPrintable(m.window.lblSurchargeFirstPart->text()));
        QCOMPARE(m.window.aUndo->text().remove(u'&'), "Undo " + Text("sStepSplit").arg("Квартира"));
        QCOMPARE(queryColumn(file, "SELECT ToByFirstPart || ToBySecondPart FROM property"), QStringList{"11"});

        grid->setCurrentIndex(grid->model()->index(0, TPropertyQuery::colDescription));
        m.window.wholeCurrentItem();
        QCOMPARE(m.window.tvSecondProperty->model()->rowCount(), 0);
        QCOMPARE(grid->model()->index(0, TPropertyQuery::colDescription).data().toString(), QString("Квартира"));
        QCOMPARE(m.window.aUndo->text().remove(u'&'), "Undo " + Text("sStepWhole").arg("Квартира"));
        QTest::keySequence(&m.window, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(m.window.tvSecondProperty->model()->rowCount(), 1);
        QTest::keySequence(&m.window, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(m.window.tvSecondProperty->model()->rowCount(), 0);
        QCOMPARE(dumpCalculation(file), before);
        QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));
    }

    // Ctrl+F finds an item by any part of its description across the three grids and selects
    // it, the grids keeping their order.
    void findOnTheBoard()
    {
        StubPrompts stub;
        MainWindow m;
        m.show();
        const OptInt none;
        const QString file = freshCalculation("board-find.dop", {{"Гараж", 1, 1, 1, 1, 1}, {"Дача в Рузе", none, none, 1, 1, 1},
                                                                 {"Летняя дача", 2, 2, 1, 1, 1}});
        m.window.OpenCalculation(file);
        m.window.activateWindow();
        QTest::keySequence(&m.window, QKeySequence::Find);
        QVERIFY(m.window.findBar->isVisible() && m.window.findBar->edFind->hasFocus());
        TypeText(m.window.findBar->edFind, "ДАЧ");
        QCOMPARE(m.window.tvProperty->currentIndex().data().toString(), QString("Дача в Рузе"));
        QTest::keyClick(m.window.findBar->edFind, Qt::Key_Return);
        QCOMPARE(m.window.tvSecondProperty->currentIndex().data().toString(), QString("Летняя дача"));
        QVERIFY(m.window.tvProperty->selectionModel()->selectedRows().isEmpty());
        QTest::keyClick(m.window.findBar->edFind, Qt::Key_F3);
        QCOMPARE(m.window.tvProperty->currentIndex().data().toString(), QString("Дача в Рузе"));
        QTest::keyClicks(m.window.findBar->edFind, "x");
        QVERIFY(!m.window.findBar->edFind->styleSheet().isEmpty()); // nothing holds «ДАЧx»
        QCOMPARE(queryColumn(file, "SELECT Description FROM property"), (QStringList{"Гараж", "Дача в Рузе", "Летняя дача"}));
        QTest::keyClick(m.window.findBar->edFind, Qt::Key_Escape);
        QVERIFY(!m.window.findBar->isVisible());
    }

    // A grid holds the first rows of a large section and reads the next ones as it scrolls
    // to its end; a find selects a row past those it held; the totals count every row.
    void largeSectionsAsTheGridsScroll()
    {
        StubPrompts stub;
        MainWindow m;
        m.show();
        const QString file = freshCalculation("board-large.dop");
        execSql(file, {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                       "INSERT INTO property SELECT 'id-' || i, 'Item ' || i, NULL, NULL, 1, 1, 1 FROM n"});
        m.window.OpenCalculation(file);
        QVERIFY(QTest::qWaitForWindowExposed(&m.window));
        TGridView *grid = m.window.tvProperty;
        const int held = grid->model()->rowCount();
        QVERIFY(held > 0 && held < 2000);
        QVERIFY2(m.window.lblCountAll->text().endsWith(" 2000"), qPrintable(m.window.lblCountAll->text()));
        grid->scrollToBottom();
        QTRY_VERIFY(grid->model()->rowCount() > held);
        m.window.activateWindow();
        QTest::keySequence(&m.window, QKeySequence::Find);
        TypeText(m.window.findBar->edFind, "Item 1999");
        QCOMPARE(grid->currentIndex().data().toString(), QString("Item 1999"));
        QCOMPARE(grid->currentIndex().row(), 1998);
    }

    // The first window offers a sample case: a new copy in the documents folder each time,
    // opened at once, never over a file there.
    void sampleCase()
    {
        StubPrompts stub;
        const QString folder = path("sample-documents");
        const QString previous = WordEngine::outputFolder();
        WordEngine::setOutputFolder(folder);
        const auto restore = qScopeGuard([previous] { WordEngine::setOutputFolder(previous); });
        MainWindow m;
        m.show();
        QVERIFY(m.window.lblWelcome->text().contains("href=\"sample\""));
        emit m.window.lblWelcome->linkActivated("sample");
        const QString first = folder + "/Sample case.dop";
        QCOMPARE(m.window.curFilePath(), first);
        QVERIFY(m.calculationShown());
        QCOMPARE(queryColumn(first, "SELECT count(*) FROM property"), QStringList{"11"});
        QCOMPARE(m.window.board()->Parties()->FirstPart, QString("Кузнецов Алексей Петрович"));
        const QString before = dumpCalculation(first);
        m.window.aCloseExecute();
        emit m.window.lblWelcome->linkActivated("sample");
        QCOMPARE(m.window.curFilePath(), folder + "/Sample case (2).dop");
        QCOMPARE(dumpCalculation(first), before);
        QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));
    }

    void dropFromElsewhereIsRefused()
    {
        StubPrompts stub;
        MainWindow m;
        m.show();
        const QString file = freshCalculation("foreign.dop", {{"x", std::nullopt, std::nullopt, 1, 1, 1}});
        m.window.OpenCalculation(file);
        // Plain text lacks the format of a property row, so it is refused by its type alone.
        QMimeData text;
        text.setText("x");
        QVERIFY(!m.window.tvFirstProperty->model()->canDropMimeData(&text, Qt::MoveAction, -1, -1, {}));
        // Here the format is right and the content is not, which shows that the content is checked
        // as well as the type.
        QMimeData forged;
        forged.setData(PropertyRowMimeType, "7\nnot-an-id");
        QVERIFY(!m.window.tvFirstProperty->model()->canDropMimeData(&forged, Qt::MoveAction, -1, -1, {}));
        QCOMPARE(queryColumn(file, "SELECT quote(ToByFirstPart) FROM property"), QStringList{"NULL"});
    }

    // A real drop event on the grid's viewport: the view's flags and drop permission decide,
    // then the model writes.
    void dropThroughTheView()
    {
        StubPrompts stub;
        MainWindow m;
        m.window.resize(900, 600);
        m.show();
        const OptInt none;
        const QString file = freshCalculation("view-drop.dop", {{"Car", none, none, 1, 1, 1}});
        m.window.OpenCalculation(file);
        TGridView *from = m.window.tvProperty, *to = m.window.tvFirstProperty;
        const QModelIndex item = from->model()->index(0, TPropertyQuery::colDescription);
        QVERIFY(from->model()->flags(item) & Qt::ItemIsDragEnabled);
        QVERIFY(to->model()->flags({}) & Qt::ItemIsDropEnabled);
        QVERIFY(from->dragEnabled() && to->acceptDrops());
        std::unique_ptr<QMimeData> mime(from->model()->mimeData({item}));

        const auto drop = [](TGridView *grid, QMimeData *data) {
            // Onto the first row where there is one, else onto the empty grid.
            const QModelIndex first = grid->model()->index(0, TPropertyQuery::colDescription);
            const QPoint at = first.isValid() ? grid->visualRect(first).center() : grid->viewport()->rect().center();
            QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(grid->viewport(), &enter);
            QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(grid->viewport(), &move);
            if (!move.isAccepted())
                return false;
            QDropEvent dropped(at, Qt::MoveAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(grid->viewport(), &dropped);
            return true;
        };
        QVERIFY(!drop(from, mime.get())); // onto its own grid: refused
        QCOMPARE(queryColumn(file, "SELECT quote(ToByFirstPart) FROM property"), QStringList{"NULL"});
        QVERIFY(drop(to, mime.get()));
        QCOMPARE(queryColumn(file, "SELECT quote(ToByFirstPart) FROM property"), QStringList{"1"});
        QCOMPARE(to->model()->rowCount(), 1);
        QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));

        // Onto a grid's row, as users drop, and back: the grid holding the row takes it.
        std::unique_ptr<QMimeData> back(to->model()->mimeData({to->model()->index(0, TPropertyQuery::colDescription)}));
        QVERIFY(drop(from, back.get()));
        QCOMPARE(queryColumn(file, "SELECT quote(ToByFirstPart) FROM property"), QStringList{"NULL"});

        // A drop the file refuses (another program holds it) is told once the drop is over,
        // and the grid is left ready for the next one.
        std::unique_ptr<QMimeData> again(from->model()->mimeData({from->model()->index(0, TPropertyQuery::colDescription)}));
        sqlite3 *lock = nullptr;
        QCOMPARE(sqlite3_open(file.toUtf8().constData(), &lock), SQLITE_OK);
        QCOMPARE(sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        QVERIFY(drop(to, again.get()));
        QTRY_COMPARE(stub.errors.size(), 1);
        sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(lock);
        QCOMPARE(queryColumn(file, "SELECT quote(ToByFirstPart) FROM property"), QStringList{"NULL"});
        QVERIFY(drop(to, again.get()));
        QCOMPARE(queryColumn(file, "SELECT quote(ToByFirstPart) FROM property"), QStringList{"1"});
    }

    // The colours as the grid paints them, not only the rule behind them.
    void rowColoursAsPainted()
    {
        StubPrompts stub;
        MainWindow m;
        m.window.resize(900, 600);
        m.show();
        const OptInt none;
        // All three valuations decide the colour. In "a" the sides differ and no agreed price
        // exists, so the row is reddish. In "b" both say 100, so it is greenish although the
        // agreed price is 90. In "c" they differ by 0.01 but an agreed price exists, so it stays
        // plain.
        const QString file = freshCalculation("colours.dop", {{"a", none, none, 1, 2, OptDouble()},
                                                              {"b", none, none, 100, 100, 90},
                                                              {"c", none, none, 100, 100.01, 90}});
        m.window.OpenCalculation(file);
        TGridView *grid = m.window.tvProperty;
        // A selected row would be painted in the selection colour and hide the one under test.
        grid->clearSelection();
        const QImage image = grid->viewport()->grab().toImage();
        const auto colourOf = [&](int row) {
            const QRect cell = grid->visualRect(grid->model()->index(row, TPropertyQuery::colDescription));
            // Taken near the right edge of the cell at half its height, away from the one-letter
            // text at the left, so the pixel shows the background.
            return QColor(image.pixel(cell.right() - 4, cell.center().y()));
        };
        QCOMPARE(colourOf(0), QColor(255, 220, 220));
        QCOMPARE(colourOf(1), QColor(220, 255, 220));
        QCOMPARE(colourOf(2), grid->palette().color(QPalette::Base));
    }

    // File names and engine texts are shown as they are, never as markup; a huge name from a
    // file made elsewhere is shortened in the labels above the grids.
    void textsFromFilesArePlainAndShort()
    {
        // No StubPrompts here: the last part needs the real message box to see which text format
        // it uses.
        MainWindow m;
        m.show();
        const QString file = freshCalculation("<b>bold.dop", {}, "<i>" + QString(100000, u'Щ'), "Иванова");
        m.window.OpenCalculation(file);
        QCOMPARE(m.window.statusText(), QDir::toNativeSeparators(file));
        // Any label that shows these characters counts, wherever it sits in the window, so one
        // added later is covered too.
        for (QLabel *label : m.window.findChildren<QLabel *>())
            if (label->text().contains("<b>") || label->text().contains("<i>"))
                QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(m.window.txtFirstPart->text().startsWith("<i>ЩЩ"));
        QVERIFY(m.window.txtFirstPart->text().size() < 1000);

        // Begins with a value other than the expected one, so the test fails if the box never
        // appears.
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        // Registered before the error is raised, because the call that shows the box returns only
        // after the box is closed.
        whenModal<QMessageBox>([&](QMessageBox *box) {
            format = box->textFormat();
            shown = box->text();
            box->accept();
        });
        prompts().error(&m.window, "<b>x</b>");
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, QString("<b>x</b>"));
    }

    // Menus get unique mnemonics in every language, without touching the language files.
    void mnemonicsInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("file"); // the File menu's title, unmarked
        QTest::newRow("design captions") << "" << "Файл";
        QTest::newRow("English") << "English" << "File";
        QTest::newRow("Русский") << "Русский" << "Файл";
        QTest::newRow("Български") << "Български" << "Файл";
    }

    void mnemonicsInEveryLanguage()
    {
        QFETCH(QString, language);
        // The language files are copied beside the test's other files, so the originals are not
        // the ones in use. From the second row on the copies already exist, and copy() then leaves
        // them as they are.
        QDir(m_dir.path()).mkpath("lang");
        for (const char *name : {"English.lng", "Русский.lng", "Български.lng"})
            QFile::copy(QStringLiteral(DOLMIRA_SOURCE_DIR "/resources/lang/") + QString::fromUtf8(name),
                        m_dir.filePath(QStringLiteral("lang/") + QString::fromUtf8(name)));
        StubPrompts stub;
        MainWindow m;
        Settings.Language = language;
        // The window was built before the language was chosen, so the captions are translated by
        // this call and the mnemonics have to fit the translated texts.
        m.window.ApplyIniSettings();
        m.show();
        QTEST(m.window.miFile->title().remove(u'&'), "file");
        // Returns the caption of the first entry whose letter is missing or already taken, and an
        // empty text when all is well, so a failure names the entry. Letters are compared in lower
        // case because Alt with a letter ignores case.
        const auto uniqueMnemonics = [](const QList<QAction *> &actions) {
            QList<QChar> seen;
            for (const QAction *a : actions) {
                if (a->isSeparator())
                    continue;
                const QChar c = Accelerators::MnemonicOf(a->text()).toLower();
                if (c.isNull() || seen.contains(c))
                    return a->text();
                seen << c;
            }
            return QString();
        };
        QCOMPARE(uniqueMnemonics(m.window.menuBar()->actions()), QString());
        // Each menu is checked by itself: a letter has to be unique among the entries visible
        // together, not across the menus.
        for (QAction *title : m.window.menuBar()->actions())
            QCOMPARE(uniqueMnemonics(title->menu()->actions()), QString());
        // Alt and the File menu's letter open it.
        QCOMPARE(QString(Accelerators::MnemonicOf(m.window.miFile->title())), m.window.miFile->title().remove(u'&').left(1));
        Settings.Language = QString();
    }

    void accelerators_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("first letters") << QStringList{"File", "Format", "Edit"} << QStringList{"&File", "F&ormat", "&Edit"};
        QTest::newRow("word starts first") << QStringList{"Save", "Save as"} << QStringList{"&Save", "Save &as"};
        QTest::newRow("old marks replaced") << QStringList{"&Open", "Op&en"} << QStringList{"&Open", "O&pen"};
        QTest::newRow("literal ampersand") << QStringList{"A && B"} << QStringList{"&A && B"};
        QTest::newRow("nothing free") << QStringList{"a", "a"} << QStringList{"&a", "a"};
        QTest::newRow("a sign as the last resort") << QStringList{"?"} << QStringList{"&?"};
        QTest::newRow("never the colon beside letters") << QStringList{"Ab", "Ba", "A:"} << QStringList{"&Ab", "&Ba", "A:"};
        QTest::newRow("every caption reached")
            << QStringList{"Court", "Out", "Us", "Rut", "Tu", "Court:"} << QStringList{"C&ourt", "O&ut", "U&s", "&Rut", "&Tu", "&Court:"};
        QTest::newRow("a letter given up for another")
            << QStringList{"Ab", "A"} << QStringList{"A&b", "&A"};
        QTest::newRow("given up along a chain")
            << QStringList{"Abc", "Ab", "A"} << QStringList{"Ab&c", "A&b", "&A"};
        // A Latin «O» and a Cyrillic «О» look the same underlined.
        QTest::newRow("look-alike letters of two scripts")
            << QStringList{"OK", "Отмена", "Сумма", "Cancel"} << QStringList{"&OK", "О&тмена", "&Сумма", "C&ancel"};
    }

    void accelerators()
    {
        QFETCH(QStringList, captions);
        QTEST(Accelerators::Assign(captions), "marked");
    }

    // "case.dop — Dolmira" while a calculation is open; dialogs start in its folder.
    void captionAndDialogFolder()
    {
        StubPrompts stub;
        MainWindow m;
        m.show();
        QCOMPARE(m.window.windowTitle(), QString("Dolmira"));
        stub.fileAnswers << path("nothing.dop");
        m.window.aOpen->trigger(); // first use: the home folder
        QCOMPARE(stub.folders.takeLast(), QDir::homePath());
        // The missing file above was there only to make the dialog ask for a folder. Its error is
        // cleared so that the check at the end sees later ones alone.
        stub.errors.clear();

        QDir(m_dir.path()).mkpath("cases");
        const QString file = m_dir.filePath("cases/Иванов.dop");
        QFile::remove(file);
        makeCalculation(file);
        m.window.OpenCalculation(file);
        QCOMPARE(m.window.windowFilePath(), file);
        QCOMPARE(m.window.windowHandle()->title(), QString("Иванов.dop"));
        const QString copy = path("copy.dop");
        QFile::remove(copy);
        stub.fileAnswers << copy;
        m.window.aSaveAs->trigger();
        // The dialog started beside the open calculation, although the copy then went to another
        // folder.
        QCOMPARE(stub.folders.takeLast(), m_dir.filePath("cases"));
        QCOMPARE(m.window.windowFilePath(), copy);
        QCOMPARE(m.window.windowHandle()->title(), QString("copy.dop"));
        // Cancelled, since no answer is queued; the folder in which the dialog started is all that
        // is wanted here.
        m.window.aOpen->trigger();
        QCOMPARE(stub.folders.takeLast(), m_dir.path()); // the folder of the copy, used last
        m.window.aClose->trigger();
        QCOMPARE(m.window.windowTitle(), QString("Dolmira"));
        QCOMPARE(m.window.windowFilePath(), QString());
        QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));
    }

    void columnsShareTheWidthByThirds()
    {
        StubPrompts stub;
        MainWindow m;
        m.show();
        const QString file = freshCalculation("layout.dop");
        m.window.OpenCalculation(file);
        // The width 768 divides by three without a remainder, so each panel must get exactly 256
        // and no rounding enters the comparison.
        m.window.centralWidget()->resize(768, 400);
        m.window.resize(768, m.window.height());
        QCoreApplication::processEvents();
        // Checked first, so that a window that could not take this width is not mistaken for a
        // wrong division into thirds.
        QCOMPARE(m.window.centralWidget()->width(), 768);
        QCOMPARE(m.window.leftPnl->width(), 256);
        QCOMPARE(m.window.rightPnl->width(), 256);
        QCOMPARE(m.window.centerPnl->width(), 256);
        // The group boxes lie inside their panels and are 6 narrower: 256 - 6 = 250.
        QCOMPARE(m.window.gbLeft->width(), 250);
        QCOMPARE(m.window.gbRight->width(), 250);
    }
};

// The class with Q_OBJECT is declared in a source file and not in a header, so its generated
// meta-object code has to be included here, after the class.
DOLMIRA_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
