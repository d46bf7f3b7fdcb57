/*
 * Checks formatting through the Writer layer by writing a value into a real office document and
 * reading it back. One hidden document is opened in initTestCase and shared by the later slots,
 * while propertyFamilies opens a fresh one for each of its rows. Refused calls are checked by the
 * text of the exception they throw. Qt runs the slots in declaration order, and some lean on
 * earlier ones: bookmarks needs the text written in initTestCase, and exportForTheEye needs the
 * page style that pageStyles leaves behind.
 */
#include "config/uErrors.h"
#include "office/uOpenOffice.h"
#include "testlib/headlessoffice.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QMap>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

// Formatting, page styles, bookmarks, frames, printing, locale data and number formats of
// the Writer layer, against a real headless LibreOffice.
class TestWriterFormat : public QObject {
    Q_OBJECT

private:
    // Has to be running before any writer connects. It is declared first, so it is destroyed last,
    // after m_writer and m_dir.
    HeadlessOffice m_office;
    // Holds the PDF, the print output and the fake picture, and is deleted with the test object
    // unless initTestCase turns that off.
    QTemporaryDir m_dir;
    // The shared document. Its open frame also keeps the office alive while propertyFamilies
    // closes its own document after each row, because the suite ends with its last frame.
    TOOWriter m_writer;

