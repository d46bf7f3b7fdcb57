#include "data/uPropertyQuery.h"

#include "config/uErrors.h"
#include "config/uLocalization.h"

#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uItemFields.h"
#include "data/uHistory.h"
#include "data/uShares.h"
#include "data/uSqlite.h"

#include <algorithm>

namespace {

constexpr auto RowIdColumn = "_rowid";

// The dataset's text with the rowid added to its columns: "SELECT " -> "SELECT rowid AS _rowid, ".
QByteArray withRowId(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive))
        return text.toUtf8();
    return (QStringLiteral("SELECT rowid AS _rowid, ") + trimmed.mid(7)).toUtf8();
}

// A valuation column: NULL reads as empty; a number or a number's text (as another tool may
// store it) as its amount; anything else (other text, a blob, infinity, a number too large to
// add to the kopeck) as empty with its bit set in item.invalid.
void readValuation(const sql::Statement &st, int column, PropertyFields field, std::optional<double> &value,
                   PropertyItem &item)
{
    value.reset();
    switch (st.storage(column)) {
    case sql::Storage::Null: return;
    case sql::Storage::Integer:
    case sql::Storage::Real:
        if (const double number = *st.real(column); IsAmount(number)) {
            value = number;
            return;
        }
        break;
    case sql::Storage::Text: {
        const QByteArray text = st.text(column).toUtf8();
        value = AmountFromText(std::string_view(text.constData(), size_t(text.size())));
        if (value)
            return;
        break;
    }
    case sql::Storage::Blob: break;
    }
    item.invalid |= field;
}

// The bit of a valuation column in PropertyItem::invalid; 0 for the other columns.
PropertyFields valuationField(int column)
{
    switch (column) {
    case TPropertyQuery::colPriceByFirstPart: return fieldPriceByFirstPart;
    case TPropertyQuery::colPriceBySecondPart: return fieldPriceBySecondPart;
    case TPropertyQuery::colPriceByExpert: return fieldPriceByExpert;
    case TPropertyQuery::colPrice: return fieldPrice;
    default: return 0;
    }
}

} // namespace

namespace {

// The columns of a statement over `property`, found once by name, and one row read from them.
class PropertyColumns {
public:
    explicit PropertyColumns(const sql::Statement &st)
        : rowid(st.column(RowIdColumn)), id(st.column("ID")), description(st.column("Description")),
          toFirst(st.column("ToByFirstPart")), toSecond(st.column("ToBySecondPart")),
          priceFirst(st.column("PriceByFirstPart")), priceSecond(st.column("PriceBySecondPart")),
          priceExpert(st.column("PriceByExpert")), price(st.column("Price"))
    {
    }

    void read(const sql::Statement &st, PropertyItem &item) const
    {
        readNumbers(st, item);
        item.ID = st.text(id);
        item.Description = st.text(description);
    }

    // The row into `rows`, its texts as the file stores them.
    void append(const sql::Statement &st, PropertyRows &rows) const
    {
        PropertyItem numbers;
        readNumbers(st, numbers);
        rows.append(numbers, st.utf8(id), st.utf8(description));
    }
    // The row into `rows` with the party's part of its price as Price, for an item divided in
    // shares of ownership, the husband's share being `firstPartShare`.
    void appendShare(const sql::Statement &st, PropertyRows &rows, const Share &firstPartShare, bool husband) const
    {
        PropertyItem numbers;
        readNumbers(st, numbers);
        if (numbers.Price)
            numbers.Price = PartOfItem(*numbers.Price, firstPartShare, husband);
        rows.append(numbers, st.utf8(id), st.utf8(description));
    }

private:
    // Every field but the two texts.
    void readNumbers(const sql::Statement &st, PropertyItem &item) const
    {
        item.rowid = st.isNull(rowid) ? -1 : st.int64(rowid);
        item.ToByFirstPart = st.integer(toFirst);
        item.ToBySecondPart = st.integer(toSecond);
        readValuation(st, priceFirst, fieldPriceByFirstPart, item.PriceByFirstPart, item);
        readValuation(st, priceSecond, fieldPriceBySecondPart, item.PriceBySecondPart, item);
        readValuation(st, priceExpert, fieldPriceByExpert, item.PriceByExpert, item);
        readValuation(st, price, fieldPrice, item.Price, item);
    }

