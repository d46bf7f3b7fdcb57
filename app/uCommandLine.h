#pragma once

#include <QStringList>

#include <functional>

class QTextStream;

// Work done from the command line without a window (also where there is no display).
namespace CommandLine {

// Whether the arguments ask for such work rather than for the window: anything but Qt's
// own options and one calculation file. Decided before any application object exists, so
// that a mistyped option is a usage error and needs no display.
bool Handles(const QStringList &arguments);
// Whether that work paints (the division report), so that it needs Qt's fonts: it runs on
// the offscreen platform, without any display.
bool Paints(const QStringList &arguments);
// Does it; returns the exit code. Messages go to standard error.
int Run(const QStringList &arguments);

// The office suite that writes `output`: `suite` when one is chosen (SuiteWord or
// SuiteWriter; -1 when not), else the one the extension names (.docx: Word; .odt, .doc, .pdf:
// Writer), else the OfficeSuite setting. Throws DolmiraError when that suite does not write
// such a file.
int SuiteFor(const QString &output, int suite);

// Runs `work` and returns its exit code. Whatever it throws is told on `err` and ends it with
// exit code 1, so that the program always ends in order (and ends the office bridge).
int Reported(QTextStream &err, const std::function<int()> &work);

} // namespace CommandLine
