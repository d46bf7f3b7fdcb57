/*
 * Edits the details of a case kept beside the division: court, both parties, marriage,
 * representative, shares and claim value, with the figures that follow from them. The build
 * functions create the controls and register them in two tables: m_labels for captions, filled by
 * ApplyInterfaceTexts(), and m_fields for controls that carry a stored key. showDetails() goes
 * through m_fields to fill the controls and details() to read them back. The constructor keeps a
 * first reading in m_shown, and OK writes the differences from it. Edits to the shares, the claim
 * value or its basis go to updateFigures(), which recomputes the figures shown.
 */
#include "dialogs/frmCaseDetails.h"
#include "dialogs/uAccelerators.h"

#include "dialogs/uCommand.h"
#include "dialogs/uPrompts.h"
#include "dialogs/uTextLimit.h"

#include "config/uConfig.h"
#include "config/uErrors.h"
#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uBoard.h"
#include "data/uCaseDetails.h"
#include "documents/uClaimCase.h"
#include "documents/uPadeg.h"
#include "documents/uStateDuty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString text(const char *name) { return GetInterfaceText(QLatin1String(name)); }

// The earliest date the editors offer stands for "not set".
const QDate Unset(1900, 1, 1);

// Starts hidden, so that an empty note takes no row; whoever sets its text also makes it visible.
QLabel *noteLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    label->setVisible(false);
    return label;
}

} // namespace

// A tick box and a date editor that act as one optional date: without the tick the editor is
// disabled and rests on the unset date.
TDateField::TDateField(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    set = new QCheckBox(this);
    date = new QDateEdit(this);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // The unset date has to be the minimum, because Qt shows the special value text (see
    // setUnsetText) at the minimum and nowhere else.
    date->setMinimumDate(Unset);
    date->setMaximumDate(QDate(2999, 12, 31));
    date->setDate(Unset);
    date->setEnabled(false);
    layout->addWidget(set);
    layout->addWidget(date, 1);
    // The toggled signal also comes when setIsoDate() changes the tick, while clicked is not
    // emitted by setChecked(), so loading a stored date does not move the focus. Ticking an unset
    // field offers today's date; unticking forgets the date that was there.
    connect(set, &QCheckBox::toggled, this, [this](bool on) {
        date->setEnabled(on);
        if (on && date->date() == Unset)
            date->setDate(QDate::currentDate());
        else if (!on)
            date->setDate(Unset);
    });
    // Ticked by the user: the date is what is typed next.
    connect(set, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            date->setFocus();
    });
}

QString TDateField::isoDate() const
{
    // A ticked field still standing on the unset date counts as no date. Otherwise 5 March 2020 is
    // returned as 2020-03-05.
    return set->isChecked() && date->date() != Unset ? date->date().toString(Qt::ISODate) : QString();
}

// A text that is no ISO date, such as 05.03.2020, and a date not later than 1 January 1900 are
// both shown as not set, so isoDate() then returns nothing for them.
void TDateField::setIsoDate(const QString &iso)
{
    const QDate value = QDate::fromString(iso.trimmed(), Qt::ISODate);
    // The tick goes first: it makes the toggled handler put today's date into an unset editor, and
    // the line after it replaces that with the stored one. In the opposite order, unticking would
    // still work, but the steps would depend on what the editor held before.
    set->setChecked(value.isValid() && value > Unset);
    date->setDate(value.isValid() && value > Unset ? value : Unset);
}

void TDateField::setReadOnly(bool readOnly)
{
    set->setEnabled(!readOnly);
    date->setReadOnly(readOnly);
}

void TDateField::setUnsetText(const QString &text) { date->setSpecialValueText(text); }

