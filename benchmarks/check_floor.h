#pragma once

#include <cstddef>
#include <filesystem>

namespace kestrune::bench {

// The floor of the module check: the folders' names read, each ".yml" file
// read, and libyaml's parse run over it, on one thread, nothing kept. Counts
// the files.
std::size_t readAndParseBare(const std::filesystem::path& contentRoot);

} // namespace kestrune::bench
