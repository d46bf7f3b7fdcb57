/*
 * Edits one item, new or already stored, in a dialog. Both constructors run the same steps:
 * build() makes the widgets, ApplyInterfaceTexts() gives them their texts, fitSize() measures the
 * result, and showItem() fills the fields from m_item and m_details. showItem() also remembers
 * what it displayed in m_valuationShown and m_wishShown, and btnOkClick() compares the controls
 * with these to decide which fields of the item to write. A debt's valuations change sign on the
 * way: they are shown as sums owed and stored as negative values. The free functions fill and read
 * the choice boxes, with the code kept as each entry's data.
 */
#include "dialogs/frmProperty.h"
#include "dialogs/uAccelerators.h"

#include "dialogs/uCommand.h"
#include "dialogs/uIcons.h"
#include "dialogs/uPrompts.h"
#include "dialogs/uTextLimit.h"

#include "config/uConfig.h"
#include "config/uErrors.h"
#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uDivisionQuery.h"
#include "data/uPropertyQuery.h"

#include <QComboBox>
#include <cmath>
#include <QDate>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QFrame *bevel(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// An unset valuation becomes an empty text, which keeps it apart from a valuation of 0.
QString valuationText(const std::optional<double> &value)
{
    return value ? PlainNumberText(*value) : QString();
}

} // namespace

// The first entry gets no data on purpose: SelectedWish() turns that into no wish, and
// SelectWish() counts on it being at index 0.
void FillWishChoices(QComboBox *box)
{
    box->addItem(Text("sWishNone"));
    box->addItem(ColorIcon(iconFirstPart), Text("sWishFirstPart"), int(Wish::ToFirstPart));
    box->addItem(ColorIcon(iconSecondPart), Text("sWishSecondPart"), int(Wish::ToSecondPart));
}

