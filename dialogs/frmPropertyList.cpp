/*
 * Shows a calculation's property as an editable grid, with the two parties' names and addresses
 * above it and each spouse's own property listed below. Rows flow from the property dataset
 * through a proxy model, which appends columns of particulars and rewrites some cells, into the
 * grid; the Word export reads that same proxy, while CSV works on the dataset's rows. A handler
 * that changes items hands the change to the data module or to another dialog and then refreshes
 * the dataset, whose signals make the proxy read the particulars again. The party texts are
 * different: they wait in the edits until OK.
 */
#include "dialogs/frmPropertyList.h"
#include "dialogs/uAccelerators.h"

#include "dialogs/frmProperty.h"
#include "dialogs/uCommand.h"
#include "dialogs/uDialogFactory.h"
#include "dialogs/uFindBar.h"
#include "dialogs/uGridView.h"
#include "dialogs/uIcons.h"
#include "dialogs/uPrompts.h"
#include "dialogs/uTextLimit.h"

#include "config/uConfig.h"
#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uDivisionQuery.h"
#include "data/uAmount.h"
#include "data/uItemFields.h"
#include "data/uPropertyQuery.h"
#include "documents/uDivisionExport.h"
#include "documents/uDocumentOutput.h"
#include "presentation/uFind.h"
#include "config/uErrors.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The dataset as the list shows it: the two wish columns as the party's icon only, a debt's
// valuations as the sums owed, and after the dataset's columns those of the particulars the
// list shows (the kind, the identifier), read by the item's ID whenever the dataset is read.
class ItemListModel : public QIdentityProxyModel {
public:
    ItemListModel(TconDm &dm, QObject *parent) : QIdentityProxyModel(parent), m_dm(dm) {}

    void setSourceModel(QAbstractItemModel *source) override
    {
        // The base class goes first: sourceColumns() needs the new source, and the base connects
        // its own slots before the three below. On a reset it has thus finished resetting the
        // proxy by the time readDetails runs and announces changed cells.
        QIdentityProxyModel::setSourceModel(source);
        connect(source, &QAbstractItemModel::modelReset, this, &ItemListModel::readDetails);
        connect(source, &QAbstractItemModel::rowsInserted, this, &ItemListModel::readDetails);
        connect(source, &QAbstractItemModel::dataChanged, this, &ItemListModel::readDetails);
        // The source may hold rows already, and no signal would come for those.
        readDetails();
    }

