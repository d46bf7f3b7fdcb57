#pragma once

#include "data/uProperty.h"

#include <QObject>

#include <optional>

class TconDm;

namespace sql {
class Database;
} // namespace sql

// The division dataset: the first row of "SELECT * FROM division" (the parties), if any.
class TDivisionQuery : public QObject {
    Q_OBJECT
public:
    explicit TDivisionQuery(sql::Database &db, QObject *parent = nullptr);
    // A dataset over the open calculation of the data module.
    explicit TDivisionQuery(TconDm &dm, QObject *parent = nullptr);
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
