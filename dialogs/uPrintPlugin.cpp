// The print plugin's entry: the report preview, made in the library that links Qt's print support.
#include "dialogs/uPrintPlugin.h"

#include "dialogs/frmReportPreview.h"

namespace {

QDialog *newReportPreview(const DivisionReport &report, QWidget *parent) { return new TReportPreviewFrm(report, parent); }

} // namespace

extern "C" __attribute__((visibility("default"))) const PrintPluginEntry *dolmira_print_plugin()
{
    static const PrintPluginEntry entry{PrintPluginVersion, newReportPreview};
    return &entry;
}
