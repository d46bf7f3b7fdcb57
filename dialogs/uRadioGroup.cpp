/*
 * Keeps a set of radio buttons whose ids in the button group are their item indexes, 0 upwards
 * without gaps. Reading, selecting and laying out items all find buttons by that id. Changing the
 * columns or the number of items places the buttons anew.
 */
#include "dialogs/uRadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(QWidget *parent)
    : QGroupBox(parent), m_layout(new QGridLayout(this)), m_group(new QButtonGroup(this))
{
    m_layout->setContentsMargins(6, 2, 6, 2);
    m_layout->setVerticalSpacing(0);
    m_group->setExclusive(true);
    // idClicked comes from clicks, not from setChecked(), so setItemIndex() does not emit
    // clicked().
    connect(m_group, &QButtonGroup::idClicked, this, [this] { emit clicked(); });
}

void TRadioGroup::setColumns(int columns)
{
    // At least 1, because relayout() divides by it.
    m_columns = std::max(1, columns);
    relayout();
}

void TRadioGroup::setItems(const QStringList &items)
{
    const QList<QAbstractButton *> buttons = m_group->buttons();
    // With the same count only the texts change, so the checked button stays checked. Otherwise
    // the buttons are made anew and none is checked.
    if (buttons.size() == items.size()) {
        for (int i = 0; i < items.size(); ++i)
            m_group->button(i)->setText(items[i]);
        return;
    }
    for (QAbstractButton *button : buttons) {
        m_group->removeButton(button);
        delete button;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        m_group->addButton(button, i);
    }
    relayout();
}

QStringList TRadioGroup::items() const
{
    QStringList texts;
    // The first id without a button ends the list, which relies on the ids having no gaps.
    for (int i = 0; m_group->button(i); ++i)
        texts << m_group->button(i)->text();
    return texts;
}

int TRadioGroup::itemIndex() const { return m_group->checkedId(); }

void TRadioGroup::setItemIndex(int index)
{
    if (QAbstractButton *button = m_group->button(index)) {
        button->setChecked(true);
        return;
    }
    // No item: an exclusive group cannot uncheck its last button without this.
    m_group->setExclusive(false);
    for (QAbstractButton *button : m_group->buttons())
        button->setChecked(false);
    m_group->setExclusive(true);
}

void TRadioGroup::relayout()
{
    const QList<QAbstractButton *> buttons = m_group->buttons();
    const int count = int(buttons.size());
    // Rounds up, then fills column by column: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 rows,
    // so items 0 to 2 stand in the first column and item 3 starts the second at row 0.
    const int rows = (count + m_columns - 1) / m_columns;
    for (int i = 0; i < count; ++i)
        m_layout->addWidget(m_group->button(i), rows ? i % rows : 0, rows ? i / rows : 0);
}
