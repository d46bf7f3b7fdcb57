#pragma once

#include <QString>

// A sample calculation to try the program on: a typical divorce of a Moscow couple with eleven
// items, some agreed on and some disputed, and the case details a claim needs. It is made
// anew at `path` (which must not exist) each time, so that whatever the lawyer does with it
// never reaches a file the program ships.
void CreateSampleCalculation(const QString &path);
