#pragma once

#include <QList>
#include <QString>

// Processes and files as tests look at them from outside.
namespace testlib {

// The ids of the running processes whose command line holds `text`.
QList<qint64> processesNaming(const QString &text);

// Copies a folder with everything in it; false when something could not be copied.
bool copyTree(const QString &from, const QString &to);

} // namespace testlib
