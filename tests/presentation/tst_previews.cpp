#include "data/dmCon.h"
#include "data/uBoard.h"
#include "data/uDivisionProposal.h"
#include "data/uItemCsv.h"
#include "presentation/uPreviewModels.h"
#include "testlib/board.h"
#include "testlib/calculation.h"
#include "testlib/testmain.h"

#include <QColor>

using namespace testlib;

// The previews' list models, without their dialogs.
class TestPreviews : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    // Each row's check and colour, and a summary that counts faulty lines and rows like items
    // already there apart: a faulty row is never counted as a like one too.
    void csvImportRows()
    {
        PropertyItem existing;
        existing.Description = QStringLiteral("Дача");
        existing.PriceByFirstPart = 100;
        const QByteArray csv = "Description,Husband's valuation,Kind,Acquired\n"
                               "Дача,100,,\n"                  // like the item there
                               "Гараж,много,,\n"               // faulty
                               "Лодка,5,,\n"                   // ready
                               "Лодка,5,,\n"                   // like the row before
                               "Кредит,400,debt,2020-03-15\n"; // a debt, as the sum owed
        const ItemImport import = ReadItemsCsv(csv, {existing});
        TCsvImportModel model;
        model.show(import);
        QCOMPARE(model.rowCount(), 5);
        const auto cell = [&](int row, int column, int role = Qt::DisplayRole) { return model.index(row, column).data(role); };
        QCOMPARE(cell(0, TCsvImportModel::colState).toString(), Text("sCsvDuplicate"));
        QVERIFY(cell(1, TCsvImportModel::colState).toString().contains(QStringLiteral("много")));
        QCOMPARE(cell(2, TCsvImportModel::colState).toString(), Text("sCsvOk"));
        QCOMPARE(cell(1, TCsvImportModel::colLine).toString(), QString("3"));
        QCOMPARE(cell(1, TCsvImportModel::colDescription).toString(), QString("Гараж"));
        QCOMPARE(cell(1, 0, Qt::BackgroundRole).value<QColor>(), QColor(0xff, 0xd6, 0xd6));
        QCOMPARE(cell(0, 0, Qt::BackgroundRole).value<QColor>(), QColor(0xff, 0xf4, 0xc2));
        QVERIFY(!cell(2, 0, Qt::BackgroundRole).isValid());
        QCOMPARE(model.summary(), Text("sCsvFaulty").arg(1) + u'\n' + Text("sCsvDuplicates").arg(2));
        // The line, the description, the check, the other five of the six columns, the kind,
        // the six particulars and the share of ownership.
        QCOMPARE(model.columnCount(), 16);
        QCOMPARE(model.headerData(model.columnCount() - 1, Qt::Horizontal).toString(), Text("sCsvOwnershipShare"));
        QCOMPARE(model.index(0, TCsvImportModel::colFields).data().toString(), QString("100")); // the husband's valuation
        QCOMPARE(model.index(4, TCsvImportModel::colFields).data().toString(), QString("400"));
        QCOMPARE(model.index(4, TCsvImportModel::colFields + 5).data().toString(), KindWord(ItemKind::Debt));
        QCOMPARE(model.index(4, TCsvImportModel::colFields + 5).data(Qt::ToolTipRole).toString(), Text("sKindDebt"));
        QCOMPARE(model.index(4, TCsvImportModel::colFields + 7).data().toString(), QString("15.03.2020"));
        // The particulars no row has are blank; the kind is, where every row is joint property.
        QVERIFY(model.isBlank(TCsvImportModel::colFields + 6));  // the identifier
        QVERIFY(!model.isBlank(TCsvImportModel::colFields + 7)); // the date acquired
        QVERIFY(!model.isBlank(TCsvImportModel::colFields + 5)); // a debt among the kinds
        QVERIFY(model.isBlank(model.columnCount() - 1));         // the share of ownership
        for (int column : {int(TCsvImportModel::colLine), int(TCsvImportModel::colDescription),
                           int(TCsvImportModel::colState), int(TCsvImportModel::colFields)})
            QVERIFY(!model.isBlank(column));
        const ItemImport joint = ReadItemsCsv("Description,Kind\nДача,\nГараж,joint\n", {});
        model.show(joint);
        QVERIFY(model.isBlank(TCsvImportModel::colFields + 5));
        // The check is whole in its tooltip, however narrow its column.
        model.show(import);
        QCOMPARE(cell(1, TCsvImportModel::colState, Qt::ToolTipRole), cell(1, TCsvImportModel::colState));
    }

    // What a proposal moves: each item with its value, where it is and where it goes; and the
    // payments in words.
    void proposalChanges()
    {
        const QString file = m_dir.filePath("proposal.dop");
        makeCalculation(file, {{"Квартира", 1, 2, 1000, 1000, 1000}, {"Машина", 1, 2, 600, 600, 600},
                               {"Гараж", 1, 2, 400, 400, 400}});
        testlib::ShownBoard shown(file, DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart);
        QVERIFY(shown.opened);
        const DivisionProposal proposal = ProposeFor(shown.board);
        TProposalChangesModel model(proposal, "Иванов", "Иванова");
        QCOMPARE(model.rowCount(), int(proposal.changed().size()));
        QVERIFY(model.rowCount() > 0);
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString item = model.index(row, TProposalChangesModel::colItem).data().toString();
            const QString value = model.index(row, TProposalChangesModel::colValue).data().toString();
            QCOMPARE(value, item == "Квартира" ? QString("1,000.00") : item == "Машина" ? QString("600.00") : QString("400.00"));
            QCOMPARE(model.index(row, TProposalChangesModel::colFrom).data().toString(), QString("Иванов"));
            QCOMPARE(model.index(row, TProposalChangesModel::colTo).data().toString(), QString("Иванова"));
        }
        QCOMPARE(model.paymentText("%1", 0), QString("0.00 "));
        QCOMPARE(model.paymentText("%1", 200000), QString("1,000.00 , paid by Иванов to Иванова"));
        QCOMPARE(model.paymentText("%1", -1), QString("0.01 , paid by Иванова to Иванов")); // half a kopeck rounds up
    }

    // A payment line that wraps keeps each full name on one line.
    void paymentKeepsNamesWhole()
    {
        const QString file = m_dir.filePath("names.dop");
        makeCalculation(file, {{"Квартира", 1, 1, 1000, 1000, 1000}});
        TconDm dm;
        TBoard board(dm);
        QVERIFY(board.Open(file, TBoard::Access::ReadOnly));
        board.Show(DivisionVariant::FirstPartWish, PriceBasis::ByFirstPart);
        const DivisionProposal proposal = ProposeFor(board);
        TProposalChangesModel model(proposal, "Кузнецов Алексей Петрович", "Кузнецова Мария Ивановна");
        const QString nbsp(QChar::Nbsp);
        QCOMPARE(model.paymentText("%1", 200000),
                 "1,000.00 , paid by Кузнецов" + nbsp + "Алексей" + nbsp + "Петрович to Кузнецова" + nbsp + "Мария" + nbsp +
                     "Ивановна");
    }
};

DOLMIRA_TEST_MAIN(TestPreviews)
#include "tst_previews.moc"
