#include "config/uLocalization.h"
#include <QFileInfo>
#include <QDir>
#include "config/uConfig.h"

#include "config/uErrors.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace {

struct BuiltInText {
    const char *name;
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

// The names compare without regard to the letter case of their ASCII letters (the names are ASCII).
constexpr char16_t lowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }
constexpr char16_t unit(char c) { return char16_t(uchar(c)); }
constexpr char16_t unit(QChar c) { return c.unicode(); }

template <typename Chars>
constexpr int compareName(const Chars &name, const char *tableName)
{
    qsizetype i = 0;
    for (; i < qsizetype(name.size()) && tableName[i]; ++i) {
        const char16_t a = lowerAscii(unit(name[i])), b = lowerAscii(unit(tableName[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    return i < qsizetype(name.size()) ? 1 : tableName[i] ? -1 : 0;
}

// The table's entries in the order of their names, sorted as the program is compiled: the
// registry finds a name by halving, and a start builds nothing to register the texts.
constexpr auto textOrder = [] {
    std::array<std::uint16_t, std::size(builtInTexts)> order{};
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = std::uint16_t(i);
    std::sort(order.begin(), order.end(), [](std::uint16_t a, std::uint16_t b) {
        return compareName(std::string_view(builtInTexts[a].name), builtInTexts[b].name) < 0;
    });
    return order;
}();

// Each name is in the table once, whatever its letter case.
static_assert([] {
    for (size_t i = 1; i < textOrder.size(); ++i)
        if (compareName(std::string_view(builtInTexts[textOrder[i - 1]].name), builtInTexts[textOrder[i]].name) == 0)
            return false;
    return true;
}());

// The table's entry of `name`, or null.
const BuiltInText *findBuiltIn(QStringView name)
{
    const auto found = std::lower_bound(textOrder.begin(), textOrder.end(), name, [](std::uint16_t entry, QStringView key) {
        return compareName(key, builtInTexts[entry].name) > 0;
    });
    return found != textOrder.end() && compareName(name, builtInTexts[*found].name) == 0 ? &builtInTexts[*found] : nullptr;
}

constexpr auto NonLanguageSection = "Custom Resource Strings";

// Value rules of language files: " \n" becomes a line break, "\\n" becomes backslash-n,
// then the first and the last character (the quotes) are dropped.
QString decodeValue(QStringView value)
{
    if (!value.contains(u'\\'))
        return value.size() >= 2 ? value.mid(1, value.size() - 2).toString() : QString();
    QString decoded = value.toString();
    decoded.replace(QStringLiteral(" \\n"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    decoded.replace(QStringLiteral("\\\\n"), QStringLiteral("\\n"), Qt::CaseInsensitive);
    return decoded.size() >= 2 ? decoded.mid(1, decoded.size() - 2) : QString();
}

int primaryLanguage(int lcid) { return lcid & 0x3FF; }

// The upper halves of the two 8-bit code pages of language files, as the system's converter
// reads them (a byte that windows-1251 or windows-1252 leaves unassigned reads as the control
// character of its number); their lower halves are ASCII. Decoded here by table, so that a
// start does not open the converter for one section of text.
constexpr char16_t Windows1251Upper[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
constexpr char16_t Windows1252Upper[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// A whole code page: ASCII below, the table's upper half above.
constexpr std::array<char16_t, 256> codePage(const char16_t (&upper)[128])
{
    std::array<char16_t, 256> page{};
    for (int i = 0; i < 128; ++i) {
        page[size_t(i)] = char16_t(i);
        page[size_t(i) + 128] = upper[i];
    }
    return page;
}
constexpr auto Windows1251 = codePage(Windows1251Upper);
constexpr auto Windows1252 = codePage(Windows1252Upper);

QString decodeAnsi(QByteArrayView bytes, const char16_t *page)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char c : bytes)
        *out++ = page[uchar(c)];
    return text;
}

// Calls `line` with each line of `text` (split at line feeds, nothing left out) and its offset.
template <typename View, typename Char, typename Line>
void forEachLine(View text, Char feed, Line line)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = text.indexOf(feed, from);
        line(text.sliced(from, (end < 0 ? text.size() : end) - from), from);
        if (end < 0)
            return;
        from = end + 1;
    }
}

// A section of a language file as found: its name and its lines, not yet read.
struct RawSection {
    QString name;
    bool unicode = false; // UTF-16 files: lines are trimmed of any white space, 8-bit ones of ASCII's
    QStringView text;     // UTF-16 files: the section's lines, in the decoded file
    QByteArrayView bytes; // 8-bit files: the section's lines, read in the code page of the section's locale
};

// A name's hash, of its characters in lower case as `lowered` gives them one by one.
template <typename Lowered>
size_t nameHash(qsizetype length, Lowered lowered)
{
    // FNV-1a over UTF-16 units.
    std::uint32_t hash = 2166136261u;
    for (qsizetype i = 0; i < length; ++i)
        hash = (hash ^ lowered(i)) * 16777619u;
    return hash;
}

size_t loweredHash(QStringView lowered)
{
    return nameHash(lowered.size(), [&](qsizetype i) { return lowered[i].unicode(); });
}

} // namespace

QByteArray AnsiCodePage(int lcid)
{
    switch (primaryLanguage(lcid)) {
    case 0x02: // Bulgarian
    case 0x19: // Russian
    case 0x22: // Ukrainian
    case 0x23: // Belarusian
    case 0x2F: // Macedonian
        return "windows-1251";
    default:
        return "windows-1252";
    }
}

InterfaceTextRegistry &InterfaceTextRegistry::instance()
{
    static InterfaceTextRegistry registry;
    return registry;
}

void InterfaceTextRegistry::RegisterInterfaceTexts()
{
    // The built-in texts stay in their table, sorted by name as the program was compiled: the
    // registry makes a text when it is asked for.
    m_registered = true;
}

void InterfaceTextRegistry::UnregisterInterfaceTexts()
{
    m_registered = false;
    m_replacements = LanguageTexts();
}

bool InterfaceTextRegistry::isRegistered(const QString &name) const { return m_registered && findBuiltIn(name); }

QString InterfaceTextRegistry::builtInText(const QString &name) const
{
    const BuiltInText *entry = m_registered ? findBuiltIn(name) : nullptr;
    return entry ? QString::fromUtf8(entry->text) : QString();
}

QString InterfaceTextRegistry::GetInterfaceText(const QString &name) const
{
    const BuiltInText *entry = m_registered ? findBuiltIn(name) : nullptr;
    if (!entry)
        return QString();
    // The translation's names are lower-case; a name it lacks keeps its built-in text.
    if (!m_replacements.isEmpty())
        if (std::optional<QString> replaced = m_replacements.text(name))
            return *std::move(replaced);
    return QString::fromUtf8(entry->text);
}

QList<QString> InterfaceTextRegistry::names() const
{
    // In the table's order, each name as first spelled there.
    QList<QString> names;
    if (!m_registered)
        return names;
    QSet<QString> seen;
    for (const BuiltInText &entry : builtInTexts) {
        const QString name = QString::fromLatin1(entry.name);
        if (!seen.contains(name.toLower())) {
            seen.insert(name.toLower());
            names.append(name);
        }
    }
    return names;
}

void InterfaceTextRegistry::Retranslate(const LanguageTexts *dictionary)
{
    // A copy sharing the language's data; only registered names are ever looked up in it.
    m_replacements = dictionary ? *dictionary : LanguageTexts();
    // A copy: a listener may remove itself while being told.
    const QList<TranslationListener *> listeners = m_listeners;
    for (TranslationListener *listener : listeners)
        listener->TranslationChanged();
}

void InterfaceTextRegistry::addListener(TranslationListener *listener)
{
    if (!m_listeners.contains(listener))
        m_listeners.append(listener);
}

void InterfaceTextRegistry::removeListener(TranslationListener *listener) { m_listeners.removeAll(listener); }

QString GetInterfaceText(const QString &name) { return InterfaceTextRegistry::instance().GetInterfaceText(name); }

QString Text(const char *name)
{
    const InterfaceTextRegistry &registry = InterfaceTextRegistry::instance();
    const QString key = QLatin1String(name);
    if (registry.isRegistered(key))
        return registry.GetInterfaceText(key);
    const BuiltInText *entry = findBuiltIn(key);
    return entry ? QString::fromUtf8(entry->text) : key;
}

void RegisterInterfaceTexts() { InterfaceTextRegistry::instance().RegisterInterfaceTexts(); }

std::optional<QString> LanguageTexts::text(const QString &name) const
{
    const qsizetype found = find(name);
    if (found < 0)
        return std::nullopt;
    const Entry &entry = m_entries[found];
    if (m_unicode)
        return decodeValue(QStringView(m_text).sliced(entry.textAt, entry.textLength));
    // An 8-bit text is decoded here, once asked for; a byte is one character of the page.
    const QByteArrayView bytes = QByteArrayView(m_bytes).sliced(entry.textAt, entry.textLength);
    if (bytes.contains('\\'))
        return decodeValue(decodeAnsi(bytes, m_page));
    return bytes.size() >= 2 ? decodeAnsi(bytes.sliced(1, bytes.size() - 2), m_page) : QString();
}

qsizetype LanguageTexts::find(QStringView name) const
{
    // ASCII names, as every name the program asks for is, are lowered as they are compared.
    if (std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        const auto lowered = [name](qsizetype i) { return lowerAscii(name[i].unicode()); };
        return probe(name.size(), nameHash(name.size(), lowered), lowered);
    }
    const QString lowered = name.toString().toLower();
    return probe(lowered.size(), loweredHash(lowered), [&lowered](qsizetype i) { return lowered[i].unicode(); });
}

template <typename Lowered>
qsizetype LanguageTexts::probe(qsizetype length, size_t hash, Lowered lowered) const
{
    if (m_slots.isEmpty())
        return -1;
    // At most half the slots are taken: the walk ends at a free one.
    const size_t mask = size_t(m_slots.size() - 1);
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const qint32 taken = m_slots[qsizetype(slot)];
        if (taken == 0)
            return -1;
        const Entry &entry = m_entries[taken - 1];
        if (entry.nameLength != length)
            continue;
        const QStringView candidate = QStringView(m_names).sliced(entry.nameAt, entry.nameLength);
        qsizetype i = 0;
        while (i < length && candidate[i].unicode() == lowered(i))
            ++i;
        if (i == length)
            return taken - 1;
    }
}

void LanguageTexts::enter(qsizetype nameAt, qsizetype textAt, qsizetype textLength)
{
    const QStringView name = QStringView(m_names).sliced(nameAt);
    const size_t hash = loweredHash(name);
    if (name.isEmpty() || probe(name.size(), hash, [name](qsizetype i) { return name[i].unicode(); }) >= 0) {
        m_names.truncate(nameAt);
        return;
    }
    if (2 * (m_entries.size() + 1) > m_slots.size()) {
        m_slots = QList<qint32>(std::max<qsizetype>(64, 2 * m_slots.size()), 0);
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            placeInSlots(i, loweredHash(QStringView(m_names).sliced(m_entries[i].nameAt, m_entries[i].nameLength)));
    }
    m_entries.append({nameAt, name.size(), textAt, textLength});
    placeInSlots(m_entries.size() - 1, hash);
}

void LanguageTexts::reserve(qsizetype entries, qsizetype nameLength)
{
    m_entries.reserve(entries);
    m_names.reserve(nameLength);
    qsizetype count = 64;
    while (count < 2 * entries)
        count *= 2;
    m_slots = QList<qint32>(count, 0);
}

void LanguageTexts::placeInSlots(qsizetype entry, size_t hash)
{
    const size_t mask = size_t(m_slots.size() - 1);
    size_t slot = hash & mask;
    while (m_slots[qsizetype(slot)] != 0)
        slot = (slot + 1) & mask;
    m_slots[qsizetype(slot)] = qint32(entry + 1);
}

void LanguageTexts::readUnicode(QStringView section, const QString &text)
{
    m_unicode = true;
    m_text = text;
    // About one entry in 50 characters, a third of them its name, as the program's files have them.
    reserve(section.size() / 50 + 1, section.size() / 3 + 1);
    forEachLine(section, u'\n', [&](QStringView line, qsizetype) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            return;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            return;
        const qsizetype nameAt = m_names.size();
        const QStringView name = line.first(eq).trimmed();
        if (std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; })) {
            m_names.resize(nameAt + name.size());
            char16_t *out = reinterpret_cast<char16_t *>(m_names.data()) + nameAt;
            for (const QChar c : name)
                *out++ = lowerAscii(c.unicode());
        } else {
            m_names.append(name.toString().toLower());
        }
        const QStringView value = line.sliced(eq + 1).trimmed();
        enter(nameAt, value.data() - text.constData(), value.size());
    });
}

