// The LibreOffice plugin: the automation server "com.sun.star.ServiceManager" over C++ UNO,
// loaded by the program at its first use (see office/uUnoServer.h).

#include "office/uUnoServer.h"

#include "office/uAutomation.h"
#include "office/uUnoPlugin.h"

#include "config/uErrors.h"
#include "config/uLocalization.h"

#include <com/sun/star/beans/XExactName.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/bridge/XBridgeFactory.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/beans/XMaterialHolder.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XSingleServiceFactory.hpp>
#include <com/sun/star/reflection/InvocationTargetException.hpp>
#include <com/sun/star/reflection/XIdlArray.hpp>
#include <com/sun/star/reflection/XIdlReflection.hpp>
#include <com/sun/star/reflection/theCoreReflection.hpp>
#include <com/sun/star/script/CannotConvertException.hpp>
#include <com/sun/star/script/XInvocation2.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/TerminationVetoException.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDesktop.hpp>
#include <com/sun/star/frame/XTerminateListener.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/exc_hlp.hxx>
#include <cppuhelper/implbase1.hxx>
#include <osl/file.hxx>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace css = com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace UnoServer {

namespace {

OUString toOU(const QString &text) { return OUString(reinterpret_cast<const sal_Unicode *>(text.utf16()), sal_Int32(text.size())); }

QString toQ(const OUString &text) { return QString(reinterpret_cast<const QChar *>(text.getStr()), text.getLength()); }

QString messageOf(const css::uno::Exception &e) { return toQ(e.Message); }

// The connection to one office: its context, service manager and the services the bridge uses.
struct Office {
    Reference<css::uno::XComponentContext> context;
    Reference<css::lang::XMultiComponentFactory> manager;
    Reference<css::lang::XSingleServiceFactory> invocation;
    Reference<css::reflection::XIdlReflection> reflection;
};
using OfficeRef = std::shared_ptr<Office>;

// Whether the office still answers over the bridge: one round trip.
bool answers(const Office &office)
{
    try {
        office.context->getServiceManager();
        return true;
    } catch (const css::uno::RuntimeException &) {
        return false;
    }
}

// The office's error as the user should read it. An office that no longer answers ended (it
// was closed, or it crashed) whatever the failed call reported: a disposed bridge, or a local
// failure on the objects it left behind. The internal text is kept as a detail line.
DolmiraError officeError(const css::uno::Any &exception, const Office &office)
{
    css::uno::Exception e;
    exception >>= e;
    if (exception.getValueType() == cppu::UnoType<css::lang::DisposedException>::get() || !answers(office))
        return DolmiraError(Text("sMsgOfficeStopped").arg(toQ(e.Message)));
    return DolmiraError(toQ(e.Message));
}

OleVariant fromAny(const OfficeRef &office, const Any &value);
Any toAny(const OleVariant &value);

// One UNO value (an object or a structure) seen through Invocation.
class UnoObject : public AutoObject {
public:
    UnoObject(OfficeRef office, Any value) : m_office(std::move(office)), m_value(std::move(value))
    {
        Sequence<Any> arguments(1);
        arguments.getArray()[0] = m_value;
        // The Invocation service is still offered only through the deprecated factory interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        m_invocation.set(m_office->invocation->createInstanceWithArguments(arguments), UNO_QUERY_THROW);
#pragma GCC diagnostic pop
        m_exact.set(m_invocation, UNO_QUERY);
    }

    // The value to pass back to the suite: a structure with the fields set through us.
    Any value() const
    {
        Reference<css::beans::XMaterialHolder> holder(m_invocation, UNO_QUERY);
        return m_value.getValueTypeClass() == css::uno::TypeClass_STRUCT && holder.is() ? holder->getMaterial() : m_value;
    }