    // Runs the action and returns the text of what it threw, or an empty string when it went
    // through. Comparing the result with a message therefore checks both that the call was refused
    // and for which reason.
    template <typename F>
    static QString failure(F action)
    {
        try {
            action();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    // Writes a value and reads it back through the same property.
    template <typename T>
    static void roundTrip(TOOProperty<T> &property, const T &value)
    {
        // T is deduced from both arguments and must agree, so the cases wrap literals as QString
        // or TOpenColor. A failed QCOMPARE leaves just this helper, which does no harm because
        // roundTrip is the last call in each case.
        property = value;
        QCOMPARE(property(), value);
    }

    // Every family's write and read-back, one per value type, by the name of the case.
    using Case = std::function<void(TOOWriter &)>;
    // The standard page style with its header on: header properties exist only then.
    static TOOWriterPageStyle &withHeader(TOOWriter &w)
    {
        // The header is switched on before the reference is handed back, so in
        // withHeader(w).HeaderBodyDistance it is already there when roundTrip writes.
        TOOWriterPageStyle &style = w.PageStyles().GetPageStyleByName("Standard");
        style.HeaderIsOn = true;
        return style;
    }
    // The one table behind both the row names and the code run for them. QMap sorts by key, so the
    // rows run alphabetically and not as written here, and a name used twice would leave a single
    // row.
    static const QMap<QString, Case> &cases()
    {
        // Built on the first call and kept, so both callers see the same map.
        static const QMap<QString, Case> table = {
            {"characters: text", [](TOOWriter &w) { roundTrip(w.ModelCursor().Font().FontName, QString("Liberation Sans")); }},
            {"characters: integer", [](TOOWriter &w) { roundTrip(w.ModelCursor().Font().Weight, qint32(150)); }},
            {"characters: Boolean", [](TOOWriter &w) { roundTrip(w.ModelCursor().Font().Contoured, true); }},
            {"characters: colour", [](TOOWriter &w) { roundTrip(w.ModelCursor().Font().BackColor, TOpenColor(0x00C0FF)); }},
            {"characters: enumeration", [](TOOWriter &w) { roundTrip(w.ModelCursor().Font().CaseMap, ocmSmallcaps); }},
            {"characters: emphasis below", [](TOOWriter &w) { roundTrip(w.ModelCursor().Font().Emphasis, ofeCircleBelow); }},
            {"paragraphs: text", [](TOOWriter &w) { roundTrip(w.ModelCursor().Para().StyleName, QString("Heading 1")); }},
            {"paragraphs: integer", [](TOOWriter &w) { roundTrip(w.ModelCursor().Para().Orphans, qint32(3)); }},
            {"paragraphs: Boolean", [](TOOWriter &w) { roundTrip(w.ModelCursor().Para().KeepTogether, true); }},
            {"paragraphs: colour", [](TOOWriter &w) { roundTrip(w.ModelCursor().Para().BackColor, TOpenColor(0xE0E0E0)); }},
            {"paragraphs: enumeration", [](TOOWriter &w) { roundTrip(w.ModelCursor().Para().LastLineAlignment, ophCenter); }},
            {"paragraphs: structure",
             [](TOOWriter &w) { roundTrip(w.ModelCursor().Para().DropCapFormat, TOpenDropCapFormat{2, 1, 0}); }},
            {"paragraph margin: integer", [](TOOWriter &w) { roundTrip(w.ModelCursor().Para().Margin().Right, qint32(1270)); }},
            {"paragraph border: structure",
             [](TOOWriter &w) { roundTrip(w.ModelCursor().Para().Border().Bottom, TOpenBorderLine{0x008000, 0, 35, 0}); }},
            {"paragraph border: distance", [](TOOWriter &w) { roundTrip(w.ModelCursor().Para().Border().TopDistance, qint32(254)); }},
            {"page style: Boolean", [](TOOWriter &w) { roundTrip(w.PageStyles().GetPageStyleByName("Standard").HeaderIsOn, true); }},
            {"page style: integer",
             [](TOOWriter &w) { roundTrip(withHeader(w).HeaderBodyDistance, qint32(508)); }},
            {"page style: colour",
             [](TOOWriter &w) { roundTrip(withHeader(w).HeaderBackColor, TOpenColor(0xF0F0F0)); }},
            {"page style: enumeration",
             [](TOOWriter &w) { roundTrip(w.PageStyles().GetPageStyleByName("Standard").PageStyleLayout, oplAll); }},
            {"page style: structure",
             [](TOOWriter &w) {
                 // The third number is the outer line width. 35 is 20 twips rounded (20 × 2540 /
                 // 1440 = 35.3), and roundTrip compares the whole structure, so a width that
                 // shifts in conversion would fail the case.
                 roundTrip(withHeader(w).HeaderBottomBorder, TOpenBorderLine{0x000080, 0, 35, 0});
             }},
            {"page style border: distance",
             [](TOOWriter &w) { roundTrip(w.PageStyles().GetPageStyleByName("Standard").Border().LeftDistance, qint32(127)); }},
            {"frame: integer", [](TOOWriter &w) { roundTrip(w.TextFrames().GetTextFrame(0).Height, qint32(2540)); }},
            {"frame: Boolean", [](TOOWriter &w) { roundTrip(w.TextFrames().GetTextFrame(0).SizeProtected, true); }},
            {"frame: colour", [](TOOWriter &w) { roundTrip(w.TextFrames().GetTextFrame(0).BackColor, TOpenColor(0xFFF0F0)); }},
            {"frame: enumeration", [](TOOWriter &w) { roundTrip(w.TextFrames().GetTextFrame(0).Surround, owmParallel); }},
            {"frame: structure",
             [](TOOWriter &w) {
                 // 127 is exactly 72 twips, which matters because the shadow width is compared
                 // here along with the other fields.
                 roundTrip(w.TextFrames().GetTextFrame(0).ShadowFormat, TOpenShadowFormat{osfTopLeft, 127, false, 0x404040});
             }},
            {"frame margin: integer", [](TOOWriter &w) { roundTrip(w.TextFrames().GetTextFrame(0).Margin().Top, qint32(127)); }},
            {"picture: double", [](TOOWriter &w) { roundTrip(w.GraphicFrames().GetGraphicFrame(0).Gamma, 1.5); }},
            {"picture: integer", [](TOOWriter &w) { roundTrip(w.GraphicFrames().GetGraphicFrame(0).Transparency, qint32(20)); }},
            {"picture: Boolean", [](TOOWriter &w) { roundTrip(w.GraphicFrames().GetGraphicFrame(0).VertMirrored, true); }},
            {"table: text", [](TOOWriter &w) { roundTrip(w.Tables().GetTable(0).PageDescName, QString("Standard")); }},
            {"cell: integer", [](TOOWriter &w) { roundTrip(w.Tables().GetTable(0).GetCell(0, 0).Format, qint32(4)); }},
        };
        return table;
    }

private slots:
    // Qt pairs this with propertyFamilies by the _data suffix. Each row carries just the name of
    // its case, and the test looks the function up again.
    void propertyFamilies_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : cases().keys())
            QTest::newRow(qPrintable(name)) << name;
    }

