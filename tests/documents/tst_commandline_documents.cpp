/*
 * Runs the dolmira program with many sets of arguments and compares its exit code, both output
 * streams and the files it leaves; a few tests call CommandLine directly in the test process
 * instead. Exit code 2 stands for arguments that are refused, 1 for work that failed, 0 for
 * success. Qt Test calls initTestCase first, then each test, once per row of its _data function
 * where it has one, and cleanupTestCase last. The output and read-only tests carry functions in
 * their rows, which set the scene on disk just before the program runs. Tests that change the
 * shared Settings put them back for the tests that follow.
 */
#include "documents/documentsfixture.h"

// The documents from the command line: its arguments, its output, its messages, and a
// calculation that is only read.
class TestCommandLineDocuments : public QObject, private DocumentsFixture {
    Q_OBJECT

private:
    // Filled by the setup of the "a full file system" row and emptied by the scope guard in
    // outputPath(). It is a member because the mount must outlast the setup function that makes it
    // and still be there while the program runs.
    std::unique_ptr<testlib::FullFileSystem> m_full;

private slots:
    // Qt Test runs this once before the first test and cleanupTestCase() once after the last, so
    // what prepare() sets up is shared by all the tests.
    void initTestCase() { prepare(); }

    void cleanupTestCase() { restore(); }

    // Where LibreOffice is not installed, the program starts and makes the claim with its own
    // Word engine; a document for Writer fails, naming what is missing. LibreOffice's folder is
    // hidden under an empty file system, in a mount namespace of each run's own.
    void withoutLibreOffice()
    {
        const QString office = QStringLiteral("/usr/lib/libreoffice");
        // Mounting needs root: an ordinary user gets it by becoming root inside a user namespace
        // of its own, and root needs no such step. The shell takes the first of the arguments that
        // follow as $0 and the rest as $@, so after the mount it runs exactly the given command,
        // and exec hands that command's exit code back.
        const QStringList hide = (::geteuid() == 0 ? QStringList{} : QStringList{"--user", "--map-root-user"}) +
                                 QStringList{"--mount", "sh", "-c",
                                             QStringLiteral("mount -t tmpfs tmpfs %1 && exec \"$0\" \"$@\"").arg(office)};
        // Each call makes a fresh namespace, so the mount is gone when the command ends and the
        // machine's own folder is never touched. The variables are given as "NAME=value".
        const auto run = [&](const QStringList &arguments, const QStringList &variables = {}) {
            QProcess process;
            process.setWorkingDirectory(DOLMIRA_SOURCE_DIR "/resources");
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            // A settings folder of its own keeps these runs apart from the settings the other
            // tests save.
            environment.insert("XDG_CONFIG_HOME", path("config-without-office"));
            // The name is the part before the first '=', the value all the rest, so a value may
            // hold '=' itself.
            for (const QString &variable : variables)
                environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
            process.setProcessEnvironment(environment);
            process.start("unshare", hide + arguments);
            process.waitForFinished(120000);
            // A command that crashed counts as -1, which no expected exit code here equals.
            return Outcome{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                           QString::fromUtf8(process.readAllStandardError()), QString::fromUtf8(process.readAllStandardOutput())};
        };
        // There must be a folder to mount over, and the harmless command "true" shows whether this
        // machine lets the test make the namespace and the mount. Where either is missing, the
        // test is skipped rather than failed.
        if (!QFileInfo(office).isDir() || run({"true"}).code != 0)
            QSKIP("no mount namespace here to hide LibreOffice in");
        QCOMPARE(run({"ls", "-A", office}).out, QString()); // hidden indeed

        const QString program = QCoreApplication::applicationDirPath() + "/dolmira";
        const QString file = calculation("without-office.dop", {{"Дом", 1, 1, 100000, 100000, 100000}});
        // The extension alone picks the office here, as no --suite is given: .docx goes to the
        // Word engine, .odt below to Writer.
        const Outcome word = run({program, "--claim", file, "-o", path("without-office.docx")});
        QCOMPARE(word.code, 0);
        QVERIFY(testlib::readWithPythonDocx(path("without-office.docx")).join('\n').contains("Иванов"));

        const Outcome writer = run({program, "--claim", file, "-o", path("without-office.odt")});
        QCOMPARE(writer.code, 1);
        // The dot does not match a line break, so the reason must stand on the line right after
        // "Error! Not connected!". The pattern leaves the middle of the library's name open.
        QVERIFY2(writer.err.contains(QRegularExpression("Error! Not connected!\n.*LibreOffice is not installed \\(libuno_\\w+\\.so\\.3 not found\\)")),
                 qPrintable(writer.err));
        QVERIFY(!QFileInfo::exists(path("without-office.odt")));

        // The window comes up (and reports when it has been shown).
        const Outcome window = run({program}, {"DOLMIRA_STARTUP_PROBE=1"});
        // Success also needs the probe's "shown " line, since exit code 0 alone would not tell
        // that a window came up.
        QCOMPARE(window.code, 0);
        QVERIFY2(window.out.startsWith("shown "), qPrintable(window.err));
    }

