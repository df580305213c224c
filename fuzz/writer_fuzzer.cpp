// Any text, cut into strings and written as a record: every string must read
// back as itself, at every place the record puts strings.
#include "read_back.h"
#include "utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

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
    // The input cut at U+0001 gives the strings; the whole input, the cuts
    // included, is one more.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\x01') {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    const auto piece = [&](std::size_t i) { return pieces[i % pieces.size()]; };
    kestrune::StringList lines(pieces.begin(), pieces.end());
    const kestrune::Record record = {
        {"name", piece(0)},
        {"damage", std::int64_t{0}},
        {"entry", kestrune::StringPairs{{"basic", piece(1)}, {"random", piece(2)}}},
        {"introduce", lines},
        {"type", text},
    };
    kestrune::fuzz::checkRecordReadsBack(record);
    return 0;
}
