#pragma once

#include "documents/uDivisionReport.h"

class QDialog;
class QWidget;

// What the print plugin (dolmira_print.so) gives the program that loads it: one table of
// functions, returned by its only exported function. The plugin alone links Qt's print
// support, so that the program starts without it and loads it when a report is first
// previewed. The plugin uses the program's own report, texts and command helpers, which the
// program exports to it; both are built together, and the table's version guards against a
// plugin of another build.
struct PrintPluginEntry {
    int version;
    // The division report in Qt's print preview (a TReportPreviewFrm), owned by the caller.
    QDialog *(*newReportPreview)(const DivisionReport &report, QWidget *parent);
};

inline constexpr int PrintPluginVersion = 1;
inline constexpr auto PrintPluginEntryName = "dolmira_print_plugin";
using PrintPluginEntryFunction = const PrintPluginEntry *();
