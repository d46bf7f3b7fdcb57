#pragma once

#include "office/uAutomation.h"

#include <QString>

#include <functional>

// What the LibreOffice plugin (dolmira_uno.so) gives the program that loads it: one table of
// functions, returned by its only exported function. The plugin uses the program's own
// automation types, so the program exports its symbols to it; both are built together, and
// the table's version guards against a plugin of another build.
struct UnoPluginEntry {
    int version;
    // A handle to the office's service manager; DolmiraError when it cannot be reached.
    OleObject (*createServiceManager)();
    // A file path as the office writes it as a URL.
    QString (*fileUrl)(const QString &path);
    void (*endStartedOfficeOnExit)();
    void (*shutdown)();
    // Ends the office of a run that ends it; async-signal-safe, for a signal handler.
    void (*endOfficeNow)();
    // A time limit on the calls made until endTimeLimit, which tells how it ended (0 in
    // time, 1 at the deadline, 2 early, once `hopeless` had held for a while).
    void (*startTimeLimit)(int ms, std::function<bool()> hopeless);
    int (*endTimeLimit)();
    void (*keepOfficeForSession)();
    // Starts the office without waiting for it; DolmiraError when it cannot be started.
    void (*startOfficeAhead)();
    // The process id of the office this process started and that still runs, or 0.
    qint64 (*startedOfficePid)();
};

inline constexpr int UnoPluginVersion = 4;
inline constexpr auto UnoPluginEntryName = "dolmira_uno_plugin";
using UnoPluginEntryFunction = const UnoPluginEntry *();
