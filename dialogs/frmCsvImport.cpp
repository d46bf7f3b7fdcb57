#include "dialogs/frmCsvImport.h"

#include "dialogs/uAccelerators.h"
#include "dialogs/uCommand.h"
#include "dialogs/uPrompts.h"
#include "presentation/uBoardTexts.h"

#include "config/uLocalization.h"
#include "data/dmCon.h"
#include "data/uAmount.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMultiHash>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

TCsvImportFrm::TCsvImportFrm(TconDm &dm, ItemImport import, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_import(std::move(import))
{
    setWindowTitle(Text("sCaptionImportCsv"));
    auto *layout = new QVBoxLayout(this);
    // The check beside the description, where the eye looks for it.
    const QStringList headers{Text("sCsvColLine"), Text("sCsvDescription"), Text("sCsvColState"),
                              Text("sCsvByHusband"), Text("sCsvByWife"), Text("sCsvAgreed"),
                              Text("sCsvHusbandWish"), Text("sCsvWifeWish")};
    tvRows = new QTableWidget(int(m_import.rows.size()), int(headers.size()), this);
    tvRows->setHorizontalHeaderLabels(headers);
    tvRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvRows->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvRows->verticalHeader()->hide();
    tvRows->setWordWrap(false);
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
    // Values and wishes narrow under headings of two lines; the check takes what is left.
    tvRows->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    tvRows->horizontalHeader()->setMinimumHeight(2 * tvRows->fontMetrics().height() + 8);
    tvRows->resizeColumnToContents(0);
    tvRows->setColumnWidth(1, 220);
    for (int column = 3; column < 8; ++column)
        tvRows->setColumnWidth(column, column < 6 ? 100 : 80);
    tvRows->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    layout->addWidget(tvRows, 1);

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
    lblSummary = new QLabel(summary.join(u'\n'), this);
    lblSummary->setTextFormat(Qt::PlainText);
    lblSummary->setWordWrap(true);
    layout->addWidget(lblSummary);

    buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton *importButton = buttons->addButton(Text("sBtnImport"), QDialogButtonBox::AcceptRole);
    importButton->setObjectName(QStringLiteral("btnImport"));
    importButton->setEnabled(m_import.valid() && !m_dm.readOnly());
    importButton->setDefault(importButton->isEnabled());
    buttons->button(QDialogButtonBox::Cancel)->setText(Text("sBtnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, Guarded(this, [this] { btnImportClick(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    Accelerators::Assign(this);
    resize(QSize(1000, 480).expandedTo(sizeHint()));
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