    int rowid, id, description, toFirst, toSecond, priceFirst, priceSecond, priceExpert, price;
};

// The valuation column of `basis`.
QString priceColumn(PriceBasis basis)
{
    switch (basis) {
    case PriceBasis::BySecondPart: return QStringLiteral("PriceBySecondPart");
    case PriceBasis::ByExpert: return QStringLiteral("PriceByExpert");
    case PriceBasis::ByFirstPart: break;
    }
    return QStringLiteral("PriceByFirstPart");
}

// Every column of `property`, with the valuation of `basis` again as Price.
QString pricedColumns(PriceBasis basis)
{
    return QStringLiteral("ID, Description, ToByFirstPart, ToBySecondPart, PriceByFirstPart, PriceBySecondPart, "
                          "PriceByExpert, ") +
           priceColumn(basis) + QStringLiteral(" AS Price");
}

// Which of the board's sections hold an item under `variant`: an item with either wish unset
// is unallocated. Both the sections' own queries and the one pass over every item ask this.
QString sectionCondition(Grid section, DivisionVariant variant)
{
    const bool wife = variant == DivisionVariant::SecondPartWish;
    const QString decides = wife ? QStringLiteral("ToBySecondPart") : QStringLiteral("ToByFirstPart");
    switch (section) {
    case Grid::First: return decides + QStringLiteral("=1");
    case Grid::Second: return decides + QStringLiteral("=2");
    case Grid::Centre: break;
    }
    return wife ? QStringLiteral("(ToBySecondPart IS NULL OR ToByFirstPart IS NULL)")
                : QStringLiteral("(ToByFirstPart IS NULL OR ToBySecondPart IS NULL)");
}

// What the board reserves at most per section ahead of reading, and the room for the texts
// of a row (an ID and a description of some thirty Cyrillic letters); beyond it a section grows.
constexpr qint64 MaxReservedRows = 4'000'000;
constexpr size_t ReservedTextPerRow = 112;

// The largest rowid of `property`, found in one step: as many rows as the table can hold
// unless rows were deleted or another tool chose its rowids. A hint, never a count.
qint64 tableRowsHint(sql::Database &db)
{
    sql::Statement st(db, "SELECT max(rowid) FROM property", sql::Work::Read);
    return st.next() && !st.isNull(0) ? st.int64(0) : 0;
}

// Items divided in shares of ownership: the husband's share of each, read beside the sections
// when the file keeps such items.
constexpr char ShareColumn[] = "_share";
QString sharesColumn(sql::Database &db)
{
    if (!TableExists(db, ItemSharesTable))
        return {};
    return QStringLiteral(", (SELECT s.FirstPartShare FROM item_shares s WHERE s.ItemID = property.ID) AS ") +
           QLatin1String(ShareColumn);
}

// Which sections hold an item, from the sections' own conditions: 1 the husband's, 2 the
// wife's (never both), and 4 added for the unallocated (a row with one wish set is in two).
QString sectionsExpression(DivisionVariant variant)
{
    return QStringLiteral("CASE WHEN ") + sectionCondition(Grid::First, variant) + QStringLiteral(" THEN 1 WHEN ") +
           sectionCondition(Grid::Second, variant) + QStringLiteral(" THEN 2 ELSE 0 END + CASE WHEN ") +
           sectionCondition(Grid::Centre, variant) + QStringLiteral(" THEN 4 ELSE 0 END");
}

// The husband's share of ownership of the row's item, when it is divided in shares.
std::optional<Share> shareOfRow(const sql::Statement &st, int column)
{
    return column < 0 || st.isNull(column) ? std::nullopt : ParseShare(st.text(column));
}

// The sections that hold an item whose conditions gave `sections`: an item divided in shares of
// ownership is in both parties' and never unallocated, whatever its wishes.
qint64 sectionsHolding(qint64 sections, const std::optional<Share> &share) { return share ? 3 : sections; }

// The bit of `grid` among those.
qint64 sectionBit(Grid grid) { return grid == Grid::First ? 1 : grid == Grid::Second ? 2 : 4; }

// The statement's row into `rows` when the section `grid` holds it, by the rule of the board's
// one pass: the columns `_sections` (sectionsExpression) and the share of ownership at
// `shareColumn` decide; a party's row of an item divided in shares has that party's part.
void appendIfHeld(const sql::Statement &st, const PropertyColumns &columns, int sectionsColumn, int shareColumn,
                  Grid grid, PropertyRows &rows)
{
    const std::optional<Share> share = shareOfRow(st, shareColumn);
    if (!(sectionsHolding(st.int64(sectionsColumn), share) & sectionBit(grid)))
        return;
    if (share)
        columns.appendShare(st, rows, *share, grid == Grid::First);
    else
        columns.append(st, rows);
}

} // namespace