    OleVariant invoke(const QString &name, Kind kind, const OleArgs &args, const OleNamedArgs &named) override
    {
        try {
            if (!named.empty())
                throw DolmiraError(QStringLiteral("%1: UNO members take no named arguments").arg(name));
            if (OleVariant special; serviceManagerMember(name, args, special))
                return special;
            const OUString exact = m_exact.is() ? m_exact->getExactName(toOU(name)) : toOU(name);
            if (exact.isEmpty())
                throw DolmiraError(QStringLiteral("Unknown name \"%1\": the UNO object has no such member.").arg(name));
            if (kind == Kind::Put) {
                m_invocation->setValue(exact, toAny(args.back()));
                return {};
            }
            if (m_invocation->hasProperty(exact) && (args.isEmpty() || !m_invocation->hasMethod(exact)))
                return fromAny(m_office, m_invocation->getValue(exact));
            Sequence<Any> in(sal_Int32(args.size()));
            for (qsizetype i = 0; i < args.size(); ++i)
                in.getArray()[i] = toAny(args[i]);
            Sequence<sal_Int16> outIndices;
            Sequence<Any> out;
            return fromAny(m_office, m_invocation->invoke(exact, in, outIndices, out));
        } catch (const css::reflection::InvocationTargetException &e) {
            throw officeError(e.TargetException.hasValue() ? e.TargetException : css::uno::Any(e), *m_office);
        } catch (const css::uno::Exception &) {
            throw officeError(cppu::getCaughtException(), *m_office);
        }
    }

private:
    // What the automation bridge adds on the service manager.
    bool serviceManagerMember(const QString &name, const OleArgs &args, OleVariant &result)
    {
        if (m_value != Any(m_office->manager) || args.size() != 1)
            return false;
        if (name.compare(QLatin1String("CreateInstance"), Qt::CaseInsensitive) == 0) {
            const Reference<css::uno::XInterface> instance =
                m_office->manager->createInstanceWithContext(toOU(args[0].toString()), m_office->context);
            if (!instance.is())
                throw DolmiraError(QStringLiteral("The service \"%1\" cannot be created").arg(args[0].toString()));
            result = OleObject::make<UnoObject>(m_office, Any(instance));
            return true;
        }
        if (name.compare(QLatin1String("Bridge_GetStruct"), Qt::CaseInsensitive) == 0) {
            const Reference<css::reflection::XIdlClass> type = m_office->reflection->forName(toOU(args[0].toString()));
            if (!type.is())
                throw DolmiraError(QStringLiteral("Unknown type \"%1\"").arg(args[0].toString()));
            Any value;
            type->createObject(value);
            result = OleObject::make<UnoObject>(m_office, value);
            return true;
        }
        return false;
    }

