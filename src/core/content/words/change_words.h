#pragma once

#include "content_folders.h"
#include "module_change.h"
#include "module_rename.h"

#include <string>
#include <string_view>

// Renaming a file with its references, and a change to several files.
namespace kestrune::messages {

// Why not, what will change, what did.
std::string renameRefusal(ListId list, std::string_view from, std::string_view to,
                          const RenameRefusal& refusal);
std::string unknownRenameKind(std::string_view kind);
std::string renameMove(const RenamePlan& plan);
std::string renameEdit(const RenameEdit& edit, std::string_view from, std::string_view to);
std::string renameDone(const RenamePlan& plan);

// A change to several files that was not made, and what the next start made
// of one that was interrupted.
std::string changeFailure(const ChangeFailure& failure);
std::string recoveryNotice(const Recovery& recovery); // "" when there was nothing

} // namespace kestrune::messages
