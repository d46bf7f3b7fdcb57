// The Word engine on mutated small templates: loading may refuse a package with DolmiraError;
// what it accepts must fill and save without a crash, a hang or unbounded memory.
#include "config/uErrors.h"
#include "office/uDocx.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("fuzz.dotx"));
    const QString output = dir.filePath(QStringLiteral("fuzz.docx"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    try {
        const std::unique_ptr<DocxDocument> doc = DocxDocument::load(input);
        doc->replaceAll(QStringLiteral("{claimant}"), QStringLiteral("Иванов^lИван"), {});
        doc->insertText(doc->length() - 1, QStringLiteral("Опись\r\tимущества"));
        const std::shared_ptr<DocxDocument::Table> table = doc->addTable(doc->length() - 1, 2, 2);
        doc->setCellText(*table, table->index(2, 2), QStringLiteral("1 500 000,00"));
        (void)doc->text(0, doc->length());
        doc->save(output);
    } catch (const DolmiraError &) {
    }
    QFile::remove(output);
    return 0;
}
