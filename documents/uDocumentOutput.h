#pragma once

#include "documents/uDocumentText.h"

#include "config/uErrors.h"
#include "data/uProperty.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the document generators are given and where their documents go. Plain values only:
// the window (or the command line) gathers them from what it shows.

// A table as a grid shows it: the captions of its visible columns, then each record's texts.
struct DocumentTable {
    QStringList captions;
    QList<QStringList> rows;
};

class QAbstractItemModel;
// The texts of a model as a grid shows them: the captions of `columns` and every row's display
// texts in them. A column that shows a picture only gives the text its tooltip names.
DocumentTable ModelTable(const QAbstractItemModel &model, const QList<int> &columns);

// Where a finished document goes: shown in the office application (an empty path), or
// written to that file and closed. The Word engine writes .docx; Writer stores .odt, .doc or
// PDF by the file's extension.
// A shown document is named `name` (DocumentName) where the office lets the program name it:
// the file the Word engine or the Writer fallback writes, Word's title, the title of Writer's
// window.
struct DocumentTarget {
    QString path;
    QString name = {};
    bool shown() const { return path.isEmpty(); }
};

// What a document is, for its name.
enum class DocumentKind { Claim, Division, PropertyList, Report };
// A document's name as the user finds it among their files: what it is, whose case, and
// when, "Исковое заявление — Кузнецов, Кузнецова — 2026-12-15". The parties are named by
// the first word of each name, the husband's first; a party without a name is left out, and
// the middle part with both. Made safe for a file's name (WordEngine::fileSafeStem).
QString DocumentName(DocumentKind kind, const QString &husband, const QString &wife,
                     const QDate &date = QDate::currentDate());
// The same for the parties of a calculation's division row (none: no parties named).
QString DocumentName(DocumentKind kind, const std::optional<DivisionRow> &division,
                     const QDate &date = QDate::currentDate());

// Told how far a long document has come: `done` of `total` steps. It may stop the work by
// throwing SilentAbort (the user cancelled) or DocumentStopped (the work took too long); the
// document the work opened is then closed, also one that was to be shown.
using DocumentProgress = std::function<void(int done, int total)>;

// A document's making stopped from outside (a time limit), with the text that says so.
class DocumentStopped : public DolmiraError {
public:
    using DolmiraError::DolmiraError;
};

class TWord;
class TOOWriter;

// Connects the Writer object to the office; "Error! Not connected!" when it cannot be reached.
void ConnectWriter(TOOWriter &writer);
// Shows Word's document, titled by the target's name when it has one (the engine names its
// file so), or saves it to the target and quits Word.
void FinishInWord(TWord &word, const DocumentTarget &target);
// Whether Writer stores a document under this file name: .odt, .doc or .pdf.
bool WriterStores(const QString &path);

// Why a document may not be written to `output`: it is the open calculation `calculation`
// under any name (the same path, a hard or a symbolic link to it), or it is no regular file
// (a symbolic link, a folder). Empty when it may be written.
QString OutputRefusal(const QString &output, const QString &calculation);

// Writes a document made by the program itself (a PDF report, a CSV list) to `path`: to a
// hidden file beside it first, published under its name only once complete and durable.
// Throws, writing nothing, when OutputRefusal names a reason.
void WriteDocumentFile(const QString &path, const QByteArray &bytes, const QString &calculation);

// Keeps the controllers of Writer's bound document locked while it is made and stored, so
// that the office lays it out once, when it is shown, not after every change; undone when it
// goes (a closed document needs nothing undone).
// Where a Writer document to be shown goes: shown by the office when it can show windows
// (WriterShowsWindows); else written as .odt into the folder of shown documents under the
// target's name (WordEngine::newShownPath). A target that is a file stays as it is.
DocumentTarget WriterTargetFor(const DocumentTarget &target);
// After a document to be shown was written to `path` instead (WriterTargetFor): opens it with
// the desktop's default application and tells why, as DocumentNotShown (information that
// offers its folder).
[[noreturn]] void TellWrittenInsteadOfShown(const QString &path);

class WriterControllersLocked {
public:
    explicit WriterControllersLocked(TOOWriter &writer);
    ~WriterControllersLocked();
    WriterControllersLocked(const WriterControllersLocked &) = delete;
    WriterControllersLocked &operator=(const WriterControllersLocked &) = delete;

private:
    TOOWriter &m_writer;
};

// Leaves Writer's document open, titled by the target's name when it has one, or stores it in the target's format and closes it. A stored
// document takes the target's name only when complete, as TOutputFile publishes it; when the
// office cannot store it, the document is left open.
void FinishInWriter(TOOWriter &writer, const DocumentTarget &target);
// After a failure: closes Writer's hidden document (one that goes to a file), so that it is
// not left open in the office, and any document when the work was stopped (SilentAbort,
// DocumentStopped). Call it in the handler of the failure. Never throws.
void AbandonInWriter(TOOWriter &writer, const DocumentTarget &target) noexcept;
