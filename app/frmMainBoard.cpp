/*
 * Builds the three-column board on first need, binds each column's grid to a model over the
 * presenter, and turns clicks, menus and searches into presenter calls. ensureBoard comes first:
 * it makes the widgets, binds the models if a presenter exists, then fills in names and widths;
 * several methods return early until it has run. Row commands find their grid through activeGrid,
 * which reads m_menuGrid while a context menu is open and the keyboard focus otherwise, then pass
 * on the item's key, not its row. m_lastFoundGrid carries the search position from one find to the
 * next.
 */
#include "app/frmMain.h"

#include "config/uErrors.h"
#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uBoard.h"
#include "data/uPropertyQuery.h"
#include "data/uShares.h"
#include "dialogs/uCommand.h"
#include "dialogs/uDialogFactory.h"
#include "dialogs/uFindBar.h"
#include "dialogs/uGridView.h"
#include "dialogs/uIcons.h"
#include "dialogs/uPrompts.h"
#include "dialogs/uRadioGroup.h"
#include "dialogs/uWrapLabel.h"
#include "presentation/uBoardPresenter.h"
#include "presentation/uBoardSectionModel.h"
#include "presentation/uBoardTexts.h"
#include "presentation/uFind.h"
#include "presentation/uOwnPropertyModel.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The main window's board: its widgets, built when a calculation is first opened, and the
// commands on its rows (moving, deleting, finding, opening an item). What a move or a drop
// may do is the presenter's.

namespace {

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText); // the parties' names are never markup
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// Hands the new grid and heading back through the two reference parameters, so one routine fills
// the members of each column. The panel has no parent here; it gets one when buildBoard adds it to
// the columns' layout. The lambdas keep the grid's pointer, which tells the handlers the column
// that was clicked.
QWidget *TMainFrm::buildColumn(TBoardPart<TGridView> &gridPart, TBoardPart<QLabel> &heading, int icon,
                               const QString &caption)
{
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(3, 3, 3, 0);
    layout->setSpacing(3);
    auto *head = new QHBoxLayout;
    auto *picture = new TIconView(ColorIcon(icon), QSize(16, 16), panel);
    heading = boldLabel(caption, panel);
    heading->setTextFormat(Qt::PlainText);
    head->addWidget(picture);
    head->addWidget(heading, 1);
    layout->addLayout(head);
    auto *grid = new TGridView(panel);
    gridPart = grid;
    // One action object is shared by the grids, so it cannot say which of them it was used in;
    // deleteCurrentItem asks activeGrid.
    grid->addAction(aDeleteItem);
    grid->setHideSelectionWhenInactive(true);
    grid->setDragEnabled(true);
    grid->setAcceptDrops(true);
    grid->setDragDropMode(QAbstractItemView::DragDrop);
    grid->setDefaultDropAction(Qt::MoveAction);
    grid->setDropIndicatorShown(false);
    // QTableView turns overwriting on for itself. Left on, a drop would count as writing over
    // cells, and a move as clearing them, instead of whole rows coming and going.
    grid->setDragDropOverwriteMode(false);
    layout->addWidget(grid, 1);
    connect(grid, &TGridView::cellDoubleClicked, this,
            Guarded(this, [this, g = grid] { tvPropertyCellDblClick(g); }));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, g = grid](const QPoint &at) { showRowMenu(g, at); });
    return panel;
}

void TMainFrm::ensureBoard()
{
    if (m_boardBuilt)
        return;
    // Set before the steps below: setColumnCaptions, updatePartNames and FormResize test this flag
    // and would skip the new widgets if it were still false.
    m_boardBuilt = true;
    pnlMain = buildBoard();
    m_centralLayout->insertWidget(0, pnlMain);
    // restoreRemembered may have run before the radio groups existed and left its choices in these
    // members; they replace the defaults set in buildBoard.
    rgDesire->setItemIndex(m_variantIndex);
    rgPrice->setItemIndex(m_priceIndex);
    if (m_translated) {
        lblUnallocated->setText(Text("sLblUnallocated"));
        findBar->ApplyInterfaceTexts();
        applySelectorTexts(true);
    }
    if (m_presenter)
        bindGrids();
    updatePartNames();
    FormResize();
}

