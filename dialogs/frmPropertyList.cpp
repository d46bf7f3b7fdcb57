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
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shows the two wish columns as the party's icon only.
class WishIconModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int column = index.column();
        if (column != TPropertyQuery::colToByFirstPart && column != TPropertyQuery::colToBySecondPart)
            return QIdentityProxyModel::data(index, role);
        const QVariant code = QIdentityProxyModel::data(index, TPropertyQuery::ValueRole);
        switch (role) {
        case Qt::DisplayRole: return {}; // icon only
        case Qt::DecorationRole:
            if (code.isNull())
                return {};
            return WishOf(code.toInt()) == Wish::ToFirstPart ? ColorIcon(iconFirstPart)
                   : WishOf(code.toInt()) == Wish::ToSecondPart ? ColorIcon(iconSecondPart) : QVariant();
        case Qt::ToolTipRole:
            if (code.isNull())
                return {};
            return WishOf(code.toInt()) == Wish::ToFirstPart    ? QVariant(Text("sWishColumnFirstPart"))
                   : WishOf(code.toInt()) == Wish::ToSecondPart ? QVariant(Text("sWishColumnSecondPart"))
                                                                : QVariant();
        default: return QIdentityProxyModel::data(index, role);
        }
    }
};

QLabel *iconLabel(int icon, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(ColorIcon(icon).pixmap(16, 16));
    return label;
}

} // namespace

TpropertyListFrm::TpropertyListFrm(TconDm &dm, QWidget *parent)
    : QDialog(parent), qProperty(new TPropertyQuery(dm, PropertySelection::Everything(), this)),
      qDivision(new TDivisionQuery(dm, this)), m_dm(dm)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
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
    aPaste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    tbPropertyAdd->setShortcut(QKeySequence(Qt::Key_Insert));
    tbPropertyDelete->setShortcut(QKeySequence::Delete);
    ToolBar1->addActions({tbPropertyAdd, tbPropertyEdit, tbPropertyDelete});
    ToolBar1->addSeparator();
    ToolBar1->addAction(tbExportToWord);
    for (QAction *a : ToolBar1->actions())
        if (QWidget *button = ToolBar1->widgetForAction(a); button && !a->isSeparator())
            button->setMinimumWidth(124);
    // The way in and out of spreadsheets, as one button with its two commands.
    auto *csvMenu = new QMenu(this);
    csvMenu->addActions({tbExportCsv, tbImportCsv});
    tbCsv = new QToolButton(ToolBar1);
    tbCsv->setText(QStringLiteral("CSV"));
    tbCsv->setMenu(csvMenu);
    tbCsv->setPopupMode(QToolButton::InstantPopup);
    tbCsv->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->addWidget(tbCsv);

    miPropertyAdd = command(QStringLiteral("Добавить"), iconAdd, &TpropertyListFrm::miPropertyAddClick);
    miPropertyEdit = command(QStringLiteral("Редактировать"), iconEdit, &TpropertyListFrm::miPropertyEditClick);
    miPropertyDelete = command(QStringLiteral("Удалить"), iconDelete, &TpropertyListFrm::miPropertyDeleteClick);

    tvProperty = new TGridView(this);
    tvProperty->addAction(aPaste);
    findBar = new TFindBar(this);
    connect(findBar, &TFindBar::find, this, [this](const QString &text, bool next) {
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
    auto *proxy = new WishIconModel(this);
    proxy->setSourceModel(qProperty);
    tvProperty->setModel(proxy);
    tvProperty->setColumnHidden(TPropertyQuery::colID, true);
    tvProperty->setColumnHidden(TPropertyQuery::colPrice, true);
    tvProperty->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    tvProperty->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    tvProperty->horizontalHeader()->setSectionResizeMode(TPropertyQuery::colDescription, QHeaderView::Stretch);
    tvProperty->horizontalHeader()->setMinimumHeight(2 * tvProperty->fontMetrics().height() + 8);
    for (int column : {TPropertyQuery::colToByFirstPart, TPropertyQuery::colToBySecondPart})
        tvProperty->setColumnWidth(column, 80);
    for (int column : {TPropertyQuery::colPriceByFirstPart, TPropertyQuery::colPriceBySecondPart,
                       TPropertyQuery::colPriceByExpert})
        tvProperty->setColumnWidth(column, 90);
    tvProperty->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvProperty, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu pm(this);
        pm.addActions({miPropertyAdd, miPropertyEdit, miPropertyDelete});
        pm.exec(tvProperty->viewport()->mapToGlobal(at));
    });
    connect(tvProperty, &TGridView::cellDoubleClicked, this,
            Guarded(this, [this] { editItem(tvProperty->currentItemKey()); }));

    btnOk = new QPushButton(OkButtonText(), this);
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    connect(btnOk, &QPushButton::clicked, this, Guarded(this, [this] {
                btnOkClick();
                accept();
            }));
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
                const QListWidgetItem *chosen = lwOwnProperty->currentItem();
                if (!chosen || m_dm.readOnly())
                    return;
                ItemDetails details = m_dm.readItemDetails(chosen->data(Qt::UserRole + 1).toString());
                details.Kind = ItemKind::Joint;
                details.OwnBecause.clear();
                m_dm.writeItemDetails({ItemTable::Own, chosen->data(Qt::UserRole).toLongLong()}, details);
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

    ApplyInterfaceTexts();

    // A read-only calculation is shown and exported; nothing offers a change.
    if (m_dm.readOnly()) {
        for (QAction *a : {tbPropertyAdd, tbPropertyEdit, tbPropertyDelete, miPropertyAdd, miPropertyEdit, miPropertyDelete,
                           tbImportCsv, aPaste})
            a->setEnabled(false);
        for (QLineEdit *edit : {DBFirstPart, DBFirstAddress, DBSecondPart, DBSecondAddress})
            edit->setReadOnly(true);
    }

    if (m_dm.connected()) {
        qProperty->open();
        qDivision->open();
        if (const auto &row = qDivision->row()) {
            ShowStoredText(DBFirstPart, row->FirstPart);
            ShowStoredText(DBFirstAddress, row->FirstAddress);
            ShowStoredText(DBSecondPart, row->SecondPart);
            ShowStoredText(DBSecondAddress, row->SecondAddress);
        }
        if (qProperty->rowCount() > 0)
            tvProperty->setCurrentIndex(tvProperty->model()->index(0, TPropertyQuery::colDescription));
    }
    DBFirstPart->setFocus();
}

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
    for (const ItemField &field : ItemFields())
        if (field.column >= 0)
            qProperty->setHeaderData(field.column, Qt::Horizontal, text(field.caption));
    btnCancel->setText(text("sBtnCancel"));
    lblFirstPart->setBuddy(DBFirstPart);
    lblSecondPart->setBuddy(DBSecondPart);
    lblFirstAddress->setBuddy(DBFirstAddress);
    lblSecondAddress->setBuddy(DBSecondAddress);
    Accelerators::Assign(this);
}

