/*
 * Turns the program's arguments into work done without a window and returns an exit code.
 * WindowArguments decides whether the arguments are left to the window; otherwise Run passes them
 * through Reported to run, where Parse fills a DocumentRequest and checks which options go
 * together. Parsing comes before the settings are loaded, and the settings before the language and
 * the office suite are chosen. A UsageError ends with exit code 2 and the usage text, while other
 * errors pass up to Reported, which tells them and returns 1. Each job opens its own TconDm and
 * TBoard, and just an import and a proposal with --apply open the calculation for a change.
 */
#include "app/uCommandLine.h"

#include "presentation/uBoardTexts.h"

#include "config/uConfig.h"
#include "config/uErrors.h"
#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "data/uCaseDetails.h"
#include "data/uDivisionProposal.h"
#include "data/uItemCsv.h"
#include "data/uPropertyQuery.h"
#include "documents/uClaim.h"
#include "documents/uDivisionExport.h"
#include "documents/uDivisionReport.h"
#include "documents/uDocumentOutput.h"
#include "office/uOutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTextStream>

#include <charconv>

#include <sys/stat.h>

namespace CommandLine {

namespace {

// The options that run or Paints must find before or without parsing have constants here; the rest
// are spelled out in Parse. A new mode has to be added to Parse, to the `document` test in run and
// to both texts below.
constexpr auto HelpOption = "--help";
constexpr auto VersionOption = "--version";
constexpr auto TextsOption = "--print-interface-texts";
constexpr auto ClaimOption = "--claim";
constexpr auto ExportOption = "--export-division";
constexpr auto ProposeOption = "--propose";
constexpr auto ReportOption = "--report";
constexpr auto ExportCsvOption = "--export-csv";
constexpr auto ImportCsvOption = "--import-csv";

// Printed alone after a usage error, on standard error, and ahead of HelpText for --help, on
// standard output. HelpText therefore does not repeat these lines.
const char *const UsageText =
    "Usage: dolmira [FILE.dop]\n"
    "       dolmira --claim CASE.dop -o OUT [--variant V] [--price P] [--suite S]\n"
    "       dolmira --export-division CASE.dop -o OUT [--variant V] [--price P] [--suite S]\n"
    "       dolmira --report CASE.dop -o OUT.pdf [--variant V] [--price P]\n"
    "       dolmira --propose CASE.dop [--variant V] [--price P] [--apply]\n"
    "       dolmira --export-csv CASE.dop -o ITEMS.csv [--separator comma|semicolon|tab]\n"
    "       dolmira --import-csv ITEMS.csv CASE.dop [--separator SEP] [--encoding ENC]\n"
    "       dolmira --print-interface-texts\n";

const char *const HelpText =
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
    "                          through Writer. It must not be the calculation, a symbolic\n"
    "                          link or a folder; a file there is replaced, keeping its mode\n"
    "  --variant husband|wife  whose wish the division follows (default husband)\n"
    "  --price husband|wife|agreed\n"
    "                          which valuation prices the items (default husband)\n"
    "  --suite word|writer     the office suite (default: by the extension of OUT; for\n"
    "                          another extension, the OfficeSuite setting)\n"
    "\n"
    "  --report CASE.dop       the division report as PDF: the case, the three sections with\n"
    "                          every valuation and wish, the sums, the payment and a chart;\n"
    "                          made without any office suite\n"
    "\n"
    "The division with the smallest equalising payment:\n"
    "  --propose CASE.dop      prints each item (its description, a tab, then husband, wife\n"
    "                          or unallocated), then \"payment BEFORE -> AFTER\", and last\n"
    "                          \"optimal\" or \"not proven optimal: no payment below BOUND\";\n"
    "                          items both spouses wish to the same party go to that party,\n"
    "                          items without a value are not placed (unallocated; --apply\n"
    "                          keeps their wishes)\n"
    "  --apply                 writes the proposal into the variant's wishes (without it\n"
    "                          nothing is written); refused, writing nothing, when another\n"
    "                          program changed an item since it was read\n"
    "\n"
    "The item list in and out of spreadsheets:\n"
    "  --export-csv CASE.dop   writes the items as CSV (UTF-8): the description, the three\n"
    "                          valuations and the two wishes, under one header row\n"
    "  --import-csv ITEMS.csv CASE.dop\n"
    "                          adds the items of a CSV file (UTF-8 or Windows-1251; comma,\n"
    "                          semicolon or tab) in one transaction, only when every line is\n"
    "                          right; else each faulty line is told and nothing is written.\n"
    "                          A file of more than 16 MB or 100000 lines is refused, as is a\n"
    "                          line with a field of more than 1000 characters or a\n"
    "                          description of more than 255\n"
    "  --separator comma|semicolon|tab\n"
    "                          the separator; of --export-csv by default the CsvSeparator\n"
    "                          setting (by the locale, a semicolon where the decimal separator\n"
    "                          is a comma), of --import-csv the one the whole file shows\n"
    "  --encoding utf-8|windows-1251\n"
    "                          the encoding of --import-csv (default: the one the whole file\n"
    "                          shows; a byte-order mark decides by itself)\n"
    "\n"
    "  --print-interface-texts  print every interface text (name=text) in the language the\n"
    "                           settings choose, as the window would show it, and exit\n"
    "  --version                print the version and exit\n"
    "  --help                   print this help and exit\n"
    "\n"
    "The window also takes Qt's own options, such as -platform NAME and -style NAME.\n"
    "\n"
    "Exit status: 0 when the document was written; 1 when it could not be made (a bad or\n"
    "missing calculation, an office that cannot be reached, a file that cannot be written,\n"
    "faulty lines of an import); 2 for bad arguments.\n";

// Qt's own options that the window takes (QGuiApplication's, QApplication's and the X11
// platform's), which Qt removes from the arguments before the window sees them: those
// followed by a value, those that take it after "=" too, and those without one.
const QStringList QtValueOptions{"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                 "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style",
                                 "stylesheet"};
// Only these pass as "name=value": "-style=fusion" is left to the window, while "-platform=xcb" is
// not, and so ends as a usage error.
const QStringList QtEqualsOptions{"style", "stylesheet", "qmljsdebugger"};
const QStringList QtFlagOptions{"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Whether the arguments are the window's: Qt's options and at most one calculation file.
bool WindowArguments(const QStringList &arguments)
{
    // Counts bare words alone. In "-style fusion case.dop" the word "fusion" is skipped as the
    // option's value, so one file is counted and the arguments are the window's.
    int files = 0;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!argument.startsWith(u'-')) {
            if (++files > 1)
                return false;
            continue;
        }
        // Qt takes "--name" for "-name".
        const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(u'=');
        // With an equals sign past the first character, the part before it must be an option that
        // takes one; without it, the whole name must be a flag. "-=x" has its sign at 0 and
        // matches neither.
        if (equals > 0 ? QtEqualsOptions.contains(name.left(equals)) : QtFlagOptions.contains(name))
            continue;
        // An option that needs a value but stands last does not match here. It falls through to
        // the refusal, so Parse gets to name it as unknown.
        if (equals < 0 && QtValueOptions.contains(name) && i + 1 < arguments.size()) {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

// A request for a document or a proposal, as parsed from the arguments.
struct DocumentRequest {
    // At most one of claim, report, exportCsv, importCsv and propose is set. None of them means
    // --export-division, which is why run reaches MakeDocument last and MakeDocument tests only
    // for a claim.
    bool claim = false;
    bool report = false;
    bool exportCsv = false;
    bool importCsv = false;
    QString csv;        // the file --import-csv reads
    int separator = -1; // --separator: CsvComma, CsvSemicolon, CsvTab; -1: the setting
    std::optional<CsvEncoding> encoding; // --encoding of --import-csv; none: the file decides
    bool propose = false;
    bool apply = false;
    // Follows the mode option directly, except for --import-csv, where it is the one bare word
    // among the arguments.
    QString calculation;
    QString output;
    DivisionVariant variant = DivisionVariant::FirstPartWish;
    PriceBasis price = PriceBasis::ByFirstPart;
    int suite = -1; // SuiteWord, SuiteWriter, or -1: the setting
};

// A mistake in the arguments rather than a failure of the work. It is a type of its own so that
// run can answer it with the usage text and exit code 2; callers outside see an ordinary
// DolmiraError.
class UsageError : public DolmiraError {
public:
    using DolmiraError::DolmiraError;
};

// Reads all arguments first and checks the combinations afterwards, so the order of the options
// does not matter. The checks build on each other: each return below relies on the refusals above
// it, and a new option needs its place in both halves.
DocumentRequest Parse(const QStringList &arguments)
{
    DocumentRequest request;
    // What was seen is noted apart from the values, because a value equal to its default leaves no
    // trace in the request: "--variant husband" with --import-csv must still be refused.
    bool modeSeen = false, optionSeen = false, csvOptionSeen = false;
    QStringList files;
    // The options that take a value, each at most once: a second one would silently win.
    QStringList valuesGiven;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &option = arguments[i];
        // Moves `i` on to the next argument and returns it, so the loop does not read it again as
        // an option. `option` stays bound to the earlier element and still names the option in
        // messages. The value may itself start with a dash.
        const auto value = [&]() -> QString {
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("%1 needs a value.").arg(option));
            return arguments[++i];
        };
        const auto once = [&](const QString &name) {
            if (valuesGiven.contains(name))
                throw UsageError(QStringLiteral("%1 is given twice.").arg(name));
            valuesGiven << name;
        };
        // Both spellings are noted under one name, so "-o a.pdf --output b.pdf" is refused too.
        // This runs before the value is read.
        if (option == QLatin1String("-o") || option == QLatin1String("--output"))
            once(QStringLiteral("-o/--output"));
        else if (option == QLatin1String("--separator") || option == QLatin1String("--variant") ||
                 option == QLatin1String("--price") || option == QLatin1String("--suite"))
            once(option);
        // Returns the position of the value in `names`, compared exactly, upper and lower case
        // included. Callers turn that position into a constant, so the order of the words is part
        // of the meaning.
        const auto choice = [&](const QStringList &names) {
            const QString given = value();
            const qsizetype index = names.indexOf(given);
            if (index < 0)
                throw UsageError(QStringLiteral("%1 takes %2, not \"%3\".").arg(option, names.join(u'|'), given));
            return int(index);
        };
        if (option == QLatin1String(ClaimOption) || option == QLatin1String(ExportOption) ||
            option == QLatin1String(ReportOption) || option == QLatin1String(ProposeOption) ||
            option == QLatin1String(ExportCsvOption) || option == QLatin1String(ImportCsvOption)) {
            if (modeSeen)
                throw UsageError(QStringLiteral("Give one of --claim, --export-division, --report, --propose, "
                                                "--export-csv or --import-csv, once."));
            modeSeen = true;
            request.exportCsv = option == QLatin1String(ExportCsvOption);
            request.importCsv = option == QLatin1String(ImportCsvOption);
            // This mode takes two files: the CSV file is read here as the value, and the
            // calculation comes later among the bare words.
            if (request.importCsv) {
                request.csv = value();
                continue;
            }
            request.claim = option == QLatin1String(ClaimOption);
            request.report = option == QLatin1String(ReportOption);
            request.propose = option == QLatin1String(ProposeOption);
            request.calculation = value();
        } else if (option == QLatin1String("--separator")) {
            // The positions 0 to 2 become 1 to 3, so "semicolon" gives 2. These must stay the
            // numbers of CsvComma, CsvSemicolon and CsvTab, as CsvSeparatorFor gets either this
            // number or the setting.
            request.separator = 1 + choice({QStringLiteral("comma"), QStringLiteral("semicolon"), QStringLiteral("tab")});
            csvOptionSeen = true;
        } else if (option == QLatin1String("--encoding")) {
            request.encoding = choice({QStringLiteral("utf-8"), QStringLiteral("windows-1251")}) == 0 ? CsvEncoding::Utf8
                                                                                                      : CsvEncoding::Windows1251;
            csvOptionSeen = true;
        } else if (option == QLatin1String("--apply")) {
            request.apply = true;
        } else if (option == QLatin1String("-o") || option == QLatin1String("--output")) {
            request.output = value();
            optionSeen = true;
        } else if (option == QLatin1String("--variant")) {
            // The position is cast straight to the enumeration, here and for --price: the words
            // must stand in the order of the enumerators.
            request.variant = DivisionVariant(choice({QStringLiteral("husband"), QStringLiteral("wife")}));
            optionSeen = true;
        } else if (option == QLatin1String("--price")) {
            request.price = PriceBasis(choice({QStringLiteral("husband"), QStringLiteral("wife"), QStringLiteral("agreed")}));
            optionSeen = true;
        } else if (option == QLatin1String("--suite")) {
            // The position is used as the suite constant, so "word" and "writer" must keep to the
            // values of SuiteWord and SuiteWriter.
            request.suite = choice({QStringLiteral("word"), QStringLiteral("writer")});
            optionSeen = true;
        } else if (option.startsWith(u'-')) {
            throw UsageError(QStringLiteral("Unknown option \"%1\".").arg(option));
        } else {
            files << option;
        }
    }
    if (!modeSeen && (optionSeen || csvOptionSeen || request.apply))
        throw UsageError(QStringLiteral("-o, --variant, --price and --suite go with --claim or --export-division."));
    // Reached with bare words alone, such as two calculation files: a single one would have gone
    // to the window.
    if (!modeSeen)
        throw UsageError(QStringLiteral("Give one calculation file to open."));
    // Leaves before the checks below, which would refuse --encoding and ask for an output.
    // `optionSeen` covers -o, --variant, --price and --suite at once.
    if (request.importCsv) {
        if (files.size() != 1 || optionSeen || request.apply)
            throw UsageError(QStringLiteral("--import-csv takes the CSV file and the calculation, nothing else."));
        request.calculation = files.first();
        return request;
    }
    // The other modes took their calculation as a value, so a bare word left over belongs to
    // nothing.
    if (!files.isEmpty())
        throw UsageError(QStringLiteral("Unexpected argument \"%1\".").arg(files.first()));
    if (request.separator >= 0 && !request.exportCsv)
        throw UsageError(QStringLiteral("--separator goes with --export-csv or --import-csv."));
    if (request.encoding)
        throw UsageError(QStringLiteral("--encoding goes with --import-csv."));
    // Returns before an output is demanded, since the proposal goes to standard output. --variant
    // and --price are accepted: they choose the wishes and the valuation it works with.
    if (request.propose) {
        if (!request.output.isEmpty() || request.suite >= 0)
            throw UsageError(QStringLiteral("--propose writes no document: -o and --suite do not go with it."));
        return request;
    }
    if (request.apply)
        throw UsageError(QStringLiteral("--apply goes with --propose."));
    if ((request.report || request.exportCsv) && request.suite >= 0)
        throw UsageError(QStringLiteral("--report and --export-csv need no office suite: --suite does not go with them."));
    // From here on the mode is a claim, a division export, a report or a CSV export, and each of
    // these writes a file. An empty name given with -o is refused as well.
    if (request.output.isEmpty())
        throw UsageError(QStringLiteral("Name the file to write with -o OUT."));
    return request;
}

// Refuses an output that would destroy what the user has: the calculation itself under any
// name (the same path, a hard or a symbolic link to it), and anything but a regular file.
void RefuseOutput(const DocumentRequest &request)
{
    // An empty refusal means the output may be written. Thrown as a UsageError, a bad output name
    // ends with exit code 2, before the calculation is opened.
    if (const QString refusal = OutputRefusal(request.output, request.calculation); !refusal.isEmpty())
        throw UsageError(refusal);
}

// Makes the claim or the three division tables. `suite` must have passed SuiteFor, because any
// value other than SuiteWord is treated as Writer here. `translated` tells whether a language is
// active and so which captions the tables get.
void MakeDocument(const DocumentRequest &request, int suite, bool translated, QTextStream &err)
{
    TconDm dm;
    TBoard board(dm);
    // A document only reads the calculation: the file stays exactly as it is.
    if (!board.Open(request.calculation, TBoard::Access::ReadOnly))
        throw DolmiraError(Text("sMsgIncompatibleFileNamed").arg(request.calculation));
    // A relative name is resolved here against this program's working directory, so the office
    // code gets a full path.
    const DocumentTarget target{QFileInfo(request.output).absoluteFilePath()};
    board.Show(request.variant, request.price);
    if (request.claim) {
        const ClaimCase claim = ClaimCaseOf(board, dm.readCaseDetails(), Settings.Currency);
        // What the window would ask about is told, and the claim is made all the same.
        for (const QString &warning : ClaimWarnings(claim))
            err << "dolmira: " << warning << '\n';
        // Brings the warnings out before the office is called, so they are seen even when that
        // takes long or fails.
        err.flush();
        suite == SuiteWord ? CreateClaimInWord(claim, target) : CreateClaimInWriter(claim, target);
        return;
    }
    // The captions have to be on the section models before DivisionSectionsOf takes the sections
    // from the board.
    for (Grid grid : {Grid::First, Grid::Centre, Grid::Second})
        ApplyBoardCaptions(board.Section(grid), grid, translated);
    const QList<DivisionSection> sections = DivisionSectionsOf(board);
    suite == SuiteWord ? ExportDivisionToWord(sections, target) : ExportDivisionToWriter(sections, target);
}

// Writes the division report as PDF, without any office suite.
void MakeReport(const DocumentRequest &request)
{
    TconDm dm;
    TBoard board(dm);
    // A document only reads the calculation: the file stays exactly as it is.
    if (!board.Open(request.calculation, TBoard::Access::ReadOnly))
        throw DolmiraError(Text("sMsgIncompatibleFileNamed").arg(request.calculation));
    board.Show(request.variant, request.price);
    const DivisionReport report =
        DivisionReportOf(board, dm.readCaseDetails().value(CaseDetail::Court), Settings.Currency);
    SaveDivisionReportPdf(report, QFileInfo(request.output).absoluteFilePath(), request.calculation);
}

// Writes the calculation's items as CSV.
void ExportCsv(const DocumentRequest &request)
{
    TconDm dm;
    TBoard board(dm);
    if (!board.Open(request.calculation, TBoard::Access::ReadOnly))
        throw DolmiraError(Text("sMsgIncompatibleFileNamed").arg(request.calculation));
    // A separator from the command line, 1 to 3, wins over the setting; -1 means none was given.
    WriteDocumentFile(QFileInfo(request.output).absoluteFilePath(),
                      ItemsCsv(CsvItemsOf(dm, board.Items()),
                               CsvSeparatorFor(request.separator >= 0 ? request.separator : Settings.CsvSeparator)),
                      request.calculation);
}

// Adds the items of a CSV file when every line is right; else tells each faulty line.
int ImportCsv(const DocumentRequest &request, QTextStream &err)
{
    const QByteArray bytes = CsvFileBytes(request.csv);
    TconDm dm;
    TBoard board(dm);
    // Checked against the calculation opened for reading alone: a refused file leaves it
    // exactly as it is. It is opened for the change only when every line is right.
    if (!board.Open(request.calculation, TBoard::Access::ReadOnly))
        throw DolmiraError(Text("sMsgIncompatibleFileNamed").arg(request.calculation));
    // What the user did not choose stays unset, which leaves the separator and the encoding to be
    // found from the file's content.
    CsvChoice choice;
    if (request.separator >= 0)
        choice.separator = CsvSeparatorFor(request.separator);
    choice.encoding = request.encoding;
    const ItemImport import = ReadItemsCsv(bytes, ItemsToCompare(dm, board.Items()), choice);
    // The problems have been told line by line, so this returns 1 itself instead of throwing,
    // which would add one more message.
    if (!import.valid()) {
        for (const ImportProblem &problem : import.problems)
            err << "dolmira: " << QDir::toNativeSeparators(request.csv) << ": " << problem.text() << '\n';
        err.flush();
        return 1;
    }
    if (!board.Open(request.calculation, TBoard::Access::Edit))
        throw DolmiraError(Text("sMsgIncompatibleFileNamed").arg(request.calculation));
    // Opening for a change can succeed and still leave the calculation read-only, so this is asked
    // before anything is inserted.
    if (dm.readOnly())
        throw DolmiraError(Text("sMsgFileReadOnly").arg(QDir::toNativeSeparators(request.calculation)));
    // All items go in with one call, as one step of the kind Import.
    dm.insertProperties(ImportedItems(import), StepKind::Import);
    return 0;
}

// A number in plain C notation: a decimal point, no grouping, as short as it reads back exactly.
QString CNumber(double value)
{
    // The fixed format keeps exponents out: 1000000 is printed as "1000000", 1250.5 as "1250.5"
    // and 1200.0 as "1200". The locale has no influence, so scripts can read the numbers.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the length comes from the end pointer.
    return QString::fromLatin1(text, result.ptr - text);
}

// Prints the proposed division, item by item, and the payment before and after; with
// `apply`, writes it into the calculation first.
void Propose(const DocumentRequest &request, QTextStream &out)
{
    TconDm dm;
    TBoard board(dm);
    // Only --apply may change the file; without it the calculation is read and left as it is.
    if (!board.Open(request.calculation, request.apply ? TBoard::Access::Edit : TBoard::Access::ReadOnly))
        throw DolmiraError(Text("sMsgIncompatibleFileNamed").arg(request.calculation));
    if (request.apply && dm.readOnly())
        throw DolmiraError(Text("sMsgFileReadOnly").arg(QDir::toNativeSeparators(request.calculation)));
    board.Choose(request.variant, request.price);
    const DivisionProposal proposal = ProposeFor(board);
    // Written before anything is printed: when this throws, no proposal appears on standard output
    // as if it had been applied. The payment printed as "before" comes from the proposal, which
    // keeps the earlier difference.
    if (request.apply)
        ApplyProposal(dm, proposal);
    // Indexed by the placement's number, so the order must follow that enumeration: 0 unallocated,
    // 1 husband, 2 wife.
    static const char *const names[] = {"unallocated", "husband", "wife"};
    // `items` and `placements` run in parallel: the same index means the same item in both.
    for (size_t i = 0; i < proposal.items.size(); ++i) {
        QString description = proposal.items[i].description;
        // One item, one line: a tab or line break inside a description would split it.
        for (QChar &c : description)
            if (c.category() == QChar::Other_Control)
                c = u' ';
        // An item divided in shares stays so: "shares 1/2", the husband's share.
        const std::optional<Share> &split = proposal.items[i].split;
        out << description << '\t'
            << (split ? QStringLiteral("shares ") + ShareText(*split) : QString::fromLatin1(names[int(proposal.proposal.placements[i])]))
            << '\n';
    }
    out << "payment " << CNumber(proposal.paymentOf(proposal.currentDifference)) << " -> "
        << CNumber(proposal.paymentOf(proposal.proposal.difference)) << '\n';
    // As the window says it: whether no division pays less, or the payment none can go below.
    if (proposal.proposal.optimal)
        out << "optimal\n";
    else
        out << "not proven optimal: no payment below " << CNumber(proposal.paymentOf(proposal.proposal.bound)) << '\n';
    out.flush();
}

// Prints one text per line. A line break inside a text is written as a backslash and an "n", so a
// text of two lines still takes one line of output.
int PrintInterfaceTexts(QTextStream &out)
{
    const InterfaceTextRegistry &registry = InterfaceTextRegistry::instance();
    for (const QString &name : registry.names())
        out << name << '=' << registry.GetInterfaceText(name).replace(u'\n', QLatin1String("\\n")) << '\n';
    return 0;
}

int run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // Help and version are answered first, wherever they stand and whatever else is given, so
    // "--claim --help" prints the help and returns 0. Neither needs the settings.
    if (arguments.contains(QLatin1String(HelpOption))) {
        out << UsageText << HelpText;
        return 0;
    }
    if (arguments.contains(QLatin1String(VersionOption))) {
        out << "Dolmira " << BuildVersion() << '\n';
        return 0;
    }
    // False only when --print-interface-texts comes without any mode. Together with one, as in
    // "--print-interface-texts --claim case.dop", the arguments go to Parse, which refuses the
    // former as an unknown option.
    const bool document = !arguments.contains(QLatin1String(TextsOption)) || arguments.contains(QLatin1String(ClaimOption)) ||
                          arguments.contains(QLatin1String(ExportOption)) ||
                          arguments.contains(QLatin1String(ProposeOption)) ||
                          arguments.contains(QLatin1String(ReportOption)) ||
                          arguments.contains(QLatin1String(ExportCsvOption)) ||
                          arguments.contains(QLatin1String(ImportCsvOption));
    const auto usage = [&err](const UsageError &e) {
        err << "dolmira: " << e.message() << '\n' << UsageText;
        return 2;
    };
    DocumentRequest request;
    // Parsed before InitConfig, so a mistyped option is told without the configuration being
    // touched.
    if (document) {
        try {
            request = Parse(arguments);
        } catch (const UsageError &e) {
            return usage(e);
        }
    }
    InitConfig();
    LoadIniSettings();
    TLocalizer localizer;
    // Declared after the localizer, so it runs before the localizer is destroyed, on a return as
    // well as on an exception. As it stands outside the try block, the handlers below still run
    // with the language active.
    const auto deactivate = qScopeGuard([&localizer] { localizer.SetActive(false); });
    try {
        if (!document) {
            // Here the language is the very thing asked for, so a failure is not passed over as it
            // is for a document: it goes up to Reported and ends with exit code 1.
            ApplyLanguageSetting(localizer);
            return PrintInterfaceTexts(out);
        }
        // A document does not need the interface language: without its file the document
        // is made with the built-in texts, as the window keeps its language, and the user
        // is told. It comes first, so that a refusal speaks the language too.
        try {
            ApplyLanguageSetting(localizer);
        } catch (const DolmiraError &e) {
            err << "dolmira: " << e.message() << '\n';
        }
        if (request.propose) {
            Propose(request, out);
            return 0;
        }
        if (request.report) {
            RefuseOutput(request);
            MakeReport(request);
            return 0;
        }
        if (request.exportCsv) {
            RefuseOutput(request);
            ExportCsv(request);
            return 0;
        }
        if (request.importCsv)
            return ImportCsv(request, err);
        // Needs the loaded settings, as it may fall back on OfficeSuite. A suite that cannot write
        // such a file is refused here, before any office is called.
        const int suite = SuiteFor(request.output, request.suite);
        RefuseOutput(request);
        MakeDocument(request, suite, localizer.activeIndex() >= 0, err);
        // Only mistakes in the arguments are caught next; any other DolmiraError, such as a
        // calculation that does not open, leaves run and is told by Reported.
        return 0;
    } catch (const UsageError &e) {
        return usage(e);
    } catch (const SilentAbort &) {
        err << "dolmira: the declension library cannot be loaded.\n";
        return 1;
    }
}

} // namespace

