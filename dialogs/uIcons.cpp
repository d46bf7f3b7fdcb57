#include "dialogs/uIcons.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>

namespace {

// An icon whose SVG file is read when it is first drawn or measured, not when it is made:
// the window makes all its command icons at start, and most are first drawn when a menu
// opens, so the start does not wait for the SVG plugin and for parsing each file.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(QString file) : m_file(std::move(file)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().pixmap(size, 1.0, mode, state);
    }
    // `size` is in device pixels already: asked again in device-independent ones at `scale`.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return scale > 0 ? loaded().pixmap(size / scale, scale, mode, state) : pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return loaded().availableSizes(mode, state); }
    bool isNull() override { return !QFile::exists(m_file); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    DeferredIconEngine(const DeferredIconEngine &) = default;

    const QIcon &loaded()
    {
        if (m_icon.isNull())
            m_icon = QIcon(m_file);
        return m_icon;
    }

    QString m_file;
    QIcon m_icon;
};

} // namespace

QIcon ColorIcon(int index)
{
    static const char *const names[] = {"export",  "create", "open",     "saveas",      "close", "exit",
                                        "list",    "husband", "wife",    "claim",       "settings",
                                        "about",   "unallocated", "add", "edit",        "delete"};
    static QHash<int, QIcon> cache;
    if (index < 0 || index >= int(std::size(names)))
        return {};
    auto it = cache.find(index);
    if (it == cache.end())
        it = cache.insert(index, QIcon(new DeferredIconEngine(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(names[index])))));
    return *it;
}

TIconView::TIconView(QIcon icon, QSize size, QWidget *parent) : QWidget(parent), m_icon(std::move(icon)), m_size(size)
{
    setFixedSize(size);
}

void TIconView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_icon.paint(&painter, rect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}
