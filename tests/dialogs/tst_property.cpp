/*
 * Tests the property item editor and the property list, and the way the board opens them, by
 * working their widgets as a user would and then querying the calculation file for what was
 * stored. A typical test writes a new file, opens it through TconDm, sets up StubPrompts to hold
 * queued answers and record questions and errors, and then builds the dialog. Where a command
 * opens a dialog itself, a handler queued in StubDialogs beforehand plays the user. The language
 * setting, the working directory and the application font are shared by the whole process, so
 * tests that change them rely on scope guards or on init() to put them back.
 */
#include "app/frmMain.h"
#include "app/uQtTranslation.h"
#include "config/uConfig.h"
#include "config/uErrors.h"
#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uBoard.h"
#include "data/uItemCsv.h"
#include "data/uPropertyQuery.h"
#include "dialogs/frmProperty.h"
#include "dialogs/frmPropertyList.h"
#include "dialogs/uAccelerators.h"
#include "dialogs/uFindBar.h"
#include "dialogs/uGridView.h"
#include "dialogs/uPrompts.h"
#include "testlib/calculation.h"
#include "testlib/headings.h"
#include "testlib/lineedits.h"
#include "testlib/stubdialogs.h"
#include "testlib/stubprompts.h"
#include "testlib/testmain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QStyle>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace testlib;

namespace {

// All columns of the only row of `property`, NULLs spelled out.
QString storedRow(const QString &file)
{
    // SQLite's quote() turns each value into its literal: text in apostrophes, a real with its
    // decimal point, and a missing value as the word NULL. Without it one NULL would make the
    // whole concatenation NULL. An item «Car» wished by the first party alone and valued by two
    // gives 'Car'|1|NULL|100.0|200.5|NULL. A second row would add a line, so comparing with one
    // line also proves there is one row.
    return queryColumn(file, "SELECT quote(Description) || '|' || quote(ToByFirstPart) || '|' || "
                             "quote(ToBySecondPart) || '|' || quote(PriceByFirstPart) || '|' || "
                             "quote(PriceBySecondPart) || '|' || quote(PriceByExpert) FROM property")
        .join('\n');
}

} // namespace

// The slots share nothing but the temporary folder and the file counter. A slot whose name ends in
// _data supplies the rows for the slot of the same name without the ending, which Qt Test runs
// once for each row.
class TestPropertyDialogs : public QObject {
    Q_OBJECT

private:
    // Removed with its contents when the test object goes, so the files need no cleaning up one by
    // one.
    QTemporaryDir m_dir;
    // Number of files handed out so far; it goes on counting across tests and data rows, so no two
    // calls of freshFile() get the same name.
    int m_files = 0;

    // Returns the path of a new calculation holding `items`. With no party names the file has no
    // row in `division`, which the tests of the parties rely on: some insert that row themselves,
    // others check that a dialog created it.
    QString freshFile(std::initializer_list<Item> items = {}, const QString &first = {}, const QString &second = {})
    {
        // The counter goes up before it is used, so the first file is calc1.dop.
        const QString file = m_dir.filePath(QStringLiteral("calc%1.dop").arg(++m_files));
        makeCalculation(file, items, first, second);
        return file;
    }

    // The interface in `language`, with the shipped files, until the guard returned goes: then a
    // language without a file, the built-in texts again.
    auto speak(TMainFrm &window, const QString &language)
    {
        // The folder lies in the working directory that init() sets. QFile::copy does not
        // overwrite, so from the second call on the copies already there simply stay, and its
        // result needs no check.
        QDir(m_dir.path()).mkpath("lang");
        for (const char *name : {"English.lng", "Русский.lng", "Български.lng"})
            QFile::copy(QStringLiteral(DOLMIRA_SOURCE_DIR "/resources/lang/") + QString::fromUtf8(name),
                        m_dir.filePath(QStringLiteral("lang/") + QString::fromUtf8(name)));
        // The setting has to be in place before ApplyIniSettings() runs, as that call is what
        // brings it to the interface; the guard below keeps the same order.
        Settings.Language = language;
        window.ApplyIniSettings();
        // The guard holds the window by reference, so callers declare the window first and the
        // guard after it: locals go in reverse order, and the window is still there when the texts
        // are put back. The guard must be kept in a variable, since a discarded one would undo the
        // language at once.
        return qScopeGuard([&window] {
            Settings.Language = QStringLiteral("none");
            window.ApplyIniSettings();
            Settings.Language = QString();
        });
    }

private slots:
    // Runs before each test and each data row. It also brings the working directory back after
    // okAndFolderInTheLanguage(), which moves it to the resources folder and whose guard leaves it
    // there.
    void init() { QDir::setCurrent(m_dir.path()); }

