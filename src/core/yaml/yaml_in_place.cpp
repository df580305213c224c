#include "yaml_in_place.h"

#include "scalar_styles.h"
#include "yaml_writer.h"

#include <algorithm>
#include <functional>
#include <span>

namespace kestrune::yaml {

namespace {

using Kind = InPlaceProblem::Kind;
using Node = SourceNode;

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

std::size_t lineStartOf(std::string_view text, std::size_t at) {
    const std::size_t feed = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    return feed == std::string_view::npos ? 0 : feed + 1;
}

// The offset of the line break that ends the line holding `at`, or the text's end.
std::size_t lineEndOf(std::string_view text, std::size_t at) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
        return text.size();
    if (end > 0 && text[end - 1] == '\r' && end - 1 >= at)
        --end;
    return end;
}

// Past the line break at `at` (the end of a line), where the next line starts.
std::size_t pastLineBreak(std::string_view text, std::size_t at) {
    if (at < text.size() && text[at] == '\r')
        ++at;
    if (at < text.size() && text[at] == '\n')
        ++at;
    return at;
}

// Whether only spaces stand between the start of the line and `at`.
bool startsItsLine(std::string_view text, std::size_t at) {
    const std::size_t start = lineStartOf(text, at);
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(start),
                       text.begin() + static_cast<std::ptrdiff_t>(at), isSpace);
}

std::size_t columnOf(std::string_view text, std::size_t at) {
    return at - lineStartOf(text, at);
}

// What the line holds after `at`: nothing but spaces, or spaces and a comment.
enum class Rest { Nothing, Comment, More };
Rest restOfLine(std::string_view text, std::size_t at) {
    const std::size_t end = lineEndOf(text, at);
    std::size_t i = at;
    while (i < end && isSpace(text[i]))
        ++i;
    if (i == end)
        return Rest::Nothing;
    return text[i] == '#' && (i > at || i == 0 || isSpace(text[i - 1])) ? Rest::Comment
                                                                        : Rest::More;
}

// A line of spaces and a comment only.
bool isCommentLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] == '#';
}
std::size_t indentationOf(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? line.size() : first;
}

// The start of the comment lines directly above the line that starts at
// `lineStart`, indented no deeper than `column`: the comments that belong to
// the node there. Stops at a blank line.
std::size_t ownCommentsAbove(std::string_view text, std::size_t lineStart, std::size_t column,
                             std::size_t floor) {
    std::size_t start = lineStart;
    while (start > floor) {
        const std::size_t previous = lineStartOf(text, start - 1);
        if (previous < floor)
            break;
        const std::string_view line = text.substr(previous, start - previous);
        if (!isCommentLine(line) || indentationOf(line) > column)
            break;
        start = previous;
    }
    return start;
}

// Past the comment lines after the line that ends at `lineEnd` (its break
// included) that are indented deeper than `column`: they belong to the entry
// above them.
std::size_t ownCommentsBelow(std::string_view text, std::size_t next, std::size_t column) {
    while (next < text.size()) {
        const std::size_t end = pastLineBreak(text, lineEndOf(text, next));
        const std::string_view line = text.substr(next, end - next);
        if (!isCommentLine(line) || indentationOf(line) <= column)
            break;
        next = end;
    }
    return next;
}

// `lines` (with "\n" breaks, the last one ended) shifted right by `indent`
// spaces, with the file's line break.
std::string indented(std::string_view lines, std::size_t indent, std::string_view lineBreak,
                     bool indentFirst) {
    std::string out;
    bool first = true;
    while (!lines.empty()) {
        const std::size_t feed = lines.find('\n');
        const std::string_view line = lines.substr(0, feed);
        if ((!first || indentFirst) && !line.empty())
            out.append(indent, ' ');
        out += line;
        first = false;
        if (feed == std::string_view::npos)
            break;
        out += lineBreak;
        lines.remove_prefix(feed + 1);
    }
    return out;
}

