/*
 * Hands out icons whose image is loaded at the first need, and draws an icon as a widget.
 * ColorIcon() maps an index to an SVG resource, while TDeferredIconStyle delays two of the style's
 * own icons. Both wrap a loading function in DeferredIconEngine, which calls it once and passes
 * later requests to the icon it got.
 */
#include "dialogs/uIcons.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>

#include <functional>

namespace {

// An icon that is read when it is first drawn or measured, not when it is made: the window
// makes all its command icons at start, and most are first drawn when a menu opens, so the
// start does not wait for the SVG plugin and for parsing each file.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(std::function<QIcon()> load, std::function<bool()> isNull)
        : m_load(std::move(load)), m_isNull(std::move(isNull))
    {
    }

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
        // For 48 by 48 pixels at scale 2 the icon is asked for 24 by 24 at ratio 2, which is 48
        // pixels again. A scale of zero or less cannot be divided by and takes the plain path.
        return scale > 0 ? loaded().pixmap(size / scale, scale, mode, state) : pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return loaded().availableSizes(mode, state); }
    // The separate check answers without loading the image. Where none was given, the icon has to
    // be loaded to find out.
    bool isNull() override { return m_isNull ? m_isNull() : loaded().isNull(); }
    // A copy made before the first load keeps the functions and loads for itself; a later one
    // shares the loaded icon.
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    DeferredIconEngine(const DeferredIconEngine &) = default;

    const QIcon &loaded()
    {
        // A flag of its own, as a load may give a null icon, which would otherwise be loaded again
        // at each request.
        if (!m_read) {
            m_icon = m_load();
            m_read = true;
        }
        return m_icon;
    }

    std::function<QIcon()> m_load;
    std::function<bool()> m_isNull;
    QIcon m_icon;
    bool m_read = false;
};

} // namespace

QIcon ColorIcon(int index)
{
    // The order must match ColorIconIndex: iconClaim is 9, and names[9] is "claim".
    static const char *const names[] = {"export",  "create", "open",     "saveas",      "close", "exit",
                                        "list",    "husband", "wife",    "claim",       "settings",
                                        "about",   "unallocated", "add", "edit",        "delete"};
    static QHash<int, QIcon> cache;
    if (index < 0 || index >= int(std::size(names)))
        return {};
    auto it = cache.find(index);
    if (it == cache.end())
    {
        const QString file = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(names[index]));
        // The QIcon owns the engine. Copies of the cached icon share it, so one load serves them
        // until one is detached. The null check only looks for the file and does not parse it.
        it = cache.insert(index, QIcon(new DeferredIconEngine([file] { return QIcon(file); },
                                                              [file] { return !QFile::exists(file); })));
    }
    return *it;
}

QIcon TDeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    // `option` is the caller's and may be gone by the time of drawing, so a request that has one
    // is answered at once.
    if (option || (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton))
        return QProxyStyle::standardIcon(icon, option, widget);
    // The style or widget may be destroyed before the first drawing; the QPointers then turn null.
    // Without the style the icon is empty.
    return QIcon(new DeferredIconEngine(
        [style = QPointer<const TDeferredIconStyle>(this), icon, widget = QPointer<const QWidget>(widget)] {
            // Names the base class on purpose: a virtual call would come back to this override and
            // wrap another deferred icon instead of loading one.
            return style ? style->QProxyStyle::standardIcon(icon, nullptr, widget) : QIcon();
        },
        {}));
}

TIconView::TIconView(QIcon icon, QSize size, QWidget *parent) : QWidget(parent), m_icon(std::move(icon)), m_size(size)
{
    // The size comes from the caller, so layout does not need to read the icon.
    setFixedSize(size);
}

void TIconView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_icon.paint(&painter, rect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}
