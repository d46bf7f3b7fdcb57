#include "dialogs/uFindBar.h"

#include "config/uLocalization.h"
#include "dialogs/uAccelerators.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TFindBar::TFindBar(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 2, 3, 2);
    lblFind = new QLabel(this);
    edFind = new QLineEdit(this);
    edFind->setClearButtonEnabled(true);
    lblFind->setBuddy(edFind);
    btnFindNext = new QToolButton(this);
    auto *close = new QToolButton(this);
    close->setAutoRaise(true);
    close->setText(QStringLiteral("×"));
    layout->addWidget(lblFind);
    layout->addWidget(edFind, 1);
    layout->addWidget(btnFindNext);
    layout->addWidget(close);
    auto *next = new QAction(this);
    next->setShortcuts(QKeySequence::FindNext);
    next->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(next);
    connect(edFind, &QLineEdit::textEdited, this, [this](const QString &text) { emit find(text, false); });
    connect(edFind, &QLineEdit::returnPressed, this, [this] { emit find(edFind->text(), true); });
    connect(btnFindNext, &QToolButton::clicked, this, [this] { emit find(edFind->text(), true); });
    connect(next, &QAction::triggered, this, [this] { emit find(edFind->text(), true); });
    connect(close, &QToolButton::clicked, this, [this] {
        hide();
        emit closed();
    });
    ApplyInterfaceTexts();
    hide();
}

void TFindBar::open()
{
    show();
    edFind->setFocus(Qt::ShortcutFocusReason);
    edFind->selectAll();
}

void TFindBar::setFound(bool found)
{
    // A field that finds nothing turns light red, as a missing valuation does in the lists.
    edFind->setStyleSheet(found || edFind->text().isEmpty() ? QString()
                                                            : QStringLiteral("QLineEdit { background: #ffdcdc; color: black; }"));
}

void TFindBar::ApplyInterfaceTexts()
{
    lblFind->setText(Text("sLblFind"));
    btnFindNext->setText(Text("sBtnFindNext"));
    // The bar shares its window's keys: its letters avoid the menu bar's and the window's own.
    Accelerators::Assign(this);
}

void TFindBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        emit closed();
        event->accept();
        return;
    }
    // Enter is the field's own (the next match): it never reaches a dialog's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
