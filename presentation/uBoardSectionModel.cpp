#include "presentation/uBoardSectionModel.h"

#include "data/uBoard.h"
#include "data/uPropertyQuery.h"
#include "presentation/uBoardPresenter.h"
#include "presentation/uMime.h"

#include <QFont>

TBoardSectionModel::TBoardSectionModel(TBoardPresenter &presenter, Grid grid, QObject *parent)
    : QIdentityProxyModel(parent), m_presenter(presenter), m_grid(grid)
{
    setSourceModel(&presenter.board().Section(grid));
}

QVariant TBoardSectionModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::FontRole && role != Qt::ToolTipRole)
        return QIdentityProxyModel::data(index, role);
    const QVariant own = QIdentityProxyModel::data(index, role);
    if (role == Qt::ToolTipRole && own.isValid() && index.column() != TPropertyQuery::colDescription)
        return own; // a valuation that is no amount explains itself
    const QString description = index.siblingAtColumn(TPropertyQuery::colDescription).data(Qt::DisplayRole).toString();
    const std::optional<Grid> alsoIn = m_grid == Grid::Centre ? m_presenter.AlsoIn(index.data(TPropertyQuery::RowIdRole).toLongLong())
                                                              : std::nullopt;
    if (role == Qt::FontRole) {
        if (!alsoIn)
            return own;
        QFont font = own.isValid() ? own.value<QFont>() : QFont();
        font.setItalic(true);
        return font;
    }
    return alsoIn ? description + u'\n' + m_presenter.AlsoInText(*alsoIn) : description;
}

Qt::ItemFlags TBoardSectionModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    if (m_presenter.Editable())
        f |= index.isValid() ? Qt::ItemIsDragEnabled : Qt::ItemIsDropEnabled;
    return f;
}

bool TBoardSectionModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    return sourceModel()->setHeaderData(section, orientation, value, role);
}

QStringList TBoardSectionModel::mimeTypes() const { return {QLatin1String(PropertyRowMimeType)}; }

QMimeData *TBoardSectionModel::mimeData(const QModelIndexList &indexes) const
{
    return indexes.isEmpty() ? nullptr : m_presenter.DragData(m_grid, indexes.first().row());
}

bool TBoardSectionModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &) const
{
    return m_presenter.AcceptsDrop(data, m_grid);
}

bool TBoardSectionModel::dropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &)
{
    m_presenter.Drop(data, m_grid);
    // The view removes nothing: the board has put the moved row in its place already.
    return false;
}
