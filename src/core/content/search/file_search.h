#pragma once

#include "module_search.h"
#include "text_match.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The search of one file's bytes: its values and keys as the editor reads
// them, each hit with its path and its place in the text.
namespace kestrune {

struct FileSearch {
    // False for bytes that could hold the text but do not read as YAML.
    bool readsAsYaml = true;
    std::vector<SearchHit> hits; // in the file's order; list, row and name left empty
};

// `prefilter`: leave bytes that cannot hold the text unparsed
// (TextMatch::mayHold); without it every file is parsed, as a check of the
// prefilter compares. `scratch` is a buffer kept between calls.
FileSearch searchFileText(std::string_view bytes, const TextMatch& text,
                          const std::optional<std::string>& key, std::string& scratch,
                          bool prefilter = true);

// Whether a hit at `path` is one that the key filter `key` takes: the path
// is the key, or lies below it.
bool underKey(std::string_view path, std::string_view key);

// A text on one line, cut to kShownCharacters around the byte offset `match`.
std::string shownValue(std::string_view text, std::size_t match);

} // namespace kestrune