    OfficeRef m_office;
    Any m_value;
    Reference<css::script::XInvocation2> m_invocation;
    Reference<css::beans::XExactName> m_exact;
};

OleVariant fromAny(const OfficeRef &office, const Any &value)
{
    switch (value.getValueTypeClass()) {
    case css::uno::TypeClass_VOID: return {};
    case css::uno::TypeClass_BOOLEAN: return *static_cast<const sal_Bool *>(value.getValue()) != 0;
    case css::uno::TypeClass_BYTE:
    case css::uno::TypeClass_SHORT:
    case css::uno::TypeClass_UNSIGNED_SHORT:
    case css::uno::TypeClass_LONG:
    case css::uno::TypeClass_UNSIGNED_LONG:
    case css::uno::TypeClass_ENUM: {
        sal_Int32 n = 0;
        if (value.getValueTypeClass() == css::uno::TypeClass_ENUM)
            n = *static_cast<const sal_Int32 *>(value.getValue()); // enumerations as ordinals
        else
            value >>= n;
        return int(n);
    }
    case css::uno::TypeClass_HYPER:
    case css::uno::TypeClass_UNSIGNED_HYPER: {
        sal_Int64 n = 0;
        value >>= n;
        return qint64(n);
    }
    case css::uno::TypeClass_FLOAT:
    case css::uno::TypeClass_DOUBLE: {
        double d = 0;
        value >>= d;
        return d;
    }
    case css::uno::TypeClass_CHAR: return QString(QChar(*static_cast<const sal_Unicode *>(value.getValue())));
    case css::uno::TypeClass_STRING: return toQ(*static_cast<const OUString *>(value.getValue()));
    case css::uno::TypeClass_TYPE: return toQ(static_cast<const css::uno::Type *>(value.getValue())->getTypeName());
    case css::uno::TypeClass_INTERFACE: {
        Reference<css::uno::XInterface> object;
        value >>= object;
        if (!object.is())
            return {};
        return OleObject::make<UnoObject>(office, value);
    }
    case css::uno::TypeClass_STRUCT:
    case css::uno::TypeClass_EXCEPTION: return OleObject::make<UnoObject>(office, value);
    case css::uno::TypeClass_SEQUENCE: {
        // Element by element, through reflection.
        const Reference<css::reflection::XIdlClass> type = office->reflection->forName(value.getValueTypeName());
        std::vector<OleVariant> items;
        if (type.is()) {
            const Reference<css::reflection::XIdlArray> array = type->getArray();
            const sal_Int32 n = array.is() ? array->getLen(value) : 0;
            for (sal_Int32 i = 0; i < n; ++i)
                items.push_back(fromAny(office, array->get(value, i)));
        }
        return OleVariant(std::move(items));
    }
    default: return toQ(value.getValueTypeName());
    }
}

Any toAny(const OleVariant &value)
{
    switch (value.type()) {
    case OleVariant::Type::Empty: return {};
    case OleVariant::Type::Bool: return Any(bool(value.toBool()));
    case OleVariant::Type::Int32: return Any(sal_Int32(value.toInt()));
    case OleVariant::Type::Int64: return Any(sal_Int64(value.toInt64()));
    case OleVariant::Type::Double: return Any(value.toDouble());
    case OleVariant::Type::Text: return Any(toOU(value.toString()));
    case OleVariant::Type::Object: {
        const auto *uno = dynamic_cast<const UnoObject *>(value.toObject().get());
        if (!uno)
            throw DolmiraError(QStringLiteral("An object of another server cannot be passed to LibreOffice"));
        return uno->value();
    }
    case OleVariant::Type::Array: {
        const std::vector<OleVariant> &items = value.toArray();
        Sequence<Any> sequence(sal_Int32(items.size()));
        for (size_t i = 0; i < items.size(); ++i)
            sequence.getArray()[i] = toAny(items[i]);
        return Any(sequence);
    }
    case OleVariant::Type::Struct: break;
    }
    throw DolmiraError(QStringLiteral("Structures are made with Bridge_GetStruct"));
}

// The office started by this process: soffice, the leader of a process group of its own.
// For a run that ends it (endOnExit), it runs on a profile of its own, made for the run: it
// can then neither hand the request over to the user's running office nor take the user's
// documents in, so the office ended is always the one the run started. A thread of its own
// reaps it the moment it ends (closed by the user, crashed or ended by us), so that it never
// lingers as a zombie.
struct StartedOffice {
    std::atomic<pid_t> pid{0};
    bool endOnExit = false;
    std::unique_ptr<QTemporaryDir> profile;
    // The watcher of a run that ends its office (see startWatcher): its process and the end
    // of the pipe it waits on.
    pid_t watcher = 0;
    int watcherPipe = -1;
    std::thread reaper;
    // The connection the office listens on while it runs, so that it is reached again (an
    // office started ahead of its first document, or one whose bridge ended).
    QString pipe;
    // For the window's session: the office outlives each document and connection, kept from
    // ending when its last frame closes, until the session ends it.
    bool keptForSession = false;
};

// Kept past exit on purpose: a reaper may still wait on an office that the user keeps.
StartedOffice &startedOffice()
{
    static auto &office = *new StartedOffice;
    return office;
}

// The process group a signal handler ends: 0 while there is none to end.
volatile sig_atomic_t officeGroupToEnd = 0;

// Whether the started office still runs.
bool startedOfficeRuns() { return startedOffice().pid.load() > 0; }

// Done with the reaper of an office: joined once the office has ended, let go while it runs
// on (an office the user keeps when the program ends).
void settleReaper()
{
    StartedOffice &office = startedOffice();
    if (!office.reaper.joinable())
        return;
    if (office.pid.load() == 0)
        office.reaper.join();
    else
        office.reaper.detach();
}

// Reaps the office when it ends, and forgets it then.
void reapWhenEnded(pid_t pid)
{
    startedOffice().reaper = std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_t expected = pid;
        if (startedOffice().pid.compare_exchange_strong(expected, 0) && officeGroupToEnd == pid)
            officeGroupToEnd = 0;
    });
}