// The value as the writer writes it after "k:" in a mapping: " text", or a
// line break and its block lines, with "\n" breaks and no final one.
std::optional<std::string> writtenAfterKey(const Value& value) {
    auto written = writeDocument(Value::mapping({{Value::string("k"), value}}), LineEnding::Lf);
    if (!written)
        return std::nullopt;
    const std::string_view text = written.value();
    if (!text.starts_with("k:") || !text.ends_with("\n"))
        return std::nullopt;
    return std::string(text.substr(2, text.size() - 3));
}

// The same after "-" in a sequence.
std::optional<std::string> writtenAfterDash(const Value& value) {
    auto written = writeDocument(Value::sequence({value}), LineEnding::Lf);
    if (!written)
        return std::nullopt;
    const std::string_view text = written.value();
    if (!text.starts_with("-") || !text.ends_with("\n"))
        return std::nullopt;
    return std::string(text.substr(1, text.size() - 2));
}

bool isCollection(const Value& value) {
    return value.kind() == ValueKind::Sequence || value.kind() == ValueKind::Mapping;
}
bool isEmptyCollection(const Value& value) {
    return (value.kind() == ValueKind::Sequence && value.items().empty()) ||
           (value.kind() == ValueKind::Mapping && value.entryCount() == 0);
}

// `root` with the value at `path` changed by `change`.
Value changedAt(const Value& root, std::span<const PathStep> path,
                const std::function<Value(const Value&)>& change) {
    if (path.empty())
        return change(root);
    const PathStep& step = path.front();
    if (step.isItem) {
        std::vector<Value> items(root.items().begin(), root.items().end());
        if (step.item < items.size())
            items[step.item] = changedAt(items[step.item], path.subspan(1), change);
        return Value::sequence(std::move(items));
    }
    std::vector<Value::Entry> entries;
    entries.reserve(root.entryCount());
    for (std::size_t i = 0; i < root.entryCount(); ++i) {
        const Value& key = root.key(i);
        if (key.isString() && key.text() == step.key)
            entries.emplace_back(key, changedAt(root.value(i), path.subspan(1), change));
        else
            entries.emplace_back(key, root.value(i));
    }
    return Value::mapping(std::move(entries));
}

const Value* valueAtPath(const Value& root, std::span<const PathStep> path) {
    const Value* at = &root;
    for (const PathStep& step : path) {
        if (step.isItem) {
            if (at->kind() != ValueKind::Sequence || step.item >= at->items().size())
                return nullptr;
            at = &at->items()[step.item];
        } else {
            at = at->kind() == ValueKind::Mapping ? at->find(step.key) : nullptr;
            if (at == nullptr)
                return nullptr;
        }
    }
    return at;
}

bool sameScalar(const Value& a, const Value& b) {
    return a.isScalar() && b.isScalar() && a.kind() == b.kind() && a.text() == b.text();
}

} // namespace

std::string pathText(const ValuePath& path) {
    std::string text;
    for (const PathStep& step : path) {
        if (step.isItem) {
            text.append("[").append(std::to_string(step.item)).append("]");
        } else {
            if (!text.empty())
                text += '.';
            text += step.key;
        }
    }
    return text;
}

InPlaceEdit::InPlaceEdit(ReadLimits limits, Document document,
                         std::shared_ptr<const SourceDocument> source)
    : limits_(limits), document_(std::move(document)), source_(std::move(source)),
      expected_(document_.root()) {}

Expected<InPlaceEdit, ReadError> InPlaceEdit::open(std::string_view text,
                                                   const ReadLimits& limits) {
    SourceDocument source;
    auto document = readDocument(text, limits, &source);
    if (!document)
        return Failure{document.error()};
    return InPlaceEdit(limits, std::move(document).value(),
                       std::make_shared<const SourceDocument>(std::move(source)));
}

InPlaceEdit InPlaceEdit::open(Document document, std::shared_ptr<const SourceDocument> source,
                              const ReadLimits& limits) {
    return InPlaceEdit(limits, std::move(document), std::move(source));
}

InPlaceProblem InPlaceEdit::problem(Kind kind, const ValuePath& path, std::uint32_t node) const {
    InPlaceProblem found{kind, pathText(path)};
    if (node != Node::kNone && node < source_->nodes().size()) {
        const auto [line, column] = source_->lineColumnOf(source_->node(node).content);
        found.line = line;
        found.column = column;
    }
    return found;
}

