#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Comma-separated values as RFC 4180 has them, for the item list's way in and out of
// spreadsheets: fields in double quotes where they hold the separator, a quote or a line
// break (quotes doubled inside), records ended by CRLF.

// The records as CSV text in UTF-8 with a byte-order mark, which spreadsheets take for UTF-8.
QByteArray CsvBytes(const QList<QStringList> &records, QChar separator);

// The encodings a CSV file is read in: UTF-16 only by its byte-order mark.
enum class CsvEncoding { Utf8, Utf16, Windows1251 };
QString CsvEncodingName(CsvEncoding encoding); // "UTF-8", …

// Where the text holds a surrogate that is not half of a pair (no character at all, which a
// UTF-16 decoder lets through), from `from` on; -1 where it holds none.
qsizetype LoneSurrogateIn(QStringView text, qsizetype from = 0);

struct DecodedCsv {
    QString text;
    CsvEncoding encoding = CsvEncoding::Utf8;
    // The encoding asked for is not the one the file's byte-order mark names.
    bool markDisagrees = false;
};

// The text of a CSV file. A byte-order mark (UTF-8 or UTF-16) decides; else the encoding
// asked for; else the whole file decides: UTF-8 unless it holds bytes that are not, and
// its bytes read as Windows-1251 (the code page of Cyrillic spreadsheets on Windows) far
// more often than as UTF-8. Bytes the encoding cannot read, and lone surrogates, become
// U+FFFD, so that their lines can be told.
DecodedCsv DecodeCsv(const QByteArray &bytes, std::optional<CsvEncoding> encoding = std::nullopt);

// What the reader keeps of a line, so that no input makes it hold more: a field's first
// CsvFieldLimit + 1 characters (a longer field shows as longer than the limit), and a line's
// first CsvFieldCountLimit fields (CsvRecord::fieldCount counts them all).
inline constexpr qsizetype CsvFieldLimit = 1000;
inline constexpr qsizetype CsvFieldCountLimit = 64;

struct CsvRecord {
    int line = 0; // the line the record starts on, from 1
    QStringList fields;
    qsizetype fieldCount = 0;
    bool unclosed = false; // it ends in a quoted field left open at the end of the text
    // Nothing but empty or blank fields, as a spreadsheet writes an empty row.
    bool blank() const;
};

// Reads the records of a CSV text one at a time. A line break inside quotes belongs to the
// field; CRLF, LF and CR all end a record; a quote inside an unquoted field is taken as it
// is; a line with nothing on it is no record.
class CsvReader {
public:
    CsvReader(QStringView text, QChar separator) : m_text(text), m_separator(separator) {}
    // The next record; false at the end of the text.
    bool next(CsvRecord &record);

private:
    QStringView m_text;
    QChar m_separator;
    qsizetype m_at = 0;
    int m_line = 1;
};

// How a separator splits a text: what choosing it from the whole file needs.
struct CsvLayout {
    QChar separator;
    QStringList first;      // the fields of the first record that is not blank
    qsizetype fields = 0;   // their number
    qsizetype records = 0;  // the records that are not blank, up to the limit asked for
    qsizetype agreeing = 0; // of them, those with as many fields as the first
    bool splits = false;    // a record has more than one field
    bool unclosed = false;  // a quote is left open
    bool consistent() const { return agreeing == records && !unclosed; }
};
CsvLayout CsvLayoutOf(QStringView text, QChar separator, qsizetype recordLimit);
