#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QProcess;

// Processes as tests look at them from outside.
namespace testlib {

// The ids of the running processes whose command line holds `text`.
QList<qint64> processesNaming(const QString &text);

// Starts the program built beside the test in `dolmira`, with the environment and folder the
// caller set. With `honourFileModes`, a run as root is made without the capabilities that
// pass over file modes (through setpriv, so that they are not given back on exec), as a user
// would run it.
void StartProgram(QProcess &dolmira, const QStringList &arguments, bool honourFileModes);

// What the program did: its exit code (-1 when it crashed or hung), its standard error and
// its standard output.
struct Outcome {
    int code = -1;
    QString err, out;
};
// Waits up to two minutes for the program StartProgram started to end (a program that hangs
// is killed) and tells what it did.
Outcome FinishProgram(QProcess &dolmira);

} // namespace testlib
