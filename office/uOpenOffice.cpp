#include "uOpenOffice.h"

#include "../config/uErrors.h"

#include <QFileInfo>
#include <QUrl>

#include <cmath>

namespace {

using S = QString;

using oo::ServiceManager;
using oo::NewStruct;


// The extension of a file name: from its last dot on, when no folder separator follows it.
QString ExtensionOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    for (qsizetype i = dot + 1; i < fileName.size(); ++i)
        if (fileName[i] == u'\\' || fileName[i] == u':' || fileName[i] == u'/')
            return {};
    return fileName.mid(dot);
}

[[noreturn]] void Fail(const char *message) { throw DolmiraError(QString::fromLatin1(message)); }

const char *const NotWriterCursor = "Cursor must be a Writer property.";

std::function<QString(const QString &)> &Converter()
{
    static std::function<QString(const QString &)> converter;
    return converter;
}

qint32 SeparatorOf(const OleObject &object, int Num)
{
    const OleVariant value = object.get(S("TableColumnSeparators"));
    const std::vector<OleVariant> &separators = value.toArray();
    if (Num < 0 || size_t(Num) >= separators.size())
        throw DolmiraError(QStringLiteral("List index out of bounds (%1)").arg(Num));
    return separators[size_t(Num)].toObject().get(S("Position")).toInt();
}

void SetSeparatorOf(const OleObject &object, int Num, qint32 Value)
{
    const OleVariant separators = object.get(S("TableColumnSeparators"));
    const std::vector<OleVariant> &items = separators.toArray();
    if (Num < 0 || size_t(Num) >= items.size())
        throw DolmiraError(QStringLiteral("List index out of bounds (%1)").arg(Num));
    items[size_t(Num)].toObject().set(S("Position"), Value);
    object.set(S("TableColumnSeparators"), separators);
}

OleObject NewBorderLine(const OleObject &manager, const TOpenBorderLine &value)
{
    return oo::Value<TOpenBorderLine>::make(value, manager);
}

} // namespace

// ---- Utility functions ----

OleObject oo::ServiceManager() { return CreateOleObject(QString::fromLatin1(OpenOfficeProgId)); }

OleObject oo::NewStruct(const OleObject &manager, const QString &typeName)
{
    return manager.call(S("Bridge_GetStruct"), {typeName}).toObject();
}

void SetFileUrlConverter(std::function<QString(const QString &path)> converter) { Converter() = std::move(converter); }

QString PathToFileURL(const QString &Path)
{
    const QString absolute = QFileInfo(Path).absoluteFilePath();
    if (Converter())
        return Converter()(absolute);
    return QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded);
}

OleObject NewPropertyValue(const OleObject &ServiceManager, const QString &Name, const OleVariant &Value)
{
    const OleObject property = NewStruct(ServiceManager, S("com.sun.star.beans.PropertyValue"));
    property.set(S("Name"), Name);
    property.set(S("Value"), Value);
    return property;
}

// ---- TOpenOffice ----

TOpenOffice::TOpenOffice()
    : FNumberFormats(std::make_unique<TOONumberFormats>()), FLocale(std::make_unique<TOOGlobalLocale>())
{
}

TOpenOffice::~TOpenOffice() = default;

void TOpenOffice::ReleaseObjects()
{
    FDocument = OleObject();
    FLocale->ReleaseObjects();
    FNumberFormats->ReleaseObjects();
}

TOONumberFormats &TOpenOffice::NumberFormats()
{
    FNumberFormats->FDocument = FDocument;
    return *FNumberFormats;
}

TOOGlobalLocale &TOpenOffice::GlobalLocale()
{
    FLocale->FDocument = FDocument;
    return *FLocale;
}

void TOpenOffice::SetConnect(bool Value)
{
    if (!Value) {
        ReleaseObjects();
        return;
    }
    try {
        const OleObject manager = ServiceManager();
        FDesktop = manager.call(S("CreateInstance"), {S("com.sun.star.frame.Desktop")}).toObject();
    } catch (const std::exception &) {
        FDesktop = OleObject();
    }
}

bool TOpenOffice::Visible() const
{
    const OleObject window =
        FDocument.call(S("GetCurrentController")).toObject().call(S("GetFrame")).toObject().call(S("GetContainerWindow")).toObject();
    if (window.call(S("getPosSize")).toObject().get(S("Width")).toInt() != 0)
        return true;
    return window.call(S("getPosSize")).toObject().get(S("Height")).toInt() != 0;
}

void TOpenOffice::SetVisible(bool Value)
{
    FDocument.call(S("GetCurrentController"))
        .toObject()
        .call(S("GetFrame"))
        .toObject()
        .call(S("GetContainerWindow"))
        .toObject()
        .call(S("SetVisible"), {Value});
}

bool TOpenOffice::Modified() const { return FDocument.call(S("IsModified")).toBool(); }

void TOpenOffice::SetModified(bool Value) { FDocument.call(S("SetModified"), {Value}); }

TOpenLocale TOpenOffice::DocLocale() const
{
    TOpenLocale locale;
    locale.Language = FDocument.object(S("CharLocale")).get(S("Language")).toString();
    locale.Country = FDocument.object(S("CharLocale")).get(S("Country")).toString();
    locale.Variant = FDocument.object(S("CharLocale")).get(S("Variant")).toString();
    return locale;
}

