#include "presentation/uFind.h"

#include <QAbstractItemModel>

#include <algorithm>

namespace {

// Whether `list` has a row `row`, reading more of its rows while it has them to read.
bool hasRow(QAbstractItemModel &list, int row)
{
    while (row >= list.rowCount() && list.canFetchMore({})) {
        const int held = list.rowCount();
        list.fetchMore({});
        if (list.rowCount() == held)
            break; // nothing more could be read
    }
    return row < list.rowCount();
}

} // namespace

std::optional<FoundRow> FindRow(const std::vector<QAbstractItemModel *> &lists, int column, const QString &text,
                                FoundRow from, bool next)
{
    if (text.isEmpty() || lists.empty())
        return std::nullopt;
    const size_t first = std::min(from.list, lists.size() - 1);
    const int start = std::clamp(from.row, 0, std::max(lists[first]->rowCount() - 1, 0)) + (next ? 1 : 0);
    // The rows of `list` from `begin` up to `end` (every row to the last when none), read as
    // the search comes to them.
    const auto search = [&](size_t list, int begin, std::optional<int> end) -> std::optional<FoundRow> {
        for (int row = begin; (!end || row < *end) && hasRow(*lists[list], row); ++row)
            if (lists[list]->index(row, column).data().toString().contains(text, Qt::CaseInsensitive))
                return FoundRow{list, row};
        return std::nullopt;
    };
    // From the starting row to the end of its list, then every other list in turn, wrapping
    // round, and last the rows of the first list before the starting one.
    if (const auto found = search(first, start, std::nullopt))
        return found;
    for (size_t step = 1; step < lists.size(); ++step)
        if (const auto found = search((first + step) % lists.size(), 0, std::nullopt))
            return found;
    return search(first, 0, start);
}
