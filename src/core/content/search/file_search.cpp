#include "file_search.h"

#include "yaml11_resolver.h"
#include "yaml_reader.h"
#include "yaml_source.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>

namespace kestrune {

using yaml::SourceNode;
using yaml::Value;
using yaml::ValueKind;

namespace {

constexpr std::uint32_t kNone = SourceNode::kNone;

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// How a key shows in a path.
std::string_view keyText(const Value& key) {
    return key.kind() == ValueKind::Null ? std::string_view("null") : key.text();
}

struct KeyRef {
    ValueKind kind;
    std::string text;
    bool operator==(const KeyRef&) const = default;
};
struct KeyRefHash {
    std::size_t operator()(const KeyRef& key) const {
        return std::hash<std::string>{}(key.text) * 31 + static_cast<std::size_t>(key.kind);
    }
};

// The hits of one document. Each value is walked with the source node that
// spells it here: a value reached through an alias (or a merged key) is
// spelled elsewhere, and its hits are placed at the alias (the merge).
class HitFinder {
public:
    HitFinder(const yaml::SourceDocument& source, const TextMatch& text,
              const std::optional<std::string>& key, std::vector<SearchHit>& hits)
        : source_(source), text_(text), key_(key), hits_(hits) {}

    // `node`: the node that spells the value, or kNone; `place`: where its
    // hits stand when it has none.
    void walk(const Value& value, std::uint32_t node, std::uint32_t place) {
        if (node != kNone && source_.node(node).kind == SourceNode::Kind::Alias) {
            place = node;
            node = kNone;
        }
        if (node != kNone)
            place = node;
        switch (value.kind()) {
        case ValueKind::Mapping:
            mapping(value, node, place);
            break;
        case ValueKind::Sequence:
            sequence(value, node, place);
            break;
        default:
            scalar(value, false, place);
        }
    }

private:
    // A path step: the path as it was, to go back to.
    struct Step {
        std::size_t pathSize;
        std::string topKey;
    };
    Step enter(std::string_view part, bool item) {
        Step step{path_.size(), topKey_};
        if (path_.empty())
            topKey_ = item ? std::string() : std::string(part);
        if (item)
            path_.append("[").append(part).append("]");
        else
            path_.append(path_.empty() ? "" : ".").append(part);
        return step;
    }
    void leave(Step step) {
        path_.resize(step.pathSize);
        topKey_ = std::move(step.topKey);
    }
    // Whether the path can still lead to hits the key filter takes.
    bool mayLeadToKey() const {
        return !key_ || path_.empty() || underKey(path_, *key_) || underKey(*key_, path_);
    }

    void sequence(const Value& value, std::uint32_t node, std::uint32_t place) {
        const std::span<const Value> items = value.items();
        const bool spelled = node != kNone &&
                             source_.node(node).kind == SourceNode::Kind::Sequence &&
                             source_.node(node).children.size() == items.size();
        for (std::size_t i = 0; i < items.size(); ++i) {
            Step step = enter(std::to_string(i + 1), true);
            if (mayLeadToKey())
                walk(items[i], spelled ? source_.node(node).children[i] : kNone, place);
            leave(std::move(step));
        }
    }

    void mapping(const Value& value, std::uint32_t node, std::uint32_t place) {
        std::uint32_t merged = place;
        const auto nodes = entryNodes(value, node, merged);
        for (std::size_t entry = 0; entry < value.entryCount(); ++entry) {
            const Value& key = value.key(entry);
            Step step = enter(keyText(key), false);
            if (mayLeadToKey()) {
                // An entry the mapping does not spell was merged in.
                const auto [keyNode, valueNode] = nodes[entry];
                scalar(key, true, keyNode != kNone ? keyNode : merged);
                walk(value.value(entry), valueNode, keyNode != kNone ? place : merged);
            }
            leave(std::move(step));
        }
    }

    void scalar(const Value& value, bool inKey, std::uint32_t place) {
        const std::string_view text = value.text();
        const std::size_t match = text_.find(text);
        if (match == std::string_view::npos || (key_ && !underKey(path_, *key_)))
            return;
        SearchHit hit;
        if (place != kNone)
            std::tie(hit.line, hit.column) = lineColumnOf(source_.node(place).content);
        hit.keyPath = path_;
        hit.topKey = topKey_;
        hit.value = shownValue(text, match);
        hit.inKey = inKey;
        hits_.push_back(std::move(hit));
    }

