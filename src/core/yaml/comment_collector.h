#pragma once

#include "yaml_comments.h"
#include "yaml_value.h"

#include <cstddef>
#include <cstdint>
#include <deque>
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

    explicit CommentCollector(std::string_view text) : text_(text), nextHash_(text.find('#')) {}

    // Once no comment is left to place, each event costs a test or a count.

    // Before each event: the comments between the last node and `start`.
    void gap(std::size_t start) {
        if (!idle_)
            scan(start);
    }
    // A scalar or an alias spelled from `start` to `end`. A block scalar's
    // first line may end in a comment.
    void scalar(Role role, const Value& node, std::size_t start, std::size_t end, bool block) {
        if (!idle_)
            place(role, node, start, end, block);
    }
    // A collection whose first key or item stands at `content`.
    void open(Role role, bool flow, bool sequence, std::size_t content, std::size_t column) {
        if (idle_)
            ++idleFrames_;
        else
            push(role, flow, sequence, content, column);
    }
    // The collection `node` ends at `end`, where what follows it starts.
    void close(const Value& node, std::size_t end) {
        if (idleFrames_ > 0)
            --idleFrames_;
        else
            pop(node, end);
    }
    std::shared_ptr<const Comments> finish();

private:
    struct Pending {
        std::uint32_t index;
        std::size_t column; // of the "#"
        std::size_t begin;  // bytes
        std::size_t end;
    };
    struct Frame {
        Role role;
        bool flow;
        std::size_t indent;
        Value owner;          // a value's: the key whose `after` takes its closing comments
        Value key;            // a mapping's current key
        Comments::Placed own; // an item's, until its value is made
    };
    // What a comment on the same line follows.
    enum class Last { None, Document, Node, Frame };

    // Whether no comment is left to place: no "#" ahead, none waiting.
    bool idle();
    void scan(std::size_t start);
    void place(Role role, const Value& node, std::size_t start, std::size_t end, bool block);
    void push(Role role, bool flow, bool sequence, std::size_t content, std::size_t column);
    void pop(const Value& node, std::size_t end);
    std::size_t byteOf(std::size_t characters);
    void record(std::size_t hash, std::size_t end);
    void takePending(std::vector<std::uint32_t>& into, std::size_t count);
    void takeNested(const Frame& frame);
    bool documentEndsAt(std::size_t at) const;
    bool blankLineBetween(std::size_t from, std::size_t to) const;

    std::string_view text_;
    std::size_t cursor_ = 0; // bytes: the text before is done
    std::size_t nextHash_;   // the first "#" at or after the cursor, when not below it
    std::size_t characters_ = 0, bytes_ = 0;
    Comments comments_;
    std::vector<Frame> frames_;
    std::deque<Pending> pending_; // taken from the front
    bool idle_ = false;
    std::size_t idleFrames_ = 0; // collections opened since
    Last last_ = Last::None;
    Value lastNode_;
    std::size_t lastFrame_ = 0;
};

} // namespace kestrune::yaml