void TOpenOffice::SetDocLocale(const TOpenLocale &Value)
{
    const OleObject locale = NewStruct(ServiceManager(), S("com.sun.star.lang.Locale"));
    locale.set(S("Language"), Value.Language);
    locale.set(S("Country"), Value.Country);
    locale.set(S("Variant"), Value.Variant);
    FDocument.set(S("CharLocale"), locale);
}

void TOpenOffice::OpenDocument(const QString &FileName, TOpenOM OpenMode, TOpenMM Macro)
{
    // A template is never bound: the new document made from it must not be the template itself,
    // which a later store would overwrite.
    const bool asTemplate = OpenMode.contains(oomAsTemplate);
    if (!FileName.isEmpty() && !asTemplate && ConnectTo(FileName))
        return;
    const OleObject manager = ServiceManager();
    const QString url = FileName.isEmpty() ? FNewName : PathToFileURL(FileName);
    // ReadOnly false makes the office open the file for writing, which fails ("type detection
    // failed") for a template the user may only read; a template is only ever read.
    std::vector<OleVariant> arguments{
        NewPropertyValue(manager, S("Hidden"), OpenMode.contains(oomHidden)),
        NewPropertyValue(manager, S("AsTemplate"), asTemplate),
        NewPropertyValue(manager, S("ReadOnly"), asTemplate || OpenMode.contains(oomReadOnly)),
        NewPropertyValue(manager, S("MacroExecutionMode"), int(Macro)),
    };
    FDocument = FDesktop.call(S("LoadComponentFromURL"), {url, S("_blank"), 0, OleVariant(std::move(arguments))}).toObject();
}

bool TOpenOffice::ConnectTo(const QString &FileName)
{
    const QString wanted = PathToFileURL(FileName).toUpper();
    const OleObject components = FDesktop.call(S("GetComponents")).toObject().call(S("CreateEnumeration")).toObject();
    while (components.call(S("HasMoreElements")).toBool()) {
        const OleObject component = components.call(S("NextElement")).toObject();
        const bool text = component.call(S("SupportsService"), {S("com.sun.star.text.TextDocument")}).toBool();
        if (FProgType == QLatin1String("writer") && text && component.get(S("URL")).toString().toUpper() == wanted) {
            FDocument = component;
            return true;
        }
    }
    return false;
}

void TOpenOffice::ExportToPDF(const QString &FileName)
{
    const OleObject manager = ServiceManager();
    const QString filter = FProgType + QStringLiteral("_pdf_Export");
    QString name = FileName;
    if (ExtensionOf(name).toUpper() != QLatin1String(".PDF"))
        name += QStringLiteral(".pdf");
    std::vector<OleVariant> arguments{NewPropertyValue(manager, S("FilterName"), filter),
                                      NewPropertyValue(manager, S("Overwrite"), true)};
    FDocument.call(S("StoreToURL"), {PathToFileURL(name), OleVariant(std::move(arguments))});
}

void TOpenOffice::CloseDocument()
{
    FDocument.call(S("Close"), {true});
    ReleaseObjects();
    if (FDesktop.get(S("Frames")).toObject().get(S("Count")).toInt() == 0) {
        FDesktop.call(S("Terminate"));
        SetConnect(false);
        FDesktop = OleObject();
    }
}

void TOpenOffice::dispatch(const OleObject &frame, const QString &command)
{
    const OleObject manager = ServiceManager();
    const OleObject helper = manager.call(S("CreateInstance"), {S("com.sun.star.frame.DispatchHelper")}).toObject();
    std::vector<OleVariant> arguments{NewStruct(manager, S("com.sun.star.beans.PropertyValue"))};
    helper.call(S("ExecuteDispatch"), {frame, command, S(""), 0, OleVariant(std::move(arguments))});
}

void TOpenOffice::ShowPreview()
{
    dispatch(FDocument.call(S("GetCurrentController")).toObject().call(S("GetFrame")).toObject(), S(".uno:PrintPreview"));
}

void TOpenOffice::ClosePreview()
{
    dispatch(FDocument.call(S("GetCurrentController")).toObject().call(S("GetFrame")).toObject(), S(".uno:ClosePreview"));
}

void TOpenOffice::ExecMacro(const QString &MacroName)
{
    dispatch(FDesktop.call(S("GetCurrentFrame")).toObject(), QStringLiteral("macro:///") + MacroName);
}

// ---- TOOWriter ----

TOOWriter::TOOWriter()
    : FTables(std::make_unique<TOOTables>()), FModelCursor(std::make_unique<TOOModelCursor>()),
      FViewCursor(std::make_unique<TOOViewCursor>()), FPageStyles(std::make_unique<TOOWriterPageStyles>()),
      FBookmarks(std::make_unique<TOOBookmarks>()), FTextFrames(std::make_unique<TOOTextFrames>()),
      FGraphicFrames(std::make_unique<TOOGraphicFrames>()), FPrinter(std::make_unique<TOOWriterPrinter>())
{
    FNewName = QStringLiteral("private:factory/swriter");
    FProgType = QStringLiteral("writer");
}

TOOWriter::~TOOWriter() { FSD = OleObject(); }

void TOOWriter::ReleaseObjects()
{
    TOpenOffice::ReleaseObjects();
    FSD = OleObject();
    FSF = OleObject();
    FTables->ReleaseObjects();
    FModelCursor->ReleaseObjects();
    FViewCursor->ReleaseObjects();
    FPageStyles->ReleaseObjects();
    FBookmarks->ReleaseObjects();
    FTextFrames->ReleaseObjects();
    FGraphicFrames->ReleaseObjects();
    FPrinter->ReleaseObjects();
}

