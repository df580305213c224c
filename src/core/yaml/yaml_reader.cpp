#include "yaml_reader.h"

#include "comment_collector.h"
#include "platform_file.h"
#include "source_builder.h"
#include "utf8.h"
#include "yaml11_resolver.h"

#include <yaml.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace kestrune::yaml {

namespace {

constexpr std::string_view kTagPrefix = "tag:yaml.org,2002:";

enum class Tag {
    None,
    NonSpecific,
    Str,
    Int,
    Bool,
    Float,
    Null,
    Timestamp,
    Seq,
    Map,
    Merge,
    Other
};

Tag classify(const yaml_char_t* tag) {
    if (tag == nullptr)
        return Tag::None;
    const std::string_view text(reinterpret_cast<const char*>(tag));
    if (text == "!")
        return Tag::NonSpecific;
    if (!text.starts_with(kTagPrefix))
        return Tag::Other;
    const std::string_view name = text.substr(kTagPrefix.size());
    if (name == "str")
        return Tag::Str;
    if (name == "int")
        return Tag::Int;
    if (name == "bool")
        return Tag::Bool;
    if (name == "float")
        return Tag::Float;
    if (name == "null")
        return Tag::Null;
    if (name == "timestamp")
        return Tag::Timestamp;
    if (name == "seq")
        return Tag::Seq;
    if (name == "map")
        return Tag::Map;
    if (name == "merge")
        return Tag::Merge;
    return Tag::Other;
}

std::string tagText(const yaml_char_t* tag) {
    std::string text(reinterpret_cast<const char*>(tag));
    if (text.starts_with(kTagPrefix))
        return "!!" + text.substr(kTagPrefix.size());
    return text;
}

class ParserHandle {
public:
    ParserHandle() { ok_ = yaml_parser_initialize(&parser_) != 0; }
    ParserHandle(const ParserHandle&) = delete;
    ParserHandle& operator=(const ParserHandle&) = delete;
    ~ParserHandle() {
        if (ok_)
            yaml_parser_delete(&parser_);
    }
    bool ok() const { return ok_; }
    yaml_parser_t* get() { return &parser_; }

private:
    yaml_parser_t parser_{};
    bool ok_ = false;
};

class EventHandle {
public:
    EventHandle() = default;
    EventHandle(const EventHandle&) = delete;
    EventHandle& operator=(const EventHandle&) = delete;
    ~EventHandle() { yaml_event_delete(&event_); }
    yaml_event_t* get() { return &event_; }
    const yaml_event_t& operator*() const { return event_; }

private:
    // Left unset: yaml_parser_parse sets the whole event first, even when it fails.
    yaml_event_t event_;
};

} // namespace

// Turns the parser's events into a Document, enforcing the read limits.
class DocumentBuilder {
public:
    DocumentBuilder(std::string_view input, const ReadLimits& limits,
                    SourceBuilder* source = nullptr)
        : input_(input), limits_(limits), bounded_(mayExpandPastLimits(input, limits)),
          source_(source) {
        if (CommentCollector::mayHold(input_))
            comments_.emplace(input_);
        if (limits.keyPositions) {
            keyPositions_ = std::make_shared<KeyPositions>();
            // About one key for every sixteen bytes of a content file.
            keyPositions_->reserve(std::min<std::size_t>(input_.size() / 16 + 4, 65536));
        }
    }

    Expected<Document, ReadError> build();

private:
    // The document written out in full so far, every alias expanded: its
    // values, its lines (each costs its indentation) and its other bytes.
    struct Expanded {
        std::uint64_t values = 0;
        std::uint64_t lines = 0;
        std::uint64_t bytes = 0;
    };
    struct Open {
        ValueKind kind = ValueKind::Sequence;
        std::string anchor;
        std::size_t anchorGeneration = 0;
        std::size_t childDepth = 0;
        std::vector<Value> children;
        bool awaitingKey = true; // mappings: the next node is a key
        bool mergeNext = false;  // mappings: the next value is merged in
        std::vector<Value> merges;
        Expanded before{};             // the totals before this collection
        std::size_t keyMarksStart = 0; // mappings: where their keys' places start in keyMarks_
    };
    struct Anchor {
        Value value;
        std::size_t depth = 1;
        std::size_t generation = 0;
        bool complete = false;
        Expanded expanded{}; // bytes as if the value stood at the root
    };

