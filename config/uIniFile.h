#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A Windows-style INI file: "[section]" lines, then "key=value" lines. Sections and keys
// match without regard to letter case. Writing one key rewrites the file at once; every line
// the write does not change is kept byte for byte (other sections in any encoding, comments,
// CR LF line ends, byte-order marks). Values are read and written as UTF-8.
//
// Whatever is written reads back the same and stays on its own line: a character that would
// break the line or be lost on reading is written as \xHH (or \uHHHH above U+00FF). Those are
// control characters anywhere (line breaks, NUL, DEL, C1 controls) and half a surrogate pair
// (which UTF-8 cannot hold), blanks at either end of a key, value or section name (reading
// trims them), and in a key "=" and a leading ";" or "[".
// A backslash is written as \x5C only where the text after it would read as such an escape;
// every other backslash is written as it is. Reading decodes \xHH and \uHHHH (hexadecimal
// digits in either case) and takes every other backslash literally, so a file written without
// escapes (with Windows paths, say) reads as it always has, unless it holds a backslash, "x"
// and two hexadecimal digits, or "u" and four.
class IniFile {
public:
    explicit IniFile(QString path);
    // Reads INI text from memory (the file's path is only named).
    IniFile(QString path, const QByteArray &bytes);

    const QString &path() const { return m_path; }

    bool hasKey(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &fallback) const;
    // Decimal, or hexadecimal after "0x"/"0X"; anything else gives fallback.
    int readInteger(const QString &section, const QString &key, int fallback) const;

    // Sets the value and stores the whole file; false when the file cannot be written.
    bool writeString(const QString &section, const QString &key, const QString &value);
    // The file's bytes as they are (after the writes made through this object).
    QByteArray bytes() const;
    // Sets the value in memory only.
    void setString(const QString &section, const QString &key, const QString &value);
    // Stores the whole file: written under a hidden name beside it, synced and renamed over it
    // (through a symbolic link to the file it names), keeping the mode of the file it replaces;
    // a new file is readable by its owner only. False when the file cannot be written.
    bool save() const;

private:
    struct Line {
        QByteArray text; // without its line end
        QByteArray end;  // "\r\n", "\n", or empty for a last line without one
    };
    void parse(const QByteArray &bytes);
    // The line as text for matching: UTF-8, byte-order marks and outer blanks removed.
    static QString decoded(const Line &line);
    // Index of the key's line, or -1; sectionEnd receives the index after the section's
    // last line (-1 when the section is absent).
    int findKey(const QString &section, const QString &key, int *sectionEnd = nullptr) const;
    QByteArray lineEnd() const;

    QString m_path;
    QList<Line> m_lines;
};