// Waits up to `ms` for the started office to end; whether it has.
bool startedOfficeEnds(int ms)
{
    QDeadlineTimer deadline(ms);
    while (startedOfficeRuns() && !deadline.hasExpired())
        QThread::msleep(20);
    return !startedOfficeRuns();
}

// A byte the watcher reads as "the office has been ended: go without doing anything".
constexpr char WatcherDone = 'q';

// Lets the watcher go: the office it watched has ended by our own doing.
void stopWatcher()
{
    StartedOffice &office = startedOffice();
    if (office.watcherPipe < 0)
        return;
    const char done = WatcherDone;
    [[maybe_unused]] const ssize_t written = ::write(office.watcherPipe, &done, 1);
    ::close(std::exchange(office.watcherPipe, -1));
    const pid_t watcher = std::exchange(office.watcher, 0);
    while (waitpid(watcher, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Ends the started office's whole process group with a signal and waits for it.
void killStartedOffice(int signal)
{
    if (const pid_t pid = startedOffice().pid.load(); pid > 0) {
        kill(-pid, signal);
        if (!startedOfficeEnds(10000)) {
            kill(-pid, SIGKILL);
            startedOfficeEnds(10000);
        }
    }
    officeGroupToEnd = 0;
    stopWatcher();
}

// Ends the office of a run that a signal is ending: it runs on the run's own profile, which
// holds nothing to keep. Async-signal-safe.
void endOfficeNow()
{
    if (const pid_t group = officeGroupToEnd; group > 0)
        kill(-group, SIGKILL);
}

// A watcher for the office of a run that ends it: a child of ours that waits on a pipe whose
// other end only this program holds. The pipe closes however the program ends, SIGKILL
// included, and the watcher then ends the office's process group. It ignores the signals
// that end the run (a terminal's Ctrl+C reaches it too), so that it is still there to do so.
// Between fork and exit it makes only async-signal-safe calls.
void startWatcher(pid_t group)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return;
    const pid_t watcher = fork();
    if (watcher == 0) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT})
            sigaction(signal, &ignore, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int null = ::open("/dev/null", O_RDWR);
        for (int fd : {0, 1, 2})
            dup2(null, fd);
        dup2(ends[0], 3);
        syscall(SYS_close_range, 4U, ~0U, 0U); // nothing of the program's is held open
        char byte = 0;
        ssize_t got = 0;
        while ((got = ::read(3, &byte, 1)) < 0 && errno == EINTR) {
        }
        if (got != 1 || byte != WatcherDone)
            kill(-group, SIGKILL);
        _exit(0);
    }
    ::close(ends[0]);
    if (watcher < 0) {
        ::close(ends[1]);
        return;
    }
    startedOffice().watcher = watcher;
    startedOffice().watcherPipe = ends[1];
}

// The argument that names a profile folder to soffice.
QString profileArgument(const QString &folder)
{
    return QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
}

