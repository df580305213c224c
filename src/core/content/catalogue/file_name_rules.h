#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kestrune {

// Why a file box's text cannot name a file of its folder: the rule it
// breaks, and what breaks it.
struct FileNameProblem {
    enum class Rule {
        TooShort,          // fewer than 2 characters
        Separator,         // "/" or "\": the file would land outside the equipment folder
        ControlCharacter,  // U+0000 to U+001F, U+007F to U+009F
        ReservedCharacter, // < > : " | ? *, which Windows refuses in names
        ReservedName,      // a Windows device name such as CON or COM1, in any case
        SurroundingSpace,  // only white space, or white space at either end: a name no one means
        TooLong,           // with ".yml", more than 255 UTF-8 bytes or UTF-16 code units
    };
    Rule rule;
    // The separator, control or reserved character; the device name as typed
    // (the part before the first dot, without trailing spaces).
    std::string part = {};
    // TooLong: how many of the name's leading characters would fit.
    std::size_t limit = 0;

    bool operator==(const FileNameProblem&) const = default;
};

// The file box's text is the file name without ".yml"; it must name a file
// inside the kind's folder on every platform.
std::optional<FileNameProblem> checkFileName(std::string_view name);

// Why Windows refuses a file of the content tree, named `name` and ".yml":
// the rules above that Windows itself enforces (no separator, control
// character, reserved character or device name).
std::optional<FileNameProblem> windowsRefuses(std::string_view name);

// The name as Windows compares names: letters in one case. Covers the
// scripts whose letters have case in the Basic Multilingual Plane's first
// blocks (Latin, Greek, Cyrillic, Armenian, full-width Latin); other text is
// left as it is.
std::string windowsCaseFolded(std::string_view name);
// A hash of windowsCaseFolded(name), made without it for most names.
std::uint64_t windowsCaseFoldedHash(std::string_view name);

// The name of the folder's existing ".yml" file that `name` names when case
// is ignored as above, where it differs from `name` in case only: the file
// that Windows would write for `name`. Nothing when a file of that very name
// exists, when none matches, or when the folder cannot be listed. Of several
// matches, the first in code point order.
std::optional<std::string> sameNameIgnoringCase(const std::filesystem::path& folder,
                                                std::string_view name);
// The same among `count` names given by `nameAt` (a list held in memory).
std::optional<std::string>
sameNameIgnoringCase(std::string_view name, std::size_t count,
                     const std::function<const std::string&(std::size_t)>& nameAt);

// The rows of `names`, in catalogue order from row `from` on, where every
// name lies that Windows takes for `name`: those that agree with it,
// ignoring ASCII case, up to its first letter outside ASCII that has case.
// A save among a hundred thousand names folds a few of them, not all.
std::pair<std::size_t, std::size_t> rowsFoldingLike(const std::vector<std::string>& names,
                                                    std::size_t from, std::string_view name);

} // namespace kestrune
