#include "yaml_quick_pick.h"

#include "utf8.h"
#include "yaml11_resolver.h"

#include <array>
#include <bit>
#include <cstdint>

namespace kestrune::yaml {

namespace {

constexpr std::size_t kMaxPaths = 32;
constexpr std::size_t kMaxSegments = 8;
constexpr std::size_t kMaxLevels = 32;
constexpr std::size_t kMaxKeys = 64;      // of one mapping, searched one by one for a repeat
constexpr std::size_t kMaxKeyBytes = 128; // libyaml allows a simple key 1024 characters

// Whether the text is UTF-8 that libyaml reads as printable text, with no
// tab, no byte-order mark, no line break but LF and CRLF, and no C1 control
// (NEL among them).
bool plainCharacters(std::string_view text) {
    if (!utf8::isValid(text))
        return false;
    const auto byteAt = [text](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned c = byteAt(i), next = byteAt(i + 1);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\n' && (c != '\r' || next != '\n')) || c == 0x7F)
                return false;
            continue;
        }
        const unsigned after = byteAt(i + 2);
        if ((c == 0xC2 && next < 0xA0) ||                                      // C1, NEL
            (c == 0xE2 && next == 0x80 && (after == 0xA8 || after == 0xA9)) || // LS, PS
            (c == 0xEF && next == 0xBB && after == 0xBF) ||                    // U+FEFF
            (c == 0xEF && next == 0xBF && after >= 0xBE))                      // U+FFFE, U+FFFF
            return false;
    }
    return true;
}

bool isKeyStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isKeyByte(char c) {
    return isKeyStart(c) || c == '-' || c == '.';
}

// Where a scalar's line may go on after it: nothing, or spaces and perhaps
// a comment.
bool endsLine(std::string_view rest) {
    if (rest.empty())
        return true;
    if (rest[0] != ' ')
        return false;
    const std::size_t next = rest.find_first_not_of(' ');
    return next == std::string_view::npos || rest[next] == '#';
}

class QuickReader {
public:
    QuickReader(std::span<const std::string_view> paths, const ReadLimits& limits)
        : limits_(limits), pathCount_(paths.size()), picked_(paths.size()) {
        for (std::size_t p = 0; p < paths.size(); ++p) {
            std::string_view path = paths[p];
            for (;;) {
                const std::size_t dot = path.find('.');
                if (segmentCounts_[p] == kMaxSegments) {
                    usable_ = false;
                    break;
                }
                segments_[p][segmentCounts_[p]++] = path.substr(0, dot);
                if (dot == std::string_view::npos)
                    break;
                path.remove_prefix(dot + 1);
            }
        }
    }

    std::optional<PickedScalars> read(std::string_view text) {
        if (!usable_ || text.size() > limits_.maxBytes || text.size() >= limits_.maxNodes ||
            limits_.maxExpandedValues != 0 || limits_.maxExpandedBytes != 0)
            return std::nullopt;
        if (text.starts_with("\xEF\xBB\xBF"))
            text.remove_prefix(3);
        if (!plainCharacters(text))
            return std::nullopt;
        while (!text.empty()) {
            const std::size_t lineEnd = text.find('\n');
            std::string_view line = text.substr(0, lineEnd);
            text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            const std::size_t indent = line.find_first_not_of(' ');
            if (indent == std::string_view::npos || line[indent] == '#')
                continue;
            if (!this->line(indent, line.substr(indent)))
                return std::nullopt;
        }
        if (levels_.empty())
            return std::nullopt;
        if (pending_ && pendingFinal_ != 0)
            pick(pendingFinal_, Value::null());
        return std::move(picked_);
    }

private:
    struct Level {
        std::size_t indent;
        bool sequence;
        bool compact;          // a sequence at the indent of the key it is the value of
        std::uint32_t live;    // the paths whose keys lead to this mapping
        std::size_t depth;     // how many mappings enclose this one
        std::size_t keysStart; // its keys in keys_
    };

    bool line(std::size_t indent, std::string_view content) {
        const bool item = content[0] == '-' && (content.size() == 1 || content[1] == ' ');
        if (levels_.empty()) {
            if (indent != 0 || item)
                return false;
            const std::uint32_t all =
                pathCount_ == 0 ? 0
                                : static_cast<std::uint32_t>((std::uint64_t{1} << pathCount_) - 1);
            return open({0, false, false, all, 0, 0}) && entry(content);
        }
        if (pending_) {
            pending_ = false;
            const Level& key = levels_.back();
            if (indent > key.indent || (indent == key.indent && item)) {
                if (pendingFinal_ != 0) // a collection where a scalar is asked for
                    return false;
                if (item)
                    return open({indent, true, indent == key.indent, 0, 0, 0}) &&
                           this->item(content);
                return open({indent, false, false, pendingLive_, key.depth + 1, keys_.size()}) &&
                       entry(content);
            }
            if (pendingFinal_ != 0)
                pick(pendingFinal_, Value::null());
        }
        while (levels_.back().indent > indent)
            close();
        if (levels_.back().indent != indent)
            return false;
        if (levels_.back().compact && !item)
            close();
        if (levels_.back().sequence)
            return item && this->item(content);
        return !item && entry(content);
    }

    bool open(const Level& level) {
        // The reader counts a collection's scalars as one more level.
        if (levels_.size() == kMaxLevels || levels_.size() + 2 > limits_.maxDepth)
            return false;
        levels_.push_back(level);
        return true;
    }

    void close() {
        if (!levels_.back().sequence)
            keys_.resize(levels_.back().keysStart);
        levels_.pop_back();
    }

