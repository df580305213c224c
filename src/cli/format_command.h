#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

namespace kestrune::cli {

struct FormatOptions {
    std::vector<std::filesystem::path> files;
    bool check = false; // change nothing; name the files that would change
    bool write = false; // replace the files that would change
};

// `kestrune format`: reads each file and writes it in the module's YAML form,
// keeping every key and value. Without options the formatted texts go to
// `out`, file after file. A file that cannot be read or written is reported
// on `errors` as "PATH:LINE:COLUMN: message" and left as it is; the others
// are still done. Returns the exit status: 2 when a file could not be read
// or written, or `out` failed (nothing more is written to it then), else 1
// when --check found files that would change, else 0.
int runFormat(const FormatOptions& options, std::ostream& out, std::ostream& errors);

} // namespace kestrune::cli
