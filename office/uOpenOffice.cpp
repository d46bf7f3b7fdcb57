/*
 * Drives an office document by calling UNO members by name on automation objects. SetConnect
 * obtains the desktop, which OpenDocument then needs to bind a document that is already open or to
 * load one; most other methods are calls on the FDocument it leaves behind. The accessors hand the
 * current FDocument to a child wrapper before returning it, so fetching the wrapper again after a
 * change of document is what brings it up to date. Stores and the PDF export go through
 * storeWithinLimit, which turns an expired limit into an error of its own. Search state and
 * replacement descriptors belong to one document and are dropped or remade when another takes its
 * place.
 */
#include "office/uOpenOffice.h"
#include "office/uOpenOfficeShared.h"

#include "config/uErrors.h"
#include "config/uLocalization.h"
#include "office/uOutputFile.h"
#include "office/uUnoServer.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cmath>
namespace {

// The names the office is called by: services, members and properties.
using UnoName = QString;

using namespace oo;


// The extension of a file name: from its last dot on, when no folder separator follows it.
QString ExtensionOf(const QString &fileName)
{
    // Only the last dot counts: "a.tar.gz" gives ".gz", and a name without a dot gives an empty
    // string.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    // A separator behind the dot means that the dot belongs to a folder: "v1.2/report" has no
    // extension, while "v1.2/report.odt" has ".odt".
    for (qsizetype i = dot + 1; i < fileName.size(); ++i)
        if (fileName[i] == u'\\' || fileName[i] == u':' || fileName[i] == u'/')
            return {};
    return fileName.mid(dot);
}

// In seconds and shared by all stores of the process; storeWithinLimit multiplies it by 1000 as an
// int, which holds up to 2147483 seconds.
int storeSeconds = 300;

// A store of the office into `file` within the time limit; the office's error, or the
// limit's when it ran out first. A store that goes on while the disk is (nearly) full is
// given up early: an office in that state may spin for many minutes and never finish.
void storeWithinLimit(const QString &file, const std::function<void()> &store)
{
    // The limit runs from here until end() is called. The file name is captured by value, so the
    // disk check has its own copy.
    UnoServer::TimeLimit limit(storeSeconds * 1000, [file] { return TOutputFile::LowOnSpace(file); });
    // Turns the way the limit ended into an exception, or returns when the store was in time. Each
    // path below that calls it does so once.
    const auto failIfExpired = [&] {
        switch (limit.end()) {
        case UnoServer::TimeLimit::Outcome::InTime: return;
        case UnoServer::TimeLimit::Outcome::TimedOut: throw DolmiraError(Text("sMsgStoreTimedOut").arg(storeSeconds));
        case UnoServer::TimeLimit::Outcome::GaveUp:
            throw DolmiraError(Text("sMsgCannotWrite").arg(QDir::toNativeSeparators(file), Text("sWhyNoSpace")));
        }
    };
    try {
        store();
    } catch (const DolmiraError &) {
        // A store cut off by the limit can fail with an error that only tells of the broken call.
        // Asking the limit first reports the time-out or the full disk instead; the office's own
        // error goes on unchanged when the limit was kept.
        failIfExpired();
        throw;
    }
    // A store that returned normally still counts as failed when the limit had expired by then.
    failIfExpired();
}

std::function<QString(const QString &)> &Converter()
{
    // A function-local static is built at first use, so a converter can be installed whatever the
    // order of static initialisation. It stays empty until SetFileUrlConverter is called.
    static std::function<QString(const QString &)> converter;
    return converter;
}

} // namespace

namespace oo {

[[noreturn]] void Fail(const char *message) { throw DolmiraError(QString::fromLatin1(message)); }

} // namespace oo

// Nothing is cached here: each call creates the object anew, which is why methods that build
// several structures fetch it once and pass it on.
OleObject oo::ServiceManager() { return CreateOleObject(QString::fromLatin1(OpenOfficeProgId)); }

