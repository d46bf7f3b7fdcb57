#include "documents/uPadeg.h"

#include "config/uConfig.h"
#include "config/uErrors.h"
#include "config/uLocalization.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <dlfcn.h>

#include <algorithm>
#include <vector>

namespace {

using GetFIOPadegFSASFn = qint32 (*)(const char *fio, qint32 padeg, char *result, qint32 *length);

constexpr auto ExportName = "GetFIOPadegFSAS";
constexpr auto LibraryCodePage = "windows-1251";

void *libraryHandle = nullptr;
QString libraryPathOverride;

struct Releaser {
    ~Releaser() { UnloadPadegLibrary(); }
} releaseAtExit;

QString messageForCode(qint32 code)
{
    switch (code) {
    case -1: return Text("sMsgPadegBadCase");
    case -2: return Text("sMsgPadegBadGender");
    case -3: return Text("sMsgPadegBuffer");
    default: return Text("sMsgPadegUnknownCode").arg(code);
    }
}

} // namespace

QString PadegLibraryPath()
{
    if (!libraryPathOverride.isEmpty())
        return libraryPathOverride;
    return ApplicationLibraryFolder() + QStringLiteral("/libpadeg.so");
}

void SetPadegLibraryPath(const QString &path)
{
    UnloadPadegLibrary();
    libraryPathOverride = path;
}

void UnloadPadegLibrary()
{
    if (libraryHandle)
        dlclose(libraryHandle);
    libraryHandle = nullptr;
}

bool DeclinableName(const QString &fullName)
{
    const QByteArray name = QStringEncoder(LibraryCodePage).encode(fullName);
    return QString(QStringDecoder(LibraryCodePage).decode(name)) == fullName;
}

QString DeclineFullName(const QString &fullName, int padeg)
{
    if (!libraryHandle) {
        // An absolute path: the dynamic loader's search (and the current directory) plays no part.
        const QString path = QFileInfo(PadegLibraryPath()).absoluteFilePath();
        libraryHandle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!libraryHandle)
            throw SilentAbort();
    }

    QString result;
    auto decline = reinterpret_cast<GetFIOPadegFSASFn>(dlsym(libraryHandle, ExportName));
    if (!decline)
        throw DolmiraError(Text("sMsgPadegNoFunction"));

    // The library reads and writes Windows-1251 only. A name with a letter outside it (Ә, Ү,
    // ü, ç) would reach it with "?" in that place and come back so: it is given back as typed,
    // undeclined, which a reader can put right where a "?" would be a wrong name.
    if (!DeclinableName(fullName))
        return fullName;
    const QByteArray name = QStringEncoder(LibraryCodePage).encode(fullName);

    const qint32 capacity = qint32(fullName.size()) + 10;
    std::vector<char> buffer(size_t(capacity) + 1, '\0'); // released on every path
    qint32 length = capacity;
    const qint32 code = decline(name.constData(), padeg, buffer.data(), &length);
    if (code != 0)
        throw DolmiraError(messageForCode(code));
    const qint32 written = std::clamp(length, 0, capacity);
    result = QStringDecoder(LibraryCodePage).decode(QByteArrayView(buffer.data(), written));
    return result;
}
