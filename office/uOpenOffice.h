#pragma once

// LibreOffice Writer as an object layer, driven by member name through the automation class
// "com.sun.star.ServiceManager".
//
// How every class of the layer behaves:
// - A parent makes each child wrapper once and owns it. An accessor points the child at the
//   parent's current UNO object and returns that same instance; an item accessor (GetTable,
//   GetCell, GetRow, ...) re-points the collection's one item wrapper. A caller never keeps
//   two items of one collection at once and never frees what an accessor returns.
// - ReleaseObjects empties a wrapper's own references, then those of its children.
// - Enumerations pass as ordinals, Booleans as Booleans, lengths in the suite's units.
//   Colours are 0x00BBGGRR here (red in the lowest byte) and 0x00RRGGBB in the suite.
// - The layer's own checks throw DolmiraError with a fixed English message; the suite's
//   errors reach the caller unchanged as DolmiraError with the suite's message.
//
// The layer's headers: uOpenOfficeTypes.h (enumerations and structures), uOpenOfficeFormat.h
// (formatting groups), uOpenOfficeCollection.h (the collection template), uOpenOfficeCursors.h,
// uOpenOfficeTables.h, uOpenOfficeStyles.h (page styles), uOpenOfficeContent.h (bookmarks and
// frames) and uOpenOfficeServices.h (printer, number formats, locale data); this header, the
// connection and the document, includes them all.

#include "office/uOpenOfficeCollection.h"
#include "office/uOpenOfficeContent.h"
#include "office/uOpenOfficeCursors.h"
#include "office/uOpenOfficeFormat.h"
#include "office/uOpenOfficeServices.h"
#include "office/uOpenOfficeStyles.h"
#include "office/uOpenOfficeTables.h"
#include "office/uOpenOfficeTypes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The file URL the suite knows a file by. Relative paths are taken from the working folder.
// The conversion is the office SDK's own once its UNO server is registered, so that a URL
// made here equals the one the suite reports for the same file.
QString PathToFileURL(const QString &Path);
// Installs the conversion PathToFileURL uses (the UNO server does).
void SetFileUrlConverter(std::function<QString(const QString &path)> converter);

// A com.sun.star.beans.PropertyValue made through the service manager.
OleObject NewPropertyValue(const OleObject &ServiceManager, const QString &Name, const OleVariant &Value);

// How long the office may take to store a document (SaveDocument, StoreCopy, ExportToPDF):
// a store that has not finished by then fails, and the office is ended (an office that finds
// the disk full may otherwise spin for many minutes). 300 seconds unless set otherwise.
void SetStoreTimeLimit(int seconds);
// Whether the office can show its documents in windows: there is a display, and the office
// has the window plugins of its toolkit (an office installed without them, as Debian's
// "-nogui" packages are, runs headless only, where a document loaded to be shown never
// appears). Decided from the installation in `programFolder` (by default UNO_PATH, else
// LibreOffice's program folder) and the environment, without starting the office.
bool WriterShowsWindows(const QString &programFolder = {});

// The automation class of the suite.
inline constexpr auto OpenOfficeProgId = "com.sun.star.ServiceManager";

// The connection to the running suite and the one document bound to it.
class TOpenOffice {
public:
    TOpenOffice();
    // Drops the references; closes nothing and leaves the suite running.
    virtual ~TOpenOffice();
    TOpenOffice(const TOpenOffice &) = delete;
    TOpenOffice &operator=(const TOpenOffice &) = delete;

    virtual void ReleaseObjects();
    // Binds the open document of that file, or loads it (a new document when FileName is
    // empty) in a new frame. A template (oomAsTemplate) is always loaded, read-only, as a new
    // untitled document.
    virtual void OpenDocument(const QString &FileName, TOpenOM OpenMode, TOpenMM Macro);
    virtual void SaveDocument(const QString &FileName, const QString &FileType) = 0;
    // Stores a PDF copy; ".pdf" is appended unless the name ends in it.
    virtual void ExportToPDF(const QString &FileName);

    // True while the suite's desktop is held. Writing true connects and never throws: a
    // suite that cannot be reached leaves it false. Writing false releases the document only.
    bool Connect() const { return !FDesktop.isNull(); }
    void SetConnect(bool Value);
    // Why the last connection failed, as the automation server told; empty after a success.
    const QString &ConnectError() const { return FConnectError; }
    bool Visible() const;
    void SetVisible(bool Value);
    bool Modified() const;
    void SetModified(bool Value);
    // While the controllers are locked, the document's views are neither updated nor laid out
    // after each change, so that long work on it, and storing it, take time in proportion to
    // the document. UnlockControllers undoes the lock, and does nothing when no document is
    // bound or none is locked.
    void LockControllers();
    void UnlockControllers();
    TOpenLocale DocLocale() const;
    void SetDocLocale(const TOpenLocale &Value);
    // Dates the document as created and last modified at that moment: a document made from a
    // template otherwise keeps the template's creation date.
    void SetDocumentDates(const QDateTime &When);
    // Names the document where the office shows it (its window's title, and the name Save As
    // offers) in place of "Untitled 1"; the stored document properties stay as they are.
    void SetTitle(const QString &Title);

