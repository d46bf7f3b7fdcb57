/*
 * Holds the user settings and supplies the folders, language table and version facts that go with
 * them. InitConfig comes first: it fills the language table and computes AppDataDir, from which
 * the path of the settings file is built. LoadIniSettings then copies that file into the global
 * Settings, and SaveIniSettings writes Settings back, both through IniFile. The version functions
 * do not use this state: one finds a stamp in an executable's bytes, another compares dotted
 * versions part by part.
 */
#include "config/uConfig.h"

#include <QCoreApplication>

#include "config/uErrors.h"
#include "config/uIniFile.h"
#include "config/uLocalization.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <memory>

#ifndef DOLMIRA_VERSION
#error "DOLMIRA_VERSION must be defined by the build"
#endif

IniSettings Settings;
QString AppDataDir;

namespace {

std::unique_ptr<LanguageTable> languageLocales;

// The version stamp that GetFileVersionStr finds in the executable. `used` keeps the
// linker from dropping it although nothing reads it directly.
[[gnu::used]] const char versionStamp[] = "\0DOLMIRA-FILE-VERSION=" DOLMIRA_VERSION "\0";

const QByteArray &versionMarker()
{
    // Built at run time so that the marker itself is not a second stamp in the binary.
    static const QByteArray marker = QByteArray("DOLMIRA-FILE-") + "VERSION=";
    return marker;
}

// Accepts exactly four decimal parts of 0 to 65535. An empty part fails the conversion, so
// "1..0.0" is refused, as is "1.0.0.70000".
bool isFourPartVersion(const QByteArray &text)
{
    const QList<QByteArray> parts = text.split('.');
    if (parts.size() != 4)
        return false;
    for (const QByteArray &part : parts) {
        bool ok = false;
        const uint value = part.toUInt(&ok);
        if (!ok || value > 0xFFFF)
            return false;
    }
    return true;
}

int wholeNumber(const QString &part)
{
    bool ok = false;
    const int value = part.trimmed().toInt(&ok);
    if (!ok)
        throw DolmiraError(QStringLiteral("'%1' is not a valid integer value").arg(part));
    return value;
}

} // namespace

bool LanguageTable::contains(const QString &name) const
{
    for (const auto &entry : m_entries)
        if (entry.first == name)
            return true;
    return false;
}

int LanguageTable::value(const QString &name, int fallback) const
{
    for (const auto &entry : m_entries)
        if (entry.first == name)
            return entry.second;
    return fallback;
}

// The table stays owned here. A second InitConfig keeps the existing one, so a pointer handed out
// earlier remains valid.
const LanguageTable *LanguageLocales() { return languageLocales.get(); }

void InitConfig()
{
    if (!languageLocales) {
        languageLocales = std::make_unique<LanguageTable>();
        languageLocales->add(QStringLiteral("English"), 1033);
        languageLocales->add(QStringLiteral("Русский"), 1049);
        languageLocales->add(QStringLiteral("Български"), 1026);
    }
    QString base;
    GetSpecialFolderPath(CSIDL_APPDATA, base);
    AppDataDir = base + QStringLiteral("/Dolmira/");
    if (!QDir(AppDataDir).exists())
        QDir().mkpath(AppDataDir); // a failure shows later, when saving
}

// Depends on AppDataDir and its trailing separator, so before InitConfig this is a bare file name,
// relative to the working directory.
QString SettingsFilePath() { return AppDataDir + QLatin1String(SettingsFileName); }

bool IsFirstStart() { return !QFileInfo::exists(SettingsFilePath()); }

// Looks at the language alone, not the country. The names must match those InitConfig adds to the
// table, since lookups there compare exactly.
SuggestedSettings SettingsForLocale(const QLocale &desktop)
{
    switch (desktop.language()) {
    case QLocale::Russian: return {QStringLiteral("Русский"), QStringLiteral("руб.")};
    case QLocale::Bulgarian: return {QStringLiteral("Български"), QStringLiteral("лв.")};
    default: return {QStringLiteral("English"), QStringLiteral("USD")};
    }
}

QString ResourceFolder()
{
    const QString current = QDir::currentPath();
    if (QFileInfo(current + QStringLiteral("/lang")).isDir())
        return current;
    const QString installed =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/dolmira"));
    if (QFileInfo(installed + QStringLiteral("/lang")).isDir())
        return installed;
    return current;
}

