#include "config/uConfig.h"
#include "config/uErrors.h"
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "documents/uClaim.h"
#include "documents/uDivisionExport.h"
#include "office/uOpenOffice.h"
#include "office/uno/uUnoServer.h"
#include "testlib/calculation.h"
#include "testlib/files.h"
#include "testlib/fullfilesystem.h"
#include "testlib/headlessoffice.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>

// The documents through a real LibreOffice that the test starts itself, read back through UNO
// from what was stored.
class TestDocumentsWriter : public QObject {
    Q_OBJECT

private:
    HeadlessOffice m_office;
    QTemporaryDir m_dir;
    QString m_oldCurrent;
    // Keeps a frame open: storing a document to a file closes it, and closing the last
    // frame would end the office.
    TOOWriter m_anchor;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A stored document, opened hidden and read-only; closed when the guard goes.
    struct Opened {
        TOOWriter writer;
        explicit Opened(const QString &file)
        {
            writer.SetConnect(true);
            writer.OpenDocument(file, {oomHidden, oomReadOnly}, ommNever);
        }
        ~Opened()
        {
            try {
                writer.CloseDocument();
            } catch (const DolmiraError &) {
            }
        }
        QString text()
        {
            TOOModelCursor &cursor = writer.ModelCursor();
            cursor.GotoStart(false);
            cursor.GotoEnd(true);
            return cursor.Text();
        }
    };

private slots:
    void initTestCase()
    {
        QVERIFY2(m_office.start(), qPrintable(m_office.error));
        m_oldCurrent = QDir::currentPath();
        QDir::setCurrent(DOLMIRA_SOURCE_DIR "/resources");
        m_anchor.SetConnect(true);
        m_anchor.OpenDocument({}, {oomHidden}, ommNever);
    }

    void cleanupTestCase()
    {
        QDir::setCurrent(m_oldCurrent);
        m_office.stop();
    }

    // A new untitled document made from the template, filled and stored; the template file
    // itself is never bound, so a second claim fills a fresh copy again.
    void claim()
    {
        const ClaimParties parties{"Иванов Иван Иванович", "Иванова Мария Петровна", "г. Москва, ул. Ленина, д. 1",
                                   "г. Тверь, ул. Мира, д. 5"};
        const QStringList lines{"Дом стоимостью 1500000 RUB", "Машина «{claimant}» стоимостью 800000,5 RUB",
                                "Гараж стоимостью  RUB"};
        for (const QString &name : QStringList{"иск 1.odt", "иск 2.doc"}) {
            CreateClaimInWriter(parties, lines, {path(name)});
            Opened stored(path(name));
            const QString text = stored.text();
            QVERIFY(text.contains("Истец: Иванов Иван Иванович"));
            QVERIFY(text.contains("Ответчик: Иванова Мария Петровна"));
            QVERIFY(text.contains("Между Ивановым Иваном Ивановичем и Ивановой Марией Петровной"));
            QVERIFY(text.contains("Признать за Ивановой Марией Петровной право"));
            QVERIFY(text.contains("адрес: г. Тверь, ул. Мира, д. 5"));
            // Each property on a line of its own, no stray character between them.
            QVERIFY2(text.contains("Дом стоимостью 1500000 RUB\nМашина «{claimant}» стоимостью 800000,5 RUB\n"
                                   "Гараж стоимостью  RUB"),
                     qPrintable(text));
            QVERIFY(!text.contains('\r'));
            QVERIFY(!text.contains("{property-list}"));
        }
        QCOMPARE(QFileInfo(DOLMIRA_SOURCE_DIR "/resources/tpl/isk.dot").isFile(), true);
    }

    void divisionExport()
    {
        const QList<DivisionSection> sections{
            {"Супруг: Иванов Иван Иванович", {{"Наименование", "Стоимость"}, {{"Дом", "1 500 000,00"}, {"Машина", "800 000,50"}}}},
            {"Супруга: ", {{"Наименование ", "Стоимость"}, {}}},
            {"Нераспределенное имущество", {{"Наименование", "Стоимость"}, {{"Гараж", ""}}}}};
        int lastDone = 0, lastTotal = 0;
        ExportDivisionToWriter(sections, {path("раздел.odt")}, [&](int done, int total) {
            lastDone = done;
            lastTotal = total;
        });
        QCOMPARE(lastDone, lastTotal);
        QCOMPARE(lastTotal, 12); // cells: 3 rows, 1 row and 2 rows of two columns
        Opened stored(path("раздел.odt"));
        TOOTables &tables = stored.writer.Tables();
        QCOMPARE(tables.Count(), 3);
        QCOMPARE(tables.GetTable(0).Rows().Count(), 3);
        QCOMPARE(tables.GetTable(0).GetCell(1, 2).AsText(), QString("800 000,50"));
        QCOMPARE(tables.GetTable(1).Rows().Count(), 1);
        QCOMPARE(tables.GetTable(1).GetCell(0, 0).AsText(), QString("Наименование "));
        QCOMPARE(tables.GetTable(2).GetCell(0, 1).AsText(), QString("Гараж"));
        QVERIFY(stored.text().startsWith("Супруг: Иванов Иван Иванович\n"));
    }