// The processes of this user with `argument` among their arguments.
QList<pid_t> ownProcessesWith(const QByteArray &argument)
{
    QList<pid_t> found;
    for (const QFileInfo &entry : QDir(QStringLiteral("/proc")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(entry.fileName().toInt(&number));
        if (!number || entry.ownerId() != ::geteuid())
            continue;
        QFile cmdline(entry.filePath() + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().split('\0').contains(argument))
            found << pid;
    }
    return found;
}

// Ends what earlier runs that were killed left behind: the office of such a run (which only
// its watcher being killed as well could leave running) and its profile folder. A profile is
// named by its run's process id and is taken for abandoned once that process is gone; a
// process is taken for that run's office when it is ours and its arguments name that
// profile, a folder of a random name that no other program is given.
void removeAbandonedProfiles()
{
    const QDir temp = QDir::temp();
    for (const QFileInfo &folder : temp.entryInfoList({QStringLiteral("dolmira-office-*-*")}, QDir::Dirs | QDir::NoSymLinks)) {
        bool number = false;
        const pid_t run = pid_t(folder.fileName().section(u'-', 2, 2).toInt(&number));
        if (!number || run <= 0 || folder.ownerId() != ::geteuid() || ::kill(run, 0) == 0 || errno != ESRCH)
            continue;
        const QByteArray argument = profileArgument(folder.filePath()).toLocal8Bit();
        for (pid_t orphan : ownProcessesWith(argument))
            ::kill(orphan, SIGKILL);
        QDeadlineTimer deadline(5000);
        while (!ownProcessesWith(argument).isEmpty() && !deadline.hasExpired())
            QThread::msleep(20);
        QDir(folder.filePath()).removeRecursively();
    }
}

// Starts soffice in a process group of its own, its standard streams on /dev/null and the
// signals this program handles back at their defaults. The process id, or 0.
pid_t spawnOffice(const QString &program, const QStringList &arguments)
{
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaddset(&defaults, signal);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // The signals that end the office with the run wait until the handler knows its group.
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&blocked, signal);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    if (error == 0) {
        settleReaper(); // of an office started before
        startedOffice().pid = pid;
        reapWhenEnded(pid);
        if (startedOffice().endOnExit) {
            officeGroupToEnd = pid;
            startWatcher(pid);
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : 0;
}

// The bridge's context of one connection string, or an empty reference while nothing
// listens there. Any other failure throws.
Reference<css::uno::XComponentContext> resolve(const Reference<css::uno::XComponentContext> &local, const QString &connection)
{
    const Reference<css::bridge::XUnoUrlResolver> resolver(
        local->getServiceManager()->createInstanceWithContext(OUString("com.sun.star.bridge.UnoUrlResolver"), local),
        UNO_QUERY_THROW);
    const QString url = QStringLiteral("uno:") + connection +
                        (connection.contains(QLatin1String("StarOffice.ComponentContext")) ? QString()
                                                                                            : QStringLiteral(";StarOffice.ComponentContext"));
    try {
        return Reference<css::uno::XComponentContext>(resolver->resolve(toOU(url)), UNO_QUERY_THROW);
    } catch (const css::connection::NoConnectException &) {
        return {};
    }
}

// The soffice program of the installed office.
QString officeProgram() { return QString::fromUtf8(qgetenv("UNO_PATH")) + QStringLiteral("/soffice"); }

// Asks soffice to listen on a pipe of our own, without waiting for it: it starts the user's
// office or hands the request to the one already running, or, for a run or a session that
// ends its office, starts an office of its own on a throw-away profile. Throws when it cannot
// be started.
void startOffice()
{
    const QString program = officeProgram();
    if (!QFileInfo(program).isExecutable())
        throw DolmiraError(Text("sMsgOfficeNotInstalled").arg(program));
    const QString pipe = QStringLiteral("pipe,name=dolmira%1_%2;urp")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    QStringList arguments{QStringLiteral("--nologo"), QStringLiteral("--nodefault"), QStringLiteral("--norestore"),
                          QStringLiteral("--nolockcheck"), QStringLiteral("--accept=") + pipe + u';'};
    // Without a display (a server, the command line over ssh) the office runs headless.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        arguments << QStringLiteral("--headless");
    StartedOffice &started = startedOffice();
    if (started.endOnExit) {
        killStartedOffice(SIGKILL); // an office this run started before and lost
        removeAbandonedProfiles();
        started.profile = std::make_unique<QTemporaryDir>(
            QDir::tempPath() + QStringLiteral("/dolmira-office-%1-XXXXXX").arg(QCoreApplication::applicationPid()));
        if (!started.profile->isValid())
            throw DolmiraError(QStringLiteral("LibreOffice cannot be started: no folder for its profile (%1)").arg(started.profile->errorString()));
        arguments << profileArgument(started.profile->path());
    }
    started.pipe.clear();
    if (spawnOffice(program, arguments) <= 0)
        throw DolmiraError(Text("sMsgOfficeNotStarted").arg(program));
    started.pipe = pipe;
}

// The office's component context. With DOLMIRA_UNO_CONNECTION, the office listening there.
// Otherwise the office this process started and still runs, reached on its pipe (it may still
// be starting), or one started now (startOffice). Either way the wait is bounded.
Reference<css::uno::XComponentContext> connect(const Reference<css::uno::XComponentContext> &local)
{
    const QString connection = QString::fromUtf8(qgetenv(ConnectionVariable));
    if (!connection.isEmpty()) {
        const Reference<css::uno::XComponentContext> context = resolve(local, connection);
        if (!context.is())
            throw DolmiraError(QStringLiteral("LibreOffice does not answer at %1").arg(connection));
        return context;
    }
    StartedOffice &started = startedOffice();
    // Only an office of our own profile is reached again: the pipe of one handed over to the
    // user's running office ends with the request.
    bool reaching = started.endOnExit && startedOfficeRuns() && !started.pipe.isEmpty();
    if (!reaching)
        startOffice();
    QDeadlineTimer deadline(StartTimeoutMs);
    for (;;) {
        if (const Reference<css::uno::XComponentContext> context = resolve(local, started.pipe); context.is())
            return context;
        if (reaching && !startedOfficeRuns()) {
            // It ended meanwhile (it crashed, or a time limit ended it): a new one.
            reaching = false;
            startOffice();
            deadline.setRemainingTime(StartTimeoutMs);
            continue;
        }
        if (deadline.hasExpired()) {
            // Whatever was started and never answered must not outlive the attempt.
            killStartedOffice(SIGKILL);
            throw DolmiraError(Text("sMsgOfficeNoAnswer").arg(StartTimeoutMs / 1000));
        }
        QThread::msleep(20);
    }
}

// The URE of the installed office finds its types through fundamentalrc in its program folder.
void prepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("UNO_PATH"))
        qputenv("UNO_PATH", "/usr/lib/libreoffice/program");
    if (qEnvironmentVariableIsEmpty("URE_BOOTSTRAP")) {
        const QString rc = QString::fromUtf8(qgetenv("UNO_PATH")) + QStringLiteral("/fundamentalrc");
        if (QFileInfo::exists(rc))
            qputenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" + rc.toUtf8());
    }
}

