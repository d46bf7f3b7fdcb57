#include "office/uUnoServer.h"

#include "office/uAutomation.h"
#include "office/uOpenOffice.h"
#include "office/uUnoPlugin.h"

#include "config/uConfig.h"
#include "config/uErrors.h"
#include "config/uLocalization.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>

#include <dlfcn.h>

namespace UnoServer {

namespace {

constexpr auto PluginFile = "/dolmira_uno.so";

struct PluginState {
    const UnoPluginEntry *entry = nullptr;
    bool endStartedOfficeOnExit = false;
    bool keepOfficeForSession = false;
};

PluginState &state()
{
    static PluginState plugin;
    return plugin;
}

// The plugin's way to end the run's office, for a signal handler: set once it is loaded.
std::atomic<void (*)()> officeEnder{nullptr};

// The library the loader names first in its message ("libuno_sal.so.3: cannot open shared
// object file: ...", the reason in the user's language).
QString libraryNamed(const QString &message) { return message.section(QLatin1String(": "), 0, 0); }

// Loads the plugin once; the library stays loaded for the life of the process, as the URE
// it links cannot be unloaded.
const UnoPluginEntry &plugin()
{
    PluginState &loaded = state();
    if (loaded.entry)
        return *loaded.entry;
    const QString path = PluginPath();
    if (!QFileInfo(path).isFile())
        throw DolmiraError(Text("sMsgOfficeUnreachable").arg(Text("sMsgFileNotFound").arg(path)));
    void *library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const QString message = QString::fromLocal8Bit(dlerror());
        // The plugin is there and a library it needs could not be loaded: LibreOffice is
        // missing (the plugin links nothing else that the program does not).
        if (const QString library = libraryNamed(message); !library.isEmpty() && library != path)
            throw DolmiraError(Text("sMsgOfficeNotInstalled").arg(library));
        throw DolmiraError(Text("sMsgOfficeUnreachable").arg(message));
    }
    const auto function = reinterpret_cast<UnoPluginEntryFunction *>(dlsym(library, UnoPluginEntryName));
    const UnoPluginEntry *entry = function ? function() : nullptr;
    if (!entry || entry->version != UnoPluginVersion) {
        dlclose(library);
        throw DolmiraError(Text("sMsgOfficeUnreachable").arg(path));
    }
    SetFileUrlConverter(entry->fileUrl);
    if (loaded.endStartedOfficeOnExit)
        entry->endStartedOfficeOnExit();
    if (loaded.keepOfficeForSession)
        entry->keepOfficeForSession();
    officeEnder = entry->endOfficeNow;
    loaded.entry = entry;
    return *entry;
}

} // namespace

QString PluginPath() { return ApplicationLibraryFolder() + QLatin1String(PluginFile); }

bool PluginLoaded() { return state().entry != nullptr; }

void Register()
{
    RegisterOleServer(QString::fromLatin1(OpenOfficeProgId), [] { return plugin().createServiceManager(); });
}

void Shutdown()
{
    if (const UnoPluginEntry *entry = state().entry)
        entry->shutdown();
}

void EndStartedOfficeOnExit()
{
    PluginState &loaded = state();
    loaded.endStartedOfficeOnExit = true;
    if (loaded.entry)
        loaded.entry->endStartedOfficeOnExit();
}

void KeepOfficeForSession()
{
    PluginState &loaded = state();
    loaded.keepOfficeForSession = true;
    if (loaded.entry)
        loaded.entry->keepOfficeForSession();
}

void StartOfficeAhead()
{
    if (!state().keepOfficeForSession)
        return;
    try {
        plugin().startOfficeAhead();
    } catch (const DolmiraError &) {
        // The first document made through Writer says why it cannot be.
    }
}

qint64 StartedOfficeProcess()
{
    const UnoPluginEntry *entry = state().entry;
    return entry ? entry->startedOfficePid() : 0;
}

void EndStartedOfficeNow() noexcept
{
    if (void (*end)() = officeEnder.load())
        end();
}

TimeLimit::TimeLimit(int ms, std::function<bool()> hopeless)
{
    if (const UnoPluginEntry *entry = state().entry) {
        entry->startTimeLimit(ms, std::move(hopeless));
        m_active = true;
    }
}

TimeLimit::Outcome TimeLimit::end()
{
    if (m_active) {
        m_active = false;
        const int outcome = state().entry->endTimeLimit();
        m_outcome = outcome == 1 ? Outcome::TimedOut : outcome == 2 ? Outcome::GaveUp : Outcome::InTime;
    }
    return m_outcome;
}

} // namespace UnoServer
