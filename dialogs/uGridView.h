#pragma once

#include <QTableView>

class QHeaderView;

// The narrowest width of a column in which `caption` reads whole on two lines at the most,
// broken between words, with the header's margins: the width of its longest word, or more
// where three lines would otherwise be needed.
int TwoLineHeadingWidth(const QHeaderView *header, const QString &caption);

// A read-only data grid: whole-row single selection, no sorting or moving of columns,
// columns sharing the width, rows coloured by the row colouring rule.
class TGridView : public QTableView {
    Q_OBJECT
public:
    explicit TGridView(QWidget *parent = nullptr);

    // Hides the selection while the grid has no focus.
    void setHideSelectionWhenInactive(bool hide);
    // The rowid of the current row, or -1 when there is none.
    qint64 currentItemKey() const;
    // After the current row left: the row that took its place (or the last) becomes current.
    void keepRow(int row);

signals:
    // A double-click on a cell, or Enter on the current row; that row is the current row.
    void cellDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
