/*
 * Checks what the program remembers between runs: recent calculations, the last folder and the
 * window, kept in a state file apart from the settings file. Each test starts from an empty
 * temporary home, with the XDG variables pointing into it, and calls the remembering functions and
 * their readers in turn. The tests then look at the files on disk, to see that the state went
 * where it should and that the settings file was left alone. The later tests cover where the state
 * folder lies, the takeover of an old [recent] section and a folder that cannot be made.
 */
#include "config/uConfig.h"
#include "config/uState.h"
#include "testlib/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class TestState : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;

    QString path(const QString &name) const { return m_home.filePath(name); }
    QString statePath() const { return path("state/Dolmira/dolmira.state"); }
    QString iniPath() const { return path("config/Dolmira/dolmira.ini"); }
    // A missing file gives a marker text, so that it cannot be mistaken for an empty one.
    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
    }
    // QFile makes no folders, so the caller has to create config/Dolmira first. A failed QVERIFY
    // leaves only this helper, though the test is still marked as failed.
    void writeIni(const QByteArray &text) const
    {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private slots:
    // Qt Test calls this before every test function and every data row, so variables changed by
    // one test are set afresh for the next.
    void init()
    {
        // Removes the folder itself along with its contents, which is why it is made again on the
        // next line.
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
        qputenv("XDG_CONFIG_HOME", path("config").toUtf8());
        qputenv("XDG_STATE_HOME", path("state").toUtf8());
        InitConfig();
    }

    // Everything remembered comes back from the state file, file names with line breaks
    // among them; the settings file is never made.
    void stateRoundTrips()
    {
        QCOMPARE(StateFilePath(), statePath());
        // Written out raw, this name would open a [system] section and set Currency; the check for
        // USD further down shows that it did not.
        const QString hostile = path("x\n[system]\nCurrency=HACKED\n.dop");
        RememberRecentCalculation(path("a.dop"));
        RememberRecentCalculation(hostile);
        RememberCalculationFolder(path("config"));
        // The length is given so that all 11 bytes count; a byte that is not valid UTF-8 and a
        // line break must come back unchanged.
        RememberWindow({QByteArray("\x01\xD9geometry\n", 11), 1, 2});
        QCOMPARE(RecentCalculations(), (QStringList{hostile, path("a.dop")}));
        QCOMPARE(LastCalculationFolder(), path("config"));
        const WindowMemory memory = RememberedWindow();
        QCOMPARE(memory.geometry, QByteArray("\x01\xD9geometry\n", 11));
        QCOMPARE(memory.variant, 1);
        QCOMPARE(memory.price, 2);
        ForgetRecentCalculations({path("a.dop")});
        QCOMPARE(RecentCalculations(), QStringList{hostile});

        QVERIFY(!QFile::exists(iniPath()));
        LoadIniSettings();
        QCOMPARE(Settings.Currency, QString("USD"));
        // Made private to the user, the folder as the XDG convention asks; no temporary file stays.
        QCOMPARE(QFileInfo(statePath()).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
        // The mask keeps the owner, group and other bits and drops Qt's separate bits for the
        // current user. What remains must be the owner's alone.
        QCOMPARE(QFileInfo(path("state/Dolmira")).permissions() & 0x7077,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(QDir(path("state/Dolmira")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"dolmira.state"});
    }

    void stateFolder_data()
    {
        QTest::addColumn<QByteArray>("stateHome");
        QTest::addColumn<QString>("folder");
        QTest::newRow("set") << QByteArray("/srv/state/") << "/srv/state/Dolmira/dolmira.state";
        // HOME is a placeholder for the temporary home folder, filled in when the result is
        // compared.
        QTest::newRow("unset") << QByteArray() << "HOME/.local/state/Dolmira/dolmira.state";
        QTest::newRow("relative, so ignored") << QByteArray("state") << "HOME/.local/state/Dolmira/dolmira.state";
    }

    void stateFolder()
    {
        QFETCH(QByteArray, stateHome);
        QFETCH(QString, folder);
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", path("home").toUtf8());
        if (stateHome.isEmpty())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", stateHome);
        const QString found = StateFilePath();
        // Put back before the comparison, because a failing QCOMPARE returns at once and would
        // leave the changed HOME to later tests.
        qputenv("HOME", home);
        QCOMPARE(found, folder.replace("HOME", path("home")));
    }

    // What older versions kept in the settings file's [recent] section is read from there
    // while there is no state file, and moved into it by the first write; the settings file
    // keeps every byte.
    void oldRecentSectionIsReadOnce()
    {
        QDir().mkpath(path("config/Dolmira"));
        // Carries CR LF line ends, an empty File3 that must not show up as an entry, and the
        // window geometry in Base64.
        const QByteArray ini = "[system]\r\nCurrency=RUB\r\n\r\n[recent]\r\nFolder=" + path("config").toUtf8() +
                               "\r\nFile1=" + path("b.dop").toUtf8() + "\r\nFile2=" + path("a.dop").toUtf8() +
                               "\r\nFile3=\r\nWindow=" + QByteArray("geometry").toBase64() +
                               "\r\nVariant=1\r\nPrice=2\r\n";
        writeIni(ini);
        QCOMPARE(RecentCalculations(), (QStringList{path("b.dop"), path("a.dop")}));
        QCOMPARE(LastCalculationFolder(), path("config"));
        QCOMPARE(RememberedWindow().geometry, QByteArray("geometry"));
        // Reading alone does not move anything; the state file appears with the first write.
        QVERIFY(!QFile::exists(statePath()));

        RememberRecentCalculation(path("c.dop"));
        QCOMPARE(contents(iniPath()), ini);
        // The new name goes in front of the two taken over: c, then b, then a.
        QCOMPARE(RecentCalculations(), (QStringList{path("c.dop"), path("b.dop"), path("a.dop")}));
        const WindowMemory memory = RememberedWindow();
        QCOMPARE(memory.geometry, QByteArray("geometry"));
        QCOMPARE(memory.variant, 1);
        QCOMPARE(memory.price, 2);
        QCOMPARE(LastCalculationFolder(), path("config"));

        // Once the state file is there, the settings file is not read for it again.
        writeIni("[recent]\nFile1=" + path("old.dop").toUtf8() + "\n");
        QCOMPARE(RecentCalculations(), (QStringList{path("c.dop"), path("b.dop"), path("a.dop")}));
    }

    // A state folder that cannot be made changes nothing: nothing is remembered, nothing fails.
    void unwritableStateIsPassedOver()
    {
        // A plain file stands where the state folder should be, so no folder can be made beneath
        // it, not even by a user whom permissions do not stop.
        QFile blocker(path("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_STATE_HOME", blocker.fileName().toUtf8());
        RememberRecentCalculation(path("a.dop"));
        RememberWindow({"g", 0, 0});
        QCOMPARE(RecentCalculations(), QStringList());
        // With nothing remembered the variant is -1, which tells it apart from the 0 passed in
        // above.
        QCOMPARE(RememberedWindow().variant, -1);
        QVERIFY(!QFile::exists(iniPath()));
    }
};

DOLMIRA_TEST_MAIN(TestState)
#include "tst_state.moc"
