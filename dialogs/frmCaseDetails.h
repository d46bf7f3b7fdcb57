#pragma once

#include <QDate>
#include <QDialog>
#include <QMap>
#include <QString>

#include "data/uShares.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class TBoard;
class TconDm;

// A date that may be left unset: a box to tick and a date editor with a calendar.
class TDateField : public QWidget {
    Q_OBJECT
public:
    explicit TDateField(QWidget *parent = nullptr);
    // "YYYY-MM-DD", or empty when unset.
    QString isoDate() const;
    void setIsoDate(const QString &iso);
    void setReadOnly(bool readOnly);
    // The text shown while the date is unset.
    void setUnsetText(const QString &text);

    QCheckBox *set;
    QDateEdit *date;
};

// The case details of the open calculation: the court, the parties' particulars, the marriage,
// the representative and the lawyer's corrections, with the claim's figures for the division
// the board shows. OK writes every changed detail in one transaction; a calculation open
// read-only is only shown.
class TCaseDetailsFrm : public QDialog {
    Q_OBJECT
public:
    TCaseDetailsFrm(TconDm &dm, const TBoard &board, QWidget *parent = nullptr);

    void ApplyInterfaceTexts();
    // The details as the dialog holds them now, by key; empty for a detail not set.
    QMap<QString, QString> details() const;
    // Writes the details that differ from the file's. False, with the reason shown and the
    // field in question focused, when a typed claim value is no amount.
    bool btnOkClick();

    QTabWidget *tabs;
    QLineEdit *edCourt, *edCourtAddress;
    QLabel *lblCourtHint;
    struct Party {
        QLabel *lblName;
        TDateField *birthDate;
        QLineEdit *birthPlace, *identifier, *phone, *email;
        // The name in the genitive, the dative and the instrumental, in the order of
        // ClaimNameCases, with the library's forms, which are stored as no correction.
        QLineEdit *genitive, *dative, *instrumental;
        QLabel *lblInstrumentalNote;
        QStringList declined;
        QList<QLineEdit *> forms() const { return {genitive, dative, instrumental}; }
    } firstPart, secondPart;
    TDateField *marriageDate, *divorceDate, *separationDate, *violationDate;
    QLineEdit *edMarriageRegistry, *edMarriageRecord, *edDivorceBy, *edDivorceCertificate;
    QLineEdit *edRepresentative, *edRepresentativeAddress, *edRepresentativeAuthority;
    // The spouses' shares and why they are not equal, with what they give each spouse.
    QLineEdit *edFirstPartShare, *edSecondPartShare, *edShareReason;
    QLabel *lblSharesShown;
    QLineEdit *edClaimValue;
    // What the claim value is: the claimant's share or the property claimed; none chosen yet.
    QComboBox *cbClaimValueBasis;
    QLabel *lblClaimValueShown, *lblStateDutyShown, *lblCompensationShown;
    QLabel *lblBothReadingsShown; // both readings with their duties
    QDialogButtonBox *buttons;

private:
    // A captioned row; `label` names the caption's interface text ("#..." after it tells apart
    // captions that share a text).
    // A captioned row; with a key, the field shows and gives that detail as stored.
    void addRow(QFormLayout *form, const QString &label, QWidget *field, const QString &key = {});
    QWidget *buildCourtTab();
    QWidget *buildPartyTab(Party &party);
    QWidget *buildMarriageTab();
    QWidget *buildRepresentativeTab();
    QWidget *buildFigures();
    void showDetails();
    // The figures for the claim value typed (or the computed one), and the court hint.
    void updateFigures();
    std::optional<double> typedClaimValue(QString *problem) const;
    // The shares typed, or none with the reason when they are no shares or make no whole.
    std::optional<Shares> typedShares(QString *problem) const;

    TconDm &m_dm;
    const TBoard &m_board;
    QMap<QString, QString> m_stored; // as read from the file
    QMap<QString, QString> m_shown;  // details() as the dialog opened
    QMap<QString, QLabel *> m_labels; // by interface text name
    // The details shown as stored, each by its control: a text, a date or a choice.
    struct DetailField {
        QString key;
        QWidget *control;
    };
    QList<DetailField> m_fields;
};
