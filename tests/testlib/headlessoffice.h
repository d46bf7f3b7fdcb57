#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A LibreOffice for one test program: headless, with a throw-away user profile, listening on
// a socket of its own, and always ended by its process group (also when a test fails, since
// the destructor ends it).
class HeadlessOffice {
public:
    HeadlessOffice() = default;
    ~HeadlessOffice() { stop(); }
    HeadlessOffice(const HeadlessOffice &) = delete;
    HeadlessOffice &operator=(const HeadlessOffice &) = delete;

    // Starts the office, points the UNO server at it and waits until it answers; false (with
    // the reason in `error`) when it did not within a minute.
    bool start();
    // Ends the office and every process it started.
    void stop();
    // Whether the office process is still running.
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // Sends `signal` to the office and every process it started.
    void signal(int signal) const;
    // Waits up to `ms` for the office to end by itself.
    bool waitForExit(int ms) { return m_process.waitForFinished(ms); }

    QString connection;
    QString error;

private:
    QTemporaryDir m_profile;
    QProcess m_process;
};
