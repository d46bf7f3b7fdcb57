#pragma once

#include <QStringList>

// Work done from the command line without a window (also where there is no display).
namespace CommandLine {

// Whether the arguments ask for such work rather than for the window.
bool Handles(const QStringList &arguments);
// Does it; returns the exit code. Messages go to standard error.
int Run(const QStringList &arguments);

} // namespace CommandLine
