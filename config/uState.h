#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the program remembers by itself from one run to the next: the calculations opened
// last, the folder of the last one, the main window's geometry and the variant and price
// basis it showed. It lives in a state file of its own, $XDG_STATE_HOME/Dolmira/dolmira.state
// (default ~/.local/state), in INI layout; the settings file is written only by the settings
// dialog. While no state file exists, what older versions kept in the settings file's
// [recent] section is read from there, and the settings file is left as it is; the first
// write puts it in the state file. Remembering is a convenience: a state file that cannot be
// read or written changes nothing else.

// The state file's path ($XDG_STATE_HOME is used only when it is an absolute path).
QString StateFilePath();

// The folder of the calculation used last, for the file dialogs: remembered when a
// calculation is opened, created or saved as. Empty when none is known or the folder is gone.
QString LastCalculationFolder();
void RememberCalculationFolder(const QString &folder);

// The window's geometry (as QWidget::saveGeometry gives it) and the variant and price basis
// last shown (-1 when none is remembered).
struct WindowMemory {
    QByteArray geometry;
    int variant = -1;
    int price = -1;
};
WindowMemory RememberedWindow();
void RememberWindow(const WindowMemory &memory);

// The calculations opened last: at most this many, the latest first.
inline constexpr int RecentLimit = 8;
QStringList RecentCalculations();
// Puts `path` first (once); the oldest beyond RecentLimit go.
void RememberRecentCalculation(const QString &path);
void ForgetRecentCalculations(const QStringList &paths);