    int sourceColumns() const { return sourceModel() ? sourceModel()->columnCount() : 0; }
    // The field of the particulars a column shows, or none for a column of the dataset.
    const ItemField *particularAt(int column) const
    {
        // The appended columns are numbered on from the dataset's. With 9 dataset columns, column
        // 9 gives extra 0, the first listed field, while column 8 gives -1 and so no field.
        const int extra = column - sourceColumns();
        return extra >= 0 && extra < int(ListedParticulars().size()) ? ListedParticulars()[size_t(extra)] : nullptr;
    }
    int columnOf(const ItemField *field) const
    {
        const auto &listed = ListedParticulars();
        // The field is looked up by address, so the caller must pass the very object the list
        // points to. A field that is not listed gives columnCount(), one past the last column.
        return sourceColumns() + int(std::find(listed.begin(), listed.end(), field) - listed.begin());
    }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        // The table is flat: a cell has no columns of its own.
        return parent.isValid() ? 0 : sourceColumns() + int(ListedParticulars().size());
    }
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        // An appended column has no cell in the source, so the base class could not map one. The
        // index is made here, after the row is checked against the rows the source has.
        if (!parent.isValid() && particularAt(column) && row >= 0 && row < rowCount())
            return createIndex(row, column);
        return QIdentityProxyModel::index(row, column, parent);
    }
    QModelIndex parent(const QModelIndex &child) const override
    {
        // The base class finds a parent through the source index, which an appended cell lacks; in
        // a flat table the answer is the root anyway.
        return particularAt(child.column()) ? QModelIndex() : QIdentityProxyModel::parent(child);
    }
    // Goes through index() above, so that a step along a row also works between a dataset column
    // and an appended one.
    QModelIndex sibling(int row, int column, const QModelIndex &) const override { return index(row, column); }
    QModelIndex mapToSource(const QModelIndex &proxy) const override
    {
        // An appended cell maps to no source cell. Whatever the base class forwards to the source
        // is therefore lost for it, which is why flags, headerData and data each deal with these
        // columns before calling the base.
        return particularAt(proxy.column()) ? QModelIndex() : QIdentityProxyModel::mapToSource(proxy);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Appended cells can be selected but not edited in place.
        return particularAt(index.column()) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                                            : QIdentityProxyModel::flags(index);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The orientation is tested first because a vertical section is a row number, which may
        // happen to equal the number of an appended column.
        if (const ItemField *field = orientation == Qt::Horizontal ? particularAt(section) : nullptr)
            return role == Qt::DisplayRole ? QVariant(Text(field->caption)) : QVariant();
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The order of the cases matters: appended columns have no source cell to read, wish
        // columns are drawn as icons, and only then are amounts looked at. What no case takes is
        // answered by the dataset.
        const int column = index.column();
        if (const ItemField *field = particularAt(column))
            return particularData(index.row(), *field, role);
        if (column == TPropertyQuery::colToByFirstPart || column == TPropertyQuery::colToBySecondPart)
            return wishData(index, role);
        // FieldOfColumn may give null, so it is tested before its type is read. Only the displayed
        // text of a debt changes; the other roles, ValueRole among them, still give what the
        // dataset holds.
        if (role == Qt::DisplayRole && FieldOfColumn(column) && FieldOfColumn(column)->type == FieldType::Amount &&
            detailsAt(index.row()).Kind == ItemKind::Debt) {
            // The conversion needs the number itself, not its formatted text, hence ValueRole.
            // Without a number the cell falls through to the dataset's own text.
            const QVariant stored = QIdentityProxyModel::data(index, TPropertyQuery::ValueRole);
            if (stored.isValid() && !stored.isNull()) {
                return amountText(*ShownValuation(ItemKind::Debt, stored.toDouble()));
            }
        }
        return QIdentityProxyModel::data(index, role);
    }

    // An item of own property as a row of the list's `columns`, for the export: it has no wish
    // the division would follow, and its kind says whose it is.
    QStringList ownRow(const OwnItem &own, const QList<int> &columns) const
    {
        // Yields exactly one cell for each requested column, empty where nothing applies, so that
        // the row stays aligned with the table it is added to.
        QStringList cells;
        for (int column : columns) {
            // The two lookups complement each other: particularAt knows the appended columns,
            // FieldOfColumn the dataset's. Both may give null, and the cell then stays empty.
            const ItemField *field = particularAt(column) ? particularAt(column) : FieldOfColumn(column);
            QString cell;
            // A negative column marks a field kept in the particulars and not in the dataset.
            if (field && field->column < 0) {
                cell = particularText(own.details, *field);
            } else if (field && field->type == FieldType::Text) {
                // The field holds a pointer to a member of the item, so one line serves every text
                // field.
                cell = own.item.*field->text;
            } else if (field && field->type == FieldType::Amount) {
                const std::optional<double> &value = own.item.*field->amount;
                // The invalid bit is asked before the value: a field marked invalid gets the
                // notice even if a number is there, an absent value gives an empty cell, and
                // otherwise the amount is written in the chosen style.
                cell = own.item.invalid & field->bit ? Text("sInvalidValue") : value ? amountText(*value) : QString();
            }
            cells << cell;
        }
        return cells;
    }

private:
    // Reads the particulars of all items in one go and keys them by item ID, so that painting a
    // cell costs a hash lookup and no query. Without a connection the hash is emptied.
    void readDetails()
    {
        m_details = m_dm.connected() ? m_dm.readAllItemDetails() : QHash<QString, ItemDetails>{};
        // With no rows there is no valid index to announce. The signal is the proxy's own and
        // readDetails listens to the source's, so it does not call itself again.
        if (rowCount() > 0)
            emit dataChanged(index(0, sourceColumns()), index(rowCount() - 1, columnCount() - 1));
    }
    ItemDetails detailsAt(int row) const
    {
        // This read comes back through data() above, which calls detailsAt only for DisplayRole.
        // Asking for ItemIdRole therefore ends at the dataset and does not recurse.
        const QString id = QIdentityProxyModel::index(row, TPropertyQuery::colID).data(TPropertyQuery::ItemIdRole).toString();
        // An item without an ID, or one with no particulars read, gets default-made details.
        return id.isEmpty() ? ItemDetails{} : m_details.value(id);
    }
    // A valuation as the list's columns write them, in the Amounts setting's style.
    static QString amountText(double value)
    {
        return SettingsAmountStyle() == AmountStyle::Grouped ? GroupedAmountText(value) : PlainNumberText(value);
    }
    static QString particularText(const ItemDetails &details, const ItemField &field)
    {
        // Covers the field types that particulars are shown by; any other type gives an empty
        // text.
        switch (field.type) {
        // The short word, as CSV writes it: the column stays narrow.
        case FieldType::Kind: return KindWord(details.Kind);
        case FieldType::Date: return ItemDateText(DetailText(details, field));
        case FieldType::Detail: return DetailText(details, field);
        default: return {};
        }
    }
    QVariant particularData(int row, const ItemField &field, int role) const
    {
        // The tool tip repeats the text, so a value cut off by a narrow column can still be read.
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return particularText(detailsAt(row), field);
        // Answered here because the fallback below would otherwise lend this cell the
        // description's icon and alignment.
        if (role == Qt::DecorationRole || role == Qt::TextAlignmentRole)
            return {};
        // The row's colour, its rowid and ID: as the description's cell has them.
        return QIdentityProxyModel::data(QIdentityProxyModel::index(row, TPropertyQuery::colDescription), role);
    }
    QVariant wishData(const QModelIndex &index, int role) const
    {
        // The raw code is needed, since the icon and the tool tip both depend on it.
        const QVariant code = QIdentityProxyModel::data(index, TPropertyQuery::ValueRole);
        switch (role) {
        case Qt::DisplayRole: return {}; // icon only
        case Qt::DecorationRole:
            // NULL must be caught before toInt, which would turn it into 0.
            if (code.isNull())
                return {};
            // A code that stands for neither party gets no icon, just as it gets no tool tip
            // below.
            return WishOf(code.toInt()) == Wish::ToFirstPart ? ColorIcon(iconFirstPart)
                   : WishOf(code.toInt()) == Wish::ToSecondPart ? ColorIcon(iconSecondPart) : QVariant();
        case Qt::ToolTipRole:
            if (code.isNull())
                return {};
            return WishOf(code.toInt()) == Wish::ToFirstPart    ? QVariant(Text("sWishColumnFirstPart"))
                   : WishOf(code.toInt()) == Wish::ToSecondPart ? QVariant(Text("sWishColumnSecondPart"))
                                                                : QVariant();
        // ValueRole passes through here too, so the stored code can still be read from the proxy.
        default: return QIdentityProxyModel::data(index, role);
        }
    }

    TconDm &m_dm;
    QHash<QString, ItemDetails> m_details;
};