// The order of the steps matters: controls are built, then captioned, then filled from the file,
// then read back into m_shown, and the signals that recompute the figures are connected last. The
// dialog keeps references to the data module and the board, so both must outlive it.
TCaseDetailsFrm::TCaseDetailsFrm(TconDm &dm, const TBoard &board, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_board(board)
{
    auto *layout = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    // ApplyInterfaceTexts() sets the tab titles by position, 0 to 4, so a tab added or moved here
    // must be matched there.
    tabs->addTab(buildCourtTab(), QString());
    tabs->addTab(buildPartyTab(firstPart), QString());
    tabs->addTab(buildPartyTab(secondPart), QString());
    tabs->addTab(buildMarriageTab(), QString());
    tabs->addTab(buildRepresentativeTab(), QString());
    layout->addWidget(tabs, 1);
    layout->addWidget(buildFigures());
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // A write that fails is told, and the dialog stays open with what was typed.
    connect(buttons, &QDialogButtonBox::accepted, this, Guarded(this, [this] {
                if (btnOkClick())
                    accept();
            }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    ApplyInterfaceTexts();
    m_stored = m_dm.readCaseDetails();
    showDetails();
    // The comparison base is what the controls give back, not what the file holds. A date stored
    // as 05.03.2020 reads back as empty here and again on OK, so it does not count as a change and
    // stays in the file.
    m_shown = details();
    // Text and date fields become read-only rather than disabled, so that their content can still
    // be selected and copied. The tick boxes and the choice of basis have no such state and are
    // disabled.
    if (m_dm.readOnly()) {
        for (QLineEdit *edit : findChildren<QLineEdit *>())
            edit->setReadOnly(true);
        for (TDateField *field : findChildren<TDateField *>())
            field->setReadOnly(true);
        cbClaimValueBasis->setEnabled(false);
        // Replaces OK and Cancel. Close has the reject role, so it ends the dialog through the
        // rejected signal and btnOkClick() is not reached.
        buttons->setStandardButtons(QDialogButtonBox::Close);
        // The Close button did not exist when ApplyInterfaceTexts() assigned the accelerators.
        Accelerators::Assign(this);
    }
    // Connected after showDetails(), so that filling the fields does not recompute the figures for
    // each of them; the one call below does it for all.
    connect(edClaimValue, &QLineEdit::textChanged, this, &TCaseDetailsFrm::updateFigures);
    connect(edFirstPartShare, &QLineEdit::textChanged, this, &TCaseDetailsFrm::updateFigures);
    connect(edSecondPartShare, &QLineEdit::textChanged, this, &TCaseDetailsFrm::updateFigures);
    connect(cbClaimValueBasis, &QComboBox::currentIndexChanged, this, &TCaseDetailsFrm::updateFigures);
    updateFigures();
    edCourt->setFocus();
    // The larger of each dimension is taken: a size hint of 540 by 480 gives 620 by 480, and one
    // of 700 by 480 is kept.
    resize(sizeHint().expandedTo(QSize(620, 0)));
}

// The caption stays blank until ApplyInterfaceTexts() looks up its text by the name in `label`.
// With a `key` the field joins m_fields and is loaded and saved by the general loops; without one,
// the caller has to show and read it separately. The form must already be set on its widget, which
// becomes the caption's parent.
void TCaseDetailsFrm::addRow(QFormLayout *form, const QString &label, QWidget *field, const QString &key)
{
    auto *caption = new QLabel(form->parentWidget());
    caption->setBuddy(field);
    m_labels.insert(label, caption);
    form->addRow(caption, field);
    if (!key.isEmpty())
        m_fields.append({key, field});
}

QWidget *TCaseDetailsFrm::buildCourtTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    using namespace CaseDetail;
    const auto row = [this, form](const char *label, QWidget *field, Key key) { addRow(form, QLatin1String(label), field, key); };
    edCourt = new QLineEdit(page);
    row("sLblCourt", edCourt, Court);
    // Filled and shown by updateFigures(), as the hint depends on the claim value and the
    // currency.
    lblCourtHint = noteLabel(page);
    form->addRow(QString(), lblCourtHint);
    edCourtAddress = new QLineEdit(page);
    row("sLblCourtAddress", edCourtAddress, CourtAddress);
    return page;
}

// Builds the tab for either party and stores the controls in `party`.
QWidget *TCaseDetailsFrm::buildPartyTab(Party &party)
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    party.lblName = new QLabel(page);
    party.lblName->setTextFormat(Qt::PlainText);
    QFont bold = party.lblName->font();
    bold.setBold(true);
    party.lblName->setFont(bold);
    form->addRow(party.lblName);
    using namespace CaseDetail;
    // The party is told by its address, so the argument must be the member itself; a copy would be
    // taken for the second party.
    const bool first = &party == &firstPart;
    const Key partyKey = first ? FirstPart : SecondPart;
    // Both tabs show the same captions; each field is the party's own detail.
    const auto row = [this, form, first, partyKey](const char *label, QWidget *field, std::optional<Key> key) {
        // m_labels holds one caption for each name, so the suffix keeps the tabs apart: without it
        // the second tab's captions would replace the first's, which would stay blank.
        // ApplyInterfaceTexts() cuts it off again, and sLblPhone#2 is looked up as sLblPhone.
        addRow(form, QLatin1String(label) + (first ? QStringLiteral("#1") : QStringLiteral("#2")), field,
               key ? Of(partyKey, *key) : QString());
    };
    party.birthDate = new TDateField(page);
    row("sLblBirthDate", party.birthDate, BirthDate);
    party.birthPlace = new QLineEdit(page);
    row("sLblBirthPlace", party.birthPlace, BirthPlace);
    party.identifier = new QLineEdit(page);
    row("sLblIdentifier", party.identifier, Identifier);
    party.phone = new QLineEdit(page);
    row("sLblPhone", party.phone, Phone);
    party.email = new QLineEdit(page);
    row("sLblEmail", party.email, Email);
    // The name forms are stored only as corrections of the library's: shown and read apart.
    party.genitive = new QLineEdit(page);
    row("sLblGenitive", party.genitive, std::nullopt);
    party.dative = new QLineEdit(page);
    row("sLblDative", party.dative, std::nullopt);
    party.instrumental = new QLineEdit(page);
    row("sLblInstrumental", party.instrumental, std::nullopt);
    // One note serves all the name forms above it; showDetails() puts there why the forms could
    // not be declined.
    party.lblInstrumentalNote = noteLabel(page);
    form->addRow(QString(), party.lblInstrumentalNote);
    return page;
}

QWidget *TCaseDetailsFrm::buildMarriageTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    using namespace CaseDetail;
    const auto row = [this, form](const char *label, QWidget *field, Key key) { addRow(form, QLatin1String(label), field, key); };
    // Dates go into m_fields like the text fields; showDetails() and details() tell the kinds of
    // control apart by qobject_cast, so another kind of control needs a branch in both.
    marriageDate = new TDateField(page);
    row("sLblMarriageDate", marriageDate, MarriageDate);
    edMarriageRegistry = new QLineEdit(page);
    row("sLblMarriageRegistry", edMarriageRegistry, MarriageRegistry);
    edMarriageRecord = new QLineEdit(page);
    row("sLblMarriageRecord", edMarriageRecord, MarriageRecord);
    divorceDate = new TDateField(page);
    row("sLblDivorceDate", divorceDate, DivorceDate);
    edDivorceBy = new QLineEdit(page);
    row("sLblDivorceBy", edDivorceBy, DivorceBy);
    edDivorceCertificate = new QLineEdit(page);
    row("sLblDivorceCertificate", edDivorceCertificate, DivorceCertificate);
    separationDate = new TDateField(page);
    row("sLblSeparationDate", separationDate, SeparationDate);
    violationDate = new TDateField(page);
    row("sLblViolationDate", violationDate, ViolationDate);
    return page;
}

