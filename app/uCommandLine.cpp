#include "uCommandLine.h"

#include "uBoardTexts.h"

#include "../config/uConfig.h"
#include "../config/uErrors.h"
#include "../config/uLocalization.h"
#include "../data/dmCon.h"
#include "../data/uBoard.h"
#include "../documents/uClaim.h"
#include "../documents/uDivisionExport.h"

#include <QFileInfo>
#include <QTextStream>

namespace CommandLine {

namespace {

constexpr auto HelpOption = "--help";
constexpr auto VersionOption = "--version";
constexpr auto TextsOption = "--print-interface-texts";
constexpr auto ClaimOption = "--claim";
constexpr auto ExportOption = "--export-division";

const char *const HelpText =
    "Usage: dolmira [FILE.dop]\n"
    "       dolmira --claim CASE.dop -o OUT [--variant V] [--price P] [--suite S]\n"
    "       dolmira --export-division CASE.dop -o OUT [--variant V] [--price P] [--suite S]\n"
    "       dolmira --print-interface-texts\n"
    "\n"
    "Dolmira prepares the division of spouses' joint property. Started with a calculation\n"
    "file, it opens that file.\n"
    "\n"
    "Documents without a window (also where there is no display), made by the same code as\n"
    "the menu commands and with the current settings (currency, language):\n"
    "  --claim CASE.dop        the statement of claim from the claim template\n"
    "  --export-division CASE.dop\n"
    "                          the division as three tables: the husband's, the wife's and\n"
    "                          the unallocated property\n"
    "  -o, --output OUT        the file to write: .docx through Word; .odt, .doc or .pdf\n"
    "                          through Writer\n"
    "  --variant husband|wife  whose wish the division follows (default husband)\n"
    "  --price husband|wife|agreed\n"
    "                          which valuation prices the items (default husband)\n"
    "  --suite word|writer     the office suite (default: the OfficeSuite setting)\n"
    "\n"
    "  --print-interface-texts  print every interface text (name=text) in the language the\n"
    "                           settings choose, as the window would show it, and exit\n"
    "  --version                print the version and exit\n"
    "  --help                   print this help and exit\n"
    "\n"
    "Exit status: 0 when the document was written; 1 when it could not be made (a bad or\n"
    "missing calculation, an office that cannot be reached); 2 for bad arguments.\n";

// A request for a document, as parsed from the arguments.
struct DocumentRequest {
    bool claim = false;
    QString calculation;
    QString output;
    int variant = FirstPartWish;
    int price = ByFirstPart;
    int suite = -1; // SuiteWord, SuiteWriter, or -1: the setting
};

class UsageError : public DolmiraError {
public:
    using DolmiraError::DolmiraError;
};

DocumentRequest Parse(const QStringList &arguments)
{
    DocumentRequest request;
    bool modeSeen = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &option = arguments[i];
        const auto value = [&]() -> QString {
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("%1 needs a value.").arg(option));
            return arguments[++i];
        };
        const auto choice = [&](const QStringList &names) {
            const QString given = value();
            const qsizetype index = names.indexOf(given);
            if (index < 0)
                throw UsageError(QStringLiteral("%1 takes %2, not \"%3\".").arg(option, names.join(u'|'), given));
            return int(index);
        };
        if (option == QLatin1String(ClaimOption) || option == QLatin1String(ExportOption)) {
            if (modeSeen)
                throw UsageError(QStringLiteral("Give either --claim or --export-division, once."));
            modeSeen = true;
            request.claim = option == QLatin1String(ClaimOption);
            request.calculation = value();
        } else if (option == QLatin1String("-o") || option == QLatin1String("--output")) {
            request.output = value();
        } else if (option == QLatin1String("--variant")) {
            request.variant = choice({QStringLiteral("husband"), QStringLiteral("wife")});
        } else if (option == QLatin1String("--price")) {
            request.price = choice({QStringLiteral("husband"), QStringLiteral("wife"), QStringLiteral("agreed")});
        } else if (option == QLatin1String("--suite")) {
            request.suite = choice({QStringLiteral("word"), QStringLiteral("writer")});
        } else {
            throw UsageError(QStringLiteral("Unknown argument \"%1\". See dolmira --help.").arg(option));
        }
    }
    if (request.output.isEmpty())
        throw UsageError(QStringLiteral("Name the file to write with -o OUT."));
    return request;
}

