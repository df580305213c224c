#include "file_rules.h"

#include "common_words.h"
#include "editor_tabs.h"
#include "record_in_order.h"
#include "record_references.h"
#include "yaml_in_place.h"
#include "yaml_key_index.h"
#include "yaml_reader.h"

#include <algorithm>
#include <span>
#include <tuple>

// The rules that look at one file: read errors, duplicate keys, where the
// editor would stop, references to no file, what a rewriting save would
// change. Each rule's check and its words stand together.
namespace kestrune {

using yaml::Value;
using yaml::ValueKind;

namespace messages {
namespace {

std::string valueInWords(const yaml::Value& value) {
    using yaml::ValueKind;
    switch (value.kind()) {
    case ValueKind::Sequence:
        return value.items().empty() ? "[]" : "序列";
    case ValueKind::Mapping:
        return value.entryCount() == 0 ? "{}" : "映射";
    case ValueKind::Null:
        return "空值";
    case ValueKind::String:
        return inQuotes(value.text());
    default:
        return std::string(value.text()); // a number, a flag: unquoted, unlike a string
    }
}

std::string duplicateKeyFinding(const yaml::DuplicateKey& duplicate) {
    return duplicateKeyProblem(duplicate) + "，只有最后一个值有效";
}

std::string loadStopFinding(const RecordKind& kind, const LoadStop& stop) {
    return joined({"编辑器读取时会停下：", loadStopReason(kind, stop)});
}

} // namespace

std::string danglingReference(std::string_view key, std::string_view name, ListId list) {
    return joined(
        {"键 “", key, "” 的值 “", name, "” 没有对应的", contentFolder(list).noun, "文件"});
}

std::string danglingItem(std::string_view key, std::size_t item, std::string_view name,
                         ListId list) {
    return joined({"键 “", key, "” 的第 ", std::to_string(item + 1), " 项 “", name, "” 没有对应的",
                   contentFolder(list).noun, "文件"});
}

std::string emptyRecord() {
    return "文件里没有任何键";
}

namespace {

std::string resetOnSave(std::string_view key, const yaml::Value& was, const yaml::Value& becomes) {
    return joined(
        {"保存时键 “", key, "” 的值 ", valueInWords(was), " 将改为 ", valueInWords(becomes)});
}

std::string renamedOnSave(std::string_view key, std::string_view to) {
    return joined({"保存时键 “", key, "” 将改写为 “", to, "”"});
}

std::string droppedOnSave(std::string_view key) {
    return joined({"保存时将删除键 “", key, "”"});
}

std::string notAMapping() {
    return std::string(kNotAMapping);
}

std::string linkOutsideNotRead(const LinkOutside& link) {
    return linkOutsideReason(link) + "，未读取";
}

} // namespace
} // namespace messages

namespace {

constexpr std::string_view kFileKind = messages::kYamlFileKind;

CheckRule ruleOf(const yaml::ReadError& error) {
    switch (error.kind) {
    case yaml::ReadError::Kind::CannotOpen:
    case yaml::ReadError::Kind::TooLarge:
        return CheckRule::Unreadable;
    case yaml::ReadError::Kind::NotUtf8:
        return CheckRule::NotUtf8;
    default:
        return CheckRule::NotYaml;
    }
}

// Asked for each key of each file: most keys are told apart by their length
// or first byte, without a call to compare.
bool isRecordKey(std::span<const std::string_view> keys, std::string_view key) {
    return std::any_of(keys.begin(), keys.end(), [key](std::string_view candidate) {
        return candidate.size() == key.size() && (key.empty() || candidate[0] == key[0]) &&
               candidate == key;
    });
}

// The rules for one file of a kind, each from the columns of its table.
class FileChecker {
public:
    FileChecker(const ContentCatalogue& catalogue, const NameLookup& index,
                std::vector<Finding>& findings, bool withKeys)
        : catalogue_(catalogue), index_(index), findings_(findings), withKeys_(withKeys) {}