// Expects a box already filled by FillWishChoices(). A code that matches no entry is added under
// its bare number: a stored 7 that is neither wish makes findData() return -1, so "7" is appended
// at index 3 and selected, and SelectedWish() gives 7 back. Without this, saving could replace the
// code with another. The index is negative only when a code was given, so reading *code is valid
// there.
void SelectWish(QComboBox *box, const std::optional<int> &code)
{
    int index = code ? box->findData(*code) : 0;
    if (index < 0) {
        box->addItem(QString::number(*code), *code);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

// Every entry carries its kind as data, with no entry for "none". Kinds are looked up by that
// data, so the order here matters only for the first entry, to which showItem() falls back.
void FillKindChoices(QComboBox *box)
{
    box->addItem(Text(KindTextName(ItemKind::Joint)), int(ItemKind::Joint));
    box->addItem(Text(KindTextName(ItemKind::Debt)), int(ItemKind::Debt));
    box->addItem(ColorIcon(iconFirstPart), Text(KindTextName(ItemKind::FirstPartOwn)), int(ItemKind::FirstPartOwn));
    box->addItem(ColorIcon(iconSecondPart), Text(KindTextName(ItemKind::SecondPartOwn)), int(ItemKind::SecondPartOwn));
}

// The inverse of SelectWish(): an entry without data, or no selection at all, gives no value.
std::optional<int> SelectedWish(const QComboBox *box)
{
    const QVariant code = box->currentData();
    return code.isValid() ? std::optional<int>(code.toInt()) : std::nullopt;
}

// The texts are set before fitSize(), which measures captions and placeholders.
TpropertyFrm::TpropertyFrm(TconDm &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_isNew(true)
{
    build();
    setWindowTitle(GetInterfaceText(QStringLiteral("sBtnAdd")));
    ApplyInterfaceTexts();
    fitSize();
    // The key is made once here and not on OK, so a second attempt after a refused or failed one
    // uses the same key.
    m_item.ID = GenerateID();
    showItem();
}

// Throws when the item can no longer be read, so callers must be ready for the constructor itself
// to fail. The QDialog base is complete by then and is destroyed together with the child widgets.
TpropertyFrm::TpropertyFrm(TconDm &dm, ItemKey curProp, QWidget *parent) : QDialog(parent), m_dm(dm), m_isNew(false)
{
    build();
    setWindowTitle(GetInterfaceText(QStringLiteral("sBtnEdit")));
    ApplyInterfaceTexts();
    fitSize();
    const std::optional<PropertyItem> item = dm.readProperty(curProp);
    if (!item)
        throw DolmiraError(Text("sMsgItemGone"));
    m_item = *item;
    m_details = dm.readItemDetails(m_item.ID);
    showItem();
}

// Makes and lays out the widgets without any item data. The captions written out here last only
// until ApplyInterfaceTexts() replaces them.
void TpropertyFrm::build()
{
    // Naming the flags one by one leaves out the minimize and maximize buttons, in keeping with
    // the fixed height that fitSize() sets.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    lblName = new QLabel(QStringLiteral("Наименование:"), this);
    DBEdit1 = new QLineEdit(this);
    LimitTyping(DBEdit1, int(DescriptionLimit));
    lblPriceing = new QLabel(QStringLiteral("Стоимость, в которую оценили супруг и супруга это имущество"), this);
    lblPriceing->setWordWrap(true);
    lblPriceByFirstPart = new QLabel(QStringLiteral("Супруг:"), this);
    lblPriceBySecondPart = new QLabel(QStringLiteral("Супруга:"), this);
    lblPriceByExpert = new QLabel(QStringLiteral("Согласованная стоимость супругами:"), this);
    lblPriceByExpert->setWordWrap(true);
    DBEdit2 = new QLineEdit(this);
    DBEdit3 = new QLineEdit(this);
    DBEdit4 = new QLineEdit(this);
    for (QLineEdit *edit : {DBEdit2, DBEdit3, DBEdit4})
        edit->setAlignment(Qt::AlignRight);
    lblDistribution = new QLabel(QStringLiteral("Этот предмет желает оставить себе или передать другому супругу:"), this);
    lblDistribution->setWordWrap(true);
    lblToByFirstPart = new QLabel(QStringLiteral("Супруг хочет передать:"), this);
    lblToBySecondPart = new QLabel(QStringLiteral("Супруга хочет передать:"), this);
    cxDBImageComboBox1 = new QComboBox(this);
    cxDBImageComboBox2 = new QComboBox(this);
    FillWishChoices(cxDBImageComboBox1);
    FillWishChoices(cxDBImageComboBox2);
    lblKind = new QLabel(this);
    cxKind = new QComboBox(this);
    // As wide as its longest item in every language: its size follows each change of the texts.
    cxKind->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FillKindChoices(cxKind);
    lblIdentifier = new QLabel(this);
    lblAcquired = new QLabel(this);
    lblTitleDocument = new QLabel(this);
    lblCreditor = new QLabel(this);
    lblNotes = new QLabel(this);
    lblOwnBecause = new QLabel(this);
    edIdentifier = new QLineEdit(this);
    edAcquired = new QLineEdit(this);
    edTitleDocument = new QLineEdit(this);
    edCreditor = new QLineEdit(this);
    edNotes = new QLineEdit(this);
    edOwnBecause = new QLineEdit(this);
    btnOk = new QPushButton(OkButtonText(), this);
    // Enter in one of the text fields presses this button.
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    layout->addWidget(lblName);
    layout->addWidget(DBEdit1);
    layout->addWidget(bevel(this));
    layout->addWidget(lblPriceing);
    auto *prices = new QFormLayout;
    // The default growth policy depends on the platform's style; set explicitly, the fields take
    // up added width everywhere.
    prices->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    prices->addRow(lblPriceByFirstPart, DBEdit2);
    prices->addRow(lblPriceBySecondPart, DBEdit3);
    prices->addRow(lblPriceByExpert, DBEdit4);
    layout->addLayout(prices);
    layout->addWidget(bevel(this));
    layout->addWidget(lblDistribution);
    auto *wishes = new QFormLayout;
    wishes->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    wishes->addRow(lblToByFirstPart, cxDBImageComboBox1);
    wishes->addRow(lblToBySecondPart, cxDBImageComboBox2);
    layout->addLayout(wishes);
    layout->addWidget(bevel(this));
    auto *particulars = new QFormLayout;
    particulars->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    particulars->addRow(lblKind, cxKind);
    particulars->addRow(lblIdentifier, edIdentifier);
    particulars->addRow(lblAcquired, edAcquired);
    particulars->addRow(lblTitleDocument, edTitleDocument);
    particulars->addRow(lblCreditor, edCreditor);
    particulars->addRow(lblNotes, edNotes);
    particulars->addRow(lblOwnBecause, edOwnBecause);
    layout->addLayout(particulars);
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // Each call puts its second widget right after its first, so the chain has to run in order. A
    // field added in the middle needs the pairs on both sides of it changed.
    setTabOrder(DBEdit1, DBEdit2);
    setTabOrder(DBEdit2, DBEdit3);
    setTabOrder(DBEdit3, DBEdit4);
    setTabOrder(DBEdit4, cxDBImageComboBox1);
    setTabOrder(cxDBImageComboBox1, cxDBImageComboBox2);
    setTabOrder(cxDBImageComboBox2, cxKind);
    setTabOrder(cxKind, edIdentifier);
    setTabOrder(edIdentifier, edAcquired);
    setTabOrder(edAcquired, edTitleDocument);
    setTabOrder(edTitleDocument, edCreditor);
    setTabOrder(edCreditor, edNotes);
    setTabOrder(edNotes, edOwnBecause);
    setTabOrder(edOwnBecause, btnOk);
    setTabOrder(btnOk, btnCancel);


    // The dialog closes only when btnOkClick() returns true; a refused entry leaves it open with
    // everything typed still in place.
    connect(btnOk, &QPushButton::clicked, this, Guarded(this, [this] {
                if (btnOkClick())
                    accept();
            }));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TpropertyFrm::fitSize()
{
    // Fixed height, free width from 239 pixels. It opens wide enough for the captions of the
    // language with their fields beside them, the kind's longest item whole.
    // The short hints of the particulars read whole in their fields, within the screen.
    int hints = 0;
    // Finds how much wider than its size hint a field must be to show its placeholder. With a size
    // hint of 140 and an "x" of 7 pixels, the frame is 140 - 119 = 21; a placeholder of 250 pixels
    // then needs 250 + 21 - 140 = 131 more. The result stays 0 when both placeholders fit already.
    for (const QLineEdit *edit : {edIdentifier, edAcquired}) {
        // What a field adds to its text: its size hint is for 17 characters "x".
        const int frame = edit->sizeHint().width() - edit->fontMetrics().horizontalAdvance(u'x') * 17;
        hints = std::max(hints, edit->fontMetrics().horizontalAdvance(edit->placeholderText()) + frame -
                                    edit->sizeHint().width());
    }
    // The addition is at least 160, so the 131 of that example changes nothing while 200 would
    // count in full. The screen's width is applied afterwards and wins over the minimum of 405.
    int wide = std::max(405, sizeHint().width() + std::max(160, hints));
    if (const QScreen *shown = screen())
        wide = std::min(wide, shown->availableGeometry().width());
    // 272 is only a starting height. When the layout asks for more, say 430, the maximum and the
    // minimum below both become 430, which fixes the height there and makes the window grow to it;
    // the width keeps its own minimum of 239.
    resize(wide, 272);
    setMinimumSize(239, 272);
    setMaximumHeight(std::max(272, sizeHint().height()));
    setMinimumHeight(std::max(272, sizeHint().height()));
}

// Replaces texts only and leaves typed values and selections alone.
void TpropertyFrm::ApplyInterfaceTexts()
{
    lblName->setText(GetInterfaceText(QStringLiteral("sLblName")));
    lblPriceing->setText(GetInterfaceText(QStringLiteral("sLblPriceing")));
    lblPriceByFirstPart->setText(GetInterfaceText(QStringLiteral("sLblPriceByFirstPart")));
    lblPriceBySecondPart->setText(GetInterfaceText(QStringLiteral("sLblPriceBySecondPart")));
    lblPriceByExpert->setText(GetInterfaceText(QStringLiteral("sLblPriceByExpert")));
    lblDistribution->setText(GetInterfaceText(QStringLiteral("sLblDistribution")));
    lblToByFirstPart->setText(GetInterfaceText(QStringLiteral("sLblToByFirstPart")));
    lblToBySecondPart->setText(GetInterfaceText(QStringLiteral("sLblToBySecondPart")));
    btnCancel->setText(GetInterfaceText(QStringLiteral("sBtnCancel")));
    // A label's mnemonic moves the focus to its buddy, so each caption has to be tied to its own
    // field.
    lblName->setBuddy(DBEdit1);
    lblPriceByFirstPart->setBuddy(DBEdit2);
    lblPriceBySecondPart->setBuddy(DBEdit3);
    lblPriceByExpert->setBuddy(DBEdit4);
    lblToByFirstPart->setBuddy(cxDBImageComboBox1);
    lblToBySecondPart->setBuddy(cxDBImageComboBox2);
    const std::pair<QLabel *, QWidget *> particulars[] = {
        {lblKind, cxKind},           {lblIdentifier, edIdentifier}, {lblAcquired, edAcquired},
        {lblTitleDocument, edTitleDocument}, {lblCreditor, edCreditor}, {lblNotes, edNotes},
        {lblOwnBecause, edOwnBecause}};
    // Runs parallel to the array above: names[i] is the caption of particulars[i]. The loop takes
    // its length from particulars alone, so an entry added to one must be added at the same place
    // in the other.
    const char *names[] = {"sLblKind", "sLblItemIdentifier", "sLblAcquired", "sLblTitleDocument",
                           "sLblCreditor", "sLblNotes", "sLblOwnBecause"};
    for (size_t i = 0; i < std::size(particulars); ++i) {
        particulars[i].first->setText(Text(names[i]));
        particulars[i].first->setBuddy(particulars[i].second);
    }
    // A short hint in the field, the whole one in its tooltip.
    edIdentifier->setPlaceholderText(Text("sHintItemIdentifierShort"));
    edIdentifier->setToolTip(Text("sHintItemIdentifier"));
    edAcquired->setPlaceholderText(Text("sHintAcquiredShort"));
    edAcquired->setToolTip(Text("sHintAcquired"));
    // The text is found from the entry's data, not from its position, and only the text changes,
    // so the chosen kind stays chosen.
    for (int i = 0; i < cxKind->count(); ++i)
        cxKind->setItemText(i, Text(KindTextName(ItemKind(cxKind->itemData(i).toInt()))));
    // Comes last, when the captions have their final texts and buddies.
    Accelerators::Assign(this);
}

// Fills the controls from m_item and m_details and records the starting state against which
// btnOkClick() looks for changes.
void TpropertyFrm::showItem()
{
    ShowStoredText(DBEdit1, m_item.Description);
    // The order fixes the meaning of the indices in m_valuationShown and must match the table in
    // btnOkClick().
    const std::pair<QLineEdit *, PropertyFields> valuations[] = {
        {DBEdit2, fieldPriceByFirstPart}, {DBEdit3, fieldPriceBySecondPart}, {DBEdit4, fieldPriceByExpert}};
    // A debt's valuations are shown as the sums owed.
    ShowStoredText(DBEdit2, valuationText(ShownValuation(m_details.Kind, m_item.PriceByFirstPart)));
    ShowStoredText(DBEdit3, valuationText(ShownValuation(m_details.Kind, m_item.PriceBySecondPart)));
    ShowStoredText(DBEdit4, valuationText(ShownValuation(m_details.Kind, m_item.PriceByExpert)));
    for (int i = 0; i < 3; ++i) {
        const auto [edit, field] = valuations[i];
        // What the file holds is no amount: the edit stays empty and says so until typed in.
        const bool invalid = m_item.invalid & field;
        edit->setPlaceholderText(invalid ? Text("sInvalidValue") : QString());
        edit->setToolTip(invalid ? Text("sInvalidValueHint") : QString());
        // Taken back from the edit and not from the value, so an untouched field compares equal
        // however its text was formed. That keeps a stored number from being replaced by its
        // displayed form.
        m_valuationShown[i] = edit->text();
    }
    SelectWish(cxDBImageComboBox1, m_item.ToByFirstPart);
    SelectWish(cxDBImageComboBox2, m_item.ToBySecondPart);
    // Read after SelectWish(), which may have appended an entry and selected it.
    m_wishShown[0] = cxDBImageComboBox1->currentIndex();
    m_wishShown[1] = cxDBImageComboBox2->currentIndex();
    // A kind missing from the box gives -1 and is shown as the first entry, the joint one.
    cxKind->setCurrentIndex(std::max(0, cxKind->findData(int(m_details.Kind))));
    ShowStoredText(edIdentifier, m_details.Identifier);
    ShowStoredText(edAcquired, ItemDateText(m_details.Acquired));
    ShowStoredText(edTitleDocument, m_details.TitleDocument);
    ShowStoredText(edCreditor, m_details.Creditor);
    ShowStoredText(edNotes, m_details.Notes);
    ShowStoredText(edOwnBecause, m_details.OwnBecause);
}

// Checks the fields and writes the item; false means a field was refused, has the focus and
// nothing was written. It works on copies and replaces m_item and m_details only after the
// database call, so a refusal or an exception leaves them as the base for the next attempt.
bool TpropertyFrm::btnOkClick()
{
    PropertyItem item = m_item;
    // Nothing typed is stored as NULL.
    item.Description = DBEdit1->text().isEmpty() ? QString() : DBEdit1->text();
    // Ties each edit to the member it fills and to the flag that marks this member as invalid or
    // as changed.
    const struct {
        QLineEdit *edit;
        std::optional<double> PropertyItem::*value;
        PropertyFields field;
    } valuations[] = {
        {DBEdit2, &PropertyItem::PriceByFirstPart, fieldPriceByFirstPart},
        {DBEdit3, &PropertyItem::PriceBySecondPart, fieldPriceBySecondPart},
        {DBEdit4, &PropertyItem::PriceByExpert, fieldPriceByExpert},
    };
    // Selecting the whole text lets the next key typed replace the refused entry.
    const auto refuse = [this](QLineEdit *edit) {
        edit->setFocus();
        edit->selectAll();
        return false;
    };
    // Starts from blank details and not from m_details, so every particular has to be read from
    // its control here; one left out would go to the database module with its default value.
    ItemDetails details;
    details.Kind = ItemKind(cxKind->currentData().toInt());
    details.Identifier = edIdentifier->text().trimmed();
    // No value means a text that cannot be read as a date. This is settled before any write, like
    // the other refusals.
    const std::optional<QString> acquired = ParseItemDate(edAcquired->text());
    if (!acquired) {
        prompts().error(this, Text("sMsgBadDate").arg(edAcquired->text().trimmed()));
        return refuse(edAcquired);
    }
    details.Acquired = *acquired;
    details.TitleDocument = edTitleDocument->text().trimmed();
    details.Creditor = edCreditor->text().trimmed();
    details.Notes = edNotes->text().trimmed();
    details.OwnBecause = edOwnBecause->text().trimmed();
    // A debt's valuations are typed as the sums owed and stored taken away (negative); a change
    // to or from a debt writes every valuation again with its new sign.
    const bool debt = details.Kind == ItemKind::Debt;
    // True only when the item becomes a debt or stops being one; a change among the other kinds
    // keeps the signs.
    const bool signChanged = debt != (m_details.Kind == ItemKind::Debt);
    // The description is written on every update; the other fields join only when they changed.
    PropertyFields fields = fieldDescription;
    for (int i = 0; i < 3; ++i) {
        const auto &[edit, value, field] = valuations[i];
        // An unchanged text is skipped, so the stored number is not parsed again from its display.
        // A change of sign overrides that: a joint item with 500 made into a debt still shows
        // "500", yet must be stored as -500. Valuations flagged invalid are exempt, because their
        // edit is empty and going on would overwrite what the file holds with no value.
        if (edit->text() == m_valuationShown[i] && !(signChanged && !(item.invalid & field)))
            continue;
        QString problem;
        item.*value = ParseValuation(edit->text(), &problem);
        if (!problem.isEmpty()) {
            prompts().error(this, problem);
            return refuse(edit);
        }
        // A debt typed as 500 or as -500 is stored as -500 either way, and an empty sum stays
        // unset. For the other kinds an unset price counts as 0 here, so it raises no question.
        if (debt) {
            if (item.*value)
                item.*value = -std::abs(*(item.*value));
        } else if ((item.*value).value_or(0) < 0 &&
                   // A price below zero is most often a slip of the key; a debt is its own kind.
                   !prompts().confirm(this, Text("sMsgNegativeValue").arg(edit->text().trimmed()))) {
            return refuse(edit);
        }
        // The entry has been parsed and accepted, so it no longer counts as invalid and its field
        // joins those to write.
        item.invalid &= ~field;
        fields |= field;
    }
    item.ToByFirstPart = SelectedWish(cxDBImageComboBox1);
    item.ToBySecondPart = SelectedWish(cxDBImageComboBox2);
    // An item as an older copy of the program writes it keeps no particulars, and is written
    // as before.
    const bool plain = details.isPlain() && m_details.isPlain();
    // Both the old and the new details have to be plain for the short form. If a creditor was
    // stored and has just been cleared, the new details alone look plain, but the update must
    // still carry them so that the old entry goes away.
    if (m_isNew) {
        if (plain)
            m_dm.insertProperty(item);
        else
            m_dm.insertProperty(item, details);
    } else {
        // Indices are compared, not codes; an entry appended for an unknown code keeps its index,
        // so leaving it selected counts as no change.
        if (cxDBImageComboBox1->currentIndex() != m_wishShown[0])
            fields |= fieldToByFirstPart;
        if (cxDBImageComboBox2->currentIndex() != m_wishShown[1])
            fields |= fieldToBySecondPart;
        if (plain)
            m_dm.updateProperty(item, fields);
        else
            m_dm.updateItem(item, fields, details);
    }
    // Reached only when the database call has returned without an exception.
    m_item = item;
    m_details = details;
    return true;
}
