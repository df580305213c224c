#pragma once

#include "module_change.h"
#include "module_rename.h"

#include <filesystem>
#include <string_view>

namespace kestrune::testing {

// Leaves the rename of `from` to `to` cut short once its files are
// replaced, as a kill at that moment would: its journal stays for the next
// command to finish. False when the rename could not be planned, or ran to
// its end.
inline bool cutRenameShort(const std::filesystem::path& root, ListId list, std::string_view from,
                           std::string_view to) {
    const auto plan = planRename(root, list, from, to);
    if (!plan.ok())
        return false;
    struct Killed {};
    try {
        (void)commitRename(plan.value(), [](ChangeStep step, std::size_t) {
            if (step == ChangeStep::Applied)
                throw Killed();
        });
    } catch (const Killed&) {
        return true;
    }
    return false;
}

} // namespace kestrune::testing