// The local context: Invocation, introspection and reflection run in our process, so that a
// call by name costs one round trip to the office, as the call itself does.
// The local context once made, or null before.
Reference<css::uno::XComponentContext> *&madeContext()
{
    static Reference<css::uno::XComponentContext> *context = nullptr;
    return context;
}

Reference<css::uno::XComponentContext> localContext()
{
    // Kept for the life of the process: the URE is not torn down at exit.
    if (!madeContext()) {
        // The bridge writes to the office's pipe or socket, which closes when the office ends
        // (closed by the user, crashed, or ended by this run): such a write must fail, not end
        // this program with SIGPIPE. The write's error reaches the bridge, which ends.
        ::signal(SIGPIPE, SIG_IGN);
        madeContext() = new Reference<css::uno::XComponentContext>(cppu::defaultBootstrap_InitialComponentContext());
    }
    return *madeContext();
}

// The connection in use; kept past exit on purpose, since releasing a bridge's objects while
// the process ends crashes. Shutdown() ends the bridges before that.
std::shared_ptr<Office> &cachedOffice()
{
    static auto &cached = *new std::shared_ptr<Office>;
    return cached;
}

// Keeps the session's office running when it is asked to end (its last document closed, by
// the user or by CloseDocument) until the session lets it go: the office's desktop asks it
// before it ends.
class SessionKeeper : public cppu::WeakImplHelper1<css::frame::XTerminateListener> {
public:
    void SAL_CALL queryTermination(const css::lang::EventObject &) override
    {
        if (keeps)
            throw css::frame::TerminationVetoException();
    }
    void SAL_CALL notifyTermination(const css::lang::EventObject &) override {}
    void SAL_CALL disposing(const css::lang::EventObject &) override {}

    std::atomic<bool> keeps{true};
};

// The keeper of the session's office; made once, kept past exit as the bridge's objects are.
SessionKeeper &sessionKeeper()
{
    static auto *keeper = [] {
        auto *made = new SessionKeeper;
        made->acquire();
        return made;
    }();
    return *keeper;
}

// Puts the session's keeper on a newly reached office's desktop.
void keepForSession(const Office &office)
{
    if (!startedOffice().keptForSession)
        return;
    sessionKeeper().keeps = true;
    const Reference<css::frame::XDesktop> desktop(
        office.manager->createInstanceWithContext(OUString("com.sun.star.frame.Desktop"), office.context), UNO_QUERY_THROW);
    desktop->addTerminateListener(Reference<css::frame::XTerminateListener>(&sessionKeeper()));
}

