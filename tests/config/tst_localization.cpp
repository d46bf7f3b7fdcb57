/*
 * Checks how interface texts are looked up, parsed from language files and switched at run time.
 * Most cases write a small file into a temporary folder, read it back through ReadLanguageFile and
 * compare the sections and texts found. The registry is one shared instance holding the built-in
 * texts; a TLocalizer lays the section of the chosen locale over them and listeners are told of
 * each switch. Since the registry outlives a single test, a test that adds a listener or activates
 * a language has to undo it. The last test holds the shipped language files against the registry's
 * list of names.
 */
#include "config/uErrors.h"
#include "config/uLocalization.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

enum class Encoding { Utf16, Cp1251, Cp1252 };

// Returns the bytes a file in the given encoding would hold. The code pages are found by name, so
// the cases that use them need a Qt build that knows those names.
QByteArray encode(const QString &text, Encoding encoding)
{
    switch (encoding) {
    // QStringEncoder writes no byte order mark unless asked to, so the little-endian mark is put
    // in front by hand.
    case Encoding::Utf16: return QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    case Encoding::Cp1251: return QStringEncoder("windows-1251").encode(text);
    case Encoding::Cp1252: return QStringEncoder("windows-1252").encode(text);
    }
    return {};
}

// Records how often the registry told it about a new translation.
struct CountingListener : TranslationListener {
    void TranslationChanged() override { ++count; }
    int count = 0;
};

} // namespace

// Lets an Encoding travel through a test data column. The macro specialises a global Qt template,
// so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Encoding)

class TestLocalization : public QObject {
    Q_OBJECT

private:
    // Shared by all tests of the class and deleted with the test object; a file written under a
    // name used before replaces the earlier one.
    QTemporaryDir m_dir;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(m_dir.filePath(name));
        // QVERIFY cannot be used here, because on failure it returns without a value; qFatal ends
        // the run instead.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(name));
        f.write(bytes);
        // The file is flushed and closed when f goes out of scope, so the caller can read it by
        // the returned path at once.
        return f.fileName();
    }

