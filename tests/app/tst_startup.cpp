#include "testlib/testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// The window's start as a user meets it every day after the first: it loads what the window
// shows and nothing that waits for a calculation, a document or a report.
class TestStartup : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    // The shared libraries the program had loaded when its window was first painted, as its
    // start-up probe reports them.
    QStringList librariesAtFirstPaint(const QString &language)
    {
        QDir(m_home.path()).mkpath("config/Dolmira");
        QFile ini(m_home.filePath("config/Dolmira/dolmira.ini"));
        if (!ini.open(QIODevice::WriteOnly) || ini.write(QStringLiteral("[system]\r\nLanguage=%1\r\nCurrency=USD\r\n").arg(language).toUtf8()) < 0)
            return {};
        ini.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        environment.insert("XDG_STATE_HOME", m_home.filePath("state"));
        environment.insert("DOLMIRA_STARTUP_PROBE", "1");
        QProcess dolmira;
        dolmira.setProcessEnvironment(environment);
        dolmira.start(QCoreApplication::applicationDirPath() + "/dolmira", {});
        if (!dolmira.waitForFinished(60000)) {
            dolmira.kill();
            dolmira.waitForFinished();
            return {};
        }
        for (const QByteArray &line : dolmira.readAllStandardOutput().split('\n'))
            if (line.startsWith("loaded "))
                return QString::fromLocal8Bit(line.mid(7)).split(' ', Qt::SkipEmptyParts);
        return {};
    }

private slots:
    void startLoadsOnlyWhatTheWindowShows_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("built-in texts") << QString();
        QTest::newRow("Russian") << QStringLiteral("Русский");
    }

    void startLoadsOnlyWhatTheWindowShows()
    {
        QFETCH(QString, language);
        const QStringList libraries = librariesAtFirstPaint(language);
        QVERIFY2(libraries.contains("libQt6Widgets.so.6"), qPrintable(libraries.join(' ')));
        // SQLite comes with the first calculation, Qt's print support with the first report
        // preview, the office plugins with the first document.
        for (const char *later : {"libsqlite3.so.0", "libQt6PrintSupport.so.6", "dolmira_print.so", "dolmira_uno.so"})
            QVERIFY2(!libraries.contains(later), later);
    }
};

DOLMIRA_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