QLabel *iconLabel(int icon, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(ColorIcon(icon).pixmap(16, 16));
    return label;
}

} // namespace

// Builds the widgets first, then sets their texts, then switches off what a read-only calculation
// forbids, and opens the datasets last. Both queries are children of the dialog and work on `dm`,
// which must outlive it.
TpropertyListFrm::TpropertyListFrm(TconDm &dm, QWidget *parent)
    : QDialog(parent), qProperty(new TPropertyQuery(dm, PropertySelection::Everything(), this)),
      qDivision(new TDivisionQuery(dm, this)), m_dm(dm)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    // The captions written out in this constructor are provisional: ApplyInterfaceTexts replaces
    // them with the interface language's before the dialog is shown.
    setWindowTitle(QStringLiteral("Перечень имущества"));
    resize(606, 487);
    qProperty->setAmountStyle(SettingsAmountStyle());

    auto *gb = new QGroupBox(this);
    gb->setMinimumHeight(126);
    auto *parties = new QGridLayout(gb);
    lblFirstPart = new QLabel(QStringLiteral("Супруг:"), gb);
    lblSecondPart = new QLabel(QStringLiteral("Супруга:"), gb);
    lblFirstAddress = new QLabel(QStringLiteral("Адрес:"), gb);
    lblSecondAddress = new QLabel(QStringLiteral("Адрес:"), gb);
    DBFirstPart = new QLineEdit(gb);
    DBFirstAddress = new QLineEdit(gb);
    DBSecondPart = new QLineEdit(gb);
    DBSecondAddress = new QLineEdit(gb);
    for (QLineEdit *edit : {DBFirstPart, DBFirstAddress, DBSecondPart, DBSecondAddress})
        LimitTyping(edit, 255);
    auto *line = new QFrame(gb);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Each spouse's row: the name, then the address beside it. Tab goes through each party's
    // fields in turn: a name, then its address.
    parties->addWidget(iconLabel(iconFirstPart, gb), 0, 0);
    parties->addWidget(lblFirstPart, 0, 1);
    parties->addWidget(DBFirstPart, 0, 2);
    parties->addWidget(lblFirstAddress, 0, 3);
    parties->addWidget(DBFirstAddress, 0, 4);
    parties->addWidget(line, 1, 0, 1, 5);
    parties->addWidget(iconLabel(iconSecondPart, gb), 2, 0);
    parties->addWidget(lblSecondPart, 2, 1);
    parties->addWidget(DBSecondPart, 2, 2);
    parties->addWidget(lblSecondAddress, 2, 3);
    parties->addWidget(DBSecondAddress, 2, 4);
    parties->setColumnStretch(2, 2);
    parties->setColumnStretch(4, 3);
    setTabOrder(DBFirstPart, DBFirstAddress);
    setTabOrder(DBFirstAddress, DBSecondPart);
    setTabOrder(DBSecondPart, DBSecondAddress);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar1->setIconSize(QSize(16, 16));
    // Makes an action owned by the dialog that calls the given method through Guarded. Passing a
    // null handler gives an action that does nothing yet.
    const auto command = [this](const QString &caption, int icon, void (TpropertyListFrm::*handler)()) {
        auto *a = new QAction(ColorIcon(icon), caption, this);
        if (handler)
            connect(a, &QAction::triggered, this, Guarded(this, [this, handler] { (this->*handler)(); }));
        return a;
    };
    tbPropertyAdd = command(QStringLiteral("Добавить"), iconAdd, &TpropertyListFrm::miPropertyAddClick);
    tbPropertyEdit = command(QStringLiteral("Редактировать"), iconEdit, &TpropertyListFrm::miPropertyEditClick);
    tbPropertyDelete = command(QStringLiteral("Удалить"), iconDelete, &TpropertyListFrm::miPropertyDeleteClick);
    tbExportToWord = command(QStringLiteral("Экспорт в MS Word"), iconExport, &TpropertyListFrm::tbExportToWordClick);
    tbExportToWord->setToolTip(Text("sHintExportToWord"));
    tbExportCsv = command(QStringLiteral("Экспорт в CSV..."), -1, &TpropertyListFrm::tbExportCsvClick);
    tbImportCsv = command(QStringLiteral("Импорт из CSV..."), -1, &TpropertyListFrm::tbImportCsvClick);
    aPaste = command(QString(), -1, &TpropertyListFrm::pasteItems);
    aPaste->setShortcut(QKeySequence::Paste);
    // Paste is tied to the grid, to which the action is added below. Elsewhere, as in the party
    // edits, Ctrl+V keeps its usual meaning of pasting text.
    aPaste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    tbPropertyAdd->setShortcut(QKeySequence(Qt::Key_Insert));
    tbPropertyDelete->setShortcut(QKeySequence::Delete);
    ToolBar1->addActions({tbPropertyAdd, tbPropertyEdit, tbPropertyDelete});
    ToolBar1->addSeparator();
    ToolBar1->addAction(tbExportToWord);
    // Gives the buttons added so far a common least width. The CSV button joins the tool bar after
    // this loop and keeps its natural width.
    for (QAction *a : ToolBar1->actions())
        if (QWidget *button = ToolBar1->widgetForAction(a); button && !a->isSeparator())
            button->setMinimumWidth(124);
    // The way in and out of spreadsheets, as one button with its two commands.
    auto *csvMenu = new QMenu(this);
    csvMenu->addActions({tbExportCsv, tbImportCsv});
    tbCsv = new QToolButton(ToolBar1);
    tbCsv->setText(QStringLiteral("CSV"));
    tbCsv->setMenu(csvMenu);
    // The button has no command of its own, so a click opens the menu at once.
    tbCsv->setPopupMode(QToolButton::InstantPopup);
    tbCsv->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->addWidget(tbCsv);

    // The context menu has its own actions with the same handlers. They carry no shortcuts, since
    // Qt treats one key on two active actions as ambiguous and triggers neither.
    miPropertyAdd = command(QStringLiteral("Добавить"), iconAdd, &TpropertyListFrm::miPropertyAddClick);
    miPropertyEdit = command(QStringLiteral("Редактировать"), iconEdit, &TpropertyListFrm::miPropertyEditClick);
    miPropertyDelete = command(QStringLiteral("Удалить"), iconDelete, &TpropertyListFrm::miPropertyDeleteClick);

    tvProperty = new TGridView(this);
    tvProperty->addAction(aPaste);
    findBar = new TFindBar(this);
    connect(findBar, &TFindBar::find, this, [this](const QString &text, bool next) {
        // The search starts from the current row, or from row 0 when there is none. If nothing is
        // found, the find bar is told so and the current row stays where it is.
        const QModelIndex current = tvProperty->currentIndex();
        const std::optional<FoundRow> found = FindRow({tvProperty->model()}, TPropertyQuery::colDescription, text,
                                                      {0, current.isValid() ? current.row() : 0}, next);
        findBar->setFound(found.has_value());
        if (found) {
            tvProperty->setCurrentIndex(tvProperty->model()->index(found->row, TPropertyQuery::colDescription));
            tvProperty->scrollTo(tvProperty->currentIndex());
        }
    });
    connect(findBar, &TFindBar::closed, tvProperty, [this] { tvProperty->setFocus(); });
    aFind = new QAction(this);
    aFind->setShortcuts(QKeySequence::Find);
    connect(aFind, &QAction::triggered, findBar, &TFindBar::open);
    addAction(aFind);
    // The grid sees only the proxy, so column numbers used with the view count the appended
    // columns after the dataset's. The model is set before columns are hidden or sized, because a
    // header keeps such settings only for sections it has.
    auto *proxy = new ItemListModel(dm, this);
    proxy->setSourceModel(qProperty);
    tvProperty->setModel(proxy);
    tvProperty->setColumnHidden(TPropertyQuery::colID, true);
    tvProperty->setColumnHidden(TPropertyQuery::colPrice, true);
    // The word-wrap flag is no alignment value, hence the explicit conversion; it lets a long
    // heading break into two lines.
    tvProperty->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    tvProperty->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The description takes whatever width the other columns leave; those can be resized by hand.
    tvProperty->horizontalHeader()->setSectionResizeMode(TPropertyQuery::colDescription, QHeaderView::Stretch);
    // Room for two lines of text: with a font 16 pixels high, 2 * 16 + 8 = 40.
    tvProperty->horizontalHeader()->setMinimumHeight(2 * tvProperty->fontMetrics().height() + 8);
    // A wish's and a valuation's column are as wide as their heading needs on two lines
    // ("Согласованная / оценка").
    const QHeaderView *header = tvProperty->horizontalHeader();
    // Finds a column's caption whether it belongs to the dataset or is appended, so that the
    // widths below fit the headings in the current language.
    const auto heading = [proxy](int column) {
        const ItemField *field = proxy->particularAt(column) ? proxy->particularAt(column) : FieldOfColumn(column);
        return field ? GetInterfaceText(QLatin1String(field->caption)) : QString();
    };
    for (int column : {TPropertyQuery::colToByFirstPart, TPropertyQuery::colToBySecondPart})
        tvProperty->setColumnWidth(column, std::max(80, TwoLineHeadingWidth(header, heading(column))));
    for (int column : {TPropertyQuery::colPriceByFirstPart, TPropertyQuery::colPriceBySecondPart,
                       TPropertyQuery::colPriceByExpert})
        tvProperty->setColumnWidth(column, std::max(90, TwoLineHeadingWidth(header, heading(column))));
    // The kind as wide as the longer of the two words the list shows (own property is listed
    // apart); the identifier where the list has room for it beside the description. The
    // dialog opens wide enough for every column, and never gets so narrow that the
    // description's heading is cut.
    {
        const QFontMetrics metrics = tvProperty->fontMetrics();
        int kind = TwoLineHeadingWidth(header, Text("sTvPropertyKind"));
        for (ItemKind shown : {ItemKind::Joint, ItemKind::Debt})
            kind = std::max(kind, metrics.horizontalAdvance(KindWord(shown)) + 16);
        for (const ItemField *field : ListedParticulars())
            tvProperty->setColumnWidth(proxy->columnOf(field), field->type == FieldType::Kind ? kind : 160);
        // Two sums over the visible columns: `columns` for the opening width, with 220 for the
        // description, and `fixed` for the least width, without the description and the
        // identifier. With a kind of 80, an identifier of 160 and the rest 500, `columns` is 220 +
        // 80 + 160 + 500 = 960 and `fixed` is 580.
        int columns = 0, fixed = 0;
        for (int c = 0; c < proxy->columnCount(); ++c) {
            if (tvProperty->isColumnHidden(c))
                continue;
            columns += c == TPropertyQuery::colDescription ? 220 : tvProperty->columnWidth(c);
            // The identifier gives way to the description (fitColumns).
            if (c != TPropertyQuery::colDescription &&
                !(proxy->particularAt(c) && proxy->particularAt(c)->type != FieldType::Kind))
                fixed += tvProperty->columnWidth(c);
        }
        // The grid's border on both sides and a vertical scroll bar, counted even while no bar is
        // shown.
        const int frame = 2 * tvProperty->frameWidth() + tvProperty->verticalScrollBar()->sizeHint().width();
        tvProperty->setMinimumWidth(fixed + TwoLineHeadingWidth(header, heading(TPropertyQuery::colDescription)) + frame);
        // Only ever widens the dialog: the size set at the start of the constructor is the least
        // it opens with.
        resize(std::max(width(), columns + 40), height());
    }
    // Installed on the viewport, since its width is what the columns have to share; eventFilter
    // passes its resizes to fitColumns.
    tvProperty->viewport()->installEventFilter(this);
    tvProperty->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the viewport's coordinates, so the viewport must map it. The menu
    // lives just for this call, while its actions belong to the dialog and outlive it.
    connect(tvProperty, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu pm(this);
        pm.addActions({miPropertyAdd, miPropertyEdit, miPropertyDelete});
        pm.exec(tvProperty->viewport()->mapToGlobal(at));
    });
    connect(tvProperty, &TGridView::cellDoubleClicked, this,
            Guarded(this, [this] { editItem(tvProperty->currentItemKey()); }));

    btnOk = new QPushButton(OkButtonText(), this);
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    // accept() comes after the parties are handed over, so an exception from btnOkClick skips it.
    connect(btnOk, &QPushButton::clicked, this, Guarded(this, [this] {
                btnOkClick();
                accept();
            }));
    // Cancel drops only the party texts. A deleted item, or one moved to the joint property, was
    // handed to the data module when that was done and is not taken back.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *pnl = new QHBoxLayout;
    pnl->addStretch(1);
    pnl->addWidget(btnOk);
    pnl->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gb);
    layout->addWidget(ToolBar1);
    layout->addWidget(findBar);
    layout->addWidget(tvProperty, 1);
    lblOwnProperty = new QLabel(this);
    lwOwnProperty = new QListWidget(this);
    lwOwnProperty->setMaximumHeight(90);
    btnOwnToJoint = new QPushButton(this);
    connect(btnOwnToJoint, &QPushButton::clicked, this, Guarded(this, [this] {
                // Turns the chosen own item into joint property. The button needs a current line,
                // and the read-only test repeats what its disabled state already says.
                const QListWidgetItem *chosen = lwOwnProperty->currentItem();
                if (!chosen || m_dm.readOnly())
                    return;
                // The particulars are read afresh by the item's ID and only two fields are
                // changed, so the others are written back as they were. Reading goes by ID and
                // writing by rowid, which is why a line carries both.
                ItemDetails details = m_dm.readItemDetails(chosen->data(Qt::UserRole + 1).toString());
                details.Kind = ItemKind::Joint;
                // The reason explains why an item belongs to one spouse alone, so it has no
                // meaning for a joint one.
                details.OwnBecause.clear();
                m_dm.writeItemDetails({ItemTable::Own, chosen->data(Qt::UserRole).toLongLong()}, details);
                // The item leaves one list and enters the other, so both are read again.
                qProperty->refresh();
                refreshOwnProperty();
            }));
    auto *own = new QHBoxLayout;
    own->addWidget(lwOwnProperty, 1);
    own->addWidget(btnOwnToJoint, 0, Qt::AlignTop);
    layout->addWidget(lblOwnProperty);
    layout->addLayout(own);
    layout->addLayout(pnl);
    refreshOwnProperty();

    // Must follow the creation of the widgets, because it uses them without testing for null.
    ApplyInterfaceTexts();

    // A read-only calculation is shown and exported; nothing offers a change.
    if (m_dm.readOnly()) {
        // Both sets of actions have to be switched off, the tool bar's and the context menu's, as
        // they are separate objects. The two exports stay enabled.
        for (QAction *a : {tbPropertyAdd, tbPropertyEdit, tbPropertyDelete, miPropertyAdd, miPropertyEdit, miPropertyDelete,
                           tbImportCsv, aPaste})
            a->setEnabled(false);
        // Read-only instead of disabled, so that the names and addresses can still be selected and
        // copied.
        for (QLineEdit *edit : {DBFirstPart, DBFirstAddress, DBSecondPart, DBSecondAddress})
            edit->setReadOnly(true);
    }

    if (m_dm.connected()) {
        qProperty->open();
        qDivision->open();
        // A calculation may have no division row yet; the four edits then stay empty.
        if (const auto &row = qDivision->row()) {
            ShowStoredText(DBFirstPart, row->FirstPart);
            ShowStoredText(DBFirstAddress, row->FirstAddress);
            ShowStoredText(DBSecondPart, row->SecondPart);
            ShowStoredText(DBSecondAddress, row->SecondAddress);
        }
        // Makes the first item current, so that editing and deleting have an item to act on
        // without a click.
        if (qProperty->rowCount() > 0)
            tvProperty->setCurrentIndex(tvProperty->model()->index(0, TPropertyQuery::colDescription));
    }
    DBFirstPart->setFocus();
}

