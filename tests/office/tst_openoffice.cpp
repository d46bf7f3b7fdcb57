/*
 * Checks the Writer layer by the calls it sends to a scripted server standing in for the office
 * suite. The fake answers with named roots, so a recorded line such as "Doc.GetText()" shows both
 * the object addressed and the arguments. init() rebuilds the fake before each test function and
 * data row; a test then adds its answers, in most cases binds a new document through openNew(),
 * and compares the calls recorded after that. Answers must be in place before the layer asks for
 * the object concerned, since it may hold on to what it got.
 */
#include "config/uErrors.h"
#include "office/uOpenOffice.h"
#include "testlib/fakeserver.h"
#include "testlib/testmain.h"

#include <QApplication>

#include <stdexcept>

// The Writer layer against the recording fake: the calls it makes, in their order, where the
// order is what the suite relies on.
class TestOpenOffice : public QObject {
    Q_OBJECT

private:
    FakeServer fake;

    // A connected writer with a new document bound; the calls recorded so far are dropped.
    void openNew(TOOWriter &writer)
    {
        // Connecting obtains the desktop, and only a connected writer can load a document, so the
        // order is fixed. The empty file name asks for a new document.
        writer.SetConnect(true);
        QVERIFY(writer.Connect());
        writer.OpenDocument({}, {}, ommNever);
        // Loading records the property values and the cursor calls, which would otherwise stand at
        // the head of every expected list.
        fake.calls.clear();
    }

    // The message of what `action` throws, or a null string.
    template <typename F>
    static QString failure(F action)
    {
        // Only DolmiraError becomes text; another type passes through to the test. For that reason
        // the check of SetCopyCount in printerEntries() has a catch of its own.
        try {
            action();
        } catch (const DolmiraError &e) {
            return e.message();
        }
        return {};
    }

private slots:
    void init()
    {
        // A fresh object drops the answers, the recorded calls and a failAfter left by the test
        // before. Registering again also displaces the throwing server that connectNeverRaises()
        // puts under the same name.
        fake = FakeServer();
        fake.registerAs(OpenOfficeProgId);
        fake.answers.insert("App.CreateInstance", fake.root("Desktop"));
        // Every structure asked for is answered with the same root, so property values and a line
        // spacing alike appear as PV in the record. They can be told apart by the fields written
        // and by their order.
        fake.answers.insert("App.Bridge_GetStruct", fake.root("PV"));
        fake.answers.insert("Desktop.LoadComponentFromURL", fake.root("Doc"));
        // A key without an object name answers that member wherever it is called, as "Count" and
        // "Width" do in later tests. Here the enumeration of open documents is empty, so a file
        // looked for is not found and has to be loaded.
        fake.answers.insert("HasMoreElements", false);
        fake.answers.insert("Doc.GetText", fake.root("Text"));
        // The names separate the two cursors in the record: Model comes from the document's text,
        // View from its controller.
        fake.answers.insert("Text.CreateTextCursor", fake.root("Model"));
        fake.answers.insert("Doc.GetCurrentController", fake.root("Ctl"));
        fake.answers.insert("Ctl.GetViewCursor", fake.root("View"));
    }