// The order of the addWidget calls is the order on the screen. Only the row of columns has a
// stretch factor, so spare height goes to the grids. The own-property panel takes its place at the
// bottom but stays hidden until showOwnProperty finds something to show.
QWidget *TMainFrm::buildBoard()
{
    auto *board = new QWidget;
    auto *layout = new QVBoxLayout(board);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    topPnl = new QWidget(board);
    topPnl->setFixedHeight(65);
    auto *top = new QHBoxLayout(topPnl);
    top->setContentsMargins(3, 0, 3, 0);
    rgDesire = new TRadioGroup(topPnl);
    rgPrice = new TRadioGroup(topPnl);
    rgPrice->setColumns(2);
    // The design texts go in first; ensureBoard puts the translated ones over them when
    // m_translated is set.
    applySelectorTexts(false);
    rgDesire->setItemIndex(TBoardPresenter::IndexOf(DivisionVariant::FirstPartWish));
    rgPrice->setItemIndex(TBoardPresenter::IndexOf(PriceBasis::ByFirstPart));
    top->addWidget(rgDesire, 1);
    top->addWidget(rgPrice, 1);
    connect(rgDesire, &TRadioGroup::clicked, this, Guarded(this, [this] { filterClick(); }));
    connect(rgPrice, &TRadioGroup::clicked, this, Guarded(this, [this] { filterClick(); }));
    layout->addWidget(topPnl);
    findBar = new TFindBar(board);
    connect(findBar, &TFindBar::find, this, [this](const QString &text, bool next) { findItem(text, next); });
    // Closing the bar gives the focus to the grid of the last match, or to the centre if nothing
    // has been found yet. Row commands then act there, since activeGrid goes by focus.
    connect(findBar, &TFindBar::closed, this, [this] {
        (m_lastFoundGrid ? m_lastFoundGrid : tvProperty.get())->setFocus();
    });
    layout->addWidget(findBar);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(0);
    leftPnl = buildColumn(tvFirstProperty, txtFirstPart, iconFirstPart, QString());
    centerPnl = buildColumn(tvProperty, lblUnallocated, iconUnallocated, QStringLiteral("Нераспределенное имущество"));
    rightPnl = buildColumn(tvSecondProperty, txtSecondPart, iconSecondPart, QString());
    columns->addWidget(leftPnl);
    columns->addWidget(centerPnl, 1);
    columns->addWidget(rightPnl);
    layout->addLayout(columns, 1);

    bottomPnl = new QWidget(board);
    // 100 pixels, or more when a long figure or a translation needs another line: a clipped
    // amount is worse than a taller panel.
    bottomPnl->setMinimumHeight(100);
    bottomPnl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *bottom = new QHBoxLayout(bottomPnl);
    bottom->setContentsMargins(3, 3, 3, 3);
    bottom->setSpacing(6);
    // Takes pointers to the label members and fills each with a new wrapping label, top to bottom
    // in the order listed.
    const auto totalsBox = [this](TBoardPart<QGroupBox> &part, std::initializer_list<TBoardPart<QLabel> *> labels) {
        auto *box = new QGroupBox(bottomPnl);
        part = box;
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(6, 2, 6, 2);
        boxLayout->setSpacing(1);
        for (TBoardPart<QLabel> *label : labels) {
            auto *wrap = new TWrapLabel(box);
            *label = wrap;
            boxLayout->addWidget(wrap);
        }
        // Keeps the labels at the top: the centre box has two lines beside the four of its
        // neighbours and would otherwise spread them over the height.
        boxLayout->addStretch(1);
    };
    totalsBox(gbLeft, {&lblCountFirstPart, &lblPriceFirstPart, &lblShareFirstPart, &lblSurchargeFirstPart});
    totalsBox(gbCenter, {&lblCountAll, &lblPriceAll});
    totalsBox(gbRight, {&lblCountSecondPart, &lblPriceSecondPart, &lblShareSecondPart, &lblSurchargeSecondPart});
    bottom->addWidget(gbLeft);
    bottom->addWidget(gbCenter, 1);
    bottom->addWidget(gbRight);
    layout->addWidget(bottomPnl);

    // Own property: not in the grids, not dragged, not summed; the list opens under its heading.
    ownPnl = new QWidget(board);
    auto *own = new QVBoxLayout(ownPnl);
    own->setContentsMargins(3, 0, 3, 3);
    own->setSpacing(2);
    btnOwnProperty = new QToolButton(ownPnl);
    btnOwnProperty->setObjectName(QStringLiteral("btnOwnProperty"));
    btnOwnProperty->setCheckable(true);
    btnOwnProperty->setAutoRaise(true);
    btnOwnProperty->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnOwnProperty->setArrowType(Qt::RightArrow);
    tvOwnProperty = new QTableView(ownPnl);
    tvOwnProperty->setObjectName(QStringLiteral("tvOwnProperty"));
    tvOwnProperty->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvOwnProperty->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvOwnProperty->verticalHeader()->hide();
    tvOwnProperty->verticalHeader()->setDefaultSectionSize(tvOwnProperty->fontMetrics().height() + 6);
    tvOwnProperty->setWordWrap(false);
    tvOwnProperty->hide();
    connect(btnOwnProperty, &QToolButton::toggled, this, [this](bool open) {
        btnOwnProperty->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        tvOwnProperty->setVisible(open);
    });
    own->addWidget(btnOwnProperty, 0, Qt::AlignLeft);
    own->addWidget(tvOwnProperty);
    ownPnl->hide();
    layout->addWidget(ownPnl);

    // An explicit hide lasts through insertion into the window's layout, which would otherwise
    // show the new child of a visible window.
    board->hide();
    return board;
}

