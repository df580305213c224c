#pragma once

#include <filesystem>
#include <string>

namespace kestrune::bench {

struct FirstPaint {
    double seconds;    // from just before the start to the "painted" line
    long peakMemoryKb; // the child's maximum resident set size
};

// Starts `program` in `folder` on the offscreen platform and waits for its
// "painted" line.
FirstPaint timeToFirstPaint(const std::filesystem::path& program,
                            const std::filesystem::path& folder);

} // namespace kestrune::bench
