/*
 * Reads and converts office documents by running Python or LibreOffice as child processes and
 * collecting what they print. Both .docx readers go through runPython, which hands back a null
 * array on failure. The conversion starts soffice itself, with a time limit and a second try.
 */
#include "testlib/office.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace testlib {

namespace {

QByteArray runPython(const QString &script, const QStringList &arguments)
{
    QProcess python;
    // Whatever follows the -c script reaches it as sys.argv[1] onwards, so a path needs no quoting
    // inside the script.
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + arguments);
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning("python3 failed: %s", python.readAllStandardError().constData());
        python.kill();
        return {};
    }
    return python.readAllStandardOutput();
}

} // namespace

QStringList readWithPythonDocx(const QString &path)
{
    // Walking the body's children keeps paragraphs and tables in document order, which
    // python-docx's separate lists of them would lose. Splitting the tag at '}' drops the XML
    // namespace, and other elements, such as section properties, are passed over. Line breaks
    // inside a text are escaped because the result is split on real ones.
    const QString script = QStringLiteral(R"(
import sys, docx
from docx.table import Table
from docx.text.paragraph import Paragraph
d = docx.Document(sys.argv[1])
out = []
for child in d.element.body.iterchildren():
    tag = child.tag.split('}')[1]
    if tag == 'p':
        out.append('P|' + Paragraph(child, d).text.replace('\n', '\\n'))
    elif tag == 'tbl':
        for row in Table(child, d).rows:
            out.append('R|' + '|'.join(c.text.replace('\n', '\\n') for c in row.cells))
sys.stdout.buffer.write('\n'.join(out).encode('utf-8'))
)");
    const QByteArray output = runPython(script, {path});
    return output.isNull() ? QStringList{QStringLiteral("<python-docx failed>")} : QString::fromUtf8(output).split(u'\n');
}

QByteArray documentXmlOf(const QString &path)
{
    return runPython(QStringLiteral("import sys, zipfile; "
                                    "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read('word/document.xml'))"),
                     {path});
}

QString convertWithLibreOffice(const QStringList &files, const QString &format, const QString &outDir)
{
    // An office's first start on a fresh profile now and then ends without converting (it asks
    // to be restarted once the profile is made); a second start on the same profile converts.
    QTemporaryDir profile;
    for (int attempt = 0; attempt < 2; ++attempt) {
        QProcess office;
        // Merging the channels puts soffice's error messages into the returned output and the
        // warning below.
        office.setProcessChannelMode(QProcess::MergedChannels);
        office.start(QStringLiteral("soffice"),
                     QStringList{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                                 QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                                 format, QStringLiteral("--outdir"), outDir} +
                         files);
        // A timeout gives up at once; only an office that ended by itself with a failure gets the
        // second attempt.
        if (!office.waitForFinished(180000)) {
            // Ended by its process id, whatever state it is in.
            ::kill(pid_t(office.processId()), SIGKILL);
            office.waitForFinished(5000);
            return {};
        }
        const QString output = QString::fromUtf8(office.readAll());
        if (office.exitStatus() == QProcess::NormalExit && office.exitCode() == 0)
            return output;
        qWarning("soffice --convert-to ended with %d: %s", office.exitCode(), qPrintable(output));
    }
    return {};
}

} // namespace testlib
