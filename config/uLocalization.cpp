/*
 * Keeps the program's interface texts and lays a translation over them. The texts are compiled in
 * as a table. A lookup through the registry first finds the name in that table, then prefers the
 * text of the current translation and falls back on the built-in one. The localizer holds the
 * languages read from one file and hands the chosen one to the registry, which takes its own copy
 * and then tells its listeners to refresh. The expected order is to register the texts, load a
 * language file, then set a locale. Until the texts are registered the registry answers with empty
 * texts, while Text() reads the table directly.
 */
#include "config/uLocalization.h"

#include "config/uConfig.h"
#include "config/uErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace {

// One row of the table. Both pointers lead to string literals, which last as long as the program,
// so lookups can hand out pointers to rows without any question of ownership.
struct BuiltInText {
    // Has to be plain ASCII: the comparison below lowers ASCII letters and nothing else, and
    // names() decodes it as Latin-1.
    const char *name;
    // UTF-8 bytes, decoded anew at each lookup. Marks such as %1 stay in the text as they are;
    // filling them in is left to whoever asked for the text.
    const char *text;
};

// All interface texts with their built-in texts (some English, some Russian: they are
// shown exactly like this whenever no translation replaces them).
constexpr BuiltInText builtInTexts[] = {
    {"sAppName", "Dolmira"},
    {"sLblUnallocated", "Unallocated properties"},
    {"sTvFirstPropertyDescription", "Name"},
    {"sTvFirstPropertyPrice", "Cost"},
    {"sTvPropertyDescription", "Name"},
    {"sTvPropertyPrice", "Cost"},
    {"sTvSecondPropertyDescription", "Name"},
    {"sTvSecondPropertyPrice", "Cost"},
    {"sMiFile", "File"},
    {"sMiProperty", "Property"},
    {"sMiPropertyList", "List of property"},
    {"sMiService", "Service"},
    {"sMiDocuments", "Documents"},
    {"sMiCreateClaim", "Create claim"},
    {"sMiSettings", "Settings"},
    {"sMiAbout", "About"},
    {"sMiCreateCalc", "Create calculation"},
    {"sMiOpenCalc", "Open calculation"},
    {"sMiSaveCalcAs", "Save calculation as..."},
    {"sMiExportCalc", "Export calculation"},
    {"sMiClose", "Close calculation"},
    {"sMiExit", "Exit"},
    {"sRgDesire", "Варианты раздела имущества"},
    {"sRgDesireFirstPart", "вариант раздела, который хочет супруг"},
    {"sRgDesireSecondPart", "вариант раздела, который хочет супруга"},
    {"sRgPrice", "Показать стоимость имущества"},
    {"sRgPriceFirstPart", "которую предлагает супруг"},
    {"sRgPriceSecondPart", "которую предлагает супруга"},
    {"sRgPriceExpert", "по согласованной цене"},
    {"sPropertyCount", "Количество имущества (шт):"},
    {"sPropertyPrice", "Стоимость имущества"},
    {"sLblSurchargeFirstPart", "Сумма, которую должен доплатить супруг супруге при текущем варианте раздела"},
    {"sLblSurchargeSecondPart", "Сумма, которую должна доплатить супруга супругу при текущем варианте раздела"},
    {"sLblFirstPart", "Husbund:"},
    {"sLblSecondPart", "Wife:"},
    {"sCaptionSettings", "Settings"},
    {"sLblLanguage", "Interface language"},
    {"sLblCurrency", "Currency"},
    {"sBtnCancel", "Cancel"},
    {"sCaptionPropertyList", "PropertyList"},
    {"sLblFirstAddress", "Address:"},
    {"sLblSecondAddress", "Address:"},
    {"sBtnAdd", "Add"},
    {"sBtnEdit", "Edit"},
    {"sBtnDelete", "Delete"},
    {"sBtnExportToWord", "Export"},
    {"sTvPropertyToByFirstPart", "ToByFirstPart"},
    {"sTvPropertyToBySecondPart", "ToBySecondPart"},
    {"sTvPropertyPriceByFirstPart", "PriceByFirstPart"},
    {"sTvPropertyPriceBySecondPart", "PriceBySecondPart"},
    {"sTvPropertyPriceByExpert", "PriceByExpert"},
    {"sLblName", "Name"},
    {"sLblPriceing", "Стоимость, в которую оценили супруг и супруга это имущество"},
    {"sLblPriceByFirstPart", "Супруг:"},
    {"sLblPriceBySecondPart", "Супруга:"},
    {"sLblPriceByExpert", "Согласованная стоимость супругами:"},
    {"sLblDistribution", "Этот предмет желает оставить себе или передать другому супругу:"},
    {"sLblToByFirstPart", "Супруг хочет передать:"},
    {"sLblToBySecondPart", "Супруга хочет передать:"},
    {"sCompanyName", "Orvatek"},
    // The program's own texts, after the sixty of every language file.
    {"sMiCaseDetails", "Case details..."},
    {"sCaptionCaseDetails", "Case details"},
    {"sTabCourt", "Court"},
    {"sTabMarriage", "Marriage"},
    {"sTabRepresentative", "Representative"},
    {"sLblCourt", "Court:"},
    {"sLblCourtAddress", "Court address:"},
    {"sCourtHintPeace", "The claim value is 50 000 roubles or less: the case goes to a justice of the peace (Code of Civil Procedure, art. 23)."},
    {"sLblBirthDate", "Date of birth:"},
    {"sLblBirthPlace", "Place of birth:"},
    {"sLblIdentifier", "Identifier (passport, SNILS, INN):"},
    {"sLblPhone", "Phone:"},
    {"sLblEmail", "E-mail:"},
    {"sLblInstrumental", "Name in the instrumental case:"},
    {"sInstrumentalUndeclined", "The declension library cannot read the letters of this name: it is shown as written. Correct it if needed."},
    {"sInstrumentalNoLibrary", "The declension library cannot be loaded: the name is shown as written. Correct it if needed."},
    {"sLblMarriageDate", "Date of marriage:"},
    {"sLblMarriageRegistry", "Registered by:"},
    {"sLblMarriageRecord", "Act record No.:"},
    {"sLblDivorceDate", "Date of divorce:"},
    {"sLblDivorceBy", "Divorced by (registry or court):"},
    {"sLblDivorceCertificate", "Divorce certificate:"},
    {"sLblSeparationDate", "Living apart since:"},
    {"sLblRepresentative", "Representative:"},
    {"sLblRepresentativeAddress", "Address:"},
    {"sLblRepresentativeAuthority", "Authority (power of attorney, order):"},
    {"sGbClaimFigures", "The claim for the division shown"},
    {"sLblClaimValue", "Claim value:"},
    {"sLblClaimValueTyped", "Claim value typed instead:"},
    {"sClaimValueComputed", "computed from the division"},
    {"sLblStateDuty", "State duty:"},
    {"sDutyNotRubles", "not computed: the currency is not roubles"},
    {"sLblCompensation", "Compensation:"},
    {"sDateNotSet", "not set"},
    {"sClaimWarnings", "Before the claim is made:"},
    {"sClaimGoOn", "Make the claim all the same?"},
    // Messages, titles and fixed lists: the built-in texts are those the program always showed.
    {"sCalcFilter", "Расчет раздела имущества|*.dop"},
    {"sCaptionCreateCalc", "Создать новый расчет"},
    {"sCaptionSaveCalcAs", "Сохранить расчет как..."},
    {"sReadOnlyMark", " [только чтение]"},
    {"sReadOnlyNotice", "Только чтение: файл или его папка недоступны для записи"},
    {"sReadOnlyHint", "Изменения выключены: файл расчета или его папка недоступны для записи. «Сохранить как» создаст копию, которую можно изменять."},
    {"sFolderHint", "Двойной щелчок открывает папку с текущим расчетом"},
    {"sMiOpenCalcFolder", "Открыть папку с текущим расчетом"},
    {"sWishNone", "не распределено"},
    {"sWishFirstPart", "супругу"},
    {"sWishSecondPart", "супруге"},
    {"sWishColumnFirstPart", "Супруг"},
    {"sWishColumnSecondPart", "Супруга"},
    {"sHintExportToWord", "Экспорт в MS Word"},
    {"sRgOfficeSuite", "Офис"},
    {"sBtnOpenFolder", "Открыть папку"},
    {"sInvalidValue", "недопустимое значение"},
    {"sInvalidValueHint", "В файле записано не число или число больше 9 999 999 999 999,99. Значение не учитывается в суммах; введите стоимость заново."},
    {"sInvalidLeftOut", " (не учтено недопустимых значений: %1)"},
    {"sMsgIncompatibleFile", "Несовместимый файл"},
    {"sMsgIncompatibleFileNamed", "Несовместимый файл: «%1»."},
    {"sMsgFileExists", "Файл с таким именем уже существует."},
    {"sMsgSaveFailed", "При сохранении файла произошла ошибка"},
    {"sMsgFileDoesNotExist", "File does not exist."},
    {"sMsgFileNotFound", "Файл «%1» не найден."},
    {"sMsgFileGone", "Файл «%1» больше не существует: он удален или перемещен. Изменение не сохранено. Расчет еще открыт: «Сохранить как» сохранит его в новый файл."},
    {"sMsgFileBusy", "Файл «%1» занят другой программой."},
    {"sMsgFileReadOnly", "Файл «%1» доступен только для чтения: изменение не сохранено."},
    {"sMsgCannotOpenFile", "Не удалось открыть файл «%1»."},
    {"sMsgCannotCreateFile", "Не удалось создать файл «%1»."},
    {"sMsgFileIoError", "Ошибка чтения или записи файла «%1»."},
    {"sMsgDiskFull", "Не хватает места на диске для файла «%1»."},
    {"sMsgFileTimedOut", "Работа с файлом «%1» остановлена: она длилась дольше %2 с. Вероятно, файл не является файлом расчета."},
    {"sMsgNotCalcFile", "Файл «%1» не является файлом расчета."},
    {"sMsgWriteFailed", "Не удалось записать изменение в файл «%1»."},
    {"sMsgCreateCalcFailed", "Не удалось создать файл расчета «%1»."},
    {"sMsgCopyFailed", "Не удалось сохранить копию расчета в файл «%1»."},
    {"sMsgFileOpenElsewhere", "Файл «%1» открыт: копия не может заменить его."},
    {"sMsgFolderNotFound", "Папка «%1» не найдена."},
    {"sMsgNoFolderViewer", "Не удалось открыть папку «%1»: не найдена программа, которая ее показывает."},
    {"sMsgDeleteItem", "Удалить запись «%1»?"},
    {"sMsgNegativeValue", "Стоимость «%1» отрицательная. Сохранить ее?"},
    {"sMsgNotANumber", "'%1' is not a valid number"},
    {"sMsgNumberTooLarge", "'%1' is too large: a value must not exceed 9,999,999,999,999.99"},
    {"sMsgUnknownError", "Unknown error"},
    {"sMsgNotConnected", "Error! Not connected!"},
    {"sMsgTemplateMissing", "Шаблон иска не найден: «%1»."},
    {"sMsgFolderNotCreated", "The folder \"%1\" cannot be created."},
    {"sMsgDocumentNotShown", "The document was saved as \"%1\", but no application was found to open it. Open it by hand."},
    {"sMsgLanguageFileMissing", "The language file «%1» was not found; the built-in texts are shown."},
    {"sMsgSettingsNotWritten", "Unable to write to %1"},
    {"sMsgOfficeStopped", "LibreOffice stopped while the document was being made.\n(%1)"},
    {"sMsgOfficeNotInstalled", "LibreOffice is not installed (%1 not found)"},
    {"sMsgOfficeNotStarted", "LibreOffice cannot be started (%1)"},
    {"sMsgOfficeNoAnswer", "LibreOffice did not answer within %1 seconds"},
    {"sMsgOfficeUnreachable", "LibreOffice cannot be reached: %1"},
    {"sWarnNoClaimant", "Не указано имя истца."},
    {"sWarnNoDefendant", "Не указано имя ответчика."},
    {"sWarnUnallocated", "Не распределено имущество, которое не войдёт в требования о разделе: %1."},
    {"sWarnUnpriced", "Не указана стоимость имущества: %1."},
    {"sWarnMissingDetails", "Не заполнены обязательные сведения: %1."},
    {"sDetailClaimantBirthDate", "дата рождения истца"},
    {"sDetailClaimantBirthPlace", "место рождения истца"},
    {"sDetailClaimantIdentifier", "идентификатор истца"},
    {"sDetailClaimantAddress", "адрес истца"},
    {"sDetailCourt", "суд"},
    {"sWarnNotRubles", "Валюта расчёта «%1» — не рубли: государственная пошлина не рассчитана."},
    {"sMsgClaimValuePositive", "Цена иска должна быть больше нуля: «%1»."},
    {"sMoreItems", "и ещё %1"},
    {"sLblAmounts", "Amounts:"},
    {"sAmountsAsEntered", "as entered"},
    {"sAmountsGrouped", "grouped, to kopecks"},
    {"sMiRecent", "Recent calculations"},
    {"sRecentNone", "(none)"},
    {"sRecentRemoved", "No longer there, removed from the list: %1"},
    {"sMsgRecentMissing", "The calculation «%1» is no longer there; it was removed from the list."},
    {"sWelcome", "No calculation is open."},
    {"sWelcomeCreate", "Create a calculation"},
    {"sWelcomeOpen", "Open a calculation"},
    {"sWelcomeRecent", "Or open a recent one:"},
    {"sMsgCannotWrite", "Cannot write «%1»: %2"},
    {"sWhyPermission", "permission denied"},
    {"sWhyNoSpace", "no space left on device"},
    {"sWhyNoFolder", "the folder does not exist"},
    {"sWhyReadOnlyFs", "the file system is read-only"},
    {"sWhyFolder", "it is a folder"},
    {"sWhySymlink", "it is a symbolic link"},
    {"sWhyNotRegular", "it is not a regular file"},
    {"sWhyNotStored", "the document could not be stored"},
    {"sMsgOutputIsCalculation", "«%1» is the calculation «%2»: the document would replace it. Name another file."},
    {"sMsgItemGone", "The item is no longer in the calculation."},
    {"sMsgPartiesGone", "The parties' row is no longer in the calculation."},
    {"sMsgStepChanged", "The calculation was changed by another program since this step, so it cannot be replayed. The step was removed from the history; nothing was changed."},
    {"sMiEdit", "Edit"},
    {"sMiUndo", "Undo %1"},
    {"sMiRedo", "Redo %1"},
    {"sMiUndoNone", "Undo"},
    {"sMiRedoNone", "Redo"},
    {"sStepMove", "move of «%1»"},
    {"sStepAdd", "addition of «%1»"},
    {"sStepEdit", "edit of «%1»"},
    {"sStepDelete", "deletion of «%1»"},
    {"sStepParties", "change of the parties"},
    {"sStepCaseDetails", "change of the case details"},
    {"sStepProposal", "proposed division"},
    {"sStepImport", "import"},
    {"sMiProposeDivision", "Propose a division..."},
    {"sCaptionProposal", "Proposed division"},
    {"sProposalItem", "Item"},
    {"sProposalFrom", "Now"},
    {"sProposalTo", "Proposed"},
    {"sProposalNoChange", "The proposal changes no item: the division shown already has the smallest payment."},
    {"sProposalBefore", "Equalising payment now: %1"},
    {"sProposalAfter", "With the proposal: %1"},
    {"sProposalPaidBy", "%1, paid by %2 to %3"},
    {"sProposalOptimal", "No division gives a smaller payment."},
    {"sProposalNotProven", "The best division found in the time given; no division can give a payment below %1."},
    {"sProposalNotPlaced", "Not placed, having no value (their wishes are kept): %1"},
    {"sBtnApply", "Apply"},
    {"sMiDivisionReport", "Division report..."},
    {"sReportTitle", "Division of the spouses' joint property"},
    {"sReportMade", "Made on %1"},
    {"sReportHusband", "Husband: %1"},
    {"sReportWife", "Wife: %1"},
    {"sReportAddress", "address: %1"},
    {"sReportCourt", "Court: %1"},
    {"sReportVariantHusband", "Division: as the husband wishes"},
    {"sReportVariantWife", "Division: as the wife wishes"},
    {"sReportBasisHusband", "Valuation: the husband's"},
    {"sReportBasisWife", "Valuation: the wife's"},
    {"sReportBasisAgreed", "Valuation: the agreed one"},
    {"sReportToHusband", "To the husband, %1"},
    {"sReportToWife", "To the wife, %1"},
    {"sReportColNo", "No."},
    {"sReportColItem", "Item"},
    {"sReportColByHusband", "Husband's valuation"},
    {"sReportColByWife", "Wife's valuation"},
    {"sReportColAgreed", "Agreed valuation"},
    {"sReportColHusbandWish", "His wish"},
    {"sReportColWifeWish", "Her wish"},
    {"sReportNoValue", "no value"},
    {"sReportEmpty", "No items."},
    {"sReportTotals", "Items: %1; sum: %2"},
    {"sReportPayment", "Equalising payment: %1"},
    {"sReportChart", "Sums of the sections"},
    {"sReportPage", "Page %1 of %2"},
    {"sReportSavePdf", "Save as PDF..."},
    {"sCaptionSaveReport", "Save the division report"},
    {"sPdfFilter", "PDF documents (*.pdf)|*.pdf"},
    {"sCsvDescription", "Description"},
    {"sCsvByHusband", "Husband's valuation"},
    {"sCsvByWife", "Wife's valuation"},
    {"sCsvAgreed", "Agreed valuation"},
    {"sCsvHusbandWish", "Husband's wish"},
    {"sCsvWifeWish", "Wife's wish"},
    {"sCsvUnclosedQuote", "a quoted field is not closed"},
    {"sCsvNoColumn", "the column is missing"},
    {"sCsvNoDescription", "the description is empty"},
    {"sCsvNotAnAmount", "not an amount: «%1»"},
    {"sCsvNotAWish", "not a wish: «%1»"},
    {"sCsvNoItems", "The file holds no items."},
    {"sCsvProblem", "line %1, column «%2»: %3"},
    {"sCsvProblemLine", "line %1: %2"},
    {"sBtnExportCsv", "Export to CSV..."},
    {"sBtnImportCsv", "Import from CSV..."},
    {"sCsvFilter", "CSV files (*.csv)|*.csv"},
    {"sCaptionExportCsv", "Export the items to CSV"},
    {"sCaptionImportCsv", "Import items"},
    {"sCsvColLine", "Line"},
    {"sCsvColState", "Check"},
    {"sCsvOk", "ready"},
    {"sCsvDuplicate", "already in the calculation or above"},
    {"sCsvReady", "Items to be added: %1."},
    {"sCsvFaulty", "Faulty lines: %1. Nothing is added until they are corrected."},
    {"sCsvDuplicates", "Rows like items already there: %1."},
    {"sBtnImport", "Import"},
    {"sLblCsvSeparator", "CSV separator:"},
    {"sCsvSepLocale", "by the locale"},
    {"sCsvSepComma", "comma"},
    {"sCsvSepSemicolon", "semicolon"},
    {"sCsvSepTab", "tab"},
    {"sMsgReplaceFile", "«%1» already exists. Replace it?"},
    {"sPartyHusband", "husband"},
    {"sPartyWife", "wife"},
    {"sCsvAmbiguous", "cannot tell whether «%1» is grouped or has decimals: write it without grouping"},
    {"sOpenFilter", "DOP files (*.dop)|*.dop"},
    {"sCsvFieldCount", "%1 fields, but the header has %2"},
    {"sCsvFieldCountFirst", "%1 fields, but line %2 has %3"},
    {"sCsvTooManyColumns", "%1 fields, but a file without a header has at most %2 columns"},
    {"sCsvManyFields", "more than %1 fields"},
    {"sCsvLongDescription", "the description is longer than %1 characters"},
    {"sCsvLongField", "longer than %1 characters"},
    {"sCsvControl", "holds a control character (%1)"},
    {"sCsvBadBytes", "holds bytes that cannot be read as %1"},
    {"sCsvSeparatorUnclear", "Cannot tell whether the separator is %1 or %2: every line splits alike either way. Choose the separator."},
    {"sCsvMarkSays", "The file begins with the byte-order mark of %1: choose that encoding, or let the file decide."},
    {"sCsvTooManyLines", "The file holds more than %1 lines with items, the most one import takes."},
    {"sCsvTooLarge", "The file is larger than %1 MB, the most one import reads."},
    {"sLblCsvImportSeparator", "Separator:"},
    {"sLblCsvEncoding", "Encoding:"},
    {"sCsvFromFile", "from the file (%1)"},
    {"sCsvColumnTwice", "the column is named more than once"},
    {"sMsgPadegBadCase", "Недопустимое значение падежа"},
    {"sMsgPadegBadGender", "Недопустимое значение рода"},
    {"sMsgPadegBuffer", "Размер буфера недостаточен для размещения результата преобразования ФИО"},
    {"sMsgPadegUnknownCode", "Неизвестный код ошибки: %1"},
    {"sMsgPadegNoFunction", "Функция 'GetFIOPadegFSAS' в библиотеке PADEG.DLL не найдена"},
    {"sAlsoInListWifeUnset", "Also in the list of «%1»: the wife's wish for this item is not set."},
    {"sAlsoInListHusbandUnset", "Also in the list of «%1»: the husband's wish for this item is not set."},
    {"sAlsoInListCount", " (%1 of them also in a spouse's list)"},
    {"sLblFind", "&Find:"},
    {"sBtnFindNext", "Next"},
    {"sMiFind", "Find..."},
    {"sMiDeleteItem", "Delete item"},
    {"sMsgProposalStale", "The calculation was changed by another program after the division was proposed, so the proposal was not applied; nothing was written."},
    {"sBtnProposeAgain", "Propose again"},
    {"sMsgPathIsFolder", "«%1» — это папка, а не файл расчёта."},
    {"sMsgHotJournal", "В файле «%1» осталось прерванное изменение (журнал «%2» рядом с ним). Его нужно откатить, прежде чем читать расчёт, а для этого нужно право записи в файл и его папку: откройте расчёт в Dolmira от имени пользователя, которому они доступны для записи, или скопируйте файл вместе с «%2» в папку, доступную для записи, и откройте копию."},
    {"sReportWishMissing", "not set"},
    {"sWarnJusticeOfThePeace", "Цена иска не превышает 50 000 руб.: дело подсудно мировому судье (пункт 3 части 1 статьи 23 ГПК РФ)."},
    {"sWarnValueByShare", "Цена иска взята как доля истца (%1); стоимость имущества, которое истец просит передать ему, — %2, и пошлина с неё больше: суд может оставить иск без движения."},
    {"sWarnLimitationExpired", "Срок исковой давности истёк %1 (три года со дня, когда истец узнал о нарушении своего права): в иске оставлено место, чтобы изложить обстоятельства."},
    {"sWarnLimitationUnknown", "Брак расторгнут более трёх лет назад, а день, когда истец узнал о нарушении своего права, не указан: в иске оставлено место для этой даты."},
    {"sLblViolationDate", "The claimant learned of the violation on:"},
    {"sLblClaimValueBasis", "Basis of the claim value:"},
    {"sBasisShare", "the claimant's share of both sections"},
    {"sBasisClaimed", "the property the claimant asks for"},
    {"sLblBothReadings", "Share / property claimed:"},
    {"sBothReadings", "%1 (duty %2) / %3 (duty %4)"},
    {"sLblGenitive", "Name in the genitive case:"},
    {"sLblDative", "Name in the dative case:"},
    {"sProposalValue", "Value"},
    {"sWelcomeSample", "Try a sample case"},
    {"sSampleFileName", "Sample case"},
    {"sWhyIncomplete", "the document was stored incomplete"},
    {"sMsgStoreTimedOut", "LibreOffice did not finish storing the document within %1 seconds"},
    {"sMsgTemplateUnusable", "The document \"%1\" cannot be used: %2"},
    {"sWhyTplMissing", "the file does not exist"},
    {"sWhyTplBinaryWord", "it is a binary Word 97-2003 file, which is not supported; open it in a word processor and save it as a Word document (.docx)"},
    {"sWhyTplNotWord", "it is not a Word document (.docx, .dotx)"},
    {"sWhyTplNotZip", "the file is damaged (not a readable ZIP package)"},
    {"sWhyTplTooManyParts", "the file has too many parts (more than %1)"},
    {"sWhyTplDamaged", "the file is damaged"},
    {"sWhyTplUnsafeName", "the file is unsafe (part name \"%1\" is not a path inside the package)"},
    {"sWhyTplUnsafeLink", "the file is unsafe (part %1 is a symbolic link or a device, not a file)"},
    {"sWhyTplTwice", "the file is damaged (part %1 appears twice)"},
    {"sWhyTplRatio", "the file is unsafe (part %1 unpacks to more than %2 times its packed size)"},
    {"sWhyTplTooLarge", "the file is too large (its parts unpack to more than %1 MB)"},
    {"sWhyTplUnreadable", "the file is damaged (part %1 cannot be read)"},
    {"sWhyTplNoTypes", "it is not a Word document (the package has no content types)"},
    {"sWhyTplNoRelations", "it is not a Word document (the package has no relationships)"},
    {"sWhyTplBadText", "the file is damaged (part %1 is not valid XML text)"},
    {"sWhyTplBadXml", "the file is damaged (part %1 is not well-formed XML)"},
    {"sWhyTplDocType", "the file is unsafe (part %1 declares a document type)"},
    {"sWhyTplNoMain", "it is not a Word document (it has no main document part)"},
    {"sWhyTplXmlError", "the file is damaged (%1 at byte %2 of the document)"},
    {"sWhyTplNoBody", "it is not a Word document (the main part has no body)"},
    {"sWhyTplTooDeep", "the file is damaged (the document nests more than %1 levels deep)"},
    {"sMsgWriterNoWindows", "LibreOffice cannot show windows here: it is installed without them, or there is no display."},
    {"sMsgDocumentOpened", "The document was saved as \"%1\" and opened with the default application."},
    {"sMsgOfficeTimeLimit", "LibreOffice did not finish the document within %1 minutes. The document is closed."},
    {"sDocNameClaim", "Statement of claim"},
    {"sDocNameDivision", "Division"},
    {"sDocNamePropertyList", "Property list"},
    {"sDocNameReport", "Division report"},
    {"sTvPropertyKind", "Kind"},
    {"sTvPropertyIdentifier", "Identifier"},
    {"sTvPropertyAcquired", "Acquired"},
    {"sTvPropertyTitleDocument", "Title document"},
    {"sTvPropertyCreditor", "Creditor"},
    {"sTvPropertyNotes", "Notes"},
    {"sTvPropertyOwnBecause", "Own because"},
    {"sTotalsDebtsAndNet", "; debts: %1; net value: %2"},
    {"sLblKind", "Kind:"},
    {"sKindJoint", "joint property"},
    {"sKindDebt", "common debt"},
    {"sKindFirstPartOwn", "husband's own property"},
    {"sKindSecondPartOwn", "wife's own property"},
    {"sLblAcquired", "Date acquired:"},
    {"sLblTitleDocument", "Title document:"},
    {"sLblCreditor", "Creditor:"},
    {"sLblNotes", "Notes:"},
    {"sLblOwnBecause", "Own because:"},
    {"sMsgBadDate", "Not a date: «%1». Type it as dd.mm.yyyy."},
    {"sLblOwnProperty", "Each spouse's own property (not divided):"},
    {"sBtnOwnToJoint", "Return to joint property"},
    {"sLblItemIdentifier", "Identifier:"},
    {"sHintItemIdentifier", "cadastral number, VIN and plate, account or contract number"},
    {"sHintAcquired", "dd.mm.yyyy; for a debt, the contract's date"},
    {"sMsgNotAShare", "«%1» is no share: type a fraction such as 2/3, or a percentage such as 60%."},
    {"sMsgSharesNotWhole", "The shares %1 and %2 do not add up to one."},
    {"sLblFirstPartShare", "Husband's share:"},
    {"sLblSecondPartShare", "Wife's share:"},
    {"sLblShareReason", "Why the shares are not equal:"},
    {"sLblSharesShown", "The shares give:"},
    {"sSharesShown", "husband %1, worth %2; wife %3, worth %4"},
    {"sTotalsShare", "Share %1 of the net value"},
    {"sStepSplit", "division of «%1» in shares"},
    {"sStepWhole", "return of «%1» whole"},
    {"sMiDivideInShares", "Divide in shares…"},
    {"sMiWholeAgain", "Give back whole"},
    {"sDivideInSharesPrompt", "The husband's share of ownership of «%1» (the wife's is the rest):"},
    {"sMsgSplitNoMove", "«%1» is divided in shares of ownership: give it back whole before moving it."},
    {"sShareOfItem", "%1 (share %2)"},
    {"sMsgSplitOnlyJoint", "Only joint property can be divided in shares of ownership."},
    {"sReportShares", "The spouses' shares: %1 %2, worth %3; %4 %5, worth %6"},
    {"sCsvOwnershipShare", "Husband's share of ownership"},
    {"sTvPropertyOwnershipShare", "Husband's share of ownership"},
    {"sCsvKind", "Kind"},
    {"sCsvIdentifier", "Identifier"},
    {"sCsvAcquired", "Acquired"},
    {"sCsvTitleDocument", "Title document"},
    {"sCsvCreditor", "Creditor"},
    {"sCsvNotes", "Notes"},
    {"sCsvOwnBecause", "Own because"},
    {"sCsvKindJoint", "joint"},
    {"sCsvKindDebt", "debt"},
    {"sCsvKindFirstPartOwn", "husband's own"},
    {"sCsvKindSecondPartOwn", "wife's own"},
    {"sCsvNotAKind", "not a kind: «%1»"},
    {"sCsvNotADate", "not a date: «%1»; write dd.mm.yyyy or yyyy-mm-dd"},
    {"sCsvDebtNegative", "a debt's sum owed is written as a positive amount: «%1»"},
    {"sReportDebts", "Common debts (the sums owed)"},
    {"sReportTotalsDebts", "Items: %1; property: %2; common debts: %3; net value: %4"},
    {"sReportOwnProperty", "Each spouse's own property (not divided)"},
    {"sReportColOwner", "Whose"},
    {"sExportTotal", "Total"},
    {"sExportProperty", "Total property"},
    {"sExportDebts", "Total common debts"},
    {"sExportNet", "Net value (the property less the debts)"},
    {"sExportColParticulars", "Particulars"},
    {"sLblOwnOnBoard", "Each spouse's own property, not divided (%1)"},
    {"sMsgBoardChanged", "The calculation was changed by another program while it was open, so the document was not made. The lists are read again: make the document once more."},
    {"sMsgPrintUnavailable", "The print preview cannot be opened: %1"},
    {"sBtnOk", "OK"},
    {"sReportContractDate", "Contract date"},
    {"sHintItemIdentifierShort", "cadastral no., VIN, contract no."},
    {"sHintAcquiredShort", "dd.mm.yyyy"},
    {"sBothReadingsNoDuty", "%1 / %2"},
};

