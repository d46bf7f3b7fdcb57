#include "config/uLanguageFile.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr auto NonLanguageSection = "Custom Resource Strings";

// Value rules of language files: " \n" becomes a line break, "\\n" becomes backslash-n,
// then the first and the last character (the quotes) are dropped.
QString decodeValue(QStringView value)
{
    if (!value.contains(u'\\'))
        return value.size() >= 2 ? value.mid(1, value.size() - 2).toString() : QString();
    QString decoded = value.toString();
    decoded.replace(QStringLiteral(" \\n"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    decoded.replace(QStringLiteral("\\\\n"), QStringLiteral("\\n"), Qt::CaseInsensitive);
    return decoded.size() >= 2 ? decoded.mid(1, decoded.size() - 2) : QString();
}

int primaryLanguage(int lcid) { return lcid & 0x3FF; }

// The upper halves of the two 8-bit code pages of language files, as the system's converter
// reads them (a byte that windows-1251 or windows-1252 leaves unassigned reads as the control
// character of its number); their lower halves are ASCII. Decoded here by table, so that a
// start does not open the converter for one section of text.
constexpr char16_t Windows1251Upper[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
constexpr char16_t Windows1252Upper[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// A whole code page: ASCII below, the table's upper half above.
constexpr std::array<char16_t, 256> codePage(const char16_t (&upper)[128])
{
    std::array<char16_t, 256> page{};
    for (int i = 0; i < 128; ++i) {
        page[size_t(i)] = char16_t(i);
        page[size_t(i) + 128] = upper[i];
    }
    return page;
}
constexpr auto Windows1251 = codePage(Windows1251Upper);
constexpr auto Windows1252 = codePage(Windows1252Upper);

QString decodeAnsi(QByteArrayView bytes, const char16_t *page)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char c : bytes)
        *out++ = page[uchar(c)];
    return text;
}

// Calls `line` with each line of `text` (split at line feeds, nothing left out) and its offset.
template <typename View, typename Char, typename Line>
void forEachLine(View text, Char feed, Line line)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = text.indexOf(feed, from);
        line(text.sliced(from, (end < 0 ? text.size() : end) - from), from);
        if (end < 0)
            return;
        from = end + 1;
    }
}

// A section of a language file as found: its name and its lines, not yet read.
struct RawSection {
    QString name;
    bool unicode = false; // UTF-16 files: lines are trimmed of any white space, 8-bit ones of ASCII's
    QStringView text;     // UTF-16 files: the section's lines, in the decoded file
    QByteArrayView bytes; // 8-bit files: the section's lines, read in the code page of the section's locale
};

// A name's hash, of its characters in lower case as `lowered` gives them one by one.
template <typename Lowered>
size_t nameHash(qsizetype length, Lowered lowered)
{
    // FNV-1a over UTF-16 units.
    std::uint32_t hash = 2166136261u;
    for (qsizetype i = 0; i < length; ++i)
        hash = (hash ^ lowered(i)) * 16777619u;
    return hash;
}

size_t loweredHash(QStringView lowered)
{
    return nameHash(lowered.size(), [&](qsizetype i) { return lowered[i].unicode(); });
}

} // namespace

QByteArray AnsiCodePage(int lcid)
{
    switch (primaryLanguage(lcid)) {
    case 0x02: // Bulgarian
    case 0x19: // Russian
    case 0x22: // Ukrainian
    case 0x23: // Belarusian
    case 0x2F: // Macedonian
        return "windows-1251";
    default:
        return "windows-1252";
    }
}

std::optional<QString> LanguageTexts::text(const QString &name) const
{
    const qsizetype found = find(name);
    if (found < 0)
        return std::nullopt;
    const Entry &entry = m_entries[found];
    if (m_unicode)
        return decodeValue(QStringView(m_text).sliced(entry.textAt, entry.textLength));
    // An 8-bit text is decoded here, once asked for; a byte is one character of the page.
    const QByteArrayView bytes = QByteArrayView(m_bytes).sliced(entry.textAt, entry.textLength);
    if (bytes.contains('\\'))
        return decodeValue(decodeAnsi(bytes, m_page));
    return bytes.size() >= 2 ? decodeAnsi(bytes.sliced(1, bytes.size() - 2), m_page) : QString();
}

