#pragma once

#include "record_kind.h"
#include "yaml_key_index.h"
#include "yaml_reader.h"
#include "yaml_value.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a file of a kind names: each field whose choices are the names of a
// list (an equipment's class, templates and entries; a gem's template and
// entry) names a file of that list by the value at its key, and a box of
// lines with such choices (a template's gems) by each item of its list.
namespace kestrune {

struct NamedFile {
    std::size_t field;    // the row of the kind's table
    std::string_view key; // dotted: "entry.basic"
    ListId list;          // the list the name is looked up in
    std::string name;     // the value's text, as the editor shows it
    // For a list of names (a template's gems), the item that holds it.
    std::optional<std::size_t> item = std::nullopt;
};

// The names a document's root holds, in the table's order. Only a string
// can be a listed name, and a kind that keeps every key keeps any other
// value as it is, so those count only as strings.
std::vector<NamedFile> namedFiles(const RecordKind& kind, const yaml::Value& root);

// A name as the document holds it, valid while the document lives.
struct NamedFileView {
    std::size_t field;
    std::string_view key;
    ListId list;
    std::string_view name;
    std::optional<std::size_t> item = std::nullopt;
};

// The names namedFiles() gives, in the same order, without a copy of each:
// for a caller that only looks them up, as the module check does in every
// file it reads.
// `rootKeys`: the root's keys, where the caller has indexed them.
void forEachNamedFile(const RecordKind& kind, const yaml::Value& root,
                      const std::function<void(const NamedFileView&)>& each,
                      const yaml::KeyIndex* rootKeys = nullptr);

// The names a file's bytes hold, as namedFiles() finds them in the document
// readDocument(bytes, limits) reads, and none where it refuses the text.
// Most files are read without building their document.
std::vector<NamedFile> namedFilesIn(const RecordKind& kind, std::string_view bytes,
                                    const yaml::ReadLimits& limits = {});

// The value at a dotted key ("entry.basic") of a mapping, if it has one,
// and the key's own node there ("basic").
const yaml::Value* valueAt(const yaml::Value& root, std::string_view key);
const yaml::Value* keyAt(const yaml::Value& root, std::string_view key);

// Whether a field of a kind names files: its choices are a list's names.
bool namesFiles(const FieldSpec& field);

// The kinds whose files can name a file of `list`.
std::vector<const RecordKind*> kindsNaming(ListId list);

} // namespace kestrune
