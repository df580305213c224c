#include "record_references.h"

#include "value_text.h"
#include "yaml_quick_pick.h"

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

namespace {

bool namesAFile(const FieldSpec& field) {
    return field.choices.from == Choices::From::Names && field.type != WidgetType::FileBox &&
           !field.key.empty();
}

// The names at the naming fields' keys, where `valueAt(key)` finds the
// value at a dotted key, or nothing.
template <typename ValueAt>
std::vector<NamedFile> namedFilesBy(const RecordKind& kind, ValueAt valueAt) {
    std::vector<NamedFile> named;
    for (std::size_t i = 0; i < kind.fields.size(); ++i) {
        const FieldSpec& field = kind.fields[i];
        if (!namesAFile(field))
            continue;
        const Value* value = valueAt(field.key);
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

} // namespace

std::vector<NamedFile> namedFiles(const RecordKind& kind, const Value& root) {
    if (root.kind() != ValueKind::Mapping)
        return {};
    return namedFilesBy(kind, [&root](std::string_view key) { return valueAt(root, key); });
}

std::vector<NamedFile> namedFilesIn(const RecordKind& kind, std::string_view bytes,
                                    const yaml::ReadLimits& limits) {
    std::vector<std::string_view> keys;
    for (const FieldSpec& field : kind.fields)
        if (namesAFile(field))
            keys.push_back(field.key);
    if (const auto picked = yaml::quickPick(bytes, keys, limits)) {
        // The keys were taken in the fields' order, and are looked up in it.
        std::size_t next = 0;
        return namedFilesBy(kind, [&](std::string_view) {
            const auto& value = (*picked)[next++];
            return value ? &*value : nullptr;
        });
    }
    const auto document = yaml::readDocument(bytes, limits);
    return document ? namedFiles(kind, document->root()) : std::vector<NamedFile>{};
}

} // namespace kestrune
