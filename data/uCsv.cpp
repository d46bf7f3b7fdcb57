/*
 * Turns rows of fields into CSV bytes and reads such bytes back. On the way in, DecodeCsv settles
 * the encoding and gives text in which unreadable bytes show as U+FFFD; a CsvReader then walks
 * that text record by record, keeping its position and line number between calls. CsvLayoutOf runs
 * a reader of its own over the text for one candidate separator, so trying several separators
 * disturbs no other reading. The writer and the reader share the quoting rules, so a change to one
 * needs the same change in the other.
 */
#include "data/uCsv.h"

#include <QStringDecoder>

namespace {

// The multi-byte UTF-8 sequences of the bytes that are right, and the bytes that begin none.
struct Utf8Scan {
    qsizetype sequences = 0;
    qsizetype strays = 0;
};

Utf8Scan ScanUtf8(QByteArrayView bytes)
{
    Utf8Scan scan;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const auto byte = uchar(bytes[i]);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the length. 0 marks a byte that can begin no sequence: a
        // continuation byte, C0 or C1 (overlong forms only), or F5 and above.
        const qsizetype length = byte >= 0xC2 && byte <= 0xDF ? 2 : byte >= 0xE0 && byte <= 0xEF ? 3
                                 : byte >= 0xF0 && byte <= 0xF4                                  ? 4
                                                                                                 : 0;
        // A sequence cut off by the end of the bytes is not right, and this test also keeps the
        // loop below within them.
        bool right = length > 0 && i + length <= size;
        for (qsizetype k = 1; right && k < length; ++k)
            right = (uchar(bytes[i + k]) & 0xC0) == 0x80;
        if (right) {
            // No overlong form, no surrogate, nothing beyond U+10FFFF.
            const auto second = uchar(bytes[i + 1]);
            right = !(byte == 0xE0 && second < 0xA0) && !(byte == 0xED && second >= 0xA0) &&
                    !(byte == 0xF0 && second < 0x90) && !(byte == 0xF4 && second >= 0x90);
        }
        if (right) {
            ++scan.sequences;
            i += length;
        } else {
            ++scan.strays;
            // Only the one byte is passed over, so a right sequence starting at the next byte is
            // still found.
            ++i;
        }
    }
    return scan;
}

QString Decoding(QByteArrayView bytes, CsvEncoding encoding)
{
    switch (encoding) {
    case CsvEncoding::Utf8: {
        // Stateless, since the bytes are the whole file: a sequence cut off at the end is an error
        // now, not kept for a next call.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return utf8(bytes);
    }
    case CsvEncoding::Utf16: {
        QStringDecoder utf16(QStringDecoder::Utf16, QStringDecoder::Flag::Stateless);
        return utf16(bytes);
    }
    case CsvEncoding::Windows1251: {
        QStringDecoder cp1251("windows-1251");
        // Where Qt has no such codec, Latin-1 still gives one character for each byte, so
        // separators, quotes and line breaks stay where they were.
        return cp1251.isValid() ? QString(cp1251(bytes)) : QString::fromLatin1(bytes);
    }
    }
    return {};
}

// The decoded text with each surrogate that is not half of a pair (which a UTF-16 decoder
// lets through) as U+FFFD, as any other bytes the encoding cannot read.
QString Decoded(QByteArrayView bytes, CsvEncoding encoding)
{
    QString text = Decoding(bytes, encoding);
    for (qsizetype i = LoneSurrogateIn(text); i >= 0; i = LoneSurrogateIn(text, i + 1))
        text[i] = QChar::ReplacementCharacter;
    return text;
}

} // namespace

