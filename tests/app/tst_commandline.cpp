#include "config/uLocalization.h"
#include "testlib/calculation.h"
#include "testlib/processes.h"
#include "testlib/files.h"
#include "testlib/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testlib::Outcome;

// The program as a user starts it from a terminal without a display and without a runtime
// folder. With `honourFileModes`, a run as root is made without the capabilities that pass
// over file modes (through setpriv, so that they are not given back on exec).
void start(QProcess &dolmira, const QStringList &arguments, bool honourFileModes = false)
{
    dolmira.setWorkingDirectory(DOLMIRA_SOURCE_DIR "/resources");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        environment.remove(name);
    dolmira.setProcessEnvironment(environment);
    testlib::StartProgram(dolmira, arguments, honourFileModes);
}

Outcome finish(QProcess &dolmira) { return testlib::FinishProgram(dolmira); }

Outcome run(const QStringList &arguments, bool honourFileModes = false)
{
    QProcess dolmira;
    start(dolmira, arguments, honourFileModes);
    return finish(dolmira);
}

// Forty-one disputed items of odd multiples of three kopecks: no division reaches a difference
// below three kopecks, while the bound the solver can prove is one, so it searches for the
// whole of its time and the answer stays unproven.
void addUnprovable(const QString &file)
{
    QStringList values;
    for (int i = 0; i < 41; ++i)
        values << QStringLiteral("('id%1', 'Предмет %1', 1, 2, %2)").arg(i).arg(QString::number(0.03 * (2 * i + 1), 'f', 2));
    testlib::execSql(file, {"INSERT INTO property (ID, Description, ToByFirstPart, ToBySecondPart, PriceByFirstPart) "
                            "VALUES " + values.join(", ")});
}

// Waits until `fd` (inotify) reports an event, then until it has been quiet for `quietMs`.
bool waitForQuietAfterEvent(int fd, int quietMs)
{
    char buffer[4096];
    pollfd wanted{fd, POLLIN, 0};
    if (::poll(&wanted, 1, 60000) != 1)
        return false;
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    while (::poll(&wanted, 1, quietMs) == 1)
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
    return true;
}

} // namespace