SectionEntry EntryOf(const PropertyItem &item)
{
    const bool invalid = item.invalid & fieldPrice;
    return {item.rowid, !invalid && item.Price ? *item.Price : 0.0, !invalid && item.Price.has_value(), invalid};
}

namespace {

SectionEntry entryAt(const PropertyRows &rows, size_t index)
{
    const bool invalid = rows.invalid(index) & fieldPrice;
    const std::optional<double> price = invalid ? std::nullopt : rows.price(index);
    return {rows.rowid(index), price.value_or(0.0), price.has_value(), invalid};
}

bool operator==(const SectionEntry &a, const SectionEntry &b)
{
    return a.rowid == b.rowid && a.priced == b.priced && a.invalid == b.invalid && a.price == b.price;
}

} // namespace

BoardIndex ReadBoardIndex(sql::Database &db, DivisionVariant variant, PriceBasis basis)
{
    // The board's three queries in one pass, by the rowid, the price and, from the same
    // conditions as the sections' own queries, which sections hold the row: 1 the husband's,
    // 2 the wife's, and 4 added for the unallocated (a row with one wish set is in two).
    // An item divided in shares of ownership stands in both parties' sections with each share's
    // value.
    const QString text = QStringLiteral("SELECT rowid, ") + priceColumn(basis) + QStringLiteral(", ") +
                         sectionsExpression(variant) + sharesColumn(db) + QStringLiteral(" FROM property");
    const QByteArray utf8 = text.toUtf8();
    sql::Statement st(db, std::string_view(utf8.constData(), size_t(utf8.size())), sql::Work::Read);
    BoardIndex index;
    // Room for every row in each section at once: a section never moves its entries while it
    // grows, and the room no entry takes is never touched, so it costs no memory.
    const qint64 rows = std::clamp<qint64>(tableRowsHint(db), 0, MaxReservedRows);
    for (SectionIndex *section : {&index.first, &index.second, &index.centre})
        section->reserve(size_t(rows));
    const int shareColumn = st.column(ShareColumn);
    PropertyItem price;
    while (st.next()) {
        price.invalid = 0;
        readValuation(st, 1, fieldPrice, price.Price, price);
        price.rowid = st.int64(0);
        const std::optional<Share> share = shareOfRow(st, shareColumn);
        const qint64 sections = sectionsHolding(st.int64(2), share);
        for (auto [grid, entries] : {std::pair{Grid::First, &index.first}, std::pair{Grid::Second, &index.second},
                                     std::pair{Grid::Centre, &index.centre}}) {
            if (!(sections & sectionBit(grid)))
                continue;
            if (share && price.Price) {
                PropertyItem part = price;
                part.Price = PartOfItem(*price.Price, *share, grid == Grid::First);
                entries->push_back(EntryOf(part));
            } else {
                entries->push_back(EntryOf(price));
            }
        }
    }
    return index;
}

std::vector<PropertyItem> ReadProperties(sql::Statement &st)
{
    const PropertyColumns columns(st);
    std::vector<PropertyItem> rows;
    while (st.next())
        columns.read(st, rows.emplace_back());
    return rows;
}

