/*
 * Keeps what the program remembers between runs (the last folder, the window's layout and choices,
 * the recent calculations) in an ini file under the user's state folder. Nothing is cached here:
 * each public function reads the state anew through readState, and those that change it edit that
 * copy and hand it to writeState. The recent list passes through recentIn and writeRecent, which
 * turn numbered keys into a list and back.
 */
#include "config/uState.h"

#include "config/uConfig.h"
#include "config/uIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

const QString RecentSection = QStringLiteral("recent");
const QString WindowSection = QStringLiteral("window");
const QString FolderKey = QStringLiteral("Folder");
const QString GeometryKey = QStringLiteral("Geometry");
const QString VariantKey = QStringLiteral("Variant");
const QString PriceKey = QStringLiteral("Price");

// Keys count from 1 while callers count from 0, so index 0 is "File1".
QString recentKey(int i) { return QStringLiteral("File%1").arg(i + 1); }

// Where older versions kept each remembered value: a key of the settings file's [recent]
// section, and the section and key it has in the state file.
struct Moved {
    QString oldKey;
    QString section;
    QString key;
};

QList<Moved> movedKeys()
{
    QList<Moved> moved{{FolderKey, RecentSection, FolderKey},
                       {QStringLiteral("Window"), WindowSection, GeometryKey},
                       {VariantKey, WindowSection, VariantKey},
                       {PriceKey, WindowSection, PriceKey}};
    for (int i = 0; i < RecentLimit; ++i)
        moved.append({recentKey(i), RecentSection, recentKey(i)});
    return moved;
}

QString stateHome()
{
    // Relative paths in the XDG variables are invalid and ignored.
    const QString home = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset variable reads as an empty string, which is not absolute, so it takes the fallback
    // too.
    return QDir::isAbsolutePath(home) ? QDir::cleanPath(home) : QDir::homePath() + QStringLiteral("/.local/state");
}

IniFile readState()
{
    const QString path = StateFilePath();
    IniFile state(path);
    // Once the state file exists it alone counts; old values in the settings file are no longer
    // looked at.
    if (QFileInfo::exists(path) || AppDataDir.isEmpty())
        return state;
    const IniFile settings(SettingsFilePath());
    // The old values are copied in memory only. Until some function writes the state, every read
    // gathers them again.
    for (const Moved &moved : movedKeys())
        if (settings.hasKey(RecentSection, moved.oldKey))
            state.setString(moved.section, moved.key, settings.readString(RecentSection, moved.oldKey, QString()));
    return state;
}

void writeState(const IniFile &state)
{
    // Missing folders are made private to the user, as the XDG convention asks.
    const QString folder = QFileInfo(StateFilePath()).absolutePath();
    QString made;
    for (const QString &part : folder.split(u'/', Qt::SkipEmptyParts)) {
        made += u'/' + part;
        // Folders are made from the root down, since mkdir creates one level at a time; those that
        // exist keep their permissions.
        if (!QFileInfo(made).isDir())
            ::mkdir(QFile::encodeName(made).constData(), 0700);
    }
    state.save();
}

} // namespace

QString StateFilePath() { return stateHome() + QStringLiteral("/Dolmira/dolmira.state"); }

QString LastCalculationFolder()
{
    const QString folder = readState().readString(RecentSection, FolderKey, QString());
    // A folder that has since vanished gives an empty string, though its entry stays in the file.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberCalculationFolder(const QString &folder)
{
    IniFile state = readState();
    state.setString(RecentSection, FolderKey, folder);
    writeState(state);
}

WindowMemory RememberedWindow()
{
    const IniFile state = readState();
    WindowMemory memory;
    // The geometry is binary, so it is stored as Base64 text; RememberWindow does the reverse.
    memory.geometry = QByteArray::fromBase64(state.readString(WindowSection, GeometryKey, QString()).toLatin1());
    memory.variant = state.readInteger(WindowSection, VariantKey, -1);
    memory.price = state.readInteger(WindowSection, PriceKey, -1);
    return memory;
}

void RememberWindow(const WindowMemory &memory)
{
    IniFile state = readState();
    state.setString(WindowSection, GeometryKey, QString::fromLatin1(memory.geometry.toBase64()));
    state.setString(WindowSection, VariantKey, QString::number(memory.variant));
    state.setString(WindowSection, PriceKey, QString::number(memory.price));
    writeState(state);
}

namespace {

QStringList recentIn(const IniFile &state)
{
    QStringList paths;
    for (int i = 0; i < RecentLimit; ++i)
        if (const QString path = state.readString(RecentSection, recentKey(i), QString()); !path.isEmpty())
            paths << path;
    return paths;
}

void writeRecent(IniFile &state, const QStringList &paths)
{
    // Slots past the end of the list are blanked if they exist, or old paths would reappear. With
    // File1 to File3 stored and two paths left, File3 becomes empty, and recentIn skips it.
    for (int i = 0; i < RecentLimit; ++i)
        if (i < paths.size() || state.hasKey(RecentSection, recentKey(i)))
            state.setString(RecentSection, recentKey(i), paths.value(i));
    writeState(state);
}

} // namespace

QStringList RecentCalculations() { return recentIn(readState()); }

void RememberRecentCalculation(const QString &path)
{
    IniFile state = readState();
    QStringList paths = recentIn(state);
    // Removing the path first moves a repeated entry to the front instead of listing it twice.
    paths.removeAll(path);
    paths.prepend(path);
    writeRecent(state, paths.mid(0, RecentLimit));
}

void ForgetRecentCalculations(const QStringList &gone)
{
    IniFile state = readState();
    QStringList paths = recentIn(state);
    for (const QString &path : gone)
        paths.removeAll(path);
    writeRecent(state, paths);
}
