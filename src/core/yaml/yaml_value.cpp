#include "yaml_value.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <stdexcept>
#include <unordered_map>

namespace kestrune::yaml {

namespace {

struct KeyRef {
    ValueKind kind;
    std::string_view text;
    bool operator==(const KeyRef&) const = default;
};

struct KeyRefHash {
    std::size_t operator()(const KeyRef& key) const {
        return std::hash<std::string_view>{}(key.text) * 31 + static_cast<std::size_t>(key.kind);
    }
};

constexpr std::size_t kLargestChunk = 4096;

// Kept blocks hide a use after free from the address sanitizer.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif

// A thread's kept blocks. Trivially destructible, so that a value freed
// after the thread's own objects are gone (a static one, at exit) still
// finds it, closed.
struct KeptBlocks {
    // Smaller ones the heap's own caches hand out faster than a search here.
    static constexpr std::size_t kSmallest = 2u << 10;
    // A document's own block is rounded up to a multiple of this, so that the
    // next file of about the same size finds the block the last one freed.
    static constexpr std::size_t kStep = 1u << 10;
    static constexpr std::size_t kMostBytes = 8u << 20;
    struct Block {
        void* start;
        std::size_t bytes;
    };
    std::array<Block, 64> blocks;
    std::size_t count;
    std::size_t bytes;
    bool closed;
};
thread_local KeptBlocks kept{};

// Frees the kept blocks when the thread ends.
struct KeptBlocksOwner {
    KeptBlocksOwner() = default;
    KeptBlocksOwner(const KeptBlocksOwner&) = delete;
    KeptBlocksOwner& operator=(const KeptBlocksOwner&) = delete;
    ~KeptBlocksOwner() {
        for (std::size_t i = 0; i < kept.count; ++i)
            ::operator delete(kept.blocks[i].start);
        kept.count = 0;
        kept.bytes = 0;
        kept.closed = true;
    }
};

std::uint32_t checkedSize(std::size_t size) {
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a YAML value larger than 4 GB");
    return static_cast<std::uint32_t>(size);
}

} // namespace

std::string_view kindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::String:
        return "string";
    case ValueKind::Boolean:
        return "boolean";
    case ValueKind::Integer:
        return "integer";
    case ValueKind::Float:
        return "float";
    case ValueKind::Null:
        return "null";
    case ValueKind::Timestamp:
        return "timestamp";
    case ValueKind::Sequence:
        return "sequence";
    case ValueKind::Mapping:
        return "mapping";
    }
    return "unknown";
}

// --- Value ------------------------------------------------------------------

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value Value::scalar(ValueKind kind, std::string_view text) {
    return ValueArena::make(1, text.size())->scalar(kind, text);
}

Value Value::string(std::string_view text) {
    return scalar(ValueKind::String, text);
}

Value Value::integer(std::int64_t number) {
    return scalar(ValueKind::Integer, std::to_string(number));
}

Value Value::integer(std::string digits) {
    return scalar(ValueKind::Integer, digits);
}

Value Value::boolean(bool truth) {
    return scalar(ValueKind::Boolean, truth ? "true" : "false");
}

Value Value::null() {
    return Value();
}

Value Value::floating(std::string_view text) {
    return scalar(ValueKind::Float, text);
}

Value Value::timestamp(std::string_view text) {
    return scalar(ValueKind::Timestamp, text);
}

Value Value::sequence(std::vector<Value> items) {
    return ValueArena::make()->collection(ValueKind::Sequence, std::move(items));
}

Value Value::mapping(std::vector<Entry> entries) {
    std::vector<Value> alternating;
    alternating.reserve(2 * entries.size());
    for (Entry& entry : entries) {
        alternating.push_back(std::move(entry.first));
        alternating.push_back(std::move(entry.second));
    }
    return ValueArena::make()->collection(ValueKind::Mapping,
                                          uniqueEntries(std::move(alternating)));
}

const Value* Value::find(std::string_view name) const {
    // Looked up for every field of every file a check reads: most keys are
    // told apart by their length or first byte, without a call to compare.
    const std::size_t entries = entryCount();
    if (entries == 0)
        return nullptr;
    const auto* const pairs = static_cast<const Value*>(data()->content);
    for (std::size_t entry = 0; entry < entries; ++entry) {
        const Data* const key = pairs[2 * entry].data();
        if (key == nullptr || key->kind != ValueKind::String || key->size != name.size())
            continue;
        const auto* const text = static_cast<const char*>(key->content);
        if (name.empty() ||
            (text[0] == name[0] && std::memcmp(text, name.data(), name.size()) == 0))
            return &pairs[2 * entry + 1];
    }
    return nullptr;
}

bool Value::operator==(const Value& other) const {
    if (data() == other.data())
        return true;
    if (kind() != other.kind() || text() != other.text())
        return false;
    const std::span<const Value> mine = data() ? data()->children() : std::span<const Value>();
    const std::span<const Value> theirs =
        other.data() ? other.data()->children() : std::span<const Value>();
    return std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end());
}

