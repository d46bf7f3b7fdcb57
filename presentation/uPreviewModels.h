#pragma once

#include "data/uDivisionProposal.h"
#include "data/uItemCsv.h"
#include "data/uItemFields.h"

#include <QAbstractTableModel>
#include <QString>

// The list models of the two previews, without widgets: what a proposal changes, and what an
// import would add.

// The items a proposed division moves: each with its value on the price basis, where it
// stands now and where it goes. Names are the parties' as the window shows them.
class TProposalChangesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { colItem, colValue, colFrom, colTo, ColumnCount };

    TProposalChangesModel(const DivisionProposal &proposal, QString husband, QString wife, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Where an item stands or goes, in words: a party, or unallocated.
    QString placeText(Placement placement) const;
    // The payment before or after, in `caption` ("%1"), with who pays whom; each name is kept
    // in one piece (non-breaking spaces), so that a wrapped line never splits it.
    QString paymentText(const QString &caption, qint64 difference) const;

private:
    const DivisionProposal &m_proposal;
    std::vector<size_t> m_changed;
    QString m_husband, m_wife;
};

// The rows an import would add, each with its line, its check (faulty with the reasons, like
// an item already there, or ready) and its fields; faulty rows light red, the like ones light
// yellow.
class TCsvImportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The line, the description, the check, then the other fields CSV carries, in its order.
    enum Column { colLine, colDescription, colState, colFields };

    explicit TCsvImportModel(QObject *parent = nullptr);
    // Shows `import`, which the caller keeps while the model shows it.
    void show(const ItemImport &import);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The item field a column shows, or none for the line and the check.
    const ItemField *fieldAt(int column) const;
    // A column of the particulars with nothing to tell: no row gives it a value (for the kind,
    // every row is joint property, as a file without the column reads).
    bool isBlank(int column) const;

    // Under the rows: the faults of lines that are no row, then how many lines are faulty (or
    // that the rows are ready), then how many ready rows are like items already there. Each
    // kind is counted apart.
    QString summary() const;

private:
    const ItemImport *m_import = nullptr;
    std::vector<QString> m_states; // each row's check
    std::vector<bool> m_faulty;
};
