/*
 * Checks ZipReader against packages from two sources: WriteZip, and Python's zipfile run as a
 * separate process. The Python rows go through pythonPackage, which returns the package's bytes,
 * and contents, which flattens them into one string to compare. The damage rows patch single
 * header or data bytes of a sound two-entry package, which shows whether a fault costs the whole
 * package or one entry.
 */
#include "office/uZip.h"
#include "testlib/testmain.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file; callers check for
    // emptiness.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "name=content" for every entry, in the package's order, or "not a package".
QString contents(const QByteArray &bytes)
{
    ZipReader reader;
    if (!reader.open(std::string_view(bytes.constData(), size_t(bytes.size()))))
        return QStringLiteral("not a package");
    QStringList out;
    for (const ZipReader::Entry &entry : reader.entries()) {
        std::string content;
        // A failed read becomes text in the result instead of ending the loop, so a row can show
        // that the other entries still read.
        out << QString::fromStdString(entry.name) + u'=' +
                   (reader.read(entry, content) ? QString::fromStdString(content) : QStringLiteral("<unreadable>"));
    }
    return out.join(u'|');
}

} // namespace

class TestZip : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Runs a Python script that writes the package sys.argv[1] with zipfile as `z`, and
    // returns the package's bytes.
    QByteArray pythonPackage(const QString &code)
    {
        const QString file = m_dir.filePath(QStringLiteral("python.zip"));
        // Rows share this file name, so a script that wrote nothing would otherwise hand back the
        // previous row's package.
        QFile::remove(file);
        // With -c, Python puts the argument after the code in sys.argv[1], which is how the script
        // learns the path.
        const int status = QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                             {QStringLiteral("-c"), QStringLiteral("import sys, zipfile\n") + code, file});
        return status == 0 ? readAll(file) : QByteArray();
    }

