#include "office/uOpenOffice.h"
#include "testlib/headlessoffice.h"
#include "testlib/testmain.h"

#include <QApplication>

class TestWriter : public QObject {
    Q_OBJECT
private:
    HeadlessOffice m_office;
private slots:
    void initTestCase() { QVERIFY2(m_office.start(), qPrintable(m_office.error)); }
};

DOLMIRA_TEST_MAIN(TestWriter)
#include "tst_writer.moc"
