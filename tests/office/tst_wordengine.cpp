/*
 * Drives the Word automation object through TWord, and DocxDocument directly for length checks,
 * and judges the files that come out rather than the engine's own view of them. Documents are read
 * back through pugixml, python-docx, zipfile and LibreOffice, so a mistake shared by the engine's
 * writer and reader still shows. initTestCase has to run first: it registers the engine, points
 * its output at a temporary folder, replaces the desktop opener with one that records file names,
 * and has LibreOffice make the templates. From then on a test fills a document, show() returns the
 * file that was written, and that file is checked.
 */
#include "config/uErrors.h"
#include "office/uDocx.h"
#include "office/uWord.h"
#include "office/uWordEngine.h"
#include "testlib/office.h"
#include "testlib/templates.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <climits>
#include <functional>

using namespace testlib;

// One edit of a document, made ready: `prepare` brings the document to where the edit starts
// and returns the edit.
using DocxEdit = std::function<void(DocxDocument &)>;
// The two stages let the test read the length in between: prepare runs, length() is asked, and
// then the returned edit runs. A table handle made while preparing reaches the edit by being
// captured in its closure.
struct PreparedEdit {
    std::function<DocxEdit(DocxDocument &)> prepare;
};
// Lets the struct travel in a test data column, which stores its values by metatype. The macro has
// to stand outside any namespace, hence its place before the anonymous one.
Q_DECLARE_METATYPE(PreparedEdit)

namespace {

// A template as LibreOffice saves one: placeholders split across runs by formatting, one of
// them in a table cell, one in other letter case.
const char *const FlatTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="I" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:p>Истец: {cla<text:span text:style-name="B">ima</text:span>nt}, адрес: {Claimant_Address}.</text:p>
  <text:p>Ответчик: <text:span text:style-name="I">{def</text:span>endant}</text:p>
  <table:table table:name="T"><table:table-column/>
   <table:table-row><table:table-cell><text:p>Подпись: {claimant}</text:p></table:table-cell></table:table-row>
  </table:table>
  <text:p>Конец</text:p>
 </office:text></office:body>
</office:document>
)";

// Returns a tree even when the XML is broken, because QVERIFY cannot be used in a function that
// returns a value. The warning explains the count or name checks that then fail in the caller.
pugi::xml_document parse(const QByteArray &xml)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(xml.constData(), size_t(xml.size()));
    if (!result)
        qWarning("document.xml does not parse: %s", result.description());
    return doc;
}

// pugixml knows nothing of namespaces: "w:" is matched as a plain part of the name, so the paths
// work without declaring the prefix but depend on the writer using exactly that prefix.
int count(const pugi::xml_document &doc, const char *xpath) { return int(doc.select_nodes(xpath).size()); }

// A line of /proc/self/status in MB ("VmRSS:" now, "VmHWM:" the peak).
qint64 memoryMB(const QByteArray &field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line looks like "VmRSS:   123456 kB". Dropping the field name, trimming and taking the
    // part before the space leaves 123456, which divided by 1024 gives 120; the fraction is lost.
    // A field that is not found gives -1.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() / 1024;
    return -1;
}

