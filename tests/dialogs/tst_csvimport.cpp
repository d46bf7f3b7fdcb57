#include "data/dmCon.h"
#include "data/uBoard.h"
#include "data/uItemCsv.h"
#include "dialogs/frmCsvImport.h"
#include "testlib/calculation.h"
#include "testlib/testmain.h"

#include <QComboBox>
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
