#pragma once

#include "data/uItemDetails.h"
#include "data/uProperty.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TconDm;

// Enters a new property item or changes an existing one. Only OK writes the item.
class TpropertyFrm : public QDialog {
    Q_OBJECT
public:
    // A new item, with a fresh identifier.
    TpropertyFrm(TconDm &dm, QWidget *parent = nullptr);
    // The existing item with rowid `curProp`; throws DolmiraError when the calculation no
    // longer has it.
    TpropertyFrm(TconDm &dm, ItemKey curProp, QWidget *parent = nullptr);

    void ApplyInterfaceTexts();
    // Validates the edits and stores the item; on a bad valuation shows why, focuses that
    // edit and returns false. A negative valuation is stored only when the user confirms it.
    bool btnOkClick();
    const PropertyItem &item() const { return m_item; }

    QLabel *lblName, *lblPriceing, *lblPriceByFirstPart, *lblPriceBySecondPart, *lblPriceByExpert;
    QLabel *lblDistribution, *lblToByFirstPart, *lblToBySecondPart;
    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4;
    QComboBox *cxDBImageComboBox1, *cxDBImageComboBox2;
    QPushButton *btnOk, *btnCancel;
    // The item's kind and particulars, after the controls above.
    QLabel *lblKind, *lblIdentifier, *lblAcquired, *lblTitleDocument, *lblCreditor, *lblNotes, *lblOwnBecause;
    QComboBox *cxKind;
    QLineEdit *edIdentifier, *edAcquired, *edTitleDocument, *edCreditor, *edNotes, *edOwnBecause;
    const ItemDetails &details() const { return m_details; }

private:
    // Sizes the dialog to its texts in the interface language.
    void fitSize();
    void build();
    void showItem();

    TconDm &m_dm;
    PropertyItem m_item;
    ItemDetails m_details;
    // The wish choices shown at first: a wish is written only when the user changed it, so a
    // code made elsewhere (not NULL, 1 or 2) stays as it is.
    int m_wishShown[2] = {0, 0};
    // The valuation texts shown at first: likewise, a valuation is written only when its text
    // changed, so a value that is no amount stays in the file until the user types another.
    QString m_valuationShown[3];
    bool m_isNew;
};

// The three fixed wish choices: "не распределено" (NULL), "супругу" (1), "супруге" (2).
void FillWishChoices(QComboBox *box);
// The four kinds of an item, each with its ItemKind as data.
void FillKindChoices(QComboBox *box);
// Selects the choice of `code`; a code other than NULL, 1 or 2 is shown as it is, as a fourth
// choice.
void SelectWish(QComboBox *box, const std::optional<int> &code);
std::optional<int> SelectedWish(const QComboBox *box);
