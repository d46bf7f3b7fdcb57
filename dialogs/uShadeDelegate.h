#pragma once

#include <QStyledItemDelegate>

// Paints a grid's rows by the row colouring rule: light red when a valuation is missing,
// light green when the husband's and the wife's valuations are equal. The model gives the
// rule's verdict through TPropertyQuery::ShadeRole.
class TShadeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static const QColor MissingColour; // RGB 255, 220, 220
    static const QColor EqualColour;   // RGB 220, 255, 220
    // Boolean property of a view: show no selection while the view has no focus.
    static constexpr const char *HideInactiveSelection = "hideInactiveSelection";

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