void TOOWriter::OpenDocument(const QString &FileName, TOpenOM OpenMode, TOpenMM Macro)
{
    TOpenOffice::OpenDocument(FileName, OpenMode, Macro);
    FSD = OleObject();
    FSF = OleObject();
    FModelCursor->FCursorObj = FDocument.call(S("GetText")).toObject().call(S("CreateTextCursor")).toObject();
    FViewCursor->FCursorObj = FDocument.call(S("GetCurrentController")).toObject().call(S("GetViewCursor")).toObject();
    FViewCursor->FCursorObj.call(S("GotoEnd"), {false});
    FModelCursor->FCursorObj.call(S("GotoEnd"), {false});
}

void TOOWriter::InsertDocument(const QString &FileName, TOpenIP InsertPosition)
{
    const QString url = PathToFileURL(FileName);
    TOOModelCursor &cursor = ModelCursor();
    if (InsertPosition == oipEnd || InsertPosition == oipEndNewPage)
        cursor.GotoEnd(false);
    if (InsertPosition == oipEndNewPage) {
        cursor.SetBreakType(obtPageBefore);
        cursor.GotoEnd(false);
    }
    cursor.FCursorObj.call(S("InsertDocumentFromURL"), {url, OleVariant(std::vector<OleVariant>{})});
}

// The document stored as a Writer file (.odt) or, for FileType "Word97" or a .doc name, a
// Word 97 file, through `method` ("StoreAsURL" or "StoreToURL").
void TOOWriter::store(const char *method, const QString &FileName, const QString &FileType)
{
    QString filter = QStringLiteral("writer8");
    QString extension = QStringLiteral(".odt");
    const QString given = ExtensionOf(FileName).toUpper();
    if (FileType == QLatin1String("Word97") || given == QLatin1String(".DOC")) {
        filter = QStringLiteral("MS Word 97");
        extension = QStringLiteral(".doc");
    }
    if (FileType == QLatin1String("Writer") || given == QLatin1String(".ODT")) {
        filter = QStringLiteral("writer8");
        extension = QStringLiteral(".odt");
    }
    QString name = FileName;
    if (given != extension.toUpper())
        name += extension;
    const OleObject manager = ServiceManager();
    std::vector<OleVariant> arguments{NewPropertyValue(manager, S("FilterName"), filter),
                                      NewPropertyValue(manager, S("Overwrite"), true)};
    FDocument.call(QLatin1String(method), {PathToFileURL(name), OleVariant(std::move(arguments))});
}

void TOOWriter::SaveDocument(const QString &FileName, const QString &FileType) { store("StoreAsURL", FileName, FileType); }

void TOOWriter::StoreCopy(const QString &FileName, const QString &FileType) { store("StoreToURL", FileName, FileType); }

bool TOOWriter::found()
{
    if (FSF.isNull())
        return false;
    try {
        ModelCursor().SelectRange(FSF);
    } catch (const std::exception &) {
        // The match stands even when the model cursor cannot select it.
    }
    return true;
}

bool TOOWriter::FindFirst(const QString &SearchString, TOpenSP Param)
{
    FSD = OleObject();
    FSF = OleObject();
    FSD = FDocument.call(S("CreateSearchDescriptor")).toObject();
    FSD.set(S("SearchString"), SearchString);
    FSD.set(S("SearchBackwards"), Param.contains(ospBackwards));
    FSD.set(S("SearchCaseSensitive"), Param.contains(ospCaseSensitive));
    FSD.set(S("SearchWords"), Param.contains(ospWholeWords));
    FSD.set(S("SearchRegularExpression"), Param.contains(ospRegExp));
    const OleVariant match = FDocument.call(S("FindFirst"), {FSD});
    FSF = match.isObject() ? match.toObject() : OleObject();
    return found();
}

bool TOOWriter::FindNext()
{
    if (FSF.isNull())
        Fail("Method FindNext without FindFirst.");
    const OleVariant match = FDocument.call(S("FindNext"), {FSF.get(S("End")), FSD});
    FSF = match.isObject() ? match.toObject() : OleObject();
    return found();
}

void TOOWriter::ReplaceAll(const QString &SearchString, const QString &ReplaceString, TOpenRP Param)
{
    const OleObject descriptor = FDocument.call(S("CreateReplaceDescriptor")).toObject();
    descriptor.set(S("SearchString"), SearchString);
    descriptor.set(S("ReplaceString"), ReplaceString);
    descriptor.set(S("SearchWords"), Param.contains(orpWholeWords));
    descriptor.set(S("SearchCaseSensitive"), Param.contains(orpCaseSensitive));
    FDocument.call(S("ReplaceAll"), {descriptor});
}

qint32 TOOWriter::PageCount() const
{
    FDocument.call(S("Refresh"));
    return FDocument.call(S("GetCurrentController")).toObject().get(S("PageCount")).toInt();
}

TOOTables &TOOWriter::Tables()
{
    FTables->FDocument = FDocument;
    return *FTables;
}

TOOModelCursor &TOOWriter::ModelCursor()
{
    FModelCursor->FDocument = FDocument;
    return *FModelCursor;
}

TOOViewCursor &TOOWriter::ViewCursor()
{
    FViewCursor->FDocument = FDocument;
    return *FViewCursor;
}

TOOWriterPageStyles &TOOWriter::PageStyles()
{
    FPageStyles->FDocument = FDocument;
    return *FPageStyles;
}

