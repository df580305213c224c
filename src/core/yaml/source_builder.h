#pragma once

// Inside the yaml library: the reader feeds its parser's events to this, so
// that one parse gives both a document's values and where its nodes stand.
#include "yaml_source.h"

#include <yaml.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrune::yaml {

class SourceBuilder {
public:
    // `text` as given to the reader, a byte-order mark included: the
    // parser's marks count characters past it, and become offsets into it.
    explicit SourceBuilder(std::string_view text);

    void event(const yaml_event_t& event);
    SourceDocument finish();

private:
    // Turns the parser's marks, which count characters and not the
    // byte-order mark, into byte offsets, walking from the last one asked
    // for, as the marks come in order.
    class MarkBytes {
    public:
        explicit MarkBytes(std::string_view text);
        std::size_t at(std::size_t index);

    private:
        std::string_view text_;
        std::size_t base_;
        std::size_t byte_;
        std::size_t character_ = 0;
        bool ascii_;
    };

    void start(const yaml_event_t& event);
    void end(const yaml_event_t& event);
    void add(SourceNode node, const yaml_event_t& event);

    SourceDocument document_;
    MarkBytes marks_;
    std::vector<std::uint32_t> open_;
};

} // namespace kestrune::yaml