// Needs the widgets from buildBoard and a non-null m_presenter, which ensureBoard checks first.
// The models must be set before the column settings and captions, because the sections and header
// texts belong to them.
void TMainFrm::bindGrids()
{
    const auto bind = [this](TGridView *grid, Grid section) {
        // A drop reaches the board through the grid's model: a move's own decisions are the
        // presenter's.
        grid->setModel(new TBoardSectionModel(*m_presenter, section, m_presenter));
        // The description takes the width the price does not need.
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid->horizontalHeader()->setSectionResizeMode(TPropertyQuery::colDescription, QHeaderView::Stretch);
        // Room for 999999999.99 as the board writes numbers, measured in the grid's own font, plus
        // 16 pixels. The column is fixed, so a longer figure does not widen it.
        grid->setColumnWidth(TPropertyQuery::colPrice,
                             grid->fontMetrics().horizontalAdvance(GridNumberText(999999999.99)) + 16);
        // Hidden columns remain in the model and can still be read by number.
        for (int column = 0; column < TPropertyQuery::ColumnCount; ++column)
            grid->setColumnHidden(column, !TPropertyQuery::BoardColumns().contains(column));
    };
    for (Grid grid : {Grid::First, Grid::Centre, Grid::Second})
        bind(gridOf(grid), grid);
    auto *own = new TOwnPropertyModel(*m_presenter, m_presenter);
    tvOwnProperty->setModel(own);
    tvOwnProperty->horizontalHeader()->setStretchLastSection(true);
    tvOwnProperty->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(own, &QAbstractItemModel::modelReset, this, &TMainFrm::showOwnProperty);
    // The connection above hears only later resets, so what the model already holds is shown by a
    // direct call.
    showOwnProperty();
    // Captions of the grid columns: the design captions until a translation is applied.
    setColumnCaptions(false);
    if (Localizer.activeIndex() >= 0)
        setColumnCaptions(true);
}

