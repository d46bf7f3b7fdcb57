#include "app/frmMain.h"
#include "app/uApplication.h"
#include "app/uCommandLine.h"
#include "app/uStartupProbe.h"

#include "config/uConfig.h"
#include "dialogs/uIcons.h"
#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "office/uOutputFile.h"
#include "office/uWordEngine.h"
#include "office/uUnoServer.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

#include <csignal>
#include <memory>

namespace {

// With this variable set, the program reports when its main window is first painted, and ends.
constexpr auto StartupProbeVariable = "DOLMIRA_STARTUP_PROBE";

int RunWindow(int &argc, char **argv)
{
    TApplication app(argc, argv);
    TApplication::setStyle(new TDeferredIconStyle);
    TApplication::setApplicationName(QStringLiteral("Dolmira"));
    TApplication::setApplicationVersion(BuildVersion());
    TApplication::setApplicationDisplayName(GetInterfaceText(QStringLiteral("sAppName")));
    TApplication::setDesktopFileName(QStringLiteral("dolmira"));

    // Documents made for Word are shown by the desktop's application for .docx files.
    WordEngine::setOpener([](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });

    // The office started for a Writer document serves the rest of the session and ends with it.
    UnoServer::KeepOfficeForSession();
    TMainFrm window(app.arguments().mid(1));
    TconDm conDm;
    window.setDataModule(&conDm);
    ShownProbe probe;
    if (qEnvironmentVariableIsSet(StartupProbeVariable))
        window.installEventFilter(&probe);
    window.show();
    return app.exec();
}

// A signal that ends the program takes with it the hidden files of documents still being
// written and the office the program started, then ends the program as it would have.
void EndOnSignal(int signal)
{
    TOutputFile::RemoveUnfinished();
    UnoServer::EndStartedOfficeNow();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void HandleEndingSignals()
{
    struct sigaction action {};
    action.sa_handler = EndOnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the caller ignores (nohup, a background job) stays ignored.
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    HandleEndingSignals();
    RegisterInterfaceTexts();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The office servers: our Word engine, and LibreOffice through UNO.
    WordEngine::Register();
    UnoServer::Register();
    int status = 0;
    if (CommandLine::Handles(arguments)) {
        // A run makes its document and ends: an office it had to start goes with it.
        UnoServer::EndStartedOfficeOnExit();
        std::unique_ptr<QTemporaryDir> runtime;
        std::unique_ptr<QCoreApplication> app;
        if (CommandLine::Paints(arguments)) {
            // Fonts without a display.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            // Qt's GUI part looks into the user's runtime folder as it starts (for the marker
            // of a sandbox); where XDG_RUNTIME_DIR is not set, it warns on standard error and
            // makes a folder under /tmp. The run gets a private, empty one instead, removed
            // after the application.
            if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
                runtime = std::make_unique<QTemporaryDir>();
                if (runtime->isValid())
                    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
            }
            app = std::make_unique<QGuiApplication>(argc, argv);
        } else {
            app = std::make_unique<QCoreApplication>(argc, argv);
        }
        QCoreApplication::setApplicationName(QStringLiteral("Dolmira"));
        status = CommandLine::Run(arguments);
    } else {
        QTextStream err(stderr);
        status = CommandLine::Reported(err, [&] { return RunWindow(argc, argv); });
    }
    // Whatever happened, the bridges to the office are ended, and an office the program started.
    UnoServer::Shutdown();
    InterfaceTextRegistry::instance().UnregisterInterfaceTexts();
    return status;
}