    bool handle(const yaml_event_t& event);
    bool scalar(const yaml_event_t& event);
    bool alias(const yaml_event_t& event);
    bool start(const yaml_event_t& event, ValueKind kind);
    bool end(const yaml_event_t& event);
    bool attach(Value&& child, std::size_t depth, const yaml_mark_t& mark, bool isMergeKey = false);
    bool finishMapping(Open& open, const yaml_mark_t& mark);
    void noteRepeats(const Open& open, std::size_t merged);
    bool count(std::size_t nodes, const yaml_mark_t& mark) {
        nodeCount_ += nodes;
        return nodeCount_ <= limits_.maxNodes || tooManyNodes(mark);
    }
    bool tooManyNodes(const yaml_mark_t& mark);
    // Adds a node, or an alias's whole value, to the expanded totals; `added`
    // holds its bytes as if it stood at the root, and its indentation at the
    // current depth is added here.
    bool expand(const Expanded& added, const yaml_mark_t& mark, const char* alias = nullptr) {
        const std::uint64_t indentation = 2 * static_cast<std::uint64_t>(depth_);
        expanded_.values += added.values;
        expanded_.lines += added.lines;
        expanded_.bytes += added.bytes + indentation * added.lines;
        const bool tooMany =
            limits_.maxExpandedValues != 0 && expanded_.values > limits_.maxExpandedValues;
        const bool tooLarge =
            limits_.maxExpandedBytes != 0 && expanded_.bytes > limits_.maxExpandedBytes;
        return !(tooMany || tooLarge) || expandsTooFar(mark, alias);
    }
    bool expandsTooFar(const yaml_mark_t& mark, const char* alias);
    static Expanded scalarCost(std::string_view text);
    bool bounded() const { return bounded_; }
    static bool mayExpandPastLimits(std::string_view input, const ReadLimits& limits);
    void nameAnchor(const yaml_char_t* anchor, Open* open, const Value* value);

    CommentCollector::Role role() const {
        if (depth_ == 0)
            return CommentCollector::Role::Root;
        if (top().kind == ValueKind::Sequence)
            return CommentCollector::Role::Item;
        return top().awaitingKey ? CommentCollector::Role::Key : CommentCollector::Role::Value;
    }
    bool inKeyPosition() const {
        return depth_ != 0 && top().kind == ValueKind::Mapping && top().awaitingKey;
    }
    bool fail(ReadError::Kind kind, std::string detail, const yaml_mark_t& mark) {
        error_ = ReadError{kind, std::move(detail), mark.line + 1, mark.column + 1};
        return false;
    }
    void syntaxError(const yaml_parser_t& parser);

    std::string_view input_;
    ReadLimits limits_;
    bool bounded_;          // the expanded totals are kept
    SourceBuilder* source_; // where the nodes stand, when asked for
    // About one value for every eight to ten bytes of a content file, and
    // never more text than the file holds, but for rare escapes and aliases.
    ValueArena::Handle arena_ = ValueArena::make(input_.size() / 8 + 16, input_.size());
    std::optional<Value> root_;
    // The open collections, and emptied vectors kept with their capacity for
    // the next collection, kept from one document to the next: a module check
    // reads a hundred thousand of them. A pool rather than thread_local
    // storage: MinGW's emulated thread storage is freed before the
    // destructors of a leaving thread's objects run.
    struct Scratch {
        std::vector<Open> stack;
        std::vector<yaml_mark_t> keyMarks;
    };
    // Each thread goes to a slot of its own (up to kSlots threads), so that
    // the locks are not contended.
    class ScratchPool {
    public:
        Scratch take() {
            Slot& slot = mine();
            const std::lock_guard lock(slot.mutex);
            if (slot.spare.empty())
                return {};
            Scratch scratch = std::move(slot.spare.back());
            slot.spare.pop_back();
            return scratch;
        }
        void give(Scratch scratch) {
            Slot& slot = mine();
            const std::lock_guard lock(slot.mutex);
            slot.spare.push_back(std::move(scratch));
        }

