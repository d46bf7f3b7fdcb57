/*
 * Backs two read-only tables: the items a proposed division would move, and the rows of an import
 * with the result of their check. Both refer to the caller's data instead of copying it, so that
 * data must outlive its use here. The first settles its rows once, in the constructor. The second
 * is empty until show() is called, which works out a state text and a fault flag for each row;
 * data() and summary() then rely on those lists running in step with the import's rows.
 */
#include "presentation/uPreviewModels.h"

#include "config/uConfig.h"
#include "config/uLocalization.h"
#include "data/uAmount.h"
#include "data/uBoard.h"
#include "data/uItemFields.h"
#include "presentation/uBoardTexts.h"

#include <QColor>
#include <QMultiHash>
#include <QSet>

#include <algorithm>

// The list of changed items is taken once, while the cells read the proposal itself: a proposal
// altered later would not change which rows are shown.
TProposalChangesModel::TProposalChangesModel(const DivisionProposal &proposal, QString husband, QString wife, QObject *parent)
    : QAbstractTableModel(parent), m_proposal(proposal), m_changed(proposal.changed()), m_husband(std::move(husband)),
      m_wife(std::move(wife))
{
}

int TProposalChangesModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_changed.size()); }

int TProposalChangesModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TProposalChangesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case colItem: return Text("sProposalItem");
    case colValue: return Text("sProposalValue");
    case colFrom: return Text("sProposalFrom");
    case colTo: return Text("sProposalTo");
    default: return {};
    }
}

QVariant TProposalChangesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_changed.size()))
        return {};
    // A row number is a place in m_changed, and the value there is the place in items, current and
    // placements alike. With m_changed holding 2 and 5, row 1 shows item 5 in each of its columns.
    const size_t i = m_changed[size_t(index.row())];
    const ProposalItem &item = m_proposal.items[i];
    if (role == Qt::TextAlignmentRole && index.column() == colValue)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case colItem: return role == Qt::ToolTipRole ? ShortText(item.description, 500) : ShortText(item.description, 200);
    // The value is held in hundredths: 12345 is shown as the amount 123.45. An item without a
    // value leaves the cell empty, which keeps it apart from one valued at zero.
    case colValue: return item.kopecks ? GroupedAmountText(double(*item.kopecks) / 100) : QString();
    case colFrom: return placeText(m_proposal.current[i]);
    case colTo: return placeText(m_proposal.proposal.placements[i]);
    default: return {};
    }
}

QString TProposalChangesModel::placeText(Placement placement) const
{
    switch (placement) {
    case Placement::Husband: return m_husband;
    case Placement::Wife: return m_wife;
    case Placement::Unallocated: break;
    }
    return Text("sLblUnallocated");
}

// A difference above zero names the first party as payer, zero or less the second; the amount
// itself comes from paymentOf.
QString TProposalChangesModel::paymentText(const QString &caption, qint64 difference) const
{
    // The spouse who receives more than its share pays the other.
    const EqualisingPayment payment{difference > 0 ? Grid::First : Grid::Second, m_proposal.paymentOf(difference)};
    // A line that wraps breaks between the words of the sentence, never inside a name.
    const auto whole = [](QString name) { return name.replace(u' ', QChar::Nbsp); };
    return caption.arg(PaymentText(payment, GroupedAmountText(payment.amount) + u' ' + Settings.Currency, whole(m_husband),
                                   whole(m_wife)));
}

TCsvImportModel::TCsvImportModel(QObject *parent) : QAbstractTableModel(parent) {}

void TCsvImportModel::show(const ItemImport &import)
{
    beginResetModel();
    m_import = &import;
    // Problems are gathered by line number first, so that each row finds its own with one lookup.
    // One line may have several, hence the multi-hash. Those whose line matches no row are left
    // for summary() to report.
    QMultiHash<int, QString> problemsOf;
    for (const ImportProblem &problem : import.problems)
        problemsOf.insert(problem.line, problem.column.isEmpty() ? problem.reason
                                                                 : problem.column + QStringLiteral(": ") + problem.reason);
    m_states.clear();
    m_faulty.clear();
    for (const ImportedRow &row : import.rows) {
        QStringList problems = problemsOf.values(row.line);
        // QMultiHash gives the values of a key latest first; turned round, the reasons read in the
        // order in which the import lists them.
        std::reverse(problems.begin(), problems.end());
        m_faulty.push_back(!problems.isEmpty());
        // A fault outranks a likeness: a row that is both faulty and a duplicate shows only its
        // faults here.
        m_states.push_back(!problems.isEmpty() ? problems.join(QLatin1String("; "))
                           : row.duplicate     ? Text("sCsvDuplicate")
                                               : Text("sCsvOk"));
    }
    endResetModel();
}

int TCsvImportModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_import ? 0 : int(m_import->rows.size());
}

int TCsvImportModel::columnCount(const QModelIndex &parent) const
{
    // The description is a CSV field too but stands in a column of its own before the check, hence
    // the minus one. Ten fields would give 3 + 10 - 1 = 12 columns, of which 3 to 11 hold the
    // fields after the description.
    return parent.isValid() ? 0 : colFields + int(CsvFields().size()) - 1;
}