TOOBookmarks &TOOWriter::Bookmarks()
{
    FBookmarks->FDocument = FDocument;
    return *FBookmarks;
}

TOOTextFrames &TOOWriter::TextFrames()
{
    FTextFrames->FDocument = FDocument;
    return *FTextFrames;
}

TOOGraphicFrames &TOOWriter::GraphicFrames()
{
    FGraphicFrames->FDocument = FDocument;
    return *FGraphicFrames;
}

TOOWriterPrinter &TOOWriter::Printer()
{
    FPrinter->FDocument = FDocument;
    return *FPrinter;
}

// ---- Cursors ----

void TOOBaseCursor::ReleaseObjects()
{
    FCursorObj = OleObject();
    FDocument = OleObject();
    FFont.ReleaseObjects();
    FPara.ReleaseObjects();
}

TOOCharProperties &TOOBaseCursor::Font()
{
    FFont.PointAt(FCursorObj);
    return FFont;
}

TOOParaProperties &TOOBaseCursor::Para()
{
    FPara.PointAt(FCursorObj);
    return FPara;
}

void TOOBaseCursor::GotoEnd(bool Expand) { FCursorObj.call(S("GotoEnd"), {Expand}); }

bool TOOBaseCursor::GoLeft(int Count, bool Expand) { return FCursorObj.call(S("GoLeft"), {Count, Expand}).toBool(); }

bool TOOBaseCursor::GoRight(int Count, bool Expand) { return FCursorObj.call(S("GoRight"), {Count, Expand}).toBool(); }

bool TOOBaseCursor::GoUp(int Count, bool Expand) { return FCursorObj.call(S("GoUp"), {Count, Expand}).toBool(); }

bool TOOBaseCursor::GoDown(int Count, bool Expand) { return FCursorObj.call(S("GoDown"), {Count, Expand}).toBool(); }

void TOOBaseCursor::GotoStart(bool Expand) { FCursorObj.call(S("GotoStart"), {Expand}); }

void TOOBaseTextCursor::GotoEnd(bool Expand)
{
    FCursorObj.call(S("GotoEnd"), {Expand});
    if (!Expand)
        FCursorObj.call(S("CollapseToEnd"));
}

QString TOOBaseTextCursor::Text() const { return FCursorObj.call(S("GetString")).toString(); }

void TOOBaseTextCursor::SetText(const QString &Value) { FCursorObj.call(S("SetString"), {Value}); }

void TOOBaseTextCursor::CollapseToStart() { FCursorObj.call(S("CollapseToStart")); }

void TOOBaseTextCursor::CollapseToEnd() { FCursorObj.call(S("CollapseToEnd")); }

bool TOOBaseTextCursor::IsCollapsed() const { return FCursorObj.call(S("IsCollapsed")).toBool(); }

TOpenBT TOOTextCursor::BreakType() const { return TOpenBT(FCursorObj.get(S("BreakType")).toInt()); }

void TOOTextCursor::SetBreakType(TOpenBT Value) { FCursorObj.set(S("BreakType"), int(Value)); }

void TOOTextCursor::insertField(const OleObject &field)
{
    FCursorObj.call(S("GetText")).toObject().call(S("InsertTextContent"), {FCursorObj, field, false});
}

void TOOTextCursor::InsertDateTime(bool IsFixed, bool IsDate, int Format, int Adjust)
{
    const OleObject field = FDocument.call(S("CreateInstance"), {S("com.sun.star.text.TextField.DateTime")}).toObject();
    field.call(S("SetPropertyValue"), {S("IsDate"), IsDate});
    try {
        field.call(S("SetPropertyValue"), {S("NumberFormat"), Format});
        field.call(S("SetPropertyValue"), {S("IsFixed"), IsFixed});
        field.call(S("SetPropertyValue"), {S("Adjust"), Adjust});
    } catch (const std::exception &) {
        // The field goes in with what the suite accepted.
    }
    insertField(field);
}

void TOOTextCursor::insertNumberField(const QString &service)
{
    const OleObject field = FDocument.call(S("CreateInstance"), {service}).toObject();
    field.call(S("SetPropertyValue"), {S("NumberingType"), 4}); // arabic numbers
    insertField(field);
}

void TOOTextCursor::InsertPageNumber() { insertNumberField(S("com.sun.star.text.TextField.PageNumber")); }

void TOOTextCursor::InsertPageCount() { insertNumberField(S("com.sun.star.text.TextField.PageCount")); }

namespace {

// Makes `target` span what `source` spans.
void SpanLike(const OleObject &target, const OleObject &source)
{
    target.call(S("GotoRange"), {source.call(S("GetStart")), false});
    target.call(S("GotoRange"), {source.call(S("GetEnd")), true});
}

} // namespace

void TOOModelCursor::SyncFrom(const TOOBaseCursor &Cursor)
{
    if (Cursor.CursorType() != octWriter)
        Fail(NotWriterCursor);
    SpanLike(FCursorObj, Cursor.FCursorObj);
}

bool TOOModelCursor::move(const QString &member, bool Expand) { return FCursorObj.call(member, {Expand}).toBool(); }

bool TOOModelCursor::ask(const QString &member) const { return FCursorObj.call(member).toBool(); }

