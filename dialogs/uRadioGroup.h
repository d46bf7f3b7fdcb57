#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

// A titled group of radio buttons, laid out in columns, with an item index (-1 for none).
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    void setColumns(int columns);
    // Replaces the item texts; the selected index is kept when the count stays the same.
    void setItems(const QStringList &items);
    QStringList items() const;
    int itemIndex() const;
    void setItemIndex(int index);

signals:
    // The user chose another item.
    void clicked();

private:
    void relayout();

    QGridLayout *m_layout;
    QButtonGroup *m_group;
    int m_columns = 1;
};
