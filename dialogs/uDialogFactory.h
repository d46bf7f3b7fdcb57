#pragma once

#include "data/uDivisionProposal.h"
#include "data/uItemCsv.h"
#include "documents/uDivisionReport.h"
#include "data/uProperty.h"

#include <QDialog>

#include <memory>
#include <optional>

class TBoard;
class TconDm;

// The seam between commands and the dialogs they open: every dialog of the program is made
// here, and the command shows it with exec(). Tests install a factory of their own that hands
// in dialogs answering at once, without a modal loop. The dialogs still read and write their
// own data.
class DialogFactory {
public:
    virtual ~DialogFactory() = default;

    // The property editor of the item `item`, or of a new item without one.
    virtual std::unique_ptr<QDialog> PropertyEditor(TconDm &dm, std::optional<ItemKey> item, QWidget *parent);
    // The property list with the parties.
    virtual std::unique_ptr<QDialog> PropertyList(TconDm &dm, QWidget *parent);
    // The case details of the open calculation, with the claim's figures for what the board shows.
    virtual std::unique_ptr<QDialog> CaseDetails(TconDm &dm, const TBoard &board, QWidget *parent);
    // The preview of a proposed division, which applies it; `husband` and `wife` name the parties.
    virtual std::unique_ptr<QDialog> ProposalPreview(TconDm &dm, const DivisionProposal &proposal,
                                                     const QString &husband, const QString &wife, QWidget *parent);
    // The preview of items to import, which adds them.
    virtual std::unique_ptr<QDialog> CsvImport(TconDm &dm, const ItemImport &import, QWidget *parent);
    // The division report in a print preview, with Print and Save as PDF, from the print
    // plugin; DolmiraError when the plugin cannot be loaded.
    virtual std::unique_ptr<QDialog> ReportPreview(const DivisionReport &report, QWidget *parent);
    virtual std::unique_ptr<QDialog> SettingsDialog(QWidget *parent);
    virtual std::unique_ptr<QDialog> AboutDialog(QWidget *parent);
};

DialogFactory &dialogFactory();
// Where the program finds its print plugin.
QString PrintPluginPath();
// Replaces the factory (nullptr restores the real one); the caller keeps ownership.
void setDialogFactory(DialogFactory *replacement);
