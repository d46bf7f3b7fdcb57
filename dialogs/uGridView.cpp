/*
 * Sets up a table that selects one whole row at a time and reports a double-click or Enter through
 * the same signal, and measures column headings broken over two lines. The current row links the
 * methods: the mouse and key handlers make sure there is one before they emit, so a receiver can
 * ask currentItemKey() which item is meant.
 */
#include "dialogs/uGridView.h"

#include "dialogs/uShadeDelegate.h"

#include "data/uPropertyQuery.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionHeader>

#include <algorithm>

int TwoLineHeadingWidth(const QHeaderView *header, const QString &caption)
{
    const QStringList words = caption.split(u' ', Qt::SkipEmptyParts);
    const QFontMetrics metrics = header->fontMetrics();
    // The break that makes the longer of the two lines shortest.
    QString line;
    int widest = -1;
    // With words 30, 50 and 40 wide and a space of 5, the splits give longer lines of 95, 85 and
    // 130, so 85 wins. The last split leaves the second line empty, which covers a single word. An
    // empty caption skips the loop and gets the margins alone.
    for (qsizetype split = 1; split <= words.size(); ++split) {
        const QString first = words.mid(0, split).join(u' '), second = words.mid(split).join(u' ');
        const QString longer = metrics.horizontalAdvance(first) >= metrics.horizontalAdvance(second) ? first : second;
        if (widest < 0 || metrics.horizontalAdvance(longer) < widest) {
            widest = metrics.horizontalAdvance(longer);
            line = longer;
        }
    }
    QStyleOptionHeader option;
    option.initFrom(header);
    option.text = line;
    // And the grid line between two sections.
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width() + 2;
}

TGridView::TGridView(QWidget *parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setWordWrap(false);
    setItemDelegate(new TShadeDelegate(this));
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void TGridView::setHideSelectionWhenInactive(bool hide)
{
    setProperty(TShadeDelegate::HideInactiveSelection, hide);
    // Setting the property does not itself redraw the rows.
    viewport()->update();
}

qint64 TGridView::currentItemKey() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.data(TPropertyQuery::RowIdRole).toLongLong() : -1;
}

void TGridView::keepRow(int row)
{
    // `row` is the number the removed row had. With 5 rows left, row 2 stays 2, while row 5
    // becomes 4, the last. An empty table is left without a current row.
    if (model() && model()->rowCount() > 0)
        setCurrentIndex(model()->index(std::min(row, model()->rowCount() - 1), TPropertyQuery::colDescription));
}

void TGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // A double-click beside or below the rows emits nothing.
    if (!index.isValid())
        return;
    // Must come before the signal, whose receivers read the current row.
    setCurrentIndex(index);
    emit cellDoubleClicked();
}

void TGridView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        // The base class is not called, so the key stays accepted and does not go on to a dialog's
        // default button.
        emit cellDoubleClicked();
        return;
    }
    QTableView::keyPressEvent(event);
}