// Runs once from bindGrids and again on each reset of the own-property model. Without such a model
// the panel is hidden and the rest is skipped.
void TMainFrm::showOwnProperty()
{
    const auto *own = qobject_cast<const TOwnPropertyModel *>(tvOwnProperty->model());
    ownPnl->setVisible(own && own->shown());
    if (!own)
        return;
    btnOwnProperty->setText(own->caption());
    // As high as its rows, five at most: the grids keep the board's height.
    const int rows = std::min(own->rowCount(), 5);
    // Header, rows and both frame edges are added up: with 8 rows the view is 5 rows high and
    // scrolls, with none only the header remains.
    tvOwnProperty->setFixedHeight(tvOwnProperty->horizontalHeader()->sizeHint().height() +
                                  rows * tvOwnProperty->verticalHeader()->defaultSectionSize() +
                                  2 * tvOwnProperty->frameWidth());
    // The item and the owner as wide as they need, within a third of the board each.
    for (int column : {TOwnPropertyModel::colItem, TOwnPropertyModel::colOwner, TOwnPropertyModel::colBecause}) {
        tvOwnProperty->resizeColumnToContents(column);
        // The limit is a third of the window but not under 120 pixels: a window 900 wide allows
        // 300, one 300 wide allows 120 rather than 100. Narrower contents keep their own width.
        tvOwnProperty->setColumnWidth(column, std::min(tvOwnProperty->columnWidth(column), std::max(120, width() / 3)));
    }
}

void TMainFrm::applySelectorTexts(bool translated)
{
    const SelectorTexts texts = BoardSelectorTexts(translated);
    rgDesire->setTitle(texts.variantTitle);
    rgDesire->setItems(texts.variants);
    rgPrice->setTitle(texts.basisTitle);
    rgPrice->setItems(texts.bases);
}

// The captions live in the models, so a grid not yet bound is passed over; bindGrids calls this
// again once the models are set.
void TMainFrm::setColumnCaptions(bool translated)
{
    if (!m_boardBuilt)
        return;
    for (Grid grid : {Grid::First, Grid::Centre, Grid::Second})
        if (QAbstractItemModel *model = gridOf(grid)->model())
            ApplyBoardCaptions(*model, grid, translated);
}

// The move actions exist without the board, so their texts are set even when the headings cannot
// be.
void TMainFrm::updatePartNames()
{
    if (!m_presenter)
        return;
    if (m_boardBuilt) {
        txtFirstPart->setText(m_presenter->PartyName(Grid::First));
        txtSecondPart->setText(m_presenter->PartyName(Grid::Second));
    }
    aMoveToFirstPart->setText(m_presenter->MoveText(Grid::First));
    aMoveToSecondPart->setText(m_presenter->MoveText(Grid::Second));
}

TGridView *TMainFrm::gridOf(Grid grid) const
{
    return grid == Grid::First ? tvFirstProperty : grid == Grid::Second ? tvSecondProperty : tvProperty;
}