QWidget *TCaseDetailsFrm::buildRepresentativeTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    using namespace CaseDetail;
    const auto row = [this, form](const char *label, QWidget *field, Key key) { addRow(form, QLatin1String(label), field, key); };
    edRepresentative = new QLineEdit(page);
    row("sLblRepresentative", edRepresentative, Representative);
    edRepresentativeAddress = new QLineEdit(page);
    row("sLblRepresentativeAddress", edRepresentativeAddress, RepresentativeAddress);
    edRepresentativeAuthority = new QLineEdit(page);
    row("sLblRepresentativeAuthority", edRepresentativeAuthority, RepresentativeAuthority);
    return page;
}

QWidget *TCaseDetailsFrm::buildFigures()
{
    auto *box = new QGroupBox(this);
    // ApplyInterfaceTexts() finds the box by this name and uses the result at once, so the two
    // names must agree.
    box->setObjectName(QStringLiteral("gbClaimFigures"));
    auto *form = new QFormLayout(box);
    // Adds a line for a computed figure. The label is returned through `value` for updateFigures()
    // to fill, and its text can be selected for copying.
    const auto shown = [box, form, this](const char *label, QLabel *&value) {
        auto *caption = new QLabel(box);
        m_labels.insert(QLatin1String(label), caption);
        value = new QLabel(box);
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, value);
    };
    edFirstPartShare = new QLineEdit(box);
    edSecondPartShare = new QLineEdit(box);
    for (QLineEdit *edit : {edFirstPartShare, edSecondPartShare})
        edit->setPlaceholderText(QStringLiteral("1/2"));
    // Both shares stand in one form row, which addRow() cannot build, so their captions and keys
    // are registered by hand here.
    auto *shares = new QHBoxLayout;
    shares->addWidget(edFirstPartShare);
    auto *wifeCaption = new QLabel(box);
    wifeCaption->setBuddy(edSecondPartShare);
    m_labels.insert(QStringLiteral("sLblSecondPartShare"), wifeCaption);
    shares->addWidget(wifeCaption);
    shares->addWidget(edSecondPartShare);
    auto *husbandCaption = new QLabel(box);
    husbandCaption->setBuddy(edFirstPartShare);
    m_labels.insert(QStringLiteral("sLblFirstPartShare"), husbandCaption);
    form->addRow(husbandCaption, shares);
    m_fields.append({QString(CaseDetail::FirstPartShare), edFirstPartShare});
    m_fields.append({QString(CaseDetail::SecondPartShare), edSecondPartShare});
    edShareReason = new QLineEdit(box);
    addRow(form, QStringLiteral("sLblShareReason"), edShareReason, CaseDetail::ShareReason);
    shown("sLblSharesShown", lblSharesShown);
    cbClaimValueBasis = new QComboBox(box);
    // The item's data is the value stored in the file; its text comes later from
    // ApplyInterfaceTexts(). The share basis must stay first, since showDetails() picks index 0
    // when nothing is stored and the texts are set by index.
    cbClaimValueBasis->addItem(QString(), QString(CaseDetail::BasisShare));
    cbClaimValueBasis->addItem(QString(), QString(CaseDetail::BasisClaimed));
    addRow(form, QStringLiteral("sLblClaimValueBasis"), cbClaimValueBasis, CaseDetail::ClaimValueBasis);
    shown("sLblBothReadings", lblBothReadingsShown);
    shown("sLblClaimValue", lblClaimValueShown);
    edClaimValue = new QLineEdit(box);
    // Has no key, because the amount is shown in one notation and stored in another: showDetails()
    // and details() convert it themselves.
    addRow(form, QStringLiteral("sLblClaimValueTyped"), edClaimValue);
    shown("sLblStateDuty", lblStateDutyShown);
    shown("sLblCompensation", lblCompensationShown);
    return box;
}

