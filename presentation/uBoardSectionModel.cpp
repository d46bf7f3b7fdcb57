#include "presentation/uBoardSectionModel.h"

#include "config/uLocalization.h"
#include "data/uBoard.h"
#include "data/uPropertyQuery.h"
#include "presentation/uBoardPresenter.h"
#include "presentation/uBoardTexts.h"
#include "presentation/uMime.h"

#include <QFont>
#include <QTextDocument>

TBoardSectionModel::TBoardSectionModel(TBoardPresenter &presenter, Grid grid, QObject *parent)
    : QIdentityProxyModel(parent), m_presenter(presenter), m_grid(grid)
{
    setSourceModel(&presenter.board().Section(grid));
}

QVariant TBoardSectionModel::data(const QModelIndex &index, int role) const
{
    // An item divided in shares of ownership: the party's share beside its description.
    if (role == Qt::DisplayRole && index.column() == TPropertyQuery::colDescription && m_grid != Grid::Centre)
        if (const std::optional<Share> share = m_presenter.ShareOf(m_grid, index.data(TPropertyQuery::RowIdRole).toLongLong()))
            return Text("sShareOfItem").arg(QIdentityProxyModel::data(index, role).toString(), ShareText(*share));
    if (role == Qt::FontRole) {
        if (m_grid != Grid::Centre || !m_presenter.AlsoIn(index.data(TPropertyQuery::RowIdRole).toLongLong()))
            return QIdentityProxyModel::data(index, role);
        QFont font;
        font.setItalic(true);
        return font;
    }
    if (role != Qt::ToolTipRole)
        return QIdentityProxyModel::data(index, role);
    if (index.column() != TPropertyQuery::colDescription)
        if (QVariant own = QIdentityProxyModel::data(index, role); own.isValid())
            return own; // a valuation that is no amount explains itself
    // Plain text however it reads, and short enough to lay out at once.
    QString tip = ShortText(index.siblingAtColumn(TPropertyQuery::colDescription).data(Qt::DisplayRole).toString(), 500);
    if (m_grid == Grid::Centre)
        if (const std::optional<Grid> alsoIn = m_presenter.AlsoIn(index.data(TPropertyQuery::RowIdRole).toLongLong()))
            tip += u'\n' + m_presenter.AlsoInText(*alsoIn);
    return Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal);
}

Qt::ItemFlags TBoardSectionModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    // An item divided in shares stays in both sections until it is given back whole.
    const bool divided =
        index.isValid() && m_presenter.ShareOf(m_grid, index.data(TPropertyQuery::RowIdRole).toLongLong()).has_value();
    if (m_presenter.Editable() && !divided)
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