// Only watches: the event goes on to the base class in any case, so the viewport still gets its
// resize.
bool TpropertyListFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tvProperty->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QDialog::eventFilter(watched, event);
}

// Decides whether the identifier's column is shown, from the viewport's width and the widths of
// the other visible columns. The cast relies on the constructor having given the grid an
// ItemListModel.
void TpropertyListFrm::fitColumns()
{
    const auto *model = static_cast<const ItemListModel *>(tvProperty->model());
    // The identifier is recognised by the member it points to, not by its caption or position. The
    // result is dereferenced at once, so ItemFields() must contain that field.
    const int column = model->columnOf(&*std::find_if(ItemFields().begin(), ItemFields().end(), [](const ItemField &f) {
        return f.detail == &ItemDetails::Identifier;
    }));
    int others = 0;
    for (int c = 0; c < model->columnCount(); ++c)
        if (c != column && c != TPropertyQuery::colDescription && !tvProperty->isColumnHidden(c))
            others += tvProperty->columnWidth(c);
    // The description keeps at least 200 pixels.
    const bool room = tvProperty->viewport()->width() >= others + 200 + tvProperty->columnWidth(column);
    tvProperty->setColumnHidden(column, !room);
    // Kept apart from the columns hidden for good, the ID and the price, so that the Word export
    // can bring back just this one.
    m_hiddenForRoom = room ? QList<int>{} : QList<int>{column};
}

