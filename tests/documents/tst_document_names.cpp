/*
 * Checks the names given to generated documents and to the report's PDF. DocumentName is tested
 * directly against fixed inputs. The Word export and the report preview are then run to see that
 * its result becomes a real path, with a number added when that path is taken. The set-up points
 * the Word engine at a temporary folder and at an opener that records paths in m_shown, which the
 * export tests read back. The interface language is global and outlasts a test, so tests that
 * depend on it choose it first.
 */
#include "config/uConfig.h"
#include "config/uLocalization.h"
#include "dialogs/frmReportPreview.h"
#include "dialogs/uDialogFactory.h"
#include "documents/uDivisionExport.h"
#include "documents/uDivisionReport.h"
#include "documents/uDocumentOutput.h"
#include "office/uWordEngine.h"
#include "testlib/office.h"
#include "testlib/stubprompts.h"
#include "testlib/testmain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <algorithm>
#include <numeric>

// Lets Qt Test carry the enum in a QVariant, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(DocumentKind)

// Documents are named by what they are and whose case, in the interface language, and the
// name never costs the user a file.
class TestDocumentNames : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    TLocalizer m_localizer;
    QString m_oldCurrent;
    // Paths handed to the engine's opener, oldest first, so last() is the document just exported.
    QStringList m_shown;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    void useLanguage(const QString &language)
    {
        Settings.Language = language;
        ApplyLanguageSetting(m_localizer);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The working folder belongs to the whole process, so the old one is kept for
        // cleanupTestCase to restore.
        m_oldCurrent = QDir::currentPath();
        QDir::setCurrent(DOLMIRA_SOURCE_DIR "/resources");
        InitConfig(); // the languages' locales
        WordEngine::Register();
        WordEngine::setOutputFolder(path("shown"));
        // Takes the place of a viewer: the path is recorded and true is returned. The lambda holds
        // this, so it is usable only while the test object lives.
        WordEngine::setOpener([this](const QString &file) {
            m_shown << file;
            return true;
        });
    }
    void cleanupTestCase()
    {
        m_localizer.SetActive(false);
        QDir::setCurrent(m_oldCurrent);
    }

    // names() runs once per row. The values streamed into a row must follow the order and types of
    // the columns added here.
    void names_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("husband");
        QTest::addColumn<QString>("wife");
        QTest::addColumn<QString>("name");
        // The first word of each full name is used, husband before wife, followed by the date in
        // ISO form.
        QTest::newRow("claim, both names") << "Русский" << DocumentKind::Claim << "Кузнецов Иван Петрович"
                                           << "Кузнецова Анна Сергеевна"
                                           << "Исковое заявление — Кузнецов, Кузнецова — 2026-12-15";
        // A name of blanks alone counts as missing, and no comma is left behind.
        QTest::newRow("division, the wife's missing") << "Русский" << DocumentKind::Division << "Кузнецов Иван" << "  "
                                                      << "Раздел — Кузнецов — 2026-12-15";
        QTest::newRow("property list, the husband's missing") << "Русский" << DocumentKind::PropertyList << ""
                                                              << "Кузнецова А. С."
                                                              << "Перечень имущества — Кузнецова — 2026-12-15";
        // With neither name, the whole middle part goes together with its dash.
        QTest::newRow("report, no names") << "Русский" << DocumentKind::Report << "" << ""
                                          << "Отчёт о разделе — 2026-12-15";
        QTest::newRow("Bulgarian") << "Български" << DocumentKind::Division << "Петров Георги" << "Петрова Мария"
                                   << "Подялба — Петров, Петрова — 2026-12-15";
        // Equal surnames are not merged: both stay.
        QTest::newRow("English") << "English" << DocumentKind::Claim << "Smith John" << "Smith Jane"
                                 << "Statement of claim — Smith, Smith — 2026-12-15";
        // The husband's first word is "../../etc/passwd": its slashes become underscores and its
        // leading dots go, giving "_.._etc_passwd". In the wife's, the control character vanishes,
        // the slash becomes an underscore and the line break ends the word.
        QTest::newRow("hostile characters") << "Русский" << DocumentKind::Division << "../../etc/passwd x"
                                            << (QString("Кузне") + QChar(0x0007) + "цова/Анна\nАнна")
                                            << "Раздел — _.._etc_passwd, Кузнецова_Анна — 2026-12-15";
        // The first word ".." leaves nothing once its dots go, so the husband counts as missing;
        // his second word is not taken instead.
        QTest::newRow("a name that is all dots") << "Русский" << DocumentKind::Division << ".. Иван" << "Кузнецова"
                                                 << "Раздел — Кузнецова — 2026-12-15";
    }
    void names()
    {
        QFETCH(QString, language);
        QFETCH(DocumentKind, kind);
        QFETCH(QString, husband);
        QFETCH(QString, wife);
        useLanguage(language);
        QTEST(DocumentName(kind, husband, wife, QDate(2026, 12, 15)), "name");
    }

    void longNamesStayShort()
    {
        useLanguage("Русский");
        // Each of these letters takes two bytes in UTF-8, so the two surnames alone come to 1200
        // bytes.
        const QString name = DocumentName(DocumentKind::Claim, QString("Ж").repeated(300), QString("Щ").repeated(300),
                                          QDate(2026, 12, 15));
        QVERIFY(name.startsWith("Исковое заявление — ЖЖЖ"));
        // Measured in bytes, as file systems commonly limit a name to 255 of them; 200 leaves room
        // for a number such as " (2)" and the extension.
        QVERIFY(name.toUtf8().size() <= 200);
    }

    // The Word engine writes a shown document under its name, beside one of that name already
    // there, never over it.
    void shownDocumentsTakeTheirNames()
    {
        useLanguage("Русский");
        const QString name = DocumentName(DocumentKind::PropertyList, "Кузнецов", "Кузнецова", QDate(2026, 12, 15));
        const DocumentTable table{{"Наименование", "Стоимость"}, {{"Дом", "1"}}};
        // An empty path with a name makes the engine show the document, so it lands in the output
        // folder and reaches the opener. The expected names hold only while no other test shows a
        // document of this name.
        ExportTableToWord(table, {{}, name});
        QCOMPARE(m_shown.last(), path("shown/" + name + ".docx"));
        ExportTableToWord(table, {{}, name});
        QCOMPARE(m_shown.last(), path("shown/" + name + " (2).docx"));
        // Without a name the time names it, as before.
        ExportTableToWord(table);
        QVERIFY2(QFileInfo(m_shown.last()).fileName().startsWith("Dolmira "), qPrintable(m_shown.last()));
    }

    // The property list's columns are as wide as their content: the description widest, no
    // column narrower than its longest word, together across the page.
    void propertyListColumnsFitTheirContent()
    {
        const DocumentTable table{{"Наименование", "Оценка супруга", "Оценка супруги", "Согласованная оценка",
                                   "По мнению супруга", "По мнению супруги"},
                                  {{"Холодильник двухкамерный с морозильником", "45 000,00", "40 000,00", "42 000,00",
                                    "Супруга", "Супруга"},
                                   {"Квартира по ул. Ленина, д. 5, кв. 12", "7 950 000,00", "8 100 000,00", "", "Супруг",
                                    ""}}};
        const QString file = path("list.docx");
        ExportTableToWord(table, {file});
        pugi::xml_document document;
        QVERIFY(document.load_string(testlib::documentXmlOf(file).constData()));
        QList<int> widths;
        // pugixml does not resolve namespaces, so the "w:" prefix is matched as a plain part of
        // the name.
        for (const pugi::xpath_node col : document.select_nodes("//w:tblGrid/w:gridCol"))
            widths << col.node().attribute("w:w").as_int();
        QCOMPARE(widths.size(), 6);
        const int tableWidth = document.select_node("//w:tblPr/w:tblW").node().attribute("w:w").as_int();
        // The sum must be exact: widths rounded one by one could miss the table's width by a few
        // units.
        QCOMPARE(std::accumulate(widths.begin(), widths.end(), 0), tableWidth);
        QCOMPARE(std::max_element(widths.begin(), widths.end()) - widths.begin(), 0);
        // max_element returns the first of equal values, so six equal columns would pass the check
        // above. Each would then be a sixth of the table, which fails this one.
        QVERIFY2(widths[0] > tableWidth / 4, qPrintable(QString::number(widths[0])));
        // "Согласованная" needs more than "Супруга".
        QVERIFY(widths[3] > widths[4]);
    }

    // The report's PDF is offered beside the calculation, under the report's name, and a
    // file there keeps its name.
    void reportIsOfferedBesideTheCalculation()
    {
        useLanguage("Русский");
        QVERIFY(QDir().mkpath(path("case")));
        DivisionReport report;
        // Only the path matters: the calculation file is not created, but its folder must exist
        // for the PDF placed there below.
        report.calculation = path("case/Кузнецовы.dop");
        report.husband = "Кузнецов Иван";
        report.wife = "Кузнецова Анна";
        report.made = QDate(2026, 12, 15);
        const QString expected = path("case/Отчёт о разделе — Кузнецов, Кузнецова — 2026-12-15.pdf");
        QCOMPARE(ReportPdfSuggestion(report), expected);
        QFile there(expected);
        // An empty file is enough to occupy the name and push the next suggestion to "(2)".
        QVERIFY(there.open(QIODevice::WriteOnly));
        there.close();
        QCOMPARE(ReportPdfSuggestion(report), path("case/Отчёт о разделе — Кузнецов, Кузнецова — 2026-12-15 (2).pdf"));

        StubPrompts stub;
        TReportPreviewFrm preview(report);
        preview.aSavePdfExecute(); // the stub answers nothing: the user cancelled
        // The suggestion is worked out again after the cancelled save, so a file written under the
        // "(2)" name would also make this fail.
        QCOMPARE(stub.folders, QStringList{ReportPdfSuggestion(report)});
    }

    // The preview the program opens comes from the print plugin, which speaks the program's
    // language and asks for the file through the program's own prompts.
    void programPreviewsTheReportThroughThePrintPlugin()
    {
        useLanguage("Русский");
        DivisionReport report;
        report.calculation = path("Петровы.dop");
        report.husband = "Петров Иван";
        report.wife = "Петрова Анна";
        report.made = QDate(2026, 12, 15);

        StubPrompts stub;
        const std::unique_ptr<QDialog> preview = dialogFactory().ReportPreview(report, nullptr);
        QVERIFY(preview);
        // The class is checked by its name, through the meta-object, as the dialog comes from the
        // factory as a plain QDialog.
        QCOMPARE(preview->metaObject()->className(), "TReportPreviewFrm");
        QVERIFY(preview->inherits("QPrintPreviewDialog"));
        // The title is the menu entry's text without its ellipsis, whether written as three dots
        // or as one character.
        QCOMPARE(preview->windowTitle(), Text("sMiDivisionReport").remove(QStringLiteral("...")).remove(u'…'));
        QAction *savePdf = nullptr;
        // The action is found by its translated text, so the language must be set before the
        // preview is built.
        for (QAction *action : preview->findChildren<QAction *>())
            if (action->text() == Text("sReportSavePdf"))
                savePdf = action;
        QVERIFY(savePdf);
        savePdf->trigger(); // the stub answers nothing: the user cancelled
        QCOMPARE(stub.folders, QStringList{ReportPdfSuggestion(report)});
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it to supply
// its meta-object code.
DOLMIRA_TEST_MAIN(TestDocumentNames)
#include "tst_document_names.moc"
