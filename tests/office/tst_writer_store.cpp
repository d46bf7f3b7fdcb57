#include "config/uErrors.h"
#include "office/uAutomation.h"
#include "office/uOpenOffice.h"
#include "office/uOutputFile.h"
#include "testlib/calculation.h"
#include "testlib/files.h"
#include "testlib/fullfilesystem.h"
#include "testlib/headlessoffice.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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

    // A program run of the command line with the interface in Russian, as the user set it.
    struct Run {
        int exitCode = -1;
        QString errors;
    };
    Run dolmira(const QStringList &arguments)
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

    // With a little space left, the office may store half a document and report success: the
    // older file stays as it was, nothing is left beside it, and the message says why in the
    // user's language.
    void fullDisk_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("suffix");
        for (const char *command : {"--claim", "--export-division"})
            for (const char *suffix : {"doc", "odt", "pdf"})
                QTest::addRow("%s %s", command + 2, suffix) << command << suffix;
    }

    void fullDisk()
    {
        QFETCH(QString, command);
        QFETCH(QString, suffix);
        const QString folder = path("full-") + QString(QTest::currentDataTag()).replace(' ', '-');
        const QString file = folder + "/case.dop";
        QVERIFY(QDir().mkpath(folder));
        testlib::makeCalculation(file, {{"Дом", 1, 2, 1500.5, 1400.0, {}}, {"Машина", 2, {}, 800.0, {}, {}}},
                                 "Иванов Иван Иванович", "Иванова Мария Петровна");
        testlib::FullFileSystem full(folder + "/full", 1024, 12); // 8 KB left beside the older file
        if (!full.mounted())
            QSKIP(qPrintable(full.error));
        const QString output = folder + "/full/existing." + suffix;
        QFile existing(output);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("an older document");
        existing.close();
        const QStringList before = testlib::listing(folder + "/full");
        const QByteArray hash = testlib::fileHash(output);

        const Run run = dolmira({command, file, "-o", output, "--suite", "writer"});
        QVERIFY2(run.exitCode == 1, qPrintable(run.errors));
        QVERIFY2(run.errors.contains("existing." + suffix + "»: на диске нет места\n"), qPrintable(run.errors));
        QVERIFY2(!run.errors.contains("0x"), qPrintable(run.errors));
        QCOMPARE(testlib::fileHash(output), hash);
        QCOMPARE(testlib::listing(folder + "/full"), before);
    }
};

DOLMIRA_TEST_MAIN(TestWriterStore)
#include "tst_writer_store.moc"
