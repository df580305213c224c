#include "scalar_styles.h"

#include "utf8.h"
#include "yaml_writer.h"

namespace kestrune::yaml {

namespace {

enum class Quote { None, Single, Double };

// How the writer writes the scalar alone: the first byte of its text says
// which quotes it chose.
std::optional<std::string> writtenAlone(const Value& value) {
    auto written = writeDocument(value, LineEnding::Lf);
    if (!written)
        return std::nullopt;
    std::string text = std::move(written).value();
    if (text.ends_with("\n...\n"))
        text.resize(text.size() - 5);
    else if (text.ends_with('\n'))
        text.pop_back();
    return text;
}

Quote quoteOf(std::string_view written) {
    if (written.starts_with('\''))
        return Quote::Single;
    if (written.starts_with('"'))
        return Quote::Double;
    return Quote::None;
}

std::string singleQuoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out + "'";
}

std::string doubleQuoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t from = at;
        const char32_t c = utf8::decodeAt(text, at);
        switch (c) {
        case U'"':
            out += "\\\"";
            continue;
        case U'\\':
            out += "\\\\";
            continue;
        case U'\n':
            out += "\\n";
            continue;
        case U'\t':
            out += "\\t";
            continue;
        case U'\r':
            out += "\\r";
            continue;
        case 0x85:
            out += "\\N";
            continue;
        case 0x2028:
            out += "\\L";
            continue;
        case 0x2029:
            out += "\\P";
            continue;
        default:
            break;
        }
        const bool printable = (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xD7FF) ||
                               (c >= 0xE000 && c <= 0xFFFD && c != 0xFEFF) ||
                               (c >= 0x10000 && c <= 0x10FFFF);
        if (printable) {
            out.append(text.substr(from, at - from));
            continue;
        }
        const int digits = c <= 0xFF ? 2 : c <= 0xFFFF ? 4 : 8;
        out += digits == 2 ? "\\x" : digits == 4 ? "\\u" : "\\U";
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
            out += kHex[(c >> shift) & 0xF];
    }
    return out + "\"";
}

bool plainInFlow(std::string_view text) {
    return text.find_first_of(",[]{}:#") == std::string_view::npos;
}

} // namespace

std::optional<std::string> styledScalar(const Value& value, SourceNode::Style style, bool inFlow) {
    if (!value.isScalar())
        return std::nullopt;
    const auto alone = writtenAlone(value);
    if (!alone)
        return std::nullopt;
    if (!value.isString())
        return alone; // a number, a flag, null: plain, as they read
    const std::string_view text = value.text();
    const Quote writer = quoteOf(*alone);
    const bool plain = writer == Quote::None && (!inFlow || plainInFlow(text));
    const bool single = writer != Quote::Double && !utf8::holdsLineBreak(text);
    switch (style) {
    case SourceNode::Style::Plain:
        if (plain)
            return std::string(text);
        break;
    case SourceNode::Style::SingleQuoted:
        if (single)
            return singleQuoted(text);
        break;
    case SourceNode::Style::DoubleQuoted:
        return doubleQuoted(text);
    default:
        break;
    }
    if (plain)
        return std::string(text);
    return single ? singleQuoted(text) : doubleQuoted(text);
}

} // namespace kestrune::yaml