// A character of a name as a UTF-16 unit, whichever way the name is held.
constexpr char16_t unit(char c) { return char16_t(uchar(c)); }
// With the overload for char, this lets one compareName serve both the std::string_view used while
// compiling and the QStringView used for lookups at run time.
constexpr char16_t unit(QChar c) { return c.unicode(); }

// Compares a name with a table's name without regard to the letter case of their ASCII letters
// (the names are ASCII): below zero, zero or above.
template <typename Chars>
constexpr int compareName(const Chars &name, const char *tableName)
{
    // Declared outside the loop because the last line needs to know where the common part ended.
    qsizetype i = 0;
    // The name carries its length, while the table's name ends at its NUL. Testing both keeps
    // either side from being read past its end.
    for (; i < qsizetype(name.size()) && tableName[i]; ++i) {
        // Both sides are lowered, so "SBTNADD" equals "sBtnAdd". A character outside ASCII keeps
        // its value of 0x80 or more and therefore differs from whatever an ASCII table name has at
        // that place.
        const char16_t a = LowerAscii(unit(name[i])), b = LowerAscii(unit(tableName[i]));
        // The first difference decides: "sBtnAdd" against "sBtnApply" agree up to index 4, then
        // "d" is below "p", which gives -1.
        if (a != b)
            return a < b ? -1 : 1;
    }
    // One name has run out without a difference, so the shorter sorts first: "sMiUndo" against
    // "sMiUndoNone" stops at index 7 and gives -1, the reverse gives 1. Zero is left for names of
    // equal length.
    return i < qsizetype(name.size()) ? 1 : tableName[i] ? -1 : 0;
}

