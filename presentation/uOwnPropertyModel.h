#pragma once

#include "data/uItemDetails.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

class TBoardPresenter;

// Each spouse's own property as the board shows it, apart from the three sections: an item a
// row, with what it is, whose (the party's name), why it is own and its identifier. It takes
// no part in the division, so nothing moves or sums it here. It is read again whenever the
// board is (an edit in the property list, a step taken back, a calculation opened or closed).
class TOwnPropertyModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { colItem, colOwner, colBecause, colIdentifier, ColumnCount };

    explicit TOwnPropertyModel(TBoardPresenter &presenter, QObject *parent = nullptr);

    // Reads the own property of the open calculation again; none while nothing is open.
    void refresh();
    // Whether the board shows the list at all: only when there is own property.
    bool shown() const { return !m_items.empty(); }
    // The heading of the list, with how many items it holds.
    QString caption() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TBoardPresenter &m_presenter;
    std::vector<OwnItem> m_items;
};