    void check(const RecordKind& kind, const yaml::Document& document, std::string_view bytes) {
        document_ = &document;
        bytes_ = bytes;
        const Value& root = document.root();
        // The rules below look up a dozen of the root's keys.
        std::optional<yaml::KeyIndex> rootKeys;
        if (root.kind() == ValueKind::Mapping)
            rootKeys.emplace(root);
        const yaml::KeyIndex* keys = rootKeys ? &*rootKeys : nullptr;
        std::optional<std::size_t> stoppedAt;
        if (appliesTo(CheckRule::LoadStop, kind)) {
            const std::optional<LoadStop> stop = loadStopOf(
                kind, document, catalogue_,
                [this](ListId list, std::string_view name) { return index_.rowOf(list, name); },
                keys);
            if (stop) {
                findings_.push_back({0, 0, CheckRule::LoadStop,
                                     messages::loadStopFinding(kind, *stop), keyed(stop->key)});
                stoppedAt = stop->field;
            }
        } else if (appliesTo(CheckRule::NotMapping, kind) && root.kind() != ValueKind::Mapping &&
                   root.kind() != ValueKind::Null) {
            // The editors that keep every key read an empty file as one without keys.
            add(CheckRule::NotMapping, messages::notAMapping());
        }
        if (appliesTo(CheckRule::EmptyRecord, kind) &&
            (root.kind() == ValueKind::Null ||
             (root.kind() == ValueKind::Mapping && root.entryCount() == 0)))
            add(CheckRule::EmptyRecord, messages::emptyRecord());
        if (root.kind() != ValueKind::Mapping)
            return;
        forEachNamedFile(
            kind, root,
            [&](const NamedFileView& named) {
                // An empty reference names no file rather than a missing one.
                if (named.field == stoppedAt || named.name.empty() ||
                    index_.contains(named.list, named.name))
                    return;
                if (named.item)
                    addAtItem(
                        messages::danglingItem(named.key, *named.item, named.name, named.list),
                        named.key, *named.item);
                else
                    add(CheckRule::DanglingReference,
                        messages::danglingReference(named.key, named.name, named.list), named.key);
            },
            keys);
        if (appliesTo(CheckRule::ResetOnSave, kind))
            resets(root, *keys, kind);
    }

private:
    // A finding about the value of a dotted key, if given, is placed at the key.
    void add(CheckRule rule, std::string message, std::string_view key = {}) {
        const Value* node = key.empty() ? nullptr : keyAt(document_->root(), key);
        const auto [line, column] =
            node != nullptr ? document_->positionOf(*node) : std::pair<std::size_t, std::size_t>{};
        findings_.push_back({line, column, rule, std::move(message), keyed(key)});
    }

    // A finding about a key of the root that may not be a string.
    void addAtKey(CheckRule rule, std::string message, const Value& key) {
        const auto [line, column] = document_->positionOf(key);
        findings_.push_back({line, column, rule, std::move(message),
                             key.isString() ? keyed(key.text()) : std::string()});
    }

    // A dangling item of a list of names, placed at the item: the reader
    // keeps where keys stand, and the rare item that names nothing is found
    // in the text.
    void addAtItem(std::string message, std::string_view key, std::size_t item) {
        std::size_t line = 0, column = 0;
        if (const auto edit = yaml::InPlaceEdit::open(bytes_)) {
            yaml::ValuePath path{yaml::PathStep::keyed(key), yaml::PathStep::at(item)};
            if (const auto node = edit->nodeAt(path))
                std::tie(line, column) =
                    edit->source().lineColumnOf(edit->source().node(node.value()).content);
        }
        findings_.push_back(
            {line, column, CheckRule::DanglingReference, std::move(message), keyed(key)});
    }

