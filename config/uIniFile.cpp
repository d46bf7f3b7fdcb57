/*
 * Reads and edits an INI file while keeping the text of the other lines byte for byte. parse
 * splits the bytes into lines with their own line ends, and findKey interprets those lines afresh
 * on each lookup, so there is no separate table of keys to keep in step. setString changes or adds
 * lines in memory; writeString does that and then has save replace the file on disk. Text that the
 * line format cannot hold is escaped on writing and unescaped on reading.
 */
#include "config/uIniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The length of the escape at `at` (\xHH or \uHHHH), or 0 when none stands there.
qsizetype escapeAt(const QString &text, qsizetype at)
{
    if (text[at] != u'\\' || at + 1 >= text.size())
        return 0;
    // An incomplete or unknown escape counts as plain text: \x4 and the \t in C:\temp both give 0,
    // so that path keeps its backslash.
    const qsizetype digits = text[at + 1] == u'x' ? 2 : text[at + 1] == u'u' ? 4 : 0;
    if (digits == 0 || at + 2 + digits > text.size())
        return 0;
    for (qsizetype i = at + 2; i < at + 2 + digits; ++i)
        if (hexDigit(text[i]) < 0)
            return 0;
    return 2 + digits;
}

void appendEscape(QString &out, char16_t c)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    out += u'\\';
    out += c <= 0xFF ? u'x' : u'u';
    for (int shift = c <= 0xFF ? 4 : 12; shift >= 0; shift -= 4)
        out += QLatin1Char(digits[(c >> shift) & 0xF]);
}

enum class Part { Section, Key, Value };

QString escaped(const QString &text, Part part)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool atEnd = i == 0 || i == text.size() - 1;
        // UTF-8 cannot hold half of a surrogate pair.
        const bool unpaired = (c.isHighSurrogate() && (i + 1 == text.size() || !text[i + 1].isLowSurrogate())) ||
                              (c.isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate()));
        // Control characters could break the line, blanks at either end would be trimmed on
        // reading, and a key must not contain an equals sign or start like a comment or section.
        // Text that already looks like an escape has its backslash escaped, so a literal \x41 is
        // stored as \x5Cx41 and reads back unchanged.
        const bool escape = c.category() == QChar::Other_Control || unpaired ||
                            (atEnd && (c.isSpace() || c == QChar(0xFEFF))) || escapeAt(text, i) > 0 ||
                            (part == Part::Key && (c == u'=' || (i == 0 && (c == u';' || c == u'['))));
        if (escape)
            appendEscape(out, c.unicode());
        else
            out += c;
    }
    return out;
}

QString unescaped(const QString &text)
{
    if (!text.contains(u'\\'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = escapeAt(text, i);
        if (length == 0) {
            out += text[i++];
            continue;
        }
        char16_t c = 0;
        for (qsizetype d = i + 2; d < i + length; ++d)
            c = char16_t(c * 16 + hexDigit(text[d]));
        out += QChar(c);
        i += length;
    }
    return out;
}

bool isSectionLine(const QString &trimmed) { return trimmed.startsWith(u'[') && trimmed.endsWith(u']'); }

QString sectionName(const QString &trimmed) { return unescaped(trimmed.mid(1, trimmed.size() - 2).trimmed()); }

// Makes a rename durable.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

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
    // The line ends are kept apart so that bytes gives back the input exactly. A last line without
    // a newline has an empty end, and a final newline adds no empty line after it.
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        Line line;
        if (newline < 0) {
            line.text = bytes.mid(start);
            start = bytes.size();
        } else {
            line.text = bytes.mid(start, newline - start);
            line.end = "\n";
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
    // If the byte order marks stayed, a section header on the first line would not start with a
    // bracket. The stored bytes keep the marks.
    while (marks < text.size() && text[marks] == QChar(0xFEFF))
        ++marks;
    return text.mid(marks).trimmed();
}

QByteArray IniFile::lineEnd() const
{
    for (const Line &line : m_lines)
        if (!line.end.isEmpty())
            return line.end;
    return "\n";
}

// Returns the index of the first match, or -1. Sections repeated under one name count as one, and
// names compare without regard to case. sectionEnd, when given, receives the place for a new
// entry: just past the last non-blank line of the last such section, or -1 if there is none. With
// the lines [system], Currency=USD, a blank and [other], it is 2 for "system".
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
        if (sectionEnd && !trimmed.isEmpty())
            *sectionEnd = i + 1;
        if (trimmed.startsWith(u';'))
            continue;
        const int eq = trimmed.indexOf(u'=');
        if (eq > 0 && found < 0 && unescaped(trimmed.left(eq).trimmed()).compare(key, Qt::CaseInsensitive) == 0)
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
    // Cutting at the first equals sign lets the value contain more of them. Trimming comes before
    // unescaping so that escaped blanks at the ends survive.
    return unescaped(trimmed.mid(trimmed.indexOf(u'=') + 1).trimmed());
}

int IniFile::readInteger(const QString &section, const QString &key, int fallback) const
{
    const QString text = readString(section, key, QString());
    bool ok = false;
    int value = 0;
    // Hexadecimal goes through an unsigned conversion, so 0xFFFFFFFF is accepted and gives -1.
    // Text that is no number or does not fit gives the fallback.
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
        line.text = line.text.left(line.text.indexOf('=') + 1) + escaped(value, Part::Value).toUtf8();
        return;
    }
    const Line entry{escaped(key, Part::Key).toUtf8() + '=' + escaped(value, Part::Value).toUtf8(), end};
    if (sectionEnd >= 0) {
        // A last line without a newline must get one, or the new entry would be joined to it.
        if (m_lines[sectionEnd - 1].end.isEmpty())
            m_lines[sectionEnd - 1].end = end;
        m_lines.insert(sectionEnd, entry);
        return;
    }
    if (!m_lines.isEmpty()) {
        if (m_lines.last().end.isEmpty())
            m_lines.last().end = end;
        if (!decoded(m_lines.last()).isEmpty())
            m_lines.append(Line{{}, end});
    }
    m_lines.append(Line{'[' + escaped(section, Part::Section).toUtf8() + ']', end});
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
    // A failed save puts the old lines back, so that a later write does not carry along a value
    // reported as not written.
    const QList<Line> before = m_lines;
    setString(section, key, value);
    if (!save()) {
        m_lines = before;
        return false;
    }
    return true;
}

bool IniFile::save() const
{
    // A settings file linked from elsewhere (a dotfiles folder) stays linked: the file it
    // names is the one replaced.
    const QFileInfo link(m_path);
    QString target = link.absoluteFilePath();
    // A link whose target does not exist has no canonical path, so the target it names is used and
    // save creates that file.
    if (link.isSymLink())
        target = link.exists() ? link.canonicalFilePath() : link.symLinkTarget();
    const QFileInfo info(target);
    // A hidden name of its own, so that a crash leaves no half-written file under the real
    // name, and two programs saving at once each rename a whole file.
    QTemporaryFile part(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!part.open())
        return false;
    const QByteArray text = bytes();
    // The data must reach the disk before the rename; otherwise a crash could leave the real name
    // on an incomplete file. flush comes first because fsync does not see what is still in Qt's
    // buffer.
    if (part.write(text) != text.size() || !part.flush() || ::fsync(part.handle()) != 0)
        return false;
    if (info.exists() && !part.setPermissions(QFile::permissions(target)))
        return false;
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return false;
    // The earlier returns leave automatic removal on, which deletes the temporary file; after the
    // rename there is nothing left to remove.
    part.setAutoRemove(false);
    syncFolder(info.absolutePath());
    return true;
}