qsizetype LanguageTexts::find(QStringView name) const
{
    // ASCII names, as every name the program asks for is, are lowered as they are compared.
    if (std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        const auto lowered = [name](qsizetype i) { return LowerAscii(name[i].unicode()); };
        return probe(name.size(), nameHash(name.size(), lowered), lowered);
    }
    const QString lowered = name.toString().toLower();
    return probe(lowered.size(), loweredHash(lowered), [&lowered](qsizetype i) { return lowered[i].unicode(); });
}

template <typename Lowered>
qsizetype LanguageTexts::probe(qsizetype length, size_t hash, Lowered lowered) const
{
    if (m_slots.isEmpty())
        return -1;
    // At most half the slots are taken: the walk ends at a free one.
    const size_t mask = size_t(m_slots.size() - 1);
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const qint32 taken = m_slots[qsizetype(slot)];
        if (taken == 0)
            return -1;
        const Entry &entry = m_entries[taken - 1];
        if (entry.nameLength != length)
            continue;
        const QStringView candidate = QStringView(m_names).sliced(entry.nameAt, entry.nameLength);
        qsizetype i = 0;
        while (i < length && candidate[i].unicode() == lowered(i))
            ++i;
        if (i == length)
            return taken - 1;
    }
}

void LanguageTexts::enter(qsizetype nameAt, qsizetype textAt, qsizetype textLength)
{
    const QStringView name = QStringView(m_names).sliced(nameAt);
    const size_t hash = loweredHash(name);
    if (name.isEmpty() || probe(name.size(), hash, [name](qsizetype i) { return name[i].unicode(); }) >= 0) {
        m_names.truncate(nameAt);
        return;
    }
    if (2 * (m_entries.size() + 1) > m_slots.size()) {
        m_slots = QList<qint32>(std::max<qsizetype>(64, 2 * m_slots.size()), 0);
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            placeInSlots(i, loweredHash(QStringView(m_names).sliced(m_entries[i].nameAt, m_entries[i].nameLength)));
    }
    m_entries.append({nameAt, name.size(), textAt, textLength});
    placeInSlots(m_entries.size() - 1, hash);
}

void LanguageTexts::reserve(qsizetype entries, qsizetype nameLength)
{
    m_entries.reserve(entries);
    m_names.reserve(nameLength);
    qsizetype count = 64;
    while (count < 2 * entries)
        count *= 2;
    m_slots = QList<qint32>(count, 0);
}

void LanguageTexts::placeInSlots(qsizetype entry, size_t hash)
{
    const size_t mask = size_t(m_slots.size() - 1);
    size_t slot = hash & mask;
    while (m_slots[qsizetype(slot)] != 0)
        slot = (slot + 1) & mask;
    m_slots[qsizetype(slot)] = qint32(entry + 1);
}

template <typename CharAt>
void LanguageTexts::appendName(qsizetype length, CharAt charAt)
{
    const qsizetype at = m_names.size();
    m_names.resize(at + length);
    char16_t *name = reinterpret_cast<char16_t *>(m_names.data()) + at;
    bool ascii = true;
    for (qsizetype i = 0; i < length; ++i) {
        name[i] = charAt(i);
        ascii = ascii && name[i] < 0x80;
    }
    if (ascii) {
        std::transform(name, name + length, name, LowerAscii);
        return;
    }
    const QString lowered = QStringView(m_names).sliced(at).toString().toLower();
    m_names.truncate(at);
    m_names.append(lowered);
}

void LanguageTexts::readUnicode(QStringView section, const QString &text)
{
    m_unicode = true;
    m_text = text;
    // About one entry in 50 characters, a third of them its name, as the program's files have them.
    reserve(section.size() / 50 + 1, section.size() / 3 + 1);
    forEachLine(section, u'\n', [&](QStringView line, qsizetype) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            return;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            return;
        const qsizetype nameAt = m_names.size();
        const QStringView name = line.first(eq).trimmed();
        appendName(name.size(), [name](qsizetype i) { return name[i].unicode(); });
        const QStringView value = line.sliced(eq + 1).trimmed();
        enter(nameAt, value.data() - text.constData(), value.size());
    });
}

