#include "documents/documentsfixture.h"

// A user's text in the documents: what the claim and the exported tables make of it.
class TestDocumentText : public QObject, private DocumentsFixture {
    Q_OBJECT

private slots:
    void initTestCase() { prepare(); }

    void cleanupTestCase() { restore(); }

    // A user's text cannot reorder the document around it: bidirectional embeddings,
    // overrides and isolates are dropped, in the claim and in the exported tables.
    void bidirectionalControlsAreDropped()
    {
        const QString rlo = QString(QChar(0x202E)), isolate = QString(QChar(0x2067));
        const QString out = path("bidi.docx");
        CreateClaimInWord({"Смит" + rlo + " Джон", "Смит Анна", "адрес", "адрес"}, {"Дом" + rlo + " стоимостью 100 RUB"}, {out});
        const QStringList claim = testlib::readWithPythonDocx(out);
        QCOMPARE(linesWith(claim, "стоимостью 100"), QStringList{"P|Дом стоимостью 100 RUB"});
        QVERIFY(claim.contains("P|Истец: Смит Джон"));
        ExportTableToWord({{"Наименование" + isolate}, {{"Дом" + rlo + " 100 RUB"}}}, {out});
        QCOMPARE(testlib::readWithPythonDocx(out), (QStringList{"R|Наименование", "R|Дом 100 RUB", "P|"}));
    }

    // What every document makes of a user's text: what no document can hold is dropped, a
    // break becomes a blank, the bidirectional controls go, and the rest stays as typed.
    void documentText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        for (const HostileCharacter &c : HostileCharacters())
            QTest::newRow(c.name) << c.text << c.shown;
    }
    void documentText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(DocumentText(text), shown);
    }

    // Through the Word engine, the claim's lines and the exported cells say each of those
    // texts as DocumentText does.
    void hostileCharactersInWord()
    {
        DocumentTable table{{"Наименование"}, {}};
        QStringList lines, expected;
        for (const HostileCharacter &c : HostileCharacters()) {
            table.rows << QStringList{c.text};
            lines << QString("строка %1: ").arg(lines.size()) + c.text;
            // The claim writes a no-break space after «№», as court papers do.
            expected << QString("строка %1: ").arg(expected.size()) + QString(c.shown).replace("№ ", "№\u00A0");
        }
        const QString out = path("hostile.docx");
        ExportTableToWord(table, {out});
        QStringList cells;
        for (const QString &line : testlib::readWithPythonDocx(out).mid(1))
            if (line.startsWith("R|"))
                cells << line.mid(2);
        QStringList shown;
        for (const HostileCharacter &c : HostileCharacters())
            shown << c.shown;
        QCOMPARE(cells, shown);
        CreateClaimInWord({"Смит" + QString(QChar(0x0007)) + " Джон", "Смит Анна", "адрес", "адрес"}, lines, {out});
        const QStringList claim = testlib::readWithPythonDocx(out);
        QCOMPARE(linesWith(claim, "P|строка 0").value(0).mid(2).split("\\n"), expected);
        QVERIFY(claim.contains("P|Истец: Смит Джон"));
    }
};

DOLMIRA_TEST_MAIN(TestDocumentText)
#include "tst_document_text.moc"