    // Each entry's key and value nodes, kNone where the mapping's own pairs
    // do not spell it. Most mappings spell each entry once, in order; one
    // that gives a key twice keeps its first key and its last value, and
    // merged keys come from elsewhere: `merged` becomes the node they are
    // merged by.
    std::vector<std::pair<std::uint32_t, std::uint32_t>>
    entryNodes(const Value& value, std::uint32_t node, std::uint32_t& merged) const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> nodes(value.entryCount(),
                                                                   {kNone, kNone});
        if (node == kNone || source_.node(node).kind != SourceNode::Kind::Mapping)
            return nodes;
        const std::vector<std::uint32_t>& children = source_.node(node).children;
        const std::size_t pairs = children.size() / 2;
        bool plain = true;
        for (std::size_t pair = 0; pair < pairs; ++pair)
            plain = plain && !readOtherwise(source_.node(children[2 * pair]));
        if (plain && pairs == nodes.size()) {
            for (std::size_t entry = 0; entry < pairs; ++entry)
                nodes[entry] = {children[2 * entry], children[2 * entry + 1]};
            return nodes;
        }
        // Each key's first pair and last pair.
        std::unordered_map<KeyRef, std::pair<std::size_t, std::size_t>, KeyRefHash> own;
        for (std::size_t pair = pairs; pair-- > 0;)
            if (mayMerge(source_.node(children[2 * pair])))
                merged = children[2 * pair + 1];
        for (std::size_t pair = 0; pair < pairs; ++pair)
            if (auto key = keyOf(source_.node(children[2 * pair])))
                own.try_emplace(std::move(*key), pair, pair).first->second.second = pair;
        for (std::size_t entry = 0; entry < nodes.size(); ++entry) {
            const Value& key = value.key(entry);
            const auto found = own.find(KeyRef{key.kind(), std::string(key.text())});
            if (found != own.end())
                nodes[entry] = {children[2 * found->second.first],
                                children[2 * found->second.second + 1]};
        }
        return nodes;
    }

    // A key node that may merge a mapping in: "<<", or a tag (!!merge).
    static bool mayMerge(const SourceNode& node) {
        return node.tagged || (node.style == SourceNode::Style::Plain && node.text == "<<");
    }
    // A key node whose key is not read from its own text alone.
    static bool readOtherwise(const SourceNode& node) {
        return node.kind == SourceNode::Kind::Alias || mayMerge(node);
    }

    // The key a key node reads as, as the reader types it; none for a merge,
    // an alias or a tagged key.
    static std::optional<KeyRef> keyOf(const SourceNode& node) {
        if (node.kind != SourceNode::Kind::Scalar || node.tagged)
            return std::nullopt;
        if (node.style != SourceNode::Style::Plain)
            return KeyRef{ValueKind::String, node.text};
        yaml::ScalarType type = yaml::resolvePlain(node.text);
        if (type == yaml::ScalarType::Merge)
            return std::nullopt;
        if (type == yaml::ScalarType::Value || type == yaml::ScalarType::String)
            return KeyRef{ValueKind::String, node.text};
        if (const auto canonical = yaml::plainCanonicalText(type, node.text))
            return KeyRef{yaml::valueKindOf(type), std::string(*canonical)};
        auto built = yaml::buildScalar(type, node.text);
        if (!built)
            return std::nullopt;
        return KeyRef{yaml::valueKindOf(type), std::move(built).value()};
    }

    std::pair<std::size_t, std::size_t> lineColumnOf(std::size_t offset) {
        if (!lines_)
            lines_.emplace(source_.text()); // for the first hit
        return lines_->lineColumnOf(offset);
    }

    const yaml::SourceDocument& source_;
    const TextMatch& text_;
    const std::optional<std::string>& key_;
    std::vector<SearchHit>& hits_;
    std::string path_;
    std::string topKey_;
    std::optional<yaml::LineIndex> lines_;
};

} // namespace

bool underKey(std::string_view path, std::string_view key) {
    if (!path.starts_with(key))
        return false;
    return path.size() == key.size() || path[key.size()] == '.' || path[key.size()] == '[';
}

std::string shownValue(std::string_view text, std::size_t match) {
    // The characters' offsets, and where the match's character is.
    std::vector<std::size_t> starts;
    std::size_t matchCharacter = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
        if (!isContinuation(text[at])) {
            if (at <= match)
                matchCharacter = starts.size();
            starts.push_back(at);
        }
    std::size_t first = 0;
    std::size_t count = starts.size();
    if (count > kShownCharacters) {
        first = matchCharacter > kShownBeforeMatch ? matchCharacter - kShownBeforeMatch : 0;
        first = std::min(first, count - kShownCharacters);
        count = kShownCharacters;
    }
    std::string shown = first > 0 ? "…" : "";
    const std::size_t from = first < starts.size() ? starts[first] : text.size();
    const std::size_t to = first + count < starts.size() ? starts[first + count] : text.size();
    for (std::size_t at = from; at < to; ++at) {
        const char c = text[at];
        if (c == '\r' && at + 1 < to && text[at + 1] == '\n')
            continue;
        if (c == '\n' || c == '\r')
            shown += "↵";
        else if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F')
            shown += ' ';
        else
            shown += c;
    }
    if (to < text.size())
        shown += "…";
    return shown;
}

FileSearch searchFileText(std::string_view bytes, const TextMatch& text,
                          const std::optional<std::string>& key, std::string& scratch,
                          bool prefilter) {
    FileSearch search;
    if (text.empty() || (prefilter && !text.mayHold(bytes, scratch)))
        return search;
    yaml::SourceDocument source;
    const auto document = yaml::readDocument(bytes, yaml::kContentLimits, &source);
    if (!document) {
        search.readsAsYaml = false;
        return search;
    }
    HitFinder finder(source, text, key, search.hits);
    finder.walk(document->root(), source.empty() ? kNone : source.root(), kNone);
    return search;
}

} // namespace kestrune
