#pragma once

#include <QString>

#include <string>
#include <utility>
#include <vector>

// Writes a ZIP package: each entry deflated (a large one in parallel pieces, as pigz does,
// which still makes one ordinary deflate stream), names in UTF-8. The file appears under its
// name only when complete. Throws DolmiraError naming the file when it cannot be written.
void WriteZip(const QString &path, const std::vector<std::pair<std::string, const std::string *>> &entries);