    // Runs once per row on a new document, so that no case sees formatting left by another. The
    // setup builds one of everything a case may address: text, frame 0, picture 0, table 0 and its
    // cell (0, 0).
    void propertyFamilies()
    {
        QFETCH(QString, name);
        TOOWriter writer;
        writer.SetConnect(true);
        writer.OpenDocument({}, {oomHidden}, ommNever);
        // Created after OpenDocument, so it closes only a document that did open. It also runs
        // when a later step throws, and before the writer itself is destroyed.
        const auto close = qScopeGuard([&writer] { writer.CloseDocument(); });
        writer.ViewCursor().SetText("Текст");
        // Stretches the model cursor over the text, since the character and paragraph cases format
        // what this cursor covers.
        writer.ModelCursor().GotoStart(false);
        writer.ModelCursor().GotoEnd(true);
        // Moves to the end without extending the selection, so that the frame, picture and table
        // go in after the text.
        writer.ViewCursor().GotoEnd(false);
        writer.TextFrames().Append("Рамка", writer.ViewCursor());
        writer.GraphicFrames().Append("Картинка", writer.ViewCursor());
        // DOLMIRA_SOURCE_DIR is joined to the path at compile time, so it must be defined as a
        // string literal.
        writer.GraphicFrames().GetGraphicFrame(0).LoadFromFile(DOLMIRA_SOURCE_DIR "/resources/desktop/icons/dolmira-16.png");
        writer.Tables().Insert(1, 1, "Т", writer.ViewCursor());
        // An unknown name would give an empty function, and calling that throws. The names come
        // from the keys of this same map, so the lookup finds its case.
        cases().value(name)(writer);
    }

