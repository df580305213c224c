#pragma once

#include "check_rules.h"
#include "content_catalogue.h"

#include <atomic>
#include <bitset>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The module check: every file of the content tree read as the editor reads
// it, and what the editor would stop on, fail to find or change on save.
namespace kestrune {

struct Finding {
    std::size_t line = 0; // 1-based; 0 where no position applies
    std::size_t column = 0;
    CheckRule rule = CheckRule::NotYaml;
    std::string message;
    // The dotted key it is about ("entry.basic"), for the editor to mark the
    // widget of that key; "" for the file as a whole, or where not asked for.
    std::string key = {};
};

// What was found about one file or folder, in the catalogue's order: the
// file of row `row` of the list, or the list's folder itself.
struct FindingsAt {
    ListId list = ListId::Equipment;
    std::optional<std::size_t> row;
    std::vector<Finding> findings;
    // A file of the module that is in no list (the journal of a change).
    std::optional<std::filesystem::path> file = std::nullopt;
};

struct ModuleCheck {
    std::size_t filesChecked = 0;
    std::size_t findingCount = 0;
    bool contentFound = false;      // at least one of the content tree's folders exists
    std::vector<FindingsAt> places; // only places with findings
};

struct ModuleCheckOptions {
    unsigned threads = 0; // 0: one per core of the machine
    // Files done so far, counted as workers finish them (for a progress line).
    std::atomic<std::size_t>* done = nullptr;
    std::bitset<kCheckRuleCount> disabled = {}; // by CheckRule: rules whose findings are left out
};

// Checks every ".yml" file the catalogue lists, on a pool of threads; the
// findings come in catalogue order whatever the threads did. Files are read
// one at a time per thread and dropped once checked.
ModuleCheck checkModule(const ContentCatalogue& catalogue, const ModuleCheckOptions& options = {});

// How many files checkModule() reads.
std::size_t filesToCheck(const ContentCatalogue& catalogue);

// The file or folder that findings are about.
std::filesystem::path pathOf(const ContentCatalogue& catalogue, const FindingsAt& place);

} // namespace kestrune