Expected<InPlaceEdit::Found, InPlaceProblem> InPlaceEdit::locate(const ValuePath& path) const {
    if (source_->empty())
        return Failure{problem(Kind::NotFound, path, Node::kNone)};
    Found found{source_->root(), Node::kNone};
    for (const PathStep& step : path) {
        const Node& node = source_->node(found.node);
        if (node.kind == Node::Kind::Alias)
            return Failure{problem(Kind::ThroughAlias, path, found.node)};
        if (source_->isAliased(found.node))
            return Failure{problem(Kind::Aliased, path, found.node)};
        if (step.isItem) {
            if (node.kind != Node::Kind::Sequence || step.item >= node.children.size())
                return Failure{problem(Kind::NotFound, path, found.node)};
            found = {node.children[step.item], Node::kNone};
            continue;
        }
        if (node.kind != Node::Kind::Mapping)
            return Failure{problem(Kind::NotFound, path, found.node)};
        std::uint32_t match = Node::kNone;
        bool merges = false;
        bool unknownKeys = false;
        for (std::size_t i = 0; i + 1 < node.children.size(); i += 2) {
            const Node& key = source_->node(node.children[i]);
            if (key.kind != Node::Kind::Scalar) {
                unknownKeys = true;
                continue;
            }
            if (key.style == Node::Style::Plain && key.text == "<<" && !key.tagged)
                merges = true;
            if (key.text != step.key)
                continue;
            if (match != Node::kNone)
                return Failure{problem(Kind::DuplicateKey, path, node.children[i])};
            match = node.children[i];
        }
        if (match == Node::kNone)
            return Failure{problem(merges        ? Kind::Merged
                                   : unknownKeys ? Kind::KeyNotPlain
                                                 : Kind::NotFound,
                                   path, found.node)};
        const auto keyAt = std::find(node.children.begin(), node.children.end(), match);
        found = {*(keyAt + 1), match};
    }
    if (source_->node(found.node).kind == Node::Kind::Alias)
        return Failure{problem(Kind::ThroughAlias, path, found.node)};
    if (source_->isAliased(found.node))
        return Failure{problem(Kind::Aliased, path, found.node)};
    // The source and the document must agree that a value stands there.
    if (valueAtPath(document_.root(), path) == nullptr)
        return Failure{problem(Kind::NotFound, path, found.node)};
    return found;
}

Expected<std::uint32_t, InPlaceProblem> InPlaceEdit::nodeAt(const ValuePath& path) const {
    const auto found = locate(path);
    if (!found)
        return Failure{found.error()};
    return found->node;
}

void InPlaceEdit::add(std::size_t begin, std::size_t end, std::string text,
                      std::optional<std::string> insertedKey) {
    edits_.push_back({begin, end, std::move(text), edits_.size(), std::move(insertedKey)});
}

bool InPlaceEdit::endsInBlockScalar(std::uint32_t index) const {
    const Node* node = &source_->node(index);
    while (!node->children.empty())
        node = &source_->node(node->children.back());
    return node->style == Node::Style::Literal || node->style == Node::Style::Folded;
}

std::size_t InPlaceEdit::firstChildFloor(std::uint32_t collection) const {
    const std::string_view text = source_->text();
    const Node& node = source_->node(collection);
    if (node.parent == Node::kNone)
        return 0;
    const Node& parent = source_->node(node.parent);
    const auto at = std::find(parent.children.begin(), parent.children.end(), collection);
    if (parent.kind == Node::Kind::Mapping && at != parent.children.begin())
        return pastLineBreak(text, lineEndOf(text, source_->node(*(at - 1)).end));
    return lineStartOf(text, node.content);
}

Expected<void, InPlaceProblem> InPlaceEdit::set(const ValuePath& path, const Value& value) {
    const auto found = locate(path);
    if (!found)
        return Failure{found.error()};
    if (auto done = replace(path, found.value(), value); !done)
        return done;
    expected_ = changedAt(expected_, path, [&](const Value&) { return value; });
    return {};
}

