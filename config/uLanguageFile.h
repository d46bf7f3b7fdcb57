#pragma once

#include "config/uErrors.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// An ASCII letter in lower case, any other character as it is: the names of interface texts
// compare by it.
constexpr char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

struct LanguageSection;

// The texts of one language as its file has them, found by name without regard to letter
// case. Reading the file notes where each text is; a text is made when it is asked for, so that
// a language costs one pass over its file and no copy of the texts it is never asked for.
class LanguageTexts {
public:
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    bool contains(const QString &name) const { return find(name) >= 0; }
    // The text of `name`, or an empty text when the language lacks it.
    QString value(const QString &name) const { return text(name).value_or(QString()); }
    // The same, telling a name the language lacks (nothing) from one whose text is empty.
    std::optional<QString> text(const QString &name) const;

private:
    friend QList<LanguageSection> ParseLanguageFile(const QByteArray &bytes, const QString &path);

    // Reads a section's lines "name=value" (trimmed; comments, blank lines and lines without "=" are
    // passed over): of a UTF-16 file, `section` lying in its decoded `text`; or of an 8-bit file,
    // `section` lying in its `bytes`, read in the section's code page `page` (256 characters).
    void readUnicode(QStringView section, const QString &text);
    void readAnsi(QByteArrayView section, const QByteArray &bytes, const char16_t *page);

    // Where an entry's name (in m_names, lower case) and its text (in the file) are.
    struct Entry {
        qsizetype nameAt = 0;
        qsizetype nameLength = 0;
        qsizetype textAt = 0;
        qsizetype textLength = 0;
    };
    // Appends a name of `length` characters, which `charAt` gives one by one, to m_names in lower
    // case: ASCII letters directly, any other name by Qt's rules.
    template <typename CharAt>
    void appendName(qsizetype length, CharAt charAt);
    // The entry of `name`, or -1.
    qsizetype find(QStringView name) const;
    // The entry whose name is the `length` characters `lowered` gives one by one, found from its
    // `hash`, or -1.
    template <typename Lowered>
    qsizetype probe(qsizetype length, size_t hash, Lowered lowered) const;
    // Enters the name appended to m_names from `nameAt` on, with the text at `textAt`, unless
    // the name is empty or already there (the first entry of a name wins).
    void enter(qsizetype nameAt, qsizetype textAt, qsizetype textLength);
    void placeInSlots(qsizetype entry, size_t hash);
    // Room for about `entries` entries with names of `nameLength` characters in all.
    void reserve(qsizetype entries, qsizetype nameLength);

    bool m_unicode = false;           // read from a UTF-16 file (m_text), else from 8-bit bytes
    QByteArray m_bytes;               // an 8-bit file, its texts read in m_page
    const char16_t *m_page = nullptr;
    QString m_text;                   // a UTF-16 file, decoded
    QString m_names;                  // the entries' names in lower case, one after another
    QList<Entry> m_entries;
    QList<qint32> m_slots;            // the entries by name: an entry's index + 1, or 0 where free
};

// One language of a language file: its locale and its texts.
struct LanguageSection {
    int lcid = 0;
    LanguageTexts texts;
};

// Reads a language file: UTF-16 LE with a byte-order mark, or 8-bit text decoded per section
// in the code page of the section's locale. Throws DolmiraError when the file cannot be read
// or a section name is not a locale number.
QList<LanguageSection> ReadLanguageFile(const QString &path);
// The same for a file's bytes; `path` only names the file in messages.
QList<LanguageSection> ParseLanguageFile(const QByteArray &bytes, const QString &path);

// The code page of a Windows locale's 8-bit text ("windows-1251" for 1049 and 1026, ...).
QByteArray AnsiCodePage(int lcid);