// The table's entries in the order of their names, sorted as the program is compiled: the
// registry finds a name by halving, and a start builds nothing to register the texts.
constexpr auto textOrder = [] {
    // Holds row numbers instead of moving the rows, so that the table keeps its written order,
    // which names() relies on. The size follows the table, so a new row needs no change here; 16
    // bits hold row numbers up to 65535.
    std::array<std::uint16_t, std::size(builtInTexts)> order{};
    // Starts as 0, 1, 2 and so on, one number for each row, which the sort then rearranges.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = std::uint16_t(i);
    // std::sort may swap equal elements, but the check below allows no two equal names, so the
    // order is fully determined.
    std::sort(order.begin(), order.end(), [](std::uint16_t a, std::uint16_t b) {
        // The left name is wrapped in a string_view because compareName asks its first argument
        // for a size; the right one is used as the NUL-terminated string it is.
        return compareName(std::string_view(builtInTexts[a].name), builtInTexts[b].name) < 0;
    });
    // The k-th number of the result is the row of the k-th name in lower-case order, wherever that
    // row was written in the table.
    return order;
}();

// Each name is in the table once, whatever its letter case.
static_assert([] {
    // Comparing neighbours is enough: sorting puts equal names side by side. That is why one pass
    // from index 1 finds a duplicate anywhere in the table.
    for (size_t i = 1; i < textOrder.size(); ++i)
        if (compareName(std::string_view(builtInTexts[textOrder[i - 1]].name), builtInTexts[textOrder[i]].name) == 0)
            return false;
    // When the result is false the program does not compile. Adding a row "SMIFILE" beside
    // "sMiFile" is stopped here, where otherwise a lookup would reach just one of the two.
    return true;
}());