Expected<void, InPlaceProblem> InPlaceEdit::replace(const ValuePath& path, const Found& found,
                                                    const Value& value) {
    const std::string_view text = source_->text();
    const std::string_view lineBreak = source_->lineBreak();
    const Node& node = source_->node(found.node);
    const bool inMapping = found.key != Node::kNone;
    const Node* parent = node.parent == Node::kNone ? nullptr : &source_->node(node.parent);
    const auto refuse = [&](Kind kind) { return Failure{problem(kind, path, found.node)}; };

    const bool blockScalar =
        node.style == Node::Style::Literal || node.style == Node::Style::Folded;
    if (value.isScalar() && node.kind == Node::Kind::Scalar && !blockScalar) {
        // The scalar's own bytes; its anchor stays, a tag goes with the old kind.
        auto styled = styledScalar(value, node.style, node.inFlow);
        if (!styled)
            return refuse(Kind::Unwritable);
        std::size_t begin = node.tagged ? node.begin : node.content;
        std::string replacement = std::move(styled).value();
        if (node.tagged && !node.anchor.empty())
            replacement = "&" + node.anchor + " " + replacement;
        // An empty value right after its ":" or "-" needs a space first;
        // a key with no ":" at all in a flow mapping ("{key}") needs both.
        if (begin == node.end && inMapping && node.inFlow) {
            const std::size_t keyEnd = source_->node(found.key).end;
            if (text.substr(keyEnd, begin - keyEnd).find(':') == std::string_view::npos) {
                begin = keyEnd;
                replacement.insert(0, ": ");
                add(begin, begin, std::move(replacement));
                return {};
            }
        }
        if (begin == node.end && begin > 0 && !isSpace(text[begin - 1]) &&
            (text[begin - 1] == ':' || text[begin - 1] == '-'))
            replacement.insert(0, " ");
        add(begin, node.end, std::move(replacement));
        return {};
    }
    if (node.inFlow)
        return refuse(Kind::FlowLayout);

    // The node's place in its parent: after its key's ":" or its item's "-".
    std::size_t after = 0;
    std::size_t column = 0; // of the key or the dash
    if (inMapping) {
        const Node& key = source_->node(found.key);
        std::size_t colon = key.end;
        while (colon < text.size() && isSpace(text[colon]))
            ++colon;
        if (colon >= text.size() || text[colon] != ':')
            return refuse(Kind::SharedLine);
        after = colon + 1;
        column = columnOf(text, key.begin);
    } else if (parent != nullptr && parent->kind == Node::Kind::Sequence) {
        std::size_t dash = node.begin;
        while (dash > 0 && isSpace(text[dash - 1]))
            --dash;
        if (dash == 0 || text[dash - 1] != '-')
            return refuse(Kind::SharedLine);
        after = dash;
        column = columnOf(text, dash - 1);
    } else {
        return refuse(Kind::SharedLine); // the root is not replaced whole
    }

    // What stands between the key (or dash) and the old value on the key's
    // line, a comment, stays there; so does a comment after a flow
    // collection that turns into lines.
    std::size_t begin = after;
    std::size_t end = node.end;
    std::string keyLineComment;
    const std::size_t keyLineEnd = lineEndOf(text, after);
    if (node.content > keyLineEnd) {
        if (restOfLine(text, after) == Rest::Comment)
            keyLineComment = std::string(text.substr(after, keyLineEnd - after));
    } else if (isCollection(value) && !isEmptyCollection(value) &&
               restOfLine(text, node.end) == Rest::Comment) {
        keyLineComment = std::string(text.substr(node.end, lineEndOf(text, node.end) - node.end));
        end = lineEndOf(text, node.end);
    }

    auto written = inMapping ? writtenAfterKey(value) : writtenAfterDash(value);
    if (!written)
        return refuse(Kind::Unwritable);
    std::string replacement;
    if (written->starts_with("\n")) {
        // Block lines: a sequence under a key where the old one stood, or at
        // the key's indentation as the writer puts it.
        std::size_t indent = column;
        if (node.kind == Node::Kind::Sequence && node.style == Node::Style::Block && inMapping)
            indent = columnOf(text, node.content);
        std::string_view lines = *written;
        lines.remove_prefix(1);
        replacement =
            keyLineComment + std::string(lineBreak) + indented(lines, indent, lineBreak, true);
    } else {
        // One line, or a scalar folded over more, whose lines follow the
        // key's indentation.
        replacement = indented(*written, column, lineBreak, false);
        if (!keyLineComment.empty())
            replacement += keyLineComment;
    }
    add(begin, end, std::move(replacement));
    return {};
}

