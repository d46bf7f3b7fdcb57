#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

// One entry of a package: its name and its content, given as pieces that follow one another
// (a part serialized on several threads comes as several pieces).
struct ZipEntry {
    std::string name;
    std::vector<std::string_view> content;
};

// Writes a ZIP package: each entry deflated (a large one in parallel pieces, as pigz does,
// which still makes one ordinary deflate stream), names in UTF-8. The file appears under its
// name only when complete and on disk, through TOutputFile. Throws DolmiraError naming the
// file when it cannot be written.
void WriteZip(const QString &path, const std::vector<ZipEntry> &entries);
