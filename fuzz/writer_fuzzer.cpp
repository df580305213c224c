// Any bytes, made into a document of strings, numbers, flags, nulls,
// sequences and mappings: the document must read back as itself.
#include "read_back.h"
#include "utf8.h"
#include "yaml_value.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using kestrune::yaml::Value;

// Reads the input as a recipe. U+0001 ends a string; the byte after it says
// what comes next: a string (the text up to the next U+0001), another kind
// of scalar, or the start or end of a sequence or a mapping.
class Recipe {
public:
    explicit Recipe(std::string text) : text_(std::move(text)) {}

    Value document() {
        std::vector<Value::Entry> entries;
        while (!atEnd())
            entries.emplace_back(Value::string(nextText()), value(0));
        return Value::mapping(std::move(entries));
    }

private:
    bool atEnd() const { return offset_ >= text_.size(); }

    std::string nextText() {
        if (atEnd())
            return {};
        const std::size_t end = text_.find('\x01', offset_);
        std::string piece = text_.substr(offset_, end == std::string::npos ? end : end - offset_);
        offset_ = end == std::string::npos ? text_.size() : end + 1;
        return piece;
    }

    // A whole character, so that the text after it stays valid UTF-8.
    char32_t nextCode() { return atEnd() ? U's' : kestrune::utf8::decodeAt(text_, offset_); }

    Value value(int depth) {
        switch (depth > 40 ? U's' : nextCode()) {
        case U'[': {
            std::vector<Value> items;
            while (!atEnd() && text_[offset_] != ']')
                items.push_back(value(depth + 1));
            offset_ = std::min(offset_ + 1, text_.size());
            return Value::sequence(std::move(items));
        }
        case U'{': {
            std::vector<Value::Entry> entries;
            while (!atEnd() && text_[offset_] != '}')
                entries.emplace_back(Value::string(nextText()), value(depth + 1));
            offset_ = std::min(offset_ + 1, text_.size());
            return Value::mapping(std::move(entries));
        }
        case U'i':
            return Value::integer(static_cast<std::int64_t>(nextText().size()) - 3);
        case U'b':
            return Value::boolean(nextText().size() % 2 == 0);
        case U'n':
            nextText();
            return Value::null();
        default:
            return Value::string(nextText());
        }
    }

    std::string text_;
    std::size_t offset_ = 0;
};

// The input as valid UTF-8: each byte that starts no well-formed sequence
// becomes U+FFFD.
std::string validText(std::string_view bytes) {
    std::string text;
    while (!bytes.empty()) {
        const std::size_t bad = kestrune::utf8::firstInvalidByte(bytes);
        if (bad == std::string_view::npos) {
            text += bytes;
            break;
        }
        text += bytes.substr(0, bad);
        kestrune::utf8::append(text, kestrune::utf8::kReplacement);
        bytes.remove_prefix(bad + 1);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = validText(std::string_view(reinterpret_cast<const char*>(data), size));
    kestrune::fuzz::checkReadsBack(Recipe(text).document());
    // The whole input as one string, at the top and nested.
    kestrune::fuzz::checkReadsBack(Value::mapping(
        {{Value::string(text), Value::sequence({Value::string(text)})},
         {Value::string("k"), Value::mapping({{Value::string("k"), Value::string(text)}})}}));
    return 0;
}