    // The valuations are listed in the order of DBEdit2, DBEdit3 and DBEdit4, and `stored` is in
    // the form storedRow() returns.
    void editorStoresWhatWasTyped_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("valuations");
        QTest::addColumn<int>("wishFirst"); // combo index: 0 none, 1 husband, 2 wife
        QTest::addColumn<int>("wishSecond");
        QTest::addColumn<QString>("stored");
        // Empty edits and the combos' first entry are stored as NULL, not as an empty text or a
        // zero, so «not given» stays distinct from a given value.
        QTest::newRow("nothing typed") << "" << QStringList{"", "", ""} << 0 << 0 << "NULL|NULL|NULL|NULL|NULL|NULL";
        // The comma in 1,234.5 is taken as a thousands separator and the spaces round 99.25 are
        // ignored, so the file gets the reals 1234.5 and 99.25. The combo positions 1 and 2 are
        // stored as the wish codes 1 and 2.
        QTest::newRow("numbers and wishes") << "Дача" << QStringList{"1500", "1,234.5", " 99.25 "} << 1 << 2
                                            << "'Дача'|1|2|1500.0|1234.5|99.25";
        // The apostrophe after x appears doubled in the expected text because quote() escapes it;
        // the file itself holds the one that was typed. The row also shows a typed 0 stored as 0.0
        // beside the empty edits stored as NULL.
        QTest::newRow("hostile text stored exactly")
            << "x'); DROP TABLE property; --\"; SELECT" << QStringList{"", "0", ""} << 2 << 0
            << "'x''); DROP TABLE property; --\"; SELECT'|2|NULL|NULL|0.0|NULL";
    }

    void editorStoresWhatWasTyped()
    {
        QFETCH(QString, description);
        QFETCH(QStringList, valuations);
        QFETCH(int, wishFirst);
        QFETCH(int, wishSecond);
        const QString file = freshFile();
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        TpropertyFrm editor(dm);
        QCOMPARE(editor.windowTitle(), QString("Add"));
        // A new item has its identifier before anything is saved: 36 characters, the length of a
        // UUID written with hyphens and without braces. The last check of this test finds the same
        // identifier in the file.
        QCOMPARE(editor.item().ID.size(), 36);
        editor.DBEdit1->setText(description);
        editor.DBEdit2->setText(valuations[0]);
        editor.DBEdit3->setText(valuations[1]);
        editor.DBEdit4->setText(valuations[2]);
        editor.cxDBImageComboBox1->setCurrentIndex(wishFirst);
        editor.cxDBImageComboBox2->setCurrentIndex(wishSecond);
        // Called directly, the handler returns whether the item was stored, which a click on the
        // button would not tell.
        QVERIFY(editor.btnOkClick());
        QTEST(storedRow(file), "stored");
        QCOMPARE(queryColumn(file, "SELECT ID FROM property"), QStringList{editor.item().ID});
    }

    // One bad valuation holds back the whole item: the valid 12 is not stored either, the message
    // quotes the text as typed, and the focus goes to the edit to be corrected.
    void editorRefusesANonNumber()
    {
        const QString file = freshFile();
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        TpropertyFrm editor(dm);
        editor.show();
        editor.DBEdit2->setText("12");
        editor.DBEdit3->setText("twelve");
        QVERIFY(!editor.btnOkClick());
        QCOMPARE(stub.errors, QStringList{"'twelve' is not a valid number"});
        // Asked of the editor and not of the application, this is the child that would have the
        // focus, so the check does not depend on the window being the active one.
        QCOMPARE(editor.focusWidget(), editor.DBEdit3);
        QCOMPARE(queryColumn(file, "SELECT count(*) FROM property"), QStringList{"0"});
    }

    // Covers the editor on a row already in the file: what it loads, that Cancel leaves the row
    // alone, that OK writes cleared fields as NULL, and that a key without a row is refused by the
    // constructor. Each editor has its own block, so it is gone before the file is read.
    void editorOnAnExistingItem()
    {
        const QString file = freshFile({{"Car", 1, std::nullopt, 100, 200.5, std::nullopt}});
        // An item is addressed by its SQLite rowid, not by its ID column; the file has one row, so
        // the first value is the one wanted.
        const ItemKey key = queryColumn(file, "SELECT rowid FROM property").value(0).toLongLong();
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        {
            TpropertyFrm editor(dm, key);
            QCOMPARE(editor.windowTitle(), QString("Edit"));
            QCOMPARE(editor.DBEdit1->text(), QString("Car"));
            QCOMPARE(editor.DBEdit3->text(), QString("200.5"));
            QCOMPARE(editor.DBEdit4->text(), QString());
            QCOMPARE(editor.cxDBImageComboBox1->currentText(), QString("супругу"));
            QCOMPARE(editor.cxDBImageComboBox2->currentText(), QString("не распределено"));
            editor.DBEdit1->setText("Changed");
            editor.btnCancel->click();
            QCOMPARE(editor.result(), int(QDialog::Rejected));
        }
        QCOMPARE(storedRow(file), QString("'Car'|1|NULL|100.0|200.5|NULL"));
        {
            TpropertyFrm editor(dm, key);
            // Three fields change and two stay: the cleared valuation and the first wish become
            // NULL, the second wish becomes 2, while the name and 200.5 must come back untouched.
            editor.DBEdit2->clear();
            editor.cxDBImageComboBox1->setCurrentIndex(0);
            editor.cxDBImageComboBox2->setCurrentIndex(2);
            editor.btnOk->click();
            QCOMPARE(editor.result(), int(QDialog::Accepted));
        }
        QCOMPARE(storedRow(file), QString("'Car'|NULL|2|NULL|200.5|NULL"));
        // The file holds a single row, so a key 100 higher is sure to match nothing, and the
        // editor reports that by an exception and not by opening empty.
        QVERIFY_THROWS_EXCEPTION(DolmiraError, TpropertyFrm(dm, key + 100));
    }

    // The kind and the particulars follow the existing controls: a debt is typed as the sum
    // owed and stored taken away, with its particulars, as one step; shown again as typed.
    void editorParticularsAndDebt()
    {
        const QString file = freshFile({{"Car loan", 1, std::nullopt, 400000, 380000, std::nullopt}});
        const ItemKey key = queryColumn(file, "SELECT rowid FROM property").value(0).toLongLong();
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        // Records the steps the data module announces. One save must give one step although it
        // changes both the row and the particulars, so that a single step back undoes it.
        QSignalSpy steps(&dm, &TconDm::stepWritten);
        {
            TpropertyFrm editor(dm, key);
            QCOMPARE(editor.cxKind->currentText(), QString("joint property"));
            // Looked up by its value, so the test does not depend on where the debt stands in the
            // combo.
            editor.cxKind->setCurrentIndex(editor.cxKind->findData(int(ItemKind::Debt)));
            // Just the second valuation is retyped; the first keeps the 400000 loaded from the
            // file. Both are stored negated, as -400000.0 and -390000.0, and the missing third
            // stays NULL.
            editor.DBEdit3->setText("390000");
            editor.edIdentifier->setText("№ 625/0018");
            editor.edAcquired->setText("15.04.2021");
            editor.edCreditor->setText("Bank");
            editor.btnOk->click();
            QCOMPARE(editor.result(), int(QDialog::Accepted));
        }
        // The sign comes from the kind and was not typed, so the question asked before a negative
        // valuation must not appear here.
        QVERIFY(stub.questions.isEmpty());
        QCOMPARE(steps.size(), 1);
        QCOMPARE(storedRow(file), QString("'Car loan'|1|NULL|-400000.0|-390000.0|NULL"));
        // The particulars are looked up by the item's ID, so the row is read first to get from the
        // rowid to it. The date typed as 15.04.2021 is stored as 2021-04-15.
        const ItemDetails stored = dm.readItemDetails(dm.readProperty(key)->ID);
        QCOMPARE(stored.Kind, ItemKind::Debt);
        QCOMPARE(stored.Identifier, QString("№ 625/0018"));
        QCOMPARE(stored.Acquired, QString("2021-04-15"));
        QCOMPARE(stored.Creditor, QString("Bank"));
        {
            TpropertyFrm editor(dm, key);
            QCOMPARE(editor.DBEdit2->text(), QString("400000"));
            QCOMPARE(editor.edAcquired->text(), QString("15.04.2021"));
            QCOMPARE(editor.cxKind->currentText(), QString("common debt"));
            // Back to joint property: the valuations are what they were typed as.
            editor.cxKind->setCurrentIndex(0);
            // There is no month 13, so OK is refused and the date field gets the focus. The same
            // field then takes 2021-04-15, which shows that the year-first form is accepted as
            // well as the dotted one.
            editor.edAcquired->setText("2021-13-01");
            QVERIFY(!editor.btnOkClick());
            QCOMPARE(editor.focusWidget(), editor.edAcquired);
            editor.edAcquired->setText("2021-04-15");
            QVERIFY(editor.btnOkClick());
        }
        QCOMPARE(storedRow(file), QString("'Car loan'|1|NULL|400000.0|390000.0|NULL"));
        // The last recorded step is the second editor's change from debt to joint property.
        // Replaying it backwards must bring back the negative sums that the first editor stored.
        dm.replayStep(steps.last().at(0).value<DataStep>(), StepDirection::Back);
        QCOMPARE(storedRow(file), QString("'Car loan'|1|NULL|-400000.0|-390000.0|NULL"));
    }

    // The 255-character limit is on what the user types: a longer text another tool or an
    // import stored is shown whole and written back whole when left alone.
    void longStoredTextIsKeptWhole()
    {
        // The lengths 300 and 301 are both above the limit of 255 and differ from each other, so a
        // cut text or a mix-up of the two would show in the lengths read back.
        const QString description = QString(300, u'д');
        const QString address = QString(301, u'а');
        const QString file = freshFile({{description, 1, std::nullopt, 100, 200, std::nullopt}});
        // No party names were given to freshFile(), so the `division` row has to be inserted here.
        // Both addresses get the same text, as arg() replaces each occurrence of the marker.
        execSql(file, {QStringLiteral("INSERT INTO division (ID, FirstPart, FirstAddress, SecondPart, SecondAddress) "
                                      "VALUES ('x', 'Иванов', '%1', 'Иванова', '%1')")
                           .arg(address)});
        const ItemKey key = queryColumn(file, "SELECT rowid FROM property").value(0).toLongLong();
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        {
            TpropertyFrm editor(dm, key);
            QCOMPARE(editor.DBEdit1->text(), description);
            // A valuation is changed so that OK has something to write, while the long description
            // beside it is left alone and must keep its 300 characters.
            editor.DBEdit2->setText("150");
            editor.btnOk->click();
        }
        QCOMPARE(queryColumn(file, "SELECT length(Description) || '|' || PriceByFirstPart FROM property"),
                 QStringList{"300|150.0"});
        {
            TpropertyListFrm list(dm);
            QCOMPARE(list.DBFirstAddress->text(), address);
            list.btnOk->click();
        }
        QCOMPARE(queryColumn(file, "SELECT length(FirstAddress) || '|' || length(SecondAddress) FROM division"),
                 QStringList{"301|301"});
        {
            // Typed text stops at the limit, also once a long stored text has been cleared.
            TpropertyFrm editor(dm, key);
            // The text is removed and entered by key events because the limit concerns typing: of
            // 300 typed letters 255 stay. It must hold even though the field took a longer text
            // when it was loaded.
            editor.DBEdit1->selectAll();
            QTest::keyClick(editor.DBEdit1, Qt::Key_Delete);
            QTest::keyClicks(editor.DBEdit1, QString(300, u'x'));
            QCOMPARE(editor.DBEdit1->text(), QString(255, u'x'));
            TpropertyListFrm list(dm);
            list.DBSecondPart->clear();
            QTest::keyClicks(list.DBSecondPart, QString(260, u'y'));
            QCOMPARE(list.DBSecondPart->text().size(), 255);
        }
    }

    // A text read from the file shows from its start in every field, also in the field that
    // has the focus when the dialog opens and in each one Tab goes to.
    void storedTextShowsFromItsStart_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("list") << "list";
        QTest::newRow("editor") << "editor";
    }
    void storedTextShowsFromItsStart()
    {
        QFETCH(QString, dialog);
        const QString name = QStringLiteral("Кузнецов Алексей Петрович ").repeated(4);
        const QString address = QStringLiteral("г. Москва, ул. Профсоюзная, д. 12, кв. 34; ").repeated(4);
        const QString file = freshFile({{QStringLiteral("Квартира, ").repeated(20), 1, 2, 100, 200, 300}}, name, name);
        // The party names passed to freshFile() already created the `division` row, so here it is
        // updated and not inserted.
        execSql(file, {QStringLiteral("UPDATE division SET FirstAddress = '%1', SecondAddress = '%1'").arg(address)});
        TconDm dm;
        dm.OpenDB(file);
        ItemDetails details;
        details.Identifier = QStringLiteral("кадастровый номер 69:40:0100123:456 ").repeated(3);
        details.Notes = address;
        // The rowid is 1 because the new file holds a single item; the editor below is opened with
        // the same key. The particulars are made long as well, since their fields are among those
        // checked.
        dm.writeItemDetails({ItemTable::Property, 1}, details);
        StubPrompts stub;
        std::unique_ptr<QDialog> shown;
        if (dialog == "list")
            shown = std::make_unique<TpropertyListFrm>(dm);
        else
            shown = std::make_unique<TpropertyFrm>(dm, 1);
        shown->show();
        // The window has to be active, as a field gets the real focus, and with it any move of its
        // cursor, only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        const QStringList faults = fieldsNotFromTheStart(shown.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // A negative valuation is stored only when the user confirms it; what they decline stays
    // in its edit, to be corrected.
    void editorAsksBeforeANegativeValuation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("confirmed") << " -5.5 " << true << true << QStringList{"-5.5"};
        QTest::newRow("declined") << "-0.5" << false << true << QStringList();
        QTest::newRow("zero") << "0" << false << false << QStringList{"0.0"};
        QTest::newRow("positive") << "5" << false << false << QStringList{"5.0"};
    }

    void editorAsksBeforeANegativeValuation()
    {
        QFETCH(QString, typed);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        const QString file = freshFile();
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        // Queued before OK is pressed, as the question is answered during that call. In the rows
        // where nothing is asked the answer stays unused.
        stub.confirmAnswers << answer;
        TpropertyFrm editor(dm);
        editor.show();
        editor.DBEdit2->setText("10");
        editor.DBEdit4->setText(typed);
        // OK succeeds when no question was needed or when it was confirmed. For the declined -0.5
        // this is !true || false, so the call must return false.
        QCOMPARE(editor.btnOkClick(), !asked || answer);
        QCOMPARE(stub.questions, asked ? QStringList{"Стоимость «" + typed.trimmed() + "» отрицательная. Сохранить ее?"}
                                       : QStringList());
        // The item is new, so a declined value means that no row exists at all and the expected
        // list is empty; even the valid 10 in the other edit is not stored.
        QTEST(queryColumn(file, "SELECT quote(PriceByExpert) FROM property"), "stored");
        if (asked && !answer)
            QCOMPARE(editor.focusWidget(), editor.DBEdit4);
        QVERIFY(stub.errors.isEmpty());
    }

    // What the file holds as no amount is not shown as a number: the edit is empty and says
    // so, and the value stays in the file until the user types another.
    void editorKeepsAValuationThatIsNoAmount()
    {
        const QString file = freshFile({{"Car", 1, 1, 1, 2, 3}});
        // The two values fail in different ways: 1 000,50 stays a text in the file, as SQLite does
        // not read it as a number, while 1e308 is a real number far above the largest amount the
        // program accepts.
        execSql(file, {"UPDATE property SET PriceBySecondPart = '1 000,50', PriceByExpert = 1e308"});
        const ItemKey key = queryColumn(file, "SELECT rowid FROM property").value(0).toLongLong();
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        {
            TpropertyFrm editor(dm, key);
            for (QLineEdit *edit : {editor.DBEdit3, editor.DBEdit4}) {
                QCOMPARE(edit->text(), QString());
                QCOMPARE(edit->placeholderText(), QString::fromUtf8(InvalidValueText));
            }
            QCOMPARE(editor.DBEdit2->placeholderText(), QString());
            // Another field is changed to make the save a real one. The two odd values must be
            // written back exactly as they were, not as NULL, although their edits are empty.
            editor.DBEdit1->setText("Car, red");
            QVERIFY(editor.btnOkClick());
        }
        QCOMPARE(storedRow(file), QString("'Car, red'|1|1|1.0|'1 000,50'|1.0e+308"));
        {
            TpropertyFrm editor(dm, key);
            // Typing in one of the edits replaces that value alone; the 1e308 in the other stays.
            editor.DBEdit3->setText("1000.5");
            QVERIFY(editor.btnOkClick());
        }
        QCOMPARE(storedRow(file), QString("'Car, red'|1|1|1.0|1000.5|1.0e+308"));
        {
            TpropertyFrm editor(dm, key);
            QCOMPARE(editor.DBEdit3->text(), QString("1000.5"));
            editor.DBEdit4->setText("12345678901234.43"); // beyond what the program holds to the kopeck
            // The amount is above the limit of 9,999,999,999,999.99 named in the message, so
            // nothing is saved and the row keeps its former 1e308.
            QVERIFY(!editor.btnOkClick());
            QCOMPARE(stub.errors,
                     QStringList{"'12345678901234.43' is too large: a value must not exceed 9,999,999,999,999.99"});
        }
        QCOMPARE(storedRow(file), QString("'Car, red'|1|1|1.0|1000.5|1.0e+308"));
    }

    // A wish code made elsewhere is shown as it is and kept unless the user changes that wish.
    void editorKeepsAForeignWishCode()
    {
        // The combos offer the codes 1 and 2 and «none», so 7 is a code the editor has no entry
        // for.
        const QString file = freshFile({{"Car", 7, 1, 1, 1, 1}});
        const ItemKey key = queryColumn(file, "SELECT rowid FROM property").value(0).toLongLong();
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        {
            TpropertyFrm editor(dm, key);
            QCOMPARE(editor.cxDBImageComboBox1->currentText(), QString("7"));
            // The wish is left as it is and the description changed: the save must write the 7
            // back and not reset it to none.
            editor.DBEdit1->setText("Car, red");
            QVERIFY(editor.btnOkClick());
        }
        QCOMPARE(storedRow(file), QString("'Car, red'|7|1|1.0|1.0|1.0"));
        {
            TpropertyFrm editor(dm, key);
            editor.cxDBImageComboBox1->setCurrentIndex(2);
            editor.cxDBImageComboBox2->setCurrentIndex(0);
            QVERIFY(editor.btnOkClick());
        }
        QCOMPARE(storedRow(file), QString("'Car, red'|2|NULL|1.0|1.0|1.0"));
    }

    // The item went away while the editor was open (another program, say).
    void editorReportsAnItemThatIsGone()
    {
        const QString file = freshFile({{"Car"}});
        const ItemKey key = queryColumn(file, "SELECT rowid FROM property").value(0).toLongLong();
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        TpropertyFrm editor(dm, key);
        // The row is deleted after the editor has loaded it; deleted earlier, it would make the
        // constructor throw, as in editorOnAnExistingItem(). Here OK reports the loss and closes
        // the dialog as rejected, since there is nothing left to correct in it.
        execSql(file, {"DELETE FROM property"});
        editor.btnOk->click();
        QCOMPARE(stub.errors, QStringList{"The item is no longer in the calculation."});
        QCOMPARE(editor.result(), int(QDialog::Rejected));
    }

    void editorCancelOrCloseStoresNothing()
    {
        const QString file = freshFile();
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        TpropertyFrm cancelled(dm);
        cancelled.DBEdit1->setText("x");
        cancelled.btnCancel->click();
        TpropertyFrm closed(dm);
        closed.show();
        closed.DBEdit1->setText("y");
        closed.close();
        QCOMPARE(closed.result(), int(QDialog::Rejected));
        // Rejected is 0, which is also the result of a dialog that has not been finished, so it is
        // the row count that proves neither way out stored the typed text.
        QCOMPARE(queryColumn(file, "SELECT count(*) FROM property"), QStringList{"0"});
    }

    void listStoresThePartiesOnlyOnOk()
    {
        const QString file = freshFile();
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        {
            TpropertyListFrm list(dm);
            QCOMPARE(list.windowTitle(), QString("PropertyList"));
            // The ampersand is taken out before comparing, since which letter carries the mnemonic
            // is not the matter here; the next check asks just that there is one.
            QCOMPARE(list.lblFirstPart->text().remove(u'&'), QString("Husbund:"));
            QVERIFY(!Accelerators::MnemonicOf(list.lblFirstPart->text()).isNull()); // Alt and a letter reach the field
            QVERIFY(list.tbExportToWord->isEnabled()); // the property list exports to Word
            list.DBFirstPart->setText("Иванов Иван Иванович");
            list.DBSecondPart->setText("Иванова Мария Петровна");
            list.DBFirstAddress->setText("Москва, ул. Ленина, д. 1");
            list.btnCancel->click();
        }
        // The file started without a `division` row, and Cancel must not create even an empty one.
        QCOMPARE(queryColumn(file, "SELECT count(*) FROM division"), QStringList{"0"});
        {
            TpropertyListFrm list(dm);
            list.DBFirstPart->setText("Иванов Иван Иванович");
            list.DBSecondPart->setText("Иванова Мария Петровна");
            list.btnOk->click();
            QCOMPARE(list.result(), int(QDialog::Accepted));
        }
        // The first OK creates the row and gives it an identifier of 36 characters, as new items
        // get.
        QCOMPARE(queryColumn(file, "SELECT length(ID) || '|' || FirstPart || '|' || SecondPart FROM division"),
                 QStringList{"36|Иванов Иван Иванович|Иванова Мария Петровна"});
        {
            TpropertyListFrm list(dm);
            QCOMPARE(list.DBSecondPart->text(), QString("Иванова Мария Петровна"));
            list.DBSecondPart->setText("Петрова Мария Петровна");
            list.btnOk->click();
        }
        // The count beside the name shows that the second OK changed the existing row and did not
        // add another.
        QCOMPARE(queryColumn(file, "SELECT count(*) || '|' || SecondPart FROM division"),
                 QStringList{"1|Петрова Мария Петровна"});
    }

    // Tab goes through each party's fields in turn; Ctrl+F finds an item, and Enter in the
    // find field finds the next one without closing the dialog.
    void listTabOrderAndFind()
    {
        const QString file = freshFile({{"Гараж"}, {"Дача"}, {"Вторая дача"}});
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        TpropertyListFrm list(dm);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // QApplication::focusWidget(), which the loop below uses, gives a null pointer unless a
        // window of the program is active.
        list.activateWindow();
        list.DBFirstPart->setFocus();
        // The focus is checked before each Tab, so the first round confirms the starting field and
        // the next three the order of the others.
        for (QLineEdit *expected : {list.DBFirstPart, list.DBFirstAddress, list.DBSecondPart, list.DBSecondAddress}) {
            QCOMPARE(QApplication::focusWidget(), expected);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }

        QTest::keySequence(&list, QKeySequence::Find);
        QVERIFY(list.findBar->edFind->hasFocus());
        // The small letters «дач» must find «Дача», so the search ignores case. It goes to the
        // first match as the text is typed, and Enter moves on to «Вторая дача», where the match
        // is inside the text.
        TypeText(list.findBar->edFind, "дач");
        QCOMPARE(list.tvProperty->currentIndex().data().toString(), QString("Дача"));
        QTest::keyClick(list.findBar->edFind, Qt::Key_Return);
        QCOMPARE(list.tvProperty->currentIndex().data().toString(), QString("Вторая дача"));
        // Return in a dialog normally presses its default button, so the window still being open
        // and the result still 0 show that the find field kept the key to itself.
        QVERIFY(list.isVisible());
        QCOMPARE(list.result(), 0);
    }

    // Each language speaks with one voice: the dialogs' OK buttons say what Qt's message boxes
    // say («Добре» in Bulgarian), and Qt's file dialogs name a folder in the language too.
    void okAndFolderInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("folder");
        // Where Qt's word is the Latin one, the language's own letters: the Russian «ОК» is
        // Cyrillic, typed as «Отмена» beside it is.
        QTest::newRow("English") << "English" << "OK" << "Folder";
        QTest::newRow("Русский") << "Русский" << "ОК" << "Папка";
        QTest::newRow("Български") << "Български" << "Добре" << "Папка";
    }

    void okAndFolderInTheLanguage()
    {
        QFETCH(QString, language);
        InitConfig();
        // The language files are looked for from the working directory, so it is moved to the
        // sources' resources before the language is applied.
        QDir::setCurrent(QStringLiteral(DOLMIRA_SOURCE_DIR "/resources"));
        TLocalizer localizer;
        Settings.Language = language;
        ApplyLanguageSetting(localizer);
        ApplyQtTranslation(language);
        // Declared after the localizer, so it runs first and detaches the interface texts while
        // the localizer still exists.
        const auto restore = qScopeGuard([] {
            Settings.Language = QString();
            InterfaceTextRegistry::instance().Retranslate(nullptr);
            ApplyQtTranslation(QString());
        });
        const QString file = freshFile();
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        // Both dialogs are built after the language is set, so their texts come up translated from
        // the start.
        TpropertyFrm editor(dm);
        TpropertyListFrm list(dm);
        QTEST(editor.btnOk->text().remove(u'&'), "ok");
        QTEST(list.btnOk->text().remove(u'&'), "ok");
        // This text belongs to Qt and not to the program, so it shows that Qt's own translation
        // was loaded as well.
        QTEST(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), "folder");
    }

    void listClosedByTheWindowButtonWritesNothing()
    {
        const QString file = freshFile({}, "Иванов", "Иванова");
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        TpropertyListFrm list(dm);
        list.show();
        list.DBFirstPart->setText("Петров");
        list.DBSecondAddress->setText("Москва");
        QVERIFY(list.close());
        QCOMPARE(list.result(), int(QDialog::Rejected));
        // One field with a name and one with an address were changed, and both must still hold
        // what makeCalculation() wrote: «Иванов» and its address for the second party, «addr 2».
        QCOMPARE(queryColumn(file, "SELECT FirstPart || '|' || SecondAddress FROM division"),
                 QStringList{"Иванов|addr 2"});
    }

    void listDeletesOnlyWhenConfirmed()
    {
        // Item «a» has no wishes and «b» has both, so the rows of the list show a wish cell
        // without an icon and one with it.
        const QString file = freshFile({{"a", {}, {}, 1, 1, 1}, {"b", 1, 2, 2, 3, 4}});
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        TpropertyListFrm list(dm);
        QCOMPARE(list.qProperty->rowCount(), 2);
        const QAbstractItemModel *model = list.tvProperty->model();
        // Wish columns show icons only; valuation columns plain numbers.
        QVERIFY(model->index(1, TPropertyQuery::colToByFirstPart).data(Qt::DecorationRole).isValid());
        QVERIFY(!model->index(0, TPropertyQuery::colToByFirstPart).data(Qt::DecorationRole).isValid());
        QCOMPARE(model->index(1, TPropertyQuery::colToByFirstPart).data().toString(), QString());

        list.tvProperty->setCurrentIndex(model->index(1, 1));
        // The answer must be waiting before the command is triggered, because the question is
        // asked and answered inside that call.
        stub.confirmAnswers << false;
        list.tbPropertyDelete->trigger();
        QCOMPARE(stub.questions, QStringList{"Удалить запись «b»?"}); // the item is named
        QCOMPARE(queryColumn(file, "SELECT Description FROM property"), (QStringList{"a", "b"}));
        stub.confirmAnswers << true;
        list.tbPropertyDelete->trigger();
        QCOMPARE(queryColumn(file, "SELECT Description FROM property"), QStringList{"a"});
        QCOMPARE(list.qProperty->rowCount(), 1);
        stub.confirmAnswers << true;
        // The menu's command must do the same as the toolbar's. No row is picked again after «b»
        // went, so it works on the row the list has left current.
        list.miPropertyDelete->trigger();
        QCOMPARE(list.qProperty->rowCount(), 0);
        list.miPropertyDelete->trigger(); // an empty list asks nothing
        // One question was declined and two confirmed, which makes three; the command on the empty
        // list added none.
        QCOMPARE(stub.questions.size(), 3);
    }

    // Own property is listed apart with its owner and why, not in the list of divided items,
    // and goes back to joint property from there.
    void listShowsOwnPropertyApart()
    {
        const QString file = freshFile({{"Flat", 1, 1, 100, 100, 100}, {"Dacha", 2, 2, 50, 50, 50}});
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        {
            TpropertyListFrm list(dm);
            // The dialog is not shown here, so isVisible() would be false in either case;
            // isHidden() tells whether the list was hidden on purpose.
            QVERIFY(list.lwOwnProperty->isHidden());
        }
        ItemDetails inherited;
        inherited.Kind = ItemKind::SecondPartOwn;
        inherited.OwnBecause = "inherited";
        inherited.Identifier = "50:20:0010203:45";
        // The item with rowid 2 is «Dacha», the second one created. The change is made before the
        // next dialog is built, as the lists are expected to be right from the start.
        dm.writeItemDetails({ItemTable::Property, 2}, inherited);
        TpropertyListFrm list(dm);
        QCOMPARE(list.qProperty->rowCount(), 1);
        QCOMPARE(list.lwOwnProperty->count(), 1);
        QCOMPARE(list.lwOwnProperty->item(0)->text(),
                 QString("Dacha — wife's own property: inherited (50:20:0010203:45)"));
        list.lwOwnProperty->setCurrentRow(0);
        // The item must move from one list to the other at once, without the dialog being
        // reopened.
        list.btnOwnToJoint->click();
        QCOMPARE(list.qProperty->rowCount(), 2);
        QCOMPARE(list.lwOwnProperty->count(), 0);
        QCOMPARE(queryColumn(file, "SELECT Description FROM property ORDER BY rowid"), (QStringList{"Flat", "Dacha"}));
        const QString id = queryColumn(file, "SELECT ID FROM property WHERE Description = 'Dacha'").value(0);
        // Going back to joint property changes the kind and leaves the other particulars alone:
        // the identifier is still there.
        QCOMPARE(dm.readItemDetails(id).Identifier, QString("50:20:0010203:45"));
        QCOMPARE(dm.readItemDetails(id).Kind, ItemKind::Joint);
    }

    // The closed kind combo shows its longest item whole, in every language: the editor opens
    // wide enough for the language's captions and that item beside them.
    void editorKindWholeInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        for (const char *language : {"English", "Русский", "Български"})
            QTest::newRow(language) << QString(language);
    }
    void editorKindWholeInEveryLanguage()
    {
        QFETCH(QString, language);
        StubPrompts stub;
        TMainFrm window;
        const auto restore = speak(window, language);
        const QString file = freshFile({{"Дача", 1, 1, 100, 100, 100}});
        TconDm dm;
        dm.OpenDB(file);
        TpropertyFrm editor(dm, 1);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The widest entry is measured and not the current one, so the check covers whichever kind
        // is chosen later.
        int widest = 0;
        for (int i = 0; i < editor.cxKind->count(); ++i)
            widest = std::max(widest, editor.cxKind->fontMetrics().horizontalAdvance(editor.cxKind->itemText(i)));
        // Makes sure that the entries are in the language being tested; otherwise the widths would
        // be measured on the wrong texts.
        QCOMPARE(editor.cxKind->itemText(0), GetInterfaceText("sKindJoint"));
        // The text, an icon beside it, the arrow.
        QVERIFY2(editor.cxKind->width() >= widest + editor.cxKind->iconSize().width() + 20,
                 qPrintable(QString("%1 < %2").arg(editor.cxKind->width()).arg(widest)));
    }

    // Every heading of the list reads whole in every language, on two lines at the most, also when the dialog is as narrow as it goes and the desktop's font large.
    void listHeadingsWholeInEveryLanguage_data() { editorKindWholeInEveryLanguage_data(); }
    void listHeadingsWholeInEveryLanguage()
    {
        QFETCH(QString, language);
        StubPrompts stub;
        TMainFrm window;
        const auto restore = speak(window, language);
        const QFont font = QApplication::font();
        QFont large = font;
        // Half as large again, for example 15 points in place of 10. The font is set before the
        // list is built, so the dialog is laid out with it from the beginning.
        large.setPointSizeF(font.pointSizeF() * 1.5);
        QApplication::setFont(large);
        const auto restoreFont = qScopeGuard([font] { QApplication::setFont(font); });
        const QString file = freshFile({{"Дача", 1, 1, 100, 100, 100}});
        TconDm dm;
        dm.OpenDB(file);
        TpropertyListFrm list(dm);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // A width of 1 is less than the dialog allows, so it ends at its minimum. The window
        // system may apply the new size later, so the next line waits for it.
        list.resize(1, list.height());
        QTRY_COMPARE(list.width(), list.minimumSizeHint().width());
        const QStringList cut = headingsCut(list.tvProperty->horizontalHeader());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    }

    // The particulars' hints read whole in their fields in every language, the editor within
    // the screen; the whole hint is the field's tooltip.
    void editorHintsWholeInEveryLanguage_data() { editorKindWholeInEveryLanguage_data(); }
    void editorHintsWholeInEveryLanguage()
    {
        QFETCH(QString, language);
        StubPrompts stub;
        TMainFrm window;
        const auto restore = speak(window, language);
        const QString file = freshFile();
        TconDm dm;
        dm.OpenDB(file);
        TpropertyFrm editor(dm);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QVERIFY(editor.width() <= editor.screen()->availableGeometry().width());
        for (const auto &[edit, hint] : {std::pair{editor.edIdentifier, "sHintItemIdentifier"},
                                         std::pair{editor.edAcquired, "sHintAcquired"}}) {
            // The tooltip must be the complete hint, while the text inside the field is checked
            // just for being there and fitting.
            QCOMPARE(edit->toolTip(), Text(hint));
            QVERIFY(!edit->placeholderText().isEmpty());
            // The text's room: the field less its frame and margins.
            const int frame = edit->sizeHint().width() - edit->fontMetrics().horizontalAdvance(u'x') * 17;
            // Qt's size hint for a line edit is 17 letters x plus the frame and margins, so taking
            // the letters off leaves the rest. With an x of 7 pixels and a hint of 133 that is 133
            // - 119 = 14 pixels, which the text must leave free in the field.
            QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->placeholderText()) + frame <= edit->width(),
                     qPrintable(edit->placeholderText()));
        }
    }

    // The list shows each item's kind and its identifier in columns after the dataset's, a
    // debt's valuations as the sums owed; the identifier leaves room for the description in a
    // narrow window and comes back in a wide one; an edit shows at once.
    void listShowsKindAndIdentifier()
    {
        const QString file = freshFile({{"Flat", 1, 1, 100, 100, 100}, {"Loan", 1, 1, 40, 40, 40}});
        TconDm dm;
        dm.OpenDB(file);
        ItemDetails loan;
        loan.Kind = ItemKind::Debt;
        loan.Identifier = "contract 625/0018";
        dm.writeItemDetails({ItemTable::Property, 2}, loan);
        StubPrompts stub;
        TpropertyListFrm list(dm);
        list.resize(1100, 500);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QAbstractItemModel *model = list.tvProperty->model();
        // The two added columns come after the dataset's, so the column numbers in TPropertyQuery
        // stay valid in the list's model.
        const int kind = TPropertyQuery::ColumnCount, identifier = kind + 1;
        QCOMPARE(model->columnCount(), TPropertyQuery::ColumnCount + 2);
        QCOMPARE(model->headerData(kind, Qt::Horizontal).toString(), Text("sTvPropertyKind"));
        QCOMPARE(model->index(0, kind).data().toString(), KindWord(ItemKind::Joint));
        QCOMPARE(model->index(1, kind).data().toString(), KindWord(ItemKind::Debt));
        QCOMPARE(model->index(1, identifier).data().toString(), QString("contract 625/0018"));
        QCOMPARE(model->index(1, TPropertyQuery::colPriceByExpert).data().toString(), QString("40"));
        // The particulars' cells take the row's colour and address its item.
        QCOMPARE(model->index(1, identifier).data(TPropertyQuery::RowIdRole), model->index(1, 1).data(TPropertyQuery::RowIdRole));
        QVERIFY(!list.tvProperty->isColumnHidden(identifier));
        list.resize(700, 500);
        // The column is hidden or shown in answer to the resize, which may be handled later, so
        // the check is repeated for a while and not made once.
        QTRY_VERIFY(list.tvProperty->isColumnHidden(identifier));
        QVERIFY(list.tvProperty->width() > 0);
        list.resize(1100, 500);
        QTRY_VERIFY(!list.tvProperty->isColumnHidden(identifier));

        StubDialogs dialogs;
        // The handler is queued before the command, which opens the editor and returns when it is
        // closed; the handler fills in the field and presses OK in between.
        dialogs.editor.enqueue([](TpropertyFrm *editor) {
            editor->edIdentifier->setText("кадастровый номер 69:40:0100123:456");
            editor->btnOk->click();
        });
        list.tvProperty->setCurrentIndex(model->index(0, 1));
        list.tbPropertyEdit->trigger();
        // Nothing is refreshed by the test between the save and this check, so the list must have
        // taken up the new identifier itself.
        QCOMPARE(model->index(0, identifier).data().toString(), QString("кадастровый номер 69:40:0100123:456"));
    }

    // The CSV commands' file dialogs start in the calculation's folder, not in the program's
    // working folder.
    void csvDialogsStartBesideTheCalculation()
    {
        // The calculation goes into a subfolder because init() has made m_dir the working
        // directory; placed directly in m_dir, it could not show which of the two folders the
        // dialogs start in.
        QDir(m_dir.path()).mkpath("cases");
        const QString file = m_dir.filePath("cases/csv.dop");
        makeCalculation(file, {{"Дача", 1, 1, 100, 100, 100}});
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        TpropertyListFrm list(dm);
        list.tbImportCsv->trigger();
        list.tbExportCsv->trigger();
        // One entry for the import and one for the export, both the calculation's folder.
        QCOMPARE(stub.folders, QStringList(2, m_dir.filePath("cases")));
        QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));
        // With no calculation file there is no folder to start beside, and the user's documents
        // folder is taken.
        QCOMPARE(CalculationFolder(QString()), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    }

    void listAddsThroughTheEditorAndKeepsItOnCancel()
    {
        const QString file = freshFile();
        TconDm dm;
        dm.OpenDB(file);
        StubPrompts stub;
        TpropertyListFrm list(dm);
        StubDialogs dialogs;
        dialogs.editor.enqueue([](TpropertyFrm *editor) {
            editor->DBEdit1->setText("Холодильник");
            editor->DBEdit2->setText("300");
            editor->btnOk->click();
        });
        list.tbPropertyAdd->trigger();
        QCOMPARE(dialogs.opened, QStringList{"editor"});
        QCOMPARE(list.qProperty->rowCount(), 1);
        list.btnCancel->click();
        // The editor wrote the item to the file on its own OK, so cancelling the list afterwards
        // does not take it back; that Cancel drops just the parties' fields.
        QCOMPARE(queryColumn(file, "SELECT Description FROM property"), QStringList{"Холодильник"});
    }

    void boardOpensTheEditorAndTheList()
    {
        const QString file = freshFile({{"Car", {}, {}, 100, 100, 100}});
        StubPrompts stub;
        TMainFrm window;
        TconDm dm;
        window.setDataModule(&dm);
        window.show();
        window.OpenCalculation(file);
        TGridView *grid = window.tvProperty;
        // The rectangle is in the viewport's coordinates, so the clicks below are sent to the
        // viewport and not to the grid.
        const QRect cell = grid->visualRect(grid->model()->index(0, TPropertyQuery::colDescription));

        // Cancel writes nothing: the file and the board, re-read from it, still say "Car".
        StubDialogs dialogs;
        dialogs.editor.enqueue([](TpropertyFrm *editor) {
            // A failed comparison leaves just this handler and not the whole test, but it is still
            // recorded as a failure.
            QCOMPARE(editor->DBEdit1->text(), QString("Car"));
            editor->DBEdit1->setText("Ignored");
            editor->btnCancel->click();
        });
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(queryColumn(file, "SELECT Description FROM property"), QStringList{"Car"});
        // The board is read again from the file first, so the next check compares stored data and
        // not what the grid happened to hold.
        dm.Refresh();
        QCOMPARE(grid->model()->index(0, TPropertyQuery::colDescription).data().toString(), QString("Car"));
        dialogs.editor.enqueue([](TpropertyFrm *editor) {
            // Position 1 is the wish for the first party, so after OK the item must appear in that
            // party's grid and in its count, without a refresh by the test.
            editor->cxDBImageComboBox1->setCurrentIndex(1);
            editor->btnOk->click();
        });
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(window.tvFirstProperty->model()->rowCount(), 1);
        QCOMPARE(window.lblCountFirstPart->text(), QString("Количество имущества (шт): 1"));

        // An empty grid: double-clicking opens no editor.
        QTest::mouseDClick(window.tvSecondProperty->viewport(), Qt::LeftButton);
        // Still the two editors opened from the first grid: the double click on the empty one
        // added no entry.
        QCOMPARE(dialogs.opened, (QStringList{"editor", "editor"}));

        // OK in the list shows the parties' names above the grids at once.
        dialogs.list.enqueue([](TpropertyListFrm *list) {
            list->DBFirstPart->setText("Иванов Иван Иванович");
            list->DBSecondPart->setText("Иванова Мария Петровна");
            list->btnOk->click();
        });
        window.aOpenPropertyList->trigger();
        QCOMPARE(window.txtFirstPart->text(), QString("Иванов Иван Иванович"));
        QCOMPARE(window.txtSecondPart->text(), QString("Иванова Мария Петровна"));

        // The list command refreshes the board even when the dialog is cancelled.
        dialogs.list.enqueue([&file](TpropertyListFrm *list) {
            // The row is added straight to the file while the dialog is open, so the board can
            // show two items only if it reads the file again after the Cancel.
            execSql(file, {"INSERT INTO property VALUES ('NEW', 'Boat', NULL, NULL, 5, 5, 5)"});
            list->btnCancel->click();
        });
        window.aOpenPropertyList->trigger();
        QCOMPARE(window.tvProperty->model()->rowCount(), 2);
        QVERIFY2(stub.errors.isEmpty(), qPrintable(stub.errors.join('\n')));
    }
};

DOLMIRA_TEST_MAIN(TestPropertyDialogs)
#include "tst_property.moc"
