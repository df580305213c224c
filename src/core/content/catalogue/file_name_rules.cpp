#include "file_name_rules.h"

#include "ascii_case.h"
#include "platform_file.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <string>

namespace kestrune {

namespace {

using Rule = FileNameProblem::Rule;

// The part of a name that Windows compares with its device names: the stem
// before the first dot, without trailing spaces, since Windows reserves
// these names with any ending.
std::string_view deviceStem(std::string_view name) {
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    return stem;
}

bool isReservedDeviceName(std::string_view name) {
    if (deviceStem(name).size() > 7) // "conout$", the longest
        return false;
    const std::string stem = asciiLowered(deviceStem(name));
    static constexpr std::array<std::string_view, 6> plain = {"con", "prn",    "aux",
                                                              "nul", "conin$", "conout$"};
    for (const std::string_view reserved : plain)
        if (stem == reserved)
            return true;
    if (stem.size() >= 4 && (stem.starts_with("com") || stem.starts_with("lpt"))) {
        const std::string_view number = std::string_view(stem).substr(3);
        // COM0 to COM9, and the superscript digits ¹ ² ³ that Windows also takes.
        if (number.size() == 1 && number[0] >= '0' && number[0] <= '9')
            return true;
        if (number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3")
            return true;
    }
    return false;
}

// The file's name is the name and ".yml": POSIX systems take 255 bytes in a
// name, Windows 255 UTF-16 code units.
constexpr std::size_t kNameLimit = 255 - std::string_view(".yml").size();

// How many of the name's leading characters fit both limits.
std::size_t fittingCharacters(std::string_view name) {
    std::size_t characters = 0;
    std::size_t utf16Units = 0;
    std::size_t offset = 0;
    while (offset < name.size()) {
        utf16Units += utf8::decodeAt(name, offset) > 0xFFFF ? 2 : 1;
        if (offset > kNameLimit || utf16Units > kNameLimit)
            break;
        ++characters;
    }
    return characters;
}

} // namespace

std::optional<FileNameProblem> checkFileName(std::string_view name) {
    const std::size_t characters = utf8::codePointCount(name);
    if (characters < 2)
        return FileNameProblem{Rule::TooShort};
    if (utf8::trimWhiteSpace(name).size() != name.size())
        return FileNameProblem{Rule::SurroundingSpace};
    if (auto problem = windowsRefuses(name))
        return problem;
    // UTF-16 never takes more units than UTF-8 takes bytes.
    if (name.size() > kNameLimit) {
        const std::size_t fitting = fittingCharacters(name);
        if (fitting < characters)
            return FileNameProblem{Rule::TooLong, {}, fitting};
    }
    return std::nullopt;
}

namespace {

// The ASCII bytes that windowsRefuses() looks at more closely: controls,
// DEL, separators and reserved characters.
constexpr std::array<bool, 128> kRefusedAscii = [] {
    std::array<bool, 128> refused{};
    for (std::size_t byte = 0; byte < 0x20; ++byte)
        refused[byte] = true;
    for (const char c : std::string_view("/\\<>:\"|?*\x7F"))
        refused[static_cast<unsigned char>(c)] = true;
    return refused;
}();

// Whether a name holds a character windowsRefuses() refuses: one of those
// bytes, or a C1 control (U+0080 to U+009F, C2 80 to C2 9F). No other byte
// of UTF-8 begins one.
bool mayHoldRefusedCharacter(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x80 ? kRefusedAscii[byte]
                        : byte == 0xC2 && i + 1 < name.size() &&
                              static_cast<unsigned char>(name[i + 1]) < 0xA0)
            return true;
    }
    return false;
}

} // namespace

std::optional<FileNameProblem> windowsRefuses(std::string_view name) {
    if (!mayHoldRefusedCharacter(name)) {
        if (isReservedDeviceName(name))
            return FileNameProblem{Rule::ReservedName, std::string(deviceStem(name))};
        return std::nullopt;
    }
    std::size_t offset = 0;
    while (offset < name.size()) {
        const std::size_t start = offset;
        const char32_t c = utf8::decodeAt(name, offset);
        const auto found = [&](Rule rule) {
            return FileNameProblem{rule, std::string(name.substr(start, offset - start))};
        };
        if (c == U'/' || c == U'\\')
            return found(Rule::Separator);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return found(Rule::ControlCharacter);
        if (std::u32string_view(U"<>:\"|?*").find(c) != std::u32string_view::npos)
            return found(Rule::ReservedCharacter);
    }
    if (isReservedDeviceName(name))
        return FileNameProblem{Rule::ReservedName, std::string(deviceStem(name))};
    return std::nullopt;
}

namespace {

// The lower-case partner of an upper-case letter, as Windows pairs them in
// the blocks this covers; other characters map to themselves.
char32_t lowerCase(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20; // ASCII, Latin-1
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 &&
        c != 0x17F) {
        // Latin Extended-A: pairs, even upper, except between U+0139 and U+0148
        // and U+0179 to U+017E, where odd is upper.
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper ? (c % 2 == 1) : (c % 2 == 0))
            return c + 1;
        return c;
    }
    if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2))
        return c + 0x20; // Greek
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20; // Cyrillic
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c >= 0x531 && c <= 0x556)
        return c + 0x30; // Armenian
    if (c >= 0xFF21 && c <= 0xFF3A)
        return c + 0x20; // full-width Latin
    return c;
}

