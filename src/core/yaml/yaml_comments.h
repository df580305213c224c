#pragma once

#include "yaml_value.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrune::yaml {

// The comments of a document and where they stand. A comment belongs to a
// node that starts a line of the document: a mapping's key (for the whole
// entry), a sequence's item, or the root. The reader finds them; the writer
// puts each back beside its node, wherever sorting takes the node.
class Comments {
public:
    // Indices into texts().
    struct Placed {
        std::vector<std::uint32_t> before;   // on lines of their own above the node
        std::vector<std::uint32_t> trailing; // after the node's value, on its last line
        std::vector<std::uint32_t> after;    // on lines of their own below the node's value,
                                             // indented past its start
    };

    // Each comment from its "#" to the end of its line, without the spaces
    // that end the line, in the order of the file.
    const std::vector<std::string>& texts() const { return texts_; }
    // How far its line was indented (in blanks): the document's closing
    // comments are written back as indented as they were.
    std::uint32_t column(std::uint32_t index) const { return columns_[index]; }
    bool empty() const { return texts_.empty(); }

    // The comments of a node, or nullptr.
    const Placed* find(const Value& node) const {
        if (nodes_.empty())
            return nullptr;
        const auto found = nodes_.find(node.identity());
        return found == nodes_.end() ? nullptr : &found->second;
    }
    // The document's own: `before` above the root (a file's heading, set off
    // by a blank line, or all that stands above a root holding nothing),
    // `trailing` after a scalar root or a flow collection there, `after`
    // below the last line of content, however indented.
    const Placed& document() const { return document_; }

    std::uint32_t add(std::string text, std::uint32_t column);
    // The comments of `node`, which is kept alive with them.
    Placed& at(const Value& node);
    Placed& document() { return document_; }
    // Gives the comments of `from` to `to`, which takes its place.
    void move(const Value& from, const Value& to);

private:
    std::vector<std::string> texts_;
    std::vector<std::uint32_t> columns_;
    std::unordered_map<const void*, Placed> nodes_;
    Placed document_;
    std::vector<Value> held_; // keeps the nodes, and so their identities
};

} // namespace kestrune::yaml