// Closes the datasets while the dialog still exists; QObject deletes them later, as its children.
TpropertyListFrm::~TpropertyListFrm()
{
    qDivision->close();
    qProperty->close();
}

void TpropertyListFrm::ApplyInterfaceTexts()
{
    const auto text = [](const char *name) { return GetInterfaceText(QLatin1String(name)); };
    setWindowTitle(text("sCaptionPropertyList"));
    lblFirstPart->setText(text("sLblFirstPart"));
    lblSecondPart->setText(text("sLblSecondPart"));
    lblFirstAddress->setText(text("sLblFirstAddress"));
    lblSecondAddress->setText(text("sLblSecondAddress"));
    tbPropertyAdd->setText(text("sBtnAdd"));
    tbPropertyEdit->setText(text("sBtnEdit"));
    tbPropertyDelete->setText(text("sBtnDelete"));
    tbExportToWord->setText(text("sBtnExportToWord"));
    tbExportToWord->setToolTip(Text("sHintExportToWord"));
    tbExportCsv->setText(Text("sBtnExportCsv"));
    tbImportCsv->setText(Text("sBtnImportCsv"));
    lblOwnProperty->setText(Text("sLblOwnProperty"));
    btnOwnToJoint->setText(Text("sBtnOwnToJoint"));
    miPropertyAdd->setText(text("sBtnAdd"));
    miPropertyEdit->setText(text("sBtnEdit"));
    miPropertyDelete->setText(text("sBtnDelete"));
    // Only the dataset's columns are set here. The appended ones fetch their captions in the
    // proxy's headerData each time they are asked.
    for (const ItemField &field : ItemFields())
        if (field.column >= 0)
            qProperty->setHeaderData(field.column, Qt::Horizontal, text(field.caption));
    btnCancel->setText(text("sBtnCancel"));
    // A label's buddy is the edit that gets the focus when the label's access key is pressed.
    lblFirstPart->setBuddy(DBFirstPart);
    lblSecondPart->setBuddy(DBSecondPart);
    lblFirstAddress->setBuddy(DBFirstAddress);
    lblSecondAddress->setBuddy(DBSecondAddress);
    // Comes last, since setting a text afterwards would wipe out the access key put into it.
    Accelerators::Assign(this);
}

