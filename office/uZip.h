#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One entry of a package: its name and its content, given as pieces that follow one another
// (a part serialized on several threads comes as several pieces).
struct ZipEntry {
    std::string name;
    std::vector<std::string_view> content;
};

// A little-endian number of `width` bytes (at most 8) at `at` in `bytes`, which the caller has
// checked lie inside: the byte order of ZIP and of compound files.
std::uint64_t LittleEndian(std::string_view bytes, size_t at, int width);

// Writes a ZIP package: each entry deflated (a large one in parallel pieces, as pigz does,
// which still makes one ordinary deflate stream), names in UTF-8. The file appears under its
// name only when complete and on disk, through TOutputFile. Throws DolmiraError naming the
// file when it cannot be written.
void WriteZip(const QString &path, const std::vector<ZipEntry> &entries);

// A ZIP package read from bytes in memory, which must outlive the reader: the central
// directory, and each entry unpacked on request and checked whole. Reads stored and deflated
// entries and ZIP64 sizes and offsets; encrypted entries and other methods cannot be read.
class ZipReader {
public:
    struct Entry {
        std::string name; // as the package spells it
        std::uint64_t size = 0, packedSize = 0;
        std::uint8_t system = 0;      // the system that made the entry (3: Unix)
        std::uint32_t attributes = 0; // external attributes (on Unix, the mode in the high half)

    private:
        friend class ZipReader;
        std::uint32_t crc = 0;
        std::uint16_t flags = 0, method = 0;
        std::uint64_t localOffset = 0;
    };
    static constexpr std::uint8_t SystemUnix = 3;

    // Reads the central directory; false when `bytes` is not a ZIP package whose directory
    // lies whole inside it.
    bool open(std::string_view bytes);
    const std::vector<Entry> &entries() const { return m_entries; }
    // The entry's content into `content`, when it is whole: its local header agrees with the
    // directory, its data lies inside the package, and it unpacks to exactly its size and
    // checksum. Nothing beyond the declared size is ever unpacked.
    bool read(const Entry &entry, std::string &content) const;

private:
    std::string_view m_bytes;
    std::vector<Entry> m_entries;
};
