/*
 * Checks how the application's settings travel between the global Settings, the ini file on disk
 * and IniFile's in-memory text, and also tests version comparison, generated identifiers and the
 * version stamp in a file. Tests of the settings mostly seed the file with raw bytes or fill
 * Settings, call SaveIniSettings() or LoadIniSettings(), then compare bytes or fields exactly.
 * Settings and AppDataDir are globals shared by all tests, so the order inside a test matters:
 * values are overwritten before a load, so that what is compared must come from the file. The
 * escape tests use IniFile directly and touch no disk.
 */
#include "config/uConfig.h"
#include "config/uErrors.h"
#include "config/uIniFile.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

class TestConfig : public QObject {
    Q_OBJECT

private:
    // One folder for the whole run. It stands in for the user's configuration folder, and init()
    // empties it so that no test sees files of another.
    QTemporaryDir m_home;

    QString iniPath() const { return SettingsFilePath(); }
    // A file that cannot be opened gives the same empty result as an empty file, so a test for
    // absence has to ask QFile::exists() instead.
    QByteArray readIni() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // QVERIFY here leaves only this helper: the failure is recorded, but the calling test runs on.
    // The file closes when the helper returns, so the bytes are on disk before the code under test
    // reads them.
    void writeIni(const QByteArray &text) const
    {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private slots:
    // Qt Test runs this before each test function and again before each data row. The variable has
    // to be set before InitConfig(), which derives AppDataDir from it.
    void init()
    {
        qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
        QDir(m_home.path()).removeRecursively();
        // removeRecursively() deletes the folder itself too, so it has to be made again.
        QDir().mkpath(m_home.path());
        InitConfig();
    }

    void initConfigCreatesTheFolderAndTheTableOnce()
    {
        QCOMPARE(AppDataDir, m_home.path() + "/Dolmira/");
        QVERIFY(QDir(AppDataDir).exists());
        // init() has already made the first call; this second one must leave the table at three
        // entries.
        InitConfig();
        QCOMPARE(LanguageLocales()->count(), 3);
        QCOMPARE(LanguageLocales()->value("English"), 1033);
        QCOMPARE(LanguageLocales()->value("Русский"), 1049);
        QCOMPARE(LanguageLocales()->value("Български"), 1026);
        // Names in the table are matched with their case, unlike sections and keys in the ini
        // file.
        QVERIFY(!LanguageLocales()->contains("english"));
    }

    void firstStartReadsDefaultsAndWritesNothing()
    {
        // Values that differ from every default: if loading skipped a field, the leftover would
        // show in the comparisons below.
        Settings = {"x", "y", 7};
        LoadIniSettings();
        QCOMPARE(Settings.Currency, QString("USD"));
        QCOMPARE(Settings.Language, QString("English"));
        QCOMPARE(Settings.OfficeSuite, 0);
        QVERIFY(!QFile::exists(iniPath()));
    }

    void saveWritesTheSystemSectionAndReadsBackCyrillic()
    {
        Settings = {"RUB", "Български", 1};
        SaveIniSettings();
        // Pins the whole layout of a new file: no blank line before the first section, LF line
        // ends, UTF-8 text and this order of keys.
        QCOMPARE(readIni(), QByteArray("[system]\nCurrency=RUB\nLanguage=Български\nOfficeSuite=1\n"));
        Settings = {};
        LoadIniSettings();
        QCOMPARE(Settings.Currency, QString("RUB"));
        QCOMPARE(Settings.Language, QString("Български"));
        QCOMPARE(Settings.OfficeSuite, 1);
    }

    void saveKeepsOtherSectionsAndKeys()
    {
        // The section and one key are spelt in another case on purpose. Saving has to find them
        // and replace EUR there, not add a second [system] or a second currency line.
        writeIni("; a comment\n[window]\nWidth=800\n\n[SYSTEM]\nextra=kept\ncurrency=EUR\n[other]\nA=1\n");
        Settings = {"BGN", "Русский", -1};
        SaveIniSettings();
        const QByteArray ini = readIni();
        for (const char *kept : {"; a comment", "[window]", "Width=800", "extra=kept", "[other]", "A=1"})
            QVERIFY2(ini.contains(kept), kept);
        QVERIFY(!ini.contains("EUR"));
        Settings = {};
        LoadIniSettings();
        QCOMPARE(Settings.Currency, QString("BGN"));
        QCOMPARE(Settings.Language, QString("Русский"));
        QCOMPARE(Settings.OfficeSuite, -1);
        QVERIFY(ini.contains("OfficeSuite=-1"));
    }

    // Lines the save does not change keep their bytes: another program's section in
    // Windows-1251, CR LF line ends, byte-order marks, a last line without a line end.
    void saveKeepsEveryOtherByte_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // The name is not valid UTF-8, so decoding and encoding the whole file would damage it.
        // Currency changes in place, while the missing keys go to the end of the section, after
        // the comment, with the file's own CR LF.
        QTest::newRow("cp1251 section, CR LF, BOM")
            << QByteArray("\xEF\xBB\xBF[people]\r\nName=\xC8\xE2\xE0\xED\r\n\r\n[system]\r\nCurrency=USD\r\n; note\r\n")
            << QByteArray("\xEF\xBB\xBF[people]\r\nName=\xC8\xE2\xE0\xED\r\n\r\n[system]\r\nCurrency=EUR\r\n; note\r\n"
                          "Language=Русский\r\nOfficeSuite=1\r\n");
        QTest::newRow("several BOMs")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[system]\nCurrency=RUB\nLanguage=English\n")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[system]\nCurrency=EUR\nLanguage=Русский\nOfficeSuite=1\n");
        // The changed last line gains a line end, since further keys must follow it.
        QTest::newRow("no final line end") << QByteArray("[other]\r\nX=1\r\n[system]\r\nCurrency=RUB")
                                           << QByteArray("[other]\r\nX=1\r\n[system]\r\nCurrency=EUR\r\n"
                                                         "Language=Русский\r\nOfficeSuite=1\r\n");
        // The unfinished last line is first closed, then a blank line parts it from the new
        // section. The line ends follow the CR LF found earlier in the file.
        QTest::newRow("no system section") << QByteArray("[other]\r\nX=\xFF")
                                           << QByteArray("[other]\r\nX=\xFF\r\n\r\n[system]\r\nCurrency=EUR\r\n"
                                                         "Language=Русский\r\nOfficeSuite=1\r\n");
        // Everything up to and including the equals sign stays, indentation and spelling too; only
        // what follows it is replaced, so the blank before RUB goes.
        QTest::newRow("key spelt otherwise") << QByteArray("[System]\n  currency = RUB\n")
                                             << QByteArray("[System]\n  currency =EUR\nLanguage=Русский\nOfficeSuite=1\n");
    }

    void saveKeepsEveryOtherByte()
    {
        QFETCH(QByteArray, before);
        writeIni(before);
        Settings = {"EUR", "Русский", 1};
        SaveIniSettings();
        QTEST(readIni(), "after");
        Settings = {};
        LoadIniSettings();
        QCOMPARE(Settings.Currency, QString("EUR"));
        QCOMPARE(Settings.Language, QString("Русский"));
    }

    void readingRules_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("officeSuite");
        // A key that is present with no value gives an empty text; the default USD applies only
        // when the key is missing.
        QTest::newRow("empty currency is not absent") << QByteArray("[system]\nCurrency=\n") << "" << "English" << 0;
        QTest::newRow("hex office suite") << QByteArray("[system]\nOfficeSuite=0x1\n") << "USD" << "English" << 1;
        // The prefix counts in either case: 0X1F is 16 + 15 = 31. Text that is no number, or a
        // prefix without digits, falls back to 0 in the rows below.
        QTest::newRow("hex upper prefix") << QByteArray("[system]\nOfficeSuite=0X1F\n") << "USD" << "English" << 31;
        QTest::newRow("not a number") << QByteArray("[system]\nOfficeSuite=abc\n") << "USD" << "English" << 0;
        QTest::newRow("empty number") << QByteArray("[system]\nOfficeSuite=\n") << "USD" << "English" << 0;
        QTest::newRow("negative") << QByteArray("[system]\nOfficeSuite=-1\n") << "USD" << "English" << -1;
        QTest::newRow("bare 0x") << QByteArray("[system]\nOfficeSuite=0x\n") << "USD" << "English" << 0;
        QTest::newRow("language kept as written")
            << QByteArray("[system]\nLanguage=english\n") << "USD" << "english" << 0;
        QTest::newRow("other section only") << QByteArray("[other]\nCurrency=EUR\n") << "USD" << "English" << 0;
        // Blanks around the equals sign do not belong to key or value.
        QTest::newRow("keys in other case")
            << QByteArray("[System]\ncurrency = EUR\nLANGUAGE=Русский\n") << "EUR" << "Русский" << 0;
    }

    // Settings is not reset in this function, so loading must overwrite what an earlier row left:
    // "negative" ends with -1, and "bare 0x" after it expects 0.
    void readingRules()
    {
        QFETCH(QByteArray, ini);
        writeIni(ini);
        LoadIniSettings();
        QTEST(Settings.Currency, "currency");
        QTEST(Settings.Language, "language");
        QTEST(int(Settings.OfficeSuite), "officeSuite");
    }

    // A value, key or section that would break its line or lose characters on reading is
    // written so that it stays on its line and reads back the same: a file name cannot add
    // settings.
    void writtenTextStaysOnItsLine_data()
    {
        QTest::addColumn<QString>("text");
        // Written raw, this value would open a second [system] section and set Currency there.
        QTest::newRow("a file name with a settings section")
            << QString("/tmp/x\n[system]\nCurrency=HACKED\n.dop");
        QTest::newRow("CR LF and a lone CR") << QString("a\r\nb\rc");
        // The length is given because the text holds a NUL, at which reading would otherwise stop.
        // Nine units are the eight written ones and the literal's closing NUL, so the text also
        // ends in one.
        QTest::newRow("NUL, tab, DEL, C1") << QString::fromUtf16(u"n\0l\tt\x7F\x85\x9F", 9);
        // Reading trims blanks around a value, so those at the ends survive only if they are
        // written as escapes.
        QTest::newRow("blanks at both ends") << QString(" \t lead and trail \u00A0\u3000");
        // Neither half has a valid UTF-8 form, so plain encoding would lose both.
        QTest::newRow("half a surrogate pair") << QString::fromUtf16(u"\xD800x\xDC00", 3);
        QTest::newRow("a whole surrogate pair") << QString::fromUtf16(u"\xD83D\xDE00", 2);
        // The text already looks like escapes: \x0A must come back as four characters, not as a
        // line feed.
        QTest::newRow("escapes written literally") << QString("\\x0A \\u000a \\x5C\\x41\\\\x41");
        QTest::newRow("backslashes that are no escapes") << QString("C:\\new\\table \\\\srv\\x4 \\u12 end\\");
        QTest::newRow("a backslash before a line break") << QString("a\\\nb\\");
        // As a key or section name, this text also holds the marks that give an ini line its
        // meaning: semicolon, brackets and equals sign.
        QTest::newRow("byte-order mark first") << QString("\uFEFF;[x]=y");
        QTest::newRow("empty") << QString();
    }

    void writtenTextStaysOnItsLine()
    {
        QFETCH(QString, text);
        const QByteArray before("[system]\nCurrency=RUB\n");
        IniFile ini("test.ini", before);
        ini.setString("recent", "File1", text);
        // The text serves as value, key and section name in turn. An empty one is replaced by
        // "empty" where a name is needed.
        ini.setString("recent", text.isEmpty() ? "empty" : text, "value");
        ini.setString(text.isEmpty() ? "empty" : text, "Key", text);
        const QByteArray bytes = ini.bytes();
        QVERIFY2(bytes.startsWith(before), bytes.constData());
        // The three entries, two section lines and a blank line before each section.
        QCOMPARE(bytes.count('\n') - before.count('\n'), 7);
        QVERIFY(!bytes.contains('\r') && !bytes.contains('\0'));
        const IniFile back("test.ini", bytes);
        // The fallback "absent" tells a lost entry from one that was read as empty.
        QCOMPARE(back.readString("recent", "File1", "absent"), text);
        QCOMPARE(back.readString("recent", text.isEmpty() ? "empty" : text, "absent"), QString("value"));
        QCOMPARE(back.readString(text.isEmpty() ? "empty" : text, "Key", "absent"), text);
        QCOMPARE(back.readString("system", "Currency", "absent"), QString("RUB"));
        // Written again, nothing changes.
        IniFile again("test.ini", bytes);
        again.setString("recent", "File1", text);
        QCOMPARE(again.bytes(), bytes);
    }

    // Only a backslash with "x" and two hexadecimal digits, or "u" and four, reads as an
    // escape: every other text a file holds reads as it always has.
    void escapesOnReading_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("read");
        QTest::newRow("a Windows path") << QByteArray("C:\\new\\table\\Users") << QString("C:\\new\\table\\Users");
        QTest::newRow("a network path") << QByteArray("\\\\server\\share\\") << QString("\\\\server\\share\\");
        QTest::newRow("too few digits") << QByteArray("\\x4 \\u12G4 \\x") << QString("\\x4 \\u12G4 \\x");
        QTest::newRow("upper-case letters") << QByteArray("\\X41\\U0041") << QString("\\X41\\U0041");
        // An escape takes exactly two or four digits: in \x0ab the b stays a letter. The result is
        // not decoded again, so \x5Cx41 gives a backslash followed by x41, not an A.
        QTest::newRow("hexadecimal escapes") << QByteArray("a\\x0ab\\x0Dc\\u0416\\x5Cx41") << QString("a\nb\rcЖ\\x41");
        // Trimming comes before decoding: the raw outer blanks go, the escaped space and tab stay.
        QTest::newRow("blanks kept by escapes") << QByteArray(" \\x20x\\x09 ") << QString(" x\t");
    }

    void escapesOnReading()
    {
        QFETCH(QByteArray, value);
        const IniFile ini("test.ini", "[system]\nCurrency=" + value + "\n");
        QTEST(ini.readString("system", "Currency", "absent"), "read");
    }

    // The settings file is replaced whole: nothing else is left in its folder, a new file is
    // its owner's only, the mode of an old one stays, and one linked from elsewhere stays a link.
    void saveReplacesTheFileWhole()
    {
        // Qt reports the current user's rights beside the owner's, so with them left in, an
        // owner-only file would not equal the two owner flags.
        const auto mode = [](const QString &path) { return QFileInfo(path).permissions() & 0x7077; }; // without the "user" bits
        // Hidden entries are listed too, so a temporary file left behind by a save would show.
        const auto folder = [] {
            return QDir(AppDataDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        Settings = {"EUR", "English", 0};
        SaveIniSettings();
        QCOMPARE(folder(), QStringList{"dolmira.ini"});
        QCOMPARE(mode(iniPath()), QFile::ReadOwner | QFile::WriteOwner);

        // Group reading makes the mode differ from that of a new file, so the check below fails if
        // the replacement does not take over the old mode.
        QVERIFY(QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        Settings.Currency = "RUB";
        SaveIniSettings();
        QCOMPARE(folder(), QStringList{"dolmira.ini"});
        QCOMPARE(mode(iniPath()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

        QDir().mkpath(m_home.path() + "/dotfiles");
        const QString kept = m_home.path() + "/dotfiles/dolmira.ini";
        // The real file moves away and a link takes its place; the save must then reach the link's
        // target and leave no extra file beside it.
        QVERIFY(QFile::rename(iniPath(), kept));
        QVERIFY(QFile::link(kept, iniPath()));
        Settings.Currency = "BGN";
        SaveIniSettings();
        QVERIFY(QFileInfo(iniPath()).isSymLink());
        QFile file(kept);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Currency=BGN"));
        QCOMPARE(QDir(m_home.path() + "/dotfiles").entryList(QDir::Files | QDir::Hidden), QStringList{"dolmira.ini"});
    }

    void saveFailureNamesTheFile()
    {
        // A regular file where the settings folder should be: nothing can be written below it.
        QFile blocker(m_home.path() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Set directly, after init() has run, so that the path of the settings file leads through
        // a regular file.
        AppDataDir = blocker.fileName() + "/Dolmira/";
        Settings = {"EUR", "English", 0};
        try {
            SaveIniSettings();
            QFAIL("saving succeeded");
        } catch (const DolmiraError &e) {
            QCOMPARE(e.message(), "Unable to write to " + AppDataDir + "dolmira.ini");
        }
        // A failed save must not disturb the values in memory.
        QCOMPARE(Settings.Currency, QString("EUR"));
    }

    // A stored version fits when none of its first four parts is below the required one. 2.0.0.-1
    // fails on its last part although 2 is above 1, a fifth part is ignored, and missing parts
    // make it unfit.
    void versionTest_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("compatible");
        QTest::newRow("same") << "1.0.0.0" << true;
        QTest::newRow("newer") << "1.2.3.4" << true;
        QTest::newRow("major newer") << "3.0.0.0" << true;
        QTest::newRow("older") << "0.9.9.9" << false;
        QTest::newRow("five parts") << "1.0.0.0.7" << true;
        QTest::newRow("part by part, not ordered") << "2.0.0.-1" << false;
        QTest::newRow("fewer parts") << "1.0" << false;
        QTest::newRow("empty") << "" << false;
    }

    void versionTest()
    {
        QFETCH(QString, stored);
        QTEST(IsVersionCompatible(stored, RequiredFileVersion), "compatible");
    }

    void versionPartThatIsNotANumberIsAnError()
    {
        // A part that is not numeric throws, whereas an empty or short version merely gives false.
        QVERIFY_THROWS_EXCEPTION(DolmiraError, IsVersionCompatible("1.x.0.0", RequiredFileVersion));
    }

    void identifiersHaveTheRegistryForm()
    {
        const QString a = GenerateID(), b = GenerateID();
        QVERIFY(a != b);
        static const QRegularExpression form("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
        QVERIFY2(form.match(a).hasMatch(), qPrintable(a));
        // 32 digits and 4 hyphens. The pattern's $ would also match before a final line feed,
        // which the length rules out.
        QCOMPARE(a.size(), 36);
    }

    void fileVersionIsTheStampedOne()
    {
        QTemporaryDir dir;
        QFile stamped(dir.filePath("stamped.bin"));
        QVERIFY(stamped.open(QIODevice::WriteOnly));
        // The leading text holds a version without the marker, which must not be picked up; its 24
        // bytes include two NULs. The marker is split into two literals so that this program,
        // itself searched below, does not contain it whole beside 1.0.7.9.
        stamped.write(QByteArray("text says 1.0.0.0 here\0", 24) + QByteArray("DOLMIRA-FILE-") + "VERSION=1.0.7.9" + QByteArray(4, '\0'));
        stamped.close();
        QCOMPARE(GetFileVersionStr(stamped.fileName()), QString("1.0.7.9"));

        QFile plain(dir.filePath("plain.bin"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("no version here");
        plain.close();
        // A file without a stamp and a missing file both give an empty text, not an error.
        QCOMPARE(GetFileVersionStr(plain.fileName()), QString());
        QCOMPARE(GetFileVersionStr(dir.filePath("missing")), QString());

        QCOMPARE(GetFileVersionStr(QCoreApplication::applicationFilePath()), BuildVersion());
    }
};

DOLMIRA_TEST_MAIN(TestConfig)
#include "tst_config.moc"
