#include "dialogs/uShadeDelegate.h"

#include "data/uPropertyQuery.h"

#include <QWidget>

const QColor TShadeDelegate::MissingColour(255, 220, 220);
const QColor TShadeDelegate::EqualColour(220, 255, 220);

void TShadeDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->widget && !option->widget->hasFocus() && option->widget->property(HideInactiveSelection).toBool())
        option->state &= ~QStyle::State_Selected;
    // A cell that shows only an icon shows it in the middle.
    if ((option->features & QStyleOptionViewItem::HasDecoration) && option->text.isEmpty())
        option->decorationAlignment = Qt::AlignCenter;
    const QVariant shade = index.data(TPropertyQuery::ShadeRole);
    if (!shade.isValid())
        return;
    QColor background;
    switch (RowShade(shade.toInt())) {
    case RowShade::Missing: background = MissingColour; break;
    case RowShade::Equal: background = EqualColour; break;
    case RowShade::Plain: return;
    }
    option->backgroundBrush = background;
    // The background is always light, so the text is dark whatever the desktop's colour scheme.
    option->palette.setColor(QPalette::Text, Qt::black);
}