void TCaseDetailsFrm::ApplyInterfaceTexts()
{
    setWindowTitle(text("sCaptionCaseDetails"));
    tabs->setTabText(0, text("sTabCourt"));
    tabs->setTabText(1, text("sLblFirstPart").remove(u':'));
    tabs->setTabText(2, text("sLblSecondPart").remove(u':'));
    tabs->setTabText(3, text("sTabMarriage"));
    tabs->setTabText(4, text("sTabRepresentative"));
    // The part before the # is the name of the text; a name without # is used whole.
    for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it)
        it.value()->setText(GetInterfaceText(it.key().section(u'#', 0, 0)));
    findChild<QGroupBox *>(QStringLiteral("gbClaimFigures"))->setTitle(text("sGbClaimFigures"));
    for (TDateField *field : findChildren<TDateField *>())
        field->setUnsetText(text("sDateNotSet"));
    edClaimValue->setPlaceholderText(text("sClaimValueComputed"));
    cbClaimValueBasis->setItemText(0, text("sBasisShare"));
    cbClaimValueBasis->setItemText(1, text("sBasisClaimed"));
    // Appears when a stored basis matches neither item and nothing is chosen. updateFigures()
    // reckons by the share in that case, which is what this text says.
    cbClaimValueBasis->setPlaceholderText(text("sBasisShare"));
    Accelerators::Assign(this);
}