QString ApplicationLibraryFolder()
{
    // Without an application object (a library loaded before it is made) the running
    // executable tells where the program is.
    const QString program = QCoreApplication::instance()
                                ? QCoreApplication::applicationDirPath()
                                : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    return QDir::cleanPath(program + QStringLiteral("/../lib/dolmira"));
}

// A missing file or key gives the defaults named here, but a key that is present with nothing
// after the equals sign gives an empty string for Currency or Language. Integers are stored as
// read, so a field can hold a value outside its listed constants.
void LoadIniSettings()
{
    const IniFile ini(SettingsFilePath());
    const QString section = QLatin1String(SettingsSection);
    Settings.Currency = ini.readString(section, QStringLiteral("Currency"), QStringLiteral("USD"));
    Settings.Language = ini.readString(section, QStringLiteral("Language"), QStringLiteral("English"));
    Settings.OfficeSuite = ini.readInteger(section, QStringLiteral("OfficeSuite"), 0);
    Settings.Amounts = ini.readInteger(section, QStringLiteral("Amounts"), AmountsAsEntered);
    Settings.CsvSeparator = ini.readInteger(section, QStringLiteral("CsvSeparator"), CsvByLocale);
}

void SaveIniSettings()
{
    IniFile ini(SettingsFilePath());
    const QString section = QLatin1String(SettingsSection);
    const QPair<QString, QString> values[] = {
        {QStringLiteral("Currency"), Settings.Currency},
        {QStringLiteral("Language"), Settings.Language},
        {QStringLiteral("OfficeSuite"), QString::number(Settings.OfficeSuite)},
    };
    // Each successful writeString replaces the whole file on disk, so when a later value fails the
    // earlier ones are already saved.
    for (const auto &[key, value] : values)
        if (!ini.writeString(section, key, value))
            throw DolmiraError(Text("sMsgSettingsNotWritten").arg(ini.path()));
    // The amounts as entered and the separator by the locale are what every settings file
    // meant before their keys existed: a key is written once the user chose otherwise.
    const QPair<QString, qint32> optional[] = {{QStringLiteral("Amounts"), Settings.Amounts},
                                               {QStringLiteral("CsvSeparator"), Settings.CsvSeparator}};
    // Both defaults are 0. A 0 is written just when the key already has a text: going back from 1
    // to 0 must overwrite the stored 1, while a file without the key stays without it.
    for (const auto &[key, value] : optional)
        if ((value != 0 || !ini.readString(section, key, QString()).isEmpty()) &&
            !ini.writeString(section, key, QString::number(value)))
            throw DolmiraError(Text("sMsgSettingsNotWritten").arg(ini.path()));
}

void GetSpecialFolderPath(int folder, QString &path)
{
    path.clear();
    if (folder != CSIDL_APPDATA)
        return;
    path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // InitConfig appends its own separator. A lone "/" is kept, since cutting it would leave no
    // path.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
}

QString GetFileVersionStr(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    const uchar *data = size > 0 ? file.map(0, size) : nullptr;
    if (!data)
        return {};
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), size);
    const QByteArray &marker = versionMarker();
    // A marker followed by something other than a four-part version is passed over, and the search
    // resumes one byte after that marker's start.
    for (qsizetype at = bytes.indexOf(marker); at >= 0; at = bytes.indexOf(marker, at + 1)) {
        const qsizetype start = at + marker.size();
        qsizetype end = start;
        // The longest valid version, 65535.65535.65535.65535, has 23 characters, so a limit of 24
        // cuts none short and keeps a long run of digits from being copied whole.
        while (end < bytes.size() && end - start < 24 && (std::isdigit(uchar(bytes[end])) || bytes[end] == '.'))
            ++end;
        const QByteArray candidate = bytes.sliced(start, end - start).toByteArray();
        if (isFourPartVersion(candidate))
            return QString::fromLatin1(candidate);
    }
    return {};
}

QString BuildVersion() { return QStringLiteral(DOLMIRA_VERSION); }

QString GenerateID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

bool IsVersionCompatible(const QString &stored, const QString &required)
{
    const QStringList have = stored.split(u'.');
    const QStringList need = required.split(u'.');
    if (stored.trimmed().isEmpty() || have.size() < need.size())
        return false;
    for (int i = 0; i < need.size(); ++i)
        if (wholeNumber(have[i]) < wholeNumber(need[i]))
            return false;
    return true;
}
