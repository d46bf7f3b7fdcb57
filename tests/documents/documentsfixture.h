#pragma once

#include "app/frmMain.h"
#include "app/uCommandLine.h"
#include "config/uConfig.h"
#include "config/uErrors.h"
#include "config/uLocalization.h"
#include "data/uAmount.h"
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "data/uItemCsv.h"
#include "data/uPropertyQuery.h"
#include "dialogs/uGridView.h"
#include "dialogs/uRadioGroup.h"
#include "dialogs/frmPropertyList.h"
#include "documents/uClaim.h"
#include "documents/uClaimFields.h"
#include "documents/uDivisionExport.h"
#include "documents/uDivisionReport.h"
#include "documents/uDocumentText.h"
#include "documents/hostilecharacters.h"
#include "documents/uPadeg.h"
#include "office/uWordEngine.h"
#include "testlib/board.h"
#include "testlib/calculation.h"
#include "testlib/processes.h"
#include "testlib/fakeserver.h"
#include "testlib/files.h"
#include "testlib/fullfilesystem.h"
#include "testlib/mainwindow.h"
#include "testlib/office.h"
#include "testlib/stubprompts.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QUrl>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>
#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

using testlib::Outcome;

// Runs the program as a user does from a terminal where there is no display. `platform` is
// the QT_QPA_PLATFORM it finds (none when empty).
// With `honourFileModes`, a run as root is made without the capabilities that pass over file
// modes (through setpriv, so that they are not given back on exec), as a user would run it.
inline Outcome runDolmira(const QStringList &arguments, const QString &folder = DOLMIRA_SOURCE_DIR "/resources",
                   const QString &platform = {}, bool honourFileModes = false)
{
    QProcess dolmira;
    dolmira.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        environment.insert("QT_QPA_PLATFORM", platform);
    dolmira.setProcessEnvironment(environment);
    testlib::StartProgram(dolmira, arguments, honourFileModes);
    return testlib::FinishProgram(dolmira);
}

// Another program's connection to a calculation, held open while the document is made.
using Holder = std::shared_ptr<sqlite3>;
inline Holder holdOpen(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    Holder holder(db, sqlite3_close);
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
    return holder;
}

// Prepares a calculation file in its own folder; returns a connection to hold open, if any.
using CalculationSetup = std::function<Holder(const QString &file)>;
// Prepares the output of a row in `folder`: returns its path, and may name another
// calculation (a copy of the one given) as the input. An empty path skips the row.
using OutputSetup = std::function<QString(const QString &folder, QString &calculation, QString &skip)>;

} // namespace

Q_DECLARE_METATYPE(CalculationSetup)
Q_DECLARE_METATYPE(OutputSetup)
Q_DECLARE_METATYPE(std::function<void()>)

// What the documents' tests share: a folder of their own, the claim template found in the
// working folder's tpl/ as the launcher runs it, and calculations of the two parties.
class DocumentsFixture {
protected:
    QTemporaryDir m_dir;
    QString m_oldCurrent;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A calculation of the two parties with addresses and these items.
    QString calculation(const QString &name, std::initializer_list<testlib::Item> items)
    {
        const QString file = path(name);
        QFile::remove(file);
        testlib::makeCalculation(file, items, "Иванов Иван Иванович", "Иванова Мария Петровна");
        testlib::execSql(file, {"UPDATE division SET FirstAddress = 'г. Москва, ул. Ленина, д. 1', "
                                "SecondAddress = 'г. Тверь, ул. Мира, д. 5'"});
        return file;
    }

    // The paragraphs of a .docx that hold `text`.
    static QStringList linesWith(const QStringList &document, const QString &text)
    {
        QStringList found;
        for (const QString &line : document)
            if (line.contains(text))
                found << line;
        return found;
    }

    void prepare()
    {
        QVERIFY(m_dir.isValid());
        // The claim template is found in the working folder's tpl/, as the launcher runs it.
        m_oldCurrent = QDir::currentPath();
        QDir::setCurrent(DOLMIRA_SOURCE_DIR "/resources");
        WordEngine::Register();
        // The command line reads the settings file: the currency is written there too.
        InitConfig();
        LoadIniSettings();
        Settings.Currency = "RUB";
        SaveIniSettings();
    }

    void restore() { QDir::setCurrent(m_oldCurrent); }
};
