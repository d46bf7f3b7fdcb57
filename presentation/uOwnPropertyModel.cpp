/*
 * Lists the spouses' own items as a read-only table held in memory. The constructor ties the list
 * to the board's changed signal, and each signal has the whole of it read again through the data
 * module and the model reset. The caption, the row count and the cells are answered from the same
 * vector, so they agree with one another between two refreshes.
 */
#include "presentation/uOwnPropertyModel.h"

#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uBoard.h"
#include "presentation/uBoardPresenter.h"
#include "presentation/uBoardTexts.h"

TOwnPropertyModel::TOwnPropertyModel(TBoardPresenter &presenter, QObject *parent)
    : QAbstractTableModel(parent), m_presenter(presenter)
{
    connect(&presenter.board(), &TBoard::changed, this, &TOwnPropertyModel::refresh);
    // The connection brings only later changes, so the present state is read here.
    refresh();
}

void TOwnPropertyModel::refresh()
{
    TBoard &board = m_presenter.board();
    // Read before the reset: a read that fails leaves the list as it was.
    std::vector<OwnItem> items = board.isOpen() ? board.dataModule().readOwnProperty() : std::vector<OwnItem>{};
    // The items are replaced only inside the reset, which makes attached views drop the indexes
    // they hold: a row number from before it may mean another item afterwards.
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

QString TOwnPropertyModel::caption() const { return Text("sLblOwnOnBoard").arg(m_items.size()); }

int TOwnPropertyModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_items.size()); }

int TOwnPropertyModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TOwnPropertyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const OwnItem &own = m_items[size_t(index.row())];
    switch (index.column()) {
    case colItem: return role == Qt::ToolTipRole ? own.item.Description : ShortText(own.item.Description);
    case colOwner: {
        // Whatever kind is not SecondPartOwn is put down to the first party, so this relies on the
        // list holding own items only.
        const Grid owner = own.details.Kind == ItemKind::SecondPartOwn ? Grid::Second : Grid::First;
        const QString name = m_presenter.PartyName(owner);
        // A name of blanks alone counts as missing and the general word for the spouse takes its
        // place; any other name is shown as it is, untrimmed.
        return name.trimmed().isEmpty() ? Text(owner == Grid::Second ? "sPartyWife" : "sPartyHusband") : name;
    }
    case colBecause: return own.details.OwnBecause;
    case colIdentifier: return own.details.Identifier;
    default: return {};
    }
}

QVariant TOwnPropertyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case colItem: return Text("sReportColItem");
    case colOwner: return Text("sReportColOwner");
    case colBecause: return Text("sTvPropertyOwnBecause");
    case colIdentifier: return Text("sTvPropertyIdentifier");
    default: return {};
    }
}
