#pragma once

#include "expected.h"
#include "yaml_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrune::yaml {

// Where each node of a document stands in its text: what an edit needs that
// changes a few values and keeps every other byte of the file.
struct SourceNode {
    enum class Kind : std::uint8_t { Scalar, Sequence, Mapping, Alias };
    enum class Style : std::uint8_t {
        Plain,
        SingleQuoted,
        DoubleQuoted,
        Literal, // "|"
        Folded,  // ">"
        Block,   // a collection in block style
        Flow,    // a collection in flow style: "[a, b]", "{a: b}"
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    Kind kind = Kind::Scalar;
    Style style = Style::Plain;
    bool inFlow = false; // it stands inside a flow collection
    // Byte offsets into the text: `begin` at its anchor or tag where it has
    // them, `content` where the node itself starts, `end` past its last byte.
    // A block collection ends with its last child; a block scalar with its
    // last line of text, before the line break; an empty plain scalar (a key
    // with no value) is empty at the end of its key's ":".
    std::size_t begin = 0;
    std::size_t content = 0;
    std::size_t end = 0;
    std::uint32_t parent = kNone;
    std::vector<std::uint32_t> children; // items, or keys and values alternating
    std::string text;                    // a key's text as read, before typing
    std::string anchor;                  // its anchor; an alias: the anchor it names
    bool tagged = false;
};

// Where the lines of a text start, for the line and column of many offsets.
class LineIndex {
public:
    explicit LineIndex(std::string_view text);
    // 1-based; the column in characters, a byte-order mark not counted (as
    // the reader's own positions do not count it).
    std::pair<std::size_t, std::size_t> lineColumnOf(std::size_t offset) const;

private:
    std::string_view text_;
    std::vector<std::size_t> starts_;
};

class SourceDocument {
public:
    // The text it was read from.
    std::string_view text() const { return text_; }
    const std::vector<SourceNode>& nodes() const { return nodes_; }
    const SourceNode& node(std::uint32_t index) const { return nodes_[index]; }
    // The root node; nodes() is empty for a text with no document.
    std::uint32_t root() const { return 0; }
    bool empty() const { return nodes_.empty(); }

    // Whether an alias names the node's anchor, so that a change of the
    // node would show there too.
    bool isAliased(std::uint32_t index) const;
    // The line break the text uses first ("\n" when it has none).
    std::string_view lineBreak() const { return lineBreak_; }
    // The line and column of a byte offset, as LineIndex gives them (which
    // a caller that asks for many keeps).
    std::pair<std::size_t, std::size_t> lineColumnOf(std::size_t offset) const;

private:
    friend class SourceBuilder;
    std::string text_;
    std::vector<SourceNode> nodes_;
    std::vector<std::string> aliased_; // the anchors that aliases name, sorted
    std::string_view lineBreak_ = "\n";
};

// Reads where the nodes of one document stand, keeping a copy of the text;
// readDocument() gives them with the values in the same parse.
Expected<SourceDocument, ReadError> readSource(std::string_view text,
                                               const ReadLimits& limits = {});

} // namespace kestrune::yaml
