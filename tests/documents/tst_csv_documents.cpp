/*
 * Drives the program as a user at a shell would: each test prepares a CSV file and a fresh
 * calculation, runs the import, then judges it by exit status, standard error and the
 * calculation's contents. An accepted import is checked through SQL on the target. A refused one
 * is checked by hashing the target before and after, so the hash has to be taken between making
 * the calculation and running the import. The input comes from the program's own export, from text
 * in the data rows, or from a sheet that a real LibreOffice converts.
 */
#include "documents/documentsfixture.h"

// Spreadsheets from the command line: export and import, their choices, and a sheet saved
// by LibreOffice Calc.
class TestCsvDocuments : public QObject, private DocumentsFixture {
    Q_OBJECT

private slots:
    // Qt Test finds this slot and cleanupTestCase by name and runs them once each, before the
    // first test and after the last.
    void initTestCase() { prepare(); }

    void cleanupTestCase() { restore(); }

    // The item list out to CSV and back in from the command line; faulty files are refused
    // line by line with nothing written; bad arguments are exit status 2.
    void csvFromTheCommandLine_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QStringList>("told"); // what standard error names, line by line; empty: imported
        const QString header = "Description;Husband's valuation;Wife's valuation;Agreed valuation;Husband's wish;Wife's wish\n";
        // The empty csv makes the test export the source calculation and import the result, a full
        // round trip.
        QTest::newRow("written by the program") << QString() << QStringList();
        QTest::newRow("an amount in words") << header + "Дача;много;1;1;;\n" << QStringList{"line 2, column «Husband's valuation»"};
        QTest::newRow("two faulty lines") << header + "Дача;1;1;1;3;\n;1;1;1;;\n"
                                          << QStringList{"line 2, column «Husband's wish»", "line 3, column «Description»"};
        QTest::newRow("a quote left open") << header + "Дача;1;1;1;;\n\"Гараж;1;1;1;;\n" << QStringList{"line 3:"};
        QTest::newRow("no items") << header << QStringList{Text("sCsvNoItems")};
        // The semicolon in "150 000;00" splits one amount in two, giving seven fields under six
        // headings.
        QTest::newRow("more fields than the header")
            << header + "Дача;1;1;1;;\nШуба норковая;150 000;00;120000;;супругу;супруге\n" << QStringList{"line 3:"};
        // The unquoted semicolon shifts the rest of the row by one field, again seven instead of
        // six. The sound line after it must add no message.
        QTest::newRow("a separator inside a description")
            << header + "Дача; участок;1;1;1;;\nГараж;1;1;1;;\n" << QStringList{"line 2:"};
    }
    void csvFromTheCommandLine()
    {
        QFETCH(QString, csv);
        QFETCH(QStringList, told);
        // The descriptions hold the separator and double quotes, one wish is unset and two amounts
        // have fractions, so the round trip fails if the export quotes or rounds wrongly.
        const QString source = calculation("csv-source.dop", {{"Дача; с участком", 1, 2, 1500000.5, 1400000},
                                                              {"Гараж \"Восход\"", std::nullopt, 1, 300000, 300000, 310000.25}});
        const QString items = path(QString("items %1.csv").arg(QTest::currentDataTag()));
        if (csv.isEmpty()) {
            // The import below is not told the separator, so it has to find the semicolon from the
            // file itself.
            const Outcome exported = runDolmira({"--export-csv", source, "-o", items, "--separator", "semicolon"});
            QCOMPARE(exported.code, 0);
        } else {
            // The QFile is closed at the end of this block, which flushes the text before the
            // program reads it.
            QFile file(items);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(csv.toUtf8());
        }
        const QString target = path("csv-target.dop");
        // Every data row uses the same target name, so the previous row's calculation has to go
        // first.
        QFile::remove(target);
        testlib::makeCalculation(target);
        const QByteArray hash = testlib::fileHash(target);
        const Outcome imported = runDolmira({"--import-csv", items, target});
        // SQLite's quote() turns NULL into the text NULL; without it, one unset wish or price
        // would make the whole concatenated row NULL.
        const QString columns = "SELECT quote(Description) || quote(ToByFirstPart) || quote(ToBySecondPart) || "
                                "quote(PriceByFirstPart) || quote(PriceBySecondPart) || quote(PriceByExpert) FROM property";
        if (told.isEmpty()) {
            QCOMPARE(imported.code, 0);
            QCOMPARE(testlib::queryColumn(target, columns), testlib::queryColumn(source, columns));
            return;
        }
        QCOMPARE(imported.code, 1);
        // Only lines with the program's prefix count, so other output on standard error does not
        // upset the number of messages.
        const QStringList lines = imported.err.split(u'\n', Qt::SkipEmptyParts).filter("dolmira: ");
        // A mismatch returns from the test here, which keeps lines[i] below within bounds.
        QCOMPARE(lines.size(), told.size());
        for (qsizetype i = 0; i < told.size(); ++i)
            QVERIFY2(lines[i].contains(told[i]), qPrintable(lines[i]));
        QCOMPARE(testlib::fileHash(target), hash);
    }

    void csvArguments()
    {
        const QString file = calculation("csv-arguments.dop", {});
        for (const QStringList &bad : {QStringList{"--import-csv", path("a.csv")}, QStringList{"--export-csv", file},
                                       QStringList{"--export-csv", file, "-o", path("a.csv"), "--separator", "pipe"},
                                       QStringList{"--claim", file, "-o", path("a.docx"), "--separator", "tab"},
                                       QStringList{"--import-csv", path("a.csv"), file, "--variant", "wife"},
                                       QStringList{"--import-csv", path("a.csv"), file, "--encoding", "latin1"},
                                       QStringList{"--export-csv", file, "-o", path("a.csv"), "--encoding", "utf-8"}})
            QCOMPARE(runDolmira(bad).code, 2);
        // A well-formed command whose file cannot be read is status 1, as for a refused file; 2 is
        // kept for the arguments themselves.
        QCOMPARE(runDolmira({"--import-csv", path("missing.csv"), file}).code, 1);
    }

    // The separator and the encoding given on the command line read what the file alone does
    // not tell; a file without an end is refused at the import's bound.
    void csvChoicesFromTheCommandLine_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: /dev/zero
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("told"); // the first line on standard error; empty: imported
        QStringEncoder cp1251("windows-1251");
        const QByteArray zil = cp1251(QString("Дача «ЗИЛ»;1;2;3;1;2\n"));
        // Each line has one comma and one semicolon, so either separator gives two even columns.
        // With the semicolon given, the first description is "Дача,участок" and its valuation 1.
        const QByteArray alike = QString("Дача,участок;1\nГараж,бокс;2\n").toUtf8();
        QTest::newRow("too little Windows-1251 to tell") << zil << QStringList() << "line 1, column «Description»";
        QTest::newRow("Windows-1251 given") << zil << QStringList{"--encoding", "windows-1251"} << QString();
        // Only the first 20 characters of the message are compared; the rest may vary.
        QTest::newRow("two separators alike") << alike << QStringList() << Text("sCsvSeparatorUnclear").left(20);
        QTest::newRow("the semicolon given") << alike << QStringList{"--separator", "semicolon"} << QString();
        QTest::newRow("/dev/zero") << QByteArray() << QStringList() << Text("sCsvTooLarge").arg(CsvFileLimit / (1024 * 1024));
    }
    void csvChoicesFromTheCommandLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, options);
        QFETCH(QString, told);
        QString items = "/dev/zero";
        // The "/dev/zero" row skips this block, so its tag, which has slashes, never becomes part
        // of a file name.
        if (!bytes.isEmpty()) {
            items = path(QString("choices %1.csv").arg(QTest::currentDataTag()));
            QFile file(items);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const QString target = path("csv-choices.dop");
        QFile::remove(target);
        testlib::makeCalculation(target);
        const QByteArray hash = testlib::fileHash(target);
        const Outcome imported = runDolmira(QStringList{"--import-csv", items, target} + options);
        if (told.isEmpty()) {
            QCOMPARE(imported.code, 0);
            QVERIFY(!testlib::queryColumn(target, "SELECT Description FROM property").isEmpty());
            return;
        }
        QCOMPARE(imported.code, 1);
        QVERIFY2(imported.err.section(u'\n', 0, 0).contains(told), qPrintable(imported.err));
        QCOMPARE(testlib::fileHash(target), hash);
    }

    // A sheet saved as CSV by LibreOffice Calc under ru_RU, as a Russian user saves it (UTF-8
    // with commas, Windows-1251 with semicolons), is read back: numbers with a decimal comma,
    // a description holding the separator, the wishes as words and as codes.
    void csvSavedByCalc_data()
    {
        QTest::addColumn<QString>("options");
        // Calc's filter options begin with the character codes of the field separator (44 a comma,
        // 59 a semicolon) and of the text delimiter (34, a double quote), then the number of the
        // character set.
        QTest::newRow("UTF-8, commas") << "44,34,76";
        QTest::newRow("Windows-1251, semicolons") << "59,34,34";
    }
    void csvSavedByCalc()
    {
        QFETCH(QString, options);
        // The text goes into the XML unescaped, so it must not hold & or <.
        const auto cell = [](const QString &text) {
            return QString("<table:table-cell office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>").arg(text);
        };
        const auto number = [](double value) {
            // With the default six significant digits 1500000.5 would be written as 1.5e+06;
            // fifteen keep the fraction.
            return QString("<table:table-cell office:value-type=\"float\" office:value=\"%1\"/>").arg(value, 0, 'g', 15);
        };
        const QString header = cell("Наименование") + cell("Оценка супруга") + cell("Оценка супруги") +
                               cell("Согласованная оценка") + cell("Желание супруга") + cell("Желание супруги");
        // The wishes mix words and codes: "супругу" must come back as 1, "супруге" and the number
        // 2 as 2, and an empty cell as NULL.
        const QString rows[] = {header,
                                cell("Дача, участок") + number(1500000.5) + number(1400000) + "<table:table-cell/>" +
                                    cell("супругу") + number(2),
                                cell("Автомобиль «Лада»") + number(800000.25) + number(790000) + number(795000.75) +
                                    "<table:table-cell/>" + cell("супруге")};
        QString body;
        for (const QString &row : rows)
            body += "<table:table-row>" + row + "</table:table-row>";
        const QString sheet = path("sheet.fods");
        QFile fods(sheet);
        QVERIFY(fods.open(QIODevice::WriteOnly));
        fods.write(("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
                    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\" "
                    "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"><office:body><office:spreadsheet>"
                    "<table:table table:name=\"Лист1\">" + body + "</table:table></office:spreadsheet></office:body></office:document>")
                       .toUtf8());
        // Closing flushes the sheet to disk before Calc opens it.
        fods.close();

        // Calc of its own: a throw-away profile, its own process group, ended by its id.
        QTemporaryDir profile, out;
        QProcess calc;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", "ru_RU.UTF-8");
        environment.insert("LANG", "ru_RU.UTF-8");
        calc.setProcessEnvironment(environment);
        // Runs in the child before soffice starts: the new group takes the child's own process id,
        // so one signal to that id negated also reaches the processes soffice starts.
        calc.setChildProcessModifier([] { ::setpgid(0, 0); });
        // Declared after calc and the two directories, the guard runs before they are destroyed,
        // also when a failed check returns early.
        const auto end = qScopeGuard([&calc] {
            // processId() is 0 once the process has ended, and kill(0) would strike the test's own
            // process group.
            if (calc.state() != QProcess::NotRunning) {
                ::kill(-qint64(calc.processId()), SIGKILL);
                calc.waitForFinished();
            }
        });
        // A separate profile keeps this run from being handed to an office already open on the
        // desktop.
        calc.start("soffice", {"--headless", "--norestore", "-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(),
                               "--convert-to", "csv:Text - txt - csv (StarCalc):" + options, "--outdir", out.path(), sheet});
        // Three minutes instead of QProcess's default 30 seconds, as a new profile is set up on
        // this start.
        QVERIFY(calc.waitForFinished(180000));
        // soffice names its output after the input: sheet.fods becomes sheet.csv.
        const QString csv = out.filePath("sheet.csv");
        QVERIFY2(QFileInfo::exists(csv), calc.readAllStandardError().constData());

        const QString target = path("from-calc.dop");
        QFile::remove(target);
        testlib::makeCalculation(target);
        const Outcome imported = runDolmira({"--import-csv", csv, target});
        QVERIFY2(imported.code == 0, qPrintable(imported.err));
        // quote() writes a real number with its point, so 1400000 is expected as 1400000.0, while
        // the wishes are integers and stay 1 and 2.
        QCOMPARE(testlib::queryColumn(target, "SELECT quote(Description) || '|' || quote(PriceByFirstPart) || '|' || "
                                              "quote(PriceBySecondPart) || '|' || quote(PriceByExpert) || '|' || "
                                              "quote(ToByFirstPart) || '|' || quote(ToBySecondPart) FROM property"),
                 (QStringList{"'Дача, участок'|1500000.5|1400000.0|NULL|1|2",
                              "'Автомобиль «Лада»'|800000.25|790000.0|795000.75|NULL|2"}));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
DOLMIRA_TEST_MAIN(TestCsvDocuments)
#include "tst_csv_documents.moc"
