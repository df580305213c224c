#include "record_references.h"

#include "editor_tabs.h"
#include "value_text.h"
#include "yaml_quick_pick.h"

#include <algorithm>
#include <array>
#include <span>

namespace kestrune {

using yaml::Value;
using yaml::ValueKind;

namespace {

// valueAt(), its first step looked up in `rootKeys` where given.
const Value* valueAt(const Value& root, const yaml::KeyIndex* rootKeys, std::string_view key) {
    const Value* value = &root;
    for (;;) {
        if (value->kind() != ValueKind::Mapping)
            return nullptr;
        const std::size_t dot = key.find('.');
        const std::string_view step = key.substr(0, dot);
        value = value == &root && rootKeys != nullptr ? rootKeys->find(step) : value->find(step);
        if (value == nullptr || dot == std::string_view::npos)
            return value;
        key.remove_prefix(dot + 1);
    }
}

} // namespace

const Value* valueAt(const Value& root, std::string_view key) {
    return valueAt(root, nullptr, key);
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

std::vector<const RecordKind*> kindsNaming(ListId list) {
    std::vector<const RecordKind*> kinds;
    for (const EditorTab& tab : editorTabs())
        for (const RecordKind* kind : tab.kinds)
            if (std::any_of(kind->fields.begin(), kind->fields.end(), [&](const FieldSpec& field) {
                    return namesFiles(field) && field.choices.list == list;
                }))
                kinds.push_back(kind);
    return kinds;
}

bool namesFiles(const FieldSpec& field) {
    return field.choices.from == Choices::From::Names && field.type != WidgetType::FileBox &&
           !field.key.empty();
}

namespace {

// The names at the naming fields' keys, each passed to `each` as the
// document holds it, where `valueAt(key)` finds the value at a dotted key,
// or nothing.
template <typename ValueAt, typename Each>
void visitNamedFiles(const RecordKind& kind, ValueAt valueAt, Each each) {
    for (std::size_t i = 0; i < kind.fields.size(); ++i) {
        const FieldSpec& field = kind.fields[i];
        if (!namesFiles(field))
            continue;
        const Value* value = valueAt(field.key);
        if (value == nullptr)
            continue;
        if (field.type == WidgetType::LinesBox) {
            const auto items = value->items();
            for (std::size_t item = 0; item < items.size(); ++item)
                if (items[item].isString())
                    each(NamedFileView{i, field.key, field.choices.list, items[item].text(), item});
            continue;
        }
        if (!value->isString() &&
            (field.inOrderColumns().match == Match::ListedName || kind.load == LoadMode::EveryKey))
            continue;
        if (const auto name = textFormView(*value, field.inOrderColumns().textForm))
            each(NamedFileView{i, field.key, field.choices.list, name.value()});
    }
}

template <typename ValueAt>
std::vector<NamedFile> namedFilesBy(const RecordKind& kind, ValueAt valueAt) {
    std::vector<NamedFile> named;
    // One block for a file's names, not one for each time the vector grows.
    named.reserve(static_cast<std::size_t>(
        std::count_if(kind.fields.begin(), kind.fields.end(), namesFiles)));
    visitNamedFiles(kind, valueAt, [&named](const NamedFileView& view) {
        named.push_back({view.field, view.key, view.list, std::string(view.name), view.item});
    });
    return named;
}

} // namespace

std::vector<NamedFile> namedFiles(const RecordKind& kind, const Value& root) {
    if (root.kind() != ValueKind::Mapping)
        return {};
    return namedFilesBy(kind, [&root](std::string_view key) { return valueAt(root, key); });
}

void forEachNamedFile(const RecordKind& kind, const Value& root,
                      const std::function<void(const NamedFileView&)>& each,
                      const yaml::KeyIndex* rootKeys) {
    if (root.kind() == ValueKind::Mapping)
        visitNamedFiles(
            kind, [&](std::string_view key) { return valueAt(root, rootKeys, key); }, each);
}

std::vector<NamedFile> namedFilesIn(const RecordKind& kind, std::string_view bytes,
                                    const yaml::ReadLimits& limits) {
    // The naming fields' keys, without an allocation for each file read.
    std::array<std::string_view, 32> keys; // as many as quickPick() takes
    std::size_t count = 0;
    bool quick = true;
    for (const FieldSpec& field : kind.fields) {
        if (!namesFiles(field))
            continue;
        quick = quick && count < keys.size();
        if (quick)
            keys[count++] = field.key;
    }
    const std::span<const std::string_view> asked(keys.data(), count);
    if (const auto picked = quick ? yaml::quickPick(bytes, asked, limits) : std::nullopt)
        return namedFilesBy(kind, [&](std::string_view key) {
            const auto at = std::find(asked.begin(), asked.end(), key) - asked.begin();
            const auto& value = (*picked)[static_cast<std::size_t>(at)];
            return value ? &*value : nullptr;
        });
    const auto document = yaml::readDocument(bytes, limits);
    return document ? namedFiles(kind, document->root()) : std::vector<NamedFile>{};
}

} // namespace kestrune
