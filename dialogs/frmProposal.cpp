/*
 * Shows what a proposed division would change and, on Apply, writes it. The constructor moves the
 * proposal and the parties' names into the dialog, then fills the table's model and the labels
 * from those members. Whether the proposal changes anything decides the rest: the table or a line
 * of text in its place, Apply enabled or not, and the window's size. Apply runs btnApplyClick,
 * which closes the dialog by how the write went; Cancel rejects at once.
 */
#include "dialogs/frmProposal.h"

#include "dialogs/uAccelerators.h"
#include "dialogs/uCommand.h"
#include "dialogs/uPrompts.h"
#include "presentation/uBoardTexts.h"
#include "presentation/uPreviewModels.h"

#include "config/uConfig.h"
#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uBoard.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Left to itself a QLabel guesses the format, and an item description that holds HTML tags would
// be rendered instead of shown as typed.
QLabel *plainLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TProposalFrm::TProposalFrm(TconDm &dm, DivisionProposal proposal, QString husband, QString wife, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_proposal(std::move(proposal)), m_husband(std::move(husband)), m_wife(std::move(wife))
{
    setWindowTitle(Text("sCaptionProposal"));
    auto *layout = new QVBoxLayout(this);

    const std::vector<size_t> changed = m_proposal.changed();
    m_changes = new TProposalChangesModel(m_proposal, m_husband, m_wife, this);
    tvChanges = new QTableView(this);
    tvChanges->setModel(m_changes);
    tvChanges->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvChanges->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvChanges->verticalHeader()->hide();
    tvChanges->setWordWrap(false);
    tvChanges->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvChanges->horizontalHeader()->setSectionResizeMode(TProposalChangesModel::colItem, QHeaderView::Stretch);
    for (int column : {TProposalChangesModel::colValue, TProposalChangesModel::colFrom, TProposalChangesModel::colTo})
        tvChanges->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    layout->addWidget(tvChanges, 1);
    if (changed.empty()) {
        tvChanges->hide();
        auto *none = plainLabel(this);
        none->setObjectName(QStringLiteral("lblNoChange"));
        none->setText(Text("sProposalNoChange"));
        layout->addWidget(none);
    }

    lblBefore = plainLabel(this);
    lblBefore->setText(m_changes->paymentText(Text("sProposalBefore"), m_proposal.currentDifference));
    lblAfter = plainLabel(this);
    lblAfter->setText(m_changes->paymentText(Text("sProposalAfter"), m_proposal.proposal.difference));
    QFont bold = lblAfter->font();
    bold.setBold(true);
    lblAfter->setFont(bold);
    lblQuality = plainLabel(this);
    const Proposal &p = m_proposal.proposal;
    lblQuality->setText(p.optimal ? Text("sProposalOptimal")
                                  : Text("sProposalNotProven").arg(GroupedAmountText(m_proposal.paymentOf(p.bound)) + u' ' +
                                                                   Settings.Currency));
    lblNotPlaced = plainLabel(this);
    QStringList notPlaced;
    for (size_t i : m_proposal.notPlaced())
        notPlaced << QStringLiteral("«%1»").arg(ShortText(m_proposal.items[i].description, 60));
    // Ten descriptions stay whole; with 13, the first ten are kept and an eleventh entry gives the
    // remaining 13 - 10 = 3. The total is taken from the proposal, not from the shortened list.
    if (notPlaced.size() > 10)
        notPlaced = notPlaced.mid(0, 10) << Text("sMoreItems").arg(m_proposal.notPlaced().size() - 10);
    lblNotPlaced->setText(Text("sProposalNotPlaced").arg(notPlaced.join(QLatin1String(", "))));
    lblNotPlaced->setVisible(!notPlaced.isEmpty());
    for (QLabel *label : {lblBefore, lblAfter, lblQuality, lblNotPlaced})
        layout->addWidget(label);

    buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton *apply = buttons->addButton(Text("sBtnApply"), QDialogButtonBox::AcceptRole);
    apply->setObjectName(QStringLiteral("btnApply"));
    // With nothing to change or a read-only database Apply stays disabled, and it is then not the
    // default button either.
    apply->setEnabled(!changed.empty() && !m_dm.readOnly());
    apply->setDefault(apply->isEnabled());
    buttons->button(QDialogButtonBox::Cancel)->setText(Text("sBtnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, Guarded(this, [this] { btnApplyClick(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Runs once the buttons exist and have their final captions, since the letters are chosen from
    // the texts found at this moment.
    Accelerators::Assign(this);
    // As wide as the rows need to read whole, as far as the screen allows: the description then
    // takes what the other columns, each as wide as its contents, leave.
    int wanted = 760;
    if (!changed.empty()) {
        // QTableView makes sizeHintForColumn protected, while its base class has it public; hence
        // the call through a base pointer.
        const QAbstractItemView *view = tvChanges;
        int table = 2 * tvChanges->frameWidth() + tvChanges->verticalScrollBar()->sizeHint().width();
        for (int column = 0; column < m_changes->columnCount(); ++column)
            table += std::max(view->sizeHintForColumn(column), tvChanges->horizontalHeader()->sectionSizeHint(column));
        const QMargins margins = layout->contentsMargins();
        wanted = std::max(wanted, table + margins.left() + margins.right());
        if (const QScreen *shown = screen())
            wanted = std::min(wanted, shown->availableGeometry().width() - (frameGeometry().width() - width()));
    }
    // Neither side goes below the layout's own hint: without changes the height of 0 simply yields
    // to it, and with changes the window is at least 480 high.
    resize(QSize(wanted, changed.empty() ? 0 : 480).expandedTo(sizeHint()));
}

TProposalFrm::~TProposalFrm()
{
    // The rows read the proposal, which goes before the dialog's children: the view and its
    // model go first, so that nothing reads the rows of a proposal already gone.
    delete tvChanges;
    // Deleting a child takes it off the dialog's list of children, so the base class does not
    // delete it a second time.
    delete m_changes;
}

void TProposalFrm::btnApplyClick()
{
    try {
        // Lives only inside the try block, so it is gone before the handler below asks its
        // question.
        BusyCursor busy;
        ApplyProposal(m_dm, m_proposal);
    } catch (const RowsChanged &e) {
        // Closes with ProposeAgain (2, one above Accepted) or Rejected. The return matters:
        // accept() below would report a proposal as written that was not. Any other exception
        // leaves the method before accept(), so the dialog stays open.
        done(prompts().offer(this, e.message(), Text("sBtnProposeAgain")) ? ProposeAgain : QDialog::Rejected);
        return;
    }
    accept();
}
