#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::cli {

// How the hits are printed.
enum class FindFormat {
    Text, // "PATH:LINE:COLUMN: KEY: VALUE", one line each
    Json, // one JSON array of {path, line, column, key, value, inKey}
};

struct FindOptions {
    std::string text;
    // The module's top folder; none: the working folder or its parent,
    // whichever holds a "Modules" folder.
    std::optional<std::filesystem::path> root = std::nullopt;
    std::optional<std::string> key = std::nullopt;  // only at this key, or below it
    std::optional<std::string> kind = std::nullopt; // one of findKindNames()
    FindFormat format = FindFormat::Text;
    bool ignoreColourCodes = false;
};

// The names --kind takes, one per list in catalogue order: those `kestrune
// rename` takes, and "equipment".
std::vector<std::string_view> findKindNames();

// `kestrune find`: searches every file of the module for the text and prints
// each hit in catalogue order as it is found, then a summary on `errors`.
// Returns 0 when something was found, 1 when nothing was, 2 on an empty text,
// a kind that does not exist, no module, or output cut short.
int runFind(const FindOptions& options, std::ostream& out, std::ostream& errors);

} // namespace kestrune::cli
