#include "uZip.h"

#include "../config/uErrors.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>

#include <zlib.h>

#include <algorithm>
#include <future>
#include <thread>

namespace {

// Entries larger than this are compressed in parallel pieces.
constexpr size_t ParallelFrom = 1 << 20;
constexpr int Level = 6;
constexpr size_t Window = 32768;

struct Piece {
    std::string data;
    uLong crc = 0;
    size_t length = 0;
};

// Deflates text[begin, end) as part of one raw deflate stream: primed with the 32 KB before
// it, ended with a sync flush, or with the stream's end when it is the last piece.
Piece deflatePiece(const std::string &text, size_t begin, size_t end, bool last)
{
    Piece piece;
    piece.length = end - begin;
    piece.crc = crc32(0, reinterpret_cast<const Bytef *>(text.data() + begin), uInt(end - begin));
    z_stream z{};
    deflateInit2(&z, Level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    if (begin > 0) {
        const size_t from = begin > Window ? begin - Window : 0;
        deflateSetDictionary(&z, reinterpret_cast<const Bytef *>(text.data() + from), uInt(begin - from));
    }
    piece.data.resize(deflateBound(&z, uLong(end - begin)) + 16);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data() + begin));
    z.avail_in = uInt(end - begin);
    z.next_out = reinterpret_cast<Bytef *>(piece.data.data());
    z.avail_out = uInt(piece.data.size());
    deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    piece.data.resize(piece.data.size() - z.avail_out);
    deflateEnd(&z);
    return piece;
}

struct Compressed {
    std::string data;
    uLong crc = 0;
};

Compressed compress(const std::string &text)
{
    const size_t pieces = text.size() < ParallelFrom ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::future<Piece>> work;
    const size_t step = (text.size() + pieces - 1) / std::max<size_t>(pieces, 1);
    for (size_t i = 0; i < pieces; ++i) {
        const size_t begin = std::min(text.size(), i * step), end = std::min(text.size(), begin + step);
        const bool last = i + 1 == pieces;
        work.push_back(std::async(i + 1 == pieces ? std::launch::deferred : std::launch::async,
                                  [&text, begin, end, last] { return deflatePiece(text, begin, end, last); }));
    }
    Compressed out;
    out.crc = crc32(0, nullptr, 0);
    for (auto &w : work) {
        Piece piece = w.get();
        out.crc = crc32_combine(out.crc, piece.crc, z_off_t(piece.length));
        out.data += piece.data;
    }
    return out;
}

void put16(std::string &out, unsigned value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

void put32(std::string &out, unsigned long value)
{
    put16(out, unsigned(value & 0xFFFF));
    put16(out, unsigned((value >> 16) & 0xFFFF));
}

// The fields a local header and a central directory entry share, from "version needed" to
// the name's length.
void putEntryFields(std::string &out, unsigned flags, unsigned time, unsigned date, uLong crc, size_t packed,
                    size_t size, size_t nameLength)
{
    put16(out, 20);
    put16(out, flags);
    put16(out, 8); // deflated
    put16(out, time);
    put16(out, date);
    put32(out, crc);
    put32(out, packed);
    put32(out, size);
    put16(out, unsigned(nameLength));
}

} // namespace

void WriteZip(const QString &path, const std::vector<std::pair<std::string, const std::string *>> &entries)
{
    const QDateTime now = QDateTime::currentDateTime();
    const unsigned dosTime = unsigned(now.time().hour() << 11 | now.time().minute() << 5 | now.time().second() / 2);
    const unsigned dosDate = unsigned((std::max(now.date().year(), 1980) - 1980) << 9 | now.date().month() << 5 | now.date().day());
    constexpr unsigned Utf8Names = 0x0800;

    std::string archive, directory;
    for (const auto &[name, content] : entries) {
        if (content->size() > 0xFFFFFFFFu)
            throw DolmiraError(QStringLiteral("Cannot write \"%1\": a part is too large").arg(QDir::toNativeSeparators(path)));
        const Compressed packed = compress(*content);
        const unsigned long offset = archive.size();
        put32(archive, 0x04034b50);
        putEntryFields(archive, Utf8Names, dosTime, dosDate, packed.crc, packed.data.size(), content->size(), name.size());
        put16(archive, 0); // extra field
        archive += name;
        archive += packed.data;

        put32(directory, 0x02014b50);
        put16(directory, 20); // version made by
        putEntryFields(directory, Utf8Names, dosTime, dosDate, packed.crc, packed.data.size(), content->size(), name.size());
        put16(directory, 0); // extra field
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory += name;
    }
    const unsigned long directoryOffset = archive.size();
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, unsigned(entries.size()));
    put16(archive, unsigned(entries.size()));
    put32(archive, directory.size());
    put32(archive, directoryOffset);
    put16(archive, 0);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(archive.data(), qint64(archive.size())) != qint64(archive.size()) ||
        !file.commit())
        throw DolmiraError(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}
