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

// The three sections of the board under a variant, with the valuation of a price basis as
// Price, each in rowid order: what the three section queries return, read in one pass over
// the file. With `only`, that item alone (in the sections that hold it).
struct BoardSections {
    PropertyRows first, second, centre;
};
BoardSections ReadBoardSections(sql::Database &db, DivisionVariant variant, PriceBasis basis,
                                std::optional<ItemKey> only = std::nullopt);

// A read-only dataset of property rows over the calculation file: the rows of its selection,
// in the order the file returns them. It is a table model so that grids can show it; a
// dataset that feeds a board grid also takes part in drag and drop.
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
    // Takes rows read elsewhere as what `selection` returns now: the dataset is open.
    void assign(PropertySelection selection, PropertyRows rows);
    // The row `rowid` as the file now holds it, or none when the selection no longer holds it:
    // it takes its place, leaves, or comes in where a pass over the table would return it,
    // announced as such to views, which keep their scroll position and selection.
    void placeRow(ItemKey rowid, const PropertyItem *row);

    const PropertyRows &rows() const { return m_rows; }
    std::optional<PropertyItem> rowAt(int row) const;

    // How the three valuation columns are written (the price column keeps the grid's format).
    void setAmountStyle(AmountStyle style) { m_amountStyle = style; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;


private:
    sql::Database &m_db;
    PropertySelection m_selection;
    bool m_open = false;
    PropertyRows m_rows;
    AmountStyle m_amountStyle = AmountStyle::AsEntered;
    QString m_headers[ColumnCount];
};
