#include "config/uErrors.h"
#include "office/uAutomation.h"
#include "office/uOpenOffice.h"
#include "office/uOutputFile.h"
#include "office/uUnoServer.h"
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
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

// What Writer stores reaches its name only whole, through a real LibreOffice that the test
// starts itself.
class TestWriterStore : public QObject {
    Q_OBJECT

private:
    HeadlessOffice m_office;
    QTemporaryDir m_dir;
    // Keeps a frame open: storing a document to a file closes it, and closing the last
    // frame would end the office.
    TOOWriter m_anchor;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A small document stored by the office in the format of the name's extension.
    QByteArray stored(const QString &name)
    {
        TOOWriter writer;
        writer.SetConnect(true);
        writer.OpenDocument({}, {oomHidden}, ommNever);
        writer.ModelCursor().SetText(QStringLiteral("Исковое заявление о разделе имущества\r").repeated(40));
        const QString file = path(name);
        if (file.endsWith(".pdf"))
            writer.ExportToPDF(file);
        else
            writer.StoreCopy(file, {});
        writer.CloseDocument();
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A calculation with enough items that the run is still filling its document when the
    // test has seen the office start.
    QString longCase()
    {
        const QString file = path("long.dop");
        if (!QFile::exists(file)) {
            testlib::makeCalculation(file, {}, "Иванов Иван Иванович", "Иванова Мария Петровна");
            QStringList rows;
            for (int i = 0; i < 6000; ++i)
                rows << QStringLiteral("INSERT INTO property VALUES ('id%1', 'Предмет %1', %2, NULL, %1, NULL, NULL)").arg(i).arg(1 + i % 2);
            testlib::execSql(file, rows);
        }
        return file;
    }

    // Starts the program on the command line with an office of its own.
    static void startOwnOffice(QProcess &program, const QStringList &arguments)
    {
        program.setWorkingDirectory(DOLMIRA_SOURCE_DIR "/resources");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove(UnoServer::ConnectionVariable);
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationDirPath() + "/dolmira", arguments);
    }

    // Waits until `done` or a minute has passed; whether it is done.
    template <typename Done> static bool waitFor(Done done, int ms = 60000)
    {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QTest::qWait(50);
        return done();
    }

