/*
 * Runs changes through TconDm on small calculation files and checks the DataStep that stepWritten
 * reports for them. A test makes a file, opens it, captures the step with a signal spy and replays
 * it back or forward. Results are judged by comparing dumps of the file, so a dump has to be taken
 * after the setup and before the change under test. The remaining tests cover a write that changes
 * nothing and steps refused with StepConflict because another program touched the same data in
 * between.
 */
#include "config/uErrors.h"
#include "data/dmCon.h"
#include "data/uCaseDetails.h"
#include "testlib/calculation.h"
#include "testlib/testmain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

using namespace testlib;

using Change = std::function<void(TconDm &dm)>;
// Test data columns hold their values through Qt's meta-type system, so a type used with addColumn
// and QFETCH has to be known to it.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(StepKind)

namespace {

// Three items; the third holds what another tool may leave: no ID and a text in a valuation.
void makeCase(const QString &path, bool withParties = true)
{
    makeCalculation(path,
                    {{"Дача", 1, 2, 1500000.5, 1400000, 1450000},
                     {"Автомобиль", 2, std::nullopt, 800000, std::nullopt, 790000.25},
                     {"Гараж", std::nullopt, 1, 300000}},
                    withParties ? QStringLiteral("Иванов Иван") : QString(),
                    withParties ? QStringLiteral("Иванова Мария") : QString());
    // Done in plain SQL after the file is made, with the row addressed by rowid, since its ID is
    // gone afterwards.
    execSql(path, {"UPDATE property SET ID = NULL, PriceByExpert = 'по оценке' WHERE rowid = 3"});
}

// Runs the change and returns the single step it reported. The tests replay that step later, so a
// change that reports none or several cannot be used here.
DataStep recordOne(TconDm &dm, const Change &change)
{
    // The spy has to exist before the change runs, or the signal would be missed.
    QSignalSpy spy(&dm, &TconDm::stepWritten);
    change(dm);
    // QCOMPARE leaves a failing function with a bare return, which does not compile in a function
    // returning a value, so a wrong count ends the run with qFatal.
    if (spy.size() != 1)
        qFatal("expected one step, got %d", int(spy.size()));
    return spy.at(0).at(0).value<DataStep>();
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and each data row, so each starts on its own
    // path: 1.dop, 2.dop and so on in one shared directory.
    void init() { QVERIFY(m_dir.isValid()); m_path = m_dir.filePath(QString::number(++m_count) + ".dop"); }

    // Each kind of change, taken back and made again: the whole file is as it was before,
    // then as the change left it.
    void stepBackAndForward_data()
    {
        QTest::addColumn<bool>("withParties");
        QTest::addColumn<bool>("withDetails");
        QTest::addColumn<Change>("change");
        QTest::addColumn<StepKind>("kind");
        QTest::addColumn<QString>("subject");

        QTest::newRow("move") << true << false
                              << Change([](TconDm &dm) { dm.setAllocation(2, DivisionVariant::FirstPartWish, Wish::ToFirstPart); })
                              << StepKind::Move << "Автомобиль";
        // Item 3 starts with ToBySecondPart = 1; nullopt clears that wish, which still counts as a
        // move.
        QTest::newRow("move to the centre") << true << false
                                            << Change([](TconDm &dm) { dm.setAllocation(3, DivisionVariant::SecondPartWish, std::nullopt); })
                                            << StepKind::Move << "Гараж";
        QTest::newRow("add") << true << false << Change([](TconDm &dm) {
            PropertyItem item;
            item.Description = "Квартира «на Тверской»";
            item.ToByFirstPart = 1;
            item.PriceByExpert = 12500000.75;
            dm.insertProperty(item);
        }) << StepKind::Add << "Квартира «на Тверской»";
        // The expected subject is the new description, not the "Дача" the row held before.
        QTest::newRow("edit") << true << false << Change([](TconDm &dm) {
            PropertyItem item = *dm.readProperty(1);
            item.Description = "Дача в Кратово";
            item.PriceBySecondPart = std::nullopt;
            dm.updateProperty(item);
        }) << StepKind::Edit << "Дача в Кратово";
        // Taking this back has to restore the missing ID and the text valuation as they were,
        // because the dumps are compared.
        QTest::newRow("delete an item another tool wrote") << true << false
                                                           << Change([](TconDm &dm) { dm.deleteProperty(3); })
                                                           << StepKind::Delete << "Гараж";
        QTest::newRow("parties") << true << false << Change([](TconDm &dm) {
            DivisionRow row{{}, "Петров Пётр", "г. Тверь", "Петрова Анна", {}};
            dm.postDivision(row, 1);
        }) << StepKind::Parties << "";
        // The second argument is -1 here, where the file was made without parties, and 1 in the
        // row above, where it has them.
        QTest::newRow("parties into a file without them") << false << false << Change([](TconDm &dm) {
            dm.postDivision(DivisionRow{{}, "Петров Пётр", {}, "Петрова Анна", {}}, -1);
        }) << StepKind::Parties << "";
        QTest::newRow("first case details") << true << false << Change([](TconDm &dm) {
            dm.writeCaseDetails({{CaseDetail::Court, "Тверской районный суд"}, {CaseDetail::MarriageDate, "2010-06-19"}});
        }) << StepKind::CaseDetails << "";
        QTest::newRow("case details changed, removed and added") << true << true << Change([](TconDm &dm) {
            dm.writeCaseDetails({{CaseDetail::Court, "Другой суд"},
                                 {CaseDetail::MarriageDate, ""},
                                 {CaseDetail::Representative, "Адвокат Сидоров"}});
        }) << StepKind::CaseDetails << "";
        // The husband's wishes go from 1, 2, NULL to 2, 1, 2, so three rows change in one step,
        // and its subject is the first item's description.
        QTest::newRow("proposal") << true << false << Change([](TconDm &dm) {
            dm.setAllocations({{1, Wish::ToSecondPart}, {2, Wish::ToFirstPart}, {3, Wish::ToSecondPart}},
                              DivisionVariant::FirstPartWish, StepKind::Proposal);
        }) << StepKind::Proposal << "Дача";
    }
    void stepBackAndForward()
    {
        QFETCH(bool, withParties);
        QFETCH(bool, withDetails);
        QFETCH(Change, change);
        QFETCH(StepKind, kind);
        QFETCH(QString, subject);
        makeCase(m_path, withParties);
        if (withDetails)
            writeCaseDetails(m_path, fullCaseDetails());
        // Taken after the optional case details are written, so they belong to the state the step
        // must return to.
        const QString before = dumpCalculation(m_path);

        TconDm dm;
        dm.OpenDB(m_path);
        const DataStep step = recordOne(dm, change);
        QCOMPARE(step.kind, kind);
        QCOMPARE(step.subject, subject);
        // stepReplayFault gives an empty string when the replay went right; otherwise the failed
        // comparison prints its text.
        QCOMPARE(stepReplayFault(dm, m_path, step, before), QString());
    }

    // A write that leaves every row as it was is no step.
    void unchangedRowsAreNoStep()
    {
        makeCase(m_path);
        TconDm dm;
        dm.OpenDB(m_path);
        QSignalSpy spy(&dm, &TconDm::stepWritten);
        // Item 1 already has ToByFirstPart = 1, so this writes the wish it holds.
        dm.setAllocation(1, DivisionVariant::FirstPartWish, Wish::ToFirstPart);
        QCOMPARE(spy.size(), 0);
    }

    // Another program changed or removed a row the step touched: the step is refused and
    // nothing is written, also where the other rows of the step could be taken back.
    void changedUnderTheStep_data()
    {
        QTest::addColumn<QString>("otherProgram");
        QTest::addColumn<bool>("back");
        // The step changed wishes, not valuations, yet a different PriceByExpert must block it:
        // the row has to match beyond the columns the step wrote.
        QTest::newRow("a row changed") << "UPDATE property SET PriceByExpert = 1 WHERE rowid = 3" << true;
        QTest::newRow("a row gone") << "DELETE FROM property WHERE rowid = 3" << true;
        // The step left the integer 2 in this column. The blob X'02' has another storage type, so
        // it must count as a change.
        QTest::newRow("the same wish stored as a blob") << "UPDATE property SET ToByFirstPart = X'02' WHERE rowid = 3" << true;
        // Once the step is taken back, the wish of row 3 is NULL again; the 1 written here is
        // neither the old nor the new value.
        QTest::newRow("changed before the step is made again") << "UPDATE property SET ToByFirstPart = 1 WHERE rowid = 3" << false;
    }
    void changedUnderTheStep()
    {
        QFETCH(QString, otherProgram);
        QFETCH(bool, back);
        makeCase(m_path);
        TconDm dm;
        dm.OpenDB(m_path);
        const DataStep step = recordOne(dm, [](TconDm &dm) {
            dm.setAllocations({{1, Wish::ToSecondPart}, {2, Wish::ToFirstPart}, {3, Wish::ToSecondPart}},
                              DivisionVariant::FirstPartWish, StepKind::Proposal);
        });
        // A step can be made again only from the state before it, so the forward case first takes
        // it back, while the rows still match.
        if (!back)
            dm.replayStep(step, StepDirection::Back);
        execSql(m_path, {otherProgram});
        // Dumped after the other program's write: the refused replay must keep that write and add
        // nothing, even to rows 1 and 2, which still match.
        const QString current = dumpCalculation(m_path);
        QVERIFY_THROWS_EXCEPTION(StepConflict,
                                 dm.replayStep(step, back ? StepDirection::Back : StepDirection::Forward));
        QCOMPARE(dumpCalculation(m_path), current);
    }

    // Case details whose table another program dropped cannot be taken back.
    void detailsTableGone()
    {
        makeCase(m_path);
        TconDm dm;
        dm.OpenDB(m_path);
        const DataStep step = recordOne(dm, [](TconDm &dm) { dm.writeCaseDetails({{CaseDetail::Court, "Суд"}}); });
        // Drops the table holding the value the step wrote, so there is nothing left to compare or
        // take back.
        execSql(m_path, {"DROP TABLE case_details"});
        const QString current = dumpCalculation(m_path);
        QVERIFY_THROWS_EXCEPTION(StepConflict, dm.replayStep(step, StepDirection::Back));
        QCOMPARE(dumpCalculation(m_path), current);
    }

private:
    // QTemporaryDir removes the directory with its files when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_path;
    int m_count = 0;
};

DOLMIRA_TEST_MAIN(TestHistory)
#include "tst_history.moc"