// One connection for the life of the bridge: operations obtain the service manager again and
// again, and each must not cost a new connection (or a new office).
OleObject reachOffice()
{
    prepareEnvironment();
    std::shared_ptr<Office> &cached = cachedOffice();
    static QByteArray cachedFor;
    const QByteArray connection = qgetenv(ConnectionVariable);
    try {
        if (cached && cachedFor == connection) {
            if (answers(*cached))
                return OleObject::make<UnoObject>(cached, Any(cached->manager));
            cached.reset();
        }
        auto office = std::make_shared<Office>();
        const Reference<css::uno::XComponentContext> local = localContext();
        office->context = connect(local);
        office->manager = office->context->getServiceManager();
        office->invocation.set(local->getServiceManager()->createInstanceWithContext(OUString("com.sun.star.script.Invocation"), local),
                               UNO_QUERY_THROW);
        office->reflection = css::reflection::theCoreReflection::get(local);
        keepForSession(*office);
        cached = office;
        cachedFor = connection;
        return OleObject::make<UnoObject>(office, Any(office->manager));
    } catch (const css::uno::Exception &e) {
        throw DolmiraError(Text("sMsgOfficeUnreachable").arg(messageOf(e)));
    }
}

// The thread that reaches an office started ahead of its first document (startOfficeAhead);
// it ends once the office is ready.
std::thread &aheadThread()
{
    static auto &thread = *new std::thread;
    return thread;
}

// Waits for the office started ahead to be reached, if it is still being reached.
void waitForAhead()
{
    if (aheadThread().joinable())
        aheadThread().join();
}

// Reaches the office started ahead and has it load Writer once (a hidden, empty document,
// closed again), so that the first document waits for neither. A failure is left for the
// first document to meet and tell.
void reachAhead()
{
    try {
        reachOffice();
        const std::shared_ptr<Office> office = cachedOffice();
        const Reference<css::frame::XComponentLoader> desktop(
            office->manager->createInstanceWithContext(OUString("com.sun.star.frame.Desktop"), office->context), UNO_QUERY_THROW);
        css::beans::PropertyValue hidden;
        hidden.Name = "Hidden";
        hidden.Value <<= true;
        const Reference<css::util::XCloseable> document(
            desktop->loadComponentFromURL(OUString("private:factory/swriter"), OUString("_blank"), 0, Sequence<css::beans::PropertyValue>(&hidden, 1)),
            UNO_QUERY);
        if (document.is())
            document->close(true);
    } catch (...) {
    }
}

OleObject createServiceManager()
{
    waitForAhead();
    return reachOffice();
}

// File URLs as the office makes them, so that they compare equal to what it reports.
QString fileUrl(const QString &path)
{
    OUString url;
    if (osl::FileBase::getFileURLFromSystemPath(toOU(path), url) != osl::FileBase::E_None)
        throw DolmiraError(QStringLiteral("\"%1\" is not a file path").arg(path));
    return toQ(url);
}

// Ends the office this run started on its own profile: asked to end through the bridge, then
// by signal when it does not; then its profile goes.
void endStartedOffice()
{
    StartedOffice &office = startedOffice();
    const auto removeProfile = qScopeGuard([&office] {
        stopWatcher();
        office.profile.reset();
    });
    if (!startedOfficeRuns())
        return;
    sessionKeeper().keeps = false;
    if (const std::shared_ptr<Office> &cached = cachedOffice()) {
        try {
            const Reference<css::frame::XDesktop> desktop(
                cached->manager->createInstanceWithContext(OUString("com.sun.star.frame.Desktop"), cached->context), UNO_QUERY);
            if (desktop.is())
                desktop->terminate();
        } catch (const css::uno::Exception &) {
            // The bridge is gone already; the signal below ends the office.
        }
    }
    if (!startedOfficeEnds(10000))
        killStartedOffice(SIGTERM);
}

// Ends every bridge to an office: a call waiting on one returns with DisposedException.
void disposeBridges()
{
    if (!madeContext())
        return;
    try {
        const Reference<css::uno::XComponentContext> local = *madeContext();
        const Reference<css::bridge::XBridgeFactory> factory(
            local->getServiceManager()->createInstanceWithContext(OUString("com.sun.star.bridge.BridgeFactory"), local), UNO_QUERY);
        if (factory.is())
            for (const Reference<css::bridge::XBridge> &bridge : factory->getExistingBridges())
                if (const Reference<css::lang::XComponent> component(bridge, UNO_QUERY); component.is())
                    component->dispose();
    } catch (const css::uno::Exception &) {
        // A bridge that cannot be ended goes with the office or the process.
    }
}

