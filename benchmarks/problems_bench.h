#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrune::bench {

// What the panels show of the check for one loaded file: for a typical file
// of each kind in the module at `tree` (its names looked up among all the
// module's), the findings of the file as loaded and as the form stands, in
// milliseconds, each round the median of many; beside the load of the same
// file. Goal: at most 1 ms.
struct ProblemsFigure {
    std::string kind;
    std::vector<double> problemsMs; // one a round
    std::vector<double> loadMs;
};

std::vector<ProblemsFigure> timeProblems(const std::filesystem::path& tree, int rounds = 9);

} // namespace kestrune::bench
