#include "documents/uDocumentOutput.h"

#include "config/uErrors.h"
#include "config/uLocalization.h"
#include "office/uOpenOffice.h"
#include "office/uOutputFile.h"
#include "office/uWord.h"
#include "office/uWordEngine.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

DocumentTable ModelTable(const QAbstractItemModel &model, const QList<int> &columns)
{
    DocumentTable table;
    for (int column : columns)
        table.captions << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList texts;
        for (int column : columns) {
            const QModelIndex index = model.index(row, column);
            const QVariant shown = model.data(index, Qt::DisplayRole);
            texts << (shown.isValid() || !model.data(index, Qt::DecorationRole).isValid()
                          ? shown.toString()
                          : model.data(index, Qt::ToolTipRole).toString());
        }
        table.rows << texts;
    }
    return table;
}

void ConnectWriter(TOOWriter &writer)
{
    writer.SetConnect(true);
    // The reason, when the office said one, follows on a line of its own: "LibreOffice is not
    // installed" asks for another remedy than an office that does not answer.
    if (!writer.Connect())
        throw DolmiraError(writer.ConnectError().isEmpty() ? Text("sMsgNotConnected")
                                                           : Text("sMsgNotConnected") + u'\n' + writer.ConnectError());
}

namespace {

const char *KindText(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Claim:
        return "sDocNameClaim";
    case DocumentKind::Division:
        return "sDocNameDivision";
    case DocumentKind::PropertyList:
        return "sDocNamePropertyList";
    case DocumentKind::Report:
        return "sDocNameReport";
    }
    return "sDocNameDivision";
}

// The first word of a party's name: the surname, as the names are written.
QString Surname(const QString &name) { return name.simplified().section(u' ', 0, 0); }

} // namespace

QString DocumentName(DocumentKind kind, const QString &husband, const QString &wife, const QDate &date)
{
    QStringList surnames;
    for (const QString &name : {husband, wife}) {
        const QString surname = WordEngine::fileSafeStem(Surname(name));
        if (!surname.isEmpty())
            surnames << surname;
    }
    QStringList parts{Text(KindText(kind))};
    if (!surnames.isEmpty())
        parts << surnames.join(QStringLiteral(", "));
    parts << date.toString(Qt::ISODate);
    return WordEngine::fileSafeStem(parts.join(QStringLiteral(" \u2014 ")));
}

QString DocumentName(DocumentKind kind, const std::optional<DivisionRow> &division, const QDate &date)
{
    return division ? DocumentName(kind, division->FirstPart, division->SecondPart, date)
                    : DocumentName(kind, QString(), QString(), date);
}

void FinishInWord(TWord &word, const DocumentTarget &target)
{
    if (target.shown()) {
        if (!target.name.isEmpty())
            word.MyWord.object(QStringLiteral("ActiveDocument"))
                .get(QStringLiteral("BuiltInDocumentProperties"), {QStringLiteral("Title")})
                .toObject()
                .set(QStringLiteral("Value"), target.name);
        word.Show();
        return;
    }
    word.SaveAs(target.path);
    word.Close();
}

bool WriterStores(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("odt") || suffix == QLatin1String("doc") || suffix == QLatin1String("pdf");
}

DocumentTarget WriterTargetFor(const DocumentTarget &target)
{
    if (!target.shown() || WriterShowsWindows())
        return target;
    return {WordEngine::newShownPath(target.name, QStringLiteral("odt")), target.name};
}

void TellWrittenInsteadOfShown(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const bool opened = WordEngine::openShown(path);
    throw DocumentNotShown(Text("sMsgWriterNoWindows") + QStringLiteral("\n\n") +
                               Text(opened ? "sMsgDocumentOpened" : "sMsgDocumentNotShown").arg(shown),
                           path);
}

WriterControllersLocked::WriterControllersLocked(TOOWriter &writer) : m_writer(writer) { m_writer.LockControllers(); }

WriterControllersLocked::~WriterControllersLocked()
{
    try {
        m_writer.UnlockControllers();
    } catch (...) {
        // The office may be gone already; there is nothing left to show then.
    }
}

void FinishInWriter(TOOWriter &writer, const DocumentTarget &target)
{
    if (target.shown()) {
        if (!target.name.isEmpty())
            writer.SetTitle(target.name);
        return;
    }
    // The office stores a copy in a hidden file beside the target, which takes the target's
    // name once the office is done and the file is on disk. Storing to the target itself, the
    // office would write through a symbolic link, make a missing folder and leave half a file
    // on a full disk; as a copy, the hidden file never becomes the document's own and gets
    // no lock file beside it.
    const QString suffix = QFileInfo(target.path).suffix().toLower();
    // The office names what it stores by the extension: any other would store beside the
    // hidden file and leave that empty.
    if (!WriterStores(target.path))
        throw DolmiraError(QStringLiteral("Writer stores .odt, .doc or .pdf: \"%1\".").arg(target.path));
    TOutputFile output(target.path);
    output.release();
    try {
        if (suffix == QLatin1String("pdf"))
            writer.ExportToPDF(output.temporaryPath());
        else
            writer.StoreCopy(output.temporaryPath(),
                             suffix == QLatin1String("doc") ? QStringLiteral("Word97") : QStringLiteral("Writer"));
    } catch (const DolmiraError &e) {
        // The office leaves the lock file of a store that failed; it names our hidden file,
        // so it is no other program's.
        const QFileInfo hidden(output.temporaryPath());
        QFile::remove(hidden.absolutePath() + QStringLiteral("/.~lock.") + hidden.fileName() + u'#');
        throw output.failure(e.message());
    }
    writer.CloseDocument();
    output.commit();
}

void AbandonInWriter(TOOWriter &writer, const DocumentTarget &target) noexcept
{
    bool stopped = false;
    try {
        if (const std::exception_ptr failure = std::current_exception())
            std::rethrow_exception(failure);
    } catch (const SilentAbort &) {
        stopped = true;
    } catch (const DocumentStopped &) {
        stopped = true;
    } catch (...) {
    }
    // A shown document stays as far as it came, for the user to see; one the user stopped goes.
    if (target.shown() && !stopped)
        return;
    try {
        writer.CloseDocument();
    } catch (...) {
        // The office may be gone already; there is nothing left to close then.
    }
}

QString OutputRefusal(const QString &output, const QString &calculation)
{
    struct stat in {}, out {};
    if (!calculation.isEmpty() && ::stat(QFile::encodeName(calculation).constData(), &in) == 0 &&
        ::stat(QFile::encodeName(output).constData(), &out) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
        return Text("sMsgOutputIsCalculation")
            .arg(QDir::toNativeSeparators(output), QDir::toNativeSeparators(calculation));
    return TOutputFile::refusal(output);
}

void WriteDocumentFile(const QString &path, const QByteArray &bytes, const QString &calculation)
{
    if (const QString refusal = OutputRefusal(path, calculation); !refusal.isEmpty())
        throw DolmiraError(refusal);
    TOutputFile output(path);
    output.write(std::string_view(bytes.constData(), size_t(bytes.size())));
    output.commit();
}
