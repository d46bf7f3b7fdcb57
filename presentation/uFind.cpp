#include "presentation/uFind.h"

#include <QAbstractItemModel>

#include <algorithm>

std::optional<FoundRow> FindRow(const std::vector<const QAbstractItemModel *> &lists, int column, const QString &text,
                                FoundRow from, bool next)
{
    if (text.isEmpty() || lists.empty())
        return std::nullopt;
    // Every row of every list once, in order, starting at the given one.
    std::vector<int> counts;
    int total = 0;
    for (const QAbstractItemModel *list : lists) {
        counts.push_back(list->rowCount());
        total += counts.back();
    }
    if (total == 0)
        return std::nullopt;
    int start = 0;
    for (size_t i = 0; i < lists.size() && i < from.list; ++i)
        start += counts[i];
    start += std::clamp(from.row, 0, std::max(counts[std::min(from.list, lists.size() - 1)] - 1, 0));
    if (next)
        ++start;
    for (int step = 0; step < total; ++step) {
        int position = (start + step) % total;
        size_t list = 0;
        while (position >= counts[list])
            position -= counts[list++];
        const QString value = lists[list]->index(position, column).data().toString();
        if (value.contains(text, Qt::CaseInsensitive))
            return FoundRow{list, position};
    }
    return std::nullopt;
}
