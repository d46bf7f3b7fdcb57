#pragma once

#include "data/uDivisionProposal.h"

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLabel;
class QTableView;
class TProposalChangesModel;
class TconDm;

// The preview of a proposed division: only the items whose place changes (the item, its value,
// where it is, where it would go), the equalising payment now and with the proposal, whether no
// division pays less, and the items left unallocated for want of a value. Apply writes the
// changes in one transaction, as one step of the history; Cancel writes nothing. When another
// program changed the items since they were read, Apply writes nothing and offers to propose
// again: the dialog then closes with ProposeAgain.
class TProposalFrm : public QDialog {
    Q_OBJECT
public:
    // `husband` and `wife` name the parties (their names, or the words for them).
    TProposalFrm(TconDm &dm, DivisionProposal proposal, QString husband, QString wife, QWidget *parent = nullptr);
    ~TProposalFrm() override;

    // The dialog's result when the proposal was out of date and the user asked for a new one.
    static constexpr int ProposeAgain = QDialog::Accepted + 1;

    // Writes the proposal and closes the dialog.
    void btnApplyClick();

    QTableView *tvChanges;
    QLabel *lblBefore, *lblAfter, *lblQuality, *lblNotPlaced;
    QDialogButtonBox *buttons;

private:
    TconDm &m_dm;
    DivisionProposal m_proposal;
    TProposalChangesModel *m_changes;
    QString m_husband, m_wife;
};
