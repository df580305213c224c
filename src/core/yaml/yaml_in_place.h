#pragma once

#include "expected.h"
#include "yaml_reader.h"
#include "yaml_source.h"
#include "yaml_value.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Changing a few values of a file and nothing else: each change replaces
// the bytes of one node (or inserts or removes the lines of one entry), and
// every other byte stays as it was, comments, quoting, key order, anchors,
// indentation and line breaks included. The result is read back and must
// be the document as read with only those values changed.
namespace kestrune::yaml {

// One step of the way from the root to a value: a mapping's key, or an item
// of a sequence, counted from 0.
struct PathStep {
    std::string key;
    std::size_t item = 0;
    bool isItem = false;

    static PathStep keyed(std::string_view key) { return {std::string(key), 0, false}; }
    static PathStep at(std::size_t item) { return {{}, item, true}; }
};
using ValuePath = std::vector<PathStep>;

// The path in words, as messages show it: "entry.basic", "gems[1]".
std::string pathText(const ValuePath& path);

// Why a change cannot be made in place.
struct InPlaceProblem {
    enum class Kind {
        NotFound,         // no value stands at the path
        ThroughAlias,     // the value, or a collection on its way, is an alias ("*name")
        Aliased,          // an alias elsewhere shows the value, or a collection holding it
        Merged,           // the key comes from a "<<" merge
        KeyNotPlain,      // a key on the way is an alias or not a scalar
        DuplicateKey,     // a mapping on the way gives the key twice
        FlowLayout,       // a flow collection ("[a, b]", "{a: b}") would need lines of its own
        SharedLine,       // the entry shares its line with another node
        EmptiesMapping,   // removing its last key would leave no mapping
        Overlapping,      // two changes meet in one node
        Unwritable,       // the new value cannot be written (not UTF-8, too large)
        ReadsDifferently, // the text would not read back as the document so changed
    };
    Kind kind = Kind::NotFound;
    std::string path;                 // where: "entry.basic"
    std::size_t line = 0, column = 0; // in the file as read; 0 where unknown
};

class InPlaceEdit {
public:
    // The text as read with `limits`; it must read as one document.
    static Expected<InPlaceEdit, ReadError> open(std::string_view text,
                                                 const ReadLimits& limits = kContentLimits);
    // The same for a text read already, with `limits`, and where its nodes stand.
    static InPlaceEdit open(Document document, std::shared_ptr<const SourceDocument> source,
                            const ReadLimits& limits = kContentLimits);

    // The document as read, and as the changes so far make it.
    const Document& document() const { return document_; }
    const Value& changedRoot() const { return expected_; }
    const SourceDocument& source() const { return *source_; }

    // The value at `path` becomes `value`. A scalar keeps its style (plain,
    // or the same quotes) where that can hold the new text, and is written
    // as the writer writes it otherwise; a collection is written in block
    // style at the indentation of the node it replaces.
    Expected<void, InPlaceProblem> set(const ValuePath& path, const Value& value);
    // The same for a sequence, item by item: items that stay keep their
    // lines and comments, changed ones are replaced in place, removed ones
    // lose their lines, new ones get lines of their own.
    Expected<void, InPlaceProblem> setItems(const ValuePath& path, const Value& sequence);
    // A new key of the block mapping at `mapping`, put where the writer's
    // order (keys by code point) places it among its siblings.
    Expected<void, InPlaceProblem> insert(const ValuePath& mapping, std::string_view key,
                                          const Value& value);
    // Removes a key of the block mapping at `mapping`, with its value's lines
    // and the comments that belong to it.
    Expected<void, InPlaceProblem> remove(const ValuePath& mapping, std::string_view key);

    // The node that stands at `path` in the text, or why none can be changed.
    Expected<std::uint32_t, InPlaceProblem> nodeAt(const ValuePath& path) const;

    bool changed() const { return !edits_.empty(); }
    // The changed text, read back and compared with the changed document.
    // `readBack` and `readBackSource`, if given, take what the text read as.
    Expected<std::string, InPlaceProblem> finish(Document* readBack = nullptr,
                                                 SourceDocument* readBackSource = nullptr) const;

private:
    struct Edit {
        std::size_t begin;
        std::size_t end;
        std::string text;
        std::size_t order; // changes at one place keep the order they were made in
        std::optional<std::string> insertedKey;
    };
    struct Found {
        std::uint32_t node = SourceNode::kNone;
        std::uint32_t key = SourceNode::kNone; // the key whose value it is, where it is one
    };

    InPlaceEdit(ReadLimits limits, Document document, std::shared_ptr<const SourceDocument> source);
    Expected<Found, InPlaceProblem> locate(const ValuePath& path) const;
    InPlaceProblem problem(InPlaceProblem::Kind kind, const ValuePath& path,
                           std::uint32_t node) const;
    void add(std::size_t begin, std::size_t end, std::string text,
             std::optional<std::string> insertedKey = std::nullopt);
    // Whether the node's text ends with a block scalar ("|", ">"), whose
    // value a line break after it would change.
    bool endsInBlockScalar(std::uint32_t node) const;
    // Where the comments that may belong to a collection's first child start.
    std::size_t firstChildFloor(std::uint32_t collection) const;
    Expected<void, InPlaceProblem> replace(const ValuePath& path, const Found& found,
                                           const Value& value);

    ReadLimits limits_;
    Document document_;
    std::shared_ptr<const SourceDocument> source_;
    Value expected_;
    std::vector<Edit> edits_;
};

} // namespace kestrune::yaml
