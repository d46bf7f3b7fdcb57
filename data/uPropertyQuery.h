#pragma once

#include "data/uAmount.h"
#include "data/uProperty.h"
#include "data/uPropertyRows.h"

#include <QAbstractTableModel>
#include <QObject>
#include <QStringList>

#include <optional>
#include <vector>

class TconDm;

namespace sql {
class Database;
class Statement;
} // namespace sql

// What a property dataset reads, chosen by typed values: every item as stored, a section of
// the board for a division variant and price basis, or every item priced on a basis. The
// query text is made here alone.
class PropertySelection {
public:
    // Every column of every item: "SELECT * FROM property".
    static PropertySelection Everything() { return {}; }
    // The items the board shows in `section` under `variant`, with the valuation of `basis`
    // as Price.
    static PropertySelection Section(Grid section, DivisionVariant variant, PriceBasis basis)
    {
        return {section, variant, basis};
    }
    // Every item, in the order the file returns them, with every column and the valuation of
    // `basis` as Price.
    static PropertySelection Priced(PriceBasis basis) { return {std::nullopt, DivisionVariant::FirstPartWish, basis}; }

    // The query text; the dataset adds the rowid to its columns.
    QString sql() const;
    // A section's rows with rowids from ?1 to ?2 are among these, in rowid order: every item
    // in that range with its rowid as _rowid, the columns of sql(), `_sections` (the sections
    // that hold it, as SectionsHolding reads it) and `extraColumns` (", expr AS name", ...).
    QString rangeSql(const QString &extraColumns = {}) const;
    std::optional<Grid> section() const { return m_section; }

    bool operator==(const PropertySelection &) const = default;

private:
    PropertySelection() = default;
    PropertySelection(std::optional<Grid> section, DivisionVariant variant, std::optional<PriceBasis> basis)
        : m_section(section), m_variant(variant), m_basis(basis)
    {
    }

    std::optional<Grid> m_section;
    DivisionVariant m_variant = DivisionVariant::FirstPartWish;
    std::optional<PriceBasis> m_basis;
};

// All rows of a statement over `property`, read by column name; valuations that are no
// amount read as empty with their bit set in PropertyItem::invalid.
std::vector<PropertyItem> ReadProperties(sql::Statement &statement);

// One row of a section by what the board adds up and looks it up by: its rowid and its price.
struct SectionEntry {
    ItemKey rowid = -1;
    double price = 0;     // 0 when the price is NULL or no amount
    bool priced = false;  // the price is there (not NULL) and an amount
    bool invalid = false; // the price is there and no amount
};
// Every row of a section in rowid order, by its entry alone.
using SectionIndex = std::vector<SectionEntry>;
SectionEntry EntryOf(const PropertyItem &item);

// The three sections of the board under a variant, with the valuation of a price basis as
// Price, each in rowid order: what the three section queries return, read in one pass over
// the file, every row by its entry alone (the texts are read when a view asks for the rows).
struct BoardIndex {
    SectionIndex first, second, centre;
};
BoardIndex ReadBoardIndex(sql::Database &db, DivisionVariant variant, PriceBasis basis);

// The row of `item` with every column, in each of the sections that hold it (none, one or
// two), as a section's batch reads it.
struct BoardSections {
    PropertyRows first, second, centre;
};
BoardSections ReadBoardSections(sql::Database &db, DivisionVariant variant, PriceBasis basis, ItemKey item);

// A read-only dataset of property rows over the calculation file: the rows of its selection,
// in the order the file returns them. It is a table model so that grids can show it; a
// dataset that feeds a board grid also takes part in drag and drop.
//
// It knows every row of its selection by its entry (entries()), and holds the whole of the
// first ones (rows()): opened, all of them; assigned an index, a first batch, the next ones
// read as a view scrolls to them (canFetchMore/fetchMore) or all at once (fetchAll). The
// model's rows are the rows held.
class TPropertyQuery : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        colID,
        colDescription,
        colToByFirstPart,
        colToBySecondPart,
        colPriceByFirstPart,
        colPriceBySecondPart,
        colPriceByExpert,
        colPrice,
        ColumnCount
    };
    enum Role {
        ItemIdRole = Qt::UserRole + 1, // the row's ID
        ShadeRole,                     // RowShade of the row, as int
        ValueRole,                     // the raw value: QVariant() for NULL
        RowIdRole,                     // the row's rowid, which addresses it in writes
    };

    // The columns the board's grids show, in order: the description and the price.
    static const QList<int> &BoardColumns()
    {
        static const QList<int> columns{colDescription, colPrice};
        return columns;
    }

    TPropertyQuery(sql::Database &db, PropertySelection selection, QObject *parent = nullptr);
    // A dataset over the open calculation of the data module.
    TPropertyQuery(TconDm &dm, PropertySelection selection, QObject *parent = nullptr);

    // Chooses what the dataset reads from its next open().
    void select(const PropertySelection &selection) { m_selection = selection; }
    const PropertySelection &selection() const { return m_selection; }

    // Reads the rows of the selection. Throws DolmiraError naming the file.
    void open();
    void close();
    bool isOpen() const { return m_open; }
    // Reads the same selection again when open.
    void refresh();
    // Takes the entries of every row `selection` returns now, read elsewhere, and reads the
    // first batch of the rows: the dataset is open. Throws DolmiraError naming the file.
    void assign(PropertySelection selection, SectionIndex entries);
    // The row `rowid` as the file now holds it, or none when the selection no longer holds it:
    // it takes its place, leaves, or comes in where a pass over the table would return it,
    // announced as such to views, which keep their scroll position and selection. Past the
    // rows held only its entry changes: the row is read when a view comes to it.
    void placeRow(ItemKey rowid, const PropertyItem *row);

    // The rows held, the first of the selection's; the entries of all of them, in the same
    // order.
    const PropertyRows &rows() const { return m_rows; }
    const SectionIndex &entries() const { return m_entries; }
    std::optional<PropertyItem> rowAt(int row) const;
    // Whether every row of the selection is held.
    bool whole() const { return m_rows.size() == m_entries.size(); }
    // Reads every row not yet held. Throws DolmiraError naming the file; when the file no
    // longer holds those rows as they were read (another program changed them), reads
    // nothing and announces outdated().
    void fetchAll();
    // How many rows assign() reads (more than a grid shows at once), and a view's
    // fetchMore() at a time.
    static constexpr size_t FirstRows = 64;
    static constexpr size_t FetchRows = 256;

    // How the three valuation columns are written (the price column keeps the grid's format).
    void setAmountStyle(AmountStyle style) { m_amountStyle = style; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    // The next rows, for a view that scrolls to the end of those held: as fetchAll(), a batch
    // at a time; a failure to read is announced by fetchFailed(), never thrown into the view.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    // The file no longer holds the rows as they were read: the entries are out of date.
    void outdated();
    // A read that a view asked for failed, with the message for the user.
    void fetchFailed(const QString &message);

private:
    // Reads up to `count` rows after those held; false, with nothing read, when the file no
    // longer holds them as their entries say.
    bool fetch(size_t count);

    sql::Database &m_db;
    PropertySelection m_selection;
    bool m_open = false;
    SectionIndex m_entries;
    PropertyRows m_rows;
    AmountStyle m_amountStyle = AmountStyle::AsEntered;
    QString m_headers[ColumnCount];
};
