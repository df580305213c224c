#pragma once

#include "expected.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::cli {

// A pattern that matched no file.
struct UnmatchedPattern {
    std::string pattern;
};

// The files that file arguments (UTF-8) name. With `expandWildcards` (on
// Windows, whose shells leave it to the program, quoted or not) an argument
// whose last part holds `*` or `?` stands for the files of its folder whose
// names it matches, case ignored as Windows ignores it, in catalogue order;
// one that matches none is refused. Elsewhere the shell has done that.
Expected<std::vector<std::filesystem::path>, UnmatchedPattern>
fileArguments(const std::vector<std::string>& arguments, bool expandWildcards);

// Whether `name` matches `pattern`, where `*` stands for any run of
// characters and `?` for one, letters compared as Windows compares them.
bool wildcardMatches(std::string_view pattern, std::string_view name);

} // namespace kestrune::cli
