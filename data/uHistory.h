#pragma once

#include "config/uErrors.h"
#include "data/uSqlite.h"

#include <QByteArray>
#include <QPair>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// A change the user made to the calculation, kept as the rows it touched looked before and
// after it, so that it can be taken back and made again exactly, and so that a row another
// program changed in the meantime is noticed instead of overwritten.

// Split: an item divided in shares of ownership; Whole: such an item given back whole.
enum class StepKind { Move, Add, Edit, Delete, Parties, CaseDetails, Proposal, Import, Split, Whole };

// One row as the file holds it: every column by name, with its value and storage class.
struct RowImage {
    std::vector<std::pair<QByteArray, sql::Value>> columns;
    friend bool operator==(const RowImage &, const RowImage &) = default;
    // The text of a column, or a null text when the row has no such column or it is NULL.
    QString text(const char *column) const;
};

// A row the step touched; an absent image: the row was not there (added, or deleted).
struct RowChange {
    QByteArray table;
    qint64 rowid = 0;
    std::optional<RowImage> before;
    std::optional<RowImage> after;
};

struct DataStep {
    StepKind kind = StepKind::Edit;
    // The item's description, for a step on one item.
    QString subject;
    std::vector<RowChange> rows;
    // The tables of our own (beside the file's four) that the step made: going back, each is
    // dropped again once it holds no row.
    std::vector<QByteArray> madeTables;
};

// The file no longer holds what the step expects (a row is gone, or another program changed
// it): the step was not replayed, and nothing was written.
class StepConflict : public DolmiraError {
public:
    using DolmiraError::DolmiraError;
};

// Records one step while it is written: the caller opens the transaction, names each row
// before changing it (or, for a row it inserts, after), and finishes once all is written.
class TStepRecorder {
public:
    TStepRecorder(sql::Database &db, StepKind kind) : m_db(db) { m_step.kind = kind; }
    // Before changing or deleting the row.
    void touch(const char *table, qint64 rowid);
    // After inserting the row.
    void touchNew(const char *table, qint64 rowid);
    void setMadeTable(const char *table) { m_step.madeTables.emplace_back(table); }
    // The item the step is about, where its own row may be left as it was (its particulars).
    void setSubject(const QString &description) { m_subject = description; }
    // Reads every touched row as the step left it. Rows the step left as they were are
    // dropped; the subject is the first touched item's description.
    DataStep finish();

private:
    sql::Database &m_db;
    DataStep m_step;
    QSet<QPair<QByteArray, qint64>> m_touched; // the rows named, to name each once
    std::optional<QString> m_subject;
};

enum class StepDirection { Back, Forward };

// Takes the step back (every row as it was before it) or makes it again (as it left them), in
// one transaction. Each row must still be as the step left it (going back) or as it found it
// (going forward); otherwise StepConflict is thrown and nothing is written. Other failures of
// the file throw DolmiraError, also with nothing written.
void ReplayStep(sql::Database &db, const DataStep &step, StepDirection direction);

// The tables the program keeps beside the file's four, made on the first write that needs
// them: the case details, the particulars of items, each spouse's own property, and the items
// divided between the spouses in shares of ownership (by the item's ID, the husband's share as
// a reduced fraction, "1/2"; the wife's is the rest).
inline constexpr char DetailsTable[] = "case_details";
inline constexpr char ItemDetailsTable[] = "item_details";
inline constexpr char OwnPropertyTable[] = "own_property";
inline constexpr char ItemSharesTable[] = "item_shares";
bool TableExists(sql::Database &db, const QByteArray &table);
// Makes one of those tables when the file has none yet; true when it made it. Within the
// caller's transaction.
bool EnsureOwnTable(sql::Database &db, const QByteArray &table);

// The row of the table with that rowid as the file holds it, or none; the table must exist.
std::optional<RowImage> ReadRow(sql::Database &db, const QByteArray &table, qint64 rowid);

// Every row of a table as the file holds it, by rowid in ascending order: what a change worked
// out from the whole table (a proposed division) was read from.
using TableImage = std::vector<std::pair<qint64, RowImage>>;
TableImage ReadTable(sql::Database &db, const QByteArray &table);

// The table no longer holds exactly the rows a change was worked out from: another program
// changed, added or removed one since they were read. Nothing was written.
class RowsChanged : public DolmiraError {
public:
    using DolmiraError::DolmiraError;
};
