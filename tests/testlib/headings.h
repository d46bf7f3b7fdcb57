#pragma once

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStringList>
#include <QStyle>

namespace testlib {

// The visible headings of `header` that do not read whole: a word wider than its section
// (less the header's margins), or a heading that wraps to more lines than the header holds.
// Each as "heading: what".
inline QStringList headingsCut(const QHeaderView *header)
{
    QStringList cut;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetrics metrics = header->fontMetrics();
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const QString heading = header->model()->headerData(section, header->orientation()).toString();
        const int room = header->sectionSize(section) - 2 * margin;
        for (const QString &word : heading.split(' ', Qt::SkipEmptyParts))
            if (metrics.horizontalAdvance(word) > room)
                cut << QStringLiteral("%1: «%2» in %3 px").arg(heading, word).arg(room);
        const int height = metrics.boundingRect(QRect(0, 0, room, 1000), Qt::TextWordWrap, heading).height();
        if (height > header->height() - 2 * margin + 1)
            cut << QStringLiteral("%1: %2 px high in %3").arg(heading).arg(height).arg(header->height());
    }
    return cut;
}

} // namespace testlib
