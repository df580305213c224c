#include "yaml_comments.h"

#include "comment_collector.h"

#include <algorithm>

namespace kestrune::yaml {

// --- Comments ---------------------------------------------------------------

std::uint32_t Comments::add(std::string text) {
    texts_.push_back(std::move(text));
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

void CommentCollector::gap(std::size_t start) {
    const std::size_t end = byteOf(start);
    while (cursor_ < end) {
        const std::size_t hash = text_.find('#', cursor_);
        if (hash == std::string_view::npos || hash >= end)
            break;
        const std::size_t lineStart = lineStartOf(text_, hash);
        // A directive's arguments may hold a "#" that starts no comment.
        if (text_[lineStart] == '%' && !isBlank(text_[hash - 1])) {
            cursor_ = hash + 1;
            continue;
        }
        const std::size_t lineEnd = lineEndFrom(text_, hash);
        record(hash, lineEnd);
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
    const bool leading = before.find_first_not_of(" \t-?:.") == std::string_view::npos;
    const std::uint32_t index = comments_.add(std::string(body));
    if (leading || last_ == kNone || !pending_.empty())
        pending_.push_back({index, hash - lineStart, hash, end});
    else
        slots_[last_].placed.trailing.push_back(index);
}

void CommentCollector::takePending(std::vector<std::uint32_t>& into, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        into.push_back(pending_[i].index);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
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

std::size_t CommentCollector::anchor(Role role) {
    if (role == Role::Value)
        return kNone;
    std::size_t slot = 0;
    if (role != Role::Root) {
        slot = slots_.size();
        slots_.emplace_back();
    }
    takePending(slots_[slot].placed.before, pending_.size());
    last_ = slot;
    if (role == Role::Key && !frames_.empty())
        frames_.back().key = slot;
    return slot;
}

void CommentCollector::scalar(Role role, const Value& node, std::size_t start, std::size_t end,
                              bool block) {
    const std::size_t slot = anchor(role);
    if (slot != kNone && slot != 0) {
        slots_[slot].node = node;
        slots_[slot].resolved = true;
    }
    if (block) {
        const std::size_t from = byteOf(start);
        const std::size_t lineEnd = lineEndFrom(text_, from);
        const std::size_t hash = text_.find('#', from);
        if (hash < lineEnd)
            record(hash, lineEnd);
    }
    cursor_ = std::max(cursor_, byteOf(end));
}

void CommentCollector::open(Role role, bool flow, bool sequence, std::size_t content,
                            std::size_t column) {
    std::size_t slot = kNone;
    if (role == Role::Root) {
        // Comments above the root collection set off by a blank line are the
        // document's heading; the rest go with its first key or item.
        std::size_t heading = 0;
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            const std::size_t next = i + 1 < pending_.size() ? pending_[i + 1].begin : cursor_;
            if (blankLineBetween(pending_[i].end, next))
                heading = i + 1;
        }
        takePending(slots_[0].placed.before, heading);
        slot = 0;
        last_ = 0;
    } else {
        slot = anchor(role);
    }
    const std::size_t owner =
        role == Role::Value ? (frames_.empty() ? kNone : frames_.back().key) : slot;
    std::size_t indent = column;
    // An indentless sequence's mark stands after its first "-".
    if (sequence && !flow && column > 0) {
        const std::size_t at = byteOf(content);
        if (at >= text_.size() || text_[at] != '-')
            indent = column - 1;
    }
    // Below a sequence at its key's indentation, a comment there reads as
    // one above the next key: only comments indented further are its own.
    if (sequence && !flow && role == Role::Value && !frames_.empty() &&
        !frames_.back().flow && frames_.back().indent == indent)
        ++indent;
    frames_.push_back({slot, owner, flow, indent});
}

void CommentCollector::close(const Value& node) {
    const Frame frame = frames_.back();
    frames_.pop_back();
    // Before a flow collection's closing bracket, every comment is its own; a
    // block collection ends where a line less indented starts, and comments
    // above that line but indented as its keys are still its own.
    std::size_t count = 0;
    if (frame.flow)
        count = pending_.size();
    else
        while (count < pending_.size() && pending_[count].column >= frame.indent)
            ++count;
    if (frame.owner != kNone && count > 0)
        takePending(slots_[frame.owner].placed.after, count);
    if (frame.slot != kNone && frame.slot != 0) {
        slots_[frame.slot].node = node;
        slots_[frame.slot].resolved = true;
    }
}

std::shared_ptr<const Comments> CommentCollector::finish() {
    if (comments_.empty())
        return nullptr;
    takePending(slots_[0].placed.after, pending_.size());
    comments_.document() = std::move(slots_[0].placed);
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        const Comments::Placed& placed = slot.placed;
        if (slot.resolved &&
            !(placed.before.empty() && placed.trailing.empty() && placed.after.empty()))
            append(comments_.at(slot.node), placed);
    }
    return std::make_shared<const Comments>(std::move(comments_));
}

} // namespace kestrune::yaml