Expected<void, InPlaceProblem> InPlaceEdit::setItems(const ValuePath& path, const Value& sequence) {
    const auto found = locate(path);
    if (!found)
        return Failure{found.error()};
    const Node& node = source_->node(found->node);
    const Value* old = valueAtPath(document_.root(), path);
    const auto items = sequence.items();
    const bool itemWise =
        old != nullptr && node.kind == Node::Kind::Sequence && node.style == Node::Style::Block &&
        sequence.kind() == ValueKind::Sequence && !items.empty() &&
        std::all_of(items.begin(), items.end(), [](const Value& v) { return v.isScalar(); }) &&
        std::all_of(node.children.begin(), node.children.end(), [&](std::uint32_t child) {
            return source_->node(child).kind == Node::Kind::Scalar && !source_->isAliased(child);
        });
    if (!itemWise)
        return set(path, sequence);

    const std::string_view text = source_->text();
    const std::string_view lineBreak = source_->lineBreak();
    const auto before = old->items();
    const std::size_t n = before.size();
    const std::size_t m = items.size();
    std::size_t prefix = 0;
    while (prefix < n && prefix < m && sameScalar(before[prefix], items[prefix]))
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix &&
           sameScalar(before[n - 1 - suffix], items[m - 1 - suffix]))
        ++suffix;
    const std::size_t oldMiddle = n - prefix - suffix;
    const std::size_t newMiddle = m - prefix - suffix;
    const std::size_t paired = std::min(oldMiddle, newMiddle);

    // Where each old item's dash stands, and where its lines end.
    const auto dashOf = [&](std::size_t i) {
        std::size_t dash = source_->node(node.children[i]).begin;
        while (dash > 0 && isSpace(text[dash - 1]))
            --dash;
        return dash - 1;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t dash = dashOf(i);
        if (dash >= text.size() || text[dash] != '-' || !startsItsLine(text, dash))
            return Failure{problem(Kind::SharedLine, path, node.children[i])};
    }
    const std::size_t column = columnOf(text, dashOf(0));

    for (std::size_t k = 0; k < paired; ++k) {
        ValuePath item = path;
        item.push_back(PathStep::at(prefix + k));
        const Found one{node.children[prefix + k], Node::kNone};
        if (!sameScalar(before[prefix + k], items[prefix + k]))
            if (auto done = replace(item, one, items[prefix + k]); !done)
                return done;
    }
    for (std::size_t k = paired; k < oldMiddle; ++k) {
        const std::size_t i = prefix + k;
        const std::size_t dash = dashOf(i);
        const std::size_t lineStart = lineStartOf(text, dash);
        // Comments above the first item may be the key's: only those below
        // the key's line can be the item's.
        const std::size_t floor =
            i > 0 ? source_->node(node.children[i - 1]).end : firstChildFloor(found->node);
        const std::size_t from = ownCommentsAbove(text, lineStart, column, floor);
        const Node& gone = source_->node(node.children[i]);
        if (restOfLine(text, gone.end) == Rest::More)
            return Failure{problem(Kind::SharedLine, path, node.children[i])};
        add(from, pastLineBreak(text, lineEndOf(text, gone.end)), {});
    }
    if (newMiddle > paired) {
        std::string lines;
        for (std::size_t k = paired; k < newMiddle; ++k) {
            auto written = writtenAfterDash(items[prefix + k]);
            if (!written)
                return Failure{problem(Kind::Unwritable, path, found->node)};
            lines += std::string(column, ' ') + "-" + indented(*written, column, lineBreak, false) +
                     std::string(lineBreak);
        }
        const std::size_t last = prefix + paired; // new lines go before this old item
        if (last > 0) {
            const Node& previous = source_->node(node.children[last - 1]);
            const std::size_t lineEnd = lineEndOf(text, previous.end);
            if (lineEnd == text.size()) { // the last line has no break of its own
                if (endsInBlockScalar(node.children[last - 1]))
                    return Failure{problem(Kind::SharedLine, path, node.children[last - 1])};
                lines.insert(0, lineBreak);
                lines.resize(lines.size() - lineBreak.size());
            }
            add(pastLineBreak(text, lineEnd), pastLineBreak(text, lineEnd), std::move(lines));
        } else {
            const std::size_t at = lineStartOf(text, dashOf(0));
            add(at, at, std::move(lines));
        }
    }
    expected_ = changedAt(expected_, path, [&](const Value&) { return sequence; });
    return {};
}

