/*
 * Builds a small calculation file for each data row, opens it read-only, derives a proposal from
 * the shown board and measures the table of the preview dialog. The rows change only the first
 * item's description, so one set of width rules is tried on texts from a single word to 240
 * characters. The dialog must be on screen before anything is measured, because the columns are
 * compared with the live viewport and screen.
 */
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "data/uDivisionProposal.h"
#include "dialogs/frmProposal.h"
#include "presentation/uPreviewModels.h"
#include "testlib/calculation.h"
#include "testlib/stubprompts.h"
#include "testlib/testmain.h"

#include <QHeaderView>
#include <QScreen>
#include <QTableView>

using namespace testlib;

// The proposal's preview, laid out as a person would: the names whole, the description taking
// what is left, the dialog as wide as the rows need within the screen.
class TestProposalPreview : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void columnsSizedToTheirContents_data()
    {
        QTest::addColumn<QString>("description");
        QTest::newRow("short") << "Гараж";
        QTest::newRow("long") << "Мебель для гостиной (диван, два кресла, журнальный столик)";
        // 40 characters repeated six times give 240.
        QTest::newRow("longer than the screen") << QString("Мебель для гостиной (диван, два кресла) ").repeated(6);
    }

    void columnsSizedToTheirContents()
    {
        QFETCH(QString, description);
        // All rows share this path, so the file of the previous row is removed before a new one is
        // made.
        const QString file = m_dir.filePath("proposal.dop");
        QFile::remove(file);
        makeCalculation(file, {{description, 1, 2, 1000, 1000, 1000}, {"Лодка", 1, 2, 600, 600, 600}, {"Гараж", 1, 2, 400, 400, 400}},
                        "Кузнецов Алексей Петрович", "Кузнецова Мария Ивановна");
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::ReadOnly));
        board.Show(DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart);
        StubPrompts stub;
        TProposalFrm preview(dm, ProposeFor(board), "Кузнецов Алексей Петрович", "Кузнецова Мария Ивановна");
        preview.show();
        // Widths are read only once the window is exposed; before that the layout need not have
        // given the table its final size.
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QTableView *table = preview.tvChanges;
        QVERIFY(table->model()->rowCount() > 0);
        // A column needs the larger of its cell hint and its header hint. The view is held as
        // QAbstractItemView because sizeHintForColumn is public there and protected in QTableView.
        const auto needs = [table](int column) {
            const QAbstractItemView *view = table;
            return std::max(view->sizeHintForColumn(column), table->horizontalHeader()->sectionSizeHint(column));
        };
        for (int column : {TProposalChangesModel::colValue, TProposalChangesModel::colFrom, TProposalChangesModel::colTo})
            QVERIFY2(table->columnWidth(column) >= needs(column), qPrintable(QString::number(column)));
        // Summing the columns catches both a gap on the right and a horizontal overflow: either
        // makes the total differ from the viewport.
        int columns = 0;
        for (int column = 0; column < table->model()->columnCount(); ++column)
            columns += table->columnWidth(column);
        QCOMPARE(columns, table->viewport()->width()); // the description takes the rest
        const int available = preview.screen()->availableGeometry().width();
        QVERIFY(preview.width() <= available);
        // The description reads whole unless the dialog already spans the screen.
        const int item = table->columnWidth(TProposalChangesModel::colItem);
        QVERIFY2(item >= needs(TProposalChangesModel::colItem) || preview.width() == available,
                 qPrintable(QStringLiteral("%1 < %2, dialog %3 of %4")
                                .arg(item)
                                .arg(needs(TProposalChangesModel::colItem))
                                .arg(preview.width())
                                .arg(available)));
    }
};

DOLMIRA_TEST_MAIN(TestProposalPreview)
#include "tst_proposal_preview.moc"
