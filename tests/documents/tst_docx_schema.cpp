#include "config/uConfig.h"
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "documents/uClaim.h"
#include "documents/uDivisionExport.h"
#include "office/uWordEngine.h"
#include "testlib/board.h"
#include "testlib/calculation.h"
#include "testlib/templates.h"
#include "testlib/testmain.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <zip.h>

#include <map>
#include <memory>
#include <set>

// Every part of every .docx the program writes, read as a strict reader reads it: markup
// compatibility applied first (what namespaces named in mc:Ignorable hold is dropped, and
// mc:AlternateContent keeps its mc:Fallback), then validated against the ECMA-376
// transitional schemas. LibreOffice and python-docx accept parts that break the schema; Word
// refuses or "repairs" them.

namespace {

const char *const McNamespace = "http://schemas.openxmlformats.org/markup-compatibility/2006";

// The folder of the schemas: as the build was configured (by default beside the source tree's
// folder, where CI places a copy of the shared files), unless DOLMIRA_OOXML_SCHEMAS names another.
QString schemaFolder()
{
    const QByteArray set = qgetenv("DOLMIRA_OOXML_SCHEMAS");
    return set.isEmpty() ? QDir::cleanPath(OOXML_SCHEMAS) : QString::fromLocal8Bit(set);
}

// The OPC schema of the core properties imports the Dublin Core schemas by their web
// addresses; the tests read them from their own minimal copies, and the xml: attributes from
// the schema folder, never from the network.
xmlExternalEntityLoader defaultLoader = nullptr;
xmlParserInputPtr offlineLoader(const char *url, const char *id, xmlParserCtxtPtr context)
{
    const QString address = QString::fromUtf8(url ? url : "");
    QString local;
    if (address.startsWith("http://dublincore.org/") && address.endsWith("/dcterms.xsd"))
        local = DOLMIRA_SOURCE_DIR "/tests/documents/schemas/dcterms.xsd";
    else if (address.startsWith("http://dublincore.org/") && address.endsWith("/dc.xsd"))
        local = DOLMIRA_SOURCE_DIR "/tests/documents/schemas/dc.xsd";
    else if (address == "http://www.w3.org/2001/xml.xsd")
        local = schemaFolder() + "/xml.xsd";
    if (!local.isEmpty())
        return defaultLoader(QFile::encodeName(local).constData(), id, context);
    if (address.startsWith("http:") || address.startsWith("https:"))
        return nullptr; // nothing from the network
    return defaultLoader(url, id, context);
}

void collect(void *errors, xmlErrorPtr error)
{
    if (!error || !error->message)
        return;
    static_cast<QStringList *>(errors)->append(
        QStringLiteral("line %1: %2").arg(error->line).arg(QString::fromUtf8(error->message).trimmed()));
}

// One parsed schema and its validation context.
struct Schema {
    xmlSchemaPtr schema = nullptr;
    QStringList problems; // of parsing the schema itself
    ~Schema()
    {
        if (schema)
            xmlSchemaFree(schema);
    }
};

Schema *schemaNamed(const QString &file)
{
    static std::map<QString, std::unique_ptr<Schema>> loaded;
    auto &slot = loaded[file];
    if (!slot) {
        slot = std::make_unique<Schema>();
        const QByteArray path = QFile::encodeName(schemaFolder() + u'/' + file);
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(path.constData());
        xmlSchemaSetParserStructuredErrors(parser, collect, &slot->problems);
        slot->schema = xmlSchemaParse(parser);
        xmlSchemaFreeParserCtxt(parser);
    }
    return slot.get();
}

// The schema of a part by its content type; empty for a part that is not XML.
QString schemaFor(const QString &contentType)
{
    static const std::map<QString, QString> schemas{
        {"application/vnd.openxmlformats-package.relationships+xml", "opc-xsd/opc-relationships.xsd"},
        {"application/vnd.openxmlformats-package.core-properties+xml", "opc-xsd/opc-coreProperties.xsd"},
        {"application/vnd.openxmlformats-officedocument.extended-properties+xml",
         "shared-documentPropertiesExtended.xsd"},
        {"application/vnd.openxmlformats-officedocument.custom-properties+xml", "shared-documentPropertiesCustom.xsd"},
        {"application/vnd.openxmlformats-officedocument.theme+xml", "dml-main.xsd"},
        {"application/vnd.openxmlformats-officedocument.customXmlProperties+xml",
         "shared-customXmlDataProperties.xsd"},
        {"application/vnd.ms-word.stylesWithEffects+xml", "wml.xsd"},
    };
    if (const auto it = schemas.find(contentType); it != schemas.end())
        return it->second;
    if (contentType.startsWith("application/vnd.openxmlformats-officedocument.wordprocessingml.") &&
        contentType.endsWith("+xml"))
        return "wml.xsd";
    return {};
}

bool isXmlType(const QString &contentType) { return contentType.endsWith("+xml") || contentType.endsWith("/xml"); }

// The namespaces the schemas define: a reader that knows them does not ignore them.
const std::set<std::string> &understood()
{
    static const std::set<std::string> namespaces = [] {
        std::set<std::string> set;
        for (const char *ns : {"http://schemas.openxmlformats.org/wordprocessingml/2006/main",
                               "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
                               "http://schemas.openxmlformats.org/officeDocument/2006/math",
                               "http://schemas.openxmlformats.org/drawingml/2006/main",
                               "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
                               "http://schemas.openxmlformats.org/drawingml/2006/picture",
                               "http://schemas.openxmlformats.org/officeDocument/2006/sharedTypes",
                               "http://schemas.openxmlformats.org/schemaLibrary/2006/main",
                               "urn:schemas-microsoft-com:vml", "urn:schemas-microsoft-com:office:office",
                               "urn:schemas-microsoft-com:office:word"})
            set.insert(ns);
        return set;
    }();
    return namespaces;
}

std::string attribute(xmlNodePtr node, const char *name, const char *ns)
{
    xmlChar *value = xmlGetNsProp(node, reinterpret_cast<const xmlChar *>(name), reinterpret_cast<const xmlChar *>(ns));
    std::string text = value ? reinterpret_cast<const char *>(value) : "";
    xmlFree(value);
    return text;
}

bool inNamespace(const xmlNs *ns, const char *uri) { return ns && xmlStrEqual(ns->href, BAD_CAST uri); }

// Markup compatibility on an element and what it holds: `ignorable` are the namespaces in
// scope that mc:Ignorable names and the reader does not understand.
void applyMarkupCompatibility(xmlNodePtr element, std::set<std::string> ignorable)
{
    const std::string names = attribute(element, "Ignorable", McNamespace);
    for (const QString &prefix : QString::fromStdString(names).split(u' ', Qt::SkipEmptyParts)) {
        xmlNsPtr ns = xmlSearchNs(element->doc, element, BAD_CAST prefix.toUtf8().constData());
        if (ns && !understood().count(reinterpret_cast<const char *>(ns->href)))
            ignorable.insert(reinterpret_cast<const char *>(ns->href));
    }
    // The attributes of the markup-compatibility namespace, and those of ignored ones.
    for (xmlAttrPtr attr = element->properties; attr;) {
        xmlAttrPtr next = attr->next;
        if (attr->ns && (inNamespace(attr->ns, McNamespace) || ignorable.count(reinterpret_cast<const char *>(attr->ns->href))))
            xmlRemoveProp(attr);
        attr = next;
    }
    for (xmlNodePtr child = element->children; child;) {
        xmlNodePtr next = child->next;
        if (child->type != XML_ELEMENT_NODE) {
            child = next;
            continue;
        }
        if (inNamespace(child->ns, McNamespace) && xmlStrEqual(child->name, BAD_CAST "AlternateContent")) {
            // Its fallback's content takes its place; without one, nothing does.
            for (xmlNodePtr choice = child->children; choice; choice = choice->next)
                if (choice->type == XML_ELEMENT_NODE && xmlStrEqual(choice->name, BAD_CAST "Fallback")) {
                    for (xmlNodePtr kept = choice->children; kept;) {
                        xmlNodePtr following = kept->next;
                        xmlUnlinkNode(kept);
                        xmlAddPrevSibling(child, kept);
                        if (kept->type == XML_ELEMENT_NODE)
                            applyMarkupCompatibility(kept, ignorable);
                        kept = following;
                    }
                    break;
                }
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else if (child->ns && ignorable.count(reinterpret_cast<const char *>(child->ns->href))) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else {
            applyMarkupCompatibility(child, ignorable);
        }
        child = next;
    }
}

// What is wrong with one part; empty when it is valid.
QStringList validatePart(const QByteArray &content, const QString &schemaFile)
{
    QStringList problems;
    Schema *schema = schemaNamed(schemaFile);
    if (!schema->schema)
        return QStringList{"the schema " + schemaFile + " does not load: " + schema->problems.join("; ")};
    xmlDocPtr doc = xmlReadMemory(content.constData(), int(content.size()), "part.xml", nullptr, XML_PARSE_NONET);
    if (!doc)
        return {"not well-formed XML"};
    const auto freeDoc = qScopeGuard([doc] { xmlFreeDoc(doc); });
    applyMarkupCompatibility(xmlDocGetRootElement(doc), {});
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema->schema);
    xmlSchemaSetValidStructuredErrors(validator, collect, &problems);
    const int result = xmlSchemaValidateDoc(validator, doc);
    xmlSchemaFreeValidCtxt(validator);
    if (result != 0 && problems.isEmpty())
        problems << QStringLiteral("invalid (code %1)").arg(result);
    return problems;
}

// Every part of a package: its name and content.
std::map<QString, QByteArray> partsOf(const QString &path)
{
    std::map<QString, QByteArray> parts;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0)
            continue;
        QByteArray content(qsizetype(stat.size), '\0');
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (file) {
            zip_fread(file, content.data(), stat.size);
            zip_fclose(file);
        }
        parts[QString::fromUtf8(stat.name)] = content;
    }
    zip_close(archive);
    return parts;
}

