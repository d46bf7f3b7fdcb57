#pragma once

#include <QList>
#include <QPair>
#include <QLocale>
#include <QString>

// The three user settings, loaded at start-up and saved when the settings dialog is confirmed.
// The office suites the documents are made in (the OfficeSuite setting).
inline constexpr qint32 SuiteWord = 0;
inline constexpr qint32 SuiteWriter = 1;

// How totals, payments and the list's valuations read (the Amounts setting).
enum AmountsSetting : qint32 {
    AmountsAsEntered = 0, // as typed: "2225000,375"
    AmountsGrouped = 1,   // grouped to kopecks: "2 225 000,38"
};

struct IniSettings {
    QString Currency;
    QString Language;
    qint32 OfficeSuite = 0; // SuiteWord or SuiteWriter; the document commands ignore other values
    // Totals, payments and the list's valuations: an AmountsSetting.
    qint32 Amounts = AmountsAsEntered;
    // The separator of exported CSV files: CsvByLocale, CsvComma, CsvSemicolon or CsvTab.
    qint32 CsvSeparator = 0;
};

inline constexpr qint32 CsvByLocale = 0; // a semicolon where the decimal separator is a comma
inline constexpr qint32 CsvComma = 1;
inline constexpr qint32 CsvSemicolon = 2;
inline constexpr qint32 CsvTab = 3;

extern IniSettings Settings;

// The settings folder, with a trailing separator; computed by InitConfig.
extern QString AppDataDir;

// Interface-language name -> Windows locale identifier, in this order:
// "English" 1033, "Русский" 1049, "Български" 1026. Names compare exactly.
class LanguageTable {
public:
    void add(const QString &name, int lcid) { m_entries.append({name, lcid}); }
    bool contains(const QString &name) const;
    int value(const QString &name, int fallback = 0) const;
    int count() const { return int(m_entries.size()); }
    const QList<QPair<QString, int>> &entries() const { return m_entries; }

private:
    QList<QPair<QString, int>> m_entries;
};

// Null until the first InitConfig.
const LanguageTable *LanguageLocales();

inline constexpr int CSIDL_APPDATA = 26;
inline constexpr auto SettingsFileName = "dolmira.ini";
inline constexpr auto SettingsSection = "system";
inline constexpr auto RequiredFileVersion = "1.0.0.0";

void InitConfig();
void LoadIniSettings();
// Throws DolmiraError("Unable to write to <path>") and stops at the first value that cannot be written.
void SaveIniSettings();
QString SettingsFilePath();

// The very first start: there is no settings file yet. The program then offers the interface
// language and the currency that match the desktop's locale, and writes nothing until the
// user confirms them.
bool IsFirstStart();
struct SuggestedSettings {
    QString language;
    QString currency;
};
// Russian and "руб." on a Russian desktop, Bulgarian and "лв." on a Bulgarian one, English and
// the built-in currency otherwise.
SuggestedSettings SettingsForLocale(const QLocale &desktop);

// The folder that holds lang/ and tpl/: the working directory when it has a lang/ folder (the
// launcher starts the program there), otherwise the data folder installed beside the program
// (<prefix>/share/dolmira for <prefix>/bin/dolmira), otherwise the working directory.
QString ResourceFolder();

// The program's own library folder, <prefix>/lib/dolmira for <prefix>/bin/dolmira (in the build
// tree as installed): the declension library and the LibreOffice plugin are loaded from there.
QString ApplicationLibraryFolder();

// CSIDL_APPDATA maps to the XDG config folder; other identifiers and failures give "".
void GetSpecialFolderPath(int folder, QString &path);

// The four-part version stamped into an executable of this project ("" when the file carries none).
QString GetFileVersionStr(const QString &fileName);
// The version this build was made with.
QString BuildVersion();

// A fresh random identifier: 36 characters, upper-case hex in groups 8-4-4-4-12, no braces.
QString GenerateID();

// True when no dot-separated part of `stored` is smaller than the same part of `required`.
// A part that is not a whole number throws DolmiraError; a stored version with fewer parts
// than required is incompatible.
bool IsVersionCompatible(const QString &stored, const QString &required);