    // The command line through Writer: .pdf, .odt and .doc by the output's extension.
    void commandLine()
    {
        const QString file = path("cli.dop");
        testlib::makeCalculation(file, {{"Дом", 1, 2, 1500.5, 1400.0, {}}, {"Машина", 2, {}, 800.0, {}, {}}},
                                 "Иванов Иван Иванович", "Иванова Мария Петровна");
        const auto run = [](const QStringList &arguments) {
            QProcess dolmira;
            dolmira.setWorkingDirectory(DOLMIRA_SOURCE_DIR "/resources");
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove("DISPLAY");
            environment.insert("LC_ALL", "ru_RU.UTF-8");
            dolmira.setProcessEnvironment(environment);
            dolmira.start(QCoreApplication::applicationDirPath() + "/dolmira", arguments);
            if (!dolmira.waitForFinished(120000)) {
                dolmira.kill();
                dolmira.waitForFinished(5000);
                return QStringLiteral("<timeout> ") + QString::fromUtf8(dolmira.readAllStandardError());
            }
            return dolmira.exitStatus() == QProcess::NormalExit && dolmira.exitCode() == 0
                       ? QString()
                       : QString::fromUtf8(dolmira.readAllStandardError());
        };
        QCOMPARE(run({"--export-division", file, "-o", path("cli.pdf"), "--suite", "writer", "--variant", "wife"}), QString());
        QFile pdf(path("cli.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
        QCOMPARE(run({"--export-division", file, "-o", path("cli.odt"), "--suite", "writer", "--price", "wife"}), QString());
        {
            Opened stored(path("cli.odt"));
            QCOMPARE(stored.writer.Tables().GetTable(0).GetCell(1, 1).AsText(), GridNumberText(1400, QLocale("ru_RU")));
            QCOMPARE(stored.writer.Tables().GetTable(1).GetCell(1, 1).AsText(), QString());
        }
        QCOMPARE(run({"--claim", file, "-o", path("cli.doc"), "--suite", "writer", "--price", "husband"}), QString());
        Opened stored(path("cli.doc"));
        QVERIFY(stored.text().contains("Дом стоимостью 1500,5 USD\nМашина стоимостью 800 USD"));
        QVERIFY(!run({"--claim", file, "-o", path("cli.docx"), "--suite", "writer"}).isEmpty());
    }

    // What the office stores goes through the same safe publishing as our Word documents:
    // the calculation is never the output, a missing folder is not made, and a full disk
    // leaves no file (nor the office's hidden one) and says so in plain words.
    void outputPath_data()
    {
        QTest::addColumn<QString>("output"); // in the row's folder; "=" is the calculation itself
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("the calculation itself") << "=" << false << 2 << "is the calculation «";
        QTest::newRow("a missing folder") << "missing/claim.odt" << false << 1 << "claim.odt»: the folder does not exist";
        QTest::newRow("a full file system") << "full/claim.odt" << true << 1 << "claim.odt»: no space left on device\n";
        // Replaced by the document, with the mode it had; nothing else is left beside it.
        QTest::newRow("a read-only file") << "old.odt" << false << 0 << "";
    }

    void outputPath()
    {
        QFETCH(QString, output);
        QFETCH(bool, fullDisk);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString folder = path("output/") + QTest::currentDataTag();
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + (output == "=" ? "/calc.odt" : "/case.dop");
        testlib::makeCalculation(file, {{"Дом", 1, 2, 1500.5, 1400.0, {}}}, "Иванов Иван Иванович", "Иванова Мария Петровна");
        output = output == "=" ? file : folder + '/' + output;
        std::unique_ptr<testlib::FullFileSystem> full;
        if (fullDisk) {
            full = std::make_unique<testlib::FullFileSystem>(folder + "/full");
            if (!full->mounted())
                QSKIP(qPrintable(full->error));
        }
        if (exitCode == 0) {
            QFile old(output);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older document");
            old.close();
            QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        const QByteArray hash = testlib::fileHash(file);
        const QStringList before = testlib::listing(folder);

        QProcess dolmira;
        dolmira.setWorkingDirectory(DOLMIRA_SOURCE_DIR "/resources");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        dolmira.setProcessEnvironment(environment);
        dolmira.start(QCoreApplication::applicationDirPath() + "/dolmira", {"--claim", file, "-o", output, "--suite", "writer"});
        QVERIFY(dolmira.waitForFinished(120000));
        const QString err = QString::fromUtf8(dolmira.readAllStandardError());
        QVERIFY2(dolmira.exitStatus() == QProcess::NormalExit && dolmira.exitCode() == exitCode, qPrintable(err));
        QVERIFY2(err.contains(message), qPrintable(err));
        QCOMPARE(testlib::fileHash(file), hash);
        QCOMPARE(testlib::listing(folder), before);
        if (exitCode == 0) {
            struct stat written {};
            QVERIFY(::stat(QFile::encodeName(output).constData(), &written) == 0);
            QCOMPARE(written.st_mode & 07777, 0444u);
            Opened stored(output);
            QVERIFY(stored.text().contains("Истец: Иванов Иван Иванович"));
        }
    }

    // An office that cannot be reached is a clear message, soon.
    void unreachableOffice()
    {
        const QByteArray saved = qgetenv(UnoServer::ConnectionVariable);
        qputenv(UnoServer::ConnectionVariable, "socket,host=127.0.0.1,port=9;urp");
        const auto restore = qScopeGuard([&] { qputenv(UnoServer::ConnectionVariable, saved); });
        QString message;
        try {
            ExportDivisionToWriter({});
        } catch (const DolmiraError &e) {
            message = e.message();
        }
        QCOMPARE(message, QString("Error! Not connected!"));
    }
};

DOLMIRA_TEST_MAIN(TestDocumentsWriter)
#include "tst_documents_writer.moc"
