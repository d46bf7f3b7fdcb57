#include "office/uZip.h"

#include "office/uOutputFile.h"

#include "config/uErrors.h"

#include <QDateTime>
#include <QDir>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <future>
#include <thread>

std::uint64_t LittleEndian(std::string_view bytes, size_t at, int width)
{
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + size_t(i)]);
    return value;
}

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

namespace {

constexpr std::uint32_t LocalSignature = 0x04034b50, CentralSignature = 0x02014b50, EndSignature = 0x06054b50,
                        Zip64EndSignature = 0x06064b50, Zip64LocatorSignature = 0x07064b50;
constexpr size_t LocalSize = 30, CentralSize = 46, EndSize = 22, Zip64EndSize = 56, Zip64LocatorSize = 20;
constexpr std::uint64_t Unset32 = 0xFFFFFFFF;
constexpr std::uint16_t Encrypted = 0x0001, DataDescriptor = 0x0008;
constexpr std::uint16_t Stored = 0, Deflated = 8;


// The sizes and offset a ZIP64 extra field holds for the fields of 32 bits that say "see
// there"; false when the field is too short for them.
bool readZip64Extra(std::string_view extra, std::uint64_t &size, std::uint64_t &packedSize, std::uint64_t &offset)
{
    for (size_t at = 0; extra.size() - at >= 4;) {
        const size_t id = LittleEndian(extra, at, 2), length = LittleEndian(extra, at + 2, 2);
        if (extra.size() - at - 4 < length)
            return true; // a damaged extra field of no use to us
        if (id == 1) {
            size_t field = at + 4;
            const size_t end = field + length;
            for (std::uint64_t *value : {&size, &packedSize, &offset}) {
                if (*value != Unset32)
                    continue;
                if (end - field < 8)
                    return false;
                *value = LittleEndian(extra, field, 8);
                field += 8;
            }
            return true;
        }
        at += 4 + length;
    }
    return true;
}

} // namespace

bool ZipReader::open(std::string_view bytes)
{
    m_bytes = bytes;
    m_entries.clear();
    if (bytes.size() < EndSize)
        return false;
    // The end record is the last one whose comment reaches the end of the package.
    size_t end = std::string_view::npos;
    const size_t lowest = bytes.size() - std::min<size_t>(bytes.size(), EndSize + 0xFFFF);
    for (size_t at = bytes.size() - EndSize + 1; at-- > lowest;)
        if (LittleEndian(bytes, at, 4) == EndSignature && at + EndSize + LittleEndian(bytes, at + 20, 2) == bytes.size()) {
            end = at;
            break;
        }
    if (end == std::string_view::npos)
        return false;
    std::uint64_t disk = LittleEndian(bytes, end + 4, 2), directoryDisk = LittleEndian(bytes, end + 6, 2);
    std::uint64_t count = LittleEndian(bytes, end + 10, 2), directorySize = LittleEndian(bytes, end + 12, 4),
                  directoryOffset = LittleEndian(bytes, end + 16, 4);
    if (count == 0xFFFF || directorySize == Unset32 || directoryOffset == Unset32) {
        // A ZIP64 package: its own end record, which a locator before the end record finds.
        if (end < Zip64LocatorSize || LittleEndian(bytes, end - Zip64LocatorSize, 4) != Zip64LocatorSignature)
            return false;
        const std::uint64_t record = LittleEndian(bytes, end - Zip64LocatorSize + 8, 8);
        if (record > end - Zip64LocatorSize || end - Zip64LocatorSize - record < Zip64EndSize ||
            LittleEndian(bytes, size_t(record), 4) != Zip64EndSignature)
            return false;
        disk = LittleEndian(bytes, size_t(record) + 16, 4);
        directoryDisk = LittleEndian(bytes, size_t(record) + 20, 4);
        count = LittleEndian(bytes, size_t(record) + 32, 8);
        directorySize = LittleEndian(bytes, size_t(record) + 40, 8);
        directoryOffset = LittleEndian(bytes, size_t(record) + 48, 8);
        end = size_t(record);
    }
    // One package in one file, its directory before the end record, room for every entry.
    if (disk != 0 || directoryDisk != 0 || directoryOffset > end || directorySize > end - directoryOffset ||
        count > directorySize / CentralSize)
        return false;
    std::vector<Entry> entries;
    entries.reserve(size_t(count));
    const size_t directoryEnd = size_t(directoryOffset + directorySize);
    size_t at = size_t(directoryOffset);
    for (std::uint64_t i = 0; i < count; ++i) {
        if (directoryEnd - at < CentralSize || LittleEndian(bytes, at, 4) != CentralSignature)
            return false;
        Entry entry;
        entry.system = std::uint8_t(LittleEndian(bytes, at + 5, 1));
        entry.flags = std::uint16_t(LittleEndian(bytes, at + 8, 2));
        entry.method = std::uint16_t(LittleEndian(bytes, at + 10, 2));
        entry.crc = std::uint32_t(LittleEndian(bytes, at + 16, 4));
        entry.packedSize = LittleEndian(bytes, at + 20, 4);
        entry.size = LittleEndian(bytes, at + 24, 4);
        const size_t nameLength = LittleEndian(bytes, at + 28, 2), extraLength = LittleEndian(bytes, at + 30, 2),
                     commentLength = LittleEndian(bytes, at + 32, 2);
        const std::uint64_t startDisk = LittleEndian(bytes, at + 34, 2);
        entry.attributes = std::uint32_t(LittleEndian(bytes, at + 38, 4));
        entry.localOffset = LittleEndian(bytes, at + 42, 4);
        if (directoryEnd - at - CentralSize < nameLength + extraLength + commentLength)
            return false;
        entry.name.assign(bytes.substr(at + CentralSize, nameLength));
        if (!readZip64Extra(bytes.substr(at + CentralSize + nameLength, extraLength), entry.size, entry.packedSize,
                            entry.localOffset) ||
            (startDisk != 0 && startDisk != 0xFFFF))
            return false;
        at += CentralSize + nameLength + extraLength + commentLength;
        entries.push_back(std::move(entry));
    }
    m_entries = std::move(entries);
    return true;
}

