#pragma once

#include "yaml_comments.h"
#include "yaml_value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kestrune::yaml {

// Finds the comments of a text as the reader builds its values, and places
// each beside its node. libyaml reports no comments: they are read from the
// text between the nodes it reports. Positions are in characters from the
// start of the text, as libyaml's marks count them.
class CommentCollector {
public:
    // Where a node stands.
    enum class Role { Root, Key, Item, Value };

    // Whether the text can hold a comment at all: most files hold none.
    static bool mayHold(std::string_view text) { return text.find('#') != std::string_view::npos; }

    explicit CommentCollector(std::string_view text) : text_(text) {}

    // Before each event: the comments between the last node and `start`.
    void gap(std::size_t start);
    // A scalar or an alias spelled from `start` to `end`. A block scalar's
    // first line may end in a comment.
    void scalar(Role role, const Value& node, std::size_t start, std::size_t end, bool block);
    // A collection whose first key or item stands at `content`.
    void open(Role role, bool flow, bool sequence, std::size_t content, std::size_t column);
    void close(const Value& node);
    std::shared_ptr<const Comments> finish();

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Pending {
        std::uint32_t index;
        std::size_t column; // of the "#"
        std::size_t begin;  // bytes
        std::size_t end;
    };
    struct Slot {
        Comments::Placed placed;
        Value node;
        bool resolved = false;
    };
    struct Frame {
        std::size_t slot;  // the collection's own, when it is a key, an item or the root
        std::size_t owner; // whose `after` takes its closing comments
        bool flow;
        std::size_t indent;
        std::size_t key = kNone; // a mapping's current key
    };

    std::size_t byteOf(std::size_t characters);
    void record(std::size_t hash, std::size_t end);
    std::size_t anchor(Role role);
    void takePending(std::vector<std::uint32_t>& into, std::size_t count);
    bool blankLineBetween(std::size_t from, std::size_t to) const;

    std::string_view text_;
    std::size_t cursor_ = 0; // bytes: the text before is done
    std::size_t characters_ = 0, bytes_ = 0;
    Comments comments_;
    std::vector<Slot> slots_ = std::vector<Slot>(1); // 0: the document
    std::vector<Frame> frames_;
    std::vector<Pending> pending_;
    std::size_t last_ = kNone; // the slot a comment on the same line follows
};

} // namespace kestrune::yaml
