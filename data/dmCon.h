#pragma once

#include "data/uHistory.h"
#include "data/uItemDetails.h"
#include "data/uProperty.h"
#include "data/uShares.h"

#include "data/uSqlite.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <optional>

class TDivisionQuery;
class TPropertyQuery;

// The data module: the one connection to the open calculation file and the shared datasets.
// Every change is written with bound values in one transaction, committed to the file at once,
// and announced as a step that can be taken back (stepWritten).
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
    // Inserts the items in one transaction, as one step of `kind` (an import), each with an ID
    // of its own made by GenerateID(); nothing is written when one fails.
    void insertProperties(const std::vector<PropertyItem> &items, StepKind kind);
    // The same for items with their kinds and particulars: each spouse's own property into
    // "own_property", the particulars into "item_details" (the tables made on the first such
    // item), all in the one transaction and step; the valuations as given (a debt's negative).
    void insertProperties(const std::vector<DetailedItem> &items, StepKind kind);
    // Writes the chosen columns of the item whose rowid is item.rowid, except valuations whose
    // bit is set in item.invalid.
    void updateProperty(const PropertyItem &item, PropertyFields fields = AllPropertyFields);
    // A new item with its kind and particulars, or the chosen columns of an item with its kind
    // and particulars, as one step; the valuations are written as given (a debt's negative),
    // and a kind of own property moves the row into "own_property" (see writeItemDetails).
    // Returns where the item's row is.
    ItemRef insertProperty(PropertyItem item, const ItemDetails &details);
    ItemRef updateItem(const PropertyItem &item, PropertyFields fields, const ItemDetails &details);
    void deleteProperty(ItemKey item);
    // Sets the item's wish under `variant`: the husband's wish column under his variant, the
    // wife's under hers; none stores NULL.
    void setAllocation(ItemKey item, DivisionVariant variant, std::optional<Wish> wish);
    // Sets the wishes of several items under `variant` in one transaction, as one step of
    // `kind` (a proposed division applied). Throws, with nothing written, when an item is gone.
    // With `readFrom`, the item rows the wishes were worked out from: when the file no longer
    // holds exactly those, throws RowsChanged with nothing written.
    void setAllocations(const std::vector<std::pair<ItemKey, std::optional<Wish>>> &wishes, DivisionVariant variant,
                        StepKind kind, const TableImage *readFrom = nullptr);
    // The case details (the court, the parties' particulars, the marriage, the representative,
    // the lawyer's corrections): text by key, from the calculation's own table
    // "case_details". A file without the table has none; reading never makes it.
    QMap<QString, QString> readCaseDetails();
    // Writes the given details in one transaction, making the table on the first write; an
    // empty value removes its key. Other keys are kept.
    void writeCaseDetails(const QMap<QString, QString> &details);
    // The particulars of the item with that ID (see uItemDetails.h); an item without a row
    // there, or a file without the table, has none. Reading never makes the table.
    ItemDetails readItemDetails(const QString &id);
    // The particulars of every item that has some, by the item's ID.
    QHash<QString, ItemDetails> readAllItemDetails();
    // The rowids of the items of `property` that are common debts.
    QSet<ItemKey> debtRows();
    // Each spouse's own property, in the order of its rows; a file without the table has none.
    std::vector<OwnItem> readOwnProperty();
    // Writes the item's kind and particulars as one step, making the tables on the first
    // write; an item without an ID is given one. A kind that moves the item between joint
    // property (or a debt) and own property moves its row, as it is, between `property` and
    // "own_property" in the same step. A debt's valuations are never positive in the file: a
    // change to a debt stores each valuation as its negative amount, a change from a debt as
    // its amount; a valuation that is no amount is kept as it is. Returns where the item's row
    // is afterwards. Throws "The item is no longer in the calculation." when the row is gone.
    ItemRef writeItemDetails(ItemRef item, const ItemDetails &details);
    // Divides the item between the spouses in shares of ownership, the husband's share given
    // (the wife's is the rest), or gives it back whole (none), as one step; the item's wishes
    // stay as they are. The table is made on the first division; an item without an ID is
    // given one. Throws for a common debt, which the division's shares distribute already, and
    // "The item is no longer in the calculation." when the row is gone.
    void setItemShare(ItemKey item, std::optional<Share> firstPartShare);
    // The items of `property` divided in shares of ownership: the husband's share by rowid. A
    // stored share that is no share leaves its item whole; a file without the table has none.
    QHash<ItemKey, Share> itemShares();
    // Updates the division row with that rowid, or inserts one (with a fresh ID when it has
    // none) when rowId is negative. Empty texts are stored as NULL.
    void postDivision(const DivisionRow &row, qint64 rowId);

    // Takes a step back or makes it again, in one transaction; see ReplayStep. Announces nothing.
    void replayStep(const DataStep &step, StepDirection direction);

signals:
    // A change was written: the rows it touched, before and after.
    void stepWritten(const DataStep &step);

private:
    void expectOneChange() const;
    // Inserts one item with the ID it has into `table` and records it in the step.
    void insertRow(const PropertyItem &item, TStepRecorder &step, ItemTable table = ItemTable::Property);
    // Writes the chosen columns of the item's row, within the caller's step; false when none.
    bool updateRow(const PropertyItem &item, PropertyFields fields, TStepRecorder &step);
    // Writes the kind and particulars within the caller's step; `item` follows the row when it
    // moves. With turnSign, a change to or from a debt turns the sign of the valuations.
    void writeDetails(ItemRef &item, const ItemDetails &details, bool turnSign, TStepRecorder &step);
    // Removes the item's share of ownership, if any, within the caller's step.
    void deleteItemShare(ItemKey item, TStepRecorder &step);
    // Commits the transaction of a change and announces the step it recorded.
    void commitStep(sql::Transaction &transaction, TStepRecorder &recorder);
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

// Why there is no calculation file to open at `path`: it is a folder, or nothing is there.
QString NoCalculationFileMessage(const QString &path);