// The table's entry of `name`, or null.
const BuiltInText *findBuiltIn(QStringView name)
{
    // The search works because it orders names by the same compareName as the sort; changing one
    // without the other would make it miss names. lower_bound asks whether the entry lies before
    // the key, while compareName takes the key first, so the question is turned round: the key is
    // above the entry when the result is greater than zero.
    const auto found = std::lower_bound(textOrder.begin(), textOrder.end(), name, [](std::uint16_t entry, QStringView key) {
        return compareName(key, builtInTexts[entry].name) > 0;
    });
    // lower_bound gives the first name that is not below the key, which need not be the key
    // itself. For "sMiUndoX" it stops at "sMiWholeAgain", and the comparison turns that into null.
    // A key beyond the last name gives end(), which must not be dereferenced, so that test comes
    // first. An empty name stops at the first entry and gives null too.
    return found != textOrder.end() && compareName(name, builtInTexts[*found].name) == 0 ? &builtInTexts[*found] : nullptr;
}

} // namespace

// The one registry that the free functions and the localizer share. They all go through here, so a
// translation set by the localizer is what Text() and GetInterfaceText() return.
InterfaceTextRegistry &InterfaceTextRegistry::instance()
{
    // Built at the first call and not at program start, so code that runs during static
    // initialization can already use it. The language guarantees that it is built once even when
    // first calls coincide.
    static InterfaceTextRegistry registry;
    // Handed out by reference: a copy would have its own translation and listeners and would miss
    // later changes.
    return registry;
}

