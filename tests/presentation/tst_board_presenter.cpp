#include "config/uConfig.h"
#include "config/uErrors.h"
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "data/uHistory.h"
#include "data/uPropertyQuery.h"
#include "presentation/uBoardPresenter.h"
#include "presentation/uBoardSectionModel.h"
#include "presentation/uBoardTexts.h"
#include "presentation/uFind.h"
#include "presentation/uMime.h"
#include "presentation/uOwnPropertyModel.h"
#include "presentation/uUndoHistory.h"
#include "testlib/calculation.h"
#include "testlib/moves.h"
#include "testlib/permissions.h"
#include "testlib/testmain.h"

#include <QFont>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTextDocumentFragment>
#include <QUuid>

#include <memory>

#include <sqlite3.h>

using namespace testlib;

Q_DECLARE_METATYPE(Grid)

namespace {

// A calculation open on a board with its presenter and the three grids' models, as the
// window binds them.
struct Shown {
    TconDm dm;
    TBoard board{dm};
    TBoardPresenter presenter{dm, board};
    TBoardSectionModel first{presenter, Grid::First}, centre{presenter, Grid::Centre}, second{presenter, Grid::Second};

    Shown(const QString &file, DivisionVariant variant = DivisionVariant::FirstPartWish)
    {
        if (!board.Open(file, TBoard::Access::Edit))
            qFatal("not a calculation");
        board.Show(variant, PriceBasis::ByFirstPart);
    }
    TBoardSectionModel &model(Grid grid) { return grid == Grid::First ? first : grid == Grid::Second ? second : centre; }
    int rowOf(Grid grid, const QString &description)
    {
        for (int row = 0; row < model(grid).rowCount(); ++row)
            if (model(grid).index(row, TPropertyQuery::colDescription).data().toString() == description)
                return row;
        return -1;
    }
    std::unique_ptr<QMimeData> drag(Grid grid, int row)
    {
        return std::unique_ptr<QMimeData>(model(grid).mimeData({model(grid).index(row, TPropertyQuery::colDescription)}));
    }
};

QString codesOf(const QString &file, const QString &description)
{
    return queryColumn(file, QStringLiteral("SELECT quote(ToByFirstPart) || '/' || quote(ToBySecondPart) FROM property "
                                            "WHERE Description = '%1'")
                                 .arg(description))
        .value(0);
}

} // namespace

class TestBoardPresenter : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString file(const QString &name) { return m_dir.filePath(name + QStringLiteral("-%1.dop").arg(QTest::currentDataTag())); }

