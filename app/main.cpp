#include "frmMain.h"
#include "uApplication.h"

#include "../config/uConfig.h"
#include "../config/uLocalization.h"
#include "../data/dmCon.h"

int main(int argc, char *argv[])
{
    RegisterInterfaceTexts();
    TApplication app(argc, argv);
    TApplication::setApplicationName(QStringLiteral("Dolmira"));
    TApplication::setApplicationVersion(BuildVersion());
    TApplication::setApplicationDisplayName(GetInterfaceText(QStringLiteral("sAppName")));
    TApplication::setDesktopFileName(QStringLiteral("dolmira"));

    TMainFrm window(app.arguments().mid(1));
    TconDm conDm;
    window.setDataModule(&conDm);
    window.show();
    const int result = app.exec();
    InterfaceTextRegistry::instance().UnregisterInterfaceTexts();
    return result;
}