const ItemField *TCsvImportModel::fieldAt(int column) const
{
    // Relies on the description being the first of the CSV fields.
    if (column == colDescription)
        return CsvFields().front();
    // The first field is skipped, as it is shown already: column 3 gives field 1, column 4 field
    // 2.
    if (column >= colFields && column < columnCount())
        return CsvFields()[size_t(column - colFields + 1)];
    return nullptr;
}

bool TCsvImportModel::isBlank(int column) const
{
    // Only kinds, details, dates and shares can count as blank. A text, amount or wish column
    // gives false even when each of its cells is empty.
    const ItemField *field = column >= colFields ? fieldAt(column) : nullptr;
    if (!field || !m_import ||
        (field->type != FieldType::Kind && field->type != FieldType::Detail && field->type != FieldType::Date &&
         field->type != FieldType::Share))
        return false;
    // An import without rows never enters the loop, so such a column then counts as blank.
    for (int r = 0; r < rowCount(); ++r) {
        const ImportedRow &row = m_import->rows[size_t(r)];
        // Apart from the kind, a cell is judged by the text data() shows for it, so the two cannot
        // disagree about what is empty.
        if (field->type == FieldType::Kind ? row.details.Kind != ItemKind::Joint : !data(index(r, column)).toString().isEmpty())
            return false;
    }
    return true;
}

QVariant TCsvImportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == colLine)
        return Text("sCsvColLine");
    if (section == colState)
        return Text("sCsvColState");
    const ItemField *field = fieldAt(section);
    return field ? Text(field->csvHeader) : QVariant();
}

QVariant TCsvImportModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_import || index.row() >= rowCount())
        return {};
    const size_t r = size_t(index.row());
    const ImportedRow &row = m_import->rows[r];
    if (role == Qt::BackgroundRole) {
        // Tested before the likeness, so that a row with both marks gets the fault's colour, in
        // line with its state text.
        if (m_faulty[r])
            return QColor(0xff, 0xd6, 0xd6);
        return row.duplicate ? QVariant(QColor(0xff, 0xf4, 0xc2)) : QVariant();
    }
    if (role == Qt::ForegroundRole)
        return m_faulty[r] || row.duplicate ? QVariant(QColor(Qt::black)) : QVariant(); // dark on the light ground
    const ItemField *field = fieldAt(index.column());
    if (role == Qt::TextAlignmentRole)
        return index.column() == colLine || (field && field->type == FieldType::Amount)
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    if (index.column() == colLine)
        return QString::number(row.line);
    if (index.column() == colState)
        return m_states[r];
    if (!field)
        return {};
    const PropertyItem &item = row.item;
    // A field names its member of the item by pointer, so one case serves all the fields of its
    // type.
    switch (field->type) {
    case FieldType::Text: return ShortText(item.*field->text, 200);
    case FieldType::Amount: {
        // A debt's as the sum owed, as the file gave it.
        const std::optional<double> v = ShownValuation(row.details.Kind, item.*field->amount);
        return v ? PlainNumberText(*v) : QString();
    }
    case FieldType::Wish: return WishWord(item.*field->wish);
    case FieldType::Share: return row.ownership ? ShareText(*row.ownership) : QString();
    // The short word, as the property list shows it; the editor's in the tooltip.
    case FieldType::Kind: return role == Qt::ToolTipRole ? Text(KindTextName(row.details.Kind)) : KindWord(row.details.Kind);
    case FieldType::Detail: return ShortText(DetailText(row.details, *field), 200);
    case FieldType::Date: return ItemDateText(DetailText(row.details, *field));
    }
    return {};
}

QString TCsvImportModel::summary() const
{
    if (!m_import)
        return {};
    // Faults of lines that are no row (a quote left open, a missing column, an empty file).
    QStringList summary;
    // Problems on these lines already stand in the state column of their row, so only the others
    // are written out below.
    QSet<int> rowLines;
    for (const ImportedRow &row : m_import->rows)
        rowLines.insert(row.line);
    int lineFaults = 0;
    for (const ImportProblem &problem : m_import->problems)
        if (!rowLines.contains(problem.line)) {
            summary << problem.text();
            ++lineFaults;
        }
    // Counts rows, not reasons: one row with three faults and two faults outside the rows add up
    // to 1 + 2 = 3. The ready message needs both counts to be zero.
    const int faulty = int(std::count(m_faulty.begin(), m_faulty.end(), true));
    int alike = 0;
    // A duplicate that is also faulty is left out here, since it is counted among the faulty
    // already.
    for (size_t r = 0; r < m_import->rows.size(); ++r)
        alike += m_import->rows[r].duplicate && !m_faulty[r];
    if (faulty + lineFaults > 0)
        summary << Text("sCsvFaulty").arg(faulty + lineFaults);
    else
        summary << Text("sCsvReady").arg(m_import->rows.size());
    if (alike > 0)
        summary << Text("sCsvDuplicates").arg(alike);
    return summary.join(u'\n');
}
