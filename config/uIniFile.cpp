#include "uIniFile.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool isSectionLine(const QString &trimmed) { return trimmed.startsWith(u'[') && trimmed.endsWith(u']'); }

QString sectionName(const QString &trimmed) { return trimmed.mid(1, trimmed.size() - 2).trimmed(); }

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return; // a missing or unreadable file reads as empty
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_lines = text.split(u'\n');
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

int IniFile::findKey(const QString &section, const QString &key, int *sectionEnd) const
{
    bool inSection = false;
    int found = -1;
    if (sectionEnd)
        *sectionEnd = -1;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString trimmed = m_lines[i].trimmed();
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
    const QString trimmed = m_lines[line].trimmed();
    return trimmed.mid(trimmed.indexOf(u'=') + 1).trimmed();
}

int IniFile::readInteger(const QString &section, const QString &key, int fallback) const
{
    const QString text = readString(section, key, QString());
    bool ok = false;
    int value = 0;
    if (text.size() >= 3 && (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X"))))
        value = static_cast<int>(text.mid(2).toUInt(&ok, 16));
    else
        value = text.toInt(&ok, 10);
    return ok ? value : fallback;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    int sectionEnd = -1;
    const int line = findKey(section, key, &sectionEnd);
    QStringList lines = m_lines;
    const QString entry = key + u'=' + value;
    if (line >= 0)
        lines[line] = entry;
    else if (sectionEnd >= 0)
        lines.insert(sectionEnd, entry);
    else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(u'[' + section + u']');
        lines.append(entry);
    }

    // Written to a temporary file and renamed over the old one, so a crash never leaves a
    // half-written settings file.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join(u'\n') + u'\n').toUtf8());
    if (!file.commit())
        return false;
    m_lines = lines;
    return true;
}