// The content type of each part, from [Content_Types].xml: an override by its name, else the
// default of its extension.
QString contentTypeOf(const QString &name, const QByteArray &types)
{
    xmlDocPtr doc = xmlReadMemory(types.constData(), int(types.size()), "types.xml", nullptr, XML_PARSE_NONET);
    if (!doc)
        return {};
    QString byExtension;
    const QString extension = QFileInfo(name).suffix().toLower();
    QString found;
    for (xmlNodePtr node = xmlDocGetRootElement(doc)->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        const QString type = QString::fromStdString(attribute(node, "ContentType", nullptr));
        if (xmlStrEqual(node->name, BAD_CAST "Override") &&
            QString::fromStdString(attribute(node, "PartName", nullptr)).compare(u'/' + name, Qt::CaseInsensitive) == 0)
            found = type;
        if (xmlStrEqual(node->name, BAD_CAST "Default") &&
            QString::fromStdString(attribute(node, "Extension", nullptr)).toLower() == extension)
            byExtension = type;
    }
    xmlFreeDoc(doc);
    return found.isEmpty() ? byExtension : found;
}

// Every XML part's problems, "part: problem" a line; a part of XML with no schema to check
// it against is a problem too.
QStringList packageProblems(const QString &path)
{
    const std::map<QString, QByteArray> parts = partsOf(path);
    if (parts.empty())
        return {path + ": not a package"};
    const auto types = parts.find("[Content_Types].xml");
    if (types == parts.end())
        return {path + ": no [Content_Types].xml"};
    QStringList problems;
    for (const QString &problem : validatePart(types->second, "opc-xsd/opc-contentTypes.xsd"))
        problems << "[Content_Types].xml: " + problem;
    for (const auto &[name, content] : parts) {
        if (name == "[Content_Types].xml" || name.endsWith(u'/'))
            continue;
        const QString type = contentTypeOf(name, types->second);
        QString schema = schemaFor(type);
        // Custom XML data is the user's own markup: checked against a schema where one of ours
        // defines its namespace (the bibliography of Word's templates), else only read.
        if (schema.isEmpty() && name.startsWith("customXml/") && isXmlType(type)) {
            if (content.contains("\"http://schemas.openxmlformats.org/officeDocument/2006/bibliography\""))
                schema = "shared-bibliography.xsd";
            else if (xmlDocPtr doc = xmlReadMemory(content.constData(), int(content.size()), "item.xml", nullptr,
                                                   XML_PARSE_NONET)) {
                xmlFreeDoc(doc);
                continue;
            }
        }
        if (schema.isEmpty()) {
            if (type.isEmpty() || isXmlType(type))
                problems << name + ": no schema for the content type «" + type + "»";
            continue;
        }
        for (const QString &problem : validatePart(content, schema))
            problems << name + ": " + problem;
    }
    return problems;
}

} // namespace

