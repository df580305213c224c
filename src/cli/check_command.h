#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kestrune::cli {

// How the findings are printed.
enum class CheckFormat {
    Text,   // "PATH[:LINE:COLUMN]: message [rule]", then a summary line
    GitHub, // a GitHub Actions annotation per finding, then the summary line
    Json,   // a JSON object per line per finding; the summary on `errors`
};

struct CheckCommandOptions {
    // The content tree's top folder; none: the working folder or its parent,
    // whichever holds a "Modules" folder (moduleRootFor).
    std::optional<std::filesystem::path> root;
    bool quiet = false;    // the summary line only
    unsigned threads = 0;  // 0: one per core
    bool progress = false; // a progress line on `errors` for runs of more than half a second
    CheckFormat format = CheckFormat::Text;
    std::vector<std::string> disabled = {}; // names of rules to leave out
};

// `kestrune check`: reads every file of the content tree as the editor reads
// it and prints, in catalogue order, one line per finding, then a summary
// line. Returns 0 when nothing was found, 1 when something was, 2 when there
// is no module (no "Modules" folder) or it holds no content folder at all, a
// rule to disable has no such name, or `out` did not take the whole report.
int runCheck(const CheckCommandOptions& options, std::ostream& out, std::ostream& errors);

} // namespace kestrune::cli
