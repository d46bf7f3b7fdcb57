#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The program's name, version, maker and the maker's web address.
class TAboutFrm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutFrm(QWidget *parent = nullptr);

    void lblWebSiteClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

public:

    QLabel *lblProgramName, *lblProgramVers, *img, *lblCompanyName, *lblWebSite;
    QPushButton *btnOk;
};
