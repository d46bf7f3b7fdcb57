#include "office/uZip.h"

#include "office/uOutputFile.h"

#include "config/uErrors.h"

#include <QDateTime>
#include <QDir>

#include <zlib.h>

#include <algorithm>
#include <future>
#include <thread>

namespace {

// Entries larger than this are compressed in parallel pieces, and at zlib's fast level: such
// a part is a long run of table rows alike, which the fast level packs as small as the default
// one (a 4 MB table part: 171.7 KB against 173.6 KB) in a third of the time. Smaller parts
// keep the default level, which packs text and styles tighter.
constexpr size_t ParallelFrom = 1 << 20;
constexpr int LargeLevel = 3;
constexpr int Level = 6;
constexpr size_t Window = 32768;

// A stretch of an entry's content with the text before it, which primes the compressor.
struct Segment {
    std::string_view text, before;
    bool last = false;
};

struct Piece {
    std::string data;
    uLong crc = 0;
    size_t length = 0;
};

// Deflates a segment as part of one raw deflate stream: primed with up to 32 KB of the text
// before it, ended with a sync flush, or with the stream's end when it is the last segment.
Piece deflateSegment(const Segment &segment, int level)
{
    const auto bytes = [](std::string_view text) { return reinterpret_cast<const Bytef *>(text.data()); };
    Piece piece;
    piece.length = segment.text.size();
    piece.crc = crc32(0, bytes(segment.text), uInt(segment.text.size()));
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    if (!segment.before.empty()) {
        const std::string_view window = segment.before.substr(segment.before.size() - std::min(segment.before.size(), Window));
        deflateSetDictionary(&z, bytes(window), uInt(window.size()));
    }
    piece.data.resize(deflateBound(&z, uLong(segment.text.size())) + 16);
    z.next_in = const_cast<Bytef *>(bytes(segment.text));
    z.avail_in = uInt(segment.text.size());
    z.next_out = reinterpret_cast<Bytef *>(piece.data.data());
    z.avail_out = uInt(piece.data.size());
    deflate(&z, segment.last ? Z_FINISH : Z_SYNC_FLUSH);
    piece.data.resize(piece.data.size() - z.avail_out);
    deflateEnd(&z);
    return piece;
}

struct Compressed {
    std::string data;
    uLong crc = 0;
    size_t size = 0;
};

Compressed compress(const std::vector<std::string_view> &content)
{
    size_t size = 0;
    for (std::string_view piece : content)
        size += piece.size();
    // Segments of about equal size, one a thread; a piece longer than that is cut.
    const size_t threads = size < ParallelFrom ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    const size_t step = std::max<size_t>((size + threads - 1) / threads, 1);
    std::vector<Segment> segments;
    std::string_view previous;
    for (std::string_view piece : content) {
        for (size_t at = 0; at < piece.size(); at += step)
            segments.push_back({piece.substr(at, step), at == 0 ? previous : piece.substr(0, at), false});
        if (!piece.empty())
            previous = piece;
    }
    if (segments.empty())
        segments.push_back({});
    segments.back().last = true;
    const int level = size < ParallelFrom ? Level : LargeLevel;

    // The segments in as many runs as there are threads: the other runs on threads of their
    // own, the last one on this thread meanwhile.
    const size_t runs = std::min(threads, segments.size());
    const auto run = [&segments, runs, level](size_t k) {
        std::vector<Piece> pieces;
        for (size_t i = segments.size() * k / runs; i < segments.size() * (k + 1) / runs; ++i)
            pieces.push_back(deflateSegment(segments[i], level));
        return pieces;
    };
    std::vector<std::future<std::vector<Piece>>> work;
    for (size_t k = 0; k + 1 < runs; ++k)
        work.push_back(std::async(std::launch::async, run, k));
    const std::vector<Piece> last = run(runs - 1);
    Compressed out;
    out.size = size;
    out.crc = crc32(0, nullptr, 0);
    const auto append = [&out](const std::vector<Piece> &pieces) {
        for (const Piece &p : pieces) {
            out.crc = crc32_combine(out.crc, p.crc, z_off_t(p.length));
            out.data += p.data;
        }
    };
    for (auto &w : work)
        append(w.get());
    append(last);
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

void WriteZip(const QString &path, const std::vector<ZipEntry> &entries)
{
    const QDateTime now = QDateTime::currentDateTime();
    const unsigned dosTime = unsigned(now.time().hour() << 11 | now.time().minute() << 5 | now.time().second() / 2);
    const unsigned dosDate = unsigned((std::max(now.date().year(), 1980) - 1980) << 9 | now.date().month() << 5 | now.date().day());
    constexpr unsigned Utf8Names = 0x0800;

    std::string archive, directory;
    for (const auto &[name, content] : entries) {
        const Compressed packed = compress(content);
        if (packed.size > 0xFFFFFFFFu || packed.data.size() > 0xFFFFFFFFu)
            throw DolmiraError(QStringLiteral("Cannot write «%1»: a part is too large").arg(QDir::toNativeSeparators(path)));
        const unsigned long offset = archive.size();
        put32(archive, 0x04034b50);
        putEntryFields(archive, Utf8Names, dosTime, dosDate, packed.crc, packed.data.size(), packed.size, name.size());
        put16(archive, 0); // extra field
        archive += name;
        archive += packed.data;

        put32(directory, 0x02014b50);
        put16(directory, 20); // version made by
        putEntryFields(directory, Utf8Names, dosTime, dosDate, packed.crc, packed.data.size(), packed.size, name.size());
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

    TOutputFile file(path);
    file.write(archive);
    file.commit();
}