    // The flag set and the macro mode are carried as plain integers and rebuilt at the call, the
    // flags through fromBits. The expected lists fix the order of the four properties, and a
    // property whose flag is not given is still written as false.
    void openDocumentLoadsWithFourPropertyValues_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("macro");
        QTest::addColumn<QStringList>("expected");
        // Every load ends with these calls: both cursors are fetched and moved to the end of the
        // document, where false means without selecting anything on the way.
        const QStringList cursors{"Doc.GetText()",          "Text.CreateTextCursor()", "Doc.GetCurrentController()",
                                  "Ctl.GetViewCursor()",    "View.GotoEnd(false)",     "Model.GotoEnd(false)"};
        // An empty name is not looked for among the open documents. It becomes the suite's factory
        // address for an empty Writer document.
        QTest::newRow("new document")
            << QString() << 0 << int(ommNever)
            << QStringList{"App.Bridge_GetStruct(\"com.sun.star.beans.PropertyValue\")", "PV.Name := \"Hidden\"",
                           "PV.Value := false", "App.Bridge_GetStruct(\"com.sun.star.beans.PropertyValue\")",
                           "PV.Name := \"AsTemplate\"", "PV.Value := false",
                           "App.Bridge_GetStruct(\"com.sun.star.beans.PropertyValue\")", "PV.Name := \"ReadOnly\"",
                           "PV.Value := false", "App.Bridge_GetStruct(\"com.sun.star.beans.PropertyValue\")",
                           "PV.Name := \"MacroExecutionMode\"", "PV.Value := 0",
                           "Desktop.LoadComponentFromURL(\"private:factory/swriter\", \"_blank\", 0, [PV, PV, PV, PV])"}
                   + cursors;
        // A file the suite does not have open: it is looked for first, then loaded.
        QTest::newRow("file, hidden read-only, macros always")
            << "/tmp/Дела/иск #1.odt" << int((TOpenOM{oomHidden, oomReadOnly}).bits()) << int(ommAlways)
            << QStringList{"Desktop.GetComponents()", "Desktop.GetComponents().CreateEnumeration()",
                           "Desktop.GetComponents().CreateEnumeration().HasMoreElements()",
                           "App.Bridge_GetStruct(\"com.sun.star.beans.PropertyValue\")", "PV.Name := \"Hidden\"",
                           "PV.Value := true", "App.Bridge_GetStruct(\"com.sun.star.beans.PropertyValue\")",
                           "PV.Name := \"AsTemplate\"", "PV.Value := false",
                           "App.Bridge_GetStruct(\"com.sun.star.beans.PropertyValue\")", "PV.Name := \"ReadOnly\"",
                           "PV.Value := true", "App.Bridge_GetStruct(\"com.sun.star.beans.PropertyValue\")",
                           "PV.Name := \"MacroExecutionMode\"", "PV.Value := 2",
                           "Desktop.LoadComponentFromURL(\"file:///tmp/%D0%94%D0%B5%D0%BB%D0%B0/%D0%B8%D1%81%D0%BA%20%231.odt\", "
                           "\"_blank\", 0, [PV, PV, PV, PV])"}
                   + cursors;
        // A template is never looked for among the open documents (a later store would
        // overwrite it), and is read only: asking for write access fails for a user who may
        // only read it.
        QTest::newRow("template")
            << "/t/isk.dot" << int((TOpenOM{oomAsTemplate, oomHidden}).bits()) << int(ommNever)
            << QStringList{"App.Bridge_GetStruct(\"com.sun.star.beans.PropertyValue\")", "PV.Name := \"Hidden\"",
                           "PV.Value := true", "App.Bridge_GetStruct(\"com.sun.star.beans.PropertyValue\")",
                           "PV.Name := \"AsTemplate\"", "PV.Value := true",
                           "App.Bridge_GetStruct(\"com.sun.star.beans.PropertyValue\")", "PV.Name := \"ReadOnly\"",
                           "PV.Value := true", "App.Bridge_GetStruct(\"com.sun.star.beans.PropertyValue\")",
                           "PV.Name := \"MacroExecutionMode\"", "PV.Value := 0",
                           "Desktop.LoadComponentFromURL(\"file:///t/isk.dot\", \"_blank\", 0, [PV, PV, PV, PV])"}
                   + cursors;
    }

    void openDocumentLoadsWithFourPropertyValues()
    {
        QFETCH(QString, fileName);
        QFETCH(int, mode);
        QFETCH(int, macro);
        QFETCH(QStringList, expected);
        TOOWriter writer;
        writer.SetConnect(true);
        // Connecting alone creates the desktop and nothing else; no document is touched yet.
        QCOMPARE(fake.calls, QStringList{"App.CreateInstance(\"com.sun.star.frame.Desktop\")"});
        fake.calls.clear();
        // A path becomes a file URL with its UTF-8 bytes percent-encoded. The "#" in "иск #1.odt"
        // must go as %23, because a bare one would begin the fragment of the URL and cut the file
        // name short.
        writer.OpenDocument(fileName, TOpenOM::fromBits(unsigned(mode)), TOpenMM(macro));
        QCOMPARE(fake.calls, expected);
    }
    // A recognised extension decides the filter ahead of the type, and the type matters mainly
    // when there is no extension. A name that fits neither gets ".odt" appended, so the stored
    // name always agrees with the filter used.
    void saveDocumentChoosesFilterAndExtension_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<QString>("storedAs");
        QTest::addColumn<QString>("filter");
        QTest::newRow("a.doc") << "/w/a.doc" << "" << "/w/a.doc" << "MS Word 97";
        // The extension is compared without regard to letter case, and the name is kept as it was
        // typed.
        QTest::newRow("a.DOC, Word97") << "/w/a.DOC" << "Word97" << "/w/a.DOC" << "MS Word 97";
        QTest::newRow("a, Word97") << "/w/a" << "Word97" << "/w/a.doc" << "MS Word 97";
        QTest::newRow("a") << "/w/a" << "" << "/w/a.odt" << "writer8";
        // The type is compared exactly: "word97" is not "Word97", so the name falls to the Writer
        // format.
        QTest::newRow("a, other type") << "/w/a" << "word97" << "/w/a.odt" << "writer8";
        QTest::newRow("a.odt, Word97") << "/w/a.odt" << "Word97" << "/w/a.odt" << "writer8";
        // A type other than Word97 overrides the ".doc" ending, but that ending stays in the name:
        // a.doc becomes a.doc.odt.
        QTest::newRow("a.doc, Writer") << "/w/a.doc" << "Writer" << "/w/a.doc.odt" << "writer8";
        QTest::newRow("a.txt") << "/w/a.txt" << "" << "/w/a.txt.odt" << "writer8";
        // The extension is sought in the last part of the path only; otherwise ".2/a" would pass
        // for one and no ".odt" would be added.
        QTest::newRow("dot in a folder") << "/w/v1.2/a" << "" << "/w/v1.2/a.odt" << "writer8";
    }

    void saveDocumentChoosesFilterAndExtension()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, fileType);
        QFETCH(QString, storedAs);
        QFETCH(QString, filter);
        TOOWriter writer;
        openNew(writer);
        writer.SaveDocument(fileName, fileType);
        // Two property values take three calls each and the store one, which makes the seven
        // compared. Whatever the layer asks before them is left out of the comparison.
        QCOMPARE(fake.calls.mid(fake.calls.size() - 7),
                 (QStringList{"App.Bridge_GetStruct(\"com.sun.star.beans.PropertyValue\")", "PV.Name := \"FilterName\"",
                              "PV.Value := \"" + filter + "\"", "App.Bridge_GetStruct(\"com.sun.star.beans.PropertyValue\")",
                              "PV.Name := \"Overwrite\"", "PV.Value := true",
                              "Doc.StoreAsURL(\"file://" + storedAs + "\", [PV, PV])"}));
    }

    // Only a ".pdf" ending, in either letter case, counts as present. Another extension is kept
    // and ".pdf" goes behind it, so report.odt becomes report.odt.pdf.
    void exportToPdfAppendsTheExtension_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("storedAs");
        QTest::newRow("no extension") << "/out/report" << "/out/report.pdf";
        QTest::newRow("upper case") << "/out/report.PDF" << "/out/report.PDF";
        QTest::newRow("dot in a folder") << "/out/a.b/report" << "/out/a.b/report.pdf";
        QTest::newRow("other extension") << "/out/report.odt" << "/out/report.odt.pdf";
    }

    void exportToPdfAppendsTheExtension()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, storedAs);
        TOOWriter writer;
        openNew(writer);
        writer.ExportToPDF(fileName);
        // The export uses StoreToURL, which writes a copy and leaves the document at its own
        // location. StoreAsURL, used for saving, would make the PDF the document's new home.
        QCOMPARE(fake.calls.mid(fake.calls.size() - 7),
                 (QStringList{"App.Bridge_GetStruct(\"com.sun.star.beans.PropertyValue\")", "PV.Name := \"FilterName\"",
                              "PV.Value := \"writer_pdf_Export\"", "App.Bridge_GetStruct(\"com.sun.star.beans.PropertyValue\")",
                              "PV.Name := \"Overwrite\"", "PV.Value := true",
                              "Doc.StoreToURL(\"file://" + storedAs + "\", [PV, PV])"}));
    }

    // The descriptor's settings in order, the match selected in a new model cursor on the
    // match's own text, and FindNext continuing from the match's end until it finds nothing.
    void findFirstAndFindNext()
    {
        fake.answers.insert("Doc.CreateSearchDescriptor", fake.root("SD"));
        fake.answers.insert("Doc.FindFirst", fake.root("Found"));
        // The match gets a text different from the document's, as a match inside a table cell has.
        // A cursor made on the body text could not be moved to it.
        fake.answers.insert("Found.GetText", fake.root("CellText"));
        fake.answers.insert("CellText.CreateTextCursor", fake.root("Sel"));
        // An empty variant is the suite's way of saying that nothing more was found.
        fake.answers.insert("Doc.FindNext", OleVariant());
        TOOWriter writer;
        openNew(writer);
        QVERIFY(writer.FindFirst("раз", {ospWholeWords, ospBackwards}));
        // The options not asked for are written as false rather than left out. The selection is
        // made in two moves: to the start of the match without selecting, then to its end with
        // true, which extends over the match.
        QCOMPARE(fake.calls, (QStringList{"Doc.CreateSearchDescriptor()", "SD.SearchString := \"раз\"",
                                          "SD.SearchBackwards := true", "SD.SearchCaseSensitive := false",
                                          "SD.SearchWords := true", "SD.SearchRegularExpression := false",
                                          "Doc.FindFirst(SD)", "Found.GetText()", "CellText.CreateTextCursor()",
                                          "Found.GetStart()", "Sel.GotoRange(Found.GetStart(), false)", "Found.GetEnd()",
                                          "Sel.GotoRange(Found.GetEnd(), true)"}));
        fake.calls.clear();
        QVERIFY(!writer.FindNext());
        // The search resumes at the end of the match, so the same match is not found again.
        QCOMPARE(fake.calls, (QStringList{"Found.End", "Doc.FindNext(Found.End, SD)"}));
        // The search that found nothing has dropped the match, and there is no longer a place to
        // continue from.
        QCOMPARE(failure([&] { writer.FindNext(); }), QString("Method FindNext without FindFirst."));
    }

    void findNextWithoutAMatchRaises()
    {
        fake.answers.insert("Doc.FindFirst", OleVariant());
        TOOWriter writer;
        openNew(writer);
        // No search has been made yet, which must give the same error as a search without a match,
        // tested below.
        QCOMPARE(failure([&] { writer.FindNext(); }), QString("Method FindNext without FindFirst."));
        QVERIFY(!writer.FindFirst("нет", {}));
        QVERIFY(!fake.calls.contains("Model.GotoRange"));
        QCOMPARE(failure([&] { writer.FindNext(); }), QString("Method FindNext without FindFirst."));
    }

    // A failure while the model cursor selects the match does not fail the search.
    void selectionFailureIsIgnored()
    {
        fake.answers.insert("Doc.FindFirst", fake.root("Found"));
        TOOWriter writer;
        openNew(writer);
        // The calls up to and including the search make seven, so the failure falls in the
        // selection, which begins with Found.GetText(). The result must still be true, because the
        // match itself was found.
        fake.failAfter = 8; // the descriptor, its five settings, the search, then the selection fails
        QVERIFY(writer.FindFirst("x", {}));
    }

    void replaceAll()
    {
        fake.answers.insert("Doc.CreateReplaceDescriptor", fake.root("RD"));
        TOOWriter writer;
        openNew(writer);
        // The carriage return reaches the suite unchanged inside the replacement string; the layer
        // neither splits nor escapes it.
        writer.ReplaceAll("#ИСТЕЦ#", "Иванов\rИван", {orpWholeWords});
        QCOMPARE(fake.calls, (QStringList{"Doc.CreateReplaceDescriptor()", "RD.SearchString := \"#ИСТЕЦ#\"",
                                          "RD.ReplaceString := \"Иванов\rИван\"", "RD.SearchWords := true",
                                          "RD.SearchCaseSensitive := false", "Doc.ReplaceAll(RD)"}));
    }

    // The descriptor is made once for the document: a further replacement sets its strings
    // alone, and its options when they differ; a new document gets a descriptor of its own.
    void replaceAllKeepsItsDescriptor()
    {
        fake.answers.insert("Doc.CreateReplaceDescriptor", fake.root("RD"));
        TOOWriter writer;
        openNew(writer);
        writer.ReplaceAll("{a}", "1", {orpWholeWords});
        // Drops the creation of the descriptor, so that the list below shows only what a further
        // replacement costs.
        fake.calls.clear();
        writer.ReplaceAll("{b}", "2", {orpWholeWords});
        writer.ReplaceAll("{c}", "3", {});
        // The second replacement repeats the options of the first and sends three calls. The third
        // differs in whole words only, yet both options are written again, the unchanged one
        // included.
        QCOMPARE(fake.calls, (QStringList{"RD.SearchString := \"{b}\"", "RD.ReplaceString := \"2\"", "Doc.ReplaceAll(RD)",
                                          "RD.SearchString := \"{c}\"", "RD.ReplaceString := \"3\"", "RD.SearchWords := false",
                                          "RD.SearchCaseSensitive := false", "Doc.ReplaceAll(RD)"}));
        // The descriptor comes from the document that made it, so the one kept for the former
        // document must be dropped on loading another.
        writer.OpenDocument({}, {}, ommNever);
        fake.calls.clear();
        writer.ReplaceAll("{d}", "4", {});
        QCOMPARE(fake.calls.value(0), QString("Doc.CreateReplaceDescriptor()"));
    }

    // Each match's text becomes the paragraphs in one call and the search goes on behind it,
    // with one descriptor for the document.
    void replaceAllByParagraphs()
    {
        fake.answers.insert("Doc.CreateSearchDescriptor", fake.root("SD"));
        fake.answers.insert("Doc.FindFirst", fake.root("Found"));
        fake.answers.insert("Doc.FindNext", OleVariant());
        TOOWriter writer;
        openNew(writer);
        // The paragraphs are joined by a carriage return, which the suite's text calls take as a
        // paragraph break. FindNext is given the replaced range as its starting point; a search
        // from the top would find a marker contained in the new text again and never end.
        writer.ReplaceAllByParagraphs("{m}", {"one", "two"});
        QCOMPARE(fake.calls, (QStringList{"Doc.CreateSearchDescriptor()", "SD.SearchCaseSensitive := true",
                                          "SD.SearchString := \"{m}\"", "Doc.FindFirst(SD)", "Found.SetString(\"one\rtwo\")",
                                          "Doc.FindNext(Found, SD)"}));
        fake.calls.clear();
        writer.ReplaceAllByParagraphs("{n}", {"three"});
        // Case sensitivity was set when the descriptor was made and is not sent again; only the
        // search string changes.
        QCOMPARE(fake.calls, (QStringList{"SD.SearchString := \"{n}\"", "Doc.FindFirst(SD)", "Found.SetString(\"three\")",
                                          "Doc.FindNext(Found, SD)"}));
    }

    void connectNeverRaises()
    {
        // Displaces the fake registered by init(), so that creating the server itself throws.
        // Connect() must then report false, with no exception leaving SetConnect.
        RegisterOleServer(OpenOfficeProgId, []() -> OleObject { throw DolmiraError("LibreOffice is not installed"); });
        TOOWriter writer;
        writer.SetConnect(true);
        QVERIFY(!writer.Connect());
        fake.registerAs(OpenOfficeProgId);
        // The second way to fail: the server exists, but what it returns for the desktop cannot be
        // used as one.
        fake.answers.insert("App.CreateInstance", OleVariant(42)); // not an object
        writer.SetConnect(true);
        QVERIFY(!writer.Connect());
    }

    // Writing false releases the document but keeps the desktop.
    void disconnectKeepsTheDesktop()
    {
        TOOWriter writer;
        openNew(writer);
        writer.SetConnect(false);
        // Connect() reports on the desktop, not on a document, so it stays true after the document
        // has been released.
        QVERIFY(writer.Connect());
        QVERIFY(!failure([&] { writer.ReplaceAll("a", "b", {}); }).isEmpty());
        // Neither the disconnection nor the refused ReplaceAll reached the suite: the missing
        // document is noticed before any call.
        QVERIFY(fake.calls.isEmpty());
    }

    void closeDocumentEndsTheSuiteWithItsLastFrame_data()
    {
        QTest::addColumn<int>("framesLeft");
        QTest::newRow("last frame") << 0;
        QTest::newRow("other frames") << 1;
    }

    void closeDocumentEndsTheSuiteWithItsLastFrame()
    {
        QFETCH(int, framesLeft);
        // The key has no object name and so serves the count of the desktop's frames.
        fake.answers.insert("Count", framesLeft);
        TOOWriter writer;
        openNew(writer);
        writer.CloseDocument();
        // The frames are counted after the document is closed, so its own frame no longer counts.
        // Asked earlier, the count would not be 0 with one document open, and the suite would keep
        // running.
        QStringList expected{"Doc.Close(true)", "Desktop.Frames", "Desktop.Frames.Count"};
        if (framesLeft == 0)
            expected << "Desktop.Terminate()";
        QCOMPARE(fake.calls, expected);
        // Ending the suite takes the desktop with it, so the writer is no longer connected. With
        // frames left it stays connected and can open another document.
        QCOMPARE(writer.Connect(), framesLeft != 0);
    }

    void visibleWhenEitherSideIsNotZero_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("visible");
        QTest::newRow("both") << 800 << 600 << true;
        QTest::newRow("zero width") << 0 << 600 << true;
        QTest::newRow("zero height") << 800 << 0 << true;
        QTest::newRow("none") << 0 << 0 << false;
    }

    void visibleWhenEitherSideIsNotZero()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, visible);
        // Both keys answer for any object, so the test does not depend on which window object is
        // asked for its size.
        fake.answers.insert("Width", width);
        fake.answers.insert("Height", height);
        TOOWriter writer;
        openNew(writer);
        QCOMPARE(writer.Visible(), visible);
    }

    // A table goes in at the cursor with rows before columns, and only a Writer cursor will do.
    void insertTable()
    {
        fake.answers.insert("Doc.CreateInstance", fake.root("Tbl"));
        fake.answers.insert("Doc.Text", fake.root("Body"));
        fake.answers.insert("Doc.GetTextTables", fake.root("Tables"));
        fake.answers.insert("Tables.GetByName", fake.root("T"));
        fake.answers.insert("T.GetName", "Таблица1");
        TOOWriter writer;
        openNew(writer);
        // The arguments are columns, then rows: 4 columns and 11 rows reach the suite as
        // Initialize(11, 4). With an empty name SetName is not called, and the table keeps the
        // name the suite gives it.
        writer.Tables().Insert(4, 11, QString(), writer.ViewCursor());
        writer.Tables().Insert(2, 1, "Раздел", writer.ViewCursor());
        QCOMPARE(fake.calls, (QStringList{"Doc.CreateInstance(\"com.sun.star.text.TextTable\")", "Tbl.Initialize(11, 4)",
                                          "Doc.Text", "Body.InsertTextContent(View, Tbl, false)",
                                          "Doc.CreateInstance(\"com.sun.star.text.TextTable\")", "Tbl.Initialize(1, 2)",
                                          "Doc.Text", "Body.InsertTextContent(View, Tbl, false)", "Tbl.SetName(\"Раздел\")"}));
        // Fetched before the record is cleared, since reaching the table makes calls of its own.
        TOOTextTableCursor &tableCursor = writer.Tables().GetTableByName("T").TextTableCursor();
        fake.calls.clear();
        QCOMPARE(failure([&] { writer.Tables().Insert(1, 1, {}, tableCursor); }), QString("Cursor must be a Writer property."));
        QCOMPARE(failure([&] { writer.ModelCursor().SyncFrom(tableCursor); }), QString("Cursor must be a Writer property."));
        QCOMPARE(failure([&] { writer.ViewCursor().SyncFrom(tableCursor); }), QString("Cursor must be a Writer property."));
        // The kind of cursor is checked before the first call, so a refused insertion leaves no
        // half-made table in the document.
        QVERIFY(fake.calls.isEmpty());
    }

    void deleteFailuresHaveTheirOwnMessages()
    {
        TOOWriter writer;
        openNew(writer);
        // From here the next call to the suite fails. Its own error must not come through: each
        // deletion replaces it with a message that fits an index or a name.
        fake.failAfter = 0;
        QCOMPARE(failure([&] { writer.Tables().DeleteByIndex(7); }), QString("Table index out of bounds."));
        QCOMPARE(failure([&] { writer.Tables().DeleteByName("Нет"); }), QString("Table with specified name not exist."));
    }

    // One cell object: a second GetCell re-points the instance the first returned, and the
    // cell's table cursor stands on the same cell by name.
    void getCellRepointsOneInstance()
    {
        fake.answers.insert("Doc.GetTextTables", fake.root("Tables"));
        fake.answers.insert("Tables.GetByIndex", fake.root("T"));
        TOOWriter writer;
        openNew(writer);
        TOOWriterCell &first = writer.Tables().GetTable(0).GetCell(2, 9);
        TOOWriterCell &second = writer.Tables().GetTable(0).GetCell(0, 0);
        // A reference kept from an earlier GetCell therefore follows the latest one. Code that
        // needs two cells has to finish with the first before asking for the second.
        QCOMPARE(&first, &second);
        fake.calls.clear();
        first.SetAsText("x");
        // The write through first lands in cell (0, 0), the one asked for last, and not in (2, 9).
        QCOMPARE(fake.calls, QStringList{"T.GetCellByPosition(0, 0).SetString(\"x\")"});
        writer.Tables().GetTable(0).GetCellRange(1, 0, 2, 3);
        QVERIFY(fake.calls.contains("T.CreateCursorByCellName(\"B1:C4\")"));
        // Columns and rows count from 0: (1, 0) is B1 and (2, 3) is C4. The cursor is then moved
        // to the far corner with true, which extends the selection to it.
        QCOMPARE(fake.calls.last(), QString("T.CreateCursorByCellName(\"B1:C4\").GotoCellByName(\"C4\", true)"));
    }

    // The column gives the letter and the row, counted from 0, gives the number plus one: column 2
    // and row 9 make C10.
    void cellNames_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 0 << 0 << "A1";
        QTest::newRow("C10") << 2 << 9 << "C10";
        // Column 25 is the last with a single letter.
        QTest::newRow("Z") << 25 << 0 << "Z1";
        QTest::newRow("D100") << 3 << 99 << "D100";
    }

    void cellNames()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QString, name);
        QCOMPARE(CellNameFromPosition(col, row), name);
    }

    // Colours are exchanged between the layer's byte order and the suite's; a structure is
    // made through the service manager and filled field by field in its order.
    void colourAndStructureConversions()
    {
        fake.answers.insert("Model.CharColor", int(0x7F0000FF)); // the suite's blue, a stray top byte
        TOOWriter writer;
        openNew(writer);
        TOOCharProperties &font = writer.ModelCursor().Font();
        // In the layer red is the lowest byte, in the suite the highest of three: 0x0000FF goes
        // out as 0xFF0000, which is 16711680.
        font.Color = 0x000000FF;
        // The answer 0x7F0000FF loses its top byte, and the remaining 0x0000FF, blue for the
        // suite, becomes 0xFF0000 here.
        QCOMPARE(font.Color(), TOpenColor(0x00FF0000));
        // The fields are filled before the structure is assigned, because the property takes the
        // structure as a value and later changes to it would not reach the paragraph.
        writer.ModelCursor().Para().LineSpacing = TOpenLineSpacing{olsFix, 500};
        font.Emphasis = ofeDotBelow; // the suite's FontEmphasis.DOT_BELOW is 11
        font.Emphasis = ofeAccentAbove;
        QCOMPARE(fake.calls, (QStringList{"Model.CharColor := 16711680", "Model.CharColor",
                                          "App.Bridge_GetStruct(\"com.sun.star.style.LineSpacing\")", "PV.Mode := 3",
                                          "PV.Height := 500", "Model.ParaLineSpacing := PV", "Model.CharEmphasis := 11",
                                          "Model.CharEmphasis := 4"}));
    }

    // Turning a page to the orientation it has makes no further call.
    void landscapeOnlyWhenItChanges()
    {
        fake.answers.insert("Doc.GetStyleFamilies", fake.root("Families"));
        fake.answers.insert("Families.GetByName", fake.root("Family"));
        fake.answers.insert("Family.GetByName", fake.root("Style"));
        // The scripted page is A4 lying on its side, in the suite's hundredths of a millimetre.
        fake.answers.insert("Style.IsLandscape", true);
        fake.answers.insert("Style.Width", 29700);
        fake.answers.insert("Style.Height", 21000);
        TOOWriter writer;
        openNew(writer);
        TOOWriterPageStyle &style = writer.PageStyles().GetPageStyleByName("Standard");
        fake.calls.clear();
        style.SetLandscape(true);
        // The current orientation is read first. Swapping the sides of a page that already lies
        // would turn it upright while it is still marked as landscape.
        QCOMPARE(fake.calls, QStringList{"Style.IsLandscape"});
        fake.calls.clear();
        style.SetLandscape(false);
        // Both sides are read before either is written. If the width were overwritten first, its
        // old value would be lost and both sides would end up 21000.
        QCOMPARE(fake.calls, (QStringList{"Style.IsLandscape", "Style.Width", "Style.Height", "Style.Width := 21000",
                                          "Style.Height := 29700", "Style.IsLandscape := false"}));
    }

    // The print call's options in their fixed order; none passes an empty array.
    void printOptions_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("none") << 0 << QStringList{};
        // The flags are given with the pages first, yet the copy count comes first in the call:
        // the order is the layer's, not the caller's.
        QTest::newRow("pages and copies") << int((TOpenPT{optPages, optCopyCount}).bits())
                                          << QStringList{"\"CopyCount\"", "\"Pages\""};
        QTest::newRow("all") << int((TOpenPT{optCopyCount, optFileName, optCollate, optPages}).bits())
                             << QStringList{"\"CopyCount\"", "\"FileName\"", "\"Collate\"", "\"Pages\""};
    }

    void printOptions()
    {
        QFETCH(int, options);
        QFETCH(QStringList, names);
        TOOWriter writer;
        openNew(writer);
        writer.Printer().Print(TOpenPT::fromBits(unsigned(options)));
        QStringList passed;
        // The prefix "PV.Name := " is 11 characters long, so what is kept is the option's name in
        // its quotes, as in the expected lists.
        for (const QString &call : fake.calls)
            if (call.startsWith("PV.Name := "))
                passed << call.mid(11);
        QCOMPARE(passed, names);
        // One PV stands for each option; without options the join is empty and the call reads
        // Doc.Print([]).
        const QString array = QStringList(names.size(), "PV").join(", ");
        QCOMPARE(fake.calls.last(), "Doc.Print([" + array + "])");
    }

    // Printer entries are found whatever their letter case, and a missing one is not added.
    void printerEntries()
    {
        // The suite describes a printer as an array of name and value pairs. These two have
        // lower-case names, while the layer looks for "Name" and "PaperSize".
        fake.answers.insert("Doc.GetPrinter", OleVariant(std::vector<OleVariant>{fake.root("E0"), fake.root("E1")}));
        fake.answers.insert("E0.Name", "name");
        fake.answers.insert("E0.Value", "Laser");
        fake.answers.insert("E1.Name", "papersize");
        TOOWriter writer;
        openNew(writer);
        TOOWriterPrinter &printer = writer.Printer();
        QCOMPARE(printer.Name(), QString("Laser"));
        QCOMPARE(printer.PaperFormat(), opfA3); // missing: 0
        fake.calls.clear();
        printer.SetPaperFormat(opfA4);
        QVERIFY(!fake.calls.join('\n').contains(":= 1"));
        // Nothing was written for the missing paper format, but the array is handed back all the
        // same, with its two entries and no third.
        QCOMPARE(fake.calls.last(), QString("Doc.SetPrinter([E0, E1])"));
        // PaperSize is found only under its exact name: nothing is handed back.
        fake.calls.clear();
        printer.SetPaperSize({100, 200});
        QVERIFY(!fake.calls.join('\n').contains("SetPrinter"));
        // The exception here is std::out_of_range, which failure() does not turn into text, so the
        // lambda returns its message.
        QCOMPARE(QString::fromUtf8([&] {
                     try {
                         printer.SetCopyCount(0);
                     } catch (const std::out_of_range &e) {
                         return QByteArray(e.what());
                     }
                     return QByteArray();
                 }()),
                 QString("CopyCount property must be greater then 0."));
        // Neither entry is a copy count, and the count then reads as 1, not as 0.
        QCOMPARE(printer.CopyCount(), 1);
    }

    void checksBeforeTheSuite()
    {
        fake.answers.insert("Count", 0);
        TOOWriter writer;
        openNew(writer);
        // With a count of 0 the deletion stops after reading it, and no bookmark is asked for.
        writer.Bookmarks().DeleteAll();
        QCOMPARE(fake.calls, (QStringList{"Doc.GetBookmarks()", "Doc.GetBookmarks().Count"}));
        fake.calls.clear();
        QCOMPARE(failure([&] { writer.GraphicFrames().GetGraphicFrame(0).LoadFromFile("/nonexistent/picture.png"); }),
                 QString("File not found."));
        // The frame is fetched first, but the missing file is noticed before a picture is
        // assigned, so the frame keeps the one it has.
        QCOMPARE(fake.calls, (QStringList{"Doc.GetGraphicObjects()", "Doc.GetGraphicObjects().GetByIndex(0)"}));
        fake.calls.clear();
        QCOMPARE(failure([&] { writer.PageStyles().Append({}); }), QString("Cannot append new page style with empty name."));
        // An empty style name is refused without asking the suite for its style families.
        QVERIFY(fake.calls.isEmpty());
    }
};

DOLMIRA_TEST_MAIN(TestOpenOffice)
#include "tst_openoffice.moc"