// The command line as a user meets it: what --propose says, a proposal gone stale, the
// messages for bad arguments and paths, and calculations a stopped writer left unfinished.
class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // After the payment line, as the window says it: whether no division pays less, or the
    // payment no division can go below.
    void proposeSaysWhetherOptimal()
    {
        const QString exact = path("exact.dop");
        testlib::makeCalculation(exact, {{"Дача", 1, 2, 300000.5}, {"Гараж", 2, 2, 100000}, {"Лодка", {}, 1, 200000.5}});
        const Outcome proven = run({"--propose", exact});
        QCOMPARE(proven.code, 0);
        QVERIFY2(proven.out.endsWith("payment 100000.25 -> 0\noptimal\n"), qPrintable(proven.out));

        const QString many = path("many.dop");
        testlib::makeCalculation(many);
        addUnprovable(many);
        const Outcome searched = run({"--propose", many});
        QCOMPARE(searched.code, 0);
        QVERIFY2(searched.out.section(u'\n', -2).startsWith("not proven optimal: no payment below 0.005\n"),
                 qPrintable(searched.out));
    }

    // The proposal follows the spouses' shares of the case details and keeps an item divided in
    // shares of ownership as it is: 2/3 to the wife, the flat 1/2 and 1/2, the car and the
    // garage disputed. Now the husband has 5,000,000 of 8,000,000 and pays 2,333,333.33; with
    // both to the wife he pays 333,333.33.
    void proposeFollowsTheShares()
    {
        const QString file = path("shares.dop");
        testlib::makeCalculation(file, {{"Квартира", 1, 1, 6000000}, {"Машина", 1, 2, 1000000}, {"Гараж", 1, 2, 1000000}});
        testlib::writeCaseDetails(file, {{"FirstPartShare", "1/3"}, {"SecondPartShare", "2/3"}});
        testlib::execSql(file, {"CREATE TABLE item_shares (ItemID CHAR(36) PRIMARY KEY, FirstPartShare TEXT)",
                                "INSERT INTO item_shares SELECT ID, '1/2' FROM property WHERE Description = 'Квартира'"});
        const Outcome outcome = run({"--propose", file});
        QCOMPARE(outcome.code, 0);
        QVERIFY2(outcome.out.contains("Квартира\tshares 1/2\n"), qPrintable(outcome.out));
        QVERIFY2(outcome.out.contains("Машина\twife\nГараж\twife\n"), qPrintable(outcome.out));
        QVERIFY2(outcome.out.contains("payment 2333333.33 -> 333333.33\n"), qPrintable(outcome.out));
    }

    // Another program changes a price while --propose --apply is working out the division: the
    // plan is not written, nothing is printed as done, and the file keeps that program's change.
    void staleProposalIsNotApplied()
    {
        const QString file = path("stale.dop");
        testlib::makeCalculation(file);
        addUnprovable(file);
        const QStringList wishes = testlib::queryColumn(file, "SELECT ToByFirstPart FROM property");

        // The other program holds the write lock from the start, with its change written but not
        // committed: the run reads the items as they were, and waits for the lock to apply.
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(file).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const auto closeOther = qScopeGuard([other] { sqlite3_close(other); });
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE property SET PriceByFirstPart = 1000 WHERE rowid = 1",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        QVERIFY(watch >= 0);
        const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(file).constData(), IN_ACCESS) >= 0);

        QProcess dolmira;
        start(dolmira, {"--propose", file, "--apply"});
        // Its reads come one after another; a second of quiet after them falls in the search,
        // which lasts two seconds, before the run even waits for the lock.
        QVERIFY(waitForQuietAfterEvent(watch, 1000));
        QCOMPARE(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        const Outcome outcome = finish(dolmira);

        QCOMPARE(outcome.code, 1);
        QVERIFY2(outcome.err.contains(Text("sMsgProposalStale")), qPrintable(outcome.err));
        QCOMPARE(outcome.out, QString());
        QCOMPARE(testlib::queryColumn(file, "SELECT ToByFirstPart FROM property"), wishes);
        QCOMPARE(testlib::queryColumn(file, "SELECT PriceByFirstPart FROM property WHERE rowid = 1"),
                 QStringList{"1000.0"});
    }

    void messages_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "FILE" for a calculation, "FOLDER" for a folder
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message"); // what standard error holds, in full when `whole`
        QTest::addColumn<bool>("whole");
        QTest::newRow("a folder for --propose") << QStringList{"--propose", "FOLDER"} << 1
                                                << "dolmira: " + Text("sMsgPathIsFolder").arg(path("case.dop")) << false;
        QTest::newRow("a folder for --report") << QStringList{"--report", "FOLDER", "-o", path("r.pdf")} << 1
                                               << "dolmira: " + Text("sMsgPathIsFolder").arg(path("case.dop")) << false;
        QTest::newRow("a missing file") << QStringList{"--propose", path("none.dop")} << 1
                                        << "dolmira: " + Text("sMsgFileNotFound").arg(path("none.dop")) << false;
        QTest::newRow("-o twice") << QStringList{"--report", "FILE", "-o", path("a.pdf"), "-o", path("b.pdf")} << 2
                                  << "dolmira: -o/--output is given twice.\n" << false;
        QTest::newRow("-o and --output") << QStringList{"--export-csv", "FILE", "--output", path("a.csv"), "-o", path("b.csv")}
                                         << 2 << "dolmira: -o/--output is given twice.\n" << false;
        QTest::newRow("--variant twice") << QStringList{"--propose", "FILE", "--variant", "wife", "--variant", "husband"} << 2
                                         << "dolmira: --variant is given twice.\n" << false;
        QTest::newRow("a report, without a runtime folder") << QStringList{"--report", "FILE", "-o", path("r.pdf")} << 0
                                                             << QString() << true;
    }
    void messages()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(bool, whole);
        const QString file = path("case.dop");
        QFile::remove(file);
        QDir(file).removeRecursively();
        if (arguments.contains("FOLDER"))
            QVERIFY(QDir().mkpath(file));
        else
            testlib::makeCalculation(file, {{"Дача", 1, 2, 300}});
        arguments.replaceInStrings(QRegularExpression("^(FILE|FOLDER)$"), file);
        const Outcome outcome = run(arguments);
        QVERIFY2(outcome.code == exitCode, qPrintable(QStringLiteral("exit %1: %2").arg(outcome.code).arg(outcome.err)));
        if (whole)
            QCOMPARE(outcome.err, message);
        else
            QVERIFY2(outcome.err.startsWith(message), qPrintable(outcome.err));
    }

    // After a writer was stopped in the middle of a change, every command that reads the
    // calculation rolls the change back and works: the file then holds exactly what was
    // committed.
    void hotJournal_data()
    {
        QTest::addColumn<QStringList>("arguments"); // FILE for the calculation
        QTest::newRow("--claim") << QStringList{"--claim", "FILE", "-o", path("claim.docx")};
        QTest::newRow("--report") << QStringList{"--report", "FILE", "-o", path("report.pdf")};
        QTest::newRow("--export-csv") << QStringList{"--export-csv", "FILE", "-o", path("items.csv")};
        QTest::newRow("--propose") << QStringList{"--propose", "FILE"};
        QTest::newRow("--propose --apply") << QStringList{"--propose", "FILE", "--apply"};
        QTest::newRow("--import-csv") << QStringList{"--import-csv", path("new.csv"), "FILE"};
    }
    void hotJournal()
    {
        QFETCH(QStringList, arguments);
        const QString file = path("hot.dop");
        QFile::remove(file);
        testlib::makeCalculation(file, {{"Дача", 1, 2, 300}, {"Гараж", 2, 1, 100}}, "Иванов", "Иванова");
        const QString committed = testlib::dumpCalculation(file);
        const QByteArray bytes = testlib::fileHash(file);
        QVERIFY(testlib::interruptChange(file));
        QVERIFY(testlib::fileHash(file) != bytes); // the unfinished change reached the file
        QFile csv(path("new.csv"));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("Description,Husband's valuation\nЛодка,50\n");
        csv.close();

        const Outcome outcome = run(arguments.replaceInStrings(QRegularExpression("^FILE$"), file));
        QVERIFY2(outcome.code == 0, qPrintable(QStringLiteral("exit %1: %2").arg(outcome.code).arg(outcome.err)));
        QVERIFY(!QFile::exists(file + "-journal"));
        QCOMPARE(testlib::queryColumn(file, "SELECT count(*) FROM property WHERE ID LIKE 'unfinished%'"), QStringList{"0"});
        if (arguments.contains("--apply") || arguments.contains("--import-csv"))
            QCOMPARE(testlib::queryColumn(file, "SELECT count(*) FROM property"),
                     QStringList{arguments.contains("--apply") ? "2" : "3"});
        else
            QCOMPARE(testlib::dumpCalculation(file), committed);
    }

    // Where the folder cannot be written, the unfinished change cannot be rolled back: the
    // command says so and how, and leaves the file and its journal as they are.
    void hotJournalInAReadOnlyFolder()
    {
        const QString folder = path("locked");
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + "/hot.dop";
        testlib::makeCalculation(file, {{"Дача", 1, 2, 300}});
        QVERIFY(testlib::interruptChange(file));
        const QByteArray bytes = testlib::fileHash(file), journal = testlib::fileHash(file + "-journal");
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        const auto unlock = qScopeGuard([&folder] { ::chmod(QFile::encodeName(folder).constData(), 0755); });

        const Outcome outcome = run({"--propose", file}, true);
        QCOMPARE(outcome.code, 1);
        QVERIFY2(outcome.err.startsWith("dolmira: " + Text("sMsgHotJournal").arg(file, "hot.dop-journal")),
                 qPrintable(outcome.err));
        QCOMPARE(testlib::fileHash(file), bytes);
        QCOMPARE(testlib::fileHash(file + "-journal"), journal);
    }
};

DOLMIRA_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