bool TOOModelCursor::GotoNextWord(bool Expand) { return move(S("GotoNextWord"), Expand); }
bool TOOModelCursor::GotoPreviousWord(bool Expand) { return move(S("GotoPreviousWord"), Expand); }
bool TOOModelCursor::GotoStartOfWord(bool Expand) { return move(S("GotoStartOfWord"), Expand); }
bool TOOModelCursor::GotoEndOfWord(bool Expand) { return move(S("GotoEndOfWord"), Expand); }
bool TOOModelCursor::GotoNextSentence(bool Expand) { return move(S("GotoNextSentence"), Expand); }
bool TOOModelCursor::GotoPreviousSentence(bool Expand) { return move(S("GotoPreviousSentence"), Expand); }
bool TOOModelCursor::GotoStartOfSentence(bool Expand) { return move(S("GotoStartOfSentence"), Expand); }
bool TOOModelCursor::GotoEndOfSentence(bool Expand) { return move(S("GotoEndOfSentence"), Expand); }
bool TOOModelCursor::GotoNextParagraph(bool Expand) { return move(S("GotoNextParagraph"), Expand); }
bool TOOModelCursor::GotoPreviousParagraph(bool Expand) { return move(S("GotoPreviousParagraph"), Expand); }
bool TOOModelCursor::GotoStartOfParagraph(bool Expand) { return move(S("GotoStartOfParagraph"), Expand); }
bool TOOModelCursor::GotoEndOfParagraph(bool Expand) { return move(S("GotoEndOfParagraph"), Expand); }
bool TOOModelCursor::IsStartOfWord() const { return ask(S("IsStartOfWord")); }
bool TOOModelCursor::IsEndOfWord() const { return ask(S("IsEndOfWord")); }
bool TOOModelCursor::IsStartOfSentence() const { return ask(S("IsStartOfSentence")); }
bool TOOModelCursor::IsEndOfSentence() const { return ask(S("IsEndOfSentence")); }
bool TOOModelCursor::IsStartOfParagraph() const { return ask(S("IsStartOfParagraph")); }
bool TOOModelCursor::IsEndOfParagraph() const { return ask(S("IsEndOfParagraph")); }

void TOOModelCursor::SelectRange(const OleObject &Range)
{
    FCursorObj = OleObject();
    FCursorObj = Range.call(S("GetText")).toObject().call(S("CreateTextCursor")).toObject();
    SpanLike(FCursorObj, Range);
}

QString TOOViewCursor::PageStyleName() const { return FCursorObj.get(S("PageStyleName")).toString(); }

void TOOViewCursor::SetPageStyleName(const QString &Value) { FCursorObj.set(S("PageDescName"), Value); }

qint32 TOOViewCursor::PageNumber() const { return FCursorObj.call(S("GetPage")).toInt(); }

void TOOViewCursor::SyncFrom(const TOOBaseCursor &Cursor)
{
    if (Cursor.CursorType() == octOther)
        Fail(NotWriterCursor);
    SpanLike(FCursorObj, Cursor.FCursorObj);
}

bool TOOViewCursor::JumpToPage(int PageNumber) { return FCursorObj.call(S("JumpToPage"), {PageNumber}).toBool(); }
bool TOOViewCursor::JumpToFirstPage() { return FCursorObj.call(S("JumpToFirstPage")).toBool(); }
bool TOOViewCursor::JumpToLastPage() { return FCursorObj.call(S("JumpToLastPage")).toBool(); }
bool TOOViewCursor::JumpToNextPage() { return FCursorObj.call(S("JumpToNextPage")).toBool(); }
bool TOOViewCursor::JumpToPreviousPage() { return FCursorObj.call(S("JumpToPreviousPage")).toBool(); }
bool TOOViewCursor::JumpToStartOfPage() { return FCursorObj.call(S("JumpToStartOfPage")).toBool(); }
bool TOOViewCursor::JumpToEndOfPage() { return FCursorObj.call(S("JumpToEndOfPage")).toBool(); }
void TOOViewCursor::GotoStartOfLine(bool Expand) { FCursorObj.call(S("GotoStartOfLine"), {Expand}); }
void TOOViewCursor::GotoEndOfLine(bool Expand) { FCursorObj.call(S("GotoEndOfLine"), {Expand}); }
bool TOOViewCursor::IsAtStartOfLine() const { return FCursorObj.call(S("IsAtStartOfLine")).toBool(); }
bool TOOViewCursor::IsAtEndOfLine() const { return FCursorObj.call(S("IsAtEndOfLine")).toBool(); }

QString TOOTextTableCursor::RangeName() const { return FCursorObj.call(S("GetRangeName")).toString(); }

bool TOOTextTableCursor::GotoCellByName(const QString &CellName, bool Expand)
{
    return FCursorObj.call(S("GotoCellByName"), {CellName, Expand}).toBool();
}

bool TOOTextTableCursor::MergeRange() { return FCursorObj.call(S("MergeRange")).toBool(); }

bool TOOTextTableCursor::SplitRange(int Count, bool Horizontal)
{
    return FCursorObj.call(S("SplitRange"), {Count, Horizontal}).toBool();
}

// ---- Tables ----

QString CellNameFromPosition(int Col, int Row)
{
    // Writer names columns A..Z, then a..z, then with two letters AA..Az, BA.., and so on:
    // digits of base 52, the leading ones counted from 1.
    QString name;
    int column = Col;
    for (;;) {
        const int digit = column % 52;
        name.prepend(QChar(digit < 26 ? u'A' + digit : u'a' + digit - 26));
        column /= 52;
        if (column == 0)
            break;
        --column;
    }
    return name + QString::number(Row + 1);
}