BoardSections ReadBoardSections(sql::Database &db, DivisionVariant variant, PriceBasis basis, ItemKey item)
{
    // The item's row by the query and the rule of a section's batch.
    const QByteArray text = PropertySelection::Section(Grid::First, variant, basis).rangeSql(sharesColumn(db)).toUtf8();
    sql::Statement st(db, std::string_view(text.constData(), size_t(text.size())), sql::Work::Read);
    st.bind(1, item);
    st.bind(2, item);
    const PropertyColumns columns(st);
    const int sectionsColumn = st.column("_sections"), shareColumn = st.column(ShareColumn);
    BoardSections sections;
    if (st.next())
        for (auto [grid, rows] : {std::pair{Grid::First, &sections.first}, std::pair{Grid::Second, &sections.second},
                                  std::pair{Grid::Centre, &sections.centre}})
            appendIfHeld(st, columns, sectionsColumn, shareColumn, grid, *rows);
    return sections;
}

QString PropertySelection::rangeSql(const QString &extraColumns) const
{
    const QString columns = m_basis ? pricedColumns(*m_basis) : QStringLiteral("*");
    return QStringLiteral("SELECT rowid AS _rowid, ") + columns + QStringLiteral(", ") + sectionsExpression(m_variant) +
           QStringLiteral(" AS _sections") + extraColumns +
           QStringLiteral(" FROM property WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid");
}

QString PropertySelection::sql() const
{
    if (!m_basis)
        return QStringLiteral("SELECT * FROM property");
    const QString text = QStringLiteral("SELECT ") + pricedColumns(*m_basis) + QStringLiteral(" FROM property");
    if (!m_section)
        return text;

    // A section: the item's wish under the variant places it; an item with either wish unset
    // is unallocated.
    return text + QStringLiteral("  WHERE ") + sectionCondition(*m_section, m_variant) + u' ';
}

TPropertyQuery::TPropertyQuery(sql::Database &db, PropertySelection selection, QObject *parent)
    : QAbstractTableModel(parent), m_db(db), m_selection(std::move(selection))
{
}

TPropertyQuery::TPropertyQuery(TconDm &dm, PropertySelection selection, QObject *parent)
    : TPropertyQuery(dm.uc(), std::move(selection), parent)
{
}

void TPropertyQuery::open()
{
    const QByteArray text = withRowId(m_selection.sql());
    sql::Statement st(m_db, std::string_view(text.constData(), size_t(text.size())), sql::Work::Read);
    const PropertyColumns columns(st);
    PropertyRows rows;
    while (st.next())
        columns.append(st, rows);
    SectionIndex entries;
    entries.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        entries.push_back(entryAt(rows, i));
    beginResetModel();
    m_rows = std::move(rows);
    m_entries = std::move(entries);
    m_open = true;
    endResetModel();
}

void TPropertyQuery::assign(PropertySelection selection, SectionIndex entries)
{
    beginResetModel();
    m_selection = std::move(selection);
    m_rows.clear();
    m_entries = std::move(entries);
    m_open = true;
    endResetModel();
    fetch(FirstRows);
}

bool TPropertyQuery::fetch(size_t count)
{
    const size_t held = m_rows.size(), last = std::min(held + count, m_entries.size());
    if (last == held)
        return true;
    const QByteArray text = m_selection.rangeSql(sharesColumn(m_db)).toUtf8();
    sql::Statement st(m_db, std::string_view(text.constData(), size_t(text.size())), sql::Work::Read);
    st.bind(1, m_entries[held].rowid);
    st.bind(2, m_entries[last - 1].rowid);
    const PropertyColumns columns(st);
    const int sectionsColumn = st.column("_sections"), shareColumn = st.column(ShareColumn);
    // The rows of the range that this section holds, by the same rule as the board's one pass.
    const Grid grid = m_selection.section().value_or(Grid::Centre);
    PropertyRows batch;
    batch.reserve(last - held, (last - held) * ReservedTextPerRow);
    while (st.next() && batch.size() <= last - held)
        appendIfHeld(st, columns, sectionsColumn, shareColumn, grid, batch);
    // The rows must be those the entries were read from, with the same prices: otherwise
    // another program changed them, and the counts and sums no longer hold either.
    bool same = batch.size() == last - held;
    for (size_t i = 0; same && i < batch.size(); ++i)
        same = entryAt(batch, i) == m_entries[held + i];
    if (!same) {
        emit outdated();
        return false;
    }
    beginInsertRows({}, int(held), int(last - 1));
    m_rows.append(batch);
    endInsertRows();
    return true;
}