// UNO structures are not services, so they come from the automation bridge's Bridge_GetStruct and
// not from CreateInstance. The caller fills in the members afterwards.
OleObject oo::NewStruct(const OleObject &manager, const QString &typeName)
{
    return manager.call(UnoName("Bridge_GetStruct"), {typeName}).toObject();
}

// Applies to stores started afterwards; a running one has already been given its limit.
void SetStoreTimeLimit(int seconds) { storeSeconds = seconds; }

void SetFileUrlConverter(std::function<QString(const QString &path)> converter) { Converter() = std::move(converter); }

QString PathToFileURL(const QString &Path)
{
    // Made absolute first, because a file URL has no working folder to be relative to. The file
    // need not exist, as is the case for the target of a store.
    const QString absolute = QFileInfo(Path).absoluteFilePath();
    if (Converter())
        return Converter()(absolute);
    return QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded);
}

// Sets only Name and Value; the structure's other members keep their defaults.
OleObject NewPropertyValue(const OleObject &ServiceManager, const QString &Name, const OleVariant &Value)
{
    const OleObject property = NewStruct(ServiceManager, UnoName("com.sun.star.beans.PropertyValue"));
    property.set(UnoName("Name"), Name);
    property.set(UnoName("Value"), Value);
    return property;
}

bool WriterShowsWindows(const QString &programFolder)
{
    // No X11 and no Wayland display means no windows, whatever is installed. A variable that is
    // set but empty counts as missing.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    // The argument goes before UNO_PATH, and that before the fixed default. A folder that does not
    // exist lists no plugins, so the answer is then false.
    QString folder = programFolder;
    if (folder.isEmpty())
        folder = qEnvironmentVariableIsEmpty("UNO_PATH") ? QStringLiteral("/usr/lib/libreoffice/program")
                                                         : QString::fromLocal8Bit(qgetenv("UNO_PATH"));
    // The toolkits' plugins (gtk3, gtk4, kf5, qt5, qt6, gen): each can open windows; the
    // headless one is built into the core and has no file of its own.
    return !QDir(folder).entryList({QStringLiteral("libvclplug_*.so")}, QDir::Files).isEmpty();
}

TOpenOffice::TOpenOffice()
    : FNumberFormats(std::make_unique<TOONumberFormats>()), FLocale(std::make_unique<TOOGlobalLocale>())
{
}

TOpenOffice::~TOpenOffice() = default;

// FDesktop is kept, so the connection outlives the document and another one can be opened. The two
// wrappers hold references to the document of their own, which have to go as well.
void TOpenOffice::ReleaseObjects()
{
    FDocument = OleObject();
    FLocale->ReleaseObjects();
    FNumberFormats->ReleaseObjects();
}

// The wrapper takes over FDocument at this call only; after another document has been bound, call
// the accessor again before using a reference kept from earlier.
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
    // Writing false leaves FDesktop in place, so Connect() still answers true afterwards.
    if (!Value) {
        ReleaseObjects();
        return;
    }
    // Cleared before the attempt, so that after a success no message of an earlier failure
    // remains.
    FConnectError.clear();
    try {
        const OleObject manager = ServiceManager();
        FDesktop = manager.call(UnoName("CreateInstance"), {UnoName("com.sun.star.frame.Desktop")}).toObject();
    } catch (const DolmiraError &e) {
        // Emptying the desktop makes Connect() answer false, even when an earlier connection had
        // been held.
        FDesktop = OleObject();
        FConnectError = e.message();
    } catch (const std::exception &e) {
        // Other exceptions carry their text as bytes in the local encoding, hence the conversion
        // that DolmiraError does not need.
        FDesktop = OleObject();
        FConnectError = QString::fromLocal8Bit(e.what());
    }
}

