#include "libyaml_floors.h"

#include <yaml.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace kestrune::bench {

void parseEvents(std::string_view text) {
    yaml_parser_t parser;
    yaml_parser_initialize(&parser);
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()),
                                 text.size());
    for (bool done = false; !done;) {
        yaml_event_t event;
        if (!yaml_parser_parse(&parser, &event))
            throw std::runtime_error("libyaml could not parse the benchmark's text");
        done = event.type == YAML_STREAM_END_EVENT;
        yaml_event_delete(&event);
    }
    yaml_parser_delete(&parser);
}

namespace {

int appendOutput(void* data, unsigned char* buffer, size_t size) {
    static_cast<std::string*>(data)->append(reinterpret_cast<const char*>(buffer), size);
    return 1;
}

class Emitter {
public:
    explicit Emitter(std::string& out) {
        yaml_emitter_initialize(&emitter_);
        yaml_emitter_set_output(&emitter_, appendOutput, &out);
        yaml_emitter_set_unicode(&emitter_, 1);
        yaml_emitter_set_width(&emitter_, 80);
        yaml_emitter_set_indent(&emitter_, 2);
    }
    ~Emitter() { yaml_emitter_delete(&emitter_); }

    void emit(yaml_event_t& event) {
        if (!yaml_emitter_emit(&emitter_, &event))
            throw std::runtime_error("libyaml could not emit the benchmark's events");
    }
    void scalar(std::string_view text) {
        yaml_event_t event;
        yaml_scalar_event_initialize(&event, nullptr, nullptr,
                                     reinterpret_cast<yaml_char_t*>(const_cast<char*>(text.data())),
                                     static_cast<int>(text.size()), 1, 1, YAML_ANY_SCALAR_STYLE);
        emit(event);
    }
    void startMapping() {
        yaml_event_t event;
        yaml_mapping_start_event_initialize(&event, nullptr, nullptr, 1, YAML_BLOCK_MAPPING_STYLE);
        emit(event);
    }
    void endMapping() {
        yaml_event_t event;
        yaml_mapping_end_event_initialize(&event);
        emit(event);
    }
    void startSequence(bool empty) {
        yaml_event_t event;
        yaml_sequence_start_event_initialize(&event, nullptr, nullptr, 1,
                                             empty ? YAML_FLOW_SEQUENCE_STYLE
                                                   : YAML_BLOCK_SEQUENCE_STYLE);
        emit(event);
    }
    void endSequence() {
        yaml_event_t event;
        yaml_sequence_end_event_initialize(&event);
        emit(event);
    }
    void begin() {
        yaml_event_t event;
        yaml_stream_start_event_initialize(&event, YAML_UTF8_ENCODING);
        emit(event);
        yaml_document_start_event_initialize(&event, nullptr, nullptr, nullptr, 1);
        emit(event);
    }
    void end() {
        yaml_event_t event;
        yaml_document_end_event_initialize(&event, 1);
        emit(event);
        yaml_stream_end_event_initialize(&event);
        emit(event);
        yaml_emitter_flush(&emitter_);
    }

private:
    yaml_emitter_t emitter_;
};

} // namespace

namespace {

void emitValue(Emitter& emitter, const yaml::Value& value) {
    switch (value.kind()) {
    case yaml::ValueKind::Sequence:
        emitter.startSequence(value.items().empty());
        for (const yaml::Value& item : value.items())
            emitValue(emitter, item);
        emitter.endSequence();
        break;
    case yaml::ValueKind::Mapping: {
        // In the writer's order.
        std::vector<std::size_t> order(value.entryCount());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return value.key(a).text() < value.key(b).text();
        });
        emitter.startMapping();
        for (const std::size_t entry : order) {
            emitter.scalar(value.key(entry).text());
            emitValue(emitter, value.value(entry));
        }
        emitter.endMapping();
        break;
    }
    default:
        emitter.scalar(value.text());
        break;
    }
}

} // namespace

std::string emitEvents(const yaml::Value& value) {
    std::string out;
    Emitter emitter(out);
    emitter.begin();
    emitValue(emitter, value);
    emitter.end();
    return out;
}

} // namespace kestrune::bench
