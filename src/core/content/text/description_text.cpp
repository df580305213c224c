#include "description_text.h"

#include "utf8.h"

namespace kestrune {

std::vector<std::string> descriptionLines(std::string_view description) {
    std::vector<std::string> lines;
    const auto keep = [&](std::string_view piece) {
        const std::string_view line = utf8::trimWhiteSpace(piece);
        if (!line.empty())
            lines.emplace_back(line);
    };
    std::size_t start = 0;
    std::size_t offset = 0;
    while (offset < description.size()) {
        const std::size_t here = offset;
        const char32_t c = utf8::decodeAt(description, offset);
        if (!utf8::isLineBreak(c))
            continue;
        keep(description.substr(start, here - start));
        if (c == U'\r' && offset < description.size() && description[offset] == '\n')
            ++offset; // CR LF is one break
        start = offset;
    }
    keep(description.substr(start));
    return lines;
}

std::string descriptionText(const std::vector<std::string>& elements) {
    // The insertion point only moves forward, so the text is kept as what lies
    // before it and the pieces after it (last piece first).
    std::string before;
    std::vector<std::string> after;
    for (const std::string& element : elements) {
        const std::string inserted = element + '\n';
        const std::size_t lineEnd = inserted.find('\n');
        before.append(inserted, 0, lineEnd + 1);
        if (lineEnd + 1 < inserted.size())
            after.push_back(inserted.substr(lineEnd + 1));
    }
    for (auto piece = after.rbegin(); piece != after.rend(); ++piece)
        before += *piece;
    return before;
}

} // namespace kestrune