    private:
        static constexpr std::size_t kSlots = 64;
        struct alignas(64) Slot {
            std::mutex mutex;
            std::vector<Scratch> spare;
        };
        Slot& mine() {
            thread_local const std::size_t index = nextSlot_++ % kSlots;
            return slots_[index];
        }
        std::atomic<std::size_t> nextSlot_ = 0;
        std::array<Slot, kSlots> slots_;
    };
    static ScratchPool& pool() {
        static ScratchPool shared;
        return shared;
    }
    class Borrowed {
    public:
        Borrowed() : scratch_(pool().take()) {}
        Borrowed(const Borrowed&) = delete;
        Borrowed& operator=(const Borrowed&) = delete;
        ~Borrowed() {
            // Nothing may hold on to a document's values: they keep its arena.
            if (scratch_.stack.size() > kKeptLevels)
                scratch_.stack.resize(kKeptLevels);
            for (Open& open : scratch_.stack) {
                open.children.clear();
                open.merges.clear();
            }
            scratch_.keyMarks.clear();
            pool().give(std::move(scratch_));
        }
        Scratch& operator*() { return scratch_; }

    private:
        static constexpr std::size_t kKeptLevels = 64;
        Scratch scratch_;
    };
    Borrowed borrowed_;
    // The open collections are stack_[0, depth_); the levels past them are
    // kept, vectors and all, for the next collection at that depth.
    std::vector<Open>& stack_ = (*borrowed_).stack;
    std::size_t depth_ = 0;
    Open& top() { return stack_[depth_ - 1]; }
    const Open& top() const { return stack_[depth_ - 1]; }
    // The places of the open mappings' keys, in turn.
    std::vector<yaml_mark_t>& keyMarks_ = (*borrowed_).keyMarks;
    std::unordered_map<std::string, Anchor> anchors_;
    std::size_t anchorGenerations_ = 0;
    std::size_t nodeCount_ = 0; // for the limit: values, aliases and merged keys
    std::size_t created_ = 0;   // values spelled out in the file
    int documents_ = 0;
    bool done_ = false;
    std::optional<CommentCollector> comments_; // none for a text without "#"
    ReadError error_{ReadError::Kind::Syntax, {}, 0, 0};

    Expanded expanded_;
    std::vector<KeyRepeat> repeats_;
    std::vector<DuplicateKey> duplicates_;
    std::shared_ptr<KeyPositions> keyPositions_; // when the limits ask for them
};

Expected<Document, ReadError> DocumentBuilder::build() {
    ParserHandle parser;
    if (!parser.ok())
        return Failure{ReadError{ReadError::Kind::Syntax, "out of memory", 0, 0}};
    yaml_parser_set_encoding(parser.get(), YAML_UTF8_ENCODING);
    yaml_parser_set_input_string(
        parser.get(), reinterpret_cast<const unsigned char*>(input_.data()), input_.size());
    while (!done_) {
        EventHandle event;
        if (!yaml_parser_parse(parser.get(), event.get())) {
            syntaxError(*parser.get());
            return Failure{error_};
        }
        if (!handle(*event))
            return Failure{error_};
    }
    std::shared_ptr<const Comments> comments = comments_ ? comments_->finish() : nullptr;
    if (!root_)
        return Document(Value::null(), 1, std::move(comments));
    std::sort(duplicates_.begin(), duplicates_.end(), [](const auto& a, const auto& b) {
        return std::tie(a.line, a.column) < std::tie(b.line, b.column);
    });
    return Document(std::move(*root_), created_, std::move(comments), std::move(duplicates_),
                    std::move(keyPositions_));
}

void DocumentBuilder::syntaxError(const yaml_parser_t& parser) {
    const std::string problem = parser.problem ? parser.problem : "invalid YAML";
    if (parser.error == YAML_READER_ERROR) {
        const utf8::Position at = utf8::positionOf(input_, parser.problem_offset);
        error_ = ReadError{ReadError::Kind::Syntax, problem, at.line, at.column};
        return;
    }
    std::string detail = problem;
    if (parser.context != nullptr)
        detail += " (" + std::string(parser.context) + " that starts at line " +
                  std::to_string(parser.context_mark.line + 1) + ", column " +
                  std::to_string(parser.context_mark.column + 1) + ")";
    error_ = ReadError{ReadError::Kind::Syntax, std::move(detail), parser.problem_mark.line + 1,
                       parser.problem_mark.column + 1};
}