// Judged by the size of the frame's window: one side other than zero is enough, so 800 by 0 counts
// as visible and only 0 by 0 as hidden. The height is asked for only when the width is zero. A
// document must be bound.
bool TOpenOffice::Visible() const
{
    const OleObject window =
        FDocument.call(UnoName("GetCurrentController")).toObject().call(UnoName("GetFrame")).toObject().call(UnoName("GetContainerWindow")).toObject();
    if (window.call(UnoName("getPosSize")).toObject().get(UnoName("Width")).toInt() != 0)
        return true;
    return window.call(UnoName("getPosSize")).toObject().get(UnoName("Height")).toInt() != 0;
}

void TOpenOffice::SetVisible(bool Value)
{
    FDocument.call(UnoName("GetCurrentController"))
        .toObject()
        .call(UnoName("GetFrame"))
        .toObject()
        .call(UnoName("GetContainerWindow"))
        .toObject()
        .call(UnoName("SetVisible"), {Value});
}

bool TOpenOffice::Modified() const { return FDocument.call(UnoName("IsModified")).toBool(); }

void TOpenOffice::SetModified(bool Value) { FDocument.call(UnoName("SetModified"), {Value}); }

void TOpenOffice::LockControllers() { FDocument.call(UnoName("LockControllers")); }

void TOpenOffice::UnlockControllers()
{
    // The null test comes first because CloseDocument leaves no document to ask. The office counts
    // its locks, and one call takes back one: after two LockControllers the document is still
    // locked until the second UnlockControllers.
    if (!FDocument.isNull() && FDocument.call(UnoName("HasControllersLocked")).toBool())
        FDocument.call(UnoName("UnlockControllers"));
}

TOpenLocale TOpenOffice::DocLocale() const
{
    TOpenLocale locale;
    locale.Language = FDocument.object(UnoName("CharLocale")).get(UnoName("Language")).toString();
    locale.Country = FDocument.object(UnoName("CharLocale")).get(UnoName("Country")).toString();
    locale.Variant = FDocument.object(UnoName("CharLocale")).get(UnoName("Variant")).toString();
    return locale;
}

void TOpenOffice::SetDocLocale(const TOpenLocale &Value)
{
    // The locale is a structure, which UNO passes by value: changing a member of the one read from
    // CharLocale would change a copy, so a complete one is built and assigned.
    const OleObject locale = NewStruct(ServiceManager(), UnoName("com.sun.star.lang.Locale"));
    locale.set(UnoName("Language"), Value.Language);
    locale.set(UnoName("Country"), Value.Country);
    locale.set(UnoName("Variant"), Value.Variant);
    FDocument.set(UnoName("CharLocale"), locale);
}

void TOpenOffice::SetDocumentDates(const QDateTime &When)
{
    // The fields are written in local time and IsUTC is false to match; the two must change
    // together. At two hours ahead of UTC, 12:30 UTC is stored as 14:30. Fractions of a second are
    // dropped.
    const QDateTime local = When.toLocalTime();
    const OleObject date = NewStruct(ServiceManager(), UnoName("com.sun.star.util.DateTime"));
    date.set(UnoName("Year"), local.date().year());
    date.set(UnoName("Month"), local.date().month());
    date.set(UnoName("Day"), local.date().day());
    date.set(UnoName("Hours"), local.time().hour());
    date.set(UnoName("Minutes"), local.time().minute());
    date.set(UnoName("Seconds"), local.time().second());
    date.set(UnoName("NanoSeconds"), 0);
    date.set(UnoName("IsUTC"), false);
    const OleObject properties = FDocument.call(UnoName("getDocumentProperties"), {}).toObject();
    properties.set(UnoName("CreationDate"), date);
    properties.set(UnoName("ModificationDate"), date);
}

void TOpenOffice::SetTitle(const QString &Title)
{
    FDocument.call(UnoName("SetTitle"), {Title});
}