// Opens the registry for lookups by setting a flag, so a repeated call changes nothing. Listeners
// are not told. A translation handed to Retranslate beforehand is already kept and shows from this
// moment on.
void InterfaceTextRegistry::RegisterInterfaceTexts()
{
    // The built-in texts stay in their table, sorted by name as the program was compiled: the
    // registry makes a text when it is asked for.
    m_registered = true;
}

// Closes the registry: its lookups give empty texts until the texts are registered again. The
// listeners stay on the list and are not told, so whatever they show remains until they next ask.
void InterfaceTextRegistry::UnregisterInterfaceTexts()
{
    // Text() tests this flag through isRegistered and goes over to reading the table directly, so
    // it still gives built-in texts after this.
    m_registered = false;
    // Dropping the translation as well means that a later registration begins with the built-in
    // texts and not with the former language.
    m_replacements = LanguageTexts();
}

// True for a name of the table, in any mix of ASCII letter case, while the texts are registered. A
// name that occurs in a language file alone does not count as registered.
bool InterfaceTextRegistry::isRegistered(const QString &name) const { return m_registered && findBuiltIn(name); }

// Passes over the current translation, so it gives the table's text whatever language is shown. An
// unknown name, or any name before registration, gives an empty text.
QString InterfaceTextRegistry::builtInText(const QString &name) const
{
    // The flag is tested first, so without registration the table is not searched at all.
    const BuiltInText *entry = m_registered ? findBuiltIn(name) : nullptr;
    // The result is a new QString that owns its characters; the table's bytes are left as they
    // are.
    return entry ? QString::fromUtf8(entry->text) : QString();
}