private slots:
    // The sixty texts every language file has come first, in their order; the program's own
    // follow them.
    void registryHoldsTheSixtyTexts()
    {
        const auto &registry = InterfaceTextRegistry::instance();
        // More than sixty, not exactly sixty: index 59 below is the last of the common texts, and
        // at least one of the program's own must follow.
        QVERIFY(registry.names().size() > 60);
        QCOMPARE(registry.names().first(), QString("sAppName"));
        QCOMPARE(registry.names().at(59), QString("sCompanyName"));
        QCOMPARE(GetInterfaceText("sLblFirstPart"), QString("Husbund:"));
        QCOMPARE(GetInterfaceText("SLBLFIRSTPART"), QString("Husbund:"));
        QCOMPARE(GetInterfaceText("sRgPriceExpert"), QString("по согласованной цене"));
        QCOMPARE(GetInterfaceText("sCompanyName"), QString("Orvatek"));
    }

    void readsLanguageFiles_data()
    {
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("lcid");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QString ru = "[1049]\r\nsMiFile=\"Файл\"\r\n";
        QTest::newRow("utf-16 russian") << Encoding::Utf16 << ru << 1049 << "smifile" << "Файл";
        // The same text in 8 bits carries no mark of its encoding; the section number 1049 has to
        // lead to windows-1251.
        QTest::newRow("cp1251 russian") << Encoding::Cp1251 << ru << 1049 << "smifile" << "Файл";
        QTest::newRow("cp1251 bulgarian") << Encoding::Cp1251 << "[1026]\nsMiExit=\"Изход\"\n" << 1026 << "smiexit"
                                          << "Изход";
        QTest::newRow("cp1252 english") << Encoding::Cp1252 << "[1033]\nsMiFile=\"Café\"\n" << 1033 << "smifile"
                                        << "Café";
        // In the file this is a blank, a backslash and an n. The blank before the backslash is
        // swallowed with it, the one after stays: "two \n words" becomes "two", CR LF, " words".
        QTest::newRow("blank backslash n is a line break")
            << Encoding::Cp1252 << "[1033]\nsMiFile=\"two \\n words\"\n" << 1033 << "smifile" << "two\r\n words";
        QTest::newRow("upper-case N too")
            << Encoding::Cp1252 << "[1033]\nsMiFile=\"a \\N b\"\n" << 1033 << "smifile" << "a\r\n b";
        QTest::newRow("double backslash n stays backslash n")
            << Encoding::Cp1252 << "[1033]\nsMiFile=\"a\\\\nb\"\n" << 1033 << "smifile" << "a\\nb";
        // The first and last characters are dropped without a look at whether they are quotes, so
        // File becomes "il".
        QTest::newRow("unquoted value loses its ends")
            << Encoding::Cp1252 << "[1033]\nsMiFile=File\n" << 1033 << "smifile" << "il";
        // The name ends at the first equals sign; the one inside the quotes belongs to the value.
        QTest::newRow("blanks around key and value")
            << Encoding::Cp1252 << "  [ 1033 ]  \n   sMiFile   =   \"x = y\"   \n" << 1033 << "smifile" << "x = y";
        QTest::newRow("first duplicate wins")
            << Encoding::Cp1252 << "[1033]\nsMiFile=\"one\"\nSMIFILE=\"two\"\n" << 1033 << "smifile" << "one";
        QTest::newRow("comments and lines before sections ignored")
            << Encoding::Cp1252 << "sMiFile=\"early\"\n[1033]\n; sMiFile=\"comment\"\nsMiFile=\"late\"\n" << 1033
            << "smifile" << "late";
        QTest::newRow("a name in any letter case")
            << Encoding::Cp1252 << "[1033]\nsMiFile=\"File\"\n" << 1033 << "SMIfile" << "File";
        QTest::newRow("a name beyond ASCII, in any letter case")
            << Encoding::Utf16 << "[1049]\nКлюч=\"значение\"\n" << 1049 << "кЛЮЧ" << "значение";
        // The blanks must go before the ends are cut off. Otherwise the two no-break spaces would
        // be taken as the ends and the quotes would stay in the text.
        QTest::newRow("an 8-bit no-break space trimmed as a blank")
            << Encoding::Cp1252 << QStringLiteral("[1033]\nsMiFile=\u00A0\"x\"\u00A0\n") << 1033 << "smifile" << "x";
        QTest::newRow("an 8-bit no-break space after a name")
            << Encoding::Cp1252 << QStringLiteral("[1033]\nsMiFile\u00A0= \"x\"\n") << 1033 << "smifile" << "x";
        // Both names are the same word in different letter case, so folding only ASCII letters
        // would keep them as two entries and miss the key asked for.
        QTest::newRow("an 8-bit name beyond ASCII: any letter case, the first wins")
            << Encoding::Cp1251 << "[1049]\nКлюч=\"x\"\nКЛЮЧ=\"y\"\n" << 1049 << "кЛЮЧ" << "x";
        // Far more entries than a file's size suggests, so that the table of names grows.
        QString many = QStringLiteral("[1033]\n");
        // One arg call fills both places of %1, giving k0="v0" up to k299="v299".
        for (int i = 0; i < 300; ++i)
            many += QStringLiteral("k%1=\"v%1\"\n").arg(i);
        QTest::newRow("many short entries, the first") << Encoding::Cp1252 << many << 1033 << "k0" << "v0";
        QTest::newRow("many short entries, the last") << Encoding::Utf16 << many << 1033 << "K299" << "v299";
        // This one named section is passed over, while another name that is not a number is an
        // error, as badFilesFailWithAMessage checks.
        QTest::newRow("custom resource strings skipped")
            << Encoding::Utf16 << "[Custom Resource Strings]\nsMiFile=\"no\"\n[1049]\nsMiFile=\"да\"\n" << 1049
            << "smifile" << "да";
    }

    void readsLanguageFiles()
    {
        QFETCH(Encoding, encoding);
        QFETCH(QString, content);
        QFETCH(int, lcid);
        QFETCH(QString, key);
        const QList<LanguageSection> languages = ReadLanguageFile(writeFile("case.lng", encode(content, encoding)));
        // Stops the test here when no section was read, before index 0 is used.
        QCOMPARE(languages.size(), 1);
        QCOMPARE(languages[0].lcid, lcid);
        QTEST(languages[0].texts.value(key), "expected");
    }

    void bytesOverTheCallersMemoryAreCopied()
    {
        // The texts are read from the file's bytes when asked for, after the caller's buffer
        // has gone.
        QByteArray buffer("[1033]\nsMiFile=\"File\"\n");
        // fromRawData makes no copy, so the array handed over points straight into buffer. Filling
        // buffer afterwards overwrites those bytes in place, and a parser that kept the pointer
        // would no longer find "File".
        const QList<LanguageSection> languages =
            ParseLanguageFile(QByteArray::fromRawData(buffer.constData(), buffer.size()), "raw.lng");
        buffer.fill('x');
        QCOMPARE(languages[0].texts.value("smifile"), QString("File"));
    }

    void anEmptyTextIsThereAndNotMissing()
    {
        const QList<LanguageSection> languages = ReadLanguageFile(writeFile("empty.lng", "[1033]\nsMiFile=\"\"\n"));
        // QString's comparison treats null and empty as equal, so this checks that the optional
        // holds a value, not which kind of empty string it is.
        QCOMPARE(languages[0].texts.text("smifile"), std::optional<QString>(QString()));
        QCOMPARE(languages[0].texts.text("smiexit"), std::nullopt);
    }

    void eachSectionDecodesInItsOwnCodePage()
    {
        // One 8-bit file: the same byte 0xE9 is "é" in the English section and "й" in the Russian one.
        const QString file = writeFile("mixed.lng", "[1033]\nsMiFile=\"\xE9\"\n[1049]\nsMiFile=\"\xE9\"\n");
        const QList<LanguageSection> languages = ReadLanguageFile(file);
        QCOMPARE(languages.size(), 2);
        QCOMPARE(languages[0].texts.value("smifile"), QString("é"));
        QCOMPARE(languages[1].texts.value("smifile"), QString("й"));
    }

    void badFilesFailWithAMessage()
    {
        QVERIFY_THROWS_EXCEPTION(DolmiraError, ReadLanguageFile(m_dir.filePath("missing.lng")));
        const QString bad = writeFile("bad.lng", "[1033]\nsMiFile=\"x\"\n[Russian]\nsMiFile=\"y\"\n");
        // Caught by hand because the message matters too: it must name the offending section. The
        // valid [1033] section before it does not save the file.
        try {
            ReadLanguageFile(bad);
            QFAIL("read a file with a section that is not a number");
        } catch (const DolmiraError &e) {
            QVERIFY2(e.message().contains("Russian"), qPrintable(e.message()));
        }
    }

    void localizerActivatesTheSectionOfTheLocale()
    {
        const QString file = writeFile(
            "two.lng", encode("[1033]\nsMiFile=\"File EN\"\n[1049]\nsMiExit=\"Выход RU\"\nsNoSuchName=\"x\"\n",
                              Encoding::Utf16));
        CountingListener listener;
        InterfaceTextRegistry::instance().addListener(&listener);
        // Were it kept twice, the first switch below would count 2 instead of 1.
        InterfaceTextRegistry::instance().addListener(&listener); // added once only
        TLocalizer localizer;
        localizer.LoadFromFile(file);
        QVERIFY(localizer.Active());
        // Loading makes the localizer active but picks no section yet, so nobody is told of a
        // change.
        QCOMPARE(listener.count, 0);
        localizer.SetLocale(1049);
        QCOMPARE(listener.count, 1);
        QCOMPARE(GetInterfaceText("sMiExit"), QString("Выход RU"));
        // The fallback is the built-in text, not the "File EN" that the 1033 section of the same
        // file holds.
        QCOMPARE(GetInterfaceText("sMiFile"), QString("File")); // not in 1049: built-in
        // A name only the file knows does not enter the registry; asking for it gives an empty
        // string.
        QCOMPARE(GetInterfaceText("sNoSuchName"), QString());

        localizer.SetLocale(1026); // no such section: no language
        QCOMPARE(listener.count, 2);
        QCOMPARE(GetInterfaceText("sMiExit"), QString("Exit"));

        localizer.SetLocale(1033);
        QCOMPARE(GetInterfaceText("sMiFile"), QString("File EN"));
        localizer.SetActive(false);
        // One call each for 1049, 1026 and 1033, and the fourth for switching the localizer off.
        QCOMPARE(listener.count, 4);
        QCOMPARE(GetInterfaceText("sMiFile"), QString("File"));
        // The listener lives on this function's stack and the registry does not, so it must be
        // taken out before the function returns.
        InterfaceTextRegistry::instance().removeListener(&listener);
    }

    void shippedLanguageFilesTranslateEveryText_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("lcid");
        QTest::addColumn<QString>("fileMenu");
        QTest::newRow("English") << "English.lng" << 1033 << "File";
        QTest::newRow("Russian") << "Русский.lng" << 1049 << "Файл";
        QTest::newRow("Bulgarian") << "Български.lng" << 1026 << "Файл";
    }

    void shippedLanguageFilesTranslateEveryText()
    {
        QFETCH(QString, file);
        QFETCH(int, lcid);
        // Read from the source tree through a path fixed at build time, not from an installed
        // copy.
        const QList<LanguageSection> languages =
            ReadLanguageFile(QStringLiteral(DOLMIRA_SOURCE_DIR "/resources/lang/") + file);
        QCOMPARE(languages.size(), 1);
        QCOMPARE(languages[0].lcid, lcid);
        const auto &texts = languages[0].texts;
        for (const QString &name : InterfaceTextRegistry::instance().names())
            QVERIFY2(!texts.value(name.toLower()).trimmed().isEmpty(), qPrintable(name));
        // Every registered name was found above, so equal counts mean the file has no text the
        // program does not know.
        QCOMPARE(texts.size(), InterfaceTextRegistry::instance().names().size());
        QTEST(texts.value("smifile"), "fileMenu");
    }
};

DOLMIRA_TEST_MAIN(TestLocalization)
#include "tst_localization.moc"