void TOpenOffice::OpenDocument(const QString &FileName, TOpenOM OpenMode, TOpenMM Macro)
{
    // A template is never bound: the new document made from it must not be the template itself,
    // which a later store would overwrite.
    const bool asTemplate = OpenMode.contains(oomAsTemplate);
    // When the file is already open it is bound as it stands: the hidden and read-only modes and
    // the macro mode take effect only on a load.
    if (!FileName.isEmpty() && !asTemplate && ConnectTo(FileName))
        return;
    const OleObject manager = ServiceManager();
    // An empty name loads FNewName, the factory URL that the derived class sets in its
    // constructor, which gives a new document.
    const QString url = FileName.isEmpty() ? FNewName : PathToFileURL(FileName);
    // ReadOnly false makes the office open the file for writing, which fails ("type detection
    // failed") for a template the user may only read; a template is only ever read.
    std::vector<OleVariant> arguments{
        NewPropertyValue(manager, UnoName("Hidden"), OpenMode.contains(oomHidden)),
        NewPropertyValue(manager, UnoName("AsTemplate"), asTemplate),
        NewPropertyValue(manager, UnoName("ReadOnly"), asTemplate || OpenMode.contains(oomReadOnly)),
        NewPropertyValue(manager, UnoName("MacroExecutionMode"), int(Macro)),
    };
    // "_blank" asks for a new frame, so a load does not replace a document shown in another one.
    // FDesktop must be held by now, through SetConnect.
    FDocument = FDesktop.call(UnoName("LoadComponentFromURL"), {url, UnoName("_blank"), 0, OleVariant(std::move(arguments))}).toObject();
}

bool TOpenOffice::ConnectTo(const QString &FileName)
{
    // Both URLs are put in upper case, so the comparison ignores case, also in escapes such as
    // "%c3" and "%C3".
    const QString wanted = PathToFileURL(FileName).toUpper();
    const OleObject components = FDesktop.call(UnoName("GetComponents")).toObject().call(UnoName("CreateEnumeration")).toObject();
    while (components.call(UnoName("HasMoreElements")).toBool()) {
        const OleObject component = components.call(UnoName("NextElement")).toObject();
        const bool text = component.call(UnoName("SupportsService"), {UnoName("com.sun.star.text.TextDocument")}).toBool();
        // The order of the tests matters: URL is read only from a component known to be a text
        // document, since the desktop also lists components of other kinds. Without a match
        // FDocument stays as it was.
        if (FProgType == QLatin1String("writer") && text && component.get(UnoName("URL")).toString().toUpper() == wanted) {
            FDocument = component;
            return true;
        }
    }
    return false;
}

void TOpenOffice::ExportToPDF(const QString &FileName)
{
    const OleObject manager = ServiceManager();
    // The export filter is named after the kind of document: "writer" gives "writer_pdf_Export".
    const QString filter = FProgType + QStringLiteral("_pdf_Export");
    QString name = FileName;
    // The case of the extension does not matter: "Report.PDF" is kept, while "report.odt" becomes
    // "report.odt.pdf".
    if (ExtensionOf(name).toUpper() != QLatin1String(".PDF"))
        name += QStringLiteral(".pdf");
    std::vector<OleVariant> arguments{NewPropertyValue(manager, UnoName("FilterName"), filter),
                                      NewPropertyValue(manager, UnoName("Overwrite"), true)};
    // The arguments are moved into the call, so this function must run no more than once.
    storeWithinLimit(name, [&] { FDocument.call(UnoName("StoreToURL"), {PathToFileURL(name), OleVariant(std::move(arguments))}); });
}

void TOpenOffice::CloseDocument()
{
    // True hands over ownership: a party that objects to the closing then has to close the
    // document itself later.
    FDocument.call(UnoName("Close"), {true});
    ReleaseObjects();
    // Counted after the close, so that the document's own frame is no longer among them. Any frame
    // left, even one opened by somebody else, keeps the office running.
    if (FDesktop.get(UnoName("Frames")).toObject().get(UnoName("Count")).toInt() == 0) {
        FDesktop.call(UnoName("Terminate"));
        SetConnect(false);
        // SetConnect(false) does not let go of the desktop, and the one held here has just been
        // terminated; emptying it makes Connect() answer false.
        FDesktop = OleObject();
    }
}

