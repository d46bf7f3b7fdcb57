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
// The same with the sex: 1 a man, 0 a woman.
using GetFIOPadegFSASSexFn = qint32 (*)(const char *fio, qint32 sex, qint32 padeg, char *result, qint32 *length);

constexpr auto ExportName = "GetFIOPadegFSAS";
constexpr auto SexExportName = "GetFIOPadegFSASSex";
constexpr qint32 BufferTooSmall = -3;
// A capacity asked for beyond this is no name's: the library is not believed.
constexpr qint32 LargestCapacity = 1 << 16;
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

QString DeclineFullName(const QString &fullName, int padeg, NameSex sex)
{
    if (!libraryHandle) {
        // An absolute path: the dynamic loader's search (and the current directory) plays no part.
        const QString path = QFileInfo(PadegLibraryPath()).absoluteFilePath();
        libraryHandle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!libraryHandle)
            throw SilentAbort();
    }

    auto decline = reinterpret_cast<GetFIOPadegFSASFn>(dlsym(libraryHandle, ExportName));
    if (!decline)
        throw DolmiraError(Text("sMsgPadegNoFunction"));
    // A library without the sex export declines by the name alone.
    const auto declineBySex = sex == NameSex::FromName
                                  ? nullptr
                                  : reinterpret_cast<GetFIOPadegFSASSexFn>(dlsym(libraryHandle, SexExportName));

    // The library reads and writes Windows-1251 only. A name with a letter outside it (Ә, Ү,
    // ü, ç) would reach it with "?" in that place and come back so: it is given back as typed,
    // undeclined, which a reader can put right where a "?" would be a wrong name.
    if (!DeclinableName(fullName))
        return fullName;
    const QByteArray name = QStringEncoder(LibraryCodePage).encode(fullName);

    // First the capacity of the name's length and ten; a long compound name declined can be
    // longer still, and then the library says how much it needs.
    qint32 capacity = qint32(fullName.size()) + 10;
    for (int attempt = 0;; ++attempt) {
        std::vector<char> buffer(size_t(capacity) + 1, '\0'); // released on every path
        qint32 length = capacity;
        const qint32 code = declineBySex ? declineBySex(name.constData(), sex == NameSex::Male ? 1 : 0, padeg,
                                                        buffer.data(), &length)
                                         : decline(name.constData(), padeg, buffer.data(), &length);
        if (code == BufferTooSmall && attempt == 0 && length > capacity && length <= LargestCapacity) {
            capacity = length;
            continue;
        }
        if (code != 0)
            throw DolmiraError(messageForCode(code));
        const qint32 written = std::clamp(length, 0, capacity);
        return QStringDecoder(LibraryCodePage).decode(QByteArrayView(buffer.data(), written));
    }
}