// The central lookup: the table decides whether a name exists, the translation merely replaces the
// text. A translated text that is empty counts as a translation and is returned empty; it does not
// fall back on the built-in one. With a line sBtnAdd="" in the language, the result is empty and
// not "Add".
QString InterfaceTextRegistry::GetInterfaceText(const QString &name) const
{
    // The table comes before the translation so that an extra name in a language file gives
    // nothing: the set of valid names is the same in every language.
    const BuiltInText *entry = m_registered ? findBuiltIn(name) : nullptr;
    // The empty result is the same as that of an empty translation. A caller that must tell the
    // two apart asks isRegistered, as Text() does.
    if (!entry)
        return QString();
    // The translation's names are lower-case; a name it lacks keeps its built-in text.
    if (!m_replacements.isEmpty())
        if (std::optional<QString> replaced = m_replacements.text(name))
            return *std::move(replaced);
    // Reached when no translation is set or when it lacks this name, so a partly translated
    // language shows a mixture of its own and built-in texts.
    return QString::fromUtf8(entry->text);
}

// Walks the table itself and not the sorted order, since the order in which the texts were written
// is what callers get.
QList<QString> InterfaceTextRegistry::names() const
{
    // In the table's order, each name as first spelled there.
    QList<QString> names;
    // The list follows the flag like the lookups do: a name listed here is one that
    // GetInterfaceText will find.
    if (!m_registered)
        return names;
    // Holds the names in lower case, which makes spellings that differ in letter case count as the
    // same name, as they do in the lookups.
    QSet<QString> seen;
    for (const BuiltInText &entry : builtInTexts) {
        // Latin-1 maps each byte to one character, which is exact for the ASCII names.
        const QString name = QString::fromLatin1(entry.name);
        if (!seen.contains(name.toLower())) {
            seen.insert(name.toLower());
            names.append(name);
        }
    }
    return names;
}