// The suite to use and a check that the output's extension is one it writes.
int SuiteFor(const DocumentRequest &request)
{
    const int suite = request.suite >= 0 ? request.suite : Settings.OfficeSuite;
    if (suite != SuiteWord && suite != SuiteWriter)
        throw UsageError(QStringLiteral("The OfficeSuite setting (%1) names no office suite; choose one with --suite.").arg(suite));
    const QString suffix = QFileInfo(request.output).suffix().toLower();
    if (suite == SuiteWord && suffix != QLatin1String("docx"))
        throw UsageError(QStringLiteral("Word documents are written as .docx: \"%1\".").arg(request.output));
    if (suite == SuiteWriter && suffix != QLatin1String("odt") && suffix != QLatin1String("doc") && suffix != QLatin1String("pdf"))
        throw UsageError(QStringLiteral("Writer stores .odt, .doc or .pdf: \"%1\".").arg(request.output));
    return suite;
}

void OpenCalculationFile(TconDm &dm, const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw DolmiraError(QStringLiteral("Файл «%1» не найден.").arg(path));
    dm.OpenDB(QFileInfo(path).absoluteFilePath());
    if (!IsVersionCompatible(dm.settingsVersion(), QLatin1String(RequiredFileVersion)))
        throw DolmiraError(QStringLiteral("Несовместимый файл: «%1».").arg(path));
}

void MakeDocument(const DocumentRequest &request, int suite, bool translated)
{
    TconDm dm;
    OpenCalculationFile(dm, request.calculation);
    const DocumentTarget target{QFileInfo(request.output).absoluteFilePath()};
    if (request.claim) {
        const ClaimParties parties = PartiesOf(dm.divisionQ()->row(), request.variant);
        const QStringList lines = PropertyLines(dm, request.price, Settings.Currency);
        suite == SuiteWord ? CreateClaimInWord(parties, lines, target) : CreateClaimInWriter(parties, lines, target);
        return;
    }
    // The board's three grids, read as the window shows them.
    const BoardQueries queries = BuildBoardQueries(request.variant, request.price);
    QList<DivisionSection> sections;
    for (const auto &[grid, query, sql] : {std::tuple{Grid::First, dm.firstPropertyQ(), queries.first},
                                          std::tuple{Grid::Second, dm.secondPropertyQ(), queries.second},
                                          std::tuple{Grid::Centre, dm.propertyQ(), queries.centre}}) {
        query->setSQL(sql);
        query->open();
        ApplyBoardCaptions(*query, grid, translated);
        sections.append({DivisionSectionTitle(grid, dm.divisionQ()->row()), ModelTable(*query, TPropertyQuery::BoardColumns())});
    }
    suite == SuiteWord ? ExportDivisionToWord(sections, target) : ExportDivisionToWriter(sections, target);
}

int PrintInterfaceTexts(QTextStream &out)
{
    const InterfaceTextRegistry &registry = InterfaceTextRegistry::instance();
    for (const QString &name : registry.names())
        out << name << '=' << registry.GetInterfaceText(name).replace(u'\n', QLatin1String("\\n")) << '\n';
    return 0;
}

} // namespace

bool Handles(const QStringList &arguments)
{
    for (const QString &a : arguments)
        if (a == QLatin1String(HelpOption) || a == QLatin1String(VersionOption) || a == QLatin1String(TextsOption) ||
            a == QLatin1String(ClaimOption) || a == QLatin1String(ExportOption))
            return true;
    return false;
}

int Run(const QStringList &arguments)
{
    QTextStream out(stdout), err(stderr);
    if (arguments.contains(QLatin1String(HelpOption))) {
        out << HelpText;
        return 0;
    }
    if (arguments.contains(QLatin1String(VersionOption))) {
        out << "Dolmira " << BuildVersion() << '\n';
        return 0;
    }
    const bool document = arguments.contains(QLatin1String(ClaimOption)) || arguments.contains(QLatin1String(ExportOption));
    DocumentRequest request;
    if (document) {
        try {
            request = Parse(arguments);
        } catch (const UsageError &e) {
            err << "dolmira: " << e.message() << '\n';
            return 2;
        }
    }
    InitConfig();
    LoadIniSettings();
    TLocalizer localizer;
    int status = 0;
    try {
        if (!document) {
            ApplyLanguageSetting(localizer);
            status = PrintInterfaceTexts(out);
        } else {
            // A document does not need the interface language: without its file the document
            // is made with the built-in texts, as the window keeps its language, and the user
            // is told.
            try {
                ApplyLanguageSetting(localizer);
            } catch (const DolmiraError &e) {
                err << "dolmira: " << e.message() << '\n';
            }
            MakeDocument(request, SuiteFor(request), localizer.activeIndex() >= 0);
        }
    } catch (const UsageError &e) {
        err << "dolmira: " << e.message() << '\n';
        status = 2;
    } catch (const DolmiraError &e) {
        err << "dolmira: " << e.message() << '\n';
        status = 1;
    } catch (const SilentAbort &) {
        err << "dolmira: the declension library cannot be loaded.\n";
        status = 1;
    }
    localizer.SetActive(false);
    return status;
}

} // namespace CommandLine
