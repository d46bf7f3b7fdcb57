#include "config/uErrors.h"
#include "office/uOpenOffice.h"
#include "office/uUnoServer.h"
#include "testlib/headlessoffice.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <thread>

// The Writer layer against a real LibreOffice that the test starts itself.
class TestWriter : public QObject {
    Q_OBJECT

private:
    HeadlessOffice m_office;
    QTemporaryDir m_dir;
    // A folder whose name needs escaping in a URL: spaces, "#", "%" and Cyrillic letters.
    QString m_folder;
    // Keeps a frame open, so that closing a test's document does not end the suite.
    TOOWriter m_anchor;

    QString path(const QString &name) const { return m_folder + u'/' + name; }

    // Closes a test's document also when the test fails half-way, so that the next test
    // finds the suite as it expects.
    static auto closeOnExit(TOOWriter &writer)
    {
        return qScopeGuard([&writer] {
            try {
                writer.CloseDocument();
            } catch (const DolmiraError &) {
                // Closed already.
            }
        });
    }

    static QString wholeText(TOOWriter &writer)
    {
        TOOModelCursor &cursor = writer.ModelCursor();
        cursor.GotoStart(false);
        cursor.GotoEnd(true);
        return cursor.Text();
    }

    static int frameCount()
    {
        const OleObject manager = CreateOleObject(OpenOfficeProgId);
        return manager.call("CreateInstance", {"com.sun.star.frame.Desktop"}).toObject().object("Frames").get("Count").toInt();
    }