void LanguageTexts::readAnsi(QByteArrayView section, const QByteArray &bytes, const char16_t *page)
{
    // The texts are read from the file's bytes when asked for: bytes that only lie over the
    // caller's memory (made by fromRawData, with no allocation of their own) are copied.
    m_bytes = bytes.capacity() > 0 ? bytes : QByteArray(bytes.constData(), bytes.size());
    m_page = page;
    reserve(section.size() / 50 + 1, section.size() / 3 + 1);
    // A byte is one character of the page: the line is trimmed, split and its name lowered by
    // the characters its bytes stand for.
    const auto isSpace = [page](char byte) { return QChar(page[uchar(byte)]).isSpace(); };
    const auto trimmed = [&isSpace](QByteArrayView part) {
        while (!part.isEmpty() && isSpace(part.front()))
            part = part.sliced(1);
        while (!part.isEmpty() && isSpace(part.back()))
            part.chop(1);
        return part;
    };
    forEachLine(section, '\n', [&](QByteArrayView line, qsizetype) {
        line = line.trimmed();
        if (line.isEmpty() || line.front() == ';')
            return;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            return;
        const qsizetype nameAt = m_names.size();
        const QByteArrayView name = trimmed(line.first(eq));
        if (std::all_of(name.begin(), name.end(), [page](char byte) { return page[uchar(byte)] < 0x80; })) {
            m_names.resize(nameAt + name.size());
            char16_t *out = reinterpret_cast<char16_t *>(m_names.data()) + nameAt;
            for (const char byte : name)
                *out++ = lowerAscii(page[uchar(byte)]);
        } else {
            m_names.append(decodeAnsi(name, page).toLower());
        }
        const QByteArrayView value = trimmed(line.sliced(eq + 1));
        enter(nameAt, value.data() - bytes.constData(), value.size());
    });
}