// Runs a command URL in the given frame, as the office's menus do, for actions reached by command
// and not by a member of the document. The argument list holds a single PropertyValue left at its
// defaults.
void TOpenOffice::dispatch(const OleObject &frame, const QString &command)
{
    const OleObject manager = ServiceManager();
    const OleObject helper = manager.call(UnoName("CreateInstance"), {UnoName("com.sun.star.frame.DispatchHelper")}).toObject();
    std::vector<OleVariant> arguments{NewStruct(manager, UnoName("com.sun.star.beans.PropertyValue"))};
    helper.call(UnoName("ExecuteDispatch"), {frame, command, UnoName(""), 0, OleVariant(std::move(arguments))});
}

void TOpenOffice::ShowPreview()
{
    dispatch(FDocument.call(UnoName("GetCurrentController")).toObject().call(UnoName("GetFrame")).toObject(), UnoName(".uno:PrintPreview"));
}

void TOpenOffice::ClosePreview()
{
    dispatch(FDocument.call(UnoName("GetCurrentController")).toObject().call(UnoName("GetFrame")).toObject(), UnoName(".uno:ClosePreview"));
}

void TOpenOffice::ExecMacro(const QString &MacroName)
{
    dispatch(FDesktop.call(UnoName("GetCurrentFrame")).toObject(), QStringLiteral("macro:///") + MacroName);
}

TOOWriter::TOOWriter()
    : FTables(std::make_unique<TOOTables>()), FModelCursor(std::make_unique<TOOModelCursor>()),
      FViewCursor(std::make_unique<TOOViewCursor>()), FPageStyles(std::make_unique<TOOWriterPageStyles>()),
      FBookmarks(std::make_unique<TOOBookmarks>()), FTextFrames(std::make_unique<TOOTextFrames>()),
      FGraphicFrames(std::make_unique<TOOGraphicFrames>()), FPrinter(std::make_unique<TOOWriterPrinter>())
{
    // The inherited methods rely on these two: OpenDocument loads FNewName for an empty file name,
    // ConnectTo binds only when FProgType is "writer", and ExportToPDF builds its filter name from
    // it.
    FNewName = QStringLiteral("private:factory/swriter");
    FProgType = QStringLiteral("writer");
}

TOOWriter::~TOOWriter() { FSD = OleObject(); }

// FReplaceOptions needs no reset here: with FDescriptorsDocument empty, descriptor() sets it to -1
// as soon as it serves the next document.
void TOOWriter::ReleaseObjects()
{
    TOpenOffice::ReleaseObjects();
    FSD = OleObject();
    FSF = OleObject();
    FReplaceDescriptor = OleObject();
    FParagraphsDescriptor = OleObject();
    FDescriptorsDocument = OleObject();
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
    // Search results and descriptors of the previous document mean nothing in this one, so they go
    // before anything can use them.
    FSD = OleObject();
    FSF = OleObject();
    FReplaceDescriptor = OleObject();
    FParagraphsDescriptor = OleObject();
    FDescriptorsDocument = OleObject();
    // Both cursors belong to a single document and are fetched anew, also when the inherited
    // method merely bound an open one. False moves them without extending a selection.
    Access::setCursor(*FModelCursor, FDocument.call(UnoName("GetText")).toObject().call(UnoName("CreateTextCursor")).toObject());
    Access::setCursor(*FViewCursor, FDocument.call(UnoName("GetCurrentController")).toObject().call(UnoName("GetViewCursor")).toObject());
    Access::cursor(*FViewCursor).call(UnoName("GotoEnd"), {false});
    Access::cursor(*FModelCursor).call(UnoName("GotoEnd"), {false});
}