    // The proposal from the command line: one line per item and the payments in C notation;
    // nothing written without --apply; --apply writes the variant's wishes alone.
    void proposeFromTheCommandLine()
    {
        // The two numbers after the name are the wishes in the first and second variant, 1 for the
        // husband and 2 for the wife. Лодка has no wish in the first, Стол none in the second, and
        // Картина has no price, so it can't be weighed. The tab in the last name must come out as
        // a space, because a tab separates the columns of the output.
        const QString file = calculation("propose.dop", {{"Дача", 1, 2, 300000.5, 300000.5},
                                                         {"Гараж", 2, 2, 100000, 100000},
                                                         {"Лодка", std::nullopt, 1, 200000.5, 200000.5},
                                                         {"Картина", 1, 2},
                                                         {"Стол\tи стулья", 1, std::nullopt, 50, 50}});
        const QByteArray hash = testlib::fileHash(file);
        const Outcome shown = runDolmira({"--propose", file});
        QCOMPARE(shown.code, 0);
        // By the first wishes the husband holds 300000.5 + 50 = 300050.5 and the wife 100000; half
        // the difference is 100025.25. Giving Лодка to the wife makes hers 300000.5, and half of
        // the remaining 50 is 25.
        QCOMPARE(shown.out, QString("Дача\thusband\nГараж\twife\nЛодка\twife\nКартина\tunallocated\n"
                                    "Стол и стулья\thusband\npayment 100025.25 -> 25\noptimal\n"));
        // The same hash before and after shows that a proposal without --apply leaves the file
        // alone.
        QCOMPARE(testlib::fileHash(file), hash);

        const Outcome applied = runDolmira({"--propose", file, "--variant", "wife", "--price", "wife", "--apply"});
        QCOMPARE(applied.code, 0);
        // The output ends in a line break, so its last piece is empty and the last three pieces
        // are the two closing lines. By the second wishes the wife holds 400000.5 and the husband
        // 200000.5, which gives 100000 before the proposal.
        QCOMPARE(applied.out.section(u'\n', -3), QString("payment 100000 -> 25\noptimal\n"));
        // The second column now holds the proposal: Дача went from 2 to 1 and Стол from NULL to 1.
        // The first column is as it was, NULL for Лодка included, and Картина keeps its wish of 2
        // because it was not allocated.
        QCOMPARE(testlib::queryColumn(file, "SELECT quote(ToByFirstPart) || '/' || quote(ToBySecondPart) FROM property"),
                 (QStringList{"1/1", "2/2", "NULL/2", "1/2", "1/1"}));
        // Read afresh, the file now starts from 25, so the wishes written are those that were
        // proposed.
        QVERIFY(runDolmira({"--propose", file, "--variant", "wife"}).out.endsWith("payment 25 -> 25\noptimal\n"));

        // --propose takes no -o, and --apply goes with --propose alone; each mix is refused as a
        // usage error. A missing calculation, checked after the loop, is a failure of the work and
        // gives 1.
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
        // Odd items go to the husband and even ones to the wife in the first variant; the second
        // variant's wish stays NULL throughout. The price is ten times the number, so item 199
        // costs 1990. The first arg() fills both places marked %1.
        for (int i = 0; i < 200; ++i)
            values << QStringLiteral("('id%1', 'Предмет %1', %2, NULL, %3, NULL, NULL)").arg(i).arg(i % 2 ? "1" : "2").arg(i * 10);
        // One INSERT with all two hundred rows makes a single transaction instead of two hundred.
        testlib::execSql(file, {"INSERT INTO property VALUES " + values.join(", ")});
        // Gives back the messages followed by the output, so an empty string means that the
        // program said nothing at all. With another exit code than expected, the text starts with
        // "<exit N>" to show the code in the failure.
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

        // A successful export is silent: neither a warning nor a line of output.
        QCOMPARE(run({"--export-division", file, "-o", path("cli.docx"), "--suite", "word", "--price", "husband"}, 0), QString());
        const QStringList document = testlib::readWithPythonDocx(path("cli.docx"));
        // Every item in its spouse's table, and again in the third: the wife's wish is unset.
        QCOMPARE(document.filter(QRegularExpression("^R\\|Предмет")).size(), 400);
        // The claim is made all the same, after the warnings the window would ask about.
        const QString warnings = run({"--claim", file, "-o", path("cli claim.docx"), "--suite", "word", "--variant", "wife"}, 0);
        // No item has a wish in the wife's variant, so the warning goes on to name a great many;
        // the failure message is cut to 300 characters to stay readable.
        QVERIFY2(warnings.startsWith("dolmira: Не распределено имущество, которое не войдёт в требования о разделе: "
                                     "«Предмет 0», «Предмет 1»"),
                 qPrintable(warnings.left(300)));
        // The calculation was made without case details, so the claim is written with those gaps
        // and the warning lists them on one line.
        QVERIFY(warnings.contains("\ndolmira: Не заполнены обязательные сведения: дата рождения истца, место рождения "
                                  "истца, идентификатор истца, суд.\n"));
        const QStringList claim = testlib::readWithPythonDocx(path("cli claim.docx"));
        QVERIFY(claim.contains("P|Истец: Иванова Мария Петровна"));
        // 199 * 10 = 1990, printed with non-breaking spaces between the thousands and before the
        // currency; ordinary spaces in the expected text would not match.
        QCOMPARE(linesWith(claim, "Предмет 199 стоимостью 1\u00A0990,00\u00A0руб.").size(), 1);

        // Run from a resource folder without language files or template: the division is made
        // with the built-in texts and a warning; the claim fails naming the template it cannot
        // find.
        const QString bare = path("bare");
        // The lang folder exists but is empty, so the chosen language has no file to be read from.
        QVERIFY(QDir().mkpath(bare + "/lang"));
        Settings.Language = "Русский";
        // The program reads its settings from the saved file, so a change in the test's own
        // Settings has no effect on it until it is saved.
        SaveIniSettings();
        const QString warned = run({"--export-division", file, "-o", path("bare.docx"), "--suite", "word"}, 0, bare);
        // Put back before the checks: a failed QVERIFY2 leaves the function at once and would hand
        // the Russian setting on to later tests.
        Settings.Language.clear();
        SaveIniSettings();
        // The single line break shows that the missing language file is told once, not for each
        // text.
        QVERIFY2(warned.startsWith("dolmira: The language file") && warned.count('\n') == 1, qPrintable(warned));
        QCOMPARE(testlib::readWithPythonDocx(path("bare.docx")).filter(QRegularExpression("^R\\|Предмет")).size(), 400);
        QVERIFY(run({"--claim", file, "-o", path("bare claim.docx"), "--suite", "word"}, 1, bare).contains("isk.dot"));
    }
    // Every text the program shows, messages included, in the language chosen: English
    // without a Cyrillic letter, Bulgarian without the letters only Russian uses.
    void printedTextsSpeakTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        // A regular expression for the letters that may not appear in this language's texts.
        QTest::addColumn<QString>("foreign");
        QTest::addColumn<QString>("sample");
        QTest::newRow("English") << "English" << "[\\x{0400}-\\x{04FF}]" << "sMsgDeleteItem=Delete «%1»?";
        QTest::newRow("Bulgarian") << "Български" << "[ыэёЫЭЁ]" << "sMsgDeleteItem=Да се изтрие ли «%1»?";
        // Russian rules out no letter here: an empty negative lookahead can't match anywhere, so
        // the check passes for each line.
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
        // Restored and saved before the first check, since a failing check returns from the
        // function.
        Settings.Language = before;
        SaveIniSettings();
        QCOMPARE(outcome.code, 0);
        QCOMPARE(outcome.err, QString());
        const QStringList lines = outcome.out.split('\n', Qt::SkipEmptyParts);
        // One line per registered name: a text that is left out, or one printed with a raw line
        // break, upsets the count.
        QCOMPARE(lines.size(), InterfaceTextRegistry::instance().names().size());
        QVERIFY(lines.contains(sample));
        const QRegularExpression pattern(foreign);
        // Only the text after the first '=' is searched; the name before it is in Latin letters in
        // every language.
        for (const QString &line : lines)
            QVERIFY2(!line.section(u'=', 1).contains(pattern), qPrintable(line));
    }

    // Where the document goes never costs the user a file. The calculation itself (under any
    // name), a link and a folder are refused before anything is made; a file that cannot be
    // written leaves nothing behind, no hidden file either; a file that is there is replaced
    // and keeps its mode.
    void outputPath_data()
    {
        // A setup gets the row's folder and returns the path to write to. It may also point the
        // calculation at another file, or fill the last argument with a reason to skip the row.
        QTest::addColumn<OutputSetup>("setup");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("mode"); // of the document written, or -1: none is
        const auto named = [](const QString &name) {
            // The name is captured by value, because the function is called from outputPath(),
            // long after this one has returned.
            return OutputSetup([name](const QString &folder, QString &, QString &) { return folder + '/' + name; });
        };
        // An empty target stands for the calculation, whose path is known only when the row runs.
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
                   // The program is then told to read and to write one and the same path. Its name
                   // ends in .docx, so the extension can't be what gives it away.
                   calculation = copy;
                   return copy;
               })
            << 2 << "is the calculation «" << -1;
        QTest::newRow("a hard link to the calculation")
            << OutputSetup([](const QString &folder, QString &calculation, QString &) {
                   // A hard link has a path of its own and no link target to follow; only the
                   // identity of the file tells that it is the calculation.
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
                   // The letter я takes two bytes in UTF-8: 125 * 2 + 5 for ".docx" = 255. A
                   // hidden name made by adding to this one would be too long for the file system.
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
                   // The document is replaced although the old file can't be written to, and the
                   // new one must be read-only as well, mode 0444.
                   QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
                   return file;
               })
            << 0 << "" << 0444;
        QTest::newRow("a full file system")
            << OutputSetup([this](const QString &folder, QString &, QString &skip) {
                   m_full = std::make_unique<testlib::FullFileSystem>(folder + "/full");
                   // Where the small file system can't be mounted, the row is skipped with the
                   // reason instead of failing.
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
        // Not const, because the setup may put another path in its place; all that follows uses
        // the path as the setup left it.
        QString file = folder + "/case.dop";
        QVERIFY(QFile::copy(calculation("output.dop", {{"Дом", 1, 2, 1500.0}}), file));
        QString skip;
        const QString output = setup(folder, file, skip);
        // QSKIP and a failed check both return early, so a guard does the unmounting; for the
        // other rows there is nothing to release.
        const auto unmount = qScopeGuard([this] { m_full.reset(); });
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        const QByteArray hash = testlib::fileHash(file);
        // Taken after the setup, so the links, folders and old documents it made count as already
        // there. The rows that succeed replace an existing file, so the list of names stays the
        // same for them too.
        const QStringList before = testlib::listing(folder);
        // Empty where the output is not a link. Comparing it again after the run shows that the
        // link was neither replaced nor turned elsewhere.
        const QString target = QFileInfo(output).symLinkTarget();

        const Outcome outcome = runDolmira({"--export-division", file, "-o", output}, folder);
        QVERIFY2(outcome.code == exitCode, qPrintable(QStringLiteral("exit %1: %2").arg(outcome.code).arg(outcome.err)));
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        QCOMPARE(testlib::fileHash(file), hash);
        QCOMPARE(QFileInfo(output).symLinkTarget(), target);
        struct stat fifo {};
        // Only one row makes the FIFO; in the others lstat() fails and the check passes. Where it
        // exists, it must still be a FIFO and not a document.
        QVERIFY(::lstat(QFile::encodeName(folder + "/fifo").constData(), &fifo) != 0 || S_ISFIFO(fifo.st_mode));
        // Nothing new beside the input or the output, no hidden file; a document only where
        // one was asked for, made whole.
        QCOMPARE(testlib::listing(folder), before);
        if (mode >= 0) {
            struct stat written {};
            QVERIFY(::lstat(QFile::encodeName(output).constData(), &written) == 0);
            // The mask drops the file type and keeps the permission bits, which is what the row
            // gives in octal.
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
        // The journal mode is stored in the database file, so it lasts after this connection is
        // closed. SQLite normally makes -wal and -shm files beside such a database when it is
        // opened, even for reading, and this is what the program must avoid.
        const auto wal = [](const QString &file) { testlib::execSql(file, {"PRAGMA journal_mode = WAL"}); };
        QTest::newRow("WAL mode, closed") << CalculationSetup([wal](const QString &file) {
            wal(file);
            return Holder();
        }) << "Дом";
        QTest::newRow("WAL mode, changes in the log, open elsewhere") << CalculationSetup([](const QString &file) {
            // With automatic checkpoints off and the connection kept open, the committed row stays
            // in the log and is not copied into the main file. A program that read the main file
            // alone would miss it.
            return holdOpen(file, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                                  "INSERT INTO property (ID, Description) VALUES ('W', 'Из журнала')");
        }) << "Из журнала";
        QTest::newRow("WAL mode, written elsewhere") << CalculationSetup([](const QString &file) {
            // The transaction is never committed, so the expected item is the one that was there
            // before it.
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
            // Read and execute without write: the files can be opened and listed, but no new one
            // can be made beside them.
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
        // Kept to the end of the test, because the other program's open connection lasts only as
        // long as this object.
        const Holder other = setup(file);
        // Gives the folder its write permission back even after a failed check; without it the
        // files inside couldn't be removed.
        const auto writable = qScopeGuard([&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        // In WAL mode committed changes may lie in the log, so it is held to the same rule as the
        // calculation itself.
        const QByteArray hash = testlib::fileHash(file), logHash = testlib::fileHash(file + "-wal");
        const QStringList before = testlib::listing(folder);

        // Outside the calculation's folder, so the document doesn't show up in the listing and can
        // be written even where that folder is read-only.
        const QString output = path("read.docx");
        const Outcome outcome = runDolmira({"--export-division", file, "-o", output}, DOLMIRA_SOURCE_DIR "/resources", {}, true);
        QVERIFY2(outcome.code == 0, qPrintable(outcome.err));
        QCOMPARE(testlib::fileHash(file), hash);
        QCOMPARE(testlib::fileHash(file + "-wal"), logHash);
        QCOMPARE(testlib::listing(folder), before);
        // The bars on both sides make the item a whole cell of a table row, not part of a longer
        // text.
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
        // Qt takes its options with one dash or two. -platform and --style use up the argument
        // after them, -reverse doesn't, so only case.dop is left as the file.
        QTest::newRow("Qt's options and a file") << QStringList{"-platform", "xcb", "--style", "fusion", "-reverse", "case.dop"} << true;
        QTest::newRow("an option of Qt's with =") << QStringList{"-style=fusion", "case.dop"} << true;
        QTest::newRow("an unknown option") << QStringList{"--frobnicate"} << false;
        // -platform comes last and has no argument to take as its value, so the line is not passed
        // on to the window.
        QTest::newRow("a Qt option without its value") << QStringList{"case.dop", "-platform"} << false;
        QTest::newRow("-o without a command") << QStringList{"case.dop", "-o", "x.docx"} << false;
        QTest::newRow("two files") << QStringList{"a.dop", "b.dop"} << false;
        QTest::newRow("a document") << QStringList{"--claim", "case.dop", "-o", "x.docx"} << false;
    }

    void windowOrCommandLine()
    {
        QFETCH(QStringList, arguments);
        // Handles() is true for what the command line deals with, hence the negation against the
        // "window" column.
        QTEST(!CommandLine::Handles(arguments), "window");
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("an unknown option") << QStringList{"--frobnicate"} << "" << 2 << "dolmira: Unknown option \"--frobnicate\".\nUsage: dolmira";
        // With xcb chosen the program would need a display as soon as the plugin was loaded; the
        // same message as without it shows that the arguments are checked first.
        QTest::newRow("an unknown option, X11 chosen") << QStringList{"--frobnicate"} << "xcb" << 2 << "Unknown option";
        QTest::newRow("-o without a command") << QStringList{"case.dop", "-o", "x.docx"} << "xcb" << 2
                                              << "-o, --variant, --price and --suite go with --claim or --export-division.\nUsage: dolmira";
        QTest::newRow("--suite without a command") << QStringList{"--suite", "word"} << "" << 2 << "go with --claim";
        QTest::newRow("two files") << QStringList{"a.dop", "b.dop"} << "xcb" << 2 << "Give one calculation file";
        // The arguments are in order here and only the file is missing, so the exit code is 1 and
        // no usage text follows.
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
        // A word about the display would mean that a platform plugin had been tried before the
        // arguments were judged.
        QVERIFY2(!outcome.err.contains("display"), qPrintable(outcome.err));
    }

    // Without --suite, the extension of the output chooses the office; the setting decides
    // only for another extension, where it names what its suite writes.
    void suiteFromExtension_data()
    {
        QTest::addColumn<QString>("output");
        // The suite named by --suite, or -1 where none was given.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("suite"); // -1: refused
        QTest::addColumn<QString>("message");
        QTest::newRow(".docx, Writer set") << "a.docx" << -1 << int(SuiteWriter) << int(SuiteWord) << "";
        QTest::newRow(".odt, Word set") << "a.odt" << -1 << int(SuiteWord) << int(SuiteWriter) << "";
        QTest::newRow(".doc, Word set") << "a.doc" << -1 << int(SuiteWord) << int(SuiteWriter) << "";
        // The extension is matched whatever its case, and .pdf belongs to Writer even with Word
        // set.
        QTest::newRow(".PDF, Word set") << "a.PDF" << -1 << int(SuiteWord) << int(SuiteWriter) << "";
        // A suite that was asked for is never exchanged for another: an extension it doesn't write
        // is refused.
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
        // Changed in memory only and not saved, as SuiteFor() is called in this very process.
        Settings.OfficeSuite = setting;
        // Stays -1 when SuiteFor() throws, which is the value the rows give for a refusal.
        int suite = -1;
        QString error;
        try {
            suite = CommandLine::SuiteFor(output, chosen);
        } catch (const DolmiraError &e) {
            error = e.message();
        }
        QTEST(suite, "suite");
        // An empty message in the row demands that there was no error at all; otherwise the error
        // must contain it.
        QVERIFY2(message.isEmpty() ? error.isEmpty() : error.contains(message), qPrintable(error));
    }

    // Whatever escapes the work is told and ends it with exit code 1, so that the program
    // ends in order.
    void everyErrorIsReported_data()
    {
        QTest::addColumn<std::function<void()>>("fault");
        QTest::addColumn<QString>("message");
        // The program's own error is shown as it is, while the other kinds are marked "unexpected
        // error".
        QTest::newRow("the program's error") << std::function<void()>([] { throw DolmiraError("Файл занят."); })
                                             << "dolmira: Файл занят.\n";
        QTest::newRow("a standard exception") << std::function<void()>([] { throw std::runtime_error("type mismatch"); })
                                              << "dolmira: unexpected error: type mismatch\n";
        QTest::newRow("out of memory") << std::function<void()>([] { throw std::bad_alloc(); })
                                       << "dolmira: unexpected error: std::bad_alloc\n";
        // An int has no what() to quote, so the message ends after "unexpected error".
        QTest::newRow("anything else") << std::function<void()>([] { throw 42; }) << "dolmira: unexpected error.\n";
    }

    void everyErrorIsReported()
    {
        QFETCH(std::function<void()>, fault);
        QString text;
        QTextStream err(&text);
        // Each row's fault throws, so the return of 0 is not reached and the 1 checked below comes
        // from Reported() itself.
        const int status = CommandLine::Reported(err, [&fault] {
            fault();
            return 0;
        });
        QCOMPARE(status, 1);
        QTEST(text, "message");
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the code moc generates for it is included
// below, after the class definition it depends on.
DOLMIRA_TEST_MAIN(TestCommandLineDocuments)
#include "tst_commandline_documents.moc"