QList<LanguageSection> ReadLanguageFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DolmiraError(QStringLiteral("Cannot read the language file %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw DolmiraError(QStringLiteral("Cannot read the language file %1: %2").arg(path, file.errorString()));
    return ParseLanguageFile(bytes, path);
}

QList<LanguageSection> ParseLanguageFile(const QByteArray &bytes, const QString &path)
{
    const bool utf16 = bytes.startsWith("\xFF\xFE");

    // Split into sections first, as views of the file; an 8-bit section is read once its
    // locale is known. Lines before the first section are passed over.
    QList<RawSection> sections;
    const QString text = utf16 ? QStringDecoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless).decode(QByteArrayView(bytes).sliced(2))
                               : QString();
    if (utf16) {
        const QStringView all(text);
        qsizetype body = -1;
        forEachLine(all, u'\n', [&](QStringView line, qsizetype at) {
            const QStringView trimmed = line.trimmed();
            if (!(trimmed.startsWith(u'[') && trimmed.endsWith(u']')))
                return;
            if (!sections.isEmpty())
                sections.last().text = all.sliced(body, at - body);
            sections.append({trimmed.sliced(1, trimmed.size() - 2).trimmed().toString(), true, {}, {}});
            body = at + line.size();
        });
        if (!sections.isEmpty())
            sections.last().text = all.sliced(body);
    } else {
        const QByteArrayView all(bytes);
        qsizetype body = -1;
        forEachLine(all, '\n', [&](QByteArrayView line, qsizetype at) {
            const QByteArrayView trimmed = line.trimmed();
            if (!(trimmed.startsWith('[') && trimmed.endsWith(']')))
                return;
            if (!sections.isEmpty())
                sections.last().bytes = all.sliced(body, at - body);
            sections.append({QString::fromLatin1(trimmed.sliced(1, trimmed.size() - 2)).trimmed(), false, {}, {}});
            body = at + line.size();
        });
        if (!sections.isEmpty())
            sections.last().bytes = all.sliced(body);
    }

    QList<LanguageSection> languages;
    for (const RawSection &raw : std::as_const(sections)) {
        if (raw.name == QLatin1String(NonLanguageSection))
            continue;
        bool ok = false;
        const int lcid = raw.name.toInt(&ok, 10);
        if (!ok || raw.name.isEmpty() || !std::all_of(raw.name.begin(), raw.name.end(), [](QChar c) { return c.isDigit(); }))
            throw DolmiraError(
                QStringLiteral("The language file %1 has a section \"%2\" that does not name a locale").arg(path, raw.name));

        LanguageSection language;
        language.lcid = lcid;
        if (raw.unicode)
            language.texts.readUnicode(raw.text, text);
        else
            language.texts.readAnsi(raw.bytes, bytes, (AnsiCodePage(lcid) == "windows-1251" ? Windows1251 : Windows1252).data());
        languages.append(std::move(language));
    }
    return languages;
}