QByteArray CsvBytes(const QList<QStringList> &records, QChar separator)
{
    QString text;
    for (const QStringList &record : records) {
        for (qsizetype i = 0; i < record.size(); ++i) {
            if (i)
                text += separator;
            const QString &field = record[i];
            // Either line break character alone calls for quotes, as the reader ends a record at a
            // lone CR too. The field a"b is written as "a""b".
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

// Steps over both halves of a pair at once. `from` must not point at the second half of a pair,
// which would then count as lone.
qsizetype LoneSurrogateIn(QStringView text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return i;
    }
    return -1;
}

QString CsvEncodingName(CsvEncoding encoding)
{
    switch (encoding) {
    case CsvEncoding::Utf8: return QStringLiteral("UTF-8");
    case CsvEncoding::Utf16: return QStringLiteral("UTF-16");
    case CsvEncoding::Windows1251: return QStringLiteral("Windows-1251");
    }
    return {};
}

DecodedCsv DecodeCsv(const QByteArray &bytes, std::optional<CsvEncoding> encoding)
{
    std::optional<CsvEncoding> marked;
    // The bytes to skip before decoding. It stays 0 for UTF-16, whose decoder needs the mark to
    // tell the byte order and drops it itself.
    qsizetype mark = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        marked = CsvEncoding::Utf8;
        mark = 3;
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        marked = CsvEncoding::Utf16;
    }
    DecodedCsv decoded;
    if (marked) {
        decoded.encoding = *marked;
        decoded.markDisagrees = encoding && *encoding != *marked;
    } else if (encoding) {
        decoded.encoding = *encoding;
    } else {
        // A file of Windows-1251 text may hold a few byte pairs that are right UTF-8 by chance
        // (a capital letter before a dash or a guillemet); a UTF-8 file with a stray byte holds
        // far more right sequences than strays. Anything between is read as UTF-8, and the
        // lines with strays are told.
        const Utf8Scan scan = ScanUtf8(bytes);
        // With 2 right sequences, 17 strays make it Windows-1251 (16 < 17) but 16 strays leave it
        // UTF-8. With no right sequence a single stray is enough.
        decoded.encoding = scan.strays > 0 && scan.sequences * 8 < scan.strays ? CsvEncoding::Windows1251
                                                                               : CsvEncoding::Utf8;
    }
    decoded.text = Decoded(QByteArrayView(bytes).sliced(mark), decoded.encoding);
    return decoded;
}

bool CsvRecord::blank() const
{
    for (const QString &field : fields)
        if (!field.trimmed().isEmpty())
            return false;
    return true;
}

// Loops until a line yields a record, so empty lines are passed over but still counted in the line
// numbers. `record` is overwritten along the way and means something only when true is returned.
// The reader holds a view: the text must outlive it.
bool CsvReader::next(CsvRecord &record)
{
    const qsizetype size = m_text.size();
    while (m_at < size) {
        record = CsvRecord{m_line, {}, 0, false};
        QString field;
        bool quoted = false, fieldStarted = false, afterQuote = false, ended = false;
        const auto add = [&field](QChar c) {
            // Tested before appending, so a field stops at CsvFieldLimit + 1 characters, which is
            // how a caller sees that it was too long.
            if (field.size() <= CsvFieldLimit)
                field += c;
        };
        const auto endField = [&] {
            if (record.fields.size() < CsvFieldCountLimit)
                record.fields << field;
            // Counts also the fields that were not kept.
            ++record.fieldCount;
            field.clear();
            fieldStarted = afterQuote = false;
        };
        while (m_at < size && !ended) {
            const QChar c = m_text[m_at++];
            if (quoted) {
                if (c == u'"') {
                    if (m_at < size && m_text[m_at] == u'"') {
                        add(u'"');
                        ++m_at;
                    } else {
                        quoted = false;
                        afterQuote = true;
                    }
                } else {
                    // CRLF inside quotes is counted once, at its LF; a CR counts by itself only
                    // when no LF follows.
                    if (c == u'\n' || (c == u'\r' && !(m_at < size && m_text[m_at] == u'\n')))
                        ++m_line;
                    add(c);
                }
            } else if (c == m_separator) {
                endField();
            } else if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && m_at < size && m_text[m_at] == u'\n')
                    ++m_at;
                ++m_line;
                ended = true;
            } else if (c == u'"' && !fieldStarted && !afterQuote) {
                // A quote opens a quoted field only as its very first character. Setting
                // fieldStarted here makes a line holding just "" a record with one empty field,
                // not an empty line.
                quoted = fieldStarted = true;
            } else {
                add(c);
                fieldStarted = true;
            }
        }
        record.unclosed = quoted;
        // Must be worked out before endField(), which raises fieldCount and clears the field.
        const bool empty = !fieldStarted && field.isEmpty() && record.fieldCount == 0;
        // The last field has no separator after it, so it is closed here: "a," gives two fields,
        // the second empty.
        endField();
        if (!empty)
            return true;
    }
    return false;
}

// Blank records count neither towards the limit nor against agreement. Records of 3, 3 and 2
// fields give agreeing 2 of 3, which is not consistent; a text without records is consistent but
// does not split.
CsvLayout CsvLayoutOf(QStringView text, QChar separator, qsizetype recordLimit)
{
    CsvLayout layout;
    layout.separator = separator;
    CsvReader reader(text, separator);
    CsvRecord record;
    while (layout.records < recordLimit && reader.next(record)) {
        // Taken before blank records are skipped, so a quote opened on an otherwise blank last
        // record still shows.
        layout.unclosed = layout.unclosed || record.unclosed;
        if (record.blank())
            continue;
        layout.splits = layout.splits || record.fieldCount > 1;
        if (layout.records++ == 0) {
            layout.first = record.fields;
            layout.fields = record.fieldCount;
        }
        // The first record sets the number just above and so agrees with itself.
        layout.agreeing += record.fieldCount == layout.fields;
    }
    return layout;
}
