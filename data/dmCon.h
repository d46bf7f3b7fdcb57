#pragma once

#include "uProperty.h"

#include "uSqlite.h"

#include <QAbstractTableModel>
#include <QObject>
#include <QStringList>

#include <optional>
#include <vector>

class QMimeData;

// A read-only dataset of property rows over the calculation file: the rows of its query
// text, in the order the query returns them. It is a table model so that grids can show it.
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

    // `sql` is a "SELECT ... FROM property ..." text; the dataset adds the rowid to it.
    TPropertyQuery(sql::Database &db, QString sql, QObject *parent = nullptr);

    void setSQL(const QString &sql) { m_sql = sql; }
    const QString &SQL() const { return m_sql; }

    // Runs the query text and loads its rows. Throws DolmiraError naming the file.
    void open();
    void close();
    bool isOpen() const { return m_open; }
    // Re-runs the same text when open.
    void refresh();

    const std::vector<PropertyItem> &rows() const { return m_rows; }
    const PropertyItem *rowAt(int row) const;

    // Board grids take part in drag and drop; a dataset that feeds no grid takes none.
    void setGrid(std::optional<Grid> grid) { m_grid = grid; }
    std::optional<Grid> grid() const { return m_grid; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    // A row of grid `source` was dropped on this dataset's grid.
    void itemDropped(Grid source, ItemKey item);

private:
    sql::Database &m_db;
    QString m_sql;
    bool m_open = false;
    std::vector<PropertyItem> m_rows;
    std::optional<Grid> m_grid;
    QString m_headers[ColumnCount];
};

// The division dataset: the first row of "SELECT * FROM division", if any.
class TDivisionQuery : public QObject {
    Q_OBJECT
public:
    explicit TDivisionQuery(sql::Database &db, QObject *parent = nullptr);
    void open();
    void close();
    void refresh();
    bool isOpen() const { return m_open; }
    const std::optional<DivisionRow> &row() const { return m_row; }
    // rowid of the row, to update it even when its ID is NULL.
    qint64 rowId() const { return m_rowId; }

signals:
    void changed();

private:
    sql::Database &m_db;
    bool m_open = false;
    std::optional<DivisionRow> m_row;
    qint64 m_rowId = -1;
};

// The data module: the one connection to the open calculation file and the shared datasets.
// Every write is a single statement with bound values, committed to the file at once.
class TconDm : public QObject {
    Q_OBJECT
public:
    explicit TconDm(QObject *parent = nullptr);
    ~TconDm() override;

    static const QStringList &CreateStatements();

    // The connection `uc` to the open calculation file.
    sql::Database &uc() { return m_db; }
    bool connected() const { return m_db.isOpen(); }
    // The open file cannot be written (its mode, or its folder's): nothing may try to change it.
    bool readOnly() const { return m_db.readOnly(); }
    QString databasePath() const { return m_db.isOpen() ? m_db.path() : QString(); }

    void close();
    // Closes any open file; opens the file at DBpath when it exists, and puts a file that
    // another tool left in WAL mode back into the rollback-journal mode. Throws on errors.
    void OpenDB(const QString &DBpath);
    // Closes any open file and opens the file at `path` for reading alone, for work that
    // only reads the calculation (documents): the file is left exactly as it is, whatever its
    // journal mode, also where it or its folder is read-only. Throws on errors.
    void OpenDBReadOnly(const QString &path);
    // Makes a new calculation file at `path` (which must not exist). The file is built under
    // a temporary name beside it and appears under its own name only when complete. The open
    // calculation, if any, is not touched; the new file is left closed.
    void CreateDatabase(const QString &path);
    // Writes a complete, consistent copy of the open calculation to `path`, replacing a file
    // that is there only once the copy is complete. Throws when the copy fails.
    void CopyTo(const QString &path);
    // Re-runs the division and the three board datasets that are open.
    void Refresh();

    // "Version" of the first settings row, or an empty text when there is none.
    QString settingsVersion() const { return m_settingsVersion; }

    TPropertyQuery *propertyQ() const { return m_propertyQ; }
    TPropertyQuery *firstPropertyQ() const { return m_firstPropertyQ; }
    TPropertyQuery *secondPropertyQ() const { return m_secondPropertyQ; }
    TDivisionQuery *divisionQ() const { return m_divisionQ; }
    // The export dataset: its user sets the query text, opens, reads and closes it.
    TPropertyQuery *qExport() const { return m_qExport; }

    // Items are addressed by rowid, so that rows whose ID is NULL or not text can be changed.
    // A write that changes no row (the item is gone, or a trigger ignored the write) throws
    // "The item is no longer in the calculation."
    std::optional<PropertyItem> readProperty(ItemKey item);
    // Inserts a new item; an empty ID is replaced by GenerateID(). Returns the stored ID.
    QString insertProperty(PropertyItem item);
    // Writes the chosen columns of the item whose rowid is item.rowid, except valuations whose
    // bit is set in item.invalid.
    void updateProperty(const PropertyItem &item, PropertyFields fields = AllPropertyFields);
    void deleteProperty(ItemKey item);
    // Sets one wish column ("ToByFirstPart" or "ToBySecondPart") of an item.
    void setAllocation(ItemKey item, const QString &column, std::optional<int> code);
    // Updates the division row with that rowid, or inserts one (with a fresh ID when it has
    // none) when rowId is negative. Empty texts are stored as NULL.
    void postDivision(const DivisionRow &row, qint64 rowId);

private:
    void expectOneChange() const;
    // Reads the division row and the file's version from the connection just opened.
    void readOpenedFile();

    sql::Database m_db;
    QString m_settingsVersion;
    TPropertyQuery *m_propertyQ;
    TPropertyQuery *m_firstPropertyQ;
    TPropertyQuery *m_secondPropertyQ;
    TDivisionQuery *m_divisionQ;
    TPropertyQuery *m_qExport;
};

// The message of a write that found no row to change.
inline constexpr auto ItemGoneMessage = "The item is no longer in the calculation.";
// The message for a calculation file that is not there; %1 is its path.
inline constexpr auto FileNotFoundMessage = "Файл «%1» не найден.";
