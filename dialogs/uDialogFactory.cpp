/*
 * Makes the program's dialogs behind virtual methods, so that another factory can take over.
 * Callers go through dialogFactory(), which gives the replacement if one is set and otherwise one
 * shared default object. The dialogs are constructed directly, except the report preview: its
 * function comes from a library that is loaded at first use and checked for its version.
 */
#include "dialogs/uDialogFactory.h"

#include "dialogs/frmAbout.h"
#include "dialogs/frmCaseDetails.h"
#include "dialogs/frmCsvImport.h"
#include "dialogs/frmProperty.h"
#include "dialogs/frmPropertyList.h"
#include "dialogs/frmProposal.h"
#include "dialogs/frmSettings.h"
#include "dialogs/uPrintPlugin.h"

#include "config/uConfig.h"
#include "config/uErrors.h"
#include "config/uLocalization.h"

#include <QFile>

#include <dlfcn.h>

namespace {

// Gives a reference to the pointer itself, so that setDialogFactory() can assign through it. Null
// means that no replacement is set.
DialogFactory *&replaced()
{
    static DialogFactory *factory = nullptr;
    return factory;
}

// Loads the print plugin once; it stays loaded for the life of the process, as the classes it
// registers with Qt do.
const PrintPluginEntry &printPlugin()
{
    // Set only after the checks below pass, so a failed load is tried again at the next call.
    static const PrintPluginEntry *loaded = nullptr;
    if (loaded)
        return *loaded;
    const QString path = PrintPluginPath();
    // RTLD_NOW resolves the library's symbols here, so a missing function fails as a load error
    // and not later in the middle of a call. RTLD_LOCAL keeps its symbols from libraries loaded
    // afterwards.
    void *library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw DolmiraError(Text("sMsgPrintUnavailable").arg(QString::fromLocal8Bit(dlerror())));
    const auto function = reinterpret_cast<PrintPluginEntryFunction *>(dlsym(library, PrintPluginEntryName));
    const PrintPluginEntry *entry = function ? function() : nullptr;
    // A missing entry function, a null table and a different version all end the same way. The
    // version is compared before any function of the table is called.
    if (!entry || entry->version != PrintPluginVersion) {
        // The table lies in the library, so `entry` must not be touched after this.
        dlclose(library);
        throw DolmiraError(Text("sMsgPrintUnavailable").arg(path));
    }
    loaded = entry;
    return *entry;
}

} // namespace

std::unique_ptr<QDialog> DialogFactory::PropertyEditor(TconDm &dm, std::optional<ItemKey> item, QWidget *parent)
{
    if (!item)
        return std::make_unique<TpropertyFrm>(dm, parent);
    return std::make_unique<TpropertyFrm>(dm, *item, parent);
}

std::unique_ptr<QDialog> DialogFactory::PropertyList(TconDm &dm, QWidget *parent)
{
    return std::make_unique<TpropertyListFrm>(dm, parent);
}

std::unique_ptr<QDialog> DialogFactory::CaseDetails(TconDm &dm, const TBoard &board, QWidget *parent)
{
    return std::make_unique<TCaseDetailsFrm>(dm, board, parent);
}

std::unique_ptr<QDialog> DialogFactory::ProposalPreview(TconDm &dm, const DivisionProposal &proposal,
                                                        const QString &husband, const QString &wife, QWidget *parent)
{
    return std::make_unique<TProposalFrm>(dm, proposal, husband, wife, parent);
}

std::unique_ptr<QDialog> DialogFactory::CsvImport(TconDm &dm, const ItemImport &import, QWidget *parent)
{
    return std::make_unique<TCsvImportFrm>(dm, import, parent);
}

std::unique_ptr<QDialog> DialogFactory::ReportPreview(const DivisionReport &report, QWidget *parent)
{
    // The plugin returns a plain pointer that the caller owns, taken over here at once. If the
    // plugin fails to load, the exception leaves before any dialog exists.
    return std::unique_ptr<QDialog>(printPlugin().newReportPreview(report, parent));
}

QString PrintPluginPath() { return ApplicationLibraryFolder() + QStringLiteral("/dolmira_print.so"); }

std::unique_ptr<QDialog> DialogFactory::SettingsDialog(QWidget *parent) { return std::make_unique<TsettingsFrm>(parent); }

std::unique_ptr<QDialog> DialogFactory::AboutDialog(QWidget *parent) { return std::make_unique<TAboutFrm>(parent); }

DialogFactory &dialogFactory()
{
    static DialogFactory real;
    // Looked up at each call, so a change of factory takes effect from the next call on. A
    // replacement must live until it is replaced or reset.
    return replaced() ? *replaced() : real;
}

void setDialogFactory(DialogFactory *replacement) { replaced() = replacement; }
