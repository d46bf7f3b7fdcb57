/*
 * Exercises the declension of full names twice over: against a stub library that the tests script
 * and question, and against the real one at the default path. A stub test points
 * SetPadegLibraryPath at the stub, sets the answer through Stub, calls DeclineFullName and then
 * reads back what arrived. The library path and the stub's settings live outside the test object,
 * so they outlast a test function unless reset. The remaining tests run the command-line tool,
 * measure accuracy over a table of names and call the library's export directly.
 */
#include "config/uErrors.h"
#include "documents/uPadeg.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>

#include <dlfcn.h>

// Lets NameSex travel in a QVariant, which the data columns below and their QFETCH depend on.
Q_DECLARE_METATYPE(NameSex)

namespace {

// The stub library's own controls, reached through a handle of the same file.
struct Stub {
    Stub()
    {
        // Opening a file that is already loaded yields the same image with one more reference, so
        // what is set through this handle is what DeclineFullName meets in the stub.
        handle = dlopen(STUB_PADEG, RTLD_NOW);
        configure = reinterpret_cast<decltype(configure)>(dlsym(handle, "StubConfigure"));
        lastCall = reinterpret_cast<decltype(lastCall)>(dlsym(handle, "StubLastCall"));
        needs = reinterpret_cast<decltype(needs)>(dlsym(handle, "StubNeeds"));
        lastSex = reinterpret_cast<decltype(lastSex)>(dlsym(handle, "StubLastSex"));
    }
    ~Stub() { dlclose(handle); }
    // A negative length reports the encoded size, one byte per letter in Windows-1251. An explicit
    // length can contradict the text, which shows which of the two the caller goes by.
    void answer(int code, const QString &text = {}, int length = -1)
    {
        const QByteArray bytes = QStringEncoder("windows-1251").encode(text);
        // The pointer is good only until this function returns, while the text is needed by later
        // calls, so the stub has to keep a copy.
        configure(code, bytes.constData(), length < 0 ? int(bytes.size()) : length);
    }
    struct Call {
        QString name;
        int padeg, capacity, count;
    };
    Call last() const
    {
        const char *name = nullptr;
        int padeg = 0, capacity = 0, count = 0;
        lastCall(&name, &padeg, &capacity, &count);
        return {QStringDecoder("windows-1251").decode(QByteArray(name)), padeg, capacity, count};
    }

    void *handle;
    void (*configure)(int, const char *, int);
    void (*lastCall)(const char **, int *, int *, int *);
    void (*needs)(int);
    int (*lastSex)();
};

} // namespace

class TestPadeg : public QObject {
    Q_OBJECT

private slots:
    // An empty path brings back the default one. The tests of the real library set no path
    // themselves and depend on this having run after a stub test.
    void cleanup() { SetPadegLibraryPath(QString()); }

