#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated values as RFC 4180 has them, for the item list's way in and out of
// spreadsheets: fields in double quotes where they hold the separator, a quote or a line
// break (quotes doubled inside), records ended by CRLF.

// The records as CSV text in UTF-8 with a byte-order mark, which spreadsheets take for UTF-8.
QByteArray CsvBytes(const QList<QStringList> &records, QChar separator);

// The text of a CSV file: UTF-8 (with or without the byte-order mark), UTF-16 with its mark,
// or else Windows-1251, the code page of Cyrillic spreadsheets on Windows.
QString DecodeCsv(const QByteArray &bytes);

// The separator the text uses: the first of a tab, a semicolon and a comma that splits the
// first records (outside quotes) into the same number of fields, more than one; else a comma.
QChar DetectCsvSeparator(const QString &text);

struct CsvRecord {
    int line = 0; // the line the record starts on, from 1
    QStringList fields;
};

struct CsvTable {
    QList<CsvRecord> records;
    // A quoted field left open at the end of the text: the line it starts on, else 0.
    int unclosedQuoteLine = 0;
};

// Splits the text into records. A line break inside quotes belongs to the field; CRLF, LF and
// CR all end a record; a quote inside an unquoted field is taken as it is.
CsvTable ParseCsv(const QString &text, QChar separator);
