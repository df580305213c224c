#pragma once

#include <filesystem>
#include <ostream>

namespace kestrune::cli {

// Before a command reads the module at `root`: finishes or undoes a change
// to several files that was cut short there (a rename killed midway), and
// says on `errors` what it did, if anything.
void recoverModule(const std::filesystem::path& root, std::ostream& errors);

} // namespace kestrune::cli