// Opens the menu for the row under the pointer; a click on empty space opens nothing. The position
// is in viewport coordinates, as indexAt expects and as mapToGlobal is given below.
void TMainFrm::showRowMenu(TGridView *grid, const QPoint &at)
{
    const QModelIndex index = grid->indexAt(at);
    if (!index.isValid())
        return;
    // The commands read the grid's current row, so the clicked row has to become current before
    // the menu opens.
    grid->setCurrentIndex(index);
    const Grid source = sectionOf(grid);
    const ItemKey item = grid->currentItemKey();
    // An item divided in shares stays in both sections until it is given back whole.
    const bool divided = m_board->ShareOfItem(item).has_value();
    aMoveToFirstPart->setEnabled(!divided && m_presenter->CanMove(source, Grid::First));
    aMoveToSecondPart->setEnabled(!divided && m_presenter->CanMove(source, Grid::Second));
    aMoveToUnallocated->setEnabled(!divided && m_presenter->CanMove(source, Grid::Centre));
    QMenu menu(this);
    menu.addActions({aMoveToFirstPart, aMoveToUnallocated, aMoveToSecondPart});
    menu.addSeparator();
    aDivideInShares->setEnabled(m_presenter->CanDivide(item));
    aWholeAgain->setEnabled(m_presenter->CanDivide(item));
    menu.addAction(divided ? aWholeAgain : aDivideInShares);
    menu.addSeparator();
    menu.addAction(aDeleteItem);
    // Set only while exec runs. A chosen action fires before exec returns, so its handler still
    // finds this grid through activeGrid, whatever holds the focus.
    m_menuGrid = grid;
    menu.exec(grid->viewport()->mapToGlobal(at));
    m_menuGrid = nullptr;
    // These actions outlive the menu. Without this reset, a move refused for one row would stay
    // disabled for the next use.
    for (QAction *a : {aMoveToFirstPart, aMoveToSecondPart, aMoveToUnallocated, aDeleteItem, aDivideInShares, aWholeAgain})
        a->setEnabled(editable());
}

Grid TMainFrm::sectionOf(const TGridView *grid) const
{
    return grid == tvFirstProperty ? Grid::First : grid == tvSecondProperty ? Grid::Second : Grid::Centre;
}

// While a menu is open only its grid matches and focus is ignored. With no menu and the focus
// elsewhere, as in the find bar, the result is null and the row commands do nothing.
TGridView *TMainFrm::activeGrid() const
{
    for (Grid source : {Grid::First, Grid::Centre, Grid::Second}) {
        TGridView *grid = gridOf(source);
        if (grid == m_menuGrid || (m_menuGrid == nullptr && grid->hasFocus()))
            return grid;
    }
    return nullptr;
}

void TMainFrm::deleteCurrentItem()
{
    TGridView *grid = activeGrid();
    if (!grid || !editable())
        return;
    const ItemKey item = grid->currentItemKey();
    if (item < 0)
        return;
    // Noted before the deletion, because the current index may no longer stand afterwards; keepRow
    // then puts the selection back at the same height.
    const int row = grid->currentIndex().row();
    // The current cell may be in another column, so the description is taken from the same row.
    if (!ConfirmItemDeletion(this, grid->currentIndex().siblingAtColumn(TPropertyQuery::colDescription).data().toString()))
        return;
    m_presenter->Delete(item);
    grid->keepRow(row);
}

// The key is taken before the prompt opens. A blank answer changes nothing, and text that is not a
// share throws before the presenter is called, so the item stays as it was.
void TMainFrm::divideCurrentItem()
{
    TGridView *grid = activeGrid();
    if (!grid || !m_presenter->CanDivide(grid->currentItemKey()))
        return;
    const ItemKey item = grid->currentItemKey();
    const std::optional<PropertyItem> row = conDm->readProperty(item);
    const QString typed = prompts().askText(
        this, Text("sDivideInSharesPrompt").arg(ShortText(row ? row->Description : QString(), 60)), QStringLiteral("1/2"));
    if (typed.trimmed().isEmpty())
        return;
    const std::optional<Share> share = ParseShare(typed);
    if (!share)
        throw DolmiraError(Text("sMsgNotAShare").arg(typed.trimmed()));
    m_presenter->DivideInShares(item, share);
}

// An empty share is how DivideInShares is told to make the item whole.
void TMainFrm::wholeCurrentItem()
{
    TGridView *grid = activeGrid();
    if (grid && m_presenter->CanDivide(grid->currentItemKey()))
        m_presenter->DivideInShares(grid->currentItemKey(), std::nullopt);
}

