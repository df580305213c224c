#include "yaml_comments.h"

#include "comment_collector.h"

#include <algorithm>

namespace kestrune::yaml {

// --- Comments ---------------------------------------------------------------

std::uint32_t Comments::add(std::string text, std::uint32_t column) {
    texts_.push_back(std::move(text));
    columns_.push_back(column);
    return static_cast<std::uint32_t>(texts_.size() - 1);
}

Comments::Placed& Comments::at(const Value& node) {
    const auto [place, inserted] = nodes_.try_emplace(node.identity());
    if (inserted)
        held_.push_back(node);
    return place->second;
}

namespace {

void append(std::vector<std::uint32_t>& to, const std::vector<std::uint32_t>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

void append(Comments::Placed& to, const Comments::Placed& from) {
    append(to.before, from.before);
    append(to.trailing, from.trailing);
    append(to.after, from.after);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The length of the line break at `at`, or 0. YAML 1.1 counts NEL, LS and PS
// as line breaks, as libyaml does.
std::size_t breakAt(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with('\n'))
        return 1;
    if (rest.starts_with("\r\n"))
        return 2;
    if (rest.starts_with('\r') || rest.starts_with("\xC2\x85"))
        return rest.front() == '\r' ? 1 : 2;
    if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9"))
        return 3;
    return 0;
}

std::size_t lineEndFrom(std::string_view text, std::size_t at) {
    while (at < text.size() && breakAt(text, at) == 0)
        ++at;
    return at;
}

std::size_t lineStartOf(std::string_view text, std::size_t at) {
    while (at > 0) {
        const char c = text[at - 1];
        if (c == '\n' || c == '\r')
            break;
        if (at >= 2 && text.substr(at - 2, 2) == "\xC2\x85")
            break;
        if (at >= 3 &&
            (text.substr(at - 3, 3) == "\xE2\x80\xA8" || text.substr(at - 3, 3) == "\xE2\x80\xA9"))
            break;
        --at;
    }
    return at;
}

} // namespace

void Comments::move(const Value& from, const Value& to) {
    if (from.sharesWith(to) || to.identity() == nullptr)
        return;
    const auto found = nodes_.find(from.identity());
    if (found == nodes_.end())
        return;
    const Placed moved = std::move(found->second);
    nodes_.erase(found);
    append(at(to), moved);
}

// --- CommentCollector -------------------------------------------------------

std::size_t CommentCollector::byteOf(std::size_t characters) {
    const auto continuation = [this](std::size_t at) {
        return at < text_.size() && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80;
    };
    while (characters_ < characters && bytes_ < text_.size()) {
        ++bytes_;
        while (continuation(bytes_))
            ++bytes_;
        ++characters_;
    }
    while (characters_ > characters && bytes_ > 0) {
        --bytes_;
        while (bytes_ > 0 && continuation(bytes_))
            --bytes_;
        --characters_;
    }
    return bytes_;
}

bool CommentCollector::idle() {
    if (nextHash_ < cursor_)
        nextHash_ = text_.find('#', cursor_);
    idle_ = nextHash_ == std::string_view::npos && pending_.empty();
    return idle_;
}

void CommentCollector::scan(std::size_t start) {
    if (idle())
        return;
    const std::size_t end = byteOf(start);
    while (cursor_ < end) {
        // The next "#" is looked for once, not at every node: most lie in
        // scalars or far ahead.
        if (nextHash_ < cursor_)
            nextHash_ = text_.find('#', cursor_);
        const std::size_t hash = nextHash_;
        if (hash == std::string_view::npos || hash >= end)
            break;
        const std::size_t lineStart = lineStartOf(text_, hash);
        const std::size_t lineEnd = lineEndFrom(text_, hash);
        std::size_t start = hash;
        // A directive's arguments may hold a "#" that starts no comment.
        if (text_[lineStart] == '%') {
            while (start < lineEnd && !(text_[start] == '#' && isBlank(text_[start - 1])))
                ++start;
            if (start == lineEnd) {
                cursor_ = lineEnd;
                continue;
            }
        }
        record(start, lineEnd);
        cursor_ = lineEnd;
    }
    cursor_ = std::max(cursor_, end);
}

void CommentCollector::record(std::size_t hash, std::size_t end) {
    std::string_view body = text_.substr(hash, end - hash);
    while (isBlank(body.back()))
        body.remove_suffix(1);
    const std::size_t lineStart = lineStartOf(text_, hash);
    const std::string_view before = text_.substr(lineStart, hash - lineStart);
    // Alone on its line, or after nothing but "- ", "? ", "---" or "...":
    // the comment goes with what follows.
    bool leading = true;
    for (std::size_t at = 0; leading && at < before.size();) {
        const std::size_t word = before.find_first_not_of(" \t", at);
        if (word == std::string_view::npos)
            break;
        const std::size_t wordEnd = std::min(before.find_first_of(" \t", word), before.size());
        const std::string_view indicator = before.substr(word, wordEnd - word);
        leading = indicator == "-" || indicator == "?" || indicator == ":" || indicator == "---" ||
                  indicator == "...";
        at = wordEnd;
    }
    const std::size_t indentation = std::min(before.find_first_not_of(" \t"), before.size());
    const std::uint32_t index =
        comments_.add(std::string(body), static_cast<std::uint32_t>(indentation));
    if (leading || last_ == Last::None || !pending_.empty())
        pending_.push_back({index, hash - lineStart, hash, end});
    else if (last_ == Last::Document)
        comments_.document().trailing.push_back(index);
    else if (last_ == Last::Node)
        comments_.at(lastNode_).trailing.push_back(index);
    else
        frames_[lastFrame_].own.trailing.push_back(index);
}

void CommentCollector::takePending(std::vector<std::uint32_t>& into, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        into.push_back(pending_[i].index);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
}

// Below a block mapping's key, the comments indented past it are its own: a
// commented-out value under `key:` or `key: []`, or the second line of a
// comment after its value. Those further out go with what follows.
void CommentCollector::takeNested(const Frame& frame) {
    if (frame.flow || frame.key.identity() == nullptr)
        return;
    std::size_t count = 0;
    while (count < pending_.size() && pending_[count].column > frame.indent)
        ++count;
    if (count > 0)
        takePending(comments_.at(frame.key).after, count);
}

// Whether the document's content ends at `at`: the end of the text, or a
// document end marker ("..."), is all that can follow a collection's last
// line there.
bool CommentCollector::documentEndsAt(std::size_t at) const {
    if (at >= text_.size())
        return true;
    const std::string_view rest = text_.substr(at);
    return rest.starts_with("...") &&
           (rest.size() == 3 || isBlank(rest[3]) || breakAt(rest, 3) > 0);
}

bool CommentCollector::blankLineBetween(std::size_t from, std::size_t to) const {
    std::size_t at = from;
    at += breakAt(text_, at); // the end of the comment's own line
    while (at < to) {
        std::size_t end = at;
        while (end < to && isBlank(text_[end]))
            ++end;
        const std::size_t length = end < to ? breakAt(text_, end) : 0;
        if (length > 0)
            return true;
        at = lineEndFrom(text_, end);
        at += breakAt(text_, at);
    }
    return false;
}

void CommentCollector::place(Role role, const Value& node, std::size_t start, std::size_t end,
                             bool block) {
    if (role == Role::Root) {
        takePending(comments_.document().before, pending_.size());
        last_ = Last::Document;
    } else if (role != Role::Value) {
        if (!pending_.empty()) {
            if (role == Role::Key)
                takeNested(frames_.back());
            takePending(comments_.at(node).before, pending_.size());
        }
        last_ = Last::Node;
        lastNode_ = node;
        if (role == Role::Key)
            frames_.back().key = node;
    }
    if (block) {
        const std::size_t from = byteOf(start);
        const std::size_t lineEnd = lineEndFrom(text_, from);
        const std::size_t hash = text_.substr(from, lineEnd - from).find('#');
        if (hash != std::string_view::npos)
            record(from + hash, lineEnd);
    }
    cursor_ = std::max(cursor_, byteOf(end));
}

void CommentCollector::push(Role role, bool flow, bool sequence, std::size_t content,
                            std::size_t column) {
    std::size_t indent = column;
    // An indentless sequence's mark stands after its first "-".
    if (sequence && !flow && column > 0) {
        const std::size_t at = byteOf(content);
        if (at >= text_.size() || text_[at] != '-')
            indent = column - 1;
    }
    // Below a sequence at its key's indentation, a comment there reads as
    // one above the next key: only comments indented further are its own.
    if (sequence && !flow && role == Role::Value && !frames_.empty() && !frames_.back().flow &&
        frames_.back().indent == indent)
        ++indent;
    Value owner = role == Role::Value && !frames_.empty() ? frames_.back().key : Value();
    frames_.push_back({role, flow, indent, std::move(owner), {}, {}});
    Frame& frame = frames_.back();
    if (role == Role::Root) {
        // Comments above the root collection set off by a blank line are the
        // document's heading; the rest go with its first key or item.
        std::size_t heading = 0;
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            const std::size_t next = i + 1 < pending_.size() ? pending_[i + 1].begin : cursor_;
            if (blankLineBetween(pending_[i].end, next))
                heading = i + 1;
        }
        takePending(comments_.document().before, heading);
        last_ = Last::Document;
    } else if (role == Role::Item) {
        takePending(frame.own.before, pending_.size());
        last_ = Last::Frame;
        lastFrame_ = frames_.size() - 1;
    }
}

void CommentCollector::pop(const Value& node, std::size_t end) {
    Frame& frame = frames_.back();
    // Before a flow collection's closing bracket, every comment is its own;
    // at the root, where no key or item took those above its opening
    // bracket, all stand above it. A block collection ends where a line less
    // indented starts, and comments above that line but indented as its keys
    // are still its own; where nothing but the document's end follows, they
    // are the document's, wherever they are indented.
    std::size_t count = 0;
    if (frame.flow) {
        if (frame.role == Role::Root && node.items().empty() && node.entryCount() == 0)
            takePending(comments_.document().before, pending_.size());
        count = pending_.size();
    } else if (!pending_.empty() && !documentEndsAt(byteOf(end))) {
        takeNested(frame);
        while (count < pending_.size() && pending_[count].column >= frame.indent)
            ++count;
    }
    if (count > 0) {
        if (frame.role == Role::Root)
            takePending(comments_.document().after, count);
        else if (frame.role == Role::Item)
            takePending(frame.own.after, count);
        else if (frame.owner.identity() != nullptr)
            takePending(comments_.at(frame.owner).after, count);
    }
    const Comments::Placed& own = frame.own;
    if (!own.before.empty() || !own.trailing.empty() || !own.after.empty())
        append(comments_.at(node), own);
    if (frame.flow) {
        // A comment after the closing bracket, on its line, is about the
        // whole collection: once it is written in block style, it stands on
        // its key's line, above its item, or above the document.
        if (frame.role == Role::Root) {
            last_ = Last::Document;
        } else if (frame.role == Role::Item || frame.owner.identity() != nullptr) {
            last_ = Last::Node;
            lastNode_ = frame.role == Role::Item ? node : frame.owner;
        }
    } else if (last_ == Last::Frame && lastFrame_ == frames_.size() - 1) {
        last_ = frame.role == Role::Root ? Last::Document : Last::Node;
        lastNode_ = node;
    }
    frames_.pop_back();
}

std::shared_ptr<const Comments> CommentCollector::finish() {
    if (comments_.empty())
        return nullptr;
    takePending(comments_.document().after, pending_.size());
    return std::make_shared<const Comments>(std::move(comments_));
}

} // namespace kestrune::yaml
