#include "data/dmCon.h"
#include "data/uBoard.h"
#include "data/uItemCsv.h"
#include "dialogs/frmCsvImport.h"
#include "presentation/uPreviewModels.h"
#include "config/uConfig.h"
#include "config/uLocalization.h"
#include "testlib/calculation.h"
#include "testlib/headings.h"
#include "testlib/testmain.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QLabel>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableWidget>

using namespace testlib;

namespace {

QStringList Descriptions(const TCsvImportFrm &dialog)
{
    QStringList texts;
    for (int r = 0; r < dialog.tvRows->model()->rowCount(); ++r)
        texts << dialog.tvRows->model()->index(r, 1).data().toString();
    return texts;
}

QPushButton *ImportButton(const TCsvImportFrm &dialog) { return dialog.findChild<QPushButton *>("btnImport"); }

// Picks an entry as the user does, which reads the file again.
void Choose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

// The import preview: a file the program cannot read for certain is shown with its faults,
// and the user picks the separator or the encoding it is read with.
class TestCsvImport : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QDir::setCurrent(DOLMIRA_SOURCE_DIR "/resources"); }

    void choices_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("combo"); // the object name of the choice to make
        QTest::addColumn<int>("index");     // the entry chosen
        QTest::addColumn<QStringList>("descriptions");
        QStringEncoder cp1251("windows-1251");
        QTest::newRow("a separator two of which split every line alike")
            << QString("Дача,участок;1\nГараж,бокс;2\n").toUtf8() << "cmbSeparator" << 2
            << QStringList{"Дача,участок", "Гараж,бокс"};
        QTest::newRow("too little Windows-1251 to tell")
            << QByteArray(cp1251(QString("Дача «ЗИЛ»;1;2;3;1;2\n"))) << "cmbEncoding" << 2 << QStringList{"Дача «ЗИЛ»"};
    }
    void choices()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, combo);
        QFETCH(int, index);
        const QString file = m_dir.filePath(QString("%1.dop").arg(QTest::currentDataTag()));
        makeCalculation(file);
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::Edit));
        TCsvImportFrm dialog(dm, ReadItemsCsv(bytes, board.Items()));
        QVERIFY(dialog.cmbSeparator->isVisibleTo(&dialog) && dialog.cmbEncoding->isVisibleTo(&dialog));
        QVERIFY(!ImportButton(dialog)->isEnabled());
        Choose(dialog.findChild<QComboBox *>(combo), index);
        QTEST(Descriptions(dialog), "descriptions");
        QVERIFY2(ImportButton(dialog)->isEnabled(), qPrintable(dialog.lblSummary->text()));
        dialog.btnImportClick();
        QTEST(queryColumn(file, "SELECT Description FROM property ORDER BY rowid"), "descriptions");
        // Back to the file's own choice: refused again.
        Choose(dialog.findChild<QComboBox *>(combo), 0);
        QVERIFY(!ImportButton(dialog)->isEnabled());
    }

    // The first entries name what the file decided.
    void theFileDecides()
    {
        const QString file = m_dir.filePath("decides.dop");
        makeCalculation(file);
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::Edit));
        TCsvImportFrm dialog(dm, ReadItemsCsv(QString("Дача;1;2;3;1;2\n").toUtf8(), board.Items()));
        QCOMPARE(dialog.cmbSeparator->itemText(0), Text("sCsvFromFile").arg(Text("sCsvSepSemicolon")));
        QCOMPARE(dialog.cmbEncoding->itemText(0), Text("sCsvFromFile").arg("UTF-8"));
        QVERIFY(ImportButton(dialog)->isEnabled());
        // Read as a comma-separated file, the line is one description.
        Choose(dialog.cmbSeparator, 1);
        QCOMPARE(Descriptions(dialog), QStringList{"Дача;1;2;3;1;2"});
    }

    // In every language the short columns (the line, the valuations, the wishes, the kind)
    // show their cells whole under headings of two lines at the most; a particular no row has
    // is left out, one that a row has is shown; the dialog stays within the screen.
    void columnsWholeInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        for (const char *language : {"English", "Русский", "Български"})
            QTest::newRow(language) << QString(language);
    }
    void columnsWholeInEveryLanguage()
    {
        QFETCH(QString, language);
        TLocalizer localizer;
        Settings.Language = language;
        ApplyLanguageSetting(localizer);
        const auto restore = qScopeGuard([] { Settings.Language = QString(); });
        const QString file = m_dir.filePath(QStringLiteral("columns %1.dop").arg(language));
        makeCalculation(file);
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::Edit));
        const QByteArray csv = "Description;Husband's wish;Wife's wish;Husband's valuation;Kind;Identifier\n"
                               "Микроволновая печь Samsung;1;2;8000;;\n"
                               "Велосипед Stels;2;2;abc;;\n"
                               "Кредит;1;2;150000;debt;№ 625/0018 от 15.04.2021\n";
        TCsvImportFrm dialog(dm, ReadItemsCsv(csv, board.Items()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.width() <= dialog.screen()->availableGeometry().width());
        const QTableView *rows = dialog.tvRows;
        const QAbstractItemModel *model = rows->model();
        const QStringList cut = headingsCut(rows->horizontalHeader());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
        const int margins = 2 * (rows->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, rows) + 1);
        QStringList shown, hidden;
        for (int column = 0; column < model->columnCount(); ++column) {
            const QString heading = model->headerData(column, Qt::Horizontal).toString();
            (rows->isColumnHidden(column) ? hidden : shown) << heading;
            if (heading == Text("sCsvIdentifier") || column == TCsvImportModel::colDescription ||
                column == TCsvImportModel::colState || rows->isColumnHidden(column))
                continue; // the long texts keep within a bound, whole in their tooltips
            for (int row = 0; row < model->rowCount(); ++row) {
                const QString text = model->index(row, column).data().toString();
                QVERIFY2(rows->fontMetrics().horizontalAdvance(text) + margins <= rows->columnWidth(column),
                         qPrintable(QStringLiteral("%1: «%2» in %3 px").arg(heading, text).arg(rows->columnWidth(column))));
            }
        }
        QVERIFY(shown.contains(Text("sCsvIdentifier")) && shown.contains(Text("sCsvKind")));
        QCOMPARE(hidden, (QStringList{Text("sCsvAcquired"), Text("sCsvTitleDocument"), Text("sCsvCreditor"),
                                      Text("sCsvNotes"), Text("sCsvOwnBecause"), Text("sCsvOwnershipShare")}));
    }

    // Pasted text has neither to choose.
    void pastedText()
    {
        const QString file = m_dir.filePath("pasted.dop");
        makeCalculation(file);
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::Edit));
        TCsvImportFrm dialog(dm, ReadItemsText("Дача\t1\n", board.Items()));
        QVERIFY(!dialog.cmbSeparator->isVisibleTo(&dialog) && !dialog.cmbEncoding->isVisibleTo(&dialog));
        QCOMPARE(Descriptions(dialog), QStringList{"Дача"});
    }
};

DOLMIRA_TEST_MAIN(TestCsvImport)
#include "tst_csvimport.moc"
