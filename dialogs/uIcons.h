#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <QWidget>

// The program's image list: command icons and the two parties' icons, by index.
enum ColorIconIndex {
    iconExport = 0,
    iconCreate = 1,
    iconOpen = 2,
    iconSaveAs = 3,
    iconClose = 4,
    iconExit = 5,
    iconPropertyList = 6,
    iconFirstPart = 7,  // the husband
    iconSecondPart = 8, // the wife
    iconClaim = 9,
    iconSettings = 10,
    iconAbout = 11,
    iconUnallocated = 12,
    iconAdd = 13,
    iconEdit = 14,
    iconDelete = 15,
};

// Scalable icons, sharp at any device pixel ratio.
QIcon ColorIcon(int index);

// The desktop's style, with the icon of a menu bar's or tool bar's overflow button read when it
// is first drawn: every menu bar asks for it as it is made, and reading that one image makes
// Qt load each of its image format plugins, though the button shows only when the menus do
// not fit.
class TDeferredIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override;
};

// An icon as a widget of the icon's size, drawn when the widget is painted: the icon is read
// only once the widget is first shown.
class TIconView : public QWidget {
public:
    explicit TIconView(QIcon icon, QSize size, QWidget *parent = nullptr);
    QSize sizeHint() const override { return m_size; }
    const QIcon &icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
    QSize m_size;
};