// Replaces the whole translation; nothing of the former one is merged in. A null dictionary
// returns to the built-in texts. Listeners are called before this returns, and after the new texts
// are in place, so a listener that asks for a text while being told already gets the new one.
void InterfaceTextRegistry::Retranslate(const LanguageTexts *dictionary)
{
    // A copy sharing the language's data; only registered names are ever looked up in it.
    m_replacements = dictionary ? *dictionary : LanguageTexts();
    // A copy: a listener may remove itself while being told.
    const QList<TranslationListener *> listeners = m_listeners;
    // The round follows the copied list. A listener added meanwhile is first told at the next
    // change, and one that is taken off before its turn is still called, so it has to stay alive
    // until the loop ends.
    for (TranslationListener *listener : listeners)
        listener->TranslationChanged();
}

// Listeners are called in the order in which they were added. Adding one does not call it: it has
// to fetch the current texts itself.
void InterfaceTextRegistry::addListener(TranslationListener *listener)
{
    // Each listener is kept once, so that adding it twice does not make it refresh twice at each
    // change.
    if (!m_listeners.contains(listener))
        m_listeners.append(listener);
}

// The list holds plain pointers, so a listener has to be taken off before it is destroyed.
// Removing one that is not on the list does nothing.
void InterfaceTextRegistry::removeListener(TranslationListener *listener) { m_listeners.removeAll(listener); }

// Passes the question to the shared registry. Unlike Text(), it gives an empty text for an unknown
// name and before registration.
QString GetInterfaceText(const QString &name) { return InterfaceTextRegistry::instance().GetInterfaceText(name); }

// The lookup that still finds something to show. It tries the registry, then the table, then falls
// back on the name itself. Before registration Text("sBtnAdd") gives the built-in "Add"; a name
// that is not in the table, say "sNoSuch", comes back as "sNoSuch".
QString Text(const char *name)
{
    const InterfaceTextRegistry &registry = InterfaceTextRegistry::instance();
    const QString key = QLatin1String(name);
    // Asks whether the name is registered instead of testing the result for emptiness, because an
    // empty translation is a valid answer and has to be passed on.
    if (registry.isRegistered(key))
        return registry.GetInterfaceText(key);
    // Reached when the texts are not registered or the name is not in the table. The search in the
    // table tells which: a row found here means that registration is lacking.
    const BuiltInText *entry = findBuiltIn(key);
    // Returning the name makes a misspelled one visible on the screen, where an empty text would
    // go unnoticed.
    return entry ? QString::fromUtf8(entry->text) : key;
}

// Opens the shared registry, so that callers need not name its class.
void RegisterInterfaceTexts() { InterfaceTextRegistry::instance().RegisterInterfaceTexts(); }