bool DocumentBuilder::handle(const yaml_event_t& event) {
    if (comments_)
        comments_->gap(event.start_mark.index);
    if (source_ != nullptr)
        source_->event(event);
    switch (event.type) {
    case YAML_DOCUMENT_START_EVENT:
        if (++documents_ > 1)
            return fail(ReadError::Kind::SeveralDocuments, {}, event.start_mark);
        return true;
    case YAML_STREAM_END_EVENT:
        done_ = true;
        return true;
    case YAML_SCALAR_EVENT:
        return scalar(event);
    case YAML_ALIAS_EVENT:
        return alias(event);
    case YAML_SEQUENCE_START_EVENT:
        return start(event, ValueKind::Sequence);
    case YAML_MAPPING_START_EVENT:
        return start(event, ValueKind::Mapping);
    case YAML_SEQUENCE_END_EVENT:
    case YAML_MAPPING_END_EVENT:
        return end(event);
    default:
        return true;
    }
}

bool DocumentBuilder::tooManyNodes(const yaml_mark_t& mark) {
    return fail(ReadError::Kind::TooManyNodes, std::to_string(limits_.maxNodes), mark);
}

// Whether the expanded totals must be kept. Without an alias a document is
// written once, and a short one cannot reach the bounds: it holds at most two
// nodes a byte, each costing 16 bytes and a line, and a scalar's text (which
// escapes may make longer than its source, never twice as long) costs each
// byte nine bytes and a line, at most; a line costs its indentation.
bool DocumentBuilder::mayExpandPastLimits(std::string_view input, const ReadLimits& limits) {
    if (limits.maxExpandedValues == 0 && limits.maxExpandedBytes == 0)
        return false;
    if (input.find('*') != std::string_view::npos || input.size() > (1u << 20) ||
        limits.maxDepth > (1u << 20))
        return true;
    const std::uint64_t nodes = 2 * static_cast<std::uint64_t>(input.size()) + 2;
    const std::uint64_t line = 2 * static_cast<std::uint64_t>(limits.maxDepth);
    const std::uint64_t bytes = nodes * (16 + line) + 2 * input.size() * (9 + line);
    return (limits.maxExpandedValues != 0 && nodes > limits.maxExpandedValues) ||
           (limits.maxExpandedBytes != 0 && bytes > limits.maxExpandedBytes);
}

// The writer's bytes for a scalar, over-estimated: its text; eight more for
// each byte that may become an escape or a doubled quote, and for each space
// (a fold there writes a line break, perhaps a backslash or two); the key or
// dash, quotes and a tag around it; and a line of its own, indented, for each
// place where it may fold, at a space or after an escape.
DocumentBuilder::Expanded DocumentBuilder::scalarCost(std::string_view text) {
    // Each space, and each byte that may become an escape, costs the same.
    static constexpr std::array<std::uint8_t, 256> kCostly = [] {
        std::array<std::uint8_t, 256> costly{};
        for (std::size_t byte = 0; byte < 0x20; ++byte)
            costly[byte] = 1;
        for (const unsigned char byte : {' ', '"', '\\', '\'', '\x7F', '\xC2', '\xE2', '\xEF'})
            costly[byte] = 1;
        return costly;
    }();
    std::uint64_t costly = 0;
    for (const char c : text)
        costly += kCostly[static_cast<unsigned char>(c)];
    return {1, 1 + costly, text.size() + 8 * costly + 16};
}

bool DocumentBuilder::expandsTooFar(const yaml_mark_t& mark, const char* alias) {
    return fail(ReadError::Kind::ExpandsTooFar, alias != nullptr ? alias : "", mark);
}

// A re-defined anchor means the latest definition from here on.
void DocumentBuilder::nameAnchor(const yaml_char_t* anchor, Open* open, const Value* value) {
    if (anchor == nullptr)
        return;
    const std::string name(reinterpret_cast<const char*>(anchor));
    Anchor& entry = anchors_[name];
    entry.generation = ++anchorGenerations_;
    if (value != nullptr) {
        entry.value = *value;
        entry.depth = 1;
        entry.complete = true;
    } else {
        entry.complete = false;
        open->anchor = name;
        open->anchorGeneration = entry.generation;
    }
}