// Whether a character outside ASCII belongs to one of the blocks lowerCase()
// covers, upper or lower half: its partner may be another character.
bool mayHaveCase(char32_t c) {
    return (c >= 0xC0 && c <= 0x17F) || (c >= 0x370 && c <= 0x52F) || (c >= 0x530 && c <= 0x58F) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// Whether a byte may lead the UTF-8 of a character in those blocks: C3 to C5
// (U+00C0 to U+017F), CD to D6 (U+0340 to U+05BF), EF (U+F000 to U+FFFF).
bool mayLeadCase(unsigned char byte) {
    return (byte >= 0xC3 && byte <= 0xC5) || (byte >= 0xCD && byte <= 0xD6) || byte == 0xEF;
}

} // namespace

std::string windowsCaseFolded(std::string_view name) {
    // Most names hold no letter outside ASCII that may have case, and fold
    // byte by byte.
    if (std::none_of(name.begin(), name.end(),
                     [](char c) { return mayLeadCase(static_cast<unsigned char>(c)); }))
        return asciiLowered(name);
    std::string folded;
    folded.reserve(name.size());
    std::size_t offset = 0;
    while (offset < name.size())
        utf8::append(folded, lowerCase(utf8::decodeAt(name, offset)));
    return folded;
}

std::uint64_t windowsCaseFoldedHash(std::string_view name) {
    // FNV-1a, over the folded bytes: folded as they come for a name that
    // needs no more than ASCII folding.
    const auto hashOf = [](std::string_view bytes, auto fold) {
        std::uint64_t hash = 0xCBF29CE484222325u;
        for (const char c : bytes)
            hash = (hash ^ static_cast<unsigned char>(fold(c))) * 0x100000001B3u;
        return hash;
    };
    if (std::none_of(name.begin(), name.end(),
                     [](char c) { return mayLeadCase(static_cast<unsigned char>(c)); }))
        return hashOf(name, asciiLower);
    return hashOf(windowsCaseFolded(name), [](char c) { return c; });
}

namespace {

// Whether `entry` folds to `folded` (a folded name of the same length),
// folded as it goes: most names differ within a few characters, and a save
// compares a hundred thousand of them.
bool foldsTo(std::string_view entry, std::string_view folded) {
    std::size_t offset = 0;
    while (offset < entry.size()) {
        const auto byte = static_cast<unsigned char>(entry[offset]);
        if (byte < 0x80) {
            if (asciiLower(entry[offset]) != folded[offset])
                return false;
            ++offset;
            continue;
        }
        const std::size_t start = offset;
        std::string character;
        utf8::append(character, lowerCase(utf8::decodeAt(entry, offset)));
        if (folded.substr(start, character.size()) != character)
            return false;
    }
    return true;
}

} // namespace

std::optional<std::string>
sameNameIgnoringCase(std::string_view name, std::size_t count,
                     const std::function<const std::string&(std::size_t)>& nameAt) {
    const std::string folded = windowsCaseFolded(name);
    std::optional<std::string> found;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& entry = nameAt(i);
        if (entry == name)
            return std::nullopt;
        // Folding keeps each character's length in UTF-8: only names of the
        // same length need folding.
        if (entry.size() == name.size() && (!found || entry < *found) && foldsTo(entry, folded))
            found = entry;
    }
    return found;
}

std::pair<std::size_t, std::size_t> rowsFoldingLike(const std::vector<std::string>& names,
                                                    std::size_t from, std::string_view name) {
    // Up to such a letter, a name Windows takes for `name` differs from it in
    // the case of ASCII letters only, and folding keeps each character's
    // length: the catalogue order, which ignores ASCII case, keeps all such
    // names together.
    std::size_t prefix = 0;
    while (prefix < name.size()) {
        std::size_t next = prefix;
        const char32_t c = utf8::decodeAt(name, next);
        if (c >= 0x80 && mayHaveCase(c))
            break;
        prefix = next;
    }
    const std::string lowered = asciiLowered(name.substr(0, prefix));
    const auto loweredPrefix = [&](std::string_view entry) {
        return asciiLowered(entry.substr(0, lowered.size()));
    };
    const auto first = names.begin() + static_cast<std::ptrdiff_t>(std::min(from, names.size()));
    const auto lower = std::partition_point(first, names.end(), [&](const std::string& entry) {
        return loweredPrefix(entry) < lowered;
    });
    const auto upper = std::partition_point(lower, names.end(), [&](const std::string& entry) {
        return loweredPrefix(entry) == lowered;
    });
    return {static_cast<std::size_t>(lower - names.begin()),
            static_cast<std::size_t>(upper - names.begin())};
}

std::optional<std::string> sameNameIgnoringCase(const std::filesystem::path& folder,
                                                std::string_view name) {
    const auto listing = platform::listFolder(folder, ".yml");
    if (!listing)
        return std::nullopt;
    const std::vector<std::string>& names = listing->names;
    return sameNameIgnoringCase(name, names.size(),
                                [&](std::size_t i) -> const std::string& { return names[i]; });
}

} // namespace kestrune
