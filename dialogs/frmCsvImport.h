#pragma once

#include "data/uItemCsv.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QTableWidget;
class TconDm;

// The preview of items read from a CSV file or pasted from a spreadsheet: every row as it
// will be added, each faulty line with its reason and each row like an item already there
// flagged. Import adds all rows in one transaction, as one step of the history, and only when
// no line is faulty; Cancel writes nothing.
class TCsvImportFrm : public QDialog {
    Q_OBJECT
public:
    TCsvImportFrm(TconDm &dm, ItemImport import, QWidget *parent = nullptr);

    void btnImportClick();

    QTableWidget *tvRows;
    QLabel *lblSummary;
    QDialogButtonBox *buttons;

private:
    TconDm &m_dm;
    ItemImport m_import;
};