// No arguments, or one file, mean the window. Everything else is taken, unknown options included,
// so that Parse can refuse them by name.
bool Handles(const QStringList &arguments) { return !WindowArguments(arguments); }

bool Paints(const QStringList &arguments) { return arguments.contains(QLatin1String(ReportOption)); }

int SuiteFor(const QString &output, int suite)
{
    // Lower case, so "OUT.DOCX" counts as a Word document.
    const QString suffix = QFileInfo(output).suffix().toLower();
    if (suite < 0) {
        if (suffix == QLatin1String("docx"))
            suite = SuiteWord;
        else if (WriterStores(output))
            suite = SuiteWriter;
        else
            suite = Settings.OfficeSuite;
    }
    // Checked for a chosen suite and for the setting alike, since the number in the settings may
    // be neither of the two.
    if (suite != SuiteWord && suite != SuiteWriter)
        throw UsageError(QStringLiteral("The OfficeSuite setting (%1) names no office suite; choose one with --suite.").arg(suite));
    // The extension is checked even when the suite was named: "--suite word -o claim.odt" is
    // refused. A name such as "claim.docx" without --suite has chosen Word above and passes.
    if (suite == SuiteWord && suffix != QLatin1String("docx"))
        throw UsageError(QStringLiteral("Word documents are written as .docx: \"%1\".").arg(output));
    if (suite == SuiteWriter && !WriterStores(output))
        throw UsageError(QStringLiteral("Writer stores .odt, .doc or .pdf: \"%1\".").arg(output));
    return suite;
}

int Reported(QTextStream &err, const std::function<int()> &work)
{
    try {
        return work();
    } catch (const DolmiraError &e) {
        // The message is meant for the user and told as it stands; the handlers below mark what
        // they catch as unexpected.
        err << "dolmira: " << e.message() << '\n';
    } catch (const std::exception &e) {
        err << "dolmira: unexpected error: " << QString::fromLocal8Bit(e.what()) << '\n';
    } catch (...) {
        err << "dolmira: unexpected error.\n";
    }
    err.flush();
    return 1;
}

int Run(const QStringList &arguments)
{
    // Both streams live until the work has ended, and their destructors write out what is still
    // buffered, so the paths that return without a flush lose nothing.
    QTextStream out(stdout), err(stderr);
    return Reported(err, [&] { return run(arguments, out, err); });
}

} // namespace CommandLine