    // "key: value", "key:" with the value on the lines below.
    bool entry(std::string_view content) {
        if (!isKeyStart(content[0]))
            return false;
        std::size_t end = 1;
        while (end < content.size() && isKeyByte(content[end]))
            ++end;
        if (end > kMaxKeyBytes || end == content.size() || content[end] != ':' ||
            (end + 1 < content.size() && content[end + 1] != ' '))
            return false;
        const std::string_view key = content.substr(0, end);
        if (resolvePlain(key) != ScalarType::String)
            return false;
        const Level& mapping = levels_.back();
        if (keys_.size() - mapping.keysStart == kMaxKeys)
            return false;
        for (std::size_t k = mapping.keysStart; k < keys_.size(); ++k)
            if (keys_[k] == key)
                return false;
        keys_.push_back(key);

        std::uint32_t final = 0, live = 0;
        for (std::uint32_t paths = mapping.live; paths != 0; paths &= paths - 1) {
            const auto p = static_cast<std::size_t>(std::countr_zero(paths));
            if (segments_[p][mapping.depth] != key)
                continue;
            (segmentCounts_[p] == mapping.depth + 1 ? final : live) |= paths & (0u - paths);
        }
        const std::size_t start = content.find_first_not_of(' ', end + 1);
        if (start == std::string_view::npos || content[start] == '#') {
            pending_ = true;
            pendingFinal_ = final;
            pendingLive_ = live;
            return true;
        }
        return value(content.substr(start), final);
    }

    // "- value": a scalar, [] or {}.
    bool item(std::string_view content) {
        const std::size_t start = content.find_first_not_of(' ', 1);
        if (start == std::string_view::npos || content[start] == '#')
            return false;
        const std::string_view text = content.substr(start);
        if (text[0] == '-' && (text.size() == 1 || text[1] == ' '))
            return false;
        return value(text, 0);
    }

    // A value on its key's or dash's line, kept for the paths in `final`.
    bool value(std::string_view text, std::uint32_t final) {
        switch (text[0]) {
        case '\'':
            return singleQuoted(text, final);
        case '"': {
            const std::size_t close = text.find('"', 1);
            if (close == std::string_view::npos ||
                text.substr(1, close - 1).find('\\') != std::string_view::npos ||
                !endsLine(text.substr(close + 1)))
                return false;
            if (final != 0)
                pick(final, Value::string(text.substr(1, close - 1)));
            return true;
        }
        case '[':
        case '{':
            // An empty collection where a scalar is asked for is read whole.
            return final == 0 && text.size() > 1 && text[1] == (text[0] == '[' ? ']' : '}') &&
                   endsLine(text.substr(2));
        default:
            return plain(text, final);
        }
    }

    bool singleQuoted(std::string_view text, std::uint32_t final) {
        std::string unquoted;
        std::size_t from = 1;
        for (;;) {
            const std::size_t quote = text.find('\'', from);
            if (quote == std::string_view::npos)
                return false;
            const bool doubled = quote + 1 < text.size() && text[quote + 1] == '\'';
            if (final != 0)
                unquoted.append(text.substr(from, quote - from + (doubled ? 1 : 0)));
            from = quote + (doubled ? 2 : 1);
            if (!doubled)
                break;
        }
        if (!endsLine(text.substr(from)))
            return false;
        if (final != 0)
            pick(final, Value::string(unquoted));
        return true;
    }

    bool plain(std::string_view text, std::uint32_t final) {
        static constexpr std::string_view kIndicators = "-?:,[]{}#&*!|>'\"%@`";
        if (kIndicators.find(text[0]) != std::string_view::npos &&
            (text[0] != '-' || text.size() == 1 || text[1] == ' '))
            return false;
        std::size_t end = text.size();
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (text[i] == ':' && (i + 1 == text.size() || text[i + 1] == ' '))
                return false;
            if (text[i] == '#' && text[i - 1] == ' ') {
                end = i;
                break;
            }
        }
        text = text.substr(0, text.find_last_not_of(' ', end - 1) + 1);
        const ScalarType type = resolvePlain(text);
        if (type == ScalarType::String) {
            if (final != 0)
                pick(final, Value::string(text));
            return true;
        }
        if (const auto canonical = plainCanonicalText(type, text)) {
            if (final != 0)
                pick(final, Value::scalar(valueKindOf(type), *canonical));
            return true;
        }
        const auto built = buildScalar(type, text); // also where nothing is picked: it may fail
        if (!built)
            return false;
        if (final != 0)
            pick(final, Value::scalar(valueKindOf(type), built.value()));
        return true;
    }

    void pick(std::uint32_t paths, const Value& value) {
        for (; paths != 0; paths &= paths - 1)
            picked_[static_cast<std::size_t>(std::countr_zero(paths))] = value;
    }

    const ReadLimits& limits_;
    std::size_t pathCount_;
    bool usable_ = true;
    std::array<std::array<std::string_view, kMaxSegments>, kMaxPaths> segments_{};
    std::array<std::size_t, kMaxPaths> segmentCounts_{};
    std::vector<Level> levels_;
    std::vector<std::string_view> keys_; // of the open mappings, outermost first
    bool pending_ = false;               // a key whose value starts on a later line
    std::uint32_t pendingFinal_ = 0;
    std::uint32_t pendingLive_ = 0;
    PickedScalars picked_;
};

} // namespace

std::optional<PickedScalars> quickPick(std::string_view bytes,
                                       std::span<const std::string_view> paths,
                                       const ReadLimits& limits) {
    if (paths.size() > kMaxPaths)
        return std::nullopt;
    return QuickReader(paths, limits).read(bytes);
}

} // namespace kestrune::yaml