// Shared by the edit commands and the double click. A negative key means that no item is current.
void TpropertyListFrm::editItem(ItemKey item)
{
    if (item < 0 || m_dm.readOnly())
        return;
    if (dialogFactory().PropertyEditor(m_dm, item, this)->exec() == QDialog::Accepted) {
        // The editor may have changed the item's kind and so moved it from one list to the other;
        // both are read again.
        qProperty->refresh();
        refreshOwnProperty();
    }
}

// Builds one line from the parts that are filled in. A description "Flat", a reason "gift" and an
// identifier "77" give "Flat — ", the kind's text, then ": gift (77)"; an empty reason or
// identifier is left out with its punctuation. Every kind but SecondPartOwn is worded as the first
// party's.
QString OwnItemLine(const OwnItem &own)
{
    QString line = own.item.Description + QStringLiteral(" — ") +
                   Text(own.details.Kind == ItemKind::SecondPartOwn ? "sKindSecondPartOwn" : "sKindFirstPartOwn");
    if (!own.details.OwnBecause.isEmpty())
        line += QStringLiteral(": ") + own.details.OwnBecause;
    if (!own.details.Identifier.isEmpty())
        line += QStringLiteral(" (") + own.details.Identifier + u')';
    return line;
}

void TpropertyListFrm::refreshOwnProperty()
{
    lwOwnProperty->clear();
    if (!m_dm.connected())
        return;
    for (const OwnItem &own : m_dm.readOwnProperty()) {
        auto *line = new QListWidgetItem(OwnItemLine(own), lwOwnProperty);
        // The rowid and the ID travel with the line, because the button that makes an item joint
        // needs one to write and the other to read.
        line->setData(Qt::UserRole, own.item.rowid);
        line->setData(Qt::UserRole + 1, own.item.ID);
    }
    // The label, the list and the button appear together, and only when there is own property to
    // show.
    const bool any = lwOwnProperty->count() > 0;
    lblOwnProperty->setVisible(any);
    lwOwnProperty->setVisible(any);
    btnOwnToJoint->setVisible(any);
    btnOwnToJoint->setEnabled(any && !m_dm.readOnly());
}

