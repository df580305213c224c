#include "rename_command.h"

#include "change_words.h"
#include "content_catalogue.h"
#include "module_recovery.h"
#include "module_rename.h"
#include "module_root.h"
#include "standard_output.h"

namespace kestrune::cli {

int runRename(const RenameOptions& options, std::ostream& out, std::ostream& errors) {
    const auto list = renamableListNamed(options.kind);
    if (!list) {
        errors << "kestrune rename: " << messages::unknownRenameKind(options.kind) << '\n';
        return 2;
    }
    const auto root = moduleRootOrSay(options.root, "rename", errors);
    if (!root)
        return 2;
    recoverModule(*root, errors);
    const auto plan = planRename(*root, *list, options.from, options.to);
    if (!plan) {
        errors << "kestrune rename: "
               << messages::renameRefusal(*list, options.from, options.to, plan.error()) << '\n';
        return 2;
    }
    // Paths as short as the working folder allows.
    std::error_code error;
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
    if (const auto done = commitRename(plan.value()); !done) {
        ChangeFailure failure = done.error();
        failure.file = shown(failure.file);
        errors << "kestrune rename: 未能重命名：" << messages::changeFailure(failure) << '\n';
        return outputComplete(out, errors) ? 2 : 2;
    }
    out << messages::renameDone(plan.value()) << '\n';
    return outputComplete(out, errors) ? 0 : 2;
}

} // namespace kestrune::cli
