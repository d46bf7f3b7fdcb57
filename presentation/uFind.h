#pragma once

#include <QString>

#include <optional>
#include <vector>

class QAbstractItemModel;

// Finding an item by any part of its description, in one list or across the board's three:
// the lists are searched in turn as one sequence, from a starting row on, wrapping round. A
// list that reads its rows as a view asks for them (fetchMore) is read as far as the search
// goes, so that the row found can be selected.
struct FoundRow {
    size_t list;
    int row;
};

// The first row at or after (`list`, `row`) — or after it, when `next` — whose text in
// `column` holds `text`, ignoring case; none when no row does or `text` is empty.
std::optional<FoundRow> FindRow(const std::vector<QAbstractItemModel *> &lists, int column, const QString &text,
                                FoundRow from, bool next);
