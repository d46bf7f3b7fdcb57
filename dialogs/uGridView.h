#pragma once

#include <QTableView>

// A read-only data grid: whole-row single selection, no sorting or moving of columns,
// columns sharing the width, rows coloured by the row colouring rule.
class TGridView : public QTableView {
    Q_OBJECT
public:
    explicit TGridView(QWidget *parent = nullptr);

    // Hides the selection while the grid has no focus.
    void setHideSelectionWhenInactive(bool hide);
    // The ID of the current row, or an empty text when there is none.
    QString currentItemId() const;

signals:
    // A double-click on a cell, or Enter on the current row; that row is the current row.
    void cellDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