Expected<void, InPlaceProblem> InPlaceEdit::insert(const ValuePath& mapping, std::string_view key,
                                                   const Value& value) {
    const auto found = locate(mapping);
    if (!found)
        return Failure{found.error()};
    const Node& node = source_->node(found->node);
    ValuePath at = mapping;
    at.push_back(PathStep::keyed(key));
    const auto refuse = [&](Kind kind) { return Failure{problem(kind, at, found->node)}; };
    if (node.kind != Node::Kind::Mapping || node.children.empty())
        return refuse(Kind::NotFound);
    if (node.style == Node::Style::Flow || node.inFlow)
        return refuse(Kind::FlowLayout);
    const std::string_view text = source_->text();
    const std::string_view lineBreak = source_->lineBreak();

    // Before the first key that the writer's order puts after it. The
    // document's entries are the file's, one for one, only where no key
    // repeats or comes from a merge.
    std::size_t before = node.children.size();
    std::vector<std::string_view> keys;
    for (std::size_t i = 0; i + 1 < node.children.size(); i += 2) {
        const Node& other = source_->node(node.children[i]);
        if (other.kind != Node::Kind::Scalar)
            return refuse(Kind::KeyNotPlain);
        if (other.style == Node::Style::Plain && other.text == "<<")
            return refuse(Kind::Merged);
        if (before == node.children.size() && other.text > key)
            before = i;
        keys.push_back(other.text);
    }
    keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    if (std::adjacent_find(keys.begin(), keys.end()) != keys.end())
        return refuse(Kind::DuplicateKey);
    const std::size_t column = columnOf(text, source_->node(node.children[0]).begin);
    auto written = writeDocument(Value::mapping({{Value::string(key), value}}), LineEnding::Lf);
    if (!written)
        return refuse(Kind::Unwritable);
    std::string lines = indented(written.value(), column, lineBreak, true);
    std::size_t place = 0;
    if (before < node.children.size()) {
        const Node& next = source_->node(node.children[before]);
        if (!startsItsLine(text, next.begin))
            return refuse(Kind::SharedLine);
        const std::size_t floor = before == 0 ? firstChildFloor(found->node)
                                              : source_->node(node.children[before - 1]).end;
        place = ownCommentsAbove(text, lineStartOf(text, next.begin), column, floor);
    } else {
        const Node& last = source_->node(node.children.back());
        if (restOfLine(text, last.end) == Rest::More)
            return refuse(Kind::SharedLine);
        const std::size_t lineEnd = lineEndOf(text, last.end);
        place = ownCommentsBelow(text, pastLineBreak(text, lineEnd), column);
        if (place == text.size() && !text.ends_with('\n')) {
            // A block scalar that ends the file without a line break would gain one.
            if (lineEnd == text.size() && endsInBlockScalar(node.children.back()))
                return refuse(Kind::SharedLine);
            lines.insert(0, lineBreak);
            lines.resize(lines.size() - lineBreak.size());
        }
    }
    // Keys put at one place stand there in the writer's order, in the text
    // and in the document: before the entry they were put before, after the
    // keys put there earlier that come before them.
    std::size_t index = 0;
    const Value* current = valueAtPath(expected_, mapping);
    if (current == nullptr)
        return refuse(Kind::Overlapping);
    if (before < node.children.size()) {
        const std::string& next = source_->node(node.children[before]).text;
        while (index < current->entryCount() &&
               !(current->key(index).isString() && current->key(index).text() == next))
            ++index;
        if (index == current->entryCount())
            return refuse(Kind::Overlapping); // removed by an earlier change
    } else {
        index = current->entryCount();
    }
    for (const Edit& edit : edits_)
        if (edit.begin == place && edit.end == place && edit.insertedKey &&
            *edit.insertedKey > key && index > 0)
            --index;
    add(place, place, std::move(lines), std::string(key));

    // In the document, at the same place among the entries.
    expected_ = changedAt(expected_, mapping, [&](const Value& old) {
        std::vector<Value::Entry> entries;
        for (std::size_t i = 0; i < old.entryCount(); ++i) {
            if (i == index)
                entries.emplace_back(Value::string(key), value);
            entries.emplace_back(old.key(i), old.value(i));
        }
        if (index >= old.entryCount())
            entries.emplace_back(Value::string(key), value);
        return Value::mapping(std::move(entries));
    });
    return {};
}

