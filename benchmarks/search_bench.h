#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrune::bench {

// A figure beside its floor, both in seconds.
struct SearchRow {
    std::string figure;
    double value;
    std::string floorName;
    double floor;
};

// A goal's value in each round (a ratio, or milliseconds), for its median and range.
struct SearchGoal {
    std::string name;
    std::vector<double> rounds;
    double limit;
};

struct SearchFigures {
    std::vector<SearchRow> rows;
    std::vector<SearchGoal> goals;
};

// The search of the module at `tree` for texts that a few files hold, that
// many do, and that none does: in this process (the catalogue built, then
// every file searched), and as `kestrune find` started from `kestrune`
// (skipped where it is not built), in turns with GNU grep's `grep -rF` over
// the same folders as the floor; and the time from the search's start to
// its first batch of hits. Goals: the whole search at most 1.5 times grep,
// the first hits within 100 ms.
SearchFigures timeSearch(const std::filesystem::path& tree, const std::filesystem::path& kestrune,
                         int rounds = 9);

} // namespace kestrune::bench
