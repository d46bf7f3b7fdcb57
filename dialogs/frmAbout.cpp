/*
 * Shows a small fixed-size box with the program's name, version, maker and web address, and hands
 * a click on the address to the prompts object. The constructor places the labels by pixel, fills
 * them, then sizes them to their text. The address label's own text is what gets opened, so the
 * two stay the same.
 */
#include "dialogs/frmAbout.h"

#include "dialogs/uAccelerators.h"
#include "dialogs/uPrompts.h"

#include "config/uConfig.h"
#include "config/uLocalization.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QPushButton>

#ifndef DOLMIRA_WEBSITE
// Used when the build defines no address of its own.
#define DOLMIRA_WEBSITE "https://www.orvatek.example/"
#endif

TAboutFrm::TAboutFrm(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(329, 128);
    setWindowTitle(QStringLiteral("About"));

    const auto label = [this](int x, int y) {
        auto *l = new QLabel(this);
        l->move(x, y);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    lblProgramName = label(8, 8);
    lblProgramVers = label(8, 27);
    lblCompanyName = label(8, 46);
    lblWebSite = label(8, 65);
    lblWebSite->setText(QStringLiteral(DOLMIRA_WEBSITE));
    lblWebSite->setStyleSheet(QStringLiteral("color: blue;"));
    lblWebSite->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter() picks the click out of the label's events.
    lblWebSite->installEventFilter(this);

    img = new QLabel(this);
    img->setGeometry(289, 8, 32, 32);
    img->setPixmap(QIcon(QStringLiteral(":/icons/about.svg")).pixmap(32, 32));

    auto *bevel = new QFrame(this);
    bevel->setGeometry(8, 87, 313, 2);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    btnOk = new QPushButton(OkButtonText(), this);
    btnOk->setGeometry(236, 95, 85, 25);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    lblProgramName->setText(GetInterfaceText(QStringLiteral("sAppName")));
    lblProgramVers->setText(GetFileVersionStr(QCoreApplication::applicationFilePath()) + QStringLiteral(" beta"));
    lblCompanyName->setText(GetInterfaceText(QStringLiteral("sCompanyName")));
    // Comes after the last setText(): a label placed with move() does not grow with its text by
    // itself.
    for (QLabel *l : {lblProgramName, lblProgramVers, lblCompanyName, lblWebSite})
        l->adjustSize();
    Accelerators::Assign(this);
    btnOk->setFocus();
}

void TAboutFrm::showEvent(QShowEvent *event)
{
    // The base class may position the dialog over its parent, so the move has to follow it.
    QDialog::showEvent(event);
    // Centred on the screen, not on the window that opened it.
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TAboutFrm::lblWebSiteClick() { prompts().openUrl(QUrl(lblWebSite->text())); }

bool TAboutFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, which is valid for mouse events alone.
    if (watched == lblWebSite && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        lblWebSiteClick();
    return QDialog::eventFilter(watched, event);
}
