/*
 * Splits INI text into lines that keep their raw bytes and their own line ends, so that joining
 * them again gives back the same file. Lookups go through findKey, which decodes each line for
 * matching only; readString and readInteger build on it. setString changes or inserts one line in
 * memory, and writeString adds the saving, putting the old lines back if that fails.
 */
#include "config/uIniFile.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool isSectionLine(const QString &trimmed) { return trimmed.startsWith(u'[') && trimmed.endsWith(u']'); }

QString sectionName(const QString &trimmed) { return trimmed.mid(1, trimmed.size() - 2).trimmed(); }

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly)) // a missing or unreadable file reads as empty
        parse(file.readAll());
}

IniFile::IniFile(QString path, const QByteArray &bytes) : m_path(std::move(path)) { parse(bytes); }

void IniFile::parse(const QByteArray &bytes)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        Line line;
        if (newline < 0) {
            line.text = bytes.mid(start);
            start = bytes.size();
        } else {
            line.text = bytes.mid(start, newline - start);
            line.end = "\n";
            // Only a CR directly before the LF belongs to the line end: "a\r\nb" gives {"a", CR
            // LF} and {"b", ""}.
            if (line.text.endsWith('\r')) {
                line.text.chop(1);
                line.end = "\r\n";
            }
            start = newline + 1;
        }
        m_lines.append(line);
    }
}

QString IniFile::decoded(const Line &line)
{
    QString text = QString::fromUtf8(line.text);
    qsizetype marks = 0;
    while (marks < text.size() && text[marks] == QChar(0xFEFF))
        ++marks;
    return text.mid(marks).trimmed();
}

QByteArray IniFile::lineEnd() const
{
    // The first line that has an end decides for added lines, so a CR LF file gets CR LF entries;
    // an empty file gets LF.
    for (const Line &line : m_lines)
        if (!line.end.isEmpty())
            return line.end;
    return "\n";
}

int IniFile::findKey(const QString &section, const QString &key, int *sectionEnd) const
{
    bool inSection = false;
    int found = -1;
    if (sectionEnd)
        *sectionEnd = -1;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString trimmed = decoded(m_lines[i]);
        if (isSectionLine(trimmed)) {
            inSection = sectionName(trimmed).compare(section, Qt::CaseInsensitive) == 0;
            if (inSection && sectionEnd)
                *sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        // Blank lines do not move the end. With "[a]", "x=1", "", "[b]" the end for section a is
        // 2, so a new key goes above the blank line.
        if (sectionEnd && !trimmed.isEmpty())
            *sectionEnd = i + 1;
        if (trimmed.startsWith(u';'))
            continue;
        const int eq = trimmed.indexOf(u'=');
        // The first match wins, and `eq > 0` passes over lines that begin with "=". The loop still
        // runs on after a match because sectionEnd needs the rest.
        if (eq > 0 && found < 0 && trimmed.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            found = i;
    }
    return found;
}

bool IniFile::hasKey(const QString &section, const QString &key) const { return findKey(section, key) >= 0; }

QString IniFile::readString(const QString &section, const QString &key, const QString &fallback) const
{
    const int line = findKey(section, key);
    if (line < 0)
        return fallback;
    const QString trimmed = decoded(m_lines[line]);
    return trimmed.mid(trimmed.indexOf(u'=') + 1).trimmed();
}

int IniFile::readInteger(const QString &section, const QString &key, int fallback) const
{
    const QString text = readString(section, key, QString());
    bool ok = false;
    int value = 0;
    // Hexadecimal is read unsigned, then cast, so "0xFFFFFFFF" gives -1 instead of failing as out
    // of range.
    if (text.size() >= 3 && (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X"))))
        value = static_cast<int>(text.mid(2).toUInt(&ok, 16));
    else
        value = text.toInt(&ok, 10);
    return ok ? value : fallback;
}

void IniFile::setString(const QString &section, const QString &key, const QString &value)
{
    int sectionEnd = -1;
    const int found = findKey(section, key, &sectionEnd);
    const QByteArray end = lineEnd();
    if (found >= 0) {
        // The key as it was spelt, with whatever stood before it, and the new value.
        Line &line = m_lines[found];
        line.text = line.text.left(line.text.indexOf('=') + 1) + value.toUtf8();
        return;
    }
    const Line entry{key.toUtf8() + '=' + value.toUtf8(), end};
    if (sectionEnd >= 0) {
        // A last line without a line end needs one first, or the new entry would be glued to it.
        if (m_lines[sectionEnd - 1].end.isEmpty())
            m_lines[sectionEnd - 1].end = end;
        m_lines.insert(sectionEnd, entry);
        return;
    }
    if (!m_lines.isEmpty()) {
        if (m_lines.last().end.isEmpty())
            m_lines.last().end = end;
        // A new section is set off by one blank line, unless the file already ends with one.
        if (!decoded(m_lines.last()).isEmpty())
            m_lines.append(Line{{}, end});
    }
    m_lines.append(Line{'[' + section.toUtf8() + ']', end});
    m_lines.append(entry);
}

QByteArray IniFile::bytes() const
{
    QByteArray out;
    for (const Line &line : m_lines)
        out += line.text + line.end;
    return out;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QList<Line> before = m_lines;
    setString(section, key, value);
    // Written to a temporary file and renamed over the old one, so a crash never leaves a
    // half-written settings file.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes()) < 0 || !file.commit()) {
        // Without this the object would report a value that the file does not hold.
        m_lines = before;
        return false;
    }
    return true;
}
