#pragma once

#include "data/uAmount.h"
#include "data/uBoard.h"
#include "data/uProperty.h"

#include <QObject>
#include <QString>

#include <optional>

class QMimeData;
class TconDm;

// What the main window decides about the board, without any widget: whether the open
// calculation can be changed, what a drop or a move does, which variant and price basis the
// selectors choose, and the totals' texts in the interface language. The window shows it;
// tests drive it directly.
class TBoardPresenter : public QObject {
    Q_OBJECT
public:
    TBoardPresenter(TconDm &dm, TBoard &board, QObject *parent = nullptr);

    TBoard &board() const { return m_board; }

    // A calculation is open.
    bool IsOpen() const;
    // The open calculation may be changed: open, and its file can be written.
    bool Editable() const;
    // A calculation is open that cannot be written: shown, its documents made, nothing changed.
    bool ReadOnly() const;

    // The selectors' items, by index, and back.
    static DivisionVariant VariantAt(int index);
    static PriceBasis BasisAt(int index);
    static int IndexOf(DivisionVariant variant) { return int(variant); }
    static int IndexOf(PriceBasis basis) { return int(basis); }
    // Shows the division the selectors choose.
    void Select(int variantIndex, int basisIndex);

    // Moving an item: a section takes an item only from one of the other two, and only while
    // the calculation can be changed.
    bool CanMove(Grid source, Grid target) const;
    // Moves `item`, shown in `source`, to `target`; nothing when that is not allowed.
    void Move(Grid source, ItemKey item, Grid target);

    // Deletes an item shown on the board (the window asks first); one step to take back.
    // Nothing while the calculation cannot change.
    void Delete(ItemKey item);

    // Dividing an item in shares of ownership and giving it back whole, one step each: only
    // while the calculation can change, and not for a common debt, which the spouses' shares
    // distribute already.
    bool CanDivide(ItemKey item) const;
    void DivideInShares(ItemKey item, std::optional<Share> firstPartShare);
    // The party's share of ownership of an item divided in shares, if it is one.
    std::optional<Share> ShareOf(Grid party, ItemKey item) const;

    // Drag and drop between the grids. The drag data names the section, the row, and who made
    // it: a grid takes only a row dragged in this program from this calculation.
    QMimeData *DragData(Grid source, int row) const;
    bool AcceptsDrop(const QMimeData *data, Grid target) const;
    // Moves the dropped row; false when the drop is refused. A move that fails (the file busy
    // or gone) is not thrown through the view's drop handling, which would leave the grid
    // in the middle of a drag: dropFailed() tells it.
    bool Drop(const QMimeData *data, Grid target);

    // The party's section that also holds an item of the centre, if any, and what the item's
    // tooltip says of it: whose list it is in, and whose wish is missing.
    std::optional<Grid> AlsoIn(ItemKey item) const;
    QString AlsoInText(Grid party) const;

    // The totals under the grids, in the interface language with the currency and amount
    // style of the settings; the centre's count says how many of its items a party's section
    // holds too.
    TotalsTexts Totals() const;
    // The parties' names for labels, and what a move to a party's section is called: the
    // party's name, or the wish's word while the party has none.
    QString PartyName(Grid party) const;
    QString MoveText(Grid target) const;

signals:
    void dropFailed(const QString &message);

private:
    struct DraggedRow {
        Grid source;
        ItemKey item;
    };
    std::optional<DraggedRow> dragged(const QMimeData *data) const;
    // This process and the calculation open (see uMime.h).
    QByteArray dragOrigin() const;

    TconDm &m_dm;
    TBoard &m_board;
};
