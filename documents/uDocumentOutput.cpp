#include "uDocumentOutput.h"

#include "../config/uErrors.h"
#include "../office/uOpenOffice.h"
#include "../office/uWord.h"

#include <QAbstractItemModel>
#include <QFileInfo>

DocumentTable ModelTable(const QAbstractItemModel &model, const QList<int> &columns)
{
    DocumentTable table;
    for (int column : columns)
        table.captions << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList texts;
        for (int column : columns) {
            const QModelIndex index = model.index(row, column);
            const QVariant shown = model.data(index, Qt::DisplayRole);
            texts << (shown.isValid() || !model.data(index, Qt::DecorationRole).isValid()
                          ? shown.toString()
                          : model.data(index, Qt::ToolTipRole).toString());
        }
        table.rows << texts;
    }
    return table;
}

void ConnectWriter(TOOWriter &writer)
{
    writer.SetConnect(true);
    if (!writer.Connect())
        throw DolmiraError(QStringLiteral("Error! Not connected!"));
}

void FinishInWord(TWord &word, const DocumentTarget &target)
{
    if (target.shown()) {
        word.Show();
        return;
    }
    word.SaveAs(target.path);
    word.Close();
}

void FinishInWriter(TOOWriter &writer, const DocumentTarget &target)
{
    if (target.shown())
        return;
    const QString suffix = QFileInfo(target.path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        writer.ExportToPDF(target.path);
    else
        writer.SaveDocument(target.path, suffix == QLatin1String("doc") ? QStringLiteral("Word97") : QStringLiteral("Writer"));
    writer.CloseDocument();
}

void AbandonInWriter(TOOWriter &writer, const DocumentTarget &target) noexcept
{
    if (target.shown())
        return;
    try {
        writer.CloseDocument();
    } catch (...) {
        // The office may be gone already; there is nothing left to close then.
    }
}

QString DocumentText(QString text)
{
    const auto control = [](QChar c) {
        return (c.unicode() >= 0x202A && c.unicode() <= 0x202E) || (c.unicode() >= 0x2066 && c.unicode() <= 0x2069);
    };
    text.removeIf(control);
    return text;
}
