#pragma once

#include "data/uItemCsv.h"
#include "data/uItemDetails.h"
#include "data/uProperty.h"
#include "documents/uDocumentOutput.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class QToolBar;
class QToolButton;
class TconDm;
class TDivisionQuery;
class TFindBar;
class TGridView;
class TPropertyQuery;

// The parties and the whole list of property items. Items are stored as they change; the
// parties only when the dialog is closed with OK.
class TpropertyListFrm : public QDialog {
    Q_OBJECT
public:
    explicit TpropertyListFrm(TconDm &dm, QWidget *parent = nullptr);
    ~TpropertyListFrm() override;

    void ApplyInterfaceTexts();
    void miPropertyAddClick();
    void miPropertyEditClick();
    void miPropertyDeleteClick();
    void btnOkClick();
    // Copies the grid into a new Word document as one ruled table.
    void tbExportToWordClick();
    // The items as CSV, for spreadsheets; the separator by the CsvSeparator setting.
    void tbExportCsvClick();
    // Items from a CSV file, or pasted from a spreadsheet (Ctrl+V), through the import preview.
    void tbImportCsvClick();
    void pasteItems();

    // The indexes of the view's columns that are not hidden, in ascending order.
    static QList<qint32> GetVisibleColumns(const QTableView &view);

    QLabel *lblFirstPart, *lblSecondPart, *lblFirstAddress, *lblSecondAddress;
    QLineEdit *DBFirstPart, *DBFirstAddress, *DBSecondPart, *DBSecondAddress;
    QToolBar *ToolBar1;
    QAction *tbPropertyAdd, *tbPropertyEdit, *tbPropertyDelete, *tbExportToWord, *tbExportCsv, *tbImportCsv;
    QAction *aPaste;
    QAction *aFind;   // Ctrl+F: the find bar over the list
    TFindBar *findBar;
    QToolButton *tbCsv; // opens the CSV commands
    QAction *miPropertyAdd, *miPropertyEdit, *miPropertyDelete;
    TGridView *tvProperty;
    QPushButton *btnOk, *btnCancel;
    // Each spouse's own property, apart from the list: it takes no part in the division.
    QLabel *lblOwnProperty;
    QListWidget *lwOwnProperty;
    QPushButton *btnOwnToJoint; // the chosen own item back to joint property, as one step
    // Reads the own property again into its list.
    void refreshOwnProperty();
    TPropertyQuery *qProperty;
    TDivisionQuery *qDivision;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void editItem(ItemKey item);
    // Shows the identifier's column where the list has room for it beside the description.
    void fitColumns();
    QList<int> m_hiddenForRoom;
    void importItems(const ItemImport &import);

    TconDm &m_dm;
};

// A line of the own property list: "Дача — личное имущество супруги: получена по наследству".
QString OwnItemLine(const OwnItem &own);

// A grid's visible columns as it shows them: captions and each record's display texts.
DocumentTable GridTable(const QTableView &view);
