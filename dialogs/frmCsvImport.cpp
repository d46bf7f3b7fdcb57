/*
 * Shows items already parsed from a file or pasted text in a table and, on confirmation, hands
 * them to the database as a single import step. The constructor builds the controls and then calls
 * showImport(), which is the one place that puts m_import on screen. A choice in either box reads
 * the source again through ReadItemsCsv(), replaces m_import and passes through showImport() once
 * more. The table, the summary and the state of the Import button therefore follow m_import, and
 * btnImportClick() builds the stored items from it.
 */
#include "dialogs/frmCsvImport.h"

#include "dialogs/uAccelerators.h"
#include "dialogs/uCommand.h"
#include "dialogs/uGridView.h"
#include "dialogs/uPrompts.h"
#include "presentation/uPreviewModels.h"

#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uAmount.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The rows' table, which tells how wide a column's cells need to be.
class PreviewTable : public QTableView {
public:
    using QTableView::QTableView;
    using QTableView::sizeHintForColumn;
};

} // namespace

// The database module is kept by reference and must outlive the dialog; the import is taken by
// value and moved in, so the dialog has its own to replace on a new read.
TCsvImportFrm::TCsvImportFrm(TconDm &dm, ItemImport import, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_import(std::move(import))
{
    setWindowTitle(Text("sCaptionImportCsv"));
    auto *layout = new QVBoxLayout(this);

    // How the file is read: as it decides, or as the user says.
    auto *choices = new QHBoxLayout;
    cmbSeparator = new QComboBox(this);
    cmbSeparator->setObjectName(QStringLiteral("cmbSeparator"));
    // Entry 0 carries no data, which cmbChoiceChange() reads as no choice by the user. Its text is
    // left empty here because showImport() writes it.
    cmbSeparator->addItem(QString());
    for (QChar separator : {u',', u';', u'\t'})
        cmbSeparator->addItem(CsvSeparatorName(separator), QVariant(separator));
    cmbEncoding = new QComboBox(this);
    cmbEncoding->setObjectName(QStringLiteral("cmbEncoding"));
    cmbEncoding->addItem(QString());
    for (CsvEncoding encoding : {CsvEncoding::Utf8, CsvEncoding::Windows1251})
        cmbEncoding->addItem(CsvEncodingName(encoding), int(encoding));
    // findData() gives -1 for a separator that is not in the list; std::max turns that into entry
    // 0 instead of leaving the box with nothing selected.
    if (m_import.choice.separator)
        cmbSeparator->setCurrentIndex(std::max(0, cmbSeparator->findData(QVariant(*m_import.choice.separator))));
    if (m_import.choice.encoding)
        cmbEncoding->setCurrentIndex(std::max(0, cmbEncoding->findData(int(*m_import.choice.encoding))));
    auto *lblSeparator = new QLabel(Text("sLblCsvImportSeparator"), this);
    lblSeparator->setBuddy(cmbSeparator);
    auto *lblEncoding = new QLabel(Text("sLblCsvEncoding"), this);
    lblEncoding->setBuddy(cmbEncoding);
    choices->addWidget(lblSeparator);
    choices->addWidget(cmbSeparator);
    choices->addSpacing(16);
    choices->addWidget(lblEncoding);
    choices->addWidget(cmbEncoding);
    choices->addStretch(1);
    layout->addLayout(choices);
    // Pasted text is tab-separated and has no encoding.
    for (QWidget *widget : std::initializer_list<QWidget *>{lblSeparator, cmbSeparator, lblEncoding, cmbEncoding})
        widget->setVisible(m_import.source != nullptr);
    // activated comes only from the user's own choice, so setting an index above or an item text
    // in showImport() does not start another read.
    connect(cmbSeparator, &QComboBox::activated, this, [this] { cmbChoiceChange(); });
    connect(cmbEncoding, &QComboBox::activated, this, [this] { cmbChoiceChange(); });

    // The check beside the description, where the eye looks for it.
    m_rows = new TCsvImportModel(this);
    // fitColumns() casts tvRows back to PreviewTable, so the object made here has to stay of that
    // type.
    tvRows = new PreviewTable(this);
    tvRows->setModel(m_rows);
    tvRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvRows->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvRows->verticalHeader()->hide();
    tvRows->setWordWrap(false);
    // Values, wishes and kinds under headings of two lines, their cells whole.
    tvRows->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    tvRows->horizontalHeader()->setMinimumHeight(2 * tvRows->fontMetrics().height() + 8);
    tvRows->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    tvRows->horizontalHeader()->setStretchLastSection(false);
    layout->addWidget(tvRows, 1);

    lblSummary = new QLabel(this);
    lblSummary->setTextFormat(Qt::PlainText);
    lblSummary->setWordWrap(true);
    layout->addWidget(lblSummary);

    buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_importButton = buttons->addButton(Text("sBtnImport"), QDialogButtonBox::AcceptRole);
    m_importButton->setObjectName(QStringLiteral("btnImport"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Text("sBtnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, Guarded(this, [this] { btnImportClick(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Needs the table, the summary label and the Import button, so it runs after all of them
    // exist.
    showImport();
    Accelerators::Assign(this);
    // Wide enough for every column shown, within the screen.
    int columns = 0;
    // The widths summed here were set by fitColumns() within showImport(), so this has to follow
    // it.
    for (int column = 0; column < m_rows->columnCount(); ++column)
        if (!tvRows->isColumnHidden(column))
            columns += tvRows->columnWidth(column);
    // Columns of 1300 in all, a frame of 1 and a scroll bar of 17 give 1300 + 2 + 17 + 24 = 1343;
    // columns of 800 would fall back to 1000. The screen's width is applied last and wins even
    // over that minimum.
    int wide = std::max({1000, sizeHint().width(), columns + 2 * tvRows->frameWidth() +
                                                       tvRows->verticalScrollBar()->sizeHint().width() + 24});
    if (const QScreen *shown = screen())
        wide = std::min(wide, shown->availableGeometry().width());
    resize(wide, std::max(480, sizeHint().height()));
}

// Runs after every read, since another separator or encoding can fill a column that was blank, or
// empty one that was not; each column's visibility is therefore set both ways.
void TCsvImportFrm::fitColumns()
{
    const QHeaderView *header = tvRows->horizontalHeader();
    for (int column = 0; column < m_rows->columnCount(); ++column) {
        const ItemField *field = m_rows->fieldAt(column);
        // A particular no row has is left out; the others keep their place.
        tvRows->setColumnHidden(column, m_rows->isBlank(column));
        if (tvRows->isColumnHidden(column))
            continue;
        const int heading = TwoLineHeadingWidth(header, m_rows->headerData(column, Qt::Horizontal).toString());
        // sizeHintForColumn() is protected in QTableView, hence the cast. The bounds below never
        // cut the heading: with cells of 500, a check column whose heading needs 90 becomes 360,
        // and one whose heading needs 400 becomes 400.
        int width = std::max(heading, static_cast<const PreviewTable *>(tvRows)->sizeHintForColumn(column));
        // Long texts within a bound, whole in their tooltips; the check is the widest of them.
        if (column == TCsvImportModel::colState)
            width = std::min(width, std::max(heading, 360));
        else if (column == TCsvImportModel::colDescription)
            width = std::min(width, std::max(heading, 260));
        else if (field && field->type == FieldType::Detail)
            width = std::min(width, std::max(heading, 160));
        tvRows->setColumnWidth(column, width);
    }
}

// Both boxes are read whichever one changed, so a choice made in one survives a change in the
// other.
void TCsvImportFrm::cmbChoiceChange()
{
    CsvChoice choice;
    if (const QVariant separator = cmbSeparator->currentData(); separator.isValid())
        choice.separator = separator.value<QChar>();
    if (const QVariant encoding = cmbEncoding->currentData(); encoding.isValid())
        choice.encoding = CsvEncoding(encoding.toInt());
    // Lives to the end of the method, so the cursor stays busy while the table is refilled as well
    // as during the read.
    BusyCursor busy;
    m_import = ReadItemsCsv(m_import, choice);
    showImport();
}

void TCsvImportFrm::showImport()
{
    cmbSeparator->setItemText(0, Text("sCsvFromFile").arg(CsvSeparatorName(m_import.separator)));
    cmbEncoding->setItemText(0, Text("sCsvFromFile").arg(CsvEncodingName(m_import.encoding)));

    // The model takes the new rows first, because the column widths and the summary are both read
    // from it.
    m_rows->show(m_import);
    fitColumns();
    lblSummary->setText(m_rows->summary());

    m_importButton->setEnabled(m_import.valid() && !m_dm.readOnly());
    // The default role follows the enabled state, so a read that turns up a fault takes it away
    // again.
    m_importButton->setDefault(m_importButton->isEnabled());
}

// Validity is checked again because the method is public and can be called without the button. The
// dialog closes only after the insert has returned; an exception from it leaves the dialog open.
void TCsvImportFrm::btnImportClick()
{
    if (!m_import.valid())
        return;
    BusyCursor busy;
    m_dm.insertProperties(ImportedItems(m_import), StepKind::Import);
    accept();
}
