#include "config/uErrors.h"
#include "data/dmCon.h"
#include "testlib/calculation.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace testlib;

class TestDmCon : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    void newFileHoldsExactlyTheSchema()
    {
        const QString file = path("new.dop");
        TconDm dm;
        dm.CreateDatabase(file);
        QVERIFY(!dm.connected());
        QStringList expected = TconDm::CreateStatements().mid(0, 3);
        QCOMPARE(queryColumn(file, "SELECT sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid"), expected);
        QCOMPARE(queryColumn(file, "SELECT count(*) FROM sqlite_master WHERE type NOT IN ('table', 'index')"),
                 QStringList{"0"});
        QCOMPARE(queryColumn(file, "SELECT Version FROM settings"), QStringList{"1.0.0.0"});
        QCOMPARE(queryColumn(file, "SELECT count(*) FROM property"), QStringList{"0"});
        QCOMPARE(queryColumn(file, "SELECT count(*) FROM division"), QStringList{"0"});
        QCOMPARE(queryColumn(file, "PRAGMA journal_mode"), QStringList{"delete"});
    }

    void createRefusesAnExistingFileAndAnImpossiblePath()
    {
        const QString file = path("exists.dop");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
        f.close();
        TconDm dm;
        QVERIFY_THROWS_EXCEPTION(DolmiraError, dm.CreateDatabase(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep me"));

        const QString open = path("open-while-creating.dop");
        makeCalculation(open);
        dm.OpenDB(open);
        const QString impossible = path("no/such/folder/x.dop");
        QVERIFY_THROWS_EXCEPTION(DolmiraError, dm.CreateDatabase(impossible));
        QVERIFY(!QFile::exists(impossible));
        QVERIFY(dm.connected()); // the open calculation is untouched
        QCOMPARE(dm.databasePath(), open);
    }

    void openReadsDivisionAndVersion()
    {
        const QString file = path("open.dop");
        makeCalculation(file, {{"Car", 1, 2, 100, 200, 150}}, "Иванов Иван", "Иванова Мария");
        TconDm dm;
        dm.OpenDB(path("missing.dop"));
        QVERIFY(!dm.connected());
        QVERIFY(!QFile::exists(path("missing.dop")));
        dm.OpenDB(file);
        QVERIFY(dm.connected());
        QCOMPARE(dm.settingsVersion(), QString("1.0.0.0"));
        QVERIFY(dm.divisionQ()->row());
        QCOMPARE(dm.divisionQ()->row()->FirstPart, QString("Иванов Иван"));
        QCOMPARE(dm.divisionQ()->row()->SecondPart, QString("Иванова Мария"));
    }

    void writesStoreValuesExactlyAndAtOnce()
    {
        const QString file = path("writes.dop");
        makeCalculation(file);
        TconDm dm;
        dm.OpenDB(file);
        const QString hostile = "O'Brien\"; DROP TABLE property; -- ' OR 1=1 «ёлка»";
        PropertyItem item;
        item.Description = hostile;
        item.PriceByFirstPart = 1234.5;
        item.ToBySecondPart = 2;
        const QString id = dm.insertProperty(item);
        QCOMPARE(id.size(), 36);
        // Visible through a second connection at once: nothing waits for a save.
        QCOMPARE(queryColumn(file, "SELECT Description FROM property"), QStringList{hostile});
        QCOMPARE(queryColumn(file, "SELECT quote(ToByFirstPart) || ',' || ToBySecondPart || ',' || PriceByFirstPart "
                                   "|| ',' || quote(PriceBySecondPart) || ',' || quote(PriceByExpert) FROM property"),
                 QStringList{"NULL,2,1234.5,NULL,NULL"});

        dm.setAllocation(id.toLower(), "ToByFirstPart", 1);
        dm.setAllocation(id, "ToBySecondPart", std::nullopt);
        QCOMPARE(queryColumn(file, "SELECT ToByFirstPart || '/' || quote(ToBySecondPart) FROM property"),
                 QStringList{"1/NULL"});
        QVERIFY_THROWS_EXCEPTION(DolmiraError, dm.setAllocation(id, "Description", 1));

        PropertyItem stored = *dm.readProperty(id.toLower());
        stored.PriceByExpert = 99;
        stored.PriceByFirstPart.reset();
        dm.updateProperty(stored);
        QCOMPARE(queryColumn(file, "SELECT quote(PriceByFirstPart) || ',' || PriceByExpert FROM property"),
                 QStringList{"NULL,99.0"});

        dm.deleteProperty(id);
        QCOMPARE(queryColumn(file, "SELECT count(*) FROM property"), QStringList{"0"});
    }

    void divisionRowIsInsertedOnceThenUpdatedEvenWithoutId()
    {
        const QString file = path("division.dop");
        makeCalculation(file);
        execSql(file, {"INSERT INTO division VALUES (NULL, 'a', 'b', 'c', 'd')"});
        TconDm dm;
        dm.OpenDB(file);
        QVERIFY(dm.divisionQ()->row()->ID.isNull());
        DivisionRow row = *dm.divisionQ()->row();
        row.FirstPart = "Петров П. П.";
        dm.postDivision(row, dm.divisionQ()->rowId());
        QCOMPARE(queryColumn(file, "SELECT quote(ID) || '|' || FirstPart FROM division"),
                 QStringList{"NULL|Петров П. П."});

        const QString fresh = path("division2.dop");
        makeCalculation(fresh);
        dm.OpenDB(fresh);
        QVERIFY(!dm.divisionQ()->row());
        dm.postDivision({QVariant(), "A", "B", "C", "D"}, -1);
        dm.Refresh();
        QCOMPARE(dm.divisionQ()->row()->ID.toString().size(), 36);
        QCOMPARE(dm.divisionQ()->row()->SecondAddress, QString("D"));
    }

    void engineErrorsCarryTheEngineText()
    {
        const QString file = path("notsql.dop");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        TconDm dm;
        try {
            dm.OpenDB(file);
            QFAIL("opened a file that is not a database");
        } catch (const DolmiraError &e) {
            QVERIFY2(e.message().contains("not a database"), qPrintable(e.message()));
        }
    }
};

DOLMIRA_TEST_MAIN(TestDmCon)
#include "tst_dmcon.moc"
