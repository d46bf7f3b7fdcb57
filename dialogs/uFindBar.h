#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// The find bar of a window's lists (Ctrl+F): a field for any part of an item's description,
// the next match (Enter, F3), and Escape to close it. The owner searches and says whether
// anything was found.
class TFindBar : public QWidget {
    Q_OBJECT
public:
    explicit TFindBar(QWidget *parent = nullptr);

    // Shows the bar with its text selected, ready to type.
    void open();
    // Marks the field when nothing holds its text.
    void setFound(bool found);
    // The captions in the interface language, with mnemonics clear of the rest of the window's:
    // called again once the window's menu bar has its letters.
    void ApplyInterfaceTexts();

    QLabel *lblFind;
    QLineEdit *edFind;
    QToolButton *btnFindNext;

signals:
    // The text changed (`next` false: from the current row on) or the next match is asked for.
    void find(const QString &text, bool next);
    // Escape or the close button hid the bar: the owner gives the focus back to its list.
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