// The two directions are not mirror images. Switching on sets the flag and chooses no language.
// Switching off forgets the loaded languages too, so a file has to be loaded again before
// SetLocale can find anything.
void TLocalizer::SetActive(bool active)
{
    if (active) {
        // Listeners are not told, since no text changes until a locale is set.
        m_active = true;
        return;
    }
    // Has to be read before the index is reset below; afterwards it would be false in every case.
    const bool hadLanguage = m_activeIndex >= 0;
    // The registry may still be using one of these languages. It holds its own copy, which shares
    // the data, so clearing the list does not pull the texts away from it.
    m_languages.clear();
    m_activeIndex = -1;
    m_active = false;
    // Without a chosen language the built-in texts were showing already, so the listeners are
    // spared a refresh that would change nothing.
    if (hadLanguage)
        InterfaceTextRegistry::instance().Retranslate(nullptr);
}

// Replaces the loaded languages by those of the file and leaves none of them chosen: the built-in
// texts show until SetLocale picks one.
void TLocalizer::LoadFromFile(const QString &path)
{
    // Read into a local list first. If the file cannot be read or parsed, the exception leaves
    // from here, and the former languages, the chosen index and the shown texts all stay as they
    // were.
    QList<LanguageSection> languages = ReadLanguageFile(path);
    const bool hadLanguage = m_activeIndex >= 0;
    m_languages = std::move(languages);
    // An index into the former list means nothing in the new one. Were it kept at 0, setting a
    // locale that is also first in the new file would look like no change to activate(), and the
    // new texts would not be shown.
    m_activeIndex = -1;
    m_active = true;
    // Takes the former language's texts out of the registry. Setting a locale afterwards tells the
    // listeners a second time.
    if (hadLanguage)
        InterfaceTextRegistry::instance().Retranslate(nullptr);
}

// Collects the different texts that one name has: the built-in one first, then those of the
// language files. It leaves the registry alone, so neither registration nor the chosen language
// matters. Each call reads all the language files again, which makes it costly to call often.
QStringList TextInEveryLanguage(const char *name)
{
    QStringList texts;
    // A plain walk over the table, comparing without regard to ASCII letter case. Since each name
    // occurs once, it adds at most one text; an unknown name adds none.
    for (const BuiltInText &entry : builtInTexts)
        if (qstricmp(entry.name, name) == 0)
            texts << QString::fromUtf8(entry.text);
    const QString key = QString::fromLatin1(name).toLower();
    // If the folder does not exist, the list of files is empty and the built-in text alone is
    // returned.
    const QDir folder(ResourceFolder() + QStringLiteral("/lang"));
    // Sorting by file name gives the texts in the same order at each call, whatever order the file
    // system lists the files in.
    for (const QFileInfo &file : folder.entryInfoList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name)) {
        // The try stands inside the loop so that one file that fails costs its own texts and no
        // others. The reader throws before it returns any section, so such a file adds nothing,
        // not even from its sound sections.
        try {
            // Every section counts, whatever its locale, since one file can hold several
            // languages. value() gives an empty text both for a missing name and for an empty
            // translation, and both are skipped. A text that several languages share is kept once;
            // here letter case does matter, so "Add" and "ADD" are two texts.
            for (const LanguageSection &section : ReadLanguageFile(file.filePath()))
                if (const QString text = section.texts.value(key); !text.isEmpty() && !texts.contains(text))
                    texts << text;
        } catch (const DolmiraError &) {
        }
    }
    return texts;
}

// Brings the localizer in line with the language setting: drop the old language, find the file,
// load it, then choose the locale. When it throws, the old language is already gone, so the caller
// is left with built-in texts.
void ApplyLanguageSetting(TLocalizer &localizer)
{
    // An empty setting changes nothing: a language that is already chosen stays chosen.
    if (Settings.Language.isEmpty())
        return;
    // The setting is used as the file's name: "English" leads to lang/English.lng in the resource
    // folder.
    const QString path = ResourceFolder() + QStringLiteral("/lang/") + Settings.Language + QStringLiteral(".lng");
    // Comes before the file is looked for, so that a missing or unreadable file does not leave the
    // former language on the screen while the setting names another.
    localizer.SetActive(false);
    // A missing file gets an exception type of its own, so a caller can tell it from a file that
    // exists but cannot be read. A folder of that name counts as missing too.
    if (!QFileInfo(path).isFile())
        throw LanguageFileMissing(Text("sMsgLanguageFileMissing").arg(QDir::toNativeSeparators(path)));
    // An error in reading or parsing passes through to the caller. The localizer then stays
    // switched off and without languages, as the call above left it.
    localizer.LoadFromFile(path);
    // The table turns the language's name into the locale number that the file's sections carry.
    // If there is no table, or it lacks this language, no locale is set and the built-in texts go
    // on showing although the file is loaded.
    if (const LanguageTable *locales = LanguageLocales(); locales && locales->contains(Settings.Language))
        localizer.SetLocale(locales->value(Settings.Language));
    localizer.SetActive(true);
}

// Chooses the language whose section carries exactly this locale number. With sections 1033 and
// 1049 loaded, 1049 chooses index 1, while 1031 finds nothing and returns to the built-in texts.
// Locales of the same language are not matched with each other: 2057 does not find 1033.
void TLocalizer::SetLocale(int lcid)
{
    // -1 stands for no language, here as in m_activeIndex, so a search that finds nothing can be
    // passed on as it is.
    int found = -1;
    // Stops at the first match, so if a file has two sections for one locale, the first one is
    // used.
    for (int i = 0; i < m_languages.size() && found < 0; ++i)
        if (m_languages[i].lcid == lcid)
            found = i;
    // Called even when nothing was found, so that the former language does not stay on under a
    // locale that it does not belong to.
    activate(found);
}

// Makes one loaded language the registry's translation. The index has to be -1 or a valid place in
// m_languages; it is not checked here.
void TLocalizer::activate(int index)
{
    // Choosing the same language again does not bother the listeners. This holds as long as
    // whatever replaces or clears m_languages also resets m_activeIndex, as SetActive and
    // LoadFromFile do.
    if (index == m_activeIndex)
        return;
    // Set before the listeners are told: one that sets the same locale again while being told ends
    // at the test above instead of starting another round.
    m_activeIndex = index;
    // The registry copies the texts during the call, so this pointer into the list need not stay
    // valid once it returns.
    InterfaceTextRegistry::instance().Retranslate(index >= 0 ? &m_languages[index].texts : nullptr);
}
