#include "find_command.h"

#include "command_line_words.h"
#include "content_catalogue.h"
#include "module_recovery.h"
#include "module_root.h"
#include "module_search.h"
#include "output_text.h"
#include "search_words.h"
#include "standard_output.h"
#include "text_match.h"

#include <algorithm>
#include <array>

namespace kestrune::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEquipmentKind = "equipment"; // nothing names equipment files

std::string_view kindName(ListId list) {
    const std::string_view renamed = contentFolder(list).renameKind;
    return renamed.empty() ? kEquipmentKind : renamed;
}

std::optional<ListId> listNamed(std::string_view name) {
    for (const ContentFolder& folder : contentFolders())
        if (kindName(folder.list) == name)
            return folder.list;
    return std::nullopt;
}

class HitPrinter {
public:
    HitPrinter(std::ostream& out, FindFormat format, const ContentCatalogue& catalogue,
               const fs::path& here)
        : out_(out), format_(format) {
        for (const ContentFolder& folder : contentFolders())
            folders_[static_cast<std::size_t>(folder.list)] =
                shownPath(catalogue.folder(folder.list), here) +
                static_cast<char>(fs::path::preferred_separator);
        if (format_ == FindFormat::Json)
            out_ << '[';
    }

    void print(const SearchHit& hit) {
        const std::string path = folders_[static_cast<std::size_t>(hit.list)] + hit.name + ".yml";
        if (format_ == FindFormat::Json) {
            out_ << (printed_ == 0 ? "\n" : ",\n") << "  {\"path\": " << jsonString(path)
                 << ", \"line\": " << number(hit.line) << ", \"column\": " << number(hit.column)
                 << ", \"key\": " << jsonString(hit.keyPath)
                 << ", \"value\": " << jsonString(hit.value)
                 << ", \"inKey\": " << (hit.inKey ? "true" : "false") << "}";
        } else {
            out_ << path;
            if (hit.line > 0)
                out_ << ':' << hit.line << ':' << hit.column;
            if (!hit.keyPath.empty())
                out_ << ": " << hit.keyPath;
            out_ << ": " << hit.value << '\n';
        }
        ++printed_;
    }

    void finish() {
        if (format_ == FindFormat::Json)
            out_ << (printed_ == 0 ? "]\n" : "\n]\n");
    }

private:
    static std::string number(std::size_t value) {
        return value > 0 ? std::to_string(value) : "null";
    }

    std::ostream& out_;
    FindFormat format_;
    std::array<std::string, kListCount> folders_;
    std::size_t printed_ = 0;
};

} // namespace

std::vector<std::string_view> findKindNames() {
    std::vector<std::string_view> names;
    for (const ContentFolder& folder : contentFolders())
        names.push_back(kindName(folder.list));
    return names;
}

int runFind(const FindOptions& options, std::ostream& out, std::ostream& errors) {
    if (TextMatch(options.text, options.ignoreColourCodes).empty()) {
        errors << "kestrune find: " << messages::emptySearchText() << '\n';
        return 2;
    }
    SearchOptions search{
        .text = options.text, .ignoreColourCodes = options.ignoreColourCodes, .key = options.key};
    if (options.kind) {
        search.list = listNamed(*options.kind);
        if (!search.list) {
            errors << "kestrune find: "
                   << messages::unknownSearchKind(*options.kind, findKindNames()) << '\n';
            return 2;
        }
    }
    const auto root = moduleRootOrSay(options.root, "find", errors);
    if (!root)
        return 2;
    recoverModule(*root, errors);
    const ContentCatalogue catalogue = buildCatalogueAt(*root);
    std::error_code error;
    const fs::path here = fs::current_path(error);
    if (std::all_of(
            contentFolders().begin(), contentFolders().end(),
            [&](const ContentFolder& folder) { return catalogue.folderMissing(folder.list); })) {
        errors << shownPath(*root, here) << ": " << messages::noContentFolder() << '\n';
        return 2;
    }

    HitPrinter printer(out, options.format, catalogue, here);
    std::size_t files = 0;
    const SearchSummary summary =
        searchModule(catalogue, search, [&](std::span<const SearchHit> hits) {
            ++files;
            for (const SearchHit& hit : hits)
                printer.print(hit);
        });
    printer.finish();
    if (summary.filesSkipped > 0)
        errors << messages::filesNotSearched(summary.filesSkipped) << '\n';
    errors << messages::findSummary(options.text, summary.hits, files, summary.filesRead) << '\n';
    if (!outputComplete(out, errors))
        return 2;
    return summary.hits > 0 ? 0 : 1;
}

} // namespace kestrune::cli