void TMainFrm::findItem(const QString &text, bool next)
{
    const std::vector<Grid> order{Grid::First, Grid::Centre, Grid::Second};
    std::vector<QAbstractItemModel *> lists;
    FoundRow from{1, 0}; // the centre's first row, when no grid has a current row
    for (size_t i = 0; i < order.size(); ++i) {
        TGridView *grid = gridOf(order[i]);
        lists.push_back(grid->model());
        // While the user types in the find bar no grid has the focus, so the grid of the last
        // match supplies the starting point. After a match in row 4 of the second party's list,
        // the next search starts from {2, 4}.
        if (grid->currentIndex().isValid() && (grid->hasFocus() || grid == m_lastFoundGrid))
            from = {i, grid->currentIndex().row()};
    }
    const std::optional<FoundRow> found = FindRow(lists, TPropertyQuery::colDescription, text, from, next);
    findBar->setFound(found.has_value());
    if (!found)
        return;
    TGridView *grid = gridOf(order[found->list]);
    // Only the grid with the match keeps a selection, so the user sees one result.
    for (TGridView *other : {tvFirstProperty, tvProperty, tvSecondProperty})
        if (other != grid)
            other->clearSelection();
    const QModelIndex index = grid->model()->index(found->row, TPropertyQuery::colDescription);
    grid->setCurrentIndex(index);
    grid->scrollTo(index);
    m_lastFoundGrid = grid;
}

void TMainFrm::moveCurrentItem(Grid target)
{
    TGridView *grid = activeGrid();
    if (!grid)
        return;
    const int row = grid->currentIndex().row();
    dropItem(target, sectionOf(grid), grid->currentItemKey());
    // The selection stays in the grid, on the row that took the moved one's place.
    grid->keepRow(row);
}

// The side columns get a third each and the centre takes the rest. The boxes are 6 narrower to
// line up with the grids: at 1200, w is 400, and both the left grid and its box run from 3 to 397.
void TMainFrm::FormResize()
{
    if (!m_boardBuilt)
        return;
    const int w = centralWidget() ? centralWidget()->width() / 3 : width() / 3;
    leftPnl->setFixedWidth(w);
    rightPnl->setFixedWidth(w);
    gbLeft->setFixedWidth(w - 6);
    gbRight->setFixedWidth(w - 6);
}

// Both choices are sent whichever group was clicked, since the presenter selects by the pair.
void TMainFrm::filterClick()
{
    if (!m_presenter)
        return;
    BusyCursor busy;
    m_presenter->Select(rgDesire->itemIndex(), rgPrice->itemIndex());
}

// Relies on the labels from ensureBoard and on m_presenter; both must exist by the time m_board is
// open.
void TMainFrm::RecalculateTotals()
{
    if (!m_board || !m_board->isOpen())
        return;
    const TotalsTexts texts = m_presenter->Totals();
    lblCountFirstPart->setText(texts.countFirst);
    lblPriceFirstPart->setText(texts.priceFirst);
    lblCountSecondPart->setText(texts.countSecond);
    lblPriceSecondPart->setText(texts.priceSecond);
    lblCountAll->setText(texts.countCentre);
    lblPriceAll->setText(texts.priceCentre);
    lblSurchargeFirstPart->setText(texts.surchargeFirst);
    lblSurchargeSecondPart->setText(texts.surchargeSecond);
    lblShareFirstPart->setText(texts.shareFirst);
    lblShareSecondPart->setText(texts.shareSecond);
}

// The presenter takes source, item, target, a different order from the parameters here; both
// sections are of type Grid, so the compiler would not notice a swap.
void TMainFrm::dropItem(Grid target, Grid source, ItemKey item)
{
    if (m_presenter)
        m_presenter->Move(source, item, target);
}

void TMainFrm::tvPropertyCellDblClick(TGridView *grid)
{
    if (!grid || !grid->model() || !editable())
        return;
    const ItemKey item = grid->currentItemKey();
    if (item < 0)
        return;
    // The board is read again only after the editor is accepted; cancelling leaves it as shown.
    if (dialogFactory().PropertyEditor(*conDm, item, this)->exec() == QDialog::Accepted)
        m_board->Refresh();
}