bool DocumentBuilder::scalar(const yaml_event_t& event) {
    if (!count(1, event.start_mark))
        return false;
    const auto& data = event.data.scalar;
    const std::string_view text(reinterpret_cast<const char*>(data.value), data.length);
    const bool key = inKeyPosition();

    ScalarType type = ScalarType::String;
    const Tag tag = data.tag == nullptr ? Tag::None : classify(data.tag); // most have none
    const bool plainUntagged = tag == Tag::None && data.style == YAML_PLAIN_SCALAR_STYLE;
    switch (tag) {
    case Tag::None:
        type = plainUntagged ? resolvePlain(text) : ScalarType::String;
        break;
    case Tag::NonSpecific:
    case Tag::Str:
        type = ScalarType::String;
        break;
    case Tag::Int:
        type = ScalarType::Integer;
        break;
    case Tag::Bool:
        type = ScalarType::Boolean;
        break;
    case Tag::Float:
        type = ScalarType::Float;
        break;
    case Tag::Null:
        type = ScalarType::Null;
        break;
    case Tag::Timestamp:
        type = ScalarType::Timestamp;
        break;
    case Tag::Merge:
        type = ScalarType::Merge;
        break;
    case Tag::Seq:
    case Tag::Map:
    case Tag::Other:
        return fail(ReadError::Kind::UnsupportedTag, tagText(data.tag), event.start_mark);
    }

    if (key && type == ScalarType::Merge)
        return attach(Value(), 1, event.start_mark, true);
    if (key && type == ScalarType::Value)
        type = ScalarType::String;

    Value value;
    std::optional<std::string_view> canonical;
    if (type == ScalarType::String)
        canonical = text; // most scalars: no conversion
    else if (plainUntagged)
        canonical = plainCanonicalText(type, text);
    if (canonical) {
        value = arena_->scalar(valueKindOf(type), *canonical);
    } else {
        auto built = buildScalar(type, text);
        if (!built) {
            std::string detail = "\"";
            detail.append(text).append("\": ").append(built.error());
            return fail(ReadError::Kind::BadScalar, std::move(detail), event.start_mark);
        }
        value = arena_->scalar(valueKindOf(type), built.value());
    }
    ++created_;
    if (data.anchor != nullptr)
        nameAnchor(data.anchor, nullptr, &value);
    if (comments_)
        comments_->scalar(role(), value, event.start_mark.index, event.end_mark.index,
                          data.style == YAML_LITERAL_SCALAR_STYLE ||
                              data.style == YAML_FOLDED_SCALAR_STYLE);
    if (bounded()) {
        const Expanded cost = scalarCost(text);
        if (!expand(cost, event.start_mark))
            return false;
        if (data.anchor != nullptr)
            anchors_[reinterpret_cast<const char*>(data.anchor)].expanded = cost;
    }
    return attach(std::move(value), 1, event.start_mark);
}

bool DocumentBuilder::alias(const yaml_event_t& event) {
    if (!count(1, event.start_mark))
        return false;
    const std::string name(reinterpret_cast<const char*>(event.data.alias.anchor));
    const auto found = anchors_.find(name);
    if (found == anchors_.end())
        return fail(ReadError::Kind::UndefinedAlias, name, event.start_mark);
    if (!found->second.complete)
        return fail(ReadError::Kind::RecursiveAlias, name, event.start_mark);
    if (comments_)
        comments_->scalar(role(), found->second.value, event.start_mark.index, event.end_mark.index,
                          false);
    if (bounded() && !expand(found->second.expanded, event.start_mark, name.c_str()))
        return false;
    Value shared = found->second.value;
    return attach(std::move(shared), found->second.depth, event.start_mark);
}

