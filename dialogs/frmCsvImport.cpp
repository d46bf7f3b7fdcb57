#include "dialogs/frmCsvImport.h"

#include "dialogs/uAccelerators.h"
#include "dialogs/uCommand.h"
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
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

TCsvImportFrm::TCsvImportFrm(TconDm &dm, ItemImport import, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_import(std::move(import))
{
    setWindowTitle(Text("sCaptionImportCsv"));
    auto *layout = new QVBoxLayout(this);

    // How the file is read: as it decides, or as the user says.
    auto *choices = new QHBoxLayout;
    cmbSeparator = new QComboBox(this);
    cmbSeparator->setObjectName(QStringLiteral("cmbSeparator"));
    cmbSeparator->addItem(QString());
    for (QChar separator : {u',', u';', u'\t'})
        cmbSeparator->addItem(CsvSeparatorName(separator), QVariant(separator));
    cmbEncoding = new QComboBox(this);
    cmbEncoding->setObjectName(QStringLiteral("cmbEncoding"));
    cmbEncoding->addItem(QString());
    for (CsvEncoding encoding : {CsvEncoding::Utf8, CsvEncoding::Windows1251})
        cmbEncoding->addItem(CsvEncodingName(encoding), int(encoding));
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
    connect(cmbSeparator, &QComboBox::activated, this, [this] { cmbChoiceChange(); });
    connect(cmbEncoding, &QComboBox::activated, this, [this] { cmbChoiceChange(); });

    // The check beside the description, where the eye looks for it.
    m_rows = new TCsvImportModel(this);
    tvRows = new QTableView(this);
    tvRows->setModel(m_rows);
    tvRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvRows->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvRows->verticalHeader()->hide();
    tvRows->setWordWrap(false);
    // Values and wishes narrow under headings of two lines; the check takes what is left.
    tvRows->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    tvRows->horizontalHeader()->setMinimumHeight(2 * tvRows->fontMetrics().height() + 8);
    tvRows->setColumnWidth(TCsvImportModel::colDescription, 220);
    for (int column = TCsvImportModel::colFields; column < m_rows->columnCount(); ++column)
        tvRows->setColumnWidth(column, m_rows->fieldAt(column)->type == FieldType::Amount ? 100 : 80);
    tvRows->horizontalHeader()->setSectionResizeMode(TCsvImportModel::colState, QHeaderView::Stretch);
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
    showImport();
    Accelerators::Assign(this);
    resize(QSize(1000, 480).expandedTo(sizeHint()));
}

void TCsvImportFrm::cmbChoiceChange()
{
    CsvChoice choice;
    if (const QVariant separator = cmbSeparator->currentData(); separator.isValid())
        choice.separator = separator.value<QChar>();
    if (const QVariant encoding = cmbEncoding->currentData(); encoding.isValid())
        choice.encoding = CsvEncoding(encoding.toInt());
    BusyCursor busy;
    m_import = ReadItemsCsv(m_import, choice);
    showImport();
}

void TCsvImportFrm::showImport()
{
    cmbSeparator->setItemText(0, Text("sCsvFromFile").arg(CsvSeparatorName(m_import.separator)));
    cmbEncoding->setItemText(0, Text("sCsvFromFile").arg(CsvEncodingName(m_import.encoding)));

    m_rows->show(m_import);
    tvRows->resizeColumnToContents(TCsvImportModel::colLine);
    lblSummary->setText(m_rows->summary());

    m_importButton->setEnabled(m_import.valid() && !m_dm.readOnly());
    m_importButton->setDefault(m_importButton->isEnabled());
}

void TCsvImportFrm::btnImportClick()
{
    if (!m_import.valid())
        return;
    BusyCursor busy;
    m_dm.insertProperties(ImportedItems(m_import), StepKind::Import);
    accept();
}