TOOTables::TOOTables() : FTable(std::make_unique<TOOTable>()) {}

TOOTables::~TOOTables() = default;

void TOOTables::ReleaseObjects()
{
    FDocument = OleObject();
    FTable->ReleaseObjects();
}

OleObject TOOTables::tables() const { return FDocument.call(S("GetTextTables")).toObject(); }

TOOTable &TOOTables::point(const OleObject &table)
{
    FTable->FTableObj = table;
    return *FTable;
}

qint32 TOOTables::Count() const { return tables().get(S("Count")).toInt(); }

TOOTable &TOOTables::GetTable(int Index) { return point(tables().call(S("GetByIndex"), {Index}).toObject()); }

TOOTable &TOOTables::GetTableByName(const QString &TableName)
{
    return point(tables().call(S("GetByName"), {TableName}).toObject());
}

void TOOTables::Insert(int Cols, int Rows, const QString &TableName, const TOOBaseCursor &Cursor)
{
    if (Cursor.CursorType() == octOther)
        Fail(NotWriterCursor);
    const OleObject table = FDocument.call(S("CreateInstance"), {S("com.sun.star.text.TextTable")}).toObject();
    table.call(S("Initialize"), {Rows, Cols});
    FDocument.get(S("Text")).toObject().call(S("InsertTextContent"), {Cursor.FCursorObj, table, false});
    if (!TableName.isEmpty())
        table.call(S("SetName"), {TableName});
}

bool TOOTables::IsExist(const QString &TableName) const { return tables().call(S("HasByName"), {TableName}).toBool(); }

void TOOTables::DeleteByIndex(int Index)
{
    try {
        const OleObject table = tables().call(S("GetByIndex"), {Index}).toObject();
        FDocument.get(S("Text")).toObject().call(S("RemoveTextContent"), {table});
    } catch (const std::exception &) {
        Fail("Table index out of bounds.");
    }
}

void TOOTables::DeleteByName(const QString &TableName)
{
    try {
        const OleObject table = tables().call(S("GetByName"), {TableName}).toObject();
        FDocument.get(S("Text")).toObject().call(S("RemoveTextContent"), {table});
    } catch (const std::exception &) {
        Fail("Table with specified name not exist.");
    }
}

TOOWriterTableRows::TOOWriterTableRows() : FRow(std::make_unique<TOOWriterTableRow>()) {}

TOOWriterTableRows::~TOOWriterTableRows() = default;

void TOOWriterTableRows::ReleaseObjects()
{
    FParentTableObj = OleObject();
    FRow->ReleaseObjects();
}

namespace {

// Rows and columns of a table are collections of the same kind ("GetRows", "GetColumns").
qint32 CountOf(const OleObject &table, const QString &collection)
{
    return table.call(collection).toObject().get(S("Count")).toInt();
}

void AppendTo(const OleObject &table, const QString &collection, int Count)
{
    const OleObject items = table.call(collection).toObject();
    items.call(S("InsertByIndex"), {items.get(S("Count")), Count});
}

void InsertInto(const OleObject &table, const QString &collection, int Index, int Count)
{
    if (Count > 0)
        table.call(collection).toObject().call(S("InsertByIndex"), {Index, Count});
}

void RemoveFrom(const OleObject &table, const QString &collection, int Index, int Count)
{
    if (Count > 0)
        table.call(collection).toObject().call(S("RemoveByIndex"), {Index, Count});
}

} // namespace

qint32 TOOWriterTableRows::Count() const { return CountOf(FParentTableObj, S("GetRows")); }

TOOWriterTableRow &TOOWriterTableRows::GetRow(int Index)
{
    FRow->FRowObj = FParentTableObj.call(S("GetRows")).toObject().call(S("GetByIndex"), {Index}).toObject();
    return *FRow;
}

void TOOWriterTableRows::Append(int Count) { AppendTo(FParentTableObj, S("GetRows"), Count); }
void TOOWriterTableRows::Insert(int Index, int Count) { InsertInto(FParentTableObj, S("GetRows"), Index, Count); }
void TOOWriterTableRows::Delete(int Index, int Count) { RemoveFrom(FParentTableObj, S("GetRows"), Index, Count); }

void TOOWriterTableColumns::ReleaseObjects() { FParentTableObj = OleObject(); }
qint32 TOOWriterTableColumns::Count() const { return CountOf(FParentTableObj, S("GetColumns")); }
void TOOWriterTableColumns::Append(int Count) { AppendTo(FParentTableObj, S("GetColumns"), Count); }
void TOOWriterTableColumns::Insert(int Index, int Count) { InsertInto(FParentTableObj, S("GetColumns"), Index, Count); }
void TOOWriterTableColumns::Delete(int Index, int Count) { RemoveFrom(FParentTableObj, S("GetColumns"), Index, Count); }

void TOOWriterTableRow::ReleaseObjects() { FRowObj = OleObject(); }
qint32 TOOWriterTableRow::GetSeparator(int Num) const { return SeparatorOf(FRowObj, Num); }
void TOOWriterTableRow::SetSeparator(int Num, qint32 Value) { SetSeparatorOf(FRowObj, Num, Value); }

void TOOBaseCell::ReleaseObjects()
{
    FCellObj = OleObject();
    FFont.ReleaseObjects();
    FPara.ReleaseObjects();
    FBorder.ReleaseObjects();
}

TOOCharProperties &TOOBaseCell::Font()
{
    FFont.PointAt(FCellObj);
    return FFont;
}