    void resultCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("bad case") << -1 << "Недопустимое значение падежа";
        QTest::newRow("bad gender") << -2 << "Недопустимое значение рода";
        QTest::newRow("buffer") << -3 << "Размер буфера недостаточен для размещения результата преобразования ФИО";
        QTest::newRow("unknown") << -5 << "Неизвестный код ошибки: -5";
        QTest::newRow("positive") << 7 << "Неизвестный код ошибки: 7";
    }

    void resultCodes()
    {
        QFETCH(int, code);
        SetPadegLibraryPath(STUB_PADEG);
        Stub stub;
        stub.answer(code, "ignored");
        // The count may already include calls from earlier rows and tests, so only the difference
        // from this value means anything.
        const int before = stub.last().count;
        try {
            DeclineFullName("Иванов Иван Иванови", 5); // 19 characters
            QFAIL("no error raised");
        } catch (const DolmiraError &e) {
            QTEST(e.message(), "message");
        }
        // This covers -3 as well: the buffer error alone brings no second call. The retry test
        // below gets one by having the stub name a capacity through needs().
        QCOMPARE(stub.last().count, before + 1); // no retry
        // The first capacity is the length of the name plus 10, here 19 + 10.
        QCOMPARE(stub.last().capacity, 29);
    }

    void passesNameCaseAndCapacityAndReadsTheReportedLength()
    {
        SetPadegLibraryPath(STUB_PADEG);
        Stub stub;
        // The text has 26 letters but the reported length is 8, so only "Ивановым" may come back.
        stub.answer(0, "Ивановым Иваном Ивановичем", 8);
        QCOMPARE(DeclineFullName("Иванов Иван Иванович", 5), QString("Ивановым"));
        const Stub::Call call = stub.last();
        QCOMPARE(call.name, QString("Иванов Иван Иванович"));
        QCOMPARE(call.padeg, 5);
        QCOMPARE(call.capacity, 30);

        // An empty name is still handed to the library, with a capacity of 0 + 10.
        stub.answer(0, "", 0);
        QCOMPARE(DeclineFullName("", 5), QString());
        QCOMPARE(stub.last().capacity, 10);
        QCOMPARE(stub.last().name, QString());

        stub.answer(0, "Ёлкин", -1);
        QCOMPARE(DeclineFullName("Ёлкин", 42), QString("Ёлкин"));
        QCOMPARE(stub.last().padeg, 42); // passed on unchanged
    }

    // The library reads Windows-1251: a name with a letter outside it is not handed over
    // (it would arrive with "?" in it) but returned as typed.
    void nameOutsideTheLibrarysLettersIsReturnedAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("declined");
        QTest::newRow("Kazakh Ә") << "Әлиева Айгүль Серікқызы" << false;
        QTest::newRow("Tatar Ү") << "Гайнуллин Үзәк" << false;
        QTest::newRow("German ü") << "Müller Hans" << false;
        QTest::newRow("Turkish ç") << "Çelik Ayşe" << false;
        // A question mark that was typed must not be taken for the one that replaces a letter the
        // encoding lacks.
        QTest::newRow("Russian, with Ё and a question mark") << "Ёлкин Пётр?" << true;
        QTest::newRow("Latin letters of Windows-1251") << "Smith John" << true;
    }

    void nameOutsideTheLibrarysLettersIsReturnedAsTyped()
    {
        QFETCH(QString, name);
        QFETCH(bool, declined);
        SetPadegLibraryPath(STUB_PADEG);
        Stub stub;
        stub.answer(0, "Склонено");
        const int before = stub.last().count;
        QCOMPARE(DeclineFullName(name, 5), declined ? QString("Склонено") : name);
        // The count tells a name that was never handed over from one that the library returned
        // unchanged.
        QCOMPARE(stub.last().count, before + (declined ? 1 : 0));
    }

    // A result longer than the first capacity: the library names the capacity it needs, and
    // the call is made once more with it.
    void retriesWithTheCapacityTheLibraryAsksFor()
    {
        SetPadegLibraryPath(STUB_PADEG);
        Stub stub;
        stub.answer(0, "Ивановым-Петровым-Сидоровым Иваном-Павлом Сергеевичем");
        stub.needs(80);
        const int before = stub.last().count;
        // The name has 42 characters, so the first call offers 52, one short of the 53 in the
        // declined form. The stub asks for 80, and that exact figure must come back as the second
        // capacity.
        const QString got = DeclineFullName("Иванов-Петров-Сидоров Иван-Павел Сергеевич", 5);
        // Reset before the comparisons, because a failed QCOMPARE leaves the function and the
        // setting would reach later tests.
        stub.needs(0);
        QCOMPARE(got, QString("Ивановым-Петровым-Сидоровым Иваном-Павлом Сергеевичем"));
        QCOMPARE(stub.last().count, before + 2);
        QCOMPARE(stub.last().capacity, 80);
    }

    // A capacity no name needs is not believed: the error, after one call.
    void aCapacityNoNameNeedsIsAnError()
    {
        SetPadegLibraryPath(STUB_PADEG);
        Stub stub;
        stub.answer(0, "ignored");
        stub.needs(1 << 24);
        const int before = stub.last().count;
        QVERIFY_THROWS_EXCEPTION(DolmiraError, DeclineFullName("Иванов", 5));
        stub.needs(0);
        QCOMPARE(stub.last().count, before + 1);
    }

    void passesTheSexWhereItIsKnown_data()
    {
        QTest::addColumn<NameSex>("sex");
        QTest::addColumn<int>("passed"); // -9: the export without a sex was called
        QTest::newRow("from the name") << NameSex::FromName << -9;
        QTest::newRow("a man") << NameSex::Male << 1;
        QTest::newRow("a woman") << NameSex::Female << 0;
    }

    void passesTheSexWhereItIsKnown()
    {
        QFETCH(NameSex, sex);
        SetPadegLibraryPath(STUB_PADEG);
        Stub stub;
        stub.answer(0, "Дюпоном");
        QCOMPARE(DeclineFullName("Дюпон Мишель", 5, sex), QString("Дюпоном"));
        QTEST(stub.lastSex(), "passed");
    }

    // The real library with the sex of the party's role: a foreign man's name that its
    // endings would give a woman, and a long compound name that outgrows the first capacity.
    void realLibraryDeclinesByTheSexGiven_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("padeg");
        QTest::addColumn<NameSex>("sex");
        QTest::addColumn<QString>("declined");
        QTest::newRow("Мишель, a man, genitive") << "Дюпон Мишель" << 2 << NameSex::Male << "Дюпона Мишеля";
        QTest::newRow("Мишель, a man, dative") << "Дюпон Мишель" << 3 << NameSex::Male << "Дюпону Мишелю";
        QTest::newRow("Мишель, a man, instrumental") << "Дюпон Мишель" << 5 << NameSex::Male << "Дюпоном Мишелем";
        // The name and the case are those of the first row, so the sex alone accounts for the
        // different endings.
        QTest::newRow("Мишель, a woman, genitive") << "Дюпон Мишель" << 2 << NameSex::Female << "Дюпон Мишели";
        // 42 characters become 53, more than the 42 + 10 first offered, so the real library needs
        // the second call too.
        QTest::newRow("compound, instrumental")
            << "Иванов-Петров-Сидоров Иван-Павел Сергеевич" << 5 << NameSex::Male
            << "Ивановым-Петровым-Сидоровым Иваном-Павлом Сергеевичем";
    }

    void realLibraryDeclinesByTheSexGiven()
    {
        QFETCH(QString, name);
        QFETCH(int, padeg);
        QFETCH(NameSex, sex);
        QTEST(DeclineFullName(name, padeg, sex), "declined");
    }

    // The tool prints what the program writes: a name outside Windows-1251 as typed.
    void toolPrintsWhatTheProgramWrites_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("printed");
        QTest::newRow("Kazakh") << "Әлиева Айгүль" << "Әлиева Айгүль";
        QTest::newRow("Russian") << "Иванов Иван Иванович" << "Ивановым Иваном Ивановичем";
    }

    void toolPrintsWhatTheProgramWrites()
    {
        QFETCH(QString, name);
        QProcess tool;
        tool.start(PADEG_DECLINE, {name, "5"});
        QVERIFY(tool.waitForFinished());
        // A name returned as typed is a success for the tool as well, not a failure.
        QCOMPARE(tool.exitCode(), 0);
        QTEST(QString::fromUtf8(tool.readAllStandardOutput()).trimmed(), "printed");
    }

    void missingExportIsAnError()
    {
        // This library loads but lacks the export, so the error must name the function rather than
        // abort silently as for a missing file.
        SetPadegLibraryPath(STUB_NOEXPORT);
        try {
            DeclineFullName("Иванов", 5);
            QFAIL("no error raised");
        } catch (const DolmiraError &e) {
            QCOMPARE(e.message(), QString("Функция 'GetFIOPadegFSAS' в библиотеке PADEG.DLL не найдена"));
        }
    }

    void missingLibraryAbortsSilentlyAndIsTriedAgain()
    {
        const QString path = QDir::temp().filePath("dolmira-padeg-later.so");
        // A copy left by an interrupted run would make the first call succeed.
        QFile::remove(path);
        SetPadegLibraryPath(path);
        QVERIFY_THROWS_EXCEPTION(SilentAbort, DeclineFullName("Иванов", 5));
        // The copy is a separate file, so the loader gives it a state of its own, without the
        // answers scripted in other tests. The path is not set again: the earlier failure must not
        // be remembered.
        QVERIFY(QFile::copy(STUB_PADEG, path));
        // Loaded now; a fresh stub answers success with an empty text.
        QCOMPARE(DeclineFullName("Иванов", 5), QString());
        QFile::remove(path);
    }

    void defaultPathIsTheApplicationsLibraryFolder()
    {
        // For a program in /opt/x/bin this gives /opt/x/lib/dolmira/libpadeg.so, with the ".."
        // folded away.
        QCOMPARE(PadegLibraryPath(), QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../lib/dolmira/libpadeg.so"));
    }

    void realLibraryDeclinesRealNames()
    {
        QFile file(DOLMIRA_SOURCE_DIR "/tests/documents/names.tsv");
        QVERIFY(file.open(QIODevice::ReadOnly));
        int total = 0, exact = 0;
        QStringList failures;
        for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QStringList f = line.split('\t');
            // A line holds the name, the case number and the expected form. A malformed one ends
            // the test here, before f[2] is read.
            QCOMPARE(f.size(), 3);
            const QString got = DeclineFullName(f[0], f[1].toInt());
            ++total;
            if (got == f[2])
                ++exact;
            else
                failures << QStringLiteral("%1 (%2): %3, expected %4").arg(f[0], f[1], got, f[2]);
        }
        // Without any names this is 0 / 0, not a number, but the check of total below then fails
        // first.
        const double share = double(exact) / total;
        qInfo("declension: %d of %d exact (%.1f%%)", exact, total, 100 * share);
        for (const QString &failure : failures)
            qInfo("  %s", qPrintable(failure));
        QVERIFY(total >= 400);
        // With 400 names the limit lets two differ: 398 / 400 is exactly 0.995.
        QVERIFY2(share >= 0.995, qPrintable(failures.join('\n')));
    }

    void realLibraryHonoursTheBufferContract()
    {
        // Called directly: a result longer than the capacity writes nothing beyond it.
        void *lib = dlopen(qPrintable(PadegLibraryPath()), RTLD_NOW);
        QVERIFY(lib);
        auto decline = reinterpret_cast<int (*)(const char *, int, char *, int *)>(dlsym(lib, "GetFIOPadegFSAS"));
        QVERIFY(decline);
        const QByteArray name = QStringEncoder("windows-1251").encode(QString("Иванов Иван Иванович"));
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        // The argument carries the capacity in and the length of the result out. The declined form
        // needs 26, so 20 must be refused.
        int length = 20;
        QCOMPARE(decline(name.constData(), 5, buffer, &length), -3);
        QCOMPARE(QByteArray(buffer, sizeof buffer), QByteArray(64, '#'));
        // Set anew because the refused call may have changed it. The next two calls use cases just
        // outside 1 to 6 and must leave enough capacity for the valid call after them.
        length = 30;
        QCOMPARE(decline(name.constData(), 0, buffer, &length), -1);
        QCOMPARE(decline(name.constData(), 7, buffer, &length), -1);
        QCOMPARE(decline(name.constData(), 5, buffer, &length), 0);
        QCOMPARE(length, 26);
        QCOMPARE(QStringDecoder("windows-1251").decode(QByteArray(buffer, length)), QString("Ивановым Иваном Ивановичем"));
        // The terminating zero follows the text but is not counted in the reported length.
        QCOMPARE(buffer[26], '\0');
        // An empty name fits a capacity of 0, with no buffer at all.
        length = 0;
        QCOMPARE(decline("", 5, nullptr, &length), 0);
        QCOMPARE(length, 0);
        dlclose(lib);
    }
};

DOLMIRA_TEST_MAIN(TestPadeg)
#include "tst_padeg.moc"
