/*
 * Checks TWord against a fake automation server registered as Word.Application, comparing the
 * exact text of its calls, named arguments included. Apart from the test of creation itself, each
 * test takes a ready TWord from created(), which resets the fake, then sets its answers, acts and
 * compares the record. Answers and failAfter must be set after created(), as it clears them. The
 * registration is removed after each test, so none depends on what another left behind.
 */
#include "config/uErrors.h"
#include "office/uWord.h"
#include "testlib/fakeserver.h"
#include "testlib/testmain.h"

#include <QApplication>

// TWord makes exactly Word's calls, with their arguments, in their order.
class TestWord : public QObject {
    Q_OBJECT

private:
    FakeServer fake;

    TWord created()
    {
        // The record is emptied before Create(), not after it, so the expected lists rely on
        // Create() adding nothing to it.
        fake.calls.clear();
        fake.answers.clear();
        // A value of -1 lets all calls succeed; a value n from 0 up lets n calls through and fails
        // the next.
        fake.failAfter = -1;
        fake.registerAs("Word.Application");
        TWord word;
        word.Create();
        return word;
    }

private slots:
    void cleanup() { UnregisterOleServer("Word.Application"); }

    void createFailsWithTheProgId()
    {
        UnregisterOleServer("Word.Application");
        QVERIFY(!TWord::CheckInstall());
        try {
            TWord word;
            word.Create();
            QFAIL("created a class that is not registered");
        } catch (const DolmiraError &e) {
            QCOMPARE(e.message(), QString("Invalid class string, ProgID: \"Word.Application\""));
        }
        // Registered but unable to start: CheckInstall() looks only for the registration and says
        // true, while Create() throws.
        RegisterOleServer("Word.Application", []() -> OleObject { throw DolmiraError("Word is not installed"); });
        QVERIFY(TWord::CheckInstall());
        TWord word;
        // Create() runs twice, once for the type of the exception and once for its text; the
        // ProgID is appended to the server's own message.
        QVERIFY_THROWS_EXCEPTION(DolmiraError, word.Create());
        try {
            word.Create();
        } catch (const DolmiraError &e) {
            QCOMPARE(e.message(), QString("Word is not installed, ProgID: \"Word.Application\""));
        }
    }

    void documentsAndVisibility()
    {
        TWord word = created();
        // Without a template Add is called with no argument at all, rather than with an empty
        // name.
        word.NewDoc();
        word.NewDoc("/t/isk.dot");
        word.OpenDoc("/t/case.docx", true);
        word.Show();
        word.Hide();
        QCOMPARE(fake.calls, (QStringList{
                                 "App.Documents", "App.Documents.Add()",
                                 "App.Documents", "App.Documents.Add(\"/t/isk.dot\")",
                                 "App.Documents", "App.Documents.Open(FileName:=\"/t/case.docx\", ReadOnly:=true)",
                                 "App.Visible := true", "App.Visible := false"}));
    }

    void addTable()
    {
        TWord word = created();
        // An end of 1 is a document holding just its final paragraph mark. The table goes in front
        // of that mark, at 1 - 1 = 0, hence Range(0, 0).
        fake.answers["End"] = 1;
        fake.answers["App.ActiveDocument.Tables.Add"] = fake.root("Table");
        const OleObject table = word.AddTable(3, 2);
        QCOMPARE(fake.calls, (QStringList{
                                 "App.ActiveDocument", "App.ActiveDocument.Range()", "App.ActiveDocument.Range().End",
                                 "App.ActiveDocument", "App.ActiveDocument.Range(0, 0)",
                                 "App.ActiveDocument", "App.ActiveDocument.Tables",
                                 "App.ActiveDocument.Tables.Add(Range:=App.ActiveDocument.Range(0, 0), NumRows:=3, NumColumns:=2)",
                                 "Table.Borders", "Table.Borders.InsideLineStyle := 1",
                                 "Table.Borders", "Table.Borders.OutsideLineStyle := 1"}));
        // The caller gets the table the server returned, so it can go on filling it.
        QCOMPARE(FakeServer::text(table), QString("Table"));
    }

    void addParagraph()
    {
        TWord word = created();
        // The text goes before the final paragraph mark: 12 - 1 = 11. Start and End are both set
        // to 11, which leaves an insertion point and no selected text to overwrite.
        fake.answers["End"] = 12;
        word.AddParagraph("Раздел «А»");
        QCOMPARE(fake.calls, (QStringList{
                                 "App.ActiveDocument", "App.ActiveDocument.Range()", "App.ActiveDocument.Range().End",
                                 "App.Selection", "App.Selection.Start := 11",
                                 "App.Selection", "App.Selection.End := 11",
                                 "App.Selection", "App.Selection.TypeText(\"Раздел «А»\")",
                                 "App.Selection", "App.Selection.TypeParagraph()"}));
    }

    void findAndReplace()
    {
        TWord word = created();
        // The result of Execute is the method's result, so false here means that the text was not
        // found.
        fake.answers["Execute"] = false;
        QVERIFY(!word.FindAndReplace("{claimant}", "Иванов^lИванова"));
        QStringList expected;
        // Selection and Find are fetched anew for each step, which gives three entries a step.
        for (const char *step : {"MatchSoundsLike := false", "MatchAllWordForms := false", "MatchWholeWord := false",
                                 "Format := false", "Forward := true", "ClearFormatting()", "Text := \"{claimant}\""})
            expected << "App.Selection" << "App.Selection.Find" << QString("App.Selection.Find.") + step;
        expected << "App.Selection" << "App.Selection.Find" << "App.Selection.Find.Replacement"
                 << "App.Selection.Find.Replacement.Text := \"Иванов^lИванова\""
                 << "App.Selection" << "App.Selection.Find" << "App.Selection.Find.Execute(Replace:=2)";
        QCOMPARE(fake.calls, expected);
        fake.answers["Execute"] = true;
        QVERIFY(word.FindAndReplace("a", "b"));
    }

    void closeHidesQuitsAndNeverThrows_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("failAfter");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("calls");
        // Close() reads Visible first and hides the window only if it is shown; a hidden one is
        // just told to quit.
        QTest::newRow("visible") << true << -1 << true
                                 << QStringList{"App.Visible", "App.Visible := false", "App.Quit()"};
        QTest::newRow("hidden") << false << -1 << true << QStringList{"App.Visible", "App.Quit()"};
        // A failing call is not recorded: with 0 even the reading of Visible fails and the list is
        // empty. With 2 below, the reading and the hiding pass and Quit fails.
        QTest::newRow("server gone") << true << 0 << false << QStringList{};
        QTest::newRow("gone while quitting") << true << 2 << false
                                             << QStringList{"App.Visible", "App.Visible := false"};
    }

    void closeHidesQuitsAndNeverThrows()
    {
        QFETCH(bool, visible);
        TWord word = created();
        fake.answers["Visible"] = visible;
        QFETCH(int, failAfter);
        fake.failAfter = failAfter;
        // Errors become the result false, never an exception.
        QTEST(word.Close(), "result");
        QTEST(fake.calls, "calls");
    }

    // In contrast to Close(), the editing methods let the server's error through, here with its
    // message unchanged.
    void serverErrorsReachTheCaller()
    {
        TWord word = created();
        fake.failAfter = 0;
        try {
            word.AddParagraph("x");
            QFAIL("no error");
        } catch (const DolmiraError &e) {
            QCOMPARE(e.message(), QString("The RPC server is unavailable."));
        }
    }
};

DOLMIRA_TEST_MAIN(TestWord)
#include "tst_word.moc"