Expected<void, InPlaceProblem> InPlaceEdit::remove(const ValuePath& mapping, std::string_view key) {
    ValuePath at = mapping;
    at.push_back(PathStep::keyed(key));
    const auto found = locate(at);
    if (!found)
        return Failure{found.error()};
    const auto refuse = [&](Kind kind) { return Failure{problem(kind, at, found->key)}; };
    const Node& value = source_->node(found->node);
    const Node& keyNode = source_->node(found->key);
    const Node& owner = source_->node(keyNode.parent);
    if (owner.style == Node::Style::Flow || owner.inFlow)
        return refuse(Kind::FlowLayout);
    if (owner.children.size() <= 2)
        return refuse(Kind::EmptiesMapping);
    const std::string_view text = source_->text();
    if (!startsItsLine(text, keyNode.begin) || restOfLine(text, value.end) == Rest::More)
        return refuse(Kind::SharedLine);
    const std::size_t column = columnOf(text, keyNode.begin);
    const auto index = static_cast<std::size_t>(
        std::find(owner.children.begin(), owner.children.end(), found->key) -
        owner.children.begin());
    const std::size_t floor =
        index == 0 ? firstChildFloor(keyNode.parent) : source_->node(owner.children[index - 1]).end;
    const std::size_t from =
        ownCommentsAbove(text, lineStartOf(text, keyNode.begin), column, floor);
    const std::size_t to =
        ownCommentsBelow(text, pastLineBreak(text, lineEndOf(text, value.end)), column);
    add(from, to, {});
    expected_ = changedAt(expected_, mapping, [&](const Value& old) {
        std::vector<Value::Entry> entries;
        for (std::size_t i = 0; i < old.entryCount(); ++i)
            if (!(old.key(i).isString() && old.key(i).text() == key))
                entries.emplace_back(old.key(i), old.value(i));
        return Value::mapping(std::move(entries));
    });
    return {};
}

Expected<std::string, InPlaceProblem> InPlaceEdit::finish(Document* readBack,
                                                          SourceDocument* readBackSource) const {
    const std::string_view text = source_->text();
    std::vector<const Edit*> order;
    for (const Edit& edit : edits_)
        order.push_back(&edit);
    // At one place: what is put there before what is replaced from there,
    // keys put there in their order.
    std::sort(order.begin(), order.end(), [](const Edit* a, const Edit* b) {
        if (a->begin != b->begin)
            return a->begin < b->begin;
        if ((a->end == a->begin) != (b->end == b->begin))
            return a->end == a->begin;
        if (a->insertedKey && b->insertedKey && *a->insertedKey != *b->insertedKey)
            return *a->insertedKey < *b->insertedKey;
        return a->order < b->order;
    });
    std::string out;
    out.reserve(text.size() + 64);
    std::size_t at = 0;
    for (const Edit* edit : order) {
        if (edit->begin < at)
            return Failure{InPlaceProblem{Kind::Overlapping, {}}};
        out.append(text.substr(at, edit->begin - at));
        out += edit->text;
        at = edit->end;
    }
    out.append(text.substr(at));
    auto reread = readDocument(out, limits_, readBackSource);
    if (!reread || !(reread->root() == expected_) ||
        reread->duplicateKeys().size() != document_.duplicateKeys().size())
        return Failure{InPlaceProblem{Kind::ReadsDifferently, {}}};
    if (readBack != nullptr)
        *readBack = std::move(reread).value();
    return out;
}

} // namespace kestrune::yaml
