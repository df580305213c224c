#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrune::yaml {

enum class ValueKind : std::uint8_t {
    String,
    Boolean,
    Integer,
    Float,
    Null,
    Timestamp,
    Sequence,
    Mapping,
};

std::string_view kindName(ValueKind kind);

class ValueArena;
class Comments;

// A YAML value: a scalar with its kind and text, a sequence, or a mapping
// whose keys keep the order they were given in. Values are immutable and
// cheap to copy; copies share their content, so an alias in a file is the
// very value its anchor names, and a value built from a loaded one shares
// what it does not change.
//
// The values of one document live together in one arena, which lives as
// long as any of them is held. A value and its copies belong to one thread
// at a time.
class Value {
public:
    using Entry = std::pair<Value, Value>;

    // Null.
    Value() = default;
    Value(const Value& other);
    Value(Value&& other) noexcept : bits_(std::exchange(other.bits_, 0)) {}
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value() { release(); }

    static Value string(std::string_view text);
    static Value integer(std::int64_t number);
    // Decimal digits of any length, "-" in front when negative.
    static Value integer(std::string digits);
    static Value boolean(bool truth);
    static Value null();
    // A float or a timestamp keeps the text it was written with.
    static Value floating(std::string_view text);
    static Value timestamp(std::string_view text);
    // A scalar of the given kind with its canonical text (see text()).
    static Value scalar(ValueKind kind, std::string_view text);
    static Value sequence(std::vector<Value> items);
    // Entries in the order given; a key given twice keeps its first place
    // and takes its last value. Keys are scalars.
    static Value mapping(std::vector<Entry> entries);

    ValueKind kind() const { return data() ? data()->kind : ValueKind::Null; }
    bool isScalar() const { return kind() != ValueKind::Sequence && kind() != ValueKind::Mapping; }
    bool isString() const { return kind() == ValueKind::String; }

    // A scalar's text: a string's value; an integer's decimal digits, with
    // "-" in front when negative; "true" or "false"; "" for null; a float or
    // a timestamp as written in the file.
    std::string_view text() const {
        return data() != nullptr ? data()->text() : std::string_view("");
    }
    bool isTrue() const { return kind() == ValueKind::Boolean && text() == "true"; }

    // A sequence's items.
    std::span<const Value> items() const {
        return kind() == ValueKind::Sequence ? data()->children() : std::span<const Value>();
    }

    // A mapping's entries, in order.
    std::size_t entryCount() const { return kind() == ValueKind::Mapping ? data()->size / 2 : 0; }
    const Value& key(std::size_t entry) const {
        return static_cast<const Value*>(data()->content)[2 * entry];
    }
    const Value& value(std::size_t entry) const {
        return static_cast<const Value*>(data()->content)[2 * entry + 1];
    }

    // The value of the string key `name`, or nullptr.
    const Value* find(std::string_view name) const;

    // The same kind and text, items or entries (in order), all the way down.
    bool operator==(const Value& other) const;

    // Whether both are one and the same value, as an alias and its anchor are.
    bool sharesWith(const Value& other) const { return data() == other.data(); }
    // What sharesWith compares: the same for one and the same value.
    const void* identity() const { return data(); }

private:
    friend class ValueArena;

    // A document holds one for each of its values, so it is kept small.
    struct Data {
        ValueArena* arena;
        const void* content; // a scalar's text, in the arena; else the first child
        std::uint32_t size;  // the text's bytes, or the children
        ValueKind kind;

        bool isCollection() const {
            return kind == ValueKind::Sequence || kind == ValueKind::Mapping;
        }
        std::string_view text() const {
            return isCollection() ? std::string_view("")
                                  : std::string_view(static_cast<const char*>(content), size);
        }
        // Items, or keys and values alternating.
        std::span<const Value> children() const {
            return isCollection() ? std::span<const Value>(static_cast<const Value*>(content), size)
                                  : std::span<const Value>();
        }
    };

