#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class TRadioGroup;

// Chooses the interface language, the currency and the office suite. Settings change only
// when OK is pressed.
class TsettingsFrm : public QDialog {
    Q_OBJECT
public:
    explicit TsettingsFrm(QWidget *parent = nullptr);

    void btnOkClick();

    QLabel *lblLanguage, *lblCurrency, *lblAmounts, *lblCsvSeparator;
    QPushButton *btnOk, *btnCancel;
    QComboBox *cmbLanguage, *cmbCurrency, *cmbAmounts, *cmbCsvSeparator;
    TRadioGroup *rgOfficeSuite;
};
