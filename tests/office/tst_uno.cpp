#include "config/uErrors.h"
#include "office/uAutomation.h"
#include "office/uno/uUnoServer.h"
#include "testlib/headlessoffice.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QElapsedTimer>

// The UNO server against a real LibreOffice that the test starts itself: headless, with a
// throw-away profile, and always ended by its process id.
class TestUno : public QObject {
    Q_OBJECT

private:
    HeadlessOffice m_office;

private slots:
    void initTestCase() { QVERIFY2(m_office.start(), qPrintable(m_office.error)); }

    void cleanupTestCase() { m_office.stop(); }

    // Members by name in any letter case, structures, sequences and text both ways.
    void callsByName()
    {
        const OleObject manager = CreateOleObject("com.sun.star.ServiceManager");
        const OleObject desktop = manager.call("CreateInstance", {"com.sun.star.frame.Desktop"}).toObject();
        const OleObject hidden = manager.call("Bridge_GetStruct", {"com.sun.star.beans.PropertyValue"}).toObject();
        hidden.set("Name", "Hidden");
        hidden.set("Value", true);
        QCOMPARE(hidden.get("name").toString(), QString("Hidden"));
        const OleObject document =
            desktop.call("loadcomponentfromurl", {"private:factory/swriter", "_blank", 0, std::vector<OleVariant>{hidden}})
                .toObject();
        QVERIFY(document.call("SupportsService", {"com.sun.star.text.TextDocument"}).toBool());
        document.call("GetText").toObject().call("SetString", {"Исковое заявление «А&Б»"});
        QCOMPARE(document.call("getText").toObject().call("getString").toString(), QString("Исковое заявление «А&Б»"));
        const OleVariant services = document.call("getSupportedServiceNames");
        QVERIFY(services.toArray().size() > 1);
        document.call("close", {true});
    }

    void suiteErrorsCarryItsMessage()
    {
        const OleObject manager = CreateOleObject("com.sun.star.ServiceManager");
        const OleObject desktop = manager.call("CreateInstance", {"com.sun.star.frame.Desktop"}).toObject();
        try {
            desktop.call("loadComponentFromURL", {"not a url", "_blank", 0, std::vector<OleVariant>{}});
            QFAIL("no error");
        } catch (const DolmiraError &e) {
            QVERIFY2(!e.message().isEmpty(), "the suite's message");
        }
        try {
            desktop.call("Frobnicate");
            QFAIL("no error");
        } catch (const DolmiraError &e) {
            QCOMPARE(e.message(), QString("Unknown name \"Frobnicate\": the UNO object has no such member."));
        }
    }

    // An office that cannot be reached is an error, soon, and not a hang.
    void unreachableOfficeFailsQuickly()
    {
        const QByteArray saved = qgetenv(UnoServer::ConnectionVariable);
        qputenv(UnoServer::ConnectionVariable, "socket,host=127.0.0.1,port=9;urp");
        QElapsedTimer timer;
        timer.start();
        try {
            CreateOleObject("com.sun.star.ServiceManager");
            QFAIL("reached an office that is not there");
        } catch (const DolmiraError &e) {
            QVERIFY2(e.message().contains("ProgID: \"com.sun.star.ServiceManager\""), qPrintable(e.message()));
        }
        QVERIFY(timer.elapsed() < 10000);
        qputenv(UnoServer::ConnectionVariable, saved);
    }
};

DOLMIRA_TEST_MAIN(TestUno)
#include "tst_uno.moc"