// Starts a new peak of resident memory from what is resident now.
bool resetMemoryPeak()
{
    // Without the reset VmHWM would still hold the highest value of earlier tests, such as the one
    // with the large document. The buffered byte reaches the kernel when the file object closes at
    // the end of the function.
    QFile clear("/proc/self/clear_refs");
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace

// Qt Test runs the slots in the order they are declared, all on this one object, so the folder and
// the list of shown files carry over from test to test. Tests therefore compare with an earlier
// size or look at the last entry, and do not assume an empty list.
class TestWordEngine : public QObject {
    Q_OBJECT

private:
    // Holds the templates, the engine's output and scratch files, and is deleted with the test
    // object. File names must stay distinct between tests that should not see each other's files.
    QTemporaryDir m_dir;
    QStringList m_shown;   // files the engine asked the desktop to open
    // What the recording opener answers. One test sets it to false to play a desktop that cannot
    // open the file.
    bool m_canOpen = true;
    QString m_template;    // the LibreOffice-made template, as .docx

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Shows the document (which writes it) and returns the file written.
    QString show(TWord &word)
    {
        // The size is taken first so that a Show that opens nothing yields an empty name.
        // Returning the last entry regardless would hand back a file from an earlier call.
        const int before = int(m_shown.size());
        word.Show();
        return m_shown.size() > before ? m_shown.last() : QString();
    }

private slots:
    void initTestCase()
    {
        WordEngine::Register();
        // Keeps the documents out of the real Documents folder of whoever runs the tests.
        WordEngine::setOutputFolder(path("Documents/Dolmira"));
        // No program is launched: the file name is noted, and the answer decides whether the
        // engine believes that the document was opened.
        WordEngine::setOpener([this](const QString &file) {
            m_shown << file;
            return m_canOpen;
        });
        QFile flat(path("template.fodt"));
        QVERIFY(flat.open(QIODevice::WriteOnly));
        flat.write(FlatTemplate);
        // Closing flushes the buffer, which is needed before another process reads the file.
        flat.close();
        // The part before the colon is the extension and the part after it LibreOffice's filter
        // name. The results keep the base name, so template.fodt becomes template.docx and
        // template.dotx beside it.
        QVERIFY(!convertWithLibreOffice({flat.fileName()}, "docx:MS Word 2007 XML", m_dir.path()).isNull());
        QVERIFY(!convertWithLibreOffice({flat.fileName()}, "dotx:MS Word 2007 XML Template", m_dir.path()).isNull());
        m_template = path("template.docx");
        QVERIFY(QFile::exists(m_template) && QFile::exists(path("template.dotx")));
        // A modern package under the old extension, so the "dot" row shows that such a file is
        // accepted for its content.
        QFile::copy(m_template, path("template.dot"));
    }

    // Qt Test calls this before each test function and each data row, so a test that made the
    // opener fail cannot affect the next one, even if it ended early.
    void init() { m_canOpen = true; }

    void emptyDocumentAndTheFirstTable()
    {
        TWord word;
        word.Create();
        QCOMPARE(word.MyWord.get("Visible").toBool(), false);
        word.NewDoc();
        const OleObject doc = word.MyWord.object("ActiveDocument");
        // An empty document is not of length 0: its final paragraph mark counts as one character.
        QCOMPARE(doc.call("Range").toObject().get("End").toInt(), 1);
        // Nothing to find is reported by the return value and not by an error.
        QVERIFY(!word.FindAndReplace("{claimant}", "x"));
        const OleObject table = word.AddTable(3, 2);
        QCOMPARE(table.object("Rows").get("Count").toInt(), 3);
        // 6 end-of-cell marks, 3 end-of-row marks, the final paragraph mark.
        QCOMPARE(doc.call("Range").toObject().get("End").toInt(), 10);
        const QByteArray xml = documentXmlOf(show(word));
        const pugi::xml_document parsed = parse(xml);
        // The table must be the very first child of the body, with no empty paragraph left in
        // front of it.
        QCOMPARE(QString(parsed.select_node("/w:document/w:body/*[1]").node().name()), QString("w:tbl"));
        QCOMPARE(count(parsed, "//w:tbl/w:tr"), 3);
        QCOMPARE(count(parsed, "//w:tbl/w:tr[1]/w:tc"), 2);
        // The inside edges are checked along with the outer four; without insideH and insideV only
        // the table's outline would be drawn.
        for (const char *edge : {"top", "left", "bottom", "right", "insideH", "insideV"})
            QVERIFY2(count(parsed, qPrintable(QString("//w:tblBorders/w:%1[@w:val='single']").arg(edge))) == 1, edge);
    }

    void paragraphTableParagraph()
    {
        TWord word;
        word.Create();
        word.NewDoc();
        word.AddParagraph("А");
        const OleObject table = word.AddTable(2, 2);
        const QString cells[2][2] = {{"Наименование", "Стоимость"}, {"Дача\nс участком", "1 234,50"}};
        // Cell counts rows and columns from 1, the array from 0.
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 2; ++c)
                table.call("Cell", {r, c}).toObject().object("Range").set("Text", cells[r - 1][c - 1]);
        word.AddParagraph("После таблицы");
        const QString file = show(word);
        QVERIFY(QFileInfo(file).absolutePath() == path("Documents/Dolmira"));
        // "P" lines are paragraphs and "R" lines table rows with their cells separated by "|"; a
        // line break inside them is shown as a backslash and an "n". The closing "P|" is the empty
        // paragraph that AddParagraph leaves after its text.
        QCOMPARE(readWithPythonDocx(file), (QStringList{"P|А", "R|Наименование|Стоимость", "R|Дача\\nс участком|1 234,50",
                                                        "P|После таблицы", "P|"}));
        const pugi::xml_document parsed = parse(documentXmlOf(file));
        // A line break in a cell's text starts a new paragraph of the cell.
        QCOMPARE(count(parsed, "//w:tbl/w:tr[2]/w:tc[1]/w:p"), 2);
    }

    void templatesMadeByLibreOffice_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("docx") << "template.docx";
        QTest::newRow("dotx") << "template.dotx";
        QTest::newRow("dot") << "template.dot";
    }

    // Placeholders split across runs by formatting are found, in table cells too and in any
    // letter case; the replacement takes the formatting of the run where the match begins.
    void templatesMadeByLibreOffice()
    {
        QFETCH(QString, file);
        TWord word;
        word.Create();
        word.NewDoc(path(file));
        // In the template this placeholder is split as "{cla", bold "ima" and "nt}". One call has
        // to replace it both there and in the table cell, as the checks on the paragraph and on
        // the row show. "{Claimant_Address}" is left alone because its name goes on where the
        // brace should be.
        QVERIFY(word.FindAndReplace("{claimant}", "Иванов Иван Иванович"));
        // The template spells this one "{Claimant_Address}", so the match depends on letter case
        // being ignored.
        QVERIFY(word.FindAndReplace("{claimant_address}", "Москва, ул. Ленина, д. 1"));
        // In a replacement "^l" stands for a line break within the paragraph. It should arrive as
        // a w:br and not start a new paragraph.
        QVERIFY(word.FindAndReplace("{defendant}", "Иванова^lМария"));
        QVERIFY(!word.FindAndReplace("{court}", "x"));
        const QString shown = show(word);
        const QStringList body = readWithPythonDocx(shown);
        QVERIFY2(body.contains("P|Истец: Иванов Иван Иванович, адрес: Москва, ул. Ленина, д. 1."), qPrintable(body.join('\n')));
        QVERIFY2(body.contains("P|Ответчик: Иванова\\nМария"), qPrintable(body.join('\n')));
        QVERIFY2(body.contains("R|Подпись: Иванов Иван Иванович"), qPrintable(body.join('\n')));
        const pugi::xml_document parsed = parse(documentXmlOf(shown));
        // The match begins in the plain run with "{cla", so the bold of the "ima" in the middle
        // must not spread to the name.
        QCOMPARE(count(parsed, "//w:r[w:rPr/w:b][contains(w:t, 'Иван')]"), 0);
        // Here the match begins in the italic "{def", so the name is italic, and the break sits in
        // the same run as the text.
        QCOMPARE(count(parsed, "//w:r[w:rPr/w:i][contains(w:t, 'Иванова')][w:br]"), 1);
        // A template's main part is stored as a document's.
        QFile types(path("types.xml"));
        // The script copies the package's content type list to a plain file. The exit code is 0 on
        // success, hence the negation.
        QVERIFY(!QProcess::execute("/usr/bin/python3", {"-c", "import sys, zipfile; open(sys.argv[2], 'wb').write("
                                                     "zipfile.ZipFile(sys.argv[1]).read('[Content_Types].xml'))",
                                               shown, types.fileName()}));
        QVERIFY(types.open(QIODevice::ReadOnly));
        const QByteArray contentTypes = types.readAll();
        // Matters for the dotx row, whose source declares the template type. Word will not open a
        // .docx whose main part still says it is a template.
        QVERIFY(contentTypes.contains("wordprocessingml.document.main+xml"));
        QVERIFY(!contentTypes.contains("template.main+xml"));
    }

    // Whatever the text, the document stays valid and the text arrives as it was.
    void hostileTextIsStoredSafely()
    {
        TWord word;
        word.Create();
        word.NewDoc();
        // XML 1.0 cannot hold the characters 0x01 and 0x02 even when escaped, so they are expected
        // to vanish, leaving the two spaces around them side by side. Everything else must come
        // back unchanged.
        const QString hostile = "A & B <w:p/> \"q\" 'a' ]]> \x01\x02 end";
        word.AddParagraph(hostile);
        // "^l" is a code only in the replacement of a search; in paragraph text it has to stay two
        // ordinary characters.
        word.AddParagraph("Tab\there ^l stays");
        const OleObject table = word.AddTable(1, 1);
        // The text already looks escaped. Reading back the same "&amp;" shows that it was escaped
        // exactly once on writing.
        table.call("Cell", {1, 1}).toObject().object("Range").set("Text", "<b>&amp;</b>");
        const QString file = show(word);
        const QStringList body = readWithPythonDocx(file);
        QCOMPARE(body.value(0), QString("P|A & B <w:p/> \"q\" 'a' ]]>  end"));
        QCOMPARE(body.value(1), QString("P|Tab\there ^l stays"));
        QCOMPARE(body.value(2), QString("R|<b>&amp;</b>"));
        QVERIFY(parse(documentXmlOf(file)).child("w:document"));
    }

    // Cell texts set while a table is filled are read, counted, found, replaced and changed
    // like any other text, and stored as written.
    void filledCellsBehaveLikeText()
    {
        TWord word;
        word.Create();
        word.NewDoc();
        const OleObject doc = word.MyWord.object("ActiveDocument");
        const OleObject table = word.AddTable(2, 2);
        // Looks the cell up anew on every use, so a value read back comes from the document's
        // present state and not from a range object obtained earlier.
        const auto cell = [&](int r, int c) { return table.call("Cell", {r, c}).toObject().object("Range"); };
        cell(1, 1).set("Text", "first");
        cell(1, 2).set("Text", " lead & <b>");
        cell(2, 1).set("Text", "Дом");
        cell(2, 2).set("Text", "gone");
        // Setting a text and clearing it must leave the cell as if it had never been filled, which
        // the length below and the empty last column in the file confirm.
        cell(2, 2).set("Text", "");
        QCOMPARE(cell(1, 2).get("Text").toString(), QString(" lead & <b>"));
        // 4 end-of-cell marks, 2 end-of-row marks and the final paragraph mark besides the text.
        QCOMPARE(doc.call("Range").toObject().get("End").toInt(), 7 + 5 + 11 + 3);
        cell(1, 1).set("Text", "one\ntwo");
        // The line feed was turned into a paragraph mark, which reads back as a carriage return.
        // It counts as one character, so "one\rtwo" adds 7 where "first" added 5.
        QCOMPARE(cell(1, 1).get("Text").toString(), QString("one\rtwo"));
        QCOMPARE(doc.call("Range").toObject().get("End").toInt(), 7 + 7 + 11 + 3);
        QVERIFY(word.FindAndReplace("Дом", "Дача"));
        QCOMPARE(cell(2, 1).get("Text").toString(), QString("Дача"));
        cell(1, 2).set("Text", "after");
        word.AddParagraph("end");
        const QString file = show(word);
        QCOMPARE(readWithPythonDocx(file), (QStringList{"R|one\\ntwo|after", "R|Дача|", "P|end", "P|"}));

        // Stored as set: in a table only filled, and in one where a tab made a cell's text a
        // tree of its own.
        for (const bool withTab : {false, true}) {
            TWord filled;
            filled.Create();
            filled.NewDoc();
            const OleObject kept = filled.AddTable(2, 2);
            kept.call("Cell", {1, 1}).toObject().object("Range").set("Text", " lead & <b> ");
            kept.call("Cell", {2, 2}).toObject().object("Range").set("Text", "Ёлка");
            if (withTab)
                kept.call("Cell", {1, 2}).toObject().object("Range").set("Text", "a\tb");
            const pugi::xml_document parsed = parse(documentXmlOf(show(filled)));
            // Without xml:space='preserve' a reader may drop the spaces at both ends of the text;
            // requiring the attribute in the path makes its absence an empty result and a failure.
            QCOMPARE(QString::fromUtf8(parsed.select_node("//w:tr[1]/w:tc[1]/w:p/w:r/w:t[@xml:space='preserve']").node().text().get()),
                     QString(" lead & <b> "));
            QCOMPARE(QString::fromUtf8(parsed.select_node("//w:tr[2]/w:tc[2]/w:p/w:r/w:t").node().text().get()), QString("Ёлка"));
            QCOMPARE(count(parsed, "//w:tr[1]/w:tc[2]/w:p/w:r/w:tab"), withTab ? 1 : 0);
            // A cell never filled has a paragraph with nothing in it, not even an empty run.
            QCOMPARE(count(parsed, "//w:tr[2]/w:tc[1]/w:p/*"), 0);
        }
    }

    void cachedLengthFollowsEveryEdit_data()
    {
        QTest::addColumn<QString>("document"); // a template's file, or a new document
        QTest::addColumn<PreparedEdit>("edit");
        // Takes the preparation as a plain lambda and wraps it for the column. An empty document
        // name, written {} in the rows, means a new document.
        const auto row = [](const char *name, const QString &document, std::function<DocxEdit(DocxDocument &)> prepare) {
            QTest::newRow(name) << document << PreparedEdit{std::move(prepare)};
        };
        // Adds a 2 by 2 table just before the final paragraph mark and fills the first and last
        // cells, leaving two empty. Cells are given by one index from 0 here, unlike the row and
        // column of the automation object's Cell.
        const auto fill = [](DocxDocument &doc) {
            const auto table = doc.addTable(doc.length() - 1, 2, 2);
            doc.setCellText(*table, 0, "Дом");
            doc.setCellText(*table, 3, " 1 234,56 ");
            return table;
        };

        // Typing and paragraphs.
        row("text at the end", {}, [](DocxDocument &doc) {
            doc.insertText(0, "Истец");
            // After "Истец" the length is 5 letters and the final mark, 6, so the text goes in at
            // 5, before the mark. Nothing can follow the mark itself.
            return [](DocxDocument &doc) { doc.insertText(doc.length() - 1, ": Иванов"); };
        });
        row("text inside a run", {}, [](DocxDocument &doc) {
            doc.insertText(0, "abcdef");
            // Position 3 falls between "c" and "d" of a single run, so the text has to go inside
            // it: "abcXYZdef".
            return [](DocxDocument &doc) { doc.insertText(3, "XYZ"); };
        });
        row("tab, line and page breaks", {}, [](DocxDocument &) {
            return [](DocxDocument &doc) { doc.insertText(0, "a\tb\vc\fd"); };
        });
        row("paragraph marks in text", {}, [](DocxDocument &doc) {
            doc.insertText(0, "first last");
            // Mixes the three ways to end a line. The pair "\r\n" is the delicate one, since a
            // count that follows the input's characters would go off from the marks made in the
            // document.
            return [](DocxDocument &doc) { doc.insertText(6, "one\rtwo\r\nthree\nfour"); };
        });
        row("characters dropped", {}, [](DocxDocument &) {
            // The literal is split because "\x01b" would be read as one longer escape. 0x01, a
            // lone surrogate and 0xFFFF are not allowed in XML, so the length must grow by what
            // was stored and not by the six characters or so given.
            return [](DocxDocument &doc) { doc.insertText(0, QString("a\x01" "b") + QChar(0xD800) + "c" + QChar(0xFFFF)); };
        });
        row("character outside the BMP", {}, [](DocxDocument &) {
            // The last character takes four bytes in UTF-8 but two units in a QString. Lengths are
            // compared with QString sizes, so it has to count as 2, making the whole text 7.
            return [](DocxDocument &doc) { doc.insertText(0, QString::fromUtf8("нота \xF0\x9D\x84\x9E")); };
        });
        row("paragraph", {}, [](DocxDocument &doc) {
            doc.insertText(0, "before after");
            return [](DocxDocument &doc) { doc.insertParagraph(6); };
        });
        row("text in a cell with kept texts", {}, [fill](DocxDocument &doc) {
            fill(doc);
            // The table starts at 0, so position 1 is inside "Дом" in the first cell, and the
            // inserted mark splits that cell's text into two paragraphs.
            return [](DocxDocument &doc) { doc.insertText(1, "ик\r"); };
        });
        row("text after a filled table", {}, [fill](DocxDocument &doc) {
            fill(doc);
            return [](DocxDocument &doc) { doc.insertText(doc.length() - 1, "end"); };
        });

        // Tables.
        row("table at the end", {}, [](DocxDocument &) {
            return [](DocxDocument &doc) { doc.addTable(doc.length() - 1, 3, 2); };
        });
        row("table splitting a paragraph", {}, [](DocxDocument &doc) {
            doc.insertText(0, "abcd");
            // Position 2 is the middle of "abcd", so the paragraph is divided with the table
            // between its halves.
            return [](DocxDocument &doc) { doc.addTable(2, 2, 3); };
        });
        row("table in a cell", {}, [](DocxDocument &doc) {
            doc.addTable(0, 1, 1);
            // The first table begins at 0, so the same position now means the start of its only
            // cell, and the second table is nested there.
            return [](DocxDocument &doc) { doc.addTable(0, 2, 2); };
        });
        row("table beside kept texts", {}, [fill](DocxDocument &doc) {
            fill(doc);
            return [](DocxDocument &doc) { doc.addTable(0, 1, 3); };
        });
        row("borders", {}, [fill](DocxDocument &doc) {
            const auto table = fill(doc);
            // Changes only the look of the table, so the length must stay as it was. The handle is
            // captured by value because the preparing function has returned by the time the edit
            // runs.
            return [table](DocxDocument &) { DocxDocument::setBorders(*table, true, 7); };
        });

        // Cell texts.
        row("kept text for a new cell", {}, [](DocxDocument &doc) {
            const auto table = doc.addTable(0, 2, 2);
            return [table](DocxDocument &doc) { doc.setCellText(*table, 1, "Наименование"); };
        });
        row("kept text replaced", {}, [fill](DocxDocument &doc) {
            const auto table = fill(doc);
            return [table](DocxDocument &doc) { doc.setCellText(*table, 0, "Дача с участком"); };
        });
        row("kept text cleared", {}, [fill](DocxDocument &doc) {
            const auto table = fill(doc);
            return [table](DocxDocument &doc) { doc.setCellText(*table, 3, ""); };
        });
        row("lines for a new cell", {}, [fill](DocxDocument &doc) {
            const auto table = fill(doc);
            return [table](DocxDocument &doc) { doc.setCellText(*table, 0, "one\ntwo\r\nthree"); };
        });
        row("tab for a new cell", {}, [fill](DocxDocument &doc) {
            const auto table = fill(doc);
            return [table](DocxDocument &doc) { doc.setCellText(*table, 1, "a\tb"); };
        });
        row("text of a cell in the tree replaced", {}, [](DocxDocument &doc) {
            const auto table = doc.addTable(0, 2, 2);
            doc.setCellText(*table, 2, "a\tb\nc");
            return [table](DocxDocument &doc) { doc.setCellText(*table, 2, "xyz"); };
        });
        row("cells of a table read since", {}, [fill](DocxDocument &doc) {
            const auto table = fill(doc);
            // Reading the whole text between filling and editing makes the later cell texts start
            // from whatever state a read leaves the table in.
            doc.text(0, doc.length());
            return [table](DocxDocument &doc) {
                doc.setCellText(*table, 0, "Квартира");
                doc.setCellText(*table, 1, "2");
            };
        });
        row("cell of a nested table", {}, [](DocxDocument &doc) {
            doc.addTable(0, 1, 1);
            const auto inner = doc.addTable(0, 2, 2);
            return [inner](DocxDocument &doc) { doc.setCellText(*inner, 0, "inner"); };
        });
        row("cell of a template's table", "template.docx", [](DocxDocument &doc) {
            // Tables are numbered from 1, and the template has just one. Its first cell already
            // holds "Подпись: {claimant}", so the edit makes the document shorter.
            const auto table = doc.table(1);
            return [table](DocxDocument &doc) { doc.setCellText(*table, 0, "Подпись"); };
        });

        // Find and replace.
        row("replace all, longer", {}, [](DocxDocument &doc) {
            doc.insertText(0, "a b a");
            // "a b a" becomes "long b long", from 5 to 11 characters; two matches in one paragraph
            // make the second one's position depend on the first replacement.
            return [](DocxDocument &doc) { doc.replaceAll("a", "long", {}); };
        });
        row("replace all with codes", {}, [](DocxDocument &doc) {
            doc.insertText(0, "x; y; z");
            // In Word's codes these are a paragraph mark, a tab and the text found. Each match of
            // 2 characters thus becomes 4, and the paragraph ends up as three.
            return [](DocxDocument &doc) { doc.replaceAll("; ", "^p^t^&", {}); };
        });
        row("replace all in kept texts", {}, [fill](DocxDocument &doc) {
            fill(doc);
            return [](DocxDocument &doc) { doc.replaceAll("Дом", "Дача", {}); };
        });
        row("replace all finding nothing", {}, [fill](DocxDocument &doc) {
            fill(doc);
            // An unsuccessful search must leave the length alone, although it goes through all the
            // texts.
            return [](DocxDocument &doc) { doc.replaceAll("{court}", "x", {}); };
        });
        row("replace all across a template's runs", "template.docx", [](DocxDocument &) {
            return [](DocxDocument &doc) { doc.replaceAll("{claimant}", "Иванов Иван Иванович", {}); };
        });
        row("text in a template", "template.docx", [](DocxDocument &) {
            return [](DocxDocument &doc) { doc.insertText(3, "ab\rcd"); };
        });
    }

    // The length the document keeps (counted before the edit, then followed through it) is
    // the length counted from the tree after it, and from the document written and read back.
    void cachedLengthFollowsEveryEdit()
    {
        QFETCH(QString, document);
        QFETCH(PreparedEdit, edit);
        const std::unique_ptr<DocxDocument> doc = document.isEmpty() ? DocxDocument::createEmpty() : DocxDocument::load(path(document));
        const DocxEdit run = edit.prepare(*doc);
        // Asking here is the point of the test: the length is counted before the edit, so the
        // answer afterwards comes from following the change. Without this call a first count after
        // the edit would prove nothing.
        doc->length(); // known when the edit starts
        run(*doc);
        const int kept = doc->length();
        // An end far past the document is cut back to its real end, so this counts the characters
        // without relying on the length under test.
        QCOMPARE(kept, int(doc->text(0, INT_MAX).size()));
        const QString file = path("cached-length.docx");
        doc->save(file);
        // Writing and reading back catches a length that agrees with the tree in memory but not
        // with what was stored.
        QCOMPARE(kept, DocxDocument::load(file)->length());
    }

    // A document large enough to be written and deflated on several threads reads back whole
    // (the reader checks the checksum): a table only filled, then one written through the tree.
    void largeDocumentReadsBack()
    {
        constexpr int Rows = 5000;
        TWord word;
        word.Create();
        word.NewDoc();
        for (const bool throughTree : {false, true}) {
            word.AddParagraph(throughTree ? "second" : "first");
            const OleObject table = word.AddTable(Rows, 2);
            // Done before the rows are filled, so the whole filling of the second table happens
            // with a cell already in the tree. Setting the tab last would test a different path.
            if (throughTree)
                table.call("Cell", {Rows, 2}).toObject().object("Range").set("Text", "a\tb");
            // The flag prints as 0 or 1, for example "Строка 7 & <1>" in the second table, so rows
            // that ended up in the wrong table are noticed.
            for (int r = 1; r <= Rows; ++r)
                table.call("Cell", {r, 1}).toObject().object("Range").set("Text", QString("Строка %1 & <%2>").arg(r).arg(throughTree));
        }
        word.AddParagraph("end");
        const QByteArray xml = documentXmlOf(show(word));
        // Guards the premise of the test: a document that came out small would not exercise the
        // writing in pieces.
        QVERIFY(xml.size() > 1'000'000);
        const pugi::xml_document parsed = parse(xml);
        QCOMPARE(count(parsed, "//w:tbl/w:tr"), 2 * Rows);
        for (const int table : {1, 2})
            for (const int row : {1, Rows / 2, Rows}) {
                const QString xpath = QString("//w:tbl[%1]/w:tr[%2]/w:tc[1]//w:t").arg(table).arg(row);
                QCOMPARE(QString::fromUtf8(parsed.select_node(qPrintable(xpath)).node().text().get()),
                         QString("Строка %1 & <%2>").arg(row).arg(table == 2));
            }
        QCOMPARE(count(parsed, "//w:tbl[2]/w:tr[last()]/w:tc[2]//w:tab"), 1);
        // The very last paragraph is the empty one after the added text, so "end" is in the one
        // before it.
        QCOMPARE(QString::fromUtf8(parsed.select_node("/w:document/w:body/w:p[last() - 1]//w:t").node().text().get()), QString("end"));
    }

    // LibreOffice opens what the engine writes and reads the same text.
    void libreOfficeReadsTheDocument()
    {
        TWord word;
        word.Create();
        word.NewDoc(m_template);
        word.FindAndReplace("{claimant}", "Петров^lПётр");
        word.AddParagraph("Опись имущества");
        const OleObject table = word.AddTable(2, 2);
        table.call("Cell", {2, 2}).toObject().object("Range").set("Text", "1 500 000,00");
        const QString file = show(word);
        QTemporaryDir out;
        QVERIFY(!convertWithLibreOffice({file}, "txt:Text (encoded):UTF8", out.path()).isNull());
        // The complete base name is needed because the name of an untitled document contains dots
        // in its time; cutting at the first dot would look for a file that does not exist.
        QFile text(QDir(out.path()).filePath(QFileInfo(file).completeBaseName() + ".txt"));
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QString read = QString::fromUtf8(text.readAll());
        // "Конец" is the template's own last paragraph, which must survive the text and table
        // added after it.
        for (const char *expected : {"Истец: Петров\nПётр", "Опись имущества", "1 500 000,00", "Конец"})
            QVERIFY2(read.contains(QString::fromUtf8(expected)), qPrintable(read));
    }

    void unusableTemplates_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // Empty content means that the test writes no file at all.
        QTest::newRow("missing") << QByteArray() << "the file does not exist";
        QTest::newRow("plain text") << QByteArray("Исковое заявление") << "it is not a Word document";
        // The literal is split so that the zeros are not taken as part of the last hex escape: 8
        // bytes and 4 characters make the 12 given.
        QTest::newRow("legacy binary") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" "0000", 12)
                                       << "binary Word 97-2003 file, which is not supported; open it in a word "
                                          "processor and save it as a Word document (.docx)";
        QTest::newRow("damaged package") << QByteArray("PK\x03\x04 broken", 11) << "the file is damaged";
    }

    void unusableTemplates()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString file = path(QString("bad-%1.dot").arg(QTest::currentDataTag()));
        if (!content.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        TWord word;
        word.Create();
        try {
            // Only this step may fail: Create stays outside the try, so an error there is not
            // mistaken for the expected refusal.
            word.NewDoc(file);
            QFAIL("used an unusable template");
        } catch (const DolmiraError &e) {
            QVERIFY2(e.message().startsWith("The document \"" + file + "\" cannot be used: "), qPrintable(e.message()));
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
    }

    void hostileTemplates_data() { addHostileTemplateRows(); }

    // A template that would unpack to too much, lies about its sizes, holds parts that would
    // land outside the folder it is unpacked in, or XML that readers refuse, is refused with its
    // name and the reason before anything large is unpacked.
    void hostileTemplates()
    {
        // Python code that builds the package; the shared helper that adds the rows supplies it
        // together with the expected reason.
        QFETCH(QString, code);
        QFETCH(QString, reason);
        const QString file = path(QString("hostile-%1.dotx").arg(QTest::currentDataTag()).replace(' ', '-'));
        QVERIFY(makePackage(file, code));
        TWord word;
        word.Create();
        // Taken after the package is built and the instance created, and just before the peak is
        // reset, so only what NewDoc uses is measured.
        const qint64 before = memoryMB("VmRSS:");
        QVERIFY(resetMemoryPeak());
        try {
            word.NewDoc(file);
            QFAIL("used a hostile template");
        } catch (const DolmiraError &e) {
            // The whole message is compared and not just a part, so a template refused for some
            // other reason fails the test.
            QCOMPARE(e.message(), "The document \"" + file + "\" cannot be used: " + reason);
        }
        // Uses the peak and not the present value, since memory taken while unpacking may be free
        // again once the error arrives. With 80 MB before and a peak of 95 MB the growth is 15.
        const qint64 growth = memoryMB("VmHWM:") - before;
        QVERIFY2(growth < 50, qPrintable(QString("resident memory grew by %1 MB").arg(growth)));
    }

    // A template with as many parts as allowed is read and saved whole.
    void templateWithManyParts()
    {
        const QString file = path("many-parts.dotx");
        // Adds f0.bin to f9996.bin, 9997 parts, each holding its own number. With the 3 of the
        // minimal package this makes the 10000 checked below.
        QVERIFY(makePackage(file, "minimal()\nfor i in range(9997): part('word/media/f%d.bin' % i, b'%d' % i)"));
        TWord word;
        word.Create();
        word.NewDoc(file);
        QVERIFY(word.FindAndReplace("Text", "Иск"));
        const QString shown = show(word);
        QProcess python;
        // testzip prints None when every checksum is right, and the set drops duplicate names, so
        // 10000 means that many distinct parts. The last added part must still hold "9996".
        python.start("/usr/bin/python3", {"-c", "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                                                "print(z.testzip(), len(set(z.namelist())), z.read('word/media/f9996.bin').decode())",
                                          shown});
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(python.readAllStandardOutput().trimmed(), QByteArray("None 10000 9996"));
        QCOMPARE(readWithPythonDocx(shown), QStringList{"P|Иск"});
    }

    void errorsNameTheMember()
    {
        TWord word;
        word.Create();
        try {
            // Called before NewDoc, so the error has to come from the Application object itself,
            // without any document open.
            word.MyWord.call("Frobnicate");
            QFAIL("no error");
        } catch (const DolmiraError &e) {
            QCOMPARE(e.message(), QString("Unknown name \"Frobnicate\": the Application object of Word.Application has no such member."));
        }
        word.NewDoc();
        try {
            // The text is in the place of a number, and the message must name the object, the
            // member and both types.
            word.MyWord.object("ActiveDocument").call("Range", {"start", 1});
            QFAIL("no error");
        } catch (const DolmiraError &e) {
            QCOMPARE(e.message(), QString("Type mismatch in Document.Range: Number expected, String given"));
        }
        // Member names are matched without regard to letter case.
        QCOMPARE(word.MyWord.object("ACTIVEDOCUMENT").call("range").toObject().get("END").toInt(), 1);
    }

    void showingWritesUniqueFilesAndSaysWhereWhenNothingOpensThem()
    {
        TWord word;
        word.Create();
        word.NewDoc();
        word.AddParagraph("first");
        const QString first = show(word);
        // After Hide the next Show writes the document again, and under a new name, so a file the
        // user may already be editing is not overwritten.
        word.Hide();
        const QString second = show(word);
        QVERIFY(first != second && QFile::exists(first) && QFile::exists(second));
        word.Hide();
        m_canOpen = false;
        try {
            word.Show();
            QFAIL("no error");
        } catch (const DolmiraError &e) {
            // The document is written before the opener is asked, so it exists even when opening
            // fails; the message must carry its path, or the user could not find it.
            QVERIFY2(e.message().contains(m_shown.last()) && QFile::exists(m_shown.last()), qPrintable(e.message()));
        }
    }

    void fileSafeStems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stem");
        QTest::newRow("plain") << QString("Раздел — Кузнецов, Кузнецова — 2026-12-15")
                               << QString("Раздел — Кузнецов, Кузнецова — 2026-12-15");
        // Separators become "_" and leading dots go: "../a/b\c" turns into ".._a_b_c" and then
        // "_a_b_c", which cannot lead out of the folder.
        QTest::newRow("path separators") << QString("../a/b\\c") << QString("_a_b_c");
        QTest::newRow("characters desktops refuse") << QString("a:b*c?d\"e<f>g|h") << QString("a_b_c_d_e_f_g_h");
        // 0x01 and the direction override 0x202E disappear, while the tab, the pair "\r\n" and the
        // line separator 0x2028 each become one space, so words stay apart.
        QTest::newRow("control characters") << (QString("a") + QChar(0x0001) + "b\tc\r\nd" + QChar(0x2028) + "e" + QChar(0x202E) + "f")
                                            << QString("ab c d ef");
        QTest::newRow("leading dots") << QString("..hidden") << QString("hidden");
        // Dots and spaces at the end go together however they alternate; trimming each kind once
        // would leave "name.".
        QTest::newRow("trailing dots and spaces") << QString("name. . ") << QString("name");
        QTest::newRow("nothing left") << QString(" .. \n") << QString();
    }
    void fileSafeStems()
    {
        QFETCH(QString, name);
        QFETCH(QString, stem);
        QCOMPARE(WordEngine::fileSafeStem(name), stem);
    }

    void longNamesAreCutAtAWholeCharacter()
    {
        const QString house = QString::fromUcs4(U"\U0001F3E0");
        // The limit is in UTF-8 bytes and not characters. Each "Ж" takes 2 bytes, so the 150 alone
        // make 300, and exactly 100 of them fit into 200.
        const QString stem = WordEngine::fileSafeStem(QString("Ж").repeated(150) + house.repeated(100));
        QVERIFY(stem.toUtf8().size() <= 200);
        QVERIFY(stem.startsWith(QString("Ж").repeated(100)));
        QVERIFY(!stem.back().isHighSurrogate());
        QCOMPARE(QString::fromUtf8(stem.toUtf8()), stem); // no half of a pair left
    }

    void shownDocumentIsNamedByItsTitleAndNeverReplacesAFile()
    {
        const QDir folder(path("Documents/Dolmira"));
        // Made here because the user's file has to be in place before the engine writes anything,
        // also when this test is run alone.
        QVERIFY(folder.mkpath("."));
        const QString title = "Перечень имущества — Кузнецов — 2026-12-15";
        // Takes the very name that the title would give, so the engine is forced to choose
        // another.
        QFile existing(folder.filePath(title + ".docx"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("the user's own file");
        existing.close();

        TWord word;
        word.Create();
        word.NewDoc();
        word.AddParagraph("list");
        const OleObject property = word.MyWord.object("ActiveDocument").get("BuiltInDocumentProperties", {"Title"}).toObject();
        property.set("Value", title);
        QCOMPARE(property.get("Value").toString(), title);
        const QString first = show(word);
        QCOMPARE(first, folder.filePath(title + " (2).docx"));
        word.Hide();
        // Now both the plain name and "(2)" are taken, so the number moves on to 3.
        QCOMPARE(show(word), folder.filePath(title + " (3).docx"));
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QCOMPARE(existing.readAll(), QByteArray("the user's own file"));
        {
            // Checks that the numbered file is this document and not a copy of the one whose name
            // was taken.
            const auto written = DocxDocument::load(first);
            QVERIFY(written->text(0, written->length()).contains("list"));
        }

        // A title that names another folder or holds a line break still names a file here.
        word.Hide();
        property.set("Value", "../../x/y\nz");
        // The slashes give ".._.._x_y", the line break a space, and only the leading dots are
        // dropped, so those in the middle remain: "_.._x_y z".
        QCOMPARE(show(word), folder.filePath("_.._x_y z.docx"));
        // Other built-in properties are not kept, and say so.
        QVERIFY_THROWS_EXCEPTION(DolmiraError, word.MyWord.object("ActiveDocument").get("BuiltInDocumentProperties", {"Author"}));
    }

    void untitledDocumentIsNamedByTheTime()
    {
        TWord word;
        word.Create();
        word.NewDoc();
        const QString name = QFileInfo(show(word)).fileName();
        // The time is written with dots because a colon is not kept in file names. The optional
        // number allows for another untitled document written within the same second.
        QVERIFY2(QRegularExpression("^Dolmira \\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d( \\(\\d+\\))?\\.docx$").match(name).hasMatch(),
                 qPrintable(name));
    }

    void quitEndsTheInstance()
    {
        TWord word;
        word.Create();
        word.NewDoc();
        word.AddParagraph("unsaved");
        // The list still holds files from earlier tests, so the check is that it does not grow.
        const int shown = int(m_shown.size());
        QVERIFY(word.Close());
        QCOMPARE(int(m_shown.size()), shown); // nothing was written or shown
        // Once closed, the same TWord cannot be written to: the call fails with an error and does
        // not start a new instance silently.
        QVERIFY_THROWS_EXCEPTION(DolmiraError, word.AddParagraph("x"));
        // A second Close answers false and does not throw, so closing twice is harmless for the
        // caller.
        QVERIFY(!word.Close()); // the server has gone away
    }
};

DOLMIRA_TEST_MAIN(TestWordEngine)
#include "tst_wordengine.moc"