TOOParaProperties &TOOBaseCell::Para()
{
    FPara.PointAt(FCellObj);
    return FPara;
}

TOOBorder &TOOBaseCell::Border()
{
    FBorder.PointAt(FCellObj);
    return FBorder;
}

TOOCharProperties &TOOWriterBaseCell::Font()
{
    FFont.PointAt(FTTCursor);
    return FFont;
}

TOOParaProperties &TOOWriterBaseCell::Para()
{
    FPara.PointAt(FTTCursor);
    return FPara;
}

void TOOWriterBaseCell::ReleaseObjects()
{
    TOOBaseCell::ReleaseObjects();
    FTTCursor = OleObject();
}

QString TOOWriterBaseCell::RangeName() const { return FTTCursor.call(S("GetRangeName")).toString(); }
bool TOOWriterBaseCell::Merge() { return FTTCursor.call(S("MergeRange")).toBool(); }
bool TOOWriterBaseCell::Split(int Count, bool Horizontal) { return FTTCursor.call(S("SplitRange"), {Count, Horizontal}).toBool(); }

TOpenDT TOOWriterCell::DataType() const { return TOpenDT(FCellObj.get(S("Type")).toInt()); }
QString TOOWriterCell::AsText() const { return FCellObj.call(S("GetString")).toString(); }
void TOOWriterCell::SetAsText(const QString &Value) { FCellObj.call(S("SetString"), {Value}); }
double TOOWriterCell::AsNumber() const { return FCellObj.call(S("GetValue")).toDouble(); }
void TOOWriterCell::SetAsNumber(double Value) { FCellObj.call(S("SetValue"), {Value}); }
QString TOOWriterCell::AsFormula() const { return FCellObj.call(S("GetFormula")).toString(); }
void TOOWriterCell::SetAsFormula(const QString &Value) { FCellObj.call(S("SetFormula"), {Value}); }

namespace {

const QDateTime &SerialEpoch()
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return epoch;
}

} // namespace

QDateTime TOOWriterCell::AsDate() const
{
    const double serial = AsNumber();
    const qint64 msecs = qint64(std::llround(serial * 86400000.0));
    const QDateTime utc = SerialEpoch().addMSecs(msecs);
    return QDateTime(utc.date(), utc.time());
}

void TOOWriterCell::SetAsDate(const QDateTime &Value)
{
    const QDateTime wall(Value.date(), Value.time(), Qt::UTC);
    SetAsNumber(double(SerialEpoch().msecsTo(wall)) / 86400000.0);
}

OleVariant TOOWriterCellRange::AsArray() const { return FCellObj.call(S("GetDataArray")); }

void TOOWriterCellRange::SetAsArray(const OleVariant &Value) { FCellObj.call(S("SetDataArray"), {Value}); }

void TOOTableBorder::ReleaseObjects() { FTableBorderObj = OleObject(); }

TOpenBorderLine TOOTableBorder::line(const QString &name) const
{
    // The structure is read afresh for each field.
    return oo::Value<TOpenBorderLine>::fromFields(
        [&](const QString &field) { return FTableBorderObj.object(S("TableBorder")).object(name).get(field); });
}

namespace {

const QString &LineName(int i)
{
    static const QString names[] = {S("LeftLine"), S("RightLine"), S("TopLine"), S("BottomLine"), S("HorizontalLine"), S("VerticalLine")};
    return names[i];
}

const QString &ValidName(int i)
{
    static const QString names[] = {S("IsLeftLineValid"),   S("IsRightLineValid"),      S("IsTopLineValid"),
                                    S("IsBottomLineValid"), S("IsHorizontalLineValid"), S("IsVerticalLineValid")};
    return names[i];
}

} // namespace

void TOOTableBorder::setLine(const QString &name, const TOpenBorderLine &Value)
{
    const OleObject manager = ServiceManager();
    const OleObject border = NewStruct(manager, S("com.sun.star.table.TableBorder"));
    border.set(name, NewBorderLine(manager, Value));
    for (int i = 0; i < 6; ++i)
        border.set(ValidName(i), LineName(i) == name);
    border.set(S("IsDistanceValid"), false);
    FTableBorderObj.set(S("TableBorder"), border);
}

TOpenBorderLine TOOTableBorder::Left() const { return line(S("LeftLine")); }
void TOOTableBorder::SetLeft(const TOpenBorderLine &Value) { setLine(S("LeftLine"), Value); }
TOpenBorderLine TOOTableBorder::Right() const { return line(S("RightLine")); }
void TOOTableBorder::SetRight(const TOpenBorderLine &Value) { setLine(S("RightLine"), Value); }
TOpenBorderLine TOOTableBorder::Top() const { return line(S("TopLine")); }
void TOOTableBorder::SetTop(const TOpenBorderLine &Value) { setLine(S("TopLine"), Value); }
TOpenBorderLine TOOTableBorder::Bottom() const { return line(S("BottomLine")); }
void TOOTableBorder::SetBottom(const TOpenBorderLine &Value) { setLine(S("BottomLine"), Value); }
TOpenBorderLine TOOTableBorder::Horizontal() const { return line(S("HorizontalLine")); }
void TOOTableBorder::SetHorizontal(const TOpenBorderLine &Value) { setLine(S("HorizontalLine"), Value); }
TOpenBorderLine TOOTableBorder::Vertical() const { return line(S("VerticalLine")); }
void TOOTableBorder::SetVertical(const TOpenBorderLine &Value) { setLine(S("VerticalLine"), Value); }