class TestDocxSchema : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_oldCurrent;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString caseFile()
    {
        const QString file = path("case.dop");
        if (QFile::exists(file))
            return file;
        testlib::makeCalculation(file,
                                 {{"Квартира", 1, 2, 6800000, 6500000, 6800000},
                                  {"Автомобиль", 2, 1, 900000, 800000.5, 850000},
                                  {"Гараж", 1, 1, 300000, 300000, {}},
                                  {"Дача", {}, {}, 500000, 500000, 500000}},
                                 "Иванов Иван Иванович", "Иванова Мария Петровна");
        testlib::execSql(file, {"UPDATE division SET FirstAddress = 'г. Москва', SecondAddress = 'г. Тверь'"});
        testlib::writeCaseDetails(file, testlib::fullCaseDetails());
        return file;
    }

    // Fails naming every problem of every part.
    static void verifyValid(const QString &docx)
    {
        QVERIFY2(QFileInfo(docx).isFile(), qPrintable(docx + " was not written"));
        const QStringList problems = packageProblems(docx);
        QVERIFY2(problems.isEmpty(), qPrintable(QFileInfo(docx).fileName() + ":\n" + problems.join('\n')));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // CI places the shared files beside the clone; without them the check cannot be
        // made, which is a failure, not a pass.
        QVERIFY2(QFileInfo(schemaFolder() + "/wml.xsd").isFile(),
                 qPrintable("the WordprocessingML schemas are not in " + schemaFolder() +
                            " (configure with -DDOLMIRA_OOXML_SCHEMAS=FOLDER, or set it in the environment)"));
        xmlInitParser();
        defaultLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(offlineLoader);
        m_oldCurrent = QDir::currentPath();
        QDir::setCurrent(DOLMIRA_SOURCE_DIR "/resources");
        WordEngine::Register();
        InitConfig();
        LoadIniSettings();
        Settings.Currency = "RUB";
    }

    void cleanupTestCase() { QDir::setCurrent(m_oldCurrent); }

    // The checker itself: a part out of its schema's order is found, markup compatibility is
    // applied before the check.
    void checkerFindsWhatWordRefuses_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("valid");
        const QString head = "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                             "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
                             "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" mc:Ignorable=\"w14\">";
        const QString setting = "<w:compatSetting w:name=\"compatibilityMode\" "
                                "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/>";
        QTest::newRow("in order") << head + "<w:compat><w:doNotExpandShiftReturn/>" + setting + "</w:compat></w:settings>"
                                  << true;
        QTest::newRow("out of order") << head + "<w:compat>" + setting + "<w:doNotExpandShiftReturn/></w:compat></w:settings>"
                                      << false;
        QTest::newRow("an ignorable element") << head + "<w14:docId w14:val=\"1\"/></w:settings>" << true;
        QTest::newRow("an unknown element") << head + "<w:noSuchSetting/></w:settings>" << false;
        QTest::newRow("the fallback is kept")
            << head + "<mc:AlternateContent><mc:Choice Requires=\"w14\"><w14:docId w14:val=\"1\"/></mc:Choice>"
                      "<mc:Fallback><w:noSuchSetting/></mc:Fallback></mc:AlternateContent></w:settings>"
            << false;
    }

    void checkerFindsWhatWordRefuses()
    {
        QFETCH(QString, settings);
        QFETCH(bool, valid);
        const QStringList problems = validatePart(settings.toUtf8(), "wml.xsd");
        QVERIFY2(problems.isEmpty() == valid, qPrintable(problems.join('\n')));
    }

    void claim_data()
    {
        QTest::addColumn<int>("variant");
        QTest::newRow("the husband claims") << 0;
        QTest::newRow("the wife claims") << 1;
    }

    void claim()
    {
        QFETCH(int, variant);
        testlib::ShownBoard shown(caseFile(), DivisionVariant(variant), PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        const QString out = path(QStringLiteral("claim-%1.docx").arg(variant));
        CreateClaimInWord(ClaimCaseOf(shown.board, shown.dm.readCaseDetails(), "RUB"), {out});
        verifyValid(out);
    }

    // The claim's own properties: the title, subject and author the template gives, dated when
    // it is made; nothing of the library that generated the template, and no thumbnail.
    void claimIsItsOwn()
    {
        testlib::ShownBoard shown(caseFile(), DivisionVariant::FirstPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        const QString out = path("own-properties.docx");
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        CreateClaimInWord(ClaimCaseOf(shown.board, shown.dm.readCaseDetails(), "RUB"), {out});
        const std::map<QString, QByteArray> parts = partsOf(out);
        for (const auto &[name, content] : parts) {
            QVERIFY2(!name.contains("thumbnail"), qPrintable(name));
            QVERIFY2(!content.contains("python-docx"), qPrintable(name));
        }
        const QString core = QString::fromUtf8(parts.at("docProps/core.xml"));
        QVERIFY(core.contains("<dc:title>Исковое заявление о разделе совместно нажитого имущества супругов</dc:title>"));
        QVERIFY(core.contains("<dc:subject>Раздел совместно нажитого имущества супругов</dc:subject>"));
        QVERIFY(core.contains("<dc:creator>Dolmira</dc:creator>"));
        for (const char *date : {"created", "modified"}) {
            const QString tag = QStringLiteral("<dcterms:%1 xsi:type=\"dcterms:W3CDTF\">").arg(date);
            const qsizetype at = core.indexOf(tag);
            QVERIFY2(at >= 0, date);
            const QDateTime stamped = QDateTime::fromString(core.mid(at + tag.size(), 20), Qt::ISODate);
            QVERIFY2(stamped >= before && stamped <= QDateTime::currentDateTimeUtc(), qPrintable(core));
        }
        QVERIFY(QString::fromUtf8(parts.at("docProps/app.xml")).contains("<Application>Dolmira</Application>"));
    }

    void divisionExport()
    {
        testlib::ShownBoard shown(caseFile(), DivisionVariant::FirstPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        const QString out = path("division.docx");
        ExportDivisionToWord(DivisionSectionsOf(shown.board), {out});
        verifyValid(out);
    }

    void propertyListExport()
    {
        const QString out = path("list.docx");
        ExportTableToWord({{"Наименование", "Стоимость"}, {{"Квартира", "6 800 000,00"}, {"Гараж", ""}}}, {out});
        verifyValid(out);
    }

    // A template of the user's own (made with python-docx, from Word's own template), filled
    // with the seven placeholders every template has.
    void claimFromAUsersTemplate()
    {
        const QString folder = path("own");
        QVERIFY(QDir().mkpath(folder + "/lang") && QDir().mkpath(folder + "/tpl"));
        QVERIFY(testlib::MakeUsersTemplate(folder + "/tpl/isk.dot"));
        testlib::ShownBoard shown(caseFile(), DivisionVariant::SecondPartWish, PriceBasis::ByExpert);
        QVERIFY(shown.opened);
        QDir::setCurrent(folder);
        const auto back = qScopeGuard([] { QDir::setCurrent(DOLMIRA_SOURCE_DIR "/resources"); });
        const QString out = path("own.docx");
        CreateClaimInWord(ClaimCaseOf(shown.board, shown.dm.readCaseDetails(), "RUB"), {out});
        QVERIFY2(QFileInfo(out).isFile(), "the claim was not written");
        // Word's own templates write a zoom without its percentage, which the schema asks for
        // and Word reads: that one is the template's, not ours.
        QStringList problems = packageProblems(out);
        problems.removeIf([](const QString &p) {
            return p.startsWith("word/settings.xml:") && p.contains("}zoom'") && p.contains("}percent'");
        });
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }
};

DOLMIRA_TEST_MAIN(TestDocxSchema)
#include "tst_docx_schema.moc"