void TLocalizer::SetActive(bool active)
{
    if (active) {
        m_active = true;
        return;
    }
    const bool hadLanguage = m_activeIndex >= 0;
    m_languages.clear();
    m_activeIndex = -1;
    m_active = false;
    if (hadLanguage)
        InterfaceTextRegistry::instance().Retranslate(nullptr);
}

void TLocalizer::LoadFromFile(const QString &path)
{
    QList<LanguageSection> languages = ReadLanguageFile(path);
    const bool hadLanguage = m_activeIndex >= 0;
    m_languages = std::move(languages);
    m_activeIndex = -1;
    m_active = true;
    if (hadLanguage)
        InterfaceTextRegistry::instance().Retranslate(nullptr);
}

QStringList TextInEveryLanguage(const char *name)
{
    QStringList texts;
    for (const BuiltInText &entry : builtInTexts)
        if (qstricmp(entry.name, name) == 0)
            texts << QString::fromUtf8(entry.text);
    const QString key = QString::fromLatin1(name).toLower();
    const QDir folder(ResourceFolder() + QStringLiteral("/lang"));
    for (const QFileInfo &file : folder.entryInfoList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name)) {
        try {
            for (const LanguageSection &section : ReadLanguageFile(file.filePath()))
                if (const QString text = section.texts.value(key); !text.isEmpty() && !texts.contains(text))
                    texts << text;
        } catch (const DolmiraError &) {
        }
    }
    return texts;
}

void ApplyLanguageSetting(TLocalizer &localizer)
{
    if (Settings.Language.isEmpty())
        return;
    const QString path = ResourceFolder() + QStringLiteral("/lang/") + Settings.Language + QStringLiteral(".lng");
    localizer.SetActive(false);
    if (!QFileInfo(path).isFile())
        throw LanguageFileMissing(Text("sMsgLanguageFileMissing").arg(QDir::toNativeSeparators(path)));
    localizer.LoadFromFile(path);
    if (const LanguageTable *locales = LanguageLocales(); locales && locales->contains(Settings.Language))
        localizer.SetLocale(locales->value(Settings.Language));
    localizer.SetActive(true);
}

void TLocalizer::SetLocale(int lcid)
{
    int found = -1;
    for (int i = 0; i < m_languages.size() && found < 0; ++i)
        if (m_languages[i].lcid == lcid)
            found = i;
    activate(found);
}

void TLocalizer::activate(int index)
{
    if (index == m_activeIndex)
        return;
    m_activeIndex = index;
    InterfaceTextRegistry::instance().Retranslate(index >= 0 ? &m_languages[index].texts : nullptr);
}