void TpropertyListFrm::editItem(ItemKey item)
{
    if (item < 0 || m_dm.readOnly())
        return;
    if (dialogFactory().PropertyEditor(m_dm, item, this)->exec() == QDialog::Accepted) {
        qProperty->refresh();
        refreshOwnProperty();
    }
}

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
        line->setData(Qt::UserRole, own.item.rowid);
        line->setData(Qt::UserRole + 1, own.item.ID);
    }
    const bool any = lwOwnProperty->count() > 0;
    lblOwnProperty->setVisible(any);
    lwOwnProperty->setVisible(any);
    btnOwnToJoint->setVisible(any);
    btnOwnToJoint->setEnabled(any && !m_dm.readOnly());
}

void TpropertyListFrm::miPropertyAddClick()
{
    if (dialogFactory().PropertyEditor(m_dm, std::nullopt, this)->exec() == QDialog::Accepted)
        qProperty->refresh();
}

void TpropertyListFrm::miPropertyEditClick() { editItem(tvProperty->currentItemKey()); }

void TpropertyListFrm::miPropertyDeleteClick()
{
    const ItemKey item = tvProperty->currentItemKey();
    if (item < 0)
        return;
    const std::optional<PropertyItem> shown = qProperty->rowAt(tvProperty->currentIndex().row());
    if (!ConfirmItemDeletion(this, shown ? shown->Description : QString()))
        return;
    const int row = tvProperty->currentIndex().row();
    m_dm.deleteProperty(item);
    qProperty->refresh();
    tvProperty->keepRow(row);
}

void TpropertyListFrm::btnOkClick()
{
    if (!m_dm.connected() || m_dm.readOnly() || !qDivision->isOpen())
        return;
    DivisionRow row;
    if (qDivision->row())
        row.ID = qDivision->row()->ID;
    row.FirstPart = DBFirstPart->text();
    row.FirstAddress = DBFirstAddress->text();
    row.SecondPart = DBSecondPart->text();
    row.SecondAddress = DBSecondAddress->text();
    m_dm.postDivision(row, qDivision->row() ? qDivision->rowId() : -1);
}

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
    BusyWork busy(this, tbExportToWord->iconText());
    ExportTableToWord(GridTable(*tvProperty),
                      {{}, DocumentName(DocumentKind::PropertyList, DBFirstPart->text(), DBSecondPart->text())},
                      busy.report());
}

void TpropertyListFrm::tbExportCsvClick()
{
    const QString path = AskDocumentPath(this, Text("sCaptionExportCsv"), Text("sCsvFilter"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    BusyCursor busy;
    WriteDocumentFile(path, ItemsCsv(qProperty->rows().items(), CsvSeparatorFor(Settings.CsvSeparator)), m_dm.databasePath());
}

void TpropertyListFrm::tbImportCsvClick()
{
    const QString path = prompts().openFileName(this, Text("sCsvFilter"), QString());
    if (path.isEmpty())
        return;
    ItemImport import;
    {
        BusyCursor busy;
        import = ReadItemsCsv(CsvFileBytes(path), qProperty->rows().items());
    }
    importItems(import);
}

void TpropertyListFrm::pasteItems()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.trimmed().isEmpty() || m_dm.readOnly())
        return;
    importItems(ReadItemsText(text, qProperty->rows().items()));
}

void TpropertyListFrm::importItems(const ItemImport &import)
{
    if (dialogFactory().CsvImport(m_dm, import, this)->exec() == QDialog::Accepted)
        qProperty->refresh();
}
