/*
 * Builds the program's dialogs and hands each back unshown, owned by the caller through the
 * unique_ptr. Callers get the factory from dialogFactory(), which returns the installed
 * replacement, or a built-in instance when there is none.
 */
#include "dialogs/uDialogFactory.h"

#include "dialogs/frmAbout.h"
#include "dialogs/frmCaseDetails.h"
#include "dialogs/frmCsvImport.h"
#include "dialogs/frmProperty.h"
#include "dialogs/frmPropertyList.h"
#include "dialogs/frmProposal.h"
#include "dialogs/frmReportPreview.h"
#include "dialogs/frmSettings.h"

namespace {

// Returns a reference to the pointer itself, so setDialogFactory() can assign through it and
// dialogFactory() reads the same variable.
DialogFactory *&replaced()
{
    static DialogFactory *factory = nullptr;
    return factory;
}

} // namespace

std::unique_ptr<QDialog> DialogFactory::PropertyEditor(TconDm &dm, std::optional<ItemKey> item, QWidget *parent)
{
    // The key is dereferenced only after this check; without one, the constructor that takes no
    // key is used.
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
    return std::make_unique<TReportPreviewFrm>(report, parent);
}

std::unique_ptr<QDialog> DialogFactory::SettingsDialog(QWidget *parent) { return std::make_unique<TsettingsFrm>(parent); }

std::unique_ptr<QDialog> DialogFactory::AboutDialog(QWidget *parent) { return std::make_unique<TAboutFrm>(parent); }

DialogFactory &dialogFactory()
{
    static DialogFactory real;
    // The choice is made anew on each call, so a reference kept from an earlier call still names
    // the earlier factory. The replacement is held as a bare pointer and must outlive its
    // installation.
    return replaced() ? *replaced() : real;
}

void setDialogFactory(DialogFactory *replacement) { replaced() = replacement; }