void TOOWriter::InsertDocument(const QString &FileName, TOpenIP InsertPosition)
{
    const QString url = PathToFileURL(FileName);
    TOOModelCursor &cursor = ModelCursor();
    // For any other position the text goes in where the model cursor stands.
    if (InsertPosition == oipEnd || InsertPosition == oipEndNewPage)
        cursor.GotoEnd(false);
    if (InsertPosition == oipEndNewPage) {
        // The break is set at the end of the document, so the cursor has to be moved there first;
        // it is then sent to the end again before the insertion.
        cursor.SetBreakType(obtPageBefore);
        cursor.GotoEnd(false);
    }
    Access::cursor(cursor).call(UnoName("InsertDocumentFromURL"), {url, OleVariant(std::vector<OleVariant>{})});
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
    // Tested last, so Writer wins when type and name disagree: "Word97" with "a.odt" stores a
    // Writer file, and "Writer" with "a.doc" stores one named "a.doc.odt".
    if (FileType == QLatin1String("Writer") || given == QLatin1String(".ODT")) {
        filter = QStringLiteral("writer8");
        extension = QStringLiteral(".odt");
    }
    QString name = FileName;
    // The extension is added to the name and replaces nothing: "notes.txt" becomes
    // "notes.txt.odt", while "NOTES.ODT" stays as it is.
    if (given != extension.toUpper())
        name += extension;
    const OleObject manager = ServiceManager();
    std::vector<OleVariant> arguments{NewPropertyValue(manager, UnoName("FilterName"), filter),
                                      NewPropertyValue(manager, UnoName("Overwrite"), true)};
    storeWithinLimit(name, [&] { FDocument.call(QLatin1String(method), {PathToFileURL(name), OleVariant(std::move(arguments))}); });
}

void TOOWriter::SaveDocument(const QString &FileName, const QString &FileType) { store("StoreAsURL", FileName, FileType); }

void TOOWriter::StoreCopy(const QString &FileName, const QString &FileType) { store("StoreToURL", FileName, FileType); }

bool TOOWriter::found()
{
    // FSF, not the cursor, holds the result of the search: FindNext goes on from it, so a
    // selection that fails does not disturb the search.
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
    // Emptied before the office is called: if a call below throws, FindNext finds no match to go
    // on from and cannot continue an older search.
    FSD = OleObject();
    FSF = OleObject();
    FSD = FDocument.call(UnoName("CreateSearchDescriptor")).toObject();
    FSD.set(UnoName("SearchString"), SearchString);
    FSD.set(UnoName("SearchBackwards"), Param.contains(ospBackwards));
    FSD.set(UnoName("SearchCaseSensitive"), Param.contains(ospCaseSensitive));
    FSD.set(UnoName("SearchWords"), Param.contains(ospWholeWords));
    FSD.set(UnoName("SearchRegularExpression"), Param.contains(ospRegExp));
    const OleVariant match = FDocument.call(UnoName("FindFirst"), {FSD});
    // No match arrives as a value that is no object, which leaves FSF empty and makes found()
    // return false.
    FSF = match.isObject() ? match.toObject() : OleObject();
    return found();
}

bool TOOWriter::FindNext()
{
    // Also reached after a search that has run out, since that empties FSF too: a loop has to stop
    // at the first false.
    if (FSF.isNull())
        Fail("Method FindNext without FindFirst.");
    // Goes on from the end of the last match with the descriptor of FindFirst, so text and options
    // stay the same.
    const OleVariant match = FDocument.call(UnoName("FindNext"), {FSF.get(UnoName("End")), FSD});
    FSF = match.isObject() ? match.toObject() : OleObject();
    return found();
}

const OleObject &TOOWriter::descriptor(OleObject &kept, const char *create)
{
    // Made once for the document and kept: each further search sets only what differs.
    if (FDescriptorsDocument.get() != FDocument.get()) {
        // Compared by object because ConnectTo can change FDocument without clearing the
        // descriptors. The options become unknown along with the descriptor they were set on.
        FReplaceDescriptor = OleObject();
        FParagraphsDescriptor = OleObject();
        FReplaceOptions = -1;
        FDescriptorsDocument = FDocument;
    }
    if (kept.isNull()) {
        OleObject made = FDocument.call(UnoName(create)).toObject();
        // Recognised by address, so callers must pass the member itself. The descriptor is kept
        // only once it is set up: if setting the option throws, the next call makes a new one.
        if (&kept == &FParagraphsDescriptor)
            made.set(UnoName("SearchCaseSensitive"), true);
        kept = std::move(made);
    }
    return kept;
}

