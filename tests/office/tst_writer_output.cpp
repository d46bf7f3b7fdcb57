#include "config/uErrors.h"
#include "documents/uClaim.h"
#include "documents/uDivisionExport.h"
#include "office/uAutomation.h"
#include "office/uOpenOffice.h"
#include "testlib/fakeserver.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QDir>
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
};

DOLMIRA_TEST_MAIN(TestWriterOutput)
#include "tst_writer_output.moc"