// --- ValueArena -------------------------------------------------------------

template <typename T, std::size_t kLargest>
void ValueArena::Chunks<T, kLargest>::grow(std::size_t count) {
    const std::size_t capacity = std::max(count, std::min(2 * current_.capacity, kLargest));
    earlier_.push_back(current_);
    current_ = {static_cast<T*>(allocateBlock(capacity * sizeof(T))), 0, capacity};
}

void* ValueArena::allocateBlock(std::size_t bytes) {
    if (bytes >= KeptBlocks::kSmallest)
        for (std::size_t i = kept.count; i-- > 0;)
            if (kept.blocks[i].bytes == bytes) {
                void* const block = kept.blocks[i].start;
                std::copy(kept.blocks.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                          kept.blocks.begin() + static_cast<std::ptrdiff_t>(kept.count),
                          kept.blocks.begin() + static_cast<std::ptrdiff_t>(i));
                --kept.count;
                kept.bytes -= bytes;
                return block;
            }
    return ::operator new(bytes);
}

// The blocks are kept oldest first; a full store gives up its oldest, so
// that it holds the sizes the thread's latest documents use.
void ValueArena::freeBlock(void* block, std::size_t bytes) {
    if (!kKeepBlocks || bytes < KeptBlocks::kSmallest || bytes > KeptBlocks::kMostBytes ||
        kept.closed) {
        ::operator delete(block);
        return;
    }
    thread_local KeptBlocksOwner owner; // constructed once, at the first block kept
    std::size_t oldest = 0;
    std::size_t freed = 0;
    while (kept.count - oldest == kept.blocks.size() ||
           kept.bytes - freed + bytes > KeptBlocks::kMostBytes) {
        ::operator delete(kept.blocks[oldest].start);
        freed += kept.blocks[oldest++].bytes;
    }
    std::copy(kept.blocks.begin() + static_cast<std::ptrdiff_t>(oldest),
              kept.blocks.begin() + static_cast<std::ptrdiff_t>(kept.count), kept.blocks.begin());
    kept.count -= oldest;
    kept.bytes -= freed;
    kept.blocks[kept.count++] = {block, bytes};
    kept.bytes += bytes;
}

ValueArena::Handle ValueArena::make(std::size_t expectedValues, std::size_t expectedText) {
    static_assert(alignof(Value::Data) > Value::kOwning);
    static_assert(sizeof(ValueArena) % alignof(Value::Data) == 0 &&
                  sizeof(Value::Data) % alignof(Value) == 0);
    const std::size_t capacity = std::clamp<std::size_t>(expectedValues, 1, kLargestChunk);
    const std::size_t valuesEnd =
        sizeof(ValueArena) + capacity * (sizeof(Value::Data) + sizeof(Value));
    std::size_t bytes = valuesEnd + std::min<std::size_t>(expectedText, 65536);
    if (bytes >= KeptBlocks::kSmallest)
        bytes = (bytes + KeptBlocks::kStep - 1) / KeptBlocks::kStep * KeptBlocks::kStep;
    const std::size_t textCapacity = bytes - valuesEnd; // the rounding's bytes hold text too
    auto* storage = static_cast<unsigned char*>(allocateBlock(bytes));
    auto* data = reinterpret_cast<Value::Data*>(storage + sizeof(ValueArena));
    auto* values =
        reinterpret_cast<Value*>(storage + sizeof(ValueArena) + capacity * sizeof(Value::Data));
    auto* text = reinterpret_cast<char*>(storage + valuesEnd);
    auto* arena = new (storage) ValueArena(bytes, data, values, capacity, text, textCapacity);
    return Handle(arena);
}

void ValueArena::Release::operator()(ValueArena* arena) const {
    arena->builderHolds_ = false;
    if (arena->references_ == 0)
        arena->destroy();
}

void ValueArena::destroy() {
    if (!holdsOthers_)
        values_.forget(); // a document's children, all of them its own
    const std::size_t bytes = bytes_;
    this->~ValueArena();
    freeBlock(this, bytes);
}

void ValueArena::tooLarge() {
    throw std::length_error("a YAML value larger than 4 GB");
}

Value ValueArena::collection(ValueKind kind, std::vector<Value>&& children) {
    Value* const slots = children.empty() ? nullptr : values_.room(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        Value& child = children[i];
        if (child.data() != nullptr && child.data()->arena == this) {
            new (slots + i) Value(child.data(), false);
            child.release(); // the builder's hold keeps the arena alive meanwhile
        } else {
            holdsOthers_ = holdsOthers_ || child.owning();
            new (slots + i) Value(std::move(child));
        }
    }
    const std::span<const Value> items(slots, children.size());
    children.clear(); // keeps its capacity for the caller's next collection
    const Value::Data* data =
        new (data_.room(1)) Value::Data{this, items.data(), checkedSize(items.size()), kind};
    reference();
    return Value(data, true);
}

// --- Helpers ----------------------------------------------------------------

