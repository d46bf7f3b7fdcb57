#include "presentation/uBoardPresenter.h"

#include "config/uConfig.h"
#include "config/uErrors.h"
#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uPropertyQuery.h"
#include "presentation/uBoardTexts.h"
#include "presentation/uMime.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMimeData>
#include <QUuid>

TBoardPresenter::TBoardPresenter(TconDm &dm, TBoard &board, QObject *parent)
    : QObject(parent), m_dm(dm), m_board(board)
{
}

bool TBoardPresenter::IsOpen() const { return m_dm.connected(); }

bool TBoardPresenter::Editable() const { return m_dm.connected() && !m_dm.readOnly(); }

bool TBoardPresenter::ReadOnly() const { return m_dm.connected() && m_dm.readOnly(); }

DivisionVariant TBoardPresenter::VariantAt(int index)
{
    return index == int(DivisionVariant::SecondPartWish) ? DivisionVariant::SecondPartWish
                                                         : DivisionVariant::FirstPartWish;
}

PriceBasis TBoardPresenter::BasisAt(int index)
{
    switch (index) {
    case int(PriceBasis::BySecondPart): return PriceBasis::BySecondPart;
    case int(PriceBasis::ByExpert): return PriceBasis::ByExpert;
    default: return PriceBasis::ByFirstPart;
    }
}

void TBoardPresenter::Select(int variantIndex, int basisIndex)
{
    m_board.Show(VariantAt(variantIndex), BasisAt(basisIndex));
}

bool TBoardPresenter::CanMove(Grid source, Grid target) const
{
    return Editable() && ::AcceptsDrop(target, source);
}

void TBoardPresenter::Move(Grid source, ItemKey item, Grid target)
{
    if (!CanMove(source, target) || item < 0)
        return;
    m_board.Move(item, target);
}

void TBoardPresenter::Delete(ItemKey item)
{
    if (!Editable() || item < 0)
        return;
    m_board.Remove(item);
}

bool TBoardPresenter::CanDivide(ItemKey item) const { return Editable() && item >= 0 && !m_board.IsDebt(item); }

void TBoardPresenter::DivideInShares(ItemKey item, std::optional<Share> firstPartShare)
{
    if (!CanDivide(item))
        return;
    m_board.DivideInShares(item, firstPartShare);
}

std::optional<Share> TBoardPresenter::ShareOf(Grid party, ItemKey item) const
{
    const std::optional<Share> share = m_board.ShareOfItem(item);
    if (!share || party == Grid::Centre)
        return std::nullopt;
    return party == Grid::First ? *share : share->rest();
}

QByteArray TBoardPresenter::dragOrigin() const
{
    // The process (its id and a token drawn once, since a process id is reused and may repeat
    // across sandboxes) and the calculation the rows were read from: a drop is taken only from
    // a drag that started in this program on the same file, never from another window.
    static const QByteArray processToken = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + processToken + '\n' +
           m_dm.databasePath().toUtf8();
}

QMimeData *TBoardPresenter::DragData(Grid source, int row) const
{
    const PropertyRows &rows = m_board.Section(source).rows();
    if (!IsOpen() || row < 0 || size_t(row) >= rows.size())
        return nullptr;
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(PropertyRowMimeType), QByteArray::number(int(source)) + '\n' +
                                                          QByteArray::number(rows.rowid(size_t(row))) + '\n' +
                                                          dragOrigin());
    return mime;
}

std::optional<TBoardPresenter::DraggedRow> TBoardPresenter::dragged(const QMimeData *data) const
{
    if (!data || !data->hasFormat(QLatin1String(PropertyRowMimeType)))
        return std::nullopt;
    const QByteArray payload = data->data(QLatin1String(PropertyRowMimeType));
    const int first = payload.indexOf('\n');
    const int second = first < 0 ? -1 : payload.indexOf('\n', first + 1);
    if (second < 0 || payload.mid(second + 1) != dragOrigin())
        return std::nullopt;
    bool ok = false, keyOk = false;
    const int grid = payload.left(first).toInt(&ok);
    const ItemKey item = payload.mid(first + 1, second - first - 1).toLongLong(&keyOk);
    if (!ok || !keyOk || grid < int(Grid::First) || grid > int(Grid::Second))
        return std::nullopt;
    return DraggedRow{Grid(grid), item};
}

bool TBoardPresenter::AcceptsDrop(const QMimeData *data, Grid target) const
{
    const auto drag = dragged(data);
    return drag && CanMove(drag->source, target);
}

bool TBoardPresenter::Drop(const QMimeData *data, Grid target)
{
    const auto drag = dragged(data);
    if (!drag || !CanMove(drag->source, target))
        return false;
    try {
        m_board.Move(drag->item, target);
    } catch (const DolmiraError &e) {
        emit dropFailed(e.message());
        return false;
    }
    return true;
}

std::optional<Grid> TBoardPresenter::AlsoIn(ItemKey item) const
{
    for (Grid party : {Grid::First, Grid::Second})
        if (m_board.Holds(party, item))
            return party;
    return std::nullopt;
}

QString TBoardPresenter::AlsoInText(Grid party) const
{
    // Under the husband's variant the husband's wish places the item, so the wife's is unset,
    // and the other way round.
    const bool wifeMissing = m_board.variant() == DivisionVariant::FirstPartWish;
    QString name = PartyName(party);
    if (name.trimmed().isEmpty())
        name = Text(party == Grid::First ? "sPartyHusband" : "sPartyWife");
    return Text(wifeMissing ? "sAlsoInListWifeUnset" : "sAlsoInListHusbandUnset").arg(ShortText(name, 60));
}

TotalsTexts TBoardPresenter::Totals() const
{
    const TotalsCaptions captions{GetInterfaceText(QStringLiteral("sPropertyCount")),
                                  GetInterfaceText(QStringLiteral("sPropertyPrice")),
                                  GetInterfaceText(QStringLiteral("sLblSurchargeFirstPart")),
                                  GetInterfaceText(QStringLiteral("sLblSurchargeSecondPart")),
                                  Text("sTotalsDebtsAndNet"), Text("sTotalsShare")};
    TotalsTexts texts = BuildTotalsTexts(m_board.Total(Grid::First), m_board.Total(Grid::Centre),
                                         m_board.Total(Grid::Second), captions, Settings.Currency, QLocale(),
                                         SettingsAmountStyle(), m_board.shares());
    if (const int allocated = m_board.AllocatedInCentre(); allocated > 0)
        texts.countCentre += Text("sAlsoInListCount").arg(allocated);
    return texts;
}

QString TBoardPresenter::PartyName(Grid party) const
{
    const auto &row = m_board.Parties();
    if (!row || party == Grid::Centre)
        return {};
    return ShortText(party == Grid::First ? row->FirstPart : row->SecondPart);
}

QString TBoardPresenter::MoveText(Grid target) const
{
    if (target == Grid::Centre)
        return {};
    const QString name = ShortText(PartyName(target), 60);
    if (!name.trimmed().isEmpty())
        return name;
    return Text(target == Grid::First ? "sWishFirstPart" : "sWishSecondPart");
}
