#pragma once

#include <QString>

#include <functional>

// Files of the calculation written whole under a hidden name beside their target, and put in
// place in one step, so that a crash or a full disk on the way never leaves a part of a file
// under the target's name. `build` writes the file at the path it is given.
namespace FileCopy {

// Makes a new file at `path`: linked to its name only when complete, and never over a file
// that appeared there meanwhile. Throws DolmiraError naming `path`.
void CreateWhole(const QString &path, const std::function<void(const QString &part)> &build);

// Replaces the file at `path` (or makes it) in one rename once the new one is complete.
// Throws DolmiraError naming `path`.
void ReplaceWhole(const QString &path, const std::function<void(const QString &part)> &build);

} // namespace FileCopy