    // What a save that rewrites the record would not write back as it is.
    void resets(const Value& root, const yaml::KeyIndex& rootKeys, const RecordKind& kind) {
        for (const FixedValue& fixed : kind.fixedValues) {
            const Value* value = rootKeys.find(fixed.key);
            if (value == nullptr)
                continue;
            const bool same = fixed.kind == ValueKind::Sequence
                                  ? value->kind() == ValueKind::Sequence && value->items().empty()
                                  : value->kind() == fixed.kind && value->text() == fixed.text;
            if (same)
                continue;
            const Value written = fixed.kind == ValueKind::Sequence
                                      ? Value::sequence({})
                                      : Value::scalar(fixed.kind, std::string(fixed.text));
            add(CheckRule::ResetOnSave, messages::resetOnSave(fixed.key, *value, written),
                fixed.key);
        }
        // Most files hold the record's keys and no other: when every key of
        // the root is one of them, none is asked about.
        const auto held =
            std::count_if(kind.keys.begin(), kind.keys.end(),
                          [&](std::string_view key) { return rootKeys.find(key) != nullptr; });
        if (static_cast<std::size_t>(held) == root.entryCount())
            return;
        for (std::size_t entry = 0; entry < root.entryCount(); ++entry) {
            const Value& key = root.key(entry);
            if (key.isString() && isRecordKey(kind.keys, key.text()))
                continue;
            const auto renamed =
                std::find_if(kind.fields.begin(), kind.fields.end(), [&](const FieldSpec& field) {
                    return key.isString() && field.inOrderColumns().preferredKey == key.text();
                });
            if (renamed != kind.fields.end())
                addAtKey(CheckRule::RenamedKey, messages::renamedOnSave(key.text(), renamed->key),
                         key);
            else
                addAtKey(CheckRule::DroppedKey, messages::droppedOnSave(key.text()), key);
        }
    }

    // A finding's key, where the caller asked for them: a hundred thousand
    // findings kept without one spare the heap as many small blocks.
    std::string keyed(std::string_view key) const {
        return withKeys_ ? std::string(key) : std::string();
    }

    const ContentCatalogue& catalogue_;
    const NameLookup& index_;
    std::vector<Finding>& findings_;
    bool withKeys_;
    const yaml::Document* document_ = nullptr;
    std::string_view bytes_;
};

} // namespace

std::vector<Finding> checkFileText(ListId list, std::string_view bytes,
                                   const ContentCatalogue& catalogue, const NameLookup& index,
                                   FindingKeys keys) {
    const bool withKeys = keys == FindingKeys::Kept;
    std::vector<Finding> findings;
    yaml::ReadLimits limits = yaml::kContentLimits;
    limits.keyPositions = true; // findings point at their keys
    const auto document = yaml::readDocument(bytes, limits);
    if (!document) {
        const yaml::ReadError& error = document.error();
        findings.push_back(
            {error.line, error.column, ruleOf(error), messages::problemOf(error, kFileKind)});
        return findings;
    }
    for (const yaml::DuplicateKey& duplicate : document->duplicateKeys())
        findings.push_back({duplicate.line, duplicate.column, CheckRule::DuplicateKey,
                            messages::duplicateKeyFinding(duplicate),
                            withKeys ? duplicate.key : std::string()});
    if (const RecordKind* kind = kindOf(list))
        FileChecker(catalogue, index, findings, withKeys).check(*kind, document.value(), bytes);
    // In the order of the file's lines; what concerns the whole file first.
    if (findings.size() > 1)
        std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
            return std::tie(a.line, a.column) < std::tie(b.line, b.column);
        });
    return findings;
}

Finding unreadableFile(const yaml::ReadError& error) {
    return {0, 0, CheckRule::Unreadable, messages::problemOf(error, kFileKind)};
}

Finding linkOutsideFile(const LinkOutside& link) {
    return {0, 0, CheckRule::LinkOutside, messages::linkOutsideNotRead(link)};
}

} // namespace kestrune
