/*
 * Runs WriterShowsWindows over a table of environments. Each row sets the two display variables,
 * fills a temporary directory that stands in for the office's program folder, and compares the
 * answer with the expected one.
 */
#include "office/uOpenOffice.h"
#include "testlib/testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Whether the installed office can show windows, decided before it is started: by the display
// and by the window plugins in its program folder.
class TestWriterWindows : public QObject {
    Q_OBJECT

private slots:
    void showsWindows_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("shows");
        const QStringList nogui{"libswlo.so", "libmergedlo.so", "soffice.bin"};
        QTest::newRow("X11 with the gtk3 plugin") << ":0" << "" << nogui + QStringList{"libvclplug_gtk3lo.so"} << true;
        QTest::newRow("Wayland with the Qt plugin") << "" << "wayland-0" << nogui + QStringList{"libvclplug_qt5lo.so"} << true;
        QTest::newRow("the plain X11 plugin") << ":0" << "" << nogui + QStringList{"libvclplug_genlo.so"} << true;
        // Differs from the first row only in lacking a libvclplug file, so that file alone turns
        // the answer to false.
        QTest::newRow("installed without windows") << ":0" << "" << nogui << false;
        QTest::newRow("no display") << "" << "" << nogui + QStringList{"libvclplug_gtk3lo.so"} << false;
        QTest::newRow("no office at all") << ":0" << "" << QStringList{} << false;
    }
    void showsWindows()
    {
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(QStringList, files);
        QFETCH(bool, shows);
        const QByteArray oldDisplay = qgetenv("DISPLAY"), oldWayland = qgetenv("WAYLAND_DISPLAY");
        // QVERIFY and QCOMPARE return from the function when they fail, so a guard is needed to
        // put the process-wide variables back before the next row runs.
        const auto restore = qScopeGuard([&] {
            qputenv("DISPLAY", oldDisplay);
            qputenv("WAYLAND_DISPLAY", oldWayland);
        });
        qputenv("DISPLAY", display.toUtf8());
        qputenv("WAYLAND_DISPLAY", wayland.toUtf8());
        QTemporaryDir program;
        // The files are created empty, and an empty list leaves an empty directory, so rows with
        // the same display differ only in file names.
        for (const QString &name : files) {
            QFile file(program.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(WriterShowsWindows(program.path()), shows);
    }
};

DOLMIRA_TEST_MAIN(TestWriterWindows)
#include "tst_writer_windows.moc"