    // Writes the division export's three tables the way the export does, through the view
    // cursor, cell by cell.
    static void writeThreeTables(TOOWriter &writer, const QList<QStringList> &tables)
    {
        for (int k = 0; k < tables.size(); ++k) {
            const QStringList &rows = tables[k];
            writer.ViewCursor().SetText(QStringLiteral("Раздел %1").arg(k + 1) + (k < 2 ? QStringLiteral("\r") : QString()));
            writer.ViewCursor().GotoEnd(false);
            writer.ViewCursor().CollapseToEnd();
            writer.Tables().Insert(2, int(rows.size()) + 1, {}, writer.ViewCursor());
            writer.Tables().GetTable(k).GetCell(0, 0).SetAsText("Наименование");
            writer.Tables().GetTable(k).GetCell(1, 0).SetAsText("Стоимость");
            for (int r = 0; r < rows.size(); ++r) {
                writer.Tables().GetTable(k).GetCell(0, r + 1).SetAsText(rows[r]);
                writer.Tables().GetTable(k).GetCell(1, r + 1).SetAsText(QString::number((r + 1) * 1000));
            }
            writer.ViewCursor().GotoEnd(false);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_office.start(), qPrintable(m_office.error));
        // DOLMIRA_KEEP_TEST_FILES keeps the documents made, to look at them.
        m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("DOLMIRA_KEEP_TEST_FILES"));
        m_folder = m_dir.filePath("Дела № 5 #1 100%");
        QVERIFY(QDir().mkpath(m_folder));
        m_anchor.SetConnect(true);
        QVERIFY(m_anchor.Connect());
        m_anchor.OpenDocument({}, {oomHidden}, ommNever);
    }

    void cleanupTestCase() { m_office.stop(); }

    // A template with placeholders, stored, loaded again and filled: whole words, any case.
    void templateReplaceAll()
    {
        const QString file = path("шаблон иска.odt");
        {
            TOOWriter writer;
            writer.SetConnect(true);
            QVERIFY(writer.Connect());
            writer.OpenDocument({}, {}, ommNever);
            writer.ViewCursor().SetText("Истец: ФИОИСТЦА проживает; ФИОИСТЦАX не трогать; фиоистца тоже.");
            writer.SaveDocument(file, {});
            QVERIFY(QFile::exists(file));
            writer.CloseDocument();
            QVERIFY(writer.Connect()); // the anchor's frame is left
        }
        TOOWriter writer;
        writer.SetConnect(true);
        writer.OpenDocument(file, {}, ommNever);
        const auto closer = closeOnExit(writer);
        writer.ReplaceAll("ФИОИСТЦА", "Петров Пётр", {orpWholeWords});
        writer.ReplaceAll("НЕТТАКОГО", "x", {orpWholeWords});
        QCOMPARE(wholeText(writer), QString("Истец: Петров Пётр проживает; ФИОИСТЦАX не трогать; Петров Пётр тоже."));
        QVERIFY(writer.Modified());

        // The open document is bound again, not loaded a second time.
        const int frames = frameCount();
        TOOWriter other;
        other.SetConnect(true);
        QVERIFY(!other.ConnectTo(path("нет такого.odt")));
        QVERIFY(other.ConnectTo(file));
        QVERIFY(other.Modified());
        TOOWriter third;
        third.SetConnect(true);
        third.OpenDocument(file, {oomHidden}, ommNever);
        QCOMPARE(frameCount(), frames);
        QCOMPARE(wholeText(third), wholeText(writer));
        writer.SetModified(false);
        writer.CloseDocument();
    }

    // The division export's shape: headings and three tables through the view cursor, stored
    // as .odt, .doc and PDF, and read back from what was stored.
    void threeTablesSavedAndExported()
    {
        TOOWriter writer;
        writer.SetConnect(true);
        writer.OpenDocument({}, {}, ommNever);
        const auto closer = closeOnExit(writer);
        writeThreeTables(writer, {{"Квартира", "Автомобиль «Лада»"}, {}, {"Дача"}});
        QCOMPARE(writer.Tables().Count(), 3);
        QCOMPARE(writer.Tables().GetTable(1).Rows().Count(), 1);
        QCOMPARE(writer.Tables().GetTable(0).GetCell(0, 2).AsText(), QString("Автомобиль «Лада»"));
        QCOMPARE(writer.Tables().GetTable(2).GetCell(1, 1).AsText(), QString("1000"));

        writer.SaveDocument(path("раздел"), {});
        writer.SaveDocument(path("раздел"), "Word97");
        writer.ExportToPDF(path("раздел"));
        QFile pdf(path("раздел.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        writer.CloseDocument();

        for (const QString &stored : {path("раздел.odt"), path("раздел.doc")}) {
            TOOWriter reader;
            reader.SetConnect(true);
            reader.OpenDocument(stored, {oomHidden, oomReadOnly}, ommNever);
            QCOMPARE(reader.Tables().Count(), 3);
            QCOMPARE(reader.Tables().GetTable(0).GetCell(0, 1).AsText(), QString("Квартира"));
            QCOMPARE(reader.Tables().GetTable(2).GetCell(0, 1).AsText(), QString("Дача"));
            QVERIFY(wholeText(reader).startsWith("Раздел 1"));
            reader.CloseDocument();
        }
    }

    // Matches in the body and in a table cell, each selected in the model cursor, then the
    // end of the search.
    void findFirstAndFindNext()
    {
        TOOWriter writer;
        writer.SetConnect(true);
        writer.OpenDocument({}, {oomHidden}, ommNever);
        const auto closer = closeOnExit(writer);
        writer.ViewCursor().SetText("раз два Раз три\r");
        writer.ViewCursor().GotoEnd(false);
        writer.Tables().Insert(1, 1, "Т", writer.ViewCursor());
        writer.Tables().GetTable(0).GetCell(0, 0).SetAsText("ещё раз");
        QVERIFY(!writer.FindFirst("четыре", {}));
        QVERIFY(writer.FindFirst("раз", {}));
        QStringList found{writer.ModelCursor().Text()};
        while (writer.FindNext())
            found << writer.ModelCursor().Text();
        QCOMPARE(found, (QStringList{"раз", "Раз", "раз"}));
        QVERIFY_THROWS_EXCEPTION(DolmiraError, writer.FindNext());
        QVERIFY(writer.FindFirst("Раз", {ospCaseSensitive}));
        QVERIFY(!writer.FindNext());
        writer.CloseDocument();
    }

    // The names the layer gives cells are Writer's own, for 60 columns.
    void cellNamesMatchWriter()
    {
        TOOWriter writer;
        writer.SetConnect(true);
        writer.OpenDocument({}, {oomHidden}, ommNever);
        const auto closer = closeOnExit(writer);
        writer.Tables().Insert(60, 2, "Широкая", writer.ViewCursor());
        TOOTable &table = writer.Tables().GetTableByName("Широкая");
        for (int c = 0; c < 60; ++c) {
            TOOWriterCell &cell = table.GetCell(c, 1);
            cell.SetAsText(QString::number(c));
            QCOMPARE(cell.RangeName(), CellNameFromPosition(c, 1));
        }
        for (int c = 0; c < 60; ++c)
            QCOMPARE(table.GetCellByName(CellNameFromPosition(c, 1)).AsText(), QString::number(c));
        writer.CloseDocument();
    }

    // Borders, rows, separators, values and the table cursor of a real table.
    void tableMembers()
    {
        TOOWriter writer;
        writer.SetConnect(true);
        writer.OpenDocument({}, {oomHidden}, ommNever);
        const auto closer = closeOnExit(writer);
        writer.Tables().Insert(3, 2, "Т", writer.ViewCursor());
        TOOTable &table = writer.Tables().GetTable(0);

        const TOpenBorderLine red{0x0000FF, 0, 35, 0};
        table.TableBorder().SetAll(red, otbOuterVert);
        QCOMPARE(table.TableBorder().Left().Color, TOpenColor(0x0000FF));
        QVERIFY(table.TableBorder().Vertical().OuterLineWidth > 0);
        QCOMPARE(table.TableBorder().Horizontal().OuterLineWidth, 0);
        const TOpenBorderLine blue{0xFF0000, 0, 35, 0};
        table.TableBorder().SetTop(blue);
        QCOMPARE(table.TableBorder().Top().Color, TOpenColor(0xFF0000));
        QCOMPARE(table.TableBorder().Left().Color, TOpenColor(0x0000FF));
        table.TableBorder().SetAll(red, otbNone);
        QCOMPARE(table.TableBorder().Left().OuterLineWidth, 0);

        table.Rows().Append(2);
        QCOMPARE(table.Rows().Count(), 4);
        table.Rows().Delete(0, 0);
        QCOMPARE(table.Rows().Count(), 4);
        table.Columns().Insert(0, 1);
        QCOMPARE(table.Columns().Count(), 4);
        // The suite keeps positions in its own rounding: within a unit or two of what was set.
        table.SetSeparator(0, 2000);
        QVERIFY(qAbs(table.GetSeparator(0) - 2000) <= 2);
        QVERIFY_THROWS_EXCEPTION(DolmiraError, table.GetSeparator(3));
        table.Rows().GetRow(0).BackColor = 0x00FF00;
        QCOMPARE(table.Rows().GetRow(0).BackColor(), TOpenColor(0x00FF00));

        table.BreakType = obtPageBefore;
        QCOMPARE(table.BreakType(), obtPageBefore);
        table.HoriOrient = ofhoCenter;
        QCOMPARE(table.HoriOrient(), ofhoCenter);
        table.ShadowFormat = TOpenShadowFormat{osfBottomRight, 100, false, 0x808080};
        QCOMPARE(table.ShadowFormat().Location, osfBottomRight);
        QCOMPARE(table.ShadowFormat().ShadowWidth, 100);
        table.RepeatHeadline = true;
        QVERIFY(table.RepeatHeadline());

        TOOWriterCell &cell = table.GetCell(1, 1);
        cell.SetAsNumber(1234.5);
        QCOMPARE(cell.AsNumber(), 1234.5);
        QCOMPARE(cell.DataType(), odtNumber);
        const QDateTime when(QDate(2026, 12, 14), QTime(18, 0));
        cell.SetAsDate(when);
        QCOMPARE(cell.AsDate(), when);
        cell.VertAlignment = ofvoCenter;
        QCOMPARE(cell.VertAlignment(), ofvoCenter);
        table.GetCellRangeByName("A1:B2").SetAsArray(std::vector<OleVariant>{std::vector<OleVariant>{"a", "b"},
                                                                             std::vector<OleVariant>{1.5, 2.0}});
        QCOMPARE(table.GetCell(1, 0).AsText(), QString("b"));
        QCOMPARE(table.GetCellRange(0, 1, 1, 1).AsArray().toArray()[0].toArray()[0].toDouble(), 1.5);
        QCOMPARE(table.GetCellRange(0, 0, 2, 1).RangeName(), QString("A1:C2"));

        // The table cursor stays where its user left it, and starts again at A1 after a rename.
        QVERIFY(table.TextTableCursor().GotoCellByName("B2", false));
        QCOMPARE(table.TextTableCursor().RangeName(), QString("B2"));
        table.SetName("Новая");
        QCOMPARE(table.TextTableCursor().RangeName(), QString("A1"));

        writer.Tables().DeleteByName("Новая");
        QCOMPARE(writer.Tables().Count(), 0);
        QVERIFY_THROWS_EXCEPTION(DolmiraError, writer.Tables().DeleteByIndex(0));
        writer.CloseDocument();
    }

    // An office that is not there reads as not connected, soon.
    void connectReadsFalseWhenUnreachable()
    {
        const QByteArray connection = qgetenv(UnoServer::ConnectionVariable);
        const QByteArray unoPath = qgetenv("UNO_PATH");
        QElapsedTimer timer;
        timer.start();
        qputenv(UnoServer::ConnectionVariable, "socket,host=127.0.0.1,port=9;urp");
        TOOWriter writer;
        writer.SetConnect(true);
        QVERIFY(!writer.Connect());
        qunsetenv(UnoServer::ConnectionVariable);
        qputenv("UNO_PATH", m_dir.filePath("no office here").toUtf8());
        writer.SetConnect(true);
        QVERIFY(!writer.Connect());
        QVERIFY(timer.elapsed() < 10000);
        qputenv("UNO_PATH", unoPath);
        qputenv(UnoServer::ConnectionVariable, connection);
    }

    // Closing the suite's last frame ends the suite.
    void closingTheLastDocumentEndsTheSuite()
    {
        TOOWriter writer;
        writer.SetConnect(true);
        writer.OpenDocument({}, {oomHidden}, ommNever);
        writer.CloseDocument();
        QVERIFY(writer.Connect());
        m_anchor.CloseDocument();
        QVERIFY(!m_anchor.Connect());
        QVERIFY(m_office.waitForExit(30000));
    }

    // An office that ends in the middle of a call is reported as such, and this program goes
    // on: the office is stopped while a long text is written to it, so that the write waits
    // on the full connection, and is then killed under it.
    void officeKilledInTheMiddleOfACall()
    {
        if (!m_office.running())
            QVERIFY2(m_office.start(), qPrintable(m_office.error));
        TOOWriter writer;
        writer.SetConnect(true);
        QVERIFY(writer.Connect());
        writer.OpenDocument({}, {oomHidden}, ommNever);
        m_office.signal(SIGSTOP);
        std::thread killer([this] {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            m_office.signal(SIGKILL);
        });
        const auto join = qScopeGuard([&killer] { killer.join(); });
        QString message;
        try {
            writer.ModelCursor().SetText(QString(16 * 1024 * 1024, u'ж'));
        } catch (const DolmiraError &e) {
            message = e.message();
        }
        QCOMPARE(message.section(u'\n', 0, 0), QString("LibreOffice stopped while the document was being made."));
    }
};

DOLMIRA_TEST_MAIN(TestWriter)
#include "tst_writer.moc"
