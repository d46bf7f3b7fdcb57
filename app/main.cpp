#include "frmMain.h"
#include "uApplication.h"
#include "uCommandLine.h"

#include "../config/uConfig.h"
#include "../config/uLocalization.h"
#include "../data/dmCon.h"
#include "../office/uWordEngine.h"
#include "../office/uno/uUnoServer.h"

#include <QDesktopServices>
#include <QUrl>

int main(int argc, char *argv[])
{
    RegisterInterfaceTexts();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The office servers: our Word engine, and LibreOffice through UNO.
    WordEngine::Register();
    UnoServer::Register();
    if (CommandLine::Handles(arguments)) {
        // A run makes its document and ends: an office it had to start goes with it.
        UnoServer::EndStartedOfficeOnExit();
        QCoreApplication app(argc, argv);
        TApplication::setApplicationName(QStringLiteral("Dolmira"));
        const int status = CommandLine::Run(arguments);
        UnoServer::Shutdown();
        return status;
    }

    TApplication app(argc, argv);
    TApplication::setApplicationName(QStringLiteral("Dolmira"));
    TApplication::setApplicationVersion(BuildVersion());
    TApplication::setApplicationDisplayName(GetInterfaceText(QStringLiteral("sAppName")));
    TApplication::setDesktopFileName(QStringLiteral("dolmira"));

    // Documents made for Word are shown by the desktop's application for .docx files.
    WordEngine::setOpener([](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });

    TMainFrm window(app.arguments().mid(1));
    TconDm conDm;
    window.setDataModule(&conDm);
    window.show();
    const int result = app.exec();
    UnoServer::Shutdown();
    InterfaceTextRegistry::instance().UnregisterInterfaceTexts();
    return result;
}
