#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

// A YAML value: a scalar with its kind and text, a sequence, or a mapping
// whose keys keep the order they were given in. Values are immutable and
// cheap to copy; copies share their content, so an alias in a file is the
// very value its anchor names, and a value built from a loaded one shares
// what it does not change.
class Value {
public:
    using Entry = std::pair<Value, Value>;

    // Null.
    Value();

    static Value string(std::string text);
    static Value integer(std::int64_t number);
    // Decimal digits of any length, "-" in front when negative.
    static Value integer(std::string digits);
    static Value boolean(bool truth);
    static Value null();
    // A float or a timestamp keeps the text it was written with.
    static Value floating(std::string text);
    static Value timestamp(std::string text);
    // A scalar of the given kind with its canonical text (see text()).
    static Value scalar(ValueKind kind, std::string text);
    static Value sequence(std::vector<Value> items);
    // Entries in the order given; a key given twice keeps its first place
    // and takes its last value. Keys are scalars.
    static Value mapping(std::vector<Entry> entries);

    ValueKind kind() const { return data_->kind; }
    bool isScalar() const { return kind() != ValueKind::Sequence && kind() != ValueKind::Mapping; }
    bool isString() const { return kind() == ValueKind::String; }
    bool isCollection() const { return !isScalar(); }

    // A scalar's text: a string's value; an integer's decimal digits, with
    // "-" in front when negative; "true" or "false"; "" for null; a float or
    // a timestamp as written in the file.
    const std::string& text() const { return data_->text; }
    bool isTrue() const { return kind() == ValueKind::Boolean && text() == "true"; }

    // A sequence's items.
    std::span<const Value> items() const {
        return kind() == ValueKind::Sequence ? std::span<const Value>(data_->children)
                                             : std::span<const Value>();
    }

    // A mapping's entries, in order.
    std::size_t entryCount() const {
        return kind() == ValueKind::Mapping ? data_->children.size() / 2 : 0;
    }
    const Value& key(std::size_t entry) const { return data_->children[2 * entry]; }
    const Value& value(std::size_t entry) const { return data_->children[2 * entry + 1]; }

    // The value of the string key `name`, or nullptr.
    const Value* find(std::string_view name) const;

    // The same kind and text, items or entries (in order), all the way down.
    bool operator==(const Value& other) const;

    // Whether both are one and the same value, as an alias and its anchor are.
    bool sharesWith(const Value& other) const { return data_ == other.data_; }

private:
    friend class DocumentBuilder;

    struct Data {
        ValueKind kind = ValueKind::Null;
        std::string text;
        std::vector<Value> children; // items, or keys and values alternating
    };

    explicit Value(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
    static Value collection(ValueKind kind, std::vector<Value> children);

    std::shared_ptr<const Data> data_;
};

// The same content, whatever the order of the keys of each mapping: what a
// value read back from the writer's text must be.
bool sameContent(const Value& a, const Value& b);

// Keys and values alternating, as a mapping holds them: each key once, at its
// first place, with its last value.
std::vector<Value> uniqueEntries(std::vector<Value> alternating);

// A whole document as read from a file.
class Document {
public:
    Document() = default;
    Document(Value root, std::size_t nodeCount) : root_(std::move(root)), nodeCount_(nodeCount) {}

    const Value& root() const { return root_; }

    // How many values the file spelled out; an alias adds none.
    std::size_t nodeCount() const { return nodeCount_; }

private:
    Value root_;
    std::size_t nodeCount_ = 1;
};

} // namespace kestrune::yaml