private slots:
    // A drop and a move from a menu or a key take one path: the same rules and the same write.
    void moves_data()
    {
        QTest::addColumn<QString>("how"); // a drop of the grid's drag data, or a move by the presenter
        QTest::addColumn<int>("variant");
        QTest::addColumn<Grid>("source");
        QTest::addColumn<Grid>("target");
        QTest::addColumn<QString>("codes"); // ToByFirstPart/ToBySecondPart after the move
        for (const char *how : {"drop", "move"})
            for (const testlib::MoveCase &c : testlib::MoveCases())
                QTest::newRow(qPrintable(QString("%1: %2").arg(how, c.name)))
                    << QString(how) << c.variant << c.source << c.target << QString(c.codes);
    }

    void moves()
    {
        QFETCH(QString, how);
        QFETCH(int, variant);
        QFETCH(Grid, source);
        QFETCH(Grid, target);
        const QString calc = file("moves");
        testlib::MakeMoveCalculation(calc, variant);
        Shown shown(calc, DivisionVariant(variant));
        const QString dragged = testlib::MovedItem(source);
        const int row = shown.rowOf(source, dragged);
        QVERIFY(row >= 0);
        QCOMPARE(shown.presenter.CanMove(source, target), source != target);
        if (how == "drop") {
            const auto mime = shown.drag(source, row);
            QVERIFY(mime);
            QCOMPARE(shown.model(target).canDropMimeData(mime.get(), Qt::MoveAction, -1, -1, {}), source != target);
            QVERIFY(!shown.model(target).dropMimeData(mime.get(), Qt::MoveAction, -1, -1, {})); // the view removes nothing
        } else {
            shown.presenter.Move(source, shown.board.Section(source).rows().rowid(size_t(row)), target);
        }
        QTEST(codesOf(calc, dragged), "codes");
        // The models show the file at once.
        for (Grid grid : {Grid::First, Grid::Centre, Grid::Second})
            QCOMPARE(shown.model(grid).rowCount(), shown.board.Total(grid).count);
    }

    // A grid takes a row only from a drag that started on another grid of this board: not
    // from another calculation open in this program, nor from another process, nor from
    // anything that is not a row of ours.
    void dropOrigin_data()
    {
        QTest::addColumn<QString>("from"); // how the drag data is made
        QTest::addColumn<bool>("accepted");
        QTest::newRow("this board's centre") << "centre" << true;
        QTest::newRow("the same grid") << "same grid" << false;
        QTest::newRow("another calculation, same rowid") << "other file" << false;
        QTest::newRow("another process") << "other process" << false;
        QTest::newRow("another process, the same id") << "other token" << false;
        QTest::newRow("the same token, another id") << "other pid" << false;
        QTest::newRow("an older drag format") << "grid and rowid only" << false;
        QTest::newRow("a forged rowid") << "forged" << false;
        QTest::newRow("plain text") << "text" << false;
    }

    void dropOrigin()
    {
        QFETCH(QString, from);
        const QString fileA = file("origin-a"), fileB = file("origin-b");
        makeCalculation(fileA, {{"A item one", {}, {}, 100, 100, 100}});
        makeCalculation(fileB, {{"B item one", {}, {}, 100, 100, 100}});
        Shown a(fileA), b(fileB);
        std::unique_ptr<QMimeData> mime;
        if (from == "centre" || from == "grid and rowid only" || from.startsWith("other p") || from == "other token" ||
            from == "forged") {
            mime = a.drag(Grid::Centre, 0);
            QVERIFY(mime);
            QList<QByteArray> lines = mime->data(PropertyRowMimeType).split('\n');
            if (from == "grid and rowid only")
                mime->setData(PropertyRowMimeType, lines[0] + '\n' + lines[1]);
            if (from == "other process" || from == "other pid")
                lines[2] = QByteArray::number(lines[2].toLongLong() + 1);
            if (from == "other process" || from == "other token")
                lines[3] = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
            if (from == "forged")
                lines[1] = "not-a-rowid";
            if (from != "grid and rowid only" && from != "centre")
                mime->setData(PropertyRowMimeType, lines.join('\n'));
        } else if (from == "same grid") {
            a.board.Move(1, Grid::First);
            mime = a.drag(Grid::First, 0);
        } else if (from == "other file") {
            mime = b.drag(Grid::Centre, 0);
        } else {
            mime = std::make_unique<QMimeData>();
            mime->setText("1");
        }
        QVERIFY(mime);
        const QString before = codesOf(fileA, "A item one");
        QFETCH(bool, accepted);
        QCOMPARE(a.first.canDropMimeData(mime.get(), Qt::MoveAction, -1, -1, {}), accepted);
        a.first.dropMimeData(mime.get(), Qt::MoveAction, -1, -1, {});
        QCOMPARE(codesOf(fileA, "A item one"), accepted ? QString("1/NULL") : before);
        QCOMPARE(codesOf(fileB, "B item one"), QString("NULL/NULL"));
    }

    // A calculation that cannot be written is shown, but nothing offers a change: no drag,
    // no drop, no move.
    void readOnly()
    {
        const QString calc = m_dir.filePath("read-only.dop");
        makeCalculation(calc, {{"Car", {}, {}, 1, 1, 1}});
        QVERIFY(QFile::setPermissions(calc, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const auto restore = qScopeGuard([&] { QFile::setPermissions(calc, QFile::ReadOwner | QFile::WriteOwner); });
        HonourFileModes modes;
        Shown shown(calc);
        QVERIFY(shown.presenter.IsOpen() && shown.presenter.ReadOnly() && !shown.presenter.Editable());
        for (Grid source : {Grid::First, Grid::Centre, Grid::Second})
            for (Grid target : {Grid::First, Grid::Centre, Grid::Second})
                QVERIFY(!shown.presenter.CanMove(source, target));
        const QModelIndex row = shown.centre.index(0, TPropertyQuery::colDescription);
        QVERIFY(!(shown.centre.flags(row) & Qt::ItemIsDragEnabled));
        QVERIFY(!(shown.first.flags({}) & Qt::ItemIsDropEnabled));
        const auto mime = shown.drag(Grid::Centre, 0);
        QVERIFY(!shown.first.canDropMimeData(mime.get(), Qt::MoveAction, -1, -1, {}));
        shown.first.dropMimeData(mime.get(), Qt::MoveAction, -1, -1, {});
        shown.presenter.Move(Grid::Centre, shown.board.Section(Grid::Centre).rows().rowid(0), Grid::First);
        QCOMPARE(codesOf(calc, "Car"), QString("NULL/NULL"));

        TconDm none;
        TBoard closed(none);
        TBoardPresenter nothing(none, closed);
        QVERIFY(!nothing.IsOpen() && !nothing.Editable() && !nothing.ReadOnly());
    }

    // The selectors' items map to the variant and the price basis, in their order; an index
    // no item has (nothing selected) shows the first.
    void selectors_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("basis");
        QTest::newRow("first item") << 0 << int(DivisionVariant::FirstPartWish) << int(PriceBasis::ByFirstPart);
        QTest::newRow("second item") << 1 << int(DivisionVariant::SecondPartWish) << int(PriceBasis::BySecondPart);
        QTest::newRow("third item") << 2 << int(DivisionVariant::FirstPartWish) << int(PriceBasis::ByExpert);
        QTest::newRow("none selected") << -1 << int(DivisionVariant::FirstPartWish) << int(PriceBasis::ByFirstPart);
    }

    void selectors()
    {
        QFETCH(int, index);
        QTEST(int(TBoardPresenter::VariantAt(index)), "variant");
        QTEST(int(TBoardPresenter::BasisAt(index)), "basis");
        if (index >= 0) {
            QCOMPARE(TBoardPresenter::VariantAt(TBoardPresenter::IndexOf(DivisionVariant(index % 2))), DivisionVariant(index % 2));
            QCOMPARE(TBoardPresenter::BasisAt(TBoardPresenter::IndexOf(PriceBasis(index))), PriceBasis(index));
        }
        const QString calc = file("selectors");
        makeCalculation(calc, {{"Car", 1, 2, 100, 200, 300}});
        Shown shown(calc);
        shown.presenter.Select(index, index);
        QTEST(int(shown.board.variant()), "variant");
        QTEST(int(shown.board.priceBasis()), "basis");
        QCOMPARE(BoardSelectorTexts(false).variants.size(), 2);
        QCOMPARE(BoardSelectorTexts(true).bases.size(), 3);
    }

    // The totals in the interface language with the settings' currency and amount style, and
    // the parties' names for the headings and the moves.
    void totalsAndNames()
    {
        const QString calc = m_dir.filePath("totals.dop");
        makeCalculation(calc, {{"Flat", 1, 1, 2000000.375, 1, 1}, {"Car", 2, 2, 500000, 1, 1}, {"Boat", {}, {}, 1, 1, 1}},
                        QString(400, u'И'), QString());
        const IniSettings saved = Settings;
        const auto restore = qScopeGuard([&] { Settings = saved; });
        Settings.Currency = QStringLiteral("руб.");
        Settings.Amounts = AmountsGrouped;
        Shown shown(calc);
        const TotalsTexts totals = shown.presenter.Totals();
        QCOMPARE(totals.countFirst, QString("Количество имущества (шт): 1"));
        QCOMPARE(totals.priceFirst, QString("Стоимость имущества (руб.): 2,000,000.38"));
        QVERIFY2(totals.surchargeFirst.endsWith(QString("750,000.19")), qPrintable(totals.surchargeFirst));
        Settings.Amounts = AmountsAsEntered;
        QCOMPARE(shown.presenter.Totals().priceFirst, QString("Стоимость имущества (руб.): 2000000.375"));

        QCOMPARE(shown.presenter.PartyName(Grid::First), QString(300, u'И') + QChar(0x2026));
        QCOMPARE(shown.presenter.MoveText(Grid::First), QString(60, u'И') + QChar(0x2026));
        QCOMPARE(shown.presenter.MoveText(Grid::Second), QString("супруге")); // no name: the wish's word
        QCOMPARE(ShortText(QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600"), 3), QStringLiteral("ab") + QChar(0x2026));
    }

    // An unallocated item that the shown spouse has allocated stands in that spouse's list
    // too: in the centre it is drawn apart, its tooltip names the list and the missing wish,
    // and the centre's count says how many such items it holds.
    void doubleListed_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QStringList>("italic"); // the centre's rows drawn apart
        QTest::addColumn<QString>("tooltip");    // the tooltip of «Холодильник» in the centre
        QTest::addColumn<QString>("count");
        QTest::newRow("husband's variant") << 0 << QStringList{"Холодильник"}
                                           << "Холодильник\nAlso in the list of «Иванов»: the wife's wish for this item is not set."
                                           << "Количество имущества (шт): 3 (1 of them also in a spouse's list)";
        QTest::newRow("wife's variant") << 1 << QStringList{"Телевизор", "Холодильник"}
                                        << "Холодильник\nAlso in the list of «wife»: the husband's wish for this item is not set."
                                        << "Количество имущества (шт): 3 (2 of them also in a spouse's list)";
    }

    void doubleListed()
    {
        QFETCH(int, variant);
        const QString calc = file("double");
        makeCalculation(calc, {{"Холодильник", 1, 2, 1, 1, 1}, {"Дача", {}, {}, 1, 1, 1}, {"Машина", 1, 1, 1, 1, 1}},
                        "Иванов", QString());
        execSql(calc, {"UPDATE property SET ToBySecondPart = NULL WHERE Description = 'Холодильник'",
                       "INSERT INTO property (ID, Description, ToByFirstPart, ToBySecondPart) VALUES ('t', 'Телевизор', NULL, 1)",
                       QStringLiteral("UPDATE property SET ToBySecondPart = 2, ToByFirstPart = NULL WHERE Description = 'Холодильник' AND %1")
                           .arg(variant)});
        Shown shown(calc, DivisionVariant(variant));
        QStringList italic;
        QString tooltip;
        for (int row = 0; row < shown.centre.rowCount(); ++row) {
            const QModelIndex description = shown.centre.index(row, TPropertyQuery::colDescription);
            if (description.data(Qt::FontRole).value<QFont>().italic())
                italic << description.data().toString();
            if (description.data().toString() == "Холодильник") {
                tooltip = QTextDocumentFragment::fromHtml(description.data(Qt::ToolTipRole).toString()).toPlainText();
                QCOMPARE(shown.centre.index(row, TPropertyQuery::colPrice).data(Qt::ToolTipRole),
                         description.data(Qt::ToolTipRole)); // every cell of the row says the same
            }
        }
        italic.sort();
        QTEST(italic, "italic");
        QTEST(tooltip, "tooltip");
        QTEST(shown.presenter.Totals().countCentre, "count");
        // A party's own grid draws nothing apart; its tooltips give the whole description.
        for (TBoardSectionModel *model : {&shown.first, &shown.second})
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, TPropertyQuery::colPrice);
                QVERIFY(!index.data(Qt::FontRole).value<QFont>().italic());
                QCOMPARE(QTextDocumentFragment::fromHtml(index.data(Qt::ToolTipRole).toString()).toPlainText(),
                         index.siblingAtColumn(TPropertyQuery::colDescription).data().toString());
            }
    }

    // A tooltip is plain text however the description reads, and short enough to lay out at
    // once whatever another tool stored.
    void tooltips()
    {
        const QString calc = m_dir.filePath("tooltips.dop");
        makeCalculation(calc, {{"<b>Дача</b> & <i>гараж</i>", {}, {}, 1, 1, 1}, {QString(1'000'000, u'д'), {}, {}, 1, 1, 1}});
        Shown shown(calc);
        const auto tip = [&](int row) {
            return QTextDocumentFragment::fromHtml(shown.centre.index(row, TPropertyQuery::colDescription).data(Qt::ToolTipRole).toString())
                .toPlainText();
        };
        QCOMPARE(tip(0), QString("<b>Дача</b> & <i>гараж</i>"));
        QCOMPARE(tip(1), QString(500, u'д') + QChar(0x2026));
    }

    // Finding by any part of a description goes through the lists as one sequence from the
    // row the user is on, wrapping round, ignoring case.
    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fromList");
        QTest::addColumn<int>("fromRow");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QString>("found"); // "list/row", or "none"
        QTest::newRow("at the current row") << "дач" << 0 << 1 << false << "0/1";
        QTest::newRow("the next one") << "дач" << 0 << 1 << true << "2/0";
        QTest::newRow("into the next list") << "маш" << 0 << 0 << true << "1/0";
        QTest::newRow("wrapping round") << "ДАЧА" << 2 << 0 << true << "0/1";
        QTest::newRow("the only match, again") << "лодка" << 1 << 1 << true << "1/1";
        QTest::newRow("nothing") << "квартира" << 0 << 0 << false << "none";
        QTest::newRow("empty text") << "" << 0 << 0 << false << "none";
    }

    void find()
    {
        QFETCH(QString, text);
        QFETCH(int, fromList);
        QFETCH(int, fromRow);
        QFETCH(bool, next);
        QStringListModel first({"Гараж", "Дача в Рузе"}), centre({"Машина", "Лодка"}), second({"Вторая дача"}), empty;
        const std::optional<FoundRow> found =
            FindRow({&first, &empty, &centre, &second}, 0, text, {size_t(fromList == 0 ? 0 : fromList + 1), fromRow}, next);
        const QString where = found ? QStringLiteral("%1/%2").arg(found->list == 0 ? 0 : int(found->list) - 1).arg(found->row)
                                    : QStringLiteral("none");
        QTEST(where, "found");
    }

    // Finding goes on past the rows a grid holds, reading the rows of the sections as far as
    // the row found, so that it can be selected; and round again from there.
    void findReadsRowsNotYetHeld()
    {
        const QString file = m_dir.filePath("find-large.dop");
        makeCalculation(file);
        execSql(file, {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                       "INSERT INTO property SELECT 'id-' || i, 'Item ' || i, nullif(i % 3, 0), 1, 1, 1, 1 FROM n"});
        Shown shown(file);
        const std::vector<QAbstractItemModel *> lists{&shown.first, &shown.centre, &shown.second};
        const int before = shown.centre.rowCount();
        // Item 2997 has no husband's wish: it is in the centre, past the rows read at first.
        const int expected = queryColumn(file, "SELECT count(*) FROM property WHERE ToByFirstPart IS NULL AND "
                                               "rowid < (SELECT rowid FROM property WHERE Description = 'Item 2997')")
                                 .value(0)
                                 .toInt();
        QVERIFY(expected >= before);
        const std::optional<FoundRow> found = FindRow(lists, TPropertyQuery::colDescription, "item 2997", {0, 0}, false);
        QVERIFY(found);
        QCOMPARE(found->list, size_t(1));
        QCOMPARE(found->row, expected);
        QCOMPARE(shown.centre.index(found->row, TPropertyQuery::colDescription).data().toString(), QString("Item 2997"));
        const std::optional<FoundRow> again = FindRow(lists, TPropertyQuery::colDescription, "item 2997", *found, true);
        QVERIFY(again);
        QCOMPARE(again->list, size_t(1));
        QCOMPARE(again->row, expected);
        QVERIFY(!FindRow(lists, TPropertyQuery::colDescription, "Item 3001", {1, 0}, false));
    }

    // What the Edit menu calls each step, and the history's texts after a change.
    void stepNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("move") << int(StepKind::Move) << "move of «Дача»";
        QTest::newRow("add") << int(StepKind::Add) << "addition of «Дача»";
        QTest::newRow("edit") << int(StepKind::Edit) << "edit of «Дача»";
        QTest::newRow("delete") << int(StepKind::Delete) << "deletion of «Дача»";
        QTest::newRow("parties") << int(StepKind::Parties) << "change of the parties";
        QTest::newRow("case details") << int(StepKind::CaseDetails) << "change of the case details";
        QTest::newRow("proposal") << int(StepKind::Proposal) << "proposed division";
        QTest::newRow("import") << int(StepKind::Import) << "import";
    }

    void stepNames()
    {
        QFETCH(int, kind);
        DataStep step;
        step.kind = StepKind(kind);
        step.subject = QStringLiteral("Дача");
        QTEST(StepText(step), "text");
    }

    // A board read again while another program holds the file locked fails with the reason,
    // for the command to report, also with the own property list following the board: the
    // list's read, which fails too, never ends the program instead.
    void failedReadWithTheOwnList()
    {
        const QString calc = m_dir.filePath("locked.dop");
        makeCalculation(calc, {{"Квартира", 1, 2, 100, 100, 100}}, "А", "Б");
        Shown shown(calc);
        TOwnPropertyModel own(shown.presenter);
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(calc).constData(), &other), SQLITE_OK);
        const auto close = qScopeGuard([other] { sqlite3_close(other); });
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE property SET Description = 'x'", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        QVERIFY_THROWS_EXCEPTION(DolmiraError, shown.board.Refresh());
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        shown.board.Refresh();
        QCOMPARE(shown.board.Section(Grid::First).rowCount(), 1);
    }

    // Own property is listed apart with its owner, why and its identifier, and follows the
    // board: a change to own property and back, each one step taken back and made again,
    // shows once the board is read again; no own property, no list.
    void ownPropertyApart()
    {
        const QString calc = m_dir.filePath("own.dop");
        makeCalculation(calc, {{"Квартира", 1, 1, 100, 100, 100}, {"Дача", 2, 2, 50, 50, 50}, {"Машина", 1, 1, 30, 30, 30}},
                        "Иванов Иван", "Иванова Мария");
        Shown shown(calc);
        TUndoHistory history(shown.dm);
        TOwnPropertyModel own(shown.presenter);
        QVERIFY(!own.shown());
        const auto rows = [&own] {
            QStringList texts;
            for (int row = 0; row < own.rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < own.columnCount(); ++column)
                    cells << own.index(row, column).data().toString();
                texts << cells.join(u'|');
            }
            return texts;
        };
        ItemDetails dacha;
        dacha.Kind = ItemKind::SecondPartOwn;
        dacha.OwnBecause = "получена по наследству";
        dacha.Identifier = "50:20:0010203:45";
        shown.dm.writeItemDetails({ItemTable::Property, 2}, dacha);
        ItemDetails car;
        car.Kind = ItemKind::FirstPartOwn;
        car.OwnBecause = "куплена до брака";
        shown.dm.writeItemDetails({ItemTable::Property, 3}, car);
        QCOMPARE(rows(), QStringList()); // until the board is read again
        shown.board.Refresh();
        QVERIFY(own.shown());
        QCOMPARE(rows(), (QStringList{"Дача|Иванова Мария|получена по наследству|50:20:0010203:45",
                                      "Машина|Иванов Иван|куплена до брака|"}));
        QCOMPARE(own.caption(), Text("sLblOwnOnBoard").arg(2));
        QCOMPARE(shown.board.Section(Grid::First).rowCount(), 1); // the flat alone

        history.undo();
        shown.board.Refresh();
        QCOMPARE(rows(), QStringList{"Дача|Иванова Мария|получена по наследству|50:20:0010203:45"});
        history.undo();
        shown.board.Refresh();
        QVERIFY(!own.shown());
        history.redo();
        shown.board.Refresh();
        QCOMPARE(own.rowCount(), 1);
        shown.board.Close();
        own.refresh();
        QVERIFY(!own.shown());
    }

    void historyTexts()
    {
        const QString calc = m_dir.filePath("history.dop");
        makeCalculation(calc, {{QString(50, u'Д'), {}, {}, 1, 1, 1}});
        Shown shown(calc);
        TUndoHistory history(shown.dm);
        QCOMPARE(history.undoText(), QString("Undo"));
        shown.presenter.Move(Grid::Centre, shown.board.Section(Grid::Centre).rows().rowid(0), Grid::First);
        QCOMPARE(history.undoText(), QStringLiteral("Undo move of «%1»").arg(QString(40, u'Д') + QChar(0x2026)));
        history.undo();
        QCOMPARE(codesOf(calc, QString(50, u'Д')), QString("NULL/NULL"));
        QCOMPARE(history.redoText(), QStringLiteral("Redo move of «%1»").arg(QString(40, u'Д') + QChar(0x2026)));
    }
};

DOLMIRA_TEST_MAIN(TestBoardPresenter)
#include "tst_board_presenter.moc"
