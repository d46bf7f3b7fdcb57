#pragma once

#include "data/uProperty.h"

#include <QIdentityProxyModel>

class TBoardPresenter;

// A section of the board as its grid shows it: the section's rows, dragged and dropped
// through the presenter, which decides what a drop may do. The rows stay where the file has
// them: the board puts a moved row in its place.
class TBoardSectionModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    TBoardSectionModel(TBoardPresenter &presenter, Grid grid, QObject *parent = nullptr);

    Grid grid() const { return m_grid; }

    // A row of the centre that stands in a party's section too is drawn apart, and its tooltip
    // says whose list it is in and whose wish is missing; every cell's tooltip gives the whole
    // description.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Captions reach the section also while it has no row to map a column through.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

private:
    TBoardPresenter &m_presenter;
    Grid m_grid;
};
