#pragma once

#include <QProcess>
#include <QString>
#include <QtTest>

// Templates built for tests, and the hostile ones that every office path must refuse before
// it uses them.
namespace testlib {

// A claim template of a user's own, made with python-docx from Word's own template, holding
// the seven placeholders every template has and nothing else. True when it was written.
inline bool MakeUsersTemplate(const QString &path)
{
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sys\nfrom docx import Document\nd = Document()\n"
                  "for t in ['{claimant} против {defendant}', 'между {claimant-5} и {defendant-5}',"
                  " '{claimant-adr}; {defendant-adr}', '{property-list}']:\n    d.add_paragraph(t)\n"
                  "d.save(sys.argv[1])\n",
                  path});
    return python.waitForFinished(60000) && python.exitCode() == 0;
}

// Python that starts a package in sys.argv[1]: part() adds an entry (with Unix file mode bits
// when given), minimal() the parts of a one-paragraph document, but one.
const char *const PackagePrelude = R"(import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED)
def part(name, data, mode=0):
    info = zipfile.ZipInfo(name)
    info.compress_type = zipfile.ZIP_DEFLATED
    if mode:
        info.create_system, info.external_attr = 3, mode << 16
    z.writestr(info, data)
DOCUMENT = (b"<w:document xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'>"
            b"<w:body><w:p><w:r><w:t>Text</w:t></w:r></w:p></w:body></w:document>")
def minimal(without="", document=DOCUMENT):
    parts = {"[Content_Types].xml": "<Types xmlns='http://schemas.openxmlformats.org/package/2006/content-types'>"
             "<Default Extension='rels' ContentType='application/vnd.openxmlformats-package.relationships+xml'/>"
             "<Default Extension='xml' ContentType='application/xml'/>"
             "<Override PartName='/word/document.xml' "
             "ContentType='application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml'/></Types>",
             "_rels/.rels": "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>"
             "<Relationship Id='rId1' Target='word/document.xml' "
             "Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument'/></Relationships>",
             "word/document.xml": document}
    for name, data in parts.items():
        if name != without:
            part(name, data)
)";

// Builds a package with Python: the prelude, then `code`.
inline bool makePackage(const QString &file, const QString &code)
{
    return QProcess::execute("/usr/bin/python3", {"-c", PackagePrelude + code + "\nz.close()", file}) == 0;
}

// The rows "code" (Python after the prelude, for makePackage) and "reason" (what the refusal
// says after "The document "…" cannot be used: "): templates that would unpack to too much,
// lie about their sizes, hold parts that would land outside the folder they are unpacked in,
// XML that readers refuse or a document type, or that are no package at all.
inline void addHostileTemplateRows()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("too large in all") << "minimal()\nfor i in range(30): part('word/media/zeros%d.bin' % i, bytes(4 << 20))"
                                      << "the file is too large (its parts unpack to more than 100 MB)";
    QTest::newRow("zip bomb") << "minimal()\npart('word/media/image1.png', bytes(200 << 20))"
                              << "the file is unsafe (part word/media/image1.png unpacks to more than 100 times its packed size)";
    QTest::newRow("too many parts") << "minimal()\nfor i in range(10000): part('customXml/item%d.xml' % i, '<a/>')"
                                    << "the file has too many parts (more than 10000)";
    // The last entry declares 1000 bytes and holds 1 MB.
    QTest::newRow("larger than declared")
        << "minimal()\npart('word/media/image1.png', bytes(1 << 20))\nz.close()\n"
           "data = bytearray(open(sys.argv[1], 'rb').read())\n"
           "for signature, field in ((b'PK\\x03\\x04', 22), (b'PK\\x01\\x02', 24)):\n"
           "    at = data.rfind(signature) + field\n"
           "    data[at:at + 4] = (1000).to_bytes(4, 'little')\n"
           "open(sys.argv[1], 'wb').write(data)"
        << "the file is damaged (part word/media/image1.png cannot be read)";
    QTest::newRow("parent folder") << "minimal()\npart('../../x', 'x')"
                                   << "the file is unsafe (part name \"../../x\" is not a path inside the package)";
    QTest::newRow("absolute") << "minimal()\npart('/etc/x', 'x')"
                              << "the file is unsafe (part name \"/etc/x\" is not a path inside the package)";
    QTest::newRow("backslash") << "minimal()\npart('word\\\\..\\\\..\\\\x', 'x')"
                               << "the file is unsafe (part name \"word\\..\\..\\x\" is not a path inside the package)";
    QTest::newRow("drive") << "minimal()\npart('C:/x', 'x')"
                           << "the file is unsafe (part name \"C:/x\" is not a path inside the package)";
    QTest::newRow("symbolic link") << "minimal()\npart('word/media/image1.png', '/etc/passwd', 0o120777)"
                                   << "the file is unsafe (part word/media/image1.png is a symbolic link or a device, not a file)";
    QTest::newRow("twice") << "minimal()\npart('word/document.xml', DOCUMENT)"
                           << "the file is damaged (part word/document.xml appears twice)";
    QTest::newRow("no content types") << "minimal('[Content_Types].xml')"
                                      << "it is not a Word document (the package has no content types)";
    QTest::newRow("not UTF-8") << "minimal(document=DOCUMENT.replace(b'Text', b'\\xc3\\x28'))"
                               << "the file is damaged (part word/document.xml is not valid XML text)";
    QTest::newRow("main part not XML") << "minimal(document=b'<w:document><w:body><w:p>')"
                                       << "the file is damaged (Start-end tags mismatch at byte 24 of the document)";
    QTest::newRow("nested too deep")
        << "minimal(document=DOCUMENT.replace(b'<w:r>', b'<w:hyperlink>' * 100000 + b'<w:r>').replace(b'</w:r>', b'</w:r>' + b'</w:hyperlink>' * 100000))"
        << "the file is damaged (the document nests more than 1000 levels deep)";
    QTest::newRow("styles not XML") << "minimal()\npart('word/styles.xml', '<w:styles><w:style>')"
                                    << "the file is damaged (part word/styles.xml is not well-formed XML)";
    QTest::newRow("truncated") << "minimal()\nz.close()\ndata = open(sys.argv[1], 'rb').read()\n"
                                  "open(sys.argv[1], 'wb').write(data[:len(data) // 2])"
                               << "the file is damaged (not a readable ZIP package)";
    QTest::newRow("document type")
        << "minimal(document=b\"<?xml version='1.0'?><!DOCTYPE w:document [<!ENTITY a 'aaaaaaaa'>]>\" + DOCUMENT)"
        << "the file is unsafe (part word/document.xml declares a document type)";
    QTest::newRow("plain text") << "z.close()\nopen(sys.argv[1], 'w').write('Исковое заявление {claimant}')"
                                << "it is not a Word document (.docx, .dotx)";
}

} // namespace testlib