bool DocumentBuilder::start(const yaml_event_t& event, ValueKind kind) {
    if (!count(1, event.start_mark))
        return false;
    const bool isSequence = kind == ValueKind::Sequence;
    const yaml_char_t* tag =
        isSequence ? event.data.sequence_start.tag : event.data.mapping_start.tag;
    const yaml_char_t* anchor =
        isSequence ? event.data.sequence_start.anchor : event.data.mapping_start.anchor;
    const Tag tagClass = classify(tag);
    if (tagClass != Tag::None && tagClass != Tag::NonSpecific &&
        tagClass != (isSequence ? Tag::Seq : Tag::Map))
        return fail(ReadError::Kind::UnsupportedTag, tagText(tag), event.start_mark);
    if (inKeyPosition())
        return fail(ReadError::Kind::UnsupportedKey, std::string(kindName(kind)), event.start_mark);
    if (depth_ >= limits_.maxDepth)
        return fail(ReadError::Kind::TooDeep, std::to_string(limits_.maxDepth), event.start_mark);

    if (comments_) {
        const bool flow = isSequence ? event.data.sequence_start.style == YAML_FLOW_SEQUENCE_STYLE
                                     : event.data.mapping_start.style == YAML_FLOW_MAPPING_STYLE;
        comments_->open(role(), flow, isSequence, event.end_mark.index, event.end_mark.column);
    }
    const Expanded before = expanded_;
    if (bounded() && !expand({1, 1, 16}, event.start_mark))
        return false;
    if (depth_ == stack_.size())
        stack_.emplace_back();
    Open& open = stack_[depth_++];
    open.kind = kind;
    open.anchor.clear();
    open.anchorGeneration = 0;
    open.childDepth = 0;
    open.children.clear(); // empty already, with the capacity of the last collection here
    open.awaitingKey = true;
    open.mergeNext = false;
    open.merges.clear();
    open.before = before;
    open.keyMarksStart = keyMarks_.size();
    nameAnchor(anchor, &open, nullptr);
    return true;
}

bool DocumentBuilder::end(const yaml_event_t& event) {
    // Closed: the level stays in stack_ until the next collection at its depth.
    Open& open = stack_[--depth_];
    if (open.kind == ValueKind::Mapping && !finishMapping(open, event.start_mark))
        return false;
    const std::size_t depth = open.childDepth + 1;
    if (depth > limits_.maxDepth)
        return fail(ReadError::Kind::TooDeep, std::to_string(limits_.maxDepth), event.start_mark);
    Value value = arena_->collection(open.kind, std::move(open.children));
    ++created_;
    if (comments_)
        comments_->close(value, event.start_mark.index);
    if (!open.anchor.empty()) {
        const auto found = anchors_.find(open.anchor);
        if (found != anchors_.end() && found->second.generation == open.anchorGeneration) {
            found->second.value = value;
            found->second.depth = depth;
            found->second.complete = true;
            const std::uint64_t lines = expanded_.lines - open.before.lines;
            found->second.expanded = {expanded_.values - open.before.values, lines,
                                      expanded_.bytes - open.before.bytes -
                                          2 * static_cast<std::uint64_t>(depth_) * lines};
        }
    }
    return attach(std::move(value), depth, event.start_mark);
}

bool DocumentBuilder::attach(Value&& child, std::size_t depth, const yaml_mark_t& mark,
                             bool isMergeKey) {
    if (depth_ == 0) {
        root_ = std::move(child);
        return true;
    }
    Open& parent = top();
    parent.childDepth = std::max(parent.childDepth, depth);
    if (parent.kind == ValueKind::Sequence) {
        parent.children.push_back(std::move(child));
        return true;
    }
    if (parent.awaitingKey) {
        parent.awaitingKey = false;
        if (isMergeKey) {
            parent.mergeNext = true;
            return true;
        }
        if (!child.isScalar()) // an alias to a sequence or mapping
            return fail(ReadError::Kind::UnsupportedKey, std::string(kindName(child.kind())), mark);
        keyMarks_.push_back(mark);
        if (keyPositions_)
            keyPositions_->push_back({child.identity(), static_cast<std::uint32_t>(mark.line + 1),
                                      static_cast<std::uint32_t>(mark.column + 1)});
        parent.children.push_back(std::move(child));
        return true;
    }
    parent.awaitingKey = true;
    if (parent.mergeNext) {
        parent.mergeNext = false;
        bool mergeable = child.kind() == ValueKind::Mapping;
        if (child.kind() == ValueKind::Sequence)
            mergeable =
                std::all_of(child.items().begin(), child.items().end(),
                            [](const Value& item) { return item.kind() == ValueKind::Mapping; });
        if (!mergeable)
            return fail(ReadError::Kind::BadMerge, std::string(kindName(child.kind())), mark);
        parent.merges.push_back(std::move(child));
        return true;
    }
    parent.children.push_back(std::move(child));
    return true;
}

