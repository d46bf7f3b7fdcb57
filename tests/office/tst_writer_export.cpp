#include "config/uLocalization.h"
#include "documents/uDivisionExport.h"
#include "office/uOpenOffice.h"
#include "testlib/headlessoffice.h"
#include "testlib/testmain.h"

#include <QRegularExpression>
#include <QTemporaryDir>

// Long texts in the cells of the Writer export: parted into paragraphs the office lays out
// quickly, with the same words in the same cell.
class TestWriterExport : public QObject {
    Q_OBJECT
private:
    HeadlessOffice m_office;
    QTemporaryDir m_dir;
    // Keeps a frame open: storing a document closes it, and closing the last frame would end
    // the office.
    TOOWriter m_anchor;

    // Words of a few letters, `size` characters in all.
    static QString words(qsizetype size)
    {
        QString text;
        for (int i = 1; text.size() < size; ++i)
            text += QStringLiteral("слово%1 ").arg(i);
        text.truncate(size);
        return text;
    }
    static QStringList paragraphsOf(const QString &text) { return text.split(QRegularExpression("\r\n|\r|\n")); }

private slots:
    void cellText_data()
    {
        QTest::addColumn<QString>("text");
        // What stands in the text where a paragraph ends: the space it replaces, or nothing.
        QTest::addColumn<QString>("parting");
        QTest::addColumn<int>("paragraphs");
        const qsizetype limit = MaxWriterCellParagraph;
        QTest::newRow("short") << QStringLiteral("Дом") << QString() << 1;
        QTest::newRow("at the limit") << QString(limit, u'ж') << QString() << 1;
        QTest::newRow("words") << words(5 * limit + 17) << QStringLiteral(" ") << 6;
        // Without a space, the stretches are parted where they end: nothing is lost or added.
        QTest::newRow("one word") << QString(2 * limit + 1, u'ж') << QString() << 3;
        // A pair across the end of a stretch goes whole into the next paragraph.
        QTest::newRow("surrogate pair") << QString(limit - 1, u'ж') + QStringLiteral("\U0001F600") + QString(limit, u'ж')
                                        << QString() << 3;
    }
    void cellText()
    {
        QFETCH(QString, text);
        QFETCH(QString, parting);
        QFETCH(int, paragraphs);
        const QStringList parted = paragraphsOf(WriterCellText(text));
        QCOMPARE(parted.size(), paragraphs);
        for (const QString &paragraph : parted) {
            QVERIFY(paragraph.size() <= MaxWriterCellParagraph);
            QVERIFY(!paragraph.isEmpty());
            QVERIFY(!paragraph.front().isLowSurrogate());
        }
        QCOMPARE(parted.join(parting), text);
    }

    // A description longer than one paragraph holds: the stored cell has the description's
    // words in short paragraphs, the cells around it as they were.
    void longDescription()
    {
        QVERIFY2(m_office.start(), qPrintable(m_office.error));
        m_anchor.SetConnect(true);
        m_anchor.OpenDocument({}, {oomHidden}, ommNever);
        const QString description = words(20 * MaxWriterCellParagraph);
        const DocumentTable table{{"Наименование", "Стоимость"}, {{"Дом", "100"}, {description, "200"}}};
        const QString file = m_dir.filePath("long.odt");
        ExportDivisionToWriter({{"Раздел", table}}, {file});
        TOOWriter stored;
        stored.SetConnect(true);
        stored.OpenDocument(file, {oomHidden, oomReadOnly}, ommNever);
        TOOTable &part = stored.Tables().GetTable(0);
        const QStringList paragraphs = paragraphsOf(part.GetCell(0, 2).AsText());
        const QStringList others{part.GetCell(0, 1).AsText(), part.GetCell(1, 1).AsText(), part.GetCell(1, 2).AsText()};
        stored.CloseDocument();
        m_anchor.CloseDocument();
        m_office.stop();
        QCOMPARE(others, (QStringList{"Дом", "100", "200"}));
        QVERIFY(paragraphs.size() > 1);
        for (const QString &paragraph : paragraphs)
            QVERIFY(paragraph.size() <= MaxWriterCellParagraph);
        QCOMPARE(paragraphs.join(u' '), description);
    }
};

DOLMIRA_TEST_MAIN(TestWriterExport)
#include "tst_writer_export.moc"