// Fills the controls from m_stored. A key the file does not hold reads as an empty string, so
// missing and empty details look the same.
void TCaseDetailsFrm::showDetails()
{
    using namespace CaseDetail;
    const auto value = [this](const QString &key) { return m_stored.value(key); };
    for (const DetailField &field : m_fields) {
        if (auto *edit = qobject_cast<QLineEdit *>(field.control))
            ShowStoredText(edit, value(field.key));
        else if (auto *date = qobject_cast<TDateField *>(field.control))
            date->setIsoDate(value(field.key));
        else if (auto *choice = qobject_cast<QComboBox *>(field.control))
            // Unset is the first choice, shown as chosen; a value this program does not know
            // is left unchosen, and kept by an untouched OK.
            choice->setCurrentIndex(value(field.key).isEmpty() ? 0 : choice->findData(value(field.key)));
    }
    // Without a row of parties both names are empty, and so are the library's forms.
    const std::optional<DivisionRow> &parties = m_board.Parties();
    for (auto [party, key, name] : {std::tuple{&firstPart, FirstPart, parties ? parties->FirstPart : QString()},
                                    std::tuple{&secondPart, SecondPart, parties ? parties->SecondPart : QString()}}) {
        party->lblName->setText(name);
        // The library's forms, declined with the sex of the party's role, ready to correct; a
        // correction the lawyer stored wins.
        const Grid grid = key == FirstPart ? Grid::First : Grid::Second;
        // Holds one reason for the party. Once declining has failed, the remaining cases are not
        // tried and keep the name as it stands, so the same failure is not met for each form.
        QString note;
        party->declined.clear();
        for (const NameCase &nameCase : ClaimNameCases()) {
            QString declined = name;
            if (name.trimmed().isEmpty()) {
                declined.clear();
            } else if (!DeclinableName(name)) {
                note = text("sInstrumentalUndeclined");
            } else if (note.isEmpty()) {
                // When the call throws, `declined` still holds the undeclined name, which is then
                // offered for correction.
                try {
                    declined = DeclinedPartyName(name, grid, nameCase.padeg);
                } catch (const SilentAbort &) {
                    note = text("sInstrumentalNoLibrary");
                } catch (const DolmiraError &e) {
                    note = e.message();
                }
            }
            // Exactly one entry is added for each name case, even after a failure: the entries,
            // the fields in forms() and ClaimNameCases() are matched by index here and in
            // details().
            party->declined << declined;
        }
        const QList<QLineEdit *> forms = party->forms();
        for (qsizetype i = 0; i < forms.size(); ++i) {
            const QString corrected = value(Of(key, ClaimNameCases()[i].field));
            ShowStoredText(forms[i], corrected.isEmpty() ? party->declined[i] : corrected);
        }
        party->lblInstrumentalNote->setText(note);
        party->lblInstrumentalNote->setVisible(!note.isEmpty());
    }
    // An amount that can be read is shown as a plain number; any other stored text is shown as it
    // is.
    const std::optional<double> typed = TypedClaimValue(m_stored);
    ShowStoredText(edClaimValue, typed ? PlainNumberText(*typed) : value(ClaimValue));
}