    // A program run of the command line with the interface in Russian, as the user set it,
    // through the test's office or one of its own.
    struct Run {
        int exitCode = -1;
        QString errors;
    };
    Run dolmira(const QStringList &arguments, bool ownOffice = false)
    {
        QTemporaryDir config;
        QDir(config.path()).mkpath("Dolmira");
        QFile ini(config.filePath("Dolmira/dolmira.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[system]\nLanguage=Русский\n");
        ini.close();
        QProcess program;
        program.setWorkingDirectory(DOLMIRA_SOURCE_DIR "/resources");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.insert("XDG_CONFIG_HOME", config.path());
        if (ownOffice)
            environment.remove(UnoServer::ConnectionVariable);
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationDirPath() + "/dolmira", arguments);
        if (!program.waitForFinished(120000)) {
            program.kill();
            program.waitForFinished(5000);
        }
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
                QString::fromUtf8(program.readAllStandardError())};
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_office.start(), qPrintable(m_office.error));
        m_anchor.SetConnect(true);
        m_anchor.OpenDocument({}, {oomHidden}, ommNever);
    }

    void cleanupTestCase() { m_office.stop(); }

    // A document the office stored is taken as whole, and the same cut short is not.
    void storedDocumentsAreWhole_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("cut"); // bytes taken off the end; -1: half the file
        QTest::addColumn<bool>("whole");
        for (const char *suffix : {"odt", "doc", "pdf"}) {
            QTest::addRow("%s whole", suffix) << suffix << 0 << true;
            QTest::addRow("%s without its last 100 bytes", suffix) << suffix << 100 << false;
            QTest::addRow("%s half", suffix) << suffix << -1 << false;
            QTest::addRow("%s header only", suffix) << suffix << -2 << false;
        }
    }

    void storedDocumentsAreWhole()
    {
        QFETCH(QString, suffix);
        QFETCH(int, cut);
        QFETCH(bool, whole);
        QByteArray bytes = stored("whole." + suffix);
        QVERIFY(bytes.size() > 1000);
        bytes.chop(cut == -1 ? bytes.size() / 2 : cut == -2 ? bytes.size() - 512 : cut);
        const QString file = path("cut." + suffix);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(TOutputFile::WholeDocument(fd, suffix), whole);
        ::close(fd);
    }

    // With a little space left, the office may store half a document and report success;
    // with less, it spins on the store without end. Either way the older file stays as it
    // was, nothing is left beside it, and the message says why in the user's language.
    void fullDisk_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("suffix");
        // The office spins with 4 KB left, and is ended then: the run's own, not the test's.
        QTest::addColumn<bool>("spins");
        for (const char *command : {"--claim", "--export-division"})
            for (const char *suffix : {"doc", "odt", "pdf"})
                QTest::addRow("%s %s", command + 2, suffix) << command << suffix << false;
        QTest::newRow("claim doc, the office spinning") << "--claim" << "doc" << true;
    }

    void fullDisk()
    {
        QFETCH(QString, command);
        QFETCH(QString, suffix);
        QFETCH(bool, spins);
        const QString folder = path("full-") + QString(QTest::currentDataTag()).replace(' ', '-');
        const QString file = folder + "/case.dop";
        QVERIFY(QDir().mkpath(folder));
        testlib::makeCalculation(file, {{"Дом", 1, 2, 1500.5, 1400.0, {}}, {"Машина", 2, {}, 800.0, {}, {}}},
                                 "Иванов Иван Иванович", "Иванова Мария Петровна");
        testlib::FullFileSystem full(folder + "/full", 1024, spins ? 8 : 12); // the older file takes 4 KB of it
        if (!full.mounted())
            QSKIP(qPrintable(full.error));
        const QString output = folder + "/full/existing." + suffix;
        QFile existing(output);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("an older document");
        existing.close();
        const QStringList before = testlib::listing(folder + "/full");
        const QByteArray hash = testlib::fileHash(output);

        const Run run = dolmira({command, file, "-o", output, "--suite", "writer"}, spins);
        QVERIFY2(run.exitCode == 1, qPrintable(run.errors));
        QVERIFY2(run.errors.contains("existing." + suffix + "»: на диске нет места\n"), qPrintable(run.errors));
        QVERIFY2(!run.errors.contains("0x"), qPrintable(run.errors));
        QCOMPARE(testlib::fileHash(output), hash);
        QCOMPARE(testlib::listing(folder + "/full"), before);
    }

    // The office a run started ends with the run also when the run is killed outright, which
    // no handler in it can see.
    void officeEndsWhenTheRunIsKilled()
    {
        QProcess program;
        startOwnOffice(program, {"--export-division", longCase(), "-o", path("killed.odt"), "--suite", "writer"});
        QVERIFY(program.waitForStarted());
        const QString pipe = QStringLiteral("name=dolmira%1_").arg(program.processId());
        const auto guard = qScopeGuard([&] {
            for (qint64 pid : testlib::processesNaming(pipe))
                ::kill(pid_t(pid), SIGKILL);
        });
        QVERIFY2(waitFor([&] { return testlib::processesNaming(pipe).size() >= 2; }), "the run starts its office");
        ::kill(pid_t(program.processId()), SIGKILL);
        QVERIFY(program.waitForFinished(10000));
        QVERIFY2(waitFor([&] { return testlib::processesNaming(pipe).isEmpty(); }, 10000),
                 qPrintable(QStringLiteral("still running: %1").arg(testlib::processesNaming(pipe).size())));
        // Nor is the run's watcher left: no process names the run's calculation any more.
        QVERIFY(waitFor([&] { return testlib::processesNaming(longCase()).isEmpty(); }, 10000));
    }

    // An office left by a run that was killed with its watcher is ended by a later run, which
    // knows it by its arguments naming the dead run's profile; one of a run still going is not.
    void laterRunEndsAnOrphan()
    {
        QProcess ended;
        ended.start("true");
        QVERIFY(ended.waitForStarted());
        const qint64 dead = ended.processId();
        QVERIFY(ended.waitForFinished());
        const auto profile = [](qint64 run) {
            return QDir::temp().filePath(QStringLiteral("dolmira-office-%1-orphan").arg(run));
        };
        const auto stray = [](QProcess &office, const QString &folder) {
            QVERIFY(QDir().mkpath(folder));
            office.start("/usr/bin/python3", {"-c", "import time; time.sleep(300)",
                                              "-env:UserInstallation=" + QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)});
            QVERIFY(office.waitForStarted());
        };
        QProcess orphan, living;
        stray(orphan, profile(dead));
        stray(living, profile(QCoreApplication::applicationPid()));
        const auto guard = qScopeGuard([&] {
            for (QProcess *p : {&orphan, &living}) {
                p->kill();
                p->waitForFinished();
            }
            QDir(profile(QCoreApplication::applicationPid())).removeRecursively();
        });
        const QString file = path("orphan.dop");
        testlib::makeCalculation(file, {{"Дом", 1, 2, 1500.5, 1400.0, {}}}, "Иванов Иван Иванович", "Иванова Мария Петровна");
        QProcess program;
        startOwnOffice(program, {"--claim", file, "-o", path("after-orphan.odt"), "--suite", "writer"});
        QVERIFY(program.waitForFinished(180000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(orphan.waitForFinished(10000));
        QVERIFY(!QFileInfo::exists(profile(dead)));
        QCOMPARE(living.state(), QProcess::Running);
        QVERIFY(QFileInfo::exists(profile(QCoreApplication::applicationPid())));
    }

    // A signal while the office stores the document takes the run's hidden file and the
    // office's lock file beside it away. The office finds too little space to store, and
    // spins on it, so that the store is still running when the signal comes.
    void signalAtTheStore()
    {
        const QString folder = path("signal");
        QVERIFY(QDir().mkpath(folder));
        testlib::FullFileSystem full(folder + "/full", 1024, 4);
        if (!full.mounted())
            QSKIP(qPrintable(full.error));
        QProcess program;
        startOwnOffice(program, {"--claim", longCase(), "-o", folder + "/full/claim.doc", "--suite", "writer"});
        QVERIFY(program.waitForStarted());
        const QString pipe = QStringLiteral("name=dolmira%1_").arg(program.processId());
        const auto guard = qScopeGuard([&] {
            program.kill();
            for (qint64 pid : testlib::processesNaming(pipe))
                ::kill(pid_t(pid), SIGKILL);
        });
        const auto storing = [&] {
            return !QDir(folder + "/full").entryList({".~lock..dolmira-*"}, QDir::Files | QDir::Hidden).isEmpty();
        };
        QVERIFY2(waitFor(storing, 120000), qPrintable(testlib::listing(folder + "/full").join(' ')));
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        QCOMPARE(QDir(folder + "/full").entryList({".dolmira-*", ".~lock.*"}, QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(waitFor([&] { return testlib::processesNaming(pipe).isEmpty(); }, 10000));
    }

    // Hidden files still being written go when the program is ended by a signal (its handler
    // removes them): also those of our Word engine, written by the program itself.
    void unfinishedFilesAreRemoved()
    {
        TOutputFile output(path("unfinished.docx"));
        output.write("PK half a document");
        const QFileInfo hidden(output.temporaryPath());
        const QString lock = hidden.absolutePath() + "/.~lock." + hidden.fileName() + '#';
        QFile office(lock);
        QVERIFY(office.open(QIODevice::WriteOnly));
        office.close();
        QVERIFY(hidden.exists());
        TOutputFile::RemoveUnfinished();
        QVERIFY(!QFile::exists(output.temporaryPath()));
        QVERIFY(!QFile::exists(lock));
    }

    // A store that does not finish in time fails with that reason and ends the connection,
    // whatever the office does meanwhile. Last: the test's office is started anew after it.
    void storeWithinTimeLimit()
    {
        const QString folder = path("slow");
        QVERIFY(QDir().mkpath(folder));
        testlib::FullFileSystem full(folder + "/full", 1024, 4);
        if (!full.mounted())
            QSKIP(qPrintable(full.error));
        SetStoreTimeLimit(5);
        const auto restore = qScopeGuard([&] {
            SetStoreTimeLimit(300);
            m_office.stop();
            QVERIFY(m_office.start());
        });
        TOOWriter writer;
        writer.SetConnect(true);
        writer.OpenDocument({}, {oomHidden}, ommNever);
        writer.ModelCursor().SetText(QStringLiteral("Исковое заявление\r").repeated(400));
        QString message;
        try {
            writer.StoreCopy(folder + "/full/slow.doc", {});
        } catch (const DolmiraError &e) {
            message = e.message();
        }
        QCOMPARE(message, QString("LibreOffice did not finish storing the document within 5 seconds"));
    }
};

DOLMIRA_TEST_MAIN(TestWriterStore)
#include "tst_writer_store.moc"
