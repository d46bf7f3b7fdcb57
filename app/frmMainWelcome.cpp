#include "app/frmMain.h"

#include "config/uConfig.h"
#include "config/uErrors.h"
#include "config/uLocalization.h"
#include "config/uState.h"
#include "data/uSampleCase.h"
#include "dialogs/uCommand.h"
#include "dialogs/uDialogFactory.h"
#include "dialogs/uPrompts.h"
#include "dialogs/uRadioGroup.h"
#include "office/uWordEngine.h"
#include "presentation/uBoardPresenter.h"
#include "presentation/uBoardTexts.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QUrl>

// Where the main window starts a lawyer's work: the first start's settings, the welcome with
// its links, the calculations opened last, the sample case, and what the window remembers.

void TMainFrm::restoreRemembered()
{
    const WindowMemory memory = RememberedWindow();
    if (!memory.geometry.isEmpty())
        restoreGeometry(memory.geometry);
    if (memory.variant == 0 || memory.variant == 1)
        m_variantIndex = memory.variant;
    if (memory.price >= 0 && memory.price <= 2)
        m_priceIndex = memory.price;
    if (m_boardBuilt) {
        rgDesire->setItemIndex(m_variantIndex);
        rgPrice->setItemIndex(m_priceIndex);
    }
}

void TMainFrm::fillRecentMenu()
{
    miRecent->clear();
    QStringList present, gone;
    for (const QString &path : RecentCalculations())
        (QFileInfo(path).isFile() ? present : gone) << path;
    if (!gone.isEmpty()) {
        ForgetRecentCalculations(gone);
        updateWelcome();
    }
    for (qsizetype i = 0; i < present.size(); ++i) {
        // Numbered for the keyboard; the name first, the folder after it.
        const QFileInfo file(present[i]);
        QAction *a = miRecent->addAction(QStringLiteral("&%1 %2 (%3)")
                                             .arg(i + 1)
                                             .arg(file.fileName().replace(u'&', QLatin1String("&&")),
                                                  QDir::toNativeSeparators(file.absolutePath()).replace(u'&', QLatin1String("&&"))));
        connect(a, &QAction::triggered, this, Guarded(this, [this, path = present[i]] { openRecent(path); }));
    }
    if (present.isEmpty())
        miRecent->addAction(Text("sRecentNone"))->setEnabled(false);
    if (!gone.isEmpty()) {
        QStringList names;
        for (const QString &path : gone)
            names << QFileInfo(path).fileName();
        miRecent->addSeparator();
        miRecent->addAction(Text("sRecentRemoved")
                                .arg(ShortText(names.join(QStringLiteral(", ")), 120))
                                .replace(u'&', QLatin1String("&&")))
            ->setEnabled(false);
    }
}

void TMainFrm::openRecent(const QString &path)
{
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile()) {
        ForgetRecentCalculations({path});
        updateWelcome();
        prompts().message(this, Text("sMsgRecentMissing").arg(QDir::toNativeSeparators(path)));
        return;
    }
    OpenCalculation(path);
}

void TMainFrm::openSample()
{
    // A fresh copy each time, beside the documents the program makes, never over a file there.
    const QString path = WordEngine::newShownPath(Text("sSampleFileName"), QStringLiteral("dop"));
    {
        BusyCursor busy;
        CreateSampleCalculation(path);
    }
    OpenCalculation(path);
}

void TMainFrm::updateWelcome()
{
    const auto link = [](const QString &target, const QString &text) {
        return QStringLiteral("<a href=\"%1\">%2</a>").arg(target, text.toHtmlEscaped());
    };
    // All in the window's font: a line in a size of its own would have the start load and draw
    // a second size of the font before the window is first shown.
    QString html = QStringLiteral("<p>%1</p><p>%2 &nbsp;(%3)</p><p>%4 &nbsp;(%5)</p><p>%6</p>")
                       .arg(Text("sWelcome").toHtmlEscaped(), link(QStringLiteral("create"), Text("sWelcomeCreate")),
                            aCreate->shortcut().toString(QKeySequence::NativeText).toHtmlEscaped(),
                            link(QStringLiteral("open"), Text("sWelcomeOpen")),
                            aOpen->shortcut().toString(QKeySequence::NativeText).toHtmlEscaped(),
                            link(QStringLiteral("sample"), Text("sWelcomeSample")));
    const QStringList recent = RecentCalculations();
    if (!recent.isEmpty()) {
        html += QStringLiteral("<p>%1</p>").arg(Text("sWelcomeRecent").toHtmlEscaped());
        for (qsizetype i = 0; i < recent.size(); ++i)
            html += QStringLiteral("<p>%1</p>")
                        .arg(link(QStringLiteral("recent:") + QString::fromLatin1(QUrl::toPercentEncoding(recent[i])),
                                  ShortText(QFileInfo(recent[i]).fileName(), 80)));
    }
    lblWelcome->setText(html);
}

TMainFrm::~TMainFrm() { InterfaceTextRegistry::instance().removeListener(this); }

void TMainFrm::offerFirstSettings()
{
    if (!IsFirstStart())
        return;
    // The dialog opens on the language and currency of the desktop; Cancel keeps the built-in
    // settings, writes nothing and asks again at the next start.
    const IniSettings before = Settings;
    const SuggestedSettings suggested = SettingsForLocale(QLocale::system());
    Settings.Language = suggested.language;
    Settings.Currency = suggested.currency;
    // The question itself speaks the language it offers.
    const auto applyLanguage = [this] {
        try {
            ApplyIniSettings();
        } catch (const DolmiraError &) {
            // A language file that cannot be read keeps the texts shown: the dialog still asks.
        }
    };
    applyLanguage();
    if (dialogFactory().SettingsDialog(this)->exec() != QDialog::Accepted) {
        Settings = before;
        applyLanguage();
        return;
    }
    saveAndApplySettings();
}