bool ZipReader::read(const Entry &entry, std::string &content) const
{
    content.clear();
    if ((entry.flags & Encrypted) || (entry.method != Stored && entry.method != Deflated))
        return false;
    const std::string_view bytes = m_bytes;
    if (entry.localOffset > bytes.size() || bytes.size() - entry.localOffset < LocalSize)
        return false;
    const size_t at = size_t(entry.localOffset);
    const size_t nameLength = LittleEndian(bytes, at + 26, 2), extraLength = LittleEndian(bytes, at + 28, 2);
    if (LittleEndian(bytes, at, 4) != LocalSignature || LittleEndian(bytes, at + 8, 2) != entry.method ||
        bytes.size() - at - LocalSize < nameLength + extraLength || bytes.substr(at + LocalSize, nameLength) != entry.name)
        return false;
    // Without a data descriptor after the data, the local header repeats the checksum and the
    // sizes (or leaves the sizes to its ZIP64 field).
    if (!(LittleEndian(bytes, at + 6, 2) & DataDescriptor)) {
        const std::uint64_t packedSize = LittleEndian(bytes, at + 18, 4), size = LittleEndian(bytes, at + 22, 4);
        if (LittleEndian(bytes, at + 14, 4) != entry.crc || (packedSize != Unset32 && packedSize != entry.packedSize) ||
            (size != Unset32 && size != entry.size))
            return false;
    }
    const size_t data = at + LocalSize + nameLength + extraLength;
    if (entry.packedSize > bytes.size() - data || entry.size > content.max_size())
        return false;
    const std::string_view packed = bytes.substr(data, size_t(entry.packedSize));
    if (entry.method == Stored) {
        if (packed.size() != entry.size)
            return false;
        content.assign(packed);
    } else {
        content.resize(size_t(entry.size));
        z_stream z{};
        if (inflateInit2(&z, -15) != Z_OK)
            return false;
        // zlib counts in 32 bits: the input and the output are handed over in steps. Past the
        // declared size there is room for one byte, which a part larger than it declares fills.
        constexpr size_t Step = 1 << 30;
        auto *in = reinterpret_cast<const Bytef *>(packed.data());
        auto *out = reinterpret_cast<Bytef *>(content.data());
        size_t inLeft = packed.size(), outLeft = content.size();
        Bytef beyond = 0;
        bool intoBeyond = false;
        int status = Z_OK;
        while (status == Z_OK) {
            if (z.avail_in == 0 && inLeft > 0) {
                z.next_in = const_cast<Bytef *>(in);
                z.avail_in = uInt(std::min(inLeft, Step));
                in += z.avail_in;
                inLeft -= z.avail_in;
            }
            if (z.avail_out == 0) {
                if (outLeft > 0) {
                    z.next_out = out;
                    z.avail_out = uInt(std::min(outLeft, Step));
                    out += z.avail_out;
                    outLeft -= z.avail_out;
                } else if (!intoBeyond) {
                    z.next_out = &beyond;
                    z.avail_out = 1;
                    intoBeyond = true;
                } else {
                    break; // more than declared
                }
            }
            status = inflate(&z, Z_NO_FLUSH);
        }
        inflateEnd(&z);
        if (status != Z_STREAM_END || outLeft != 0 || z.avail_out != (intoBeyond ? 1u : 0u))
            return false;
    }
    // The checksum over the content, in steps that fit zlib's counts.
    uLong crc = crc32(0, nullptr, 0);
    for (size_t done = 0; done < content.size();) {
        const size_t step = std::min<size_t>(content.size() - done, UINT_MAX);
        crc = crc32(crc, reinterpret_cast<const Bytef *>(content.data() + done), uInt(step));
        done += step;
    }
    return crc == entry.crc;
}
