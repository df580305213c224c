#pragma once

#include "content_catalogue.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The search of a module: every file of every list, in catalogue order, for
// the values and keys that hold a text.
namespace kestrune {

struct SearchOptions {
    std::string text;
    // Leave the game's § codes out of the text and of what it is found in.
    bool ignoreColourCodes = false;
    // Only hits at this key: the hit's path is KEY, or lies below it
    // ("entry" takes "entry.basic"; "introduce" takes "introduce[2]").
    std::optional<std::string> key = std::nullopt;
    std::optional<ListId> list = std::nullopt; // only the files of this list
    unsigned threads = 0;                      // 0: one per usable core
    // Set by another thread to stop the search soon.
    const std::atomic<bool>* cancelled = nullptr;
};

// A value or key that holds the text.
struct SearchHit {
    ListId list = ListId::Equipment;
    std::size_t row = 0;  // in the catalogue's list
    std::string name;     // the file's name, without ".yml"
    std::size_t line = 0; // 1-based, of the value (of the key, for a key); 0 where unknown
    std::size_t column = 0;
    // Where it stands: the keys from the top down, joined by "." ("entry.basic"),
    // a list's item by its number from 1 in brackets ("introduce[2]",
    // "entries[1].type"). A key's own hit has the key's path.
    std::string keyPath;
    std::string topKey; // the first key of the path; empty for an item of a top-level list
    // The text as the editor shows it, on one line (line breaks as "↵"); past
    // kShownCharacters characters, those around the first match, cut with "…".
    std::string value;
    bool inKey = false;
};

// How much of a long value a hit shows, and how much of it before the match.
inline constexpr std::size_t kShownCharacters = 80;
inline constexpr std::size_t kShownBeforeMatch = 20;

struct SearchSummary {
    std::size_t filesRead = 0;
    // Files that could not be searched: not read (an error, a link out of
    // the module), or, where their bytes could hold the text, not YAML.
    std::size_t filesSkipped = 0;
    std::size_t hits = 0;
    bool cancelled = false;
};

// Called with one file's hits, in catalogue order.
using SearchFound = std::function<void(std::span<const SearchHit>)>;

// Searches every ".yml" file the catalogue lists (in the order of
// contentFolders(), then each list's order: the order `kestrune check`
// reports in), reading them on a pool of threads. Calls `found` on the
// calling thread with each file's hits (files without hits are left out), as
// soon as that file and every file before it is done, so that the first
// results show while the rest are read. Stops soon after
// `*options.cancelled` is set, calling `found` no more. A file is only
// parsed when its bytes can hold the text (TextMatch::mayHold). An empty
// text finds nothing and reads nothing.
SearchSummary searchModule(const ContentCatalogue& catalogue, const SearchOptions& options,
                           const SearchFound& found);

} // namespace kestrune
