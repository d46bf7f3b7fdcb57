#pragma once

#include "config/uErrors.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct LanguageSection;

// The texts of one language as its file has them, found by name without regard to letter
// case. Reading the file notes where each text is; a text is made when it is asked for, so that
// a language costs one pass over its file and no copy of the texts it is never asked for.
class LanguageTexts {
public:
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    bool contains(const QString &name) const { return find(name) >= 0; }
    // The text of `name`, or an empty text when the language lacks it.
    QString value(const QString &name) const { return text(name).value_or(QString()); }
    // The same, telling a name the language lacks (nothing) from one whose text is empty.
    std::optional<QString> text(const QString &name) const;

private:
    friend QList<LanguageSection> ParseLanguageFile(const QByteArray &bytes, const QString &path);

    // Reads a section's lines "name=value" (trimmed; comments, blank lines and lines without "=" are
    // passed over): of a UTF-16 file, `section` lying in its decoded `text`; or of an 8-bit file,
    // `section` lying in its `bytes`, read in the section's code page `page` (256 characters).
    void readUnicode(QStringView section, const QString &text);
    void readAnsi(QByteArrayView section, const QByteArray &bytes, const char16_t *page);

    // Where an entry's name (in m_names, lower case) and its text (in the file) are.
    struct Entry {
        qsizetype nameAt = 0;
        qsizetype nameLength = 0;
        qsizetype textAt = 0;
        qsizetype textLength = 0;
    };
    // The entry of `name`, or -1.
    qsizetype find(QStringView name) const;
    // The entry whose name is the `length` characters `lowered` gives one by one, found from its
    // `hash`, or -1.
    template <typename Lowered>
    qsizetype probe(qsizetype length, size_t hash, Lowered lowered) const;
    // Enters the name appended to m_names from `nameAt` on, with the text at `textAt`, unless
    // the name is empty or already there (the first entry of a name wins).
    void enter(qsizetype nameAt, qsizetype textAt, qsizetype textLength);
    void placeInSlots(qsizetype entry, size_t hash);
    // Room for about `entries` entries with names of `nameLength` characters in all.
    void reserve(qsizetype entries, qsizetype nameLength);

    bool m_unicode = false;           // read from a UTF-16 file (m_text), else from 8-bit bytes
    QByteArray m_bytes;               // an 8-bit file, its texts read in m_page
    const char16_t *m_page = nullptr;
    QString m_text;                   // a UTF-16 file, decoded
    QString m_names;                  // the entries' names in lower case, one after another
    QList<Entry> m_entries;
    QList<qint32> m_slots;            // the entries by name: an entry's index + 1, or 0 where free
};

// A window that re-labels itself whenever the active translation changes.
class TranslationListener {
public:
    virtual ~TranslationListener() = default;
    virtual void TranslationChanged() = 0;
};

// The process-wide registry of the 60 named interface texts, their built-in texts, the
// active translation and the listeners. Names match without regard to letter case.
class InterfaceTextRegistry {
public:
    static InterfaceTextRegistry &instance();

    // Enters the 60 names with their built-in texts (group "Custom Resource Strings").
    void RegisterInterfaceTexts();
    void UnregisterInterfaceTexts();

    bool isRegistered(const QString &name) const;
    QString builtInText(const QString &name) const;
    QString GetInterfaceText(const QString &name) const;
    // Registered names, in registration order.
    QList<QString> names() const;

    // Replaces the active translation and tells the listeners.
    void Retranslate(const LanguageTexts *dictionary);

    void addListener(TranslationListener *listener);
    void removeListener(TranslationListener *listener);

private:
    bool m_registered = false;
    // The active translation: a copy sharing the language's data, so that it stays whole when
    // the localizer lets its languages go.
    LanguageTexts m_replacements;
    QList<TranslationListener *> m_listeners;
};

QString GetInterfaceText(const QString &name);
// An interface text by name, for messages that may be made before the registry is filled
// (then the built-in text).
QString Text(const char *name);
void RegisterInterfaceTexts();
// The text of `name` in every language the program ships (the built-in text and each language
// file of the resource folder), for reading what a user wrote in any of them. Files that cannot
// be read are passed over.
QStringList TextInEveryLanguage(const char *name);

// One language of a language file: its locale and its texts.
struct LanguageSection {
    int lcid = 0;
    LanguageTexts texts;
};

// Reads a language file: UTF-16 LE with a byte-order mark, or 8-bit text decoded per section
// in the code page of the section's locale. Throws DolmiraError when the file cannot be read
// or a section name is not a locale number.
QList<LanguageSection> ReadLanguageFile(const QString &path);
// The same for a file's bytes; `path` only names the file in messages.
QList<LanguageSection> ParseLanguageFile(const QByteArray &bytes, const QString &path);

// The code page of a Windows locale's 8-bit text ("windows-1251" for 1049 and 1026, ...).
QByteArray AnsiCodePage(int lcid);

// Holds the languages of one language file and which of them is active.
class TLocalizer {
public:
    bool Active() const { return m_active; }
    // Inactive unloads the languages; when one was active, the registry falls back to the
    // built-in texts and the listeners are told.
    void SetActive(bool active);
    // Reads the file; afterwards no language is active and the component is active.
    void LoadFromFile(const QString &path);
    // Activates the first loaded language with that locale, or none when no section has it.
    void SetLocale(int lcid);

    int activeIndex() const { return m_activeIndex; }
    const QList<LanguageSection> &languages() const { return m_languages; }

private:
    void activate(int index);

    QList<LanguageSection> m_languages;
    int m_activeIndex = -1;
    bool m_active = false;
};

// Thrown by ApplyLanguageSetting when the chosen language has no file. Its message is one
// line in the built-in texts naming the path looked for.
class LanguageFileMissing : public DolmiraError {
public:
    using DolmiraError::DolmiraError;
};

// Loads the language file of the `Language` setting from the resource folder's lang/ into the
// localizer and activates the section of its locale. An empty setting chooses no language.
// Throws LanguageFileMissing when the file is missing, the localizer then holding no language
// (the built-in texts are shown), or DolmiraError with the file's problem when it cannot be
// read (the current language then stays).
void ApplyLanguageSetting(TLocalizer &localizer);