bool DocumentBuilder::finishMapping(Open& open, const yaml_mark_t& mark) {
    if (open.merges.empty()) {
        open.children = uniqueEntries(std::move(open.children), 0, repeats_);
        noteRepeats(open, 0);
        return true;
    }
    // Merged keys come first; the mapping's own keys override them, and of
    // several merged mappings the earlier ones win.
    std::vector<Value> combined;
    const auto mergeFrom = [&](const Value& source) {
        for (std::size_t entry = 0; entry < source.entryCount(); ++entry) {
            combined.push_back(source.key(entry));
            combined.push_back(source.value(entry));
        }
    };
    for (const Value& source : open.merges) {
        if (source.kind() == ValueKind::Mapping) {
            mergeFrom(source);
        } else {
            const auto items = source.items();
            for (auto item = items.rbegin(); item != items.rend(); ++item)
                mergeFrom(*item);
        }
    }
    if (!count(combined.size() / 2, mark))
        return false;
    const std::size_t merged = combined.size() / 2;
    combined.insert(combined.end(), std::make_move_iterator(open.children.begin()),
                    std::make_move_iterator(open.children.end()));
    open.children = uniqueEntries(std::move(combined), merged, repeats_);
    noteRepeats(open, merged);
    return true;
}

// The keys a mapping gave twice, with their places; `merged`: the pairs
// before the mapping's own.
void DocumentBuilder::noteRepeats(const Open& open, std::size_t merged) {
    for (const KeyRepeat& repeat : repeats_) {
        const yaml_mark_t& at = keyMarks_[open.keyMarksStart + repeat.repeat - merged];
        const yaml_mark_t& was = keyMarks_[open.keyMarksStart + repeat.first - merged];
        const Value& key = open.children[2 * repeat.entry];
        duplicates_.push_back(
            {key.kind() == ValueKind::Null ? std::string("null") : std::string(key.text()),
             at.line + 1, at.column + 1, was.line + 1, was.column + 1});
    }
    repeats_.clear();
    keyMarks_.resize(open.keyMarksStart);
}

Expected<Document, ReadError> readDocument(std::string_view bytes, const ReadLimits& limits) {
    return readDocument(bytes, limits, nullptr);
}

Expected<Document, ReadError> readDocument(std::string_view bytes, const ReadLimits& limits,
                                           SourceDocument* source) {
    std::optional<SourceBuilder> positions;
    if (source != nullptr)
        positions.emplace(bytes);
    if (bytes.size() > limits.maxBytes)
        return Failure{ReadError{ReadError::Kind::TooLarge, std::to_string(bytes.size()), 0, 0}};
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    // libyaml, told the text is UTF-8, refuses any byte that is not, and a
    // document it reads to the end holds none; only a text it does not read
    // is looked through, so that bytes that are not UTF-8 anywhere in it say
    // so first, whatever else is wrong.
    auto document = DocumentBuilder(bytes, limits, positions ? &*positions : nullptr).build();
    if (document && positions)
        *source = positions->finish();
    if (!document) {
        const std::size_t invalid = utf8::firstInvalidByte(bytes);
        if (invalid != std::string_view::npos) {
            const utf8::Position at = utf8::positionOf(bytes, invalid);
            return Failure{ReadError{ReadError::Kind::NotUtf8, {}, at.line, at.column}};
        }
    }
    return document;
}

ReadError fileReadError(const platform::FileError& error, const std::filesystem::path& path) {
    if (error.code == std::errc::file_too_large) {
        std::error_code unknown;
        const auto size = std::filesystem::file_size(path, unknown);
        return {ReadError::Kind::TooLarge, unknown ? std::string() : std::to_string(size), 0, 0};
    }
    return {ReadError::Kind::CannotOpen, error.reason, 0, 0, error.code};
}

Expected<Document, ReadError> readDocumentFile(const std::filesystem::path& path,
                                               const ReadLimits& limits) {
    auto content = platform::readFile(path, limits.maxBytes);
    if (!content)
        return Failure{fileReadError(content.error(), path)};
    return readDocument(content.value(), limits);
}

} // namespace kestrune::yaml