    // Binds the document of that file when the suite has it open.
    bool ConnectTo(const QString &FileName);
    // Closes the document; ends the suite when that was its last frame.
    void CloseDocument();
    void ShowPreview();
    void ClosePreview();
    void ExecMacro(const QString &MacroName);
    TOONumberFormats &NumberFormats();
    TOOGlobalLocale &GlobalLocale();

protected:
    QString FNewName;
    QString FProgType;
    std::unique_ptr<TOONumberFormats> FNumberFormats;
    std::unique_ptr<TOOGlobalLocale> FLocale;
    OleObject FDesktop;
    OleObject FDocument;

private:
    void dispatch(const OleObject &frame, const QString &command);

    QString FConnectError;
};

// A Writer document.
class TOOWriter : public TOpenOffice {
public:
    TOOWriter();
    ~TOOWriter() override;

    void ReleaseObjects() override;
    // As the inherited one; afterwards both cursors stand at the end of the document.
    void OpenDocument(const QString &FileName, TOpenOM OpenMode, TOpenMM Macro) override;
    // Stores as a Writer file (.odt) or, for FileType "Word97" or a .doc name, a Word 97 file.
    void SaveDocument(const QString &FileName, const QString &FileType) override;
    // Stores a copy in the same formats, as ExportToPDF does: the file does not become the
    // document's own, so the office neither locks it nor writes to it afterwards.
    void StoreCopy(const QString &FileName, const QString &FileType);
    void InsertDocument(const QString &FileName, TOpenIP InsertPosition);
    // A new search from the start; the match is selected in the model cursor.
    bool FindFirst(const QString &SearchString, TOpenSP Param);
    bool FindNext();
    // Replaces every match literally; how many is not reported. This and
    // ReplaceAllByParagraphs keep their descriptors for the document, so that a run of
    // replacements costs a few calls each.
    void ReplaceAll(const QString &SearchString, const QString &ReplaceString, TOpenRP Param);
    // Replaces every occurrence of SearchString (as it is written, wherever it stands) by the
    // paragraphs: the first continues the match's paragraph, each further one starts a new
    // paragraph of the same style (a carriage return in a text parts it there too). A few
    // calls a match, whatever the count; paragraphs, unlike line breaks, keep the office's
    // layout of a long list in proportion to its length.
    void ReplaceAllByParagraphs(const QString &SearchString, const QStringList &Paragraphs);
    qint32 PageCount() const;

    TOOTables &Tables();
    TOOModelCursor &ModelCursor();
    TOOViewCursor &ViewCursor();
    TOOWriterPageStyles &PageStyles();
    TOOBookmarks &Bookmarks();
    TOOTextFrames &TextFrames();
    TOOGraphicFrames &GraphicFrames();
    TOOWriterPrinter &Printer();

private:
    // Selects the last match in the model cursor; a failure there is no failure of the search.
    bool found();
    void store(const char *method, const QString &FileName, const QString &FileType);
    // `kept`, one of the descriptors below, made by the document's method `create` when the
    // document has none yet.
    const OleObject &descriptor(OleObject &kept, const char *create);

    OleObject FSD;
    OleObject FSF;
    // The replacements' descriptors, of the document FDescriptorsDocument; FReplaceOptions
    // holds the whole-word and case options last set on FReplaceDescriptor (-1: not known).
    OleObject FReplaceDescriptor;
    OleObject FParagraphsDescriptor;
    OleObject FDescriptorsDocument;
    int FReplaceOptions = -1;
    std::unique_ptr<TOOTables> FTables;
    std::unique_ptr<TOOModelCursor> FModelCursor;
    std::unique_ptr<TOOViewCursor> FViewCursor;
    std::unique_ptr<TOOWriterPageStyles> FPageStyles;
    std::unique_ptr<TOOBookmarks> FBookmarks;
    std::unique_ptr<TOOTextFrames> FTextFrames;
    std::unique_ptr<TOOGraphicFrames> FGraphicFrames;
    std::unique_ptr<TOOWriterPrinter> FPrinter;
};
