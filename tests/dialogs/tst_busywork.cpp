/*
 * Drives BusyWork by hand: each test takes the callback from report(), calls it with steps done
 * and total as long work would, and checks whether it returns or throws.
 */
#include "dialogs/uCommand.h"
#include "documents/uDocumentOutput.h"
#include "testlib/testmain.h"

#include <QProgressDialog>
#include <QWidget>
#include <QtTest>

// Long work in the window: the progress dialog's Cancel and the time limit stop the work at
// its next step, each in its own way.
class TestBusyWork : public QObject {
    Q_OBJECT

private slots:
    void cancelStopsTheWorkSilently()
    {
        QWidget window;
        BusyWork busy(&window, "Экспорт");
        busy.showNow();
        const auto report = busy.report();
        report(1, 10);
        // Found through the window, so the dialog must be among its children.
        QProgressDialog *dialog = window.findChild<QProgressDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->labelText(), QString("Экспорт"));
        report(2, 10);
        dialog->cancel();
        QVERIFY_THROWS_EXCEPTION(SilentAbort, report(3, 10));
    }

    void theTimeLimitStopsTheWorkWithAMessage()
    {
        QWidget window;
        // With a limit of 0 the first report is already late, and the message names that 0.
        BusyWork busy(&window, "Иск", 0);
        try {
            busy.report()(1, 10);
            QFAIL("the work went on past its time");
        } catch (const DocumentStopped &e) {
            QCOMPARE(e.message(), Text("sMsgOfficeTimeLimit").arg(0));
        }
    }

    void workWithinItsTimeGoesOn()
    {
        QWidget window;
        BusyWork busy(&window, "Иск");
        const auto report = busy.report();
        // No check is needed: an exception from any step, 0 and 10 included, fails the test.
        for (int done = 0; done <= 10; ++done)
            report(done, 10);
    }
};

DOLMIRA_TEST_MAIN(TestBusyWork)
#include "tst_busywork.moc"
