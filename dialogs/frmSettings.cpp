/*
 * Lets the user edit the global Settings through a dialog of fixed layout. The constructor builds
 * the controls, puts in the translated captions and selects the entries that match the current
 * Settings. Nothing is written back until OK, when btnOkClick reads the controls into Settings.
 * Language and currency are kept as the text of the chosen entry, the other settings as numbers,
 * so the order of the entries matters for those.
 */
#include "dialogs/frmSettings.h"
#include "dialogs/uAccelerators.h"
#include "dialogs/uPrompts.h"

#include "dialogs/uRadioGroup.h"

#include "config/uConfig.h"
#include "config/uLocalization.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Gives -1 when no entry matches, which as a combo box's index means that nothing is selected. A
// stored "usd" finds "USD" at index 2.
int indexIgnoringCase(const QComboBox *box, const QString &text)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

TsettingsFrm::TsettingsFrm(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Two rows more than the three settings had: the amounts and the CSV separator.
    // Wider than the first design, so that every choice of every language reads whole.
    setFixedSize(409, 243);
    setWindowTitle(QStringLiteral("Настройки"));

    // Positions are in pixels with a margin of 8: the boxes end at 144 + 257 = 401 of 409, the
    // buttons at 210 + 25 = 235 of 243. Rows are 27 apart, and each label sits 3 below the top of
    // its box.
    lblLanguage = new QLabel(QStringLiteral("Язык интерфейса:"), this);
    lblLanguage->setGeometry(8, 11, 134, 16);
    lblCurrency = new QLabel(QStringLiteral("Валюта:"), this);
    lblCurrency->setGeometry(8, 38, 134, 16);

    btnOk = new QPushButton(OkButtonText(), this);
    btnOk->setGeometry(245, 210, 75, 25);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setGeometry(326, 210, 75, 25);

    cmbLanguage = new QComboBox(this);
    cmbLanguage->setGeometry(144, 8, 257, 21);
    cmbLanguage->addItems({QStringLiteral("English"), QStringLiteral("Русский"), QStringLiteral("Български")});
    cmbCurrency = new QComboBox(this);
    cmbCurrency->setGeometry(144, 35, 257, 21);
    cmbCurrency->addItems({QStringLiteral("руб."), QStringLiteral("лв."), QStringLiteral("USD"), QStringLiteral("EUR"),
                           QStringLiteral("RUB"), QStringLiteral("BGN")});

    lblAmounts = new QLabel(this);
    lblAmounts->setGeometry(8, 65, 134, 16);
    cmbAmounts = new QComboBox(this);
    cmbAmounts->setGeometry(144, 62, 257, 21);
    cmbAmounts->addItems({Text("sAmountsAsEntered"), Text("sAmountsGrouped")});
    lblAmounts->setText(Text("sLblAmounts"));
    lblAmounts->setBuddy(cmbAmounts);

    lblCsvSeparator = new QLabel(this);
    lblCsvSeparator->setGeometry(8, 92, 134, 16);
    cmbCsvSeparator = new QComboBox(this);
    cmbCsvSeparator->setGeometry(144, 89, 257, 21);
    // In the order of the setting's values.
    cmbCsvSeparator->addItems({Text("sCsvSepLocale"), Text("sCsvSepComma"), Text("sCsvSepSemicolon"), Text("sCsvSepTab")});
    lblCsvSeparator->setText(Text("sLblCsvSeparator"));
    lblCsvSeparator->setBuddy(cmbCsvSeparator);

    rgOfficeSuite = new TRadioGroup(this);
    rgOfficeSuite->setGeometry(8, 116, 393, 75);
    rgOfficeSuite->setTitle(Text("sRgOfficeSuite"));
    rgOfficeSuite->setItems({QStringLiteral("Microsoft Office"), QStringLiteral("Libre Office (Open Office)")});

    // Tab goes as the eye reads, top to bottom; OK still has the focus when the dialog opens.
    setTabOrder(cmbLanguage, cmbCurrency);
    setTabOrder(cmbCurrency, cmbAmounts);
    setTabOrder(cmbAmounts, cmbCsvSeparator);
    setTabOrder(cmbCsvSeparator, rgOfficeSuite);
    setTabOrder(rgOfficeSuite, btnOk);
    setTabOrder(btnOk, btnCancel);

    // Settings are written before accept(), so whoever acts on the dialog's result already finds
    // the new values.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        btnOkClick();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // From here the fixed captions given above are replaced by those of the interface language.
    setWindowTitle(GetInterfaceText(QStringLiteral("sCaptionSettings")));
    lblLanguage->setText(GetInterfaceText(QStringLiteral("sLblLanguage")));
    lblCurrency->setText(GetInterfaceText(QStringLiteral("sLblCurrency")));
    btnCancel->setText(GetInterfaceText(QStringLiteral("sBtnCancel")));

    // A stored value that is not in the list leaves its box without a selection; it is not
    // replaced by the first entry.
    cmbLanguage->setCurrentIndex(indexIgnoringCase(cmbLanguage, Settings.Language));
    cmbCurrency->setCurrentIndex(indexIgnoringCase(cmbCurrency, Settings.Currency));
    // The group has two choices, so a stored 5 is shown as 1, and any negative value as no choice.
    rgOfficeSuite->setItemIndex(Settings.OfficeSuite < 0 ? -1 : std::min(Settings.OfficeSuite, 1));
    cmbAmounts->setCurrentIndex(Settings.Amounts == AmountsGrouped ? 1 : 0);
    // A value outside the range from CsvComma to CsvTab is shown as the locale's separator.
    cmbCsvSeparator->setCurrentIndex(Settings.CsvSeparator >= CsvComma && Settings.CsvSeparator <= CsvTab
                                         ? Settings.CsvSeparator
                                         : CsvByLocale);
    lblLanguage->setBuddy(cmbLanguage);
    lblCurrency->setBuddy(cmbCurrency);
    // Must come after the captions and the buddies are set: a label gets a letter only if it has a
    // buddy, and the letters are picked from the current texts.
    Accelerators::Assign(this);
    btnOk->setFocus();
}

// Only changes Settings in memory; closing the dialog is left to the caller. Where no currency or
// language is selected, an empty string is stored.
void TsettingsFrm::btnOkClick()
{
    Settings.Currency = cmbCurrency->currentIndex() >= 0 ? cmbCurrency->currentText() : QString();
    Settings.Language = cmbLanguage->currentIndex() >= 0 ? cmbLanguage->currentText() : QString();
    Settings.OfficeSuite = rgOfficeSuite->itemIndex();
    Settings.Amounts = cmbAmounts->currentIndex() == 1 ? AmountsGrouped : AmountsAsEntered;
    // The index is stored as the setting's value, so a new separator must take the same place in
    // the list as in the constants. Index 0 and no selection both mean CsvByLocale.
    Settings.CsvSeparator = cmbCsvSeparator->currentIndex() > 0 ? cmbCsvSeparator->currentIndex() : CsvByLocale;
}