void LanguageTexts::readAnsi(QByteArrayView section, const QByteArray &bytes, const char16_t *page)
{
    // The texts are read from the file's bytes when asked for: bytes that only lie over the
    // caller's memory (made by fromRawData, with no allocation of their own) are copied.
    m_bytes = bytes.capacity() > 0 ? bytes : QByteArray(bytes.constData(), bytes.size());
    m_page = page;
    reserve(section.size() / 50 + 1, section.size() / 3 + 1);
    // A byte is one character of the page: the line is trimmed, split and its name lowered by
    // the characters its bytes stand for.
    const auto isSpace = [page](char byte) { return QChar(page[uchar(byte)]).isSpace(); };
    const auto trimmed = [&isSpace](QByteArrayView part) {
        while (!part.isEmpty() && isSpace(part.front()))
            part = part.sliced(1);
        while (!part.isEmpty() && isSpace(part.back()))
            part.chop(1);
        return part;
    };
    forEachLine(section, '\n', [&](QByteArrayView line, qsizetype) {
        line = line.trimmed();
        if (line.isEmpty() || line.front() == ';')
            return;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            return;
        const qsizetype nameAt = m_names.size();
        const QByteArrayView name = trimmed(line.first(eq));
        appendName(name.size(), [name, page](qsizetype i) { return page[uchar(name[i])]; });
        const QByteArrayView value = trimmed(line.sliced(eq + 1));
        enter(nameAt, value.data() - bytes.constData(), value.size());
    });
}

QList<LanguageSection> ReadLanguageFile(const QString &path)
{
    QFile file(path);
    const auto unreadable = [&] {
        return DolmiraError(QStringLiteral("Cannot read the language file %1: %2").arg(path, file.errorString()));
    };
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw unreadable();
    return ParseLanguageFile(bytes, path);
}

QList<LanguageSection> ParseLanguageFile(const QByteArray &bytes, const QString &path)
{
    const bool utf16 = bytes.startsWith("\xFF\xFE");

    // Split into sections first, as views of the file; an 8-bit section is read once its
    // locale is known. Lines before the first section are passed over.
    QList<RawSection> sections;
    const QString text = utf16 ? QStringDecoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless).decode(QByteArrayView(bytes).sliced(2))
                               : QString();
    if (utf16) {
        const QStringView all(text);
        qsizetype body = -1;
        forEachLine(all, u'\n', [&](QStringView line, qsizetype at) {
            const QStringView trimmed = line.trimmed();
            if (!(trimmed.startsWith(u'[') && trimmed.endsWith(u']')))
                return;
            if (!sections.isEmpty())
                sections.last().text = all.sliced(body, at - body);
            sections.append({trimmed.sliced(1, trimmed.size() - 2).trimmed().toString(), true, {}, {}});
            body = at + line.size();
        });
        if (!sections.isEmpty())
            sections.last().text = all.sliced(body);
    } else {
        const QByteArrayView all(bytes);
        qsizetype body = -1;
        forEachLine(all, '\n', [&](QByteArrayView line, qsizetype at) {
            const QByteArrayView trimmed = line.trimmed();
            if (!(trimmed.startsWith('[') && trimmed.endsWith(']')))
                return;
            if (!sections.isEmpty())
                sections.last().bytes = all.sliced(body, at - body);
            sections.append({QString::fromLatin1(trimmed.sliced(1, trimmed.size() - 2)).trimmed(), false, {}, {}});
            body = at + line.size();
        });
        if (!sections.isEmpty())
            sections.last().bytes = all.sliced(body);
    }

    QList<LanguageSection> languages;
    for (const RawSection &raw : std::as_const(sections)) {
        if (raw.name == QLatin1String(NonLanguageSection))
            continue;
        bool ok = false;
        const int lcid = raw.name.toInt(&ok, 10);
        if (!ok || raw.name.isEmpty() || !std::all_of(raw.name.begin(), raw.name.end(), [](QChar c) { return c.isDigit(); }))
            throw DolmiraError(
                QStringLiteral("The language file %1 has a section \"%2\" that does not name a locale").arg(path, raw.name));

        LanguageSection language;
        language.lcid = lcid;
        if (raw.unicode)
            language.texts.readUnicode(raw.text, text);
        else
            language.texts.readAnsi(raw.bytes, bytes, (AnsiCodePage(lcid) == "windows-1251" ? Windows1251 : Windows1252).data());
        languages.append(std::move(language));
    }
    return languages;
}