void TPropertyQuery::fetchAll() { fetch(m_entries.size() - m_rows.size()); }

bool TPropertyQuery::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && !whole(); }

void TPropertyQuery::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    try {
        fetch(FetchRows);
    } catch (const DolmiraError &e) {
        emit fetchFailed(e.message());
    }
}

void TPropertyQuery::placeRow(ItemKey rowid, const PropertyItem *row)
{
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), rowid,
                                        [](const SectionEntry &entry, ItemKey key) { return entry.rowid < key; });
    const size_t at = size_t(found - m_entries.begin()), held = m_rows.size();
    const int index = int(at);
    // A row past those held changes its entry alone: it is read when a view comes to it.
    if (found != m_entries.end() && found->rowid == rowid && row) {
        *found = EntryOf(*row);
        if (at < held) {
            m_rows.replace(at, *row);
            emit dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
        }
    } else if (found != m_entries.end() && found->rowid == rowid) {
        if (at < held)
            beginRemoveRows({}, index, index);
        m_entries.erase(found);
        if (at < held) {
            m_rows.erase(at);
            endRemoveRows();
        }
    } else if (row) {
        // A pass over a table returns its rows in rowid order: the row goes where it would,
        // among those held when it falls among them or every row is held.
        const bool shown = at < held || held == m_entries.size();
        if (shown)
            beginInsertRows({}, index, index);
        m_entries.insert(found, EntryOf(*row));
        if (shown) {
            m_rows.insert(at, *row);
            endInsertRows();
        }
    }
}

void TPropertyQuery::close()
{
    beginResetModel();
    m_rows.clear();
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_open = false;
    endResetModel();
}

void TPropertyQuery::refresh()
{
    if (m_open)
        open();
}

std::optional<PropertyItem> TPropertyQuery::rowAt(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return std::nullopt;
    return m_rows.at(size_t(row));
}

int TPropertyQuery::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int TPropertyQuery::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TPropertyQuery::data(const QModelIndex &index, int role) const
{
    const std::optional<PropertyItem> item = index.isValid() ? rowAt(index.row()) : std::nullopt;
    if (!item)
        return {};
    if (role == ItemIdRole)
        return item->ID;
    if (role == RowIdRole)
        return item->rowid;
    if (role == ShadeRole)
        return int(ShadeOf(*item));

    if (const PropertyFields field = valuationField(index.column()); item->invalid & field) {
        switch (role) {
        case Qt::DisplayRole: return Text("sInvalidValue");
        case Qt::ToolTipRole: return Text("sInvalidValueHint");
        case Qt::TextAlignmentRole: return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        case ValueRole: return QVariant(QMetaType(QMetaType::Double));
        default: return {};
        }
    }

    // The item's own fields as the one list of them reads them; the ID and the price of the
    // basis shown besides.
    QVariant value;
    if (index.column() == colID)
        value = item->ID;
    else if (index.column() == colPrice)
        value = toVariant(item->Price);
    else if (const ItemField *field = FieldOfColumn(index.column()))
        value = FieldValue(*item, *field);
    else
        return {};
    if (role == ValueRole)
        return value;
    if (role == Qt::ToolTipRole && index.column() == colDescription)
        return item->Description; // the whole text where the column is too narrow
    if (role == Qt::TextAlignmentRole && index.column() >= colPriceByFirstPart)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (value.isNull())
        return QString();
    switch (index.column()) {
    case colPrice: return GridNumberText(value.toDouble());
    case colPriceByFirstPart:
    case colPriceBySecondPart:
    case colPriceByExpert:
        return m_amountStyle == AmountStyle::Grouped ? GroupedAmountText(value.toDouble()) : PlainNumberText(value.toDouble());
    default: return value;
    }
}

QVariant TPropertyQuery::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return m_headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool TPropertyQuery::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_headers[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

