#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>

namespace kestrune::cli {

struct CheckOptions {
    // The content tree's top folder; none: the parent of the working folder,
    // as the editor takes it.
    std::optional<std::filesystem::path> root;
    bool quiet = false;    // the summary line only
    unsigned threads = 0;  // 0: one per core
    bool progress = false; // a progress line on `errors` for runs of more than half a second
};

// `kestrune check`: reads every file of the content tree as the editor reads
// it and prints, in catalogue order, one line per finding in the form
// "PATH:LINE:COLUMN: message" (or "PATH: message"), then a summary line.
// Returns 0 when nothing was found, 1 when something was, 2 when the folder
// holds no content folder at all or `out` did not take the whole report.
int runCheck(const CheckOptions& options, std::ostream& out, std::ostream& errors);

} // namespace kestrune::cli