void TOOTableBorder::SetAll(const TOpenBorderLine &Value, TOpenTB Lines)
{
    const OleObject manager = ServiceManager();
    const OleObject border = NewStruct(manager, S("com.sun.star.table.TableBorder"));
    const OleObject filled = NewBorderLine(manager, Value);
    const OleObject empty = NewBorderLine(manager, TOpenBorderLine{});
    const bool outer = Lines != otbNone;
    const bool horizontal = Lines == otbOuterHori || Lines == otbOuterHoriVert;
    const bool vertical = Lines == otbOuterVert || Lines == otbOuterHoriVert;
    for (int i = 0; i < 4; ++i)
        border.set(LineName(i), outer ? filled : empty);
    border.set(LineName(4), horizontal ? filled : empty);
    border.set(LineName(5), vertical ? filled : empty);
    for (int i = 0; i < 6; ++i)
        border.set(ValidName(i), true);
    border.set(S("IsDistanceValid"), false);
    FTableBorderObj.set(S("TableBorder"), border);
}

TOOTable::TOOTable()
    : FRows(std::make_unique<TOOWriterTableRows>()), FColumns(std::make_unique<TOOWriterTableColumns>()),
      FCell(std::make_unique<TOOWriterCell>()), FCellRange(std::make_unique<TOOWriterCellRange>()),
      FTableBorder(std::make_unique<TOOTableBorder>()), FTextTableCursor(std::make_unique<TOOTextTableCursor>()),
      FMargin(std::make_unique<TOOMargin>())
{
}

TOOTable::~TOOTable() = default;

void TOOTable::ReleaseObjects()
{
    FOldName.clear();
    FTableObj = OleObject();
    FRows->ReleaseObjects();
    FColumns->ReleaseObjects();
    FCell->ReleaseObjects();
    FCellRange->ReleaseObjects();
    FTableBorder->ReleaseObjects();
    FTextTableCursor->ReleaseObjects();
    FMargin->ReleaseObjects();
}

TOOWriterCell &TOOTable::GetCell(int Col, int Row)
{
    const OleObject cell = FTableObj.call(S("GetCellByPosition"), {Col, Row}).toObject();
    const OleObject cursor = FTableObj.call(S("CreateCursorByCellName"), {CellNameFromPosition(Col, Row)}).toObject();
    FCell->FCellObj = cell;
    FCell->FTTCursor = cursor;
    return *FCell;
}

TOOWriterCell &TOOTable::GetCellByName(const QString &CellName)
{
    const OleObject cell = FTableObj.call(S("GetCellByName"), {CellName}).toObject();
    const OleObject cursor = FTableObj.call(S("CreateCursorByCellName"), {CellName}).toObject();
    FCell->FCellObj = cell;
    FCell->FTTCursor = cursor;
    return *FCell;
}

TOOWriterCellRange &TOOTable::pointRange(const OleObject &range, const QString &cursorName, const QString &endName)
{
    const OleObject cursor = FTableObj.call(S("CreateCursorByCellName"), {cursorName}).toObject();
    cursor.call(S("GotoCellByName"), {endName, true});
    FCellRange->FCellObj = range;
    FCellRange->FTTCursor = cursor;
    return *FCellRange;
}

TOOWriterCellRange &TOOTable::GetCellRange(int StartCol, int StartRow, int EndCol, int EndRow)
{
    const OleObject range = FTableObj.call(S("GetCellRangeByPosition"), {StartCol, StartRow, EndCol, EndRow}).toObject();
    const QString end = CellNameFromPosition(EndCol, EndRow);
    return pointRange(range, CellNameFromPosition(StartCol, StartRow) + u':' + end, end);
}

TOOWriterCellRange &TOOTable::GetCellRangeByName(const QString &CellRange)
{
    const OleObject range = FTableObj.call(S("GetCellRangeByName"), {CellRange}).toObject();
    const qsizetype colon = CellRange.indexOf(u':');
    return pointRange(range, CellRange, colon < 0 ? CellRange : CellRange.mid(colon + 1));
}

qint32 TOOTable::GetSeparator(int Num) const { return SeparatorOf(FTableObj, Num); }

void TOOTable::SetSeparator(int Num, qint32 Value) { SetSeparatorOf(FTableObj, Num, Value); }

QString TOOTable::Name() const { return FTableObj.call(S("GetName")).toString(); }

void TOOTable::SetName(const QString &Value)
{
    FOldName.clear();
    FTableObj.call(S("SetName"), {Value});
}

TOOTextTableCursor &TOOTable::TextTableCursor()
{
    const QString name = Name();
    if (FOldName != name) {
        FTextTableCursor->FCursorObj = FTableObj.call(S("CreateCursorByCellName"), {S("A1")}).toObject();
        FOldName = name;
    }
    return *FTextTableCursor;
}

TOOWriterTableRows &TOOTable::Rows()
{
    FRows->FParentTableObj = FTableObj;
    return *FRows;
}

TOOWriterTableColumns &TOOTable::Columns()
{
    FColumns->FParentTableObj = FTableObj;
    return *FColumns;
}

TOOMargin &TOOTable::Margin()
{
    FMargin->PointAt(FTableObj);
    return *FMargin;
}

TOOTableBorder &TOOTable::TableBorder()
{
    FTableBorder->FTableBorderObj = FTableObj;
    return *FTableBorder;
}


