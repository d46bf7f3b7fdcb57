#include "dialogs/frmCsvImport.h"

#include "dialogs/uAccelerators.h"
#include "dialogs/uCommand.h"
#include "dialogs/uPrompts.h"
#include "presentation/uBoardTexts.h"

#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uAmount.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMultiHash>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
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
    const QStringList headers{Text("sCsvColLine"), Text("sCsvDescription"), Text("sCsvColState"),
                              Text("sCsvByHusband"), Text("sCsvByWife"), Text("sCsvAgreed"),
                              Text("sCsvHusbandWish"), Text("sCsvWifeWish")};
    tvRows = new QTableWidget(0, int(headers.size()), this);
    tvRows->setHorizontalHeaderLabels(headers);
    tvRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvRows->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvRows->verticalHeader()->hide();
    tvRows->setWordWrap(false);
    // Values and wishes narrow under headings of two lines; the check takes what is left.
    tvRows->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    tvRows->horizontalHeader()->setMinimumHeight(2 * tvRows->fontMetrics().height() + 8);
    tvRows->setColumnWidth(1, 220);
    for (int column = 3; column < 8; ++column)
        tvRows->setColumnWidth(column, column < 6 ? 100 : 80);
    tvRows->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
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

    tvRows->clearContents();
    tvRows->setRowCount(int(m_import.rows.size()));
    QMultiHash<int, QString> problemsOf;
    for (const ImportProblem &problem : m_import.problems)
        problemsOf.insert(problem.line, problem.column.isEmpty() ? problem.reason
                                                                 : problem.column + QStringLiteral(": ") + problem.reason);
    int faulty = 0, duplicates = 0;
    for (int r = 0; r < int(m_import.rows.size()); ++r) {
        const ImportedRow &row = m_import.rows[size_t(r)];
        const PropertyItem &item = row.item;
        const auto amount = [](const std::optional<double> &v) { return v ? PlainNumberText(*v) : QString(); };
        QStringList problems = problemsOf.values(row.line);
        std::reverse(problems.begin(), problems.end());
        const QString state = !problems.isEmpty() ? problems.join(QLatin1String("; "))
                              : row.duplicate     ? Text("sCsvDuplicate")
                                                  : Text("sCsvOk");
        const QString texts[] = {QString::number(row.line),     ShortText(item.Description, 200),
                                 state,                         amount(item.PriceByFirstPart),
                                 amount(item.PriceBySecondPart), amount(item.PriceByExpert),
                                 WishWord(item.ToByFirstPart),  WishWord(item.ToBySecondPart)};
        const QColor ground = !problems.isEmpty() ? QColor(0xff, 0xd6, 0xd6)
                              : row.duplicate     ? QColor(0xff, 0xf4, 0xc2)
                                                  : QColor();
        faulty += !problems.isEmpty();
        duplicates += row.duplicate && problems.isEmpty();
        for (int c = 0; c < int(std::size(texts)); ++c) {
            auto *cell = new QTableWidgetItem(texts[c]);
            if (c == 0 || (c >= 3 && c <= 5))
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (ground.isValid())
                cell->setBackground(ground);
            cell->setToolTip(texts[c]);
            tvRows->setItem(r, c, cell);
        }
    }
    tvRows->resizeColumnToContents(0);

    // Faults of lines that are no row (a quote left open, a missing column, an empty file).
    QStringList summary;
    int lineFaults = 0;
    QSet<int> rowLines;
    for (const ImportedRow &row : m_import.rows)
        rowLines.insert(row.line);
    for (const ImportProblem &problem : m_import.problems) {
        if (!rowLines.contains(problem.line)) {
            summary << problem.text();
            ++lineFaults;
        }
    }
    if (faulty + lineFaults > 0)
        summary << Text("sCsvFaulty").arg(faulty + lineFaults);
    else
        summary << Text("sCsvReady").arg(m_import.rows.size());
    if (duplicates > 0)
        summary << Text("sCsvDuplicates").arg(duplicates);
    lblSummary->setText(summary.join(u'\n'));

    m_importButton->setEnabled(m_import.valid() && !m_dm.readOnly());
    m_importButton->setDefault(m_importButton->isEnabled());
}

void TCsvImportFrm::btnImportClick()
{
    if (!m_import.valid())
        return;
    BusyCursor busy;
    std::vector<PropertyItem> items;
    items.reserve(m_import.rows.size());
    for (const ImportedRow &row : m_import.rows)
        items.push_back(row.item);
    m_dm.insertProperties(items, StepKind::Import);
    accept();
}
