#include "file_arguments.h"

#include "file_name_rules.h"
#include "name_sort.h"
#include "path_text.h"
#include "platform_file.h"
#include "utf8.h"

#include <algorithm>

namespace kestrune::cli {

namespace fs = std::filesystem;

namespace {

bool isWildcard(std::string_view piece) {
    return piece.find_first_of("*?") != std::string_view::npos;
}

// Matched character by character (code points), the star by backtracking to
// the last one: linear for one star, and never worse than the product of
// the lengths.
bool matches(std::u32string_view pattern, std::u32string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t star = std::u32string_view::npos, afterStar = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            afterStar = n;
        } else if (star != std::u32string_view::npos) {
            p = star + 1;
            n = ++afterStar;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

std::u32string folded(std::string_view text) {
    std::u32string out;
    utf8::decodeValid(windowsCaseFolded(text), out);
    return out;
}

} // namespace

bool wildcardMatches(std::string_view pattern, std::string_view name) {
    return matches(folded(pattern), folded(name));
}

Expected<std::vector<fs::path>, UnmatchedPattern>
fileArguments(const std::vector<std::string>& arguments, bool expandWildcards) {
    std::vector<fs::path> files;
    for (const std::string& argument : arguments) {
        const fs::path given = pathFromUtf8(argument);
        const std::u8string last = given.filename().u8string();
        const std::string lastPiece(last.begin(), last.end());
        if (!expandWildcards || !isWildcard(lastPiece)) {
            files.push_back(given);
            continue;
        }
        const fs::path folder = given.parent_path();
        const auto listing = platform::listFolder(folder.empty() ? fs::path(".") : folder, "",
                                                  platform::Entries::Files);
        std::vector<std::string> names;
        if (listing)
            for (const std::string& name : listing->names)
                if (wildcardMatches(lastPiece, name))
                    names.push_back(name);
        if (names.empty())
            return Failure{UnmatchedPattern{argument}};
        std::sort(names.begin(), names.end(), catalogueOrder);
        for (const std::string& name : names)
            files.push_back(folder / pathFromUtf8(name));
    }
    return files;
}

} // namespace kestrune::cli