// Ends the bridges to the office, and the office this run started when it is to end with the run.
void shutdown()
{
    waitForAhead();
    if (startedOffice().endOnExit)
        endStartedOffice();
    disposeBridges();
    settleReaper();
}

// The one time limit in force: a thread that waits for the limit's end or its release.
struct TimeLimit {
    std::mutex mutex;
    std::condition_variable released;
    bool armed = false;
    int expired = 0; // 0 in time, 1 at the deadline, 2 given up as hopeless
    std::thread watch;
};

TimeLimit &timeLimit()
{
    static TimeLimit limit;
    return limit;
}

// How long a limit's `hopeless` must hold before the limit ends early.
constexpr auto HopelessFor = std::chrono::seconds(30);

// Once `ms` pass without endTimeLimit, or once `hopeless` (when given) has held for
// HopelessFor, the office is ended: the run's own by signal (an office spinning on a full disk
// would go on for minutes), and the connection to any other, so that the call waiting on it
// returns.
void startTimeLimit(int ms, std::function<bool()> hopeless)
{
    TimeLimit &limit = timeLimit();
    std::unique_lock lock(limit.mutex);
    if (limit.armed)
        return;
    limit.armed = true;
    limit.expired = 0;
    limit.watch = std::thread([&limit, ms, hopeless = std::move(hopeless)] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        auto hopelessSince = std::chrono::steady_clock::time_point::max();
        std::unique_lock lock(limit.mutex);
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline || now - hopelessSince >= HopelessFor)
                break;
            const auto wake = std::min(deadline, now + std::chrono::seconds(1));
            if (limit.released.wait_until(lock, wake, [&limit] { return !limit.armed; }))
                return;
            if (!hopeless || !hopeless())
                hopelessSince = std::chrono::steady_clock::time_point::max();
            else if (hopelessSince == std::chrono::steady_clock::time_point::max())
                hopelessSince = std::chrono::steady_clock::now();
        }
        limit.expired = std::chrono::steady_clock::now() >= deadline ? 1 : 2;
        lock.unlock();
        if (const pid_t pid = startedOffice().pid.load(); pid > 0 && startedOffice().endOnExit)
            kill(-pid, SIGKILL);
        disposeBridges();
    });
}

// Releases the limit; how it ended: 0 in time, 1 at its deadline, 2 given up as hopeless.
int endTimeLimit()
{
    TimeLimit &limit = timeLimit();
    {
        std::lock_guard lock(limit.mutex);
        if (!limit.armed)
            return 0;
        limit.armed = false;
    }
    limit.released.notify_all();
    if (limit.watch.joinable())
        limit.watch.join();
    return limit.expired;
}

void endStartedOfficeOnExit() { startedOffice().endOnExit = true; }

void keepOfficeForSession()
{
    startedOffice().endOnExit = true;
    startedOffice().keptForSession = true;
}

// Starts the office ahead of its first document, without waiting for it; the first document
// then reaches it (connect). Nothing when a connection is named or the office already runs.
void startOfficeAhead()
{
    prepareEnvironment();
    if (!qEnvironmentVariableIsEmpty(ConnectionVariable) || (startedOffice().endOnExit && startedOfficeRuns()))
        return;
    waitForAhead();
    startOffice();
    aheadThread() = std::thread(reachAhead);
}

qint64 startedOfficePid() { return startedOffice().pid.load(); }

} // namespace

} // namespace UnoServer

extern "C" __attribute__((visibility("default"))) const UnoPluginEntry *dolmira_uno_plugin()
{
    static const UnoPluginEntry entry{UnoPluginVersion, UnoServer::createServiceManager, UnoServer::fileUrl,
                                      UnoServer::endStartedOfficeOnExit, UnoServer::shutdown, UnoServer::endOfficeNow,
                                      UnoServer::startTimeLimit, UnoServer::endTimeLimit,
                                      UnoServer::keepOfficeForSession, UnoServer::startOfficeAhead,
                                      UnoServer::startedOfficePid};
    return &entry;
}