    // `owning`: the value holds a reference on its arena. A collection's
    // children that live in its own arena do not, or the arena would hold
    // itself.
    Value(const Data* data, bool owning)
        : bits_(reinterpret_cast<std::uintptr_t>(data) | (owning ? kOwning : 0)) {}
    inline void release();
    const Data* data() const { return reinterpret_cast<const Data*>(bits_ & ~kOwning); }
    bool owning() const { return (bits_ & kOwning) != 0; }

    // The data's address, and in its lowest bit (always 0 in an address of
    // Data) whether the value is owning: a value is one word.
    static constexpr std::uintptr_t kOwning = 1;
    std::uintptr_t bits_ = 0;
};

// Keys and values alternating, as a mapping holds them: each key once, at its
// first place, with its last value.
std::vector<Value> uniqueEntries(std::vector<Value> alternating);
// The same, adding to `repeats` each pair from `ownFrom` on that repeats a
// key given from `ownFrom` on. Keys before `ownFrom` (merged ones) may be
// given again without counting as repeats.
struct KeyRepeat {
    std::size_t repeat; // the pair that gives the key again
    std::size_t first;  // the pair that gave it first from `ownFrom` on
    std::size_t entry;  // the entry that holds it in the result
};
std::vector<Value> uniqueEntries(std::vector<Value> alternating, std::size_t ownFrom,
                                 std::vector<KeyRepeat>& repeats);

// The same content, whatever the order of the keys of each mapping: what a
// value read back from the writer's text must be.
bool sameContent(const Value& a, const Value& b);

// Where the values of one document are made. The arena lives as long as the
// builder's handle or any value made in it.
class ValueArena {
public:
    // Gives up the builder's hold: the arena then lives as long as its values.
    struct Release {
        void operator()(ValueArena* arena) const;
    };
    using Handle = std::unique_ptr<ValueArena, Release>;

    // `expectedValues`: how many values the arena is likely to hold, and
    // `expectedText` the bytes of their texts. Room for them comes in the
    // same allocation as the arena itself.
    static Handle make(std::size_t expectedValues = 1, std::size_t expectedText = 0);

    // Copies the text into the arena. Inline: a document makes one for each
    // scalar it reads.
    inline Value scalar(ValueKind kind, std::string_view text);
    // `children`: items, or keys and values alternating. Takes them, and
    // leaves the vector empty with its capacity, to be used again.
    Value collection(ValueKind kind, std::vector<Value>&& children);

    ValueArena(const ValueArena&) = delete;
    ValueArena& operator=(const ValueArena&) = delete;

private:
    friend class Value;

    // Objects of one type, made in place in chunks of raw storage and
    // destroyed with the arena; only what is used is ever constructed.
    template <typename T, std::size_t kLargest> class Chunks {
    public:
        Chunks(T* first, std::size_t capacity) : current_{first, 0, capacity} {}
        Chunks(const Chunks&) = delete;
        Chunks& operator=(const Chunks&) = delete;
        ~Chunks() {
            destroy(current_);
            for (const Chunk& chunk : earlier_)
                destroy(chunk);
            // The first chunk lives in the arena's own allocation.
            if (!earlier_.empty()) {
                freeBlock(current_.items, current_.capacity * sizeof(T));
                for (std::size_t i = 1; i < earlier_.size(); ++i)
                    freeBlock(earlier_[i].items, earlier_[i].capacity * sizeof(T));
            }
        }
        // Leaves the objects made so far undestroyed: for values that hold
        // no reference, whose destruction does nothing.
        void forget() {
            current_.used = 0;
            for (Chunk& chunk : earlier_)
                chunk.used = 0;
        }
        // Room for `count` objects in a row, not yet constructed.
        T* room(std::size_t count) {
            if (current_.capacity - current_.used < count)
                grow(count);
            T* const room = current_.items + current_.used;
            current_.used += count;
            return room;
        }

    private:
        struct Chunk {
            T* items;
            std::size_t used;
            std::size_t capacity;
        };
        static void destroy(const Chunk& chunk) { std::destroy_n(chunk.items, chunk.used); }
        void grow(std::size_t count);
        Chunk current_;
        std::vector<Chunk> earlier_; // current_ and every later chunk are on the heap
    };

