#include "path_text.h"

#include "utf8.h"

namespace kestrune {

std::filesystem::path pathFromUtf8(std::string_view text) {
    std::u8string units(text.size(), u8'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        units[i] = static_cast<char8_t>(text[i]);
    return std::filesystem::path(units);
}

std::string displayPath(const std::filesystem::path& path) {
    std::string raw;
    try {
        const std::u8string units = path.u8string();
        raw.assign(units.begin(), units.end());
    } catch (const std::exception&) {
        return "<?>";
    }
    std::string shown;
    std::size_t offset = 0;
    while (offset < raw.size()) {
        const std::size_t bad = utf8::firstInvalidByte(std::string_view(raw).substr(offset));
        if (bad == std::string_view::npos) {
            shown.append(raw, offset);
            break;
        }
        shown.append(raw, offset, bad);
        utf8::append(shown, utf8::kReplacement);
        offset += bad + 1;
    }
    return shown;
}

} // namespace kestrune