// Reads the controls into the form in which they are stored. It runs once after loading and again
// on OK, and the two results are compared, so it must give the same answer for the same controls.
// An empty value stands for a detail that is not set.
QMap<QString, QString> TCaseDetailsFrm::details() const
{
    using namespace CaseDetail;
    QMap<QString, QString> details;
    const auto put = [&details](const QString &key, const QString &value) { details.insert(key, value.trimmed()); };
    for (const DetailField &field : m_fields) {
        if (const auto *edit = qobject_cast<const QLineEdit *>(field.control))
            put(field.key, edit->text());
        else if (const auto *date = qobject_cast<const TDateField *>(field.control))
            put(field.key, date->isoDate());
        else if (const auto *choice = qobject_cast<const QComboBox *>(field.control))
            put(field.key, choice->currentData().toString());
    }
    for (auto [party, key] : {std::pair{&firstPart, FirstPart}, std::pair{&secondPart, SecondPart}}) {
        // The library's own form is no correction: it follows the name if that changes.
        const QList<QLineEdit *> forms = party->forms();
        for (qsizetype i = 0; i < forms.size(); ++i) {
            const QString form = forms[i]->text().trimmed();
            // A form typed back to the library's own, or cleared, is saved as empty, so the next
            // showDetails() offers the library's form again.
            put(Of(key, ClaimNameCases()[i].field), form == party->declined.value(i).trimmed() ? QString() : form);
        }
    }
    // Shares as reduced fractions, whatever notation was typed; half each is no detail.
    QString shareProblem;
    // These entries replace the raw texts the loop over m_fields put in. When the shares cannot be
    // read, the raw texts remain; btnOkClick() refuses such shares before it calls this function.
    if (const std::optional<Shares> shares = typedShares(&shareProblem); shares && !shares->equal()) {
        put(FirstPartShare, ShareText(shares->first));
        put(SecondPartShare, ShareText(shares->second()));
    } else if (shares) {
        put(FirstPartShare, QString());
        put(SecondPartShare, QString());
    }
    QString problem;
    const std::optional<double> typed = typedClaimValue(&problem);
    // Stored in the C notation, whatever the desktop's: the file reads the same everywhere.
    put(ClaimValue, typed && problem.isEmpty() ? PlainNumberText(*typed, QLocale::c()) : QString());
    return details;
}

// Returns the amount typed and reports through `problem`, which must not be null. A caller has to
// look at both: a zero or negative amount comes back together with a problem. Neither a value nor
// a problem means that no amount was typed.
std::optional<double> TCaseDetailsFrm::typedClaimValue(QString *problem) const
{
    // Groups typed with blanks are taken as the user means them; a refusal names what was typed.
    QString typed = edClaimValue->text();
    // Removes the ordinary, the no-break and the narrow no-break space, so 1 250 000 is parsed as
    // 1250000.
    typed.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F));
    std::optional<double> value = ParseValuation(typed, problem);
    // Parsed a second time from the untouched text, so that the message quotes it with its blanks.
    if (!problem->isEmpty())
        value = ParseValuation(edClaimValue->text(), problem);
    if (problem->isEmpty() && value && *value <= 0)
        *problem = Text("sMsgClaimValuePositive").arg(edClaimValue->text().trimmed());
    return value;
}

// Judges the two fields together; when they give no shares, `problem` carries the reason, which
// updateFigures() shows in place of the shares.
std::optional<Shares> TCaseDetailsFrm::typedShares(QString *problem) const
{
    return TypedShares(edFirstPartShare->text(), edSecondPartShare->text(), problem);
}

