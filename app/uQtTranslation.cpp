#include "app/uQtTranslation.h"

#include "config/uConfig.h"

#include <QCoreApplication>
#include <QHash>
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

// Texts that Qt's catalogues of this Debian release leave in English: the file dialogs name
// a folder, a file and a drive through a context the catalogues lack.
class QtCatalogueGaps : public QTranslator {
public:
    explicit QtCatalogueGaps(QString code) : m_code(std::move(code)) {}

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        // The same words in Russian and Bulgarian.
        static const QHash<QByteArray, QString> words{{"Folder", QStringLiteral("Папка")},
                                                      {"File", QStringLiteral("Файл")},
                                                      {"Drive", QStringLiteral("Диск")},
                                                      {"%1 File", QStringLiteral("Файл %1")}};
        return m_code == u"ru" || m_code == u"bg" ? words.value(source) : QString();
    }

private:
    QString m_code;
};

std::unique_ptr<QTranslator> &gaps()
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
    for (std::unique_ptr<QTranslator> *translator : {&installed(), &gaps()})
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
    const QString code = languageCode(language);
    if (code.isEmpty())
        return;
    // Installed first, so that Qt's catalogue, when there is one, is asked before it.
    gaps() = std::make_unique<QtCatalogueGaps>(code);
    QCoreApplication::installTranslator(gaps().get());
    auto translator = std::make_unique<QTranslator>();
    // "qt_xx" gathers the translations of every Qt module the program uses.
    if (!translator->load(QStringLiteral("qt_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    installed() = std::move(translator);
}
