#include "record_references.h"

#include "value_text.h"

namespace kestrune {

using yaml::Value;
using yaml::ValueKind;

const Value* valueAt(const Value& root, std::string_view key) {
    const Value* value = &root;
    for (;;) {
        if (value->kind() != ValueKind::Mapping)
            return nullptr;
        const std::size_t dot = key.find('.');
        value = value->find(key.substr(0, dot));
        if (value == nullptr || dot == std::string_view::npos)
            return value;
        key.remove_prefix(dot + 1);
    }
}

const Value* keyAt(const Value& root, std::string_view key) {
    const Value* value = &root;
    for (;;) {
        if (value->kind() != ValueKind::Mapping)
            return nullptr;
        const std::size_t dot = key.find('.');
        const std::string_view step = key.substr(0, dot);
        const Value* found = nullptr;
        for (std::size_t entry = 0; entry < value->entryCount() && found == nullptr; ++entry)
            if (value->key(entry).isString() && value->key(entry).text() == step)
                found = &value->key(entry);
        if (found == nullptr || dot == std::string_view::npos)
            return found;
        value = value->find(step);
        key.remove_prefix(dot + 1);
    }
}

std::vector<NamedFile> namedFiles(const RecordKind& kind, const Value& root) {
    std::vector<NamedFile> named;
    if (root.kind() != ValueKind::Mapping)
        return named;
    for (std::size_t i = 0; i < kind.fields.size(); ++i) {
        const FieldSpec& field = kind.fields[i];
        if (field.choices.from != Choices::From::Names || field.type == WidgetType::FileBox ||
            field.key.empty())
            continue;
        const Value* value = valueAt(root, field.key);
        if (value == nullptr)
            continue;
        if (!value->isString() &&
            (field.match == Match::ListedName || kind.load == LoadMode::EveryKey))
            continue;
        if (auto name = textForm(*value, field.textForm))
            named.push_back({i, field.key, field.choices.list, std::move(name).value()});
    }
    return named;
}

} // namespace kestrune
