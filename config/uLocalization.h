#pragma once

#include "config/uErrors.h"
#include "config/uLanguageFile.h"

#include <QList>
#include <QString>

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
