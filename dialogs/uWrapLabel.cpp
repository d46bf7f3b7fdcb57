/*
 * Caches the label's height for each width asked, until the text or something else that affects
 * the layout changes.
 */
#include "dialogs/uWrapLabel.h"

#include <QEvent>

TWrapLabel::TWrapLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

int TWrapLabel::heightForWidth(int width) const
{
    // The text is compared on each call, because changeEvent() is not told of a new text.
    if (m_measured != text()) {
        m_heights.clear();
        m_measured = text();
    }
    if (const auto known = m_heights.constFind(width); known != m_heights.cend())
        return *known;
    const int height = QLabel::heightForWidth(width);
    // The whole cache is dropped at 32 widths, which bounds its size.
    if (m_heights.size() >= 32) // a window resized by hand asks for many widths
        m_heights.clear();
    m_heights.insert(width, height);
    return height;
}

void TWrapLabel::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ContentsRectChange:
        m_heights.clear();
        break;
    default: break;
    }
    QLabel::changeEvent(event);
}
