#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::yaml {

enum class NodeKind : std::uint8_t {
    String,
    Boolean,
    Integer,
    Float,
    Null,
    Timestamp,
    Sequence,
    Mapping,
};

std::string_view kindName(NodeKind kind);

// One node of a loaded document. Nodes live in their Document and refer to
// each other by pointer, so an alias is the very node its anchor names.
class Node {
public:
    NodeKind kind() const { return kind_; }
    bool isScalar() const { return kind_ != NodeKind::Sequence && kind_ != NodeKind::Mapping; }
    bool isString() const { return kind_ == NodeKind::String; }

    // A scalar's text: a string's value; an integer's decimal digits, with
    // "-" in front when negative; "true" or "false"; "" for null; a float or
    // a timestamp as written in the file.
    const std::string& text() const { return text_; }
    bool isTrue() const { return kind_ == NodeKind::Boolean && text_ == "true"; }

    // A sequence's items.
    std::span<const Node* const> items() const {
        return kind_ == NodeKind::Sequence ? std::span<const Node* const>(children_)
                                           : std::span<const Node* const>();
    }

    // A mapping's entries, in document order, each key once (a repeated key
    // keeps its first place and its last value; merged keys come first).
    std::size_t entryCount() const { return kind_ == NodeKind::Mapping ? children_.size() / 2 : 0; }
    const Node& key(std::size_t entry) const { return *children_[2 * entry]; }
    const Node& value(std::size_t entry) const { return *children_[2 * entry + 1]; }

    // The value of the string key `name`, or nullptr.
    const Node* find(std::string_view name) const;

    // Nesting depth counted through aliases: 1 for a scalar.
    std::size_t depth() const { return depth_; }

private:
    friend class DocumentBuilder;

    NodeKind kind_ = NodeKind::Null;
    std::uint16_t depth_ = 1;
    std::string text_;
    std::vector<const Node*> children_; // items, or keys and values alternating
};

class Document {
public:
    const Node& root() const { return *root_; }

    // How many nodes the document holds; an alias adds none.
    std::size_t nodeCount() const { return nodes_->size(); }

private:
    friend class DocumentBuilder;

    std::unique_ptr<std::deque<Node>> nodes_ = std::make_unique<std::deque<Node>>();
    const Node* root_ = nullptr;
};

} // namespace kestrune::yaml