private slots:
    // What the program writes it reads back: small, empty and large entries (a large one is
    // deflated in parallel pieces).
    void readsWhatItWrites()
    {
        std::string large;
        // Stops at the first size of at least 3 MiB (3,145,728 bytes); the counter makes each row
        // of text different.
        for (int i = 0; large.size() < (3u << 20); ++i)
            large += "<w:tr><w:tc>" + std::to_string(i) + "</w:tc></w:tr>";
        const std::string text = "Исковое заявление";
        const QString file = m_dir.filePath(QStringLiteral("written.zip"));
        // The last entry is passed as two pieces, split at byte 1000, and must read back as one
        // content.
        WriteZip(file, {{"a.txt", {text}}, {"empty", {}}, {"word/document.xml", {large.substr(0, 1000), large.substr(1000)}}});
        const QByteArray bytes = readAll(file);
        ZipReader reader;
        QVERIFY(reader.open(std::string_view(bytes.constData(), size_t(bytes.size()))));
        QCOMPARE(reader.entries().size(), size_t(3));
        std::string content;
        QVERIFY(reader.read(reader.entries()[0], content));
        QCOMPARE(content, text);
        // The string still holds the first entry's text here, so the check below also proves that
        // reading an empty entry clears it.
        QVERIFY(reader.read(reader.entries()[1], content));
        QVERIFY(content.empty());
        QCOMPARE(reader.entries()[2].name, std::string("word/document.xml"));
        QCOMPARE(reader.entries()[2].size, large.size());
        QVERIFY(reader.read(reader.entries()[2], content));
        QVERIFY(content == large);
    }

    void readsWhatOthersWrite_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("stored and deflated")
            << "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
               "z.writestr('s', 'stored', zipfile.ZIP_STORED)\nz.writestr('d', 'deflated ' * 50, zipfile.ZIP_DEFLATED)\n"
               "z.close()"
            << "s=stored|d=" + QString("deflated ").repeated(50);
        // force_zip64 puts the ZIP64 size field in the local header even though the content is
        // only ten bytes.
        QTest::newRow("ZIP64 sizes")
            << "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
               "with z.open('big', 'w', force_zip64=True) as f: f.write(b'sixty-four')\nz.close()"
            << "big=sixty-four";
        // Stream cannot seek, so zipfile writes sizes and checksum after the data. The comment
        // contains the end record's signature, so a search backwards from the end meets that false
        // one first.
        QTest::newRow("comment and data descriptors")
            << "import io\nbuffer = io.BytesIO()\n"
               "class Stream(io.RawIOBase):\n"
               "    def writable(self): return True\n"
               "    def write(self, b): return buffer.write(b)\n"
               "z = zipfile.ZipFile(Stream(), 'w', zipfile.ZIP_DEFLATED)\nz.comment = b'PK\\x05\\x06 inside the comment'\n"
               "z.writestr('x', 'streamed')\nz.close()\nopen(sys.argv[1], 'wb').write(buffer.getvalue())"
            << "x=streamed";
    }

    void readsWhatOthersWrite()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        const QByteArray bytes = pythonPackage(code);
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(contents(bytes), expected);
    }

    // Damage is found where it is: in the directory the package is refused, in an entry that
    // entry alone cannot be read.
    void refusesDamage_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << "" << "a=first|b=second";
        // Without a comment the end record is 22 bytes long, so 12 of them remain.
        QTest::newRow("truncated") << "data = data[:len(data) - 10]" << "not a package";
        // Raises the directory size held in the end record by one; the directory itself stays
        // whole.
        QTest::newRow("directory cut short") << "at = data.rfind(b'PK\\x05\\x06')\ndata[at + 12] += 1" << "not a package";
        // Both copies of b's checksum get the same flipped bit, so the headers agree with each
        // other and only the content contradicts them.
        QTest::newRow("checksum") << "at = data.rfind(b'PK\\x01\\x02') + 16\ndata[at] ^= 1\n"
                                     "at = data.rfind(b'PK\\x03\\x04') + 14\ndata[at] ^= 1"
                                  << "a=first|b=<unreadable>";
        // Skips the 30-byte fixed header and the one-letter name to hit the first compressed byte.
        QTest::newRow("content") << "at = data.rfind(b'PK\\x03\\x04') + 30 + 1\ndata[at] ^= 0x55" << "a=first|b=<unreadable>";
        QTest::newRow("local name") << "at = data.rfind(b'PK\\x03\\x04') + 30\ndata[at] = ord('c')" << "a=first|b=<unreadable>";
        // Sets the encryption flag in the directory's record only.
        QTest::newRow("encrypted") << "at = data.rfind(b'PK\\x01\\x02') + 8\ndata[at] |= 1" << "a=first|b=<unreadable>";
        // The local header's offset becomes the file's length, one past its last byte.
        QTest::newRow("entry beyond the directory")
            << "at = data.rfind(b'PK\\x01\\x02') + 42\ndata[at:at + 4] = (len(data)).to_bytes(4, 'little')"
            << "a=first|b=<unreadable>";
        // Both headers declare 3 bytes, while "second" inflates to 6.
        QTest::newRow("more than declared")
            << "at = data.rfind(b'PK\\x01\\x02') + 24\ndata[at:at + 4] = (3).to_bytes(4, 'little')\n"
               "at = data.rfind(b'PK\\x03\\x04') + 22\ndata[at:at + 4] = (3).to_bytes(4, 'little')"
            << "a=first|b=<unreadable>";
    }

    void refusesDamage()
    {
        QFETCH(QString, change);
        QFETCH(QString, expected);
        // The change runs between reading the closed package and writing it back. rfind picks the
        // last match, so header edits land on b and a stays readable.
        const QByteArray bytes = pythonPackage(
            "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\nz.writestr('a', 'first')\n"
            "z.writestr('b', 'second')\nz.close()\ndata = bytearray(open(sys.argv[1], 'rb').read())\n" +
            change + "\nopen(sys.argv[1], 'wb').write(data)");
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(contents(bytes), expected);
    }
};

DOLMIRA_TEST_MAIN(TestZip)
#include "tst_zip.moc"