bool sameContent(const Value& a, const Value& b) {
    if (a.sharesWith(b))
        return true;
    if (a.kind() != b.kind())
        return false;
    if (a.isScalar())
        return a.text() == b.text();
    if (a.kind() == ValueKind::Sequence) {
        const auto left = a.items();
        const auto right = b.items();
        return std::equal(left.begin(), left.end(), right.begin(), right.end(), sameContent);
    }
    if (a.entryCount() != b.entryCount())
        return false;
    std::unordered_map<KeyRef, std::size_t, KeyRefHash> index;
    index.reserve(b.entryCount());
    for (std::size_t i = 0; i < b.entryCount(); ++i)
        index.emplace(KeyRef{b.key(i).kind(), b.key(i).text()}, i);
    for (std::size_t i = 0; i < a.entryCount(); ++i) {
        const auto found = index.find(KeyRef{a.key(i).kind(), a.key(i).text()});
        if (found == index.end() || !sameContent(a.value(i), b.value(found->second)))
            return false;
    }
    return true;
}

namespace {

bool sameKey(const Value& a, const Value& b) {
    return a.kind() == b.kind() && a.text() == b.text();
}

// Whether a mapping repeats a key: the keys' hashes sorted, and only keys of
// equal hashes compared. No allocation up to kSortedCheck entries, one past.
constexpr std::size_t kSortedCheck = 64;

bool repeatsAKey(const std::vector<Value>& alternating) {
    const std::size_t pairs = alternating.size() / 2;
    if (pairs < 2)
        return false;
    if (pairs <= 8) {
        for (std::size_t i = 1; i < pairs; ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (sameKey(alternating[2 * i], alternating[2 * j]))
                    return true;
        return false;
    }
    // Keys in ascending order, as the writer leaves them, are all different.
    // Most neighbours differ in their first byte.
    bool ascending = true;
    for (std::size_t i = 1; i < pairs && ascending; ++i) {
        const std::string_view before = alternating[2 * i - 2].text();
        const std::string_view after = alternating[2 * i].text();
        ascending =
            !before.empty() && !after.empty() && before[0] != after[0]
                ? static_cast<unsigned char>(before[0]) < static_cast<unsigned char>(after[0])
                : before < after;
    }
    if (ascending)
        return false;
    using Hashed = std::pair<std::size_t, std::uint32_t>;
    std::array<Hashed, kSortedCheck> few;
    std::vector<Hashed> many(pairs > kSortedCheck ? pairs : 0);
    const std::span<Hashed> hashes =
        pairs > kSortedCheck ? std::span<Hashed>(many) : std::span<Hashed>(few.data(), pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        const Value& key = alternating[2 * i];
        hashes[i] = {KeyRefHash{}(KeyRef{key.kind(), key.text()}),
                     static_cast<std::uint32_t>(2 * i)};
    }
    std::sort(hashes.begin(), hashes.end());
    // Within each run of equal hashes, every pair: a collision is no repeat.
    for (std::size_t run = 0; run < pairs;) {
        std::size_t end = run + 1;
        while (end < pairs && hashes[end].first == hashes[run].first)
            ++end;
        for (std::size_t i = run; i < end; ++i)
            for (std::size_t j = i + 1; j < end; ++j)
                if (sameKey(alternating[hashes[i].second], alternating[hashes[j].second]))
                    return true;
        run = end;
    }
    return false;
}

std::vector<Value> unique(std::vector<Value> combined, std::size_t ownFrom,
                          std::vector<KeyRepeat>* repeats) {
    const std::size_t pairs = combined.size() / 2;
    // Most mappings repeat no key: then they stay as they are.
    if (!repeatsAKey(combined))
        return combined;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> firstOwn; // by entry: the pair that gave it from ownFrom on
    // The keys' texts stay where `combined` holds them while the index lives.
    std::unordered_map<KeyRef, std::size_t, KeyRefHash> index;
    index.reserve(pairs);
    std::vector<Value> entries;
    entries.reserve(combined.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        const Value& key = combined[2 * i];
        const auto [place, inserted] =
            index.try_emplace(KeyRef{key.kind(), key.text()}, entries.size());
        if (inserted) {
            entries.push_back(key);
            entries.push_back(std::move(combined[2 * i + 1]));
            if (repeats != nullptr)
                firstOwn.push_back(i >= ownFrom ? i : kNone);
        } else {
            entries[place->second + 1] = std::move(combined[2 * i + 1]);
            if (repeats != nullptr && i >= ownFrom) {
                std::size_t& first = firstOwn[place->second / 2];
                if (first == kNone)
                    first = i;
                else
                    repeats->push_back({i, first, place->second / 2});
            }
        }
    }
    return entries;
}

} // namespace

std::vector<Value> uniqueEntries(std::vector<Value> alternating) {
    return unique(std::move(alternating), 0, nullptr);
}

std::vector<Value> uniqueEntries(std::vector<Value> alternating, std::size_t ownFrom,
                                 std::vector<KeyRepeat>& repeats) {
    return unique(std::move(alternating), ownFrom, &repeats);
}

} // namespace kestrune::yaml
