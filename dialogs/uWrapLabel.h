#pragma once

#include <QHash>
#include <QLabel>

// A label of plain text that wraps at word boundaries. Layouts ask a wrapping label its
// height for a width many times over while a window is laid out, and a label works it out
// anew each time by laying out its text; this one remembers the answers for its text and font.
class TWrapLabel : public QLabel {
public:
    explicit TWrapLabel(QWidget *parent = nullptr);
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    mutable QString m_measured; // the text the heights are for
    mutable QHash<int, int> m_heights;
};