void TpropertyListFrm::miPropertyAddClick()
{
    // An empty key asks the editor for a new item.
    if (dialogFactory().PropertyEditor(m_dm, std::nullopt, this)->exec() == QDialog::Accepted)
        qProperty->refresh();
}

void TpropertyListFrm::miPropertyEditClick() { editItem(tvProperty->currentItemKey()); }

void TpropertyListFrm::miPropertyDeleteClick()
{
    const ItemKey item = tvProperty->currentItemKey();
    if (item < 0)
        return;
    // The description is fetched only for the question put to the user; if the row cannot be read,
    // the question is asked with an empty one.
    const std::optional<PropertyItem> shown = qProperty->rowAt(tvProperty->currentIndex().row());
    if (!ConfirmItemDeletion(this, shown ? shown->Description : QString()))
        return;
    // The row number is taken before the refresh, which reads the rows anew; keepRow then gets it
    // to place the selection near the deleted item.
    const int row = tvProperty->currentIndex().row();
    m_dm.deleteProperty(item);
    qProperty->refresh();
    tvProperty->keepRow(row);
}

// Hands the four party texts to the data module as one row. When there is no connection, the
// calculation is read-only or the dataset is closed it does nothing, and the OK button still
// closes the dialog.
void TpropertyListFrm::btnOkClick()
{
    if (!m_dm.connected() || m_dm.readOnly() || !qDivision->isOpen())
        return;
    DivisionRow row;
    // An existing row keeps its ID.
    if (qDivision->row())
        row.ID = qDivision->row()->ID;
    row.FirstPart = DBFirstPart->text();
    row.FirstAddress = DBFirstAddress->text();
    row.SecondPart = DBSecondPart->text();
    row.SecondAddress = DBSecondAddress->text();
    // A rowid of -1 says that the calculation has no division row so far.
    m_dm.postDivision(row, qDivision->row() ? qDivision->rowId() : -1);
}