void TOOWriter::ReplaceAll(const QString &SearchString, const QString &ReplaceString, TOpenRP Param)
{
    const OleObject &replace = descriptor(FReplaceDescriptor, "CreateReplaceDescriptor");
    replace.set(UnoName("SearchString"), SearchString);
    replace.set(UnoName("ReplaceString"), ReplaceString);
    // Whole words count 1 and case 2, so the value runs from 0 to 3 and -1 equals none of them.
    // Calls into the office are saved while the options stay the same; if one of the two settings
    // throws, the next call sets both again.
    const int options = (Param.contains(orpWholeWords) ? 1 : 0) | (Param.contains(orpCaseSensitive) ? 2 : 0);
    if (options != FReplaceOptions) {
        FReplaceOptions = -1; // until both are set
        replace.set(UnoName("SearchWords"), Param.contains(orpWholeWords));
        replace.set(UnoName("SearchCaseSensitive"), Param.contains(orpCaseSensitive));
        FReplaceOptions = options;
    }
    FDocument.call(UnoName("ReplaceAll"), {replace});
}

// With "a", "b" and "c" for the match X, the paragraph "1X2" becomes "1a", "b" and "c2". An empty
// list removes the matches. The search has its own descriptor and leaves the state of FindFirst
// and FindNext alone.
void TOOWriter::ReplaceAllByParagraphs(const QString &SearchString, const QStringList &Paragraphs)
{
    // Each match is found once and its text becomes the paragraphs in one call, which the
    // office parts at each carriage return: its regular-expression replacement, and a
    // replacement of many lines, take time with the square of the lines in a table cell.
    const QString text = Paragraphs.join(u'\r');
    const OleObject &search = descriptor(FParagraphsDescriptor, "CreateSearchDescriptor");
    search.set(UnoName("SearchString"), SearchString);
    OleVariant match = FDocument.call(UnoName("FindFirst"), {search});
    while (match.isObject()) {
        const OleObject range = match.toObject();
        range.call(UnoName("SetString"), {text});
        // Searched on behind what went in (the range now holds it), so that nothing inserted
        // is found again.
        match = FDocument.call(UnoName("FindNext"), {range, search});
    }
}

qint32 TOOWriter::PageCount() const
{
    // Refreshed first, so that the count reflects changes made to the text since the last layout.
    FDocument.call(UnoName("Refresh"));
    return FDocument.call(UnoName("GetCurrentController")).toObject().get(UnoName("PageCount")).toInt();
}

// A collection gets the document as its parent and asks it for its contents on each use, so
// nothing has to be fetched here.
TOOTables &TOOWriter::Tables() { return Access::withParent(*FTables, FDocument); }

// Only the document is handed over here; the cursor object itself comes from OpenDocument, which
// therefore has to run first. The same holds for ViewCursor.
TOOModelCursor &TOOWriter::ModelCursor() { return Access::withDocument(*FModelCursor, FDocument); }

TOOViewCursor &TOOWriter::ViewCursor() { return Access::withDocument(*FViewCursor, FDocument); }

TOOWriterPageStyles &TOOWriter::PageStyles() { return Access::withParent(*FPageStyles, FDocument); }

TOOBookmarks &TOOWriter::Bookmarks() { return Access::withParent(*FBookmarks, FDocument); }

TOOTextFrames &TOOWriter::TextFrames() { return Access::withParent(*FTextFrames, FDocument); }

TOOGraphicFrames &TOOWriter::GraphicFrames() { return Access::withParent(*FGraphicFrames, FDocument); }

TOOWriterPrinter &TOOWriter::Printer()
{
    FPrinter->FDocument = FDocument;
    return *FPrinter;
}
