#pragma once

#include <QString>

#include <functional>

// The server for the automation class "com.sun.star.ServiceManager": LibreOffice through
// C++ UNO. Members are called by name through the Invocation service, letter case resolved
// with XExactName. The service manager also answers "CreateInstance" (a service by name) and
// "Bridge_GetStruct" (an empty structure of a UNO type, made through CoreReflection).
//
// The server lives in a plugin, dolmira_uno.so in the program's library folder, which is the
// only part of the program that links LibreOffice's URE libraries. It is loaded when the
// class is first asked for, so that the program starts without them, and works with its own
// Word engine where LibreOffice is not installed; asking for the class there fails with the
// reason.
//
// It asks soffice (in UNO_PATH, by default LibreOffice's program folder) to listen on a pipe
// of its own, which starts the user's LibreOffice or hands over to the one running, and
// waits for it at most StartTimeoutMs; an office it started and did not reach by then is
// ended. A started office runs in a process group of its own, with its standard streams on
// /dev/null, so that it never holds the caller's output. A run or a session that ends its
// office (EndStartedOfficeOnExit, KeepOfficeForSession) starts one of its own instead, never
// the user's. When DOLMIRA_UNO_CONNECTION names a UNO connection
// (such as "socket,host=127.0.0.1,port=2002;urp"), it connects there instead, once.
namespace UnoServer {

// Registers the server under "com.sun.star.ServiceManager". Nothing is loaded yet.
void Register();

// Ends the connections to the office before the process exits, so that no bridge thread
// is still reading while the program's libraries are torn down. The office stays running,
// unless EndStartedOfficeOnExit() was called. Does nothing when the plugin was never loaded.
void Shutdown();

// For a run that ends when its document is made (the command line): the office is started
// on a throw-away profile of the run's own (so it is never the user's running office) and is
// ended by Shutdown(), by EndStartedOfficeNow() (which a handler of the signals that end the
// program calls), and, when the program ends in any other way (SIGKILL, a crash), by a
// watcher process that outlives it just long enough. A later run ends such an office if its
// watcher was killed too. Call it once, before any office is reached.
void EndStartedOfficeOnExit();

// For the window's session: as EndStartedOfficeOnExit(), and the office outlives each
// document and connection, hidden once its last document is closed, until the session ends;
// the next document reaches the same office. Call it once, before any office is reached.
void KeepOfficeForSession();

// Starts the office in the background, ahead of the first document, without waiting for it
// (the first document waits only for what is left of its start). Only for a session that
// keeps its office (KeepOfficeForSession). Loads the plugin; does nothing when LibreOffice
// cannot be used (the document then says why) or a UNO connection is named.
void StartOfficeAhead();

// The process id of the office this process started and that still runs, or 0.
qint64 StartedOfficeProcess();

// Ends the office of a run that ends it, at once: for a signal handler (async-signal-safe).
// Does nothing when there is none.
void EndStartedOfficeNow() noexcept;

// A time limit on the calls into the office made while it lives: when they have not returned
// within `ms`, or once `hopeless` (asked every second, when given) has held for half a
// minute, the office is ended (the run's own by signal, any other by ending the connection
// to it), so that the waiting call fails as it does for an office that stopped. Does nothing
// when the plugin is not loaded (no LibreOffice is in use).
class TimeLimit {
public:
    explicit TimeLimit(int ms, std::function<bool()> hopeless = {});
    ~TimeLimit() { end(); }
    TimeLimit(const TimeLimit &) = delete;
    TimeLimit &operator=(const TimeLimit &) = delete;

    enum class Outcome { InTime, TimedOut, GaveUp };
    // Releases the limit; how it ended.
    Outcome end();

private:
    bool m_active = false;
    Outcome m_outcome = Outcome::InTime;
};

// Whether the plugin has been loaded in this process.
bool PluginLoaded();

// The plugin's file.
QString PluginPath();

// The environment variable naming a UNO connection to use instead of starting an office.
inline constexpr auto ConnectionVariable = "DOLMIRA_UNO_CONNECTION";

// How long a starting office is waited for.
inline constexpr int StartTimeoutMs = 30000;

} // namespace UnoServer
