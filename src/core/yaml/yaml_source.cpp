#include "yaml_source.h"

#include "source_builder.h"
#include "yaml_reader.h"

#include <algorithm>

namespace kestrune::yaml {

namespace {

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isFlowIndicator(char c) {
    return c == ',' || c == '[' || c == ']' || c == '{' || c == '}';
}

// Past a node's anchor and tag, and the space and comments after them.
std::size_t pastProperties(std::string_view text, std::size_t at, bool inFlow) {
    while (at < text.size() && (text[at] == '&' || text[at] == '!')) {
        if (text.substr(at).starts_with("!<")) {
            const std::size_t close = text.find('>', at);
            at = close == std::string_view::npos ? text.size() : close + 1;
        } else {
            while (at < text.size() && !isBlank(text[at]) && !(inFlow && isFlowIndicator(text[at])))
                ++at;
        }
        for (;;) {
            while (at < text.size() && isBlank(text[at]))
                ++at;
            if (at >= text.size() || text[at] != '#')
                break;
            while (at < text.size() && text[at] != '\n')
                ++at;
        }
    }
    return at;
}

std::string textOf(const yaml_char_t* text) {
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

} // namespace

SourceBuilder::MarkBytes::MarkBytes(std::string_view text)
    : text_(text), base_(text.starts_with("\xEF\xBB\xBF") ? 3 : 0), byte_(base_),
      ascii_(std::all_of(text.begin() + static_cast<std::ptrdiff_t>(base_), text.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {}

std::size_t SourceBuilder::MarkBytes::at(std::size_t index) {
    if (ascii_)
        return std::min(base_ + index, text_.size());
    while (character_ < index && byte_ < text_.size()) {
        ++byte_;
        while (byte_ < text_.size() && isContinuation(text_[byte_]))
            ++byte_;
        ++character_;
    }
    while (character_ > index && byte_ > base_) {
        --byte_;
        while (byte_ > base_ && isContinuation(text_[byte_]))
            --byte_;
        --character_;
    }
    return byte_;
}

SourceBuilder::SourceBuilder(std::string_view text) : marks_(text) {
    document_.text_ = std::string(text);
    // About one node for every twelve bytes of a content file.
    document_.nodes_.reserve(text.size() / 12 + 8);
    const std::size_t lineFeed = text.find('\n');
    if (lineFeed != std::string_view::npos && lineFeed > 0 && text[lineFeed - 1] == '\r')
        document_.lineBreak_ = "\r\n";
}

void SourceBuilder::event(const yaml_event_t& e) {
    switch (e.type) {
    case YAML_SCALAR_EVENT: {
        SourceNode node;
        switch (e.data.scalar.style) {
        case YAML_SINGLE_QUOTED_SCALAR_STYLE:
            node.style = SourceNode::Style::SingleQuoted;
            break;
        case YAML_DOUBLE_QUOTED_SCALAR_STYLE:
            node.style = SourceNode::Style::DoubleQuoted;
            break;
        case YAML_LITERAL_SCALAR_STYLE:
            node.style = SourceNode::Style::Literal;
            break;
        case YAML_FOLDED_SCALAR_STYLE:
            node.style = SourceNode::Style::Folded;
            break;
        default:
            break;
        }
        // A key's text is what a path looks for; a value's is not needed.
        const bool key = !open_.empty() &&
                         document_.nodes_[open_.back()].kind == SourceNode::Kind::Mapping &&
                         document_.nodes_[open_.back()].children.size() % 2 == 0;
        if (key)
            node.text.assign(reinterpret_cast<const char*>(e.data.scalar.value),
                             e.data.scalar.length);
        if (e.data.scalar.anchor != nullptr)
            node.anchor = textOf(e.data.scalar.anchor);
        node.tagged = e.data.scalar.tag != nullptr;
        add(std::move(node), e);
        break;
    }
    case YAML_ALIAS_EVENT: {
        SourceNode node;
        node.kind = SourceNode::Kind::Alias;
        node.anchor = textOf(e.data.alias.anchor);
        document_.aliased_.push_back(node.anchor);
        add(std::move(node), e);
        break;
    }
    case YAML_SEQUENCE_START_EVENT:
    case YAML_MAPPING_START_EVENT:
        start(e);
        break;
    case YAML_SEQUENCE_END_EVENT:
    case YAML_MAPPING_END_EVENT:
        end(e);
        break;
    default:
        break;
    }
}

void SourceBuilder::start(const yaml_event_t& e) {
    SourceNode node;
    const bool mapping = e.type == YAML_MAPPING_START_EVENT;
    node.kind = mapping ? SourceNode::Kind::Mapping : SourceNode::Kind::Sequence;
    const bool flow = mapping ? e.data.mapping_start.style == YAML_FLOW_MAPPING_STYLE
                              : e.data.sequence_start.style == YAML_FLOW_SEQUENCE_STYLE;
    node.style = flow ? SourceNode::Style::Flow : SourceNode::Style::Block;
    node.anchor = textOf(mapping ? e.data.mapping_start.anchor : e.data.sequence_start.anchor);
    node.tagged = (mapping ? e.data.mapping_start.tag : e.data.sequence_start.tag) != nullptr;
    add(std::move(node), e);
    open_.push_back(static_cast<std::uint32_t>(document_.nodes_.size() - 1));
}

void SourceBuilder::end(const yaml_event_t& e) {
    if (open_.empty())
        return;
    SourceNode& node = document_.nodes_[open_.back()];
    open_.pop_back();
    if (node.style == SourceNode::Style::Flow)
        node.end = marks_.at(e.end_mark.index);
    else if (!node.children.empty())
        node.end = document_.nodes_[node.children.back()].end;
    else
        node.end = node.content;
}

void SourceBuilder::add(SourceNode node, const yaml_event_t& e) {
    const std::string_view text = document_.text_;
    if (!open_.empty()) {
        const SourceNode& parent = document_.nodes_[open_.back()];
        node.parent = open_.back();
        node.inFlow = parent.inFlow || parent.style == SourceNode::Style::Flow;
    }
    node.begin = marks_.at(e.start_mark.index);
    node.content = pastProperties(text, node.begin, node.inFlow);
    if (node.kind == SourceNode::Kind::Scalar || node.kind == SourceNode::Kind::Alias) {
        node.end = std::max(node.begin, marks_.at(e.end_mark.index));
        node.content = std::min(node.content, node.end);
        if (node.style == SourceNode::Style::Literal || node.style == SourceNode::Style::Folded) {
            // Up to its last line of text: the blank lines after it stay.
            std::size_t last = node.end;
            while (last > node.content + 1 && isBlank(text[last - 1]))
                --last;
            node.end = last;
        }
    }
    const auto index = static_cast<std::uint32_t>(document_.nodes_.size());
    if (!open_.empty())
        document_.nodes_[open_.back()].children.push_back(index);
    document_.nodes_.push_back(std::move(node));
}

SourceDocument SourceBuilder::finish() {
    std::sort(document_.aliased_.begin(), document_.aliased_.end());
    return std::move(document_);
}

bool SourceDocument::isAliased(std::uint32_t index) const {
    const std::string& anchor = nodes_[index].anchor;
    return nodes_[index].kind != SourceNode::Kind::Alias && !anchor.empty() &&
           std::binary_search(aliased_.begin(), aliased_.end(), anchor);
}

LineIndex::LineIndex(std::string_view text) : text_(text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    starts_.push_back(text.starts_with(kBom) ? kBom.size() : 0);
    for (std::size_t at = 0; at < text.size(); ++at)
        if (text[at] == '\n')
            starts_.push_back(at + 1);
}

std::pair<std::size_t, std::size_t> LineIndex::lineColumnOf(std::size_t offset) const {
    offset = std::clamp(offset, starts_.front(), text_.size());
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    const std::size_t line = static_cast<std::size_t>(after - starts_.begin());
    std::size_t column = 1;
    for (std::size_t at = *(after - 1); at < offset; ++at)
        column += !isContinuation(text_[at]);
    return {line, column};
}

std::pair<std::size_t, std::size_t> SourceDocument::lineColumnOf(std::size_t offset) const {
    return LineIndex(text_).lineColumnOf(offset);
}

Expected<SourceDocument, ReadError> readSource(std::string_view text, const ReadLimits& limits) {
    SourceDocument source;
    auto document = readDocument(text, limits, &source);
    if (!document)
        return Failure{document.error()};
    return source;
}

} // namespace kestrune::yaml
