#include "rename_command.h"

#include "content_catalogue.h"
#include "module_rename.h"
#include "reference_index.h"
#include "standard_output.h"
#include "user_messages.h"

#include <array>
#include <utility>

namespace kestrune::cli {

namespace {

std::optional<ListId> listNamed(std::string_view kind) {
    static constexpr std::array<std::pair<std::string_view, ListId>, 5> kinds = {{
        {"template", ListId::Templates},
        {"basic", ListId::BasicEntries},
        {"random", ListId::RandomEntries},
        {"gem", ListId::Gems},
        {"class", ListId::Classes},
    }};
    for (const auto& [name, list] : kinds)
        if (name == kind)
            return list;
    return std::nullopt;
}

} // namespace

int runRename(const RenameOptions& options, std::ostream& out, std::ostream& errors) {
    const auto list = listNamed(options.kind);
    if (!list) {
        errors << "kestrune rename: " << messages::unknownRenameKind(options.kind) << '\n';
        return 2;
    }
    std::error_code error;
    const std::filesystem::path root = options.root
                                           ? options.root->lexically_normal()
                                           : contentRootFor(std::filesystem::current_path(error));
    const ContentCatalogue catalogue = buildCatalogueAt(root);
    const ReferenceIndex index = ReferenceIndex::build(catalogue);
    const auto plan = planRename(catalogue, index, *list, options.from, options.to);
    if (!plan) {
        errors << "kestrune rename: "
               << messages::renameRefusal(*list, options.from, options.to, plan.error()) << '\n';
        return 2;
    }
    // Paths as short as the working folder allows.
    const std::filesystem::path here = std::filesystem::current_path(error);
    const auto shown = [&](const std::filesystem::path& path) {
        const std::filesystem::path relative = path.lexically_proximate(here);
        return relative.empty() ? path : relative;
    };
    RenamePlan listed = plan.value();
    listed.fromFile = shown(listed.fromFile);
    listed.toFile = shown(listed.toFile);
    out << messages::renameMove(listed) << '\n';
    for (RenameEdit edit : listed.edits) {
        edit.file = shown(edit.file);
        out << messages::renameEdit(edit, plan->from, plan->to) << '\n';
    }
    if (options.dryRun)
        return outputComplete(out, errors) ? 0 : 2;
    const RenameOutcome outcome = commitRename(plan.value());
    (outcome.error ? errors : out) << messages::renameOutcome(outcome) << '\n';
    return outputComplete(out, errors) && !outcome.error ? 0 : 2;
}

} // namespace kestrune::cli
