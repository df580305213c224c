#include "file_name_rules.h"

#include "ascii_case.h"
#include "utf8.h"

#include <array>
#include <string>

namespace kestrune {

namespace {

bool isReservedDeviceName(std::string_view name) {
    // Windows reserves these names with any ending, so the stem before the
    // first dot counts, without trailing spaces.
    std::string stem = asciiLowered(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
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

} // namespace

std::optional<FileNameProblem> checkFileName(std::string_view name) {
    if (utf8::codePointCount(name) < 2)
        return FileNameProblem::TooShort;
    if (utf8::trimWhiteSpace(name).size() != name.size())
        return FileNameProblem::SurroundingSpace;
    std::size_t offset = 0;
    while (offset < name.size()) {
        const char32_t c = utf8::decodeAt(name, offset);
        if (c == U'/' || c == U'\\')
            return FileNameProblem::Separator;
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return FileNameProblem::ControlCharacter;
        if (std::u32string_view(U"<>:\"|?*").find(c) != std::u32string_view::npos)
            return FileNameProblem::ReservedCharacter;
    }
    if (isReservedDeviceName(name))
        return FileNameProblem::ReservedName;
    return std::nullopt;
}

} // namespace kestrune
