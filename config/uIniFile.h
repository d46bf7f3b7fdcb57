#pragma once

#include <QString>
#include <QStringList>

// A Windows-style INI file: "[section]" lines, then "key=value" lines. Sections and keys
// match without regard to letter case. Writing one key rewrites the file at once and keeps
// every other line (other sections, other keys, comments) as it was. Text is UTF-8.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    bool hasKey(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &fallback) const;
    // Decimal, or hexadecimal after "0x"/"0X"; anything else gives fallback.
    int readInteger(const QString &section, const QString &key, int fallback) const;

    // Sets the value and stores the whole file; false when the file cannot be written.
    bool writeString(const QString &section, const QString &key, const QString &value);

private:
    // Index of the key's line, or -1; sectionEnd receives the index after the section's
    // last line (-1 when the section is absent).
    int findKey(const QString &section, const QString &key, int *sectionEnd = nullptr) const;

    QString m_path;
    QStringList m_lines;
};
