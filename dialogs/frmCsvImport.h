#pragma once

#include "data/uItemCsv.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTableView;
class TCsvImportModel;
class TconDm;

// The preview of items read from a CSV file or pasted from a spreadsheet: every row as it
// will be added, each faulty line with its reason and each row like an item already there
// flagged. For a file, the separator and the encoding it was read with can be chosen, and it
// is read again. Import adds all rows in one transaction, as one step of the history, and
// only when no line is faulty; Cancel writes nothing.
class TCsvImportFrm : public QDialog {
    Q_OBJECT
public:
    TCsvImportFrm(TconDm &dm, ItemImport import, QWidget *parent = nullptr);

    void btnImportClick();
    // Reads the file again with what the two choices name.
    void cmbChoiceChange();
    const ItemImport &import() const { return m_import; }

    // "From the file", then each separator or encoding; for a file only.
    QComboBox *cmbSeparator;
    QComboBox *cmbEncoding;
    QTableView *tvRows;
    QLabel *lblSummary;
    QDialogButtonBox *buttons;

private:
    void showImport();
    // Hides the particulars no row has; each other column as wide as its heading on two lines
    // and its cells need, the check, the descriptions and the particulars within a bound.
    void fitColumns();

    TconDm &m_dm;
    ItemImport m_import;
    TCsvImportModel *m_rows;
    QPushButton *m_importButton;
};
