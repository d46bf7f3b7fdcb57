#include "uCommandLine.h"

#include "../config/uConfig.h"
#include "../config/uErrors.h"
#include "../config/uLocalization.h"

#include <QTextStream>

namespace CommandLine {

namespace {

constexpr auto HelpOption = "--help";
constexpr auto VersionOption = "--version";
constexpr auto TextsOption = "--print-interface-texts";

const char *const HelpText =
    "Usage: dolmira [FILE.dop]\n"
    "       dolmira --print-interface-texts\n"
    "\n"
    "Dolmira prepares the division of spouses' joint property. Started with a calculation\n"
    "file, it opens that file.\n"
    "\n"
    "  --print-interface-texts  print every interface text (name=text) in the language the\n"
    "                           settings choose, as the window would show it, and exit\n"
    "  --version                print the version and exit\n"
    "  --help                   print this help and exit\n";

} // namespace

bool Handles(const QStringList &arguments)
{
    for (const QString &a : arguments)
        if (a == QLatin1String(HelpOption) || a == QLatin1String(VersionOption) || a == QLatin1String(TextsOption))
            return true;
    return false;
}

int Run(const QStringList &arguments)
{
    QTextStream out(stdout), err(stderr);
    if (arguments.contains(QLatin1String(HelpOption))) {
        out << HelpText;
        return 0;
    }
    if (arguments.contains(QLatin1String(VersionOption))) {
        out << "Dolmira " << BuildVersion() << '\n';
        return 0;
    }
    InitConfig();
    LoadIniSettings();
    TLocalizer localizer;
    try {
        ApplyLanguageSetting(localizer);
    } catch (const DolmiraError &e) {
        err << e.message() << '\n';
        return 1;
    }
    const InterfaceTextRegistry &registry = InterfaceTextRegistry::instance();
    for (const QString &name : registry.names())
        out << name << '=' << registry.GetInterfaceText(name).replace(u'\n', QLatin1String("\\n")) << '\n';
    localizer.SetActive(false);
    return 0;
}

} // namespace CommandLine