    // Qt calls this before any test slot, wherever it is declared, so propertyFamilies above
    // already finds the office running.
    void initTestCase()
    {
        QVERIFY2(m_office.start(), qPrintable(m_office.error));
        // The folder is removed when the variable is unset or empty, and any other value keeps it.
        m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("DOLMIRA_KEEP_TEST_FILES"));
        m_writer.SetConnect(true);
        m_writer.OpenDocument({}, {oomHidden}, ommNever);
        // The bookmarks slot counts letters in this text: its first seven are "Исковое".
        m_writer.ViewCursor().SetText("Исковое заявление");
    }

    void cleanupTestCase() { m_office.stop(); }

    // One write and read-back per value type of each property family: text, integer,
    // Boolean, colour, enumeration and structure, through the one generic path.
    void characterAndParagraphProperties()
    {
        // Font() and Para() act on the range of the cursor, so the whole text is selected first:
        // to the start without extending, then to the end with it.
        TOOModelCursor &cursor = m_writer.ModelCursor();
        cursor.GotoStart(false);
        cursor.GotoEnd(true);
        TOOCharProperties &font = cursor.Font();
        font.FontName = "Liberation Serif";
        font.Weight = 150;
        font.Height = 16;
        font.Shadowed = true;
        font.Color = 0x0000FF; // red in the layer's byte order
        font.Underline = ofuDouble;
        font.Posture = ofpItalic;
        // Reading starts after the last write to the font, so these lines also show that a later
        // property did not disturb an earlier one.
        QCOMPARE(font.FontName(), QString("Liberation Serif"));
        QCOMPARE(font.Weight(), 150);
        QCOMPARE(font.Height(), 16);
        QVERIFY(font.Shadowed());
        QCOMPARE(font.Color(), TOpenColor(0x0000FF));
        QCOMPARE(font.Underline(), ofuDouble);
        QCOMPARE(font.Posture(), ofpItalic);

        TOOParaProperties &para = cursor.Para();
        para.HoriAlignment = ophCenter;
        para.LineSpacing = TOpenLineSpacing{olsProp, 150};
        para.FirstLineIndent = 1270; // lengths that are whole twips read back exactly
        // 100 is about 56.7 twips, not a whole number, and just the location is read back from
        // this structure.
        para.ShadowFormat = TOpenShadowFormat{osfBottomRight, 100, false, 0x808080};
        // 635 is 360 twips and the 254 below is 144, so both come back unchanged.
        para.Margin().Left = 635;
        para.Border().Left = TOpenBorderLine{0xFF0000, 0, 35, 0};
        para.Border().LeftDistance = 254;
        QCOMPARE(para.HoriAlignment(), ophCenter);
        QCOMPARE(para.LineSpacing(), (TOpenLineSpacing{olsProp, 150}));
        QCOMPARE(para.FirstLineIndent(), 1270);
        QCOMPARE(para.ShadowFormat().Location, osfBottomRight);
        QCOMPARE(para.Margin().Left(), 635);
        QCOMPARE(para.Border().Left().Color, TOpenColor(0xFF0000));
        QCOMPARE(para.Border().LeftDistance(), 254);
        // Not written by this test: it is the style a new document starts with. The value holds
        // here because exportForTheEye assigns another page style only later.
        QCOMPARE(para.PageStyleName(), QString("Standard"));
    }

    void pageStyles()
    {
        TOOWriterPageStyles &styles = m_writer.PageStyles();
        const int count = styles.Count();
        QVERIFY(count > 0);
        // A built-in style: it can be changed but not renamed or deleted, and both refusals are
        // checked in this slot.
        TOOWriterPageStyle &standard = styles.GetPageStyleByName("Standard");
        QVERIFY(!standard.IsUserDefined());
        QCOMPARE(failure([&] { standard.SetName("Другое"); }), QString("Specified page style is the default style."));

        // This style stays in the document on purpose of exportForTheEye, which puts the first
        // paragraph on it, so it must not be deleted here.
        styles.Append("Иск");
        QCOMPARE(styles.Count(), count + 1);
        QCOMPARE(failure([&] { styles.Append(""); }), QString("Cannot append new page style with empty name."));
        TOOWriterPageStyle &style = styles.GetPageStyleByName("Иск");
        style.Size = TOpenSize{21590, 27940}; // Letter: whole twips, read back exactly
        QVERIFY(!style.Landscape());
        style.SetLandscape(true);
        QVERIFY(style.Landscape());
        // Turning the page swaps the two sides, 21590 × 27940 becoming 27940 × 21590. The second
        // SetLandscape(true) must change nothing: a blind swap would bring the width back to
        // 21590.
        QCOMPARE(style.Size(), (TOpenSize{27940, 21590}));
        style.SetLandscape(true);
        QCOMPARE(style.Width(), 27940);
        style.Margin().Left = 3000;
        QCOMPARE(style.Margin().Left(), 3000);
        style.BackColor = 0x00FFFF;
        QCOMPARE(style.BackColor(), TOpenColor(0x00FFFF));
        style.PageStyleLayout = oplMirrored;
        QCOMPARE(style.PageStyleLayout(), oplMirrored);

        // The header's cursor stays where its user left it; the footer gets its own.
        style.HeaderIsOn = true;
        // Header and footer are switched on before their cursors are asked for, as the text to
        // write into belongs to them.
        style.FooterIsOn = true;
        style.GetModelCursor(owhHeader).SetText("Верхний колонтитул");
        // Leaves the cursor at the end with nothing selected, so the next SetText adds " и дальше"
        // instead of replacing the first text. This works only if each call returns the same
        // cursor.
        style.GetModelCursor(owhHeader).GotoEnd(false);
        style.GetModelCursor(owhHeader).SetText(" и дальше");
        style.GetModelCursor(owhFooter).SetText("Нижний колонтитул");
        TOOModelCursor &header = style.GetModelCursor(owhHeader);
        header.GotoStart(false);
        header.GotoEnd(true);
        QCOMPARE(header.Text(), QString("Верхний колонтитул и дальше"));
        QCOMPARE(failure([&] { style.GetModelCursor(owhNone); }), QString("Cursor type \"owhNone\" only for internal use."));

        QCOMPARE(failure([&] { styles.DeleteByName("Нет такого"); }), QString("Page style with specified name not exist."));
        QCOMPARE(failure([&] { styles.DeleteByName("Standard"); }), QString("Specified page style is the default style."));
        // Valid indexes run from 0 to Count() - 1, so -1 and Count() test the nearest wrong value
        // on either side.
        QCOMPARE(failure([&] { styles.DeleteByIndex(-1); }), QString("Page style index out of bounds."));
        QCOMPARE(failure([&] { styles.DeleteByIndex(styles.Count()); }), QString("Page style index out of bounds."));
        styles.Append("Временный");
        // The position of a new style is not assumed to be the last, so it is searched by name.
        // The -1 start value shows a failed search before anything is deleted.
        int index = -1;
        for (int i = 0; i < styles.Count(); ++i)
            if (styles.GetPageStyle(i).Name() == "Временный")
                index = i;
        QVERIFY(index >= 0);
        styles.DeleteByIndex(index);
        // Back to one more than at the start: the temporary style is gone, and the refused calls
        // neither added nor removed one.
        QCOMPARE(styles.Count(), count + 1);
    }

    void bookmarks()
    {
        TOOBookmarks &bookmarks = m_writer.Bookmarks();
        TOOModelCursor &cursor = m_writer.ModelCursor();
        cursor.GotoStart(false);
        cursor.GoRight(7, true); // "Исковое"
        bookmarks.Append("Начало", cursor);
        QCOMPARE(failure([&] { bookmarks.Append("Начало", cursor); }), QString("Bookmark with specified name is already exists."));
        QVERIFY(bookmarks.IsExist("Начало"));
        // Moves the cursor away first, so that it can read "Исковое" again only if
        // SetCursorPosition brought it back over the bookmark's range.
        cursor.GotoEnd(false);
        bookmarks.GetBookmarkByName("Начало").SetCursorPosition(cursor);
        QCOMPARE(cursor.Text(), QString("Исковое"));
        // Unlike a page style, a bookmark may be appended with an empty name, and it counts as the
        // second one.
        bookmarks.Append({}, cursor);
        QCOMPARE(bookmarks.Count(), 2);
        QCOMPARE(failure([&] { bookmarks.DeleteByName("Нет"); }), QString("Bookmark with specified name not exist."));
        QCOMPARE(failure([&] { bookmarks.DeleteByIndex(5); }), QString("Bookmark index out of bounds."));
        bookmarks.DeleteAll();
        QCOMPARE(bookmarks.Count(), 0);
        // Deleting from an empty list must pass quietly, as an exception here would fail the test.
        bookmarks.DeleteAll();
    }

    // Frames and pictures share one name space; a picture loads from PNG and SVG.
    void framesAndPictures()
    {
        TOOViewCursor &view = m_writer.ViewCursor();
        view.GotoEnd(false);
        TOOTextFrames &frames = m_writer.TextFrames();
        frames.Append("Рамка", view);
        TOOTextFrame &frame = frames.GetTextFrameByName("Рамка");
        frame.Width = 6350;
        frame.AutoHeight = true;
        frame.Border().Top = TOpenBorderLine{0x000000, 0, 53, 0}; // 53 = 30 twips
        // Writes into the frame's own text, not the document body. The cursor taken below reads
        // the same text back.
        frame.ModelCursor().SetText("Текст в рамке");
        QCOMPARE(frame.Width(), 6350);
        QVERIFY(qAbs(frame.Border().Top().OuterLineWidth - 53) <= 1); // widths are kept in twips
        TOOModelCursor &inside = frame.ModelCursor();
        inside.GotoStart(false);
        inside.GotoEnd(true);
        QCOMPARE(inside.Text(), QString("Текст в рамке"));

        TOOGraphicFrames &pictures = m_writer.GraphicFrames();
        // The clash is tried both ways, a picture taking a text frame's name and then the reverse,
        // and each side has its own message.
        QCOMPARE(failure([&] { pictures.Append("Рамка", view); }), QString("Frame with specified name is already exists."));
        pictures.Append("Значок", view);
        QCOMPARE(failure([&] { frames.Append("Значок", view); }), QString("Text frame with specified name is already exists."));
        TOOGraphicFrame &picture = pictures.GetGraphicFrameByName("Значок");
        QCOMPARE(failure([&] { picture.LoadFromFile(m_dir.filePath("нет.png")); }), QString("File not found."));
        // The name ends in .png but the content is plain text, so the refusal has to come from
        // reading the file and not from its name.
        QFile notPicture(m_dir.filePath("не картинка.png"));
        QVERIFY(notPicture.open(QIODevice::WriteOnly));
        notPicture.write("just text");
        // Closing flushes the bytes to disk before the layer opens the file.
        notPicture.close();
        QCOMPARE(failure([&] { picture.LoadFromFile(notPicture.fileName()); }), QString("File format not support."));
        picture.LoadFromFile(DOLMIRA_SOURCE_DIR "/resources/desktop/icons/dolmira-256.png");
        picture.Width = 2000;
        picture.Height = 2000;
        // Loads over the earlier PNG in the same frame, so the count at the end is still 1.
        picture.LoadFromFile(DOLMIRA_SOURCE_DIR "/resources/icons/claim.svg");
        picture.ColorMode = ocrGreys;
        QCOMPARE(picture.ColorMode(), ocrGreys);
        // Four different values, so that sides swapped on the way would show. They are 72, 144,
        // 216 and 288 twips, hence the exact comparison.
        picture.Crop = TOpenGraphicCrop{127, 254, 381, 508};
        QCOMPARE(picture.Crop(), (TOpenGraphicCrop{127, 254, 381, 508}));
        QCOMPARE(pictures.Count(), 1);
    }

    void printer()
    {
        TOOWriterPrinter &printer = m_writer.Printer();
        printer.Name(); // a machine without printers answers too
        QCOMPARE(failure([&] { printer.SetCopyCount(0); }), QString("CopyCount property must be greater then 0."));
        // The refused 0 left the count as it was.
        QCOMPARE(printer.CopyCount(), 1);
        printer.SetCopyCount(2);
        printer.SetFileName(m_dir.filePath("печать.ps"));
        // A plain path goes in and a file URL comes out, with the Cyrillic letters escaped as
        // UTF-8 bytes: "п" becomes %D0%BF.
        QVERIFY(printer.FileName().startsWith("file:///"));
        QVERIFY(printer.FileName().endsWith("%D0%BF%D0%B5%D1%87%D0%B0%D1%82%D1%8C.ps"));
        printer.SetPages("1");
        // Printing into a file: the calls reach the printer, whether or not this machine has one.
        const QString printed = failure([&] { printer.Print({optCopyCount, optFileName, optPages}); });
        // A failure to print is logged and not counted against the test, because the result
        // depends on the machine.
        if (!printed.isEmpty())
            qInfo("printing into a file: %s", qPrintable(printed));
        printer.SetPageRows(2);
        QCOMPARE(printer.PageRows(), 2);
        printer.SetLandscape(true);
        QVERIFY(printer.Landscape());
    }

    void localeDataAndNumberFormats()
    {
        TOOGlobalLocale &locale = m_writer.GlobalLocale();
        QCOMPARE(locale.DecimalSeparator("ru", "RU", ""), QString(","));
        QCOMPARE(locale.DecimalSeparator("en", "US", ""), QString("."));
        QCOMPARE(locale.DateSeparator("de", "DE", ""), QString("."));
        // Without arguments the answer depends on the locale in use, so no particular separator is
        // expected.
        QVERIFY(!locale.DecimalSeparator().isEmpty());

        TOONumberFormats &formats = m_writer.NumberFormats();
        const QString format = "#,##0.000 \"руб.\"";
        // Must come before Add: the format is new to this document, and -1 is the answer for one
        // not found. Adding it twice gives the same key, so no duplicate is made.
        QCOMPARE(formats.Find(format), -1);
        const int key = formats.Add(format);
        QVERIFY(key >= 0);
        QCOMPARE(formats.Find(format), key);
        QCOMPARE(formats.Add(format), key);

        // A bordered table whose cells take the format, characters and borders.
        m_writer.ViewCursor().GotoEnd(false);
        // Columns come before rows in Insert, and cells are addressed from 0 in the same order, so
        // GetCell(1, 1) below is the last cell of this 2 × 2 table.
        m_writer.Tables().Insert(2, 2, "Суммы", m_writer.ViewCursor());
        TOOTable &table = m_writer.Tables().GetTableByName("Суммы");
        table.Margin().Left = 1000;
        QCOMPARE(table.Margin().Left(), 1000);
        TOOWriterCell &cell = table.GetCell(1, 1);
        cell.Format = key;
        cell.SetAsNumber(1234.5);
        cell.Font().Weight = 150;
        cell.Border().Bottom = TOpenBorderLine{0x0000FF, 0, 50, 0};
        // Read after SetAsNumber, so it also shows that writing a value keeps the cell's format.
        QCOMPARE(cell.Format(), key);
        QCOMPARE(cell.Font().Weight(), 150);
        QCOMPARE(cell.Border().Bottom().Color, TOpenColor(0x0000FF));
    }

    // The whole document as pages, to look at.
    void exportForTheEye()
    {
        m_writer.ModelCursor().GotoStart(false);
        // Naming a page style on the first paragraph puts the pages from there on in that style,
        // so the export shows the landscape layout, header and footer set up in pageStyles.
        m_writer.ModelCursor().Para().PageDescName = "Иск";
        // The name already ends in .pdf, and opening the same path below shows that no second
        // suffix was added. The file outlives the run only when DOLMIRA_KEEP_TEST_FILES is set.
        m_writer.ExportToPDF(m_dir.filePath("оформление.pdf"));
        QFile pdf(m_dir.filePath("оформление.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    }
};

// The .moc file is included after this because the Q_OBJECT class is declared in a .cpp file.
DOLMIRA_TEST_MAIN(TestWriterFormat)
#include "tst_writer_format.moc"
