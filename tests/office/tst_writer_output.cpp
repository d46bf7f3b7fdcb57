#include "config/uErrors.h"
#include "documents/uClaim.h"
#include "documents/uDivisionExport.h"
#include "office/uAutomation.h"
#include "office/uOpenOffice.h"
#include "testlib/fakeserver.h"
#include "testlib/templates.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

// How the Writer path treats a document that fails on the way to its file, against the
// recording automation server.
class TestWriterOutput : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QDir::setCurrent(DOLMIRA_SOURCE_DIR "/resources"); }

    // A failure right after the office loaded the document (in setting up its cursors) closes
    // that hidden document: it is not left open in the office.
    void failedSetUpClosesTheDocument_data()
    {
        QTest::addColumn<bool>("claim");
        QTest::newRow("claim") << true;
        QTest::newRow("division export") << false;
    }

    void failedSetUpClosesTheDocument()
    {
        QFETCH(bool, claim);
        FakeServer fake;
        fake.registerAs(QString::fromLatin1(OpenOfficeProgId));
        fake.answers.insert("GetViewCursor", OleVariant()); // no view: the cursor set-up fails
        const DocumentTarget target{m_dir.filePath(claim ? "claim.odt" : "division.odt")};
        try {
            if (claim)
                CreateClaimInWriter(ClaimParties{}, {}, target);
            else
                ExportDivisionToWriter({}, target);
            QFAIL("the document was made without a view cursor");
        } catch (const std::exception &) {
        }
        // The load is the first call on its document; every later one names it.
        const QStringList loads = fake.calls.filter(".LoadComponentFromURL(");
        QVERIFY(!loads.isEmpty());
        QVERIFY2(fake.calls.contains(loads.first() + ".Close(true)"), qPrintable(fake.calls.join('\n')));
    }

    // A document shown in Writer's window is titled by what it is and whose case, as the window
    // names it, instead of "Untitled 1"; one without a name keeps the office's.
    void shownDocumentIsTitled_data()
    {
        QTest::addColumn<bool>("claim");
        QTest::addColumn<QString>("name");
        QTest::newRow("claim") << true << QString("Исковое заявление — Иванов, Иванова — 2027-01-03");
        QTest::newRow("division export") << false << QString("Раздел — Иванов, Иванова — 2027-01-03");
        QTest::newRow("no name") << true << QString();
    }

    void shownDocumentIsTitled()
    {
        QFETCH(bool, claim);
        QFETCH(QString, name);
        // An office that can show windows: a display, and a toolkit plugin in its program folder.
        QTemporaryDir program;
        QFile plugin(program.filePath("libvclplug_gen.so"));
        QVERIFY(plugin.open(QIODevice::WriteOnly));
        plugin.close();
        const QByteArray display = qgetenv("DISPLAY"), unoPath = qgetenv("UNO_PATH");
        qputenv("DISPLAY", ":99");
        qputenv("UNO_PATH", QFile::encodeName(program.path()));
        const auto restore = qScopeGuard([&] {
            qputenv("DISPLAY", display);
            qputenv("UNO_PATH", unoPath);
        });
        FakeServer fake;
        fake.registerAs(QString::fromLatin1(OpenOfficeProgId));
        fake.answers.insert("FindFirst", OleVariant()); // the placeholders are not in the document
        const DocumentTarget target{{}, name};
        if (claim)
            CreateClaimInWriter(ClaimParties{}, {}, target);
        else
            ExportDivisionToWriter({}, target);
        const QStringList titles = fake.calls.filter(".SetTitle(");
        if (name.isEmpty()) {
            QCOMPARE(titles, QStringList());
        } else {
            QCOMPARE(titles.size(), 1);
            QVERIFY2(titles.first().endsWith(".SetTitle(\"" + name + "\")"), qPrintable(titles.first()));
        }
        QCOMPARE(fake.calls.filter(".Close(").size(), 0); // the shown document stays open
    }

    // A template the Word engine refuses is refused, with the same message, before Writer is
    // even reached: the office never sees it.
    void hostileTemplates_data() { testlib::addHostileTemplateRows(); }

    void hostileTemplates()
    {
        QFETCH(QString, code);
        QFETCH(QString, reason);
        QTemporaryDir resources;
        QVERIFY(QDir(resources.path()).mkpath("lang") && QDir(resources.path()).mkpath("tpl"));
        const QString file = resources.filePath("tpl/isk.dot");
        QVERIFY(testlib::makePackage(file, code));
        const QString previous = QDir::currentPath();
        QDir::setCurrent(resources.path());
        const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
        FakeServer fake;
        fake.registerAs(QString::fromLatin1(OpenOfficeProgId));
        try {
            CreateClaimInWriter(ClaimParties{}, {}, DocumentTarget{m_dir.filePath("claim.odt")});
            QFAIL("used a hostile template");
        } catch (const DolmiraError &e) {
            QCOMPARE(e.message(), "The document \"" + file + "\" cannot be used: " + reason);
        }
        QCOMPARE(fake.calls, QStringList());
    }
};

DOLMIRA_TEST_MAIN(TestWriterOutput)
#include "tst_writer_output.moc"
