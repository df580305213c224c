#pragma once

#include <ostream>

namespace kestrune::cli {

// Flushes `out` and tells whether everything written to it arrived; when not,
// says so on `errors`. A command whose output is cut short (a full disk, a
// closed pipe, /dev/full) must not exit as if it had succeeded.
bool outputComplete(std::ostream& out, std::ostream& errors);

} // namespace kestrune::cli
