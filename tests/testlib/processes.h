#pragma once

#include <QList>
#include <QString>

// Processes as tests look at them from outside.
namespace testlib {

// The ids of the running processes whose command line holds `text`.
QList<qint64> processesNaming(const QString &text);

} // namespace testlib