// Gives the column numbers in the model's ascending order, even if the user has dragged the
// headings into another one. A view without a model gives an empty list.
QList<qint32> TpropertyListFrm::GetVisibleColumns(const QTableView &view)
{
    QList<qint32> columns;
    const int count = view.model() ? view.model()->columnCount() : 0;
    for (int column = 0; column < count; ++column)
        if (!view.isColumnHidden(column))
            columns << column;
    return columns;
}

DocumentTable GridTable(const QTableView &view)
{
    return view.model() ? ModelTable(*view.model(), TpropertyListFrm::GetVisibleColumns(view)) : DocumentTable{};
}

void TpropertyListFrm::tbExportToWordClick()
{
    // Lives to the end of the function, so the export below can report its progress through it.
    BusyWork busy(this, tbExportToWord->iconText());
    // The document has the room the window may lack: a column hidden for it is written too.
    QList<qint32> columns = GetVisibleColumns(*tvProperty) + m_hiddenForRoom;
    // The column hidden for lack of room was put at the end, and sorting returns it to its place:
    // 1, 2, 4 plus 3 becomes 1, 2, 3, 4. The heading cells and ownRow's cells both follow this
    // list.
    std::sort(columns.begin(), columns.end());
    // Taken from the proxy, so the document shows a debt's valuations as the grid does.
    DocumentTable table = ModelTable(*tvProperty->model(), columns);
    // Each spouse's own property after the divided items, its kind saying whose it is.
    for (const OwnItem &own : m_dm.readOwnProperty())
        table.rows << static_cast<const ItemListModel *>(tvProperty->model())->ownRow(own, columns);
    // The document's name uses the parties as the edits hold them now, even if OK has not stored
    // them yet.
    ExportTableToWord(table,
                      {{}, DocumentName(DocumentKind::PropertyList, DBFirstPart->text(), DBSecondPart->text())},
                      busy.report());
}

void TpropertyListFrm::tbExportCsvClick()
{
    const QString path = AskDocumentPath(this, Text("sCaptionExportCsv"), Text("sCsvFilter"), QStringLiteral("csv"),
                                         CalculationFolder(m_dm.databasePath()));
    // An empty path means that no file was chosen. The busy cursor starts after this, so it does
    // not show over the file dialog.
    if (path.isEmpty())
        return;
    BusyCursor busy;
    // Works from the dataset's rows and not from the grid, so hidden columns and displayed texts
    // have no influence on the file.
    WriteDocumentFile(path, ItemsCsv(CsvItemsOf(m_dm, qProperty->rows().items()), CsvSeparatorFor(Settings.CsvSeparator)), m_dm.databasePath());
}

void TpropertyListFrm::tbImportCsvClick()
{
    const QString path = prompts().openFileName(this, Text("sCsvFilter"), CalculationFolder(m_dm.databasePath()));
    if (path.isEmpty())
        return;
    ItemImport import;
    {
        // The inner block ends the busy cursor before importItems opens its dialog, which waits
        // for the user.
        BusyCursor busy;
        import = ReadItemsCsv(CsvFileBytes(path), ItemsToCompare(m_dm, qProperty->rows().items()));
    }
    importItems(import);
}

// Treats clipboard text like an imported file: it is compared with the present items and goes
// through the same dialog. Text of blanks alone is ignored.
void TpropertyListFrm::pasteItems()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.trimmed().isEmpty() || m_dm.readOnly())
        return;
    importItems(ReadItemsText(text, ItemsToCompare(m_dm, qProperty->rows().items())));
}

// The common end of the CSV import and of pasting. The grid is read again only if the user accepts
// the dialog.
void TpropertyListFrm::importItems(const ItemImport &import)
{
    if (dialogFactory().CsvImport(m_dm, import, this)->exec() == QDialog::Accepted)
        qProperty->refresh();
}