    ValueArena(std::size_t bytes, Value::Data* data, Value* values, std::size_t capacity,
               char* text, std::size_t textCapacity)
        : bytes_(bytes), data_(data, capacity), values_(values, capacity),
          text_(text, textCapacity) {}
    ~ValueArena() = default;

    [[noreturn]] static void tooLarge();

    void reference() { ++references_; }
    void unreference() {
        if (--references_ == 0 && !builderHolds_)
            destroy();
    }
    void destroy();

    // The arena's own allocation and its later chunks. Large blocks are kept
    // for the next arena made on the same thread: returned to the system,
    // each of their pages would be faulted in again by the next document.
    static void* allocateBlock(std::size_t bytes);
    static void freeBlock(void* block, std::size_t bytes);

    std::size_t bytes_; // of the arena's own allocation
    std::size_t references_ = 0;
    bool builderHolds_ = true;
    bool holdsOthers_ = false; // a collection holds a value of another arena
    Chunks<Value::Data, 4096> data_;
    Chunks<Value, 4096> values_;
    Chunks<char, 65536> text_;
};

inline Value ValueArena::scalar(ValueKind kind, std::string_view text) {
    if (text.size() > UINT32_MAX)
        tooLarge();
    const char* kept = ""; // an empty text's bytes are somewhere too, as a string's are
    if (!text.empty()) {
        char* const room = text_.room(text.size());
        std::memcpy(room, text.data(), text.size());
        kept = room;
    }
    const Value::Data* data =
        new (data_.room(1)) Value::Data{this, kept, static_cast<std::uint32_t>(text.size()), kind};
    reference();
    return Value(data, true);
}

inline void Value::release() {
    if (owning())
        data()->arena->unreference();
    bits_ = 0;
}

inline Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        release();
        bits_ = std::exchange(other.bits_, 0);
    }
    return *this;
}

inline Value::Value(const Value& other) : Value(other.data(), other.data() != nullptr) {
    if (data() != nullptr)
        data()->arena->reference();
}

// A key that a mapping of the file gives a second time (or more): where it
// stands, and where the mapping gave it first. The mapping keeps the last
// value.
struct DuplicateKey {
    std::string key; // its text; "null" for a null key
    std::size_t line = 0, column = 0;
    std::size_t firstLine = 0, firstColumn = 0;
};

// Where a mapping's keys stand in the file, 1-based line and column, by the
// key's node, in the order read: cheap to gather, and looked up only for the
// few keys a message points at.
struct KeyPosition {
    const void* key;
    std::uint32_t line;
    std::uint32_t column;
};
using KeyPositions = std::vector<KeyPosition>;

// A whole document as read from a file.
class Document {
public:
    Document() = default;
    Document(Value root, std::size_t nodeCount, std::shared_ptr<const Comments> comments = nullptr,
             std::vector<DuplicateKey> duplicateKeys = {},
             std::shared_ptr<const KeyPositions> keyPositions = nullptr)
        : root_(std::move(root)), nodeCount_(nodeCount), comments_(std::move(comments)),
          duplicateKeys_(std::move(duplicateKeys)), keyPositions_(std::move(keyPositions)) {}

    const Value& root() const { return root_; }

    // The file's comments; nullptr when it has none.
    const Comments* comments() const { return comments_.get(); }
    const std::shared_ptr<const Comments>& sharedComments() const { return comments_; }

    // How many values the file spelled out; an alias adds none.
    std::size_t nodeCount() const { return nodeCount_; }

    // In the order of the file.
    const std::vector<DuplicateKey>& duplicateKeys() const { return duplicateKeys_; }

    // Where a key of one of the document's mappings stands, when the reader
    // was asked to keep the places (ReadLimits::keyPositions); 0, 0 else.
    std::pair<std::size_t, std::size_t> positionOf(const Value& key) const {
        if (keyPositions_)
            for (const KeyPosition& position : *keyPositions_)
                if (position.key == key.identity())
                    return {position.line, position.column};
        return {0, 0};
    }

private:
    Value root_;
    std::size_t nodeCount_ = 1;
    std::shared_ptr<const Comments> comments_;
    std::vector<DuplicateKey> duplicateKeys_;
    std::shared_ptr<const KeyPositions> keyPositions_;
};

} // namespace kestrune::yaml
