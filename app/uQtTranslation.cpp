/*
 * Keeps at most one Qt translator for the whole process, picked by the interface language's locale
 * number; the old one is taken out first, so an unknown language or a failed load leaves Qt's
 * English texts.
 */
#include "app/uQtTranslation.h"

#include "config/uConfig.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

std::unique_ptr<QTranslator> &installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// The two-letter language of a language's locale: 1049 -> "ru", 1026 -> "bg", 1033 -> "en".
QString languageCode(const QString &language)
{
    const LanguageTable *locales = LanguageLocales();
    if (!locales || !locales->contains(language))
        return {};
    // The low ten bits hold the primary language, whatever the region: 1049 is 0x419, which gives
    // 0x19.
    switch (locales->value(language) & 0x3FF) {
    case 0x19: return QStringLiteral("ru");
    case 0x02: return QStringLiteral("bg");
    default: return {};
    }
}

} // namespace

void ApplyQtTranslation(const QString &language)
{
    if (installed()) {
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
    const QString code = languageCode(language);
    if (code.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    // "qt_xx" gathers the translations of every Qt module the program uses.
    if (!translator->load(QStringLiteral("qt_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    // Qt does not own an installed translator, so it has to be kept alive here.
    installed() = std::move(translator);
}