// Checks the shares, then the claim value, and writes the changes. False keeps the dialog open
// with the focus on the field to correct; an error thrown by the write passes to the guarded
// handler before accept() is reached.
bool TCaseDetailsFrm::btnOkClick()
{
    QString problem;
    if (!typedShares(&problem)) {
        prompts().error(this, problem);
        // The first field is marked if it cannot be read by itself. Otherwise the second is, also
        // when each reads well alone but the two do not go together.
        QLineEdit *wrong = ParseShare(edFirstPartShare->text()) ? edSecondPartShare : edFirstPartShare;
        wrong->setFocus();
        wrong->selectAll();
        return false;
    }
    // Called for its problem alone; details() reads the amount again below.
    typedClaimValue(&problem);
    if (!problem.isEmpty()) {
        prompts().error(this, problem);
        edClaimValue->setFocus();
        edClaimValue->selectAll();
        return false;
    }
    // Only what the user changed is written, so that OK on an untouched dialog leaves the file
    // as it is, also where the file holds a detail the dialog cannot show as stored (a date
    // written otherwise, a number in another notation).
    QMap<QString, QString> changed;
    const QMap<QString, QString> now = details();
    // A detail the user has cleared differs from what was shown and is passed on as an empty
    // string, not left out.
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (it.value() != m_shown.value(it.key()))
            changed.insert(it.key(), it.value());
    if (!changed.isEmpty() && !m_dm.readOnly())
        m_dm.writeCaseDetails(changed);
    return true;
}

// Runs on each edit, so it has to cope with half-typed input: it shows no message box and works
// with what can be read.
void TCaseDetailsFrm::updateFigures()
{
    QString problem;
    const std::optional<double> typed = typedClaimValue(&problem);
    QString sharesProblem;
    const std::optional<Shares> shares = typedShares(&sharesProblem);
    // An amount with a problem is left out, as if none had been typed, and shares that cannot be
    // read give way to the board's own. The figures therefore stay filled while the user types.
    const ClaimFigures figures =
        ClaimFiguresOf(m_board, Settings.Currency, problem.isEmpty() ? typed : std::nullopt,
                       cbClaimValueBasis->currentData().toString() == CaseDetail::BasisClaimed,
                       shares ? shares : std::optional<Shares>(m_board.shares()));
    const bool rubles = IsRubles(Settings.Currency);
    // In the interface's language and locale, with the currency setting: the claim writes
    // them its own way.
    const auto money = [](double amount) { return GroupedAmountText(amount) + u' ' + Settings.Currency; };
    lblClaimValueShown->setText(money(figures.claimValue));
    // A missing duty is replaced by a text instead of being shown as zero.
    const auto dutyOf = [](const std::optional<qint64> &duty) {
        return duty ? QLocale().toString(*duty) + u' ' + Settings.Currency : text("sDutyNotRubles");
    };
    // Each reading with its duty; where no duty is computed, the state duty's line says why,
    // once, and the readings are the two values alone.
    lblBothReadingsShown->setText(
        figures.shareDuty || figures.claimedDuty
            ? text("sBothReadings")
                  .arg(money(figures.share), dutyOf(figures.shareDuty), money(figures.claimed), dutyOf(figures.claimedDuty))
            : text("sBothReadingsNoDuty").arg(money(figures.share), money(figures.claimed)));
    lblStateDutyShown->setText(figures.duty ? QLocale().toString(*figures.duty) + u' ' + Settings.Currency
                                            : text("sDutyNotRubles"));
    const std::optional<DivisionRow> &parties = m_board.Parties();
    const QString husband = parties ? parties->FirstPart : QString(), wife = parties ? parties->SecondPart : QString();
    // With no payment due the amount passed is zero, whatever the compensation holds.
    lblCompensationShown->setText(PaymentText(figures.compensation,
                                              money(figures.compensation.due() ? figures.compensation.amount : 0),
                                              husband, wife));
    // What each spouse's share is worth, or why the shares typed are none.
    lblSharesShown->setText(
        shares ? text("sSharesShown")
                     .arg(ShareText(shares->first), money(ShareWorth(figures.first, figures.second, *shares, Grid::First)),
                          ShareText(shares->second()),
                          money(ShareWorth(figures.first, figures.second, *shares, Grid::Second)))
               : sharesProblem);
    // The limit itself is included: a claim exactly equal to it still gets the hint. It is
    // compared in rubles, so with another currency the hint stays hidden.
    const bool peace = rubles && figures.claimValue <= JusticeOfThePeaceLimit;
    lblCourtHint->setText(peace ? text("sCourtHintPeace") : QString());
    lblCourtHint->setVisible(peace);
}
