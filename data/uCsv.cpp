/*
 * Writes records as CSV bytes, and turns CSV bytes of unknown encoding and separator back into
 * records. Reading takes three steps: DecodeCsv() makes text of the bytes, DetectCsvSeparator()
 * tries each candidate by running ParseCsv() on a sample, and ParseCsv() splits the whole text
 * with the separator it is given.
 */
#include "data/uCsv.h"

#include <QStringDecoder>

#include <algorithm>

QByteArray CsvBytes(const QList<QStringList> &records, QChar separator)
{
    QString text;
    for (const QStringList &record : records) {
        for (qsizetype i = 0; i < record.size(); ++i) {
            if (i)
                text += separator;
            const QString &field = record[i];
            // Quoted only where the field would otherwise be split or misread: with a semicolon as
            // separator, a"b;c is written as "a""b;c".
            if (field.contains(separator) || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r')) {
                QString quoted = field;
                quoted.replace(u'"', QLatin1String("\"\""));
                text += u'"' + quoted + u'"';
            } else {
                text += field;
            }
        }
        text += QLatin1String("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString DecodeCsv(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // This decoder takes the byte order from the mark itself, so both orders share the branch.
        QStringDecoder utf16(QStringDecoder::Utf16);
        return utf16(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens when the result becomes a QString, so hasError() must be asked after this
    // line. Cyrillic in windows-1251 rarely passes as UTF-8: in the bytes CF F0, F0 cannot
    // continue the character CF begins.
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1251("windows-1251");
    // Qt knows windows-1251 only where it has a converter for it; Latin-1 accepts any byte.
    return cp1251.isValid() ? QString(cp1251(bytes)) : QString::fromLatin1(bytes);
}

CsvTable ParseCsv(const QString &text, QChar separator)
{
    CsvTable table;
    CsvRecord record{1, {}};
    QString field;
    // fieldStarted tells a quote that opens a field from one inside it: a"b keeps its quote as
    // text.
    bool quoted = false, fieldStarted = false, afterQuote = false;
    int line = 1, quoteLine = 0;
    const auto endField = [&] {
        record.fields << field;
        field.clear();
        fieldStarted = afterQuote = false;
    };
    const auto endRecord = [&] {
        endField();
        // A line with nothing on it is no record.
        if (!(record.fields.size() == 1 && record.fields.first().isEmpty()))
            table.records << record;
        // The line counter has already passed the break, so a record carries the line it starts
        // on, even after a quoted field that spans several.
        record = CsvRecord{line, {}};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                // CR LF inside quotes counts as one line, at the LF, while both characters stay in
                // the field.
                if (c == u'\n' || (c == u'\r' && !(i + 1 < text.size() && text[i + 1] == u'\n')))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == separator) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            ++line;
            endRecord();
        } else if (c == u'"' && !fieldStarted && !afterQuote) {
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // The unclosed field has taken in the rest of the text, and is still stored with the last
    // record below.
    if (quoted)
        table.unclosedQuoteLine = quoteLine;
    // Stores a last record that has no line break after it: "a;" gives a and an empty field, while
    // text ending in a break adds nothing.
    if (fieldStarted || !field.isEmpty() || !record.fields.isEmpty())
        endRecord();
    return table;
}

QChar DetectCsvSeparator(const QString &text)
{
    // In this order: a tab or a semicolon is seldom in an item's description, a comma often.
    const QChar candidates[] = {u'\t', u';', u','};
    for (QChar candidate : candidates) {
        const CsvTable table = ParseCsv(text.left(64 * 1024), candidate);
        if (table.records.isEmpty())
            continue;
        // The first records (the last one may be cut by the sample) must agree.
        const qsizetype count = std::min<qsizetype>(table.records.size(), 20);
        const qsizetype fields = table.records.first().fields.size();
        bool agree = fields > 1;
        // With one or two records the first alone decides. Where lines read "Flat, 2 rooms;100",
        // the tab gives one field and the semicolon two, so the comma is not tried.
        for (qsizetype i = 1; i < count - 1 && agree; ++i)
            agree = table.records[i].fields.size() == fields;
        if (agree)
            return candidate;
    }
    return u',';
}
