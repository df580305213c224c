#include "yaml_document.h"

namespace kestrune::yaml {

std::string_view kindName(NodeKind kind) {
    switch (kind) {
    case NodeKind::String:
        return "string";
    case NodeKind::Boolean:
        return "boolean";
    case NodeKind::Integer:
        return "integer";
    case NodeKind::Float:
        return "float";
    case NodeKind::Null:
        return "null";
    case NodeKind::Timestamp:
        return "timestamp";
    case NodeKind::Sequence:
        return "sequence";
    case NodeKind::Mapping:
        return "mapping";
    }
    return "unknown";
}

const Node* Node::find(std::string_view name) const {
    for (std::size_t entry = 0; entry < entryCount(); ++entry) {
        const Node& candidate = key(entry);
        if (candidate.kind_ == NodeKind::String && candidate.text_ == name)
            return &value(entry);
    }
    return nullptr;
}

} // namespace kestrune::yaml
